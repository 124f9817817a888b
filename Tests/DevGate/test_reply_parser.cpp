// The XML tree searches and the table-driven reply mapping.
#include "DVGTReplyMapper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace {

// The length is passed along with the pointer, so the parser gets its end from the size and not
// from a terminator. The result converts to false when the text is refused, so tests that expect a
// document assert on the tree before they search it.
DVGTXmlTree Parse(const std::string& s) { return DVGTXmlTree::Parse(s.data(), s.size()); }

// Runs parsing, element search and field mapping in one call, with the same fourth argument in
// every use. The tests below pin the result codes: 0 for a mapped record, -1 for text that is not
// XML, -2 for a document without the element, and -50 for null data.
SInt32 Map(const std::string& xml, const char* element, void* record) {
    return GetStructFromRes(xml.data(), xml.size(), element, -1, record);
}

// Puts the fields inside a full envelope with declared prefixes, so the mapper has to find the
// reply element two levels below the root. The inner text goes in as it stands; a test that wants
// "&" or "<" in a value must escape it itself.
std::string Auth(const std::string& inner) {
    return "<e:Envelope xmlns:e=\"x\"><e:Body><m:AppResGetAuthCapability xmlns:m=\"y\">" + inner +
           "</m:AppResGetAuthCapability></e:Body></e:Envelope>";
}

// Unlike the envelope above, the reply element is the root here and its "m:" prefix is never
// declared. The mapper tests therefore also require that an undeclared prefix does not make the
// document fail.
std::string Middle(const std::string& inner) {
    return "<m:AppResGetMiddleServerSetting>" + inner + "</m:AppResGetMiddleServerSetting>";
}

TEST(XmlTree, ChildSearchIsDepthFirstAndSkipsInsideSkippedMatches) {
    // In document order the "b" elements are "1", "inner", "2" and "3". "inner" precedes "2"
    // because the outer "a" is searched to its full depth before its sibling "c" is entered.
    auto t = Parse("<r><a><b>1</b><a><b>inner</b></a></a><c><b>2</b></c><b>3</b></r>");
    ASSERT_TRUE(t);
    // Elements of another name are searched inside, so the inner "b" comes second.
    struct { SInt32 index; const char* text; } cases[] = {{0, "1"}, {1, "inner"}, {2, "2"}, {3, "3"}, {4, nullptr}};
    for (auto c : cases) {
        // The index is passed by address, so each search works on its own copy and the case table
        // stays as written.
        SInt32 index = c.index;
        DVGTXmlTree found;
        // The result is 0 for index 4 as well, where no "b" is left. A miss is not an error; the
        // caller can tell it only by the empty tree.
        EXPECT_EQ(getXmlTreeChildFromTree(t, "b", &index, &found), 0);
        std::string text;
        if (c.text) {
            ASSERT_TRUE(found) << c.index;
            getXmlTagTextFromTree(found, &text);
            EXPECT_EQ(text, c.text);
        } else {
            EXPECT_FALSE(found);
        }
    }
    // The second "a" lies inside the first: a skipped match is not searched.
    SInt32 index = 1;
    DVGTXmlTree found;
    // Index 0 would be the outer "a". Skipping it skips its whole subtree, the inner "a" included,
    // and neither "c" nor the last "b" holds another, so the search ends empty.
    getXmlTreeChildFromTree(t, "a", &index, &found);
    EXPECT_FALSE(found);
    EXPECT_EQ(getXmlTreeChildFromTree(t, nullptr, &index, &found), -50);
}

// The one-walk search finds exactly what the indexed search finds, index by
// index, and stops at its count.
TEST(XmlTree, ChildrenInOneWalkMatchTheIndexedSearch) {
    // The last "b" contains another "b", which adds the skipped-match rule to the comparison:
    // "nested" lies inside a match and is not counted. That leaves one "a", five "b" and one "c",
    // while "none" covers a name with no match.
    auto t = Parse("<r><a><b>1</b><a><b>inner</b></a></a><c><b>2</b></c><b>3</b><b><b>nested</b></b></r>");
    ASSERT_TRUE(t);
    for (const char* name : {"a", "b", "c", "none"}) {
        const std::vector<DVGTXmlTree> all = getXmlTreeChildrenFromTree(t, name, 100);
        // The loop runs one step past the list on purpose. At i equal to the size the indexed
        // search must come back empty, which proves that the one-walk list stopped neither early
        // nor late. For "none" this is the only step.
        for (SInt32 i = 0; i <= SInt32(all.size()); ++i) {
            SInt32 index = i;
            DVGTXmlTree one;
            getXmlTreeChildFromTree(t, name, &index, &one);
            // Nodes are compared by identity and not by text, so two different elements with equal
            // content could not pass for each other.
            if (size_t(i) == all.size()) EXPECT_FALSE(one) << name << i;
            else EXPECT_EQ(one.node(), all[size_t(i)].node()) << name << i;
        }
    }
    // A limit equal to the number of matches returns them all, and a smaller one cuts the list. A
    // limit of 0 or a null name gives an empty list, with no error code as in the indexed search.
    EXPECT_EQ(getXmlTreeChildrenFromTree(t, "b", 5).size(), 5u);
    EXPECT_EQ(getXmlTreeChildrenFromTree(t, "b", 2).size(), 2u);
    EXPECT_TRUE(getXmlTreeChildrenFromTree(t, "b", 0).empty());
    EXPECT_TRUE(getXmlTreeChildrenFromTree(t, nullptr, 5).empty());
}

TEST(XmlTree, ValueSearchNamesAndTexts) {
    // The third "x" in the document holds only an empty element and no text. The value search does
    // not count it, so index 2 already means the fourth "x" and index 3 finds nothing.
    auto t = Parse("<r><x>one</x><y><x>two</x></y><x><z/></x><x>a &amp; &lt;b&gt; &#x41;</x></r>");
    std::optional<std::string> v;
    getXmlValueFromTree(t, "x", 0, &v);
    EXPECT_EQ(v, "one");
    getXmlValueFromTree(t, "x", 1, &v);
    EXPECT_EQ(v, "two");
    getXmlValueFromTree(t, "x", 2, &v);
    EXPECT_EQ(v, "a & <b> A");
    // The value still holds the text of the previous call. It must be empty afterwards, so a miss
    // clears the output and an old result cannot be taken for a new one.
    getXmlValueFromTree(t, "x", 3, &v);
    EXPECT_FALSE(v);
    EXPECT_EQ(getXmlValueFromTree(DVGTXmlTree(), "x", 0, &v), -50);

    std::string name;
    EXPECT_EQ(getXmlRootTagNameFromTree(t, &name), -2);  // the document node is no element
    SInt32 i = 0;
    DVGTXmlTree y;
    getXmlTreeChildFromTree(t, "y", &i, &y);
    EXPECT_EQ(getXmlRootTagNameFromTree(y, &name), 0);
    EXPECT_EQ(name, "y");
    // "y" has only an element child; the text "two" belongs to the "x" below it. The text of a tag
    // is thus its own and is not collected from deeper levels. The old content shows that the
    // output is emptied even when the call reports -2.
    std::string text = "stale";
    EXPECT_EQ(getXmlTagTextFromTree(y, &text), -2);
    EXPECT_EQ(text, "");
    EXPECT_EQ(getXmlTagTextFromTree(DVGTXmlTree(), &text), -50);
}

TEST(XmlTree, RejectsWhatIsNotXmlAndExpandsNoOutsideEntities) {
    // The cases cover empty input, plain text, a wrongly closed element, a declaration without a
    // root, a lone byte order mark, text before the root, two roots, and text after the root. A
    // parser that recovers from errors would accept some of them.
    for (const char* bad : {"", "not xml", "<a><b></a>", "<?xml version=\"1.0\"?>", "\xEF\xBB\xBF", "text <a/>",
                            "<a/><b/>", "<a/>tail"}) {
        EXPECT_FALSE(Parse(bad)) << bad;
    }
    auto t = Parse("<!DOCTYPE r [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><r><x>&e;</x></r>");
    // Two outcomes are allowed: the document is refused, or it is parsed without the file's
    // content in "x". The search looks for "root" because that account name normally stands in the
    // named file.
    if (t) {
        std::optional<std::string> v;
        getXmlValueFromTree(t, "x", 0, &v);
        EXPECT_TRUE(!v || v->find("root") == std::string::npos);
    }
}

TEST(ReplyMapper, AuthCapabilityFieldsAndConversions) {
    AuthCapability a;
    // The record starts full of non-zero bytes. Fields the reply does not name, such as TrackType
    // and the second ServerName, can then read as empty only if the mapper clears the record
    // itself.
    std::memset(&a, 0x5A, sizeof a);
    std::string xml = Auth(
        "<EntryEnable>true</EntryEnable><MaxEntry>1000</MaxEntry><MaxAuth>-3</MaxAuth><MaxTrack>0x10</MaxTrack>"
        "<AuthType>MiddleServer</AuthType><AuthType>Second</AuthType>"
        "<AuthenticationServerInfoList_in_AuthCapability><ArraySize>2</ArraySize>"
        "<AuthenticationServerInfo_in_AuthCapability><Index>010</Index><ServerName>A &amp; B</ServerName>"
        "</AuthenticationServerInfo_in_AuthCapability><AuthenticationServerInfo_in_AuthCapability><Index>7</Index>"
        "</AuthenticationServerInfo_in_AuthCapability></AuthenticationServerInfoList_in_AuthCapability>"
        "<Public>True</Public><BoxAdmin>true</BoxAdmin><MiddleServerRenewalFlag>1</MiddleServerRenewalFlag>");
    ASSERT_EQ(Map(xml, kDVGTResGetAuthCapability, &a), 0);
    EXPECT_TRUE(a.EntryEnable);
    EXPECT_EQ(a.MaxEntry, 1000);
    EXPECT_EQ(a.MaxAuth, -3);
    EXPECT_EQ(a.MaxTrack, 0);  // decimal field: "0x10" reads as 0
    EXPECT_STREQ(a.AuthType, "MiddleServer");  // a repeated single field keeps the first
    EXPECT_EQ(a.AuthenticationServerInfoList.ArraySize, 2);
    // The text "010" gives 10 here but 8 in a field of type 3, which honours the octal prefix.
    // Changing a field's type in the mapping table can therefore change its value for the same
    // reply.
    EXPECT_EQ(a.AuthenticationServerInfoList.AuthenticationServerInfo[0].Index, 10);  // type 4 is decimal
    EXPECT_STREQ(a.AuthenticationServerInfoList.AuthenticationServerInfo[0].ServerName, "A & B");
    EXPECT_EQ(a.AuthenticationServerInfoList.AuthenticationServerInfo[1].Index, 7);
    EXPECT_STREQ(a.AuthenticationServerInfoList.AuthenticationServerInfo[1].ServerName, "");  // cleared
    EXPECT_STREQ(a.TrackType, "");
    EXPECT_FALSE(a.Public);  // only "true" counts
    EXPECT_TRUE(a.BoxAdmin);
    EXPECT_EQ(a.MiddleServerRenewalFlag, 1);
}

TEST(ReplyMapper, TextsAreCutToTheirFieldAtACharacterBoundary) {
    // AuthType keeps at most 31 bytes before its terminator. With 30 bytes and a 2-byte character
    // the text needs 32, so the whole character goes and 30 remain; 28 bytes and a 3-byte
    // character make exactly 31 and stay. Text above the element limit is a separate case: 1100
    // bytes are not cut to 31 but dropped.
    struct Case {
        std::string text;
        std::string stored;
    } cases[] = {
        {std::string(40, 'x'), std::string(31, 'x')},
        {std::string(30, 'x') + "\xC3\xA9" + "y", std::string(30, 'x')},          // 2-byte character over the end
        {std::string(29, 'x') + "\xE3\x81\x82" + "y", std::string(29, 'x')},      // 3-byte character over the end
        {std::string(28, 'x') + "\xE3\x81\x82" + "y", std::string(28, 'x') + "\xE3\x81\x82"},  // fits exactly
        {std::string(1100, 'z'), ""},  // longer than any element text: empty
    };
    for (const auto& c : cases) {
        AuthCapability a;
        ASSERT_EQ(Map(Auth("<AuthType>" + c.text + "</AuthType>"), kDVGTResGetAuthCapability, &a), 0);
        EXPECT_EQ(std::string(a.AuthType), c.stored) << c.text.size();
    }
}

TEST(ReplyMapper, MissingElementAndNotXml) {
    AuthCapability a;
    // This document is well formed but holds another reply, hence -2. The next one is never
    // closed, hence -1. Callers can tell an unexpected reply from a body that is no XML at all.
    EXPECT_EQ(Map("<x><m:AppResOther/></x>", kDVGTResGetAuthCapability, &a), -2);
    EXPECT_EQ(Map("<ErrorDetails>Device busy", kDVGTResGetAuthCapability, &a), -1);
    EXPECT_EQ(GetStructFromRes(nullptr, 0, kDVGTResGetAuthCapability, -1, &a), -50);
    PrinterEncryptionSetting p;
    // The element inside the reply has the same name as the record's only nested structure, and
    // the values go into that inner level. Entities are decoded before storing, so "w&lt;1&gt;"
    // becomes "w<1>".
    ASSERT_EQ(Map("<m:AppResGetPrinterEncryptionSetting><PrinterEncryptionSetting><Type>AES</Type>"
                  "<EncryptionWord>w&lt;1&gt;</EncryptionWord></PrinterEncryptionSetting>"
                  "</m:AppResGetPrinterEncryptionSetting>",
                  kDVGTResGetPrinterEncryptionSetting, &p),
              0);
    EXPECT_STREQ(p.PrinterEncryptionSetting.Type, "AES");
    EXPECT_STREQ(p.PrinterEncryptionSetting.EncryptionWord, "w<1>");
}

TEST(ReplyMapper, SameNameRunsFillArraysAndRestartAfterAnotherElement) {
    auto m = std::make_unique<MiddleServerSetting>();
    std::string controls = "<ControlList><Control><Id>A</Id></Control><Control><Id>B</Id></Control>"
                           "<ArraySize>3</ArraySize><Control><Id>C</Id></Control></ControlList>";
    // "A" goes to entry 0 and "B" to entry 1. ArraySize ends the run, so "C" goes to entry 0 and
    // replaces "A", while "B" stays. The size of 3 is the reply's own figure and not a count of
    // stored entries.
    ASSERT_EQ(Map(Middle(controls), kDVGTResGetMiddleServerSetting, m.get()), 0);
    EXPECT_STREQ(m->ControlList.Control[0].Id, "C");  // the third run starts at entry 0 again
    EXPECT_STREQ(m->ControlList.Control[1].Id, "B");
    EXPECT_EQ(m->ControlList.ArraySize, 3);

    std::string selections = "<ControlList><Control><Type>6</Type><StaticSelectionControl><SelectionList>"
                             "<ArraySize>25</ArraySize>";
    for (int i = 0; i < 25; ++i) selections += "<Selection><Id>S" + std::to_string(i) + "</Id></Selection>";
    selections += "</SelectionList></StaticSelectionControl></Control></ControlList>";
    ASSERT_EQ(Map(Middle(selections), kDVGTResGetMiddleServerSetting, m.get()), 0);
    const auto& list = m->ControlList.Control[0].StaticSelectionControl.SelectionList;
    // The declared size stays 25 although only S0 to S19 are stored. Code that walks the list must
    // stop at the room of the array as well as at ArraySize, or it reads past entry 19.
    EXPECT_EQ(list.ArraySize, 25);
    EXPECT_STREQ(list.Selection[19].Id, "S19");  // at most 20 kept, nothing beyond
}

TEST(ReplyMapper, NumericBasesAndPrinterSpellings) {
    auto m = std::make_unique<MiddleServerSetting>();
    std::string xml = Middle(
        "<Language>en</Language><ControlList><ArraySize>2</ArraySize>"
        "<Control><Name>010</Name><Type>0x9</Type><StringSelectionControl><KeyBoarType>0x3</KeyBoarType>"
        "<Min>010</Min><Max>300</Max></StringSelectionControl>"
        "<SearchStringControl><KeyBoardType>2</KeyBoardType></SearchStringControl>"
        "<NumericControl><Value>-12</Value><Min>0x10</Min><Max>99999999999</Max></NumericControl>"
        "<DateAndTimeControl><Value><Year>2026</Year><Month>07</Month><TimeZone><Hour>+09</Hour></TimeZone>"
        "</Value></DateAndTimeControl></Control></ControlList>"
        "<Screen><Id>S1</Id><Autheintication><Title>T</Title><ExtensionSetting><Id>E</Id><Name>N</Name>"
        "</ExtensionSetting></Autheintication><Authentication><Title>wrong</Title></Authentication></Screen>");
    // Elements match by their exact spelling in the mapping table. "KeyBoarType" and
    // "Autheintication" fill the fields KeyBoardType and Authentication, while the elements
    // spelled like the fields are ignored. Altering those table names would lose values from
    // replies written this way.
    ASSERT_EQ(Map(xml, kDVGTResGetMiddleServerSetting, m.get()), 0);
    const auto& c = m->ControlList.Control[0];
    EXPECT_EQ(c.Name, 8);  // type 3 reads "010" as octal
    EXPECT_EQ(c.Type, 9);
    EXPECT_EQ(c.StringSelectionControl.KeyBoardType, 3);
    EXPECT_EQ(c.StringSelectionControl.Min, 8);
    // The field is one byte wide, so 300 wraps to 44 and is not limited to 255.
    EXPECT_EQ(c.StringSelectionControl.Max, 300 & 0xFF);
    EXPECT_EQ(c.SearchStringControl.KeyBoardType, 0);  // only the printer's spelling is taken
    EXPECT_EQ(c.NumericControl.Value, -12);
    // A signed field of this kind reads decimal only: "0x10" stops at the "x" and gives 0, whereas
    // the one-byte fields above take the same prefix as hexadecimal.
    EXPECT_EQ(c.NumericControl.Min, 0);
    EXPECT_EQ(c.DateAndTimeControl.Value.Year, 2026);
    EXPECT_STREQ(c.DateAndTimeControl.Value.Month, "07");
    // Date parts other than the year are kept as text, so the sign and the leading zero survive
    // the mapping. They are dropped later, when the screen goes through its dictionary form.
    EXPECT_STREQ(c.DateAndTimeControl.Value.TimeZone.Hour, "+09");
    EXPECT_STREQ(m->Screen.Authentication.Title, "T");
    EXPECT_STREQ(m->Screen.Authentication.ExtensionSetting.Name, "N");
    EXPECT_STREQ(m->Language, "en");
}

TEST(ReplyMapper, ValueConversionsByType) {
    struct Case {
        SInt32 type;
        const char* text;
        uint64_t expected;  // the stored bytes, read back in the field's width
    } cases[] = {
        {kDVGTTypeUInt8, "0x10", 16},   {kDVGTTypeUInt8, "010", 8},     {kDVGTTypeUInt8, "257", 1},
        {kDVGTTypeSInt16, "010", 10},   {kDVGTTypeSInt16, "70000", uint16_t(70000)},
        {kDVGTTypeUInt16, "0x10", 16},  {kDVGTTypeUInt16, "junk", 0},   {kDVGTTypeSInt32, "12abc", 12},
        {kDVGTTypeUInt32, "0xFFFFFFFF", 0xFFFFFFFFu},                   {kDVGTTypeBoolean, "true", 1},
        {kDVGTTypeBoolean, "TRUE", 0},
    };
    for (const auto& c : cases) {
        auto t = Parse(std::string("<v>") + c.text + "</v>");
        SInt32 i = 0;
        DVGTXmlTree v;
        getXmlTreeChildFromTree(t, "v", &i, &v);
        // All eight bytes start as zero and the converter writes only the width of the type at the
        // front. The mask then picks that width, which works because the low bytes come first on a
        // little-endian machine. For "70000" in 16 bits, 70000 - 65536 = 4464 is expected.
        uint64_t field = 0;
        ASSERT_EQ(getXmlTagValueFromTree(v, c.type, &field, 8), 0);
        uint64_t mask = c.type == kDVGTTypeUInt8 || c.type == kDVGTTypeBoolean ? 0xFF
                        : c.type == kDVGTTypeSInt16 || c.type == kDVGTTypeUInt16 ? 0xFFFF
                                                                                 : 0xFFFFFFFF;
        EXPECT_EQ(field & mask, c.expected) << c.type << " " << c.text;
    }
    // 1e300 is far above the largest float, about 3.4e38, and is stored as infinity instead of
    // being refused.
    auto t = Parse("<v>1e300</v>");
    SInt32 i = 0;
    DVGTXmlTree v;
    getXmlTreeChildFromTree(t, "v", &i, &v);
    float f = 0;
    getXmlTagValueFromTree(v, kDVGTTypeFloat, &f, sizeof f);
    EXPECT_TRUE(std::isinf(f));
    // An empty tree gives -1 from the value conversion, not the -50 that the search functions
    // return for it.
    EXPECT_EQ(getXmlTagValueFromTree(DVGTXmlTree(), kDVGTTypeFloat, &f, sizeof f), -1);
}

TEST(ReplyMapper, DeepNestingIsHandledWithoutRecursion) {
    std::string deep;
    // At 200000 levels, one stack frame per level would overrun a usual stack. Any step that
    // follows the nesting, parsing included, has to keep its own list of open elements or walk by
    // links.
    for (int i = 0; i < 200000; ++i) deep += "<d>";
    deep += "<m:AppResGetAuthCapability><AuthType>Device</AuthType></m:AppResGetAuthCapability>";
    for (int i = 0; i < 200000; ++i) deep += "</d>";
    AuthCapability a;
    ASSERT_EQ(Map(deep, kDVGTResGetAuthCapability, &a), 0);
    EXPECT_STREQ(a.AuthType, "Device");
}

}  // namespace
