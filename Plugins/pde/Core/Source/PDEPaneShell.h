// The pane shell: everything a pane's PluginVTable does that is not the
// pane's own, made from a descriptor.  It chooses the main-panel form and
// each UI group's dialog form from the pane's group of PDECustomize.plist,
// creates and releases them, forwards the core's operations to the main
// form, fans saving and loading out to the group dialogs, sets up the
// detail group, and keeps the pane's own state.  A pane is then its
// descriptor, its tables and its forms:
//
//     constexpr PDEPaneDescriptor kOutputPane = {
//         .paneName = "Output",
//         .mainForms = kOutputMainKeyTable,
//         .groups = kOutputUIGroups,
//         .detailLayout = "DetailInfo",
//         .detailSettings = &kOutputDetailSettings,
//         ...
//     };
//     const PluginVTable* OutputPluginVTable() { return PDEPaneShellVTable<kOutputPane>(); }
//
// The context the shell makes for a print dialog is the core's pane context
// of that dialog (PDEPaneShellGetContextArgument).
#pragma once

#include "PDECoreDialog.h"
#include "PDECoreTypes.h"
#include "PDEDetailSettings.h"

#include <cups/ppd.h>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

struct PDEPaneShellContext;

// State of a pane's own (a tray model, a profile context, a print mode),
// made by the descriptor's createState and released after everything else.
struct PDEPaneState {
    virtual ~PDEPaneState() = default;
};

// When the pane's own state is made: before the main form is chosen (it
// stays when the pane is refused), or after the main form's step, whatever
// that gave.
enum class PDEPaneStateTime { beforeMainForm, afterMainForm };

struct PDEPaneDescriptor {
    std::string_view paneName;  // the pane's group in PDECustomize.plist
    std::string_view nibName;   // every window of the pane (empty: the pane name)
    std::span<const PluginItem> mainForms;
    std::span<const UIGroup> groups;  // the order of every walk over the groups

    // Whether the pane loads and saves settings at all: a pane without
    // leaves the core's LoadData or SaveData slot empty, so that the core
    // skips that direction of a Sync (and writes no per-user file for it).
    Boolean loadsSettings = true;
    Boolean savesSettings = true;
    // SaveData and LoadData reach each group dialog after the main form
    // (false: the main form only).
    Boolean dialogsSaveAndLoad = true;
    // GetSummary adds each group dialog's summary (mode 0) after the main
    // form's.
    Boolean dialogsInSummary = false;

    // The pane's own state (none: none).  Sets the context's state; a
    // nonzero answer refuses the pane, and made after the main form it also
    // keeps the group dialogs from being made.
    OSStatus (*createState)(PDEPaneShellContext* context, const CFDictionaryRef& paneGroup,
                            PMPrintSession session) = nullptr;
    PDEPaneStateTime stateTime = PDEPaneStateTime::afterMainForm;

    // After the main form's OnEmbed: this window of the pane's nib is
    // embedded into the detail group (empty: none), the core's detail view
    // is set up when the pane has detailSettings, then embedDetail runs.
    std::string_view detailLayout;
    const PDEDetailSettingsParams* detailSettings = nullptr;
    OSStatus (*embedDetail)(PDEPaneShellContext* context, ControlRef detailGroup) = nullptr;
    // A failure of those steps is OnEmbed's answer (false: they are ignored).
    Boolean detailFailureCounts = false;
    // Lets go of the pane's own detail view, before the group dialogs go.
    void (*releaseDetail)(PDEPaneShellContext* context) = nullptr;

    // Operations of the pane's own.
    // The print-time check (none: the main form's OnOK).
    OSStatus (*onOK)(PDEPaneShellContext* context) = nullptr;
    // A step of LoadData before the forms load (none: none).
    void (*beforeLoad)(PDEPaneShellContext* context, const CFMutableDictionaryRef& dict, int target) = nullptr;
};

// One UI group of a print dialog's pane.
struct PDEPaneGroup {
    SInt32 kind = 0;               // the chosen form's kind id; 0 while absent
    CoreDialog* dialog = nullptr;  // owned; none while absent
};

// The pane context the shell makes for one print dialog.
struct PDEPaneShellContext {
    const PDEPaneDescriptor* descriptor = nullptr;
    PMPrintSession session = nullptr;
    SInt32 mainKind = 0;  // kind id of the chosen main form; 0 until chosen
    PDEPanelRecord mainRecord = nullptr;
    const MainPanelVTable* mainVTable = nullptr;
    std::vector<PDEPaneGroup> groups;  // by the descriptor's groups
    std::unique_ptr<PDEDetailSettings> detail;  // with the descriptor's detailSettings
    std::unique_ptr<PDEPaneState> state;

    template <typename T>
    T* stateAs() const {
        return static_cast<T*>(state.get());
    }
};

// ---- the pane's PluginVTable
//
// CreateContext hands out the context first, so that a refused pane's
// context is the core's to release; it answers -108 without memory, the
// state's refusal, -1 when "Main"/"DialogType" names no form, or the main
// form's CreateData result; the group dialogs are made only after a 0, and
// a form's failing CreateData keeps its frame.  ReleaseContext deletes the
// main form's record, the detail views, the group dialogs in table order
// and then the state.  OnEmbed runs the main form's, then (into the detail
// group) the layout, the core's detail view and embedDetail.  OnOpen,
// OnClose, OnReset, GetTitle and OnOK (unless the descriptor has its own)
// forward to the main form, an empty slot answering 0; OnUpdate forwards
// only while the core frame is embedded.  SaveData first runs OnUpdate
// (1 while the pane is open, else 0), then the main form's SaveData, whose
// answer it gives, then the dialogs'; LoadData runs beforeLoad, the main
// form's LoadData (its answer), the dialogs', and while the pane is open
// the core's update.  GetSummary answers 0 whatever the forms answer.

OSStatus PDEPaneShellCreateContext(const PDEPaneDescriptor* descriptor, PDEPaneContext* out, PMPrintSession session);
OSStatus PDEPaneShellReleaseContext(PDEPaneContext context);
OSStatus PDEPaneShellOnEmbed(PDEPaneContext context, ControlRef paneArea, ControlRef detailGroup);
OSStatus PDEPaneShellOnOpen(PDEPaneContext context, SInt32 value);
OSStatus PDEPaneShellOnClose(PDEPaneContext context);
OSStatus PDEPaneShellOnUpdate(PDEPaneContext context, int flag);
OSStatus PDEPaneShellOnOK(PDEPaneContext context);
OSStatus PDEPaneShellOnReset(PDEPaneContext context);
OSStatus PDEPaneShellSaveData(PDEPaneContext context, const CFMutableDictionaryRef& dict, int target);
OSStatus PDEPaneShellLoadData(PDEPaneContext context, const CFMutableDictionaryRef& dict, int target);
OSStatus PDEPaneShellGetTitle(PDEPaneContext context, CFStringRef* title);
OSStatus PDEPaneShellGetSummary(PDEPaneContext context, const CFMutableArrayRef& titles,
                                const CFMutableArrayRef& values);

template <const PDEPaneDescriptor& Pane>
OSStatus PDEPaneShellCreatePaneContext(PDEPaneContext* out, PMPrintSession session) {
    return PDEPaneShellCreateContext(&Pane, out, session);
}

// The one operation table of every pane on the shell (the descriptor is a
// constexpr value).
template <const PDEPaneDescriptor& Pane>
inline constexpr PluginVTable kPDEPaneShellVTable = {
    PDEPaneShellCreatePaneContext<Pane>,
    PDEPaneShellReleaseContext,
    PDEPaneShellOnEmbed,
    PDEPaneShellOnOpen,
    PDEPaneShellOnClose,
    PDEPaneShellOnUpdate,
    PDEPaneShellOnOK,
    PDEPaneShellOnReset,
    nullptr,
    Pane.savesSettings ? PDEPaneShellSaveData : nullptr,
    Pane.loadsSettings ? PDEPaneShellLoadData : nullptr,
    PDEPaneShellGetTitle,
    PDEPaneShellGetSummary,
};
template <const PDEPaneDescriptor& Pane>
const PluginVTable* PDEPaneShellVTable() {
    return &kPDEPaneShellVTable<Pane>;
}

// ---- what the pane's forms reach through the shell

// The shell's context of the print session's pane, or none.
PDEPaneShellContext* PDEPaneShellGetContextArgument(PMPrintSession session);
// The group's dialog (rows searched from the last up), or none for an absent
// group or an id outside the table.
CoreDialog* PDEPaneShellGetDialogData(PDEPaneShellContext* context, SInt32 groupID);
CoreDialog* PDEPaneShellGetDialogArgument(PMPrintSession session, SInt32 groupID);
// The group's chosen kind id; 0 for an absent group or an id outside the
// table.
SInt32 PDEPaneShellGetGroupKind(PDEPaneShellContext* context, SInt32 groupID);
// The group id of the table row at that index, 0 outside the table; the
// number of rows.
SInt32 PDEPaneShellGetUIGroupID(const PDEPaneDescriptor& descriptor, SInt16 index);
SInt32 PDEPaneShellGetDialogGroupCount(const PDEPaneDescriptor& descriptor);
// The pane's nib.
CFStringRef PDEPaneShellNibName(const PDEPaneDescriptor& descriptor);
// The PPD constraints of the print dialog that the main panel made (see
// PDEPanelShape), or none.
const ppd_const_t* PDEPaneShellGetPPDConstraints(PMPrintSession session, SInt32* count);
// The salvage dispatch: for each group, in table order, the row that the
// group's DialogType of PDECustomize.plist names now (not the one chosen at
// creation) runs its ticket salvage, or with cancel its cancel salvage,
// when it has one.  Nothing without the pane's group of PDECustomize.plist.
void PDEPaneShellSalvageArgument(PMPrintSession session, Boolean cancel);
