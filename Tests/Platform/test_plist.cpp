// XML property lists: every type round trips, output is byte-stable, file
// statuses, atomic writes and keeping damaged files aside.
#include "CF/PropertyList.h"

#include "PlatformTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using pftest::ListNames;
using pftest::ReadBytes;
using pftest::TempDir;
using pftest::WriteBytes;

namespace {

// Sample dictionary for the round-trip and file-write tests, with each kind of value next to its
// awkward edges: empty, extreme, negative or nested. The keys name the case, so a failed
// comparison can be traced to one entry. A new dictionary is built on each call, so a test may
// change its own.
CFDictionaryRef EveryType() {
    auto d = CFDictionaryCreateMutable();
    CFDictionarySetValue(d, "string", CFSTR("plain"));
    CFDictionarySetValue(d, "string.markup", CFSTR("<a href=\"x\">&amp; 'q'</a>"));
    // An XML parser turns a bare carriage return into a newline, and XML 1.0 has no character for
    // 0x07, so neither survives if the writer copies the text as it stands.
    CFDictionarySetValue(d, "string.controls", CFSTR("tab\tnewline\ncr\rbell\x07"));
    // Characters of three, two and four UTF-8 bytes, so that each multi-byte length passes through
    // the writer and the reader.
    CFDictionarySetValue(d, "string.unicode", CFSTR("\xe6\x97\xa5\xe6\x9c\xac \xc3\xa9 \xf0\x9f\x98\x80"));
    CFDictionarySetValue(d, "string.empty", CFSTR(""));
    // White space alone must come back as text; a reader that trims strings or drops blank nodes
    // would answer an empty string here.
    CFDictionarySetValue(d, "string.spaces", CFSTR("  "));
    CFDictionarySetValue(d, "int", CFNumberCreateInt(42));
    CFDictionarySetValue(d, "int.negative", CFNumberCreateInt(-7));
    // The ends of the 64-bit range: a detour through double would round the maximum up to 2^63,
    // which no longer fits.
    CFDictionarySetValue(d, "int.max", CFNumberCreateInt(std::numeric_limits<int64_t>::max()));
    CFDictionarySetValue(d, "int.min", CFNumberCreateInt(std::numeric_limits<int64_t>::min()));
    CFDictionarySetValue(d, "real", CFNumberCreateReal(0.1));
    // One third has no short decimal form; it takes 17 significant digits to get back the same
    // double.
    CFDictionarySetValue(d, "real.third", CFNumberCreateReal(1.0 / 3.0));
    CFDictionarySetValue(d, "real.big", CFNumberCreateReal(1e300));
    // The smallest positive double; a parser that flushes denormals or reports underflow as an
    // error would lose it.
    CFDictionarySetValue(d, "real.tiny", CFNumberCreateReal(5e-324));
    CFDictionarySetValue(d, "real.whole", CFNumberCreateReal(2.0));
    CFDictionarySetValue(d, "real.inf", CFNumberCreateReal(-std::numeric_limits<double>::infinity()));
    CFDictionarySetValue(d, "true", kCFBooleanTrue);
    CFDictionarySetValue(d, "false", kCFBooleanFalse);
    std::vector<uint8_t> bytes(300);
    // The cast keeps the low eight bits: index 36 gives 252, index 37 gives 259 - 256 = 3. As 7 is
    // odd, the first 256 entries take every byte value once, and 300 bytes make 400 base64
    // characters, enough to need several lines.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7);
    CFDictionarySetValue(d, "data", CFDataCreate(bytes.data(), bytes.size()));
    CFDictionarySetValue(d, "data.empty", CFDataCreateMutable());
    // Date objects count seconds from 2001-01-01T00:00:00Z, not from the Unix epoch, so dates
    // before 2001 are negative.
    CFDictionarySetValue(d, "date", std::make_shared<CFDateObj>(851508000.0));  // 2027-12-26T10:00:00Z
    CFDictionarySetValue(d, "date.old", std::make_shared<CFDateObj>(-3061152000.0));  // 1904-01-01
    auto a = CFArrayCreateMutable();
    CFArrayAppendValue(a, CFSTR("one"));
    CFArrayAppendValue(a, CFNumberCreateInt(2));
    auto nested = CFDictionaryCreateMutable();
    // An empty array inside a dictionary inside an array: containers must nest in either order,
    // and an empty one must not vanish.
    CFDictionarySetValue(nested, "deep", CFArrayCreateMutable());
    CFArrayAppendValue(a, nested);
    CFDictionarySetValue(d, "array", a);
    CFDictionarySetValue(d, "dict.empty", CFDictionaryCreateMutable());
    return d;
}

// Writes, reads and writes again. The first reading must equal the source, and the second text
// must match the first byte for byte, which holds only if neither direction loses anything.
TEST(PList, RoundTripEveryType) {
    auto d = EveryType();
    const std::string xml = CFPropertyListCreateXMLData(d);
    ASSERT_FALSE(xml.empty());
    PListReadResult r = CFPropertyListCreateFromXMLData(xml);
    ASSERT_EQ(r.status, PListReadStatus::Ok) << r.error << "\n" << xml;
    EXPECT_TRUE(CFEqual(r.value, d)) << CFCopyDescription(r.value);
    auto back = CFAsDictionary(r.value);
    ASSERT_TRUE(back);
    // Integers and reals stay what they were, bit for bit.
    EXPECT_FALSE(CFAsNumber(CFDictionaryGetValue(back, "int"))->isReal());
    // 2.0 has no fraction, so a writer that chose the element by the number's value would turn it
    // into an integer.
    EXPECT_TRUE(CFAsNumber(CFDictionaryGetValue(back, "real.whole"))->isReal());
    for (const char* k : {"real", "real.third", "real.big", "real.tiny"}) {
        // Exact equality is intended: the decimal text has to name the same double again, not a
        // near one.
        EXPECT_EQ(CFAsNumber(CFDictionaryGetValue(back, k))->asDouble(),
                  CFAsNumber(CFDictionaryGetValue(d, k))->asDouble())
            << k;
    }
    EXPECT_EQ(CFStringUTF8(CFAsString(CFDictionaryGetValue(back, "string.controls"))), "tab\tnewline\ncr\rbell\x07");
    EXPECT_EQ(CFStringUTF8(CFAsString(CFDictionaryGetValue(back, "string.spaces"))), "  ");
    // This compares the object itself, not its value: the reader must hand out the shared boolean
    // constant, so that callers can compare against it directly.
    EXPECT_EQ(CFDictionaryGetValue(back, "true"), CFTypeRef(kCFBooleanTrue));
    // Serialising again gives the same bytes.
    EXPECT_EQ(CFPropertyListCreateXMLData(back), xml);
    EXPECT_NE(xml.find("<date>2027-12-26T10:00:00Z</date>"), std::string::npos);
    EXPECT_NE(xml.find("<date>1904-01-01T00:00:00Z</date>"), std::string::npos);
}

// Dates at the ends of what a text can name read and write back as they
// stand; a date beyond them is written as the nearest end, which reads back.
TEST(PList, DatesAtTheEndsOfTheRange) {
    // Years run from -32767 to 32767 with both ends included. The other texts test the calendar
    // between them: a leap day, a day in year 0, which counts as a year here, and the last second
    // of year -1. The same text must come out again, so years keep at least four digits after the
    // sign.
    for (const char* text : {"-32767-01-01T00:00:00Z", "32767-12-31T23:59:59Z", "2024-02-29T12:00:00Z",
                             "0000-03-01T00:00:00Z", "-0001-12-31T23:59:59Z"}) {
        const std::string xml = std::string("<plist><date>") + text + "</date></plist>";
        auto r = CFPropertyListCreateFromXMLData(xml);
        ASSERT_TRUE(CFAsDate(r.value)) << text << ": " << r.error;
        EXPECT_NE(CFPropertyListCreateXMLData(r.value).find(std::string("<date>") + text + "</date>"),
                  std::string::npos)
            << text;
    }
    // 1e15 seconds are about 31.7 million years, far past year 32767. Infinity takes the same
    // path, so the limit has to be applied before any conversion to an integer.
    for (double far : {1e300, -1e300, 1e15, std::numeric_limits<double>::infinity()}) {
        const std::string xml = CFPropertyListCreateXMLData(std::make_shared<CFDateObj>(far));
        auto back = CFPropertyListCreateFromXMLData(xml);
        ASSERT_TRUE(CFAsDate(back.value)) << far << ": " << xml;
    }
    EXPECT_NE(CFPropertyListCreateXMLData(std::make_shared<CFDateObj>(1e15)).find("<date>32767-12-31T23:59:59Z</date>"),
              std::string::npos);
}

// The root need not be a dictionary: a single value under the plist element is complete too. The
// dates are whole seconds, as the written form has no smaller part, so equality can be exact.
TEST(PList, TopLevelValuesOfEveryKind) {
    std::vector<CFTypeRef> values = {CFSTR("s"), CFNumberCreateInt(1), CFNumberCreateReal(-0.5), kCFBooleanFalse,
                                     CFArrayCreateMutable(), CFDataCreate("xyz", 3),
                                     std::make_shared<CFDateObj>(0.0),
                                     std::make_shared<CFDateObj>(9e11),    // year 30520
                                     std::make_shared<CFDateObj>(-7e10)};  // before year 0
    for (const auto& v : values) {
        const std::string xml = CFPropertyListCreateXMLData(v);
        ASSERT_FALSE(xml.empty());
        auto r = CFPropertyListCreateFromXMLData(xml);
        ASSERT_EQ(r.status, PListReadStatus::Ok) << xml;
        EXPECT_TRUE(CFEqual(r.value, v)) << xml;
    }
}

TEST(PList, ExactAppleStyleOutputWithSortedKeys) {
    auto d = CFDictionaryCreateMutable();
    CFDictionarySetValue(d, "b", CFNumberCreateInt(2));
    CFDictionarySetValue(d, "a", CFSTR("x&y"));
    auto arr = CFArrayCreateMutable();
    CFArrayAppendValue(arr, kCFBooleanTrue);
    CFArrayAppendValue(arr, CFNumberCreateReal(0.5));
    CFDictionarySetValue(d, "c", arr);
    // The length is given because the data starts with a zero byte. The three bytes 00 01 02
    // become the four characters AAEC, without padding.
    CFDictionarySetValue(d, "d", CFDataCreate("\x00\x01\x02", 3));
    // The keys went in as b, a, c, d and come out sorted. The root dictionary is not indented,
    // each level below adds one tab, and base64 lines stand at the depth of their data tag.
    // Changing any of this makes unchanged settings produce different files.
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n"
        "<dict>\n"
        "\t<key>a</key>\n"
        "\t<string>x&amp;y</string>\n"
        "\t<key>b</key>\n"
        "\t<integer>2</integer>\n"
        "\t<key>c</key>\n"
        "\t<array>\n"
        "\t\t<true/>\n"
        "\t\t<real>0.5</real>\n"
        "\t</array>\n"
        "\t<key>d</key>\n"
        "\t<data>\n"
        "\tAAEC\n"
        "\t</data>\n"
        "</dict>\n"
        "</plist>\n";
    EXPECT_EQ(CFPropertyListCreateXMLData(d), expected);

    // Insertion order never matters.
    auto e = CFDictionaryCreateMutable();
    // The same four entries in the order d, c, a, b; the array is shared with the first
    // dictionary, so only the order differs.
    CFDictionarySetValue(e, "d", CFDataCreate("\x00\x01\x02", 3));
    CFDictionarySetValue(e, "c", arr);
    CFDictionarySetValue(e, "a", CFSTR("x&y"));
    CFDictionarySetValue(e, "b", CFNumberCreateInt(2));
    EXPECT_EQ(CFPropertyListCreateXMLData(e), expected);
}

// An empty string is the writer's failure answer. One unsupported value anywhere, as the URL here,
// spoils the whole output; it is not left out, as that would lose data silently.
TEST(PList, UnsupportedValuesAnswerEmpty) {
    EXPECT_EQ(CFPropertyListCreateXMLData(IUnknownUUID()), "");
    auto d = CFDictionaryCreateMutable();
    CFDictionarySetValue(d, "url", CFURLCreateWithString("http://x/"));
    EXPECT_EQ(CFPropertyListCreateXMLData(d), "");
    EXPECT_EQ(CFPropertyListCreateXMLData(nullptr), "");
}

TEST(PList, ReadsHandWrittenAppleFiles) {
    // Input the writer itself would not produce: a byte order mark, a comment, base64 split by
    // line breaks and spaces, a padded hexadecimal integer, character references, CDATA and a
    // repeated key.
    const std::string xml =
        "\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n"
        "<!-- a comment -->\n"
        "<dict>\n"
        "  <key>Data</key>\n"
        "  <data>\n"
        "    SGVs\n"
        "    bG8=\n"
        "  </data>\n"
        "  <key>Date</key> <date>2026-12-26T10:00:00Z</date>\n"
        "  <key>Hex</key> <integer> 0x1F </integer>\n"
        "  <key>Real</key> <real>1e3</real>\n"
        "  <key>Nan</key> <real>nan</real>\n"
        "  <key>Text</key> <string>a&lt;b&#x41;<![CDATA[<raw>]]></string>\n"
        "  <key>Empty</key> <string/>\n"
        "  <key>Dup</key> <integer>1</integer>\n"
        "  <key>Dup</key> <integer>2</integer>\n"
        "</dict>\n"
        "</plist>\n";
    auto r = CFPropertyListCreateFromXMLData(xml);
    ASSERT_EQ(r.status, PListReadStatus::Ok) << r.error;
    auto d = CFAsDictionary(r.value);
    ASSERT_TRUE(d);
    auto data = CFAsData(CFDictionaryGetValue(d, "Data"));
    ASSERT_TRUE(data);
    EXPECT_EQ(std::string(data->bytes.begin(), data->bytes.end()), "Hello");
    auto date = CFAsDate(CFDictionaryGetValue(d, "Date"));
    ASSERT_TRUE(date);
    // 9490 days after 2001-01-01 plus ten hours: 9490 * 86400 + 36000 = 819972000.
    EXPECT_EQ(date->time, 819972000.0);  // 2026-12-26T10:00:00Z
    SInt64 hex = 0;
    EXPECT_TRUE(CFNumberGetSInt64(CFDictionaryGetValue(d, "Hex"), &hex));
    // 0x1F is 16 + 15 = 31; the spaces around the number are ignored.
    EXPECT_EQ(hex, 31);
    EXPECT_EQ(CFAsNumber(CFDictionaryGetValue(d, "Real"))->asDouble(), 1000.0);
    // NaN is unequal even to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(CFAsNumber(CFDictionaryGetValue(d, "Nan"))->asDouble()));
    // Three pieces join into one string: the text with its entity, the reference 0x41 for A, and
    // the CDATA section, whose angle brackets are plain text.
    EXPECT_EQ(CFStringUTF8(CFAsString(CFDictionaryGetValue(d, "Text"))), "a<bA<raw>");
    EXPECT_EQ(CFStringUTF8(CFAsString(CFDictionaryGetValue(d, "Empty"))), "");
    SInt32 dup = 0;
    CFNumberGetSInt32(CFDictionaryGetValue(d, "Dup"), &dup);
    // For a repeated key the last value wins, and the file still counts as good.
    EXPECT_EQ(dup, 2);
}

TEST(PList, DamagedInputs) {
    // Some entries are broken XML, others well-formed XML that is no property list; callers get
    // the same status for both. 2026-02-29 fails because 2026 is no leap year, and years 32768 and
    // -32768 lie one past the accepted range.
    const char* damaged[] = {
        "",
        "   \n",
        "not xml at all",
        "<plist version=\"1.0\"><dict><key>a</key><string>x</string>",  // truncated
        "<plist><dict><key>a</key></dict></plist>",                     // key without value
        "<plist><dict><string>x</string></dict></plist>",               // value without key
        "<plist><integer>12x</integer></plist>",
        "<plist><integer></integer></plist>",
        "<plist><real>1.5.5</real></plist>",
        "<plist><data>@@@@</data></plist>",
        "<plist><date>2026-13-01T00:00:00Z</date></plist>",
        "<plist><date>yesterday</date></plist>",
        "<plist><date>2026-02-29T00:00:00Z</date></plist>",
        "<plist><date>999999999999-12-31T00:00:00Z</date></plist>",  // beyond any date
        "<plist><date>+32768-01-01T00:00:00Z</date></plist>",
        "<plist><date>-32768-12-31T23:59:59Z</date></plist>",
        "<plist><thing/></plist>",
        "<plist></plist>",
        "<plist><true/><false/></plist>",
        "<plist><string>a<b/></string></plist>",
    };
    for (const char* x : damaged) {
        auto r = CFPropertyListCreateFromXMLData(x);
        // A failed reading has three marks: the status, no value, and a reason in words. No partly
        // read value may be handed out, as a caller could save it over the original.
        EXPECT_EQ(r.status, PListReadStatus::Damaged) << x;
        EXPECT_FALSE(r.value) << x;
        EXPECT_FALSE(r.error.empty()) << x;
    }
    // Very deep nesting is refused, not a stack overflow.
    std::string deep;
    // Opening and closing tags match in number, so depth is the reason for the refusal, not a
    // syntax error.
    for (int i = 0; i < 5000; ++i) deep += "<array>";
    for (int i = 0; i < 5000; ++i) deep += "</array>";
    EXPECT_EQ(CFPropertyListCreateFromXMLData("<plist>" + deep + "</plist>").status, PListReadStatus::Damaged);
}

TEST(PList, NoExternalEntities) {
    TempDir dir;
    WriteBytes(dir / "secret.txt", "SECRET-CONTENT");
    // One entity points to a file on disk, the other holds its text directly; the string refers to
    // both.
    const std::string xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE plist [<!ENTITY xxe SYSTEM \"file://" + (dir / "secret.txt") +
                            "\"> <!ENTITY inner \"expanded\">]>\n<plist><string>&xxe;&inner;</string></plist>";
    auto r = CFPropertyListCreateFromXMLData(xml);
    // Refusing the document is as acceptable as reading it without the entities' text; only their
    // expansion is a failure.
    if (r.status == PListReadStatus::Ok) {
        const std::string s = CFStringUTF8(CFAsString(r.value));
        EXPECT_EQ(s.find("SECRET"), std::string::npos);
        EXPECT_EQ(s.find("expanded"), std::string::npos);
    }
}

TEST(PListFile, Statuses) {
    TempDir dir;
    EXPECT_EQ(CFPropertyListReadFile(dir / "absent.plist").status, PListReadStatus::Missing);
    EXPECT_EQ(CFPropertyListReadFile(dir / "no/such/folder.plist").status, PListReadStatus::Missing);
    WriteBytes(dir / "file", "x");
    // A path that runs through a plain file gives a different system error from an absent name,
    // yet for the caller both mean that there is no such file.
    EXPECT_EQ(CFPropertyListReadFile(dir / "file/below-a-file.plist").status, PListReadStatus::Missing);
    WriteBytes(dir / "bad.plist", "<plist><dict><key>x</key>");
    auto bad = CFPropertyListReadFile(dir / "bad.plist");
    EXPECT_EQ(bad.status, PListReadStatus::Damaged);
    // The reason names the file, so a log line is useful without further context.
    EXPECT_NE(bad.error.find("bad.plist"), std::string::npos);
    EXPECT_EQ(CFPropertyListReadFile(dir.path()).status, PListReadStatus::Unreadable);  // a folder
    WriteBytes(dir / "good.plist", CFPropertyListCreateXMLData(CFSTR("ok")));
    auto good = CFPropertyListReadFile(dir / "good.plist");
    ASSERT_EQ(good.status, PListReadStatus::Ok);
    EXPECT_EQ(CFStringUTF8(CFAsString(good.value)), "ok");
    // Root passes over permission bits and would read the file, so this case needs an ordinary
    // user.
    if (geteuid() != 0) {
        WriteBytes(dir / "locked.plist", CFPropertyListCreateXMLData(CFSTR("ok")));
        chmod((dir / "locked.plist").c_str(), 0);
        EXPECT_EQ(CFPropertyListReadFile(dir / "locked.plist").status, PListReadStatus::Unreadable);
    }
}

TEST(PListFile, AtomicWriteLeavesNoTemporaryFile) {
    TempDir dir;
    const std::string path = dir / "jp.orvanta.printers.Q.plist";
    auto d = EveryType();
    ASSERT_TRUE(CFPropertyListWriteFile(d, path));
    // The complete listing is compared, so a leftover temporary file under any name would show.
    EXPECT_EQ(ListNames(dir.path()), std::vector<std::string>{"jp.orvanta.printers.Q.plist"});
    auto r = CFPropertyListReadFile(path);
    ASSERT_EQ(r.status, PListReadStatus::Ok);
    EXPECT_TRUE(CFEqual(r.value, d));
    EXPECT_EQ(ReadBytes(path), CFPropertyListCreateXMLData(d));

    // Writing over a good file: replaced, nothing kept aside, permissions kept.
    chmod(path.c_str(), 0600);
    auto e = CFDictionaryCreateMutable();
    CFDictionarySetValue(e, "k", CFSTR("v2"));
    ASSERT_TRUE(CFPropertyListWriteFile(e, path));
    EXPECT_EQ(ListNames(dir.path()), std::vector<std::string>{"jp.orvanta.printers.Q.plist"});
    EXPECT_TRUE(CFEqual(CFPropertyListReadFile(path).value, e));
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // A file put in place by renaming brings its own mode along, so the writer has to carry over
    // the old one. The mask removes the file type bits.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(PListFile, DamagedFileKeptAsideUnderANameOutsideThePreferencePrefix) {
    TempDir dir;
    const std::string name = "jp.orvanta.printers.Q.plist";
    const std::string path = dir / name;
    const std::string garbage = "<plist><dict><key>half";
    WriteBytes(path, garbage);
    // Stops the clock so that both damaged files fall in the same second and the names are
    // predictable: 978307200, the Unix time of 2001-01-01, plus 1000 is 978308200.
    CFSetVirtualClock(1000.0);  // unix seconds 978308200
    auto d = CFDictionaryCreateMutable();
    CFDictionarySetValue(d, "k", CFSTR("v"));
    // The result is kept and checked later: an ASSERT that fails here would leave the test at
    // once, with the clock still stopped for the tests that follow.
    const bool wrote = CFPropertyListWriteFile(d, path).ok;
    WriteBytes(path + ".other", "");  // unrelated neighbour, stays
    // Damaged again at the same second: the aside name gets a counter.
    const bool wroteAgain = [&] {
        WriteBytes(path, "second garbage");
        return CFPropertyListWriteFile(d, path).ok;
    }();
    CFSetVirtualClock(std::nullopt);
    ASSERT_TRUE(wrote);
    ASSERT_TRUE(wroteAgain);

    const std::string aside = "Damaged." + name + ".978308200";
    // The first damaged file keeps the plain name and the second gets .1, so neither overwrites
    // the other. Capital D sorts before j, which puts both in front.
    EXPECT_EQ(ListNames(dir.path()), (std::vector<std::string>{aside, aside + ".1", name, name + ".other"}));
    EXPECT_EQ(ReadBytes(dir / aside), garbage);
    EXPECT_EQ(ReadBytes(dir / (aside + ".1")), "second garbage");
    // Preference files are found by the start of their name. A mark added at the end would leave a
    // damaged file among them, so it goes in front.
    for (const auto& n : ListNames(dir.path())) {
        if (n.rfind("jp.orvanta.printers.", 0) == 0) {
            EXPECT_TRUE(n == name || n == name + ".other") << n;
        }
    }
    auto r = CFPropertyListReadFile(path);
    ASSERT_EQ(r.status, PListReadStatus::Ok);
    EXPECT_TRUE(CFEqual(r.value, d));
}

// The writer cannot tell whether an unreadable file is good, so it keeps it like a damaged one.
// Without read permission it cannot copy the content, but renaming needs rights on the folder
// only.
TEST(PListFile, UnreadableFileAlsoKeptAside) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    TempDir dir;
    const std::string path = dir / "x.plist";
    WriteBytes(path, CFPropertyListCreateXMLData(CFSTR("old")));
    chmod(path.c_str(), 0);
    ASSERT_TRUE(CFPropertyListWriteFile(CFSTR("new"), path));
    EXPECT_EQ(ListNames(dir.path()).size(), 2u);
    EXPECT_EQ(CFStringUTF8(CFAsString(CFPropertyListReadFile(path).value)), "new");
}

TEST(PListFile, FailuresLeaveTheDestinationUntouched) {
    TempDir dir;
    // No such folder; a folder that is a file; a destination that is a folder.
    EXPECT_FALSE(CFPropertyListWriteFile(CFSTR("x"), dir / "missing/x.plist"));
    WriteBytes(dir / "plainfile", "p");
    EXPECT_FALSE(CFPropertyListWriteFile(CFSTR("x"), dir / "plainfile/x.plist"));
    std::filesystem::create_directory(dir / "folder.plist");
    // An existing folder is not moved aside like a damaged file; the write is refused.
    EXPECT_FALSE(CFPropertyListWriteFile(CFSTR("x"), dir / "folder.plist"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.plist"));
    // Nothing to write: untouched.
    WriteBytes(dir / "keep.plist", "damaged but mine");
    // The value is turned into text before the destination is touched. In the other order this
    // damaged file would have been moved aside with nothing to replace it.
    EXPECT_FALSE(CFPropertyListWriteFile(IUnknownUUID(), dir / "keep.plist"));
    EXPECT_EQ(ReadBytes(dir / "keep.plist"), "damaged but mine");
    EXPECT_EQ(ListNames(dir.path()), (std::vector<std::string>{"folder.plist", "keep.plist", "plainfile"}));
}

TEST(PListFile, FailedWritesLeaveTheFileAsItWas) {
    TempDir dir;
    const std::string sub = dir / "prefs";
    std::filesystem::create_directory(sub);
    const std::string path = sub + "/jp.orvanta.printers.Q.plist";
    const std::string before = CFPropertyListCreateXMLData(CFSTR("before"));
    WriteBytes(path, before);
    WriteBytes(sub + "/damaged.plist", "garbage");
    if (geteuid() != 0) {
        // A read-only folder: a damaged file cannot be kept aside, so it is
        // not written; a good file would be written in place, so make it
        // read-only too.
        chmod(path.c_str(), 0444);
        // Without write permission on the folder, no file in it can be created, renamed or
        // removed, which rules out both a temporary file and keeping one aside.
        chmod(sub.c_str(), 0555);
        EXPECT_FALSE(CFPropertyListWriteFile(CFSTR("after"), path));
        EXPECT_FALSE(CFPropertyListWriteFile(CFSTR("after"), sub + "/damaged.plist"));
        // Write permission has to return, or the files in the folder could not be deleted
        // afterwards.
        chmod(sub.c_str(), 0755);
    } else {
        // Root writes anywhere: make the write itself fail instead (a file
        // size limit), in a child process.
        for (const std::string& target : {path, sub + "/damaged.plist"}) {
            // A child process takes the limit, because a lowered hard limit would otherwise hold
            // for the rest of the test run.
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                // The signal's default action kills the process; once ignored, the write returns
                // an error that the writer must handle.
                signal(SIGXFSZ, SIG_IGN);
                // Soft and hard limit are 16 bytes, while the 200-character string alone exceeds
                // that, so the write breaks off partway.
                struct rlimit lim = {16, 16};
                setrlimit(RLIMIT_FSIZE, &lim);
                // The exit code is turned round: 0 means the write failed as it should, 1 that it
                // succeeded. _exit skips the exit handlers and output buffers copied from the
                // parent.
                _exit(CFPropertyListWriteFile(CFSTR(std::string(200, 'a')), target) ? 1 : 0);
            }
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            // A child killed by a signal has no exit code to judge, so this is checked first.
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0) << "the write should have failed: " << target;
        }
    }
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(ReadBytes(sub + "/damaged.plist"), "garbage");
    // Holds for both branches: no temporary file stays behind, and the damaged file keeps its name
    // because its replacement was not completed.
    EXPECT_EQ(ListNames(sub), (std::vector<std::string>{"damaged.plist", "jp.orvanta.printers.Q.plist"}));
}

}  // namespace
