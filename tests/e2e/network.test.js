// The app's web requests through the page's fetch keep the limits of every request: a reply
// larger than the body limit, or a service that does not answer at all, ends as a failed request
// that the community screen reports; a good reply arrives in full.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { useServerAndBrowser, openApp, coreLog, shown, PHONE } = require('./harness');

// One server and one browser for the file's tests.
const env = useServerAndBrowser();

async function openCommunityLists(page) {
  await shown(page, 'mainPanel').waitFor({ timeout: 60000 });
  await shown(page, 'settingsButton').click();
  await shown(page, 'wordListsEditButton').click();
  await shown(page, 'communityListsButton').click();
}

const cases = [
  // [what the service does, the error line the request must end with]
  ['sends 17 MiB, past the 16 MiB body limit', (route) => route.fulfill({
    status: 200, contentType: 'application/json', body: '[' + ' '.repeat(17 << 20) + ']',
  }), /larger than the limit of 16777216 bytes/],
  ['cannot be reached', (route) => route.abort('connectionrefused'), /^Could not connect/],
  ['answers 500', (route) => route.fulfill({ status: 500, body: 'broken' }), /^HTTP error 500$/],
  // The deployment's time limit is 30 s: this case waits that long.
  ['never answers', () => {}, /^Request timed out after 30000 ms$/],
];

for (const [what, serve, errorLine] of cases) {
  test(`a community service that ${what} is reported, not waited for`, async () => {
    const context = await env.browser.newContext({ viewport: PHONE });
    await context.route('**/bridge.php*', serve);
    const page = await openApp(context, env.server.url, '?nosw&timescale=20');
    await openCommunityLists(page);
    await page.waitForFunction((source) => window.hushgrove.logs.some((l) => l.level === 'error' &&
      new RegExp(source).test(l.text)), errorLine.source, { timeout: 45000 });
    await shown(page, 'messagePanel').waitFor({ timeout: 10000 });
    await context.close();
  });
}

test('the community catalogue of the real service arrives in full', async () => {
  const context = await env.browser.newContext({ viewport: PHONE });
  const page = await openApp(context, env.server.url, '?nosw&timescale=20');
  await openCommunityLists(page);
  await shown(page, 'communityListContent').locator('[data-name="listButton"]:visible').first()
    .waitFor({ timeout: 30000 });
  assert.ok(!(await coreLog(page)).some((l) => l.level === 'error'));
  await context.close();
});
