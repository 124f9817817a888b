/*
 * Checks a program path, starts the program with posix_spawn and hands its process id to a
 * detached thread that waits for its end. Failures are logged and returned as an error code, and
 * launchProcessID is written only after a successful spawn.
 */
#include "System/PFLaunch.h"

#include "System/System.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

void Log(const std::string& line) { PFWriteStandardError("LaunchApplication: " + line + "\n"); }

// Waits for the process on a thread of its own, so it leaves no zombie and
// the caller never waits.
void ReapLater(pid_t pid) {
    // pid is captured by value because the thread can outlive this call.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

}  // namespace

OSErr LaunchApplication(LaunchParamBlockRec* block) {
    if (!block || block->applicationPath.empty() || block->applicationPath[0] != '/') {
        Log("no application path");
        return paramErr;
    }
    const std::string path = PFResolvePath(block->applicationPath);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        Log("cannot start \"" + block->applicationPath + "\": " + std::strerror(errno));
        return kPFLaunchNoSuchApplication;
    }
    // The regular-file test is needed because access also grants X_OK for a folder that may be
    // searched.
    if (!S_ISREG(info.st_mode) || ::access(path.c_str(), X_OK) != 0) {
        Log("cannot start \"" + block->applicationPath + "\": not an executable file");
        return kPFLaunchNotAnApplication;
    }

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A process of its own: its own session, and no signal blocked that the
    // caller happens to block.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    // The signal mask set above takes effect only because POSIX_SPAWN_SETSIGMASK is among the
    // flags.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);
    char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    const int err = ::posix_spawn(&pid, path.c_str(), nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    // posix_spawn returns the error number itself, so the logged reason comes from err and not
    // from errno.
    if (err != 0) {
        Log("cannot start \"" + block->applicationPath + "\": " + std::strerror(err));
        return kPFLaunchFailed;
    }
    block->launchProcessID = pid;
    ReapLater(pid);
    Log("started \"" + block->applicationPath + "\" (process " + std::to_string(pid) + ")");
    return noErr;
}
