// The site served for a test driven from a shell: prints the site's address, then takes a line
// "missing NAME" on its input to answer NAME with 404 from then on ("missing" alone: none), and
// answers each such line with "ok". Usage: node serve_site.js <site folder>

const readline = require('readline');
const { SiteServer } = require('./SiteServer.js');

const server = new SiteServer(process.argv[2]);
server.listen().then((base) => {
    console.log(base);
    readline.createInterface({ input: process.stdin }).on('line', (line) => {
        const [command, name] = line.trim().split(/\s+/);
        if (command === 'missing')
            server.missing = name || null;
        console.log('ok');
    }).on('close', () => server.close());
});
