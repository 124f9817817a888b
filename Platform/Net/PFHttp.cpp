/*
 * Performs one blocking HTTP exchange per call through libcurl, which is loaded at run time.
 * PFHttpPerform checks the request, turns it into a URL, header lists and options, then hands
 * control to easy_perform. While that runs, three callbacks share one Transfer on the caller's
 * stack: they gather the body, note when bytes arrive, and can end the exchange early. Their flags
 * are then weighed with libcurl's own result to choose the response status.
 */
#include "Net/PFHttp.h"

#include "System/PFLazyLibrary.h"

#include <curl/curl.h>

#include <chrono>
#include <cstdlib>
#include <mutex>

#ifndef PDE_CURL_SONAME
#define PDE_CURL_SONAME "libcurl.so.4"
#endif

namespace {

using Clock = std::chrono::steady_clock;

// The libcurl functions this layer calls, from the library loaded at the
// first request (a process that asks nothing over HTTP never loads it).
struct CurlFunctions {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_perform) easy_perform = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
};

// Every function found and the library set up once; none when libcurl or
// one of its functions is missing (the request then cannot connect).
const CurlFunctions* Curl() {
    static const CurlFunctions* loaded = [] () -> const CurlFunctions* {
        // Both statics last as long as the process, because the pointers stay in use after the
        // lambda ends. The outer static remembers a failure too: after one null answer no later
        // request tries to load again.
        static PFLazyLibrary library(PDE_CURL_SONAME);
        static CurlFunctions f;
        f.global_init = library.function<decltype(f.global_init)>("curl_global_init");
        f.easy_init = library.function<decltype(f.easy_init)>("curl_easy_init");
        f.easy_setopt = library.function<decltype(f.easy_setopt)>("curl_easy_setopt");
        f.easy_perform = library.function<decltype(f.easy_perform)>("curl_easy_perform");
        f.easy_getinfo = library.function<decltype(f.easy_getinfo)>("curl_easy_getinfo");
        f.easy_cleanup = library.function<decltype(f.easy_cleanup)>("curl_easy_cleanup");
        f.slist_append = library.function<decltype(f.slist_append)>("curl_slist_append");
        f.slist_free_all = library.function<decltype(f.slist_free_all)>("curl_slist_free_all");
        if (!f.global_init || !f.easy_init || !f.easy_setopt || !f.easy_perform || !f.easy_getinfo ||
            !f.easy_cleanup || !f.slist_append || !f.slist_free_all)
            return nullptr;
        f.global_init(CURL_GLOBAL_DEFAULT);
        return &f;
    }();
    return loaded;
}

// What the callbacks know about one exchange. They run inside easy_perform on the calling thread,
// so no lock is needed.
struct Transfer {
    std::string* body;
    Clock::time_point start;
    Clock::time_point lastBytes;
    bool gotBytes = false;
    int waitMs = 0;
    bool timedOut = false;
    size_t maxBytes = 0;  // 0: no bound
    bool tooLarge = false;
};

size_t OnWrite(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    t->gotBytes = true;
    t->lastBytes = Clock::now();
    // With maxBytes 10 and 8 bytes held, a piece of 5 exceeds the 2 left, so 2 are kept; a piece
    // of 2 fits exactly and goes on. The subtraction cannot wrap, because the body never exceeds
    // the bound.
    if (t->maxBytes && n > t->maxBytes - t->body->size()) {
        // Past the bound: keep what fits and end the transfer.
        t->body->append(data, t->maxBytes - t->body->size());
        t->tooLarge = true;
        // Taking fewer bytes than offered makes libcurl fail with a write error; tooLarge tells
        // that apart from other failures.
        return 0;
    }
    t->body->append(data, n);
    return n;
}

// Called by libcurl throughout the transfer, also while nothing arrives, so a stalled server is
// noticed. Only received bytes restart the wait: connecting and sending the body use it up. With
// waitMs 3000, a pause of 3000 ms passes and 3001 ms ends the transfer.
int OnProgress(void* user, curl_off_t, curl_off_t now, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    if (t->waitMs <= 0) return 0;
    auto since = now > 0 || t->gotBytes ? t->lastBytes : t->start;
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count();
    if (elapsed > t->waitMs) {
        t->timedOut = true;
        return 1;
    }
    return 0;
}

size_t OnHeader(char*, size_t size, size_t count, void* user) {
    // Header bytes count as bytes of the answer for the wait.
    auto* t = static_cast<Transfer*>(user);
    t->lastBytes = Clock::now();
    t->gotBytes = true;
    return size * count;
}

// Refuses characters that would change how the URL is split: '/', '?' and '#' end the host, and
// '@' turns what precedes it into user information. ':' passes, since numeric IPv6 addresses
// contain it.
bool HostIsSafe(const std::string& host) {
    if (host.empty()) return false;
    for (unsigned char c : host) {
        if (c <= 0x20 || c == 0x7f || c == '/' || c == '?' || c == '#' || c == '@' || c == '\\') return false;
    }
    return true;
}

}  // namespace

// The variable is read anew at each call, and the first matching pair wins. With
// "80=40123,443=40124" and port 443, the first pair is passed over and the second gives 40124.
int PFRemapPort(int port) {
    const char* env = std::getenv("PDE_PORT_REMAP");
    if (!env || !*env) return port;
    std::string s(env);
    size_t pos = 0;
    while (pos <= s.size()) {
        size_t comma = s.find(',', pos);
        std::string pair = s.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        size_t eq = pair.find('=');
        if (eq != std::string::npos) {
            char* end = nullptr;
            long from = std::strtol(pair.c_str(), &end, 10);
            long to = std::strtol(pair.c_str() + eq + 1, nullptr, 10);
            // The first number must run right up to the '=', so "80 =40123" is skipped, as is a
            // target outside 1 to 65535.
            if (end == pair.c_str() + eq && from == port && to > 0 && to < 65536) return int(to);
        }
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
    return port;
}

PFHttpResponse PFHttpPerform(const PFHttpRequest& request) {
    PFHttpResponse response;
    if (!HostIsSafe(request.host) || request.port <= 0 || request.port > 65535) return response;
    const CurlFunctions* api = Curl();
    CURL* curl = api ? api->easy_init() : nullptr;
    if (!curl) return response;

    bool ipv6 = request.host.find(':') != std::string::npos;
    std::string hostPart = ipv6 ? "[" + request.host + "]" : request.host;
    std::string url = "http://" + hostPart + ":" + std::to_string(request.port) + request.path;
    int realPort = PFRemapPort(request.port);
    // The connection goes to the remapped port; the URL (and so the Host
    // header) keeps the port asked for.
    std::string connectTo = hostPart + ":" + std::to_string(request.port) + ":" + hostPart + ":" +
                            std::to_string(realPort);
    curl_slist* connectList = nullptr;
    // An entry reads host:port:connect-host:connect-port; host h with 80 remapped to 40123 gives
    // "h:80:h:40123".
    if (realPort != request.port) connectList = api->slist_append(connectList, connectTo.c_str());

    curl_slist* headers = nullptr;
    for (const auto& [name, value] : request.headers) headers = api->slist_append(headers, (name + ": " + value).c_str());
    // A name with nothing after the colon removes a header libcurl would otherwise add by itself.
    headers = api->slist_append(headers, "Expect:");
    headers = api->slist_append(headers, "Accept:");

    Transfer t;
    t.body = &response.body;
    t.start = t.lastBytes = Clock::now();
    t.waitMs = request.waitMilliseconds;
    t.maxBytes = request.maxBodyBytes;

    api->easy_setopt(curl, CURLOPT_URL, url.c_str());
    api->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http");
    api->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    api->easy_setopt(curl, CURLOPT_PROXY, "");
    api->easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    if (connectList) api->easy_setopt(curl, CURLOPT_CONNECT_TO, connectList);
    api->easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (request.method == "POST") {
        api->easy_setopt(curl, CURLOPT_POST, 1L);
        // libcurl keeps this pointer without copying, so the request's body must stay unchanged
        // until easy_perform returns. The explicit size lets it hold zero bytes.
        api->easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        api->easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    } else {
        api->easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }
    api->easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnWrite);
    api->easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    api->easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    api->easy_setopt(curl, CURLOPT_HEADERDATA, &t);
    api->easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    api->easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    api->easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    // A wait of 3000 ms allows 3000 ms to connect and 30000 ms for the whole exchange.
    if (request.waitMilliseconds > 0) {
        api->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(request.waitMilliseconds));
        api->easy_setopt(curl, CURLOPT_TIMEOUT_MS, 10L * request.waitMilliseconds);
    }

    CURLcode rc = api->easy_perform(curl);
    api->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.httpStatus);
    // The flags come before the general case because a transfer ended by a callback shows up in rc
    // as a write error or an abort, which would otherwise fall through to CannotConnect. A
    // redirect is not followed: it is Ok with its 3xx status.
    if (t.tooLarge) {
        response.status = PFHttpStatus::TooLarge;
    } else if (rc == CURLE_OK) {
        response.status = PFHttpStatus::Ok;
    } else if (t.timedOut || rc == CURLE_OPERATION_TIMEDOUT) {
        response.status = PFHttpStatus::TimedOut;
    } else if (rc == CURLE_URL_MALFORMAT || rc == CURLE_UNSUPPORTED_PROTOCOL || rc == CURLE_OUT_OF_MEMORY) {
        response.status = PFHttpStatus::BadRequest;
    } else {
        response.status = PFHttpStatus::CannotConnect;
    }
    // The handle only points to these lists, so they are freed after the transfer. Freeing a null
    // connectList does nothing.
    api->slist_free_all(headers);
    api->slist_free_all(connectList);
    api->easy_cleanup(curl);
    return response;
}
