// The CST rules as the tray-list dialog judges them: against the tray
// selected in its list, acting on the dialog's window ("PaperSet1M" of the
// Tray nib) and on that tray.
#include "CF/PropertyList.h"
#include "PDEConstraintTable.h"
#include "PDECoreContext.h"
#include "PDECustomControlTicket.h"
#include "PDECustomTicket.h"
#include "PDEPPDAccess.h"
#include "PDEPPDOption.h"
#include "PDEPreferences.h"
#include "TestBundle.h"
#include "TrayListConstraints.h"
#include "UI/UIDataBrowser.h"
#include "UI/UINib.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// The rules find the pane's controls by the Tray pane's code: the program
// runs as the Tray bundle.
[[maybe_unused]] ::testing::Environment* const gBundle =
    RunAsPaneBundle("Tray", "jp.orvanta.print.pde.Q7R-3.Tray", FourCC("OVTr"));

enum : SInt32 { kTray1 = 1, kTray2 = 2, kBypass = 5 };

// One condition: a setting, an operator word and a choice.
struct Condition {
    const char* name;
    const char* op;
    const char* item;
    // Stays -1 when the choice is named by item; a numeric condition leaves item empty and sets
    // this instead.
    SInt32 value = -1;
};
struct RuleRow {
    const char* instruction;
    std::vector<Condition> conditions;
    std::vector<const char*> program;  // IDENT_NONE is added
    const char* object = "MediaType";
    const char* changeName = "";
    // The choice to act on is named here, or by menu position in changeValue with this left empty.
    const char* changeItem = "";
    SInt32 changeValue = -1;
};

// Conditions, Object and Change share this four-key shape, so one builder serves them all; the
// latter two are no conditions and carry IDENT_NONE as their operator.
CFMutableDictionaryRef Feature(const char* name, const char* item, SInt32 value, const char* op) {
    CFMutableDictionaryRef f = CFDictionaryCreateMutable();
    CFDictionarySetValue(f, "FeatureName", CFSTR(name));
    CFDictionarySetValue(f, "FeatureItem", CFSTR(item));
    CFDictionarySetValue(f, "FeatureValue", CFNumberCreateInt(value));
    CFDictionarySetValue(f, "wNextOp", CFSTR(op));
    return f;
}

// The pane's section of PDECustomize.CST.plist: each rule with its own
// condition group and program and one option (grey-out, or hint 7).
CFMutableDictionaryRef Section(const std::vector<RuleRow>& rules) {
    CFMutableArrayRef groups = CFArrayCreateMutable(), programs = CFArrayCreateMutable(),
                      options = CFArrayCreateMutable(), cst = CFArrayCreateMutable();
    // The order fixes the option indices: grey-out is 0 and hint is 1, which is what lpOpt selects
    // further down.
    for (const char* instruction : {"O_OPE_GOUT", "O_OPE_HINT"}) {
        CFMutableDictionaryRef option = CFDictionaryCreateMutable();
        CFDictionarySetValue(option, "instruction", CFSTR(instruction));
        CFDictionarySetValue(option, "id", CFNumberCreateInt(std::string(instruction) == "O_OPE_HINT" ? 7 : 0));
        CFArrayAppendValue(options, option);
    }
    for (size_t i = 0; i < rules.size(); ++i) {
        const RuleRow& r = rules[i];
        CFMutableArrayRef group = CFArrayCreateMutable();
        for (const Condition& c : r.conditions) CFArrayAppendValue(group, Feature(c.name, c.item, c.value, c.op));
        CFArrayAppendValue(groups, group);
        CFMutableArrayRef program = CFArrayCreateMutable();
        for (const char* token : r.program) CFArrayAppendValue(program, CFSTR(token));
        CFArrayAppendValue(program, CFSTR("IDENT_NONE"));
        CFArrayAppendValue(programs, program);
        CFMutableDictionaryRef rule = CFDictionaryCreateMutable();
        CFDictionarySetValue(rule, "instruction", CFSTR(r.instruction));
        CFDictionarySetValue(rule, "NumCondition", CFNumberCreateInt(SInt64(r.conditions.size())));
        // Group, program and rule are each appended once per pass, so index i picks out the same
        // rule's entry in every array: rule 2 points to group 2 and program 2.
        CFDictionarySetValue(rule, "lpCondition", CFNumberCreateInt(SInt64(i)));
        CFDictionarySetValue(rule, "lpCondition2nd", CFNumberCreateInt(SInt64(i)));
        CFDictionarySetValue(rule, "iStepOfCondition2nd", CFNumberCreateInt(0));
        // Only M_OPE_HINT takes option 1; every other instruction, such as M_OPE_VRCHG, takes the
        // grey-out at 0.
        CFDictionarySetValue(rule, "lpOpt", CFNumberCreateInt(std::string(r.instruction) == "M_OPE_HINT" ? 1 : 0));
        CFDictionarySetValue(rule, "NumOpt", CFNumberCreateInt(1));
        CFDictionarySetValue(rule, "Object", Feature(r.object, "", -1, "IDENT_NONE"));
        CFDictionarySetValue(rule, "Change", Feature(r.changeName, r.changeItem, r.changeValue, "IDENT_NONE"));
        CFArrayAppendValue(cst, rule);
    }
    CFMutableDictionaryRef section = CFDictionaryCreateMutable();
    CFDictionarySetValue(section, "CONDITIONS", groups);
    CFDictionarySetValue(section, "CONDITIONS2ND", programs);
    CFDictionarySetValue(section, "OPTION", options);
    CFDictionarySetValue(section, "CST", cst);
    return section;
}

// Item-data requests of the list, to see which rows are redrawn.
std::vector<std::pair<DataBrowserItemID, DataBrowserPropertyID>> gRedrawn;
// Supplies no text and reports success: the tests care only that a cell was asked for again, and
// run empties the record before it applies the rules.
OSStatus RecordItemData(ControlRef, DataBrowserItemID item, DataBrowserPropertyID property, DataBrowserItemDataRef,
                        Boolean) {
    gRedrawn.emplace_back(item, property);
    return 0;
}

const SInt32 kRelated1001[] = {1001};
const SInt32 kRelated1003[] = {1003};
const RelatedControlList kInputSlotRelated{1, kRelated1001};
const RelatedControlList kMediaTypeRelated{1, kRelated1003};
// The main panel 1M's key table, whose last row is the dialog's pop-up.
const SetupPPDKeyEntry kMain1MKeys[] = {
    {"OVInputSlot", 1002, &kInputSlotRelated}, {"MediaType", 1004, &kMediaTypeRelated}, {"OutputBin", 1012, nullptr},
    {"OutputFaceup", 1014, nullptr},           {"PileMode", 1015, nullptr},             {"Tandem", 1016, nullptr},
    {"MediaType", 3012, nullptr},
};

// The tray-list dialog's window over a print dialog of the Tray pane with
// the tray model; the tests install the rules.
class TrayListRules : public ::testing::Test {
protected:
    void SetUp() override {
        root_.seedDriver();
        session_ = CreateTestSession("Q7R-3", root_.addQueue("Q7R-3", FixturePath("PPD/TrayUnit2.ppd")));
        context_ = PDECoreCreateContext(CFSTR("Tray"), &vtable_);
        uint32_t flags = 0;
        ASSERT_EQ(PDECoreOnInitialize(context_, &flags, nullptr, nullptr, session_), 0);
        ASSERT_TRUE(TrUtilSetupContext(&model_, session_, MyPListCreateCustomInfoDictionary(nullptr, CFSTR("Tray"))));

        IBNibRef nib = nullptr;
        ASSERT_EQ(UICreateNibReferenceFromFile(std::string(PDE_SOURCE_DIR) + "/Resources/Tray/Resources/Tray.nib", &nib), 0);
        ASSERT_EQ(CreateWindowFromNib(nib, CFSTR("PaperSet1M"), &window_), 0);
        DisposeNibReference(nib);
        ppd_file_t* ppd = nullptr;
        GetPPDReference(session_, &ppd);
        media_.reset(CreatePPDUIOption(ppd, "MediaType"));
        // The pop-up 3012 is the one entry bound to a PPD key and option; the rest give only an ID
        // and a kind.
        table_ = {{
            {3000, -1, kControlKindDataBrowser, nullptr, -1, nullptr},
            {3012, -1, kControlKindPopupButton, CFSTR("MediaType"), -1, media_.get()},
            {3003, -1, kControlKindPushButton, nullptr, -1, nullptr},
            {3004, -1, kControlKindCheckBox, nullptr, -1, nullptr},
            {3001, -1, kControlKindStaticText, nullptr, -1, nullptr},
            {3011, -1, kControlKindStaticText, nullptr, -1, nullptr},
        }};
        // Ties the pop-up to the PPD option's choices; run and itemEnabled count on menu item n
        // being choice index n - 1.
        PDECustomSetPPDItemsForControlArgument(CFSTR("MediaType"), kControlKindPopupButton, popup(), media_.get(),
                                               session_);
        list_ = control(3000);
        DataBrowserCallbacks callbacks;
        InitDataBrowserCallbacks(&callbacks);
        callbacks.itemDataCallback = RecordItemData;
        SetDataBrowserCallbacks(list_, &callbacks);
        DataBrowserListViewColumnDesc column{FourCC("type"), kDataBrowserTextType, 0, 100, 200, CFStringRef()};
        AddDataBrowserListViewColumn(list_, &column, UInt32(-1));
        // The item IDs equal the tray numbers, so a redraw recorded for item 1 means tray 1.
        const DataBrowserItemID items[] = {1, 2, 3, 4, 5};
        AddDataBrowserItems(list_, 0, 5, items, 0);
    }
    void TearDown() override {
        // A fatal assertion in SetUp still leads here, so the window may be null. The session goes
        // last, since the model and the context were set up on it.
        if (window_) DisposeWindow(window_);
        TrUtilClearContext(&model_);
        PDECoreReleaseContext(context_);
        PMRelease(session_);
    }

    // Writes the rules to the root's CST file, then has the core build its table; the order
    // matters because the table comes from that file. A second call in the same test replaces the
    // earlier rules, which the table of cases relies on.
    void install(const std::vector<RuleRow>& rules) {
        CFMutableDictionaryRef file = CFDictionaryCreateMutable();
        CFDictionarySetValue(file, "Tray", Section(rules));
        ASSERT_TRUE(CFPropertyListWriteFile(file, root_.driver() + "/Plist/PDECustomize.CST.plist"));
        ASSERT_EQ(PDECoreCreateCSTHelpTableArgument(session_), 0);
    }
    // The dialog's selection of a tray with a media type, the pop-up
    // showing it, every control enabled as the first pass leaves them; then
    // the rules.
    void run(SInt32 tray, const char* type) {
        TrUtilSetTrayOption(&model_, tray, FourCC("type"), CFSTR(type));
        // Control values count from 1 and option indices from 0: Thick1, the third choice, has
        // index 2 and gives the value 3.
        SetControl32BitValue(popup(), PPDUIOptionKeyToIndex(media_.get(), CFSTR(type)) + 1);
        // Undoes the greying of an earlier run in the same test, so that whatever is disabled
        // afterwards comes from the current rules.
        EnableControl(popup());
        EnableControl(control(3011));
        MenuRef menu = GetControlPopupMenuHandle(popup());
        for (UInt16 i = 1; i <= CountMenuItems(menu); ++i) EnableMenuItem(menu, i);
        // Emptied after the preparation, so only requests made from here on are left to check.
        gRedrawn.clear();
        const TrayCstSelection selection{&model_, tray, list_};
        EXPECT_EQ(oTrayCstUpdateUIConstraintsArgument(table_.data(), SInt32(table_.size()), kMain1MKeys,
                                                      SInt32(std::size(kMain1MKeys)), selection, window_, session_),
                  0);
    }

    ControlRef control(SInt32 id) const {
        ControlID cid{PDECoreGetPaneCode(), id};
        ControlRef c = nullptr;
        GetControlByID(window_, &cid, &c);
        return c;
    }
    ControlRef popup() const { return control(3012); }
    // Looks at the menu item, not the pop-up: a choice can be greyed while the control itself
    // stays enabled.
    bool itemEnabled(const char* choice) const {
        return IsMenuItemEnabled(GetControlPopupMenuHandle(popup()),
                                 MenuItemIndex(PPDUIOptionKeyToIndex(media_.get(), CFSTR(choice)) + 1));
    }
    std::string trayType(SInt32 tray) const {
        return CFStringUTF8(TrUtilGetTrayOption(&model_, tray, FourCC("type")));
    }
    std::string popupChoice() const {
        return CFStringUTF8(PPDUIOptionIndexToKey(media_.get(), GetControl32BitValue(popup()) - 1));
    }
    // Writes straight into the session's model dictionary and touches no tray or control, which
    // lets a test make the job and the selected tray disagree.
    void setJob(const char* key, const char* value) {
        CFDictionarySetValue(PDECoreGetModelDictionary(session_), key, CFSTR(value));
    }
    std::string job(const char* key) const {
        CFStringRef value;
        return PDECustomGetJobTicketPPDDict(session_, CFSTR(key), &value) == 0 ? CFStringUTF8(value) : "<missing>";
    }

    TempRoot root_;
    PluginVTable vtable_{};
    PMPrintSession session_ = nullptr;
    PDECoreContext* context_ = nullptr;
    TrUtil model_;
    WindowRef window_ = nullptr;
    ControlRef list_ = nullptr;
    // Owned here, while table_ holds the raw pointer, so it must not be reset as long as the table
    // is in use.
    std::unique_ptr<PPDUIOption> media_;
    std::vector<ControlTableEntry> table_;
};

}  // namespace

// The job names Tray2 throughout and only the selection changes. With tray 2 selected the
// condition holds and the pop-up is greyed; with tray 1 it fails although the job would still
// match, and the text 3011 stays enabled too.
TEST_F(TrayListRules, GreyOutFollowsTheSelectedTrayNotTheJob) {
    install({{"M_OPE_VRCHG", {{"OVInputSlot", "IDENT_EQU", "Tray2"}}, {"0"}}});
    setJob("OVInputSlot", "Tray2");
    run(kTray2, "Plain");
    EXPECT_FALSE(IsControlEnabled(popup()));
    run(kTray1, "Plain");
    EXPECT_TRUE(IsControlEnabled(popup()));
    EXPECT_TRUE(IsControlEnabled(control(3011)));
}

// Which conditions and programs hold for the selected tray (Tray1 with
// Thick1; the job's OutputBin is Auto).
TEST_F(TrayListRules, ConditionsAndPrograms) {
    // The OutputBin case is met by this job value, not by anything set on the tray; Tandem is left
    // unset for the cases of a missing setting.
    setJob("OutputBin", "Auto");
    // Programs are postfix: a number stands for that condition's result, and an operator follows
    // its operands. In "either of two", condition 0 is false because the tray is Tray1 and
    // condition 1 is true because its media is Thick1, so OR holds while AND on the same pair does
    // not.
    struct Case {
        const char* name;
        std::vector<Condition> conditions;
        std::vector<const char*> program;
        bool holds;
    } cases[] = {
        {"EQU on the tray's key", {{"OVInputSlot", "IDENT_EQU", "Tray1"}}, {"0"}, true},
        {"EQU counts case", {{"OVInputSlot", "IDENT_EQU", "tray1"}}, {"0"}, false},
        {"EQU on its media type", {{"MediaType", "IDENT_EQU", "Thick1"}}, {"0"}, true},
        {"NEQU", {{"MediaType", "IDENT_NEQU", "Thick1"}}, {"0"}, false},
        {"a job setting from the model dictionary", {{"OutputBin", "IDENT_EQU", "Auto"}}, {"0"}, true},
        {"NEQU of a setting the job lacks", {{"Tandem", "IDENT_NEQU", "True"}}, {"0"}, false},
        {"EMPTY never holds", {{"Tandem", "IDENT_EMPTY", ""}}, {"0"}, false},
        {"a numeric comparison never holds", {{"OVInputSlot", "IDENT_GRT", "", 9}}, {"0"}, false},
        {"either of two", {{"OVInputSlot", "IDENT_EQU", "Tray2"}, {"MediaType", "IDENT_EQU", "Thick1"}},
         {"0", "1", "IDENT_OR"}, true},
        {"both of two", {{"OVInputSlot", "IDENT_EQU", "Tray2"}, {"MediaType", "IDENT_EQU", "Thick1"}},
         {"0", "1", "IDENT_AND"}, false},
        {"a token from 30 to 999", {{"OVInputSlot", "IDENT_EQU", "Tray1"}}, {"0", "31", "IDENT_AND"}, false},
        {"NOT negates", {{"OVInputSlot", "IDENT_EQU", "Tray2"}}, {"0", "IDENT_NOT"}, true},
        {"NOT negates (2)", {{"OVInputSlot", "IDENT_EQU", "Tray1"}}, {"0", "IDENT_NOT"}, false},
        {"a pop on an empty stack", {{"OVInputSlot", "IDENT_EQU", "Tray1"}}, {"0", "IDENT_POP", "IDENT_OR"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        install({{"M_OPE_VRCHG", c.conditions, c.program}});
        run(kTray1, "Thick1");
        // M_OPE_VRCHG greys the pop-up when its rule holds, so a disabled control stands for true.
        EXPECT_EQ(!IsControlEnabled(popup()), c.holds);
    }
    // A push onto a full stack fails the rule.
    std::vector<const char*> deep(31, "IDENT_PUSH");
    // Puts condition 0 ahead of the 31 pushes. It is true for Tray1, so an enabled pop-up shows
    // that the overflow failed the rule, not the condition.
    deep.insert(deep.begin(), "0");
    install({{"M_OPE_VRCHG", {{"OVInputSlot", "IDENT_EQU", "Tray1"}}, deep}});
    run(kTray1, "Thick1");
    EXPECT_TRUE(IsControlEnabled(popup()));
}

// The shipped rule: envelopes only from the bypass tray.  The pop-up moved
// off the forbidden choice gives the selected tray its new media, and the
// tray's row shows it; the job's paper type is not the dialog's to write.
TEST_F(TrayListRules, ADisabledChoiceMovesTheTrayNotTheJob) {
    ASSERT_EQ(PDECoreCreateCSTHelpTableArgument(session_), 0);  // the driver's own rules
    // The job starts with the same media as the tray, so a stray write of Plain to it would show
    // below.
    setJob("MediaType", "Envelope");
    // Envelope is greyed for tray 1, the pop-up falls back to Plain, that choice is stored in the
    // model, and row 1 is asked for its text again.
    run(kTray1, "Envelope");
    EXPECT_FALSE(itemEnabled("Envelope"));
    EXPECT_TRUE(IsControlEnabled(popup()));
    EXPECT_EQ(popupChoice(), "Plain");
    EXPECT_EQ(trayType(kTray1), "Plain");
    EXPECT_EQ(job("MediaType"), "Envelope");
    EXPECT_EQ(gRedrawn, (std::vector<std::pair<DataBrowserItemID, DataBrowserPropertyID>>{{kTray1, FourCC("type")}}));

    // Another media: the choice is disabled, nothing moves.
    run(kTray2, "Label");
    EXPECT_FALSE(itemEnabled("Envelope"));
    EXPECT_EQ(trayType(kTray2), "Label");
    EXPECT_TRUE(gRedrawn.empty());
    // The bypass tray may hold envelopes.
    run(kBypass, "Envelope");
    // Both earlier runs greyed this item. It is enabled now because run resets the menu and the
    // rule does not hold for tray 5.
    EXPECT_TRUE(itemEnabled("Envelope"));
    EXPECT_EQ(trayType(kBypass), "Envelope");
}

// Covers two ways to name the choice to disable, by menu position and by key, and what follows
// when the current choice is hit. The first rule uses IDENT_NEQU, so it holds for tray 2 because
// that is not the bypass tray.
TEST_F(TrayListRules, DisablingByMenuPositionAndTheLastChoiceLeft) {
    // Position 3 is Thick1.
    install({{"M_OPE_DPICO", {{"OVInputSlot", "IDENT_NEQU", "BypassTray"}}, {"0"}, "MediaType", "MediaType", "", 3}});
    run(kTray2, "Thick1");
    EXPECT_FALSE(itemEnabled("Thick1"));
    EXPECT_EQ(popupChoice(), "Plain");
    EXPECT_EQ(trayType(kTray2), "Plain");

    // Every choice but Coated disabled: the pop-up goes too.
    std::vector<RuleRow> rules;
    // Seven rules each remove one choice, and all of them hold for tray 2. Starting from Plain,
    // the pop-up cannot settle on a greyed choice and ends on Coated.
    for (const char* choice : {"Plain", "Recycled", "Thick1", "Thick2", "Transparency", "Envelope", "Label"})
        rules.push_back({"M_OPE_DPICO", {{"OVInputSlot", "IDENT_EQU", "Tray2"}}, {"0"}, "MediaType", "MediaType", choice});
    install(rules);
    run(kTray2, "Plain");
    EXPECT_EQ(popupChoice(), "Coated");
    EXPECT_EQ(trayType(kTray2), "Coated");
    // Coated itself is still allowed; the control is greyed because a single remaining choice
    // leaves nothing to pick.
    EXPECT_FALSE(IsControlEnabled(popup()));
}
