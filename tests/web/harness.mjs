// What the browser tests and the browser benchmark share: the checks that the page, chromium and
// playwright-core are there, Debian's chromium launched with the flags this machine needs, the
// server, and waiting on the page's console lines (never on the clock).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const webDir = path.resolve(process.env.BUNNY_WEB_DIR ?? path.join(repoRoot, 'build-web'));
const modulesDir = path.join(repoRoot, 'tests/web/node_modules/playwright-core');

export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(path.delimiter).concat('/usr/bin')) {
    const candidate = path.join(dir || '.', 'chromium');
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch {
      // not here
    }
  }
  return null;
}

// What is missing for a browser run, or null when everything is there.
export function missing() {
  if (!fs.existsSync(path.join(webDir, 'index.html'))) return `no ${path.join(webDir, 'index.html')} (make web)`;
  if (!chromiumPath()) return 'no chromium on PATH (Debian package chromium, or set CHROMIUM)';
  if (!fs.existsSync(path.join(modulesDir, 'package.json'))) return 'no playwright-core (npm ci in tests/web)';
  return null;
}

// CTest reads exit code 77 as "skipped".
export function skipUnlessReady() {
  const why = missing();
  if (why) {
    console.log(`SKIP: ${why}`);
    process.exit(77);
  }
}

export const chromiumArgs = [
  '--disable-gpu', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',  // WebGL on the CPU
  '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update',
  '--disable-sync',
];

// A chromium context: a fresh one, or one on a user data folder kept across launches.
export async function openBrowser({ userDataDir, ...contextOptions } = {}) {
  const { chromium } = await import(path.join(modulesDir, 'index.mjs'));
  const launch = {
    executablePath: chromiumPath(),
    headless: true,
    args: chromiumArgs,
    // The sandbox cannot start as root; everyone else keeps it.
    chromiumSandbox: typeof process.getuid === 'function' && process.getuid() !== 0,
  };
  if (userDataDir) {
    const context = await chromium.launchPersistentContext(userDataDir, { ...launch, ...contextOptions });
    return { context, close: () => context.close() };
  }
  const browser = await chromium.launch(launch);
  const context = await browser.newContext(contextOptions);
  return { browser, context, close: () => browser.close() };
}

export function tempDir(name) {
  return fs.mkdtempSync(path.join(os.tmpdir(), `bunny-${name}-`));
}

// The page's console, kept line by line; waitFor resolves on the first line (from `from` on) that
// matches, and fails after `timeout` ms with the last lines seen.
export class ConsoleLines {
  constructor(page) {
    this.lines = [];
    this.waiters = new Set();
    page.on('console', (m) => this.add(m.text()));
    page.on('pageerror', (e) => this.add(`pageerror: ${e.message}`));
  }

  add(text) {
    this.lines.push(text);
    for (const w of this.waiters) w.check();
  }

  // The trace objects among the lines (?trace writes each as its JSON text).
  traces(from = 0) {
    const out = [];
    for (const l of this.lines.slice(from)) {
      if (!l.startsWith('{')) continue;
      try {
        out.push(JSON.parse(l));
      } catch {
        // an ordinary line in braces
      }
    }
    return out;
  }

  // match: a RegExp on the text, or a function(text, traceObjectOrNull) -> truthy.
  waitFor(match, { from = 0, timeout = 120000 } = {}) {
    const test = (text) => {
      if (match instanceof RegExp) return match.test(text);
      let obj = null;
      if (text.startsWith('{')) {
        try {
          obj = JSON.parse(text);
        } catch {
          obj = null;
        }
      }
      return match(text, obj);
    };
    return new Promise((resolve, reject) => {
      let next = from;
      const waiter = {
        check: () => {
          for (; next < this.lines.length; ++next) {
            if (test(this.lines[next])) {
              this.waiters.delete(waiter);
              clearTimeout(timer);
              resolve({ text: this.lines[next], index: next });
              return;
            }
          }
        },
      };
      const timer = setTimeout(() => {
        this.waiters.delete(waiter);
        reject(new Error(`no console line ${match} within ${timeout / 1000} s; last lines:\n  ` +
          this.lines.slice(-25).join('\n  ')));
      }, timeout);
      this.waiters.add(waiter);
      waiter.check();
    });
  }
}

// A trace matcher: kind and fields equal, e.g. trace({kind: 'scene', screen: 'MainScreen'}).
export function trace(fields) {
  const f = (_text, obj) => obj !== null && Object.entries(fields).every(([k, v]) => obj[k] === v);
  f.toString = () => JSON.stringify(fields);
  return f;
}
