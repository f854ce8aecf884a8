#!/usr/bin/env python3
"""The layer check itself: an upward include and a cycle between two folders of one layer are
reported, a downward include is not."""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layers.py")


def tree(files):
    root = tempfile.mkdtemp(prefix="hushgrove-layers-")
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)
    return root


def run(files):
    result = subprocess.run([sys.executable, CHECK, tree(files)], capture_output=True, text=True)
    return result.returncode, result.stdout


def main():
    cases = [
        ("downward only", {"model/A.h": '#include "platform/B.h"\n', "platform/B.h": ""}, 0, ""),
        ("upward", {"platform/B.h": '#include "model/A.h"\n', "model/A.h": ""}, 1,
         "upward include (platform -> model): platform/B.h -> model/A.h"),
        ("a cycle within one layer",
         {"night/A.h": '#include "day/B.h"\n', "day/B.h": '#include "night/C.h"\n', "night/C.h": ""},
         1, "include cycle between folders: day -> night -> day"),
        ("a backend above the app", {"backends/web/W.cpp": '#include "app/A.h"\n', "app/A.h": ""}, 0, ""),
        ("the app from a backend's interface",
         {"platform/P.h": '#include "backends/web/W.h"\n', "backends/web/W.h": ""}, 1,
         "upward include (platform -> backends/web)"),
        ("an unknown folder", {"extra/X.h": '#include "model/A.h"\n', "model/A.h": ""}, 1,
         "folder not in the layer table: extra"),
    ]
    failed = 0
    for name, files, code, expected in cases:
        got_code, out = run(files)
        if got_code != code or expected not in out:
            failed += 1
            print(f"FAIL {name}: exit {got_code}, output:\n{out}")
    print(f"{len(cases) - failed} of {len(cases)} layer-check cases pass")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
