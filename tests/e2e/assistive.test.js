// What a player on a keyboard or a screen reader meets: a message box is a modal dialog (focus
// goes in, Tab and Shift+Tab stay inside, Escape closes it like its Cancel, focus comes back to
// what opened it), cards and toggles say whether they are on, and the night's captions reach a
// polite live region once each.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { forEachEngine, openApp, mainScreen, shown } = require('./harness');

const FAST = '?nosw&timescale=4&seed=3';

forEachEngine((env) => {
  // The data-name of the element that has the focus, and whether it is inside the open dialog.
  const focus = (page) => page.evaluate(() => {
    const a = document.activeElement;
    return { name: a && a.dataset ? a.dataset.name || '' : '', inDialog: Boolean(a && a.closest('[role="dialog"]')) };
  });

  test('a message box takes the focus, keeps it on Tab and Shift+Tab, and Escape gives it back', async () => {
    const page = await openApp(env, FAST);
    await mainScreen(page);
    await shown(page, 'settingsButton').click();
    const opener = shown(page, 'deluxeEditionButton');
    await opener.waitFor();
    // Opened from the keyboard: the button is focused and pressed with Enter.
    await opener.evaluate((el) => el.focus());
    await page.press('Enter');
    await shown(page, 'messageBox').waitFor();
    const dialog = await shown(page, 'messageBox').evaluate((el) => ({
      role: el.getAttribute('role'),
      modal: el.getAttribute('aria-modal'),
      name: (document.getElementById(el.getAttribute('aria-labelledby')) || {}).textContent,
      message: el.querySelector('[data-name="message"]').textContent,
    }));
    assert.equal(dialog.role, 'dialog');
    assert.equal(dialog.modal, 'true');
    assert.ok(dialog.message.trim().length > 0);
    assert.equal(dialog.name, dialog.message, 'named by its message');
    await page.waitFor(() => document.activeElement.closest('[role="dialog"]'), null, { timeout: 5000 });

    // Round the two buttons and back again: the screen behind is never reached.
    const seen = new Set();
    for (const key of ['Tab', 'Tab', 'Tab', 'Shift+Tab', 'Shift+Tab', 'Shift+Tab']) {
      await page.press(key);
      const f = await focus(page);
      assert.ok(f.inDialog, `${key} left the dialog for ${f.name}`);
      seen.add(f.name);
    }
    assert.deepEqual([...seen].sort(), ['cancelButton', 'okButton']);

    await page.press('Escape');
    await shown(page, 'messageBox').waitFor({ state: 'hidden', timeout: 5000 });
    await page.waitFor(() => document.activeElement && document.activeElement.dataset.name === 'deluxeEditionButton',
      null, { timeout: 5000 });
    // Escape was the box's Cancel: the edition stays and the hub is still the screen.
    assert.ok(await shown(page, 'settingsPanel').isVisible());
    assert.equal(await page.evaluate(() => JSON.parse(localStorage.getItem('hushgrove:Settings').slice(2)).edition), 1);
    await page.close();
  });

  test('cards and toggles tell their state, and it follows a tap', async () => {
    const page = await openApp(env, FAST);
    await mainScreen(page);
    const cards = () => page.evaluate(() => [...document.querySelectorAll('.role-grid > .role-card')]
      .filter((el) => el.offsetParent)
      .map((el) => ({
        pressed: el.getAttribute('aria-pressed'),
        framed: getComputedStyle(el.querySelector('.role-card-select')).display !== 'none' &&
          !el.querySelector('.role-card-select').hidden,
      })));
    const before = await cards();
    assert.ok(before.length > 3);
    for (const c of before) assert.equal(c.pressed, c.framed ? 'true' : 'false', 'the state is the frame\'s');
    const i = before.findIndex((c) => !c.framed);
    await page.locator('.role-grid > .role-card:visible').nth(i).click();
    await page.waitFor((n) => [...document.querySelectorAll('.role-grid > .role-card')]
      .filter((el) => el.offsetParent)[n].getAttribute('aria-pressed') === 'true', i, { timeout: 5000 });

    await shown(page, 'settingsButton').click();
    await shown(page, 'audioEditButton').click();
    const toggle = shown(page, 'narrationEnabledButton');
    await toggle.waitFor();
    const state = () => toggle.evaluate((el) => [el.getAttribute('role'), el.getAttribute('aria-checked')]);
    const [role, was] = await state();
    assert.equal(role, 'switch');
    assert.ok(was === 'true' || was === 'false');
    await toggle.click();
    const now = was === 'true' ? 'false' : 'true';
    await page.waitFor((v) => document.querySelector('[data-name="narrationEnabledButton"]')
      .getAttribute('aria-checked') === v, now, { timeout: 5000 });
    await page.close();
  });

  test('a night caption is announced once, not on every frame of its pop-in', async () => {
    const page = await openApp(env, FAST.replace('timescale=4', 'timescale=1'));
    await mainScreen(page);
    await shown(page, 'playButton').click();
    const caption = shown(page, 'middleCenterText');
    await caption.waitFor({ timeout: 60000 });
    const text = (await caption.textContent()).trim();
    assert.ok(text.length > 0);
    // The pop-in redraws the caption for half a second; once it stands still, count.
    await page.waitFor(() => {
      const el = document.querySelector('[data-name="middleCenterText"]');
      return el && el.style.transform === '';
    }, null, { timeout: 10000 });
    const live = await page.evaluate(() => {
      const region = document.querySelector('[aria-live="polite"].hg-live');
      return region ? [...region.children].map((p) => p.textContent) : null;
    });
    assert.ok(live, 'a polite live region');
    assert.equal(live.filter((t) => t === text).length, 1, `"${text}" once in ${JSON.stringify(live)}`);
    await page.close();
  });
});
