// The web build's server: bad requests get a 400 and the server goes on; nothing outside its
// folder is served, however the path is written. Usage: node serve-test.mjs
import { connect } from 'node:net';
import { mkdtempSync, mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Serve } from './serve.mjs';

const top = mkdtempSync(join(tmpdir(), 'stargrip-serve-'));
mkdirSync(join(top, 'web'));
writeFileSync(join(top, 'web', 'index.html'), 'the game');
writeFileSync(join(top, 'secret.txt'), 'outside');
mkdirSync(join(top, 'web-other'));
writeFileSync(join(top, 'web-other', 'x'), 'outside');

// Raw requests, as a client may send them, past what a URL library would tidy up.
function Get(address, path) {
  return new Promise((done, fail) => {
    const socket = connect(address.port, address.host, () => socket.end(`GET ${path} HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n`));
    let text = '';
    socket.on('data', (chunk) => (text += chunk));
    socket.on('end', () => done({ status: Number(text.split(' ')[1]), body: text.split('\r\n\r\n').slice(1).join('') }));
    socket.on('error', fail);
  });
}

const cases = [
  { name: 'the page', path: '/', status: 200 },
  { name: 'a broken escape', path: '/%', status: 400 },
  { name: 'a broken escape further on', path: '/a%E0%A4%A', status: 400 },
  { name: 'an escaped NUL', path: '/index.html%00.png', status: 400 },
  { name: 'up and out', path: '/../secret.txt', status: 404 },
  { name: 'up and out, escaped', path: '/%2e%2e/secret.txt', status: 404 },
  { name: 'up and out, escaped slashes', path: '/..%2f..%2fsecret.txt', status: 404 },
  { name: 'the folder beside it by prefix', path: '/../web-other/x', status: 404 },
  { name: 'the page still, after all that', path: '/index.html', status: 200 },
];

const { server, url } = await Serve(join(top, 'web'), '127.0.0.1', 0);
const address = { host: '127.0.0.1', port: new URL(url).port };
let failed = 0;
for (const c of cases) {
  const got = await Get(address, c.path);
  const ok = got.status === c.status && !got.body.includes('outside');
  if (!ok) failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${c.name}: ${c.path} -> ${got.status} (expected ${c.status})`);
}
server.close();
rmSync(top, { recursive: true });
process.exit(failed ? 1 : 0);
