// The Tonal pane's image detail view: in the core frame's detail group
// either a picture of the job's document type, in colour or in grey
// ("DetailViewType" "Pict"), or a list layout the pane never fills
// ("List"), or nothing.
#pragma once

#include "PDEPPDOption.h"
#include "PDEScopedEventHandler.h"
#include "UI/UIToolkit.h"

#include <memory>

// The view of one print dialog; zeroed until it is initialised.
struct ImageDetailView {
    ControlRef parent = nullptr;  // the detail group (borrowed)
    SInt32 viewType = 0;          // kImageDetailViewNone, List or Picture
    ControlRef picture = nullptr; // 'OVIq' 2100 of "DetailInfo1" (borrowed)
    CFURLRef folder;              // the pane's picture folder
    SInt32 currentCode = 0;       // the code of the picture loaded; 0 none
    CGImageRef image = nullptr;   // owned
    ScopedEventHandler drawHandler;
    PPDUIOptionPtr colourOption;        // "SelectColor"
    PPDUIOptionPtr documentTypeOption;  // "OriginalImageType"
    SInt32 reads = 0;  // picture files read so far
};

// Sets the view up in the detail group: the PPD options, the view type of
// the pane's "DetailViewType", the layout embedded for it and, for the
// picture, the draw handler of 2100 and the picture folder.  Answers 0;
// what fails leaves its field empty.
OSStatus ImageDetailViewInitializeArgument(ImageDetailView* view, ControlRef detailGroup, PMPrintSession session);
// While the detail group is shown and the view is the picture: the
// picture code of the model dictionary's "SelectColor" and
// "OriginalImageType" (their PPD defaults where missing); a new code (or
// no picture loaded) reads its file and redraws 2100.  Answers 0.
OSStatus ImageDetailViewUpdateArgument(ImageDetailView* view, PMPrintSession session);
// The draw handler of 2100: grey box, the picture over it, a white veil
// while inactive or disabled; always answers "not handled".
OSStatus ImageDetailViewControlDrawEvent(EventHandlerCallRef call, EventRef event, void* userData);
// Lets go of what the view holds.  Answers 0.
OSStatus ImageDetailViewFinalize(ImageDetailView* view);
