// A player's own word lists in every engine, as the screens offer them: a new list is titled so,
// its difficulty is labelled and it is saved with "Use in games" on; leaving right after a save
// that cleaned the words asks nothing; a list switched off on My lists is switched on again from
// the editor; a deleted list comes back with Undo, still on. A list value left behind by a save
// cut short (stored, but missing from the index) does not cost a new save of that name its words.
// Then the main screen's grey Play says why, and the Mayor's word choice is one choice of three
// that stays chosen across a reload.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { forEachEngine, ROOT, openApp, started, shown, screenshot, mainScreen } = require('./harness');
const { poll } = require('./drivers/page');

const FAST = '?nosw&timescale=20';
const strings = JSON.parse(fs.readFileSync(path.join(ROOT, 'content/strings/en.json'), 'utf8'));

// The stored form of the core's preferences in the page (a text value under its namespace).
const PREFS = 'hushgrove:';

async function myLists(page) {
  await shown(page, 'settingsButton').click();
  await shown(page, 'wordListsEditButton').click();
  await shown(page, 'customListsButton').click();
  await shown(page, 'customListsSettingsPanel').waitFor();
}

function entry(page, listName) {
  return shown(page, 'customListContent').locator('[data-name="customListButtonTemplate"]')
    .getByText(listName).first();
}

// The list entries shown on My lists, by name, each with whether its checkmark is on.
function entries(page) {
  return page.evaluate(() => [...document.querySelectorAll('[data-name="customListButtonTemplate"]')]
    .filter((e) => e.offsetParent && !e.classList.contains('hg-template'))
    .map((e) => {
      const mark = e.querySelector('[data-name="checkmarkImage"]');
      return `${e.querySelector('[data-name="listNameText"]').textContent}:${mark && mark.offsetParent ? 'on' : 'off'}`;
    }));
}

async function waitEntries(page, want) {
  await poll(async () => JSON.stringify(await entries(page)) === JSON.stringify(want),
    { timeout: 10000, what: `My lists to show ${JSON.stringify(want)}` }).catch(async (e) => {
    assert.deepEqual(await entries(page), want, e.message);
  });
}

async function messageSays(page, text) {
  const message = shown(page, 'message');
  await message.waitFor({ timeout: 10000 });
  assert.equal(await message.textContent(), text);
  await shown(page, 'okButton').click();
  await message.waitFor({ state: 'hidden' });
}

function enabledCustomLists(page) {
  return page.evaluate((prefs) => {
    const text = localStorage.getItem(prefs + 'Settings');
    return text ? JSON.parse(text.slice(2)).enabledCustomLists : null;
  }, PREFS);
}

forEachEngine((env) => {
  test('a new list is saved in play, leaves without a question, is switched on from the editor and comes back with Undo', async () => {
    // At the real pace: the Undo bar's 5 s are game time, a quarter second at the fast pace, and
    // the checks made while it shows would race it.
    const page = await openApp(env, '?nosw');
    await mainScreen(page);
    await myLists(page);
    await shown(page, 'newButton').click();
    await shown(page, 'editCustomListSettingsPanel').waitFor();
    assert.equal(await shown(page, 'title').textContent(), strings.editor_new_title);
    assert.equal(await shown(page, 'difficultyCaptionText').textContent(), strings.editor_difficulty_caption);
    assert.equal(await shown(page, 'difficultyText').textContent(), 'Easy');
    assert.equal(await shown(page, 'useInGamesText').textContent(), strings.editor_use_in_games);
    await screenshot(page, 'editor-new-list');

    // Blanks, commas, an empty piece and a repeat: the save cleans them, and that is no change.
    // (Commas, not line feeds: one WebDriver types a line feed as a key of its own.)
    await shown(page, 'listNameInput').fill(' Birds ');
    await shown(page, 'wordListInput').fill('owl, hawk ,crow,, wren,kite,owl');
    await shown(page, 'saveButton').click();
    await messageSays(page, strings.list_save_success);
    assert.equal(await shown(page, 'title').textContent(), strings.editor_title);
    await shown(page, 'backButton').click();
    await shown(page, 'customListsSettingsPanel').waitFor();
    assert.equal(await shown(page, 'message').count(), 0, 'no unsaved-changes question right after a save');
    await waitEntries(page, ['Birds:on']);

    // Off on My lists, then on again from the editor's switch, at once: no save, no question.
    await entry(page, 'Birds').click();
    await waitEntries(page, ['Birds:off']);
    await shown(page, 'editModeButton').click();
    await shown(page, 'customListContent').locator('[data-name="editButton"]').first().click();
    await shown(page, 'editCustomListSettingsPanel').waitFor();
    assert.equal(await shown(page, 'wordListInput').evaluate((el) => el.value), 'owl\nhawk\ncrow\nwren\nkite');
    await shown(page, 'useInGamesButton').click();
    await shown(page, 'backButton').click();
    await shown(page, 'customListsSettingsPanel').waitFor();
    assert.equal(await shown(page, 'message').count(), 0);
    await waitEntries(page, ['Birds:on']);

    // Delete goes at once; Undo puts the list back, on as it was.
    await shown(page, 'editModeButton').click();
    await shown(page, 'customListContent').locator('[data-name="deleteButton"]').first().click();
    await shown(page, 'customListsUndoBar').waitFor();
    assert.equal(await shown(page, 'customListsUndoText').textContent(), strings.custom_deleted.replace('{0}', 'Birds'));
    await waitEntries(page, []);
    assert.equal(await page.evaluate((prefs) => localStorage.getItem(prefs + 'Birds-0'), PREFS), null);
    await screenshot(page, 'custom-lists-undo');
    await shown(page, 'undoButton').click();
    await shown(page, 'customListsUndoBar').waitFor({ state: 'hidden' });
    await waitEntries(page, ['Birds:on']);
    await shown(page, 'mainButton').click(); // the main screen stores the settings
    await mainScreen(page);
    assert.deepEqual(await enabledCustomLists(page), ['Birds-0']);
    await page.close();
  });

  test('a list the index lacks, left by a save cut short, gives way to a new save of its name', async () => {
    const page = await openApp(env, FAST);
    await mainScreen(page);
    const old = { dhuid: '', listname: 'Birds', authname: '', difficulty: '0', category: '', Language: '', wordlist: 'old,ones,c,d,e' };
    await page.evaluate(([prefs, value]) => localStorage.setItem(prefs + 'Birds-0', 's:' + value),
      [PREFS, JSON.stringify(old)]);
    await page.reload();
    await started(page);
    await mainScreen(page);
    await myLists(page);
    await shown(page, 'customListsEmptyText').waitFor();
    await shown(page, 'newButton').click();
    await shown(page, 'listNameInput').fill('Birds');
    await shown(page, 'wordListInput').fill('owl,hawk,crow,wren,kite');
    await shown(page, 'saveButton').click();
    await messageSays(page, strings.list_save_success);
    await shown(page, 'backButton').click();
    await waitEntries(page, ['Birds:on']);
    const stored = await page.evaluate((prefs) => [localStorage.getItem(prefs + 'Birds-0'),
      localStorage.getItem(prefs + 'Birds-0.replaced')], PREFS);
    assert.equal(JSON.parse(stored[0].slice(2)).wordlist, 'owl,hawk,crow,wren,kite');
    assert.match(stored[1], /old,ones/, 'the hidden list is kept aside, not dropped');

    // Still there, with the new words, after a reload.
    await page.reload();
    await started(page);
    await mainScreen(page);
    await myLists(page);
    await waitEntries(page, ['Birds:on']);
    await shown(page, 'editModeButton').click();
    await shown(page, 'customListContent').locator('[data-name="editButton"]').first().click();
    await shown(page, 'editCustomListSettingsPanel').waitFor();
    assert.equal(await shown(page, 'wordListInput').evaluate((el) => el.value), 'owl\nhawk\ncrow\nwren\nkite');
    await page.close();
  });

  test('a grey Play says why under it, and the Mayor\'s word choice is one of three that stays chosen', async () => {
    const page = await openApp(env, FAST);
    await mainScreen(page);
    const play = shown(page, 'playButton');
    assert.ok(await play.isEnabled());
    assert.equal(await shown(page, 'playReasonText').count(), 0);
    const werewolf = shown(page, 'contentTransform').locator('[data-name="roleButtonTemplate"]')
      .getByText('Werewolf').first();
    await werewolf.click();
    await shown(page, 'playReasonText').waitFor({ timeout: 10000 });
    assert.equal(await shown(page, 'playReasonText').textContent(), 'To play, add a Werewolf.');
    assert.equal(await play.isEnabled(), false);
    await screenshot(page, 'main-play-reason');
    await werewolf.click();
    await shown(page, 'playReasonText').waitFor({ state: 'hidden', timeout: 10000 });
    assert.ok(await play.isEnabled());

    const checkedChoices = () => page.evaluate(() => ['showAllWordsButton', 'noProperNounsButton', 'onlyProperNounsButton']
      .filter((n) => [...document.querySelectorAll(`[data-name="${n}"]`)].some((b) => b.offsetParent &&
        b.querySelector('[data-name="checkmark"]').offsetParent)));
    await shown(page, 'settingsButton').click();
    await shown(page, 'otherEditButton').click();
    await shown(page, 'mayorChoiceButton').click();
    await shown(page, 'wordChoiceCaptionText').waitFor();
    assert.deepEqual(await checkedChoices(), ['showAllWordsButton']);
    await shown(page, 'noProperNounsButton').click();
    await page.waitForFunction(() => {
      const b = [...document.querySelectorAll('[data-name="noProperNounsButton"]')].find((e) => e.offsetParent);
      return b && b.querySelector('[data-name="checkmark"]').offsetParent;
    }, null, { timeout: 10000 });
    assert.deepEqual(await checkedChoices(), ['noProperNounsButton']);
    await screenshot(page, 'mayor-word-choice');
    await shown(page, 'mainButton').click(); // the main screen stores the settings
    await mainScreen(page);
    const stored = await page.evaluate((prefs) => localStorage.getItem(prefs + 'Settings'), PREFS);
    assert.equal(JSON.parse(stored.slice(2)).wordChoice, 1);
    await page.reload();
    await started(page);
    await mainScreen(page);
    await shown(page, 'settingsButton').click();
    await shown(page, 'otherEditButton').click();
    await shown(page, 'mayorChoiceButton').click();
    await shown(page, 'wordChoiceCaptionText').waitFor();
    assert.deepEqual(await checkedChoices(), ['noProperNounsButton']);
    await page.close();
  });
});
