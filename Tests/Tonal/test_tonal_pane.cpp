// The Tonal pane in a print dialog: which customisation runs which form,
// the profile context reloaded before the forms load from the per-user
// file, the 3M form keeping to its own keys, the salvage from the second
// update on, the quality-adjustment 2M form while printing and its
// buttons, and the profile-management dialog without a profile context,
// with its keys kept out of the job and its lists' flags kept whole.
#include "TonalPaneDialog.h"

#include "PDECoreContextRecord.h"
#include "PDECustomTicket.h"
#include "PDEDialogShape.h"
#include "PDEPanelShape.h"
#include "PDEPreferences.h"
#include "UI/UIDataBrowser.h"
#include "UI/UIDriver.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace {

TonalPaneOptions Customized(std::function<void(const CFMutableDictionaryRef& tonal)> edit, bool open = true) {
    return {.customize = [edit](const CFMutableDictionaryRef& root) { edit(TonalGroup(root)); }, .open = open};
}

void SetDialogType(const CFMutableDictionaryRef& tonal, const char* group, const char* type) {
    CFDictionarySetValue(CFAsDictionary(CFDictionaryGetValue(tonal, group)), "DialogType", CFSTR(type));
}

const char* const kRegisteredMine = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>IQ-ProfileList</key><dict><key>IQ-RGBColor</key><dict>
<key>IQ-kind</key><array><string>2</string><string>2</string></array>
<key>IQ-FileName</key><array><string>mine.icc</string><string>other.icc</string></array>
<key>IQ-ProfileName</key><array><string>Mine</string><string>Other</string></array>
<key>OQ-Location</key><array><string>Disk</string><string>Disk</string></array>
</dict></dict></dict></plist>
)";

PDEDialogRecord* DialogRecord(const TonalPaneDialog& d, SInt32 group) {
    CoreDialog* dialog = d.dialog(group);
    return dialog ? static_cast<PDEDialogRecord*>(dialog->data) : nullptr;
}

std::string Choice(PDEControlData* data) {
    CFStringRef s = PDEControlDataGetPPDValueString(data);
    return s ? CFStringUTF8(s) : "";
}

std::vector<std::string> Keywords(const PDEControlData* data) {
    std::vector<std::string> out;
    if (data && data->option)
        for (const PPDUIOptionItem& item : data->option->items) out.push_back(CFStringUTF8(item.keyword));
    return out;
}

bool Has(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

}  // namespace

// "Main"/"DialogType" chooses the form without regard to case; a name of
// no form refuses the pane, which still made its profile context first.
TEST(TonalPane, DialogTypeChoosesTheMainForm) {
    const struct {
        const char* type;
        OSStatus initialize;
        SInt32 kind;
    } cases[] = {{"3m", 0, 3}, {"1MP", 0, 1}, {"2m", 0, 2}, {"1M", kPDENotThisSession, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        TonalPaneDialog d(Customized([&](const CFMutableDictionaryRef& t) { SetDialogType(t, "Main", c.type); }));
        EXPECT_EQ(d.initializeResult(), c.initialize);
        auto* pane = static_cast<PDEPaneShellContext*>(PDECoreGetPaneContextArgument(d.session()));
        ASSERT_TRUE(pane);
        EXPECT_EQ(pane->mainKind, c.kind);
        auto* state = pane->stateAs<TonalPaneState>();
        ASSERT_TRUE(state);
        EXPECT_TRUE(state->profiles);
        // Group dialogs only for a pane that was taken.
        EXPECT_EQ(PDEPaneShellGetDialogData(pane, kTonalQualityGroup) != nullptr, c.initialize == 0);
    }
    TonalPaneDialog none(Customized([](const CFMutableDictionaryRef& t) { SetDialogType(t, "ProfileManage", "None"); }));
    EXPECT_EQ(none.initializeResult(), 0);
    EXPECT_TRUE(none.dialog(kTonalQualityGroup));
    EXPECT_FALSE(none.dialog(kTonalProfileGroup));
}

// Loading the per-user file reloads the registered profiles before the
// main form loads, so the 3M profile pop-ups offer them; loading the model
// dictionary leaves them alone.
TEST(TonalPane, UserFileLoadReloadsTheRegisteredProfilesFirst) {
    TonalPaneDialog d({.userPList = kRegisteredMine});
    ASSERT_EQ(d.initializeResult(), 0);
    PDEPanelData* panel = PDEPanelGetArgument(d.session());
    ASSERT_TRUE(panel);
    EXPECT_TRUE(Has(Keywords(PDEPanelDataFor(panel, 4010)), "mine.icc"));
    EXPECT_FALSE(Has(Keywords(PDEPanelDataFor(panel, 4012)), "mine.icc"));  // another type

    UserProfileTable* rgb = ProfileContextGetDriverProfileTable(d.state()->profiles.get(), kProfileTypeRGBColor);
    UserProfileTableDeleteAll(rgb);
    PDEPaneShellLoadData(d.pane(), PDECoreGetModelDictionary(d.session()), kPDETargetModelDictionary);
    EXPECT_EQ(UserProfileTableGetCount(rgb), 0);
    PDEPaneShellLoadData(d.pane(), CreateUserPListDictionaryArgument(d.session()), kPDETargetUserPList);
    EXPECT_EQ(UserProfileTableGetCount(rgb), 2);
}

// The 3M form loads, saves and resets only its six keys, only in the model
// dictionary, and ignores changes once the job printed.
TEST(TonalPane, Main3MKeepsToItsOwnKeys) {
    TonalPaneDialog d;
    ASSERT_EQ(UIClickControl(d.control(1010)), 0);
    EXPECT_EQ(d.model("TonerSave"), "True");
    d.setModel("TextScreen", "Gradation");
    PDEPaneShellOnReset(d.pane());
    EXPECT_EQ(d.model("TonerSave"), "False");
    EXPECT_EQ(d.model("TextScreen"), "Gradation");

    CFMutableDictionaryRef user = CFDictionaryCreateMutable();
    PDEPanelShapeSaveData(d.pane()->mainRecord, user, kPDETargetUserPList);
    for (const char* key : {"SelectColor", "GlossyMode", "OriginalImageType", "TonerSave", "Point4Character",
                            "DiminBarcode", "TextScreen"})
        EXPECT_FALSE(CFDictionaryGetValue(user, key)) << key;

    d.core()->printed = true;
    ASSERT_EQ(UIClickControl(d.control(1010)), 0);
    EXPECT_EQ(d.model("TonerSave"), "False");
}

// The 2M form's changes still count after the job printed, and it saves
// into the per-user file too.
TEST(TonalPane, Main2MWritesWhilePrintingAndIntoTheUserFile) {
    TonalPaneDialog d(Customized([](const CFMutableDictionaryRef& t) { SetDialogType(t, "Main", "2M"); }));
    d.core()->printed = true;
    ASSERT_EQ(UIClickControl(d.control(1004)), 0);
    EXPECT_EQ(d.model("TonerSave"), "True");
    CFMutableDictionaryRef user = CFDictionaryCreateMutable();
    PDEPanelShapeSaveData(d.pane()->mainRecord, user, kPDETargetUserPList);
    for (const char* key : {"Smoothing", "PrintDensity", "TonerSave", "DraftPrint"})
        EXPECT_TRUE(CFDictionaryGetValue(user, key)) << key;
}

// The quality-adjustment record takes the job's values from the second
// update of the print dialog on, not at the first.
TEST(TonalPane, SalvageRunsFromTheSecondUpdate) {
    TonalPaneDialog d({.open = false});
    PDEDialogRecord* qa = DialogRecord(d, kTonalQualityGroup);
    ASSERT_TRUE(qa);
    PDEPanelData* panel = PDEPanelGetArgument(d.session());
    ASSERT_TRUE(panel);
    const std::string first = Choice(PDEDialogRecordFor(qa, 4006));
    d.setModel("TextScreen", "Gradation");
    ASSERT_NE(first, "Gradation");
    panel->updates = 0;  // as if this were the print dialog's first update
    PDEPanelShapeOnUpdate(panel, 0);
    EXPECT_EQ(Choice(PDEDialogRecordFor(qa, 4006)), first);
    PDEPanelShapeOnUpdate(panel, 0);
    EXPECT_EQ(Choice(PDEDialogRecordFor(qa, 4006)), "Gradation");
}

// While the job prints, the 2M form writes only its profile keys and only
// into the model dictionary; otherwise every key as chosen.
TEST(TonalPane, Quality2MWritesOnlyProfileKeysWhilePrinting) {
    TonalPaneDialog d;
    CoreDialog* qa = d.dialog(kTonalQualityGroup);
    ASSERT_TRUE(qa);
    CFMutableDictionaryRef dict = CFDictionaryCreateMutable();
    CFDictionarySetValue(dict, "TextScreen", CFSTR("Old"));
    d.core()->printed = true;
    CoreDialogSaveData(qa, dict, kPDETargetUserPList);
    EXPECT_EQ(CFDictionaryGetCount(dict), 1);
    CoreDialogSaveData(qa, dict, kPDETargetModelDictionary);
    EXPECT_EQ(CFStringUTF8(CFAsString(CFDictionaryGetValue(dict, "TextScreen"))), "Old");
    EXPECT_EQ(CFStringUTF8(CFAsString(CFDictionaryGetValue(dict, "TextSourceProfile_MIB"))), "False");
    EXPECT_EQ(CFStringUTF8(CFAsString(CFDictionaryGetValue(dict, "SimulationProfile_2"))), "None");
    EXPECT_FALSE(CFDictionaryGetValue(dict, "TextScreen_2"));
    d.core()->printed = false;
    CoreDialogSaveData(qa, dict, kPDETargetModelDictionary);
    EXPECT_EQ(CFStringUTF8(CFAsString(CFDictionaryGetValue(dict, "TextScreen"))), "Resolution");
}

// Button 4500 can be used from the opening on while the profile context
// reads the printer; never without one, or with "MIB" disabled.
TEST(TonalPane, RereadButtonIsUsableWhileTheContextIsEnabled) {
    const struct {
        const char* name;
        std::function<void(const CFMutableDictionaryRef&)> edit;
        bool enabled;
    } cases[] = {
        {"shipped", [](const CFMutableDictionaryRef&) {}, true},
        {"MIB disabled",
         [](const CFMutableDictionaryRef& t) {
             CFDictionarySetValue(CFAsDictionary(CFDictionaryGetValue(t, "MIB")), "Enable", CFBooleanCreate(false));
         },
         false},
        {"no MIB", [](const CFMutableDictionaryRef& t) { CFDictionaryRemoveValue(t, "MIB"); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TonalPaneDialog d(Customized(c.edit));
        WindowRef w = d.bind(kTonalQualityGroup);
        ASSERT_TRUE(w);
        EXPECT_EQ(IsControlEnabled(UIFindControl(w, kTonalSignature, 4500)), c.enabled);
        d.unbind(kTonalQualityGroup);
    }
}

// Button 4501 starts "ApplicationPath" as a program of its own, with no
// argument, and the dialog goes on at once.
TEST(TonalPane, ColourApplicationStartsFromApplicationPath) {
    TonalPaneDialog d(Customized([](const CFMutableDictionaryRef& t) {
        CFDictionarySetValue(CFAsDictionary(CFDictionaryGetValue(t, "QualityAdjustment")), "ApplicationPath",
                             CFSTR("/Applications/Colour App"));
    }));
    const std::string app = d.root().root() + "/Applications/Colour App";
    std::filesystem::create_directories(d.root().root() + "/Applications");
    std::filesystem::copy_file(FixturePath("Tonal/ColourApplication"), app);
    std::filesystem::permissions(app, std::filesystem::perms::owner_all);
    WindowRef w = d.bind(kTonalQualityGroup);
    ASSERT_TRUE(w);
    ASSERT_EQ(UIClickControl(UIFindControl(w, kTonalSignature, 4501)), 0);
    const std::string started = d.root().root() + "/colour-app.started";
    for (int i = 0; i < 200 && !std::filesystem::exists(started); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    ASSERT_TRUE(std::filesystem::exists(started));
    EXPECT_NE(ReadFile(started).find("Colour App\n0\n"), std::string::npos);
    // Let it end before the root goes.
    WriteFile(d.root().root() + "/colour-app.release", "");
    const std::string ended = d.root().root() + "/colour-app.ended";
    for (int i = 0; i < 200 && !std::filesystem::exists(ended); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    EXPECT_TRUE(std::filesystem::exists(ended));
    d.unbind(kTonalQualityGroup);
}

// Without a profile context the profile dialog's tables are none: 4502
// opens nothing, and the dialog's own buttons cope.
TEST(TonalPane, ProfileDialogCopesWithoutProfileContext) {
    TonalPaneDialog d(Customized([](const CFMutableDictionaryRef& t) { CFDictionaryRemoveValue(t, "MIB"); }));
    ASSERT_TRUE(d.dialog(kTonalProfileGroup));
    WindowRef qa = d.bind(kTonalQualityGroup);
    ASSERT_TRUE(qa);
    EXPECT_EQ(UIClickControl(UIFindControl(qa, kTonalSignature, 4502)), 0);  // no modal loop: nothing opened
    EXPECT_FALSE(d.dialog(kTonalProfileGroup)->window);
    d.unbind(kTonalQualityGroup);

    WindowRef w = d.bind(kTonalProfileGroup);
    ASSERT_TRUE(w);
    for (SInt32 id : {kProfileNewButton, kProfileRegisterButton, kProfileRegisterAllButton, kProfileDeleteButton})
        if (ControlRef c = UIFindControl(w, kTonalSignature, id); c && IsControlEnabled(c)) UIClickControl(c);
    UIChooseMenuItem(UIFindControl(w, kTonalSignature, kProfileTypePopup), 2);
    UInt32 count = 1;
    GetDataBrowserItemCount(UIFindControl(w, kTonalSignature, kProfileRegisteredList), 0, false,
                            kDataBrowserItemAnyState, &count);
    EXPECT_EQ(count, 0u);
    d.unbind(kTonalProfileGroup);
}

// The profile dialog's type, name and location fields are shown, never
// written: neither opening nor Defaults put them into the model
// dictionary, so the quality-adjustment OK cannot copy them into the job.
TEST(TonalPane, ProfileDialogKeysStayOutOfTheJob) {
    TonalPaneDialog d;
    WindowRef w = d.bind(kTonalProfileGroup);
    ASSERT_TRUE(w);
    CoreDialog* dialog = d.dialog(kTonalProfileGroup);
    dialog->vtable->OnReset(dialog->data, w);
    d.unbind(kTonalProfileGroup);
    for (const char* key : {"ProfileList", "ProfileLocation", "EditFileName", "EditProfileName"})
        EXPECT_EQ(d.model(key), "") << key;
}

// A deselection the focus limit refuses selects the entry again and leaves
// the registered list's flags as they were (reset-on-click included).
TEST(TonalPane, RefusedDeselectionKeepsTheListFlags) {
    TonalPaneDialog d({.userPList = kRegisteredMine});
    WindowRef w = d.bind(kTonalProfileGroup);
    ASSERT_TRUE(w);
    ControlRef list = UIFindControl(w, kTonalSignature, kProfileRegisteredList);
    ASSERT_EQ(UIClickControl(UIFindControl(w, kTonalSignature, kProfileNewButton)), 0);  // an entry without a file
    DataBrowserItemID first = 0, last = 0;
    GetDataBrowserSelectionAnchor(list, &first, &last);
    ASSERT_EQ(first, 3u);
    InputScript steps;
    steps.then([&](WindowRef alert) { UIAnswerAlert(alert, 1); });
    const size_t alerts = UICopyAlertLog().size();
    UISelectDataBrowserRow(list, 1);
    const std::vector<UIAlertRecord> log = UICopyAlertLog();
    ASSERT_EQ(log.size(), alerts + 1);
    const std::string message = log.back().message;
    GetDataBrowserSelectionAnchor(list, &first, &last);
    EXPECT_EQ(first, 3u);
    EXPECT_EQ(message, "Enter the profile's file name.");
    DataBrowserSelectionFlags flags = 0;
    GetDataBrowserSelectionFlags(list, &flags);
    EXPECT_EQ(flags & 0xFF, kProfileListSelectionFlags);
    d.unbind(kTonalProfileGroup);
}

// The 2M summary: the top header, each section's header indented by four
// and its rows by eight; a key whose "Enable" is false is neither
// summarised, saved nor taken from the job.  Hiding the text section's
// first row also takes the top and text headers away.
TEST(TonalPane, Quality2MSummaryKeepsToTheEnabledRows) {
    auto hide = [](std::vector<const char*> keys) {
        return Customized([keys](const CFMutableDictionaryRef& t) {
            CFMutableDictionaryRef qa = CFAsDictionary(CFDictionaryGetValue(t, "QualityAdjustment"));
            for (const char* key : keys)
                CFDictionarySetValue(CFAsDictionary(CFDictionaryGetValue(qa, key)), "Enable", CFBooleanCreate(false));
        });
    };
    auto titles = [](const TonalPaneDialog& d) {
        std::vector<std::string> out;
        for (const auto& [title, value] : d.summary()) out.push_back(title);
        return out;
    };
    {
        TonalPaneDialog d(hide({"TextScreen"}));
        const std::vector<std::string> t = titles(d);
        auto at = std::find(t.begin(), t.end(), "Quality Adjustment");
        ASSERT_NE(at, t.end());
        ASSERT_GE(t.end() - at, 4);
        EXPECT_EQ(at[1], "    Text");
        EXPECT_EQ(at[2], "        Colour Matching");
        EXPECT_EQ(at[3], "        Pure Black");
        EXPECT_EQ(at[4], "        Source Profile");  // no "Screen" between
        d.setModel("TextScreen", "Gradation");
        d.update();
        d.update();
        EXPECT_NE(Choice(PDEDialogRecordFor(DialogRecord(d, kTonalQualityGroup), 4006)), "Gradation");
        CFMutableDictionaryRef dict = CFDictionaryCreateMutable();
        CoreDialogSaveData(d.dialog(kTonalQualityGroup), dict, kPDETargetModelDictionary);
        EXPECT_FALSE(CFDictionaryGetValue(dict, "TextScreen"));
        EXPECT_TRUE(CFDictionaryGetValue(dict, "TextPureBlack"));
    }
    {
        TonalPaneDialog d(hide({"TextColorMatching"}));
        const std::vector<std::string> t = titles(d);
        EXPECT_EQ(std::find(t.begin(), t.end(), "Quality Adjustment"), t.end());
        EXPECT_EQ(std::find(t.begin(), t.end(), "    Text"), t.end());
        EXPECT_NE(std::find(t.begin(), t.end(), "    Photo"), t.end());
    }
}
