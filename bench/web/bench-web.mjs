#!/usr/bin/env node
// The web build in headless chromium, as a child first meets it: a fresh profile (empty cache, no
// service worker), the page served by tools/web/serve.mjs on 127.0.0.1, an autoplay run.
// Per run: bytes before the first frame and in all (as sent, gzip, and the files' own sizes), time
// from navigation to the first frame, the game's frame work per screen (each animation-frame
// callback's duration, which is where the game's frame runs) and the gaps between frames, and the
// page's memory (JS heap, wasm memory). Prints `figure NAME VALUE UNIT` with the median of the
// runs, NAME_min and NAME_max.
//
//   node bench/web/bench-web.mjs [--runs 3] [--levels 1]     (make bench-web)
import { startServer } from '../../tools/web/serve.mjs';
import { ConsoleLines, missing, openBrowser, webDir } from '../../tests/web/harness.mjs';

function parseArgs(argv) {
  const o = { runs: 3, levels: '1' };
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === '--runs' && i + 1 < argv.length) o.runs = Math.max(1, Number(argv[++i]) | 0);
    else if (argv[i] === '--levels' && i + 1 < argv.length) o.levels = argv[++i];
    else throw new Error(`unknown option ${argv[i]}`);
  }
  return o;
}

// Runs in the page before its own scripts: times every animation-frame callback and the gaps
// between frames under the screen the autoplay last named, notes when the first frame was shown,
// and keeps the wasm instance's memory.
function instrument() {
  const w = window;
  w.__bench = { screen: 'start', frames: {}, firstFrameAt: null, memory: null };
  const b = w.__bench;
  const log = console.log.bind(console);
  console.log = (...args) => {
    const text = args.join(' ');
    if (b.firstFrameAt === null && /first frame shown/.test(text)) b.firstFrameAt = performance.now();
    const m = /^autoplay: [\d.]+ s: ([A-Za-z_0-9]+)$/.exec(text);
    if (m) b.screen = m[1];
    log(...args);
  };
  const raf = w.requestAnimationFrame.bind(w);
  let last = null;
  w.requestAnimationFrame = (callback) => raf((now) => {
    const s = (b.frames[b.screen] ??= { work: [], gaps: [] });
    if (last !== null) s.gaps.push(now - last);
    last = now;
    const t0 = performance.now();
    try {
      callback(now);
    } finally {
      s.work.push(performance.now() - t0);
    }
  });
  const keep = (result) => {
    const instance = result.instance ?? result;
    for (const v of Object.values(instance.exports ?? {})) if (v instanceof WebAssembly.Memory) b.memory = v;
    return result;
  };
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = (...a) => instantiate(...a).then(keep);
  const streaming = WebAssembly.instantiateStreaming;
  if (streaming) WebAssembly.instantiateStreaming = (...a) => streaming(...a).then(keep);
}

const quantile = (values, q) => {
  if (!values.length) return 0;
  const v = [...values].sort((a, b) => a - b);
  return v[Math.min(v.length - 1, Math.floor(q * v.length))];
};

async function oneRun(levels) {
  const sent = [];
  const server = await startServer({ root: webDir, onResponse: (r) => sent.push({ ...r, at: performance.now() }) });
  const browser = await openBrowser({ viewport: { width: 540, height: 960 } });
  try {
    const page = browser.context.pages()[0] ?? (await browser.context.newPage());
    await page.addInitScript(instrument);
    const lines = new ConsoleLines(page);
    await page.goto(`${server.url}?autoplay=${levels}`);
    await lines.waitFor(/first frame shown/);
    // The autoplay's last line: after the last level of the list, or on the level map when the
    // list ends there.
    await lines.waitFor(/autoplay: .*(all levels played|nothing left to play)/, { timeout: 1800000 });
    await lines.waitFor(/offline ready/, { timeout: 60000 });
    const cdp = await browser.context.newCDPSession(page);
    await cdp.send('Performance.enable');
    const metrics = Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
    const inPage = await page.evaluate(() => {
      const b = window.__bench;
      const entries = [performance.getEntriesByType('navigation')[0], ...performance.getEntriesByType('resource')];
      const sum = (list, key) => list.reduce((s, e) => s + (e[key] || 0), 0);
      // Whatever was asked for before the first frame showed counts against it.
      const early = entries.filter((e) => e.startTime < b.firstFrameAt);
      return {
        firstFrameAt: b.firstFrameAt,
        earlyGz: sum(early, 'encodedBodySize'),
        earlyRaw: sum(early, 'decodedBodySize'),
        frames: b.frames,
        wasmBytes: b.memory ? b.memory.buffer.byteLength : 0,
      };
    });
    // Everything the server sent, the worker's precache included (it revalidates: 304s).
    const total = sent.reduce((s, r) => s + r.bytes, 0);
    const totalRaw = sent.reduce((s, r) => s + (r.status === 200 ? r.raw : 0), 0);
    return { ...inPage, total, totalRaw, heapBytes: metrics.JSHeapUsedSize ?? 0, requests: sent.length };
  } finally {
    await browser.close();
    await server.close();
  }
}

function report(runs) {
  const lines = [];
  const figure = (name, values, unit) => {
    const v = [...values].sort((a, b) => a - b);
    const g = (x) => Number(x.toPrecision(3));
    lines.push(`figure ${name} ${g(v[Math.floor(v.length / 2)])} ${unit}`);
    lines.push(`figure ${name}_min ${g(v[0])} ${unit}`);
    lines.push(`figure ${name}_max ${g(v[v.length - 1])} ${unit}`);
  };
  const mb = (x) => x / 1e6;
  figure('web_navigation_to_first_frame', runs.map((r) => r.firstFrameAt), 'ms');
  figure('web_bytes_before_first_frame_gz', runs.map((r) => mb(r.earlyGz)), 'MB');
  figure('web_bytes_before_first_frame_raw', runs.map((r) => mb(r.earlyRaw)), 'MB');
  figure('web_bytes_total_gz', runs.map((r) => mb(r.total)), 'MB');
  figure('web_bytes_total_raw', runs.map((r) => mb(r.totalRaw)), 'MB');
  figure('web_js_heap_used', runs.map((r) => mb(r.heapBytes)), 'MB');
  figure('web_wasm_memory', runs.map((r) => mb(r.wasmBytes)), 'MB');
  const screens = new Set(runs.flatMap((r) => Object.keys(r.frames)));
  for (const s of screens) {
    const of = (f) => runs.map((r) => (r.frames[s] ? f(r.frames[s]) : 0));
    if (runs.some((r) => (r.frames[s]?.work.length ?? 0) < 30)) continue;  // a screen passed in a blink
    figure(`web_frame_work_p95_${s}`, of((f) => quantile(f.work, 0.95)), 'ms');
    figure(`web_frame_work_max_${s}`, of((f) => Math.max(...f.work)), 'ms');
    figure(`web_frame_gap_p95_${s}`, of((f) => quantile(f.gaps, 0.95)), 'ms');
  }
  return lines;
}

async function main() {
  const o = parseArgs(process.argv.slice(2));
  const why = missing();
  if (why) {
    console.log(`bench-web: skipped: ${why}`);
    return;
  }
  const runs = [];
  for (let i = 0; i < o.runs; ++i) {
    const r = await oneRun(o.levels);
    console.log(`run ${i + 1}: first frame ${r.firstFrameAt.toFixed(0)} ms, ${(r.earlyGz / 1e6).toFixed(2)} MB before it, ` +
      `${(r.total / 1e6).toFixed(2)} MB in all (${r.requests} answers)`);
    runs.push(r);
  }
  for (const l of report(runs)) console.log(l);
}

main().catch((e) => {
  console.error(`bench-web: ${e.stack ?? e.message}`);
  process.exit(1);
});
