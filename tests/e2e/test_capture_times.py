"""Capture times read from real files, as a phone, a camera and their programs write them: EXIF
written by exiftool into JPEG, PNG and WebP and kept by libvips in HEIC and AVIF, clips written by
ffmpeg with an iPhone's local time and zone or an Android's UTC time, and bad dates and cut files."""
import os
import shutil
import subprocess
import tempfile
import unittest
from datetime import datetime, timezone

DRIVER = os.environ["TAVO_CAPTURE_TIME_DRIVER"]
TOOLS = ("exiftool", "ffmpeg", "vips", "convert", "cwebp")


def run(*args):
    subprocess.run(args, check=True, capture_output=True)


def exiftool(path, *tags):
    run("exiftool", "-q", "-overwrite_original", *tags, path)


def local_seconds(text):
    """The wall-clock reading counted as if it were UTC, by Python's own calendar."""
    return int(datetime.strptime(text, "%Y-%m-%d %H:%M:%S").replace(tzinfo=timezone.utc).timestamp())


def clip(path, *options):
    run("ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=160x90:rate=10:duration=1",
        "-c:v", "libx264", "-pix_fmt", "yuv420p", *options, path)


class CaptureTimes(unittest.TestCase):
    def setUp(self):
        missing = [tool for tool in TOOLS if not shutil.which(tool)]
        if missing:
            self.skipTest(f"skipped: {', '.join(missing)} not installed (tools/install-test-deps.sh)")
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder)

    def path(self, name):
        return os.path.join(self.folder, name)

    def picture(self, name, *tags):
        """A small JPEG (or PNG, WebP by the name) with the given tags written by exiftool."""
        jpeg = self.path(name + ".source.jpg")
        run("convert", "-size", "64x48", "gradient:red-blue", jpeg)
        target = self.path(name)
        if name.endswith(".png"):
            run("convert", jpeg, target)
        elif name.endswith(".webp"):
            run("cwebp", "-quiet", jpeg, "-o", target)
        else:
            shutil.copy(jpeg, target)
        os.remove(jpeg)
        if tags:
            exiftool(target, *tags)
        return target

    def replace_bytes(self, name, old, new):
        with open(self.path(name), "rb") as file:
            data = file.read()
        self.assertIn(old, data)
        with open(self.path(name), "wb") as file:
            file.write(data.replace(old, new))

    def cut(self, source, name, keep):
        with open(self.path(source), "rb") as file:
            data = file.read()
        with open(self.path(name), "wb") as file:
            file.write(data[:keep] if keep >= 0 else data[:len(data) + keep])

    def test_each_kind_of_file_and_date(self):
        phone_tags = ("-DateTimeOriginal=2025:06:14 18:00:00", "-SubSecTimeOriginal=45",
                      "-OffsetTimeOriginal=+02:00")
        june = local_seconds("2025-06-14 18:00:00")
        self.picture("phone.jpg", *phone_tags)
        run("vips", "heifsave", self.path("phone.jpg"), self.path("phone.HEIC"), "--Q", "50")
        run("vips", "heifsave", self.path("phone.jpg"), self.path("phone.avif"), "--compression", "av1")
        self.picture("camera.JPG", "-DateTimeOriginal=2024:12:31 23:59:58")
        self.picture("created.jpg", "-CreateDate=2023:03:04 05:06:07", "-OffsetTimeDigitized=-05:00")
        self.picture("modified.jpg", "-ModifyDate=2022:02:03 04:05:06", "-OffsetTime=+09:00")
        self.picture("xmp_only.jpg", "-XMP-photoshop:DateCreated=2021:01:02 03:04:05+01:00")
        self.picture("screenshot.png")
        self.picture("exif.png", *phone_tags)
        self.picture("xmp.png", "-XMP-xmp:CreateDate=2025:06:14 18:00:00+02:00")
        self.picture("phone.webp", *phone_tags)
        # exiftool refuses dates that cannot be, as a camera without a clock writes them: patched in.
        self.picture("zeros.jpg", "-DateTimeOriginal=2025:06:14 18:00:00")
        self.replace_bytes("zeros.jpg", b"2025:06:14 18:00:00", b"0000:00:00 00:00:00")
        self.picture("month13.jpg", "-DateTimeOriginal=2025:06:14 18:00:00", "-CreateDate=2025:06:15 07:00:00")
        self.replace_bytes("month13.jpg", b"2025:06:14 18:00:00", b"2025:13:14 18:00:00")
        self.picture("epoch.jpg", "-DateTimeOriginal=1970:01:01 00:00:00")
        self.cut("phone.jpg", "cut.jpg", 40)
        self.cut("phone.HEIC", "cut.HEIC", 200)
        iphone = ("-metadata", "com.apple.quicktime.creationdate=2025-06-14T18:05:00+0200",
                  "-movflags", "use_metadata_tags")
        clip(self.path("iphone.MOV"), *iphone)
        clip(self.path("iphone_streamable.MOV"), *iphone[:3], "use_metadata_tags+faststart")
        clip(self.path("android.mp4"), "-metadata", "creation_time=2025-06-14T16:05:00Z")
        clip(self.path("no_date.m4v"))
        # The movie box lies at the end: a clip cut inside its last box keeps the movie header.
        self.cut("android.mp4", "android_cut.mp4", -40)

        zoned = ("local_zoned", june, 450, 120)
        expected = {
            "phone.jpg": zoned,
            "phone.HEIC": zoned,
            "phone.avif": zoned,
            "camera.JPG": ("local", local_seconds("2024-12-31 23:59:58"), 0, 0),
            "created.jpg": ("local_zoned", local_seconds("2023-03-04 05:06:07"), 0, -300),
            "modified.jpg": ("local_zoned", local_seconds("2022-02-03 04:05:06"), 0, 540),
            "xmp_only.jpg": ("local_zoned", local_seconds("2021-01-02 03:04:05"), 0, 60),
            "screenshot.png": None,
            "exif.png": zoned,
            "xmp.png": ("local_zoned", june, 0, 120),
            "phone.webp": zoned,
            "zeros.jpg": None,
            "month13.jpg": ("local", local_seconds("2025-06-15 07:00:00"), 0, 0),
            "epoch.jpg": None,
            "cut.jpg": None,
            "cut.HEIC": None,
            "iphone.MOV": ("local_zoned", local_seconds("2025-06-14 18:05:00"), 0, 120),
            "iphone_streamable.MOV": ("local_zoned", local_seconds("2025-06-14 18:05:00"), 0, 120),
            "android.mp4": ("utc", local_seconds("2025-06-14 16:05:00"), 0, 0),
            "no_date.m4v": None,
            "android_cut.mp4": ("utc", local_seconds("2025-06-14 16:05:00"), 0, 0),
        }
        output = subprocess.run([DRIVER, "times", self.folder], check=True, capture_output=True, text=True).stdout
        found = {}
        for line in output.splitlines():
            path, *fields = line.split("\t")
            found[os.path.basename(path)] = None if fields == ["none"] else (
                fields[0], int(fields[1]), int(fields[2]), int(fields[3]))
        for name, time in expected.items():
            with self.subTest(name):
                self.assertEqual(found.get(name, "missing"), time)


if __name__ == "__main__":
    unittest.main()
