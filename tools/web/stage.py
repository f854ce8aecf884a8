#!/usr/bin/env python3
"""Stages the built web app into one folder that hushgrove-server serves (--web-root):

  index.html, platform.js, styles.css, manifest, icons/   the static shell (web/)
  hushgrove.js, hushgrove.wasm                            the core (the web build)
  content-bundle.json                                     every text content file, in one fetch
  content/images/...                                      the art, fetched as the screens show it
  content/audio/*.mp3                                     background tracks, daytime music, click
  help/<locale>.html                                      the help text of each locale as a
                                                          page (the "learn more" link's target)
  sw.js                                                   the service worker, with this build's
                                                          file list and version

The narration packs are not staged: the server serves them from --packs.
usage: stage.py --web web --core build/web --content content [--audio DIR] --out build/web-root
"""
import argparse
import gzip
import hashlib
import html
import json
import re
import shutil
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, str(HERE))
import icons  # noqa: E402
import ui_record  # noqa: E402

# Content the app does not read at run time: the server's seed lists, the narration builder's key
# list, notes. (The spoken variants are read: a device voice says them.)
NOT_BUNDLED_DIRS = {"community", "images", "audio", "scenarios"}
NOT_BUNDLED_NAMES = {"keys.txt", "README.md"}
# Staged files fetched only when a game needs them, and then cached by the service worker.
ON_DEMAND = re.compile(r"content/audio/(background\d+|daytime)\.mp3$")


def bundle_content(content: Path) -> dict:
    files = {}
    for path in sorted(content.rglob("*")):
        rel = path.relative_to(content).as_posix()
        if not path.is_file() or rel.split("/")[0] in NOT_BUNDLED_DIRS:
            continue
        if path.name in NOT_BUNDLED_NAMES:
            continue
        if path.suffix not in (".json", ".txt"):
            continue
        files[rel] = path.read_text(encoding="utf-8")
    return files


def help_page(locale: str, text: str, title: str) -> str:
    """The help text as a page: blocks split at blank lines, line breaks kept."""
    blocks = [b for b in text.replace("\r\n", "\n").split("\n\n") if b.strip()]
    body = "\n".join("<p>" + "<br>".join(html.escape(line) for line in b.strip().split("\n")) +
                     "</p>" for b in blocks)
    return ("<!doctype html>\n"
            f'<html lang="{html.escape(locale)}"><head><meta charset="utf-8">'
            '<meta name="viewport" content="width=device-width, initial-scale=1">'
            f"<title>{html.escape(title)}</title>"
            "<style>body{font-family:sans-serif;max-width:40em;margin:1em auto;padding:0 1em;"
            "line-height:1.5}</style></head>\n"
            f"<body>\n{body}\n</body></html>\n")


def stage_help(content: Path, out: Path) -> None:
    help_dir = content / "help"
    if not help_dir.is_dir():
        return
    (out / "help").mkdir(parents=True, exist_ok=True)
    for txt in sorted(help_dir.glob("*.txt")):
        locale = txt.stem
        strings = content / "strings" / f"{locale}.json"
        title = "How to play"
        if strings.is_file():
            title = json.loads(strings.read_text(encoding="utf-8")).get("help_title", title)
        page = help_page(locale, txt.read_text(encoding="utf-8"), title)
        (out / "help" / f"{locale}.html").write_text(page, encoding="utf-8")


# Text and wasm shrink well; images, audio and packs are compressed already.
COMPRESSIBLE_SUFFIXES = {".html", ".js", ".mjs", ".css", ".json", ".wasm", ".svg", ".webmanifest",
                         ".txt"}


def write_variants(out: Path) -> int:
    """Writes name.gz and name.br beside each compressible file, kept only when smaller, so the
    server and a proxy send them as they are instead of compressing per request."""
    brotli = shutil.which("brotli")
    made = 0
    for path in sorted(p for p in out.rglob("*") if p.is_file()):
        if path.suffix not in COMPRESSIBLE_SUFFIXES:
            continue
        data = path.read_bytes()
        # Beside each variant, the digest of the file it was made from: the server sends a
        # variant only while it matches (file times cannot tell, tools round them).
        digest = hashlib.sha256(data).hexdigest() + "\n"
        packed = gzip.compress(data, compresslevel=9, mtime=0)
        if len(packed) < len(data):
            path.with_name(path.name + ".gz").write_bytes(packed)
            path.with_name(path.name + ".gz.sha256").write_text(digest, encoding="ascii")
            made += 1
        if brotli:
            target = path.with_name(path.name + ".br")
            subprocess.run([brotli, "-q", "11", "-f", "-o", str(target), str(path)], check=True)
            if target.stat().st_size >= len(data):
                target.unlink()
            else:
                path.with_name(path.name + ".br.sha256").write_text(digest, encoding="ascii")
                made += 1
    return made


def main() -> int:
    ap = argparse.ArgumentParser()
    ap.add_argument("--web", required=True)
    ap.add_argument("--core", required=True)
    ap.add_argument("--content", required=True)
    ap.add_argument("--audio")
    ap.add_argument("--out", required=True)
    a = ap.parse_args()
    web, core, content, out = Path(a.web), Path(a.core), Path(a.content), Path(a.out)

    for name in ("hushgrove.js", "hushgrove.wasm"):
        if not (core / name).is_file():
            print(f"stage.py: {core / name} is missing; build the web preset first", file=sys.stderr)
            return 1
    # The page must read the core's UI change records as the core writes them.
    problems = ui_record.check(ui_record.FIELDS, web / "platform.js")
    for p in problems:
        print(f"stage.py: the UI change record: {p}", file=sys.stderr)
    if problems:
        return 1
    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)

    for path in web.rglob("*"):
        if path.is_file() and path.name != "sw.js":
            target = out / path.relative_to(web)
            target.parent.mkdir(parents=True, exist_ok=True)
            shutil.copy2(path, target)
    icons_cache = core / "icons"
    icons.main(icons_cache)
    for png in icons_cache.glob("*.png"):
        shutil.copy2(png, out / "icons" / png.name)
    for name in ("hushgrove.js", "hushgrove.wasm"):
        shutil.copy2(core / name, out / name)

    bundle = bundle_content(content)
    (out / "content-bundle.json").write_text(
        json.dumps(bundle, ensure_ascii=False, separators=(",", ":")), encoding="utf-8")
    if (content / "images").is_dir():
        shutil.copytree(content / "images", out / "content" / "images")
    if a.audio and Path(a.audio).is_dir():
        (out / "content" / "audio").mkdir(parents=True, exist_ok=True)
        for mp3 in sorted(Path(a.audio).glob("*.mp3")):
            shutil.copy2(mp3, out / "content" / "audio" / mp3.name)

    stage_help(content, out)

    # The service worker caches exactly this build's files; its version changes with any of them,
    # so a new build replaces the old cache on the next visit.
    staged = sorted(p.relative_to(out).as_posix() for p in out.rglob("*") if p.is_file())
    digest = hashlib.sha256()
    for rel in staged:
        digest.update(rel.encode())
        digest.update((out / rel).read_bytes())
    version = digest.hexdigest()[:16]
    # The background tracks and the daytime music are not cached up front: a game fetches only
    # what its settings play, and the worker keeps what was fetched (a table that played with a
    # track has it offline).
    files = ["./"] + [rel for rel in staged if rel != "index.html" and not ON_DEMAND.match(rel)]
    sw = (web / "sw.js").read_text(encoding="utf-8")
    sw = sw.replace("'__VERSION__'", json.dumps(version)).replace("['__FILES__']", json.dumps(files))
    (out / "sw.js").write_text(sw, encoding="utf-8")
    variants = write_variants(out)
    print(f"Staged the web app ({len(staged)} files, version {version}, {variants} compressed "
          f"variants) into {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
