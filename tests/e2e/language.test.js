// Switching the language: the screens speak it at once, its narration pack is fetched, and the
// choice is still there on the next visit.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { forEachEngine, started, ROOT, openApp, coreLog, shown } = require('./harness');
const { playToTheEnd } = require('./play');

const table = (code) => JSON.parse(fs.readFileSync(path.join(ROOT, 'content/strings', `${code}.json`), 'utf8'));
const locales = JSON.parse(fs.readFileSync(path.join(ROOT, 'content/strings/locales.json'), 'utf8'));

forEachEngine((env) => {
  test('German chosen on the language screen is spoken, narrated and kept across a reload', { todo: env.knownFault('packAfterReload') }, async () => {
    const german = locales.find((l) => l.code === 'de');
    const settingsCaption = (code) => table(code).main_settings;
    const page = await openApp(env, '?nosw&timescale=20', { locale: 'en-US' });
    await shown(page, 'mainPanel').waitFor({ timeout: 60000 });
    assert.equal((await shown(page, 'settingsButton').textContent()).trim(), settingsCaption('en'));
    await page.waitForFunction(() => window.hushgrove.packs.en === 'ready');

    await shown(page, 'settingsButton').click();
    await shown(page, 'otherEditButton').click();
    await shown(page, 'languageButton').click();
    await shown(page, 'languageContent').getByText(german.name, { exact: true }).click();
    await page.waitForFunction(() => window.hushgrove.packs.de === 'ready', null, { timeout: 30000 });
    await shown(page, 'mainButton').click();
    await shown(page, 'mainPanel').waitFor();
    assert.equal((await shown(page, 'settingsButton').textContent()).trim(), settingsCaption('de'));

    await page.reload();
    await started(page);
    await shown(page, 'mainPanel').waitFor({ timeout: 60000 });
    assert.equal((await shown(page, 'settingsButton').textContent()).trim(), settingsCaption('de'));
    await page.waitForFunction(() => window.hushgrove.packs.de === 'ready');
    assert.equal(await page.evaluate(() => window.hushgrove.packs.en), undefined, 'only the chosen pack');
    assert.ok(!(await coreLog(page)).some((l) => l.level === 'error'));
    await page.close();
  });

  // Without a choice of their own, a German browser gets the German app on its first visit.
  test('the browser\'s preferred language picks the start locale', { skip: env.cannot('locale') }, async () => {
    const cases = [['de-AT', 'de'], ['de', 'de'], ['en-GB', 'en'], ['fr-FR', 'fr'], ['pt-PT', 'pt-BR'],
      ['pl', 'pl'], ['ja-JP', locales[0].code]];
    for (const [browserLocale, expected] of cases) {
      const page = await openApp(env, '?nosw&timescale=20', { locale: browserLocale });
      await shown(page, 'mainPanel').waitFor({ timeout: 60000 });
      assert.equal((await shown(page, 'settingsButton').textContent()).trim(), table(expected).main_settings,
        `browser language ${browserLocale}`);
      await page.close();
    }
  });

  test('a whole game in German is narrated from the German pack', { skip: env.cannot('locale') }, async () => {
    const page = await openApp(env, '?nosw&timescale=20', { locale: 'de-DE' });
    await shown(page, 'playButton').click({ timeout: 60000 });
    await playToTheEnd(page, { screenshots: false });
    assert.deepEqual(await page.evaluate(() => window.hushgrove.packs), { de: 'ready' });
    assert.ok(await page.evaluate(() => window.hushgrove.soundsStarted > 0));
    const problems = (await coreLog(page)).filter((l) => l.level !== 'info').map((l) => l.text);
    assert.deepEqual(problems, []);
    await page.close();
  });
});
