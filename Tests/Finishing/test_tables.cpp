// The pane's tables against what the built bundle and the driver ship: the
// nib's windows hold every control of their form with its kind, the dialogs'
// buttons send the frame's commands, every picture a control names is
// there, every string key the tables name has a text, every keyed button
// stands for a PPD option of the printer, every keyed control has its entry
// in PDECustomize.plist, and the PPD fixtures differ as their names say.
#include "CF/PropertyList.h"
#include "CFHelpers.h"
#include "FinishingKeys.h"
#include "FinishingValueField.h"
#include "TestSupport.h"
#include "UI/UIDriver.h"
#include "UI/UINib.h"

#include <cups/ppd.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

// libcups reads the PPDs, as the print system does.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace {

const std::string kBundle = std::string(PDE_DRIVER_DIR) + "/PDEs/Finishing.plugin";
const std::string kNib = kBundle + "/Contents/Resources/Finishing.nib";

using Controls = std::span<const FinishingControlRow>;

struct Form {
    std::string_view window;
    Controls controls;
};

// Every form's window with its control table.
std::vector<Form> Forms() {
    return {
        {"Finishing1M", kFinishingMain1MControls},
        {"Finishing1P", kFinishingMain1PControls},
        {"DivideOutput1M", kFinishingDivideOutput1MControls},
        {"PrintPosition", kFinishingPrintPosition1MControls},
        {"Chapter1M", kFinishingChapter1MControls},
        {"ImageShift1M", kFinishingImageShift1MControls},
        {"ImageShift2M", kFinishingImageShift2MControls},
        {"ImageShift3M", kFinishingImageShift3MControls},
        {"DetailSet", kFinishingDetailSetControls},
    };
}

struct NibCloser {
    void operator()(IBNibRef nib) const { DisposeNibReference(nib); }
};
struct WindowCloser {
    void operator()(OpaqueWindowPtr* w) const { DisposeWindow(w); }
};
using Window = std::unique_ptr<OpaqueWindowPtr, WindowCloser>;

Window OpenWindow(std::string_view name) {
    IBNibRef raw = nullptr;
    if (UICreateNibReferenceFromFile(kNib, &raw) != 0) return nullptr;
    std::unique_ptr<OpaqueIBNibRef, NibCloser> nib(raw);
    WindowRef w = nullptr;
    if (CreateWindowFromNib(nib.get(), CFSTR(std::string(name)), &w) != 0) return nullptr;
    return Window(w);
}

ControlRef Find(const Window& w, SInt32 id) { return UIFindControl(w.get(), kFinishingPaneCode, id); }

UInt32 Command(ControlRef c) {
    UInt32 command = 0;
    GetControlCommandID(c, &command);
    return command;
}

struct PPDCloser {
    void operator()(ppd_file_t* ppd) const { ppdClose(ppd); }
};
std::unique_ptr<ppd_file_t, PPDCloser> OpenPPD(const std::string& path) {
    return std::unique_ptr<ppd_file_t, PPDCloser>(ppdOpenFile(path.c_str()));
}

}  // namespace

TEST(FinishingTables, WindowsHoldTheControlsOfTheirForms) {
    for (const Form& form : Forms()) {
        SCOPED_TRACE(std::string(form.window));
        Window w = OpenWindow(form.window);
        ASSERT_TRUE(w);
        for (const FinishingControlRow& row : form.controls) {
            ControlRef c = Find(w, row.controlID);
            ASSERT_NE(c, nullptr) << row.controlID;
            EXPECT_EQ(UIGetControlKind(c), row.kind) << row.controlID;
        }
    }
    // Every form a table can choose has its window.
    std::set<std::string_view> windows;
    for (const Form& form : Forms()) windows.insert(form.window);
    for (const FinishingFormRow& row : kFinishingMainForms) EXPECT_TRUE(windows.count(row.window)) << row.window;
    for (const FinishingGroupRow& group : kFinishingUIGroups)
        for (const FinishingFormRow& row : group.forms)
            if (row.kind != kFinishingFormNone) {
                EXPECT_TRUE(windows.count(row.window)) << row.window;
            }

    Window detail = OpenWindow("DetailInfo");
    ASSERT_TRUE(detail);
    EXPECT_EQ(UIGetControlKind(Find(detail, kFinishingDetailViewBrowserID)), kControlKindDataBrowser);

    // The 1M panel's two tabs, each setting on its tab's pane.
    Window main = OpenWindow("Finishing1M");
    ASSERT_TRUE(main);
    ControlRef tabs = Find(main, 1000);
    ASSERT_EQ(UIGetControlKind(tabs), kControlKindTabs);
    EXPECT_EQ(GetControl32BitMaximum(tabs), 2);
    for (const auto& [pane, first, last] : {std::tuple{1001, 1002, 1101}, std::tuple{1201, 1202, 1301}}) {
        ASSERT_EQ(UIGetControlKind(Find(main, pane)), kControlKindUserPane);
        for (const FinishingControlRow& row : kFinishingMain1MControls) {
            if (!row.data || row.controlID < first || row.controlID > last) continue;
            ControlRef parent = nullptr;
            GetSuperControl(Find(main, row.controlID), &parent);
            EXPECT_EQ(parent, Find(main, pane)) << row.controlID;
        }
    }
}

// OK, Cancel and Defaults send the commands the dialog frame acts on.
TEST(FinishingTables, DialogButtonsSendTheFramesCommands) {
    const struct {
        const char* window;
        SInt32 base;
        bool defaults;
    } dialogs[] = {
        {"DivideOutput1M", 7200, true}, {"Chapter1M", 6200, true},     {"ImageShift1M", 5200, true},
        {"ImageShift2M", 15200, true},  {"ImageShift3M", 25200, true}, {"PrintPosition", 8200, false},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.window);
        Window w = OpenWindow(d.window);
        ASSERT_TRUE(w);
        ControlRef ok = Find(w, d.base + 1), cancel = Find(w, d.base + 2), button = nullptr;
        EXPECT_EQ(Command(ok), FourCC("ok  "));
        EXPECT_EQ(Command(cancel), FourCC("not!"));
        GetWindowDefaultButton(w.get(), &button);
        EXPECT_EQ(button, ok);
        GetWindowCancelButton(w.get(), &button);
        EXPECT_EQ(button, cancel);
        if (d.defaults) {
            EXPECT_EQ(Command(Find(w, d.base + 4)), FourCC("DfLt"));
        }
    }
    Window detail = OpenWindow("DetailSet");
    ASSERT_TRUE(detail);
    EXPECT_EQ(Command(Find(detail, 3201)), FourCC("ok  "));
}

// Every picture the nib names is in the bundle and shows in its control,
// and every setting of the main panels has one beside it.
TEST(FinishingTables, NamedPicturesAreShown) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(kNib.c_str()));
    size_t named = 0;
    for (pugi::xml_node window : doc.child("nib").children("window")) {
        Window w = OpenWindow(window.attribute("name").value());
        ASSERT_TRUE(w);
        for (pugi::xpath_node n : window.select_nodes(".//control[@image]")) {
            const SInt32 id = n.node().attribute("id").as_int();
            ControlButtonContentInfo info{};
            ASSERT_EQ(GetControlData(Find(w, id), 0, kControlIconContentTag, sizeof info, &info, nullptr), 0) << id;
            EXPECT_EQ(info.contentType, kControlContentCGImageRef) << window.attribute("name").value() << " " << id;
            ++named;
        }
    }
    EXPECT_GE(named, 15u + 5u);
    Window main = OpenWindow("Finishing1M");
    ASSERT_TRUE(main);
    for (SInt32 icon : {1406, 1408, 1403, 1404, 1410, 1411, 1412, 1502, 1504, 1507, 1510, 1513, 1509, 1508, 1511}) {
        ControlButtonContentInfo info{};
        GetControlData(Find(main, icon), 0, kControlIconContentTag, sizeof info, &info, nullptr);
        EXPECT_EQ(info.contentType, kControlContentCGImageRef) << icon;
    }
}

// The string keys the tables name have texts in the bundle's "Localizable"
// table; so have the dialogs' own labels.
TEST(FinishingTables, StringKeysHaveTexts) {
    CFBundleRef bundle = CFBundleCreate(kBundle);
    ASSERT_TRUE(bundle);
    std::vector<std::string> keys = {"NoSetting",           "DivideOut1M_PageSection", "Chapter1M_PageNumber",
                                     "Position1M_PrintPosition", "Position1M_Top",    "Position1M_Center",
                                     "Position1M_Bottom",   "ImageShift3M_BackAuto",   "ImageShift3M_BackManual",
                                     std::string(FinishingUnitLabelKey(FinishingUnit::Millimetre)),
                                     std::string(FinishingUnitLabelKey(FinishingUnit::Inch))};
    for (const FinishingFormRow& row : kFinishingMainForms) keys.emplace_back(row.titleKey);
    for (const FinishingGroupRow& group : kFinishingUIGroups)
        for (const FinishingFormRow& row : group.forms)
            if (row.kind != kFinishingFormNone) keys.emplace_back(row.titleKey);
    for (const auto& table : {std::span<const FinishingSummaryRow>(kFinishingMain1MSummary),
                              std::span<const FinishingSummaryRow>(kFinishingMain1PSummary)})
        for (const FinishingSummaryRow& row : table) keys.emplace_back(row.titleKey);
    for (const auto& table : {std::span<const FinishingCheckRow>(kFinishingImageShift1MChecks),
                              std::span<const FinishingCheckRow>(kFinishingImageShift2MChecks),
                              std::span<const FinishingCheckRow>(kFinishingImageShift3MChecks)})
        for (const FinishingCheckRow& row : table) {
            keys.emplace_back(row.sideTitleKey);
            keys.emplace_back(row.itemLabelKey);
        }
    for (const FinishingImageShiftTexts& texts : kFinishingImageShiftTexts)
        for (std::string_view key : {texts.imageSetting, texts.printerSetting, texts.driverSetting, texts.shiftUp,
                                     texts.shiftDown, texts.shiftLeft, texts.shiftRight})
            if (!key.empty()) keys.emplace_back(key);
    EXPECT_TRUE(std::find(keys.begin(), keys.end(), "FinishingM_CenterErace") != keys.end());
    for (const std::string& key : keys) {
        const CFStringRef text = CFBundleCopyLocalizedString(bundle, key, "Localizable");
        EXPECT_TRUE(!CFStringIsEmpty(text) && CFStringUTF8(text) != key) << key;
    }
}

// A check box stands for a two-choice option whose first choice is off; a
// keyed radio group has a button for each choice of its option.
TEST(FinishingTables, KeyedButtonsStandForOptionsOfThePrinter) {
    auto ppd = OpenPPD(std::string(PDE_SOURCE_DIR) + "/Resources/Driver/PPD/Q7R-3.ppd");
    ASSERT_TRUE(ppd);
    for (const Form& form : Forms()) {
        Window w = OpenWindow(form.window);
        ASSERT_TRUE(w);
        for (const FinishingControlRow& row : form.controls) {
            if (row.key.empty() || row.kind == kControlKindEditUnicodeText) continue;
            SCOPED_TRACE(std::string(form.window) + " " + std::string(row.key));
            ppd_option_t* option = ppdFindOption(ppd.get(), std::string(row.key).c_str());
            ASSERT_NE(option, nullptr);
            if (row.kind == kControlKindCheckBox) {
                ASSERT_EQ(option->num_choices, 2);
                EXPECT_STREQ(option->choices[0].choice, "False");
            } else if (row.kind == kControlKindRadioGroup) {
                UInt16 buttons = 0;
                CountSubControls(Find(w, row.controlID), &buttons);
                EXPECT_EQ(buttons, option->num_choices);
            }
        }
    }
    // The print position's buttons stand for the choices after the first.
    Window position = OpenWindow("PrintPosition");
    ASSERT_TRUE(position);
    UInt16 buttons = 0;
    CountSubControls(Find(position, 8002), &buttons);
    ppd_option_t* option = ppdFindOption(ppd.get(), "PrintPosition");
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(buttons + 1, option->num_choices);
}

// The panels' keyed controls have their entries under "Main", the dialogs'
// under their group's key, with the flags of the group's boxes.
TEST(FinishingTables, KeyedControlsHaveCustomizeEntries) {
    PListReadResult read =
        CFPropertyListReadFile(std::string(PDE_SOURCE_DIR) + "/Resources/Driver/Plist/PDECustomize.plist");
    CFTypeRef finishing = CFDictionaryGetValueWithType(read.value, "Finishing", kCFTypeDictionary);
    ASSERT_TRUE(finishing);
    auto entries = [&](std::string_view group, Controls controls) {
        CFTypeRef dict = CFDictionaryGetValueWithType(finishing, group, kCFTypeDictionary);
        ASSERT_TRUE(dict) << group;
        for (const FinishingControlRow& row : controls) {
            if (row.key.empty()) continue;
            EXPECT_TRUE(CFDictionaryGetValueWithType(dict, row.key, kCFTypeDictionary)) << group << " " << row.key;
        }
    };
    entries("Main", kFinishingMain1MControls);
    entries("Main", kFinishingMain1PControls);
    entries("DivideOutput", kFinishingDivideOutput1MControls);
    entries("PrintPosition", kFinishingPrintPosition1MControls);
    entries("Chapter", kFinishingChapter1MControls);
    for (Controls form : {Controls(kFinishingImageShift1MControls), Controls(kFinishingImageShift2MControls),
                          Controls(kFinishingImageShift3MControls)})
        entries("ImageShift", form);
    for (const FinishingGroupRow& group : kFinishingUIGroups) {
        CFTypeRef dict = CFDictionaryGetValueWithType(finishing, group.key, kCFTypeDictionary);
        const std::string save = std::string(group.key) + "SaveSettings";
        EXPECT_TRUE(CFDictionaryGetValueWithType(dict, save, kCFTypeDictionary)) << save;
        if (group.groupID != kFinishingGroupPrintPosition) {
            EXPECT_TRUE(CFDictionaryGetValueWithType(dict, save + "DontShow", kCFTypeDictionary)) << save;
        }
    }
}

// One fixture has no UIConstraints on a key of either panel's table, the
// other has some on the image-shift dialog's keys, which both tables list,
// so that the dialog's PPD pass can be seen under either main form.
TEST(FinishingTables, PPDFixturesWithAndWithoutFinishingConstraints) {
    std::set<std::string> keys;
    for (const FinishingKeyRow& row : kFinishingMain1MKeys) keys.emplace(row.key);
    for (const FinishingKeyRow& row : kFinishingMain1PKeys) keys.emplace(row.key);
    auto touching = [&](const std::string& file, const std::set<std::string>& of) {
        auto ppd = OpenPPD(std::string(PDE_SOURCE_DIR) + "/Tests/Fixtures/PPD/" + file);
        EXPECT_TRUE(ppd) << file;
        int n = 0;
        for (int i = 0; ppd && i < ppd->num_consts; ++i)
            n += of.count(ppd->consts[i].option1) + of.count(ppd->consts[i].option2) > 0;
        return n;
    };
    EXPECT_EQ(touching("Q7R-3-NoFinishingConstraints.ppd", keys), 0);
    EXPECT_GT(touching("Q7R-3-FinishingConstraints.ppd", {"BackAutoSetup"}), 0);
    EXPECT_GT(touching("Q7R-3-FinishingConstraints.ppd", {"Trim", "AdhesiveBinding", "Chapter"}), 0);
}
