// A game dealt on this phone: the switch among the game settings, six named players, the phone
// passed round so that each player holds up only their own card (the page's text is sampled: no
// other role's name is on it while a card shows, none at all between players), the night with the
// dealt Mayor (who taps no card), and a page left or reloaded in the middle of the round showing
// no card. Every tap is a real click; holding is a press and release on the drawn button.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { forEachEngine, ROOT, openApp, started, pageErrors, shown, mainScreen, screenshot } = require('./harness');

const FAST = '?nosw&timescale=20&seed=7';
const NAMES = ['Anna', 'Ben', 'Cleo', 'Dan', 'Eve', 'Finn'];
const en = JSON.parse(fs.readFileSync(path.join(ROOT, 'content/strings/en.json'), 'utf8'));
// Every role's shown name but the Mayor's (everybody knows who the Mayor is).
const ROLE_NAMES = [...new Set(Object.keys(en).filter((k) => k.startsWith('role_') && k !== 'role_mayor')
  .map((k) => en[k]))];

// The roles named in the page's visible text, leaving out what the held-up card says about its
// own role (its team and what it does may name another role: "Werewolf team").
function rolesOnPage(page) {
  return page.evaluate((names) => {
    let text = document.getElementById('app').innerText;
    for (const n of ['passTeamText', 'passDescriptionText']) {
      for (const el of document.querySelectorAll(`[data-name="${n}"]`))
        if (el.offsetParent) text = text.split(el.innerText).join(' ');
    }
    return names.filter((name) => new RegExp(`(^|[^\\p{L}])${name}([^\\p{L}]|$)`, 'u').test(text));
  }, ROLE_NAMES);
}

// A press held on the shown hold button, and its end, as a finger's pointer events.
const hold = (page) => shown(page, 'passHoldButton').evaluate((el) => {
  el.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true, pointerId: 11, isPrimary: true }));
  return true;
});
const letGo = (page) => page.evaluate(() => {
  window.dispatchEvent(new PointerEvent('pointerup', { bubbles: true, pointerId: 11, isPrimary: true }));
  return true;
});

async function dealOn(page) {
  await mainScreen(page);
  await shown(page, 'settingsButton').click();
  await shown(page, 'otherEditButton').click();
  await shown(page, 'dealRolesButton').click(); // Play shows the players screen from now on
  await shown(page, 'mainButton').click();
  await shown(page, 'mainPanel').waitFor();
}

// The count button twice: from the four of a first start to the preset of six.
async function sixPlayers(page) {
  for (const want of [5, 6]) {
    await shown(page, 'playerCountButton').click();
    await page.waitForFunction((n) => {
      const el = [...document.querySelectorAll('[data-name="playerCountButtonText"]')].find((e) => e.offsetParent);
      return el && el.textContent.includes(String(n));
    }, want, { timeout: 10000 });
  }
  return shown(page, 'contentTransform').evaluate((grid) => [...grid.querySelectorAll('[data-name="selectIndicatorImage"]')]
    .filter((s) => s.offsetParent).map((s) => s.parentElement.querySelector('[data-name="nameText"]').textContent.trim()));
}

// Records in the page every text the middle caption shows from now on, as it is drawn.
const recordMiddleCaptions = (page) => page.evaluate(() => {
  window.hgMiddleCaptions = [];
  const note = () => {
    for (const el of document.querySelectorAll('[data-name="middleCenterText"]')) {
      const text = el.offsetParent ? el.textContent.trim() : '';
      const seen = window.hgMiddleCaptions;
      if (text && seen[seen.length - 1] !== text) seen.push(text);
    }
  };
  new MutationObserver(note).observe(document.getElementById('app'),
    { subtree: true, childList: true, attributes: true, characterData: true });
  return true;
});

const nameFields = (page) => shown(page, 'playerRows').locator('[data-name="nameInput"]:visible');

forEachEngine((env) => {
  test('six named players each see only their own card in turn, then the night has the dealt Mayor', { timeout: 300000 }, async () => {
    const page = await openApp(env, FAST);
    await dealOn(page);
    const selected = await sixPlayers(page);
    assert.equal(selected.length, 6, 'six cards selected');
    await shown(page, 'playButton').click();
    await shown(page, 'playersPanel').waitFor();
    assert.equal(await nameFields(page).count(), 6);
    for (let i = 0; i < 6; i++) await nameFields(page).nth(i).fill(NAMES[i]);
    await shown(page, 'playerRows').locator('[data-name="mayorButton"]:visible').nth(1).click();
    await screenshot(page, 'deal-players');
    await shown(page, 'dealButton').click();

    const seen = [];
    for (let seat = 0; seat < 6; seat++) {
      const name = NAMES[seat];
      await page.waitForFunction((n) => [...document.querySelectorAll('[data-name="passHandText"]')]
        .some((e) => e.offsetParent && e.textContent.includes(n)), name, { timeout: 30000 });
      assert.deepEqual(await rolesOnPage(page), [], `no role on screen before ${name} holds`);
      assert.equal(await shown(page, 'passNextButton').isVisible(), false, `Next waits for ${name} to look`);
      await hold(page);
      await shown(page, 'passCard').waitFor({ timeout: 10000 });
      const roles = await rolesOnPage(page);
      assert.equal(roles.length, 1, `only ${name}'s own role is on screen: ${roles}`);
      seen.push(roles[0]);
      assert.equal(await shown(page, 'passMayorText').isVisible(), name === 'Ben', `the Mayor line for ${name}`);
      if (seat === 0) await screenshot(page, 'deal-card');
      await letGo(page);
      await shown(page, 'passCard').waitFor({ state: 'hidden', timeout: 10000 });
      assert.deepEqual(await rolesOnPage(page), [], `${name}'s card is hidden once let go`);
      // The line after the last player is brief at this clock speed: the page records it.
      if (seat === 5) await recordMiddleCaptions(page);
      await shown(page, 'passNextButton').click();
    }
    assert.deepEqual([...seen].sort(), [...selected].sort(), 'each selected card went to one player');
    await page.waitForFunction(() => window.hgMiddleCaptions.length > 0, null, { timeout: 30000 });
    assert.equal(await page.evaluate(() => window.hgMiddleCaptions[0]), en.deal_everyone_seen,
      'the night starts once everyone has seen their role');
    // The Mayor is woken and picks the word, but taps no card: the deal says which one they hold.
    await shown(page, 'magicWordChoicesPanel').locator('button:visible').first().waitFor({ timeout: 120000 });
    assert.equal(await page.evaluate(() => [...document.querySelectorAll('[data-name="rolesPanel"] button')]
      .some((e) => e.offsetParent)), false, 'no card to tap for the dealt Mayor');
    assert.deepEqual(await pageErrors(page), []);
    await page.close();
  });

  test('leaving the page or reloading it in the middle of the round shows no card', { timeout: 300000 }, async () => {
    const page = await openApp(env, FAST);
    await dealOn(page);
    await sixPlayers(page);
    await shown(page, 'playButton').click();
    await shown(page, 'playersPanel').waitFor();
    for (let i = 0; i < 6; i++) await nameFields(page).nth(i).fill(NAMES[i]);
    await shown(page, 'dealButton').click();
    await shown(page, 'passHoldButton').waitFor({ timeout: 30000 });
    // Another app in front: the page loses focus without a pointerup, and the card goes.
    await hold(page);
    await shown(page, 'passCard').waitFor({ timeout: 10000 });
    await page.evaluate(() => window.dispatchEvent(new Event('blur')));
    await shown(page, 'passCard').waitFor({ state: 'hidden', timeout: 10000 });
    assert.deepEqual(await rolesOnPage(page), []);
    await shown(page, 'passNextButton').click();
    // A reload with Ben's card held up starts the app again: no card, and the names kept.
    await hold(page);
    await shown(page, 'passCard').waitFor({ timeout: 10000 });
    await page.reload();
    await started(page);
    await mainScreen(page);
    assert.equal(await page.evaluate(() => [...document.querySelectorAll('[data-name="passCard"]')]
      .some((e) => e.offsetParent)), false);
    await shown(page, 'playButton').click();
    await shown(page, 'playersPanel').waitFor();
    const kept = [];
    for (let i = 0; i < 6; i++) kept.push(await nameFields(page).nth(i).evaluate((el) => el.value));
    assert.deepEqual(kept, NAMES, 'the names are remembered');
    assert.deepEqual(await pageErrors(page), []);
    await page.close();
  });
});
