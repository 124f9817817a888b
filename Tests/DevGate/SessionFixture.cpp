/*
 * Opens and closes a test dialog whose session, factory and host are raw handles owned by the
 * fixture. Open starts with Close and Close nulls each handle, so a test can open repeatedly and
 * TearDown can follow an explicit Close.
 */
#include "SessionFixture.h"

#include "PDEPlugin.h"
#include "TestPane.h"

void SessionTest::Open(const std::string& uri) {
    Close();
    ResetTestPane();
    PMSessionOptions options;
    options.queueName = "Q7R-3";
    options.deviceURI = uri;
    options.ppdPath = root.addQueue("Q7R-3", BundledPPD());
    session = PMCreateSession(options);
    factory = RegisterTestPaneBundle(root, std::string(PDE_SOURCE_DIR) + "/Resources/Output/Resources/Output.nib",
                                     TestPaneVTable());
    host = new TestPaneHost(TestPaneVTable(), session, false);
    // A failed ASSERT returns from Open only; the calling test carries on.
    ASSERT_EQ(host->initializeResult(), 0);
}

void SessionTest::Close() {
    // The host was built on the session, so it goes first.
    delete host;
    host = nullptr;
    if (session) PMRelease(session);
    session = nullptr;
    if (factory) MyIUnknownRelease(factory);
    factory = nullptr;
}

void SessionTest::Entry(const std::string& entryType, const std::string& simAddress, const std::string& simPort) {
    EditCustomizeFile(root, [&](const CFMutableDictionaryRef& customize) {
        // The new group replaces the former "DevGate" whole, so entries from an earlier call do
        // not linger.
        CFMutableDictionaryRef group = CFDictionaryCreateMutable();
        if (!entryType.empty()) CFDictionarySetValue(group, "EntryType", CFSTR(entryType));
        if (!simAddress.empty()) CFDictionarySetValue(group, "SimIPAddress", CFSTR(simAddress));
        if (!simPort.empty()) CFDictionarySetValue(group, "SimPortNo", CFSTR(simPort));
        CFDictionarySetValue(customize, "DevGate", group);
    });
}
