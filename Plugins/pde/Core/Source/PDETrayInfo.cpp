/*
 * Reads the paper keywords of print sources into plain records, using PPD option tables that the
 * caller lends. Dictionary values are matched against the PPD's choices, gaps can then be filled
 * with the PPD defaults, and a record is shown as numbered text lines. Option keywords, labels and
 * record fields are separate tables joined only by position, so their orders must agree. The rest
 * serves the views' controls: a cache of pop-up item states that detects changes, and the cells
 * and single column of a list.
 */
#include "PDETrayInfo.h"

#include "CF/Bundle.h"
#include "PDEControlEventBridge.h"
#include "PDEPPDOption.h"
#include "PDECustomTicket.h"
#include "PDETextInfo.h"

#include <algorithm>

const std::array<const char*, kTrayInfoOptionCount> kTrayInfoOptionKeywords = {
    "OVInputSlot", "MediaType", "OVMediaColor", "Prepunched", "OVMediaWeight",
};

// The buffer size and the menu length both bound the loop: a menu of 7 items with 5 bytes writes 5
// and answers 5. Menu items count from 1, so byte i belongs to item i + 1.
SInt32 GetPopupButtonItemState(ControlRef popup, SInt32 /*unused*/, UInt8* states, size_t size) {
    if (!popup || !states) return 0;
    MenuRef menu = GetControlPopupMenuHandle(popup);
    if (!menu) return 0;
    const size_t count = std::min<size_t>(CountMenuItems(menu), size);
    for (size_t i = 0; i < count; ++i) states[i] = IsMenuItemEnabled(menu, MenuItemIndex(i + 1)) ? 1 : 0;
    return SInt32(count);
}

// Both vectors get the same length here and keep it, so comparing them later compares states
// alone.
void TrayPopupStates::reset(size_t count) {
    stored_.assign(count, 0);
    current_.assign(count, 0);
}

void TrayPopupStates::read(ControlRef popup) {
    // Cleared first because a menu shorter than the vector leaves the tail unwritten, and old
    // states would survive there.
    std::fill(stored_.begin(), stored_.end(), UInt8(0));
    GetPopupButtonItemState(popup, 0, stored_.data(), stored_.size());
}

bool TrayPopupStates::changed(ControlRef popup) {
    if (current_.empty()) return false;
    std::fill(current_.begin(), current_.end(), UInt8(0));
    GetPopupButtonItemState(popup, 0, current_.data(), current_.size());
    // With 1 1 0 stored and the menu now at 1 0 0, the new states are kept and the answer is true;
    // a second call without a further change answers false.
    if (current_ == stored_) return false;
    stored_ = current_;
    return true;
}

bool TrayPopupStates::enabled(size_t item) const {
    return item >= 1 && item <= stored_.size() && stored_[item - 1] != 0;
}

namespace {

// A keyword with empty text counts as lacking, just like a missing one, so a choice that
// UpdateTrayInfoItem emptied can get the default here.
void FillDefault(CFStringRef& keyword, const PPDUIOption* option) {
    if (keyword && !keyword->text.empty()) return;
    if (option) keyword = PPDUIOptionGetDefaultKey(option);
}

}  // namespace

void UpdateTrayInfoItem(const TrayInfoOptions& options, TrayInfoItem* item, const CFDictionaryRef& source,
                        Boolean withInputSlot) {
    if (!item || !source) return;
    for (size_t o = withInputSlot ? 0 : 1; o < kTrayInfoOptionCount; ++o) {
        const PPDUIOption* option = options[o];
        CFStringRef value = CFAsString(CFDictionaryGetValue(source, kTrayInfoOptionKeywords[o]));
        if (!option || !value) continue;
        // The choice's own keyword is stored instead of the dictionary's text, so the record holds
        // the PPD's spelling; an unmatched value empties the field rather than keeping the old
        // one.
        const SInt16 index = PPDUIOptionKeyToIndex(option, value);
        TrayInfoKeyword(*item, o) = index >= 0 ? PPDUIOptionIndexToKey(option, index) : CFStringRef();
    }
}

void UpdateTrayInfoItemsWithTrayList(const TrayInfoOptions& options, std::span<TrayInfoItem> trays,
                                     const CFDictionaryRef& model) {
    CFDictionaryRef list = CFAsDictionary(CFDictionaryGetValue(model, kPDETrayListSettingKey));
    if (!list) return;
    for (TrayInfoItem& tray : trays) {
        if (!tray.inputSlot) continue;
        if (CFDictionaryRef entry = CFAsDictionary(CFDictionaryGetValue(list, CFStringUTF8(tray.inputSlot))))
            UpdateTrayInfoItem(options, &tray, entry, false);
    }
}

CFStringRef TrayInfoCopyLineText(const TrayInfoOptions& options, const TrayInfoItem& item, SInt32 line,
                                 const CFBundleRef& bundle) {
    static constexpr const char* kLabels[] = {"InputSlot", "MediaType", "MediaColor", "Prepunched", "MediaWeight"};
    static_assert(std::size(kLabels) == kTrayInfoOptionCount);
    if (line == kTrayInfoSeparatorLine) return CFSTR("----------------");
    if (line < 2 || line > 11) return CFStringRef();
    const size_t o = size_t(line - 2) / 2;
    const PPDUIOption* option = options[o];
    if (!option) return CFStringRef();
    if (line % 2 == 0)
        return MyCopyCFStringWithIndent(CFBundleCopyLocalizedString(bundle, kLabels[o], "Core"), 4, true);
    const CFStringRef& keyword = TrayInfoKeyword(item, o);
    return keyword ? MyCopyCFStringWithIndent(PPDUIOptionKeyToAlias(option, keyword), 8, false) : CFStringRef();
}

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

// ------------------------------------------------------------ the list

namespace {
constexpr DataBrowserPropertyID kTrayInfoDataProperty = FourCC("data");
}  // namespace

OSStatus TrayInfoAnswerItemData(EventRef event, const void* view, TrayInfoItemText text) {
    PDEDBItemDataRecord record{};
    OSStatus answer = kPDENoErr;
    if (GetEventParameter(event, kEventParamDirectObject, kPDEBridgeTypeItemData, nullptr, sizeof record, nullptr,
                          &record) == kPDENoErr &&
        !record.setValue) {
        if (record.property != kTrayInfoDataProperty)
            answer = errDataBrowserPropertyNotSupported;
        else if (CFStringRef cell = view && text ? text(view, record.item) : CFStringRef())
            SetDataBrowserItemDataText(record.itemData, cell);
    }
    SetEventParameter(event, kPDEBridgeParamAnswer, typeSInt32, sizeof answer, &answer);
    return kPDENoErr;
}

void TrayInfoEnsureDataColumn(ControlRef list) {
    UInt16 width = 0;
    if (GetDataBrowserTableViewNamedColumnWidth(list, kTrayInfoDataProperty, &width) == kUINoErr) return;
    Rect bounds{0, 0, 0, 0};
    GetControlBounds(list, &bounds);
    // A list 200 wide gets a column of 184; one 20 wide gets the minimum of 16, which also keeps a
    // negative difference out of the UInt16.
    DataBrowserListViewColumnDesc column{kTrayInfoDataProperty, kDataBrowserTextType, 0,
                                         UInt16(std::max(16, bounds.right - bounds.left - 16)), 0, CFStringRef()};
    AddDataBrowserListViewColumn(list, &column, UInt32(-1));
}

// ------------------------------------------------------------ records

CFStringRef& TrayInfoKeyword(TrayInfoItem& item, size_t option) {
    // The order must follow TrayInfoOption; the assertion catches a wrong count but not a swapped
    // pair. The index must be below kTrayInfoOptionCount.
    CFStringRef* fields[] = {&item.inputSlot, &item.mediaType, &item.mediaColor, &item.prepunched,
                             &item.mediaWeight};
    static_assert(std::size(fields) == kTrayInfoOptionCount);
    return *fields[option];
}

const CFStringRef& TrayInfoKeyword(const TrayInfoItem& item, size_t option) {
    return TrayInfoKeyword(const_cast<TrayInfoItem&>(item), option);
}

// The table holds bare pointers, so it is good only while the owned options live and are not
// replaced; an absent option becomes null.
TrayInfoOptions TrayInfoBorrowOptions(const TrayInfoOwnedOptions& owned) {
    TrayInfoOptions table{};
    for (size_t o = 0; o < kTrayInfoOptionCount; ++o) table[o] = owned[o].get();
    return table;
}
