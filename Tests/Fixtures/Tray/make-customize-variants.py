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

import os
import sys

sys.dont_write_bytecode = True  # the source tree stays as it is
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from customize_variants import set_path, write_variants  # noqa: E402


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
    return write_variants("Tray", VARIANTS, __doc__.splitlines()[0])


if __name__ == "__main__":
    sys.exit(main())
