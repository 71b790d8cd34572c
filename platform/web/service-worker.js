// Keeps the site for use without the network. On the first visit it keeps every file of its
// build (of the code pages' tables only that of the page's language, named in the worker's
// address), each checked against the hash that the build wrote, in a cache of the build's own.
// A new build is a new worker: it keeps its files whole beside the old ones and takes over, and
// removes the old cache, once no page of the old build is open, so that no page gets files of
// two builds. An explanation comes from the server while it answers, so that a changed file
// shows, and from the cache when the network is gone; every other file comes from the cache.
// The build writes Version and Files (MakeSite.js).

var Version = '@VERSION@';
var Files = @FILES@;
var CacheName = 'analyza-znaku-' + Version;
var Table = new URL(location.href).searchParams.get('table');

function Kept(name) {
    return !/^cp[0-9]+\.bin$/.test(name) || name === Table;
}

self.addEventListener('install', function (event) {
    event.waitUntil(caches.open(CacheName).then(function (cache) {
        return cache.addAll(Files.filter(function (file) {
            return Kept(file.name);
        }).map(function (file) {
            return new Request(file.name, { cache: 'no-cache', integrity: file.integrity });
        }));
    }));
});

self.addEventListener('activate', function (event) {
    event.waitUntil(caches.keys().then(function (names) {
        return Promise.all(names.filter(function (name) {
            return name.indexOf('analyza-znaku-') === 0 && name !== CacheName;
        }).map(function (name) {
            return caches.delete(name);
        }));
    }).then(function () {
        return self.clients.claim();
    }));
});

// The name of a file of the site that a request asks for (the scope itself is the page), or
// null for any other request.
function NameOf(request) {
    var scope = new URL(self.registration.scope);
    var url = new URL(request.url);
    if (request.method !== 'GET' || url.origin !== scope.origin || url.pathname.indexOf(scope.pathname) !== 0)
        return null;
    var name = decodeURIComponent(url.pathname.slice(scope.pathname.length)) || 'index.html';
    return Files.some(function (file) {
        return file.name === name;
    }) ? name : null;
}

function FromCache(name) {
    return caches.open(CacheName).then(function (cache) {
        return cache.match(name);
    });
}

self.addEventListener('fetch', function (event) {
    var name = NameOf(event.request);
    if (name === null)
        return;
    if (/\.txt$/.test(name)) {
        event.respondWith(fetch(event.request).catch(function (reason) {
            return FromCache(name).then(function (response) {
                return response || Promise.reject(reason);
            });
        }));
    } else {
        event.respondWith(FromCache(name).then(function (response) {
            return response || fetch(event.request);
        }));
    }
});
