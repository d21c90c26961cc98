// The game's service worker: it keeps every file of one build, so that the game starts again
// without a network, and serves only that build's files. A new build's worker fetches its own
// files into a cache of its own while the old one goes on serving; it takes over when the page
// next starts (index.html asks it to), and only then is the old cache removed. scripts/web
// writes the build's id and files below (app/web/stamp.mjs).
'use strict';
const build = '@BUILD@';
const files = @FILES@;  // [name, sha-256 in hex] of every file of the build
const cacheName = `stargrip-${build}`;
const names = new Set(files.map(([name]) => name));

const Hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');

// Every file, checked against the build's own checksum: a server that is half-way through an
// upload gives files of two builds, and the worker then stays uninstalled until a later visit.
self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    for (const [name, hash] of files) {
      const response = await fetch(name, { cache: 'no-cache' });
      if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
      const body = await response.arrayBuffer();
      if (Hex(await crypto.subtle.digest('SHA-256', body)) !== hash)
        throw new Error(`${name} on the server is not build ${build}'s`);
      const type = response.headers.get('Content-Type') || 'application/octet-stream';
      await cache.put(name, new Response(body, { headers: { 'Content-Type': type, 'Content-Length': `${body.byteLength}` } }));
    }
  })());
});

// Only now are the older builds' files let go: no page uses them any more.
self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('stargrip-') && name !== cacheName) await caches.delete(name);
    await self.clients.claim();
  })());
});

// The page asks a waiting worker to take over when the game starts, before it loads anything.
self.addEventListener('message', (event) => {
  if (event.data === 'take-update') self.skipWaiting();
  if (event.data === 'build' && event.source) event.source.postMessage({ build });
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== location.origin) return;
  const scope = new URL(self.registration.scope).pathname;
  if (!url.pathname.startsWith(scope)) return;
  let name = url.pathname.slice(scope.length);
  if (request.mode === 'navigate' && name === '') name = 'index.html';
  if (!names.has(name)) return;
  event.respondWith(caches.open(cacheName).then((cache) => cache.match(name)).then((kept) => kept || fetch(request)));
});
