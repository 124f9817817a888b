// The Cover pane's shell and main panels: which customisation runs which
// form, the change road, saving and loading, the hidden controls, the
// summary, the tabs and the constraint passes acting on the panel.
#include "CoverDialog.h"

#include "PDECoreContextRecord.h"
#include "PDEPanelShape.h"
#include "PDECustomTicket.h"
#include "PDEPreferences.h"
#include "UI/UIDriver.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

CFMutableDictionaryRef CoverGroup(const CFMutableDictionaryRef& root) {
    return CFAsDictionary(CFDictionaryGetValue(root, "Cover"));
}
CFMutableDictionaryRef CoverMain(const CFMutableDictionaryRef& root) {
    return CFAsDictionary(CFDictionaryGetValue(CoverGroup(root), "Main"));
}

// The customisation with "Main"/"DialogType" set (none: removed).
CoverDialogOptions WithDialogType(const char* type, bool open = true) {
    return {.customize =
                [type](const CFMutableDictionaryRef& root) {
                    if (type) CFDictionarySetValue(CoverMain(root), "DialogType", CFSTR(type));
                    else CFDictionaryRemoveValue(CoverMain(root), "DialogType");
                },
            .open = open};
}

// Entries of "Main" hidden by "Enable" false.
CoverDialogOptions Hiding(std::vector<const char*> keys) {
    return {.customize = [keys](const CFMutableDictionaryRef& root) {
        for (const char* key : keys)
            CFDictionarySetValue(CFAsDictionary(CFDictionaryGetValue(CoverMain(root), key)), "Enable",
                                 CFBooleanCreate(false));
    }};
}

PDEPanelData* Panel(const CoverDialog& d) { return PDEPanelGetArgument(d.session()); }

}  // namespace

// "Main"/"DialogType" chooses the form from the last row up, without
// regard to case; anything else refuses the pane.
TEST(CoverPane, DialogTypeChoosesTheForm) {
    const struct {
        const char* type;
        OSStatus initialize;
        SInt32 kind;
        SInt32 control;  // a control of the chosen form's window
    } cases[] = {
        {"1MP", 0, 1, 1000}, {"1mp", 0, 1, 1000}, {"2MP", 0, 2, 2002},
        {"2mp", 0, 2, 2002}, {"1M", kPDENotThisSession, 0, 0}, {nullptr, kPDENotThisSession, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type ? c.type : "(missing)");
        CoverDialog d(WithDialogType(c.type));
        EXPECT_EQ(d.initializeResult(), c.initialize);
        if (c.initialize != 0) continue;
        ASSERT_TRUE(d.pane());
        EXPECT_EQ(d.pane()->mainKind, c.kind);
        EXPECT_TRUE(d.control(c.control));
        EXPECT_EQ(d.control(1000) != nullptr, c.kind == 1);  // only 1MP has tabs
    }
}

// A form makes no record without its arguments, and that does not fail.
TEST(CoverPane, CreateDataWithoutArgumentsMakesNoRecord) {
    CoverDialog d;
    for (const MainPanelVTable* form : {CoverMain1MPQueryInterface(), CoverMain2MPQueryInterface()}) {
        PDEPanelRecord record = nullptr;
        EXPECT_EQ(form->CreateData(&record, nullptr), 0);
        EXPECT_EQ(record, nullptr);
        EXPECT_EQ(form->CreateData(nullptr, d.session()), 0);
    }
}

// A keyed control is written into the model dictionary at once and the
// ticket takes it at the next save; the core's update follows every change,
// also after the dialog printed.
TEST(CoverPane, ChangesReachTheModelAtOnceAndTheTicketAtTheNextSave) {
    CoverDialog d;
    ASSERT_EQ(d.initializeResult(), 0);
    // Each user action runs exactly one update of the pane.
    auto acted = [&](const std::function<OSStatus()>& action) {
        const SInt32 before = Panel(d)->updates;
        const OSStatus result = action();
        EXPECT_EQ(Panel(d)->updates, before + 1);
        return result;
    };
    EXPECT_EQ(d.model("FrontCoverPage"), "False");
    ASSERT_EQ(acted([&] { return UIClickControl(d.control(1002)); }), 0);
    EXPECT_EQ(d.model("FrontCoverPage"), "True");
    EXPECT_EQ(d.ticket("FrontCoverPage"), "False");
    ASSERT_EQ(acted([&] { return UIChooseMenuItem(d.control(1004), 5); }), 0);
    EXPECT_EQ(d.model("FrontCoverTray"), "BypassTray");
    EXPECT_EQ(d.sync(), 0);
    EXPECT_EQ(d.ticket("FrontCoverPage"), "True");
    EXPECT_EQ(d.ticket("FrontCoverTray"), "BypassTray");

    d.core()->printed = true;
    ASSERT_EQ(acted([&] { return UIChooseMenuItem(d.control(1004), 1); }), 0);
    EXPECT_EQ(d.model("FrontCoverTray"), "Tray1");
    ASSERT_EQ(acted([&] { return UIClickControl(d.control(1000), 2); }), 0);  // the interleaving tab
    ASSERT_EQ(acted([&] { return UIClickControl(d.control(1202)); }), 0);
    EXPECT_EQ(d.model("OHPInterleave"), "True");
}

// Saving runs the update first (so a control's value reaches the record),
// then the main form alone: only the model dictionary, no separator key and
// no orientation; the per-user file gets the pane's stamp only.
TEST(CoverPane, SaveDataWritesTheFormsKeysOnly) {
    CoverDialog d;
    ASSERT_EQ(d.initializeResult(), 0);
    EXPECT_TRUE(d.pane()->groups.empty());  // no dialog to reach
    SetControl32BitValue(d.control(1005), 1);  // no hit: only the update reads it
    PMTicketRef format = 0;
    ASSERT_EQ(GetTicket(d.session(), kPMPageFormatTicketKey, &format), 0);
    PMTicketSetValue(format, "com.apple.print.PageFormat.PMOrientation", CFNumberCreateInt(2));
    EXPECT_EQ(d.sync(), 0);
    EXPECT_EQ(d.model("BackCoverPage"), "True");
    EXPECT_EQ(d.model("OVDocumentOrientation"), "");
    EXPECT_EQ(d.model("TabCoverSeparator"), "");
    EXPECT_EQ(d.model("TabInsertSeparator"), "");
    CFMutableDictionaryRef prefs = CreateUserPListDictionaryArgument(d.session());
    EXPECT_TRUE(CFDictionaryContainsKey(prefs, "LastUpdated.Cover"));
    EXPECT_FALSE(CFDictionaryContainsKey(prefs, "BackCoverPage"));
}

// Loading while the pane is closed runs no update; while it is open, one.
TEST(CoverPane, LoadDataUpdatesOnlyWhileOpen) {
    for (bool open : {false, true}) {
        SCOPED_TRACE(open ? "open" : "closed");
        CoverDialog d(WithDialogType("1MP", open));
        ASSERT_EQ(d.initializeResult(), 0);
        d.setModel("BackCoverPage", "True");
        const SInt32 before = Panel(d)->updates;
        CFMutableDictionaryRef model = PDECoreGetModelDictionary(d.session());
        EXPECT_EQ(CoverPluginVTable()->LoadData(d.pane(), model, kPDETargetModelDictionary), 0);
        EXPECT_EQ(Panel(d)->updates, before + (open ? 1 : 0));
        EXPECT_EQ(GetControl32BitValue(d.control(1005)), 1);
    }
}

// A control hidden by "Enable" is still loaded, but neither saved nor
// summarised; a hidden separator's key never reaches the model.
TEST(CoverPane, HiddenControlsLoadButAreNotSavedOrSummarised) {
    CoverDialog d(Hiding({"OHPInterleave", "TabCoverSeparator"}));
    ASSERT_EQ(d.initializeResult(), 0);
    EXPECT_FALSE(IsControlVisible(d.control(1500)));
    EXPECT_TRUE(IsControlVisible(d.control(1501)));
    EXPECT_EQ(d.model("TabCoverSeparator"), "");

    d.setModel("OHPInterleave", "True");
    EXPECT_EQ(CoverPluginVTable()->LoadData(d.pane(), PDECoreGetModelDictionary(d.session()), 1), 0);
    EXPECT_TRUE(PDEPanelChecked(Panel(d), 1202));
    for (const auto& [title, value] : d.summary()) EXPECT_NE(title, "Transparency Interleaving");
    EXPECT_EQ(d.sync(), 0);
    EXPECT_EQ(d.model("OHPInterleave"), "");
    EXPECT_EQ(d.model("OHPInterOption"), "Blank");
}

// Each cover's setting and tray stand indented under it; a value without a
// PPD text gives no pair.
TEST(CoverPane, SummaryIndentsTheRowsUnderTheirCover) {
    CoverDialog d;
    ASSERT_EQ(d.initializeResult(), 0);
    ASSERT_EQ(UIClickControl(d.control(1002)), 0);
    using Rows = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(d.summary(), (Rows{
                               {"Front Cover", "On"},
                               {"    Printing", "Printed"},
                               {"    Paper Source", "Tray 1"},
                               {"Back Cover", "Off"},
                               {"    Printing", "Printed"},
                               {"    Paper Source", "Tray 1"},
                               {"Inserted Front Cover", "Off"},
                               {"    Paper Source", "Inserter Tray 1"},
                               {"Inserted Back Cover", "Off"},
                               {"    Paper Source", "Inserter Tray 1"},
                               {"Transparency Interleaving", "Off"},
                               {"    Printing", "Blank"},
                               {"    Paper Source", "Tray 1"},
                           }));
    d.setModel("BackCoverOption", "Glossy");
    for (const auto& [title, value] : d.summary()) EXPECT_NE(value, "Glossy");
    EXPECT_EQ(d.summary().size(), 12u);

    CoverDialog two(WithDialogType("2MP"));
    ASSERT_EQ(two.initializeResult(), 0);
    const Rows rows = two.summary();
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0], (std::pair<std::string, std::string>{"Front Cover", "Off"}));
    EXPECT_EQ(rows[9].first, "    Paper Source");
}

// The tab control acts for the panel (its reference): parts 1 and 2 show
// their pane and run the update; a missing control and other parts do
// nothing.
TEST(CoverPane, TabActionIgnoresAMissingControlAndOtherParts) {
    CoverDialog d;
    ASSERT_EQ(d.initializeResult(), 0);
    ControlRef tab = d.control(1000);
    ASSERT_TRUE(tab);
    EXPECT_EQ(reinterpret_cast<PDEPanelData*>(GetControlReference(tab)), Panel(d));
    ControlActionUPP action = GetControlAction(tab);
    ASSERT_TRUE(action);
    const SInt32 before = Panel(d)->updates;
    action(nullptr, 2);
    for (ControlPartCode part : {0, 3, -1}) action(tab, part);
    EXPECT_EQ(GetControl32BitValue(tab), 1);
    EXPECT_TRUE(IsControlVisible(d.control(1001)));
    EXPECT_FALSE(IsControlVisible(d.control(1201)));
    EXPECT_EQ(Panel(d)->updates, before);
    action(tab, 2);
    EXPECT_EQ(GetControl32BitValue(tab), 2);
    EXPECT_FALSE(IsControlVisible(d.control(1001)));
    EXPECT_TRUE(IsControlVisible(d.control(1202)));
    EXPECT_EQ(Panel(d)->updates, before + 1);
}

// The tabs take their titles from the bundle's strings.
TEST(CoverPane, TabsAreTitledFromTheStrings) {
    CoverDialog d({.localizable = "\"Cover_TabCovers\" = \"Front and Back\";\n"});
    ASSERT_EQ(d.initializeResult(), 0);
    CFStringRef title;
    ASSERT_EQ(CopyControlTitleAsCFString(d.control(1000), &title), 0);
    EXPECT_EQ(CFStringUTF8(title), "Front and Back|Transparency");
}

// The passes act on the panel: the PPD's rule leaves a tray the printer
// lacks unchosen, and a constraint file's rule greys the front cover's
// tray while the front cover is off.
TEST(CoverPane, ConstraintPassesActOnThePanel) {
    CoverDialog d({.cst = "Plist/PDECustomize.CST-Cover.plist"});
    ASSERT_EQ(d.initializeResult(), 0);
    ControlRef tray = d.control(1004);
    MenuRef menu = GetControlPopupMenuHandle(tray);
    ASSERT_EQ(CountMenuItems(menu), 5);
    EXPECT_TRUE(IsMenuItemEnabled(menu, 1));
    EXPECT_FALSE(IsMenuItemEnabled(menu, 2));  // Tray2 without a paper feed unit
    EXPECT_TRUE(IsMenuItemEnabled(menu, 5));
    EXPECT_FALSE(IsControlEnabled(tray));
    EXPECT_TRUE(IsControlEnabled(d.control(1007)));
    ASSERT_EQ(UIClickControl(d.control(1002)), 0);
    EXPECT_TRUE(IsControlEnabled(tray));
}
