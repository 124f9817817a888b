// The core's detail-settings window and detail view with the Output pane's
// parameters, over small fake dialog forms that a test pane context holds,
// in a print dialog of a temporary root whose Output bundle carries this
// folder's nib.
#include "OutputPlugin.h"
#include "PDEControlToolkit.h"
#include "PDECoreContext.h"
#include "PDECoreDialog.h"
#include "PDECoreFrame.h"
#include "PDECustomTicket.h"
#include "PDEPlugin.h"
#include "TestBundle.h"
#include "CF/Bundle.h"
#include "UI/UIDataBrowser.h"
#include "UI/UIDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr OSType kOutput = FourCC("OVOu");
using Summary = std::vector<std::pair<std::string, std::string>>;

// One fake dialog form: its title (empty: none), its summary rows in mode 1
// (the tree) and mode 2 (the view), and what its OK does.
struct FakeForm {
    std::string title;
    Summary treeRows;
    Summary viewRows;
    bool summaryFails = false;
    std::function<void(FakeForm&)> onOK;
    int opens = 0;
};

// The pane's context: its fake dialogs by group and the core's detail
// lists with the Output pane's parameters.
struct FakePane {
    PMPrintSession session = nullptr;
    std::map<SInt32, CoreDialog*> dialogs;
    PDEDetailSettings detail;
};

struct Harness {
    std::map<SInt32, FakeForm> forms;  // by group id
    std::vector<SInt32> viewList;      // what the panel hands the detail view at each update
    bool updateView = false;
    std::vector<int> updates;          // the flag of each pane update
    std::string viewAtEmbed;           // the detail view after an update made while embedding
    OSStatus viewInitResult = 1;
    PMPrintSession session = nullptr;
    FakePane* context = nullptr;
};
Harness gHarness;

FakeForm* Form(PDEDialogData data) { return static_cast<FakeForm*>(data); }

OSStatus FormOpen(PDEDialogData data, WindowRef, SInt32) {
    ++Form(data)->opens;
    return 0;
}
OSStatus FormOK(PDEDialogData data, WindowRef) {
    if (Form(data)->onOK) Form(data)->onOK(*Form(data));
    return 0;
}
OSStatus FormTitle(PDEDialogData data, CFStringRef* title) {
    if (!Form(data)->title.empty()) *title = CFSTR(Form(data)->title);
    return 0;
}
OSStatus FormSummary(PDEDialogData data, const CFMutableArrayRef& titles, const CFMutableArrayRef& values,
                     SInt32 mode) {
    FakeForm* form = Form(data);
    if (form->summaryFails) return -1;
    for (const auto& [label, value] : mode == 2 ? form->viewRows : form->treeRows) {
        CFArrayAppendValue(titles, CFSTR(label));
        CFArrayAppendValue(values, CFSTR(value));
    }
    return 0;
}
Boolean FormIsSaved(PDEDialogData) { return false; }

const DialogVTable kFormVTable = {nullptr, nullptr, FormOpen, nullptr,   nullptr,     FormOK,     nullptr,
                                  nullptr, nullptr, nullptr,  FormTitle, FormSummary, FormIsSaved};

struct GroupSlot {
    SInt32 group;
    const char* window;
};
const GroupSlot kSlots[] = {
    {kOutputGroupSecurePrint, "Secure1M"},   {kOutputGroupStoreInBox, "Box1M"},
    {kOutputGroupJobName, "JobName1P"},      {kOutputGroupSendEmail, "EMail1"},
    {kOutputGroupAuthentication, "Authentic1M"}, {kOutputGroupNameServer, "Intermediate1M"},
    {kOutputGroupAccountTrack, "Account1M"}, {kOutputGroupAdmin, "Admin1M"},
};

CoreDialog* FakeDialog(PMPrintSession, SInt32 group) {
    if (!gHarness.context) return nullptr;
    auto it = gHarness.context->dialogs.find(group);
    return it == gHarness.context->dialogs.end() ? nullptr : it->second;
}

// The Output pane's parameters, with the fake pane's dialogs.
const PDEDetailSettingsParams kParams = [] {
    PDEDetailSettingsParams params = kOutputDetailSettings;
    params.dialogOf = FakeDialog;
    return params;
}();

OSStatus PaneCreate(PDEPaneContext* out, PMPrintSession session) {
    auto* context = new FakePane;
    context->session = session;
    context->detail.window.params = &kParams;
    context->detail.view.params = &kParams;
    for (const GroupSlot& slot : kSlots) {
        auto it = gHarness.forms.find(slot.group);
        if (it == gHarness.forms.end()) continue;
        CoreDialog* dialog = nullptr;
        if (CoreDialogCreateDataArgument(&dialog, slot.group, CFSTR("Output"), CFSTR(slot.window), &kFormVTable,
                                         session) != 0)
            return -1;
        dialog->data = &it->second;
        context->dialogs[slot.group] = dialog;
    }
    gHarness.context = context;
    *out = context;
    return 0;
}
OSStatus PaneRelease(PDEPaneContext pane) {
    auto* context = static_cast<FakePane*>(pane);
    DetailViewFinalize(&context->detail.view);
    for (auto& [group, dialog] : context->dialogs) CoreDialogDeleteData(dialog);
    if (gHarness.context == context) gHarness.context = nullptr;
    delete context;
    return 0;
}
OSStatus PaneEmbed(PDEPaneContext pane, ControlRef, ControlRef detailGroup) {
    auto* context = static_cast<FakePane*>(pane);
    OSStatus err = EmbedControlsFromNib(CFSTR("Output"), CFSTR("DetailInfo"), detailGroup);
    if (err) return err;
    gHarness.viewInitResult = DetailViewInitializeArgument(&context->detail.view, context->session);
    // The frame is not embedded until this returns: the update does nothing.
    DetailViewUpdateArgument(&context->detail.view, gHarness.viewList.data(), SInt32(gHarness.viewList.size()),
                             context->session);
    gHarness.viewAtEmbed = UIDumpDataBrowser(context->detail.view.browser);
    return 0;
}
OSStatus PaneUpdate(PDEPaneContext pane, int flag) {
    auto* context = static_cast<FakePane*>(pane);
    gHarness.updates.push_back(flag);
    if (gHarness.updateView)
        DetailViewUpdateArgument(&context->detail.view, gHarness.viewList.data(), SInt32(gHarness.viewList.size()),
                                 context->session);
    return 0;
}
OSStatus PaneTitle(PDEPaneContext, CFStringRef* title) {
    *title = CFSTR("Output");
    return 0;
}
const PluginVTable kPaneVTable = {PaneCreate, PaneRelease, PaneEmbed, nullptr, nullptr, PaneUpdate, nullptr,
                                  nullptr,    nullptr,     nullptr,   nullptr, PaneTitle,  nullptr};

using Script = InputScript;

// The print dialog with the test pane: Prologue, Initialize and Open.
class DetailDialog {
public:
    explicit DetailDialog(std::map<SInt32, FakeForm> forms, std::vector<SInt32> viewList = {}) {
        gHarness = Harness{};
        gHarness.forms = std::move(forms);
        gHarness.viewList = std::move(viewList);
        root_.seedDriver();
        const std::string ppd =
            root_.addQueue("Q7R-3", std::string(PDE_SOURCE_DIR) + "/Resources/Driver/PPD/Q7R-3.ppd");
        session_ = CreateTestSession("Q7R-3", ppd);
        gHarness.session = session_;
        factory_ = RegisterTestPaneBundle(
            root_, std::string(PDE_SOURCE_DIR) + "/Tests/OutputDetail/Fixtures/Output.nib", &kPaneVTable);
        host_ = std::make_unique<TestPaneHost>(&kPaneVTable, session_);
        gHarness.updates.clear();
    }
    ~DetailDialog() {
        host_.reset();
        PMRelease(session_);
        if (factory_) MyIUnknownRelease(factory_);
        PDECoreReleaseBundle();
        CFBundleResetRegistry();
    }
    DetailDialog(const DetailDialog&) = delete;
    DetailDialog& operator=(const DetailDialog&) = delete;

    OSStatus initResult() const { return host_->initializeResult(); }
    PMPrintSession session() const { return session_; }
    FakePane* pane() const { return gHarness.context; }
    DetailSetDlgRecord* detailSet() const { return &pane()->detail.window; }
    ControlRef viewBrowser() const { return UIFindControl(host_->window(), kOutput, 2001); }
    void setNameServer(const char* value) const {
        CFDictionarySetValue(PDECoreGetModelDictionary(session_), "NameServerEnable", CFSTR(value));
    }
    // Opens the detail-settings window over the list.
    OSStatus openDetailSet(const std::vector<SInt32>& list) const {
        detailSet()->session = session_;
        return DetailSetDlgOpenDialog(detailSet(), list.data(), SInt32(list.size()));
    }

private:
    TempRoot root_;
    PMPrintSession session_ = nullptr;
    void* factory_ = nullptr;
    std::unique_ptr<TestPaneHost> host_;
};

ControlRef Browser(WindowRef w) { return UIFindControl(w, kOutput, 3002); }
ControlRef SetButton(WindowRef w) { return UIFindControl(w, kOutput, 3003); }

// The rows of a browser dump without its column line.
std::string Shown(ControlRef browser) {
    const std::string dump = UIDumpDataBrowser(browser);
    const size_t eol = dump.find('\n');
    return eol == std::string::npos ? std::string() : dump.substr(eol + 1);
}

std::vector<DataBrowserItemID> Selected(ControlRef browser) {
    std::vector<DataBrowserItemID> items;
    GetDataBrowserItems(browser, 0, true, kDataBrowserItemIsSelected, &items);
    return items;
}

FakeForm MakeForm(std::string title, Summary rows, std::function<void(FakeForm&)> onOK = {}) {
    FakeForm form;
    form.title = std::move(title);
    form.treeRows = rows;
    form.viewRows = std::move(rows);
    form.onOK = std::move(onOK);
    return form;
}

}  // namespace

// The tree lists Authentication or NameServer by "NameServerEnable"; a change
// made in a dialog opened from the tree swaps them at once, and AccountTrack
// can then no longer be opened.  Dialogs without a title or with a failed
// summary, and absent groups, give no row.
TEST(DetailSetWindow, NameServerSwitchRebuildsTheTree) {
    std::map<SInt32, FakeForm> forms;
    forms[1] = MakeForm("Secure Print", {{"ID", "12"}, {"Password", "**"}});
    forms[2] = MakeForm("", {{"Box", "1"}});
    forms[4] = MakeForm("E-mail", {{"Address", "a@b"}});
    forms[4].summaryFails = true;
    forms[5] = MakeForm("User Authentication", {{"User", "bob"}});
    forms[6] = MakeForm("Intermediate Server", {{"Server", "srv1"}});
    forms[7] = MakeForm("Account Track", {{"Account", "7"}});
    forms[8] = MakeForm("Administrator", {{"Intermediate server", "Off"}});
    DetailDialog dialog(std::move(forms));
    ASSERT_EQ(dialog.initResult(), 0);
    gHarness.forms[8].onOK = [&](FakeForm& form) {
        dialog.setNameServer("True");
        form.treeRows = {{"Intermediate server", "On"}};
    };
    dialog.setNameServer("False");

    std::string before, after, afterAccount;
    int accountOpens = -1, nameServerOpensAtStep = -1;
    std::string nestedWindow;
    Script script;
    script.then([&](WindowRef w) {
        before = Shown(Browser(w));
        EXPECT_EQ(UIDoubleClickDataBrowserRow(Browser(w), 800), 0);
    });
    script.then([&](WindowRef w) {  // the admin dialog, nested
        nestedWindow = UIGetWindowName(w);
        UISendCommand(w, kHICommandOK);
    });
    script.then([&](WindowRef w) {
        after = Shown(Browser(w));
        EXPECT_EQ(UIDoubleClickDataBrowserRow(Browser(w), 700), 0);  // refused: no nested loop
        accountOpens = gHarness.forms[7].opens;
        afterAccount = Shown(Browser(w));
        // The Set button after the rebuild opens the selected dialog once.
        EXPECT_EQ(UISelectDataBrowserRow(Browser(w), 600), 0);
        EXPECT_EQ(UIClickControl(SetButton(w)), 0);
    });
    script.then([&](WindowRef w) {
        nameServerOpensAtStep = gHarness.forms[6].opens;
        EXPECT_EQ(UIGetWindowName(w), "Intermediate1M");
        UISendCommand(w, kHICommandOK);
    });
    script.then([&](WindowRef w) { UISendCommand(w, kHICommandCancel); });

    EXPECT_EQ(dialog.openDetailSet({1, 2, 3, 4, 5, 6, 7, 8}), 0);
    EXPECT_TRUE(script.steps.empty()) << UILastInputFailure();
    EXPECT_EQ(before,
              "  row 100 | Secure Print | \n"
              "  row 500 | User Authentication | \n"
              "  row 700 | Account Track | \n"
              "  row 800 | Administrator | \n");
    EXPECT_EQ(nestedWindow, "Admin1M");
    // Rebuilt at once: NameServer in place of Authentication, the admin row
    // with its new value (the rebuilt tree starts closed).
    EXPECT_EQ(after,
              "  row 100 | Secure Print | \n"
              "  row 600 | Intermediate Server | \n"
              "  row 700 | Account Track | \n"
              "  row 800 | Administrator | \n");
    EXPECT_EQ(accountOpens, 0);
    EXPECT_NE(afterAccount.find("> row 700"), std::string::npos) << afterAccount;
    EXPECT_EQ(nameServerOpensAtStep, 1);
    EXPECT_EQ(gHarness.forms[6].opens, 1);
    EXPECT_EQ(gHarness.forms[5].opens, 0);
    // Closed: the record forgets the window and its tree.
    EXPECT_EQ(dialog.detailSet()->window, nullptr);
    EXPECT_TRUE(dialog.detailSet()->top.empty());
}

// A click selects the whole dialog of the row; the Set button follows the
// selection; Open All and Close All act on every dialog; opening a selected
// dialog selects its rows; every button hit updates the pane.
TEST(DetailSetWindow, SelectionCoversOneWholeDialog) {
    std::map<SInt32, FakeForm> forms;
    forms[1] = MakeForm("Secure Print", {{"ID", "12"}, {"Password", "**"}});
    forms[3] = MakeForm("Job Name", {{"Job Name", "Auto"}});
    DetailDialog dialog(std::move(forms));
    ASSERT_EQ(dialog.initResult(), 0);

    Script script;
    script.then([&](WindowRef w) {
        ControlRef browser = Browser(w);
        EXPECT_FALSE(IsControlEnabled(SetButton(w)));
        EXPECT_EQ(UIDumpDataBrowser(browser).substr(0, 27), "columns: name(212)* valu(21");
        ASSERT_EQ(UIClickControl(UIFindControl(w, kOutput, 3205)), 0);  // Open All
        EXPECT_EQ(Shown(browser),
                  "  row 100 | Secure Print | \n"
                  "    row 101 | ID | 12\n"
                  "    row 102 | Password | **\n"
                  "  row 300 | Job Name | \n"
                  "    row 301 | Job Name | Auto\n");
        EXPECT_EQ(UISelectDataBrowserRow(browser, 102), 0);
        EXPECT_EQ(Selected(browser), (std::vector<DataBrowserItemID>{100, 101, 102}));
        EXPECT_TRUE(IsControlEnabled(SetButton(w)));
        // Another dialog's row, even with shift: that dialog alone.
        EXPECT_EQ(UISelectDataBrowserRow(browser, 301, shiftKey), 0);
        EXPECT_EQ(Selected(browser), (std::vector<DataBrowserItemID>{300, 301}));
        ASSERT_EQ(UIClickControl(UIFindControl(w, kOutput, 3206)), 0);  // Close All
        EXPECT_EQ(Shown(browser), "  row 100 | Secure Print | \n> row 300 | Job Name | \n");
        ASSERT_EQ(UIClickControl(UIFindControl(w, kOutput, 3205)), 0);
        EXPECT_EQ(Selected(browser), (std::vector<DataBrowserItemID>{300, 301}));
        // A click on no row empties the selection and disables Set.
        SetDataBrowserSelectedItems(browser, 0, nullptr, kDataBrowserItemsAssign);
        EXPECT_FALSE(IsControlEnabled(SetButton(w)));
        EXPECT_EQ(gHarness.updates, (std::vector<int>{1, 1, 1}));
        ASSERT_EQ(UIClickControl(UIFindControl(w, kOutput, 3201)), 0);  // OK ends the window
    });
    EXPECT_EQ(dialog.openDetailSet({1, 3}), 0);
    EXPECT_TRUE(script.steps.empty()) << UILastInputFailure();
    EXPECT_EQ(dialog.detailSet()->window, nullptr);
    EXPECT_EQ(gHarness.updates, (std::vector<int>{1, 1, 1, 1}));
}

// After a dialog opened from the tree, its rows show its new values: in place
// when their number stays, rebuilt under the group when it changes; a closed
// group gets its new rows when it is opened.
TEST(DetailSetWindow, RowsFollowTheDialogAfterItCloses) {
    std::map<SInt32, FakeForm> forms;
    forms[3] = MakeForm("Job Name", {{"Job Name", "Auto"}},
                        [](FakeForm& f) { f.treeRows = {{"Job Name", "Report"}}; });
    forms[1] = MakeForm("Secure Print", {{"ID", "12"}},
                        [](FakeForm& f) { f.treeRows = {{"ID", "12"}, {"Password", "****"}}; });
    forms[7] = MakeForm("Account Track", {{"Account", "7"}},
                        [](FakeForm& f) { f.treeRows = {{"Account", "8"}, {"Password", "*"}}; });
    DetailDialog dialog(std::move(forms));
    ASSERT_EQ(dialog.initResult(), 0);

    std::string jobName, secure, accountClosed, accountOpened;
    auto ok = [](WindowRef w) { UISendCommand(w, kHICommandOK); };
    Script script;
    script.then([&](WindowRef w) { EXPECT_EQ(UIDoubleClickDataBrowserRow(Browser(w), 300), 0); });
    script.then(ok);
    script.then([&](WindowRef w) {
        jobName = Shown(Browser(w));
        EXPECT_EQ(UIDoubleClickDataBrowserRow(Browser(w), 100), 0);
    });
    script.then(ok);
    script.then([&](WindowRef w) {
        secure = Shown(Browser(w));
        // The account group stays closed: Set with its top row selected.
        ASSERT_EQ(UIClickControl(UIFindControl(w, kOutput, 3206)), 0);
        EXPECT_EQ(UISelectDataBrowserRow(Browser(w), 700), 0);
        EXPECT_EQ(UIClickControl(SetButton(w)), 0);
    });
    script.then(ok);
    script.then([&](WindowRef w) {
        accountClosed = Shown(Browser(w));
        EXPECT_EQ(Selected(Browser(w)), (std::vector<DataBrowserItemID>{700}));
        EXPECT_EQ(OpenDataBrowserContainer(Browser(w), 700), 0);
        accountOpened = Shown(Browser(w));
        UISendCommand(w, kHICommandCancel);
    });
    EXPECT_EQ(dialog.openDetailSet({1, 3, 7}), 0);
    EXPECT_TRUE(script.steps.empty()) << UILastInputFailure();
    EXPECT_EQ(jobName,
              "  row 100 | Secure Print | \n"
              "> row 300 | Job Name | \n"
              "  > row 301 | Job Name | Report\n"
              "  row 700 | Account Track | \n");
    EXPECT_EQ(secure,
              "> row 100 | Secure Print | \n"
              "  > row 101 | ID | 12\n"
              "  > row 102 | Password | ****\n"
              "  row 300 | Job Name | \n"
              "    row 301 | Job Name | Report\n"
              "  row 700 | Account Track | \n");
    EXPECT_EQ(accountClosed,
              "  row 100 | Secure Print | \n"
              "  row 300 | Job Name | \n"
              "> row 700 | Account Track | \n");
    EXPECT_EQ(accountOpened,
              "  row 100 | Secure Print | \n"
              "  row 300 | Job Name | \n"
              "> row 700 | Account Track | \n"
              "  > row 701 | Account | 8\n"
              "  > row 702 | Password | *\n");
}

// A second opening while the window is open answers -1, shows nothing and
// leaves the list the open window rebuilds from.
TEST(DetailSetWindow, SecondOpeningIsRefused) {
    std::map<SInt32, FakeForm> forms;
    forms[1] = MakeForm("Secure Print", {{"ID", "12"}});
    forms[6] = MakeForm("Intermediate Server", {{"Server", "srv1"}});
    forms[7] = MakeForm("Account Track", {{"Account", "7"}});
    forms[8] = MakeForm("Administrator", {{"Intermediate server", "Off"}});
    DetailDialog dialog(std::move(forms));
    ASSERT_EQ(dialog.initResult(), 0);
    gHarness.forms[8].onOK = [&](FakeForm&) { dialog.setNameServer("True"); };

    OSStatus second = 0;
    size_t windows = 0;
    std::string rebuilt;
    Script script;
    script.then([&](WindowRef w) {
        windows = UICopyWindowList().size();
        const std::vector<SInt32> other{7};
        second = DetailSetDlgOpenDialog(dialog.detailSet(), other.data(), 1);
        EXPECT_EQ(UICopyWindowList().size(), windows);
        EXPECT_EQ(UIDoubleClickDataBrowserRow(Browser(w), 800), 0);
    });
    script.then([](WindowRef w) { UISendCommand(w, kHICommandOK); });
    script.then([&](WindowRef w) {
        rebuilt = Shown(Browser(w));
        UISendCommand(w, kHICommandClose);
    });
    EXPECT_EQ(dialog.openDetailSet({1, 6, 8}), 0);
    EXPECT_TRUE(script.steps.empty()) << UILastInputFailure();
    EXPECT_EQ(second, -1);
    EXPECT_EQ(rebuilt,
              "  row 100 | Secure Print | \n"
              "  row 600 | Intermediate Server | \n"
              "  row 800 | Administrator | \n");
    // Closed again: a new opening is accepted.
    script.then([](WindowRef w) { UISendCommand(w, FourCC("quit")); });
    EXPECT_EQ(dialog.openDetailSet({1}), 0);
    EXPECT_TRUE(script.steps.empty()) << UILastInputFailure();
}

// The detail view: per dialog in force its title, its labels indented by four
// spaces with a colon (none for the job name and for the first
// authentication row), its values by eight, and a separator; dialogs without
// a title or summary are left out and the others close up.  It is refilled
// at each update and stays empty until the frame is embedded.
TEST(DetailView, ShowsTheDialogsInForce) {
    std::map<SInt32, FakeForm> forms;
    forms[1] = MakeForm("Secure Print", {{"Secure Print ID", "12"}, {"Password", "**"}});
    forms[1].treeRows = {{"tree only", "x"}};
    forms[2] = MakeForm("Store in Box", {{"Box", "1"}});
    forms[2].summaryFails = true;
    forms[3] = MakeForm("Job Name", {{"Job Name", "Auto"}});
    forms[4] = MakeForm("E-mail", {{"Notify", ""}, {"", "someone@example.com"}});
    forms[5] = MakeForm("User Authentication", {{"User Authentication", "On"}, {"User", "bob"}});
    DetailDialog dialog(std::move(forms), {1, 2, 3, 4, 5});
    ASSERT_EQ(dialog.initResult(), 0);
    EXPECT_EQ(gHarness.viewInitResult, 0);
    EXPECT_EQ(Shown(dialog.viewBrowser()), "");
    EXPECT_EQ(gHarness.viewAtEmbed.find("row"), std::string::npos) << gHarness.viewAtEmbed;

    gHarness.updateView = true;
    ASSERT_EQ(PDECoreUpdateArgument(0, dialog.session()), 0);
    const std::string dump = UIDumpDataBrowser(dialog.viewBrowser());
    EXPECT_EQ(dump.substr(0, 15), "columns: data(1");
    EXPECT_EQ(Shown(dialog.viewBrowser()),
              "  row 100 | Secure Print\n"
              "  row 101 |     Secure Print ID:\n"
              "  row 102 |         12\n"
              "  row 103 |     Password:\n"
              "  row 104 |         **\n"
              "  row 199 | ----------------\n"
              "  row 300 | Job Name\n"
              "  row 301 |     Job Name\n"
              "  row 302 |         Auto\n"
              "  row 399 | ----------------\n"
              "  row 400 | E-mail\n"
              "  row 401 |     Notify:\n"
              "  row 404 |         someone@example.com\n"
              "  row 499 | ----------------\n"
              "  row 500 | User Authentication\n"
              "  row 501 |     User Authentication\n"
              "  row 502 |         On\n"
              "  row 503 |     User:\n"
              "  row 504 |         bob\n"
              "  row 599 | ----------------\n");
    ControlFontStyleRec style{};
    GetControlFontStyle(dialog.viewBrowser(), &style);
    EXPECT_EQ(style.flags, kControlUseFontMask);
    EXPECT_EQ(style.font, kControlFontSmallSystemFont);

    // Refilled from the next list: nothing of the old rows stays.
    gHarness.viewList = {3};
    ASSERT_EQ(PDECoreUpdateArgument(0, dialog.session()), 0);
    EXPECT_EQ(Shown(dialog.viewBrowser()),
              "  row 300 | Job Name\n"
              "  row 301 |     Job Name\n"
              "  row 302 |         Auto\n"
              "  row 399 | ----------------\n");
    EXPECT_EQ(dialog.pane()->detail.view.rows.size(), 4u);
}

// Without control 2001 in the print window the view is not set up: the error
// is answered and later updates and the finalisation do nothing harmful.
TEST(DetailView, MissingBrowserIsReported) {
    DetailDialog dialog({});
    ASSERT_EQ(dialog.initResult(), 0);
    DetailViewRecord record;
    record.params = &kParams;
    EXPECT_NE(DetailViewInitializeArgument(&record, nullptr), 0);
    EXPECT_EQ(record.browser, nullptr);
    const SInt32 list[] = {1, 3};
    EXPECT_EQ(DetailViewUpdateArgument(&record, list, 2, dialog.session()), 0);
    EXPECT_TRUE(record.rows.empty());
    EXPECT_EQ(DetailViewFinalize(&record), 0);
    EXPECT_TRUE(record.list.empty());
}
