// A narration pack that breaks off mid-download: the main screen says narration is unavailable,
// Play offers to play without it, and in that game every night prompt stays on screen at least
// as long as it takes to read (none flashes past). The app is opened through a small loopback
// proxy in front of the real server that sends the first part of the clips file and then closes
// the connection, so every engine meets a real broken download.
'use strict';

const http = require('node:http');
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { forEachEngine, openApp, mainScreen, shown, coreLog } = require('./harness');
const { playToTheEnd, recordCaptions, captionsShown } = require('./play');
const { poll } = require('./drivers/page');

const CUT_AFTER = 64 * 1024; // bytes of the clips file that get through
const SCALE = 5; // the test's clock speed: the night's timers run five times as fast
const FRAME_MS = 1000 / 60;

function listen(server) {
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done(`http://127.0.0.1:${server.address().port}`)));
}

// Forwards every request to `target`; a clips file is cut off after CUT_AFTER bytes.
async function cuttingProxy(target) {
  const server = http.createServer((req, res) => {
    const upstream = http.request(`${target}${req.url}`, { method: req.method, headers: req.headers }, (reply) => {
      res.writeHead(reply.statusCode, reply.headers);
      if (!/\/clips(\.opus)?\.bin$/.test(new URL(req.url, 'http://proxy').pathname)) {
        reply.pipe(res);
        return;
      }
      let sent = 0;
      const socket = req.socket;
      reply.on('data', (chunk) => {
        if (sent >= CUT_AFTER) return;
        const part = chunk.subarray(0, CUT_AFTER - sent);
        sent += part.length;
        res.write(part);
        if (sent >= CUT_AFTER) {
          reply.destroy();
          socket.destroy();
        }
      });
    });
    upstream.on('error', () => res.destroy());
    req.pipe(upstream);
  });
  const url = await listen(server);
  return {
    url,
    close: () => new Promise((done) => {
      server.closeAllConnections();
      server.close(done);
    }),
  };
}

// How long a caption takes to read, in the game's seconds: as the narration player counts it.
function readingTime(text) {
  return 0.5 + 0.06 * Buffer.byteLength(text, 'utf8');
}

// Records when each animation frame starts (window.__frames), beside the app's own frames.
function recordFrames(page) {
  return page.evaluate(() => {
    window.__frames = [];
    const tick = (now) => {
      window.__frames.push(now);
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
    return true;
  });
}

// The length of the frame in which something seen at `time` was drawn (at least a 60 Hz frame).
function frameAround(frames, time) {
  let i = frames.length - 1;
  while (i > 0 && frames[i] > time) --i;
  return i > 0 ? Math.max(frames[i] - frames[i - 1], FRAME_MS) : FRAME_MS;
}

forEachEngine((env) => {
  test('a pack cut off mid-download is said, and a game without it shows every night prompt for its reading time', async () => {
    const front = await cuttingProxy(env.server.url.replace(/\/$/, ''));
    const page = await openApp(env, `?nosw&timescale=${SCALE}`, { url: `${front.url}/` });
    try {
      await mainScreen(page);
      await page.waitForFunction(() => Object.values(window.hushgrove.packs).some((s) => s.startsWith('failed')),
        null, { timeout: 30000 });
      assert.equal(await shown(page, 'narrationProgressText').text(), 'Narration unavailable: offline');

      await recordCaptions(page);
      await recordFrames(page);
      // Play asks for the pack again: it is downloading, then cut off again.
      await shown(page, 'playButton').click();
      await poll(async () => (await shown(page, 'message').text()) === 'Narration unavailable: offline',
        { timeout: 30000, what: 'the message that narration is unavailable' });
      assert.equal((await shown(page, 'cancelButton').text()).trim(), 'Play without narration');
      await shown(page, 'cancelButton').click();
      await playToTheEnd(page, { screenshots: false });

      const captions = await captionsShown(page);
      assert.ok(captions.length >= 5, `captions seen: ${JSON.stringify(captions)}`);
      // Each one on screen at least its reading time, give or take the two frames in which the
      // page draws its arrival and its departure: under a time scale one frame runs the core's
      // time since the frame before, so a busy machine's long frames blur both ends by as much.
      const frames = await page.evaluate(() => window.__frames);
      const short = captions.filter((c) =>
        c.ms + frameAround(frames, c.since) + frameAround(frames, c.until) < (readingTime(c.text) / SCALE) * 1000);
      assert.deepEqual(short, []);
      assert.equal(await page.evaluate(() => window.hushgrove.narrationsStarted), 0);
      const errors = (await coreLog(page)).filter((l) => l.level === 'error');
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
      await front.close();
    }
  });
});
