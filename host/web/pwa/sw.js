// The service worker: keeps everything the page needs, so that after one visit the game starts
// with no network. Made by tools/web/make-sw.mjs, which fills in the build and the file list; a
// new build is a new worker with a new cache, and the old cache goes when it takes over.
'use strict';
const BUILD = '@BUILD@';
const FILES = @FILES@;
const CACHE = `bunny-care-${BUILD}`;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // no-cache: asked again with the ETag, so what the page has just loaded comes back as a 304
    // from the HTTP cache instead of a second download.
    await cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys())
      if (key.startsWith('bunny-care-') && key !== CACHE) await caches.delete(key);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    // Looked up by name, never opened: opening would make the cache again if a newer worker has
    // just removed it (this one still answers the requests already under way).
    // The page comes with its options in the query (?autoplay=1): one cached page for all.
    const hit = request.mode === 'navigate'
      ? await caches.match('index.html', { cacheName: CACHE })
      : await caches.match(request, { cacheName: CACHE, ignoreSearch: true });
    return hit ?? fetch(request);
  })());
});
