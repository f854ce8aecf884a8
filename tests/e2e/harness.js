// What every browser test needs: hushgrove-server on a free loopback port serving the staged app
// (build/web-root) and the built narration packs, and a browser of each engine (drivers/): Debian's
// Chromium under playwright-core, WebKitGTK under selenium-webdriver, firefox-esr under
// puppeteer-core. Paths can be overridden: HUSHGROVE_SERVER, HUSHGROVE_WEB_ROOT, HUSHGROVE_PACKS,
// CHROMIUM, FIREFOX, MINIBROWSER.
'use strict';

const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { before, after, describe } = require('node:test');
const { chromium } = require('playwright-core');
const { selectedEngines, cannot, knownFault, launchEngine } = require('./drivers');
const { chromiumPath } = require('./drivers/chromium');

const ROOT = path.resolve(__dirname, '..', '..');
const ARTIFACTS = path.join(ROOT, 'test-artifacts');
const PHONE = { width: 390, height: 844 };

function serverBinary() {
  return process.env.HUSHGROVE_SERVER || path.join(ROOT, 'build/native/server/hushgrove-server');
}

// Starts the server; resolves with {url, stop()} once it printed its address. `db`: a community
// lists database to serve (kept); by default a fresh one, filled with the seed lists. `config`: the
// server's config as an object (written to a file of the run); by default the shipped one.
function startServer({ db, config } = {}) {
  const server = serverBinary();
  const webRoot = process.env.HUSHGROVE_WEB_ROOT || path.join(ROOT, 'build/web-root');
  const packs = process.env.HUSHGROVE_PACKS || path.join(ROOT, 'build/native/packs');
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'hushgrove-e2e-'));
  const configArgs = [];
  if (config) {
    fs.writeFileSync(path.join(dataDir, 'config.json'), JSON.stringify(config));
    configArgs.push('--config', path.join(dataDir, 'config.json'));
  }
  const child = spawn(server, ['--host', '127.0.0.1', '--port', '0', '--web-root', webRoot,
    '--packs', packs, '--db', db || path.join(dataDir, 'community.sqlite3'), ...configArgs],
  { stdio: ['ignore', 'pipe', 'pipe'] });
  let output = '';
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`server did not start:\n${output}`)), 20000);
    const onData = (chunk) => {
      output += chunk;
      const m = /Hushgrove is running at (http:\/\/\S+)/.exec(output);
      if (!m) return;
      clearTimeout(timer);
      resolve({
        url: m[1].endsWith('/') ? m[1] : m[1] + '/',
        stop: () => new Promise((done) => {
          child.once('exit', () => {
            fs.rmSync(dataDir, { recursive: true, force: true });
            done();
          });
          child.kill('SIGTERM');
        }),
      });
    };
    child.stdout.on('data', onData);
    child.stderr.on('data', onData);
    child.once('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`server exited with ${code}:\n${output}`));
    });
  });
}

// One browser of every selected engine (HUSHGROVE_ENGINES, all three by default) in turn, and one
// server for the file: body(env) declares the tests of one engine, inside a suite named after it.
// env.name is the engine, env.server the server, env.engine the launched browser, and
// env.cannot(feature) the reason to skip a test there (false when the engine can).
function forEachEngine(body) {
  const shared = { server: null };
  before(async () => {
    shared.server = await startServer();
  });
  after(async () => {
    await shared.server?.stop();
  });
  for (const name of selectedEngines()) {
    describe(name, () => {
      const env = {
        name,
        engine: null,
        get server() {
          return shared.server;
        },
        cannot: (feature) => cannot(name, feature),
        knownFault: (fault) => knownFault(name, fault),
      };
      before(async () => {
        env.engine = await launchEngine(name);
      });
      after(async () => {
        await env.engine?.close();
      });
      body(env);
    });
  }
}

// Waits for the core to run (after a load or reload); a failed start fails with its reason.
async function started(page) {
  const startError = await page.waitForFunction(() => window.hushgrove &&
    (window.hushgrove.started || window.hushgrove.startError), null, { timeout: 20000 });
  if (startError !== true) throw new Error(`the app did not start: ${startError}`);
}

// The app opened at a phone's size (or `size`) on a fresh profile, once its core has started.
async function openApp(env, query = '', { size = PHONE, url, ...options } = {}) {
  const page = await env.engine.open((url || env.server.url) + query, { size, ...options });
  await started(page);
  return page;
}

function coreLog(page) {
  return page.evaluate(() => window.hushgrove.logs.slice());
}

// Uncaught errors and rejections the page saw.
function pageErrors(page) {
  return page.evaluate(() => window.hushgrove.pageErrors.slice());
}

// The element of that name that is shown (visible in the page).
function shown(page, name) {
  return page.shown(name);
}

async function screenshot(page, name) {
  await page.screenshot(ARTIFACTS, name);
}

// Waits until the splash has given way to the main screen.
async function mainScreen(page) {
  await shown(page, 'mainPanel').waitFor({ timeout: 60000 });
  await shown(page, 'splashPanel').waitFor({ state: 'hidden', timeout: 60000 });
}

// Debian's Chromium for scripts that drive Playwright themselves (the measurements).
function launchBrowser() {
  return chromium.launch({
    executablePath: chromiumPath(),
    args: ['--disable-background-networking', '--disable-component-update', '--no-first-run'],
  });
}

module.exports = {
  ROOT, ARTIFACTS, PHONE, serverBinary, startServer, forEachEngine, openApp, started, coreLog, pageErrors, shown,
  mainScreen, screenshot, launchBrowser,
};
