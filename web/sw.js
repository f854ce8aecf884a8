// The service worker: after the first visit the app, its content and the narration pack of the
// locale in use are played from the cache, so a table without a connection can still play.
// The app's files are cached on install, all at once, under this build's version (stage.py writes
// the version and the file list). Narration packs (only the variant the page chose), the
// background tracks (only the one a game played) and the daytime music are left out of that list
// (stage.py) and cached as they are fetched, kept across builds and refreshed when the network
// answers; the community word-list service is always live. The deployment's runtime values
// (deployment.json, the server's access code and keys) are asked for on every start and the last
// answer kept for offline starts.
const VERSION = '__VERSION__';
const APP_FILES = ['__FILES__'];
const APP_CACHE = 'hushgrove-app-' + VERSION;
const PACK_CACHE = 'hushgrove-packs';
const TRACK_CACHE = 'hushgrove-tracks'; // background tracks and the daytime music
const CONFIG_CACHE = 'hushgrove-config'; // the server's deployment.json
const TRACK = /\/content\/audio\/(background\d+|daytime)\.mp3$/;

// Every file is checked with the server, not taken from the browser's HTTP cache unchecked (it may
// still hold the previous build's copies): the server answers "not modified" for the ones the page
// has just fetched, so a first visit does not download them twice.
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(APP_CACHE)
    .then((cache) => cache.addAll(APP_FILES.map((url) => new Request(url, { cache: 'no-cache' }))))
    // The deployment's values too, so that an offline start has them (a server without them,
    // such as a static host, leaves the bundle's in force).
    .then(() => caches.open(CONFIG_CACHE))
    .then((cache) => cache.add(new Request('deployment.json', { cache: 'no-cache' })).catch(() => {}))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('hushgrove-app-') && k !== APP_CACHE)
      .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// Packs and tracks: the network first, so a rebuilt one arrives; the cached copy when offline.
function networkFirst(request, cacheName) {
  return caches.open(cacheName).then((cache) => fetch(request).then((response) => {
    if (response.ok) cache.put(request, response.clone());
    return response;
  }).catch(() => cache.match(request).then((hit) => hit || Promise.reject(new Error('offline')))));
}

// App files: the cache first (the version in this file changes with every build).
function cacheFirst(request) {
  const navigation = request.mode === 'navigate';
  return caches.open(APP_CACHE).then((cache) =>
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
  } else if (!url.pathname.endsWith('/bridge.php')) {
    event.respondWith(cacheFirst(request));
  }
});
