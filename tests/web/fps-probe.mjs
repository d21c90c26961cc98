import { createRequire } from 'node:module';
const puppeteer = createRequire(import.meta.url)(process.env.SG_PUPPETEER + '/puppeteer-core');
const b = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox'] });
for (const [ratio, q] of JSON.parse(process.argv[3])) {
  const p = await b.newPage();
  await p.setViewport({ width: 390, height: 844, deviceScaleFactor: ratio, isMobile: true, hasTouch: true });
  await p.goto(process.argv[2] + q);
  await p.waitForFunction(() => window.stargrip && stargrip.frames > 0, { timeout: 60000 });
  await new Promise(r => setTimeout(r, 2000));
  const [f0, t0] = await p.evaluate(() => [stargrip.frames, performance.now()]);
  await new Promise(r => setTimeout(r, 5000));
  const [f1, t1] = await p.evaluate(() => [stargrip.frames, performance.now()]);
  console.log(ratio, q, (1000 * (f1 - f0) / (t1 - t0)).toFixed(1), 'fps');
  await p.close();
}
await b.close();
