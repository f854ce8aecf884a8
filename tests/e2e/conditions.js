// Conditions a test or a measurement puts the browser in: a slow phone link, a browser that
// cannot decode Ogg Opus, and a phone with thousands of voices. These are the engine-specific
// pieces (Chromium through Playwright).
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

// An init script: the device's speech engine offers `count` voices in many languages (as a phone
// whose speech engine installs every language and variant does) and says nothing aloud: each
// utterance ends after `ms`, and window.__device.said keeps what was said, with which voice.
// Among them, one en-GB voice named "Marguerite (Enhanced)".
function deviceWithVoices({ count, ms = 40 }) {
  const langs = ['en-US', 'en-GB', 'de-DE', 'fr-FR', 'es-ES', 'it-IT', 'nl-NL', 'pl-PL', 'pt-BR',
    'ja-JP', 'hi-IN', 'sv-SE', 'en-IN', 'tr-TR', 'cs-CZ', 'fi-FI'];
  const first = ['Ada', 'Bram', 'Cleo', 'Dario', 'Edda', 'Farid', 'Greta', 'Hugo', 'Ines', 'Jonas',
    'Kaia', 'Luca', 'Mira', 'Nils', 'Oona', 'Piet', 'Rhea', 'Sven', 'Tove', 'Umar'];
  const variants = ['', ' (Premium)', '+Max', '+Annie', ' (compact)', '+Klatt', ''];
  const voices = [];
  for (let i = 0; voices.length < count - 1; i++) {
    const lang = langs[i % langs.length];
    const name = `${first[i % first.length]} ${lang.slice(0, 2).toUpperCase()} ${Math.floor(i / 7)}` +
      variants[i % variants.length];
    voices.push({ name, lang, localService: true, default: false, voiceURI: name });
  }
  voices.splice(Math.floor(count * 0.6), 0,
    { name: 'Marguerite (Enhanced)', lang: 'en-GB', localService: true, default: false, voiceURI: 'Marguerite (Enhanced)' });
  const said = [];
  window.__device = { voices, said };
  class Utterance {
    constructor(text) {
      this.text = text;
      this.voice = null;
      this.lang = '';
      this.volume = 1;
      this.rate = 1;
      this.onend = null;
      this.onerror = null;
    }
  }
  let current = null;
  let timer = 0;
  const engine = new EventTarget();
  engine.getVoices = () => voices.slice();
  engine.speak = (u) => {
    engine.cancel();
    current = u;
    said.push({ text: u.text, voice: u.voice ? u.voice.name : null, volume: u.volume });
    timer = setTimeout(() => {
      current = null;
      if (u.onend) u.onend({ type: 'end' });
    }, ms);
  };
  engine.cancel = () => {
    const u = current;
    current = null;
    clearTimeout(timer);
    if (u && u.onerror) setTimeout(() => u.onerror({ type: 'error', error: 'interrupted' }));
  };
  engine.pause = () => {};
  engine.resume = () => {};
  Object.defineProperty(engine, 'speaking', { get: () => current !== null });
  Object.defineProperty(window, 'speechSynthesis', { value: engine, configurable: true });
  Object.defineProperty(window, 'SpeechSynthesisUtterance', { value: Utterance, configurable: true });
}

module.exports = { throttle, withoutOpus, deviceWithVoices };
