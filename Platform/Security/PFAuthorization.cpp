/*
 * Runs a named administrator tool as a child process once the installed prompt has allowed it, and
 * turns the way the child ended into a status. The name is resolved first, so an unknown tool is
 * refused without asking. The prompt is one process-wide function guarded by a mutex.
 */
#include "Security/PFAuthorization.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

#ifndef PDE_CERTTOOL_PATH
#define PDE_CERTTOOL_PATH ""
#endif

namespace {

std::mutex gPromptLock;
PFAuthorizationPrompt gPrompt;

}  // namespace

PFAuthorizationPrompt PFSetAuthorizationPrompt(PFAuthorizationPrompt prompt) {
    std::lock_guard<std::mutex> lock(gPromptLock);
    std::swap(gPrompt, prompt);
    return prompt;
}

std::string PFAdministratorToolPath(const std::string& tool) {
    if (tool == "certtool") return PDE_CERTTOOL_PATH;
    return {};
}

OSStatus PFAuthorizationExecuteWithPrivileges(const PFAuthorizationRequest& request) {
    std::string path = PFAdministratorToolPath(request.tool);
    if (path.empty()) return errAuthorizationDenied;
    PFAuthorizationPrompt prompt;
    {
        std::lock_guard<std::mutex> lock(gPromptLock);
        // Copied so that the prompt runs without the lock; it may then call
        // PFSetAuthorizationPrompt itself without a deadlock.
        prompt = gPrompt;
    }
    if (!prompt || prompt(request) != PFAuthorizationAnswer::Allow) return errAuthorizationCanceled;

    std::vector<std::string> args = request.arguments;
    args.insert(args.begin(), request.tool);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid < 0) return errAuthorizationToolExecuteFailure;
    if (pid == 0) {
        int devnull = open("/dev/null", O_RDONLY);
        if (devnull >= 0) dup2(devnull, STDIN_FILENO);
        execv(path.c_str(), argv.data());
        // Reached only when execv fails; the parent reads 127 as a tool that could not be run.
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return errAuthorizationToolExecuteFailure;
    }
    if (!WIFEXITED(status)) return errAuthorizationToolExecuteFailure;
    int code = WEXITSTATUS(status);
    return code == 127 ? errAuthorizationToolExecuteFailure : OSStatus(code);
}
