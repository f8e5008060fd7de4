#!/usr/bin/python3
"""Writes a zip of files at its top level, the same bytes for the same files: make_zip.py ZIP FILE...

Each entry takes the time of SOURCE_DATE_EPOCH (the last commit's), fixed attributes (a plain file,
readable by all) and the same compression, in name order, so that no build path, clock or umask of
the machine that made it shows in the zip."""
import os
import pathlib
import sys
import time
import zipfile


def main():
    target, files = pathlib.Path(sys.argv[1]), sorted((pathlib.Path(f) for f in sys.argv[2:]), key=lambda p: p.name)
    # A zip's times are local times without a zone, from 1980 on; UTC is the one every machine agrees on.
    stamp = time.gmtime(max(int(os.environ["SOURCE_DATE_EPOCH"]), 315532800))[:6]
    with zipfile.ZipFile(target, "w") as archive:
        for file in files:
            entry = zipfile.ZipInfo(file.name, date_time=stamp)
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.create_system = 0  # MS-DOS: Windows' own tools read the attributes then
            entry.external_attr = 0x20  # the archive bit only: a plain file
            archive.writestr(entry, file.read_bytes(), compresslevel=9)
    return 0


if __name__ == "__main__":
    sys.exit(main())
