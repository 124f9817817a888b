// The two lists of a pane's dialog settings, both made from the dialogs'
// titles and summaries:
// - the detail-settings window: a modal window with a two-level tree
//   (dialog title, then its setting rows) from which any listed dialog can
//   be opened by a double-click or the Set button;
// - the detail view: a read-only list in the core frame's detail group that
//   shows the dialogs in force, refilled at every update of the main panel
//   while the view switch shows it.
// A pane hands its parameters: how it finds a group's dialog, the window's
// controls, how many groups a list holds, which labels of the view take a
// colon, and the rules of its own over which groups the tree shows.
#pragma once

#include "PDECoreDialog.h"
#include "PDECoreTypes.h"
#include "PDEScopedEventHandler.h"
#include "UI/UIDataBrowser.h"

#include <span>
#include <string_view>
#include <vector>

// One row of the detail-settings tree: a dialog's title (top row, id
// group x 100) or one of its settings (id group x 100 + 1, + 2 ...).
struct DBItem {
    SInt32 parentID = 0;  // 0 for a top row
    SInt32 itemID = 0;
    CFStringRef name;
    CFStringRef value;             // none for a top row
    std::vector<DBItem> children;  // a top row's settings
    Boolean opened = false;        // a top row whose rows the browser shows
};

// What a control of the detail-settings window does.
enum class PDEDetailControlRole { other, browser, setButton, openAll, closeAll };

// One control of the detail-settings window, bound by id.
struct PDEDetailControl {
    SInt32 controlID = 0;
    OSType kind = 0;
    PDEDetailControlRole role = PDEDetailControlRole::other;
};

struct PDEDetailSettingsParams {
    std::string_view windowName = "DetailSet";     // in the pane's nib
    std::span<const PDEDetailControl> controls;     // the window's controls
    SInt32 viewBrowserID = 2001;                    // the detail view's list in the print window
    SInt32 groupCapacity = 0;                       // group ids a list holds
    // The pane's dialog of a group (none: the pane shell's).
    CoreDialog* (*dialogOf)(PMPrintSession session, SInt32 groupID) = nullptr;
    // Whether the view's label of a group's summary row takes a colon (none:
    // every label does).
    Boolean (*labelColon)(SInt32 groupID, SInt32 row) = nullptr;
    // The pane's own rules (none: every group): whether the tree lists a
    // group, whether the tree opens its dialog, and a setting whose change
    // while a dialog ran makes the tree be built again.
    Boolean (*treeLists)(PMPrintSession session, SInt32 groupID) = nullptr;
    Boolean (*treeOpens)(PMPrintSession session, SInt32 groupID) = nullptr;
    Boolean (*treeState)(PMPrintSession session) = nullptr;
    // The view keeps its rows when a refill gives the same row ids (groups
    // and rows unchanged), and only draws their texts again (false: it adds
    // its rows afresh at every refill).
    Boolean keepsUnchangedRows = false;
};

// The modal detail-settings window.
struct DetailSetDlgRecord {
    const PDEDetailSettingsParams* params = nullptr;
    PMPrintSession session = nullptr;
    WindowRef window = nullptr;
    std::vector<ControlRef> controls;  // by the params' control list
    ControlRef browser = nullptr;
    ControlRef setButton = nullptr;
    std::vector<DBItem> top;
    DataBrowserItemID anchor = 0;
    Boolean selecting = false;
    // The group list of the last opening, so that the tree can be rebuilt
    // while the window is open.
    std::vector<SInt32> list;
    std::vector<ScopedEventHandler> hitHandlers;
    ScopedEventHandler commandHandler;
};

// The read-only list in the core frame's detail group.
struct DetailViewRecord {
    const PDEDetailSettingsParams* params = nullptr;
    ControlRef browser = nullptr;
    Boolean ready = false;                 // set up (DetailViewInitializeArgument)
    std::vector<SInt32> list;              // the kept groups, as group x 100
    std::vector<DataBrowserItemID> rows;
    CFMutableArrayRef titles;  // per kept dialog: its title
    CFMutableArrayRef labels;  // per kept dialog: the array of its summary titles
    CFMutableArrayRef values;  // per kept dialog: the array of its summary values
};

// Both lists of one print dialog's pane.
struct PDEDetailSettings {
    DetailSetDlgRecord window;
    DetailViewRecord view;
};

// ---- the detail-settings window
// Runs the window modally over the listed groups (at most the capacity) and
// returns when it is closed: 0; -1 while it is open already; the nib error
// when it cannot be made.
OSStatus DetailSetDlgOpenDialog(DetailSetDlgRecord* record, const SInt32* list, SInt32 count);
// Builds the tree of the listed groups and binds the window's controls and
// the browser's callbacks: 0.
OSStatus DetailSetDlgInitDialog(DetailSetDlgRecord* record, WindowRef window, const SInt32* list, SInt32 count);
// The Set button is enabled exactly while a row is selected.
void DetailSetDlgUpdate(DetailSetDlgRecord* record);

// ---- the detail view
// Binds the list of the print window and fills it: 0, or the error of
// finding the list.
OSStatus DetailViewInitializeArgument(DetailViewRecord* record, PMPrintSession session);
// Refills the list from the listed groups (at most the capacity); nothing
// before the core frame is embedded.  0.
OSStatus DetailViewUpdateArgument(DetailViewRecord* record, const SInt32* list, SInt32 count,
                                  PMPrintSession session);
// Lets go of the rows and texts; the record stays usable.  0.
OSStatus DetailViewFinalize(DetailViewRecord* record);

// ---- the tree (the window's rows)
void MySetupDBItem(DBItem* item, SInt32 parentID, SInt32 itemID, const CFStringRef& name, const CFStringRef& value);
// The item's children become the dialog's settings (summary mode 1); on a
// failed summary they are left as they were and the answer is false.
Boolean MySetupDBSubItemsWithDialog(DBItem* item, CoreDialog* dialog);
void MyClearDBItem(DBItem* item);
// Depth first; none for id 0.
DBItem* MyDBItemFindItem(std::span<DBItem> items, DataBrowserItemID itemID);
