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

function adapterFor(context, page) {
  return {
    raw: page,
    evaluate: (expr) => page.evaluate(expr),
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
    args: ['--disable-background-networking', '--disable-component-update', '--no-first-run'],
    ignoreDefaultArgs: [NO_AUTOPLAY_RULE],
  });
  return {
    // intercept: [url glob, answer(url) -> {status, contentType, body} | 'abort' | 'hang'].
    async open(url, { size, locale, intercept } = {}) {
      const context = await browser.newContext({ viewport: size, locale });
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
      await page.goto(url);
      return adapterFor(context, page);
    },
    close: () => browser.close(),
  };
}

module.exports = { launch, chromiumPath, NO_AUTOPLAY_RULE };
