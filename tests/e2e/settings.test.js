// The settings live in the browser's localStorage: they survive a reload, and a write the browser
// refuses (storage full) is logged, not lost in silence.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { forEachEngine, started, openApp, coreLog, shown, mainScreen } = require('./harness');

const FAST = '?nosw&timescale=20';

forEachEngine((env) => {

  async function nextDifficulty(page) {
    const caption = shown(page, 'difficultyButtonText');
    const before = await caption.textContent();
    await shown(page, 'difficultyButton').click();
    await page.waitForFunction((old) => {
      const el = [...document.querySelectorAll('[data-name="difficultyButtonText"]')].find((e) => e.offsetParent);
      return el && el.textContent !== old;
    }, before);
    return caption.textContent();
  }

  // Settings and back: the main screen stores the settings each time it is shown again.
  async function visitSettings(page) {
    await shown(page, 'settingsButton').click();
    await shown(page, 'backButton').click();
    await shown(page, 'mainPanel').waitFor();
  }

  test('a changed difficulty and player count are there again after a reload', async () => {
    const page = await openApp(env, FAST);
    await mainScreen(page);
    const difficulty = await nextDifficulty(page);
    const countBefore = await shown(page, 'playerCountButtonText').textContent();
    await shown(page, 'playerCountButton').click();
    await page.waitForFunction((old) => {
      const el = [...document.querySelectorAll('[data-name="playerCountButtonText"]')].find((e) => e.offsetParent);
      return el && el.textContent !== old;
    }, countBefore);
    const count = await shown(page, 'playerCountButtonText').textContent();

    await page.reload();
    await started(page);
    await mainScreen(page);
    assert.equal(await shown(page, 'difficultyButtonText').textContent(), difficulty);
    assert.equal(await shown(page, 'playerCountButtonText').textContent(), count);
    const stored = await page.evaluate(() => localStorage.getItem('hushgrove:Settings'));
    assert.match(stored, /^s:\{/, 'kept under the app\'s namespace, as text');
    await page.close();
  });

  test('a settings write refused for lack of storage is logged and the next one goes through', async () => {
    const page = await openApp(env, FAST);
    await mainScreen(page);
    // Fill the origin's storage to the last byte with another page's data.
    await page.evaluate(() => {
      let chunk = 'x'.repeat(1 << 20);
      for (let i = 0; chunk.length > 0; i++) {
        try {
          localStorage.setItem('filler' + i, chunk);
        } catch (e) {
          chunk = chunk.slice(0, chunk.length >> 1);
        }
      }
    });
    const refused = await nextDifficulty(page);
    await visitSettings(page);
    await page.waitForFunction(() => window.hushgrove.logs.some((l) => l.level === 'error' &&
      l.text.startsWith('Could not store preference Settings')));

    await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('filler'))
      .forEach((k) => localStorage.removeItem(k)));
    await visitSettings(page);
    const stored = await page.evaluate(() => localStorage.getItem('hushgrove:Settings'));
    assert.ok(stored && stored.startsWith('s:{'));
    await page.reload();
    await started(page);
    await mainScreen(page);
    assert.equal(await shown(page, 'difficultyButtonText').textContent(), refused);
    assert.ok(!(await coreLog(page)).some((l) => l.level === 'error'));
    await page.close();
  });

  test('"learn more" opens the app\'s own help page, served with the app', async () => {
    const page = await openApp(env, FAST);
    await mainScreen(page);
    // The new tab itself is the browser's; what the app asks it to open is recorded here.
    await page.evaluate(() => {
      window.openedUrls = [];
      window.open = (url) => {
        window.openedUrls.push(new URL(url, location.href).href);
        return null;
      };
    });
    await shown(page, 'settingsButton').click();
    await shown(page, 'learnMoreButton').click();
    await page.waitForFunction(() => window.openedUrls.length > 0);
    const [url] = await page.evaluate(() => window.openedUrls);
    assert.equal(new URL(url).origin, new URL(env.server.url).origin);
    assert.equal(new URL(url).pathname, '/help/en.html');
    await page.goto(url);
    assert.match(await page.evaluate(() => document.body.textContent), /HOW TO PLAY/);
    await page.close();
  });
});
