#include "StampDetail.h"

#include "CFHelpers.h"

namespace {
// The dialogs' detail summaries carry their own colons.  A change of values
// alone redraws the rows in place; a change of features or of a block's
// rows rebuilds them.
Boolean NoColon(SInt32, SInt32) { return false; }
}  // namespace

const PDEDetailSettingsParams kStampDetailSettings = {
    .windowName = "",
    .viewBrowserID = 2001,
    .groupCapacity = 6,
    .labelColon = NoColon,
    .keepsUnchangedRows = true,
};

bool StampDetailIsList(const CFDictionaryRef& paneGroup) {
    CFStringRef type = CFAsString(CFDictionaryGetValue(paneGroup, "DetailViewType"));
    return type && CFStringEqualsIgnoringCase(CFStringUTF8(type), "List");
}
