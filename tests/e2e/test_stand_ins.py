"""The thumbnail module's stand-ins on real files: HEIC photos made by libvips (turned, tiled, with a
depth map, huge) and clips made by ffmpeg (H.264, HEVC, VP9, turned, mirrored, starting black, cut
short, cover art), and bad input (hostile tables among it)."""
import json
import os
import shutil
import struct
import subprocess
import tempfile
import time
import unittest

BUILD = os.path.dirname(os.environ["TAVO_BIN"])
DRIVER = os.environ["TAVO_STAND_IN_DRIVER"]
MODULE = os.path.join(BUILD, "tavo-vips.so")
THUMBNAIL_HEIGHT, DISPLAY_COPY_LONG_SIDE = 192, 2560
MISSING_VIDEO = 3  # MissingDecoder::video


def run(*args):
    subprocess.run(args, check=True, capture_output=True)


def vips(*args):
    run("vips", *args)


def ffmpeg(*args):
    run("ffmpeg", "-v", "error", "-y", *args)


def size_of(path):
    return tuple(int(subprocess.check_output(["vipsheader", "-f", field, path])) for field in ("width", "height"))


def colour_at(path, x, y):
    return [round(float(n)) for n in subprocess.check_output(["vips", "getpoint", path, str(x), str(y)]).split()]


def average(path):
    return float(subprocess.check_output(["vips", "avg", path]))


def private_tags(path):
    """Tags that tell more than the pixels: camera, place, colour profile, any EXIF or XMP."""
    tags = json.loads(subprocess.check_output(["exiftool", "-j", "-G", path]))[0]
    return [tag for tag in tags if tag.split(":")[0] in ("EXIF", "XMP", "ICC_Profile", "IPTC", "MakerNotes")
            or "GPS" in tag or "Make" in tag]


# A HEIF file from its parts, as phones write them and libvips cannot: a grid of tiles, a rotation
# property, an auxiliary depth image.
def box(kind, payload):
    return struct.pack(">I4s", 8 + len(payload), kind) + payload


def full_box(kind, flags, payload, version=0):
    return box(kind, struct.pack(">I", version << 24 | flags) + payload)


def children(data, start, end):
    while start < end:
        size, kind = struct.unpack(">I4s", data[start:start + 8])
        yield kind, start, start + size
        start += size


def coded_image(path):
    """The primary image of a HEIC that libvips wrote: its hvcC box and its coded bytes."""
    with open(path, "rb") as f:
        data = f.read()
    meta = next((s, e) for k, s, e in children(data, 0, len(data)) if k == b"meta")
    boxes = {k: (s, e) for k, s, e in children(data, meta[0] + 12, meta[1])}
    primary = struct.unpack(">H", data[boxes[b"pitm"][0] + 12:boxes[b"pitm"][0] + 14])[0]
    iprp = boxes[b"iprp"]
    ipco = next((s, e) for k, s, e in children(data, iprp[0] + 8, iprp[1]) if k == b"ipco")
    hvcc = next(data[s:e] for k, s, e in children(data, ipco[0] + 8, ipco[1]) if k == b"hvcC")
    at = boxes[b"iloc"][0] + 8
    version = data[at]
    offset_size, length_size, base_size = data[at + 4] >> 4, data[at + 4] & 15, data[at + 5] >> 4
    index_size = data[at + 5] & 15 if version else 0
    count_size = 4 if version == 2 else 2
    count = int.from_bytes(data[at + 6:at + 6 + count_size], "big")
    at += 6 + count_size

    def number(size):
        nonlocal at
        at += size
        return int.from_bytes(data[at - size:at], "big")

    for _ in range(count):
        item = number(count_size)
        if version:
            number(2)
        number(2)
        base = number(base_size)
        extents = [(number(index_size), number(offset_size), number(length_size))[1:] for _ in range(number(2))]
        if item == primary:
            return hvcc, b"".join(data[base + o:base + o + n] for o, n in extents)
    raise ValueError("no primary image in " + path)


def write_heif(path, items, primary, references=()):
    """items: (id, type, data, [property boxes], hidden); references: (type, from, [to...])."""
    properties, associations = [], b""
    for item_id, _, _, boxes, _ in items:
        indices = []
        for prop in boxes:
            properties.append(prop)
            indices.append(len(properties) | (0x80 if prop[4:8] == b"irot" else 0))
        associations += struct.pack(">HB", item_id, len(indices)) + bytes(indices)
    infos = b"".join(full_box(b"infe", hidden, struct.pack(">HH4s", item_id, 0, kind) + b"\0", version=2)
                     for item_id, kind, _, _, hidden in items)
    refs = b"".join(box(kind, struct.pack(">HH", source, len(targets)) + b"".join(struct.pack(">H", t) for t in targets))
                    for kind, source, targets in references)

    def meta(offsets):
        iloc = struct.pack(">BBH", 0x44, 0, len(items)) + b"".join(
            struct.pack(">HHHII", item_id, 0, 1, offset, len(data))
            for (item_id, _, data, _, _), offset in zip(items, offsets))
        return full_box(b"meta", 0, full_box(b"hdlr", 0, b"\0" * 4 + b"pict" + b"\0" * 13) +
                        full_box(b"pitm", 0, struct.pack(">H", primary)) +
                        full_box(b"iinf", 0, struct.pack(">H", len(items)) + infos) +
                        (full_box(b"iref", 0, refs) if refs else b"") +
                        box(b"iprp", box(b"ipco", b"".join(properties)) + full_box(b"ipma", 0, struct.pack(">I", len(items)) + associations)) +
                        full_box(b"iloc", 0, iloc))

    ftyp = box(b"ftyp", b"heic" + b"\0\0\0\0" + b"mif1heic")
    offset = len(ftyp) + len(meta([0] * len(items))) + 8
    offsets = []
    for item in items:
        offsets.append(offset)
        offset += len(item[2])
    with open(path, "wb") as f:
        f.write(ftyp + meta(offsets) + box(b"mdat", b"".join(item[2] for item in items)))


def ispe(width, height):
    return full_box(b"ispe", 0, struct.pack(">II", width, height))


def set_rotation(path, clockwise):
    """Writes a rotation into the video track's tkhd display matrix, as phones do (ffmpeg 5.1 cannot);
    "mirror" mirrors left to right, as a front camera may."""
    with open(path, "r+b") as f:
        data = bytearray(f.read())
        at = data.find(b"tkhd") + 4
        matrix_at = at + (4 + 32 + 8 + 8 if data[at] == 1 else 4 + 20 + 8 + 8)
        one, minus_one = 0x10000, 0xFFFF0000
        a, b, c, d = {90: (0, one, minus_one, 0), 180: (minus_one, 0, 0, minus_one), 270: (0, minus_one, one, 0),
                      "mirror": (minus_one, 0, 0, one)}[clockwise]
        # The matrix is a b u / c d v / x y w, 32 bits each.
        data[matrix_at:matrix_at + 8] = struct.pack(">II", a, b)
        data[matrix_at + 12:matrix_at + 20] = struct.pack(">II", c, d)
        f.seek(0)
        f.write(data)


def with_edit_list(path, entries):
    """Gives the first track an edit list of that many entries, each showing the whole movie again (the
    movie box is at the end, so no offset into the media moves)."""
    with open(path, "rb") as f:
        data = f.read()
    moov = next((s, e) for k, s, e in children(data, 0, len(data)) if k == b"moov")
    mvhd = next(s for k, s, e in children(data, moov[0] + 8, moov[1]) if k == b"mvhd")
    duration = struct.unpack(">I", data[mvhd + 24:mvhd + 28])[0]
    trak = next((s, e) for k, s, e in children(data, moov[0] + 8, moov[1]) if k == b"trak")
    edits = box(b"edts", full_box(b"elst", 0, struct.pack(">I", entries) + struct.pack(">IiHH", duration, 0, 1, 0) * entries))
    inner = b"".join(data[s:e] for k, s, e in children(data, trak[0] + 8, trak[1]) if k != b"edts")
    tkhd_end = struct.unpack(">I", inner[:4])[0]  # the track header comes first
    track = box(b"trak", inner[:tkhd_end] + edits + inner[tkhd_end:])
    with open(path, "wb") as f:
        f.write(data[:moov[0]] + box(b"moov", data[moov[0] + 8:trak[0]] + track + data[trak[1]:moov[1]]) + data[moov[1]:])


def with_sample_count(path, count):
    """Declares count samples of one byte each, all in the first chunk: a few bytes changed, whatever the
    file holds."""
    with open(path, "r+b") as f:
        data = bytearray(f.read())
        at = data.find(b"stsz")
        data[at + 8:at + 16] = struct.pack(">II", 1, count)
        at = data.find(b"stsc")
        data[at + 12:at + 24] = struct.pack(">III", 1, count, 1)
        f.seek(0)
        f.write(data)


class StandIns(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        missing = [tool for tool in ("vips", "vipsheader", "ffmpeg", "ffprobe", "exiftool") if not shutil.which(tool)]
        if missing:
            raise unittest.SkipTest("skipped: not installed: " + ", ".join(missing) + " (Debian: libvips-tools, ffmpeg, "
                                    "libimage-exiftool-perl; tools/install-test-deps.sh installs them)")
        if not os.path.exists(os.path.join(BUILD, "tavo-frames.so")):
            raise unittest.SkipTest("skipped: tavo-frames.so was not built (FFmpeg's development files are missing)")

    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.dir)

    def path(self, name):
        return os.path.join(self.dir, name)

    def shrink(self, jobs, module=MODULE):
        """Runs (kind, file) jobs in the module: each job's output file or its error, and the run's peak
        memory in KiB."""
        out = tempfile.mkdtemp(dir=self.dir)
        with tempfile.TemporaryFile("w+") as stdout, tempfile.TemporaryFile("w+") as stderr:
            driver = subprocess.Popen([DRIVER, module, out] + [f"{kind}:{self.path(name)}" for kind, name in jobs],
                                      stdout=stdout, stderr=stderr)
            _, status, usage = os.wait4(driver.pid, 0)
            driver.returncode = os.waitstatus_to_exitcode(status)
            stdout.seek(0)
            stderr.seek(0)
            lines, errors = stdout.read().splitlines(), stderr.read()
        self.assertEqual(driver.returncode, 0, errors)
        self.assertEqual(errors, "", "the libraries' own messages would break the progress bar")
        outcomes = []
        for number, line in enumerate(lines):
            index, state = line.split(" ", 1)
            self.assertEqual(int(index), number)
            outcomes.append(os.path.join(out, index) if state == "ok" else state)
        self.assertEqual(len(outcomes), len(jobs), lines)
        self.peak_kib = usage.ru_maxrss
        return outcomes

    # A landscape photo: red on top, blue below, with a GPS position and a camera maker.
    def photo(self, name, width=600, height=400):
        half = height // 2
        vips("black", self.path("red.v"), str(width), str(half), "--bands", "3")
        vips("linear", self.path("red.v"), self.path("top.v"), "1 1 1", "200 20 20", "--uchar")
        vips("linear", self.path("red.v"), self.path("bottom.v"), "1 1 1", "20 20 200", "--uchar")
        vips("join", self.path("top.v"), self.path("bottom.v"), self.path("photo.jpg"), "vertical")
        run("exiftool", "-q", "-overwrite_original", "-GPSLatitude=48.137", "-GPSLatitudeRef=N", "-GPSLongitude=11.575",
            "-GPSLongitudeRef=E", "-Make=Phone Maker", self.path("photo.jpg"))
        vips("heifsave", self.path("photo.jpg"), self.path(name), "--Q", "50")
        return self.path(name)

    def tiled_black_photo(self, name, width, height, tile=2048):
        """A black HEIC of width x height as phones store photos, in tiles, each the same few hundred
        coded bytes: the file takes a few kilobytes whatever it declares."""
        if not os.path.exists(self.path("black tile.heic")):
            vips("black", self.path("black tile.v"), str(tile), str(tile), "--bands", "3")
            vips("heifsave", self.path("black tile.v"), self.path("black tile.heic"), "--Q", "10")
        hvcc, coded = coded_image(self.path("black tile.heic"))
        columns, rows = -(-width // tile), -(-height // tile)
        tiles = columns * rows
        grid = struct.pack(">BBBBHH", 0, 0, rows - 1, columns - 1, width, height)
        write_heif(self.path(name), [(i + 1, b"hvc1", coded, [hvcc, ispe(tile, tile)], 1) for i in range(tiles)] +
                   [(tiles + 1, b"grid", grid, [ispe(width, height)], 0)], tiles + 1,
                   [(b"dimg", tiles + 1, list(range(1, tiles + 1)))])
        return self.path(name)

    def test_photos_of_48_megapixels_decode_one_at_a_time(self):
        # Decoding a HEIC holds its whole picture: two at once took twice the memory of one.
        for name in ("48 megapixels.HEIC", "another.HEIC"):
            self.tiled_black_photo(name, 8064, 6048)
        self.assertLess(os.path.getsize(self.path("another.HEIC")), 64 * 1024)
        alone = self.shrink([("display_copy", "48 megapixels.HEIC"), ("thumbnail", "48 megapixels.HEIC")])
        peak_alone = self.peak_kib
        both = self.shrink([(kind, name) for name in ("48 megapixels.HEIC", "another.HEIC")
                            for kind in ("display_copy", "thumbnail")])
        for made, size in zip(alone + both, [(2560, 1920), (256, 192)] * 3):
            self.assertTrue(os.path.isfile(made), made)
            self.assertEqual(size_of(made), size)
        self.assertLess(self.peak_kib, 1.4 * peak_alone, "peak memory in KiB of two photos, against one alone")

    def test_photo_stand_ins_are_upright_small_and_without_metadata(self):
        self.photo("plain.HEIC")
        self.photo("wide.heif", 2700, 300)  # larger than the display copy: shrunk to 2560
        self.photo("small.HEIC", 300, 200)  # smaller: never enlarged
        hvcc, coded = coded_image(self.photo("source.heic"))
        # Turned a quarter clockwise, as a phone held upright writes it: irot counts anticlockwise.
        write_heif(self.path("turned.HEIC"), [(1, b"hvc1", coded, [hvcc, ispe(600, 400), box(b"irot", b"\3")], 0)], 1)
        # A grid of 2 x 2 tiles, as every phone photo is, cropped to 500 x 400.
        tiles = []
        for row in range(2):
            for column in range(2):
                vips("extract_area", self.path("photo.jpg"), self.path("tile.jpg"), str(column * 256), str(row * 200), "256", "200")
                vips("embed", self.path("tile.jpg"), self.path("tile.v"), "0", "0", "256", "256", "--extend", "copy")
                vips("heifsave", self.path("tile.v"), self.path("tile.heic"), "--Q", "50")
                tiles.append(coded_image(self.path("tile.heic")))
        grid = struct.pack(">BBBBHH", 0, 0, 1, 1, 500, 400)
        write_heif(self.path("grid.HEIC"),
                   [(i + 1, b"hvc1", data, [h, ispe(256, 256)], 1) for i, (h, data) in enumerate(tiles)] +
                   [(5, b"grid", grid, [ispe(500, 400)], 0)], 5, [(b"dimg", 5, [1, 2, 3, 4])])
        # A photo with a depth map: an auxiliary image of its own.
        vips("heifsave", self.path("tile.v"), self.path("depth.heic"), "--Q", "50")
        depth_hvcc, depth = coded_image(self.path("depth.heic"))
        write_heif(self.path("depth.HEIC"),
                   [(1, b"hvc1", coded, [hvcc, ispe(600, 400)], 0),
                    (2, b"hvc1", depth, [depth_hvcc, ispe(256, 256),
                                         full_box(b"auxC", 0, b"urn:mpeg:hevc:2015:auxid:2\0")], 1)],
                   1, [(b"auxl", 2, [1])])
        shutil.copy(self.path("plain.HEIC"), self.path("IMG_\xff\xfe.HEIC".encode("latin-1").decode("utf-8", "surrogateescape")))
        photos = {"plain.HEIC": ((288, 192), (600, 400)), "wide.heif": ((768, 85), (2560, 284)),
                  "small.HEIC": ((288, 192), (300, 200)), "turned.HEIC": ((128, 192), (400, 600)),
                  "grid.HEIC": ((240, 192), (500, 400)), "depth.HEIC": ((288, 192), (600, 400)),
                  os.fsdecode(b"IMG_\xff\xfe.HEIC"): ((288, 192), (600, 400))}
        # A display copy and a thumbnail of the same photo are made together; each alone as well.
        together = self.shrink([(kind, name) for name in photos for kind in ("display_copy", "thumbnail")])
        alone = self.shrink([("thumbnail", "turned.HEIC"), ("display_copy", "grid.HEIC")])
        for index, (name, (thumbnail_size, copy_size)) in enumerate(photos.items()):
            copy, thumbnail = together[2 * index], together[2 * index + 1]
            for made, size in ((copy, copy_size), (thumbnail, thumbnail_size)):
                self.assertTrue(os.path.isfile(made), f"{name}: {made}")
                self.assertEqual(subprocess.check_output(["vipsheader", "-f", "vips-loader", made]).strip(), b"jpegload")
                self.assertEqual(size_of(made), size, name)
                self.assertEqual(private_tags(made), [], name)
            # Upright and in its colours: red on top, blue below; turned, red is on the right.
            width, height = copy_size
            top, bottom = (colour_at(copy, width - 5, height // 2), colour_at(copy, 5, height // 2)) if name == "turned.HEIC" \
                else (colour_at(copy, width // 2, 5), colour_at(copy, width // 2, height - 5))
            self.assertGreater(top[0], top[2] + 120, f"{name}: {top}")
            self.assertGreater(bottom[2], bottom[0] + 120, f"{name}: {bottom}")
        self.assertEqual(size_of(alone[0]), (128, 192))
        self.assertEqual(size_of(alone[1]), (500, 400))
        self.assertEqual(subprocess.check_output(["exiftool", "-s3", "-GPSLatitude", self.path("plain.HEIC")]).strip(),
                         b"48 deg 8' 13.20\" N", "the original has a GPS position")

    def test_avif_thumbnails_in_their_own_format(self):
        self.photo("photo.heic")
        vips("heifsave", self.path("photo.jpg"), self.path("photo.avif"), "--compression", "av1", "--Q", "50")
        (thumbnail,) = self.shrink([("avif", "photo.avif")])
        self.assertEqual(subprocess.check_output(["vipsheader", "-f", "heif-compression", thumbnail]).strip(), b"av1")
        self.assertEqual(size_of(thumbnail), (288, 192))
        self.assertEqual(private_tags(thumbnail), [])

    def clip(self, name, *args, size="640x360", seconds=3, codec=("-c:v", "libx264", "-pix_fmt", "yuv420p")):
        ffmpeg("-f", "lavfi", "-i", f"testsrc=size={size}:rate=25:duration={seconds}", *args, *codec, self.path(name))

    def test_posters_are_upright_frames_a_second_in_and_not_black(self):
        # Green for the first 0.9 seconds, so that a poster of the first frame shows.
        self.clip("h264.mp4", "-vf", "drawbox=c=green:t=fill:enable='lt(t,0.9)'")
        self.clip("hevc.MOV", codec=("-c:v", "libx265", "-tag:v", "hvc1", "-x265-params", "log-level=error"))
        self.clip("vp9.webm", codec=("-c:v", "libvpx-vp9", "-deadline", "realtime"))
        self.clip("portrait.m4v")
        set_rotation(self.path("portrait.m4v"), 90)
        self.assertEqual(subprocess.check_output(["ffprobe", "-v", "error", "-select_streams", "v",
                                                  "-show_entries", "stream_side_data=rotation", "-of", "csv=p=0",
                                                  self.path("portrait.m4v")]).strip(), b"-90")
        self.clip("upside down.mov")
        set_rotation(self.path("upside down.mov"), 180)
        # Black for two seconds, then the picture fades in at once.
        self.clip("starts black.mp4", "-vf", "fade=t=in:st=2:d=0.04", seconds=4)
        self.clip("short.mp4", seconds=0.4)  # ten frames: the first is taken
        self.clip("mirrored.mp4")
        set_rotation(self.path("mirrored.mp4"), "mirror")
        self.assertEqual(subprocess.check_output(["ffprobe", "-v", "error", "-select_streams", "v",
                                                  "-show_entries", "stream_side_data=rotation", "-of", "csv=p=0",
                                                  self.path("mirrored.mp4")]).strip(), b"-180")
        # Copied part-way: its index, at the start, lists frames past its end, the key frame at 1 s too.
        self.clip("whole.mp4", "-g", "12", "-movflags", "+faststart", seconds=6)
        with open(self.path("whole.mp4"), "rb") as f:
            whole = f.read()
        with open(self.path("cut short.mp4"), "wb") as f:
            f.write(whole[:len(whole) * 15 // 100])
        # Sound with cover art, which the demuxer keeps beside the stream as its one picture.
        vips("black", self.path("cover.v"), "64", "48", "--bands", "3")
        vips("linear", self.path("cover.v"), self.path("cover.png"), "1 1 1", "250 160 0", "--uchar")
        ffmpeg("-f", "lavfi", "-i", "sine=duration=3", "-i", self.path("cover.png"), "-map", "0:a", "-map", "1:v",
               "-c:a", "aac", "-c:v", "mjpeg", "-disposition:v:0", "attached_pic", self.path("cover art.m4a"))
        self.clip("anamorphic.mp4", "-vf", "setsar=2", size="320x360")  # shown 640 wide
        shutil.copy(self.path("h264.mp4"), os.fsdecode(os.path.join(os.fsencode(self.dir), b"clip \xff.mp4")))
        posters = {"h264.mp4": (341, 192), "hevc.MOV": (341, 192), "vp9.webm": (341, 192), "portrait.m4v": (108, 192),
                   "upside down.mov": (341, 192), "starts black.mp4": (341, 192), "short.mp4": (341, 192),
                   "anamorphic.mp4": (341, 192), os.fsdecode(b"clip \xff.mp4"): (341, 192), "mirrored.mp4": (341, 192),
                   "cut short.mp4": (341, 192), "cover art.m4a": (64, 48)}
        made = self.shrink([("poster", name) for name in posters])
        for (name, size), poster in zip(posters.items(), made):
            self.assertTrue(os.path.isfile(poster), f"{name}: {poster}")
            self.assertEqual(subprocess.check_output(["vipsheader", "-f", "vips-loader", poster]).strip(), b"jpegload")
            self.assertEqual(size_of(poster), size, name)
            self.assertEqual(private_tags(poster), [], name)
            self.assertGreater(average(poster), 40, f"{name}: a black poster")
        # The test pattern's colour bars run left to right, white at the right end after black on the
        # left: turned a quarter clockwise they run top to bottom, turned by a half right to left.
        def brightness(path, x, y):
            return sum(colour_at(path, x, y))
        first, portrait, upside_down, mirrored, cover = made[0], made[3], made[4], made[9], made[11]
        self.assertGreater(brightness(first, 337, 40), brightness(first, 3, 40) + 300)
        self.assertGreater(brightness(portrait, 85, 188), brightness(portrait, 85, 3) + 300)
        self.assertGreater(brightness(upside_down, 3, 150), brightness(upside_down, 337, 150) + 300)
        # Mirrored, the bars run right to left at the top, where they are, not at the bottom.
        self.assertGreater(brightness(mirrored, 3, 40), brightness(mirrored, 337, 40) + 300)
        for got, expected in zip(colour_at(mirrored, 3, 150), colour_at(first, 337, 150)):
            self.assertAlmostEqual(got, expected, delta=40)
        self.assertGreater(colour_at(cover, 32, 24)[0], 200)

    def test_bad_input_fails_alone_and_the_rest_goes_on(self):
        self.photo("good.HEIC")
        self.clip("good.mp4")
        with open(self.path("good.HEIC"), "rb") as f:
            photo = f.read()
        with open(self.path("truncated.HEIC"), "wb") as f:
            f.write(photo[:len(photo) // 2])
        with open(self.path("good.mp4"), "rb") as f:
            clip = f.read()
        with open(self.path("truncated.mp4"), "wb") as f:
            f.write(clip[:len(clip) // 2])  # ffmpeg writes the index at the end: it is gone
        open(self.path("empty.mov"), "wb").close()
        os.mkdir(self.path("folder.mov"))
        os.mkfifo(self.path("pipe.mov"))
        os.mkfifo(self.path("pipe.HEIC"))
        ffmpeg("-f", "lavfi", "-i", "sine=duration=1", "-c:a", "aac", self.path("audio only.mp4"))
        # A clip larger than posters are taken from, and one larger than the decoder takes at all (its
        # container and its frame say 16384 x 16384, the coded frame is 16 x 16).
        ffmpeg("-f", "lavfi", "-i", "color=gray:s=8192x8192:d=0.04:r=25", "-frames:v", "1", "-c:v", "libx264",
               "-preset", "ultrafast", "-pix_fmt", "yuv420p", self.path("8192.mp4"))
        ffmpeg("-f", "lavfi", "-i", "color=gray:s=16x16:d=0.04:r=25", "-frames:v", "1", "-c:v", "mjpeg", self.path("16384.mov"))
        with open(self.path("16384.mov"), "r+b") as f:
            data = bytearray(f.read())
            entry = data.find(b"stsd") + 12
            data[entry + 32:entry + 36] = struct.pack(">HH", 16384, 16384)
            frame = data.find(b"\xff\xc0")
            data[frame + 5:frame + 9] = struct.pack(">HH", 16384, 16384)
            f.seek(0)
            f.write(data)
        # Tables that declare an index of gigabytes: an edit list that shows the clip 60,000 times
        # (700 KB), and a sample table of 20 million one-byte samples (a few bytes changed).
        self.clip("long edit list.mp4", size="64x64", seconds=10)
        with_edit_list(self.path("long edit list.mp4"), 60000)
        self.assertLess(os.path.getsize(self.path("long edit list.mp4")), 1 << 20)
        self.clip("many samples.mp4", size="64x64")
        with_sample_count(self.path("many samples.mp4"), 20_000_000)
        # A HEIC that declares 8192 x 8192 pixels in 16 kilobytes.
        self.tiled_black_photo("8192.HEIC", 8192, 8192)
        failures = {("display_copy", "truncated.HEIC"): "", ("thumbnail", "pipe.HEIC"): "not a regular file",
                    ("poster", "truncated.mp4"): "", ("poster", "empty.mov"): "", ("poster", "folder.mov"): "not a regular file",
                    ("poster", "pipe.mov"): "not a regular file", ("poster", "audio only.mp4"): "no video in the file",
                    ("poster", "8192.mp4"): "8192x8192 pixels are more than", ("poster", "16384.mov"): "16384x16384 pixels",
                    ("poster", "missing.mp4"): "No such file or directory", ("poster", "good.HEIC"): "",
                    ("poster", "many samples.mp4"): "20000000 frames and samples",
                    ("display_copy", "8192.HEIC"): "8192x8192 pixels are more than one decoding may take",
                    ("thumbnail", "8192.HEIC"): "8192x8192 pixels"}
        made = [("poster", "good.mp4"), ("display_copy", "good.HEIC"), ("poster", "long edit list.mp4")]
        started = time.monotonic()
        outcomes = self.shrink(list(failures) + made)
        seconds = time.monotonic() - started
        for (job, reason), outcome in zip(failures.items(), outcomes):
            self.assertTrue(outcome.startswith("error 0: "), f"{job}: {outcome}")
            self.assertIn(reason, outcome, job)
        for job, outcome in zip(made, outcomes[len(failures):]):
            self.assertTrue(os.path.isfile(outcome), f"{job}: {outcome}")
        self.assertLess(self.peak_kib, 256 * 1024, "peak memory in KiB")
        self.assertLess(seconds, 60, "no file may cost more than the 30 s limit of a video, the files together not twice that")

    def test_without_ffmpeg_a_poster_fails_with_the_reason_and_photos_go_on(self):
        alone = os.path.join(self.dir, "modules")
        os.mkdir(alone)
        shutil.copy(MODULE, alone)  # without tavo-frames.so beside it
        self.photo("photo.HEIC")
        self.clip("clip.mp4")
        poster, thumbnail = self.shrink([("poster", "clip.mp4"), ("thumbnail", "photo.HEIC")],
                                        module=os.path.join(alone, "tavo-vips.so"))
        self.assertTrue(poster.startswith(f"error {MISSING_VIDEO}: videos need FFmpeg's libraries: "), poster)
        self.assertIn("tavo-frames.so", poster)
        self.assertTrue(os.path.isfile(thumbnail), thumbnail)


if __name__ == "__main__":
    unittest.main()
