// A UDP peer on 127.0.0.1 that answers every SNMP version 1 request with an
// error: the status it was made with, error index 1, and one more variable
// binding than the request asked for (the request's first binding twice).
// A client that builds its retry from such an answer never runs out of
// bindings; the peer stops answering after `answerLimit` requests, so such
// a client ends in a time-out instead of a hang.
#pragma once

#include <atomic>
#include <thread>

namespace snmptest {

class HostilePeer {
public:
    HostilePeer(int port, int errorStatus, int answerLimit = 50);
    ~HostilePeer();
    HostilePeer(const HostilePeer&) = delete;
    HostilePeer& operator=(const HostilePeer&) = delete;

    // Requests received so far.
    int requests() const { return requests_.load(); }

private:
    void serve();

    int fd_ = -1;
    int errorStatus_;
    int answerLimit_;
    std::atomic<int> requests_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace snmptest
