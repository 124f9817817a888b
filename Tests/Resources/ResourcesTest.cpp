// Checks of the authored resources: each bundle's Info.plist and string
// tables, the driver folder's customisation files and PPD, the fixture
// variants, and that the build lays them out where the bundles look.
//
// The files are read with pugixml and libcups directly, so these checks do not
// depend on the platform library.

#include <cups/ppd.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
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

struct PEntry;

struct PValue {
    std::string kind;  // dict, array, string, integer, real, true, false, data, date
    std::string text;
    std::vector<PEntry> entries;  // dict, in file order
    std::vector<PValue> items;    // array

    const PValue* find(const std::string& key) const;
    const PValue& at(const std::string& key) const;
};

// A dictionary entry (a std::pair cannot hold the type it is part of).
struct PEntry {
    std::string first;
    PValue second;
};

const PValue* PValue::find(const std::string& key) const {
    for (const auto& [k, v] : entries)
        if (k == key) return &v;
    return nullptr;
}

const PValue& PValue::at(const std::string& key) const {
    static const PValue missing{"missing", {}, {}, {}};
    const PValue* v = find(key);
    return v ? *v : missing;
}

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
            v.entries.push_back(PEntry{k.text().get(), std::move(*parsed)});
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
        {"IllegalTextAlert", "@@"},     {"InputRangeAlert", "@dd"},     {"InputRangeAlertString", "@dd"},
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

// ---------------------------------------------------------------- Output nib

// The controls that the Output pane binds by id: a control missing from its
// window is silently left unbound, so every id and kind is checked here.
TEST(OutputNib, WindowsHoldTheControlsThePaneBinds) {
    const fs::path nibPath = PaneDir(kPanes[0]) / "Resources" / "Output.nib";
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(nibPath.c_str()));
    ExpectCopied(fs::path(kDriver) / "PDEs" / "Output.plugin" / "Contents" / "Resources" / "Output.nib", nibPath);

    struct Want {
        const char* window;
        const char* kind;
        std::vector<int> ids;
    };
    const Want wants[] = {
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
    auto control = [&](const char* window, int id) {
        pugi::xml_node w = doc.child("nib").find_child_by_attribute("window", "name", window);
        return w.find_node([&](const pugi::xml_node& n) {
            return std::string(n.name()) == "control" && n.attribute("id").as_int() == id &&
                   std::string(n.attribute("signature").value()) == "OVOu";
        });
    };
    for (const Want& w : wants)
        for (int id : w.ids) {
            pugi::xml_node c = control(w.window, id);
            ASSERT_TRUE(c) << w.window << " " << id;
            EXPECT_STREQ(c.attribute("kind").value(), w.kind) << w.window << " " << id;
        }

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
        // The Output pane has only the main-panel form "1MP".
        EXPECT_EQ(group.at("Main").at("DialogType").text, std::string(p.name) == "Output" ? "1MP" : "1M") << p.name;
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

// The Output pane's rules: every index in range, every setting a PPD option
// of the printer, every choice one of its choices.
TEST(Customize, ConstraintFileOutputRulesAreConsistent) {
    auto root = LoadPlist(DriverPlist("PDECustomize.CST.plist"));
    ASSERT_TRUE(root);
    const PValue& output = root->at("Output");
    ASSERT_EQ(output.kind, "dict");
    const PValue &groups = output.at("CONDITIONS"), &programs = output.at("CONDITIONS2ND"),
                 &options = output.at("OPTION"), &rules = output.at("CST");
    ASSERT_FALSE(rules.items.empty());
    const std::string ppd = Slurp(fs::path(kSource) / "Resources/Driver/PPD/Q7R-3.ppd");
    auto inPPD = [&](const std::string& name, const std::string& choice) {
        if (ppd.find("*OpenUI *" + name + "/") == std::string::npos) return false;
        return choice.empty() || ppd.find("*" + name + " " + choice + "/") != std::string::npos;
    };
    for (const PValue& rule : rules.items) {
        const long group = Integer(rule.at("lpCondition")), program = Integer(rule.at("lpCondition2nd"));
        ASSERT_GE(group, 0);
        ASSERT_LT(size_t(group), groups.items.size());
        ASSERT_GE(program, 0);
        ASSERT_LT(size_t(program), programs.items.size());
        EXPECT_LT(size_t(Integer(rule.at("lpOpt"))), options.items.size());
        EXPECT_LE(size_t(Integer(rule.at("NumCondition"))), groups.items[size_t(group)].items.size());
        EXPECT_EQ(programs.items[size_t(program)].items.back().text, "IDENT_NONE");
        EXPECT_TRUE(inPPD(rule.at("Object").at("FeatureName").text, "")) << rule.at("Object").at("FeatureName").text;
        for (const PValue& condition : groups.items[size_t(group)].items) {
            const bool text = Integer(condition.at("FeatureValue")) == -1;
            EXPECT_TRUE(inPPD(condition.at("FeatureName").text, text ? condition.at("FeatureItem").text : ""))
                << condition.at("FeatureName").text << " " << condition.at("FeatureItem").text;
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
        {"MediaType", "Plain", {"Plain"}},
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
// the public user, or the automatic name), so the order is part of the file.
TEST(PPDFiles, FirstChoicesTheControlsRelyOn) {
    const std::pair<const char*, const char*> rows[] = {
        {"OVCollate", "False"},        {"Offset", "False"},         {"SendEMail", "False"},
        {"OVAuthentication", "False"}, {"OVSection", "False"},      {"SecureHidePass", "False"},
        {"UserType", "Public"},        {"JobNameType", "Auto"},     {"NameServerEnable", "False"},
        {"NameServerPublic", "False"},
    };
    PPD ppd = OpenPPD(BundledPPD());
    ASSERT_TRUE(ppd);
    for (const auto& [name, first] : rows) {
        ppd_option_t* option = ppdFindOption(ppd.get(), name);
        ASSERT_TRUE(option) << name;
        ASSERT_EQ(option->num_choices, 2) << name;
        EXPECT_STREQ(option->choices[0].choice, first) << name;
    }
    ppd_option_t* method = ppdFindOption(ppd.get(), "OutputMethod");
    ASSERT_TRUE(method);
    EXPECT_STREQ(method->choices[0].choice, "Off");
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

TEST(PPDFiles, FinisherConstraintsWorkBothWays) {
    PPD ppd = OpenPPD(BundledPPD());
    ASSERT_TRUE(ppd);
    ppdMarkDefaults(ppd.get());
    EXPECT_EQ(ppdConflicts(ppd.get()), 0);
    EXPECT_GT(ppdMarkOption(ppd.get(), "StapleSet", "True"), 0);
    EXPECT_EQ(ppdMarkOption(ppd.get(), "OptionFinisher", "FinisherA"), 0);
    EXPECT_GT(ppdMarkOption(ppd.get(), "OptionFinisher", "None"), 0);
    EXPECT_EQ(ppdMarkOption(ppd.get(), "StapleSet", "False"), 0);
}

#pragma GCC diagnostic pop

}  // namespace
