// Stored encoded values: the first byte picks the cipher (none, AES with the
// model's key or with a user key, the block cipher) and the ids, the rest is
// the stored text, read as the preference files and tickets hold it.  What
// deciphers enciphers back to text that deciphers to the same value.
#include "FuzzSupport.h"
#include "PDECipherAES.h"
#include "PDECipherDES.h"
#include "PDECipherKeys.h"
#include "PDEValueEncoding.h"

#include <cstring>

namespace {
const PDECipherKeySet* Keys() {
    static PDECipherKeysRef keys = PDECipherKeysCreateFromFile(FuzzSourcePath("Resources/Driver/Plist/PDECipherKeys.plist"));
    return keys.get();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || !Keys()) return 0;
    const int mode = data[0] & 3;
    const SInt32 keyID = (data[0] >> 2) & 7, modelID = data[0] >> 5;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    // Through the value encoding, as a key that is not enciphered.
    PDEValueCodingStatus status = kPDEValueCodingOK;
    CFStringRef value = MyCFStringCreateCopyWithDecodeArgument(CFSTR("JobName"), CFSTR(text), nullptr, nullptr, &status);
    FUZZ_CHECK(value);
    if (status == kPDEValueCodingOK && !value->text.empty()) {
        CFStringRef again = MyCFStringCreateCopyWithEncodeArgument(CFSTR("JobName"), value, nullptr, nullptr, &status);
        FUZZ_CHECK(status == kPDEValueCodingOK && again);
        FUZZ_CHECK(CFStringUTF8(MyCFStringCreateCopyWithDecodeArgument(CFSTR("JobName"), again, nullptr, nullptr)) ==
                   value->text);
    }

    // The bytes of the text, deciphered at the byte level.
    if (text.size() > size_t(kPDEStoredMaxDigits) || text.size() % 2) return 0;
    UInt8 bytes[kPDEValueBufferBytes + 1] = {}, plain[kPDEValueBufferBytes + 1] = {};
    const SInt32 count = OVCStringDecode(text.data(), bytes, SInt32(text.size()));
    if (count <= 0) return 0;
    const char* userKey = mode == 2 ? "admin key" : nullptr;
    if (mode == 1 || mode == 2) {
        const SInt32 n = OVAesDecryptionWithKeys(Keys(), bytes, count, plain, sizeof plain, userKey, keyID, modelID);
        FUZZ_CHECK(n <= count);
        if (n > 0) {
            UInt8 cipher[kPDEValueBufferBytes + 16] = {}, back[kPDEValueBufferBytes + 16] = {};
            const SInt32 c = OVAesEncryptionWithKeys(Keys(), plain, n, cipher, sizeof cipher, kAesModePad, userKey, keyID, modelID);
            FUZZ_CHECK(c > 0);
            FUZZ_CHECK(OVAesDecryptionWithKeys(Keys(), cipher, c, back, sizeof back, userKey, keyID, modelID) == n);
            FUZZ_CHECK(std::memcmp(back, plain, size_t(n)) == 0);
        }
    } else if (mode == 3 && count <= kPDEDesCipherBytes) {
        const SInt32 n = OVDesDecryptionWithKeys(Keys(), bytes, count, plain, sizeof plain, kDesModePad, keyID, modelID);
        FUZZ_CHECK(n <= kPDEDesMaxValueBytes);
        if (n > 0 && OVDesValueFitsFraming(plain, n)) {
            UInt8 cipher[kPDEDesCipherBytes] = {}, back[kPDEDesCipherBytes + 1] = {};
            FUZZ_CHECK(OVDesEncryptionWithKeys(Keys(), plain, n, cipher, sizeof cipher, kDesModePad, keyID, modelID) ==
                       kPDEDesCipherBytes);
            FUZZ_CHECK(OVDesDecryptionWithKeys(Keys(), cipher, kPDEDesCipherBytes, back, sizeof back, kDesModePad, keyID,
                                               modelID) == n);
            FUZZ_CHECK(std::memcmp(back, plain, size_t(n)) == 0);
        }
    }
    return 0;
}
