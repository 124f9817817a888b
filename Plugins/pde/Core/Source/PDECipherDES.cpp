#include "PDECipherDES.h"

#include <cstring>

namespace {

// FIPS 46 tables; bit positions count from 1 at the most significant bit.
// clang-format off
constexpr UInt8 kIP[64] = {58, 50, 42, 34, 26, 18, 10, 2,
                           60, 52, 44, 36, 28, 20, 12, 4,
                           62, 54, 46, 38, 30, 22, 14, 6,
                           64, 56, 48, 40, 32, 24, 16, 8,
                           57, 49, 41, 33, 25, 17,  9, 1,
                           59, 51, 43, 35, 27, 19, 11, 3,
                           61, 53, 45, 37, 29, 21, 13, 5,
                           63, 55, 47, 39, 31, 23, 15, 7};
constexpr UInt8 kFP[64] = {40, 8, 48, 16, 56, 24, 64, 32,
                           39, 7, 47, 15, 55, 23, 63, 31,
                           38, 6, 46, 14, 54, 22, 62, 30,
                           37, 5, 45, 13, 53, 21, 61, 29,
                           36, 4, 44, 12, 52, 20, 60, 28,
                           35, 3, 43, 11, 51, 19, 59, 27,
                           34, 2, 42, 10, 50, 18, 58, 26,
                           33, 1, 41,  9, 49, 17, 57, 25};
constexpr UInt8 kP[32] = {16,  7, 20, 21, 29, 12, 28, 17,
                           1, 15, 23, 26,  5, 18, 31, 10,
                           2,  8, 24, 14, 32, 27,  3,  9,
                          19, 13, 30,  6, 22, 11,  4, 25};
constexpr UInt8 kPC1[56] = {57, 49, 41, 33, 25, 17,  9,
                             1, 58, 50, 42, 34, 26, 18,
                            10,  2, 59, 51, 43, 35, 27,
                            19, 11,  3, 60, 52, 44, 36,
                            63, 55, 47, 39, 31, 23, 15,
                             7, 62, 54, 46, 38, 30, 22,
                            14,  6, 61, 53, 45, 37, 29,
                            21, 13,  5, 28, 20, 12,  4};
constexpr UInt8 kPC2[48] = {14, 17, 11, 24,  1,  5,
                             3, 28, 15,  6, 21, 10,
                            23, 19, 12,  4, 26,  8,
                            16,  7, 27, 20, 13,  2,
                            41, 52, 31, 37, 47, 55,
                            30, 40, 51, 45, 33, 48,
                            44, 49, 39, 56, 34, 53,
                            46, 42, 50, 36, 29, 32};
// clang-format on
constexpr UInt8 kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

constexpr UInt8 kS[8][4][16] = {
    {{14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7},
     {0, 15, 7, 4, 14, 2, 13, 1, 10, 6, 12, 11, 9, 5, 3, 8},
     {4, 1, 14, 8, 13, 6, 2, 11, 15, 12, 9, 7, 3, 10, 5, 0},
     {15, 12, 8, 2, 4, 9, 1, 7, 5, 11, 3, 14, 10, 0, 6, 13}},
    {{15, 1, 8, 14, 6, 11, 3, 4, 9, 7, 2, 13, 12, 0, 5, 10},
     {3, 13, 4, 7, 15, 2, 8, 14, 12, 0, 1, 10, 6, 9, 11, 5},
     {0, 14, 7, 11, 10, 4, 13, 1, 5, 8, 12, 6, 9, 3, 2, 15},
     {13, 8, 10, 1, 3, 15, 4, 2, 11, 6, 7, 12, 0, 5, 14, 9}},
    {{10, 0, 9, 14, 6, 3, 15, 5, 1, 13, 12, 7, 11, 4, 2, 8},
     {13, 7, 0, 9, 3, 4, 6, 10, 2, 8, 5, 14, 12, 11, 15, 1},
     {13, 6, 4, 9, 8, 15, 3, 0, 11, 1, 2, 12, 5, 10, 14, 7},
     {1, 10, 13, 0, 6, 9, 8, 7, 4, 15, 14, 3, 11, 5, 2, 12}},
    {{7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15},
     {13, 8, 11, 5, 6, 15, 0, 3, 4, 7, 2, 12, 1, 10, 14, 9},
     {10, 6, 9, 0, 12, 11, 7, 13, 15, 1, 3, 14, 5, 2, 8, 4},
     {3, 15, 0, 6, 10, 1, 13, 8, 9, 4, 5, 11, 12, 7, 2, 14}},
    {{2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9},
     {14, 11, 2, 12, 4, 7, 13, 1, 5, 0, 15, 10, 3, 9, 8, 6},
     {4, 2, 1, 11, 10, 13, 7, 8, 15, 9, 12, 5, 6, 3, 0, 14},
     {11, 8, 12, 7, 1, 14, 2, 13, 6, 15, 0, 9, 10, 4, 5, 3}},
    {{12, 1, 10, 15, 9, 2, 6, 8, 0, 13, 3, 4, 14, 7, 5, 11},
     {10, 15, 4, 2, 7, 12, 9, 5, 6, 1, 13, 14, 0, 11, 3, 8},
     {9, 14, 15, 5, 2, 8, 12, 3, 7, 0, 4, 10, 1, 13, 11, 6},
     {4, 3, 2, 12, 9, 5, 15, 10, 11, 14, 1, 7, 6, 0, 8, 13}},
    {{4, 11, 2, 14, 15, 0, 8, 13, 3, 12, 9, 7, 5, 10, 6, 1},
     {13, 0, 11, 7, 4, 9, 1, 10, 14, 3, 5, 12, 2, 15, 8, 6},
     {1, 4, 11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5, 9, 2},
     {6, 11, 13, 8, 1, 4, 10, 7, 9, 5, 0, 15, 14, 2, 3, 12}},
    {{13, 2, 8, 4, 6, 15, 11, 1, 10, 9, 3, 14, 5, 0, 12, 7},
     {1, 15, 13, 8, 10, 3, 7, 4, 12, 5, 6, 11, 0, 14, 9, 2},
     {7, 11, 4, 1, 9, 12, 14, 2, 0, 6, 10, 13, 15, 3, 5, 8},
     {2, 1, 14, 7, 4, 10, 8, 13, 15, 12, 9, 0, 3, 5, 6, 11}},
};

// out bit i (from the most significant) = in bit table[i] of an inBits-wide value.
constexpr UInt64 Permute(UInt64 in, int inBits, const UInt8* table, int outBits) {
    UInt64 out = 0;
    for (int i = 0; i < outBits; ++i) out = (out << 1) | ((in >> (inBits - table[i])) & 1);
    return out;
}

// A 64-bit permutation as eight byte-indexed tables.
struct ByteTables {
    UInt64 t[8][256];
};

constexpr ByteTables MakeByteTables(const UInt8 (&table)[64]) {
    ByteTables b{};
    for (int pos = 0; pos < 8; ++pos)
        for (int v = 0; v < 256; ++v) b.t[pos][v] = Permute(UInt64(v) << (56 - 8 * pos), 64, table, 64);
    return b;
}

// S-box output already put through P, by S-box, row and column.
struct SPTables {
    UInt32 t[8][4][16];
};

constexpr SPTables MakeSP() {
    SPTables sp{};
    for (int j = 0; j < 8; ++j)
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 16; ++c)
                sp.t[j][r][c] = UInt32(Permute(UInt64(kS[j][r][c]) << (28 - 4 * j), 32, kP, 32));
    return sp;
}

constexpr ByteTables kIPT = MakeByteTables(kIP);
constexpr ByteTables kFPT = MakeByteTables(kFP);
constexpr SPTables kSP = MakeSP();

inline UInt64 PermuteBytes(const ByteTables& b, UInt64 x) {
    UInt64 out = 0;
    for (int pos = 0; pos < 8; ++pos) out |= b.t[pos][(x >> (56 - 8 * pos)) & 0xff];
    return out;
}

thread_local DesSubkey gSubkeys[16];

inline UInt32 Feistel(UInt32 r, const DesSubkey& k) {
    // E: eight overlapping 6-bit groups of r, the bits wrapping round.
    const UInt64 x = (UInt64(r & 1) << 33) | (UInt64(r) << 1) | UInt64(r >> 31);
    UInt32 f = 0;
    for (int j = 0; j < 8; ++j) {
        const unsigned g = unsigned(x >> (28 - 4 * j)) & 0x3f;
        const unsigned row = (((g >> 4) & 2) | (g & 1)) ^ k.row[j];
        const unsigned column = ((g >> 1) & 0xf) ^ k.column[j];
        f |= kSP.t[j][row][column];
    }
    return f;
}

inline UInt64 Load64(const UInt8* p) {
    UInt64 x = 0;
    for (int i = 0; i < 8; ++i) x = (x << 8) | p[i];
    return x;
}

inline void Store64(UInt8* p, UInt64 x) {
    for (int i = 7; i >= 0; --i, x >>= 8) p[i] = UInt8(x);
}

bool PrepareKey(const PDECipherKeySet* keys, SInt32 keyId, SInt32 modelId, SInt32 encrypt) {
    if (!keys) return false;
    const DesKeyRow& row = keys->DesKeyTb[PDECipherSelectDesRow(*keys, keyId, modelId)];
    SInt32 nibbles[16];
    KeyDecode(nibbles, row.key, keys->DesNibbleOrder);
    MakeKey(nibbles, encrypt);
    PDECipherWipe(nibbles, sizeof nibbles);
    return true;
}

}  // namespace

void KeyDecode(SInt32 nibbles[16], const UInt8 key[8], const SInt32 nibbleOrder[16]) {
    if (!nibbles || !key || !nibbleOrder) return;
    for (int k = 0; k < 16; ++k) {
        const UInt8 byte = key[k / 2];
        nibbles[nibbleOrder[k] & 15] = (k % 2 == 0) ? (byte >> 4) : (byte & 0x0f);
    }
}

void MakeKey(const SInt32 nibbles[16], SInt32 encrypt) {
    if (!nibbles) return;
    UInt64 key = 0;
    for (int i = 0; i < 16; ++i) key = (key << 4) | UInt64(nibbles[i] & 0x0f);
    const UInt64 cd = Permute(key, 64, kPC1, 56);
    UInt32 c = UInt32(cd >> 28) & 0x0fffffff;
    UInt32 d = UInt32(cd) & 0x0fffffff;
    for (int i = 0; i < 16; ++i) {
        for (int s = 0; s < kShifts[i]; ++s) {
            c = ((c << 1) | (c >> 27)) & 0x0fffffff;
            d = ((d << 1) | (d >> 27)) & 0x0fffffff;
        }
        const UInt64 k = Permute((UInt64(c) << 28) | d, 56, kPC2, 48);
        DesSubkey& sub = gSubkeys[encrypt ? i : 15 - i];
        for (int j = 0; j < 8; ++j) {
            const unsigned g = unsigned(k >> (42 - 6 * j)) & 0x3f;
            sub.row[j] = UInt8(((g >> 4) & 2) | (g & 1));
            sub.column[j] = UInt8((g >> 1) & 0x0f);
        }
    }
    PDECipherWipe(&key, sizeof key);
}

void DesMain(UInt8 block[8]) {
    if (!block) return;
    const UInt64 x = PermuteBytes(kIPT, Load64(block));
    UInt32 l = UInt32(x >> 32), r = UInt32(x);
    for (int i = 0; i < 16; ++i) {
        const UInt32 next = l ^ Feistel(r, gSubkeys[i]);
        l = r;
        r = next;
    }
    Store64(block, PermuteBytes(kFPT, (UInt64(r) << 32) | l));
}

void DesClearKey() { PDECipherWipe(gSubkeys, sizeof gSubkeys); }

bool DesEncryptionWithKeys(const PDECipherKeySet* keys, UInt8* data, SInt32 length, SInt32 mode, SInt32* outLength,
                           SInt32 keyId, SInt32 modelId) {
    if (!data || !outLength || length < 0) return false;
    if (!PrepareKey(keys, keyId, modelId, 1)) return false;
    const SInt32 rest = length % kDesBlockBytes;
    const SInt32 whole = length - rest;
    for (SInt32 at = 0; at < whole; at += kDesBlockBytes) DesMain(data + at);
    if (mode == kDesModePad) {
        const SInt32 p = kDesBlockBytes - rest;
        std::memset(data + length, p, size_t(p));
        DesMain(data + whole);
        *outLength = whole + kDesBlockBytes;
    } else {
        *outLength = whole;
    }
    DesClearKey();
    return true;
}

SInt32 DesDecryptionWithKeys(const PDECipherKeySet* keys, UInt8* data, SInt32 length, SInt32 mode, SInt32 keyId,
                             SInt32 modelId) {
    if (!data || length < 0) return -1;
    if (!PrepareKey(keys, keyId, modelId, 0)) return -1;
    const SInt32 whole = length - length % kDesBlockBytes;
    for (SInt32 at = 0; at < whole; at += kDesBlockBytes) DesMain(data + at);
    DesClearKey();
    if (mode == kDesModePad && whole > 0) {
        const UInt8 b = data[whole - 1];
        if (b >= 1 && b <= 8) data[whole - b] = 0;
    }
    return whole;
}

void DesEncryption(UInt8* data, SInt32 length, SInt32 mode, SInt32* outLength, SInt32 keyId, SInt32 modelId) {
    if (!data || !outLength || length < 0) return;
    PDECipherKeysRef keys = PDECipherKeysCopyCurrent();
    DesEncryptionWithKeys(keys.get(), data, length, mode, outLength, keyId, modelId);
}

SInt32 DesDecryption(UInt8* data, SInt32 length, SInt32 mode, SInt32 keyId, SInt32 modelId) {
    if (!data || length < 0) return -1;
    PDECipherKeysRef keys = PDECipherKeysCopyCurrent();
    return DesDecryptionWithKeys(keys.get(), data, length, mode, keyId, modelId);
}
