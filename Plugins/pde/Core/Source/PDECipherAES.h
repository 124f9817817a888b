// The cipher library's AES-256-CBC: key selection, derivation of
// key and vector by SHA-256, CBC with the library's own padding, and the
// FIPS 197 block cipher.  Everything works in place on the caller's buffer;
// nothing is allocated.
#pragma once

#include "CF/CFBase.h"
#include "PDECipherKeys.h"

inline constexpr SInt32 kAesBlockBytes = 16;
inline constexpr SInt32 kAesModePad = 0;    // the library's padding (the only mode the wrappers use)
inline constexpr SInt32 kAesModeNoPad = 1;  // any other mode: whole blocks only, no padding

// The FIPS 197 S-box.
extern const UInt8 aes_sbox[256];

// An expanded AES key: round keys as 32-bit words, most significant byte
// first.
struct OV_CPH_AES_KEY {
    UInt8 rounds;    // key words + 6 (14 for the 256-bit keys used here)
    UInt8 keyWords;  // 4, 6 or 8
    UInt32 roundKey[4 * 15];
};

using OV_CPH_AES_BlockFunction = void (*)(const OV_CPH_AES_KEY* key, UInt32 block[4]);

// Expands a 16, 24 or 32-byte key for enciphering: 0, or 1 for another length.
SInt32 OV_CPH_AES_set_key(OV_CPH_AES_KEY* key, const UInt8* bytes, SInt32 keyLength);
// Turns an expanded key into the decryption key of the equivalent inverse
// cipher (InvMixColumns on round keys 1 to rounds - 1).
void OV_CPH_AES_convert_key(OV_CPH_AES_KEY* key);
// One block in place, held as four words most significant byte first.
// Decrypting needs a converted key.
void OV_CPH_AES_encrypt(const OV_CPH_AES_KEY* key, UInt32 block[4]);
void OV_CPH_AES_decrypt(const OV_CPH_AES_KEY* key, UInt32 block[4]);

// Cipher-block chaining over the whole blocks of length (in and out may be
// the same buffer; a trailing partial block is left unchanged).  iv is the
// first chaining value and receives the last cipher block.
void OV_CPH_AES_cbc_encrypt_com(const OV_CPH_AES_KEY* key, const UInt8* in, UInt8* out, SInt32 length, UInt8 iv[16],
                                OV_CPH_AES_BlockFunction block);
void OV_CPH_AES_cbc_decrypt_com(const OV_CPH_AES_KEY* key, const UInt8* in, UInt8* out, SInt32 length, UInt8 iv[16],
                                OV_CPH_AES_BlockFunction block);

// CBC with the library's padding.  Mode 0 appends 1 to 16 bytes, each holding
// the padding count less one, and answers (length / 16) * 16 + 16 in
// *outLength; data must have room for that.  Decryption answers the plain
// length, or 0 for a malformed text (last byte + 1 over the length, or a
// length that is not a positive multiple of 16), and clears the padding.
void OV_CPH_AES_CBC_Encrypt(char* data, SInt32 length, SInt8 mode, const UInt8 key[32], UInt8 iv[16],
                            SInt32* outLength);
void OV_CPH_AES_CBC_Decrypt(char* data, SInt32 length, const UInt8 key[32], UInt8 iv[16], SInt32* outLength);

// Key = SHA-256 of material bytes 0-9, vector = first 16 bytes of SHA-256 of
// bytes 10-19; then the CBC layer.
void OV_CPH_AES_CBC_EncryptWord(char* data, SInt32 length, SInt8 mode, const UInt8 keyMaterial[20], SInt32* outLength);
void OV_CPH_AES_CBC_DecryptWord(UInt8* data, SInt32 length, const UInt8 keyMaterial[20], SInt32* outLength);

// Key selection: key id 0 uses the caller's 20 bytes as they are; any other
// key id the selected row of AesKeyTb, scattered through AesByteOrder.  False
// (out untouched) when a table is needed and keys is none.
bool AesSelectKeyMaterial(const PDECipherKeySet* keys, const UInt8* keyMaterial, SInt32 keyId, SInt32 modelId,
                          UInt8 out[kAesKeyMaterialBytes]);

// The library's entry points, with the key data of the driver folder
// (PDECipherKeysCopyCurrent, read only when keyId is not 0).  They do nothing
// (and leave *outLength unset) for a NULL pointer, a negative length, or when
// the key data is needed but missing.
void AesEncryption(char* data, SInt32 length, SInt32 mode, const UInt8* keyMaterial, SInt32* outLength, SInt32 keyId,
                   SInt32 modelId);
void AesDecryption(UInt8* data, SInt32 length, const UInt8* keyMaterial, SInt32* outLength, SInt32 keyId,
                   SInt32 modelId);

// The same with key data given (none: only key id 0 works).  Encryption
// answers false when it did nothing; decryption answers false also for a
// malformed text (then *outLength is 0), so a caller can tell a well-formed
// empty text (true, 0) from a bad one.
bool AesEncryptionWithKeys(const PDECipherKeySet* keys, char* data, SInt32 length, SInt32 mode,
                           const UInt8* keyMaterial, SInt32* outLength, SInt32 keyId, SInt32 modelId);
bool AesDecryptionWithKeys(const PDECipherKeySet* keys, UInt8* data, SInt32 length, const UInt8* keyMaterial,
                           SInt32* outLength, SInt32 keyId, SInt32 modelId);
