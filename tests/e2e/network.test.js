// The app's web requests through the page's fetch keep the limits of every request: a reply
// larger than the body limit, or a service that does not answer at all, ends as a failed request
// that the community screen reports; a good reply arrives in full.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { forEachEngine, openApp, coreLog, shown } = require('./harness');

forEachEngine((env) => {
  async function openCommunityLists(page) {
    await shown(page, 'mainPanel').waitFor({ timeout: 60000 });
    await shown(page, 'settingsButton').click();
    await shown(page, 'wordListsEditButton').click();
    await shown(page, 'communityListsButton').click();
  }

  const cases = [
    // [what the service does, its answer to each request, the error line the request must end with]
    ['sends 17 MiB, past the 16 MiB body limit', {
      status: 200, contentType: 'application/json', body: '[' + ' '.repeat(17 << 20) + ']',
    }, /larger than the limit of 16777216 bytes/],
    ['cannot be reached', 'abort', /^Could not connect/],
    ['answers 500', { status: 500, body: 'broken' }, /^HTTP error 500$/],
    // The deployment's time limit is 30 s: this case waits that long.
    ['never answers', 'hang', /^Request timed out after 30000 ms$/],
  ];

  for (const [what, answer, errorLine] of cases) {
    test(`a community service that ${what} is reported, not waited for`, { skip: env.cannot('intercept') }, async () => {
      const page = await openApp(env, '?nosw&timescale=20', { intercept: ['**/bridge.php*', () => answer] });
      await openCommunityLists(page);
      await page.waitForFunction((source) => window.hushgrove.logs.some((l) => l.level === 'error' &&
        new RegExp(source).test(l.text)), errorLine.source, { timeout: 45000 });
      await shown(page, 'messagePanel').waitFor({ timeout: 10000 });
      await page.close();
    });
  }

  test('the community catalogue of the real service arrives in full', async () => {
    const page = await openApp(env, '?nosw&timescale=20');
    await openCommunityLists(page);
    await shown(page, 'communityListContent').locator('[data-name="listButton"]:visible').first()
      .waitFor({ timeout: 30000 });
    assert.ok(!(await coreLog(page)).some((l) => l.level === 'error'));
    await page.close();
  });
});
