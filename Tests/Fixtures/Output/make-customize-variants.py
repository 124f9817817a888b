#!/usr/bin/env python3
"""Write the Output pane's PDECustomize.plist variants for the tests.

Each variant is the driver's own PDECustomize.plist with one change to its
"Output" group, so the variants never fall behind the bundled file.  The
build runs this into <build>/Fixtures/Output; a host script installs one
with pdehost's --customize option.

  make-customize-variants.py --bundled PDECustomize.plist --output DIR

  PDECustomize-Output-OtherForms.plist  "AccountTrack" and "Admin" take their other forms ("1P", "1M")
  PDECustomize-Output-Server1M.plist    DevGate on ("Enable"), "Admin" form "2M", "NameServer" form "1M"
  PDECustomize-Output-Server2M.plist    DevGate on ("Enable"), "Admin" form "2M", "NameServer" form "2M"
  PDECustomize-Output-NameServer2M.plist  only "NameServer" takes the printer's screen ("2M")
"""

import os
import sys

sys.dont_write_bytecode = True  # the source tree stays as it is
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from customize_variants import write_variants  # noqa: E402


def other_forms(output):
    output["AccountTrack"]["DialogType"] = "1P"
    output["Admin"]["DialogType"] = "1M"


def server(form):
    """The intermediate server's forms with DevGate on, "NameServer" in form."""
    def change(output, whole):
        whole["DevGate"]["EntryType"] = "Enable"
        output["Admin"]["DialogType"] = "2M"
        output["NameServer"]["DialogType"] = form
    return change


def name_server_2m(output):
    output["NameServer"]["DialogType"] = "2M"


VARIANTS = {"OtherForms": other_forms, "Server1M": server("1M"), "Server2M": server("2M"),
            "NameServer2M": name_server_2m}


def main():
    return write_variants("Output", VARIANTS, __doc__.splitlines()[0])


if __name__ == "__main__":
    sys.exit(main())
