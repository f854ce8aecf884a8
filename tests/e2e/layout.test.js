// The layout audit: every screen a table sees (a dealt game's too), at the phone, landscape and
// tablet sizes, in English, German and the locale with the longest texts, checked by
// layout-checks.js (placement, fit, words, overlap, icons, contrast, target size) and by axe-core
// (no serious or critical violation).
// Screenshots of the matrix go to test-artifacts/layout/<locale>/, the findings of a locale to
// test-artifacts/layout/findings-<locale>.txt. One browser (Chromium), one page per
// locale: the screens are reached by tapping, each is checked at every size by resizing the page,
// and a game's screens hold still while they are checked (the frame clock is slowed to a crawl).
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { forEachEngine, ROOT, ARTIFACTS, openApp, started, pageErrors, shown, mainScreen } = require('./harness');
const { layoutFindings } = require('./layout-checks');
const { deviceWithVoices } = require('./conditions');

const VIEWPORTS = [[320, 568], [360, 640], [390, 844], [430, 932], [844, 390], [768, 1024], [1024, 768]]
  .map(([width, height]) => ({ width, height }));
const OUT = path.join(ARTIFACTS, 'layout');
const AXE = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const table = (code) => JSON.parse(fs.readFileSync(path.join(ROOT, 'content/strings', `${code}.json`), 'utf8'));
const shipped = JSON.parse(fs.readFileSync(path.join(ROOT, 'content/strings/locales.json'), 'utf8')).map((l) => l.code);

// The locale whose captions are longest: the sum of its texts for the keys English keeps short
// (captions, buttons, titles; not the narration or the help).
function longestLocale() {
  const en = table('en');
  const shortKeys = Object.keys(en).filter((k) => typeof en[k] === 'string' && en[k].length < 40);
  const size = (code) => {
    const t = table(code);
    return shortKeys.reduce((n, k) => n + (typeof t[k] === 'string' ? t[k].length : 0), 0);
  };
  return shipped.filter((c) => c !== 'en' && c !== 'de').sort((a, b) => size(b) - size(a))[0];
}
const LOCALES = ['en', 'de', longestLocale()];

// ---- The page: the calls that touch the browser, all through the driver-neutral page ----

// The app in `locale` (stored as the player's choice, so every engine can take it) at `viewport`,
// on a phone with thousands of voices (so the voice picker has pages, groups and long names).
async function newPage(env, locale, viewport) {
  const page = await openApp(env, '?nosw&timescale=20&seed=5',
    { size: viewport, initScripts: [[deviceWithVoices, { count: 5000 }]] });
  await run(page, (code) => {
    localStorage.setItem('hushgrove-locale', code);
    return true;
  }, locale);
  await reload(page);
  return page;
}
const resize = (page, viewport) => page.resize(viewport);
const run = (page, fn, arg) => page.evaluate(fn, arg);
const tap = (page, name) => shown(page, name).click({ timeout: 20000 });
const tapIn = (page, panel, name) => shown(page, panel).locator(`[data-name="${name}"]:visible`).first().click({ timeout: 20000 });
const pressBack = (page) => page.keyboard.press('Escape');
const isShown = (page, name) => shown(page, name).isVisible();
const waitShown = (page, name, timeout = 60000) => shown(page, name).waitFor({ timeout });
const capture = (page, dir, name) => page.screenshot(dir, name);
const reload = async (page) => {
  await page.reload();
  await started(page);
};
const waitUntil = (page, fn, arg, timeout = 120000) => page.waitForFunction(fn, arg, { timeout, polling: 50 });

// ---- Holding a screen still ----

const CRAWL = 1e-4;
const thaw = (page) => run(page, () => window.hushgrove.setTimeScale(20));

// Waits until the page has drawn and its DOM stayed the same for a few frames.
function settle(page) {
  return run(page, () => new Promise((done) => {
    let quiet = 0;
    let frames = 0;
    const seen = new MutationObserver(() => { quiet = 0; });
    seen.observe(document.getElementById('app'), { subtree: true, childList: true, attributes: true, characterData: true });
    const tick = () => {
      if (++quiet >= 4 || ++frames > 120) {
        seen.disconnect();
        done();
      } else requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  }));
}

// ---- The checks of one screen ----

async function axeFindings(page) {
  const has = await run(page, () => !!window.axe);
  if (!has) await run(page, (src) => { (0, eval)(src); }, AXE);
  return run(page, async () => {
    const result = await window.axe.run(document.getElementById('app'), {
      runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] },
      resultTypes: ['violations'],
    });
    return result.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical')
      .map((v) => `axe ${v.id} (${v.impact}): ${v.nodes.slice(0, 3).map((n) => n.target.join(' ')).join(', ')}`);
  });
}

// Checks the screen shown now at every size; the findings are kept, keyed by cell.
async function auditScreen(page, locale, screen, findings) {
  const dir = path.join(OUT, locale);
  fs.mkdirSync(dir, { recursive: true });
  for (const vp of VIEWPORTS) {
    await resize(page, vp);
    await settle(page);
    const cell = `${screen} ${vp.width}x${vp.height} ${locale}`;
    for (const f of await run(page, layoutFindings)) findings.push(`${cell}: ${f}`);
    if (vp === VIEWPORTS[1]) for (const f of await axeFindings(page)) findings.push(`${cell}: ${f}`);
    await capture(page, dir, `${screen}-${vp.width}x${vp.height}`);
  }
  await resize(page, VIEWPORTS[2]);
}

// ---- The way to each screen ----

const loadingGone = () => ![...document.querySelectorAll('[data-name="loadingPanel"]')].some((e) => e.offsetParent);

// Screens of the settings hub, each reached from it by one button and left by Back.
const SETTINGS = [
  ['help', 'helpButton', 'helpPanel'],
  ['audio', 'audioEditButton', 'audioSettingsPanel'],
  ['timers', 'timersEditButton', 'timersSettingsPanel'],
];
const OTHER = [
  ['difficulty', 'difficultyButton', 'difficultySettingsPanel'],
  ['mayor-choice', 'mayorChoiceButton', 'mayorChoiceSettingsPanel'],
  ['random-sayings', 'randomSayingsButton', 'randomSayingsSettingsPanel'],
  ['deluxe-options', 'deluxeOptionsButton', 'deluxeOptionsSettingsPanel'],
  ['language', 'languageButton', 'languageSettingsPanel'],
];

// Taps `button`, waits for `panel` and checks the screen as `screen`.
async function visit(page, button, panel, locale, screen, findings) {
  await tap(page, button);
  await waitShown(page, panel);
  await auditScreen(page, locale, screen, findings);
}

// Back on the screen `from` (screens may lie over each other), until `to` is shown.
async function back(page, from, to) {
  await tapIn(page, from, 'backButton');
  await waitShown(page, to, 20000);
}

async function auditMenus(page, locale, findings) {
  await mainScreen(page);
  await auditScreen(page, locale, 'main', findings);
  await visit(page, 'settingsButton', 'settingsPanel', locale, 'settings', findings);
  for (const [screen, button, panel] of SETTINGS) {
    await visit(page, button, panel, locale, screen, findings);
    if (screen === 'audio') {
      await visit(page, 'narratorVoiceButton', 'narratorVoicePanel', locale, 'voice-picker', findings);
      await back(page, 'narratorVoicePanel', panel);
    }
    await back(page, panel, 'settingsPanel');
  }
  await visit(page, 'otherEditButton', 'otherSettingsPanel', locale, 'other', findings);
  for (const [screen, button, panel] of OTHER) {
    if (!(await isShown(page, button))) continue;
    await visit(page, button, panel, locale, screen, findings);
    await back(page, panel, 'otherSettingsPanel');
  }
  await back(page, 'otherSettingsPanel', 'settingsPanel');

  await visit(page, 'wordListsEditButton', 'wordListsSettingsPanel', locale, 'word-lists', findings);
  await visit(page, 'builtinListsButton', 'builtinListsSettingsPanel', locale, 'builtin-lists', findings);
  await back(page, 'builtinListsSettingsPanel', 'wordListsSettingsPanel');
  await visit(page, 'customListsButton', 'customListsSettingsPanel', locale, 'custom-lists-empty', findings);
  await visit(page, 'newButton', 'editCustomListSettingsPanel', locale, 'editor', findings);
  await back(page, 'editCustomListSettingsPanel', 'customListsSettingsPanel');
  await back(page, 'customListsSettingsPanel', 'wordListsSettingsPanel');
  await tap(page, 'communityListsButton');
  await waitShown(page, 'communityListsSettingsPanel');
  await waitUntil(page, () => {
    const loading = [...document.querySelectorAll('[data-name="loadingPanel"]')].some((e) => e.offsetParent);
    return !loading && document.querySelector('[data-name="communityListButtonTemplate"]:not(.hg-template)');
  }, null, 60000);
  await auditScreen(page, locale, 'community-lists', findings);
  await visit(page, 'filterButton', 'communityListsFilterSettingsPanel', locale, 'community-filter', findings);
  await tapIn(page, 'communityListsFilterSettingsPanel', 'applyButton');
  await waitShown(page, 'communityListsSettingsPanel');
  await shown(page, 'communityListContent').locator('[data-name="listButton"]:visible').first().click();
  await waitShown(page, 'communityListViewSettingsPanel');
  await waitUntil(page, loadingGone, null, 60000);
  await visit(page, 'previewButton', 'previewText', locale, 'community-list', findings);
  // The list's screen leaves by Close where it shows one, else by the back key (Escape).
  for (let i = 0; i < 3 && !(await isShown(page, 'communityListsSettingsPanel')); i++) {
    if (await isShown(page, 'closeButton')) await tapIn(page, 'communityListViewSettingsPanel', 'closeButton');
    else await pressBack(page);
    await waitShown(page, 'communityListsSettingsPanel', 5000).catch(() => {});
  }
  await waitShown(page, 'communityListsSettingsPanel', 10000);
  await back(page, 'communityListsSettingsPanel', 'wordListsSettingsPanel');
  await back(page, 'wordListsSettingsPanel', 'settingsPanel');
  await back(page, 'settingsPanel', 'mainPanel');
}

// The editions (their number in the stored settings) and their largest player count.
const EDITIONS = [['classic', 0, 11], ['deluxe', 2, 20], ['base', 1, 10]];

// Stores the edition and one player fewer than `count` in the settings (the settings screen shows
// the editions in English only), reloads, and steps the count up once so that the preset of
// `count` players is selected.
async function configure(page, edition, count) {
  await run(page, ([e, n]) => {
    const write = () => {
      const key = 'hushgrove:Settings';
      const stored = localStorage.getItem(key);
      const settings = stored && stored.startsWith('s:') ? JSON.parse(stored.slice(2)) : {};
      Object.assign(settings, { edition: e, playerCount: n - 1 });
      localStorage.setItem(key, 's:' + JSON.stringify(settings));
    };
    write();
    window.addEventListener('pagehide', write); // after the core stored its own on leaving
  }, [edition, count]);
  await reload(page);
  await mainScreen(page);
  const caption = () => shown(page, 'playerCountButtonText').textContent();
  const before = await caption();
  await tap(page, 'playerCountButton');
  await waitUntil(page, (old) => {
    const el = [...document.querySelectorAll('[data-name="playerCountButtonText"]')].find((e) => e.offsetParent);
    return el && el.textContent !== old;
  }, before, 10000);
  assert.equal(Number((/\d+/.exec(await caption()) || [])[0]), count, 'the player count');
}

// Waits for a game moment and holds the clock in the frame it came, before it can pass: a watcher
// in the page tests `predicate(arg)` on every animation frame and slows the clock when it holds.
async function holdWhen(page, predicate, arg) {
  await run(page, ({ source, a, crawl }) => {
    window.hgHeld = false;
    const test = new Function('arg', `return (${source})(arg);`);
    const watch = () => {
      if (test(a)) {
        window.hushgrove.setTimeScale(crawl);
        window.hgHeld = true;
      } else requestAnimationFrame(watch);
    };
    watch();
    return true;
  }, { source: predicate.toString(), a: arg === undefined ? null : arg, crawl: CRAWL });
  await waitUntil(page, () => window.hgHeld === true);
}

const shownNow = (name) => [...document.querySelectorAll(`[data-name="${name}"]`)].some((e) => e.offsetParent);

async function auditGames(page, locale, findings) {
  const t = table(locale);
  for (const [edition, number, count] of EDITIONS) {
    await configure(page, number, count);
    await tap(page, 'playButton');
    await holdWhen(page, () => [...document.querySelectorAll('[data-name="rolesPanel"] button')].some((e) => e.offsetParent));
    await auditScreen(page, locale, `mayor-pick-${edition}-${count}`, findings);
  }
  // The Base game goes on: the word, the werewolves, the day, the vote and the end.
  await thaw(page);
  await shown(page, 'rolesPanel').locator('button:visible').first().click();
  await holdWhen(page, () => [...document.querySelectorAll('[data-name="magicWordChoicesPanel"] button')].some((e) => e.offsetParent));
  await auditScreen(page, locale, 'word-choice', findings);
  await thaw(page);
  await shown(page, 'magicWordChoicesPanel').locator('button:visible').first().click();
  const wake = [t.werewolf_wake, t.werewolves_wake];
  await holdWhen(page, (texts) => [...document.querySelectorAll('[data-name="largePortraitText"]')]
    .some((e) => e.offsetParent && texts.includes(e.textContent)), wake);
  await auditScreen(page, locale, 'werewolves', findings);
  await thaw(page);
  await holdWhen(page, shownNow, 'correctButton');
  await auditScreen(page, locale, 'day', findings);
  await thaw(page);
  await tap(page, 'correctButton');
  await holdWhen(page, shownNow, 'voteNowButton');
  await auditScreen(page, locale, 'vote', findings);
  await thaw(page);
  // Each further vote is cut short with Vote now until the end buttons come.
  for (let i = 0; i < 8 && !(await run(page, shownNow, 'playAgainButton')); i++) {
    await waitUntil(page, () => ['voteNowButton', 'playAgainButton'].some((n) =>
      [...document.querySelectorAll(`[data-name="${n}"]`)].some((e) => e.offsetParent)));
    if (await run(page, shownNow, 'voteNowButton')) {
      await tap(page, 'voteNowButton').catch(() => {}); // its own timer may end the vote first
      await waitUntil(page, (n) => ![...document.querySelectorAll(`[data-name="${n}"]`)].some((e) => e.offsetParent), 'voteNowButton');
    }
  }
  await holdWhen(page, shownNow, 'playAgainButton');
  await auditScreen(page, locale, 'end', findings);
}

// A four-player game the phone deals and counts (stored settings): the timer settings with the
// token counts, the players screen, the phone handed round, the day's token buttons, who was
// pointed at, and the end with every role.
async function auditDealtGame(page, locale, findings) {
  await run(page, () => {
    const write = () => {
      const key = 'hushgrove:Settings';
      const stored = localStorage.getItem(key);
      const settings = stored && stored.startsWith('s:') ? JSON.parse(stored.slice(2)) : {};
      Object.assign(settings, { edition: 1, playerCount: 4, dealRoles: true, answerTokens: true,
        playerNames: ['Anna', 'Bartholomew-Maximilian', 'Cleo', 'Dan'] });
      localStorage.setItem(key, 's:' + JSON.stringify(settings));
    };
    write();
    window.addEventListener('pagehide', write); // after the core stored its own on leaving
    return true;
  });
  await reload(page);
  await mainScreen(page);
  await tap(page, 'settingsButton');
  await waitShown(page, 'settingsPanel');
  await visit(page, 'timersEditButton', 'timersSettingsPanel', locale, 'timers-tokens', findings);
  await back(page, 'timersSettingsPanel', 'settingsPanel');
  await back(page, 'settingsPanel', 'mainPanel');
  // The players screen, then the phone handed round: the long name's turn is checked with its
  // card held up and without.
  await visit(page, 'playButton', 'playersPanel', locale, 'players', findings);
  await tap(page, 'dealButton');
  for (let seat = 0; seat < 4; seat++) {
    await waitShown(page, 'passHoldButton');
    if (seat === 1) await auditScreen(page, locale, 'pass', findings);
    await shown(page, 'passHoldButton').evaluate((el) => {
      el.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true, pointerId: 11, isPrimary: true }));
      return true;
    });
    await waitShown(page, 'passCard');
    if (seat === 1) await auditScreen(page, locale, 'pass-card', findings);
    await run(page, () => window.dispatchEvent(new PointerEvent('pointerup', { bubbles: true, pointerId: 11 })));
    await tap(page, 'passNextButton');
  }
  await waitShown(page, 'magicWordChoicesPanel', 120000);
  await shown(page, 'magicWordChoicesPanel').locator('button:visible').first().click();
  await holdWhen(page, () => [...document.querySelectorAll('[data-name="answerTokenButtons"] button')].some((e) => e.offsetParent));
  await auditScreen(page, locale, 'day-tokens', findings);
  await thaw(page);
  await tap(page, 'outOfTokensButton');
  await waitShown(page, 'voteNowButton', 120000);
  await tap(page, 'voteNowButton').catch(() => {}); // its own timer may end the vote first
  await holdWhen(page, () => [...document.querySelectorAll('[data-name="votePlayers"] button')].some((e) => e.offsetParent));
  await auditScreen(page, locale, 'vote-pick', findings);
  await thaw(page);
  await shown(page, 'votePlayers').locator('button:visible').first().click();
  await holdWhen(page, shownNow, 'playAgainButton');
  await auditScreen(page, locale, 'end-roles', findings);
  await thaw(page);
}

forEachEngine((env) => {
  // One browser: the matrix is checked in Chromium, where it stays within a few minutes.
  const skip = env.name !== 'chromium' && 'the layout audit runs in one browser (Chromium)';
  for (const locale of LOCALES) {
    test(`every screen fits every size in ${locale}`, { timeout: 600000, skip }, async () => {
      const page = await newPage(env, locale, VIEWPORTS[2]);
      const findings = [];
      try {
        await auditMenus(page, locale, findings);
        await auditGames(page, locale, findings);
        await auditDealtGame(page, locale, findings);
        assert.deepEqual(await pageErrors(page), []);
      } finally {
        fs.mkdirSync(OUT, { recursive: true });
        fs.writeFileSync(path.join(OUT, `findings-${locale}.txt`), findings.join('\n') + '\n');
        await page.close();
      }
      assert.deepEqual(findings, [], `${findings.length} layout findings (test-artifacts/layout/findings-${locale}.txt)`);
    });
  }
});
