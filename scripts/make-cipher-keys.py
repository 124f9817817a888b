#!/usr/bin/env python3
"""Makes the driver's cipher key file, Resources/Driver/Plist/PDECipherKeys.plist.

The file holds the built-in key data of the cipher library (the value
encoding, AES-256-CBC and the 8-byte block cipher): the AES key table
AesKeyTb, the byte-order table, the default AES key material, the DES key
table DesKeyTb and the nibble-order table.  Its format
is described in docs/cipher-keys.md.

The values are random and made ONCE; the file is committed and shared with
the printer (firmware, simulator).  Making it again changes every built-in
key, so values stored with the old file can no longer be read: the script
refuses to overwrite an existing file unless --force is given.

    scripts/make-cipher-keys.py            # write the file (only if it does not exist)
    scripts/make-cipher-keys.py --force    # replace it (new keys!)
    scripts/make-cipher-keys.py --check    # validate the committed file
    scripts/make-cipher-keys.py --output F # write or check another file

The key ids and model ids of the rows are fixed here (they are what the
supported-model table, Plugins/pde/Core/Source/PrinterModels.cpp, selects);
only the key bytes, the orders and the default material are random.
"""

import argparse
import os
import plistlib
import secrets
import sys

FORMAT_VERSION = 1
AES_MATERIAL_BYTES = 20
DES_KEY_BYTES = 8

# (key id, model id) of each row, in table order.  Rows of one key id stand
# together; the last row (key id -1) is the fallback.  AES key id 0 is
# reserved (it means "the caller's own key material").
AES_ROWS = [(1, 1), (1, 2), (1, 3), (2, 1), (2, 2), (2, 3), (3, 1), (3, 2), (4, 1), (4, 2), (5, 1), (-1, 0)]
DES_ROWS = [(1, 1), (1, 2), (1, 3), (2, 1), (2, 2), (3, 1), (3, 2), (4, 1), (4, 2), (5, 1), (-1, 0)]

# FIPS 74 weak and semi-weak DES keys (parity bits cleared).
_WEAK_DES = [
    "0101010101010101", "FEFEFEFEFEFEFEFE", "E0E0E0E0F1F1F1F1", "1F1F1F1F0E0E0E0E",
    "01FE01FE01FE01FE", "FE01FE01FE01FE01", "1FE01FE00EF10EF1", "E01FE01FF10EF10E",
    "01E001E001F101F1", "E001E001F101F101", "1FFE1FFE0EFE0EFE", "FE1FFE1FFE0EFE0E",
    "011F011F010E010E", "1F011F010E010E01", "E0FEE0FEF1FEF1FE", "FEE0FEE0FEF1FEF1",
]
WEAK_DES = {bytes(b & 0xFE for b in bytes.fromhex(k)) for k in _WEAK_DES}

HEADER = (
    "<!-- The cipher library's built-in key data (docs/cipher-keys.md).\n"
    "     Made once by scripts/make-cipher-keys.py and shared with the printer:\n"
    "     do not edit or regenerate. -->\n"
)


def default_output():
    here = os.path.dirname(os.path.abspath(__file__))
    return os.path.join(here, "..", "Resources", "Driver", "Plist", "PDECipherKeys.plist")


def random_permutation(n):
    items = list(range(n))
    for i in range(n - 1, 0, -1):  # Fisher-Yates with a cryptographic source
        j = secrets.randbelow(i + 1)
        items[i], items[j] = items[j], items[i]
    return items


def des_effective_key(key, nibble_order):
    """The DES key the library hands to its key schedule (KeyDecode)."""
    nibbles = [0] * 16
    for k in range(16):
        byte = key[k // 2]
        nibbles[nibble_order[k]] = (byte >> 4) if k % 2 == 0 else (byte & 0x0F)
    return bytes((nibbles[2 * i] << 4) | nibbles[2 * i + 1] for i in range(8))


def make():
    aes_order = random_permutation(AES_MATERIAL_BYTES)
    des_order = random_permutation(16)
    aes_keys, des_keys = [], []
    while len(aes_keys) < len(AES_ROWS):
        key = secrets.token_bytes(AES_MATERIAL_BYTES)
        if key not in aes_keys:
            aes_keys.append(key)
    effective = []
    while len(des_keys) < len(DES_ROWS):
        key = secrets.token_bytes(DES_KEY_BYTES)
        eff = bytes(b & 0xFE for b in des_effective_key(key, des_order))
        if eff in WEAK_DES or eff in effective:
            continue
        effective.append(eff)
        des_keys.append(key)
    return {
        "FormatVersion": FORMAT_VERSION,
        "AesDefaultKeyMaterial": "".join(str(secrets.randbelow(10)) for _ in range(AES_MATERIAL_BYTES)),
        "AesByteOrder": aes_order,
        "AesKeyTb": [{"KeyID": k, "ModelID": m, "Key": key} for (k, m), key in zip(AES_ROWS, aes_keys)],
        "DesNibbleOrder": des_order,
        "DesKeyTb": [{"KeyID": k, "ModelID": m, "Key": key} for (k, m), key in zip(DES_ROWS, des_keys)],
    }


def problems(data):
    """The reasons a key set is unusable (the same rules as the C++ loader)."""
    out = []
    if not isinstance(data, dict):
        return ["the file does not hold a dictionary"]

    def is_int(v):
        return isinstance(v, int) and not isinstance(v, bool) and -2**31 <= v < 2**31

    if data.get("FormatVersion") != FORMAT_VERSION or not is_int(data.get("FormatVersion")):
        out.append("FormatVersion must be %d" % FORMAT_VERSION)
    m = data.get("AesDefaultKeyMaterial")
    if not (isinstance(m, str) and len(m) == AES_MATERIAL_BYTES and all("0" <= c <= "9" for c in m)):
        out.append("AesDefaultKeyMaterial must be 20 digits")
    for name, n in (("AesByteOrder", AES_MATERIAL_BYTES), ("DesNibbleOrder", 16)):
        v = data.get(name)
        if not (isinstance(v, list) and all(is_int(x) for x in v) and sorted(v) == list(range(n))):
            out.append("%s must be a permutation of 0 to %d" % (name, n - 1))
    for name, rows, size, zero_reserved in (("AesKeyTb", 12, AES_MATERIAL_BYTES, True),
                                            ("DesKeyTb", 11, DES_KEY_BYTES, False)):
        table = data.get(name)
        if not isinstance(table, list) or len(table) != rows:
            out.append("%s must hold %d rows" % (name, rows))
            continue
        seen = []
        for i, row in enumerate(table):
            if not (isinstance(row, dict) and is_int(row.get("KeyID")) and is_int(row.get("ModelID"))
                    and isinstance(row.get("Key"), bytes) and len(row["Key"]) == size):
                out.append("%s row %d must have integer KeyID and ModelID and a %d-byte Key" % (name, i, size))
                continue
            k, mid = row["KeyID"], row["ModelID"]
            last = i == rows - 1
            if (k == -1) != last:
                out.append("%s must have key id -1 in its last row, and only there" % name)
            if zero_reserved and k == 0:
                out.append("%s row %d uses the reserved key id 0" % (name, i))
            if not last and seen:
                if any(sk == k for sk, _ in seen) and seen[-1][0] != k:
                    out.append("%s rows of key id %d do not stand together" % (name, k))
                if (k, mid) in seen:
                    out.append("%s row %d repeats model id %d of its key id" % (name, i, mid))
            seen.append((k, mid))
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--output", default=default_output(), help="the key file (default: the driver's)")
    parser.add_argument("--force", action="store_true", help="replace an existing file (changes every key)")
    parser.add_argument("--check", action="store_true", help="only validate the file")
    args = parser.parse_args()
    path = os.path.normpath(args.output)

    if args.check:
        try:
            with open(path, "rb") as f:
                data = plistlib.load(f)
        except (OSError, plistlib.InvalidFileException, ValueError) as e:
            print("make-cipher-keys: %s cannot be read: %s" % (path, e), file=sys.stderr)
            return 1
        found = problems(data)
        for p in found:
            print("make-cipher-keys: %s: %s" % (path, p), file=sys.stderr)
        if not found:
            print("make-cipher-keys: %s is a valid key file" % path)
        return 1 if found else 0

    if os.path.exists(path) and not args.force:
        print("make-cipher-keys: %s exists; the printer shares its keys, so it is kept "
              "(--force makes new keys)" % path, file=sys.stderr)
        return 1
    data = make()
    assert not problems(data), problems(data)
    text = plistlib.dumps(data, fmt=plistlib.FMT_XML, sort_keys=False).decode("utf-8")
    doctype_end = text.index("\n", text.index("<!DOCTYPE")) + 1
    text = text[:doctype_end] + HEADER + text[doctype_end:]
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)
    print("make-cipher-keys: wrote %s" % path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
