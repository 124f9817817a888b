// The cipher library's built-in key data (for the value encoding, AES-256-CBC
// and the 8-byte block cipher): the AES and DES key tables, the byte-order
// and nibble-order tables and the default AES key material.
//
// The values are not in the source code.  They live in one file of the driver
// folder, Plist/PDECipherKeys.plist (format: docs/cipher-keys.md), the same
// for every bundle and for the printer simulator, and are read at run time.
// A missing or damaged file leaves the library without key data: every
// operation that needs it fails (and says so once on standard error); nothing
// falls back to weaker storage.  Key material is never logged.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "CF/CFBase.h"

inline constexpr SInt32 kAesKeyTbRows = 12;
inline constexpr SInt32 kDesKeyTbRows = 11;
inline constexpr SInt32 kAesKeyMaterialBytes = 20;
inline constexpr SInt32 kDesKeyBytes = 8;
inline constexpr SInt32 kCipherFallbackKeyID = -1;  // the key id of each table's last row
inline constexpr SInt64 kCipherKeysFormatVersion = 1;

struct AesKeyRow {
    SInt32 keyID;
    SInt32 modelID;
    UInt8 key[kAesKeyMaterialBytes];
};

struct DesKeyRow {
    SInt32 keyID;
    SInt32 modelID;
    UInt8 key[kDesKeyBytes];
};

// One complete, validated set of key data.  Its members carry the names the
// key file gives them.
struct PDECipherKeySet {
    AesKeyRow AesKeyTb[kAesKeyTbRows];
    SInt32 AesByteOrder[kAesKeyMaterialBytes];             // a permutation of 0..19
    char AesDefaultKeyMaterial[kAesKeyMaterialBytes + 1];  // 20 ASCII digits and a NUL
    DesKeyRow DesKeyTb[kDesKeyTbRows];
    SInt32 DesNibbleOrder[16];  // a permutation of 0..15

    ~PDECipherKeySet();  // wipes the values
};

using PDECipherKeysRef = std::shared_ptr<const PDECipherKeySet>;

// The key file's path, resolved under the system root; the caller owns it.
CFStringRef PDECoreCopyCipherKeysPlistPathString();

// Reads and validates a key file.  None when it is missing, unreadable or
// damaged; *error (when given) then receives a readable reason that never
// contains key material.
PDECipherKeysRef PDECipherKeysCreateFromFile(const std::string& posixPath, std::string* error = nullptr);
// The same from a property list already parsed.
PDECipherKeysRef PDECipherKeysCreateFromPropertyList(const CFTypeRef& plist, std::string* error = nullptr);

// The key data of the driver folder, or none (with one diagnostic on standard
// error per failing state of the file).  The parsed file is kept and read
// again only when the file's path or identity (device, inode, size, change
// time) changes, so a file replaced or repaired while the host runs is
// picked up by the next call.
PDECipherKeysRef PDECipherKeysCopyCurrent();
// Forget the kept file (tests).
void PDECipherKeysFlushCache();

// The table row a key id and model id select (key selection):
// the first row with keyID; with modelID 0 that row, otherwise the row of
// modelID in the run of rows with that key id; the fallback row (key id -1)
// when either is missing.  Answers the row index.
SInt32 PDECipherSelectAesRow(const PDECipherKeySet& keys, SInt32 keyID, SInt32 modelID);
SInt32 PDECipherSelectDesRow(const PDECipherKeySet& keys, SInt32 keyID, SInt32 modelID);

// Clears memory that held key material, cipher state or plain text, in a way
// the compiler does not remove.
void PDECipherWipe(void* bytes, size_t length);

// Wipes a buffer when the scope ends.
class PDECipherWipeGuard {
public:
    PDECipherWipeGuard(void* bytes, size_t length) : bytes_(bytes), length_(length) {}
    ~PDECipherWipeGuard() { PDECipherWipe(bytes_, length_); }
    PDECipherWipeGuard(const PDECipherWipeGuard&) = delete;
    PDECipherWipeGuard& operator=(const PDECipherWipeGuard&) = delete;

private:
    void* bytes_;
    size_t length_;
};
