// pdehost's engine in a test: a Host over a freshly prepared system root,
// its output kept, with the bundles named loaded from the built driver.
#pragma once

#include "Bundles.h"
#include "Host.h"
#include "Script.h"
#include "SystemRoot.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace pdehost {

struct HostHarness {
    HostOptions options;
    SystemRoot root;
    BundleSet bundles;
    std::ostringstream out, err;
    Output output{false, out, err};
    std::unique_ptr<Host> host;
    // The root's variables are put back when the harness goes.
    ScopedEnv rootEnv{"PDE_SYSTEM_ROOT", std::nullopt};
    ScopedEnv homeEnv{"PDE_USER_HOME", std::nullopt};

    // With panes, those bundles are loaded and the first print dialog made;
    // scriptPath is where relative file names of actions start ("-": the
    // current folder).
    explicit HostHarness(std::vector<std::string> panes = {}, const std::string& scriptPath = "-") {
        options.driverDir = PDE_DRIVER_DIR;
        options.ppdPath = std::string(PDE_DRIVER_DIR) + "/PPD/Q7R-3.ppd";
        options.scriptPath = scriptPath;
        options.panes = std::move(panes);
        std::string error;
        if (!root.prepare(options, &error)) ADD_FAILURE() << error;
        if (!options.panes.empty() && !bundles.load(root.pluginPath(), options.panes, &error)) ADD_FAILURE() << error;
        host = std::make_unique<Host>(options, root, bundles, output);
        if (!options.panes.empty() && !host->start(&error)) ADD_FAILURE() << error;
    }

    // Runs one script line as line `number`; false when it does not read or fails.
    bool run(const std::string& line, int number = 1) {
        LineParse p = ParseScriptLine(line, number);
        EXPECT_TRUE(p.action) << line << ": " << p.error;
        return p.action && host->run(*p.action);
    }
};

}  // namespace pdehost
