// What the program asks of its surroundings, in the browser or, for the tests, in Node.js.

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

// The bytes of a file beside the page (under Node.js, in the working directory), read at once
// and synchronously, as a handler reads a file on the desktop: a Uint8Array, or an object
// with the file's address and the reason it could not be read.
Module['ReadFile'] = function (name) {
    if (Object.prototype.hasOwnProperty.call(StartFiles, name)) {
        var started = StartFiles[name];
        delete StartFiles[name];
        return started;
    }
    if (OnNode) {
        var path = require('path').resolve(name);
        try {
            return new Uint8Array(require('fs').readFileSync(path));
        } catch (e) {
            return { url: path, error: e.message };
        }
    }
    var url = UrlOf(name);
    var request = new XMLHttpRequest();
    try {
        request.open('GET', url, false);
        // A synchronous request cannot ask for bytes: each byte comes as one character.
        request.overrideMimeType('text/plain; charset=x-user-defined');
        request.send(null);
    } catch (e) {
        return { url: url, error: e.message };
    }
    if (request.status !== 200)
        return { url: url, error: (request.status + ' ' + request.statusText).trim() };
    return BytesOfResponse(request.responseText, request.getResponseHeader('Content-Length'));
};

// The bytes back from a response read as x-user-defined, where each byte is one character
// (0x80 to 0xFF as U+F780 to U+F7FF). A file with a byte-order mark is decoded by its mark
// whatever the request asked for; the file's length tells which mark it was, and the text is
// written back after its mark: UTF-16 (from its units, an odd last byte dropped or become a
// U+FFFD at the end), or UTF-8. A UTF-8 text whose length is not the file's had invalid
// sequences that the browser replaced: it becomes an invalid byte after the mark, so that it
// is empty, as the rule is. What stays lost: a lone surrogate in UTF-16, and invalid UTF-8
// whose replacements happen to take as many bytes as it did, show as U+FFFD.
function BytesOfResponse(text, contentLength) {
    var length = contentLength === null ? NaN : Number(contentLength);
    var marked = !isNaN(length) && length !== text.length;
    for (var i = 0; i < text.length && !marked; ++i) {
        var code = text.charCodeAt(i);
        marked = code > 0xFF && (code < 0xF780 || code > 0xF7FF);
    }
    if (!marked) {
        var bytes = new Uint8Array(text.length);
        for (var j = 0; j < text.length; ++j)
            bytes[j] = text.charCodeAt(j) & 0xFF;
        return bytes;
    }
    var units = text.length;
    var oddByte = units > 0 && text.charCodeAt(units - 1) === 0xFFFD && length === 2 * units + 1;
    if (length === 2 + 2 * units || length === 3 + 2 * units || oddByte) {
        if (oddByte)
            --units;
        var utf16 = new Uint8Array(2 + 2 * units);
        utf16.set([0xFF, 0xFE]);
        for (var k = 0; k < units; ++k) {
            utf16[2 + 2 * k] = text.charCodeAt(k) & 0xFF;
            utf16[3 + 2 * k] = text.charCodeAt(k) >> 8;
        }
        return utf16;
    }
    var utf8 = new TextEncoder().encode(text);
    if (!isNaN(length) && utf8.length + 3 !== length)
        return new Uint8Array([0xEF, 0xBB, 0xBF, 0xFF]);
    var withMark = new Uint8Array(utf8.length + 3);
    withMark.set([0xEF, 0xBB, 0xBF]);
    withMark.set(utf8, 3);
    return withMark;
}

// The user's language as a locale name of the Linux form ("cs_CZ", "sr@latin", "zh_TW"): the
// browser's language, or under Node.js the locale of the environment.
Module['LocaleName'] = function () {
    if (OnNode)
        return process.env.LC_ALL || process.env.LC_CTYPE || process.env.LANG || '';
    var parts = (navigator.language || '').split('-');
    var name = parts[0].toLowerCase();
    var script = '';
    for (var i = 1; i < parts.length; ++i) {
        if (parts[i].length === 4)
            script = parts[i].toLowerCase();
        else if (parts[i].length === 2)
            name += '_' + parts[i].toUpperCase();
    }
    if (script === 'hant' && name.indexOf('_') < 0)
        name += '_TW';
    if (script === 'latn')
        name += '@latin';
    else if (script === 'cyrl')
        name += '@cyrillic';
    return name;
};

// A string's UTF-16 units as a Uint16Array, and back, lone surrogates as they are.
Module['UnitsOf'] = function (text) {
    var units = new Uint16Array(text.length);
    for (var i = 0; i < text.length; ++i)
        units[i] = text.charCodeAt(i);
    return units;
};

Module['StringOf'] = function (units) {
    var text = '';
    // In pieces: a call takes only so many arguments.
    for (var i = 0; i < units.length; i += 8192)
        text += String.fromCharCode.apply(null, units.subarray(i, i + 8192));
    return text;
};

// A control's element, made at its place in the form.
Module['Place'] = function (form, tag, className, left, top, width, height) {
    var element = document.createElement(tag);
    element.className = className;
    element.style.left = left + 'px';
    element.style.top = top + 'px';
    element.style.width = width + 'px';
    element.style.height = height + 'px';
    form.append(element);
    return element;
};

Module['Show'] = function (element, visible) {
    element.style.visibility = visible ? 'visible' : 'hidden';
};

// The element calls the program back on each of its events of this type.
Module['Listen'] = function (element, type, id, code) {
    element.addEventListener(type, function () {
        Module['ControlEvent'](id, code);
    });
};

// A part of a bitmap copied to a <canvas>: its pixels as RGBA bytes in the program's memory,
// which putImageData copies at once.
Module['Paint'] = function (canvas, pixels, x, y, width, height) {
    var bytes = new Uint8ClampedArray(pixels.buffer, pixels.byteOffset, pixels.length);
    canvas.getContext('2d').putImageData(new ImageData(bytes, width, height), x, y);
};

// Alt with a digit of the main row, whatever the keyboard's layout: the form's keys. Alt with
// any other key does nothing and types nothing; AltGr (Ctrl and Alt) types as usual.
Module['ListenForKeys'] = function () {
    document.addEventListener('keydown', function (event) {
        if (!event.altKey || event.ctrlKey || event.metaKey || document.querySelector('dialog[open]'))
            return;
        event.preventDefault();
        var match = /^Digit([0-9])$/.exec(event.code);
        if (match)
            Module['FormShortCut'](match[1].charCodeAt(0));
    });
};

Module['Every'] = function (interval, id) {
    return setInterval(function () {
        Module['TimerTick'](id);
    }, interval);
};

// The error report, a modal dialog: the page is inert while it is open, and the focus goes
// back where it was after OK.
Module['Report'] = function (text, caption) {
    var dialog = document.createElement('dialog');
    dialog.setAttribute('aria-label', caption);
    dialog.className = 'report';
    var title = document.createElement('div');
    title.className = 'caption';
    title.textContent = caption;
    var body = document.createElement('div');
    body.className = 'body';
    var icon = document.createElement('span');
    icon.className = 'stop';
    icon.setAttribute('role', 'img');
    icon.setAttribute('aria-label', 'Chyba');
    icon.textContent = '\u2716';
    var message = document.createElement('p');
    message.textContent = text;
    body.append(icon, message);
    var form = document.createElement('form');
    form.method = 'dialog';
    var ok = document.createElement('button');
    ok.textContent = 'OK';
    form.append(ok);
    dialog.append(title, body, form);
    var focused = document.activeElement;
    dialog.addEventListener('close', function () {
        dialog.remove();
        if (focused && focused.focus)
            focused.focus();
    });
    document.body.append(dialog);
    dialog.showModal();
    ok.focus();
};

// A click on the element leaves the focus where it is, as a click on a label or on the chart
// does on the desktop.
Module['KeepFocus'] = function (element) {
    element.addEventListener('mousedown', function (event) {
        event.preventDefault();
    });
};

// A text box made in the running task has not been drawn yet, so it cannot have been scrolled:
// it is at its top without the layout that setting its scroll position would force.
var Undrawn = new WeakSet();

Module['Made'] = function (element) {
    Undrawn.add(element);
    queueMicrotask(function () {
        Undrawn.delete(element);
    });
};

Module['ToTop'] = function (element) {
    if (!Undrawn.has(element))
        element.scrollTop = 0;
};

// The window's first activation, when the page is first drawn: the first control of the tab
// order takes the focus with its text selected, once the report of a failed start, if any, has
// been dismissed. Taken with the first frame rather than at once, the focus costs no layout of
// its own: the frame lays the page out anyway.
Module['FocusFirst'] = function (form) {
    function focusFirst() {
        var control = form.querySelector('input, button, textarea');
        if (control) {
            control.focus();
            if (control.select)
                control.select();
        }
    }
    var report = document.querySelector('dialog[open]');
    if (report)
        report.addEventListener('close', function () {
            setTimeout(focusFirst);
        });
    else
        requestAnimationFrame(focusFirst);
};
