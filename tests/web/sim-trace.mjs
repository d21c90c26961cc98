// The simulator built for the web, run under node, must print byte for byte the trace of the
// native builds for each scenario: the test build's and, given one, a release build's (what a
// player runs, so the one whose cost per frame means something beside the web's). Reports each
// one's cost per frame.
// Usage: node sim-trace.mjs --native SIM [--release SIM] --web SIM.js --content DIR [--report FILE] SCENARIO.json...
import { spawnSync } from 'node:child_process';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { basename } from 'node:path';

const args = process.argv.slice(2);
const option = (name) => {
  const i = args.indexOf(name);
  if (i < 0 || i + 1 >= args.length) throw new Error(`missing ${name}`);
  return args.splice(i, 2)[1];
};
const optional = (name) => (args.includes(name) ? option(name) : null);
const native = option('--native'), release = optional('--release'), web = option('--web'), content = option('--content');
const reportFile = optional('--report');
const report = [];
const scenarios = args;
for (const sim of [native, release].filter(Boolean))
  if (!existsSync(sim)) {
    console.error(`sim-trace: no native simulator at '${sim}': build it first (scripts/web test builds both)`);
    process.exit(1);
  }

function run(command, commandArgs) {
  const started = process.hrtime.bigint();
  const r = spawnSync(command, commandArgs, { encoding: 'utf8', maxBuffer: 1 << 28 });
  const seconds = Number(process.hrtime.bigint() - started) / 1e9;
  if (r.error) throw r.error;
  return { ...r, seconds };
}

let failed = 0;
for (const scenario of scenarios) {
  const frames = JSON.parse(readFileSync(scenario, 'utf8')).frames;
  const simArgs = ['--content', content, scenario];
  const sides = [['native test build', native, simArgs], ['native release', release, simArgs],
                 ['web under node', process.execPath, ['--no-experimental-fetch', web, ...simArgs]]]
                  .filter(([, command]) => command)
                  .map(([side, command, commandArgs]) => ({ side, ...run(command, commandArgs) }));
  const name = basename(scenario);
  const problems = [];
  const reference = sides[0];
  for (const r of sides) {
    if (r.status !== 0) problems.push(`${r.side} exited ${r.status}: ${r.stderr.trim()}`);
    if (r === reference || r.stdout === reference.stdout) continue;
    const x = reference.stdout.split('\n'), y = r.stdout.split('\n');
    const i = x.findIndex((line, k) => line !== y[k]);
    problems.push(`traces differ at line ${i + 1}:\n  ${reference.side}: ${x[i]}\n  ${r.side}: ${y[i]}`);
  }
  if (reference.stdout.trim() === '') problems.push('the native trace is empty');
  const perFrame = (r) => ((r.seconds * 1000) / frames).toFixed(3);
  const line = `${name}: ${frames} frames, ${reference.stdout.split('\n').length - 1} lines; ` +
               `ms per frame, start-up included: ${sides.map((r) => `${r.side} ${perFrame(r)}`).join(', ')}`;
  console.log(`${problems.length ? 'FAIL' : 'ok  '} ${line}`);
  report.push(line);
  for (const p of problems) console.log(`     ${p}`);
  failed += problems.length > 0;
}
if (reportFile) writeFileSync(reportFile, `The simulator natively (${[native, release].filter(Boolean).join(', ')}) and as web under node:\n  ${report.join('\n  ')}\n`);
console.log(`${scenarios.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
