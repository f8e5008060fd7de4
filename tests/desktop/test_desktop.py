"""The Linux program on the desktop: the folder dialog and the notices through stand-ins for zenity and
kdialog that record their arguments, and once through the real zenity in a virtual display."""
import json
import os
import pty
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

TAVO = os.environ["TAVO_BIN"]
HERE = os.path.dirname(os.path.abspath(__file__))
PAGE = "!pictures.html"
CAPTION = "Tavo - HTML Image Viewer"
TITLES = {
    "en": "\u2013= Tavo (HTML Image Viewer) =\u2013 Select the source folder (SVG, JPG, PNG, GIF, WEBP):",
    "de": "\u2013= Tavo (HTML Image Viewer) =\u2013 Quellordner (SVG, JPG, PNG, GIF, WEBP) ausw\u00e4hlen:",
}
NOTICE_MS = 3333


def touch(folder, *names):
    for name in names:
        open(os.path.join(folder, name), "wb").close()


def run_on_terminal(command, **options):
    """Runs the command with a pseudo-terminal as its standard output and error, in a session of its
    own; returns the result and all that it wrote there."""
    controller, follower = pty.openpty()
    result = subprocess.run(command, stdout=follower, stderr=follower, start_new_session=True, **options)
    os.close(follower)
    output = b""
    while True:
        try:
            chunk = os.read(controller, 65536)
        except OSError:  # the terminal is at its end
            break
        if not chunk:
            break
        output += chunk
    os.close(controller)
    return result, output


class Desktop(unittest.TestCase):
    """A home folder, an empty working folder, and a folder of stand-in dialog programs as the whole PATH."""

    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.dir)
        self.home = self.mkdir("home")
        self.work = self.mkdir("work")
        self.bin = self.mkdir("bin")
        self.log = os.path.join(self.dir, "calls.jsonl")

    def mkdir(self, *parts):
        path = os.path.join(self.dir, *parts)
        os.makedirs(path)
        return path

    def stand_in(self, *programs):
        for program in programs:
            shutil.copy(os.path.join(HERE, "stand_in_dialogs.py"), os.path.join(self.bin, program))

    def run_tavo(self, *args, env=None, terminal=False):
        """Runs tavo in the graphical session of the stand-ins; returns the result, its output (from
        the terminal when there is one) and the seconds it took."""
        environment = {"PATH": self.bin, "HOME": self.home, "DISPLAY": ":99", "LANG": "en_US.UTF-8",
                       "STAND_IN_LOG": self.log, "XDG_DATA_DIRS": os.path.join(self.dir, "share")}
        environment.update(env or {})
        environment = {k: v for k, v in environment.items() if v is not None}
        started = time.monotonic()
        if terminal:
            result, output = run_on_terminal([TAVO, *args], cwd=self.work, env=environment)
        else:
            # A session of its own has no controlling terminal, as a start from the desktop.
            result = subprocess.run([TAVO, *args], cwd=self.work, env=environment, capture_output=True,
                                    start_new_session=True)
            output = result.stdout + result.stderr
        return result, output, time.monotonic() - started

    def calls(self):
        if not os.path.exists(self.log):
            return []
        with open(self.log, encoding="utf-8") as f:
            calls = [json.loads(line) for line in f]
        os.remove(self.log)
        return calls

    def argvs(self):
        return [call["argv"] for call in self.calls()]

    def test_the_dialog_opens_at_the_picture_folder_and_the_completion_box_names_the_folder(self):
        self.stand_in("zenity")
        self.mkdir("home", ".config")
        with open(os.path.join(self.home, ".config", "user-dirs.dirs"), "w") as f:
            f.write('# written by xdg-user-dirs-update\nXDG_PICTURES_DIR="$HOME/Bilder"\n')
        self.mkdir("home", "Bilder")
        chosen = self.mkdir("chosen")
        touch(chosen, "a.jpg")
        for language, env in (("en", {}), ("de", {"LANG": "de_DE.UTF-8"})):
            result, output, _ = self.run_tavo(env={"STAND_IN_FOLDER": chosen, **env})
            self.assertEqual(result.returncode, 0, output)
            self.assertTrue(os.path.exists(os.path.join(chosen, PAGE)))
            dialog, notice = self.argvs()
            self.assertEqual(dialog, ["zenity", "--file-selection", "--directory", "--title=" + TITLES[language],
                                      f"--filename={self.home}/Bilder/"])
            done = "has been generated." if language == "en" else "wurde erstellt."
            self.assertEqual(notice[:4], ["zenity", "--info", "--no-markup", "--title=" + CAPTION])
            self.assertTrue(notice[4].startswith("--text=Tavo - HTML Image Viewer v"), notice[4])
            self.assertIn(f"\n\n{chosen}/\u00ab!pictures.html\u00bb {done}\n\n[", notice[4])
            self.assertEqual(len(notice), 5)
            # The text is printed as well, for the session's log.
            self.assertIn(f"{chosen}/\u00ab!pictures.html\u00bb {done}".encode(), result.stdout)

    def test_the_completion_box_closes_itself_and_the_others_stay(self):
        self.stand_in("zenity")
        touch(self.work, "a.jpg")
        result, output, seconds = self.run_tavo(self.work, env={"STAND_IN_NOTICE_SECONDS": "30"})
        self.assertEqual(result.returncode, 0, output)
        self.assertGreaterEqual(seconds, NOTICE_MS / 1000)
        self.assertLess(seconds, NOTICE_MS / 1000 + 2)
        (call,) = self.calls()
        self.assertFalse(os.path.exists(f"/proc/{call['pid']}"), "the box was left open")

        # The no-pictures box waits for the user, however long that takes.
        result, output, seconds = self.run_tavo(self.mkdir("empty"), env={"STAND_IN_NOTICE_SECONDS": "4"})
        self.assertEqual(result.returncode, 1, output)
        self.assertGreaterEqual(seconds, 4)

    def test_no_pictures_and_error_boxes(self):
        self.stand_in("zenity")
        empty = self.mkdir("empty")
        result, output, _ = self.run_tavo(empty)
        self.assertEqual(result.returncode, 1, output)
        # Named on the command line, the folder is not asked for again.
        (notice,) = self.argvs()
        self.assertEqual(notice, ["zenity", "--info", "--no-markup", "--title=" + CAPTION,
                                  "--text=" + output.decode().rstrip("\n")])
        self.assertTrue(notice[4].endswith("\n\nNo pictures found."))

        # Installed, the program's icon is in the icon theme, and the box shows it.
        icons = self.mkdir("share", "icons", "hicolor", "32x32", "apps")
        touch(icons, "tavo.png")
        self.run_tavo(empty)
        (notice,) = self.argvs()
        self.assertEqual(notice[-1], "--icon-name=tavo")

        # A page that cannot be written: a folder stands where it would go.
        pictures = self.mkdir("pictures")
        touch(pictures, "a.jpg")
        os.mkdir(os.path.join(pictures, PAGE))
        result, output, _ = self.run_tavo(pictures)
        self.assertEqual(result.returncode, 2, output)
        (notice,) = self.argvs()
        self.assertEqual(notice[:4], ["zenity", "--error", "--no-markup", "--title=" + CAPTION])
        self.assertIn("\u00ab!pictures.html\u00bb could not be written:\n\n", notice[4])

    def test_cancel_is_cancel(self):
        self.stand_in("zenity")
        result, output, _ = self.run_tavo()
        self.assertEqual(result.returncode, 1, output)
        dialog, notice = self.argvs()
        self.assertEqual(dialog[1], "--file-selection")
        # Neither ~/.config/user-dirs.dirs nor ~/Pictures: the dialog opens in the home folder.
        self.assertEqual(dialog[-1], f"--filename={self.home}/")
        self.assertTrue(notice[-1].endswith("\n\nNo pictures found."), notice)
        self.assertEqual(os.listdir(self.work), [])

    def test_kdialog_on_kde_or_where_zenity_is_missing(self):
        chosen = self.mkdir("chosen")
        touch(chosen, "a.png")
        os.mkdir(os.path.join(self.home, "Pictures"))
        for programs, desktop, used in ((["zenity", "kdialog"], "KDE", "kdialog"), (["kdialog"], "GNOME", "kdialog"),
                                        (["zenity", "kdialog"], "ubuntu:GNOME", "zenity")):
            for program in ("zenity", "kdialog"):
                if os.path.exists(os.path.join(self.bin, program)):
                    os.remove(os.path.join(self.bin, program))
            self.stand_in(*programs)
            result, output, _ = self.run_tavo(env={"STAND_IN_FOLDER": chosen, "XDG_CURRENT_DESKTOP": desktop})
            self.assertEqual(result.returncode, 0, output)
            dialog, notice = self.argvs()
            self.assertEqual(dialog[0], used, desktop)
            if used == "kdialog":
                self.assertEqual(dialog, ["kdialog", "--title", TITLES["en"], "--getexistingdirectory",
                                          f"{self.home}/Pictures/"])
                self.assertEqual(notice[:4], ["kdialog", "--title", CAPTION, "--msgbox"])
                self.assertIn(f"{chosen}/\u00ab!pictures.html\u00bb has been generated.", notice[4])

    def test_at_a_terminal_the_answer_is_printed(self):
        self.stand_in("zenity")
        touch(self.work, "a.jpg")
        result, output, _ = self.run_tavo(self.work, terminal=True)
        self.assertEqual(result.returncode, 0)
        self.assertIn("\u00ab!pictures.html\u00bb has been generated.".encode(), output)
        self.assertEqual(self.calls(), [])

        # A script run at a terminal keeps the terminal, even with its output redirected.
        controller, follower = pty.openpty()
        self.addCleanup(os.close, controller)
        script = f"import fcntl, os, subprocess, termios, sys; os.setsid(); fcntl.ioctl({follower}, termios.TIOCSCTTY, 0); " \
                 "sys.exit(subprocess.run(sys.argv[1:], capture_output=True).returncode)"
        environment = {"PATH": self.bin, "HOME": self.home, "DISPLAY": ":99", "STAND_IN_LOG": self.log}
        result = subprocess.run(["/usr/bin/python3", "-c", script, TAVO, self.work], env=environment,
                                pass_fds=[follower])
        os.close(follower)
        self.assertEqual(result.returncode, 0)
        self.assertEqual(self.calls(), [])

        # Without a folder the dialog still asks, in the graphical session; the answer is printed.
        chosen = self.mkdir("chosen")
        touch(chosen, "b.png")
        os.remove(os.path.join(self.work, "a.jpg"))
        result, output, _ = self.run_tavo(terminal=True, env={"STAND_IN_FOLDER": chosen})
        self.assertEqual(result.returncode, 0)
        self.assertIn(f"{chosen}/".encode(), output)
        (dialog,) = self.argvs()
        self.assertEqual(dialog[1], "--file-selection")

    def test_without_a_session_or_a_dialog_program_the_notice_says_how_to_name_a_folder(self):
        hint = b"No pictures found.\n\nName the folder of pictures: tavo FOLDER\n"
        self.stand_in("zenity")
        for what, env in (("no display", {"DISPLAY": None}), ("no dialog program", {"PATH": self.work})):
            result, output, _ = self.run_tavo(env=env)
            self.assertEqual(result.returncode, 1, what)
            self.assertTrue(result.stderr.endswith(hint), (what, result.stderr))
            self.assertEqual(self.calls(), [], what)
        result, _, _ = self.run_tavo(env={"DISPLAY": None, "LANG": "de_DE.UTF-8"})
        self.assertTrue(result.stderr.endswith(b"\n\nDen Bilderordner angeben: tavo ORDNER\n"), result.stderr)
        # A Wayland session without X counts as graphical.
        result, _, _ = self.run_tavo(env={"DISPLAY": None, "WAYLAND_DISPLAY": "wayland-0"})
        self.assertEqual([argv[1] for argv in self.argvs()], ["--file-selection", "--info"])

    def test_names_reach_the_dialog_programs_unchanged(self):
        self.stand_in("zenity")
        name = 'a;$(touch pwned) "b" `x` \\n <i>&amp; \u6771\u4eac'
        chosen = self.mkdir(name)
        touch(chosen, "a.jpg")
        result, output, _ = self.run_tavo(env={"STAND_IN_FOLDER": chosen})
        self.assertEqual(result.returncode, 0, output)
        self.assertTrue(os.path.exists(os.path.join(chosen, PAGE)))
        _, notice = self.argvs()
        self.assertIn(f"\n\n{chosen}/\u00ab!pictures.html\u00bb has been generated.", notice[4])
        self.assertEqual(sorted(os.listdir(self.work)), [])
        self.assertFalse(os.path.exists(os.path.join(self.dir, "pwned")))

        # A name that is not UTF-8 reaches the box with U+FFFD in place of the bad byte.
        latin1 = os.path.join(os.fsencode(self.dir), b"Caf\xe9")
        os.mkdir(latin1)
        touch(latin1, b"a.jpg")
        self.assertEqual(self.run_tavo(latin1)[0].returncode, 0)
        (notice,) = self.argvs()
        self.assertIn("/Caf\ufffd/\u00ab!pictures.html", notice[4])

    def test_dialog_programs_get_a_utf8_locale(self):
        self.stand_in("zenity")
        touch(self.work, "a.jpg")
        for env, lc_all in (({"LANG": "C.UTF-8"}, None), ({"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}, "C.UTF-8"),
                            ({"LANG": "xx_XX.UTF-8"}, "C.UTF-8"), ({"LANG": "C.UTF-8", "LC_ALL": "C"}, "C.UTF-8")):
            self.run_tavo(self.work, env=env)
            (call,) = self.calls()
            self.assertEqual(call["lc_all"], lc_all, env)

    def test_dialog_programs_take_termination_signals_as_usual(self):
        # The program holds them back in its own threads for one thread that takes them; a program
        # it starts must not inherit that, or Ctrl+C would not end the dialog.
        self.stand_in("zenity")
        touch(self.work, "a.jpg")
        self.run_tavo(self.work)
        (call,) = self.calls()
        for number in (signal.SIGHUP, signal.SIGINT, signal.SIGTERM):
            self.assertFalse(int(call["signals_held"], 16) & (1 << (number - 1)), number.name)


if __name__ == "__main__":
    unittest.main()
