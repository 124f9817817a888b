#include "PDECoreDialog.h"

#include "CFHelpers.h"
#include "PDEControlToolkit.h"
#include "PDECoreContext.h"
#include "PDEPreferences.h"

#include <new>

namespace {

// Everything of closing that follows the form's Close: keyboard focus,
// modal loop, handler, the 'Dsps' mark and the window.
void EndDialog(CoreDialog* dialog) {
    WindowRef window = dialog->window;
    dialog->window = nullptr;
    dialog->snapshot.reset();
    if (dialog->handler) RemoveEventHandler(dialog->handler);
    dialog->handler = nullptr;
    if (dialog->handlerUPP) DisposeEventHandlerUPP(dialog->handlerUPP);
    dialog->handlerUPP = nullptr;
    if (!IsValidWindowPtr(window)) return;
    ClearKeyboardFocus(window);
    QuitAppModalLoopForWindow(window);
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
        dialog->vtable->Close(dialog->data, window);
        if (dialog->window != window) return;  // it closed itself meanwhile
    }
    if (dialog->snapshot && dialog->vtable && dialog->vtable->LoadData) {
        CFMutableDictionaryRef snapshot = dialog->snapshot;
        WindowRef window = IsValidWindowPtr(dialog->window) ? dialog->window : nullptr;
        dialog->vtable->LoadData(dialog->data, window, snapshot, kPDETargetModelDictionary);
    }
    if (dialog->window) EndDialog(dialog);
}

}  // namespace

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

Boolean CoreDialogIsSaved(CoreDialog* dialog) {
    if (!dialog || !dialog->vtable || !dialog->vtable->IsSaved) return false;
    return dialog->vtable->IsSaved(dialog->data);
}

OSStatus CoreDialogOpenArgument(CoreDialog* dialog, SInt32 parameter, const CFStringRef& title,
                                PMPrintSession session) {
    if (!dialog) return kPDEParamErr;
    if (dialog->window) return kPDENoErr;
    dialog->result = kCoreDialogResultNone;
    WindowRef window = nullptr;
    OSStatus err = MyCreateWindowFromNib(dialog->nibName, dialog->windowName, &window);
    if (err != kPDENoErr) return err;
    if (!window) return kPDEParamErr;
    dialog->window = window;
    const DialogVTable* vt = dialog->vtable;
    if (vt->Open) {
        OSStatus status = vt->Open(dialog->data, window, parameter);
        if (status != kPDENoErr) {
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
    dialog->snapshot = CFDictionaryCreateMutable();
    if (vt->SaveData) {
        CFMutableDictionaryRef snapshot = dialog->snapshot;
        vt->SaveData(dialog->data, window, snapshot, kPDETargetModelDictionary);
    }
    if (dialog->window != window) return kPDENoErr;
    dialog->handlerUPP = NewEventHandlerUPP(CoreDialogCommandEvent);
    EventTypeSpec eventType{kEventClassCommand, kEventCommandProcess};
    InstallEventHandler(GetWindowEventTarget(window), dialog->handlerUPP, 1, &eventType, dialog, &dialog->handler);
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
    if (dialog->result == kCoreDialogResultCancel && dialog->snapshot && vt->LoadData) {
        CFMutableDictionaryRef snapshot = dialog->snapshot;
        vt->LoadData(dialog->data, window, snapshot, kPDETargetModelDictionary);
    }
    dialog->snapshot.reset();
    if (dialog->result == kCoreDialogResultOK && vt->SaveData) {
        if (CFMutableDictionaryRef user = CreateUserPListDictionaryArgument(dialog->session)) {
            vt->SaveData(dialog->data, window, user, kPDETargetUserPList);
            WriteUserPlistDictionaryArgument(dialog->session, user);
        }
    }
    if (dialog->window == window) EndDialog(dialog);
    return kPDENoErr;
}

OSStatus CoreDialogCommandEvent(EventHandlerCallRef, EventRef event, void* userData) {
    auto* dialog = static_cast<CoreDialog*>(userData);
    if (!dialog || !dialog->window) return kPDEEventNotHandled;
    const DialogVTable* vt = dialog->vtable;
    WindowRef window = dialog->window;
    const UInt32 command = UIGetEventCommand(event);
    if (UICommandDismisses(command)) {
        dialog->result = kCoreDialogResultCancel;
        CoreDialogClose(dialog);
        return kPDENoErr;
    }
    switch (command) {
    case kHICommandOK: {
        dialog->result = kCoreDialogResultOK;
        OSStatus status = vt->OnOK ? vt->OnOK(dialog->data, window) : kPDENoErr;
        if (status == kPDENoErr && dialog->window == window) CoreDialogClose(dialog);
        return kPDENoErr;
    }
    case kCoreDialogCommandDefaults:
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

CFStringRef CustomDictGetDialogTypeKeyInTable(const CFDictionaryRef& paneGroup, const UIGroup* groups,
                                              SInt32 groupCount, SInt32 groupID) {
    if (!groups) return nullptr;
    for (SInt32 i = groupCount - 1; i >= 0; --i) {
        if (groups[i].groupID != groupID) continue;
        if (!groups[i].groupName) return nullptr;
        CFDictionaryRef entry = CFAsDictionary(CFDictionaryGetValue(paneGroup, groups[i].groupName->text));
        return CFAsString(CFDictionaryGetValue(entry, "DialogType"));
    }
    return nullptr;
}

SInt32 PDEFindPluginItem(const CFDictionaryRef& paneGroup, const PluginItem* items, SInt32 itemCount) {
    CFStringRef type = CustomDictGetPluginTypeKey(paneGroup);
    if (!type || !items) return -1;
    for (SInt32 i = itemCount - 1; i >= 0; --i)
        if (CFStringEqualTo(items[i].dialogType, type, false)) return i;
    return -1;
}

SInt32 PDEFindDialogItemKind(const UIGroup* group, const CFStringRef& dialogType) {
    if (!group || !group->items || !dialogType) return 0;
    for (SInt32 i = group->rowCount - 1; i >= 0; --i)
        if (CFStringEqualTo(group->items[i].dialogType, dialogType, false)) return group->items[i].kindID;
    return 0;
}

const DialogItem* PDEFindDialogItem(const UIGroup* group, SInt32 kindID) {
    if (!group || !group->items || kindID == 0) return nullptr;
    for (SInt32 i = 0; i < group->rowCount; ++i)
        if (group->items[i].kindID == kindID) return &group->items[i];
    return nullptr;
}

OSStatus PDECreateUIGroupDialogs(void* paneContext, const UIGroup* groups, SInt32 groupCount,
                                 const CFDictionaryRef& paneGroup, const CFStringRef& nibName,
                                 PMPrintSession session) {
    if (!paneContext || !groups) return kPDEParamErr;
    OSStatus first = kPDENoErr;
    auto* base = static_cast<char*>(paneContext);
    for (SInt32 g = 0; g < groupCount; ++g) {
        const UIGroup& group = groups[g];
        CFStringRef type = CustomDictGetDialogTypeKeyInTable(paneGroup, groups, groupCount, group.groupID);
        SInt32 kind = PDEFindDialogItemKind(&group, type);
        *reinterpret_cast<SInt32*>(base + group.kindOffset) = kind;
        auto** slot = reinterpret_cast<CoreDialog**>(base + group.dialogOffset);
        *slot = nullptr;
        const DialogItem* item = PDEFindDialogItem(&group, kind);
        const DialogVTable* vt = item && item->getVTable ? item->getVTable() : nullptr;
        if (!vt) {
            // A form that is not built: the group is absent.
            *reinterpret_cast<SInt32*>(base + group.kindOffset) = 0;
            continue;
        }
        OSStatus status = CoreDialogCreateDataArgument(slot, kind, nibName, item->windowName, vt, session);
        if (status != kPDENoErr && first == kPDENoErr) first = status;
    }
    return first;
}

CoreDialog* PDEGetUIGroupDialog(void* paneContext, const UIGroup& group) {
    if (!paneContext) return nullptr;
    return *reinterpret_cast<CoreDialog**>(static_cast<char*>(paneContext) + group.dialogOffset);
}

void PDEDeleteUIGroupDialogs(void* paneContext, const UIGroup* groups, SInt32 groupCount) {
    if (!paneContext || !groups) return;
    auto* base = static_cast<char*>(paneContext);
    for (SInt32 g = 0; g < groupCount; ++g) {
        auto** slot = reinterpret_cast<CoreDialog**>(base + groups[g].dialogOffset);
        if (*slot) CoreDialogDeleteData(*slot);
        *slot = nullptr;
    }
}
