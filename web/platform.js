// The page's half of the web backend: it starts the core (hushgrove.wasm), drives its frame loop
// (an animation frame when the core needs one, asleep between), draws the UI tree's changes as
// DOM (one node per element, data-name = the element's name, real buttons and text inputs),
// queues pointer, key and text input to the core, and does the browser work the core asks for:
// sound (Web Audio), localStorage, fetch, SHA-256, the Wake Lock and the service worker. It holds
// no game rule: every decision is the core's.
//
// Test hooks: ?timescale=N runs the frame clock N times faster (also window.hushgrove.setTimeScale),
// ?seed=N seeds the core's random numbers, window.hushgrove.logs holds the core's log lines and
// window.hushgrove.packs the state of each narration pack, packFormat the variant the page's
// decode test chose, narrationsStarted / firstNarrationAt the narration clips that sounded,
// spoken the texts said by a device voice, window.hushgrove.pageErrors the page's uncaught errors.
(function () {
  'use strict';

  const params = new URLSearchParams(location.search);
  const PREFS = 'hushgrove:'; // localStorage namespace of the core's preferences
  const LOCALE_KEY = 'hushgrove-locale';
  const KEY_BACK = 0;
  const KEY_S = 1;

  const api = {
    logs: [],
    started: false,
    timeScale: Number(params.get('timescale')) > 0 ? Number(params.get('timescale')) : 1,
    setTimeScale(scale) {
      if (M && scale > 0) M._hg_set_time_scale(scale);
      api.timeScale = M ? M._hg_time_scale() : scale;
    },
    audioUnlocked: false,
    packs: {}, // locale -> 'loading' | 'ready' | 'failed: why'
    packProgress: {}, // locale -> share of the clips file received, 0..1
    packFormat: '', // 'opus' or 'mp3', by the decode test
    narrationsStarted: 0, // narration clips the page has started playing
    firstNarrationAt: 0, // performance.now() when the first one started
    spoken: [], // every text given to a device voice, in order
    screenAwake: false, // a Wake Lock is held
    soundsStarted: 0, // sources the page has started playing (narration, tracks, music)
    pageErrors: [], // uncaught errors and rejections, frames and start steps that threw
    startError: null, // why the start failed, with the stack where the browser gives one
    startWaiting: [], // what the start still waits for (files, the core, the decode test)
  };
  // What the core is doing (scene, states, clocks, routines), for a test that timed out.
  api.state = () => {
    try {
      return M ? JSON.parse(M.UTF8ToString(M._hg_state())) : { started: false, waiting: api.startWaiting };
    } catch (e) {
      return { error: String(e && e.message || e) };
    }
  };
  window.hushgrove = api;
  window.addEventListener('error', (e) => api.pageErrors.push(e.message));
  window.addEventListener('unhandledrejection', (e) => api.pageErrors.push(String(e.reason && e.reason.message || e.reason)));

  let M = null; // the core's module once it runs
  const appRoot = document.getElementById('app');

  // The staged files' content-hashed names by their plain ones (index.html carries the map), and
  // the screens' pictures from the art bundle, as data URLs by sprite path (the site's policy
  // allows pictures from the origin and data URLs only).
  const FILES = (() => {
    const block = document.getElementById('hg-files');
    try {
      return block ? JSON.parse(block.textContent) : {};
    } catch (e) {
      return {};
    }
  })();
  const file = (name) => FILES[name] || name;
  const art = new Map();

  // ---- Strings across the boundary ----

  function withStrings(texts, fn) {
    const ptrs = texts.map((t) => {
      const n = M.lengthBytesUTF8(t) + 1;
      const p = M._malloc(n);
      M.stringToUTF8(t, p, n);
      return p;
    });
    try {
      return fn(...ptrs);
    } finally {
      ptrs.forEach((p) => M._free(p));
    }
  }

  function withBytes(bytes, fn) {
    const p = M._malloc(Math.max(1, bytes.length));
    M.HEAPU8.set(bytes, p);
    try {
      return fn(p, bytes.length);
    } finally {
      M._free(p);
    }
  }

  // A text for the core to own (it frees it); 0 for none.
  function newString(text) {
    if (text === null || text === undefined) return 0;
    const n = M.lengthBytesUTF8(text) + 1;
    const p = M._malloc(n);
    M.stringToUTF8(text, p, n);
    return p;
  }

  // ---- The DOM renderer ----

  const nodes = new Map(); // element id -> node record
  const pendingScroll = new Set();

  // A text input whose layout class says "multiline" takes several lines.
  function tagFor(type, cls) {
    if (type === 'button') return 'button';
    if (type === 'input') return /(^|\s)multiline(\s|$)/.test(cls) ? 'textarea' : 'input';
    return 'div';
  }

  function isWhite(c) {
    return c[0] === 1 && c[1] === 1 && c[2] === 1 && c[3] === 1;
  }

  function rgba(c) {
    const b = (v) => Math.round(Math.min(1, Math.max(0, v)) * 255);
    return `rgba(${b(c[0])}, ${b(c[1])}, ${b(c[2])}, ${Math.min(1, Math.max(0, c[3]))})`;
  }

  function createNode(id, type, cls) {
    const el = document.createElement(tagFor(type, cls));
    if (type === 'button') el.type = 'button';
    if (type === 'input') {
      if (el.tagName === 'INPUT') el.type = 'text';
      el.autocomplete = 'off';
      el.spellcheck = false;
    }
    // A scroll view is reached by keyboard too (it scrolls with the arrow keys once focused).
    if (type === 'scroll') el.tabIndex = 0;
    el.dataset.hgId = String(id);
    const node = { id, type, el, parent: undefined, text: null, textEl: null, last: {}, sent: [], shown: false };
    nodes.set(id, node);
    if (type === 'button') unnamed.add(node);
    return node;
  }

  // A long list (layout class "long-list", such as the community catalogue of thousands of lists)
  // holds its children in chunks of CHUNK that the browser lays out and paints only near the
  // viewport: with every row in one box, each added row made the page lay out and paint all the
  // others, and showing the list again did so for all of them at once. A chunk away from the
  // viewport counts as tall as its shown rows (styles.css); one without shown rows is hidden.
  const CHUNK = 100;

  function newChunk(list, before) {
    const chunk = document.createElement('div');
    chunk.className = 'hg-chunk';
    chunk.hgShown = 0;
    chunk.hidden = true;
    list.insertBefore(chunk, before);
    return chunk;
  }

  function countShown(chunk, delta) {
    chunk.hgShown += delta;
    chunk.hidden = chunk.hgShown === 0;
    chunk.style.containIntrinsicHeight = `calc(var(--hg-chunk-row) * ${chunk.hgShown})`;
  }

  // Keeps the shown rows of the node's chunk, if it is in one, counted.
  function setShown(node, shown) {
    if (node.shown === shown) return;
    node.shown = shown;
    const chunk = node.el.parentElement;
    if (chunk && chunk.className === 'hg-chunk') countShown(chunk, shown ? 1 : -1);
  }

  // The chunk of a long list that takes an element of that id: the last chunk whose first child
  // comes before it (a new chunk when that one is the last and full).
  function chunkFor(list, id) {
    let chunk = list.lastElementChild;
    while (chunk && chunk.previousElementSibling && chunk.firstElementChild &&
      Number(chunk.firstElementChild.dataset.hgId) > id) {
      chunk = chunk.previousElementSibling;
    }
    if (!chunk) return newChunk(list, null);
    if (chunk === list.lastElementChild && chunk.childElementCount >= CHUNK &&
      Number(chunk.lastElementChild.dataset.hgId) < id) {
      return newChunk(list, null);
    }
    return chunk;
  }

  // Siblings keep the order in which the core added them, which is the order of their ids.
  function attach(node, parentId) {
    const parent = nodes.get(parentId);
    if (!parent) return;
    const container = parent.el.classList.contains('long-list') ? chunkFor(parent.el, node.id) : parent.el;
    const shown = node.shown;
    setShown(node, false); // counted again in its new place
    let before = null;
    for (let c = container.lastElementChild; c; c = c.previousElementSibling) {
      const cid = c.dataset.hgId;
      if (cid === undefined) continue;
      if (Number(cid) > node.id) before = c;
      else break;
    }
    container.insertBefore(node.el, before);
    node.parent = parentId;
    setShown(node, shown);
  }

  function setText(node, text) {
    if (node.text === text) return;
    node.text = text;
    if (!node.textEl) {
      if (text === '') return;
      node.textEl = document.createElement('span');
      node.textEl.className = 'hg-text';
      node.el.insertBefore(node.textEl, node.el.firstChild);
      if (!node.el.closest('.user-text')) fitNodes.add(node);
    }
    node.textEl.textContent = text;
    node.textEl.hidden = text === '';
  }

  function applyColorAndSprite(node, color, sprite) {
    const el = node.el;
    const s = el.style;
    const tinted = !isWhite(color);
    s.setProperty('--hg-color', tinted ? rgba(color) : '');
    if (node.type === 'label' || node.type === 'input') {
      s.color = tinted ? rgba(color) : '';
      return;
    }
    // A drawing the core made itself (the table's QR code) comes as a data URL of its own.
    const source = sprite && sprite.startsWith('data:image/') ? sprite : art.get(sprite) || file('content/' + sprite);
    const url = sprite ? `url("${source}")` : '';
    if (sprite && tinted) {
      // The art multiplied by the colour (and faded by its alpha), drawn behind the element's
      // content by the hg-tinted rule, at the size and place the element's classes give the art.
      const cs = getComputedStyle(el);
      s.backgroundImage = '';
      s.backgroundColor = '';
      s.setProperty('--hg-sprite', url);
      s.setProperty('--hg-tint', rgba([color[0], color[1], color[2], 1]));
      s.setProperty('--hg-tint-alpha', String(Math.min(1, Math.max(0, color[3]))));
      s.setProperty('--hg-sprite-size', cs.backgroundSize);
      s.setProperty('--hg-sprite-position', cs.backgroundPosition);
    } else {
      s.backgroundImage = url;
      s.backgroundColor = tinted ? rgba(color) : '';
      s.removeProperty('--hg-sprite');
    }
    // A light fill (the difficulty colours) takes dark text: styles.css reads data-fill.
    if (!sprite && tinted && color[3] >= 0.5) {
      const lin = (v) => (v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4);
      const luminance = 0.2126 * lin(color[0]) + 0.7152 * lin(color[1]) + 0.0722 * lin(color[2]);
      el.dataset.fill = luminance > 0.18 ? 'light' : 'dark';
    } else {
      delete el.dataset.fill;
    }
  }

  // What the page last set, per element and property, so unchanged values are not written again.
  function changed(node, key, value) {
    if (node.last[key] === value) return false;
    node.last[key] = value;
    return true;
  }

  // The fields of UiRecordFields.inc, in order.
  function apply(rec) {
    const [id, parentId, type, name, active, text, fontSize, color, scale, rotation, sprite,
      interactable, alpha, value, placeholder, cssClass, scrollPosition, isTemplate, checked] = rec;
    let node = nodes.get(id);
    if (!node) {
      if (parentId < 0) {
        node = { id, type, el: appRoot, parent: -1, text: null, textEl: null, last: {}, sent: [] };
        appRoot.dataset.hgId = String(id);
        nodes.set(id, node);
      } else {
        node = createNode(id, type, cssClass);
      }
    }
    const el = node.el;
    if (node.parent !== parentId && parentId >= 0) attach(node, parentId);
    if (changed(node, 'name', name)) el.dataset.name = name;
    const tinted = !isWhite(color);
    const base = el === appRoot ? 'hg-root' : `hg-${type}`;
    const classes = `${base}${cssClass ? ' ' + cssClass : ''}${isTemplate ? ' hg-template' : ''}` +
      `${sprite ? ' hg-sprite' : ''}${sprite && tinted ? ' hg-tinted' : ''}`;
    if (changed(node, 'class', classes)) {
      el.className = classes;
      markRoles(node, cssClass || '');
      if (type === 'button' && el.classList.contains('row-action')) undescribed.add(node);
    }
    el.hidden = !active;
    setShown(node, active && !isTemplate);
    if (type === 'input') {
      // While the user types, the core echoes what it was sent a frame later; only a value the
      // page did not send (the core changed it) replaces what is in the field.
      if (el.value !== value && (document.activeElement !== el || !node.sent.includes(value))) {
        el.value = value;
      }
      el.placeholder = placeholder || text || '';
      el.disabled = !interactable;
    } else {
      setText(node, text);
      if (type === 'button') el.disabled = !interactable;
      else el.inert = !interactable;
    }
    if (changed(node, 'font', fontSize)) {
      el.style.fontSize = fontSize > 0 ? `calc(var(--u) * ${fontSize})` : '';
    }
    if (changed(node, 'look', color.join() + '|' + sprite)) applyColorAndSprite(node, color, sprite);
    if (changed(node, 'transform', scale + ':' + rotation)) {
      // The core's rotation is counter-clockwise, as on a drawing canvas with y up.
      const parts = [];
      if (scale !== 1) parts.push(`scale(${scale})`);
      if (rotation) parts.push(`rotate(${-rotation}deg)`);
      el.style.transform = parts.join(' ');
    }
    if (changed(node, 'alpha', alpha)) {
      // Fully transparent draws nothing and lets taps through, as a faded-out group should.
      el.style.opacity = alpha >= 1 ? '' : String(Math.max(0, alpha));
      el.style.visibility = alpha <= 0 ? 'hidden' : '';
    }
    if (type === 'button' && changed(node, 'checked', checked)) setChecked(node, checked, cssClass);
    if (type === 'scroll' && changed(node, 'scroll', scrollPosition)) {
      node.scrollTarget = scrollPosition;
      pendingScroll.add(node);
    }
  }

  // A two-state control tells assistive technology its state: a settings toggle is a switch (on or
  // off), a card or a row of a list is a button that is pressed or not.
  function setChecked(node, checked, cssClass) {
    const el = node.el;
    const isSwitch = /(^|\s)toggle-button(\s|$)/.test(cssClass);
    el.removeAttribute('aria-pressed');
    el.removeAttribute('aria-checked');
    if (checked < 0) {
      el.removeAttribute('role');
      return;
    }
    if (isSwitch) {
      el.setAttribute('role', 'switch');
      el.setAttribute('aria-checked', checked ? 'true' : 'false');
    } else {
      el.setAttribute('aria-pressed', checked ? 'true' : 'false');
    }
  }

  function remove(id) {
    const node = nodes.get(id);
    if (!node || node.el === appRoot) return;
    setShown(node, false);
    const chunk = node.el.parentElement;
    node.el.remove();
    if (chunk && chunk.className === 'hg-chunk' && !chunk.firstElementChild) chunk.remove();
    nodes.delete(id);
  }

  // ---- Text that fits ----
  // A text that does not fit its box (a long word in a narrow card, a caption in the space a step
  // leaves it) is drawn smaller, down to FIT_MIN of its size, instead of being cut or broken
  // inside a word. The factor goes to the text's --fit (styles.css). Each text is measured again
  // when its text, its box or the shown parts around it change.
  const FIT_MIN = 0.5;
  const fitNodes = new Set(); // nodes with a text of their own, but not a player's or a server's
  let fitAll = true;

  // Overflow past the far edges shows in the scroll size; a centred text also runs out on the
  // near side, which only its rectangle tells.
  function overflows(el, text) {
    if (el.scrollWidth > el.clientWidth || el.scrollHeight > el.clientHeight) return true;
    const box = el.getBoundingClientRect();
    const left = box.left + el.clientLeft;
    const top = box.top + el.clientTop;
    for (const r of text.getClientRects()) {
      if (r.left < left - 0.5 || r.top < top - 0.5 || r.right > left + el.clientWidth + 0.5 ||
        r.bottom > top + el.clientHeight + 0.5) return true;
    }
    return false;
  }

  function fitKey(node) {
    const el = node.el;
    const parent = el.parentElement;
    let around = '';
    if (parent) for (const c of parent.children) around += c.hidden ? '0' : '1';
    return `${node.text}|${el.clientWidth}x${el.clientHeight}|${parent ? parent.clientWidth + 'x' + parent.clientHeight : ''}|${around}`;
  }

  // Fitting one text can move the boxes of others (a caption that shrinks gives the cards room, a
  // scroll bar that comes or goes narrows a grid): a text whose box moved meanwhile is fitted again,
  // a few passes at most.
  function fitText() {
    for (let pass = 0; pass < 3 && fitPass(); pass++);
  }

  // Fits the texts whose box or words changed since they were last fitted; false when there were none.
  function fitPass() {
    const todo = [];
    for (const node of fitNodes) {
      if (!node.el.isConnected) {
        fitNodes.delete(node);
        continue;
      }
      if (node.textEl.hidden || !node.text) continue;
      if (node.el.offsetParent === null && getComputedStyle(node.el).position !== 'fixed') continue;
      const key = fitKey(node);
      if (!fitAll && node.fitKey === key) continue;
      todo.push(node);
    }
    fitAll = false;
    for (const node of todo) node.textEl.style.removeProperty('--fit');
    for (const node of todo) {
      const el = node.el;
      const t = node.textEl;
      if (overflows(el, t)) {
        let lo = FIT_MIN;
        let hi = 1;
        for (let i = 0; i < 7; i++) {
          const mid = (lo + hi) / 2;
          t.style.setProperty('--fit', mid.toFixed(3));
          if (overflows(el, t)) hi = mid;
          else lo = mid;
        }
        t.style.setProperty('--fit', lo.toFixed(3));
      }
      node.ownFit = t.style.getPropertyValue('--fit') || '';
      node.fitKey = fitKey(node);
    }
    fitTogether(todo);
    return todo.length > 0;
  }

  // Buttons side by side whose container says "fit-together" (Correct and Out of tokens) draw
  // their texts at one size: the smallest that any of them needed.
  function fitTogether(todo) {
    const groups = new Set();
    for (const node of todo) {
      const parent = node.el.parentElement;
      if (parent && parent.classList.contains('fit-together')) groups.add(parent);
    }
    for (const group of groups) {
      const members = [...group.children].map((el) => nodes.get(Number(el.dataset.hgId)))
        .filter((n) => n && fitNodes.has(n) && n.textEl && !n.el.hidden);
      const least = Math.min(1, ...members.map((n) => Number(n.ownFit || 1)));
      for (const n of members) {
        if (least < 1) n.textEl.style.setProperty('--fit', least.toFixed(3));
        else n.textEl.style.removeProperty('--fit');
      }
    }
  }
  window.addEventListener('resize', () => { fitAll = true; });
  if (document.fonts) document.fonts.ready.then(() => { fitAll = true; });
  // The player's text size (the browser's default size, which rem follows) can change while the
  // app runs, without a resize: a box 1rem wide tells.
  const textProbe = document.createElement('div');
  textProbe.className = 'hg-text-probe';
  document.body.appendChild(textProbe);
  new ResizeObserver(() => {
    const scale = textProbe.getBoundingClientRect().width / 16;
    if (scale > 0) document.documentElement.style.setProperty('--text-scale', String(scale));
    fitAll = true;
    if (M) fitText();
  }).observe(textProbe);

  // A button without a text of its own (a toggle drawn as a picture) is named by the caption
  // beside it, so that assistive technology can say what it switches.
  const unnamed = new Set();
  function nameButtons() {
    for (const node of unnamed) {
      const el = node.el;
      if (!el.isConnected) continue;
      unnamed.delete(node);
      if (el.childElementCount || el.textContent.trim() || !el.parentElement) continue;
      const caption = [...el.parentElement.children].find((c) => c !== el && c.classList.contains('hg-label'));
      if (!caption) continue;
      if (!caption.id) caption.id = `hg-label-${caption.dataset.hgId}`;
      el.setAttribute('aria-labelledby', caption.id);
    }
  }

  // A button of class "row-action" (a row's Listen) is described by its row's first caption (the
  // name of what it acts on), so that a list of them does not read as the same button repeated.
  const undescribed = new Set();
  function describeButtons() {
    for (const node of undescribed) {
      const el = node.el;
      if (!el.isConnected || !el.parentElement) continue;
      const caption = [...el.parentElement.querySelectorAll('.hg-label')].find((c) => !el.contains(c));
      if (!caption) continue;
      undescribed.delete(node);
      if (!caption.id) caption.id = `hg-label-${caption.dataset.hgId}`;
      el.setAttribute('aria-describedby', caption.id);
    }
  }

  // ---- Dialogs and announcements ----
  // A message box is a modal dialog: named by its message, focus moved into it when it opens and
  // kept inside (Tab and Shift+Tab go round its buttons), and given back to what had it when the
  // box closes. Escape is the platform back key, which the core turns into the box's cancel.
  // Captions (layout class "announce") are read out once each time they appear, through one
  // polite live region: their pop-in redraws them every frame, which must not repeat them.
  const dialogs = new Set();
  const announcers = new Set();
  const live = document.createElement('div');
  live.className = 'hg-sr-text hg-live';
  live.setAttribute('aria-live', 'polite');
  document.body.appendChild(live);
  const LIVE_KEEP = 4; // lines kept in the region; older ones are already read

  function markRoles(node, cssClass) {
    const has = (c) => new RegExp(`(^|\\s)${c}(\\s|$)`).test(cssClass);
    if (has('message-box')) {
      node.el.setAttribute('role', 'dialog');
      node.el.setAttribute('aria-modal', 'true');
      dialogs.add(node);
    }
    if (has('announce')) announcers.add(node);
  }

  function isShownNow(el) {
    return el.isConnected && !el.closest('[hidden]') && !el.closest('.hg-template');
  }

  function focusables(root) {
    return [...root.querySelectorAll('button, input, textarea, [tabindex]')]
      .filter((el) => !el.disabled && el.tabIndex >= 0 && isShownNow(el));
  }

  function openDialog() {
    for (const node of dialogs) if (node.open) return node;
    return null;
  }

  function updateDialogs() {
    for (const node of dialogs) {
      const el = node.el;
      if (!el.isConnected) {
        dialogs.delete(node);
        continue;
      }
      const open = isShownNow(el);
      if (open === Boolean(node.open)) continue;
      node.open = open;
      if (open) {
        const title = el.querySelector('.hg-label');
        if (title) {
          if (!title.id) title.id = `hg-label-${title.dataset.hgId}`;
          el.setAttribute('aria-labelledby', title.id);
        }
        const before = document.activeElement;
        node.returnFocus = before && before !== document.body && !el.contains(before) ? before : null;
        const first = focusables(el)[0];
        if (first) first.focus();
      } else {
        const back = node.returnFocus;
        node.returnFocus = null;
        // Unless the player has put the focus elsewhere since (a focused button that was hidden
        // still holds it until the browser's next check).
        const now = document.activeElement;
        if (back && isShownNow(back) && (!now || now === document.body || el.contains(now))) back.focus();
      }
    }
  }

  window.addEventListener('keydown', (e) => {
    if (e.key !== 'Tab') return;
    const dialog = openDialog();
    if (!dialog) return;
    const inside = focusables(dialog.el);
    if (!inside.length) return;
    const at = inside.indexOf(document.activeElement);
    let next = null;
    if (at < 0) next = e.shiftKey ? inside[inside.length - 1] : inside[0];
    else if (!e.shiftKey && at === inside.length - 1) next = inside[0];
    else if (e.shiftKey && at === 0) next = inside[inside.length - 1];
    if (next) {
      e.preventDefault();
      next.focus();
    }
  }, true);

  function announce(text) {
    const line = document.createElement('p');
    line.textContent = text;
    live.appendChild(line);
    while (live.childElementCount > LIVE_KEEP) live.firstElementChild.remove();
  }

  function updateAnnouncements() {
    for (const node of announcers) {
      if (!node.el.isConnected) {
        announcers.delete(node);
        continue;
      }
      const text = isShownNow(node.el) && node.text ? node.text : '';
      if (text && text !== node.said) announce(text);
      node.said = text;
    }
  }

  function render(json) {
    const changes = JSON.parse(json);
    for (const id of changes.r) remove(id);
    for (const rec of changes.c) apply(rec);
    if (changes.c.length || changes.r.length || fitAll) {
      nameButtons();
      describeButtons();
      fitText();
      updateDialogs();
      updateAnnouncements();
    }
    if (pendingScroll.size) {
      // 1 is the top, 0 the bottom, as the core counts.
      for (const node of pendingScroll) {
        const el = node.el;
        el.scrollTop = (1 - node.scrollTarget) * Math.max(0, el.scrollHeight - el.clientHeight);
      }
      pendingScroll.clear();
    }
    if (!api.firstRenderAt) api.firstRenderAt = performance.now();
  }

  // ---- Input ----

  const POINTER_PRESS = 0;
  const POINTER_RELEASE = 1;
  const POINTER_CLICK = 2;
  const POINTER_DRAG = 3;

  function elementIdOf(target) {
    for (let el = target; el && el !== document.body; el = el.parentElement) {
      if (el.dataset && el.dataset.hgId !== undefined) return Number(el.dataset.hgId);
    }
    return -1;
  }

  const pressed = new Map(); // pointerId -> {id, x, y}

  // Phones allow sound only from inside a user's tap; every kind of tap may be the first.
  window.addEventListener('touchend', unlockAudio, { passive: true });
  window.addEventListener('click', unlockAudio);

  appRoot.addEventListener('pointerdown', (e) => {
    unlockAudio(e);
    const id = elementIdOf(e.target);
    if (id < 0 || !M) return;
    pressed.set(e.pointerId, { id, x: e.clientX, y: e.clientY });
    M._hg_pointer(POINTER_PRESS, id, 0, 0);
  });

  function endPress(e) {
    const p = pressed.get(e.pointerId);
    if (!p) return;
    pressed.delete(e.pointerId);
    M._hg_pointer(POINTER_RELEASE, p.id, 0, 0);
  }
  window.addEventListener('pointerup', endPress);
  window.addEventListener('pointercancel', endPress);
  // A page that is left (another app, another tab, the lock screen) sees no pointerup: every press
  // ends there, so nothing held down stays shown behind the user's back.
  function endAllPresses() {
    for (const pointerId of [...pressed.keys()]) endPress({ pointerId });
  }
  window.addEventListener('blur', endAllPresses);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') endAllPresses();
  });

  window.addEventListener('pointermove', (e) => {
    const p = pressed.get(e.pointerId);
    if (!p) return;
    const dpr = window.devicePixelRatio || 1;
    const dx = (e.clientX - p.x) * dpr;
    const dy = (e.clientY - p.y) * dpr; // screen pixels, y down as on every backend
    if (dx === 0 && dy === 0) return;
    p.x = e.clientX;
    p.y = e.clientY;
    M._hg_pointer(POINTER_DRAG, p.id, dx, dy);
  });

  appRoot.addEventListener('click', (e) => {
    const id = elementIdOf(e.target);
    if (id < 0 || !M) return;
    if (e.target.tagName === 'INPUT' || e.target.tagName === 'TEXTAREA') return;
    M._hg_pointer(POINTER_CLICK, id, 0, 0);
  });

  function sendText(e, endEdit) {
    const id = elementIdOf(e.target);
    if (id < 0 || !M) return;
    const node = nodes.get(id);
    if (node) {
      node.sent.push(e.target.value);
      if (node.sent.length > 32) node.sent.shift();
    }
    withStrings([e.target.value], (v) => M._hg_text(id, v, endEdit));
  }
  appRoot.addEventListener('input', (e) => sendText(e, 0));
  appRoot.addEventListener('change', (e) => sendText(e, 1));

  function typing() {
    const a = document.activeElement;
    return a && (a.tagName === 'INPUT' || a.tagName === 'TEXTAREA');
  }

  window.addEventListener('keydown', (e) => {
    unlockAudio(e);
    if (!M) return;
    if (e.key === 'Escape') {
      if (typing()) document.activeElement.blur();
      if (!e.repeat) M._hg_key(KEY_BACK, 1);
    } else if ((e.key === 's' || e.key === 'S') && !typing() && !e.repeat) {
      M._hg_key(KEY_S, 1);
    } else if (e.key === 'Enter' && document.activeElement && document.activeElement.tagName === 'INPUT') {
      document.activeElement.blur(); // ends the edit (change event)
    }
  });
  window.addEventListener('keyup', (e) => {
    if (!M) return;
    if (e.key === 'Escape') M._hg_key(KEY_BACK, 0);
    else if (e.key === 's' || e.key === 'S') M._hg_key(KEY_S, 0);
  });

  // The browser's back (button, gesture) is the platform back key: one history entry is kept
  // above the app's, and every return to the app's entry is a back press. The entry is pushed from
  // inside a tap: a browser may skip, on back, entries a page pushed without the user's action
  // (WebKit does), and back would then leave the app. Where the core decides that Back leaves
  // the app (the main screen), leave() goes on to the page before the app.
  let historyArmed = false;
  let leaving = false;
  function armHistoryBack() {
    if (historyArmed || !M) return;
    historyArmed = true;
    if (!history.state || !history.state.hushgrove) history.pushState({ hushgrove: 1 }, '');
  }
  window.addEventListener('popstate', () => {
    if (!M || leaving) return;
    historyArmed = false;
    M._hg_key(KEY_BACK, 1);
    M._hg_key(KEY_BACK, 0);
  });
  // From the app's own entry one step back is the page before the app (two where a tap armed the
  // entry above it again). Where there is none (the app opened first in its tab) the browser
  // stays, and so does the app; the next tap arms the entry again.
  function leave() {
    leaving = true;
    history.go(history.state && history.state.hushgrove ? -2 : -1);
    setTimeout(() => {
      leaving = false;
    }, 1000);
  }

  function setLanguage(code) {
    document.documentElement.lang = code;
  }

  // ---- Screen ----

  const safeProbe = document.createElement('div');
  safeProbe.className = 'hg-safe-probe';
  document.body.appendChild(safeProbe);

  function reportScreen() {
    if (!M) return;
    const dpr = window.devicePixelRatio || 1;
    const w = window.innerWidth;
    const h = window.innerHeight;
    const cs = getComputedStyle(safeProbe);
    const top = parseFloat(cs.paddingTop) || 0;
    const right = parseFloat(cs.paddingRight) || 0;
    const bottom = parseFloat(cs.paddingBottom) || 0;
    const left = parseFloat(cs.paddingLeft) || 0;
    // The safe area as a rectangle from the bottom-left corner, in device pixels.
    M._hg_screen(w * dpr, h * dpr, left * dpr, bottom * dpr, (w - left - right) * dpr,
      (h - top - bottom) * dpr);
  }
  window.addEventListener('resize', () => {
    reportScreen();
    if (M) fitText();
  });

  // ---- Log ----

  const LEVELS = ['info', 'warning', 'error'];
  function log(level, text) {
    const line = { level: LEVELS[level] || 'info', text };
    api.logs.push(line);
    if (api.logs.length > 2000) api.logs.shift();
    const out = level === 2 ? console.error : level === 1 ? console.warn : console.info;
    out.call(console, '[hushgrove] ' + text);
  }

  // ---- Preferences ----

  function prefsGet(key) {
    try {
      return localStorage.getItem(PREFS + key);
    } catch (e) {
      return null;
    }
  }
  function prefsSet(key, value) {
    try {
      localStorage.setItem(PREFS + key, value);
      return true;
    } catch (e) {
      console.error('[hushgrove] localStorage refused ' + key + ': ' + e.name);
      return false;
    }
  }
  function prefsDelete(key) {
    try {
      localStorage.removeItem(PREFS + key);
    } catch (e) {
      /* nothing stored, nothing to delete */
    }
  }
  function localeSaved() {
    try {
      return localStorage.getItem(LOCALE_KEY);
    } catch (e) {
      return null;
    }
  }
  function localeSave(code) {
    try {
      localStorage.setItem(LOCALE_KEY, code);
    } catch (e) {
      console.error('[hushgrove] localStorage refused the locale: ' + e.name);
    }
  }

  // ---- HTTP ----

  const requests = new Map();

  // A request's own headers (the pack service's authorization) and its query (the community
  // access code) never reach another origin: a request to this page's origin follows redirects
  // only within it ('same-origin' mode fails the others), and one to another origin is not
  // redirected at all.
  function sameOriginOnly(url, init) {
    let same = false;
    try {
      same = new URL(url, location.href).origin === location.origin;
    } catch (e) {
      same = false;
    }
    return same ? { ...init, mode: 'same-origin' } : { ...init, redirect: 'error' };
  }

  function httpSend(id, method, url, headersJson, body, timeoutMs, maxBytes) {
    const ctl = new AbortController();
    let why = '';
    const timer = setTimeout(() => {
      why = `Request timed out after ${timeoutMs} ms`;
      ctl.abort();
    }, timeoutMs);
    requests.set(id, ctl);
    const init = { method, headers: JSON.parse(headersJson), signal: ctl.signal };
    if (method !== 'GET' && method !== 'HEAD' && body.length) init.body = body;
    const tooLarge = `Response body is larger than the limit of ${maxBytes} bytes`;
    const done = (ok, status, error, bytes) => {
      clearTimeout(timer);
      requests.delete(id);
      if (!M) return;
      withStrings([error], (err) => withBytes(bytes, (p, n) => M._hg_http_done(id, ok, status, err, p, n)));
    };
    fetch(url, sameOriginOnly(url, init))
      .then(async (resp) => {
        const total = Number(resp.headers.get('Content-Length')) || 0;
        if (total > maxBytes) {
          why = tooLarge;
          ctl.abort();
          throw new Error(why);
        }
        const chunks = [];
        let received = 0;
        if (resp.body && resp.body.getReader) {
          const reader = resp.body.getReader();
          for (;;) {
            const { done: end, value } = await reader.read();
            if (end) break;
            received += value.length;
            if (received > maxBytes) {
              why = tooLarge;
              ctl.abort();
              throw new Error(why);
            }
            chunks.push(value);
            if (total && M) M._hg_http_progress(id, received / total);
          }
        } else {
          const all = new Uint8Array(await resp.arrayBuffer());
          if (all.length > maxBytes) throw new Error((why = tooLarge));
          chunks.push(all);
          received = all.length;
        }
        const bytes = new Uint8Array(received);
        let at = 0;
        for (const c of chunks) {
          bytes.set(c, at);
          at += c.length;
        }
        done(1, resp.status, '', bytes);
      })
      .catch((err) => {
        done(0, 0, why || `Could not connect: ${err && err.message ? err.message : err}`, new Uint8Array(0));
      });
  }

  function httpAbort(id) {
    const ctl = requests.get(id);
    if (ctl) ctl.abort();
    requests.delete(id);
  }

  // ---- Table room ----

  // WebSockets to this page's own server: the core numbers them and reads what they say once a
  // frame (hg_room_event: 0 opened, 1 a text frame, 2 closed with its code and reason).
  const roomSockets = new Map();

  function roomConnect(id, target) {
    const scheme = location.protocol === 'https:' ? 'wss:' : 'ws:';
    let ws;
    try {
      ws = new WebSocket(`${scheme}//${location.host}${target}`);
    } catch (e) {
      setTimeout(() => { if (M) withStrings([''], (r) => M._hg_room_event(id, 2, r, 1006)); }, 0);
      return;
    }
    roomSockets.set(id, ws);
    ws.onopen = () => { if (M) withStrings([''], (t) => M._hg_room_event(id, 0, t, 0)); };
    ws.onmessage = (e) => {
      if (M && typeof e.data === 'string') withStrings([e.data], (t) => M._hg_room_event(id, 1, t, 0));
    };
    ws.onclose = (e) => {
      roomSockets.delete(id);
      if (M) withStrings([e.reason || ''], (r) => M._hg_room_event(id, 2, r, e.code || 1006));
    };
  }

  function roomSend(id, text) {
    const ws = roomSockets.get(id);
    if (ws && ws.readyState === WebSocket.OPEN) ws.send(text);
  }

  function roomClose(id) {
    const ws = roomSockets.get(id);
    if (!ws) return;
    roomSockets.delete(id);
    ws.onopen = ws.onmessage = ws.onclose = null;
    // What was sent still goes out: the browser writes it before the close.
    ws.close(1000);
  }

  // ---- SHA-256 ----

  // The page's own digest where Web Crypto is missing: pages served over plain HTTP to another
  // machine (phones on the local network) are not secure contexts and have no crypto.subtle.
  function sha256Fallback(bytes) {
    const K = new Uint32Array([
      0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
      0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
      0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
      0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
      0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
      0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
      0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
      0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2]);
    const H = new Uint32Array([0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f,
      0x9b05688c, 0x1f83d9ab, 0x5be0cd19]);
    const blocks = Math.ceil((bytes.length + 9) / 64);
    const msg = new Uint8Array(blocks * 64);
    msg.set(bytes);
    msg[bytes.length] = 0x80;
    const view = new DataView(msg.buffer);
    view.setUint32(msg.length - 8, Math.floor((bytes.length * 8) / 0x100000000));
    view.setUint32(msg.length - 4, (bytes.length * 8) >>> 0);
    const w = new Uint32Array(64);
    const rotr = (x, n) => (x >>> n) | (x << (32 - n));
    for (let b = 0; b < blocks; b++) {
      for (let i = 0; i < 16; i++) w[i] = view.getUint32(b * 64 + i * 4);
      for (let i = 16; i < 64; i++) {
        const s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >>> 3);
        const s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >>> 10);
        w[i] = (w[i - 16] + s0 + w[i - 7] + s1) >>> 0;
      }
      let [a, bb, c, d, e, f, g, h] = H;
      for (let i = 0; i < 64; i++) {
        const t1 = (h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + K[i] + w[i]) >>> 0;
        const t2 = ((rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & bb) ^ (a & c) ^ (bb & c))) >>> 0;
        h = g;
        g = f;
        f = e;
        e = (d + t1) >>> 0;
        d = c;
        c = bb;
        bb = a;
        a = (t1 + t2) >>> 0;
      }
      H[0] += a; H[1] += bb; H[2] += c; H[3] += d; H[4] += e; H[5] += f; H[6] += g; H[7] += h;
    }
    const out = new Uint8Array(32);
    const ov = new DataView(out.buffer);
    H.forEach((v, i) => ov.setUint32(i * 4, v));
    return out;
  }
  api.sha256Fallback = sha256Fallback;

  function sha256(id, bytes) {
    const deliver = (digest) => {
      if (M) withBytes(digest, (p, n) => M._hg_sha256_done(id, p, n));
    };
    if (window.crypto && crypto.subtle) {
      crypto.subtle.digest('SHA-256', bytes).then((d) => deliver(new Uint8Array(d)),
        () => deliver(sha256Fallback(bytes)));
    } else {
      Promise.resolve().then(() => deliver(sha256Fallback(bytes)));
    }
  }

  // ---- Audio ----
  // The core keeps every source's position; the page makes the sound. Until the first tap a
  // phone's audio is locked: sources are remembered and start, at the right position, on unlock.

  const AudioCtx = window.AudioContext || window.webkitAudioContext;
  let ctx = null;
  const clips = new Map(); // clip id -> {buffer, ready: Promise}
  const packData = new Map(); // locale -> Promise<ArrayBuffer>
  const sources = new Map(); // source id -> playing state

  function audioContext() {
    if (!ctx && AudioCtx) {
      try {
        ctx = new AudioCtx();
      } catch (e) {
        ctx = null;
      }
    }
    return ctx;
  }

  // `tap`: the user's event, when there is one (the start is none).
  function unlockAudio(tap) {
    requestWakeLock(); // a tap is also when a refused screen lock may be granted
    if (tap) armHistoryBack();
    const c = audioContext();
    if (!c) return;
    if (api.audioUnlocked) {
      // A phone call or another app may have stopped the sound since: the next tap resumes it.
      if (c.state === 'suspended' || c.state === 'interrupted') {
        c.resume().then(() => sources.forEach(startSource), () => {});
      }
      return;
    }
    // Some phones unlock only on a sound started inside the tap: a silent one will do.
    try {
      const silent = c.createBufferSource();
      silent.buffer = c.createBuffer(1, 1, 22050);
      silent.connect(c.destination);
      silent.start(0);
    } catch (e) {
      /* the context cannot play yet */
    }
    const started = () => {
      if (api.audioUnlocked || c.state !== 'running') return;
      api.audioUnlocked = true;
      for (const s of sources.values()) startSource(s);
    };
    if (c.state === 'running') started();
    else c.resume().then(started, () => {});
  }

  function decode(arrayBuffer) {
    const c = audioContext();
    if (!c) return Promise.reject(new Error('no audio'));
    return new Promise((resolve, reject) => c.decodeAudioData(arrayBuffer, resolve, reject));
  }

  function clipLoaded(id, promise) {
    const entry = { buffer: null, failed: false, ready: null };
    entry.ready = promise.then((buffer) => {
      entry.buffer = buffer;
      if (M) M._hg_clip_ready(id, 1, buffer.duration);
      return buffer;
    }, () => {
      entry.failed = true;
      if (M) M._hg_clip_ready(id, 0, 0);
      return null;
    });
    clips.set(id, entry);
  }

  function audioLoadFile(id, url) {
    clipLoaded(id, fetch(file(url)).then((r) => {
      if (!r.ok) throw new Error(String(r.status));
      return r.arrayBuffer();
    }).then(decode));
  }

  function audioLoadPackClip(id, locale, offset, size) {
    const data = packData.get(locale) || Promise.reject(new Error('no pack'));
    clipLoaded(id, data.then((all) => decode(all.slice(offset, offset + size))));
    clips.get(id).narration = true;
  }

  function positionOf(s, duration) {
    let at = s.offset + ((performance.now() - s.since) / 1000) * s.rate;
    if (s.loop && duration > 0) at %= duration;
    return at;
  }

  function startSource(s) {
    const c = audioContext();
    if (!c || c.state !== 'running' || s.node) return;
    const entry = clips.get(s.clip);
    if (!entry || entry.failed) return;
    if (!entry.buffer) {
      entry.ready.then(() => {
        if (sources.get(s.source) === s) startSource(s);
      });
      return;
    }
    const buffer = entry.buffer;
    const at = positionOf(s, buffer.duration);
    if (at >= buffer.duration && !s.loop) return;
    const node = c.createBufferSource();
    node.buffer = buffer;
    node.loop = s.loop;
    node.playbackRate.value = s.rate;
    const gain = c.createGain();
    gain.gain.value = s.volume;
    node.connect(gain).connect(c.destination);
    node.start(0, Math.max(0, at));
    s.node = node;
    s.gain = gain;
    api.soundsStarted++;
    if (entry.narration) {
      api.narrationsStarted++;
      if (!api.firstNarrationAt) api.firstNarrationAt = performance.now();
    }
  }

  function audioStop(source) {
    const s = sources.get(source);
    if (!s) return;
    sources.delete(source);
    if (s.node) {
      try {
        s.node.stop();
      } catch (e) {
        /* already ended */
      }
      s.node.disconnect();
    }
  }

  function audioPlay(source, clip, offset, volume, loop, rate) {
    audioStop(source);
    const s = { source, clip, offset, volume, loop, rate, since: performance.now(), node: null, gain: null };
    sources.set(source, s);
    startSource(s);
  }

  function audioVolume(source, volume) {
    const s = sources.get(source);
    if (!s) return;
    s.volume = volume;
    if (s.gain) s.gain.gain.value = volume;
  }

  // A source still playing the clip keeps its node until it is stopped; only the lookup goes.
  function audioFree(clip) {
    clips.delete(clip);
  }

  function audioOneShot(clip, volume, rate) {
    const c = audioContext();
    const entry = clips.get(clip);
    if (!c || c.state !== 'running' || !entry || !entry.buffer) return;
    const node = c.createBufferSource();
    node.buffer = entry.buffer;
    node.playbackRate.value = rate;
    const gain = c.createGain();
    gain.gain.value = volume;
    node.connect(gain).connect(c.destination);
    node.start();
  }

  // ---- Narration packs ----

  // Ogg Opus is half the size of MP3 at the same clarity of speech, but not every browser decodes
  // it. The test is the decoding itself, of this 20 ms clip of silence (mono, 48 kHz, empty tags),
  // so a browser is never judged by its name.
  const OPUS_PROBE = 'T2dnUwACAAAAAAAAAAABAAAAAAAAAByf9dkBE09wdXNIZWFkAQE4AYC7AAAAAABPZ2dTAAAAAAAAAAAAAAEAAAABAAAA' +
    'h1hgGgEQT3B1c1RhZ3MAAAAAAAAAAE9nZ1MABPgEAAAAAAAAAQAAAAIAAABSpV1YAgcICAvrP/QYkAgJUUrkw+Zg';

  function decodesOpus() {
    const Offline = window.OfflineAudioContext || window.webkitOfflineAudioContext;
    if (!Offline) return Promise.resolve(false);
    const bytes = Uint8Array.from(atob(OPUS_PROBE), (c) => c.charCodeAt(0));
    return new Promise((resolve) => {
      // A decoder that never answers (seen with a media stack that is not up yet) must not hold
      // the start: no answer in time counts as no Opus, and the MP3 variant is fetched.
      setTimeout(() => resolve(false), 5000);
      try {
        const c = new Offline(1, 1, 48000);
        const p = c.decodeAudioData(bytes.buffer, (b) => resolve(b.duration > 0), () => resolve(false));
        if (p && p.catch) p.catch(() => resolve(false));
      } catch (e) {
        resolve(false);
      }
    });
  }

  // A pack file that did not arrive, by why, as the core counts: 1 no connection (or it broke
  // off), 2 the server's error.
  const PACK_OFFLINE = 1;
  const PACK_SERVER_ERROR = 2;
  class PackError extends Error {
    constructor(message, failure) {
      super(message);
      this.failure = failure;
    }
  }
  function packFailure(err) {
    return err instanceof PackError ? err.failure : PACK_OFFLINE;
  }

  // The clips file arrives in pieces so its progress can be shown while a table waits for it.
  async function fetchWithProgress(url, headers, progress) {
    const r = await fetch(url, sameOriginOnly(url, { headers }));
    if (!r.ok) throw new PackError(`HTTP ${r.status}`, PACK_SERVER_ERROR);
    const total = Number(r.headers.get('Content-Length')) || 0;
    if (!r.body || !r.body.getReader || !total) return r.arrayBuffer();
    const all = new Uint8Array(total);
    const reader = r.body.getReader();
    let received = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      if (received + value.length > total) throw new PackError('longer than its Content-Length', PACK_SERVER_ERROR);
      all.set(value, received);
      received += value.length;
      progress(received, total);
    }
    if (received !== total) throw new Error('cut short');
    return all.buffer;
  }

  // A pack fetched before the service worker controlled the page (the first visit) is put in the
  // worker's pack cache by the page itself, so the next start plays offline; once the worker is in
  // control it keeps what passes through it.
  const PACK_CACHE = 'hushgrove-packs';
  function keepPackFile(url, body, type, viaWorker) {
    if (viaWorker || !window.caches) return Promise.resolve();
    const response = new Response(body, { headers: { 'Content-Type': type } });
    return caches.open(PACK_CACHE).then((cache) => cache.put(new URL(url, location.href).href, response))
      .catch((e) => console.info('[hushgrove] the pack is not kept offline: ' + e.message));
  }

  function packFetch(locale, manifestUrl, dataUrl, headersJson) {
    const headers = JSON.parse(headersJson);
    const viaWorker = !!(navigator.serviceWorker && navigator.serviceWorker.controller);
    api.packs[locale] = 'loading';
    api.packProgress[locale] = 0;
    const data = fetchWithProgress(dataUrl, headers, (received, total) => {
      api.packProgress[locale] = received / total;
      if (M) withStrings([locale], (l) => M._hg_pack_progress(l, received, total));
    });
    packData.set(locale, data);
    const manifest = fetch(manifestUrl, sameOriginOnly(manifestUrl, { headers })).then((r) => {
      if (!r.ok) throw new PackError(`HTTP ${r.status}`, PACK_SERVER_ERROR);
      return r.text();
    });
    data.then(() => M && withStrings([locale], (l) => M._hg_pack_data(l, 0)), (err) => {
      api.packs[locale] = 'failed: ' + err.message;
      if (M) withStrings([locale], (l) => M._hg_pack_data(l, packFailure(err)));
    });
    manifest.then((text) => M && withStrings([locale, text], (l, t) => M._hg_pack_manifest(l, 0, t)), (err) => {
      api.packs[locale] = 'failed: ' + err.message;
      if (M) withStrings([locale, ''], (l, t) => M._hg_pack_manifest(l, packFailure(err), t));
    });
    // Ready for the tests once both files are there and kept for offline play.
    Promise.all([manifest, data]).then(([text, bytes]) => Promise.all([
      keepPackFile(manifestUrl, text, 'application/json', viaWorker),
      keepPackFile(dataUrl, bytes, 'application/octet-stream', viaWorker),
    ])).then(() => {
      if (packData.get(locale) === data) api.packs[locale] = 'ready';
    }, () => {});
  }

  // A pack that did not arrive is asked for again when the connection returns.
  window.addEventListener('online', () => {
    if (M) M._hg_online();
  });

  // ---- Device voices ----
  // One utterance at a time, said sentence by sentence: pausing cuts the sentence being said and
  // resuming says it again from its start, as speechSynthesis.pause() is ignored on some phones
  // and loses the end event with others. The end of the last sentence ends the utterance.

  const synth = window.speechSynthesis || null;
  let speaking = null; // {id, sentences, at, voice, volume, rate, paused, utterance}

  function reportVoices() {
    if (!synth || !M) return;
    const list = synth.getVoices().map((v) => [v.name, v.lang]);
    withStrings([JSON.stringify(list)], (j) => M._hg_speech_voices(j));
  }

  function speechEnded(s) {
    if (speaking !== s) return;
    speaking = null;
    if (M) M._hg_speech_ended(s.id);
  }

  function saySentence(s) {
    if (speaking !== s || s.paused) return;
    if (s.at >= s.sentences.length) {
      speechEnded(s);
      return;
    }
    const u = new SpeechSynthesisUtterance(s.sentences[s.at]);
    if (s.voice) {
      u.voice = s.voice;
      u.lang = s.voice.lang;
    }
    u.volume = s.volume;
    u.rate = s.rate;
    const next = () => {
      if (s.utterance !== u) return; // cut off by a pause or the next utterance
      s.utterance = null;
      s.at++;
      saySentence(s);
    };
    u.onend = next;
    u.onerror = next;
    s.utterance = u; // held here: an utterance the page drops may never report its end
    synth.speak(u);
  }

  function speechSpeak(id, text, voiceName, volume, rate) {
    if (speaking) speechEnded(speaking);
    if (synth) synth.cancel();
    const voice = synth ? synth.getVoices().find((v) => v.name === voiceName) : null;
    const sentences = (text.match(/[^.!?…。]+[.!?…。]*\s*/g) || [text]).map((t) => t.trim()).filter((t) => t);
    const s = { id, sentences, at: 0, voice, volume, rate: Math.min(10, Math.max(0.1, rate)), paused: false, utterance: null };
    speaking = s;
    api.spoken.push(text);
    if (!synth || !sentences.length) {
      Promise.resolve().then(() => speechEnded(s));
      return;
    }
    saySentence(s);
  }

  function speechPause() {
    const s = speaking;
    if (!s || s.paused) return;
    s.paused = true;
    s.utterance = null;
    synth.cancel();
  }

  function speechResume() {
    const s = speaking;
    if (!s || !s.paused) return;
    s.paused = false;
    saySentence(s);
  }

  function speechCancel() {
    speaking = null;
    if (synth) synth.cancel();
  }

  // ---- Device ----

  let wakeWanted = false;
  let wakeLock = null;
  let wakeAsking = false;

  // A browser may refuse the lock outside a tap: every tap while none is held asks again.
  function requestWakeLock() {
    if (!wakeWanted || wakeLock || wakeAsking || !navigator.wakeLock || document.visibilityState !== 'visible') return;
    wakeAsking = true;
    navigator.wakeLock.request('screen').then((lock) => {
      wakeAsking = false;
      wakeLock = lock;
      api.screenAwake = true;
      lock.addEventListener('release', () => {
        wakeLock = null;
        api.screenAwake = false;
      });
    }, (e) => {
      wakeAsking = false;
      console.info('[hushgrove] the screen may dim: ' + e.message);
    });
  }

  function keepAwake(on) {
    wakeWanted = on;
    if (on) requestWakeLock();
    else if (wakeLock) wakeLock.release();
  }
  // The browser drops the lock whenever the page is hidden; take it again on return.
  document.addEventListener('visibilitychange', requestWakeLock);

  function openUrl(url) {
    window.open(url, '_blank', 'noopener');
  }

  // ---- Start ----

  const host = {
    render, log, newString, prefsGet, prefsSet, prefsDelete, httpSend, httpAbort, sha256,
    audioLoadFile, audioLoadPackClip, audioPlay, audioStop, audioVolume, audioOneShot, audioFree, packFetch,
    speechSpeak, speechPause, speechResume, speechCancel,
    localeSaved, localeSave, localeFetch, openUrl, keepAwake, leave, setLanguage,
    roomConnect, roomSend, roomClose,
  };

  // ---- Frame loop ----
  // The core runs a frame only when it needs one: each frame answers when the next is due (0 at
  // once, Infinity for none until the page hands it something). The page then asks for an
  // animation frame, sleeps on a timer until the frame is due, or sleeps until wake(): every call
  // into the core but the frame itself (input, answers, decoded clips, a voice's end) wakes it, as
  // does the page being shown again. A hidden page runs no frames, as with animation frames alone.
  // A browser may hold animation frames back from a page it shows (throttled, a window it thinks
  // covered, or slow to start them after a rest): a timer then runs the frame, so no frame waits
  // on one alone. A frame that
  // throws is reported and the loop goes on: one failed frame must not end the app.
  const STAND_IN_MS = 20; // how long an asked-for animation frame may take before a timer stands in
  const frameLoop = { last: 0, hiddenAt: 0, wokenAt: 0, animation: 0, standIn: 0, sleep: 0, thrown: 0 };

  // Frames are timed by performance.now() when they run, not by an animation frame's time stamp:
  // that one may be older (Firefox's, after a rest) and would count time the page had not shown.
  function runFrame() {
    const now = performance.now();
    cancelAnimationFrame(frameLoop.animation);
    clearTimeout(frameLoop.standIn);
    clearTimeout(frameLoop.sleep);
    frameLoop.animation = frameLoop.standIn = frameLoop.sleep = 0;
    let seconds = frameLoop.last ? Math.max(now - frameLoop.last, 0) / 1000 : 1 / 60;
    if (frameLoop.hiddenAt) {
      // Time while hidden counts as one long frame, as when animation frames alone drove the loop.
      const hidden = Math.max(now - Math.max(frameLoop.hiddenAt, frameLoop.last), 0) / 1000;
      seconds = seconds - hidden + Math.min(hidden, 0.25);
      frameLoop.hiddenAt = 0;
    }
    // The part of the frame before the first call into the core since the last one.
    const woken = frameLoop.wokenAt
      ? Math.min(Math.max(frameLoop.wokenAt - frameLoop.last, 0) / 1000, seconds) : seconds;
    frameLoop.wokenAt = 0;
    frameLoop.last = now;
    let due = 0;
    try {
      due = M._hg_frame(seconds, woken);
    } catch (e) {
      frameThrew(e);
      due = 0;
    }
    if (due === Infinity) return;
    if (due > 0) frameLoop.sleep = setTimeout(frameDue, due * 1000);
    else requestFrame();
  }

  // A sleep's end runs its frame at once: an animation frame asked for after a rest may come late
  // (about 100 ms in Firefox here), and that lateness would count towards what the frame shows
  // before it is drawn.
  function frameDue() {
    frameLoop.sleep = 0;
    if (document.hidden) requestFrame();
    else runFrame();
  }

  function requestFrame() {
    clearTimeout(frameLoop.sleep);
    frameLoop.sleep = 0;
    if (!frameLoop.animation) frameLoop.animation = requestAnimationFrame(() => runFrame());
    if (frameLoop.standIn) return;
    frameLoop.standIn = setTimeout(() => {
      frameLoop.standIn = 0;
      if (frameLoop.animation && !document.hidden) runFrame();
    }, STAND_IN_MS);
  }

  function wake() {
    if (!api.started) return;
    frameLoop.wokenAt = frameLoop.wokenAt || performance.now();
    requestFrame();
  }

  // The first failures go to the page's error log (which a timed-out test reports) and the
  // console; a core that fails every frame is not let to fill them.
  function frameThrew(e) {
    frameLoop.thrown++;
    if (frameLoop.thrown > 20) return;
    const text = `a frame failed: ${e && e.message || e}`;
    api.pageErrors.push(text);
    console.error('[hushgrove] ' + text, e && e.stack || '');
  }

  // Every entry point of the core but the frame and the readings wakes the loop after it ran. The
  // module's entry points replace themselves with the bare export on their first call: the setter
  // takes that in, and the wrapper stays.
  function wakeOnCalls(module) {
    const quiet = new Set(['_hg_frame', '_hg_state', '_hg_time_scale']);
    for (const name of Object.keys(module)) {
      if (!name.startsWith('_hg_') || quiet.has(name) || typeof module[name] !== 'function') continue;
      let call = module[name];
      const woken = (...args) => {
        try {
          return call(...args);
        } finally {
          wake();
        }
      };
      Object.defineProperty(module, name, {
        configurable: true,
        enumerable: true,
        get: () => woken,
        set: (f) => {
          call = f;
        },
      });
    }
  }

  document.addEventListener('visibilitychange', () => {
    if (document.hidden) frameLoop.hiddenAt = frameLoop.hiddenAt || performance.now();
    else wake();
  });

  // One step of the start after the core runs; a failure is reported and the start goes on.
  function afterStart(what, fn) {
    try {
      fn();
    } catch (e) {
      const text = `${what} failed at the start: ${e && e.message || e}`;
      api.pageErrors.push(text);
      console.error('[hushgrove] ' + text, e && e.stack || '');
    }
  }

  function fail(message) {
    const boot = document.getElementById('boot');
    if (boot) boot.classList.add('boot-failed');
    const text = document.getElementById('boot-message');
    if (text) text.textContent = message;
    console.error('[hushgrove] ' + message);
  }

  // ---- Content ----
  // The shared content and the art come before the start, with the content of the locale the
  // core will most likely start in (the one chosen last time, else the browser's language), so a
  // start needs no second round trip; the core asks for any other locale's when it is chosen.

  function fetchText(name) {
    return fetch(file(name)).then((r) => {
      if (!r.ok) throw new Error(`${name}: HTTP ${r.status}`);
      return r.text();
    });
  }

  // The browser's own parser reads the bundles (see hg_content); the core gets them file by file.
  function handOver(text) {
    let files = null;
    try {
      files = JSON.parse(text);
    } catch (e) {
      return false; // the core reports the missing content
    }
    for (const [path, body] of Object.entries(files || {})) {
      if (typeof body === 'string') withStrings([path, body], (p, b) => M._hg_content(p, b));
    }
    return true;
  }

  function likelyLocale() {
    const staged = (code) => FILES[`content-${code}.json`] !== undefined;
    const saved = localeSaved();
    if (saved && staged(saved)) return saved;
    for (const language of navigator.languages || [navigator.language || 'en']) {
      if (staged(language)) return language;
      const primary = language.split('-')[0];
      if (staged(primary)) return primary;
    }
    return 'en';
  }

  // A locale's content fetched before the worker controlled the page is put in the worker's
  // content cache by the page itself, so a language chosen online is there offline.
  const CONTENT_CACHE = 'hushgrove-content';
  function keepContent(name, text) {
    if (!window.caches || (navigator.serviceWorker && navigator.serviceWorker.controller)) return;
    const url = new URL(file(name), location.href).href;
    caches.open(CONTENT_CACHE).then((cache) => cache.put(url,
      new Response(text, { headers: { 'Content-Type': 'application/json' } })))
      .catch((e) => console.info('[hushgrove] the texts are not kept offline: ' + e.message));
  }

  function fetchLocale(code) {
    const name = `content-${code}.json`;
    return fetchText(name).then((text) => {
      keepContent(name, text);
      return text;
    });
  }

  function localeFetch(code) {
    fetchLocale(code).then((text) => handOver(text), () => false).then((ok) => {
      if (M) withStrings([code], (l) => M._hg_locale_content(l, ok ? 1 : 0));
    });
  }

  function loadArt(text) {
    let pictures = {};
    try {
      pictures = JSON.parse(text);
    } catch (e) {
      console.warn('[hushgrove] the art bundle does not read');
    }
    for (const [path, svg] of Object.entries(pictures)) {
      art.set(path, 'data:image/svg+xml,' + encodeURIComponent(svg));
    }
  }

  function start() {
    const bundle = fetchText('content-bundle.json');
    const pictures = fetchText('art.json').catch(() => '{}');
    const locale = fetchLocale(likelyLocale()).catch(() => '');
    // This deployment's runtime values (access code, keys, service addresses) from the server:
    // they win over the bundle's, which stay in force when it gives none (a static host, offline
    // before a first answer was kept) or takes too long.
    const served = Promise.race([
      fetch('deployment.json', { cache: 'no-cache' })
        .then((r) => (r.ok && /json/.test(r.headers.get('content-type') || '') ? r.text() : null))
        .catch(() => null),
      new Promise((resolve) => { setTimeout(() => resolve(null), 5000); }),
    ]);
    const core = window.createHushgrove({
      hg: host, locateFile: (name) => file(name), print: (t) => console.info(t), printErr: (t) => console.warn(t),
    });
    // What the start still waits for, for a test that timed out before the core ran.
    const parts = { bundle, core, 'decode test': decodesOpus(), art: pictures, locale, deployment: served };
    api.startWaiting = Object.keys(parts);
    for (const [name, part] of Object.entries(parts)) {
      part.then(() => {}, () => {}).then(() => {
        api.startWaiting = api.startWaiting.filter((n) => n !== name);
      });
    }
    Promise.all(Object.values(parts))
      .then(([text, module, opus, artText, localeText, deployment]) => {
      api.packFormat = opus ? 'opus' : 'mp3';
      M = module;
      M.hg = host;
      const languages = (navigator.languages || [navigator.language || '']).join(',');
      const seed = Number(params.get('seed')) || Math.floor(Math.random() * 0x7fffffff);
      loadArt(artText);
      handOver(text);
      if (localeText) handOver(localeText);
      if (deployment) withStrings(['config/deployment.served.json', deployment], (p, b) => M._hg_content(p, b));
      const joinCode = params.get('join');
      if (joinCode) withStrings([joinCode], (c) => M._hg_join_code(c));
      const ok = withStrings([languages], (l) => M._hg_start(l, seed, api.timeScale, opus ? 1 : 0));
      if (!ok) throw new Error('the app could not start');
      wakeOnCalls(M);
      api.started = true;
      // The loop first: whatever else fails below, the core still runs to its screens.
      requestFrame();
      const boot = document.getElementById('boot');
      if (boot) boot.remove();
      if (synth) {
        afterStart('the device voices', () => {
          synth.addEventListener('voiceschanged', reportVoices);
          reportVoices();
        });
      }
      afterStart('the screen size', reportScreen);
      // Where the browser allows sound without a tap, it starts at once.
      afterStart('the sound', () => unlockAudio());
    }).catch((err) => {
      api.startError = String(err && err.stack || err);
      fail(`Hushgrove could not load: ${err.message}`);
    });
  }

  window.addEventListener('pagehide', (e) => {
    if (M && !e.persisted) M._hg_quit();
  });

  if ('serviceWorker' in navigator && window.isSecureContext && !params.has('nosw')) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch((e) => console.info('[hushgrove] no offline mode: ' + e.message));
    });
  }

  start();
})();
