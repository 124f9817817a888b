// The Cover pane's detail view: the body paper of the job, read from the
// model dictionary (each tray's paper from "TrayListSetting") and shown as
// a heading, a label and a value row per paper option of the PPD, and a
// separator.
#include "CoverDetail.h"

#include "CF/Bundle.h"
#include "PDEControlEventBridge.h"
#include "PDEControlToolkit.h"
#include "PDECoreContext.h"
#include "PDECustomControlTicket.h"
#include "PDECustomTicket.h"
#include "PDEPPDAccess.h"
#include "PDEPlugin.h"

#include <algorithm>
#include <cups/ppd.h>

namespace {

constexpr SInt32 kBrowserID = 2901;
constexpr SInt32 kPopupID = 2902;
// An item id's hundreds name the source (0 the body, k tray k), its last
// two digits the line.
constexpr DataBrowserItemID kSourceStep = 100;

const PPDUIOption* InputSlot(const CoverDetailView* view) { return view->options[kTrayInfoInputSlot].get(); }

bool HasMediaOption(const CoverDetailView* view) {
    return std::any_of(view->options.begin() + kTrayInfoMediaType, view->options.end(),
                       [](const auto& option) { return option != nullptr; });
}

// The body's paper from the model dictionary, each tray's from its entry of
// "TrayListSetting", and the PPD defaults for what is missing; false
// without a paper-source option.
bool GetTrayTicketInfoArgument(CoverDetailView* view, PMPrintSession session) {
    if (!InputSlot(view)) return false;
    const TrayInfoOptions options = view->optionTable();
    if (CFMutableDictionaryRef model = PDECoreGetModelDictionary(session)) {
        UpdateTrayInfoItem(options, &view->body, model, true);
        UpdateTrayInfoItemsWithTrayList(options, view->trays, model);
    }
    ValidateTrayTicketItem(options, &view->body);
    for (TrayInfoItem& tray : view->trays) ValidateTrayTicketItem(options, &tray);
    return true;
}

// Each tray is shown as its pop-up item was last seen (tray i is item i + 1).
void TakeTrayStates(CoverDetailView* view) {
    for (TrayInfoItem& tray : view->trays) tray.enabled = view->states.enabled(size_t(tray.index) + 1) ? 1 : 0;
}

// The list's rows, made again in one call: the heading, the rows of each
// option the PPD has, the separator.
void MyBrowserAddItem(ControlRef browser, const CoverDetailView* view) {
    RemoveDataBrowserItems(browser, kDataBrowserNoItem, 0, nullptr, kDataBrowserItemNoProperty);
    std::vector<DataBrowserItemID> rows = {kCoverDetailHeading};
    for (size_t o = 0; o < kTrayInfoOptionCount; ++o) {
        if (!view->options[o]) continue;
        const auto label = DataBrowserItemID(2 + 2 * o);
        rows.push_back(label);
        rows.push_back(label + 1);
    }
    rows.push_back(kCoverDetailSeparator);
    AddDataBrowserItems(browser, kDataBrowserNoItem, UInt32(rows.size()), rows.data(), kDataBrowserItemNoProperty);
}

// The source an item id names: the body, a tray, or none beyond the trays.
const TrayInfoItem* SourceOf(const CoverDetailView* view, DataBrowserItemID item) {
    const DataBrowserItemID source = item / kSourceStep;
    if (source == 0) return &view->body;
    return source <= view->trays.size() ? &view->trays[source - 1] : nullptr;
}

CFStringRef LineText(const CoverDetailView* view, DataBrowserItemID item) {
    const TrayInfoItem* source = SourceOf(view, item);
    if (!source) return CFStringRef();
    const auto line = SInt32(item % kSourceStep);
    if (line == SInt32(kCoverDetailHeading))
        return CFBundleCopyLocalizedString(PDECoreGetBundle(), "BodyText", "Core");
    return TrayInfoCopyLineText(view->optionTable(), *source, line, PDECoreGetBundle());
}

// The list's item-data requests ('OsHp' kind 5): the text of a row's
// 'data' cell.
OSStatus DBSetGetItemDataEvent(EventHandlerCallRef, EventRef event, void* userData) {
    return TrayInfoAnswerItemData(event, userData, [](const void* view, DataBrowserItemID item) {
        return LineText(static_cast<const CoverDetailView*>(view), item);
    });
}

}  // namespace

TrayInfoOptions CoverDetailView::optionTable() const { return TrayInfoBorrowOptions(options); }

OSStatus CoverDetailViewInitializeArgument(CoverDetailView* view, PMPrintSession session) {
    if (!view) return kPDEParamErr;
    CoverDetailViewFinalize(view);
    view->valid = true;
    view->body = TrayInfoItem{.enabled = 1, .index = 0};

    ppd_file_t* ppd = nullptr;
    GetPPDReference(session, &ppd);
    if (ppd)
        for (size_t o = 0; o < kTrayInfoOptionCount; ++o)
            view->options[o].reset(CreatePPDUIOption(ppd, kTrayInfoOptionKeywords[o]));
    const PPDUIOption* slot = InputSlot(view);
    if (slot && HasMediaOption(view)) {
        for (SInt16 i = 1; i < slot->itemCount; ++i)
            view->trays.push_back(TrayInfoItem{.enabled = 1, .index = i, .inputSlot = PPDUIOptionIndexToKey(slot, i)});
        view->valid = GetTrayTicketInfoArgument(view, session);
    } else {
        view->valid = false;
    }

    WindowRef window = PDECoreGetRootWindowArgument(session);
    view->popup = PDEFindPaneControl(window, kPopupID);
    if (view->popup && view->valid) {
        RebuildPopupMenuWithPPDOption(view->popup, slot);
        DisableMenuItemsWithInstallableOption(GetControlPopupMenuHandle(view->popup), slot, session);
    }
    // One state per paper source; without the option there are none to
    // read, and a menu still the nib's reads as disabled items.
    if (slot) {
        view->states.reset(size_t(slot->itemCount));
        view->states.read(view->popup);
        TakeTrayStates(view);
    }

    ControlRef browser = nullptr;
    const ControlID id{PDECoreGetPaneCode(), kBrowserID};
    OSStatus err = GetControlByID(window, &id, &browser);
    if (err != kPDENoErr || !browser) return err != kPDENoErr ? err : OSStatus(errUnknownControl);
    view->browser = browser;
    ControlFontStyleRec style{};
    style.flags = kControlUseFontMask;
    style.font = kControlFontSmallSystemFont;
    SetControlFontStyle(browser, &style);
    if (!view->valid) return kPDENoErr;

    static constexpr EventTypeSpec kItemData[] = {{kPDEBridgeEventClass, kPDEBridgeItemData}};
    static constexpr EventTypeSpec kNotification[] = {{kPDEBridgeEventClass, kPDEBridgeNotification}};
    view->itemDataHandler = ScopedEventHandler(GetControlEventTarget(browser), DBSetGetItemDataEvent, kItemData, view);
    view->notificationHandler =
        ScopedEventHandler(GetControlEventTarget(browser), DBNotificationEvent, kNotification, view);
    DataBrowserCallbacks callbacks;
    InitDataBrowserCallbacks(&callbacks);
    callbacks.itemDataCallback = DBSendItemDataEventCallback;
    TrayInfoEnsureDataColumn(browser);
    if (SetDataBrowserCallbacks(browser, &callbacks) == kUINoErr) MyBrowserAddItem(browser, view);
    return kPDENoErr;
}

OSStatus CoverDetailViewUpdateArgument(CoverDetailView* view, PMPrintSession session) {
    if (!view || !PDECoreIsEmbededArgument(session)) return kPDENoErr;
    if (view->popup && view->states.changed(view->popup)) {
        TakeTrayStates(view);
        if (view->valid) {
            GetTrayTicketInfoArgument(view, session);
            if (view->browser) MyBrowserAddItem(view->browser, view);
        }
        return kPDENoErr;
    }
    if (view->valid) {
        GetTrayTicketInfoArgument(view, session);
        if (view->browser)
            UpdateDataBrowserItems(view->browser, kDataBrowserNoItem, 0, nullptr, kDataBrowserItemNoProperty,
                                   kDataBrowserItemNoProperty);
    }
    return kPDENoErr;
}

OSStatus CoverDetailViewFinalize(CoverDetailView* view) {
    if (!view) return kPDEParamErr;
    view->itemDataHandler.reset();
    view->notificationHandler.reset();
    for (auto& option : view->options) option.reset();
    view->trays.clear();
    view->states.reset(0);
    view->body = TrayInfoItem{};
    view->browser = nullptr;
    view->popup = nullptr;
    view->valid = false;
    return kPDENoErr;
}
