// A player's way through one game: the taps of the night, the day and the votes, as the game
// screen offers them. Shared by the game and offline tests.
'use strict';

const { shown, screenshot } = require('./harness');
const { poll } = require('./drivers/page');

async function clickFirstShown(page, containerName) {
  const button = shown(page, containerName).locator('button:visible').first();
  await button.waitFor({ timeout: 60000 });
  await button.click();
}

// Plays from the first night caption to the end buttons; returns what was seen on the way.
async function playToTheEnd(page, { screenshots = true } = {}) {
  const seen = { hunts: 0 };
  // The Mayor taps a secret role card, then picks the first candidate word.
  await clickFirstShown(page, 'rolesPanel');
  await clickFirstShown(page, 'magicWordChoicesPanel');
  await shown(page, 'magicWordTextRight').waitFor({ timeout: 60000 });
  seen.word = await shown(page, 'magicWordTextRight').textContent();
  seen.wordLeft = await shown(page, 'magicWordTextLeft').textContent();
  // The rest of the night runs on its timers; the day starts with the timer panel.
  await shown(page, 'correctButton').waitFor({ timeout: 120000 });
  await shown(page, 'correctButton').click();
  // Hunts and votes until the end buttons: each vote is cut short with Vote now.
  const end = shown(page, 'playAgainButton');
  for (let i = 0; i < 6 && !(await end.isVisible()); i++) {
    const voteNow = shown(page, 'voteNowButton');
    await poll(async () => (await voteNow.isVisible()) || (await end.isVisible()),
      { timeout: 120000, what: 'Vote now or the end buttons' });
    if (await voteNow.isVisible()) {
      seen.hunts++;
      if (seen.hunts === 1 && screenshots) await screenshot(page, 'vote-panel');
      // The vote's own timer may end it first at this clock speed; either way the hunt goes on.
      await voteNow.click({ timeout: 5000 }).catch(() => {});
      await voteNow.waitFor({ state: 'hidden', timeout: 60000 });
    }
  }
  await end.waitFor({ timeout: 120000 });
  return seen;
}

module.exports = { clickFirstShown, playToTheEnd };
