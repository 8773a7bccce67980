#!/usr/bin/env node
// Splits the built asset pack into the browser's data packages by the rules of data-packages.txt.
//
//   split-data.mjs --pack DIR [--rules FILE] --list
//       one "PACKAGE<tab>FILE" line per file of the pack
//   split-data.mjs --pack DIR [--rules FILE] --stage DIR --packages first,menus
//       a folder holding only those packages' files (the tests run the game on it)
//   split-data.mjs --pack DIR [--rules FILE] --out DIR --packager FILE_PACKAGER [--mount /assets]
//       DIR/data-PACKAGE.data and .js for each package (emscripten's file_packager), and
//       DIR/data-packages.json (names, files and bytes of each)
//
// The pack's file list is the one the generator wrote (.pack-files), so the split follows the pack.
// A rule that matches no file fails the run: a renamed picture must not slip into the wrong package.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

export const PACKAGES = ['first', 'menus', 'rest'];

export function globToRegExp(pattern) {
  let re = '';
  for (let i = 0; i < pattern.length; ++i) {
    const c = pattern[i];
    if (c === '*') re += '[^/]*';
    else if (c === '?') re += '[^/]';
    else if (c === '[') {
      const close = pattern.indexOf(']', i + 1);
      if (close < 0) throw new Error(`pattern "${pattern}": [ without ]`);
      let set = pattern.slice(i + 1, close);
      if (set.startsWith('!')) set = '^' + set.slice(1);
      re += '[' + set.replace(/\\/g, '\\\\') + ']';
      i = close;
    } else re += c.replace(/[.+^${}()|\\]/g, '\\$&');
  }
  return new RegExp('^' + re + '$');
}

export function parseRules(text, source = 'rules') {
  const rules = [];
  text.split('\n').forEach((raw, n) => {
    const line = raw.replace(/\s+$/, '');
    if (!line.trim() || line.trimStart().startsWith('#')) return;
    const m = /^(\S+)\s+(.+)$/.exec(line.trim());
    if (!m) throw new Error(`${source}:${n + 1}: expected "PACKAGE PATTERN"`);
    if (!PACKAGES.includes(m[1]) || m[1] === 'rest')
      throw new Error(`${source}:${n + 1}: package "${m[1]}" is not one of first, menus (the rest goes to rest)`);
    rules.push({ package: m[1], pattern: m[2], re: globToRegExp(m[2]), line: n + 1, used: 0 });
  });
  return rules;
}

export function readPackFiles(packDir) {
  const list = path.join(packDir, '.pack-files');
  if (!fs.existsSync(list)) throw new Error(`no ${list}: build the asset pack first (make build)`);
  return fs.readFileSync(list, 'utf8').split('\n').filter((f) => f.trim() !== '');
}

// {first: [...], menus: [...], rest: [...]}; throws when a rule matches nothing.
export function split(files, rules, source = 'rules') {
  const out = Object.fromEntries(PACKAGES.map((p) => [p, []]));
  for (const file of files) {
    const rule = rules.find((r) => r.re.test(file));
    if (rule) ++rule.used;
    out[rule ? rule.package : 'rest'].push(file);
  }
  const unused = rules.filter((r) => r.used === 0);
  if (unused.length)
    throw new Error(unused.map((r) => `${source}:${r.line}: "${r.pattern}" matches no file of the pack`).join('\n'));
  return out;
}

function stage(packDir, files, dir) {
  fs.rmSync(dir, { recursive: true, force: true });
  for (const f of files) {
    const to = path.join(dir, f);
    fs.mkdirSync(path.dirname(to), { recursive: true });
    fs.copyFileSync(path.join(packDir, f), to);
  }
  fs.writeFileSync(path.join(dir, '.pack-files'), files.join('\n') + '\n');
}

function pack(packDir, parts, outDir, packager, mount) {
  fs.mkdirSync(outDir, { recursive: true });
  const summary = [];
  for (const name of PACKAGES) {
    const files = parts[name];
    const data = `data-${name}.data`;
    const args = [packager, data, '--preload'];
    for (const f of files) {
      const esc = (s) => s.replace(/@/g, '@@');
      args.push(`${esc(path.resolve(packDir, f))}@${esc(`${mount}/${f}`)}`);
    }
    args.push(`--js-output=data-${name}.js`);
    // Its one reminder (build with -sFORCE_FILESYSTEM) is said only when it fails.
    try {
      execFileSync('python3', args, { cwd: outDir, stdio: ['ignore', 'inherit', 'pipe'] });
    } catch (e) {
      throw new Error(`file_packager failed for ${data}:\n${e.stderr ?? e.message}`);
    }
    const bytes = files.reduce((sum, f) => sum + fs.statSync(path.join(packDir, f)).size, 0);
    summary.push({ name, data, js: `data-${name}.js`, files: files.length, bytes });
  }
  fs.writeFileSync(path.join(outDir, 'data-packages.json'), JSON.stringify({ mount, packages: summary }, null, 1) + '\n');
}

function main(argv) {
  const here = path.dirname(fileURLToPath(import.meta.url));
  const o = { rules: path.join(here, 'data-packages.txt'), mount: '/assets' };
  for (let i = 0; i < argv.length; ++i) {
    const a = argv[i];
    const flag = a.replace(/^--/, '');
    if (a === '--list') o.list = true;
    else if (['--pack', '--rules', '--stage', '--packages', '--out', '--packager', '--mount'].includes(a)) {
      if (i + 1 >= argv.length) throw new Error(`${a} needs a value`);
      o[flag] = argv[++i];
    } else throw new Error(`unknown option ${a}`);
  }
  if (!o.pack) throw new Error('--pack DIR is required');
  const parts = split(readPackFiles(o.pack), parseRules(fs.readFileSync(o.rules, 'utf8'), o.rules), o.rules);
  if (o.list) for (const p of PACKAGES) for (const f of parts[p]) console.log(`${p}\t${f}`);
  if (o.stage) {
    const wanted = (o.packages ?? '').split(',').filter(Boolean);
    for (const p of wanted) if (!PACKAGES.includes(p)) throw new Error(`no package "${p}"`);
    stage(o.pack, wanted.flatMap((p) => parts[p]), o.stage);
  }
  if (o.out) {
    if (!o.packager) throw new Error('--out needs --packager (emscripten\'s tools/file_packager.py)');
    pack(o.pack, parts, o.out, o.packager, o.mount);
  }
}

if (process.argv[1] && import.meta.url === pathToFileURL(fs.realpathSync(process.argv[1])).href) {
  try {
    main(process.argv.slice(2));
  } catch (e) {
    console.error(`split-data: ${e.message}`);
    process.exit(1);
  }
}
