// Renderer CPU of the web app at rest (not a test: it prints, it does not judge): the main
// thread's task time (CDP Performance.getMetrics, TaskDuration) and the animation frames over
// SECONDS, as seconds of CPU per minute and frames per second (the animation frames the page asked
// for, and the core's frames however they were run), on the idle main screen, during the night
// (after the Mayor's word), in the day (its timer running; the rest of the night is run at 20
// times the speed) and with the game paused.
//   node measure-cpu.js [SECONDS]        (expects build/web-root and a native build)
'use strict';

const { startServer, launchBrowser, PHONE } = require('./harness');

async function sample(page, client, seconds) {
  const metric = async () => {
    const { metrics } = await client.send('Performance.getMetrics');
    return metrics.find((m) => m.name === 'TaskDuration').value;
  };
  const frames = () => page.evaluate(() => window.__frames);
  const coreFrames = () => page.evaluate(() => window.hushgrove.state().frame);
  const [cpu0, f0, c0] = [await metric(), await frames(), await coreFrames()];
  await page.waitForTimeout(seconds * 1000);
  const [cpu1, f1, c1] = [await metric(), await frames(), await coreFrames()];
  return { cpuPerMinute: ((cpu1 - cpu0) / seconds) * 60, fps: (f1 - f0) / seconds, core: (c1 - c0) / seconds };
}

(async () => {
  const seconds = Number(process.argv[2]) || 20;
  const server = await startServer();
  const browser = await launchBrowser();
  try {
    const context = await browser.newContext({ viewport: PHONE, serviceWorkers: 'block' });
    // Every animation frame the page asks for is counted.
    await context.addInitScript(() => {
      window.__frames = 0;
      const raf = window.requestAnimationFrame.bind(window);
      window.requestAnimationFrame = (callback) => raf((t) => {
        window.__frames++;
        callback(t);
      });
    });
    const page = await context.newPage();
    const client = await context.newCDPSession(page);
    await client.send('Performance.enable');
    await page.goto(server.url + '?nosw');
    await page.locator('[data-name="mainPanel"]:visible').first().waitFor({ timeout: 60000 });
    await page.locator('[data-name="splashPanel"]:visible').first().waitFor({ state: 'hidden', timeout: 60000 });
    const report = (what, r) => console.log(`${what.padEnd(18)} ${r.cpuPerMinute.toFixed(2)} s CPU per minute, ` +
      `${r.fps.toFixed(1)} animation frames and ${r.core.toFixed(1)} core frames per second`);
    report('idle main screen', await sample(page, client, seconds));
    await page.locator('[data-name="playButton"]:visible').first().click();
    await page.locator('[data-name="rolesPanel"]:visible button:visible').first().click({ timeout: 60000 });
    await page.locator('[data-name="magicWordChoicesPanel"]:visible button:visible').first().click({ timeout: 60000 });
    report('night', await sample(page, client, seconds));
    await page.evaluate(() => window.hushgrove.setTimeScale(20));
    await page.locator('[data-name="correctButton"]:visible').first().waitFor({ timeout: 120000 });
    await page.evaluate(() => window.hushgrove.setTimeScale(1));
    report('day', await sample(page, client, seconds));
    await page.locator('[data-name="pauseButton"]:visible').first().click({ timeout: 10000 });
    report('paused', await sample(page, client, seconds));
    await context.close();
  } finally {
    await browser.close();
    await server.stop();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
