// After one visit the app runs with the network cut off: the service worker serves the app, its
// content, the narration pack of the locale in use (the variant the page chose; kept from the
// first visit on, before the worker controls the page) and the background track and daytime
// music a visit's game played; tracks no game played are not fetched at all. The network is cut by stopping the server that served the first visit, which
// every engine's page sees the same way.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { forEachEngine, startServer, started, pageErrors, openApp, coreLog, shown, mainScreen, ROOT } = require('./harness');
const { playToTheEnd } = require('./play');

forEachEngine((env) => {
  test('one visit to the main screen is enough: offline, a reload plays a whole game narrated from the cache', async () => {
    const server = await startServer();
    let page;
    try {
      page = await openApp(env, '?timescale=20', { url: server.url });
      assert.ok(await page.evaluate(() => 'serviceWorker' in navigator), 'the page has service workers on loopback');
      await mainScreen(page);
      // The worker took control on its first install, and the pack of the locale in use (only
      // the variant the page chose) is kept, without a second visit.
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
      await page.waitForFunction(() => Object.values(window.hushgrove.packs).length > 0 &&
        Object.values(window.hushgrove.packs).every((state) => state === 'ready'), null, { timeout: 30000 });
      const format = await page.evaluate(() => window.hushgrove.packFormat);
      const packs = await page.evaluate(async () =>
        (await (await caches.open('hushgrove-packs')).keys()).map((r) => r.url.replace(/.*\//, '')).sort());
      assert.deepEqual(packs, format === 'opus' ? ['clips.opus.bin', 'manifest.opus.json'] : ['clips.bin', 'manifest.json']);
    } finally {
      await server.stop();
    }

    await page.reload();
    await started(page);
    await mainScreen(page);
    await page.waitForFunction(() => Object.values(window.hushgrove.packs).length > 0 &&
      Object.values(window.hushgrove.packs).every((state) => state !== 'loading'), null, { timeout: 20000 });
    assert.ok(Object.values(await page.evaluate(() => window.hushgrove.packs)).every((s) => s === 'ready'));
    assert.equal(await shown(page, 'narrationProgressText').count(), 0);
    await shown(page, 'playButton').click({ timeout: 60000 });
    await playToTheEnd(page, { screenshots: false });
    assert.ok(await page.evaluate(() => window.hushgrove.narrationsStarted) > 3);
    // No game was played online, so the night's background track and the daytime music were
    // never fetched: those two, and nothing else, are missing.
    const problems = (await coreLog(page)).filter((l) => l.level !== 'info')
      .filter((l) => !/^Audio clip could not be loaded: audio\/(background\d+|daytime)\.mp3$/.test(l.text));
    assert.deepEqual(problems, []);
    assert.deepEqual(await pageErrors(page), []);
    await page.close();
  });

  test('a language chosen online is kept for offline play: its texts and its pack', async () => {
    const server = await startServer();
    const settingsCaption = (code) => JSON.parse(fs.readFileSync(
      path.join(ROOT, 'content/strings', `${code}.json`), 'utf8')).main_settings;
    let page;
    try {
      page = await openApp(env, '?timescale=20', { url: server.url, locale: 'en-US' });
      await mainScreen(page);
      await shown(page, 'settingsButton').click();
      await shown(page, 'otherEditButton').click();
      await shown(page, 'languageButton').click();
      await shown(page, 'languageContent').getByText('Deutsch', { exact: true }).click();
      await page.waitForFunction(() => window.hushgrove.packs.de === 'ready', null, { timeout: 30000 });
      await shown(page, 'mainButton').click();
      await shown(page, 'mainPanel').waitFor();
    } finally {
      await server.stop();
    }

    await page.reload();
    await started(page);
    await mainScreen(page);
    assert.equal((await shown(page, 'settingsButton').textContent()).trim(), settingsCaption('de'));
    await page.waitForFunction(() => window.hushgrove.packs.de && window.hushgrove.packs.de !== 'loading',
      null, { timeout: 20000 });
    assert.equal(await page.evaluate(() => window.hushgrove.packs.de), 'ready');
    await shown(page, 'playButton').click({ timeout: 60000 });
    await playToTheEnd(page, { screenshots: false });
    assert.ok(await page.evaluate(() => window.hushgrove.narrationsStarted) > 3);
    assert.deepEqual((await coreLog(page)).filter((l) => l.level === 'error'), []);
    await page.close();
  });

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
      // The pack of the locale in use has been fetched through the worker, so it is cached: only
      // the variant the page chose.
      const format = await page.evaluate(() => window.hushgrove.packFormat);
      const cached = (name) => page.evaluate(async (cacheName) =>
        (await (await caches.open(cacheName)).keys()).map((r) => r.url.replace(/.*\//, '').replace(/\.[0-9a-f]{10}\./, '.')).sort(), name);
      const settle = async (name, count) => {
        await page.waitForFunction(async (n) => (await (await caches.open(n[0])).keys()).length >= n[1],
          [name, count], { timeout: 60000 });
        return cached(name);
      };
      assert.deepEqual(await settle('hushgrove-packs', 2),
        format === 'opus' ? ['clips.opus.bin', 'manifest.opus.json'] : ['clips.bin', 'manifest.json']);
      // The visit's game: its night fetches the selected background track and nothing else, and
      // the daytime music once the night's first line has been said.
      await shown(page, 'playButton').click({ timeout: 60000 });
      await page.waitForFunction(() => window.hushgrove.narrationsStarted > 0, null, { timeout: 60000 });
      assert.deepEqual(await settle('hushgrove-tracks', 2), ['background1.mp3', 'daytime.mp3']);
      const fetchedTracks = await page.evaluate(() => performance.getEntriesByType('resource')
        .filter((e) => /background\d+\.[0-9a-f]+\.mp3$/.test(e.name)).length);
      assert.equal(fetchedTracks, 1);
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
