/*
 * Opens verified TLS connections over IPv4 and moves bytes through them. Open resolves and
 * connects a non-blocking socket, loads the trust anchors and runs the handshake, during which
 * OnVerify only records what is wrong in the connection's VerifyNotes. Open turns those notes into
 * a result code afterwards and hands the connection out only if none of them is set. The
 * handshake, reads and writes all go through Impl::Drive, which waits on the socket whenever
 * OpenSSL asks for it.
 */
#include "Net/PFTls.h"

#include "Net/PFHttp.h"
#include "Security/PFTrustStore.h"
#include "System/System.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// What verification found wrong with one peer. The flags add up, since OnVerify may run several
// times in a handshake, and Open ranks them at the end.
struct VerifyNotes {
    bool allowAnyRoot = false;
    bool expired = false;
    bool notYetValid = false;
    bool hostMismatch = false;
    bool other = false;
};

// The slot under which each SSL object carries its VerifyNotes; Open reserves it once, before it
// creates an SSL object.
int gNotesIndex = -1;

// Errors that mean the chain does not lead to a known anchor. OnVerify passes over these, and no
// others, when allowAnyRoot is set.
bool IsRootError(int e) {
    return e == X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT || e == X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN ||
           e == X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT || e == X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY ||
           e == X509_V_ERR_CERT_UNTRUSTED || e == X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE;
}

// Notes every verification error and lets the handshake finish, so that the
// peer's certificates can be read; the connection is refused afterwards.
int OnVerify(int ok, X509_STORE_CTX* ctx) {
    if (ok) return 1;
    SSL* ssl = static_cast<SSL*>(X509_STORE_CTX_get_ex_data(ctx, SSL_get_ex_data_X509_STORE_CTX_idx()));
    auto* notes = ssl ? static_cast<VerifyNotes*>(SSL_get_ex_data(ssl, gNotesIndex)) : nullptr;
    // With no notes to write to, the error could not be reported later, so the handshake is
    // stopped here.
    if (!notes) return 0;
    int e = X509_STORE_CTX_get_error(ctx);
    if (e == X509_V_ERR_CERT_HAS_EXPIRED || e == X509_V_ERR_CRL_HAS_EXPIRED) {
        notes->expired = true;
    } else if (e == X509_V_ERR_CERT_NOT_YET_VALID || e == X509_V_ERR_CRL_NOT_YET_VALID) {
        notes->notYetValid = true;
    } else if (e == X509_V_ERR_HOSTNAME_MISMATCH || e == X509_V_ERR_IP_ADDRESS_MISMATCH) {
        notes->hostMismatch = true;
    } else if (!(notes->allowAnyRoot && IsRootError(e))) {
        notes->other = true;
    }
    return 1;
}

bool WaitFor(int fd, short events, int ms) {
    pollfd p{fd, events, 0};
    for (;;) {
        int rc = poll(&p, 1, ms);
        if (rc < 0 && errno == EINTR) continue;
        // An error or hang-up on the socket also counts as ready; the caller's next socket call
        // then reports it.
        return rc > 0;
    }
}

int ConnectSocket(const std::string& host, int port, int waitMs, int* fdOut) {
    std::string dotted;
    if (!PFResolveIPv4(host, &dotted)) return kPFTlsIOErr;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(PFRemapPort(port)));
    if (inet_pton(AF_INET, dotted.c_str(), &a.sin_addr) != 1) return kPFTlsIOErr;
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return kPFTlsIOErr;
    int rc = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    // A non-blocking connect usually ends up here. The socket turns writable when the attempt is
    // over, whether it worked or not, and SO_ERROR tells which.
    if (rc != 0 && errno == EINPROGRESS) {
        int err = 0;
        socklen_t len = sizeof err;
        if (WaitFor(fd, POLLOUT, waitMs) && getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0) rc = 0;
    }
    if (rc != 0) {
        close(fd);
        return kPFTlsIOErr;
    }
    *fdOut = fd;
    return kPFTlsNoErr;
}

}  // namespace

// Owns the socket and the OpenSSL objects. The SSL object points at notes, so both live here and
// keep their address when the owning pointer moves.
struct PFTlsConnection::Impl {
    int fd = -1;
    SSL_CTX* ctx = nullptr;
    SSL* ssl = nullptr;
    int waitMs = 3000;
    VerifyNotes notes;
    // The order matters: SSL_shutdown still writes its closing alert to the socket, so fd is
    // closed last. The checks cover an Open that returned before everything was made.
    ~Impl() {
        if (ssl) {
            SSL_shutdown(ssl);
            SSL_free(ssl);
        }
        if (ctx) SSL_CTX_free(ctx);
        if (fd >= 0) close(fd);
    }
    // Runs one TLS call to its end, waiting on the socket within the bound.
    template <class F>
    int Drive(F call) {
        // Gives the call's positive result, 0 when the peer ended the TLS stream, or -1 on failure
        // or time-out. The call may run several times and must pass the same arguments each time,
        // as OpenSSL requires of a repeated write.
        for (;;) {
            int rc = call();
            if (rc > 0) return rc;
            int e = SSL_get_error(ssl, rc);
            if (e == SSL_ERROR_WANT_READ) {
                if (!WaitFor(fd, POLLIN, waitMs)) return -1;
            } else if (e == SSL_ERROR_WANT_WRITE) {
                if (!WaitFor(fd, POLLOUT, waitMs)) return -1;
            } else if (e == SSL_ERROR_ZERO_RETURN) {
                return 0;
            } else {
                return -1;
            }
        }
    }
};

// Every early return destroys c, and with it whatever Impl holds by then. The outputs are emptied
// first, so a failure never leaves an earlier connection or chain in them.
int PFTlsConnection::Open(const std::string& host, int port, const PFTlsOptions& options,
                          std::unique_ptr<PFTlsConnection>* out, std::vector<std::vector<uint8_t>>* peerChain) {
    if (out) out->reset();
    if (peerChain) peerChain->clear();
    static int once = [] {
        OPENSSL_init_ssl(0, nullptr);
        gNotesIndex = SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
        return 0;
    }();
    (void)once;

    std::unique_ptr<PFTlsConnection> c(new PFTlsConnection());
    c->impl_ = std::make_unique<Impl>();
    Impl& m = *c->impl_;
    m.waitMs = options.waitMilliseconds;
    m.notes.allowAnyRoot = options.allowAnyRoot;
    int rc = ConnectSocket(host, port, m.waitMs, &m.fd);
    if (rc != kPFTlsNoErr) return rc;

    m.ctx = SSL_CTX_new(TLS_client_method());
    if (!m.ctx) return kPFTlsProtocol;
    SSL_CTX_set_min_proto_version(m.ctx, TLS1_2_VERSION);
    X509_STORE* store = SSL_CTX_get_cert_store(m.ctx);
    for (const auto& der : PFTrustStoreCopyAnchors()) {
        // d2i_X509 moves the pointer it is given, hence the copy; an anchor that does not decode
        // is skipped.
        const unsigned char* p = der.data();
        X509* x = d2i_X509(nullptr, &p, long(der.size()));
        if (x) {
            X509_STORE_add_cert(store, x);
            // The store holds its own reference, so this one is given back.
            X509_free(x);
        }
    }
    m.ssl = SSL_new(m.ctx);
    if (!m.ssl) return kPFTlsProtocol;
    SSL_set_ex_data(m.ssl, gNotesIndex, &m.notes);
    SSL_set_verify(m.ssl, SSL_VERIFY_PEER, OnVerify);
    X509_VERIFY_PARAM* param = SSL_get0_param(m.ssl);
    if (options.ignoreValidityDates) X509_VERIFY_PARAM_set_flags(param, X509_V_FLAG_NO_CHECK_TIME);
    in_addr probe{};
    // An IPv4 address is compared with the certificate's address entries and is not sent as the
    // server name, which may hold host names only. With an empty peerName no name check is set up.
    if (inet_pton(AF_INET, options.peerName.c_str(), &probe) == 1) {
        X509_VERIFY_PARAM_set1_ip_asc(param, options.peerName.c_str());
    } else if (!options.peerName.empty()) {
        X509_VERIFY_PARAM_set1_host(param, options.peerName.c_str(), 0);
        SSL_set_tlsext_host_name(m.ssl, options.peerName.c_str());
    }
    SSL_set_fd(m.ssl, m.fd);
    int hs = m.Drive([&] { return SSL_connect(m.ssl); });

    // Copied before the result is judged, so that a refused peer's certificates still reach the
    // caller.
    if (peerChain) {
        STACK_OF(X509)* chain = SSL_get_peer_cert_chain(m.ssl);
        for (int i = 0; chain && i < sk_X509_num(chain); ++i) {
            unsigned char* der = nullptr;
            int n = i2d_X509(sk_X509_value(chain, i), &der);
            if (n > 0) peerChain->emplace_back(der, der + n);
            OPENSSL_free(der);
        }
    }
    // SSL_get_error also looks at the thread's error queue, so entries left here could spoil the
    // reading of a later call.
    ERR_clear_error();
    if (hs <= 0) return m.notes.other || m.notes.expired || m.notes.notYetValid ? kPFTlsCertChainInvalid
                                                                                 : kPFTlsClosedAbort;
    // The order ranks the faults: a certificate that is both expired and issued for another name
    // gives kPFTlsHostNameMismatch, not kPFTlsCertExpired.
    if (m.notes.other) return kPFTlsCertChainInvalid;
    if (m.notes.hostMismatch) return kPFTlsHostNameMismatch;
    if (m.notes.expired) return kPFTlsCertExpired;
    if (m.notes.notYetValid) return kPFTlsCertNotYetValid;
    if (out) *out = std::move(c);
    return kPFTlsNoErr;
}

PFTlsConnection::~PFTlsConnection() = default;

// Empty input succeeds without a write. After an error, part of the bytes may already have been
// sent.
int PFTlsConnection::writeAll(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        int n = impl_->Drive([&] { return SSL_write(impl_->ssl, bytes.data() + done, int(bytes.size() - done)); });
        if (n <= 0) return kPFTlsIOErr;
        done += size_t(n);
    }
    return kPFTlsNoErr;
}

// Appends to *out and leaves it untouched unless bytes arrived. A time-out and a broken connection
// both give kPFTlsIOErr.
int PFTlsConnection::read(std::string* out, size_t max) {
    std::string buffer(max, '\0');
    int n = impl_->Drive([&] { return SSL_read(impl_->ssl, buffer.data(), int(max)); });
    ERR_clear_error();
    if (n == 0) return kPFTlsClosedGraceful;
    if (n < 0) return kPFTlsIOErr;
    out->append(buffer.data(), size_t(n));
    return kPFTlsNoErr;
}

bool PFResolveIPv4(const std::string& name, std::string* dotted) {
    in_addr a{};
    if (inet_pton(AF_INET, name.c_str(), &a) == 1) {
        *dotted = name;
        return true;
    }
    if (name.empty()) return false;
    if (!PFSystemRoot().empty()) {
        std::ifstream in(PFResolvePath("/etc/hosts"));
        std::string line;
        while (std::getline(in, line)) {
            line = line.substr(0, line.find('#'));
            std::istringstream words(line);
            std::string address, alias;
            // Blank lines and lines with an IPv6 address are skipped here. The first line that
            // lists the name wins.
            if (!(words >> address) || inet_pton(AF_INET, address.c_str(), &a) != 1) continue;
            while (words >> alias)
                if (CFStringEqualsIgnoringCase(alias, name)) {
                    *dotted = address;
                    return true;
                }
        }
        // Reached only when the hosts file has no entry for the name, so an entry for localhost
        // there takes precedence.
        if (CFStringEqualsIgnoringCase(name, "localhost")) {
            *dotted = "127.0.0.1";
            return true;
        }
        return false;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &res) != 0 || !res) return false;
    char text[INET_ADDRSTRLEN] = {};
    // The cast holds because the hints ask for AF_INET alone; the first answer is used.
    inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr, text, sizeof text);
    freeaddrinfo(res);
    *dotted = text;
    return true;
}
