#!/usr/bin/env node
// Writes the web build's service worker: host/web/pwa/sw.js with the build's hash and the list of
// files the page needs (every page file at the top of the build folder), so that any change to
// one of them makes a new worker, which replaces the old cache.
//
//   make-sw.mjs BUILD_WEB_DIR [--template FILE]
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const PAGE_TYPES = new Set(['.html', '.js', '.wasm', '.data', '.webmanifest', '.png', '.css', '.ico', '.svg']);

// The files the page loads: the build folder's top level, without the worker itself, the node
// build of the game and CMake's files.
export function pageFiles(dir) {
  return fs.readdirSync(dir, { withFileTypes: true })
    .filter((e) => e.isFile() && !e.name.startsWith('.') && PAGE_TYPES.has(path.extname(e.name)))
    .map((e) => e.name)
    .filter((n) => n !== 'sw.js' && !n.startsWith('bunny-care-headless'))
    .sort();
}

export function makeWorker(dir, template) {
  const files = pageFiles(dir);
  if (!files.includes('index.html')) throw new Error(`no index.html in ${dir}`);
  const hash = createHash('sha256');
  for (const f of files) hash.update(f).update('\0').update(fs.readFileSync(path.join(dir, f))).update('\0');
  hash.update(template);
  const build = hash.digest('hex').slice(0, 16);
  return template.replace('@BUILD@', build).replace('@FILES@', JSON.stringify(files));
}

function main(argv) {
  const here = path.dirname(fileURLToPath(import.meta.url));
  let dir = null;
  let template = path.join(here, '..', '..', 'host', 'web', 'pwa', 'sw.js');
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === '--template' && i + 1 < argv.length) template = argv[++i];
    else if (!dir) dir = argv[i];
    else throw new Error(`unexpected ${argv[i]}`);
  }
  if (!dir) throw new Error('usage: make-sw.mjs BUILD_WEB_DIR [--template FILE]');
  const worker = makeWorker(dir, fs.readFileSync(template, 'utf8'));
  const out = path.join(dir, 'sw.js');
  // Rewritten only when it changes, so that an unchanged build keeps its worker.
  if (!fs.existsSync(out) || fs.readFileSync(out, 'utf8') !== worker) fs.writeFileSync(out, worker);
}

if (process.argv[1] && import.meta.url === pathToFileURL(fs.realpathSync(process.argv[1])).href) {
  try {
    main(process.argv.slice(2));
  } catch (e) {
    console.error(`make-sw: ${e.message}`);
    process.exit(1);
  }
}
