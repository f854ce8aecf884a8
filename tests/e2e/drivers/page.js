// The driver-neutral page every browser test speaks to. An adapter (chromium.js, webkit.js,
// firefox.js) gives it a handful of primitives: evaluate an expression in the page, get the
// driver's own handle of an element an expression returns, click it the way a finger would (real
// input events, so a tap counts as the user's), type, press a key, navigate and take a screenshot.
// Finding elements, waiting and reading are done here, once, by script in the page.
'use strict';

const fs = require('node:fs');
const path = require('node:path');

// Runs in the page: the elements that a locator's steps select, each step among the descendants
// of the previous step's matches. Shown means a box of its own and not visibility:hidden.
function select(steps) {
  const isShown = (el) => {
    const box = el.getBoundingClientRect();
    return box.width > 0 && box.height > 0 && getComputedStyle(el).visibility !== 'hidden';
  };
  let found = [document];
  for (const step of steps) {
    const next = [];
    for (const root of found) {
      for (const el of root.querySelectorAll(step.css)) {
        if (step.shown && !isShown(el)) continue;
        if (step.text !== undefined && el.textContent.trim() !== step.text) continue;
        if (step.innermost && [...el.children].some((c) => c.textContent.trim() === step.text)) continue;
        if (!next.includes(el)) next.push(el);
      }
    }
    found = step.nth === undefined ? next : next.slice(step.nth, step.nth + 1);
  }
  return found;
}

// A page expression that calls `fn` with `args` (JSON values).
function call(fn, ...args) {
  return `(${fn})(${args.map((a) => (a === undefined ? 'undefined' : JSON.stringify(a))).join(', ')})`;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Polls `check` until it returns something truthy; fails with `what` after `timeout` ms.
async function poll(check, { timeout = 30000, interval = 100, what = 'condition' } = {}) {
  const end = Date.now() + timeout;
  let lastError = null;
  for (;;) {
    try {
      const value = await check();
      if (value) return value;
      lastError = null;
    } catch (e) {
      lastError = e;
    }
    if (Date.now() > end) {
      throw new Error(`timed out after ${timeout} ms waiting for ${what}` + (lastError ? `: ${lastError.message}` : ''));
    }
    await sleep(interval);
  }
}

class Locator {
  constructor(page, steps, what) {
    this.page = page;
    this.steps = steps;
    this.what = what;
  }

  // The shown descendants matching a CSS selector, or the element of a data-name ({ name }).
  find(css, { text } = {}) {
    const sel = typeof css === 'string' ? css : `[data-name="${css.name}"]`;
    return new Locator(this.page, this.steps.concat([{ css: sel, shown: true, text }]),
      `${this.what} ${sel}${text === undefined ? '' : ` "${text}"`}`);
  }

  nth(n) {
    const steps = this.steps.slice();
    steps[steps.length - 1] = { ...steps[steps.length - 1], nth: n };
    return new Locator(this.page, steps, `${this.what} #${n}`);
  }

  first() {
    return this.nth(0);
  }

  // All matching elements, hidden ones too (the last step only).
  any() {
    const steps = this.steps.slice();
    steps[steps.length - 1] = { ...steps[steps.length - 1], shown: false };
    return new Locator(this.page, steps, `${this.what} (shown or not)`);
  }

  // A page expression for the matches.
  matches() {
    return `(${select})(${JSON.stringify(this.steps)})`;
  }

  count() {
    return this.page.evaluate(`${this.matches()}.length`);
  }

  async isShown() {
    return (await this.count()) > 0;
  }

  // Runs fn(element, arg) in the page on the first match; undefined when there is none.
  evaluate(fn, arg) {
    const a = arg === undefined ? 'undefined' : JSON.stringify(arg);
    return this.page.evaluate(`((el) => el ? (${fn})(el, ${a}) : undefined)(${this.matches()}[0])`);
  }

  // fn(every match) in the page.
  evaluateAll(fn) {
    return this.page.evaluate(`(${fn})(${this.matches()})`);
  }

  async text({ timeout = 10000 } = {}) {
    await this.waitShown({ timeout });
    return this.evaluate((el) => el.textContent);
  }

  texts() {
    return this.evaluateAll((els) => els.map((el) => el.textContent));
  }

  attr(name) {
    return this.evaluate((el, n) => el.getAttribute(n), name);
  }

  enabled() {
    return this.evaluate((el) => !el.disabled);
  }

  waitShown({ timeout = 30000 } = {}) {
    return this.page.reported(poll(() => this.isShown(), { timeout, what: `${this.what} to be shown` }));
  }

  waitHidden({ timeout = 30000 } = {}) {
    return this.page.reported(poll(async () => !(await this.isShown()), { timeout, what: `${this.what} to be hidden` }));
  }

  // The names a Playwright test knows, for the same things.
  locator(css) {
    // Every step is of shown elements; a bare :visible stands for any element.
    return this.find(css.replace(/(^|[\s>+~]):visible/g, '$1*').replace(/:visible/g, ''));
  }

  getByRole(role, { name } = {}) {
    if (role !== 'button') throw new Error(`only buttons are found by role, not ${role}`);
    return this.find('button', { text: name }).first();
  }

  // The innermost shown element whose whole text is `text`.
  getByText(text) {
    return new Locator(this.page, this.steps.concat([{ css: '*', shown: true, text, innermost: true }]),
      `${this.what} "${text}"`).first();
  }

  waitFor({ state = 'visible', timeout = 30000 } = {}) {
    return state === 'hidden' ? this.waitHidden({ timeout }) : this.waitShown({ timeout });
  }

  isVisible() {
    return this.isShown();
  }

  isEnabled() {
    return this.enabled();
  }

  textContent(opts) {
    return this.text(opts);
  }

  allTextContents() {
    return this.texts();
  }

  // The driver's handle of the first match, or null.
  handle() {
    return this.page.adapter.elementHandle(`${this.matches()}[0] || null`);
  }

  // A real click at the element (scrolled into view), retried until one lands.
  async click({ timeout = 30000 } = {}) {
    await poll(async () => {
      const h = await this.handle();
      if (!h) return false;
      await this.page.adapter.click(h);
      return true;
    }, { timeout, what: `a click on ${this.what}` });
  }

  // Types into a text input, replacing what it held.
  async fill(value, { timeout = 30000 } = {}) {
    await this.waitShown({ timeout });
    await this.page.adapter.fill(await this.handle(), value);
  }
}

class Page {
  constructor(engine, adapter) {
    this.engine = engine;
    this.adapter = adapter;
  }

  // The element of that data-name that is shown.
  shown(name) {
    return new Locator(this, [{ css: `[data-name="${name}"]`, shown: true, nth: 0 }], name);
  }

  // Shown elements matching a CSS selector anywhere in the page.
  locator(css) {
    return new Locator(this, [], '').locator(css);
  }

  waitForFunction(fn, arg, { timeout = 30000, polling = 100 } = {}) {
    return this.waitFor(fn, arg, { timeout, interval: polling });
  }

  waitForTimeout(ms) {
    return sleep(ms);
  }

  goBack() {
    return this.back();
  }

  get keyboard() {
    return { press: (key) => this.press(key) };
  }

  // The value of fn(arg) in the page (awaited when it is a promise); arg must be JSON.
  evaluate(fn, arg) {
    return this.adapter.evaluate(typeof fn === 'string' ? fn : call(fn, arg));
  }

  waitFor(fn, arg, { timeout = 30000, interval = 100 } = {}) {
    return this.reported(poll(() => this.evaluate(fn, arg), { timeout, interval, what: `${fn}`.slice(0, 160) }));
  }

  // A wait that timed out leaves what the page showed and what the core was doing: a screenshot,
  // the core's log, the page's errors and the core's state go to test-artifacts/timeouts/, and
  // the state and the log's last lines are added to the error.
  async reported(waiting) {
    try {
      return await waiting;
    } catch (e) {
      if (!/^timed out/.test(e.message)) throw e;
      const dir = path.join(__dirname, '..', '..', '..', 'test-artifacts', 'timeouts');
      const name = `${this.engine}-${new Date().toISOString().replace(/[:.]/g, '-')}`;
      let report = {};
      try {
        fs.mkdirSync(dir, { recursive: true });
        report = await this.evaluate(() => ({
          url: location.href,
          state: window.hushgrove && window.hushgrove.state ? window.hushgrove.state() : null,
          started: window.hushgrove && window.hushgrove.started,
          startError: window.hushgrove && window.hushgrove.startError,
          pageErrors: window.hushgrove ? window.hushgrove.pageErrors : [],
          log: window.hushgrove ? window.hushgrove.logs.map((l) => `${l.level}: ${l.text}`) : [],
          shown: [...document.querySelectorAll('[data-name]')].filter((el) => el.getClientRects().length > 0 &&
            !el.closest('[hidden]')).map((el) => el.dataset.name).slice(0, 200),
        }));
        fs.writeFileSync(path.join(dir, `${name}.json`), JSON.stringify(report, null, 1));
        fs.writeFileSync(path.join(dir, `${name}.png`), await this.adapter.screenshot());
      } catch (failure) {
        report.reportError = failure.message;
      }
      e.message += `\n  core state: ${JSON.stringify(report.state)}` +
        `${report.startError ? `\n  start error: ${report.startError}` : ''}` +
        `\n  last log lines: ${JSON.stringify((report.log || []).slice(-8))}` +
        `\n  page errors: ${JSON.stringify(report.pageErrors || [])}` +
        `${report.reportError ? `\n  (report incomplete: ${report.reportError})` : ''}` +
        `\n  saved as test-artifacts/timeouts/${name}.{json,png}`;
      throw e;
    }
  }

  goto(url) {
    return this.adapter.goto(url);
  }

  // Reloads and returns once the new document is there (a driver may return before the old one
  // has gone, and the old page's state would then be read as the new one's).
  async reload() {
    await this.evaluate(() => {
      window.hgOldDocument = true;
      return true;
    });
    await this.adapter.reload();
    await this.waitFor(() => !window.hgOldDocument && document.readyState !== 'loading', null, { timeout: 30000 });
  }

  back() {
    return this.adapter.back();
  }

  press(key) {
    return this.adapter.press(key);
  }

  url() {
    return this.adapter.url();
  }

  // A new viewport size, as a phone turned on its side or another device would give.
  resize(size) {
    if (!this.adapter.resize) throw new Error(`${this.engine} cannot resize the page`);
    return this.adapter.resize(size);
  }

  // The browser's default text size as a factor of the usual one (a player's large-text setting).
  textScale(factor) {
    if (!this.adapter.textScale) throw new Error(`${this.engine} cannot scale the text`);
    return this.adapter.textScale(factor);
  }

  async screenshot(dir, name) {
    fs.mkdirSync(dir, { recursive: true });
    fs.writeFileSync(path.join(dir, `${this.engine}-${name}.png`), await this.adapter.screenshot());
  }

  close() {
    return this.adapter.close();
  }
}

module.exports = { Page, Locator, poll, sleep, select };
