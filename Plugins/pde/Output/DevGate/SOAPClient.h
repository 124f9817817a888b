// The DevGate transport: carries one request document to the printer's
// service and brings back the reply body, over HTTP (the platform's HTTP
// layer, at most 3 seconds of waiting) or over HTTPS (our own request
// writing over a TLS connection, with the certificate road: validity-date
// retry, host name from the certificate's issuer, the printer certificates
// registered in the platform's trust store and the user's trust setting).
#pragma once

#include "CF/CFBase.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The host part of an address: an address that starts with a digit is taken
// whole; any other is read as a URL and its host taken, or the whole text
// when it has none.
std::string DVGTHostFromAddress(const char* address);

class SOAPClient {
public:
    // initWithServerName:PortNo:SSL:; none for a missing address.
    static std::unique_ptr<SOAPClient> Create(const char* address, SInt32 port, Boolean ssl);

    // The reply body; none when no reply came (HTTP: nothing within the wait,
    // or no connection).  Over HTTPS every failure answers an empty body and
    // certPath() tells why when the certificate road was the cause.
    CFDataRef sendMessage(const CFDataRef& document, const char* operation, Boolean wait = true);
    CFDataRef sendMessageSSL(const CFDataRef& document, const char* operation, Boolean wait = true);

    const std::optional<std::string>& certPath() const { return mCertPath; }

    const std::string& url() const { return mURL; }
    const std::string& ipAddress() const { return mIPAddress; }
    const std::string& hostname() const { return mHostname; }
    SInt32 port() const { return mPortNo; }
    bool ssl() const { return mSSL != 0; }
    SInt32 x509EntryState() const { return mX509entryF; }

    // The printer's certificate is registered in the trust store for this
    // printer (the host it is known by: its name, else its address).
    bool IsEntryX509(const std::vector<uint8_t>& certificate) const;
    std::string trustHost() const;

    // The request message (request line, headers, body) as sent over HTTPS.
    std::string makeRequestMessage(const CFDataRef& document, const char* operation, bool tls) const;

private:
    SOAPClient() = default;

    std::string mURL;
    std::string mIPAddress;
    std::string mHostname;
    SInt32 mPortNo = 0;
    UInt8 mSSL = 0;
    SInt32 mOsVersion = 0;
    SInt32 mX509entryF = 0;  // 0 not looked up, 1 registered, 2 the user's trust setting allows it
    std::optional<std::string> mCertPath;
    std::string mBaseURI;
};

// Saves an unregistered printer certificate for the registration: into a
// new private folder under the temporary folder, in a file named after the
// printer's host name; none when there is no usable name or the write fails.
std::optional<std::string> DVGTSaveUnregisteredCertificate(const std::string& hostname,
                                                           const std::vector<uint8_t>& der);

// Removes a certificate saved as above, with its folder.
void DVGTRemoveSavedCertificate(const std::string& path);

// The text of the certificate-trust failure in certPath().
inline constexpr const char* kDVGTCertificateTrustError = "certificateTrustError";
