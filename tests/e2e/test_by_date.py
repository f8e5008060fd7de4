"""tavo --by-date on real files made by exiftool, ffmpeg and libvips: the timeline of a phone's roll in
the order it was taken, in a zone with summer time; the order kept by a later plain run and undone by
--by-name."""
import os
import shutil
import subprocess
import tempfile
import unittest

import by_date_roll

TAVO = os.environ["TAVO_BIN"]
PAGE = "!pictures.html"


def run(*args, zone=by_date_roll.ZONE):
    environment = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "LC_ALL")}
    environment.update({"LANG": "C.UTF-8", "TZ": zone, "SOURCE_DATE_EPOCH": "1750000000"})
    return subprocess.run([TAVO, *args], env=environment, capture_output=True)


def page_of(folder):
    with open(os.path.join(folder, PAGE), "rb") as f:
        return f.read()


class ByDate(unittest.TestCase):
    def setUp(self):
        missing = by_date_roll.missing_tools()
        if missing:
            self.skipTest(f"skipped: {', '.join(missing)} not installed")
        self.work = tempfile.mkdtemp(prefix="tavo-by-date-")
        self.addCleanup(shutil.rmtree, self.work)

    def test_a_roll_stands_in_the_order_it_was_taken(self):
        folder = os.path.join(self.work, "roll")
        expected = by_date_roll.make_roll(folder)
        names = [name for name, _, _ in expected]
        result = run("--by-date", folder)
        self.assertEqual(result.returncode, 0, result.stderr)
        shown = by_date_roll.timeline_in_page(page_of(folder))
        self.assertEqual([name for name, _, _ in shown], names)
        for (name, day, time), (_, title, shown_time) in zip(expected, shown):
            with self.subTest(name):
                self.assertEqual(title, by_date_roll.heading(day))
                if time:
                    self.assertEqual(shown_time, time)
        # The same roll by name is in another order: the names alone do not give the timeline.
        self.assertEqual(run("--by-name", folder).returncode, 0)
        self.assertNotEqual(by_date_roll.order_in_page(page_of(folder), names), names)

    def test_a_page_by_date_stays_by_date_until_by_name(self):
        folder, never = os.path.join(self.work, "trip"), os.path.join(self.work, "never")
        for target in (folder, never):
            os.makedirs(target)
            by_date_roll.photo(target, "a.jpg", "2025:06:14 12:00:00", "+02:00")
            by_date_roll.photo(target, "b.jpg", "2025:06:14 11:00:00", "+02:00")
        self.assertEqual(run(never).returncode, 0)
        by_name = page_of(never)
        self.assertEqual(by_date_roll.order_in_page(by_name, ["a.jpg", "b.jpg"]), ["a.jpg", "b.jpg"])

        self.assertEqual(run("--by-date", folder).returncode, 0)
        by_date = page_of(folder)
        self.assertEqual(by_date_roll.order_in_page(by_date, ["a.jpg", "b.jpg"]), ["b.jpg", "a.jpg"])
        self.assertEqual(run(folder).returncode, 0)
        self.assertEqual(page_of(folder), by_date)
        self.assertEqual(run("--by-name", folder).returncode, 0)
        self.assertEqual(page_of(folder), by_name)
        self.assertEqual(run(folder).returncode, 0)
        self.assertEqual(page_of(folder), by_name)

    def test_both_orders_at_once_are_bad_usage(self):
        result = run("--by-date", "--by-name", self.work)
        self.assertEqual(result.returncode, 2)
        self.assertIn(b"--by-date and --by-name cannot be given together", result.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.work, PAGE)))


if __name__ == "__main__":
    unittest.main()
