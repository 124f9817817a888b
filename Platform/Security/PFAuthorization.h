// The stand-in for running a tool with administrator rights.
//
// Only the platform's own administrator tools can be run, by name ("certtool":
// imports a printer certificate into the trust store, see PFTrustStore.h),
// always with an argument vector and never through a shell.  Before a tool
// runs, the installed prompt is asked; without a prompt every request is
// refused as cancelled.  The window toolkit installs its alert as the prompt;
// tests install a scripted answer.
#pragma once

#include "CF/CFBase.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

enum : OSStatus {
    errAuthorizationDenied = -60005,
    errAuthorizationCanceled = -60006,
    errAuthorizationToolExecuteFailure = -60031,
};

struct PFAuthorizationRequest {
    std::string tool;                    // a tool name: "certtool"
    std::vector<std::string> arguments;  // handed over as they are
    std::string message;                 // what the administrator is asked to allow
    std::vector<std::pair<std::string, std::string>> details;  // shown with the message (label, value)
};

enum class PFAuthorizationAnswer { Allow, Cancel };
using PFAuthorizationPrompt = std::function<PFAuthorizationAnswer(const PFAuthorizationRequest&)>;

// Installs the prompt (an empty function removes it); answers the one before.
PFAuthorizationPrompt PFSetAuthorizationPrompt(PFAuthorizationPrompt prompt);

// The program a tool name stands for; "" for a name that is not one of ours.
std::string PFAdministratorToolPath(const std::string& tool);

// Asks the prompt, runs the tool and waits for it: 0 when it ended with
// status 0; errAuthorizationCanceled when the prompt refused;
// errAuthorizationDenied for a tool that is not ours;
// errAuthorizationToolExecuteFailure when it could not be run or was killed;
// otherwise the tool's exit status.
OSStatus PFAuthorizationExecuteWithPrivileges(const PFAuthorizationRequest& request);
