#!/usr/bin/env python3
"""Writes the download zip and its checksum file from a built Release exe.

Everything that could differ between two builds of one commit is fixed here: the exe is
stripped with a zero time stamp, the zip lists its files in one order with one date and
one set of attributes, and the text files get Windows line ends from the tree's sources.
"""
import argparse
import hashlib
import os
import pathlib
import subprocess
import sys
import tempfile
import zipfile

STRIP = "i686-w64-mingw32-strip"
# The earliest date a zip can hold; any fixed date would do.
ZIP_DATE = (1980, 1, 1, 0, 0, 0)


def version(root):
    return (root / "VERSION").read_text().strip()


def windows_text(text):
    return text.replace("\r\n", "\n").replace("\n", "\r\n").encode("ascii")


def stripped_exe(exe):
    with tempfile.TemporaryDirectory() as tmp:
        out = pathlib.Path(tmp) / exe.name
        # objcopy stamps the PE header with the current time unless told a date.
        env = dict(os.environ, SOURCE_DATE_EPOCH="0")
        subprocess.run([STRIP, "--strip-all", "-o", str(out), str(exe)], check=True, env=env)
        return out.read_bytes()


def package_files(root, exe):
    ver = version(root)
    readme = (root / "packaging" / "README.txt.in").read_text().replace("@VERSION@", ver)
    return [
        ("VarazIveviduradu.exe", stripped_exe(exe)),
        ("README.txt", windows_text(readme)),
        ("LICENSE.txt", windows_text((root / "LICENSE.txt").read_text())),
    ]


def write_zip(path, files):
    with zipfile.ZipFile(path, "w") as zf:
        for name, data in files:
            info = zipfile.ZipInfo(name, date_time=ZIP_DATE)
            info.create_system = 0          # MS-DOS: no Unix owner or mode bits
            info.external_attr = 0x20       # FILE_ATTRIBUTE_ARCHIVE, as Windows' own zips have
            info.compress_type = zipfile.ZIP_DEFLATED
            zf.writestr(info, data, compresslevel=9)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--root", type=pathlib.Path, required=True)
    parser.add_argument("--exe", type=pathlib.Path, required=True)
    parser.add_argument("--dist", type=pathlib.Path, required=True)
    args = parser.parse_args()

    args.dist.mkdir(parents=True, exist_ok=True)
    name = f"VarazIveviduradu-{version(args.root)}.zip"
    zip_path = args.dist / name
    write_zip(zip_path, package_files(args.root, args.exe))
    digest = hashlib.sha256(zip_path.read_bytes()).hexdigest()
    (args.dist / "SHA256SUMS").write_text(f"{digest}  {name}\n")
    print(f"{zip_path} {zip_path.stat().st_size} bytes sha256 {digest}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
