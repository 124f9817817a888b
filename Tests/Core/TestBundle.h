// Set-up shared by the tests that run the core with a pane table of their
// own: a print session on a queue of the temporary root, the root's Output
// bundle made the core's bundle with a test nib and that table, a print
// window hosting the pane, and scripted input for modal loops.
#pragma once

#include "PDECoreTypes.h"
#include "TestSupport.h"
#include "UI/UIToolkit.h"

#include <deque>
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// A session on the queue, with the PPD installed for it (TempRoot::addQueue)
// and an LPD device URI on the loopback address.
PMPrintSession CreateTestSession(const std::string& queue, const std::string& installedPPD);

// Makes the test program run as the bundle of a pane: before the tests, the
// core's factory takes the pane's name, bundle identifier and code, as the
// bundle's exported factory hands them over (no instance is made).  Call it
// once, at namespace scope: `const auto* env = RunAsPaneBundle(...)`.
::testing::Environment* RunAsPaneBundle(const char* paneName, const char* bundleID, OSType paneCode);

// Copies the nib into the root's Output bundle, registers that bundle as the
// only one and runs the core's factory with the pane table, as the bundle's
// exported factory would.  Answers the factory instance (release it with
// MyIUnknownRelease).
void* RegisterTestPaneBundle(const TempRoot& root, const std::string& nibPath, const PluginVTable* vtable);
// Registers the root's own bundle of the pane (as the built driver holds
// it) as the only one and runs the core's factory with the pane's name,
// bundle identifier, code and table.  Answers the factory instance.
void* RegisterPaneBundle(const TempRoot& root, const char* paneName, const char* bundleID, OSType paneCode,
                         const PluginVTable* vtable);

struct PDECoreContext;

// Edits the PDECustomize.plist of the root's driver folder in place; throws
// std::runtime_error when it does not read or cannot be written.
void EditCustomizeFile(const TempRoot& root, const std::function<void(const CFMutableDictionaryRef& root)>& edit);
// The pane's GetSummaryText as (title, value) pairs; none when it fails.
std::vector<std::pair<std::string, std::string>> TestPaneSummary(PDECoreContext* context);

// Scripted user input for modal loops and alerts while it lives: each step
// gets the waiting window; running out of steps fails the loop.
struct InputScript {
    std::deque<std::function<void(WindowRef)>> steps;
    InputScript();
    ~InputScript();
    InputScript(const InputScript&) = delete;
    InputScript& operator=(const InputScript&) = delete;
    void then(std::function<void(WindowRef)> step) { steps.push_back(std::move(step)); }
};

// A print window ("Print") with one user pane of the largest pane size, and
// the core context of a pane in it: Prologue, Initialize with the session
// and, when asked and Initialize answered 0, Open.  Going: Close (when
// opened), Terminate, the context and the window; the session stays the
// caller's.
class TestPaneHost {
public:
    // paneName: the pane's group in PDECustomize.plist and its stamp name.
    TestPaneHost(const PluginVTable* vtable, PMPrintSession session, bool open = true, bool disableUserPane = false,
                 const char* paneName = "Output");
    ~TestPaneHost();
    TestPaneHost(const TestPaneHost&) = delete;
    TestPaneHost& operator=(const TestPaneHost&) = delete;

    WindowRef window() const { return window_; }
    ControlRef userPane() const { return userPane_; }
    PDECoreContext* context() const { return context_; }
    OSStatus initializeResult() const { return initResult_; }
    bool opened() const { return opened_; }

private:
    WindowRef window_ = nullptr;
    ControlRef userPane_ = nullptr;
    PDECoreContext* context_ = nullptr;
    OSStatus initResult_ = -1;
    bool opened_ = false;
};
