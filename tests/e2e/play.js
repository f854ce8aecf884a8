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
// `afterWord` runs once the Mayor has picked the word (a test's own steps in the night); `pause`
// pauses the day once and resumes it, noting what the paused screen showed.
async function playToTheEnd(page, { screenshots = true, afterWord = null, pause = false } = {}) {
  const seen = { hunts: 0 };
  // The Mayor taps a secret role card, then picks the first candidate word.
  await clickFirstShown(page, 'rolesPanel');
  await clickFirstShown(page, 'magicWordChoicesPanel');
  if (afterWord) await afterWord();
  await shown(page, 'magicWordTextRight').waitFor({ timeout: 60000 });
  seen.word = await shown(page, 'magicWordTextRight').textContent();
  seen.wordLeft = await shown(page, 'magicWordTextLeft').textContent();
  // The rest of the night runs on its timers; the day starts with the timer panel.
  await shown(page, 'correctButton').waitFor({ timeout: 120000 });
  if (pause) {
    await shown(page, 'pauseButton').click();
    await shown(page, 'pausedText').waitFor({ timeout: 10000 });
    seen.paused = {
      banner: await shown(page, 'pausedText').textContent(),
      timerOpacity: await shown(page, 'magicWordTimerPanel').evaluate((el) => Number(getComputedStyle(el).opacity)),
    };
    if (screenshots) await screenshot(page, 'day-paused');
    await shown(page, 'resumeButton').click();
    await shown(page, 'pausedText').waitFor({ state: 'hidden', timeout: 10000 });
    seen.paused.timerOpacityAfter = await shown(page, 'magicWordTimerPanel').evaluate((el) => Number(getComputedStyle(el).opacity));
  }
  await shown(page, 'correctButton').click();
  // Hunts and votes until the end buttons: each vote is cut short with Vote now.
  const end = shown(page, 'playAgainButton');
  for (let i = 0; i < 6 && !(await end.isVisible()); i++) {
    const voteNow = shown(page, 'voteNowButton');
    await poll(async () => (await voteNow.isVisible()) || (await end.isVisible()),
      { timeout: 120000, what: 'Vote now or the end buttons' });
    if (await voteNow.isVisible()) {
      seen.hunts++;
      const hint = shown(page, 'whoopsHintText');
      if (await shown(page, 'whoopsButton').isVisible() && await hint.isVisible()) seen.whoopsHint = await hint.textContent();
      if (seen.hunts === 1 && screenshots) await screenshot(page, 'vote-panel');
      // The vote's own timer may end it first at this clock speed; either way the hunt goes on.
      await voteNow.click({ timeout: 5000 }).catch(() => {});
      await voteNow.waitFor({ state: 'hidden', timeout: 60000 });
    }
  }
  await end.waitFor({ timeout: 120000 });
  return seen;
}

// A dealt game from its players screen: Deal, then the phone goes round the `players`: each holds
// their card up (a finger's press on the hold button), lets go and taps Next; the night follows.
async function dealAndPass(page, players) {
  await shown(page, 'dealButton').click({ timeout: 60000 });
  for (let seat = 0; seat < players; seat++) {
    await shown(page, 'passHoldButton').waitFor({ timeout: 60000 });
    await shown(page, 'passHoldButton').evaluate((el) => {
      el.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true, pointerId: 11, isPrimary: true }));
      return true;
    });
    await shown(page, 'passCard').waitFor({ timeout: 10000 });
    await page.evaluate(() => {
      window.dispatchEvent(new PointerEvent('pointerup', { bubbles: true, pointerId: 11, isPrimary: true }));
      return true;
    });
    await shown(page, 'passNextButton').click({ timeout: 10000 });
  }
}

// Starts recording in the page how long each caption stays on screen (and when the player
// tapped), for captionsShown. A MutationObserver sees each change as the page draws it.
function recordCaptions(page) {
  return page.evaluate(() => {
    const rec = { done: [], taps: [] };
    window.__captions = rec;
    const current = new Map(); // caption element -> {text, since}
    const check = () => {
      const now = performance.now();
      for (const el of document.querySelectorAll('.caption')) {
        const box = el.getBoundingClientRect();
        const visible = box.width > 0 && box.height > 0 && getComputedStyle(el).visibility !== 'hidden';
        const text = visible ? el.textContent.trim() : '';
        const was = current.get(el);
        if (was && was.text === text) continue;
        if (was && was.text) rec.done.push({ name: el.dataset.name, text: was.text, since: was.since, until: now });
        current.set(el, { text, since: now });
      }
    };
    new MutationObserver(check).observe(document.body,
      { subtree: true, childList: true, attributes: true, characterData: true });
    window.addEventListener('pointerdown', () => rec.taps.push(performance.now()), true);
    check();
    return true;
  });
}

// The captions recorded so far that left the screen on their own (no tap while they showed):
// [{name, text, ms}].
async function captionsShown(page) {
  const rec = await page.evaluate(() => window.__captions);
  return rec.done.filter((c) => !rec.taps.some((t) => t >= c.since && t <= c.until))
    .map((c) => ({ name: c.name, text: c.text, ms: c.until - c.since, since: c.since, until: c.until }));
}

module.exports = { clickFirstShown, playToTheEnd, dealAndPass, recordCaptions, captionsShown };
