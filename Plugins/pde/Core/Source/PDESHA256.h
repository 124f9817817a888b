// SHA-256 as published in FIPS 180-2, the cipher library's own.
#pragma once

#include "CF/CFBase.h"

inline constexpr SInt32 kSHA256DigestBytes = 32;
inline constexpr SInt32 kSHA256BlockBytes = 64;

struct OV_CPH_SHA256_CTX;
// The block function: folds whole 64-byte blocks into the hash words.
using OV_CPH_SHA256_BlockFunction = void (*)(OV_CPH_SHA256_CTX* context, const UInt8* block, SInt32 length);

struct OV_CPH_SHA256_CTX {
    UInt32 hash[8];
    UInt64 bitLength;  // message length so far, in bits
    UInt8 buffer[kSHA256BlockBytes];
    UInt32 fill;  // bytes held in buffer
    OV_CPH_SHA256_BlockFunction block;
};

void OV_CPH_SHA256_Init(OV_CPH_SHA256_CTX* context);
void OV_CPH_SHA256_Update(OV_CPH_SHA256_CTX* context, const UInt8* data, SInt32 length);
// Pads, appends the bit length, writes the digest most significant byte
// first and empties the block buffer.
void OV_CPH_SHA256_Final(UInt8 digest[kSHA256DigestBytes], OV_CPH_SHA256_CTX* context);
// The standard compression function over length / 64 whole blocks.
void sha256_block(OV_CPH_SHA256_CTX* context, const UInt8* block, SInt32 length);

// The digest of length bytes.  With a NULL digest the result goes to one
// static buffer of the library (not re-entrant), whose address is answered.
// The context is cleared after use.
UInt8* OV_CPH_SHA256(const UInt8* data, SInt32 length, UInt8* digest);
