"""The Linux program on real folders: what it writes, what it prints, how it fails."""
import os
import re
import resource
import shutil
import signal
import subprocess
import tempfile
import time
import unittest
import urllib.parse

TAVO = os.environ["TAVO_BIN"]
FAULT_SHIM = os.environ.get("TAVO_FAULT_SHIM", "")
GOLDEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "unit", "golden")
PAGE, SCRIPT = "!pictures.html", "_create-Thumbnails.cmd"
ENGLISH = {"LANG": "en_US.UTF-8", "LC_ALL": "", "LC_MESSAGES": ""}


def run(*args, cwd=None, env=None, program=TAVO, **options):
    # Without a display the program answers in text only, even run from a desktop session.
    environment = {k: v for k, v in os.environ.items()
                   if k not in ("LANG", "LC_ALL", "LC_MESSAGES", "DISPLAY", "WAYLAND_DISPLAY")}
    environment.update(ENGLISH)
    environment.update(env or {})
    if "stdout" not in options:
        options["capture_output"] = True
    return subprocess.run([program, *args], cwd=cwd, env=environment, **options)


def with_fault(**settings):
    """The environment that preloads the fault shim (tests/e2e/fault_shim.cpp) with these settings."""
    if not FAULT_SHIM:
        raise unittest.SkipTest("skipped: TAVO_FAULT_SHIM is not set (ctest sets it)")
    # A sanitized build wants its runtime first among the libraries; the shim only adds two functions.
    return {"LD_PRELOAD": FAULT_SHIM, "ASAN_OPTIONS": "verify_asan_link_order=0",
            **{f"TAVO_SHIM_{name}": str(value) for name, value in settings.items()}}


def write(folder, name, text, mode=None):
    path = os.path.join(folder, name)
    with open(path, "w") as f:
        f.write(text)
    if mode is not None:
        os.chmod(path, mode)


def touch(folder, *names):
    for name in names:
        with open(os.path.join(os.fsencode(folder), os.fsencode(name) if isinstance(name, str) else name), "wb"):
            pass


def enter_folder_beyond_path_max(test, parent):
    """Makes a folder whose path is longer than PATH_MAX below parent, makes it the current folder
    until the test ends, and returns its path."""
    start = os.getcwd()
    test.addCleanup(os.chdir, start)
    os.chdir(parent)
    for _ in range(24):  # 24 * 201 bytes: past PATH_MAX (4096) with room to spare
        os.mkdir("d" * 200)
        os.chdir("d" * 200)
    deep = os.getcwd()
    test.assertGreater(len(deep), 4096)
    return deep


def read(folder, name):
    with open(os.path.join(folder, name), "rb") as f:
        return f.read()


class Mount:
    """A small tmpfs of our own, for a read-only folder or a full disk; needs root."""

    def __init__(self, size):
        self.path = tempfile.mkdtemp()
        result = subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size}", "tmpfs", self.path], capture_output=True)
        if result.returncode != 0:
            os.rmdir(self.path)
            raise unittest.SkipTest("skipped: cannot mount a tmpfs here: " + result.stderr.decode().strip())

    def read_only(self):
        subprocess.run(["mount", "-o", "remount,ro", self.path], check=True)

    def close(self):
        subprocess.run(["umount", self.path], check=True)
        os.rmdir(self.path)


class LinuxProgram(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.dir)

    def assert_only_files(self, folder, names):
        self.assertEqual(sorted(os.listdir(folder)), sorted(names))

    def test_folder_of_pictures(self):
        touch(self.dir, "c.png", "b.svg", "a.jpg", "x_t.jpg", "anim.GIF", "notes.txt")
        os.mkdir(os.path.join(self.dir, "album.jpg"))
        result = run(self.dir)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn(f"{self.dir}/\u00ab!pictures.html\u00bb has been generated.".encode(), result.stdout)
        page = read(self.dir, PAGE)
        sources = [line.split(b'src="')[1].split(b'"')[0] for line in page.split(b"\r\n") if b' src="' in line]
        self.assertEqual(sources, [b"a.jpg", b"b.svg", b"c.png", b"anim.GIF"])
        self.assertEqual(read(self.dir, SCRIPT), read(GOLDEN, "thumbnail_script.cmd"))
        # Nothing but the two files is added: no temporary file is left behind.
        self.assert_only_files(self.dir, ["c.png", "b.svg", "a.jpg", "x_t.jpg", "anim.GIF", "notes.txt", "album.jpg",
                                          PAGE, SCRIPT])

    def test_current_folder_first_then_the_programs_folder(self):
        program_dir = os.path.join(self.dir, "bin")
        work = os.path.join(self.dir, "work")
        os.mkdir(program_dir)
        os.mkdir(work)
        program = shutil.copy(TAVO, program_dir)
        touch(program_dir, "p.png")
        self.assertEqual(run(cwd=work, program=program).returncode, 0)
        self.assertTrue(os.path.exists(os.path.join(program_dir, PAGE)))
        self.assertFalse(os.path.exists(os.path.join(work, PAGE)))

        touch(work, "w.webp")
        self.assertEqual(run(cwd=work, program=program).returncode, 0)
        self.assertIn(b'src="w.webp"', read(work, PAGE))

    def test_no_pictures_in_both_languages(self):
        touch(self.dir, "x.txt")
        for env, text in ((ENGLISH, b"No pictures found."), ({"LANG": "de_AT.UTF-8"}, b"Keine Bilder gefunden."),
                          ({"LC_ALL": "de_CH.UTF-8", "LANG": "en_GB.UTF-8"}, b"Keine Bilder gefunden.")):
            result = run(self.dir, env=env)
            self.assertEqual(result.returncode, 1)
            self.assertTrue(result.stderr.rstrip().endswith(text), result.stderr)
            self.assertEqual(result.stdout, b"")
        self.assert_only_files(self.dir, ["x.txt"])

    def test_german_page(self):
        touch(self.dir, "a.jpg")
        self.assertEqual(run(self.dir, env={"LANG": "de_DE.UTF-8"}).returncode, 0)
        page = read(self.dir, PAGE)
        for text in (b"<title>Bilder</title>", b"</span> Bilder</h1>", b'placeholder="Suchen &hellip;"', b"  Erstellt: "):
            self.assertIn(text, page)

    def test_command_line(self):
        usage = b"usage: tavo [--subfolders] [--thumbnails] [--by-date | --by-name] [FOLDER]\n"
        shown = run("--help", cwd=self.dir)
        self.assertEqual(shown.returncode, 0)
        self.assertTrue(shown.stdout.startswith(usage), shown.stdout)
        for option in (b"--thumbnails", b"--help", b"--version"):
            self.assertIn(b"\n  " + option + b" ", shown.stdout)
        version = run("--version", cwd=self.dir)
        self.assertEqual(version.returncode, 0)
        self.assertRegex(version.stdout, rb"^tavo \d+\.\d+\.\d+\.\d+\n$")
        # Refused before anything is written, with the reason and the usage on standard error.
        for args, reason in ((["--bogus"], b"unknown option --bogus"), (["a", "b"], b"more than one folder given"),
                             ([""], b"empty folder name")):
            result = run(*args, cwd=self.dir)
            self.assertEqual((result.returncode, result.stdout), (2, b""), args)
            self.assertEqual(result.stderr, b"tavo: " + reason + b"\n" + usage, args)
        self.assert_only_files(self.dir, [])
        # After "--" a folder may look like an option.
        os.mkdir(os.path.join(self.dir, "--help"))
        touch(os.path.join(self.dir, "--help"), "a.jpg")
        self.assertEqual(run("--", "--help", cwd=self.dir).returncode, 0)
        self.assert_only_files(os.path.join(self.dir, "--help"), ["a.jpg", PAGE, SCRIPT])

    def test_reproducible_stamps(self):
        touch(self.dir, "a.jpg")
        env = {"SOURCE_DATE_EPOCH": "1709647620"}
        run(self.dir, env=env)
        first = read(self.dir, PAGE)
        run(self.dir, env=env)
        self.assertEqual(read(self.dir, PAGE), first)
        self.assertIn(b'content="2024-03-05">', first)
        self.assertIn(b"Created: 2024-03-05, 14:07h<br>", first)

    def test_source_date_epoch_that_is_no_fitting_number_is_ignored_and_said(self):
        touch(self.dir, "a.jpg")
        for value in ("99999999999999999999", "-99999999999999999999", "9999999999999", "1709647620s"):
            today = time.strftime("%Y-%m-%d").encode()
            result = run(self.dir, env={"SOURCE_DATE_EPOCH": value})
            days = {today, time.strftime("%Y-%m-%d").encode()}  # the run may pass midnight
            self.assertEqual(result.returncode, 0, value)
            self.assertIn(re.search(rb"Created: (\d{4}-\d\d-\d\d), ", read(self.dir, PAGE)).group(1), days, value)
            self.assertIn(b"tavo: SOURCE_DATE_EPOCH is not a whole number of seconds", result.stderr, value)
        # Empty or taken, the variable is not mentioned.
        for env in ({"SOURCE_DATE_EPOCH": ""}, {"SOURCE_DATE_EPOCH": "1709647620"}):
            self.assertNotIn(b"SOURCE_DATE_EPOCH", run(self.dir, env=env).stderr, env)

    def test_name_that_is_not_utf8(self):
        touch(self.dir, b"bad\xff name.jpg")
        self.assertEqual(run(self.dir).returncode, 0)
        page = read(self.dir, PAGE)
        self.assertIn(b'src="bad%FF%20name.jpg" alt="bad\xef\xbf\xbd name.jpg"', page)
        self.assertIn(b"<figcaption>bad\xef\xbf\xbd name.jpg</figcaption>", page)
        # The address names the file itself: decoded, it gives back the raw bytes.
        self.assertTrue(os.path.exists(os.path.join(os.fsencode(self.dir), urllib.parse.unquote_to_bytes("bad%FF%20name.jpg"))))

    def test_write_protected_old_files(self):
        touch(self.dir, "a.jpg")
        for name in (PAGE, SCRIPT):
            with open(os.path.join(self.dir, name), "w") as f:
                f.write("old")
            os.chmod(os.path.join(self.dir, name), 0o444)
        self.assertEqual(run(self.dir).returncode, 0)
        self.assertIn(b"<figure>", read(self.dir, PAGE))
        self.assertEqual(read(self.dir, SCRIPT), b"old")

    def test_read_only_folder(self):
        mount = Mount("64k")
        self.addCleanup(mount.close)
        touch(mount.path, "a.jpg")
        mount.read_only()
        result = run(mount.path)
        self.assertEqual(result.returncode, 2)
        self.assertIn("\u00ab!pictures.html\u00bb could not be written:\n\nRead-only file system".encode(), result.stderr)
        self.assertEqual(result.stdout, b"")
        self.assert_only_files(mount.path, ["a.jpg"])

    def test_full_disk_keeps_the_old_page(self):
        mount = Mount("64k")
        self.addCleanup(mount.close)
        touch(mount.path, *[f"picture number {i:04d} with a long name.jpg" for i in range(300)])
        with open(os.path.join(mount.path, PAGE), "w") as f:
            f.write("old page")
        result = run(mount.path)
        self.assertEqual(result.returncode, 2)
        self.assertIn(b"No space left on device", result.stderr)
        self.assertEqual(read(mount.path, PAGE), b"old page")
        self.assertFalse([n for n in os.listdir(mount.path) if n.startswith(".")], "temporary file left behind")
        self.assertFalse(os.path.exists(os.path.join(mount.path, SCRIPT)))

    def assert_old_page_kept(self, result, folder, pictures, reason):
        self.assertEqual(result.returncode, 2, result.stderr)
        self.assertIn(reason.encode(), result.stderr)
        self.assertEqual(read(folder, PAGE), b"old page")
        self.assert_only_files(folder, [*pictures, PAGE])

    def test_signal_while_writing_keeps_the_old_page(self):
        touch(self.dir, "a.jpg")
        for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            write(self.dir, PAGE, "old page")
            result = run(self.dir, env=with_fault(SIGNAL_AT_FSYNC=int(number)))
            # The process still ends by the signal, as its parent expects, but without the temporary file.
            self.assertEqual(result.returncode, -number, number.name)
            self.assertEqual(read(self.dir, PAGE), b"old page", number.name)
            self.assert_only_files(self.dir, ["a.jpg", PAGE])

    def test_file_size_limit_is_reported_like_a_full_disk(self):
        touch(self.dir, "a.jpg")
        write(self.dir, PAGE, "old page")
        limit = lambda: resource.setrlimit(resource.RLIMIT_FSIZE, (4096, resource.RLIM_INFINITY))
        result = run(self.dir, preexec_fn=limit)
        self.assert_old_page_kept(result, self.dir, ["a.jpg"], "could not be written:\n\nFile too large")

    def test_listing_that_fails_part_way_is_an_error(self):
        touch(self.dir, *[f"p{i}.jpg" for i in range(5)])
        write(self.dir, PAGE, "old page")
        result = run(self.dir, env=with_fault(READDIR_FAILS_AFTER=3))
        self.assert_old_page_kept(result, self.dir, [f"p{i}.jpg" for i in range(5)],
                                  f"The folder {self.dir}/ could not be read:\n\nInput/output error")

    def test_bad_folder_is_named_with_the_reason(self):
        touch(self.dir, "file.jpg")
        locked = os.path.join(self.dir, "locked")
        os.mkdir(locked)
        touch(locked, "a.jpg")
        os.chmod(locked, 0)
        os.chmod(self.dir, 0o755)
        # Root reads any folder, so the unreadable one is tried as nobody.
        as_nobody = (lambda: os.setuid(65534)) if os.getuid() == 0 else None
        for name, reason, user in (("missing", "No such file or directory", None),
                                   ("file.jpg", "Not a directory", None),
                                   ("locked", "Permission denied", as_nobody)):
            result = run(os.path.join(self.dir, name), preexec_fn=user)
            self.assertEqual(result.returncode, 2, name)
            self.assertIn(f"The folder {self.dir}/{name}/ could not be read:\n\n{reason}".encode(), result.stderr)
            self.assertEqual(result.stdout, b"")
        self.assert_only_files(self.dir, ["file.jpg", "locked"])
        self.assert_only_files(locked, ["a.jpg"])

    def test_reader_of_standard_output_gone(self):
        touch(self.dir, "a.jpg")
        reader, writer = os.pipe()
        os.close(reader)
        try:
            result = run(self.dir, stdout=writer, stderr=subprocess.PIPE)
        finally:
            os.close(writer)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn(b"<figure>", read(self.dir, PAGE))

    def test_page_is_flushed_before_and_after_the_rename(self):
        if not shutil.which("strace"):
            self.skipTest("skipped: strace is not installed (tools/install-test-deps.sh installs it)")
        touch(self.dir, "a.jpg")
        trace = os.path.join(self.dir, "..", os.path.basename(self.dir) + ".trace")
        self.addCleanup(os.remove, trace)
        # LeakSanitizer cannot work under a tracer, so a sanitized build skips its leak check here.
        result = subprocess.run(["strace", "-f", "-y", "-o", trace, "-e", "trace=fsync,fdatasync,rename,renameat,renameat2",
                                 TAVO, self.dir], capture_output=True, env={**os.environ, "ASAN_OPTIONS": "detect_leaks=0"})
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(trace) as f:
            calls = [re.sub(r"^\d+ +", "", line) for line in f if "(" in line]
        folder = re.escape(self.dir)
        page_calls = calls[:3]
        # The file's data is on the disk before the rename makes it the page; the folder's entry after.
        self.assertRegex(page_calls[0], rf"^fsync\(\d+<{folder}/\.!pictures\.html\.\w+>\) += 0")
        self.assertRegex(page_calls[1], rf"^renameat2?\(\d+<{folder}>, \"\.!pictures\.html\.\w+\", \d+<{folder}>, \"!pictures\.html\"")
        self.assertRegex(page_calls[2], rf"^fsync\(\d+<{folder}>\) += 0")

    def test_folder_that_cannot_be_flushed_is_told_with_the_page_in_place(self):
        touch(self.dir, "a.jpg")
        write(self.dir, PAGE, "old page")
        result = run(self.dir, env=with_fault(FOLDER_FSYNC_FAILS=1))
        # Written, so not exit code 2; but not safe from a power cut yet, so not 0 either.
        self.assertEqual(result.returncode, 3, result.stderr)
        self.assertIn(f"{self.dir}/\u00ab!pictures.html\u00bb has been written, but the folder could not be flushed "
                      "to the disk:\n\nInput/output error\n\nUntil the system writes the folder out, a power cut may "
                      "bring back the old page.\n".encode(), result.stderr)
        self.assertEqual(result.stdout, b"")
        self.assertIn(b"<figure>", read(self.dir, PAGE))
        self.assert_only_files(self.dir, ["a.jpg", PAGE, SCRIPT])

    def test_replaced_files_keep_their_permission_bits(self):
        touch(self.dir, "a.jpg")
        # A write-protected page is replaced and becomes writable by its owner again, as on Windows.
        for page_mode, script_mode, new_page_mode in ((0o600, 0o755, 0o600), (0o640, 0o640, 0o640),
                                                      (0o444, 0o644, 0o644)):
            write(self.dir, PAGE, "old", page_mode)
            write(self.dir, SCRIPT, "old", script_mode)
            self.assertEqual(run(self.dir).returncode, 0)
            self.assertIn(b"<figure>", read(self.dir, PAGE))
            self.assertEqual(os.stat(os.path.join(self.dir, PAGE)).st_mode & 0o7777, new_page_mode)
            self.assertEqual(os.stat(os.path.join(self.dir, SCRIPT)).st_mode & 0o7777, script_mode)

    def test_folder_beyond_path_max(self):
        deep = enter_folder_beyond_path_max(self, self.dir)
        touch(".", "a.jpg")
        for args in ([], ["."], [deep]):
            write(".", PAGE, "old page")
            result = run(*args)
            self.assertEqual(result.returncode, 0, (args, result.stderr[-300:]))
            self.assertIn(f"\n{deep}/\u00ab!pictures.html\u00bb has been generated.".encode(), result.stdout)
            self.assertIn(b'src="a.jpg"', read(".", PAGE))
            self.assert_only_files(".", ["a.jpg", PAGE, SCRIPT])


if __name__ == "__main__":
    unittest.main()
