// The Folio pane's detail view: the paper of the body and of each installed
// tray, as FolioTrayInfo reads it, in list 2001 of "DetailInfo".
#include "FolioPlugin.h"

#include "CF/Bundle.h"
#include "PDEControlEventBridge.h"
#include "PDEControlToolkit.h"
#include "PDECoreContext.h"
#include "PDECustomControlTicket.h"
#include "PDECustomTicket.h"
#include "PDEPPDAccess.h"
#include "PDEPlugin.h"
#include "PDETrayInfo.h"

#include <algorithm>
#include <cups/ppd.h>

namespace {

constexpr SInt32 kBrowserID = 2001;
constexpr SInt32 kPopupID = 2002;

// Empties the browser and fills it again from the tray information. The ids are collected first
// because they are passed to AddDataBrowserItems as one array.
void AddItems(FolioPaneState* state) {
    ControlRef browser = state->detail.browser;
    if (!browser) return;
    RemoveDataBrowserItems(browser, kDataBrowserNoItem, 0, nullptr, kDataBrowserItemNoProperty);
    std::vector<DataBrowserItemID> ids = FolioTrayInfoItemIDs(state->trays);
    if (!ids.empty())
        AddDataBrowserItems(browser, kDataBrowserNoItem, UInt32(ids.size()), ids.data(), kDataBrowserItemNoProperty);
}

// The list's item-data requests: the text of a line's 'data' cell.
OSStatus DBSetGetItemDataEvent(EventHandlerCallRef, EventRef event, void* userData) {
    // userData is the FolioPaneState given when the handler was installed, so the state has to
    // outlive the handler. The lambda captures nothing and casts the pointer back.
    return TrayInfoAnswerItemData(event, userData, [](const void* state, DataBrowserItemID item) {
        return FolioTrayInfoCopyItemText(static_cast<const FolioPaneState*>(state)->trays, item, PDECoreGetBundle());
    });
}

}  // namespace

OSStatus FolioDetailViewInitializeArgument(FolioPaneState* state, PMPrintSession session) {
    if (!state) return kPDEParamErr;
    // Drops the handlers and controls of an earlier initialization, so that a second call starts
    // from an empty view.
    FolioDetailViewFinalize(state);
    ppd_file_t* ppd = nullptr;
    GetPPDReference(session, &ppd);
    // The tray information is set up before any control is looked up; it is therefore there even
    // when the list cannot be found and the function returns an error.
    FolioTrayInfoSetup(&state->trays, ppd, PDECoreGetModelDictionary(session));

    WindowRef window = PDECoreGetRootWindowArgument(session);
    FolioDetailView& view = state->detail;
    view.popup = PDEFindPaneControl(window, kPopupID);
    const PPDUIOption* slots = state->trays.Option(kTrayInfoInputSlot);
    if (view.popup && state->trays.valid) {
        // The menu is rebuilt before items are disabled, since the rebuild makes the items that
        // the next call works on.
        RebuildPopupMenuWithPPDOption(view.popup, slots);
        DisableMenuItemsWithInstallableOption(GetControlPopupMenuHandle(view.popup), slots, session);
    }
    // Never more states than the information keeps, whatever the menu holds.
    if (view.popup && !state->trays.itemStates.empty()) {
        std::vector<UInt8> states(state->trays.itemStates.size(), 0);
        GetPopupButtonItemState(view.popup, 0, states.data(), states.size());
        state->trays.itemStates = states;
        FolioTrayInfoSetEnabledStates(&state->trays, states);
    }

    ControlRef browser = nullptr;
    const ControlID id{PDECoreGetPaneCode(), kBrowserID};
    OSStatus err = GetControlByID(window, &id, &browser);
    // A lookup that reports success but yields no control is turned into errUnknownControl, so the
    // caller does not take it for a working list.
    if (err != kPDENoErr || !browser) return err != kPDENoErr ? err : OSStatus(errUnknownControl);
    view.browser = browser;
    ControlFontStyleRec style{};
    style.flags = kControlUseFontMask;
    style.font = kControlFontSmallSystemFont;
    SetControlFontStyle(browser, &style);
    // Without valid tray information the list stays empty: no handlers, callbacks or items are
    // installed.
    if (!state->trays.valid) return kPDENoErr;

    static constexpr EventTypeSpec kItemData[] = {{kPDEBridgeEventClass, kPDEBridgeItemData}};
    static constexpr EventTypeSpec kNotification[] = {{kPDEBridgeEventClass, kPDEBridgeNotification}};
    // The handlers go in before the callbacks, and the items are added last, because the browser
    // asks for cell texts once it has items and the answer comes from this handler.
    view.itemDataHandler = ScopedEventHandler(GetControlEventTarget(browser), DBSetGetItemDataEvent, kItemData, state);
    view.notificationHandler =
        ScopedEventHandler(GetControlEventTarget(browser), DBNotificationEvent, kNotification, state);
    DataBrowserCallbacks callbacks;
    InitDataBrowserCallbacks(&callbacks);
    callbacks.itemDataCallback = DBSendItemDataEventCallback;
    TrayInfoEnsureDataColumn(browser);
    if (SetDataBrowserCallbacks(browser, &callbacks) == kUINoErr) AddItems(state);
    return kPDENoErr;
}

OSStatus FolioDetailViewUpdateArgument(FolioPaneState* state, PMPrintSession session) {
    if (!state || !PDECoreIsEmbededArgument(session) || !PDECoreIsInitializedArgument(session)) return kPDENoErr;
    CFMutableDictionaryRef model = PDECoreGetModelDictionary(session);
    if (!PDECoreIsOpenPDEArgument(session) || !state->detail.popup) {
        // With the dialog closed or no popup there are no menu states to read; the information is
        // still refreshed from the model dictionary, and nothing is drawn.
        FolioTrayInfoRefresh(&state->trays, model, nullptr);
        return kPDENoErr;
    }
    // The buffer has one entry for each state the information keeps, and its size is passed along
    // as the limit for the read.
    std::vector<UInt8> states(state->trays.itemStates.size(), 0);
    GetPopupButtonItemState(state->detail.popup, 0, states.data(), states.size());
    const std::span<const UInt8> read(states);
    const FolioTrayInfoChange change = FolioTrayInfoRefresh(&state->trays, model, &read);
    if (!state->detail.browser) return kPDENoErr;
    // A rebuild replaces the items themselves; a redraw keeps them and asks for their texts again.
    // Any other result leaves the list untouched.
    if (change == FolioTrayInfoChange::kRebuild)
        AddItems(state);
    else if (change == FolioTrayInfoChange::kRedraw)
        UpdateDataBrowserItems(state->detail.browser, kDataBrowserNoItem, 0, nullptr, kDataBrowserItemNoProperty,
                               kDataBrowserItemNoProperty);
    return kPDENoErr;
}

void FolioDetailViewFinalize(FolioPaneState* state) {
    if (!state) return;
    // The handlers carry the state pointer, so they are removed before the view forgets its
    // controls.
    state->detail.itemDataHandler.reset();
    state->detail.notificationHandler.reset();
    state->detail.browser = nullptr;
    state->detail.popup = nullptr;
}
