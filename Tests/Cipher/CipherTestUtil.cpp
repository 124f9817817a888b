/*
 * Gives the cipher tests reference results from OpenSSL to hold the library against, plus key sets
 * to run it with. The AES and DES wrappers share one run without padding, so callers pass whole
 * blocks and pad the data themselves. The DES pair takes its cipher from a provider record filled
 * once on first use; a test asks whether that worked before it encrypts, and the record is emptied
 * after the last test. Random bytes are drawn from one shared generator. The key helpers redo the
 * library's reordering and derivation separately, so a mistake there shows up as a difference.
 */
#include "CipherTestUtil.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <openssl/sha.h>

#include <cstring>
#include <mutex>
#include <stdexcept>

// White space is dropped before pairing, so digits may be grouped freely. "0a FF" gives 0x0A,
// 0xFF; an empty string gives no bytes, and an odd number of digits throws.
Bytes FromHex(const std::string& hex) {
    Bytes out;
    std::string digits;
    for (char c : hex)
        if (!isspace(static_cast<unsigned char>(c))) digits += c;
    if (digits.size() % 2) throw std::invalid_argument("odd hex");
    for (size_t i = 0; i < digits.size(); i += 2) out.push_back(uint8_t(std::stoul(digits.substr(i, 2), nullptr, 16)));
    return out;
}

// Writes upper case only. Expected values typed in lower case have to pass through FromHex and
// back before they are compared as strings.
std::string ToHex(const uint8_t* bytes, size_t length) {
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    for (size_t i = 0; i < length; ++i) {
        s += digits[bytes[i] >> 4];
        s += digits[bytes[i] & 15];
    }
    return s;
}

std::string ToHex(const Bytes& bytes) { return ToHex(bytes.data(), bytes.size()); }

// The seed fixes the sequence, not what one test sees: a test run alone starts at the head of the
// sequence, while in a full run it goes on where the earlier tests stopped.
std::mt19937& TestRandom() {
    static std::mt19937 generator(20240517u);
    return generator;
}

Bytes RandomBytes(size_t length) {
    Bytes b(length);
    // The standard does not allow an 8-bit type for this distribution, so ints are drawn and
    // narrowed.
    std::uniform_int_distribution<int> byte(0, 255);
    for (auto& x : b) x = uint8_t(byte(TestRandom()));
    return b;
}

Bytes OsslSHA256(const Bytes& data) {
    Bytes d(32);
    SHA256(data.data(), data.size(), d.data());
    return d;
}

namespace {
// One pass over the data in either direction. The iv is null for ECB, which has none. Padding is
// switched off, so a length that is not a multiple of the block size makes the final step fail and
// the function throw.
Bytes Run(const EVP_CIPHER* cipher, const Bytes& key, const Bytes* iv, const Bytes& data, bool encrypt) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (!ctx) throw std::runtime_error("EVP_CIPHER_CTX_new");
    Bytes out(data.size() + 32);
    int n = 0, m = 0;
    // The steps are chained with &&, so the first failure skips the rest and leaves ok false.
    // Padding is set after the init, which chooses the cipher, and before any data goes in.
    bool ok = EVP_CipherInit_ex(ctx, cipher, nullptr, key.data(), iv ? iv->data() : nullptr, encrypt ? 1 : 0) == 1 &&
              EVP_CIPHER_CTX_set_padding(ctx, 0) == 1 &&
              EVP_CipherUpdate(ctx, out.data(), &n, data.data(), int(data.size())) == 1 &&
              EVP_CipherFinal_ex(ctx, out.data() + n, &m) == 1;
    // Freed before the check below, so that the throwing path releases the context too.
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) throw std::runtime_error("OpenSSL cipher failed");
    out.resize(size_t(n + m));
    return out;
}

// The process-wide OpenSSL state. ok becomes true only when the DES cipher was fetched; on the two
// failure paths why holds the reason. The three pointers are owned here and given back by the
// environment below.
struct Providers {
    std::once_flag once;
    bool ok = false;
    std::string why;
    OSSL_PROVIDER* legacy = nullptr;
    OSSL_PROVIDER* base = nullptr;
    EVP_CIPHER* des = nullptr;
};

Providers& TheProviders() {
    static Providers p;
    // An early return still counts as done for call_once, so a failed load is remembered and not
    // tried again; later callers get the same reason.
    std::call_once(p.once, [] {
        // Loading one provider explicitly stops the default one from loading
        // by itself, so both are loaded.
        p.base = OSSL_PROVIDER_load(nullptr, "default");
        p.legacy = OSSL_PROVIDER_load(nullptr, "legacy");
        if (!p.legacy) {
            p.why =
                "OpenSSL 3's legacy provider cannot be loaded here (OSSL_PROVIDER_load(NULL, \"legacy\") failed; "
                "is legacy.so installed in OPENSSL_MODULES?)";
            return;
        }
        // In OpenSSL 3 single DES lives in the legacy provider, so the fetch comes after that
        // provider is loaded. The fetched cipher has to be freed.
        p.des = EVP_CIPHER_fetch(nullptr, "DES-ECB", nullptr);
        if (!p.des) {
            p.why = "the legacy provider loaded but offers no DES-ECB";
            return;
        }
        p.ok = true;
    });
    return p;
}
// Gives the providers back after the last test, before OpenSSL's own exit
// clean-up runs (so leak checkers see nothing left).
class ProviderEnvironment : public ::testing::Environment {
public:
    void TearDown() override {
        Providers& p = TheProviders();
        // The cipher goes before the providers because it was fetched from one of them. The
        // pointers and ok are reset so that nothing later takes the record for usable.
        EVP_CIPHER_free(p.des);
        p.des = nullptr;
        p.ok = false;
        if (p.legacy) OSSL_PROVIDER_unload(p.legacy);
        if (p.base) OSSL_PROVIDER_unload(p.base);
        p.legacy = p.base = nullptr;
    }
};

// Registered while statics are initialised, before the tests start. GoogleTest takes ownership of
// the object; the variable exists only for the call's side effect.
[[maybe_unused]] ::testing::Environment* const gProviderEnvironment =
    ::testing::AddGlobalTestEnvironment(new ProviderEnvironment);
}  // namespace

Bytes OsslAes256CbcEncrypt(const Bytes& key, const Bytes& iv, const Bytes& data) {
    return Run(EVP_aes_256_cbc(), key, &iv, data, true);
}

Bytes OsslAes256CbcDecrypt(const Bytes& key, const Bytes& iv, const Bytes& data) {
    return Run(EVP_aes_256_cbc(), key, &iv, data, false);
}

// Lengths 16 and 24 choose AES-128 and AES-192; every other length is taken as 32, so callers keep
// to those three.
Bytes OsslAesEcbEncrypt(const Bytes& key, const Bytes& block) {
    const EVP_CIPHER* c = key.size() == 16   ? EVP_aes_128_ecb()
                          : key.size() == 24 ? EVP_aes_192_ecb()
                                             : EVP_aes_256_ecb();
    return Run(c, key, nullptr, block, true);
}

// On success why is set to an empty string; a null pointer is accepted when the reason is not
// wanted.
bool OsslLegacyProviderLoaded(std::string* why) {
    Providers& p = TheProviders();
    if (why) *why = p.why;
    return p.ok;
}

Bytes OsslDesEcbEncrypt(const Bytes& key, const Bytes& data) {
    return Run(TheProviders().des, key, nullptr, data, true);
}

Bytes OsslDesEcbDecrypt(const Bytes& key, const Bytes& data) {
    return Run(TheProviders().des, key, nullptr, data, false);
}

std::string CommittedKeyFilePath() {
    return std::string(PDE_SOURCE_DIR) + "/Resources/Driver/Plist/PDECipherKeys.plist";
}

// ADD_FAILURE records the failure but lets the test go on, so the result may be null and callers
// assert on it.
PDECipherKeysRef CommittedKeys() {
    std::string error;
    PDECipherKeysRef keys = PDECipherKeysCreateFromFile(CommittedKeyFilePath(), &error);
    if (!keys) ADD_FAILURE() << "the committed key file does not load: " << error;
    return keys;
}

void DeriveWithOpenSSL(const uint8_t material[20], Bytes* key, Bytes* iv) {
    *key = OsslSHA256(Bytes(material, material + 10));
    Bytes second = OsslSHA256(Bytes(material + 10, material + 20));
    *iv = Bytes(second.begin(), second.begin() + 16);
}

// The order table gives the place written to, not the place read from: if its entry 0 is 7, the
// row's byte 0 lands at index 7. Reading it the other way round would give the inverse
// permutation.
Bytes ScatteredAesMaterial(const PDECipherKeySet& keys, int row) {
    Bytes m(20);
    for (int j = 0; j < 20; ++j) m[size_t(keys.AesByteOrder[j])] = keys.AesKeyTb[row].key[j];
    return m;
}

// Splits the row into 16 nibbles, high one first, moves nibble k to the place the order table
// gives, then joins neighbours again. For k = 5 the source is the low half of byte 2.
Bytes EffectiveDesKey(const PDECipherKeySet& keys, int row) {
    int nibbles[16];
    for (int k = 0; k < 16; ++k) {
        uint8_t byte = keys.DesKeyTb[row].key[k / 2];
        nibbles[keys.DesNibbleOrder[k]] = k % 2 == 0 ? byte >> 4 : byte & 15;
    }
    Bytes key(8);
    for (int i = 0; i < 8; ++i) key[size_t(i)] = uint8_t((nibbles[2 * i] << 4) | nibbles[2 * i + 1]);
    return key;
}

// Built in memory without the file loader. Since all bytes of a row are equal, one byte of a
// selected key tells which row it came from: 0x1B is AES row 11, the fallback.
PDECipherKeysRef SyntheticKeys() {
    auto keys = std::make_shared<PDECipherKeySet>();
    const int aes[kAesKeyTbRows][2] = {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {3, 1},
                                       {3, 2}, {4, 1}, {5, 1}, {5, 2}, {6, 1}, {-1, 0}};
    const int des[kDesKeyTbRows][2] = {{0, 1}, {0, 2}, {1, 1}, {1, 2}, {1, 3}, {2, 1},
                                       {3, 1}, {3, 2}, {4, 1}, {5, 1}, {-1, 0}};
    for (int i = 0; i < kAesKeyTbRows; ++i) {
        keys->AesKeyTb[i].keyID = aes[i][0];
        keys->AesKeyTb[i].modelID = aes[i][1];
        std::memset(keys->AesKeyTb[i].key, 0x10 + i, sizeof keys->AesKeyTb[i].key);
    }
    for (int i = 0; i < kDesKeyTbRows; ++i) {
        keys->DesKeyTb[i].keyID = des[i][0];
        keys->DesKeyTb[i].modelID = des[i][1];
        std::memset(keys->DesKeyTb[i].key, 0x20 + i, sizeof keys->DesKeyTb[i].key);
    }
    for (int j = 0; j < 20; ++j) keys->AesByteOrder[j] = j;
    for (int j = 0; j < 16; ++j) keys->DesNibbleOrder[j] = j;
    // 21 bytes: the 20 digits and the terminating zero, as the member is read as a C string.
    std::memcpy(keys->AesDefaultKeyMaterial, "01234567890123456789", 21);
    return keys;
}
