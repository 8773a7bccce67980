#!/usr/bin/env node
// A picture of every screen the autoplay passes, taken in chromium from the web build, to look at;
// and every warning or error line the page wrote on the way (a picture not found shows there).
//
//   node tests/web/screens.mjs OUT_DIR [--levels 1-9] [--size 540x960]
import fs from 'node:fs';
import path from 'node:path';

import { startServer } from '../../tools/web/serve.mjs';
import { ConsoleLines, missing, openBrowser, webDir } from './harness.mjs';

const args = process.argv.slice(2);
const out = args.find((a) => !a.startsWith('--'));
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
if (!out) {
  console.error('usage: screens.mjs OUT_DIR [--levels 1-9] [--size 540x960]');
  process.exit(2);
}
const why = missing();
if (why) {
  console.error(`screens: ${why}`);
  process.exit(1);
}
const [width, height] = option('--size', '540x960').split('x').map(Number);
fs.mkdirSync(out, { recursive: true });

const server = await startServer({ root: webDir });
const browser = await openBrowser({ viewport: { width, height } });
let status = 0;
try {
  const page = browser.context.pages()[0] ?? (await browser.context.newPage());
  const lines = new ConsoleLines(page);
  const problems = [];
  let shots = 0;
  page.on('console', async (m) => {
    const text = m.text();
    if (/^\[hop (warning|error)\]/.test(text) || m.type() === 'error') problems.push(text);
    // "autoplay: 6.45 s: MainScreen": a new screen; a moment later it has come in.
    const screen = /^autoplay: ([\d.]+) s: ([A-Za-z_0-9]+)$/.exec(text);
    if (screen && screen[2] !== 'LoadingScreenStart') {
      const n = String(++shots).padStart(2, '0');
      const file = path.join(out, `${n}-${screen[2]}.png`);
      await new Promise((resolve) => setTimeout(resolve, 1200));
      await page.screenshot({ path: file }).catch(() => {});
      console.log(`${file}  (${screen[1]} s)`);
    }
  });
  await page.goto(`${server.url}?autoplay=${option('--levels', '1-9')}`);
  await lines.waitFor(/autoplay: .*(all levels played|nothing left to play)/, { timeout: 1800000 });
  await page.screenshot({ path: path.join(out, 'last.png') });
  if (problems.length) {
    status = 1;
    console.log(`${problems.length} warning or error lines:\n  ${[...new Set(problems)].join('\n  ')}`);
  } else console.log('no warning or error lines');
} finally {
  await browser.close();
  await server.close();
}
process.exit(status);
