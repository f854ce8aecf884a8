// A table where every player holds their own phone: the narrator's page invites five player pages
// (each its own browser context) through the code's link, each page picks its player, sees its own
// card while holding it, and through the night sees only what its role may see while that role
// is awake. Every page's text is sampled all along: the word, each role and the letters appear
// only on the pages allowed to see them, never on the narrator's. A player page reloaded in the
// middle of the night comes back to its seat and shows the right thing. Chromium only: the room
// itself is the same in every engine, and six pages are the suite's largest.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { forEachEngine, ROOT, openApp, pageErrors, shown, screenshot, mainScreen, started } = require('./harness');
const { poll } = require('./drivers/page');

const strings = JSON.parse(fs.readFileSync(path.join(ROOT, 'content/strings/en.json'), 'utf8'));
const PLAYERS = ['Anna', 'Ben', 'Cleo', 'Dan', 'Eve'];
// Seer, Fortune Teller, two werewolves and a villager (the base edition's cards, in card order).
const ROLE_NAMES = ['role_seer', 'role_fortuneteller', 'role_werewolf', 'role_malevillager',
  'role_femalevillager', 'role_minion', 'role_apprentice', 'role_mason', 'role_doppelganger',
  'role_beholder', 'role_thing'].map((k) => strings[k]);

async function storeSettings(page, values) {
  await page.evaluate((v) => {
    const write = () => {
      const key = 'hushgrove:Settings';
      const stored = localStorage.getItem(key);
      const settings = stored && stored.startsWith('s:') ? JSON.parse(stored.slice(2)) : {};
      localStorage.setItem(key, 's:' + JSON.stringify(Object.assign(settings, v)));
    };
    write();
    window.addEventListener('pagehide', write);
    return true;
  }, values);
  await page.reload();
  await started(page);
  await mainScreen(page);
}

const textOf = (page) => page.evaluate(() => document.body.innerText);
const hold = (page, down) => page.evaluate((d) => {
  const button = document.querySelector('[data-name="holdCardButton"]');
  const type = d ? 'pointerdown' : 'pointerup';
  (d ? button : window).dispatchEvent(new PointerEvent(type, { bubbles: true, pointerId: 7 }));
  return true;
}, down);

forEachEngine((env) => {
  test('each phone at the table shows only what its player may see', { skip: env.name !== 'chromium' && 'one engine is enough' }, async () => {
    const host = await openApp(env, '?nosw&timescale=4&seed=5');
    await mainScreen(host);
    await storeSettings(host, {
      edition: 1, playerCount: PLAYERS.length, dealRoles: true, playerNames: PLAYERS.slice(0, 4),
      randomWordNotes: 0, randomCongrats: 0, randomFail: 0, roleTimer: 6,
    });
    await shown(host, 'invitePhonesButton').click();
    const codeText = shown(host, 'inviteCodeText');
    await codeText.waitShown({ timeout: 20000 });
    const code = (await codeText.text()).trim();
    assert.match(code, /^[2-9A-HJKMNP-Z]{6}$/);
    assert.equal((await shown(host, 'inviteLinkText').text()).trim(), `${env.server.url}join/${code}`);
    const qr = await shown(host, 'inviteQrImage').evaluate((el) => getComputedStyle(el).backgroundImage);
    assert.match(qr, /data:image\/svg\+xml/);
    await screenshot(host, 'room-invite');

    // Four players pick their names from the list; the fifth adds hers.
    const phones = [];
    for (let i = 0; i < PLAYERS.length; ++i) {
      const phone = await env.engine.open(`${env.server.url}join/${code}`, { size: { width: 390, height: 700 } });
      await started(phone);
      phones.push(phone);
      if (i < 4) {
        await shown(phone, 'pickList').find('button', { text: PLAYERS[i] }).click({ timeout: 20000 });
      } else {
        await shown(phone, 'nameInput').fill(PLAYERS[i]);
        await shown(phone, 'nameButton').click();
      }
      await shown(phone, 'waitPanel').waitShown({ timeout: 20000 });
      assert.equal((await shown(phone, 'phoneName').text()).trim(), PLAYERS[i]);
    }
    await poll(async () => (await shown(host, 'inviteJoinedTitle').text()).includes('5'), { what: 'five phones joined' });
    await shown(host, 'backButton').click();
    await shown(host, 'playButton').click({ timeout: 20000 });
    await shown(host, 'dealButton').click({ timeout: 20000 });

    // The deal: each phone shows its card only while it is held.
    const roleOf = [];
    const mayorIs = [];
    for (const phone of phones) await shown(phone, 'cardPanel').waitShown({ timeout: 30000 });
    for (const phone of phones) {
      const before = await textOf(phone);
      assert.ok(!ROLE_NAMES.some((r) => before.includes(r)), `no card before the hold: ${before}`);
      await hold(phone, true);
      await shown(phone, 'cardRoleText').waitShown({ timeout: 10000 });
      const role = (await shown(phone, 'cardRoleText').text()).trim();
      roleOf.push(role);
      mayorIs.push(await shown(phone, 'cardMayorText').isShown());
      await hold(phone, false);
      await shown(phone, 'cardRoleText').waitHidden({ timeout: 10000 });
    }
    assert.equal(mayorIs.filter(Boolean).length, 1, 'one Mayor');
    const mayor = mayorIs.indexOf(true);

    // The night, every page sampled until the day's timer is on the phones.
    const samples = phones.map(() => []);
    const hostSamples = [];
    let reloaded = false;
    let word = null;
    for (const deadline = Date.now() + 180000; Date.now() < deadline;) {
      const texts = await Promise.all(phones.map(textOf));
      texts.forEach((t, i) => samples[i].push(t));
      hostSamples.push(await textOf(host));
      // The Mayor picks on their own phone, after their page was reloaded while picking.
      if (!word && texts[mayor].includes(strings.phone_pick_word)) {
        if (!reloaded) {
          reloaded = true;
          await phones[mayor].reload();
          await started(phones[mayor]);
          await shown(phones[mayor], 'choiceList').find('button').first().waitShown({ timeout: 20000 });
          assert.equal((await shown(phones[mayor], 'phoneName').text()).trim(), PLAYERS[mayor]);
          continue;
        }
        const choice = shown(phones[mayor], 'choiceList').find('button').first();
        word = (await choice.text()).trim();
        await choice.click();
      }
      if (texts.every((t) => /\d+:\d\d/.test(t)) && word) break;
    }
    assert.ok(reloaded && word, 'the Mayor picked the word on their phone');
    await screenshot(phones[mayor], 'room-phone-day');

    const mayKnowWord = (i) => i === mayor || [strings.role_seer, strings.role_werewolf].includes(roleOf[i]);
    for (let i = 0; i < phones.length; ++i) {
      const sawWord = samples[i].some((t) => t.includes(word));
      const sawLetters = samples[i].some((t) => /(^|\s)_( |$)/m.test(t));
      if (mayKnowWord(i)) {
        assert.ok(sawWord, `${PLAYERS[i]} (${roleOf[i]}) saw the word`);
      } else {
        assert.ok(!sawWord, `${PLAYERS[i]} (${roleOf[i]}) never saw the word`);
      }
      assert.equal(sawLetters, roleOf[i] === strings.role_fortuneteller, `${PLAYERS[i]} (${roleOf[i]}) and the letters`);
      for (const role of ROLE_NAMES)
        if (role !== roleOf[i]) assert.ok(!samples[i].some((t) => t.includes(role)), `${PLAYERS[i]} never saw "${role}"`);
      const last = samples[i][samples[i].length - 1];
      assert.ok(!last.includes(word), `${PLAYERS[i]}: nothing private in the day`);
    }
    assert.ok(!hostSamples.some((t) => t.includes(word)), 'the narrator\'s page never showed the word');
    assert.ok(roleOf.includes(strings.role_seer), 'a Seer at the table');
    for (const phone of phones) assert.deepEqual(await pageErrors(phone), []);
    assert.deepEqual(await pageErrors(host), []);
    for (const phone of phones) await phone.close();
    await host.close();
  });
});
