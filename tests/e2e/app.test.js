// The browser's own controls as the app's platform keys: Escape and the history back (the back
// button or gesture of a phone) step back through the settings screens like a phone's back key.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, launchBrowser, openApp, shown, PHONE } = require('./harness');

let server;
let browser;
before(async () => {
  server = await startServer();
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await server?.stop();
});

const backs = [
  ['Escape', (page) => page.keyboard.press('Escape')],
  ['history back', (page) => page.goBack()],
];

for (const [name, pressBack] of backs) {
  test(`${name} leaves the settings for the main screen, and the page stays in the app`, async () => {
    const context = await browser.newContext({ viewport: PHONE });
    const page = await openApp(context, server.url, '?nosw&timescale=20');
    await shown(page, 'mainPanel').waitFor({ timeout: 60000 });
    await shown(page, 'settingsButton').click();
    await shown(page, 'settingsPanel').waitFor();
    await pressBack(page);
    await shown(page, 'mainPanel').waitFor({ timeout: 10000 });
    assert.equal(await shown(page, 'settingsPanel').count(), 0);
    // Still the app's page: a second back goes to the settings' back action again, not away.
    await shown(page, 'settingsButton').click();
    await shown(page, 'settingsPanel').waitFor();
    await pressBack(page);
    await shown(page, 'mainPanel').waitFor({ timeout: 10000 });
    assert.equal(new URL(page.url()).origin, new URL(server.url).origin);
    await context.close();
  });
}
