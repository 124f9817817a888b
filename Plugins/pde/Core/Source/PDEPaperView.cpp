/*
 * Turns the job's print settings into a stacked picture of the sheet. PaperViewInitializeArgument
 * finds the controls and installs the draw handler; each PaperViewUpdate then reads the settings
 * into the PDEPaperView record, lets the layer functions name their files from it and loads the
 * images. PaperViewControlDrawEvent reads no settings and paints whatever images the record holds
 * at that moment. The record is the link between these steps, so a fact has to be stored before a
 * layer function or name lookup uses it. PaperViewFinalize takes the handler away and gives the
 * images back.
 */
#include "PDEPaperView.h"

#include "PDEControlToolkit.h"
#include "PDECoreContext.h"
#include "PDECoreContextRecord.h"
#include "PDEDocumentGetters.h"
#include "PDEIconView.h"
#include "PDEPPDAccess.h"
#include "PDEPreferences.h"

// The row number is the slot in the record's controls array, so the rows must stay in the order of
// PaperViewControlSlot. The icon rows are not in numeric order: 2212 comes before 2211.
const PaperViewControlEntry kPaperViewControlTable[kPaperViewControlCount] = {
    {2000, FourCC("grpb")}, {2100, FourCC("pict")}, {2201, FourCC("stxt")}, {2202, FourCC("stxt")},
    {2203, FourCC("parr")}, {2204, FourCC("stxt")}, {2205, FourCC("stxt")}, {2212, FourCC("icon")},
    {2211, FourCC("icon")}, {2213, FourCC("icon")}, {2214, FourCC("icon")}, {2215, FourCC("icon")},
    {2216, FourCC("icon")}, {2217, FourCC("icon")}, {2218, FourCC("icon")},
};

// The result becomes part of a file name, so each string must match the picture folder's spelling.
// A count such as 8 falls back to "1up" and still names a layer.
const char* PaperViewNupPiece(SInt32 n) {
    switch (n) {
    case 2: return "2up";
    case 4: return "4up";
    case 6: return "6up";
    case 9: return "9up";
    case 16: return "16up";
    default: return "1up";
    }
}

// The null result doubles as the test for a usable grid: callers draw no grid layer when they get
// it.
const char* PaperViewPosterPiece(SInt32 type) {
    switch (type) {
    case 2: return "2x2";
    case 3: return "3x3";
    case 4: return "4x4";
    default: return nullptr;
    }
}

namespace {
// System versions are compared as hexadecimal digits, so 0x1040 stands for 10.4.
constexpr UInt32 kSystem104 = 0x1040;
constexpr const char* kUnknownPaper = "(Unknown Paper)";

bool IsPortrait(SInt32 orientation) { return orientation == kPDEPortrait || orientation == kPDEReversePortrait; }
bool IsLandscape(SInt32 orientation) { return orientation == kPDELandscape || orientation == kPDEReverseLandscape; }
// Counts whose grid has as many rows as columns, for example 9 as 3 by 3. Such a grid keeps the
// shape of the page, while 2 or 6 pages need the sheet turned.
bool IsSquareCount(SInt32 n) { return n == 1 || n == 4 || n == 9 || n == 16; }

// "H" for a turned sheet, "V" for an upright one.
const char* PlainDirection(const PDEPaperView* v) { return IsRotateForDirNup(v->orientation, v->nup) ? "H" : "V"; }
// With a combination on, two pages share each place and the turn reverses: a portrait job at 1
// page per sheet is "V" plain but "H" combined. The poster layers call PlainDirection instead,
// which leaves the combination out.
const char* Direction(const PDEPaperView* v) {
    if (!v->combination) return PlainDirection(v);
    return IsRotateForCombination(v) ? "H" : "V";
}

// Null for an unlisted position makes the duplex, binding, punch and two-staple layers drop out
// instead of naming a file without an edge.
const char* BindPiece(SInt32 position) {
    switch (position) {
    case 0: return "L";
    case 1: return "R";
    case 2: return "T";
    default: return nullptr;
    }
}

// The path is held by reference and changed in place, so the caller sees the added text although
// the parameter is const.
void Append(const CFMutableStringRef& path, std::string_view piece) { CFStringAppendUTF8(path, piece); }

// ---- the layer functions: each appends its file name and answers whether
// the layer is drawn.

Boolean DrawLayerBack(PDEPaperView*, const CFMutableStringRef& path) {
    Append(path, "Background");
    return true;
}

// A booklet sheet is drawn only when its folded edge suits the direction: types 1 and 2 need "H",
// types 3 and 4 need "V". Portrait with 2 pages per sheet is "H", so type 1 gives
// "Base_Booklet_H_T", while type 3 gives no base layer at all.
Boolean DrawLayerBase(PDEPaperView* v, const CFMutableStringRef& path) {
    const std::string d = Direction(v);
    if (!v->booklet) {
        Append(path, "Base_" + d);
        return true;
    }
    const char* edge = nullptr;
    if (d == "H" && v->bookletType == 1) edge = "T";
    if (d == "H" && v->bookletType == 2) edge = "B";
    if (d == "V" && v->bookletType == 3) edge = "R";
    if (d == "V" && v->bookletType == 4) edge = "L";
    if (!edge) return false;
    Append(path, "Base_Booklet_" + d + "_" + edge);
    return true;
}

// The combination type takes the place of the pages per sheet in the name. Type 4 on a turned
// sheet in colour gives "Color/H_2up2R"; an unlisted type draws no page contents.
Boolean DrawLayerPrint(PDEPaperView* v, const CFMutableStringRef& path) {
    std::string piece;
    if (v->combination) {
        switch (v->combinationType) {
        case 1:
        case 2: piece = "2up"; break;
        case 4:
        case 5: piece = "2up2R"; break;
        case 3:
        case 6: piece = "2upRR"; break;
        default: return false;
        }
    } else {
        piece = PaperViewNupPiece(v->nup);
    }
    // The colour part ends in a slash because it is a subfolder of "print/", not a piece of the
    // file name.
    Append(path, std::string(v->colour == 0 || v->colour == 1 ? "Color/" : "Mono/") + Direction(v) + "_" + piece);
    return true;
}

// The grid is looked up first, but the layer needs all three: poster on, no combination and a type
// from 2 to 4.
Boolean DrawLayerPoster(PDEPaperView* v, const CFMutableStringRef& path) {
    const char* grid = PaperViewPosterPiece(v->posterType);
    if (!v->poster || v->combination || !grid) return false;
    Append(path, std::string("Poster_") + PlainDirection(v) + "_" + grid);
    return true;
}

// Serves two settings that share one picture set. A page border of type 1 or 3 is tried first and
// gives way when a poster is on; then the poster's own border may use the layer, with the grid in
// place of the page layout, as in "Borderline1_V_2x2".
Boolean DrawLayerBorder1(PDEPaperView* v, const CFMutableStringRef& path) {
    if (v->border && (v->borderType == 1 || v->borderType == 3) && !v->poster) {
        const char* layout = v->combination ? "2up" : PaperViewNupPiece(v->nup);
        Append(path, std::string("Borderline1_") + Direction(v) + "_" + layout);
        return true;
    }
    const char* grid = PaperViewPosterPiece(v->posterType);
    if (v->posterBorder && grid) {
        Append(path, std::string("Borderline1_") + PlainDirection(v) + "_" + grid);
        return true;
    }
    return false;
}

// Takes border types 2 and 4, which DrawLayerBorder1 passes over, so a page border never fills
// both layers. A poster has no counterpart here.
Boolean DrawLayerBorder2(PDEPaperView* v, const CFMutableStringRef& path) {
    if (!v->border || !(v->borderType == 2 || v->borderType == 4) || v->poster) return false;
    const char* layout = v->combination ? "2up" : PaperViewNupPiece(v->nup);
    Append(path, std::string("Borderline2_") + Direction(v) + "_" + layout);
    return true;
}

Boolean DrawLayerDuplex(PDEPaperView* v, const CFMutableStringRef& path) {
    const char* edge = BindPiece(v->bindPosition);
    if (!v->duplex || !edge) return false;
    Append(path, std::string("Duplex_") + Direction(v) + "_" + edge);
    return true;
}

// A booklet has its edge in the base layer and a poster has no binding edge, so both leave this
// layer out. Otherwise it appears even with duplex, punch and staple off.
Boolean DrawLayerBind(PDEPaperView* v, const CFMutableStringRef& path) {
    const char* edge = BindPiece(v->bindPosition);
    if (v->booklet || v->poster || !edge) return false;
    Append(path, std::string("Binding Position_") + Direction(v) + "_" + edge);
    return true;
}

Boolean DrawLayerPunch(PDEPaperView* v, const CFMutableStringRef& path) {
    const char* edge = BindPiece(v->bindPosition);
    if (!v->punch || !edge) return false;
    // An option outside 1 to 3 adds no hole count and still draws: on an upright sheet bound left
    // the name is "Punch_V_L" instead of "Punch_V_2P_L".
    const char* holes = v->punchOption == 1 ? "2P_" : v->punchOption == 2 ? "3P_" : v->punchOption == 3 ? "4P_" : "";
    Append(path, std::string("Punch_") + Direction(v) + "_" + holes + edge);
    return true;
}

// One staple carries its own side and ignores the binding position. Two staples follow the binding
// edge, so option 3 bound at the top gives "2_T", and an unlisted position gives no layer.
Boolean DrawLayerStaple(PDEPaperView* v, const CFMutableStringRef& path) {
    if (!v->staple) return false;
    std::string piece;
    switch (v->stapleOption) {
    case 1: piece = "1_L"; break;
    case 2: piece = "1_R"; break;
    case 3: {
        const char* edge = BindPiece(v->bindPosition);
        if (!edge) return false;
        piece = std::string("2_") + edge;
        break;
    }
    default: return false;
    }
    Append(path, std::string("Staple_") + Direction(v) + "_" + piece);
    return true;
}

// Pairs a layer function with its folder under pv_tif. The folder needs its closing slash because
// the function appends the name straight after it.
struct LayerDef {
    Boolean (*draw)(PDEPaperView*, const CFMutableStringRef&);
    const char* folder;
};
// The order is the painting order, from the background up to the staples, and the row number also
// indexes layerFiles and layerImages. Moving a row changes what covers what.
const LayerDef layerDef[kPaperViewLayerCount] = {
    {DrawLayerBack, "Background/"},
    {DrawLayerBase, "Base/"},
    {DrawLayerPrint, "print/"},
    {DrawLayerPoster, "Poster/"},
    {DrawLayerBorder1, "Borderline/Borderline1/"},
    {DrawLayerBorder2, "Borderline/Borderline2/"},
    {DrawLayerDuplex, "Duplex/"},
    {DrawLayerBind, "Binding Position/"},
    {DrawLayerPunch, "Punch/"},
    {DrawLayerStaple, "Staple/"},
};

// Two absent files count as the same, so a layer that stays off causes no redraw; one absent and
// one present count as a change.
bool SameFile(const CFURLRef& a, const CFURLRef& b) {
    if (!a || !b) return !a && !b;
    return CFEqual(a, b);
}

void ShowName(ControlRef control, const CFStringRef& name) {
    if (!control) return;
    SetStaticTextCFString(control, name, false);
    OmitStaticTextWithinBounds(control);
}

// Step 2: the facts the layers are chosen by.
void ReadLayerFacts(PDEPaperView* v) {
    PMPrintSession s = v->session;
    GetSelectColor(s, &v->colour);
    SInt32 value = 1;
    v->orientation = GetDocumentOrientation(s, &value) == kPDENoErr ? value : 1;
    value = 0;
    v->booklet = GetBookletType(s, &value) == kPDENoErr && value != 0;
    v->bookletType = value;
    value = 0;
    v->poster = GetPosterType(s, &value) == kPDENoErr && value != 0;
    v->posterType = value;
    v->posterBorder = bGetPosterBorder(s);
    value = 0;
    v->combination = Get2in1Type(s, &value) == kPDENoErr && value != 0;
    v->combinationType = value;
    value = 1;
    OSStatus err = GetNupFaces(s, &value);
    v->nup = value;
    // False only when the getter failed and also left a value other than 1. A failure that leaves
    // 1 still counts as a known single page.
    v->nupKnown = !(err != kPDENoErr && value != 1);
    value = 1;
    v->layoutKnown = GetNupLayout(s, &value) == kPDENoErr;
    v->layout = value;
    UInt32 border = 0;
    // Types outside 1 to 4 count as no border, and borderType is then 0, so the flag and the type
    // always agree.
    v->border = GetBorderType(s, &border) == kPDENoErr && border >= 1 && border <= 4;
    v->borderType = v->border ? border : 0;
    value = 0;
    v->duplex = GetDuplexType(s, &value) == kPDENoErr && value != 0;
    v->duplexType = value;
    value = 0;
    GetBindPosition(s, &value);
    v->bindPosition = value;
    v->punch = bGetPunch(s);
    value = 0;
    GetPunchOption(s, &value);
    v->punchOption = value;
    v->staple = bGetStaple(s);
    value = 0;
    GetStapleOption(s, &value);
    v->stapleOption = value;
}

// Step 4: the facts of the feature icons.
void ReadIconFacts(PDEPaperView* v) {
    PMPrintSession s = v->session;
    GetOutputMethod(s, &v->outputMethod);
    GetFold(s, &v->fold);
    GetOriginalImageType(s, &v->imageType);
    GetAuthentication(s, &v->authentication);
    GetAccountTrack(s, &v->accountTrack);
    GetCopyProtect(s, &v->copyGuard);
    GetJimonModeHideOption(s, &v->copyGuardHide);
    v->watermark = bGetWMark(s);
    v->overlay = bGetForm(s);
    v->combinationOffered = bIsProvided2in1Argument(s);
    v->foldHeld = bIsProvidedFoldArgument(s);
    v->watermarkProvided = bIsProvidedWMarkArgument(s);
    v->overlayProvided = bIsProvidedFormArgument(s);
}

// Step 3: the paper's name and the name of the paper printed on.
void ChoosePaperNames(PDEPaperView* v, bool tiger) {
    PMPrintSession s = v->session;
    v->paperName = CFSTR(kUnknownPaper);
    v->paperNameOwned = false;
    v->destinationName = v->paperName;
    CFStringRef documentName;
    Boolean custom = false;
    if (GetDocumentPaperName(s, &documentName, &custom) != kPDENoErr || !documentName) documentName = CFSTR("(null)");
    PMRect rect{0, 0, 0, 0};
    GetDocumentPaperRect(s, &rect);
    CFStringRef keyword;
    if (PPDPaperSizeFindAdjustedPMRect(&v->pageSize, &rect, v->orientation, &keyword)) {
        if (CFStringRef text = PPDUIOptionKeyToAlias(&v->pageSize, keyword)) v->paperName = text;
    } else if (IsCustomPaperSizeWithinRange(s, &rect, v->orientation)) {
        v->paperName = documentName;
        // Only a custom name is marked as owned; PaperViewUpdate drops it again after showing it.
        v->paperNameOwned = custom;
    } else if (CFStringRef text = PPDUIOptionGetDefaultAlias(&v->pageSize)) {
        v->paperName = text;
    }
    // Before 10.4 the destination control is hidden, so the destination stays at the unknown-paper
    // text set above.
    if (!tiger) return;
    // Without fit to page the job prints on the document's own paper, so both names are the same.
    if (!IsDocumentUseFitToPage(s)) {
        v->destinationName = v->paperName;
    } else {
        CFStringRef destination;
        v->destinationName = GetDestinationPaperName(s, &destination) == kPDENoErr && destination
                                 ? destination
                                 : CFSTR(kUnknownPaper);
    }
}
}  // namespace

// Portrait turns for 2 or 6 pages, landscape for 1, 4, 9 or 16. Landscape with 2 pages therefore
// stands upright.
Boolean IsRotateForDirNup(SInt32 orientation, SInt32 n) {
    return (IsPortrait(orientation) && (n == 2 || n == 6)) || (IsLandscape(orientation) && IsSquareCount(n));
}

// The combination halves the sheet once more, so the conditions swap sides against
// IsRotateForDirNup. An unknown page count is treated as square: portrait turns, landscape does
// not.
Boolean IsRotateForCombination(const PDEPaperView* v) {
    if (!v) return false;
    return (IsPortrait(v->orientation) && (!v->nupKnown || IsSquareCount(v->nup))) ||
           (IsLandscape(v->orientation) && v->nupKnown && (v->nup == 2 || v->nup == 6));
}

OSStatus PaperViewInitializeArgument(PDEPaperView* view, PMPrintSession session) {
    if (!view) return kPDEParamErr;
    view->session = session;
    PDECoreContext* context = PDECoreGetContextArgument(session);
    // Without a context or group all control slots stay null. The setup still succeeds, and later
    // steps test each slot before using it.
    ControlRef group = context ? context->frameControls[kFrameControlPaperGroup] : nullptr;
    view->controls.fill(nullptr);
    if (group) {
        view->controls[kPaperViewGroup] = group;
        UInt16 count = 0;
        CountSubControls(group, &count);
        // Sub-controls are numbered from 1, so the loop includes count. A sub-control that cannot
        // be read is skipped without ending the search.
        for (UInt16 i = 1; i <= count; ++i) {
            ControlRef sub = nullptr;
            ControlID id{0, 0};
            if (GetIndexedSubControl(group, i, &sub) != kPDENoErr || GetControlID(sub, &id) != kPDENoErr) continue;
            // Row 0 is the group itself and is already filled. If an ID occurs twice, the first
            // control found keeps the slot.
            for (int row = 1; row < kPaperViewControlCount; ++row)
                if (kPaperViewControlTable[row].id == id.id && !view->controls[size_t(row)])
                    view->controls[size_t(row)] = sub;
        }
    }
    if (GetSystemVersion() < kSystem104) {
        if (ControlRef c = view->controls[kPaperViewDestination]) HideControl(c);
        if (ControlRef c = view->controls[kPaperViewArrow]) HideControl(c);
    }
    if (ControlRef picture = view->controls[kPaperViewPicture]) {
        static const EventTypeSpec kDraw[] = {{kEventClassControl, kEventControlDraw}};
        // The handler keeps the bare view pointer as its user data, so the record must stay at the
        // same address until drawHandler is reset.
        view->drawHandler = ScopedEventHandler(GetControlEventTarget(picture), PaperViewControlDrawEvent, kDraw, view);
    }
    view->layerFiles.fill(nullptr);
    view->layerImages.fill(nullptr);
    ppd_file_t* ppd = nullptr;
    GetPPDReference(session, &ppd);
    // Cleared before the PPD test, so without a PPD the option is empty and does not keep an
    // earlier printer's sizes.
    ClearPPDUIOption(&view->pageSize);
    if (ppd) SetupPPDUIOption(&view->pageSize, ppd, "PageSize");

    view->nupKnown = false;
    view->booklet = view->poster = view->posterBorder = view->combination = view->duplex = false;
    view->colour = 1;
    view->orientation = 1;
    view->bookletType = view->posterType = view->combinationType = 0;
    view->nup = 1;
    view->borderType = 0;
    view->outputMethod = 0;
    view->duplexType = 0;
    for (CFMutableStringRef& path : view->iconPaths) path = CFSTR("");
    return kPDENoErr;
}

OSStatus PaperViewUpdate(PDEPaperView* view) {
    if (!view || !PDECoreIsInitializedArgument(view->session)) return kPDENoErr;
    const bool tiger = GetSystemVersion() >= kSystem104;

    // The layer facts come first because ChoosePaperNames reads the orientation stored here.
    ReadLayerFacts(view);
    ChoosePaperNames(view, tiger);
    ReadIconFacts(view);
    IconViewChooseSettingNamers(view);

    SInt32 copies = 0;
    const bool copiesKnown = GetNumberOfCopies(view->session, &copies) == kPDENoErr && copies > 0;
    view->copiesKnown = copiesKnown;

    ShowName(view->controls[kPaperViewPaperName], view->paperName);
    if (tiger) ShowName(view->controls[kPaperViewDestination], view->destinationName);
    // An owned name is let go once the controls show it. The destination is compared first, while
    // paperName still has its value, because both may refer to the same string. After a custom
    // size, paperName is therefore null between updates.
    if (view->paperNameOwned) {
        if (view->destinationName == view->paperName) view->destinationName = nullptr;
        view->paperName = nullptr;
        view->paperNameOwned = false;
    }

    // The text is set only when the number differs from the last one shown, for example "x 3"
    // after 2. A failed read or a count below 1 leaves the old text.
    if (copiesKnown && copies != view->copies) {
        view->copies = copies;
        if (ControlRef c = view->controls[kPaperViewCopies])
            SetStaticTextCFString(c, CFStringCreateWithFormat("x %d", copies), false);
    }

    ControlRef picture = view->controls[kPaperViewPicture];
    if (!picture) return kPDENoErr;
    const CFStringRef folder = PDECoreCopyPictDirectoryPathString();
    bool changed = false;
    for (int i = 0; i < kPaperViewLayerCount; ++i) {
        // A fresh path for every layer, since the layer function appends to it. The print layer
        // may end as pv_tif/print/Color/V_1up.tif below the picture folder.
        CFMutableStringRef path = CFSTR(CFStringUTF8(folder) + "/pv_tif/" + layerDef[i].folder);
        CFURLRef file;
        CGImageRef image = nullptr;
        if (layerDef[i].draw(view, path)) {
            Append(path, ".tif");
            file = CFURLCreateWithFileSystemPath(CFStringUTF8(path), false);
            image = MyCreateImageFromURL(file);
        }
        // Compared before the slot is overwritten. The image is replaced on every pass; a changed
        // file name decides only whether the picture is redrawn.
        if (!SameFile(file, view->layerFiles[size_t(i)])) changed = true;
        view->layerFiles[size_t(i)] = file;
        // The record owns one reference to each image and gives up the old one here; releasing
        // null does nothing.
        CGImageRelease(view->layerImages[size_t(i)]);
        view->layerImages[size_t(i)] = image;
    }
    // A hidden picture needs no drawing now: the new images are in the record for its next draw
    // event.
    if (changed && IsControlVisible(picture)) Draw1Control(picture);
    return kPDENoErr;
}

OSStatus PaperViewFinalize(PDEPaperView* view) {
    if (!view) return kPDEParamErr;
    // The handler goes first, so that no draw event can reach an image already released.
    view->drawHandler.reset();
    for (CGImageRef& image : view->layerImages) {
        CGImageRelease(image);
        // Cleared so that a second call finds nothing left to release.
        image = nullptr;
    }
    view->layerFiles.fill(nullptr);
    ClearPPDUIOption(&view->pageSize);
    view->iconPaths.fill(nullptr);
    view->paperName = nullptr;
    view->destinationName = nullptr;
    return kPDENoErr;
}

OSStatus PaperViewControlDrawEvent(EventHandlerCallRef, EventRef event, void* userData) {
    auto* view = static_cast<PDEPaperView*>(userData);
    if (!view || GetEventClass(event) != kEventClassControl || GetEventKind(event) != kEventControlDraw)
        return kPDEEventNotHandled;
    ControlRef control = nullptr;
    if (GetEventParameter(event, kEventParamDirectObject, typeControlRef, nullptr, sizeof control, nullptr,
                          &control) != kPDENoErr ||
        control != view->controls[kPaperViewPicture])
        return kPDEEventNotHandled;
    CGContextRef context = nullptr;
    if (GetEventParameter(event, kEventParamCGContextRef, typeCGContextRef, nullptr, sizeof context, nullptr,
                          &context) != kPDENoErr ||
        !context)
        return kPDEEventNotHandled;
    const CGRect rect = MyGetControlCGRect(GetControlOwner(control), control);
    // Later images cover earlier ones, and all of them fill the same rectangle. Slots are null for
    // layers that are off or whose file gave no image.
    for (CGImageRef image : view->layerImages)
        if (image) CGContextDrawImage(context, rect, image);
    if (!IsControlActive(control) || !IsControlEnabled(control)) {
        // A white veil at 30 percent over the finished stack makes the preview look dimmed, so it
        // has to come after the layers.
        CGContextSetRGBFillColor(context, 1, 1, 1, 0.3);
        CGContextFillRect(context, rect);
    }
    // Reported as not handled even after painting, so the event can go on to other handlers.
    return kPDEEventNotHandled;
}
