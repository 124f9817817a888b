#include "PDECipherAES.h"

#include <array>
#include <cstring>

#include "PDESHA256.h"

// Declared extern in the header, so this constant has external linkage and
// also serves the compile-time tables below.
constexpr UInt8 aes_sbox[256] = {
    0x63, 0x7c, 0x77, 0x7b, 0xf2, 0x6b, 0x6f, 0xc5, 0x30, 0x01, 0x67, 0x2b, 0xfe, 0xd7, 0xab, 0x76, 0xca, 0x82, 0xc9,
    0x7d, 0xfa, 0x59, 0x47, 0xf0, 0xad, 0xd4, 0xa2, 0xaf, 0x9c, 0xa4, 0x72, 0xc0, 0xb7, 0xfd, 0x93, 0x26, 0x36, 0x3f,
    0xf7, 0xcc, 0x34, 0xa5, 0xe5, 0xf1, 0x71, 0xd8, 0x31, 0x15, 0x04, 0xc7, 0x23, 0xc3, 0x18, 0x96, 0x05, 0x9a, 0x07,
    0x12, 0x80, 0xe2, 0xeb, 0x27, 0xb2, 0x75, 0x09, 0x83, 0x2c, 0x1a, 0x1b, 0x6e, 0x5a, 0xa0, 0x52, 0x3b, 0xd6, 0xb3,
    0x29, 0xe3, 0x2f, 0x84, 0x53, 0xd1, 0x00, 0xed, 0x20, 0xfc, 0xb1, 0x5b, 0x6a, 0xcb, 0xbe, 0x39, 0x4a, 0x4c, 0x58,
    0xcf, 0xd0, 0xef, 0xaa, 0xfb, 0x43, 0x4d, 0x33, 0x85, 0x45, 0xf9, 0x02, 0x7f, 0x50, 0x3c, 0x9f, 0xa8, 0x51, 0xa3,
    0x40, 0x8f, 0x92, 0x9d, 0x38, 0xf5, 0xbc, 0xb6, 0xda, 0x21, 0x10, 0xff, 0xf3, 0xd2, 0xcd, 0x0c, 0x13, 0xec, 0x5f,
    0x97, 0x44, 0x17, 0xc4, 0xa7, 0x7e, 0x3d, 0x64, 0x5d, 0x19, 0x73, 0x60, 0x81, 0x4f, 0xdc, 0x22, 0x2a, 0x90, 0x88,
    0x46, 0xee, 0xb8, 0x14, 0xde, 0x5e, 0x0b, 0xdb, 0xe0, 0x32, 0x3a, 0x0a, 0x49, 0x06, 0x24, 0x5c, 0xc2, 0xd3, 0xac,
    0x62, 0x91, 0x95, 0xe4, 0x79, 0xe7, 0xc8, 0x37, 0x6d, 0x8d, 0xd5, 0x4e, 0xa9, 0x6c, 0x56, 0xf4, 0xea, 0x65, 0x7a,
    0xae, 0x08, 0xba, 0x78, 0x25, 0x2e, 0x1c, 0xa6, 0xb4, 0xc6, 0xe8, 0xdd, 0x74, 0x1f, 0x4b, 0xbd, 0x8b, 0x8a, 0x70,
    0x3e, 0xb5, 0x66, 0x48, 0x03, 0xf6, 0x0e, 0x61, 0x35, 0x57, 0xb9, 0x86, 0xc1, 0x1d, 0x9e, 0xe1, 0xf8, 0x98, 0x11,
    0x69, 0xd9, 0x8e, 0x94, 0x9b, 0x1e, 0x87, 0xe9, 0xce, 0x55, 0x28, 0xdf, 0x8c, 0xa1, 0x89, 0x0d, 0xbf, 0xe6, 0x42,
    0x68, 0x41, 0x99, 0x2d, 0x0f, 0xb0, 0x54, 0xbb, 0x16,
};

namespace {

constexpr UInt8 XTime(UInt8 x) { return UInt8((x << 1) ^ ((x & 0x80) ? 0x1b : 0x00)); }

constexpr UInt8 Mul(UInt8 x, UInt8 y) {
    UInt8 r = 0;
    while (y) {
        if (y & 1) r ^= x;
        x = XTime(x);
        y >>= 1;
    }
    return r;
}

constexpr UInt32 Word(UInt8 a, UInt8 b, UInt8 c, UInt8 d) {
    return (UInt32(a) << 24) | (UInt32(b) << 16) | (UInt32(c) << 8) | UInt32(d);
}

constexpr UInt32 Rotr8(UInt32 x) { return (x >> 8) | (x << 24); }

struct Tables {
    UInt8 inverseSbox[256];
    // Round tables: S-box and MixColumns (Te) or inverse S-box and
    // InvMixColumns (Td), one per byte position.
    UInt32 te[4][256];
    UInt32 td[4][256];
    UInt32 rcon[10];
};

constexpr Tables MakeTables() {
    Tables t{};
    for (int i = 0; i < 256; ++i) t.inverseSbox[aes_sbox[i]] = UInt8(i);
    for (int i = 0; i < 256; ++i) {
        const UInt8 s = aes_sbox[i];
        t.te[0][i] = Word(Mul(s, 2), s, s, Mul(s, 3));
        const UInt8 v = t.inverseSbox[i];
        t.td[0][i] = Word(Mul(v, 14), Mul(v, 9), Mul(v, 13), Mul(v, 11));
        for (int k = 1; k < 4; ++k) {
            t.te[k][i] = Rotr8(t.te[k - 1][i]);
            t.td[k][i] = Rotr8(t.td[k - 1][i]);
        }
    }
    UInt8 r = 1;
    for (int i = 0; i < 10; ++i, r = XTime(r)) t.rcon[i] = UInt32(r) << 24;
    return t;
}

constexpr Tables kT = MakeTables();
static_assert(kT.inverseSbox[0x63] == 0x00 && kT.inverseSbox[0x16] == 0xff);
static_assert(kT.te[0][0] == 0xc66363a5 && kT.td[0][0] == 0x51f4a750);

inline UInt32 SubWord(UInt32 w) {
    return Word(aes_sbox[w >> 24], aes_sbox[(w >> 16) & 0xff], aes_sbox[(w >> 8) & 0xff], aes_sbox[w & 0xff]);
}

inline UInt32 LoadWord(const UInt8* p) { return Word(p[0], p[1], p[2], p[3]); }
inline void StoreWord(UInt8* p, UInt32 w) {
    p[0] = UInt8(w >> 24);
    p[1] = UInt8(w >> 16);
    p[2] = UInt8(w >> 8);
    p[3] = UInt8(w);
}

// CBC decryption with the padding check: false for a malformed text.
bool CbcDecrypt(char* data, SInt32 length, const UInt8 key[32], UInt8 iv[16], SInt32* outLength) {
    *outLength = 0;
    if (length <= 0 || length % kAesBlockBytes) return false;
    OV_CPH_AES_KEY expanded;
    PDECipherWipeGuard wipe(&expanded, sizeof expanded);
    OV_CPH_AES_set_key(&expanded, key, 32);
    OV_CPH_AES_convert_key(&expanded);
    UInt8* bytes = reinterpret_cast<UInt8*>(data);
    OV_CPH_AES_cbc_decrypt_com(&expanded, bytes, bytes, length, iv, OV_CPH_AES_decrypt);
    const SInt32 p = bytes[length - 1];
    if (p + 1 > length) return false;
    *outLength = length - p - 1;
    std::memset(bytes + *outLength, 0, size_t(p + 1));
    return true;
}

void Derive(const UInt8 keyMaterial[20], UInt8 key[32], UInt8 iv[16]) {
    UInt8 digest[kSHA256DigestBytes];
    OV_CPH_SHA256(keyMaterial, 10, key);
    OV_CPH_SHA256(keyMaterial + 10, 10, digest);
    std::memcpy(iv, digest, 16);
    PDECipherWipe(digest, sizeof digest);
}

bool CbcDecryptWord(UInt8* data, SInt32 length, const UInt8 keyMaterial[20], SInt32* outLength) {
    UInt8 key[32];
    UInt8 iv[16];
    PDECipherWipeGuard wipeKey(key, sizeof key);
    PDECipherWipeGuard wipeIV(iv, sizeof iv);
    Derive(keyMaterial, key, iv);
    return CbcDecrypt(reinterpret_cast<char*>(data), length, key, iv, outLength);
}

}  // namespace

// ---------------------------------------------------------------- block cipher

SInt32 OV_CPH_AES_set_key(OV_CPH_AES_KEY* key, const UInt8* bytes, SInt32 keyLength) {
    if (!key || !bytes || (keyLength != 16 && keyLength != 24 && keyLength != 32)) return 1;
    const int nk = keyLength / 4;
    key->keyWords = UInt8(nk);
    key->rounds = UInt8(nk + 6);
    const int total = 4 * (key->rounds + 1);
    UInt32* w = key->roundKey;
    for (int i = 0; i < nk; ++i) w[i] = LoadWord(bytes + 4 * i);
    for (int i = nk; i < total; ++i) {
        UInt32 temp = w[i - 1];
        if (i % nk == 0)
            temp = SubWord((temp << 8) | (temp >> 24)) ^ kT.rcon[i / nk - 1];
        else if (nk > 6 && i % nk == 4)
            temp = SubWord(temp);
        w[i] = w[i - nk] ^ temp;
    }
    return 0;
}

void OV_CPH_AES_convert_key(OV_CPH_AES_KEY* key) {
    if (!key) return;
    UInt32* w = key->roundKey;
    for (int i = 4; i < 4 * key->rounds; ++i) {
        const UInt32 x = w[i];
        // InvMixColumns of one column: Td of the S-box image undoes the
        // inverse S-box inside Td.
        w[i] = kT.td[0][aes_sbox[x >> 24]] ^ kT.td[1][aes_sbox[(x >> 16) & 0xff]] ^
               kT.td[2][aes_sbox[(x >> 8) & 0xff]] ^ kT.td[3][aes_sbox[x & 0xff]];
    }
}

void OV_CPH_AES_encrypt(const OV_CPH_AES_KEY* key, UInt32 block[4]) {
    if (!key || !block) return;
    const UInt32* rk = key->roundKey;
    UInt32 s0 = block[0] ^ rk[0], s1 = block[1] ^ rk[1], s2 = block[2] ^ rk[2], s3 = block[3] ^ rk[3];
    for (int r = 1; r < key->rounds; ++r) {
        rk += 4;
        const UInt32 t0 =
            kT.te[0][s0 >> 24] ^ kT.te[1][(s1 >> 16) & 0xff] ^ kT.te[2][(s2 >> 8) & 0xff] ^ kT.te[3][s3 & 0xff] ^ rk[0];
        const UInt32 t1 =
            kT.te[0][s1 >> 24] ^ kT.te[1][(s2 >> 16) & 0xff] ^ kT.te[2][(s3 >> 8) & 0xff] ^ kT.te[3][s0 & 0xff] ^ rk[1];
        const UInt32 t2 =
            kT.te[0][s2 >> 24] ^ kT.te[1][(s3 >> 16) & 0xff] ^ kT.te[2][(s0 >> 8) & 0xff] ^ kT.te[3][s1 & 0xff] ^ rk[2];
        const UInt32 t3 =
            kT.te[0][s3 >> 24] ^ kT.te[1][(s0 >> 16) & 0xff] ^ kT.te[2][(s1 >> 8) & 0xff] ^ kT.te[3][s2 & 0xff] ^ rk[3];
        s0 = t0;
        s1 = t1;
        s2 = t2;
        s3 = t3;
    }
    rk += 4;
    block[0] =
        Word(aes_sbox[s0 >> 24], aes_sbox[(s1 >> 16) & 0xff], aes_sbox[(s2 >> 8) & 0xff], aes_sbox[s3 & 0xff]) ^ rk[0];
    block[1] =
        Word(aes_sbox[s1 >> 24], aes_sbox[(s2 >> 16) & 0xff], aes_sbox[(s3 >> 8) & 0xff], aes_sbox[s0 & 0xff]) ^ rk[1];
    block[2] =
        Word(aes_sbox[s2 >> 24], aes_sbox[(s3 >> 16) & 0xff], aes_sbox[(s0 >> 8) & 0xff], aes_sbox[s1 & 0xff]) ^ rk[2];
    block[3] =
        Word(aes_sbox[s3 >> 24], aes_sbox[(s0 >> 16) & 0xff], aes_sbox[(s1 >> 8) & 0xff], aes_sbox[s2 & 0xff]) ^ rk[3];
}

void OV_CPH_AES_decrypt(const OV_CPH_AES_KEY* key, UInt32 block[4]) {
    if (!key || !block) return;
    const UInt8* si = kT.inverseSbox;
    const UInt32* rk = key->roundKey + 4 * key->rounds;
    UInt32 s0 = block[0] ^ rk[0], s1 = block[1] ^ rk[1], s2 = block[2] ^ rk[2], s3 = block[3] ^ rk[3];
    for (int r = 1; r < key->rounds; ++r) {
        rk -= 4;
        const UInt32 t0 =
            kT.td[0][s0 >> 24] ^ kT.td[1][(s3 >> 16) & 0xff] ^ kT.td[2][(s2 >> 8) & 0xff] ^ kT.td[3][s1 & 0xff] ^ rk[0];
        const UInt32 t1 =
            kT.td[0][s1 >> 24] ^ kT.td[1][(s0 >> 16) & 0xff] ^ kT.td[2][(s3 >> 8) & 0xff] ^ kT.td[3][s2 & 0xff] ^ rk[1];
        const UInt32 t2 =
            kT.td[0][s2 >> 24] ^ kT.td[1][(s1 >> 16) & 0xff] ^ kT.td[2][(s0 >> 8) & 0xff] ^ kT.td[3][s3 & 0xff] ^ rk[2];
        const UInt32 t3 =
            kT.td[0][s3 >> 24] ^ kT.td[1][(s2 >> 16) & 0xff] ^ kT.td[2][(s1 >> 8) & 0xff] ^ kT.td[3][s0 & 0xff] ^ rk[3];
        s0 = t0;
        s1 = t1;
        s2 = t2;
        s3 = t3;
    }
    rk -= 4;
    block[0] = Word(si[s0 >> 24], si[(s3 >> 16) & 0xff], si[(s2 >> 8) & 0xff], si[s1 & 0xff]) ^ rk[0];
    block[1] = Word(si[s1 >> 24], si[(s0 >> 16) & 0xff], si[(s3 >> 8) & 0xff], si[s2 & 0xff]) ^ rk[1];
    block[2] = Word(si[s2 >> 24], si[(s1 >> 16) & 0xff], si[(s0 >> 8) & 0xff], si[s3 & 0xff]) ^ rk[2];
    block[3] = Word(si[s3 >> 24], si[(s2 >> 16) & 0xff], si[(s1 >> 8) & 0xff], si[s0 & 0xff]) ^ rk[3];
}

// ---------------------------------------------------------------- CBC

void OV_CPH_AES_cbc_encrypt_com(const OV_CPH_AES_KEY* key, const UInt8* in, UInt8* out, SInt32 length, UInt8 iv[16],
                                OV_CPH_AES_BlockFunction block) {
    if (!key || !in || !out || !iv || !block) return;
    UInt32 chain[4] = {LoadWord(iv), LoadWord(iv + 4), LoadWord(iv + 8), LoadWord(iv + 12)};
    for (SInt32 at = 0; at + kAesBlockBytes <= length; at += kAesBlockBytes) {
        for (int i = 0; i < 4; ++i) chain[i] ^= LoadWord(in + at + 4 * i);
        block(key, chain);
        for (int i = 0; i < 4; ++i) StoreWord(out + at + 4 * i, chain[i]);
    }
    for (int i = 0; i < 4; ++i) StoreWord(iv + 4 * i, chain[i]);
    PDECipherWipe(chain, sizeof chain);
}

void OV_CPH_AES_cbc_decrypt_com(const OV_CPH_AES_KEY* key, const UInt8* in, UInt8* out, SInt32 length, UInt8 iv[16],
                                OV_CPH_AES_BlockFunction block) {
    if (!key || !in || !out || !iv || !block) return;
    UInt32 chain[4] = {LoadWord(iv), LoadWord(iv + 4), LoadWord(iv + 8), LoadWord(iv + 12)};
    UInt32 work[4];
    for (SInt32 at = 0; at + kAesBlockBytes <= length; at += kAesBlockBytes) {
        UInt32 cipher[4];
        for (int i = 0; i < 4; ++i) work[i] = cipher[i] = LoadWord(in + at + 4 * i);
        block(key, work);
        for (int i = 0; i < 4; ++i) {
            StoreWord(out + at + 4 * i, work[i] ^ chain[i]);
            chain[i] = cipher[i];
        }
    }
    for (int i = 0; i < 4; ++i) StoreWord(iv + 4 * i, chain[i]);
    PDECipherWipe(work, sizeof work);
    PDECipherWipe(chain, sizeof chain);
}

void OV_CPH_AES_CBC_Encrypt(char* data, SInt32 length, SInt8 mode, const UInt8 key[32], UInt8 iv[16],
                            SInt32* outLength) {
    if (!data || !key || !iv || !outLength || length < 0) return;
    UInt8* bytes = reinterpret_cast<UInt8*>(data);
    SInt32 total = length - length % kAesBlockBytes;
    if (mode == kAesModePad) {
        total += kAesBlockBytes;
        const SInt32 count = total - length;  // 1 to 16
        std::memset(bytes + length, count - 1, size_t(count));
    }
    *outLength = total;
    OV_CPH_AES_KEY expanded;
    PDECipherWipeGuard wipe(&expanded, sizeof expanded);
    OV_CPH_AES_set_key(&expanded, key, 32);
    OV_CPH_AES_cbc_encrypt_com(&expanded, bytes, bytes, total, iv, OV_CPH_AES_encrypt);
}

void OV_CPH_AES_CBC_Decrypt(char* data, SInt32 length, const UInt8 key[32], UInt8 iv[16], SInt32* outLength) {
    if (!data || !key || !iv || !outLength) return;
    CbcDecrypt(data, length, key, iv, outLength);
}

void OV_CPH_AES_CBC_EncryptWord(char* data, SInt32 length, SInt8 mode, const UInt8 keyMaterial[20], SInt32* outLength) {
    if (!data || !keyMaterial || !outLength || length < 0) return;
    UInt8 key[32];
    UInt8 iv[16];
    PDECipherWipeGuard wipeKey(key, sizeof key);
    PDECipherWipeGuard wipeIV(iv, sizeof iv);
    Derive(keyMaterial, key, iv);
    OV_CPH_AES_CBC_Encrypt(data, length, mode, key, iv, outLength);
}

void OV_CPH_AES_CBC_DecryptWord(UInt8* data, SInt32 length, const UInt8 keyMaterial[20], SInt32* outLength) {
    if (!data || !keyMaterial || !outLength) return;
    CbcDecryptWord(data, length, keyMaterial, outLength);
}

// ---------------------------------------------------------------- key selection

bool AesSelectKeyMaterial(const PDECipherKeySet* keys, const UInt8* keyMaterial, SInt32 keyId, SInt32 modelId,
                          UInt8 out[kAesKeyMaterialBytes]) {
    if (!out) return false;
    if (keyId == 0) {
        if (!keyMaterial) return false;
        std::memcpy(out, keyMaterial, kAesKeyMaterialBytes);
        return true;
    }
    if (!keys) return false;
    const AesKeyRow& row = keys->AesKeyTb[PDECipherSelectAesRow(*keys, keyId, modelId)];
    for (SInt32 j = 0; j < kAesKeyMaterialBytes; ++j) out[keys->AesByteOrder[j]] = row.key[j];
    return true;
}

bool AesEncryptionWithKeys(const PDECipherKeySet* keys, char* data, SInt32 length, SInt32 mode,
                           const UInt8* keyMaterial, SInt32* outLength, SInt32 keyId, SInt32 modelId) {
    if (!data || !keyMaterial || !outLength || length < 0) return false;
    UInt8 material[kAesKeyMaterialBytes];
    PDECipherWipeGuard wipe(material, sizeof material);
    if (!AesSelectKeyMaterial(keys, keyMaterial, keyId, modelId, material)) return false;
    OV_CPH_AES_CBC_EncryptWord(data, length, SInt8(mode == kAesModePad ? kAesModePad : kAesModeNoPad), material,
                               outLength);
    return true;
}

bool AesDecryptionWithKeys(const PDECipherKeySet* keys, UInt8* data, SInt32 length, const UInt8* keyMaterial,
                           SInt32* outLength, SInt32 keyId, SInt32 modelId) {
    if (!data || !keyMaterial || !outLength) return false;
    UInt8 material[kAesKeyMaterialBytes];
    PDECipherWipeGuard wipe(material, sizeof material);
    if (!AesSelectKeyMaterial(keys, keyMaterial, keyId, modelId, material)) return false;
    return CbcDecryptWord(data, length, material, outLength);
}

void AesEncryption(char* data, SInt32 length, SInt32 mode, const UInt8* keyMaterial, SInt32* outLength, SInt32 keyId,
                   SInt32 modelId) {
    PDECipherKeysRef keys = keyId != 0 ? PDECipherKeysCopyCurrent() : nullptr;
    AesEncryptionWithKeys(keys.get(), data, length, mode, keyMaterial, outLength, keyId, modelId);
}

void AesDecryption(UInt8* data, SInt32 length, const UInt8* keyMaterial, SInt32* outLength, SInt32 keyId,
                   SInt32 modelId) {
    if (!data || !keyMaterial || !outLength) return;
    PDECipherKeysRef keys = keyId != 0 ? PDECipherKeysCopyCurrent() : nullptr;
    AesDecryptionWithKeys(keys.get(), data, length, keyMaterial, outLength, keyId, modelId);
}
