// Debian's Chromium under playwright-core. Each page gets a fresh browser context (profile).
'use strict';

const { chromium } = require('playwright-core');
const { findOnPath } = require('./tools');

// Playwright turns the browser's autoplay rule off by default; the pages keep a phone's rule, so
// that sound starts only from a tap, as in the other engines.
const NO_AUTOPLAY_RULE = '--autoplay-policy=no-user-gesture-required';

function chromiumPath() {
  const found = process.env.CHROMIUM || findOnPath(['chromium', 'chromium-browser']);
  if (!found) throw new Error('chromium was not found on PATH (scripts/setup.sh installs it)');
  return found;
}

// The expression's value, awaited when it is a promise. Playwright's own evaluate counts as a
// tap (it hands the page a user activation), which would let a page make sound or take the
// screen lock before any tap; this one does not, as the other engines' drivers do not.
async function evaluateWithoutActivation(cdp, expr) {
  const reply = await (await cdp).send('Runtime.evaluate', {
    expression: expr, returnByValue: true, awaitPromise: true, userGesture: false,
  });
  if (reply.exceptionDetails) {
    const details = reply.exceptionDetails;
    throw new Error((details.exception && details.exception.description) || details.text);
  }
  // A function's text (as Playwright takes it) is called.
  if (reply.result.type === 'function') return evaluateWithoutActivation(cdp, `(${expr})()`);
  return reply.result.value;
}

function adapterFor(context, page) {
  const cdp = context.newCDPSession(page);
  return {
    raw: page,
    evaluate: (expr) => evaluateWithoutActivation(cdp, typeof expr === 'function' ? `(${expr})()` : expr),
    elementHandle: async (expr) => (await page.evaluateHandle(expr)).asElement(),
    click: (h) => h.click({ timeout: 5000 }),
    fill: (h, value) => h.fill(value),
    press: (key) => page.keyboard.press(key),
    goto: (url) => page.goto(url),
    reload: () => page.reload(),
    back: () => page.goBack(),
    url: () => page.url(),
    screenshot: () => page.screenshot(),
    resize: (size) => page.setViewportSize(size),
    close: () => context.close(),
  };
}

async function launch() {
  const browser = await chromium.launch({
    executablePath: chromiumPath(),
    // Device voices (speechSynthesis) through speech-dispatcher, set up by scripts/test.d/50-web.sh.
    args: ['--disable-background-networking', '--disable-component-update', '--no-first-run',
      '--enable-speech-dispatcher'],
    ignoreDefaultArgs: [NO_AUTOPLAY_RULE],
  });
  return {
    // intercept: [url glob, answer(url) -> {status, contentType, body} | 'abort' | 'hang'].
    // initScripts: [[fn, arg], ...] run in every document before the page's own scripts.
    // downlink: bits per second of an emulated slow link (150 ms round trip).
    async open(url, { size, locale, intercept, initScripts = [], downlink } = {}) {
      const context = await browser.newContext({ viewport: size, locale });
      for (const [fn, arg] of initScripts) await context.addInitScript(fn, arg);
      if (intercept) {
        const [pattern, answerOf] = intercept;
        await context.route(pattern, (route) => {
          const answer = answerOf(route.request().url());
          if (answer === 'abort') return route.abort('connectionrefused');
          if (answer === 'hang') return undefined;
          return route.fulfill(answer);
        });
      }
      const page = await context.newPage();
      if (downlink) {
        const cdp = await context.newCDPSession(page);
        await cdp.send('Network.enable');
        await cdp.send('Network.emulateNetworkConditions', {
          offline: false, latency: 150, downloadThroughput: downlink / 8, uploadThroughput: 0.75e6 / 8,
        });
      }
      await page.goto(url);
      return adapterFor(context, page);
    },
    close: () => browser.close(),
  };
}

module.exports = { launch, chromiumPath, NO_AUTOPLAY_RULE };
