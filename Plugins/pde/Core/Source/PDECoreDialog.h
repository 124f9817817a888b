// Panel forms and the sub-dialog frame.  Which main-panel form and which
// sub-dialog forms a print queue gets is named by the DialogType entries of
// the pane's group in PDECustomize.plist; the pane keeps static tables that
// map those names to the forms' operation tables.  CoreDialog runs any
// sub-dialog form as an app-modal window: it makes the form's data, opens
// the window from the pane's nib, takes a snapshot of the settings, runs the
// modal loop, hands the window's commands to the form, and on closing saves
// the form into the per-user preference file (OK) or puts the snapshot back
// (Cancel).
#pragma once

#include "PDECoreTypes.h"
#include "PDEScopedEventHandler.h"
#include "UI/UIToolkit.h"

#include <cstddef>
#include <span>
#include <string_view>

using PDEPanelRecord = void*;
using PDEDialogData = void*;

// The operations of one main-panel form, in the order of the pane's
// PluginVTable.  Any slot may be empty.
struct MainPanelVTable {
    OSStatus (*CreateData)(PDEPanelRecord* outRecord, PMPrintSession session);
    OSStatus (*DeleteData)(PDEPanelRecord record);
    OSStatus (*OnEmbed)(PDEPanelRecord record, ControlRef paneArea, ControlRef detailGroup);
    OSStatus (*OnOpen)(PDEPanelRecord record, SInt32 value);
    OSStatus (*OnClose)(PDEPanelRecord record);
    OSStatus (*OnUpdate)(PDEPanelRecord record, int afterCoreButton);
    OSStatus (*OnOK)(PDEPanelRecord record);
    OSStatus (*OnReset)(PDEPanelRecord record);
    OSStatus (*Unused)(PDEPanelRecord record);
    OSStatus (*SaveData)(PDEPanelRecord record, const CFMutableDictionaryRef& dict, int target);
    OSStatus (*LoadData)(PDEPanelRecord record, const CFMutableDictionaryRef& dict, int target);
    OSStatus (*GetTitle)(PDEPanelRecord record, CFStringRef* title);
    OSStatus (*GetSummary)(PDEPanelRecord record, const CFMutableArrayRef& titles, const CFMutableArrayRef& values);
};

// A row of a pane's main key table.
struct PluginItem {
    SInt32 kindID = 0;
    std::string_view dialogType;  // "1M", "1MP" ...
    const MainPanelVTable* (*getVTable)() = nullptr;
};

// The operations of one sub-dialog form; any slot may be empty.
struct DialogVTable {
    OSStatus (*CreateData)(PDEDialogData* outData, PMPrintSession session);
    OSStatus (*DeleteData)(PDEDialogData data);
    OSStatus (*Open)(PDEDialogData data, WindowRef window, SInt32 parameter);  // nonzero refuses
    OSStatus (*Close)(PDEDialogData data, WindowRef window);                   // nonzero keeps it open
    OSStatus (*Update)(PDEDialogData data, WindowRef window);                  // never called by the frame
    OSStatus (*OnOK)(PDEDialogData data, WindowRef window);                    // nonzero keeps it open
    OSStatus (*OnReset)(PDEDialogData data, WindowRef window);
    OSStatus (*ShowHelp)(PDEDialogData data, WindowRef window);
    OSStatus (*SaveData)(PDEDialogData data, WindowRef window, const CFMutableDictionaryRef& dict, SInt32 target);
    OSStatus (*LoadData)(PDEDialogData data, WindowRef window, const CFMutableDictionaryRef& dict, SInt32 target);
    OSStatus (*GetTitle)(PDEDialogData data, CFStringRef* title);
    OSStatus (*GetSummary)(PDEDialogData data, const CFMutableArrayRef& titles, const CFMutableArrayRef& values,
                           SInt32 mode);
    Boolean (*IsSaved)(PDEDialogData data);
};

// One form of a group.  The closing row has kind 0 and DialogType "None".
struct DialogItem {
    SInt32 kindID = 0;
    std::string_view dialogType;
    std::string_view nibName;  // not used: every sub-dialog comes from the pane's nib
    std::string_view windowName;
    // The form's operations; none: the form is not built and its group is
    // absent.
    const DialogVTable* (*getVTable)() = nullptr;
    // Copies the ticket's values back into the form's records (none: none).
    void (*ticketSalvage)(PMPrintSession session) = nullptr;
    // Puts the form and the ticket back to the last confirmed settings after
    // a dialog ended other than with OK (none: none).
    void (*cancelSalvage)(PMPrintSession session) = nullptr;
};

// The closing row of a group's forms.
inline constexpr DialogItem kPDEDialogItemNone = {.kindID = 0, .dialogType = "None"};

struct CoreDialog;

// A row of a pane's UI-group table.  The pane's context keeps, for each row
// in table order, the chosen kind id and the group's CoreDialog.
struct UIGroup {
    SInt32 groupID = 0;
    std::string_view groupName;  // the group's key in the pane's PDECustomize.plist dictionary
    std::span<const DialogItem> items;  // the closing row included
};

// Results of a sub-dialog's last command.
enum : SInt16 {
    kCoreDialogResultNone = 0,
    kCoreDialogResultOK = 1,
    kCoreDialogResultCancel = 2,
    kCoreDialogResultDefaults = 3,
    kCoreDialogResultHelp = 4,
};
inline constexpr UInt32 kCoreDialogCommandDefaults = FourCC("DfLt");
inline constexpr UInt32 kCoreDialogCommandHelp = FourCC("HeLp");
// Set as reference constant on a sub-dialog window just before it is disposed.
inline constexpr SRefCon kCoreDialogDisposingRefCon = SRefCon(FourCC("Dsps"));

struct CoreDialog {
    const DialogVTable* vtable = nullptr;
    PDEDialogData data = nullptr;
    WindowRef window = nullptr;
    SInt16 result = kCoreDialogResultNone;
    CFStringRef nibName;
    CFStringRef windowName;
    CFMutableDictionaryRef snapshot;
    PMPrintSession session = nullptr;
    ScopedEventHandler handler;  // the window's commands, while it is open
    // The save of the per-user preference file after the last OK: 0, or the
    // failed save's status (the dialog is taken all the same, and an alert
    // has told the user).
    OSStatus saveStatus = kPDENoErr;
};

OSStatus CoreDialogCreateDataArgument(CoreDialog** outDialog, SInt32 kindID, const CFStringRef& nibName,
                                      const CFStringRef& windowName, const DialogVTable* vtable,
                                      PMPrintSession session);
OSStatus CoreDialogDeleteData(CoreDialog* dialog);
OSStatus CoreDialogSaveData(CoreDialog* dialog, const CFMutableDictionaryRef& dict, SInt32 target);
OSStatus CoreDialogLoadData(CoreDialog* dialog, const CFMutableDictionaryRef& dict, SInt32 target);
OSStatus CoreDialogGetTitle(CoreDialog* dialog, CFStringRef* title);
OSStatus CoreDialogGetSummary(CoreDialog* dialog, const CFMutableArrayRef& titles, const CFMutableArrayRef& values,
                              SInt32 mode);
Boolean CoreDialogIsSaved(CoreDialog* dialog);
OSStatus CoreDialogOpenArgument(CoreDialog* dialog, SInt32 parameter, const CFStringRef& title,
                                PMPrintSession session);
// Closes the open dialog: the form's Close; after Cancel the snapshot goes
// back, after OK the form is saved into the per-user file.  A save that
// fails there leaves the dialog taken (its values serve this print job) and
// tells the user with an alert; saveStatus keeps its status.
OSStatus CoreDialogClose(CoreDialog* dialog);
OSStatus CoreDialogCommandEvent(EventHandlerCallRef next, EventRef event, void* userData);

// "Main" / "DialogType" of a pane's group dictionary (borrowed), or none.
CFStringRef CustomDictGetPluginTypeKey(const CFDictionaryRef& paneGroup);
// [group name of the row with that id] / "DialogType", searched from the
// last row up; none when the table lacks the id or the entry is no
// dictionary or has no DialogType.  Each pane's CustomDictGetDialogTypeKey
// calls this with its own table.
CFStringRef CustomDictGetDialogTypeKeyInTable(const CFDictionaryRef& paneGroup, std::span<const UIGroup> groups,
                                              SInt32 groupID);

// The main-panel form named by the group's "Main" / "DialogType", compared
// without regard to case from the last row up: its row index, or -1 when
// there is no DialogType or no row matches (the pane cannot run).
SInt32 PDEFindPluginItem(const CFDictionaryRef& paneGroup, std::span<const PluginItem> items);
// The group's row named by DialogType (compared without regard to case from
// the last row up); none for no match or no DialogType.
const DialogItem* PDEFindDialogItemByType(const UIGroup& group, const CFStringRef& dialogType);
// The kind id of that row; 0 for "None", no match, or none.
SInt32 PDEFindDialogItemKind(const UIGroup& group, const CFStringRef& dialogType);
// The group's row of that kind id, or none.
const DialogItem* PDEFindDialogItem(const UIGroup& group, SInt32 kindID);
