// Checks of the authored resources: each bundle's Info.plist and string
// tables, the driver folder's customisation files and PPD, the fixture
// variants, and that the build lays them out where the bundles look.
//
// The files are read with pugixml and libcups directly, so these checks do not
// depend on the platform library.

#include <cups/ppd.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <span>
#include <stdexcept>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The build defines both macros as string literals. This one is the root of the source tree, under
// which the authored files live in "Resources" and the test variants in "Tests/Fixtures". The
// tests join paths onto it and only read there.
const std::string kSource = PDE_SOURCE_DIR;
// The driver folder as the build lays it out, with "PDEs", "Plist", "PPD" and "Icons" below it.
// Checks on it go through ExpectCopied, so the driver folder has to be built before these tests
// run.
const std::string kDriver = PDE_DRIVER_DIR;
// The one key that each pane's CFPlugInTypes dictionary must hold. It is compared as plain text,
// so an Info.plist that spells the same identifier in lower case fails. Panes share this type
// identifier, while their factory identifiers must all differ.
const char* const kPlugInType = "5E9D3B1A-7C42-4F0E-9A61-3C7D2B8E4F10";

// Binary mode keeps line ends as they are, which the byte-for-byte comparisons of copies and
// fixtures need. A path that does not open gives an empty string and no error, so two absent files
// would compare equal; a caller that must tell absent from empty checks for the file first, as
// ExpectCopied does.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// ---------------------------------------------------------------- plists

struct PEntry;

// One node of a parsed property list, a tree held by value, so copying a node copies everything
// below it. The kind decides which of the other members carries data, and the rest stay empty.
// Booleans have no text: true and false are told apart by kind alone, so a test that flips a
// switch assigns kind, not text.
struct PValue {
    // Besides the element names listed here, the value "missing" stands for an absent key.
    // PValue::at is what hands it out, and ParseNode rejects an element of that name, so a loaded
    // file cannot contain it.
    std::string kind;  // dict, array, string, integer, real, true, false, data, date
    // Numbers stay as they are spelled in the file. Under operator== an integer "07" would
    // therefore differ from "7"; use Integer() where the numeric value matters.
    std::string text;
    // PEntry is still incomplete here. std::vector allows that for a member as long as the element
    // type is complete before the vector's own members are used, which is why the function bodies
    // come after PEntry's definition.
    std::vector<PEntry> entries;  // dict, in file order
    std::vector<PValue> items;    // array

    // Null when the key is absent. The pointer leads into this node's entries, so it dies with the
    // node and is no longer good after entries are added or erased.
    const PValue* find(const std::string& key) const;
    // Does not fail on an absent key: it gives a shared value of kind "missing", so a chain of
    // lookups can run to its end and the final comparison reports the problem.
    const PValue& at(const std::string& key) const;
    // The entry of that key, which must exist.
    PValue& entry(const std::string& key);
    // Leaves the dictionary alone when it has no such key.
    void erase(const std::string& key);
    // Entry order counts here. Where two files may list the same keys in a different order,
    // compare with SameValue instead.
    bool operator==(const PValue& other) const;
};

// A dictionary entry (a std::pair cannot hold the type it is part of).
struct PEntry {
    // Named like the members of std::pair, so the code reads entries the way it would read a
    // map's, including in structured bindings.
    std::string first;
    PValue second;
};

// A linear search that gives the first match. ParseNode refuses a dictionary with a repeated key,
// so for a loaded file the first match is the sole one.
const PValue* PValue::find(const std::string& key) const {
    // The binding must be a reference: the address of v is returned, and with a copy it would
    // point at a loop variable that is gone once the function returns.
    for (const auto& [k, v] : entries)
        if (k == key) return &v;
    return nullptr;
}

const PValue& PValue::at(const std::string& key) const {
    // Static, so the returned reference stays valid after the call and is the same object for each
    // absent key. Its entries and items are empty, so looking up a further key in it yields it
    // again: at("Tray").at("MIB").at("BaseOid") on a file without "Tray" ends here with kind
    // "missing" and empty text, and an EXPECT_EQ on the kind fails with a readable message.
    static const PValue missing{"missing", {}, {}, {}};
    const PValue* v = find(key);
    return v ? *v : missing;
}

PValue& PValue::entry(const std::string& key) {
    for (auto& [k, v] : entries)
        if (k == key) return v;
    throw std::out_of_range(key);
}

void PValue::erase(const std::string& key) {
    std::erase_if(entries, [&](const PEntry& e) { return e.first == key; });
}

// Compares whole trees: comparing the items vectors calls this operator again for each element,
// and the loop below does the same for the entries. Dictionaries are equal only when their keys
// come in the same order, so {A, B} and {B, A} differ here although SameValue takes them for the
// same.
bool PValue::operator==(const PValue& other) const {
    if (kind != other.kind || text != other.text || items != other.items) return false;
    // This has to come before the loop, which runs over this node's entries and reads the other
    // node's at the same index.
    if (entries.size() != other.entries.size()) return false;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].first != other.entries[i].first || !(entries[i].second == other.entries[i].second))
            return false;
    return true;
}

// Turns one XML element into a PValue and calls itself for the children of dict and array. A
// failure at any depth is passed straight up as nullopt, so a single bad element deep in a file
// makes LoadPlist reject the whole file instead of giving a partial tree.
std::optional<PValue> ParseNode(const pugi::xml_node& node) {
    PValue v;
    v.kind = node.name();
    if (v.kind == "dict") {
        // One set for each dictionary, so a key may occur again in another dictionary, nested or
        // beside it, but not twice in the same one.
        std::set<std::string> seen;
        // Each round takes two elements, a key and the value after it. For a dict holding key A,
        // string x, key B, true: the first round starts at key A, finds x and moves k onto x; the
        // loop's step then reaches key B, whose value is the true element.
        for (pugi::xml_node k = node.first_child(); k; k = k.next_sibling()) {
            // Anything between the elements that is not itself an element, such as text, is passed
            // over here and in the inner loop below.
            if (k.type() != pugi::node_element) continue;
            // An element that stands where a key is due makes the file invalid. Two values in a
            // row are caught this way, since the second one is then read as a key.
            if (std::string(k.name()) != "key") return std::nullopt;
            pugi::xml_node val = k.next_sibling();
            while (val && val.type() != pugi::node_element) val = val.next_sibling();
            // The dictionary ended after a key, so that key has no value.
            if (!val) return std::nullopt;
            auto parsed = ParseNode(val);
            // The order matters: the key goes into the set only once its value has parsed, and
            // insert reports false for a key that is already there. Accepting a duplicate would
            // let find hide the second entry from every check.
            if (!parsed || !seen.insert(k.text().get()).second) return std::nullopt;
            v.entries.push_back(PEntry{k.text().get(), std::move(*parsed)});
            // Moves onto the value so that the loop's own step goes past it. Without this the
            // value would be taken for the next key and each dictionary would be refused.
            k = val;
        }
    } else if (v.kind == "array") {
        // Items keep the order of the file. That order carries meaning: the constraint files refer
        // to conditions, programs and options by their index in such arrays.
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            auto parsed = ParseNode(c);
            if (!parsed) return std::nullopt;
            v.items.push_back(std::move(*parsed));
        }
    } else if (v.kind == "string" || v.kind == "data" || v.kind == "date") {
        // An empty element gives an empty text and is still a valid string, so tests that need
        // some content check for that themselves.
        v.text = node.text().get();
    } else if (v.kind == "integer") {
        v.text = node.text().get();
        // Decimal digits with an optional minus sign, and at least one digit. An empty element,
        // surrounding blanks, a plus sign or a hexadecimal number fails the whole file, so the
        // std::stol in Integer() is handed nothing but digits and a sign. The range is not looked
        // at here.
        if (!std::regex_match(v.text, std::regex("-?[0-9]+"))) return std::nullopt;
    } else if (v.kind == "real") {
        v.text = node.text().get();
    } else if (v.kind != "true" && v.kind != "false") {
        // Reached for an element name that is none of the known kinds. The true and false elements
        // go past this branch and leave with an empty text.
        return std::nullopt;
    }
    return v;
}

// Gives nullopt when the file does not load as XML, has no plist element, has no element inside
// that, or holds something ParseNode refuses. Callers test the result before they dereference it.
// The first element inside plist is taken as the root, and what follows it is not read.
std::optional<PValue> LoadPlist(const fs::path& path) {
    pugi::xml_document doc;
    // The parse result converts to false both for a file that cannot be read and for malformed
    // XML, so the caller cannot tell the two apart.
    if (!doc.load_file(path.c_str())) return std::nullopt;
    pugi::xml_node plist = doc.child("plist");
    if (!plist) return std::nullopt;
    pugi::xml_node root = plist.first_child();
    while (root && root.type() != pugi::node_element) root = root.next_sibling();
    if (!root) return std::nullopt;
    return ParseNode(root);
}

// ---------------------------------------------------------------- .strings

// Reads "key" = "value"; lines (comments allowed); nullopt on any syntax
// error or a key given twice.
std::optional<std::map<std::string, std::string>> LoadStrings(const fs::path& path) {
    // The text and the position i are shared by the two lambdas below. Each of them moves i
    // forward over what it has accepted, so they have to be called in the order of the syntax, and
    // i does not pass the end of the text.
    const std::string s = Slurp(path);
    std::map<std::string, std::string> table;
    size_t i = 0;
    // Moves i over any run of blanks and comments, in any mix, and stops at the first other
    // character or at the end. False means a block comment that is never closed; in that case i
    // stays on its opening, which the check after the main loop relies on.
    auto skip = [&] {
        for (;;) {
            while (i < s.size() && isspace(static_cast<unsigned char>(s[i]))) ++i;
            // Calling compare with i equal to the size is allowed and compares an empty piece, so
            // the end of the text needs no test of its own here.
            if (s.compare(i, 2, "/*") == 0) {
                size_t end = s.find("*/", i + 2);
                if (end == std::string::npos) return false;
                i = end + 2;
            } else if (s.compare(i, 2, "//") == 0) {
                while (i < s.size() && s[i] != '\n') ++i;
            } else {
                return true;
            }
        }
    };
    // Reads one quoted string with i on the opening quote, and leaves i just behind the closing
    // one. The decoded characters are appended to out, which callers pass in empty. False means
    // that no quote stands at i, that the string has no end, or that it contains an escape outside
    // the four known ones.
    auto quoted = [&](std::string& out) {
        if (i >= s.size() || s[i] != '"') return false;
        // The loop's first step goes over the opening quote. A line break inside the quotes is
        // accepted as part of the string.
        for (++i; i < s.size(); ++i) {
            char c = s[i];
            if (c == '"') {
                ++i;
                return true;
            }
            if (c == '\\') {
                // Steps onto the escaped character before it is looked at. A backslash as the very
                // last character of the file has none, so the string counts as unterminated.
                if (++i >= s.size()) return false;
                switch (s[i]) {
                    case 'n': out += '\n'; break;
                    case 't': out += '\t'; break;
                    case '"': out += '"'; break;
                    case '\\': out += '\\'; break;
                    // Refusing unknown escapes, rather than copying them, makes a typing slip in a
                    // table fail the test that loads it.
                    default: return false;
                }
            } else {
                out += c;
            }
        }
        return false;
    };
    // The call to skip() comes first so that trailing blanks and comments are consumed before the
    // end is tested. An empty file, or one with comments alone, gives an empty table and not an
    // error.
    while (skip() && i < s.size()) {
        std::string key, value;
        // The whole grammar of one line in a single condition, read from left to right: key, "=",
        // value, ";", with blanks or comments allowed between them. Short-circuiting keeps the
        // order, and each bounds test stands directly before the character it guards, so s[i++] is
        // not evaluated at the end of the text. A missing final ";" is an error.
        if (!quoted(key) || !skip() || i >= s.size() || s[i++] != '=' || !skip() || !quoted(value) || !skip() ||
            i >= s.size() || s[i++] != ';')
            return std::nullopt;
        // emplace leaves the first value in place and reports false, so a key given twice is
        // refused even when both values are equal.
        if (!table.emplace(key, value).second) return std::nullopt;
    }
    // The loop ends with i short of the size in just one case: skip() met an unclosed comment and
    // left i on it. At a clean end i equals the size.
    if (i < s.size()) return std::nullopt;
    return table;
}

// The conversion letters of a printf/CoreFoundation format, in order.
std::string Conversions(const std::string& format) {
    // The first alternative consumes "%%" without setting group 1, so in "100%%d" the second
    // percent sign cannot pair up with the d. Group 1 holds the letter alone: "%ld" gives "d",
    // "%.2f" gives "f" and "%@ %d" gives "@d". A numbered argument such as "%1$@" does not match
    // at all and adds nothing, so a text written that way fails against a non-empty expectation.
    static const std::regex conversion("%(?:%|[-+ #0]*[0-9]*(?:\\.[0-9]+)?(?:hh|h|ll|l|q|z)?([@dDiuUxXfeEgGcCsSp]))");
    std::string out;
    for (std::sregex_iterator it(format.begin(), format.end(), conversion), end; it != end; ++it)
        if ((*it)[1].matched) out += (*it)[1].str();
    return out;
}

// ---------------------------------------------------------------- panes

struct Pane {
    // This one string serves as the folder below Resources, the bundle's name and executable, the
    // group in PDECustomize.plist, and the key of the title in Localizable.strings. Renaming a
    // pane means changing all of these together.
    const char* name;
    // Expected as CFBundleSignature, and also as the signature on the controls of the pane's nib;
    // the nib tests repeat it as a literal.
    const char* code;
    // The function name that the pane's CFPlugInFactories entry must give. It is compared as text,
    // and nothing here loads the plug-in to look for the function.
    const char* factory;
};

// The position of a row matters: tests pick panes by number, with 0 for Output, 2 for Tray, 3 for
// Stamp, 4 for Tonal, 5 for Folio and 6 for Cover, and row 0 is the reference for the common
// Core.strings. New rows go at the end; each one adds an instance of every PaneResources test and
// joins the loops over all panes.
const Pane kPanes[] = {
    {"Output", "OVOu", "OutputPluginFactory"}, {"Finishing", "OVFn", "FinishingPluginFactory"},
    {"Tray", "OVTr", "TrayPluginFactory"},     {"Stamp", "OVSt", "StampPluginFactory"},
    {"Tonal", "OVIq", "ImagePluginFactory"},   {"Folio", "OVPg", "FolioPluginFactory"},
    {"Cover", "OVCv", "CoverPluginFactory"},
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in Pane's namespace.
// Without it a parameter would be printed as the raw bytes of the struct.
void PrintTo(const Pane& p, std::ostream* os) { *os << p.name; }

fs::path PaneDir(const Pane& p) { return fs::path(kSource) / "Resources" / p.name; }
// For Tray this is Resources/Tray/Resources/en.lproj below the source root. The inner "Resources"
// mirrors the layout inside the bundle, where the tables sit in Contents/Resources/en.lproj.
fs::path Lproj(const Pane& p) { return PaneDir(p) / "Resources" / "en.lproj"; }

// Carries no state. It exists to give the tests below a Pane parameter, so that each of them runs
// once for each row of kPanes and a failure names the pane.
class PaneResources : public ::testing::TestWithParam<Pane> {};

TEST_P(PaneResources, InfoPlistDescribesThePlugIn) {
    const Pane& p = GetParam();
    auto info = LoadPlist(PaneDir(p) / "Info.plist");
    ASSERT_TRUE(info) << "Info.plist of " << p.name << " is not a well-formed property list";
    ASSERT_EQ(info->kind, "dict");

    // These values must all be strings in the file. CFPlugInDynamicRegistration is one too: it is
    // the text "NO", and a false element would fail on its kind.
    const std::map<std::string, std::string> strings = {
        {"CFBundleIdentifier", std::string("jp.orvanta.print.pde.Q7R-3.") + p.name},
        {"CFBundleName", p.name},
        {"CFBundleExecutable", p.name},
        {"CFBundlePackageType", "BNDL"},
        {"CFBundleSignature", p.code},
        {"CFBundleShortVersionString", "1.0"},
        {"CFBundleVersion", "1.0"},
        {"CFBundleDevelopmentRegion", "English"},
        {"CFPlugInDynamicRegistration", "NO"},
    };
    for (const auto& [key, want] : strings) {
        // The reference is to a value in the tree or to the shared "missing" one, so an absent key
        // shows up as a wrong kind and the loop goes on to report the remaining keys.
        const PValue& v = info->at(key);
        EXPECT_EQ(v.kind, "string") << key;
        EXPECT_EQ(v.text, want) << key;
    }

    const PValue& factories = info->at("CFPlugInFactories");
    ASSERT_EQ(factories.kind, "dict");
    // Exactly one entry is required, and the check has to be fatal because front() is called next.
    ASSERT_EQ(factories.entries.size(), 1u);
    const auto& [factoryID, function] = factories.entries.front();
    // Upper-case digits are demanded, since the identifier is compared as text with the one listed
    // under CFPlugInTypes further down.
    EXPECT_TRUE(std::regex_match(factoryID, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}")))
        << factoryID;
    EXPECT_EQ(function.kind, "string");
    EXPECT_EQ(function.text, p.factory);

    const PValue& types = info->at("CFPlugInTypes");
    ASSERT_EQ(types.kind, "dict");
    ASSERT_EQ(types.entries.size(), 1u);
    EXPECT_EQ(types.entries.front().first, kPlugInType);
    const PValue& list = types.entries.front().second;
    ASSERT_EQ(list.kind, "array");
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].kind, "string");
    // Ties the two dictionaries together: the plug-in type must list the very identifier that
    // CFPlugInFactories maps to the factory function. Either dictionary could look right alone
    // while the type pointed at a factory that is not declared.
    EXPECT_EQ(list.items[0].text, factoryID);
}

TEST_P(PaneResources, LocalizableHoldsTheTitleAndNoSetting) {
    const Pane& p = GetParam();
    auto table = LoadStrings(Lproj(p) / "Localizable.strings");
    ASSERT_TRUE(table) << "Localizable.strings of " << p.name << " does not parse";
    // The table is a std::map, whose at throws for an absent key, unlike PValue::at. The count is
    // therefore asserted before each lookup.
    ASSERT_TRUE(table->count(p.name));
    EXPECT_FALSE(table->at(p.name).empty());
    ASSERT_TRUE(table->count("NoSetting"));
    EXPECT_EQ(table->at("NoSetting"), "Not set");
}

// The core formats these with fixed argument lists; a format that asks for
// other arguments would read garbage.
TEST_P(PaneResources, CoreAlertFormatsMatchTheirArguments) {
    const Pane& p = GetParam();
    auto table = LoadStrings(Lproj(p) / "Core.strings");
    ASSERT_TRUE(table) << "Core.strings of " << p.name << " does not parse";
    // Each row is a key and the conversion letters its text must contain, in order, as Conversions
    // extracts them. "@d" means an object followed by an integer, and an empty string means that
    // the text takes no argument. Width, precision and length are dropped, so "%d" and "%ld" look
    // alike here.
    const std::pair<const char*, const char*> formats[] = {
        {"TextLengthAlert", "@"},       {"TextMinLengthAlert", "@d"},   {"TextMaxLengthAlert", "@d"},
        {"IllegalTextAlert", "@@@"},    {"IllegalSecretTextAlert", "@@"}, {"InputRangeAlert", "@dd"},
        {"InputRangeAlertString", "@dd"},
        {"InputRangeAlertMilli", "@ff"}, {"InputRangeAlertInch", "@ff"}, {"NotInputAlert", "@"},
        {"PageNumRangeAlert", "dd"},    {"PageNumEmptyAlert", ""},      {"PageNumMaxItemAlert", "d"},
        {"PageNumDuplicateAlert", "@"}, {"Folio_DeleteAlert", "@"},     {"ListEdit1M_DuplicatedAlert", "@"},
        {"DevGate_CertifyAlert", "@"},  {"WaitMessage", ""},            {"CantGetInformation", ""},
        {"ValueTooLongAlert", "@"},     {"ValueNoKeyFileAlert", "@"},   {"ValueCharacterAlert", "@"},
        {"ValueNotStorableAlert", "@"}, {"SettingsNotSavedAlert", ""},  {"SettingsNotSavedReadOnly", ""},
        {"SettingsNotSavedFailed", ""},
    };
    // The first absent key ends the test for this pane, because the lookups after it would throw.
    for (const auto& [key, conversions] : formats) {
        ASSERT_TRUE(table->count(key)) << key;
        EXPECT_FALSE(table->at(key).empty()) << key;
        EXPECT_EQ(Conversions(table->at(key)), conversions) << key << ": " << table->at(key);
    }
}

// The core is the same in every bundle, and so is its string table.
TEST_P(PaneResources, CoreStringsAreTheSameInEveryBundle) {
    const Pane& p = GetParam();
    // Compares bytes, so a changed comment or blank in one copy counts as a difference. Wrapping
    // the comparison in EXPECT_TRUE keeps two complete files out of the failure message. For the
    // first pane the file is compared with itself.
    EXPECT_TRUE(Slurp(Lproj(p) / "Core.strings") == Slurp(Lproj(kPanes[0]) / "Core.strings"))
        << "Core.strings of " << p.name << " differs from that of " << kPanes[0].name;
}

// The build copied `source` to `built` unchanged.
void ExpectCopied(const fs::path& built, const fs::path& source) {
    // This comes first because Slurp gives an empty string for an absent file. Being fatal, the
    // assertion leaves this helper and not the test that called it, so a caller with several files
    // still has the others checked.
    ASSERT_TRUE(fs::is_regular_file(built)) << built << " is missing";
    EXPECT_TRUE(Slurp(built) == Slurp(source)) << built << " differs from " << source;
}

TEST_P(PaneResources, BuiltBundleCarriesTheResources) {
    const Pane& p = GetParam();
    // The bundle folder is the pane's name with ".plugin" behind it, as in
    // PDEs/Tray.plugin/Contents. The paths under it follow the bundle layout, so this also checks
    // where the build puts each file.
    const fs::path contents = fs::path(kDriver) / "PDEs" / (std::string(p.name) + ".plugin") / "Contents";
    ExpectCopied(contents / "Info.plist", PaneDir(p) / "Info.plist");
    for (const char* table : {"Localizable.strings", "Core.strings"})
        ExpectCopied(contents / "Resources" / "en.lproj" / table, Lproj(p) / table);
}

// The last argument turns the pane's name into the suffix of the test's name, so a run can be
// filtered by pane. GoogleTest accepts letters, digits and underscores there, which restricts what
// a pane may be called.
INSTANTIATE_TEST_SUITE_P(AllPanes, PaneResources, ::testing::ValuesIn(kPanes),
                         [](const auto& info) { return std::string(info.param.name); });

// A parameterised test sees one pane at a time, so a comparison across panes needs a test of its
// own. An identifier copied from one Info.plist to another would pass each pane's own test and
// fail here.
TEST(PaneResourcesTogether, FactoryIdentifiersDiffer) {
    std::set<std::string> ids;
    for (const Pane& p : kPanes) {
        auto info = LoadPlist(PaneDir(p) / "Info.plist");
        ASSERT_TRUE(info);
        const PValue& factories = info->at("CFPlugInFactories");
        ASSERT_FALSE(factories.entries.empty());
        EXPECT_TRUE(ids.insert(factories.entries.front().first).second) << p.name;
    }
}

// ---------------------------------------------------------------- nibs

// The control of a nib's window with the pane's signature and the id, or an
// empty node.
pugi::xml_node NibControl(const pugi::xml_document& doc, const char* window, const char* signature, int id) {
    // Control ids repeat from window to window, so the search is confined to the named one. If
    // there is no such window, w is an empty node, the search below finds nothing, and reading an
    // attribute of the result gives an empty string or 0. Checks on an absent control therefore
    // fail by comparison instead of crashing.
    pugi::xml_node w = doc.child("nib").find_child_by_attribute("window", "name", window);
    // find_node walks all descendants, so a control nested in a group box or a tab pane is found
    // as well. Where the nesting itself matters, the tests look at the parent separately.
    return w.find_node([&](const pugi::xml_node& n) {
        return std::string(n.name()) == "control" && n.attribute("id").as_int() == id &&
               std::string(n.attribute("signature").value()) == signature;
    });
}

// Controls of one kind a window must hold.
struct NibWant {
    // The window's name in the nib. A window usually has several rows, one for each kind of
    // control.
    const char* window;
    const char* kind;
    // Each of these must exist in the window with the kind above. The check runs one way: a
    // control in the nib that no row mentions is not reported.
    std::vector<int> ids;
};
void ExpectNibControls(const pugi::xml_document& doc, const char* signature, std::span<const NibWant> wants) {
    // A control that is not found ends this helper at once, so the rows after it go unchecked in
    // that run, while the calling test carries on. A control of the wrong kind is reported without
    // stopping.
    for (const NibWant& w : wants)
        for (int id : w.ids) {
            pugi::xml_node c = NibControl(doc, w.window, signature, id);
            ASSERT_TRUE(c) << w.window << " " << id;
            EXPECT_STREQ(c.attribute("kind").value(), w.kind) << w.window << " " << id;
        }
}

// Reads the pane's nib "<Pane>.nib" into doc, and checks that the build
// copied it into the bundle unchanged; false when it does not read.
bool LoadPaneNib(const Pane& p, pugi::xml_document& doc) {
    // The caller owns doc and has to keep it alive, because each pugi::xml_node taken from it is a
    // handle into its memory.
    const std::string file = std::string(p.name) + ".nib";
    const fs::path nibPath = PaneDir(p) / "Resources" / file;
    // False speaks of the source nib alone. A built copy that is absent or different is recorded
    // as a failure by ExpectCopied, yet the function still answers true, so the checks on the
    // nib's content run anyway.
    if (!doc.load_file(nibPath.c_str())) return false;
    ExpectCopied(fs::path(kDriver) / "PDEs" / (std::string(p.name) + ".plugin") / "Contents" / "Resources" / file,
                 nibPath);
    return true;
}

// A movable-modal dialog whose OK, Cancel and (when it has one, nonzero)
// Defaults buttons send the sub-dialog frame's commands, OK as the default
// button and Cancel as the cancel button.
void ExpectDialogButtons(const pugi::xml_document& doc, const char* signature, const char* dialog, int ok, int cancel,
                         int defaults) {
    // Puts the dialog's name on each failure raised below, since the comparisons themselves do not
    // say which dialog they were looking at.
    SCOPED_TRACE(dialog);
    pugi::xml_node w = doc.child("nib").find_child_by_attribute("window", "name", dialog);
    EXPECT_STREQ(w.attribute("class").value(), "movable-modal");
    // Commands are four characters long. The two trailing blanks belong to this one, and a nib
    // that holds "ok" alone fails.
    EXPECT_STREQ(NibControl(doc, dialog, signature, ok).attribute("command").value(), "ok  ");
    EXPECT_STREQ(NibControl(doc, dialog, signature, ok).attribute("default").value(), "true");
    EXPECT_STREQ(NibControl(doc, dialog, signature, cancel).attribute("command").value(), "not!");
    EXPECT_STREQ(NibControl(doc, dialog, signature, cancel).attribute("cancel").value(), "true");
    // Zero stands for a dialog without such a button, as with ProfileManage1M in the Tonal nib.
    if (defaults) {
        EXPECT_STREQ(NibControl(doc, dialog, signature, defaults).attribute("command").value(), "DfLt");
    }
}

// No id twice in any window of the nib (a form's ids are its own); answers
// how many ids each window has.
std::map<std::string, size_t> ExpectIdsOncePerWindow(const pugi::xml_document& doc) {
    std::map<std::string, size_t> counts;
    for (pugi::xml_node w : doc.child("nib").children("window")) {
        // Started afresh for each window, because forms are free to use the same numbers: Tray1M
        // and Tray2M both have a control 1001.
        std::set<int> ids;
        // The leading dot makes the path relative to this window. With "//control" the search
        // would start at the document's root and count the controls of all windows each time.
        // Controls without an id are left out by the predicate.
        for (pugi::xpath_node n : w.select_nodes(".//control[@id]"))
            EXPECT_TRUE(ids.insert(n.node().attribute("id").as_int()).second)
                << w.attribute("name").value() << " " << n.node().attribute("id").value();
        // Since the ids are known to be distinct at this point, the count together with a full
        // list of wanted ids shows that a window holds nothing beyond that list. FolioNib uses it
        // so for its ListEdit window.
        counts[w.attribute("name").value()] = ids.size();
    }
    return counts;
}

// ---------------------------------------------------------------- Output nib

// The controls that the Output pane binds by id: a control missing from its
// window is silently left unbound, so every id and kind is checked here.
TEST(OutputNib, WindowsHoldTheControlsThePaneBinds) {
    pugi::xml_document doc;
    ASSERT_TRUE(LoadPaneNib(kPanes[0], doc));

    // A window has one row for each kind of control, and the ids are meant within that window:
    // Admin1M, Admin2M and Admin3M share numbers from 12001 up. Buttons that several dialogs have
    // in common are left to the dialogs table further down.
    const NibWant wants[] = {
        {"Output1MP", "stxt", {1001}},
        {"Output1MP", "popb", {1002}},
        {"Output1MP", "cbox", {1003, 1004, 1005, 1006, 1007}},
        {"Output1MP", "push", {1201}},
        {"Output1MP", "icon", {1501}},
        {"Secure1M", "stxt", {4001, 4003, 4101}},
        {"Secure1M", "eutx", {4002, 4004}},
        {"Secure1M", "cbox", {4005, 4006}},
        {"Secure1M", "push", {4201, 4202, 4204}},
        {"Secure1M", "rndb", {4203}},
        {"Secure1M", "icon", {4500, 4501, 4502, 4503, 4504, 4505}},
        {"Secure1P", "stxt", {5001, 5005, 5101}},
        {"Secure1P", "eutx", {5002, 5006}},
        {"Secure1P", "cbox", {5003, 5004, 5007}},
        {"Secure1P", "push", {5201, 5202, 5204}},
        {"Secure1P", "rndb", {5203}},
        {"Secure1P", "icon", {5500, 5501, 5502, 5503, 5504}},
        {"DetailSet", "stxt", {3001}},
        {"DetailSet", "datb", {3002}},
        {"DetailSet", "push", {3003, 3201, 3205, 3206}},
        {"DetailSet", "rndb", {3101}},
        {"DetailInfo", "datb", {2001}},
        {"Box1M", "stxt", {7001, 7003, 7101}},
        {"Box1M", "eutx", {7002, 7004}},
        {"Box1M", "cbox", {7005, 7006}},
        {"Box1M", "push", {7201, 7202, 7204}},
        {"Box1M", "rndb", {7203}},
        {"Box1M", "icon", {7500, 7501, 7502, 7503, 7504, 7505}},
        {"JobName1P", "stxt", {8001}},
        {"JobName1P", "eutx", {8003}},
        {"JobName1P", "rgrp", {8002}},
        {"JobName1P", "cbox", {8004}},
        {"JobName1P", "push", {8201, 8202, 8204}},
        {"JobName1P", "rndb", {8203}},
        {"JobName1P", "icon", {8501, 8502, 8504}},
        {"EMail1", "stxt", {6001}},
        {"EMail1", "eutx", {6002}},
        {"EMail1", "cbox", {6003, 6005}},
        {"EMail1", "push", {6201, 6202, 6204}},
        {"EMail1", "rndb", {6203}},
        {"EMail1", "icon", {6500, 6501, 6502, 6503, 6004}},
        {"Account1M", "stxt", {10001, 10003}},
        {"Account1M", "eutx", {10002, 10004}},
        {"Account1M", "cbox", {10005, 10007}},
        {"Account1M", "push", {10201, 10202, 10204}},
        {"Account1M", "rndb", {10203}},
        {"Account1M", "icon", {10500, 10501, 10502, 10503, 10504, 10505, 10006}},
        {"Account1P", "stxt", {11001, 11003}},
        {"Account1P", "eutx", {11002}},
        {"Account1P", "cbox", {11004, 11006}},
        {"Account1P", "push", {11201, 11202, 11204}},
        {"Account1P", "rndb", {11203}},
        {"Account1P", "icon", {11500, 11501, 11502, 11504, 11005}},
        {"Authentic1M", "rgrp", {9001}},
        {"Authentic1M", "stxt", {9002, 9004}},
        {"Authentic1M", "eutx", {9003, 9005}},
        {"Authentic1M", "cbox", {9006, 9008}},
        {"Authentic1M", "push", {9100, 9201, 9202, 9204}},
        {"Authentic1M", "rndb", {9203}},
        {"Authentic1M", "icon", {9500, 9502, 9503, 9504, 9505, 9506, 9507}},
        {"ServerSet1M", "stxt", {14001, 14011}},
        {"ServerSet1M", "popb", {14002, 14012}},
        {"ServerSet1M", "cbox", {14021}},
        {"Popup1M", "cbox", {13001, 13011}},
        {"Popup1M", "grpb", {13002, 13012}},
        {"Popup1M", "rgrp", {13003}},
        {"Popup1M", "stxt", {13004, 13006, 13013, 13015, 13020}},
        {"Popup1M", "eutx", {13005, 13007, 13014, 13016}},
        {"Popup1M", "push", {13008}},
        {"Popup1M", "icon", {13520, 13501, 13511}},
        {"Admin1M", "grpb", {12001}},
        {"Admin1M", "stxt", {12002, 12006}},
        {"Admin1M", "cbox", {12003, 12004}},
        {"Admin1M", "icon", {12005}},
        {"Admin3M", "grpb", {12001, 12011}},
        {"Admin3M", "stxt", {12002, 12006, 12015}},
        {"Admin3M", "cbox", {12003, 12004, 12012}},
        {"Admin3M", "eutx", {12013}},
        {"Admin3M", "icon", {12005, 12014}},
        {"Admin2M", "grpb", {12016, 12001, 12011}},
        {"Admin2M", "popb", {12017}},
        {"Admin2M", "icon", {12018, 12005, 12014}},
        {"Admin2M", "stxt", {12019, 12020, 12002, 12006, 12015}},
        {"Admin2M", "cbox", {12003, 12004, 12012}},
        {"Admin2M", "eutx", {12013}},
        {"Admin2M", "push", {12030}},
        {"Intermediate1M", "stxt", {9700, 9703, 9705, 9707, 9720}},
        {"Intermediate1M", "eutx", {9701, 9704, 9706, 9708, 9721}},
        {"Intermediate1M", "cbox", {9702}},
        {"Intermediate2M", "cbox", {9802}},
        {"Intermediate2M", "icon", {9803}},
        {"Intermediate2M", "stxt", {9804, 9820, 9824, 9830, 9831, 9832, 9833, 9834, 9835, 9836, 9837, 9838, 9839}},
        {"Intermediate2M", "eutx", {9821, 9840, 9841, 9842, 9843, 9844}},
        {"Intermediate2M", "rgrp", {9822}},
        {"Intermediate2M", "popb", {9823, 9845}},
        {"Intermediate2M", "sepa", {9600, 9601}},
        {"Intermediate2M", "push", {9811, 9812, 9814}},
        {"Intermediate2M", "rndb", {9813}},
    };
    ExpectNibControls(doc, "OVOu", wants);
    // Fixes the document and the Output signature, so the checks below name just the window and
    // the id. For an absent control it gives an empty node, whose attributes read as empty
    // strings.
    auto control = [&](const char* window, int id) { return NibControl(doc, window, "OVOu", id); };
    auto window = [&](const char* name) { return doc.child("nib").find_child_by_attribute("window", "name", name); };
    // A form's ids are its own: no id twice in a window.
    for (pugi::xml_node w : doc.child("nib").children("window")) {
        std::set<int> ids;
        for (pugi::xpath_node n : w.select_nodes(".//control[@id]"))
            EXPECT_TRUE(ids.insert(n.node().attribute("id").as_int()).second)
                << w.attribute("name").value() << " " << n.node().attribute("id").value();
    }

    // The two password fields of the one-field form share one place.
    EXPECT_STREQ(control("Secure1P", 5002).attribute("bounds").value(),
                 control("Secure1P", 5006).attribute("bounds").value());
    // Passwords and keys show masked.
    const std::pair<const char*, int> masked[] = {
        {"Secure1M", 4004},       {"Secure1P", 5006},       {"Account1M", 10004},    {"Authentic1M", 9005},
        {"Popup1M", 13007},       {"Popup1M", 13016},       {"Admin2M", 12013},      {"Admin3M", 12013},
        {"Intermediate1M", 9706}, {"Intermediate1M", 9721},
    };
    for (const auto& [window, id] : masked)
        EXPECT_STREQ(control(window, id).attribute("password").value(), "true") << window << " " << id;
    // Control 5002 takes the same place as the masked 5006 but shows its text. An absent attribute
    // reads as an empty string and passes too, so the nib need not spell out "false".
    EXPECT_STRNE(control("Secure1P", 5002).attribute("password").value(), "true");

    // The frame acts on the buttons' commands: OK is the default button,
    // Cancel the cancel button.
    const std::tuple<const char*, int, int, int, int> dialogs[] = {
        // window, OK, Cancel, Defaults, help (0: none)
        {"Secure1M", 4201, 4202, 4204, 4203},         {"Secure1P", 5201, 5202, 5204, 5203},
        {"Box1M", 7201, 7202, 7204, 7203},            {"JobName1P", 8201, 8202, 8204, 8203},
        {"EMail1", 6201, 6202, 6204, 6203},           {"Account1M", 10201, 10202, 10204, 10203},
        {"Account1P", 11201, 11202, 11204, 11203},    {"Authentic1M", 9201, 9202, 9204, 9203},
        {"ServerSet1M", 14201, 14202, 14204, 0},      {"Popup1M", 13201, 13202, 13204, 0},
        {"Admin1M", 12201, 12202, 12204, 0},          {"Admin2M", 12201, 12202, 12204, 0},
        {"Admin3M", 12201, 12202, 12204, 12203},      {"Intermediate1M", 9741, 9742, 9744, 0},
        {"Intermediate2M", 9811, 9812, 9814, 9813},
    };
    // Each row gives the four button ids of one dialog. The commands are checked next to the
    // attributes because the two are independent in the nib: a button can be drawn as the default
    // and still send nothing.
    for (const auto& [name, ok, cancel, defaults, help] : dialogs) {
        SCOPED_TRACE(name);
        EXPECT_STREQ(window(name).attribute("class").value(), "movable-modal");
        EXPECT_STREQ(control(name, ok).attribute("command").value(), "ok  ");
        EXPECT_STREQ(control(name, ok).attribute("default").value(), "true");
        EXPECT_STREQ(control(name, cancel).attribute("command").value(), "not!");
        EXPECT_STREQ(control(name, cancel).attribute("cancel").value(), "true");
        EXPECT_STREQ(control(name, defaults).attribute("command").value(), "DfLt");
        // With help the window must have four controls that send a command, without it three. The
        // count below is taken over the whole window, so a command put on some other control is
        // noticed even though no row lists it.
        if (help) {
            EXPECT_STREQ(control(name, help).attribute("command").value(), "HeLp");
        }
        // Only these buttons send commands.
        EXPECT_EQ(window(name).select_nodes(".//control[@command]").size(), help ? 4u : 3u);
    }
    // This window has no row in the table above, because just its OK button is checked here and
    // not a complete set of dialog buttons.
    EXPECT_STREQ(control("DetailSet", 3201).attribute("command").value(), "ok  ");
    EXPECT_STREQ(control("DetailSet", 3201).attribute("default").value(), "true");
    // The account-number form's buttons are found by their commands, not by
    // the id of the name-and-password form's Defaults button.
    EXPECT_FALSE(control("Account1P", 10204));

    // Hidden at first: the connect warnings (shown by the forms) and the
    // device screen's templates (only their edges and heights are used).
    std::vector<std::pair<const char*, int>> hidden = {
        {"Admin2M", 12018}, {"Admin2M", 12019}, {"Intermediate2M", 9803}, {"Intermediate2M", 9804}};
    for (int id = 9820; id <= 9845; ++id)
        if (control("Intermediate2M", id)) hidden.emplace_back("Intermediate2M", id);
    // Four controls are listed by name. The loop over 9820 to 9845 adds those that exist: 9820 to
    // 9824 are five and 9830 to 9845 are sixteen, which makes 25. The numbers 9825 to 9829 are not
    // in the window. The exact count keeps the loop from passing because controls have vanished.
    EXPECT_EQ(hidden.size(), 4u + 5u + 16u);
    for (const auto& [name, id] : hidden)
        EXPECT_STREQ(control(name, id).attribute("visible").value(), "false") << name << " " << id;
    // The screen starts below 9600, and the controls that move down with
    // the window's bottom lie below it.
    auto top = [&](const char* name, int id) { return std::stoi(control(name, id).attribute("bounds").value()); };
    // The bounds are four numbers with commas, and std::stoi stops at the first comma, so
    // "100,100,424,376" reads as 100. That first number is what is compared, and it has to be
    // greater for each of these controls than for 9600.
    for (int id : {9601, 9811, 9812, 9813, 9814}) EXPECT_GT(top("Intermediate2M", id), top("Intermediate2M", 9600));
}

// The texts the Output forms look up: titles, labels and summary rows (no
// format takes arguments), and the display text of every choice of the
// options whose settings the summaries show.
TEST(OutputStrings, LocalizableHoldsTheFormsTexts) {
    auto table = LoadStrings(Lproj(kPanes[0]) / "Localizable.strings");
    ASSERT_TRUE(table);
    const char* const keys[] = {
        "Box1M_Title", "Box1M_FileName", "Box1M_BoxNumber", "JobName1P_Title", "JobName1P_JobName",
        "JobName1P_Auto", "EMail1_Title", "Email1_Address", "Account1M_Title", "Account1M_SectionName",
        "Account1M_SectionKey", "Account1P_Title", "Account1P_SectionCode", "Authentic1M_Title",
        "Authentic1M_UserType", "Authentic1M_PublicUser", "Authentic1M_PrivateUser", "Authentic1M_UserName",
        "Authentic1M_UserKey", "ServerSet1M_ServerType", "ServerSet1M_ServerNum", "Admin1M_Title", "Admin1M_Popup",
        "Admin1M_Authentication", "Admin1M_AccountTrack", "Admin3M_Title", "Admin3M_Authentication",
        "Admin3M_AccountTrack", "Admin3M_CustomAES", "Admin3M_CustomAESKey", "Admin2M_Title",
        "Admin2M_Authentication", "Admin2M_AccountTrack", "Admin2M_IntermediateServer", "Admin2M_CustomAES",
        "Admin2M_CustomAESKey", "NameServer1M_Title", "NameServer1M_ServerName", "NameServer1M_UserName",
        "NameServer1M_Password", "NameServer1M_ProjectCode", "NameServer1M_ProjectPassword",
        "NameServer1M_PublicUser", "NameServer2M_Title", "NameServer2M_PublicUser", "NameServer2M_TitleYear",
        "NameServer2M_TitleMonth", "NameServer2M_TitleDay", "NameServer2M_TitleHour", "NameServer2M_TitleMinute",
        "NameServer2M_TitleTimeZone", "NameServer2M_ConnectAlert", "NameServer2M_PublicCheckAlert", "On", "Off",
        "NoSetting",
    };
    // An empty text or a stray conversion is reported for each key, but an absent key ends the
    // test, since the lookups that follow would throw.
    for (const char* key : keys) {
        ASSERT_TRUE(table->count(key)) << key;
        EXPECT_FALSE(table->at(key).empty()) << key;
        EXPECT_EQ(Conversions(table->at(key)), "") << key << ": " << table->at(key);
    }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    ppd_file_t* ppd = ppdOpenFile((fs::path(kSource) / "Resources" / "Driver" / "PPD" / "Q7R-3.ppd").c_str());
    ASSERT_TRUE(ppd);
    for (const char* name : {"OutputMethod", "OVCollate", "Offset", "SendEMail", "OVAuthentication", "OVSection",
                             "JobNameType", "UserType", "CertServerType", "CertServerNum", "NameServerEnable",
                             "NameServerPublic"}) {
        ppd_option_t* option = ppdFindOption(ppd, name);
        ASSERT_TRUE(option) << name;
        // The key looked up is the choice's display text and not its keyword. Changing a text in
        // the PPD therefore calls for a matching entry in the pane's table.
        for (int i = 0; i < option->num_choices; ++i)
            EXPECT_TRUE(table->count(option->choices[i].text)) << name << " " << option->choices[i].text;
    }
    ppdClose(ppd);
#pragma GCC diagnostic pop
}

// ---------------------------------------------------------------- Tray nib

// The Tray pane binds its controls by id: each window holds the ids and
// kinds of its forms, its buttons send the frame's commands, and the lists
// declare no columns (the code makes them).
TEST(TrayNib, WindowsHoldTheControlsThePaneBinds) {
    pugi::xml_document doc;
    ASSERT_TRUE(LoadPaneNib(kPanes[2], doc));

    // Kept under a name because it is used twice: as the ids the window must hold, and again
    // below, where each of these icons is required to have no child element.
    const std::vector<int> icons1M = {1501, 1502, 1503, 1504, 1511, 1512, 1513, 1514, 1515, 1516};
    const NibWant wants[] = {
        {"Tray1M", "stxt", {1001, 1003, 1011, 1013}},
        {"Tray1M", "popb", {1002, 1004, 1012, 1014}},
        {"Tray1M", "push", {1005}},
        {"Tray1M", "cbox", {1015, 1016}},
        {"Tray1M", "sepa", {1010}},
        {"Tray1M", "icon", icons1M},
        {"Tray2M", "stxt", {1001, 1011, 1013}},
        {"Tray2M", "popb", {1002, 1012, 1014}},
        {"Tray2M", "push", {1003, 1004}},
        {"Tray2M", "cbox", {1015, 1016}},
        {"Tray2M", "sepa", {1010}},
        {"Tray2M", "icon", {1501, 1502, 1511, 1512, 1513, 1514, 1515, 1516}},
        {"Tray1P", "stxt", {1001, 1003, 1011, 1013}},
        {"Tray1P", "popb", {1002, 1004, 1012, 1014}},
        {"Tray1P", "cbox", {1005, 1006}},
        {"Tray1P", "sepa", {1010}},
        {"Tray1P", "icon", {1501, 1502, 1503, 1504, 1505, 1506, 1511, 1512, 1513, 1514}},
        {"PaperSet1M", "datb", {3000}},
        {"PaperSet1M", "popb", {3012}},
        {"PaperSet1M", "push", {3003, 3201, 3202, 3204}},
        {"PaperSet1M", "cbox", {3004}},
        {"PaperSet1M", "stxt", {3001, 3011}},
        {"PaperSet2M", "datb", {3000}},
        {"PaperSet2M", "popb", {3012, 3014, 3017}},
        {"PaperSet2M", "cbox", {3004, 3015}},
        {"PaperSet2M", "push", {3003, 3201, 3202, 3204}},
        {"PaperSet2M", "stxt", {3001, 3011, 3013, 3016}},
        {"PaperType2M", "popb", {3003, 3005, 3008}},
        {"PaperType2M", "cbox", {3006}},
        {"PaperType2M", "stxt", {3001, 3002, 3004, 3007}},
        {"PaperType2M", "push", {3201, 3202, 3204}},
        {"DetailInfo", "datb", {2001}},
        {"DetailInfo", "popb", {2002}},
    };
    ExpectNibControls(doc, "OVTr", wants);
    auto window = [&](const char* name) { return doc.child("nib").find_child_by_attribute("window", "name", name); };
    auto control = [&](const char* w, int id) { return NibControl(doc, w, "OVTr", id); };
    // A form's ids are its own: no id twice in a window.
    ExpectIdsOncePerWindow(doc);
    // The icon places stay empty, and the hidden pop-up of the detail view
    // is never seen.
    for (int id : icons1M) EXPECT_FALSE(control("Tray1M", id).first_child()) << id;
    // The control must exist, as the table above demands, and must also be marked invisible. A nib
    // without the attribute fails here, because an absent attribute reads as an empty string.
    EXPECT_STREQ(control("DetailInfo", 2002).attribute("visible").value(), "false");

    // The three dialogs number their buttons alike, so one set of ids serves them all.
    for (const char* dialog : {"PaperSet1M", "PaperSet2M", "PaperType2M"}) ExpectDialogButtons(doc, "OVTr", dialog, 3201, 3202, 3204);
    for (const char* panel : {"Tray1M", "Tray2M", "Tray1P"})
        EXPECT_STREQ(window(panel).attribute("bounds").value(), "100,100,424,376") << panel;  // the pane area
}

// The texts the Tray pane looks up, with the arguments it formats them with,
// and a hint for each hint option of the pane's constraint rules.
TEST(TrayStrings, LocalizableHoldsThePanesTexts) {
    auto table = LoadStrings(Lproj(kPanes[2]) / "Localizable.strings");
    ASSERT_TRUE(table);
    // The second member is what Conversions has to give for the text. Of these keys,
    // InputSlotTitle alone is formatted with an argument, an object.
    const std::pair<const char*, const char*> formats[] = {
        {"Tray1M_Title", ""},   {"Tray2M_Title", ""},    {"Tray1P_Title", ""},          {"TrayList1M_Title", ""},
        {"TrayList2M_Title", ""}, {"InputSlot", ""},     {"MediaType", ""},             {"MediaColor", ""},
        {"Prepunched", ""},     {"MediaWeight", ""},     {"OutputBin", ""},             {"OutputFaceup", ""},
        {"PileMode", ""},       {"Tandem", ""},          {"PrintBackside", ""},         {"TrayChain", ""},
        {"InputSlotTitle", "@"}, {"MIB_ConnectionAlert", ""}, {"MIB_SettingAlert", ""},
    };
    for (const auto& [key, conversions] : formats) {
        ASSERT_TRUE(table->count(key)) << key;
        EXPECT_FALSE(table->at(key).empty()) << key;
        EXPECT_EQ(Conversions(table->at(key)), conversions) << key << ": " << table->at(key);
    }
    auto cst = LoadPlist(fs::path(kSource) / "Resources" / "Driver" / "Plist" / "PDECustomize.CST.plist");
    ASSERT_TRUE(cst);
    int hints = 0;
    // Options with any other instruction need no text. For a hint the id becomes the key with
    // three digits, so id 7 would ask for HINT_007. The value is read from its text by std::stoi,
    // so any kind of element with a number in it will do.
    for (const PValue& option : cst->at("Tray").at("OPTION").items) {
        if (option.at("instruction").text != "O_OPE_HINT") continue;
        char key[16];
        std::snprintf(key, sizeof key, "HINT_%03d", std::stoi(option.at("id").text));
        EXPECT_TRUE(table->count(key)) << key;
        ++hints;
    }
    // If the "Tray" section or its "OPTION" list were absent, the lookups would give an empty list
    // and the loop would pass without checking anything. This makes sure that at least one hint
    // was seen.
    EXPECT_GT(hints, 0);
}

// ---------------------------------------------------------------- PDECustomize

fs::path DriverPlist(const char* name) { return fs::path(kSource) / "Resources" / "Driver" / "Plist" / name; }
// DriverPlist names a file that ships, and this one a variant made for tests. The variants are
// held against the shipped file further down, so a change to the shipped one usually has to be
// made in the fixtures as well.
fs::path FixturePlist(const char* name) { return fs::path(kSource) / "Tests" / "Fixtures" / "Plist" / name; }

// Gives -1 for any value that is not an integer, and so for an absent key too. A caller cannot
// tell that from a stored -1, which is why tests that use the result as an index first assert that
// it is not negative.
long Integer(const PValue& v) { return v.kind == "integer" ? std::stol(v.text) : -1; }

// Reads the shipped file as it stands. The switches have to be real booleans: because the kind is
// compared, the string "true" or the integer 1 would not do.
TEST(Customize, BundledFileEnablesEveryPane) {
    auto root = LoadPlist(DriverPlist("PDECustomize.plist"));
    ASSERT_TRUE(root);
    ASSERT_EQ(root->kind, "dict");
    for (const Pane& p : kPanes) {
        const PValue& group = root->at(p.name);
        ASSERT_EQ(group.kind, "dict") << p.name;
        EXPECT_EQ(group.at("Enable").kind, "true") << p.name;
        EXPECT_EQ(group.at("PaperViewDefault").kind, "true") << p.name;
        EXPECT_EQ(group.at("PaperViewFixed").kind, "false") << p.name;
        EXPECT_EQ(group.at("Main").at("DialogType").kind, "string") << p.name;
        // The Output, Stamp and Cover panes have no main-panel form "1M"; the
        // bundled file names their "1MP".  The Tonal pane shows its form "3M",
        // the one with quality adjustment.
        const std::string name = p.name;
        const bool mp = name == "Output" || name == "Stamp" || name == "Cover";
        // By this rule Output, Stamp and Cover name "1MP", Tonal names "3M", and Finishing, Tray
        // and Folio name "1M". A new pane falls under "1M" unless it is added to the conditions
        // here.
        EXPECT_EQ(group.at("Main").at("DialogType").text, mp ? "1MP" : name == "Tonal" ? "3M" : "1M") << p.name;
    }
    const PValue& keys = root->at("EncryptTargetKeys");
    ASSERT_EQ(keys.kind, "array");
    std::vector<std::string> names;
    for (const PValue& k : keys.items) {
        EXPECT_EQ(k.kind, "string");
        names.push_back(k.text);
    }
    // The whole list is compared, order included, so a key that is added, dropped or moved in the
    // file has to be changed here too. BundledOutputGroups checks separately that the credential
    // fields of the forms are among these names.
    EXPECT_EQ(names, (std::vector<std::string>{"SecureName", "SecureKey", "UserName", "UserKey", "SectionName",
                                               "SectionKey", "SectionNumber", "NameServerUserName",
                                               "NameServerPassword", "NameServerProjectCode",
                                               "NameServerProjectPassword", "CustomAESKeyInfo"}));
    EXPECT_EQ(Integer(root->at("Timeout").at("SNMP").at("Count")), 3);
    EXPECT_EQ(Integer(root->at("Timeout").at("SNMP").at("MilliSecond")), 250);
    EXPECT_EQ(Integer(root->at("Timeout").at("Bonjour").at("MilliSecond")), 1000);
    EXPECT_EQ(root->at("PrinterInfo").at("ModelCheck").kind, "false");
}

// Checks no more than that the file loads and has a dictionary at its root. The rules inside it
// are examined by the test that follows.
TEST(Customize, ConstraintFileIsADictionary) {
    auto root = LoadPlist(DriverPlist("PDECustomize.CST.plist"));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->kind, "dict");
}

// Each pane's rules: every index in range, every setting a PPD option of
// the printer, every choice one of its choices, and every hint a text of the
// pane's "Localizable" table.
TEST(Customize, ConstraintFileRulesAreConsistent) {
    auto root = LoadPlist(DriverPlist("PDECustomize.CST.plist"));
    ASSERT_TRUE(root);
    // The loop below goes over the sections that happen to be in the file, so it could not notice
    // one that is gone. These three are therefore asked for by name.
    ASSERT_TRUE(root->find("Output"));
    ASSERT_TRUE(root->find("Tray"));
    ASSERT_TRUE(root->find("Finishing"));
    // Read as text and not through libcups, so that the lookup works on the keywords exactly as
    // they are spelled in the file.
    const std::string ppd = Slurp(fs::path(kSource) / "Resources/Driver/PPD/Q7R-3.ppd");
    // The "/" that ends a keyword is part of the search, so "Tray1" is not satisfied by a longer
    // name that starts with it. For the option OutputBin and the choice Tray1 it looks for
    // "*OpenUI *OutputBin/" and "*OutputBin Tray1/". An empty choice asks just whether the option
    // exists.
    auto inPPD = [&](const std::string& name, const std::string& choice) {
        if (ppd.find("*OpenUI *" + name + "/") == std::string::npos) return false;
        return choice.empty() || ppd.find("*" + name + " " + choice + "/") != std::string::npos;
    };
    // The section's name is also the pane's folder name, which the path to its Localizable.strings
    // is built from.
    for (const auto& [pane, section] : root->entries) {
        SCOPED_TRACE(pane);
        ASSERT_EQ(section.kind, "dict");
        const PValue &groups = section.at("CONDITIONS"), &programs = section.at("CONDITIONS2ND"),
                     &options = section.at("OPTION"), &rules = section.at("CST");
        // A section without rules would make the loop below succeed without testing anything.
        ASSERT_FALSE(rules.items.empty());
        auto strings = LoadStrings(fs::path(kSource) / "Resources" / pane / "Resources" / "en.lproj" / "Localizable.strings");
        ASSERT_TRUE(strings);
        for (const PValue& rule : rules.items) {
            // Both numbers are indexes into the tables above. An absent or non-integer entry reads
            // as -1, so the lower bound is asserted before the number is converted to size_t and
            // used as a subscript.
            const long group = Integer(rule.at("lpCondition")), program = Integer(rule.at("lpCondition2nd"));
            ASSERT_GE(group, 0);
            ASSERT_LT(size_t(group), groups.items.size());
            ASSERT_GE(program, 0);
            ASSERT_LT(size_t(program), programs.items.size());
            const long option = Integer(rule.at("lpOpt"));
            ASSERT_GE(option, 0);
            ASSERT_LT(size_t(option), options.items.size());
            // The count may be smaller than the group but not larger. An absent count reads as -1,
            // which becomes the largest size_t and fails the comparison.
            EXPECT_LE(size_t(Integer(rule.at("NumCondition"))), groups.items[size_t(group)].items.size());
            // Each program is a list that must end with this word, whatever stands before it.
            EXPECT_EQ(programs.items[size_t(program)].items.back().text, "IDENT_NONE");
            const std::string& object = rule.at("Object").at("FeatureName").text;
            EXPECT_TRUE(inPPD(object, "")) << object;
            // A choice to disable is one of the object's choices.
            const PValue& change = rule.at("Change");
            // A FeatureValue of -1 means that the choice is given by name in FeatureItem, and then
            // it has to be one of the object's choices. For other instructions and values the
            // object's name alone has been checked.
            if (rule.at("instruction").text == "M_OPE_DPICO" && Integer(change.at("FeatureValue")) == -1) {
                EXPECT_TRUE(inPPD(object, change.at("FeatureItem").text)) << change.at("FeatureItem").text;
            }
            for (const PValue& condition : groups.items[size_t(group)].items) {
                // The same convention for conditions: with -1 the choice's name is checked along
                // with the option's. Otherwise an empty choice is passed, and inPPD looks just for
                // the option.
                const bool text = Integer(condition.at("FeatureValue")) == -1;
                EXPECT_TRUE(inPPD(condition.at("FeatureName").text, text ? condition.at("FeatureItem").text : ""))
                    << condition.at("FeatureName").text << " " << condition.at("FeatureItem").text;
            }
            const PValue& chosen = options.items[size_t(option)];
            // The key is built as the id with at least three digits, so 12 becomes HINT_012, and
            // it has to be in the table of the pane that owns this section.
            if (chosen.at("instruction").text == "O_OPE_HINT") {
                char key[16];
                std::snprintf(key, sizeof key, "HINT_%03ld", Integer(chosen.at("id")));
                EXPECT_TRUE(strings->count(key)) << key;
            }
        }
    }
}

// Each variant differs from the bundled file only in the Output group's
// "Enable"; the other panes stay enabled.
TEST(Customize, FixtureVariants) {
    // The second member is the kind that "Enable" must have. "missing" is not a word in the file:
    // it is the kind PValue::at reports for an absent key. "string" is the case of a text where a
    // boolean belongs.
    const std::pair<const char*, const char*> variants[] = {
        {"PDECustomize-OutputDisabled.plist", "false"},
        {"PDECustomize-EnableMissing.plist", "missing"},
        {"PDECustomize-EnableNotBool.plist", "string"},
    };
    for (const auto& [file, kind] : variants) {
        SCOPED_TRACE(file);
        auto root = LoadPlist(FixturePlist(file));
        ASSERT_TRUE(root);
        const PValue& output = root->at("Output");
        ASSERT_EQ(output.kind, "dict");
        EXPECT_EQ(output.at("Enable").kind, kind);
        EXPECT_EQ(output.at("Main").at("DialogType").text, "1M");
        for (const Pane& p : kPanes) {
            if (std::string(p.name) != "Output") {
                EXPECT_EQ(root->at(p.name).at("Enable").kind, "true") << p.name;
            }
        }
    }
    // The text is "true" while the kind, checked in the loop, is "string", so the fixture looks
    // enabled to a reader that ignores the type. The result is dereferenced without a test because
    // the loop has already asserted that this file loads.
    EXPECT_EQ(LoadPlist(FixturePlist("PDECustomize-EnableNotBool.plist"))->at("Output").at("Enable").text, "true");
    EXPECT_FALSE(LoadPlist(FixturePlist("PDECustomize-Damaged.plist")));
}

// The bundled Finishing group as the pane reads it: every group of the
// first form, the chapter page limit that keeps a stored list within the
// encoder's limit, amounts typed as digits and "." with limits in whole
// millimetres, and a default for every flag of a dialog.
TEST(Customize, BundledFinishingGroup) {
    auto root = LoadPlist(DriverPlist("PDECustomize.plist"));
    ASSERT_TRUE(root);
    const PValue& finishing = root->at("Finishing");
    for (const char* group : {"Main", "DivideOutput", "Chapter", "ImageShift", "PrintPosition"})
        EXPECT_EQ(finishing.at(group).at("DialogType").text, "1M") << group;
    const PValue& pages = finishing.at("Chapter").at("PageNumber").at("TextInfo");
    EXPECT_EQ(pages.at("TextType").text, "chapter");
    // The limit is stated as an exact number, so raising it in the shipped file fails here and
    // makes the change a deliberate one.
    EXPECT_EQ(Integer(pages.at("MaxPageCount")), 100);
    const PValue& shift = finishing.at("ImageShift");
    for (const char* side : {"Front", "Back"})
        for (const char* field : {"UDValue", "LRValue", "Page", "Creap"}) {
            // The two loops build eight names, from "FrontUDValue" to "BackCreap", and each of
            // them must have the same kind of text rule.
            const std::string key = std::string(side) + field;
            const PValue& amount = shift.at(key);
            EXPECT_EQ(amount.at("TextInfo").at("TextType").text, "digit") << key;
            ASSERT_EQ(amount.at("TextInfo").at("Permitted").items.size(), 1u) << key;
            // The permitted extra character is stored as an integer, its character code. For "."
            // in ASCII that is 46, which the comparison gets by promoting the character literal.
            EXPECT_EQ(Integer(amount.at("TextInfo").at("Permitted").items[0]), '.') << key;
            EXPECT_EQ(Integer(amount.at("MinValue")), 0) << key;
            EXPECT_GT(Integer(amount.at("MaxValue")), 0) << key;
        }
    const std::pair<const char*, std::vector<const char*>> flags[] = {
        {"DivideOutput", {"DivideOutputSaveSettings", "DivideOutputSaveSettingsDontShow"}},
        {"Chapter", {"ChapterSaveSettings", "ChapterSaveSettingsDontShow"}},
        {"ImageShift", {"ImageShiftSaveSettings", "ImageShiftSaveSettingsDontShow"}},
        {"PrintPosition", {"PrintPositionSaveSettings"}},
    };
    for (const auto& [group, keys] : flags)
        for (const char* key : keys) {
            // An integer and a boolean are both accepted as the default of a flag; a string or an
            // absent entry is not. The value itself is left open.
            const std::string& kind = finishing.at(group).at(key).at("Default").kind;
            EXPECT_TRUE(kind == "integer" || kind == "true" || kind == "false") << key << " " << kind;
        }
}

// The bundled Output groups as the forms read them: each group's form, a
// text rule for every field (a credential's fields among the encryption
// targets), a default for every flag of a dialog (the server selection's a
// boolean), and the device web service shipped off.
TEST(Customize, BundledOutputGroups) {
    auto root = LoadPlist(DriverPlist("PDECustomize.plist"));
    ASSERT_TRUE(root);
    const PValue& output = root->at("Output");
    const std::pair<const char*, const char*> forms[] = {
        {"SecurePrint", "1M"},    {"StoreInBox", "1M"}, {"JobName", "1P"},   {"Authentication", "1M"},
        {"NameServer", "1M"},     {"AccountTrack", "1M"}, {"SendEmail", "1MP"}, {"Admin", "3M"},
        {"ServerSet", "1M"},      {"Popup", "1M"},
    };
    for (const auto& [group, type] : forms) EXPECT_EQ(output.at(group).at("DialogType").text, type) << group;

    // Collected into a set because the fields of several groups are looked up in it below, and
    // their order in the file does not matter for that.
    std::set<std::string> targets;
    for (const PValue& key : root->at("EncryptTargetKeys").items) targets.insert(key.text);
    const struct {
        const char* group;
        std::vector<const char*> texts;    // edit fields: a text rule each
        std::vector<const char*> secrets;  // of them, credentials
        std::vector<const char*> flags;    // boxes kept in the per-user file
    } groups[] = {
        {"StoreInBox", {"BoxName", "BoxNumber"}, {}, {"BoxSaveConfig", "BoxDoNotShowDialog"}},
        {"JobName", {"JobName"}, {}, {"JobNameSaveConfig"}},
        {"SendEmail", {"EmailAddress"}, {}, {"EmailSaveConfig", "EmailDoNotShowDialog"}},
        {"AccountTrack", {"SectionName", "SectionKey", "SectionNumber"}, {"SectionName", "SectionKey", "SectionNumber"},
         {"SectionSaveConfig", "SectionDoNotShowDialog"}},
        {"Authentication", {"UserName", "UserKey"}, {"UserName", "UserKey"}, {"UserSaveConfig", "UserDoNotShowDialog"}},
        {"Popup", {"UserName", "UserKey", "SectionName", "SectionKey"}, {"UserName", "UserKey", "SectionName", "SectionKey"}, {}},
        {"Admin", {"CustomAESKeyInfo"}, {"CustomAESKeyInfo"}, {}},
        {"NameServer",
         {"NameServerName", "NameServerUserName", "NameServerPassword", "NameServerProjectCode", "NameServerProjectPassword"},
         {"NameServerUserName", "NameServerPassword", "NameServerProjectCode", "NameServerProjectPassword"},
         {}},
    };
    // For each group the text fields must have a rule with limits, the credential fields must be
    // among the encryption targets, and the flags must have an integer default. A credential field
    // is listed under texts and again under secrets, so it goes through both checks.
    for (const auto& g : groups) {
        const PValue& group = output.at(g.group);
        for (const char* key : g.texts) {
            SCOPED_TRACE(std::string(g.group) + " " + key);
            // Taken through at(), so a field without a rule gives the "missing" value and fails
            // each comparison below with the group and key in the trace.
            const PValue& rule = group.at(key).at("TextInfo");
            EXPECT_EQ(group.at(key).at("Enable").kind, "true");
            EXPECT_EQ(rule.at("TextType").kind, "string");
            // An absent limit reads as -1 and fails both this check and the next. A minimum of 0
            // is allowed, while the maximum has to be above 0.
            EXPECT_GE(Integer(rule.at("MinLength")), 0);
            EXPECT_GT(Integer(rule.at("MaxLength")), 0);
        }
        // A credential field renamed in its group but not in EncryptTargetKeys would fail here.
        for (const char* key : g.secrets) EXPECT_TRUE(targets.count(key)) << key;
        for (const char* key : g.flags) EXPECT_EQ(group.at(key).at("Default").kind, "integer") << g.group << " " << key;
    }
    // The prompt checks what the dialogs check.
    for (const auto& [from, key] : {std::pair{"Authentication", "UserName"}, std::pair{"Authentication", "UserKey"},
                                    std::pair{"AccountTrack", "SectionName"}, std::pair{"AccountTrack", "SectionKey"}})
        EXPECT_TRUE(output.at("Popup").at(key) == output.at(from).at(key)) << key;
    // This default has to be a boolean, whereas the flags in the table above must be integers, so
    // the key cannot simply be added there.
    EXPECT_EQ(output.at("ServerSet").at("ServerSaveConfig").at("Default").kind, "false");
    EXPECT_EQ(output.at("Admin").at("AcquireInfo").at("Enable").kind, "true");

    const PValue& devgate = root->at("DevGate");
    EXPECT_EQ(devgate.at("EntryType").text, "Disable");
    EXPECT_EQ(devgate.at("SimIPAddress").kind, "string");
    // The port is stored as a string, and this asks for digits alone and at least one of them. The
    // number's range is not checked.
    EXPECT_TRUE(std::regex_match(devgate.at("SimPortNo").text, std::regex("[0-9]+")));
}

// Each Finishing variant is the bundled file with one change; the other
// panes stay enabled.
TEST(Customize, FinishingFixtureVariants) {
    auto bundled = LoadPlist(DriverPlist("PDECustomize.plist"));
    ASSERT_TRUE(bundled);
    // Builds the edit that most of the variants need. The returned function captures group and
    // value by copy, since it is called after this lambda has returned, and the pointers lead to
    // string literals, which last. It goes through entry(), so a group that is absent from the
    // bundled file throws instead of being skipped.
    auto type = [](const char* group, const char* value) {
        return [=](PValue& root) { root.entry("Finishing").entry(group).entry("DialogType").text = value; };
    };
    // Pairs a fixture with the change that should turn the bundled file into it. Booleans are
    // switched through kind, because they have no text, and the extra encryption key is appended
    // at the end, where the fixture must have it as well, since array order counts.
    const std::pair<const char*, std::function<void(PValue&)>> variants[] = {
        {"PDECustomize-FinishingMain1m.plist", type("Main", "1m")},
        {"PDECustomize-FinishingMain1P.plist", type("Main", "1P")},
        {"PDECustomize-FinishingMain2M.plist", type("Main", "2M")},
        {"PDECustomize-FinishingImageShift2M.plist", type("ImageShift", "2M")},
        {"PDECustomize-FinishingImageShift3M.plist", type("ImageShift", "3M")},
        {"PDECustomize-FinishingImageShiftNone.plist", type("ImageShift", "None")},
        {"PDECustomize-FinishingImageShift4M.plist", type("ImageShift", "4M")},
        {"PDECustomize-FinishingNoDivideOutput.plist", [](PValue& root) { root.entry("Finishing").erase("DivideOutput"); }},
        {"PDECustomize-FinishingFoldHidden.plist",
         [](PValue& root) { root.entry("Finishing").entry("Main").entry("Fold").entry("Enable").kind = "false"; }},
        {"PDECustomize-FinishingDisabled.plist", [](PValue& root) { root.entry("Finishing").entry("Enable").kind = "false"; }},
        {"PDECustomize-FinishingPageNumberEncrypted.plist",
         [](PValue& root) { root.entry("EncryptTargetKeys").items.push_back(PValue{"string", "PageNumber", {}, {}}); }},
    };
    for (const auto& [file, change] : variants) {
        SCOPED_TRACE(file);
        auto got = LoadPlist(FixturePlist(file));
        ASSERT_TRUE(got);
        // A fresh copy for each fixture, so the changes do not pile up. The edit works on the copy
        // and leaves the bundled tree as it was loaded.
        PValue want = *bundled;
        change(want);
        // The Finishing group and the encryption keys are compared in full and in order. For the
        // other panes the loop below looks just at their "Enable" switch.
        EXPECT_TRUE(got->at("Finishing") == want.at("Finishing"));
        EXPECT_TRUE(got->at("EncryptTargetKeys") == want.at("EncryptTargetKeys"));
        for (const Pane& p : kPanes) {
            if (std::string(p.name) == "Finishing") continue;
            EXPECT_EQ(got->at(p.name).at("Enable").kind, "true") << p.name;
        }
    }
}

// Covers the files that the panes share and that do not belong to a single bundle. The same
// relative path is used on both sides, so the build has to keep the "Plist" and "PPD" subfolders.
TEST(Customize, BuiltDriverFolderCarriesTheFiles) {
    for (const char* rel : {"Plist/PDECustomize.plist", "Plist/PDECustomize.CST.plist", "PPD/Q7R-3.ppd"})
        ExpectCopied(fs::path(kDriver) / rel, fs::path(kSource) / "Resources" / "Driver" / rel);
}

// ---------------------------------------------------------------- PPD

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

struct PPDCloser {
    // std::unique_ptr calls this for a non-null pointer only, so a file that failed to open needs
    // no special case.
    void operator()(ppd_file_t* ppd) const { ppdClose(ppd); }
};
using PPD = std::unique_ptr<ppd_file_t, PPDCloser>;

// Null when libcups cannot open or read the file. The options, choices and groups found through
// the result belong to it, so the PPD has to be kept in a variable for as long as pointers into it
// are used.
PPD OpenPPD(const fs::path& path) { return PPD(ppdOpenFile(path.c_str())); }
fs::path BundledPPD() { return fs::path(kSource) / "Resources" / "Driver" / "PPD" / "Q7R-3.ppd"; }

// The variants differ in the fields used to recognise a printer: another model, a longer name that
// begins with the bundled one, another spelling of the manufacturer, and no model at all. Each is
// compared exactly, upper and lower case included.
TEST(PPDFiles, ManufacturerAndModelOfEachFile) {
    struct Row {
        const char* file;
        const char* manufacturer;
        const char* model;
    };
    const Row rows[] = {
        {"Q5R-7.ppd", "QUORVEL", "Quorvel Q5R-7"},
        {"Q5R-8.ppd", "QUORVEL", "Quorvel Q5R-8"},
        {"Unsupported.ppd", "QUORVEL", "Quorvel Z1"},
        {"PrefixOnly.ppd", "QUORVEL", "Quorvel Q7R-3 Plus"},
        {"VendorCase.ppd", "Quorvel", "Quorvel Q7R-3"},
        {"EmptyModel.ppd", "QUORVEL", ""},
    };
    PPD bundled = OpenPPD(BundledPPD());
    ASSERT_TRUE(bundled);
    EXPECT_STREQ(bundled->manufacturer, "QUORVEL");
    EXPECT_STREQ(bundled->modelname, "Quorvel Q7R-3");
    EXPECT_STREQ(bundled->nickname, "Quorvel Q7R-3 PS");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.file);
        PPD ppd = OpenPPD(fs::path(kSource) / "Tests" / "Fixtures" / "PPD" / r.file);
        ASSERT_TRUE(ppd);
        EXPECT_STREQ(ppd->manufacturer, r.manufacturer);
        // The pointer may be null when a file gives no model, and a C string comparison treats
        // null and "" as different. Mapping null to "" lets the EmptyModel row pass either way.
        EXPECT_STREQ(ppd->modelname ? ppd->modelname : "", r.model);
    }
    // Confirms that the damaged fixture really is refused by libcups, so tests that use it do
    // exercise the failure path.
    EXPECT_FALSE(OpenPPD(fs::path(kSource) / "Tests" / "Fixtures" / "PPD" / "Damaged.ppd"));
}

// The choice keywords that the panes and the core's feature getters compare
// against must exist, with the stated default.
TEST(PPDFiles, BundledOptionsAndDefaults) {
    struct Row {
        const char* option;
        const char* defaultChoice;
        // A subset is enough: the PPD may offer more choices than the row names. That is why an
        // option can take two rows, as Fold and OVDuplex do; both rows then state the same
        // default.
        std::vector<const char*> choices;
    };
    const Row rows[] = {
        {"PageSize", "A4", {"A3", "A4", "A5", "B4", "B5", "Letter", "Legal", "Tabloid", "A3Wide", "A4Wide"}},
        {"OVInputSlot", "Auto", {"Auto", "Tray1", "Tray2", "Tray3", "Tray4", "BypassTray"}},
        {"OutputBin", "Auto", {"Auto", "Tray1", "FinisherTray"}},
        {"OutputFaceup", "Auto", {"Auto", "FaceDown", "FaceUp"}},
        {"MediaType", "Plain", {"Plain", "Recycled", "Thick1", "Thick2", "Transparency", "Envelope", "Label"}},
        {"OVMediaColor", "White", {"White", "Yellow", "Blue", "Pink", "Green"}},
        {"Prepunched", "False", {"True", "False"}},
        {"OVMediaWeight", "Auto", {"Auto", "Weight1", "Weight2", "Weight3"}},
        {"MediaPreprinted", "False", {"True", "False"}},
        {"OutputMethod", "Off", {"Off", "Secure", "Store", "StorePrint", "Wait", "ProofMode", "AuthPrint"}},
        {"Collate", "True", {"True", "False"}},
        {"OVCollate", "True", {"True", "False"}},
        {"StapleSet", "False", {"True", "False"}},
        {"StapleOption", "None", {"None", "CenterStaple", "1StapleLeft", "1StapleRight", "2Staples"}},
        {"PunchSet", "False", {"True", "False"}},
        {"PunchOption", "None", {"None", "2holes", "3holes", "4holes"}},
        {"Fold", "None", {"None", "ZFold1", "ZFold2", "HalfFold", "TriFold"}},
        {"Fold", "None", {"Stitch"}},
        {"OVDuplex", "Single", {"Single", "Double", "Booklet"}},
        {"OVDuplex", "Single", {"BookletL", "BookletR", "BookletU", "BookletD"}},
        {"Binding", "LeftBinding", {"LeftBinding", "RightBinding", "TopBinding", "Long", "Short"}},
        {"Combination", "Off", {"2in1", "2x2", "3x3", "4x4"}},
        {"Combination", "Off", {"2repeat", "2repeatreL", "2repeatreR", "2repeatreU", "2repeatreD"}},
        {"OVSection", "False", {"True", "False"}},
        {"OVAuthentication", "False", {"True", "False"}},
        {"WaterMarkEnable", "False", {"True", "False"}},
        {"FormEnable", "False", {"True", "False"}},
        {"CopyProtectSet", "False", {"True", "False"}},
        {"JimonModeHideOption", "Off", {"On", "Off"}},
        {"SelectColor", "Auto", {"Auto", "Color", "Grayscale", "ColorFixed"}},
        // libcups renames a plain "Custom" choice, so the PPD has none.
        {"OriginalImageType", "Document", {"Document", "CAD", "DTP", "Photo", "Presen", "Text", "Web"}},
        {"OptionFinisher", "None", {"None", "FinisherA"}},
        {"OptionTray", "None", {"None"}},
        {"SendEMail", "False", {"True", "False"}},
        {"SecureHidePass", "True", {"True", "False"}},
        {"JobNameType", "Auto", {"Auto", "Custom"}},
        {"UserType", "Private", {"Public", "Private"}},
        {"CertServerType", "Default", {"Default", "Number"}},
        {"NameServerEnable", "False", {"True", "False"}},
        {"NameServerPublic", "False", {"True", "False"}},
        {"PrintPosition", "Off", {"Off", "Top", "Center", "Bottom"}},
        {"EdgeMatching", "Off", {"Off"}},
        {"Smoothing", "Standard", {"Off", "Standard", "High"}},
        {"PrintDensity", "Normal", {"Light", "Normal", "Dark"}},
        {"TextColorMatching", "Vivid", {"Vivid", "Photographic", "Colorimetric"}},
        {"PhotoColorMatching", "Photographic", {"Vivid", "Photographic", "Colorimetric"}},
        {"GraphicColorSetting", "Vivid", {"Vivid", "Photographic", "Colorimetric"}},
        {"TextPureBlack", "Auto", {"Auto", "On", "Off"}},
        {"PhotoPureBlack", "Off", {"Auto", "On", "Off"}},
        {"TextScreen", "Resolution", {"Auto", "Resolution", "Gradation"}},
        {"PhotoScreen", "Gradation", {"Auto", "Resolution", "Gradation"}},
        {"PhotoSmoothing", "Standard", {"Standard", "Smooth"}},
        {"GraphicSmoothing", "Standard", {"Standard", "Smooth"}},
        {"TextSourceProfile", "Default", {"Default", "sRGB", "WideRGB", "Device"}},
        {"PhotoSourceProfile", "Default", {"Default", "sRGB", "WideRGB", "Device"}},
        {"GraphicSourceProfile", "Default", {"Default", "sRGB", "WideRGB", "Device"}},
        {"TextDestinationProfile", "Default", {"Default", "Coated", "Uncoated"}},
        {"PhotoDestinationProfile", "Default", {"Default", "Coated", "Uncoated"}},
        {"GraphicDestinationProfile", "Default", {"Default", "Coated", "Uncoated"}},
        {"SimulationProfile", "None", {"None", "Offset", "Newsprint"}},
        {"SimGrayTreatment", "Composite", {"Composite", "BlackOnly"}},
    };
    PPD ppd = OpenPPD(BundledPPD());
    ASSERT_TRUE(ppd);
    // Colour device and colour space are read from the file's general entries, not from an option,
    // so they are checked once here, before the rows.
    EXPECT_EQ(ppd->color_device, 1);
    EXPECT_EQ(ppd->colorspace, PPD_CS_CMYK);
    for (const Row& r : rows) {
        // libcups returns a pointer into the open file, or null for an unknown option. The
        // assertion is fatal because defchoice is read through it next.
        ppd_option_t* option = ppdFindOption(ppd.get(), r.option);
        ASSERT_TRUE(option) << r.option;
        EXPECT_STREQ(option->defchoice, r.defaultChoice) << r.option;
        for (const char* c : r.choices) EXPECT_TRUE(ppdFindChoice(option, c)) << r.option << " " << c;
    }

    // Groups have to be searched by hand, comparing names. The pointer stays null if there is no
    // such group, and that is asserted before its options are read.
    ppd_group_t* installable = nullptr;
    for (int i = 0; i < ppd->num_groups; ++i)
        if (std::string(ppd->groups[i].name) == "InstallableOptions") installable = &ppd->groups[i];
    ASSERT_TRUE(installable);
    std::set<std::string> names;
    for (int i = 0; i < installable->num_options; ++i) names.insert(installable->options[i].keyword);
    // Being a known option is not enough for these two: they have to sit in the InstallableOptions
    // group, which is what sets them apart from the settings of a job.
    EXPECT_TRUE(names.count("OptionFinisher"));
    EXPECT_TRUE(names.count("OptionTray"));
}

// Check boxes and two-button controls take the first choice for off (or
// the public user, the automatic name, the printer's own image shift, the
// shift that turns negative), so the order is part of the file.  The print
// position's first choice is the one forced on paper that is neither wide
// nor custom; its radio buttons stand for the choices after it.
TEST(PPDFiles, FirstChoicesTheControlsRelyOn) {
    // Each row gives an option, its first choice and the exact number of choices. The count
    // matters as much as the order: a third choice on a two-way option would have no place in a
    // check box.
    const std::tuple<const char*, const char*, int> rows[] = {
        {"OVCollate", "False", 2},        {"Offset", "False", 2},          {"SendEMail", "False", 2},
        {"OVAuthentication", "False", 2}, {"OVSection", "False", 2},       {"SecureHidePass", "False", 2},
        {"UserType", "Public", 2},        {"JobNameType", "Auto", 2},      {"NameServerEnable", "False", 2},
        {"NameServerPublic", "False", 2}, {"PileMode", "False", 2},        {"Tandem", "False", 2},
        {"PrintBackside", "False", 2},    {"TrayChain", "False", 2},       {"Rotate180", "False", 2},
        {"ImageShift", "False", 2},       {"Chapter", "False", 2},         {"CenterErase", "False", 2},
        {"AdhesiveBinding", "False", 2},  {"Trim", "False", 2},            {"DivideOutput", "False", 2},
        {"BackAutoSetup", "False", 2},    {"ShiftSettings", "Printer", 2}, {"FrontUDShift", "Up", 2},
        {"BackUDShift", "Up", 2},         {"FrontLRShift", "Left", 2},     {"BackLRShift", "Left", 2},
        {"PrintPosition", "Off", 4},      {"CertServerType", "Default", 2}, {"CertServerNum", "1", 10},
        {"FrontCoverPage", "False", 2},   {"BackCoverPage", "False", 2},    {"PIFrontCoverPage", "False", 2},
        {"PIBackCoverPage", "False", 2},  {"OHPInterleave", "False", 2},
        {"TonerSave", "False", 2},        {"DraftPrint", "False", 2},      {"GlossyMode", "False", 2},
        {"Point4Character", "False", 2},  {"DiminBarcode", "False", 2},    {"SimMatchPaperColor", "False", 2},
    };
    PPD ppd = OpenPPD(BundledPPD());
    ASSERT_TRUE(ppd);
    // The administrator's switches and custom key live in the administrator
    // file, not among the printer's options.
    for (const char* name : {"PopupAuthentication", "PopupAccountTrack", "CustomAESEnable", "CustomAESKeyInfo"})
        EXPECT_FALSE(ppdFindOption(ppd.get(), name)) << name;
    ppd_option_t* server = ppdFindOption(ppd.get(), "CertServerType");
    ASSERT_TRUE(server);
    // The table above pins the first of the two choices, and this pins the second, so the order of
    // the pair is fixed completely.
    EXPECT_STREQ(server->choices[1].choice, "Number");
    for (const auto& [name, first, count] : rows) {
        ppd_option_t* option = ppdFindOption(ppd.get(), name);
        ASSERT_TRUE(option) << name;
        // Fatal, because the next line reads choices[0]. The expected counts are all above zero,
        // so past this point the first choice exists.
        ASSERT_EQ(option->num_choices, count) << name;
        EXPECT_STREQ(option->choices[0].choice, first) << name;
    }
    ppd_option_t* method = ppdFindOption(ppd.get(), "OutputMethod");
    ASSERT_TRUE(method);
    // OutputMethod stands outside the table because just its first choice is fixed here. Its
    // number of choices is left open.
    EXPECT_STREQ(method->choices[0].choice, "Off");
    // The first paper source is the Auto tray, which the tray model and the
    // Tray panels take for it.
    ppd_option_t* source = ppdFindOption(ppd.get(), "OVInputSlot");
    ASSERT_TRUE(source);
    EXPECT_STREQ(source->choices[0].choice, "Auto");
}

// The Output dialogs' radio groups have one button for each choice of
// their option, in the PPD's order: the forms take the first button for the
// automatic name and the public user.
TEST(PPDFiles, OutputRadioGroupsStandForTheirOptions) {
    // Loaded directly and not through LoadPaneNib, because this test is about the match between
    // nib and PPD. The built copy is compared in the OutputNib test.
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((PaneDir(kPanes[0]) / "Resources" / "Output.nib").c_str()));
    PPD ppd = OpenPPD(BundledPPD());
    ASSERT_TRUE(ppd);
    const std::tuple<const char*, int, const char*> groups[] = {
        {"JobName1P", 8002, "JobNameType"}, {"Authentic1M", 9001, "UserType"}, {"Popup1M", 13003, "UserType"}};
    for (const auto& [window, id, key] : groups) {
        SCOPED_TRACE(std::string(window) + " " + key);
        pugi::xml_node group = NibControl(doc, window, "OVOu", id);
        ASSERT_TRUE(group);
        ppd_option_t* option = ppdFindOption(ppd.get(), key);
        ASSERT_TRUE(option);
        // The path has no leading ".//", so just the radio buttons directly inside the group are
        // counted. A button added to the group without a matching PPD choice, or the other way
        // round, breaks the equality.
        EXPECT_EQ(int(group.select_nodes("control[@kind='rdio']").size()), option->num_choices);
    }
}

// The queue with a two-tray unit: the bundled PPD but for its default of
// OptionTray, which leaves Tray4 out.
TEST(PPDFiles, TrayUnitFixtureIsTheBundledFileWithTwoTrays) {
    // The expected file is made from the bundled text by one replacement and then compared byte
    // for byte. After any change to the bundled PPD the fixture has to be updated too, or this
    // test fails.
    std::string bundled = Slurp(BundledPPD());
    const std::string fixture = Slurp(fs::path(kSource) / "Tests" / "Fixtures" / "PPD" / "TrayUnit2.ppd");
    const std::string from = "*DefaultOptionTray: None\n", to = "*DefaultOptionTray: 2Tray\n";
    // The searched text includes the line end, so it matches the complete line "None" and not a
    // longer value. If the line is gone, the assertion stops before replace() is called with npos.
    const size_t at = bundled.find(from);
    ASSERT_NE(at, std::string::npos);
    bundled.replace(at, from.size(), to);
    EXPECT_TRUE(bundled == fixture) << "TrayUnit2.ppd differs from the bundled PPD in more than OptionTray";
    PPD ppd = OpenPPD(fs::path(kSource) / "Tests" / "Fixtures" / "PPD" / "TrayUnit2.ppd");
    ASSERT_TRUE(ppd);
    // The defaults have to be marked first. Without marks there would be nothing for the
    // constraints to apply to, and a count of zero would mean nothing.
    ppdMarkDefaults(ppd.get());
    EXPECT_EQ(ppdConflicts(ppd.get()), 0);
    // ppdMarkOption returns the number of conflicts after marking. With two trays as the default,
    // Tray4 conflicts. Marking Tray3 next replaces that choice, since the option holds one at a
    // time, and the count goes back to zero.
    EXPECT_GT(ppdMarkOption(ppd.get(), "OVInputSlot", "Tray4"), 0);
    EXPECT_EQ(ppdMarkOption(ppd.get(), "OVInputSlot", "Tray3"), 0);
}

// Every installable option has its printer rules, and each rule names a
// choice of that option and an OID row that exists.
TEST(PPDFiles, InstallableOptionsHavePrinterRules) {
    auto root = LoadPlist(DriverPlist("PDECustomize.plist"));
    ASSERT_TRUE(root);
    const PValue& info = root->at("PrinterInfo");
    EXPECT_EQ(info.at("Version").at("DialogType").text, "1M");
    const PValue& mib = info.at("MIB");
    ASSERT_EQ(mib.kind, "dict");
    PPD ppd = OpenPPD(BundledPPD());
    ASSERT_TRUE(ppd);
    ppd_group_t* installable = nullptr;
    for (int i = 0; i < ppd->num_groups; ++i)
        if (std::string(ppd->groups[i].name) == "InstallableOptions") installable = &ppd->groups[i];
    ASSERT_TRUE(installable);
    for (int i = 0; i < installable->num_options; ++i) {
        // Takes each option the PPD declares as installable, whatever its name, so a new one in
        // the PPD fails here until rules for it are added under "MIB".
        ppd_option_t& option = installable->options[i];
        const PValue& rules = mib.at(option.keyword);
        ASSERT_EQ(rules.kind, "dict") << option.keyword;
        EXPECT_EQ(rules.at("DEBUG").at("LoopBackEnable").kind, "false") << option.keyword;
        // The number of rows in the "OID" table is the upper bound for the indexes below. With no
        // rows at all, no condition could be valid.
        const size_t oids = rules.at("OID").items.size();
        EXPECT_GT(oids, 0u) << option.keyword;
        for (const PValue& item : rules.at("item").items) {
            EXPECT_TRUE(ppdFindChoice(&option, item.at("Name").text.c_str())) << option.keyword;
            // OID_Entry is stored as text and converted here. It counts from zero, so with two
            // rows "0" and "1" are accepted and "2" fails.
            for (const PValue& condition : item.at("Conditions").items)
                EXPECT_LT(std::stoul(condition.at("OID_Entry").text), oids) << option.keyword;
        }
    }
}

// The Tray group: its forms, the tray-list settings the dialogs read and the
// tray query's settings, every tray of the PPD but Auto numbered, every
// key-table row a PPD choice.
TEST(Customize, TrayGroupDescribesTheTrayQuery) {
    auto root = LoadPlist(DriverPlist("PDECustomize.plist"));
    ASSERT_TRUE(root);
    const PValue& tray = root->at("Tray");
    for (const char* key : {"OVInputSlot", "MediaType", "OutputBin", "OutputFaceup", "PileMode", "Tandem"})
        EXPECT_EQ(tray.at("Main").at(key).at("Enable").kind, "true") << key;
    const PValue& list = tray.at("TrayList");
    EXPECT_EQ(list.at("DialogType").text, "1M");
    EXPECT_EQ(Integer(list.at("TrayListSaveConfig").at("Default")), 0);
    for (const char* key : {"MediaType", "OVMediaColor", "Prepunched", "OVMediaWeight"})
        EXPECT_EQ(list.at(key).at("Enable").kind, "true") << key;
    EXPECT_EQ(tray.at("PaperTypeSet").at("DialogType").text, "2M");

    const PValue& mib = tray.at("MIB");
    const std::pair<const char*, long> numbers[] = {{"Tray1", 1}, {"Tray2", 2}, {"Tray3", 3}, {"Tray4", 4},
                                                    {"BypassTray", 5}};
    // The exact size together with the five lookups below means that these trays and no others are
    // numbered. The separate check for "Auto" then states the one omission that is intended.
    EXPECT_EQ(mib.at("TrayIndex").entries.size(), std::size(numbers));
    for (const auto& [key, number] : numbers) EXPECT_EQ(Integer(mib.at("TrayIndex").at(key)), number) << key;
    EXPECT_FALSE(mib.at("TrayIndex").find("Auto"));
    const char* const attributes[] = {"InputSlot", "MediaType", "MediaColor", "MediaHole", "MediaWeight", "SecondSide"};
    // The expected identifier is a fixed prefix and the attribute's position counted from 1, so
    // MediaType at index 1 must end in ".2". The array's order is therefore part of the check, and
    // its entries cannot be sorted or regrouped freely.
    for (size_t i = 0; i < std::size(attributes); ++i)
        EXPECT_EQ(mib.at("BaseOid").at(attributes[i]).text, "1.3.6.1.4.1.64999.4.1." + std::to_string(i + 1))
            << attributes[i];
    EXPECT_EQ(mib.at("DEBUG").at("DispEnable").kind, "false");
    EXPECT_EQ(mib.at("DEBUG").at("LoopBackEnable").kind, "false");

    // Each row names a choice of its attribute's option and only numbers of
    // the five; the two thick papers differ only in their weight.
    PPD ppd = OpenPPD(BundledPPD());
    ASSERT_TRUE(ppd);
    const std::pair<const char*, const char*> tables[] = {{"MediaType", "MediaType"}, {"MediaColor", "OVMediaColor"},
                                                          {"MediaHole", "Prepunched"}, {"MediaWeight", "OVMediaWeight"},
                                                          {"SecondSide", "MediaPreprinted"}};
    for (const auto& [table, option] : tables) {
        const PValue& rows = mib.at("KeyTable").at(table);
        ASSERT_EQ(rows.kind, "dict") << table;
        ppd_option_t* o = ppdFindOption(ppd.get(), option);
        ASSERT_TRUE(o) << option;
        // The key of each row is a choice keyword of the option, and its value is a dictionary of
        // numbers by attribute. A row whose choice has been renamed in the PPD is caught here.
        for (const auto& [choice, row] : rows.entries) {
            EXPECT_TRUE(ppdFindChoice(o, choice.c_str())) << table << " " << choice;
            for (const auto& [key, value] : row.entries) {
                // The search starts at the second attribute, so "InputSlot" is not accepted as a
                // key inside a row; the other five are.
                EXPECT_TRUE(std::find(std::begin(attributes) + 1, std::end(attributes), key) != std::end(attributes))
                    << table << " " << choice << " " << key;
                EXPECT_EQ(value.kind, "integer") << table << " " << choice << " " << key;
            }
        }
    }
    const PValue& types = mib.at("KeyTable").at("MediaType");
    // Thick1 and Thick2 must have the same MediaType number and different MediaWeight numbers. The
    // weight is then what tells the two apart, so neither number can be changed without looking at
    // the other row.
    EXPECT_EQ(Integer(types.at("Thick1").at("MediaType")), Integer(types.at("Thick2").at("MediaType")));
    EXPECT_NE(Integer(types.at("Thick1").at("MediaWeight")), Integer(types.at("Thick2").at("MediaWeight")));
}

// From the defaults of the bundled PPD (no conflict), each choice marked in
// turn leaves the file with or without a conflict.
struct Mark {
    const char* option;
    const char* choice;
    // States whether any conflict exists once this choice is marked, not whether this mark has
    // caused it.
    bool conflicts;
};
// The marks build on one another: they are made on a single open file in the given order, so a
// conflict left by one step is still there in the next unless that step removes it. Start a new
// call for an independent case.
void ExpectConflictsAfterMarks(std::initializer_list<Mark> marks) {
    PPD ppd = OpenPPD(BundledPPD());
    ASSERT_TRUE(ppd);
    ppdMarkDefaults(ppd.get());
    // A conflict among the defaults would blur the results that follow, so their being free of
    // conflicts is checked first.
    EXPECT_EQ(ppdConflicts(ppd.get()), 0);
    for (const Mark& m : marks)
        EXPECT_EQ(ppdMarkOption(ppd.get(), m.option, m.choice) > 0, m.conflicts) << m.option << " " << m.choice;
}

// Stapling without the finisher conflicts; adding FinisherA clears that; taking it away again
// brings the conflict back; turning stapling off clears it for good. The third step shows that the
// rule also fires when the finisher is the option being changed.
TEST(PPDFiles, FinisherConstraintsWorkBothWays) {
    ExpectConflictsAfterMarks({{"StapleSet", "True", true},
                               {"OptionFinisher", "FinisherA", false},
                               {"OptionFinisher", "None", true},
                               {"StapleSet", "False", false}});
}

// ---------------------------------------------------------------- Cover

// The Cover pane binds its controls by id; the separators carry ids too, so
// that "Enable" can hide them; the detail view's pop-up is never seen.
TEST(CoverNib, WindowsHoldTheControlsThePaneBinds) {
    pugi::xml_document doc;
    ASSERT_TRUE(LoadPaneNib(kPanes[6], doc));
    const NibWant wants[] = {
        {"Cover1MP", "tabs", {1000}},
        {"Cover1MP", "upan", {1001, 1201}},
        {"Cover1MP", "cbox", {1002, 1005, 1008, 1010, 1202}},
        {"Cover1MP", "popb", {1003, 1004, 1006, 1007, 1009, 1011, 1203, 1204}},
        {"Cover1MP", "sepa", {1500, 1501}},
        {"Cover2MP", "cbox", {2002, 2005, 2008, 2010}},
        {"Cover2MP", "popb", {2003, 2004, 2006, 2007, 2009, 2011}},
        {"Cover2MP", "sepa", {2500}},
        {"DetailInfo", "datb", {2901}},
        {"DetailInfo", "popb", {2902}},
    };
    // Finds the controls at any depth, so it does not say which tab pane they are in. The loops
    // below add that.
    ExpectNibControls(doc, "OVCv", wants);
    auto control = [&](const char* w, int id) { return NibControl(doc, w, "OVCv", id); };
    // The tabs' panes hold their controls.
    for (int id : {1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1500, 1501})
        EXPECT_TRUE(control("Cover1MP", 1001).find_child_by_attribute("control", "id", std::to_string(id).c_str()))
            << id;
    for (int id : {1202, 1203, 1204})
        EXPECT_TRUE(control("Cover1MP", 1201).find_child_by_attribute("control", "id", std::to_string(id).c_str()))
            << id;
    // The second panel is the form without tabs, so a control of that kind anywhere in its window
    // is an error, whatever its id.
    EXPECT_FALSE(doc.child("nib").find_child_by_attribute("window", "name", "Cover2MP").find_node(
        [](const pugi::xml_node& n) { return std::string(n.attribute("kind").value()) == "tabs"; }));
    EXPECT_STREQ(control("DetailInfo", 2902).attribute("visible").value(), "false");
    // The pop-up must have no child element, and the check before it requires it to be invisible.
    EXPECT_FALSE(control("DetailInfo", 2902).first_child());
    for (const char* panel : {"Cover1MP", "Cover2MP"})
        EXPECT_STREQ(doc.child("nib").find_child_by_attribute("window", "name", panel).attribute("bounds").value(),
                     "100,100,424,376")
            << panel;
}

// Every text the Cover pane looks up: the titles, the tabs, the summary
// titles, and the PPD texts of the cover options' choices that the summary
// shows.
TEST(CoverStrings, LocalizableHoldsThePanesTexts) {
    auto table = LoadStrings(Lproj(kPanes[6]) / "Localizable.strings");
    ASSERT_TRUE(table);
    std::vector<std::string> keys = {"Cover_Title", "Cover2MP_Title", "Cover_TabCovers", "Cover_TabTransparency",
                                     "CoverMP_Transparency"};
    // Two prefixes and six row names give twelve keys, such as "Cover2MP_Tray". The spelling
    // "PIbackCover" with a small b is how the key has to appear in the table.
    for (const char* form : {"CoverMP_", "Cover2MP_"})
        for (const char* row : {"FrontCoverPage", "BackCoverPage", "PIFrontCover", "PIbackCover", "Setting", "Tray"})
            keys.push_back(std::string(form) + row);
    PPD ppd = OpenPPD(BundledPPD());
    ASSERT_TRUE(ppd);
    for (const char* option : {"FrontCoverPage", "FrontCoverOption", "FrontCoverTray", "PIFrontCoverTray"}) {
        ppd_option_t* o = ppdFindOption(ppd.get(), option);
        ASSERT_TRUE(o) << option;
        // Copies the display texts into strings, so the keys do not depend on the PPD's memory. A
        // text may be added more than once, for instance one that two tray options share, which
        // merely repeats a check.
        for (int i = 0; i < o->num_choices; ++i) keys.push_back(o->choices[i].text);
    }
    for (const std::string& key : keys) {
        ASSERT_TRUE(table->count(key)) << key;
        EXPECT_FALSE(table->at(key).empty()) << key;
        EXPECT_EQ(Conversions(table->at(key)), "") << key;
    }
}

// The cover options: the boxes off first, the printing options exactly
// "Printed" and "Blank" (the per-page writer compares them as they are), the
// cover and interleaf trays the paper sources spelled alike without Auto,
// the post-inserter's trays its own, and rules that leave a tray out while
// the paper feed unit lacks it.
TEST(PPDFiles, CoverOptions) {
    PPD ppd = OpenPPD(BundledPPD());
    ASSERT_TRUE(ppd);
    // Lists the choice keywords in file order. An unknown option gives an empty list, so comparing
    // it with a non-empty one fails instead of dereferencing null.
    auto choices = [&](const char* name) {
        std::vector<std::string> list;
        if (ppd_option_t* o = ppdFindOption(ppd.get(), name))
            for (int i = 0; i < o->num_choices; ++i) list.push_back(o->choices[i].choice);
        return list;
    };
    std::vector<std::string> trays = choices("OVInputSlot");
    ASSERT_FALSE(trays.empty());
    // Removes the first choice by position, which is Auto as FirstChoicesTheControlsRelyOn
    // verifies. What is left, order included, is what the cover and interleaf tray options must
    // offer.
    trays.erase(trays.begin());  // Auto
    for (const char* option : {"FrontCoverOption", "BackCoverOption", "OHPInterOption"})
        EXPECT_EQ(choices(option), (std::vector<std::string>{"Printed", "Blank"})) << option;
    for (const char* option : {"FrontCoverTray", "BackCoverTray", "OHPOpTray"}) EXPECT_EQ(choices(option), trays) << option;
    for (const char* option : {"PIFrontCoverTray", "PIBackCoverTray"})
        EXPECT_EQ(choices(option), (std::vector<std::string>{"PITray1", "PITray2"})) << option;
    // With no extra unit by default, Tray2 for the front cover conflicts. The 3Tray unit clears
    // that and also allows Tray4 for the interleaves. Going down to 2Tray brings a conflict back,
    // because OHPOpTray still asks for Tray4.
    ExpectConflictsAfterMarks({{"FrontCoverTray", "Tray2", true},
                               {"OptionTray", "3Tray", false},
                               {"OHPOpTray", "Tray4", false},
                               {"OptionTray", "2Tray", true}});
}

// The queues of the detail view's tests: the bundled file without some of
// its paper options (and without the rules that name them).
TEST(PPDFiles, PaperOptionFixturesAreTheBundledFileWithoutOptions) {
    PPD bundled = OpenPPD(BundledPPD());
    ASSERT_TRUE(bundled);
    // Collects the keywords of all options in all groups by walking the file from first to last. A
    // set is used because the comparison below needs sorted ranges and does not care about file
    // order.
    auto options = [](ppd_file_t* ppd) {
        std::set<std::string> names;
        for (ppd_option_t* o = ppdFirstOption(ppd); o; o = ppdNextOption(ppd)) names.insert(o->keyword);
        return names;
    };
    const std::pair<const char*, std::set<std::string>> fixtures[] = {
        {"Q7R-3-SlotAndType.ppd", {"OVMediaColor", "Prepunched", "OVMediaWeight"}},
        {"Q7R-3-NoInputSlot.ppd", {"OVInputSlot"}},
        {"Q7R-3-SlotNoMedia.ppd", {"MediaType", "OVMediaColor", "Prepunched", "OVMediaWeight"}},
    };
    const std::set<std::string> all = options(bundled.get());
    for (const auto& [file, removed] : fixtures) {
        SCOPED_TRACE(file);
        PPD ppd = OpenPPD(fs::path(kSource) / "Tests" / "Fixtures" / "PPD" / file);
        ASSERT_TRUE(ppd);
        std::set<std::string> want;
        // std::set_difference requires both inputs to be sorted, which sets are. The result is the
        // bundled options without the removed ones, so a fixture that loses one option too many,
        // or still has one it should not, fails.
        std::set_difference(all.begin(), all.end(), removed.begin(), removed.end(), std::inserter(want, want.end()));
        EXPECT_EQ(options(ppd.get()), want);
        EXPECT_STREQ(ppd->modelname, "Quorvel Q7R-3");
        // A constraint holds two option names, and a rule left behind for a removed option could
        // stand in either of them.
        for (int i = 0; i < ppd->num_consts; ++i) {
            EXPECT_FALSE(removed.count(ppd->consts[i].option1)) << ppd->consts[i].option1;
            EXPECT_FALSE(removed.count(ppd->consts[i].option2)) << ppd->consts[i].option2;
        }
    }
}

// The bundled Cover group names the 1MP form and has an entry ("Enable",
// "Default") for every key of the panel, the separators' too; each default
// is a choice of its option.
TEST(Customize, BundledCoverGroup) {
    auto root = LoadPlist(DriverPlist("PDECustomize.plist"));
    ASSERT_TRUE(root);
    const PValue& main = root->at("Cover").at("Main");
    EXPECT_EQ(main.at("DialogType").text, "1MP");
    PPD ppd = OpenPPD(BundledPPD());
    ASSERT_TRUE(ppd);
    for (const char* key :
         {"FrontCoverPage", "FrontCoverOption", "FrontCoverTray", "BackCoverPage", "BackCoverOption", "BackCoverTray",
          "PIFrontCoverPage", "PIFrontCoverTray", "PIBackCoverPage", "PIBackCoverTray", "TabCoverSeparator",
          "TabInsertSeparator", "OHPInterleave", "OHPInterOption", "OHPOpTray"}) {
        const PValue& entry = main.at(key);
        ASSERT_EQ(entry.kind, "dict") << key;
        EXPECT_EQ(entry.at("Enable").kind, "true") << key;
        const PValue& def = entry.at("Default");
        // Each key needs some default, whatever its type. The kind "missing" comes from PValue::at
        // and means that the entry is not there.
        EXPECT_NE(def.kind, "missing") << key;
        // Just string defaults name a PPD choice. The other kinds are left to the check before
        // this one, and that also covers entries without an option in the PPD.
        if (def.kind == "string") {
            ppd_option_t* o = ppdFindOption(ppd.get(), key);
            ASSERT_TRUE(o) << key;
            EXPECT_TRUE(ppdFindChoice(o, def.text.c_str())) << key << " " << def.text;
        }
    }
}

// Each Cover variant is the bundled file with one change.
TEST(Customize, CoverFixtureVariants) {
    auto bundled = LoadPlist(DriverPlist("PDECustomize.plist"));
    ASSERT_TRUE(bundled);
    // Returns the edit as a function. The value is captured by copy because the function runs
    // later, in the loop below.
    auto type = [](const char* value) {
        return [=](PValue& root) { root.entry("Cover").entry("Main").entry("DialogType").text = value; };
    };
    const std::pair<const char*, std::function<void(PValue&)>> variants[] = {
        {"PDECustomize-CoverMain2mp.plist", type("2mp")},
        {"PDECustomize-CoverMain1M.plist", type("1M")},
        {"PDECustomize-CoverHidden.plist",
         [](PValue& root) {
             for (const char* key : {"TabCoverSeparator", "OHPInterleave"})
                 root.entry("Cover").entry("Main").entry(key).entry("Enable").kind = "false";
         }},
    };
    for (const auto& [file, change] : variants) {
        SCOPED_TRACE(file);
        auto got = LoadPlist(FixturePlist(file));
        ASSERT_TRUE(got);
        PValue want = *bundled;
        change(want);
        // Compares the entire tree in order, so an accidental difference in any other pane's group
        // fails too. The Finishing variants get a narrower check than this one.
        EXPECT_TRUE(*got == want);
    }
}

// The constraint fixture's one Cover rule greys the front cover's tray.
TEST(Customize, CoverConstraintFixture) {
    auto cst = LoadPlist(FixturePlist("PDECustomize.CST-Cover.plist"));
    ASSERT_TRUE(cst);
    const PValue& cover = cst->at("Cover");
    // Fatal because item 0 is read next. The fixture is meant to hold exactly one rule, so a test
    // that uses it can put any greyed control down to that rule.
    ASSERT_EQ(cover.at("CST").items.size(), 1u);
    const PValue& rule = cover.at("CST").items[0];
    EXPECT_EQ(rule.at("instruction").text, "M_OPE_VRCHG");
    EXPECT_EQ(rule.at("Object").at("FeatureName").text, "FrontCoverTray");
    EXPECT_EQ(cover.at("OPTION").items[0].at("instruction").text, "O_OPE_GOUT");
    auto shipped = LoadPlist(DriverPlist("PDECustomize.CST.plist"));
    ASSERT_TRUE(shipped);
    // The shipped constraints must have no "Cover" section, so greying that follows the fixture's
    // rule cannot come from the shipped file.
    EXPECT_FALSE(shipped->find("Cover"));
}

// Grey printing and glossy mode rule each other out, both ways round.
TEST(PPDFiles, GreyAndGlossyConstraintsWorkBothWays) {
    // The marks follow one another on the same open file. Grayscale alone is accepted; glossy on
    // top of it conflicts; Color removes the conflict while glossy stays marked; glossy marked
    // again is still accepted; going back to Grayscale conflicts once more. The last step tries
    // the rule from the other side.
    PPD ppd = OpenPPD(BundledPPD());
    ASSERT_TRUE(ppd);
    ppdMarkDefaults(ppd.get());
    EXPECT_EQ(ppdMarkOption(ppd.get(), "SelectColor", "Grayscale"), 0);
    EXPECT_GT(ppdMarkOption(ppd.get(), "GlossyMode", "True"), 0);
    EXPECT_EQ(ppdMarkOption(ppd.get(), "SelectColor", "Color"), 0);
    EXPECT_EQ(ppdMarkOption(ppd.get(), "GlossyMode", "True"), 0);
    EXPECT_GT(ppdMarkOption(ppd.get(), "SelectColor", "Grayscale"), 0);
}

// The Tonal group: the 3M form with every key its table carries (its own
// and the quality-adjustment dialogs'), both dialogs, the picture view, and
// the printer's profile table with every setting the profile context reads.
TEST(Customize, TonalGroupDescribesItsFormsAndTheProfileTable) {
    auto root = LoadPlist(DriverPlist("PDECustomize.plist"));
    ASSERT_TRUE(root);
    const PValue& tonal = root->at("Tonal");
    const std::vector<std::string> own = {"SelectColor", "GlossyMode", "OriginalImageType", "TonerSave",
                                          "Point4Character", "DiminBarcode"};
    const std::vector<std::string> dialog1M = {"TextColorMatching", "TextPureBlack", "TextScreen", "PhotoColorMatching",
                                               "PhotoPureBlack", "PhotoScreen", "PhotoSmoothing",
                                               "GraphicColorSetting", "GraphicSmoothing"};
    // Starts as a copy of the first dialog's nine keys and gains nine of its own, so the second
    // dialog is tested for everything in the first. A key added to dialog1M is thus counted twice
    // in the total further down.
    std::vector<std::string> dialog2M = dialog1M;
    for (const char* k : {"TextSourceProfile", "TextDestinationProfile", "PhotoSourceProfile",
                          "PhotoDestinationProfile", "GraphicSourceProfile", "GraphicDestinationProfile",
                          "SimulationProfile", "SimGrayTreatment", "SimMatchPaperColor"})
        dialog2M.push_back(k);
    PPD ppd = OpenPPD(BundledPPD());
    ASSERT_TRUE(ppd);
    const PValue& main = tonal.at("Main");
    EXPECT_EQ(main.at("DialogType").text, "3M");
    // 33 keyed rows of the 3M table; the 1M and 2M dialogs share nine keys.
    size_t keyed = 0;
    for (const std::vector<std::string>* keys : {&own, &dialog1M, &std::as_const(dialog2M)})
        for (const std::string& k : *keys) {
            EXPECT_EQ(main.at(k).at("Enable").kind, "true") << k;
            EXPECT_TRUE(ppdFindOption(ppd.get(), k.c_str())) << k;
            ++keyed;
        }
    // The six keys of the form itself, the nine of the first dialog and the eighteen of the second
    // make 33. The total pins the size of the lists above, so it has to move when a key is added
    // to any of them.
    EXPECT_EQ(keyed, 33u);
    const PValue& quality = tonal.at("QualityAdjustment");
    EXPECT_EQ(quality.at("DialogType").text, "2M");
    EXPECT_EQ(quality.at("ApplicationPath").kind, "string");
    // The path has to be absolute. An absent entry would have an empty text, and that has been
    // reported as a wrong kind one line earlier.
    EXPECT_EQ(quality.at("ApplicationPath").text.front(), '/');
    for (const std::string& k : dialog2M) EXPECT_EQ(quality.at(k).at("Enable").kind, "true") << k;
    EXPECT_EQ(tonal.at("DetailViewType").text, "Pict");

    const PValue& manage = tonal.at("ProfileManage");
    EXPECT_EQ(manage.at("DialogType").text, "1M");
    for (const char* k : {"ProfileList", "EditFileName", "EditProfileName", "ProfileLocation"})
        EXPECT_EQ(manage.at(k).at("Enable").kind, "true") << k;
    // These four limits are exact: 1 to 63 characters for the file name and 1 to 31 for the
    // profile name. The minimum of 1 rules out an empty name in both fields.
    EXPECT_EQ(Integer(manage.at("EditFileName").at("TextInfo").at("MinLength")), 1);
    EXPECT_EQ(Integer(manage.at("EditFileName").at("TextInfo").at("MaxLength")), 63);
    EXPECT_EQ(Integer(manage.at("EditProfileName").at("TextInfo").at("MinLength")), 1);
    EXPECT_EQ(Integer(manage.at("EditProfileName").at("TextInfo").at("MaxLength")), 31);
    // The rules the dialog's behaviour rests on.
    std::map<std::string, std::set<std::string>> rules;
    for (const PValue& rule : manage.at("FixedCST").items) {
        // Adds up the actions by condition, so a condition spread over several rules ends up with
        // all their actions in one set.
        ASSERT_EQ(rule.at("Actions").kind, "array");
        for (const PValue& action : rule.at("Actions").items) rules[rule.at("Condition").text].insert(action.text);
    }
    const std::pair<const char*, std::set<std::string>> wanted[] = {
        {"Condition_003", {"GrayOut_003", "Hint_002"}},
        {"Condition_004", {"GrayOut_006"}},
        {"Condition_007", {"LimitFocus_001", "GrayOut_011"}},
    };
    // Just the listed actions are required, and further ones are allowed. A condition absent from
    // the file gets an empty set from operator[] and so fails for each of its actions.
    for (const auto& [condition, actions] : wanted)
        for (const std::string& a : actions) EXPECT_TRUE(rules[condition].count(a)) << condition << " " << a;

    const PValue& mib = tonal.at("MIB");
    EXPECT_EQ(mib.at("Enable").kind, "true");
    const char* const columns[] = {"ProfileIndex", "ProfileClass", "SourceType", "ProfileName", "ProfileFileName",
                                   "ProfileColorSpace", "ProfileAvailability"};
    // As in the tray group, the last number follows from the position in the array, starting at 1:
    // ProfileClass at index 1 must end in ".2". The order of the array must not be changed on its
    // own.
    for (size_t i = 0; i < std::size(columns); ++i)
        EXPECT_EQ(mib.at("BaseOid").at(columns[i]).text, "1.3.6.1.4.1.64999.5." + std::to_string(i + 1)) << columns[i];
    for (const char* type : {"RGBColor", "Destination", "Simulation"}) {
        EXPECT_EQ(mib.at("ProfileTypeTable").at(type).at("ProfileClass").kind, "array") << type;
        EXPECT_EQ(mib.at("ProfileTypeTable").at(type).at("ProfileColorSpace").kind, "array") << type;
    }
    // The location names that may be shown. The source names in the next loop must each be given
    // one of them, and the user's profile sources at the end must come from the same set.
    const std::set<std::string> locations = {"---", "ROM", "RAM", "Disk", "Flash"};
    for (const char* source : {"unknown", "internalROM", "internalHD", "downLoadRAM", "downLoadHD", "downLoadFlashROM"})
        EXPECT_TRUE(locations.count(mib.at("ProfileSourceTable").at(source).at("Name").text)) << source;
    for (const PValue& type : mib.at("UserProfileType").items)
        EXPECT_TRUE(type.text == "RGBColor" || type.text == "Destination" || type.text == "Simulation") << type.text;
    for (const PValue& location : mib.at("UserProfileSource").items) EXPECT_TRUE(locations.count(location.text));
}

// ---------------------------------------------------------------- Folio

// The Folio pane binds its controls by id: each window holds the ids and
// kinds of its forms, the settings and preview of the list-edit dialog sit in
// their group boxes, and the buttons send the frame's commands.
TEST(FolioNib, WindowsHoldTheControlsThePaneBinds) {
    pugi::xml_document doc;
    ASSERT_TRUE(LoadPaneNib(kPanes[5], doc));

    const NibWant wants[] = {
        {"Folio1M", "cbox", {1000}},
        {"Folio1M", "datb", {1001}},
        {"Folio1M", "push", {1002, 1003, 1004, 1005, 1006}},
        {"Folio1M", "eutx", {1007}},
        {"Folio1M", "popb", {1200, 1201}},
        {"DetailInfo", "datb", {2001}},
        {"DetailInfo", "popb", {2002}},
        {"ListEdit", "stxt", {3000, 3003, 3005, 3101, 3102, 3103, 3201, 3203, 3204, 3206, 3208, 3214, 3303}},
        {"ListEdit", "eutx", {3001, 3202}},
        {"ListEdit", "push", {3002, 3004, 3007, 3008, 3009, 3010, 3011, 3213, 3300, 3301}},
        {"ListEdit", "datb", {3006}},
        {"ListEdit", "grpb", {3100, 3200}},
        {"ListEdit", "pict", {3104}},
        {"ListEdit", "popb", {3205, 3207, 3209, 3211, 3215}},
        {"ListEdit", "cbox", {3210, 3212, 3216, 3217}},
        {"ListEdit", "icon", {3302}},
        {"Staple", "stxt", {4000, 4002, 4004}},
        {"Staple", "popb", {4001}},
        {"Staple", "grpb", {4003}},
        {"Staple", "cbox", {4005}},
        {"Staple", "push", {4100, 4101, 4103}},
        {"Punch", "stxt", {5000, 5002, 5004}},
        {"Punch", "popb", {5001}},
        {"Punch", "grpb", {5003}},
        {"Punch", "cbox", {5005}},
        {"Punch", "push", {5100, 5101, 5103}},
        {"Index", "push", {6100, 6101, 6103}},
    };
    ExpectNibControls(doc, "OVPg", wants);
    auto control = [&](const char* w, int id) { return NibControl(doc, w, "OVPg", id); };
    // The helper reports repeated ids in any window and answers the number of ids in each. The
    // table above lists 39 ids for ListEdit, so with all of them present and none repeated, this
    // number means that the window has no other numbered control.
    EXPECT_EQ(ExpectIdsOncePerWindow(doc)["ListEdit"], 39u);  // the dialog's control table
    // The direct parent is compared, so a control in a box nested inside group box 3200 would not
    // pass. Comparing pugi nodes compares their identity in the document, not their content.
    for (int id : {3201, 3202, 3203, 3204, 3205, 3206, 3207, 3208, 3209, 3210, 3211, 3212, 3213, 3214, 3215, 3216, 3217})
        EXPECT_EQ(control("ListEdit", id).parent(), control("ListEdit", 3200)) << id;
    for (int id : {3101, 3102, 3103, 3104}) EXPECT_EQ(control("ListEdit", id).parent(), control("ListEdit", 3100)) << id;
    EXPECT_STREQ(control("DetailInfo", 2002).attribute("visible").value(), "false");
    EXPECT_STREQ(doc.child("nib").find_child_by_attribute("window", "name", "Folio1M").attribute("bounds").value(),
                 "100,100,424,376");

    // Unlike the Tray and Tonal dialogs, these are checked row by row, since ListEdit has no
    // Defaults row here and the ids are numbered differently from window to window.
    const std::tuple<const char*, int, const char*> commands[] = {
        {"ListEdit", 3300, "ok  "}, {"ListEdit", 3301, "not!"}, {"Staple", 4100, "ok  "}, {"Staple", 4101, "not!"},
        {"Staple", 4103, "DfLt"},   {"Punch", 5100, "ok  "},   {"Punch", 5101, "not!"},  {"Punch", 5103, "DfLt"},
        {"Index", 6100, "ok  "},    {"Index", 6101, "not!"},   {"Index", 6103, "DfLt"},
    };
    for (const auto& [window, id, command] : commands)
        EXPECT_STREQ(control(window, id).attribute("command").value(), command) << window << " " << id;
    for (const auto& [window, id] : {std::pair{"ListEdit", 3300}, std::pair{"Staple", 4100}, std::pair{"Punch", 5100},
                                     std::pair{"Index", 6100}})
        EXPECT_STREQ(control(window, id).attribute("default").value(), "true") << window;
}

// The texts the Folio pane looks up, with the arguments it formats them
// with; the alerts it takes from the core's table are there too.
TEST(FolioStrings, LocalizableHoldsThePanesTexts) {
    auto table = LoadStrings(Lproj(kPanes[5]) / "Localizable.strings");
    ASSERT_TRUE(table);
    for (const char* key : {"Folio_Title", "ListEdit1M_Title", "Punch1M_Title", "Staple1M_Title", "Index1M_Title",
                            "Folio_FolioSetting", "Folio_ListName", "ListEdit1M_ListNN", "ListEdit1M_Body1",
                            "ListEdit1M_BodyEnd", "ListEdit1M_BodyText", "ListEdit1M_ListName", "FolioMain1MOnOK",
                            "ListEditAlert", "On", "Off"}) {
        ASSERT_TRUE(table->count(key)) << key;
        EXPECT_FALSE(table->at(key).empty()) << key;
        EXPECT_EQ(Conversions(table->at(key)), "") << key;
    }
    // The pane's own copy of the core's table is read. It has to equal the Output pane's copy, so
    // these two keys must be present in every bundle even though Folio is the one tested here.
    auto core = LoadStrings(Lproj(kPanes[5]) / "Core.strings");
    ASSERT_TRUE(core);
    for (const char* key : {"Folio_DeleteAlert", "ListEdit1M_DuplicatedAlert"})
        EXPECT_EQ(Conversions(core->at(key)), "@") << key;
}

// The per-page options: check boxes take their first choice for off, and
// the row options offer the job's own words, so a row's choice and the
// job's setting are spelled alike.
TEST(PPDFiles, FolioOptions) {
    PPD ppd = OpenPPD(BundledPPD());
    ASSERT_TRUE(ppd);
    // These are the check boxes: exactly two choices, with "False" both first and default. The
    // size is asserted before the first choice is read.
    for (const char* name : {"FolioSetting", "PP-StapleOptOff", "PP-PunchOptOff", "PP-FinishStapling", "PP-Constraints"}) {
        ppd_option_t* option = ppdFindOption(ppd.get(), name);
        ASSERT_TRUE(option) << name;
        ASSERT_EQ(option->num_choices, 2) << name;
        EXPECT_STREQ(option->choices[0].choice, "False") << name;
        EXPECT_STREQ(option->defchoice, "False") << name;
    }
    auto choices = [&](const char* name) {
        std::vector<std::string> out;
        if (ppd_option_t* option = ppdFindOption(ppd.get(), name))
            for (int i = 0; i < option->num_choices; ++i) out.push_back(option->choices[i].choice);
        return out;
    };
    EXPECT_EQ(choices("PP-PrintType"), (std::vector<std::string>{"Same", "Single", "Double", "Blank"}));
    EXPECT_EQ(choices("PP-PunchSet"), (std::vector<std::string>{"Same", "On", "Off"}));
    EXPECT_EQ(choices("PP-StapleSet"), (std::vector<std::string>{"Same", "On", "Off"}));
    // Compared with the job's option and not with a list written out here, so a choice added to
    // the job's punching or stapling has to be added to the per-page option too, in the same
    // position.
    EXPECT_EQ(choices("PP-PunchOption"), choices("PunchOption"));
    EXPECT_EQ(choices("PP-StapleOption"), choices("StapleOption"));
    std::vector<std::string> trays = choices("OVInputSlot");
    trays.front() = "Same";  // the document's own paper in place of the automatic choice
    EXPECT_EQ(choices("PP-InputSlot"), trays);
    // "Same" has to be the default as well as a choice, so a row that has not been touched follows
    // the job.
    for (const char* name : {"PP-PrintType", "PP-InputSlot", "PP-PunchSet", "PP-StapleSet"})
        EXPECT_STREQ(ppdFindOption(ppd.get(), name)->defchoice, "Same") << name;
}

// The queue with the units the list-edit dialog asks for is the bundled PPD
// with three more installable options, none installed.
TEST(PPDFiles, FolioUnitsFixtureIsTheBundledFileWithThreeUnits) {
    const fs::path path = fs::path(kSource) / "Tests" / "Fixtures" / "PPD" / "FolioUnits.ppd";
    PPD ppd = OpenPPD(path);
    ASSERT_TRUE(ppd);
    for (const char* name : {"OVPunchUnit", "MultiFolder", "Finisher"}) {
        // The pointer leads into the fixture's memory. The loop below uses that address to find
        // the group that owns the option, since libcups' option structure is reached from its
        // group and not the other way round.
        ppd_option_t* option = ppdFindOption(ppd.get(), name);
        ASSERT_TRUE(option) << name;
        EXPECT_STREQ(option->defchoice, "None") << name;
        ppd_group_t* group = nullptr;
        for (int i = 0; i < ppd->num_groups; ++i)
            for (int j = 0; j < ppd->groups[i].num_options; ++j)
                if (&ppd->groups[i].options[j] == option) group = &ppd->groups[i];
        ASSERT_TRUE(group) << name;
        EXPECT_STREQ(group->name, "InstallableOptions") << name;
        // The bundled PPD is opened afresh for this single question. The temporary lives until the
        // end of the full expression, so the pointer from ppdFindOption is still valid when it is
        // tested.
        EXPECT_FALSE(ppdFindOption(OpenPPD(BundledPPD()).get(), name)) << name;
    }
    std::string fixture = Slurp(path);
    for (const char* name : {"OVPunchUnit", "MultiFolder", "Finisher"}) {
        // Cuts out one option's block, from its "*OpenUI" line to the blank line behind its
        // "*CloseUI" line. What is left should be the bundled text, so the blocks in the fixture
        // must each end with exactly one blank line.
        const size_t from = fixture.find(std::string("*OpenUI *") + name + "/");
        const std::string close = std::string("*CloseUI: *") + name + "\n\n";
        ASSERT_NE(from, std::string::npos) << name;
        fixture.erase(from, fixture.find(close, from) + close.size() - from);
    }
    // The fixture's opening comment carries this extra phrase, which is removed as well before the
    // comparison. It spans a line break, so rewrapping that comment in the fixture breaks the
    // match.
    const std::string note = ": the queue with the installable\n*% options the list-edit dialog looks for";
    ASSERT_NE(fixture.find(note), std::string::npos);
    fixture.erase(fixture.find(note), note.size());
    EXPECT_TRUE(fixture == Slurp(BundledPPD())) << "FolioUnits.ppd differs from the bundled PPD in more than its units";
}

// The Folio group: its forms, the settings its dialogs read, and a printer
// word for every choice the ticket writer looks up, with the fallbacks it
// takes when a source is unknown.
TEST(Customize, FolioGroupDescribesThePane) {
    auto root = LoadPlist(DriverPlist("PDECustomize.plist"));
    ASSERT_TRUE(root);
    const PValue& folio = root->at("Folio");
    for (const char* key : {"FolioSetting", "FolioListName", "PP-PunchOption", "PP-StapleOption"})
        EXPECT_EQ(folio.at("Main").at(key).at("Enable").kind, "true") << key;
    const PValue& edit = folio.at("ListEdit");
    EXPECT_EQ(edit.at("DialogType").text, "1M");
    for (const char* key : {"PP-ListName", "PP-PunchOption", "PP-StapleOption", "PP-PageNumber", "PP-PrintType",
                            "PP-InputSlot", "PP-PunchSet", "PP-StapleSet", "PP-FinishStapling", "PP-Constraints"})
        EXPECT_EQ(edit.at(key).at("Enable").kind, "true") << key;
    const PValue& pages = edit.at("PP-PageNumber").at("TextInfo");
    EXPECT_EQ(pages.at("TextType").text, "pagenum");
    // The stored form takes two digits for each byte, so the length is doubled before it is held
    // against the limit: up to 127 passes, since 2 * 127 is 254, and 128 does not.
    EXPECT_LE(2 * Integer(pages.at("MaxLength")), 254);  // the stored key, two digits a byte
    EXPECT_GT(Integer(edit.at("PP-ListName").at("TextInfo").at("MinLength")), 0);
    for (const char* group : {"Punch", "Staple", "Index"}) EXPECT_EQ(folio.at(group).at("DialogType").text, "1M") << group;
    EXPECT_EQ(folio.at("Punch").at("PP-PunchOptOff").at("Enable").kind, "true");
    EXPECT_EQ(folio.at("Staple").at("PP-StapleOptOff").at("Enable").kind, "true");

    const PValue& pjl = folio.at("PjlArgument");
    // The eleven groups in the table below and the two named "Staple" and "Punch" make 13. A group
    // beyond those fails here, which keeps an unchecked one from being added.
    EXPECT_EQ(pjl.entries.size(), 13u);
    PPD ppd = OpenPPD(BundledPPD());
    ASSERT_TRUE(ppd);
    const std::pair<const char*, const char*> mapped[] = {
        {"InputSlot", "OVInputSlot"},         {"StapleOption", "StapleOption"},      {"PunchOption", "PunchOption"},
        {"FinishStapling", "PP-FinishStapling"}, {"MediaType", "MediaType"},         {"MediaColor", "OVMediaColor"},
        {"MediaWeight", "OVMediaWeight"},     {"MediaPrePunch", "Prepunched"},       {"MediaTypeToColorConv", "MediaType"},
        {"MediaTypeToWeightConv", "MediaType"}, {"MediaTypeTo2ndSideConv", "MediaType"},
    };
    for (const auto& [group, option] : mapped) {
        SCOPED_TRACE(group);
        const PValue& words = pjl.at(group);
        ASSERT_EQ(words.kind, "dict");
        ppd_option_t* o = ppdFindOption(ppd.get(), option);
        ASSERT_TRUE(o);
        // This loop asks for a non-empty word for each choice of the PPD option, and the next one
        // for a choice behind each word. Together they keep the two lists identical, apart from
        // the one fallback that is skipped.
        for (int i = 0; i < o->num_choices; ++i) {
            EXPECT_EQ(words.at(o->choices[i].choice).kind, "string") << o->choices[i].choice;
            EXPECT_FALSE(words.at(o->choices[i].choice).text.empty()) << o->choices[i].choice;
        }
        for (const auto& [choice, word] : words.entries) {
            // "False" is not a choice of MediaType. It is allowed in any map read with that
            // option, although the check after this loop requires it just for the second side.
            if (choice == "False" && std::string(option) == "MediaType") continue;  // the second side's fallback
            EXPECT_TRUE(ppdFindChoice(o, choice.c_str())) << choice;
        }
    }
    for (const auto& [group, key] : {std::pair{"MediaType", "Plain"}, std::pair{"MediaTypeToWeightConv", "Plain"},
                                     std::pair{"MediaTypeToColorConv", "Plain"}, std::pair{"MediaPrePunch", "False"},
                                     std::pair{"MediaTypeTo2ndSideConv", "False"}, std::pair{"MediaTypeTo2ndSideConv", "Plain"},
                                     std::pair{"Staple", "Off"}, std::pair{"Punch", "Off"}})
        EXPECT_EQ(pjl.at(group).at(key).kind, "string") << group << " " << key;
}

// Each Folio variant is the bundled file with one part of the Folio group
// changed: the index dialog absent, the list-edit group gone, the printer
// words gone.
TEST(Customize, FolioFixtureVariants) {
    const std::string bundled = Slurp(DriverPlist("PDECustomize.plist"));
    // Removes the Folio group's entry `key` (other panes have entries of
    // the same names).
    auto without = [](std::string text, const std::string& key) {
        // The match depends on the layout of the file: a key two tabs deep followed by its dict on
        // the next line. That depth is the one of a group's direct entries, so a deeper key of the
        // same name does not match.
        const std::string open = "\t\t<key>" + key + "</key>\n\t\t<dict>\n";
        // Searching starts at the Folio group, because an entry with the same name in an earlier
        // group would otherwise be cut out instead. If the group or the entry is not found, the
        // result is an empty string, which no loaded fixture equals.
        const size_t group = text.find("\t<key>Folio</key>\n");
        if (group == std::string::npos) return std::string();
        const size_t from = text.find(open, group);
        if (from == std::string::npos) return std::string();
        // Looks for a closing tag with exactly two tabs before it. The dictionaries nested inside
        // the entry are indented further, so their closing tags do not end the cut too early. The
        // position computed is the one just behind that line.
        const size_t to = text.find("\n\t\t</dict>\n", from) + std::string("\n\t\t</dict>\n").size();
        return text.erase(from, to - from);
    };
    // (Compared whole, reported by name: the files are long.)
    EXPECT_TRUE(Slurp(FixturePlist("PDECustomize-FolioNoListEdit.plist")) == without(bundled, "ListEdit"));
    EXPECT_TRUE(Slurp(FixturePlist("PDECustomize-FolioNoPjlArgument.plist")) == without(bundled, "PjlArgument"));
    auto index = LoadPlist(FixturePlist("PDECustomize-FolioIndexNone.plist"));
    ASSERT_TRUE(index);
    EXPECT_EQ(index->at("Folio").at("Index").at("DialogType").text, "None");
    // Removing the Index entry from both texts and comparing the remainder shows that the files
    // differ nowhere else. What the fixture has in that entry is checked by the line before.
    EXPECT_TRUE(without(Slurp(FixturePlist("PDECustomize-FolioIndexNone.plist")), "Index") == without(bundled, "Index"));
}

// Two values are the same when their kinds, texts, entries (by key) and items
// are.
bool SameValue(const PValue& a, const PValue& b) {
    // Equal sizes are what make the lookup in one direction enough: keys are unique within a
    // loaded dictionary, so if each of a's keys is found in b and the counts agree, b has no
    // others.
    if (a.kind != b.kind || a.text != b.text || a.entries.size() != b.entries.size() || a.items.size() != b.items.size())
        return false;
    for (const auto& [key, value] : a.entries) {
        const PValue* other = b.find(key);
        if (!other || !SameValue(value, *other)) return false;
    }
    // Arrays are still compared position by position, because the rule tables are addressed by
    // index. The order is ignored for dictionaries alone, at every depth.
    for (size_t i = 0; i < a.items.size(); ++i)
        if (!SameValue(a.items[i], b.items[i])) return false;
    return true;
}

// The per-row rules are fixtures only: the shipped constraint file has no
// Folio section, and each fixture is the shipped file with one.  Each
// fixture's rules stay inside its tables.
TEST(Customize, FolioConstraintFixtures) {
    auto shipped = LoadPlist(DriverPlist("PDECustomize.CST.plist"));
    ASSERT_TRUE(shipped);
    EXPECT_FALSE(shipped->find("Folio"));
    for (const char* file : {"PDECustomize.CST-Folio.plist", "PDECustomize.CST-Folio31.plist"}) {
        SCOPED_TRACE(file);
        auto root = LoadPlist(FixturePlist(file));
        ASSERT_TRUE(root);
        // One section more than the shipped file, and all the shipped ones present and the same
        // below, leaves room for "Folio" and nothing else.
        EXPECT_EQ(root->entries.size(), shipped->entries.size() + 1);
        for (const auto& [pane, section] : shipped->entries)
            EXPECT_TRUE(root->find(pane) && SameValue(*root->find(pane), section)) << pane;
        const PValue& folio = root->at("Folio");
        const PValue &groups = folio.at("CONDITIONS"), &programs = folio.at("CONDITIONS2ND");
        for (const PValue& rule : folio.at("CST").items) {
            const long group = Integer(rule.at("lpCondition")), program = Integer(rule.at("lpCondition2nd"));
            // The indexes are checked against the fixture's own tables. These files do not go
            // through ConstraintFileRulesAreConsistent, which reads the shipped file, so the main
            // checks are repeated here.
            ASSERT_LT(size_t(group), groups.items.size());
            ASSERT_LT(size_t(program), programs.items.size());
            EXPECT_LE(size_t(Integer(rule.at("NumCondition"))), groups.items[size_t(group)].items.size());
            EXPECT_EQ(programs.items[size_t(program)].items.back().text, "IDENT_NONE");
        }
    }
    // The number of rules is what this second fixture is for, so it is fixed exactly. The file was
    // already loaded and asserted in the loop above, hence the direct dereference.
    EXPECT_EQ(LoadPlist(FixturePlist("PDECustomize.CST-Folio31.plist"))->at("Folio").at("CST").items.size(), 31u);
}

#pragma GCC diagnostic pop

// ---------------------------------------------------------------- Tonal

// The Tonal pane binds its controls by id; the kinds and ids themselves are
// checked against the toolkit by the pane's tests.  Here: the dialogs'
// buttons send the frame's commands, the radio groups hold one button per
// PPD choice, and the main panels fit the pane area.
TEST(TonalNib, DialogsSendTheFramesCommands) {
    pugi::xml_document doc;
    ASSERT_TRUE(LoadPaneNib(kPanes[4], doc));
    auto window = [&](const char* name) { return doc.child("nib").find_child_by_attribute("window", "name", name); };
    struct Buttons {
        const char* dialog;
        // A 0 for defaults says that the dialog has no such button, and ExpectDialogButtons then
        // leaves that check out. The struct keeps the order of ids readable, as OK and Cancel are
        // not in ascending order in each dialog.
        int ok, cancel, defaults;
    } dialogs[] = {{"QualitySet1M", 3501, 3502, 3503}, {"QualitySet2M", 4601, 4602, 4603}, {"ProfileManage1M", 5404, 5403, 0}};
    for (const Buttons& d : dialogs) ExpectDialogButtons(doc, "OVIq", d.dialog, d.ok, d.cancel, d.defaults);
    const std::pair<const char*, std::pair<int, size_t>> radios[] = {
        {"QualitySet1M", {3402, 3}}, {"QualitySet1M", {3404, 2}}, {"QualitySet2M", {4202, 3}}, {"QualitySet2M", {4204, 2}}};
    for (const auto& [dialog, group] : radios) {
        pugi::xml_node g = NibControl(doc, dialog, "OVIq", group.first);
        size_t buttons = 0;
        // The comparison gives a bool, which adds 1 for each radio button. Just direct children of
        // the group count, so other controls inside it, or buttons nested further down, do not
        // change the number.
        for (pugi::xml_node b : g.children("control")) buttons += std::string(b.attribute("kind").value()) == "rdio";
        EXPECT_EQ(buttons, group.second) << dialog << " " << group.first;
    }
    for (const char* panel : {"Tonal1MP", "Tonal2M", "Tonal3M"}) {
        // The main panels must all have the same bounds as those of the Tray, Folio and Cover
        // panes. The detail windows below have a smaller size of their own.
        EXPECT_STREQ(window(panel).attribute("bounds").value(), "100,100,424,376") << panel;
        EXPECT_STREQ(NibControl(doc, panel, "OVIq", 1201).attribute("visible").value(), "false") << panel;
    }
    for (const char* detail : {"DetailInfo1", "DetailInfo2"})
        EXPECT_STREQ(window(detail).attribute("bounds").value(), "100,100,400,280") << detail;
}

// The texts the Tonal pane looks up, with the arguments it formats them
// with, the type and location names its pop-ups and lists show, and the
// hint of its constraint rule.
TEST(TonalStrings, LocalizableHoldsThePanesTexts) {
    auto table = LoadStrings(Lproj(kPanes[4]) / "Localizable.strings");
    ASSERT_TRUE(table);
    std::vector<std::pair<std::string, std::string>> formats = {
        {"Image1MP_Title", ""}, {"Image2M_Title", ""}, {"Image3M_Title", ""},
        {"QualityAdjustment1M_Title", ""}, {"QualityAdjustment2M_Title", ""},
        {"ManageProfile1M_Title", ""}, {"ManageProfile1M_Choise", ""},
        {"ProfileHint_002", "d"}, {"ProfileHint_006", "dd"}, {"ProfileHint_008", "dd"},
    };
    for (const char* key : {"Image1MP_ColorMode", "Image1MP_OrgImage", "Image2M_Smoothing", "Image2M_Density",
                            "Image2M_TonerSave", "Image2M_DraftPrint", "Image3M_ColorMode", "Image3M_GlossyMode",
                            "Image3M_TonerSave", "Image3M_4Character", "Image3M_DiminBarcode", "Image3M_OrgImage",
                            "RGBColor", "Destination", "Simulation", "ProfileList", "ProfileLocation", "---", "ROM",
                            "RAM", "Disk", "Flash"})
        formats.emplace_back(key, "");
    // Two forms and thirteen parts give 26 keys, for example "QualityAdjustment1M_TextScreen".
    // Keys that exist for the second form alone follow in the next loop.
    for (const char* form : {"1M", "2M"})
        for (const char* part : {"Top", "Text", "Photo", "Figure", "TextColorMatching", "TextPureBlack", "TextScreen",
                                 "PhotoColorMatching", "PhotoPureBlack", "PhotoScreen", "PhotoSmoothing", "FigureColor",
                                 "FigureScreen"})
            formats.emplace_back(std::string("QualityAdjustment") + form + "_" + part, "");
    for (const char* part : {"Simulation", "TextInputProfile", "TextOutputProfile", "PhotoInputProfile",
                             "PhotoOutputProfile", "FigureInputProfile", "FigureOutputProfile", "SimulationProfile",
                             "SimulationGrayTreatment", "SimulationMatchPaperColor"})
        formats.emplace_back(std::string("QualityAdjustment2M_") + part, "");
    // Hints 2, 6 and 8 are left out because their texts take numbers; they stand in the list above
    // with their conversions. The others must have none. The number is written with three digits,
    // so 4 becomes ProfileHint_004.
    for (int hint : {0, 1, 3, 4, 5, 7, 9, 10, 11}) {
        char key[20];
        std::snprintf(key, sizeof key, "ProfileHint_%03d", hint);
        formats.emplace_back(key, "");
    }
    for (const auto& [key, conversions] : formats) {
        ASSERT_TRUE(table->count(key)) << key;
        EXPECT_FALSE(table->at(key).empty()) << key;
        EXPECT_EQ(Conversions(table->at(key)), conversions) << key << ": " << table->at(key);
    }
    auto cst = LoadPlist(DriverPlist("PDECustomize.CST.plist"));
    ASSERT_TRUE(cst);
    int hints = 0;
    for (const PValue& option : cst->at("Tonal").at("OPTION").items) {
        if (option.at("instruction").text != "O_OPE_HINT") continue;
        char key[16];
        std::snprintf(key, sizeof key, "HINT_%03d", std::stoi(option.at("id").text));
        EXPECT_TRUE(table->count(key)) << key;
        ++hints;
    }
    // Without this a constraint file with no Tonal section would pass, since the lookups give an
    // empty list and the loop would have nothing to do.
    EXPECT_GT(hints, 0);
}


// ---------------------------------------------------------------- Stamp

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

std::vector<std::string> Choices(ppd_file_t* ppd, const std::string& option) {
    // The choice keywords in the file's order, or an empty list for an unknown option. Callers
    // that take front() of the result depend on the option being there, and those in
    // OptionsTheDialogsBind run after kStampOptions has been checked.
    std::vector<std::string> out;
    if (ppd_option_t* o = ppdFindOption(ppd, option.c_str()))
        for (int i = 0; i < o->num_choices; ++i) out.push_back(o->choices[i].choice);
    return out;
}

// The PPD options of the Stamp pane's key table and of its four boxes.
const char* const kStampOptions[] = {
    "CopyProtectSet", "DateTimeSet", "PageNumberSet", "HeaderFooterSet", "JimonTextSet", "JimonDateTimeSet",
    "JimonSerialNumberSet", "JimonNumberingSet", "JimonJobIDSet", "JimonTextOption", "JimonDateOption",
    "JimonTimeOption", "JimonCharacterSizeOption", "JimonAngleOption", "JimonNumberingOption", "JimonEffectOption",
    "JimonOverWriteOption", "JimonBackPatternOption", "Jimon2ndOverWriteOption", "JimonModeHideOption",
    "DtstpDateOption", "DtstpTimeOption", "DtstpPageOption", "DtstpColorOption", "DtstpPositionOption",
    "PageCoverSet", "PageCoverOption", "PageColorOption", "PagePositionOption", "JimonColorOption",
    "JimonDensityOption", "JimonContrastOption", "Jimon2ndColorOption", "Jimon2ndDensityOption",
    "Jimon2ndContrastOption", "HFRecallOption", "HFPageOption", "HFPrintInHeaderSet", "HFPrintInFooterSet",
    "HFNumberingOption", "HFColorOption",
};
// The options that must all offer the same seven colours in the same order. They are part of
// kStampOptions too, and are listed again because the icon test needs a chip for each of their
// choices.
const char* const kStampColourOptions[] = {"JimonColorOption", "Jimon2ndColorOption", "DtstpColorOption",
                                           "PageColorOption", "HFColorOption"};

// Every option is there; the boxes' options are Booleans whose first choice
// is off; the colours are Black to Cyan; the choices the panes' rules and
// pictures rely on are there.
TEST(StampPPD, OptionsTheDialogsBind) {
    PPD ppd = OpenPPD(BundledPPD());
    ASSERT_TRUE(ppd);
    for (const char* name : kStampOptions) {
        ppd_option_t* o = ppdFindOption(ppd.get(), name);
        ASSERT_TRUE(o) << name;
        const std::string key = name;
        // Picks the names that end in "Set", which are the boxes. The length is tested first so
        // that size() - 3 cannot wrap around for a short name. A name such as "JimonTextOption"
        // skips the block.
        if (key.size() > 3 && key.compare(key.size() - 3, 3, "Set") == 0) {
            EXPECT_EQ(o->ui, PPD_UI_BOOLEAN) << name;
            EXPECT_EQ(Choices(ppd.get(), name), (std::vector<std::string>{"False", "True"})) << name;
            EXPECT_STREQ(o->defchoice, "False") << name;
        }
    }
    for (const char* name : kStampColourOptions)
        EXPECT_EQ(Choices(ppd.get(), name),
                  (std::vector<std::string>{"Black", "Red", "Green", "Blue", "Yellow", "Magenta", "Cyan"}))
            << name;
    // The preview reads these two as they always were.
    EXPECT_EQ(Choices(ppd.get(), "JimonModeHideOption"), (std::vector<std::string>{"Off", "On"}));
    EXPECT_STREQ(ppdFindOption(ppd.get(), "JimonModeHideOption")->defchoice, "Off");
    // The numbering samples and the detail list format "Fixed" with eight
    // digits: it is the radio groups' first button.
    EXPECT_EQ(Choices(ppd.get(), "HFNumberingOption").front(), "Fixed");
    // The choice has to come first, not merely exist, because a radio group's buttons follow the
    // order of the choices.
    EXPECT_EQ(Choices(ppd.get(), "JimonNumberingOption").front(), "Fixed");
    // The page-number dialog's rule puts the covers' numbering on "All".
    const std::vector<std::string> covers = Choices(ppd.get(), "PageCoverOption");
    EXPECT_NE(std::find(covers.begin(), covers.end(), "All"), covers.end());
    // Both colour sets' density and contrast have the same choices.
    EXPECT_EQ(Choices(ppd.get(), "JimonDensityOption"), Choices(ppd.get(), "Jimon2ndDensityOption"));
    EXPECT_EQ(Choices(ppd.get(), "JimonContrastOption"), Choices(ppd.get(), "Jimon2ndContrastOption"));
    EXPECT_EQ(Choices(ppd.get(), "JimonOverWriteOption"), Choices(ppd.get(), "Jimon2ndOverWriteOption"));
}

// The queue that constrains colours: the bundled PPD and four constraints.
TEST(StampPPD, ColourConstraintFixtureIsTheBundledFileWithItsConstraints) {
    std::string bundled = Slurp(BundledPPD());
    const std::string fixture = Slurp(fs::path(kSource) / "Tests/Fixtures/PPD/StampColourConstraint.ppd");
    const std::string last = "*UIConstraints: *StapleSet True *MediaType Envelope\n";
    // Anchors the insertion to the bundled file's existing StapleSet and Envelope rule. If that
    // rule is reworded, the assertion fails before insert() is reached, and the text here and the
    // fixture have to follow.
    const size_t at = bundled.find(last);
    ASSERT_NE(at, std::string::npos);
    // Each rule is written in both directions, once from either option, so two relations take four
    // lines. They go directly behind the anchor line, because the comparison that follows is byte
    // for byte.
    bundled.insert(at + last.size(),
                   "*UIConstraints: *DtstpPageOption FirstPage *DtstpColorOption Yellow\n"
                   "*UIConstraints: *DtstpColorOption Yellow *DtstpPageOption FirstPage\n"
                   "*UIConstraints: *JimonDensityOption Lightest *JimonColorOption Yellow\n"
                   "*UIConstraints: *JimonColorOption Yellow *JimonDensityOption Lightest\n");
    EXPECT_TRUE(bundled == fixture) << "StampColourConstraint.ppd differs from the bundled PPD in more than its constraints";
    PPD ppd = OpenPPD(fs::path(kSource) / "Tests/Fixtures/PPD/StampColourConstraint.ppd");
    ASSERT_TRUE(ppd);
    ppdMarkDefaults(ppd.get());
    EXPECT_EQ(ppdConflicts(ppd.get()), 0);
    // The order in which the two calls run is not fixed by the language, and it does not matter:
    // whichever comes second sees both choices marked and counts the conflict, so the sum is above
    // zero.
    EXPECT_GT(ppdMarkOption(ppd.get(), "DtstpPageOption", "FirstPage") + ppdMarkOption(ppd.get(), "DtstpColorOption", "Yellow"), 0);
}

const PValue& StampGroup(const PValue& root) { return root.at("Stamp"); }

// The group the pane reads: its forms, the start numbers' rules, the
// do-not-show defaults and the detail view.
TEST(StampCustomize, GroupDescribesTheForms) {
    // Each group names its form separately, so the main panel is "1MP" while the dialogs it opens
    // are all "1M".
    auto root = LoadPlist(DriverPlist("PDECustomize.plist"));
    ASSERT_TRUE(root);
    const PValue& stamp = StampGroup(*root);
    EXPECT_EQ(stamp.at("Main").at("DialogType").text, "1MP");
    for (const char* box : {"CopyProtectSet", "DateTimeSet", "PageNumberSet", "HeaderFooterSet"})
        EXPECT_EQ(stamp.at("Main").at(box).at("Enable").kind, "true") << box;
    for (const char* group : {"CopyProtect", "DateTime", "PageNumber", "HeaderFooter", "ColorSetting"})
        EXPECT_EQ(stamp.at(group).at("DialogType").text, "1M") << group;
    EXPECT_EQ(stamp.at("DetailViewType").text, "List");

    // Start numbers: without both limits a stored number always loads as the
    // default, so each has them, with its default inside and a text rule
    // that admits exactly the range's digits.
    const std::tuple<const char*, const char*, long> starts[] = {
        {"CopyProtect", "JimonNumberingStartNumber", 99999999},
        {"PageNumber", "PageNumStartPage", 9999},
        {"PageNumber", "PageNumStartNum", 9999},
        {"HeaderFooter", "HeaderFooterStartNum", 99999999},
    };
    std::vector<std::string> encrypted;
    for (const PValue& k : root->at("EncryptTargetKeys").items) encrypted.push_back(k.text);
    // The maximum in each row is the largest start number the field may take. The other
    // expectations, the highest default and the length of the text, are derived from it.
    for (const auto& [group, key, maximum] : starts) {
        SCOPED_TRACE(key);
        const PValue& entry = stamp.at(group).at(key);
        EXPECT_EQ(Integer(entry.at("MinValue")), 1);
        EXPECT_EQ(Integer(entry.at("MaxValue")), maximum);
        // Fatal, because std::stol on the text of an absent entry, which is empty, would throw.
        // The default is stored as a string although both limits are integers.
        ASSERT_EQ(entry.at("Default").kind, "string");
        const long def = std::stol(entry.at("Default").text);
        EXPECT_GE(def, 1);
        EXPECT_LE(def, maximum);
        EXPECT_EQ(entry.at("TextInfo").at("TextType").text, "digit");
        EXPECT_EQ(Integer(entry.at("TextInfo").at("MinLength")), 1);
        // The longest text admitted must have just as many digits as the maximum: 8 for 99999999
        // and 4 for 9999. A shorter limit would keep out valid numbers, and a longer one would let
        // in numbers above the range.
        EXPECT_EQ(size_t(Integer(entry.at("TextInfo").at("MaxLength"))), std::to_string(maximum).size());
        // Stored as plain hexadecimal, never enciphered.
        EXPECT_EQ(std::find(encrypted.begin(), encrypted.end(), key), encrypted.end());
    }
    const std::pair<const char*, const char*> flags[] = {{"CopyProtect", "JimonSaveSettingsDontShow"},
                                                         {"DateTime", "DtstpSaveSettingsDontShow"},
                                                         {"PageNumber", "PageSaveSettingsDontShow"},
                                                         {"HeaderFooter", "HFSaveSettingsDontShow"}};
    for (const auto& [group, flag] : flags) {
        const std::string kind = stamp.at(group).at(flag).at("Default").kind;
        EXPECT_TRUE(kind == "integer" || kind == "false" || kind == "true") << flag << " " << kind;
    }
}

// Which option's choices each printer-argument map is looked up with.
struct StampMap {
    // The name of the map under the Stamp group's "PjlArgument".
    const char* map;
    // More than one option where both colour sets read the same map. The map's keys are then held
    // against the choices of all of them together.
    std::vector<const char*> options;
};
const StampMap kStampMaps[] = {
    {"JimonTextOptionToJimonPattern", {"JimonTextOption"}},
    {"JimonTextOptionToJimonPatternIndex", {"JimonTextOption"}},
    {"JimonDateOption", {"JimonDateOption"}},
    {"JimonDateOptionToJimonPattern", {"JimonDateOption"}},
    {"JimonTimeOption", {"JimonTimeOption"}},
    {"JimonTimeOptionToJimonPattern", {"JimonTimeOption"}},
    {"JimonSerialnumberSetToJimonPattern", {"JimonSerialNumberSet"}},
    {"JimonNumberingSetToJimonPattern", {"JimonNumberingSet"}},
    {"JimonNumberingOption", {"JimonNumberingOption"}},
    {"JimonJobIDSetToJimonPattern", {"JimonJobIDSet"}},
    {"JimonModeHideOption", {"JimonModeHideOption"}},
    {"JimonEffectOption", {"JimonEffectOption"}},
    {"JimonOverWriteOption", {"JimonOverWriteOption", "Jimon2ndOverWriteOption"}},
    {"JimonCharacterSizeOption", {"JimonCharacterSizeOption"}},
    {"JimonAngleOption", {"JimonAngleOption"}},
    {"JimonBackPatternOption", {"JimonBackPatternOption"}},
    {"JimonColorOption", {"JimonColorOption", "Jimon2ndColorOption"}},
    {"JimonDensityOption", {"JimonDensityOption", "Jimon2ndDensityOption"}},
    {"JimonContrastOption", {"JimonContrastOption"}},
    {"HFNumberingOption", {"HFNumberingOption"}},
    {"PageCoverOption", {"PageCoverOption"}},
};

// The 21 maps: every key a choice of the options the map is read with,
// every value a string; a box's map has its "on" choice; every choice of
// those options mapped but the header and footer's "None", whose numbering
// has no printer argument; one time choice takes no pattern slot.
TEST(StampCustomize, PrinterArgumentMapsNameChoices) {
    auto root = LoadPlist(DriverPlist("PDECustomize.plist"));
    ASSERT_TRUE(root);
    const PValue& maps = StampGroup(*root).at("PjlArgument");
    ASSERT_EQ(maps.kind, "dict");
    // The same size, and a lookup for each row below, mean that the file has exactly these maps. A
    // map added to the file needs a row in kStampMaps.
    EXPECT_EQ(maps.entries.size(), std::size(kStampMaps));
    PPD ppd = OpenPPD(BundledPPD());
    ASSERT_TRUE(ppd);
    for (const StampMap& m : kStampMaps) {
        SCOPED_TRACE(m.map);
        const PValue& map = maps.at(m.map);
        ASSERT_EQ(map.kind, "dict");
        // The union of the choices of all options that use this map. As a set it drops the ones
        // they share.
        std::set<std::string> choices;
        for (const char* option : m.options)
            for (const std::string& c : Choices(ppd.get(), option)) choices.insert(c);
        // Boxes are recognised by name: "JimonNumberingSetToJimonPattern" contains "SetTo", while
        // "JimonNumberingOption" and "JimonDateOptionToJimonPattern" do not. A new map for a box
        // has to follow that pattern to get the right checks.
        const bool box = std::string(m.map).find("SetTo") != std::string::npos;
        for (const auto& [choice, value] : map.entries) {
            EXPECT_TRUE(choices.count(choice)) << choice;
            EXPECT_EQ(value.kind, "string") << choice;
            EXPECT_FALSE(value.text.empty()) << choice;
        }
        // A box needs an argument just for being on, so its map has "True" as the one key. It then
        // skips the check below, which would ask for "False" as well.
        if (box) {
            EXPECT_EQ(map.entries.size(), 1u);
            EXPECT_TRUE(map.find("True"));
            continue;
        }
        // The comparison demands a value for each choice and, in the one excepted case, demands
        // that there is none: "None" of HFNumberingOption must be absent from the map, so adding a
        // word for it fails too.
        for (const std::string& c : choices)
            EXPECT_EQ(map.find(c) != nullptr, std::string(m.map) != "HFNumberingOption" || c != "None") << c;
    }
    int offTimes = 0;
    for (const auto& [choice, value] : maps.at("JimonTimeOptionToJimonPattern").entries) offTimes += value.text == "OFF";
    EXPECT_EQ(offTimes, 1);
    EXPECT_EQ(maps.at("JimonModeHideOption").at("Off").text, "OFF");
    // A whole number from 1 upwards without leading zeros; "0" and "01" are refused.
    for (const auto& [choice, value] : maps.at("JimonTextOptionToJimonPatternIndex").entries)
        EXPECT_TRUE(std::regex_match(value.text, std::regex("[1-9][0-9]*"))) << choice;
}

// Every icon the dialogs can ask for is named and its file is there, in
// the sources and in the built driver folder.
TEST(StampCustomize, IconsOfEveryChoiceExist) {
    auto root = LoadPlist(DriverPlist("PDECustomize.plist"));
    ASSERT_TRUE(root);
    const PValue& stamp = StampGroup(*root);
    PPD ppd = OpenPPD(BundledPPD());
    ASSERT_TRUE(ppd);
    std::vector<std::pair<std::string, std::string>> named;  // (what, file)
    // Notes one needed icon. An absent entry is reported here and still recorded, with an empty
    // file name, so the loops go on and collect the remaining icons before any file is looked at.
    auto need = [&](const PValue& icons, const std::string& key, const std::string& what) {
        const PValue& file = icons.at(key);
        EXPECT_EQ(file.kind, "string") << what << " " << key;
        named.emplace_back(what + " " + key, file.text);
    };
    for (const char* option : kStampColourOptions)
        for (const std::string& c : Choices(ppd.get(), option)) need(stamp.at("ColorSetting").at("Icons"), c, option);
    for (const char* option : {"JimonEffectOption", "JimonOverWriteOption", "Jimon2ndOverWriteOption", "JimonAngleOption"})
        for (const std::string& c : Choices(ppd.get(), option))
            need(stamp.at("CopyProtect").at("Icons").at("Others"), c, option);
    for (const char* mode : {"Disable", "On", "Off"})
        need(stamp.at("CopyProtect").at("Icons").at("JimonMode"), mode, "JimonMode");
    // The key is the side followed by the choice, so a position has one picture for each of the
    // two sides. Both dialogs keep these icons directly under their own "Icons" entry.
    for (const auto& [group, option] : {std::pair{"DateTime", "DtstpPositionOption"}, std::pair{"PageNumber", "PagePositionOption"}})
        for (const std::string& c : Choices(ppd.get(), option))
            for (const char* side : {"Port", "Land"}) need(stamp.at(group).at("Icons"), side + c, option);
    // All the names have been collected by now, so this loop looks just at files. An icon that
    // several choices share is checked once for each of them.
    for (const auto& [what, file] : named) {
        SCOPED_TRACE(what);
        EXPECT_TRUE(fs::is_regular_file(fs::path(kSource) / "Resources/Driver/Icons" / file)) << file;
        ExpectCopied(fs::path(kDriver) / "Icons" / file, fs::path(kSource) / "Resources/Driver/Icons" / file);
        // The colour word of a chip's name gives its icon type: the chip of
        // a colour names that colour.
        if (what.find("ColorOption ") != std::string::npos) {
            EXPECT_NE(file.find(what.substr(what.rfind(' ') + 1)), std::string::npos) << file;
        }
    }
}

// Each variant is the bundled file with one change to the Stamp group.
TEST(StampCustomize, FixtureVariants) {
    auto bundled = LoadPlist(DriverPlist("PDECustomize.plist"));
    ASSERT_TRUE(bundled);
    // Changes the text of a direct entry and does nothing when the key is absent. In that case the
    // tree stays like the bundled one, and the comparison with a fixture that does hold the change
    // fails.
    auto set = [](PValue& group, const std::string& key, const std::string& text) {
        for (auto& [k, v] : group.entries)
            if (k == key) v.text = text;
    };
    // Gives a reference to a child that can be edited, and throws when there is none. The return
    // type is spelled out because a plain lambda would return a copy, and the edit would be lost.
    auto sub = [](PValue& v, const std::string& key) -> PValue& {
        for (auto& [k, child] : v.entries)
            if (k == key) return child;
        throw std::runtime_error("no " + key);
    };
    const std::pair<const char*, std::function<void(PValue&)>> variants[] = {
        {"PDECustomize-Stamp1mp.plist", [&](PValue& g) { set(sub(g, "Main"), "DialogType", "1mp"); }},
        {"PDECustomize-Stamp1M.plist", [&](PValue& g) { set(sub(g, "Main"), "DialogType", "1M"); }},
        {"PDECustomize-StampCopyProtectNone.plist", [&](PValue& g) { set(sub(g, "CopyProtect"), "DialogType", "none"); }},
        {"PDECustomize-StampDateTime2M.plist", [&](PValue& g) { set(sub(g, "DateTime"), "DialogType", "2M"); }},
        {"PDECustomize-StampTree.plist", [&](PValue& g) { set(g, "DetailViewType", "Tree"); }},
        {"PDECustomize-StampNoColorSetting.plist",
         [](PValue& g) {
             // Removes the entry completely, which is a different case from a form named "none"
             // and has its own fixture.
             std::erase_if(g.entries, [](const auto& e) { return e.first == "ColorSetting"; });
         }},
    };
    for (const auto& [file, change] : variants) {
        SCOPED_TRACE(file);
        auto variant = LoadPlist(FixturePlist(file));
        ASSERT_TRUE(variant);
        PValue want = *bundled;
        // The changes are written for the Stamp group, so they get that part of a fresh copy. The
        // comparison after this covers the whole file but, through SameValue, not the order of
        // keys.
        change(sub(want, "Stamp"));
        EXPECT_TRUE(SameValue(want, *variant)) << "not the bundled file with its one change";
    }
}

// The constraint fixture: the bundled rules and a Stamp section whose rule
// names Stamp options and a hint the bundle has.
TEST(StampCustomize, ConstraintFixtureAddsAStampRule) {
    auto bundled = LoadPlist(DriverPlist("PDECustomize.CST.plist"));
    auto fixture = LoadPlist(FixturePlist("PDECustomize.CST-Stamp.plist"));
    // Both results are tested together because each is dereferenced below.
    ASSERT_TRUE(bundled && fixture);
    for (const auto& [pane, section] : bundled->entries) {
        ASSERT_TRUE(fixture->find(pane)) << pane;
        EXPECT_TRUE(SameValue(section, fixture->at(pane))) << pane;
    }
    const PValue& stamp = fixture->at("Stamp");
    PPD ppd = OpenPPD(BundledPPD());
    ASSERT_TRUE(ppd);
    for (const PValue& rule : stamp.at("CST").items)
        EXPECT_TRUE(ppdFindOption(ppd.get(), rule.at("Object").at("FeatureName").text.c_str()));
    for (const PValue& group : stamp.at("CONDITIONS").items)
        for (const PValue& c : group.items) {
            // An option the PPD does not know gives an empty list here, so the search fails and
            // reports the condition, without a separate check for the option.
            const std::vector<std::string> choices = Choices(ppd.get(), c.at("FeatureName").text);
            EXPECT_NE(std::find(choices.begin(), choices.end(), c.at("FeatureItem").text), choices.end());
        }
    auto table = LoadStrings(Lproj(kPanes[3]) / "Localizable.strings");
    ASSERT_TRUE(table);
    // As for the other panes, hints alone need a text, under a key made from the id with three
    // digits. The table is the one the Stamp bundle ships, so this fixture relies on a hint that
    // is already there.
    for (const PValue& option : stamp.at("OPTION").items) {
        if (option.at("instruction").text != "O_OPE_HINT") continue;
        char key[16];
        std::snprintf(key, sizeof key, "HINT_%03d", std::stoi(option.at("id").text));
        EXPECT_TRUE(table->count(key)) << key;
    }
}

// The texts the Stamp forms look up, and the display text of every choice
// of its options (the summaries pass them through the table).
TEST(StampStrings, LocalizableHoldsThePanesTexts) {
    auto table = LoadStrings(Lproj(kPanes[3]) / "Localizable.strings");
    ASSERT_TRUE(table);
    const char* const keys[] = {
        "Stamp1MP_Title", "Stamp1MP_CopyProtect", "Stamp1MP_DateTime", "Stamp1MP_PageNumber", "Stamp1MP_HeaderFooter",
        "CopyProtect_Title", "CopyProtect_ErrorOK", "CopyProtect_Print_LabelKey", "CopyProtect_Print_TextCheckBox",
        "CopyProtect_Print_TextPopupList", "CopyProtect_Print_DateTimeCheckBox",
        "CopyProtect_Print_DateTimeDatePopupList", "CopyProtect_Print_DateTimeTimePopupList",
        "CopyProtect_Print_SerialCheckBox", "CopyProtect_Print_NumberingCheckBox",
        "CopyProtect_Print_StartPageRadioGroup", "CopyProtect_Print_StartPageNumberKey",
        "CopyProtect_Print_JobIDCheckBox", "CopyProtect_Print_CharSizePopupList", "CopyProtect_Print_AnglePopupList",
        "CopyProtect_Synthesis_LabelKey", "CopyProtect_Synthesis_RadioGroup", "CopyProtect_Synthesis_CopyingPopupList",
        "CopyProtect_Synthesis_Overlapping1PopupList", "CopyProtect_Synthesis_Background1PopupList",
        "CopyProtect_Synthesis_ColorSetting1LabelKey", "CopyProtect_Synthesis_Color1OptionKey",
        "CopyProtect_Synthesis_Density1OptionKey", "CopyProtect_Synthesis_Contrast1OptionKey",
        "CopyProtect_Synthesis_Overlapping2PopupList", "CopyProtect_Synthesis_ColorSetting2LabelKey",
        "CopyProtect_Synthesis_Color2OptionKey", "CopyProtect_Synthesis_Density2OptionKey", "ColorSetting_Title",
        "DateTime_Title", "DateTime_FormatLabelKey", "DateTime_DateOptionKey", "DateTime_TimeOptionKey",
        "DateTime_PageOptionKey", "DateTime_ColorOptionKey", "DateTime_PositionOptionKey", "HeaderFooter_Title",
        "HeaderFooter_BeginningNumberKey", "HeaderFooter_RecallOptionKey", "HeaderFooter_DistributionKey",
        "HeaderFooter_PrintToHeaderKey", "HeaderFooter_PrintToFooterKey", "HeaderFooter_StartPageRadioGroupKey",
        "HeaderFooter_PageOptionKey", "HeaderFooter_ColorOptionKey", "PageNumber_Title",
        "PageNumber_BeginningPageKey", "PageNumber_BeginningNumberKey", "PageNumber_CoverSetKey",
        "PageNumber_CoverOptionKey", "PageNumber_ColorOptionKey", "PageNumber_PositionOptionKey",
    };
    // No text in this list may contain a conversion, since these are shown directly. A literal
    // percent sign written as "%%" would still pass, as Conversions does not count it.
    for (const char* key : keys) {
        ASSERT_TRUE(table->count(key)) << key;
        EXPECT_FALSE(table->at(key).empty()) << key;
        EXPECT_EQ(Conversions(table->at(key)), "") << key;  // shown as they stand
    }
    PPD ppd = OpenPPD(BundledPPD());
    ASSERT_TRUE(ppd);
    for (const char* name : kStampOptions) {
        ppd_option_t* o = ppdFindOption(ppd.get(), name);
        ASSERT_TRUE(o) << name;
        // Keys are the choices' display texts from the PPD, not their keywords, so rewording a
        // choice there calls for a matching entry in this table.
        for (int i = 0; i < o->num_choices; ++i) EXPECT_TRUE(table->count(o->choices[i].text)) << name << " " << o->choices[i].text;
    }
}

// The Stamp pane binds its controls by id in the nib "OVStamp": every id and
// kind of its tables, the copy guard's two tab panes, the buttons' commands,
// sliders over exactly the choices of their options and radio groups with a
// button per choice.
TEST(StampNib, WindowsHoldTheControlsThePaneBinds) {
    // This nib is called "OVStamp" and not after the pane, so LoadPaneNib, which builds the file
    // name from the pane's name, cannot be used. The two steps it would do, loading the source and
    // comparing the built copy, are done here one after the other.
    const fs::path nibPath = PaneDir(kPanes[3]) / "Resources" / "OVStamp.nib";
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(nibPath.c_str()));
    ExpectCopied(fs::path(kDriver) / "PDEs" / "Stamp.plugin" / "Contents" / "Resources" / "OVStamp.nib", nibPath);
    const NibWant wants[] = {
        {"OVStamp1MP", "cbox", {1010, 1011, 1012, 1013}},
        {"OVStamp1MP", "push", {1020, 1021, 1022, 1023}},
        {"CopyProtect1M", "tabs", {5000}},
        {"CopyProtect1M", "upan", {5099, 6099}},
        {"CopyProtect1M", "stxt", {5005, 5006, 5007, 5008, 5009, 5504, 6000, 6001, 6002, 6006, 9004}},
        {"CopyProtect1M", "grpb", {5001, 5004}},
        {"CopyProtect1M", "cbox", {5100, 5101, 5102, 5103, 5104, 5105}},
        {"CopyProtect1M", "popb", {5201, 5202, 5203, 5204, 5205, 6100, 6101, 6102, 6106, 4290, 4291, 4292, 4293, 4294, 4295}},
        {"CopyProtect1M", "eutx", {5300}},
        {"CopyProtect1M", "larr", {5301}},
        {"CopyProtect1M", "rgrp", {5400, 6400}},
        {"CopyProtect1M", "icon", {5600, 6700, 6701, 6702, 6703, 6704, 6705, 6706}},
        {"CopyProtect1M", "push", {6900, 6901, 5900, 5901, 5902}},
        {"Colors", "stxt", {4000, 4001, 4002, 4003, 4004, 4005, 4006, 4007, 4008}},
        {"Colors", "sldr", {4100, 4101}},
        {"Colors", "datb", {4200}},
        {"Colors", "popb", {4290, 4291, 4292, 4293, 4294, 4295}},
        {"Colors", "push", {4900, 4901, 4902}},
        {"Date", "stxt", {7000, 7001, 7002, 7003, 9004}},
        {"Date", "grpb", {7004, 7006}},
        {"Date", "popb", {7101, 7102, 7103, 7104, 7290}},
        {"Date", "cbox", {7300}},
        {"Date", "datb", {7200}},
        {"Date", "icon", {7800}},
        {"Date", "push", {7900, 7901, 7902}},
        {"PageNumber", "stxt", {8000, 8001, 8003, 8004, 8006, 8007}},
        {"PageNumber", "grpb", {8005, 8008}},
        {"PageNumber", "eutx", {8100, 8102}},
        {"PageNumber", "larr", {8101, 8103}},
        {"PageNumber", "datb", {8200}},
        {"PageNumber", "popb", {8290, 8402, 8404}},
        {"PageNumber", "cbox", {8300, 8301}},
        {"PageNumber", "icon", {8800}},
        {"PageNumber", "push", {8900, 8901, 8902}},
        {"Header", "stxt", {9000, 9001, 9002, 9003, 9004, 9007, 9601}},
        {"Header", "grpb", {9005, 9006}},
        {"Header", "popb", {9100, 9102, 9501}},
        {"Header", "cbox", {9200, 9201, 9205}},
        {"Header", "rgrp", {9300}},
        {"Header", "eutx", {9400}},
        {"Header", "larr", {9401}},
        {"Header", "datb", {9500}},
        {"Header", "push", {9900, 9901, 9902}},
        {"DetailInfo2", "datb", {2001}},
    };
    // The controls 4290 to 4295 are asked for in two windows, CopyProtect1M and Colors. That is no
    // repetition in the sense of the id check below, which works window by window.
    ExpectNibControls(doc, "OVSt", wants);
    auto window = [&](const char* name) { return doc.child("nib").find_child_by_attribute("window", "name", name); };
    auto control = [&](const char* w, int id) { return NibControl(doc, w, "OVSt", id); };
    for (pugi::xml_node w : doc.child("nib").children("window")) {
        std::set<int> ids;
        for (pugi::xpath_node n : w.select_nodes(".//control[@id]"))
            EXPECT_TRUE(ids.insert(n.node().attribute("id").as_int()).second)
                << w.attribute("name").value() << " " << n.node().attribute("id").value();
    }
    EXPECT_STREQ(window("OVStamp1MP").attribute("bounds").value(), "100,100,424,376");  // the pane area
    EXPECT_STREQ(window("DetailInfo2").attribute("bounds").value(), "100,100,400,280");  // the detail group

    // The tabs hold the two panes; the first shows when the dialog opens.
    pugi::xml_node tabs = control("CopyProtect1M", 5000);
    // The tab control's own maximum must equal the number of panes that the next loop expects
    // directly inside it.
    EXPECT_EQ(tabs.attribute("max").as_int(), 2);
    for (int pane : {5099, 6099}) {
        pugi::xml_node p = control("CopyProtect1M", pane);
        EXPECT_EQ(p.parent(), tabs) << pane;
    }
    // The first pane must not be marked invisible, though it need not say that it is visible:
    // without the attribute it reads as an empty string and passes. The second one has to carry
    // "false" explicitly.
    EXPECT_STRNE(control("CopyProtect1M", 5099).attribute("visible").value(), "false");
    EXPECT_STREQ(control("CopyProtect1M", 6099).attribute("visible").value(), "false");
    // The colour sets are edited in the colour dialog, never in the copy guard.
    for (int id : {4290, 4291, 4292, 4293, 4294, 4295})
        EXPECT_STREQ(control("CopyProtect1M", id).attribute("visible").value(), "false") << id;

    // Just the OK button's id is listed. In these dialogs Cancel has the next number and Defaults
    // the one after, so 5900 stands for 5900, 5901 and 5902. A dialog numbered otherwise does not
    // fit this table.
    const std::pair<const char*, int> dialogs[] = {
        {"CopyProtect1M", 5900}, {"Colors", 4900}, {"Date", 7900}, {"PageNumber", 8900}, {"Header", 9900}};
    for (const auto& [dialog, ok] : dialogs) {
        SCOPED_TRACE(dialog);
        EXPECT_STREQ(window(dialog).attribute("class").value(), "movable-modal");
        EXPECT_STREQ(control(dialog, ok).attribute("command").value(), "ok  ");
        EXPECT_STREQ(control(dialog, ok).attribute("default").value(), "true");
        EXPECT_STREQ(control(dialog, ok + 1).attribute("command").value(), "not!");
        EXPECT_STREQ(control(dialog, ok + 1).attribute("cancel").value(), "true");
        EXPECT_STREQ(control(dialog, ok + 2).attribute("command").value(), "DfLt");
    }

    PPD ppd = OpenPPD(BundledPPD());
    ASSERT_TRUE(ppd);
    const std::pair<int, const char*> sliders[] = {{4100, "JimonDensityOption"}, {4101, "JimonContrastOption"}};
    for (const auto& [id, option] : sliders) {
        pugi::xml_node s = control("Colors", id);
        // The slider runs from 1 to the number of choices, one position for each. If the PPD gains
        // or loses a density or contrast, the slider's maximum in the nib has to change with it.
        EXPECT_EQ(s.attribute("min").as_int(), 1) << id;
        EXPECT_EQ(size_t(s.attribute("max").as_int()), Choices(ppd.get(), option).size()) << id;
    }
    const std::tuple<const char*, int, const char*> groups[] = {
        {"CopyProtect1M", 5400, "JimonNumberingOption"},
        {"CopyProtect1M", 6400, "JimonModeHideOption"},
        {"Header", 9300, "HFNumberingOption"},
    };
    for (const auto& [w, id, option] : groups) {
        // Counts the radio buttons directly inside the group. The expected number comes from the
        // PPD and is not written out here, so the nib and the option's choices have to be changed
        // together.
        size_t buttons = 0;
        for (pugi::xml_node b : control(w, id).children("control")) buttons += std::string(b.attribute("kind").value()) == "rdio";
        EXPECT_EQ(buttons, Choices(ppd.get(), option).size()) << id;
    }
}

#pragma GCC diagnostic pop

}  // namespace
