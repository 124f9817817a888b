// The platform's TLS client (over OpenSSL), and the name resolution it uses.
//
// One connection: a TCP socket to the host and (remapped, see PFHttp.h) port,
// a TLS handshake verified against the trust store's anchors
// (Security/PFTrustStore.h) and the peer name, then bounded reads and writes
// (no read or write waits longer than the connection's wait).  A handshake
// whose verification fails still hands out the peer's certificates, so that
// the caller can decide what to do with them; nothing is sent then.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Result codes, numbered as the platform's secure-transport errors are.
enum : int {
    kPFTlsNoErr = 0,
    kPFTlsIOErr = -36,
    kPFTlsProtocol = -9800,
    kPFTlsWouldBlock = -9803,
    kPFTlsClosedGraceful = -9805,
    kPFTlsClosedAbort = -9806,
    kPFTlsCertChainInvalid = -9807,
    kPFTlsCertExpired = -9814,
    kPFTlsCertNotYetValid = -9815,
    kPFTlsHostNameMismatch = -9843,
};

struct PFTlsOptions {
    std::string peerName;           // checked against the certificate (a name or an IP address)
    bool ignoreValidityDates = false;  // expired and not-yet-valid certificates pass; all else is checked
    bool allowAnyRoot = false;         // a chain need not end at an anchor (dates and name still checked)
    int waitMilliseconds = 3000;       // connect, handshake, each read and write
};

class PFTlsConnection {
public:
    // Connects and runs the handshake.  *peerChain receives the peer's
    // certificates (DER, the peer's own first) whenever a handshake got that
    // far; *out is set only on success (kPFTlsNoErr).
    static int Open(const std::string& host, int port, const PFTlsOptions& options,
                    std::unique_ptr<PFTlsConnection>* out, std::vector<std::vector<uint8_t>>* peerChain);
    ~PFTlsConnection();
    PFTlsConnection(const PFTlsConnection&) = delete;
    PFTlsConnection& operator=(const PFTlsConnection&) = delete;

    int writeAll(const std::string& bytes);
    // Up to `max` bytes appended to *out: kPFTlsNoErr, kPFTlsClosedGraceful at
    // the end of the stream, or another code for a failure or time-out.
    int read(std::string* out, size_t max);

private:
    PFTlsConnection() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// IPv4 address of a name, as dotted text; a dotted address answers itself.
// With a system root set (PDE_SYSTEM_ROOT), names are looked up in
// <root>/etc/hosts only, so tests never ask the network; otherwise the
// system's resolver answers.
bool PFResolveIPv4(const std::string& name, std::string* dotted);
