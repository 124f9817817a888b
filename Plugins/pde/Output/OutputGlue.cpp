// The Output pane's operation table: the plug-in context with its main
// panel and its ten UI groups, and the print-time check.
#include "CF/Bundle.h"
#include "OutputHelpers.h"
#include "OutputMain1MP.h"
#include "OutputPlugin.h"
#include "PDEControlToolkit.h"
#include "PDECoreContext.h"
#include "PDECoreFrame.h"
#include "PDECustomTicket.h"
#include "PDEPPDAccess.h"
#include "PDEPlugin.h"
#include "PDEPreferences.h"

#include <cstddef>
#include <new>

namespace {

const PluginItem kOutputMainKeyTable[] = {
    {1, CFSTR("1MP"), OutputMain1MPQueryInterface},
};

#define NONE_ROW {0, CFSTR("None"), nullptr, nullptr, nullptr, nullptr, nullptr}
#define ROW(kind, type, window, vtable) {kind, CFSTR(type), CFSTR("Output"), CFSTR(window), vtable, nullptr, nullptr}

// Rows whose forms are not built yet name no operation table; the frame
// treats such a form as not present.
const DialogItem kSecureItems[] = {ROW(2, "1M", "Secure1M", Secure1MDlgQueryInterface),
                                   ROW(3, "1P", "Secure1P", Secure1PDlgQueryInterface), NONE_ROW};
const DialogItem kBoxItems[] = {ROW(4, "1M", "Box1M", nullptr), NONE_ROW};
const DialogItem kJobNameItems[] = {ROW(8, "1P", "JobName1P", nullptr), NONE_ROW};
const DialogItem kAuthenticationItems[] = {ROW(9, "1M", "Authentic1M", nullptr), NONE_ROW};
const DialogItem kNameServerItems[] = {ROW(11, "1M", "Intermediate1M", nullptr),
                                       ROW(12, "2M", "Intermediate2M", nullptr), NONE_ROW};
const DialogItem kAccountItems[] = {ROW(5, "1M", "Account1M", nullptr), ROW(7, "1P", "Account1P", nullptr), NONE_ROW};
const DialogItem kEmailItems[] = {ROW(13, "1MP", "EMail1", nullptr), NONE_ROW};
const DialogItem kAdminItems[] = {ROW(14, "1M", "Admin1M", nullptr), ROW(15, "2M", "Admin2M", nullptr),
                                  ROW(16, "3M", "Admin3M", nullptr), NONE_ROW};
const DialogItem kServerSetItems[] = {ROW(17, "1M", "ServerSet1M", nullptr), NONE_ROW};
const DialogItem kPopupItems[] = {ROW(18, "1M", "Popup1M", nullptr), NONE_ROW};
#undef ROW
#undef NONE_ROW

#define GROUP(id, name, kind, dialog, items)                                                              \
    {id, CFSTR(name), offsetof(OutputPluginContext, kind), offsetof(OutputPluginContext, dialog),      \
     SInt32(std::size(items)), items}
const UIGroup kOutputUIGroups[] = {
    GROUP(1, "SecurePrint", securePrintKind, securePrint, kSecureItems),
    GROUP(2, "StoreInBox", storeInBoxKind, storeInBox, kBoxItems),
    GROUP(3, "JobName", jobNameKind, jobName, kJobNameItems),
    GROUP(5, "Authentication", authenticationKind, authentication, kAuthenticationItems),
    GROUP(6, "NameServer", nameServerKind, nameServer, kNameServerItems),
    GROUP(7, "AccountTrack", accountTrackKind, accountTrack, kAccountItems),
    GROUP(4, "SendEmail", sendEmailKind, sendEmail, kEmailItems),
    GROUP(8, "Admin", adminKind, admin, kAdminItems),
    GROUP(9, "ServerSet", serverSetKind, serverSet, kServerSetItems),
    GROUP(10, "Popup", popupKind, popup, kPopupItems),
};
#undef GROUP
constexpr SInt32 kGroupCount = SInt32(std::size(kOutputUIGroups));

OutputPluginContext* Ctx(PDEPaneContext context) { return static_cast<OutputPluginContext*>(context); }

// Every present group's dialog, in table order.
template <typename F>
void ForEachDialog(OutputPluginContext* context, F&& f) {
    for (const UIGroup& group : kOutputUIGroups)
        if (CoreDialog* dialog = PDEGetUIGroupDialog(context, group)) f(dialog);
}

CFDictionaryRef OutputGroup(PMPrintSession session) {
    return MyPListCreateCustomInfoDictionary(PDECoreGetPPDProductNameArgument(session), CFSTR("Output"));
}

OSStatus OutputPluginCreateContext(PDEPaneContext* out, PMPrintSession session) {
    if (!out) return kPDEParamErr;
    auto* context = new (std::nothrow) OutputPluginContext;
    if (!context) return kPDEMemFullErr;
    context->printMode = 0;
    context->session = session;
    *out = context;
    CFDictionaryRef group = OutputGroup(session);
    CFStringRef type = CustomDictGetPluginTypeKey(group);
    if (!type || !CFStringEqualsIgnoringCase(CFStringUTF8(type), "1MP")) {
        // The pane does not appear; nothing of it stays behind.
        delete context;
        *out = nullptr;
        return kPDERefused;
    }
    context->mainKind = kOutputMainKeyTable[0].kindID;
    context->mainVTable = kOutputMainKeyTable[0].getVTable();
    if (context->mainVTable->CreateData) {
        OSStatus err = context->mainVTable->CreateData(&context->mainPanel, session);
        if (err) return err;
    }
    // A form whose data cannot be made keeps its frame; that is not reported.
    PDECreateUIGroupDialogs(context, kOutputUIGroups, kGroupCount, group, CFSTR("Output"), session);
    return kPDENoErr;
}

OSStatus OutputPluginReleaseContext(PDEPaneContext pane) {
    OutputPluginContext* context = Ctx(pane);
    if (!context) return kPDENoErr;
    if (context->mainVTable && context->mainVTable->DeleteData && context->mainPanel)
        context->mainVTable->DeleteData(context->mainPanel);
    DetailViewFinalize(&context->detailView);
    PDEDeleteUIGroupDialogs(context, kOutputUIGroups, kGroupCount);
    delete context;
    return kPDENoErr;
}

OSStatus OutputPluginOnEmbed(PDEPaneContext pane, ControlRef paneArea, ControlRef detailGroup) {
    OutputPluginContext* context = Ctx(pane);
    if (!context || !context->mainVTable) return kPDENoErr;
    if (context->mainVTable->OnEmbed) {
        OSStatus err = context->mainVTable->OnEmbed(context->mainPanel, paneArea, detailGroup);
        if (err) return err;
    }
    if (detailGroup) {
        OSStatus err = EmbedControlsFromNib(CFSTR("Output"), CFSTR("DetailInfo"), detailGroup);
        if (err) return err;
        return DetailViewInitializeArgument(&context->detailView, context->session);
    }
    return kPDENoErr;
}

#define FORWARD(slot, ...)                                                                     \
    OutputPluginContext* context = Ctx(pane);                                                  \
    if (!context || !context->mainVTable || !context->mainVTable->slot) return kPDENoErr;      \
    return context->mainVTable->slot(context->mainPanel __VA_OPT__(, ) __VA_ARGS__)

OSStatus OutputPluginOnOpen(PDEPaneContext pane, SInt32 value) { FORWARD(OnOpen, value); }
OSStatus OutputPluginOnClose(PDEPaneContext pane) { FORWARD(OnClose); }
OSStatus OutputPluginOnReset(PDEPaneContext pane) { FORWARD(OnReset); }
OSStatus OutputPluginGetTitle(PDEPaneContext pane, CFStringRef* title) { FORWARD(GetTitle, title); }

OSStatus OutputPluginOnUpdate(PDEPaneContext pane, int flag) {
    OutputPluginContext* embedded = Ctx(pane);
    if (!embedded || !PDECoreIsEmbededArgument(embedded->session)) return kPDENoErr;
    FORWARD(OnUpdate, flag);
}

OSStatus OutputPluginGetSummary(PDEPaneContext pane, const CFMutableArrayRef& titles, const CFMutableArrayRef& values) {
    OutputPluginContext* context = Ctx(pane);
    if (context && context->mainVTable && context->mainVTable->GetSummary)
        context->mainVTable->GetSummary(context->mainPanel, titles, values);
    return kPDENoErr;
}
#undef FORWARD

OSStatus OutputPluginSaveData(PDEPaneContext pane, const CFMutableDictionaryRef& dict, int target) {
    OutputPluginContext* context = Ctx(pane);
    if (!context || !context->mainVTable) return kPDENoErr;
    PMPrintSession session = context->session;
    if (PDECoreIsEmbededArgument(session) && context->mainVTable->OnUpdate)
        context->mainVTable->OnUpdate(context->mainPanel, PDECoreIsOpenPDEArgument(session) ? 1 : 0);
    OSStatus result = context->mainVTable->SaveData ? context->mainVTable->SaveData(context->mainPanel, dict, target)
                                                    : kPDENoErr;
    ForEachDialog(context, [&](CoreDialog* dialog) { CoreDialogSaveData(dialog, dict, target); });
    return result;
}

OSStatus OutputPluginLoadData(PDEPaneContext pane, const CFMutableDictionaryRef& dict, int target) {
    OutputPluginContext* context = Ctx(pane);
    if (!context || !context->mainVTable) return kPDENoErr;
    OSStatus result = context->mainVTable->LoadData ? context->mainVTable->LoadData(context->mainPanel, dict, target)
                                                    : kPDENoErr;
    ForEachDialog(context, [&](CoreDialog* dialog) { CoreDialogLoadData(dialog, dict, target); });
    if (PDECoreIsOpenPDEArgument(context->session)) PDECoreUpdateArgument(0, context->session);
    return result;
}

// The print-time check; a nonzero answer stops the print.
OSStatus OutputPluginOnOK(PDEPaneContext pane) {
    OutputPluginContext* context = Ctx(pane);
    if (!context) return kPDENoErr;
    PMPrintSession session = context->session;
    const bool popup = IsPopupAuthenticationEnableArgument(session) || IsPopupAccountTrackEnableArgument(session);
    PDECoreContext* core = PDECoreGetContextArgument(session);
    if (popup && core) {
        PDECoreOnOpen(core);
        PDECoreOnClose(core);
    }
    if (context->mainVTable && context->mainVTable->OnOK) {
        OSStatus err = context->mainVTable->OnOK(context->mainPanel);
        if (err) return err;
    }
    OSStatus result = kPDENoErr;
    if (popup) {
        OutputPluginSaveData(pane, PDECoreGetModelDictionary(session), kPDETargetModelDictionary);
        CoreDialog* dialog = nullptr;
        const bool server = IsNameServerEnableArgument(session);
        if (server) {
            dialog = context->nameServer;
            context->printMode = 1;
        } else {
            dialog = context->popup;
        }
        if (dialog) {
            CoreDialogOpenArgument(dialog, 0, CreateNickNameCFStringFromPPDArgument(session), session);
            if (dialog->result != kCoreDialogResultOK) {
                if (server) context->printMode = 0;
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

const PluginVTable sOutputVTable = {
    OutputPluginCreateContext, OutputPluginReleaseContext, OutputPluginOnEmbed,    OutputPluginOnOpen,
    OutputPluginOnClose,       OutputPluginOnUpdate,       OutputPluginOnOK,       OutputPluginOnReset,
    nullptr,                   OutputPluginSaveData,       OutputPluginLoadData,   OutputPluginGetTitle,
    OutputPluginGetSummary,
};

}  // namespace

const PluginVTable* OutputPluginVTable() { return &sOutputVTable; }
