// The engines the browser tests run in, and what each cannot do here. A test that needs something
// an engine lacks is skipped there with the reason; the rest of the suite still runs in it.
'use strict';

const { Page } = require('./page');

const ENGINES = {
  chromium: {
    adapter: './chromium',
    cannot: {},
  },
  webkit: {
    adapter: './webkit',
    cannot: {
      locale: 'WebKitGTK takes the page\'s languages from its process locale, one per session',
      intercept: 'WebKitWebDriver has no request interception',
      phoneSize: 'MiniBrowser\'s window is at least 447 CSS pixels wide',
    },
    // Known faults still open in this engine: the test runs and reports, and does not fail the run.
    open: {
      starts: 'about 1 load in 100 still fails a JSON parse in the core (WebKit\'s optimizing wasm tier)',
      historyBack: 'the driver\'s back does not return to the app\'s own history entry',
      packAfterReload: 'after a reload the start locale\'s pack is fetched besides the chosen one',
    },
  },
  firefox: {
    adapter: './firefox',
    cannot: {
      locale: 'Firefox\'s page languages are one browser-wide preference',
      intercept: 'request interception over WebDriver BiDi is not used here',
    },
    open: {
      untapped: 'a fresh context on an origin tapped before in the session starts with sound allowed',
    },
  },
};

// HUSHGROVE_ENGINES=chromium,webkit picks some; every engine by default.
function selectedEngines() {
  const wanted = (process.env.HUSHGROVE_ENGINES || Object.keys(ENGINES).join(',')).split(',').map((s) => s.trim()).filter(Boolean);
  for (const name of wanted) if (!ENGINES[name]) throw new Error(`unknown engine ${name}`);
  return wanted;
}

// The open fault of `name` that a test shows (its todo reason), or false.
function knownFault(name, fault) {
  return (ENGINES[name].open || {})[fault] || false;
}

// Why `name` cannot do `feature` (a skip reason), or false when it can.
function cannot(name, feature) {
  return ENGINES[name].cannot[feature] || false;
}

// Launches the engine's one browser; open(url, {size, locale}) gives a Page on a fresh profile.
async function launchEngine(name) {
  const engine = await require(ENGINES[name].adapter).launch();
  return {
    name,
    async open(url, options = {}) {
      // The engines that cannot choose the page's languages run with en-US.
      if (options.locale && options.locale !== 'en-US' && cannot(name, 'locale')) throw new Error(cannot(name, 'locale'));
      if (options.intercept && cannot(name, 'intercept')) throw new Error(cannot(name, 'intercept'));
      return new Page(name, await engine.open(url, options));
    },
    close: () => engine.close(),
  };
}

module.exports = { ENGINES, selectedEngines, cannot, knownFault, launchEngine };
