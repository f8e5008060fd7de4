#!/usr/bin/python3
"""Inspects a built Tavo.exe without running it: inspect_exe.py EXE i386|x86-64 ICON NAME TITLE VERSION.

Checks the kind of PE file and its GUI subsystem, that it imports only Windows' Known DLLs and takes
later DLLs from System32 only, that it calls the W functions (MessageBoxTimeoutW only looked up at run
time), the version block, the icon group "I" with the one image of ICON, and the manifest. NAME, TITLE
and VERSION are the identity the build was given. The 32-bit release cannot run here, so this is its
test. Exits 77 (skipped) without the exe."""
import pathlib
import struct
import subprocess
import sys

try:
    import pefile
except ImportError:
    print("SKIP: the Python module pefile is missing (Debian: python3-pefile; tools/install-test-deps.sh installs it)")
    sys.exit(77)

# Windows' Known DLLs (HKLM\System\CurrentControlSet\Control\Session Manager\KnownDLLs) on every
# Windows from 7 to 11: the loader takes these from System32 whatever lies beside the exe, so a DLL of
# the same name in a folder of downloads is never loaded in their place. Every load-time import must be
# one of them; anything else has to be loaded at run time from System32.
KNOWN_DLLS = {"advapi32.dll", "clbcatq.dll", "comdlg32.dll", "gdi32.dll", "imagehlp.dll", "imm32.dll", "kernel32.dll",
              "msctf.dll", "msvcrt.dll", "normaliz.dll", "nsi.dll", "ole32.dll", "oleaut32.dll", "psapi.dll",
              "rpcrt4.dll", "sechost.dll", "setupapi.dll", "shell32.dll", "shlwapi.dll", "user32.dll", "ws2_32.dll"}
W_FUNCTIONS = ["GetModuleFileNameW", "FindFirstFileW", "FindNextFileW", "CreateFileW", "MoveFileExW",
               "SetFileAttributesW", "SHBrowseForFolderW", "MessageBoxW", "MessageBoxIndirectW",
               "RegOpenKeyExW", "RegQueryValueExW", "ExpandEnvironmentStringsW"]
KINDS = {"i386": ("pei-i386", 0x10B), "x86-64": ("pei-x86-64", 0x20B)}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def resources(pe, type_id):
    """The (name, language, bytes) of every resource of a type."""
    found = []
    directory = getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None)
    for kind in directory.entries if directory else []:
        if kind.id != type_id:
            continue
        for entry in kind.directory.entries:
            name = str(entry.name) if entry.name is not None else entry.id
            for language in entry.directory.entries:
                data = language.data.struct
                found.append((name, language.id, pe.get_data(data.OffsetToData, data.Size)))
    return found


def check_address_space(pe):
    """A 32-bit exe marked large-address-aware has 4 GiB of address space on a 64-bit Windows instead of 2."""
    check(pe.FILE_HEADER.Characteristics & pefile.IMAGE_CHARACTERISTICS["IMAGE_FILE_LARGE_ADDRESS_AWARE"],
          "not marked large-address-aware")


def main():
    exe, kind, icon_file, name, title, version = sys.argv[1:7]
    icon_file = pathlib.Path(icon_file)
    file_format, magic = KINDS[kind]
    if not pathlib.Path(exe).is_file():
        print(f"SKIP: {exe} is missing: build the win32 and win64 presets first (tools/test.sh does)")
        return 77
    version_strings = {"ProductName": name, "InternalName": name, "FileDescription": title,
                       "FileVersion": version, "ProductVersion": version, "OriginalFilename": f"{name}.exe"}
    numbers = [int(part) for part in version.split(".")]
    version_ms, version_ls = numbers[0] << 16 | numbers[1], numbers[2] << 16 | numbers[3]

    # objdump's view: the file format, the subsystem and the DLLs named in the import table.
    dump = subprocess.run(["objdump", "-p", exe], capture_output=True, text=True, check=True).stdout
    check(f"file format {file_format}" in dump, f"objdump does not see {file_format}")
    check("(Windows GUI)" in dump, "not the GUI subsystem")
    dlls = {line.split(":", 1)[1].strip().lower() for line in dump.splitlines() if "DLL Name:" in line}
    check(dlls and dlls <= KNOWN_DLLS, f"imports DLLs that are not Known DLLs: {sorted(dlls - KNOWN_DLLS)}")

    pe = pefile.PE(exe)
    check(pe.OPTIONAL_HEADER.Magic == magic, f"optional header magic {pe.OPTIONAL_HEADER.Magic:#x}")
    check(pe.OPTIONAL_HEADER.Subsystem == pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_GUI"], "not a GUI exe")
    check_address_space(pe)
    imported = {imp.name.decode() for entry in pe.DIRECTORY_ENTRY_IMPORT for imp in entry.imports if imp.name}
    check(not [name for name in imported if "MessageBoxTimeout" in name], "MessageBoxTimeout is imported")
    check(b"MessageBoxTimeoutW\0" in pathlib.Path(exe).read_bytes(), "no name MessageBoxTimeoutW to look up at run time")
    # DLLs loaded later come from System32 only; the call is looked up, as Windows 7 may lack it.
    check("SetDefaultDllDirectories" not in imported, "SetDefaultDllDirectories is imported, so Windows 7 without KB2533623 cannot start the exe")
    check(b"SetDefaultDllDirectories\0" in pathlib.Path(exe).read_bytes(), "no name SetDefaultDllDirectories to look up at run time")
    check("SetDllDirectoryW" in imported, "SetDllDirectoryW, the fallback without SetDefaultDllDirectories, is not imported")
    for name in W_FUNCTIONS:
        check(name in imported, f"{name} is not imported")
        check(name[:-1] + "A" not in imported, f"{name[:-1]}A is imported")

    # The version block: fixed numbers, the strings in table 000004E4, translation neutral / 1252.
    fixed = getattr(pe, "VS_FIXEDFILEINFO", [None])[0]
    check(fixed and (fixed.FileVersionMS, fixed.FileVersionLS) == (version_ms, version_ls), f"file version not {version}")
    check(fixed and (fixed.ProductVersionMS, fixed.ProductVersionLS) == (version_ms, version_ls),
          f"product version not {version}")
    tables, translations = {}, []
    for info in getattr(pe, "FileInfo", [[]])[0]:
        for table in getattr(info, "StringTable", []):
            tables[table.LangID.decode()] = {k.decode(): v.decode() for k, v in table.entries.items()}
        for var in getattr(info, "Var", []):
            translations.append(var.entry.get(b"Translation"))
    check(list(tables) == ["000004E4"], f"string tables {list(tables)}")
    strings = tables.get("000004E4", {})
    for key, value in version_strings.items():
        check(strings.get(key) == value, f"version string {key} is {strings.get(key)!r}")
    for key in ("CompanyName", "LegalCopyright"):
        check(bool(strings.get(key)), f"version string {key} is empty")
    check(translations == ["0x0000 0x04e4"], f"translation {translations}")

    # The icon group "I": one 32 x 32 image at 8 bits per pixel, the very image of the icon file.
    groups = resources(pe, pefile.RESOURCE_TYPE["RT_GROUP_ICON"])
    check([(name, language) for name, language, _ in groups] == [("I", 0)], f"icon groups {groups and [g[:2] for g in groups]}")
    icons = {name: data for name, _, data in resources(pe, pefile.RESOURCE_TYPE["RT_ICON"])}
    if groups:
        reserved, kind_code, count = struct.unpack_from("<HHH", groups[0][2])
        check((reserved, kind_code, count) == (0, 1, 1), f"icon group header {reserved, kind_code, count}")
        width, height, colours, _, planes, bits, size, icon_id = struct.unpack_from("<BBBBHHIH", groups[0][2], 6)
        check((width, height, bits) == (32, 32, 8), f"icon image {width} x {height} at {bits} bits")
        image = icons.get(icon_id, b"")
        check(len(image) == size, f"icon resource {icon_id} has {len(image)} bytes, the group says {size}")
        # The icon file: a 6-byte header, one 16-byte directory entry whose last field is the offset.
        ico = icon_file.read_bytes()
        ico_size, ico_offset = struct.unpack_from("<II", ico, 6 + 8)
        check(image == ico[ico_offset:ico_offset + ico_size], f"the icon image is not the one of {icon_file.name}")

    manifests = resources(pe, pefile.RESOURCE_TYPE["RT_MANIFEST"])
    manifest = manifests[0][2].decode("utf-8", "replace") if manifests else ""
    check([m[0] for m in manifests] == [1], f"manifests {[m[0] for m in manifests]}")
    check('name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' in " ".join(manifest.split()),
          "the manifest does not ask for common controls 6")
    check("<dpiAware" in manifest, "the manifest does not declare DPI awareness")

    for message in failures:
        print(f"FAIL: {message}")
    if not failures:
        print(f"PASS: {exe} ({kind})")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
