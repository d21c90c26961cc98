// How quickly a served page starts and how fast its heaviest level draws, for a report (the
// browser test checks behaviour; this measures): the first frame on a first visit locally and
// over an emulated phone network (Chromium's network emulation), on a second visit from the
// service worker's cache with that network, and frames per second in a level at 844 × 390 with a
// pixel ratio of 3 on the software renderer. Each is taken ROUNDS times, in turn; medians.
// Pin it to cores with taskset: the browser it starts inherits them.
// Usage: SG_PUPPETEER=NODE_MODULES node load-probe.mjs BUILD_DIR [--rounds N] [--level N]
//        [--down MBITS] [--latency MS]
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { Serve } from './serve.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i < 0 ? fallback : args.splice(i, 2)[1];
};
const rounds = Number(option('--rounds', '3')), level = option('--level', '9');
const down = Number(option('--down', '9')), latency = Number(option('--latency', '85'));
const folder = args[0];
if (!folder || !process.env.SG_PUPPETEER) {
  console.error('usage: SG_PUPPETEER=NODE_MODULES node load-probe.mjs BUILD_DIR [--rounds N] [--level N] [--down MBITS] [--latency MS]');
  process.exit(2);
}
const puppeteer = createRequire(import.meta.url)(join(process.env.SG_PUPPETEER, 'puppeteer-core'));
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const { server, url } = await Serve(folder, '127.0.0.1', 0);
const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium', headless: true, protocolTimeout: 300000,
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox', '--disable-background-timer-throttling'],
});
const phone = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const network = { offline: false, latency, downloadThroughput: (down * 1e6) / 8, uploadThroughput: (down * 1e6) / 8 };

async function Page(context, throttled) {
  const page = await context.newPage();
  await page.setViewport(phone);
  if (throttled) await (await page.createCDPSession()).send('Network.emulateNetworkConditions', network);
  return page;
}
// Seconds from the start of the page's load to its first frame.
async function FirstFrame(page, query) {
  await page.goto(new URL(query, url).href);
  await page.waitForFunction(() => window.stargrip && stargrip.frames > 0, { timeout: 120000, polling: 20 });
  return page.evaluate(() => performance.now() / 1000);
}

const results = { local: [], network: [], kept: [], fps: [] };
const query = `?fullscreen=0&scene=1&level=${level}`;
for (let round = 0; round < rounds; round++) {
  {
    const context = await browser.createBrowserContext();
    const page = await Page(context, false);
    results.local.push(await FirstFrame(page, query));
    await context.close();
  }
  {
    const context = await browser.createBrowserContext();
    let page = await Page(context, true);
    results.network.push(await FirstFrame(page, query));
    await page.waitForFunction(async () => !!(await navigator.serviceWorker.getRegistration())?.active,
                               { timeout: 120000, polling: 200 });
    await page.close();
    page = await Page(context, true);
    results.kept.push(await FirstFrame(page, query));
    await sleep(3000);
    const [f0, t0] = await page.evaluate(() => [stargrip.frames, performance.now()]);
    await sleep(5000);
    const [f1, t1] = await page.evaluate(() => [stargrip.frames, performance.now()]);
    results.fps.push((1000 * (f1 - f0)) / (t1 - t0));
    await page.close();
    await context.close();
  }
}
const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const say = (what, list, unit, digits) =>
  console.log(`${what}: ${median(list).toFixed(digits)} ${unit} (runs: ${list.map((v) => v.toFixed(digits)).join(', ')})`);
console.log(`The page, level ${level} at 844 x 390 (held on its side), pixel ratio 3, in ${await browser.version()} on SwiftShader:`);
say('first frame, first visit, local', results.local, 's', 2);
say(`first frame, first visit, ${down} Mbit/s and ${latency} ms`, results.network, 's', 2);
say('first frame, second visit from the service worker\'s cache', results.kept, 's', 2);
say('frames per second, standing at the start', results.fps, 'fps', 1);
await browser.close();
server.close();
