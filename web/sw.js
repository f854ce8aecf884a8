// The service worker: from the first visit on, the app, its content and the narration pack of the
// locale in use are played from the cache, so a table without a connection can still play.
// It takes control of the page as soon as it has installed. The app's files are cached on install,
// all at once, under this build's version (stage.py writes the version and the file lists; every
// file but the page and the manifest has a content-hashed name, so the browser's HTTP cache may
// give the ones the page has just fetched without asking the server). A locale's content, the
// narration packs (only the variant the page chose), the background tracks (only the one a game
// played), the daytime music and the help pages are left out of that list and cached as they are
// fetched (the page keeps what it fetched before the worker was in control); the community
// word-list service is always live. The deployment's runtime values (deployment.json, the
// server's access code and keys) are asked for on every start and the last answer kept for
// offline starts.
const VERSION = '__VERSION__';
const APP_FILES = ['__FILES__'];
const LOCALE_FILES = ['__LOCALE_FILES__']; // this build's content-<locale>.<hash>.json
const APP_CACHE = 'hushgrove-app-' + VERSION;
const CONTENT_CACHE = 'hushgrove-content'; // locales' content, by hashed name
const PACK_CACHE = 'hushgrove-packs';
const TRACK_CACHE = 'hushgrove-tracks'; // background tracks and the daytime music
const CONFIG_CACHE = 'hushgrove-config'; // the server's deployment.json
const TRACK = /\/content\/audio\/(background\d+|daytime)\.[0-9a-f]+\.mp3$/;
const HELP = /\/help\/[^/]+\.html$/;

// The page and the manifest are checked with the server; a hashed name's bytes never change.
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(APP_CACHE)
    .then((cache) => cache.addAll(APP_FILES.map((url) =>
      new Request(url, { cache: url === './' || url === 'manifest.webmanifest' ? 'no-cache' : 'default' }))))
    // The deployment's values too, so that an offline start has them (a server without them,
    // such as a static host, leaves the bundle's in force).
    .then(() => caches.open(CONFIG_CACHE))
    .then((cache) => cache.add(new Request('deployment.json', { cache: 'no-cache' })).catch(() => {}))
    .then(() => self.skipWaiting()));
});

// Earlier builds' app files and locale contents go; packs and tracks stay.
self.addEventListener('activate', (event) => {
  const current = new Set(LOCALE_FILES.map((name) => new URL(name, self.location.href).href));
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('hushgrove-app-') && k !== APP_CACHE)
      .map((k) => caches.delete(k))))
    .then(() => caches.open(CONTENT_CACHE))
    .then((cache) => cache.keys().then((requests) => Promise.all(requests
      .filter((r) => !current.has(r.url)).map((r) => cache.delete(r)))))
    .then(() => self.clients.claim()));
});

// Packs, tracks and help pages: the network first, so a rebuilt one arrives; the cached copy
// when offline.
function networkFirst(request, cacheName) {
  return caches.open(cacheName).then((cache) => fetch(request).then((response) => {
    if (response.ok) cache.put(request, response.clone());
    return response;
  }).catch(() => cache.match(request, { ignoreSearch: true }).then((hit) => hit || Promise.reject(new Error('offline')))));
}

// App files and locales' content: the cache first (their names change with their content).
// Opening the app (a navigation to its folder) is answered with the cached page.
function cacheFirst(request, cacheName) {
  const navigation = request.mode === 'navigate';
  return caches.open(cacheName).then((cache) =>
    cache.match(navigation ? './' : request, { ignoreSearch: navigation }).then((hit) => hit || fetch(request).then((response) => {
      if (response.ok && !navigation) cache.put(request, response.clone());
      return response;
    })));
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  if (url.pathname.includes('/api/asset-bundles/')) {
    event.respondWith(networkFirst(request, PACK_CACHE));
  } else if (url.pathname.endsWith('/deployment.json')) {
    event.respondWith(networkFirst(request, CONFIG_CACHE));
  } else if (TRACK.test(url.pathname)) {
    event.respondWith(networkFirst(request, TRACK_CACHE));
  } else if (HELP.test(url.pathname)) {
    event.respondWith(networkFirst(request, APP_CACHE));
  } else if (LOCALE_FILES.some((name) => url.pathname.endsWith('/' + name))) {
    event.respondWith(cacheFirst(request, CONTENT_CACHE));
  } else if (!url.pathname.endsWith('/bridge.php')) {
    event.respondWith(cacheFirst(request, APP_CACHE));
  }
});
