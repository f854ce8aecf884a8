// What every browser test needs: hushgrove-server on a free loopback port serving the staged app
// (build/web-root) and the built narration packs, and Debian's Chromium driven by playwright-core.
// Paths can be overridden: HUSHGROVE_SERVER, HUSHGROVE_WEB_ROOT, HUSHGROVE_PACKS, CHROMIUM.
'use strict';

const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { before, after } = require('node:test');
const { chromium } = require('playwright-core');

const ROOT = path.resolve(__dirname, '..', '..');
const ARTIFACTS = path.join(ROOT, 'test-artifacts');
const PHONE = { width: 390, height: 844 };

function findOnPath(names) {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of names) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch (e) {
        /* not here */
      }
    }
  }
  return null;
}

function serverBinary() {
  return process.env.HUSHGROVE_SERVER || path.join(ROOT, 'build/native/server/hushgrove-server');
}

// Starts the server; resolves with {url, stop()} once it printed its address. `db`: a community
// lists database to serve (kept); by default a fresh one, filled with the seed lists.
function startServer({ db } = {}) {
  const server = serverBinary();
  const webRoot = process.env.HUSHGROVE_WEB_ROOT || path.join(ROOT, 'build/web-root');
  const packs = process.env.HUSHGROVE_PACKS || path.join(ROOT, 'build/native/packs');
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'hushgrove-e2e-'));
  const child = spawn(server, ['--host', '127.0.0.1', '--port', '0', '--web-root', webRoot,
    '--packs', packs, '--db', db || path.join(dataDir, 'community.sqlite3')],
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

// Sound may start without a tap unless `autoplay` is false (then the browser keeps a phone's rule).
async function launchBrowser({ autoplay = true } = {}) {
  const executablePath = process.env.CHROMIUM || findOnPath(['chromium', 'chromium-browser']);
  if (!executablePath) throw new Error('chromium was not found on PATH (scripts/setup.sh installs it)');
  // Device voices (speechSynthesis) through speech-dispatcher, set up by scripts/test.d/50-web.sh.
  const args = ['--disable-background-networking', '--disable-component-update', '--no-first-run',
    '--enable-speech-dispatcher'];
  // Playwright itself turns the rule off; the quiet browser keeps the browser's own default.
  const noRule = '--autoplay-policy=no-user-gesture-required';
  if (autoplay) args.push(noRule);
  return chromium.launch({ executablePath, args, ignoreDefaultArgs: autoplay ? [] : [noRule] });
}

// A phone-sized page whose console errors and the core's log lines are kept for the test.
async function openApp(context, url, query = '') {
  const page = await context.newPage();
  page.pageErrors = [];
  page.on('pageerror', (e) => page.pageErrors.push(e.message));
  await page.goto(url + query);
  await page.waitForFunction(() => window.hushgrove && window.hushgrove.started, null, { timeout: 20000 });
  return page;
}

function coreLog(page) {
  return page.evaluate(() => window.hushgrove.logs.slice());
}

// The element of that name that is shown (visible in the page).
function shown(page, name) {
  return page.locator(`[data-name="${name}"]:visible`).first();
}

async function screenshot(page, name) {
  fs.mkdirSync(ARTIFACTS, { recursive: true });
  await page.screenshot({ path: path.join(ARTIFACTS, `${name}.png`) });
}

// Starts one server and one browser before a file's tests and stops them after; their handles
// are on the returned object once the tests run.
function useServerAndBrowser() {
  const env = { server: null, browser: null };
  before(async () => {
    env.server = await startServer();
    env.browser = await launchBrowser();
  });
  after(async () => {
    await env.browser?.close();
    await env.server?.stop();
  });
  return env;
}

// Waits until the splash has given way to the main screen.
async function mainScreen(page) {
  await shown(page, 'mainPanel').waitFor({ timeout: 60000 });
  await shown(page, 'splashPanel').waitFor({ state: 'hidden', timeout: 60000 });
}

module.exports = {
  ROOT, ARTIFACTS, PHONE, serverBinary, startServer, launchBrowser, useServerAndBrowser, openApp,
  coreLog, shown, mainScreen, screenshot,
};
