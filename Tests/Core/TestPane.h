// A pane table for the core's tests: records every call and lets a test
// script what LoadData and SaveData do.
#pragma once

#include "PDECoreContext.h"
#include "PDECoreTypes.h"
#include "TestSupport.h"

#include <functional>
#include <string>
#include <vector>

struct TestPane {
    std::vector<std::string> calls;  // "LoadData:1", "SaveData:2", ...
    std::function<OSStatus(const CFMutableDictionaryRef&, int)> load;
    std::function<OSStatus(const CFMutableDictionaryRef&, int)> save;
    OSStatus createResult = 0;
    OSStatus summaryResult = 0;
    std::string title = "Test Title";
    bool fillLoadSave = true;
};

// The pane that the table's functions report to.
TestPane& CurrentTestPane();
void ResetTestPane();
// A table with every slot the tests use; LoadData/SaveData empty when the
// current pane's fillLoadSave is false at the time of the call.
const PluginVTable* TestPaneVTable();
const PluginVTable* TestPaneVTableWithoutData();

// One print dialog on a queue of a temporary root: the driver folder seeded,
// the queue's PPD installed and a session made.
class DialogFixture {
public:
    explicit DialogFixture(const std::string& ppdPath = "", const std::string& queue = "Q7R-3");
    ~DialogFixture();
    PMPrintSession session() const { return session_; }
    const TempRoot& root() const { return root_; }
    std::string userPListPath() const;
    std::string adminPListPath() const;
    // Replace the driver's PDECustomize.plist.
    void useCustomize(const std::string& fixture) const;

private:
    TempRoot root_;
    std::string queue_;
    PMPrintSession session_ = nullptr;
};

std::string BundledPPD();
