// Encoding and decoding one 64-byte value (cipher plus hexadecimal, as the
// value encoding does) with the library's AES-256-CBC and
// 8-byte block cipher, and the same work through OpenSSL's libcrypto.  At the
// end the library's time is given as a ratio of OpenSSL's.
//
//   cipher_benchmark [--benchmark_min_time=0.05] [other Google Benchmark flags]
#include "TimesReporter.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <openssl/sha.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "PDECipherKeys.h"
#include "PDEValueEncoding.h"
#include "PrinterModels.h"

// The core linked in wants a bundle's pane code.

namespace {

constexpr int kValueBytes = 64;
const char kValue[] = "Secure print password and account name: 0123456789 abcdefghijklm";
static_assert(sizeof kValue == kValueBytes + 1);

// The Q7R-3 row of the supported-model table.
constexpr SInt32 kModelRow = 2;

const PDECipherKeySet* Keys() {
    static PDECipherKeysRef keys = [] {
        std::string error;
        PDECipherKeysRef k = PDECipherKeysCreateFromFile(PDE_CIPHER_KEY_FILE, &error);
        if (!k) std::fprintf(stderr, "cipher_benchmark: %s: %s\n", PDE_CIPHER_KEY_FILE, error.c_str());
        return k;
    }();
    return keys.get();
}

// The inputs both sides start from: the model row's key id and model id and
// what the library's key selection makes of them (the OpenSSL side gets the
// already selected key, so only the cipher work is compared).
struct Inputs {
    SInt32 keyID = MyPPDModelGetEncryptionKeyID(kModelRow);
    SInt32 modelID = MyPPDModelGetEncryptionModelID(kModelRow);
    UInt8 aesMaterial[20] = {};
    UInt8 desKey[8] = {};
};

const Inputs& TheInputs() {
    static Inputs in = [] {
        Inputs i;
        if (const PDECipherKeySet* k = Keys()) {
            const AesKeyRow& a = k->AesKeyTb[PDECipherSelectAesRow(*k, i.keyID, i.modelID)];
            for (int j = 0; j < 20; ++j) i.aesMaterial[k->AesByteOrder[j]] = a.key[j];
            const DesKeyRow& d = k->DesKeyTb[PDECipherSelectDesRow(*k, i.keyID, i.modelID)];
            int nibbles[16];
            for (int n = 0; n < 16; ++n) nibbles[k->DesNibbleOrder[n]] = n % 2 ? d.key[n / 2] & 15 : d.key[n / 2] >> 4;
            for (int b = 0; b < 8; ++b) i.desKey[b] = UInt8((nibbles[2 * b] << 4) | nibbles[2 * b + 1]);
        }
        return i;
    }();
    return in;
}

// ---------------------------------------------------------------- the library

void LibraryAes(benchmark::State& state) {
    const PDECipherKeySet* keys = Keys();
    if (!keys) return state.SkipWithError("the key file does not load");
    const Inputs& in = TheInputs();
    UInt8 cipher[kPDEValueBufferBytes], bytes[kPDEValueBufferBytes + 1], plain[kPDEValueBufferBytes + 1];
    char hex[kPDEStoredMaxDigits + 1];
    for (auto _ : state) {
        SInt32 n = OVAesEncryptionWithKeys(keys, reinterpret_cast<const UInt8*>(kValue), kValueBytes, cipher,
                                           sizeof cipher, 0, nullptr, in.keyID, in.modelID);
        SInt32 digits = OVCStringEncode(cipher, hex, n);
        SInt32 count = OVCStringDecode(hex, bytes, digits);
        SInt32 length = OVAesDecryptionWithKeys(keys, bytes, count, plain, sizeof plain, nullptr, in.keyID, in.modelID);
        benchmark::DoNotOptimize(length);
        benchmark::ClobberMemory();
        if (length != kValueBytes) return state.SkipWithError("the value did not come back");
    }
}

void LibraryDes(benchmark::State& state) {
    const PDECipherKeySet* keys = Keys();
    if (!keys) return state.SkipWithError("the key file does not load");
    const Inputs& in = TheInputs();
    UInt8 cipher[kPDEValueBufferBytes], bytes[kPDEValueBufferBytes + 1], plain[kPDEValueBufferBytes + 1];
    char hex[kPDEStoredMaxDigits + 1];
    for (auto _ : state) {
        SInt32 n = OVDesEncryptionWithKeys(keys, reinterpret_cast<const UInt8*>(kValue), kValueBytes, cipher,
                                           sizeof cipher, 1, in.keyID, in.modelID);
        SInt32 digits = OVCStringEncode(cipher, hex, n);
        SInt32 count = OVCStringDecode(hex, bytes, digits);
        SInt32 length = OVDesDecryptionWithKeys(keys, bytes, count, plain, sizeof plain, 1, in.keyID, in.modelID);
        benchmark::DoNotOptimize(length);
        benchmark::ClobberMemory();
        if (length != kValueBytes) return state.SkipWithError("the value did not come back");
    }
}

// ---------------------------------------------------------------- OpenSSL

// The library's derivation with OpenSSL's SHA-256.
void Derive(const UInt8 material[20], UInt8 key[32], UInt8 iv[16]) {
    UInt8 second[32];
    SHA256(material, 10, key);
    SHA256(material + 10, 10, second);
    std::memcpy(iv, second, 16);
}

void OpenSSLAes(benchmark::State& state) {
    const Inputs& in = TheInputs();
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    UInt8 framed[80], cipher[96], bytes[kPDEValueBufferBytes + 1], plain[96], key[32], iv[16];
    char hex[kPDEStoredMaxDigits + 1];
    int n = 0, m = 0;
    for (auto _ : state) {
        // Encode: the library's padding (a whole block of 0x0F), CBC, hex.
        std::memcpy(framed, kValue, kValueBytes);
        std::memset(framed + kValueBytes, 0x0F, 16);
        Derive(in.aesMaterial, key, iv);
        EVP_EncryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key, iv);
        EVP_CIPHER_CTX_set_padding(ctx, 0);
        EVP_EncryptUpdate(ctx, cipher, &n, framed, sizeof framed);
        EVP_EncryptFinal_ex(ctx, cipher + n, &m);
        SInt32 digits = OVCStringEncode(cipher, hex, n + m);
        // Decode: hex, CBC, the padding count.
        SInt32 count = OVCStringDecode(hex, bytes, digits);
        Derive(in.aesMaterial, key, iv);
        EVP_DecryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key, iv);
        EVP_CIPHER_CTX_set_padding(ctx, 0);
        EVP_DecryptUpdate(ctx, plain, &n, bytes, count);
        EVP_DecryptFinal_ex(ctx, plain + n, &m);
        int length = n + m - plain[n + m - 1] - 1;
        benchmark::DoNotOptimize(length);
        benchmark::ClobberMemory();
        if (length != kValueBytes) {
            state.SkipWithError("the value did not come back");
            break;
        }
    }
    EVP_CIPHER_CTX_free(ctx);
}

void OpenSSLDes(benchmark::State& state) {
    // Single DES lives in OpenSSL 3's legacy provider.
    OSSL_PROVIDER* base = OSSL_PROVIDER_load(nullptr, "default");
    OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(nullptr, "legacy");
    EVP_CIPHER* des = legacy ? EVP_CIPHER_fetch(nullptr, "DES-ECB", nullptr) : nullptr;
    if (!des) {
        state.SkipWithError("OpenSSL's legacy provider (single DES) cannot be loaded here");
    } else {
        const Inputs& in = TheInputs();
        EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
        UInt8 framed[72], cipher[96], bytes[kPDEValueBufferBytes + 1], plain[96];
        char hex[kPDEStoredMaxDigits + 1];
        int n = 0, m = 0;
        for (auto _ : state) {
            // Encode: the '+' framing (none needed for 64 bytes), the 0x08 block, ECB, hex.
            std::memcpy(framed, kValue, kValueBytes);
            std::memset(framed + kValueBytes, 0x08, 8);
            EVP_EncryptInit_ex(ctx, des, nullptr, in.desKey, nullptr);
            EVP_CIPHER_CTX_set_padding(ctx, 0);
            EVP_EncryptUpdate(ctx, cipher, &n, framed, sizeof framed);
            EVP_EncryptFinal_ex(ctx, cipher + n, &m);
            SInt32 digits = OVCStringEncode(cipher, hex, n + m);
            // Decode: hex, the first 64 bytes deciphered, the text up to a '+'.
            OVCStringDecode(hex, bytes, digits);
            EVP_DecryptInit_ex(ctx, des, nullptr, in.desKey, nullptr);
            EVP_CIPHER_CTX_set_padding(ctx, 0);
            EVP_DecryptUpdate(ctx, plain, &n, bytes, kValueBytes);
            EVP_DecryptFinal_ex(ctx, plain + n, &m);
            const void* fill = std::memchr(plain, '+', kValueBytes);
            long length = fill ? static_cast<const UInt8*>(fill) - plain : kValueBytes;
            benchmark::DoNotOptimize(length);
            benchmark::ClobberMemory();
            if (length != kValueBytes) {
                state.SkipWithError("the value did not come back");
                break;
            }
        }
        EVP_CIPHER_CTX_free(ctx);
    }
    EVP_CIPHER_free(des);
    if (legacy) OSSL_PROVIDER_unload(legacy);
    if (base) OSSL_PROVIDER_unload(base);
}

BENCHMARK(LibraryAes)->Name("AES-256-CBC/library");
BENCHMARK(OpenSSLAes)->Name("AES-256-CBC/OpenSSL");
BENCHMARK(LibraryDes)->Name("DES-ECB/library");
BENCHMARK(OpenSSLDes)->Name("DES-ECB/OpenSSL");

void PrintRatios(const TimesReporter& r) {
    std::printf("\nLibrary time per 64-byte encode + decode as a ratio of OpenSSL's:\n");
    for (const std::string cipher : {"AES-256-CBC", "DES-ECB"}) r.PrintRatio(cipher + "/library", cipher + "/OpenSSL");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksWithRatios(argc, argv, PrintRatios); }
