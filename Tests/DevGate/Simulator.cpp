/*
 * Runs the printer simulator as a python3 child process and reads back what it logged. The
 * constructor writes the scenario, starts the child and blocks until it reports its ports on
 * standard output; the destructor ends and reaps it. Requests are parsed afresh from the log
 * folder at each call, so a test sees those logged so far. The same spawning helper also runs
 * ordinary programs to completion.
 */
#include "Simulator.h"

#include "TestSupport.h"
#include "PDEPreferences.h"
#include "System/System.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace devgatetest {

namespace fs = std::filesystem;

// Names are compared with exact case and the first match wins; an absent header gives an empty
// text.
std::string LoggedRequest::header(const std::string& name) const {
    for (const auto& [k, v] : headers)
        if (k == name) return v;
    return {};
}

// An action "urn:x#Get" gives "Get". Without a '#', rfind returns npos and adding 1 wraps to 0, so
// the whole action is kept.
std::string LoggedRequest::operation() const {
    std::string action = header("SOAPACTION");
    return action.empty() ? "GET" : action.substr(action.rfind('#') + 1);
}

std::string ElementText(const std::string& body, const std::string& name) {
    const std::string open = "<" + name + ">", close = "</" + name + ">";
    size_t a = body.find(open);
    if (a == std::string::npos) return "<none>";
    a += open.size();
    size_t b = body.find(close, a);
    return b == std::string::npos ? "<none>" : body.substr(a, b - a);
}

static pid_t Spawn(const std::vector<std::string>& args, int* stdoutFd) {
    int fds[2] = {-1, -1};
    // Both pipe ends close in the child at exec, but the copy dup2 makes on standard output does
    // not inherit the flag and stays open.
    if (stdoutFd && pipe2(fds, O_CLOEXEC) != 0) return -1;
    std::vector<char*> argv;
    std::vector<std::string> copy = args;
    // The pointers refer into the strings of copy, which must therefore outlive execvp.
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        if (stdoutFd) dup2(fds[1], STDOUT_FILENO);
        execvp(argv[0], argv.data());
        // Reached only when exec failed. _exit skips the exit handlers and stdio buffers inherited
        // from the test process.
        _exit(127);
    }
    if (stdoutFd) {
        // With the parent's write end closed, a child that dies gives end of file instead of
        // leaving the reader waiting.
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            return -1;
        }
        *stdoutFd = fds[0];
    }
    return pid;
}

Simulator::Simulator(const std::string& workDir, const std::string& scenarioJson) {
    fs::create_directories(workDir);
    std::string config = workDir + "/scenario.json";
    WriteFile(config, scenarioJson);
    logDir_ = workDir + "/requests";
    std::string plist = PFResolvePath(std::string(kPDEDriverFolder) + "/Plist/DevGate.plist");
    int out = -1;
    pid_ = Spawn({"python3", std::string(PDE_SOURCE_DIR) + "/Tests/DevGate/devgate_sim.py", "--plist", plist,
                  "--config", config, "--log", logDir_},
                 &out);
    if (pid_ < 0) throw std::runtime_error("simulator: cannot start python3");
    std::string line;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The line may arrive in pieces, so reading goes on until a newline, end of file or the
    // ten-second deadline. Each poll waits only for the time left, and every way out is judged by
    // the sscanf below.
    while (line.find('\n') == std::string::npos) {
        int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                           .count());
        if (left <= 0) break;
        pollfd p{out, POLLIN, 0};
        if (poll(&p, 1, left) <= 0) continue;
        char buf[256];
        ssize_t n = read(out, buf, sizeof buf);
        if (n <= 0) break;
        line.append(buf, size_t(n));
    }
    close(out);
    if (std::sscanf(line.c_str(), "READY http=%d https=%d", &httpPort_, &httpsPort_) != 2) {
        // A constructor that throws gets no destructor call, so the child is killed and reaped
        // here.
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        throw std::runtime_error("simulator did not come up: " + line);
    }
}

Simulator::~Simulator() {
    if (pid_ <= 0) return;
    // The child gets 200 waits of 10 ms, about two seconds, to end by itself before SIGKILL.
    kill(pid_, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}

std::vector<LoggedRequest> Simulator::requests() const {
    std::vector<std::string> names;
    if (fs::exists(logDir_))
        for (const auto& e : fs::directory_iterator(logDir_))
            if (e.path().extension() == ".req") names.push_back(e.path().string());
    // Directory iteration has no defined order; the file names decide the order of the result.
    std::sort(names.begin(), names.end());
    std::vector<LoggedRequest> result;
    for (const auto& name : names) {
        std::string raw = ReadFile(name);
        LoggedRequest r;
        // Without a blank line the whole text counts as head and the body is empty.
        size_t end = raw.find("\r\n\r\n");
        std::string head = raw.substr(0, end);
        r.body = end == std::string::npos ? "" : raw.substr(end + 4);
        size_t pos = head.find("\r\n");
        r.requestLine = head.substr(0, pos);
        // pos stands on the line break before the next header. The last header has no break after
        // it, so next is npos, the rest is taken and the loop ends.
        while (pos != std::string::npos) {
            size_t next = head.find("\r\n", pos + 2);
            std::string h = head.substr(pos + 2, next == std::string::npos ? std::string::npos : next - pos - 2);
            size_t colon = h.find(": ");
            if (colon != std::string::npos) r.headers.emplace_back(h.substr(0, colon), h.substr(colon + 2));
            pos = next;
        }
        result.push_back(std::move(r));
    }
    return result;
}

int ClosedLoopbackPort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname then reads back.
    a.sin_port = 0;
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    // The socket stays open (and not listening) until the process ends, so
    // connections to the port are refused and no test server can take it.
    return ntohs(a.sin_port);
}

std::string FakePingPath() { return std::string(PDE_SOURCE_DIR) + "/Tests/DevGate/fake-ping"; }

int RunProgram(const std::vector<std::string>& argv) {
    pid_t pid = Spawn(argv, nullptr);
    if (pid < 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // A program that could not be executed gives 127, one ended by a signal -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace devgatetest
