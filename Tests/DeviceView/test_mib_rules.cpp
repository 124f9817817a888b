// The rules that turn a printer's SNMP answers into an installed choice:
// conditions, programs and the table read from an option's "MIB" entry.
#include "CF/PropertyList.h"
#include "PDEConstraintWords.h"
#include "PDEMibRules.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The installed-option programs, on the conditions' own words.
TEST(InstalledOptionRules, ConditionsAndPrograms) {
    MibOidCondition andFour{0, IDENT_AND, 4, "", 2};
    const std::vector<bool> answered{true, true, true};
    const std::vector<std::string> noTexts(3);
    EXPECT_TRUE(DeviceViewJudgementSingleCondition(andFour, {6, 0, 0}, noTexts, answered));
    EXPECT_FALSE(DeviceViewJudgementSingleCondition(andFour, {8, 0, 0}, noTexts, answered));
    MibOidCondition beyond{7, IDENT_EQU, 0, "", 2};
    EXPECT_FALSE(DeviceViewJudgementSingleCondition(beyond, {0, 0, 0}, noTexts, answered));
    MibOidCondition text{1, IDENT_EQU, 0, "A4", 4};
    EXPECT_TRUE(DeviceViewJudgementSingleCondition(text, {0, 0, 0}, {"", "A4", ""}, answered));
    EXPECT_FALSE(DeviceViewJudgementSingleCondition(text, {0, 0, 0}, {"", "A4", ""}, {true, false, true}));

    // (c0 and c1) or not c2, over every combination.
    MibOidItem item;
    for (SInt32 row = 0; row < 3; ++row) item.conditions.push_back({row, IDENT_EQU, 1, "", 2});
    item.program = {0, 1, IDENT_AND, IDENT_PUSH, 2, IDENT_NOT, IDENT_POP, IDENT_OR};
    for (int bits = 0; bits < 8; ++bits) {
        const bool c0 = bits & 1, c1 = bits & 2, c2 = bits & 4;
        EXPECT_EQ(DeviceViewEvaluateItem(item, {c0, c1, c2}, noTexts, answered), (c0 && c1) || !c2) << bits;
    }
    struct Case {
        std::vector<SInt32> program;
        bool chosen;
    } cases[] = {
        {{}, false},                    // an empty program chooses nothing
        {{0, IDENT_NONE, IDENT_NOT}, true},  // NONE ends the program
        {{30}, false},                  // no such condition
        {{-1}, false},
        {{5}, false},                   // beyond the item's conditions
    };
    for (const Case& c : cases) {
        item.program = c.program;
        EXPECT_EQ(DeviceViewEvaluateItem(item, {1, 1, 1}, noTexts, answered), c.chosen);
    }
}

// An option's entry as PDECustomize.plist carries it: words become codes,
// texts are cut at their limits without splitting a character, each OID row
// takes the value type of the conditions that read it, and values of the
// wrong type count as absent.
TEST(InstalledOptionRules, EntryFromTheOptionDictionary) {
    const std::string name45 = std::string(39, 'N') + "\xC3\xA4" + "tail";
    const std::string plist = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>Enable</key><true/>
  <key>OID</key><array><string>1.3.6.1.4.1.64999.2.1.0</string><integer>7</integer><string>1.3.6.1.2.1.1.5.0</string></array>
  <key>item</key><array>
    <dict><key>Name</key><string>)" + name45 + R"(</string>
      <key>Conditions</key><array>
        <dict><key>OID_Entry</key><integer>0</integer><key>Operation</key><string>IDENT_AND</string>
              <key>Value</key><integer>4</integer></dict>
        <dict><key>OID_Entry</key><integer>1</integer><key>Operation</key><string>IDENT_EQU</string>
              <key>ValueType</key><string>STRING</string><key>Value</key><string>A4</string></dict>
        <dict><key>OID_Entry</key><string>2</string><key>Operation</key><string>Bogus</string></dict>
      </array>
      <key>Conditions2nd</key><array><string>0</string><string>1</string><string>IDENT_AND</string></array></dict>
    <dict><key>Name</key><string>None</string></dict>
  </array>
  <key>DEBUG</key><dict><key>Values</key><array><integer>5</integer><string>x</string></array>
    <key>DispEnable</key><true/></dict>
</dict></plist>)";
    PListReadResult read = CFPropertyListCreateFromXMLData(plist);
    ASSERT_TRUE(CFAsDictionary(read.value));
    std::unique_ptr<MibOidTable> table(DeviceViewCreateMibOidEntry(CFAsDictionary(read.value), "OptionFinisher"));
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->Enable);
    EXPECT_EQ(table->keyword, "OptionFinisher");
    ASSERT_EQ(table->items.size(), 2u);
    const MibOidItem& first = table->items[0];
    EXPECT_EQ(first.Name, std::string(39, 'N')) << "cut before the two-byte character";
    ASSERT_EQ(first.conditions.size(), 3u);
    EXPECT_EQ(first.conditions[0].Operation, IDENT_AND);
    EXPECT_EQ(first.conditions[0].intValue, 4);
    EXPECT_EQ(first.conditions[1].valueType, 4);
    EXPECT_EQ(first.conditions[1].stringValue, "A4");
    EXPECT_EQ(first.conditions[2].OID_Entry, 0) << "a text is no row number";
    EXPECT_EQ(first.conditions[2].Operation, 0) << "an unknown word is no operation";
    EXPECT_EQ(first.program, (std::vector<SInt32>{0, 1, IDENT_AND}));
    ASSERT_EQ(table->oids.size(), 2u) << "a number is no OID";
    EXPECT_EQ(table->oids[0].valueType, 2);
    EXPECT_EQ(table->oids[1].valueType, 4);
    EXPECT_EQ(table->debugValues, (std::vector<SInt32>{5, 0}));
    EXPECT_TRUE(table->DispEnable);
    EXPECT_FALSE(table->LoopBackEnable);

    // The first item chooses with bit 4 set and "A4" on the second row.
    const std::vector<bool> answered{true, true};
    EXPECT_TRUE(DeviceViewEvaluateItem(first, {6, 0}, {"", "A4"}, answered));
    EXPECT_FALSE(DeviceViewEvaluateItem(first, {6, 0}, {"", "A3"}, answered));
    // Fewer answers than rows: the conditions on missing rows do not hold.
    EXPECT_FALSE(DeviceViewEvaluateItem(first, {6, 0}, {""}, {true}));

    // A disabled option keeps nothing else.
    std::unique_ptr<MibOidTable> off(DeviceViewCreateMibOidEntry(CFDictionaryCreateMutable(), "X"));
    EXPECT_FALSE(off->Enable);
    EXPECT_TRUE(off->items.empty());
}

}  // namespace
