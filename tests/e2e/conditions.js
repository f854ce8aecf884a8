// Conditions a test or a measurement puts the browser in: a slow phone link and a browser that
// cannot decode Ogg Opus. These are the engine-specific pieces (Chromium through Playwright).
'use strict';

// The link of a slow phone network: by default 1.6 Mbit/s down, 150 ms round trip (Chromium's
// emulation).
async function throttle(page, downBitsPerSecond = 1.6e6) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: 150, downloadThroughput: downBitsPerSecond / 8, uploadThroughput: 0.75e6 / 8,
  });
}

// An init script: every decode of an Ogg stream fails, as in a browser without Opus.
function withoutOpus() {
  const real = BaseAudioContext.prototype.decodeAudioData;
  BaseAudioContext.prototype.decodeAudioData = function (buffer, ok, fail) {
    const head = new Uint8Array(buffer, 0, Math.min(4, buffer.byteLength));
    if (String.fromCharCode(...head) === 'OggS') {
      const error = new DOMException('Unable to decode audio data', 'EncodingError');
      if (fail) setTimeout(() => fail(error));
      return Promise.reject(error);
    }
    return real.call(this, buffer, ok, fail);
  };
}

module.exports = { throttle, withoutOpus };
