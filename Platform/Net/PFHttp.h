// The platform's HTTP layer (over libcurl) and the port remap.
//
// Ports can be remapped from the environment, the way paths are rooted:
// PDE_PORT_REMAP holds "from=to" pairs separated by commas ("80=40123,443=40124");
// every connection this layer (and the TLS layer) opens to port "from" goes
// to port "to" instead.  Nothing else changes: the request line and the Host
// header still name the port the caller asked for.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The port a connection to `port` really uses.
int PFRemapPort(int port);

struct PFHttpRequest {
    std::string method = "GET";      // "GET" or "POST"
    std::string host;                // a name or a numeric address
    int port = 80;
    std::string path = "/";          // sent as is in the request line
    std::vector<std::pair<std::string, std::string>> headers;  // sent as given
    std::string body;                // POST only
    // The wait for the first bytes of the answer, and the longest pause
    // between two pieces of it; the whole exchange may take ten times as
    // long at most.  0 waits without a limit.
    int waitMilliseconds = 3000;
    // The most body bytes taken; an answer that goes on is left unread
    // (status TooLarge).  0 takes any length.
    size_t maxBodyBytes = 0;
};

enum class PFHttpStatus {
    Ok,            // an answer came (whatever its HTTP status); body holds it
    BadRequest,    // the request could not be made (no such URL, no library)
    CannotConnect, // no connection, or it broke before anything was read
    TimedOut,      // nothing (or nothing more) came within the wait
    TooLarge,      // the body went past maxBodyBytes; body holds what was taken
};

struct PFHttpResponse {
    PFHttpStatus status = PFHttpStatus::BadRequest;
    long httpStatus = 0;
    std::string body;  // the body as far as it was read
};

PFHttpResponse PFHttpPerform(const PFHttpRequest& request);
