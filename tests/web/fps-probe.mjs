// Frames per second of a served page at 844 × 390 (a phone on its side; held upright, the game
// stands still) on Chromium's software renderer, for trying a change by hand (the browser test
// reports the defaults). Each run is a pixel ratio and the page's query; runs are repeated in
// turn, so that a busy machine slows each of them alike.
// Usage: SG_PUPPETEER=NODE_MODULES node fps-probe.mjs URL '[[3, "?scene=sandbox"], [3, "?scene=sandbox&samples=4"]]' [ROUNDS]
import { createRequire } from 'node:module';
import { join } from 'node:path';

const [url, runsText, rounds = '1'] = process.argv.slice(2);
if (!url || !runsText || !process.env.SG_PUPPETEER) {
  console.error('usage: SG_PUPPETEER=NODE_MODULES node fps-probe.mjs URL \'[[RATIO, "?QUERY"], ...]\' [ROUNDS]');
  process.exit(2);
}
const puppeteer = createRequire(import.meta.url)(join(process.env.SG_PUPPETEER, 'puppeteer-core'));
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium', headless: true,
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox', '--disable-background-timer-throttling'],
});
for (let round = 0; round < Number(rounds); round++)
  for (const [ratio, query] of JSON.parse(runsText)) {
    const page = await browser.newPage();
    await page.setViewport({ width: 844, height: 390, deviceScaleFactor: ratio, isMobile: true, hasTouch: true });
    await page.goto(new URL(query, url).href);
    await page.waitForFunction(() => window.stargrip && stargrip.frames > 30, { timeout: 120000, polling: 50 });
    const [f0, t0] = await page.evaluate(() => [stargrip.frames, performance.now()]);
    await sleep(4000);
    const [f1, t1] = await page.evaluate(() => [stargrip.frames, performance.now()]);
    console.log(`pixel ratio ${ratio} ${query}: ${((1000 * (f1 - f0)) / (t1 - t0)).toFixed(1)} fps`);
    await page.close();
  }
await browser.close();
