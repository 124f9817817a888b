"""Writing a pane's PDECustomize.plist variants for the tests.

Each variant is the driver's own PDECustomize.plist with one change to one
pane's group, so the variants never fall behind the bundled file.  A pane's
make-customize-variants.py names its changes and calls write_variants().
"""

import argparse
import copy
import os
import plistlib


def set_path(group, path, value):
    """Sets the value at path (a list of keys) inside group."""
    for key in path[:-1]:
        group = group[key]
    group[path[-1]] = value


def remove_path(group, path):
    """Removes the value at path (a list of keys) inside group."""
    for key in path[:-1]:
        group = group[key]
    del group[path[-1]]


def write_variants(pane, variants, description):
    """Reads --bundled, writes PDECustomize-<pane>-<name>.plist into --output
    for each name and change(group) of variants; a change that takes two
    arguments is called as change(group, whole file), for the entries outside
    the pane's group (such as "DevGate"); answers the exit status."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--bundled", required=True, help="the driver's PDECustomize.plist")
    parser.add_argument("--output", required=True, help="the folder to write the variants into")
    args = parser.parse_args()
    with open(args.bundled, "rb") as f:
        bundled = plistlib.load(f)
    os.makedirs(args.output, exist_ok=True)
    for name, change in variants.items():
        variant = copy.deepcopy(bundled)
        if change.__code__.co_argcount == 2:
            change(variant[pane], variant)
        else:
            change(variant[pane])
        path = os.path.join(args.output, "PDECustomize-%s-%s.plist" % (pane, name))
        data = plistlib.dumps(variant, sort_keys=False)
        # Written whole, then renamed, so a half-written file is never seen.
        with open(path + ".tmp", "wb") as f:
            f.write(data)
        os.replace(path + ".tmp", path)
    return 0
