// The site served for a test driven from a shell, with one more page, bare_memo.html: a bare
// <textarea> of Memo1's size and font holding the text of t13_Lab1.txt, with the focus. Prints
// the site's address, then takes a line "missing NAME" on its input to answer NAME with 404 from
// then on ("missing" alone: none), and answers each such line with "ok".
// Usage: node serve_site.js <site folder>

const readline = require('readline');
const { SiteServer } = require('./SiteServer.js');

const server = new SiteServer(process.argv[2]);
const escaped = server.text('t13_Lab1.txt').replace(/&/g, '&amp;').replace(/</g, '&lt;');
server.pages['bare_memo.html'] = Buffer.from(`<!DOCTYPE html>
<html lang="cs">
<head>
<meta charset="utf-8">
<title>Analýza znaků</title>
<style>
body { margin: 0; background: rgb(240, 240, 240); }
textarea { position: absolute; left: 40px; top: 312px; width: 713px; height: 246px; box-sizing: border-box;
    margin: 0; padding: 2px; resize: none; overflow: hidden; font: 11px Tahoma, sans-serif; }
</style>
</head>
<body>
<textarea aria-label="Zadání a vysvětlení" spellcheck="false" autofocus>${escaped}</textarea>
</body>
</html>
`);
server.listen().then((base) => {
    console.log(base);
    readline.createInterface({ input: process.stdin }).on('line', (line) => {
        const [command, name] = line.trim().split(/\s+/);
        if (command === 'missing')
            server.missing = name || null;
        console.log('ok');
    }).on('close', () => server.close());
});
