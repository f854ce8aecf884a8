// One staged app serves every deployment: the app takes its access code and keys from the server
// it was loaded from (/deployment.json), not from the values staged in its bundle. A server whose
// code differs from the bundle's serves the community catalogue to the app.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { forEachEngine, ROOT, startServer, started, openApp, shown, mainScreen } = require('./harness');

const shipped = JSON.parse(fs.readFileSync(path.join(ROOT, 'content/config/deployment.json'), 'utf8'));
const OWN_CODE = 'Own4Code';

forEachEngine((env) => {
  let own = null;
  before(async () => {
    own = await startServer({
      config: {
        community: { accessCode: OWN_CODE },
        contentPacks: { gameId: shipped.contentPacks.gameId, publicApiKey: 'own-deployment-key' },
      },
    });
  });
  after(async () => {
    await own?.stop();
  });

  test('the app sends the access code and key of the server it came from', async () => {
    assert.notEqual(OWN_CODE, shipped.community.accessCode);
    const page = await openApp(env, '?nosw&timescale=20', { url: own.url });
    await mainScreen(page);
    await shown(page, 'settingsButton').click();
    await shown(page, 'otherEditButton').click();
    await shown(page, 'difficultyButton').click();
    await shown(page, 'wordListsButton').click();
    await shown(page, 'communityListsButton').click();
    await page.waitForFunction(() => {
      const loading = [...document.querySelectorAll('[data-name="loadingPanel"]')].some((e) => e.offsetParent);
      return !loading && document.querySelectorAll('[data-name="communityListButtonTemplate"]:not(.hg-template)').length > 0;
    }, null, { timeout: 60000, polling: 100 });
    const served = await page.evaluate(async () => (await fetch('deployment.json')).json());
    assert.equal(served.community.accessCode, OWN_CODE);
    const refused = await page.evaluate(async (code) =>
      (await fetch(`bridge.php?spw=${code}&rm=meta`)).status, shipped.community.accessCode);
    assert.equal(refused, 403, 'the bundle\'s code is refused here: the catalogue came with the served one');
    await page.close();
  });

  test('an offline start keeps the served values', async () => {
    const server = await startServer({ config: { community: { accessCode: OWN_CODE },
      contentPacks: { gameId: shipped.contentPacks.gameId, publicApiKey: 'own-deployment-key' } } });
    let page;
    try {
      page = await openApp(env, '?timescale=20', { url: server.url });
      await mainScreen(page);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
      const kept = await page.evaluate(async () => {
        const hit = await (await caches.open('hushgrove-config')).match('deployment.json');
        return hit ? (await hit.json()).community.accessCode : null;
      });
      assert.equal(kept, OWN_CODE, 'the worker keeps the values from its first install');
    } finally {
      await server.stop();
    }
    await page.reload();
    await started(page);
    const served = await page.evaluate(async () => (await fetch('deployment.json')).json());
    assert.equal(served.community.accessCode, OWN_CODE);
    await page.close();
  });
});
