// What the layout audit checks on one drawn screen, run inside the page (plain DOM, no driver
// API): every visible control inside the viewport or in a scroll view that reaches it, no text
// outside its box or clipped, no word broken across lines, no two controls overlapping, no label
// over its icon, text and control boundaries at WCAG 2.1 AA contrast (computed from the computed
// styles), targets of at least 44 x 44 CSS pixels. Returns a list of findings, one text each.
//
// Text a player typed or a server sent (class "user-text") may break anywhere: it is the one
// place where a word can be longer than any box.
'use strict';

async function layoutFindings() {
  const findings = [];
  const vw = window.innerWidth;
  const vh = window.innerHeight;
  const EPS = 1;
  const app = document.getElementById('app');

  const nameOf = (el) => {
    for (let e = el; e && e !== document.body; e = e.parentElement) {
      if (e.dataset && e.dataset.name) return e.dataset.name + (e === el ? '' : '>' + (el.dataset?.name || el.tagName.toLowerCase()));
    }
    return el.tagName.toLowerCase();
  };
  const shown = (el) => el.checkVisibility({ checkOpacity: true, checkVisibilityCSS: true }) &&
    el.getClientRects().length > 0;
  const rectOf = (r) => ({ left: r.left, top: r.top, right: r.right, bottom: r.bottom });
  const inside = (a, b) => a.left >= b.left - EPS && a.top >= b.top - EPS && a.right <= b.right + EPS &&
    a.bottom <= b.bottom + EPS;
  const intersection = (a, b) => ({ left: Math.max(a.left, b.left), top: Math.max(a.top, b.top),
    right: Math.min(a.right, b.right), bottom: Math.min(a.bottom, b.bottom) });
  const area = (r) => Math.max(0, r.right - r.left) * Math.max(0, r.bottom - r.top);
  const fmt = (r) => `${Math.round(r.left)},${Math.round(r.top)} ${Math.round(r.right - r.left)}x${Math.round(r.bottom - r.top)}`;
  const VIEW = { left: 0, top: 0, right: vw, bottom: vh };

  // ---- Colours ----

  const parseColor = (text) => {
    const m = /rgba?\(([^)]+)\)/.exec(text || '');
    if (!m) return null;
    const p = m[1].split(/[\s,/]+/).filter(Boolean).map(Number);
    return { r: p[0], g: p[1], b: p[2], a: p.length > 3 ? p[3] : 1 };
  };
  const colorsIn = (text) => (text.match(/rgba?\([^)]+\)/g) || []).map(parseColor);
  const over = (top, under, alpha = 1) => {
    const a = top.a * alpha;
    return { r: top.r * a + under.r * (1 - a), g: top.g * a + under.g * (1 - a), b: top.b * a + under.b * (1 - a), a: 1 };
  };
  const lum = (c) => {
    const ch = (v) => {
      const s = v / 255;
      return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
    };
    return 0.2126 * ch(c.r) + 0.7152 * ch(c.g) + 0.0722 * ch(c.b);
  };
  const ratio = (a, b) => {
    const [x, y] = [lum(a), lum(b)].sort((p, q) => q - p);
    return (x + 0.05) / (y + 0.05);
  };
  const BLACK = { r: 0, g: 0, b: 0, a: 1 };
  const WHITE = { r: 255, g: 255, b: 255, a: 1 };

  const opacityOf = (el) => {
    let o = 1;
    for (let e = el; e && e.nodeType === 1; e = e.parentElement) o *= Number(getComputedStyle(e).opacity);
    return o;
  };

  // Natural sizes of the art, to know where a background sprite is drawn.
  const urls = new Set();
  const urlOf = (bg) => {
    const m = /url\("?([^")]+)"?\)/.exec(bg || '');
    return m ? m[1] : null;
  };
  for (const el of app.querySelectorAll('.hg-sprite')) {
    const u = urlOf(getComputedStyle(el).backgroundImage) || urlOf(getComputedStyle(el, '::before').backgroundImage);
    if (u) urls.add(u);
  }
  const natural = new Map();
  await Promise.all([...urls].map((u) => new Promise((done) => {
    const img = new Image();
    img.onload = () => { natural.set(u, [img.naturalWidth || 1, img.naturalHeight || 1]); done(); };
    img.onerror = () => done();
    img.src = u;
  })));

  // Where an element's background art is drawn: background-size and -position as computed.
  const spriteBox = (el) => {
    let cs = getComputedStyle(el);
    let u = urlOf(cs.backgroundImage);
    const r = el.getBoundingClientRect();
    const own = getComputedStyle(el);
    const px = (v) => parseFloat(v) || 0;
    // The background positioning area: the padding box, or the content box where asked; the
    // tinted art is drawn by a ::before placed inside the padding box.
    let box = { left: r.left + px(own.borderLeftWidth), top: r.top + px(own.borderTopWidth),
      right: r.right - px(own.borderRightWidth), bottom: r.bottom - px(own.borderBottomWidth) };
    if (!u && el.classList.contains('hg-tinted')) {
      cs = getComputedStyle(el, '::before');
      u = urlOf(cs.backgroundImage);
      box = { left: box.left + px(cs.left), top: box.top + px(cs.top), right: box.right - px(cs.right), bottom: box.bottom - px(cs.bottom) };
    } else if (cs.backgroundOrigin.split(',')[0].trim() === 'content-box') {
      box = { left: box.left + px(own.paddingLeft), top: box.top + px(own.paddingTop),
        right: box.right - px(own.paddingRight), bottom: box.bottom - px(own.paddingBottom) };
    }
    if (!u || !natural.has(u)) return null;
    const [nw, nh] = natural.get(u);
    const W = box.right - box.left;
    const H = box.bottom - box.top;
    const size = cs.backgroundSize.split(',')[0].trim();
    let w;
    let h;
    if (size === 'contain' || size === 'cover') {
      const s = size === 'contain' ? Math.min(W / nw, H / nh) : Math.max(W / nw, H / nh);
      w = nw * s;
      h = nh * s;
    } else {
      const [sx, sy = 'auto'] = size.split(/\s+/);
      const len = (v, ref) => (v === 'auto' ? null : v.endsWith('%') ? (parseFloat(v) / 100) * ref : parseFloat(v));
      w = len(sx, W);
      h = len(sy, H);
      if (w === null && h === null) [w, h] = [nw, nh];
      else if (w === null) w = (h * nw) / nh;
      else if (h === null) h = (w * nh) / nw;
    }
    const [bx, by = '50%'] = cs.backgroundPosition.split(',')[0].trim().split(/\s+/);
    const pos = (v, free) => (v.endsWith('%') ? (parseFloat(v) / 100) * free : parseFloat(v));
    const left = box.left + pos(bx, W - w);
    const top = box.top + pos(by, H - h);
    return { left, top, right: left + w, bottom: top + h };
  };

  // The colours under a point of `el`, from the paint stack at that point (the page behind it
  // included); several where a gradient or art lies under it, so the worst one counts.
  const backdrops = (el, x, y, { skipSelf = false } = {}) => {
    const stack = document.elementsFromPoint(x, y);
    let start = stack.findIndex((e) => e === el || e.contains(el));
    if (start < 0) start = 0;
    if (skipSelf && stack[start] === el) start++;
    const layers = stack.slice(start).filter((e) => !(skipSelf && el.contains(e)));
    let candidates = [parseColor(getComputedStyle(document.documentElement).backgroundColor) || BLACK];
    if (candidates[0].a === 0) candidates = [parseColor(getComputedStyle(document.body).backgroundColor)];
    for (let i = layers.length - 1; i >= 0; i--) {
      const e = layers[i];
      if (e === document.documentElement || e === document.body) continue;
      const cs = getComputedStyle(e);
      const alpha = Number(cs.opacity);
      const bg = parseColor(cs.backgroundColor);
      if (bg && bg.a > 0) candidates = candidates.map((c) => over(bg, c, alpha));
      const image = cs.backgroundImage;
      if (image && image !== 'none') {
        if (/gradient/.test(image)) {
          const stops = colorsIn(image);
          if (stops.length) candidates = stops.flatMap((s) => candidates.map((c) => over(s, c, alpha)));
        } else {
          const box = spriteBox(e);
          if (!box || (x >= box.left && x <= box.right && y >= box.top && y <= box.bottom)) {
            candidates = [BLACK, WHITE]; // art of unknown colours under this point
          }
        }
      }
      if (e.classList.contains('hg-tinted')) {
        const box = spriteBox(e);
        if (box && x >= box.left && x <= box.right && y >= box.top && y <= box.bottom) candidates = [BLACK, WHITE];
      }
    }
    return candidates;
  };

  // ---- Controls: placement, overlap, size, boundary ----

  const modal = [...app.querySelectorAll('.message-panel, .loading-panel')].find(shown);
  const controls = [...app.querySelectorAll('button, input, textarea')]
    .filter((el) => shown(el) && (!modal || modal.contains(el)));

  // The part of a box left by the ancestors that clip it; a scroll view lets its content through
  // along the axis it scrolls (the player scrolls there).
  const clipped = (el, box) => {
    let b = { ...box };
    let problem = null;
    for (let a = el.parentElement; a && a !== document.documentElement; a = a.parentElement) {
      const cs = getComputedStyle(a);
      const ox = cs.overflowX;
      const oy = cs.overflowY;
      if (ox === 'visible' && oy === 'visible') continue;
      const r = rectOf(a.getBoundingClientRect());
      const scrollsY = (oy === 'auto' || oy === 'scroll') && a.scrollHeight > a.clientHeight + 1;
      const scrollsX = (ox === 'auto' || ox === 'scroll') && a.scrollWidth > a.clientWidth + 1;
      if (!problem) {
        const reach = { left: scrollsX ? -Infinity : r.left, right: scrollsX ? Infinity : r.right,
          top: scrollsY ? -Infinity : r.top, bottom: scrollsY ? Infinity : r.bottom };
        if (!inside(b, reach)) problem = `cut off by ${nameOf(a)} (${fmt(b)} in ${fmt(r)})`;
      }
      if (scrollsY) {
        b.top = Math.max(Math.min(b.top, r.bottom), r.top);
        b.bottom = Math.min(Math.max(b.bottom, r.top), r.bottom);
      }
      if (scrollsX) {
        b.left = Math.max(Math.min(b.left, r.right), r.left);
        b.right = Math.min(Math.max(b.right, r.left), r.right);
      }
      b = intersection(b, r);
    }
    return { visible: b, problem };
  };

  const seen = [];
  for (const el of controls) {
    const r = rectOf(el.getBoundingClientRect());
    const { visible, problem } = clipped(el, r);
    if (problem) findings.push(`${nameOf(el)}: ${problem}`);
    else if (!inside(visible, VIEW)) {
      findings.push(`${nameOf(el)}: outside the ${vw}x${vh} viewport (${fmt(r)})`);
    }
    if (r.right - r.left < 44 - 0.5 || r.bottom - r.top < 44 - 0.5) {
      findings.push(`${nameOf(el)}: target ${fmt(r)} is smaller than 44x44`);
    }
    if (area(visible) > 0) seen.push({ el, box: visible });
  }
  for (let i = 0; i < seen.length; i++) {
    for (let j = i + 1; j < seen.length; j++) {
      const a = seen[i];
      const b = seen[j];
      if (a.el.contains(b.el) || b.el.contains(a.el)) continue;
      if (area(intersection(a.box, b.box)) > 4) findings.push(`${nameOf(a.el)} overlaps ${nameOf(b.el)}`);
    }
  }

  // A control must be told apart from what is around it: its fill or its border at 3:1.
  for (const { el } of seen) {
    if (el.disabled) continue;
    const cs = getComputedStyle(el);
    if (urlOf(cs.backgroundImage) && !el.querySelector('.hg-text:not([hidden])')) continue; // the art is the control
    const r = el.getBoundingClientRect();
    const x = r.left + Math.min(3, r.width / 2);
    const y = r.top + r.height / 2;
    const outside = backdrops(el, x, y, { skipSelf: true });
    const alpha = opacityOf(el);
    const fill = parseColor(cs.backgroundColor);
    const border = parseFloat(cs.borderTopWidth) >= 1 ? parseColor(cs.borderTopColor) : null;
    const edgeOk = (c) => c && c.a > 0 && outside.every((o) => ratio(over(c, o, alpha), o) >= 3);
    if (!edgeOk(fill) && !edgeOk(border)) {
      const best = Math.max(...[fill, border].filter(Boolean).map((c) => Math.min(...outside.map((o) => ratio(over(c, o, alpha), o)))));
      findings.push(`${nameOf(el)}: boundary contrast ${best.toFixed(2)}:1 is below 3:1`);
    }
  }

  // ---- Text: fits its box, no word broken, contrast, not over its icon, another text or a control ----

  const freeTexts = []; // texts outside any control: {el, what, boxes (the parts a player sees)}
  const walker = document.createTreeWalker(app, NodeFilter.SHOW_TEXT);
  const range = document.createRange();
  for (let t = walker.nextNode(); t; t = walker.nextNode()) {
    if (!t.textContent.trim()) continue;
    const el = t.parentElement;
    if (!el || !shown(el) || (modal && !modal.contains(el))) continue;
    if (el.closest('input, textarea')) continue;
    range.selectNodeContents(t);
    const rects = [...range.getClientRects()].filter((q) => q.width > 0 && q.height > 0).map(rectOf);
    if (!rects.length) continue;
    // A name for assistive technology only (clipped to nothing on purpose) is not drawn text.
    if (getComputedStyle(el).clipPath.startsWith('inset(50%')) continue;
    const label = el.closest('.hg-label, .hg-button') || el;
    const control = el.closest('button');
    const what = `${nameOf(label)} "${t.textContent.trim().slice(0, 40)}"`;
    const box = rectOf(label.getBoundingClientRect());
    const cbox = control ? rectOf(control.getBoundingClientRect()) : box;
    let cut = null;
    for (const q of rects) {
      if (!inside(q, box) || !inside(q, cbox)) { cut = `runs out of its box (${fmt(q)} in ${fmt(box)})`; break; }
      const { problem } = clipped(el, q);
      if (problem) { cut = problem; break; }
    }
    if (cut) findings.push(`${what}: ${cut}`);
    if (!control) {
      const boxes = rects.map((q) => clipped(el, q).visible).filter((q) => area(q) > 0);
      freeTexts.push({ el, what, boxes });
    }

    if (!el.closest('.user-text')) {
      const text = t.textContent;
      // A hyphen, a dash, a slash or a soft hyphen is a place where a line may break.
      for (const m of text.matchAll(/[^\s\u00ad\u2010-\u2014/-]+/g)) {
        if (m[0].length < 2) continue;
        range.setStart(t, m.index);
        range.setEnd(t, m.index + m[0].length);
        const tops = new Set([...range.getClientRects()].filter((q) => q.width > 0).map((q) => Math.round(q.top / 4)));
        if (tops.size > 1) {
          findings.push(`${what}: the word "${m[0]}" is broken across lines`);
          break;
        }
      }
    }

    const disabled = control && control.disabled;
    if (!disabled) {
      const cs = getComputedStyle(el);
      const fg = parseColor(cs.color);
      const size = parseFloat(cs.fontSize);
      const bold = Number(cs.fontWeight) >= 700;
      const large = size >= 24 || (bold && size >= 18.66);
      const need = large ? 3 : 4.5;
      let worst = Infinity;
      for (const q of rects.slice(0, 4)) {
        const x = (q.left + q.right) / 2;
        const y = (q.top + q.bottom) / 2;
        if (x < 0 || y < 0 || x > vw || y > vh) continue;
        const alpha = opacityOf(el);
        for (const b of backdrops(el, x, y)) worst = Math.min(worst, ratio(over(fg, b, alpha), b));
      }
      if (worst < need) findings.push(`${what}: contrast ${worst.toFixed(2)}:1 is below ${need}:1`);
    }

    if (control) {
      const icons = [...control.querySelectorAll('.hg-image')].filter((i) => shown(i) && !i.classList.contains('backdrop'))
        .map((i) => rectOf(i.getBoundingClientRect()));
      const art = spriteBox(control);
      if (art) icons.push(art);
      for (const icon of icons) {
        if (rects.some((q) => area(intersection(q, icon)) > 2)) {
          findings.push(`${what}: the label lies over its icon (${fmt(icon)})`);
          break;
        }
      }
    }
  }

  // A text drawn over another text or over a control can be read as neither.
  const hits = (boxes, box) => boxes.some((q) => area(intersection(q, box)) > 4);
  for (let i = 0; i < freeTexts.length; i++) {
    const a = freeTexts[i];
    for (let j = i + 1; j < freeTexts.length; j++) {
      const b = freeTexts[j];
      if (a.el === b.el) continue;
      if (b.boxes.some((box) => hits(a.boxes, box))) findings.push(`${a.what} overlaps ${b.what}`);
    }
    for (const { el, box } of seen) {
      if (el.contains(a.el) || a.el.contains(el)) continue;
      if (hits(a.boxes, box)) findings.push(`${a.what} lies over ${nameOf(el)}`);
    }
  }
  return findings;
}

module.exports = { layoutFindings };
