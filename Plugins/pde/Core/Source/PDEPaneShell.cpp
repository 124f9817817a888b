/*
 * Builds the context of one print dialog's pane from a constant descriptor and routes the core's
 * operations to the forms chosen for it. Creation reads the pane's group of the customization
 * list, picks a main form and fills one slot for each row of the group table; the later operations
 * work from those choices, while the salvage dispatch reads the list again. Slots and table rows
 * share one index, so both must keep the same length and order. A missing context, main form or
 * operation slot mostly ends in a quiet 0, so a refused pane can still be called and released.
 */
#include "PDEPaneShell.h"

#include "PDEControlToolkit.h"
#include "PDECoreContext.h"
#include "PDECoreFrame.h"
#include "PDEPreferences.h"

#include <new>

namespace {

PDEPaneShellContext* Ctx(PDEPaneContext context) { return static_cast<PDEPaneShellContext*>(context); }

// Looked up anew on each call by the session's product name and the pane's name. Creation and
// salvage both use it, so the two can see different contents if the list changes in between.
CFDictionaryRef PaneGroup(const PDEPaneDescriptor& descriptor, PMPrintSession session) {
    return MyPListCreateCustomInfoDictionary(PDECoreGetPPDProductNameArgument(session), CFSTR(descriptor.paneName));
}

// For each group in table order: the chosen kind and, for a present group,
// a new CoreDialog from the pane's nib.  A row whose form names no
// operation table counts as absent (kind 0).  A form's failing CreateData
// keeps its frame and is not reported.
void CreateGroupDialogs(PDEPaneShellContext* context, const CFDictionaryRef& paneGroup) {
    const PDEPaneDescriptor& descriptor = *context->descriptor;
    const CFStringRef nib = PDEPaneShellNibName(descriptor);
    // The same g indexes the descriptor's row and the context's slot, which holds because the
    // context's groups were resized to the table's length before this runs.
    for (size_t g = 0; g < descriptor.groups.size(); ++g) {
        const UIGroup& group = descriptor.groups[g];
        PDEPaneGroup& slot = context->groups[g];
        CFStringRef type = CustomDictGetDialogTypeKeyInTable(paneGroup, descriptor.groups, group.groupID);
        const DialogItem* item = PDEFindDialogItem(group, PDEFindDialogItemKind(group, type));
        const DialogVTable* vtable = item && item->getVTable ? item->getVTable() : nullptr;
        // Leaving the slot untouched keeps its defaults, kind 0 and no dialog, which is what the
        // lookups and walks below take for an absent group.
        if (!vtable) continue;
        // The kind is stored apart from the dialog, so PDEPaneShellGetGroupKind reports the chosen
        // form whatever the creation on the next line gives.
        slot.kind = item->kindID;
        // The address of slot.dialog points into the context's vector, so that vector must not be
        // resized while a dialog is being made.
        CoreDialogCreateDataArgument(&slot.dialog, slot.kind, nib, CFSTR(item->windowName), vtable, context->session);
    }
}

// Visits the slots in table order and skips those without a dialog, so the callbacks need no null
// check.
template <typename F>
void ForEachDialog(PDEPaneShellContext* context, F&& f) {
    for (PDEPaneGroup& group : context->groups)
        if (group.dialog) f(group.dialog);
}

// The index of the group's row, searched from the last up; -1 for none.
SInt32 GroupIndex(const PDEPaneShellContext* context, SInt32 groupID) {
    const auto& groups = context->descriptor->groups;
    // The test comes before the decrement, so an unsigned i never runs below 0: three rows are
    // visited as 2, 1, 0 and an empty table not at all. If an id stands twice, the later row wins:
    // for ids 5, 7, 5 a search for 5 gives 2.
    for (size_t i = groups.size(); i-- > 0;)
        if (groups[i].groupID == groupID) return SInt32(i);
    return -1;
}

}  // namespace

// ---------------------------------------------------------------- the PluginVTable

OSStatus PDEPaneShellCreateContext(const PDEPaneDescriptor* descriptor, PDEPaneContext* out, PMPrintSession session) {
    // Both early errors leave *out untouched, so the caller has no context to release after them.
    if (!out || !descriptor) return kPDEParamErr;
    auto* context = new (std::nothrow) PDEPaneShellContext;
    if (!context) return kPDEMemFullErr;
    context->descriptor = descriptor;
    context->session = session;
    // Sized once, here, and not resized again in the shell's operations. Each slot starts as kind
    // 0 without a dialog, so lookups by group work even before the dialogs are made.
    context->groups.resize(descriptor->groups.size());
    // From here the context is the core's, also when the pane is refused:
    // it is released with the print dialog.
    *out = context;
    CFDictionaryRef paneGroup = PaneGroup(*descriptor, session);
    if (descriptor->detailSettings) {
        context->detail = std::make_unique<PDEDetailSettings>();
        // The settings window and the detail view share one parameter block. It belongs to the
        // descriptor, so it must outlive the context.
        context->detail->window.params = descriptor->detailSettings;
        context->detail->view.params = descriptor->detailSettings;
    }

    const bool stateFirst = descriptor->stateTime == PDEPaneStateTime::beforeMainForm;
    if (descriptor->createState && stateFirst) {
        OSStatus err = descriptor->createState(context, paneGroup, session);
        // Refused this early, the context has no main form yet, so the forwarding operations
        // answer 0 and the release has no main record to delete.
        if (err) return err;
    }
    // Refusal is the starting answer; it is replaced only when a row with a nonzero kind is found.
    // A row of kind 0 is treated like no row at all.
    OSStatus result = kPDERefused;
    const SInt32 row = PDEFindPluginItem(paneGroup, descriptor->mainForms);
    if (row >= 0 && descriptor->mainForms[size_t(row)].kindID != 0) {
        const PluginItem& item = descriptor->mainForms[size_t(row)];
        context->mainKind = item.kindID;
        context->mainVTable = item.getVTable ? item.getVTable() : nullptr;
        // A form without an operation table or without CreateData counts as made: the answer is 0
        // and the group dialogs follow.
        result = context->mainVTable && context->mainVTable->CreateData
                     ? context->mainVTable->CreateData(&context->mainRecord, session)
                     : kPDENoErr;
    }
    // The late state step runs even if the main form was refused or failed. Its own error replaces
    // the earlier answer, while a 0 from it does not turn a refusal into success.
    if (descriptor->createState && !stateFirst) {
        OSStatus err = descriptor->createState(context, paneGroup, session);
        if (err) result = err;
    }
    if (result == kPDENoErr) CreateGroupDialogs(context, paneGroup);
    return result;
}

// Takes the parts down from the main form to the pane's state. The context is freed here, so the
// caller must drop its pointer and call this once for each context.
OSStatus PDEPaneShellReleaseContext(PDEPaneContext pane) {
    PDEPaneShellContext* context = Ctx(pane);
    if (!context) return kPDENoErr;
    // The record can be none when the pane was refused or CreateData failed, so it is tested as
    // well as the operation slot.
    if (context->mainVTable && context->mainVTable->DeleteData && context->mainRecord)
        context->mainVTable->DeleteData(context->mainRecord);
    context->mainRecord = nullptr;
    if (context->detail) DetailViewFinalize(&context->detail->view);
    // Called whether or not the shell made a detail object, because a pane may embed a detail view
    // of its own through embedDetail alone.
    if (context->descriptor->releaseDetail) context->descriptor->releaseDetail(context);
    for (PDEPaneGroup& group : context->groups) {
        if (group.dialog) CoreDialogDeleteData(group.dialog);
        // Clearing the slot makes a lookup during the rest of the teardown see an absent group
        // instead of a freed dialog.
        group = PDEPaneGroup{};
    }
    // Dropped explicitly before the delete, so that the state's destructor runs while the context
    // is still whole.
    context->state.reset();
    delete context;
    return kPDENoErr;
}

OSStatus PDEPaneShellOnEmbed(PDEPaneContext pane, ControlRef paneArea, ControlRef detailGroup) {
    PDEPaneShellContext* context = Ctx(pane);
    if (!context || !context->mainVTable) return kPDENoErr;
    if (context->mainVTable->OnEmbed) {
        // A failure of the main form ends the embedding whatever detailFailureCounts says; that
        // flag covers only the detail steps further down.
        OSStatus err = context->mainVTable->OnEmbed(context->mainRecord, paneArea, detailGroup);
        if (err) return err;
    }
    // A dialog without a detail area is a normal case: the main form is embedded and the answer is
    // 0.
    if (!detailGroup) return kPDENoErr;
    const PDEPaneDescriptor& descriptor = *context->descriptor;
    const bool counts = descriptor.detailFailureCounts;
    if (!descriptor.detailLayout.empty()) {
        OSStatus err =
            EmbedControlsFromNib(PDEPaneShellNibName(descriptor), CFSTR(descriptor.detailLayout), detailGroup);
        // When failures count, the first one stops the steps after it. When they do not, each
        // later step still runs after a failed one.
        if (err && counts) return err;
    }
    if (context->detail) {
        OSStatus err = DetailViewInitializeArgument(&context->detail->view, context->session);
        if (err && counts) return err;
    }
    if (descriptor.embedDetail) {
        OSStatus err = descriptor.embedDetail(context, detailGroup);
        if (err && counts) return err;
    }
    return kPDENoErr;
}

OSStatus PDEPaneShellOnOpen(PDEPaneContext pane, SInt32 value) {
    PDEPaneShellContext* context = Ctx(pane);
    if (!context || !context->mainVTable || !context->mainVTable->OnOpen) return kPDENoErr;
    return context->mainVTable->OnOpen(context->mainRecord, value);
}

OSStatus PDEPaneShellOnClose(PDEPaneContext pane) {
    PDEPaneShellContext* context = Ctx(pane);
    if (!context || !context->mainVTable || !context->mainVTable->OnClose) return kPDENoErr;
    return context->mainVTable->OnClose(context->mainRecord);
}

OSStatus PDEPaneShellOnUpdate(PDEPaneContext pane, int flag) {
    PDEPaneShellContext* context = Ctx(pane);
    if (!context || !context->mainVTable || !context->mainVTable->OnUpdate) return kPDENoErr;
    // Without an embedded frame the form is not called at all, which also makes the update at the
    // start of a save do nothing then.
    if (!PDECoreIsEmbededArgument(context->session)) return kPDENoErr;
    return context->mainVTable->OnUpdate(context->mainRecord, flag);
}

OSStatus PDEPaneShellOnOK(PDEPaneContext pane) {
    PDEPaneShellContext* context = Ctx(pane);
    if (!context) return kPDENoErr;
    // The pane's own check replaces the main form's instead of adding to it, and it runs even if
    // no main form was chosen. A pane that wants both must call the form itself.
    if (context->descriptor->onOK) return context->descriptor->onOK(context);
    if (!context->mainVTable || !context->mainVTable->OnOK) return kPDENoErr;
    return context->mainVTable->OnOK(context->mainRecord);
}

OSStatus PDEPaneShellOnReset(PDEPaneContext pane) {
    PDEPaneShellContext* context = Ctx(pane);
    if (!context || !context->mainVTable || !context->mainVTable->OnReset) return kPDENoErr;
    return context->mainVTable->OnReset(context->mainRecord);
}

OSStatus PDEPaneShellSaveData(PDEPaneContext pane, const CFMutableDictionaryRef& dict, int target) {
    PDEPaneShellContext* context = Ctx(pane);
    if (!context || !context->mainVTable) return kPDENoErr;
    // Updating first lets the main form settle its values before they are written; a panel built
    // on PDEPanelShape takes the ticket's values into its records there. The update's answer is
    // dropped, so it cannot stop the save.
    PDEPaneShellOnUpdate(pane, PDECoreIsOpenPDEArgument(context->session) ? 1 : 0);
    OSStatus result = context->mainVTable->SaveData
                          ? context->mainVTable->SaveData(context->mainRecord, dict, target)
                          : kPDENoErr;
    // A dialog that could not store a value makes the answer when the main
    // form's is 0.
    if (context->descriptor->dialogsSaveAndLoad)
        ForEachDialog(context, [&](CoreDialog* dialog) {
            // Each dialog is saved even after an earlier failure, and the first nonzero answer is
            // kept: with 0 from the main form and 0, -1, -2 from three dialogs the result is -1.
            const OSStatus status = CoreDialogSaveData(dialog, dict, target);
            if (result == kPDENoErr) result = status;
        });
    return result;
}

OSStatus PDEPaneShellLoadData(PDEPaneContext pane, const CFMutableDictionaryRef& dict, int target) {
    PDEPaneShellContext* context = Ctx(pane);
    if (!context || !context->mainVTable) return kPDENoErr;
    // Runs before any form reads the dictionary, so the step can still adjust the dictionary or
    // the pane's state for them.
    if (context->descriptor->beforeLoad) context->descriptor->beforeLoad(context, dict, target);
    OSStatus result = context->mainVTable->LoadData
                          ? context->mainVTable->LoadData(context->mainRecord, dict, target)
                          : kPDENoErr;
    // Unlike saving, loading ignores what the dialogs answer; the result is the main form's alone.
    if (context->descriptor->dialogsSaveAndLoad)
        ForEachDialog(context, [&](CoreDialog* dialog) { CoreDialogLoadData(dialog, dict, target); });
    // Comes last so that the core's update meets main form and dialogs that are all loaded. It is
    // skipped while the pane is closed.
    if (PDECoreIsOpenPDEArgument(context->session)) PDECoreUpdateArgument(0, context->session);
    return result;
}

OSStatus PDEPaneShellGetTitle(PDEPaneContext pane, CFStringRef* title) {
    PDEPaneShellContext* context = Ctx(pane);
    if (!context || !context->mainVTable || !context->mainVTable->GetTitle) return kPDENoErr;
    return context->mainVTable->GetTitle(context->mainRecord, title);
}

OSStatus PDEPaneShellGetSummary(PDEPaneContext pane, const CFMutableArrayRef& titles,
                                const CFMutableArrayRef& values) {
    PDEPaneShellContext* context = Ctx(pane);
    if (!context) return kPDENoErr;
    if (context->mainVTable && context->mainVTable->GetSummary)
        context->mainVTable->GetSummary(context->mainRecord, titles, values);
    // The dialogs are asked even when there is no main form, since this part depends only on the
    // slots and the descriptor's flag.
    if (context->descriptor->dialogsInSummary)
        ForEachDialog(context, [&](CoreDialog* dialog) { CoreDialogGetSummary(dialog, titles, values, 0); });
    return kPDENoErr;
}

// ---------------------------------------------------------------- for the forms

PDEPaneShellContext* PDEPaneShellGetContextArgument(PMPrintSession session) {
    // Only a pane on the shell has a shell context.
    const PluginVTable* vtable = PDECoreGetPaneVTableArgument(session);
    // The release function identifies a shell pane because it is the same for all of them, while
    // the create function is instantiated for each descriptor. The cast below is valid only after
    // this test, as another pane's context has a different type.
    if (!vtable || vtable->ReleaseContext != PDEPaneShellReleaseContext) return nullptr;
    return static_cast<PDEPaneShellContext*>(PDECoreGetPaneContextArgument(session));
}

// A missing context is accepted and gives none, so callers can pass on a failed context lookup
// without testing it first.
CoreDialog* PDEPaneShellGetDialogData(PDEPaneShellContext* context, SInt32 groupID) {
    const SInt32 i = context ? GroupIndex(context, groupID) : -1;
    return i >= 0 ? context->groups[size_t(i)].dialog : nullptr;
}

CoreDialog* PDEPaneShellGetDialogArgument(PMPrintSession session, SInt32 groupID) {
    return PDEPaneShellGetDialogData(PDEPaneShellGetContextArgument(session), groupID);
}

SInt32 PDEPaneShellGetGroupKind(PDEPaneShellContext* context, SInt32 groupID) {
    const SInt32 i = context ? GroupIndex(context, groupID) : -1;
    return i >= 0 ? context->groups[size_t(i)].kind : 0;
}

SInt32 PDEPaneShellGetUIGroupID(const PDEPaneDescriptor& descriptor, SInt16 index) {
    // The sign is tested before the conversion, since a negative index would turn into a huge
    // size_t.
    return index >= 0 && size_t(index) < descriptor.groups.size() ? descriptor.groups[size_t(index)].groupID : 0;
}

SInt32 PDEPaneShellGetDialogGroupCount(const PDEPaneDescriptor& descriptor) {
    return SInt32(descriptor.groups.size());
}

CFStringRef PDEPaneShellNibName(const PDEPaneDescriptor& descriptor) {
    // An empty nibName means that the nib is called like the pane, so a descriptor needs the field
    // only where the two differ.
    return CFSTR(descriptor.nibName.empty() ? descriptor.paneName : descriptor.nibName);
}

void PDEPaneShellSalvageArgument(PMPrintSession session, Boolean cancel) {
    PDEPaneShellContext* context = PDEPaneShellGetContextArgument(session);
    if (!context) return;
    const PDEPaneDescriptor& descriptor = *context->descriptor;
    CFDictionaryRef paneGroup = PaneGroup(descriptor, session);
    if (!paneGroup) return;
    for (const UIGroup& group : descriptor.groups) {
        CFStringRef type = CustomDictGetDialogTypeKeyInTable(paneGroup, descriptor.groups, group.groupID);
        const DialogItem* item = PDEFindDialogItemByType(group, type);
        // A type that matches no row, or a row of kind 0, has nothing to salvage; the walk goes on
        // with the next group.
        if (!item || item->kindID == 0) continue;
        // Only one of the two salvages runs in a call, and a row that lacks the asked one is
        // skipped without falling back to the other.
        if (auto salvage = cancel ? item->cancelSalvage : item->ticketSalvage) salvage(session);
    }
}
