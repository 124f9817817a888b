// A print dialog of the Output pane's bundle (with a test pane table) on a
// queue of the fixture's root, for the conversation driver and the stored
// screen: the session's device URI is the test's, DevGate's customisation
// entries are set by the test, the simulator stands for the printer.
#pragma once

#include "DevGateTestFixture.h"
#include "TestBundle.h"

#include <string>

class SessionTest : public DevGateTest {
protected:
    void TearDown() override { Close(); }

    // Opens the dialog on a queue whose device URI is `uri`.
    void Open(const std::string& uri = "lpd://127.0.0.1/Q7R-3");
    void Close();
    // "DevGate" of the customisation file: the entry type, and the
    // simulator's address and port when given (an empty text removes it).
    void Entry(const std::string& entryType, const std::string& simAddress = "", const std::string& simPort = "");

    std::string adminFile() const { return root.adminPrefs() + "/jp.orvanta.printers.Q7R-3.Q7R-3.plist"; }

    PMPrintSession session = nullptr;
    void* factory = nullptr;
    TestPaneHost* host = nullptr;
};
