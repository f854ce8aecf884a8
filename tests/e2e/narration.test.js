// The narrator in Chromium: the built-in pack as Ogg Opus or, where the browser cannot decode
// Opus, as MP3; a game started on a slow link; a game narrated by one of the device's voices
// (speech-dispatcher's espeak-ng voices, set up by scripts/test.d/50-web.sh), with pause holding
// the speech; and the pack speaking when the stored voice is not on this device.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { forEachEngine, openApp, started, coreLog, pageErrors, shown, mainScreen, PHONE, ROOT } = require('./harness');
const { playToTheEnd } = require('./play');
const { withoutOpus } = require('./conditions');

// Every text shown in a label of the page, in order, as the player saw it appear.
function recordShownTexts() {
  window.__shown = [];
  new MutationObserver((records) => {
    for (const r of records) {
      const el = r.target.nodeType === 1 ? r.target : r.target.parentElement;
      const text = el && el.closest('.hg-text') ? el.closest('.hg-text').textContent.trim() : '';
      if (text && window.__shown[window.__shown.length - 1] !== text) window.__shown.push(text);
    }
  }).observe(document, { subtree: true, childList: true, characterData: true });
}

// Changes members of the settings record the app stored, before the app reads it: the members
// a test put in the tab's sessionStorage (hg-settings) before a reload.
function patchSettings() {
  const fields = sessionStorage.getItem('hg-settings');
  const stored = localStorage.getItem('hushgrove:Settings');
  if (!fields || !stored) return;
  localStorage.setItem('hushgrove:Settings', 's:' + JSON.stringify(Object.assign(JSON.parse(stored.slice(2)), JSON.parse(fields))));
}

// Reloads the app with `fields` changed in its stored settings (opened with patchSettings).
async function reloadWithSettings(page, fields) {
  await mainScreen(page);
  await page.evaluate((f) => {
    sessionStorage.setItem('hg-settings', JSON.stringify(f));
    return true;
  }, fields);
  await page.reload();
  await started(page);
}

// ---- Helpers ----

function packRequests(page) {
  return page.evaluate(() => performance.getEntriesByType('resource').map((e) => e.name)
    .filter((u) => u.includes('/api/asset-bundles/')).map((u) => u.replace(/.*\//, '')).sort());
}

async function errorsAndWarnings(page) {
  return (await coreLog(page)).filter((l) => l.level !== 'info').map((l) => l.text);
}

async function firstEnglishVoice(page) {
  await page.waitForFunction(() => speechSynthesis.getVoices().some((v) => v.lang.startsWith('en')), null,
    { timeout: 20000 });
  return page.evaluate(() => speechSynthesis.getVoices().find((v) => v.lang.startsWith('en')).name);
}

// ---- Tests ----

forEachEngine((env) => {
  test('the pack is Ogg Opus where the browser decodes it and MP3 where it does not; both narrate',
    { skip: env.cannot('initScripts') }, async () => {
    const cases = [
      { name: 'opus', init: null, files: ['clips.opus.bin', 'manifest.opus.json'] },
      { name: 'mp3', init: withoutOpus, files: ['clips.bin', 'manifest.json'] },
    ];
    for (const c of cases) {
      const page = await openApp(env, '?nosw&timescale=10&seed=3', { initScripts: c.init ? [[c.init]] : [] });
      await mainScreen(page);
      assert.equal(await page.evaluate(() => window.hushgrove.packFormat), c.name);
      await shown(page, 'playButton').click();
      await page.waitForFunction(() => window.hushgrove.narrationsStarted >= 2, null, { timeout: 60000 });
      assert.deepEqual(await packRequests(page), c.files, `${c.name}: only that variant is fetched`);
      assert.deepEqual(await errorsAndWarnings(page), [], c.name);
      await page.close();
    }
  });

  async function openThrottled(bitsPerSecond, query) {
    const page = await env.engine.open(env.server.url + query, { size: PHONE, downlink: bitsPerSecond });
    await page.waitForFunction(() => window.hushgrove && window.hushgrove.started, null, { timeout: 60000 });
    await mainScreen(page);
    return page;
  }

  test('a game started on a slow link waits for the pack and narrates every clip',
    { skip: env.cannot('downlink') }, async () => {
    const page = await openThrottled(1.6e6, '?nosw&timescale=10&seed=5');
    // Pressed as soon as it can be: the pack may still be on its way.
    await shown(page, 'playButton').click();
    const arrived = await page.evaluate(() => Object.values(window.hushgrove.packs).every((s) => s === 'ready'));
    if (!arrived) {
      await shown(page, 'messagePanel').waitFor({ timeout: 10000 });
      assert.match(await shown(page, 'message').textContent(), /Downloading the narration: \d+\u00a0%/);
    }
    await playToTheEnd(page, { screenshots: false });
    assert.deepEqual(await errorsAndWarnings(page), [], 'no clip was lost to the load limit');
    assert.ok(await page.evaluate(() => window.hushgrove.narrationsStarted) >= 10);
    assert.deepEqual(await pageErrors(page), []);
    await page.close();
  });

  test('on a very slow link the main screen shows the download, and a table may play without narration',
    { skip: env.cannot('downlink') }, async () => {
    const page = await openThrottled(0.25e6, '?nosw&timescale=10&seed=5');
    const progress = shown(page, 'narrationProgressText');
    await progress.waitFor({ timeout: 10000 });
    assert.match(await progress.textContent(), /^Narration: \d+\u00a0%$/);
    await shown(page, 'playButton').click();
    await shown(page, 'messagePanel').waitFor({ timeout: 10000 });
    assert.match(await shown(page, 'message').textContent(), /^Downloading the narration: \d+\u00a0%$/);
    assert.equal(await shown(page, 'cancelButton').textContent(), 'Play without narration');
    await shown(page, 'cancelButton').click();
    await shown(page, 'rolesPanel').locator('button:visible').first().waitFor({ timeout: 60000 });
    assert.notEqual(await page.evaluate(() => window.hushgrove.packs.en), 'ready', 'playing before the pack came');
    await playToTheEnd(page, { screenshots: false });
    assert.deepEqual(await errorsAndWarnings(page), []);
    assert.deepEqual(await pageErrors(page), []);
    await page.close();
  });

  test('the voice is chosen in the audio settings and its sample is spoken',
    { skip: env.cannot('deviceVoices') }, async () => {
    const page = await openApp(env, '?nosw&timescale=4');
    await mainScreen(page);
    const voice = await firstEnglishVoice(page);
    await shown(page, 'settingsButton').click();
    await shown(page, 'audioEditButton').click();
    await shown(page, 'narratorVoiceText').waitFor();
    assert.equal(await shown(page, 'narratorVoiceText').textContent(), 'Voice: built-in narrator');
    assert.equal(await shown(page, 'narratorVoiceSampleButton').count(), 0, 'no sample for the pack');
    await shown(page, 'narratorVoiceButton').click();
    if (await shown(page, 'voiceSearchInput').count()) await shown(page, 'voiceSearchInput').fill(voice);
    await page.locator('[data-name="voiceButton"]').find('[data-name="voiceNameText"]', { text: voice }).click();
    await shown(page, 'backButton').click();
    await page.waitForFunction((v) => [...document.querySelectorAll('[data-name="narratorVoiceText"]')]
      .some((e) => e.textContent === `Voice: ${v}`), voice);
    await shown(page, 'narratorVoiceSampleButton').click();
    await page.waitForFunction(() => window.hushgrove.spoken.length > 0);
    assert.deepEqual(await page.evaluate(() => window.hushgrove.spoken),
      ['Everybody, close your eyes. The night begins.']);
    await page.waitForFunction(() => speechSynthesis.speaking, null, { timeout: 5000 });
    // Back on the main screen the choice is stored.
    await shown(page, 'mainButton').click();
    await mainScreen(page);
    const stored = await page.evaluate(() => localStorage.getItem('hushgrove:Settings'));
    assert.equal(JSON.parse(stored.slice(2)).narratorVoice, voice);
    await page.close();
  });

  test('a game narrated by a device voice: captions spoken in order, pause holds the speech',
    { skip: env.cannot('deviceVoices') || env.cannot('initScripts') }, async () => {
    const spokenVariants = new Set(Object.values(JSON.parse(
      fs.readFileSync(path.join(ROOT, 'content/strings/en.speech.json'), 'utf8'))));
    const page = await openApp(env, '?nosw&timescale=3&seed=11',
      { locale: 'en-US', initScripts: [[patchSettings], [recordShownTexts]] });
    const voice = await firstEnglishVoice(page);
    await reloadWithSettings(page, { narratorVoice: voice });
    await mainScreen(page);
    await page.waitForFunction(() => speechSynthesis.getVoices().length > 0);
    await shown(page, 'playButton').click();

    // Once the Mayor has the word, pause while a line is being said.
    const pauseHolds = async () => {
      await shown(page, 'pauseButton').waitFor({ timeout: 30000 });
      await page.waitForFunction(() => speechSynthesis.speaking, null, { timeout: 20000 });
      const saidBefore = await page.evaluate(() => window.hushgrove.spoken.length);
      await shown(page, 'pauseButton').click();
      await page.waitForTimeout(300);
      assert.equal(await page.evaluate(() => speechSynthesis.speaking), false, 'paused: nothing is said');
      await page.waitForTimeout(3000);
      assert.equal(await page.evaluate(() => speechSynthesis.speaking), false, 'still held');
      assert.equal(await page.evaluate(() => window.hushgrove.spoken.length), saidBefore);
      await shown(page, 'resumeButton').click();
      await page.waitForFunction(() => speechSynthesis.speaking, null, { timeout: 5000 });
    };
    await playToTheEnd(page, { screenshots: false, afterWord: pauseHolds });
    const spoken = await page.evaluate(() => window.hushgrove.spoken);
    const seen = await page.evaluate(() => window.__shown);
    assert.ok(spoken.length >= 10, `a whole night is spoken (${spoken.length} texts)`);
    // The lines that are shown as captions are spoken in the order they were shown. (Composed
    // lines, such as the time left, are shown whole and spoken piece by piece.)
    const shownAndSpoken = spoken.filter((text) => seen.includes(text) && !spokenVariants.has(text));
    assert.ok(shownAndSpoken.length >= 8, `most of the night's captions are spoken (${shownAndSpoken})`);
    let at = -1;
    for (const text of shownAndSpoken) {
      const found = seen.indexOf(text, at + 1) >= 0 ? seen.indexOf(text, at + 1) : seen.indexOf(text);
      assert.ok(found > at, `"${text}" is spoken in the order of the captions (${seen.slice(Math.max(0, at), at + 3)})`);
      at = found;
    }
    assert.equal(await page.evaluate(() => window.hushgrove.narrationsStarted), 0, 'no clip of the pack');
    assert.deepEqual(await errorsAndWarnings(page), []);
    assert.deepEqual(await pageErrors(page), []);
    await page.close();
  });

  test('a stored voice this device lacks: one message, then the pack narrates',
    { skip: env.cannot('deviceVoices') || env.cannot('initScripts') }, async () => {
    const page = await openApp(env, '?nosw&timescale=10&seed=2', { initScripts: [[patchSettings]] });
    await reloadWithSettings(page, { narratorVoice: 'A Voice From Another Phone' });
    await mainScreen(page);
    await page.waitForFunction(() => speechSynthesis.getVoices().length > 0);
    await shown(page, 'playButton').click();
    await shown(page, 'messagePanel').waitFor({ timeout: 10000 });
    assert.equal(await shown(page, 'message').textContent(),
      'The narrator voice A Voice From Another Phone is not on this device. The built-in narrator speaks instead.');
    await shown(page, 'okButton').click();
    await page.waitForFunction(() => window.hushgrove.narrationsStarted >= 2, null, { timeout: 60000 });
    assert.deepEqual(await page.evaluate(() => window.hushgrove.spoken), []);
    // Once: the next game from the main screen starts without it.
    await playToTheEnd(page, { screenshots: false });
    await shown(page, 'mainButton').click();
    await mainScreen(page);
    await shown(page, 'playButton').click();
    await shown(page, 'rolesPanel').locator('button:visible').first().waitFor({ timeout: 60000 });
    assert.equal(await shown(page, 'messagePanel').count(), 0);
    assert.deepEqual(await errorsAndWarnings(page), []);
    await page.close();
  });
});
