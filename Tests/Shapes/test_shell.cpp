// The pane shell over a recording main form and a recording dialog form:
// when the pane's own state is made and released, the order of the
// release, which forms SaveData, LoadData and GetSummary reach, and the
// salvage dispatch, which asks PDECustomize.plist at each call.
#include "CF/PropertyList.h"
#include "PDECoreContext.h"
#include "PDEPaneShell.h"
#include "PDEPlugin.h"
#include "TestBundle.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;
// Shared by the recorders below. Tests clear it just before the stretch of calls they compare,
// because the comparison is of the whole sequence.
Log gLog;
// What CreateState returns. A test that changes it must set it back to 0, or the panes of later
// tests would be refused their state.
OSStatus gStateResult = 0;
// Its address serves as a non-null record for both the main form and the dialog forms; the
// recorders never look at its value.
int gToken;

void Record(const std::string& what) { gLog.push_back(what); }

OSStatus MainCreate(PDEPanelRecord* out, PMPrintSession) {
    Record("main:create");
    *out = &gToken;
    return 0;
}
OSStatus MainDelete(PDEPanelRecord) {
    Record("main:delete");
    return 0;
}
OSStatus MainUpdate(PDEPanelRecord, int flag) {
    Record("main:update:" + std::to_string(flag));
    return 0;
}
OSStatus MainSave(PDEPanelRecord, const CFMutableDictionaryRef&, int target) {
    Record("main:save:" + std::to_string(target));
    return 0;
}
OSStatus MainLoad(PDEPanelRecord, const CFMutableDictionaryRef&, int target) {
    Record("main:load:" + std::to_string(target));
    return 0;
}
// Leaves a title and a value instead of a log entry, so the summary's arrays themselves show that
// this form was reached.
OSStatus MainSummary(PDEPanelRecord, const CFMutableArrayRef& titles, const CFMutableArrayRef& values) {
    CFArrayAppendValue(titles, CFSTR("Main"));
    CFArrayAppendValue(values, CFSTR("m"));
    return 0;
}
// The entries are positional: a null holds the place of an operation this form does not have, and
// moving one would put a recorder under the wrong operation.
const MainPanelVTable kMain = {MainCreate, MainDelete, nullptr,  nullptr,  nullptr, MainUpdate, nullptr,
                               nullptr,    nullptr,    MainSave, MainLoad, nullptr, MainSummary};
const MainPanelVTable* GetMain() { return &kMain; }

OSStatus FormCreate(PDEDialogData* out, PMPrintSession) {
    Record("dialog:create");
    *out = &gToken;
    return 0;
}
OSStatus FormDelete(PDEDialogData) {
    Record("dialog:delete");
    return 0;
}
OSStatus FormSave(PDEDialogData, WindowRef, const CFMutableDictionaryRef&, SInt32 target) {
    Record("dialog:save:" + std::to_string(target));
    return 0;
}
OSStatus FormLoad(PDEDialogData, WindowRef, const CFMutableDictionaryRef&, SInt32 target) {
    Record("dialog:load:" + std::to_string(target));
    return 0;
}
// The mode becomes the value's text, so a test can read from the summary which mode the shell
// passed.
OSStatus FormSummary(PDEDialogData, const CFMutableArrayRef& titles, const CFMutableArrayRef& values, SInt32 mode) {
    CFArrayAppendValue(titles, CFSTR("Dialog"));
    CFArrayAppendValue(values, CFSTR(std::to_string(mode)));
    return 0;
}
const DialogVTable kForm = {FormCreate, FormDelete, nullptr,  nullptr,  nullptr,     nullptr,    nullptr,
                            nullptr,    FormSave,   FormLoad, nullptr,  FormSummary, nullptr};
const DialogVTable* GetForm() { return &kForm; }

// The destructor writes the entry, so the log shows the moment at which the owning pointer in the
// shell's context lets the state go.
struct RecordedState : PDEPaneState {
    ~RecordedState() override { Record("state:release"); }
};
OSStatus CreateState(PDEPaneShellContext* context, const CFDictionaryRef&, PMPrintSession) {
    Record("state:create");
    // Stored before the result is returned, so a refusal also leaves a state in the context. The
    // case with -50 relies on this: it expects "state:release" although creation failed.
    context->state = std::make_unique<RecordedState>();
    return gStateResult;
}
void ReleaseDetail(PDEPaneShellContext*) { Record("detail:release"); }
void BeforeLoad(PDEPaneShellContext*, const CFMutableDictionaryRef&, int target) {
    Record("before:load:" + std::to_string(target));
}

constexpr PluginItem kMainForms[] = {{1, "1MP", GetMain}};
// Both rows use the same form table, so only the salvage functions tell them apart in the log. The
// second row has no cancel function, which gives the salvage test a matching row with nothing to
// call.
constexpr DialogItem kRecItems[] = {
    {1, "1M", "Unused", "Rec1M", GetForm, [](PMPrintSession) { Record("salvage:1M"); },
     [](PMPrintSession) { Record("cancel:1M"); }},
    {2, "2M", "Unused", "Rec2M", GetForm, [](PMPrintSession) { Record("salvage:2M"); }},
    kPDEDialogItemNone,
};
constexpr UIGroup kGroups[] = {{7, "Rec", kRecItems}};

// Leaves stateTime at its default, for which the tests expect the state after the main form and
// before the dialogs.
constexpr PDEPaneDescriptor kStateAfter = {
    .paneName = "Output",
    .mainForms = kMainForms,
    .groups = kGroups,
    .createState = CreateState,
    .releaseDetail = ReleaseDetail,
};
constexpr PDEPaneDescriptor kStateBefore = {
    .paneName = "Output",
    .mainForms = kMainForms,
    .groups = kGroups,
    .createState = CreateState,
    .stateTime = PDEPaneStateTime::beforeMainForm,
    .releaseDetail = ReleaseDetail,
};
// Sets the two dialog switches apart: the dialog form stays out of saving and loading but still
// adds to the summary. With no createState, the log has no state entries.
constexpr PDEPaneDescriptor kMainOnly = {
    .paneName = "Output",
    .mainForms = kMainForms,
    .groups = kGroups,
    .dialogsSaveAndLoad = false,
    .dialogsInSummary = true,
    .beforeLoad = BeforeLoad,
};

// A print dialog whose customisation file names the main form and the Rec
// group's form as given.
class ShellDialog {
public:
    ShellDialog(const PluginVTable* vtable, const char* mainType, const char* recType) {
        gLog.clear();
        root_.seedDriver();
        // The types must be in the file before the host is made below, since the forms are chosen
        // from them while the pane initialises.
        setTypes(mainType, recType);
        const std::string nib = root_.root() + "/Shell.nib";
        // A nib without windows is enough, as the recording forms touch no controls.
        WriteFile(nib, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<nib name=\"Shell\"/>\n");
        session_ = CreateTestSession("Q7R-3", root_.addQueue("Q7R-3", root_.driver() + "/PPD/Q7R-3.ppd"));
        factory_ = RegisterTestPaneBundle(root_, nib, vtable);
        host_ = std::make_unique<TestPaneHost>(vtable, session_, false);
    }
    ~ShellDialog() {
        // After close() the pointer is already empty and this does nothing; otherwise the host
        // must go before the session it was made on.
        host_.reset();
        PMRelease(session_);
        if (factory_) MyIUnknownRelease(factory_);
    }
    // Writes the types (none: the entry is left out).
    void setTypes(const char* mainType, const char* recType) const {
        const std::string path = root_.driver() + "/Plist/PDECustomize.plist";
        CFMutableDictionaryRef root = CFAsDictionary(CFPropertyListReadFile(path).value);
        if (!root) throw std::runtime_error("the customisation file does not read");
        CFMutableDictionaryRef output = CFAsDictionary(CFDictionaryGetValue(root, "Output"));
        // The "Main" entry must already be in the seeded file, while "Rec" is made afresh below.
        CFDictionarySetValue(CFAsDictionary(CFDictionaryGetValue(output, "Main")), "DialogType", CFSTR(mainType));
        // Removed first, so that a null recType leaves no entry from an earlier call. The salvage
        // test needs this when it goes from "4M" to no entry.
        CFDictionaryRemoveValue(output, "Rec");
        if (recType) {
            CFMutableDictionaryRef rec = CFDictionaryCreateMutable();
            CFDictionarySetValue(rec, "DialogType", CFSTR(recType));
            CFDictionarySetValue(output, "Rec", rec);
        }
        if (!CFPropertyListWriteFile(root, path)) throw std::runtime_error("cannot write " + path);
    }
    // Ends the host early, so a test can read the release calls while the rest of the fixture
    // still stands.
    void close() { host_.reset(); }
    OSStatus initializeResult() const { return host_->initializeResult(); }
    PMPrintSession session() const { return session_; }
    PDECoreContext* core() const { return host_->context(); }

private:
    TempRoot root_;
    PMPrintSession session_ = nullptr;
    void* factory_ = nullptr;
    std::unique_ptr<TestPaneHost> host_;
};

}  // namespace

// Each case gives the calls expected while the pane is made and while it closes. "1mp" finds the
// "1MP" row, so case does not matter; "9Z" and "2M" name no main form and end in
// kPDENotThisSession. In the refused cases no dialog is created, yet the detail and the state are
// still released, in that order.
TEST(PaneShell, StateAndReleaseOrder) {
    const struct {
        const char* what;
        const PluginVTable* vtable;
        const char* mainType;
        OSStatus stateResult;
        OSStatus initialize;
        Log created;
        Log released;
    } cases[] = {
        {"state after the main form", PDEPaneShellVTable<kStateAfter>(), "1mp", 0, 0,
         {"main:create", "state:create", "dialog:create"},
         {"main:delete", "detail:release", "dialog:delete", "state:release"}},
        {"no main form: the state is still made", PDEPaneShellVTable<kStateAfter>(), "9Z", 0, kPDENotThisSession,
         {"state:create"},
         {"detail:release", "state:release"}},
        {"the state refuses: no dialogs", PDEPaneShellVTable<kStateAfter>(), "1MP", -50, kPDENotThisSession,
         {"main:create", "state:create"},
         {"main:delete", "detail:release", "state:release"}},
        {"state before the main form, kept on refusal", PDEPaneShellVTable<kStateBefore>(), "2M", 0,
         kPDENotThisSession, {"state:create"},
         {"detail:release", "state:release"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the dialog is constructed, because CreateState runs inside that constructor.
        gStateResult = c.stateResult;
        ShellDialog dialog(c.vtable, c.mainType, "1M");
        EXPECT_EQ(dialog.initializeResult(), c.initialize);
        Log created;
        // Keeps only the creations, so other recorded calls made during initialisation do not
        // affect the comparison. The release log below is compared whole.
        for (const std::string& call : gLog)
            if (call.find(":create") != std::string::npos) created.push_back(call);
        EXPECT_EQ(created, c.created);
        gLog.clear();
        dialog.close();
        EXPECT_EQ(gLog, c.released);
    }
    gStateResult = 0;
}

TEST(PaneShell, SavingLoadingAndSummaryReachTheFormsTheDescriptorNames) {
    {
        // The inner block closes this dialog before the second one is made, so its release calls
        // cannot mix with the second one's log.
        ShellDialog dialog(PDEPaneShellVTable<kStateAfter>(), "1MP", "1M");
        ASSERT_EQ(dialog.initializeResult(), 0);
        gLog.clear();
        ASSERT_EQ(PDECoreOnSync(dialog.core(), dialog.session(), false), 0);
        // Target 1 is saved before target 2. For each, the main form is updated first, then saved,
        // and the dialog form is saved last.
        EXPECT_EQ(gLog, (Log{"main:update:0", "main:save:1", "dialog:save:1", "main:update:0", "main:save:2",
                             "dialog:save:2"}));
    }
    ShellDialog dialog(PDEPaneShellVTable<kMainOnly>(), "1MP", "1M");
    ASSERT_EQ(dialog.initializeResult(), 0);
    gLog.clear();
    ASSERT_EQ(PDECoreOnSync(dialog.core(), dialog.session(), true), 0);
    // Each load is preceded by beforeLoad with the same target. No dialog entry appears, because
    // dialogsSaveAndLoad is false, and the sync ends with an update and a save to target 1 alone.
    EXPECT_EQ(gLog, (Log{"before:load:1", "main:load:1", "before:load:2", "main:load:2", "main:update:0",
                         "main:save:1"}));
    CFMutableArrayRef titles, values;
    ASSERT_EQ(PDECoreOnGetSummaryText(dialog.core(), &titles, &values), 0);
    // The main form's pair comes first and the dialog's second. The assertion stops the test
    // before index 1 is read from a shorter array.
    ASSERT_EQ(CFArrayGetCount(titles), 2);
    EXPECT_EQ(CFStringUTF8(CFAsString(CFArrayGetValueAtIndex(titles, 1))), "Dialog");
    EXPECT_EQ(CFStringUTF8(CFAsString(CFArrayGetValueAtIndex(values, 1))), "0");
}

// The dispatch takes the row that the file names at the time of the call,
// not the form made at creation; a group without a matching row or without
// the function does nothing.
TEST(PaneShell, SalvageAsksTheCustomizeFileAtEachCall) {
    // The form made here is "1M" and stays so throughout; the "2M" case must still reach the
    // second row's function.
    ShellDialog dialog(PDEPaneShellVTable<kStateAfter>(), "1MP", "1M");
    ASSERT_EQ(dialog.initializeResult(), 0);
    const struct {
        const char* type;
        Boolean cancel;
        Log calls;
    } cases[] = {
        {"1m", false, {"salvage:1M"}}, {"1M", true, {"cancel:1M"}}, {"2M", false, {"salvage:2M"}},
        {"2M", true, {}},              {"None", false, {}},         {"4M", false, {}},
        {nullptr, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type ? c.type : "(no entry)") + (c.cancel ? " cancel" : ""));
        // Rewrites the file under the open dialog, which is not made again. The log is cleared
        // afterwards, so it holds the dispatch's calls alone.
        dialog.setTypes("1MP", c.type);
        gLog.clear();
        PDEPaneShellSalvageArgument(dialog.session(), c.cancel);
        EXPECT_EQ(gLog, c.calls);
    }
}
