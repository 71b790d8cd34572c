// The start of the program, in the browser or, for the tests, in Node.js: its code and the
// files that the page's head (start.js) began to fetch. What the program calls is in Page.js.

var OnNode = typeof process === 'object' && !!process.versions && !!process.versions.node;

// Opened from the file system, where the browser may refuse to read the page's files: the
// page's head then says so in the page, and the program does not start.
function FromFileSystem() {
    return !OnNode && location.protocol === 'file:';
}

// The code that the page began to fetch and compile in its head, if it did, instantiated once
// this script is there; when that failed (null), as from a server that does not give it as
// application/wasm, it is fetched again as bytes. The compiled code is instantiated at once, in
// the same task: the promise of WebAssembly.instantiate is answered in a later one, and the
// browser draws a frame of the page without its controls in between.
if (Module['StartCode']) {
    Module['instantiateWasm'] = function (imports, receiveInstance) {
        Module['StartCode'].then(function (module) {
            if (module)
                return new WebAssembly.Instance(module, imports);
            return fetch(wasmBinaryFile, { credentials: 'same-origin' }).then(function (response) {
                return response.arrayBuffer();
            }).then(function (bytes) {
                return WebAssembly.instantiate(bytes, imports);
            }).then(function (result) {
                return result.instance;
            });
        }).then(function (instance) {
            receiveInstance(instance);
        }, function (reason) {
            if (FromFileSystem())
                return;
            err('failed to asynchronously prepare wasm: ' + reason);
            abort(reason);
        });
        return {};
    };
}

// In the browser the end of main leaves the page running, with nothing to stop: the runtime's
// exit throws to stop the program only when it really ends (a failed start), not on every
// start, where the throw and its catch cost a millisecond under a debugger. Node.js keeps its
// own, which hands the exit code on.
if (!OnNode) {
    Module['quit'] = function (status, toThrow) {
        if (!keepRuntimeAlive())
            throw toThrow;
    };
}

function UrlOf(name) {
    return new URL(name, document.baseURI).href;
}

// A file's bytes from the answer to its request, or its address and the reason when it could
// not be had: the status of an answer other than 200, or the browser's message for a request
// that failed on the way (the network gone, a page opened from the file system).
function FileOfAnswer(name, answer) {
    return Promise.resolve(answer).then(function (response) {
        if (!(response instanceof Response))
            throw response;
        if (response.status !== 200)
            return { url: UrlOf(name), error: (response.status + ' ' + response.statusText).trim() };
        return response.arrayBuffer().then(function (bytes) {
            return new Uint8Array(bytes);
        });
    }).catch(function (error) {
        return { url: UrlOf(name), error: error && error.message ? error.message : String(error) };
    });
}

// The files whose requests the page began in its head, by name, once answered: the bytes, or
// the address and the reason. Their bytes are read at once; the program starts when all are
// answered, and the first read of each takes what came. Under Node.js the files are read from
// the working directory whenever they are asked for.
var StartFiles = {};
var StartFilesAnswered = Promise.all(Object.keys(Module['StartFiles'] || {}).map(function (name) {
    return FileOfAnswer(name, Module['StartFiles'][name]).then(function (file) {
        StartFiles[name] = file;
    });
}));
if (Module['StartFiles']) {
    Module['preRun'] = function () {
        addRunDependency('StartFiles');
        StartFilesAnswered.then(function () {
            removeRunDependency('StartFiles');
        });
    };
}

function TakeStartFile(name) {
    if (OnNode) {
        var path = require('path').resolve(name);
        try {
            return new Uint8Array(require('fs').readFileSync(path));
        } catch (e) {
            return { url: path, error: e.message };
        }
    }
    if (!Object.prototype.hasOwnProperty.call(StartFiles, name))
        return { url: UrlOf(name), error: 'The page did not request it at its start' };
    var file = StartFiles[name];
    delete StartFiles[name];
    return file;
}

// Once the program has started, after the task of its start, the service worker that keeps the
// site for offline use, with the table of the language's code page among the files it keeps.
if (!OnNode && 'serviceWorker' in navigator && Module['CodePageTable']) {
    Module['postRun'] = function () {
        setTimeout(function () {
            navigator.serviceWorker.register('service-worker.js?table=' + Module['CodePageTable']).catch(function () { });
        });
    };
}
