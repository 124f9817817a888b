// The Output pane: its plug-in context, its UI groups and the functions its
// panel, dialogs and detail views share.
#pragma once

#include "PDECoreDialog.h"
#include "PDECoreTypes.h"
#include "UI/UIDataBrowser.h"

#include <cstddef>

// UI group ids of the Output pane, as the detail views name them.
enum : SInt32 {
    kOutputGroupSecurePrint = 1,
    kOutputGroupStoreInBox = 2,
    kOutputGroupJobName = 3,
    kOutputGroupSendEmail = 4,
    kOutputGroupAuthentication = 5,
    kOutputGroupNameServer = 6,
    kOutputGroupAccountTrack = 7,
    kOutputGroupAdmin = 8,
    kOutputGroupServerSet = 9,
    kOutputGroupPopup = 10,
};
inline constexpr SInt32 kOutputDialogListCapacity = 11;

// One row of the detail-settings tree: a dialog's title (top row, id
// group x 100) or one of its settings (id group x 100 + 1, + 2 ...).
struct DBItem {
    SInt32 parentID = 0;  // 0 for a top row
    SInt32 itemID = 0;
    CFStringRef name;
    CFStringRef value;           // none for a top row
    DBItem* children = nullptr;  // owned
    SInt32 childCount = 0;
    Boolean opened = false;  // a top row whose rows the browser shows
};

// The modal detail-settings window ("DetailSet").
struct DetailSetDlgRecord {
    WindowRef window = nullptr;
    ControlRef title = nullptr;        // 3001
    ControlRef browser = nullptr;      // 3002
    ControlRef button3201 = nullptr;   // 3201
    ControlRef button3101 = nullptr;   // 3101
    ControlRef setButton = nullptr;    // 3003
    ControlRef openAll = nullptr;      // 3205
    ControlRef closeAll = nullptr;     // 3206
    SInt32 topCount = 0;
    DBItem* top = nullptr;  // owned
    DataBrowserItemID anchor = 0;
    Boolean selecting = false;
    PMPrintSession session = nullptr;
    EventHandlerUPP hitUPP = nullptr;
    EventHandlerRef hitHandlers[7] = {};
    EventHandlerUPP commandUPP = nullptr;
    EventHandlerRef commandHandler = nullptr;
};

// The read-only list in the core frame's detail group ("DetailInfo").
struct DetailViewRecord {
    ControlRef browser = nullptr;  // 2001 of the print window
    SInt32* list = nullptr;        // owned, kOutputDialogListCapacity entries
    SInt32 listCount = 0;
    DataBrowserItemID* rows = nullptr;  // owned
    SInt32 rowCount = 0;
    CFMutableArrayRef titles;  // per kept dialog: its title
    CFMutableArrayRef labels;  // per kept dialog: the array of its summary titles
    CFMutableArrayRef values;  // per kept dialog: the array of its summary values
};

struct OutputPluginContext {
    SInt32 mainKind = 0;
    PDEPanelRecord mainPanel = nullptr;
    const MainPanelVTable* mainVTable = nullptr;
    SInt32 securePrintKind = 0;
    CoreDialog* securePrint = nullptr;
    SInt32 storeInBoxKind = 0;
    CoreDialog* storeInBox = nullptr;
    SInt32 jobNameKind = 0;
    CoreDialog* jobName = nullptr;
    SInt32 accountTrackKind = 0;
    CoreDialog* accountTrack = nullptr;
    SInt32 authenticationKind = 0;
    CoreDialog* authentication = nullptr;
    SInt32 nameServerKind = 0;
    CoreDialog* nameServer = nullptr;
    SInt32 sendEmailKind = 0;
    CoreDialog* sendEmail = nullptr;
    SInt32 adminKind = 0;
    CoreDialog* admin = nullptr;
    SInt32 serverSetKind = 0;
    CoreDialog* serverSet = nullptr;
    SInt32 popupKind = 0;
    CoreDialog* popup = nullptr;
    DetailSetDlgRecord detailSet;
    DetailViewRecord detailView;
    SInt32 printMode = 0;
    PMPrintSession session = nullptr;
};

// The pane's context of the print session (none when the pane has none).
OutputPluginContext* OutputPluginGetContextArgument(PMPrintSession session);
// The group's CoreDialog, searched from the last table row up; none for an
// absent group or an id outside the table.
CoreDialog* OutputPluginGetDialogData(OutputPluginContext* context, SInt32 groupID);

// ---- the detail-settings window and the detail view
OSStatus DetailSetDlgOpenDialog(DetailSetDlgRecord* record, const SInt32* list, SInt32 count);
OSStatus DetailSetDlgInitDialog(DetailSetDlgRecord* record, WindowRef window, const SInt32* list, SInt32 count);
void DetailSetDlgUpdate(DetailSetDlgRecord* record);
OSStatus DetailViewInitializeArgument(DetailViewRecord* record, PMPrintSession session);
OSStatus DetailViewUpdateArgument(DetailViewRecord* record, const SInt32* list, SInt32 count,
                                  PMPrintSession session);
OSStatus DetailViewFinalize(DetailViewRecord* record);

// The pane's operations, handed to the core by the factory.
const PluginVTable* OutputPluginVTable();
