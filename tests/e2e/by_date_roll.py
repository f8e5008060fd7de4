"""A phone's roll and a camera's card made with real tools, for the runs by date: photos with their
dates written by exiftool, clips with each kind of date written by ffmpeg, and files whose dates
cannot be read. Shared by the Linux test and the Wine test, which must agree on it."""
import datetime
import os
import re
import shutil
import subprocess
import urllib.parse

TOOLS = ("exiftool", "ffmpeg", "vips")
# The zone both programs are run in, whose summer time some items of the roll fall on each side of.
ZONE = "Europe/Berlin"
# A file time far from every date taken: an item placed by it was not placed by its own date.
FAR = "2030-01-01T00:00:00Z"


def missing_tools():
    return [tool for tool in TOOLS if not shutil.which(tool)]


def quiet(*args):
    subprocess.run(args, check=True, capture_output=True)


def still(path):
    quiet("ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "color=c=teal:s=64x48", "-frames:v", "1", path)


def exif(path, taken, offset=None):
    """Writes DateTimeOriginal ("YYYY:MM:DD hh:mm:ss") and, when given, OffsetTimeOriginal."""
    args = ["exiftool", "-q", "-overwrite_original", f"-DateTimeOriginal={taken}"]
    if offset:
        args.append(f"-OffsetTimeOriginal={offset}")
    quiet(*args, path)


def photo(folder, name, taken, offset=None):
    path = os.path.join(folder, name)
    still(path)
    exif(path, taken, offset)
    return path


def clip(folder, name, *metadata, faststart=True):
    """A one-second H.264 clip with the metadata options given to ffmpeg."""
    path = os.path.join(folder, name)
    movflags = "+faststart" if faststart else ""
    if any("com.apple" in item for item in metadata):
        movflags += "+use_metadata_tags"
    args = ["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=5:duration=1",
            "-c:v", "libx264", "-pix_fmt", "yuv420p", *metadata]
    if movflags:
        args += ["-movflags", movflags]
    quiet(*args, path)
    return path


def set_time(path, when):
    quiet("touch", "-d", when, path)


def patch(path, old, new):
    with open(path, "rb") as f:
        data = f.read()
    assert old in data, (path, old)
    with open(path, "wb") as f:
        f.write(data.replace(old, new, 1))


def cut(path, size):
    with open(path, "r+b") as f:
        f.truncate(size)


def make_roll(folder):
    """Fills folder with the roll and returns its names in the order they were taken, as (name, local
    day "YYYY-MM-DD" it stands under)."""
    os.makedirs(folder, exist_ok=True)
    dated = []

    def dated_file(path):
        set_time(path, FAR)
        dated.append(os.path.basename(path))

    # Winter, no zone in the file and no zoned item that day: the computer's zone (+01:00) places
    # JAN.JPG at 11:00 UTC, after the Android clip of 10:30 UTC; summer time would put it first.
    dated_file(photo(folder, "JAN.JPG", "2025:01:10 12:00:00"))
    dated_file(clip(folder, "JAN_CLIP.mp4", "-metadata", "creation_time=2025-01-10T10:30:00Z"))
    # Dates that cannot be, and cut files: each falls back to its file's time.
    bad_zero = photo(folder, "BAD_ZERO.JPG", "2025:11:01 00:00:00")
    patch(bad_zero, b"2025:11:01 00:00:00", b"0000:00:00 00:00:00")
    set_time(bad_zero, "2025-02-01T00:00:00Z")
    bad_month = photo(folder, "BAD_MONTH.JPG", "2025:11:01 00:00:00")
    patch(bad_month, b"2025:11:01", b"2025:13:01")
    set_time(bad_month, "2025-02-02T00:00:00Z")
    cut_photo = photo(folder, "CUT.JPG", "2025:06:14 12:00:00", "+02:00")
    cut(cut_photo, 40)
    set_time(cut_photo, "2025-02-03T00:00:00Z")
    # Its index at the end, cut off. (Under the photo's name it would be the photo's Live Photo clip.)
    cut_clip = clip(folder, "CUT_CLIP.mp4", "-metadata", "creation_time=2025-06-14T12:00:00Z", faststart=False)
    cut(cut_clip, os.path.getsize(cut_clip) // 2)
    set_time(cut_clip, "2025-02-04T00:00:00Z")
    # The night summer time began: 03:30 without a zone is 01:30 UTC (+02:00), before the clip of 01:45
    # UTC; the winter offset would put it after.
    dated_file(photo(folder, "SPRING.JPG", "2025:03:30 03:30:00"))
    dated_file(clip(folder, "SPRING_CLIP.mp4", "-metadata", "creation_time=2025-03-30T01:45:00Z"))
    # A phone's day in summer: a JPEG and a HEIC with offsets, a counter that wrapped from 9999 to
    # 0001, an iPhone clip whose local time and zone win over its movie header, an Android clip with
    # UTC only, a camera's JPEG without a zone (the day's zoned items give it +02:00), a screenshot
    # without EXIF, a burst of equal times in name order.
    dated_file(photo(folder, "IMG_9998.JPG", "2025:06:14 09:00:00", "+02:00"))
    heic_source = photo(folder, "heic-source.jpg", "2025:06:14 09:10:00", "+02:00")
    heic = os.path.join(folder, "IMG_9999.HEIC")
    quiet("vips", "heifsave", heic_source, heic, "--Q", "50")
    os.remove(heic_source)
    dated_file(heic)
    dated_file(photo(folder, "IMG_0001.JPG", "2025:06:14 09:20:00", "+02:00"))
    dated_file(clip(folder, "IMG_0002.MOV", "-metadata", "creation_time=2025-06-14T12:00:00Z",
                    "-metadata", "com.apple.quicktime.creationdate=2025-06-14T09:30:00+0200"))
    dated_file(clip(folder, "PXL_20250614_073500.mp4", "-metadata", "creation_time=2025-06-14T07:35:00Z"))
    dated_file(photo(folder, "DSC_0001.JPG", "2025:06:14 09:40:00"))
    screenshot = os.path.join(folder, "Screenshot_1.png")
    still(screenshot)
    set_time(screenshot, "2025-06-14T07:45:00Z")
    for name in ("BURST_c.JPG", "BURST_a.JPG", "BURST_b.JPG"):
        dated_file(photo(folder, name, "2025:06:14 09:50:00", "+02:00"))
    # Half past midnight at +02:00 is the day before in UTC, and stands under its own day; an evening
    # in New York is the next day in UTC, and stands under its evening. A day keeps its one heading,
    # so the New York evening closes the 14th though it was taken after the night in Berlin.
    dated_file(photo(folder, "NIGHT.JPG", "2025:06:15 00:30:00", "+02:00"))
    dated_file(photo(folder, "NY.JPG", "2025:06:14 23:00:00", "-04:00"))
    # Each with the local day it stands under and the wall-clock time it shows; None where the zone it
    # is shown in is the timeline's choice among equals (a UTC time far from every zoned item).
    return [
        ("JAN_CLIP.mp4", "2025-01-10", None), ("JAN.JPG", "2025-01-10", "1200"),
        ("BAD_ZERO.JPG", "2025-02-01", None), ("BAD_MONTH.JPG", "2025-02-02", None), ("CUT.JPG", "2025-02-03", None),
        ("CUT_CLIP.mp4", "2025-02-04", None),
        ("SPRING.JPG", "2025-03-30", "0330"), ("SPRING_CLIP.mp4", "2025-03-30", None),
        ("IMG_9998.JPG", "2025-06-14", "0900"), ("IMG_9999.HEIC", "2025-06-14", "0910"),
        ("IMG_0001.JPG", "2025-06-14", "0920"), ("IMG_0002.MOV", "2025-06-14", "0930"),
        ("PXL_20250614_073500.mp4", "2025-06-14", "0935"), ("DSC_0001.JPG", "2025-06-14", "0940"),
        ("Screenshot_1.png", "2025-06-14", "0945"), ("BURST_a.JPG", "2025-06-14", "0950"),
        ("BURST_b.JPG", "2025-06-14", "0950"), ("BURST_c.JPG", "2025-06-14", "0950"),
        ("NY.JPG", "2025-06-14", "2300"), ("NIGHT.JPG", "2025-06-15", "0030"),
    ]


def heading(day):
    """The English heading of a day "YYYY-MM-DD": "Saturday, 14 June 2025"."""
    date = datetime.date.fromisoformat(day)
    return f"{date.strftime('%A')}, {date.day} {date.strftime('%B')} {date.year}"


def timeline_in_page(page):
    """The page's roll as (name, heading of its day, shown time "hhmm"), in its order: the page holds
    its days as [heading, count] and one record an entry, a kind letter, the time and the names."""
    text = page.decode("utf-8").replace("\r\n", "\n")
    days = re.search(r"var tage=\[\n(.*?)\];", text, re.S).group(1)
    records = re.search(r"var rolle=\[\n(.*?)\];", text, re.S).group(1)
    headings = []
    for title, count in re.findall(r'^\["(.*)",(\d+)\],$', days, re.M):
        headings += [title] * int(count)
    entries = [(urllib.parse.unquote(record[5:].split(" ")[0]), record[1:5])
               for record in re.findall(r'^"(.*)",$', records, re.M)]
    assert len(entries) == len(headings), (len(entries), len(headings))
    return [(name, title, time) for (name, time), title in zip(entries, headings)]


def order_in_page(page, names):
    """The names in the order the page first mentions them."""
    text = page.decode("utf-8", "replace")
    found = {name: text.find(name) for name in names}
    missing = [name for name, at in found.items() if at < 0]
    assert not missing, f"the page does not name {missing}"
    return sorted(names, key=found.get)
