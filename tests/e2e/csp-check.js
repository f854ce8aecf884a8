// The staged app and a help page opened in Debian's Chromium from a given origin (the hosting
// check's nginx, whose Content-Security-Policy is the one under test): prints each policy
// violation the pages report and exits 1 when there is one, or when the app does not start.
// usage: node tests/e2e/csp-check.js https://127.0.0.1:PORT/   (a self-signed certificate is fine)
'use strict';

const { chromium } = require('playwright-core');
const { chromiumPath } = require('./drivers/chromium');

async function main(base) {
  const browser = await chromium.launch({
    executablePath: chromiumPath(),
    args: ['--disable-background-networking', '--disable-component-update', '--no-first-run',
      '--ignore-certificate-errors'],
  });
  const violations = [];
  try {
    const context = await browser.newContext({ ignoreHTTPSErrors: true, viewport: { width: 390, height: 844 } });
    await context.addInitScript(() => {
      window.hgViolations = [];
      document.addEventListener('securitypolicyviolation', (e) => {
        window.hgViolations.push(`${e.violatedDirective} blocked ${e.blockedURI || 'inline'} (${e.sourceFile || ''}:${e.lineNumber})`);
      });
    });
    const page = await context.newPage();
    page.on('console', (m) => {
      if (/Content.Security.Policy/i.test(m.text())) violations.push(`console: ${m.text()}`);
    });
    await page.goto(`${base}?timescale=20`);
    const started = await page.waitForFunction(() => window.hushgrove &&
      (window.hushgrove.started || window.hushgrove.startError), null, { timeout: 60000 });
    if ((await started.jsonValue()) !== true) throw new Error(`the app did not start: ${await started.jsonValue()}`);
    await page.locator('[data-name="mainPanel"]').first().waitFor({ timeout: 60000 });
    // A tap starts the sound; the settings screens draw their art.
    await page.locator('[data-name="settingsButton"]:visible').first().click();
    await page.waitForTimeout(1000);
    violations.push(...await page.evaluate(() => window.hgViolations));
    await page.goto(`${base}help/en.html`);
    await page.waitForTimeout(300);
    violations.push(...await page.evaluate(() => window.hgViolations));
  } finally {
    await browser.close();
  }
  for (const v of violations) console.log(`violation: ${v}`);
  console.log(`${violations.length} policy violations`);
  return violations.length === 0 ? 0 : 1;
}

main(process.argv[2]).then((code) => process.exit(code), (e) => {
  console.error(e.stack || String(e));
  process.exit(1);
});
