// Fresh WebKit starts (not a test: it prints, it does not judge). Each round launches a new
// MiniBrowser, as the first test of a browser test file does, opens the app and waits for the
// main screen; a start that does not get there within a minute leaves its screenshot, log and
// core state in test-artifacts/timeouts/ (drivers/page.js) and is told with its core state.
//   node measure-webkit-starts.js [ROUNDS]     (expects build/web-root and a native build)
'use strict';

const { startServer, PHONE } = require('./harness');
const { launchEngine } = require('./drivers');

(async () => {
  const rounds = Number(process.argv[2]) || 20;
  const server = await startServer();
  const hangs = [];
  const times = [];
  try {
    for (let i = 1; i <= rounds; i++) {
      const engine = await launchEngine('webkit');
      const began = Date.now();
      try {
        const page = await engine.open(server.url + '?nosw&timescale=20', { size: PHONE });
        await page.shown('mainPanel').waitFor({ timeout: 60000 });
        times.push(Date.now() - began);
      } catch (e) {
        hangs.push(`round ${i}: ${e.message}`);
        console.log(`round ${i}: no main screen\n${e.message}`);
      } finally {
        await engine.close();
      }
    }
  } finally {
    await server.stop();
  }
  times.sort((a, b) => a - b);
  console.log(`${rounds} fresh WebKit starts: ${hangs.length} without the main screen; ` +
    `to the main screen median ${times[Math.floor(times.length / 2)]} ms`);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
