// Keeps every file of the page, so the game plays offline once it has loaded.
// The version changes with every build (tools/build-web writes it), which
// makes a new build replace the kept files at its first load.
"use strict";
const VERSION = "@GRAVELOCK_BUILD@";
const CACHE = "gravelock-" + VERSION;
const FILES = ["./", "index.html", "gravelock.js", "gravelock.wasm", "gravelock.data", "manifest.webmanifest", "icon.svg"];

self.addEventListener("install", function (event) {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter((n) => n.startsWith("gravelock-") && n !== CACHE).map((n) => caches.delete(n)));
  }).then(() => self.clients.claim()));
});

// The kept copy first; the network for anything not kept.
self.addEventListener("fetch", function (event) {
  if (event.request.method !== "GET") return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(event.request, { ignoreSearch: true }).then((kept) => kept || fetch(event.request));
  }));
});
