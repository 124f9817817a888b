/*
 * Builds an X.509 certificate with a fresh P-256 key, signs it and writes both as PEM files,
 * handing back their paths and the DER bytes. A chain is made by passing an earlier result as the
 * issuer: its certificate and key are read back from those files, so they must still exist. The
 * extensions go through one helper that takes OpenSSL's configuration text. The failures that are
 * checked end in a runtime_error.
 */
#include "Certificates.h"

#include "TestSupport.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace devgatetest {

namespace {

// The context names issuer and subject for extension kinds that refer to them. X509_add_ext stores
// a copy, so the extension is freed here.
void AddExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    if (!ext) throw std::runtime_error("certificate extension " + value);
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// The memory BIO owns the bytes that p points at, so they are copied into the string before
// BIO_free.
std::string Pem(int (*write)(BIO*, void*), void* object) {
    BIO* bio = BIO_new(BIO_s_mem());
    write(bio, object);
    char* p = nullptr;
    long n = BIO_get_mem_data(bio, &p);
    std::string s(p, size_t(n));
    BIO_free(bio);
    return s;
}

}  // namespace

TestCertificate MakeCertificate(const std::string& dir, const std::string& name, const CertificateTraits& wanted,
                                const TestCertificate* issuer) {
    std::filesystem::create_directories(dir);
    EVP_PKEY* key = EVP_EC_gen("P-256");
    if (!key) throw std::runtime_error("key generation");
    X509* cert = X509_new();
    // The version field counts from zero: 2 means X.509 v3, the version that carries extensions.
    X509_set_version(cert, 2);
    // Shared by all calls in the process, so the first certificate gets 1001 and no two get the
    // same number.
    static long serial = 1000;
    ASN1_INTEGER_set(X509_get_serialNumber(cert), ++serial);
    // Days become seconds from now: the default -1 gives -86400, a start one day ago. A negative
    // notAfterDays makes an expired certificate.
    X509_gmtime_adj(X509_getm_notBefore(cert), wanted.notBeforeDays * 86400);
    X509_gmtime_adj(X509_getm_notAfter(cert), wanted.notAfterDays * 86400);
    X509_NAME* subject = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(subject, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("Test printers"), -1,
                               -1, 0);
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(wanted.commonName.c_str()), -1, -1, 0);
    X509_set_pubkey(cert, key);

    // Without an issuer both pointers alias the new certificate and key. That is why the frees at
    // the end are conditional: only objects read from files are separate.
    X509* issuerCert = cert;
    EVP_PKEY* issuerKey = key;
    if (issuer) {
        FILE* f = std::fopen(issuer->certPath.c_str(), "r");
        issuerCert = PEM_read_X509(f, nullptr, nullptr, nullptr);
        std::fclose(f);
        f = std::fopen(issuer->keyPath.c_str(), "r");
        issuerKey = PEM_read_PrivateKey(f, nullptr, nullptr, nullptr);
        std::fclose(f);
        if (!issuerCert || !issuerKey) throw std::runtime_error("issuer files");
    }
    X509_set_issuer_name(cert, X509_get_subject_name(issuerCert));
    AddExtension(cert, issuerCert, NID_basic_constraints, wanted.authority ? "critical,CA:TRUE" : "CA:FALSE");
    if (wanted.authority) AddExtension(cert, issuerCert, NID_key_usage, "critical,keyCertSign,cRLSign");
    std::string san;
    for (const auto& d : wanted.dnsNames) san += (san.empty() ? "" : ",") + std::string("DNS:") + d;
    for (const auto& ip : wanted.ipAddresses) san += (san.empty() ? "" : ",") + std::string("IP:") + ip;
    if (!san.empty()) AddExtension(cert, issuerCert, NID_subject_alt_name, san);
    // The signature covers every field and extension, so nothing may be changed after this step.
    if (X509_sign(cert, issuerKey, EVP_sha256()) <= 0) throw std::runtime_error("signing");

    TestCertificate out;
    out.certPath = dir + "/" + name + ".pem";
    out.keyPath = dir + "/" + name + ".key";
    WriteFile(out.certPath, Pem([](BIO* b, void* o) { return PEM_write_bio_X509(b, static_cast<X509*>(o)); }, cert));
    WriteFile(out.keyPath, Pem([](BIO* b, void* o) {
        return PEM_write_bio_PrivateKey(b, static_cast<EVP_PKEY*>(o), nullptr, nullptr, 0, nullptr, nullptr);
    }, key));
    // Given a null pointer, i2d_X509 allocates the buffer itself, hence the OPENSSL_free after
    // copying.
    unsigned char* der = nullptr;
    int n = i2d_X509(cert, &der);
    out.der.assign(der, der + n);
    OPENSSL_free(der);
    if (issuer) {
        X509_free(issuerCert);
        EVP_PKEY_free(issuerKey);
    }
    X509_free(cert);
    EVP_PKEY_free(key);
    return out;
}

}  // namespace devgatetest
