// The Stamp pane's icons: every icon the pane registers has creator 'OVSt'
// and a type ICN(n), the bytes 'I', 'C', 'N' and n (the 32-bit value
// 0x49434E00 + n), where n names the family and the choice; the files are
// named in the pane's group of PDECustomize.plist and lie below the driver's
// Icons folder.
#pragma once

#include "CF/CFBase.h"
#include "Print/PrintSession.h"
#include "UI/UIToolkit.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

// ICN(n), as a 32-bit sum: an n past 0xFF carries into the third byte.
constexpr OSType StampIconType(UInt32 n) { return OSType(0x49434E00u + n); }

// ---------------------------------------------------------------- colour chips

// The colour words of icon file names, searched in this order.
struct StampColorConverter {
    std::string_view word;
    UInt32 n;
};
inline constexpr std::array<StampColorConverter, 7> kStampColorConverter = {{
    {"Black", 0x91}, {"Red", 0x92}, {"Green", 0x93}, {"Blue", 0x94},
    {"Yellow", 0x95}, {"Magenta", 0x96}, {"Cyan", 0x97},
}};

// The type of the first row whose word occurs anywhere in the file name
// (case counts); ICN(0x91) when none does.
constexpr OSType StampColorChipType(std::string_view fileName) {
    for (const StampColorConverter& row : kStampColorConverter)
        if (fileName.find(row.word) != std::string_view::npos) return StampIconType(row.n);
    return StampIconType(kStampColorConverter[0].n);
}

// ---------------------------------------------------------------- choice pictures

// A family of choice pictures: ICN(base + value), value the pop-up's 1-based
// item.  maxChoices is the most choices the option may have so that no two
// families share a type; the PPD keeps within it.
struct StampIconFamily {
    UInt32 base;
    SInt32 maxChoices;

    constexpr OSType type(SInt32 value) const { return StampIconType(base + UInt32(value)); }
    constexpr UInt32 first() const { return base + 1; }
    constexpr UInt32 last() const { return base + UInt32(maxChoices); }
};
inline constexpr StampIconFamily kStampEffectIcons{0x99, 4};           // "JimonEffectOption", 6704
inline constexpr StampIconFamily kStampOverWriteIcons{0x9D, 4};        // "JimonOverWriteOption", 6702
inline constexpr StampIconFamily kStampAngleIcons{0xA1, 5};            // "JimonAngleOption", 5600
inline constexpr StampIconFamily kStampPositionIcons{0xA6, 11};        // print positions, 7800 and 8800
inline constexpr StampIconFamily kStampSecondOverWriteIcons{0xB1, 4};  // "Jimon2ndOverWriteOption", 6703

// The landscape picture of a print position adds 100 to the 32-bit type.
inline constexpr UInt32 kStampLandscapeOffset = 100;
constexpr OSType StampPositionIconType(SInt32 value, bool landscape) {
    return kStampPositionIcons.type(value) + (landscape ? kStampLandscapeOffset : 0);
}

// The copy-guard mode pictures (6705, 6706), by the "JimonMode" entry.
inline constexpr OSType kStampModeDisableIcon = StampIconType(0xB6);
inline constexpr OSType kStampModeOnIcon = StampIconType(0xB7);
inline constexpr OSType kStampModeOffIcon = StampIconType(0xB8);

// The core's feature-icon row registers ICN(0x46) to ICN(0x8D) under the
// same creator.
inline constexpr UInt32 kStampCoreIconFirst = 0x46, kStampCoreIconLast = 0x8D;

// ---------------------------------------------------------------- files and registration

// The longest path of an icon file, counted on the driver's own path
// ("/Library/Printers/QUORVEL/Q7R-3/Icons/" and the name, UTF-8) before the
// system root is put in front of it.
inline constexpr size_t kStampIconPathMax = 127;

// The file of an icon name below the driver's Icons folder, as the system
// root places it; none for an empty name or one whose driver path is longer
// than kStampIconPathMax bytes.  The file need not exist.
std::optional<std::string> StampIconFilePath(const CFStringRef& fileName);

// An icon registered for the file under creator 'OVSt' and the colour-chip
// type of its name (a new reference: the caller releases it); none when the
// name is empty or too long, the file is missing or no icon file.  A
// registration replaces an earlier one of the same type for the process.
IconRef GetStampIconRefArgument(const CFStringRef& fileName, PMPrintSession session);
// The same with the type given.
IconRef GetStampOtherIconRefArgument(const CFStringRef& fileName, OSType type, PMPrintSession session);

// The picture of a choice: the file name and the type to register it under.
struct StampChoiceIcon {
    CFStringRef fileName;
    OSType type = 0;
};
// The picture of a choice in a group of the pane group: the name is the
// choice, or with the orientation variant "Land" or "Port" and the choice
// (landscape adds kStampLandscapeOffset to the type); it is looked up in
// [group]["Icons"] when direct, else in [group]["Icons"]["Others"].  None
// when that entry is missing or empty.
std::optional<StampChoiceIcon> StampChoiceIconFor(const CFDictionaryRef& paneGroup, std::string_view group,
                                                  std::string_view choice, OSType type, bool orientationVariant,
                                                  bool landscape, bool direct);

// Shows the picture of the key's current choice (the model dictionary's
// value, else the PPD's default) in the icon control {'OVSt', controlID}
// of the window; the orientation variant follows the job's orientation and
// pages per sheet.  Nothing changes when there is no choice, no picture for
// it, no such control or the registration fails; the result says which:
// 0 shown, -1 nothing to show, else the toolkit's error.  The record is not
// read.
OSStatus updateStampIconsArgument(void* record, WindowRef window, const CFStringRef& ticketKey,
                                  const CFStringRef& groupKey, OSType iconType, SInt32 controlID,
                                  Boolean orientationVariant, Boolean direct, PMPrintSession session);
// Shows a registered file in the icon control {'OVSt', controlID}: 0 when
// shown, -1 for no such control or file, else the toolkit's error.
OSStatus StampShowIconArgument(WindowRef window, SInt32 controlID, const CFStringRef& fileName, OSType type,
                               PMPrintSession session);
