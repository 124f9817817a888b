#include "PDETrayInfo.h"

#include "PDEControlEventBridge.h"
#include "PDEPPDOption.h"

#include <algorithm>

const std::array<const char*, kTrayInfoOptionCount> kTrayInfoOptionKeywords = {
    "OVInputSlot", "MediaType", "OVMediaColor", "Prepunched", "OVMediaWeight",
};

SInt32 GetPopupButtonItemState(ControlRef popup, SInt32 /*unused*/, UInt8* states, size_t size) {
    if (!popup || !states) return 0;
    MenuRef menu = GetControlPopupMenuHandle(popup);
    if (!menu) return 0;
    const size_t count = std::min<size_t>(CountMenuItems(menu), size);
    for (size_t i = 0; i < count; ++i) states[i] = IsMenuItemEnabled(menu, MenuItemIndex(i + 1)) ? 1 : 0;
    return SInt32(count);
}

namespace {

void FillDefault(CFStringRef& keyword, const PPDUIOption* option) {
    if (keyword && !keyword->text.empty()) return;
    if (option) keyword = PPDUIOptionGetDefaultKey(option);
}

}  // namespace

void ValidateTrayTicketItem(const TrayInfoOptions& options, TrayInfoItem* item) {
    if (!item) return;
    FillDefault(item->inputSlot, options[kTrayInfoInputSlot]);
    FillDefault(item->mediaType, options[kTrayInfoMediaType]);
    FillDefault(item->mediaColor, options[kTrayInfoMediaColor]);
    FillDefault(item->prepunched, options[kTrayInfoPrepunched]);
    FillDefault(item->mediaWeight, options[kTrayInfoMediaWeight]);
}

OSStatus DBNotificationEvent(EventHandlerCallRef /*next*/, EventRef event, void* /*userData*/) {
    ControlRef browser = nullptr;
    PDEDBNotificationRecord record{};
    GetEventParameter(event, kEventParamControlRef, typeControlRef, nullptr, sizeof browser, nullptr, &browser);
    GetEventParameter(event, kEventParamDirectObject, kPDEBridgeTypeNotification, nullptr, sizeof record, nullptr,
                      &record);
    return kPDENoErr;
}
