#!/usr/bin/env python3
"""Draws the device pictures of the driver folder (Pict/dv/*.tif and Pict/dv/ver/ver.tif).

The device-information window stacks the parts' pictures, bottom first, each
scaled into the same frame: the paper feed units, the printer body and the
finisher.  Every layer is a transparent 200 x 140 TIFF so that the layers fit
one over another.  The drawing helpers and the TIFF writer are those of
make-pictures.py; the output depends on nothing but this file, so running it
again writes the same bytes.
"""
import argparse
import importlib.util
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("make_pictures", os.path.join(HERE, "make-pictures.py"))
pictures = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(pictures)

W, H = 200, 140
EDGE = (70, 74, 82, 255)
BODY = (226, 228, 232, 255)
PANEL = (150, 156, 168, 255)
PAPER = (255, 255, 255, 255)


def box(cv, x0, y0, x1, y1, fill):
    cv.fill_rect(x0, y0, x1, y1, EDGE)
    cv.fill_rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, fill)


def draw_body():
    """The printer: scanner lid, output tray, control panel and one tray."""
    cv = pictures.Canvas(W, H)
    box(cv, 50, 20, 150, 34, BODY)      # scanner lid
    box(cv, 46, 34, 154, 98, BODY)      # body
    cv.fill_rect(60, 44, 120, 48, PAPER)  # output slot
    box(cv, 126, 38, 150, 46, PANEL)    # control panel
    box(cv, 52, 80, 148, 94, BODY)      # standard tray
    cv.fill_rect(90, 86, 110, 88, EDGE)
    return cv




def draw_trays(count):
    cv = pictures.Canvas(W, H)
    for level in range(1, count + 1):
        y0 = 98 + (level - 1) * 13
        box(cv, 48, y0, 152, y0 + 13, BODY)
        cv.fill_rect(90, y0 + 5, 110, y0 + 7, EDGE)
    return cv


def draw_finisher():
    """The finisher beside the body, with its output tray."""
    cv = pictures.Canvas(W, H)
    box(cv, 154, 40, 186, 98, BODY)
    box(cv, 186, 52, 198, 56, PAPER)
    box(cv, 160, 48, 180, 54, PANEL)
    return cv


def draw_version():
    """The version window's picture: the printer with a badge."""
    cv = draw_body()
    cv.disc(40, 40, 18, (46, 118, 214, 255))
    cv.fill_rect(38, 32, 42, 50, PAPER)
    return cv


PICTURES = {
    "body.tif": draw_body,
    "tray1.tif": lambda: draw_trays(1),
    "tray2.tif": lambda: draw_trays(2),
    "tray3.tif": lambda: draw_trays(3),
    "finisher.tif": draw_finisher,
    "ver/ver.tif": draw_version,
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--output", default=os.path.normpath(os.path.join(HERE, "..", "Resources", "Driver")),
                        help="the driver folder to write Pict/dv into")
    args = parser.parse_args()
    for name, draw in sorted(PICTURES.items()):
        pictures.write(os.path.join(args.output, "Pict", "dv", name), pictures.tiff_bytes(draw()))
    print("wrote %d pictures under %s" % (len(PICTURES), os.path.join(args.output, "Pict", "dv")))
    return 0


if __name__ == "__main__":
    sys.exit(main())
