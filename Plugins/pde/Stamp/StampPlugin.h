// The Stamp pane's constants: its name, bundle, four-character code and
// nib, and its five groups of sub-dialogs with the PDECustomize.plist keys,
// forms, windows and do-not-show flags each group has.
#pragma once

#include "CF/CFBase.h"

#include <array>
#include <string_view>

// The pane's key in PDECustomize.plist and the name the core is given.
inline constexpr const char* kStampPaneName = "Stamp";
inline constexpr const char* kStampBundleIdentifier = "jp.orvanta.print.pde.Q7R-3.Stamp";
// Creator code, signature of every Stamp control, creator of every icon the
// pane registers.
inline constexpr OSType kStampPaneCode = FourCC("OVSt");
// Every window of the pane comes from this nib.
inline constexpr std::string_view kStampNibName = "OVStamp";
// The main panel's only form, and its window.
inline constexpr std::string_view kStampMainForm = "1MP";
inline constexpr std::string_view kStampMainWindow = "OVStamp1MP";
inline constexpr std::string_view kStampDetailWindow = "DetailInfo2";
inline constexpr SInt32 kStampDetailListID = 2001;

// The groups, in the order of every walk over them.
enum StampGroupID : SInt32 {
    kStampGroupCopyProtect = 1,
    kStampGroupDateTime = 2,
    kStampGroupPageNumber = 3,
    kStampGroupHeaderFooter = 4,
    kStampGroupColorSetting = 5,
};

struct StampGroup {
    StampGroupID id;
    std::string_view key;          // the group's entry in the pane's PDECustomize.plist group
    SInt32 kind;                   // the kind of its one form
    std::string_view dialogType;   // that form's "DialogType" (matched without regard to case)
    std::string_view window;       // the form's window in the nib
    std::string_view dontShowKey;  // its do-not-show flag in the per-user file; empty: none
};

inline constexpr std::array<StampGroup, 5> kStampGroups = {{
    {kStampGroupCopyProtect, "CopyProtect", 2, "1M", "CopyProtect1M", "JimonSaveSettingsDontShow"},
    {kStampGroupDateTime, "DateTime", 3, "1M", "Date", "DtstpSaveSettingsDontShow"},
    {kStampGroupPageNumber, "PageNumber", 4, "1M", "PageNumber", "PageSaveSettingsDontShow"},
    {kStampGroupHeaderFooter, "HeaderFooter", 5, "1M", "Header", "HFSaveSettingsDontShow"},
    {kStampGroupColorSetting, "ColorSetting", 6, "1M", "Colors", ""},
}};

// The group with that id, or none.
constexpr const StampGroup* StampFindGroup(SInt32 id) {
    for (const StampGroup& g : kStampGroups)
        if (g.id == id) return &g;
    return nullptr;
}
