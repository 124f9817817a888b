#include "StampDetail.h"

#include "CFHelpers.h"

namespace {
// The dialogs' detail summaries carry their own colons.
Boolean NoColon(SInt32, SInt32) { return false; }
}  // namespace

const PDEDetailSettingsParams kStampDetailSettings = {
    .windowName = "",
    .viewBrowserID = 2001,
    .groupCapacity = 6,
    .labelColon = NoColon,
};

bool StampDetailIsList(const CFDictionaryRef& paneGroup) {
    CFStringRef type = CFAsString(CFDictionaryGetValue(paneGroup, "DetailViewType"));
    return type && CFStringEqualsIgnoringCase(CFStringUTF8(type), "List");
}
