// WebKitGTK: Debian's MiniBrowser in automation mode under WebKitWebDriver (webkit2gtk-driver),
// on a private Xvfb display, driven by selenium-webdriver. WebKitGTK gives one page per session:
// a page is opened in the one window after the origin's storage, caches and service workers were
// cleared, which stands for the fresh profile the other engines get; opening a page ends the last.
'use strict';

const { spawn } = require('node:child_process');
const { Builder, Key } = require('selenium-webdriver');
const { findOnPath, freePort } = require('./tools');
const { poll } = require('./page');

const MINIBROWSER = process.env.MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const KEYS = {
  Escape: Key.ESCAPE, Enter: Key.ENTER, Backspace: Key.BACK_SPACE, Tab: Key.TAB,
  'Shift+Tab': Key.chord(Key.SHIFT, Key.TAB),
};

// Xvfb on a display number it picks itself; resolves with {display, stop()}.
function startXvfb() {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
    { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  let errors = '';
  xvfb.stderr.on('data', (d) => (errors += d));
  return new Promise((resolve, reject) => {
    xvfb.once('error', reject);
    xvfb.once('exit', (code) => reject(new Error(`Xvfb exited with ${code}: ${errors}`)));
    xvfb.stdio[3].once('data', (d) => resolve({ display: ':' + String(d).trim(), stop: () => xvfb.kill() }));
  });
}

async function startDriver(display) {
  const driverPath = findOnPath(['WebKitWebDriver']);
  if (!driverPath) throw new Error('WebKitWebDriver was not found (scripts/setup.sh installs webkit2gtk-driver)');
  const port = await freePort();
  // The page's languages follow the process locale.
  const env = { ...process.env, DISPLAY: display, LANG: 'en_US.UTF-8', LANGUAGE: 'en_US' };
  const child = spawn(driverPath, [`--port=${port}`, '--host=127.0.0.1'], { env, stdio: 'ignore' });
  const url = `http://127.0.0.1:${port}`;
  await poll(async () => (await fetch(`${url}/status`)).ok, { timeout: 10000, what: 'WebKitWebDriver' });
  return { url, stop: () => child.kill() };
}

async function launch() {
  const xvfb = await startXvfb();
  const server = await startDriver(xvfb.display);
  let driver;
  try {
    driver = await new Builder().usingServer(server.url).withCapabilities({
      browserName: 'MiniBrowser',
      'webkitgtk:browserOptions': { binary: MINIBROWSER, args: ['--automation'] },
    }).build();
  } catch (e) {
    server.stop();
    xvfb.stop();
    throw e;
  }
  // The script's value, awaited when it is a promise; a page exception becomes the caller's.
  // WebDriver's JSON has no undefined: it comes as a mark, so it is not mistaken for null.
  const evaluate = async (expr) => {
    const r = await driver.executeAsyncScript(`const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => ${expr}).then((v) => done(v === undefined ? { u: 1 } : { v }),
        (e) => done({ e: String(e && e.message || e) }));`);
    if (r && r.e !== undefined) throw new Error(r.e);
    return r && !r.u ? r.v : undefined;
  };

  async function sizeWindow(size) {
    await driver.manage().window().setRect({ width: size.width, height: size.height });
    // The window's own bars take part of it: grow it by what they take.
    const [w, h] = await driver.executeScript('return [innerWidth, innerHeight]');
    if (w !== size.width || h !== size.height) {
      await driver.manage().window().setRect({ width: 2 * size.width - w, height: 2 * size.height - h });
    }
  }

  return {
    async open(url, { size } = {}) {
      // One page at a time: a page a failed test left open is taken over.
      // A fresh start for the origin: no storage, no caches, no service worker from a last test.
      await driver.get(new URL('/e2e-blank', url).href);
      await evaluate(`(async () => {
        localStorage.clear();
        sessionStorage.clear();
        if (window.caches) for (const k of await caches.keys()) await caches.delete(k);
        if (navigator.serviceWorker) for (const r of await navigator.serviceWorker.getRegistrations()) await r.unregister();
      })()`);
      await driver.manage().deleteAllCookies();
      if (size) await sizeWindow(size);
      await driver.get(url);
      return {
        raw: driver,
        evaluate,
        elementHandle: (expr) => driver.executeScript(`return ${expr}`),
        click: (h) => h.click(),
        // As Playwright fills: the value set and one input event. (Typed through the driver, a
        // line break is a Return key press, which WebKitGTK's driver does not turn into one.)
        fill: (h, value) => driver.executeScript(`const el = arguments[0];
          el.focus();
          el.value = arguments[1];
          el.dispatchEvent(new Event('input', { bubbles: true }));`, h, value),
        press: (key) => driver.actions().sendKeys(KEYS[key] || key).perform(),
        goto: (to) => driver.get(to),
        reload: () => driver.navigate().refresh(),
        back: () => driver.navigate().back(),
        url: () => driver.getCurrentUrl(),
        screenshot: async () => Buffer.from(await driver.takeScreenshot(), 'base64'),
        close: () => driver.get('about:blank'),
      };
    },
    async close() {
      try {
        await driver.quit();
      } finally {
        server.stop();
        xvfb.stop();
      }
    },
  };
}

module.exports = { launch, MINIBROWSER };
