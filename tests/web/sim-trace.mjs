// The simulator built for the web, run under node, must print byte for byte the trace and the log
// of the native build for each scenario (so that the levels' playthroughs, whose outcome the
// native tests check, end alike on the web). The native one is a release build, what a player runs, so that
// each side's cost per frame, also reported, means something beside the other.
// Usage: node sim-trace.mjs --native SIM --web SIM.js --content DIR [--report FILE] SCENARIO.json...
// The report holds one line per scenario.
import { spawnSync } from 'node:child_process';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { basename } from 'node:path';

const args = process.argv.slice(2);
const option = (name) => {
  const i = args.indexOf(name);
  if (i < 0 || i + 1 >= args.length) throw new Error(`missing ${name}`);
  return args.splice(i, 2)[1];
};
const native = option('--native'), web = option('--web'), content = option('--content');
const reportFile = args.includes('--report') ? option('--report') : null;
const report = [];
const scenarios = args;
if (!native || !existsSync(native)) {
  console.error(`sim-trace: no native simulator at '${native}': build it first (scripts/web test builds it)`);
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
  const simArgs = ['--log', '--content', content, scenario];
  const a = run(native, simArgs);
  const b = run(process.execPath, ['--no-experimental-fetch', web, ...simArgs]);
  const name = basename(scenario);
  const problems = [];
  if (a.status !== 0) problems.push(`native exited ${a.status}: ${a.stderr.trim()}`);
  if (b.status !== 0) problems.push(`web exited ${b.status}: ${b.stderr.trim()}`);
  if (a.stdout !== b.stdout) {
    const x = a.stdout.split('\n'), y = b.stdout.split('\n');
    const i = x.findIndex((line, k) => line !== y[k]);
    problems.push(`traces differ at line ${i + 1}:\n  native: ${x[i]}\n  web:    ${y[i]}`);
  }
  if (a.stdout.trim() === '') problems.push('the native trace is empty');
  const perFrame = (r) => ((r.seconds * 1000) / frames).toFixed(3);
  const line = `${name}: ${frames} frames, ${a.stdout.split('\n').length - 1} lines; ` +
               `ms per frame, start-up included: native release ${perFrame(a)}, web under node ${perFrame(b)}`;
  console.log(`${problems.length ? 'FAIL' : 'ok  '} ${line}`);
  report.push(line);
  for (const p of problems) console.log(`     ${p}`);
  failed += problems.length > 0;
}
if (reportFile) writeFileSync(reportFile, `  ${report.join('\n  ')}\n`);
console.log(`${scenarios.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
