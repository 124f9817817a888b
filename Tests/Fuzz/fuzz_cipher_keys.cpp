// The cipher key file: any bytes as PDECipherKeys.plist; key data that is
// taken enciphers and deciphers a value back under each cipher, for key and
// model ids drawn from the input.
#include "CF/PropertyList.h"
#include "FuzzSupport.h"
#include "PDECipherAES.h"
#include "PDECipherDES.h"
#include "PDECipherKeys.h"
#include "PDEValueEncoding.h"

#include <cstring>

// Input must pass two gates, the property list reader and then the key set builder, before any
// cipher runs. Input stopped at either one is a normal end, not a finding.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const PListReadResult read = CFPropertyListCreateFromXMLData(std::string(reinterpret_cast<const char*>(data), size));
    if (read.status != PListReadStatus::Ok) return 0;
    std::string error;
    PDECipherKeysRef keys = PDECipherKeysCreateFromPropertyList(read.value, &error);
    if (!keys) {
        // A refused key set has to come with a message.
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    const UInt8 plain[] = "secure-print 1234";
    // The terminating zero is left out, so 17 bytes are enciphered.
    const SInt32 length = SInt32(sizeof plain - 1);
    // Five key ids and four model ids give 20 pairs, with a negative id and ids taken from the
    // input among them.
    for (SInt32 keyID : {0, 1, 7, -1, SInt32(size)}) {
        for (SInt32 modelID : {0, 1, 3, SInt32(data[0])}) {
            (void)PDECipherSelectAesRow(*keys, keyID, modelID);
            (void)PDECipherSelectDesRow(*keys, keyID, modelID);
            // Declared inside the loop so that both start zeroed for each pair; text left from an
            // earlier pair could otherwise satisfy the comparison below.
            UInt8 cipher[kPDEValueBufferBytes] = {}, back[kPDEValueBufferBytes] = {};
            const SInt32 n = OVAesEncryptionWithKeys(keys.get(), plain, length, cipher, sizeof cipher, kAesModePad, nullptr,
                                                     keyID, modelID);
            // No result is demanded for a pair; only a positive length commits the keys to a round
            // trip.
            if (n > 0) {
                const SInt32 m = OVAesDecryptionWithKeys(keys.get(), cipher, n, back, sizeof back, nullptr, keyID,
                                                         modelID);
                // The length must be 17 again, not the padded one.
                FUZZ_CHECK(m == length && std::memcmp(back, plain, size_t(length)) == 0);
            }
            UInt8 des[kPDEDesCipherBytes] = {}, desBack[kPDEDesCipherBytes + 1] = {};
            // Only a full cipher block is deciphered; another result skips the check.
            if (OVDesEncryptionWithKeys(keys.get(), plain, length, des, sizeof des, kDesModePad, keyID, modelID) ==
                kPDEDesCipherBytes) {
                const SInt32 m = OVDesDecryptionWithKeys(keys.get(), des, kPDEDesCipherBytes, desBack, sizeof desBack,
                                                         kDesModePad, keyID, modelID);
                FUZZ_CHECK(m == length && std::memcmp(desBack, plain, size_t(length)) == 0);
            }
        }
    }
    return 0;
}
