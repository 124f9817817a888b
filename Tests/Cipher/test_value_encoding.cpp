// Value encoding for encryption target keys, through the core's MyCFStringCreateCopyWith{En,De}codeArgument with a
// real core context, and the byte-level wrappers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "CipherTestUtil.h"
#include "PDECipherAES.h"
#include "PDECipherDES.h"
#include "PDECoreContextRecord.h"
#include "PDEValueEncoding.h"
#include "PrinterModels.h"
#include "TestPane.h"

namespace {

// A print dialog of the Output pane, initialised: the core context holds the
// model row's cipher settings and the bundled "EncryptTargetKeys".
struct Dialog {
    // The fixture member is built before this body runs, so its root and session exist when the
    // context is created. Flushing the key cache makes the ciphers read the key file of this
    // fixture's driver folder and not keys kept from an earlier test. PDECoreOnInitialize then
    // ties the context to the session, through which the encoder later finds the cipher settings.
    explicit Dialog(const std::string& ppd = "") : fixture(ppd) {
        ResetTestPane();
        PDECipherKeysFlushCache();
        context = PDECoreCreateContext(CFSTR("Output"), TestPaneVTable());
        EXPECT_NE(context, nullptr);
        EXPECT_EQ(PDECoreOnInitialize(context, nullptr, nullptr, nullptr, fixture.session()), 0);
    }
    // Runs before the fixture member is destroyed, so keys read from its folder do not stay cached
    // for the next test.
    ~Dialog() { PDECipherKeysFlushCache(); }
    PMPrintSession session() const { return fixture.session(); }
    // The key file inside this fixture's own root, which tests remove or overwrite without
    // touching the committed one.
    std::string keyFile() const { return fixture.root().driver() + "/Plist/PDECipherKeys.plist"; }

    // A null userKey is passed on as a null string, which keeps "no user key" apart from an empty
    // one. The result is expected to be non-null even for a refused value: a refusal gives an
    // empty string, and only the status tells it from an encoded empty value.
    std::string encode(const std::string& key, const std::string& value, PDEValueCodingStatus* status = nullptr,
                       const char* userKey = nullptr) const {
        CFStringRef out = MyCFStringCreateCopyWithEncodeArgument(CFSTR(key), CFSTR(value),
                                                                 userKey ? CFSTR(userKey) : nullptr, session(), status);
        EXPECT_TRUE(out);
        return CFStringUTF8(out);
    }
    std::string decode(const std::string& key, const std::string& stored, PDEValueCodingStatus* status = nullptr,
                       const char* userKey = nullptr) const {
        CFStringRef out = MyCFStringCreateCopyWithDecodeArgument(CFSTR(key), CFSTR(stored),
                                                                 userKey ? CFSTR(userKey) : nullptr, session(), status);
        EXPECT_TRUE(out);
        return CFStringUTF8(out);
    }

    DialogFixture fixture;
    // Tests change cipherType here to reach the other ciphers without needing another printer
    // model.
    PDECoreContext* context = nullptr;
};

const char* kTarget = "SecureKey";  // listed in the bundled EncryptTargetKeys
const char* kPlain = "JobName";     // not listed

// An empty text passes too, so the caller checks the length as well.
bool IsUpperHex(const std::string& s) {
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

std::string Repeat(char c, size_t n) { return std::string(n, c); }

}  // namespace

TEST(ValueEncoding, TheDialogHasTheModelRowsCipherSettings) {
    Dialog dialog;
    // Row 2 is the model row of the fixture's default PPD; OtherModelsUseTheirOwnRow uses another
    // PPD and gets row 1.
    EXPECT_EQ(PDECoreGetEncryptionTypeArgument(dialog.session()), MyPPDModelGetEncryptionType(2));
    EXPECT_EQ(PDECoreGetEncryptionKeyIDArgument(dialog.session()), MyPPDModelGetEncryptionKeyID(2));
    EXPECT_EQ(PDECoreGetEncryptionModelIDArgument(dialog.session()), MyPPDModelGetEncryptionModelID(2));
    EXPECT_TRUE(PDECoreIsEncryptionTargetArgument(CFSTR(kTarget), dialog.session()));
    EXPECT_FALSE(PDECoreIsEncryptionTargetArgument(CFSTR(kPlain), dialog.session()));
}

TEST(ValueEncoding, NonTargetKeyIsPlainHexadecimal) {
    Dialog dialog;
    // Starts as a failure value, so OK afterwards proves that the call wrote the status.
    PDEValueCodingStatus status = kPDEValueCodingCipherFailed;
    EXPECT_EQ(dialog.encode(kPlain, "AB", &status), "4142");
    EXPECT_EQ(status, kPDEValueCodingOK);
    EXPECT_EQ(dialog.decode(kPlain, "4142", &status), "AB");
    EXPECT_EQ(status, kPDEValueCodingOK);
    EXPECT_EQ(dialog.encode(kPlain, ""), "");
    EXPECT_EQ(dialog.decode(kPlain, ""), "");
    // The digits stand for UTF-8 bytes, not characters: two characters of three bytes each give 12
    // digits.
    EXPECT_EQ(dialog.encode(kPlain, "\xE6\x97\xA5\xE6\x9C\xAC"), "E697A5E69CAC");
    EXPECT_EQ(dialog.decode(kPlain, "E697A5E69CAC"), "\xE6\x97\xA5\xE6\x9C\xAC");
    // A null value gives null when encoding but an empty string when decoding. The Dialog helper
    // is bypassed because it expects a non-null result.
    EXPECT_EQ(MyCFStringCreateCopyWithEncodeArgument(CFSTR(kPlain), nullptr, nullptr, dialog.session()), nullptr);
    EXPECT_EQ(CFStringUTF8(MyCFStringCreateCopyWithDecodeArgument(CFSTR(kPlain), nullptr, nullptr, dialog.session())),
              "");
}

TEST(ValueEncoding, TargetKeyRoundTripUnderAes) {
    Dialog dialog;
    PDEValueCodingStatus status = kPDEValueCodingCipherFailed;
    const std::string stored = dialog.encode(kTarget, "1234", &status);
    EXPECT_EQ(status, kPDEValueCodingOK);
    // Four bytes are padded to one 16-byte block, which makes 32 digits.
    EXPECT_EQ(stored.size(), 32u);
    EXPECT_TRUE(IsUpperHex(stored)) << stored;
    EXPECT_NE(stored.find("31323334"), 0u);
    EXPECT_EQ(dialog.decode(kTarget, stored, &status), "1234");
    EXPECT_EQ(status, kPDEValueCodingOK);

    // The cipher text is AES-256-CBC with the model row's table key, as
    // OpenSSL computes it from the committed key file.
    PDECipherKeysRef keys = CommittedKeys();
    ASSERT_TRUE(keys);
    const SInt32 row = PDECipherSelectAesRow(*keys, MyPPDModelGetEncryptionKeyID(2), MyPPDModelGetEncryptionModelID(2));
    // From here the expected text is worked out independently: the row's material is gathered from
    // the key table, OpenSSL derives key and IV from it, and OpenSSL enciphers the padded value.
    const Bytes material = ScatteredAesMaterial(*keys, row);
    Bytes key, iv;
    DeriveWithOpenSSL(material.data(), &key, &iv);
    Bytes padded = {'1', '2', '3', '4'};
    // Each padding byte holds the count less one: 16 - 4 = 12 bytes, each 11. PKCS #7 would put 12
    // there, so a standard unpadding routine cannot read these texts.
    padded.resize(16, 11);  // 12 bytes of padding, each holding 11
    // The whole text can be compared because nothing random enters it: the same value, key and row
    // give the same digits each time.
    EXPECT_EQ(stored, ToHex(OsslAes256CbcEncrypt(key, iv, padded)));

    // Not a target: the same value is only hexadecimal.
    EXPECT_EQ(dialog.encode(kPlain, "1234"), "31323334");
}

TEST(ValueEncoding, AesLengths) {
    Dialog dialog;
    // The digits follow 32 * (value / 16 + 1), because a value that fills its last block gets a
    // whole block of padding. 15 bytes give 32, 16 give 64, 300 give 32 * 19 = 608. Even an empty
    // value takes one block, so under AES it is stored as 32 digits and not as an empty text.
    const struct {
        size_t value, digits;
    } cases[] = {{0, 32}, {1, 32}, {15, 32}, {16, 64}, {17, 64}, {255, 512}, {256, 544}, {300, 608}, {511, 1024}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string value = Repeat('v', c.value);
        PDEValueCodingStatus status = kPDEValueCodingCipherFailed;
        const std::string stored = dialog.encode(kTarget, value, &status);
        EXPECT_EQ(status, kPDEValueCodingOK);
        EXPECT_EQ(stored.size(), c.digits);
        // Everything written reads back, long values included (an older reader took
        // only 511 digits).
        EXPECT_EQ(dialog.decode(kTarget, stored, &status), value);
        EXPECT_EQ(status, kPDEValueCodingOK);
    }
}

TEST(ValueEncoding, OneLimitBothWays) {
    Dialog dialog;
    // The limit counts the plain value, so it must be the same with and without a cipher.
    for (const char* key : {kTarget, kPlain}) {
        SCOPED_TRACE(key);
        const std::string longest = Repeat('x', 511);
        const std::string stored = dialog.encode(key, longest);
        // 511 bytes become 1022 digits for the plain key, and 1024 for the target because of the
        // padding.
        EXPECT_EQ(dialog.decode(key, stored), longest);

        testing::internal::CaptureStderr();
        PDEValueCodingStatus status = kPDEValueCodingOK;
        EXPECT_EQ(dialog.encode(key, Repeat('s', 512), &status), "");
        EXPECT_EQ(status, kPDEValueCodingTooLong);
        const std::string log = testing::internal::GetCapturedStderr();
        // The message names the key, so a user can tell which setting was refused.
        EXPECT_NE(log.find(key), std::string::npos) << log;
        EXPECT_NE(log.find("longer than 511"), std::string::npos) << log;
        EXPECT_EQ(log.find("sss"), std::string::npos) << "the value is never shown";

        // Multi-byte characters count in bytes.
        EXPECT_EQ(dialog.encode(key, Repeat('a', 509) + "\xC3\xA9", &status).empty(), false);
        EXPECT_EQ(status, kPDEValueCodingOK);
        testing::internal::CaptureStderr();
        // 510 letters and one two-byte character are 511 characters but 512 bytes, so this is
        // refused, while 509 letters and the same character just fit.
        EXPECT_EQ(dialog.encode(key, Repeat('a', 510) + "\xC3\xA9", &status), "");
        EXPECT_EQ(status, kPDEValueCodingTooLong);
        testing::internal::GetCapturedStderr();
    }
    testing::internal::CaptureStderr();
    PDEValueCodingStatus status = kPDEValueCodingOK;
    // 1026 digits stand for 513 bytes. The bound differs by kind of key: a target may hold 1024
    // digits, since those are the 512 cipher bytes of a 511-byte value.
    EXPECT_EQ(dialog.decode(kPlain, Repeat('4', 1026), &status), "");
    EXPECT_EQ(status, kPDEValueCodingTooLong);
    // 512 plain bytes were never written by the encoder: refused the same way.
    EXPECT_EQ(dialog.decode(kPlain, Repeat('4', 1024), &status), "");
    EXPECT_EQ(status, kPDEValueCodingTooLong);
    testing::internal::GetCapturedStderr();
}

TEST(ValueEncoding, MalformedStoredTexts) {
    Dialog dialog;
    testing::internal::CaptureStderr();
    PDEValueCodingStatus status = kPDEValueCodingOK;
    // Two digits make a byte, so an odd number of digits cannot be an encoded value, whether or
    // not the key is a target.
    EXPECT_EQ(dialog.decode(kPlain, "414", &status), "");
    EXPECT_EQ(status, kPDEValueCodingMalformed);
    EXPECT_EQ(dialog.decode(kTarget, "414", &status), "");
    EXPECT_EQ(status, kPDEValueCodingMalformed);
    // The stored text must be ASCII; the last character here is not a digit but two UTF-8 bytes.
    EXPECT_EQ(dialog.decode(kPlain, "41\xC3\xA9", &status), "");
    EXPECT_EQ(status, kPDEValueCodingMalformed);
    // Not a whole number of AES blocks, or a bad padding count.
    EXPECT_EQ(dialog.decode(kTarget, "41424344", &status), "");
    EXPECT_EQ(status, kPDEValueCodingMalformed);
    // Bytes that are not UTF-8.
    EXPECT_EQ(dialog.decode(kPlain, "FF41", &status), "");
    EXPECT_EQ(status, kPDEValueCodingMalformed);
    testing::internal::GetCapturedStderr();

    // Digits are not validated: lower-case digits decode to other bytes.
    EXPECT_EQ(dialog.decode(kPlain, "4a", &status), "j");
    EXPECT_EQ(status, kPDEValueCodingOK);

    // A cipher text changed in its last block deciphers to a bad padding
    // (or to other text): never to the value.
    std::string stored = dialog.encode(kTarget, "secret");
    // Swaps the last digit for another valid one, so the text keeps its 32 digits and gets as far
    // as the cipher. The value fills a single block, and a change in a block garbles all of its
    // plain text under CBC.
    stored[stored.size() - 1] = stored.back() == '0' ? '1' : '0';
    testing::internal::CaptureStderr();
    // The check is for "not the value" and not for an empty result, because the garbled last byte
    // may happen to look like a padding count.
    EXPECT_NE(dialog.decode(kTarget, stored), "secret");
    testing::internal::GetCapturedStderr();
}

TEST(ValueEncoding, UserKey) {
    Dialog dialog;
    // A user key takes the place of the model's key material, so the same value gets a different
    // stored text.
    const std::string withUser = dialog.encode(kTarget, "account-pw", nullptr, "admin key");
    const std::string withModel = dialog.encode(kTarget, "account-pw");
    EXPECT_NE(withUser, withModel);
    EXPECT_EQ(dialog.decode(kTarget, withUser, nullptr, "admin key"), "account-pw");
    testing::internal::CaptureStderr();
    EXPECT_NE(dialog.decode(kTarget, withUser), "account-pw") << "decoding needs the same user key";
    // A single differing letter in the user key is enough to lose the value.
    EXPECT_NE(dialog.decode(kTarget, withUser, nullptr, "admin kez"), "account-pw");
    testing::internal::GetCapturedStderr();

    // Shorter than 20 bytes: zero-filled (key id 0, the material used as is).
    uint8_t material[20] = {'a', 'd', 'm', 'i', 'n', ' ', 'k', 'e', 'y'};
    char buffer[32] = "account-pw";
    SInt32 out = 0;
    // With the material given and key id 0 no key table is needed, so the keys argument can be
    // null. The 9 characters of the key are followed by 11 zero bytes, and the 10-byte value grows
    // to 16 in the 32-byte buffer.
    ASSERT_TRUE(AesEncryptionWithKeys(nullptr, buffer, 10, 0, material, &out, 0, 0));
    EXPECT_EQ(withUser, ToHex(reinterpret_cast<uint8_t*>(buffer), size_t(out)));
    // Longer: cut at 20 bytes.
    EXPECT_EQ(dialog.encode(kTarget, "v", nullptr, "12345678901234567890"),
              dialog.encode(kTarget, "v", nullptr, "12345678901234567890 and more"));
    // These keys differ only in the twentieth character, which shows that this byte still counts
    // and that the cut does not come earlier.
    EXPECT_NE(dialog.encode(kTarget, "v", nullptr, "1234567890123456789"),
              dialog.encode(kTarget, "v", nullptr, "12345678901234567890"));
    // An empty user key means none.
    EXPECT_EQ(dialog.encode(kTarget, "v", nullptr, ""), dialog.encode(kTarget, "v"));
    // A user key that is not ASCII: the model's key serves (as designed),
    // and a diagnostic says so without showing the key.
    testing::internal::CaptureStderr();
    EXPECT_EQ(dialog.encode(kTarget, "v", nullptr, "cl\xC3\xA9"), dialog.encode(kTarget, "v"));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("not ASCII"), std::string::npos) << log;
    EXPECT_EQ(log.find("cl\xC3\xA9"), std::string::npos);
    // The user key needs no key file, to write or to read.
    std::filesystem::remove(dialog.keyFile());
    // Compared with the text from before the removal, so the result must not depend on the key
    // file in any way.
    EXPECT_EQ(dialog.encode(kTarget, "account-pw", nullptr, "admin key"), withUser);
    EXPECT_EQ(dialog.decode(kTarget, withUser, nullptr, "admin key"), "account-pw");
}

TEST(ValueEncoding, OtherModelsUseTheirOwnRow) {
    Dialog q7r3;
    // Encoded before the second dialog exists, whose constructor resets the shared test pane and
    // the key cache.
    const std::string a = q7r3.encode(kTarget, "same value");
    Dialog q5r8(FixturePath("PPD/Q5R-8.ppd"));
    EXPECT_EQ(PDECoreGetEncryptionKeyIDArgument(q5r8.session()), MyPPDModelGetEncryptionKeyID(1));
    EXPECT_EQ(PDECoreGetEncryptionModelIDArgument(q5r8.session()), MyPPDModelGetEncryptionModelID(1));
    const std::string b = q5r8.encode(kTarget, "same value");
    // The same text is stored differently under the two model rows, so a stored value belongs to
    // the model that wrote it.
    EXPECT_NE(a, b);
    EXPECT_EQ(q5r8.decode(kTarget, b), "same value");
}

TEST(ValueEncoding, OtherCipherTypesLeaveTargetsPlain) {
    Dialog dialog;
    // The type is read from the context on each call, so this assignment takes effect at once.
    dialog.context->cipherType = kCipherNone;
    EXPECT_EQ(dialog.encode(kTarget, "AB"), "4142");
    EXPECT_EQ(dialog.decode(kTarget, "4142"), "AB");
    // A type that is neither AES nor DES is treated like kCipherNone: the value is written as
    // hexadecimal and not refused.
    dialog.context->cipherType = 7;
    EXPECT_EQ(dialog.encode(kTarget, "AB"), "4142");
}

TEST(ValueEncoding, BlockCipherFraming) {
    Dialog dialog;
    dialog.context->cipherType = kCipherDES;
    PDEValueCodingStatus status = kPDEValueCodingCipherFailed;
    // Under this cipher an empty value stays an empty text, unlike under AES, where it takes a
    // full block.
    EXPECT_EQ(dialog.encode(kTarget, "", &status), "");
    EXPECT_EQ(status, kPDEValueCodingOK);
    for (size_t length : {1, 8, 63, 64}) {
        SCOPED_TRACE(length);
        std::string value;
        // Letters only, since a '+' in the value would be read back as its end.
        for (size_t i = 0; i < length; ++i) value += char('A' + i % 26);
        const std::string stored = dialog.encode(kTarget, value, &status);
        EXPECT_EQ(status, kPDEValueCodingOK);
        // The stored length does not depend on the value: it is filled with '+' to 64 bytes,
        // padding adds 8, and 72 bytes make 144 digits.
        EXPECT_EQ(stored.size(), 144u);
        EXPECT_EQ(dialog.decode(kTarget, stored, &status), value);
        EXPECT_EQ(status, kPDEValueCodingOK);
    }
    // What the framing cannot carry is refused, not stored cut.
    testing::internal::CaptureStderr();
    // The encoder has to refuse this itself, because OVDesEncryption would accept 65 bytes and
    // keep only the first 64.
    EXPECT_EQ(dialog.encode(kTarget, Repeat('q', 65), &status), "");
    EXPECT_EQ(status, kPDEValueCodingTooLongForCipher);
    EXPECT_EQ(dialog.encode(kTarget, Repeat('q', 70), &status), "");
    EXPECT_EQ(status, kPDEValueCodingTooLongForCipher);
    // The fill character marks the end of the text, so this value would read back as "pass".
    EXPECT_EQ(dialog.encode(kTarget, "pass+word", &status), "");
    EXPECT_EQ(status, kPDEValueCodingUnsupportedCharacter);
    // At 64 bytes no fill follows the last character, so a control character in that place is
    // refused; one byte shorter, the same ending is accepted below.
    EXPECT_EQ(dialog.encode(kTarget, Repeat('q', 63) + "\x03", &status), "");
    EXPECT_EQ(status, kPDEValueCodingUnsupportedCharacter);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("64 bytes"), std::string::npos) << log;
    EXPECT_EQ(log.find("pass+word"), std::string::npos) << "the value is never shown";
    // Shorter values may end in a control character: the '+' fill follows.
    const std::string control = Repeat('q', 62) + "\x03";
    EXPECT_EQ(dialog.decode(kTarget, dialog.encode(kTarget, control)), control);

    // Against OpenSSL's DES-ECB with the row's key (when single DES is there).
    std::string why;
    // A plain condition is used here and not a skip, which would report the whole test as skipped
    // although the checks above have run.
    if (OsslLegacyProviderLoaded(&why)) {
        PDECipherKeysRef keys = CommittedKeys();
        ASSERT_TRUE(keys);
        const SInt32 row = PDECipherSelectDesRow(*keys, PDECoreGetEncryptionKeyIDArgument(dialog.session()),
                                                 PDECoreGetEncryptionModelIDArgument(dialog.session()));
        Bytes framed = {'D', 'E', 'S'};
        // The two resizes build the frame in order: 3 bytes of text, 61 '+' up to 64, then eight
        // padding bytes of 0x08 up to 72.
        framed.resize(64, '+');
        framed.resize(72, 0x08);
        EXPECT_EQ(dialog.encode(kTarget, "DES"), ToHex(OsslDesEcbEncrypt(EffectiveDesKey(*keys, row), framed)));
    } else {
        std::cout << "[ INFO     ] OpenSSL DES comparison of the encoder skipped: " << why << "\n";
    }
}

TEST(ValueEncoding, BlockCipherWrappers) {
    Dialog dialog;
    uint8_t text[80];
    std::memset(text, 'w', sizeof text);
    uint8_t cipher[80], plain[80];
    // Up to 72 bytes are accepted at this level, and the result is 72 each time, even for an empty
    // text.
    for (SInt32 length : {0, 1, 64, 72}) EXPECT_EQ(OVDesEncryption(text, length, cipher, 72, 1, 1, 0), 72) << length;
    // One byte over the frame is refused although the destination has room; 0 is the failure
    // result of these wrappers.
    EXPECT_EQ(OVDesEncryption(text, 73, cipher, 80, 1, 1, 0), 0);
    // The destination must hold the whole 72-byte frame, however short the text is.
    EXPECT_EQ(OVDesEncryption(text, 10, cipher, 71, 1, 1, 0), 0);
    EXPECT_EQ(OVDesEncryption(nullptr, 10, cipher, 72, 1, 1, 0), 0);
    // 70 bytes keep only their first 64 at this level.
    ASSERT_EQ(OVDesEncryption(text, 70, cipher, 72, 1, 1, 0), 72);
    EXPECT_EQ(OVDesDecryption(cipher, 72, plain, 80, 1, 1, 0), 64);
    // Read as a C string, so this also needs the NUL that the wrapper puts after the 64 bytes.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(plain)), Repeat('w', 64));
    // A '+' ends the text.
    const uint8_t withPlus[] = "ab+cd";
    ASSERT_EQ(OVDesEncryption(withPlus, 5, cipher, 72, 1, 1, 0), 72);
    // The count stops at the '+': "ab" comes back, and "cd" is lost without an error.
    EXPECT_EQ(OVDesDecryption(cipher, 72, plain, 80, 1, 1, 0), 2);
    EXPECT_STREQ(reinterpret_cast<char*>(plain), "ab");
    EXPECT_EQ(OVDesDecryption(cipher, 0, plain, 80, 1, 1, 0), 0);
    EXPECT_EQ(OVDesDecryption(cipher, 73, plain, 80, 1, 1, 0), 0);
    // The framing check the encoder uses.
    PDEValueCodingStatus status = kPDEValueCodingOK;
    // Checks a value without enciphering it, so the encoder can refuse what the wrapper would cut:
    // 64 bytes fit, 65 do not, and a '+' fails at any length.
    EXPECT_TRUE(OVDesValueFitsFraming(text, 64, &status));
    EXPECT_FALSE(OVDesValueFitsFraming(text, 65, &status));
    EXPECT_EQ(status, kPDEValueCodingTooLongForCipher);
    EXPECT_FALSE(OVDesValueFitsFraming(withPlus, 5, &status));
    EXPECT_EQ(status, kPDEValueCodingUnsupportedCharacter);
}

TEST(ValueEncoding, AesWrappers) {
    Dialog dialog;
    uint8_t source[40], destination[64];
    std::memset(source, 's', sizeof source);
    // A known filler, so that a refused call can be shown to have written nothing.
    std::memset(destination, 0xEE, sizeof destination);
    // 16 bytes of text need 32 with their padding, so a destination of 31 is one too small.
    EXPECT_EQ(OVAesEncryption(source, 16, destination, 31, 0, nullptr, 2, 0), 0);
    EXPECT_EQ(destination[0], 0xEE) << "untouched for a size out of range";
    EXPECT_EQ(OVAesEncryption(nullptr, 16, destination, 64, 0, nullptr, 2, 0), 0);
    // 15 bytes and one padding byte fill the block exactly, and a destination of just that size is
    // enough.
    EXPECT_EQ(OVAesEncryption(source, 15, destination, 16, 0, nullptr, 2, 0), 16);
    EXPECT_EQ(OVAesEncryption(source, 16, destination, 32, 0, nullptr, 2, 0), 32);
    uint8_t plain[64];
    std::memset(plain, 0xEE, sizeof plain);
    // The destination is measured against the cipher text and not the result: 31 is refused
    // although the plain text has only 16 bytes. 33 has room for all 32 bytes and a NUL.
    EXPECT_EQ(OVAesDecryption(destination, 32, plain, 31, nullptr, 2, 0), 0);
    EXPECT_EQ(OVAesDecryption(destination, 32, plain, 33, nullptr, 2, 0), 16);
    EXPECT_EQ(plain[16], 0) << "a NUL follows the plain text";
    // Key id 0 without a key text uses the default key material of the file.
    PDECipherKeysRef keys = CommittedKeys();
    ASSERT_TRUE(keys);
    ASSERT_EQ(OVAesEncryption(source, 5, destination, 64, 0, nullptr, 0, 0), 16);
    char same[16] = {};
    // The array is one full block because the cipher pads the 5 bytes in place, up to 16.
    std::memcpy(same, source, 5);
    SInt32 out = 0;
    ASSERT_TRUE(AesEncryptionWithKeys(nullptr, same, 5, 0,
                                      reinterpret_cast<const uint8_t*>(keys->AesDefaultKeyMaterial), &out, 0, 0));
    EXPECT_EQ(ToHex(destination, 16), ToHex(reinterpret_cast<uint8_t*>(same), 16));
    // In place (source and destination the same buffer).
    uint8_t inPlace[32] = "hello";
    // With key id 0 the key text supplies the material, and the buffer must have room for the
    // padded 16 bytes, not just the 5 given.
    ASSERT_EQ(OVAesEncryption(inPlace, 5, inPlace, sizeof inPlace, 0, "user key", 0, 0), 16);
    EXPECT_NE(std::memcmp(inPlace, "hello", 5), 0) << "enciphered";
    // The result is the length without padding, and the NUL after it ends the string although the
    // buffer held 16 cipher bytes before.
    ASSERT_EQ(OVAesDecryption(inPlace, 16, inPlace, sizeof inPlace, "user key", 0, 0), 5);
    EXPECT_STREQ(reinterpret_cast<char*>(inPlace), "hello");
}

TEST(ValueEncoding, Hexadecimal) {
    char hex[16];
    const uint8_t bytes[] = {0x00, 0x1F, 0xA0, 0xFF};
    // The result counts digits, two per byte. The terminating NUL comes on top, so four bytes need
    // a buffer of 9.
    EXPECT_EQ(OVCStringEncode(bytes, hex, 4), 8);
    EXPECT_STREQ(hex, "001FA0FF");
    EXPECT_EQ(OVCStringEncode(bytes, hex, 0), 0);
    // A zero length still writes the NUL, which replaces the text of the call before.
    EXPECT_STREQ(hex, "");
    EXPECT_EQ(OVCStringEncode(nullptr, hex, 4), 0);
    EXPECT_EQ(OVCStringEncode(bytes, nullptr, 4), 0);
    uint8_t out[8];
    // The last argument is the number of digits to read, and the result is the number of bytes
    // written.
    EXPECT_EQ(OVCStringDecode("001FA0FF", out, 8), 4);
    EXPECT_EQ(ToHex(out, 4), "001FA0FF");
    // Decoding adds a NUL after the bytes, so the output needs one byte more than half the digits.
    EXPECT_EQ(out[4], 0);
    EXPECT_EQ(OVCStringDecode("001", out, 3), 0);
    EXPECT_EQ(OVCStringDecode(nullptr, out, 2), 0);
    EXPECT_EQ(OVCStringDecode("4a", out, 2), 1);
    // Letters are turned into values by subtracting 55: 'A' is 65 and gives 10, but 'a' is 97 and
    // gives 42. "4a" thus becomes 64 + 42 = 106, which is 'j'.
    EXPECT_EQ(out[0], 0x4 * 16 + ('a' - 55));
}

TEST(ValueEncoding, MissingOrDamagedKeyFileRefusesTargets) {
    // The damaged file is a readable property list that lacks the key tables, so this pass gets
    // beyond opening the file and fails on its content.
    for (bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "missing");
        Dialog dialog;
        // This loads the keys once. Nothing flushes the cache afterwards, so the refusals below
        // also show that a removed or changed file is noticed in spite of it.
        const std::string before = dialog.encode(kTarget, "secret");
        ASSERT_EQ(before.size(), 32u);
        if (damaged)
            WriteFile(dialog.keyFile(), "<plist><dict><key>FormatVersion</key><integer>1</integer></dict></plist>");
        else
            std::filesystem::remove(dialog.keyFile());

        testing::internal::CaptureStderr();
        PDEValueCodingStatus status = kPDEValueCodingOK;
        EXPECT_EQ(dialog.encode(kTarget, "secret", &status), "") << "never stored merely hex-encoded";
        EXPECT_EQ(status, kPDEValueCodingNoKeyData);
        EXPECT_EQ(dialog.decode(kTarget, before, &status), "");
        EXPECT_EQ(status, kPDEValueCodingNoKeyData);
        // Both ciphers take their keys from the same file, so this third refusal has the same
        // cause and must not add another line to the log.
        dialog.context->cipherType = kCipherDES;
        EXPECT_EQ(dialog.encode(kTarget, "secret", &status), "");
        EXPECT_EQ(status, kPDEValueCodingNoKeyData);
        // Set back to AES, since the value saved at the start is AES text and has to be read again
        // at the end.
        dialog.context->cipherType = kCipherAES;
        const std::string log = testing::internal::GetCapturedStderr();
        // One line about the file for the three refusals, none per value.
        const size_t first = log.find("PDECipherKeys.plist");
        ASSERT_NE(first, std::string::npos) << log;
        EXPECT_EQ(log.find("PDECipherKeys.plist", first + 1), std::string::npos) << log;
        // Counting line ends also catches messages that do not name the file.
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        // The line tells the two causes apart: for a damaged file it names the entry that was not
        // found.
        EXPECT_NE(log.find(damaged ? "AesDefaultKeyMaterial" : "missing"), std::string::npos) << log;
        EXPECT_EQ(log.find("secret"), std::string::npos);

        // Keys that are not targets still work.
        EXPECT_EQ(dialog.encode(kPlain, "AB", &status), "4142");
        EXPECT_EQ(status, kPDEValueCodingOK);

        // Restored: the earlier value reads back.
        std::filesystem::copy_file(CommittedKeyFilePath(), dialog.keyFile(),
                                   std::filesystem::copy_options::overwrite_existing);
        // No flush and no new dialog are needed, so a repaired file is picked up while the dialog
        // is open.
        EXPECT_EQ(dialog.decode(kTarget, before), "secret");
    }
}

TEST(ValueEncoding, NoSessionContextMeansNoTargets) {
    TempRoot root;
    PMPrintSession none = nullptr;
    // The list of targets belongs to the core context found through the session. Without one no
    // key counts as a target, so even this one is written as plain hexadecimal.
    EXPECT_EQ(CFStringUTF8(MyCFStringCreateCopyWithEncodeArgument(CFSTR(kTarget), CFSTR("AB"), nullptr, none)), "4142");
}

TEST(ValueEncoding, StatusDescriptions) {
    // What the diagnostics say after "The value of <key> cannot be encoded: ".
    const struct {
        // Held as an integer so that 99, which is none of the named states, can stand in the same
        // table and reach the "unknown error" text.
        SInt32 status;
        const char* text;
    } cases[] = {
        {kPDEValueCodingOK, "no error"},
        {kPDEValueCodingTooLong, "the value is longer than 511 bytes of UTF-8"},
        {kPDEValueCodingTooLongForCipher, "the value is longer than the 64 bytes the printer's block cipher keeps"},
        {kPDEValueCodingUnsupportedCharacter,
         "the value holds a character the encoding cannot carry (a NUL; under the printer's block cipher a '+', or a "
         "control character 0x01-0x08 at the end of a 64-byte value)"},
        {kPDEValueCodingNoKeyData, "the cipher key file of the driver is missing or damaged"},
        {kPDEValueCodingMalformed, "the stored text is not an encoded value of this setting"},
        {kPDEValueCodingCipherFailed, "the cipher failed"},
        {99, "unknown error"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(PDEValueCodingStatusDescription(PDEValueCodingStatus(c.status)), c.text) << c.status;
}
