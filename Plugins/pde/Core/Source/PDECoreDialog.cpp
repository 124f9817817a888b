/*
 * Runs a modal dialog made from a nib, with the form's behaviour supplied by a DialogVTable, and
 * finds plugin and dialog items by type or kind. Opening takes a snapshot of the form's settings,
 * installs the command handler and blocks in the modal loop. Commands arrive at
 * CoreDialogCommandEvent, which may close the dialog and so end the loop. Cancel loads the
 * snapshot back, while OK saves to the per-user file. A non-null dialog->window means open; the
 * form's callbacks may close the dialog themselves, so it is compared with a local copy after such
 * calls.
 */
#include "PDECoreDialog.h"

#include "CF/Bundle.h"
#include "CFHelpers.h"
#include "PDEControlToolkit.h"
#include "PDECoreContext.h"
#include "PDEPlugin.h"
#include "PDEPreferences.h"

#include <new>

namespace {

// Everything of closing that follows the form's Close: keyboard focus,
// modal loop, handler, the 'Dsps' mark and the window.
void EndDialog(CoreDialog* dialog) {
    WindowRef window = dialog->window;
    // Cleared before the teardown, so that code woken by the steps below finds the dialog closed
    // and does not end it a second time.
    dialog->window = nullptr;
    dialog->snapshot.reset();
    dialog->handler.reset();
    // The window may have gone away by itself; the dialog's own state is already reset by then,
    // and there is nothing left to dispose.
    if (!IsValidWindowPtr(window)) return;
    ClearKeyboardFocus(window);
    // Lets RunAppModalLoopForWindow in CoreDialogOpenArgument return. That function then finds
    // dialog->window cleared and knows that the dialog was closed properly.
    QuitAppModalLoopForWindow(window);
    // The mark has to be on the window before DisposeWindow, so that it can be seen while the
    // window is being taken down.
    SetWRefCon(window, kCoreDialogDisposingRefCon);
    DisposeWindow(window);
}

// Ends an open dialog as cancelled whatever the form says (its window went
// away, the modal loop ran out of input, or the frame is deleted): the form
// still gets its Close, so that it lets go of the window's controls, but
// cannot keep the window.
void EndDialogCancelled(CoreDialog* dialog) {
    dialog->result = kCoreDialogResultCancel;
    WindowRef window = dialog->window;
    if (dialog->vtable && dialog->vtable->Close && IsValidWindowPtr(window)) {
        // The status is ignored here, while in CoreDialogClose an error from the form keeps the
        // dialog open.
        dialog->vtable->Close(dialog->data, window);
        if (dialog->window != window) return;  // it closed itself meanwhile
    }
    if (dialog->snapshot && dialog->vtable && dialog->vtable->LoadData) {
        CFMutableDictionaryRef snapshot = dialog->snapshot;
        // Even when the window is gone the form's data gets its old settings back; the null window
        // tells the form that there are no controls to fill.
        WindowRef window = IsValidWindowPtr(dialog->window) ? dialog->window : nullptr;
        dialog->vtable->LoadData(dialog->data, window, snapshot, kPDETargetModelDictionary);
    }
    if (dialog->window) EndDialog(dialog);
}

// A per-user save after OK failed: the settings serve this print job, and
// the user hears that they were not kept for the next one.
void ShowSettingsNotSaved(OSStatus status, PMPrintSession session) {
    CFBundleRef bundle = PDECoreGetBundle();
    const char* reason = status == kPDEPListWritePermErr ? "SettingsNotSavedReadOnly" : "SettingsNotSavedFailed";
    MyShowAlertArgument(kAlertCautionAlert, CFBundleCopyLocalizedString(bundle, "SettingsNotSavedAlert", "Core"),
                        CFBundleCopyLocalizedString(bundle, reason, "Core"), 1, 1, nullptr, nullptr, nullptr, false,
                        session);
}

// DialogType values are matched without regard to case.
bool SameType(const CFStringRef& type, std::string_view row) { return CFStringEqualTo(type, CFSTR(row), false); }

}  // namespace

// When the form's CreateData fails, the dialog is still handed out along with the error, so the
// caller has to pass it to CoreDialogDeleteData in that case too. The earlier errors leave
// outDialog untouched.
OSStatus CoreDialogCreateDataArgument(CoreDialog** outDialog, SInt32, const CFStringRef& nibName,
                                      const CFStringRef& windowName, const DialogVTable* vtable,
                                      PMPrintSession session) {
    if (!outDialog || !nibName || !windowName || !vtable) return kPDEParamErr;
    auto* dialog = new (std::nothrow) CoreDialog;
    if (!dialog) return kPDEMemFullErr;
    dialog->vtable = vtable;
    dialog->nibName = CFStringCreateCopy(nibName);
    dialog->windowName = CFStringCreateCopy(windowName);
    if (!dialog->nibName || !dialog->windowName) {
        delete dialog;
        return kPDEParamErr;
    }
    OSStatus status = kPDENoErr;
    if (vtable->CreateData) status = vtable->CreateData(&dialog->data, session);
    dialog->session = session;
    *outDialog = dialog;
    return status;
}

// An open dialog is cancelled first, while the form's data still exists for its Close and
// LoadData. The form's DeleteData is called only for non-null data; its error is returned, but the
// dialog is freed regardless.
OSStatus CoreDialogDeleteData(CoreDialog* dialog) {
    if (!dialog) return kPDEParamErr;
    if (dialog->window) EndDialogCancelled(dialog);
    dialog->nibName.reset();
    dialog->windowName.reset();
    OSStatus status = kPDENoErr;
    if (dialog->data && dialog->vtable && dialog->vtable->DeleteData) status = dialog->vtable->DeleteData(dialog->data);
    delete dialog;
    return status;
}

// A form without SaveData has nothing to store, which counts as success. The window passed on is
// null while the dialog is closed, so the form then has to work from its data alone.
OSStatus CoreDialogSaveData(CoreDialog* dialog, const CFMutableDictionaryRef& dict, SInt32 target) {
    if (!dialog) return kPDEParamErr;
    if (!dialog->vtable || !dialog->vtable->SaveData) return kPDENoErr;
    return dialog->vtable->SaveData(dialog->data, dialog->window, dict, target);
}

OSStatus CoreDialogLoadData(CoreDialog* dialog, const CFMutableDictionaryRef& dict, SInt32 target) {
    if (!dialog) return kPDEParamErr;
    if (!dialog->vtable || !dialog->vtable->LoadData) return kPDENoErr;
    return dialog->vtable->LoadData(dialog->data, dialog->window, dict, target);
}

// Unlike saving and loading, a missing callback is an error here, because there would be no title
// to hand back.
OSStatus CoreDialogGetTitle(CoreDialog* dialog, CFStringRef* title) {
    if (!dialog || !title) return kPDEParamErr;
    if (!dialog->vtable || !dialog->vtable->GetTitle) return kPDERefused;
    return dialog->vtable->GetTitle(dialog->data, title);
}

OSStatus CoreDialogGetSummary(CoreDialog* dialog, const CFMutableArrayRef& titles, const CFMutableArrayRef& values,
                              SInt32 mode) {
    if (!dialog) return kPDEParamErr;
    if (!dialog->vtable || !dialog->vtable->GetSummary) return kPDENoErr;
    return dialog->vtable->GetSummary(dialog->data, titles, values, mode);
}

// False also stands for a missing dialog or callback, so it does not prove that there are unsaved
// changes.
Boolean CoreDialogIsSaved(CoreDialog* dialog) {
    if (!dialog || !dialog->vtable || !dialog->vtable->IsSaved) return false;
    return dialog->vtable->IsSaved(dialog->data);
}

// Returns only after the dialog has ended, because it runs the modal loop itself. The user's
// choice is in dialog->result; the returned status tells only about opening and the loop. For a
// dialog that is already open it returns success at once and leaves the running one alone.
OSStatus CoreDialogOpenArgument(CoreDialog* dialog, SInt32 parameter, const CFStringRef& title,
                                PMPrintSession session) {
    if (!dialog) return kPDEParamErr;
    if (dialog->window) return kPDENoErr;
    dialog->result = kCoreDialogResultNone;
    dialog->saveStatus = kPDENoErr;
    WindowRef window = nullptr;
    OSStatus err = MyCreateWindowFromNib(dialog->nibName, dialog->windowName, &window);
    if (err != kPDENoErr) return err;
    if (!window) return kPDEParamErr;
    dialog->window = window;
    const DialogVTable* vt = dialog->vtable;
    if (vt->Open) {
        OSStatus status = vt->Open(dialog->data, window, parameter);
        if (status != kPDENoErr) {
            // The form may have closed the dialog before reporting its error, and then the window
            // must not be disposed again. No handler or loop exists yet, so the full EndDialog is
            // not needed.
            if (dialog->window == window) {
                dialog->window = nullptr;
                SetWRefCon(window, kCoreDialogDisposingRefCon);
                DisposeWindow(window);
            }
            return status;
        }
    }
    // The form may have ended itself from inside its own Open.
    if (dialog->window != window) return kPDENoErr;
    // Taken after the form's Open, so it holds the settings the form starts with; these are what
    // Cancel brings back.
    dialog->snapshot = CFDictionaryCreateMutable();
    if (vt->SaveData) {
        CFMutableDictionaryRef snapshot = dialog->snapshot;
        vt->SaveData(dialog->data, window, snapshot, kPDETargetModelDictionary);
    }
    if (dialog->window != window) return kPDENoErr;
    static constexpr EventTypeSpec kCommand[] = {{kEventClassCommand, kEventCommandProcess}};
    // Installed after the snapshot, so a command that cancels finds something to restore. The
    // handler carries the dialog's address and must not outlive it; EndDialog removes it.
    dialog->handler = ScopedEventHandler(GetWindowEventTarget(window), CoreDialogCommandEvent, kCommand, dialog);
    // The session given for this opening decides the parent window, and the one from creation is
    // used only when none is given.
    AutoAdjustWindowBounds(window, PDECoreGetRootWindowArgument(session ? session : dialog->session));
    if (title) SetWindowTitleWithCFString(window, title);
    ShowWindow(window);
    BringToFront(window);
    SelectWindow(window);
    // The window may already have been closed by a handler it woke up.
    if (dialog->window != window) return kPDENoErr;
    OSStatus loop = RunAppModalLoopForWindow(window);
    if (dialog->window == window) {
        // The loop ended while the dialog was still open: its input ran out
        // or its window went away.  It ends as cancelled.
        EndDialogCancelled(dialog);
        return loop;
    }
    return kPDENoErr;
}

// Acts on dialog->result, which has to be set before the call: Cancel restores the snapshot, OK
// writes the per-user file, and other results do neither. An error from the form's Close is
// returned and leaves the dialog open.
OSStatus CoreDialogClose(CoreDialog* dialog) {
    if (!dialog) return kPDEParamErr;
    WindowRef window = dialog->window;
    if (!window) return kPDENoErr;
    const DialogVTable* vt = dialog->vtable;
    if (vt->Close) {
        OSStatus status = vt->Close(dialog->data, window);
        if (status != kPDENoErr) return status;
        if (dialog->window != window) return kPDENoErr;  // it closed itself meanwhile
    }
    // After Defaults and then Cancel the result is Cancel, so the form gets the settings from
    // opening and not the defaults.
    if (dialog->result == kCoreDialogResultCancel && dialog->snapshot && vt->LoadData) {
        CFMutableDictionaryRef snapshot = dialog->snapshot;
        vt->LoadData(dialog->data, window, snapshot, kPDETargetModelDictionary);
    }
    dialog->snapshot.reset();
    if (dialog->result == kCoreDialogResultOK && vt->SaveData) {
        if (CFMutableDictionaryRef user = CreateUserPListDictionaryArgument(dialog->session)) {
            vt->SaveData(dialog->data, window, user, kPDETargetUserPList);
            // The outcome stays in saveStatus for whoever opened the dialog. A failed write shows
            // an alert but does not keep the dialog open.
            dialog->saveStatus = PDECoreSaveUserPListArgument(dialog->session, user);
            // -50: no print dialog's context, so no file to keep them in.
            if (dialog->saveStatus == kPDEPListWritePermErr || dialog->saveStatus == kPDEPListIOErr)
                ShowSettingsNotSaved(dialog->saveStatus, dialog->session);
        }
    }
    // Checked again because the form's callbacks and the alert have run since the last check and
    // may have ended the dialog.
    if (dialog->window == window) EndDialog(dialog);
    return kPDENoErr;
}

// Commands it does not know, and any that come after the window is cleared, are reported as not
// handled, so that other handlers can have them.
OSStatus CoreDialogCommandEvent(EventHandlerCallRef, EventRef event, void* userData) {
    auto* dialog = static_cast<CoreDialog*>(userData);
    if (!dialog || !dialog->window) return kPDEEventNotHandled;
    const DialogVTable* vt = dialog->vtable;
    WindowRef window = dialog->window;
    const UInt32 command = UIGetEventCommand(event);
    // The event counts as handled even if the form's Close refuses and the dialog stays open.
    if (UICommandDismisses(command)) {
        dialog->result = kCoreDialogResultCancel;
        CoreDialogClose(dialog);
        return kPDENoErr;
    }
    switch (command) {
    case kHICommandOK: {
        dialog->result = kCoreDialogResultOK;
        // The form can refuse OK by returning an error: the dialog then stays open, and the next
        // command that sets a result overwrites this one. The window check covers a form that
        // closed itself in OnOK.
        OSStatus status = vt->OnOK ? vt->OnOK(dialog->data, window) : kPDENoErr;
        if (status == kPDENoErr && dialog->window == window) CoreDialogClose(dialog);
        return kPDENoErr;
    }
    case kCoreDialogCommandDefaults:
        // Defaults and Help leave the dialog open, so their result lasts only until the next such
        // command.
        dialog->result = kCoreDialogResultDefaults;
        if (vt->OnReset) vt->OnReset(dialog->data, window);
        return kPDENoErr;
    case kCoreDialogCommandHelp:
        dialog->result = kCoreDialogResultHelp;
        if (vt->ShowHelp) vt->ShowHelp(dialog->data, window);
        return kPDENoErr;
    default: return kPDEEventNotHandled;
    }
}

CFStringRef CustomDictGetPluginTypeKey(const CFDictionaryRef& paneGroup) {
    CFDictionaryRef main = CFAsDictionary(CFDictionaryGetValue(paneGroup, "Main"));
    return CFAsString(CFDictionaryGetValue(main, "DialogType"));
}

// Searches from the end, so the last of several groups with the same ID counts. If that group has
// no name the answer is null, and earlier ones are not tried.
CFStringRef CustomDictGetDialogTypeKeyInTable(const CFDictionaryRef& paneGroup, std::span<const UIGroup> groups,
                                              SInt32 groupID) {
    // The index is unsigned, so it is tested before it is lowered: three groups are visited as 2,
    // 1, 0, and an empty table is skipped.
    for (size_t i = groups.size(); i-- > 0;) {
        if (groups[i].groupID != groupID) continue;
        if (groups[i].groupName.empty()) return nullptr;
        CFDictionaryRef entry = CFAsDictionary(CFDictionaryGetValue(paneGroup, groups[i].groupName));
        return CFAsString(CFDictionaryGetValue(entry, "DialogType"));
    }
    return nullptr;
}

// Gives the position in items, or -1 when the pane group has no type or no row matches. A type
// found at 1 and 4 gives 4.
SInt32 PDEFindPluginItem(const CFDictionaryRef& paneGroup, std::span<const PluginItem> items) {
    CFStringRef type = CustomDictGetPluginTypeKey(paneGroup);
    if (!type) return -1;
    for (size_t i = items.size(); i-- > 0;)
        if (SameType(type, items[i].dialogType)) return SInt32(i);
    return -1;
}

// The result points into the group's own items and is valid only as long as they are. The last
// match wins.
const DialogItem* PDEFindDialogItemByType(const UIGroup& group, const CFStringRef& dialogType) {
    if (!dialogType) return nullptr;
    for (size_t i = group.items.size(); i-- > 0;)
        if (SameType(dialogType, group.items[i].dialogType)) return &group.items[i];
    return nullptr;
}

// 0 means that no item was found, which is why PDEFindDialogItem turns away kind 0 before
// searching.
SInt32 PDEFindDialogItemKind(const UIGroup& group, const CFStringRef& dialogType) {
    const DialogItem* item = PDEFindDialogItemByType(group, dialogType);
    return item ? item->kindID : 0;
}

// Searches forward, so the first of several items with the same kind is returned, while the search
// by type returns the last.
const DialogItem* PDEFindDialogItem(const UIGroup& group, SInt32 kindID) {
    if (kindID == 0) return nullptr;
    for (const DialogItem& item : group.items)
        if (item.kindID == kindID) return &item;
    return nullptr;
}
