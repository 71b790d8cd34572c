// The page's targets in headless Chromium, driven by playwright-core: its start against two
// bare pages made from it, what a first visit fetches, the script time of a press and the
// browser's own text boxes with large texts. Usage: node bench_web.js <site folder>; exit
// code 1 only when it could not run.
//
// The start is measured against a static page with the same controls and no script (the
// target's ratio), and against a floor page, which fetches the code and the assignment as
// the program's head does and then only makes the controls: no page that fetches this code and
// this file at start is ready sooner, so it splits the start into what fetching and compiling
// take and what the program's own start adds.

const { chromium } = require('playwright-core');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { SiteServer } = require('../tests/web/SiteServer.js');

const server = new SiteServer(process.argv[2]);
const assignment = server.text('t13_zadani.txt');
// The two bare pages are the site's own page with the program taken out, so that they have its
// head and style and differ from it only in what is measured: the static page has the controls
// in its markup and no script; the floor page keeps the head's requests and, once they have
// come, makes the controls in a few lines of script.
const page = fs.readFileSync(path.join(server.site, 'index.html'), 'utf8');
const controls = fs.readFileSync(path.join(__dirname, 'web_controls.html'), 'utf8').replace(/^<!--[\s\S]*?-->\n/, '');
const form = '<div id="Form1" class="form"></div>';
const headScript = /<script>[\s\S]*?<\/script>\n/;
const programScript = '<script src="AnalyzaZnaku.js"></script>';

function replaced(text, part, by) {
    if (typeof part === 'string' ? !text.includes(part) : !part.test(text))
        throw new Error('the page has no ' + part);
    return text.replace(part, () => by);
}

// The floor page's own start. None of the program runs.
function floorStart(markup) {
    Promise.all([Module['StartCode'], Module['StartFiles']['t13_zadani.txt'].then((response) => response.text())])
        .then(([, text]) => {
            const form = document.getElementById('Form1');
            form.style.cssText = '--width: 792px; --height: 566px; --font-family: Tahoma; --font-size: 11px';
            form.innerHTML = markup;
            form.querySelector('textarea').value = text;
        });
}

const escaped = assignment.replace(/&/g, '&amp;').replace(/</g, '&lt;');
const staticPage = replaced(replaced(replaced(page, headScript, ''), programScript, ''), form,
    '<div id="Form1" class="form" style="--width: 792px; --height: 566px; --font-family: Tahoma; --font-size: 11px">\n'
        + controls.replace('></textarea>', '>' + escaped + '</textarea>') + '</div>');
const floorPage = replaced(page, programScript, '<script>(' + floorStart + ')('
    + JSON.stringify(controls).replace(/</g, '\\u003c') + ');</script>');
server.pages = { 'web_static.html': Buffer.from(staticPage), 'web_floor.html': Buffer.from(floorPage) };
let status = 0;

function fail(message) {
    console.log('FAIL ' + message);
    status = 1;
}

// The moment a page is ready to take a press, in milliseconds from the start of its navigation,
// taken in the page itself: the button has its caption (its handler is bound before) and the
// memo shows the assignment. A mutation is reported once the script that made it has ended, so
// the moment is that of the first check after the page's start-up has run to its end.
function recordReady(expected) {
    const check = () => {
        const button = document.querySelector('button');
        const memo = document.querySelector('textarea');
        if (window.readyAt === undefined && button && button.textContent === expected.caption && memo
            && memo.value === expected.memo)
            window.readyAt = performance.now();
    };
    new MutationObserver(check).observe(document, { subtree: true, childList: true, characterData: true,
        attributes: true });
}

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
}

async function start(browser, base) {
    const expected = { caption: 'Spuštění analýzy', memo: assignment };
    // Each page in a fresh context, so that each starts with an empty cache and no open
    // connection, from the same server.
    const time = async (url) => {
        const tab = await browser.newPage();
        await tab.addInitScript(recordReady, expected);
        await tab.goto(url);
        const ms = await (await tab.waitForFunction(() => window.readyAt)).jsonValue();
        await tab.close();
        return ms;
    };
    const pages = { program: 'index.html', static: 'web_static.html', floor: 'web_floor.html' };
    const times = { program: [], static: [], floor: [] };
    // A few loads of each to warm the browser and the server, then the pages in turn, so that a
    // passing load on the machine falls on all alike.
    for (let i = 0; i < 3; ++i)
        for (const name of Object.values(pages))
            await time(base + '/' + name);
    for (let i = 0; i < 25; ++i)
        for (const [kind, name] of Object.entries(pages))
            times[kind].push(await time(base + '/' + name));
    const [program, plain, floor] = [median(times.program), median(times.static), median(times.floor)];
    console.log('page ready to take a press (median of 25): the program ' + program.toFixed(1)
        + ' ms, the static page ' + plain.toFixed(1) + ' ms, the floor page ' + floor.toFixed(1) + ' ms');
    console.log('  the program against the static page: ' + (program / plain).toFixed(2) + ' (at most 1.5)');
    console.log('  the floor page against the static page: ' + (floor / plain).toFixed(2)
        + ' (fetching and compiling the code and fetching the assignment)');
    console.log('  the program against the floor page: ' + (program / floor).toFixed(2)
        + ' (what the program\'s own start adds)');
}

async function visit(browser, base) {
    server.fetched = [];
    const tab = await browser.newPage({ locale: 'cs-CZ', viewport: { width: 900, height: 700 } });
    tab.on('pageerror', (error) => fail('an error on the page: ' + String(error)));
    await tab.goto(base + '/index.html');
    await tab.waitForFunction(() => {
        const button = document.querySelector('button');
        return button && button.textContent === 'Spuštění analýzy';
    });
    // A press fetches the table of the code page.
    await tab.click('button');
    // Compressed here rather than as they are served, which would hold the server up.
    const sizes = server.fetched.map(([name, content]) => [name, zlib.gzipSync(content, { level: 9 }).length]);
    const bytes = sizes.reduce((sum, [, size]) => sum + size, 0);
    console.log('fetched on the first visit and its first press, compressed: ' + (bytes / 1024).toFixed(1)
        + ' KB (at most 300 KB): ' + sizes.map(([name, size]) => name + ' ' + size).join(', '));
    const press = await tab.evaluate(() => {
        const button = document.querySelector('button');
        // The browser's clock is coarse: the mean of many presses.
        const begin = performance.now();
        for (let i = 0; i < 200; ++i)
            button.click();
        return (performance.now() - begin) / 200;
    });
    console.log('a press answered in ' + press.toFixed(3) + ' ms of script time (at most 1 ms)');

    // The browser's own text boxes with large texts: set and laid out, a press with Edit1 full,
    // a key typed at the end (a round trip from the benchmark), and the memo set and laid out.
    for (const size of [1000000, 10000000]) {
        const [edit, full, area] = await tab.evaluate((length) => {
            const big = 'Příliš žluťoučký kůň úpěl ďábelské ódy. '.repeat(Math.ceil(length / 40)).slice(0, length);
            const input = document.querySelector('input');
            const textarea = document.querySelector('textarea');
            let begin = performance.now();
            input.value = big;
            input.focus();
            input.setSelectionRange(length, length);
            void input.scrollWidth;
            const set = performance.now() - begin;
            begin = performance.now();
            document.querySelector('button').click();
            const pressed = performance.now() - begin;
            begin = performance.now();
            textarea.value = big;
            void textarea.scrollHeight;
            return [set, pressed, performance.now() - begin];
        }, size);
        await tab.focus('input');
        await tab.keyboard.press('End');
        const begin = Date.now();
        await tab.keyboard.type('x');
        const typed = Date.now() - begin;
        console.log('  ' + size / 1000000 + ' MB: Edit1 set ' + edit.toFixed(0) + ' ms, a press ' + full.toFixed(1)
            + ' ms, a key typed ' + typed + ' ms; Memo1 set and laid out ' + area.toFixed(0) + ' ms');
    }
    await tab.close();
}

server.listen().then(async (base) => {
    const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
    try {
        await start(browser, base);
        await visit(browser, base);
    } catch (error) {
        fail('the benchmark ran to its end: ' + String(error));
    }
    await browser.close();
    server.close();
    process.exit(status);
});
