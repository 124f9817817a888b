/*
 * Gives tests the Stamp group of the customisation plist in the source tree, a lookup that
 * resolves a map and a choice through that group, and a print dialog set up for the Stamp pane.
 */
#include "StampDialog.h"

#include "CF/PropertyList.h"
#include "StampCustomize.h"

#include <stdexcept>

CFMutableDictionaryRef BundledStampGroup() {
    PListReadResult read =
        CFPropertyListReadFile(std::string(PDE_SOURCE_DIR) + "/Resources/Driver/Plist/PDECustomize.plist");
    CFMutableDictionaryRef group = CFAsDictionary(CFDictionaryGetValue(CFAsDictionary(read.value), "Stamp"));
    if (!group) throw std::runtime_error("the bundled PDECustomize.plist has no Stamp group");
    return group;
}

StampArgumentLookup LookupIn(const CFDictionaryRef& paneGroup) {
    // Captured by value, so the lookup stays usable when the group passed in was a temporary, as
    // in LookupIn(BundledStampGroup()).
    return [paneGroup](std::string_view map, std::string_view choice) { return StampPpdToPjl(paneGroup, map, choice); };
}

StampDialog::StampDialog(const SnmpDialog::Customize& customize, const std::string& ppdPath)
    : dialog_(std::make_unique<SnmpDialog>("lpd://127.0.0.1/Q7R-3", customize, SnmpDialogPane{"Stamp", ppdPath})) {}

CFMutableDictionaryRef StampDialog::Group(const CFMutableDictionaryRef& root) {
    return CFAsDictionary(CFDictionaryGetValue(root, "Stamp"));
}
