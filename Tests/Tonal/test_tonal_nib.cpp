// The Tonal pane's windows as the toolkit builds them from the bundle's nib:
// every control the pane's tables bind is there with its kind, and each
// window is drawn into a picture (kept in PDE_KEEP_PICTURE, a folder, when
// that is set).
#include "TestSupport.h"
#include "UI/UIDriver.h"
#include "UI/UINib.h"
#include "UI/UIToolkit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

namespace {

// One control kind and the IDs that must have it in a window. A window's controls are split into
// one entry per kind, so an ID listed under the wrong kind fails the kind check even though the
// control exists.
struct Want {
    OSType kind;
    std::vector<SInt32> ids;
};

// Keyed by window name. IDs need to be unique only within a window: 1001 is a pop-up in Tonal1MP,
// Tonal2M and Tonal3M alike. The map's sorted keys also give the order in which the names are
// compared below.
const std::map<std::string, std::vector<Want>> kWindows = {
    {"Tonal1MP", {{FourCC("stxt"), {1000, 1002}}, {FourCC("popb"), {1001, 1003}}, {FourCC("push"), {1201}}}},
    {"Tonal2M",
     {{FourCC("stxt"), {1000, 1002}}, {FourCC("popb"), {1001, 1003}}, {FourCC("cbox"), {1004, 1005}},
      {FourCC("push"), {1201}}}},
    {"Tonal3M",
     {{FourCC("stxt"), {1000, 1002}}, {FourCC("popb"), {1001, 1003}}, {FourCC("cbox"), {1004, 1010, 1011, 1012}},
      {FourCC("push"), {1201, 1202}}}},
    {"QualitySet1M",
     {{FourCC("grpb"), {3200, 3300, 3400}},
      {FourCC("stxt"), {3201, 3203, 3205, 3301, 3303, 3305, 3307, 3401, 3403}},
      {FourCC("popb"), {3202, 3204, 3206, 3302, 3304, 3306, 3308}},
      {FourCC("rgrp"), {3402, 3404}},
      {FourCC("push"), {3501, 3502, 3503}}}},
    {"QualitySet2M",
     {{FourCC("grpb"), {4000, 4100, 4200, 4300}},
      {FourCC("stxt"), {4001, 4003, 4005, 4009, 4011, 4101, 4103, 4105, 4107, 4109, 4111, 4201, 4203, 4205, 4207, 4301,
                        4303}},
      {FourCC("popb"), {4002, 4004, 4006, 4010, 4012, 4102, 4104, 4106, 4108, 4110, 4112, 4206, 4208, 4302, 4304}},
      {FourCC("rgrp"), {4202, 4204}},
      {FourCC("cbox"), {4305}},
      {FourCC("push"), {4500, 4501, 4502, 4601, 4602, 4603}}}},
    {"ProfileManage1M",
     {{FourCC("popb"), {5001, 5307}},
      {FourCC("datb"), {5003, 5101}},
      {FourCC("push"), {5102, 5103, 5200, 5201, 5303, 5403, 5404}},
      {FourCC("icon"), {5203}},
      {FourCC("stxt"), {5204, 5301, 5304, 5306}},
      {FourCC("grpb"), {5300}},
      {FourCC("eutx"), {5302, 5305}}}},
    {"DetailInfo1", {{FourCC("pict"), {2100}}}},
    {"DetailInfo2", {{FourCC("datb"), {2200}}}},
};

}  // namespace

TEST(TonalNib, WindowsHoldTheControlsThePaneBindsAndDraw) {
    const std::string nibPath = std::string(PDE_DRIVER_DIR) + "/PDEs/Tonal.plugin/Contents/Resources/Tonal.nib";
    IBNibRef nib = nullptr;
    ASSERT_EQ(UICreateNibReferenceFromFile(nibPath, &nib), 0);
    std::vector<std::string> names = UICopyNibWindowNames(nib);
    // The map yields its keys in ascending order, so the nib's names are sorted to match. The
    // comparison then ignores the nib's own order but fails on a missing window as well as on an
    // additional one.
    std::sort(names.begin(), names.end());
    std::vector<std::string> wanted;
    for (const auto& [name, controls] : kWindows) wanted.push_back(name);
    EXPECT_EQ(names, wanted);

    TempRoot root;
    const char* keep = std::getenv("PDE_KEEP_PICTURE");
    for (const auto& [name, wants] : kWindows) {
        SCOPED_TRACE(name);
        WindowRef window = nullptr;
        ASSERT_EQ(CreateWindowFromNib(nib, CFSTR(name), &window), 0);
        // The check runs from the table to the window only: a control that the window holds but
        // the table lacks goes unnoticed.
        for (const Want& w : wants)
            for (SInt32 id : w.ids) {
                ControlID cid{FourCC("OVIq"), id};
                ControlRef control = nullptr;
                // A control that is not found ends the whole test here, since its kind could not
                // be read; a wrong kind is only recorded and the loop goes on.
                ASSERT_EQ(GetControlByID(window, &cid, &control), 0) << id;
                EXPECT_EQ(UIGetControlKind(control), w.kind) << id;
            }
        const std::string picture = root.root() + "/" + name + ".png";
        EXPECT_EQ(UISaveWindowPicture(window, picture), 0);
        EXPECT_GT(std::filesystem::file_size(picture), 0u);
        // The folder must already exist, as copy_file does not create it. Overwriting lets a
        // repeated run replace its earlier pictures.
        if (keep) std::filesystem::copy_file(picture, std::string(keep) + "/" + name + ".png",
                                             std::filesystem::copy_options::overwrite_existing);
        DisposeWindow(window);
    }
    DisposeNibReference(nib);
}
