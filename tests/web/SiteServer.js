// The site served as a static web server serves it, with what the end-to-end tests and the
// benchmark need on top: a file left out (404), a file answered with other bytes, the logs of
// answered requests (the pages' and the service worker's apart) and pages that stand beside the
// site. Every answer is no-store, so that a load never comes from the browser's cache; or, with
// revalidated set, as a static server answers by default: kept by the browser, asked for again
// each time with the tag of its bytes, and then answered 304 without them (logged with null
// bytes) while they are the same.

const crypto = require('crypto');
const fs = require('fs');
const http = require('http');
const path = require('path');

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
    '.txt': 'text/plain', '.png': 'image/png', '.bin': 'application/octet-stream', '.css': 'text/css',
    '.woff2': 'font/woff2', '.webmanifest': 'application/manifest+json' };

class SiteServer {
    constructor(site) {
        this.site = path.resolve(site);
        this.pages = {}; // name -> the bytes of a page served beside the site's files
        this.missing = null; // a file answered 404
        this.replaced = {}; // name -> the bytes answered in place of the file's
        this.fetched = []; // [name, bytes] of each answered request of a page
        this.kept = []; // the same of the service worker's, which come from its address
        this.revalidated = false;
        this.server = http.createServer((request, response) => this.answer(request, response));
    }

    // Starts the server on a free port; resolves to the site's address.
    listen() {
        return new Promise((resolve) => this.server.listen(0, '127.0.0.1',
            () => resolve('http://127.0.0.1:' + this.server.address().port)));
    }

    close() {
        this.server.close();
    }

    // A text of the site as the page shows it: decoded, without its mark, lines ending in \n.
    text(name) {
        return fs.readFileSync(path.join(this.site, name), 'utf8').replace(/^\uFEFF/, '').replace(/\r\n/g, '\n');
    }

    answer(request, response) {
        const name = decodeURIComponent(new URL(request.url, 'http://x').pathname.slice(1)) || 'index.html';
        const file = path.join(this.site, name);
        const page = Object.hasOwn(this.pages, name);
        if (name === this.missing || name.includes('..') || (!page && !fs.existsSync(file))) {
            response.writeHead(404, { 'Content-Type': 'text/plain' });
            response.end('Not found');
            return;
        }
        const bytes = page ? this.pages[name] : this.replaced[name] || fs.readFileSync(file);
        const referer = request.headers.referer || '';
        const worker = new URL(referer || 'http://x').pathname === '/service-worker.js';
        const log = worker ? this.kept : this.fetched;
        const tag = '"' + crypto.createHash('sha256').update(bytes).digest('base64') + '"';
        const caching = this.revalidated ? { 'Cache-Control': 'no-cache', ETag: tag } : { 'Cache-Control': 'no-store' };
        if (this.revalidated && request.headers['if-none-match'] === tag) {
            log.push([name, null]);
            response.writeHead(304, caching);
            response.end();
            return;
        }
        log.push([name, bytes]);
        response.writeHead(200, Object.assign({ 'Content-Type': types[path.extname(name)] || 'application/octet-stream',
            'Content-Length': bytes.length }, caching));
        response.end(bytes);
    }
}

module.exports = { SiteServer };
