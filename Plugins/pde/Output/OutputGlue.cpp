// The Output pane: its main key table, its ten UI groups with their forms,
// its print-time check, and its descriptor for the pane shell.
#include "CF/Bundle.h"
#include "OutputHelpers.h"
#include "OutputPlugin.h"
#include "PDEControlToolkit.h"
#include "PDECoreContext.h"
#include "PDECustomTicket.h"
#include "PDEDialogShape.h"
#include "PDEPPDAccess.h"
#include "PDEPlugin.h"
#include "PDEPreferences.h"

#include <new>

namespace {

constexpr PluginItem kOutputMainKeyTable[] = {
    {1, "1MP", OutputMain1MPQueryInterface},
};

// Rows whose forms are not built yet name no operation table; the shell
// treats such a form as not present.
constexpr DialogItem kSecureItems[] = {{2, "1M", "Output", "Secure1M", Secure1MDlgQueryInterface},
                                       {3, "1P", "Output", "Secure1P", Secure1PDlgQueryInterface},
                                       kPDEDialogItemNone};
constexpr DialogItem kBoxItems[] = {{4, "1M", "Output", "Box1M", StoreBox1MDlgQueryInterface}, kPDEDialogItemNone};
constexpr DialogItem kJobNameItems[] = {{8, "1P", "Output", "JobName1P", JobName1PDlgQueryInterface}, kPDEDialogItemNone};
constexpr DialogItem kAuthenticationItems[] = {{9, "1M", "Output", "Authentic1M", UserAuth1MDlgQueryInterface}, kPDEDialogItemNone};
constexpr DialogItem kNameServerItems[] = {{11, "1M", "Output", "Intermediate1M", NameServer1MDlgQueryInterface},
                                           {12, "2M", "Output", "Intermediate2M"},
                                           kPDEDialogItemNone};
constexpr DialogItem kAccountItems[] = {{5, "1M", "Output", "Account1M", Account1MDlgQueryInterface},
                                        {7, "1P", "Output", "Account1P", Account1PDlgQueryInterface},
                                        kPDEDialogItemNone};
constexpr DialogItem kEmailItems[] = {{13, "1MP", "Output", "EMail1", EMail1MPDlgQueryInterface}, kPDEDialogItemNone};
constexpr DialogItem kAdminItems[] = {{14, "1M", "Output", "Admin1M", Admin1MDlgQueryInterface},
                                      {15, "2M", "Output", "Admin2M", Admin2MDlgQueryInterface},
                                      {16, "3M", "Output", "Admin3M", Admin3MDlgQueryInterface}, kPDEDialogItemNone};
constexpr DialogItem kServerSetItems[] = {{17, "1M", "Output", "ServerSet1M", Server1MDlgQueryInterface}, kPDEDialogItemNone};
constexpr DialogItem kPopupItems[] = {{18, "1M", "Output", "Popup1M", Popup1MDlgQueryInterface}, kPDEDialogItemNone};

constexpr UIGroup kOutputUIGroups[] = {
    {kOutputGroupSecurePrint, "SecurePrint", kSecureItems},
    {kOutputGroupStoreInBox, "StoreInBox", kBoxItems},
    {kOutputGroupJobName, "JobName", kJobNameItems},
    {kOutputGroupAuthentication, "Authentication", kAuthenticationItems},
    {kOutputGroupNameServer, "NameServer", kNameServerItems},
    {kOutputGroupAccountTrack, "AccountTrack", kAccountItems},
    {kOutputGroupSendEmail, "SendEmail", kEmailItems},
    {kOutputGroupAdmin, "Admin", kAdminItems},
    {kOutputGroupServerSet, "ServerSet", kServerSetItems},
    {kOutputGroupPopup, "Popup", kPopupItems},
};

CFDictionaryRef OutputGroup(PMPrintSession session) {
    return MyPListCreateCustomInfoDictionary(PDECoreGetPPDProductNameArgument(session), CFSTR("Output"));
}

OSStatus CreateOutputState(PDEPaneShellContext* context, const CFDictionaryRef&, PMPrintSession) {
    context->state = std::make_unique<OutputPaneState>();
    return kPDENoErr;
}

// A secure job without its ID or password: the secure-print dialog opens,
// whatever its do-not-show flag says, rather than the job printing empty
// values.  0 when nothing is missing or the dialog was taken.
OSStatus CheckSecureValues(PDEPaneShellContext* context) {
    PMPrintSession session = context->session;
    CFStringRef method = CFAsString(CFDictionaryGetValue(PDECoreGetModelDictionary(session), "OutputMethod"));
    if (!method || !CFStringEqualsIgnoringCase(CFStringUTF8(method), "Secure")) return kPDENoErr;
    CoreDialog* dialog = OutputPluginGetDialogData(context, kOutputGroupSecurePrint);
    if (!dialog || PDEDialogShapeTextsFilled(dialog->data)) return kPDENoErr;
    CoreDialogOpenArgument(dialog, 0, nullptr, session);
    return dialog->result == kCoreDialogResultOK ? kPDENoErr : kPDEParamErr;
}

// The print-time check; a nonzero answer stops the print.
OSStatus OutputPluginOnOK(PDEPaneShellContext* context) {
    PMPrintSession session = context->session;
    OutputPaneState* state = context->stateAs<OutputPaneState>();
    const bool popup = IsPopupAuthenticationEnableArgument(session) || IsPopupAccountTrackEnableArgument(session);
    PDECoreContext* core = PDECoreGetContextArgument(session);
    if (popup && core) {
        PDECoreOnOpen(core);
        PDECoreOnClose(core);
    }
    if (context->mainVTable && context->mainVTable->OnOK) {
        OSStatus err = context->mainVTable->OnOK(context->mainRecord);
        if (err) return err;
    }
    if (OSStatus err = CheckSecureValues(context)) return err;
    OSStatus result = kPDENoErr;
    if (popup) {
        PDEPaneShellSaveData(context, PDECoreGetModelDictionary(session), kPDETargetModelDictionary);
        CoreDialog* dialog = nullptr;
        const bool server = IsNameServerEnableArgument(session);
        if (server) {
            dialog = OutputPluginGetDialogData(context, kOutputGroupNameServer);
            state->printMode = 1;
        } else {
            dialog = OutputPluginGetDialogData(context, kOutputGroupPopup);
        }
        if (dialog) {
            CoreDialogOpenArgument(dialog, 0, CreateNickNameCFStringFromPPDArgument(session), session);
            if (dialog->result != kCoreDialogResultOK) {
                if (server) state->printMode = 0;
                result = kPDEParamErr;
            }
        }
    }
    // Printing as the public user of the intermediate server: a warning.
    CFDictionaryRef group = OutputGroup(session);
    CFDictionaryRef server = CFAsDictionary(CFDictionaryGetValue(group, "NameServer"));
    CFStringRef type = CFAsString(CFDictionaryGetValue(server, "DialogType"));
    if (type && CFStringUTF8(type) == "2M" && !IsPopupAuthenticationEnableArgument(session) &&
        IsNameServerEnableArgument(session) && IsNameServerPublicUserArgument(session) &&
        !IsNameServerDialogOpened(session)) {
        const std::string key = "NameServer2M_PublicCheckAlert";
        CFStringRef text = CFBundleCopyLocalizedString(PDECoreGetBundle(), key, "Localizable");
        if (!text || CFStringUTF8(text) == key) return kPDERefused;
        SInt16 item = MyShowAlertForActEvtArgument(kAlertCautionAlert, text, nullptr, 2, 1, nullptr, nullptr, nullptr,
                                                   false, session);
        if (item != 1) return kPDERefused;
    }
    return result;
}

constexpr PDEPaneDescriptor kOutputPane = {
    .paneName = "Output",
    .mainForms = kOutputMainKeyTable,
    .groups = kOutputUIGroups,
    .createState = CreateOutputState,
    .stateTime = PDEPaneStateTime::beforeMainForm,
    .detailLayout = "DetailInfo",
    .detailSettings = &kOutputDetailSettings,
    .detailFailureCounts = true,
    .onOK = OutputPluginOnOK,
};

}  // namespace

const PluginVTable* OutputPluginVTable() { return PDEPaneShellVTable<kOutputPane>(); }

PDEPaneShellContext* OutputPluginGetContextArgument(PMPrintSession session) {
    return PDEPaneShellGetContextArgument(session);
}

CoreDialog* OutputPluginGetDialogData(PDEPaneShellContext* context, SInt32 groupID) {
    return PDEPaneShellGetDialogData(context, groupID);
}

OutputPaneState* OutputPluginGetStateArgument(PMPrintSession session) {
    PDEPaneShellContext* context = PDEPaneShellGetContextArgument(session);
    return context ? context->stateAs<OutputPaneState>() : nullptr;
}
