// The list-edit preview's layers: their file names, that the driver folder
// has every file the job's settings can name, and what a page row changes.
#include "FolioDialog.h"
#include "FolioPreviewNames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

// Collects the names in layer order, 0 up to kFolioPreviewLayers - 1. A layer that does not apply
// to the state gives no optional value and adds nothing, so the size of the result is the number
// of layers drawn.
std::vector<std::string> Files(const FolioPreviewState& s) {
    std::vector<std::string> files;
    for (size_t layer = 0; layer < kFolioPreviewLayers; ++layer)
        if (std::optional<std::string> f = FolioPreviewLayerFile(s, layer)) files.push_back(*f);
    return files;
}

// Matches the whole relative path, so a name that differs in a single part, such as _V_ for _H_,
// counts as missing.
bool Has(const std::vector<std::string>& files, const std::string& file) {
    return std::find(files.begin(), files.end(), file) != files.end();
}

}  // namespace

// Each case sets only the settings it is about; the others keep the defaults of FolioPreviewState,
// which describe the plain portrait sheet of the first case.
TEST(FolioPreview, LayerNames) {
    struct Case {
        const char* what;
        FolioPreviewState state;
        // Both lists are partial: a layer named in neither does not fail the case. A name belongs
        // in absent when a wrong choice would produce it, such as the plain sheet's Base_V beside
        // a booklet.
        std::vector<std::string> present, absent;
    };
    // The letter after the layer's name is the direction of the sheet drawn, not always that of
    // the setting: two pages on a portrait sheet give H, as in Base_H and H_2upRR. A staple of
    // kind 2 stays at R although bindPosition is 2, while kind 3 follows the binding to T.
    const Case cases[] = {
        {"a plain portrait sheet", {},
         {"pv_tif/Background/Background.tif", "pv_tif/Base/Base_V.tif", "pv_tif/print/Color/V_1up.tif",
          "pv_tif/Binding Position/Binding Position_V_L.tif"},
         {"pv_tif/Duplex/Duplex_V_L.tif"}},
        {"a booklet bound right", {.booklet = true, .bookletType = 3},
         {"pv_tif/Base/Base_Booklet_V_R.tif"},
         {"pv_tif/Binding Position/Binding Position_V_L.tif"}},
        {"a booklet of no known type has no sheet", {.booklet = true, .bookletType = 5}, {},
         {"pv_tif/Base/Base_V.tif"}},
        {"four up on a landscape sheet", {.orientation = 2, .pagesPerSheet = 4},
         {"pv_tif/Base/Base_H.tif", "pv_tif/print/Color/H_4up.tif"}, {}},
        {"2in1 reversed on a portrait sheet", {.colorSelection = 2, .twoInOne = true, .twoInOneType = 3},
         {"pv_tif/Base/Base_H.tif", "pv_tif/print/Mono/H_2upRR.tif"}, {}},
        {"a blank sheet has no print and no border",
         {.border = true, .borderType = 1, .blank = true},
         {"pv_tif/Base/Base_V.tif"},
         {"pv_tif/print/Color/V_1up.tif", "pv_tif/Borderline/Borderline1/Borderline1_V_1up.tif"}},
        {"a poster with its border", {.poster = true, .posterType = 3, .posterBorder = true},
         {"pv_tif/Poster/Poster_V_3x3.tif", "pv_tif/Borderline/Borderline1/Borderline1_V_3x3.tif"},
         {"pv_tif/Binding Position/Binding Position_V_L.tif"}},
        {"a double border", {.pagesPerSheet = 2, .border = true, .borderType = 4},
         {"pv_tif/Borderline/Borderline2/Borderline2_H_2up.tif"}, {}},
        {"duplex, three holes and two staples at the top",
         {.duplex = true, .bindPosition = 2, .punch = true, .punchKind = 2, .staple = true, .stapleKind = 3},
         {"pv_tif/Duplex/Duplex_V_T.tif", "pv_tif/Punch/Punch_V_3P_T.tif", "pv_tif/Staple/Staple_V_2_T.tif"}, {}},
        {"one staple right whatever the binding", {.bindPosition = 2, .staple = true, .stapleKind = 2},
         {"pv_tif/Staple/Staple_V_1_R.tif"}, {}},
        {"an unknown binding side leaves its layers out", {.duplex = true, .bindPosition = 7},
         {"pv_tif/Base/Base_V.tif"}, {"pv_tif/Duplex/Duplex_V_.tif"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> files = Files(c.state);
        for (const std::string& f : c.present) EXPECT_TRUE(Has(files, f)) << f;
        for (const std::string& f : c.absent) EXPECT_FALSE(Has(files, f)) << f;
        // An empty part in the middle of a name leaves two underscores in a row. An empty last
        // part does not, as in Duplex_V_.tif, so the unknown binding side lists that name under
        // absent as well.
        for (const std::string& f : files) EXPECT_EQ(f.find("__"), std::string::npos) << f;
    }
    EXPECT_EQ(Files({.duplex = true, .bindPosition = 7}).size(), 3u);  // backdrop, sheet, print
    // Valid layers end one below the count; the count itself must give no name.
    EXPECT_FALSE(FolioPreviewLayerFile({}, kFolioPreviewLayers));
}

// Every file the job's settings can name is in the driver folder: the
// layers this preview names in its own way included.
TEST(FolioPreview, TheDriverFolderHoldsEveryLayer) {
    // Many states name the same file; the set keeps one of each, so the disk is asked once per
    // name.
    std::set<std::string> files;
    // The loops make 4 * 6 * 10 * 5 * 5 * 3 = 18000 states, among them mixtures such as a booklet
    // with a poster. Whatever name comes out of them must exist.
    for (SInt32 orientation = 1; orientation <= 4; ++orientation)
        for (SInt32 pages : {1, 2, 4, 6, 9, 16})
            for (SInt32 combination = 0; combination <= 9; ++combination)  // off, 2in1 1-6, poster 2-4
                for (SInt32 booklet = 0; booklet <= 4; ++booklet)
                    for (SInt32 border = 0; border <= 4; ++border)
                        for (SInt32 bind = 0; bind <= 2; ++bind) {
                            // Varies colour, poster border, punch and staple along with the loops
                            // instead of adding more of them. Combination 7 with booklet 0, border
                            // 0 and bind 2 gives 9 % 4 = 1: colour 1, poster border on, punch and
                            // staple kind 1. A k of 3 gives colour 0 again, as 0 does.
                            const SInt32 k = (combination + booklet + border + bind) % 4;
                            const FolioPreviewState s{
                                .colorSelection = k % 3,
                                .orientation = orientation,
                                .booklet = booklet > 0,
                                .bookletType = booklet,
                                .poster = combination > 6,
                                .posterType = combination > 6 ? combination - 5 : 0,
                                .posterBorder = k == 1,
                                .twoInOne = combination >= 1 && combination <= 6,
                                .twoInOneType = combination <= 6 ? combination : 0,
                                .pagesPerSheet = pages,
                                .border = border > 0,
                                .borderType = border,
                                .duplex = true,
                                .bindPosition = bind,
                                .punch = true,
                                .punchKind = k,
                                .staple = true,
                                .stapleKind = k,
                                .blank = false,
                            };
                            for (const std::string& f : Files(s)) files.insert(f);
                        }
    // Without this, a sweep that named no files would pass, since the loop below would have
    // nothing to check.
    ASSERT_GT(files.size(), 100u);
    for (const std::string& f : files)
        EXPECT_TRUE(std::filesystem::exists(std::string(PDE_DRIVER_DIR) + "/Pict/" + f)) << f;
}

// A page row changes duplex, blank, punch and staple; punch and staple
// compare keywords, so a body that does not punch or staple is known by its
// choice, not by a translated "Off".
TEST(FolioPreview, WhatAPageRowChanges) {
    struct Case {
        const char* what;
        FolioRow row, body;
        // Fields a case leaves out keep their defaults, so an empty want expects neither duplex,
        // blank, punch nor staple.
        FolioPreviewRowValues want;
    };
    // Takes punch before staple, whereas PageRow takes staple as its fourth argument and punch as
    // its fifth. Both display texts say "Aus" even for a body with 3holes, so a comparison by text
    // would fail that case.
    auto body = [](const char* printType, const char* punch, const char* staple) {
        FolioRow b = BodyRow(-1, printType);
        b.punch = CFSTR(punch);
        b.staple = CFSTR(staple);
        b.punchText = CFSTR("Aus");  // the display texts are not what counts
        b.stapleText = CFSTR("Aus");
        return b;
    };
    // The hole keywords 2holes, 3holes and 4holes become kinds 1, 2 and 3; 1StapleLeft,
    // 1StapleRight and 2Staples become staple kinds 1, 2 and 3. One punch case writes "on" in
    // lower case and must act like "On".
    const Case cases[] = {
        {"Same duplexes under a two-sided body", PageRow("2", "Same"), body("Double", "False", "None"),
         {.duplex = true}},
        {"Same under a one-sided body", PageRow("2", "Same"), body("Single", "False", "None"), {}},
        {"blank", PageRow("2", "Blank"), body("Single", "False", "None"), {.blank = true}},
        {"punch Same under a job with three holes", PageRow("2", "Single", "Same", "Same", "Same"),
         body("Single", "3holes", "None"), {.punch = true, .punchKind = 2}},
        {"punch Same under a job that does not punch", PageRow("2", "Single", "Same", "Same", "Same"),
         body("Single", "False", "None"), {}},
        {"punch On takes the list's holes when the job has none", PageRow("2", "Single", "Same", "Same", "On"),
         body("Single", "False", "None"), {.punch = true, .punchKind = 3}},
        {"punch On takes the job's holes", PageRow("2", "Single", "Same", "Same", "on"),
         body("Single", "2holes", "None"), {.punch = true, .punchKind = 1}},
        {"staple On takes the list's position", PageRow("2", "Single", "Same", "On"), body("Single", "False", "None"),
         {.staple = true, .stapleKind = 1}},
        {"staple Off", PageRow("2", "Single", "Same", "Off"), body("Single", "False", "2Staples"), {}},
        {"staple Same under a stapling job", PageRow("2", "Single", "Same", "Same"),
         body("Single", "False", "2Staples"), {.staple = true, .stapleKind = 3}},
        {"a staple position of the row's own", PageRow("2", "Single", "Same", "1StapleRight"),
         body("Single", "False", "None"), {.staple = true, .stapleKind = 2}},
    };
    // No body in the table uses these two values, so a result of punch kind 3 or staple kind 1 can
    // only come from the list. "Same" under a body that does not punch must still give no punch,
    // although the list has holes.
    FolioList list{.punchOption = CFSTR("4holes"), .stapleOption = CFSTR("1StapleLeft")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The values are compared one by one so that a failure names the field. The kinds are
        // compared even when punch or staple is off, so a kind left over from the body or the list
        // fails too.
        const FolioPreviewRowValues v = LEPaperViewRowValues(c.row, c.body, list);
        EXPECT_EQ(v.duplex, c.want.duplex);
        EXPECT_EQ(v.blank, c.want.blank);
        EXPECT_EQ(v.punch, c.want.punch);
        EXPECT_EQ(v.punchKind, c.want.punchKind);
        EXPECT_EQ(v.staple, c.want.staple);
        EXPECT_EQ(v.stapleKind, c.want.stapleKind);
    }
}
