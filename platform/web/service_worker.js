// The page's files kept in the browser by version, so that the game starts and plays with no
// network once it has been opened: every file of the page is answered from the cache of the
// version that installed this worker. A new build is a new worker (its version below differs):
// it fetches the new files afresh into a cache of its own, takes over, and deletes the old.
// Everything else the site serves (a board's pages, a run to watch) goes to the network as ever.
'use strict';
const kVersion = '@BLAZEWICK_PAGE_VERSION@';  // written by the build: a digest of the page's files
const kCachePrefix = 'blazewick-page-';
const kCache = kCachePrefix + kVersion;
// Relative to the worker's own folder, which is the page's.
const kFiles = [@BLAZEWICK_PAGE_FILES@];

function pageFile(request) {
  if (request.method !== 'GET') return null;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const name = url.pathname.slice(scope.pathname.length);
  // The page itself under any address of its folder (?watch=... included).
  if (name === '' || name === 'index.html') return 'index.html';
  return kFiles.indexOf(name) >= 0 ? name : null;
}

self.addEventListener('install', (event) => {
  // Straight from the network, never from the browser's HTTP cache, so the new version's files
  // are the ones kept.
  event.waitUntil(caches.open(kCache)
    .then((cache) => cache.addAll(kFiles.map((name) => new Request(name, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith(kCachePrefix) && n !== kCache)
                                      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const name = pageFile(event.request);
  if (!name) return;
  event.respondWith(caches.open(kCache)
    .then((cache) => cache.match(name))
    .then((kept) => kept || fetch(event.request)));
});

// Tells a page which version answers it (the page's test asks).
self.addEventListener('message', (event) => {
  if (event.data === 'version' && event.ports[0]) event.ports[0].postMessage(kVersion);
});
