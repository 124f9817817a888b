// The 8-byte block cipher: FIPS 46 vectors with the nibble order
// bypassed, OpenSSL's DES-ECB (legacy provider) over random inputs, the
// padding block and key selection.
#include <gtest/gtest.h>

#include <cstring>

#include "CipherTestUtil.h"
#include "PDECipherDES.h"
#include "TestSupport.h"

namespace {
// With this order KeyDecode puts key nibble k into slot k, so a published key reaches the key
// schedule unpermuted and can be checked against standard vectors.
const SInt32 kIdentity[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

// Works as ECB: KeyDecode splits the key into 16 nibbles, MakeKey builds the schedule for one
// direction (1 enciphers, 0 deciphers), and DesMain changes each 8-byte block in place. DesMain
// gets no key argument, so the schedule is state held between MakeKey and DesClearKey and the
// calls must keep this order. The block is taken by value, so the caller's data stays as it was.
Bytes DesRun(const Bytes& key, Bytes block, bool encrypt) {
    SInt32 nibbles[16];
    KeyDecode(nibbles, key.data(), kIdentity);
    MakeKey(nibbles, encrypt ? 1 : 0);
    // A tail shorter than a block is returned unchanged: with 20 bytes the loop runs at 0 and 8,
    // and the last four stay plain.
    for (size_t at = 0; at + 8 <= block.size(); at += 8) DesMain(block.data() + at);
    DesClearKey();
    return block;
}

// This has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper
// function it would leave only the helper and the test would run on.
#define REQUIRE_LEGACY_DES()                                                                                           \
    do {                                                                                                               \
        std::string why;                                                                                               \
        if (!OsslLegacyProviderLoaded(&why))                                                                           \
            GTEST_SKIP() << "skipping only the OpenSSL DES comparison: " << why << " (the FIPS 46 vectors still run)"; \
    } while (0)
}  // namespace

TEST(DesBlock, Fips46Vectors) {
    const struct {
        const char* key;
        const char* plain;
        const char* cipher;
    } cases[] = {
        // FIPS 81, Appendix B (ECB): "Now is the time for all ".
        {"0123456789abcdef", "4e6f772069732074", "3fa40e8a984d4815"},
        {"0123456789abcdef", "68652074696d6520", "6a271787ab8883f9"},
        {"0123456789abcdef", "666f7220616c6c20", "893d51ec4b563b53"},
        // NIST SP 800-17, Appendix A (variable plaintext, variable key,
        // permutation operation and substitution table tests).
        {"0101010101010101", "8000000000000000", "95f8a5e5dd31d900"},
        {"0101010101010101", "4000000000000000", "dd7f121ca5015619"},
        {"8001010101010101", "0000000000000000", "95a8d72813daa94d"},
        {"1046913489980131", "0000000000000000", "88d55e54f54c97b4"},
        {"7ca110454a1a6e57", "01a1d6d039776742", "690f5b0d9a26939b"},
        // The textbook example worked round by round.
        {"133457799bbcdff1", "0123456789abcdef", "85e813540f0ab405"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.plain);
        const Bytes key = FromHex(c.key);
        // Both sides pass through ToHex, so the letter case of the table does not matter.
        EXPECT_EQ(ToHex(DesRun(key, FromHex(c.plain), true)), ToHex(FromHex(c.cipher)));
        EXPECT_EQ(ToHex(DesRun(key, FromHex(c.cipher), false)), ToHex(FromHex(c.plain)));
    }
}

TEST(DesBlock, KeyDecodePlacesNibblesThroughTheOrder) {
    const uint8_t key[8] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};
    SInt32 nibbles[16];
    KeyDecode(nibbles, key, kIdentity);
    // The key's nibbles run 1 to 15 and then 0, hence (k + 1) % 16: slot 0 holds 1 and slot 15
    // holds 0.
    for (int k = 0; k < 16; ++k) EXPECT_EQ(nibbles[k], (k + 1) % 16) << k;
    const SInt32 reversed[16] = {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    KeyDecode(nibbles, key, reversed);
    // Under the reversed order the first nibble, 1, is expected in slot 15 and the last, 0, in
    // slot 0.
    for (int k = 0; k < 16; ++k) EXPECT_EQ(nibbles[reversed[k]], (k + 1) % 16) << k;
}

TEST(DesBlock, ParityBitsAreIgnored) {
    const Bytes plain = FromHex("0123456789abcdef");
    Bytes key = FromHex("133457799bbcdff1");
    const Bytes expected = DesRun(key, plain, true);
    // The lowest bit of each DES key byte is its parity bit, so 0x13 becoming 0x12 leaves the 56
    // bits that count unchanged.
    for (auto& b : key) b ^= 1;
    EXPECT_EQ(ToHex(DesRun(key, plain, true)), ToHex(expected));
}

TEST(DesBlock, MatchesOpenSSLDesEcbOnRandomInputs) {
    REQUIRE_LEGACY_DES();
    for (int round = 0; round < 500; ++round) {
        // The data is 1 to 9 whole blocks, 8 to 72 bytes, since neither side pads here.
        const Bytes key = RandomBytes(8), data = RandomBytes(8 * (1 + size_t(round % 9)));
        SCOPED_TRACE(ToHex(key) + " " + ToHex(data));
        const Bytes expected = OsslDesEcbEncrypt(key, data);
        // ASSERT ends the test at the first mismatch, and the trace then shows the one key and
        // data pair needed to repeat it.
        ASSERT_EQ(ToHex(DesRun(key, data, true)), ToHex(expected));
        ASSERT_EQ(ToHex(DesRun(key, expected, false)), ToHex(data));
        ASSERT_EQ(ToHex(OsslDesEcbDecrypt(key, expected)), ToHex(data));
    }
}

TEST(DesCipher, SixtyFourBytesGiveSeventyTwoAgainstOpenSSL) {
    REQUIRE_LEGACY_DES();
    PDECipherKeysRef keys = CommittedKeys();
    ASSERT_TRUE(keys);
    for (int round = 0; round < 200; ++round) {
        const DesKeyRow& row = keys->DesKeyTb[round % kDesKeyTbRows];
        // The fallback row carries a marker instead of an ordinary key id, so it is asked for
        // through another id, 4242. The expected key is selected with the same two ids, which
        // keeps both sides on the same row.
        const SInt32 keyID = row.keyID == kCipherFallbackKeyID ? 4242 : row.keyID;
        const SInt32 modelID = row.keyID == kCipherFallbackKeyID ? 0 : row.modelID;
        const Bytes effective = EffectiveDesKey(*keys, PDECipherSelectDesRow(*keys, keyID, modelID));
        const Bytes data = RandomBytes(64);
        // Enciphering is in place and adds a full block when the length is a multiple of 8, so 64
        // bytes of data need room for 72.
        uint8_t buffer[72];
        std::memcpy(buffer, data.data(), 64);
        SInt32 out = 0;
        ASSERT_TRUE(DesEncryptionWithKeys(keys.get(), buffer, 64, 1, &out, keyID, modelID));
        ASSERT_EQ(out, 72);
        Bytes padded = data;
        padded.resize(72, 0x08);  // the padding block: eight 0x08 bytes
        ASSERT_EQ(ToHex(buffer, 72), ToHex(OsslDesEcbEncrypt(effective, padded)));
        // ECB enciphers each block on its own, so the last 8 bytes depend on the key alone and are
        // the same for any 64-byte value.
        ASSERT_EQ(ToHex(buffer + 64, 8), ToHex(OsslDesEcbEncrypt(effective, Bytes(8, 0x08))));
    }
}

TEST(DesCipher, PaddingOfOtherLengths) {
    PDECipherKeysRef keys = SyntheticKeys();
    for (SInt32 length : {0, 1, 7, 8, 13, 63, 64}) {
        SCOPED_TRACE(length);
        uint8_t plain[80] = {}, buffer[80] = {};
        for (SInt32 i = 0; i < length; ++i) plain[i] = buffer[i] = uint8_t('a' + i % 26);
        SInt32 out = 0;
        ASSERT_TRUE(DesEncryptionWithKeys(keys.get(), buffer, length, 1, &out, 1, 0));
        // The padding count runs from 1 to 8 and is never 0: length 13 gives 3 and a total of 16,
        // length 8 gives 8 and also 16.
        const SInt32 p = 8 - length % 8;
        EXPECT_EQ(out, length - length % 8 + 8);
        // Deciphered without the mode's trimming: the data, then p bytes of p.
        EXPECT_EQ(DesDecryptionWithKeys(keys.get(), buffer, out, 0, 1, 0), out);
        EXPECT_EQ(std::memcmp(buffer, plain, size_t(length)), 0);
        for (SInt32 i = length; i < out; ++i) EXPECT_EQ(buffer[i], p);
    }
    uint8_t buffer[16] = "abcdefgh";
    SInt32 out = 0;
    ASSERT_TRUE(DesEncryptionWithKeys(keys.get(), buffer, 8, 0, &out, 1, 0));  // no padding mode
    EXPECT_EQ(out, 8);
}

TEST(DesCipher, DecipheringTrimsOnlyAtPaddingLikeLastBytes) {
    PDECipherKeysRef keys = SyntheticKeys();
    // Enciphers without padding and deciphers with the padding mode on, so the last data byte
    // itself is what the trimming looks at.
    auto roundTrip = [&](uint8_t last) {
        Bytes text(64, 'x');
        text[63] = last;
        Bytes buffer = text;
        SInt32 out = 0;
        EXPECT_TRUE(DesEncryptionWithKeys(keys.get(), buffer.data(), 64, 0, &out, 2, 0));
        // The result stays 64 even when trimming happens: it puts a zero into the buffer and does
        // not shorten the count.
        EXPECT_EQ(DesDecryptionWithKeys(keys.get(), buffer.data(), 64, 1, 2, 0), 64);
        return buffer;
    };
    const Bytes plus = roundTrip('+');
    EXPECT_EQ(std::string(plus.begin(), plus.end()), std::string(63, 'x') + "+") << "0x2B leaves the data unchanged";
    const Bytes three = roundTrip(0x03);
    // A last byte of 3 clears only byte 64 - 3 = 61. Byte 62 is still 'x' and byte 63 still holds
    // the 3, so the text ends at 61 only when read as a C string.
    for (int i = 0; i < 64; ++i) EXPECT_EQ(three[size_t(i)], i == 61 ? 0 : i == 63 ? 0x03 : 'x') << i;
    const Bytes eight = roundTrip(0x08);
    // 8 is the largest count that trims: 64 - 8 = 56.
    EXPECT_EQ(eight[56], 0);
    // 9 exceeds the block size, so it is not taken as a padding count and the 63 bytes before it
    // survive.
    const Bytes nine = roundTrip(0x09);
    EXPECT_EQ(std::string(nine.begin(), nine.begin() + 63), std::string(63, 'x'));
}

TEST(DesKeySelection, RowsAndFallback) {
    PDECipherKeysRef keys = SyntheticKeys();
    const struct {
        SInt32 keyID, modelID, row;
    } cases[] = {
        {0, 0, 0},   {0, 2, 1},                                               // key id 0 is an ordinary key id here
        {1, 0, 2},   {1, 3, 4}, {2, 0, 5}, {3, 2, 7}, {5, 1, 9}, {1, 4, 10},  // a model id the run lacks
        {2, 2, 10},  // model id 2 exists only under other key ids
        {7, 0, 10},  // no row has the key id
        {-1, 0, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("key id " + std::to_string(c.keyID) + " model id " + std::to_string(c.modelID));
        // A row must match both ids; otherwise the result is row 10, the fallback, and not a row
        // that shares just the key id.
        EXPECT_EQ(PDECipherSelectDesRow(*keys, c.keyID, c.modelID), c.row);
        // The cipher uses that row's key: the same text as with the row's own ids.
        uint8_t a[16] = "selection", b[16] = "selection";
        SInt32 na = 0, nb = 0;
        const DesKeyRow& row = keys->DesKeyTb[c.row];
        ASSERT_TRUE(DesEncryptionWithKeys(keys.get(), a, 8, 1, &na, c.keyID, c.modelID));
        // The fallback row's own key id is -1, and asking for -1 with model id 0 leads back to
        // that row, as the last case shows.
        ASSERT_TRUE(DesEncryptionWithKeys(keys.get(), b, 8, 1, &nb, row.keyID, row.keyID == -1 ? 0 : row.modelID));
        EXPECT_EQ(ToHex(a, 16), ToHex(b, 16));
    }
}

TEST(DesKeySelection, WithoutKeyDataNothingIsDone) {
    TempRoot root;  // no driver folder: no key file
    // Drops keys loaded by an earlier test, which could otherwise still serve here although this
    // root has no key file.
    PDECipherKeysFlushCache();
    testing::internal::CaptureStderr();
    uint8_t data[16] = "value";
    // -5 is no possible length, so finding it afterwards shows that the output length was not
    // written.
    SInt32 out = -5;
    DesEncryption(data, 5, 1, &out, 1, 0);
    EXPECT_EQ(out, -5);
    EXPECT_STREQ(reinterpret_cast<char*>(data), "value");
    EXPECT_EQ(DesDecryption(data, 8, 1, 1, 0), -1);
    EXPECT_STREQ(reinterpret_cast<char*>(data), "value");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("PDECipherKeys.plist"), std::string::npos) << log;
    PDECipherKeysFlushCache();
}
