/*
 * Runs a file chooser without drawing any file list: a dialog object holds the client's options,
 * event routine and outcome, and gets a window only while NavDialogRun is on the stack. The run
 * blocks in the app-modal loop until UIChooseFile or UICancelFileChooser, called while an input is
 * handled, records the user action and quits the loop. The client then hears of the action and the
 * end, and reads the outcome from the dialog, which lives until it is disposed of.
 */
#include "UI/UINavigation.h"

#include "UI/UIInternal.h"

#include <set>

// The path in chosen counts only while action is kNavUserActionChoose; an earlier run may have
// left it behind.
struct OpaqueNavDialogRef {
    NavDialogCreationOptions options;
    NavEventProcPtr proc = nullptr;
    void* userData = nullptr;
    WindowRef window = nullptr;
    std::string folder;
    UInt32 action = kNavUserActionNone;
    std::string chosen;
};

namespace {
std::set<NavDialogRef> gDialogs;

// Looks the pointer up without following it, so a handle already disposed of can be tested.
bool Live(NavDialogRef d) { return d && gDialogs.count(d); }

// The record is on the stack, so the client may use it only during the call.
void Send(NavDialogRef d, UInt32 message) {
    if (!d->proc) return;
    NavCBRec rec{d, d->window};
    d->proc(message, &rec, d->userData);
}
}  // namespace

OSStatus NavGetDefaultDialogCreationOptions(NavDialogCreationOptions* o) {
    if (!o) return kUIParamErr;
    *o = NavDialogCreationOptions{0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, kWindowModalityAppModal, nullptr};
    return kUINoErr;
}

// The caller owns the new dialog and ends it with NavDialogDispose. Null options mean the
// defaults.
OSStatus NavCreateGetFileDialog(const NavDialogCreationOptions* options, void*, NavEventProcPtr eventProc, void*,
                                void*, void* userData, NavDialogRef* out) {
    if (!out) return kUIParamErr;
    auto* d = new OpaqueNavDialogRef;
    if (options) d->options = *options;
    else NavGetDefaultDialogCreationOptions(&d->options);
    d->proc = eventProc;
    d->userData = userData;
    gDialogs.insert(d);
    *out = d;
    return kUINoErr;
}

OSStatus NavDialogRun(NavDialogRef d) {
    if (!Live(d)) return kUIParamErr;
    Rect r{0, 0, 400, 600};
    CreateNewWindow(kMovableModalWindowClass, 0, &r, &d->window);
    UISetWindowName(d->window, "NavGetFile");
    SetWindowTitleWithCFString(d->window, d->options.windowTitle);
    // Reset before the start message, so that a second run doesn't report the first one's action.
    d->action = kNavUserActionNone;
    Send(d, kNavCBStart);
    ShowWindow(d->window);
    SelectWindow(d->window);
    OSStatus r2 = RunAppModalLoopForWindow(d->window);
    // Sent however the loop ended; if the input ran out, the action is still none. The window
    // exists until both messages are through.
    Send(d, kNavCBUserAction);
    Send(d, kNavCBTerminate);
    DisposeWindow(d->window);
    d->window = nullptr;
    return r2;
}

UInt32 NavDialogGetUserAction(NavDialogRef d) { return Live(d) ? d->action : kNavUserActionNone; }

OSStatus NavDialogGetReply(NavDialogRef d, NavReplyRecord* reply) {
    if (!Live(d) || !reply) return kUIParamErr;
    reply->validRecord = d->action == kNavUserActionChoose;
    reply->path = reply->validRecord ? d->chosen : std::string();
    return kUINoErr;
}

OSStatus NavDisposeReply(NavReplyRecord* reply) {
    if (!reply) return kUIParamErr;
    *reply = NavReplyRecord{false, {}};
    return kUINoErr;
}

void NavDialogDispose(NavDialogRef d) {
    if (!Live(d)) return;
    gDialogs.erase(d);
    if (d->window) DisposeWindow(d->window);
    delete d;
}

WindowRef NavDialogGetWindow(NavDialogRef d) { return Live(d) ? d->window : nullptr; }

OSStatus NavCustomControl(NavDialogRef d, UInt32 selector, void* parameter) {
    if (!Live(d) || !parameter) return kUIParamErr;
    if (selector != kNavCtlSetLocation) return kUIParamErr;
    // The parameter must point to a std::string; the cast can't check that.
    d->folder = *static_cast<std::string*>(parameter);
    return kUINoErr;
}

NavDialogRef UIFileChooserOfWindow(WindowRef w) {
    for (NavDialogRef d : gDialogs)
        if (w && d->window == w) return d;
    return nullptr;
}

// Records the choice before quitting the loop, since NavDialogRun reports it to the client once
// the loop ends. The path isn't checked against the disk.
bool UIChooseFile(WindowRef w, const std::string& path) {
    NavDialogRef d = UIFileChooserOfWindow(w);
    if (!d) return false;
    d->chosen = path;
    d->action = kNavUserActionChoose;
    QuitAppModalLoopForWindow(w);
    return true;
}

bool UICancelFileChooser(WindowRef w) {
    NavDialogRef d = UIFileChooserOfWindow(w);
    if (!d) return false;
    d->action = kNavUserActionCancel;
    QuitAppModalLoopForWindow(w);
    return true;
}

NavDialogCreationOptions UIFileChooserOptions(NavDialogRef d) {
    NavDialogCreationOptions o;
    NavGetDefaultDialogCreationOptions(&o);
    return Live(d) ? d->options : o;
}

std::string UIFileChooserFolder(NavDialogRef d) { return Live(d) ? d->folder : std::string(); }
