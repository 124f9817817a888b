// The cipher library's 8-byte block cipher: single DES as
// published in FIPS 46, electronic-codebook mode, with a key chosen from
// DesKeyTb by key id and model id.  Works in place; nothing is allocated.
#pragma once

#include "CF/CFBase.h"
#include "PDECipherKeys.h"

inline constexpr SInt32 kDesBlockBytes = 8;
inline constexpr SInt32 kDesModePad = 1;  // the only mode the wrappers use

// One round subkey, held per S-box as its 2-bit row part and 4-bit column
// part.
struct DesSubkey {
    UInt8 row[8];
    UInt8 column[8];
};

// Spreads the 8 key bytes over the 16 nibble positions: the k-th nibble in
// reading order (each byte's high nibble, then its low nibble) goes to
// position nibbleOrder[k].  The order comes from the key data; pass the
// identity order to bypass it.
void KeyDecode(SInt32 nibbles[16], const UInt8 key[8], const SInt32 nibbleOrder[16]);
// The FIPS 46 key schedule (PC-1, left shifts, PC-2) of the 64-bit key whose
// nibbles are given most significant first (parity bits ignored).  encrypt 1
// keeps the subkeys in forward order, 0 reverses them.  The subkeys are the
// library's state (per thread) for the following DesMain calls.
void MakeKey(const SInt32 nibbles[16], SInt32 encrypt);
// One FIPS 46 block operation in place with the subkeys last made.
void DesMain(UInt8 block[8]);
// Clears the kept subkeys.
void DesClearKey();

// Enciphers data in place: every whole 8-byte block; with mode 1 a padding
// block follows (p = 8 - length % 8 bytes of value p after the data, that
// block enciphered too), and *outLength = length - length % 8 + 8; data must
// have room for it.  With another mode only the whole blocks are enciphered.
// Uses the key data of the driver folder; does nothing (and leaves
// *outLength unset) for a NULL pointer, a negative length or missing key data.
void DesEncryption(UInt8* data, SInt32 length, SInt32 mode, SInt32* outLength, SInt32 keyId, SInt32 modelId);
// Deciphers every whole block in place.  With mode 1, when the last
// deciphered byte b is 1 to 8, the byte b positions before the end is set to
// 0.  Answers the number of bytes deciphered, or -1 for bad arguments or
// missing key data.
SInt32 DesDecryption(UInt8* data, SInt32 length, SInt32 mode, SInt32 keyId, SInt32 modelId);

// The same with key data given; encryption answers false when it did nothing.
bool DesEncryptionWithKeys(const PDECipherKeySet* keys, UInt8* data, SInt32 length, SInt32 mode, SInt32* outLength,
                           SInt32 keyId, SInt32 modelId);
SInt32 DesDecryptionWithKeys(const PDECipherKeySet* keys, UInt8* data, SInt32 length, SInt32 mode, SInt32 keyId,
                             SInt32 modelId);
