#!/usr/bin/env python3
"""Checks the UI change record's two halves against its one description.

src/backends/web/UiRecordFields.inc lists the record's fields in order (HG_UI_FIELD(name, value));
WebUi.cpp writes each record from that list, and apply() in web/platform.js reads a record into
variables named after the fields (`const [id, parentId, ...] = rec;`). A field missing, added or
out of place on the page's side would silently read one field as another, so the staging of the
web app (stage.py) and the native tests run this check.
usage: ui_record.py [FIELDS_INC PLATFORM_JS]   (the repository's own files by default)
"""
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
FIELDS = ROOT / "src/backends/web/UiRecordFields.inc"
PAGE = ROOT / "web/platform.js"

FIELD_LINE = re.compile(r"^HG_UI_FIELD\((\w+),")
PAGE_READ = re.compile(r"function apply\(rec\)\s*\{\s*const \[([^\]]*)\]\s*=\s*rec;")


def fields_of(text: str) -> list:
    """The field names of the description, in order; a line that is neither a comment nor a field
    is an error, so a field cannot hide in an unexpected form."""
    names = []
    for number, line in enumerate(text.splitlines(), 1):
        line = line.strip()
        if not line or line.startswith("//"):
            continue
        m = FIELD_LINE.match(line)
        if not m:
            raise ValueError(f"line {number} is not HG_UI_FIELD(name, value): {line}")
        names.append(m.group(1))
    return names


def page_fields_of(text: str) -> list:
    m = PAGE_READ.search(text)
    if not m:
        raise ValueError("apply(rec) does not start with `const [...] = rec;`")
    return [n.strip() for n in m.group(1).split(",") if n.strip()]


def differences(core: list, page: list) -> list:
    """What differs, in words; empty when the page reads exactly the core's fields in order."""
    problems = []
    if len(set(core)) != len(core):
        problems.append("the description names a field twice")
    for name in core:
        if name not in page:
            problems.append(f"the page does not read the field {name}")
    for name in page:
        if name not in core:
            problems.append(f"the page reads {name}, which the core does not send")
    if not problems and core != page:
        for i, (c, p) in enumerate(zip(core, page)):
            if c != p:
                problems.append(f"field {i} is {c} in the core but {p} on the page")
                break
    return problems


def check(fields_path: Path, page_path: Path) -> list:
    try:
        core = fields_of(fields_path.read_text(encoding="utf-8"))
        page = page_fields_of(page_path.read_text(encoding="utf-8"))
    except (OSError, ValueError) as e:
        return [str(e)]
    if not core:
        return [f"{fields_path} lists no field"]
    return differences(core, page)


def main(argv: list) -> int:
    fields_path, page_path = (Path(argv[0]), Path(argv[1])) if len(argv) == 2 else (FIELDS, PAGE)
    problems = check(fields_path, page_path)
    for p in problems:
        print(f"ui_record.py: {p} ({fields_path.name} against {page_path.name})", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
