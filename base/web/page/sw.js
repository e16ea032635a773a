// The service worker that keeps the page's files after the first visit, so that it plays with
// no network; tools/package/webrelease.sh writes this release's name and files above these lines.
// A new release installs into a cache of its own name and takes over only when a page that
// finished loading says so, then deletes the old cache: a page never gets a mix of two releases.
const CACHE = self.QZRELEASE;
const PREFIX = 'quibberzap-'; // of every release's cache: only ours are ever deleted
const SCOPE = new URL(self.registration.scope);

function keyOf(file) {
  return new URL(file, SCOPE).href;
}

// Every file into this release's cache: those the page already put there on its first visit
// stay (they came with its own loading, not fetched twice), the others are fetched afresh, past
// the browser's HTTP cache, which may still hold the last release's.
async function install() {
  const cache = await caches.open(CACHE);
  await Promise.all(self.QZFILES.map(async (file) => {
    const key = keyOf(file);
    if (await cache.match(key)) return;
    const response = await fetch(key, { cache: 'no-cache' });
    if (!response.ok) throw new Error(file + ': ' + response.status);
    await cache.put(key, response);
  }));
}

async function activate() {
  for (const name of await caches.keys())
    if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
  await self.clients.claim();
}

// The cached file a request of this page asks for, or null for what is not ours to answer.
function cachedName(request) {
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== SCOPE.origin) return null;
  if (!url.pathname.startsWith(SCOPE.pathname)) return null;
  const file = url.pathname.slice(SCOPE.pathname.length);
  if (request.mode === 'navigate' && (file === '' || file === 'index.html')) return './';
  return self.QZFILES.includes(file) ? file : null;
}

self.addEventListener('install', (e) => e.waitUntil(install()));
self.addEventListener('activate', (e) => e.waitUntil(activate()));
self.addEventListener('message', (e) => {
  if (e.data === 'take over') self.skipWaiting();
});
self.addEventListener('fetch', (e) => {
  const file = cachedName(e.request);
  if (!file) return;
  e.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(keyOf(file)))
    .then((cached) => cached || fetch(e.request)));
});
