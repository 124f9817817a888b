// The Folio pane: its UI groups, the state it keeps beside the shell's
// context (the lists and rows, the list options, the tray information and
// the detail view), the forms' operation tables and the small services the
// pane's forms share.
#pragma once

#include "FolioLists.h"
#include "FolioPreview.h"
#include "FolioTrayInfo.h"
#include "PDEConstraintRules.h"
#include "PDEPaneShell.h"
#include "PDEScopedEventHandler.h"

#include <array>
#include <memory>

inline constexpr OSType kFolioPaneCode = FourCC("OVPg");

// The UI groups, in the order of every walk over them.
enum : SInt32 {
    kFolioListEditGroup = 1,
    kFolioPunchGroup = 2,
    kFolioStapleGroup = 3,
    kFolioIndexGroup = 4,
};

// The detail view: the paper of the body and of each tray, in list 2001 of
// "DetailInfo", with the hidden paper-source pop-up 2002 whose enabled items
// tell which trays the printer has.
struct FolioDetailView {
    ControlRef browser = nullptr;
    ControlRef popup = nullptr;
    ScopedEventHandler itemDataHandler;
    ScopedEventHandler notificationHandler;
};

// The list-edit dialog's own state in one print dialog.
struct FolioListEditState {
    bool okAccepted = false;      // an OK was taken (never cleared)
    bool punchAvailable = true;   // the printer has a punch unit
    bool stapleAvailable = true;  // ... and a finisher
    std::array<ScopedEventHandler, 4> clicks;  // Up, Down, Add and OK, while open
    ScopedEventHandler activated;              // the window's activation, while open
    std::unique_ptr<FolioPreview> preview;     // while open; none after Close
    FolioPreviewDrawn drawn;                   // cleared at each opening
};

// What the Folio pane keeps of its own in each print dialog.
struct FolioPaneState : PDEPaneState {
    std::unique_ptr<FolioLists> lists = std::make_unique<FolioLists>();  // about 150 KB
    FolioTrayInfo trays;     // read from the model dictionary at every refresh
    FolioDetailView detail;
    FolioListEditState listEdit;
    bool rowsLoaded = false;   // every stored list's rows were read once
    bool folioSetting = false; // the "FolioSetting" box is on
    bool needRefresh = false;  // the full row-rule pass runs at the next update
    bool printed = false;      // set by the print-time check, cleared when the pane opens
    SInt32 lastClickCount = 0; // of the Up and Down buttons
    ScopedEventHandler upClick, downClick;  // while the pane is open
    ScopedEventHandler windowActivated;     // the print window's, while the pane is open
    // The committed list options: what the panel, the list-edit and the
    // punch and staple dialogs start from; the list-edit dialog's OK sets
    // them.
    CFStringRef punchOption;
    CFStringRef stapleOption;
    // The list-edit dialog's rows, 1-based: the selected one and the one
    // whose conflicting change the user declined.
    SInt32 selectedRow = 0;
    SInt32 declinedRow = 0;
    bool pageChanged = false;  // the selected row's pages must be checked
    bool checkOnLeave = true;  // leaving a page row checks it (off while the dialog re-selects)
    // The browser's size in the nib; it is 1 by 1 while the pane is closed.
    SInt16 browserWidth = 0;
    SInt16 browserHeight = 0;
};

// The pane's operations, handed to the core by the factory.
const PluginVTable* FolioPluginVTable();

// The pane's context and state of the print session; none when the print
// dialog has no Folio pane.
PDEPaneShellContext* FolioPluginGetContextArgument(PMPrintSession session);
FolioPaneState* FolioPluginGetStateArgument(PMPrintSession session);
// The group's dialog, or none while the group is absent.
CoreDialog* FolioPluginGetDialogArgument(PMPrintSession session, SInt32 groupID);

// An icon of the driver's Icons folder registered under the pane's creator:
// only the types 'ICN' 0x91 to 0x98 are served (anything else is none and
// touches no file); the path "<icons>/<file>" must fit 127 bytes of UTF-8
// and name a file.  The caller releases what it gets.
IconRef GetPPIconRefArgument(const CFStringRef& fileName, OSType type, PMPrintSession session);
inline constexpr OSType FolioIconType(UInt8 n) { return OSType(0x49434E00u + n); }

// The list's punch and staple options written into the model dictionary
// as "PP-PunchOption" and "PP-StapleOption" (each when there is one).
void FolioWriteListOptions(PMPrintSession session, const CFStringRef& punch, const CFStringRef& staple);

// The forms.
const MainPanelVTable* FolioMain1MQueryInterface();
const DialogVTable* ListEdit1MDlgQueryInterface();
const DialogVTable* Punch1MDlgQueryInterface();
const DialogVTable* Staple1MDlgQueryInterface();
const DialogVTable* Index1MDlgQueryInterface();

// The main panel's key table (17 rows and the end row), shared by every
// form of the pane.
extern const SetupPPDKeyEntry SetupPPDKeyTableFolioMain1M[];
inline constexpr SInt32 iCountSetupPPDKeyTableFolioMain1M = 17;

// The detail view: set up once "DetailInfo" is embedded; refreshed at every
// update of the panel (the list rebuilt when the installed trays or the
// body's place changed, else redrawn); let go with the context.
OSStatus FolioDetailViewInitializeArgument(FolioPaneState* state, PMPrintSession session);
OSStatus FolioDetailViewUpdateArgument(FolioPaneState* state, PMPrintSession session);
void FolioDetailViewFinalize(FolioPaneState* state);

// The main panel's steps the dialogs call: the list browser made again with
// the item at position selected (0: the items stay), then its buttons'
// states.
void FolioMain1MUpdateBrowserArgument(SInt32 position, PMPrintSession session);
