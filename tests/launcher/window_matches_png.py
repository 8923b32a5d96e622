#!/usr/bin/env python3
"""Compares a window's XWD screenshot (`xwd -id`) with a PNG of the frame it shows.

Usage: window_matches_png.py WINDOW.xwd FRAME.png. Exit 0 when the window shows exactly
the frame's pixels (same size), 1 with the first difference otherwise.
"""
import importlib.util
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def load(name, path):
    spec = importlib.util.spec_from_file_location(name, path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def main(xwd_path, png_path):
    xwd = load("xwd_colours", os.path.join(HERE, "xwd_colours.py"))
    png = load("png_pixels", os.path.join(HERE, "..", "install", "png_pixels.py"))
    width, height, pixels = xwd.read_image(xwd_path)
    frame_width, frame_height, frame = png.read_png(png_path)
    if (width, height) != (frame_width, frame_height):
        print(f"the window is {width}x{height}, the frame {frame_width}x{frame_height}")
        return 1
    for y in range(height):
        for x in range(width):
            if tuple(pixels[y * width + x]) != frame(x, y):
                print(f"pixel ({x}, {y}): window {tuple(pixels[y * width + x])}, "
                      f"frame {frame(x, y)}")
                return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
