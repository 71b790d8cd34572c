// What the program asks of its surroundings, in the browser or, for the tests, in Node.js.

var OnNode = typeof process === 'object' && !!process.versions && !!process.versions.node;

// The bytes of a file beside the page (under Node.js, in the working directory), read at once
// and synchronously, as a handler reads a file on the desktop: a Uint8Array, or an object
// with the file's address and the reason it could not be read.
Module['ReadFile'] = function (name) {
    if (OnNode) {
        var path = require('path').resolve(name);
        try {
            return new Uint8Array(require('fs').readFileSync(path));
        } catch (e) {
            return { url: path, error: e.message };
        }
    }
    var url = new URL(name, document.baseURI).href;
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
    var text = request.responseText;
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i)
        bytes[i] = text.charCodeAt(i) & 0xFF;
    return bytes;
};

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
