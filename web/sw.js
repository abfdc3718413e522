// Keeps the page playable offline: every file of the page is fetched from the network when it can
// be, so a new build shows at once, and kept; without a network the kept copy answers.
'use strict';
const CACHE = 'quillmoor';
const FILES = ['./', 'index.html', 'page.js', 'page.css', 'quillmoor.js', 'quillmoor.wasm', 'quillmoor.pack'];

self.addEventListener('install', (e) => {
    e.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});
self.addEventListener('activate', (e) => e.waitUntil(self.clients.claim()));
self.addEventListener('fetch', (e) => {
    if (e.request.method !== 'GET') return;
    e.respondWith(fetch(e.request).then((response) => {
        if (response.ok) {
            const copy = response.clone();
            caches.open(CACHE).then((c) => c.put(e.request, copy));
        }
        return response;
    }).catch(() => caches.match(e.request, { ignoreSearch: true })));
});
