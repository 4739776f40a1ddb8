// The browser build played in a real headless Chromium at a phone's size, with touch: it loads
// within its first-frame goal, a drag on the board makes a match, the save survives a reload and a
// closed tab, sound starts on the first touch, and a bot game gives the desktop build's result.
//
//   tools/web.sh && node --test tests/web/      (skipped, saying why, without the build or a browser)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { serve } from '../../tools/web/serve.mjs';
import { changedShare, decodePng } from './png.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../..');
const site = process.env.BAKESHOP_WEB_SITE || path.join(repo, 'build-web/site');
const desktop = path.join(repo, 'build/bakeshop');

function findChromium() {
  if (process.env.BAKESHOP_CHROMIUM) return process.env.BAKESHOP_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try { return execFileSync('which', [name], { encoding: 'utf8' }).trim(); } catch { /* next */ }
  }
  return '';
}

let playwright = null;
try { playwright = await import('playwright-core'); } catch { /* reported below */ }
const chromiumPath = findChromium();
const skip = !existsSync(path.join(site, 'index.html')) ? `no browser build in ${site}: run tools/web.sh`
  : !chromiumPath ? 'no Chromium on PATH (Debian package chromium) and BAKESHOP_CHROMIUM unset'
  : !playwright ? 'playwright-core is missing: run npm ci in tests/web'
  : false;

// A phone held upright: 390 x 844 CSS pixels at twice the density.
const phone = { width: 390, height: 844 };
// Level 999 with seed 7 starts with red, red, purple, red, red in its top row (the desktop
// build draws the same board): dragging the purple one to the right lines up three reds.
// Cells are 41.6 CSS pixels apart at this size, the first one centred at (28.6, 255.6).
const cell = (row, col) => ({ x: 28.6 + 41.6 * col, y: 255.6 + 41.6 * row });
const board = { x: 8, y: 230, width: 374, height: 380 };
// Buttons at this size: the settings gear in the top bar; the music switch and "continue" in the
// settings dialog.
const gear = { x: 376, y: 133 }, musicSwitch = { x: 100, y: 354 }, resume = { x: 195, y: 432 };
// The splash's start button.
const startButton = { x: 195, y: 672 };
const screen = { x: 0, y: 0, ...phone };
const movesCounter = { x: 130, y: 55, width: 130, height: 55 };

async function waitForLine(lines, pattern, ms) {
  const until = Date.now() + ms;
  for (;;) {
    const line = lines.find((l) => pattern.test(l));
    if (line) return line;
    if (Date.now() > until) throw new Error(`no page log line matching ${pattern} within ${ms} ms; the log:\n${lines.join('\n')}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

async function openGame(context, url) {
  const page = await context.newPage();
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => lines.push(`page error: ${e.message}`));
  await page.goto(url);
  return { page, lines };
}

async function shot(page, clip) {
  return decodePng(await page.screenshot({ clip }));
}

// One finger, as a phone's touch screen sends it: down, a few moves, up.
async function drag(page, from, to) {
  const cdp = await page.context().newCDPSession(page);
  const point = (p) => [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
  for (let i = 1; i <= 6; i++) {
    const p = { x: from.x + ((to.x - from.x) * i) / 6, y: from.y + ((to.y - from.y) * i) / 6 };
    await new Promise((r) => setTimeout(r, 16));
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(p) });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// A finger's tap: down, a moment, up.
async function tap(page, p) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: p.x, y: p.y, id: 1 }] });
  await new Promise((r) => setTimeout(r, 80));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

const musicOn = (files) => {
  const prefs = Object.entries(files).find(([n]) => n.endsWith('/bakeshop/prefs.json'));
  return prefs ? JSON.parse(prefs[1]).music_on?.value : undefined;
};

// The files the game keeps in the page's IndexedDB, read straight from the browser's storage.
function storedFiles(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/persistent');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) { resolve({}); return; }
      const all = db.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor();
      const files = {};
      all.onsuccess = () => {
        const c = all.result;
        if (!c) { resolve(files); return; }
        if (c.value.contents) files[c.key] = new TextDecoder('latin1').decode(c.value.contents);
        c.continue();
      };
    };
  }));
}

test('the browser build plays on a phone: first frame, a touch drag that matches, taps that are kept', { skip, timeout: 180_000 }, async (t) => {
  const server = await serve(site);
  const profile = mkdtempSync(path.join(tmpdir(), 'bakeshop-chromium-'));
  const context = await playwright.chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath,
    headless: true,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
    viewport: phone, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
  });
  t.after(async () => {
    await context.close();
    await server.close();
    rmSync(profile, { recursive: true, force: true });
  });

  await t.test('a tap on the splash leads to the map', async () => {
    const game = await openGame(context, `${server.url}?seed=7`);
    t.diagnostic(`splash, fresh profile: ${await waitForLine(game.lines, /first frame after/, 30_000)}`);
    await game.page.waitForTimeout(1500);
    const splash = await shot(game.page, screen);
    await tap(game.page, startButton);
    await game.page.waitForTimeout(2500);
    const map = await shot(game.page, screen);
    assert.ok(changedShare(splash, map) > 0.3, 'the start button did not lead to the map');
    await game.page.close();
  });

  const { page, lines } = await openGame(context, `${server.url}?level=999&seed=7`);
  const first = await waitForLine(lines, /first frame after \d+ ms/, 30_000);
  t.diagnostic(first);

  await t.test('the canvas fills the phone screen upright', async () => {
    const size = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { css: [c.clientWidth, c.clientHeight], pixels: [c.width, c.height] };
    });
    assert.deepEqual(size.css, [phone.width, phone.height]);
    assert.deepEqual(size.pixels, [phone.width * 2, phone.height * 2]);
  });

  await t.test('sound waits for the first touch, then plays', async () => {
    const audioState = () => page.evaluate(() => (window.Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
    assert.notEqual(await audioState(), 'none', 'the game opened no audio output');
    // A tap above the board, where it changes nothing in the game.
    await page.touchscreen.tap(195, 30);
    for (let i = 0; i < 40 && (await audioState()) !== 'running'; i++) await page.waitForTimeout(50);
    assert.equal(await audioState(), 'running');
  });

  await t.test('a touch drag on the board makes a match', async () => {
    await page.waitForTimeout(4500);  // the level's target dialog comes and goes
    const still = await shot(page, board);
    const moves = await shot(page, movesCounter);
    await page.waitForTimeout(800);
    const idle = changedShare(still, await shot(page, board));
    await drag(page, cell(0, 2), cell(0, 3));
    await page.waitForTimeout(2500);
    let played = changedShare(still, await shot(page, board));
    if (played <= 0.015) {
      // On a busy machine the level's opening dialog may still have held the board: once more.
      await page.waitForTimeout(2000);
      await drag(page, cell(0, 2), cell(0, 3));
      await page.waitForTimeout(2500);
      played = changedShare(still, await shot(page, board));
    }
    await page.screenshot({ path: path.join(path.dirname(site), 'phone.png') });  // for docs/screenshots/
    // Three cookies of 81 cells cleared and refilled change well over 1% of the board's pixels.
    assert.ok(played > 0.015 && played > idle * 4, `the board barely changed after the drag (${played} of its pixels; ${idle} with no touch)`);
    assert.ok(changedShare(moves, await shot(page, movesCounter)) > 0.01, 'the moves counter did not count the move');
  });

  await t.test('taps on buttons switch the music off, and the switch outlives a closed tab', async () => {
    assert.equal(musicOn(await storedFiles(page)), 1, 'a first run keeps the music on');
    await tap(page, gear);
    await page.waitForTimeout(1500);
    await tap(page, musicSwitch);
    await page.waitForTimeout(1000);
    await tap(page, resume);
    await page.waitForTimeout(1000);
    const before = await storedFiles(page);
    assert.equal(musicOn(before), 0, 'the music switch did not reach the browser storage');
    const names = Object.keys(before);
    assert.ok(names.some((n) => n.endsWith('/bakeshop/cookie.dat')), `no save file in IndexedDB: ${names}`);

    await page.close();  // the tab goes; a new one opens the game again
    const again = await openGame(context, `${server.url}?level=999&seed=7`);
    await waitForLine(again.lines, /first frame after/, 30_000);
    await again.page.waitForTimeout(500);
    const after = await storedFiles(again.page);
    for (const n of names) assert.equal(after[n], before[n], `${n} changed across the new tab`);
    assert.ok(!again.lines.some((l) => /kept aside|cannot be read|could not/.test(l)), `the game did not read its save:\n${again.lines.join('\n')}`);
    await again.page.close();
  });

  await t.test('a bot game in the page gives the desktop result for the same seed', { skip: !existsSync(desktop) && 'no desktop build (build/bakeshop)' }, async () => {
    const args = ['--headless', '--level', '999', '--seed', '3', '--autoplay', 'greedy'];
    const expected = JSON.parse(execFileSync(desktop, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }).trim().split('\n').pop());
    const bot = await openGame(context, `${server.url}?headless&level=999&seed=3&autoplay=greedy`);
    const got = JSON.parse(await waitForLine(bot.lines, /^\{"level":999/, 60_000));
    delete expected.wallMs;
    delete got.wallMs;
    assert.deepEqual(got, expected);
    await bot.page.close();
  });
});
