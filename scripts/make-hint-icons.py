#!/usr/bin/env python3
"""Draws the hint and warning icons of the driver folder (Icons/Hint.icns, Icons/Warning.icns).

The drawing helpers and the .icns writer are those of make-pictures.py; the
output depends on nothing but this file, so running it again writes the same
bytes.
"""
import argparse
import importlib.util
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("make_pictures", os.path.join(HERE, "make-pictures.py"))
pictures = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(pictures)

SIZE = 32
INK = (255, 255, 255, 255)


def draw_hint():
    """A blue disc with a white "i"."""
    cv = pictures.Canvas(SIZE, SIZE)
    cv.disc(15.5, 15.5, 15, (20, 70, 150, 255))
    cv.disc(15.5, 15.5, 13, (46, 118, 214, 255))
    cv.disc(15.5, 9, 2.5, INK)
    cv.fill_rect(13, 13, 19, 25, INK)
    cv.fill_rect(11, 24, 21, 26, INK)
    return cv


def draw_warning():
    """A yellow triangle with a dark "!"."""
    cv = pictures.Canvas(SIZE, SIZE)
    cv.polygon([(16, 1), (31, 29), (1, 29)], (120, 86, 0, 255))
    cv.polygon([(16, 4), (28.5, 27.5), (3.5, 27.5)], (250, 200, 30, 255))
    dark = (40, 30, 0, 255)
    cv.fill_rect(14, 10, 18, 20, dark)
    cv.fill_rect(14, 22, 18, 26, dark)
    return cv


ICONS = {"Hint.icns": draw_hint, "Warning.icns": draw_warning}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--output", default=os.path.normpath(os.path.join(HERE, "..", "Resources", "Driver")),
                        help="the driver folder to write Icons into")
    args = parser.parse_args()
    for name, draw in sorted(ICONS.items()):
        pictures.write(os.path.join(args.output, "Icons", name), pictures.icns_bytes(draw()))
    print("wrote %d icons under %s" % (len(ICONS), os.path.join(args.output, "Icons")))
    return 0


if __name__ == "__main__":
    sys.exit(main())
