"""`tavo --subfolders` on real trees: which folders get pages, what is passed over, failing folders,
a stopped run, a tree deeper than PATH_MAX."""
import html
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
import unittest
import urllib.parse

from test_linux_program import ENGLISH, enter_folder_beyond_path_max, read, run, touch

PAGE, SCRIPT, FOLDERS = "!pictures.html", "_create-Thumbnails.cmd", "!folders.html"
EPOCH = {"SOURCE_DATE_EPOCH": "1700000000"}
AWKWARD = ["with space", "a & b", "#1", "100%", "<b>bold", "Ärger über €", "it's \"quoted\""]


def files_below(top):
    """Every file below top, as paths relative to it."""
    found = set()
    for folder, _, names in os.walk(top):  # os.walk follows no link to a folder
        found.update(os.path.relpath(os.path.join(folder, name), top) for name in names)
    return found


def small_jpeg(path):
    subprocess.run(["convert", "-size", "96x64", "plasma:fractal", "-quality", "85", path], check=True,
                   capture_output=True)


class Subfolders(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.dir)

    def make(self, *paths):
        """Makes each path's folders and, for a path ending in a picture's name, the empty picture."""
        for path in paths:
            full = os.path.join(self.dir, path)
            os.makedirs(os.path.dirname(full) if "." in os.path.basename(path) else full, exist_ok=True)
            if "." in os.path.basename(path):
                touch(os.path.dirname(full), os.path.basename(full))

    def test_pages_where_pictures_are_each_the_single_runs_and_nothing_elsewhere(self):
        self.make("top.jpg", "2024/Italy/Day 2/b.png", "2024/Italy/a.jpg", "2024/empty/notes.txt",
                  *(name + "/p.jpg" for name in AWKWARD), ".hidden/h.jpg", "@eaDir/e.jpg", "#recycle/r.jpg",
                  "$RECYCLE.BIN/x.jpg", "outside/o.jpg")
        os.symlink("..", os.path.join(self.dir, "2024", "loop"))  # back up the tree
        os.symlink(os.path.join(self.dir, "outside"), os.path.join(self.dir, "2024", "elsewhere"))
        os.makedirs(os.path.join(self.dir, "links"))
        os.symlink(os.path.join(self.dir, "2024", "Italy", "a.jpg"), os.path.join(self.dir, "links", "pic.jpg"))
        before = files_below(self.dir)

        result = run("--subfolders", self.dir, env=EPOCH)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn(b"\xc2\xab!folders.html\xc2\xbb has been generated: 12 gallery pages, 12 pictures.",
                      result.stdout)
        with_pages = ["", "2024/Italy", "2024/Italy/Day 2", "outside", "links", *AWKWARD]
        expected = {os.path.join(folder, name) for folder in with_pages for name in (PAGE, SCRIPT)}
        self.assertEqual(files_below(self.dir) - before, {os.path.normpath(path) for path in expected} | {FOLDERS})
        # The folders' page leads to every page written, and to nothing else.
        with open(os.path.join(self.dir, FOLDERS), encoding="utf-8-sig") as page:
            links = re.findall(r'<a class="folder" href="([^"]*)"', page.read())
        self.assertEqual(sorted(urllib.parse.unquote(html.unescape(link)) for link in links),
                         sorted(os.path.normpath(os.path.join(folder, PAGE)) for folder in with_pages))
        # Each page and script is what a run over that folder alone writes, byte for byte.
        for folder in with_pages:
            full = os.path.join(self.dir, folder)
            written = read(full, PAGE), read(full, SCRIPT)
            self.assertEqual(run(full, env=EPOCH).returncode, 0)
            self.assertEqual((read(full, PAGE), read(full, SCRIPT)), written, folder)

    def mount(self, *arguments):
        """Mounts as told, on the last argument, until the test ends; skips where mounting is not permitted."""
        result = subprocess.run(["mount", *arguments], capture_output=True)
        if result.returncode != 0:
            self.skipTest("skipped: cannot mount here (needs root and the right to mount): "
                          + result.stderr.decode(errors="replace").strip())
        self.addCleanup(subprocess.run, ["umount", arguments[-1]], check=True)  # before the tree is removed

    def test_mount_points_are_passed_over_as_links_are(self):
        # The top bound inside itself, a loop that shows no link; another file system; a plain folder.
        self.make("a.jpg", "loop/", "disk/", "plain/c.jpg")
        self.mount("--bind", self.dir, os.path.join(self.dir, "loop"))
        self.mount("-t", "tmpfs", "-o", "size=1m", "tmpfs", os.path.join(self.dir, "disk"))
        touch(os.path.join(self.dir, "disk"), "b.jpg")

        result = run("--subfolders", self.dir, env=EPOCH)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn(b"\xc2\xab!folders.html\xc2\xbb has been generated: 2 gallery pages, 2 pictures.", result.stdout)
        self.assertEqual(sorted(os.listdir(os.path.join(self.dir, "disk"))), ["b.jpg"])
        with open(os.path.join(self.dir, FOLDERS), encoding="utf-8-sig") as page:
            links = re.findall(r'<a class="folder" href="([^"]*)"', page.read())
        self.assertEqual([urllib.parse.unquote(html.unescape(link)) for link in links], [PAGE, "plain/" + PAGE])

    def test_a_second_run_changes_no_byte(self):
        self.make("a.jpg", "sub/b.jpg")
        self.assertEqual(run("--subfolders", self.dir, env=EPOCH).returncode, 0)
        first = {path: read(self.dir, path) for path in files_below(self.dir)}
        self.assertEqual(run("--subfolders", self.dir, env=EPOCH).returncode, 0)
        self.assertEqual({path: read(self.dir, path) for path in files_below(self.dir)}, first)

    def test_folders_that_cannot_be_read_or_written_are_named_and_the_rest_goes_on(self):
        if not shutil.which("setpriv"):
            self.skipTest("skipped: setpriv is missing (Debian package util-linux)")
        self.make("a.jpg", "closed/b.jpg", "closed/below/c.jpg", "read-only/d.jpg", "z/e.jpg")
        for folder, _, _ in os.walk(self.dir):
            os.chmod(folder, 0o777)
        os.chmod(os.path.join(self.dir, "closed"), 0)
        os.chmod(os.path.join(self.dir, "read-only"), 0o555)
        # As a user whom the permissions bind (root passes them by).
        as_user = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"] if os.getuid() == 0 else []
        result = subprocess.run([*as_user, os.environ["TAVO_BIN"], "--subfolders", self.dir],
                                env={**os.environ, **ENGLISH}, capture_output=True)
        os.chmod(os.path.join(self.dir, "closed"), 0o755)
        self.assertEqual(result.returncode, 4, result.stderr)
        self.assertIn(b"2 folders failed:\nThe folder " + os.fsencode(self.dir) + b"/closed/ could not be read: "
                      b"Permission denied\n" + os.fsencode(self.dir) + b"/read-only/\xc2\xab!pictures.html\xc2\xbb "
                      b"could not be written: Permission denied", result.stderr)
        self.assertTrue(os.path.exists(os.path.join(self.dir, "z", PAGE)))
        self.assertTrue(os.path.exists(os.path.join(self.dir, FOLDERS)))
        self.assertFalse(os.path.exists(os.path.join(self.dir, "closed", "below", PAGE)))

    def test_no_pictures_in_the_whole_tree(self):
        self.make("a/b/notes.txt")
        result = run("--subfolders", self.dir)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(files_below(self.dir), {"a/b/notes.txt"})

    def test_a_tree_deeper_than_path_max(self):
        enter_folder_beyond_path_max(self, self.dir)  # the current folder from here on
        touch(".", "deep.jpg")
        touch(os.path.join(self.dir, "d" * 200), "shallow.jpg")
        result = run("--subfolders", self.dir)
        self.assertEqual(result.returncode, 0, result.stderr[-300:])
        self.assertTrue(os.path.exists(PAGE))
        self.assertTrue(os.path.exists(os.path.join(self.dir, "d" * 200, PAGE)))
        self.assertIn(b" 2 gallery pages, 2 pictures.", result.stdout)

    def wait_for_line(self, stream, text):
        """Reads the stream's lines until one holds text; fails when the stream ends first."""
        for line in stream:
            if text in line:
                return
        self.fail(f"the run ended without saying {text!r}")

    def assert_only_whole_files(self):
        hidden = [path for path in files_below(self.dir) if os.path.basename(path).startswith(".")]
        self.assertEqual(hidden, [], "temporary files left")
        for path in files_below(self.dir):
            if path.endswith(PAGE):
                self.assertTrue(read(self.dir, path).rstrip().endswith(b"</html>"), path)

    def test_sigterm_during_the_walk_stops_before_the_next_folder(self):
        # Enough folders that the walk is still under way when the signal comes, however fast the machine.
        for i in range(3000):
            self.make(f"f{i:04}/p.jpg")
        process = subprocess.Popen([os.environ["TAVO_BIN"], "--subfolders", self.dir], env={**os.environ, **ENGLISH},
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        # The walk is under way once the first folder's page is there.
        while process.poll() is None and not os.path.exists(os.path.join(self.dir, "f0000", PAGE)):
            time.sleep(0.005)
        process.send_signal(signal.SIGTERM)
        out, err = process.communicate(timeout=300)
        if process.returncode == 0:
            self.skipTest("skipped: the walk ended before the signal came")
        self.assertEqual(process.returncode, 5, err)
        self.assertIn(b"folders done, the rest not visited.", out)
        self.assertTrue(os.path.exists(os.path.join(self.dir, FOLDERS)))
        self.assertFalse(os.path.exists(os.path.join(self.dir, "f2999", PAGE)))
        self.assert_only_whole_files()

    def test_sigterm_during_the_thumbnails_stops_after_the_current_picture(self):
        if not shutil.which("convert"):
            self.skipTest("skipped: ImageMagick's convert is missing (tools/install-test-deps.sh installs it)")
        self.make(*(f"{year}/{month:02}/" for year in (2023, 2024) for month in range(1, 13)))
        small_jpeg(os.path.join(self.dir, "first.jpg"))
        folders = [folder for folder, _, _ in os.walk(self.dir)]
        for folder in folders:
            for i in range(8):
                os.link(os.path.join(self.dir, "first.jpg"), os.path.join(folder, f"p{i}.jpg"))
        process = subprocess.Popen([os.environ["TAVO_BIN"], "--subfolders", "--thumbnails", self.dir],
                                   env={**os.environ, **ENGLISH}, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        # Progress goes to standard error, a line a thumbnail; the signal comes once one is made.
        self.wait_for_line(process.stderr, b"Thumbnail 1/")
        process.send_signal(signal.SIGTERM)
        out, _ = process.communicate(timeout=300)
        # Every page was written before the thumbnails were begun.
        self.assertEqual(process.returncode, 0)
        self.assertRegex(out, rb"Thumbnails: \d+ made, 0 up to date, 0 failed, \d+ not made: stopped\.\n")
        for folder in folders:
            self.assertTrue(os.path.exists(os.path.join(folder, PAGE)), folder)
        self.assert_only_whole_files()
        thumbnails = [os.path.join(self.dir, path) for path in files_below(self.dir) if "_t." in path]
        self.assertLess(len(thumbnails), 9 * len(folders))
        if thumbnails:
            decoded = subprocess.run(["convert", "-regard-warnings", *thumbnails, "null:"], capture_output=True)
            self.assertEqual(decoded.returncode, 0, decoded.stderr)

    def test_help_names_the_option_and_its_exit_codes(self):
        result = run("--help")
        self.assertIn(b"--subfolders", result.stdout)
        self.assertIn(b"4 some folders", result.stdout)
