#!/usr/bin/python3
"""Prints how the source folders include each other and fails on an include that points upward.

Usage: tools/include_layers.py [SRC_DIR]   (default: src/ of this checkout)

Layers from the bottom: values/ (plain values: a status, a time), text/ (tools for text and output)
and imaging/ (tools for picture bytes), the seam platform/platform.h beside session/ (the POSIX back
end's decisions over plain values), the subsystems, page/ (which shows what discovery/ found), app/ with the run, and main/ with the two
programs. The back ends platform/posix/ and platform/win32/ sit beside the subsystems and may include
only the seam and what lies below it. A folder may include itself; anything else must point down."""
import pathlib
import re
import sys
from collections import Counter

LAYERS = {
    "values": 0,
    "text": 1, "imaging": 1,
    "platform": 2, "session": 2,
    "discovery": 3, "folders": 3, "notify": 3, "thumbs": 3, "timeline": 3, "platform/posix": 3, "platform/win32": 3,
    "page": 4,
    "app": 5,
    "main": 6,
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def folder_of(path):
    """The layer folder of a path relative to src/: platform/posix, platform/win32, the seam, or the first folder."""
    parts = pathlib.PurePosixPath(path).parts
    if parts[0] == "platform" and len(parts) > 2:
        return "/".join(parts[:2])
    return parts[0]


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "src")
    edges, upward = Counter(), []
    for file in sorted(src.rglob("*")):
        if file.suffix not in (".h", ".cpp", ".in", ".inc") or not file.is_file():
            continue
        source = folder_of(file.relative_to(src).as_posix())
        for target_path in INCLUDE.findall(file.read_text(errors="replace")):
            if "/" not in target_path:
                continue  # a file beside this one
            target = folder_of(target_path)
            if target == source:
                continue
            edges[source, target] += 1
            if source not in LAYERS or target not in LAYERS or LAYERS[target] >= LAYERS[source]:
                upward.append(f"{file.relative_to(src)} includes {target_path}")
    for (source, target), count in sorted(edges.items(), key=lambda e: (-LAYERS.get(e[0][0], 9), e[0])):
        print(f"{source:>15} -> {target:<10} {count:3} include(s)")
    for line in upward:
        print(f"UPWARD: {line}")
    print(f"{len(edges)} relations between folders, {len(upward)} upward")
    return 1 if upward else 0


if __name__ == "__main__":
    sys.exit(main())
