// After one visit the app runs with the network cut off: the service worker serves the app, its
// content, the narration pack of the locale in use (the variant the page chose) and the
// background track the visit's game played; tracks no game played are not fetched at all.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { useServerAndBrowser, openApp, coreLog, shown, PHONE } = require('./harness');
const { playToTheEnd } = require('./play');

// One server and one browser for the file's tests.
const env = useServerAndBrowser();

test('a second visit plays with the network cut off: app, content and narration from the cache', async () => {
  const context = await env.browser.newContext({ viewport: PHONE });
  const page = await openApp(context, env.server.url, '?timescale=20');
  // The worker has installed (every app file cached) and controls the page after a reload.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload();
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  await page.waitForFunction(() => window.hushgrove.started);
  // The pack of the locale in use has been fetched through the worker, so it is cached: only the
  // variant the page chose.
  const format = await page.evaluate(() => window.hushgrove.packFormat);
  // (Polled from here: a page function's promise is not waited for by waitForFunction.)
  const cached = (name) => page.evaluate(async (cacheName) =>
    (await (await caches.open(cacheName)).keys()).map((r) => r.url.replace(/.*\//, '')).sort(), name);
  const settle = async (name, count) => {
    for (let i = 0; i < 600 && (await cached(name)).length < count; i++) await page.waitForTimeout(100);
    return cached(name);
  };
  assert.deepEqual(await settle('hushgrove-packs', 2),
    format === 'opus' ? ['clips.opus.bin', 'manifest.opus.json'] : ['clips.bin', 'manifest.json']);
  // The visit's game: its night fetches the selected background track and nothing else.
  await shown(page, 'playButton').click({ timeout: 60000 });
  await page.waitForFunction(() => window.hushgrove.narrationsStarted > 0, null, { timeout: 60000 });
  // The daytime music follows once the night's first line has been said.
  assert.deepEqual(await settle('hushgrove-tracks', 2), ['background1.mp3', 'daytime.mp3']);
  const fetchedTracks = await page.evaluate(() => performance.getEntriesByType('resource')
    .filter((e) => /background\d+\.mp3$/.test(e.name)).length);
  assert.equal(fetchedTracks, 1);

  await context.setOffline(true);
  await page.reload();
  await page.waitForFunction(() => window.hushgrove.started, null, { timeout: 20000 });
  await page.waitForFunction(() => Object.values(window.hushgrove.packs).length > 0 &&
    Object.values(window.hushgrove.packs).every((state) => state !== 'loading'), null, { timeout: 20000 });
  assert.ok(Object.values(await page.evaluate(() => window.hushgrove.packs)).every((s) => s === 'ready'));
  const failed = await page.evaluate(async () => {
    // Every file the worker lists is served without the network.
    const cache = await caches.open((await caches.keys()).find((k) => k.startsWith('hushgrove-app-')));
    const missing = [];
    for (const request of await cache.keys()) {
      const response = await fetch(request.url);
      if (!response.ok) missing.push(request.url);
    }
    return missing;
  });
  assert.deepEqual(failed, []);

  // A whole game, narrated from the cached pack.
  await shown(page, 'playButton').click({ timeout: 60000 });
  await playToTheEnd(page, { screenshots: false });
  const errors = (await coreLog(page)).filter((l) => l.level !== 'info');
  assert.deepEqual(errors, []);
  assert.deepEqual(page.pageErrors, []);
  await context.close();
});
