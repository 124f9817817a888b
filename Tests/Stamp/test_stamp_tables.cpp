// The Stamp pane's shared tables against the bundled PPD, the printer
// arguments over the session's PDECustomize.plist, and the colour-setting
// dialog's slider rule.
#include "StampColorList.h"
#include "StampCustomize.h"
#include "StampDialog.h"
#include "StampKeys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>

namespace {

// The key table the constraint passes take: 41 rows and the empty row that
// ends it, each a PPD option of the queue with its control and related
// controls; no key twice.
TEST(StampKeyTable, RowsAreThePanesPPDOptions) {
    std::unique_ptr<ppd_file_t, void (*)(ppd_file_t*)> ppd(
        ppdOpenFile((std::string(PDE_SOURCE_DIR) + "/Resources/Driver/PPD/Q7R-3.ppd").c_str()), ppdClose);
    ASSERT_TRUE(ppd);
    const SetupPPDKeyEntry* table = StampPaneKeyTable();
    ASSERT_EQ(table, StampPaneKeyTable());  // built once
    std::set<std::string> keys;
    for (SInt32 i = 0; i < kStampKeyTableCount; ++i) {
        const SetupPPDKeyEntry& row = table[i];
        const StampKeyRow& want = kStampKeyRows[size_t(i)];
        SCOPED_TRACE(row.key);
        EXPECT_EQ(std::string_view(row.key), want.key);
        EXPECT_EQ(row.controlID, want.controlID);
        EXPECT_TRUE(keys.insert(row.key).second);
        EXPECT_TRUE(ppdFindOption(ppd.get(), row.key));
        ASSERT_EQ(row.related ? row.related->count : 0, want.relatedCount());
        for (SInt32 r = 0; r < want.relatedCount(); ++r) EXPECT_EQ(row.related->ids[r], want.related[size_t(r)]);
    }
    const SetupPPDKeyEntry& end = table[kStampKeyTableCount];
    EXPECT_EQ(end.key[0], '\0');
    EXPECT_EQ(end.controlID, 0);
    EXPECT_EQ(end.related, nullptr);
    // The numbering box disables its whole block, the colour options their
    // dialogs' titles.
    EXPECT_EQ(table[7].related->count, 5);
    for (const StampFeatureBox& box : kStampFeatureBoxes)
        EXPECT_EQ(StampFindFeatureBox(box.settingsID), StampFindFeatureBox(box.boxID));
}

// A printer argument replaces the caller's value only when the map has a
// string for the choice.
TEST(StampPrinterArguments, FoundOrTheCallersValueStays) {
    StampDialog dialog([](const CFMutableDictionaryRef& root) {
        CFMutableDictionaryRef maps = CFAsDictionary(CFDictionaryGetValue(StampDialog::Group(root), "PjlArgument"));
        CFDictionarySetValue(CFAsDictionary(CFDictionaryGetValue(maps, "PageCoverOption")), "SkipFront",
                             CFNumberCreateInt(2));
    });
    const PMPrintSession s = dialog.session();
    CFStringRef out = CFSTR("fallback");
    EXPECT_TRUE(StampPpdToPjlArgument(CFSTR("PageCoverOption"), CFSTR("All"), &out, s));
    EXPECT_EQ(CFStringUTF8(out), "ALL");
    EXPECT_TRUE(StampPpdToPjlArgument(CFSTR("HFNumberingOption"), CFSTR("Fixed"), &out, s));
    EXPECT_EQ(CFStringUTF8(out), "FIXED8");
    const std::pair<const char*, const char*> misses[] = {
        {"HFNumberingOption", "None"},       // the choice has no entry
        {"HFNumberingOption", "fixed"},      // choices match exactly
        {"PageCoverOption", "SkipFront"},    // no string
        {"NoSuchMap", "All"},
    };
    for (const auto& [map, choice] : misses) {
        out = CFSTR("fallback");
        EXPECT_FALSE(StampPpdToPjlArgument(CFSTR(map), CFSTR(choice), &out, s)) << map << " " << choice;
        EXPECT_EQ(CFStringUTF8(out), "fallback");
    }
    EXPECT_FALSE(StampPpdToPjlArgument(CFSTR("PageCoverOption"), CFSTR("All"), nullptr, s));
    dialog.customize([](const CFMutableDictionaryRef& root) { CFDictionaryRemoveValue(root, "Stamp"); });
    EXPECT_FALSE(StampPpdToPjlArgument(CFSTR("PageCoverOption"), CFSTR("All"), &out, s));
}

// A slider stands for a pop-up: its value selects an item of the pop-up and
// never one past its last (a record pointing past its option would write no
// choice); the pop-up's value moves the slider only within the slider's
// range.
TEST(StampColourSliders, ValuesStayWithinBothRanges) {
    const std::tuple<SInt32, SInt32, std::optional<SInt32>> toPopup[] = {
        {3, 5, 3}, {7, 5, 5}, {0, 5, 1}, {-2, 3, 1}, {1, 0, std::nullopt},
    };
    for (const auto& [slider, items, want] : toPopup)
        EXPECT_EQ(StampSliderToPopupValue(slider, items), want) << slider << " of " << items;
    EXPECT_EQ(StampPopupToSliderValue(2, 1, 3), 2);
    EXPECT_EQ(StampPopupToSliderValue(4, 1, 3), std::nullopt);
    EXPECT_EQ(StampPopupToSliderValue(0, 1, 3), std::nullopt);
}

}  // namespace

#pragma GCC diagnostic pop
