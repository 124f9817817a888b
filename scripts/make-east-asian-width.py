#!/usr/bin/env python3
"""Generate the core's table of full-width code points.

The text rules measure a field's length in display width: a character whose
East Asian Width (UAX #11) is F, W or A counts 2, every other character 1.
The width classes are those of Unicode 4.1, the data the rules were written
against.  The machine's Unicode data (Debian's unicode-data package) is newer,
so this script:

  1. reads EastAsianWidth.txt and DerivedAge.txt;
  2. keeps only code points that Unicode 4.1 had already assigned;
  3. puts back the 4.1 class of the code points whose class changed since
     (CHANGED_SINCE_4_1 below);
  4. adds the ranges that the rules name as full-width whether or not their
     code points are assigned (FULL_WIDTH_RANGES), and takes out the euro sign,
     which the rules count as narrow (NARROW_EXCEPTIONS);
  5. writes the merged ranges as a C++ source, which is committed.

Usage:
  scripts/make-east-asian-width.py [--data /usr/share/unicode] \
      [--output Plugins/pde/Core/Source/PDEEastAsianWidthTable.cpp]
"""

import argparse
import os
import re
import sys

# Code points assigned by Unicode 4.1 whose East Asian Width class differs in
# the later data, with their class in 4.1.  Unicode 9.0 gave the class W to
# the characters with emoji presentation; among those assigned by 4.1 the
# following were N before.  (U+2614..U+2615 went from A to W; both count 2,
# so they are listed only for completeness.)
CHANGED_SINCE_4_1 = [
    (0x231A, 0x231B, "N"),  # WATCH, HOURGLASS
    (0x25FD, 0x25FE, "N"),  # WHITE / BLACK MEDIUM SMALL SQUARE
    (0x2614, 0x2615, "A"),  # UMBRELLA WITH RAIN DROPS, HOT BEVERAGE
    (0x2648, 0x2653, "N"),  # ARIES .. PISCES
    (0x267F, 0x267F, "N"),  # WHEELCHAIR SYMBOL
    (0x2693, 0x2693, "N"),  # ANCHOR
    (0x26A1, 0x26A1, "N"),  # HIGH VOLTAGE SIGN
    (0x26AA, 0x26AB, "N"),  # MEDIUM WHITE / BLACK CIRCLE
]

# Ranges the text rules count as full-width in full, assigned or not.
FULL_WIDTH_RANGES = [
    (0x4E00, 0x9FBB),      # CJK unified ideographs (as far as 4.1 assigned them)
    (0xAC00, 0xD7A3),      # Hangul syllables
    (0xE000, 0xF8FF),      # private use area
    (0xFE00, 0xFE0F),      # variation selectors
    (0xFF01, 0xFF60),      # full-width forms
    (0xFFE0, 0xFFE6),      # full-width signs
    (0xFFFD, 0xFFFD),      # replacement character
    (0x20000, 0x2FFFD),    # plane 2
    (0x30000, 0x3FFFD),    # plane 3
    (0xE0100, 0xE01EF),    # variation selectors supplement
    (0xF0000, 0xFFFFD),    # plane 15 private use
    (0x100000, 0x10FFFD),  # plane 16 private use
]

# Narrow whatever the data says.
NARROW_EXCEPTIONS = [0x20AC]  # EURO SIGN

FULL_CLASSES = {"F", "W", "A"}

LINE = re.compile(r"^([0-9A-Fa-f]{4,6})(?:\.\.([0-9A-Fa-f]{4,6}))?\s*;\s*([A-Za-z0-9_.]+)")


def read_ranges(path):
    """Yield (first, last, value) of every data line of a UCD file."""
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            m = LINE.match(line)
            if not m:
                sys.exit(f"{path}: unreadable line: {raw.rstrip()}")
            first = int(m.group(1), 16)
            last = int(m.group(2), 16) if m.group(2) else first
            yield first, last, m.group(3)


def version_tuple(text):
    return tuple(int(p) for p in text.split("."))


def build(data_dir):
    assigned = set()
    for first, last, age in read_ranges(os.path.join(data_dir, "DerivedAge.txt")):
        if version_tuple(age) <= (4, 1):
            assigned.update(range(first, last + 1))
    if not assigned:
        sys.exit("DerivedAge.txt names no code point assigned by Unicode 4.1")

    width = {}
    for first, last, cls in read_ranges(os.path.join(data_dir, "EastAsianWidth.txt")):
        for cp in range(first, last + 1):
            width[cp] = cls

    for first, last, old in CHANGED_SINCE_4_1:
        for cp in range(first, last + 1):
            if cp not in assigned:
                sys.exit(f"U+{cp:04X} is listed as changed but was not assigned by 4.1")
            if width.get(cp, "N") == old:
                sys.exit(f"U+{cp:04X} is listed as changed from {old}, but the data still says {old}; "
                         "check CHANGED_SINCE_4_1 against this data")
            width[cp] = old

    full = {cp for cp in assigned if width.get(cp, "N") in FULL_CLASSES}
    for first, last in FULL_WIDTH_RANGES:
        full.update(range(first, last + 1))
    full.difference_update(NARROW_EXCEPTIONS)

    ranges = []
    for cp in sorted(full):
        if ranges and ranges[-1][1] == cp - 1:
            ranges[-1][1] = cp
        else:
            ranges.append([cp, cp])
    return ranges


def data_version(data_dir):
    with open(os.path.join(data_dir, "EastAsianWidth.txt"), encoding="utf-8") as f:
        first = f.readline().strip().lstrip("# ").strip()
    return first


def write(ranges, source_name, out_path):
    lines = [
        "// Generated by scripts/make-east-asian-width.py from " + source_name + ";",
        "// do not edit.  Full-width code points (East Asian Width F, W and A of",
        "// Unicode 4.1, with the ranges the text rules add and the euro sign taken",
        "// out), as sorted, disjoint, inclusive ranges.",
        '#include "PDEEastAsianWidthTable.h"',
        "",
        "const PDECodePointRange kPDEFullWidthRanges[] = {",
    ]
    for first, last in ranges:
        lines.append(f"    {{0x{first:04X}, 0x{last:04X}}},")
    lines += [
        "};",
        "",
        "const size_t kPDEFullWidthRangeCount = sizeof kPDEFullWidthRanges / sizeof kPDEFullWidthRanges[0];",
        "",
    ]
    with open(out_path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--data", default="/usr/share/unicode")
    parser.add_argument("--output",
                        default=os.path.join(here, "..", "Plugins", "pde", "Core", "Source",
                                             "PDEEastAsianWidthTable.cpp"))
    args = parser.parse_args()
    ranges = build(args.data)
    write(ranges, data_version(args.data), args.output)
    print(f"{len(ranges)} ranges written to {os.path.normpath(args.output)}")


if __name__ == "__main__":
    main()
