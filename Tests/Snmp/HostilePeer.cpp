/*
 * Runs a small UDP responder on a thread of its own and builds its replies by hand from raw BER.
 * The constructor binds the socket and then starts the thread, where serve() waits for a datagram,
 * counts it and hands it to Answer(), which takes the message apart with Take() and builds the
 * reply with Encode(). The request counter and the stop flag are atomic because the test thread
 * and the serving thread share them. The destructor joins the thread before it closes the socket
 * the thread reads from.
 */
#include "HostilePeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace snmptest {

namespace {

// One BER element: its tag and the bytes of its value.
struct Element {
    uint8_t tag = 0;
    std::string_view value;
};

// Reads the element at the front of `in` and moves past it; none when the
// bytes do not hold a whole element.
std::optional<Element> Take(std::string_view& in) {
    if (in.size() < 2) return std::nullopt;
    Element e{uint8_t(in[0]), {}};
    size_t length = uint8_t(in[1]);
    size_t head = 2;
    if (length & 0x80) {
        // High bit set: the low seven bits say how many length bytes follow, high byte first. For
        // 0x82 0x01 0x2C, count is 2, length becomes 1 << 8 | 0x2C = 300 and head 4. A count of 0
        // or above 2 is refused.
        const size_t count = length & 0x7F;
        if (count == 0 || count > 2 || in.size() < 2 + count) return std::nullopt;
        length = 0;
        for (size_t i = 0; i < count; ++i) length = length << 8 | uint8_t(in[2 + i]);
        head += count;
    }
    // head is at most in.size() here, so the subtraction cannot wrap.
    if (in.size() - head < length) return std::nullopt;
    e.value = in.substr(head, length);
    in.remove_prefix(head + length);
    return e;
}

std::string Encode(uint8_t tag, std::string_view value) {
    std::string out(1, char(tag));
    if (value.size() < 0x80) {
        out += char(value.size());
    } else {
        // Two length bytes even where one would do: 200 bytes are announced as 0x82 0x00 0xC8.
        out += char(0x82);
        out += char(value.size() >> 8);
        out += char(value.size() & 0xFF);
    }
    out.append(value);
    return out;
}

// A single value byte holds -128 to 127, enough for an error status and an index.
std::string Integer(int value) { return Encode(0x02, std::string(1, char(value))); }

// The answer to one GET request: the same version, community and request
// id, the error, and the request's first binding twice.  None for bytes
// that are not a GET request.
std::optional<std::string> Answer(std::string_view datagram, int errorStatus) {
    auto message = Take(datagram);
    if (!message || message->tag != 0x30) return std::nullopt;
    std::string_view body = message->value;
    auto version = Take(body);
    auto community = Take(body);
    auto pdu = Take(body);
    if (!version || !community || !pdu || pdu->tag != 0xA0) return std::nullopt;
    std::string_view fields = pdu->value;
    auto requestID = Take(fields);
    auto status = Take(fields);
    auto index = Take(fields);
    auto bindings = Take(fields);
    if (!requestID || !status || !index || !bindings || bindings->tag != 0x30) return std::nullopt;
    std::string_view list = bindings->value;
    auto first = Take(list);
    if (!first) return std::nullopt;
    const std::string binding = Encode(first->tag, first->value);
    const std::string answer = Encode(0x02, requestID->value) + Integer(errorStatus) + Integer(1) +
                               Encode(0x30, binding + binding);
    return Encode(0x30, Encode(0x02, version->value) + Encode(0x04, community->value) + Encode(0xA2, answer));
}

}  // namespace

HostilePeer::HostilePeer(int port, int errorStatus, int answerLimit)
    : errorStatus_(errorStatus), answerLimit_(answerLimit) {
    fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        if (fd_ >= 0) ::close(fd_);
        throw std::runtime_error("cannot bind the hostile SNMP peer");
    }
    thread_ = std::thread([this] { serve(); });
}

HostilePeer::~HostilePeer() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
}

void HostilePeer::serve() {
    char buffer[2048];
    while (!stop_) {
        pollfd p = {fd_, POLLIN, 0};
        // Wakes at least every 20 milliseconds to look at stop_, which keeps the join in the
        // destructor short.
        if (::poll(&p, 1, 20) <= 0) continue;
        sockaddr_in from = {};
        socklen_t fromLength = sizeof from;
        const ssize_t n = ::recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (n <= 0) continue;
        // Counted before it is parsed, so a malformed datagram counts too. With a limit of 50 the
        // 51st is counted but gets no answer.
        if (++requests_ > answerLimit_) continue;
        if (auto answer = Answer(std::string_view(buffer, size_t(n)), errorStatus_))
            ::sendto(fd_, answer->data(), answer->size(), 0, reinterpret_cast<sockaddr*>(&from), fromLength);
    }
}

}  // namespace snmptest
