#!/usr/bin/env python3
"""Draw the driver folder's preview layers and feature icons, and the panes' pictures.

The paper preview is a stack of transparent TIFF layers (Pict/pv_tif), each
drawn over the ones below it into the preview control: the backdrop, the
sheet, the printed pages, the poster grid, the page borders, the duplex,
binding, punch and staple marks.  The icon row under it shows small .icns
icons (Icons/pv) for the layout, the output method, combination, fold,
watermark and overlay, image quality, authentication, account track and the
copy guard.  The Stamp pane's dialogs show icons of their own (Icons/Stamp):
colour chips, the copy guard's modes, effects, overwrites and angles, and
the print positions on an upright ("Port") and a turned ("Land") sheet.  The
per-page lists mark a list in conflict (Icons/X_Hint_L) and show the kind of
sheet each row prints (Icons/pp).  This script draws every file that the
preview, the icon row, the Stamp dialogs and the lists can ask for, with
nothing but the standard library:

  - layers: RGBA TIFF (8 bits a sample, unassociated alpha, one strip
    compressed with Deflate), 160 by 210 pixels, the size of the preview
    control;
  - icons: .icns containers ("icns", the big-endian total length, then one
    'icp5' chunk holding a 32 by 32 PNG image).

The panes' own windows show pictures too: the nib of a pane names them for
its icon and picture controls (Resources/<Pane>/Resources/Pict, PNG at the
size of the control: 20 by 20 beside a setting (16 by 16 beside a field of
the Output pane), 32 by 32 at the head of a dialog or of a note).

The output is deterministic and committed; run the script again after
changing a drawing:

  scripts/make-pictures.py [--output Resources/Driver] [--bundles Resources]

Sheets: "V" is an upright (portrait-shaped) sheet, "H" a turned
(landscape-shaped) one.  Binding edges: "L" left, "R" right, "T" top.
"""

import argparse
import os
import struct
import sys
import zlib

# ---------------------------------------------------------------- canvas


class Canvas:
    """An RGBA canvas with straight alpha and source-over painting."""

    def __init__(self, width, height):
        self.w = width
        self.h = height
        self.px = [[0, 0, 0, 0] for _ in range(width * height)]

    def blend(self, x, y, colour, cover=1.0):
        if not (0 <= x < self.w and 0 <= y < self.h):
            return
        r, g, b, a = colour
        sa = a / 255.0 * cover
        if sa <= 0:
            return
        d = self.px[y * self.w + x]
        da = d[3] / 255.0
        oa = sa + da * (1 - sa)
        if oa <= 0:
            return
        for i, c in enumerate((r, g, b)):
            d[i] = int(round((c * sa + d[i] * da * (1 - sa)) / oa))
        d[3] = int(round(oa * 255))

    def fill_rect(self, x0, y0, x1, y1, colour):
        """Fills [x0, x1) x [y0, y1)."""
        for y in range(max(0, int(y0)), min(self.h, int(y1))):
            for x in range(max(0, int(x0)), min(self.w, int(x1))):
                self.blend(x, y, colour)

    def frame(self, x0, y0, x1, y1, colour, width=1):
        self.fill_rect(x0, y0, x1, y0 + width, colour)
        self.fill_rect(x0, y1 - width, x1, y1, colour)
        self.fill_rect(x0, y0 + width, x0 + width, y1 - width, colour)
        self.fill_rect(x1 - width, y0 + width, x1, y1 - width, colour)

    def dashed_h(self, x0, x1, y, colour, dash=3, width=1):
        x = x0
        while x < x1:
            self.fill_rect(x, y, min(x + dash, x1), y + width, colour)
            x += 2 * dash

    def dashed_v(self, x, y0, y1, colour, dash=3, width=1):
        y = y0
        while y < y1:
            self.fill_rect(x, y, x + width, min(y + dash, y1), colour)
            y += 2 * dash

    def disc(self, cx, cy, radius, colour):
        """A disc with its edge smoothed by 4x4 sampling."""
        for y in range(int(cy - radius) - 1, int(cy + radius) + 2):
            for x in range(int(cx - radius) - 1, int(cx + radius) + 2):
                inside = 0
                for sy in range(4):
                    for sx in range(4):
                        dx = x + (sx + 0.5) / 4 - cx
                        dy = y + (sy + 0.5) / 4 - cy
                        if dx * dx + dy * dy <= radius * radius:
                            inside += 1
                if inside:
                    self.blend(x, y, colour, inside / 16.0)

    def polygon(self, points, colour):
        """Even-odd fill sampled at pixel centres."""
        ys = [p[1] for p in points]
        for y in range(max(0, int(min(ys))), min(self.h, int(max(ys)) + 1)):
            yc = y + 0.5
            xs = []
            for i in range(len(points)):
                (xa, ya), (xb, yb) = points[i], points[(i + 1) % len(points)]
                if (ya <= yc < yb) or (yb <= yc < ya):
                    xs.append(xa + (yc - ya) * (xb - xa) / (yb - ya))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                for x in range(max(0, int(round(xs[i]))), min(self.w, int(round(xs[i + 1])))):
                    self.blend(x, y, colour)

    def line(self, xa, ya, xb, yb, colour, width=2):
        """A thick line as a quadrilateral."""
        dx, dy = xb - xa, yb - ya
        length = (dx * dx + dy * dy) ** 0.5 or 1.0
        nx, ny = -dy / length * width / 2, dx / length * width / 2
        self.polygon([(xa + nx, ya + ny), (xb + nx, yb + ny), (xb - nx, yb - ny), (xa - nx, ya - ny)], colour)

    def arrow(self, xa, ya, xb, yb, colour, width=2, head=4):
        dx, dy = xb - xa, yb - ya
        length = (dx * dx + dy * dy) ** 0.5 or 1.0
        ux, uy = dx / length, dy / length
        self.line(xa, ya, xb - ux * head, yb - uy * head, colour, width)
        self.polygon([(xb, yb), (xb - ux * head * 1.6 - uy * head, yb - uy * head * 1.6 + ux * head),
                      (xb - ux * head * 1.6 + uy * head, yb - uy * head * 1.6 - ux * head)], colour)

    def text(self, x, y, s, colour, scale=1):
        """Upper-case text in the 5 by 7 font, top-left at (x, y)."""
        for ch in s:
            rows = FONT.get(ch)
            if rows is None:
                raise KeyError("no glyph for %r" % ch)
            for j, row in enumerate(rows):
                for i, bit in enumerate(row):
                    if bit == "#":
                        self.fill_rect(x + i * scale, y + j * scale, x + (i + 1) * scale, y + (j + 1) * scale,
                                       colour)
            x += 6 * scale

    def rgba_bytes(self):
        out = bytearray()
        for p in self.px:
            out.extend(p)
        return bytes(out)


def text_width(s, scale=1):
    return (6 * len(s) - 1) * scale if s else 0


FONT = {
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "G": [".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "I": [".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "V": ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "W": ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"],
    "X": ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
    "Y": ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
    "Z": ["#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"],
    "1": ["..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "2": [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
    "3": ["####.", "....#", "....#", ".###.", "....#", "....#", "####."],
    "4": ["...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."],
    "5": ["#####", "#....", "####.", "....#", "....#", "#...#", ".###."],
    "6": [".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."],
    "0": [".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."],
    "7": ["#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."],
    "8": [".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."],
    "9": [".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."],
    " ": [".....", ".....", ".....", ".....", ".....", ".....", "....."],
}

# ---------------------------------------------------------------- files


def tiff_bytes(canvas):
    """A little-endian RGBA TIFF: one Deflate strip, unassociated alpha."""
    rows = canvas.rgba_bytes()
    strip = zlib.compress(rows, 9)
    entries = []  # (tag, type, count, value or offset)
    header = 8
    bits_offset = header
    data_offset = bits_offset + 8
    ifd_offset = data_offset + len(strip)
    ifd_offset += ifd_offset & 1
    SHORT, LONG = 3, 4
    entries = [
        (256, LONG, 1, canvas.w),
        (257, LONG, 1, canvas.h),
        (258, SHORT, 4, bits_offset),
        (259, SHORT, 1, 8),   # Adobe Deflate
        (262, SHORT, 1, 2),   # RGB
        (273, LONG, 1, data_offset),
        (277, SHORT, 1, 4),
        (278, LONG, 1, canvas.h),
        (279, LONG, 1, len(strip)),
        (284, SHORT, 1, 1),   # chunky
        (338, SHORT, 1, 2),   # unassociated alpha
    ]
    out = bytearray(b"II*\x00" + struct.pack("<I", ifd_offset))
    out += struct.pack("<4H", 8, 8, 8, 8)
    out += strip
    if len(out) & 1:
        out += b"\x00"
    out += struct.pack("<H", len(entries))
    for tag, typ, count, value in entries:
        if typ == SHORT and count == 1:
            out += struct.pack("<HHIHH", tag, typ, count, value, 0)
        else:
            out += struct.pack("<HHII", tag, typ, count, value)
    out += struct.pack("<I", 0)
    return bytes(out)


def png_bytes(canvas):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = canvas.rgba_bytes()
    stride = canvas.w * 4
    scan = b"".join(b"\x00" + raw[y * stride:(y + 1) * stride] for y in range(canvas.h))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", canvas.w, canvas.h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(scan, 9)) + chunk(b"IEND", b""))


def icns_bytes(canvas):
    png = png_bytes(canvas)
    body = b"icp5" + struct.pack(">I", len(png) + 8) + png
    return b"icns" + struct.pack(">I", len(body) + 8) + body


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


# ---------------------------------------------------------------- the preview

W, H = 160, 210  # the preview control
SHEET = {"V": (26, 24, 134, 176), "H": (4, 54, 156, 162)}  # x0, y0, x1, y1; about 1 : 1.41
MARGIN = 7

INK = (40, 40, 40, 255)
PAPER = (255, 255, 255, 255)
EDGE = (120, 120, 120, 255)
SHADOW = (0, 0, 0, 60)
GREY_TEXT = (150, 150, 150, 255)
BIND = (60, 110, 200, 150)
HOLE = (70, 70, 70, 255)
STAPLE = (90, 90, 100, 255)
CUT = (210, 60, 60, 255)

COLOUR_BLOCKS = [(220, 70, 60, 255), (60, 140, 220, 255), (240, 190, 40, 255)]
MONO_BLOCKS = [(90, 90, 90, 255), (140, 140, 140, 255), (190, 190, 190, 255)]

GRIDS = {  # pages per sheet -> (rows, columns) on an upright and a turned sheet
    "1up": {"V": (1, 1), "H": (1, 1)},
    "2up": {"V": (2, 1), "H": (1, 2)},
    "4up": {"V": (2, 2), "H": (2, 2)},
    "6up": {"V": (3, 2), "H": (2, 3)},
    "9up": {"V": (3, 3), "H": (3, 3)},
    "16up": {"V": (4, 4), "H": (4, 4)},
}
POSTERS = {"2x2": 2, "3x3": 3, "4x4": 4}


def printable(d):
    x0, y0, x1, y1 = SHEET[d]
    return x0 + MARGIN, y0 + MARGIN, x1 - MARGIN, y1 - MARGIN


def cells(d, rows, columns, gap=3):
    x0, y0, x1, y1 = printable(d)
    cw = (x1 - x0 - gap * (columns - 1)) / columns
    ch = (y1 - y0 - gap * (rows - 1)) / rows
    out = []
    for r in range(rows):
        for c in range(columns):
            cx = x0 + c * (cw + gap)
            cy = y0 + r * (ch + gap)
            out.append((int(round(cx)), int(round(cy)), int(round(cx + cw)), int(round(cy + ch))))
    return out


def page_content(cv, box, blocks, number, reversed_=False, framed=True):
    """One printed page: a heading, lines of text, a picture and its number."""
    x0, y0, x1, y1 = box
    if framed:
        cv.frame(x0, y0, x1, y1, (190, 190, 190, 255))
    w, h = x1 - x0, y1 - y0
    pad = max(2, int(min(w, h) * 0.08))
    ix0, iy0, ix1, iy1 = x0 + pad, y0 + pad, x1 - pad, y1 - pad
    iw, ih = ix1 - ix0, iy1 - iy0
    if iw < 4 or ih < 6:
        return

    def at(fx0, fy0, fx1, fy1):
        # fractions of the inner box; a reversed page is turned upside down
        if reversed_:
            fx0, fy0, fx1, fy1 = 1 - fx1, 1 - fy1, 1 - fx0, 1 - fy0
        return ix0 + fx0 * iw, iy0 + fy0 * ih, ix0 + fx1 * iw, iy0 + fy1 * ih

    heading = at(0.0, 0.0, 0.7, 0.1)
    cv.fill_rect(*heading, blocks[0])
    for k in range(4):
        fy = 0.18 + k * 0.09
        cv.fill_rect(*at(0.0, fy, 1.0 if k < 3 else 0.6, fy + 0.04), GREY_TEXT)
    cv.fill_rect(*at(0.0, 0.56, 0.55, 0.92), blocks[1])
    cv.fill_rect(*at(0.62, 0.56, 1.0, 0.72), blocks[2])
    if number and min(iw, ih) >= 14:
        scale = 2 if min(iw, ih) >= 40 else 1
        tw, th = text_width(number, scale), 7 * scale
        fx0, fy0, fx1, fy1 = at(0.62, 0.76, 1.0, 0.95)
        cv.text(int((fx0 + fx1 - tw) / 2), int((fy0 + fy1 - th) / 2), number, INK, scale)


def draw_background():
    cv = Canvas(W, H)
    cv.fill_rect(0, 0, W, H, (232, 234, 238, 255))
    cv.frame(0, 0, W, H, (205, 208, 214, 255))
    return cv


def draw_sheet(cv, d):
    x0, y0, x1, y1 = SHEET[d]
    cv.fill_rect(x0 + 3, y0 + 3, x1 + 3, y1 + 3, SHADOW)
    cv.fill_rect(x0, y0, x1, y1, PAPER)
    cv.frame(x0, y0, x1, y1, EDGE)


def draw_base(d):
    cv = Canvas(W, H)
    draw_sheet(cv, d)
    return cv


def draw_booklet_base(d, edge):
    """An opened booklet: the sheet, its fold and the spine on the binding side."""
    cv = Canvas(W, H)
    draw_sheet(cv, d)
    x0, y0, x1, y1 = SHEET[d]
    mx, my = (x0 + x1) // 2, (y0 + y1) // 2
    spine = (90, 90, 90, 110)
    if edge in "TB":  # a turned sheet folded across: top or bottom binding
        cv.dashed_h(x0 + 2, x1 - 2, my, EDGE)
        if edge == "T":
            cv.fill_rect(x0 + 1, y0 + 1, x1 - 1, y0 + 5, spine)
        else:
            cv.fill_rect(x0 + 1, y1 - 5, x1 - 1, y1 - 1, spine)
    else:  # an upright sheet folded down the middle: right or left binding
        cv.dashed_v(mx, y0 + 2, y1 - 2, EDGE)
        if edge == "L":
            cv.fill_rect(x0 + 1, y0 + 1, x0 + 5, y1 - 1, spine)
        else:
            cv.fill_rect(x1 - 5, y0 + 1, x1 - 1, y1 - 1, spine)
    return cv


def draw_print(d, colour, kind):
    """The printed pages; kind is a pages-per-sheet piece or a combination."""
    cv = Canvas(W, H)
    blocks = COLOUR_BLOCKS if colour else MONO_BLOCKS
    if kind in GRIDS:
        rows, columns = GRIDS[kind][d]
        boxes = cells(d, rows, columns)
        framed = len(boxes) > 1
        for i, box in enumerate(boxes):
            page_content(cv, box, blocks, str(i + 1) if len(boxes) <= 9 else "", framed=framed)
        if not framed:
            page_content(cv, printable(d), blocks, "1", framed=False)
        return cv
    # Combinations: two pages side by side on the sheet.
    rows, columns = GRIDS["2up"][d]
    first, second = cells(d, rows, columns)
    if kind == "2up":  # two pages, or the same page twice
        page_content(cv, first, blocks, "1")
        page_content(cv, second, blocks, "2")
    elif kind == "2up2R":  # the page and its copy turned upside down
        page_content(cv, first, blocks, "1")
        page_content(cv, second, blocks, "1", reversed_=True)
    elif kind == "2upRR":  # the turned copy first
        page_content(cv, first, blocks, "1", reversed_=True)
        page_content(cv, second, blocks, "1")
    return cv


def draw_poster(d, n):
    """The cuts between the sheets a poster is printed on (over the printable area)."""
    cv = Canvas(W, H)
    px0, py0, px1, py1 = printable(d)
    for k in range(1, n):
        cv.dashed_v(px0 + (px1 - px0) * k // n, py0, py1, CUT, dash=4)
        cv.dashed_h(px0, px1, py0 + (py1 - py0) * k // n, CUT, dash=4)
    x0, y0, x1, y1 = SHEET[d]
    label = "%dX%d" % (n, n)
    cv.fill_rect(x1 - text_width(label) - 6, y1 - 13, x1 - 2, y1 - 2, (255, 255, 255, 220))
    cv.text(x1 - text_width(label) - 4, y1 - 11, label, CUT)
    return cv


def border_boxes(d, kind):
    if kind in POSTERS:
        n = POSTERS[kind]
        x0, y0, x1, y1 = printable(d)
        return [(x0 + (x1 - x0) * c // n, y0 + (y1 - y0) * r // n, x0 + (x1 - x0) * (c + 1) // n,
                 y0 + (y1 - y0) * (r + 1) // n) for r in range(n) for c in range(n)]
    rows, columns = GRIDS[kind][d]
    if rows * columns == 1:
        return [printable(d)]
    return cells(d, rows, columns)


def draw_border(d, kind, double):
    cv = Canvas(W, H)
    for x0, y0, x1, y1 in border_boxes(d, kind):
        cv.frame(x0 - 1, y0 - 1, x1 + 1, y1 + 1, INK)
        if double:
            cv.frame(x0 + 1, y0 + 1, x1 - 1, y1 - 1, INK)
    return cv


def binding_strip(d, edge, inset, depth):
    x0, y0, x1, y1 = SHEET[d]
    if edge == "L":
        return x0 + inset, y0 + inset, x0 + inset + depth, y1 - inset
    if edge == "R":
        return x1 - inset - depth, y0 + inset, x1 - inset, y1 - inset
    return x0 + inset, y0 + inset, x1 - inset, y0 + inset + depth


def draw_binding(d, edge):
    cv = Canvas(W, H)
    cv.fill_rect(*binding_strip(d, edge, 1, 4), BIND)
    return cv


def draw_duplex(d, edge):
    """Two-sided: the next sheet's edge behind the far side, and a turning arrow."""
    cv = Canvas(W, H)
    x0, y0, x1, y1 = SHEET[d]
    back = (150, 150, 150, 255)
    arrow = (60, 110, 200, 255)
    if edge == "T":
        cv.fill_rect(x0 + 3, y1, x1 + 3, y1 + 3, back)
        cv.fill_rect(x1, y0 + 3, x1 + 3, y1 + 3, back)
        cx = (x0 + x1) // 2
        cv.arrow(cx, y1 - 14, cx, y0 + 12, arrow)
    else:
        far = x1 if edge == "L" else x0 - 3
        cv.fill_rect(far, y0 + 3, far + 3, y1 + 3, back)
        cv.fill_rect(x0 + 3, y1, x1 + 3, y1 + 3, back)
        cy = y1 - 10
        if edge == "L":
            cv.arrow(x1 - 12, cy, x0 + 12, cy, arrow)
        else:
            cv.arrow(x0 + 12, cy, x1 - 12, cy, arrow)
    return cv


def hole_positions(d, edge, count):
    x0, y0, x1, y1 = SHEET[d]
    if edge == "T":
        span0, span1 = x0 + 14, x1 - 14
        fixed = y0 + 6
    else:
        span0, span1 = y0 + 14, y1 - 14
        fixed = x0 + 6 if edge == "L" else x1 - 6
    if count == 2:
        mid = (span0 + span1) / 2
        spots = [mid - 18, mid + 18]
    else:
        spots = [span0 + (span1 - span0) * k / (count - 1) for k in range(count)]
    if edge == "T":
        return [(s, fixed) for s in spots]
    return [(fixed, s) for s in spots]


def draw_punch(d, holes, edge):
    cv = Canvas(W, H)
    for cx, cy in hole_positions(d, edge, holes):
        cv.disc(cx, cy, 3.2, HOLE)
    return cv


def draw_staple(d, count, edge):
    """Staples as short bars: one at a top corner, or two along the binding edge."""
    cv = Canvas(W, H)
    x0, y0, x1, y1 = SHEET[d]
    if count == 1:
        if edge == "L":
            cv.line(x0 + 5, y0 + 13, x0 + 13, y0 + 5, STAPLE, 2.2)
        else:
            cv.line(x1 - 13, y0 + 5, x1 - 5, y0 + 13, STAPLE, 2.2)
        return cv
    if edge == "T":
        for cx in (x0 + (x1 - x0) // 4, x0 + 3 * (x1 - x0) // 4):
            cv.fill_rect(cx - 6, y0 + 4, cx + 6, y0 + 6, STAPLE)
    else:
        bx = x0 + 4 if edge == "L" else x1 - 6
        for cy in (y0 + (y1 - y0) // 4, y0 + 3 * (y1 - y0) // 4):
            cv.fill_rect(bx, cy - 6, bx + 2, cy + 6, STAPLE)
    return cv


def preview_layers():
    """Every layer file, relative to the picture folder, with its drawing."""
    layers = {"pv_tif/Background/Background.tif": draw_background}
    for d in "HV":
        layers["pv_tif/Base/Base_%s.tif" % d] = lambda d=d: draw_base(d)
        for colour, folder in ((True, "Color"), (False, "Mono")):
            for kind in list(GRIDS) + ["2up2R", "2upRR"]:
                layers["pv_tif/print/%s/%s_%s.tif" % (folder, d, kind)] = \
                    lambda d=d, c=colour, k=kind: draw_print(d, c, k)
        for kind, n in POSTERS.items():
            layers["pv_tif/Poster/Poster_%s_%s.tif" % (d, kind)] = lambda d=d, n=n: draw_poster(d, n)
        for kind in list(GRIDS) + list(POSTERS):
            layers["pv_tif/Borderline/Borderline1/Borderline1_%s_%s.tif" % (d, kind)] = \
                lambda d=d, k=kind: draw_border(d, k, False)
        for kind in GRIDS:
            layers["pv_tif/Borderline/Borderline2/Borderline2_%s_%s.tif" % (d, kind)] = \
                lambda d=d, k=kind: draw_border(d, k, True)
        for edge in "LRT":
            layers["pv_tif/Duplex/Duplex_%s_%s.tif" % (d, edge)] = lambda d=d, e=edge: draw_duplex(d, e)
            layers["pv_tif/Binding Position/Binding Position_%s_%s.tif" % (d, edge)] = \
                lambda d=d, e=edge: draw_binding(d, e)
            for piece, holes in (("2P_", 2), ("3P_", 3), ("4P_", 4), ("", 2)):
                layers["pv_tif/Punch/Punch_%s_%s%s.tif" % (d, piece, edge)] = \
                    lambda d=d, h=holes, e=edge: draw_punch(d, h, e)
            layers["pv_tif/Staple/Staple_%s_2_%s.tif" % (d, edge)] = lambda d=d, e=edge: draw_staple(d, 2, e)
        for edge in "LR":
            layers["pv_tif/Staple/Staple_%s_1_%s.tif" % (d, edge)] = lambda d=d, e=edge: draw_staple(d, 1, e)
    # A booklet on a turned sheet binds at the top or bottom, on an upright
    # one at the right or left.
    for d, edge in (("H", "T"), ("H", "B"), ("V", "R"), ("V", "L")):
        layers["pv_tif/Base/Base_Booklet_%s_%s.tif" % (d, edge)] = lambda d=d, e=edge: draw_booklet_base(d, e)
    return layers


# ---------------------------------------------------------------- icons

S = 32


def badge(colour):
    """The icon's ground: a rounded square in the row's colour."""
    cv = Canvas(S, S)
    r = 5
    cv.fill_rect(1 + r, 1, S - 1 - r, S - 1, colour)
    cv.fill_rect(1, 1 + r, S - 1, S - 1 - r, colour)
    for cx, cy in ((1 + r, 1 + r), (S - 1 - r, 1 + r), (1 + r, S - 1 - r), (S - 1 - r, S - 1 - r)):
        cv.disc(cx, cy, r, colour)
    return cv


def label(cv, s, colour=(255, 255, 255, 255), y=23):
    cv.text((S - text_width(s)) // 2, y, s, colour)


WHITE = (255, 255, 255, 255)
DARK = (30, 30, 30, 255)


def icon_page(cv, x0, y0, x1, y1):
    cv.fill_rect(x0, y0, x1, y1, WHITE)
    cv.frame(x0, y0, x1, y1, DARK)


def layout_icon(piece):
    turned = piece.startswith("H_")
    name = piece[2:] if turned else piece
    cv = badge((70, 120, 190, 255))
    px0, py0, px1, py1 = (3, 7, 29, 25) if turned else (7, 3, 25, 29)
    icon_page(cv, px0, py0, px1, py1)
    red = (220, 60, 50, 255)
    if name in ("LtoR", "RtoL", "TtoB"):
        if name == "TtoB":
            cells_ = [(px0 + 2, py0 + 2, px1 - 2, (py0 + py1) // 2 - 1), (px0 + 2, (py0 + py1) // 2 + 1, px1 - 2, py1 - 2)]
        else:
            cells_ = [(px0 + 2, py0 + 2, (px0 + px1) // 2 - 1, py1 - 2), ((px0 + px1) // 2 + 1, py0 + 2, px1 - 2, py1 - 2)]
        for c in cells_:
            cv.frame(*c, (150, 150, 150, 255))
        mx, my = (px0 + px1) / 2, (py0 + py1) / 2
        if name == "LtoR":
            cv.arrow(px0 + 3, my, px1 - 3, my, red, 2, 3)
        elif name == "RtoL":
            cv.arrow(px1 - 3, my, px0 + 3, my, red, 2, 3)
        else:
            cv.arrow(mx, py0 + 3, mx, py1 - 3, red, 2, 3)
        return cv
    # 2 by 2 pages and the path through them.
    xs = [(px0 + 2, (px0 + px1) // 2 - 1), ((px0 + px1) // 2 + 1, px1 - 2)]
    ys = [(py0 + 2, (py0 + py1) // 2 - 1), ((py0 + py1) // 2 + 1, py1 - 2)]
    for ya, yb in ys:
        for xa, xb in xs:
            cv.frame(xa, ya, xb, yb, (150, 150, 150, 255))
    cx = [(a + b) / 2 for a, b in xs]
    cy = [(a + b) / 2 for a, b in ys]
    left, right = (0, 1) if "Left" in name else (1, 0)
    if name.startswith("Sideways"):
        path = [(cx[left], cy[0]), (cx[right], cy[0]), (cx[left], cy[1]), (cx[right], cy[1])]
    else:
        path = [(cx[left], cy[0]), (cx[left], cy[1]), (cx[right], cy[0]), (cx[right], cy[1])]
    for (xa, ya), (xb, yb) in zip(path[:-1], path[1:-1]):
        cv.line(xa, ya, xb, yb, red, 1.6)
    cv.arrow(path[-2][0], path[-2][1], path[-1][0], path[-1][1], red, 1.6, 2.5)
    cv.disc(path[0][0], path[0][1], 2, red)
    return cv


def printer_glyph(cv, y=4):
    cv.fill_rect(10, y, 22, y + 5, WHITE)         # paper in
    cv.fill_rect(5, y + 5, 27, y + 13, (220, 220, 220, 255))
    cv.frame(5, y + 5, 27, y + 13, DARK)
    cv.fill_rect(9, y + 11, 23, y + 16, WHITE)    # paper out
    cv.frame(9, y + 11, 23, y + 16, DARK)


def jobmanage_icon(piece):
    colours = {"print": (80, 150, 90, 255), "Secure": (190, 80, 60, 255), "HDD": (120, 90, 170, 255),
               "p_HDD": (100, 110, 170, 255), "Temporary": (200, 140, 40, 255), "Proof": (60, 140, 170, 255),
               "AuthPrint": (150, 70, 130, 255)}
    words = {"print": "PRN", "Secure": "SEC", "HDD": "BOX", "p_HDD": "P+B", "Temporary": "WAIT",
             "Proof": "PRF", "AuthPrint": "AUTH"}
    cv = badge(colours[piece])
    if piece in ("print", "p_HDD", "Proof", "AuthPrint"):
        printer_glyph(cv)
    if piece == "Secure":  # a padlock
        cv.frame(11, 3, 21, 13, WHITE, 2)
        cv.fill_rect(8, 10, 24, 21, WHITE)
        cv.fill_rect(15, 13, 17, 18, DARK)
    if piece in ("HDD", "p_HDD"):  # a box on the printer
        y = 5 if piece == "HDD" else 14
        cv.fill_rect(20 if piece == "p_HDD" else 8, y, 28 if piece == "p_HDD" else 24, y + 7, (250, 230, 150, 255))
        cv.frame(20 if piece == "p_HDD" else 8, y, 28 if piece == "p_HDD" else 24, y + 7, DARK)
    if piece == "Temporary":  # an hourglass
        cv.polygon([(9, 3), (23, 3), (16, 11)], WHITE)
        cv.polygon([(16, 11), (23, 20), (9, 20)], WHITE)
    if piece == "Proof":  # a tick
        cv.line(11, 15, 14, 18, (30, 140, 40, 255), 2)
        cv.line(14, 18, 21, 11, (30, 140, 40, 255), 2)
    if piece == "AuthPrint":  # a key
        cv.disc(24, 6, 3, (250, 220, 80, 255))
        cv.line(21, 8, 17, 12, (250, 220, 80, 255), 2)
    if piece == "print":
        pass
    label(cv, "%s" % words[piece].replace("+", " "))
    return cv


COMBINATION_PIECES = {
    "Combination_H_2in1": ("H", "2in1"), "Combination_H_2Repeat": ("H", "rep"),
    "Combination_H_2RepeatReversalL": ("H", "revL"), "Combination_H_2RepeatReversalR": ("H", "revR"),
    "Combination_2in1": ("V", "2in1"), "Combination_2Repeat": ("V", "rep"),
    "Combination_2RepeatReversalU": ("V", "revU"), "Combination_2RepeatReversalD": ("V", "revD"),
}


def combination_icon(name):
    d, kind = COMBINATION_PIECES[name]
    cv = badge((60, 160, 150, 255))
    if d == "H":
        icon_page(cv, 2, 4, 30, 21)
        halves = [(4, 6, 15, 19), (17, 6, 28, 19)]
    else:
        icon_page(cv, 8, 1, 24, 22)
        halves = [(10, 3, 22, 11), (10, 12, 22, 20)]
    marks = {"2in1": ("1", "2"), "rep": ("1", "1"), "revL": ("R", "1"), "revR": ("1", "R"),
             "revU": ("R", "1"), "revD": ("1", "R")}[kind]
    for (x0, y0, x1, y1), m in zip(halves, marks):
        cv.frame(x0, y0, x1, y1, (150, 150, 150, 255))
        cv.text((x0 + x1 - 5) // 2, (y0 + y1 - 7) // 2 + (0 if y1 - y0 > 8 else 1), m,
                (200, 50, 50, 255) if m == "R" else DARK)
    label(cv, {"2in1": "2IN1", "rep": "REP", "revL": "RV L", "revR": "RV R", "revU": "RV U",
               "revD": "RV D"}[kind], y=24)
    return cv


def fold_icon(name):
    cv = badge((170, 110, 60, 255))
    if name in ("CenterStaple", "CenterStapleandFold"):
        icon_page(cv, 6, 3, 26, 21)
        cv.dashed_v(16, 4, 20, DARK, dash=2)
        cv.fill_rect(15, 6, 18, 9, (90, 90, 100, 255))
        cv.fill_rect(15, 15, 18, 18, (90, 90, 100, 255))
        if name == "CenterStapleandFold":
            cv.polygon([(16, 3), (26, 3), (26, 12)], (230, 200, 160, 255))
    elif name == "Z_Fold":
        cv.line(5, 6, 16, 18, WHITE, 2.5)
        cv.line(16, 18, 16, 6, WHITE, 2.5)
        cv.line(16, 6, 27, 18, WHITE, 2.5)
    elif name == "Half_Fold":
        cv.polygon([(5, 18), (16, 5), (27, 18)], WHITE)
        cv.line(16, 5, 16, 18, DARK, 1)
    elif name == "LetterFoldIn":
        cv.fill_rect(5, 6, 27, 9, WHITE)
        cv.fill_rect(5, 11, 27, 14, WHITE)
        cv.fill_rect(5, 16, 27, 19, WHITE)
        cv.fill_rect(25, 6, 27, 19, WHITE)
    label(cv, {"CenterStaple": "CS", "CenterStapleandFold": "CSF", "Z_Fold": "Z", "Half_Fold": "HALF",
               "LetterFoldIn": "TRI"}[name])
    return cv


def overlay_icon(name):
    cv = badge((110, 110, 180, 255))
    icon_page(cv, 8, 2, 24, 21)
    if name == "Watermark_transparent_on":
        cv.line(10, 18, 22, 5, (120, 160, 230, 170), 3)
        label(cv, "WMK")
    else:
        cv.fill_rect(10, 4, 22, 8, (230, 120, 60, 255))
        cv.frame(10, 10, 22, 19, (230, 120, 60, 255))
        label(cv, "OVL")
    return cv


IMAGE_TYPES = ["Auto", "CAD", "Custom", "DTP", "Photo", "Presen", "Text", "Web"]
IMAGE_WORDS = {"Auto": "AUTO", "CAD": "CAD", "Custom": "CUST", "DTP": "DTP", "Photo": "PHOTO", "Presen": "PRES",
               "Text": "TEXT", "Web": "WEB"}


def tonal_icon(mono, kind):
    cv = badge((90, 90, 90, 255) if mono else (50, 100, 170, 255))
    swatches = MONO_BLOCKS if mono else COLOUR_BLOCKS
    for i, c in enumerate(swatches):
        cv.disc(9 + i * 7, 10, 4.2, c)
        cv.disc(9 + i * 7, 10, 4.2, c)
    label(cv, IMAGE_WORDS[kind], y=20)
    return cv


def person(cv, colour):
    cv.disc(16, 7, 4, colour)
    cv.polygon([(8, 20), (10, 13), (22, 13), (24, 20)], colour)


def onoff_icon(kind, on):
    if kind == "Authentication":
        cv = badge((60, 150, 80, 255) if on else (140, 140, 140, 255))
        person(cv, WHITE)
    elif kind == "Account":
        cv = badge((200, 130, 40, 255) if on else (140, 140, 140, 255))
        for i, hgt in enumerate((6, 11, 15)):
            cv.fill_rect(8 + i * 6, 20 - hgt, 12 + i * 6, 20, WHITE)
    label(cv, "ON" if on else "OFF")
    return cv


def copy_guard_icon(guard, hide):
    cv = badge((170, 60, 70, 255) if guard else (140, 140, 140, 255))
    cv.polygon([(9, 3), (23, 3), (23, 11), (16, 20), (9, 11)], WHITE)  # a shield
    if guard and hide:
        cv.line(10, 17, 22, 5, (170, 60, 70, 255), 2)
    label(cv, "OFF" if not guard else ("HIDE" if hide else "ON"))
    return cv


def feature_icons():
    icons = {}
    for piece in ("LtoR", "RtoL", "TtoB", "SidewaysfromUpperLeft", "SidewaysfromUpperRight",
                  "DownwardfromUpperLeft", "DownwardfromUpperRight"):
        icons["pv/Layout/PageLayout_%s.icns" % piece] = lambda p=piece: layout_icon(p)
    for piece in ("SidewaysfromUpperLeft", "SidewaysfromUpperRight", "DownwardfromUpperLeft",
                  "DownwardfromUpperRight"):
        icons["pv/Layout/PageLayout_H_%s.icns" % piece] = lambda p=piece: layout_icon("H_" + p)
    for piece in ("print", "Secure", "HDD", "p_HDD", "Temporary", "Proof", "AuthPrint"):
        icons["pv/JobManage/Jobmanagement_%s.icns" % piece] = lambda p=piece: jobmanage_icon(p)
    for name in COMBINATION_PIECES:
        icons["pv/Combination/%s.icns" % name] = lambda n=name: combination_icon(n)
    for name in ("CenterStaple", "Z_Fold", "CenterStapleandFold", "Half_Fold", "LetterFoldIn"):
        icons["pv/Fold/%s.icns" % name] = lambda n=name: fold_icon(n)
    for name in ("Watermark_transparent_on", "Overlay_on"):
        icons["pv/Overlay/%s.icns" % name] = lambda n=name: overlay_icon(n)
    for mono, prefix in ((False, "Color"), (True, "Mono")):
        for kind in IMAGE_TYPES:
            icons["pv/Tonal/%s_%s.icns" % (prefix, kind)] = lambda m=mono, k=kind: tonal_icon(m, k)
    for on in (False, True):
        state = "on" if on else "off"
        icons["pv/Authentication/Authentication_%s.icns" % state] = lambda o=on: onoff_icon("Authentication", o)
        icons["pv/AccountTrack/Account_%s.icns" % state] = lambda o=on: onoff_icon("Account", o)
    icons["pv/CopyProtect/CP_off.icns"] = lambda: copy_guard_icon(False, False)
    icons["pv/CopyProtect/CP_on_HIDE_off.icns"] = lambda: copy_guard_icon(True, False)
    icons["pv/CopyProtect/CP_on_HIDE_on.icns"] = lambda: copy_guard_icon(True, True)
    return icons


# ---------------------------------------------------------------- the Stamp pane

STAMP_COLOURS = {"Black": (30, 30, 30, 255), "Red": (215, 50, 45, 255), "Green": (40, 160, 70, 255),
                 "Blue": (40, 90, 210, 255), "Yellow": (245, 210, 30, 255), "Magenta": (210, 40, 160, 255),
                 "Cyan": (30, 185, 215, 255)}
STAMP_POSITIONS = ("TopLeft", "TopCenter", "TopRight", "BottomLeft", "BottomCenter", "BottomRight")
PATTERN = (170, 60, 70, 255)


def colour_chip(name):
    """A colour list's chip: the colour in a framed square."""
    cv = Canvas(S, S)
    cv.fill_rect(3, 3, S - 3, S - 3, STAMP_COLOURS[name])
    cv.frame(3, 3, S - 3, S - 3, (90, 90, 90, 255))
    return cv


def stamp_page(cv, turned=False):
    box = (3, 8, 29, 24) if turned else (8, 3, 24, 29)
    icon_page(cv, *box)
    return box


def jimon_mode_icon(mode):
    """The copy guard's two modes: a pattern that shows only on copies, or a
    stamp repeated over the page; "Disable" is the mode not chosen."""
    cv = badge((140, 140, 140, 255) if mode == "Disable" else (170, 60, 70, 255))
    x0, y0, x1, y1 = 8, 2, 24, 20
    icon_page(cv, x0, y0, x1, y1)
    if mode == "On":
        for y in range(y0 + 3, y1 - 1, 3):
            cv.dashed_h(x0 + 2, x1 - 2, y, (230, 180, 185, 255), dash=1)
        label(cv, "HIDE")
    elif mode == "Off":
        for y in (y0 + 4, y0 + 10):
            cv.text(x0 + 2, y - 2, "CP", PATTERN)
        label(cv, "STAMP")
    else:
        cv.line(x0 + 2, y1 - 2, x1 - 2, y0 + 2, (120, 120, 120, 255), 2)
    return cv


def effect_icon(effect):
    cv = badge((90, 90, 150, 255))
    icon_page(cv, 6, 2, 26, 20)
    if effect == "Shadow":
        cv.text(11, 6, "CP", (150, 150, 150, 255))
    if effect == "Outline":
        cv.frame(9, 4, 23, 16, PATTERN)
    else:
        cv.text(10, 5, "CP", PATTERN)
    if effect == "Emboss":
        cv.dashed_h(9, 23, 14, (120, 120, 120, 255), dash=1)
    label(cv, {"Emboss": "EMB", "Shadow": "SHD", "Outline": "OUT"}[effect])
    return cv


def overwrite_icon(where):
    """The pattern under or over the document's text."""
    cv = badge((80, 130, 120, 255))
    icon_page(cv, 6, 2, 26, 20)
    text = lambda: [cv.fill_rect(9, y, 23, y + 2, DARK) for y in (5, 9, 13)]
    pattern = lambda: cv.line(8, 17, 24, 4, (230, 120, 120, 230), 3)
    if where == "UnderText":
        pattern()
        text()
    else:
        text()
        pattern()
    label(cv, "UNDER" if where == "UnderText" else "OVER")
    return cv


def angle_icon(degrees):
    import math
    cv = badge((120, 100, 60, 255))
    cx, cy, r = 9, 17, 13
    a = math.radians(degrees)
    cv.fill_rect(cx, cy, cx + r + 1, cy + 1, (220, 220, 220, 255))  # the base line
    cv.arrow(cx, cy, cx + r * math.cos(a), cy - r * math.sin(a), WHITE, 2, 3)
    label(cv, str(degrees), y=23)
    return cv


def position_icon(turned, position):
    """Where the stamp goes on the page, on an upright or a turned sheet."""
    cv = Canvas(S, S)
    x0, y0, x1, y1 = stamp_page(cv, turned)
    w, h = 7, 3
    x = {"Left": x0 + 2, "Center": (x0 + x1 - w) // 2, "Right": x1 - 2 - w}[
        position.replace("Top", "").replace("Bottom", "")]
    y = y0 + 2 if position.startswith("Top") else y1 - 2 - h
    cv.fill_rect(x, y, x + w, y + h, (210, 60, 50, 255))
    return cv


def stamp_icons():
    icons = {}
    for name in STAMP_COLOURS:
        icons["Stamp/Chip_%s.icns" % name] = lambda n=name: colour_chip(n)
    for mode in ("Disable", "On", "Off"):
        icons["Stamp/JimonMode_%s.icns" % mode] = lambda m=mode: jimon_mode_icon(m)
    for effect in ("Emboss", "Shadow", "Outline"):
        icons["Stamp/Effect_%s.icns" % effect] = lambda e=effect: effect_icon(e)
    for where in ("UnderText", "OverText"):
        icons["Stamp/OverWrite_%s.icns" % where] = lambda w=where: overwrite_icon(w)
    for degrees in (0, 30, 45, 60, 90):
        icons["Stamp/Angle_%d.icns" % degrees] = lambda d=degrees: angle_icon(d)
    for position in STAMP_POSITIONS:
        icons["Stamp/Port_%s.icns" % position] = lambda p=position: position_icon(False, p)
        icons["Stamp/Land_%s.icns" % position] = lambda p=position: position_icon(True, p)
    return icons


# ---------------------------------------------------------------- the Finishing pane

BLUE = (60, 110, 200, 255)
RED = (210, 60, 60, 255)
GREY = (150, 150, 150, 255)
LIGHT = (225, 228, 235, 255)


def sheet(cv, x0, y0, x1, y1, fill=WHITE, edge=DARK):
    cv.fill_rect(x0, y0, x1, y1, fill)
    cv.frame(x0, y0, x1, y1, edge)


def text_lines(cv, x0, y0, x1, rows, gap=3):
    for k in range(rows):
        cv.fill_rect(x0, y0 + k * gap, x1, y0 + k * gap + 1, GREY)


def small_icon(name):
    """The 20 by 20 pictures beside the main panel's settings."""
    cv = Canvas(20, 20)
    if name == "PrintType":  # two sides of a sheet
        sheet(cv, 7, 2, 18, 15, LIGHT)
        sheet(cv, 2, 5, 13, 18)
        text_lines(cv, 4, 8, 11, 3)
        cv.text(13, 4, "2", BLUE)
    elif name == "Binding":  # pages held at the left edge
        sheet(cv, 4, 2, 17, 18)
        cv.fill_rect(4, 2, 7, 18, BLUE)
        text_lines(cv, 9, 5, 15, 4)
    elif name == "Combination":  # two pages on one sheet
        sheet(cv, 1, 4, 19, 16)
        for x in (3, 11):
            cv.frame(x, 6, x + 6, 14, GREY)
            text_lines(cv, x + 1, 8, x + 5, 2)
    elif name == "BorderLine":
        sheet(cv, 3, 1, 17, 19)
        cv.frame(5, 3, 15, 17, BLUE)
    elif name == "Rotate180":  # a page and a turning arrow
        sheet(cv, 5, 1, 15, 14)
        text_lines(cv, 7, 4, 13, 3)
        cv.line(4, 17, 16, 17, RED, 1.6)
        cv.line(16, 17, 16, 13, RED, 1.6)
        cv.polygon([(2, 17), (6, 14.5), (6, 19.5)], RED)
    elif name == "ImageShift":  # the printed area moved on the sheet
        sheet(cv, 3, 1, 17, 19)
        cv.frame(5, 3, 13, 11, GREY)
        cv.fill_rect(8, 8, 15, 16, (170, 195, 235, 255))
        cv.arrow(6, 14, 10, 14, RED, 1.2, 2)
    elif name == "Chapter":  # a book with a marker
        sheet(cv, 3, 2, 17, 18)
        text_lines(cv, 5, 5, 12, 4)
        cv.polygon([(13, 2), (16, 2), (16, 10), (14.5, 8), (13, 10)], RED)
    elif name == "Staple":
        sheet(cv, 3, 1, 17, 19)
        cv.line(4, 7, 8, 3, STAPLE, 2)
        text_lines(cv, 6, 10, 15, 3)
    elif name == "Punch":
        sheet(cv, 3, 1, 17, 19)
        cv.disc(6, 6.5, 1.6, HOLE)
        cv.disc(6, 13.5, 1.6, HOLE)
        text_lines(cv, 9, 5, 15, 4)
    elif name == "Fold":  # a sheet folded in half, seen from its open side
        left, right = [(2, 5), (10, 2), (10, 18), (2, 15)], [(10, 2), (18, 5), (18, 15), (10, 18)]
        cv.polygon(left, WHITE)
        cv.polygon(right, (190, 200, 215, 255))
        for points in (left, right):
            for a, b in zip(points, points[1:] + points[:1]):
                if a[0] == b[0]:  # upright edges as whole pixels
                    cv.fill_rect(a[0] - 1 if a[0] > 10 else a[0], min(a[1], b[1]), (a[0] if a[0] > 10 else a[0] + 1),
                                 max(a[1], b[1]), DARK)
                else:
                    cv.line(a[0], a[1], b[0], b[1], DARK, 1.2)
    elif name == "CenterErase":  # an opened book, its gutter left blank
        sheet(cv, 1, 3, 19, 17)
        text_lines(cv, 3, 6, 8, 4)
        text_lines(cv, 12, 6, 17, 4)
        cv.dashed_v(10, 4, 16, RED, dash=2)
    elif name == "EdgeMatching":  # sheets aligned at one edge
        for k, colour in enumerate((LIGHT, (240, 240, 240, 255), WHITE)):
            sheet(cv, 2 + k * 2, 2 + k * 2, 14 + k * 2, 18 - k, colour)
        cv.line(18.5, 2, 18.5, 18, RED, 1.2)
    elif name == "AdhesiveBinding":  # a book glued at its spine
        sheet(cv, 5, 2, 18, 18)
        cv.fill_rect(2, 2, 6, 18, (120, 80, 40, 255))
        text_lines(cv, 8, 5, 16, 4)
        cv.disc(4, 15, 1.3, (240, 200, 80, 255))
    elif name == "Trim":  # the cut along the fore edge
        sheet(cv, 2, 1, 16, 19)
        text_lines(cv, 4, 4, 12, 4)
        cv.dashed_v(17, 1, 19, RED, dash=2)
        cv.line(18, 3, 18, 17, RED, 1)
    elif name == "DivideOutput":  # two sets of sheets, offset
        for x0, y0 in ((1, 7), (9, 1)):
            sheet(cv, x0 + 2, y0, x0 + 10, y0 + 10, LIGHT, GREY)
            sheet(cv, x0, y0 + 2, x0 + 8, y0 + 12)
            text_lines(cv, x0 + 2, y0 + 5, x0 + 6, 2)
    else:
        raise KeyError(name)
    return cv


def large_icon(name):
    """The 32 by 32 pictures at the head of the Finishing dialogs."""
    if name == "SaveSettings":  # a sheet and the tick of a kept setting (20 by 20)
        cv = Canvas(20, 20)
        sheet(cv, 3, 1, 15, 17)
        text_lines(cv, 5, 4, 13, 3)
        cv.disc(14, 14, 5, (60, 150, 80, 255))
        cv.line(11.5, 14, 13.5, 16, WHITE, 1.4)
        cv.line(13.5, 16, 16.5, 11.5, WHITE, 1.4)
        return cv
    cv = badge((170, 110, 60, 255) if name == "DivideOutput" else (70, 120, 190, 255))
    if name == "DivideOutput":
        for x0, y0 in ((4, 8), (15, 2)):
            sheet(cv, x0 + 3, y0, x0 + 13, y0 + 11, LIGHT, GREY)
            icon_page(cv, x0, y0 + 3, x0 + 10, y0 + 14)
            for k in range(2):
                cv.fill_rect(x0 + 2, y0 + 7 + k * 3, x0 + 8, y0 + 8 + k * 3, GREY)
        label(cv, "SETS", y=24)
    elif name == "Chapter":
        icon_page(cv, 7, 3, 25, 21)
        for k in range(4):
            cv.fill_rect(9, 6 + k * 3, 19, 7 + k * 3, GREY)
        cv.polygon([(20, 3), (24, 3), (24, 13), (22, 11), (20, 13)], RED)
        label(cv, "CHAP", y=24)
    else:
        raise KeyError(name)
    return cv


def print_position_picture():
    """A wide sheet (72 by 96) with the page's image placed on it, and the
    three places it can go."""
    cv = Canvas(72, 96)
    cv.fill_rect(0, 0, 72, 96, (232, 234, 238, 255))
    sheet(cv, 8, 4, 64, 92)
    cv.frame(14, 34, 58, 62, BLUE)
    for k in range(4):
        cv.fill_rect(18, 38 + k * 5, 54 if k < 3 else 40, 40 + k * 5, GREY)
    for y in (12, 76):
        cv.dashed_h(14, 58, y, GREY, dash=2)
    cv.arrow(36, 32, 36, 14, RED, 1.4, 3)
    cv.arrow(36, 64, 36, 82, RED, 1.4, 3)
    return cv


# ---------------------------------------------------------------- the Output pane


def output_picture(name):
    """The administrator forms' pictures: a person with a key at the head of
    the note (32 by 32), and a key beside the custom-key field (16 by 16)."""
    gold = (230, 180, 50, 255)
    if name == "Administrator":
        cv = badge((70, 90, 130, 255))
        person(cv, WHITE)
        cv.disc(24, 20, 4, gold)             # the key's bow
        cv.disc(24, 20, 1.6, (70, 90, 130, 255))
        cv.line(21, 23, 15, 29, gold, 2)     # its shank
        cv.fill_rect(16, 26, 18, 29, gold)   # a bit
        return cv
    if name == "CipherKey":
        cv = Canvas(16, 16)
        cv.disc(5, 5, 4, gold)
        cv.disc(5, 5, 1.6, WHITE)
        cv.line(8, 8, 14, 14, gold, 2)
        cv.fill_rect(11, 12, 13, 15, gold)
        return cv
    raise KeyError(name)


def pane_pictures():
    """Every picture a pane's nib names, relative to the pane's resources."""
    pictures = {}
    for name in ("PrintType", "Binding", "Combination", "BorderLine", "Rotate180", "ImageShift", "Chapter",
                 "Staple", "Punch", "Fold", "CenterErase", "EdgeMatching", "AdhesiveBinding", "Trim",
                 "DivideOutput"):
        pictures["Finishing/Resources/Pict/%s.png" % name] = lambda n=name: small_icon(n)
    for name in ("DivideOutput", "Chapter", "SaveSettings"):
        pictures["Finishing/Resources/Pict/%sDialog.png" % name] = lambda n=name: large_icon(n)
    pictures["Finishing/Resources/Pict/PrintPosition.png"] = print_position_picture
    for name in ("Administrator", "CipherKey"):
        pictures["Output/Resources/Pict/%s.png" % name] = lambda n=name: output_picture(n)
    return pictures


# The marks of the per-page lists: a list in conflict in the list browser,
# and the kind of sheet a row of the list-edit dialog prints.

def conflict_mark_icon():
    """A red disc with a white cross."""
    cv = Canvas(S, S)
    cv.disc(15.5, 15.5, 15, (150, 30, 30, 255))
    cv.disc(15.5, 15.5, 13, (215, 55, 45, 255))
    cv.line(10, 10, 21, 21, WHITE, 3.5)
    cv.line(21, 10, 10, 21, WHITE, 3.5)
    return cv


def sheet_lines(cv, x0, y0, x1, y1):
    for y in range(y0 + 4, y1 - 3, 4):
        cv.fill_rect(x0 + 3, y, x1 - 3, y + 1, (120, 120, 120, 255))


def body_icon(kind):
    """A blank sheet, a printed sheet, or two printed sides."""
    cv = Canvas(S, S)
    if kind == "duplex":
        icon_page(cv, 11, 2, 29, 26)
        sheet_lines(cv, 11, 2, 29, 26)
        icon_page(cv, 3, 6, 21, 30)
        sheet_lines(cv, 3, 6, 21, 30)
        return cv
    icon_page(cv, 7, 2, 25, 30)
    if kind == "simplex":
        sheet_lines(cv, 7, 2, 25, 30)
    else:
        cv.dashed_h(10, 22, 16, (170, 170, 170, 255))
    return cv


def list_icons():
    icons = {"X_Hint_L.icns": conflict_mark_icon}
    for kind in ("brank", "simplex", "duplex"):
        icons["pp/body_%s.icns" % kind] = lambda k=kind: body_icon(k)
    return icons


# ---------------------------------------------------------------- main


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--output", default=os.path.normpath(os.path.join(here, "..", "Resources", "Driver")),
                        help="the driver folder to write Pict and Icons into")
    parser.add_argument("--bundles", default=os.path.normpath(os.path.join(here, "..", "Resources")),
                        help="the folder holding each pane's resources, for the panes' pictures")
    parser.add_argument("--list", action="store_true", help="print the files instead of writing them")
    args = parser.parse_args()

    layers = preview_layers()
    icons = feature_icons()
    icons.update(stamp_icons())
    icons.update(list_icons())
    pictures = pane_pictures()
    if args.list:
        for rel in sorted(layers):
            print("Pict/" + rel)
        for rel in sorted(icons):
            print("Icons/" + rel)
        for rel in sorted(pictures):
            print(rel)
        return 0
    for rel, draw in sorted(layers.items()):
        write(os.path.join(args.output, "Pict", rel), tiff_bytes(draw()))
    for rel, draw in sorted(icons.items()):
        write(os.path.join(args.output, "Icons", rel), icns_bytes(draw()))
    for rel, draw in sorted(pictures.items()):
        write(os.path.join(args.bundles, rel), png_bytes(draw()))
    print("wrote %d preview layers and %d icons under %s, and %d pane pictures under %s" %
          (len(layers), len(icons), args.output, len(pictures), args.bundles))
    return 0


if __name__ == "__main__":
    sys.exit(main())
