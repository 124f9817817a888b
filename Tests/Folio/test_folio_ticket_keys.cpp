// The per-page ticket keys: covers first, then the page rows, each entry's
// keys made from the row, the job, the trays and the shipped printer words.
#include "FolioDialog.h"
#include "FolioTicketKeys.h"
#include "PDECustomTicket.h"
#include "PDEPPDAccess.h"
#include "PDEPreferences.h"
#include "Print/PrintSession.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// "-" stands for a key the dictionary does not hold.
std::string At(const CFDictionaryRef& d, const std::string& key) {
    CFTypeRef v = CFDictionaryGetValue(d, key);
    return v ? CFStringUTF8(CFAsString(v)) : "-";
}

using Keys = std::map<std::string, std::string>;
void ExpectKeys(const CFDictionaryRef& d, const Keys& want) {
    for (const auto& [key, value] : want) EXPECT_EQ(At(d, key), value) << key;
}

void Set(const CFMutableDictionaryRef& d, std::initializer_list<std::pair<const char*, const char*>> values) {
    for (const auto& [key, value] : values) CFDictionarySetValue(d, key, value ? CFSTR(value) : nullptr);
}

CFMutableDictionaryRef TicketPPD(PMPrintSession session) {
    PMTicketRef ticket = 0;
    CFMutableDictionaryRef ppd;
    GetTicket(session, kPMPrintSettingsTicketKey, &ticket);
    PMTicketGetPPDDict(ticket, &ppd);
    return ppd;
}

// A print dialog whose model dictionary holds a job (one-sided, left
// binding, Tray1, neither stapled nor punched) and the list's options, with
// Tray2 holding Thick2 paper, and the current list: the body rows around
// the rows given.
struct Job {
    FolioQueue queue;
    PMPrintSession session = queue.session();
    CFMutableDictionaryRef model = PDECoreGetModelDictionary(session);
    std::unique_ptr<FolioLists> lists = std::make_unique<FolioLists>();
    FolioTrayInfo trays;

    Job() {
        Set(model, {{"OVDuplex", "Single"}, {"Binding", "LeftBinding"}, {"OVInputSlot", "Tray1"},
                    {"StapleSet", "False"}, {"StapleOption", "None"}, {"PunchSet", "False"}, {"PunchOption", "None"},
                    {"PP-StapleOption", "2Staples"}, {"PP-PunchOption", "3holes"}});
        CFMutableDictionaryRef tray2 = CFDictionaryCreateMutable();
        Set(tray2, {{"MediaType", "Thick2"}, {"OVMediaColor", "Blue"}});
        CFMutableDictionaryRef list = CFDictionaryCreateMutable();
        CFDictionarySetValue(list, "Tray2", tray2);
        CFDictionarySetValue(model, kPDETrayListSettingKey, list);
        ppd_file_t* ppd = nullptr;
        GetPPDReference(session, &ppd);
        FolioTrayInfoSetup(&trays, ppd, model);
    }
    void Rows(std::vector<FolioRow> pageRows) {
        MyBrowserTableClearArgument(*lists);
        std::span<FolioRow> rows = lists->CurrentRows();
        rows[0] = BodyRow(-1);
        for (size_t i = 0; i < pageRows.size(); ++i) rows[i + 1] = pageRows[i];
        rows[pageRows.size() + 1] = BodyRow(10001);
    }
    void Write(bool folioSetting = true) { FolioWriteTicketKeysArgument(*lists, &trays, folioSetting, model, session); }
    // The writer over a model dictionary of the test's own.
    CFMutableDictionaryRef WriteWith(const CFDictionaryRef& job, bool stapleOptionEnabled) {
        CFMutableDictionaryRef out = CFDictionaryCreateMutable();
        CFDictionaryRef group = CFAsDictionary(MyPListCreateCustomInfoDictionary(nullptr, CFSTR("Folio")));
        const FolioTicketInput input{
            .folioSetting = true,
            .pjlArgument = CFAsDictionary(CFDictionaryGetValue(group, "PjlArgument")),
            .stapleOptionEnabled = stapleOptionEnabled,
            .model = job,
            .trays = &trays,
            .rows = lists->CurrentRows(),
        };
        FolioWriteTicketKeys(input, out, nullptr);
        return out;
    }
};

}  // namespace

// Without covers the first page row is entry 1; every other entry is off.
TEST(FolioTicketKeys, OnePageRow) {
    Job job;
    job.Rows({PageRow("2-4", "Double", "Same", "Same", "Off")});
    job.Write();
    ExpectKeys(job.model, {{"PP-Enable_01", "true"}, {"PP-PrintType_01", "PRINT"}, {"PP-Binding_01", "LEFT"},
                           {"PP-Duplex_01", "ON"}, {"PP-InputSlot_01", "TRAY1"}, {"PP-MediaType_01", "PLAIN"},
                           {"PP-MediaWeight_01", "AUTO"}, {"PP-MediaColor_01", "WHITE"},
                           {"PP-MediaPrePunched_01", "OFF"}, {"PP-Media2ndSide_01", "ON"}, {"PP-StapleSet_01", "NONE"},
                           {"PP-PunchSet_01", "OFF"}, {"PP-FinishStapling_01", "CONT"}, {"PP-MediaTabType_01", "NONE"},
                           {"PP-PageNumber_01", "322D34"}, {"PP-TextOnTab_01", "-"}, {"PP-TabPosition_01", "-"}});
    for (SInt32 entry = 2; entry <= 32; ++entry) EXPECT_EQ(At(job.model, CFFormat("PP-Enable_%02d", entry)), "false");
    EXPECT_EQ(At(job.model, "PP-Enable_33"), "-");
}

// Both covers come first; a cover on a tray takes that tray's paper, one on
// a tray no source has the fallbacks (its second side from "False"), one
// without a tray no paper keys.
TEST(FolioTicketKeys, CoversComeFirst) {
    Job job;
    Set(job.model, {{"FrontCoverPage", "True"}, {"FrontCoverOption", "Printed"}, {"FrontCoverTray", "Tray2"},
                    {"BackCoverPage", "True"}, {"BackCoverOption", "Blank"}});
    job.Rows({PageRow("2-4", "Double")});
    job.Write();
    ExpectKeys(job.model, {{"PP-Enable_01", "true"}, {"PP-PrintType_01", "PRINT"}, {"PP-PageNumber_01", "46"},
                           {"PP-InputSlot_01", "TRAY2"}, {"PP-MediaType_01", "THICK2"}, {"PP-MediaColor_01", "BLUE"},
                           {"PP-Media2ndSide_01", "OFF"}, {"PP-Duplex_01", "OFF"}, {"PP-FinishStapling_01", "CONT"},
                           {"PP-TextOnTab_01", "NOSET"}, {"PP-TabPosition_01", "NOSET"}, {"PP-StapleSet_01", "NONE"},
                           {"PP-PunchSet_01", "NONE"}, {"PP-PrintType_02", "BLANK"}, {"PP-PageNumber_02", "42"},
                           {"PP-InputSlot_02", "-"}, {"PP-MediaType_02", "-"}, {"PP-PageNumber_03", "322D34"},
                           {"PP-Enable_03", "true"}, {"PP-Enable_04", "false"}});
    Set(job.model, {{"FrontCoverTray", "Nowhere"}, {"BackCoverPage", "False"}, {"FrontCoverOption", nullptr}});
    job.Write();
    ExpectKeys(job.model, {{"PP-PrintType_01", "-"}, {"PP-InputSlot_01", "NOSET"}, {"PP-MediaType_01", "PLAIN"},
                           {"PP-Media2ndSide_01", "OFF"}, {"PP-MediaWeight_01", "WEIGHT1"},
                           {"PP-PageNumber_02", "322D34"}});
}

// Rewriting an entry drops every key its earlier writer left, in the
// dictionary and in the ticket's copy; entries not written keep theirs
// behind "false".
TEST(FolioTicketKeys, AnEntryKeepsNothingOfItsEarlierWriter) {
    Job job;
    Set(job.model, {{"FrontCoverPage", "True"}, {"FrontCoverTray", "Tray2"}});
    job.Rows({PageRow("5", "Blank", "")});
    job.Write();
    CFMutableDictionaryRef ticket = TicketPPD(job.session);
    CFDictionaryMapToDictionary(job.model, ticket);
    ASSERT_EQ(At(ticket, "PP-InputSlot_01"), "TRAY2");
    ASSERT_EQ(At(job.model, "PP-PageNumber_02"), "35");

    Set(job.model, {{"FrontCoverPage", "False"}});
    job.Write();
    EXPECT_EQ(At(job.model, "PP-PageNumber_01"), "35");
    EXPECT_EQ(At(job.model, "PP-InputSlot_01"), "-");
    EXPECT_EQ(At(job.model, "PP-MediaType_01"), "-");
    EXPECT_EQ(At(ticket, "PP-InputSlot_01"), "-");
    EXPECT_EQ(At(job.model, "PP-Enable_02"), "false");
    EXPECT_EQ(At(job.model, "PP-PageNumber_02"), "35");

    // Without the box, or without trays, only the entries are switched off.
    job.Write(false);
    EXPECT_EQ(At(job.model, "PP-Enable_01"), "false");
    EXPECT_EQ(At(job.model, "PP-PageNumber_01"), "35");
    job.trays.trays.clear();
    job.Write();
    EXPECT_EQ(At(job.model, "PP-Enable_01"), "false");
}

// A page row's keys by its print type, paper source and marks.
TEST(FolioTicketKeys, PageRowKeys) {
    struct Case {
        const char* what;
        FolioRow row;
        Keys keys;
    };
    FolioRow conflicting = PageRow("3", "Single", "Tray2");
    conflicting.conflict = true;
    const Case cases[] = {
        {"a conflicting row is off but complete", conflicting,
         {{"PP-Enable_01", "false"}, {"PP-PrintType_01", "PRINT"}, {"PP-MediaType_01", "THICK2"}}},
        {"a punch without a print type", PageRow("3", "", "Tray2", "On", "On"),
         {{"PP-PunchSet_01", "3HOLES"}, {"PP-StapleSet_01", "-"}, {"PP-Duplex_01", "-"}, {"PP-MediaType_01", "-"},
          {"PP-PrintType_01", "-"}, {"PP-InputSlot_01", "TRAY2"}}},
        {"a source that is no tray", PageRow("3", "Single", "Manual"),
         {{"PP-InputSlot_01", "NOSET"}, {"PP-MediaType_01", "PLAIN"}, {"PP-Media2ndSide_01", "ON"},
          {"PP-MediaPrePunched_01", "OFF"}, {"PP-MediaWeight_01", "WEIGHT1"}, {"PP-MediaColor_01", "WHITE"}}},
        {"an unknown print type", PageRow("3", "Folded", "Tray2"),
         {{"PP-PrintType_01", "NOSET"}, {"PP-Duplex_01", "NOSET"}, {"PP-MediaType_01", "PLAIN"},
          {"PP-StapleSet_01", "NOSET"}}},
        {"Same prints as the job", PageRow("3", "Same", "Tray2"),
         {{"PP-Duplex_01", "OFF"}, {"PP-PrintType_01", "PRINT"}}},
        {"a blank sheet", PageRow("3", "Blank", "Tray1", "Same", "Same", "True"),
         {{"PP-PrintType_01", "BLANK"}, {"PP-Duplex_01", "OFF"}, {"PP-FinishStapling_01", "FINISH"},
          {"PP-MediaType_01", "PLAIN"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Job job;
        job.Rows({c.row});
        job.Write();
        ExpectKeys(job.model, c.keys);
    }
}

// How a row staples: by its print type, whether the list-edit dialog offers
// the staple position, its choice and the job's staple settings.  A blank
// sheet follows its own choice, not the mirror of whichever row was shown
// last ("PP-StapleSet" of the model dictionary).
TEST(FolioTicketKeys, StapleRule) {
    struct Case {
        const char* printType;
        bool enabled;
        const char* staple;
        const char* stapleSet;     // the job's
        const char* stapleOption;  // the job's
        const char* mirror;        // "PP-StapleSet" of the model dictionary
        const char* want;          // "-": no key
    };
    const Case cases[] = {
        {"Single", false, "Same", nullptr, "2Staples", nullptr, "DOUBLE"},
        {"Single", false, "Same", nullptr, nullptr, nullptr, "NOSET"},
        {"Double", false, "1StapleLeft", nullptr, nullptr, nullptr, "LEFT1"},
        {"Double", false, "On", nullptr, nullptr, nullptr, "NOSET"},
        {"Blank", false, "Same", nullptr, "CenterStaple", nullptr, "CENTER"},
        {"Single", true, "On", "False", "2Staples", nullptr, "RIGHT1"},
        {"Single", true, "On", "True", "2Staples", nullptr, "DOUBLE"},
        {"Single", true, "On", nullptr, "2Staples", nullptr, "NOSET"},
        {"Same", true, "Off", "True", "2Staples", nullptr, "OFF"},
        {"Double", true, "Same", nullptr, "1StapleLeft", nullptr, "LEFT1"},
        {"Double", true, "Weird", nullptr, nullptr, nullptr, "NOSET"},
        {"Blank", true, "On", "False", nullptr, "Off", "RIGHT1"},
        {"Blank", true, "Off", "True", "2Staples", "On", "OFF"},
        {"Blank", true, "Same", nullptr, "2Staples", nullptr, "DOUBLE"},
        {"Blank", true, "Weird", nullptr, "2Staples", "On", "-"},
        {"Folded", true, "On", "True", "2Staples", nullptr, "NOSET"},
    };
    Job job;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.printType) + " " + c.staple + (c.enabled ? " enabled" : ""));
        CFMutableDictionaryRef model = CFDictionaryCreateMutable();
        Set(model, {{"StapleSet", c.stapleSet}, {"StapleOption", c.stapleOption}, {"PP-StapleOption", "1StapleRight"},
                    {"PP-StapleSet", c.mirror}});
        job.Rows({PageRow("3", c.printType, "Tray1", c.staple)});
        EXPECT_EQ(At(job.WriteWith(model, c.enabled), "PP-StapleSet_01"), c.want);
    }
}

// How a row punches: by its choice and the job's punch settings, whatever
// its print type.
TEST(FolioTicketKeys, PunchRule) {
    struct Case {
        const char* punch;
        const char* punchSet;
        const char* punchOption;
        const char* want;
    };
    const Case cases[] = {
        {"Same", nullptr, "3holes", "3HOLES"}, {"Same", nullptr, nullptr, "NOSET"}, {"On", "False", "2holes", "4HOLES"},
        {"On", "True", "2holes", "2HOLES"},   {"On", nullptr, "2holes", "NOSET"},  {"Off", "True", "2holes", "OFF"},
        {"Weird", "True", "2holes", "NOSET"},
    };
    Job job;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.punch) + " " + (c.punchSet ? c.punchSet : "-"));
        CFMutableDictionaryRef model = CFDictionaryCreateMutable();
        Set(model, {{"PunchSet", c.punchSet}, {"PunchOption", c.punchOption}, {"PP-PunchOption", "4holes"}});
        job.Rows({PageRow("3", "", "", "Same", c.punch)});
        EXPECT_EQ(At(job.WriteWith(model, true), "PP-PunchSet_01"), c.want);
    }
}

// "PP-PageNumber" is the text's bytes in upper-case hexadecimal.
TEST(FolioTicketKeys, EncodedPageNumbers) {
    EXPECT_EQ(CFStringUTF8(FolioCreateEncodedPageNumber(CFSTR("3-5,7"))), "332D352C37");
    EXPECT_EQ(CFStringUTF8(FolioCreateEncodedPageNumber(CFSTR("F"))), "46");
    EXPECT_FALSE(FolioCreateEncodedPageNumber(CFSTR("")));
}
