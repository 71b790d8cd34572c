// Writes the parts of the site that are made from the rest of it, once every other file is in
// the site's folder: the head's script after the table of languages that web_tables wrote; and
// the service worker with the list of every file in the folder, each with its hash,
// and the build's version made from them, so that a file that the build adds to the site is
// kept too. A file is written only when it changes.
//
//   node MakeSite.js <site folder> <folder of the page's sources> <LanguageCodePages.js>

const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

const [site, source, languages] = process.argv.slice(2);
const worker = 'service-worker.js';

function hash(bytes) {
    return 'sha256-' + crypto.createHash('sha256').update(bytes).digest('base64');
}

function write(name, text) {
    const file = path.join(site, name);
    if (!fs.existsSync(file) || fs.readFileSync(file, 'utf8') !== text)
        fs.writeFileSync(file, text);
}

function filled(text, placeholder, value) {
    if (!text.includes(placeholder))
        throw new Error('no ' + placeholder + ' to fill');
    return text.replace(placeholder, () => value);
}

write('start.js', fs.readFileSync(languages, 'utf8') + '\n' + fs.readFileSync(path.join(source, 'start.js'), 'utf8'));

const files = fs.readdirSync(site).filter((name) => name !== worker && fs.statSync(path.join(site, name)).isFile())
    .sort().map((name) => ({ name: name, integrity: hash(fs.readFileSync(path.join(site, name))) }));
const version = crypto.createHash('sha256').update(JSON.stringify(files)).digest('hex').slice(0, 16);
const template = fs.readFileSync(path.join(source, worker), 'utf8');
write(worker, filled(filled(template, '@VERSION@', version), '@FILES@', JSON.stringify(files, null, 4)));
