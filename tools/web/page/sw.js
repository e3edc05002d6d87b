// Keeps the game (page, program, pack) so that it opens and plays with no network. Each build
// has its own version and its own cache: a new version is fetched whole beside the kept one,
// and only once every file of it is in does it take over and the old one go.
"use strict";

var VERSION = "@LUDO_WEB_VERSION@";
var KEPT = "ludo-" + VERSION;
// The files of this version; the page puts those it downloaded itself here first, so that a
// first visit downloads nothing twice.
var FILES = @LUDO_WEB_FILES@;
// Written last: its presence says that the cache holds the whole version.
var COMPLETE = "kept-complete";

function fetchInto(cache, name) {
  return cache.match(name).then(function (found) {
    if (found) {
      return;
    }
    return fetch(name, { cache: "no-store" }).then(function (response) {
      if (!response.ok) {
        throw new Error(name + ": " + response.status);
      }
      return cache.put(name, response);
    });
  });
}

self.addEventListener("install", function (event) {
  event.waitUntil(caches.open(KEPT).then(function (cache) {
    return Promise.all(FILES.map(function (name) { return fetchInto(cache, name); }))
      .then(function () { return cache.put(COMPLETE, new Response(VERSION)); });
  }).then(function () {
    return self.skipWaiting();
  }, function (error) {
    // Half a version is never kept: the one before stays in use, and the next visit tries
    // again.
    return caches.delete(KEPT).then(function () { throw error; });
  }));
});

self.addEventListener("activate", function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf("ludo-") === 0 && name !== KEPT;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () {
    return self.clients.claim();
  }));
});

self.addEventListener("fetch", function (event) {
  var request = event.request;
  if (request.method !== "GET") {
    return;
  }
  var url = new URL(request.url);
  var scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || url.pathname.indexOf(scope.pathname) !== 0) {
    return;
  }
  var name = url.pathname.slice(scope.pathname.length);
  if (request.mode === "navigate" && (name === "" || name === "index.html")) {
    name = "index.html";
  } else if (url.search || FILES.indexOf(name) < 0) {
    return;
  }
  event.respondWith(caches.open(KEPT).then(function (cache) {
    return cache.match(name).then(function (kept) {
      return kept || fetch(request);
    });
  }));
});
