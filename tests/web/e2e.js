// The page end to end in one browser engine (drivers.js): what a user sees and does, against
// what the desktop program shows for the same steps. One table of checks for every engine; the
// rows run in order on the pages they open. A row marked `only` needs what one engine alone
// offers (device emulation, its accessibility tree); a row marked `known` fails in an engine for
// a reason of that engine that the page does not fix yet, and is reported without failing the
// run. `only` names an engine or a list of them. Serves the site itself, so that a check can leave a file out.
// Usage: node e2e.js <chromium|firefox|webkit> <site folder> [folder for screenshots]; prints
// each check, exit code 1 on a failure.

const fs = require('fs');
const path = require('path');
const { engines, launch } = require('./drivers.js');
const { SiteServer } = require('./SiteServer.js');

const [engineName, site, screenshots] = process.argv.slice(2);
if (screenshots)
    require('fs').mkdirSync(screenshots, { recursive: true });
if (!engines.includes(engineName) || !site) {
    console.error('usage: node e2e.js <' + engines.join('|') + '> <site folder> [screenshot folder]');
    process.exit(2);
}
const server = new SiteServer(site);
const text = (name) => server.text(name);
const counts = (n, v, c, o) => ['Počet znaků: ' + n, 'Počet samohlásek: ' + v, 'Počet souhlásek: ' + c,
    'Počet jiných znaků: ' + o];

const labels = (page) => page.evaluate(() => Array.from(document.querySelectorAll('.label'), (label) =>
    label.style.visibility === 'hidden' ? null : label.textContent));
// The memo once the file that it was asked to load last has come: it is busy until then.
const settled = (page) => page.waitFor(() => !document.querySelector('textarea[aria-busy="true"]'));
const memo = async (page) => {
    await settled(page);
    return page.evaluate(() => document.querySelector('textarea').value);
};
const focused = (page) => page.evaluate(() => document.activeElement.tagName);
const report = async (page) => {
    await page.waitFor(() => document.querySelector('dialog[open]'));
    return page.evaluate(() => document.querySelector('dialog[open] p').textContent);
};
const reportClosed = (page) => page.waitFor(() => !document.querySelector('dialog'));

// Pixels of the chart as '#' black, 'r' red, '.' white, '?' other.
function chart(page) {
    return page.evaluate(() => {
        const canvas = document.querySelector('canvas.image');
        const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        const rows = [];
        for (let y = 0; y < canvas.height; ++y) {
            let row = '';
            for (let x = 0; x < canvas.width; ++x) {
                const i = 4 * (y * canvas.width + x);
                const [r, g, b, a] = [data[i], data[i + 1], data[i + 2], data[i + 3]];
                row += a !== 255 ? '?' : r === 0 && g === 0 && b === 0 ? '#' : r === 255 && g === 0 && b === 0 ? 'r'
                    : r === 255 && g === 255 && b === 255 ? '.' : '?';
            }
            rows.push(row);
        }
        return rows;
    });
}

// A column five pixels wide from top down to the row above the baseline, as the desktop's
// chart tests expect it.
function isColumn(rows, left, top, inside) {
    const baseline = 187;
    for (let y = top; y < baseline; ++y)
        for (let x = left - 1; x <= left + 5; ++x) {
            const outline = x === left || x === left + 4 || y === top || y === baseline - 1;
            const expected = x < left || x > left + 4 ? '.' : outline ? '#' : inside;
            if (rows[y][x] !== expected)
                return false;
        }
    return [...rows[top - 1].slice(left, left + 5)].every((c) => c === '.');
}

// The sizes of the chart's and the credit line's canvases: their bitmaps' and their CSS boxes'.
const canvasSizes = (page) => page.evaluate(() => Array.from(document.querySelectorAll('canvas'), (canvas) =>
    [canvas.className, canvas.width, canvas.height, canvas.clientWidth, canvas.clientHeight]));

// Whether the chart's device pixels are those that the Linux window draws for the start
// sentence at the ratio (chart@<ratio>.rgba, written by web_tables): the canvas's bitmap, or with
// a screenshot what the screen shows where the chart stands.
async function sameChartAsLinux(page, ratio, screenshot) {
    const name = 'chart@' + ratio + '.rgba';
    server.pages[name] = fs.readFileSync(path.join(process.env.CHART_REFERENCES, name));
    if (screenshot)
        server.pages['screen.png'] = screenshot;
    return page.evaluate(async ([file, shown]) => {
        const expected = new Uint8Array(await (await fetch(file)).arrayBuffer());
        const canvas = document.querySelector('canvas.image');
        let data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        if (shown) {
            const screen = await createImageBitmap(await (await fetch('screen.png')).blob(),
                { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
            const copy = new OffscreenCanvas(screen.width, screen.height).getContext('2d');
            copy.drawImage(screen, 0, 0);
            const box = canvas.getBoundingClientRect();
            data = copy.getImageData(Math.round(box.left * devicePixelRatio), Math.round(box.top * devicePixelRatio),
                canvas.width, canvas.height).data;
        }
        if (data.length !== expected.length)
            return 'a bitmap of ' + canvas.width + ' x ' + canvas.height + ', of ' + data.length + ' bytes for '
                + expected.length;
        let differ = 0;
        let first = null;
        for (let i = 0; i < data.length; i += 4) {
            if (data[i] !== expected[i] || data[i + 1] !== expected[i + 1] || data[i + 2] !== expected[i + 2]
                || data[i + 3] !== expected[i + 3]) {
                first = first || [(i / 4) % canvas.width, Math.floor(i / 4 / canvas.width)];
                ++differ;
            }
        }
        return differ === 0 || differ + ' device pixels differ, the first at ' + first;
    }, [name, !!screenshot]);
}

const creditLine = (page) => page.evaluate(() => Array.from(document.querySelector('canvas.credit')
    .getContext('2d').getImageData(250, 555, 300, 14).data).join());

// In the page: the shown labels and the button whose text is not wholly inside their box, as it
// would show cut, with the text's width and height against the box's.
function cutTexts() {
    return Array.from(document.querySelectorAll('.label, .button'), (element) => {
        if (getComputedStyle(element).visibility === 'hidden')
            return null;
        const range = document.createRange();
        range.selectNodeContents(element);
        const text = range.getBoundingClientRect();
        const box = element.getBoundingClientRect();
        const left = box.left + element.clientLeft;
        const top = box.top + element.clientTop;
        const inside = text.left >= left - 0.5 && text.right <= left + element.clientWidth + 0.5
            && text.top >= top - 0.5 && text.bottom <= top + element.clientHeight + 0.5
            && element.scrollWidth <= element.clientWidth;
        return inside ? null : element.textContent + ': ' + [text.width, text.height, element.clientWidth,
            element.clientHeight].map((n) => Math.round(n)).join(' ');
    }).filter(Boolean);
}

// In the page: the controls' places in the form, a label's width as that of its caption.
function places() {
    const form = document.getElementById('Form1').getBoundingClientRect();
    return Array.from(document.querySelectorAll('.control'), (element) => {
        const r = element.getBoundingClientRect();
        let width = r.width;
        if (element.classList.contains('label')) {
            const range = document.createRange();
            range.selectNodeContents(element);
            width = Math.abs(range.getBoundingClientRect().width - width) < 1 ? 'its caption\'s' : width;
        }
        return [element.tagName.toLowerCase(), r.left - form.left, r.top - form.top, width, r.height];
    });
}
// In the order of the screen, which is the order a screen reader reads them in.
const desktopPlaces = [['input', 40, 8, 713, 21], ['button', 40, 35, 169, 30], ['span', 256, 52, 'its caption\'s', 13],
    ['span', 376, 52, 'its caption\'s', 13], ['span', 504, 52, 'its caption\'s', 13],
    ['span', 616, 52, 'its caption\'s', 13], ['canvas', 40, 80, 713, 217], ['textarea', 40, 312, 713, 246]];

// In the page: what a narrow view shows wrongly: the page wider than its view, texts under 12 CSS
// px (a text hidden from sight, as the live region, does not count) and the controls, the
// credit line last, from top to bottom other than in one column in the order they are read.
function reflowFaults() {
    const faults = [];
    const root = document.documentElement;
    if (root.scrollWidth > innerWidth)
        faults.push('the page is ' + root.scrollWidth + ' px wide in a view of ' + innerWidth);
    for (const element of document.querySelectorAll('body *')) {
        const own = element.matches('input, textarea, button') || Array.from(element.childNodes)
            .some((node) => node.nodeType === Node.TEXT_NODE && node.textContent.trim());
        const r = element.getBoundingClientRect();
        const style = getComputedStyle(element);
        if (own && r.width > 1 && r.height > 1 && style.visibility !== 'hidden' && parseFloat(style.fontSize) < 12)
            faults.push(element.tagName.toLowerCase() + ' at ' + style.fontSize);
    }
    const credit = document.querySelector('canvas.credit').getBoundingClientRect();
    const column = ['input', 'button', '.label', 'canvas.image', 'textarea'].flatMap((selector) =>
        Array.from(document.querySelectorAll(selector), (element) => [selector, element.getBoundingClientRect()]))
        .concat([['the credit line', { top: credit.bottom - 11, bottom: credit.bottom }]]);
    for (let i = 1; i < column.length; ++i) {
        if (column[i][1].top < column[i - 1][1].bottom)
            faults.push(column[i][0] + ' not below ' + column[i - 1][0]);
    }
    return faults;
}

// Once the page has drawn what the last step changed, for a screenshot.
const drawn = (page) => page.evaluate(() => new Promise((resolve) =>
    requestAnimationFrame(() => requestAnimationFrame(() => resolve(true)))));
const phone = { isMobile: true, hasTouch: true };

// The rows: equal(name, run, expected) compares what run gives with expected (a value, or a
// function of the state); holds(name, run) passes when run gives true, and shows what it gave
// otherwise. Each takes { only: engine, known: { engine: why } }. run gets the state t: t.page,
// t.base, t.open(locale, options) that opens a page and makes it t.page, t.shot(name).
// The engines that open a page at a device pixel ratio: WebKitGTK only at a whole one.
const scaling = (ratio) => (Number.isInteger(ratio) ? engines : ['chromium', 'firefox']);
const equal = (name, run, expected, marks) => Object.assign({ name, run, expected }, marks);
const holds = (name, run, marks) => Object.assign({ name, run, expected: true }, marks);

const table = [
    equal('title', async (t) => (await t.open('cs-CZ')).evaluate(() => document.title), 'Analýza znaků'),
    equal('controls at the client pixels of the desktop in the order of the screen, a label as wide as its caption',
        (t) => t.page.evaluate(places), desktopPlaces),
    equal('client area', (t) => t.page.evaluate(() => {
        const form = document.getElementById('Form1');
        return [form.offsetWidth, form.offsetHeight];
    }), [792, 566]),
    equal('start text', (t) => t.page.evaluate(() => document.querySelector('input').value),
        'Tento text slouzi k analyze znaku v textovem retezci bez ceske diakritiky'),
    equal('assignment in the memo', (t) => memo(t.page), () => text('t13_zadani.txt')),
    equal('labels hidden before a press', (t) => labels(t.page), [null, null, null, null]),
    equal('Edit1 has the focus with its text selected', (t) => t.page.evaluate(() => [document.activeElement.tagName,
        document.activeElement.selectionStart, document.activeElement.selectionEnd]), ['INPUT', 0, 73]),
    equal('Tab moves from Edit1 to Button1 to Memo1', async (t) => {
        await t.page.press('Tab');
        const order = [await focused(t.page)];
        await t.page.press('Tab');
        return order.concat(await focused(t.page));
    }, ['BUTTON', 'TEXTAREA']),
    equal('Enter in Edit1 and Alt+1 before a press do nothing', async (t) => {
        await t.page.focus('input');
        await t.page.press('Enter');
        await t.page.press('Alt+1');
        return [await labels(t.page), await memo(t.page)];
    }, () => [[null, null, null, null], text('t13_zadani.txt')]),

    equal('a click on the button shows the counts', async (t) => {
        await t.page.click('button');
        await drawn(t.page);
        await t.shot('press');
        return labels(t.page);
    }, counts(73, 26, 36, 11)),
    // One face in every engine: the captions (the button's and the counts', in the order of the
    // screen) as wide as the face's advances make them (within a pixel, as engines place glyphs
    // at whole or at fractional pixels), the memo's text in as many lines.
    equal('the captions\' widths in the page\'s face', (t) => t.page.evaluate(() =>
        Array.from(document.querySelectorAll('.label, .button'), (element, i) => {
            const range = document.createRange();
            range.selectNodeContents(element);
            const width = range.getBoundingClientRect().width;
            return Math.abs(width - [83.8, 78.9, 108.2, 99.1, 109.3][i]) < 1 ? 'as the face\'s' : width;
        })), Array(5).fill('as the face\'s')),
    equal('the memo\'s text in as many lines', (t) => t.page.evaluate(() => {
        const memo = document.querySelector('textarea');
        const shown = memo.value;
        memo.value = [shown, shown, shown].join('\n');
        const height = memo.scrollHeight;
        memo.value = shown;
        return height;
    }), 628),
    equal('the counts are announced', (t) => t.page.evaluate(() => document.querySelector('.announcement').textContent),
        'Počet znaků: 73. Počet samohlásek: 26. Počet souhlásek: 36. Počet jiných znaků: 11.'),
    holds('the announcement is an alert dialog read after the controls', (t) => t.page.evaluate(() => {
        const form = document.getElementById('Form1');
        return form.lastElementChild.matches('.announcement')
            && !!form.lastElementChild.querySelector('[role=alertdialog]');
    })),
    holds('the chart\'s frame and baseline', async (t) => {
        t.rows = await chart(t.page);
        return [0, 216, 187].every((y) => /^#+$/.test(t.rows[y])) && t.rows.every((row) => row[0] === '#'
            && row[712] === '#');
    }),
    holds('the chart\'s columns as on the desktop', (t) => isColumn(t.rows, 100, 157, 'r')
        && isColumn(t.rows, 540, 109, '.') && isColumn(t.rows, 560, 79, '.')),
    holds('no shades in the chart', (t) => t.rows.every((row) => !row.includes('?'))),

    equal('Space on the button presses it', async (t) => {
        await t.page.type('input', 'Ahoj');
        await t.page.focus('button');
        await t.page.press('Space');
        return labels(t.page);
    }, counts(4, 2, 2, 0)),
    equal('Enter on the button presses it', async (t) => {
        await t.page.type('input', 'abc');
        await t.page.focus('button');
        await t.page.press('Enter');
        return labels(t.page);
    }, counts(3, 1, 2, 0)),

    equal('a click on Label1 shows its explanation', async (t) => {
        await t.page.click('.label', 0);
        return memo(t.page);
    }, () => text('t13_Lab1.txt')),
    ...[['1', 't13_Lab1.txt'], ['2', 't13_Lab2.txt'], ['3', 't13_Lab3.txt'], ['4', 't13_Lab4.txt'],
        ['5', 't13_Img1.txt']].map(([key, file]) => equal('Alt+' + key + ' shows ' + file, async (t) => {
        await t.page.press('Alt+' + key);
        return memo(t.page);
    }, () => text(file))),
    equal('the focus stays on the button', (t) => focused(t.page), 'BUTTON'),
    equal('the explanation is announced', (t) => t.page.evaluate(() =>
        document.querySelector('.announcement').textContent), () => text('t13_Img1.txt')),
    equal('a click on the chart shows its explanation', async (t) => {
        await t.page.click('canvas.image');
        return memo(t.page);
    }, () => text('t13_Img1.txt')),
    equal('the same text again keeps the memo\'s selection', async (t) => {
        await t.page.evaluate(() => document.querySelector('textarea').setSelectionRange(5, 12));
        await t.page.press('Alt+5');
        await settled(t.page);
        return t.page.evaluate(() => [document.querySelector('textarea').selectionStart,
            document.querySelector('textarea').selectionEnd]);
    }, [5, 12]),
    equal('a changed file shows its new text', async (t) => {
        server.replaced['t13_Lab1.txt'] = Buffer.from('\uFEFFNový text\nna dvou řádcích', 'utf8');
        await t.page.press('Alt+1');
        return memo(t.page);
    }, 'Nov\u00FD text\nna dvou \u0159\u00E1dc\u00EDch'),
    // Files with a mark, which the browser decodes by their mark: the rules stay those of the
    // desktop.
    ...[['UTF-8 with an invalid byte is empty', [0xEF, 0xBB, 0xBF, 0x61, 0xFF, 0x62], ''],
        ['UTF-16 LE drops an odd last byte', [0xFF, 0xFE, 0x61, 0x00, 0x0A, 0x00, 0x62], 'a\n'],
        ['UTF-16 BE', [0xFE, 0xFF, 0x01, 0x61, 0x00, 0x0D, 0x00, 0x62], '\u0161\nb'],
        ['UTF-8 with a mark', [0xEF, 0xBB, 0xBF, 0xC5, 0xA1, 0x0D, 0x0A], '\u0161\n'],
        ['ANSI bytes without a mark', [0x8A, 0x41, 0x00, 0x42], '\u0160A']].map(([name, bytes, expected]) =>
        equal('a file in ' + name, async (t) => {
            server.replaced['t13_Lab1.txt'] = Buffer.from(bytes);
            await t.page.press('Alt+1');
            return memo(t.page);
        }, expected)),
    equal('a text beyond the memo\'s capacity', async (t) => {
        server.replaced['t13_Lab1.txt'] = Buffer.from('\uFEFFNový text\nna dvou řádcích', 'utf8');
        await t.page.press('Alt+1');
        await settled(t.page);
        server.replaced['t13_Lab1.txt'] = Buffer.alloc(16 * 1024 * 1024 + 1, 'a');
        await t.page.press('Alt+1');
        const shown = [await report(t.page), await memo(t.page)];
        await t.page.press('Enter');
        await reportClosed(t.page);
        delete server.replaced['t13_Lab1.txt'];
        await t.page.press('Alt+5');
        await settled(t.page);
        return shown;
    }, ['Text exceeds memo capacity.', 'Nov\u00FD text\nna dvou \u0159\u00E1dc\u00EDch']),

    equal('a missing file\'s report', async (t) => {
        server.missing = 't13_Lab4.txt';
        await t.page.click('.label', 3);
        await t.page.waitFor(() => document.querySelector('dialog[open]'));
        return t.page.evaluate(() => {
            const dialog = document.querySelector('dialog[open]');
            return [dialog.querySelector('.caption').textContent, dialog.querySelector('p').textContent,
                dialog.querySelectorAll('button').length];
        });
    }, (t) => ['Analyzaznaku', 'Cannot open file "' + t.base + '/t13_Lab4.txt". 404 Not Found.', 1]),
    equal('the memo keeps its text', (t) => memo(t.page), () => text('t13_Img1.txt')),
    holds('the credit line goes on while the report is open', async (t) => {
        const before = await creditLine(t.page);
        await t.page.waitFor((shown) => Array.from(document.querySelector('canvas.credit').getContext('2d')
            .getImageData(250, 555, 300, 14).data).join() !== shown, before);
        return true;
    }),
    equal('OK closes the report, the focus back where it was', async (t) => {
        await t.page.press('Enter');
        await reportClosed(t.page);
        server.missing = null;
        return [await t.page.evaluate(() => document.querySelectorAll('dialog').length), await focused(t.page)];
    }, [0, 'BUTTON']),

    // The credit line: after its twenty ticks every cell is drawn, at the pitch of 13 pixels;
    // the first pass in the font's own colour, black, the next ones in a shade of red.
    equal('the credit line in shades of red after its first pass', async (t) => {
        await t.page.waitFor(() => {
            const context = document.querySelector('canvas.credit').getContext('2d');
            const last = context.getImageData(250 + 13 * 20, 555, 13, 14).data;
            for (let i = 0; i < last.length; i += 4) {
                if (last[i + 3] === 255 && last[i] > 0 && last[i] < 240)
                    return true;
            }
            return false;
        });
        return t.page.evaluate(() => {
            const data = document.querySelector('canvas.credit').getContext('2d').getImageData(250, 555, 300, 14).data;
            const colours = new Set();
            for (let i = 0; i < data.length; i += 4) {
                if (data[i + 3] === 255 && !(data[i] === 240 && data[i + 1] === 240 && data[i + 2] === 240))
                    colours.add(data[i + 1] === 0 && data[i + 2] === 0 ? 'red' : 'other');
            }
            return [...colours];
        });
    }, ['red']),
    equal('the credit cells at their places', (t) => t.page.evaluate(() => {
        const context = document.querySelector('canvas.credit').getContext('2d');
        const drawn = [];
        for (let pos = 1; pos <= 20; ++pos) {
            const x = 400 - 150 + 13 * pos;
            drawn.push(context.getImageData(x, 555, 1, 1).data[3] === 255);
        }
        return [drawn.every(Boolean), context.getImageData(263 - 1, 555, 1, 1).data[3]];
    }), [true, 0]),

    // Playwright's roles and names, and Chromium's own accessibility tree: the roles and names
    // a screen reader gets and the chart's description.
    equal('the accessible names', (t) => Promise.all([
        t.page.native.getByRole('textbox', { name: 'Text k analýze' }).count(),
        t.page.native.getByRole('button', { name: 'Spuštění analýzy' }).count(),
        t.page.native.getByRole('img', { name: 'Graf četnosti písmen' }).count(),
        t.page.native.getByRole('textbox', { name: 'Zadání a vysvětlení' }).count()]), [1, 1, 1, 1],
    { only: 'chromium' }),
    holds('Chromium names the text box, the button, the chart and the memo', async (t) => {
        const client = await t.page.native.context().newCDPSession(t.page.native);
        t.nodes = (await client.send('Accessibility.getFullAXTree')).nodes;
        t.described = (role, name) => t.nodes.find((node) => node.role && node.role.value === role
            && node.name && node.name.value === name);
        return ['textbox:Text k analýze', 'button:Spuštění analýzy', 'image:Graf četnosti písmen',
            'textbox:Zadání a vysvětlení'].every((entry) => t.described(...entry.split(':')))
            || t.nodes.filter((node) => node.name && node.name.value)
                .map((node) => node.role.value + ':' + node.name.value).join(', ');
    }, { only: 'chromium' }),
    holds('the chart\'s description names its Alt key', (t) => {
        const image = t.described('image', 'Graf četnosti písmen');
        const description = image && image.description ? image.description.value : '';
        return description.endsWith('Alt+5 zobrazí vysvětlení.') || description;
    }, { only: 'chromium' }),

    // The assignment missing at start: the report, and the memo keeps its own text.
    equal('the assignment missing at start', async (t) => {
        server.missing = 't13_zadani.txt';
        const page = await t.open('cs-CZ');
        await page.waitFor(() => document.querySelector('dialog[open]'));
        return [await report(page), await memo(page)];
    }, (t) => ['Cannot open file "' + t.base + '/t13_zadani.txt". 404 Not Found.', 'Memo1']),
    equal('after the report Edit1 has the focus', async (t) => {
        await t.page.press('Enter');
        await t.page.waitFor(() => document.activeElement.tagName === 'INPUT');
        server.missing = null;
        return focused(t.page);
    }, 'INPUT'),
    // A press at once after the start whose handler fails, here for want of the code page's table,
    // is reported as a later one is, though the page's code may not be compiled yet.
    equal('a failure of the first press after the start', async (t) => {
        server.missing = 'cp1250.bin';
        const page = await t.open('cs-CZ');
        server.missing = null;
        await page.click('button');
        const shown = await report(page);
        await page.press('Enter');
        await reportClosed(page);
        return shown;
    }, (t) => 'Cannot open file "' + t.base + '/cp1250.bin". 404 Not Found.'),

    // The counts under other languages, those of the Linux program for the same code pages.
    ...[['cs-CZ', 'Škola', counts(5, 2, 2, 1), 'cp1250.bin'],
        ['ru-RU', 'Жук', counts(3, 0, 0, 3), 'cp1251.bin'],
        ['ja-JP', 'アカ', counts(4, 1, 1, 2), 'cp932.bin'],
        ['en-US', 'Łódź', counts(4, 0, 3, 1), 'cp1252.bin']].flatMap(([locale, input, expected, table]) => [
        equal('counts under ' + locale, async (t) => {
            server.fetched = [];
            const page = await t.open(locale);
            await page.type('input', input);
            await page.click('button');
            return labels(page);
        }, expected),
        equal('only its table fetched under ' + locale, () =>
            server.fetched.map(([name]) => name).filter((n) => n.endsWith('.bin')), [table]),
    ]),

    // Dense screens: the canvases have the device's pixels, DeviceEdge of their CSS size, and
    // the chart those of the Linux window at the same ratio, its glyphs drawn at that resolution.
    ...[[1, [['credit', 792, 566, 792, 566], ['control image', 713, 217, 713, 217]]],
        [2, [['credit', 1584, 1132, 792, 566], ['control image', 1426, 434, 713, 217]]],
        [1.5, [['credit', 1188, 849, 792, 566], ['control image', 1070, 326, 713, 217]]],
        [3, [['credit', 2376, 1698, 792, 566], ['control image', 2139, 651, 713, 217]]]].flatMap(([ratio, sizes]) => [
        equal('at a device pixel ratio of ' + ratio + ' the canvases have its pixels', async (t) => {
            const page = await t.open('cs-CZ', { deviceScaleFactor: ratio });
            await page.click('button');
            await t.shot('ratio-' + ratio);
            return canvasSizes(page);
        }, sizes, { only: scaling(ratio) }),
        holds('at ' + ratio + ' the chart\'s device pixels are the Linux window\'s', (t) =>
            sameChartAsLinux(t.page, ratio), { only: scaling(ratio) }),
        holds('at ' + ratio + ' the screen shows them', async (t) => {
            await t.page.evaluate(() => new Promise((resolve) =>
                requestAnimationFrame(() => requestAnimationFrame(() => resolve(true)))));
            return sameChartAsLinux(t.page, ratio, await t.page.screenshot());
        }, { only: scaling(ratio) }),
    ]),
    // At 2 a logical pixel is a block of 2 x 2 device pixels: glyphs at the device's resolution
    // fill some blocks only in part.
    holds('at 2 the credit line is drawn at the device\'s resolution', async (t) => {
        const page = await t.open('cs-CZ', { deviceScaleFactor: 2 });
        await page.waitFor(() => {
            const context = document.querySelector('canvas.credit').getContext('2d');
            for (let pos = 1; pos <= 20; ++pos) {
                if (context.getImageData(2 * (250 + 13 * pos), 2 * 555, 1, 1).data[3] !== 255)
                    return false;
            }
            return true;
        });
        await t.shot('ratio-2-credit');
        return page.evaluate(() => {
            const data = document.querySelector('canvas.credit').getContext('2d')
                .getImageData(2 * 250, 2 * 555, 2 * 300, 2 * 14).data;
            const at = (x, y) => data.slice(4 * (y * 600 + x), 4 * (y * 600 + x) + 4).join();
            let split = 0;
            for (let y = 0; y < 28; y += 2)
                for (let x = 0; x < 600; x += 2) {
                    if (new Set([at(x, y), at(x + 1, y), at(x, y + 1), at(x + 1, y + 1)]).size > 1)
                        ++split;
                }
            return split > 0 || 'every block of 2 x 2 device pixels in one colour';
        });
    }, { only: scaling(2) }),
    // 200 % zoom of an 800 x 600 window: a view of 400 x 300 CSS px at 2 device pixels a pixel.
    equal('zoomed to 200 % the canvases are drawn again at the new resolution', async (t) => {
        const page = await t.open('cs-CZ');
        await page.click('button');
        await page.viewport(400, 300, 2);
        await page.waitFor(() => document.querySelector('canvas.image').width === 1426);
        return [await canvasSizes(page), await sameChartAsLinux(page, 2)];
    }, [[['credit', 1584, 1132, 792, 566], ['control image', 1426, 434, 713, 217]], true],
    { only: ['chromium', 'firefox'] }),

    // At the window's width and more the page is the window; narrower it is one column.
    equal('at 792 CSS px the page is the window', async (t) => {
        const page = await t.open('cs-CZ', { width: 792, height: 600 });
        await page.click('button');
        return page.evaluate(places);
    }, desktopPlaces),
    // 480 px: the MiniBrowser's window is no narrower than 447 px.
    equal('at 480 × 844 CSS px one column in reading order', async (t) => {
        const page = await t.open('cs-CZ', { width: 480, height: 844 });
        await page.click('button');
        await page.click('.label', 1);
        await drawn(page);
        await t.shot('narrow');
        return page.evaluate(reflowFaults);
    }, []),
    equal('a click on a count in the column shows its explanation', (t) => memo(t.page), () => text('t13_Lab2.txt')),
    // Phones (Chromium's emulation of a touch screen): taps as clicks, at 320 and 390 CSS px.
    ...[[320, 640, 2], [390, 844, 3]].flatMap(([width, height, scale]) => [
        equal('a tap on the button at ' + width + ' CSS px shows the counts', async (t) => {
            const page = await t.open('cs-CZ', Object.assign({ width, height, deviceScaleFactor: scale }, phone));
            await page.native.tap('button');
            return labels(page);
        }, counts(73, 26, 36, 11), { only: 'chromium' }),
        equal('at ' + width + ' CSS px no sideways scrolling, no text under 12 px, one column', async (t) => {
            await drawn(t.page);
            await t.shot('phone-' + width);
            return t.page.evaluate(reflowFaults);
        }, [], { only: 'chromium' }),
        equal('a tap on a count at ' + width + ' CSS px shows its explanation', async (t) => {
            await t.page.native.tap('.label >> nth=3');
            return memo(t.page);
        }, () => text('t13_Lab4.txt'), { only: 'chromium' }),
        equal('a tap on the chart at ' + width + ' CSS px shows its explanation', async (t) => {
            await t.page.native.tap('canvas.image');
            return memo(t.page);
        }, () => text('t13_Img1.txt'), { only: 'chromium' }),
    ]),
    equal('at 200 % zoom (400 × 300 CSS px at 2 device px) no sideways scrolling', async (t) => {
        const page = await t.open('cs-CZ', { width: 400, height: 300, deviceScaleFactor: 2 });
        await page.click('button');
        await drawn(page);
        await t.shot('zoom');
        return page.evaluate(() => [document.documentElement.scrollWidth, innerWidth]);
    }, [400, 400], { only: 'chromium' }),
    // The dark scheme: the window's colours are dark, the credit line's cells stand on them, the
    // chart keeps its own.
    equal('in the dark scheme the window is dark and the chart keeps its colours', async (t) => {
        const page = await t.open('cs-CZ', { colorScheme: 'dark' });
        await page.click('button');
        await page.waitFor(() => document.querySelector('canvas.credit').getContext('2d')
            .getImageData(263, 555, 1, 1).data[3] === 255);
        await drawn(page);
        await t.shot('dark');
        const rows = await chart(page);
        return page.evaluate((chartKept) => {
            const luminance = (colour) => colour.match(/\d+/g).slice(0, 3).map(Number)
                .reduce((sum, channel) => sum + channel, 0) / 3;
            const form = getComputedStyle(document.getElementById('Form1')).backgroundColor;
            const cell = document.querySelector('canvas.credit').getContext('2d').getImageData(263, 555, 1, 1).data;
            return [luminance(getComputedStyle(document.body).backgroundColor) < 64, luminance(form) < 64,
                'rgb(' + cell.slice(0, 3).join(', ') + ')' === form, chartKept];
        }, [0, 216, 187].every((y) => /^#+$/.test(rows[y])) && rows.every((row) => !row.includes('?')));
    }, [true, true, true, true]),

    equal('every label\'s and the button\'s text within its box after every step', (t) => t.cut, []),
    equal('no error on the pages', async (t) => {
        await t.closePage();
        return t.errors;
    }, []),
];

async function run(engine, base) {
    const t = {
        base: base,
        page: null,
        errors: [],
        cut: [],
        async closePage() {
            if (t.page) {
                await t.page.close();
                t.errors.push(...t.page.errors);
                t.page = null;
            }
        },
        // A page ready to take a press: the runtime has run main and the button has its caption;
        // and shown, its first frame drawn, which a window on a screen only just started (WebKit's)
        // may draw a while after the start.
        async open(locale, options) {
            await t.closePage();
            t.page = await engine.open(base + '/index.html', Object.assign({ locale, width: 800, height: 600 }, options));
            await t.page.waitFor(() => {
                const button = document.querySelector('button');
                return button && button.textContent === 'Spuštění analýzy';
            });
            await t.page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve(true))));
            return t.page;
        },
        async shot(name) {
            if (screenshots) {
                // After two frames, so that the picture shows what was last drawn.
                await t.page.evaluate(() => new Promise((resolve) =>
                    requestAnimationFrame(() => requestAnimationFrame(resolve))));
                await t.page.screenshot(path.join(screenshots, engine.name + '-' + name + '.png'));
            }
        },
    };
    const tally = { ok: 0, failed: 0, known: 0, skipped: 0 };
    for (const row of table) {
        if (row.only && ![].concat(row.only).includes(engine.name)) {
            ++tally.skipped;
            continue;
        }
        let actual;
        let expected;
        try {
            expected = typeof row.expected === 'function' ? row.expected(t) : row.expected;
            actual = await row.run(t);
        } catch (error) {
            actual = 'an error: ' + String(error).split('\n')[0];
            expected = row.expected;
        }
        // What the step left on the page: a label's or the button's text cut by its box.
        if (t.page) {
            const cut = await t.page.evaluate(cutTexts).catch((error) => [String(error).split('\n')[0]]);
            if (cut.length)
                t.cut.push(row.name + ': ' + cut.join(', '));
        }
        const ok = JSON.stringify(actual) === JSON.stringify(expected);
        const known = row.known && row.known[engine.name];
        const detail = expected === true ? 'got ' + JSON.stringify(actual)
            : 'got ' + JSON.stringify(actual) + ', expected ' + JSON.stringify(expected);
        if (ok) {
            ++tally.ok;
            console.log('ok    ' + row.name + (known ? ' (marked as known to fail: ' + known + ')' : ''));
        } else if (known) {
            ++tally.known;
            console.log('known ' + row.name + ': ' + known + '; ' + detail);
        } else {
            ++tally.failed;
            console.log('FAIL  ' + row.name + ': ' + detail);
        }
    }
    await t.closePage().catch(() => {});
    console.log(engine.name + ': ' + tally.ok + ' passed, ' + tally.failed + ' failed, ' + tally.known
        + ' known to fail, ' + tally.skipped + ' for another engine');
    return tally.failed;
}

server.listen().then(async (base) => {
    let failed = 1;
    const engine = await launch(engineName);
    try {
        failed = await run(engine, base);
    } catch (error) {
        console.log('FAIL  the table ran to its end: ' + String(error));
    }
    await engine.stop();
    server.close();
    process.exit(failed ? 1 : 0);
});
