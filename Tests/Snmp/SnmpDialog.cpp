/*
 * Sets up one print dialog for a test in a fixed order: seed the driver folder, edit its
 * PDECustomize.plist, add the queue, create the session, then create and initialize the core
 * context on it. The edits go through customize(), which rewrites the file on disk, so a test can
 * change settings again while the dialog is open. The free functions are the edits that tests pass
 * to it.
 */
#include "SnmpDialog.h"

#include "CF/PropertyList.h"
#include "TestPane.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A missing group is linked into its parent before it is returned, so what the caller then sets in
// it lands in the tree that gets written.
CFMutableDictionaryRef Group(const CFMutableDictionaryRef& parent, const char* key) {
    CFMutableDictionaryRef group = CFAsDictionary(CFDictionaryGetValue(parent, key));
    if (!group) {
        group = CFDictionaryCreateMutable();
        CFDictionarySetValue(parent, key, group);
    }
    return group;
}

}  // namespace

void SetTimeout(const CFMutableDictionaryRef& root, const char* group, const char* key, int value) {
    CFDictionarySetValue(Group(Group(root, "Timeout"), group), key, CFNumberCreateInt(value));
}

void RemoveGroup(const CFMutableDictionaryRef& root, const char* group) { CFDictionaryRemoveValue(root, group); }

void SetPrinterInfo(const CFMutableDictionaryRef& root, const char* key, const CFTypeRef& value) {
    CFDictionarySetValue(Group(root, "PrinterInfo"), key, value);
}

SnmpDialog::SnmpDialog(const std::string& deviceURI, const Customize& change, const SnmpDialogPane& pane) {
    root_.seedDriver();
    customize([&](const CFMutableDictionaryRef& root) {
        // Room for a loaded machine (sanitizers, parallel tests): a real agent
        // answers well within this; tests of the time-out set their own.
        SetTimeout(root, "SNMP", "Count", 2);
        // Count is the number of retries after the first try: 2 with 600 milliseconds allows three
        // tries, about 1.8 seconds. The caller's change runs afterwards and can replace or remove
        // both.
        SetTimeout(root, "SNMP", "MilliSecond", 600);
        if (change) change(root);
    });
    PMSessionOptions options;
    options.queueName = "Q7R-3";
    options.deviceURI = deviceURI;
    options.ppdPath = root_.addQueue("Q7R-3", pane.ppdPath.empty() ? BundledPPD() : pane.ppdPath);
    session_ = PMCreateSession(options);
    ResetTestPane();
    context_ = PDECoreCreateContext(CFSTR(pane.name), TestPaneVTableWithoutData());
    if (!context_ || PDECoreOnInitialize(context_, nullptr, nullptr, nullptr, session_) != 0)
        throw std::runtime_error("the print dialog did not initialize");
}

SnmpDialog::~SnmpDialog() {
    // The context is released through its session, so this has to come before the session itself
    // is released.
    PDECoreReleaseContextArgument(session_);
    PMRelease(session_);
}

void SnmpDialog::customize(const Customize& change) const {
    const std::string path = root_.driver() + "/Plist/PDECustomize.plist";
    PListReadResult read = CFPropertyListReadFile(path);
    CFMutableDictionaryRef root = CFAsDictionary(read.value);
    if (!root) throw std::runtime_error("no PDECustomize.plist in the driver folder");
    change(root);
    if (!CFPropertyListWriteFile(root, path)) throw std::runtime_error("cannot write " + path);
}
