// Facts about the job that the paper preview, the feature icons and the
// constraint passes need: the document's paper, orientation, pages per
// sheet, borders and copies from the platform's tickets, and the state of
// the driver's features (output method, finishing, copy guard, image
// quality ...) from the model dictionary, whichever pane set them.
//
// A feature key that the model dictionary holds no string for is read from
// the default choice of the PPD option of the same name.  Every value is
// compared exactly (case-sensitive).
#pragma once

#include "PDECoreTypes.h"

// Result codes of the paper-name getters.
enum : OSStatus {
    kPDEPaperNameMissing = -9589,   // no paper name in the paper information
    kPDEPaperNameNotString = -30892,  // a paper name that is not a string
};

// ---- the platform's tickets

// The page format's adjusted paper rectangle in points (scaled by 72 over the
// horizontal resolution when one is given).  0, the ticket error, or -50
// without an out rectangle.
OSStatus GetDocumentPaperRect(PMPrintSession session, PMRect* rect);
// 1 portrait, 2 landscape, 3 reverse portrait, 4 reverse landscape.  The
// ticket error; *out untouched on failure.
OSStatus GetDocumentOrientation(PMPrintSession session, SInt32* out);
// Pages per sheet: 1 unless N-up is on, then rows times columns.
OSStatus GetNupFaces(PMPrintSession session, SInt32* out);
// The platform's layout direction, 1 when it cannot be read.
OSStatus GetNupLayout(PMPrintSession session, SInt32* out);
// The border type; -1 (out untouched) when borders are off.
OSStatus GetBorderType(PMPrintSession session, UInt32* out);
OSStatus GetNumberOfCopies(PMPrintSession session, SInt32* out);
// Page-to-paper mapping 2 (scale to the destination paper), systems 10.4 on.
Boolean IsDocumentUseFitToPage(PMPrintSession session);
// Whether the rectangle lies within the PPD's custom page size limits.
Boolean IsCustomPaperSizeWithinRange(PMPrintSession session, const PMRect* rect, SInt32 orientation);
// The print settings' paper name (borrowed); 0 without a name before 10.4.
OSStatus GetDestinationPaperName(PMPrintSession session, CFStringRef* out);
// The page format's paper name; *custom is set when the name came from the
// platform's custom paper list.
OSStatus GetDocumentPaperName(PMPrintSession session, CFStringRef* out, Boolean* custom);

// ---- the driver's features

// Output method: 0 normal, 1 secure, 2 store, 3 store and print, 4 wait,
// 5 proof, 6 authenticated print.  0, or -1 when nothing gives a value.
OSStatus GetOutputMethod(PMPrintSession session, SInt32* out);
// 1 centre staple, 0 none, 2 and 3 Z-fold, 4 stitch, 5 half fold, 6 tri-fold.
OSStatus GetFold(PMPrintSession session, SInt32* out);
// 1 one staple left, 2 one staple right, 3 two staples, 0 other.
OSStatus GetStapleOption(PMPrintSession session, SInt32* out);
Boolean bGetStaple(PMPrintSession session);
// 1 two holes, 2 three holes, 3 four holes, 0 other.
OSStatus GetPunchOption(PMPrintSession session, SInt32* out);
Boolean bGetPunch(PMPrintSession session);
// 1 "2in1", 2 "2repeat", 3 "2repeatreL", 4 "2repeatreR", 5 "2repeatreU",
// 6 "2repeatreD", 0 other.
OSStatus Get2in1Type(PMPrintSession session, SInt32* out);
// 2, 3, 4 for a poster of 2x2, 3x3, 4x4 sheets, 0 other.
OSStatus GetPosterType(PMPrintSession session, SInt32* out);
Boolean bGetPosterBorder(PMPrintSession session);
// 0 left, 1 right, 2 top; long and short edge follow the sheet's direction.
OSStatus GetBindPosition(PMPrintSession session, SInt32* out);
// 1 two-sided, 0 other.
OSStatus GetDuplexType(PMPrintSession session, SInt32* out);
// 1 top, 2 bottom, 3 right, 4 left, 0 no booklet.
OSStatus GetBookletType(PMPrintSession session, SInt32* out);
// 1 on, 0 off, -1 other; answers -1 when nothing gives a value.
OSStatus GetJimonModeHideOption(PMPrintSession session, SInt32* out);
// 1 on, 0 off, -1 (answer -1) when nothing gives a value.
OSStatus GetCopyProtect(PMPrintSession session, SInt32* out);
OSStatus GetAccountTrack(PMPrintSession session, SInt32* out);
OSStatus GetAuthentication(PMPrintSession session, SInt32* out);
// 0 document, 1 CAD, 2 custom, 3 DTP, 4 photo, 5 presentation, 6 text,
// 7 web, -1 other; answers -1 when nothing gives a value.
OSStatus GetOriginalImageType(PMPrintSession session, SInt32* out);
// 0 fixed colour, 1 colour, 2 other.  Answers 0 when the model dictionary
// held the value, -1 when it came from the PPD or from nowhere.
OSStatus GetSelectColor(PMPrintSession session, SInt32* out);

// ---- flags of the ticket's PPD dictionary and of what the job offers

Boolean bGetWMark(PMPrintSession session);
Boolean bGetForm(PMPrintSession session);
Boolean bIsProvidedWMarkArgument(PMPrintSession session);
Boolean bIsProvidedFormArgument(PMPrintSession session);
Boolean bIsProvidedFoldArgument(PMPrintSession session);
Boolean bIsProvided2in1Argument(PMPrintSession session);
