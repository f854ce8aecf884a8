#!/usr/bin/env node
// Builds one narration pack per locale: every narration key is spoken with the most natural voice
// Debian packages for the language (festival's HTS voice for English, espeak-ng tuned for a
// narrator elsewhere), its silence trimmed, and encoded twice: Opus at a speech bit rate
// (<out>/<code>/clips.opus.bin + manifest.opus.json) for browsers that decode it, and mono MP3
// (clips.bin + manifest.json) as the fallback and for the native build. Each manifest lists
// offsets, sizes and lengths; both share the keys and the lengths.
//
//   node build_packs.js --content <content dir> --out <packs dir> [--keys <file>] [--jobs N]
//
// The keys are the "narration <key>" lines of content/strings/keys.txt together with the keys of
// the --keys file, one per line (the keys the game scripts compose, printed from the game code). The spoken text of a key is its entry in strings/<code>.speech.json,
// else its caption with placeholders removed (a select speaks its "other" branch).
// Same input gives the same bytes: festival, espeak-ng, sox and lame write no timestamps, opusenc
// is given a fixed stream serial and no comments, clips are processed in key order and the
// manifests are written with sorted keys.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFile } = require('child_process');

// The prefix of every entry name ("male_" + key); a key format the app asks for, not the voice.
const VOICE = 'male';
// The speaking engine per locale. festival's HTS voice for US English is far more natural than
// a formant voice; Debian packages no such voice for the other languages, so espeak-ng speaks
// them, a little slower and lower than its default, with a pause between sentences.
const ENGINES = {
  en: { engine: 'festival', voice: 'voice_cmu_us_slt_arctic_hts' },
  de: { engine: 'espeak', voice: 'de+m3' },
  fr: { engine: 'espeak', voice: 'fr-fr+m3' },
  es: { engine: 'espeak', voice: 'es+m3' },
  it: { engine: 'espeak', voice: 'it+m3' },
  nl: { engine: 'espeak', voice: 'nl+m3' },
  pl: { engine: 'espeak', voice: 'pl+m3' },
  'pt-BR': { engine: 'espeak', voice: 'pt-br+m3' },
};
const ESPEAK_ARGS = ['-s', '160', '-p', '40', '-m'];
const SENTENCE_PAUSE_MS = 300;
// Clips are mono 16 kHz after trimming: speech needs no more, and both encoders work best there.
const SOX_TRIM = ['-r', '16000', '-c', '1', '-b', '16',
  null, 'silence', '1', '0.05', '0.3%', 'reverse', 'silence', '1', '0.05', '0.3%', 'reverse',
  'pad', '0.05', '0.15'];
// 24 kbit/s constant bit rate mono MP3: plays in every phone browser.
const LAME_ARGS = ['--quiet', '--noreplaygain', '-m', 'm', '-b', '24'];
// Opus tuned for speech at 12 kbit/s; 60 ms frames keep the per-packet overhead small. A locale
// whose narration is long gets a lower rate (in half-kbit/s steps), so that its pack stays within
// the download budget; the rate is computed from the clips' lengths, so rebuilds stay identical.
const OPUS_ARGS = ['--quiet', '--speech', '--framesize', '60', '--padding', '0', '--discard-comments'];
const OPUS_KBITS = 12;
const OPUS_MIN_KBITS = 9;
const OPUS_PACK_BUDGET = 680 * 1000;
// What Ogg framing and headers add to the nominal rate, measured on these clips.
const OPUS_OVERHEAD = 1.05;

function opusKbits(totalSeconds) {
  const fits = (OPUS_PACK_BUDGET * 8) / (totalSeconds * OPUS_OVERHEAD) / 1000;
  return Math.max(OPUS_MIN_KBITS, Math.min(OPUS_KBITS, Math.floor(fits * 2) / 2));
}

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

function escapeXml(text) {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

// espeak-ng reads SSML (-m): a break after each sentence gives the narrator a breath.
function espeakMarkup(text) {
  const sentences = text.split(/(?<=[.!?])\s+/);
  return sentences.map(escapeXml).join(`<break time="${SENTENCE_PAUSE_MS}ms"/>`);
}

async function speakRaw(engine, text, wav, scratch) {
  if (engine.engine === 'festival') {
    fs.writeFileSync(scratch, text + '\n');
    await run('text2wave', ['-eval', `(${engine.voice})`, scratch, '-o', wav]);
    fs.unlinkSync(scratch);
  } else {
    await run('espeak-ng', ['-v', engine.voice, ...ESPEAK_ARGS, '-w', wav, '--', espeakMarkup(text)]);
  }
}

// Speaks one clip into <dir>/<index>.wav (trimmed, 16 kHz mono) and returns its length.
async function speakClip(engine, text, dir, index) {
  const base = path.join(dir, `${index}`);
  const raw = `${base}.raw.wav`, wav = `${base}.wav`;
  await speakRaw(engine, text, raw, `${base}.txt`);
  await run('sox', ['-R', raw, ...SOX_TRIM.map((a) => (a === null ? wav : a))]);
  fs.unlinkSync(raw);
  return { wav, length: Math.round(wavSeconds(wav) * 1000) / 1000 };
}

async function encodeClip(clip, kbits, serial) {
  const mp3 = clip.wav.replace(/\.wav$/, '.mp3'), opus = clip.wav.replace(/\.wav$/, '.opus');
  await run('lame', [...LAME_ARGS, clip.wav, mp3]);
  await run('opusenc', [...OPUS_ARGS, '--bitrate', String(kbits), '--serial', String(serial), clip.wav, opus]);
  clip.mp3 = fs.readFileSync(mp3);
  clip.opus = fs.readFileSync(opus);
  for (const f of [clip.wav, mp3, opus]) fs.unlinkSync(f);
}

// One pack file and its manifest: one entry per line, readable and small next to the clips.
function writePack(dir, code, sorted, clips, format, dataName, manifestName) {
  const entries = {};
  const parts = [];
  let offset = 0;
  sorted.forEach((key, i) => {
    const data = clips[i][format];
    entries[`${VOICE}_${key}`] = { offset, size: data.length, length: clips[i].length };
    parts.push(data);
    offset += data.length;
  });
  fs.writeFileSync(path.join(dir, dataName), Buffer.concat(parts));
  const lines = Object.entries(entries).map(([name, e]) => `  ${JSON.stringify(name)}: ${JSON.stringify(e)}`);
  const manifest = `{"locale": ${JSON.stringify(code)}, "voice": ${JSON.stringify(VOICE)}, "format": ${JSON.stringify(format)}, "entries": {\n${lines.join(',\n')}\n}}\n`;
  JSON.parse(manifest);
  fs.writeFileSync(path.join(dir, manifestName), manifest);
  return offset;
}

async function buildPack(code, keys, args, tmp) {
  const engine = ENGINES[code];
  if (!engine) throw new Error('no narration voice configured for locale ' + code);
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
  async function inParallel(work) {
    let next = 0;
    async function worker() {
      while (next < sorted.length) {
        const i = next++;
        await work(i);
      }
    }
    await Promise.all(Array.from({ length: Math.min(args.jobs, sorted.length) }, worker));
  }
  await inParallel(async (i) => { clips[i] = await speakClip(engine, texts[i], tmp, `${code}-${i}`); });
  const kbits = opusKbits(clips.reduce((sum, c) => sum + c.length, 0));
  await inParallel((i) => encodeClip(clips[i], kbits, i + 1));

  const dir = path.join(args.out, code);
  fs.mkdirSync(dir, { recursive: true });
  const mp3Bytes = writePack(dir, code, sorted, clips, 'mp3', 'clips.bin', 'manifest.json');
  const opusBytes = writePack(dir, code, sorted, clips, 'opus', 'clips.opus.bin', 'manifest.opus.json');
  return { mp3Bytes, opusBytes, engine, kbits };
}

async function main() {
  const args = parseArgs(process.argv);
  const keys = readKeys(args);
  const locales = readJson(path.join(args.content, 'strings', 'locales.json'));
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'hushgrove-narration-'));
  try {
    for (const { code } of locales) {
      const { mp3Bytes, opusBytes, engine, kbits } = await buildPack(code, keys, args, tmp);
      process.stdout.write(`narration pack ${code} (${engine.engine} ${engine.voice}): ${keys.length} clips, ` +
        `opus ${opusBytes} bytes at ${kbits} kbit/s, mp3 ${mp3Bytes} bytes\n`);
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
