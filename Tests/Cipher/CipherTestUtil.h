// Helpers for the cipher tests: hexadecimal, random inputs, OpenSSL
// references and key sets.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "PDECipherKeys.h"

using Bytes = std::vector<uint8_t>;

Bytes FromHex(const std::string& hex);
std::string ToHex(const Bytes& bytes);
std::string ToHex(const uint8_t* bytes, size_t length);

// A generator with a fixed seed (printed on failure through SCOPED_TRACE by
// the callers), so a failing input can be replayed.
std::mt19937& TestRandom();
Bytes RandomBytes(size_t length);

// ---- OpenSSL references
Bytes OsslSHA256(const Bytes& data);
// AES-256-CBC without padding over whole blocks.
Bytes OsslAes256CbcEncrypt(const Bytes& key, const Bytes& iv, const Bytes& data);
Bytes OsslAes256CbcDecrypt(const Bytes& key, const Bytes& iv, const Bytes& data);
// One block with AES-128/192/256 (key length decides), ECB.
Bytes OsslAesEcbEncrypt(const Bytes& key, const Bytes& block);
// DES-ECB without padding; needs the legacy provider (OsslLegacyProviderLoaded).
Bytes OsslDesEcbEncrypt(const Bytes& key, const Bytes& data);
Bytes OsslDesEcbDecrypt(const Bytes& key, const Bytes& data);
// Loads OpenSSL 3's legacy (and default) provider once; false, with a reason,
// when single DES is not available.
bool OsslLegacyProviderLoaded(std::string* why);

// ---- key data
std::string CommittedKeyFilePath();
PDECipherKeysRef CommittedKeys();
// The library's derivation: key = SHA-256 of material 0-9,
// iv = first 16 bytes of SHA-256 of material 10-19 (through OpenSSL).
void DeriveWithOpenSSL(const uint8_t material[20], Bytes* key, Bytes* iv);
// The key material a table row gives after the byte-order scatter.
Bytes ScatteredAesMaterial(const PDECipherKeySet& keys, int row);
// The DES key (8 bytes) a table row gives after the nibble order.
Bytes EffectiveDesKey(const PDECipherKeySet& keys, int row);

// A key set with distinct, recognisable rows (for selection tests):
// AES rows (key id, model id): (1,1) (1,2) (1,3) (2,1) (2,2) (3,1) (3,2) (4,1)
// (5,1) (5,2) (6,1) (-1,0); DES: (0,1) (0,2) (1,1) (1,2) (1,3) (2,1) (3,1)
// (3,2) (4,1) (5,1) (-1,0).  Row i's key bytes are all 0x10 + i (AES) or
// 0x20 + i (DES); both orders are the identity.
PDECipherKeysRef SyntheticKeys();
