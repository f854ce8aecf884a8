// First-load figures of the web app on loopback (not a test: it prints, it does not judge).
// Five cold loads, each in a fresh browser context (empty cache, no service worker): the time from
// navigation start to the load event, to the splash being shown and to the main screen's first
// frame; the median of each. Then the gzipped sizes of what the first load fetches, and the
// narration pack of each locale.
//   node measure-load.js        (expects build/web-root and a native build, as the tests do)
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { startServer, launchBrowser, PHONE, ROOT } = require('./harness');

const RUNS = 5;

// Records when an element of the name is first visible, relative to navigation start.
function watchScript() {
  window.__seen = {};
  const names = ['splashPanel', 'mainPanel'];
  const check = () => {
    for (const name of names) {
      if (window.__seen[name]) continue;
      const el = document.querySelector(`[data-name="${name}"]`);
      if (el && !el.closest('[hidden]')) window.__seen[name] = performance.now();
    }
  };
  new MutationObserver(check).observe(document, { subtree: true, childList: true, attributes: true });
}

function median(values) {
  const v = values.filter((x) => typeof x === 'number').sort((a, b) => a - b);
  return v.length ? v[Math.floor(v.length / 2)] : NaN;
}

function gzipSize(file) {
  return zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
}

(async () => {
  const server = await startServer();
  const browser = await launchBrowser();
  const runs = [];
  try {
    for (let i = 0; i < RUNS; i++) {
      const context = await browser.newContext({ viewport: PHONE, serviceWorkers: 'block' });
      await context.addInitScript(watchScript);
      const page = await context.newPage();
      await page.goto(server.url, { waitUntil: 'load' });
      await page.waitForFunction(() => window.__seen.mainPanel, null, { timeout: 60000 }).catch(() => {});
      runs.push(await page.evaluate(() => ({
        load: performance.getEntriesByType('navigation')[0].loadEventEnd,
        splash: window.__seen.splashPanel,
        main: window.__seen.mainPanel,
      })));
      await context.close();
    }
  } finally {
    await browser.close();
    await server.stop();
  }
  const web = path.join(ROOT, 'build/web-root');
  const kib = (n) => (n / 1024).toFixed(1) + ' KiB';
  const first = ['hushgrove.wasm', 'hushgrove.js', 'platform.js', 'styles.css'];
  console.log(`cold loads on loopback, median of ${RUNS} (ms):`);
  for (const key of ['load', 'splash', 'main']) {
    console.log(`  ${key.padEnd(7)} ${median(runs.map((r) => r[key])).toFixed(0)}   (${runs.map((r) => (r[key] || NaN).toFixed(0)).join(', ')})`);
  }
  // The staged files' hashed names, from the map in index.html.
  const map = /<script type="application\/json" id="hg-files">(.*?)<\/script>/.exec(fs.readFileSync(path.join(web, 'index.html'), 'utf8'));
  const names = map ? JSON.parse(map[1]) : {};
  let total = 0;
  console.log('gzipped sizes:');
  for (const f of first.concat(['content-bundle.json', 'content-en.json', 'art.json', 'index.html'])) {
    const n = gzipSize(path.join(web, names[f] || f));
    if (first.includes(f)) total += n;
    console.log(`  ${f.padEnd(20)} ${kib(n)}`);
  }
  console.log(`  wasm + JS + CSS     ${kib(total)}`);
  const packs = process.env.HUSHGROVE_PACKS || path.join(ROOT, 'build/native/packs');
  for (const locale of fs.readdirSync(packs).filter((f) => fs.existsSync(path.join(packs, f, 'clips.bin')))) {
    const bytes = ['manifest.json', 'clips.bin'].reduce((s, f) => s + fs.statSync(path.join(packs, locale, f)).size, 0);
    console.log(`  pack ${locale.padEnd(15)} ${(bytes / 1048576).toFixed(2)} MiB (mp3, not compressed further)`);
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
