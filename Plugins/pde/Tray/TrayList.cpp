// The tray-list dialogs on the dialog shape: the trays from the second on in
// a list with their media, the selected tray's media in pop-ups (1M the
// paper type; 2M also colour, pre-punched paper and weight), the read from
// the printer and the switch that keeps the list in the per-user file.  The
// dialog edits the pane's tray model itself: its SaveData and LoadData are
// the model's, so the frame's snapshot at Open puts the model back on
// Cancel, and its save at OK stores the list for the user.  The update runs
// the compiled rules and, for 1M, the constraint rules judged against the
// selected tray; the job's paper source plays no part.
#include "TrayPlugin.h"

#include "CF/Bundle.h"
#include "PDEConstraintTable.h"
#include "PDEControlEventBridge.h"
#include "PDEControlToolkit.h"
#include "PDECoreContext.h"
#include "PDECustomControlTicket.h"
#include "PDEDialogShape.h"
#include "PDEPlugin.h"
#include "TrayListConstraints.h"
#include "UI/UIDataBrowser.h"

#include <algorithm>
#include <cups/ppd.h>

namespace {

constexpr OSType kPopup = kControlKindPopupButton;
constexpr OSType kCheckBox = kControlKindCheckBox;

constexpr SInt32 kList = 3000;
constexpr SInt32 kHeading = 3001;
constexpr SInt32 kRead = 3003;
constexpr SInt32 kSaveBox = 3004;

constexpr PDEControlRow kControlTable1M[] = {
    {.controlID = 3000, .record = 0, .kind = kControlKindDataBrowser},
    {.controlID = 3012, .record = 1, .kind = kPopup, .key = "MediaType"},
    {.controlID = 3003, .record = 2, .kind = kControlKindPushButton},
    {.controlID = 3004, .record = 3, .kind = kCheckBox},
    {.controlID = 3001, .record = 4, .kind = kControlKindStaticText},
    {.controlID = 3011, .record = 5, .kind = kControlKindStaticText},
};

constexpr PDEControlRow kControlTable2M[] = {
    {.controlID = 3000, .record = 0, .kind = kControlKindDataBrowser},
    {.controlID = 3012, .record = 1, .kind = kPopup, .key = "MediaType"},
    {.controlID = 3014, .record = 2, .kind = kPopup, .key = "OVMediaColor"},
    {.controlID = 3015, .record = 3, .kind = kCheckBox, .key = "Prepunched"},
    {.controlID = 3017, .record = 4, .kind = kPopup, .key = "OVMediaWeight"},
    {.controlID = 3003, .record = 5, .kind = kControlKindPushButton},
    {.controlID = 3004, .record = 6, .kind = kCheckBox},
    {.controlID = 3001, .record = 7, .kind = kControlKindStaticText},
    {.controlID = 3011, .record = 8, .kind = kControlKindStaticText},
    {.controlID = 3013, .record = 9, .kind = kControlKindStaticText},
    {.controlID = 3016, .record = 10, .kind = kControlKindStaticText},
};
static_assert(std::size(kControlTable1M) == 6 && std::size(kControlTable2M) == 11);

// A media attribute's pop-up (or box), its label (0: none) and its column.
struct MediaControl {
    SInt32 controlID;
    SInt32 labelID;
    int attribute;
};
constexpr MediaControl kMedia1M[] = {{3012, 3011, kTrayMediaType}};
constexpr MediaControl kMedia2M[] = {
    {3012, 3011, kTrayMediaType},
    {3014, 3013, kTrayMediaColor},
    {3015, 0, kTrayMediaHole},
    {3017, 3016, kTrayMediaWeight},
};

// The list's columns: the tray, then each media attribute's, headed by the
// labels of the bundle's "Core" table.
struct ListColumn {
    int attribute;
    const char* titleKey;
};
constexpr ListColumn kColumns[] = {
    {kTrayInputSlot, "InputSlot"},   {kTrayMediaType, "MediaType"},     {kTrayMediaColor, "MediaColor"},
    {kTrayMediaHole, "Prepunched"},  {kTrayMediaWeight, "MediaWeight"},
};
constexpr size_t kColumns1M = 2;

constexpr ConstraintRule cstDefinitionTrayList[] = {
    {MAIN_OPERATOR_MIN, 0, 0, nullptr, 0, nullptr, {"", "", 0, IDENT_NONE}, {"", "", 0, IDENT_NONE}, 0, nullptr}};

bool Is2M(const PDEDialogRecord* record);

std::span<const MediaControl> MediaControls(const PDEDialogRecord* record) {
    return Is2M(record) ? std::span<const MediaControl>(kMedia2M) : std::span<const MediaControl>(kMedia1M);
}

TrayPaneState* State(const PDEDialogRecord* record) {
    return record ? TrayPluginGetStateArgument(record->session) : nullptr;
}
TrUtil* Model(const PDEDialogRecord* record) {
    TrayPaneState* state = State(record);
    return state ? &state->model : nullptr;
}

bool IsTray(const TrUtil* model, DataBrowserItemID item) {
    return model && item >= 1 && SInt64(item) < SInt64(TrUtilGetTrayCount(model));
}

CFStringRef Localized(const char* key, const char* table) {
    return CFBundleCopyLocalizedString(PDECoreGetBundle(), key, table);
}

// The tray that anchors the list's selection, or 0.
DataBrowserItemID Anchor(ControlRef list) {
    DataBrowserItemID first = 0, last = 0;
    if (!list || GetDataBrowserSelectionAnchor(list, &first, &last) != kUINoErr) return 0;
    return first;
}

void SelectOnly(ControlRef list, DataBrowserItemID item) {
    if (list && item) SetDataBrowserSelectedItems(list, 1, &item, kDataBrowserItemsAssign);
}

void RedrawAll(const PDEDialogRecord* record, ControlRef list) {
    if (!list) return;
    UpdateDataBrowserItems(list, kDataBrowserNoItem, 0, nullptr, kDataBrowserItemNoProperty,
                           kDataBrowserItemNoProperty);
    if (Is2M(record)) AutoSizeDataBrowserListViewColumns(list);
}

// The selected tray's heading and media in the controls.
void ShowTray(PDEDialogRecord* record, WindowRef window, SInt32 tray) {
    TrUtil* model = Model(record);
    if (!model) return;
    if (ControlRef heading = PDEFindPaneControl(window, kHeading)) {
        CFStringRef format = Localized("InputSlotTitle", "Localizable");
        CFStringRef name = TrUtilCopyOptionAlias(model, tray, FourCC("name"));
        SetStaticTextCFString(heading, CFSTR(CFFormatVector(format ? format->text : "%@", {name ? name : CFSTR("")})),
                              true);
    }
    for (const MediaControl& media : MediaControls(record)) {
        PDEControlData* data = PDEDialogRecordFor(record, media.controlID);
        CFStringRef value = TrUtilGetTrayOption(model, tray, kTrayAttributeNames[size_t(media.attribute)].code);
        if (!data || !value || !data->option) continue;
        PDEControlDataSetPPDValueString(data, value);
        PDEControlDataUpdateControl(data);
        if (data->control) Draw1Control(data->control);
    }
}

// ---------------------------------------------------------------- the list's events

// Item text ('OsHp' 5): the PPD display text of the tray's value in the
// column; a set request is answered 0, another property -4979.
OSStatus DBSetGetItemDataEvent(EventHandlerCallRef, EventRef event, void* userData) {
    auto* record = static_cast<PDEDialogRecord*>(userData);
    PDEDBItemDataRecord request{};
    OSStatus answer = kPDENoErr;
    if (GetEventParameter(event, kEventParamDirectObject, kPDEBridgeTypeItemData, nullptr, sizeof request, nullptr,
                          &request) == kPDENoErr &&
        !request.setValue) {
        const size_t columns = Is2M(record) ? std::size(kColumns) : kColumns1M;
        answer = errDataBrowserPropertyNotSupported;
        for (size_t c = 0; c < columns; ++c) {
            const OSType code = kTrayAttributeNames[size_t(kColumns[c].attribute)].code;
            if (request.property != code) continue;
            answer = kPDENoErr;
            if (CFStringRef text = TrUtilCopyOptionAlias(Model(record), SInt32(request.item), code))
                SetDataBrowserItemDataText(request.itemData, text);
        }
    }
    SetEventParameter(event, kPDEBridgeParamAnswer, typeSInt32, sizeof answer, &answer);
    return kPDENoErr;
}

// Selection ('OsHp' 6): a tray selected becomes the last selected; the
// list never stays without a selection.
OSStatus DBNotificationEvent(EventHandlerCallRef next, EventRef event, void* userData) {
    auto* record = static_cast<PDEDialogRecord*>(userData);
    PDEDBNotificationRecord note{};
    if (GetEventParameter(event, kEventParamDirectObject, kPDEBridgeTypeNotification, nullptr, sizeof note, nullptr,
                          &note) != kPDENoErr)
        return kPDENoErr;
    TrayPaneState* state = State(record);
    TrUtil* model = Model(record);
    if (!state || !model) return kPDENoErr;
    ControlRef list = state->list.list;
    if (note.message == kDataBrowserItemSelected) {
        if (IsTray(model, note.item)) state->list.lastSelected = SInt32(note.item);
        else if (list) SetDataBrowserSelectedItems(list, 1, &note.item, kDataBrowserItemsRemove);
    } else if (note.message == kDataBrowserSelectionSetChanged) {
        std::vector<DataBrowserItemID> selected;
        if (list) GetDataBrowserItems(list, kDataBrowserNoItem, false, kDataBrowserItemIsSelected, &selected);
        const DataBrowserItemID first = selected.empty() ? 0 : selected.front();
        if (IsTray(model, first)) {
            ShowTray(record, record->window, SInt32(first));
            if (!Is2M(record)) PDEDialogUpdate(record, record->window);
        } else {
            CallNextEventHandler(next, event);
            SelectOnly(list, DataBrowserItemID(state->list.lastSelected));
        }
    }
    return kPDENoErr;
}

// ---------------------------------------------------------------- the form's hooks

// After the compiled rules: 1M judges the constraint rules against the
// selected tray; the read button stays off while reading is not allowed.
void Refresh(PDEDialogRecord* record, WindowRef window) {
    TrayPaneState* state = State(record);
    if (!state) return;
    if (!Is2M(record) && PDECoreGetCSTHelpTablePtrArgument(record->session)) {
        const TrayCstSelection selection{&state->model, state->list.lastSelected, state->list.list};
        oTrayCstUpdateUIConstraintsArgument(record->tableCopy.data(), SInt32(record->tableCopy.size()),
                                            SetupPPDKeyTableTrayMain1M, kTrayMain1MKeyCount, selection, window,
                                            record->session);
    }
    if (!state->list.readAllowed)
        if (ControlRef read = PDEFindPaneControl(window, kRead)) DisableControl(read);
}

// The records to their controls, the ticket left alone.
void SetControlValues(PDEDialogRecord* record) {
    for (PDEControlData& data : record->records) PDEControlDataUpdateControl(&data);
}

// Close: the save box into the model's flag.
void GetControlValues(PDEDialogRecord* record) {
    TrUtil* model = Model(record);
    PDEControlData* box = PDEDialogRecordFor(record, kSaveBox);
    if (!model || !box) return;
    if (box->control) PDEControlDataUpdateSetting(box);
    model->saveConfig = box->currentValue == 1;
    if (TrayPaneState* state = State(record)) {
        state->list.itemDataHandler.reset();
        state->list.notificationHandler.reset();
        state->list.list = nullptr;
    }
}

void ReadFromPrinter(PDEDialogRecord* record, WindowRef window) {
    TrayPaneState* state = State(record);
    if (!state) return;
    WindowRef wait = WaitMessageStart(nullptr);
    const TrayReadResult result = TrUtilReadTraysArgument(&state->model, record->session);
    if (result == TrayReadResult::kConnectionLost) {
        MyShowAlertArgument(kAlertCautionAlert, Localized("MIB_ConnectionAlert", "Localizable"), CFStringRef(), 1, 1,
                            CFStringRef(), CFStringRef(), CFStringRef(), false, record->session);
        state->list.readAllowed = false;
    } else if (result == TrayReadResult::kSomeFailed) {
        MyShowAlertArgument(kAlertCautionAlert, Localized("MIB_SettingAlert", "Localizable"), CFStringRef(), 1, 1,
                            CFStringRef(), CFStringRef(), CFStringRef(), false, record->session);
    }
    WaitMessageEnd(wait);
    // However the loop ended, the rows show what the model now holds.
    RedrawAll(record, state->list.list);
    const DataBrowserItemID anchor = Anchor(state->list.list);
    SelectOnly(state->list.list, anchor);
    if (IsTray(&state->model, anchor)) ShowTray(record, window, SInt32(anchor));
}

OSStatus Changed(PDEDialogRecord* record, WindowRef window, PDEControlData* data) {
    TrayPaneState* state = State(record);
    if (!state || !data || !data->control) return kPDENoErr;
    window = window ? window : record->window;
    ControlID id{0, 0};
    GetControlID(data->control, &id);
    if (id.id == kRead) {
        ReadFromPrinter(record, window);
    } else {
        for (const MediaControl& media : MediaControls(record)) {
            if (media.controlID != id.id) continue;
            const DataBrowserItemID tray = Anchor(state->list.list);
            if (!IsTray(&state->model, tray)) break;
            PDEControlDataUpdateSetting(data);
            const OSType code = kTrayAttributeNames[size_t(media.attribute)].code;
            TrUtilSetTrayOption(&state->model, SInt32(tray), code, PDEControlDataGetPPDValueString(data));
            UpdateDataBrowserItems(state->list.list, kDataBrowserNoItem, 1, &tray, kDataBrowserItemNoProperty, code);
            if (Is2M(record)) AutoSizeDataBrowserListViewColumns(state->list.list);
        }
        if (id.id == kSaveBox) PDEControlDataUpdateSetting(data);
    }
    return PDEDialogUpdate(record, window);
}

// OK: always taken.
Boolean CheckOK(PDEDialogRecord*) { return true; }
OSStatus CommitOK(PDEDialogRecord* record) {
    if (TrayPaneState* state = State(record)) state->list.confirmed = true;
    return kPDENoErr;
}

OSStatus SaveData(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32 target, Boolean* refused) {
    if (refused) *refused = false;
    if (TrUtil* model = Model(record)) TrUtilSaveContext(model, dict, target);
    return kPDENoErr;
}

// Defaults: every tray but Auto gets the PPD's default media, the save flag
// its default; the list shows them.
void Reset(PDEDialogRecord* record) {
    TrayPaneState* state = State(record);
    if (!state || !record->window) return;
    const bool flag = TrUtilResetContext(&state->model, true);
    if (PDEControlData* box = PDEDialogRecordFor(record, kSaveBox)) box->currentValue = flag ? 1 : 0;
    RedrawAll(record, state->list.list);
    const DataBrowserItemID anchor = Anchor(state->list.list);
    SelectOnly(state->list.list, anchor);
    if (IsTray(&state->model, anchor)) ShowTray(record, record->window, SInt32(anchor));
}

const ppd_const_t* NoPPDConstraints(PMPrintSession, SInt32* count) {
    if (count) *count = 0;
    return nullptr;
}

const PDEDialogForm kTrayList1MForm = {
    .groupName = "TrayList",
    .table = PDEControlTable(kControlTable1M),
    .rules = cstDefinitionTrayList,
    .keys = SetupPPDKeyTableTrayMain1M,
    .keyCount = kTrayMain1MKeyCount,
    .plistPass = false,
    .ppdConstraints = NoPPDConstraints,
    .refresh = Refresh,
    .setControlValues = SetControlValues,
    .getControlValues = GetControlValues,
    .changed = Changed,
    .checkOK = CheckOK,
    .commitOK = CommitOK,
    .saveData = SaveData,
    .reset = Reset,
};

const PDEDialogForm kTrayList2MForm = {
    .groupName = "TrayList",
    .table = PDEControlTable(kControlTable2M),
    .rules = cstDefinitionTrayList,
    .keys = SetupPPDKeyTableTrayMain2M,
    .keyCount = kTrayMain2MKeyCount,
    .plistPass = false,
    .ppdConstraints = NoPPDConstraints,
    .refresh = Refresh,
    .setControlValues = SetControlValues,
    .getControlValues = GetControlValues,
    .changed = Changed,
    .checkOK = CheckOK,
    .commitOK = CommitOK,
    .saveData = SaveData,
    .reset = Reset,
};

bool Is2M(const PDEDialogRecord* record) { return record && record->form == &kTrayList2MForm; }

// The list: its columns, its events, one row per enabled tray from the
// second on; tray 1 selected.
void SetUpList(PDEDialogRecord* record, WindowRef window, TrayPaneState* state) {
    ControlRef list = PDEFindPaneControl(window, kList);
    state->list.list = list;
    if (!list) return;
    const size_t columns = Is2M(record) ? std::size(kColumns) : kColumns1M;
    Rect bounds{0, 0, 0, 0};
    GetControlBounds(list, &bounds);
    const int width = std::max(16, (bounds.right - bounds.left - 16) / int(columns));
    for (size_t c = 0; c < columns; ++c) {
        const OSType code = kTrayAttributeNames[size_t(kColumns[c].attribute)].code;
        UInt16 existing = 0;
        if (GetDataBrowserTableViewNamedColumnWidth(list, code, &existing) == kUINoErr) continue;
        // The column of an attribute the PPD lacks collapses: no header, no
        // width limits, no width.
        const bool shown = state->model.setups[size_t(kColumns[c].attribute)].ppdPresent ||
                           kColumns[c].attribute == kTrayInputSlot;
        DataBrowserListViewColumnDesc column{code, kDataBrowserTextType, 0, UInt16(shown ? 16 : 0),
                                             UInt16(shown ? width * 3 : 0),
                                             shown ? Localized(kColumns[c].titleKey, "Core") : CFStringRef()};
        AddDataBrowserListViewColumn(list, &column, UInt32(-1));
        SetDataBrowserTableViewNamedColumnWidth(list, code, UInt16(shown ? width : 0));
    }
    static constexpr EventTypeSpec kItemData[] = {{kPDEBridgeEventClass, kPDEBridgeItemData}};
    static constexpr EventTypeSpec kNotification[] = {{kPDEBridgeEventClass, kPDEBridgeNotification}};
    state->list.itemDataHandler = ScopedEventHandler(GetControlEventTarget(list), DBSetGetItemDataEvent, kItemData, record);
    state->list.notificationHandler =
        ScopedEventHandler(GetControlEventTarget(list), DBNotificationEvent, kNotification, record);
    DataBrowserCallbacks callbacks;
    InitDataBrowserCallbacks(&callbacks);
    callbacks.itemDataCallback = DBSendItemDataEventCallback;
    callbacks.itemNotificationCallback = DBSendNotificationEventCallback;
    if (SetDataBrowserCallbacks(list, &callbacks) == kUINoErr) {
        RemoveDataBrowserItems(list, kDataBrowserNoItem, 0, nullptr, kDataBrowserItemNoProperty);
        std::vector<DataBrowserItemID> rows;
        for (SInt32 t = 1; t < TrUtilGetTrayCount(&state->model); ++t)
            if (state->model.trays[size_t(t)].enabled) rows.push_back(DataBrowserItemID(t));
        AddDataBrowserItems(list, kDataBrowserNoItem, UInt32(rows.size()), rows.data(), kDataBrowserItemNoProperty);
        // The first listed tray, which need not be tray 1.
        state->list.lastSelected = rows.empty() ? 1 : SInt32(rows.front());
        if (!rows.empty()) SelectOnly(list, rows.front());
        RedrawAll(record, list);
    }
    SetDataBrowserListViewDisclosureColumn(list, FourCC("name"), false);
}

// Open: the pop-ups from the PPD, the list, whether the printer may be
// read, the save box from the model, the attributes the PPD lacks hidden
// (2M); then the shape binds the controls, shows them and runs Update.
OSStatus TrayListOpen(PDEDialogData data, WindowRef window, SInt32 parameter) {
    auto* record = static_cast<PDEDialogRecord*>(data);
    TrayPaneState* state = State(record);
    if (!record || !window || !state) return PDEDialogShapeOpen(data, window, parameter);
    record->window = window;
    for (const PDEControlRow& row : record->form->table.rows()) {
        PDEControlData* bound = PDEDialogRecordFor(record, row.controlID);
        ControlRef control = PDEFindPaneControl(window, row.controlID);
        if (!bound || !control || (row.kind != kPopup && row.kind != kCheckBox)) continue;
        PDECustomSetPPDItemsForControlArgument(PDEControlRowKey(row), row.kind, control, bound->option, record->session);
    }
    state->list.confirmed = false;
    SetUpList(record, window, state);
    state->list.readAllowed = TrUtilCheckReadAllowedArgument(&state->model, record->session);
    if (PDEControlData* box = PDEDialogRecordFor(record, kSaveBox)) box->currentValue = state->model.saveConfig ? 1 : 0;
    if (IsTray(&state->model, DataBrowserItemID(state->list.lastSelected))) {
        // The heading and pop-ups show the selected tray once bound.
        for (const MediaControl& media : MediaControls(record)) {
            PDEControlData* bound = PDEDialogRecordFor(record, media.controlID);
            CFStringRef value = TrUtilGetTrayOption(&state->model, state->list.lastSelected,
                                                    kTrayAttributeNames[size_t(media.attribute)].code);
            if (bound && value && bound->option) PDEControlDataSetPPDValueString(bound, value);
        }
    }
    const OSStatus result = PDEDialogShapeOpen(data, window, parameter);
    if (IsTray(&state->model, DataBrowserItemID(state->list.lastSelected)))
        ShowTray(record, window, state->list.lastSelected);
    if (Is2M(record)) {
        // The attributes the PPD lacks: hidden here, their columns collapsed
        // with the list.
        for (const MediaControl& media : kMedia2M) {
            if (state->model.setups[size_t(media.attribute)].ppdPresent) continue;
            for (SInt32 id : {media.controlID, media.labelID})
                if (ControlRef control = id ? PDEFindPaneControl(window, id) : nullptr) HideControl(control);
        }
        RedrawAll(record, state->list.list);
    }
    return result;
}

// LoadData: the model's, also for the frame's Cancel restore.
OSStatus TrayListLoadData(PDEDialogData data, WindowRef, const CFMutableDictionaryRef& dict, SInt32 target) {
    auto* record = static_cast<PDEDialogRecord*>(data);
    if (TrUtil* model = Model(record)) TrUtilLoadContext(model, dict, target);
    return kPDENoErr;
}

template <const PDEDialogForm& Form>
constexpr DialogVTable TrayListVTable() {
    DialogVTable vtable = kPDEDialogShapeVTable<Form>;
    vtable.Open = TrayListOpen;
    vtable.LoadData = TrayListLoadData;
    vtable.ShowHelp = nullptr;
    vtable.GetTitle = nullptr;
    vtable.GetSummary = nullptr;
    vtable.IsSaved = nullptr;
    return vtable;
}
constexpr DialogVTable kTrayList1MVTable = TrayListVTable<kTrayList1MForm>();
constexpr DialogVTable kTrayList2MVTable = TrayListVTable<kTrayList2MForm>();

}  // namespace

const DialogVTable* TrayList1MDlgQueryInterface() { return &kTrayList1MVTable; }
const DialogVTable* TrayList2MDlgQueryInterface() { return &kTrayList2MVTable; }

bool bTrayList1MDlgEntry(std::string_view key) {
    for (const PDEControlRow& row : kControlTable1M)
        if (!row.key.empty() && row.key == key) return true;
    return false;
}
