// WebKitGTK's MiniBrowser under WebKitWebDriver, driven by selenium-webdriver, on the X display
// of the caller (DISPLAY): start() resolves to the driver and a function that ends both.
// available() says whether the engine and a display are there.

const { Builder } = require('selenium-webdriver');
const childProcess = require('child_process');
const fs = require('fs');
const net = require('net');

const webDriver = '/usr/bin/WebKitWebDriver';

function miniBrowser() {
    return ['/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser', '/usr/lib/aarch64-linux-gnu/webkit2gtk-4.1/MiniBrowser']
        .find((file) => fs.existsSync(file));
}

function available() {
    return fs.existsSync(webDriver) && miniBrowser() !== undefined && !!process.env.DISPLAY;
}

async function start() {
    const port = await new Promise((resolve) => {
        const probe = net.createServer().listen(0, '127.0.0.1', () => {
            const free = probe.address().port;
            probe.close(() => resolve(free));
        });
    });
    const server = childProcess.spawn(webDriver, ['--port=' + port], { stdio: 'ignore' });
    // The driver answers once it listens; a loaded machine may take a while to start it.
    for (let tries = 0; ; ++tries) {
        try {
            const driver = await new Builder().usingServer('http://127.0.0.1:' + port).withCapabilities({
                browserName: 'MiniBrowser',
                'webkitgtk:browserOptions': { binary: miniBrowser(), args: ['--automation'] } }).build();
            return { driver: driver, stop: async () => {
                await driver.quit();
                server.kill();
            } };
        } catch (error) {
            if (tries >= 300) {
                server.kill();
                throw error;
            }
            await new Promise((resolve) => setTimeout(resolve, 100));
        }
    }
}

module.exports = { available, start };
