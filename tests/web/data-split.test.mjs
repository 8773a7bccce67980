// The browser's data packages hold what the screens before them need: the desktop game, run
// headless on a pack folder holding only the first package (then the first two), reaches the main
// screen (then the level map) without missing a file, and the files the host overlays and the
// menus name in their sources are in the right package.
//   node data-split.test.mjs   (env BUNNY_CARE: the desktop binary, HOP_ASSET_PACK: the built pack)
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import test from 'node:test';
import { fileURLToPath } from 'node:url';

import { parseRules, readPackFiles, split } from '../../tools/web/split-data.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const game = process.env.BUNNY_CARE;
const pack = process.env.HOP_ASSET_PACK;
const rulesFile = path.join(root, 'tools/web/data-packages.txt');
const parts = split(readPackFiles(pack), parseRules(fs.readFileSync(rulesFile, 'utf8')));
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'bunny-data-split-'));
process.on('exit', () => fs.rmSync(tmp, { recursive: true, force: true }));

function stage(name, packages) {
  const dir = path.join(tmp, name);
  for (const f of packages.flatMap((p) => parts[p])) {
    fs.mkdirSync(path.dirname(path.join(dir, f)), { recursive: true });
    fs.copyFileSync(path.join(pack, f), path.join(dir, f));
  }
  return dir;
}

// The trace of a seeded headless run on the folder, as objects.
function run(assets, extra) {
  const store = path.join(tmp, `store-${Math.random().toString(36).slice(2)}.sqlite`);
  const r = spawnSync(game, ['--headless', '--seed', '7', '--store', store, '--assets', assets, '--trace', '-', ...extra],
    { encoding: 'utf8', maxBuffer: 64 << 20 });
  assert.equal(r.status, 0, `the game failed: ${r.stderr}`);
  return r.stdout.split('\n').filter(Boolean).map((l) => JSON.parse(l));
}

const screens = (trace) => trace.filter((e) => e.kind === 'scene').map((e) => e.screen);
const problems = (trace) => trace.filter((e) => e.kind === 'log' && (e.level === 'warning' || e.level === 'error')).map((e) => e.msg);

test('the first package carries the start loading screen and the main screen', () => {
  const trace = run(stage('first', ['first']), ['--seconds', '12']);
  assert.deepEqual(screens(trace), ['LoadingScreenStart', 'MainScreen']);
  assert.deepEqual(problems(trace), []);
});

test('the first two packages carry character selection and the level map', () => {
  const script = path.join(tmp, 'menus.script');
  fs.writeFileSync(script, [
    'at 10 tapnode ZNV_280721_MSPlayBtn.png',
    // The first bunny is always unlocked.
    'at 16 tapnode DLF_25219_CS_Btn1.png 0',
    'at 26 quit', ''].join('\n'));
  const trace = run(stage('menus', ['first', 'menus']), ['--script', script]);
  assert.deepEqual(screens(trace), ['LoadingScreenStart', 'MainScreen', 'CharSelection', 'LevelScreen']);
  assert.deepEqual(problems(trace), []);
});

// The string literals naming pack files in a source; %d stands for any number.
function namedFiles(source) {
  const text = fs.readFileSync(path.join(root, source), 'utf8');
  return [...text.matchAll(/"([^"\n]+\.(?:png|mp3|ttf|TTF|plist|json|atlas))"/g)].map((m) => m[1]);
}

test('the files the early screens and the host overlays name are in the packages before them', () => {
  const table = [
    { sources: ['game/menus/loading_screen_start.cpp', 'game/menus/main_screen.cpp', 'host/desktop/host_overlay.cpp'], in: ['first'] },
    { sources: ['game/menus/char_selection.cpp', 'game/menus/level_screen.cpp', 'game/menus/level_buttons.cpp'], in: ['first', 'menus'] },
  ];
  for (const row of table) {
    const allowed = new Set(row.in.flatMap((p) => parts[p]));
    const all = Object.values(parts).flat();
    for (const source of row.sources) {
      for (const name of namedFiles(source)) {
        const re = new RegExp('^' + name.replace(/[.+^${}()|[\]\\]/g, '\\$&').replace(/%d/g, '\\d+') + '$');
        const matching = all.filter((f) => re.test(f));
        assert.ok(matching.length > 0, `${source} names ${name}, which the pack does not have`);
        for (const f of matching) assert.ok(allowed.has(f), `${source} names ${f}, which is not in ${row.in.join(' or ')}`);
      }
    }
  }
});

test('a rule that matches nothing or names no package is refused', () => {
  const files = ['a.png', 'b.mp3'];
  assert.throws(() => split(files, parseRules('first a.png\nmenus c.png\n')), /"c.png" matches no file/);
  assert.throws(() => parseRules('extra a.png\n'), /not one of/);
  assert.deepEqual(split(['a.png', 'b.png', 'c.mp3'], parseRules('first [a].png\n# the first rule that matches wins\nmenus ?.png\n')),
    { first: ['a.png'], menus: ['b.png'], rest: ['c.mp3'] });
  assert.deepEqual(split(['Tap Button.mp3', 'a.ttf', 'fonts/x.ttf'], parseRules('first Tap Button.mp3\nfirst *.ttf\n')),
    { first: ['Tap Button.mp3', 'a.ttf'], menus: [], rest: ['fonts/x.ttf'] }, 'blanks belong to the name; * stays within a folder');
});
