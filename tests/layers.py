#!/usr/bin/env python3
"""Checks that includes point down the layers: album and update may use host, host may
use controls, and controls use nothing above them; album and update, side by side on the
top layer, use nothing of each other.

A quoted include names a header by its file name (the include folders are flat), so a
file of a lower layer that includes a header found only in a higher layer's folders
depends on that layer. Usage: layers.py <source root>. Exit 1 lists every such include.
"""
import os
import re
import sys

# Lower layers first; a file may include headers of its own folder and of the layers below.
LAYERS = [("controls",), ("host",), ("album", "update")]
SOURCES = (".h", ".hpp", ".cpp", ".c", ".rc", ".in")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def files_under(root, folders):
    for folder in folders:
        for base, dirs, names in os.walk(os.path.join(root, folder)):
            dirs[:] = [d for d in dirs if not d.startswith(".")]
            for name in names:
                yield os.path.join(base, name)


def main(root):
    folders = [folder for layer in LAYERS for folder in layer]
    # per folder: the file names found in it
    names = {folder: {os.path.basename(p) for p in files_under(root, (folder,))} for folder in folders}
    problems = []
    for level, layer in enumerate(LAYERS):
        below = [folder for lower in LAYERS[:level] for folder in lower]
        for folder in layer:
            allowed = set().union(names[folder], *(names[f] for f in below))
            others = set().union(*(names[f] for f in folders if f != folder and f not in below))
            for path in files_under(root, (folder,)):
                if not path.endswith(SOURCES):
                    continue
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        name = os.path.basename(m.group(1))
                        if name in others and name not in allowed:
                            problems.append(
                                f"{os.path.relpath(path, root)}:{number}: includes {m.group(1)} from a layer above or beside")
    for p in problems:
        print(p)
    print(f"{len(problems)} includes against the layers")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")))
