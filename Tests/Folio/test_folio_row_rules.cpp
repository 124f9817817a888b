// The constraint rules judged per row: which rows of which lists a rule
// marks, which value-change rules a row records, and the program's NOT,
// EMPTY and stack bound as the core evaluates them.
#include "FolioDialog.h"
#include "FolioRowRules.h"
#include "PDEConstraintTable.h"
#include "PDECustomTicket.h"
#include "PDEPPDAccess.h"

#include <gtest/gtest.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>

#include <memory>

namespace {

// The rule numbers a row recorded, up to the first free slot.
std::vector<SInt32> Recorded(const FolioRow& row) {
    std::vector<SInt32> out;
    for (SInt32 n : row.rules) {
        if (n == -1) break;
        out.push_back(n);
    }
    return out;
}

struct RuleDialog {
    FolioQueue queue;
    PMPrintSession session = queue.session();
    std::unique_ptr<FolioLists> lists = std::make_unique<FolioLists>();

    explicit RuleDialog(const char* cst = "Plist/PDECustomize.CST-Folio.plist") : queue("", cst) {
        CFDictionarySetValue(PDECoreGetModelDictionary(session), "PunchOption", CFSTR("2holes"));
    }
    void List(SInt32 index, std::vector<FolioRow> pageRows) {
        FolioRowArray& rows = lists->rows[size_t(index)];
        rows[0] = BodyRow(-1);
        for (size_t i = 0; i < pageRows.size(); ++i) rows[i + 1] = pageRows[i];
        rows[pageRows.size() + 1] = BodyRow(10001);
        lists->lists[size_t(index)].name = CFSTR(CFFormat("List %d", int(index)));
    }
};

}  // namespace

// Each page row of the current list against the fixture's rules: the
// numbers it records are the value-change rules that hold for it.
TEST(FolioRowRules, RulesThatHoldForARow) {
    RuleDialog d;
    ASSERT_TRUE(PDECoreGetCSTHelpTablePtrArgument(d.session));
    // The PPD marks another binding than its default: the rules read the
    // default for a key the model dictionary lacks.
    ppd_file_t* ppd = nullptr;
    GetPPDReference(d.session, &ppd);
    ppdMarkOption(ppd, "Binding", "RightBinding");

    struct Case {
        const char* what;
        FolioRow row;
        std::vector<SInt32> rules;
    };
    const Case cases[] = {
        {"punch On with the job's two holes", PageRow("2", "Single", "Tray1", "Same", "On"), {0}},
        {"punch Off", PageRow("2", "Single", "Tray1", "Same", "Off"), {}},
        {"index settings never have a value", PageRow("2", "Double", "Tray1"), {}},
        {"a rule about the job's paper source marks no row", PageRow("2", "Single", "Tray2"), {}},
        {"the PPD's default binding; a grey-out is not recorded", PageRow("2", "Single", "Tray1", "On"), {5}},
        {"NOT: finishing a one-sided row", PageRow("2", "Single", "Tray1", "Same", "Same", "True"), {7}},
        {"NOT: finishing a two-sided row", PageRow("2", "Double", "Tray1", "Same", "Same", "True"), {}},
        {"EMPTY: a row without text on its tab", PageRow("2", "Single", "Tray3"), {8}},
        {"a 31st push fails its rule, a 30th does not", PageRow("2", "Single", "Tray4"), {10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        d.List(0, {c.row});
        oPPCstUpdateUIConstraintsArgument(*d.lists, d.session);
        const FolioRow& row = d.lists->rows[0][1];
        EXPECT_EQ(Recorded(row), c.rules);
        EXPECT_EQ(row.conflict, !c.rules.empty());
        EXPECT_FALSE(d.lists->rows[0][0].conflict);
        EXPECT_FALSE(d.lists->rows[0][2].conflict);
    }
}

// The full pass marks the rows of every list and the lists that hold them,
// clearing what the rows no longer break; the current-list pass never
// clears a list's mark.
TEST(FolioRowRules, FullAndCurrentPasses) {
    RuleDialog d;
    d.List(0, {PageRow("2", "Single", "Tray1", "Same", "On"), PageRow("3", "Single", "Tray1", "Same", "Off")});
    d.List(1, {PageRow("4", "Single", "Tray1")});
    d.List(9, {PageRow("5", "Double", "Tray1", "Same", "On")});
    d.lists->rows[1][0].punch = CFSTR("On");  // a body row is never judged

    oPPCstUpdateUIConstraintsFullArgument(*d.lists, d.session);
    EXPECT_TRUE(d.lists->rows[0][1].conflict);
    EXPECT_FALSE(d.lists->rows[0][2].conflict);
    EXPECT_TRUE(d.lists->lists[0].conflict);
    EXPECT_FALSE(d.lists->lists[1].conflict);
    EXPECT_FALSE(d.lists->rows[1][0].conflict);
    EXPECT_TRUE(d.lists->lists[9].conflict);
    EXPECT_TRUE(d.lists->rows[9][1].conflict);

    // Settled in the dialog: the row's mark goes, the list's stays until the
    // next full pass.
    d.lists->current = 0;
    d.lists->rows[0][1].punch = CFSTR("Off");
    oPPCstUpdateUIConstraintsArgument(*d.lists, d.session);
    EXPECT_FALSE(d.lists->rows[0][1].conflict);
    EXPECT_TRUE(d.lists->lists[0].conflict);
    oPPCstUpdateUIConstraintsFullArgument(*d.lists, d.session);
    EXPECT_FALSE(d.lists->lists[0].conflict);
    EXPECT_TRUE(d.lists->lists[9].conflict);

    // Without the job's two holes nothing holds.
    CFDictionarySetValue(PDECoreGetModelDictionary(d.session), "PunchOption", CFSTR("3holes"));
    oPPCstUpdateUIConstraintsFullArgument(*d.lists, d.session);
    EXPECT_FALSE(d.lists->lists[9].conflict);
}

// A row that 31 value-change rules mark records the first 30.
TEST(FolioRowRules, ARowRecordsThirtyRules) {
    RuleDialog d("Plist/PDECustomize.CST-Folio31.plist");
    d.List(0, {PageRow("2", "Single", "Tray1", "Same", "On")});
    oPPCstUpdateUIConstraintsArgument(*d.lists, d.session);
    std::vector<SInt32> first30(30);
    for (SInt32 i = 0; i < 30; ++i) first30[size_t(i)] = i;
    EXPECT_EQ(Recorded(d.lists->rows[0][1]), first30);
    EXPECT_EQ(d.lists->rows[0][1].rules[30], -1);
}

// Which keys take part, and where a value comes from.
TEST(FolioRowRules, KeysAndValues) {
    for (const char* key : {"PP-PunchSet", "PP-ListName", "PP-Constraints", "PP-PageNumber"})
        EXPECT_TRUE(bListEditEntry(key)) << key;
    for (const char* key : {"OVInputSlot", "PP-IndexPrint", "pp-punchset", ""})
        EXPECT_FALSE(bListEditEntry(key)) << key;

    RuleDialog d;
    FolioRowValueSource source(d.session);
    FolioRow row = PageRow("2", "Blank", "Tray2", "Off", "On", "True");
    source.SetRow(&row);
    CFDictionarySetValue(PDECoreGetModelDictionary(d.session), "PP-StapleOption", CFSTR("2Staples"));
    EXPECT_EQ(source.TextValue("PP-PrintType"), "Blank");
    EXPECT_EQ(source.TextValue("PP-InputSlot"), "Tray2");
    EXPECT_EQ(source.TextValue("PP-StapleSet"), "Off");
    EXPECT_EQ(source.TextValue("PP-FinishStapling"), "True");
    EXPECT_EQ(source.TextValue("PP-StapleOption"), "2Staples");
    EXPECT_EQ(source.TextValue("PP-TextOnTab"), std::nullopt);
    EXPECT_EQ(source.TextValue("PunchOption"), "2holes");
    EXPECT_EQ(source.TextValue("OVDuplex"), "Single");  // the PPD's default
    EXPECT_EQ(source.TextValue("NoSuchOption"), std::nullopt);
    EXPECT_EQ(source.TicketNumber("PunchOption"), std::nullopt);  // a text stands
    EXPECT_EQ(cfPPGetPpdSelectionArgument("StapleOption", nullptr, d.session), "None");
}

#pragma GCC diagnostic pop
