// Starting another application (a Process Manager stand-in).  The
// application is an executable file; it runs as a process of its own next
// to the printing application, which goes on at once.
#pragma once

#include "CF/CFBase.h"

#include <string>
#include <sys/types.h>

// Launch control flags: the caller keeps running, and no document is
// opened.  Without launchContinue the real system quits the caller; here
// the caller always keeps running.
enum : UInt16 {
    launchContinue = 0x4000,
    launchNoFileFlags = 0x0800,
};

enum : OSErr {
    kPFLaunchNoSuchApplication = -43,  // no file at the path (fnfErr)
    kPFLaunchNotAnApplication = -10661,  // the file is no executable
    kPFLaunchFailed = -60,
};

struct LaunchParamBlockRec {
    std::string applicationPath;  // an absolute path, resolved under the system root
    UInt16 launchControlFlags = launchContinue | launchNoFileFlags;
    pid_t launchProcessID = 0;  // out: the new process
};

// Starts the application directly (no shell: the path is the program, it
// gets no arguments but its own name) with the caller's environment.  The
// new process is reaped when it ends, without the caller waiting for it.
// Each launch, and its failure with the reason, is written to standard
// error.  0, or one of the errors above.
OSErr LaunchApplication(LaunchParamBlockRec* block);
