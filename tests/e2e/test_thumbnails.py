"""`tavo --thumbnails` on real pictures made with ImageMagick: sizes, orientation, metadata, reruns."""
import hashlib
import json
import os
import pty
import shutil
import subprocess
import tempfile
import time
import unittest

TAVO = os.environ["TAVO_BIN"]
PAGE, SCRIPT = "!pictures.html", "_create-Thumbnails.cmd"
AN_HOUR_AGO = time.time() - 3600


def run_tavo(folder, program=TAVO, **kwargs):
    env = {k: v for k, v in os.environ.items() if k not in ("LANG", "LC_ALL", "LC_MESSAGES")}
    env["LANG"] = "en_US.UTF-8"
    return subprocess.run([program, "--thumbnails", folder], env=env, **kwargs)


def magick(*args):
    subprocess.run(["convert", *args], check=True, capture_output=True)


def exiftool(*args):
    return subprocess.run(["exiftool", *args], check=True, capture_output=True, text=True).stdout


def size_of(path):
    return tuple(int(n) for n in subprocess.check_output(["identify", "-format", "%w %h", path]).split())


def colour_at(path, x, y):
    """The pixel's colour as (r, g, b) in 0..255."""
    text = subprocess.check_output(["convert", path, "-format", f"%[fx:int(255*p{{{x},{y}}}.r)] "
                                    f"%[fx:int(255*p{{{x},{y}}}.g)] %[fx:int(255*p{{{x},{y}}}.b)]", "info:"])
    return tuple(int(n) for n in text.split())


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


class Thumbnails(unittest.TestCase):
    def setUp(self):
        missing = [tool for tool in ("convert", "identify", "exiftool") if not shutil.which(tool)]
        if missing:
            raise unittest.SkipTest("skipped: not installed: " + ", ".join(missing) +
                                    " (Debian: imagemagick, libimage-exiftool-perl; tools/install-test-deps.sh installs them)")
        self.dir = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.dir)
        self.path = lambda name: os.path.join(self.dir, name)
        # A camera photo lying on its side: red on top, blue below, stored 800 x 600 with orientation 6
        # (turn 90 degrees clockwise to show), a GPS position and the camera's make.
        magick("-size", "800x300", "xc:red", "-size", "800x300", "xc:blue", "-append", "-quality", "90",
               self.path("photo.jpg"))
        exiftool("-q", "-overwrite_original", "-Orientation#=6", "-GPSLatitude=48.137", "-GPSLatitudeRef=N",
                 "-GPSLongitude=11.575", "-GPSLongitudeRef=E", "-Make=Camera Maker", "-Model=Model 1",
                 self.path("photo.jpg"))
        magick("-size", "1000x400", "gradient:white-black", self.path("Screen Shot.PNG"))
        exiftool("-q", "-overwrite_original", "-GPSLatitude=48.137", "-GPSLatitudeRef=N", "-Make=Camera Maker",
                 "-XMP:Creator=Someone", self.path("Screen Shot.PNG"))
        # A panorama wider than four rows, with EXIF, GPS and XMP.
        magick("-size", "2000x200", "gradient:yellow-green", self.path("pano.webp"))
        exiftool("-q", "-overwrite_original", "-GPSLatitude=48.137", "-GPSLatitudeRef=N", "-Make=Camera Maker",
                 "-XMP:Creator=Someone", self.path("pano.webp"))
        magick("-size", "100x50", "xc:green", self.path("tiny (1).png"))
        with open(self.path("broken.jpg"), "wb") as f:
            f.write(b"\xff\xd8\xff\xe0 not really a picture")
        magick("-size", "300x200", "xc:red", self.path("anim.gif"))
        with open(self.path("logo.svg"), "w") as f:
            f.write('<svg xmlns="http://www.w3.org/2000/svg" width="900" height="900"/>')
        self.pictures = sorted(os.listdir(self.dir))
        for name in self.pictures:
            os.utime(self.path(name), (AN_HOUR_AGO, AN_HOUR_AGO))
        self.digests = {name: digest(self.path(name)) for name in self.pictures}

    def make(self):
        result = run_tavo(self.dir, capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        return result

    def test_thumbnails_upright_small_and_without_metadata(self):
        result = self.make()
        thumbnails = {"photo_t.jpg": ("JPEG", 144, 192), "Screen Shot_t.PNG": ("PNG", 480, 192),
                      "pano_t.webp": ("WEBP", 768, 77), "tiny (1)_t.png": ("PNG", 100, 50)}
        # Only the page, the script and the thumbnails are added: no temporary file is left, none of
        # gif or svg, and the pictures are as they were.
        self.assertEqual(sorted(os.listdir(self.dir)), sorted(self.pictures + [PAGE, SCRIPT, *thumbnails]))
        self.assertEqual({name: digest(self.path(name)) for name in self.pictures}, self.digests)
        for name, (kind, width, height) in thumbnails.items():
            self.assertEqual(subprocess.check_output(["identify", "-format", "%m %w %h %[colorspace]", self.path(name)]),
                             f"{kind} {width} {height} sRGB".encode(), name)
            tags = json.loads(exiftool("-j", "-G", self.path(name)))[0]
            private = [tag for tag in tags if tag.split(":")[0] in ("EXIF", "XMP", "ICC_Profile", "IPTC", "MakerNotes")
                       or "GPS" in tag or "Make" in tag]
            self.assertEqual(private, [], name)
        # Turned upright: the red top of the sideways photo is now on the right.
        right, left = colour_at(self.path("photo_t.jpg"), 130, 96), colour_at(self.path("photo_t.jpg"), 12, 96)
        self.assertGreater(right[0], right[2] + 120, right)
        self.assertGreater(left[2], left[0] + 120, left)
        self.assertEqual(subprocess.check_output(["identify", "-format", "%Q", self.path("photo_t.jpg")]), b"80")
        # The broken picture is named, the others go on; output that is no terminal gets plain lines.
        self.assertIn("tavo: cannot make a thumbnail of broken.jpg: ", result.stderr)
        self.assertIn("Thumbnail 4/5: ", result.stderr)
        self.assertNotIn("\r", result.stderr)
        self.assertIn("Thumbnails: 4 made, 0 up to date, 1 failed.\n", result.stdout)
        self.assertIn("\u00ab!pictures.html\u00bb has been generated.", result.stdout)
        with open(self.path(PAGE), encoding="utf-8-sig") as page:
            self.assertEqual(page.read().count("<figure>"), len(self.pictures), "thumbnails are no pictures of the page")

    def test_colours_stay_as_they_are_and_a_colour_profile_is_converted(self):
        if not shutil.which("vips"):
            self.skipTest("skipped: vips is missing (Debian: libvips-tools; tools/install-test-deps.sh installs it)")
        flat = os.path.join(self.dir, "flat")
        os.mkdir(flat)
        # Flat colours without a colour profile, as most camera and phone pictures are: the thumbnail has
        # the same colour, give or take what JPEG at quality 80 and lossy WebP change.
        colours = [(0, 0, 254), (74, 125, 214), (0, 200, 0), (255, 0, 0)]
        expected = {}
        for colour in colours:
            for extension in ("jpg", "png", "webp"):
                name = "flat %d %d %d.%s" % (*colour, extension)
                magick("-size", "64x48", "xc:rgb(%d,%d,%d)" % colour, "-quality", "95", os.path.join(flat, name))
                expected[name.replace(".", "_t.")] = colour
        # The same green stored with a Display P3 profile: its numbers differ (about 90,197,58), its colour
        # does not, and the thumbnail has it in sRGB.
        subprocess.run(["vips", "icc_transform", os.path.join(flat, "flat 0 200 0.png"), os.path.join(flat, "p3.png"),
                        "p3", "--input-profile", "srgb"], check=True, capture_output=True)
        stored = colour_at(os.path.join(flat, "p3.png"), 5, 5)
        self.assertGreater(stored[0], 60, "the fixture is no P3 picture")
        expected["p3_t.png"] = (0, 200, 0)
        result = run_tavo(flat, capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        shown = {name: colour_at(os.path.join(flat, name), 32, 24) for name in expected}
        wrong = {name: (shown[name], colour) for name, colour in expected.items()
                 if any(abs(a - b) > 6 for a, b in zip(shown[name], colour))}
        self.assertEqual(wrong, {}, "thumbnail's colour, picture's colour")

    def test_second_run_keeps_them_and_a_changed_picture_gets_a_new_one(self):
        self.make()
        thumbnails = [name for name in os.listdir(self.dir) if "_t." in name]
        before = {name: os.stat(self.path(name)).st_mtime_ns for name in thumbnails}

        again = self.make()
        self.assertIn("Thumbnails: 0 made, 4 up to date, 1 failed.\n", again.stdout)
        self.assertEqual({name: os.stat(self.path(name)).st_mtime_ns for name in thumbnails}, before)

        magick("-size", "600x600", "xc:black", self.path("Screen Shot.PNG"))
        changed = self.make()
        self.assertIn("Thumbnails: 1 made, 3 up to date, 1 failed.\n", changed.stdout)
        self.assertEqual(size_of(self.path("Screen Shot_t.PNG")), (192, 192))

    def test_a_photo_named_like_a_thumbnail_is_kept_and_a_real_thumbnail_replaced(self):
        # Both older than their pictures: a photo that only has a thumbnail's name, and an old thumbnail.
        # The photo is larger than any thumbnail, yet no larger than 1,024 pixels.
        magick("-size", "800x600", "plasma:", "-quality", "90", self.path("photo_t.jpg"))
        magick("-size", "256x192", "xc:white", self.path("Screen Shot_t.PNG"))
        magick("-size", "768x192", "xc:white", self.path("pano_t.webp"))
        for name in ("photo_t.jpg", "Screen Shot_t.PNG", "pano_t.webp"):
            os.utime(self.path(name), (AN_HOUR_AGO - 60, AN_HOUR_AGO - 60))
        photo = digest(self.path("photo_t.jpg"))

        result = self.make()
        self.assertEqual(digest(self.path("photo_t.jpg")), photo)
        self.assertIn("tavo: cannot make a thumbnail of photo_t.jpg: kept: larger than a thumbnail\n", result.stderr)
        self.assertEqual(size_of(self.path("Screen Shot_t.PNG")), (480, 192))
        self.assertEqual(size_of(self.path("pano_t.webp")), (768, 77))
        self.assertIn("Thumbnails: 3 made, 0 up to date, 2 failed.\n", result.stdout)

    def test_a_picture_dated_in_the_future_keeps_its_thumbnail(self):
        next_year = time.time() + 365 * 86400
        os.utime(self.path("photo.jpg"), (next_year, next_year))
        self.make()
        self.assertGreater(os.stat(self.path("photo_t.jpg")).st_mtime, next_year)
        self.assertIn("Thumbnails: 0 made, 4 up to date, 1 failed.\n", self.make().stdout)

        # Edited since: the picture is dated now, its old thumbnail still in the future.
        magick("-size", "600x600", "xc:blue", self.path("photo.jpg"))
        self.assertIn("Thumbnails: 1 made, 3 up to date, 1 failed.\n", self.make().stdout)
        self.assertEqual(size_of(self.path("photo_t.jpg")), (192, 192))
        self.assertIn("Thumbnails: 0 made, 4 up to date, 1 failed.\n", self.make().stdout)

    def test_progress_bar_redrawn_in_place_on_a_terminal(self):
        controller, terminal = pty.openpty()
        result = run_tavo(self.dir, stdout=subprocess.DEVNULL, stderr=terminal)
        os.close(terminal)
        shown = b""
        try:
            while chunk := os.read(controller, 4096):
                shown += chunk
        except OSError:  # the terminal's other end is closed and all is read
            pass
        os.close(controller)
        self.assertEqual(result.returncode, 0)
        text = shown.decode()
        self.assertIn("\r\x1b[Ktavo: cannot make a thumbnail of broken.jpg: ", text)
        self.assertRegex(text, r"\rThumbnails \[#{30}\] 5/5  [0-9.]+/s\x1b\[K\r?\n$")
        self.assertNotIn("Thumbnail 1/5", text)

    def test_without_the_picture_library_every_picture_fails_and_the_page_is_still_written(self):
        alone = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, alone)
        program = shutil.copy(TAVO, alone)  # without tavo-vips.so beside it
        result = run_tavo(self.dir, program=program, capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("tavo: cannot make a thumbnail of photo.jpg: ", result.stderr)
        self.assertIn("tavo-vips.so", result.stderr)
        self.assertIn("Thumbnails: 0 made, 0 up to date, 5 failed.\n", result.stdout)
        self.assertTrue(os.path.exists(self.path(PAGE)))

    def test_without_ffmpeg_the_summary_says_what_to_install_on_linux(self):
        alone = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, alone)
        program = shutil.copy(TAVO, alone)
        shutil.copy(os.path.join(os.path.dirname(TAVO), "tavo-vips.so"), alone)  # without tavo-frames.so
        with open(self.path("clip.mp4"), "wb") as f:
            f.write(b"\0\0\0\x18ftypmp42")
        result = run_tavo(self.dir, program=program, capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("tavo: cannot make a thumbnail of clip.mp4: videos need FFmpeg's libraries: ", result.stderr)
        self.assertIn("Thumbnails: 4 made, 0 up to date, 2 failed.\n"
                      "Videos need FFmpeg's libraries (libavformat, libavcodec, libswscale) with a decoder for their "
                      "codec: install them from the system's packages, then make the thumbnails again.\n", result.stdout)
        self.assertNotIn("Windows", result.stdout)


if __name__ == "__main__":
    unittest.main()
