// After one visit the app runs with the network cut off: the service worker serves the app, its
// content and the narration pack of the locale in use. The network is cut by stopping the server
// that served the first visit, which every engine's page sees the same way.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { forEachEngine, startServer, started, pageErrors, openApp, coreLog, shown } = require('./harness');
const { playToTheEnd } = require('./play');

forEachEngine((env) => {
  test('a second visit plays with the network cut off: app, content and narration from the cache', async () => {
    const server = await startServer();
    let page;
    try {
      page = await openApp(env, '?timescale=20', { url: server.url });
      assert.ok(await page.evaluate(() => 'serviceWorker' in navigator), 'the page has service workers on loopback');
      // The worker has installed (every app file cached) and controls the page after a reload.
      await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
      await page.reload();
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
      await started(page);
      // The pack of the locale in use has been fetched through the worker, so it is cached.
      await page.waitForFunction(async () => {
        const cache = await caches.open('hushgrove-packs');
        return (await cache.keys()).some((r) => r.url.endsWith('/clips.bin'));
      });
    } finally {
      await server.stop();
    }

    await page.reload();
    await started(page);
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
    assert.deepEqual(await pageErrors(page), []);
    await page.close();
  });
});
