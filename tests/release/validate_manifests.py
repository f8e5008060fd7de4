#!/usr/bin/python3
"""Checks a release's winget and Scoop manifests: validate_manifests.py DIST SCHEMAS.

Each manifest must pass its package manager's own schema (in SCHEMAS), and its hashes must be those of
the files in DIST's SHA256SUMS, under the names the download addresses end in. Exits 77 (skipped)
without python3-jsonschema or python3-yaml."""
import json
import pathlib
import sys

try:
    import jsonschema
    import yaml
except ImportError:
    print("SKIP: python3-jsonschema or python3-yaml is missing (tools/install-test-deps.sh installs them)")
    sys.exit(77)

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def validate(document, schema_file, name):
    schema = json.loads(schema_file.read_text(encoding="utf-8"))
    validator = jsonschema.validators.validator_for(schema)(schema, format_checker=jsonschema.FormatChecker())
    for error in validator.iter_errors(document):
        failures.append(f"{name}: {'/'.join(map(str, error.absolute_path))}: {error.message}")


def main():
    dist, schemas = map(pathlib.Path, sys.argv[1:3])
    # release.reproducible makes the release; where it was skipped (no release tools here) there is none.
    if not (dist / "SHA256SUMS").exists():
        print(f"SKIP: no release in {dist} (release.reproducible makes it, where the release's tools are installed)")
        return 77
    sums = {}
    for line in (dist / "SHA256SUMS").read_text().splitlines():
        digest, name = line.split(maxsplit=1)
        sums[name.lstrip("*")] = digest.lower()
    check(sorted(sums) == sorted(p.name for p in dist.iterdir() if p.is_file() and p.name != "SHA256SUMS"),
          f"SHA256SUMS names {sorted(sums)}")

    # winget: three files of one package version; BaseLoader keeps versions and dates as text.
    kinds = {"version": "manifest.version.1.10.0.json", "defaultLocale": "manifest.defaultLocale.1.10.0.json",
             "installer": "manifest.installer.1.10.0.json"}
    manifests = {}
    for file in sorted((dist / "winget").glob("*.yaml")):
        document = yaml.load(file.read_text(encoding="utf-8"), Loader=yaml.BaseLoader)
        kind = document.get("ManifestType")
        check(kind in kinds and kind not in manifests, f"{file.name}: manifest type {kind}")
        if kind in kinds:
            manifests[kind] = document
            validate(document, schemas / kinds[kind], file.name)
    check(sorted(manifests) == sorted(kinds), f"winget manifests {sorted(manifests)}")
    identifiers = {(m.get("PackageIdentifier"), m.get("PackageVersion")) for m in manifests.values()}
    check(len(identifiers) == 1, f"the winget manifests name different packages: {identifiers}")
    installer = manifests.get("installer", {})
    check(installer.get("InstallerType") == "nullsoft" and installer.get("Scope") == "user",
          "the installer is not a per-user nullsoft setup")
    check(installer.get("InstallerSwitches", {}).get("Silent") == "/S", "no silent switch /S")
    for entry in installer.get("Installers", []):
        name = entry["InstallerUrl"].rsplit("/", 1)[-1]
        check(name.endswith("-setup.exe") and sums.get(name) == entry["InstallerSha256"].lower(),
              f"winget: {name} has hash {entry['InstallerSha256']}, SHA256SUMS says {sums.get(name)}")

    # Scoop: the two zips by architecture.
    scoop = json.loads((dist / "scoop" / "tavo.json").read_text(encoding="utf-8"))
    validate(scoop, schemas / "scoop-manifest.schema.json", "scoop/tavo.json")
    architectures = scoop.get("architecture", {})
    check(sorted(architectures) == ["32bit", "64bit"], f"scoop architectures {sorted(architectures)}")
    for bits, entry in architectures.items():
        name = entry["url"].rsplit("/", 1)[-1]
        check(name.endswith(f"-win{bits[:2]}.zip") and sums.get(name) == entry["hash"].lower(),
              f"scoop {bits}: {name} has hash {entry['hash']}, SHA256SUMS says {sums.get(name)}")
    check("Explorer" in scoop.get("notes", ""), "the Scoop notes say nothing of Explorer's entries")

    for message in failures:
        print(f"FAIL: {message}")
    if not failures:
        print(f"PASS: the manifests in {dist}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
