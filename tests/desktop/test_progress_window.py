"""The thumbnail run started from the desktop: its progress window, through stand-ins for zenity, kdialog
and qdbus that record what they are given and answer as told (stand_in_progress.py)."""
import json
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

from real_zenity import start_virtual_display
from test_desktop import run_on_terminal

TAVO = os.environ["TAVO_BIN"]
HERE = os.path.dirname(os.path.abspath(__file__))
CAPTION = "Tavo - HTML Image Viewer"
WINDOW_TITLE = "Thumbnails - " + CAPTION
GERMAN_WINDOW_TITLE = "Thumbnails werden erstellt - " + CAPTION
# What a folder may hold after a run: the pictures, whole thumbnails, the page and the script.
LEFT_BEHIND = re.compile(r"(p\d+(_t)?\.jpg|!pictures\.html|_create-Thumbnails\.cmd)")



def running(pid):
    """Whether the process is there and has not ended (an ended one nobody waits for stays a zombie)."""
    try:
        with open(f"/proc/{pid}/stat", encoding="ascii") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except FileNotFoundError:
        return False

class ProgressWindow(unittest.TestCase):
    """A folder of pictures, and a folder of stand-in programs as the whole PATH."""

    def setUp(self):
        if not shutil.which("convert"):
            raise unittest.SkipTest("skipped: ImageMagick's convert is missing (apt-get install imagemagick)")
        self.dir = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.dir)
        self.bin = os.path.join(self.dir, "bin")
        self.pictures = os.path.join(self.dir, "pictures")
        os.mkdir(self.bin)
        os.mkdir(self.pictures)
        self.log = os.path.join(self.dir, "calls.jsonl")
        self.addCleanup(self.stop_windows)

    def stand_in(self, *programs):
        shutil.copy(os.path.join(HERE, "stand_in_progress.py"), self.bin)
        for program in programs:
            shutil.copy(os.path.join(HERE, "stand_in_dialogs.py"), os.path.join(self.bin, program))

    def photos(self, count, size):
        """count names for one photo (hard links): as many pictures to shrink, made in no time."""
        first = os.path.join(self.pictures, "p0.jpg")
        subprocess.run(["convert", "-size", size, "gradient:red-blue", "-quality", "90", first], check=True)
        for n in range(1, count):
            os.link(first, os.path.join(self.pictures, f"p{n}.jpg"))

    def run_tavo(self, env=None, options=("--thumbnails",)):
        """Runs tavo --thumbnails as the desktop starts it: a session of its own, no terminal."""
        environment = {"PATH": self.bin, "HOME": self.dir, "DISPLAY": ":99", "LANG": "en_US.UTF-8",
                       "STAND_IN_LOG": self.log}
        environment.update(env or {})
        return subprocess.run([TAVO, *options, self.pictures], env=environment, capture_output=True,
                              start_new_session=True, timeout=300)

    def windows(self):
        """The processes of the kdialog windows, which stay when kdialog has ended; stopped after the test."""
        return [r["window"] for r in self.records() if "window" in r]

    def stop_windows(self):
        for pid in self.windows() if os.path.exists(self.log) else []:
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass

    def records(self):
        with open(self.log, encoding="utf-8") as f:
            return [json.loads(line) for line in f]

    def window_and_its_input(self):
        """The progress window's arguments and the lines it read."""
        records = self.records()
        (window,) = [r for r in records if "--progress" in r.get("argv", ())]
        return window, [r["read"] for r in records if r.get("pid") == window["pid"] and "read" in r]

    def assert_nothing_half_made(self, made):
        names = os.listdir(self.pictures)
        self.assertEqual([n for n in names if not LEFT_BEHIND.fullmatch(n)], [], "left behind")
        thumbnails = [n for n in names if n.endswith("_t.jpg")]
        self.assertEqual(len(thumbnails), made)
        for name in thumbnails:
            self.assertEqual(subprocess.run(["identify", "-regard-warnings", os.path.join(self.pictures, name)],
                                            capture_output=True).returncode, 0, name)

    def test_zenity_shows_the_share_done_and_closes_itself_at_100(self):
        self.stand_in("zenity")
        self.photos(7, "64x48")
        result = self.run_tavo()
        self.assertEqual(result.returncode, 0, result.stderr)
        window, lines = self.window_and_its_input()
        self.assertEqual(window["argv"], ["zenity", "--progress", "--title=" + WINDOW_TITLE, "--text=0 of 7 pictures",
                                          "--percentage=0", "--auto-close"])
        # Each step: the count as the window's text, then the percentage.
        self.assertEqual(lines[0], "#0 of 7 pictures")
        self.assertEqual(lines[-2:], ["#7 of 7 pictures", "100"])
        percentages = [int(line) for line in lines if not line.startswith("#")]
        self.assertEqual(percentages, sorted(set(percentages)), "not increasing")
        self.assertEqual(percentages[-1], 100)
        self.assertGreaterEqual(len(percentages), 2)
        self.assertFalse(os.path.exists(f"/proc/{window['pid']}"), "the window was left open")
        self.assertIn(b"Thumbnails: 7 made, 0 up to date, 0 failed.\n", result.stdout)
        # Then the completion notice, as after every run from the desktop.
        self.assertEqual(self.records()[-1]["argv"][1], "--info")

        # A second run has nothing to make and opens no window.
        os.remove(self.log)
        self.assertEqual(self.run_tavo().returncode, 0)
        self.assertEqual([r["argv"][1] for r in self.records()], ["--info"])

    def test_a_tree_has_one_window_that_names_the_folder_being_made(self):
        self.stand_in("zenity")
        self.photos(1, "64x48")
        for folder in ("2024", "2024/Day 2"):
            os.makedirs(os.path.join(self.pictures, folder))
            for n in range(3):
                os.link(os.path.join(self.pictures, "p0.jpg"), os.path.join(self.pictures, folder, f"q{n}.jpg"))
        result = self.run_tavo(options=("--subfolders", "--thumbnails"))
        self.assertEqual(result.returncode, 0, result.stderr)
        window, lines = self.window_and_its_input()
        # The top's own picture comes first, and the top is the folder the user named.
        self.assertEqual(window["argv"][3], "--text=0 of 7 pictures")
        self.assertEqual(lines[-1], "100")
        # After each picture, the count and the folder below the top that it lies in.
        texts = [line for line in lines if line.startswith("#")]
        self.assertEqual([re.sub(r" \u2013 .*", "", text) for text in texts], [f"#{n} of 7 pictures" for n in range(8)])
        self.assertEqual(sorted(set(re.sub(r"^#\d of 7 pictures", "", text) for text in texts[1:])),
                         ["", " \u2013 2024", " \u2013 2024/Day 2"])
        self.assertIn(b"Thumbnails: 7 made, 0 up to date, 0 failed.\n", result.stdout)
        # One notice at the end, which names the folders' page.
        notices = [r["argv"] for r in self.records() if r.get("argv", [None, None])[1] == "--info"]
        self.assertEqual(len(notices), 1)
        self.assertIn("\u00ab!folders.html\u00bb has been generated: 3 gallery pages, 7 pictures.", " ".join(notices[0]))

    # Folder names that zenity or kdialog would read otherwise: a line end, after which "100" would close
    # the window part-way, and markup. The tree's folders come in this order.
    ODD_FOLDERS = ("<b>&amp;", "x\n100", "zz")

    def odd_tree(self, per_folder, size):
        """A top without pictures and ODD_FOLDERS below it, each with per_folder names of one photo."""
        first = os.path.join(self.dir, "p0.jpg")
        subprocess.run(["convert", "-size", size, "gradient:red-blue", "-quality", "90", first], check=True)
        for folder in self.ODD_FOLDERS:
            os.mkdir(os.path.join(self.pictures, folder))
            for n in range(per_folder):
                os.link(first, os.path.join(self.pictures, folder, f"p{n}.jpg"))
        return per_folder * len(self.ODD_FOLDERS)

    def assert_window_stayed_to_the_end(self, result, total):
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertNotIn(b"no progress window", result.stderr)
        self.assertIn(f"Thumbnails: {total} made, 0 up to date, 0 failed.\n".encode(), result.stdout)

    def test_folder_names_reach_the_window_as_text_on_one_line(self):
        self.stand_in("zenity", "kdialog", "qdbus")
        total = self.odd_tree(3, "64x48")
        label = " \u2013 <b>&amp;"
        # zenity: --text is markup; its "#" lines are plain, and a line end would end one.
        result = self.run_tavo(options=("--subfolders", "--thumbnails"))
        self.assert_window_stayed_to_the_end(result, total)
        window, lines = self.window_and_its_input()
        self.assertEqual(window["argv"][3], f"--text=0 of {total} pictures \u2013 &lt;b&gt;&amp;amp;")
        self.assertEqual(lines[0], f"#0 of {total} pictures{label}")
        self.assertIn(f"#4 of {total} pictures \u2013 x 100", lines)
        self.assertEqual([line for line in lines if not line.startswith("#")][-1], "100")
        self.assertEqual(len([line for line in lines if line == "100"]), 1, lines)
        # kdialog: the label is rich text, escaped, where it holds < or &, and plain text on one line otherwise.
        for folder in self.ODD_FOLDERS:
            for thumbnail in [n for n in os.listdir(os.path.join(self.pictures, folder)) if n.endswith("_t.jpg")]:
                os.remove(os.path.join(self.pictures, folder, thumbnail))
        os.remove(self.log)
        result = self.run_tavo({"XDG_CURRENT_DESKTOP": "KDE"}, options=("--subfolders", "--thumbnails"))
        self.assert_window_stayed_to_the_end(result, total)
        calls = [r["argv"] for r in self.records() if "argv" in r]
        self.assertEqual(calls[0][4], f"<qt>0 of {total} pictures \u2013 &lt;b&gt;&amp;amp;</qt>")
        labels = [c[4] for c in calls if c[0] == "qdbus" and c[3] == "setLabelText"]
        self.assertIn(f"4 of {total} pictures \u2013 x 100", labels)
        self.assertEqual(calls[-2][3:], ["close"])

    def test_the_real_zenity_shows_odd_folder_names_and_stays_to_the_end(self):
        missing = [tool for tool in ("Xvfb", "zenity") if not shutil.which(tool)]
        if missing:
            self.skipTest("skipped: not installed: " + ", ".join(missing) + " (tools/install-test-deps.sh installs them)")
        display = start_virtual_display(self)
        # zenity itself, with what it says on standard error kept: a text it cannot read as markup is
        # a warning there.
        zenity_log = os.path.join(self.dir, "zenity.log")
        with open(os.path.join(self.bin, "zenity"), "w") as wrapper:
            wrapper.write(f'#!/bin/sh\nexec {shutil.which("zenity")} "$@" 2>>{zenity_log}\n')
        os.chmod(os.path.join(self.bin, "zenity"), 0o755)
        # Enough work for the window to be up while the folder with the line end is done.
        total = self.odd_tree(40, "2000x1500")
        result = self.run_tavo({"PATH": self.bin + ":" + os.environ["PATH"], "DISPLAY": display,
                                "NO_AT_BRIDGE": "1"}, options=("--subfolders", "--thumbnails"))
        said = ""
        if os.path.exists(zenity_log):
            with open(zenity_log, errors="replace") as log:
                said = log.read()
        self.assert_window_stayed_to_the_end(result, total)
        self.assertNotIn("markup", said)

    def test_cancel_stops_the_run_and_the_page_is_written_for_what_is_there(self):
        for cancel_by in ("exit", "close"):
            with self.subTest(cancel_by=cancel_by):
                self.stand_in("zenity")
                self.photos(300, "2000x1500")
                started = time.monotonic()
                result = self.run_tavo({"STAND_IN_CANCEL_AFTER": "1", "STAND_IN_CANCEL_BY": cancel_by})
                seconds = time.monotonic() - started
                self.assertEqual(result.returncode, 0, result.stderr)
                summary = re.search(rb"Thumbnails: (\d+) made, 0 up to date, 0 failed, (\d+) not made: stopped\.\n",
                                    result.stdout)
                self.assertTrue(summary, result.stdout)
                made, cancelled = int(summary[1]), int(summary[2])
                self.assertEqual(made + cancelled, 300)
                self.assertGreater(cancelled, 0)
                self.assert_nothing_half_made(made)
                self.assertTrue(os.path.exists(os.path.join(self.pictures, "!pictures.html")))
                window, _ = self.window_and_its_input()
                self.assertFalse(os.path.exists(f"/proc/{window['pid']}"), "the window was left open")
                self.assertEqual(self.records()[-1]["argv"][1], "--info")
                print(f"cancelled by {cancel_by}: {made} made, {cancelled} not, {seconds:.1f} s")
                shutil.rmtree(self.pictures)
                os.mkdir(self.pictures)
                os.remove(self.log)

    def test_a_window_that_fails_is_no_cancel_and_the_run_says_once_why(self):
        kde = {"XDG_CURRENT_DESKTOP": "KDE"}
        cases = [  # what fails, how the stand-ins are told to fail, the line on standard error
            ("zenity cannot open its display", {"STAND_IN_NO_DISPLAY": "1"},
             "tavo: no progress window: zenity ended with exit code 1; the thumbnails are made without it.\n"),
            ("zenity cannot open its display, in German", {"STAND_IN_NO_DISPLAY": "1", "LANG": "de_DE.UTF-8"},
             "tavo: kein Fortschrittsfenster: zenity endete mit Exit-Code 1; die Thumbnails werden ohne es erstellt.\n"),
            ("zenity ends with a code of its own", {"STAND_IN_CANCEL_AFTER": "2", "STAND_IN_EXIT_CODE": "5"},
             "tavo: no progress window: zenity ended with exit code 5; the thumbnails are made without it.\n"),
            ("kdialog cannot open its display", {**kde, "STAND_IN_NO_DISPLAY": "1"},
             "tavo: no progress window: kdialog ended with exit code 1; the thumbnails are made without it.\n"),
            ("qdbus fails while the window is there", {**kde, "STAND_IN_QDBUS_FAILS": "4"},
             "tavo: no progress window: qdbus ended with exit code 1; the thumbnails are made without it.\n"),
            ("qdbus gives no answer", {**kde, "STAND_IN_QDBUS_FAILS": "4", "STAND_IN_QDBUS_HANGS": "1"},
             "tavo: no progress window: qdbus gave no answer; the thumbnails are made without it.\n"),
        ]
        self.stand_in("zenity", "kdialog", "qdbus")
        self.photos(100, "2000x1500")
        for what, env, line in cases:
            with self.subTest(what):
                for name in os.listdir(self.pictures):
                    if not name.startswith("p") or name.endswith("_t.jpg"):
                        os.remove(os.path.join(self.pictures, name))
                result = self.run_tavo(env)
                self.assertEqual(result.returncode, 0, result.stderr)
                summary = b"100 erstellt, 0 aktuell, 0 fehlgeschlagen." if "LANG" in env else b"100 made, 0 up to date, 0 failed."
                self.assertIn(b"Thumbnails: " + summary + b"\n", result.stdout)
                self.assertEqual(result.stderr.decode().count("tavo: "), 1, result.stderr)
                self.assertIn(line.encode(), result.stderr.splitlines(keepends=True))
                if "LANG" in env:
                    window = next(r["argv"] for r in self.records() if r.get("argv", [""])[1:2] == ["--progress"])
                    self.assertEqual(window[2:4], ["--title=" + GERMAN_WINDOW_TITLE, "--text=0 von 100 Bildern"])
                # A window whose calls failed does not stay on the screen after the run.
                left_open = [pid for pid in self.windows() if running(pid)]
                self.assertEqual(left_open, [], "kdialog windows left open")
                self.stop_windows()
                os.remove(self.log)

    def test_the_real_zenity_that_cannot_open_its_display_is_no_cancel(self):
        zenity = shutil.which("zenity")
        if not zenity:
            self.skipTest("skipped: zenity is missing (tools/install-test-deps.sh installs it)")
        with open("/proc/net/unix", encoding="ascii") as sockets:
            taken = sockets.read()
        number = next(n for n in range(937, 2000) if f"/tmp/.X11-unix/X{n}" not in taken
                      and not os.path.exists(f"/tmp/.X11-unix/X{n}"))
        self.photos(300, "2000x1500")
        result = self.run_tavo({"PATH": os.path.dirname(zenity), "DISPLAY": f":{number}"})
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn(b"Thumbnails: 300 made, 0 up to date, 0 failed.\n", result.stdout)
        self.assertIn(b"tavo: no progress window: zenity ended with exit code 1; the thumbnails are made without it.\n",
                      result.stderr.splitlines(keepends=True))
        self.assertEqual(result.stderr.count(b"tavo: "), 1, result.stderr)

    def test_closing_the_kdialog_window_stops_the_run(self):
        # The window's process ends after two steps of the bar, as when the user closes it; the next call
        # finds it gone.
        self.stand_in("kdialog", "qdbus", "zenity")
        self.photos(40, "2000x1500")
        result = self.run_tavo({"XDG_CURRENT_DESKTOP": "KDE", "STAND_IN_CLOSE_AFTER": "2"})
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertRegex(result.stdout, rb"Thumbnails: \d+ made, 0 up to date, 0 failed, \d+ not made: stopped\.\n")
        self.assertNotIn(b"no progress window", result.stderr)
        made = int(re.search(rb"(\d+) made", result.stdout)[1])
        self.assertLess(made, 40)
        self.assert_nothing_half_made(made)

    def test_dialog_programs_inherit_no_picture_descriptors(self):
        # On KDE a program is started for every step of the bar, while the other cores decode pictures.
        self.stand_in("kdialog", "qdbus", "zenity")
        self.photos(40, "2000x1500")
        result = self.run_tavo({"XDG_CURRENT_DESKTOP": "KDE"})
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn(b"Thumbnails: 40 made, 0 up to date, 0 failed.\n", result.stdout)
        started = [r for r in self.records() if "argv" in r]
        self.assertGreater(len([r for r in started if r["argv"][0] == "qdbus"]), 40)
        self.assertEqual([(r["argv"][:4], r["inherited"]) for r in started if r["inherited"]], [])

    def test_at_a_terminal_the_bar_stays_and_no_window_opens(self):
        self.stand_in("zenity")
        self.photos(3, "64x48")
        environment = {"PATH": self.bin, "HOME": self.dir, "DISPLAY": ":99", "STAND_IN_LOG": self.log}
        result, output = run_on_terminal([TAVO, "--thumbnails", self.pictures], env=environment, timeout=300)
        self.assertEqual(result.returncode, 0)
        self.assertIn(b"\rThumbnails [##############################] 3/3", output)
        self.assertFalse(os.path.exists(self.log), "a dialog program was started")

    def test_kdialog_on_kde_is_driven_over_dbus(self):
        self.stand_in("kdialog", "qdbus", "zenity")
        self.photos(4, "64x48")
        result = self.run_tavo({"XDG_CURRENT_DESKTOP": "KDE"})
        self.assertEqual(result.returncode, 0, result.stderr)
        calls = [r["argv"] for r in self.records() if "argv" in r]
        opened = calls[0]
        self.assertEqual(opened, ["kdialog", "--title", WINDOW_TITLE, "--progressbar", "0 of 4 pictures", "100"])
        address = [f"org.kde.kdialog-{self.windows()[0]}", "/ProgressDialog"]
        dbus = [c[3:] for c in calls if c[0] == "qdbus"]
        self.assertTrue(all(c[1:3] == address for c in calls if c[0] == "qdbus"))
        self.assertEqual(dbus[0], ["showCancelButton", "true"])
        values = [int(c[-1]) for c in dbus if c[0] == "Set"]
        self.assertEqual(values, [25, 50, 75, 100])
        self.assertEqual([c[1] for c in dbus if c[0] == "setLabelText"], ["1 of 4 pictures", "2 of 4 pictures", "3 of 4 pictures",
                                                                        "4 of 4 pictures"])
        self.assertEqual(dbus[-1], ["close"])
        self.assertEqual(calls[-1][:2], ["kdialog", "--title"])  # the completion notice

        # Cancel, as wasCancelled answers it.
        for name in os.listdir(self.pictures):
            if name.endswith("_t.jpg"):
                os.remove(os.path.join(self.pictures, name))
        os.remove(self.log)
        result = self.run_tavo({"XDG_CURRENT_DESKTOP": "KDE", "STAND_IN_CANCEL_AFTER": "2"})
        self.assertIn(b"Thumbnails: 2 made, 0 up to date, 0 failed, 2 not made: stopped.\n", result.stdout)
        dbus = [r["argv"][3:] for r in self.records() if r.get("argv", [""])[0] == "qdbus"]
        self.assertEqual(dbus[-2:], [["wasCancelled"], ["close"]])
        self.assert_nothing_half_made(2)


if __name__ == "__main__":
    unittest.main()
