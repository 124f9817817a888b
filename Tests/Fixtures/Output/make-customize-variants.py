#!/usr/bin/env python3
"""Write the Output pane's PDECustomize.plist variants for the tests.

Each variant is the driver's own PDECustomize.plist with one change to its
"Output" group, so the variants never fall behind the bundled file.  The
build runs this into <build>/Fixtures/Output; a host script installs one
with pdehost's --customize option.

  make-customize-variants.py --bundled PDECustomize.plist --output DIR

  PDECustomize-Output-OtherForms.plist  "AccountTrack" and "Admin" take their other forms ("1P", "1M")
"""

import argparse
import copy
import os
import plistlib


def other_forms(output):
    output["AccountTrack"]["DialogType"] = "1P"
    output["Admin"]["DialogType"] = "1M"


VARIANTS = {"OtherForms": other_forms}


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
        change(variant["Output"])
        path = os.path.join(args.output, "PDECustomize-Output-%s.plist" % name)
        # Written whole, then renamed, so a half-written file is never seen.
        with open(path + ".tmp", "wb") as f:
            f.write(plistlib.dumps(variant, sort_keys=False))
        os.replace(path + ".tmp", path)


if __name__ == "__main__":
    main()
