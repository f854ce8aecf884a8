// A game the phone deals and counts: the Mayor's answer tokens run out and end the day, the phone
// takes who the village voted for, names the winner by the game's rule and shows every player's
// role on the end screen. The deal and the tokens are switched on through the stored settings.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { forEachEngine, ROOT, openApp, coreLog, pageErrors, shown, screenshot, mainScreen, started } = require('./harness');
const { clickFirstShown, dealAndPass } = require('./play');
const { poll } = require('./drivers/page');

const strings = JSON.parse(fs.readFileSync(path.join(ROOT, 'content/strings/en.json'), 'utf8'));
const PLAYERS = ['Anna', 'Ben', 'Cleo', 'Dan'];

// Stores the settings members `values` over what the app stored, and starts it again with them.
async function storeSettings(page, values) {
  await page.evaluate((v) => {
    const write = () => {
      const key = 'hushgrove:Settings';
      const stored = localStorage.getItem(key);
      const settings = stored && stored.startsWith('s:') ? JSON.parse(stored.slice(2)) : {};
      localStorage.setItem(key, 's:' + JSON.stringify(Object.assign(settings, v)));
    };
    write();
    window.addEventListener('pagehide', write); // after the core stored its own on leaving
    return true;
  }, values);
  await page.reload();
  await started(page);
  await mainScreen(page);
}

forEachEngine((env) => {
  test('tokens run out and end the day, the vote names the winner, the end shows every role', async () => {
    const page = await openApp(env, '?nosw&timescale=20&seed=11');
    await mainScreen(page);
    await storeSettings(page, {
      edition: 1, playerCount: PLAYERS.length, dealRoles: true, playerNames: PLAYERS,
      answerTokens: true, answerTokenCounts: { token_yes_no: 3 },
      randomWordNotes: 0, randomCongrats: 0, randomFail: 0,
    });
    await shown(page, 'playButton').click({ timeout: 60000 });
    await dealAndPass(page, PLAYERS.length);
    // The deal answers the Mayor's card: the Mayor only picks the word.
    await clickFirstShown(page, 'magicWordChoicesPanel');

    // The day: three yes-no tokens; one tap taken back, then the last one ends the day.
    const tokens = shown(page, 'answerTokenButtons').find('button');
    await tokens.first().waitShown({ timeout: 120000 });
    const yesNo = tokens.first();
    const left = () => yesNo.find({ name: 'tokenCountText' }).text();
    assert.equal(await yesNo.find({ name: 'tokenText' }).text(), strings.token_yes_no);
    assert.equal(await left(), '3 left');
    assert.equal(await shown(page, 'undoTokenButton').enabled(), false, 'nothing to undo yet');
    await yesNo.click();
    await poll(async () => (await left()) === '2 left', { timeout: 10000, what: '2 left' });
    await yesNo.click();
    await poll(async () => (await left()) === '1 left', { timeout: 10000, what: '1 left' });
    await screenshot(page, 'day-tokens');
    await shown(page, 'undoTokenButton').click();
    await poll(async () => (await left()) === '2 left', { timeout: 10000, what: '2 left' });
    await yesNo.click();
    await poll(async () => (await left()) === '1 left', { timeout: 10000, what: '1 left' });
    assert.ok(await shown(page, 'magicWordTimerPanel').isShown(), 'a token left: the day goes on');
    await yesNo.click();
    // Out of tokens: the village hunts the werewolf; its vote is cut short.
    await poll(async () => !(await shown(page, 'magicWordTimerPanel').isShown()), { timeout: 10000, what: 'the day to end' });
    const voteNow = shown(page, 'voteNowButton');
    await voteNow.waitFor({ timeout: 120000 });
    assert.match(await shown(page, 'voteMessageText').text(), /^Find the Werewolf/);
    await voteNow.click({ timeout: 5000 }).catch(() => {}); // its own timer may end it first

    // The phone asks who got the most votes: one button per player, and skip.
    const names = shown(page, 'votePlayers').find('button');
    await names.first().waitShown({ timeout: 120000 });
    assert.deepEqual(await names.texts(), PLAYERS);
    assert.equal(await shown(page, 'voteSkipButton').text(), strings.game_vote_skip);
    await screenshot(page, 'vote-pick');
    await names.nth(1).click();

    // The end: every player with their role, the Mayor marked, and the winner by the rule (the
    // village wins only if the most votes went to a werewolf).
    await shown(page, 'playAgainButton').waitFor({ timeout: 120000 });
    const rows = await shown(page, 'dealtRoles').find({ name: 'dealtRoleTemplate' }).evaluateAll((els) => els.map((el) => ({
      name: el.querySelector('[data-name="playerNameText"]').textContent,
      role: el.querySelector('[data-name="playerRoleText"]').textContent,
      mayor: !!el.querySelector('[data-name="playerMayorText"]').offsetParent,
    })));
    assert.deepEqual(rows.map((r) => r.name), PLAYERS);
    const roleNames = Object.keys(strings).filter((k) => k.startsWith('role_')).map((k) => strings[k]);
    for (const r of rows) assert.ok(roleNames.includes(r.role), `${r.name}'s role reads "${r.role}"`);
    assert.equal(rows.filter((r) => r.mayor).length, 1, 'one Mayor');
    const expected = rows[1].role === strings.role_werewolf ? strings.village_wins : strings.werewolf_team_wins;
    assert.equal(await shown(page, 'winnerText').text(), expected);
    await screenshot(page, 'end-roles');

    const errors = (await coreLog(page)).filter((l) => l.level === 'error').map((l) => l.text);
    assert.deepEqual(errors, []);
    assert.deepEqual(await pageErrors(page), []);
    await page.close();
  });
});
