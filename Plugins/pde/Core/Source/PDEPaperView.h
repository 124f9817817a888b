// The paper preview of the core frame's paper-view group (2000): a picture
// of the sheet composed of up to ten transparent TIFF layers from the
// driver's picture folder, chosen by the settings of every pane, with the
// paper's name, the paper that will be printed on, the copies and, under
// it, the row of feature icons.
#pragma once

#include "PDECoreTypes.h"
#include "PDEScopedEventHandler.h"
#include "PDEPPDOption.h"
#include "UI/UIToolkit.h"

#include <array>

struct PDEPaperView;

// Names an icon of the feature row: appends the file name to the path and
// answers whether the icon is shown, with its type.
using PaperViewIconNamer = Boolean (*)(PDEPaperView* view, const CFMutableStringRef& path, OSType* type);

inline constexpr int kPaperViewControlCount = 15;
inline constexpr int kPaperViewLayerCount = 10;
inline constexpr int kPaperViewIconCount = 8;

// Rows of kPaperViewControlTable, in the order the record keeps them.
enum PaperViewControlSlot {
    kPaperViewGroup = 0,    // 2000
    kPaperViewPicture,      // 2100
    kPaperViewPaperName,    // 2201
    kPaperViewDestination,  // 2202
    kPaperViewArrow,        // 2203
    kPaperViewCopies,       // 2204
    kPaperViewNupNote,      // 2205
    kPaperViewIconSlot0,    // 2212, then 2211, 2213 ... 2218
};

struct PaperViewControlEntry {
    SInt32 id;
    OSType kind;
};
extern const PaperViewControlEntry kPaperViewControlTable[kPaperViewControlCount];

struct PDEPaperView {
    std::array<ControlRef, kPaperViewControlCount> controls{};
    PPDUIOption pageSize;
    bool nupKnown = false;
    bool layoutKnown = false;
    bool booklet = false;
    bool poster = false;
    bool posterBorder = false;
    bool combination = false;
    bool border = false;
    bool duplex = false;
    bool punch = false;
    bool staple = false;
    bool copiesKnown = false;
    SInt32 colour = 1;        // 0 fixed colour, 1 colour, 2 anything else
    SInt32 imageType = -1;
    SInt32 orientation = 1;   // 1 portrait, 2 landscape, 3 and 4 reversed
    SInt32 bookletType = 0;   // 1 top, 2 bottom, 3 right, 4 left
    SInt32 posterType = 0;    // 2, 3, 4
    SInt32 combinationType = 0;
    SInt32 nup = 1;
    SInt32 layout = 1;
    SInt32 duplexType = 0;
    UInt32 borderType = 0;    // 1 and 3 single lines, 2 and 4 double
    SInt32 bindPosition = 0;  // 0 left, 1 right, 2 top
    SInt32 punchOption = 0;   // 1 two, 2 three, 3 four holes
    SInt32 stapleOption = 0;  // 1 one left, 2 one right, 3 two staples
    SInt32 copies = 0;
    SInt32 outputMethod = 0;
    SInt32 fold = 0;
    SInt32 authentication = -1;
    SInt32 accountTrack = -1;
    SInt32 copyGuard = -1;
    SInt32 copyGuardHide = -1;
    bool watermark = false;
    bool overlay = false;
    bool combinationOffered = false;
    bool foldHeld = false;
    bool watermarkProvided = false;
    bool overlayProvided = false;
    PMPrintSession session = nullptr;  // borrowed
    PaperViewIconNamer setting1Namer = nullptr;
    PaperViewIconNamer setting2Namer = nullptr;
    std::array<CFMutableStringRef, kPaperViewIconCount> iconPaths{};
    CFStringRef paperName;
    bool paperNameOwned = false;
    CFStringRef destinationName;  // borrowed
    std::array<CFURLRef, kPaperViewLayerCount> layerFiles{};
    std::array<CGImageRef, kPaperViewLayerCount> layerImages{};
    ScopedEventHandler drawHandler;
};

// The pieces of a layer's name that every preview shares: the layout of the
// pages per sheet ("1up" for any count but 2, 4, 6, 9 and 16) and the poster
// grid ("2x2", "3x3", "4x4"; none for another type).
const char* PaperViewNupPiece(SInt32 pagesPerSheet);
const char* PaperViewPosterPiece(SInt32 posterType);

// Once, when the core frame is embedded: finds the controls among the
// sub-controls of the context's paper-view group and installs the drawing.
OSStatus PaperViewInitializeArgument(PDEPaperView* view, PMPrintSession session);
// Reads the job's facts, shows the names and copies and replaces the layers
// whose files changed, redrawing the picture when any did.  Nothing before
// the core context is initialized.
OSStatus PaperViewUpdate(PDEPaperView* view);
// Removes the drawing and releases what the record holds.
OSStatus PaperViewFinalize(PDEPaperView* view);
// The drawing of control 2100.
OSStatus PaperViewControlDrawEvent(EventHandlerCallRef next, EventRef event, void* userData);
// Whether the sheet is turned (landscape-shaped) for the orientation and
// pages per sheet.
Boolean IsRotateForDirNup(SInt32 orientation, SInt32 pagesPerSheet);
// The same with a combination on, when the pages per sheet may be unknown.
Boolean IsRotateForCombination(const PDEPaperView* view);
