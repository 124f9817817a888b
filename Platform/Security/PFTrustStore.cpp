/*
 * Keeps printer certificates by host in a property list, reads authority certificates from a
 * folder, and describes single certificates. Every lookup reads the list from disk again, and a
 * change rewrites the whole list. Certificates enter and leave as DER bytes, while OpenSSL objects
 * stay inside this code.
 */
#include "Security/PFTrustStore.h"

#include "CF/PropertyList.h"
#include "System/System.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

const char* SettingName(PFTrustSetting s) {
    switch (s) {
    case kPFTrustSettingProceed: return "Proceed";
    case kPFTrustSettingConfirm: return "Confirm";
    case kPFTrustSettingDeny: return "Deny";
    // kPFTrustSettingNone has no text of its own: storing it writes "Unspecified", which reads
    // back as kPFTrustSettingUnspecified.
    default: return "Unspecified";
    }
}

PFTrustSetting SettingFromName(const std::string& s) {
    if (s == "Proceed") return kPFTrustSettingProceed;
    if (s == "Confirm") return kPFTrustSettingConfirm;
    if (s == "Deny") return kPFTrustSettingDeny;
    return kPFTrustSettingUnspecified;
}

// A list that is missing, unreadable or not an array comes back as a new empty array, so callers
// loop over it without a null test.
CFArrayRef ReadPrinters() {
    PListReadResult r = CFPropertyListReadFile(PFTrustStorePrintersPath());
    CFArrayRef a = r.status == PListReadStatus::Ok ? CFAsArray(r.value) : nullptr;
    return a ? a : CFArrayCreateMutable();
}

// The first entry whose host matches exactly, case included, wins. Entries that are not
// dictionaries or have no text under Host are passed over.
CFDictionaryRef FindEntry(const CFArrayRef& entries, const std::string& host) {
    for (CFIndex i = 0; i < CFArrayGetCount(entries); ++i) {
        CFDictionaryRef e = CFAsDictionary(CFArrayGetValueAtIndex(entries, i));
        CFStringRef h = e ? CFAsString(CFDictionaryGetValue(e, "Host")) : nullptr;
        if (h && h->text == host) return e;
    }
    return nullptr;
}

X509* ParseCertificate(const PFDer& der) {
    const unsigned char* p = der.data();
    X509* x = d2i_X509(nullptr, &p, long(der.size()));
    // d2i_X509 moves p past what it decoded, so p must finish at the end of the input. With a
    // 900-byte certificate and one extra byte, p stops at 900 of 901 and the input is rejected.
    if (x && p != der.data() + der.size()) {
        X509_free(x);
        return nullptr;
    }
    return x;
}

bool Write(const CFArrayRef& entries) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(PFTrustStorePrintersPath()).parent_path(), ec);
    return CFPropertyListWriteFile(entries, PFTrustStorePrintersPath()).ok;
}

}  // namespace

std::string PFTrustStoreAnchorsPath() { return PFResolvePath("/Library/Security/Trust/Anchors"); }
std::string PFTrustStorePrintersPath() { return PFResolvePath("/Library/Security/Trust/Printers.plist"); }

std::vector<PFDer> PFTrustStoreCopyAnchors() {
    std::vector<PFDer> result;
    std::vector<std::string> names;
    std::string dir = PFTrustStoreAnchorsPath();
    if (!PFListDirectory(dir, &names)) return result;
    for (const auto& name : names) {
        std::ifstream in(dir + "/" + name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string bytes = ss.str();
        BIO* bio = BIO_new_mem_buf(bytes.data(), int(bytes.size()));
        X509* x = bio ? PEM_read_bio_X509(bio, nullptr, nullptr, nullptr) : nullptr;
        BIO_free(bio);
        // What does not read as PEM is tried as bare DER. A file that is neither is skipped, and
        // the rest still load.
        if (!x) x = ParseCertificate(PFDer(bytes.begin(), bytes.end()));
        if (!x) continue;
        unsigned char* out = nullptr;
        // Both formats are encoded again, so the result is uniformly DER. With out null, i2d_X509
        // allocates the buffer, which OPENSSL_free releases.
        int n = i2d_X509(x, &out);
        if (n > 0) result.emplace_back(out, out + n);
        OPENSSL_free(out);
        X509_free(x);
    }
    return result;
}

bool PFTrustStoreContainsPrinterCertificate(const std::string& host, const PFDer& der) {
    CFDictionaryRef e = FindEntry(ReadPrinters(), host);
    CFDataRef d = e ? CFAsData(CFDictionaryGetValue(e, "Certificate")) : nullptr;
    return d && !der.empty() && d->bytes == der;
}

PFTrustSetting PFTrustStoreGetTrustSetting(const std::string& host, const PFDer& der) {
    if (!PFTrustStoreContainsPrinterCertificate(host, der)) return kPFTrustSettingNone;
    CFDictionaryRef e = FindEntry(ReadPrinters(), host);
    CFStringRef s = CFAsString(CFDictionaryGetValue(e, "TrustSetting"));
    // A registered certificate with missing or unknown setting text gives Unspecified; None is
    // kept for one that is not registered for the host.
    return SettingFromName(s ? s->text : "");
}

bool PFTrustStoreAddPrinterCertificate(const std::string& host, const PFDer& der, PFTrustSetting setting) {
    if (host.empty() || der.empty()) return false;
    CFArrayRef entries = ReadPrinters();
    CFMutableArrayRef updated = CFArrayCreateMutable();
    for (CFIndex i = 0; i < CFArrayGetCount(entries); ++i) {
        CFDictionaryRef e = CFAsDictionary(CFArrayGetValueAtIndex(entries, i));
        CFStringRef h = e ? CFAsString(CFDictionaryGetValue(e, "Host")) : nullptr;
        // Dropping each old entry for the host leaves exactly one after the append: hosts a, b, a
        // with a added become b, a. Malformed entries are carried over as they are.
        if (h && h->text == host) continue;
        CFArrayAppendValue(updated, CFArrayGetValueAtIndex(entries, i));
    }
    CFMutableDictionaryRef entry = CFDictionaryCreateMutable();
    CFDictionarySetValue(entry, "Host", CFSTR(host));
    CFDictionarySetValue(entry, "Certificate", std::make_shared<CFDataObj>(der));
    CFDictionarySetValue(entry, "TrustSetting", CFSTR(SettingName(setting)));
    CFArrayAppendValue(updated, entry);
    return Write(updated);
}

bool PFTrustStoreSetTrustSetting(const std::string& host, PFTrustSetting setting) {
    CFArrayRef entries = ReadPrinters();
    CFDictionaryRef e = FindEntry(entries, host);
    if (!e) return false;
    // This relies on e being the dictionary held inside entries, because entries is what gets
    // written.
    CFDictionarySetValue(e, "TrustSetting", CFSTR(SettingName(setting)));
    return Write(entries);
}

std::optional<std::string> PFCertificateIssuerCommonName(const PFDer& der) {
    X509* x = ParseCertificate(der);
    if (!x) return std::nullopt;
    std::optional<std::string> result;
    X509_NAME* issuer = X509_get_issuer_name(x);
    // Starting at -1 searches from the first entry, so the first common name is used when there
    // are several.
    int at = X509_NAME_get_index_by_NID(issuer, NID_commonName, -1);
    if (at >= 0) {
        ASN1_STRING* value = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(issuer, at));
        unsigned char* utf8 = nullptr;
        int n = ASN1_STRING_to_UTF8(&utf8, value);
        if (n >= 0) result = std::string(reinterpret_cast<char*>(utf8), size_t(n));
        OPENSSL_free(utf8);
    }
    // issuer and value point into x, so it is freed only after the text has been copied.
    X509_free(x);
    return result;
}

std::string PFCertificateSubject(const PFDer& der) {
    X509* x = ParseCertificate(der);
    if (!x) return {};
    std::string result;
    BIO* bio = BIO_new(BIO_s_mem());
    // Clearing ASN1_STRFLGS_ESC_MSB leaves bytes above 127 as they are instead of turning them
    // into backslash escapes.
    if (bio && X509_NAME_print_ex(bio, X509_get_subject_name(x), 0, XN_FLAG_ONELINE & ~ASN1_STRFLGS_ESC_MSB) >= 0) {
        char* p = nullptr;
        long n = BIO_get_mem_data(bio, &p);
        if (n > 0) result.assign(p, size_t(n));
    }
    BIO_free(bio);
    X509_free(x);
    return result;
}

std::string PFSHA256Hex(const std::string& bytes) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(bytes.data(), bytes.size(), md, &n, EVP_sha256(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned i = 0; i < n; ++i) {
        // The high four bits come first: 0xAF gives index 10, 'a', then index 15, 'f'.
        out += hex[md[i] >> 4];
        out += hex[md[i] & 15];
    }
    return out;
}

std::string PFCertificateSHA256(const PFDer& der) {
    std::string lower = PFSHA256Hex(std::string(der.begin(), der.end()));
    std::string out;
    // Two digits per byte make the length even, so i + 1 stays in range. "0aff" becomes "0A:FF".
    for (size_t i = 0; i < lower.size(); i += 2) {
        if (!out.empty()) out += ':';
        out += char(std::toupper(static_cast<unsigned char>(lower[i])));
        out += char(std::toupper(static_cast<unsigned char>(lower[i + 1])));
    }
    return out;
}
