#!/usr/bin/env python3
"""Every C++ file of the tree is formatted as .clang-format says: prints the files that are not
and how to format them, and fails."""
import pathlib
import subprocess
import sys

root = pathlib.Path(__file__).resolve().parents[2]
clang_format = sys.argv[1] if len(sys.argv) > 1 else "clang-format"
listed = subprocess.run(["git", "-C", str(root), "ls-files", "-z", "--cached", "--others", "--exclude-standard",
                         "*.cpp", "*.h"], capture_output=True, check=True).stdout.split(b"\0")
files = [root / name.decode() for name in listed if name and (root / name.decode()).is_file()]
unformatted = []
for path in files:
    result = subprocess.run([clang_format, "--dry-run", "-Werror", str(path)], capture_output=True, text=True)
    if result.returncode != 0:
        unformatted.append(path.relative_to(root))
for path in unformatted:
    print(f"not formatted: {path}")
if unformatted:
    print("format them with: clang-format -i " + " ".join(str(p) for p in unformatted))
    sys.exit(1)
print(f"{len(files)} files formatted as .clang-format says")
