// The walk over the printer's profile table against a real agent (snmpd)
// on a loopback port, with the GETs each case costs, and the merge of the
// rows into the usable and registered tables.
#include "TonalDialog.h"

#include "PDESnmp.h"

#include <gtest/gtest.h>

using snmptest::AgentValue;
using snmptest::ClientPort;
using snmptest::SilentPeer;
using snmptest::SnmpAgent;

namespace {

// The printer of the host scripts: an RGB profile kept on its disk (source
// 4), a built-in one (source 1, never registrable), a CMYK printer profile
// (source 2) and one from a source the table does not know (7); the queue's
// model.
std::vector<AgentValue> HostScriptPrinter() {
    return snmptest::ReadAgentOverrides(FixturePath("Snmp/Q7R-3-profiles.overrides"));
}

// Its rows as the tests vary them.
const std::vector<ProfileAnswer> kFourRows = {
    {1, "1", "2", "4", "sRGB Office", "office.icc", "6", "257"},  // availability: its low byte counts
    {2, "2", "2", "1", "Factory RGB", "factory.icc", "6", "1"},
    {3, "3", "3", "2", "Coated Press", "press.icc", "10", "1"},
    {4, "4", "1", "7", "Scanner", "scan.icc", "6", "1"},
};

std::vector<AgentValue> Join(std::vector<AgentValue> a, const std::vector<AgentValue>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void ModelCheckOn(const CFMutableDictionaryRef& root) { SetPrinterInfo(root, "ModelCheck", kCFBooleanTrue); }

void SetBaseOid(const CFMutableDictionaryRef& root, const char* column, const std::string& oid) {
    CFMutableDictionaryRef base = CFAsDictionary(CFDictionaryGetValue(TonalMIB(root), "BaseOid"));
    CFDictionarySetValue(base, column, CFSTR(oid));
}

// A column OID of the given length that the agent can serve.
std::string OidOfLength(size_t length) {
    std::string oid = "1.3.6.1.4.1.64999.9";
    while (oid.size() + 2 <= length) oid += ".1";
    if (oid.size() < length) oid += "0";  // ".10" keeps it a number
    return oid;
}

}  // namespace

TEST(ProfileWalk, TheTestPrintersRowsAndTheirMerge) {
    SnmpAgent agent(ClientPort(), HostScriptPrinter());
    TonalDialog d;
    ASSERT_TRUE(d.context);
    ProfileContext& c = *d.context;
    // Registered before: one that the printer has, one it has not, and one
    // that differs from a printer profile only in the case of its file name.
    UserProfileTable* rgb = ProfileContextGetDriverProfileTable(&c, kProfileTypeRGBColor);
    UserProfileTableAddItemWithParam(rgb, 2, CFSTR("office.icc"), CFSTR("sRGB Office"), CFSTR("Disk"));
    UserProfileTableAddItemWithParam(rgb, 2, CFSTR("own.icc"), CFSTR("Mine"), CFSTR("Disk"));
    UserProfileTableAddItemWithParam(rgb, 2, CFSTR("Scan.icc"), CFSTR("Scanner"), CFSTR("---"));

    EXPECT_TRUE(ProfileContextGetMibProfilesArgument(&c, d.session()));
    EXPECT_EQ(agent.requestCount(), 4 * 7 + 1);
    EXPECT_EQ(c.printerProfileCount, 4);
    EXPECT_EQ(CFStringUTF8(c.printerProfiles[2].location), "Disk");
    EXPECT_EQ(CFStringUTF8(c.printerProfiles[3].location), "---");  // source 7: the unknown source's name

    EXPECT_EQ(Entries(rgb), (std::vector<std::string>{"office.icc|sRGB Office|Disk|1", "own.icc|Mine|Disk|2",
                                                      "Scan.icc|Scanner|---|2"}));
    // The built-in profile is never offered; the registered one is not offered again.
    EXPECT_EQ(Entries(ProfileContextGetUsableProfileTable(&c, kProfileTypeRGBColor)),
              (std::vector<std::string>{"scan.icc|Scanner|---|1"}));
    EXPECT_EQ(Entries(ProfileContextGetUsableProfileTable(&c, kProfileTypeDestination)),
              (std::vector<std::string>{"press.icc|Coated Press|Disk|1"}));
    EXPECT_EQ(Entries(ProfileContextGetUsableProfileTable(&c, kProfileTypeSimulation)),
              (std::vector<std::string>{"press.icc|Coated Press|Disk|1"}));

    // A second walk that reads nothing empties the usable tables and leaves
    // the registered entries (and their kinds) as they are.
    agent.stop();
    SnmpAgent empty(ClientPort(), {});
    EXPECT_FALSE(ProfileContextGetMibProfilesArgument(&c, d.session()));
    EXPECT_EQ(empty.requestCount(), 1);
    EXPECT_EQ(c.printerProfileCount, 0);
    for (SInt32 type : {1, 2, 3}) EXPECT_EQ(UserProfileTableGetCount(ProfileContextGetUsableProfileTable(&c, type)), 0);
    EXPECT_EQ(Entries(rgb).size(), 3u);
    EXPECT_EQ(rgb->items[0].kind, 1);
}

// The GETs a walk costs, and how many rows it keeps, case by case.
TEST(ProfileWalk, WhereAWalkEnds) {
    std::vector<ProfileAnswer> many;
    for (SInt32 r = 1; r <= 22; ++r)
        many.push_back({r, std::to_string(r), "2", "4", "Name " + std::to_string(r), "p" + std::to_string(r) + ".icc",
                        "6", "1"});
    const std::vector<ProfileAnswer> two = {kFourRows[0], kFourRows[2]};
    auto withRow2 = [&](std::vector<AgentValue> row2) {
        return Join(ProfileAgentValues({two[0]}), row2);
    };
    const auto row2 = [](int column, const char* type, const char* value) {
        return AgentValue{ProfileOid(column, 2), type, value};
    };
    std::vector<AgentValue> row2Values = ProfileAgentValues({{2, "2", "3", "2", "Coated", "press.icc", "10", "1"}});
    auto replacing = [&](int column, AgentValue value) {
        std::vector<AgentValue> values = ProfileAgentValues({two[0]});
        for (const AgentValue& v : row2Values)
            if (v.oid != ProfileOid(column, 2)) values.push_back(v);
        values.push_back(std::move(value));
        return values;
    };
    struct Case {
        const char* name;
        std::vector<AgentValue> served;
        SnmpDialog::Customize edit;
        int gets;
        SInt32 rows;
    } cases[] = {
        {"twenty rows and more: all twenty", ProfileAgentValues(many), {}, 140, 20},
        {"an empty table", {}, {}, 1, 0},
        {"no file name in row 2", withRow2({row2(1, "integer", "2"), row2(2, "integer", "3"), row2(3, "integer", "2"),
                                           row2(4, "octet_str", "\"Coated\"")}),
         {}, 7 + 5, 1},
        {"an OCTET STRING as the class", replacing(2, row2(2, "octet_str", "\"3\"")), {}, 7 + 2, 1},
        {"an INTEGER as the name", replacing(4, row2(4, "integer", "5")), {}, 7 + 4, 1},
        {"a Gauge32 as the availability", replacing(7, row2(7, "gauge", "1")), {}, 7 + 7, 1},
        {"a column OID of 124 characters: nothing sent", ProfileAgentValues(two),
         [](const CFMutableDictionaryRef& root) { SetBaseOid(root, "ProfileIndex", OidOfLength(124)); }, 0, 0},
        {"a row OID of 127 characters is asked",
         Join(ProfileAgentValues(two), {{OidOfLength(123) + ".1.1", "integer", "1"}}),
         [](const CFMutableDictionaryRef& root) { SetBaseOid(root, "ProfileIndex", OidOfLength(123)); }, 7 + 1, 1},
        {"a column that is not configured",
         ProfileAgentValues(two),
         [](const CFMutableDictionaryRef& root) {
             CFDictionaryRemoveValue(CFAsDictionary(CFDictionaryGetValue(TonalMIB(root), "BaseOid")), "ProfileFileName");
         },
         4, 0},
        {"the profile table switched off", ProfileAgentValues(two),
         [](const CFMutableDictionaryRef& root) { CFDictionarySetValue(TonalMIB(root), "Enable", kCFBooleanFalse); }, 0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SnmpAgent agent(ClientPort(), c.served);
        TonalDialog d(c.edit);
        ASSERT_TRUE(d.context);
        EXPECT_EQ(ProfileContextGetMibProfilesArgument(d.context.get(), d.session()), c.rows > 0);
        EXPECT_EQ(agent.requestCount(), c.gets);
        EXPECT_EQ(d.context->printerProfileCount, c.rows);
        if (c.rows > 0) {
            EXPECT_EQ(d.context->printerProfiles[0].availability, 1);
        }
    }
}

// The model check decides whether the printer is walked at all.
TEST(ProfileWalk, TheModelCheckComesFirst) {
    struct Case {
        const char* name;
        std::vector<AgentValue> served;
        bool modelCheck;
        ProfileReadResult result;
        int gets;
    } cases[] = {
        {"the queue's model", HostScriptPrinter(), true, ProfileReadResult::kRead, 1 + 29},
        {"another model", Join({ModelAnswer("Quorvel Q7R-3 Plus")}, ProfileAgentValues(kFourRows)), true,
         ProfileReadResult::kNotAsked, 1},
        {"no model check", ProfileAgentValues(kFourRows), false, ProfileReadResult::kRead, 29},
        {"the queue's model without profiles", {ModelAnswer()}, true, ProfileReadResult::kNothingRead, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SnmpAgent agent(ClientPort(), c.served);
        TonalDialog d([&](const CFMutableDictionaryRef& root) {
            if (c.modelCheck) ModelCheckOn(root);
        });
        EXPECT_EQ(ProfileContextReadPrinterArgument(d.context.get(), d.session()), c.result);
        EXPECT_EQ(agent.requestCount(), c.gets);
    }
    EXPECT_EQ(ProfileContextReadPrinterArgument(nullptr, nullptr), ProfileReadResult::kNotAsked);
}

// A printer that never answers costs one GET's tries: with the model check
// on that GET is the check's and no walk follows.
TEST(ProfileWalk, APrinterThatNeverAnswers) {
    for (bool modelCheck : {true, false}) {
        SCOPED_TRACE(modelCheck ? "model check" : "no model check");
        SilentPeer peer(ClientPort());
        TonalDialog d([&](const CFMutableDictionaryRef& root) {
            SetShortSnmpTimeout(root);
            if (modelCheck) ModelCheckOn(root);
        });
        const ProfileReadResult result = ProfileContextReadPrinterArgument(d.context.get(), d.session());
        EXPECT_EQ(result, modelCheck ? ProfileReadResult::kNotAsked : ProfileReadResult::kNothingRead);
        EXPECT_EQ(peer.drain(), 1 + 1);  // "Count" retries and the first try
        EXPECT_EQ(d.context->printerProfileCount, 0);
    }
}

// Names and file names as the printer sends them: cut to their fields
// without splitting a character, control characters dropped, a file name
// that is no UTF-8 never offered.
TEST(ProfileWalk, PrinterTextIsCutWholeAndCleaned) {
    const std::string a32(32, 'n'), a64(64, 'f');
    const std::string kana = "\xE3\x82\xAB";  // one character, three bytes
    std::string elevenKana, twentyTwoKana;
    for (int i = 0; i < 11; ++i) elevenKana += kana;
    for (int i = 0; i < 22; ++i) twentyTwoKana += kana;
    struct Case {
        const char* what;
        std::string name, fileName;
        std::string keptName, keptFileName;  // "-" for none
        bool offered;
    } cases[] = {
        {"32 bytes", a32, a64, a32, a64, true},
        {"33 and 65 bytes", a32 + "x", a64 + "y", a32, a64, true},
        {"40 and 70 bytes", a32 + "12345678", a64 + "123456", a32, a64, true},
        {"multibyte names cut back to whole characters", elevenKana, twentyTwoKana, elevenKana.substr(0, 30),
         twentyTwoKana.substr(0, 63), true},
        {"multibyte names that fit", kana + "RGB", kana + ".icc", kana + "RGB", kana + ".icc", true},
        {"control characters", "Office\x07\x1B[1m\x7F" + std::string("\xC2\x85") + "RGB", "tab\there.icc",
         "Office[1mRGB", "tabhere.icc", true},
        {"a name that is no UTF-8", "bad \xFF name", "ok.icc", "-", "ok.icc", true},
        {"a file name that is no UTF-8", "Fine", "bad\xFE.icc", "Fine", "-", false},
        {"a served empty name", kServedEmpty, "empty.icc", "", "empty.icc", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SnmpAgent agent(ClientPort(), ProfileAgentValues({{1, "1", "2", "4", c.name, c.fileName, "6", "1"}}));
        TonalDialog d;
        ASSERT_TRUE(ProfileContextGetMibProfilesArgument(d.context.get(), d.session()));
        const MibProfile& row = d.context->printerProfiles[0];
        EXPECT_EQ(row.name ? CFStringUTF8(row.name) : "-", c.keptName);
        EXPECT_EQ(row.fileName ? CFStringUTF8(row.fileName) : "-", c.keptFileName);
        const UserProfileTable* usable = ProfileContextGetUsableProfileTable(d.context.get(), kProfileTypeRGBColor);
        ASSERT_EQ(UserProfileTableGetCount(usable), c.offered ? 1 : 0);
        if (c.offered) {
            EXPECT_EQ(CFStringUTF8(usable->items[0].profileName), c.keptName == "-" ? "" : c.keptName);
        }
    }
}

// The type filters of "ProfileTypeTable" and the location names of
// "ProfileSourceTable".
TEST(ProfileWalk, FiltersAndLocations) {
    const std::vector<ProfileAnswer> rows = {
        {1, "1", "3", "4", "Printer CMYK", "cmyk.icc", "10", "1"},
        {2, "2", "3", "5", "Printer RGB", "prgb.icc", "6", "1"},
        {3, "3", "2", "0", "Monitor", "mon.icc", "6", "1"},
    };
    auto filter = [](const char* type, std::vector<const char*> classes, std::vector<const char*> spaces, bool both) {
        return [=](const CFMutableDictionaryRef& root) {
            CFMutableDictionaryRef table = CFDictionaryCreateMutable(), entry = CFDictionaryCreateMutable();
            CFMutableArrayRef c = CFArrayCreateMutable(), s = CFArrayCreateMutable();
            for (const char* n : classes) CFArrayAppendValue(c, CFSTR(n));
            for (const char* n : spaces) CFArrayAppendValue(s, CFSTR(n));
            CFArrayAppendValue(c, CFNumberCreateInt(3));  // no string: skipped
            CFDictionarySetValue(entry, "ProfileClass", c);
            if (both) CFDictionarySetValue(entry, "ProfileColorSpace", s);
            CFDictionarySetValue(table, type, entry);
            CFDictionarySetValue(TonalMIB(root), "ProfileTypeTable", table);
            CFMutableDictionaryRef sources = CFDictionaryCreateMutable(), flash = CFDictionaryCreateMutable(),
                                   unknown = CFDictionaryCreateMutable();
            CFDictionarySetValue(flash, "Name", CFSTR("fLASH"));   // another case: "Flash"
            CFDictionarySetValue(unknown, "Name", CFSTR("Cloud"));  // no location: "---"
            CFDictionarySetValue(sources, "downLoadFlashROM", flash);
            CFDictionarySetValue(sources, "unknown", unknown);
            CFDictionarySetValue(TonalMIB(root), "ProfileSourceTable", sources);
        };
    };
    struct Case {
        const char* what;
        SnmpDialog::Customize edit;
        std::vector<std::string> rgb;
    } cases[] = {
        {"printer CMYK only", filter("RGBColor", {"prtr", "mntr", "bogus"}, {"Cmyk"}, true),
         {"cmyk.icc|Printer CMYK|---|1"}},
        {"no colour-space list: no filter", filter("RGBColor", {"prtr"}, {}, false),
         {"cmyk.icc|Printer CMYK|---|1", "prgb.icc|Printer RGB|Flash|1"}},
        {"monitor class, RGB", filter("RGBColor", {"MNTR"}, {"rgb"}, true), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SnmpAgent agent(ClientPort(), ProfileAgentValues(rows));
        TonalDialog d(c.edit);
        ASSERT_TRUE(ProfileContextGetMibProfilesArgument(d.context.get(), d.session()));
        // The monitor profile's source is unknown (0): never registrable.
        EXPECT_EQ(Entries(ProfileContextGetUsableProfileTable(d.context.get(), kProfileTypeRGBColor)), c.rgb);
        // The other types have no filter here: both registrable rows pass.
        EXPECT_EQ(UserProfileTableGetCount(ProfileContextGetUsableProfileTable(d.context.get(), kProfileTypeDestination)), 2);
    }
}
