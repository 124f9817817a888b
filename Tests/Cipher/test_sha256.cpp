// SHA-256: FIPS 180-2 vectors and OpenSSL over random inputs.
#include <gtest/gtest.h>

#include <cstring>

#include "CipherTestUtil.h"
#include "PDESHA256.h"

namespace {
// The length is passed as SInt32, so the text must stay below 2 GiB.
std::string Digest(const std::string& text) {
    uint8_t d[32];
    OV_CPH_SHA256(reinterpret_cast<const uint8_t*>(text.data()), SInt32(text.size()), d);
    return ToHex(d, 32);
}
}  // namespace

TEST(SHA256, Fips180_2Vectors) {
    // FIPS 180-2, Appendix B.1 and B.2.
    EXPECT_EQ(Digest("abc"), "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");
    // These 56 bytes, the 0x80 marker and the 8-byte length make 65, one more than a block holds,
    // so the padding spills into a second block.
    EXPECT_EQ(Digest("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248D6A61D20638B8E5C026930C3E6039A33CE45964FF2167F6ECEDD419DB06C1");
    // With no input the digest comes from the padding block alone.
    EXPECT_EQ(Digest(""), "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855");
}

TEST(SHA256, Fips180_2MillionA) {
    // FIPS 180-2, Appendix B.3: one million 'a', fed in uneven pieces.
    OV_CPH_SHA256_CTX context;
    OV_CPH_SHA256_Init(&context);
    // Init also sets the block function that the context carries.
    EXPECT_EQ(context.block, &sha256_block);
    // 997 is not a multiple of the 64-byte block, so the pieces keep shifting against the block
    // boundary; 1003 full pieces leave a last one of 9 bytes.
    std::string chunk(997, 'a');
    SInt32 left = 1000000;
    while (left > 0) {
        SInt32 n = std::min<SInt32>(left, SInt32(chunk.size()));
        OV_CPH_SHA256_Update(&context, reinterpret_cast<const uint8_t*>(chunk.data()), n);
        left -= n;
    }
    uint8_t d[32];
    OV_CPH_SHA256_Final(d, &context);
    EXPECT_EQ(ToHex(d, 32), "CDC76E5C9914FB9281A1C7E284D73E67F1809A48A497200E046D39CCC7112CD0");
    EXPECT_EQ(context.fill, 0u);  // Final empties the block buffer
}

TEST(SHA256, NullDigestUsesTheStaticBuffer) {
    const uint8_t abc[] = {'a', 'b', 'c'};
    uint8_t* first = OV_CPH_SHA256(abc, 3, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ToHex(first, 32), "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");
    // This call overwrites the digest behind first, so a caller passing null must use or copy the
    // result before the next such call.
    EXPECT_EQ(OV_CPH_SHA256(abc, 2, nullptr), first);  // one static buffer
    uint8_t own[32];
    EXPECT_EQ(OV_CPH_SHA256(abc, 3, own), own);
}

TEST(SHA256, MatchesOpenSSLOnRandomInputs) {
    for (int round = 0; round < 600; ++round) {
        // The first 200 rounds take each length from 0 to 199, which crosses the padding edges at
        // 55/56 and 63/64 bytes; later rounds are random up to 4999.
        const size_t length = round < 200 ? size_t(round) : size_t(TestRandom()() % 5000);
        Bytes data = RandomBytes(length);
        SCOPED_TRACE("length " + std::to_string(length));
        uint8_t d[32];
        OV_CPH_SHA256(data.data(), SInt32(data.size()), d);
        ASSERT_EQ(ToHex(d, 32), ToHex(OsslSHA256(data)));

        // The same fed incrementally in random pieces.
        OV_CPH_SHA256_CTX context;
        OV_CPH_SHA256_Init(&context);
        size_t at = 0;
        while (at < data.size()) {
            // Pieces are 0 to 129 bytes, so empty updates and pieces longer than two blocks both
            // occur.
            size_t n = std::min(data.size() - at, size_t(TestRandom()() % 130));
            OV_CPH_SHA256_Update(&context, data.data() + at, SInt32(n));
            at += n;
        }
        uint8_t d2[32];
        OV_CPH_SHA256_Final(d2, &context);
        ASSERT_EQ(ToHex(d2, 32), ToHex(d, 32));
    }
}
