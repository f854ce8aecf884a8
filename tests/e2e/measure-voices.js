// The voice picker on a phone with 13,362 voices (not a test: it prints, it does not judge): the
// time from the tap on the audio screen's voice button until the picker's first rows are drawn,
// from typing into the search until the one matching row is drawn, and from a tap on "Show more"
// until the next page is drawn; the longest animation frame of each. The device's voices are
// given to the page before the app starts (conditions.js).
//   node measure-voices.js [RUNS]   (expects build/web-root and a native build, as the tests do)
'use strict';

const { PHONE, startServer, launchBrowser } = require('./harness');
const { deviceWithVoices } = require('./conditions');

const VOICES = 13362;

// Resolves once `ready()` holds in the page, with the time since `start` and the longest frame.
function timeUntil(page, ready) {
  return page.evaluate((src) => new Promise((done) => {
    const check = new Function(`return (${src})();`);
    const start = window.__mark;
    let last = start;
    let longest = 0;
    const tick = (now) => {
      longest = Math.max(longest, now - last);
      last = now;
      if (check()) done({ ms: Math.round(performance.now() - start), longestFrameMs: Math.round(longest) });
      else requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  }), ready.toString());
}

const mark = (page) => page.evaluate(() => { window.__mark = performance.now(); });
const rows = () => [...document.querySelectorAll('[data-name="voiceRow"]')].filter((e) => e.offsetParent).length;

async function run(browser, url) {
  const context = await browser.newContext({ viewport: PHONE });
  await context.addInitScript(deviceWithVoices, { count: VOICES });
  const page = await context.newPage();
  await page.goto(url + '?nosw');
  await page.waitForFunction(() => window.hushgrove && window.hushgrove.started);
  await page.locator('[data-name="splashPanel"]').waitFor({ state: 'hidden', timeout: 60000 });
  await page.locator('[data-name="settingsButton"]:visible').click();
  await page.locator('[data-name="audioEditButton"]:visible').click();
  const figures = {};
  await mark(page);
  await page.locator('[data-name="narratorVoiceButton"]:visible').click();
  figures.open = await timeUntil(page, () => [...document.querySelectorAll('[data-name="voiceRow"]')]
    .filter((e) => e.offsetParent).length >= 50);
  figures.shownRows = await page.evaluate(rows);
  await mark(page);
  await page.locator('[data-name="moreVoicesButton"]:visible').click();
  figures.nextPage = await timeUntil(page, () => [...document.querySelectorAll('[data-name="voiceRow"]')]
    .filter((e) => e.offsetParent).length >= 100);
  await mark(page);
  await page.locator('[data-name="voiceSearchInput"]:visible').fill('marguerite');
  figures.search = await timeUntil(page, () => [...document.querySelectorAll('[data-name="voiceRow"]')]
    .filter((e) => e.offsetParent).length === 1);
  figures.count = await page.locator('[data-name="voiceCountText"]:visible').textContent();
  await context.close();
  return figures;
}

(async () => {
  const runs = Number(process.argv[2]) || 3;
  const server = await startServer();
  const browser = await launchBrowser();
  try {
    for (let i = 0; i < runs; i++) console.log(JSON.stringify(await run(browser, server.url)));
  } finally {
    await browser.close();
    await server.stop();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
