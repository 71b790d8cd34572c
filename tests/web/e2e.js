// The page in headless Chromium, driven by playwright-core: what a user sees and does, against
// what the desktop program shows for the same steps. Serves the site itself, so that a test
// can leave a file out. Usage: node e2e.js <site folder>; prints each check, exit code 1 on a
// failure.

const { chromium } = require('playwright-core');
const { SiteServer } = require('./SiteServer.js');

const server = new SiteServer(process.argv[2]);
let failures = 0;

function check(name, ok, detail) {
    console.log((ok ? 'ok   ' : 'FAIL ') + name + (ok || detail === undefined ? '' : ': ' + detail));
    if (!ok)
        ++failures;
}

function equal(name, actual, expected) {
    const ok = JSON.stringify(actual) === JSON.stringify(expected);
    check(name, ok, 'got ' + JSON.stringify(actual) + ', expected ' + JSON.stringify(expected));
}

// The page ready to take a press: the runtime has run main and the button has its caption.
async function open(browser, locale, base) {
    const page = await browser.newPage({ locale: locale, viewport: { width: 900, height: 700 } });
    page.on('pageerror', (error) => check('no error on the page', false, String(error)));
    await page.goto(base + '/index.html');
    await page.waitForFunction(() => {
        const button = document.querySelector('button');
        return button && button.textContent === 'Spuštění analýzy';
    });
    return page;
}

const labels = (page) => page.$$eval('.label', (all) => all.map((label) =>
    label.style.visibility === 'hidden' ? null : label.textContent));
// The memo once the file that it was asked to load last has come: it is busy until then.
const settled = (page) => page.waitForSelector('textarea:not([aria-busy="true"])', { state: 'attached' });
const memo = async (page) => {
    await settled(page);
    return page.inputValue('textarea');
};
const text = (name) => server.text(name);
const counts = (n, v, c, o) => ['Počet znaků: ' + n, 'Počet samohlásek: ' + v, 'Počet souhlásek: ' + c,
    'Počet jiných znaků: ' + o];

// Pixels of the chart as '#' black, 'r' red, '.' white, '?' other.
async function chart(page) {
    return page.$eval('canvas.image', (canvas) => {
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

async function tests(browser, base) {
    const page = await open(browser, 'cs-CZ', base);
    equal('title', await page.title(), 'Analýza znaků');
    const places = await page.$$eval('.control', (all) => {
        const form = document.getElementById('Form1').getBoundingClientRect();
        return all.map((e) => {
            const r = e.getBoundingClientRect();
            return [e.tagName.toLowerCase(), r.left - form.left, r.top - form.top, r.width, r.height];
        });
    });
    equal('controls at the client pixels of the desktop', places, [
        ['span', 256, 52, 31, 13], ['span', 376, 52, 31, 13], ['span', 504, 52, 31, 13], ['span', 616, 52, 31, 13],
        ['canvas', 40, 80, 713, 217], ['input', 40, 8, 713, 21], ['button', 40, 35, 169, 30],
        ['textarea', 40, 312, 713, 246]]);
    equal('client area', await page.$eval('#Form1', (form) => [form.offsetWidth, form.offsetHeight]), [792, 566]);
    equal('start text', await page.inputValue('input'),
        'Tento text slouzi k analyze znaku v textovem retezci bez ceske diakritiky');
    equal('assignment in the memo', await memo(page), text('t13_zadani.txt'));
    equal('labels hidden before a press', await labels(page), [null, null, null, null]);
    equal('Edit1 has the focus with its text selected', await page.evaluate(() => [document.activeElement.tagName,
        document.activeElement.selectionStart, document.activeElement.selectionEnd]), ['INPUT', 0, 73]);
    await page.keyboard.press('Tab');
    const order = [await page.evaluate(() => document.activeElement.tagName)];
    await page.keyboard.press('Tab');
    order.push(await page.evaluate(() => document.activeElement.tagName));
    equal('Tab moves from Edit1 to Button1 to Memo1', order, ['BUTTON', 'TEXTAREA']);

    await page.focus('input');
    await page.keyboard.press('Enter');
    await page.keyboard.press('Alt+1');
    equal('Enter in Edit1 and Alt+1 before a press do nothing', [await labels(page), await memo(page)],
        [[null, null, null, null], text('t13_zadani.txt')]);

    await page.click('button');
    equal('a click on the button shows the counts', await labels(page), counts(73, 26, 36, 11));
    equal('the counts are announced', await page.$eval('.announcement', (e) => e.textContent),
        'Počet znaků: 73. Počet samohlásek: 26. Počet souhlásek: 36. Počet jiných znaků: 11.');
    const rows = await chart(page);
    check('the chart\'s frame and baseline', [0, 216, 187].every((y) => /^#+$/.test(rows[y]))
        && rows.every((row) => row[0] === '#' && row[712] === '#'));
    check('the chart\'s columns as on the desktop', isColumn(rows, 100, 157, 'r') && isColumn(rows, 540, 109, '.')
        && isColumn(rows, 560, 79, '.'));
    check('no shades in the chart', rows.every((row) => !row.includes('?')));

    await page.fill('input', 'Ahoj');
    await page.focus('button');
    await page.keyboard.press('Space');
    equal('Space on the button presses it', await labels(page), counts(4, 2, 2, 0));
    await page.fill('input', 'abc');
    await page.focus('button');
    await page.keyboard.press('Enter');
    equal('Enter on the button presses it', await labels(page), counts(3, 1, 2, 0));

    await page.click('.label >> nth=0');
    equal('a click on Label1 shows its explanation', await memo(page), text('t13_Lab1.txt'));
    for (const [key, file] of [['1', 't13_Lab1.txt'], ['2', 't13_Lab2.txt'], ['3', 't13_Lab3.txt'],
        ['4', 't13_Lab4.txt'], ['5', 't13_Img1.txt']]) {
        await page.keyboard.press('Alt+' + key);
        equal('Alt+' + key + ' shows ' + file, await memo(page), text(file));
    }
    equal('the focus stays on the button', await page.evaluate(() => document.activeElement.tagName), 'BUTTON');
    equal('the explanation is announced', await page.$eval('.announcement', (e) => e.textContent),
        text('t13_Img1.txt'));
    await page.click('canvas.image');
    equal('a click on the chart shows its explanation', await memo(page), text('t13_Img1.txt'));
    await page.$eval('textarea', (area) => area.setSelectionRange(5, 12));
    await page.keyboard.press('Alt+5');
    await settled(page);
    equal('the same text again keeps the memo\'s selection',
        await page.$eval('textarea', (area) => [area.selectionStart, area.selectionEnd]), [5, 12]);
    server.replaced['t13_Lab1.txt'] = Buffer.from('\uFEFFNový text\nna dvou řádcích', 'utf8');
    await page.keyboard.press('Alt+1');
    equal('a changed file shows its new text', await memo(page), 'Nov\u00FD text\nna dvou \u0159\u00E1dc\u00EDch');
    // Files with a mark, which the browser decodes by their mark: the rules stay those of the
    // desktop.
    for (const [name, bytes, expected] of [
        ['UTF-8 with an invalid byte is empty', [0xEF, 0xBB, 0xBF, 0x61, 0xFF, 0x62], ''],
        ['UTF-16 LE drops an odd last byte', [0xFF, 0xFE, 0x61, 0x00, 0x0A, 0x00, 0x62], 'a\n'],
        ['UTF-16 BE', [0xFE, 0xFF, 0x01, 0x61, 0x00, 0x0D, 0x00, 0x62], '\u0161\nb'],
        ['UTF-8 with a mark', [0xEF, 0xBB, 0xBF, 0xC5, 0xA1, 0x0D, 0x0A], '\u0161\n'],
        ['ANSI bytes without a mark', [0x8A, 0x41, 0x00, 0x42], '\u0160A']]) {
        server.replaced['t13_Lab1.txt'] = Buffer.from(bytes);
        await page.keyboard.press('Alt+1');
        equal('a file in ' + name, await memo(page), expected);
    }
    server.replaced['t13_Lab1.txt'] = Buffer.from('\uFEFFNový text\nna dvou řádcích', 'utf8');
    await page.keyboard.press('Alt+1');
    await settled(page);
    server.replaced['t13_Lab1.txt'] = Buffer.alloc(16 * 1024 * 1024 + 1, 'a');
    await page.keyboard.press('Alt+1');
    await settled(page);
    equal('a text beyond the memo\'s capacity', [await page.$eval('dialog[open] p', (p) => p.textContent),
        await memo(page)], ['Text exceeds memo capacity.', 'Nov\u00FD text\nna dvou \u0159\u00E1dc\u00EDch']);
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => !document.querySelector('dialog'), null, { timeout: 2000 }).catch(() => {});
    delete server.replaced['t13_Lab1.txt'];
    await page.keyboard.press('Alt+5');
    await settled(page);

    server.missing = 't13_Lab4.txt';
    await page.click('.label >> nth=3');
    await settled(page);
    const dialog = await page.$eval('dialog[open]', (d) => [d.querySelector('.caption').textContent,
        d.querySelector('p').textContent, d.querySelectorAll('button').length]);
    equal('a missing file\'s report', dialog, ['Analyzaznaku',
        'Cannot open file "' + base + '/t13_Lab4.txt". 404 Not Found.', 1]);
    equal('the memo keeps its text', await memo(page), text('t13_Img1.txt'));
    const creditLine = () => page.$eval('canvas.credit', (canvas) =>
        Array.from(canvas.getContext('2d').getImageData(250, 555, 300, 14).data).join());
    const before = await creditLine();
    await page.waitForTimeout(400);
    check('the credit line goes on while the report is open', (await creditLine()) !== before);
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => !document.querySelector('dialog'), null, { timeout: 2000 }).catch(() => {});
    equal('OK closes the report, the focus back where it was',
        [await page.$$eval('dialog', (all) => all.length), await page.evaluate(() => document.activeElement.tagName)],
        [0, 'BUTTON']);
    server.missing = null;

    // The credit line: after its twenty ticks every cell is drawn, at the pitch of 13 pixels;
    // the first pass in the font's own colour, black, the next ones in a shade of red.
    await page.waitForTimeout(2300);
    const shades = await page.$eval('canvas.credit', (canvas) => {
        const data = canvas.getContext('2d').getImageData(250, 555, 300, 14).data;
        const colours = new Set();
        for (let i = 0; i < data.length; i += 4) {
            if (data[i + 3] === 255 && !(data[i] === 240 && data[i + 1] === 240 && data[i + 2] === 240))
                colours.add(data[i + 1] === 0 && data[i + 2] === 0 ? 'red' : 'other');
        }
        return [...colours];
    });
    equal('the credit line in shades of red after its first pass', shades, ['red']);
    const cells = await page.$eval('canvas.credit', (canvas) => {
        const context = canvas.getContext('2d');
        const drawn = [];
        for (let pos = 1; pos <= 20; ++pos) {
            const x = 400 - 150 + 13 * pos;
            drawn.push(context.getImageData(x, 555, 1, 1).data[3] === 255);
        }
        return [drawn.every(Boolean), context.getImageData(263 - 1, 555, 1, 1).data[3]];
    });
    equal('the credit cells at their places', cells, [true, 0]);

    const names = await Promise.all([
        page.getByRole('textbox', { name: 'Text k analýze' }).count(),
        page.getByRole('button', { name: 'Spuštění analýzy' }).count(),
        page.getByRole('img', { name: 'Graf četnosti písmen' }).count(),
        page.getByRole('textbox', { name: 'Zadání a vysvětlení' }).count()]);
    equal('the accessible names', names, [1, 1, 1, 1]);

    // Chromium's own accessibility tree: the roles and names a screen reader gets, the chart's
    // description and the live region with the last counts.
    const client = await page.context().newCDPSession(page);
    const { nodes } = await client.send('Accessibility.getFullAXTree');
    const described = (role, name) => nodes.find((node) => node.role && node.role.value === role
        && node.name && node.name.value === name);
    check('Chromium names the text box, the button, the chart and the memo',
        ['textbox:Text k analýze', 'button:Spuštění analýzy', 'image:Graf četnosti písmen',
            'textbox:Zadání a vysvětlení'].every((entry) => described(...entry.split(':'))),
        nodes.filter((node) => node.name && node.name.value).map((node) => node.role.value + ':' + node.name.value)
            .join(', '));
    const image = described('image', 'Graf četnosti písmen');
    const description = image && image.description ? image.description.value : '';
    check('the chart\'s description names its Alt key', description.endsWith('Alt+5 zobrazí vysvětlení.'),
        description);
    const live = nodes.find((node) => (node.properties || []).some((p) => p.name === 'live'
        && p.value.value === 'polite'));
    check('a polite live region', !!live);
    await page.close();

    // The assignment missing at start: the report, and the memo keeps its own text.
    server.missing = 't13_zadani.txt';
    const bare = await open(browser, 'cs-CZ', base);
    await bare.waitForSelector('dialog[open]');
    equal('the assignment missing at start', [await bare.$eval('dialog[open] p', (p) => p.textContent),
        await memo(bare)], ['Cannot open file "' + base + '/t13_zadani.txt". 404 Not Found.', 'Memo1']);
    await bare.keyboard.press('Enter');
    await bare.waitForFunction(() => document.activeElement.tagName === 'INPUT', null, { timeout: 2000 })
        .catch(() => {});
    equal('after the report Edit1 has the focus', await bare.evaluate(() => document.activeElement.tagName), 'INPUT');
    server.missing = null;
    await bare.close();

    // The counts under other languages, those of the Linux program for the same code pages.
    for (const [locale, input, expected, table] of [
        ['cs-CZ', 'Škola', counts(5, 2, 2, 1), 'cp1250.bin'],
        ['ru-RU', 'Жук', counts(3, 0, 0, 3), 'cp1251.bin'],
        ['ja-JP', 'アカ', counts(4, 1, 1, 2), 'cp932.bin'],
        ['en-US', 'Łódź', counts(4, 0, 3, 1), 'cp1252.bin']]) {
        server.fetched = [];
        const other = await open(browser, locale, base);
        await other.fill('input', input);
        await other.click('button');
        equal('counts under ' + locale, await labels(other), expected);
        equal('only its table fetched under ' + locale,
            server.fetched.map(([name]) => name).filter((n) => n.endsWith('.bin')), [table]);
        await other.close();
    }
}

server.listen().then(async (base) => {
    const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
    try {
        await tests(browser, base);
    } catch (error) {
        check('the test ran to its end', false, String(error));
    }
    await browser.close();
    server.close();
    process.exit(failures ? 1 : 0);
});
