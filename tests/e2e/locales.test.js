// A whole game in a language other than English and German, chosen on the language screen as a
// player would: narrated from that locale's own pack, with no English sentence and no raw key on
// screen at any moment of the game.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { forEachEngine, ROOT, openApp, coreLog, shown } = require('./harness');
const { playToTheEnd } = require('./play');

const table = (code) => JSON.parse(fs.readFileSync(path.join(ROOT, 'content/strings', `${code}.json`), 'utf8'));
const locales = JSON.parse(fs.readFileSync(path.join(ROOT, 'content/strings/locales.json'), 'utf8'));
const english = table('en');

// English captions that the locale words differently: seeing one means a text was not
// translated or fell back. Captions with placeholders are compared by their fixed words only
// through the raw-key check; short ones ("OK") are the same in many languages.
function englishOnly(code) {
  const own = table(code);
  const texts = new Set();
  for (const [key, text] of Object.entries(english)) {
    if (text.includes('{') || text.length < 6 || own[key] === text) continue;
    texts.add(text.trim());
  }
  return texts;
}

// Samples the texts of every shown element while the game runs.
function startSampling(page) {
  return page.evaluate(() => {
    window.__seenTexts = new Set();
    const sample = () => {
      // Every text node whose element is on screen.
      const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
      for (let n = walker.nextNode(); n; n = walker.nextNode()) {
        const text = n.textContent.trim();
        const e = n.parentElement;
        if (!text || !e || !e.getClientRects().length) continue;
        const style = getComputedStyle(e);
        if (style.visibility === 'hidden' || Number(style.opacity) === 0) continue;
        window.__seenTexts.add(text);
      }
    };
    window.__sampler = setInterval(sample, 50);
    sample();
  });
}

function stopSampling(page) {
  return page.evaluate(() => {
    clearInterval(window.__sampler);
    return [...window.__seenTexts];
  });
}

forEachEngine((env) => {
  for (const code of ['fr', 'pl']) {
    const locale = locales.find((l) => l.code === code);
    test(`a whole game in ${locale.name} is narrated from its own pack, with no English and no raw key`, async () => {
      const own = table(code);
      const page = await openApp(env, '?nosw&timescale=20', { locale: 'en-US' });
      await shown(page, 'mainPanel').waitFor({ timeout: 60000 });
      await shown(page, 'settingsButton').click();
      await shown(page, 'otherEditButton').click();
      await shown(page, 'languageButton').click();
      await shown(page, 'languageContent').getByText(locale.name, { exact: true }).click();
      await page.waitForFunction((c) => window.hushgrove.packs[c] === 'ready', code, { timeout: 60000 });
      await shown(page, 'mainButton').click();
      await shown(page, 'mainPanel').waitFor();
      assert.equal((await shown(page, 'settingsButton').textContent()).trim(), own.main_settings);

      await startSampling(page);
      await shown(page, 'playButton').click();
      await playToTheEnd(page, { screenshots: false });
      const seen = await stopSampling(page);

      assert.ok(seen.includes(own.everyone_close.trim()), `the night's first caption in ${code}`);
      const keys = new Set(Object.keys(english));
      const leaks = seen.filter((t) => keys.has(t) || englishOnly(code).has(t));
      assert.deepEqual(leaks, [], 'English texts or raw keys on screen');
      assert.equal(await page.evaluate((c) => window.hushgrove.packs[c], code), 'ready');
      assert.ok(await page.evaluate(() => window.hushgrove.soundsStarted > 0), 'narration played');
      const problems = (await coreLog(page)).filter((l) => l.level !== 'info').map((l) => l.text);
      assert.deepEqual(problems, []);
      await page.close();
    });
  }
});
