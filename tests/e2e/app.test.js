// The browser's own controls as the app's platform keys: Escape and the history back (the back
// button or gesture of a phone) step back through the settings screens like a phone's back key,
// and the history back on the main screen leaves the app for the page before it. A tap takes the
// splash away.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { forEachEngine, openApp, started, shown, PHONE } = require('./harness');

forEachEngine((env) => {
  const backs = [
    ['Escape', (page) => page.keyboard.press('Escape')],
    ['history back', (page) => page.goBack()],
  ];

  for (const [name, pressBack] of backs) {
    test(`${name} leaves the settings for the main screen, and the page stays in the app`, async () => {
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

  test('history back on the main screen goes to the page before the app; from the settings it stays',
    { todo: env.knownFault('historyBack') }, async () => {
      // A page of the same origin before the app (any will do: the help page).
      const page = await env.engine.open(env.server.url + 'help/en.html', { size: PHONE });
      await page.goto(env.server.url + '?nosw&timescale=20');
      await started(page);
      await shown(page, 'mainPanel').waitFor({ timeout: 60000 });
      await shown(page, 'settingsButton').click();
      await shown(page, 'settingsPanel').waitFor();
      await page.goBack();
      await shown(page, 'mainPanel').waitFor({ timeout: 10000 });
      assert.equal(new URL(await page.url()).pathname, '/', 'Back from the settings stays in the app');
      // A tap puts the app's entry back above the page's (as any tap does), and the page's own
      // back, as the browser's button gives it, returns to the app's entry: the app then leaves
      // the page, a navigation no driver's back call would wait for.
      await shown(page, 'logoImage').click();
      await page.waitForFunction(() => history.state && history.state.hushgrove === 1, null, { timeout: 5000 });
      await page.evaluate(() => {
        history.back();
        return true;
      });
      await page.waitForFunction(() => location.pathname.endsWith('/help/en.html'), null, { timeout: 10000 });
      await page.close();
    });

  // At normal speed the splash holds a start for 5.5 seconds; a tap on it, once the main screen's
  // content is ready, goes on at once.
  test('a tap on the splash goes on to the main screen', async () => {
    const page = await openApp(env, '?nosw');
    await shown(page, 'splashCharactersImage').waitFor({ timeout: 60000 });
    const tapped = await page.evaluate(() => performance.now());
    await shown(page, 'splashPanel').click();
    await shown(page, 'mainPanel').waitFor({ timeout: 60000 });
    const seconds = (await page.evaluate(() => performance.now()) - tapped) / 1000;
    assert.ok(seconds < 4, `the main screen came ${seconds.toFixed(2)} s after the tap`);
    assert.equal(await shown(page, 'splashPanel').count(), 0);
    await page.close();
  });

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
