// The tables every Stamp form shares: the main panel's 41 control rows, the
// pane's key table of 41 PPD keys that the main panel and every dialog hand
// to the constraint passes, the summary titles of the four feature boxes,
// which box opens which group, and the keys the pane writes that are no PPD
// options.
#pragma once

#include "PDEConstraintRules.h"
#include "StampPlugin.h"

#include <array>
#include <span>
#include <string_view>

// ---------------------------------------------------------------- main panel

// One row of the main panel's control table.  Every row has a record (its
// index in the table); only the first eight are controls of the panel's
// window, the others stand for the dialogs' keys.
struct StampPanelRow {
    SInt32 controlID;
    OSType kind;
    std::string_view key;  // empty for the Settings buttons
};

inline constexpr std::array<StampPanelRow, 41> kStampPanelRows = {{
    {1010, FourCC("cbox"), "CopyProtectSet"},
    {1011, FourCC("cbox"), "DateTimeSet"},
    {1012, FourCC("cbox"), "PageNumberSet"},
    {1013, FourCC("cbox"), "HeaderFooterSet"},
    {1020, FourCC("push"), ""},
    {1021, FourCC("push"), ""},
    {1022, FourCC("push"), ""},
    {1023, FourCC("push"), ""},
    {5101, FourCC("cbox"), "JimonTextSet"},
    {5102, FourCC("cbox"), "JimonDateTimeSet"},
    {5103, FourCC("cbox"), "JimonSerialNumberSet"},
    {5104, FourCC("cbox"), "JimonNumberingSet"},
    {5105, FourCC("cbox"), "JimonJobIDSet"},
    {5201, FourCC("popb"), "JimonTextOption"},
    {5202, FourCC("popb"), "JimonDateOption"},
    {5203, FourCC("popb"), "JimonTimeOption"},
    {5204, FourCC("popb"), "JimonCharacterSizeOption"},
    {5205, FourCC("popb"), "JimonAngleOption"},
    {5400, FourCC("rgrp"), "JimonNumberingOption"},
    {6100, FourCC("popb"), "JimonEffectOption"},
    {6101, FourCC("popb"), "JimonOverWriteOption"},
    {6102, FourCC("popb"), "JimonBackPatternOption"},
    {6106, FourCC("popb"), "Jimon2ndOverWriteOption"},
    {6400, FourCC("rgrp"), "JimonModeHideOption"},
    {4290, FourCC("popb"), "JimonColorOption"},
    {4293, FourCC("popb"), "Jimon2ndColorOption"},
    {7101, FourCC("popb"), "DtstpDateOption"},
    {7102, FourCC("popb"), "DtstpTimeOption"},
    {7103, FourCC("popb"), "DtstpPageOption"},
    {7104, FourCC("popb"), "DtstpPositionOption"},
    {7290, FourCC("popb"), "DtstpColorOption"},
    {8290, FourCC("popb"), "PageColorOption"},
    {8300, FourCC("cbox"), "PageCoverSet"},
    {8402, FourCC("popb"), "PageCoverOption"},
    {8404, FourCC("popb"), "PagePositionOption"},
    {9100, FourCC("popb"), "HFRecallOption"},
    {9102, FourCC("popb"), "HFPageOption"},
    {9200, FourCC("cbox"), "HFPrintInHeaderSet"},
    {9201, FourCC("cbox"), "HFPrintInFooterSet"},
    {9300, FourCC("rgrp"), "HFNumberingOption"},
    {9501, FourCC("popb"), "HFColorOption"},
}};
// The rows of the panel's own window: the four boxes and their Settings
// buttons.
inline constexpr size_t kStampPanelWindowRows = 8;

// The four feature boxes: the box, its Settings button, the group whose
// dialog they open, the box's key and its summary title in "Localizable".
struct StampFeatureBox {
    SInt32 boxID;
    SInt32 settingsID;
    StampGroupID group;
    std::string_view key;
    std::string_view summaryTitle;
};
inline constexpr std::array<StampFeatureBox, 4> kStampFeatureBoxes = {{
    {1010, 1020, kStampGroupCopyProtect, "CopyProtectSet", "Stamp1MP_CopyProtect"},
    {1011, 1021, kStampGroupDateTime, "DateTimeSet", "Stamp1MP_DateTime"},
    {1012, 1022, kStampGroupPageNumber, "PageNumberSet", "Stamp1MP_PageNumber"},
    {1013, 1023, kStampGroupHeaderFooter, "HeaderFooterSet", "Stamp1MP_HeaderFooter"},
}};
// The box whose box or Settings button has that id, or none.
constexpr const StampFeatureBox* StampFindFeatureBox(SInt32 controlID) {
    for (const StampFeatureBox& b : kStampFeatureBoxes)
        if (b.boxID == controlID || b.settingsID == controlID) return &b;
    return nullptr;
}

// ---------------------------------------------------------------- key table

// One row of the pane's key table: a PPD key, the control that stands for
// it, and the controls the constraint passes disable with it (0 ends the
// list).
struct StampKeyRow {
    std::string_view key;
    SInt32 controlID;
    std::array<SInt32, 5> related{};

    constexpr SInt32 relatedCount() const {
        SInt32 n = 0;
        while (size_t(n) < related.size() && related[size_t(n)] != 0) ++n;
        return n;
    }
};

inline constexpr std::array<StampKeyRow, 41> kStampKeyRows = {{
    {"CopyProtectSet", 1010, {1020}},
    {"DateTimeSet", 1011, {1021}},
    {"PageNumberSet", 1012, {1022}},
    {"HeaderFooterSet", 1013, {1023}},
    {"JimonTextSet", 5101},
    {"JimonDateTimeSet", 5102},
    {"JimonSerialNumberSet", 5103},
    {"JimonNumberingSet", 5104, {5008, 5009, 5300, 5301, 5400}},
    {"JimonJobIDSet", 5105},
    {"JimonTextOption", 5201},
    {"JimonDateOption", 5202},
    {"JimonTimeOption", 5203},
    {"JimonCharacterSizeOption", 5204, {5006}},
    {"JimonAngleOption", 5205, {5007}},
    {"JimonNumberingOption", 5400, {5008, 5009, 5300, 5301}},
    {"JimonEffectOption", 6100, {6000}},
    {"JimonOverWriteOption", 6101, {6001, 6900}},
    {"JimonBackPatternOption", 6102, {6002}},
    {"Jimon2ndOverWriteOption", 6106, {6006, 6901}},
    {"JimonModeHideOption", 6400},
    {"DtstpDateOption", 7101},
    {"DtstpTimeOption", 7102},
    {"DtstpPageOption", 7103},
    {"DtstpColorOption", 7290, {7002}},
    {"DtstpPositionOption", 7104},
    {"PageCoverSet", 8300},
    {"PageCoverOption", 8402},
    {"PageColorOption", 8290, {8003}},
    {"PagePositionOption", 8404},
    {"JimonColorOption", 4290, {4000}},
    {"JimonDensityOption", 4291},
    {"JimonContrastOption", 4292},
    {"Jimon2ndColorOption", 4293, {4000}},
    {"Jimon2ndDensityOption", 4294},
    {"Jimon2ndContrastOption", 4295},
    {"HFRecallOption", 9100, {9000}},
    {"HFPageOption", 9102, {9002}},
    {"HFPrintInHeaderSet", 9200},
    {"HFPrintInFooterSet", 9201},
    {"HFNumberingOption", 9300, {9004, 9400, 9401}},
    {"HFColorOption", 9501, {9003}},
}};
inline constexpr SInt32 kStampKeyTableCount = SInt32(kStampKeyRows.size());

// The key table as the constraint passes take it: kStampKeyTableCount rows
// and an empty row, built once and kept for the life of the bundle.
const SetupPPDKeyEntry* StampPaneKeyTable();

// ---------------------------------------------------------------- own keys

// A start number: an edit text whose text is stored encoded under its key,
// loaded only within its record's limits.
struct StampStartNumber {
    StampGroupID group;
    std::string_view key;
    SInt32 controlID;
};
inline constexpr std::array<StampStartNumber, 4> kStampStartNumbers = {{
    {kStampGroupCopyProtect, "JimonNumberingStartNumber", 5300},
    {kStampGroupPageNumber, "PageNumStartPage", 8100},
    {kStampGroupPageNumber, "PageNumStartNum", 8102},
    {kStampGroupHeaderFooter, "HeaderFooterStartNum", 9400},
}};

// Every key the pane writes into the model dictionary that is not a PPD
// option: the copy guard's derived printer keys, the printer arguments of
// the header-and-footer numbering and of the cover choice, and the start
// numbers.  Copied into the ticket's PPD dictionary with the rest of the
// model dictionary, so a save that drops one from the model dictionary must
// drop it from the PPD dictionary too.
std::span<const std::string_view> StampOwnTicketKeys();
