#!/usr/bin/env python3
"""Counts pixels of given colours in an XWD screenshot (as `xwd -root` writes it).

Usage: xwd_colours.py FILE MINIMUM R,G,B [R,G,B ...]
Prints each colour with its pixel count; exits 0 when every colour covers at least
MINIMUM pixels, 1 when one does not, 2 when the file cannot be read.
"""
import struct
import sys


def channel(value, mask):
    """The 8-bit channel that `mask` selects from a pixel value."""
    if mask == 0:
        return 0
    shift = (mask & -mask).bit_length() - 1
    bits = bin(mask).count("1")
    return ((value & mask) >> shift) * 255 // ((1 << bits) - 1)


def read_image(path):
    """(width, height, [(r, g, b), ...] row by row) of an XWD file."""
    with open(path, "rb") as file:
        data = file.read()
    fields = struct.unpack(">25I", data[:100])
    (header_size, version, pixmap_format, depth, width, height, _xoffset, byte_order,
     _unit, _bit_order, _pad, bits_per_pixel, bytes_per_line, _visual, red_mask, green_mask,
     blue_mask, _bits_per_rgb, _entries, colour_count) = fields[:20]
    if version != 7 or pixmap_format != 2 or bits_per_pixel not in (24, 32):
        raise ValueError(f"unsupported XWD: version {version}, format {pixmap_format}, "
                         f"{bits_per_pixel} bits per pixel")
    start = header_size + 12 * colour_count
    step = bits_per_pixel // 8
    order = "little" if byte_order == 0 else "big"
    cache = {}
    pixels = []
    for y in range(height):
        row = data[start + y * bytes_per_line: start + y * bytes_per_line + width * step]
        for x in range(0, len(row), step):
            value = int.from_bytes(row[x:x + step], order)
            rgb = cache.get(value)
            if rgb is None:
                rgb = (channel(value, red_mask), channel(value, green_mask),
                       channel(value, blue_mask))
                cache[value] = rgb
            pixels.append(rgb)
    return width, height, pixels


def read_pixels(path):
    """How many pixels of each (r, g, b) colour an XWD file holds."""
    colours = {}
    for rgb in read_image(path)[2]:
        colours[rgb] = colours.get(rgb, 0) + 1
    return colours


def main(arguments):
    if len(arguments) < 3:
        print(__doc__)
        return 2
    try:
        colours = read_pixels(arguments[0])
    except (OSError, ValueError, struct.error) as problem:
        print(f"cannot read {arguments[0]}: {problem}")
        return 2
    minimum = int(arguments[1])
    enough = True
    for text in arguments[2:]:
        rgb = tuple(int(part) for part in text.split(","))
        count = colours.get(rgb, 0)
        print(f"{text} {count}")
        enough = enough and count >= minimum
    return 0 if enough else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
