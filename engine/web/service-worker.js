// The game's files kept on the phone: after the first visit the game starts with no network.
// The build writes its version (a hash of the files) and the list of files in below; a new build
// is a new service worker, which fetches the new files, takes over, and drops the old copies.
const version = '@VERSION@';
const files = @FILES@;
const cacheName = `bakeshop-${version}`;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    // The browser's own copies only once the server says they are current: never an older build's.
    await cache.addAll(files.map((f) => new Request(f, { cache: 'no-cache' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('bakeshop-') && name !== cacheName) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page with any address (?level=12) is the one page; the game's files are this build's.
  const page = request.mode === 'navigate';
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    const kept = page ? await cache.match('./', { ignoreSearch: true }) : await cache.match(request);
    if (kept) return kept;
    return fetch(request);
  })());
});
