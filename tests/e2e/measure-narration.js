// Narration figures of the web app (not a test: it prints, it does not judge).
//   1. Bytes a first visit transfers up to the first narration clip of a game: a fresh browser
//      context (empty cache, the service worker free to install and fill its cache, which counts),
//      Play pressed once the main screen is up, counted until the first clip sounds. Once with the
//      Opus pack and once as a browser without Opus (MP3).
//   2. The narration pack of each locale in both formats.
//   3. The time from Play to the first narration on a throttled link (1.6 Mbit/s down, 150 ms
//      round trip), Play pressed as soon as the main screen is up; median of three.
//   node measure-narration.js        (expects build/web-root and a native build, as the tests do)
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { startServer, launchBrowser, PHONE, ROOT } = require('./harness');
const { throttle, withoutOpus } = require('./conditions');

const RUNS = 3;

async function clickPlay(page) {
  await page.locator('[data-name="mainPanel"]:visible').first().waitFor({ timeout: 120000 });
  await page.locator('[data-name="splashPanel"]:visible').first().waitFor({ state: 'hidden', timeout: 120000 });
  await page.locator('[data-name="playButton"]:visible').first().click();
  return page.evaluate(() => performance.now());
}

async function firstVisitBytes(browser, url, { mp3 }) {
  const context = await browser.newContext({ viewport: PHONE });
  if (mp3) await context.addInitScript(withoutOpus);
  const sizes = [];
  const byFile = new Map();
  context.on('requestfinished', (request) => {
    if (/^(blob|data):/.test(request.url())) return; // the page's own pictures, no transfer
    // A page request the service worker answered from its cache is no transfer; the worker's own
    // requests are counted.
    sizes.push(request.response().then((r) => (r && r.fromServiceWorker() ? null : request.sizes())).then((s) => {
      if (!s) return 0;
      const bytes = s.responseBodySize + s.responseHeadersSize;
      const name = request.url().replace(/\?.*/, '').replace(/.*\//, '') || 'index.html';
      const [sum, count] = byFile.get(name) || [0, 0];
      byFile.set(name, [sum + bytes, count + 1]);
      return bytes;
    }, () => 0));
  });
  const page = await context.newPage();
  await page.goto(url);
  await clickPlay(page);
  await page.waitForFunction(() => window.hushgrove.narrationsStarted > 0, null, { timeout: 120000 });
  const total = (await Promise.all(sizes)).reduce((a, b) => a + b, 0);
  const format = await page.evaluate(() => window.hushgrove.packFormat);
  await context.close();
  return { total, format, byFile };
}

async function playToNarrationThrottled(browser, url) {
  const context = await browser.newContext({ viewport: PHONE });
  const page = await context.newPage();
  await throttle(page);
  await page.goto(url + '?nosw');
  const pressed = await clickPlay(page);
  await page.waitForFunction(() => window.hushgrove.firstNarrationAt > 0, null, { timeout: 180000 });
  const first = await page.evaluate(() => window.hushgrove.firstNarrationAt);
  await context.close();
  return first - pressed;
}

function median(values) {
  const v = values.slice().sort((a, b) => a - b);
  return v[Math.floor(v.length / 2)];
}

(async () => {
  const server = await startServer();
  const browser = await launchBrowser();
  try {
    for (const mp3 of [false, true]) {
      const { total, format, byFile } = await firstVisitBytes(browser, server.url, { mp3 });
      console.log(`first visit up to the first narration clip (${format} pack): ${total} bytes`);
      const top = [...byFile.entries()].sort((a, b) => b[1][0] - a[1][0]);
      for (const [name, [bytes, count]] of top) {
        console.log(`  ${name.padEnd(24)} ${String(bytes).padStart(8)}${count > 1 ? `  (${count} requests)` : ''}`);
      }
    }
    const times = [];
    for (let i = 0; i < RUNS; i++) times.push(await playToNarrationThrottled(browser, server.url));
    console.log(`Play to the first narration at 1.6 Mbit/s, 150 ms RTT (Opus pack), median of ${RUNS}: ` +
      `${median(times).toFixed(0)} ms   (${times.map((t) => t.toFixed(0)).join(', ')})`);
  } finally {
    await browser.close();
    await server.stop();
  }
  const packs = process.env.HUSHGROVE_PACKS || path.join(ROOT, 'build/native/packs');
  console.log('narration packs (manifest + clips):');
  for (const locale of fs.readdirSync(packs).filter((f) => fs.existsSync(path.join(packs, f, 'clips.bin')))) {
    const size = (files) => files.reduce((s, f) => s + fs.statSync(path.join(packs, locale, f)).size, 0);
    console.log(`  ${locale.padEnd(6)} opus ${String(size(['manifest.opus.json', 'clips.opus.bin'])).padStart(8)} bytes` +
      `   mp3 ${String(size(['manifest.json', 'clips.bin'])).padStart(8)} bytes`);
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
