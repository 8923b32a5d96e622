#!/usr/bin/env python3
"""Compares a window's XWD screenshot (`xwd -id`) with a PNG of the frame it shows.

Usage: window_matches_png.py [--scaled] WINDOW.xwd FRAME.png. Without --scaled the window
must show exactly the frame's pixels (same size). With --scaled the window may show the
frame larger or stretched (720x400 text on a 4:3 monitor is 720x540): each window pixel
must be the frame pixel under its centre, or the one a row or column away where the scaler
rounds the other way. Exit 0 when every pixel matches, 1 with the first difference
otherwise.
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


def exact(width, height, pixels, frame_width, frame_height, frame):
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


def scaled(width, height, pixels, frame_width, frame_height, frame):
    if width < frame_width or height < frame_height:
        print(f"the window ({width}x{height}) is smaller than the frame "
              f"({frame_width}x{frame_height})")
        return 1
    for y in range(height):
        centre_y = (y + 0.5) * frame_height / height
        rows = {min(frame_height - 1, max(0, int(centre_y + d))) for d in (-0.5, 0, 0.5)}
        for x in range(width):
            centre_x = (x + 0.5) * frame_width / width
            columns = {min(frame_width - 1, max(0, int(centre_x + d))) for d in (-0.5, 0, 0.5)}
            shown = tuple(pixels[y * width + x])
            if not any(shown == frame(fx, fy) for fx in columns for fy in rows):
                print(f"window pixel ({x}, {y}) is {shown}; the frame near "
                      f"({int(centre_x)}, {int(centre_y)}) is {frame(int(centre_x), int(centre_y))}")
                return 1
    return 0


def main(arguments):
    compare = exact
    if arguments and arguments[0] == "--scaled":
        compare = scaled
        arguments = arguments[1:]
    if len(arguments) != 2:
        print(__doc__.strip().splitlines()[2])
        return 2
    xwd_path, png_path = arguments
    xwd = load("xwd_colours", os.path.join(HERE, "xwd_colours.py"))
    png = load("png_pixels", os.path.join(HERE, "..", "install", "png_pixels.py"))
    width, height, pixels = xwd.read_image(xwd_path)
    frame_width, frame_height, frame = png.read_png(png_path)
    return compare(width, height, pixels, frame_width, frame_height, frame)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
