// Serves a folder on the loopback address, as a plain static web host would: the right content
// types (the browser compiles .wasm while it downloads only when it is application/wasm), and a
// file's precompressed NAME.gz copy to clients that take gzip (as nginx's gzip_static does);
// nothing is compressed on the fly.
//
//   node tools/web/serve.mjs [FOLDER] [PORT]     (defaults: build-web/site, 8018)
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml',
};

// Resolves to { server, url, sent(), close() } once listening; port 0 picks a free port; sent()
// is the bytes of the bodies sent so far.
export function serve(folder, port = 0) {
  const root = path.resolve(folder);
  let sentBytes = 0;
  const server = createServer(async (req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    const file = path.join(root, name.endsWith('/') ? name + 'index.html' : name);
    if (file !== root && !file.startsWith(root + path.sep)) { res.writeHead(403).end(); return; }
    let body, modified;
    try {
      modified = (await stat(file)).mtime;
      body = await readFile(file);
    } catch { res.writeHead(404).end(); return; }
    const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache',
                      'Vary': 'Accept-Encoding', 'Last-Modified': modified.toUTCString() };
    // The browser's copy is current: nothing to send again.
    const since = Date.parse(req.headers['if-modified-since'] || '');
    if (since && Math.floor(modified.getTime() / 1000) <= Math.floor(since / 1000)) {
      res.writeHead(304, headers).end();
      return;
    }
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      try {
        body = await readFile(file + '.gz');
        headers['Content-Encoding'] = 'gzip';
      } catch { /* no compressed copy: the file as it is */ }
    }
    headers['Content-Length'] = body.length;
    sentBytes += body.length;
    res.writeHead(200, headers).end(body);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve({
      server,
      url: `http://127.0.0.1:${server.address().port}/`,
      sent: () => sentBytes,
      close: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }),
    }));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const here = path.dirname(fileURLToPath(import.meta.url));
  const folder = process.argv[2] || path.join(here, '../../build-web/site');
  const { url } = await serve(folder, Number(process.argv[3] || 8018));
  console.log(`serving ${folder} on ${url} (Ctrl-C stops)`);
}
