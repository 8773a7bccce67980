// tools/web/serve.mjs: only what lies inside the served folder, with the types and the
// compression the browser needs.   node serve.test.mjs
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import test from 'node:test';
import zlib from 'node:zlib';

import { acceptsGzip, startServer } from '../../tools/web/serve.mjs';

const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'bunny-serve-'));
const root = path.join(tmp, 'build-web');
fs.mkdirSync(path.join(root, 'sub'), { recursive: true });
fs.writeFileSync(path.join(root, 'index.html'), '<!doctype html><title>t</title>');
fs.writeFileSync(path.join(root, 'game.wasm'), Buffer.alloc(50000, 7));
fs.writeFileSync(path.join(root, 'manifest.webmanifest'), '{"name":"t"}');
fs.writeFileSync(path.join(root, 'icon.png'), Buffer.alloc(3000, 1));
fs.writeFileSync(path.join(root, 'sub', 'index.html'), 'sub');
fs.writeFileSync(path.join(tmp, 'secret.txt'), 'secret');
fs.symlinkSync(path.join(tmp, 'secret.txt'), path.join(root, 'link.txt'));
fs.symlinkSync(tmp, path.join(root, 'up'));

const { url, close } = await startServer({ root });
test.after(async () => {
  await close();
  fs.rmSync(tmp, { recursive: true, force: true });
});

// Raw request (no URL normalisation on the way), body decompressed when gzipped.
function get(rawPath, headers = {}, method = 'GET') {
  return new Promise((resolve, reject) => {
    const req = http.request(url + rawPath.replace(/^\//, ''), { method, headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => {
        let body = Buffer.concat(chunks);
        const raw = body.length;
        if (res.headers['content-encoding'] === 'gzip') body = zlib.gunzipSync(body);
        resolve({ status: res.statusCode, headers: res.headers, body, raw });
      });
    });
    req.on('error', reject);
    req.path = rawPath;  // keeps "..", "%2e%2e" as written
    req.end();
  });
}

test('nothing outside the folder is served', async () => {
  for (const p of ['/../secret.txt', '/%2e%2e/secret.txt', '/sub/..%2f..%2fsecret.txt', '/..%5csecret.txt',
    '/link.txt', '/up/secret.txt', '/sub%00.html', '/%zz', '/missing.js']) {
    const r = await get(p);
    assert.equal(r.status, 404, p);
    assert.ok(!r.body.toString().includes('secret'), p);
  }
  assert.equal((await get('/', {}, 'POST')).status, 405);
});

test('types, folders and compression', async () => {
  const table = [
    ['/', 'text/html; charset=utf-8', '<!doctype html><title>t</title>'],
    ['/sub/', 'text/html; charset=utf-8', 'sub'],
    ['/index.html?autoplay=1', 'text/html; charset=utf-8', '<!doctype html><title>t</title>'],
    ['/manifest.webmanifest', 'application/manifest+json', '{"name":"t"}'],
  ];
  for (const [p, type, body] of table) {
    const r = await get(p, { 'accept-encoding': 'gzip, deflate, br' });
    assert.equal(r.status, 200, p);
    assert.equal(r.headers['content-type'], type, p);
    assert.equal(r.body.toString(), body, p);
  }
  const wasm = await get('/game.wasm', { 'accept-encoding': 'gzip' });
  assert.equal(wasm.headers['content-type'], 'application/wasm');
  assert.equal(wasm.headers['content-encoding'], 'gzip');
  assert.ok(wasm.raw < 1000 && wasm.body.equals(Buffer.alloc(50000, 7)));
  const plain = await get('/game.wasm', { 'accept-encoding': 'gzip;q=0, identity' });
  assert.equal(plain.headers['content-encoding'], undefined);
  assert.equal(plain.raw, 50000);
  const png = await get('/icon.png', { 'accept-encoding': 'gzip' });
  assert.equal(png.headers['content-encoding'], undefined, 'pictures are sent as they are');
  const again = await get('/game.wasm', { 'accept-encoding': 'gzip', 'if-none-match': wasm.headers.etag });
  assert.equal(again.status, 304);
  assert.notEqual(wasm.headers.etag, plain.headers.etag, 'the two encodings are two versions');
});

test('Accept-Encoding is read as the browser means it', () => {
  const table = [['gzip', true], ['deflate, gzip;q=0.5', true], ['gzip;q=0', false], ['br', false], ['*', true],
    ['', false], [undefined, false], ['GZIP', true], ['gzip;q=0, *', false], ['*;q=0', false], ['identity, *;q=0.1', true]];
  for (const [header, want] of table) assert.equal(acceptsGzip(header), want, String(header));
});
