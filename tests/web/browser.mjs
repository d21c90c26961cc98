// The page in Debian's Chromium, driven by puppeteer-core, as a phone would show it, with touch.
// On its side (844 × 390) the game loads without errors, saying what it loads, draws frames, keeps
// a second tab waiting until the first one closes, runs the hero while a finger holds the move
// pad, takes a second finger on Attack and keeps a setting the game wrote across a reload. Held
// upright (390 × 844) it asks for the phone to be turned, standing still and deaf to touches
// behind the notice, and plays once turned. As an installed game: its manifest and
// icons, a second visit without a network, and a new build taken at the next start, never mixed
// with the old one. Screenshots go to --out.
// Then a report: first-frame time, frames per second at pixel ratios 1 to 3 on the software
// renderer, and the transfer size. Measurements are reported, never asserted.
// Usage: SG_PUPPETEER=NODE_MODULES node browser.mjs --page BUILD_DIR --out DIR [--chromium PATH] [--report FILE]
import { createRequire } from 'node:module';
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { Serve } from './serve.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i < 0 ? fallback : args[i + 1];
};
const pageDir = option('--page'), outDir = option('--out'), chromium = option('--chromium', '/usr/bin/chromium');
const reportFile = option('--report');
if (!pageDir || !outDir || !process.env.SG_PUPPETEER) {
  console.error('usage: SG_PUPPETEER=NODE_MODULES node browser.mjs --page BUILD_DIR --out DIR [--chromium PATH]');
  process.exit(2);
}
const puppeteer = createRequire(import.meta.url)(join(process.env.SG_PUPPETEER, 'puppeteer-core'));
mkdirSync(outDir, { recursive: true });

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const distance = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
let failures = 0, passes = 0;
function check(what, ok, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? `: ${detail}` : ''}`);
  ok ? passes++ : failures++;
  return ok;
}

// Waits for the page's first frame; the time from the start of the page's load to it, in seconds.
async function FirstFrame(page) {
  await page.waitForFunction(() => window.stargrip && window.stargrip.frames > 0, { timeout: 120000, polling: 50 });
  return page.evaluate(() => performance.now() / 1000);
}

async function WaitFor(page, condition, arg, timeout) {
  try {
    await page.waitForFunction(condition, { timeout, polling: 50 }, arg);
    return true;
  } catch {
    return false;
  }
}

// Fingers by CDP, since a page's single touchscreen cannot hold two at once.
class Fingers {
  constructor(session) {
    this.session = session;
    this.down = new Map();
  }
  points() {
    return [...this.down].map(([id, [x, y]]) => ({ id, x, y, radiusX: 8, radiusY: 8, force: 1 }));
  }
  async press(id, rect) {
    this.down.set(id, [rect.x + rect.width / 2, rect.y + rect.height / 2]);
    await this.session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: this.points() });
  }
  async lift(id) {
    this.down.delete(id);
    await this.session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: this.points() });
  }
}

const launchArgs = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox', '--no-first-run',
                    '--disable-background-timer-throttling'];
const audioState = (page) => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args: launchArgs, protocolTimeout: 300000 });
const { server, url } = await Serve(pageDir, '127.0.0.1', 0);

async function NewPage(context, view, problems) {
  const page = await context.newPage();
  // Every line the loading cover shows, in order.
  await page.evaluateOnNewDocument(() => {
    window.loadingLines = [];
    document.addEventListener('DOMContentLoaded', () => {
      const status = document.getElementById('status');
      if (!status) return;
      const note = () => { if (window.loadingLines.at(-1) !== status.textContent) window.loadingLines.push(status.textContent); };
      note();
      new MutationObserver(note).observe(status, { childList: true, characterData: true, subtree: true });
    });
  });
  page.on('console', (m) => { if (m.type() === 'error') problems.push(`console: ${m.text()}`); });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()}`));
  page.on('response', (r) => { if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`); });
  await page.setViewport(Screen(view));
  return page;
}

// A phone's screen, or a desktop's window with touch: false.
const Screen = (view) => ({ width: view.width, height: view.height, deviceScaleFactor: view.ratio,
                            isMobile: view.touch !== false, hasTouch: view.touch !== false });

async function OpenPage(view) {
  const context = await browser.createBrowserContext();  // its own storage, kept across its tabs
  const problems = [];
  return { context, page: await NewPage(context, view, problems), problems };
}

const storeFiles = (page) =>
  page.evaluate(() => Module.FS.readdir('/store').filter((f) => f !== '.' && f !== '..')
                        .map((f) => `${f} ${Module.FS.stat('/store/' + f).size}`));

// The notice that asks for a phone held upright to be turned: whether it is up, covers the
// screen, its heading's size in CSS pixels, its words, and whether a finger at (x, y) lands on it.
const TurnNotice = (page, x = 0, y = 0) =>
  page.evaluate((x, y) => {
    const turn = document.getElementById('turn');
    const box = turn.getBoundingClientRect();
    return { shown: getComputedStyle(turn).display !== 'none', covers: box.width >= innerWidth && box.height >= innerHeight,
             heading: parseFloat(getComputedStyle(turn.querySelector('h2')).fontSize),
             words: turn.textContent.replace(/\s+/g, ' ').trim(), onTop: turn.contains(document.elementFromPoint(x, y)) };
  }, x, y);
const middle = (rect) => [rect.x + rect.width / 2, rect.y + rect.height / 2];
const StandsStill = async (page) => {
  await sleep(300);
  const at = await page.evaluate(() => stargrip.frames);
  await sleep(1500);
  return (await page.evaluate(() => stargrip.frames)) === at;
};
const FramesGoOn = async (page) => WaitFor(page, (n) => stargrip.frames > n + 5, await page.evaluate(() => stargrip.frames), 30000);

// The game is played with the phone on its side; the menu comes first in the build, the hero's
// checks play the sandbox.
const sandbox = `${url}?fullscreen=0&scene=sandbox`;
{
  const view = { name: 'landscape', width: 844, height: 390, ratio: 2, scale: 0.6 };
  let { context, page, problems } = await OpenPage(view);
  await page.goto(sandbox);
  await FirstFrame(page);
  check(`${view.name}: the page loads without errors`, problems.length === 0, problems.join('; '));
  const lines = await page.evaluate(() => window.loadingLines);
  check(`${view.name}: the loading cover says what it loads, the level's building last`,
        lines.some((l) => /^Downloading the game… \d+ %$/.test(l)) && lines.at(-1) === 'Building the level…', lines.join(' | '));
  const size = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  check(`${view.name}: the canvas has the screen's pixels`,
        size[0] === view.width * view.ratio && size[1] === view.height * view.ratio, `${size}`);

  const frames = await page.evaluate(() => stargrip.frames);
  check(`${view.name}: frames advance`, await WaitFor(page, (n) => stargrip.frames > n + 10, frames, 30000));

  // A second tab of the same browser would write back its own copy of the progress: it waits,
  // saying so, and starts by itself once the first one is closed. The hero's checks go on in it.
  {
    const second = await NewPage(context, view, problems);
    await second.goto(sandbox);
    const waiting = await WaitFor(second, () => /open in another tab/.test(document.getElementById('status').textContent), null, 30000);
    await sleep(1000);
    check(`${view.name}: a second tab waits while the game is open in the first`,
          waiting && (await second.evaluate(() => !window.Module || !window.Module._sg_frames)),
          await second.evaluate(() => document.getElementById('status').textContent));
    await page.close();
    check(`${view.name}: the second tab starts by itself once the first is closed`,
          await WaitFor(second, () => window.stargrip && stargrip.frames > 0, null, 60000));
    page = second;
  }

  // The hero stands once it has landed; a finger on the move pad's forward arrow then runs it.
  await WaitFor(page, () => stargrip.field('Hero', 'HeroMotor', 'grounded') === 'true', null, 30000);
  const fingers = new Fingers(await page.createCDPSession());
  const forward = await page.evaluate(() => stargrip.controlRect('Pad1/Forward'));
  const attack = await page.evaluate(() => stargrip.controlRect('Attack'));
  const sword = await page.evaluate(() => stargrip.controlRect('Sword'));
  check(`${view.name}: the HUD's controls are on the page`, forward && attack && sword, JSON.stringify({ forward, attack, sword }));
  const silent = await audioState(page);
  await fingers.press(2, sword);  // the sword out, so that Attack swings it
  await sleep(200);
  await fingers.lift(2);
  const sounding = await audioState(page);
  check(`${view.name}: sound runs after the first tap`, sounding === 'running', `${silent} -> ${sounding}`);
  await sleep(1500);
  const start = await page.evaluate(() => stargrip.heroPosition());
  await fingers.press(0, forward);
  await sleep(1500);
  const moved = await page.evaluate(() => stargrip.heroPosition());
  check(`${view.name}: holding the move pad moves the hero`, distance(start, moved) > 1,
        `${start.map((v) => v.toFixed(2))} -> ${moved.map((v) => v.toFixed(2))}`);
  await fingers.press(1, attack);  // a second finger while the first still holds the pad
  const attacked = await WaitFor(page, () => /Attack/.test(stargrip.field('Hero', 'HeroAnim', 'actionState')), null, 5000);
  check(`${view.name}: a second finger on Attack registers`, attacked,
        await page.evaluate(() => stargrip.field('Hero', 'HeroAnim', 'actionState')));
  await sleep(300);
  await page.screenshot({ path: join(outDir, `${view.name}.png`) });
  await fingers.lift(1);
  await fingers.lift(0);

  // Hidden, the game stands still; shown again, it goes on.
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { get: () => h, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await sleep(300);
  const hiddenAt = await page.evaluate(() => stargrip.frames);
  await sleep(1500);
  const stood = (await page.evaluate(() => stargrip.frames)) === hiddenAt;
  await setHidden(false);
  check(`${view.name}: a hidden tab pauses the game and a shown one resumes it`,
        stood && (await WaitFor(page, (n) => stargrip.frames > n + 3, hiddenAt, 30000)));

  // A setting written just before the tab is closed is there in the next tab, and the store
  // stays its one file, no larger for the second visit.
  await page.evaluate((s) => stargrip.saveRenderScale(s), view.scale);
  const before = await storeFiles(page);
  await page.close();
  page = await NewPage(context, view, problems);
  await page.goto(`${url}?fullscreen=0`);  // the menu, as a returning player meets it
  await FirstFrame(page);
  const kept = await page.evaluate(() => stargrip.renderScale);
  check(`${view.name}: a stored setting survives closing the tab`, Math.abs(kept - view.scale) < 1e-6, `${kept}`);
  await page.evaluate((s) => stargrip.saveRenderScale(s), view.scale);
  const after = await storeFiles(page);
  check(`${view.name}: the store is one file that does not grow`,
        before.length === 1 && before[0].startsWith('progress.db ') && after.join() === before.join(),
        `${before.join(', ')} then ${after.join(', ')}`);

  // Held upright, the phone is asked to turn and the game stands still behind the notice; turned
  // back, the notice goes and the game goes on with the screen's pixels.
  const upright = { ...view, width: view.height, height: view.width };
  await page.setViewport(Screen(upright));
  const asked = await WaitFor(page, () => getComputedStyle(document.getElementById('turn')).display !== 'none', null, 10000);
  check(`${view.name}: held upright, the game stands still behind the notice to turn the phone`,
        asked && (await StandsStill(page)), JSON.stringify(await TurnNotice(page)));
  await page.screenshot({ path: join(outDir, `${view.name}-upright.png`) });
  await page.setViewport(Screen(view));
  const back = await WaitFor(page, (w) => document.getElementById('canvas').width === w &&
                                          getComputedStyle(document.getElementById('turn')).display === 'none',
                             view.width * view.ratio, 10000);
  check(`${view.name}: turned back, the notice goes and the game goes on at the screen's pixels`, back && (await FramesGoOn(page)));
  check(`${view.name}: no errors through it all`, problems.length === 0, problems.join('; '));
  await context.close();
}

// A phone held upright from the start: the game starts behind the notice and stands still, and a
// finger on the notice reaches nothing of it; turned on its side, the notice goes and it plays.
// A narrow desktop window is no phone: it gets no notice.
{
  const view = { width: 390, height: 844, ratio: 2 };
  const { context, page, problems } = await OpenPage(view);
  await page.goto(sandbox);
  await FirstFrame(page);
  // Where the move pad is drawn behind the notice, at the upright screen's size.
  const forward = (await page.evaluate(() => stargrip.controlRect('Pad1/Forward'))) || { x: 0, y: 0, width: 0, height: 0 };
  const notice = await TurnNotice(page, ...middle(forward));
  check('upright: the page asks for the phone to be turned, over the whole screen, in large letters',
        forward.width > 0 && notice.shown && notice.covers && notice.heading >= 28 && notice.words.startsWith('Turn your phone'),
        JSON.stringify({ forward, ...notice }));
  await page.screenshot({ path: join(outDir, 'upright.png') });
  await page.evaluate(() => {
    window.canvasTouches = 0;
    document.getElementById('canvas').addEventListener('touchstart', () => window.canvasTouches++);
  });
  const fingers = new Fingers(await page.createCDPSession());
  await fingers.press(0, forward);
  const stood = await StandsStill(page);
  await fingers.lift(0);
  const touches = await page.evaluate(() => window.canvasTouches);
  check('upright: the game stands still and a finger on the move pad\'s place does not reach it',
        stood && notice.onTop && touches === 0, `stood ${stood}, on the notice ${notice.onTop}, touches on the game ${touches}`);

  await page.setViewport(Screen({ ...view, width: view.height, height: view.width }));
  const turned = await WaitFor(page, () => getComputedStyle(document.getElementById('turn')).display === 'none', null, 10000);
  await WaitFor(page, () => stargrip.field('Hero', 'HeroMotor', 'grounded') === 'true', null, 30000);
  const start = await page.evaluate(() => stargrip.heroPosition());
  await fingers.press(0, await page.evaluate(() => stargrip.controlRect('Pad1/Forward')));
  await sleep(1500);
  const moved = await page.evaluate(() => stargrip.heroPosition());
  await fingers.lift(0);
  check('upright: turned on its side, the notice goes and the move pad runs the hero', turned && distance(start, moved) > 1,
        `${start.map((v) => v.toFixed(2))} -> ${moved.map((v) => v.toFixed(2))}`);
  check('upright: no errors through it all', problems.length === 0, problems.join('; '));
  await context.close();

  const desk = await OpenPage({ ...view, touch: false });
  await desk.page.goto(sandbox);
  await FirstFrame(desk.page);
  check('a narrow window without touch gets no notice and the game runs',
        !(await TurnNotice(desk.page)).shown && (await FramesGoOn(desk.page)));
  await desk.context.close();
}

// A browser without WebGL 2 gets a message on the page, not a blank canvas.
{
  const bare = await puppeteer.launch({ executablePath: chromium, headless: true, args: [...launchArgs, '--disable-webgl2'] });
  const page = await bare.newPage();
  await page.goto(url);
  const said = await WaitFor(page, () => /WebGL 2/.test(document.getElementById('status').textContent), null, 30000);
  check('without WebGL 2 the page says what is missing', said,
        await page.evaluate(() => document.getElementById('status').textContent));
  await bare.close();
}

// As an installed game, from a copy of the build on a server of its own, which the test stops
// (no network at all) and later fills with a new build.
{
  const view = { width: 844, height: 390, ratio: 2 };
  const served = mkdtempSync(join(tmpdir(), 'stargrip-installed-'));
  cpSync(pageDir, served, { recursive: true, filter: (from) => !/CMakeFiles|tests|screenshots|\.ninja|\.a$|\.txt$/.test(from) });
  let { server: host, url: at } = await Serve(served, '127.0.0.1', 0);
  const port = new URL(at).port;
  // A browser of its own: closing a context whose service worker is running leaves puppeteer's
  // browser connection unusable.
  const installed = await puppeteer.launch({ executablePath: chromium, headless: true, args: launchArgs, protocolTimeout: 300000 });
  const context = await installed.createBrowserContext();
  const problems = [];
  let page = await NewPage(context, view, problems);
  const kept = (p) => p.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return { controlled: !!navigator.serviceWorker.controller, active: !!(registration && registration.active),
             waiting: !!(registration && registration.waiting), caches: await caches.keys() };
  });

  // The manifest names the game, its colours, full screen and icons that are there at their sizes.
  await page.goto(`${at}?fullscreen=0`);
  await FirstFrame(page);
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    const response = await fetch(link.href);
    const body = await response.json();
    const icons = [];
    for (const icon of body.icons) {
      const image = new Image();
      image.src = new URL(icon.src, link.href).href;
      await image.decode();
      icons.push(`${icon.sizes} ${image.naturalWidth}x${image.naturalHeight} ${icon.purpose}`);
    }
    return { type: response.headers.get('Content-Type'), ...body, icons };
  });
  check('installed: the manifest names the game, full screen, its colours and its icons',
        manifest.type.startsWith('application/manifest+json') && manifest.name === 'Stargrip' && manifest.short_name &&
        manifest.display === 'fullscreen' && /^#/.test(manifest.theme_color) && /^#/.test(manifest.background_color) &&
        ['192x192 192x192 any', '512x512 512x512 any', '512x512 512x512 maskable'].every((i) => manifest.icons.includes(i)),
        JSON.stringify(manifest));

  // After the first visit the worker keeps the build; the next visit starts with no server at all.
  check('installed: the first visit leaves the build kept by the service worker',
        await WaitFor(page, async () => !!(await navigator.serviceWorker.getRegistration())?.active, null, 60000),
        JSON.stringify(await kept(page)));
  await page.close();
  host.close();
  host.closeAllConnections();
  page = await NewPage(context, view, problems);
  problems.length = 0;
  await page.goto(`${at}?fullscreen=0`);
  await FirstFrame(page);
  const frames = await page.evaluate(() => stargrip.frames);
  check('installed: a second visit starts and plays without a network',
        (await WaitFor(page, (n) => stargrip.frames > n + 10, frames, 30000)) && problems.length === 0, problems.join('; '));
  await page.screenshot({ path: join(outDir, 'offline.png') });
  await page.close();

  // A new build on the server: the open game goes on with the old one, every file of it from the
  // kept build, and says an update is ready; the next start is all of the new build.
  const newer = mkdtempSync(join(tmpdir(), 'stargrip-source-'));
  const source = join(dirname(fileURLToPath(import.meta.url)), '../../app/web');
  writeFileSync(join(newer, 'index.html'), readFileSync(join(source, 'index.html'), 'utf8').replace('</body>', '<!-- the newer build -->\n</body>'));
  cpSync(join(source, 'sw.js'), join(newer, 'sw.js'));
  execFileSync(process.execPath, [join(source, 'stamp.mjs'), newer, served]);
  ({ server: host } = await Serve(served, '127.0.0.1', Number(port)));
  page = await NewPage(context, view, problems);
  const fromWorker = [];
  page.on('response', (r) => { if (/stargrip\.|index\.html|\/\?/.test(r.url())) fromWorker.push(r.fromServiceWorker()); });
  await page.goto(`${at}?fullscreen=0`);
  await FirstFrame(page);
  const isNewer = (p) => p.evaluate(() => document.documentElement.outerHTML.includes('the newer build'));
  const told = await WaitFor(page, () => /update is ready/.test(document.getElementById('notice').textContent), null, 60000);
  check('installed: with a new build on the server the game goes on with the old one, all from the kept build',
        !(await isNewer(page)) && fromWorker.length >= 4 && fromWorker.every((f) => f), `${fromWorker}`);
  check('installed: the page says an update is ready', told, JSON.stringify(await kept(page)));
  await page.screenshot({ path: join(outDir, 'update-ready.png') });
  await page.close();
  page = await NewPage(context, view, problems);
  await page.goto(`${at}?fullscreen=0`);
  await FirstFrame(page);
  const after = await kept(page);
  check('installed: the next start is the new build, and only its files are kept',
        (await isNewer(page)) && after.controlled && !after.waiting && after.caches.length === 1, JSON.stringify(after));
  check('installed: no errors through it all', problems.length === 0, problems.join('; '));
  await installed.close();
  host.close();
  rmSync(served, { recursive: true, force: true });
  rmSync(newer, { recursive: true, force: true });
}

// The report: the default render scale of each pixel ratio, on Chromium's software renderer.
const report = [];
for (const ratio of [1, 2, 3]) {
  const { context, page } = await OpenPage({ width: 844, height: 390, ratio });
  let bytes = 0;
  if (ratio === 1) page.on('response', (r) => { bytes += Number(r.headers()['content-length'] || 0); });
  await page.goto(sandbox);
  const first = await FirstFrame(page);
  await sleep(2000);
  const [f0, t0] = await page.evaluate(() => [stargrip.frames, performance.now()]);
  await sleep(5000);
  const [f1, t1] = await page.evaluate(() => [stargrip.frames, performance.now()]);
  const scale = await page.evaluate(() => stargrip.renderScale);
  report.push(`pixel ratio ${ratio}: first frame ${first.toFixed(2)} s, ${((1000 * (f1 - f0)) / (t1 - t0)).toFixed(1)} fps ` +
              `(3D view at ${scale.toFixed(2)} of the screen's pixels)`);
  if (ratio === 1) report.push(`transfer: ${(bytes / 1e6).toFixed(2)} MB gzipped as served`);
  await context.close();
}
for (const name of ['stargrip.wasm', 'stargrip.js', 'stargrip.data', 'index.html']) {
  const file = join(pageDir, name);
  report.push(`${name}: ${(statSync(file).size / 1e6).toFixed(2)} MB, ${(gzipSync(readFileSync(file), { level: 9 }).length / 1e6).toFixed(2)} MB gzipped`);
}
const reportText = `The page at 844 x 390 in ${await browser.version()} on SwiftShader:\n  ${report.join('\n  ')}\n`;
console.log(reportText);
if (reportFile) writeFileSync(reportFile, reportText);

await browser.close();
server.close();
console.log(`${passes} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
