// The reachability check's ping runner.
//
// Runs the system's ping tool directly (fork and exec with an argument
// vector, never a shell) as "ping -c 3 -w 5 -- <host>": three echo requests
// within a five-second deadline.  The tool is "/bin/ping" unless
// PDE_PING_TOOL names another program (tests use a stand-in).
#pragma once

#include <string>
#include <vector>

struct PFPingResult {
    bool started = false;       // the tool could be run
    bool allLost = false;       // a line of its output held "100% packet loss"
    bool overTime = false;      // the check took `limitMilliseconds` or more
    std::vector<std::string> lines;  // its output, one entry per line (at most 127 bytes each)
};

std::string PFPingToolPath();
std::vector<std::string> PFPingArguments(const std::string& host);
// Waits for the tool at most `limitMilliseconds` counted from `startMs`
// (a steady-clock millisecond count, see PFMonotonicMilliseconds); a tool
// still running then is stopped and the check counts as over time.
PFPingResult PFRunPing(const std::string& host, long long startMs, int limitMilliseconds = 5000);
long long PFMonotonicMilliseconds();
