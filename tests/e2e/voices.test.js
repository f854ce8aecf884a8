// The narrator's voice on a phone with thousands of voices (the device's speech engine is given
// 5,000 of them before the app starts): the picker finds one by typing, previews it, keeps the
// choice across a reload, and is two taps away from the built-in narrator, whose preview is a
// clip of the pack. And the main screen's − and + beside the player count.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { forEachEngine, openApp, started, pageErrors, shown, mainScreen, screenshot } = require('./harness');
const { deviceWithVoices } = require('./conditions');

const VOICES = 5000;
const WANTED = 'Marguerite (Enhanced)';
const SAMPLE = 'Everybody, close your eyes. The night begins.';

// The device voices the picker offers in English: each English name once.
function englishVoices() {
  return new Set(window.__device.voices.filter((v) => v.lang.startsWith('en')).map((v) => v.name)).size;
}

// Whether the picker's row of that voice (or the built-in narrator's, for '') is marked chosen.
function pressed(name) {
  const button = name ? [...document.querySelectorAll('[data-name="voiceNameText"]')]
    .filter((e) => e.offsetParent && e.textContent === name).map((e) => e.closest('button'))[0]
    : document.querySelector('[data-name="builtinVoiceButton"]');
  return button ? button.getAttribute('aria-pressed') : null;
}

async function openPicker(page) {
  await shown(page, 'settingsButton').click();
  await shown(page, 'audioEditButton').click();
  await shown(page, 'narratorVoiceButton').click();
  await shown(page, 'builtinVoiceButton').waitFor();
}

forEachEngine((env) => {
  test('thousands of device voices: find one by typing, preview, choose, keep it; back to the built-in narrator in two taps',
    { skip: env.cannot('initScripts') }, async () => {
    const page = await openApp(env, '?nosw&timescale=4', { initScripts: [[deviceWithVoices, { count: VOICES }]] });
    await mainScreen(page);
    await openPicker(page);
    const english = await page.evaluate(englishVoices);
    assert.ok(english > 500, `${english} English voices`);
    assert.equal(await shown(page, 'voiceCountText').textContent(), `${english} voices`);
    assert.equal(await page.evaluate(pressed, ''), 'true', 'the built-in narrator is the current voice');
    await screenshot(page, `${env.name}-voice-picker`);

    await shown(page, 'voiceSearchInput').fill('marguer');
    const row = page.locator('[data-name="voiceButton"]').find('[data-name="voiceNameText"]', { text: WANTED });
    await row.waitFor();
    assert.equal(await shown(page, 'voiceCountText').textContent(), `1 of ${english} voices`);
    assert.equal(await page.locator('[data-name="voiceRow"]').count(), 1);

    // Its preview is told apart from the others by the voice's name, says the sample with that
    // voice and chooses nothing.
    assert.equal(await page.evaluate(() => {
      const b = [...document.querySelectorAll('[data-name="voicePreviewButton"]')].find((e) => e.offsetParent);
      return document.getElementById(b.getAttribute('aria-describedby')).textContent;
    }), WANTED);
    await page.locator('[data-name="voiceRow"]').find('[data-name="voicePreviewButton"]').click();
    // (The page hands the device one sentence at a time.)
    await page.waitForFunction((n) => window.__device.said.map((s) => s.text).join(' ') === n, SAMPLE);
    assert.deepEqual(await page.evaluate(() => [...new Set(window.__device.said.map((s) => s.voice))]), [WANTED]);
    assert.deepEqual(await page.evaluate(() => window.hushgrove.spoken), [SAMPLE]);
    assert.equal(await page.evaluate(pressed, WANTED), 'false');

    await row.click();
    await page.waitForFunction((n) => {
      const e = [...document.querySelectorAll('[data-name="voiceNameText"]')].find((l) => l.offsetParent && l.textContent === n);
      return e && e.closest('button').getAttribute('aria-pressed') === 'true';
    }, WANTED);
    assert.equal(await page.evaluate(pressed, ''), 'false');
    await shown(page, 'mainButton').click();
    await mainScreen(page);

    // Kept across a reload.
    await page.reload();
    await started(page);
    await mainScreen(page);
    await shown(page, 'settingsButton').click();
    await shown(page, 'audioEditButton').click();
    assert.equal(await shown(page, 'narratorVoiceText').textContent(), `Voice: ${WANTED}`);

    // Back to the built-in narrator: open the picker, tap the first row. (The chosen voice, far
    // down the list, is repeated under it.)
    await shown(page, 'narratorVoiceButton').click();
    assert.equal(await shown(page, 'currentVoiceNameText').textContent(), WANTED);
    assert.equal(await shown(page, 'currentVoiceButton').attr('aria-pressed'), 'true');
    await shown(page, 'builtinVoiceButton').click();
    await shown(page, 'currentVoiceButton').waitFor({ state: 'hidden' });
    await page.waitForFunction(() => document.querySelector('[data-name="builtinVoiceButton"]')
      .getAttribute('aria-pressed') === 'true');
    // Its preview is the pack's clip, not a device voice.
    const clips = await page.evaluate(() => window.hushgrove.narrationsStarted);
    const said = await page.evaluate(() => window.__device.said.length);
    await shown(page, 'builtinVoicePreviewButton').click();
    await page.waitForFunction((n) => window.hushgrove.narrationsStarted > n, clips, { timeout: 20000 });
    assert.equal(await page.evaluate(() => window.__device.said.length), said);
    await shown(page, 'backButton').click();
    assert.equal(await shown(page, 'narratorVoiceText').textContent(), 'Voice: built-in narrator');
    assert.deepEqual(await pageErrors(page), []);
    await page.close();
  });

  test('− and + beside the player count change it by one', async () => {
    const page = await openApp(env, '?nosw&timescale=4');
    await mainScreen(page);
    const count = async () => Number((await shown(page, 'playerCountButtonText').textContent()).match(/\d+/)[0]);
    const start = await count();
    const shows = (n) => page.waitForFunction((c) => document.querySelector('[data-name="playerCountButtonText"]')
      .textContent.startsWith(`${c} `), n);
    for (const [button, expected] of [['playerCountAddButton', start + 1], ['playerCountAddButton', start + 2],
      ['playerCountSubtractButton', start + 1]]) {
      await shown(page, button).click();
      await shows(expected);
    }
    assert.equal(await count(), start + 1);
    assert.ok(await shown(page, 'mainControls').isVisible(), 'no other screen came up');
    assert.deepEqual(await pageErrors(page), []);
    await page.close();
  });
});
