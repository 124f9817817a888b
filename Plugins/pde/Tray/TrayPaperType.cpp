// The paper-type dialog on the dialog shape: the media of the Auto tray
// (the first tray of the model) for the 2M main panel.  It edits its
// controls only; OK copies them into the first tray, and the panel's update
// that follows saves the model into the model dictionary.  It keeps no
// settings of its own, so the frame's snapshot, Cancel and per-user save
// leave it alone.
#include "TrayPlugin.h"

#include "PDEControlToolkit.h"
#include "PDECustomControlTicket.h"
#include "PDEDialogShape.h"

namespace {

constexpr PDEControlRow kControlTable[] = {
    {.controlID = 3003, .record = 0, .kind = kControlKindPopupButton, .key = "MediaType"},
    {.controlID = 3005, .record = 1, .kind = kControlKindPopupButton, .key = "OVMediaColor"},
    {.controlID = 3006, .record = 2, .kind = kControlKindCheckBox, .key = "Prepunched"},
    {.controlID = 3008, .record = 3, .kind = kControlKindPopupButton, .key = "OVMediaWeight"},
    {.controlID = 3001, .record = 4, .kind = kControlKindStaticText},
    {.controlID = 3002, .record = 5, .kind = kControlKindStaticText},
    {.controlID = 3004, .record = 6, .kind = kControlKindStaticText},
    {.controlID = 3007, .record = 7, .kind = kControlKindStaticText},
};
static_assert(std::size(kControlTable) == 8);

// Each media attribute's control, its label (0: none) and code.
struct MediaControl {
    SInt32 controlID;
    SInt32 labelID;
    int attribute;
};
constexpr MediaControl kMedia[] = {
    {3003, 3002, kTrayMediaType},
    {3005, 3004, kTrayMediaColor},
    {3006, 0, kTrayMediaHole},
    {3008, 3007, kTrayMediaWeight},
};

constexpr ConstraintRule cstDefinitionPaperType2M[] = {
    {MAIN_OPERATOR_MIN, 0, 0, nullptr, 0, nullptr, {"", "", 0, IDENT_NONE}, {"", "", 0, IDENT_NONE}, 0, nullptr}};

TrUtil* Model(const PDEDialogRecord* record) { return record ? TrayPluginGetModelArgument(record->session) : nullptr; }

// The records to their controls; the ticket is not written.
void SetControlValues(PDEDialogRecord* record) {
    for (PDEControlData& data : record->records) PDEControlDataUpdateControl(&data);
}

// OK: the controls' values into the first tray, for each attribute the PPD
// has.
OSStatus CommitOK(PDEDialogRecord* record) {
    TrUtil* model = Model(record);
    if (!model) return kPDENoErr;
    for (const MediaControl& media : kMedia) {
        PDEControlData* data = PDEDialogRecordFor(record, media.controlID);
        if (!data || !data->option || !model->setups[size_t(media.attribute)].ppdPresent) continue;
        TrUtilSetTrayOption(model, 0, kTrayAttributeNames[size_t(media.attribute)].code,
                            PDEControlDataGetPPDValueString(data));
    }
    return kPDENoErr;
}

OSStatus SaveNothing(PDEDialogRecord*, const CFMutableDictionaryRef&, SInt32, Boolean* refused) {
    if (refused) *refused = false;
    return kPDENoErr;
}
OSStatus LoadNothing(PDEDialogRecord*, const CFMutableDictionaryRef&, SInt32) { return kPDENoErr; }

// Defaults: every control to its default; the model is not touched.
void Reset(PDEDialogRecord* record) {
    for (PDEControlData& data : record->records) PDEControlDataSetDefaultSetting(&data);
}

OSStatus GetSummaryNothing(PDEDialogRecord*, const CFMutableArrayRef&, const CFMutableArrayRef&, SInt32) {
    return kPDENoErr;
}

const PDEDialogForm kPaperType2MForm = {
    // The controls' settings come from the tray list's entry.
    .groupName = "TrayList",
    .table = PDEControlTable(kControlTable),
    .rules = cstDefinitionPaperType2M,
    .keys = SetupPPDKeyTableTrayMain2M,
    .keyCount = kTrayMain2MKeyCount,
    .titleKey = "TrayList2M_Title",
    .plistPass = false,
    .setControlValues = SetControlValues,
    .commitOK = CommitOK,
    .saveData = SaveNothing,
    .loadData = LoadNothing,
    .reset = Reset,
    .getSummary = GetSummaryNothing,
};

// Open: the pop-ups from the PPD and each present attribute from the first
// tray, the absent ones hidden with their labels; then the shape binds,
// shows and updates.
OSStatus PaperTypeOpen(PDEDialogData data, WindowRef window, SInt32 parameter) {
    auto* record = static_cast<PDEDialogRecord*>(data);
    TrUtil* model = Model(record);
    if (!record || !window || !model) return PDEDialogShapeOpen(data, window, parameter);
    for (const PDEControlRow& row : kControlTable) {
        PDEControlData* bound = PDEDialogRecordFor(record, row.controlID);
        ControlRef control = PDEFindPaneControl(window, row.controlID);
        if (!bound || !control || row.key.empty()) continue;
        PDECustomSetPPDItemsForControlArgument(PDEControlRowKey(row), row.kind, control, bound->option, record->session);
    }
    for (const MediaControl& media : kMedia) {
        PDEControlData* bound = PDEDialogRecordFor(record, media.controlID);
        if (bound && bound->option && model->setups[size_t(media.attribute)].ppdPresent) {
            if (CFStringRef value = TrUtilGetTrayOption(model, 0, kTrayAttributeNames[size_t(media.attribute)].code))
                PDEControlDataSetPPDValueString(bound, value);
        }
    }
    const OSStatus result = PDEDialogShapeOpen(data, window, parameter);
    for (const MediaControl& media : kMedia) {
        PDEControlData* bound = PDEDialogRecordFor(record, media.controlID);
        if (bound && bound->option) continue;
        for (SInt32 id : {media.controlID, media.labelID})
            if (ControlRef control = id ? PDEFindPaneControl(window, id) : nullptr) HideControl(control);
    }
    return result;
}

constexpr DialogVTable kPaperType2MVTable = [] {
    DialogVTable vtable = kPDEDialogShapeVTable<kPaperType2MForm>;
    vtable.Open = PaperTypeOpen;
    vtable.ShowHelp = nullptr;
    vtable.IsSaved = nullptr;
    return vtable;
}();

}  // namespace

const DialogVTable* PaperType2MDlgQueryInterface() { return &kPaperType2MVTable; }
