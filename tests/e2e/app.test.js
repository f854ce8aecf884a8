// The browser's own controls as the app's platform keys: Escape and the history back (the back
// button or gesture of a phone) step back through the settings screens like a phone's back key.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { forEachEngine, openApp, shown } = require('./harness');

forEachEngine((env) => {
  const backs = [
    ['Escape', (page) => page.keyboard.press('Escape')],
    ['history back', (page) => page.goBack()],
  ];

  for (const [name, pressBack] of backs) {
    const todo = name === 'history back' && env.knownFault('historyBack');
  test(`${name} leaves the settings for the main screen, and the page stays in the app`, { todo }, async () => {
      const page = await openApp(env, '?nosw&timescale=20');
      await shown(page, 'mainPanel').waitFor({ timeout: 60000 });
      await shown(page, 'settingsButton').click();
      await shown(page, 'settingsPanel').waitFor();
      await pressBack(page);
      await shown(page, 'mainPanel').waitFor({ timeout: 10000 });
      assert.equal(await shown(page, 'settingsPanel').count(), 0);
      // Still the app's page: a second back goes to the settings' back action again, not away.
      await shown(page, 'settingsButton').click();
      await shown(page, 'settingsPanel').waitFor();
      await pressBack(page);
      await shown(page, 'mainPanel').waitFor({ timeout: 10000 });
      assert.equal(new URL(await page.url()).origin, new URL(env.server.url).origin);
      await page.close();
    });
  }

  // Every control a finger has to hit, on the smallest phone the app is made for.
  test('every shown control is at least 44 CSS pixels each way on a 360 x 640 screen', { skip: env.cannot('phoneSize') }, async () => {
    const page = await openApp(env, '?nosw&timescale=20', { size: { width: 360, height: 640 } });
    const small = [];
    const check = async (screen) => {
      const found = await page.evaluate(() => [...document.querySelectorAll('button, input, textarea')]
        .filter((el) => el.offsetParent && getComputedStyle(el).visibility !== 'hidden')
        .map((el) => ({ name: el.dataset.name, box: el.getBoundingClientRect() }))
        .filter(({ box }) => box.width < 44 || box.height < 44)
        .map(({ name, box }) => `${name} ${Math.round(box.width)}x${Math.round(box.height)}`));
      for (const f of found) small.push(`${screen}: ${f}`);
    };
    await shown(page, 'mainPanel').waitFor({ timeout: 60000 });
    await shown(page, 'splashPanel').waitFor({ state: 'hidden' });
    await check('main');
    await shown(page, 'settingsButton').click();
    await shown(page, 'audioEditButton').waitFor();
    await check('settings');
    // Each screen is told by a control of its own (a tap takes effect on the next frame).
    for (const [button, screen, mark] of [['audioEditButton', 'audio', 'narrationEnabledButton'],
      ['timersEditButton', 'timers', 'gameTimerEnabledButton'], ['otherEditButton', 'other', 'languageButton'],
      ['wordListsEditButton', 'word lists', 'builtinListsButton']]) {
      await shown(page, button).click();
      await shown(page, mark).waitFor();
      await check(screen);
      await shown(page, 'backButton').click();
      await shown(page, 'audioEditButton').waitFor();
    }
    await shown(page, 'backButton').click();
    await shown(page, 'playButton').click();
    await shown(page, 'rolesPanel').locator('button:visible').first().waitFor({ timeout: 60000 });
    await check('night');
    assert.deepEqual(small, []);
    await page.close();
  });
});
