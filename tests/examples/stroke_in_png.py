#!/usr/bin/env python3
"""Checks that a snapshot of the mouse example shows one stroke and nothing else.

Usage: stroke_in_png.py PICTURE.png X1 Y1 X2 Y2 R,G,B. Exit 0 when every point along the
segment (X1,Y1)-(X2,Y2) has a pixel of colour R,G,B within one pixel, that colour covers
about as many pixels as a line of that length has, and every other pixel is black (no
cursor, no stray drawing); 1 with the reason otherwise.
"""
import importlib.util
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def load_png_reader():
    path = os.path.join(HERE, "..", "install", "png_pixels.py")
    spec = importlib.util.spec_from_file_location("png_pixels", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module.read_png


def main(path, x1, y1, x2, y2, colour):
    width, height, read_pixel = load_png_reader()(path)

    def at(x, y):
        return tuple(read_pixel(x, y))

    stroke = 0
    for y in range(height):
        for x in range(width):
            pixel = at(x, y)
            if pixel == colour:
                stroke += 1
            elif pixel != (0, 0, 0):
                print(f"pixel ({x}, {y}) is {pixel}: neither black nor the stroke")
                return 1
    length = max(abs(x2 - x1), abs(y2 - y1)) + 1
    if not length <= stroke <= 2 * length + 8:
        print(f"{stroke} pixels of the stroke colour; a line of {length} pixels was drawn")
        return 1
    for step in range(11):
        x = round(x1 + (x2 - x1) * step / 10)
        y = round(y1 + (y2 - y1) * step / 10)
        near = [(x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)
                if 0 <= x + dx < width and 0 <= y + dy < height]
        if not any(at(nx, ny) == colour for nx, ny in near):
            print(f"the stroke misses ({x}, {y})")
            return 1
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 7:
        sys.exit(__doc__)
    numbers = [int(value) for value in sys.argv[2:6]]
    rgb = tuple(int(value) for value in sys.argv[6].split(","))
    sys.exit(main(sys.argv[1], *numbers, rgb))
