// The paper of each source: read from the model dictionary and the tray
// settings, the detail view's lines, and what a refresh must redo.
#include "FolioDialog.h"
#include "FolioTrayInfo.h"
#include "PDECustomTicket.h"
#include "PDEPPDAccess.h"
#include "PDEPlugin.h"

#include <gtest/gtest.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>

namespace {

ppd_file_t* PPD(PMPrintSession session) {
    ppd_file_t* ppd = nullptr;
    GetPPDReference(session, &ppd);
    return ppd;
}

CFMutableDictionaryRef Entry(std::initializer_list<std::pair<const char*, const char*>> values) {
    CFMutableDictionaryRef d = CFDictionaryCreateMutable();
    for (const auto& [key, value] : values) CFDictionarySetValue(d, key, CFSTR(value));
    return d;
}

std::vector<UInt32> Group(const std::vector<UInt32>& ids, UInt32 group) {
    std::vector<UInt32> out;
    for (UInt32 id : ids)
        if (id / 100 == group) out.push_back(id % 100);
    return out;
}

const std::vector<UInt32> kAllLines = {1, 4, 5, 6, 7, 8, 9, 10, 11, 12};

}  // namespace

// The body takes the model dictionary's keywords as the PPD spells them, a
// tray its entry of "TrayListSetting"; what is missing or no choice becomes
// the default.
TEST(FolioTrayInfo, SourcesFromTheModelDictionary) {
    FolioQueue queue;
    CFMutableDictionaryRef model = CFDictionaryCreateMutable();
    CFDictionarySetValue(model, "MediaType", CFSTR("plain"));
    CFDictionarySetValue(model, "OVMediaColor", CFSTR("Purple"));
    CFDictionarySetValue(model, "OVInputSlot", CFSTR("tray2"));
    CFMutableDictionaryRef trays = CFDictionaryCreateMutable();
    CFDictionarySetValue(trays, "Tray2", Entry({{"MediaType", "thick1"}, {"OVMediaWeight", "Weight3"}}));
    CFDictionarySetValue(trays, "Tray3", CFSTR("not an entry"));
    CFDictionarySetValue(model, kPDETrayListSettingKey, trays);

    FolioTrayInfo info;
    FolioTrayInfoSetup(&info, PPD(queue.session()), model);
    ASSERT_TRUE(info.valid);
    ASSERT_EQ(info.trays.size(), 5u);
    EXPECT_EQ(info.trays[4].index, 5);
    EXPECT_EQ(CFStringUTF8(info.trays[4].inputSlot), "BypassTray");
    auto item = [](const TrayInfoItem& i) {
        return CFStringUTF8(i.inputSlot) + " " + CFStringUTF8(i.mediaType) + " " + CFStringUTF8(i.mediaColor) + " " +
               CFStringUTF8(i.prepunched) + " " + CFStringUTF8(i.mediaWeight);
    };
    EXPECT_EQ(item(info.body), "Tray2 Plain White False Auto");
    EXPECT_EQ(item(info.trays[1]), "Tray2 Thick1 White False Weight3");
    EXPECT_EQ(item(info.trays[2]), "Tray3 Plain White False Auto");
    EXPECT_EQ(FolioTrayInfoFindTray(info, CFSTR("Tray2")), &info.trays[1]);
    EXPECT_FALSE(FolioTrayInfoFindTray(info, CFSTR("tray2")));  // trays match exactly

    // A PPD without the paper source has no information.
    FolioTrayInfo none;
    FolioTrayInfoSetup(&none, nullptr, model);
    EXPECT_FALSE(none.valid);
    EXPECT_TRUE(FolioTrayInfoItemIDs(none).empty());
    EXPECT_EQ(GetTrayTicketInfo(&none, model), 0);
}

// The list shows the body and each enabled tray; a body on a tray shows
// only where it comes from.  Tray i follows pop-up item i + 2, and only as
// many states are read as there are.
TEST(FolioTrayInfo, ListLinesFollowTheBodyAndTheTrays) {
    FolioQueue queue;
    CFMutableDictionaryRef model = CFDictionaryCreateMutable();
    FolioTrayInfo info;
    FolioTrayInfoSetup(&info, PPD(queue.session()), model);

    std::vector<UInt32> ids = FolioTrayInfoItemIDs(info);
    EXPECT_EQ(Group(ids, 0), (std::vector<UInt32>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    for (UInt32 g = 1; g <= 5; ++g) EXPECT_EQ(Group(ids, g), kAllLines) << g;

    const UInt8 states[] = {1, 1, 0, 1};  // Auto, Tray1, Tray2 (missing), Tray3; the menu ends there
    FolioTrayInfoSetEnabledStates(&info, states);
    CFDictionarySetValue(model, "OVInputSlot", CFSTR("Tray1"));
    GetTrayTicketInfo(&info, model);
    ids = FolioTrayInfoItemIDs(info);
    EXPECT_EQ(Group(ids, 0), (std::vector<UInt32>{1, 2, 3, 12}));
    EXPECT_EQ(Group(ids, 1), kAllLines);
    EXPECT_TRUE(Group(ids, 2).empty());
    EXPECT_EQ(Group(ids, 3), kAllLines);
    EXPECT_EQ(Group(ids, 5), kAllLines);  // past the states: unchanged

    const CFBundleRef bundle = PDECoreGetBundle();
    auto text = [&](UInt32 id) { return CFStringUTF8(FolioTrayInfoCopyItemText(info, id, bundle)); };
    EXPECT_EQ(text(1), "Body");
    EXPECT_EQ(text(2), "    Paper Source:");
    EXPECT_EQ(text(3), "        Tray 1");
    EXPECT_EQ(text(101), "Tray 1");
    EXPECT_EQ(text(104), "    Paper Type:");
    EXPECT_EQ(text(105), "        Plain Paper");
    EXPECT_EQ(text(511), "        Auto");
    EXPECT_EQ(text(512), "----------------");
    EXPECT_FALSE(FolioTrayInfoCopyItemText(info, 605, bundle));  // no sixth tray
    EXPECT_FALSE(FolioTrayInfoCopyItemText(info, 113, bundle));
}

// A refresh rebuilds the list when the pop-up's states changed or the body
// moved between the automatic selection and a tray, and only redraws it
// otherwise; states longer than the menu are cut to it.
TEST(FolioTrayInfo, RefreshRebuildsOnlyWhatChanged) {
    FolioQueue queue;
    CFMutableDictionaryRef model = CFDictionaryCreateMutable();
    FolioTrayInfo info;
    FolioTrayInfoSetup(&info, PPD(queue.session()), model);

    struct Step {
        const char* body;
        std::vector<UInt8> states;
        FolioTrayInfoChange change;
    };
    const Step steps[] = {
        {"Auto", {1, 1, 1, 1, 1, 1}, FolioTrayInfoChange::kRedraw},
        {"Tray2", {1, 1, 1, 1, 1, 1}, FolioTrayInfoChange::kRebuild},
        {"Tray1", {1, 1, 1, 1, 1, 1}, FolioTrayInfoChange::kRedraw},
        {"Tray1", {1, 1, 1, 1, 0, 1, 1, 1, 1}, FolioTrayInfoChange::kRebuild},
        {"Auto", {1, 1, 1, 1, 0, 1}, FolioTrayInfoChange::kRebuild},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.body);
        CFDictionarySetValue(model, "OVInputSlot", CFSTR(s.body));
        std::span<const UInt8> now(s.states);
        EXPECT_EQ(FolioTrayInfoRefresh(&info, model, &now), s.change);
    }
    EXPECT_EQ(info.itemStates, (std::vector<UInt8>{1, 1, 1, 1, 0, 1}));
    EXPECT_FALSE(info.trays[3].enabled);
    // While the pane is closed the information is read, the list left alone.
    CFDictionarySetValue(model, "OVInputSlot", CFSTR("Tray2"));
    EXPECT_EQ(FolioTrayInfoRefresh(&info, model, nullptr), FolioTrayInfoChange::kNone);
    EXPECT_EQ(CFStringUTF8(info.body.inputSlot), "Tray2");
}

#pragma GCC diagnostic pop
