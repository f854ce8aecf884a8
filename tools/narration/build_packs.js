#!/usr/bin/env node
// Builds one narration pack per locale: every narration key is spoken with espeak-ng (the "male"
// voice of the language), encoded as mono MP3 with lame, and the clips are concatenated into
// <out>/<code>/clips.bin with a manifest of offsets, sizes and lengths.
//
//   node build_packs.js --content <content dir> --out <packs dir> [--keys <file>] [--jobs N]
//
// The keys are the "narration <key>" lines of content/strings/keys.txt together with the keys of
// the --keys file, one per line (the keys the game scripts compose, printed from the game code). The spoken text of a key is its entry in strings/<code>.speech.json,
// else its caption with placeholders removed (a select speaks its "other" branch).
// Same input gives the same bytes: espeak-ng and lame write no timestamps, clips are processed in
// key order and the manifest is written with sorted keys.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFile } = require('child_process');

const VOICE = 'male';
// espeak-ng voice per locale: the language's own voice with the male3 variant.
const ESPEAK_VOICES = { en: 'en+m3', de: 'de+m3' };
const ESPEAK_ARGS = ['-s', '160', '-p', '45'];
// 24 kbit/s constant bit rate mono: small, and plays in every phone browser.
const LAME_ARGS = ['--quiet', '--noreplaygain', '-m', 'm', '-b', '24'];

function parseArgs(argv) {
  const args = { jobs: Math.max(1, os.cpus().length) };
  for (let i = 2; i < argv.length; ++i) {
    const name = argv[i].replace(/^--/, '');
    args[name] = argv[++i];
  }
  if (!args.content || !args.out) {
    process.stderr.write('usage: build_packs.js --content <dir> --out <dir> [--keys <file>] [--jobs N]\n');
    process.exit(2);
  }
  args.jobs = Number(args.jobs) || 1;
  return args;
}

function readJson(file, fallback) {
  if (fallback !== undefined && !fs.existsSync(file)) return fallback;
  return JSON.parse(fs.readFileSync(file, 'utf8'));
}

function readKeys(args) {
  const text = fs.readFileSync(path.join(args.content, 'strings', 'keys.txt'), 'utf8');
  const keys = text.split('\n')
    .map((l) => l.trim().split(/\s+/))
    .filter((p) => p[0] === 'narration' && p[1])
    .map((p) => p[1]);
  if (args.keys) {
    keys.push(...fs.readFileSync(args.keys, 'utf8').split('\n').map((l) => l.trim()).filter(Boolean));
  }
  return [...new Set(keys)].sort();
}

// The caption as speech: placeholders vanish, a select speaks its "other" branch (or its first
// branch when it has none), "{{" and "}}" are literal braces.
function speakable(message) {
  let pos = 0;
  function text(nested) {
    let out = '';
    while (pos < message.length) {
      const c = message[pos];
      if (c === '{') {
        if (message[pos + 1] === '{') { out += '{'; pos += 2; continue; }
        out += placeholder();
        continue;
      }
      if (c === '}') {
        if (!nested && message[pos + 1] === '}') { out += '}'; pos += 2; continue; }
        if (nested) return out;
        throw new Error('unmatched } in: ' + message);
      }
      out += c;
      ++pos;
    }
    if (nested) throw new Error('unterminated branch in: ' + message);
    return out;
  }
  function placeholder() {
    const close = /^\{\s*\d+\s*\}/.exec(message.slice(pos));
    if (close) { pos += close[0].length; return ''; }
    const head = /^\{\s*\d+\s*,\s*select\s*,/.exec(message.slice(pos));
    if (!head) throw new Error('bad placeholder in: ' + message);
    pos += head[0].length;
    let first = null, other = null;
    for (;;) {
      while (/\s/.test(message[pos])) ++pos;
      if (pos >= message.length) throw new Error('unterminated select in: ' + message);
      if (message[pos] === '}') { ++pos; break; }
      const key = /^[^\s{]+/.exec(message.slice(pos));
      if (!key) throw new Error('select branch without name in: ' + message);
      pos += key[0].length;
      while (/\s/.test(message[pos])) ++pos;
      if (message[pos] !== '{') throw new Error('select branch without text in: ' + message);
      ++pos;
      const branch = text(true);
      ++pos;
      if (key[0] === 'other') other = branch;
      else if (first === null) first = branch;
    }
    return other !== null ? other : (first || '');
  }
  return text(false).replace(/\s+/g, ' ').trim();
}

function run(cmd, args) {
  return new Promise((resolve, reject) => {
    execFile(cmd, args, { maxBuffer: 1 << 26 }, (err, stdout, stderr) => {
      if (err) reject(new Error(`${cmd} ${args.join(' ')} failed: ${stderr || err.message}`));
      else resolve(stdout);
    });
  });
}

// Length of a PCM WAV file in seconds, from its fmt and data chunks.
function wavSeconds(file) {
  const b = fs.readFileSync(file);
  let pos = 12, byteRate = 0, dataSize = 0;
  while (pos + 8 <= b.length) {
    const id = b.toString('ascii', pos, pos + 4);
    const size = b.readUInt32LE(pos + 4);
    if (id === 'fmt ') byteRate = b.readUInt32LE(pos + 16);
    if (id === 'data') { dataSize = Math.min(size, b.length - pos - 8); break; }
    pos += 8 + size + (size & 1);
  }
  if (!byteRate) throw new Error('not a PCM wav: ' + file);
  return dataSize / byteRate;
}

async function speakClip(voice, text, dir, index) {
  const wav = path.join(dir, `${index}.wav`);
  const mp3 = path.join(dir, `${index}.mp3`);
  await run('espeak-ng', ['-v', voice, ...ESPEAK_ARGS, '-w', wav, '--', text]);
  const seconds = wavSeconds(wav);
  await run('lame', [...LAME_ARGS, wav, mp3]);
  const data = fs.readFileSync(mp3);
  fs.unlinkSync(wav);
  fs.unlinkSync(mp3);
  return { data, length: Math.round(seconds * 1000) / 1000 };
}

async function buildPack(code, keys, args, tmp) {
  const voice = ESPEAK_VOICES[code];
  if (!voice) throw new Error('no espeak-ng voice configured for locale ' + code);
  const captions = readJson(path.join(args.content, 'strings', code + '.json'));
  const speech = readJson(path.join(args.content, 'strings', code + '.speech.json'), {});
  const sorted = [...new Set(keys)].sort();
  const texts = sorted.map((key) => {
    const spoken = typeof speech[key] === 'string' ? speech[key] : captions[key];
    if (typeof spoken !== 'string') throw new Error(`${code}: no caption for narration key ${key}`);
    const said = typeof speech[key] === 'string' ? spoken : speakable(spoken);
    if (!said) throw new Error(`${code}: nothing to say for ${key}`);
    return said;
  });
  const clips = new Array(sorted.length);
  let next = 0;
  async function worker() {
    while (next < sorted.length) {
      const i = next++;
      clips[i] = await speakClip(voice, texts[i], tmp, `${code}-${i}`);
    }
  }
  await Promise.all(Array.from({ length: Math.min(args.jobs, sorted.length) }, worker));

  const entries = {};
  const parts = [];
  let offset = 0;
  sorted.forEach((key, i) => {
    entries[`${VOICE}_${key}`] = { offset, size: clips[i].data.length, length: clips[i].length };
    parts.push(clips[i].data);
    offset += clips[i].data.length;
  });
  const dir = path.join(args.out, code);
  fs.mkdirSync(dir, { recursive: true });
  fs.writeFileSync(path.join(dir, 'clips.bin'), Buffer.concat(parts));
  // One entry per line: readable, and small next to the clips.
  const lines = Object.entries(entries).map(([name, e]) => `  ${JSON.stringify(name)}: ${JSON.stringify(e)}`);
  const manifest = `{"locale": ${JSON.stringify(code)}, "voice": ${JSON.stringify(VOICE)}, "entries": {\n${lines.join(',\n')}\n}}\n`;
  JSON.parse(manifest);
  fs.writeFileSync(path.join(dir, 'manifest.json'), manifest);
  return offset;
}

async function main() {
  const args = parseArgs(process.argv);
  const keys = readKeys(args);
  const locales = readJson(path.join(args.content, 'strings', 'locales.json'));
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'hushgrove-narration-'));
  try {
    for (const { code } of locales) {
      const bytes = await buildPack(code, keys, args, tmp);
      process.stdout.write(`narration pack ${code}: ${keys.length} clips, ${bytes} bytes\n`);
    }
  } finally {
    fs.rmSync(tmp, { recursive: true, force: true });
  }
}

if (require.main === module) {
  main().catch((err) => {
    process.stderr.write(String(err && err.message ? err.message : err) + '\n');
    process.exit(1);
  });
}

module.exports = { speakable };
