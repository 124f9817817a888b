// The Tray pane's shell, main panels and detail view in a print dialog:
// which customisation runs which forms, the refusals and what they free,
// the panels' coupling to the tray model, saving per target, the summary
// and the detail list.
#include "TrayPane.h"

#include "PDECustomTicket.h"
#include "PDEPanelShape.h"
#include "PDEPreferences.h"
#include "UI/UIDataBrowser.h"
#include "UI/UIDriver.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Trays of the two-tray-unit queue, as the model numbers them.
enum : SInt32 { kAuto = 0, kTray1, kTray2, kTray3, kTray4, kBypass };

TrayPaneOptions WithTypes(const char* main, const char* trayList, const char* paperType) {
    return {.customize = [=](const CFMutableDictionaryRef& root) {
        CFDictionarySetValue(TrayEntry(root, "Main"), "DialogType", CFSTR(main));
        if (trayList) CFDictionarySetValue(TrayEntry(root, "TrayList"), "DialogType", CFSTR(trayList));
        else CFDictionaryRemoveValue(TrayEntry(root, "TrayList"), "DialogType");
        if (paperType) CFDictionarySetValue(TrayEntry(root, "PaperTypeSet"), "DialogType", CFSTR(paperType));
        else CFDictionaryRemoveValue(TrayEntry(root, "PaperTypeSet"), "DialogType");
    }};
}

std::string WindowName(const CoreDialog* dialog) { return dialog ? CFStringUTF8(dialog->windowName) : ""; }

}  // namespace

// "Main" picks the panel, each group's "DialogType" its dialog, all without
// regard to case; a group that names "None", nothing or no form is absent.
TEST(TrayPane, DialogTypesChooseTheForms) {
    const struct {
        const char *main, *trayList, *paperType;
        SInt32 mainKind;
        const char* trayListWindow;  // "" when absent
        const char* paperTypeWindow;
    } cases[] = {
        {"1M", "1M", "2M", kTrayMain1M, "PaperSet1M", "PaperType2M"},
        {"2m", "2m", "1M", kTrayMain2M, "PaperSet2M", ""},
        {"1p", "None", nullptr, kTrayMain1P, "", ""},
        {"1M", "3M", "2M", kTrayMain1M, "", "PaperType2M"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.main) + " " + (c.trayList ? c.trayList : "-") + " " + (c.paperType ? c.paperType : "-"));
        TrayPane d(WithTypes(c.main, c.trayList, c.paperType));
        ASSERT_EQ(d.initializeResult(), 0);
        ASSERT_TRUE(d.pane());
        EXPECT_EQ(d.pane()->mainKind, c.mainKind);
        EXPECT_EQ(WindowName(TrayPluginGetDialogData(d.pane(), kTrayListGroup)), c.trayListWindow);
        EXPECT_EQ(WindowName(TrayPluginGetDialogData(d.pane(), kTrayPaperTypeSetGroup)), c.paperTypeWindow);
        EXPECT_EQ(TrayPluginGetDialogData(d.pane(), 7), nullptr);
        // The model is there whatever the form.
        EXPECT_EQ(TrUtilGetTrayCount(d.model()), 6);
    }
    EXPECT_EQ(TrayPluginGetUIGroupID(nullptr, 0), kTrayListGroup);
    EXPECT_EQ(TrayPluginGetUIGroupID(nullptr, 1), kTrayPaperTypeSetGroup);
    EXPECT_EQ(TrayPluginGetUIGroupID(nullptr, 2), 0);
    EXPECT_EQ(TrayPluginGetDialogGroupCount(), 2);
}

// A main form that does not exist answers -1 after the model was set up; a
// model that cannot be set up answers -50 whatever the main form gave, and
// no group dialog is made.  Releasing frees what was made in either case
// (the sanitizer build sees a leak).
TEST(TrayPane, RefusalsFreeWhatTheyMade) {
    TrayPane d(WithTypes("3M", "1M", "2M"));
    EXPECT_EQ(d.initializeResult(), kPDENotThisSession);
    const PluginVTable* vtable = TrayPluginVTable();

    PDEPaneContext context = nullptr;
    EXPECT_EQ(vtable->CreateContext(&context, d.session()), kPDERefused);
    auto* shell = static_cast<PDEPaneShellContext*>(context);
    ASSERT_TRUE(shell);
    EXPECT_EQ(shell->mainRecord, nullptr);
    ASSERT_TRUE(shell->stateAs<TrayPaneState>());
    EXPECT_EQ(TrUtilGetTrayCount(&shell->stateAs<TrayPaneState>()->model), 6);
    for (const PDEPaneGroup& group : shell->groups) EXPECT_EQ(group.dialog, nullptr);
    EXPECT_EQ(vtable->ReleaseContext(context), 0);

    // A session whose PPD cannot be read, while the group has "MIB".
    EditCustomizeFile(d.root(), [](const CFMutableDictionaryRef& root) {
        CFDictionarySetValue(TrayEntry(root, "Main"), "DialogType", CFSTR("1M"));
    });
    PMSessionOptions options;
    options.queueName = "Q7R-3";
    PMPrintSession noPPD = PMCreateSession(options);
    context = nullptr;
    EXPECT_EQ(vtable->CreateContext(&context, noPPD), kPDEParamErr);
    shell = static_cast<PDEPaneShellContext*>(context);
    ASSERT_TRUE(shell);
    EXPECT_EQ(shell->mainKind, kTrayMain1M);
    EXPECT_NE(shell->mainRecord, nullptr);
    for (const PDEPaneGroup& group : shell->groups) EXPECT_EQ(group.dialog, nullptr);
    EXPECT_EQ(vtable->ReleaseContext(context), 0);
    PMRelease(noPPD);
}

// SaveData reaches the main form only: 1M saves the tray model for every
// target (the per-user file: the flag, and the trays from the second on
// only while it is on), 2M for the model dictionary only, 1P never.
TEST(TrayPane, SavingPerTarget) {
    const PluginVTable* vtable = TrayPluginVTable();
    {
        TrayPane d;
        CFMutableDictionaryRef user = CFDictionaryCreateMutable();
        CFDictionarySetValue(user, "TrayListSetting", CFDictionaryCreateMutable());
        d.model()->saveConfig = false;
        EXPECT_EQ(vtable->SaveData(d.pane(), user, kPDETargetUserPList), 0);
        EXPECT_EQ(PathValue(user, "TrayListSaveConfig"), "False");
        EXPECT_FALSE(CFDictionaryGetValue(user, "TrayListSetting"));
        d.model()->saveConfig = true;
        EXPECT_EQ(vtable->SaveData(d.pane(), user, kPDETargetUserPList), 0);
        EXPECT_EQ(PathValue(user, "TrayListSaveConfig"), "True");
        EXPECT_EQ(PathValue(user, "TrayListSetting/Tray1/MediaType"), "Plain");
        EXPECT_EQ(PathValue(user, "TrayListSetting/Auto/MediaType"), "");
        EXPECT_FALSE(CFDictionaryGetValue(user, "OVInputSlot"));
    }
    {
        TrayPane d(WithTypes("2M", "2M", "2M"));
        CFMutableDictionaryRef user = CFDictionaryCreateMutable();
        EXPECT_EQ(vtable->SaveData(d.pane(), user, kPDETargetUserPList), 0);
        EXPECT_EQ(CFDictionaryGetCount(user), 0);
        CFMutableDictionaryRef model = CFDictionaryCreateMutable();
        EXPECT_EQ(vtable->SaveData(d.pane(), model, kPDETargetModelDictionary), 0);
        EXPECT_EQ(PathValue(model, "TrayListSetting/Auto/MediaType"), "Plain");
        EXPECT_EQ(PathValue(model, "OVInputSlot"), "Auto");
    }
    {
        TrayPane d(WithTypes("1P", "1M", "2M"));
        CFMutableDictionaryRef model = CFDictionaryCreateMutable();
        EXPECT_EQ(vtable->SaveData(d.pane(), model, kPDETargetModelDictionary), 0);
        EXPECT_EQ(PathValue(model, "OVInputSlot"), "Auto");
        EXPECT_FALSE(CFDictionaryGetValue(model, "TrayListSetting"));
        EXPECT_FALSE(CFDictionaryGetValue(model, "TrayListSaveConfig"));
    }
}

// 1M: another tray than Auto shows the model's paper in the disabled
// paper-type pop-up and in the model dictionary; the summary puts the
// tray's media right after the paper source.
TEST(TrayPane, TheCurrentTraysPaper) {
    TrayPane d;
    TrUtilSetTrayOption(d.model(), kTray1, FourCC("type"), CFSTR("Thick1"));
    TrUtilSetTrayOption(d.model(), kTray1, FourCC("wght"), CFSTR("Weight2"));
    d.choose(1002, 2);
    EXPECT_EQ(TrUtilGetCurrentIndex(d.model()), kTray1);
    EXPECT_FALSE(IsControlEnabled(d.control(1004)));
    EXPECT_FALSE(IsControlEnabled(d.control(1003)));
    EXPECT_EQ(GetControl32BitValue(d.control(1004)), 3);  // Thick 1
    EXPECT_EQ(d.modelValue("MediaType"), "Thick1");
    EXPECT_EQ(d.modelValue("OVInputSlot"), "Tray1");
    const std::vector<std::pair<std::string, std::string>> want = {
        {"Paper Source", "Tray 1"},      {"Paper Type", "Thick 1"},         {"Paper Colour", "White"},
        {"Pre-punched Paper", "Off"},    {"Paper Weight", "91-163 g/m2"},   {"Output Bin", "Auto Select"},
        {"Output Face", "Printer's Setting"}, {"Pile Mode", "Off"},         {"Tandem Output", "Off"},
    };
    EXPECT_EQ(d.summary(), want);
    // Back to Auto: its paper type is the user's again.
    d.choose(1002, 1);
    EXPECT_TRUE(IsControlEnabled(d.control(1004)));
    d.choose(1004, 5);
    EXPECT_EQ(d.modelValue("TrayListSetting/Auto/MediaType"), "Transparency");
    EXPECT_EQ(d.modelValue("TrayListSetting/Tray1/MediaType"), "Thick1");
}

// The detail list: 1M never shows the job's own group; 2M shows it first
// while Auto is the source.  A tray's entry without a colour shows the PPD
// default.
TEST(TrayDetail, GroupsPerFormAndSource) {
    {
        TrayPane d;
        ControlRef list = d.detail()->list;
        ASSERT_TRUE(list);
        std::vector<DataBrowserItemID> rows = ListRows(list);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.front(), 101u);
        EXPECT_EQ(ListText(list, 101), "Tray 1");
        EXPECT_EQ(ListText(list, 102), "    Paper Type:");
        EXPECT_EQ(ListText(list, 110), "----------------");
        // Tray4 is not installed: not listed.
        EXPECT_EQ(std::count(rows.begin(), rows.end(), 401u), 0);
        CFMutableDictionaryRef entry = CFDictionaryCreateMutable();
        CFDictionarySetValue(entry, "MediaType", CFSTR("Thick2"));
        CFMutableDictionaryRef list1 = CFDictionaryCreateMutableCopy(
            CFAsDictionary(CFDictionaryGetValue(PDECoreGetModelDictionary(d.session()), "TrayListSetting")));
        CFDictionarySetValue(list1, "Tray2", entry);
        CFDictionarySetValue(PDECoreGetModelDictionary(d.session()), "TrayListSetting", list1);
        TrayDetailViewUpdateArgument(d.detail(), d.session());
        EXPECT_EQ(ListText(list, 203), "        Thick 2");
        EXPECT_EQ(ListText(list, 205), "        White");
        // A value that is no choice shows no text (it is not mapped, nor
        // replaced by the default).
        CFDictionarySetValue(entry, "MediaType", CFSTR("Bogus"));
        TrayDetailViewUpdateArgument(d.detail(), d.session());
        EXPECT_EQ(ListText(list, 203), "");
        EXPECT_EQ(ListText(list, 202), "    Paper Type:");
    }
    {
        TrayPane d(WithTypes("2M", "2M", "2M"));
        ControlRef list = d.detail()->list;
        ASSERT_TRUE(list);
        ASSERT_FALSE(ListRows(list).empty());
        EXPECT_EQ(ListRows(list).front(), 1u);
        EXPECT_EQ(ListText(list, 1), "Paper Source: Auto Select");
        EXPECT_EQ(ListText(list, 3), "        Plain Paper");
        d.choose(1002, 2);
        EXPECT_EQ(ListRows(list).front(), 101u);
    }
}

namespace {
// Steps of a user inside the modal loops, one a wait.
struct ModalSteps {
    std::deque<std::function<void(WindowRef)>> steps;
    ModalSteps() {
        UISetInputSource([this](WindowRef w) {
            if (steps.empty()) return false;
            auto step = steps.front();
            steps.pop_front();
            step(w);
            return true;
        });
    }
    ~ModalSteps() {
        UISetInputSource(nullptr);
        UIClearInputFailure();
    }
};
}  // namespace

// The tray list starts with the first tray it lists, which need not be
// Tray1; a disabled tray is not listed (opened here without the button,
// which would take the states from the paper-source menu first).
TEST(TrayList, StartsWithTheFirstListedTray) {
    TrayPane d;
    d.model()->trays[size_t(kTray1)].enabled = false;
    CoreDialog* dialog = TrayPluginGetDialogData(d.pane(), kTrayListGroup);
    ASSERT_TRUE(dialog);
    ModalSteps user;
    std::vector<DataBrowserItemID> rows;
    std::vector<DataBrowserItemID> selected;
    std::string heading;
    user.steps.push_back([&](WindowRef w) {
        ControlRef list = UIFindControl(w, kTrayPaneCode, 3000);
        rows = ListRows(list);
        GetDataBrowserItems(list, kDataBrowserNoItem, false, kDataBrowserItemIsSelected, &selected);
        CFStringRef text;
        GetControlData(UIFindControl(w, kTrayPaneCode, 3001), 0, kControlStaticTextCFStringTag, sizeof text, &text,
                       nullptr);
        heading = CFStringUTF8(text);
        UIPressKey(w, 27);
    });
    CoreDialogOpenArgument(dialog, 0, nullptr, d.session());
    EXPECT_EQ(rows, (std::vector<DataBrowserItemID>{2, 3, 4, 5}));
    EXPECT_EQ(selected, (std::vector<DataBrowserItemID>{2}));
    EXPECT_EQ(heading, "Paper in Tray 2");
    EXPECT_EQ(dialog->result, kCoreDialogResultCancel);
}
