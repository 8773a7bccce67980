// The web build in Debian's chromium, served as `make play-web` serves it. Each case starts its own
// browser and server and waits on the page's console and trace lines.
//   node browser.test.mjs [--test-name-pattern=NAME]   (exit 77: page, chromium or modules missing)
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import test from 'node:test';

import { makeWorker, pageFiles } from '../../tools/web/make-sw.mjs';
import { startServer } from '../../tools/web/serve.mjs';
import { ConsoleLines, openBrowser, repoRoot, skipUnlessReady, tempDir, trace, webDir } from './harness.mjs';
import { colours, decodePng } from './png.mjs';

skipUnlessReady();

const FIRST_FRAME = /first frame shown/;
// Design points of the game (origin bottom-left) the taps aim at: the Play button's centre and the
// full-window ads' close button (top right).
const DESIGN = { width: 768, height: 1024 };
const PLAY = { x: 382, y: 108 };
const AD_CLOSE = { x: 703, y: 959 };

// One browser and server for a case; closed whatever happens.
async function withPage({ port = 0, root = webDir, ...options }, body) {
  const server = await startServer({ root, port });
  const browser = await openBrowser(options);
  try {
    const page = browser.context.pages()[0] ?? (await browser.context.newPage());
    const lines = new ConsoleLines(page);
    await body({ page, lines, server });
  } finally {
    await browser.close();
    await server.close();
  }
}

async function screenshot(page) {
  return decodePng(await page.screenshot({ type: 'png' }));
}

// Where a design point lies on the page, the game filling the canvas (a screen held upright).
async function onCanvas(page, point) {
  const box = await page.locator('canvas').first().boundingBox();
  return { x: box.x + (point.x / DESIGN.width) * box.width, y: box.y + (1 - point.y / DESIGN.height) * box.height };
}

test('the page loads and draws', { timeout: 120000 }, async () => {
  await withPage({ viewport: { width: 540, height: 960 } }, async ({ page, lines, server }) => {
    await page.goto(server.url);
    await lines.waitFor(FIRST_FRAME);
    const img = await screenshot(page);
    assert.ok(colours(img, 0, 0, img.width, img.height) > 50, 'the canvas shows a picture, not one colour');
    assert.deepEqual(lines.lines.filter((l) => l.startsWith('pageerror')), []);
  });
});

test('autoplay finishes level 1', { timeout: 400000 }, async () => {
  await withPage({ viewport: { width: 540, height: 960 } }, async ({ page, lines, server }) => {
    await page.goto(`${server.url}?autoplay=1`);
    await lines.waitFor(/autoplay: .*level 1 \(View1\): complete/, { timeout: 360000 });
    await lines.waitFor(/autoplay: .*all levels played/, { timeout: 60000 });
  });
});

test('a tap by touch on a phone closes the app-open ad and presses Play', { timeout: 180000 }, async () => {
  const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
  await withPage(phone, async ({ page, lines, server }) => {
    await page.goto(`${server.url}?trace`);
    await lines.waitFor(trace({ kind: 'scene', screen: 'MainScreen' }));
    const shown = await lines.waitFor(trace({ kind: 'host', op: 'close-shown', ad: 'appOpen' }));
    const close = await onCanvas(page, AD_CLOSE);
    await page.touchscreen.tap(close.x, close.y);
    const closed = await lines.waitFor(trace({ kind: 'host', op: 'close', ad: 'appOpen' }), { from: shown.index });
    // The ad held the game, so the main screen's Play button still has its 1.2 s way in ahead of it
    // (a tap before it has arrived does nothing): wait for a trace line 1.5 s of game time later.
    const closedAt = JSON.parse(closed.text).t;
    const later = (_text, obj) => obj !== null && obj.t >= closedAt + 1.5;
    later.toString = () => `a trace line at t >= ${closedAt + 1.5}`;
    await lines.waitFor(later, { from: closed.index });
    const play = await onCanvas(page, PLAY);
    await page.touchscreen.tap(play.x, play.y);
    await lines.waitFor(trace({ kind: 'scene', screen: 'CharSelection' }), { from: closed.index });
    const began = lines.traces(closed.index).find((t) => t.kind === 'input' && t.op === 'began');
    assert.ok(began && Math.abs(began.x - PLAY.x) < 10 && Math.abs(began.y - PLAY.y) < 10,
      `the touch lands where it was made: ${JSON.stringify(began)}`);
  });
});

test('the store survives a browser restart', { timeout: 180000 }, async () => {
  const profile = tempDir('profile');
  try {
    const key = 'FirstTimeRateUs';  // set when the start loading screen ends
    // The store belongs to the address, port included: the second start is served on the same.
    let port = 0;
    await withPage({ userDataDir: profile }, async ({ page, lines, server }) => {
      port = server.server.address().port;
      await page.goto(`${server.url}?trace`);
      const first = await lines.waitFor(trace({ kind: 'store', op: 'get', key }));
      assert.equal(JSON.parse(first.text).value, false, 'a new profile starts with an empty store');
      await lines.waitFor(trace({ kind: 'store', op: 'set', key, value: true }));
      // The tab closes right away, as a child's would: what the page does on its way out must keep it.
      await page.close();
    });
    await withPage({ userDataDir: profile, port }, async ({ page, lines, server }) => {
      await page.goto(`${server.url}?trace`);
      const again = await lines.waitFor(trace({ kind: 'store', op: 'get', key }));
      assert.equal(JSON.parse(again.text).value, true, 'the value written before the restart');
    });
  } finally {
    fs.rmSync(profile, { recursive: true, force: true });
  }
});

test('after one visit the page comes back with no network', { timeout: 180000 }, async () => {
  // A profile on disk: chromium judges an incognito one not installable.
  const profile = tempDir('profile');
  try {
    await withPage({ userDataDir: profile }, async ({ page, lines, server }) => {
      await page.goto(server.url);
      await lines.waitFor(FIRST_FRAME);
      await lines.waitFor(/data rest loaded/);
      await lines.waitFor(/offline ready/);
      const cdp = await page.context().newCDPSession(page);
      const manifest = await cdp.send('Page.getAppManifest');
      assert.deepEqual(manifest.errors, [], 'the manifest reads without errors');
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, [], 'it can go on the home screen');
      await server.close();
      await page.context().setOffline(true);
      const from = lines.lines.length;
      await page.reload();
      await lines.waitFor(FIRST_FRAME, { from });
      await lines.waitFor(/data rest loaded/, { from });
      assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'served by the worker');
    });
  } finally {
    fs.rmSync(profile, { recursive: true, force: true });
  }
});

test('a new build replaces the old one in the worker\'s cache', { timeout: 180000 }, async () => {
  // A copy of the page files, rebuilt below with one file changed.
  const copy = tempDir('build-web');
  try {
    for (const f of pageFiles(webDir).concat('sw.js')) fs.copyFileSync(path.join(webDir, f), path.join(copy, f));
    await withPage({ root: copy }, async ({ page, lines, server }) => {
      await page.goto(server.url);
      await lines.waitFor(/offline ready/);
      const [old] = await page.evaluate(() => caches.keys());
      fs.appendFileSync(path.join(copy, 'bunny-web.js'), '\n// rebuilt\n');
      fs.writeFileSync(path.join(copy, 'sw.js'), makeWorker(copy, fs.readFileSync(path.join(repoRoot, 'host/web/pwa/sw.js'), 'utf8')));
      const from = lines.lines.length;
      await page.reload();
      await lines.waitFor(/service worker updated/, { from });
      // The new worker controls the page from its activation on and clears the old cache after.
      await page.evaluate(async () => {
        while ((await caches.keys()).length !== 1) await new Promise((resolve) => setTimeout(resolve, 50));
      });
      const keys = await page.evaluate(() => caches.keys());
      assert.notEqual(keys[0], old, 'the new build has its own cache');
      const served = await page.evaluate(async () => (await caches.match('bunny-web.js')).text());
      assert.match(served, /\/\/ rebuilt/, 'the new cache holds the new files');
    });
  } finally {
    fs.rmSync(copy, { recursive: true, force: true });
  }
});

test('a landscape window shows the portrait game centred', { timeout: 120000 }, async () => {
  const width = 1280, height = 720;
  await withPage({ viewport: { width, height } }, async ({ page, lines, server }) => {
    await page.goto(server.url);
    await lines.waitFor(FIRST_FRAME);
    const img = await screenshot(page);
    const gameWidth = (height * 9) / 16;
    const left = Math.floor((width - gameWidth) / 2);
    const right = Math.ceil((width + gameWidth) / 2);
    assert.ok(colours(img, 0, 0, left - 2, height) <= 2, 'a plain band on the left');
    assert.ok(colours(img, right + 2, 0, width, height) <= 2, 'a plain band on the right');
    assert.ok(colours(img, left + 10, 0, right - 10, height) > 50, 'the game in the middle');
    assert.ok(colours(img, left + 2, 0, left + 12, height) > 2 && colours(img, right - 12, 0, right - 2, height) > 2,
      'the game reaches the bands: full height, 9:16');
  });
});

test('a bad parameter says so on the page', { timeout: 120000 }, async () => {
  await withPage({}, async ({ page, server }) => {
    await page.goto(`${server.url}?seed=abc`);
    const message = page.locator('#message');
    await message.waitFor({ state: 'visible', timeout: 60000 });
    assert.match(await message.innerText(), /seed/i);
  });
});
