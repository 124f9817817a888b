// The Output pane's main panel: output method, e-mail notification, user
// authentication, account track, offset and collate, and the road from
// those controls to the pane's dialogs.  The pattern is the panel shape's;
// this file holds the panel's tables and its forced states.
#include "OutputMain1MP.h"

#include "OutputHelpers.h"
#include "OutputPlugin.h"
#include "PDEPanelShape.h"

namespace {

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

constexpr PDEControlRow kControlTable[] = {
    {.controlID = kCollateID, .record = 6, .kind = kCheckBox, .key = "OVCollate"},
    {.controlID = kOffsetID, .record = 5, .kind = kCheckBox, .key = "Offset"},
    {.controlID = kTitleID, .record = 0, .kind = kStaticText},
    {.controlID = kMethodID, .record = 1, .kind = kPopup, .key = "OutputMethod"},
    {.controlID = kEmailID, .record = 2, .kind = kCheckBox, .key = "SendEMail"},
    {.controlID = kAuthenticationID, .record = 3, .kind = kCheckBox, .key = "OVAuthentication"},
    {.controlID = kAccountID, .record = 4, .kind = kCheckBox, .key = "OVSection"},
    {.controlID = 1501, .kind = kIcon},
    {.controlID = 1002, .kind = kIcon},
    {.controlID = 1003, .kind = kIcon},
    {.controlID = 1004, .kind = kIcon},
    {.controlID = 1005, .kind = kIcon},
    {.controlID = 1006, .kind = kIcon},
    {.controlID = 1007, .kind = kIcon},
    {.controlID = 1008, .kind = kIcon},
    {.controlID = kDetailID, .record = 7, .kind = kPush},
};

constexpr PDEPanelSummaryRow kSummaryKeyTable[] = {
    {kCollateID, "Output_Collate"}, {kOffsetID, "Output_Offset"},
    {kMethodID, "Output_OutputMethod"}, {kEmailID, "Output_Email"},
    {kAuthenticationID, "Output_Authentication"}, {kAccountID, "Output_AccountTrack"},
};

// The dialogs the controls lead to.
constexpr PDEPanelDialogRow kDialogRoads[] = {
    {kMethodID, kOutputGroupSecurePrint, "Secure"},
    {kMethodID, kOutputGroupStoreInBox, "Store"},
    {kMethodID, kOutputGroupStoreInBox, "StorePrint"},
    {kEmailID, kOutputGroupSendEmail},
    {kAuthenticationID, kOutputGroupAuthentication},
    {kAccountID, kOutputGroupAccountTrack},
};

// The dialogs' summaries after their rows; the job name's after all.
constexpr PDEPanelSummaryDialogRow kSummaryDialogs[] = {
    {kMethodID, kOutputGroupSecurePrint, "OutputMethod", "Secure", true},
    {kMethodID, kOutputGroupStoreInBox, "OutputMethod", "Store", true},
    {kMethodID, kOutputGroupStoreInBox, "OutputMethod", "StorePrint", true},
    {kEmailID, kOutputGroupSendEmail, "SendEMail", "True"},
    {kAuthenticationID, kOutputGroupAuthentication, "OVAuthentication", "True"},
    {kAccountID, kOutputGroupAccountTrack, "OVSection", "True"},
    {0, kOutputGroupJobName},
};

Boolean StoreChosen(PDEPanelData* panel) {
    CFStringRef method = PDEPanelChoice(panel, kMethodID);
    return method && (CFStringEqualsIgnoringCase(CFStringUTF8(method), "Store") ||
                      CFStringEqualsIgnoringCase(CFStringUTF8(method), "StorePrint"));
}

// The groups of the detail lists, in their order.
constexpr PDEPanelListRow kDetailList[] = {
    {kOutputGroupSecurePrint, kMethodID, "Secure"},
    {.groupID = kOutputGroupStoreInBox, .when = StoreChosen},
    {kOutputGroupJobName},
    {kOutputGroupSendEmail, kEmailID},
    {kOutputGroupAuthentication, kAuthenticationID},
    {kOutputGroupNameServer, kAuthenticationID},
    {kOutputGroupAccountTrack, kAccountID},
    {kOutputGroupAdmin},
};
constexpr SInt32 kDetailButtons[] = {kDetailID};

// The dialogs brought back over the print window, in this order.
constexpr SInt32 kWindowGroups[] = {
    kOutputGroupSecurePrint,    kOutputGroupStoreInBox, kOutputGroupJobName,   kOutputGroupAccountTrack,
    kOutputGroupAuthentication, kOutputGroupServerSet,  kOutputGroupNameServer, kOutputGroupSendEmail,
    kOutputGroupAdmin,          kOutputGroupPopup,
};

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

// The compiled rule list, chosen by the customisation file once per print
// dialog (the file is not read again at every update).
const ConstraintRule* ChooseRules(PMPrintSession session) {
    return bJudgementPrinterTypeByAccountTrackArgument(session) ? cstDefinitionOutputMain1P
                                                                : cstDefinitionOutputMain1M;
}

// The intermediate server forces authentication on and account track off;
// otherwise the administrator's popup switches force each on.
void ForcedStates(PDEPanelData* panel) {
    PMPrintSession session = panel->session;
    if (IsNameServerEnableArgument(session)) {
        PDEPanelForce(panel, kAuthenticationID, true, false);
        PDEPanelForce(panel, kAccountID, false, false);
        return;
    }
    PDEPanelForce(panel, kAuthenticationID, true, !IsPopupAuthenticationEnableArgument(session));
    PDEPanelForce(panel, kAccountID, true, !IsPopupAccountTrackEnableArgument(session));
}

// With the intermediate server on, authentication is the server's dialog.
SInt32 ResolveGroup(PDEPanelData* panel, SInt32 group) {
    if (group == kOutputGroupAuthentication && IsNameServerEnableArgument(panel->session))
        return kOutputGroupNameServer;
    return group;
}

void SavePublicKey(PDEPanelData* panel, const CFMutableDictionaryRef& dict, int target) {
    if (target == kPDETargetModelDictionary)
        MyTicketSetKeyValueArgument(dict, target, CFSTR("UserPublicKey"), CFSTR("Public"), true, panel->session);
}

const PDEPanelForm kOutputMain1MPForm = {
    .windowName = "Output1MP",
    .table = PDEControlTable(kControlTable),
    .summary = kSummaryKeyTable,
    .titleKey = "Output_Title",
    .keys = SetupPPDKeyTableOutputMain1MP,
    .keyCount = iCountSetupPPDKeyTableOutputMain1MP,
    .chooseRules = ChooseRules,
    .dialogs = kDialogRoads,
    .summaryDialogs = kSummaryDialogs,
    .detailList = kDetailList,
    .detailButtons = kDetailButtons,
    .windowGroups = kWindowGroups,
    .forcedStates = ForcedStates,
    .resolveGroup = ResolveGroup,
    .afterSave = SavePublicKey,
};

}  // namespace

const MainPanelVTable* OutputMain1MPQueryInterface() { return PDEPanelShapeVTable<kOutputMain1MPForm>(); }

Boolean OutputMain1MPGetDialogListArgument(PDEPanelRecord record, SInt32* list, SInt32* count, SInt32 capacity,
                                           Boolean filtered, PMPrintSession) {
    return PDEPanelGetDialogList(static_cast<PDEPanelData*>(record), list, count, capacity, !filtered);
}

Boolean OutputMain1MPJobTicketValueCompareArgument(const CFStringRef& key, const CFStringRef& value,
                                                   PMPrintSession session) {
    return PDEPanelSettingIs(session, key, value);
}
