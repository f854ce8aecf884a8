// The page's fetch client and redirects: a community request redirected to another origin fails
// as a connection error and the other server (a second loopback server that records what it
// receives) sees nothing, neither the request nor its access code; a redirect within the app's
// own origin is followed and the catalogue arrives. The app is opened through a small loopback
// proxy in front of the real server that answers the community requests with the redirect, so
// every engine meets a real redirect on the wire.
'use strict';

const http = require('node:http');
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { forEachEngine, openApp, shown } = require('./harness');

const received = [];
let other = null;

function listen(server) {
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done(`http://127.0.0.1:${server.address().port}`)));
}

// Forwards every request to `target`, except that `redirect(url)` may answer a community
// request with a Location of its own.
async function proxy(target, redirect) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://proxy');
    const location = url.pathname === '/bridge.php' ? redirect(url) : null;
    if (location) {
      res.writeHead(location.status, { Location: location.to });
      res.end();
      return;
    }
    const upstream = http.request(`${target}${req.url}`, { method: req.method, headers: req.headers }, (reply) => {
      res.writeHead(reply.statusCode, reply.headers);
      reply.pipe(res);
    });
    upstream.on('error', () => { res.writeHead(502); res.end(); });
    req.pipe(upstream);
  });
  const url = await listen(server);
  return { url, close: () => new Promise((done) => server.close(done)) };
}

before(async () => {
  other = http.createServer((req, res) => {
    received.push(`${req.method} ${req.url} ${JSON.stringify(req.headers)}`);
    res.writeHead(200, { 'Content-Type': 'application/json', 'Access-Control-Allow-Origin': '*' });
    res.end('[]');
  });
  await listen(other);
});
after(() => new Promise((done) => other.close(done)));

async function openCommunityLists(page) {
  await shown(page, 'mainPanel').waitFor({ timeout: 60000 });
  await shown(page, 'settingsButton').click();
  await shown(page, 'wordListsEditButton').click();
  await shown(page, 'communityListsButton').click();
}

forEachEngine((env) => {
  test('a redirect to another origin is refused and nothing reaches it', async () => {
    const elsewhere = `http://127.0.0.1:${other.address().port}`;
    const front = await proxy(env.server.url.replace(/\/$/, ''),
      (url) => ({ status: 302, to: `${elsewhere}/bridge.php${url.search}` }));
    received.length = 0;
    const page = await openApp(env, '?nosw&timescale=20', { url: `${front.url}/` });
    await openCommunityLists(page);
    await page.waitForFunction(() => window.hushgrove.logs.some((l) => l.level === 'error' &&
      /Could not connect/.test(l.text)), null, { timeout: 30000 });
    await shown(page, 'messagePanel').waitFor({ timeout: 10000 });
    assert.deepEqual(received, []);
    await page.close();
    await front.close();
  });

  test('a redirect within the origin is followed', async () => {
    const front = await proxy(env.server.url.replace(/\/$/, ''),
      (url) => (url.searchParams.has('moved') ? null
        : { status: 307, to: `${url.pathname}${url.search}&moved=1` }));
    received.length = 0;
    const page = await openApp(env, '?nosw&timescale=20', { url: `${front.url}/` });
    await openCommunityLists(page);
    await shown(page, 'communityListContent').locator('[data-name="listButton"]').first()
      .waitFor({ timeout: 30000 });
    assert.deepEqual(received, []);
    await page.close();
    await front.close();
  });
});
