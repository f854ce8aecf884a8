// The app starts on every load: WebKit's optimizing WebAssembly tier now and then makes a parse of
// valid content JSON fail while its compiler threads install new code (tools/wasm-tierup shows it
// without the app); the core then reads the text once more. WebKit loads the app 200 times in a
// row (one page, reloaded), the other engines fewer; the loads that needed a second read are told.
// A frame or a step of the start that throws is reported, and the app still reaches the main
// screen and plays on.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { forEachEngine, openApp, started, coreLog, pageErrors, shown, mainScreen } = require('./harness');

// Makes the core's frame number `at` throw once, before the core runs it or after (as the page's
// own code around it might). The module is caught as the page's script makes it; its entry points
// replace themselves on their first call, hence the property.
function throwInFrame({ at, after }) {
  let factory = null;
  Object.defineProperty(window, 'createHushgrove', {
    configurable: true,
    get: () => factory && ((options) => factory(options).then((module) => {
      let frame = module._hg_frame;
      let count = 0;
      const thrown = () => new Error(`frame ${at} was made to throw`);
      Object.defineProperty(module, '_hg_frame', {
        configurable: true,
        get: () => (...args) => {
          count++;
          if (count === at && !after) throw thrown();
          const due = frame(...args);
          if (count === at && after) throw thrown();
          return due;
        },
        set: (f) => {
          frame = f;
        },
      });
      return module;
    })),
    set: (f) => {
      factory = f;
    },
  });
}

// The device voices' list fails once, as the start asks for it.
function throwInVoices() {
  if (!window.speechSynthesis) return;
  const list = speechSynthesis.getVoices.bind(speechSynthesis);
  let thrown = false;
  speechSynthesis.getVoices = () => {
    if (thrown) return list();
    thrown = true;
    throw new Error('the voices were made to fail');
  };
}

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

  const throwing = [
    ['the first frame throws before the core runs it', [throwInFrame, { at: 1, after: false }], /frame 1 was made to throw/],
    ['a frame of the splash throws after the core ran it', [throwInFrame, { at: 5, after: true }], /frame 5 was made to throw/],
    ['the device voices fail as the start asks for them', [throwInVoices], /voices were made to fail/],
  ];
  for (const [what, init, reported] of throwing) {
    test(`${what}: it is reported, and the app reaches the main screen and plays on`,
      { skip: env.cannot('initScripts') }, async () => {
        const page = await openApp(env, '?nosw&timescale=20', { initScripts: [init] });
        await mainScreen(page);
        await shown(page, 'playButton').click({ timeout: 60000 });
        await shown(page, 'rolesPanel').locator('button:visible').first().waitFor({ timeout: 60000 });
        const errors = await pageErrors(page);
        assert.ok(errors.some((e) => reported.test(e)), `reported: ${JSON.stringify(errors)}`);
        await page.close();
      });
  }
});
