/*
 * Fills a data browser with one group of rows per tray, built from the printer's PPD options and
 * the print session's model dictionary. Initializing builds the option table and tray items, reads
 * the stored choices, then binds the pop-up and the list; updating reads the choices again and
 * either rebuilds the rows or redraws them. The list holds only numeric item ids, and the text is
 * worked out from the view when an item-data event asks for it. The row builder and the text
 * lookup must therefore agree on the numbering. Refreshes do nothing until initialization has set
 * inUse, and finalizing clears it.
 */
#include "TrayDetail.h"

#include "CF/Bundle.h"
#include "PDEControlEventBridge.h"
#include "PDEControlToolkit.h"
#include "PDECoreContext.h"
#include "PDECustomControlTicket.h"
#include "PDECustomTicket.h"
#include "PDEPPDAccess.h"
#include "PDEPlugin.h"
#include "TrayPlugin.h"

#include <algorithm>
#include <cups/ppd.h>

namespace {

constexpr SInt32 kListID = 2001;
constexpr SInt32 kPopupID = 2002;

const PPDUIOption* InputSlot(const TrayDetailView* view) { return view->options[kTrayInfoInputSlot].get(); }

// The search starts at the media type, past the paper source, so a PPD with a paper source alone
// does not count.
bool HasMediaOption(const TrayDetailView* view) {
    return std::any_of(view->options.begin() + kTrayInfoMediaType, view->options.end(),
                       [](const auto& option) { return option != nullptr; });
}

bool CurrentIsAuto(const TrayDetailView* view) {
    // The key is tested first because the job may have no paper source; that counts as not Auto.
    return view->current.inputSlot && CFStringEqualsIgnoringCase(CFStringUTF8(view->current.inputSlot), "Auto");
}

// Tray k (from 1) is item k + 1 of the paper-source menu.
void TakeTrayStates(TrayDetailView* view) {
    // The index is the choice's position in the PPD option, from 0, while menu items count from 1:
    // the tray with index 1 reads the state of item 2.
    for (TrayInfoItem& tray : view->trays) tray.enabled = view->states.enabled(size_t(tray.index) + 1) ? 1 : 0;
}

// The rows of one group: its name, a label and a value row per media option
// the PPD has, the separator.
void AddGroup(std::vector<DataBrowserItemID>& rows, const TrayDetailView* view, DataBrowserItemID group) {
    // Group 2 has base 200: its name is 201, the media type's label and value are 202 and 203, and
    // the separator is 210.
    const DataBrowserItemID base = group * kTrayDetailGroupStep;
    rows.push_back(base + kTrayDetailName);
    for (size_t o = kTrayInfoMediaType; o < kTrayInfoOptionCount; ++o) {
        // A missing option leaves a gap in the numbers instead of moving later rows up, so a row
        // number means the same option with every PPD.
        if (!view->options[o]) continue;
        const auto label = DataBrowserItemID(2 * o);  // 2, 4, 6, 8
        rows.push_back(base + label);
        rows.push_back(base + label + 1);
    }
    rows.push_back(base + kTrayDetailSeparator);
}

void MyBrowserAddItem(ControlRef list, const TrayDetailView* view) {
    // A count of 0 with a null array removes all the items, so the ids added below cannot collide
    // with old ones.
    RemoveDataBrowserItems(list, kDataBrowserNoItem, 0, nullptr, kDataBrowserItemNoProperty);
    std::vector<DataBrowserItemID> rows;
    if (view->autoGroup && CurrentIsAuto(view)) AddGroup(rows, view, 0);
    // The group number comes from the tray's place in the vector, not from a count of enabled
    // trays. If tray 1 is disabled, tray 2 still gets group 2, which the text lookup turns back
    // into trays[1].
    for (size_t k = 0; k < view->trays.size(); ++k)
        if (view->trays[k].enabled) AddGroup(rows, view, DataBrowserItemID(k + 1));
    AddDataBrowserItems(list, kDataBrowserNoItem, UInt32(rows.size()), rows.data(), kDataBrowserItemNoProperty);
}

// The list's item-data requests ('OsHp' kind 5): a row's text for 'data'.
OSStatus DBSetGetItemDataEvent(EventHandlerCallRef, EventRef event, void* userData) {
    return TrayInfoAnswerItemData(event, userData, [](const void* view, DataBrowserItemID item) {
        return TrayDetailCopyItemText(static_cast<const TrayDetailView*>(view), item);
    });
}

}  // namespace

TrayInfoOptions TrayDetailView::optionTable() const { return TrayInfoBorrowOptions(options); }

namespace {


// The item's keywords as the dictionary holds them, not mapped through the
// PPD: a value that is no choice shows no text.  Each option the PPD has
// takes the dictionary's string, or none.
void TakeAsStored(const TrayDetailView* view, TrayInfoItem* item, const CFDictionaryRef& source, size_t first) {
    for (size_t o = first; o < kTrayInfoOptionCount; ++o)
        if (view->options[o]) TrayInfoKeyword(*item, o) = CFAsString(CFDictionaryGetValue(source, kTrayInfoOptionKeywords[o]));
}

}  // namespace

bool GetTrayTicketInfoArgument(TrayDetailView* view, PMPrintSession session) {
    if (!view || !InputSlot(view)) return false;
    const TrayInfoOptions options = view->optionTable();
    if (CFMutableDictionaryRef model = PDECoreGetModelDictionary(session)) {
        // The job's item takes the paper source too. The trays below start at the media type,
        // since their paper source is fixed at initialization and is the key to their entry.
        TakeAsStored(view, &view->current, model, kTrayInfoInputSlot);
        // Trays without an entry keep what they had.
        if (CFDictionaryRef list = CFAsDictionary(CFDictionaryGetValue(model, kPDETrayListSettingKey)))
            for (TrayInfoItem& tray : view->trays)
                if (CFDictionaryRef entry = tray.inputSlot ? CFAsDictionary(CFDictionaryGetValue(list, CFStringUTF8(tray.inputSlot))) : CFDictionaryRef())
                    TakeAsStored(view, &tray, entry, kTrayInfoMediaType);
    }
    // Validation comes after the stored strings are taken, and also runs when there is no model
    // dictionary or no tray list.
    ValidateTrayTicketItem(options, &view->current);
    for (TrayInfoItem& tray : view->trays) ValidateTrayTicketItem(options, &tray);
    return true;
}

CFStringRef TrayDetailCopyItemText(const TrayDetailView* view, DataBrowserItemID item) {
    if (!view) return CFStringRef();
    const DataBrowserItemID group = item / kTrayDetailGroupStep;
    const auto row = SInt32(item % kTrayDetailGroupStep);
    // Groups count from 1, so a group equal to the number of trays is still valid and names the
    // last one.
    if (group > view->trays.size()) return CFStringRef();
    const TrayInfoItem& source = group == 0 ? view->current : view->trays[group - 1];
    const TrayInfoOptions options = view->optionTable();
    if (row == SInt32(kTrayDetailName)) {
        CFStringRef name = source.inputSlot ? PPDUIOptionKeyToAlias(InputSlot(view), source.inputSlot) : CFStringRef();
        if (group != 0) return name;
        CFStringRef label = CFBundleCopyLocalizedString(PDECoreGetBundle(), "InputSlot", "Core");
        // Only the job's own group has a prefix before the name. Without a localized label the
        // plain keyword stands in, and a missing name becomes an empty string.
        return CFSTR(CFFormatVector("%@: %@", {label ? label : CFSTR("InputSlot"), name ? name : CFSTR("")}));
    }
    // Rows 2 to 9 are the shared lines of the media options (4 to 11), row
    // 10 the separator.
    if (row == SInt32(kTrayDetailSeparator)) return TrayInfoCopyLineText(options, source, kTrayInfoSeparatorLine, PDECoreGetBundle());
    if (row < 2 || row > 9) return CFStringRef();
    return TrayInfoCopyLineText(options, source, row + 2, PDECoreGetBundle());
}

OSStatus TrayDetailViewInitializeArgument(TrayDetailView* view, ControlRef detailGroup, PMPrintSession session) {
    if (!view) return kPDEParamErr;
    // Clearing first lets a view be initialized again without keeping old handlers or appending to
    // the old trays.
    TrayDetailViewFinalize(view);
    PDEPaneShellContext* context = TrayPluginGetContextArgument(session);
    // One of the two groups is enough. This return, like the others before inUse is set, reports
    // no error but leaves later updates with nothing to do.
    if (!context || (PDEPaneShellGetGroupKind(context, kTrayListGroup) == 0 &&
                     PDEPaneShellGetGroupKind(context, kTrayPaperTypeSetGroup) == 0))
        return kPDENoErr;
    view->autoGroup = context->mainKind == kTrayMain2M;

    ppd_file_t* ppd = nullptr;
    GetPPDReference(session, &ppd);
    if (!ppd) return kPDENoErr;
    for (size_t o = 0; o < kTrayInfoOptionCount; ++o)
        view->options[o].reset(CreatePPDUIOption(ppd, kTrayInfoOptionKeywords[o]));
    const PPDUIOption* slot = InputSlot(view);
    if (!slot || !HasMediaOption(view)) return kPDENoErr;
    view->current = TrayInfoItem{.enabled = 1, .index = 0};
    // Starts at 1 to pass over the first choice: an option with three choices gives two trays,
    // with indexes 1 and 2.
    for (SInt16 i = 1; i < slot->itemCount; ++i)
        view->trays.push_back(TrayInfoItem{.enabled = 1, .index = i, .inputSlot = PPDUIOptionIndexToKey(slot, i)});
    GetTrayTicketInfoArgument(view, session);
    if (!detailGroup || EmbedControlsFromNib(CFSTR("Tray"), CFSTR("DetailInfo"), detailGroup) != kPDENoErr)
        return kPDENoErr;

    WindowRef window = PDECoreGetRootWindowArgument(session);
    const ControlID popupID{kTrayPaneCode, kPopupID};
    OSStatus err = GetControlByID(window, &popupID, &view->popup);
    if (err != kPDENoErr || !view->popup) return err != kPDENoErr ? err : OSStatus(errUnknownControl);
    RebuildPopupMenuWithPPDOption(view->popup, slot);
    DisableMenuItemsWithInstallableOption(GetControlPopupMenuHandle(view->popup), slot, session);
    // The states are sized to the number of paper sources and read only after the menu has been
    // rebuilt and its items disabled, because the trays' enabled flags come from them.
    view->states.reset(size_t(slot->itemCount));
    view->states.read(view->popup);
    TakeTrayStates(view);

    const ControlID listID{kTrayPaneCode, kListID};
    err = GetControlByID(window, &listID, &view->list);
    if (err != kPDENoErr || !view->list) return err != kPDENoErr ? err : OSStatus(errUnknownControl);
    ControlFontStyleRec style{};
    style.flags = kControlUseFontMask;
    style.font = kControlFontSmallSystemFont;
    SetControlFontStyle(view->list, &style);
    static constexpr EventTypeSpec kItemData[] = {{kPDEBridgeEventClass, kPDEBridgeItemData}};
    static constexpr EventTypeSpec kNotification[] = {{kPDEBridgeEventClass, kPDEBridgeNotification}};
    // Both handlers receive the raw view pointer, so the view must stay at the same address until
    // they are removed.
    view->itemDataHandler =
        ScopedEventHandler(GetControlEventTarget(view->list), DBSetGetItemDataEvent, kItemData, view);
    view->notificationHandler =
        ScopedEventHandler(GetControlEventTarget(view->list), DBNotificationEvent, kNotification, view);
    DataBrowserCallbacks callbacks;
    InitDataBrowserCallbacks(&callbacks);
    callbacks.itemDataCallback = DBSendItemDataEventCallback;
    TrayInfoEnsureDataColumn(view->list);
    if (SetDataBrowserCallbacks(view->list, &callbacks) != kUINoErr) return kPDENoErr;
    view->inUse = true;
    MyBrowserAddItem(view->list, view);
    SetDataBrowserTarget(view->list, kDataBrowserNoItem);
    // Stays false even if the job already uses Auto, so the first update then rebuilds the rows
    // once.
    view->lastAuto = false;
    return kPDENoErr;
}

OSStatus TrayDetailViewUpdateArgument(TrayDetailView* view, PMPrintSession session) {
    if (!view || !view->inUse || !PDECoreIsEmbededArgument(session)) return kPDENoErr;
    const bool statesChanged = view->states.changed(view->popup);
    GetTrayTicketInfoArgument(view, session);
    const bool isAuto = CurrentIsAuto(view);
    // Either change can alter which groups exist, so redrawing would not be enough. A change of
    // media alone keeps the same ids and needs only new text.
    if (statesChanged || isAuto != bool(view->lastAuto)) {
        TakeTrayStates(view);
        MyBrowserAddItem(view->list, view);
    } else {
        UpdateDataBrowserItems(view->list, kDataBrowserNoItem, 0, nullptr, kDataBrowserItemNoProperty,
                               kDataBrowserItemNoProperty);
    }
    view->lastAuto = isAuto;
    return kPDENoErr;
}

OSStatus TrayDetailViewFinalize(TrayDetailView* view) {
    if (!view) return kPDEParamErr;
    // The handlers go before the options and trays, which they read through the view pointer to
    // answer requests.
    view->itemDataHandler.reset();
    view->notificationHandler.reset();
    for (auto& option : view->options) option.reset();
    view->trays.clear();
    view->states.reset(0);
    view->current = TrayInfoItem{};
    view->list = nullptr;
    view->popup = nullptr;
    view->inUse = false;
    view->lastAuto = false;
    view->autoGroup = false;
    return kPDENoErr;
}
