// The list-edit dialog's paper preview as files: ten transparent layers
// (backdrop, sheet, print area, poster grid, borders, duplex, binding edge,
// punch holes, staples) whose names follow the job's settings and, for
// duplex, blank sheets, punch and staples, the selected row's own.  Its
// booklet sheet and 2in1 print area are named in this preview's own way, not
// as the core's paper view names them.
#pragma once

#include "FolioLists.h"

#include <array>
#include <optional>
#include <string>

// What the layers are chosen by: the job's settings as the core's getters
// read them, with duplex, punch, staple and blank taken from a page row.
struct FolioPreviewState {
    SInt32 colorSelection = 1;  // 0 fixed colour, 1 colour, 2 anything else (drawn as mono)
    SInt32 orientation = 1;     // 1 portrait, 2 landscape, 3 reverse portrait, 4 reverse landscape
    bool booklet = false;
    SInt32 bookletType = 0;     // 1 to 4
    bool poster = false;
    SInt32 posterType = 0;      // 2, 3, 4 for 2x2, 3x3, 4x4
    bool posterBorder = false;
    bool twoInOne = false;
    SInt32 twoInOneType = 0;    // 1 to 6
    SInt32 pagesPerSheet = 1;
    bool border = false;
    SInt32 borderType = 0;      // 1 to 4
    bool duplex = false;
    SInt32 bindPosition = 0;    // 0 left, 1 right, 2 top, 3 bottom
    bool punch = false;
    SInt32 punchKind = 0;       // 1 two holes, 2 three, 3 four
    bool staple = false;
    SInt32 stapleKind = 0;      // 1 one staple left, 2 one staple right, 3 two staples
    bool blank = false;         // a page row of blank sheets
};

inline constexpr size_t kFolioPreviewLayers = 10;

// The file of layer `layer` (0 to 9, in drawing order) under the driver's
// picture folder, as "pv_tif/<layer folder><name>.tif"; none when the layer
// is not drawn for this state (or is no layer).
std::optional<std::string> FolioPreviewLayerFile(const FolioPreviewState& state, size_t layer);

// What a page row changes in the preview.  Choices compare without regard to
// case, and as keywords: a body is off for punch or staple when its choice
// is "False" or "None".
struct FolioPreviewRowValues {
    bool duplex = false;
    bool punch = false;
    SInt32 punchKind = 0;
    bool staple = false;
    SInt32 stapleKind = 0;
    bool blank = false;
};
// The values of a page row: print type "Double" (or "Same" under a body
// that prints "Double") duplexes, "Blank" is blank; punch and staple "Same"
// take the body's, "On" the body's or, when the body has none, the list's
// option; staple "Off" has none, any other staple choice its own kind.
FolioPreviewRowValues LEPaperViewRowValues(const FolioRow& row, const FolioRow& body, const FolioList& list);
