#!/usr/bin/env python3
"""Fails when folders of src/ include each other in a cycle, or include upward.

A folder is a top-level folder of src/, except that each backend under src/backends/
(headless, native, web) counts as a folder of its own: they sit at the top of the stack.
The allowed order is written once below; an include from a lower layer to a higher one is
an upward arrow, and any cycle between folders is reported with its path.

Usage: check_layers.py [SRC_DIR] [--report]   (--report lists every upward arrow and exits 0)
"""
import os
import re
import sys
from collections import defaultdict

# Lower layers first; a folder may include its own layer and those before it.
LAYERS = [
    ["platform"],
    ["frame"],
    ["model"],
    ["net", "presentation", "room"],
    ["night", "day", "setup", "settings", "wordlists", "table"],
    ["app"],
    ["backends/headless", "backends/native", "backends/web"],
]
BACKENDS = {"headless", "native", "web"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(rel):
    parts = rel.split("/")
    if parts[0] == "backends" and len(parts) > 2 and parts[1] in BACKENDS:
        return "backends/" + parts[1]
    return parts[0]


def rank_of(folder):
    for i, layer in enumerate(LAYERS):
        if folder in layer:
            return i
    return None


def collect(src):
    edges = defaultdict(set)  # (from, to) -> {file: include}
    for root, _, files in os.walk(src):
        for name in files:
            if not name.endswith((".h", ".cpp", ".hpp")):
                continue
            path = os.path.join(root, name)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            if "/" not in rel:
                continue
            src_folder = folder_of(rel)
            with open(path, encoding="utf-8", errors="replace") as f:
                for line in f:
                    m = INCLUDE.match(line)
                    if not m or not os.path.exists(os.path.join(src, m.group(1))):
                        continue
                    dst_folder = folder_of(m.group(1))
                    if dst_folder != src_folder:
                        edges[(src_folder, dst_folder)].add(f"{rel} -> {m.group(1)}")
    return edges


def find_cycle(edges):
    graph = defaultdict(set)
    for a, b in edges:
        graph[a].add(b)
    state, stack = {}, []

    def visit(n):
        state[n] = 1
        stack.append(n)
        for m in sorted(graph[n]):
            if state.get(m) == 1:
                return stack[stack.index(m):] + [m]
            if m not in state:
                found = visit(m)
                if found:
                    return found
        stack.pop()
        state[n] = 2
        return None

    for n in sorted(graph):
        if n not in state:
            found = visit(n)
            if found:
                return found
    return None


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    report = "--report" in sys.argv
    src = args[0] if args else os.path.join(os.path.dirname(__file__), "..", "..", "src")
    edges = collect(src)
    failures = []
    for (a, b), where in sorted(edges.items()):
        ra, rb = rank_of(a), rank_of(b)
        if ra is None or rb is None:
            failures.append(f"folder not in the layer table: {a if ra is None else b}")
        elif rb > ra:
            for w in sorted(where):
                failures.append(f"upward include ({a} -> {b}): {w}")
    cycle = find_cycle(edges)
    if cycle:
        failures.append("include cycle between folders: " + " -> ".join(cycle))
    for f in failures:
        print(f)
    if report:
        print(f"{sum(1 for f in failures if f.startswith('upward'))} upward includes")
        return 0
    if failures:
        return 1
    print("layers: no upward include, no cycle between folders of src/")
    return 0


if __name__ == "__main__":
    sys.exit(main())
