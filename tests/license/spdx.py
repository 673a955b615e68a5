#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks that every source file of the project names its license in an SPDX line at the top of
its opening comment; with --fix, adds the line where it is missing."""
import os
import sys
from pathlib import Path

LINE = "SPDX-License-Identifier: GPL-3.0-or-later"
FOLDERS = ("src", "tests", "tools", "bench", "scripts", "data", ".ci")
SKIP_DIRS = {"corpus", "__pycache__", "icons"}


def comment_for(path):
    """The comment form of a source file, or None for files that are not source."""
    name = path.name
    if path.suffix in (".cpp", ".h"):
        return "// "
    if path.suffix in (".py", ".sh") or name in ("CMakeLists.txt", "patterns.txt", "samplepatterns.txt"):
        return "# "
    if name.endswith(".desktop.in"):
        return "# "
    if name.endswith(".1.in"):
        return '.\\" '
    if path.suffix == "" and path.read_bytes()[:2] == b"#!":
        return "# "
    return None


def sources(root):
    yield root / "CMakeLists.txt"
    for folder in FOLDERS:
        for dirpath, dirnames, filenames in os.walk(root / folder):
            dirnames[:] = [d for d in dirnames if d not in SKIP_DIRS and not d.startswith("build")]
            for filename in sorted(filenames):
                path = Path(dirpath) / filename
                if comment_for(path) is not None:
                    yield path


def has_line(lines):
    # The first line, or the second behind a shebang.
    head = lines[1:2] if lines and lines[0].startswith("#!") else lines[:1]
    return any(LINE in line for line in head)


def fix(path, lines):
    at = 1 if lines and lines[0].startswith("#!") else 0
    lines.insert(at, comment_for(path) + LINE + "\n")
    path.write_text("".join(lines), encoding="utf-8")


def main():
    root = Path(sys.argv[-1] if len(sys.argv) > 1 and sys.argv[-1] != "--fix" else ".").resolve()
    fixing = "--fix" in sys.argv
    missing = []
    for path in sources(root):
        lines = path.read_text(encoding="utf-8").splitlines(keepends=True)
        if has_line(lines):
            continue
        if fixing:
            fix(path, lines)
        else:
            missing.append(str(path.relative_to(root)))
    for name in missing:
        print("no SPDX line:", name)
    if missing:
        sys.exit(1)


if __name__ == "__main__":
    main()
