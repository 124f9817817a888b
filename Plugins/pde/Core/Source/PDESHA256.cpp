/*
 * Computes SHA-256 digests, in one call or fed in pieces. Init must come first, because it sets
 * both the starting hash words and the block function pointer that Update and Final call through.
 * Update counts the bits, sends whole 64-byte blocks to the block function and parks the remainder
 * in the context's buffer; Final pads that remainder and writes out the hash words. Between calls
 * the buffer holds at most 63 bytes, so Final has room for its padding byte.
 */
#include "PDESHA256.h"

#include <algorithm>
#include <cstring>

#include "PDECipherKeys.h"

namespace {
constexpr UInt32 kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

constexpr UInt32 kInitialHash[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                    0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

// n must stay within 1 to 31: shifting a 32-bit value by 32 is undefined.
inline UInt32 Rotr(UInt32 x, int n) { return (x >> n) | (x << (32 - n)); }

UInt8 gStaticDigest[kSHA256DigestBytes];
}  // namespace

void sha256_block(OV_CPH_SHA256_CTX* context, const UInt8* block, SInt32 length) {
    UInt32 w[64];
    for (; length >= kSHA256BlockBytes; length -= kSHA256BlockBytes, block += kSHA256BlockBytes) {
        // Words are read most significant byte first whatever the machine's byte order: 61 62 63
        // 80 becomes 0x61626380.
        for (int t = 0; t < 16; ++t)
            w[t] = (UInt32(block[4 * t]) << 24) | (UInt32(block[4 * t + 1]) << 16) | (UInt32(block[4 * t + 2]) << 8) |
                   UInt32(block[4 * t + 3]);
        for (int t = 16; t < 64; ++t) {
            const UInt32 s0 = Rotr(w[t - 15], 7) ^ Rotr(w[t - 15], 18) ^ (w[t - 15] >> 3);
            const UInt32 s1 = Rotr(w[t - 2], 17) ^ Rotr(w[t - 2], 19) ^ (w[t - 2] >> 10);
            w[t] = w[t - 16] + s0 + w[t - 7] + s1;
        }
        UInt32 a = context->hash[0], b = context->hash[1], c = context->hash[2], d = context->hash[3];
        UInt32 e = context->hash[4], f = context->hash[5], g = context->hash[6], h = context->hash[7];
        for (int t = 0; t < 64; ++t) {
            const UInt32 t1 =
                h + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRoundConstants[t] + w[t];
            const UInt32 t2 = (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        // The result of the rounds is added, modulo 2^32, to the words the block started from,
        // which chains each block to the one before.
        context->hash[0] += a;
        context->hash[1] += b;
        context->hash[2] += c;
        context->hash[3] += d;
        context->hash[4] += e;
        context->hash[5] += f;
        context->hash[6] += g;
        context->hash[7] += h;
    }
    // The schedule is derived from the message, so it is not left on the stack.
    PDECipherWipe(w, sizeof w);
}

void OV_CPH_SHA256_Init(OV_CPH_SHA256_CTX* context) {
    if (!context) return;
    std::memcpy(context->hash, kInitialHash, sizeof kInitialHash);
    context->bitLength = 0;
    std::memset(context->buffer, 0, sizeof context->buffer);
    context->fill = 0;
    context->block = sha256_block;
}

void OV_CPH_SHA256_Update(OV_CPH_SHA256_CTX* context, const UInt8* data, SInt32 length) {
    if (!context || !data || length <= 0) return;
    context->bitLength += UInt64(length) * 8;
    if (context->fill) {
        // With 60 bytes held and 10 arriving, 4 complete the block, which is folded in, and the
        // other 6 go on to the code below.
        const SInt32 take = std::min<SInt32>(length, kSHA256BlockBytes - SInt32(context->fill));
        std::memcpy(context->buffer + context->fill, data, size_t(take));
        context->fill += UInt32(take);
        data += take;
        length -= take;
        if (context->fill < UInt32(kSHA256BlockBytes)) return;
        context->block(context, context->buffer, kSHA256BlockBytes);
        context->fill = 0;
    }
    const SInt32 whole = length - length % kSHA256BlockBytes;
    if (whole) context->block(context, data, whole);
    std::memcpy(context->buffer, data + whole, size_t(length - whole));
    context->fill = UInt32(length - whole);
}

void OV_CPH_SHA256_Final(UInt8 digest[kSHA256DigestBytes], OV_CPH_SHA256_CTX* context) {
    if (!context || !digest) return;
    const UInt64 bits = context->bitLength;
    context->buffer[context->fill++] = 0x80;
    // The last 8 bytes of the final block belong to the length. A 55-byte remainder plus 0x80
    // makes 56 and still fits; 56 bytes make 57, so this block is zero-filled and folded, and the
    // length goes into another one.
    if (context->fill > UInt32(kSHA256BlockBytes - 8)) {
        std::memset(context->buffer + context->fill, 0, kSHA256BlockBytes - context->fill);
        context->block(context, context->buffer, kSHA256BlockBytes);
        context->fill = 0;
    }
    std::memset(context->buffer + context->fill, 0, kSHA256BlockBytes - 8 - context->fill);
    // Big-endian: a 3-byte message has 24 bits, so byte 63 becomes 0x18 and bytes 56 to 62 are
    // zero.
    for (int i = 0; i < 8; ++i) context->buffer[kSHA256BlockBytes - 1 - i] = UInt8(bits >> (8 * i));
    context->block(context, context->buffer, kSHA256BlockBytes);
    for (int i = 0; i < 8; ++i) {
        digest[4 * i] = UInt8(context->hash[i] >> 24);
        digest[4 * i + 1] = UInt8(context->hash[i] >> 16);
        digest[4 * i + 2] = UInt8(context->hash[i] >> 8);
        digest[4 * i + 3] = UInt8(context->hash[i]);
    }
    // hash and bitLength keep their values, so a new message needs Init again.
    std::memset(context->buffer, 0, sizeof context->buffer);
    context->fill = 0;
}

UInt8* OV_CPH_SHA256(const UInt8* data, SInt32 length, UInt8* digest) {
    if (!digest) digest = gStaticDigest;
    OV_CPH_SHA256_CTX context;
    OV_CPH_SHA256_Init(&context);
    // Null data or a length of zero or less adds nothing, which gives the digest of the empty
    // message and no error.
    OV_CPH_SHA256_Update(&context, data, length);
    OV_CPH_SHA256_Final(digest, &context);
    PDECipherWipe(&context, sizeof context);
    return digest;
}
