"""The Linux program with the real zenity in a virtual display: its windows are found, photographed
and answered with xdotool, as a user would answer them. The desktop entry is launched by GIO, as
file managers and menus launch it."""
import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

TAVO = os.environ["TAVO_BIN"]
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SCREENSHOTS = os.environ.get("TAVO_SCREENSHOTS") or tempfile.mkdtemp()
NOTICE_SECONDS = 3.333


def start_virtual_display(test):
    """Starts Xvfb for the test, which stops it at its end, and returns its display (":N"); skips
    the test where Xvfb does not start."""
    # Xvfb picks a free display and writes its number to the descriptor. Without -noreset it resets
    # whenever its last client leaves (a window closes, an xdotool call ends), and a program that
    # connects meanwhile cannot open the display: on a busy machine one in ten connections failed.
    reader, writer = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(writer), "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"],
                            pass_fds=[writer], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    os.close(writer)
    test.addCleanup(xvfb.wait)
    test.addCleanup(xvfb.terminate)
    with os.fdopen(reader) as display:
        number = display.readline().strip()
    if not number:
        raise unittest.SkipTest("skipped: Xvfb did not start")
    return ":" + number


class RealZenity(unittest.TestCase):
    def setUp(self):
        missing = [tool for tool in ("Xvfb", "zenity", "xdotool", "import", "gio") if not shutil.which(tool)]
        if missing:
            raise unittest.SkipTest("skipped: not installed: " + ", ".join(missing) +
                                    " (Debian: xvfb, zenity, xdotool, imagemagick, libglib2.0-bin; tools/install-test-deps.sh installs them)")
        self.dir = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.dir)
        self.display = start_virtual_display(self)

        self.home = os.path.join(self.dir, "home")
        shutil.copytree(os.path.join(ROOT, "samples"), os.path.join(self.home, "Pictures"))
        self.work = os.path.join(self.dir, "work")
        os.mkdir(self.work)
        # The program's icon where an installation puts it, for the no-pictures box.
        icons = os.path.join(self.dir, "share", "icons", "hicolor", "32x32", "apps")
        os.makedirs(icons)
        shutil.copy(os.path.join(ROOT, "res", "icon.png"), os.path.join(icons, "tavo.png"))
        os.makedirs(SCREENSHOTS, exist_ok=True)
        # zenity itself, first on PATH, with what it says on standard error kept for a failure report
        # (the program discards it).
        self.zenity_log = os.path.join(self.dir, "zenity.log")
        self.bin = os.path.join(self.dir, "bin")
        os.mkdir(self.bin)
        with open(os.path.join(self.bin, "zenity"), "w") as wrapper:
            wrapper.write(f'#!/bin/sh\nexec {shutil.which("zenity")} "$@" 2>>{self.zenity_log}\n')
        os.chmod(os.path.join(self.bin, "zenity"), 0o755)

    def environment(self, language):
        return {"PATH": self.bin + ":" + os.environ["PATH"], "HOME": self.home, "DISPLAY": self.display, "LANG": language,
                # No session bus here: GTK's file chooser would wait for the desktop's file services
                # (their bus timeout is 25 s); local files are all the dialog needs.
                "NO_AT_BRIDGE": "1", "GIO_USE_VFS": "local", "GIO_USE_VOLUME_MONITOR": "unix",
                "XDG_DATA_DIRS": os.path.join(self.dir, "share") + ":/usr/share"}

    def xdotool(self, *args):
        try:
            return subprocess.run(["xdotool", *args], env={"DISPLAY": self.display}, capture_output=True,
                                  text=True, timeout=30).stdout.split()
        except subprocess.TimeoutExpired:
            return []

    def window(self, pattern, seconds=30):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            found = self.xdotool("search", "--onlyvisible", "--name", pattern)
            if found:
                return found[0]
            time.sleep(0.05)
        # What the programs that should show it are doing, so that a window that never came can be explained.
        processes = subprocess.run(["ps", "-eo", "pid,ppid,stat,wchan:24,etime,comm,args"], capture_output=True, text=True)
        waiting = [line[:300] for line in processes.stdout.splitlines()
                   if len(line.split()) > 5 and line.split()[5] in ("tavo", "zenity", "gio", "dbus-daemon", "dbus-launch")]
        screen = os.path.join(SCREENSHOTS, f"failure-{self.id().rsplit('.', 1)[-1]}.png")
        subprocess.run(["import", "-window", "root", screen], env={"DISPLAY": self.display})
        said = open(self.zenity_log, errors="replace").read() if os.path.exists(self.zenity_log) else ""
        self.fail(f"no window named {pattern!r} within {seconds} s (screen: {screen}); processes:\n" +
                  "\n".join(waiting) + "\nzenity said:\n" + said)

    def window_name(self, window):
        return subprocess.run(["xdotool", "getwindowname", window], env={"DISPLAY": self.display},
                              capture_output=True).stdout.decode().rstrip("\n")

    def photograph(self, window, name):
        subprocess.run(["import", "-window", window, os.path.join(SCREENSHOTS, name + ".png")],
                       env={"DISPLAY": self.display}, check=True)

    def visible(self, window):
        return window in self.xdotool("search", "--onlyvisible", "--name", "")

    # Presses the key in the window until the window is gone, as a person presses again when a window
    # that has just appeared did not take the first press: a GTK window may show before it reads keys.
    # A press is repeated only while the window still has the focus, so that it never reaches the
    # window that comes next; a busy machine may take seconds to close a window that took the key.
    def answer(self, window, key, seconds=90):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.xdotool("windowfocus", "--sync", window)
            if not self.visible(window):
                return
            if self.xdotool("getwindowfocus") == [window]:
                self.xdotool("key", key)
            pressed = time.monotonic()
            while time.monotonic() < min(pressed + 10, deadline):
                if not self.visible(window):
                    return
                time.sleep(0.05)
        self.fail(f"window {window} did not take {key} within {seconds} s")

    def seconds_until_gone(self, pattern):
        shown = time.monotonic()
        while self.xdotool("search", "--onlyvisible", "--name", pattern):
            time.sleep(0.02)
        return time.monotonic() - shown

    # Each run gets a session of its own, without a controlling terminal, as a start from the desktop.
    def test_dialog_then_completion_and_cancel_then_no_pictures(self):
        tavo = subprocess.Popen([TAVO], cwd=self.work, env=self.environment("en_US.UTF-8"),
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, start_new_session=True)
        dialog = self.window("Select the source folder")
        self.assertEqual(self.window_name(dialog),
                         "\u2013= Tavo (HTML Image Viewer) =\u2013 Select the source folder (SVG, JPG, PNG, GIF, WEBP):")
        self.photograph(dialog, "dialog")
        # The dialog opens in ~/Pictures; confirming takes the folder it shows.
        self.answer(dialog, "Return")
        notice = self.window("^Tavo - HTML Image Viewer$")
        self.photograph(notice, "completion")
        visible = self.seconds_until_gone("^Tavo - HTML Image Viewer$")
        out, err = tavo.communicate(timeout=30)
        self.assertEqual(tavo.returncode, 0, err)
        print(f"completion notice visible for {visible:.2f} s")
        self.assertLess(visible, NOTICE_SECONDS + 0.5)
        self.assertGreater(visible, NOTICE_SECONDS - 2.5)  # the window maps a while after zenity starts
        pictures = os.path.join(self.home, "Pictures")
        self.assertTrue(os.path.exists(os.path.join(pictures, "!pictures.html")))
        self.assertIn(f"{pictures}/\u00ab!pictures.html\u00bb has been generated.".encode(), out)

        tavo = subprocess.Popen([TAVO], cwd=self.work, env=self.environment("de_DE.UTF-8"),
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, start_new_session=True)
        dialog = self.window("Quellordner")
        self.assertEqual(self.window_name(dialog),
                         "\u2013= Tavo (HTML Image Viewer) =\u2013 Quellordner (SVG, JPG, PNG, GIF, WEBP) ausw\u00e4hlen:")
        self.answer(dialog, "Escape")
        notice = self.window("^Tavo - HTML Image Viewer$")
        self.photograph(notice, "no_pictures")
        # This one stays until it is answered.
        time.sleep(NOTICE_SECONDS + 1)
        self.assertEqual(self.xdotool("search", "--onlyvisible", "--name", "^Tavo - HTML Image Viewer$"), [notice])
        self.assertIsNone(tavo.poll())
        self.answer(notice, "Return")
        out, err = tavo.communicate(timeout=30)
        self.assertEqual(tavo.returncode, 1)
        self.assertTrue(err.endswith("Keine Bilder gefunden.\n".encode()), err)
        self.assertEqual(os.listdir(self.work), [])

    def test_the_desktop_entry_opens_a_folder_and_asks_from_the_menu(self):
        environment = self.environment("en_US.UTF-8")
        environment["PATH"] = os.path.dirname(TAVO) + ":" + environment["PATH"]
        entry = os.environ["TAVO_DESKTOP_ENTRY"]
        # Open With on a folder, as a file manager does it: the page is made there.
        pictures = os.path.join(self.home, "Pictures")
        # The launched program keeps GIO's output; a pipe would hold run() until the program ends.
        subprocess.run(["gio", "launch", entry, pictures], cwd=self.work, env=environment, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        self.window("^Tavo - HTML Image Viewer$")
        self.assertLess(self.seconds_until_gone("^Tavo - HTML Image Viewer$"), NOTICE_SECONDS + 0.5)
        self.assertTrue(os.path.exists(os.path.join(pictures, "!pictures.html")))

        # From the menu, without a folder: it asks, even where the launcher's own folder holds pictures.
        open(os.path.join(self.work, "a.jpg"), "wb").close()
        subprocess.run(["gio", "launch", entry], cwd=self.work, env=environment, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        self.answer(self.window("Select the source folder", seconds=60), "Escape")
        self.answer(self.window("^Tavo - HTML Image Viewer$"), "Return")
        self.seconds_until_gone("^Tavo - HTML Image Viewer$")
        self.assertEqual(os.listdir(self.work), ["a.jpg"])

    def test_the_thumbnail_entry_shows_its_progress_and_cancel_stops_it(self):
        if not shutil.which("convert"):
            self.skipTest("skipped: ImageMagick's convert is missing (apt-get install imagemagick)")
        environment = self.environment("en_US.UTF-8")
        environment["PATH"] = os.path.dirname(TAVO) + ":" + environment["PATH"]
        # 600 names of one 12-megapixel photo: about 20 s of work, so the window is there to be found.
        photos = os.path.join(self.dir, "photos")
        os.mkdir(photos)
        subprocess.run(["convert", "-size", "4000x3000", "gradient:red-blue", "-quality", "90",
                        os.path.join(photos, "p0.jpg")], check=True)
        for n in range(1, 600):
            os.link(os.path.join(photos, "p0.jpg"), os.path.join(photos, f"p{n}.jpg"))
        # Open With on the folder, as a file manager does it; the program's output goes to a file.
        output = os.path.join(self.dir, "output.txt")
        with open(output, "wb") as out:
            subprocess.run(["gio", "launch", os.environ["TAVO_THUMBNAILS_DESKTOP_ENTRY"], photos], cwd=self.work,
                           env=environment, check=True, stdout=out, stderr=out, start_new_session=True)
        progress = self.window("^Thumbnails - Tavo - HTML Image Viewer$", seconds=60)
        self.photograph(progress, "progress")
        self.answer(progress, "Escape")
        cancelled = time.monotonic()

        # Then the completion notice, which closes itself.
        self.window("^Tavo - HTML Image Viewer$", seconds=60)
        print(f"completion notice {time.monotonic() - cancelled:.2f} s after Cancel")
        self.seconds_until_gone("^Tavo - HTML Image Viewer$")
        deadline = time.monotonic() + 60
        while b"has been generated." not in open(output, "rb").read():
            self.assertLess(time.monotonic(), deadline, "the run did not end")
            time.sleep(0.05)
        text = open(output, "rb").read().decode()
        summary = re.search(r"Thumbnails: (\d+) made, 0 up to date, 0 failed, (\d+) not made: stopped\.", text)
        self.assertTrue(summary, text[-500:])
        made = int(summary[1])
        self.assertEqual(made + int(summary[2]), 600)
        print(f"{made} of 600 thumbnails made before Cancel")
        # Nothing half made: whole thumbnails, no temporary file, and the page for what is there.
        names = set(os.listdir(photos))
        self.assertEqual(names - {f"p{n}.jpg" for n in range(600)} - {f"p{n}_t.jpg" for n in range(600)},
                         {"!pictures.html", "_create-Thumbnails.cmd"})
        self.assertEqual(len([n for n in names if n.endswith("_t.jpg")]), made)


if __name__ == "__main__":
    unittest.main()
