// The stand-in trust store, under the platform root (never the machine's own):
//
//   /Library/Security/Trust/Anchors/          authority certificates (PEM or
//                                              DER, one per file) that every
//                                              TLS peer may chain to
//   /Library/Security/Trust/Printers.plist    the registered printer
//                                              certificates: an array of
//                                              {"Host": string, "Certificate":
//                                              data (DER), "TrustSetting": string}
//
// A registered printer certificate is trusted for the host it was registered
// for only; it is never an anchor for anything else.  Its trust setting is
// the user's: "Unspecified" (the default), "Proceed", "Confirm" or "Deny".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using PFDer = std::vector<uint8_t>;

enum PFTrustSetting : int {
    kPFTrustSettingNone = 0,         // no setting (the certificate is not registered)
    kPFTrustSettingProceed = 1,
    kPFTrustSettingConfirm = 2,
    kPFTrustSettingDeny = 3,
    kPFTrustSettingUnspecified = 4,
};

std::string PFTrustStoreAnchorsPath();   // resolved
std::string PFTrustStorePrintersPath();  // resolved

std::vector<PFDer> PFTrustStoreCopyAnchors();
// The certificate registered for `host`, byte for byte.
bool PFTrustStoreContainsPrinterCertificate(const std::string& host, const PFDer& der);
PFTrustSetting PFTrustStoreGetTrustSetting(const std::string& host, const PFDer& der);
// Adds (or replaces) the certificate of `host`; false when the store cannot be written.
bool PFTrustStoreAddPrinterCertificate(const std::string& host, const PFDer& der,
                                       PFTrustSetting setting = kPFTrustSettingUnspecified);
bool PFTrustStoreSetTrustSetting(const std::string& host, PFTrustSetting setting);

// Certificate facts (OpenSSL).
std::optional<std::string> PFCertificateIssuerCommonName(const PFDer& der);
std::string PFCertificateSubject(const PFDer& der);       // one line, "" when not a certificate
std::string PFCertificateSHA256(const PFDer& der);        // upper-case hex pairs joined by ':'
std::string PFSHA256Hex(const std::string& bytes);        // lower-case hex, no separators
