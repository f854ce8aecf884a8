// The community lists in every engine, as a player uses them: from the main screen through the settings
// to the community catalogue served by hushgrove-server, filtered by language and difficulty, one
// list opened, previewed and saved to the player's own lists (in play, as its switch says), made
// the only list on, and a game whose Mayor is offered words of that list only. Then a catalogue of 10,000 lists is shown
// whole and in order, and a list removed and one added on the server are reconciled on the next
// visit. What the app shows is checked against what the server itself answers.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { forEachEngine, ROOT, serverBinary, startServer, openApp, coreLog, pageErrors, shown, screenshot, mainScreen } = require('./harness');
const { TOTAL_LISTS, buildCatalogueDb } = require('./measure-catalogue');

const FAST = '?nosw&timescale=20&seed=11';
const ACCESS = 'spw=Rk2TvQ8w';
const strings = JSON.parse(fs.readFileSync(path.join(ROOT, 'content/strings/en.json'), 'utf8'));


async function bridge(base, query) {
  const reply = await fetch(`${base}bridge.php?${ACCESS}&${query}`);
  assert.equal(reply.status, 200, query);
  return reply.json();
}


// The list entries of a list screen that are shown, by the name on their button.
async function entryNames(page, entryName) {
  return page.locator(`[data-name="${entryName}"]:visible [data-name="listNameText"]`).allTextContents();
}

// Settles once the catalogue's request is over (the loading panel went away) and holds buttons.
async function catalogueLoaded(page, count) {
  await page.waitForFunction((n) => {
    const loading = [...document.querySelectorAll('[data-name="loadingPanel"]')].some((e) => e.offsetParent);
    const lists = document.querySelectorAll('[data-name="communityListButtonTemplate"]:not(.hg-template)');
    return !loading && lists.length >= n;
  }, count, { timeout: 60000, polling: 100 });
}

// A message by its key; `branch` picks the text of a select message ("true" or "other").
async function messageSays(page, key, branch) {
  const message = shown(page, 'message');
  await message.waitFor({ timeout: 10000 });
  const text = branch ? new RegExp(`\\b${branch} \\{([^}]*)\\}`).exec(strings[key])[1] : strings[key];
  assert.equal(await message.textContent(), text);
  await shown(page, 'okButton').click();
  await message.waitFor({ state: 'hidden' });
}

// Steps a filter button until its text reads `want`; the filter runs through a fixed cycle.
async function stepFilter(page, buttonName, textName, want) {
  const text = shown(page, textName);
  for (let i = 0; i < 12; i++) {
    if ((await text.textContent()) === want) return;
    const before = await text.textContent();
    await shown(page, buttonName).click();
    await page.waitForFunction(([name, old]) => {
      const el = [...document.querySelectorAll(`[data-name="${name}"]`)].find((e) => e.offsetParent);
      return el && el.textContent !== old;
    }, [textName, before]);
  }
  assert.fail(`${textName} never read "${want}" (last "${await text.textContent()}")`);
}

function checked(entry) {
  return entry.locator('[data-name="checkmarkImage"]').isVisible();
}

forEachEngine((env) => {
  test('a community list found by language and difficulty, saved and switched on, gives the Mayor its words', async () => {
    const meta = await bridge(env.server.url, 'rm=meta');
    const catalogue = await bridge(env.server.url, 'rm=search');
    const german = meta[0].indexOf('de');
    assert.ok(german >= 0, 'the seed lists have German lists');
    const wanted = catalogue.filter((l) => l.Language === 'de' && l.difficulty === '7');
    assert.ok(wanted.length >= 2, 'more than one German hard list, so that the filter has work to do');

    const page = await openApp(env, FAST);
    await mainScreen(page);

    // The game's difficulty, then on to the word lists from the difficulty screen.
    await shown(page, 'settingsButton').click();
    await shown(page, 'otherEditButton').click();
    await shown(page, 'difficultyButton').click();
    await shown(page, 'hardButton').click();
    await shown(page, 'hardButton').locator('[data-name="checkmark"]').waitFor();
    await shown(page, 'wordListsButton').click();
    await shown(page, 'communityListsButton').click();
    await catalogueLoaded(page, catalogue.length);
    assert.deepEqual((await entryNames(page, 'communityListButtonTemplate')).sort(),
      catalogue.map((l) => l.listname).sort(), 'every list of the service, unfiltered');

    // Filter: German (the language names follow the locales, after the "all" entry), then Hard.
    await shown(page, 'filterButton').click();
    await shown(page, 'communityListsFilterSettingsPanel').waitFor();
    assert.equal(await shown(page, 'backButton').count(), 0, 'the filter screen hides the back button');
    await stepFilter(page, 'languageFilterButton', 'languageFilterText', `Language: ${meta[1][german + 1]}`);
    await stepFilter(page, 'difficultyFilterButton', 'difficultyFilterText', 'Difficulty: Hard');
    await shown(page, 'applyButton').click();
    await shown(page, 'communityListsSettingsPanel').waitFor();
    assert.equal(await shown(page, 'filterSummaryText').textContent(), `Showing: ${meta[1][german + 1]} Hard`);
    const names = await entryNames(page, 'communityListButtonTemplate');
    assert.deepEqual(names.slice().sort(), wanted.map((l) => l.listname).sort());
    const marks = page.locator('[data-name="communityListButtonTemplate"]:visible [data-name="difficulties"] > :visible');
    assert.deepEqual(await marks.evaluateAll((els) => els.map((e) => e.dataset.name)),
      names.map(() => 'difficultyHard'), 'each shown list carries the Hard mark, and only that');
    await screenshot(page, 'community-filtered');

    // Open the second German hard list.
    const pick = wanted.find((l) => l.listname === names[1]);
    const [full] = await bridge(env.server.url, `rm=display&id=${encodeURIComponent(pick.dhuid)}`);
    // The list's button by its name (the button also says the list's difficulty).
    await shown(page, 'communityListContent').find('.list-name', { text: pick.listname }).first().click();
    await shown(page, 'communityListViewSettingsPanel').waitFor({ timeout: 20000 });
    assert.equal(await shown(page, 'listViewNameText').textContent(), pick.listname);
    assert.equal(await shown(page, 'listViewLanguageText').textContent(), `Language: ${meta[1][german + 1]}`);
    assert.equal(await shown(page, 'listViewDifficultyText').textContent(), 'Difficulty: Hard');
    // The category in the interface's language, not the service's one text for every language.
    const category = new RegExp(`\\b${pick.category} \\{([^}]*)\\}`).exec(strings.community_category)[1];
    assert.notEqual(category, meta[2][Number(pick.category)]);
    assert.equal(await shown(page, 'listViewCategoryText').textContent(), `Category: ${category}`);
    const words = full.wordlist.split(/[,\n]/);
    assert.equal(await shown(page, 'listViewWordCountText').textContent(), `${words.length} words`);
    assert.equal(await shown(page, 'previewText').count(), 0, 'no preview before it is asked for');
    await shown(page, 'previewButton').click();
    await shown(page, 'previewText').waitFor();
    // Whole words of the list, in its order, and "…" only when some were left out.
    const preview = await shown(page, 'previewText').textContent();
    const more = preview.endsWith('\u2026');
    const previewed = (more ? preview.slice(0, -1) : preview).split(', ');
    const trimmed = words.map((w) => w.trim()).filter(Boolean);
    assert.deepEqual(previewed, trimmed.slice(0, previewed.length));
    assert.equal(more, previewed.length < trimmed.length);
    assert.ok([...preview].length <= 256);
    assert.equal(await shown(page, 'previewButton').count(), 0);

    // Saved with its switch on: in play, and the message says so.
    await shown(page, 'listViewUseInGamesButton').waitFor();
    await shown(page, 'saveToCustomListsButton').click();
    await messageSays(page, 'community_list_save_success', 'true');
    await shown(page, 'saveToCustomListsButton').click();
    await messageSays(page, 'community_list_save_failed');
    await shown(page, 'closeButton').click();

    // Back on the catalogue, which keeps its filter (no new fetch), then to the word lists menu.
    await shown(page, 'communityListsSettingsPanel').waitFor();
    assert.deepEqual(await entryNames(page, 'communityListButtonTemplate'), names);
    await shown(page, 'backButton').click();

    // My lists: the saved list is there, on.
    await shown(page, 'customListsButton').click();
    const mine = shown(page, 'customListContent').locator('[data-name="customListButtonTemplate"]:visible');
    await mine.first().waitFor();
    assert.deepEqual(await entryNames(page, 'customListButtonTemplate'), [pick.listname]);
    await mine.first().locator('[data-name="checkmarkImage"]').waitFor();
    await shown(page, 'backButton').click();

    // Built-in lists: switch every one off, so the saved list is the only one on.
    await shown(page, 'builtinListsButton').click();
    const builtins = shown(page, 'builtinListContent').locator('[data-name="builtinListButtonTemplate"]:visible');
    await builtins.first().waitFor();
    for (let i = 0; i < (await builtins.count()); i++) {
      const entry = builtins.nth(i);
      if (await checked(entry)) {
        await entry.locator('[data-name="listButton"]').click();
        await entry.locator('[data-name="checkmarkImage"]').waitFor({ state: 'hidden' });
      }
    }
    assert.equal(await shown(page, 'message').count(), 0, 'switching the built-in lists off is allowed');
    await shown(page, 'mainButton').click();
    await mainScreen(page);
    assert.equal(await shown(page, 'difficultyButtonText').textContent(), 'Hard');

    // A game: the Mayor taps a secret card, and every candidate word is one of the list's words.
    await shown(page, 'playButton').click();
    const roles = shown(page, 'rolesPanel').locator('button:visible');
    await roles.first().waitFor({ timeout: 60000 });
    await roles.first().click();
    const candidates = page.locator('[data-name="magicWordChoicesPanel"] [data-name="magicWordButtonTemplate"]:visible');
    await candidates.first().waitFor({ timeout: 60000 });
    await screenshot(page, 'community-candidates');
    const offered = (await candidates.allTextContents()).map((t) => t.trim());
    assert.equal(offered.length, 4, 'a hard game offers four words by default');
    assert.equal(new Set(offered).size, offered.length);
    for (const word of offered) assert.ok(words.includes(word), `"${word}" is a word of ${pick.listname}`);

    const errors = (await coreLog(page)).filter((l) => l.level === 'error').map((l) => l.text);
    assert.deepEqual(errors, []);
    assert.deepEqual(await pageErrors(page), []);
    await page?.close();
  });

  // The names of the catalogue's entries in page order (shown or not).
  function catalogueNames(page) {
    return page.evaluate(() => [...document.querySelectorAll(
      '[data-name="communityListButtonTemplate"]:not(.hg-template) [data-name="listNameText"]')]
      .map((e) => e.textContent));
  }

  function listsCommand(db, ...args) {
    const run = spawnSync(serverBinary(), ['lists', ...args, '--db', db], { encoding: 'utf8' });
    assert.equal(run.status, 0, run.stderr);
    return run.stdout;
  }

  test('a catalogue of 10,000 lists is shown whole and in order, and reconciled on the next visit', async () => {
    const catalogueDb = buildCatalogueDb();
    const big = await startServer({ db: catalogueDb.db });
    let page;
    try {
      const catalogue = await bridge(big.url, 'rm=search');
      assert.equal(catalogue.length, TOTAL_LISTS);
      page = await openApp(env, FAST, { url: big.url });
      await mainScreen(page);
      await shown(page, 'settingsButton').click();
      await shown(page, 'wordListsEditButton').click();
      await shown(page, 'communityListsButton').click();
      await catalogueLoaded(page, TOTAL_LISTS);
      assert.deepEqual(await catalogueNames(page), catalogue.map((l) => l.listname));
      await screenshot(page, 'community-ten-thousand');

      // The server loses its second list and gains one; the next visit keeps every other button in
      // its place and adds the new one last.
      const gone = catalogue[1];
      listsCommand(catalogueDb.db, 'remove', gone.dhuid);
      const addition = path.join(path.dirname(catalogueDb.db), 'addition.json');
      fs.writeFileSync(addition, JSON.stringify({ listname: 'Added last', authname: 'Ida', difficulty: '5',
        category: '2', Language: 'de', wordlist: 'eins,zwei,drei,vier,fuenf' }));
      listsCommand(catalogueDb.db, 'add', addition);
      // The server takes the command's changes into its catalogue on a later poll of the store, and
      // a slow rebuild may have read the lists between the two commands: the app's next visit can
      // only show both once the server's own reply has them.
      const deadline = Date.now() + 30000;
      for (;;) {
        const now = await bridge(big.url, 'rm=search');
        if (now.some((l) => l.listname === 'Added last') && !now.some((l) => l.dhuid === gone.dhuid)) break;
        assert.ok(Date.now() < deadline, 'the server never served both changes of the lists command');
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
      await shown(page, 'backButton').click();
      await shown(page, 'communityListsButton').click();
      await page.waitForFunction((name) => window.hushgrove.logs.some((l) => l.text === 'dhuids to destroy: 1') &&
        [...document.querySelectorAll('[data-name="listNameText"]')].some((e) => e.textContent === name),
      'Added last', { timeout: 60000, polling: 250 });
      await catalogueLoaded(page, TOTAL_LISTS);
      const expected = catalogue.filter((l) => l.dhuid !== gone.dhuid).map((l) => l.listname);
      expected.push('Added last');
      assert.deepEqual(await catalogueNames(page), expected);
      assert.deepEqual(await pageErrors(page), []);
    } finally {
      await page?.close();
      await big.stop();
      catalogueDb.remove();
    }
  });
});
