// Serves the web build's folder over HTTP, gzipped where the browser takes it.
// Usage: node serve.mjs FOLDER [--host ADDRESS] [--port N]   (port 0 picks a free one)
// Imported by the browser test: Serve(folder, host, port) resolves to the server's address.
import { createServer } from 'node:http';
import { readFileSync, statSync } from 'node:fs';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { gzipSync } from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { networkInterfaces } from 'node:os';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

export function Serve(folder, host = '127.0.0.1', port = 8080) {
  const root = resolve(folder);
  const zipped = new Map(); // path -> [mtime, gzipped bytes]
  const server = createServer((request, response) => {
    const answer = (status, text) => {
      response.writeHead(status, { 'Content-Type': 'text/plain' });
      response.end(text);
    };
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    } catch {
      path = null; // a broken escape (GET /%) is the client's fault, not the server's end
    }
    if (path === null || path.includes('\0')) return answer(400, 'bad request\n');
    const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
    let stat;
    try {
      if (!file.startsWith(root + sep)) throw new Error('outside');
      stat = statSync(file);
      if (!stat.isFile()) throw new Error('not a file');
    } catch {
      return answer(404, 'not found\n');
    }
    const headers = { 'Content-Type': types[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
    let body;
    if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
      let cached = zipped.get(file);
      if (!cached || cached[0] !== stat.mtimeMs) zipped.set(file, (cached = [stat.mtimeMs, gzipSync(readFileSync(file), { level: 9 })]));
      body = cached[1];
      headers['Content-Encoding'] = 'gzip';
    } else {
      body = readFileSync(file);
    }
    headers['Content-Length'] = body.length;
    response.writeHead(200, headers);
    response.end(request.method === 'HEAD' ? undefined : body);
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => done({ server, url: `http://${host.includes(':') ? `[${host}]` : host}:${server.address().port}/` }));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const i = args.indexOf(name);
    return i < 0 ? fallback : args.splice(i, 2)[1];
  };
  const host = option('--host', '127.0.0.1'), port = Number(option('--port', '8080'));
  const folder = args[0];
  if (!folder || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error('usage: node serve.mjs FOLDER [--host ADDRESS] [--port N]');
    process.exit(2);
  }
  Serve(folder, host, port).then(
    ({ url, server }) => {
      console.log(`web: serving ${resolve(folder)} at ${url} (Ctrl+C stops)`);
      // On every address: the ones a phone on the same network can open.
      if (host === '0.0.0.0' || host === '::')
        for (const list of Object.values(networkInterfaces()))
          for (const a of list)
            if (!a.internal && (a.family === 'IPv4' || host === '::'))
              console.log(`web: also at http://${a.family === 'IPv6' ? `[${a.address}]` : a.address}:${server.address().port}/`);
    },
    (e) => {
      console.error(`web: cannot serve on ${host}:${port}: ${e.message}`);
      process.exit(1);
    });
}
