// The service worker of the installed page: the network first, so that a
// new version is taken on the next visit after it is published; what it
// fetched kept, so that the page opens offline. /*VERSION*/ names the
// build: a new page is a new worker, which replaces the old one and its
// files.
"use strict";

const cacheName = "nelin-/*VERSION*/";
const files = ["./", "index.html", "manifest.webmanifest", "icon-192.png", "icon-512.png"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name !== cacheName).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(fetch(event.request, { cache: "no-cache" })
    .then((response) => {
      if (response.ok) {
        const copy = response.clone();
        caches.open(cacheName).then((cache) => cache.put(event.request, copy));
      }
      return response;
    })
    .catch(() => caches.match(event.request, { ignoreSearch: true })
      .then((kept) => kept || (event.request.mode === "navigate" ? caches.match("index.html") : Response.error()))));
});
