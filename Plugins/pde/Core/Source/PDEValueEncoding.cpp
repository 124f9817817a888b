/*
 * Turns setting values into upper-case hexadecimal text and back, enciphering them in between when
 * the print session names the key as a target. Writing goes from UTF-8 bytes through an optional
 * AES or DES step to digits; reading runs backwards and must arrive at the same key, so both
 * directions share one key choice. The string level checks lengths and characters and reports
 * refusals, while the byte level frames the data and calls the ciphers. There, encryption answers
 * 0 for a failure, but decryption answers -1 for a missing key or failed cipher, since 0 can be an
 * empty text.
 */
#include "PDEValueEncoding.h"

#include <algorithm>
#include <cstring>

#include "PDECipherAES.h"
#include "PDECipherDES.h"
#include "PDECoreContext.h"
#include "PDEPlugin.h"
#include "PrinterModels.h"

namespace {

// One byte more than the cipher text, so the zero-initialised work area still ends in a NUL when
// all cipher bytes are filled.
constexpr SInt32 kDesWorkBytes = kPDEDesCipherBytes + 1;

void SetStatus(PDEValueCodingStatus* out, PDEValueCodingStatus status) {
    if (out) *out = status;
}

// A refusal: the empty string, one line of diagnostics (the key's name and
// the reason, never the value) and the status.  A missing or damaged key
// file has been reported once, when it was first read; it is not repeated
// for every value it stops.
CFStringRef Refuse(const char* operation, const CFStringRef& key, PDEValueCodingStatus status,
                   PDEValueCodingStatus* out, bool report = true) {
    SetStatus(out, status);
    if (report && status != kPDEValueCodingNoKeyData)
        Logging("The value of %@ cannot be %s: %s.\n", key ? key : CFSTR("(no key)"), operation,
                PDEValueCodingStatusDescription(status));
    return CFSTR("");
}

// The cast to UInt8 matters where char is signed: byte 0xC3 would otherwise be negative and pass
// as below 0x80.
bool IsASCII(const std::string& text) {
    for (char c : text)
        if (UInt8(c) >= 0x80) return false;
    return true;
}

// The user key's text (encoding step 3): usable when not empty,
// ASCII and at most 511 characters.  Otherwise the model's key serves, as the
// encoding defines; a user key given but unusable is mentioned (not shown).
bool UserKeyText(const CFStringRef& userKey, const CFStringRef& key, char (&out)[kPDEValueBufferBytes]) {
    out[0] = '\0';
    if (!userKey || userKey->text.empty()) return false;
    const std::string& text = userKey->text;
    // The text is handed on as a C string, so a NUL inside it would silently shorten the key; the
    // length check also keeps the copy and its terminator within the buffer.
    if (text.size() > size_t(kPDEValueMaxBytes) || !IsASCII(text) || text.find('\0') != std::string::npos) {
        Logging("The user key given for %@ is not ASCII text of up to %d characters; the model's key is used.\n",
                key ? key : CFSTR("(no key)"), kPDEValueMaxBytes);
        return false;
    }
    std::memcpy(out, text.data(), text.size());
    out[text.size()] = '\0';
    return true;
}

// The 20 bytes of key material a key text gives: its first 20 bytes,
// zero-filled after its end.
void KeyMaterialFromText(const char* text, UInt8 (&material)[kAesKeyMaterialBytes]) {
    std::memset(material, 0, sizeof material);
    for (SInt32 i = 0; i < kAesKeyMaterialBytes && text[i]; ++i) material[i] = UInt8(text[i]);
}

// Whether the AES wrappers need the key data for these arguments.
bool AesNeedsKeyData(const char* keyText, SInt32 keyId) { return !keyText || keyId != 0; }

// Expects 0-9 or A-F, the digits OVCStringEncode writes: '7' is 0x37 - 0x30 = 7 and 'F' is 70 - 55
// = 15. The limit 0x40 lies between the two groups.
SInt32 DigitValue(char c) { return UInt8(c) <= 0x40 ? SInt32(UInt8(c)) - 0x30 : SInt32(UInt8(c)) - 55; }

// The cipher settings of the print session for a key that is a target.
struct CipherSettings {
    SInt32 type = kCipherNone;
    SInt32 keyID = 0;
    SInt32 modelID = 0;
};

// Read from the session for each value, so a value must be decoded under the same settings it was
// encoded with.
CipherSettings SettingsFor(PMPrintSession session) {
    CipherSettings s;
    s.type = PDECoreGetEncryptionTypeArgument(session);
    s.keyID = PDECoreGetEncryptionKeyIDArgument(session);
    s.modelID = PDECoreGetEncryptionModelIDArgument(session);
    return s;
}

// The keys a target's value is enciphered and deciphered with.
struct CipherKeyChoice {
    PDECipherKeysRef keys;          // none when the choice needs no key data
    const char* keyText = nullptr;  // the user key's text, or none for the key data's own material
    SInt32 keyID = 0;
};

// The same choice for writing and reading a value: under AES a usable user
// key (key id 0), else the model's key id with the key data's material;
// under the block cipher always the key data and the model's key id.  False
// when the choice needs the key data and the key file gives none.
bool ChooseCipherKeys(const CipherSettings& cs, const CFStringRef& userKey, const CFStringRef& key,
                      char (&keyText)[kPDEValueBufferBytes], CipherKeyChoice* choice) {
    bool needsKeyData = true;
    choice->keyID = cs.keyID;
    if (cs.type == kCipherAES) {
        if (UserKeyText(userKey, key, keyText)) {
            // Points into the caller's buffer, which must therefore outlive the choice.
            choice->keyText = keyText;
            choice->keyID = 0;
        }
        // With a usable user key both conditions fail and no key data is needed, so a missing key
        // file doesn't stop such a value; without one the null key text makes this true.
        needsKeyData = AesNeedsKeyData(choice->keyText, choice->keyID);
    }
    if (needsKeyData) choice->keys = PDECipherKeysCopyCurrent();
    return choice->keys || !needsKeyData;
}

// The encoding of a value; with report, a refusal is said on the
// diagnostics.
CFStringRef EncodeValue(const CFStringRef& key, const CFStringRef& value, const CFStringRef& userKey,
                        PMPrintSession session, PDEValueCodingStatus* status, bool report) {
    static constexpr const char* kEncoded = "encoded";
    SetStatus(status, kPDEValueCodingOK);
    // A missing value stays missing with status OK, unlike a refusal, which gives the empty string
    // and a reason.
    if (!value) return nullptr;

    // 2. The value's UTF-8 bytes, at most 511.
    const std::string& text = value->text;
    if (text.size() > size_t(kPDEValueMaxBytes))
        return Refuse(kEncoded, key, kPDEValueCodingTooLong, status, report);
    // Decoding ends the value at the first NUL, so a value holding one could not be read back
    // whole.
    if (text.find('\0') != std::string::npos)
        return Refuse(kEncoded, key, kPDEValueCodingUnsupportedCharacter, status, report);
    UInt8 plain[kPDEValueBufferBytes];
    UInt8 cipher[kPDEValueBufferBytes];
    char keyText[kPDEValueBufferBytes];
    // The guards are declared after their buffers, so they are destroyed first, on each early
    // return as well, while the buffers still exist.
    PDECipherWipeGuard wipePlain(plain, sizeof plain);
    PDECipherWipeGuard wipeCipher(cipher, sizeof cipher);
    PDECipherWipeGuard wipeKeyText(keyText, sizeof keyText);
    const SInt32 length = SInt32(text.size());
    std::memcpy(plain, text.data(), text.size());
    plain[length] = 0;

    // Unless the cipher step redirects these two, the plain bytes are written: "AB" becomes 4142.
    const UInt8* bytes = plain;
    SInt32 count = length;

    // 3. Encipher a target.
    if (PDECoreIsEncryptionTargetArgument(key, session)) {
        const CipherSettings cs = SettingsFor(session);
        // Any other cipher type: the model's values are not enciphered.
        if (cs.type == kCipherAES || cs.type == kCipherDES) {
            if (cs.type == kCipherDES) {
                // An empty value stays an empty text under DES; under AES it goes to the cipher
                // like any other.
                if (length == 0) return CFSTR("");
                PDEValueCodingStatus why = kPDEValueCodingOK;
                // Checked before the keys are fetched, so an unfit value gets its own reason even
                // when the key file is missing.
                if (!OVDesValueFitsFraming(plain, length, &why)) return Refuse(kEncoded, key, why, status, report);
            }
            CipherKeyChoice choice;
            if (!ChooseCipherKeys(cs, userKey, key, keyText, &choice))
                return Refuse(kEncoded, key, kPDEValueCodingNoKeyData, status, report);
            count = cs.type == kCipherAES
                        ? OVAesEncryptionWithKeys(choice.keys.get(), plain, length, cipher, sizeof cipher, kAesModePad,
                                                  choice.keyText, choice.keyID, cs.modelID)
                        : OVDesEncryptionWithKeys(choice.keys.get(), plain, length, cipher, sizeof cipher, kDesModePad,
                                                  choice.keyID, cs.modelID);
            // Without this return a count of 0 would go on as an empty text with status OK, and
            // the value would be lost unnoticed.
            if (count <= 0) return Refuse(kEncoded, key, kPDEValueCodingCipherFailed, status, report);
            bytes = cipher;
        }
    }

    // 4. Hexadecimal.
    char hex[kPDEStoredMaxDigits + 1];
    PDECipherWipeGuard wipeHex(hex, sizeof hex);
    if (OVCStringEncode(bytes, hex, count) == 0) return CFSTR("");
    return CFStringCreateWithCString(hex, kCFStringEncodingASCII);
}

}  // namespace

// Each phrase completes the line that Refuse writes, after its colon, hence no capital and no full
// stop. The last return serves a number outside the listed values.
const char* PDEValueCodingStatusDescription(PDEValueCodingStatus status) {
    switch (status) {
    case kPDEValueCodingOK:
        return "no error";
    case kPDEValueCodingTooLong:
        return "the value is longer than 511 bytes of UTF-8";
    case kPDEValueCodingTooLongForCipher:
        return "the value is longer than the 64 bytes the printer's block cipher keeps";
    case kPDEValueCodingUnsupportedCharacter:
        return "the value holds a character the encoding cannot carry (a NUL; under the printer's block cipher a '+', "
               "or a control character 0x01-0x08 at the end of a 64-byte value)";
    case kPDEValueCodingNoKeyData:
        return "the cipher key file of the driver is missing or damaged";
    case kPDEValueCodingMalformed:
        return "the stored text is not an encoded value of this setting";
    case kPDEValueCodingCipherFailed:
        return "the cipher failed";
    }
    return "unknown error";
}

// ---------------------------------------------------------------- CFString level

CFStringRef MyCFStringCreateCopyWithEncodeArgument(const CFStringRef& key, const CFStringRef& value,
                                                   const CFStringRef& userKey, PMPrintSession session,
                                                   PDEValueCodingStatus* status) {
    return EncodeValue(key, value, userKey, session, status, true);
}

PDEValueCodingStatus PDEValueEncodingStatus(const CFStringRef& key, const CFStringRef& value,
                                            const CFStringRef& userKey, PMPrintSession session) {
    PDEValueCodingStatus status = kPDEValueCodingOK;
    // Runs the whole encoding, cipher included, and drops the text, so the status is the one a
    // real encoding would give; with report false a refusal is not logged.
    EncodeValue(key, value, userKey, session, &status, false);
    return status;
}

CFStringRef MyCFStringCreateCopyWithDecodeArgument(const CFStringRef& key, const CFStringRef& stored,
                                                   const CFStringRef& userKey, PMPrintSession session,
                                                   PDEValueCodingStatus* status) {
    static constexpr const char* kDecoded = "decoded";
    SetStatus(status, kPDEValueCodingOK);

    // 1. The stored text: ASCII, at most 1024 digits, an even count.
    if (!stored || stored->text.empty()) return CFSTR("");
    const std::string& text = stored->text;
    // 1024 digits are 512 bytes, one more than a value may have, which leaves room for the
    // cipher's padding of a 511-byte value.
    if (text.size() > size_t(kPDEStoredMaxDigits)) return Refuse(kDecoded, key, kPDEValueCodingTooLong, status);
    if (!IsASCII(text) || text.find('\0') != std::string::npos || text.size() % 2)
        return Refuse(kDecoded, key, kPDEValueCodingMalformed, status);

    // 2. The stored bytes.
    UInt8 bytes[kPDEValueBufferBytes + 1];
    UInt8 plain[kPDEValueBufferBytes + 1];
    char keyText[kPDEValueBufferBytes];
    PDECipherWipeGuard wipeBytes(bytes, sizeof bytes);
    PDECipherWipeGuard wipePlain(plain, sizeof plain);
    PDECipherWipeGuard wipeKeyText(keyText, sizeof keyText);
    // Writes a NUL at bytes[count], which is what the buffer's extra byte is for. The text isn't
    // empty here, so 0 can only mean failure.
    const SInt32 count = OVCStringDecode(text.data(), bytes, SInt32(text.size()));
    if (count == 0) return Refuse(kDecoded, key, kPDEValueCodingMalformed, status);

    const UInt8* result = bytes;
    SInt32 resultLength = count;

    // 3. Decipher a target.
    bool enciphered = false;
    if (PDECoreIsEncryptionTargetArgument(key, session)) {
        const CipherSettings cs = SettingsFor(session);
        if (cs.type == kCipherAES || cs.type == kCipherDES) {
            // OVDesDecryptionWithKeys answers 0 for such a length, which would pass below as an
            // empty value, so it is refused here.
            if (cs.type == kCipherDES && count > kPDEDesCipherBytes)
                return Refuse(kDecoded, key, kPDEValueCodingMalformed, status);
            CipherKeyChoice choice;
            if (!ChooseCipherKeys(cs, userKey, key, keyText, &choice))
                return Refuse(kDecoded, key, kPDEValueCodingNoKeyData, status);
            std::memset(plain, 0, sizeof plain);
            resultLength = cs.type == kCipherAES
                               ? OVAesDecryptionWithKeys(choice.keys.get(), bytes, count, plain, sizeof plain,
                                                         choice.keyText, choice.keyID, cs.modelID)
                               : OVDesDecryptionWithKeys(choice.keys.get(), bytes, count, plain, sizeof plain,
                                                         kDesModePad, choice.keyID, cs.modelID);
            // Only a negative length is a failure; 0 is accepted as an empty value.
            if (resultLength < 0) return Refuse(kDecoded, key, kPDEValueCodingMalformed, status);
            enciphered = true;
            result = plain;
        }
    }
    // The same limit as writing: a value of more than 511 bytes was never
    // written by this code.
    if (!enciphered && count > kPDEValueMaxBytes) return Refuse(kDecoded, key, kPDEValueCodingTooLong, status);

    // 4. The NUL-terminated result as UTF-8.
    const size_t n = strnlen(reinterpret_cast<const char*>(result), size_t(resultLength));
    if (n == 0) return CFSTR("");
    CFStringRef value = CFStringCreateWithBytes(result, n, kCFStringEncodingUTF8);
    // Bytes that are not valid UTF-8, as deciphering with a different key can leave, give no
    // string and are refused as malformed.
    if (!value) return Refuse(kDecoded, key, kPDEValueCodingMalformed, status);
    return value;
}

// ---------------------------------------------------------------- byte level

SInt32 OVAesEncryptionWithKeys(const PDECipherKeySet* keys, const UInt8* source, SInt32 length, UInt8* destination,
                               SInt32 destinationSize, SInt32 mode, const char* keyText, SInt32 keyId, SInt32 modelId) {
    if (!source || !destination || length < 0) return 0;
    // Padding adds at least one byte, so room up to the next full block is needed: 20 bytes need
    // 20 - 4 + 16 = 32, and 16 bytes also need 32.
    if (destinationSize < length - length % kAesBlockBytes + kAesBlockBytes) return 0;
    if (AesNeedsKeyData(keyText, keyId) && !keys) return 0;
    // Copy first, then clear the rest: a caller may encipher in place.
    std::memmove(destination, source, size_t(length));
    std::memset(destination + length, 0, size_t(destinationSize - length));
    UInt8 material[kAesKeyMaterialBytes];
    PDECipherWipeGuard wipe(material, sizeof material);
    // keys can't be null where it is used here, because a missing key text counts as needing key
    // data and was refused above.
    KeyMaterialFromText(keyText ? keyText : keys->AesDefaultKeyMaterial, material);
    SInt32 out = 0;
    if (!AesEncryptionWithKeys(keys, reinterpret_cast<char*>(destination), length, mode, material, &out, keyId,
                               modelId))
        return 0;
    return out;
}

SInt32 OVAesDecryptionWithKeys(const PDECipherKeySet* keys, const UInt8* source, SInt32 length, UInt8* destination,
                               SInt32 destinationSize, const char* keyText, SInt32 keyId, SInt32 modelId) {
    // Deciphering works in the destination, which is why it must hold the whole cipher text and
    // not just the shorter plain text.
    if (!source || !destination || length < 0 || destinationSize < length) return 0;
    if (AesNeedsKeyData(keyText, keyId) && !keys) return -1;
    // Copy first, then clear the rest: a caller may encipher in place.
    std::memmove(destination, source, size_t(length));
    std::memset(destination + length, 0, size_t(destinationSize - length));
    UInt8 material[kAesKeyMaterialBytes];
    PDECipherWipeGuard wipe(material, sizeof material);
    KeyMaterialFromText(keyText ? keyText : keys->AesDefaultKeyMaterial, material);
    SInt32 out = 0;
    if (!AesDecryptionWithKeys(keys, destination, length, material, &out, keyId, modelId)) return -1;
    return out;
}

SInt32 OVDesEncryptionWithKeys(const PDECipherKeySet* keys, const UInt8* source, SInt32 length, UInt8* destination,
                               SInt32 destinationSize, SInt32 mode, SInt32 keyId, SInt32 modelId) {
    if (!source || !destination || length < 0 || length > kPDEDesCipherBytes) return 0;
    if (destinationSize < kPDEDesCipherBytes || mode != kDesModePad || !keys) return 0;
    UInt8 work[kDesWorkBytes] = {};
    PDECipherWipeGuard wipe(work, sizeof work);
    std::memcpy(work, source, size_t(length));
    // The value is framed to a fixed size: "AB" becomes A, B and 62 '+' bytes, then bytes of 0x08
    // up to the cipher size. The first '+' marks the end for reading.
    for (SInt32 i = length; i < kPDEDesMaxValueBytes; ++i) work[i] = UInt8(kPDEDesFill);
    // Starts at length when the source is longer than 64 bytes, so source bytes beyond 64 are not
    // overwritten.
    for (SInt32 i = std::max(length, kPDEDesMaxValueBytes); i < kPDEDesCipherBytes; ++i) work[i] = 0x08;
    SInt32 out = 0;
    if (!DesEncryptionWithKeys(keys, work, kPDEDesMaxValueBytes, mode, &out, keyId, modelId)) return 0;
    std::memcpy(destination, work, kPDEDesCipherBytes);
    return kPDEDesCipherBytes;
}

SInt32 OVDesDecryptionWithKeys(const PDECipherKeySet* keys, const UInt8* source, SInt32 length, UInt8* destination,
                               SInt32 destinationSize, SInt32 mode, SInt32 keyId, SInt32 modelId) {
    if (!source || !destination || length < 0 || length > kPDEDesCipherBytes) return 0;
    if (destinationSize < kPDEDesCipherBytes) return 0;
    if (!keys) return -1;
    UInt8 work[kDesWorkBytes] = {};
    PDECipherWipeGuard wipe(work, sizeof work);
    if (length > 0) {
        std::memcpy(work, source, size_t(length));
        for (SInt32 i = length; i < kPDEDesMaxValueBytes; ++i) work[i] = UInt8(kPDEDesFill);
        if (DesDecryptionWithKeys(keys, work, kPDEDesMaxValueBytes, mode, keyId, modelId) < 0) return -1;
        // The text ends at the first '+'; without one, after 64 bytes.
        work[kPDEDesMaxValueBytes] = 0;
        // For "AB" followed by fill bytes, the NUL lands at index 2 and the length below becomes
        // 2.
        if (void* fill = std::memchr(work, kPDEDesFill, kPDEDesMaxValueBytes)) *static_cast<UInt8*>(fill) = 0;
    }
    const size_t n = strnlen(reinterpret_cast<const char*>(work), kPDEDesMaxValueBytes);
    std::memcpy(destination, work, n + 1);
    return SInt32(n);
}

bool OVDesValueFitsFraming(const UInt8* bytes, SInt32 length, PDEValueCodingStatus* status) {
    SetStatus(status, kPDEValueCodingOK);
    if (!bytes || length < 0) {
        SetStatus(status, kPDEValueCodingCipherFailed);
        return false;
    }
    if (length > kPDEDesMaxValueBytes) {
        SetStatus(status, kPDEValueCodingTooLongForCipher);
        return false;
    }
    // Only a 64-byte value meets the 0x08 bytes of the frame directly; a shorter one is separated
    // from them by '+', so its last byte can't be taken for padding.
    const bool endsLikePadding = length == kPDEDesMaxValueBytes && bytes[length - 1] >= 1 && bytes[length - 1] <= 8;
    // A '+' or NUL inside the value would end it early on reading: "1+1" would come back as "1".
    if (std::memchr(bytes, kPDEDesFill, size_t(length)) || std::memchr(bytes, 0, size_t(length)) || endsLikePadding) {
        SetStatus(status, kPDEValueCodingUnsupportedCharacter);
        return false;
    }
    return true;
}

SInt32 OVAesEncryption(const UInt8* source, SInt32 length, UInt8* destination, SInt32 destinationSize, SInt32 mode,
                       const char* keyText, SInt32 keyId, SInt32 modelId) {
    // The key data is fetched only when the arguments call for it. When there is none, keys is
    // null and the called function refuses.
    PDECipherKeysRef keys = AesNeedsKeyData(keyText, keyId) ? PDECipherKeysCopyCurrent() : nullptr;
    return OVAesEncryptionWithKeys(keys.get(), source, length, destination, destinationSize, mode, keyText, keyId,
                                   modelId);
}

SInt32 OVAesDecryption(const UInt8* source, SInt32 length, UInt8* destination, SInt32 destinationSize,
                       const char* keyText, SInt32 keyId, SInt32 modelId) {
    // The local reference must last through the call, as only a bare pointer is passed on.
    PDECipherKeysRef keys = AesNeedsKeyData(keyText, keyId) ? PDECipherKeysCopyCurrent() : nullptr;
    return OVAesDecryptionWithKeys(keys.get(), source, length, destination, destinationSize, keyText, keyId, modelId);
}

SInt32 OVDesEncryption(const UInt8* source, SInt32 length, UInt8* destination, SInt32 destinationSize, SInt32 mode,
                       SInt32 keyId, SInt32 modelId) {
    // The block cipher takes no key text, so the key data is always fetched; without it the call
    // answers 0.
    PDECipherKeysRef keys = PDECipherKeysCopyCurrent();
    return OVDesEncryptionWithKeys(keys.get(), source, length, destination, destinationSize, mode, keyId, modelId);
}

SInt32 OVDesDecryption(const UInt8* source, SInt32 length, UInt8* destination, SInt32 destinationSize, SInt32 mode,
                       SInt32 keyId, SInt32 modelId) {
    PDECipherKeysRef keys = PDECipherKeysCopyCurrent();
    return OVDesDecryptionWithKeys(keys.get(), source, length, destination, destinationSize, mode, keyId, modelId);
}

// ---------------------------------------------------------------- hexadecimal

SInt32 OVCStringEncode(const UInt8* bytes, char* out, SInt32 length) {
    // The output needs 2 * length + 1 characters, so three bytes take 7. The high half goes first:
    // 0x2B gives '2', then 'B'.
    static constexpr char kDigits[] = "0123456789ABCDEF";
    if (!bytes || !out || length < 0) return 0;
    for (SInt32 i = 0; i < length; ++i) {
        out[2 * i] = kDigits[bytes[i] >> 4];
        out[2 * i + 1] = kDigits[bytes[i] & 0x0f];
    }
    out[2 * length] = '\0';
    return 2 * length;
}

// The output needs one byte more than textLength / 2 for the closing NUL, which the returned count
// leaves out. "3F" gives 3 * 16 + 15 = 63 and the answer 1. An empty text and an unusable argument
// both answer 0, so a caller that must tell them apart checks for the empty text first.
SInt32 OVCStringDecode(const char* hex, UInt8* out, SInt32 textLength) {
    if (!hex || !out || textLength < 0 || textLength % 2) return 0;
    const SInt32 count = textLength / 2;
    for (SInt32 i = 0; i < count; ++i) out[i] = UInt8(DigitValue(hex[2 * i]) * 16 + DigitValue(hex[2 * i + 1]));
    out[count] = 0;
    return count;
}
