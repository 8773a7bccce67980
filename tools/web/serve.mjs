#!/usr/bin/env node
// Serves the web build (build-web/) on 127.0.0.1 for playing and for the browser tests.
//
//   node tools/web/serve.mjs [--root DIR] [--port N] [--no-open] [--quiet]
//
// The port is 8642 when it is free, else any free one (--port 0 always takes any): the page's
// store lives in the browser per address, port included, so the same port keeps a child's
// progress from one `make play-web` to the next. Files are sent gzip-compressed when the browser accepts
// it (compressed once, kept in memory while the file is unchanged), with their MIME type
// (application/wasm for the wasm, so that the browser compiles it while it streams in) and an
// ETag, so that a reload or the service worker's precache asks again and gets a 304. Only files
// inside the root are served: a path with "..", a backslash or a NUL is refused, and a symbolic
// link pointing out of the root is not followed.
//
// Also a module: startServer({root, port, host, quiet, onResponse}) -> {server, url, close()}; port
// may be a list, tried in turn; onResponse({path, status, bytes, raw, gzip}) hears of every answer
// (bytes: the body as sent, raw: the file's own size).
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import zlib from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.css': 'text/css; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.map': 'application/json',
};
// Already compressed: sent as they are.
const STORED = new Set(['.png', '.ico', '.gz', '.mp3', '.jpg']);

export function contentType(file) {
  return TYPES[path.extname(file).toLowerCase()] ?? 'application/octet-stream';
}

// Whether an Accept-Encoding header takes gzip: named with a weight above 0, or left to "*"
// without being named.
export function acceptsGzip(header) {
  if (!header) return false;
  const weights = {};
  for (const part of String(header).split(',')) {
    const [coding, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    weights[coding.trim()] = q ? Number(q.slice(2)) : 1;
  }
  const w = 'gzip' in weights ? weights.gzip : weights['*'];
  return w > 0;
}

// The file a request path names inside root, or null when it names nothing servable there.
// root must be a real (symlink-free) absolute path.
export function resolveInside(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath);
  } catch {
    return null;
  }
  if (!decoded.startsWith('/') || decoded.includes('\0') || decoded.includes('\\')) return null;
  const segments = decoded.split('/');
  if (segments.some((s) => s === '..')) return null;
  let file = path.resolve(root, '.' + decoded);
  if (file !== root && !file.startsWith(root + path.sep)) return null;
  try {
    if (fs.statSync(file).isDirectory()) file = path.join(file, 'index.html');
    const real = fs.realpathSync(file);
    if (!real.startsWith(root + path.sep)) return null;
    if (!fs.statSync(real).isFile()) return null;
    return real;
  } catch {
    return null;
  }
}

export async function startServer({ root = 'build-web', port = 0, host = '127.0.0.1', quiet = true, onResponse = null } = {}) {
  const realRoot = fs.realpathSync(path.resolve(root));
  const gzipped = new Map();  // file -> {key, body}

  function compressed(file, stat) {
    const key = `${stat.size}-${stat.mtimeMs}`;
    const hit = gzipped.get(file);
    if (hit && hit.key === key) return hit.body;
    const body = zlib.gzipSync(fs.readFileSync(file), { level: 9 });
    gzipped.set(file, { key, body });
    return body;
  }

  const server = http.createServer((req, res) => {
    const send = (status, text, headers = {}) => {
      res.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', ...headers });
      res.end(req.method === 'HEAD' ? undefined : text);
    };
    if (req.method !== 'GET' && req.method !== 'HEAD') return send(405, 'method not allowed\n', { Allow: 'GET, HEAD' });
    const urlPath = (req.url ?? '/').split('?')[0].split('#')[0];
    const file = resolveInside(realRoot, urlPath);
    if (!file) return send(404, 'not found\n');
    let stat;
    try {
      stat = fs.statSync(file);
    } catch {
      return send(404, 'not found\n');
    }
    const ext = path.extname(file).toLowerCase();
    const gzip = !STORED.has(ext) && acceptsGzip(req.headers['accept-encoding']);
    const etag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}${gzip ? '-gz' : ''}"`;
    const headers = {
      'Content-Type': contentType(file),
      'Cache-Control': 'no-cache',
      ETag: etag,
      Vary: 'Accept-Encoding',
      'X-Content-Type-Options': 'nosniff',
    };
    if (req.headers['if-none-match'] === etag) {
      res.writeHead(304, headers);
      onResponse?.({ path: urlPath, status: 304, bytes: 0, raw: 0, gzip });
      return res.end();
    }
    let body;
    try {
      body = gzip ? compressed(file, stat) : fs.readFileSync(file);
    } catch {
      return send(404, 'not found\n');
    }
    if (gzip) headers['Content-Encoding'] = 'gzip';
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : body);
    onResponse?.({ path: urlPath, status: 200, bytes: req.method === 'HEAD' ? 0 : body.length, raw: stat.size, gzip });
    if (!quiet) console.log(`${req.method} ${urlPath} ${body.length}${gzip ? ' gz' : ''}`);
  });

  const listen = (p) => new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(p, host, () => {
      server.off('error', reject);
      resolve();
    });
  });
  const ports = Array.isArray(port) ? port : [port];
  for (let i = 0; ; ++i) {
    try {
      await listen(ports[i]);
      break;
    } catch (e) {
      if (e.code !== 'EADDRINUSE' || i + 1 >= ports.length) throw e;
    }
  }
  const url = `http://${host}:${server.address().port}/`;
  return {
    server,
    url,
    close: () =>
      new Promise((resolve) => {
        server.close(() => resolve());
        server.closeAllConnections();
      }),
  };
}

function whichSync(name) {
  for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
    if (!dir) continue;
    const candidate = path.join(dir, name);
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch {
      // not here
    }
  }
  return null;
}

// Opens url in a browser where there is a display; never through a shell.
function openInBrowser(url) {
  if (!process.env.DISPLAY && !process.env.WAYLAND_DISPLAY) {
    console.log('no display: open the address in a browser');
    return;
  }
  const opener = ['xdg-open', 'chromium', 'firefox'].map(whichSync).find(Boolean);
  if (!opener) {
    console.log('no browser found: open the address in one');
    return;
  }
  // Chromium does not start as root with its sandbox on.
  const asRoot = typeof process.getuid === 'function' && process.getuid() === 0;
  const args = path.basename(opener) === 'chromium' && asRoot ? ['--no-sandbox', url] : [url];
  const child = spawn(opener, args, { detached: true, stdio: 'ignore' });
  child.on('error', (e) => console.log(`could not start ${opener}: ${e.message}`));
  child.unref();
}

function parseArgs(argv) {
  const options = { root: null, port: [8642, 0], open: true, quiet: true };
  for (let i = 0; i < argv.length; ++i) {
    const a = argv[i];
    const value = () => {
      if (i + 1 >= argv.length) throw new Error(`${a} needs a value`);
      return argv[++i];
    };
    if (a === '--root') options.root = value();
    else if (a === '--port') {
      const p = Number(value());
      if (!Number.isInteger(p) || p < 0 || p > 65535) throw new Error('--port takes 0-65535');
      options.port = p;
    } else if (a === '--no-open') options.open = false;
    else if (a === '--quiet') options.quiet = true;
    else if (a === '--verbose') options.quiet = false;
    else if (a === '--help') {
      console.log('usage: serve.mjs [--root DIR] [--port N] [--no-open] [--verbose]');
      process.exit(0);
    } else throw new Error(`unknown option ${a}`);
  }
  if (!options.root) options.root = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', '..', 'build-web');
  return options;
}

async function main() {
  let options;
  try {
    options = parseArgs(process.argv.slice(2));
  } catch (e) {
    console.error(`serve: ${e.message}`);
    process.exit(2);
  }
  if (!fs.existsSync(path.join(options.root, 'index.html'))) {
    console.error(`serve: no ${path.join(options.root, 'index.html')}: run 'make web' first`);
    process.exit(1);
  }
  const { url, close } = await startServer(options);
  console.log(`Bunny Care at ${url}  (Ctrl-C stops)`);
  if (options.open) openInBrowser(url);
  const stop = () => close().then(() => process.exit(0));
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
}

if (process.argv[1] && import.meta.url === pathToFileURL(fs.realpathSync(process.argv[1])).href) {
  main().catch((e) => {
    console.error(`serve: ${e.message}`);
    process.exit(1);
  });
}
