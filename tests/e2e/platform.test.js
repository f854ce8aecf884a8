// The browser half of the backend on its own: what the page computes for the core must equal what
// the native build computes.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { forEachEngine, openApp, mainScreen, shown, coreLog } = require('./harness');

forEachEngine((env) => {
  // Phones on the local network load the app over plain HTTP, where Web Crypto is missing and the
  // page's own SHA-256 signs the narration-pack requests instead.
  test('the page\'s own SHA-256 agrees with Web Crypto at every padding boundary', async () => {
    const page = await openApp(env, '?nosw');
    const mismatches = await page.evaluate(async () => {
      const lengths = [0, 1, 3, 55, 56, 57, 63, 64, 65, 119, 120, 1000, 70000];
      const bad = [];
      for (const n of lengths) {
        const bytes = new Uint8Array(n).map((_, i) => (i * 31 + n) & 255);
        const expected = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
        const actual = window.hushgrove.sha256Fallback(bytes);
        if (expected.join() !== actual.join()) bad.push(n);
      }
      return bad;
    });
    assert.deepEqual(mismatches, []);
    await page.close();
  });

  // The core takes drags with y growing downward on every backend: the narrator's hidden screen
  // opens on a downward drag over the logo and not on an upward one. The pointer events are
  // dispatched in the page, so every engine gets the same gesture.
  test('a downward drag on the logo opens the hidden narrator screen, an upward one does not', async () => {
    const page = await openApp(env, '?nosw');
    await mainScreen(page);
    const drag = (dy) => page.evaluate((dy) => {
      const logo = [...document.querySelectorAll('[data-name="logoImage"]')]
        .find((e) => e.offsetParent !== null);
      const box = logo.getBoundingClientRect();
      const x = box.left + box.width / 2, y = box.top + box.height / 2;
      const at = (type, cy, target) => target.dispatchEvent(new PointerEvent(type,
        { bubbles: true, pointerId: 7, clientX: x, clientY: cy, isPrimary: true }));
      at('pointerdown', y, logo);
      for (let i = 1; i <= 6; i++) at('pointermove', y + (dy * i) / 6, window);
      at('pointerup', y + dy, window);
    }, dy);
    await drag(-150);
    await page.waitForTimeout(300);
    assert.equal(await shown(page, 'easterEggPanel').isVisible(), false, 'an upward drag opened it');
    await drag(150);
    await shown(page, 'easterEggPanel').waitFor({ timeout: 5000 });
    assert.ok((await coreLog(page)).some((l) => l.text === 'Push EasterEgg State'));
    await page.close();
  });
});
