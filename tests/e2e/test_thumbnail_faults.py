"""`tavo --thumbnails` under faults: signals in the middle of a run, deep folders, the longest names,
names that could act on a terminal."""
import os
import random
import shlex
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

from test_linux_program import enter_folder_beyond_path_max, run, with_fault

PAGE, SCRIPT = "!pictures.html", "_create-Thumbnails.cmd"


def small_jpeg(path):
    subprocess.run(["convert", "-size", "96x64", "plasma:fractal", "-quality", "85", path], check=True,
                   capture_output=True)


def undecodable(paths):
    """The pictures among these that ImageMagick cannot decode whole (a warning counts as a failure)."""
    def decodes(batch):
        return subprocess.run(["convert", "-regard-warnings", *batch, "null:"], capture_output=True).returncode == 0
    # One process for all of them; only when that fails, one for each.
    return [] if not paths or decodes(paths) else [path for path in paths if not decodes([path])]


class ThumbnailFaults(unittest.TestCase):
    def setUp(self):
        if not shutil.which("convert"):
            self.skipTest("skipped: ImageMagick's convert is missing (tools/install-test-deps.sh installs it)")
        self.dir = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.dir)

    def test_signals_at_random_moments_leave_no_temporary_file(self):
        pictures = [f"p{i:03}.jpg" for i in range(200)]
        small_jpeg(os.path.join(self.dir, pictures[0]))
        for name in pictures[1:]:
            shutil.copy(os.path.join(self.dir, pictures[0]), os.path.join(self.dir, name))
        whole_run = time.monotonic()
        self.assertEqual(run("--thumbnails", self.dir).returncode, 0)
        whole_run = time.monotonic() - whole_run
        seed = random.randrange(1 << 30)
        chance = random.Random(seed)
        for round_number in range(20):
            # Every picture newer than its thumbnail, so the round replaces them all.
            later = time.time() + round_number + 1
            for name in pictures:
                os.utime(os.path.join(self.dir, name), (later, later))
            number = (signal.SIGINT, signal.SIGTERM)[round_number % 2]
            # Every other round the shim makes creating a temporary file slow, so that signals often fall
            # between creating it and anything after.
            env = with_fault(SLOW_TEMPORARY_MS=20) if round_number % 4 >= 2 else {}
            delay = chance.uniform(0, whole_run)
            started = time.monotonic()
            process = subprocess.Popen([os.environ["TAVO_BIN"], "--thumbnails", self.dir], env={**os.environ, **env},
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(delay)
            process.send_signal(number)
            code = process.wait(timeout=120)
            where = f"round {round_number}, {number.name} after {delay:.3f} s (seed {seed})"
            # Ended by the signal, or done before it came.
            self.assertIn(code, (-number, 0), where)
            names = os.listdir(self.dir)
            self.assertEqual([name for name in names if name.startswith(".")], [], where)
            self.assertEqual(sorted(set(names) - set(pictures) - {PAGE, SCRIPT}),
                             sorted(name for name in names if "_t." in name), where)
            new = [os.path.join(self.dir, name) for name in names
                   if "_t." in name and os.stat(os.path.join(self.dir, name)).st_mtime >= started - 1]
            self.assertEqual(undecodable(new), [], where)

    def test_a_device_and_a_pipe_named_like_pictures_fail_and_the_others_are_made(self):
        small_jpeg(os.path.join(self.dir, "photo.jpg"))
        os.symlink("/dev/zero", os.path.join(self.dir, "zero.jpg"))  # endless bytes for the format detection
        os.mkfifo(os.path.join(self.dir, "pipe.png"))
        # A run that hangs is stopped; the limit is generous for a busy machine.
        result = run("--thumbnails", self.dir, timeout=120)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn(b"tavo: cannot make a thumbnail of zero.jpg: not a regular file\n", result.stderr)
        self.assertIn(b"tavo: cannot make a thumbnail of pipe.png: not a regular file\n", result.stderr)
        self.assertIn(b"Thumbnails: 1 made, 0 up to date, 2 failed.\n", result.stdout)
        # The page lists them as before.
        with open(os.path.join(self.dir, PAGE), encoding="utf-8-sig") as page:
            self.assertEqual(page.read().count("<figure>"), 3)

    def test_thumbnails_in_a_folder_beyond_path_max(self):
        deep = enter_folder_beyond_path_max(self, self.dir)
        small_jpeg("a.jpg")
        result = run("--thumbnails", deep)
        self.assertEqual(result.returncode, 0, result.stderr[-300:])
        self.assertIn(b"Thumbnails: 1 made, 0 up to date, 0 failed.\n", result.stdout)
        self.assertEqual(undecodable(["a_t.jpg"]), [])
        again = run("--thumbnails", deep)
        self.assertIn(b"Thumbnails: 0 made, 1 up to date, 0 failed.\n", again.stdout)

    def test_thumbnail_of_the_longest_name(self):
        # 249 + len("_t.jpg") = 255 bytes, the longest name a file can have; in UTF-8 with two-byte letters.
        stem = "\u00e4" * 124 + "x"
        self.assertEqual(len((stem + "_t.jpg").encode()), 255)
        small_jpeg(os.path.join(self.dir, stem + ".jpg"))
        result = run("--thumbnails", self.dir)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn(b"Thumbnails: 1 made, 0 up to date, 0 failed.\n", result.stdout)
        self.assertEqual(sorted(os.listdir(self.dir)), sorted([stem + ".jpg", stem + "_t.jpg", PAGE, SCRIPT]))

    def test_names_reach_a_terminal_escaped_and_a_pipe_unchanged(self):
        if not shutil.which("script"):
            self.skipTest("skipped: script is missing (Debian package bsdutils)")
        folder = os.path.join(self.dir, "\x1b]0;owned\a")  # would retitle the terminal's window
        os.mkdir(folder)
        with open(os.path.join(folder, "\x1b[2J.jpg"), "wb") as f:  # would clear the screen
            f.write(b"not a picture")
        # script runs the program on a pseudo-terminal and copies what the program wrote there.
        command = shlex.join([os.environ["TAVO_BIN"], "--thumbnails", folder])
        shown = run("-qfec", command, "/dev/null", program="script").stdout
        self.assertIn(b"tavo: cannot make a thumbnail of \\e[2J.jpg: ", shown)
        self.assertIn(b"/\\e]0;owned\\a/\xc2\xab!pictures.html\xc2\xbb has been generated.", shown)
        self.assertNotIn(b"\x1b]0;", shown)
        self.assertNotIn(b"\x1b[2J", shown)
        # Into a file or pipe the names go as they are.
        piped = run("--thumbnails", folder)
        self.assertIn(b"tavo: cannot make a thumbnail of \x1b[2J.jpg: ", piped.stderr)
        self.assertIn(b"/\x1b]0;owned\a/\xc2\xab!pictures.html\xc2\xbb has been generated.", piped.stdout)


if __name__ == "__main__":
    unittest.main()
