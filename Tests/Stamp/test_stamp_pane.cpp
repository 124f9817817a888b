// The Stamp pane in a print dialog: the panel keeps only its boxes, the
// salvage dispatch follows the customisation of the moment, the detail list
// is rebuilt when its blocks change, and the dialogs' saves and reloads.
#include "StampPaneDialog.h"

#include "PDECoreContextRecord.h"
#include "PDECustomTicket.h"
#include "PDEPaneShell.h"
#include "UI/UIDataBrowser.h"
#include "UI/UIDriver.h"

#include <gtest/gtest.h>
#include <regex>

namespace {

CFMutableDictionaryRef Model(const StampPaneDialog& d) { return PDECoreGetModelDictionary(d.session()); }

std::string Text(const CFDictionaryRef& dict, const char* key) {
    CFStringRef s = CFAsString(CFDictionaryGetValue(dict, key));
    return s ? CFStringUTF8(s) : "";
}

std::vector<DataBrowserItemID> Rows(ControlRef browser) {
    std::vector<DataBrowserItemID> rows;
    GetDataBrowserItems(browser, kDataBrowserNoItem, false, kDataBrowserItemAnyState, &rows);
    return rows;
}

// Counts the rows the list adds from the time it is watched.
struct AddedRows {
    static inline int count = 0;
    static inline DataBrowserItemNotificationProcPtr kept = nullptr;
    static void Notification(ControlRef list, DataBrowserItemID item, DataBrowserItemNotification message) {
        if (message == kDataBrowserItemAdded) ++count;
        if (kept) kept(list, item, message);
    }
    explicit AddedRows(ControlRef list) {
        DataBrowserCallbacks callbacks;
        GetDataBrowserCallbacks(list, &callbacks);
        kept = callbacks.itemNotificationCallback;
        callbacks.itemNotificationCallback = Notification;
        SetDataBrowserCallbacks(list, &callbacks);
        count = 0;
    }
};

const DialogVTable* VTableOf(const StampPaneDialog& d, SInt32 group) {
    CoreDialog* dialog = StampPluginGetDialogData(d.pane(), group);
    return dialog ? dialog->vtable : nullptr;
}

}  // namespace

// The panel's table carries the dialogs' keys for the constraint passes, but
// loading writes none of them to the ticket, saving replaces only the four
// box keys and nothing at all for the per-user file, and reset leaves them.
TEST(StampPanel, LoadsSavesAndResetsOnlyItsBoxes) {
    StampPaneDialog d;
    ASSERT_EQ(d.initializeResult(), 0);
    const MainPanelVTable* panel = d.pane()->mainVTable;
    PDEPanelRecord record = d.pane()->mainRecord;
    d.setModel("DtstpColorOption", "Red");
    d.setModel("DateTimeSet", "True");
    panel->LoadData(record, Model(d), kPDETargetModelDictionary);
    EXPECT_EQ(d.model("DtstpColorOption"), "Red");
    EXPECT_EQ(d.model("DateTimeSet"), "True");

    CFMutableDictionaryRef saved = CFDictionaryCreateMutable();
    CFDictionarySetValue(saved, "JimonTextOption", CFSTR("Void"));
    panel->SaveData(record, saved, kPDETargetModelDictionary);
    EXPECT_EQ(CFDictionaryGetCount(saved), 5);
    for (const char* key : {"CopyProtectSet", "PageNumberSet", "HeaderFooterSet"}) EXPECT_EQ(Text(saved, key), "False");
    EXPECT_EQ(Text(saved, "DateTimeSet"), "True");
    EXPECT_EQ(Text(saved, "JimonTextOption"), "Void");

    CFMutableDictionaryRef user = CFDictionaryCreateMutable();
    panel->SaveData(record, user, kPDETargetUserPList);
    EXPECT_EQ(CFDictionaryGetCount(user), 0);

    panel->OnReset(record);
    EXPECT_EQ(d.model("DateTimeSet"), "False");
    EXPECT_EQ(d.model("DtstpColorOption"), "Red");
}

// The dispatch chooses each group's form from PDECustomize.plist at the
// call: a DialogType the group has no form for skips that group alone.
TEST(StampSalvage, DispatchFollowsTheCustomisationOfTheMoment) {
    StampPaneDialog d;
    ASSERT_EQ(d.initializeResult(), 0);
    ASSERT_TRUE(d.dialog(kStampGroupDateTime));
    d.setModel("DtstpColorOption", "Red");
    d.setModel("PageColorOption", "Red");
    d.setModel("HFColorOption", "Blue");
    d.customize([](const CFMutableDictionaryRef& root) {
        CFDictionarySetValue(StampGroupOf(root, "DateTime"), "DialogType", CFSTR("2M"));
    });
    PDEPaneShellSalvageArgument(d.session(), false);
    EXPECT_EQ(d.value(kStampGroupDateTime, 7290), 1);      // still Black
    EXPECT_EQ(d.value(kStampGroupPageNumber, 8290), 2);    // Red
    EXPECT_EQ(d.value(kStampGroupHeaderFooter, 9501), 4);  // Blue
    d.customize([](const CFMutableDictionaryRef& root) {
        CFDictionarySetValue(StampGroupOf(root, "DateTime"), "DialogType", CFSTR("1m"));
    });
    PDEPaneShellSalvageArgument(d.session(), false);
    EXPECT_EQ(d.value(kStampGroupDateTime, 7290), 2);
}

// A change of a value alone redraws the rows in place; a change that turns
// one feature off and another on rebuilds the list: the rows are the new
// block's alone (a refill that compared only counts left blank rows of the
// old block).  The list exists only in List mode.
TEST(StampDetail, OneChangeSwappingFeaturesRebuildsTheRows) {
    StampPaneDialog d;
    ASSERT_EQ(d.initializeResult(), 0);
    ControlRef list = d.control(2001);
    ASSERT_TRUE(list);
    // The list is filled while the view switch shows it.
    ControlRef detailView = nullptr;
    GetIndexedSubControl(d.core()->frameControls[size_t(kFrameControlViewSwitch)], 2, &detailView);
    UIClickControl(detailView);
    d.setModel("CopyProtectSet", "True");
    d.update();
    std::vector<DataBrowserItemID> rows = Rows(list);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), 100u);
    EXPECT_EQ(rows.back(), 199u);

    // A value alone: the rows stay, their texts are read again.
    AddedRows removed(list);
    d.setModel("JimonModeHideOption", "On");
    d.update();
    EXPECT_EQ(AddedRows::count, 0);
    EXPECT_EQ(Rows(list), rows);
    std::string mode;
    UIRequestDataBrowserItemData(list, 102, FourCC("data"), false, &mode);
    EXPECT_EQ(mode, "        On");

    d.setModel("CopyProtectSet", "False");
    d.setModel("PageNumberSet", "True");
    d.update();
    EXPECT_GT(AddedRows::count, 0);
    rows = Rows(list);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), 300u);
    EXPECT_EQ(rows.back(), 399u);
    for (DataBrowserItemID row : rows) {
        EXPECT_EQ(row / 100, 3u);
        std::string text;
        UIRequestDataBrowserItemData(list, row, FourCC("data"), false, &text);
        EXPECT_FALSE(text.empty()) << row;
    }

    for (const char* type : {"list", "Tree"}) {
        StampPaneDialog other({.customize = [type](const CFMutableDictionaryRef& root) {
            CFDictionarySetValue(StampGroupOf(root), "DetailViewType", CFSTR(type));
        }});
        EXPECT_EQ(other.control(2001) != nullptr, std::string(type) == "list") << type;
    }
}

// A start number is checked at OK also when its label has no text of its
// own: the check names the key.
TEST(StampDialogs, StartNumberCheckedWithoutALocalizedLabel) {
    StampPaneDialog d({.localizable = [](const std::string& strings) {
        return std::regex_replace(strings, std::regex("\"HeaderFooter_BeginningNumberKey\"[^\n]*\n"), "");
    }});
    ASSERT_EQ(d.initializeResult(), 0);
    PDEDialogRecord* record = d.dialog(kStampGroupHeaderFooter);
    ASSERT_TRUE(record);
    PDEControlData* start = PDEDialogRecordFor(record, 9400);
    start->currentText = CFStringCreateMutableCopy(CFSTR("0"));
    std::string message;
    InputScript input;
    input.then([&](WindowRef alert) {
        message = UIDumpWindow(alert);
        UIAnswerAlert(alert, 1);
    });
    EXPECT_EQ(VTableOf(d, kStampGroupHeaderFooter)->OnOK(record, nullptr), -50);
    EXPECT_NE(message.find("HeaderFooter_BeginningNumberKey"), std::string::npos) << message;
    EXPECT_EQ(d.model("HeaderFooterStartNum"), "31");
}

// A copy-guard save into the model dictionary leaves no derived key of an
// earlier save: not in the model dictionary (the pattern indexes of a text
// without a map entry) and not in the ticket, which the core's copy only
// adds to.
TEST(StampDialogs, CopyGuardSaveLeavesNoStaleDerivedKeys) {
    StampPaneDialog d({.customize = [](const CFMutableDictionaryRef& root) {
        CFMutableDictionaryRef maps = StampGroupOf(root, "PjlArgument");
        CFDictionaryRemoveValue(CFAsDictionary(CFDictionaryGetValue(maps, "JimonTextOptionToJimonPattern")), "Void");
    }});
    ASSERT_EQ(d.initializeResult(), 0);
    PDEDialogRecord* record = d.dialog(kStampGroupCopyProtect);
    ASSERT_TRUE(record);
    PDEDialogRecordFor(record, 5101)->currentValue = 1;
    PDEDialogRecordFor(record, 5102)->currentValue = 0;
    PDEControlDataSetPPDValueString(PDEDialogRecordFor(record, 5201), CFSTR("Void"));
    for (const char* key : {"JimonPatternIndex_03", "JimonDateTime_01", "JimonNumberingStartNumber"}) {
        d.setModel(key, "35");
        d.setTicket(key, "35");
    }
    PDEControlData* start = PDEDialogRecordFor(record, 5300);
    start->currentText = CFStringCreateMutableCopy(CFSTR(""));
    VTableOf(d, kStampGroupCopyProtect)->SaveData(record, nullptr, Model(d), kPDETargetModelDictionary);
    for (const char* key : {"JimonPatternIndex_01", "JimonPatternIndex_03", "JimonDateTime_01",
                            "JimonNumberingStartNumber"}) {
        EXPECT_EQ(d.model(key), "") << key;
        EXPECT_EQ(d.ticket(key), "") << key;
    }
    EXPECT_EQ(d.model("JimonPattern"), "False");
    EXPECT_EQ(d.model("JimonCharacter"), "true");
}

// Without a colour-setting dialog the copy guard's cancel salvage still
// reloads the copy guard from the per-user file (whose pattern keys turn
// boxes on) and saves it into the model dictionary.
TEST(StampDialogs, CopyGuardCancelSalvageWithoutColourDialog) {
    StampPaneDialog d({.customize = [](const CFMutableDictionaryRef& root) {
                           CFDictionaryRemoveValue(StampGroupOf(root), "ColorSetting");
                       },
                       .prefs = "Plist/Prefs-StampPatternsOnly.plist"});
    ASSERT_EQ(d.initializeResult(), 0);
    ASSERT_FALSE(d.dialog(kStampGroupColorSetting));
    PDEDialogRecord* record = d.dialog(kStampGroupCopyProtect);
    ASSERT_TRUE(record);
    PDEDialogRecordFor(record, 5102)->currentValue = 0;
    PDEDialogRecordFor(record, 5104)->currentValue = 0;
    VTableOf(d, kStampGroupCopyProtect)->SaveData(record, nullptr, Model(d), kPDETargetModelDictionary);
    ASSERT_EQ(d.model("JimonDateTimeSet"), "False");
    CopyProtectDlgOnCancelSalvageDataFromJobTicketArgument(d.session());
    EXPECT_EQ(d.model("JimonDateTimeSet"), "True");
    EXPECT_EQ(d.model("JimonNumberingSet"), "True");
    EXPECT_EQ(d.model("JimonJobIDSet"), "False");  // "jobid" is no pattern word
}

// A slider whose range goes past its pop-up's items moves the pop-up to its
// last item, never past it, so the record keeps a choice of its option.
TEST(StampDialogs, ASliderPastItsPopupsItemsStaysWithinThem) {
    StampPaneDialog d;
    ASSERT_EQ(d.initializeResult(), 0);
    CoreDialog* colours = StampPluginGetDialogData(d.pane(), kStampGroupColorSetting);
    ASSERT_TRUE(colours);
    StampPluginGetStateArgument(d.session())->modeHideColorOption = 1;
    PDEDialogRecord* record = d.dialog(kStampGroupColorSetting);
    SInt32 shown = 0, kept = 0;
    InputScript input;
    input.then([&](WindowRef window) {
        ControlRef slider = UIFindControl(window, kStampPaneCode, 4100);
        SetControl32BitMaximum(slider, 9);
        UIMoveSlider(slider, 9);
        shown = GetControl32BitValue(UIFindControl(window, kStampPaneCode, 4291));
        kept = PDEDialogRecordFor(record, 4291)->currentValue;
        UIPressKey(window, 27);
    });
    CoreDialogOpenArgument(colours, 0, nullptr, d.session());
    EXPECT_EQ(shown, 5);
    EXPECT_EQ(kept, 5);
    EXPECT_EQ(colours->result, kCoreDialogResultCancel);
}
