// The Output pane's main panel: output method, e-mail notification, user
// authentication, account track, offset and collate, and the road from
// those controls to the pane's dialogs.
#include "OutputMain1MP.h"

#include "CF/Bundle.h"
#include "OutputHelpers.h"
#include "OutputPlugin.h"
#include "PDEConstraintPPD.h"
#include "PDEConstraintPasses.h"
#include "PDEConstraintTable.h"
#include "PDEControlToolkit.h"
#include "PDECoreContext.h"
#include "PDECoreFeatureHooks.h"
#include "PDECoreFrame.h"
#include "PDECustomControlTicket.h"
#include "PDECustomTicket.h"
#include "PDEDeviceView.h"
#include "PDEPPDOption.h"
#include "PDEPanelShape.h"
#include "PDEPlugin.h"

#include <new>
#include <vector>

namespace {

constexpr OSType kStaticText = FourCC("stxt");
constexpr OSType kCheckBox = FourCC("cbox");
constexpr OSType kPopup = FourCC("popb");
constexpr OSType kPush = FourCC("push");
constexpr OSType kIcon = FourCC("icon");

enum : SInt32 {
    kTitleID = 1001,
    kMethodID = 1002,
    kEmailID = 1003,
    kAuthenticationID = 1004,
    kAccountID = 1005,
    kOffsetID = 1006,
    kCollateID = 1007,
    kDetailID = 1201,
};

constexpr SInt32 R(SInt32 i) { return PDEPanelDataOffset(i); }

const ControlTableEntry kControlTable[] = {
    {kCollateID, R(6), kCheckBox, CFSTR("OVCollate"), -1, nullptr},
    {kOffsetID, R(5), kCheckBox, CFSTR("Offset"), -1, nullptr},
    {kTitleID, R(0), kStaticText, nullptr, -1, nullptr},
    {kMethodID, R(1), kPopup, CFSTR("OutputMethod"), -1, nullptr},
    {kEmailID, R(2), kCheckBox, CFSTR("SendEMail"), -1, nullptr},
    {kAuthenticationID, R(3), kCheckBox, CFSTR("OVAuthentication"), -1, nullptr},
    {kAccountID, R(4), kCheckBox, CFSTR("OVSection"), -1, nullptr},
    {1501, -1, kIcon, nullptr, -1, nullptr},
    {1002, -1, kIcon, nullptr, -1, nullptr},
    {1003, -1, kIcon, nullptr, -1, nullptr},
    {1004, -1, kIcon, nullptr, -1, nullptr},
    {1005, -1, kIcon, nullptr, -1, nullptr},
    {1006, -1, kIcon, nullptr, -1, nullptr},
    {1007, -1, kIcon, nullptr, -1, nullptr},
    {1008, -1, kIcon, nullptr, -1, nullptr},
    {kDetailID, R(7), kPush, nullptr, -1, nullptr},
};
constexpr SInt32 kControlRows = SInt32(std::size(kControlTable));

const PDEPanelSummaryRow kSummaryKeyTable[] = {
    {kCollateID, "Output_Collate"},     {kOffsetID, "Output_Offset"},         {kMethodID, "Output_OutputMethod"},
    {kEmailID, "Output_Email"},         {kAuthenticationID, "Output_Authentication"},
    {kAccountID, "Output_AccountTrack"},
};

const PDEPanelForm kPanelForm = {"Output", "Output1MP", kControlTable, kControlRows,
                                 kSummaryKeyTable, SInt32(std::size(kSummaryKeyTable)), "Output_Title"};

// Related controls of the key table.
const SInt32 kRel1001[] = {1001};
const SInt32 kRel5006[] = {5006};
const SInt32 kRel9002[] = {9002};
const SInt32 kRel9004[] = {9004};
const SInt32 kRel9700[] = {9700};
const SInt32 kRel9703[] = {9703};
const SInt32 kRel9705[] = {9705};
const SInt32 kRel9707[] = {9707};
const SInt32 kRel9720[] = {9720};
const SInt32 kRel13004[] = {13004};
const SInt32 kRel13006[] = {13006};
const SInt32 kRel14001[] = {14001};
const SInt32 kRel14011[] = {14011};
const SInt32 kRel15001[] = {15001};
const SInt32 kRel15011[] = {15011, 15013, 15014, 15015, 15016, 15017, 15018};
const SInt32 kRel15013[] = {15013, 15014, 15015, 15016, 15017, 15018};
#define REL(name) \
    const RelatedControlList k##name##List { SInt32(std::size(k##name)), k##name }
REL(Rel1001);
REL(Rel5006);
REL(Rel9002);
REL(Rel9004);
REL(Rel9700);
REL(Rel9703);
REL(Rel9705);
REL(Rel9707);
REL(Rel9720);
REL(Rel13004);
REL(Rel13006);
REL(Rel14001);
REL(Rel14011);
REL(Rel15001);
REL(Rel15011);
REL(Rel15013);
#undef REL

// Compiled rules of the panel: while the intermediate server is off,
// authentication is forced on and account track off, both greyed out.
const SInt32 kProgramEnd[] = {IDENT_NONE};
const ConstraintOption kGreyOut[] = {{O_OPE_GOUT, 0}};
const Feature kServerOff1M[] = {{"NameServerEnable", "True", 1, IDENT_NEQU}};
const Feature kServerOff1P[] = {{"NameServerEnable", "True", 1, IDENT_NEQU}, {"", "", -1, IDENT_NONE}};
const Feature kAuthOn = {"OVAuthentication", "True", 1, IDENT_EVENT};
const Feature kSectionOff = {"OVSection", "False", 0, IDENT_EVENT};
const ConstraintRule cstDefinitionOutputMain1M[] = {
    {M_OPE_VRCHG, 0, 1, kServerOff1M, 0, kProgramEnd, kAuthOn, kAuthOn, 1, kGreyOut},
    {M_OPE_VRCHG, 0, 1, kServerOff1M, 0, kProgramEnd, kSectionOff, kSectionOff, 1, kGreyOut},
    {MAIN_OPERATOR_MIN, 0, 0, nullptr, 0, nullptr, {}, {}, 0, nullptr},
};
const ConstraintRule cstDefinitionOutputMain1P[] = {
    {M_OPE_VRCHG, 0, 2, kServerOff1P, 4, kProgramEnd, kAuthOn, kAuthOn, 1, kGreyOut},
    {M_OPE_VRCHG, 0, 2, kServerOff1P, 4, kProgramEnd, kSectionOff, kSectionOff, 1, kGreyOut},
    {MAIN_OPERATOR_MIN, 0, 0, nullptr, 0, nullptr, {}, {}, 0, nullptr},
};

// What this panel keeps per print dialog (core context slot).
struct SlotState {
    Boolean open = false;
    Boolean ppdListMade = false;
    std::vector<ppd_const_t> ppdList;
    std::vector<ControlTableEntry> table;
    // The compiled rule list, chosen by the customisation file once per
    // print dialog (the file is not read again at every update).
    const ConstraintRule* rules = nullptr;
    WindowRef hiddenFront = nullptr;
};
SlotState gSlots[kPDEMaxContexts];

SlotState* Slot(PMPrintSession session) {
    SInt32 i = PDECoreGetContextIndexArgument(session);
    return i >= 0 && i < kPDEMaxContexts ? &gSlots[i] : nullptr;
}

PDEPanelData* Panel(PDEPanelRecord record) { return static_cast<PDEPanelData*>(record); }

CFStringRef Choice(PDEPanelData* panel, SInt32 id) {
    return PDEControlDataGetPPDValueString(PDEPanelDataFor(panel, id));
}
bool ChoiceIs(const CFStringRef& choice, const char* keyword) {
    return choice && CFStringEqualsIgnoringCase(CFStringUTF8(choice), keyword);
}
bool Checked(PDEPanelData* panel, SInt32 id) {
    PDEControlData* data = PDEPanelDataFor(panel, id);
    return data && data->currentValue != 0;
}

// A check box forced to a value, written to its control and the ticket.
void Force(PDEPanelData* panel, SInt32 id, bool checked, bool enabled) {
    PDEControlData* data = PDEPanelDataFor(panel, id);
    if (!data) return;
    if (!enabled) {
        data->currentValue = checked ? 1 : 0;
        PDEControlDataUpdateControl(data);
        UpdateTicketWithPDEControl(panel->session, data);
        if (data->control) DisableControl(data->control);
    } else if (data->control) {
        EnableControl(data->control);
    }
}

void ForcedStates(PDEPanelData* panel) {
    PMPrintSession session = panel->session;
    if (IsNameServerEnableArgument(session)) {
        Force(panel, kAuthenticationID, true, false);
        Force(panel, kAccountID, false, false);
        return;
    }
    Force(panel, kAuthenticationID, true, !IsPopupAuthenticationEnableArgument(session));
    Force(panel, kAccountID, true, !IsPopupAccountTrackEnableArgument(session));
}

OutputPluginContext* Context(PDEPanelData* panel) { return OutputPluginGetContextArgument(panel->session); }

CoreDialog* GroupDialog(PDEPanelData* panel, SInt32 group) {
    return OutputPluginGetDialogData(Context(panel), group);
}

// Opens the group's dialog unless the group is absent or its form is saved;
// true when the user's action stands (no dialog, or OK).
bool RunGroupDialog(PDEPanelData* panel, SInt32 group) {
    CoreDialog* dialog = GroupDialog(panel, group);
    if (!dialog || CoreDialogIsSaved(dialog)) return true;
    CoreDialogOpenArgument(dialog, 0, nullptr, panel->session);
    return dialog->result == kCoreDialogResultOK;
}

void AppendDialogSummary(PDEPanelData* panel, SInt32 group, const CFMutableArrayRef& titles,
                         const CFMutableArrayRef& values) {
    if (CoreDialog* dialog = GroupDialog(panel, group)) CoreDialogGetSummary(dialog, titles, values, 0);
}

// ------------------------------------------------------------ window order

// The pane's windows that stand over the print window, in the order they
// are brought back.
std::vector<WindowRef> PaneWindows(PDEPanelData* panel) {
    std::vector<WindowRef> windows;
    OutputPluginContext* context = Context(panel);
    if (!context) return windows;
    windows.push_back(context->detailSet.window);
    for (CoreDialog* d : {context->securePrint, context->storeInBox, context->jobName, context->accountTrack,
                          context->authentication, context->serverSet, context->nameServer, context->sendEmail,
                          context->admin, context->popup})
        windows.push_back(d ? d->window : nullptr);
    PDECoreContext* core = PDECoreGetContextArgument(panel->session);
    windows.push_back(core ? PDECoreGetDeviceWindow(core) : nullptr);
    windows.push_back(core && core->deviceView ? core->deviceView->versionWindow : nullptr);
    return windows;
}

void BringBack(WindowRef window) {
    if (!window || !IsValidWindowPtr(window)) return;
    ShowWindow(window);
    SelectWindow(window);
}

OSStatus OutputMain1MPWindowExpandEventHandler(EventHandlerCallRef, EventRef event, void* userData) {
    PDEPanelData* panel = Panel(userData);
    SlotState* slot = panel ? Slot(panel->session) : nullptr;
    if (!slot) return kPDEEventNotHandled;
    WindowRef print = PDECoreGetRootWindowArgument(panel->session);
    switch (GetEventKind(event)) {
    case kEventWindowHiding:
        slot->hiddenFront = FrontWindow();
        break;
    case kEventWindowShown:
        if (print && FrontWindow() == print) {
            std::vector<WindowRef> windows = PaneWindows(panel);
            for (WindowRef w : windows) BringBack(w);
            WindowRef remembered = slot->hiddenFront;
            slot->hiddenFront = nullptr;
            bool known = remembered == print;
            for (WindowRef w : windows) known = known || (w && w == remembered);
            if (remembered && !known) BringBack(remembered);
        }
        break;
    default:
        break;
    }
    return kPDEEventNotHandled;
}

OSStatus OutputMain1MPWindowActivatedEventHandler(EventHandlerCallRef, EventRef, void* userData) {
    PDEPanelData* panel = Panel(userData);
    if (!panel) return kPDEEventNotHandled;
    WindowRef print = PDECoreGetRootWindowArgument(panel->session);
    if (print && FrontWindow() == print) {
        for (WindowRef w : PaneWindows(panel))
            if (w && IsValidWindowPtr(w) && GetWRefCon(w) != kCoreDialogDisposingRefCon) BringBack(w);
        if (PDECoreContext* core = PDECoreGetContextArgument(panel->session)) BringBack(core->alertWindow);
    }
    return kPDEEventNotHandled;
}

// ------------------------------------------------------------ the panel

OSStatus OutputMain1MPOnChangedItem(void* userData, WindowRef, PDEControlData* data, EventRef, SInt32) {
    PDEPanelData* panel = Panel(userData);
    if (!panel || !data || !data->control) return kPDENoErr;
    ControlID id{0, 0};
    GetControlID(data->control, &id);
    PMPrintSession session = panel->session;
    switch (id.id) {
    case kMethodID: {
        SInt32 item = GetControl32BitValue(data->control);
        CFStringRef chosen = data->option ? PPDUIOptionIndexToKey(data->option, item - 1) : nullptr;
        SInt32 group = 0;
        if (ChoiceIs(chosen, "Secure"))
            group = kOutputGroupSecurePrint;
        else if (ChoiceIs(chosen, "Store") || ChoiceIs(chosen, "StorePrint"))
            group = kOutputGroupStoreInBox;
        if (group && !RunGroupDialog(panel, group)) {
            PDEControlDataUpdateControl(data);  // the previous method again
            return kPDENoErr;
        }
        break;
    }
    case kEmailID:
    case kAuthenticationID:
    case kAccountID: {
        if (GetControl32BitValue(data->control) != 0) {
            SInt32 group = id.id == kEmailID            ? kOutputGroupSendEmail
                           : id.id == kAccountID        ? kOutputGroupAccountTrack
                           : IsNameServerEnableArgument(session) ? kOutputGroupNameServer
                                                                 : kOutputGroupAuthentication;
            if (!RunGroupDialog(panel, group)) {
                SetControl32BitValue(data->control, 0);
                return kPDENoErr;
            }
        }
        break;
    }
    case kOffsetID:
    case kCollateID:
        break;
    case kDetailID: {
        SInt32 list[kOutputDialogListCapacity] = {};
        SInt32 count = 0;
        if (OutputMain1MPGetDialogListArgument(panel, list, &count, kOutputDialogListCapacity, false, session)) {
            if (OutputPluginContext* context = Context(panel)) {
                context->detailSet.session = session;
                DetailSetDlgOpenDialog(&context->detailSet, list, count);
            }
        }
        return kPDENoErr;
    }
    default:
        return kPDENoErr;
    }
    // The common step: the choice into the ticket and the record, then the
    // core's update.
    const ControlTableEntry* row = PDEPanelRowFor(panel->form, id.id);
    if (!row) return kPDENoErr;
    if (row->kind == kCheckBox)
        PDECustomSetJobTicketWithCheckboxArgument(row->key, data->control, data->option, session);
    else if (row->kind == kPopup)
        PDECustomSetJobTicketWithPopupButtonArgument(row->key, data->control, data->option, session);
    PDEControlDataUpdateSetting(data);
    PDECoreUpdateArgument(1, session);
    return kPDENoErr;
}

OSStatus OutputMain1MPCreateData(PDEPanelRecord* out, PMPrintSession session) {
    if (!out) return kPDEParamErr;
    auto* panel = new (std::nothrow) PDEPanelData;
    if (!panel) return kPDEMemFullErr;
    PDEPanelInitRecords(panel, &kPanelForm, session);
    PDECoreCreateCSTHelpTableArgument(session);
    *out = panel;
    return kPDENoErr;
}

OSStatus OutputMain1MPOnEmbed(PDEPanelRecord record, ControlRef paneArea, ControlRef) {
    PDEPanelData* panel = Panel(record);
    if (!panel) return kPDEParamErr;
    return PDEPanelEmbed(panel, paneArea, OutputMain1MPOnChangedItem, panel);
}

OSStatus OutputMain1MPLoadData(PDEPanelRecord record, const CFMutableDictionaryRef& dict, int target) {
    return PDEPanelLoadData(Panel(record), dict, target);
}

OSStatus OutputMain1MPOnOpen(PDEPanelRecord record, SInt32) {
    PDEPanelData* panel = Panel(record);
    if (!panel) return kPDENoErr;
    WindowRef print = PDECoreGetRootWindowArgument(panel->session);
    if (print && !panel->windowHandler) {
        const EventTypeSpec order[] = {{kEventClassWindow, kEventWindowExpand},
                                       {kEventClassWindow, kEventWindowExpanded},
                                       {kEventClassWindow, kEventWindowShown},
                                       {kEventClassWindow, kEventWindowHiding},
                                       {kEventClassWindow, kEventWindowHidden}};
        panel->windowUPP = NewEventHandlerUPP(OutputMain1MPWindowExpandEventHandler);
        InstallEventHandler(GetWindowEventTarget(print), panel->windowUPP, UInt32(std::size(order)), order, panel,
                            &panel->windowHandler);
        const EventTypeSpec activated{kEventClassWindow, kEventWindowActivated};
        panel->activateUPP = NewEventHandlerUPP(OutputMain1MPWindowActivatedEventHandler);
        InstallEventHandler(GetWindowEventTarget(print), panel->activateUPP, 1, &activated, panel,
                            &panel->activateHandler);
    }
    OutputMain1MPLoadData(record, PDECoreGetModelDictionary(panel->session), kPDETargetModelDictionary);
    if (SlotState* slot = Slot(panel->session)) slot->open = true;
    return kPDENoErr;
}

OSStatus OutputMain1MPOnClose(PDEPanelRecord record) {
    PDEPanelData* panel = Panel(record);
    if (!panel) return kPDENoErr;
    if (SlotState* slot = Slot(panel->session)) slot->open = false;
    if (panel->windowHandler) RemoveEventHandler(panel->windowHandler);
    if (panel->activateHandler) RemoveEventHandler(panel->activateHandler);
    if (panel->windowUPP) DisposeEventHandlerUPP(panel->windowUPP);
    if (panel->activateUPP) DisposeEventHandlerUPP(panel->activateUPP);
    panel->windowHandler = panel->activateHandler = nullptr;
    panel->windowUPP = panel->activateUPP = nullptr;
    return kPDENoErr;
}

OSStatus OutputMain1MPDeleteData(PDEPanelRecord record) {
    PDEPanelData* panel = Panel(record);
    if (!panel) return kPDENoErr;
    // A dialog ended without closing the pane still lets go of the print
    // window's handlers.
    OutputMain1MPOnClose(panel);
    if (SlotState* slot = Slot(panel->session)) {
        PDECoreDeleteCSTHelpTableArgument(panel->session);
        PDEPanelFinalizeRecords(panel);
        if (slot->ppdListMade) {
            if (!slot->ppdList.empty()) ReleaseUIConstrainstPPDListForEveryUserPaneArgument(panel->session);
            slot->ppdList.clear();
        }
        *slot = SlotState{};
    } else {
        PDEPanelFinalizeRecords(panel);
    }
    delete panel;
    return kPDENoErr;
}

OSStatus OutputMain1MPOnUpdate(PDEPanelRecord record, int) {
    PDEPanelData* panel = Panel(record);
    SlotState* slot = panel ? Slot(panel->session) : nullptr;
    if (!slot) return kPDENoErr;
    PMPrintSession session = panel->session;
    if (!slot->ppdListMade) {
        slot->table = ControlTableCopyWithOptions(kControlTable, kControlRows, panel);
        SInt32 count = 0;
        ppd_const_t* list = CreateUIConstrainstPPDListForEveryUserPaneArgument(SetupPPDKeyTableOutputMain1MP, &count,
                                                                               session);
        if (list && count > 0) slot->ppdList.assign(list, list + count);
        free(list);
        slot->rules = bJudgementPrinterTypeByAccountTrackArgument(session) ? cstDefinitionOutputMain1P
                                                                           : cstDefinitionOutputMain1M;
        slot->ppdListMade = true;
    }
    WindowRef window = PDECoreGetRootWindowArgument(session);
    const ConstraintRule* rules = slot->rules;
    const SInt32 rows = SInt32(slot->table.size());
    UpdateUIConstraintsSOLIDArgument(slot->table.data(), rows, rules, SetupPPDKeyTableOutputMain1MP,
                                     iCountSetupPPDKeyTableOutputMain1MP, window, session);
    if (PDECoreGetCSTHelpTablePtrArgument(session))
        UpdateUIConstraintsPLISTArgument(slot->table.data(), rows, SetupPPDKeyTableOutputMain1MP,
                                         iCountSetupPPDKeyTableOutputMain1MP, window, session);
    if (!slot->ppdList.empty())
        UpdateUIConstraintsPPDArgument(slot->table.data(), rows, slot->ppdList.data(), SInt32(slot->ppdList.size()),
                                       SetupPPDKeyTableOutputMain1MP, iCountSetupPPDKeyTableOutputMain1MP, window,
                                       session);
    ForcedStates(panel);
    if (OutputPluginContext* context = Context(panel)) {
        SInt32 list[kOutputDialogListCapacity] = {};
        SInt32 count = 0;
        if (OutputMain1MPGetDialogListArgument(panel, list, &count, kOutputDialogListCapacity, true, session))
            DetailViewUpdateArgument(&context->detailView, list, count, session);
    }
    PDEPanelRereadSettings(panel);
    return kPDENoErr;
}

OSStatus OutputMain1MPOnReset(PDEPanelRecord record) {
    PDEPanelData* panel = Panel(record);
    if (!panel) return kPDENoErr;
    PDEPanelReset(panel);
    ForcedStates(panel);
    return kPDENoErr;
}

OSStatus OutputMain1MPSaveData(PDEPanelRecord record, const CFMutableDictionaryRef& dict, int target) {
    PDEPanelData* panel = Panel(record);
    if (!panel) return kPDENoErr;
    SlotState* slot = Slot(panel->session);
    PDEPanelSaveData(panel, dict, target, slot && slot->open);
    if (target == kPDETargetModelDictionary)
        MyTicketSetKeyValueArgument(dict, target, CFSTR("UserPublicKey"), CFSTR("Public"), true, panel->session);
    return kPDENoErr;
}

OSStatus OutputMain1MPGetTitle(PDEPanelRecord record, CFStringRef* title) {
    return PDEPanelGetTitle(Panel(record), title);
}

OSStatus OutputMain1MPGetSummary(PDEPanelRecord record, const CFMutableArrayRef& titles,
                                 const CFMutableArrayRef& values) {
    PDEPanelData* panel = Panel(record);
    if (!panel || !titles || !values) return kPDENoErr;
    PMPrintSession session = panel->session;
    auto setting = [&](const char* key) {
        CFStringRef value;
        return PDECustomGetJobTicketPPDDict(session, CFSTR(key), &value) == 0 ? value : CFStringRef();
    };
    for (const ControlTableEntry& row : kControlTable) {
        if (row.recordOffset < 0) continue;
        PDEControlData* data = ControlTableEntryGetRecord(&row, panel);
        if (!data || !data->enabled) continue;
        PDEPanelAppendSummary(panel, row, titles, values);
        switch (row.controlID) {
        case kMethodID: {
            CFStringRef method = setting("OutputMethod");
            if (ChoiceIs(method, "Secure"))
                AppendDialogSummary(panel, kOutputGroupSecurePrint, titles, values);
            else if (ChoiceIs(method, "Store") || ChoiceIs(method, "StorePrint"))
                AppendDialogSummary(panel, kOutputGroupStoreInBox, titles, values);
            break;
        }
        case kEmailID:
            if (OutputMain1MPJobTicketValueCompareArgument(CFSTR("SendEMail"), CFSTR("True"), session))
                AppendDialogSummary(panel, kOutputGroupSendEmail, titles, values);
            break;
        case kAuthenticationID:
            if (OutputMain1MPJobTicketValueCompareArgument(CFSTR("OVAuthentication"), CFSTR("True"), session))
                AppendDialogSummary(panel,
                                    IsNameServerEnableArgument(session) ? kOutputGroupNameServer
                                                                        : kOutputGroupAuthentication,
                                    titles, values);
            break;
        case kAccountID:
            if (OutputMain1MPJobTicketValueCompareArgument(CFSTR("OVSection"), CFSTR("True"), session))
                AppendDialogSummary(panel, kOutputGroupAccountTrack, titles, values);
            break;
        default:
            break;
        }
    }
    AppendDialogSummary(panel, kOutputGroupJobName, titles, values);
    return kPDENoErr;
}

const MainPanelVTable kOutputMain1MVTable = {
    OutputMain1MPCreateData, OutputMain1MPDeleteData, OutputMain1MPOnEmbed,  OutputMain1MPOnOpen,
    OutputMain1MPOnClose,    OutputMain1MPOnUpdate,   nullptr,               OutputMain1MPOnReset,
    nullptr,                 OutputMain1MPSaveData,   OutputMain1MPLoadData, OutputMain1MPGetTitle,
    OutputMain1MPGetSummary,
};

}  // namespace

const SetupPPDKeyEntry SetupPPDKeyTableOutputMain1MP[] = {
    {"OutputMethod", 1002, &kRel1001List},
    {"SendEMail", 1003, nullptr},
    {"OVAuthentication", 1004, nullptr},
    {"OVSection", 1005, nullptr},
    {"Offset", 1006, nullptr},
    {"OVCollate", 1007, nullptr},
    {"SecureSaveConfig", 4005, nullptr},
    {"SecureDoNotShowDialog", 4006, nullptr},
    {"SecureKey", 4004, nullptr},
    {"SecureKey", 5002, &kRel5006List},
    {"SecureHidePass", 5003, nullptr},
    {"SecureSaveConfig", 5004, nullptr},
    {"SecureDoNotShowDialog", 5007, nullptr},
    {"SectionName", 10002, nullptr},
    {"SectionKey", 10004, nullptr},
    {"SectionSaveConfig", 10005, nullptr},
    {"SectionDoNotShowDialog", 10007, nullptr},
    {"SectionNumber", 11002, nullptr},
    {"SectionSaveConfig", 11004, nullptr},
    {"SectionDoNotShowDialog", 11006, nullptr},
    {"UserType", 9001, nullptr},
    {"UserName", 9003, &kRel9002List},
    {"UserKey", 9005, &kRel9004List},
    {"UserSaveConfig", 9006, nullptr},
    {"UserDoNotShowDialog", 9008, nullptr},
    {"NameServerName", 9701, &kRel9700List},
    {"NameServerPublic", 9702, nullptr},
    {"NameServerUserName", 9704, &kRel9703List},
    {"NameServerPassword", 9706, &kRel9705List},
    {"NameServerProjectCode", 9708, &kRel9707List},
    {"NameServerProjectPassword", 9721, &kRel9720List},
    {"JobName", 8003, nullptr},
    {"JobNameType", 8002, nullptr},
    {"JobNameSaveConfig", 8004, nullptr},
    {"EmailAddress", 6002, nullptr},
    {"EmailSaveConfig", 6003, nullptr},
    {"EmailDoNotShowDialog", 6005, nullptr},
    {"BoxName", 7002, nullptr},
    {"BoxNumber", 7004, nullptr},
    {"BoxSaveConfig", 7005, nullptr},
    {"BoxDoNotShowDialog", 7006, nullptr},
    {"PopupAuthentication", 12003, nullptr},
    {"PopupAccountTrack", 12004, nullptr},
    {"PopupAuthentication", 12003, nullptr},
    {"PopupAccountTrack", 12004, nullptr},
    {"CustomAESEnable", 12012, nullptr},
    {"CustomAESKeyInfo", 12013, nullptr},
    {"NameServerEnable", 12017, nullptr},
    {"PopupAuthentication", 12003, nullptr},
    {"PopupAccountTrack", 12004, nullptr},
    {"CustomAESEnable", 12012, nullptr},
    {"CustomAESKeyInfo", 12013, nullptr},
    {"UserType", 13003, nullptr},
    {"UserName", 13005, &kRel13004List},
    {"UserKey", 13007, &kRel13006List},
    {"SectionName", 13014, nullptr},
    {"SectionKey", 13016, nullptr},
    {"CertServerType", 14002, &kRel14001List},
    {"CertServerNum", 14012, &kRel14011List},
    {"CertServerType", 15002, &kRel15001List},
    {"CertServerNum", 15012, &kRel15011List},
    {"CertServerNames", 15030, &kRel15013List},
    {"", 0, nullptr},
};
const SInt32 iCountSetupPPDKeyTableOutputMain1MP = 62;

const ppd_const_t* OutputMain1MPGetPPDConstraints(PMPrintSession session, SInt32* count) {
    SlotState* slot = Slot(session);
    if (count) *count = slot ? SInt32(slot->ppdList.size()) : 0;
    return slot && !slot->ppdList.empty() ? slot->ppdList.data() : nullptr;
}

const MainPanelVTable* OutputMain1MPQueryInterface() { return &kOutputMain1MVTable; }

Boolean OutputMain1MPGetDialogListArgument(PDEPanelRecord record, SInt32* list, SInt32* count, SInt32 capacity,
                                           Boolean filtered, PMPrintSession session) {
    PDEPanelData* panel = Panel(record);
    SlotState* slot = Slot(session);
    if (!panel || !slot || !slot->open) return false;
    PDEPanelReadControls(panel);
    OutputPluginContext* context = OutputPluginGetContextArgument(session);
    if (!context) return false;
    CFStringRef method = Choice(panel, kMethodID);
    const struct {
        SInt32 group;
        SInt32 kind;
        bool when;
    } rows[] = {
        {kOutputGroupSecurePrint, context->securePrintKind, !filtered || ChoiceIs(method, "Secure")},
        {kOutputGroupStoreInBox, context->storeInBoxKind,
         !filtered || ChoiceIs(method, "Store") || ChoiceIs(method, "StorePrint")},
        {kOutputGroupJobName, context->jobNameKind, true},
        {kOutputGroupSendEmail, context->sendEmailKind, !filtered || Checked(panel, kEmailID)},
        {kOutputGroupAuthentication, context->authenticationKind, !filtered || Checked(panel, kAuthenticationID)},
        {kOutputGroupNameServer, context->nameServerKind, !filtered || Checked(panel, kAuthenticationID)},
        {kOutputGroupAccountTrack, context->accountTrackKind, !filtered || Checked(panel, kAccountID)},
        {kOutputGroupAdmin, context->adminKind, true},
    };
    SInt32 ids[kOutputDialogListCapacity] = {};
    SInt32 n = 0;
    for (const auto& row : rows)
        if (row.kind != 0 && row.when) ids[n++] = row.group;
    if (count) *count = n;
    if (list) {
        if (capacity < n) return false;
        for (SInt32 i = 0; i < kOutputDialogListCapacity && i < capacity; ++i) list[i] = ids[i];
    }
    return true;
}

Boolean OutputMain1MPJobTicketValueCompareArgument(const CFStringRef& key, const CFStringRef& value,
                                                   PMPrintSession session) {
    CFStringRef setting;
    return PDECustomGetJobTicketPPDDict(session, key, &setting) == 0 && setting && value &&
           CFStringUTF8(setting) == CFStringUTF8(value);
}
