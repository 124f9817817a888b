/*
 * Builds and refreshes a layered picture of the sheet that a list row would print.
 * LEPaperViewInitialize fills the state from the session and hooks a draw handler onto the picture
 * control. LEPaperViewUpdate then works out the row's values, writes them over the state, turns
 * the state into layer file names and loads the images. The handler only paints what the images
 * array holds at that moment, so loading and drawing meet solely in the FolioPreview object. A
 * separate FolioPreviewDrawn record lets an update with unchanged row values stop before any file
 * is read.
 */
#include "FolioPreview.h"

#include "CF/Bundle.h"
#include "CFHelpers.h"
#include "PDEControlToolkit.h"
#include "PDEDocumentGetters.h"
#include "PDEPlugin.h"
#include "PDEPreferences.h"

namespace {

constexpr SInt32 kPictureID = 3104;
constexpr SInt32 kCaptionID = 3101;

// The job's own settings, through the core's getters.
void GetCorePaperViewInfo(FolioPreviewState& s, PMPrintSession session) {
    // Starting from defaults means a getter that fails leaves its field at the default rather than
    // at a value from the previous read. It also clears the duplex, punch, staple and blank values
    // that an earlier row wrote into the state.
    s = FolioPreviewState{};
    SInt32 v = 0;
    if (GetSelectColor(session, &v) == 0) s.colorSelection = v;
    if (GetDocumentOrientation(session, &v) == 0) s.orientation = v;
    // Zero counts as no booklet, so the flag and the type are set together; poster and 2in1 below
    // follow the same pattern.
    if (GetBookletType(session, &v) == 0 && v != 0) {
        s.booklet = true;
        s.bookletType = v;
    }
    if (GetPosterType(session, &v) == 0 && v != 0) {
        s.poster = true;
        s.posterType = v;
    }
    s.posterBorder = bGetPosterBorder(session);
    if (Get2in1Type(session, &v) == 0 && v != 0) {
        s.twoInOne = true;
        s.twoInOneType = v;
    }
    if (GetNupFaces(session, &v) == 0) s.pagesPerSheet = v;
    UInt32 border = 0;
    // Only types 1 to 4 switch the border on. A type of 0 or 5 leaves border false and borderType
    // 0.
    if (GetBorderType(session, &border) == 0 && border >= 1 && border <= 4) {
        s.border = true;
        s.borderType = SInt32(border);
    }
    if (GetDuplexType(session, &v) == 0 && v != 0) s.duplex = true;
    if (GetBindPosition(session, &v) == 0) s.bindPosition = v;
    s.punch = bGetPunch(session);
    if (GetPunchOption(session, &v) == 0) s.punchKind = v;
    s.staple = bGetStaple(session);
    if (GetStapleOption(session, &v) == 0) s.stapleKind = v;
}

// Compares just the values a row can change. The job's other settings, such as orientation or
// border, are not part of the test.
bool SameValues(const FolioPreviewRowValues& a, const FolioPreviewRowValues& b) {
    return a.duplex == b.duplex && a.punch == b.punch && a.punchKind == b.punchKind && a.staple == b.staple &&
           a.stapleKind == b.stapleKind && a.blank == b.blank;
}

// Draws the loaded layers in order into the picture's bounds, veiled while
// the picture is inactive or disabled; the standard drawing goes on.
OSStatus LEPaperViewControlDrawEvent(EventHandlerCallRef, EventRef event, void* userData) {
    // The user data is the raw FolioPreview pointer given at installation, so the object has to
    // outlive the handler. Events for another control, or without a context, are left alone.
    auto* preview = static_cast<FolioPreview*>(userData);
    ControlRef control = nullptr;
    CGContextRef context = nullptr;
    if (!preview ||
        GetEventParameter(event, kEventParamDirectObject, typeControlRef, nullptr, sizeof control, nullptr,
                          &control) != kPDENoErr ||
        control != preview->picture ||
        GetEventParameter(event, kEventParamCGContextRef, typeCGContextRef, nullptr, sizeof context, nullptr,
                          &context) != kPDENoErr ||
        !context)
        return kPDEEventNotHandled;
    const CGRect rect = MyGetControlCGRect(GetControlOwner(control), control);
    for (CGImageRef image : preview->images)
        if (image) CGContextDrawImage(context, rect, image);
    // The veil is white at 30 percent opacity and must come after the layers, since it dims what
    // is already painted.
    if (!IsControlActive(control) || !IsControlEnabled(control)) {
        CGContextSetRGBFillColor(context, 1, 1, 1, 0.3);
        CGContextFillRect(context, rect);
    }
    return kPDEEventNotHandled;
}

}  // namespace

FolioPreview::~FolioPreview() {
    // The handler goes first because it holds a raw pointer to this object and reads the images
    // released below.
    drawHandler.reset();
    for (CGImageRef& image : images) {
        CGImageRelease(image);
        image = nullptr;
    }
}

// The state is filled even when the window has no picture, so a later update still has job
// settings to work from.
std::unique_ptr<FolioPreview> LEPaperViewInitialize(WindowRef window, PMPrintSession session) {
    auto preview = std::make_unique<FolioPreview>();
    GetCorePaperViewInfo(preview->state, session);
    preview->picture = PDEFindPaneControl(window, kPictureID);
    if (preview->picture) {
        static constexpr EventTypeSpec kDraw[] = {{kEventClassControl, kEventControlDraw}};
        // The registered pointer stays valid when the unique_ptr is moved to the caller, because
        // the object itself does not move on the heap.
        preview->drawHandler = ScopedEventHandler(GetControlEventTarget(preview->picture),
                                                  LEPaperViewControlDrawEvent, kDraw, preview.get());
    }
    return preview;
}

bool LEPaperViewUpdate(FolioPreview* preview, FolioPreviewDrawn* drawn, const FolioLists& lists, SInt32 item,
                       WindowRef window, PMPrintSession session) {
    if (!preview || !drawn) return false;
    std::span<const FolioRow> rows = lists.CurrentRows();
    FolioPreviewRowValues values;
    // Items count from 1, so item 1 is rows[0], the body row. Item 0, or an item beyond the last
    // row, takes the else branch and keeps the values already in the state.
    if (item >= 1 && size_t(item) <= rows.size()) {
        // The job is read again for each valid row, which removes the previous row's overrides
        // before new values are chosen.
        GetCorePaperViewInfo(preview->state, session);
        preview->picture = PDEFindPaneControl(window, kPictureID);
        const FolioRow& row = rows[size_t(item - 1)];
        // A conflict mark, as set by the row rules, makes the row show the job's settings instead
        // of its own, as does a start page outside 0 to kFolioNewRowPage.
        if (row.conflict || row.startPage < 0 || row.startPage > kFolioNewRowPage) {
            if (ControlRef caption = PDEFindPaneControl(window, kCaptionID))
                SetStaticTextCFString(
                    caption, CFBundleCopyLocalizedString(PDECoreGetBundle(), "ListEdit1M_BodyText", "Localizable"),
                    true);
            const FolioPreviewState& s = preview->state;
            values = {s.duplex, s.punch, s.punchKind, s.staple, s.stapleKind, false};
        } else {
            // The clamp keeps the index inside the lists array. rows[0] is passed as the body that
            // "Same" and "On" choices refer to.
            const SInt32 current = std::clamp<SInt32>(lists.current, 0, kFolioMaxLists - 1);
            values = LEPaperViewRowValues(row, rows[0], lists.lists[size_t(current)]);
        }
    } else {
        const FolioPreviewState& s = preview->state;
        values = {s.duplex, s.punch, s.punchKind, s.staple, s.stapleKind, s.blank};
    }
    // An invalid record forces the first load even if the values happen to equal the defaults.
    if (drawn->valid && SameValues(drawn->values, values)) return false;
    drawn->values = values;
    drawn->valid = true;
    if (!preview->picture) return false;
    FolioPreviewState& s = preview->state;
    // The layer builders see only the state, so the row's values have to be in it before any file
    // name is made.
    s.duplex = values.duplex;
    s.punch = values.punch;
    s.punchKind = values.punchKind;
    s.staple = values.staple;
    s.stapleKind = values.stapleKind;
    s.blank = values.blank;
    const std::string folder = CFStringUTF8(PDECoreCopyPictDirectoryPathString());
    bool changed = false;
    for (size_t i = 0; i < kFolioPreviewLayers; ++i) {
        std::optional<std::string> file = FolioPreviewLayerFile(s, i);
        CGImageRef image = nullptr;
        if (file) image = MyCreateImageFromURL(CFURLCreateWithFileSystemPath(folder + "/" + *file, false));
        // The name decides whether a redraw is needed. An optional compares unequal when a layer
        // appears or disappears, so that counts as a change too.
        if (file != preview->files[i]) changed = true;
        preview->files[i] = file;
        // The old image is released only when its slot is about to be overwritten, so the array
        // never keeps a released reference past this step. Releasing a null image does nothing.
        CGImageRelease(preview->images[i]);
        preview->images[i] = image;
    }
    // Drawing waits until all the layers are replaced, so the handler does not paint a mix of old
    // and new ones.
    if (changed && IsControlVisible(preview->picture)) Draw1Control(preview->picture);
    return true;
}
