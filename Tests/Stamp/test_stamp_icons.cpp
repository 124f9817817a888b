// The Stamp pane's icons: their types, the files of the driver folder they
// are registered from, and the picture of a choice in a dialog's icon
// control.
#include "StampDialog.h"
#include "StampIcons.h"
#include "StampPlugin.h"

#include "PDECustomTicket.h"
#include "UI/UIDriver.h"
#include "UI/UINib.h"

#include <gtest/gtest.h>

#include <filesystem>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>

namespace {

namespace fs = std::filesystem;

// The icon registered for the type, and its file; "" when none.
std::string RegisteredFile(OSType type) {
    IconRef icon = nullptr;
    if (GetIconRef(kOnSystemDisk, kStampPaneCode, type, &icon) != 0) return "";
    std::string path = UIGetIconPath(icon);
    ReleaseIconRef(icon);
    return path;
}

// The file an icon control shows; "" when none.
std::string ShownFile(ControlRef control) {
    ControlButtonContentInfo info{};
    if (GetControlData(control, 0, kControlIconContentTag, sizeof info, &info, nullptr) != 0) return "";
    return info.contentType == kControlContentIconRef ? UIGetIconPath(info.iconRef) : "";
}

TEST(StampIconTypes, ColourChipsByTheFirstColourWordOfTheName) {
    const std::pair<const char*, UInt32> names[] = {
        {"Stamp/Chip_Cyan.icns", 0x97}, {"mark_Red_Blue.icns", 0x92}, {"Blue_Red.icns", 0x92},
        {"BlackMagenta.icns", 0x91},    {"plain.icns", 0x91},          {"red_chip.icns", 0x91},  // case counts
        {"", 0x91},
    };
    for (const auto& [name, n] : names) EXPECT_EQ(StampColorChipType(name), StampIconType(n)) << name;
}

// ICN(n) is a 32-bit sum: a landscape position carries into the third
// byte, so it never meets a one-byte type.
TEST(StampIconTypes, FamiliesAreThirtyTwoBitSums) {
    EXPECT_EQ(StampIconType(0x91), FourCC("ICN\x91"));
    EXPECT_EQ(kStampEffectIcons.type(1), 0x49434E9Au);
    EXPECT_EQ(kStampOverWriteIcons.type(4), 0x49434EA1u);
    EXPECT_EQ(kStampAngleIcons.type(5), 0x49434EA6u);
    EXPECT_EQ(kStampSecondOverWriteIcons.type(1), 0x49434EB2u);
    EXPECT_EQ(StampPositionIconType(1, false), 0x49434EA7u);
    EXPECT_EQ(StampPositionIconType(1, true), 0x49434F0Bu);
    EXPECT_EQ(StampPositionIconType(11, true), 0x49434F15u);
    EXPECT_EQ(kStampModeDisableIcon, 0x49434EB6u);
    EXPECT_EQ(kStampModeOffIcon, 0x49434EB8u);
}

// The bundled PPD keeps each option within its family, so no two pictures
// share a type.
TEST(StampIconTypes, PPDChoicesFitTheirFamilies) {
    std::unique_ptr<ppd_file_t, void (*)(ppd_file_t*)> ppd(
        ppdOpenFile((std::string(PDE_SOURCE_DIR) + "/Resources/Driver/PPD/Q7R-3.ppd").c_str()), ppdClose);
    ASSERT_TRUE(ppd);
    const std::pair<const char*, const StampIconFamily*> options[] = {
        {"JimonEffectOption", &kStampEffectIcons},       {"JimonOverWriteOption", &kStampOverWriteIcons},
        {"Jimon2ndOverWriteOption", &kStampSecondOverWriteIcons}, {"JimonAngleOption", &kStampAngleIcons},
        {"DtstpPositionOption", &kStampPositionIcons},   {"PagePositionOption", &kStampPositionIcons},
    };
    for (const auto& [name, family] : options) {
        ppd_option_t* o = ppdFindOption(ppd.get(), name);
        ASSERT_TRUE(o) << name;
        EXPECT_LE(o->num_choices, family->maxChoices) << name;
    }
}

// Files are registered under the pane's creator and the type asked for; a
// file that cannot be read registers nothing and keeps what was there.
TEST(StampIconFiles, RegisteredUnderTheirTypes) {
    StampDialog dialog;
    const std::string icons = dialog.root().driver() + "/Icons/";
    IconRef chip = GetStampIconRefArgument(CFSTR("Stamp/Chip_Red.icns"), dialog.session());
    ASSERT_TRUE(chip);
    ReleaseIconRef(chip);
    EXPECT_EQ(RegisteredFile(StampIconType(0x92)), icons + "Stamp/Chip_Red.icns");

    const OSType angle = kStampAngleIcons.type(3);
    IconRef other = GetStampOtherIconRefArgument(CFSTR("Stamp/Angle_45.icns"), angle, dialog.session());
    ASSERT_TRUE(other);
    ReleaseIconRef(other);
    EXPECT_EQ(RegisteredFile(angle), icons + "Stamp/Angle_45.icns");

    EXPECT_FALSE(GetStampOtherIconRefArgument(CFSTR("Stamp/Missing.icns"), angle, dialog.session()));
    EXPECT_FALSE(GetStampOtherIconRefArgument(CFSTR(""), angle, dialog.session()));
    EXPECT_FALSE(GetStampOtherIconRefArgument(nullptr, angle, dialog.session()));
    EXPECT_EQ(RegisteredFile(angle), icons + "Stamp/Angle_45.icns");
}

// 127 bytes are counted on the driver's own path, so a deep system root
// loses no icon; one byte more is refused whatever the root.
TEST(StampIconFiles, PathLimitCountsTheDriversOwnPath) {
    StampDialog dialog;
    const std::string own = "/Library/Printers/QUORVEL/Q7R-3/Icons/";
    auto name = [&](size_t driverPathBytes) {
        // "é" is two bytes: the limit counts bytes, not characters.
        std::string n = "Stamp/\xC3\xA9";
        n += std::string(driverPathBytes - own.size() - n.size() - 5, 'x');
        return n + ".icns";
    };
    for (size_t bytes : {kStampIconPathMax, kStampIconPathMax + 1}) {
        const std::string n = name(bytes);
        ASSERT_EQ((own + n).size(), bytes);
        fs::copy_file(dialog.root().driver() + "/Icons/Stamp/Chip_Red.icns", dialog.root().driver() + "/Icons/" + n);
    }
    ASSERT_GT(StampIconFilePath(CFSTR(name(kStampIconPathMax)))->size(), kStampIconPathMax);
    EXPECT_EQ(StampIconFilePath(CFSTR(name(kStampIconPathMax + 1))), std::nullopt);
    IconRef kept = GetStampOtherIconRefArgument(CFSTR(name(kStampIconPathMax)), StampIconType(0x9A), dialog.session());
    EXPECT_TRUE(kept);
    ReleaseIconRef(kept);
    EXPECT_FALSE(GetStampOtherIconRefArgument(CFSTR(name(kStampIconPathMax + 1)), StampIconType(0x9A), dialog.session()));
}

// A choice's picture: by the choice alone among "Others", or with "Port" or
// "Land" before it directly under "Icons"; the turned picture's type is
// 100 higher.
TEST(StampChoiceIcons, NameAndTypeOfAChoice) {
    const CFDictionaryRef group = BundledStampGroup();
    const OSType position = StampPositionIconType(3, false);
    auto file = [](const std::optional<StampChoiceIcon>& icon) { return icon ? CFStringUTF8(icon->fileName) : "<none>"; };

    auto upright = StampChoiceIconFor(group, "DateTime", "TopRight", position, true, false, true);
    EXPECT_EQ(file(upright), "Stamp/Port_TopRight.icns");
    EXPECT_EQ(upright->type, position);
    auto turned = StampChoiceIconFor(group, "PageNumber", "TopRight", position, true, true, true);
    EXPECT_EQ(file(turned), "Stamp/Land_TopRight.icns");
    EXPECT_EQ(turned->type, position + 100);
    // Without the variant the orientation does not count.
    auto angle = StampChoiceIconFor(group, "CopyProtect", "Angle90", kStampAngleIcons.type(5), false, true, false);
    EXPECT_EQ(file(angle), "Stamp/Angle_90.icns");
    EXPECT_EQ(angle->type, kStampAngleIcons.type(5));

    EXPECT_EQ(file(StampChoiceIconFor(group, "CopyProtect", "Angle90", 0, false, false, true)), "<none>");
    EXPECT_EQ(file(StampChoiceIconFor(group, "DateTime", "Middle", position, true, false, true)), "<none>");
    EXPECT_EQ(file(StampChoiceIconFor(group, "Missing", "TopRight", position, true, false, true)), "<none>");
}

// The date-and-time dialog's position picture follows the ticket, the PPD
// default and the job's orientation and pages per sheet.
TEST(StampChoiceIcons, ShownInTheDialogsIconControl) {
    StampDialog dialog;
    IBNibRef nib = nullptr;
    ASSERT_EQ(UICreateNibReferenceFromFile(std::string(PDE_SOURCE_DIR) + "/Resources/Stamp/Resources/OVStamp.nib", &nib), 0);
    WindowRef window = nullptr;
    ASSERT_EQ(CreateWindowFromNib(nib, CFSTR("Date"), &window), 0);
    DisposeNibReference(nib);
    ControlRef picture = UIFindControl(window, kStampPaneCode, 7800);
    ASSERT_TRUE(picture);
    const std::string icons = dialog.root().driver() + "/Icons/Stamp/";
    auto show = [&](SInt32 value) {
        return updateStampIconsArgument(nullptr, window, CFSTR("DtstpPositionOption"), CFSTR("DateTime"),
                                        StampPositionIconType(value, false), 7800, true, true, dialog.session());
    };

    // No ticket value: the PPD's default, TopRight.
    EXPECT_EQ(show(3), 0);
    EXPECT_EQ(ShownFile(picture), icons + "Port_TopRight.icns");
    EXPECT_EQ(RegisteredFile(StampPositionIconType(3, false)), icons + "Port_TopRight.icns");

    CFDictionarySetValue(PDECoreGetModelDictionary(dialog.session()), "DtstpPositionOption", CFSTR("BottomLeft"));
    PMTicketRef settings = 0;
    ASSERT_EQ(GetTicket(dialog.session(), kPMPrintSettingsTicketKey, &settings), 0);
    PMTicketSetValue(settings, "com.apple.print.PrintSettings.PMLayoutNUp", CFBooleanCreate(true));
    PMTicketSetValue(settings, "com.apple.print.PrintSettings.PMLayoutRows", CFNumberCreateInt(1));
    PMTicketSetValue(settings, "com.apple.print.PrintSettings.PMLayoutColumns", CFNumberCreateInt(2));
    EXPECT_EQ(show(4), 0);
    EXPECT_EQ(ShownFile(picture), icons + "Land_BottomLeft.icns");
    EXPECT_EQ(RegisteredFile(StampPositionIconType(4, true)), icons + "Land_BottomLeft.icns");

    // A choice without a picture leaves the control as it was.
    CFDictionarySetValue(PDECoreGetModelDictionary(dialog.session()), "DtstpPositionOption", CFSTR("Middle"));
    EXPECT_EQ(show(4), kPDERefused);
    EXPECT_EQ(ShownFile(picture), icons + "Land_BottomLeft.icns");
    EXPECT_EQ(updateStampIconsArgument(nullptr, window, CFSTR("DtstpPositionOption"), CFSTR("DateTime"),
                                       StampPositionIconType(4, false), 7801, true, true, dialog.session()),
              kPDERefused);
    DisposeWindow(window);
}

}  // namespace

#pragma GCC diagnostic pop
