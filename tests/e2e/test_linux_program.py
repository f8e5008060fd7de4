"""The Linux program on real folders: what it writes, what it prints, how it fails."""
import os
import shutil
import subprocess
import tempfile
import unittest
import urllib.parse

TAVO = os.environ["TAVO_BIN"]
GOLDEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "unit", "golden")
PAGE, SCRIPT = "!pictures.html", "_create-Thumbnails.cmd"
ENGLISH = {"LANG": "en_US.UTF-8", "LC_ALL": "", "LC_MESSAGES": ""}


def run(*args, cwd=None, env=None, program=TAVO):
    # Without a display the program answers in text only, even run from a desktop session.
    environment = {k: v for k, v in os.environ.items()
                   if k not in ("LANG", "LC_ALL", "LC_MESSAGES", "DISPLAY", "WAYLAND_DISPLAY")}
    environment.update(ENGLISH)
    environment.update(env or {})
    return subprocess.run([program, *args], cwd=cwd, env=environment, capture_output=True)


def touch(folder, *names):
    for name in names:
        with open(os.path.join(os.fsencode(folder), os.fsencode(name) if isinstance(name, str) else name), "wb"):
            pass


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
        self.assertEqual(run(os.path.join(self.dir, "missing")).returncode, 1)
        self.assert_only_files(self.dir, ["x.txt"])

    def test_german_page(self):
        touch(self.dir, "a.jpg")
        self.assertEqual(run(self.dir, env={"LANG": "de_DE.UTF-8"}).returncode, 0)
        page = read(self.dir, PAGE)
        for text in (b"<title>Bilder</title>", b"</span> Bilder</h1>", b'placeholder="Suchen &hellip;"', b"  Erstellt: "):
            self.assertIn(text, page)

    def test_command_line(self):
        for args, code, stream in ((["--help"], 0, "stdout"), (["--version"], 0, "stdout"),
                                   (["--bogus"], 2, "stderr"), (["a", "b"], 2, "stderr"), ([""], 2, "stderr")):
            result = run(*args, cwd=self.dir)
            self.assertEqual(result.returncode, code, args)
            self.assertIn(b"tavo", getattr(result, stream), args)
        self.assert_only_files(self.dir, [])

    def test_reproducible_stamps(self):
        touch(self.dir, "a.jpg")
        env = {"SOURCE_DATE_EPOCH": "1709647620"}
        run(self.dir, env=env)
        first = read(self.dir, PAGE)
        run(self.dir, env=env)
        self.assertEqual(read(self.dir, PAGE), first)
        self.assertIn(b'content="2024-03-05">', first)
        self.assertIn(b"Created: 2024-03-05, 14:07h<br>", first)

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


if __name__ == "__main__":
    unittest.main()
