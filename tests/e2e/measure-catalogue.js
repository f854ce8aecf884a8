// Frame times of the community catalogue screen with a catalogue of 10,000 lists (not a test: it
// prints, it does not judge). hushgrove-server serves a database filled with `lists add`; the page
// records every animation frame and the browser's long-animation-frame entries, and the figures
// are taken from the moment the catalogue reply has arrived (its resource timing's responseEnd)
// until the screen shows every list and its loading panel is gone. Each run opens the screen in a
// fresh browser context (the buttons are built), then goes back to the word lists menu and opens
// it again (the same catalogue is fetched and reconciled with the buttons it already has).
//   node measure-catalogue.js [RUNS]   (expects build/web-root and a native build, as the tests do)
'use strict';

const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { ROOT, PHONE, serverBinary, startServer, launchBrowser, shown } = require('./harness');

const TOTAL_LISTS = 10000;

// A community database holding `total` lists: the seed lists and generated ones of every
// language, category and difficulty. Returns {db, remove()}.
function buildCatalogueDb(total = TOTAL_LISTS) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'hushgrove-catalogue-'));
  const seed = JSON.parse(fs.readFileSync(path.join(ROOT, 'content/community/seed.json'), 'utf8'));
  const locales = seed.meta.locales;
  const categories = seed.meta.categories.length - 1;
  const lists = [];
  for (let i = 1; lists.length < total - seed.lists.length; i++) {
    const id = String(i).padStart(5, '0');
    lists.push({
      listname: `Catalogue list ${id}`,
      authname: 'Load test',
      difficulty: ['3', '5', '7', '9'][i % 4],
      category: String(1 + (i % categories)),
      Language: locales[i % locales.length],
      wordlist: Array.from({ length: 12 }, (_, k) => `word${id}${String.fromCharCode(97 + k)}`).join(','),
    });
  }
  const file = path.join(dir, 'lists.json');
  fs.writeFileSync(file, JSON.stringify(lists));
  const db = path.join(dir, 'community.sqlite3');
  const run = spawnSync(serverBinary(), ['lists', 'add', file, '--db', db],
    { encoding: 'utf8', maxBuffer: 64 << 20 });
  if (run.status !== 0) throw new Error(`lists add failed (${run.status}): ${run.stderr}`);
  return { db, remove: () => fs.rmSync(dir, { recursive: true, force: true }) };
}

// Installed before the page's own scripts: every animation frame's time and the long ones.
function recorderScript() {
  performance.setResourceTimingBufferSize(100000);
  window.__frames = [];
  const tick = (t) => {
    window.__frames.push(t);
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
  // The catalogue screen logs the number of its buttons when it has reconciled a reply.
  window.__reconciled = 0;
  const info = console.info;
  console.info = function (...args) {
    if (String(args[0]).includes('communityListButtons.Count = ')) window.__reconciled++;
    return info.apply(this, args);
  };
  window.__loaf = [];
  try {
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) {
        window.__loaf.push({
          start: e.startTime,
          duration: e.duration,
          renderStart: e.renderStart,
          styleAndLayoutStart: e.styleAndLayoutStart,
          blocking: e.blockingDuration,
          scripts: e.scripts.map((s) => ({ invoker: s.invoker, start: s.startTime, duration: s.duration })),
        });
      }
    }).observe({ type: 'long-animation-frame', buffered: true });
  } catch (e) {
    /* a browser without the entry type: the frame times alone */
  }
}

// Waits until the catalogue has reconciled one more reply, holds `count` buttons and its loading
// panel is gone.
function catalogueShown(page, count, replies) {
  return page.waitForFunction(([n, r]) => {
    const loading = [...document.querySelectorAll('[data-name="loadingPanel"]')].some((e) => e.offsetParent);
    const lists = document.querySelectorAll('[data-name="communityListButtonTemplate"]:not(.hg-template)');
    return window.__reconciled >= r && !loading && lists.length >= n;
  }, [count, replies], { timeout: 120000, polling: 100 });
}

// The frames between the last catalogue reply's arrival (or `from`) and `until`.
function framesSinceReply(page, until, from) {
  return page.evaluate(([end, start]) => {
    const replies = performance.getEntriesByType('resource').filter((e) => e.name.includes('rm=search'));
    const arrived = start === undefined ? replies[replies.length - 1].responseEnd : start;
    const f = window.__frames;
    const deltas = [];
    for (let i = 1; i < f.length; i++) {
      if (f[i] > arrived && f[i - 1] < end) deltas.push({ at: f[i - 1], ms: f[i] - f[i - 1] });
    }
    const worst = deltas.reduce((a, b) => (b.ms > a.ms ? b : a), { at: 0, ms: 0 });
    const long = window.__loaf.filter((e) => e.start + e.duration > arrived && e.start < end);
    const longest = long.reduce((a, b) => (!a || b.duration > a.duration ? b : a), null);
    let split = null;
    if (longest) {
      const scriptMs = longest.scripts.reduce((s, x) => s + x.duration, 0);
      split = {
        script: Math.round(scriptMs),
        styleLayout: Math.round(longest.start + longest.duration - (longest.styleAndLayoutStart || longest.renderStart)),
        invokers: [...new Set(longest.scripts.filter((s) => s.duration > 5).map((s) => s.invoker))],
      };
    }
    const slow = deltas.filter((d) => d.ms > 33).slice(0, 12).map((d) => Math.round(d.ms));
    return {
      slow,
      shownAfter: Math.round(end - arrived),
      frames: deltas.length,
      maxFrame: Math.round(worst.ms * 10) / 10,
      over50: deltas.filter((d) => d.ms > 50).length,
      longestFrame: longest ? Math.round(longest.duration) : 0,
      split,
    };
  }, [until, from]);
}

async function openCatalogue(page) {
  const replies = await page.evaluate(() => window.__reconciled);
  await shown(page, 'communityListsButton').click();
  await catalogueShown(page, TOTAL_LISTS, replies + 1);
  const end = await page.evaluate(() => performance.now());
  await page.waitForTimeout(300); // let the frame after the last change be recorded
  return framesSinceReply(page, end);
}

// Not the reply's handling, for comparison: the filter screen's Apply showing only the English
// hard lists, which shows and hides buttons all over the catalogue in one frame.
async function applyFilter(page) {
  await shown(page, 'filterButton').click();
  await shown(page, 'languageFilterButton').click(); // English
  for (let i = 0; i < 3; i++) await shown(page, 'difficultyFilterButton').click(); // Hard
  const start = await page.evaluate(() => performance.now());
  await shown(page, 'applyButton').click();
  await page.waitForFunction(() => {
    const summary = [...document.querySelectorAll('[data-name="filterSummaryText"]')].find((e) => e.offsetParent);
    return summary && summary.textContent.includes('Hard');
  });
  await page.waitForTimeout(500);
  const end = await page.evaluate(() => performance.now());
  return framesSinceReply(page, end, start);
}

async function main() {
  const runs = Number(process.argv[2]) || 3;
  const catalogue = buildCatalogueDb();
  const server = await startServer({ db: catalogue.db });
  const browser = await launchBrowser();
  const results = [];
  try {
    for (let i = 0; i < runs; i++) {
      const context = await browser.newContext({ viewport: PHONE, serviceWorkers: 'block' });
      await context.addInitScript(recorderScript);
      const page = await context.newPage();
      await page.goto(server.url + '?nosw&timescale=20');
      await shown(page, 'mainPanel').waitFor({ timeout: 60000 });
      await shown(page, 'splashPanel').waitFor({ state: 'hidden', timeout: 60000 });
      // The splash at test speed, the catalogue at the speed of a real table.
      await page.evaluate(() => window.hushgrove.setTimeScale(1));
      await shown(page, 'settingsButton').click();
      await shown(page, 'wordListsEditButton').click();
      const first = await openCatalogue(page);
      await shown(page, 'backButton').click();
      const again = await openCatalogue(page);
      const filter = await applyFilter(page);
      results.push({ first, again, filter });
      await context.close();
    }
  } finally {
    await browser.close();
    await server.stop();
    catalogue.remove();
  }
  const line = (name, r) => `  ${name}: shown ${r.shownAfter} ms after the reply, ${r.frames} frames, ` +
    `max frame ${r.maxFrame} ms, ${r.over50} over 50 ms; longest animation frame ${r.longestFrame} ms` +
    ` [frames over 33 ms: ${r.slow.join(', ')}]` + (r.split ? ` (script ${r.split.script} ms [${r.split.invokers.join(', ')}], style+layout+paint ${r.split.styleLayout} ms)` : '');
  console.log(`Community catalogue of ${TOTAL_LISTS} lists, ${runs} runs (phone viewport, loopback):`);
  results.forEach((r, i) => {
    console.log(`run ${i + 1}`);
    console.log(line('first visit (buttons built)', r.first));
    console.log(line('return visit (buttons reconciled)', r.again));
    console.log(line('filter applied (not a reply; from the tap on Apply)', r.filter).replace('after the reply', 'after the tap'));
  });
  const worst = Math.max(...results.flatMap((r) => [r.first.maxFrame, r.again.maxFrame]));
  console.log(`worst frame over all runs: ${worst} ms`);
}

if (require.main === module) {
  main().catch((e) => {
    console.error(e);
    process.exit(1);
  });
}

module.exports = { TOTAL_LISTS, buildCatalogueDb };
