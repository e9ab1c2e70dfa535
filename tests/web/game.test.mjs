// The browser build in Debian's headless chromium (WebGL 2 on SwiftShader), driven as a phone's player
// would: touches on the canvas, page reloads, the page hidden. The game's --watch values come through
// the console (--trace=- on the page's address writes one JSON line per frame).
//
// EMBERLEAP_WEB_BUILD: the web build (build/web); EMBERLEAP_DESKTOP: the desktop game whose offscreen
// picture the browser's frame is compared with (build/release/emberleap); EMBERLEAP_WEB_OUT: where the
// screenshots go (the web build's web-test/); CHROMIUM: the browser (/usr/bin/chromium).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';
import { serve } from './serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const buildDir = resolve(process.env.EMBERLEAP_WEB_BUILD || join(here, '../../build/web'));
const desktop = resolve(process.env.EMBERLEAP_DESKTOP || join(here, '../../build/release/emberleap'));
const outDir = resolve(process.env.EMBERLEAP_WEB_OUT || join(buildDir, 'web-test'));
const width = 1280;
const height = 720;
// Frames of the software renderer are slow: generous limits, never a measure.
const patience = 120_000;

let server;
let browser;
let origin;

before(async () => {
  mkdirSync(outDir, { recursive: true });
  server = await serve(buildDir);
  origin = `http://127.0.0.1:${server.address().port}`;
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=user-gesture-required',
                `--window-size=${width},${height}`];
  // Chromium's sandbox refuses to run as root (CI); everywhere else it stays on.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true, // --headless=new
    args,
  });
});

after(async () => {
  await browser?.close();
  server?.close();
});

// Opens the game with a command line (an object of --name: value, '' for a flag) in `context`.
// Collects the console: errors, every line, and the trace's frames.
async function openGame(context, argsObject = {}, page = null) {
  page = page || (await context.newPage());
  if (!page.emberleap) {
    await page.setViewport({ width, height, hasTouch: true });
    const seen = { errors: [], lines: [], frames: [] };
    page.emberleap = seen;
    page.on('console', (msg) => {
      const text = msg.text();
      seen.lines.push(text);
      if (msg.type() === 'error') seen.errors.push(text);
      if (text.startsWith('{"')) {
        try {
          const frame = JSON.parse(text);
          if ('frame' in frame) seen.frames.push(frame);
        } catch {
          // not a trace line
        }
      }
    });
    page.on('pageerror', (err) => seen.errors.push(String(err)));
  }
  page.emberleap.frames.length = 0;
  const query = new URLSearchParams();
  for (const [k, v] of Object.entries(argsObject)) query.append(k, v);
  await page.goto(`${origin}/emberleap.html?${query}`, { waitUntil: 'load' });
  return page;
}

// Waits for a trace frame for which `pred` holds; returns it.
async function waitFrame(page, pred, what) {
  const deadline = Date.now() + patience;
  for (;;) {
    const f = page.emberleap.frames.find(pred);
    if (f) return f;
    if (page.emberleap.errors.length) assert.fail(`${what}: console errors: ${page.emberleap.errors.join(' | ')}`);
    if (Date.now() > deadline) {
      const last = page.emberleap.frames.at(-1);
      assert.fail(`${what}: not seen in ${patience / 1000} s (last frame: ${JSON.stringify(last)})`);
    }
    await new Promise((ok) => setTimeout(ok, 100));
  }
}

const lastFrame = (page) => page.emberleap.frames.at(-1);
// The middle of a control on the page (the UI's screen rectangles count y up from the bottom).
const center = (f, path) => {
  const [x, y] = f[`${path}:UiRect.screenPosition`];
  const [w, h] = f[`${path}:UiRect.screenSize`];
  return { x: x + w / 2, y: height - (y + h / 2) };
};
const rectWatch = (path) => `${path}:UiRect.screenPosition,${path}:UiRect.screenSize`;

// Waits until the page has copied its saves to IndexedDB at least `count` times in all.
async function waitSynced(page, count = 1) {
  await page.waitForFunction((n) => Module.emberleapSavesSynced >= n, { timeout: patience }, count);
}

test('the menu loads without console errors', async () => {
  const context = await browser.createBrowserContext();
  const page = await openGame(context, {
    '--watch': 'scene.name,/Canvas/Buttons/ContinueButton:Button.interactable',
    '--trace': '-',
  });
  await waitFrame(page, (f) => f['scene.name'] === 'menu' && f.frame >= 30, 'the menu');
  assert.equal(lastFrame(page)['/Canvas/Buttons/ContinueButton:Button.interactable'], false);
  await page.screenshot({ path: join(outDir, 'menu.png') });
  assert.deepEqual(page.emberleap.errors, []);
  await context.close();
});

test('a touch starts a new game; a held jump charges and its release moves the hero up; a reload continues', async () => {
  const context = await browser.createBrowserContext();
  const newGame = '/Canvas/Buttons/NewGameButton';
  let page = await openGame(context, { '--watch': `scene.name,${rectWatch(newGame)}`, '--trace': '-' });
  const menu = await waitFrame(page, (f) => f['scene.name'] === 'menu' && f.frame >= 10, 'the menu');
  const at = center(menu, newGame);
  await page.touchscreen.tap(at.x, at.y);
  await waitFrame(page, (f) => f['scene.name'] === 'world', 'the world after New Game');
  // The run is stored (the first entry also marks the tutorial as seen) and kept in IndexedDB.
  await waitSynced(page);

  // Straight into the stored run, past the tutorial: a touch shows the on-screen buttons.
  const jump = '/Canvas/JumpButton';
  page = await openGame(context, {
    '--scene': '1',
    '--watch': `scene.name,/Player.position,/Player:Movement.jumpForce,${rectWatch(jump)},/Canvas/JumpButton.active`,
    '--trace': '-',
  }, page);
  await waitFrame(page, (f) => f['scene.name'] === 'world' && f.frame >= 60, 'the world');
  await page.touchscreen.tap(20, height / 2);
  const shown = await waitFrame(page, (f) => f['/Canvas/JumpButton.active'] === true && f.frame >= 90,
                                'the on-screen buttons');
  const standY = shown['/Player.position'][1];
  const j = center(shown, jump);
  await page.screenshot({ path: join(outDir, 'world.png') });
  await page.touchscreen.touchStart(j.x, j.y);
  const charging = await waitFrame(page, (f) => f['/Player:Movement.jumpForce'] > 0, 'a charging jump');
  await new Promise((ok) => setTimeout(ok, 400));
  const charged = lastFrame(page)['/Player:Movement.jumpForce'];
  assert.ok(charged >= charging['/Player:Movement.jumpForce'], `the charge fell while held (${charged})`);
  await page.touchscreen.touchEnd();
  const up = await waitFrame(page, (f) => f.frame > charging.frame && f['/Player.position']?.[1] > standY + 0.5,
                             'the hero in the air');
  assert.ok(up['/Player.position'][1] > standY);
  await waitFrame(page, (f) => f.frame > up.frame + 120, 'the hero landed');
  // The page hidden (a phone's home button): the app pauses, its place is stored and kept.
  const synced = await page.evaluate(() => Module.emberleapSavesSynced);
  await page.evaluate(() => {
    // Headless chromium never hides its page; the page's own view of it is made hidden instead.
    Object.defineProperty(document, 'hidden', { get: () => true, configurable: true });
    Object.defineProperty(document, 'visibilityState', { get: () => 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  const stored = lastFrame(page)['/Player.position'];
  await waitSynced(page, synced + 1);

  // A reload shows Continue and the stored place.
  page = await openGame(context, {
    '--watch': 'scene.name,/Canvas/Buttons/ContinueButton:Button.interactable,pref.float.posX,pref.float.posY',
    '--trace': '-',
  }, page);
  const back = await waitFrame(page, (f) => f['scene.name'] === 'menu' && f.frame >= 10, 'the menu again');
  assert.equal(back['/Canvas/Buttons/ContinueButton:Button.interactable'], true);
  assert.ok(Math.abs(back['pref.float.posX'] - stored[0]) < 1 && Math.abs(back['pref.float.posY'] - stored[1]) < 1,
            `stored ${back['pref.float.posX']},${back['pref.float.posY']}; the hero was at ${stored}`);
  assert.deepEqual(page.emberleap.errors, []);
  await context.close();
});

// Runs the desktop game with `args` on an empty data folder; its stdout.
function runDesktop(args, dataDir) {
  rmSync(dataDir, { recursive: true, force: true });
  mkdirSync(dataDir, { recursive: true });
  return execFileSync(desktop, ['--data-dir', dataDir, ...args], {
    encoding: 'utf8',
    env: { ...process.env, SDL_AUDIODRIVER: 'dummy', ALSOFT_DRIVERS: 'null' },
  });
}

// Compares two PNG files in the page: the mean difference of a colour channel (0..255) and the share
// of pixels that differ by more than 24 in any channel.
async function comparePictures(page, a, b) {
  const toUrl = (file) => `data:image/png;base64,${readFileSync(file).toString('base64')}`;
  return page.evaluate(async (ua, ub) => {
    const pixels = async (url) => {
      const img = await createImageBitmap(await (await fetch(url)).blob());
      const c = new OffscreenCanvas(img.width, img.height);
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return { w: img.width, h: img.height, d: g.getImageData(0, 0, img.width, img.height).data };
    };
    const pa = await pixels(ua);
    const pb = await pixels(ub);
    if (pa.w !== pb.w || pa.h !== pb.h) return { size: `${pa.w}x${pa.h} vs ${pb.w}x${pb.h}` };
    let sum = 0;
    let off = 0;
    for (let i = 0; i < pa.d.length; i += 4) {
      let worst = 0;
      for (let k = 0; k < 3; ++k) {
        const d = Math.abs(pa.d[i + k] - pb.d[i + k]);
        sum += d;
        worst = Math.max(worst, d);
      }
      if (worst > 24) ++off;
    }
    const n = pa.d.length / 4;
    return { mean: sum / (n * 3), off: off / n };
  }, toUrl(a), toUrl(b));
}

test('a deterministic run draws the frame the desktop draws offscreen', async () => {
  const frames = 90;
  const run = { '--scene': '1', '--frames': String(frames), '--dt': '0.02', '--seed': '1', '--lang': 'en', '--mute': '' };
  const desktopShot = join(outDir, 'world-desktop.png');
  runDesktop(['--headless', '--window', `${width}x${height}`, '--screenshot', desktopShot, '--at', String(frames),
              ...Object.entries(run).flatMap(([k, v]) => (v === '' ? [k] : [k, v]))], join(outDir, 'desktop-data'));

  const context = await browser.createBrowserContext();
  const page = await openGame(context, { ...run, '--screenshot': '/frame.png', '--at': String(frames) });
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.FS && Module.FS.analyzePath('/frame.png').exists,
                             { timeout: patience, polling: 200 });
  const png = await page.evaluate(() => Array.from(Module.FS.readFile('/frame.png')));
  const browserShot = join(outDir, 'world-browser.png');
  writeFileSync(browserShot, Buffer.from(png));
  const d = await comparePictures(page, browserShot, desktopShot);
  console.log(`browser frame ${frames} vs desktop: mean difference ${d.mean?.toFixed(3)}, ${(100 * d.off).toFixed(2)}% of pixels off`);
  assert.equal(d.size, undefined, `picture sizes differ: ${d.size}`);
  assert.ok(d.mean < 2 && d.off < 0.01, `the pictures differ: ${JSON.stringify(d)}`);
  assert.deepEqual(page.emberleap.errors, []);
  await context.close();
});

// The page a phone downloads: .wasm plus .data at most 8 MiB (the unit of the install's limit too),
// gzipped stated too.
test('the page stays small: .wasm plus .data at most 8 MiB', () => {
  const files = ['emberleap.wasm', 'emberleap.data'].map((f) => join(buildDir, f));
  const sizes = files.map((f) => statSync(f).size);
  const raw = sizes[0] + sizes[1];
  const gz = files.reduce((n, f) => n + gzipSync(readFileSync(f), { level: 9 }).length, 0);
  const mb = (n) => `${(n / 1e6).toFixed(2)} MB (${(n / (1 << 20)).toFixed(2)} MiB)`;
  console.log(`size: .wasm ${mb(sizes[0])} + .data ${mb(sizes[1])} = ${mb(raw)}; gzipped ${mb(gz)}`);
  assert.ok(raw <= 8 * (1 << 20), `.wasm plus .data is ${mb(raw)}: more than 8 MiB`);
});

test('--bench in the browser beside the desktop (figures only)', async () => {
  const run = ['--headless', '--scene', '1', '--frames', '300', '--dt', '0.02', '--seed', '1', '--lang', 'en', '--bench'];
  const desktopTable = runDesktop(run, join(outDir, 'bench-data'));
  const context = await browser.createBrowserContext();
  const args = {};
  for (let i = 0; i < run.length; ++i) {
    if (run[i + 1] !== undefined && !run[i + 1].startsWith('--')) args[run[i]] = run[++i];
    else args[run[i]] = '';
  }
  const page = await openGame(context, args);
  const deadline = Date.now() + patience;
  while (!page.emberleap.lines.some((l) => l.startsWith('total'))) {
    assert.ok(Date.now() < deadline, 'no --bench table in the console');
    await new Promise((ok) => setTimeout(ok, 200));
  }
  const start = page.emberleap.lines.findIndex((l) => l.startsWith('frame phase'));
  const end = page.emberleap.lines.findIndex((l) => l.startsWith('total'));
  const browserTable = page.emberleap.lines.slice(start, end + 1).join('\n');
  console.log(`--bench, browser (chromium, wasm):\n${browserTable}\n--bench, desktop:\n${desktopTable.trim()}`);
  assert.ok(start >= 0 && end > start);
  assert.deepEqual(page.emberleap.errors, []);
  await context.close();
});
