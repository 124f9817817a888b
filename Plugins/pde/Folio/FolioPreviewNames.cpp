/*
 * Turns preview settings into picture file names and a row's keywords into preview values.
 * FolioPreviewLayerFile looks up a layer's builder in layerDef; the builder appends name parts or
 * declines, and the parts are joined with underscores behind the layer's folder.
 * LEPaperViewRowValues works on the other end, resolving "Same" and "On" choices against the body
 * row and the list's options. The kind numbers it yields are the ones the punch and staple
 * builders later switch on, so the two halves must keep the same numbering. Nothing here touches
 * files or keeps state between calls.
 */
#include "FolioPreviewNames.h"

#include "PDEPaperView.h"

#include <string_view>
#include <vector>

namespace {

using Parts = std::vector<std::string>;

bool Landscape(SInt32 orientation) { return orientation == 2 || orientation == 4; }
bool Portrait(SInt32 orientation) { return orientation == 1 || orientation == 3; }

// "H" for a sheet lying on its long edge, else "V".
std::string OrientationLetter(const FolioPreviewState& s) {
    if (s.twoInOne) return Portrait(s.orientation) ? "H" : "V";
    const SInt32 n = s.pagesPerSheet;
    if (Portrait(s.orientation)) return n == 2 || n == 6 ? "H" : "V";
    if (Landscape(s.orientation)) return n == 1 || n == 4 || n == 9 || n == 16 ? "H" : "V";
    return "V";
}

std::string LayoutName(SInt32 pagesPerSheet) { return PaperViewNupPiece(pagesPerSheet); }

// A type without a grid piece becomes an empty optional, which the poster and border builders
// treat as a reason to leave that name out.
std::optional<std::string> PosterName(SInt32 type) {
    const char* grid = PaperViewPosterPiece(type);
    if (!grid) return std::nullopt;
    return grid;
}

// The letters are the last part of the duplex, binding, punch and two-staple names. An unknown
// position yields none, and those layers are then not drawn.
std::optional<std::string> SideLetter(SInt32 bindPosition) {
    switch (bindPosition) {
    case 0: return "L";
    case 1: return "R";
    case 2: return "T";
    case 3: return "B";
    default: return std::nullopt;
    }
}

// Each builder appends its parts and answers true, or answers false to leave the layer out. Parts
// pushed before a false answer do no harm, because the caller drops the whole list.
bool LEDrawLayerBack(const FolioPreviewState&, Parts& p) {
    p.push_back("Background");
    return true;
}

bool LEDrawLayerBase(const FolioPreviewState& s, Parts& p) {
    p.push_back("Base");
    if (!s.booklet) {
        p.push_back(OrientationLetter(s));
        return true;
    }
    // Indexed by booklet type minus one: type 3 gives V and R, hence the name "Base_Booklet_V_R".
    // The range check has to stay ahead of the lookup.
    static constexpr std::array<std::array<const char*, 2>, 4> kBooklet = {
        {{"H", "T"}, {"H", "B"}, {"V", "R"}, {"V", "L"}}};
    if (s.bookletType < 1 || s.bookletType > 4) return false;
    p.push_back("Booklet");
    for (const char* letter : kBooklet[size_t(s.bookletType - 1)]) p.push_back(letter);
    return true;
}

bool LEDrawLayerPrint(const FolioPreviewState& s, Parts& p) {
    // Blank sheets have no print area, and both border layers decline for the same reason, while
    // the sheet, duplex, binding, punch and staple layers can still appear.
    if (s.blank) return false;
    // The colour folder leads the name without a separator after it.
    p.push_back(std::string(s.colorSelection > 1 ? "Mono/" : "Color/") + OrientationLetter(s));
    if (!s.twoInOne) {
        p.push_back(LayoutName(s.pagesPerSheet));
        return true;
    }
    // The six 2in1 types share three pictures; a type outside 1 to 6 draws no print area.
    switch (s.twoInOneType) {
    case 1:
    case 2: p.push_back("2up"); return true;
    case 3:
    case 6: p.push_back("2upRR"); return true;
    case 4:
    case 5: p.push_back("2up2R"); return true;
    default: return false;
    }
}

bool LEDrawLayerPoster(const FolioPreviewState& s, Parts& p) {
    const std::optional<std::string> name = PosterName(s.posterType);
    // 2in1 takes precedence over a poster, so with both set the grid is left out.
    if (!s.poster || s.twoInOne || !name) return false;
    p.insert(p.end(), {"Poster", OrientationLetter(s), *name});
    return true;
}

bool LEDrawLayerBorder1(const FolioPreviewState& s, Parts& p) {
    if (s.blank) return false;
    // Border types 1 and 3 belong to this layer and types 2 and 4 to the next, so a page border
    // never appears in both.
    if (s.border && !s.poster && !s.twoInOne && (s.borderType == 1 || s.borderType == 3)) {
        p.insert(p.end(), {"Borderline1", OrientationLetter(s), LayoutName(s.pagesPerSheet)});
        return true;
    }
    // Reached when no page border of this layer applies. A poster border is named by the poster
    // grid instead of the page layout.
    const std::optional<std::string> name = PosterName(s.posterType);
    if (!s.posterBorder || !name) return false;
    p.insert(p.end(), {"Borderline1", OrientationLetter(s), *name});
    return true;
}

bool LEDrawLayerBorder2(const FolioPreviewState& s, Parts& p) {
    if (s.blank || !s.border || s.poster || s.twoInOne || (s.borderType != 2 && s.borderType != 4)) return false;
    p.insert(p.end(), {"Borderline2", OrientationLetter(s), LayoutName(s.pagesPerSheet)});
    return true;
}

bool LEDrawLayerDuplex(const FolioPreviewState& s, Parts& p) {
    const std::optional<std::string> side = SideLetter(s.bindPosition);
    if (!s.duplex || !side) return false;
    p.insert(p.end(), {"Duplex", OrientationLetter(s), *side});
    return true;
}

bool LEDrawLayerBind(const FolioPreviewState& s, Parts& p) {
    const std::optional<std::string> side = SideLetter(s.bindPosition);
    // Booklet and poster sheets show no binding edge.
    if (s.booklet || s.poster || !side) return false;
    p.insert(p.end(), {"Binding Position", OrientationLetter(s), *side});
    return true;
}

bool LEDrawLayerPunch(const FolioPreviewState& s, Parts& p) {
    const std::optional<std::string> side = SideLetter(s.bindPosition);
    if (!s.punch || !side) return false;
    p.insert(p.end(), {"Punch", OrientationLetter(s)});
    static constexpr std::array<const char*, 3> kHoles = {"2P", "3P", "4P"};
    // A punch flag with a kind outside 1 to 3 still draws, under a name without a hole count:
    // portrait, one page, bound left gives "Punch_V_L", while kind 2 gives "Punch_V_3P_L". A page
    // row's own values cannot reach the first form, as their flag is derived from the kind.
    if (s.punchKind >= 1 && s.punchKind <= 3) p.push_back(kHoles[size_t(s.punchKind - 1)]);
    p.push_back(*side);
    return true;
}

bool LEDrawLayerStaple(const FolioPreviewState& s, Parts& p) {
    if (!s.staple) return false;
    p.insert(p.end(), {"Staple", OrientationLetter(s)});
    // A single staple carries its side in the kind and ignores the binding position; two staples
    // follow the binding edge and need a known one.
    switch (s.stapleKind) {
    case 1: p.insert(p.end(), {"1", "L"}); return true;
    case 2: p.insert(p.end(), {"1", "R"}); return true;
    case 3: {
        const std::optional<std::string> side = SideLetter(s.bindPosition);
        if (!side) return false;
        p.insert(p.end(), {"2", *side});
        return true;
    }
    default: return false;
    }
}

struct LayerDef {
    bool (*builder)(const FolioPreviewState&, Parts&);
    const char* folder;
};
// The index is the layer number and also the painting order, later entries covering earlier ones.
// Moving an entry changes what lies on top.
constexpr std::array<LayerDef, kFolioPreviewLayers> layerDef = {{
    {LEDrawLayerBack, "Background/"},
    {LEDrawLayerBase, "Base/"},
    {LEDrawLayerPrint, "print/"},
    {LEDrawLayerPoster, "Poster/"},
    {LEDrawLayerBorder1, "Borderline/Borderline1/"},
    {LEDrawLayerBorder2, "Borderline/Borderline2/"},
    {LEDrawLayerDuplex, "Duplex/"},
    {LEDrawLayerBind, "Binding Position/"},
    {LEDrawLayerPunch, "Punch/"},
    {LEDrawLayerStaple, "Staple/"},
}};

bool Same(const CFStringRef& value, std::string_view word) {
    return CFStringEqualsIgnoringCase(CFStringUTF8(value), word);
}
bool BodyOff(const CFStringRef& choice) { return Same(choice, "False") || Same(choice, "None"); }

// The result minus one indexes kHoles in the punch builder, so "3holes" gives 2 and then "3P".
// Zero stands for no punch or an unknown keyword.
SInt32 PunchKind(const CFStringRef& choice) {
    if (Same(choice, "2holes")) return 1;
    if (Same(choice, "3holes")) return 2;
    if (Same(choice, "4holes")) return 3;
    return 0;
}

SInt32 StapleKind(const CFStringRef& choice) {
    if (Same(choice, "1StapleLeft")) return 1;
    if (Same(choice, "1StapleRight")) return 2;
    if (Same(choice, "2Staples")) return 3;
    return 0;
}

}  // namespace

// For example, 2in1 type 4 in portrait with colorSelection 2 builds the parts "Mono/H" and "2up2R"
// for layer 2, giving "pv_tif/print/Mono/H_2up2R.tif".
std::optional<std::string> FolioPreviewLayerFile(const FolioPreviewState& state, size_t layer) {
    if (layer >= layerDef.size()) return std::nullopt;
    Parts parts;
    if (!layerDef[layer].builder(state, parts)) return std::nullopt;
    std::string name;
    for (const std::string& part : parts) {
        if (!name.empty()) name += '_';
        name += part;
    }
    return std::string("pv_tif/") + layerDef[layer].folder + name + ".tif";
}

FolioPreviewRowValues LEPaperViewRowValues(const FolioRow& row, const FolioRow& body, const FolioList& list) {
    FolioPreviewRowValues v;
    // "Same" looks only at whether the body is "Double", so blank is set solely by the row's own
    // "Blank". Other print types leave both flags false.
    if (Same(row.printType, "Same")) v.duplex = Same(body.printType, "Double");
    else if (Same(row.printType, "Double")) v.duplex = true;
    else if (Same(row.printType, "Blank")) v.blank = true;

    CFStringRef punch;
    if (Same(row.punch, "Same")) punch = BodyOff(body.punch) ? nullptr : body.punch;
    else if (Same(row.punch, "On")) punch = BodyOff(body.punch) ? list.punchOption : body.punch;
    v.punchKind = PunchKind(punch);
    // Deriving the flag from the kind means an unrecognised keyword shows no holes, rather than
    // holes of an unknown count. Staples below work the same way.
    v.punch = v.punchKind != 0;

    CFStringRef staple;
    if (Same(row.staple, "Same")) staple = BodyOff(body.staple) ? nullptr : body.staple;
    else if (Same(row.staple, "Off")) staple = nullptr;
    else if (Same(row.staple, "On")) staple = BodyOff(body.staple) ? list.stapleOption : body.staple;
    else staple = row.staple;
    v.stapleKind = StapleKind(staple);
    v.staple = v.stapleKind != 0;
    return v;
}
