// Measures how soon the browser build shows its first frame to a player who has never opened it:
// each run is a fresh Chromium profile (nothing cached, no offline copy) opening the splash at a
// phone's size. Prints one JSON line with the runs in milliseconds, their median, least and most.
//
//   node tools/web/first-frame.mjs [RUNS] [SITE-FOLDER]      (defaults: 5, build-web/site)
//
// Needs tools/web.sh's build and Chromium, and tests/web's playwright-core (npm ci there).
import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { serve } from './serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const runs = Number(process.argv[2] || 5);
const site = process.argv[3] || path.join(here, '../../build-web/site');
const { chromium } = createRequire(path.join(here, '../../tests/web/package.json'))('playwright-core');

const server = await serve(site);
const times = [];
try {
  for (let i = 0; i < runs; i++) {
    const profile = mkdtempSync(path.join(tmpdir(), 'bakeshop-first-frame-'));
    const context = await chromium.launchPersistentContext(profile, {
      executablePath: process.env.BAKESHOP_CHROMIUM || '/usr/bin/chromium', headless: true,
      args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update'],
      viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
    });
    try {
      const page = await context.newPage();
      await page.goto(server.url);
      await page.waitForFunction(() => window.bakeshopFirstFrameMs, null, { timeout: 60_000 });
      times.push(await page.evaluate(() => window.bakeshopFirstFrameMs));
    } finally {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    }
  }
} finally {
  await server.close();
}
const sorted = [...times].sort((a, b) => a - b);
console.log(JSON.stringify({ firstFrameMs: times, medianMs: sorted[Math.floor(sorted.length / 2)],
  leastMs: sorted[0], mostMs: sorted[sorted.length - 1] }));
