// The page's head, before the program's script: the requests that the start needs at once,
// the code (compiled as it arrives), the assignment and the table of the code page of the
// browser's language, so that a press never waits for one; the program's script (web.js) takes
// them as they come. Opened from the file system, where the browser refuses to read them, the
// page says that it must be served. LanguageCodePages, written by the build from the program's
// table of languages, stands before this.

// The browser's language as a locale name of the Linux form ("cs_CZ", "sr@latin", "zh_TW"),
// which the program takes for its code page.
function LocaleNameOf(language) {
    var parts = language.split('-');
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
}

// The code page of such a name by the program's rule (LocaleCodePage.cpp), so that its table is
// fetched before the program runs: Chinese of Taiwan, Hong Kong and Macao in 950, otherwise the
// language's in the script that the modifier names, else its usual one, else 1252; no language
// at all, or the C locale's ("C", "POSIX", which WebKitGTK gives under LANG=C), gives 1250. The
// program checks it: a table of another code page is not the one it needs.
function CodePageOf(localeName) {
    var match = /^([^_@]*)(?:_([^@]*))?(?:@(.*))?$/.exec(localeName);
    var language = match[1];
    if (language === '' || language === 'c' || language === 'posix')
        return 1250;
    if (language === 'zh' && ['TW', 'HK', 'MO'].indexOf(match[2]) >= 0)
        return 950;
    return LanguageCodePages[language + '@' + match[3]] || LanguageCodePages[language] || 1252;
}

// The answer, or the reason of a request that failed on the way, which web.js reports.
function Answered(request) {
    return request.catch(function (reason) {
        return reason;
    });
}

var Module = { 'LocaleName': LocaleNameOf(navigator.language || '') };
Module['CodePageTable'] = 'cp' + CodePageOf(Module['LocaleName']) + '.bin';
Module['StartFiles'] = { 't13_zadani.txt': Answered(fetch('t13_zadani.txt')) };
Module['StartFiles'][Module['CodePageTable']] = Answered(fetch(Module['CodePageTable']));
if (WebAssembly.compileStreaming) {
    Module['StartCode'] = WebAssembly.compileStreaming(fetch('AnalyzaZnaku.wasm')).catch(function () {
        return null;
    });
}

// From the file system the request fails on the way in Chromium and WebKit; Firefox answers it,
// and the page runs.
if (location.protocol === 'file:') {
    Module['StartFiles']['t13_zadani.txt'].then(function (answer) {
        if (answer instanceof Response)
            return;
        var say = function () {
            var box = document.createElement('div');
            box.className = 'unserved';
            box.style.padding = '8px 16px';
            box.style.maxWidth = '40em';
            box.style.font = '14px sans-serif';
            var message = document.createElement('p');
            message.textContent = 'Analýza znaků se musí otevřít z webového serveru: otevřená ze souboru '
                + 'nemůže číst soubory, které leží vedle ní. Ve složce stránky spusťte';
            var command = document.createElement('pre');
            command.textContent = 'python3 -m http.server --bind 127.0.0.1 8000';
            var then = document.createElement('p');
            then.textContent = 'a otevřete adresu http://127.0.0.1:8000/.';
            box.append(message, command, then);
            document.body.replaceChildren(box);
        };
        if (document.readyState === 'loading')
            document.addEventListener('DOMContentLoaded', say);
        else
            say();
    });
}
