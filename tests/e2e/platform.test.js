// The browser half of the backend on its own: what the page computes for the core must equal what
// the native build computes.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { useServerAndBrowser, openApp, mainScreen, shown, coreLog, PHONE } = require('./harness');

// One server and one browser for the file's tests.
const env = useServerAndBrowser();

// Phones on the local network load the app over plain HTTP, where Web Crypto is missing and the
// page's own SHA-256 signs the narration-pack requests instead.
test('the page\'s own SHA-256 agrees with Web Crypto at every padding boundary', async () => {
  const context = await env.browser.newContext();
  const page = await openApp(context, env.server.url, '?nosw');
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
  await context.close();
});

// The core takes drags with y growing downward on every backend: the narrator's hidden screen
// opens on a downward drag over the logo and not on an upward one.
test('a downward drag on the logo opens the hidden narrator screen, an upward one does not', async () => {
  const context = await env.browser.newContext({ viewport: PHONE });
  const page = await openApp(context, env.server.url, '?nosw');
  await mainScreen(page);
  const box = await shown(page, 'logoImage').boundingBox();
  const x = box.x + box.width / 2;
  const y = box.y + box.height / 2;
  const drag = async (dy) => {
    await page.mouse.move(x, y);
    await page.mouse.down();
    for (let i = 1; i <= 6; i++) await page.mouse.move(x, y + (dy * i) / 6);
    await page.mouse.up();
  };
  await drag(-150);
  await page.waitForTimeout(200);
  assert.equal(await shown(page, 'easterEggPanel').count(), 0, 'an upward drag opened it');
  await drag(150);
  await shown(page, 'easterEggPanel').waitFor({ timeout: 5000 });
  assert.ok((await coreLog(page)).some((l) => l.text === 'Push EasterEgg State'));
  await context.close();
});
