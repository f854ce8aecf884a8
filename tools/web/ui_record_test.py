#!/usr/bin/env python3
"""The UI record check itself: the page reading the description's fields in order passes; a field
swapped, missing, added, or a description line in another form is reported."""
import sys
import tempfile
from pathlib import Path

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, str(Path(__file__).resolve().parent))
import ui_record  # noqa: E402

FIELDS = """// the record
HG_UI_FIELD(id, e.id())            // the id
HG_UI_FIELD(parentId, ParentId(e))
HG_UI_FIELD(text, e.text())
"""


def page(names: str) -> str:
    return f"function apply(rec) {{\n    const [{names}] = rec;\n    let node = 1;\n  }}\n"


def run(fields: str, page_text: str) -> list:
    root = Path(tempfile.mkdtemp(prefix="hushgrove-ui-record-"))
    (root / "UiRecordFields.inc").write_text(fields)
    (root / "platform.js").write_text(page_text)
    return ui_record.check(root / "UiRecordFields.inc", root / "platform.js")


def main() -> int:
    cases = [
        ("the same fields in order", FIELDS, page("id, parentId,\n      text"), ""),
        ("two fields swapped", FIELDS, page("id, text, parentId"),
         "field 1 is parentId in the core but text on the page"),
        ("a field the page skips", FIELDS, page("id, parentId"), "the page does not read the field text"),
        ("a field the core does not send", FIELDS, page("id, parentId, text, alpha"),
         "the page reads alpha, which the core does not send"),
        ("a description line in another form", FIELDS + "FIELD(alpha)\n", page("id, parentId, text"),
         "line 5 is not HG_UI_FIELD(name, value)"),
        ("a field named twice", FIELDS + "HG_UI_FIELD(id, e.id())\n", page("id, parentId, text, id"),
         "the description names a field twice"),
        ("a page that reads the record otherwise", FIELDS, "function apply(rec) { const id = rec[0]; }",
         "apply(rec) does not start with"),
    ]
    failed = 0
    for name, fields, page_text, expected in cases:
        problems = run(fields, page_text)
        ok = not problems if not expected else any(expected in p for p in problems)
        if not ok:
            failed += 1
            print(f"FAIL {name}: {problems}")
    print(f"{len(cases) - failed} of {len(cases)} UI record check cases pass")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
