// One staged app serves every deployment: the app takes its access code and keys from the server
// it was loaded from (/deployment.json), not from the values staged in its bundle. A server whose
// code differs from the bundle's serves the community catalogue to the app.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { forEachEngine, ROOT, startServer, openApp, shown, mainScreen } = require('./harness');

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
});
