#!/usr/bin/env python3
"""Write the Tray pane's PDECustomize.plist variants for the tests.

Each variant is the driver's own PDECustomize.plist with one change to its
"Tray" group, so the variants never fall behind the bundled file.  The
build runs this into <build>/Fixtures/Tray; a host script installs one with
pdehost's --customize option.

  make-customize-variants.py --bundled PDECustomize.plist --output DIR

  PDECustomize-Tray-2M.plist        "Main" and "TrayList" "DialogType" "2M"
  PDECustomize-Tray-1P.plist        "Main"/"DialogType" "1P" (no tray model in the panel)
  PDECustomize-Tray-3M.plist        "Main"/"DialogType" "3M" (no such main form)
  PDECustomize-Tray-LoopBack.plist  "MIB"/"DEBUG" LoopBackEnable and DispEnable on
"""

import argparse
import copy
import os
import plistlib
import sys


def set_path(group, path, value):
    for key in path[:-1]:
        group = group[key]
    group[path[-1]] = value


def remove_path(group, path):
    for key in path[:-1]:
        group = group[key]
    del group[path[-1]]


def two_m(group):
    set_path(group, ["Main", "DialogType"], "2M")
    set_path(group, ["TrayList", "DialogType"], "2M")


def loop_back(group):
    set_path(group, ["MIB", "DEBUG", "LoopBackEnable"], True)
    set_path(group, ["MIB", "DEBUG", "DispEnable"], True)


VARIANTS = {
    "2M": two_m,
    "1P": lambda t: set_path(t, ["Main", "DialogType"], "1P"),
    "3M": lambda t: set_path(t, ["Main", "DialogType"], "3M"),
    "LoopBack": loop_back,
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bundled", required=True, help="the driver's PDECustomize.plist")
    parser.add_argument("--output", required=True, help="the folder to write the variants into")
    args = parser.parse_args()
    with open(args.bundled, "rb") as f:
        bundled = plistlib.load(f)
    os.makedirs(args.output, exist_ok=True)
    for name, change in VARIANTS.items():
        variant = copy.deepcopy(bundled)
        change(variant["Tray"])
        path = os.path.join(args.output, "PDECustomize-Tray-%s.plist" % name)
        data = plistlib.dumps(variant, sort_keys=False)
        # Written whole, then renamed, so a half-written file is never seen.
        with open(path + ".tmp", "wb") as f:
            f.write(data)
        os.replace(path + ".tmp", path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
