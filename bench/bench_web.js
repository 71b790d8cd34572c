// The page's targets in headless Chromium, driven by playwright-core: its start against two
// bare pages made from it, what a first visit fetches, the script time of a press and the
// browser's own text boxes with large texts. Usage: node bench_web.js <site folder>, with
// BENCH_WEB_LOADS loads of each page in each engine (25 by default); exit code 1 only when it
// could not run.
//
// The start is measured against a static page with the same controls and no script, and
// against a floor page (the target's ratio), which fetches the code, the assignment and the
// table of the code page as the program's head does and then only makes the controls: no page
// that fetches this code and these files at start is ready sooner, so it splits the start into
// what fetching and compiling take and what the program's own start adds.

const { chromium } = require('playwright-core');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { SiteServer } = require('../tests/web/SiteServer.js');
const WebKit = require('../tests/web/WebKitDriver.js');

const server = new SiteServer(process.argv[2]);
const loads = Number(process.env.BENCH_WEB_LOADS) || 25;
const assignment = server.text('t13_zadani.txt');
// The two bare pages are the site's own page with the program taken out, so that they have its
// head and style and differ from it only in what is measured: the static page has the controls
// in its markup and no script; the floor page keeps the head's requests and, once they have
// come, makes the controls in a few lines of script.
const page = fs.readFileSync(path.join(server.site, 'index.html'), 'utf8');
const controls = fs.readFileSync(path.join(__dirname, 'web_controls.html'), 'utf8').replace(/^<!--[\s\S]*?-->\n/, '');
const form = '<div id="Form1" class="form"></div>';
const headScript = '<script src="start.js"></script>\n';
const programPreload = '<link rel="preload" href="AnalyzaZnaku.js" as="script">\n';
const programScript = '<script src="AnalyzaZnaku.js"></script>';
// The bare pages keep the site's policy (which changes how the browser reads the page), with
// the styles of their markup allowed; the floor page's script is a file beside the site's.
const styleSource = "style-src 'self'";

function replaced(text, part, by) {
    if (typeof part === 'string' ? !text.includes(part) : !part.test(text))
        throw new Error('the page has no ' + part);
    return text.replace(part, () => by);
}

// The same where the page has the part, as the preload of its script.
function replacedIfThere(text, part, by) {
    return text.includes(part) ? replaced(text, part, by) : text;
}

// The floor page's own start, once the head's requests have come: the code compiled, the
// assignment and the table of the code page read. None of the program runs.
function floorStart(markup) {
    const files = Module['StartFiles'];
    Promise.all([Module['StartCode'], files['t13_zadani.txt'].then((response) => response.text()),
        files[Module['CodePageTable']].then((response) => response.arrayBuffer())])
        .then(([, text]) => {
            const form = document.getElementById('Form1');
            form.style.cssText = '--width: 792px; --height: 566px; --font-family: Tahoma; --font-size: 11px';
            form.innerHTML = markup;
            form.querySelector('textarea').value = text;
        });
}

const escaped = assignment.replace(/&/g, '&amp;').replace(/</g, '&lt;');
const bare = replaced(page, styleSource, 'style-src \'self\' \'unsafe-inline\'');
const staticPage = replaced(replaced(replaced(replacedIfThere(bare, programPreload, ''), headScript, ''), programScript, ''), form,
    '<div id="Form1" class="form" style="--width: 792px; --height: 566px; --font-family: Tahoma; --font-size: 11px">\n'
        + controls.replace('></textarea>', '>' + escaped + '</textarea>') + '</div>');
const floorPage = replacedIfThere(replaced(bare, programScript, '<script src="web_floor.js"></script>'), programPreload,
    '<link rel="preload" href="web_floor.js" as="script">\n');
server.pages = { 'web_static.html': Buffer.from(staticPage), 'web_floor.html': Buffer.from(floorPage),
    'web_floor.js': Buffer.from('(' + floorStart + ')(' + JSON.stringify(controls) + ');\n') };
let status = 0;

function fail(message) {
    console.log('FAIL ' + message);
    status = 1;
}

// The moment a page is ready to take a press, in milliseconds from the start of its navigation,
// and the breaches of its policy, taken in the page itself: the button has its caption (its handler is bound before) and the
// memo shows the assignment. A mutation is reported once the script that made it has ended, so
// the moment is that of the first check after the page's start-up has run to its end.
function recordReady(expected) {
    window.violations = [];
    document.addEventListener('securitypolicyviolation', (event) =>
        window.violations.push(event.violatedDirective + ' ' + event.blockedURI));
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

const expected = { caption: 'Spuštění analýzy', memo: assignment };
const pages = { program: 'index.html', static: 'web_static.html', floor: 'web_floor.html' };

// The three pages' start in one engine, each load timed by time(url), which gives the moment
// and the policy's breaches.
async function start(engine, time, base) {
    const times = { program: [], static: [], floor: [] };
    const breaches = new Set();
    // A few loads of each to warm the browser and the server, then the pages in turn, so that a
    // passing load on the machine falls on all alike.
    for (let i = 0; i < 3; ++i)
        for (const name of Object.values(pages))
            await time(base + '/' + name);
    for (let i = 0; i < loads; ++i) {
        for (const [kind, name] of Object.entries(pages)) {
            const [ms, violations] = await time(base + '/' + name);
            times[kind].push(ms);
            if (kind === 'program')
                violations.forEach((violation) => breaches.add(violation));
        }
    }
    const [program, plain, floor] = [median(times.program), median(times.static), median(times.floor)];
    console.log(engine + ': page ready to take a press (median of ' + loads + '): the program ' + program.toFixed(1)
        + ' ms, the static page ' + plain.toFixed(1) + ' ms, the floor page ' + floor.toFixed(1) + ' ms');
    console.log('  the program against the static page: ' + (program / plain).toFixed(2));
    console.log('  the floor page against the static page: ' + (floor / plain).toFixed(2)
        + ' (fetching and compiling the code, fetching the assignment and the table)');
    console.log('  the program against the floor page: ' + (program / floor).toFixed(2)
        + (engine === 'Chromium' ? ' (at most 1.10: ' : ' (') + 'what the program\'s own start adds)');
    console.log('  breaches of the page\'s policy at its start: ' + (breaches.size ? [...breaches].join(', ') : 'none'));
    if (breaches.size)
        fail(engine + ': the page breaches its policy');
}

// Chromium: each page in a fresh context, so that each starts with an empty cache and no open
// connection, from the same server.
function chromiumTime(browser) {
    return async (url) => {
        const tab = await browser.newPage();
        await tab.addInitScript(recordReady, expected);
        await tab.goto(url);
        await tab.waitForFunction(() => window.readyAt);
        const result = await tab.evaluate(() => [window.readyAt, window.violations]);
        await tab.close();
        return result;
    };
}

// Firefox over WebDriver BiDi: the same, in a user context of its own for each page.
async function firefox(base) {
    const puppeteer = require('puppeteer-core');
    const browser = await puppeteer.launch({ browser: 'firefox', executablePath: '/usr/bin/firefox-esr',
        headless: true });
    try {
        await start('Firefox', async (url) => {
            const context = await browser.createBrowserContext();
            const tab = await context.newPage();
            await tab.evaluateOnNewDocument(recordReady, expected);
            await tab.goto(url);
            await tab.waitForFunction(() => window.readyAt);
            const result = await tab.evaluate(() => [window.readyAt, window.violations]);
            await context.close();
            return result;
        }, base);
    } finally {
        await browser.close();
    }
}

// WebKitGTK's MiniBrowser (WebKitDriver.js), on the X display of the caller: classic WebDriver
// runs no script before the page's, so the pages are served with the moment's recorder as their
// first script (the same for all three), and one session loads them in turn, each after the
// last one's service worker and caches are gone.
async function webkit(base) {
    const recorder = '<script src="web_ready.js"></script>\n';
    const head = '<meta charset="utf-8">\n';
    server.pages['web_ready.js'] = Buffer.from('(' + recordReady + ')(' + JSON.stringify(expected) + ');\n');
    for (const [kind, name] of Object.entries(pages)) {
        const bytes = kind === 'program' ? page : server.pages[name].toString();
        server.pages['webkit_' + name] = Buffer.from(replaced(bytes, head, head + recorder));
    }
    const { driver, stop } = await WebKit.start();
    try {
        await start('WebKit', async (url) => {
            await driver.get(url.replace(/[^/]*$/, (name) => 'webkit_' + name));
            let result;
            while ((result = await driver.executeScript('return window.readyAt === undefined ? null : [window.readyAt, window.violations]')) === null)
                await driver.sleep(5);
            await driver.executeAsyncScript(`const done = arguments[arguments.length - 1];
                Promise.all([navigator.serviceWorker.getRegistrations().then((all) => Promise.all(all.map((r) => r.unregister()))),
                    caches.keys().then((names) => Promise.all(names.map((n) => caches.delete(n))))]).then(() => done(), () => done());`);
            return result;
        }, base);
    } finally {
        await stop();
    }
}


// The first visit, as a static server answers it: what the page fetched, the service worker asks
// for again to keep (its requests revalidate the browser's copy), and those answers that are the
// same bytes come back as a 304 without them.
async function visit(browser, base) {
    server.revalidated = true;
    server.fetched = [];
    const tab = await browser.newPage({ locale: 'cs-CZ', viewport: { width: 900, height: 700 } });
    tab.on('pageerror', (error) => fail('an error on the page: ' + String(error)));
    server.kept = [];
    await tab.goto(base + '/index.html');
    await tab.waitForFunction(() => {
        const button = document.querySelector('button');
        return button && button.textContent === 'Spuštění analýzy';
    });
    await tab.click('button');
    // The service worker has kept the site, and the browser has read the manifest and its icons,
    // as it does to offer the page's install.
    await tab.waitForFunction(() => navigator.serviceWorker.controller !== null);
    const client = await tab.context().newCDPSession(tab);
    await client.send('Page.getInstallabilityErrors');
    server.revalidated = false;
    // Compressed here rather than as they are served, which would hold the server up; a 304 is
    // counted as no bytes.
    const compressed = (requests) => requests.map(([name, content]) =>
        [name, content === null ? 0 : zlib.gzipSync(content, { level: 9 }).length]);
    const listed = (sizes) => sizes.map(([name, size]) => name + ' ' + (size || '304')).join(', ');
    const sizes = compressed(server.fetched);
    const kept = compressed(server.kept);
    const bytes = [...sizes, ...kept].reduce((sum, [, size]) => sum + size, 0);
    console.log('fetched on the first visit, service worker and manifest included, compressed: ' + (bytes / 1024).toFixed(1)
        + ' KB (at most 300 KB): ' + listed(sizes) + '; kept by the service worker: ' + listed(kept));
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
        await start('Chromium', chromiumTime(browser), base);
        await visit(browser, base);
    } catch (error) {
        fail('the benchmark ran to its end: ' + String(error));
    }
    await browser.close();
    // The other engines' figures, where they are installed.
    for (const [engine, run, needed] of [['Firefox', firefox, '/usr/bin/firefox-esr'],
        ['WebKit', webkit, '/usr/bin/WebKitWebDriver']]) {
        if (!fs.existsSync(needed) || (engine === 'WebKit' && !WebKit.available())) {
            console.log(engine + ': not measured (' + (fs.existsSync(needed) ? 'no display' : needed + ' missing') + ')');
            continue;
        }
        try {
            await run(base);
        } catch (error) {
            fail(engine + ': the benchmark ran to its end: ' + String(error));
        }
    }
    server.close();
    process.exit(status);
});
