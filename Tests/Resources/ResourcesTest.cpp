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
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kSource = PDE_SOURCE_DIR;
const std::string kDriver = PDE_DRIVER_DIR;
const char* const kPlugInType = "5E9D3B1A-7C42-4F0E-9A61-3C7D2B8E4F10";

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// ---------------------------------------------------------------- plists

struct PValue {
    std::string kind;  // dict, array, string, integer, real, true, false, data, date
    std::string text;
    std::vector<std::pair<std::string, PValue>> entries;  // dict, in file order
    std::vector<PValue> items;                            // array

    const PValue* find(const std::string& key) const {
        for (const auto& [k, v] : entries)
            if (k == key) return &v;
        return nullptr;
    }
    const PValue& at(const std::string& key) const {
        static const PValue missing{"missing", {}, {}, {}};
        const PValue* v = find(key);
        return v ? *v : missing;
    }
    // The entry of that key, which must exist.
    PValue& entry(const std::string& key) {
        for (auto& [k, v] : entries)
            if (k == key) return v;
        throw std::out_of_range(key);
    }
    void erase(const std::string& key) {
        std::erase_if(entries, [&](const auto& e) { return e.first == key; });
    }
    bool operator==(const PValue&) const = default;
};

std::optional<PValue> ParseNode(const pugi::xml_node& node) {
    PValue v;
    v.kind = node.name();
    if (v.kind == "dict") {
        std::set<std::string> seen;
        for (pugi::xml_node k = node.first_child(); k; k = k.next_sibling()) {
            if (k.type() != pugi::node_element) continue;
            if (std::string(k.name()) != "key") return std::nullopt;
            pugi::xml_node val = k.next_sibling();
            while (val && val.type() != pugi::node_element) val = val.next_sibling();
            if (!val) return std::nullopt;
            auto parsed = ParseNode(val);
            if (!parsed || !seen.insert(k.text().get()).second) return std::nullopt;
            v.entries.emplace_back(k.text().get(), std::move(*parsed));
            k = val;
        }
    } else if (v.kind == "array") {
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            auto parsed = ParseNode(c);
            if (!parsed) return std::nullopt;
            v.items.push_back(std::move(*parsed));
        }
    } else if (v.kind == "string" || v.kind == "data" || v.kind == "date") {
        v.text = node.text().get();
    } else if (v.kind == "integer") {
        v.text = node.text().get();
        if (!std::regex_match(v.text, std::regex("-?[0-9]+"))) return std::nullopt;
    } else if (v.kind == "real") {
        v.text = node.text().get();
    } else if (v.kind != "true" && v.kind != "false") {
        return std::nullopt;
    }
    return v;
}

std::optional<PValue> LoadPlist(const fs::path& path) {
    pugi::xml_document doc;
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
    const std::string s = Slurp(path);
    std::map<std::string, std::string> table;
    size_t i = 0;
    auto skip = [&] {
        for (;;) {
            while (i < s.size() && isspace(static_cast<unsigned char>(s[i]))) ++i;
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
    auto quoted = [&](std::string& out) {
        if (i >= s.size() || s[i] != '"') return false;
        for (++i; i < s.size(); ++i) {
            char c = s[i];
            if (c == '"') {
                ++i;
                return true;
            }
            if (c == '\\') {
                if (++i >= s.size()) return false;
                switch (s[i]) {
                    case 'n': out += '\n'; break;
                    case 't': out += '\t'; break;
                    case '"': out += '"'; break;
                    case '\\': out += '\\'; break;
                    default: return false;
                }
            } else {
                out += c;
            }
        }
        return false;
    };
    while (skip() && i < s.size()) {
        std::string key, value;
        if (!quoted(key) || !skip() || i >= s.size() || s[i++] != '=' || !skip() || !quoted(value) || !skip() ||
            i >= s.size() || s[i++] != ';')
            return std::nullopt;
        if (!table.emplace(key, value).second) return std::nullopt;
    }
    if (i < s.size()) return std::nullopt;
    return table;
}

// The conversion letters of a printf/CoreFoundation format, in order.
std::string Conversions(const std::string& format) {
    static const std::regex conversion("%(?:%|[-+ #0]*[0-9]*(?:\\.[0-9]+)?(?:hh|h|ll|l|q|z)?([@dDiuUxXfeEgGcCsSp]))");
    std::string out;
    for (std::sregex_iterator it(format.begin(), format.end(), conversion), end; it != end; ++it)
        if ((*it)[1].matched) out += (*it)[1].str();
    return out;
}

// ---------------------------------------------------------------- panes

struct Pane {
    const char* name;
    const char* code;
    const char* factory;
};

const Pane kPanes[] = {
    {"Output", "OVOu", "OutputPluginFactory"}, {"Finishing", "OVFn", "FinishingPluginFactory"},
    {"Tray", "OVTr", "TrayPluginFactory"},     {"Stamp", "OVSt", "StampPluginFactory"},
    {"Tonal", "OVIq", "ImagePluginFactory"},   {"Folio", "OVPg", "FolioPluginFactory"},
    {"Cover", "OVCv", "CoverPluginFactory"},
};

void PrintTo(const Pane& p, std::ostream* os) { *os << p.name; }

fs::path PaneDir(const Pane& p) { return fs::path(kSource) / "Resources" / p.name; }
fs::path Lproj(const Pane& p) { return PaneDir(p) / "Resources" / "en.lproj"; }

class PaneResources : public ::testing::TestWithParam<Pane> {};

TEST_P(PaneResources, InfoPlistDescribesThePlugIn) {
    const Pane& p = GetParam();
    auto info = LoadPlist(PaneDir(p) / "Info.plist");
    ASSERT_TRUE(info) << "Info.plist of " << p.name << " is not a well-formed property list";
    ASSERT_EQ(info->kind, "dict");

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
        const PValue& v = info->at(key);
        EXPECT_EQ(v.kind, "string") << key;
        EXPECT_EQ(v.text, want) << key;
    }

    const PValue& factories = info->at("CFPlugInFactories");
    ASSERT_EQ(factories.kind, "dict");
    ASSERT_EQ(factories.entries.size(), 1u);
    const auto& [factoryID, function] = factories.entries.front();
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
    EXPECT_EQ(list.items[0].text, factoryID);
}

TEST_P(PaneResources, LocalizableHoldsTheTitleAndNoSetting) {
    const Pane& p = GetParam();
    auto table = LoadStrings(Lproj(p) / "Localizable.strings");
    ASSERT_TRUE(table) << "Localizable.strings of " << p.name << " does not parse";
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
    const std::pair<const char*, const char*> formats[] = {
        {"TextLengthAlert", "@"},       {"TextMinLengthAlert", "@d"},   {"TextMaxLengthAlert", "@d"},
        {"IllegalTextAlert", "@@@"},    {"IllegalSecretTextAlert", "@@"}, {"InputRangeAlert", "@dd"},
        {"InputRangeAlertString", "@dd"},
        {"InputRangeAlertMilli", "@ff"}, {"InputRangeAlertInch", "@ff"}, {"NotInputAlert", "@"},
        {"PageNumRangeAlert", "dd"},    {"PageNumEmptyAlert", ""},      {"PageNumMaxItemAlert", "d"},
        {"PageNumDuplicateAlert", "@"}, {"Folio_DeleteAlert", "@"},     {"ListEdit1M_DuplicatedAlert", "@"},
        {"DevGate_CertifyAlert", "@"},  {"WaitMessage", ""},            {"CantGetInformation", ""},
        {"ValueNotStorableAlert", ""},
    };
    for (const auto& [key, conversions] : formats) {
        ASSERT_TRUE(table->count(key)) << key;
        EXPECT_FALSE(table->at(key).empty()) << key;
        EXPECT_EQ(Conversions(table->at(key)), conversions) << key << ": " << table->at(key);
    }
}

// The core is the same in every bundle, and so is its string table.
TEST_P(PaneResources, CoreStringsAreTheSameInEveryBundle) {
    const Pane& p = GetParam();
    EXPECT_TRUE(Slurp(Lproj(p) / "Core.strings") == Slurp(Lproj(kPanes[0]) / "Core.strings"))
        << "Core.strings of " << p.name << " differs from that of " << kPanes[0].name;
}

// The build copied `source` to `built` unchanged.
void ExpectCopied(const fs::path& built, const fs::path& source) {
    ASSERT_TRUE(fs::is_regular_file(built)) << built << " is missing";
    EXPECT_TRUE(Slurp(built) == Slurp(source)) << built << " differs from " << source;
}

TEST_P(PaneResources, BuiltBundleCarriesTheResources) {
    const Pane& p = GetParam();
    const fs::path contents = fs::path(kDriver) / "PDEs" / (std::string(p.name) + ".plugin") / "Contents";
    ExpectCopied(contents / "Info.plist", PaneDir(p) / "Info.plist");
    for (const char* table : {"Localizable.strings", "Core.strings"})
        ExpectCopied(contents / "Resources" / "en.lproj" / table, Lproj(p) / table);
}

INSTANTIATE_TEST_SUITE_P(AllPanes, PaneResources, ::testing::ValuesIn(kPanes),
                         [](const auto& info) { return std::string(info.param.name); });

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
    pugi::xml_node w = doc.child("nib").find_child_by_attribute("window", "name", window);
    return w.find_node([&](const pugi::xml_node& n) {
        return std::string(n.name()) == "control" && n.attribute("id").as_int() == id &&
               std::string(n.attribute("signature").value()) == signature;
    });
}

// Controls of one kind a window must hold.
struct NibWant {
    const char* window;
    const char* kind;
    std::vector<int> ids;
};
void ExpectNibControls(const pugi::xml_document& doc, const char* signature, std::span<const NibWant> wants) {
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
    const std::string file = std::string(p.name) + ".nib";
    const fs::path nibPath = PaneDir(p) / "Resources" / file;
    if (!doc.load_file(nibPath.c_str())) return false;
    ExpectCopied(fs::path(kDriver) / "PDEs" / (std::string(p.name) + ".plugin") / "Contents" / "Resources" / file,
                 nibPath);
    return true;
}

// ---------------------------------------------------------------- Output nib

// The controls that the Output pane binds by id: a control missing from its
// window is silently left unbound, so every id and kind is checked here.
TEST(OutputNib, WindowsHoldTheControlsThePaneBinds) {
    pugi::xml_document doc;
    ASSERT_TRUE(LoadPaneNib(kPanes[0], doc));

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
    };
    ExpectNibControls(doc, "OVOu", wants);
    auto control = [&](const char* window, int id) { return NibControl(doc, window, "OVOu", id); };

    // The two password fields of the one-field form share one place.
    EXPECT_STREQ(control("Secure1P", 5002).attribute("bounds").value(),
                 control("Secure1P", 5006).attribute("bounds").value());
    for (const auto& [window, id] : {std::pair{"Secure1M", 4004}, std::pair{"Secure1P", 5006}})
        EXPECT_STREQ(control(window, id).attribute("password").value(), "true") << window << " " << id;
    EXPECT_STRNE(control("Secure1P", 5002).attribute("password").value(), "true");

    // The frame acts on the buttons' commands.
    const std::tuple<const char*, int, const char*> commands[] = {
        {"Secure1M", 4201, "ok  "}, {"Secure1M", 4202, "not!"}, {"Secure1M", 4204, "DfLt"}, {"Secure1M", 4203, "HeLp"},
        {"Secure1P", 5201, "ok  "}, {"Secure1P", 5202, "not!"}, {"Secure1P", 5204, "DfLt"}, {"Secure1P", 5203, "HeLp"},
        {"DetailSet", 3201, "ok  "},
    };
    for (const auto& [window, id, command] : commands)
        EXPECT_STREQ(control(window, id).attribute("command").value(), command) << window << " " << id;
    for (const auto& [window, id] :
         {std::pair{"Secure1M", 4201}, std::pair{"Secure1P", 5201}, std::pair{"DetailSet", 3201}})
        EXPECT_STREQ(control(window, id).attribute("default").value(), "true") << window << " " << id;
}

// ---------------------------------------------------------------- Tray nib

// The Tray pane binds its controls by id: each window holds the ids and
// kinds of its forms, its buttons send the frame's commands, and the lists
// declare no columns (the code makes them).
TEST(TrayNib, WindowsHoldTheControlsThePaneBinds) {
    pugi::xml_document doc;
    ASSERT_TRUE(LoadPaneNib(kPanes[2], doc));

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
    for (pugi::xml_node w : doc.child("nib").children("window")) {
        std::set<int> ids;
        for (pugi::xpath_node n : w.select_nodes(".//control[@id]"))
            EXPECT_TRUE(ids.insert(n.node().attribute("id").as_int()).second)
                << w.attribute("name").value() << " " << n.node().attribute("id").value();
    }
    // The icon places stay empty, and the hidden pop-up of the detail view
    // is never seen.
    for (int id : icons1M) EXPECT_FALSE(control("Tray1M", id).first_child()) << id;
    EXPECT_STREQ(control("DetailInfo", 2002).attribute("visible").value(), "false");

    for (const char* dialog : {"PaperSet1M", "PaperSet2M", "PaperType2M"}) {
        SCOPED_TRACE(dialog);
        EXPECT_STREQ(window(dialog).attribute("class").value(), "movable-modal");
        EXPECT_STREQ(control(dialog, 3201).attribute("command").value(), "ok  ");
        EXPECT_STREQ(control(dialog, 3201).attribute("default").value(), "true");
        EXPECT_STREQ(control(dialog, 3202).attribute("command").value(), "not!");
        EXPECT_STREQ(control(dialog, 3202).attribute("cancel").value(), "true");
        EXPECT_STREQ(control(dialog, 3204).attribute("command").value(), "DfLt");
    }
    for (const char* panel : {"Tray1M", "Tray2M", "Tray1P"})
        EXPECT_STREQ(window(panel).attribute("bounds").value(), "100,100,424,376") << panel;  // the pane area
}

// The texts the Tray pane looks up, with the arguments it formats them with,
// and a hint for each hint option of the pane's constraint rules.
TEST(TrayStrings, LocalizableHoldsThePanesTexts) {
    auto table = LoadStrings(Lproj(kPanes[2]) / "Localizable.strings");
    ASSERT_TRUE(table);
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
    for (const PValue& option : cst->at("Tray").at("OPTION").items) {
        if (option.at("instruction").text != "O_OPE_HINT") continue;
        char key[16];
        std::snprintf(key, sizeof key, "HINT_%03d", std::stoi(option.at("id").text));
        EXPECT_TRUE(table->count(key)) << key;
        ++hints;
    }
    EXPECT_GT(hints, 0);
}

// ---------------------------------------------------------------- PDECustomize

fs::path DriverPlist(const char* name) { return fs::path(kSource) / "Resources" / "Driver" / "Plist" / name; }
fs::path FixturePlist(const char* name) { return fs::path(kSource) / "Tests" / "Fixtures" / "Plist" / name; }

long Integer(const PValue& v) { return v.kind == "integer" ? std::stol(v.text) : -1; }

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
        // The Output and Cover panes have no main-panel form "1M"; the
        // bundled file names their "1MP".
        const bool mp = std::string(p.name) == "Output" || std::string(p.name) == "Cover";
        EXPECT_EQ(group.at("Main").at("DialogType").text, mp ? "1MP" : "1M") << p.name;
    }
    const PValue& keys = root->at("EncryptTargetKeys");
    ASSERT_EQ(keys.kind, "array");
    std::vector<std::string> names;
    for (const PValue& k : keys.items) {
        EXPECT_EQ(k.kind, "string");
        names.push_back(k.text);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"SecureName", "SecureKey", "UserName", "UserKey", "SectionName",
                                               "SectionKey", "SectionNumber", "NameServerUserName",
                                               "NameServerPassword", "NameServerProjectCode",
                                               "NameServerProjectPassword", "CustomAESKeyInfo"}));
    EXPECT_EQ(Integer(root->at("Timeout").at("SNMP").at("Count")), 3);
    EXPECT_EQ(Integer(root->at("Timeout").at("SNMP").at("MilliSecond")), 250);
    EXPECT_EQ(Integer(root->at("Timeout").at("Bonjour").at("MilliSecond")), 1000);
    EXPECT_EQ(root->at("PrinterInfo").at("ModelCheck").kind, "false");
}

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
    ASSERT_TRUE(root->find("Output"));
    ASSERT_TRUE(root->find("Tray"));
    ASSERT_TRUE(root->find("Finishing"));
    const std::string ppd = Slurp(fs::path(kSource) / "Resources/Driver/PPD/Q7R-3.ppd");
    auto inPPD = [&](const std::string& name, const std::string& choice) {
        if (ppd.find("*OpenUI *" + name + "/") == std::string::npos) return false;
        return choice.empty() || ppd.find("*" + name + " " + choice + "/") != std::string::npos;
    };
    for (const auto& [pane, section] : root->entries) {
        SCOPED_TRACE(pane);
        ASSERT_EQ(section.kind, "dict");
        const PValue &groups = section.at("CONDITIONS"), &programs = section.at("CONDITIONS2ND"),
                     &options = section.at("OPTION"), &rules = section.at("CST");
        ASSERT_FALSE(rules.items.empty());
        auto strings = LoadStrings(fs::path(kSource) / "Resources" / pane / "Resources" / "en.lproj" / "Localizable.strings");
        ASSERT_TRUE(strings);
        for (const PValue& rule : rules.items) {
            const long group = Integer(rule.at("lpCondition")), program = Integer(rule.at("lpCondition2nd"));
            ASSERT_GE(group, 0);
            ASSERT_LT(size_t(group), groups.items.size());
            ASSERT_GE(program, 0);
            ASSERT_LT(size_t(program), programs.items.size());
            const long option = Integer(rule.at("lpOpt"));
            ASSERT_GE(option, 0);
            ASSERT_LT(size_t(option), options.items.size());
            EXPECT_LE(size_t(Integer(rule.at("NumCondition"))), groups.items[size_t(group)].items.size());
            EXPECT_EQ(programs.items[size_t(program)].items.back().text, "IDENT_NONE");
            const std::string& object = rule.at("Object").at("FeatureName").text;
            EXPECT_TRUE(inPPD(object, "")) << object;
            // A choice to disable is one of the object's choices.
            const PValue& change = rule.at("Change");
            if (rule.at("instruction").text == "M_OPE_DPICO" && Integer(change.at("FeatureValue")) == -1) {
                EXPECT_TRUE(inPPD(object, change.at("FeatureItem").text)) << change.at("FeatureItem").text;
            }
            for (const PValue& condition : groups.items[size_t(group)].items) {
                const bool text = Integer(condition.at("FeatureValue")) == -1;
                EXPECT_TRUE(inPPD(condition.at("FeatureName").text, text ? condition.at("FeatureItem").text : ""))
                    << condition.at("FeatureName").text << " " << condition.at("FeatureItem").text;
            }
            const PValue& chosen = options.items[size_t(option)];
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
    EXPECT_EQ(Integer(pages.at("MaxPageCount")), 100);
    const PValue& shift = finishing.at("ImageShift");
    for (const char* side : {"Front", "Back"})
        for (const char* field : {"UDValue", "LRValue", "Page", "Creap"}) {
            const std::string key = std::string(side) + field;
            const PValue& amount = shift.at(key);
            EXPECT_EQ(amount.at("TextInfo").at("TextType").text, "digit") << key;
            ASSERT_EQ(amount.at("TextInfo").at("Permitted").items.size(), 1u) << key;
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
            const std::string& kind = finishing.at(group).at(key).at("Default").kind;
            EXPECT_TRUE(kind == "integer" || kind == "true" || kind == "false") << key << " " << kind;
        }
}

// Each Finishing variant is the bundled file with one change; the other
// panes stay enabled.
TEST(Customize, FinishingFixtureVariants) {
    auto bundled = LoadPlist(DriverPlist("PDECustomize.plist"));
    ASSERT_TRUE(bundled);
    auto type = [](const char* group, const char* value) {
        return [=](PValue& root) { root.entry("Finishing").entry(group).entry("DialogType").text = value; };
    };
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
        PValue want = *bundled;
        change(want);
        EXPECT_TRUE(got->at("Finishing") == want.at("Finishing"));
        EXPECT_TRUE(got->at("EncryptTargetKeys") == want.at("EncryptTargetKeys"));
        for (const Pane& p : kPanes) {
            if (std::string(p.name) == "Finishing") continue;
            EXPECT_EQ(got->at(p.name).at("Enable").kind, "true") << p.name;
        }
    }
}

TEST(Customize, BuiltDriverFolderCarriesTheFiles) {
    for (const char* rel : {"Plist/PDECustomize.plist", "Plist/PDECustomize.CST.plist", "PPD/Q7R-3.ppd"})
        ExpectCopied(fs::path(kDriver) / rel, fs::path(kSource) / "Resources" / "Driver" / rel);
}

// ---------------------------------------------------------------- PPD

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

struct PPDCloser {
    void operator()(ppd_file_t* ppd) const { ppdClose(ppd); }
};
using PPD = std::unique_ptr<ppd_file_t, PPDCloser>;

PPD OpenPPD(const fs::path& path) { return PPD(ppdOpenFile(path.c_str())); }
fs::path BundledPPD() { return fs::path(kSource) / "Resources" / "Driver" / "PPD" / "Q7R-3.ppd"; }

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
        EXPECT_STREQ(ppd->modelname ? ppd->modelname : "", r.model);
    }
    EXPECT_FALSE(OpenPPD(fs::path(kSource) / "Tests" / "Fixtures" / "PPD" / "Damaged.ppd"));
}

// The choice keywords that the panes and the core's feature getters compare
// against must exist, with the stated default.
TEST(PPDFiles, BundledOptionsAndDefaults) {
    struct Row {
        const char* option;
        const char* defaultChoice;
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
    };
    PPD ppd = OpenPPD(BundledPPD());
    ASSERT_TRUE(ppd);
    EXPECT_EQ(ppd->color_device, 1);
    EXPECT_EQ(ppd->colorspace, PPD_CS_CMYK);
    for (const Row& r : rows) {
        ppd_option_t* option = ppdFindOption(ppd.get(), r.option);
        ASSERT_TRUE(option) << r.option;
        EXPECT_STREQ(option->defchoice, r.defaultChoice) << r.option;
        for (const char* c : r.choices) EXPECT_TRUE(ppdFindChoice(option, c)) << r.option << " " << c;
    }

    ppd_group_t* installable = nullptr;
    for (int i = 0; i < ppd->num_groups; ++i)
        if (std::string(ppd->groups[i].name) == "InstallableOptions") installable = &ppd->groups[i];
    ASSERT_TRUE(installable);
    std::set<std::string> names;
    for (int i = 0; i < installable->num_options; ++i) names.insert(installable->options[i].keyword);
    EXPECT_TRUE(names.count("OptionFinisher"));
    EXPECT_TRUE(names.count("OptionTray"));
}

// Check boxes and two-button controls take the first choice for off (or
// the public user, the automatic name, the printer's own image shift, the
// shift that turns negative), so the order is part of the file.  The print
// position's first choice is the one forced on paper that is neither wide
// nor custom; its radio buttons stand for the choices after it.
TEST(PPDFiles, FirstChoicesTheControlsRelyOn) {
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
        {"PrintPosition", "Off", 4},      {"FrontCoverPage", "False", 2},  {"BackCoverPage", "False", 2},
        {"PIFrontCoverPage", "False", 2}, {"PIBackCoverPage", "False", 2}, {"OHPInterleave", "False", 2},
    };
    PPD ppd = OpenPPD(BundledPPD());
    ASSERT_TRUE(ppd);
    for (const auto& [name, first, count] : rows) {
        ppd_option_t* option = ppdFindOption(ppd.get(), name);
        ASSERT_TRUE(option) << name;
        ASSERT_EQ(option->num_choices, count) << name;
        EXPECT_STREQ(option->choices[0].choice, first) << name;
    }
    ppd_option_t* method = ppdFindOption(ppd.get(), "OutputMethod");
    ASSERT_TRUE(method);
    EXPECT_STREQ(method->choices[0].choice, "Off");
    // The first paper source is the Auto tray, which the tray model and the
    // Tray panels take for it.
    ppd_option_t* source = ppdFindOption(ppd.get(), "OVInputSlot");
    ASSERT_TRUE(source);
    EXPECT_STREQ(source->choices[0].choice, "Auto");
}

// The queue with a two-tray unit: the bundled PPD but for its default of
// OptionTray, which leaves Tray4 out.
TEST(PPDFiles, TrayUnitFixtureIsTheBundledFileWithTwoTrays) {
    std::string bundled = Slurp(BundledPPD());
    const std::string fixture = Slurp(fs::path(kSource) / "Tests" / "Fixtures" / "PPD" / "TrayUnit2.ppd");
    const std::string from = "*DefaultOptionTray: None\n", to = "*DefaultOptionTray: 2Tray\n";
    const size_t at = bundled.find(from);
    ASSERT_NE(at, std::string::npos);
    bundled.replace(at, from.size(), to);
    EXPECT_TRUE(bundled == fixture) << "TrayUnit2.ppd differs from the bundled PPD in more than OptionTray";
    PPD ppd = OpenPPD(fs::path(kSource) / "Tests" / "Fixtures" / "PPD" / "TrayUnit2.ppd");
    ASSERT_TRUE(ppd);
    ppdMarkDefaults(ppd.get());
    EXPECT_EQ(ppdConflicts(ppd.get()), 0);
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
        ppd_option_t& option = installable->options[i];
        const PValue& rules = mib.at(option.keyword);
        ASSERT_EQ(rules.kind, "dict") << option.keyword;
        EXPECT_EQ(rules.at("DEBUG").at("LoopBackEnable").kind, "false") << option.keyword;
        const size_t oids = rules.at("OID").items.size();
        EXPECT_GT(oids, 0u) << option.keyword;
        for (const PValue& item : rules.at("item").items) {
            EXPECT_TRUE(ppdFindChoice(&option, item.at("Name").text.c_str())) << option.keyword;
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
    EXPECT_EQ(mib.at("TrayIndex").entries.size(), std::size(numbers));
    for (const auto& [key, number] : numbers) EXPECT_EQ(Integer(mib.at("TrayIndex").at(key)), number) << key;
    EXPECT_FALSE(mib.at("TrayIndex").find("Auto"));
    const char* const attributes[] = {"InputSlot", "MediaType", "MediaColor", "MediaHole", "MediaWeight", "SecondSide"};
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
        for (const auto& [choice, row] : rows.entries) {
            EXPECT_TRUE(ppdFindChoice(o, choice.c_str())) << table << " " << choice;
            for (const auto& [key, value] : row.entries) {
                EXPECT_TRUE(std::find(std::begin(attributes) + 1, std::end(attributes), key) != std::end(attributes))
                    << table << " " << choice << " " << key;
                EXPECT_EQ(value.kind, "integer") << table << " " << choice << " " << key;
            }
        }
    }
    const PValue& types = mib.at("KeyTable").at("MediaType");
    EXPECT_EQ(Integer(types.at("Thick1").at("MediaType")), Integer(types.at("Thick2").at("MediaType")));
    EXPECT_NE(Integer(types.at("Thick1").at("MediaWeight")), Integer(types.at("Thick2").at("MediaWeight")));
}

// From the defaults of the bundled PPD (no conflict), each choice marked in
// turn leaves the file with or without a conflict.
struct Mark {
    const char* option;
    const char* choice;
    bool conflicts;
};
void ExpectConflictsAfterMarks(std::initializer_list<Mark> marks) {
    PPD ppd = OpenPPD(BundledPPD());
    ASSERT_TRUE(ppd);
    ppdMarkDefaults(ppd.get());
    EXPECT_EQ(ppdConflicts(ppd.get()), 0);
    for (const Mark& m : marks)
        EXPECT_EQ(ppdMarkOption(ppd.get(), m.option, m.choice) > 0, m.conflicts) << m.option << " " << m.choice;
}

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
    ExpectNibControls(doc, "OVCv", wants);
    auto control = [&](const char* w, int id) { return NibControl(doc, w, "OVCv", id); };
    // The tabs' panes hold their controls.
    for (int id : {1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1500, 1501})
        EXPECT_TRUE(control("Cover1MP", 1001).find_child_by_attribute("control", "id", std::to_string(id).c_str()))
            << id;
    for (int id : {1202, 1203, 1204})
        EXPECT_TRUE(control("Cover1MP", 1201).find_child_by_attribute("control", "id", std::to_string(id).c_str()))
            << id;
    EXPECT_FALSE(doc.child("nib").find_child_by_attribute("window", "name", "Cover2MP").find_node(
        [](const pugi::xml_node& n) { return std::string(n.attribute("kind").value()) == "tabs"; }));
    EXPECT_STREQ(control("DetailInfo", 2902).attribute("visible").value(), "false");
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
    for (const char* form : {"CoverMP_", "Cover2MP_"})
        for (const char* row : {"FrontCoverPage", "BackCoverPage", "PIFrontCover", "PIbackCover", "Setting", "Tray"})
            keys.push_back(std::string(form) + row);
    PPD ppd = OpenPPD(BundledPPD());
    ASSERT_TRUE(ppd);
    for (const char* option : {"FrontCoverPage", "FrontCoverOption", "FrontCoverTray", "PIFrontCoverTray"}) {
        ppd_option_t* o = ppdFindOption(ppd.get(), option);
        ASSERT_TRUE(o) << option;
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
    auto choices = [&](const char* name) {
        std::vector<std::string> list;
        if (ppd_option_t* o = ppdFindOption(ppd.get(), name))
            for (int i = 0; i < o->num_choices; ++i) list.push_back(o->choices[i].choice);
        return list;
    };
    std::vector<std::string> trays = choices("OVInputSlot");
    ASSERT_FALSE(trays.empty());
    trays.erase(trays.begin());  // Auto
    for (const char* option : {"FrontCoverOption", "BackCoverOption", "OHPInterOption"})
        EXPECT_EQ(choices(option), (std::vector<std::string>{"Printed", "Blank"})) << option;
    for (const char* option : {"FrontCoverTray", "BackCoverTray", "OHPOpTray"}) EXPECT_EQ(choices(option), trays) << option;
    for (const char* option : {"PIFrontCoverTray", "PIBackCoverTray"})
        EXPECT_EQ(choices(option), (std::vector<std::string>{"PITray1", "PITray2"})) << option;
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
        std::set_difference(all.begin(), all.end(), removed.begin(), removed.end(), std::inserter(want, want.end()));
        EXPECT_EQ(options(ppd.get()), want);
        EXPECT_STREQ(ppd->modelname, "Quorvel Q7R-3");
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
        EXPECT_NE(def.kind, "missing") << key;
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
        EXPECT_TRUE(*got == want);
    }
}

// The constraint fixture's one Cover rule greys the front cover's tray.
TEST(Customize, CoverConstraintFixture) {
    auto cst = LoadPlist(FixturePlist("PDECustomize.CST-Cover.plist"));
    ASSERT_TRUE(cst);
    const PValue& cover = cst->at("Cover");
    ASSERT_EQ(cover.at("CST").items.size(), 1u);
    const PValue& rule = cover.at("CST").items[0];
    EXPECT_EQ(rule.at("instruction").text, "M_OPE_VRCHG");
    EXPECT_EQ(rule.at("Object").at("FeatureName").text, "FrontCoverTray");
    EXPECT_EQ(cover.at("OPTION").items[0].at("instruction").text, "O_OPE_GOUT");
    auto shipped = LoadPlist(DriverPlist("PDECustomize.CST.plist"));
    ASSERT_TRUE(shipped);
    EXPECT_FALSE(shipped->find("Cover"));
}

#pragma GCC diagnostic pop

}  // namespace
