#!/usr/bin/python3
"""Fills in the winget and Scoop manifests of a release: make_manifests.py IDENTITY DIST.

IDENTITY is the release_identity.sh of a build (the version, names and the download address, each said
once in CMakeLists.txt); DIST holds the release files and their SHA256SUMS. Writes DIST/winget/ (the
version, default-locale and installer manifests) and DIST/scoop/tavo.json from the templates beside
this script."""
import datetime
import os
import pathlib
import re
import sys

HERE = pathlib.Path(__file__).resolve().parent


def identity(path):
    """The KEY='value' lines of the identity file, without the TAVO_ prefix."""
    pattern = re.compile(r"^TAVO_(\w+)='([^']*)'$")
    return {m[1]: m[2] for m in map(pattern.match, pathlib.Path(path).read_text().splitlines()) if m}


def fill(template, values):
    text = template.read_text(encoding="utf-8")
    text = re.sub(r"@(\w+)@", lambda m: values[m[1]], text)
    return text


def main():
    values = identity(sys.argv[1])
    dist = pathlib.Path(sys.argv[2])
    sums = {}
    for line in (dist / "SHA256SUMS").read_text().splitlines():
        digest, name = line.split(maxsplit=1)
        sums[name.lstrip("*")] = digest
    base = f"{values['PRODUCT_NAME']}-{values['VERSION']}"
    epoch = int(os.environ["SOURCE_DATE_EPOCH"])
    values.update(
        WINGET_ID=f"{values['PRODUCT_NAME']}.{values['PRODUCT_NAME']}",
        RELEASE_DATE=datetime.datetime.fromtimestamp(epoch, datetime.timezone.utc).strftime("%Y-%m-%d"),
        SETUP=f"{base}-setup.exe", SETUP_SHA256=sums[f"{base}-setup.exe"].upper(),
        ZIP_WIN64=f"{base}-win64.zip", ZIP_WIN64_SHA256=sums[f"{base}-win64.zip"],
        ZIP_WIN32=f"{base}-win32.zip", ZIP_WIN32_SHA256=sums[f"{base}-win32.zip"])

    winget = dist / "winget"
    winget.mkdir(exist_ok=True)
    for template, suffix in (("version", ""), ("locale.en-US", ".locale.en-US"), ("installer", ".installer")):
        text = fill(HERE / "winget" / f"{template}.yaml.in", values)
        (winget / f"{values['WINGET_ID']}{suffix}.yaml").write_text(text, encoding="utf-8")
    scoop = dist / "scoop"
    scoop.mkdir(exist_ok=True)
    (scoop / "tavo.json").write_text(fill(HERE / "scoop" / "tavo.json.in", values), encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
