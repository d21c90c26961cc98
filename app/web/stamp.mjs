// Writes the page and its service worker for one build into the build folder: the file sizes the
// loading bar counts, and the build's id (a checksum of all its files) with each file's checksum
// for the worker, so that a new build is a new cache and no file of another build slips in.
// Usage: node stamp.mjs SOURCE_DIR BUILD_DIR (app/web and the folder the page is served from)
import { createHash } from 'node:crypto';
import { readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [source, build] = process.argv.slice(2);
if (!source || !build) {
  console.error('usage: node stamp.mjs SOURCE_DIR BUILD_DIR');
  process.exit(2);
}
const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');
const program = ['stargrip.js', 'stargrip.wasm', 'stargrip.data'];
const sizes = Object.fromEntries(program.map((name) => [name, readFileSync(join(build, name)).length]));

const page = readFileSync(join(source, 'index.html'), 'utf8').replace('@SIZES@', JSON.stringify(sizes));
writeFileSync(join(build, 'index.html'), page);

const names = ['index.html', 'manifest.webmanifest', ...program,
               ...readdirSync(join(build, 'icons')).filter((n) => n.endsWith('.png')).sort().map((n) => `icons/${n}`)];
const files = names.map((name) => [name, sha256(readFileSync(join(build, name)))]);
const id = sha256(files.map(([name, hash]) => `${name} ${hash}\n`).join('')).slice(0, 16);
const worker = readFileSync(join(source, 'sw.js'), 'utf8').replace('@BUILD@', id).replace('@FILES@', JSON.stringify(files));
writeFileSync(join(build, 'sw.js'), worker);
console.log(`stamp: build ${id}, ${files.length} files`);
