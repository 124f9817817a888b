// Starts and stops the DevGate printer simulator (devgate_sim.py) for a test,
// and reads the requests it logged.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace devgatetest {

struct LoggedRequest {
    std::string requestLine;
    std::vector<std::pair<std::string, std::string>> headers;  // as received
    std::string body;
    std::string header(const std::string& name) const;  // exact name; "" when absent
    // The SOAP operation the request names ("GET" for the description).
    std::string operation() const;
};

// The text of the first element of that name in a request's body, "<none>"
// without one (the tests' look at what was sent, not an XML parser).
std::string ElementText(const std::string& body, const std::string& name);

class Simulator {
public:
    // `scenarioJson` is written to a file under `workDir` and handed over;
    // the driver's DevGate.plist under the current system root supplies the
    // namespace.  Throws std::runtime_error when the simulator does not come
    // up within 10 seconds.
    Simulator(const std::string& workDir, const std::string& scenarioJson = "{}");
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    int httpPort() const { return httpPort_; }
    int httpsPort() const { return httpsPort_; }
    std::vector<LoggedRequest> requests() const;

private:
    int pid_ = -1;
    int httpPort_ = 0;
    int httpsPort_ = 0;
    std::string logDir_;
};

// A loopback port on which nothing listens: bound (so no one else gets it)
// but never listening, for as long as the process runs.
int ClosedLoopbackPort();
// The stand-in ping of the tests.
std::string FakePingPath();
// Runs a program with an argument vector; answers its exit status.
int RunProgram(const std::vector<std::string>& argv);

}  // namespace devgatetest
