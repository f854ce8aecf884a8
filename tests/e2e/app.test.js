// The app in Chromium as a player meets it, against hushgrove-server on loopback.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, launchBrowser, openApp, coreLog, PHONE } = require('./harness');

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

test('the core starts in the page and draws its UI tree', async () => {
  const context = await browser.newContext({ viewport: PHONE });
  const page = await openApp(context, server.url);
  await page.waitForFunction(() => window.hushgrove.logs.some((l) => l.text === 'Bootstrapper.OnCreate()'));
  assert.deepEqual(page.pageErrors, []);
  assert.ok((await coreLog(page)).length > 0);
  await context.close();
});
