// A pane built only for the tests, never installed with the driver, on the
// pane shell: a main panel with a check box that makes OnOK refuse (with an
// alert), and a push button that opens the "Settings" sub-dialog in the
// core's sub-dialog frame.  The form is chosen by "Settings"/"DialogType"
// of the pane's PDECustomize.plist group; its one text field ("TestText") is
// checked against its text rule on OK, saved into the per-user file by the
// frame, and shown in the panel.
#include "PDEControlData.h"
#include "PDEControlToolkit.h"
#include "PDECoreContext.h"
#include "PDECoreDialog.h"
#include "PDECoreFrame.h"
#include "PDECustomTicket.h"
#include "PDEPaneShell.h"
#include "PDEPlugin.h"
#include "PDEPreferences.h"
#include "UI/UIDriver.h"

#include <cstddef>


namespace {
// The same key names the text's rule in the customisation, its entry in the dictionaries that are
// saved and loaded, and its entry in the model.
constexpr const char* kTextKey = "TestText";
constexpr SInt32 kTextField = 201;

CFDictionaryRef PaneGroup(PMPrintSession session) {
    return CFAsDictionary(MyEntryPListCreateCustomDictionaryArgument(PDECoreGetPPDProductNameArgument(session), session));
}

CFStringRef Localized(const char* key) { return CFBundleCopyLocalizedString(PDECoreGetBundle(), key, "Localizable"); }

// ---------------------------------------------------------------- the form

struct SettingsData {
    // Kept from creation because later callbacks, such as SettingsOK, are handed no session.
    PMPrintSession session = nullptr;
    PDEControlData text;
};

// Runs on a change in the field and copies the control's text into the record.
// PDEControlDataUpdateControl goes the other way, from record to control.
OSStatus SettingsChanged(void*, WindowRef, PDEControlData* record, EventRef, SInt32) {
    PDEControlDataUpdateSetting(record);
    return 0;
}

// Makes the record before there is a window, with the rule found under Settings and then TestText
// in the pane's group. The caller holds the new object until SettingsDeleteData frees it.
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
    // The handlers were installed with this object as their data, so they come off before it is
    // finalized and freed.
    PDEControlDataDisposeHandlers(&d->text);
    PDEControlDataFinalize(&d->text);
    delete d;
    return 0;
}

OSStatus SettingsOpen(PDEDialogData data, WindowRef window, SInt32) {
    auto* d = static_cast<SettingsData*>(data);
    ControlRef field = UIFindControl(window, PDECoreGetPaneCode(), kTextField);
    // Without the field the open fails here, before a handler is installed.
    if (!field) return kPDEParamErr;
    PDEControlDataInstallHandlers(&d->text, field, SettingsChanged, d);
    // Puts the record's text into the new window's field, so what was loaded or entered earlier
    // shows again.
    PDEControlDataUpdateControl(&d->text);
    SetKeyboardFocus(window, field, kControlEditTextPart);
    return 0;
}

OSStatus SettingsClose(PDEDialogData data, WindowRef) {
    auto* d = static_cast<SettingsData*>(data);
    // Reads the field a last time before the handlers go. The record itself stays, and the panel
    // and the summary go on reading its text after the window has closed.
    PDEControlDataUpdateSetting(&d->text);
    PDEControlDataDisposeHandlers(&d->text);
    return 0;
}

OSStatus SettingsSave(PDEDialogData data, WindowRef, const CFMutableDictionaryRef& dict, SInt32) {
    auto* d = static_cast<SettingsData*>(data);
    PDEControlDataUpdateSetting(&d->text);
    // Stores a copy, since currentText is a mutable string and a later edit must not reach into
    // the dictionary.
    CFDictionarySetValue(dict, kTextKey, CFStringCreateCopy(d->text.currentText));
    return 0;
}

OSStatus SettingsLoad(PDEDialogData data, WindowRef, const CFMutableDictionaryRef& dict, SInt32) {
    auto* d = static_cast<SettingsData*>(data);
    // A dictionary without this text leaves the record and the field as they are. A text that is
    // found is copied, so the record does not share the dictionary's string.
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
    // Brings the record up to date first, because the check reads the record and not the field. A
    // refusal returns before the model or the ticket is written.
    PDEControlDataUpdateSetting(&d->text);
    if (!PDEControlDataCheckTextAndShowAlertArgument(&d->text, Localized("TextLabel"), 0, 0, d->session))
        return kPDEParamErr;
    CFMutableDictionaryRef model = PDECoreGetModelDictionary(d->session);
    // With no model there is nowhere to write, and OK still succeeds.
    if (!model) return 0;
    // The model has to be written before the step below, which maps the whole model into the
    // ticket's dictionary. If that dictionary cannot be had, the model alone is updated and OK
    // succeeds all the same.
    SettingsSave(data, window, model, kPDETargetModelDictionary);
    PMTicketRef ticket = 0;
    CFMutableDictionaryRef ppdDict;
    if (GetTicket(d->session, kPMPrintSettingsTicketKey, &ticket) == 0 && PMTicketGetPPDDict(ticket, &ppdDict) == 0)
        CFDictionaryMapToDictionary(model, ppdDict);
    return 0;
}

// Sets the default in the record and then shows it; the model and the ticket keep their values
// until OK.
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
    // Titles and values are parallel lists: one entry goes to each, so that the same index pairs
    // them.
    CFArrayAppendValue(titles, Localized("TextLabel"));
    CFArrayAppendValue(values, CFStringCreateCopy(d->text.currentText));
    return 0;
}

Boolean SettingsIsSaved(PDEDialogData) { return false; }

// The entries go by position, so the null slots must stay where they are or the functions after
// them would land in the wrong places.
const DialogVTable kSettingsVTable = {SettingsCreateData, SettingsDeleteData, SettingsOpen,    SettingsClose,
                                      nullptr,            SettingsOK,         SettingsReset,   nullptr,
                                      SettingsSave,       SettingsLoad,       SettingsTitle,   SettingsSummary,
                                      SettingsIsSaved};
const DialogVTable* GetSettingsVTable() { return &kSettingsVTable; }

// The closing kPDEDialogItemNone row marks the end of the list and has to stay last.
constexpr DialogItem kSettingsItems[] = {
    {1, "1M", "Unused", "TestSub", GetSettingsVTable},
    kPDEDialogItemNone,
};

// ---------------------------------------------------------------- the panel

struct TestPanel {
    PMPrintSession session = nullptr;
    ControlRef refuse = nullptr, settings = nullptr, shown = nullptr;
    // Lives as long as the panel, whose address the handler gets as its data.
    ScopedEventHandler hit;
};

// Looks the dialog up at each use, by the group number given in kGroups. The result can be null
// when the group has no form, so callers test it.
CoreDialog* Settings(const TestPanel* p) { return PDEPaneShellGetDialogArgument(p->session, 1); }

// The panel shows the form's text.
void ShowText(TestPanel* p) {
    CoreDialog* dialog = Settings(p);
    // Does nothing before PanelEmbed has found the text control, or when there is no dialog to
    // read from.
    if (!p->shown || !dialog) return;
    // The cast holds because the group's only form uses kSettingsVTable, whose create function
    // makes a SettingsData.
    auto* d = static_cast<SettingsData*>(dialog->data);
    SetStaticTextCFString(p->shown, d->text.currentText ? CFStringRef(d->text.currentText) : CFSTR(""), true);
}

OSStatus PanelHit(EventHandlerCallRef, EventRef e, void* data) {
    auto* p = static_cast<TestPanel*>(data);
    ControlRef control = nullptr;
    GetEventParameter(e, kEventParamDirectObject, typeControlRef, nullptr, sizeof control, nullptr, &control);
    CoreDialog* dialog = Settings(p);
    if (control == p->settings && dialog) {
        CoreDialogOpenArgument(dialog, 0, nullptr, p->session);
        // The open call returns when the dialog is finished, so its result can be read here. The
        // text is redrawn only after OK, while the core's update follows either way.
        if (dialog->result == kCoreDialogResultOK) ShowText(p);
        PDECoreUpdateArgument(1, p->session);
    }
    // Reported as not handled even after the dialog has run, so the hit goes on to other handlers.
    return kPDEEventNotHandled;
}

// The control references stay null until PanelEmbed; PanelDelete frees the object.
OSStatus PanelCreate(PDEPanelRecord* out, PMPrintSession session) {
    auto* p = new TestPanel;
    p->session = session;
    *out = p;
    return 0;
}

OSStatus PanelDelete(PDEPanelRecord record) {
    delete static_cast<TestPanel*>(record);
    return 0;
}

OSStatus PanelEmbed(PDEPanelRecord record, ControlRef area, ControlRef) {
    auto* p = static_cast<TestPanel*>(record);
    // The controls must be in the window before they can be looked up by number; on an error the
    // panel keeps its null references.
    OSStatus err = EmbedControlsFromNib(CFSTR("TestPane"), CFSTR("Main"), area);
    if (err) return err;
    WindowRef window = GetControlOwner(area);
    p->refuse = PDEFindPaneControl(window, 1);
    p->settings = PDEFindPaneControl(window, 2);
    p->shown = PDEFindPaneControl(window, 3);
    static constexpr EventTypeSpec kHit[] = {{kEventClassControl, kEventControlHit}};
    p->hit = ScopedEventHandler(GetControlEventTarget(p->settings), PanelHit, kHit, p);
    // Without a form for the group there is nothing to open.
    if (!Settings(p)) DisableControl(p->settings);
    ShowText(p);
    return 0;
}

OSStatus PanelUpdate(PDEPanelRecord record, int) {
    ShowText(static_cast<TestPanel*>(record));
    return 0;
}

OSStatus PanelOK(PDEPanelRecord record) {
    auto* p = static_cast<TestPanel*>(record);
    // With the box off the panel agrees; with it on, the alert is shown and the nonzero result is
    // the refusal.
    if (!GetControl32BitValue(p->refuse)) return 0;
    MyShowAlertArgument(kAlertCautionAlert, Localized("Refused"), nullptr, 1, 1, nullptr, nullptr, nullptr, false,
                        p->session);
    return -1;
}

OSStatus PanelTitle(PDEPanelRecord, CFStringRef* out) {
    *out = Localized("Title");
    return 0;
}

// Filled by position like the dialog's table, with null for the calls this panel does not take.
const MainPanelVTable kPanelVTable = {PanelCreate, PanelDelete, PanelEmbed, nullptr, nullptr, PanelUpdate, PanelOK,
                                      nullptr,     nullptr,     nullptr,    nullptr, PanelTitle, nullptr};
const MainPanelVTable* GetPanelVTable() { return &kPanelVTable; }

// ---------------------------------------------------------------- the pane

constexpr PluginItem kMainForms[] = {{1, "1M", GetPanelVTable}};
constexpr UIGroup kGroups[] = {{1, "Settings", kSettingsItems}};

constexpr PDEPaneDescriptor kTestPane = {
    .paneName = "TestPane",
    .mainForms = kMainForms,
    .groups = kGroups,
    .dialogsInSummary = true,
};
}  // namespace

// C linkage and default visibility keep the name plain and exported, so the factory can be found
// by name in the built plug-in.
extern "C" __attribute__((visibility("default"))) void* TestPanePluginFactory(void* allocator, CFObject* type) {
    return CorePluginFactory(allocator, type, "TestPane", "jp.orvanta.print.pde.Q7R-3.TestPane", FourCC("OVTs"),
                             PDEPaneShellVTable<kTestPane>());
}
