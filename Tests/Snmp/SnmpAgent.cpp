/*
 * Starts and stops a real snmpd as a child process, prepares the net-snmp client settings of the
 * test process, and offers a socket that only counts what reaches it. An agent gets a temporary
 * folder with its configuration and log; the log is also the channel back, read once to see that
 * the agent is up and later to count requests. Client and agent meet on one port: ClientPort()
 * chooses it and makes it the client's default, and tests pass it on to the agent or peer they
 * create.
 */
#include "SnmpAgent.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace snmptest {

namespace {

const char* kSnmpd = "/usr/sbin/snmpd";

// mkdtemp writes the chosen name over the X characters in place, so the pattern is copied into a
// writable, zero-terminated buffer. An empty TMPDIR counts as unset.
std::string MakeTempDir(const char* stem) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + stem + "-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) throw std::runtime_error(std::string("mkdtemp: ") + std::strerror(errno));
    return buffer.data();
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << text;
    if (!f) throw std::runtime_error("cannot write " + path);
}

// A file that cannot be opened reads as empty text, which lets the agent's constructor poll a log
// that does not exist yet.
std::string ReadText(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

sockaddr_in Loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// The client folder lives as long as the process.
struct ClientSetup {
    std::string dir;
    int port = 0;
    ClientSetup() {
        dir = MakeTempDir("pde-snmp-client");
        // The port must be known before snmp.conf is written, and the environment must be set
        // before net-snmp first reads its configuration.
        port = PickFreeUdpPort();
        fs::create_directories(dir + "/persist/cert_indexes");  // else net-snmp announces making it
        fs::create_directories(dir + "/mibs");
        // Nothing persists: net-snmp's shutdown at the very end of the
        // process (after this folder is gone) would make it again to save.
        WriteText(dir + "/snmp.conf", "defaultPort " + std::to_string(port) + "\npersistentDir " + dir +
                                          "/persist\nnoPersistentLoad yes\nnoPersistentSave yes\n");
        ::setenv("SNMPCONFPATH", dir.c_str(), 1);
        ::setenv("SNMP_PERSISTENT_DIR", (dir + "/persist").c_str(), 1);
        ::setenv("MIBS", "", 1);
        ::setenv("MIBDIRS", (dir + "/mibs").c_str(), 1);
    }
    ~ClientSetup() {
        // The error_code form does not throw on a file system error, which matters because an
        // exception leaving a destructor ends the process.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

}  // namespace

// Binding to port 0 lets the kernel choose; getsockname then reads the choice back into the same
// address structure.
int PickFreeUdpPort() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    sockaddr_in a = Loopback(0);
    socklen_t len = sizeof a;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot pick a free UDP port");
    }
    ::close(fd);
    return ntohs(a.sin_port);
}

std::vector<AgentValue> ReadAgentOverrides(const std::string& path) {
    std::vector<AgentValue> values;
    std::istringstream lines(ReadText(path));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string override, oid, type, value;
        if (!(words >> override >> oid >> type) || override != "override") continue;
        // The value is the rest of the line after leading blanks, so it may hold spaces; it stays
        // empty when nothing follows the type.
        std::getline(words >> std::ws, value);
        values.push_back({oid, type, value});
    }
    return values;
}

int ClientPort() {
    // Built by the first call and kept until the process exits, so later calls return the same
    // port and leave the environment alone.
    static ClientSetup setup;
    return setup.port;
}

SnmpAgent::SnmpAgent(int port, const std::vector<AgentValue>& values, const std::string& community)
    : port_(port), dir_(MakeTempDir("pde-snmpd")) {
    fs::create_directories(dir_ + "/persist");
    std::string conf = "agentAddress udp:127.0.0.1:" + std::to_string(port) + "\n";
    conf += "rocommunity " + community + " 127.0.0.1\n";
    for (const AgentValue& v : values) conf += "override " + v.oid + " " + v.type + " " + v.value + "\n";
    WriteText(dir_ + "/snmpd.conf", conf);

    const std::string confPath = dir_ + "/snmpd.conf";
    const std::string logPath = dir_ + "/snmpd.log";
    const std::string pidPath = dir_ + "/snmpd.pid";
    const std::string persistEnv = "SNMP_PERSISTENT_DIR=" + dir_ + "/persist";
    const std::string mibDirsEnv = "MIBDIRS=" + dir_;
    // Taken before the fork, for the comparison in the child.
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        // The agent goes with the test process, even when that one crashes.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The death signal covers only a parent that dies after prctl. If the parent was gone
        // before that, getppid() already names another process and the child leaves by itself.
        if (::getppid() != parent) ::_exit(127);
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        // With -f snmpd does not detach, so pid_ stays the agent's own process; -C keeps it from
        // reading the system's configuration files.
        const char* argv[] = {kSnmpd, "-C", "-c", confPath.c_str(), "-f", "-Lf", logPath.c_str(),
                              "-p", pidPath.c_str(), nullptr};
        // A complete environment of its own: the client variables that ClientPort() sets in the
        // test process do not reach the agent.
        const char* envp[] = {"MIBS=", mibDirsEnv.c_str(), persistEnv.c_str(), "PATH=/usr/bin:/bin", nullptr};
        ::execve(kSnmpd, const_cast<char* const*>(argv), const_cast<char* const*>(envp));
        ::_exit(127);
    }
    // Up when it has written its start line; at most five seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Each round looks at the log first, then whether the child has ended, then at the clock, with
    // 10 milliseconds between rounds.
    for (;;) {
        if (ReadText(logPath).find("NET-SNMP version") != std::string::npos) return;
        int status;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            // waitpid has already collected the child, so its process id must not be used again.
            pid_ = -1;
            const std::string log = ReadText(logPath);
            // A constructor that throws gets no destructor call, so the folder is removed here,
            // after the log has been read for the message.
            fs::remove_all(dir_);
            throw std::runtime_error("snmpd ended at start: " + log);
        }
        if (std::chrono::steady_clock::now() > deadline) {
            stop();
            fs::remove_all(dir_);
            throw std::runtime_error("snmpd did not come up");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

SnmpAgent::~SnmpAgent() {
    stop();
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

void SnmpAgent::stop() {
    // Makes a second call harmless, such as the destructor's after a test called stop(). It also
    // keeps -1 away from kill(), which would signal every process the user may signal.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    // Three seconds to end on SIGTERM; then SIGKILL and a blocking wait, so no zombie is left and
    // the port is free on return.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    int status;
    while (::waitpid(pid_, &status, WNOHANG) != pid_) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid_ = -1;
}

// Counts the "Connection from" entries over the whole log at every call, so the number runs from
// the agent's start; a test takes the difference of two calls for one query.
int SnmpAgent::requestCount() const {
    const std::string log = ReadText(dir_ + "/snmpd.log");
    int count = 0;
    for (size_t at = log.find("Connection from"); at != std::string::npos; at = log.find("Connection from", at + 1))
        ++count;
    return count;
}

SilentPeer::SilentPeer(int port) {
    // Non-blocking, so that drain() ends when the queue is empty instead of waiting for another
    // datagram.
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    sockaddr_in a = Loopback(port);
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        if (fd_ >= 0) ::close(fd_);
        throw std::runtime_error("cannot bind the silent peer");
    }
}

SilentPeer::~SilentPeer() {
    if (fd_ >= 0) ::close(fd_);
}

// Reading removes the datagrams from the socket, so the next call starts at zero. An empty
// datagram returns 0 and is counted; a negative result ends the loop.
int SilentPeer::drain() {
    int count = 0;
    char buffer[2048];
    while (::recv(fd_, buffer, sizeof buffer, 0) >= 0) ++count;
    return count;
}

}  // namespace snmptest
