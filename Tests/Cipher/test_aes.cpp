// AES-256-CBC: FIPS 197 vectors, OpenSSL over random inputs,
// the library's padding, key derivation and key selection.
#include <gtest/gtest.h>

#include <cstring>

#include "CipherTestUtil.h"
#include "PDECipherAES.h"
#include "PDESHA256.h"
#include "TestSupport.h"

namespace {
// Packs 16 bytes into four big-endian words, the form the block functions work on: 00 11 22 33
// becomes 0x00112233. Each byte is widened to UInt32 first, because shifting a promoted int by 24
// would reach the sign bit for bytes from 0x80 up.
void ToWords(const Bytes& b, UInt32 w[4]) {
    for (int i = 0; i < 4; ++i)
        w[i] = (UInt32(b[4 * i]) << 24) | (UInt32(b[4 * i + 1]) << 16) | (UInt32(b[4 * i + 2]) << 8) | b[4 * i + 3];
}

// The inverse of ToWords: shifts of 24, 16, 8 and 0 take the bytes out, highest first.
Bytes FromWords(const UInt32 w[4]) {
    Bytes b(16);
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k) b[size_t(4 * i + k)] = uint8_t(w[i] >> (24 - 8 * k));
    return b;
}

// The block is encrypted in place in w. The key check is an EXPECT because ASSERT can only be used
// in functions that return void.
Bytes EncryptBlock(const Bytes& key, const Bytes& plain) {
    OV_CPH_AES_KEY k;
    EXPECT_EQ(OV_CPH_AES_set_key(&k, key.data(), SInt32(key.size())), 0);
    UInt32 w[4];
    ToWords(plain, w);
    OV_CPH_AES_encrypt(&k, w);
    return FromWords(w);
}

Bytes DecryptBlock(const Bytes& key, const Bytes& cipher) {
    OV_CPH_AES_KEY k;
    EXPECT_EQ(OV_CPH_AES_set_key(&k, key.data(), SInt32(key.size())), 0);
    // set_key builds the schedule for encryption; it has to be converted before the decrypt
    // function can use it.
    OV_CPH_AES_convert_key(&k);
    UInt32 w[4];
    ToWords(cipher, w);
    OV_CPH_AES_decrypt(&k, w);
    return FromWords(w);
}

// The library's padding (count - 1 in each padding byte).
Bytes LibraryPad(const Bytes& data) {
    Bytes padded = data;
    // The total is always above the data size, so at least one padding byte is added. 5 bytes grow
    // to 16 with eleven bytes of 0x0A; 16 bytes grow to 32 with sixteen of 0x0F. The values are
    // one less than in PKCS#7, which is why OpenSSL's own padding is not used for comparison.
    size_t total = data.size() / 16 * 16 + 16;
    padded.resize(total, uint8_t(total - data.size() - 1));
    return padded;
}
}  // namespace

TEST(AesBlock, Fips197Vectors) {
    const Bytes plain = FromHex("00112233445566778899aabbccddeeff");
    const struct {
        const char* key;
        const char* cipher;
    } cases[] = {
        {"000102030405060708090a0b0c0d0e0f", "69c4e0d86a7b0430d8cdb78070b4c55a"},                  // C.1
        {"000102030405060708090a0b0c0d0e0f1011121314151617", "dda97ca4864cdfe06eaf70a0ec0d7191"},  // C.2
        {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
         "8ea2b7ca516745bfeafc49904b496089"},  // C.3
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const Bytes key = FromHex(c.key);
        // The expected text goes through FromHex and ToHex to bring it to the upper case ToHex
        // writes.
        EXPECT_EQ(ToHex(EncryptBlock(key, plain)), ToHex(FromHex(c.cipher)));
        EXPECT_EQ(ToHex(DecryptBlock(key, FromHex(c.cipher))), ToHex(plain));
    }
    // Appendix B.
    EXPECT_EQ(
        ToHex(EncryptBlock(FromHex("2b7e151628aed2a6abf7158809cf4f3c"), FromHex("3243f6a8885a308d313198a2e0370734"))),
        "3925841D02DC09FBDC118597196A0B32");
}

TEST(AesBlock, Fips197KeyExpansion) {
    OV_CPH_AES_KEY k;
    const Bytes k128 = FromHex("2b7e151628aed2a6abf7158809cf4f3c");  // A.1
    ASSERT_EQ(OV_CPH_AES_set_key(&k, k128.data(), 16), 0);
    EXPECT_EQ(k.rounds, 10);
    EXPECT_EQ(k.keyWords, 4);
    // Words 0 to 3 are the key itself, so word 4 is the first one computed. The last is word 43,
    // as ten rounds need 4 * (10 + 1) words.
    EXPECT_EQ(k.roundKey[4], 0xa0fafe17u);
    EXPECT_EQ(k.roundKey[43], 0xb6630ca6u);
    const Bytes k256 = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");  // A.3
    ASSERT_EQ(OV_CPH_AES_set_key(&k, k256.data(), 32), 0);
    EXPECT_EQ(k.rounds, 14);
    EXPECT_EQ(k.keyWords, 8);
    // With a 256-bit key the first eight words are the key, so computing starts at word 8;
    // fourteen rounds end at word 59.
    EXPECT_EQ(k.roundKey[8], 0x9ba35411u);
    EXPECT_EQ(k.roundKey[12], 0xa8b09c1au);  // SubWord without RotWord (i mod 8 = 4)
    EXPECT_EQ(k.roundKey[59], 0x706c631eu);
}

TEST(AesBlock, SetKeyRefusesOtherLengths) {
    OV_CPH_AES_KEY k;
    // 33 bytes, so that even the longest length tried below lies within the array.
    uint8_t key[33] = {};
    for (SInt32 n : {0, 8, 15, 17, 31, 33}) EXPECT_EQ(OV_CPH_AES_set_key(&k, key, n), 1) << n;
    for (SInt32 n : {16, 24, 32}) EXPECT_EQ(OV_CPH_AES_set_key(&k, key, n), 0) << n;
    EXPECT_EQ(aes_sbox[0x00], 0x63);
    EXPECT_EQ(aes_sbox[0x53], 0xed);  // FIPS 197, 5.1.1
}

TEST(AesBlock, MatchesOpenSSLOnRandomBlocks) {
    for (int round = 0; round < 900; ++round) {
        // Cycles through 16, 24 and 32 bytes, giving each key length 300 of the 900 rounds.
        const size_t keyLength = 16 + 8 * size_t(round % 3);
        const Bytes key = RandomBytes(keyLength), plain = RandomBytes(16);
        SCOPED_TRACE(ToHex(key) + " " + ToHex(plain));
        const Bytes expected = OsslAesEcbEncrypt(key, plain);
        ASSERT_EQ(ToHex(EncryptBlock(key, plain)), ToHex(expected));
        // Decrypts OpenSSL's block and not the library's own, so that matching mistakes in both
        // directions cannot cancel out.
        ASSERT_EQ(ToHex(DecryptBlock(key, expected)), ToHex(plain));
    }
}

TEST(AesCbc, ChainingMatchesOpenSSL) {
    for (int round = 0; round < 300; ++round) {
        const Bytes key = RandomBytes(32), iv0 = RandomBytes(16);
        // Block counts run from 0 to 19. Every seventh round adds five loose bytes: round 0 has no
        // whole block and a tail of 5, round 7 has seven blocks and a tail of 5.
        const size_t blocks = size_t(round % 20);
        const size_t tail = size_t(round % 7 == 0 ? 5 : 0);  // a partial block is left alone
        Bytes data = RandomBytes(blocks * 16 + tail);
        SCOPED_TRACE("blocks " + std::to_string(blocks) + " tail " + std::to_string(tail));
        OV_CPH_AES_KEY k;
        OV_CPH_AES_set_key(&k, key.data(), 32);
        // The fill value marks bytes the encryption must not write; the tail is checked for it
        // below.
        Bytes out(data.size(), 0xAA);
        // A working copy, because the call overwrites the vector it is given while iv0 is needed
        // again for OpenSSL and for decryption.
        Bytes iv = iv0;
        OV_CPH_AES_cbc_encrypt_com(&k, data.data(), out.data(), SInt32(data.size()), iv.data(), OV_CPH_AES_encrypt);
        const Bytes expected = OsslAes256CbcEncrypt(key, iv0, Bytes(data.begin(), data.begin() + long(blocks * 16)));
        ASSERT_EQ(ToHex(Bytes(out.begin(), out.begin() + long(blocks * 16))), ToHex(expected));
        for (size_t i = blocks * 16; i < out.size(); ++i) ASSERT_EQ(out[i], 0xAA);
        // iv receives the last cipher block (unchanged when there is none).
        ASSERT_EQ(ToHex(iv), blocks ? ToHex(Bytes(expected.end() - 16, expected.end())) : ToHex(iv0));

        // Deciphering in place (in and out the same buffer).
        Bytes back = out;
        Bytes iv2 = iv0;
        // Converts the schedule in place, so it comes after the encryption with the same key
        // object is finished.
        OV_CPH_AES_convert_key(&k);
        // With one buffer for both sides, each cipher block is overwritten by its plain text
        // although the next block still needs it for chaining, so this run checks that it is kept.
        // The length leaves out the tail.
        OV_CPH_AES_cbc_decrypt_com(&k, back.data(), back.data(), SInt32(blocks * 16), iv2.data(), OV_CPH_AES_decrypt);
        ASSERT_EQ(ToHex(Bytes(back.begin(), back.begin() + long(blocks * 16))),
                  ToHex(Bytes(data.begin(), data.begin() + long(blocks * 16))));
        // Decryption also leaves the last cipher block in the vector, so either direction could
        // carry on the chain in a further call.
        ASSERT_EQ(ToHex(iv2), ToHex(iv));
    }
}

TEST(AesCbc, LibraryPaddingMatchesOpenSSLWithoutPadding) {
    for (int round = 0; round < 400; ++round) {
        // The first 70 rounds take lengths 0 to 69, which covers every remainder modulo 16 at
        // least four times; the rest are random lengths up to 499.
        const size_t length = round < 70 ? size_t(round) : size_t(TestRandom()() % 500);
        const Bytes key = RandomBytes(32), iv0 = RandomBytes(16), data = RandomBytes(length);
        SCOPED_TRACE("length " + std::to_string(length));
        // Encryption works in place and grows the text, so the buffer has the padded size from the
        // start: 15 bytes need 16, 16 bytes need 32.
        std::vector<char> buffer(length / 16 * 16 + 16);
        // An empty vector's data() may be null, which memcpy does not accept even for zero bytes.
        if (length) std::memcpy(buffer.data(), data.data(), length);
        Bytes iv = iv0;
        SInt32 out = -1;
        OV_CPH_AES_CBC_Encrypt(buffer.data(), SInt32(length), 0, key.data(), iv.data(), &out);
        ASSERT_EQ(out, SInt32(length / 16 * 16 + 16));
        ASSERT_EQ(ToHex(reinterpret_cast<uint8_t*>(buffer.data()), size_t(out)),
                  ToHex(OsslAes256CbcEncrypt(key, iv0, LibraryPad(data))));

        // Decryption has to start from the vector that encryption started from, whatever the first
        // call left in iv.
        iv = iv0;
        SInt32 plain = -1;
        OV_CPH_AES_CBC_Decrypt(buffer.data(), out, key.data(), iv.data(), &plain);
        ASSERT_EQ(plain, SInt32(length));
        ASSERT_EQ(ToHex(reinterpret_cast<uint8_t*>(buffer.data()), length), ToHex(data));
        // Removing the padding also overwrites it with zeros, so the bytes after the plain text
        // can be checked up to the old cipher length.
        for (SInt32 i = plain; i < out; ++i) ASSERT_EQ(buffer[size_t(i)], 0) << "padding cleared";
    }
}

// The Word functions take 20 bytes of material in place of a key and a vector. The reference
// derives both with OpenSSL's SHA-256, so the library's hash, derivation, padding and chaining are
// all checked in one comparison.
TEST(AesCbc, DerivationMatchesSha256AndOpenSSL) {
    for (int round = 0; round < 200; ++round) {
        const Bytes material = RandomBytes(20);
        const size_t length = size_t(TestRandom()() % 300);
        const Bytes data = RandomBytes(length);
        Bytes key, iv;
        DeriveWithOpenSSL(material.data(), &key, &iv);
        std::vector<char> buffer(length / 16 * 16 + 16);
        if (length) std::memcpy(buffer.data(), data.data(), length);
        SInt32 out = 0;
        OV_CPH_AES_CBC_EncryptWord(buffer.data(), SInt32(length), 0, material.data(), &out);
        ASSERT_EQ(ToHex(reinterpret_cast<uint8_t*>(buffer.data()), size_t(out)),
                  ToHex(OsslAes256CbcEncrypt(key, iv, LibraryPad(data))));
        SInt32 plain = 0;
        OV_CPH_AES_CBC_DecryptWord(reinterpret_cast<uint8_t*>(buffer.data()), out, material.data(), &plain);
        ASSERT_EQ(plain, SInt32(length));
        ASSERT_EQ(ToHex(reinterpret_cast<uint8_t*>(buffer.data()), length), ToHex(data));
    }
}

TEST(AesEdgeCases, SixteenBytesGiveThirtyTwo) {
    const Bytes material = RandomBytes(20);
    uint8_t data[32] = {};
    std::memcpy(data, "0123456789ABCDEF", 16);
    SInt32 out = 0;
    // A null key set is enough here because key id 0 works from the material passed in and needs
    // no table.
    AesEncryptionWithKeys(nullptr, reinterpret_cast<char*>(data), 16, 0, material.data(), &out, 0, 0);
    ASSERT_EQ(out, 32);
    Bytes key, iv;
    DeriveWithOpenSSL(material.data(), &key, &iv);
    // OpenSSL decrypts without removing padding, which leaves the padding bytes visible for the
    // checks below.
    const Bytes raw = OsslAes256CbcDecrypt(key, iv, Bytes(data, data + 32));
    EXPECT_EQ(raw[31], 0x0F);  // a whole block of padding, each byte the count less one
    EXPECT_EQ(raw[16], 0x0F);
    SInt32 plain = -1;
    AesDecryption(data, 32, material.data(), &plain, 0, 0);
    EXPECT_EQ(plain, 16);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), 16), "0123456789ABCDEF");
    // The second block was padding only and is zero after decryption.
    for (int i = 16; i < 32; ++i) EXPECT_EQ(data[i], 0);
}

TEST(AesEdgeCases, ZeroBytesGiveOneBlockOfPadding) {
    const Bytes material = RandomBytes(20);
    uint8_t data[16] = {};
    SInt32 out = 0;
    AesEncryption(reinterpret_cast<char*>(data), 0, 0, material.data(), &out, 0, 0);
    ASSERT_EQ(out, 16);
    Bytes key, iv;
    DeriveWithOpenSSL(material.data(), &key, &iv);
    // Sixteen bytes of padding, each the count less one.
    EXPECT_EQ(ToHex(OsslAes256CbcDecrypt(key, iv, Bytes(data, data + 16))), "0F0F0F0F0F0F0F0F0F0F0F0F0F0F0F0F");
    SInt32 plain = -1;
    AesDecryption(data, 16, material.data(), &plain, 0, 0);
    EXPECT_EQ(plain, 0);
    // Even an empty text encrypts to one block, so a cipher text of length 0 cannot be valid and
    // is refused.
    EXPECT_TRUE(AesDecryptionWithKeys(nullptr, data, 0, material.data(), &plain, 0, 0) == false);
}

TEST(AesEdgeCases, LastByte0x40InThirtyTwoBytesIsRejected) {
    const Bytes material = RandomBytes(20);
    Bytes key, iv;
    DeriveWithOpenSSL(material.data(), &key, &iv);
    Bytes plainText = RandomBytes(32);
    plainText[31] = 0x40;  // 64 bytes of padding claimed in a 32-byte text
    Bytes cipher = OsslAes256CbcEncrypt(key, iv, plainText);
    // Decryption works in place, so each attempt gets a fresh copy of the cipher text.
    Bytes buffer = cipher;
    SInt32 plain = -1;
    AesDecryption(buffer.data(), 32, material.data(), &plain, 0, 0);
    EXPECT_EQ(plain, 0);
    buffer = cipher;
    EXPECT_FALSE(AesDecryptionWithKeys(nullptr, buffer.data(), 32, material.data(), &plain, 0, 0));
    EXPECT_EQ(plain, 0);
    // The buffer holds the decrypted bytes by now although the call returned false: the last one
    // reads 0x40 as set above. Callers go by the result and the length, not by the buffer.
    EXPECT_EQ(buffer[31], 0x40) << "nothing cleared for a malformed text";

    // 0x1F (32 bytes of padding) is the largest count a 32-byte text can hold.
    plainText[31] = 0x1F;
    buffer = OsslAes256CbcEncrypt(key, iv, plainText);
    EXPECT_TRUE(AesDecryptionWithKeys(nullptr, buffer.data(), 32, material.data(), &plain, 0, 0));
    // A length of 0 is right here, since all 32 bytes are padding. Only the return value tells
    // this empty text from a rejected one.
    EXPECT_EQ(plain, 0);
    // 0x20 claims 33 bytes of padding, one more than the text has.
    plainText[31] = 0x20;
    buffer = OsslAes256CbcEncrypt(key, iv, plainText);
    EXPECT_FALSE(AesDecryptionWithKeys(nullptr, buffer.data(), 32, material.data(), &plain, 0, 0));
}

TEST(AesEdgeCases, LengthNotAWholeNumberOfBlocksIsRejected) {
    const Bytes material = RandomBytes(20);
    uint8_t data[40] = {};
    for (SInt32 length : {1, 15, 17, 31, 33}) {
        SInt32 plain = -1;
        EXPECT_FALSE(AesDecryptionWithKeys(nullptr, data, length, material.data(), &plain, 0, 0)) << length;
        // The length is set to 0 on rejection and does not keep the caller's earlier value.
        EXPECT_EQ(plain, 0);
    }
}

TEST(AesEdgeCases, NullPointersDoNothing) {
    uint8_t material[20] = {};
    char data[32] = "abc";
    // A value that none of the calls would produce, so one check after all five shows that the
    // length was never written.
    SInt32 out = 77;
    AesEncryption(nullptr, 3, 0, material, &out, 0, 0);
    AesEncryption(data, 3, 0, nullptr, &out, 0, 0);
    AesEncryption(data, 3, 0, material, nullptr, 0, 0);
    AesDecryption(nullptr, 16, material, &out, 0, 0);
    AesDecryption(reinterpret_cast<uint8_t*>(data), 16, nullptr, &out, 0, 0);
    EXPECT_EQ(out, 77);
    EXPECT_STREQ(data, "abc");
}

TEST(AesKeySelection, KeyIdZeroUsesTheCallersMaterialUnscrambled) {
    PDECipherKeysRef keys = CommittedKeys();
    ASSERT_TRUE(keys);
    const Bytes material = RandomBytes(20);
    uint8_t selected[20];
    // Key id 0 bypasses the table and the byte order even when a key set is at hand; model id 5
    // has no effect.
    ASSERT_TRUE(AesSelectKeyMaterial(keys.get(), material.data(), 0, 5, selected));
    EXPECT_EQ(ToHex(selected, 20), ToHex(material));  // no scatter, model id ignored

    const std::string text = "secure print ID 42";
    char a[32] = {}, b[32] = {};
    std::memcpy(a, text.data(), text.size());
    std::memcpy(b, text.data(), text.size());
    SInt32 na = 0, nb = 0;
    // The same text is encrypted once with the key set and once without it. With key id 0 both
    // must agree, and the 18 characters fill up to 32 bytes.
    ASSERT_TRUE(AesEncryptionWithKeys(keys.get(), a, SInt32(text.size()), 0, material.data(), &na, 0, 0));
    ASSERT_TRUE(AesEncryptionWithKeys(nullptr, b, SInt32(text.size()), 0, material.data(), &nb, 0, 0));
    EXPECT_EQ(na, 32);
    EXPECT_EQ(ToHex(reinterpret_cast<uint8_t*>(a), 32), ToHex(reinterpret_cast<uint8_t*>(b), 32))
        << "the vector is fixed by the material: the same data gives the same cipher text";
    Bytes key, iv;
    DeriveWithOpenSSL(material.data(), &key, &iv);
    Bytes padded(text.begin(), text.end());
    EXPECT_EQ(ToHex(reinterpret_cast<uint8_t*>(a), 32), ToHex(OsslAes256CbcEncrypt(key, iv, LibraryPad(padded))));
}

TEST(AesKeySelection, RowsAndFallback) {
    PDECipherKeysRef keys = SyntheticKeys();
    // Model id 0 stands for the first row of the key id's run: (2, 0) gives row 3. Any other model
    // id must match within the run, and what finds no match gets row 11, the fallback.
    const struct {
        SInt32 keyID, modelID, row;
    } cases[] = {
        {1, 0, 0},   {1, 1, 0},   {1, 2, 1},   {1, 3, 2},  {2, 0, 3},  {2, 2, 4}, {3, 2, 6},
        {4, 0, 7},   {5, 2, 9},   {6, 0, 10},  {6, 1, 10}, {1, 9, 11},  // a model id the run lacks: the fallback, not
                                                                        // the first row of key id 1
        {2, 3, 11},                                                     // model id 3 exists, but only under key id 1
        {4, 2, 11},   // key id 5 follows with model id 2: the walk stays inside the run
        {99, 0, 11},  // no row has the key id
        {99, 1, 11}, {-7, 0, 11}, {-1, 0, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("key id " + std::to_string(c.keyID) + " model id " + std::to_string(c.modelID));
        EXPECT_EQ(PDECipherSelectAesRow(*keys, c.keyID, c.modelID), c.row);
        uint8_t material[20];
        // For a key id other than 0 the caller's material is ignored, so zeros are passed.
        const uint8_t unused[20] = {};
        ASSERT_TRUE(AesSelectKeyMaterial(keys.get(), unused, c.keyID, c.modelID, material));
        // Every byte of row i is 0x10 + i, so the first byte proves which row was copied: 0x13 for
        // row 3.
        EXPECT_EQ(material[0], 0x10 + c.row);
    }
}

TEST(AesKeySelection, TableRowsAreScatteredThroughTheByteOrder) {
    PDECipherKeysRef keys = CommittedKeys();
    ASSERT_TRUE(keys);
    const uint8_t unused[20] = {};
    for (int row = 0; row < kAesKeyTbRows; ++row) {
        const AesKeyRow& r = keys->AesKeyTb[row];
        uint8_t material[20];
        // The fallback row is reached by asking for a key id that the table does not hold; 12345
        // serves for that. The other rows are asked for by their own ids.
        ASSERT_TRUE(AesSelectKeyMaterial(keys.get(), unused, r.keyID == kCipherFallbackKeyID ? 12345 : r.keyID,
                                         r.keyID == kCipherFallbackKeyID ? 0 : r.modelID, material));
        EXPECT_EQ(ToHex(material, 20), ToHex(ScatteredAesMaterial(*keys, row))) << "row " << row;
    }
    // The whole path against OpenSSL with the scattered material of a row.
    const SInt32 keyID = keys->AesKeyTb[4].keyID, modelID = keys->AesKeyTb[4].modelID;
    // The row is looked up again from its ids and not taken as 4, so the reference follows the
    // same selection as the encryption below.
    const Bytes material = ScatteredAesMaterial(*keys, PDECipherSelectAesRow(*keys, keyID, modelID));
    Bytes key, iv;
    DeriveWithOpenSSL(material.data(), &key, &iv);
    const Bytes data = RandomBytes(37);
    // 37 bytes pad to 48, the exact size of the buffer.
    char buffer[48] = {};
    std::memcpy(buffer, data.data(), data.size());
    SInt32 out = 0;
    ASSERT_TRUE(AesEncryptionWithKeys(keys.get(), buffer, 37, 0, unused, &out, keyID, modelID));
    EXPECT_EQ(ToHex(reinterpret_cast<uint8_t*>(buffer), size_t(out)),
              ToHex(OsslAes256CbcEncrypt(key, iv, LibraryPad(data))));
}

TEST(AesKeySelection, WithoutKeyDataOnlyKeyIdZeroWorks) {
    TempRoot root;  // no driver folder: no key file
    // Drops keys that an earlier test may have left in the cache; otherwise they would be used in
    // place of the missing file.
    PDECipherKeysFlushCache();
    testing::internal::CaptureStderr();
    uint8_t material[20] = {1, 2, 3};
    char data[32] = "value";
    SInt32 out = -5;
    // Key id 1 needs a table row. With no key file the call leaves both the text and the length as
    // they were.
    AesEncryption(data, 5, 0, material, &out, 1, 0);
    EXPECT_EQ(out, -5) << "nothing done";
    EXPECT_STREQ(data, "value");
    // Key id 0 needs only the material passed in, so it works without the file: 5 bytes give one
    // block of 16.
    AesEncryption(data, 5, 0, material, &out, 0, 0);
    EXPECT_EQ(out, 16);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("PDECipherKeys.plist"), std::string::npos) << log;
    EXPECT_NE(log.find("missing"), std::string::npos) << log;
    // Makes the next test look at the file again and not inherit the state of this empty root.
    PDECipherKeysFlushCache();
}
