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

    PageDevicePixelRatio: function () {
        return OnNode ? 1 : window.devicePixelRatio || 1;
    },

    // A zoom or a move to a screen of another density changes the ratio: the query of the
    // ratio of the moment stops matching, and one of the new ratio takes its place.
    PageWatchRatio: function () {
        if (OnNode)
            return;
        function watch() {
            matchMedia('(resolution: ' + window.devicePixelRatio + 'dppx)').addEventListener('change', function () {
                watch();
                _RatioChanged();
            }, { once: true });
        }
        watch();
    },

    // The form: the page's own block, or one made at the end of the body, with the form's keys.
    // Alt with a digit of the main row, whatever the keyboard's layout, is a key of the form;
    // Alt with any other key does nothing and types nothing; AltGr (Ctrl and Alt) types as usual.
    PageForm__deps: ['$PageHold'],
    PageForm: function () {
        var form = document.getElementById('Form1');
        if (form === null) {
            form = document.createElement('div');
            document.body.append(form);
        }
        form.id = 'Form1';
        form.className = 'form';
        document.addEventListener('keydown', function (event) {
            if (!event.altKey || event.ctrlKey || event.metaKey || document.querySelector('dialog[open]'))
                return;
            event.preventDefault();
            var match = /^Digit([0-9])$/.exec(event.code);
            if (match)
                _FormShortCut(match[1].charCodeAt(0));
        });
        return PageHold(form);
    },

    // The window's description, which screen readers say with the window on the desktop: a
    // hidden line at the end of the form, after the controls, read with the page. Orca says no
    // description of a page, or of a part of one as the focus enters it.
    PageDescription__deps: ['$PageElements', '$PageText'],
    PageDescription: function (form, text, length) {
        var description = document.createElement('p');
        description.className = 'description';
        description.textContent = PageText(text, length);
        PageElements[form].append(description);
    },

    // A text for screen readers to say, away from the focus: a new alert dialog each time, which
    // takes no focus, in a new hidden block at the end of the form, in place of the one before,
    // so that reading the page finds the last one only, after the controls. Orca says an alert
    // dialog that appears whatever key came before, where it drops the changes of a live
    // region's text (and ariaNotify's) after Alt with a digit, its key for another tab; a new one
    // is said also when it repeats the text before. Chromium reports an alert dialog added to a
    // block that was there before twice, and Orca would say it twice.
    PageAnnounce__deps: ['$PageElements', '$PageText'],
    PageAnnounce: function (form, text, length) {
        form = PageElements[form];
        var last = form.querySelector(':scope > .announcement');
        if (last)
            last.remove();
        var said = document.createElement('div');
        said.setAttribute('role', 'alertdialog');
        said.textContent = PageText(text, length);
        var block = document.createElement('div');
        block.className = 'announcement';
        block.append(said);
        form.append(block);
    },

    // The form's canvas, a transparent <canvas> over its client area that screen readers skip.
    PageFormCanvas__deps: ['$PageElements', '$PageHold'],
    PageFormCanvas: function (form) {
        var canvas = document.createElement('canvas');
        canvas.className = 'credit';
        canvas.setAttribute('aria-hidden', 'true');
        PageElements[form].append(canvas);
        return PageHold(canvas);
    },

    // A control's element, made with its place in the form, which the stylesheet lays out by it
    // where the page is as wide as the window and in one column where it is narrower. The form's
    // elements go in the order of their places, row by row from the top and from the left in a
    // row, so that a screen reader reads them in the order of the screen, and the tab order of
    // those that take the focus is that order too.
    $PagePlaces: '=new WeakMap()',
    PagePlace__deps: ['$PageElements', '$PageHold', '$PagePlaces'],
    PagePlace: function (form, tag, className, left, top, width, height) {
        var element = document.createElement(UTF8ToString(tag));
        element.className = UTF8ToString(className);
        element.style.cssText = '--left: ' + left + 'px; --top: ' + top + 'px; --width: ' + width + 'px; --height: '
            + height + 'px';
        PagePlaces.set(element, [top, left]);
        var after = Array.prototype.find.call(PageElements[form].children, function (child) {
            var place = PagePlaces.get(child);
            return place && (place[0] > top || (place[0] === top && place[1] > left));
        });
        PageElements[form].insertBefore(element, after || null);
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

    // A property of the element's style by its name in CSS, a custom one included.
    PageSetStyle__deps: ['$PageElements', '$PageText'],
    PageSetStyle: function (element, name, text, length) {
        PageElements[element].style.setProperty(UTF8ToString(name), PageText(text, length));
    },

    // A colour of the scheme of the form that the element stands on, as the page draws it, as
    // 0xFFRRGGBB: the form's background (0) or its text (1), which the stylesheet makes follow
    // the browser's light or dark scheme.
    PageSchemeColor__deps: ['$PageElements'],
    PageSchemeColor: function (element, role) {
        var style = getComputedStyle(PageElements[element].parentElement);
        var rgb = (role === 0 ? style.backgroundColor : style.color).match(/\d+/g).map(Number);
        return 0xFF000000 | rgb[0] << 16 | rgb[1] << 8 | rgb[2];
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

    // The page's markup has the program's title already: set again, the same title would cost
    // the start a change of the document.
    PageSetTitle__deps: ['$PageText'],
    PageSetTitle: function (text, length) {
        var title = PageText(text, length);
        if (document.title !== title)
            document.title = title;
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

    // The element in a box of its own, which lets it scroll sideways where the page is narrower
    // than the element and is no box at all where it is not.
    PageScrollBox__deps: ['$PageElements'],
    PageScrollBox: function (element) {
        var box = document.createElement('div');
        box.className = 'scroll-box';
        PageElements[element].replaceWith(box);
        box.append(PageElements[element]);
    },

    // A click on the element leaves the focus where it is, as a click on a label or on the
    // chart does on the desktop. A screen reader's browse mode may still give it the focus (Orca
    // does as its caret comes to the element), out of the tab order: Enter on it then does what
    // a click does, as on a link, rather than going to the control that had the focus before.
    PageKeepFocus__deps: ['$PageElements'],
    PageKeepFocus: function (element) {
        element = PageElements[element];
        element.tabIndex = -1;
        element.addEventListener('mousedown', function (event) {
            event.preventDefault();
        });
        element.addEventListener('keydown', function (event) {
            if (event.key === 'Enter' && !event.altKey && !event.ctrlKey && !event.metaKey && !event.shiftKey) {
                event.preventDefault();
                element.click();
            }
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

    // A new text starts with the caret at its start and the view at its top, as the value's
    // setter leaves the caret at the end.
    PageToStart__deps: ['$PageElements', '$PageUndrawn'],
    PageToStart: function (element) {
        var box = PageElements[element];
        box.setSelectionRange(0, 0);
        if (!PageUndrawn.has(box))
            box.scrollTop = 0;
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
    // back where it was after OK. For screen readers its content is an alert dialog named by its
    // caption and described by its message: Orca says an alert dialog that appears, with its
    // text and its button, also after Alt with a digit, where it says nothing of a focus that
    // moves. It stands in a block of its own, the modal dialog, as Chromium reports an alert
    // dialog added to a block that was there before twice. The last announcement goes, as it
    // would be said again when the page is no longer inert.
    $PageReports: 0,
    PageReport__deps: ['$PageText', '$PageReports'],
    PageReport: function (text, textLength, caption, captionLength) {
        text = PageText(text, textLength);
        caption = PageText(caption, captionLength);
        var id = 'Report' + ++PageReports;
        var dialog = document.createElement('dialog');
        dialog.className = 'report';
        var alert = document.createElement('div');
        alert.setAttribute('role', 'alertdialog');
        alert.setAttribute('aria-labelledby', id + 'Caption');
        alert.setAttribute('aria-describedby', id + 'Text');
        var title = document.createElement('div');
        title.className = 'caption';
        title.id = id + 'Caption';
        title.textContent = caption;
        var body = document.createElement('div');
        body.className = 'body';
        var icon = document.createElement('span');
        icon.className = 'stop';
        icon.setAttribute('role', 'img');
        icon.setAttribute('aria-label', 'Chyba');
        icon.textContent = '\u2716';
        var message = document.createElement('p');
        message.id = id + 'Text';
        message.textContent = text;
        body.append(icon, message);
        var buttons = document.createElement('div');
        buttons.className = 'buttons';
        var ok = document.createElement('button');
        ok.textContent = 'OK';
        ok.addEventListener('click', function () {
            dialog.close();
        });
        buttons.append(ok);
        alert.append(title, body, buttons);
        dialog.append(alert);
        var focused = document.activeElement;
        dialog.addEventListener('close', function () {
            dialog.remove();
            if (focused && focused.focus)
                focused.focus();
        });
        document.querySelectorAll('.announcement').forEach(function (announcement) {
            announcement.remove();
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
    // no layout of its own: the frame lays the page out anyway. The text is selected a frame
    // before the focus comes: of a selection and a focus in one frame Chromium reports the
    // selection first, and Orca, taking the focus from the selection, says the text without the
    // box's name. The selection is set as a range: select() would take the focus in Chromium at
    // once, with a layout of the page before it is ready.
    PageFocusFirst__deps: ['$PageElements'],
    PageFocusFirst: function (form) {
        var control = PageElements[form].querySelector('input, button, textarea');
        if (!control)
            return;
        function focusFirst() {
            if (control.setSelectionRange)
                control.setSelectionRange(0, control.value.length);
            requestAnimationFrame(function () {
                control.focus();
            });
        }
        var report = document.querySelector('dialog[open]');
        if (report)
            report.addEventListener('close', function () {
                setTimeout(focusFirst);
            });
        else
            focusFirst();
    },
});
