// One way to drive a page in each browser engine, so that every end-to-end check is written
// once: Chromium through playwright-core, Firefox ESR over WebDriver BiDi through
// puppeteer-core, WebKitGTK's MiniBrowser over W3C WebDriver (WebKitWebDriver) through
// selenium-webdriver, on the display of the caller. A page offers what a user does and sees:
//   evaluate(fn, arg)         fn's result in the page (a promise is waited for)
//   waitFor(fn, arg)          waits until fn in the page gives a true value
//   click(selector, index)    a mouse click in the middle of the index'th match
//   type(selector, text)      the element focused, its text selected and replaced by typing
//   focus(selector)
//   press(keys)               'Tab', 'Enter', 'Space', 'Alt+1', ...
//   viewport(width, height, ratio)
//                             the size of the page's view in CSS px, and the device pixel
//                             ratio as a zoom or a move to another screen changes it (not
//                             in WebKit)
//   screenshot(path)          the view's device pixels as the bytes of a PNG, also written to
//                             the file path if one is given
//   errors                    the page's uncaught errors
//   native                    the engine's own page, for the checks of one engine
// A page opens with the browser's language (locale) and a view of width × height CSS px;
// emulated devices (deviceScaleFactor, isMobile, hasTouch) in Chromium, the device pixel ratio
// (deviceScaleFactor) also in Firefox and in WebKit a whole one (GTK's window scale); the
// colour scheme (colorScheme) in every engine.

const fs = require('fs');
const WebKit = require('./WebKitDriver.js');

const engines = ['chromium', 'firefox', 'webkit'];
const emulated = ['deviceScaleFactor', 'isMobile', 'hasTouch', 'colorScheme'];
// Long enough for a loaded machine: a wait ends as soon as its condition holds.
const timeout = 60000;

function keyParts(keys) {
    const parts = keys.split('+');
    return { modifiers: parts.slice(0, -1), key: parts[parts.length - 1] };
}

// In the page: polls fn every frame until it gives a true value. Its source goes into the
// script's own text, as a page's content security policy may forbid making code of a string.
function pollInPage(fn, arg, limit) {
    return new Promise((resolve, reject) => {
        const end = Date.now() + limit;
        const poll = () => {
            let value;
            try {
                value = fn(arg);
            } catch (error) {
                reject(error);
                return;
            }
            if (value)
                resolve(value);
            else if (Date.now() > end)
                reject(new Error('timed out waiting for ' + fn));
            else
                requestAnimationFrame(poll);
        };
        poll();
    });
}

class ChromiumEngine {
    constructor() {
        this.name = 'chromium';
    }

    async start() {
        const { chromium } = require('playwright-core');
        this.browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
    }

    async open(url, options) {
        const { locale, width, height } = options;
        const context = await this.browser.newContext(Object.assign({ locale: locale, viewport: { width, height } },
            Object.fromEntries(emulated.filter((name) => name in options).map((name) => [name, options[name]]))));
        const page = await context.newPage();
        const errors = [];
        page.on('pageerror', (error) => errors.push(String(error)));
        await page.goto(url);
        return {
            native: page,
            errors: errors,
            evaluate: (fn, arg) => page.evaluate(fn, arg),
            waitFor: (fn, arg) => page.waitForFunction(fn, arg, { timeout: timeout }),
            click: (selector, index = 0) => page.locator(selector).nth(index).click(),
            type: async (selector, text) => {
                await page.focus(selector);
                await page.$eval(selector, (element) => element.select());
                await page.keyboard.type(text);
            },
            focus: (selector) => page.focus(selector),
            press: (keys) => page.keyboard.press(keys),
            viewport: async (w, h, ratio) => {
                if (ratio === undefined)
                    return page.setViewportSize({ width: w, height: h });
                const client = await context.newCDPSession(page);
                return client.send('Emulation.setDeviceMetricsOverride', { width: w, height: h,
                    deviceScaleFactor: ratio, mobile: !!options.isMobile });
            },
            screenshot: (path) => page.screenshot({ path: path }),
            close: () => context.close(),
        };
    }

    async stop() {
        await this.browser.close();
    }
}

// Firefox takes its language from a preference of its profile: one browser a language.
class FirefoxEngine {
    constructor() {
        this.name = 'firefox';
        this.browsers = new Map();
    }

    async start() {}

    // The colour scheme too is a preference: 0 makes the pages dark.
    async browserFor(locale, colorScheme) {
        const key = locale + ' ' + colorScheme;
        if (!this.browsers.has(key)) {
            const puppeteer = require('puppeteer-core');
            const prefs = { 'intl.accept_languages': locale };
            if (colorScheme)
                prefs['layout.css.prefers-color-scheme.content-override'] = colorScheme === 'dark' ? 0 : 1;
            this.browsers.set(key, await puppeteer.launch({ browser: 'firefox', executablePath: '/usr/bin/firefox-esr',
                headless: true, extraPrefsFirefox: prefs }));
        }
        return this.browsers.get(key);
    }

    async open(url, options) {
        const { locale, width, height, deviceScaleFactor, colorScheme } = options;
        const browser = await this.browserFor(locale, colorScheme);
        const context = await browser.createBrowserContext();
        const page = await context.newPage();
        const errors = [];
        page.on('pageerror', (error) => errors.push(String(error)));
        await page.setViewport({ width, height, deviceScaleFactor });
        await page.goto(url);
        const press = async (keys) => {
            const { modifiers, key } = keyParts(keys);
            for (const modifier of modifiers)
                await page.keyboard.down(modifier);
            await page.keyboard.press(key === 'Space' ? ' ' : key);
            for (const modifier of modifiers.reverse())
                await page.keyboard.up(modifier);
        };
        return {
            native: page,
            errors: errors,
            evaluate: (fn, arg) => page.evaluate(fn, arg),
            waitFor: (fn, arg) => page.waitForFunction(fn, { timeout: timeout, polling: 'raf' }, arg),
            click: async (selector, index = 0) => (await page.$$(selector))[index].click(),
            type: async (selector, text) => {
                await page.focus(selector);
                await page.$eval(selector, (element) => element.select());
                await page.keyboard.type(text);
            },
            focus: (selector) => page.focus(selector),
            press: press,
            viewport: (w, h, ratio) => page.setViewport({ width: w, height: h, deviceScaleFactor: ratio }),
            screenshot: (path) => page.screenshot({ path: path }),
            close: () => context.close(),
        };
    }

    async stop() {
        for (const browser of this.browsers.values())
            await browser.close();
    }
}

// WebKitGTK takes its language, its window scale (GDK_SCALE) and its colour scheme (GTK_THEME)
// from the environment of WebKitWebDriver, which starts the MiniBrowser (WebKitDriver.js): one
// driver a language, scale and scheme, a session (a window) a page. WebDriver gives no console
// log: the page's errors are those its window reports after the load.
class WebKitEngine {
    constructor() {
        this.name = 'webkit';
        this.services = new Map();
    }

    async start() {}

    async serviceFor(locale, scale, colorScheme) {
        const key = locale + ' ' + scale + ' ' + colorScheme;
        if (!this.services.has(key)) {
            const env = Object.assign({}, process.env, { LANG: locale.replace('-', '_') + '.UTF-8',
                GDK_SCALE: String(scale) });
            // A dark GTK theme makes the pages dark.
            delete env.GTK_THEME;
            if (colorScheme === 'dark')
                env.GTK_THEME = 'Adwaita:dark';
            delete env.LANGUAGE;
            delete env.LC_ALL;
            delete env.LC_MESSAGES;
            this.services.set(key, await WebKit.service(env));
        }
        return this.services.get(key).url;
    }

    async open(url, options) {
        const { locale, width, height, deviceScaleFactor = 1, colorScheme } = options;
        const { By, Key } = require('selenium-webdriver');
        const driver = await WebKit.session(await this.serviceFor(locale, deviceScaleFactor, colorScheme));
        const script = (fn) => 'return (' + fn + ')(arguments[0])';
        const evaluate = (fn, arg) => driver.executeScript(script(fn), arg);
        const viewport = async (w, h) => {
            const [innerWidth, innerHeight] = await driver.executeScript('return [innerWidth, innerHeight]');
            const rect = await driver.manage().window().getRect();
            await driver.manage().window().setRect({ width: rect.width + w - innerWidth,
                height: rect.height + h - innerHeight });
            await driver.wait(async () => {
                const inner = await driver.executeScript('return [innerWidth, innerHeight]');
                return inner[0] === w && inner[1] === h;
            }, timeout);
        };
        const names = { Tab: Key.TAB, Enter: Key.ENTER, Space: Key.SPACE, Alt: Key.ALT, Control: Key.CONTROL,
            Shift: Key.SHIFT };
        const element = async (selector, index = 0) => (await driver.findElements(By.css(selector)))[index];
        const errors = [];
        // A wait in the page ends by itself after its own time.
        await driver.manage().setTimeouts({ script: 2 * timeout });
        await driver.get('about:blank');
        await viewport(width, height);
        await driver.get(url);
        await driver.executeScript(`window.addEventListener('error', (event) => {
            (window.pageErrors = window.pageErrors || []).push(String(event.message)); });`);
        return {
            native: driver,
            errors: errors,
            evaluate: evaluate,
            waitFor: (fn, arg) => driver.executeAsyncScript('const done = arguments[arguments.length - 1];'
                + '(' + pollInPage + ')(' + fn + ', arguments[0], arguments[1])'
                + '.then(done, (e) => done({ error: String(e) }));', arg, timeout).then((value) => {
                if (value && value.error)
                    throw new Error(value.error);
                return value;
            }),
            click: async (selector, index) => (await element(selector, index)).click(),
            type: async (selector, text) => {
                const target = await element(selector);
                await driver.executeScript('arguments[0].focus(); arguments[0].select();', target);
                await driver.actions().sendKeys(text).perform();
            },
            focus: async (selector) => driver.executeScript('arguments[0].focus();', await element(selector)),
            press: async (keys) => {
                const { modifiers, key } = keyParts(keys);
                let actions = driver.actions();
                for (const modifier of modifiers)
                    actions = actions.keyDown(names[modifier]);
                actions = actions.sendKeys(names[key] || key);
                for (const modifier of modifiers.reverse())
                    actions = actions.keyUp(names[modifier]);
                await actions.perform();
            },
            viewport: viewport,
            screenshot: async (path) => {
                const png = Buffer.from(await driver.takeScreenshot(), 'base64');
                if (path)
                    fs.writeFileSync(path, png);
                return png;
            },
            close: async () => {
                errors.push(...((await evaluate(() => window.pageErrors || [])) || []));
                await driver.quit();
            },
        };
    }

    async stop() {
        for (const driverService of this.services.values())
            await driverService.stop();
    }
}

async function launch(name) {
    const engine = new { chromium: ChromiumEngine, firefox: FirefoxEngine, webkit: WebKitEngine }[name]();
    await engine.start();
    const open = engine.open.bind(engine);
    engine.open = (url, options) => {
        const asked = emulated.filter((option) => option in options && option !== 'colorScheme'
            && !(option === 'deviceScaleFactor'
            && (name === 'firefox' || (name === 'webkit' && Number.isInteger(options[option])))));
        if (name !== 'chromium' && asked.length)
            throw new Error(name + ' emulates no device: ' + asked.join(', '));
        return open(url, options);
    };
    return engine;
}

module.exports = { engines, launch };
