// The browser build played in a real headless Chromium at a phone's size, with touch, as a phone
// player meets it: a fresh profile loads to a first frame with our own loading picture, the phone
// can install it, sound waits for the first touch, taps lead from the splash through the map into
// level 1, a drag makes a match, switching the music off silences it, the save survives a closed
// tab, a bot game gives the desktop build's result, a reload with the server gone still plays, a
// new build replaces the old one, the page speaks the browser's language, and a bad address or a
// failed load says so with a way back.
//
//   tools/web.sh test      (builds what it compares; node --test tests/web/ alone skips, saying
//                           why, without the builds or a browser)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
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
const browserArgs = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync',
  // As a phone's browser does: no sound until the player has touched the page.
  '--autoplay-policy=document-user-activation-required'];
// Playwright's own flags would let sound start without a touch.
const launchOptions = { executablePath: chromiumPath, headless: true, args: browserArgs,
  ignoreDefaultArgs: ['--autoplay-policy=no-user-gesture-required'] };
const phoneContext = { viewport: phone, deviceScaleFactor: 2, hasTouch: true, isMobile: true };

// Level 999 with seed 7 starts with red, red, purple, red, red in its top row (the desktop
// build draws the same board): dragging the purple one to the right lines up three reds.
// Cells are 41.6 CSS pixels apart at this size, the first one centred at (29, 238).
const cell = (row, col) => ({ x: 29 + 41.6 * col, y: 238 + 41.6 * row });
const board = { x: 8, y: 212, width: 374, height: 376 };
// Buttons at this size: the settings gear in the top bar; the music switch, the language button
// and "continue" in the settings dialog.
const gear = { x: 361, y: 85 }, musicSwitch = { x: 103, y: 360 }, languageButton = { x: 270, y: 360 };
const resume = { x: 195, y: 430 };
// The splash's start button; level 1 on a new player's map; the start dialog's play button.
const startButton = { x: 195, y: 672 }, levelOne = { x: 256, y: 697 }, playButton = { x: 195, y: 580 };
// The start dialog's title and target line.
const dialogTexts = { x: 60, y: 180, width: 270, height: 220 };
const screen = { x: 0, y: 0, ...phone };
const movesCounter = { x: 135, y: 12, width: 120, height: 62 };

const pause = (ms) => new Promise((r) => setTimeout(r, ms));

async function waitForLine(lines, pattern, ms) {
  const until = Date.now() + ms;
  for (;;) {
    const line = lines.find((l) => pattern.test(l));
    if (line) return line;
    if (Date.now() > until) throw new Error(`no page log line matching ${pattern} within ${ms} ms; the log:\n${lines.join('\n')}`);
    await pause(50);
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
    await pause(16);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(p) });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// A finger's tap: down, a moment, up.
async function tap(page, p) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: p.x, y: p.y, id: 1 }] });
  await pause(80);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// Drags the purple cookie of level 999's top row; on a busy machine the level's opening dialog
// may still hold the board, so once more if nothing moved. The share of the board that changed.
async function matchOnBoard(page) {
  const still = await shot(page, board);
  let played = 0;
  for (let attempt = 0; attempt < 2 && played <= 0.015; attempt++) {
    if (attempt) await pause(2000);
    await drag(page, cell(0, 2), cell(0, 3));
    await pause(2500);
    played = changedShare(still, await shot(page, board));
  }
  return played;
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

// Reads the page without counting as a touch: Playwright's page.evaluate acts as the player's
// gesture, which would let the page start its sound.
async function readQuietly(page, expression) {
  const cdp = await page.context().newCDPSession(page);
  const { result } = await cdp.send('Runtime.evaluate', { expression, returnByValue: true, userGesture: false });
  await cdp.detach();
  return result.value;
}
const audioState = (page) => readQuietly(page, "window.Module && Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'");

// How loud the game's sound output is: the loudest of its audio blocks (root mean square of the
// samples SDL hands the browser) over `ms` milliseconds.
async function loudness(page, ms) {
  await page.evaluate(() => {
    const node = Module.SDL2.audio.scriptProcessorNode;
    if (!node.bakeshopMeter) {
      const fill = node.onaudioprocess;
      node.onaudioprocess = (e) => {
        fill(e);
        const samples = e.outputBuffer.getChannelData(0);
        let sum = 0;
        for (const s of samples) sum += s * s;
        window.bakeshopLoudest = Math.max(window.bakeshopLoudest || 0, Math.sqrt(sum / samples.length));
        window.bakeshopBlocks = (window.bakeshopBlocks || 0) + 1;
      };
      node.bakeshopMeter = true;
    }
    window.bakeshopLoudest = 0;
    window.bakeshopBlocks = 0;
  });
  await pause(ms);
  return page.evaluate(() => ({ loudest: window.bakeshopLoudest, blocks: window.bakeshopBlocks }));
}

async function problemShown(page) {
  return page.evaluate(() => {
    const p = document.getElementById('problem');
    return p && !p.hidden ? { title: document.getElementById('problem-title').textContent,
                              action: document.getElementById('problem-action').getAttribute('href') } : null;
  });
}

test('the browser build plays on a phone as an installed app', { skip, timeout: 300_000 }, async (t) => {
  // A copy of the build, so a later step can serve a newer one in its place.
  const folder = mkdtempSync(path.join(tmpdir(), 'bakeshop-site-'));
  cpSync(site, folder, { recursive: true });
  const server = await serve(folder);
  const profile = mkdtempSync(path.join(tmpdir(), 'bakeshop-chromium-'));
  const context = await playwright.chromium.launchPersistentContext(profile, { ...launchOptions, locale: 'zh-CN', ...phoneContext });
  t.after(async () => {
    await context.close();
    await server.close();
    rmSync(profile, { recursive: true, force: true });
    rmSync(folder, { recursive: true, force: true });
  });

  const splash = await openGame(context, server.url);
  await t.test('a fresh profile shows our loading picture, then the first frame, and can install the game', async () => {
    const status = await readQuietly(splash.page, "document.getElementById('status')?.textContent || '(gone)'");
    assert.match(status, /烘焙中|正在下载|马上就好|\(gone\)/, `the loading line says "${status}"`);
    const first = await waitForLine(splash.lines, /first frame after \d+ ms/, 30_000);
    t.diagnostic(`fresh profile: ${first}`);
    // The page was opened without a touch, as a phone's browser would hold it: no sound yet.
    assert.equal(await audioState(splash.page), 'suspended', 'sound was not held back before a touch');
    const firstFrameBytes = server.sent();
    t.diagnostic(`downloaded for the first frame: ${Math.round(firstFrameBytes / 1024)} KiB`);
    assert.ok(firstFrameBytes <= 2.5 * 1024 * 1024, `the first visit downloaded ${firstFrameBytes} bytes`);
    assert.ok(!splash.lines.some((l) => /Downloading data|Running\.\.\./.test(l)));
    assert.equal(await splash.page.evaluate(() => document.getElementById('loading')), null, 'the loading cover stayed');
    assert.equal(await splash.page.evaluate(() => document.documentElement.lang), 'zh-CN');

    await splash.page.evaluate(() => navigator.serviceWorker.ready);
    t.diagnostic(`downloaded with the offline copy: ${Math.round(server.sent() / 1024)} KiB`);
    const cdp = await context.newCDPSession(splash.page);
    const manifest = await cdp.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
    const icons = JSON.parse(manifest.data).icons.map((i) => `${i.sizes} ${i.purpose}`);
    assert.deepEqual(icons.sort(), ['192x192 any', '512x512 any', '512x512 maskable']);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, [], 'Chromium would not offer to install the game');
    await cdp.detach();
  });

  await t.test('the first touch starts the sound; taps lead from the splash through the map into level 1', async () => {
    const page = splash.page;
    await pause(1000);
    const splashShot = await shot(page, screen);
    await tap(page, startButton);
    for (let i = 0; i < 40 && (await audioState(page)) !== 'running'; i++) await pause(50);
    assert.equal(await audioState(page), 'running', 'the first touch did not start the sound');
    await pause(2500);
    const map = await shot(page, screen);
    assert.ok(changedShare(splashShot, map) > 0.3, 'the start button did not lead to the map');
    await tap(page, levelOne);
    await pause(1500);
    const dialog = await shot(page, screen);
    assert.ok(changedShare(map, dialog) > 0.2, 'level 1 on the map opened no start dialog');
    await tap(page, playButton);
    await pause(3500);
    const level = await shot(page, screen);
    assert.ok(changedShare(dialog, level) > 0.3 && changedShare(map, level) > 0.3, 'the play button did not open the level');
    await page.close();
  });

  const { page, lines } = await openGame(context, `${server.url}?level=999&seed=7`);
  t.diagnostic(`second visit: ${await waitForLine(lines, /first frame after \d+ ms/, 30_000)}`);

  await t.test('the canvas fills the phone screen upright', async () => {
    const size = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { css: [c.clientWidth, c.clientHeight], pixels: [c.width, c.height] };
    });
    assert.deepEqual(size.css, [phone.width, phone.height]);
    assert.deepEqual(size.pixels, [phone.width * 2, phone.height * 2]);
  });

  await t.test('a touch drag on the board makes a match', async () => {
    await tap(page, { x: 195, y: 30 });  // above the board: only lets the sound start
    await pause(4500);  // the level's target dialog comes and goes
    const moves = await shot(page, movesCounter);
    const still = await shot(page, board);
    await pause(800);
    const idle = changedShare(still, await shot(page, board));
    const played = await matchOnBoard(page);
    await page.screenshot({ path: path.join(path.dirname(site), 'phone.png') });  // for docs/screenshots/
    // Three cookies of 81 cells cleared and refilled change well over 1% of the board's pixels.
    assert.ok(played > 0.015 && played > idle * 4, `the board barely changed after the drag (${played} of its pixels; ${idle} with no touch)`);
    assert.ok(changedShare(moves, await shot(page, movesCounter)) > 0.01, 'the moves counter did not count the move');
  });

  let music = null;  // how loud the game was before and after the switch
  await t.test('taps on buttons switch the music off and the language to English, and the switches outlive a closed tab', async () => {
    assert.equal(musicOn(await storedFiles(page)), 1, 'a first run keeps the music on');
    const playing = await loudness(page, 1200);
    await tap(page, gear);
    await pause(1500);
    await tap(page, musicSwitch);
    await pause(1000);
    await tap(page, resume);
    await pause(2000);  // the click's sound and any fade are over
    music = { playing, silent: await loudness(page, 1500) };
    await tap(page, gear);
    await pause(1500);
    await tap(page, languageButton);
    await pause(500);
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'en', 'the page does not name the language shown');
    await tap(page, resume);
    await pause(1000);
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
    // The player's switch wins over the browser's Chinese.
    assert.equal(await again.page.evaluate(() => document.documentElement.lang), 'en');
    assert.ok(!again.lines.some((l) => /kept aside|cannot be read|could not/.test(l)), `the game did not read its save:\n${again.lines.join('\n')}`);
    await again.page.close();
  });

  await t.test('the music falls silent when it is switched off', () => {
    assert.ok(music, 'the music was never switched');
    const { playing, silent } = music;
    assert.ok(playing.blocks > 0 && silent.blocks > 0, 'the browser asked the game for no sound at all');
    assert.ok(playing.loudest > 0.003, `no music before the switch (loudest block ${playing.loudest})`);
    assert.ok(silent.loudest < 0.0005, `the music played on after it was switched off (loudest block ${silent.loudest}, before ${playing.loudest})`);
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

  await t.test('a new build served in its place takes over and the old copy is dropped', async () => {
    const worker = path.join(folder, 'service-worker.js');
    writeFileSync(worker, readFileSync(worker, 'utf8').replace(/const version = '[^']*'/, "const version = 'next-build'"));
    writeFileSync(path.join(folder, 'index.html'), readFileSync(path.join(folder, 'index.html'), 'utf8').replace('<title>', '<meta name="build" content="next"><title>'));
    for (const f of ['service-worker.js.gz', 'index.html.gz']) rmSync(path.join(folder, f), { force: true });
    const visit = await openGame(context, server.url);
    await waitForLine(visit.lines, /first frame after/, 30_000);
    // The browser's own check for a newer build, made at once.
    await visit.page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    let names = [];
    for (let i = 0; i < 150 && !(names.length === 1 && names[0] === 'bakeshop-next-build'); i++) {
      await pause(100);
      names = await visit.page.evaluate(() => caches.keys());
    }
    assert.deepEqual(names, ['bakeshop-next-build'], 'the new build was not kept in place of the old one');
    await visit.page.reload();
    assert.equal(await visit.page.evaluate(() => document.querySelector('meta[name=build]')?.content), 'next');
    await visit.page.close();
  });

  await t.test('with the server stopped, a reload still plays', async () => {
    await server.close();
    const offline = await openGame(context, `${server.url}?level=999&seed=7`);
    t.diagnostic(`offline: ${await waitForLine(offline.lines, /first frame after \d+ ms/, 30_000)}`);
    assert.equal(await problemShown(offline.page), null);
    await tap(offline.page, { x: 195, y: 30 });
    await pause(4500);
    const played = await matchOnBoard(offline.page);
    assert.ok(played > 0.015, `the board barely changed after a drag offline (${played} of its pixels)`);
    await offline.page.close();
  });
});

test('the page speaks the browser\'s language and never leaves a dead page', { skip, timeout: 240_000 }, async (t) => {
  const server = await serve(site);
  const browser = await playwright.chromium.launch(launchOptions);
  t.after(async () => {
    await browser.close();
    await server.close();
  });

  // Each language's start dialog of level 1, reached by taps from the splash.
  const dialogs = {};
  for (const [locale, lang, loadingText] of [['en-US', 'en', /Baking|Downloading|Almost/], ['zh-CN', 'zh-CN', /烘焙中|正在下载|马上就好/]]) {
    await t.test(`a browser in ${locale} gets the game in its language`, async () => {
      const context = await browser.newContext({ locale, ...phoneContext });
      const game = await openGame(context, server.url);
      const status = await game.page.evaluate(() => document.getElementById('status')?.textContent || '');
      if (status) assert.match(status, loadingText);
      await waitForLine(game.lines, /first frame after/, 30_000);
      assert.equal(await game.page.evaluate(() => document.documentElement.lang), lang);
      await pause(1000);
      await tap(game.page, startButton);
      await pause(2500);
      await tap(game.page, levelOne);
      await pause(1500);
      dialogs[locale] = await shot(game.page, dialogTexts);
      await context.close();
    });
  }
  await t.test('the two languages show different texts in the same dialog', () => {
    assert.ok(changedShare(dialogs['en-US'], dialogs['zh-CN']) > 0.02, 'the English browser saw the Chinese dialog');
  });

  const bad = [
    { name: 'a level that is not a number', address: '?level=abc', locale: 'zh-CN', title: '这个地址打不开游戏' },
    { name: 'a level that does not exist', address: '?level=101', locale: 'en-US', title: 'This address does not open the game' },
    { name: 'a scene that does not exist', address: '?scene=Nowhere', locale: 'zh-CN', title: '这个地址打不开游戏' },
  ];
  for (const c of bad) {
    await t.test(`${c.name} (${c.address}) says so and leads back to the game`, async () => {
      const context = await browser.newContext({ locale: c.locale, ...phoneContext });
      const game = await openGame(context, server.url + c.address);
      let shown = null;
      for (let i = 0; i < 300 && !shown; i++) { await pause(50); shown = await problemShown(game.page); }
      assert.ok(shown, `no message for ${c.address}; the log:\n${game.lines.join('\n')}`);
      assert.equal(shown.title, c.title);
      await game.page.tap('#problem-action');
      await waitForLine(game.lines, /first frame after/, 30_000);
      assert.equal(new URL(game.page.url()).search, '', 'the way back kept the bad address');
      await context.close();
    });
  }

  await t.test('a failed download says so and offers another try', async () => {
    const context = await browser.newContext({ locale: 'en-US', serviceWorkers: 'block', ...phoneContext });
    await context.route('**/bakeshop.data', (route) => route.abort('internetdisconnected'));
    const game = await openGame(context, server.url);
    let shown = null;
    for (let i = 0; i < 300 && !shown; i++) { await pause(50); shown = await problemShown(game.page); }
    assert.ok(shown, `no message for a failed download; the log:\n${game.lines.join('\n')}`);
    assert.equal(shown.title, 'The game could not load');
    await context.unroute('**/bakeshop.data');
    await game.page.tap('#problem-action');
    await waitForLine(game.lines, /first frame after/, 30_000);
    await context.close();
  });
});

// Every character the catalogs or the code can show is in the font the browser build packs: all of
// po/'s, and the language button's "中文", which the code writes as escapes.
test('the packed font has every character the game can show', { skip: !existsSync(path.join(site, '../packed/interface.ttf')) && 'no browser build' }, () => {
  const font = path.join(site, '../packed/interface.ttf');
  const catalog = readFileSync(path.join(repo, 'po/en.po'), 'utf8');
  const wanted = [...new Set([...catalog, ...'中文'])].filter((c) => c.codePointAt(0) > 0x7f && !/\s/.test(c)).join('');
  const missing = execFileSync('/usr/bin/python3', ['-c', `
import sys
from fontTools.ttLib import TTFont
cmap = TTFont(sys.argv[1]).getBestCmap()
print("".join(c for c in sys.argv[2] if ord(c) not in cmap))`, font, wanted], { encoding: 'utf8' }).trim();
  assert.equal(missing, '', `the font lacks ${missing}`);
});
