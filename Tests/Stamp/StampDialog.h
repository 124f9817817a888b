// Set-up of the Stamp pane's tests: the bundled "Stamp" group of
// PDECustomize.plist and lookups over its printer-argument maps, and a print
// dialog whose core context carries the pane's name.
#pragma once

#include "SnmpDialog.h"
#include "StampCopyProtectEntry.h"

#include <memory>
#include <string>

// The "Stamp" group of the bundled PDECustomize.plist (a fresh copy).
CFMutableDictionaryRef BundledStampGroup();
// A lookup over the group's "PjlArgument" maps.
StampArgumentLookup LookupIn(const CFDictionaryRef& paneGroup);

// One print dialog on the bundled queue with the Stamp pane's core context;
// the driver's PDECustomize.plist can be edited per test.
class StampDialog {
public:
    explicit StampDialog(const SnmpDialog::Customize& customize = {}, const std::string& ppdPath = "");
    PMPrintSession session() const { return dialog_->session(); }
    const TempRoot& root() const { return dialog_->root(); }
    void customize(const SnmpDialog::Customize& change) const { dialog_->customize(change); }
    // The "Stamp" group of a PDECustomize.plist root being edited.
    static CFMutableDictionaryRef Group(const CFMutableDictionaryRef& root);

private:
    std::unique_ptr<SnmpDialog> dialog_;
};
