// The functions that the program imports: the page's elements, its timers, its files and its
// language, taking and giving only numbers. An element goes by its index in PageElements, a
// text by the address and the length of its UTF-16 units, bytes by their address and length;
// a name of a tag, a property or an event is an ASCII string ending with a zero. A text or
// bytes given back wait in PageGiven, which PageTake copies to memory the program has made of
// the length that the call returned. OnNode, UrlOf, StartFiles, TakeStartFile and FileOfAnswer
// are web.js's.

mergeInto(LibraryManager.library, {
    $PageElements: [],
    $PageGiven: null,

    $PageHold__deps: ['$PageElements'],
    $PageHold: function (element) {
        PageElements.push(element);
        return PageElements.length - 1;
    },

    // Units as they are, lone surrogates included; in pieces, as a call takes only so many
    // arguments.
    $PageText: function (text, length) {
        var units = HEAPU16.subarray(text >> 1, (text >> 1) + length);
        var result = '';
        for (var i = 0; i < units.length; i += 8192)
            result += String.fromCharCode.apply(null, units.subarray(i, i + 8192));
        return result;
    },

    $PageGive__deps: ['$PageGiven'],
    $PageGive: function (value) {
        PageGiven = value;
        return value.length;
    },

    PageTake__deps: ['$PageGiven'],
    PageTake: function (out) {
        if (typeof PageGiven === 'string') {
            for (var i = 0; i < PageGiven.length; ++i)
                HEAPU16[(out >> 1) + i] = PageGiven.charCodeAt(i);
        } else {
            HEAPU8.set(PageGiven, out);
        }
        PageGiven = null;
    },

    // A file beside the page (under Node.js, in the working directory), fetched afresh each
    // time, so that a changed file gives its new bytes; a handler never waits for it. Gives its
    // length, or -1 when it could not be had, with its address and the reason kept for
    // PageFileFailure, when the answer is there at once (a file that the page's head fetched,
    // whose answer the first load takes, or one under Node.js); otherwise -2, and FileArrived
    // is called with the request's number and the length once the answer has come.
    $PageFailure: null,
    $PageAnswer__deps: ['$PageGive', '$PageFailure'],
    $PageAnswer: function (file) {
        if (file instanceof Uint8Array)
            return PageGive(file);
        PageFailure = file;
        return -1;
    },

    PageFetchFile__deps: ['$PageText', '$PageAnswer'],
    PageFetchFile: function (text, length, request) {
        var name = PageText(text, length);
        if (Object.prototype.hasOwnProperty.call(StartFiles, name) || OnNode)
            return PageAnswer(TakeStartFile(name));
        // Revalidated rather than taken from the browser's cache as it stands.
        FileOfAnswer(name, fetch(UrlOf(name), { cache: 'no-cache' })).then(function (file) {
            _FileArrived(request, PageAnswer(file));
        });
        return -2;
    },

    // A file that the page's head fetched (under Node.js, read from the working directory),
    // which the program needs before any handler runs: its length or -1, as PageFetchFile gives.
    PageStartFile__deps: ['$PageText', '$PageAnswer'],
    PageStartFile: function (text, length) {
        return PageAnswer(TakeStartFile(PageText(text, length)));
    },

    // The failed file's address (0) or the reason (1), to be taken.
    PageFileFailure__deps: ['$PageGive', '$PageFailure'],
    PageFileFailure: function (part) {
        return PageGive(String(part === 0 ? PageFailure.url : PageFailure.error));
    },

    // The user's language as a locale name of the Linux form ("cs_CZ", "sr@latin", "zh_TW"),
    // to be taken: the browser's language as the page's head read it, or under Node.js the
    // locale of the environment.
    PageLocaleName__deps: ['$PageGive'],
    PageLocaleName: function () {
        if (OnNode)
            return PageGive(process.env.LC_ALL || process.env.LC_CTYPE || process.env.LANG || '');
        return PageGive(Module['LocaleName']);
    },

    // The form: the page's own block, or one made at the end of the body, with its live region
    // (the form's element + 1) and the form's keys. Alt with a digit of the main row, whatever
    // the keyboard's layout, is a key of the form; Alt with any other key does nothing and types
    // nothing; AltGr (Ctrl and Alt) types as usual.
    PageForm__deps: ['$PageHold'],
    PageForm: function () {
        var form = document.getElementById('Form1');
        if (form === null) {
            form = document.createElement('div');
            document.body.append(form);
        }
        form.id = 'Form1';
        form.className = 'form';
        var liveRegion = document.createElement('div');
        liveRegion.className = 'announcement';
        liveRegion.setAttribute('aria-live', 'polite');
        form.append(liveRegion);
        document.addEventListener('keydown', function (event) {
            if (!event.altKey || event.ctrlKey || event.metaKey || document.querySelector('dialog[open]'))
                return;
            event.preventDefault();
            var match = /^Digit([0-9])$/.exec(event.code);
            if (match)
                _FormShortCut(match[1].charCodeAt(0));
        });
        var handle = PageHold(form);
        PageHold(liveRegion);
        return handle;
    },

    // The form's canvas, a transparent <canvas> over its client area that screen readers skip.
    PageFormCanvas__deps: ['$PageElements', '$PageHold'],
    PageFormCanvas: function (form, width, height) {
        var canvas = document.createElement('canvas');
        canvas.width = width;
        canvas.height = height;
        canvas.className = 'credit';
        canvas.setAttribute('aria-hidden', 'true');
        PageElements[form].append(canvas);
        return PageHold(canvas);
    },

    // A control's element, made at its place in the form.
    PagePlace__deps: ['$PageElements', '$PageHold'],
    PagePlace: function (form, tag, className, left, top, width, height) {
        var element = document.createElement(UTF8ToString(tag));
        element.className = UTF8ToString(className);
        element.style.left = left + 'px';
        element.style.top = top + 'px';
        element.style.width = width + 'px';
        element.style.height = height + 'px';
        PageElements[form].append(element);
        return PageHold(element);
    },

    // A property of the element, of its style or an attribute, as a text.
    PageSet__deps: ['$PageElements', '$PageText'],
    PageSet: function (element, name, text, length) {
        PageElements[element][UTF8ToString(name)] = PageText(text, length);
    },

    PageSetNumber__deps: ['$PageElements'],
    PageSetNumber: function (element, name, value) {
        PageElements[element][UTF8ToString(name)] = value;
    },

    PageSetStyle__deps: ['$PageElements', '$PageText'],
    PageSetStyle: function (element, name, text, length) {
        PageElements[element].style[UTF8ToString(name)] = PageText(text, length);
    },

    PageSetAttribute__deps: ['$PageElements', '$PageText'],
    PageSetAttribute: function (element, name, text, length) {
        PageElements[element].setAttribute(UTF8ToString(name), PageText(text, length));
    },

    // The element's value, to be taken.
    PageValue__deps: ['$PageElements', '$PageGive'],
    PageValue: function (element) {
        return PageGive(PageElements[element].value);
    },

    PageSetTitle__deps: ['$PageText'],
    PageSetTitle: function (text, length) {
        document.title = PageText(text, length);
    },

    PageShow__deps: ['$PageElements'],
    PageShow: function (element, visible) {
        PageElements[element].style.visibility = visible ? 'visible' : 'hidden';
    },

    // The element calls the program back on each of its events of this type.
    PageListen__deps: ['$PageElements'],
    PageListen: function (element, type, id, code) {
        PageElements[element].addEventListener(UTF8ToString(type), function () {
            _ControlEvent(id, code);
        });
    },

    // A click on the element leaves the focus where it is, as a click on a label or on the
    // chart does on the desktop.
    PageKeepFocus__deps: ['$PageElements'],
    PageKeepFocus: function (element) {
        PageElements[element].addEventListener('mousedown', function (event) {
            event.preventDefault();
        });
    },

    // A text box made in the running task has not been drawn yet, so it cannot have been
    // scrolled: it is at its top without the layout that setting its scroll position would force.
    $PageUndrawn: '=new WeakSet()',

    PageMade__deps: ['$PageElements', '$PageUndrawn'],
    PageMade: function (element) {
        var made = PageElements[element];
        PageUndrawn.add(made);
        queueMicrotask(function () {
            PageUndrawn.delete(made);
        });
    },

    PageToTop__deps: ['$PageElements', '$PageUndrawn'],
    PageToTop: function (element) {
        if (!PageUndrawn.has(PageElements[element]))
            PageElements[element].scrollTop = 0;
    },

    // A part of a bitmap copied to a <canvas>: its pixels as RGBA bytes in the program's
    // memory, which putImageData copies at once.
    PagePaint__deps: ['$PageElements'],
    PagePaint: function (canvas, pixels, x, y, width, height) {
        var bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, 4 * width * height);
        PageElements[canvas].getContext('2d').putImageData(new ImageData(bytes, width, height), x, y);
    },

    PageEvery: function (interval, id) {
        return setInterval(function () {
            _TimerTick(id);
        }, interval);
    },

    PageStopTimer: function (handle) {
        clearInterval(handle);
    },

    // The error report, a modal dialog: the page is inert while it is open, and the focus goes
    // back where it was after OK.
    PageReport__deps: ['$PageText'],
    PageReport: function (text, textLength, caption, captionLength) {
        text = PageText(text, textLength);
        caption = PageText(caption, captionLength);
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
    },

    // A failed start: the page shows only the reason.
    PageStartFailed__deps: ['$PageText'],
    PageStartFailed: function (text, length) {
        document.body.textContent = PageText(text, length);
    },

    // The window's first activation, when the page is first drawn: the first control of the
    // tab order takes the focus with its text selected, once the report of a failed start, if
    // any, has been dismissed. Taken with the first frame rather than at once, the focus costs
    // no layout of its own: the frame lays the page out anyway.
    PageFocusFirst__deps: ['$PageElements'],
    PageFocusFirst: function (form) {
        form = PageElements[form];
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
    },
});
