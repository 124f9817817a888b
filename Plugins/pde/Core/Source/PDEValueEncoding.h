// Value encoding for encryption target keys: a setting's value
// is stored as upper-case hexadecimal of its UTF-8 bytes, enciphered first
// when its key is listed in "EncryptTargetKeys" (AES-256-CBC for cipher type
// 1, the 8-byte block cipher for type 2, as the print session's model row
// says).
//
// Its limits:
// - One limit both ways: a value of up to kPDEValueMaxBytes (511) bytes of
//   UTF-8 can be written and read back, so a stored text of up to
//   kPDEStoredMaxDigits (1024) digits is read (a reader of 511 digits would
//   lose every value of 256 bytes and more).
// - A value that cannot be encoded is refused: the result is the empty
//   string, a diagnostic goes to standard error and *status (when asked for)
//   tells why, so the calling dialog can refuse the setting or show an alert
//   instead of storing an empty value as if all went well.
// - Under the 8-byte block cipher a value over 64 bytes, or one holding '+',
//   cannot survive the framing; it is refused instead of being stored cut.
// - The built-in key data comes from the driver folder's key file
//   (PDECipherKeys.h).  Without it, target keys are refused; a secret is
//   never stored merely hex-encoded.
// Diagnostics never show values, user keys or key material.
#pragma once

#include "CF/CFBase.h"
#include "PDECipherKeys.h"
#include "PDECoreTypes.h"

inline constexpr SInt32 kPDEValueMaxBytes = 511;                         // UTF-8 bytes of a value
inline constexpr SInt32 kPDEValueBufferBytes = 512;                      // a value or its cipher text
inline constexpr SInt32 kPDEStoredMaxDigits = 2 * kPDEValueBufferBytes;  // a stored encoded value
inline constexpr SInt32 kPDEDesMaxValueBytes = 64;                       // what the block cipher's framing keeps
inline constexpr SInt32 kPDEDesCipherBytes = 72;                         // the block cipher's stored bytes
inline constexpr char kPDEDesFill = '+';

enum PDEValueCodingStatus : SInt32 {
    kPDEValueCodingOK = 0,
    kPDEValueCodingTooLong = 1,           // over 511 bytes, or a stored text over 1024 digits
    kPDEValueCodingTooLongForCipher = 2,  // over 64 bytes under the block cipher
    kPDEValueCodingUnsupportedCharacter =
        3,                            // a NUL; under the block cipher '+' (or a 64-byte value ending in 0x01-0x08)
    kPDEValueCodingNoKeyData = 4,     // the key file is missing or damaged
    kPDEValueCodingMalformed = 5,     // decoding: not hexadecimal text of a value enciphered this way
    kPDEValueCodingCipherFailed = 6,  // the cipher refused its arguments (not expected)
};

// A short English description of a status, for diagnostics (never holds the
// value).
const char* PDEValueCodingStatusDescription(PDEValueCodingStatus status);

// NULL when value is NULL; otherwise a new string: the encoded value, or the
// empty string (an empty value that is not enciphered, an empty value under
// the block cipher, or a refusal: see *status).
CFStringRef MyCFStringCreateCopyWithEncodeArgument(const CFStringRef& key, const CFStringRef& value,
                                                   const CFStringRef& userKey, PMPrintSession session,
                                                   PDEValueCodingStatus* status = nullptr);
// The status MyCFStringCreateCopyWithEncodeArgument would give the value,
// with nothing said on the diagnostics: for a dialog that tells which of its
// values was refused, and why.
PDEValueCodingStatus PDEValueEncodingStatus(const CFStringRef& key, const CFStringRef& value,
                                            const CFStringRef& userKey, PMPrintSession session);
// A new string: the decoded value, or the empty string (stored NULL or empty,
// or a failure: see *status).
CFStringRef MyCFStringCreateCopyWithDecodeArgument(const CFStringRef& key, const CFStringRef& stored,
                                                   const CFStringRef& userKey, PMPrintSession session,
                                                   PDEValueCodingStatus* status = nullptr);

// ---- byte-level wrappers (also used directly by the device-screen values)

// AES: the cipher-text length ((length / 16) * 16 + 16), 0 for bad arguments
// or missing key data (destination then untouched).  keyText, when given,
// gives the key material: its first 20 bytes, zero-filled; otherwise the
// default key material of the key data.  A key id other than 0 takes the
// material from AesKeyTb instead.
SInt32 OVAesEncryption(const UInt8* source, SInt32 length, UInt8* destination, SInt32 destinationSize, SInt32 mode,
                       const char* keyText, SInt32 keyId, SInt32 modelId);
// The plain length (0 for an empty text); 0 for bad arguments; -1 for a
// malformed text or missing key data.  The padding is cleared, so the plain
// text is followed by a NUL whenever destinationSize exceeds its length.
SInt32 OVAesDecryption(const UInt8* source, SInt32 length, UInt8* destination, SInt32 destinationSize,
                       const char* keyText, SInt32 keyId, SInt32 modelId);
// Block cipher: the text padded with '+' to 64 bytes and with a block of
// 0x08, enciphered: 72; 0 for bad arguments (length over 72, room below 72,
// mode other than 1) or missing key data.  A text of 65 to 72 bytes keeps
// only its first 64 bytes (use OVDesValueFitsFraming first).
SInt32 OVDesEncryption(const UInt8* source, SInt32 length, UInt8* destination, SInt32 destinationSize, SInt32 mode,
                       SInt32 keyId, SInt32 modelId);
// The length of the NUL-terminated text written to destination (ending at the
// first '+', at most 64 bytes); 0 for bad arguments or length 0; -1 for
// missing key data.
SInt32 OVDesDecryption(const UInt8* source, SInt32 length, UInt8* destination, SInt32 destinationSize, SInt32 mode,
                       SInt32 keyId, SInt32 modelId);
// Whether a text comes back whole from the block cipher's framing: at most 64
// bytes, no '+' or NUL, and a 64-byte text must not end in 0x01-0x08 (which
// the decipherer would take for padding).  *status receives the reason.
bool OVDesValueFitsFraming(const UInt8* bytes, SInt32 length, PDEValueCodingStatus* status = nullptr);

// The same wrappers with key data given (none: only what needs no key data).
SInt32 OVAesEncryptionWithKeys(const PDECipherKeySet* keys, const UInt8* source, SInt32 length, UInt8* destination,
                               SInt32 destinationSize, SInt32 mode, const char* keyText, SInt32 keyId, SInt32 modelId);
SInt32 OVAesDecryptionWithKeys(const PDECipherKeySet* keys, const UInt8* source, SInt32 length, UInt8* destination,
                               SInt32 destinationSize, const char* keyText, SInt32 keyId, SInt32 modelId);
SInt32 OVDesEncryptionWithKeys(const PDECipherKeySet* keys, const UInt8* source, SInt32 length, UInt8* destination,
                               SInt32 destinationSize, SInt32 mode, SInt32 keyId, SInt32 modelId);
SInt32 OVDesDecryptionWithKeys(const PDECipherKeySet* keys, const UInt8* source, SInt32 length, UInt8* destination,
                               SInt32 destinationSize, SInt32 mode, SInt32 keyId, SInt32 modelId);

// ---- hexadecimal

// Each byte as two upper-case digits, then a NUL: 2 * length; 0 when a
// pointer is NULL.  out must hold 2 * length + 1 bytes.
SInt32 OVCStringEncode(const UInt8* bytes, char* out, SInt32 length);
// Each pair of characters is one byte, first character high; a digit's value
// is its code less 0x30 up to 0x40 and its code less 55 above (characters are
// not validated: lower-case digits give other bytes).  A NUL follows.  The
// byte count; 0 when a pointer is NULL or textLength is odd.  out must hold
// textLength / 2 + 1 bytes.
SInt32 OVCStringDecode(const char* hex, UInt8* out, SInt32 textLength);
