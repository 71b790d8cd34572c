// The start of the program, in the browser or, for the tests, in Node.js: its code and the
// files that the page's head began to fetch. What the program calls is in Page.js.

var OnNode = typeof process === 'object' && !!process.versions && !!process.versions.node;

// The code that the page began to fetch and compile in its head, if it did, instantiated once
// this script is there; when that failed (null), as from a server that does not give it as
// application/wasm, it is fetched again as bytes.
if (Module['StartCode']) {
    Module['instantiateWasm'] = function (imports, receiveInstance) {
        Module['StartCode'].then(function (module) {
            if (module)
                return WebAssembly.instantiate(module, imports);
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

// The files whose requests the page began in its head, by name, once answered: the bytes, or
// the address and the reason as a synchronous request gives them. Their bytes are read at once;
// the program starts when all are answered, and the first read of each takes what came. A
// request that failed on the way (null) is left out, so that the read makes it again.
var StartFiles = {};
var StartFilesAnswered = Promise.all(Object.keys(Module['StartFiles'] || {}).map(function (name) {
    return Module['StartFiles'][name].then(function (response) {
        if (!response)
            return null;
        if (response.status !== 200)
            return { url: UrlOf(name), error: (response.status + ' ' + response.statusText).trim() };
        return response.arrayBuffer().then(function (bytes) {
            return new Uint8Array(bytes);
        });
    }).then(function (file) {
        if (file)
            StartFiles[name] = file;
    }, function () { });
}));
if (Module['StartFiles']) {
    Module['preRun'] = function () {
        addRunDependency('StartFiles');
        StartFilesAnswered.then(function () {
            removeRunDependency('StartFiles');
        });
    };
}
