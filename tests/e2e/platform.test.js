// The browser half of the backend on its own: what the page computes for the core must equal what
// the native build computes.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { forEachEngine, openApp } = require('./harness');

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
});
