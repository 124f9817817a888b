// ".strings" tables and bundles: parsing, the registry, resources and
// localized strings.
#include "CF/Bundle.h"
#include "CF/PropertyList.h"

#include "PlatformTestUtil.h"

#include <gtest/gtest.h>

using pftest::TempDir;
using pftest::WriteBytes;

namespace {

// Feeds the strings-table parser hand-written text, UTF-16 bytes and XML property lists, then
// builds bundle folders on disk and looks things up through them. Table values are read through
// one helper that turns a missing or non-string value into a marker text, so a lost entry shows as
// a mismatch and not as a null dereference. The bundle registry is shared by the whole process, so
// the fixture empties it before and after each bundle test.
std::string Get(const CFDictionaryRef& d, const std::string& key) {
    auto s = CFAsString(CFDictionaryGetValue(d, key));
    return s ? s->text : std::string("<none>");
}

// One text mixes good and bad entries to show that the parser recovers. It has to resume at the
// next line, not after the next semicolon: the entry without its semicolon is dropped, yet "after
// bad" directly below it is kept.
TEST(StringsTable, CommentsEscapesAndBadLines) {
    const std::string text =
        "/* A header comment\n"
        "   over two lines; with a semicolon */\n"
        "\"plain\" = \"Plain text\";\n"
        "// a line comment \"fake\" = \"no\";\n"
        "\"escapes\" = \"quote \\\" backslash \\\\ nl \\n tab \\t cr \\r\";\n"
        "\"unicode\" = \"caf\\U00e9 \\U65E5\\U672C\";\n"
        "\"pair\" = \"\\UD83D\\UDE00!\";\n"
        "\"lone\" = \"\\UD83Dx\";\n"
        "unquoted_key.1 = value-2;\n"
        "\"mixed\" = unquoted;\n"
        "   \"spaced\"   =   \"out\"   ;   // trailing comment\n"
        "\"inline\" /* here */ = /* and here */ \"comments\";\n"
        "\"missing semicolon\" = \"dropped\"\n"
        "\"after bad\" = \"kept\";\n"
        "this line is garbage\n"
        "\"no equals\" \"x\";\n"
        "= \"no key\";\n"
        "\"unterminated\" = \"runs on\n"
        "\"recovered\" = \"yes\";\n"
        "\"multi\" = \"line one\n"
        "line two\";\n"
        "\"dup\" = \"first\";\n"
        "\"dup\" = \"second\";\n"
        "\"self\";\n"
        "\"utf8\" = \"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\";\n"
        "\"empty\" = \"\";\n"
        "\"last\" = \"no newline at end\";";
    auto d = CFStringsTableParse(text);
    ASSERT_TRUE(d);
    EXPECT_EQ(Get(d, "plain"), "Plain text");
    EXPECT_EQ(Get(d, "escapes"), "quote \" backslash \\ nl \n tab \t cr \r");
    EXPECT_EQ(Get(d, "unicode"), "caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac");
    // The two escapes are the halves of one surrogate pair: 0x10000 + (0x3D << 10) + 0x200 gives
    // U+1F600, four bytes in UTF-8. Converted one by one, neither half would be a valid character.
    EXPECT_EQ(Get(d, "pair"), "\xf0\x9f\x98\x80!");
    // A high surrogate with no low one after it becomes U+FFFD, and the x that follows is not
    // swallowed.
    EXPECT_EQ(Get(d, "lone"), "\xef\xbf\xbdx");
    EXPECT_EQ(Get(d, "unquoted_key.1"), "value-2");
    EXPECT_EQ(Get(d, "mixed"), "unquoted");
    EXPECT_EQ(Get(d, "spaced"), "out");
    EXPECT_EQ(Get(d, "inline"), "comments");
    EXPECT_EQ(Get(d, "after bad"), "kept");
    // The open string above this entry ends at the quote that begins "recovered", with the line
    // break inside it. The parser must go back to the start of that line for the entry to be read
    // whole.
    EXPECT_EQ(Get(d, "recovered"), "yes");
    EXPECT_EQ(Get(d, "multi"), "line one\nline two");
    EXPECT_EQ(Get(d, "dup"), "second");
    EXPECT_EQ(Get(d, "self"), "self");
    EXPECT_EQ(Get(d, "utf8"), "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e");
    EXPECT_EQ(Get(d, "empty"), "");
    EXPECT_EQ(Get(d, "last"), "no newline at end");
    for (const char* dropped : {"missing semicolon", "fake", "no equals", "unterminated", "this", "garbage"}) {
        EXPECT_FALSE(CFDictionaryContainsKey(d, dropped)) << dropped;
    }
    // The exact count catches stray entries that the list of dropped keys does not name, such as
    // an empty key. "dup" counts once.
    EXPECT_EQ(CFDictionaryGetCount(d), 17);
}

TEST(StringsTable, EmptyAndJunkInputNeverFail) {
    EXPECT_EQ(CFDictionaryGetCount(CFStringsTableParse("")), 0);
    EXPECT_EQ(CFDictionaryGetCount(CFStringsTableParse("/* unterminated comment")), 0);
    EXPECT_EQ(CFDictionaryGetCount(CFStringsTableParse("\"a\" = \"b")), 0);
    // The length is passed because the text starts with NUL bytes, at which a plain C string would
    // end. The last byte is a backslash inside an open quote, an escape with nothing after it to
    // read.
    EXPECT_EQ(CFDictionaryGetCount(CFStringsTableParse(std::string("\0\0\0;;;\"\\", 8))), 0);
    auto d = CFStringsTableParse("\xff\xfe");  // a BOM and nothing else
    EXPECT_EQ(CFDictionaryGetCount(d), 0);
}

// Splits each 16-bit unit by hand, so the result does not depend on the machine's byte order:
// U+65E5 becomes 65 E5 in big-endian and E5 65 in little-endian. The byte order mark takes the
// same path, and characters beyond U+FFFF arrive already split into two units.
std::string UTF16(const std::u16string& s, bool bigEndian, bool bom) {
    std::string out;
    auto put = [&](char16_t c) {
        if (bigEndian) out += char(c >> 8), out += char(c & 0xFF);
        else out += char(c & 0xFF), out += char(c >> 8);
    };
    if (bom) put(0xFEFF);
    for (char16_t c : s) put(c);
    return out;
}

TEST(StringsTable, UTF16AndBOMs) {
    const std::u16string text = u"/* UTF-16 */\n\"key\" = \"v\u00e9\u65e5\U0001F600\";\n\"k2\" = \"x\";\n";
    for (bool be : {false, true}) {
        // Without a mark the parser has just the bytes themselves to tell the encoding and byte
        // order from.
        for (bool bom : {true, false}) {
            auto d = CFStringsTableParse(UTF16(text, be, bom));
            EXPECT_EQ(Get(d, "key"), "v\xc3\xa9\xe6\x97\xa5\xf0\x9f\x98\x80") << be << bom;
            EXPECT_EQ(Get(d, "k2"), "x");
        }
    }
    auto d = CFStringsTableParse("\xef\xbb\xbf\"bom\" = \"utf8\";");
    EXPECT_EQ(Get(d, "bom"), "utf8");
}

TEST(StringsTable, XMLPropertyListForm) {
    auto src = CFDictionaryCreateMutable();
    CFDictionarySetValue(src, "title", CFSTR("Output"));
    CFDictionarySetValue(src, "count", CFNumberCreateInt(3));  // not a string: left out
    auto d = CFStringsTableParse(CFPropertyListCreateXMLData(src));
    EXPECT_EQ(Get(d, "title"), "Output");
    EXPECT_FALSE(CFDictionaryContainsKey(d, "count"));
    // A property list whose root is no dictionary counts as a table with no entries.
    EXPECT_EQ(CFDictionaryGetCount(CFStringsTableParse("<plist><array/></plist>")), 0);
}

TEST(StringsTable, ReadFile) {
    TempDir dir;
    WriteBytes(dir / "t.strings", "\"a\" = \"b\";");
    EXPECT_EQ(Get(CFStringsTableReadFile(dir / "t.strings"), "a"), "b");
    EXPECT_FALSE(CFStringsTableReadFile(dir / "absent.strings"));
}

// ---------------------------------------------------------------- bundles

class BundleTest : public ::testing::Test {
protected:
    void SetUp() override { CFBundleResetRegistry(); }
    void TearDown() override { CFBundleResetRegistry(); }

    // Writes nothing but Info.plist and registers nothing; the tests pass the returned path to
    // CFBundleCreate. An empty identifier leaves its key out, which makes a folder that
    // CFBundleCreate refuses.
    std::string MakeBundle(const std::string& folderName, const std::string& identifier, bool withExecutable = true) {
        const std::string b = dir_ / folderName;
        auto info = CFDictionaryCreateMutable();
        if (!identifier.empty()) CFDictionarySetValue(info, "CFBundleIdentifier", CFSTR(identifier));
        if (withExecutable) CFDictionarySetValue(info, "CFBundleExecutable", CFSTR("Pane"));
        CFDictionarySetValue(info, "CFBundleVersion", CFSTR("3.1"));
        WriteBytes(b + "/Contents/Info.plist", CFPropertyListCreateXMLData(info));
        return b;
    }

    TempDir dir_;
};

TEST_F(BundleTest, CreateAndLookUp) {
    const std::string path = MakeBundle("Output.plugin", "jp.orvanta.print.pde.Output");
    auto b = CFBundleCreate(path);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->path, path);
    EXPECT_EQ(b->identifier, "jp.orvanta.print.pde.Output");
    EXPECT_EQ(b->resourcesPath(), path + "/Contents/Resources");
    // Built from the name in Info.plist, without asking whether the file exists: the fixture
    // writes no Pane.so.
    EXPECT_EQ(b->executablePath(), path + "/Contents/Linux/Pane.so");
    EXPECT_EQ(CFStringUTF8(CFAsString(CFBundleGetValueForInfoDictionaryKey(b, "CFBundleVersion"))), "3.1");
    EXPECT_FALSE(CFBundleGetValueForInfoDictionaryKey(b, "Nope"));
    ASSERT_TRUE(CFBundleGetInfoDictionary(b));
    EXPECT_EQ(CFBundleGetInfoDictionary(b), b->info);

    // The same folder (however written) answers the registered object.
    EXPECT_EQ(CFBundleCreate(path), b);
    EXPECT_EQ(CFBundleCreate(path + "/"), b);
    // The path is brought to one form before the lookup, or the "/./" would register a second
    // bundle for the same folder.
    EXPECT_EQ(CFBundleCreate(dir_.path() + "/./Output.plugin"), b);
    EXPECT_EQ(CFBundleGetBundleWithIdentifier("jp.orvanta.print.pde.Output"), b);
    EXPECT_FALSE(CFBundleGetBundleWithIdentifier("jp.orvanta.print.pde.Other"));

    auto other = CFBundleCreate(MakeBundle("Tray.plugin", "jp.orvanta.print.pde.Tray"));
    ASSERT_TRUE(other);
    EXPECT_NE(other, b);
    auto all = CFBundleCopyAllRegistered();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], b);
    EXPECT_EQ(all[1], other);

    // The registry owns them: a dropped reference frees nothing.
    std::weak_ptr<CFBundleObj> watch = b;
    b.reset();
    // The copied list holds references too, so it must be emptied before the weak pointer can tell
    // whether the registry alone keeps the bundle alive.
    all.clear();
    EXPECT_FALSE(watch.expired());
    EXPECT_TRUE(CFBundleGetBundleWithIdentifier("jp.orvanta.print.pde.Output"));

    CFBundleResetRegistry();
    EXPECT_FALSE(CFBundleGetBundleWithIdentifier("jp.orvanta.print.pde.Output"));
    EXPECT_TRUE(CFBundleCopyAllRegistered().empty());
}

TEST_F(BundleTest, RefusesFoldersThatAreNoBundles) {
    EXPECT_FALSE(CFBundleCreate(dir_ / "absent.plugin"));
    EXPECT_FALSE(CFBundleCreate(MakeBundle("NoId.plugin", "")));
    WriteBytes(dir_ / "Broken.plugin/Contents/Info.plist", "<plist><dict>");
    EXPECT_FALSE(CFBundleCreate(dir_ / "Broken.plugin"));
    WriteBytes(dir_ / "Array.plugin/Contents/Info.plist", CFPropertyListCreateXMLData(CFArrayCreateMutable()));
    EXPECT_FALSE(CFBundleCreate(dir_ / "Array.plugin"));
    EXPECT_FALSE(CFBundleCreate(""));
    EXPECT_TRUE(CFBundleCopyAllRegistered().empty());
    auto noExe = CFBundleCreate(MakeBundle("NoExe.plugin", "x.noexe", false));
    ASSERT_TRUE(noExe);
    // Without the key the path is empty, not a path ending in "/.so".
    EXPECT_EQ(noExe->executablePath(), "");
}

TEST_F(BundleTest, ResourcesAndLocalizedStrings) {
    const std::string path = MakeBundle("Stamp.plugin", "jp.orvanta.print.pde.Stamp");
    const std::string res = path + "/Contents/Resources";
    WriteBytes(res + "/pict.png", "png");
    WriteBytes(res + "/en.lproj/Panel.nib", "nib");
    WriteBytes(res + "/en.lproj/Localizable.strings",
               "/* English */\n\"Stamp\" = \"Watermark\";\n\"Hint_%d\" = \"Hint number %d\";\n");
    WriteBytes(res + "/Localizable.strings", "\"Base only\" = \"from the base table\";\n\"Stamp\" = \"not this\";\n");
    WriteBytes(res + "/Messages.strings", "\"Error\" = \"Something failed\";\n");
    auto b = CFBundleCreate(path);
    ASSERT_TRUE(b);

    EXPECT_EQ(CFBundleCopyResourcePath(b, "pict", "png"), res + "/pict.png");
    EXPECT_EQ(CFBundleCopyResourcePath(b, "Panel", "nib"), res + "/en.lproj/Panel.nib");
    // A resource in the base folder wins over one of the same name in en.lproj; Panel.nib above is
    // found there because the base folder has none.
    EXPECT_EQ(CFBundleCopyResourcePath(b, "Localizable", "strings"), res + "/Localizable.strings");
    EXPECT_EQ(CFBundleCopyResourcePath(b, "absent", "png"), "");
    EXPECT_EQ(CFBundleCopyResourcePath(nullptr, "pict", "png"), "");

    // Strings go the other way round: the English table is asked first, so "Stamp" is "Watermark",
    // and the base table fills in keys that English lacks, such as "Base only". An empty table
    // name means Localizable.
    EXPECT_EQ(CFBundleCopyLocalizedString(b, "Stamp", "")->text, "Watermark");
    EXPECT_EQ(CFBundleCopyLocalizedString(b, "Stamp", "Localizable")->text, "Watermark");
    EXPECT_EQ(CFBundleCopyLocalizedString(b, "Hint_%d", "")->text, "Hint number %d");
    EXPECT_EQ(CFBundleCopyLocalizedString(b, "Base only", "")->text, "from the base table");
    EXPECT_EQ(CFBundleCopyLocalizedString(b, "Error", "Messages")->text, "Something failed");
    // Missing key, missing table, no bundle: the key itself.
    EXPECT_EQ(CFBundleCopyLocalizedString(b, "Missing key", "")->text, "Missing key");
    EXPECT_EQ(CFBundleCopyLocalizedString(b, "Error", "NoSuchTable")->text, "Error");
    EXPECT_EQ(CFBundleCopyLocalizedString(nullptr, "Stamp", "")->text, "Stamp");
    // Answers are fresh strings: changing one changes no table.
    CFStringAppendUTF8(CFBundleCopyLocalizedString(b, "Stamp", ""), "!");
    EXPECT_EQ(CFBundleCopyLocalizedString(b, "Stamp", "")->text, "Watermark");
    // A table that changes on disk is read again.
    WriteBytes(res + "/Messages.strings", "\"Error\" = \"It went wrong\";\n");
    EXPECT_EQ(CFBundleCopyLocalizedString(b, "Error", "Messages")->text, "It went wrong");
    // Within a strings scope a table is looked at once: as it was then.
    {
        CFBundleStringsScope scope;
        // This lookup has to come before the write, because the first one in a scope is what fixes
        // the table.
        EXPECT_EQ(CFBundleCopyLocalizedString(b, "Error", "Messages")->text, "It went wrong");
        WriteBytes(res + "/Messages.strings", "\"Error\" = \"Changed during the scope\";\n");
        {
            // Opening an inner scope must not start a fresh look, and closing it must not end the
            // outer one.
            CFBundleStringsScope inner;
            EXPECT_EQ(CFBundleCopyLocalizedString(b, "Error", "Messages")->text, "It went wrong");
        }
        EXPECT_EQ(CFBundleCopyLocalizedString(b, "Error", "Messages")->text, "It went wrong");
    }
    EXPECT_EQ(CFBundleCopyLocalizedString(b, "Error", "Messages")->text, "Changed during the scope");
}

}  // namespace
