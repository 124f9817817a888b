// A real SNMP agent (Debian's snmpd) for the tests, and the client-side set-up
// that makes net-snmp deterministic in the test process.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace snmptest {

// The UDP port on 127.0.0.1 that every query of this test process goes to.
// The first call picks a free port, writes a client snmp.conf with that
// "defaultPort" into a temporary folder and points net-snmp at it (no MIB
// loading, temporary persistent folder).  Call it before the first query.
int ClientPort();

// A free UDP port on 127.0.0.1 (bound to port 0, then released).
int PickFreeUdpPort();

struct AgentValue {
    std::string oid;
    std::string type;   // snmpd "override" type: octet_str, integer, object_id, ...
    std::string value;  // as written in the configuration
};

// The "override" lines of an agent fixture (Tests/Fixtures/Snmp/), as the
// host scripts' agent serves them; other lines are skipped.
std::vector<AgentValue> ReadAgentOverrides(const std::string& path);

// snmpd in the foreground on 127.0.0.1:<port>, with a generated configuration
// only.  The constructor waits (bounded) until the agent is up and throws
// std::runtime_error when it does not come up; the destructor stops it.
class SnmpAgent {
public:
    SnmpAgent(int port, const std::vector<AgentValue>& values, const std::string& community = "public");
    ~SnmpAgent();
    SnmpAgent(const SnmpAgent&) = delete;
    SnmpAgent& operator=(const SnmpAgent&) = delete;

    // Requests the agent has received so far (its connection log).
    int requestCount() const;
    void stop();
    int port() const { return port_; }

private:
    int port_;
    std::string dir_;
    pid_t pid_ = -1;
};

// A UDP socket on 127.0.0.1:<port> that takes requests and never answers.
class SilentPeer {
public:
    explicit SilentPeer(int port);
    ~SilentPeer();
    SilentPeer(const SilentPeer&) = delete;
    SilentPeer& operator=(const SilentPeer&) = delete;
    // Datagrams received since the last call.
    int drain();

private:
    int fd_ = -1;
};

// The path of net-snmp's own query tool.
inline const char* kSnmpGetTool = "/usr/bin/snmpget";

}  // namespace snmptest
