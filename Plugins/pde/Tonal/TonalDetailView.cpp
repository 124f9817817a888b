/*
 * Shows a picture matching the job's colour and document type in the detail group. Initialising
 * chooses the layout and hooks the draw event, updating picks and loads the image, and the draw
 * handler paints whatever image the view holds at that moment. All of them share one
 * ImageDetailView, which has to be initialised before updates and finalised when the dialog is
 * done with it.
 */
#include "TonalDetailView.h"

#include "PDEControlToolkit.h"
#include "PDECoreContext.h"
#include "PDECustomTicket.h"
#include "PDEPPDAccess.h"
#include "PDEPreferences.h"
#include "TonalPictureCode.h"

namespace {

constexpr SInt32 kPictureControlID = 2100;
constexpr SInt32 kDetailShown = 2;  // the core's view state while the detail group shows

// Clearing the pointer makes a second call harmless.
void ReleaseImage(ImageDetailView* view) {
    if (view->image) CGImageRelease(view->image);
    view->image = nullptr;
}

}  // namespace

OSStatus ImageDetailViewInitializeArgument(ImageDetailView* view, ControlRef detailGroup, PMPrintSession session) {
    if (!view) return kPDENoErr;
    // Has to come before the fields are reset: the image is a plain owned pointer, and overwriting
    // it would lose the reference without releasing it.
    ImageDetailViewFinalize(view);
    *view = ImageDetailView{};
    view->parent = detailGroup;
    ppd_file_t* ppd = nullptr;
    if (GetPPDReference(session, &ppd) == kPDENoErr && ppd) {
        view->colourOption.reset(CreatePPDUIOption(ppd, "SelectColor"));
        view->documentTypeOption.reset(CreatePPDUIOption(ppd, "OriginalImageType"));
    }
    CFDictionaryRef group =
        MyPListCreateCustomInfoDictionary(PDECoreGetPPDProductNameArgument(session), CFSTR("Tonal"));
    view->viewType = ImageDetailViewTypeOfSetting(CFDictionaryGetValue(group, "DetailViewType"));
    // Without a detail group the options and view type are still set, but nothing is embedded.
    if (!detailGroup) return kPDENoErr;
    if (view->viewType == kImageDetailViewList) {
        EmbedControlsFromNib(CFSTR("Tonal"), CFSTR("DetailInfo2"), detailGroup);
    } else if (view->viewType == kImageDetailViewPicture) {
        EmbedControlsFromNib(CFSTR("Tonal"), CFSTR("DetailInfo1"), detailGroup);
        if (ControlRef picture = PDEFindPaneControl(PDECoreGetRootWindowArgument(session), kPictureControlID)) {
            view->picture = picture;
            static const EventTypeSpec kDraw[] = {{kEventClassControl, kEventControlDraw}};
            // The handler keeps the view's address, so the view must not move or go away until
            // ImageDetailViewFinalize resets the handler.
            view->drawHandler =
                ScopedEventHandler(GetControlEventTarget(picture), ImageDetailViewControlDrawEvent, kDraw, view);
        }
        if (CFStringRef pict = PDECoreCopyPictDirectoryPathString())
            view->folder = CFURLCreateWithFileSystemPath(CFStringUTF8(pict) + "/Tonal", true);
    }
    return kPDENoErr;
}

OSStatus ImageDetailViewUpdateArgument(ImageDetailView* view, PMPrintSession session) {
    // Nothing is read from disk while the picture cannot be seen; the next update with the group
    // shown catches up.
    if (!view || view->viewType != kImageDetailViewPicture || !PDECoreIsEmbededArgument(session) ||
        PDECoreGetViewStateArgument(session) != kDetailShown)
        return kPDENoErr;
    CFStringRef colour;
    CFStringRef documentType;
    if (CFDictionaryRef model = PDECoreGetModelDictionary(session)) {
        colour = CFAsString(CFDictionaryGetValue(model, "SelectColor"));
        documentType = CFAsString(CFDictionaryGetValue(model, "OriginalImageType"));
    }
    const SInt32 code =
        ImagePictureCode(colour, documentType, view->colourOption.get(), view->documentTypeOption.get());
    // The image is tested too, so a picture that failed to load is tried again at the next update
    // even though its code is unchanged.
    if (code == view->currentCode && view->image) return kPDENoErr;
    // Cleared before the lookup, so a code without a file leaves code 0 and no image, and the old
    // picture does not stay on show.
    view->currentCode = 0;
    ReleaseImage(view);
    const std::string_view file = ImagePictureFileOfCode(code);
    if (!file.empty()) {
        view->currentCode = code;
        if (view->folder) {
            ++view->reads;
            view->image = MyCreateImageFromURL(CFURLCreateWithString(std::string(file), view->folder));
        }
    }
    // Redrawn even when no image was loaded, which leaves the grey box.
    if (view->picture) Draw1Control(view->picture);
    return kPDENoErr;
}

OSStatus ImageDetailViewControlDrawEvent(EventHandlerCallRef, EventRef event, void* userData) {
    auto* view = static_cast<ImageDetailView*>(userData);
    if (!view || GetEventClass(event) != kEventClassControl || GetEventKind(event) != kEventControlDraw)
        return kPDEEventNotHandled;
    ControlRef control = nullptr;
    ControlID id{0, 0};
    if (GetEventParameter(event, kEventParamDirectObject, typeControlRef, nullptr, sizeof control, nullptr,
                          &control) != kPDENoErr ||
        !control || GetControlID(control, &id) != kPDENoErr || id.id != kPictureControlID)
        return kPDEEventNotHandled;
    // The event's own context, as the paper view draws.
    CGContextRef context = nullptr;
    if (GetEventParameter(event, kEventParamCGContextRef, typeCGContextRef, nullptr, sizeof context, nullptr,
                          &context) != kPDENoErr ||
        !context)
        return kPDEEventNotHandled;
    // The rectangle serves the box, the picture and the veil, so the picture is scaled to fill the
    // control.
    const CGRect rect = MyGetControlCGRect(GetControlOwner(control), control);
    CGContextSaveGState(context);
    CGContextSetRGBFillColor(context, 0.6, 0.6, 0.6, 1);
    CGContextFillRect(context, rect);
    if (view->image) CGContextDrawImage(context, rect, view->image);
    // White at 0.3 over the finished drawing lightens it: the 0.6 grey becomes 0.6 x 0.7 + 0.3 =
    // 0.72.
    if (!IsControlActive(control) || !IsControlEnabled(control)) {
        CGContextSetRGBFillColor(context, 1, 1, 1, 0.3);
        CGContextFillRect(context, rect);
    }
    CGContextRestoreGState(context);
    return kPDEEventNotHandled;
}

OSStatus ImageDetailViewFinalize(ImageDetailView* view) {
    if (!view) return kPDENoErr;
    view->colourOption.reset();
    view->documentTypeOption.reset();
    // The handler goes before the image is released, so no draw event can reach the view in
    // between.
    view->drawHandler.reset();
    ReleaseImage(view);
    view->folder = nullptr;
    view->picture = nullptr;
    view->currentCode = 0;
    return kPDENoErr;
}
