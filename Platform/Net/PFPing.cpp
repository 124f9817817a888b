/*
 * Runs the ping tool as a child process and collects what it prints, all under one deadline
 * counted from the caller's startMs. PFRunPing forks, reads one pipe that carries both of the
 * child's output streams, and passes the bytes to TakeLines, which cuts them into lines. Once
 * reading ends it reaps the child, killing it first if the deadline has passed.
 */
#include "Net/PFPing.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

long long PFMonotonicMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string PFPingToolPath() {
    const char* env = std::getenv("PDE_PING_TOOL");
    if (env && *env) return env;
    return "/bin/ping";
}

std::vector<std::string> PFPingArguments(const std::string& host) {
    // "--" ends the options, so a host text can never be read as one.
    return {"ping", "-c", "3", "-w", "5", "--", host};
}

namespace {

// Moves finished lines out of pending and leaves an unfinished tail for the next read: "ab", a
// line feed and "cd" yield "ab" and keep "cd", which a call with flush then takes as the last
// line.
void TakeLines(std::string& pending, PFPingResult& result, bool flush) {
    size_t nl;
    while ((nl = pending.find('\n')) != std::string::npos || (flush && !pending.empty())) {
        std::string line = nl == std::string::npos ? pending : pending.substr(0, nl);
        pending.erase(0, nl == std::string::npos ? pending.size() : nl + 1);
        // Long lines are read in pieces of 127 bytes, as a fixed line buffer would.
        for (size_t at = 0; at < line.size() || at == 0; at += 127) {
            std::string piece = line.substr(at, 127);
            if (piece.find("100% packet loss") != std::string::npos) result.allLost = true;
            result.lines.push_back(piece);
            if (line.size() <= 127) break;
        }
    }
}

}  // namespace

PFPingResult PFRunPing(const std::string& host, long long startMs, int limitMilliseconds) {
    PFPingResult result;
    std::string tool = PFPingToolPath();
    std::vector<std::string> args = PFPingArguments(host);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return result;
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return result;
    }
    if (pid == 0) {
        // The dup2 copies do not inherit close-on-exec, so they outlive execv while both original
        // pipe ends close.
        dup2(fds[1], STDOUT_FILENO);
        dup2(fds[1], STDERR_FILENO);
        int devnull = open("/dev/null", O_RDONLY);
        if (devnull >= 0) dup2(devnull, STDIN_FILENO);
        execv(tool.c_str(), argv.data());
        _exit(127);
    }
    // The parent's copy of the write end has to go, or read would never report the end of the
    // output.
    close(fds[1]);
    result.started = true;

    std::string pending;
    char buffer[512];
    bool open = true;
    while (open) {
        long long left = startMs + limitMilliseconds - PFMonotonicMilliseconds();
        if (left <= 0) {
            result.overTime = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        int rc = poll(&p, 1, int(left));
        if (rc < 0 && errno == EINTR) continue;
        if (rc == 0) continue;  // the deadline is checked above
        ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            open = false;
            break;
        }
        pending.append(buffer, size_t(n));
        TakeLines(pending, result, false);
    }
    TakeLines(pending, result, true);
    close(fds[0]);
    int status = 0;
    for (;;) {
        // The child is not reaped yet, so its pid cannot belong to another process. Without a
        // kill, WNOHANG and the 10 ms sleep keep the clock in view for a child that closed its
        // output but still runs.
        if (result.overTime) kill(pid, SIGKILL);
        pid_t done = waitpid(pid, &status, result.overTime ? 0 : WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR)) break;
        if (done == 0) {
            if (PFMonotonicMilliseconds() - startMs >= limitMilliseconds) {
                result.overTime = true;
            } else {
                usleep(10000);
            }
        }
    }
    if (PFMonotonicMilliseconds() - startMs >= limitMilliseconds) result.overTime = true;
    return result;
}
