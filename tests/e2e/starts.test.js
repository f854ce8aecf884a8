// The app starts on every load: WebKit's optimizing WebAssembly tier now and then makes a parse of
// valid content JSON fail while its compiler threads install new code (tools/wasm-tierup shows it
// without the app); the core then reads the text once more. WebKit loads the app 200 times in a
// row (one page, reloaded), the other engines fewer; the loads that needed a second read are told.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { forEachEngine, openApp, started, coreLog } = require('./harness');

const LOADS = { webkit: 200, chromium: 30, firefox: 30 };

forEachEngine((env) => {
  const loads = LOADS[env.name];
  test(`the app starts on each of ${loads} loads in a row`, async (t) => {
    const page = await openApp(env, '?nosw');
    const failures = [];
    const secondReads = [];
    for (let i = 2; i <= loads; i++) {
      await page.reload();
      try {
        await started(page);
        const log = await coreLog(page);
        const errors = log.filter((l) => l.level === 'error').map((l) => l.text);
        if (errors.length) failures.push(`load ${i}: ${errors.join('; ')}`);
        if (log.some((l) => /second try/.test(l.text))) secondReads.push(i);
      } catch (e) {
        failures.push(`load ${i}: ${e.message}`);
      }
    }
    if (secondReads.length) t.diagnostic(`content read a second time on loads ${secondReads.join(', ')}`);
    assert.deepEqual(failures, []);
    await page.close();
  });
});
