// A pane built only for the tests, never installed with the driver: a check
// box that makes OnOK refuse (with an alert), and a push button that opens
// the "Settings" sub-dialog in the core's sub-dialog frame.  The form is
// chosen by "Settings"/"DialogType" of the pane's PDECustomize.plist group;
// its one text field ("TestText") is checked against its text rule on OK,
// saved into the per-user file by the frame, and shown in the panel.
#include "PDEControlData.h"
#include "PDEControlToolkit.h"
#include "PDECoreContext.h"
#include "PDECoreDialog.h"
#include "PDECoreFrame.h"
#include "PDECustomTicket.h"
#include "PDEPlugin.h"
#include "PDEPreferences.h"
#include "UI/UIDriver.h"

#include <cstddef>

const OSType gPDEPaneCode = FourCC("OVTs");

namespace {
constexpr const char* kTextKey = "TestText";
constexpr SInt32 kTextField = 201;

CFDictionaryRef PaneGroup(PMPrintSession session) {
    return CFAsDictionary(MyEntryPListCreateCustomDictionaryArgument(PDECoreGetPPDProductNameArgument(session), session));
}

CFStringRef Localized(const char* key) { return CFBundleCopyLocalizedString(PDECoreGetBundle(), key, "Localizable"); }

// ---------------------------------------------------------------- the form

struct SettingsData {
    PMPrintSession session = nullptr;
    PDEControlData text;
};

OSStatus SettingsChanged(void*, WindowRef, PDEControlData* record, EventRef, SInt32) {
    PDEControlDataUpdateSetting(record);
    return 0;
}

OSStatus SettingsCreateData(PDEDialogData* out, PMPrintSession session) {
    auto* d = new SettingsData;
    d->session = session;
    CFDictionaryRef group = CFAsDictionary(CFDictionaryGetValue(PaneGroup(session), "Settings"));
    ppd_file_t* ppd = nullptr;
    GetPPDReference(session, &ppd);
    PDEControlDataInitialize(&d->text, kControlKindEditUnicodeText, CFSTR(kTextKey), ppd,
                             CFAsDictionary(CFDictionaryGetValue(group, kTextKey)));
    *out = d;
    return 0;
}

OSStatus SettingsDeleteData(PDEDialogData data) {
    auto* d = static_cast<SettingsData*>(data);
    PDEControlDataDisposeHandlers(&d->text);
    PDEControlDataFinalize(&d->text);
    delete d;
    return 0;
}

OSStatus SettingsOpen(PDEDialogData data, WindowRef window, SInt32) {
    auto* d = static_cast<SettingsData*>(data);
    ControlRef field = UIFindControl(window, gPDEPaneCode, kTextField);
    if (!field) return kPDEParamErr;
    PDEControlDataInstallHandlers(&d->text, field, SettingsChanged, d);
    PDEControlDataUpdateControl(&d->text);
    SetKeyboardFocus(window, field, kControlEditTextPart);
    return 0;
}

OSStatus SettingsClose(PDEDialogData data, WindowRef) {
    auto* d = static_cast<SettingsData*>(data);
    PDEControlDataUpdateSetting(&d->text);
    PDEControlDataDisposeHandlers(&d->text);
    return 0;
}

OSStatus SettingsSave(PDEDialogData data, WindowRef, const CFMutableDictionaryRef& dict, SInt32) {
    auto* d = static_cast<SettingsData*>(data);
    PDEControlDataUpdateSetting(&d->text);
    CFDictionarySetValue(dict, kTextKey, CFStringCreateCopy(d->text.currentText));
    return 0;
}

OSStatus SettingsLoad(PDEDialogData data, WindowRef, const CFMutableDictionaryRef& dict, SInt32) {
    auto* d = static_cast<SettingsData*>(data);
    if (CFStringRef text = CFAsString(CFDictionaryGetValue(dict, kTextKey))) {
        d->text.currentText = CFStringCreateMutableCopy(text);
        PDEControlDataUpdateControl(&d->text);
    }
    return 0;
}

// Refuses a text that breaks its rule (the rule's alert is shown); else
// writes the model dictionary and the ticket.
OSStatus SettingsOK(PDEDialogData data, WindowRef window) {
    auto* d = static_cast<SettingsData*>(data);
    PDEControlDataUpdateSetting(&d->text);
    if (!PDEControlDataCheckTextAndShowAlertArgument(&d->text, Localized("TextLabel"), 0, 0, d->session))
        return kPDEParamErr;
    CFMutableDictionaryRef model = PDECoreGetModelDictionary(d->session);
    if (!model) return 0;
    SettingsSave(data, window, model, kPDETargetModelDictionary);
    PMTicketRef ticket = 0;
    CFMutableDictionaryRef ppdDict;
    if (GetTicket(d->session, kPMPrintSettingsTicketKey, &ticket) == 0 && PMTicketGetPPDDict(ticket, &ppdDict) == 0)
        CFDictionaryMapToDictionary(model, ppdDict);
    return 0;
}

OSStatus SettingsReset(PDEDialogData data, WindowRef) {
    auto* d = static_cast<SettingsData*>(data);
    PDEControlDataSetDefaultSetting(&d->text);
    PDEControlDataUpdateControl(&d->text);
    return 0;
}

OSStatus SettingsTitle(PDEDialogData, CFStringRef* title) {
    *title = Localized("SettingsTitle");
    return 0;
}

OSStatus SettingsSummary(PDEDialogData data, const CFMutableArrayRef& titles, const CFMutableArrayRef& values,
                         SInt32) {
    auto* d = static_cast<SettingsData*>(data);
    CFArrayAppendValue(titles, Localized("TextLabel"));
    CFArrayAppendValue(values, CFStringCreateCopy(d->text.currentText));
    return 0;
}

Boolean SettingsIsSaved(PDEDialogData) { return false; }

const DialogVTable kSettingsVTable = {SettingsCreateData, SettingsDeleteData, SettingsOpen,    SettingsClose,
                                      nullptr,            SettingsOK,         SettingsReset,   nullptr,
                                      SettingsSave,       SettingsLoad,       SettingsTitle,   SettingsSummary,
                                      SettingsIsSaved};
const DialogVTable* GetSettingsVTable() { return &kSettingsVTable; }

const DialogItem kSettingsItems[] = {
    {1, CFSTR("1M"), CFSTR("Unused"), CFSTR("TestSub"), GetSettingsVTable, nullptr, nullptr},
    {0, CFSTR("None"), nullptr, nullptr, nullptr, nullptr, nullptr},
};

// ---------------------------------------------------------------- the pane

struct TestPaneContext {
    PMPrintSession session = nullptr;
    ControlRef refuse = nullptr, settings = nullptr, shown = nullptr;
    EventHandlerUPP upp = nullptr;
    EventHandlerRef hit = nullptr;
    SInt32 settingsKind = 0;
    CoreDialog* settingsDialog = nullptr;
};

const UIGroup kGroups[] = {
    {1, CFSTR("Settings"), offsetof(TestPaneContext, settingsKind), offsetof(TestPaneContext, settingsDialog), 2,
     kSettingsItems},
};
constexpr SInt32 kGroupCount = SInt32(sizeof kGroups / sizeof kGroups[0]);

ControlRef Find(ControlRef area, SInt32 id) {
    ControlID cid{gPDEPaneCode, id};
    ControlRef c = nullptr;
    GetControlByID(GetControlOwner(area), &cid, &c);
    return c;
}

// The panel shows the form's text.
void ShowText(TestPaneContext* c) {
    if (!c->shown || !c->settingsDialog) return;
    auto* d = static_cast<SettingsData*>(c->settingsDialog->data);
    SetStaticTextCFString(c->shown, d->text.currentText ? CFStringRef(d->text.currentText) : CFSTR(""), true);
}

OSStatus PanelHit(EventHandlerCallRef, EventRef e, void* data) {
    auto* c = static_cast<TestPaneContext*>(data);
    ControlRef control = nullptr;
    GetEventParameter(e, kEventParamDirectObject, typeControlRef, nullptr, sizeof control, nullptr, &control);
    if (control == c->settings && c->settingsDialog) {
        CoreDialogOpenArgument(c->settingsDialog, 0, nullptr, c->session);
        if (c->settingsDialog->result == kCoreDialogResultOK) ShowText(c);
        PDECoreUpdateArgument(1, c->session);
    }
    return kPDEEventNotHandled;
}

OSStatus Create(PDEPaneContext* out, PMPrintSession session) {
    auto* c = new TestPaneContext;
    c->session = session;
    PDECreateUIGroupDialogs(c, kGroups, kGroupCount, PaneGroup(session), CFSTR("TestPane"), session);
    *out = c;
    return 0;
}

OSStatus Release(PDEPaneContext p) {
    auto* c = static_cast<TestPaneContext*>(p);
    if (c->hit) RemoveEventHandler(c->hit);
    if (c->upp) DisposeEventHandlerUPP(c->upp);
    PDEDeleteUIGroupDialogs(c, kGroups, kGroupCount);
    delete c;
    return 0;
}

OSStatus Embed(PDEPaneContext p, ControlRef area, ControlRef) {
    auto* c = static_cast<TestPaneContext*>(p);
    OSStatus err = EmbedControlsFromNib(CFSTR("TestPane"), CFSTR("Main"), area);
    if (err) return err;
    c->refuse = Find(area, 1);
    c->settings = Find(area, 2);
    c->shown = Find(area, 3);
    c->upp = NewEventHandlerUPP(PanelHit);
    EventTypeSpec eventType{kEventClassControl, kEventControlHit};
    InstallEventHandler(GetControlEventTarget(c->settings), c->upp, 1, &eventType, c, &c->hit);
    // Without a form for the group there is nothing to open.
    if (!c->settingsDialog) DisableControl(c->settings);
    ShowText(c);
    return 0;
}

OSStatus OK(PDEPaneContext p) {
    auto* c = static_cast<TestPaneContext*>(p);
    if (!GetControl32BitValue(c->refuse)) return 0;
    MyShowAlertArgument(kAlertCautionAlert, Localized("Refused"), nullptr, 1, 1, nullptr, nullptr, nullptr, false,
                        c->session);
    return -1;
}

OSStatus SaveData(PDEPaneContext p, const CFMutableDictionaryRef& dict, int target) {
    auto* c = static_cast<TestPaneContext*>(p);
    return c->settingsDialog ? CoreDialogSaveData(c->settingsDialog, dict, target) : 0;
}

OSStatus LoadData(PDEPaneContext p, const CFMutableDictionaryRef& dict, int target) {
    auto* c = static_cast<TestPaneContext*>(p);
    if (!c->settingsDialog) return 0;
    OSStatus status = CoreDialogLoadData(c->settingsDialog, dict, target);
    ShowText(c);
    return status;
}

OSStatus Title(PDEPaneContext, CFStringRef* out) {
    *out = Localized("Title");
    return 0;
}

OSStatus Summary(PDEPaneContext p, const CFMutableArrayRef& titles, const CFMutableArrayRef& values) {
    auto* c = static_cast<TestPaneContext*>(p);
    return c->settingsDialog ? CoreDialogGetSummary(c->settingsDialog, titles, values, 0) : 0;
}

const PluginVTable kVTable = {Create,  Release, Embed,    nullptr,  nullptr, nullptr, OK,
                              nullptr, nullptr, SaveData, LoadData, Title,   Summary};
}  // namespace

extern "C" __attribute__((visibility("default"))) void* TestPanePluginFactory(void* allocator, CFObject* type) {
    return CorePluginFactory(allocator, type, "TestPane", "jp.orvanta.print.pde.Q7R-3.TestPane", &kVTable);
}
