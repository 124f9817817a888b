// The HTTPS road of the transport: our own request writing over a TLS
// connection, and what happens when the printer's certificate is not trusted.
#include "SOAPClient.h"

#include "Net/PFTls.h"
#include "Security/PFTrustStore.h"
#include "System/System.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

// A name that can stand as one file name (no folder parts).
bool UsableFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

}  // namespace

std::optional<std::string> DVGTSaveUnregisteredCertificate(const std::string& hostname, const std::vector<uint8_t>& der) {
    // The certificate goes into a folder made for it alone (mode 0700), in a
    // file created exclusively, never followed through a link.
    if (!UsableFileName(hostname) || der.empty()) return std::nullopt;
    std::string tmp = PFResolvePath("/tmp");
    std::error_code ec;
    std::filesystem::create_directories(tmp, ec);
    std::string pattern = tmp + "/devgate-cert.XXXXXX";
    if (!mkdtemp(pattern.data())) return std::nullopt;
    std::string path = pattern + "/" + hostname;
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    bool ok = fd >= 0;
    size_t done = 0;
    while (ok && done < der.size()) {
        ssize_t n = write(fd, der.data() + done, der.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += size_t(n);
    }
    if (fd >= 0 && close(fd) != 0) ok = false;
    if (!ok) {
        unlink(path.c_str());
        rmdir(pattern.c_str());
        return std::nullopt;
    }
    return path;
}

void DVGTRemoveSavedCertificate(const std::string& path) {
    std::filesystem::path p(path);
    if (p.parent_path().filename().string().rfind("devgate-cert.", 0) != 0) return;
    unlink(path.c_str());
    rmdir(p.parent_path().c_str());
}

CFDataRef SOAPClient::sendMessageSSL(const CFDataRef& document, const char* operation, Boolean) {
    auto reply = std::make_shared<CFDataObj>();
    // A certificate saved by the previous request and not registered since
    // is of no more use: this request saves its own when it needs one.
    if (mCertPath && *mCertPath != kDVGTCertificateTrustError) DVGTRemoveSavedCertificate(*mCertPath);
    mCertPath.reset();
    bool datesRetryUsed = false, datesRetry = false, issuerRetryUsed = false, anyRootRetryUsed = false;

    for (;;) {
        PFTlsOptions options;
        options.peerName = mHostname.empty() ? mIPAddress : mHostname;
        options.ignoreValidityDates = datesRetry;
        options.allowAnyRoot = mX509entryF == 2;
        std::unique_ptr<PFTlsConnection> tls;
        std::vector<std::vector<uint8_t>> chain;
        int rc = PFTlsConnection::Open(mIPAddress, mPortNo, options, &tls, &chain);
        // With any root allowed, only the registered certificate of this
        // printer is good enough.
        if (rc == kPFTlsNoErr && options.allowAnyRoot && (chain.empty() || !IsEntryX509(chain.front()))) {
            tls.reset();
            rc = kPFTlsCertChainInvalid;
        }
        if (rc == kPFTlsNoErr) {
            if (tls->writeAll(makeRequestMessage(document, operation, true)) != kPFTlsNoErr) return reply;
            // Each read waits at most the connection's wait; a printer that
            // keeps trickling is left after ten times that.
            std::string response;
            auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(10 * options.waitMilliseconds);
            while (std::chrono::steady_clock::now() < deadline && tls->read(&response, 1024) == kPFTlsNoErr) {
            }
            size_t end = response.find("\r\n\r\n");
            if (end != std::string::npos)
                reply->bytes.assign(response.begin() + long(end + 4), response.end());
            return reply;
        }
        if ((rc == kPFTlsCertExpired || rc == kPFTlsCertNotYetValid) && !datesRetryUsed) {
            datesRetryUsed = datesRetry = true;
            continue;
        }

        if (rc == kPFTlsProtocol) std::printf("SSLNewContext error:%d\n", rc);

        // The certificate road.
        if (chain.empty()) {
            std::printf("SSLGetPeerCertificates:%d null\n", rc);
            return reply;
        }
        const std::vector<uint8_t>& cert = chain.front();
        if (mHostname.empty() && !issuerRetryUsed) {
            std::optional<std::string> issuer = PFCertificateIssuerCommonName(cert);
            std::string named, ours;
            if (issuer && !issuer->empty() && PFResolveIPv4(*issuer + ".local", &named) &&
                PFResolveIPv4(mIPAddress, &ours) && named == ours) {
                issuerRetryUsed = true;
                mHostname = *issuer;
                continue;
            }
        }
        if (mX509entryF == 0) {
            if (IsEntryX509(cert)) {
                mX509entryF = 1;
            } else {
                mCertPath = DVGTSaveUnregisteredCertificate(mHostname, cert);
                return reply;
            }
        }
        PFTrustSetting setting = PFTrustStoreGetTrustSetting(trustHost(), cert);
        if (setting == kPFTrustSettingProceed || setting == kPFTrustSettingUnspecified) {
            mX509entryF = 2;
            if (!anyRootRetryUsed) {
                anyRootRetryUsed = true;
                continue;
            }
        } else if (setting == kPFTrustSettingConfirm || setting == kPFTrustSettingDeny) {
            mCertPath = kDVGTCertificateTrustError;
        }
        return reply;
    }
}

std::string SOAPClient::trustHost() const { return mHostname.empty() ? mIPAddress : mHostname; }

bool SOAPClient::IsEntryX509(const std::vector<uint8_t>& certificate) const {
    return PFTrustStoreContainsPrinterCertificate(trustHost(), certificate);
}
