// A table's evening in every engine: the splash leads to the main screen, a game is configured and
// played through the night, the day, the hunt and the vote to the end buttons, and Play again
// starts the next night. The frame clock runs fast (?timescale) so narration and timers pass
// quickly; every tap is a real click on the drawn page.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { forEachEngine, ROOT, openApp, coreLog, pageErrors, shown, screenshot } = require('./harness');
const { clickFirstShown, playToTheEnd } = require('./play');

const FAST = '?nosw&timescale=20&seed=7';
const strings = JSON.parse(fs.readFileSync(path.join(ROOT, 'content/strings/en.json'), 'utf8'));

forEachEngine((env) => {
  test('splash, main screen, a whole game to the end buttons, and Play again', async () => {
    // The splash and the night's first caption are seen at the normal speed, the rest runs fast
    // (at 20 times the speed the first line, a second of speech, is shown for less than the
    // driver's polling interval).
    const page = await openApp(env, FAST.replace('timescale=20', 'timescale=1'));
    await shown(page, 'splashPanel').waitFor({ timeout: 30000 });
    await shown(page, 'mainPanel').waitFor({ timeout: 60000 });
    await shown(page, 'splashPanel').waitFor({ state: 'hidden' });
    const play = shown(page, 'playButton');
    await play.waitFor();
    assert.ok(await play.isEnabled(), 'the default selection can be played');
    await screenshot(page, 'main-screen');
    // The splash asked for the screen to stay on for the rest of the visit: granted at once where
    // the browser grants a lock without a tap, and after the first tap where it wants one (WebKit).
    const untapped = await page.evaluate(() => (navigator.wakeLock ? navigator.wakeLock.request('screen')
      .then((lock) => lock.release().then(() => true), () => false) : false));
    assert.equal(await page.evaluate(() => window.hushgrove.screenAwake), untapped);
    const wakeLock = await page.evaluate(() => 'wakeLock' in navigator);

    await play.click();
    await shown(page, 'middleCenterText').waitFor({ timeout: 60000 });
    await page.evaluate(() => window.hushgrove.setTimeScale(20));
    await page.waitForFunction(() => window.hushgrove.soundsStarted > 0, null, { timeout: 30000 });
    await shown(page, 'rolesPanel').locator('button:visible').first().waitFor({ timeout: 60000 });
    await screenshot(page, 'night-caption');
    const seen = await playToTheEnd(page, { pause: true });
    assert.ok(seen.word && seen.word.trim().length > 0, 'the magic word is shown');
    assert.equal(seen.wordLeft, seen.word, 'both sides of the table see the same word');
    assert.ok(seen.hunts >= 1, 'at least one hunt was voted');
    assert.ok(await shown(page, 'mainButton').isVisible());
    // A paused day says so and dims its timer; Whoops came with a line saying what it does; the
    // end screen's difficulty button says that it is the next game's.
    assert.deepEqual(seen.paused, { banner: strings.game_paused, timerOpacity: 0.35, timerOpacityAfter: 1 });
    assert.equal(seen.whoopsHint, strings.game_whoops_hint);
    assert.match(await shown(page, 'difficultyButton').textContent(), /^Next game: (Easy|Medium|Hard|Ridiculous)$/);

    assert.equal(await page.evaluate(() => window.hushgrove.screenAwake), wakeLock, 'still awake at the end');
    // Play again: a new night with the same cards.
    await shown(page, 'playAgainButton').click();
    await shown(page, 'rolesPanel').locator('button:visible').first().waitFor({ timeout: 60000 });

    const log = await coreLog(page);
    const errors = log.filter((l) => l.level === 'error').map((l) => l.text);
    assert.deepEqual(errors, [], 'no error lines (a missing narration clip would be one)');
    assert.deepEqual(await pageErrors(page), []);
    await page.close();
  });

  test('the left copy of the magic word is turned to face the other side of the table', async () => {
    const page = await openApp(env, FAST);
    await shown(page, 'playButton').click({ timeout: 60000 });
    await clickFirstShown(page, 'rolesPanel');
    await clickFirstShown(page, 'magicWordChoicesPanel');
    await shown(page, 'magicWordTextLeft').waitFor({ timeout: 60000 });
    const turn = (name) => shown(page, name).evaluate((el) => {
      const m = new DOMMatrix(getComputedStyle(el).transform === 'none' ? undefined : getComputedStyle(el).transform);
      const r = getComputedStyle(el).rotate;
      return r && r !== 'none' ? parseFloat(r) : Math.round((Math.atan2(m.b, m.a) * 180) / Math.PI);
    });
    assert.equal(Math.abs(await turn('magicWordTextLeft')), 180);
    assert.equal(await turn('magicWordTextRight'), 0);
    await page.close();
  });

  // Phones let a page make sound only from inside a tap: nothing sounds before the first one, and the
  // first one (here: Play) lets the night's narration sound.
  test('the sound starts with the first tap, not before it', async () => {
    const page = await openApp(env, '?nosw&timescale=4');
    await shown(page, 'splashPanel').waitFor({ timeout: 30000 });
    // (Nothing the test does before the tap may count as one: the page has had no activation.)
    const state = () => page.evaluate(() => [window.hushgrove.audioUnlocked, window.hushgrove.soundsStarted,
      Boolean(navigator.userActivation && navigator.userActivation.hasBeenActive)]);
    await page.waitForTimeout(500);
    assert.deepEqual(await state(), [false, 0, false]);
    await shown(page, 'playButton').click({ timeout: 60000 }); // the first tap
    await page.waitForFunction(() => window.hushgrove.audioUnlocked && window.hushgrove.soundsStarted > 0,
      null, { timeout: 30000 });
    await page.close();
  });
});
