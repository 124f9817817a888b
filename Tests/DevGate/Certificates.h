// Certificates made at test time (OpenSSL): authorities and printer
// certificates, written as PEM files.
#pragma once

#include <string>
#include <vector>

namespace devgatetest {

struct TestCertificate {
    std::string certPath;  // PEM
    std::string keyPath;   // PEM
    std::vector<unsigned char> der;
};

struct CertificateTraits {
    std::string commonName;
    std::vector<std::string> dnsNames;
    std::vector<std::string> ipAddresses;
    long notBeforeDays = -1;  // relative to now
    long notAfterDays = 365;
    bool authority = false;
};

// Self-signed when `issuer` is null.
TestCertificate MakeCertificate(const std::string& dir, const std::string& name, const CertificateTraits& wanted,
                                const TestCertificate* issuer = nullptr);

}  // namespace devgatetest
