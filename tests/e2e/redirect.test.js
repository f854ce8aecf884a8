// The page's fetch client and redirects: a community request redirected to another origin fails
// as a connection error and the other server (a second loopback server that records what it
// receives) sees nothing, neither the request nor its access code; a redirect within the app's
// own origin is followed and the catalogue arrives.
'use strict';

const http = require('node:http');
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { useServerAndBrowser, openApp, shown, PHONE } = require('./harness');

const env = useServerAndBrowser();
const received = [];
let other = null;

before(async () => {
  other = http.createServer((req, res) => {
    received.push(`${req.method} ${req.url} ${JSON.stringify(req.headers)}`);
    res.writeHead(200, { 'Content-Type': 'application/json', 'Access-Control-Allow-Origin': '*' });
    res.end('[]');
  });
  await new Promise((done) => other.listen(0, '127.0.0.1', done));
});
after(() => new Promise((done) => other.close(done)));

async function openCommunityLists(page) {
  await shown(page, 'mainPanel').waitFor({ timeout: 60000 });
  await shown(page, 'settingsButton').click();
  await shown(page, 'wordListsEditButton').click();
  await shown(page, 'communityListsButton').click();
}

test('a redirect to another origin is refused and nothing reaches it', async () => {
  const context = await env.browser.newContext({ viewport: PHONE });
  const elsewhere = `http://127.0.0.1:${other.address().port}`;
  await context.route('**/bridge.php*', (route) => {
    const url = new URL(route.request().url());
    route.fulfill({ status: 302, headers: { Location: `${elsewhere}/bridge.php${url.search}` } });
  });
  const page = await openApp(context, env.server.url, '?nosw&timescale=20');
  await openCommunityLists(page);
  await page.waitForFunction(() => window.hushgrove.logs.some((l) => l.level === 'error' &&
    /Could not connect/.test(l.text)), null, { timeout: 30000 });
  await shown(page, 'messagePanel').waitFor({ timeout: 10000 });
  assert.deepEqual(received, []);
  await context.close();
});

test('a redirect within the origin is followed', async () => {
  const context = await env.browser.newContext({ viewport: PHONE });
  await context.route('**/bridge.php*', (route) => {
    const url = new URL(route.request().url());
    if (url.searchParams.has('moved')) return route.continue();
    url.searchParams.set('moved', '1');
    return route.fulfill({ status: 307, headers: { Location: url.pathname + url.search } });
  });
  const page = await openApp(context, env.server.url, '?nosw&timescale=20');
  await openCommunityLists(page);
  await shown(page, 'communityListContent').locator('[data-name="listButton"]:visible').first()
    .waitFor({ timeout: 30000 });
  assert.deepEqual(received, []);
  await context.close();
});
