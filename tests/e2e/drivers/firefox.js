// Debian's firefox-esr, headless, under puppeteer-core over WebDriver BiDi (no driver binary).
// Each page gets a fresh browser context (user context).
'use strict';

const puppeteer = require('puppeteer-core');
const { findOnPath } = require('./tools');

function firefoxPath() {
  const found = process.env.FIREFOX || findOnPath(['firefox-esr', 'firefox']);
  if (!found) throw new Error('firefox-esr was not found on PATH (scripts/setup.sh installs it)');
  return found;
}

// The expression's value, awaited when it is a promise. Puppeteer's own evaluate hands the page a
// user activation, as a tap would, and a page could then sound before its first tap; so the script
// runs in the frame's realm without one, its value coming back as JSON.
async function evaluate(page, expr) {
  const realm = page.mainFrame().browsingContext.defaultRealm;
  const r = await realm.evaluate(`Promise.resolve().then(() => ${expr})
    .then((v) => (v === undefined ? '{"u":1}' : JSON.stringify({ v })))`, true,
  { resultOwnership: 'none', userActivation: false });
  if (r.type === 'exception') throw new Error(r.exceptionDetails.text);
  const value = JSON.parse(r.result.value);
  return value.u ? undefined : value.v;
}

function adapterFor(context, page) {
  return {
    raw: page,
    evaluate: (expr) => evaluate(page, expr),
    elementHandle: async (expr) => {
      const handle = await page.evaluateHandle(expr);
      const el = handle.asElement();
      if (!el) await handle.dispose();
      return el;
    },
    click: (h) => h.click(),
    fill: async (h, value) => {
      await h.evaluate((el) => {
        el.focus();
        el.select();
      });
      if (value === '') await page.keyboard.press('Backspace');
      else await page.keyboard.type(value);
    },
    // A chord such as "Shift+Tab" holds its modifiers around the last key, as Playwright does.
    press: async (key) => {
      const keys = key.split('+');
      const last = keys.pop();
      for (const k of keys) await page.keyboard.down(k);
      await page.keyboard.press(last);
      for (const k of keys.reverse()) await page.keyboard.up(k);
    },
    goto: (url) => page.goto(url),
    reload: () => page.reload(),
    back: () => page.goBack(),
    url: () => page.url(),
    screenshot: () => page.screenshot(),
    resize: (size) => page.setViewport(size),
    close: () => context.close(),
  };
}

async function launch() {
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: firefoxPath(),
    headless: true,
    extraPrefsFirefox: {
      'intl.accept_languages': 'en-US',
      // A phone's rule: no sound, Web Audio included, before the user's first tap.
      'media.autoplay.default': 5,
      'media.autoplay.block-webaudio': true,
      // Sticky activation: a page sounds once it was tapped (with 2, this Firefox lets an
      // AudioContext run untapped).
      'media.autoplay.blocking_policy': 0,
      // This machine has no sound device, and without one Firefox never lets an AudioContext run;
      // its mock output stands in for the device (decoding, the audio graph and the rule are real).
      'media.cubeb.force_mock_context': true,
    },
  });
  return {
    async open(url, { size } = {}) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      if (size) await page.setViewport(size);
      await page.goto(url);
      return adapterFor(context, page);
    },
    close: () => browser.close(),
  };
}

module.exports = { launch, firefoxPath };
