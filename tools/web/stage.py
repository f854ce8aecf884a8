#!/usr/bin/env python3
"""Stages the built web app into one folder that hushgrove-server serves (--web-root):

  index.html, manifest.webmanifest, sw.js      the entry points, under their own names; index.html
                                               carries the splash art (shown while the core loads)
                                               and the map of the hashed names below
  help/<locale>.html                           the help text of each locale as a page (the "learn
                                               more" link's target), under its own name too
  platform.<hash>.js, styles.<hash>.css, icons/  the static shell (web/)
  hushgrove.<hash>.js, hushgrove.<hash>.wasm   the core (the web build)
  content-bundle.<hash>.json                   the text content every locale shares, in one fetch
  content-<locale>.<hash>.json                 a locale's string tables and help text, fetched
                                               when the locale is chosen
  art.<hash>.json                              every picture of the screens, in one fetch
  content/audio/*.<hash>.mp3                   background tracks, daytime music, click
  sw.js                                        the service worker, with this build's file lists

Every file but the entry points is named after its content, so the server lets browsers keep it
for a year (immutable); a new build gives changed files new names. The narration packs are not
staged: the server serves them from --packs.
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
ON_DEMAND = re.compile(r"content/audio/(background\d+|daytime)\.[0-9a-f]+\.mp3$")


def locale_of(rel: str, locales: set) -> str:
    """The locale a content file belongs to ("strings/de.json", "help/de.txt"), or ""."""
    parts = rel.split("/")
    if parts[0] not in ("strings", "help") or len(parts) != 2:
        return ""
    code = parts[1].split(".")[0]
    return code if code in locales else ""


def bundle_content(content: Path) -> dict:
    """Every text content file by path: the shared ones under "", a locale's under its code."""
    locales = {entry["code"] for entry in
               json.loads((content / "strings" / "locales.json").read_text(encoding="utf-8"))}
    bundles = {"": {}}
    for path in sorted(content.rglob("*")):
        rel = path.relative_to(content).as_posix()
        if not path.is_file() or rel.split("/")[0] in NOT_BUNDLED_DIRS:
            continue
        if path.name in NOT_BUNDLED_NAMES:
            continue
        if path.suffix not in (".json", ".txt"):
            continue
        bundles.setdefault(locale_of(rel, locales), {})[rel] = path.read_text(encoding="utf-8")
    return bundles


def art_bundle(content: Path) -> dict:
    """Every picture of the screens by its sprite path ("images/ui/loading.svg")."""
    images = content / "images"
    return {path.relative_to(content).as_posix(): path.read_text(encoding="utf-8")
            for path in sorted(images.rglob("*.svg"))} if images.is_dir() else {}


def hashed_name(rel: str, data: bytes) -> str:
    """name.ext -> name.<hash>.ext, the hash of the content."""
    stem, dot, ext = rel.rpartition(".")
    return f"{stem}.{hashlib.sha256(data).hexdigest()[:10]}.{ext}" if dot else rel


def inline_svg(path: Path, css_class: str) -> str:
    """An SVG file as markup to put in a page, with the class given."""
    svg = re.sub(r"<\?xml[^>]*\?>\s*", "", path.read_text(encoding="utf-8")).strip()
    svg = re.sub(r"<title>.*?</title>", "", svg, flags=re.S)
    return svg.replace("<svg ", f'<svg class="{css_class}" aria-hidden="true" ', 1)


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


ENTRY_POINTS = {"index.html", "manifest.webmanifest", "sw.js"}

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


def write_json(path: Path, value) -> bytes:
    data = json.dumps(value, ensure_ascii=False, separators=(",", ":")).encode("utf-8")
    path.write_bytes(data)
    return data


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

    # Everything but the entry points goes in under a hashed name; `names` maps the plain name
    # (what the page and the core ask for) to it.
    names = {}

    def put(rel: str, data: bytes) -> str:
        target = hashed_name(rel, data)
        (out / target).parent.mkdir(parents=True, exist_ok=True)
        (out / target).write_bytes(data)
        names[rel] = target
        return target

    icons_cache = core / "icons"
    icons.main(icons_cache)
    for png in sorted(icons_cache.glob("*.png")):
        put("icons/" + png.name, png.read_bytes())
    for path in sorted(web.rglob("*")):
        rel = path.relative_to(web).as_posix()
        if path.is_file() and rel not in ENTRY_POINTS:
            put(rel, path.read_bytes())
    for name in ("hushgrove.js", "hushgrove.wasm"):
        put(name, (core / name).read_bytes())

    locale_files = []
    for locale, files in sorted(bundle_content(content).items()):
        rel = "content-bundle.json" if not locale else f"content-{locale}.json"
        data = json.dumps(files, ensure_ascii=False, separators=(",", ":")).encode("utf-8")
        target = put(rel, data)
        if locale:
            locale_files.append(target)
    put("art.json", json.dumps(art_bundle(content), ensure_ascii=False,
                               separators=(",", ":")).encode("utf-8"))
    if a.audio and Path(a.audio).is_dir():
        for mp3 in sorted(Path(a.audio).glob("*.mp3")):
            put("content/audio/" + mp3.name, mp3.read_bytes())

    stage_help(content, out)

    # The entry points, with the hashed names put in.
    def rename(text: str) -> str:
        for rel, target in sorted(names.items(), key=lambda item: -len(item[0])):
            text = re.sub(r'(?<=["(/])' + re.escape(rel) + r'(?=["?)])', target, text)
        return text

    page = rename((web / "index.html").read_text(encoding="utf-8"))
    splash = content / "images" / "splash"
    art = ""
    if (splash / "characters.svg").is_file() and (splash / "logo.svg").is_file():
        art = inline_svg(splash / "characters.svg", "boot-characters") + inline_svg(
            splash / "logo.svg", "boot-logo")
    page = page.replace("<!-- splash art -->", art)
    # A data block, not a script: the site's policy allows no inline script.
    page = page.replace("<!-- hashed names -->", '<script type="application/json" id="hg-files">' +
                        json.dumps(names, separators=(",", ":")).replace("</", "<\\/") + "</script>")
    (out / "index.html").write_text(page, encoding="utf-8")
    (out / "manifest.webmanifest").write_text(
        rename((web / "manifest.webmanifest").read_text(encoding="utf-8")), encoding="utf-8")

    # The worker installs what a start and a game need offline, all at once, under this build's
    # version: the page, the core, the shared content, the art and the click. A locale's content
    # and pack, the tracks a game plays and the help pages are kept as they are fetched; the icons
    # of the home screen are the browser's.
    staged = sorted(p.relative_to(out).as_posix() for p in out.rglob("*") if p.is_file())
    digest = hashlib.sha256()
    for rel in staged:
        digest.update(rel.encode())
        digest.update((out / rel).read_bytes())
    version = digest.hexdigest()[:16]
    files = ["./", "manifest.webmanifest"] + sorted(
        target for rel, target in names.items()
        if target not in locale_files and not ON_DEMAND.match(target) and
        not rel.endswith(".png"))
    sw = (web / "sw.js").read_text(encoding="utf-8")
    sw = sw.replace("'__VERSION__'", json.dumps(version)).replace("['__FILES__']", json.dumps(files))
    sw = sw.replace("['__LOCALE_FILES__']", json.dumps(locale_files))
    (out / "sw.js").write_text(sw, encoding="utf-8")
    variants = write_variants(out)
    print(f"Staged the web app ({len(staged) + 1} files, version {version}, {variants} compressed "
          f"variants) into {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
