// The app starts on every load: WebKit's optimizing WebAssembly tier once made about one start in
// thirty fail while reading the content bundle, so WebKit loads the app 200 times in a row (one
// page, reloaded), the other engines fewer.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { forEachEngine, openApp, started, coreLog } = require('./harness');

const LOADS = { webkit: 200, chromium: 30, firefox: 30 };

forEachEngine((env) => {
  const loads = LOADS[env.name];
  test(`the app starts on each of ${loads} loads in a row`, { todo: env.knownFault('starts') }, async () => {
    const page = await openApp(env, '?nosw');
    const failures = [];
    for (let i = 2; i <= loads; i++) {
      await page.reload();
      try {
        await started(page);
        const errors = (await coreLog(page)).filter((l) => l.level === 'error').map((l) => l.text);
        if (errors.length) failures.push(`load ${i}: ${errors.join('; ')}`);
      } catch (e) {
        failures.push(`load ${i}: ${e.message}`);
      }
    }
    assert.deepEqual(failures, []);
    await page.close();
  });
});
