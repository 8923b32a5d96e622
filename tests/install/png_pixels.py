#!/usr/bin/env python3
"""Compares two PNG files by their pixels: same size, same colour of every pixel.

Usage: png_pixels.py EXPECTED ACTUAL. Exit 0 when they show the same picture, 1 with the
first difference otherwise. Reads the 8-bit RGB, RGBA, grey and palette PNGs without
interlacing that the snapshot writer and common tools make.
"""
import struct
import sys
import zlib

CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    at, idat, palette = 8, b"", None
    width = height = depth = colour = interlace = None
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    if depth != 8 or interlace != 0 or colour not in CHANNELS:
        raise ValueError(f"{path}: only 8-bit PNGs without interlacing are read here")
    channels = CHANNELS[colour]
    stride = width * channels
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for x in range(stride):
            left = row[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            if kind == 1:
                row[x] = (row[x] + left) & 255
            elif kind == 2:
                row[x] = (row[x] + up) & 255
            elif kind == 3:
                row[x] = (row[x] + (left + up) // 2) & 255
            elif kind == 4:
                row[x] = (row[x] + paeth(left, up, corner)) & 255
        rows.append(bytes(row))
        previous = row

    def pixel(x, y):
        values = rows[y][x * channels:(x + 1) * channels]
        if colour == 3:
            return palette[values[0]]
        if colour in (0, 4):
            return (values[0],) * 3
        return tuple(values[:3])

    return width, height, pixel


def main(expected_path, actual_path):
    expected_width, expected_height, expected = read_png(expected_path)
    width, height, actual = read_png(actual_path)
    if (width, height) != (expected_width, expected_height):
        print(f"{actual_path}: {width}x{height}, expected {expected_width}x{expected_height}")
        return 1
    for y in range(height):
        for x in range(width):
            if expected(x, y) != actual(x, y):
                print(f"{actual_path}: pixel ({x}, {y}) is {actual(x, y)}, "
                      f"expected {expected(x, y)} as in {expected_path}")
                return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
