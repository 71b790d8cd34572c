// WebKitGTK's MiniBrowser under WebKitWebDriver, driven by selenium-webdriver, on the X display
// of the caller (DISPLAY), for the end-to-end tests and the benchmark alike:
//   available()     whether the engine and a display are there
//   service(env)    a WebKitWebDriver with that environment (WebKitGTK takes its language, its
//                   window scale and its theme from it): resolves to its address and its end
//   session(url)    a MiniBrowser window of the driver at that address
//   start()         a driver and a window in this environment, and a function that ends both

const fs = require('fs');

const webDriver = '/usr/bin/WebKitWebDriver';

// The MiniBrowser of webkit2gtk-4.1, in the library folder of the machine's architecture.
function miniBrowser() {
    return fs.readdirSync('/usr/lib').map((folder) => '/usr/lib/' + folder + '/webkit2gtk-4.1/MiniBrowser')
        .find((file) => fs.existsSync(file));
}

function available() {
    return fs.existsSync(webDriver) && miniBrowser() !== undefined && !!process.env.DISPLAY;
}

async function service(env) {
    const remote = require('selenium-webdriver/remote');
    const port = await require('selenium-webdriver/net/portprober').findFreePort();
    const driverService = new remote.DriverService(webDriver,
        { port: port, loopback: true, args: ['--port=' + port], env: env });
    return { url: await driverService.start(), stop: () => driverService.kill() };
}

function session(url) {
    const binary = miniBrowser();
    if (!binary)
        throw new Error('no MiniBrowser of webkit2gtk-4.1 under /usr/lib (package libwebkit2gtk-4.1-0)');
    const { Builder } = require('selenium-webdriver');
    return new Builder().usingServer(url).withCapabilities({
        browserName: 'MiniBrowser',
        'webkitgtk:browserOptions': { binary: binary, args: ['--automation'] },
    }).build();
}

async function start() {
    const driverService = await service(process.env);
    const driver = await session(driverService.url);
    return { driver: driver, stop: async () => {
        await driver.quit();
        await driverService.stop();
    } };
}

module.exports = { available, service, session, start };
