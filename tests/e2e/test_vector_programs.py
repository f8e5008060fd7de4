"""`tavo --thumbnails` never frees a vector program of the picture library while another thread compiles
or frees one, where the loaded liborc keeps its code memory without a lock (before 0.4.34).

A preloaded counter (orc_overlap_counter.cpp) holds each compile and free 300 microseconds and counts
the moments in which a free meets another call; without the guard a few hundred pictures give hundreds.
"""
import ctypes
import glob
import os
import shutil
import subprocess
import tempfile
import unittest

TAVO = os.environ["TAVO_BIN"]


def loaded_orc_version():
    library = ctypes.CDLL("liborc-0.4.so.0")
    library.orc_version_string.restype = ctypes.c_char_p
    return library.orc_version_string().decode()


def guards_code_memory(version):
    """This test's own reading of a liborc version: 0.4.34 and later lock their code memory."""
    return tuple(int(part) for part in version.split(".")[:3]) >= (0, 4, 34)


def linked_pictures(test, count):
    """A folder of COUNT hard links to one photo-like JPEG of 1000 x 750: five vector programs each."""
    if not shutil.which("convert"):
        test.skipTest("skipped: convert is missing (Debian: imagemagick; tools/install-test-deps.sh installs it)")
    folder = tempfile.mkdtemp()
    test.addCleanup(shutil.rmtree, folder)
    first = os.path.join(folder, "photo 0000.jpg")
    subprocess.run(["convert", "-seed", "23", "-size", "1000x750", "plasma:fractal", "-quality", "90", first],
                   check=True, capture_output=True)
    for number in range(1, count):
        os.link(first, os.path.join(folder, f"photo {number:04}.jpg"))
    return folder


def make_thumbnails(test, folder, count, **environment):
    """Runs tavo --thumbnails over FOLDER, without the thumbnails of an earlier run, and checks that
    all COUNT were made."""
    for thumbnail in glob.glob(os.path.join(folder, "*_t.jpg")):
        os.remove(thumbnail)
    result = subprocess.run([TAVO, "--thumbnails", folder], env={**os.environ, "LANG": "C", **environment},
                            capture_output=True, timeout=900)
    test.assertEqual(result.returncode, 0, f"ended by signal {-result.returncode}" if result.returncode < 0 else "")
    test.assertIn(f"Thumbnails: {count} made, 0 up to date, 0 failed.\n".encode(), result.stdout,
                  result.stderr[-500:])


class VectorProgramOverlaps(unittest.TestCase):
    def setUp(self):
        self.counter = os.environ["TAVO_ORC_COUNTER"]
        descriptor, self.report = tempfile.mkstemp(suffix=".counts")
        os.close(descriptor)
        self.addCleanup(os.remove, self.report)

    def counted_run(self, folder, count, **environment):
        make_thumbnails(self, folder, count, LD_PRELOAD=self.counter, TAVO_ORC_REPORT=self.report, **environment)
        with open(self.report) as report:
            words = report.read().split()
        return dict(zip(words[::2], map(int, words[1::2])))

    def test_no_program_is_freed_while_another_is_compiled_or_freed(self):
        version = loaded_orc_version()
        if guards_code_memory(version):
            self.skipTest(f"skipped: liborc {version} keeps its code memory under a lock; nothing is guarded")
        pictures = 200
        counts = self.counted_run(linked_pictures(self, pictures), pictures)
        print(f"liborc {version}, {pictures} pictures: {counts['compiles']} programs compiled, "
              f"{counts['frees']} freed, {counts['overlaps']} overlaps")
        # The counter sat between the library and liborc: programs were compiled and freed.
        self.assertGreater(counts["compiles"] + counts["frees"], 0)
        self.assertEqual(counts["overlaps"], 0)

    def test_the_version_of_the_loaded_liborc_decides(self):
        # The counter answers orc_version_string() as another liborc would. Only a version of 0.4.34 or
        # later leaves the programs unguarded, where they meet on two workers; one that cannot be read
        # is taken as old.
        cases = [
            ("0.4.9", False),  # compared as numbers, not as text
            ("0.4.33.1", False),  # a build between 0.4.33 and 0.4.34
            ("0.4.34", True),
            ("0.5", True),
            ("unknown", False),
        ]
        two_workers = (os.cpu_count() or 1) >= 2
        pictures = 80
        folder = linked_pictures(self, pictures)
        for version, unguarded in cases:
            with self.subTest(version=version):
                overlaps = self.counted_run(folder, pictures, TAVO_ORC_VERSION=version)["overlaps"]
                if unguarded and two_workers:
                    self.assertGreater(overlaps, 0)
                elif not unguarded:
                    self.assertEqual(overlaps, 0)


if __name__ == "__main__":
    unittest.main()
