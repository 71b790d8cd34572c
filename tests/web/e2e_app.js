// The page as a web app in headless Chromium, driven by playwright-core (the file system also in
// WebKit, through WebKitDriver.js, when there is a display): what the network does
// to it (a slow link, answers in any order, a table that cannot be had, no network at all), the
// manifest and the service worker that make it installable and keep it offline, a new build
// that replaces the kept one, the page opened from the file system, and its
// Content-Security-Policy. Usage: node e2e_app.js <site folder>; prints each check, exit code 1
// on a failure.

const { chromium } = require('playwright-core');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { SiteServer } = require('./SiteServer.js');
const WebKit = require('./WebKitDriver.js');

const server = new SiteServer(process.argv[2]);
let failures = 0;
// Every breach of the page's policy that a page or its console reported.
const violations = [];

function check(name, ok, detail) {
    console.log((ok ? 'ok   ' : 'FAIL ') + name + (ok || detail === undefined ? '' : ': ' + detail));
    if (!ok)
        ++failures;
}

function equal(name, actual, expected) {
    const ok = JSON.stringify(actual) === JSON.stringify(expected);
    check(name, ok, 'got ' + JSON.stringify(actual) + ', expected ' + JSON.stringify(expected));
}

// Runs in every page before its own scripts: the policy's breaches and the tasks that held the
// page's thread for longer than 50 ms.
function watch() {
    window.longTasks = [];
    new PerformanceObserver((list) => window.longTasks.push(...list.getEntries().map((entry) =>
        ({ start: entry.startTime, duration: entry.duration })))).observe({ type: 'longtask', buffered: true });
    document.addEventListener('securitypolicyviolation', (event) =>
        console.error('Content-Security-Policy: ' + event.violatedDirective + ' blocked ' + event.blockedURI));
}

// A context of its own, without the service worker, so that the page's own requests meet the
// network that the test makes.
async function newContext(browser, options) {
    return watched(await browser.newContext({ locale: 'cs-CZ', serviceWorkers: 'block', ...options }));
}

async function watched(context) {
    await context.addInitScript(watch);
    context.on('console', (message) => {
        if (/Content.Security.Policy/i.test(message.text()))
            violations.push(message.text());
    });
    return context;
}

// The page ready to take a press: the runtime has run main and the button has its caption.
async function open(context, base) {
    const page = await context.newPage();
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
const report = (page) => page.$eval('dialog[open] p', (p) => p.textContent).catch(() => null);
const text = (name) => server.text(name);
const counts = (n, v, c, o) => ['Počet znaků: ' + n, 'Počet samohlásek: ' + v, 'Počet souhlásek: ' + c,
    'Počet jiných znaků: ' + o];
const tables = (requests) => requests.map(([name]) => name).filter((name) => name.endsWith('.bin'));

// A turn of the page's event loop after the answers that have come, so that their handlers have run.
const turn = (page) => page.evaluate(() => new Promise((resolve) => setTimeout(() => setTimeout(resolve))));

// On a link with 400 ms of latency a click on a count leaves the page free to run while the
// explanation comes.
async function slowLink(browser, base) {
    const context = await newContext(browser);
    const page = await open(context, base);
    await page.click('button');
    const client = await context.newCDPSession(page);
    await client.send('Network.enable');
    await client.send('Network.emulateNetworkConditions',
        { offline: false, latency: 400, downloadThroughput: -1, uploadThroughput: -1 });
    const clicked = await page.evaluate(() => performance.now());
    await page.click('.label >> nth=0');
    await page.waitForFunction((expected) => document.querySelector('textarea').value === expected,
        text('t13_Lab1.txt'));
    const [longest, waited] = await page.evaluate((from) => [Math.max(0, ...window.longTasks
        .filter((task) => task.start + task.duration >= from).map((task) => task.duration)),
    performance.now() - from], clicked);
    check('on a link of 400 ms the explanation arrives after the latency', waited >= 400, waited + ' ms');
    check('no task over 200 ms from the click until it arrives', longest <= 200, longest + ' ms');
    await context.close();
}

// Two clicks in a row end with the second one's text, whichever answer comes first; a third
// click on a missing file reports it and keeps the text.
async function answersInAnyOrder(browser, base) {
    const context = await newContext(browser);
    const page = await open(context, base);
    await page.click('button');
    for (const [name, order] of [['the second answered first', ['t13_Lab2.txt', 't13_Lab1.txt']],
        ['the first answered first', ['t13_Lab1.txt', 't13_Lab2.txt']]]) {
        await page.click('canvas.image');
        await memo(page);
        const held = {};
        let heldBoth;
        const bothHeld = new Promise((resolve) => {
            heldBoth = resolve;
        });
        await page.route(/t13_Lab[12]\.txt$/, (route) => {
            held[path.basename(new URL(route.request().url()).pathname)] = route;
            if (Object.keys(held).length === 2)
                heldBoth();
        });
        await page.click('.label >> nth=0');
        await page.click('.label >> nth=1');
        await bothHeld;
        const shown = [];
        for (const file of order) {
            const finished = page.waitForEvent('requestfinished', (request) => request.url().endsWith(file));
            await held[file].continue();
            await finished;
            await turn(page);
            shown.push(await page.inputValue('textarea'));
        }
        await page.unroute(/t13_Lab[12]\.txt$/);
        const expected = order[0] === 't13_Lab2.txt' ? [text('t13_Lab2.txt'), text('t13_Lab2.txt')]
            : [text('t13_Img1.txt'), text('t13_Lab2.txt')];
        equal('two clicks in a row, ' + name + ': the memo after each answer', shown, expected);
    }
    await context.close();
}

// A table of the code page that cannot be had is reported at the press, naming its address, and
// nothing is counted.
async function missingTable(browser, base) {
    for (const [name, fail, reason] of [
        ['answered 404', () => {
            server.missing = 'cp1250.bin';
        }, '404 Not Found'],
        ['failing on the way', (context) => context.route(/cp1250\.bin$/, (route) => route.abort('failed')),
            'Failed to fetch']]) {
        const context = await newContext(browser);
        await fail(context);
        const page = await open(context, base);
        server.missing = null;
        await page.click('button');
        equal('a table ' + name + ': the report, no counts', [await report(page), await labels(page)],
            ['Cannot open file "' + base + '/cp1250.bin". ' + reason + '.', ['Label1', 'Label2', 'Label3', 'Label4']]);
        // OK closes the report (its form, under the policy, submits nowhere).
        await page.keyboard.press('Enter');
        await page.waitForFunction(() => !document.querySelector('dialog'));
        await context.close();
    }
}

// The head fetches the table that the program's rule gives for the browser's language: the
// press counts with it, with no report.
async function tableOfEachLanguage(browser, base) {
    for (const [locale, table, input, expected] of [
        ['sr-Latn-RS', 'cp1250.bin', 'Škola', counts(5, 2, 2, 1)],
        ['sr-RS', 'cp1251.bin', 'Жук', counts(3, 0, 0, 3)],
        ['az-Cyrl-AZ', 'cp1251.bin', 'Жук', counts(3, 0, 0, 3)],
        ['zh-TW', 'cp950.bin', 'ab', counts(2, 1, 1, 0)],
        ['zh-HK', 'cp950.bin', 'ab', counts(2, 1, 1, 0)],
        ['zh-Hant', 'cp950.bin', 'ab', counts(2, 1, 1, 0)],
        ['zh-CN', 'cp936.bin', 'ab', counts(2, 1, 1, 0)],
        ['tr-TR', 'cp1254.bin', 'Işık', counts(4, 1, 1, 2)],
        ['de-DE', 'cp1252.bin', 'Łódź', counts(4, 0, 3, 1)],
        // The C locale's names, which a browser started under LANG=C gives as its language.
        ['C', 'cp1250.bin', 'Škola', counts(5, 2, 2, 1)],
        ['POSIX', 'cp1250.bin', 'Škola', counts(5, 2, 2, 1)]]) {
        server.fetched = [];
        const bcp47 = /^[a-z]{2}-/i.test(locale);
        const context = await newContext(browser, bcp47 ? { locale: locale } : {});
        if (!bcp47)
            await context.addInitScript((language) => Object.defineProperty(navigator, 'language', { get: () => language }), locale);
        const page = await open(context, base);
        await page.fill('input', input);
        await page.click('button');
        equal('under ' + locale + ' the head fetches ' + table + ' and the press counts with it',
            [tables(server.fetched), await report(page), await labels(page)], [[table], null, expected]);
        await context.close();
    }
}

// The manifest and the service worker; the site kept on the first visit; online an explanation
// from the server, offline the whole page from what was kept.
async function offline(profile, base) {
    // A profile on the disk, not an incognito one, where no page is installable.
    const context = await watched(await chromium.launchPersistentContext(profile, { executablePath: '/usr/bin/chromium',
        args: ['--no-sandbox'], locale: 'cs-CZ' }));
    server.kept = [];
    const first = await open(context, base);
    await first.waitForFunction(() => navigator.serviceWorker.controller !== null);
    const client = await context.newCDPSession(first);
    const { url, errors } = await client.send('Page.getAppManifest');
    const { installabilityErrors } = await client.send('Page.getInstallabilityErrors');
    equal('the manifest found, without errors, and the page installable', [url, errors, installabilityErrors],
        [base + '/manifest.webmanifest', [], []]);
    const manifest = JSON.parse(fs.readFileSync(path.join(server.site, 'manifest.webmanifest'), 'utf8'));
    equal('the manifest: its names, display and icons', [manifest.name, manifest.short_name, manifest.display,
        manifest.icons.map((icon) => icon.sizes)], ['Analýza znaků', 'Analýza', 'standalone', ['192x192', '512x512']]);
    const site = fs.readdirSync(server.site).filter((name) => name !== 'service-worker.js'
        && (!name.endsWith('.bin') || name === 'cp1250.bin')).sort();
    equal('the first visit keeps the site, of the tables that of the language', await first.evaluate(async () => {
        const names = await caches.keys();
        const kept = await (await caches.open(names[0])).keys();
        return [names.length, kept.map((request) => new URL(request.url).pathname.slice(1)).sort()];
    }), [1, site]);
    equal('the worker asked for each kept file once', server.kept.map(([name]) => name).sort(), site);

    server.replaced['t13_Lab1.txt'] = Buffer.from('\uFEFFZměněný text', 'utf8');
    await first.click('button');
    await first.click('.label >> nth=0');
    equal('online a changed explanation shows through the worker', await memo(first), 'Změněný text');
    delete server.replaced['t13_Lab1.txt'];
    await first.close();

    await context.setOffline(true);
    const asked = server.fetched.length + server.kept.length;
    const second = await open(context, base);
    await second.fill('input', 'Příliš žluťoučký kůň úpěl ďábelské ódy');
    await second.click('button');
    equal('offline the second visit starts and counts the pangram in 1250', await labels(second),
        counts(38, 6, 12, 20));
    const shown = [];
    for (const key of ['1', '2', '3', '4', '5']) {
        await second.keyboard.press('Alt+' + key);
        shown.push(await memo(second));
    }
    equal('offline every explanation shows', shown, ['t13_Lab1.txt', 't13_Lab2.txt', 't13_Lab3.txt',
        't13_Lab4.txt', 't13_Img1.txt'].map(text));
    equal('offline nothing reached the server', server.fetched.length + server.kept.length, asked);
    await second.close();
    await context.setOffline(false);
    return context;
}

// A new build, served while a page of the old one is open: the open page keeps the old build's
// files; once it is closed the new worker takes over with the new build's cache whole, and the
// old cache is gone.
async function newBuild(context, base) {
    const worker = fs.readFileSync(path.join(server.site, 'service-worker.js'), 'utf8');
    const changed = Buffer.from('\uFEFFText nového sestavení', 'utf8');
    const integrity = 'sha256-' + require('crypto').createHash('sha256').update(changed).digest('base64');
    const version = /var Version = '([0-9a-f]+)'/.exec(worker)[1];
    const files = JSON.parse(/var Files = (\[[\s\S]*?\]);/.exec(worker)[1]);
    files.find((file) => file.name === 't13_Lab2.txt').integrity = integrity;
    server.replaced['service-worker.js'] = Buffer.from(worker.replace(version, 'next' + version.slice(4))
        .replace(/var Files = \[[\s\S]*?\];/, () => 'var Files = ' + JSON.stringify(files) + ';'));
    server.replaced['t13_Lab2.txt'] = changed;
    // The workers' versions, as a page outside the site sees them.
    const versions = {};
    const blank = await context.newPage();
    const client = await context.newCDPSession(blank);
    // Resolves with the version other than the old one that reaches the status, once one does;
    // fails when it is dropped first.
    let oldVersion;
    const reached = (status) => new Promise((resolve, reject) => {
        const seen = () => {
            const found = Object.keys(versions).find((key) => key !== oldVersion && versions[key] === status);
            if (found !== undefined)
                resolve(found);
            else if (Object.keys(versions).some((key) => key !== oldVersion && versions[key] === 'redundant'))
                reject(new Error('the new worker was dropped: ' + JSON.stringify(versions)));
        };
        client.on('ServiceWorker.workerVersionUpdated', seen);
        seen();
    });
    client.on('ServiceWorker.workerVersionUpdated', (event) => event.versions.forEach((version) => {
        versions[version.versionId] = version.status;
    }));
    await client.send('ServiceWorker.enable');
    const old = await open(context, base);
    oldVersion = Object.keys(versions).find((key) => versions[key] === 'activated');
    const installed = reached('installed');
    await old.evaluate(() => navigator.serviceWorker.getRegistration().then((registration) => registration.update()));
    await installed;
    await context.setOffline(true);
    await old.click('button');
    await old.keyboard.press('Alt+2');
    equal('offline a page of the old build keeps its text while the new one waits', await memo(old),
        text('t13_Lab2.txt'));
    await context.setOffline(false);
    // The new worker takes over once the old build's last page is gone.
    const takenOver = reached('activated');
    await old.close();
    await takenOver;
    await context.setOffline(true);
    const page = await open(context, base);
    await page.click('button');
    await page.keyboard.press('Alt+2');
    equal('the next visit has the new build whole, the old cache removed',
        [await memo(page), await page.evaluate(() => caches.keys())],
        ['Text nového sestavení', ['analyza-znaku-next' + version.slice(4)]]);
    await context.setOffline(false);
    delete server.replaced['service-worker.js'];
    delete server.replaced['t13_Lab2.txt'];
    await context.close();
}

// Opened from the file system, where Chromium does not let the page read its files.
async function fileSystem(browser) {
    const context = await newContext(browser);
    const page = await context.newPage();
    await page.goto('file://' + path.join(server.site, 'index.html'));
    await page.waitForSelector('.unserved');
    const said = await page.evaluate(() => document.body.innerText);
    check('from the file system the page says that it must be served, and how',
        said.includes('musí otevřít z webového serveru') && said.includes('python3 -m http.server --bind 127.0.0.1'),
        said);
    await context.close();
}

// The same in WebKit, where the page cannot read its files from the file system either.
async function fileSystemInWebKit() {
    if (!WebKit.available()) {
        console.log('skip from the file system in WebKit: no WebKitWebDriver or no display');
        return;
    }
    const { driver, stop } = await WebKit.start();
    try {
        await driver.get('file://' + path.join(server.site, 'index.html'));
        let said = '';
        for (let tries = 0; tries < 300 && !said.includes('python3'); ++tries) {
            said = await driver.executeScript('return document.body ? document.body.innerText : ""');
            await driver.sleep(100);
        }
        check('from the file system WebKit shows that the page must be served, and how',
            said.includes('musí otevřít z webového serveru') && said.includes('python3 -m http.server --bind 127.0.0.1'),
            said);
    } finally {
        await stop();
    }
}

server.listen().then(async (base) => {
    const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
    try {
        await slowLink(browser, base);
        await answersInAnyOrder(browser, base);
        await missingTable(browser, base);
        await tableOfEachLanguage(browser, base);
        const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'e2e-app-'));
        try {
            await newBuild(await offline(profile, base), base);
        } finally {
            fs.rmSync(profile, { recursive: true, force: true });
        }
        await fileSystem(browser);
        await fileSystemInWebKit();
        equal('no breach of the Content-Security-Policy', violations, []);
    } catch (error) {
        check('the test ran to its end', false, String(error));
    }
    await browser.close();
    server.close();
    process.exit(failures ? 1 : 0);
});
