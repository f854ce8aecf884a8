// Screenshots of the screens a table looks at most (not a test: it takes pictures, it does not
// judge): the main screen, a night step, the day, the vote and the audio settings, in English and
// German, for comparing a look before and after a change. Each set is taken as a phone shows it
// (360x640), at 200 % zoom (the same phone at 180x320 CSS px, two device pixels each) and with the
// browser's text at 200 %.
//   node shoot-screens.js NAME    (expects build/web-root and a native build; writes
//                                  test-artifacts/comfort/NAME/<locale>-<set>-<screen>.png)
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { startServer, launchBrowser, ARTIFACTS, ROOT } = require('./harness');

const SETS = [
  { name: 'phone', viewport: { width: 360, height: 640 }, scale: 1, text: 1 },
  { name: 'zoom200', viewport: { width: 180, height: 320 }, scale: 2, text: 1 },
  { name: 'text200', viewport: { width: 360, height: 640 }, scale: 1, text: 2 },
];
const LOCALES = ['en', 'de'];
const table = (code) => JSON.parse(fs.readFileSync(path.join(ROOT, 'content/strings', `${code}.json`), 'utf8'));

const shown = (page, name) => page.locator(`[data-name="${name}"]:visible`).first();
const isShown = (name) => [...document.querySelectorAll(`[data-name="${name}"]`)].some((e) => e.offsetParent);

// Waits for a game moment and slows the clock to a crawl in the frame it came, so that the
// screen holds still for its picture.
async function holdWhen(page, predicate, arg) {
  await page.evaluate(({ source, a }) => {
    window.hgHeld = false;
    const test = new Function('arg', `return (${source})(arg);`);
    const watch = () => {
      if (test(a)) {
        window.hushgrove.setTimeScale(1e-4);
        window.hgHeld = true;
      } else requestAnimationFrame(watch);
    };
    watch();
  }, { source: predicate.toString(), a: arg === undefined ? null : arg });
  await page.waitForFunction(() => window.hgHeld === true, null, { timeout: 120000, polling: 50 });
  await page.waitForTimeout(300); // the frame after the hold drawn
}
const thaw = (page) => page.evaluate(() => window.hushgrove.setTimeScale(20));

async function shootSet(browser, server, set, locale, dir) {
  const context = await browser.newContext({ viewport: set.viewport, deviceScaleFactor: set.scale, serviceWorkers: 'block' });
  const page = await context.newPage();
  if (set.text !== 1) {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Page.setFontSizes', { fontSizes: { standard: 16 * set.text, fixed: 13 * set.text } });
  }
  await page.goto(server.url + '?nosw&timescale=20&seed=5');
  await page.evaluate((code) => localStorage.setItem('hushgrove-locale', code), locale);
  await page.reload();
  await shown(page, 'mainPanel').waitFor({ timeout: 60000 });
  await page.waitForFunction(() => ![...document.querySelectorAll('[data-name="splashPanel"]')].some((e) => e.offsetParent),
    null, { timeout: 60000 });
  const shot = async (screen) => {
    await page.waitForTimeout(300);
    await page.screenshot({ path: path.join(dir, `${locale}-${set.name}-${screen}.png`) });
  };
  await shot('main');

  await shown(page, 'settingsButton').click();
  await shown(page, 'audioEditButton').click();
  await shown(page, 'audioSettingsPanel').waitFor();
  await shot('audio');
  await page.locator('[data-name="audioSettingsPanel"]:visible [data-name="backButton"]:visible').first().click();
  await shown(page, 'settingsPanel').waitFor();
  await page.locator('[data-name="settingsPanel"]:visible [data-name="backButton"]:visible').first().click();
  await shown(page, 'mainPanel').waitFor();

  const t = table(locale);
  await shown(page, 'playButton').click();
  await page.locator('[data-name="rolesPanel"]:visible button:visible').first().click({ timeout: 60000 });
  await page.locator('[data-name="magicWordChoicesPanel"]:visible button:visible').first().click({ timeout: 60000 });
  await holdWhen(page, (texts) => [...document.querySelectorAll('[data-name="largePortraitText"]')]
    .some((e) => e.offsetParent && texts.includes(e.textContent)), [t.werewolf_wake, t.werewolves_wake]);
  await shot('night');
  await thaw(page);
  await holdWhen(page, isShown, 'correctButton');
  await shot('day');
  await thaw(page);
  await shown(page, 'correctButton').click();
  await holdWhen(page, isShown, 'voteNowButton');
  await shot('vote');
  await context.close();
}

(async () => {
  const name = process.argv[2];
  if (!name || !/^[\w-]+$/.test(name)) throw new Error('usage: node shoot-screens.js NAME (letters, digits, - and _)');
  const dir = path.join(ARTIFACTS, 'comfort', name);
  fs.mkdirSync(dir, { recursive: true });
  const server = await startServer();
  const browser = await launchBrowser();
  try {
    for (const locale of LOCALES) {
      for (const set of SETS) await shootSet(browser, server, set, locale, dir);
    }
    console.log(`screenshots in ${path.relative(ROOT, dir)}`);
  } finally {
    await browser.close();
    await server.stop();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
