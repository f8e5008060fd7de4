#!/usr/bin/python3
"""Draws the picture on the left of the setup's finish page from the program's icon: make_finish_bitmap.py
ICON BMP. ICON is res/tavo.ico (one 32 x 32 image at 8 bits per pixel with its mask, as
tools/make_icon.py writes it); BMP gets a 164 x 314 bitmap at 24 bits per pixel, the size the setup's
pages show, with the icon four times enlarged on a gradient of its own colours. The same icon
gives the same bytes."""
import struct
import sys

WIDTH, HEIGHT = 164, 314
SCALE = 4
# From the icon's snow at the top to its frame colour at the bottom.
TOP, BOTTOM = (232, 238, 244), (0, 144, 170)


def read_icon(path):
    """The icon's rows, top first, of (r, g, b) or None where its mask makes it transparent."""
    data = open(path, "rb").read()
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    width, height, _, _, _, bits, size, offset = struct.unpack_from("<BBBBHHII", data, 6)
    header_size, bmp_width, bmp_height, _, bmp_bits, compression = struct.unpack_from("<IiiHHI", data, offset)
    if (reserved, kind, count, width, height, bits, bmp_bits, compression) != (0, 1, 1, 32, 32, 8, 8, 0):
        sys.exit(f"make_finish_bitmap.py: {path} is not one 32 x 32 image at 8 bits per pixel")
    palette_at = offset + header_size
    palette = [struct.unpack_from("<BBB", data, palette_at + 4 * i)[::-1] for i in range(256)]
    pixels_at = palette_at + 4 * 256
    mask_at = pixels_at + 32 * 32
    rows = []
    for y in range(31, -1, -1):  # stored bottom-up
        mask = int.from_bytes(data[mask_at + 4 * y:mask_at + 4 * y + 4], "big")
        row = data[pixels_at + 32 * y:pixels_at + 32 * y + 32]
        rows.append([None if mask >> (31 - x) & 1 else palette[row[x]] for x in range(32)])
    return rows


def draw(icon):
    """The finish page's picture, rows top first, of (r, g, b)."""
    picture = []
    for y in range(HEIGHT):
        shade = tuple(top + (bottom - top) * y // (HEIGHT - 1) for top, bottom in zip(TOP, BOTTOM))
        picture.append([shade] * WIDTH)
    left, top = (WIDTH - 32 * SCALE) // 2, 40
    for y, row in enumerate(icon):
        for x, colour in enumerate(row):
            if colour is None:
                continue
            for dy in range(SCALE):
                line = picture[top + y * SCALE + dy]
                line[left + x * SCALE:left + (x + 1) * SCALE] = [colour] * SCALE
    return picture


def bmp(picture):
    """A 24-bit BMP of the rows: bottom-up, blue-green-red, each row padded to four bytes."""
    padding = b"\0" * (-3 * WIDTH % 4)
    pixels = b"".join(b"".join(bytes((b, g, r)) for r, g, b in row) + padding for row in reversed(picture))
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info)) + info + pixels


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: make_finish_bitmap.py ICON BMP")
    with open(sys.argv[2], "wb") as out:
        out.write(bmp(draw(read_icon(sys.argv[1]))))
