// A fault of WebKit's optimizing WebAssembly tier, shown without the app: builds parse.cpp as the
// app is built (-Oz, LTO, emmalloc) into build/wasm-tierup, serves it on loopback and loads
// index.html in WebKitGTK LOADS times; each load compiles the module ROUNDS times and parses 25
// documents after each compile. Prints the wrong results and how many loads had one.
//   node tools/wasm-tierup/run.js [LOADS] [ROUNDS]      (needs tests/e2e's npm install)
// Seen with WebKitGTK 2.50.6: a few percent of parses fail on a valid text (a stale token in
// the parser's loop), and the same text parses when read again; with the environment variable
// JSC_useOMGJIT=false or JSC_numberOfWasmCompilerThreads=1 none fails.
'use strict';

const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const ROOT = path.resolve(__dirname, '..', '..');
const OUT = path.join(ROOT, 'build', 'wasm-tierup');
const e2e = (m) => require(path.join(ROOT, 'tests', 'e2e', m));

function build() {
  fs.mkdirSync(path.join(OUT, 'include'), { recursive: true });
  const link = path.join(OUT, 'include', 'nlohmann');
  if (!fs.existsSync(link)) fs.symlinkSync('/usr/include/nlohmann', link);
  execFileSync('em++', ['-std=c++20', '-Oz', '-flto', '-fno-exceptions', '-I', path.join(OUT, 'include'),
    path.join(__dirname, 'parse.cpp'), '-o', path.join(OUT, 'parse.js'), '-sMODULARIZE=1',
    '-sEXPORT_NAME=createParse', '-sENVIRONMENT=web', '-sALLOW_MEMORY_GROWTH=1', '-sMALLOC=emmalloc',
    '-sFILESYSTEM=0', '-sEXPORTED_FUNCTIONS=_parse,_why,_malloc,_free',
    '-sEXPORTED_RUNTIME_METHODS=stringToUTF8,lengthBytesUTF8,UTF8ToString'],
  { stdio: 'inherit', env: { ...process.env, NODE_PATH: '/usr/share/nodejs' } });
  fs.copyFileSync(path.join(__dirname, 'index.html'), path.join(OUT, 'index.html'));
}

function serve() {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
  const server = http.createServer((req, res) => {
    const file = path.join(OUT, path.basename(new URL(req.url, 'http://x').pathname));
    if (!fs.existsSync(file)) return res.writeHead(404).end();
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

(async () => {
  const loads = Number(process.argv[2] || 10);
  const rounds = Number(process.argv[3] || 20);
  build();
  const server = await serve();
  const engine = await e2e('drivers/webkit').launch();
  const { poll } = e2e('drivers/page');
  let badLoads = 0;
  try {
    const page = await engine.open(`http://127.0.0.1:${server.address().port}/index.html?rounds=${rounds}`);
    for (let i = 1; i <= loads; i++) {
      if (i > 1) await page.reload();
      const r = await poll(() => page.evaluate('window.result'), { timeout: 120000, what: 'the rounds' });
      if (r.error) throw new Error(r.error);
      if (r.bad.length) badLoads++;
      for (const line of r.bad) console.log(`load ${i}, ${line}`);
    }
  } finally {
    await engine.close();
    server.close();
  }
  console.log(`${badLoads} of ${loads} loads had a wrong result (${rounds} compiles of 25 documents each)`);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
