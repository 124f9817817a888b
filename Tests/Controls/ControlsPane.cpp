/*
 * Supplies a small print pane, with a main panel and a detail sub-dialog, and the ControlsDialog
 * fixture that runs it on a test host. Tables of rows tie each control's id to its record and key,
 * and the callbacks loop over them to create, connect, update and free the controls. The pane
 * shell reaches the callbacks through the vtables further down. The change handlers and many of
 * the detail callbacks write to the shared gHooks log, and its settings can make opening or
 * closing the detail dialog fail.
 */
#include "ControlsPane.h"

#include "CF/PropertyList.h"
#include "PDEControlToolkit.h"
#include "PDECustomControlTicket.h"
#include "PDECustomTicket.h"
#include "PDEPPDOption.h"
#include "PDEPageNumList.h"
#include "PDEPaneShell.h"
#include "PDEPlugin.h"
#include "PDEPreferences.h"
#include "TestBundle.h"

#include <cstddef>
#include <filesystem>
#include <stdexcept>


namespace {

// Shared by the callbacks and the tests, and reset by the ControlsDialog constructor. Two dialogs
// alive at once would mix their logs.
ControlsHooks gHooks;

CFDictionaryRef PaneGroup(PMPrintSession session) {
    return CFAsDictionary(MyEntryPListCreateCustomDictionaryArgument(PDECoreGetPPDProductNameArgument(session), session));
}

// The result code is not looked at; ppd starts as null, so that is what comes back if the call
// leaves it alone.
ppd_file_t* PPD(PMPrintSession session) {
    ppd_file_t* ppd = nullptr;
    GetPPDReference(session, &ppd);
    return ppd;
}

// ---------------------------------------------------------------- main panel

struct MainRow {
    SInt32 id;
    // A pointer to member lets one loop serve the differently named records: panel->*row.record
    // picks this row's record out of the panel.
    PDEControlData ControlsMainPanel::*record;
    OSType kind;
    // Null for a control without a PPD key or customisation entry, as with the little arrows.
    const char* key;
};
const MainRow kMainRows[] = {
    {10, &ControlsMainPanel::outputMethod, kControlKindPopupButton, "OutputMethod"},
    {11, &ControlsMainPanel::collate, kControlKindCheckBox, "Collate"},
    {12, &ControlsMainPanel::jobName, kControlKindEditUnicodeText, "JobName"},
    {13, &ControlsMainPanel::arrows, kControlKindLittleArrows, nullptr},
};

// The log entry is built from the control's own id and the event, in the form main:id:class:kind,
// so a click on the check box starts with "main:11:".
OSStatus MainChanged(void* userData, WindowRef, PDEControlData* record, EventRef event, SInt32) {
    auto* panel = static_cast<ControlsMainPanel*>(userData);
    ControlID id{0, 0};
    GetControlID(record->control, &id);
    gHooks.log.push_back("main:" + std::to_string(id.id) + ":" + FourCCString(GetEventClass(event)) + ":" +
                         std::to_string(GetEventKind(event)));
    // The record takes the control's new value first, because the ticket is then written from the
    // record.
    PDEControlDataUpdateSetting(record);
    UpdateTicketWithPDEControl(panel->session, record);
    return 0;
}

// The panel is handed out as a bare pointer; MainDeleteData must get it back to free it.
OSStatus MainCreateData(PDEPanelRecord* out, PMPrintSession session) {
    auto* panel = new ControlsMainPanel;
    panel->session = session;
    CFDictionaryRef main = CFAsDictionary(CFDictionaryGetValue(PaneGroup(session), "Main"));
    for (const MainRow& row : kMainRows)
        PDEControlDataInitialize(&(panel->*row.record), row.kind, row.key ? CFSTR(row.key) : nullptr, PPD(session),
                                 row.key ? CFAsDictionary(CFDictionaryGetValue(main, row.key)) : nullptr);
    *out = panel;
    return 0;
}

OSStatus MainDeleteData(PDEPanelRecord record) {
    auto* panel = static_cast<ControlsMainPanel*>(record);
    for (const MainRow& row : kMainRows) {
        // The handlers carry the panel as their user data, so they go before the records are
        // finalized and the panel is deleted.
        PDEControlDataDisposeHandlers(&(panel->*row.record));
        PDEControlDataFinalize(&(panel->*row.record));
    }
    delete panel;
    return 0;
}

OSStatus MainEmbed(PDEPanelRecord record, ControlRef area, ControlRef) {
    auto* panel = static_cast<ControlsMainPanel*>(record);
    // The nib must be embedded first, as the loop finds its controls by id in the window. On
    // failure no handler has been installed yet.
    OSStatus err = EmbedControlsFromNib(CFSTR("ControlsPane"), CFSTR("Main"), area);
    if (err) return err;
    WindowRef window = GetControlOwner(area);
    for (const MainRow& row : kMainRows) {
        PDEControlData* data = &(panel->*row.record);
        ControlRef control = UIFindControl(window, kPaneSignature, row.id);
        // The menu is filled from the PPD option before the record updates the control, so the
        // item to select already exists.
        if (row.kind == kControlKindPopupButton) RebuildPopupMenuWithPPDOption(control, data->option);
        PDEControlDataInstallHandlers(data, control, MainChanged, panel);
        MySetPdeControlInvisible(data);
        PDEControlDataUpdateControl(data);
    }
    return 0;
}


// ---------------------------------------------------------------- sub-dialog

struct DetailRow {
    SInt32 id;
    PDEControlData ControlsDetailData::*record;
    const char* key;
    const char* label;
};
const DetailRow kDetailRows[] = {
    {20, &ControlsDetailData::id, "SecureID", "Secure ID"},
    {21, &ControlsDetailData::password, "SecurePassword", "Password"},
    {22, &ControlsDetailData::pages, "PageList", "Pages"},
    {23, &ControlsDetailData::offset, "Offset", "Offset"},
    {24, &ControlsDetailData::label, "JobLabel", "Job label"},
};

// Counts updates from 1 over the life of the dialog fixture, not per opening. With closeAtUpdate
// at 1 the update made by the first successful DetailOpen already ends the dialog; 0 turns this
// off.
OSStatus DetailUpdate(PDEDialogData data, WindowRef) {
    auto* d = static_cast<ControlsDetailData*>(data);
    ++gHooks.updates;
    gHooks.log.push_back("update");
    CoreDialog* frame = PDEPaneShellGetDialogArgument(d->session, 1);
    if (gHooks.closeAtUpdate && gHooks.updates == gHooks.closeAtUpdate && frame) {
        // The form ends itself as cancelled from inside its own update.
        frame->result = kCoreDialogResultCancel;
        // The result is set before this call, so the dialog already counts as cancelled when it
        // closes.
        CoreDialogClose(frame);
    }
    return 0;
}

// Unlike MainChanged this writes no ticket: the text stays in the record until a save. The user
// data is the detail record itself, so it can go straight on to DetailUpdate.
OSStatus DetailChanged(void* userData, WindowRef window, PDEControlData* record, EventRef event, SInt32) {
    ControlID id{0, 0};
    GetControlID(record->control, &id);
    gHooks.log.push_back("detail:" + std::to_string(id.id) + ":" + FourCCString(GetEventClass(event)) + ":" +
                         std::to_string(GetEventKind(event)));
    PDEControlDataUpdateSetting(record);
    return DetailUpdate(userData, window);
}

OSStatus DetailCreateData(PDEDialogData* out, PMPrintSession session) {
    auto* d = new ControlsDetailData;
    d->session = session;
    CFDictionaryRef group = CFAsDictionary(CFDictionaryGetValue(PaneGroup(session), "Detail"));
    for (const DetailRow& row : kDetailRows)
        PDEControlDataInitialize(&(d->*row.record), kControlKindEditUnicodeText, CFSTR(row.key), PPD(session),
                                 CFAsDictionary(CFDictionaryGetValue(group, row.key)));
    *out = d;
    return 0;
}

// Disposes the handlers here too, because DetailClose leaves them installed when closeResult makes
// it return early.
OSStatus DetailDeleteData(PDEDialogData data) {
    auto* d = static_cast<ControlsDetailData*>(data);
    for (const DetailRow& row : kDetailRows) {
        PDEControlDataDisposeHandlers(&(d->*row.record));
        PDEControlDataFinalize(&(d->*row.record));
    }
    delete d;
    return 0;
}

OSStatus DetailOpen(PDEDialogData data, WindowRef window, SInt32) {
    gHooks.log.push_back("open");
    // A forced failure leaves before any handler is installed and before the first update, so the
    // log shows "open" with no "update" from this call.
    if (gHooks.openResult) return gHooks.openResult;
    auto* d = static_cast<ControlsDetailData*>(data);
    for (const DetailRow& row : kDetailRows) {
        PDEControlData* record = &(d->*row.record);
        // From here on d is the handlers' user data and must stay alive until they are disposed.
        PDEControlDataInstallHandlers(record, UIFindControl(window, kPaneSignature, row.id), DetailChanged, d);
        MySetPdeControlInvisible(record);
        PDEControlDataUpdateControl(record);
    }
    return DetailUpdate(data, window);
}

OSStatus DetailClose(PDEDialogData data, WindowRef) {
    gHooks.log.push_back("close");
    if (gHooks.closeResult) return gHooks.closeResult;
    auto* d = static_cast<ControlsDetailData*>(data);
    for (const DetailRow& row : kDetailRows) {
        // The control's text is taken into the record before the handlers go, so an edit still
        // pending is kept.
        PDEControlDataUpdateSetting(&(d->*row.record));
        PDEControlDataDisposeHandlers(&(d->*row.record));
    }
    return 0;
}

// Reads the controls once more, so the dictionary gets what is on screen and not an older record.
// The target only goes into the log; the values go to dict whatever it is.
OSStatus DetailSave(PDEDialogData data, WindowRef, const CFMutableDictionaryRef& dict, SInt32 target) {
    gHooks.log.push_back("save:" + std::to_string(target));
    auto* d = static_cast<ControlsDetailData*>(data);
    for (const DetailRow& row : kDetailRows) {
        PDEControlData* record = &(d->*row.record);
        PDEControlDataUpdateSetting(record);
        CFDictionarySetValue(dict, row.key, CFStringCreateCopy(record->currentText));
    }
    return 0;
}

OSStatus DetailLoad(PDEDialogData data, WindowRef, const CFMutableDictionaryRef& dict, SInt32 target) {
    gHooks.log.push_back("load:" + std::to_string(target));
    auto* d = static_cast<ControlsDetailData*>(data);
    for (const DetailRow& row : kDetailRows) {
        PDEControlData* record = &(d->*row.record);
        // The record is set first and the control is then drawn from it; the other way round the
        // control would show the old text.
        PDEControlDataSetPPDValueString(record, CFAsString(CFDictionaryGetValue(dict, row.key)));
        PDEControlDataUpdateControl(record);
    }
    return 0;
}

// Runs in two passes, checks and then the save, so a field that fails leaves the model dictionary
// as it was.
OSStatus DetailOK(PDEDialogData data, WindowRef window) {
    gHooks.log.push_back("ok");
    auto* d = static_cast<ControlsDetailData*>(data);
    for (const DetailRow& row : kDetailRows) {
        PDEControlData* record = &(d->*row.record);
        PDEControlDataUpdateSetting(record);
        // Stops at the first field that fails, returning -50. The row's label is passed along to
        // name the field in the alert.
        if (!PDEControlDataCheckTextAndShowAlertArgument(record, CFSTR(row.label), 0, 0, d->session)) return -50;
    }
    SInt32 error = 0;
    CFStringRef message;
    // The page list is parsed just to test it; the text itself is what gets saved. An alert
    // appears if the parser gave a message, but the return is -50 either way.
    if (!PageNumListCreate(d->pages.currentText, d->pages.textInfo, &error, &message)) {
        if (message)
            MyShowAlertArgument(kAlertCautionAlert, message, nullptr, 1, 1, nullptr, nullptr, nullptr, false,
                                d->session);
        return -50;
    }
    return DetailSave(data, window, PDECoreGetModelDictionary(d->session), kPDETargetModelDictionary);
}

// Puts the defaults into the records and controls only. The model dictionary keeps its values
// until OK saves them.
OSStatus DetailReset(PDEDialogData data, WindowRef) {
    gHooks.log.push_back("reset");
    auto* d = static_cast<ControlsDetailData*>(data);
    for (const DetailRow& row : kDetailRows) {
        PDEControlDataSetDefaultSetting(&(d->*row.record));
        PDEControlDataUpdateControl(&(d->*row.record));
    }
    return 0;
}

OSStatus DetailHelp(PDEDialogData, WindowRef) {
    gHooks.log.push_back("help");
    return 0;
}

OSStatus DetailTitle(PDEDialogData, CFStringRef* title) {
    *title = CFSTR("Details");
    return 0;
}

// Filled by position, so the order must follow DialogVTable. DetailSave and DetailLoad have the
// same signature, as do DetailClose, DetailUpdate, DetailOK, DetailReset and DetailHelp; swapping
// two of them would still compile.
const DialogVTable kDetailVTable = {DetailCreateData, DetailDeleteData, DetailOpen, DetailClose,   DetailUpdate,
                                    DetailOK,         DetailReset,      DetailHelp, DetailSave,    DetailLoad,
                                    DetailTitle,      nullptr,          nullptr};
const DialogVTable* GetDetailVTable() { return &kDetailVTable; }

// Both items use one vtable, so kinds 11 and 12 open the same form. The last entry marks the end
// of the list.
constexpr DialogItem kDetailItems[] = {
    {11, "1M", "Unused", "Detail1M", GetDetailVTable},
    {12, "2M", "Unused", "Detail2M", GetDetailVTable},
    kPDEDialogItemNone,
};

OSStatus MainTitle(PDEPanelRecord, CFStringRef* title) {
    *title = CFSTR("Controls");
    return 0;
}

// Also filled by position: the null slots keep MainTitle in its place and cannot be dropped.
const MainPanelVTable kMainVTable = {MainCreateData, MainDeleteData, MainEmbed, nullptr, nullptr, nullptr, nullptr,
                                     nullptr,        nullptr,        nullptr,   nullptr, MainTitle, nullptr};
const MainPanelVTable* GetMainVTable() { return &kMainVTable; }

}  // namespace

const PluginItem kControlsPluginItems[2] = {
    {1, "1M", GetMainVTable},
    {2, "1P", GetMainVTable},
};
// The 1 is the group number that DetailUpdate and the ControlsDialog accessors pass to the shell;
// change them together.
const UIGroup kControlsGroups[1] = {
    {1, "Detail", kDetailItems},
};

namespace {
constexpr PDEPaneDescriptor kControlsPane = {
    .paneName = "Output",
    .nibName = "ControlsPane",
    .mainForms = kControlsPluginItems,
    .groups = kControlsGroups,
    .loadsSettings = false,
    .savesSettings = false,
};
}  // namespace

// Set the hooks after the ControlsDialog is built, since its constructor clears them.
ControlsHooks& Hooks() { return gHooks; }
const PluginVTable* ControlsPaneVTable() { return PDEPaneShellVTable<kControlsPane>(); }

std::string ControlsFixture(const std::string& name) {
    return std::string(PDE_SOURCE_DIR) + "/Tests/Controls/Fixtures/" + name;
}

std::string Text(ControlRef control) {
    CFStringRef s;
    if (CopyEditTextCFString(control, &s) != 0) return "<none>";
    return CFStringUTF8(s);
}

// Both throws come before the session is made. A constructor that throws gets no destructor call,
// so a session created earlier would not be released.
ControlsDialog::ControlsDialog(const std::function<void(const CFMutableDictionaryRef&)>& edit) {
    gHooks = ControlsHooks{};
    root_.seedDriver();
    const std::string customize = root_.driver() + "/Plist/PDECustomize.plist";
    PListReadResult plist = CFPropertyListReadFile(ControlsFixture("PDECustomize-Controls.plist"));
    CFMutableDictionaryRef dict = CFAsDictionary(plist.value);
    if (!dict) throw std::runtime_error("the customisation fixture does not read");
    // The edit works on the "Output" dictionary, the pane's name, before the file is written, so
    // the pane reads the edited customisation.
    if (edit) edit(CFAsDictionary(CFDictionaryGetValue(dict, "Output")));
    if (!CFPropertyListWriteFile(dict, customize)) throw std::runtime_error("cannot write " + customize);

    session_ = CreateTestSession("Q7R-3", root_.addQueue("Q7R-3", ControlsFixture("Controls.ppd")));
    // The bundle is registered before the host starts the pane.
    factory_ = RegisterTestPaneBundle(root_, ControlsFixture("ControlsPane.nib"), ControlsPaneVTable());

    host_ = std::make_unique<TestPaneHost>(ControlsPaneVTable(), session_, true, true);
    // Drops alerts raised while starting up, so a test sees only its own.
    UIClearAlertLog();
}

// The host goes first because it was built on the session. root_ is a member and so outlives this
// body, keeping the test files in place until then.
ControlsDialog::~ControlsDialog() {
    host_.reset();
    PMRelease(session_);
    if (factory_) MyIUnknownRelease(factory_);
}

// Null when the pane did not initialize; the accessors below then return 0 or null instead of
// reaching into it.
PDEPaneShellContext* ControlsDialog::pane() const {
    return host_->initializeResult() == 0 ? PDEPaneShellGetContextArgument(session_) : nullptr;
}
SInt32 ControlsDialog::detailKind() const { return pane() ? PDEPaneShellGetGroupKind(pane(), 1) : 0; }
CoreDialog* ControlsDialog::detail() const { return pane() ? PDEPaneShellGetDialogData(pane(), 1) : nullptr; }
ControlsMainPanel* ControlsDialog::panel() const {
    return pane() ? static_cast<ControlsMainPanel*>(pane()->mainRecord) : nullptr;
}
// Null also while the shell holds no dialog for group 1, so check it before use.
ControlsDetailData* ControlsDialog::detailData() const {
    return detail() ? static_cast<ControlsDetailData*>(detail()->data) : nullptr;
}
// Q7R-3 appears twice because the constructor uses that name both for the session and for the
// queue.
std::string ControlsDialog::userPListPath() const {
    return root_.userPrefs() + "/jp.orvanta.printers.Q7R-3.Q7R-3.plist";
}
