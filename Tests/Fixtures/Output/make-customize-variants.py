#!/usr/bin/env python3
"""Write the Output pane's PDECustomize.plist variants for the tests.

Each variant is the driver's own PDECustomize.plist with one change to its
"Output" group, so the variants never fall behind the bundled file.  The
build runs this into <build>/Fixtures/Output; a host script installs one
with pdehost's --customize option.

  make-customize-variants.py --bundled PDECustomize.plist --output DIR

  PDECustomize-Output-OtherForms.plist  "AccountTrack" and "Admin" take their other forms ("1P", "1M")
  PDECustomize-Output-NameServer2M.plist  "NameServer" takes the printer's screen ("2M")
"""

import os
import sys

sys.dont_write_bytecode = True  # the source tree stays as it is
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from customize_variants import write_variants  # noqa: E402


def other_forms(output):
    output["AccountTrack"]["DialogType"] = "1P"
    output["Admin"]["DialogType"] = "1M"


def name_server_2m(output):
    output["NameServer"]["DialogType"] = "2M"


VARIANTS = {"OtherForms": other_forms, "NameServer2M": name_server_2m}


def main():
    return write_variants("Output", VARIANTS, __doc__.splitlines()[0])


if __name__ == "__main__":
    sys.exit(main())
