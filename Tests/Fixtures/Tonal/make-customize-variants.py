#!/usr/bin/env python3
"""Write the Tonal pane's PDECustomize.plist variants for the tests.

Each variant is the driver's own PDECustomize.plist with one change to its
"Tonal" group, so the variants never fall behind the bundled file.  The
build runs this into <build>/Fixtures/Tonal; a host script installs one with
pdehost's --customize option.

  make-customize-variants.py --bundled PDECustomize.plist --output DIR

  PDECustomize-Tonal-1mp.plist          "Main"/"DialogType" "1mp" (forms match in any case)
  PDECustomize-Tonal-2M.plist           "Main"/"DialogType" "2M"
  PDECustomize-Tonal-1M.plist           "Main"/"DialogType" "1M" (no such main form)
  PDECustomize-Tonal-QA1M.plist         "QualityAdjustment"/"DialogType" "1M"
  PDECustomize-Tonal-QANone.plist       "QualityAdjustment"/"DialogType" "None"
  PDECustomize-Tonal-NoMIB.plist        no "MIB" (no colour-profile context)
  PDECustomize-Tonal-MIBDisabled.plist  "MIB"/"Enable" false (the printer is never walked)
  PDECustomize-Tonal-List.plist         "DetailViewType" "List"
  PDECustomize-Tonal-PictBlank.plist    "DetailViewType" "Pict " (no detail view)
  PDECustomize-Tonal-FocusOK.plist      no rule greys out OK (a focus limit then refuses it)
"""

import os
import sys

sys.dont_write_bytecode = True  # the source tree stays as it is
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from customize_variants import remove_path, set_path, write_variants  # noqa: E402


def keep_ok_enabled(group):
    for rule in group["ProfileManage"]["FixedCST"]:
        rule["Actions"] = [a for a in rule["Actions"] if a != "GrayOut_011"]



VARIANTS = {
    "1mp": lambda t: set_path(t, ["Main", "DialogType"], "1mp"),
    "2M": lambda t: set_path(t, ["Main", "DialogType"], "2M"),
    "1M": lambda t: set_path(t, ["Main", "DialogType"], "1M"),
    "QA1M": lambda t: set_path(t, ["QualityAdjustment", "DialogType"], "1M"),
    "QANone": lambda t: set_path(t, ["QualityAdjustment", "DialogType"], "None"),
    "NoMIB": lambda t: remove_path(t, ["MIB"]),
    "MIBDisabled": lambda t: set_path(t, ["MIB", "Enable"], False),
    "List": lambda t: set_path(t, ["DetailViewType"], "List"),
    "PictBlank": lambda t: set_path(t, ["DetailViewType"], "Pict "),
    "FocusOK": keep_ok_enabled,
}


def main():
    return write_variants("Tonal", VARIANTS, __doc__.splitlines()[0])


if __name__ == "__main__":
    sys.exit(main())
