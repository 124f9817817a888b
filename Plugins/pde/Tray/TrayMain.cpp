// The Tray pane's main panels on the panel shape.  1M and 2M couple the
// paper source to the tray model: the model's current tray follows the
// paper-source pop-up, the Auto tray's paper type is the user's choice (1M:
// its pop-up; 2M: the paper-type dialog) and every other tray's media is
// what the model says; the model goes into the model dictionary after every
// update.  1P is the job's paper source and type alone, without a model.
#include "TrayPlugin.h"

#include "CF/Bundle.h"
#include "PDEControlToolkit.h"
#include "PDECoreContext.h"
#include "PDECoreFrame.h"
#include "PDECustomControlTicket.h"
#include "PDECustomTicket.h"
#include "PDEPanelShape.h"
#include "PDEPlugin.h"

#include <array>
#include <vector>

namespace {

constexpr OSType kPopup = kControlKindPopupButton;
constexpr OSType kCheckBox = kControlKindCheckBox;
constexpr OSType kPush = kControlKindPushButton;
constexpr OSType kText = kControlKindStaticText;
constexpr OSType kSeparator = kControlKindSeparator;
constexpr OSType kIcon = kControlKindIcon;

constexpr SInt32 kPaperSource = 1002;
constexpr SInt32 kPaperTypeLabel = 1003;
constexpr SInt32 kPaperType = 1004;  // 1M and 1P; the tray-list button in 2M
constexpr SInt32 kDetailPopup = 2002;

// ---------------------------------------------------------------- tables

constexpr PDEControlRow kControlTable1M[] = {
    {.controlID = 1002, .record = 0, .kind = kPopup, .key = "OVInputSlot"},
    {.controlID = 1004, .record = 1, .kind = kPopup, .key = "MediaType"},
    {.controlID = 1005, .record = 2, .kind = kPush},
    {.controlID = 1012, .record = 3, .kind = kPopup, .key = "OutputBin"},
    {.controlID = 1014, .record = 4, .kind = kPopup, .key = "OutputFaceup"},
    {.controlID = 1015, .record = 5, .kind = kCheckBox, .key = "PileMode"},
    {.controlID = 1016, .record = 6, .kind = kCheckBox, .key = "Tandem"},
    {.controlID = 1001, .record = 7, .kind = kText},
    {.controlID = 1003, .record = 8, .kind = kText},
    {.controlID = 1010, .record = 9, .kind = kSeparator, .key = "AreaSeparator"},
    {.controlID = 1011, .record = 10, .kind = kText},
    {.controlID = 1013, .record = 11, .kind = kText},
    {.controlID = 1501, .kind = kIcon}, {.controlID = 1502, .kind = kIcon}, {.controlID = 1503, .kind = kIcon},
    {.controlID = 1504, .kind = kIcon}, {.controlID = 1511, .kind = kIcon}, {.controlID = 1512, .kind = kIcon},
    {.controlID = 1513, .kind = kIcon}, {.controlID = 1514, .kind = kIcon}, {.controlID = 1515, .kind = kIcon},
    {.controlID = 1516, .kind = kIcon},
};

constexpr PDEControlRow kControlTable2M[] = {
    {.controlID = 1002, .record = 0, .kind = kPopup, .key = "OVInputSlot"},
    {.controlID = 1003, .record = 1, .kind = kPush, .key = "OVMediaTypeButton"},
    {.controlID = 1004, .record = 2, .kind = kPush},
    {.controlID = 1012, .record = 3, .kind = kPopup, .key = "OutputBin"},
    {.controlID = 1014, .record = 4, .kind = kPopup, .key = "OutputFaceup"},
    {.controlID = 1015, .record = 5, .kind = kCheckBox, .key = "PileMode"},
    {.controlID = 1016, .record = 6, .kind = kCheckBox, .key = "Tandem"},
    {.controlID = 1001, .record = 7, .kind = kText},
    {.controlID = 1010, .record = 8, .kind = kSeparator, .key = "AreaSeparator"},
    {.controlID = 1011, .record = 9, .kind = kText},
    {.controlID = 1013, .record = 10, .kind = kText},
    {.controlID = 1501, .kind = kIcon}, {.controlID = 1502, .kind = kIcon}, {.controlID = 1511, .kind = kIcon},
    {.controlID = 1512, .kind = kIcon}, {.controlID = 1513, .kind = kIcon}, {.controlID = 1514, .kind = kIcon},
    {.controlID = 1515, .kind = kIcon}, {.controlID = 1516, .kind = kIcon},
};

constexpr PDEControlRow kControlTable1P[] = {
    {.controlID = 1002, .record = 0, .kind = kPopup, .key = "OVInputSlot"},
    {.controlID = 1004, .record = 1, .kind = kPopup, .key = "MediaType"},
    {.controlID = 1005, .record = 2, .kind = kCheckBox, .key = "PrintBackside"},
    {.controlID = 1006, .record = 3, .kind = kCheckBox, .key = "TrayChain"},
    {.controlID = 1012, .record = 4, .kind = kPopup, .key = "OutputBin"},
    {.controlID = 1014, .record = 5, .kind = kPopup, .key = "OutputFaceup"},
    {.controlID = 1001, .record = 6, .kind = kText},
    {.controlID = 1003, .record = 7, .kind = kText},
    {.controlID = 1010, .record = 8, .kind = kSeparator, .key = "AreaSeparator"},
    {.controlID = 1011, .record = 9, .kind = kText},
    {.controlID = 1013, .record = 10, .kind = kText},
    {.controlID = 1501, .kind = kIcon}, {.controlID = 1502, .kind = kIcon}, {.controlID = 1503, .kind = kIcon},
    {.controlID = 1504, .kind = kIcon}, {.controlID = 1505, .kind = kIcon}, {.controlID = 1506, .kind = kIcon},
    {.controlID = 1511, .kind = kIcon}, {.controlID = 1512, .kind = kIcon}, {.controlID = 1513, .kind = kIcon},
    {.controlID = 1514, .kind = kIcon},
};
static_assert(std::size(kControlTable1M) == 22 && std::size(kControlTable2M) == 19 && std::size(kControlTable1P) == 21);

constexpr PDEPanelSummaryRow kSummary1M2M[] = {
    {1002, "InputSlot"}, {1012, "OutputBin"}, {1014, "OutputFaceup"}, {1015, "PileMode"}, {1016, "Tandem"},
};
constexpr PDEPanelSummaryRow kSummary1P[] = {
    {1002, "InputSlot"}, {1004, "MediaType"}, {1005, "PrintBackside"}, {1006, "TrayChain"},
};

// The controls a form marks not enabled when the PPD lacks their option.
constexpr SInt32 kOptional1M2M[] = {1012, 1014, 1015, 1016};
constexpr SInt32 kOptional1P[] = {1005, 1006, 1012, 1014};

// The media attributes the summary shows of the current tray, with their
// titles; the pre-printed attribute is not summarised.
struct TraySummaryRow {
    OSType code;
    std::string_view titleKey;
};
constexpr TraySummaryRow kTraySummary[] = {
    {FourCC("type"), "MediaType"},
    {FourCC("colr"), "MediaColor"},
    {FourCC("pnch"), "Prepunched"},
    {FourCC("wght"), "MediaWeight"},
};

// ---------------------------------------------------------------- helpers

TrUtil* Model(PDEPanelData* panel) { return TrayPluginGetModelArgument(panel->session); }

bool InList(const TrUtil* model, SInt32 tray) { return model && tray >= 0 && tray < TrUtilGetTrayCount(model); }

bool IsAuto(const TrUtil* model, SInt32 tray) {
    CFStringRef key = TrUtilGetTrayOption(model, tray, FourCC("name"));
    return key && CFStringEqualsIgnoringCase(CFStringUTF8(key), "Auto");
}

// The record's control shows its value and the model dictionary takes it.
void Show(PDEPanelData* panel, PDEControlData* data, bool write) {
    if (!data) return;
    PDEControlDataUpdateControl(data);
    if (write) UpdateTicketWithPDEControl(panel->session, data);
}

void SetChoice(PDEPanelData* panel, SInt32 controlID, const CFStringRef& choice, bool write) {
    PDEControlData* data = PDEPanelDataFor(panel, controlID);
    if (!data || !choice) return;
    PDEControlDataSetPPDValueString(data, choice);
    Show(panel, data, write);
}

void SaveModel(PDEPanelData* panel) {
    if (TrUtil* model = Model(panel)) TrUtilSaveContext(model, PDECoreGetModelDictionary(panel->session), kPDETargetModelDictionary);
}

void RefreshDetail(PDEPanelData* panel) {
    if (TrayPaneState* state = TrayPluginGetStateArgument(panel->session))
        TrayDetailViewUpdateArgument(&state->detail, panel->session);
}

SInt32 PaperSourceValue(PDEPanelData* panel) {
    PDEControlData* data = PDEPanelDataFor(panel, kPaperSource);
    return data ? data->currentValue : 0;
}

// 1M: the Auto tray takes the paper-type record's choice; any other tray
// shows its media in the paper-type record (and, with showType, its
// control).
void ApplyFirstItemRule(PDEPanelData* panel, bool showType) {
    TrUtil* model = Model(panel);
    if (!model) return;
    if (PaperSourceValue(panel) == 1) {
        TrUtilSetTrayOption(model, 0, FourCC("type"), PDEPanelChoice(panel, kPaperType));
        return;
    }
    CFStringRef media = TrUtilGetTrayOption(model, TrUtilGetCurrentIndex(model), FourCC("type"));
    PDEControlData* data = PDEPanelDataFor(panel, kPaperType);
    if (!data || !media) return;
    PDEControlDataSetPPDValueString(data, media);
    if (showType) PDEControlDataUpdateControl(data);
}

// The current tray follows the paper-source record (value - 1) when that
// names a tray of the model.
bool FollowPaperSource(PDEPanelData* panel) {
    TrUtil* model = Model(panel);
    const SInt32 tray = PaperSourceValue(panel) - 1;
    if (!InList(model, tray)) return false;
    TrUtilSetCurrentIndex(model, tray);
    return true;
}

// Each tray's enabled flag from the items of a paper-source menu, as far as
// the model has trays.
void CopyMenuStates(TrUtil* model, ControlRef popup) {
    if (!model || !popup || !GetControlPopupMenuHandle(popup)) return;
    std::vector<UInt8> states(size_t(std::max<SInt32>(TrUtilGetTrayCount(model), 0)));
    const SInt32 n = GetPopupButtonItemState(popup, 0, states.data(), states.size());
    if (n > 0) TrUtilSetTrayEnabledStates(model, states.data(), n);
}

void OpenGroup(PDEPanelData* panel, SInt32 groupID) {
    if (CoreDialog* dialog = TrayPluginGetDialogData(TrayPluginGetContextArgument(panel->session), groupID))
        CoreDialogOpenArgument(dialog, 0, nullptr, panel->session);
}

// ---------------------------------------------------------------- 1M

// Before the passes: the controls follow the current tray.  The Auto tray
// takes the paper type the user chose; any other tray shows its media.
void SyncWithCurrentTray1M(PDEPanelData* panel) {
    TrUtil* model = Model(panel);
    const SInt32 tray = TrUtilGetCurrentIndex(model);
    if (!InList(model, tray)) return;
    CFStringRef key = TrUtilGetTrayOption(model, tray, FourCC("name"));
    if (IsAuto(model, tray)) {
        if (CFStringRef type = PDEPanelChoice(panel, kPaperType)) {
            SetChoice(panel, kPaperSource, key, true);
            TrUtilSetTrayOption(model, tray, FourCC("type"), type);
            Show(panel, PDEPanelDataFor(panel, kPaperType), false);
        }
    } else if (CFStringRef media = TrUtilGetTrayOption(model, tray, FourCC("type"))) {
        SetChoice(panel, kPaperSource, key, true);
        SetChoice(panel, kPaperType, media, true);
    }
    SaveModel(panel);
}

// After the passes: the paper source the pop-up shows now is the current
// tray; only the Auto tray's paper type may be chosen.
void AutoTrayRule1M(PDEPanelData* panel) {
    TrUtil* model = Model(panel);
    PDEControlData* source = PDEPanelDataFor(panel, kPaperSource);
    if (model && source && source->control) {
        const SInt32 tray = GetControl32BitValue(source->control) - 1;
        if (InList(model, tray)) {
            PDEControlDataUpdateSetting(source);
            TrUtilSetCurrentIndex(model, tray);
            PDEControlData* type = PDEPanelDataFor(panel, kPaperType);
            WindowRef window = PDECoreGetRootWindowArgument(panel->session);
            ControlRef label = PDEFindPaneControl(window, kPaperTypeLabel);
            if (IsAuto(model, tray)) {
                if (label) EnableControl(label);
                if (type && type->control) {
                    EnableControl(type->control);
                    PDEControlDataUpdateSetting(type);
                }
                TrUtilSetTrayOption(model, tray, FourCC("type"), PDEPanelChoice(panel, kPaperType));
            } else {
                if (label) DisableControl(label);
                if (type && type->control) DisableControl(type->control);
                SetChoice(panel, kPaperType, TrUtilGetTrayOption(model, tray, FourCC("type")), true);
            }
        }
    }
    SaveModel(panel);
    RefreshDetail(panel);
}

void Changing1M(PDEPanelData* panel, PDEControlData* data, SInt32 controlID) {
    TrUtil* model = Model(panel);
    if (!model || !data || !data->control) return;
    if (controlID == kPaperSource) {
        const SInt32 tray = GetControl32BitValue(data->control) - 1;
        PDEControlDataUpdateSetting(data);
        if (InList(model, tray)) TrUtilSetCurrentIndex(model, tray);
    } else if (controlID == kPaperType) {
        PDEControlDataUpdateSetting(data);
        TrUtilSetTrayOption(model, TrUtilGetCurrentIndex(model), FourCC("type"), PDEControlDataGetPPDValueString(data));
    }
}

// The tray-list button: the trays the printer has installed (the detail
// view's paper-source menu) are the ones listed.
void Changed1M(PDEPanelData* panel, PDEControlData*, SInt32 controlID) {
    if (controlID != 1005) return;
    CopyMenuStates(Model(panel), PDEFindPaneControl(PDECoreGetRootWindowArgument(panel->session), kDetailPopup));
    OpenGroup(panel, kTrayListGroup);
    PDECoreUpdateArgument(1, panel->session);
}

void AfterSave1M(PDEPanelData* panel, const CFMutableDictionaryRef& dict, int target) {
    if (TrUtil* model = Model(panel)) TrUtilSaveContext(model, dict, target);
}

// ---------------------------------------------------------------- 2M

void After2MPasses(PDEPanelData* panel) {
    SaveModel(panel);
    RefreshDetail(panel);
}

void Changing2M(PDEPanelData* panel, PDEControlData* data, SInt32 controlID) {
    TrUtil* model = Model(panel);
    if (!data || !data->control) return;
    if (controlID == kPaperSource) {
        const SInt32 tray = GetControl32BitValue(data->control) - 1;
        if (InList(model, tray)) TrUtilSetCurrentIndex(model, tray);
    } else if (controlID == 1003) {
        OpenGroup(panel, kTrayPaperTypeSetGroup);
    }
}

// The tray-list button: the trays its own paper-source menu offers (the
// passes' disabling included) are the ones listed.
void Changed2M(PDEPanelData* panel, PDEControlData*, SInt32 controlID) {
    if (controlID != 1004) return;
    PDEControlData* source = PDEPanelDataFor(panel, kPaperSource);
    CopyMenuStates(Model(panel), source ? source->control : nullptr);
    OpenGroup(panel, kTrayListGroup);
    PDECoreUpdateArgument(1, panel->session);
}

void AfterSave2M(PDEPanelData* panel, const CFMutableDictionaryRef& dict, int target) {
    if (TrUtil* model = Model(panel); model && target == kPDETargetModelDictionary)
        TrUtilSaveContext(model, dict, target);
}

// ---------------------------------------------------------------- 1P

// While the pane is open the shape reads every control into its record
// before this step; 1P has nothing of its own to refresh.
void Refresh1P(PDEPanelData*) {}

// ---------------------------------------------------------------- the forms

// The dialogs whose windows come back over the print window.
constexpr SInt32 kWindows1M[] = {kTrayListGroup, kTrayPaperTypeSetGroup};
constexpr SInt32 kWindows2M1P[] = {kTrayListGroup};

const PDEPanelForm kTrayMain1MForm = {
    .windowName = "Tray1M",
    .table = PDEControlTable(kControlTable1M),
    .summary = kSummary1M2M,
    .titleKey = "Tray1M_Title",
    .keys = SetupPPDKeyTableTrayMain1M,
    .keyCount = kTrayMain1MKeyCount,
    .windowGroups = kWindows1M,
    .detailWindowFirst = false,
    .forcedStates = AutoTrayRule1M,
    .changed = Changed1M,
    .changing = Changing1M,
    .afterSave = AfterSave1M,
};

const PDEPanelForm kTrayMain2MForm = {
    .windowName = "Tray2M",
    .table = PDEControlTable(kControlTable2M),
    .summary = kSummary1M2M,
    .titleKey = "Tray2M_Title",
    .keys = SetupPPDKeyTableTrayMain2M,
    .keyCount = kTrayMain2MKeyCount,
    .rules = cstDefinitionTrayMain2M,
    .windowGroups = kWindows2M1P,
    .detailWindowFirst = false,
    .forcedStates = After2MPasses,
    .changed = Changed2M,
    .changing = Changing2M,
    .afterSave = AfterSave2M,
};

const PDEPanelForm kTrayMain1PForm = {
    .windowName = "Tray1P",
    .table = PDEControlTable(kControlTable1P),
    .summary = kSummary1P,
    .titleKey = "Tray1P_Title",
    .keys = SetupPPDKeyTableTrayMain1P,
    .keyCount = kTrayMain1PKeyCount,
    .windowGroups = kWindows2M1P,
    .detailWindowFirst = false,
    .paneDetail = Refresh1P,
};

// ---------------------------------------------------------------- the operations of the pane's own

const PDEPanelForm* FormOf(PDEPanelData* panel) { return panel ? panel->form : nullptr; }
bool Is1M(PDEPanelData* panel) { return FormOf(panel) == &kTrayMain1MForm; }
bool Is1P(PDEPanelData* panel) { return FormOf(panel) == &kTrayMain1PForm; }

// CreateData: the shape's records, then the controls whose PPD option is
// missing are not enabled.
template <const PDEPanelForm& Form>
OSStatus TrayMainCreateData(PDEPanelRecord* out, PMPrintSession session) {
    OSStatus err = PDEPanelCreateData(&Form, out, session);
    if (err != kPDENoErr || !out || !*out) return err;
    auto* panel = static_cast<PDEPanelData*>(*out);
    const std::span<const SInt32> optional = &Form == &kTrayMain1PForm ? std::span<const SInt32>(kOptional1P)
                                                                       : std::span<const SInt32>(kOptional1M2M);
    for (SInt32 id : optional)
        if (PDEControlData* data = PDEPanelDataFor(panel, id); data && !data->option) data->enabled = false;
    return kPDENoErr;
}

// OnEmbed: the output labels show only beside their enabled pop-ups.
OSStatus TrayMainOnEmbed(PDEPanelRecord record, ControlRef paneArea, ControlRef detailGroup) {
    OSStatus err = PDEPanelShapeOnEmbed(record, paneArea, detailGroup);
    if (err != kPDENoErr) return err;
    auto* panel = static_cast<PDEPanelData*>(record);
    for (const auto& [label, popup] : {std::pair<SInt32, SInt32>{1011, 1012}, {1013, 1014}}) {
        PDEControlData* data = PDEPanelDataFor(panel, popup);
        PDEControlData* text = PDEPanelDataFor(panel, label);
        if (text && text->control && data && !data->enabled) HideControl(text->control);
    }
    return kPDENoErr;
}

OSStatus TrayMainOnUpdate(PDEPanelRecord record, int flag) {
    auto* panel = static_cast<PDEPanelData*>(record);
    if (panel && Is1M(panel) && PDECoreGetContextArgument(panel->session)) SyncWithCurrentTray1M(panel);
    return PDEPanelShapeOnUpdate(record, flag);
}

// LoadData: the records from the model dictionary (target 1), the tray
// model from any target, the current tray from the paper source, and the
// Auto tray's paper type (1M); then, once embedded, every control shows its
// record and the model dictionary takes it.
OSStatus TrayMainLoadData(PDEPanelRecord record, const CFMutableDictionaryRef& dict, int target) {
    auto* panel = static_cast<PDEPanelData*>(record);
    if (!panel) return kPDENoErr;
    if (target == kPDETargetModelDictionary) {
        PDEControlTableForEach(panel->form->table, panel->records, [&](const PDEControlRow& row, PDEControlData& data) {
            if (row.key.empty() || !data.enabled) return;
            CFStringRef value = CFAsString(CFDictionaryGetValue(dict, row.key));
            if (!value || CFStringGetLength(value) == 0) PDEControlDataSetDefaultSetting(&data);
            else PDEControlDataSetPPDValueString(&data, value);
        });
    }
    if (TrUtil* model = Model(panel)) {
        TrUtilLoadContext(model, dict, target);
        FollowPaperSource(panel);
        if (Is1M(panel)) ApplyFirstItemRule(panel, false);
    }
    if (PDECoreIsEmbededArgument(panel->session))
        PDEControlTableForEach(panel->form->table, panel->records,
                               [&](const PDEControlRow&, PDEControlData& data) { Show(panel, &data, true); });
    return kPDENoErr;
}

// OnReset: every record to its default (1M: the paper source and type show
// it without writing it), the current tray from the paper source, the Auto
// tray's paper type (1M), and the model into the model dictionary.
OSStatus TrayMainOnReset(PDEPanelRecord record) {
    auto* panel = static_cast<PDEPanelData*>(record);
    if (!panel) return kPDENoErr;
    const bool is1M = Is1M(panel);
    PDEControlTableForEach(panel->form->table, panel->records, [&](const PDEControlRow& row, PDEControlData& data) {
        PDEControlDataSetDefaultSetting(&data);
        Show(panel, &data, !(is1M && (row.controlID == kPaperSource || row.controlID == kPaperType)));
    });
    if (Is1P(panel)) return kPDENoErr;
    if (FollowPaperSource(panel) && is1M) ApplyFirstItemRule(panel, true);
    SaveModel(panel);
    return kPDENoErr;
}

// GetSummary: the shape's rows, with the current tray's media right after
// the paper source (1M and 2M).
OSStatus TrayMainGetSummary(PDEPanelRecord record, const CFMutableArrayRef& titles, const CFMutableArrayRef& values) {
    auto* panel = static_cast<PDEPanelData*>(record);
    if (!panel || !titles || !values) return kPDENoErr;
    CFMutableArrayRef rowTitles = CFArrayCreateMutable();
    CFMutableArrayRef rowValues = CFArrayCreateMutable();
    PDEPanelShapeGetSummary(record, rowTitles, rowValues);
    TrUtil* model = Is1P(panel) ? nullptr : Model(panel);
    PDEControlData* source = PDEPanelDataFor(panel, kPaperSource);
    CFIndex at = -1;  // where the tray's rows go
    if (model && source && source->enabled) {
        CFStringRef sourceTitle = CFBundleCopyLocalizedString(PDECoreGetBundle(), "InputSlot", "Localizable");
        CFStringRef first = CFAsString(CFArrayGetValueAtIndex(rowTitles, 0));
        at = first && sourceTitle && CFStringUTF8(first) == CFStringUTF8(sourceTitle) ? 1 : 0;
    }
    const CFIndex n = CFArrayGetCount(rowTitles);
    for (CFIndex i = 0; i <= n; ++i) {
        if (i == at) {
            const SInt32 tray = TrUtilGetCurrentIndex(model);
            for (const TraySummaryRow& row : kTraySummary) {
                CFStringRef title = CFBundleCopyLocalizedString(PDECoreGetBundle(), std::string(row.titleKey), "Localizable");
                CFStringRef alias = TrUtilCopyOptionAlias(model, tray, row.code);
                if (!title || !alias) continue;
                CFArrayAppendValue(titles, title);
                CFArrayAppendValue(values, CFBundleCopyLocalizedString(PDECoreGetBundle(), CFStringUTF8(alias), "Localizable"));
            }
        }
        if (i == n) break;
        CFArrayAppendValue(titles, CFArrayGetValueAtIndex(rowTitles, i));
        CFArrayAppendValue(values, CFArrayGetValueAtIndex(rowValues, i));
    }
    return kPDENoErr;
}

template <const PDEPanelForm& Form>
constexpr MainPanelVTable TrayMainVTable() {
    MainPanelVTable vtable = kPDEPanelShapeVTable<Form>;
    vtable.CreateData = TrayMainCreateData<Form>;
    vtable.OnEmbed = TrayMainOnEmbed;
    vtable.OnUpdate = TrayMainOnUpdate;
    vtable.OnReset = TrayMainOnReset;
    vtable.LoadData = TrayMainLoadData;
    vtable.GetSummary = TrayMainGetSummary;
    return vtable;
}
constexpr MainPanelVTable kTrayMain1MVTable = TrayMainVTable<kTrayMain1MForm>();
constexpr MainPanelVTable kTrayMain2MVTable = TrayMainVTable<kTrayMain2MForm>();
constexpr MainPanelVTable kTrayMain1PVTable = [] {
    MainPanelVTable vtable = TrayMainVTable<kTrayMain1PForm>();
    vtable.LoadData = kPDEPanelShapeVTable<kTrayMain1PForm>.LoadData;
    vtable.GetSummary = kPDEPanelShapeVTable<kTrayMain1PForm>.GetSummary;
    vtable.OnReset = kPDEPanelShapeVTable<kTrayMain1PForm>.OnReset;
    return vtable;
}();

}  // namespace

const MainPanelVTable* TrayMain1MQueryInterface() { return &kTrayMain1MVTable; }
const MainPanelVTable* TrayMain2MQueryInterface() { return &kTrayMain2MVTable; }
const MainPanelVTable* TrayMain1PQueryInterface() { return &kTrayMain1PVTable; }
