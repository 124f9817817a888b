/*
 * Builds the common frame inside the host's user pane and routes the dialog's events for it.
 * Embedding moves the frame in from a nib, hooks its buttons and then lets the pane add its own
 * controls. One handler serves the window, the host's default and cancel buttons and the frame's
 * controls; it answers "not handled" to let the host carry on and kPDENoErr to stop the event.
 * Clicks and keys leave tracking flags on the context, which a later hit on the default button
 * reads and clears. PDECoreUpdate brings the visible view and the device button in line with the
 * current state.
 */
#include "PDECoreFrame.h"

#include "CF/Bundle.h"

#include "PDEControlToolkit.h"
#include "PDECoreContext.h"
#include "PDECoreContextRecord.h"
#include "PDECoreFeatureHooks.h"
#include "PDEConstraintPPD.h"
#include "PDEConstraintTable.h"
#include "PDECustomTicket.h"
#include "PDEPaperView.h"
#include "PDEPreferences.h"

#include <map>
#include <set>
#include <vector>

namespace {
// The frame's control table: {control id, kind, context slot}.
struct PDECoreControlTableEntry {
    // Paired with kPDECoreControlSignature to find the control in the nib window.
    SInt32 id;
    OSType kind;
    // Index into the context's frameControls, so the rows may stand in any order.
    PDECoreFrameSlot slot;
};
// The array size is fixed by kFrameControlCount: a row left out would be zero-filled, and its
// failed lookup would overwrite slot 0.
const PDECoreControlTableEntry kCoreControlTable[kFrameControlCount] = {
    {1000, kControlKindUserPane, kFrameControlFrame},
    {1100, kControlKindRadioGroup, kFrameControlViewSwitch},
    {1101, kControlKindPushButton, kFrameControlDeviceButton},
    {1102, kControlKindPushButton, kFrameControlResetButton},
    {1200, kControlKindPictureControl, kFrameControlHintIcon},
    {1201, kControlKindStaticText, kFrameControlHintText},
    {2000, kControlKindGroupBox, kFrameControlPaperGroup},
    {3000, kControlKindGroupBox, kFrameControlDetailGroup},
    {3100, kControlKindUserPane, kFrameControlPaneArea},
};

inline constexpr UInt32 kCommandPrint = kHICommandOK;
inline constexpr UInt32 kCommandPreview = FourCC("prvw");
// PDECoreOnOK sends this to the window when the pane refuses, and HandleCommand takes it in again.
inline constexpr UInt32 kCommandPrintCancelled = FourCC("PCan");
inline constexpr OSType kHostButtonSignature = FourCC("pdlg");

// Clicks and keys are watched at the window, so they are seen for the host's buttons as well as
// the frame's. Hits are watched on the single controls instead.
const EventTypeSpec kWindowEvents[] = {
    {kEventClassWindow, 69},
    {kEventClassWindow, 70},
    {kEventClassWindow, 29},
    {kEventClassWindow, 67},
    {kEventClassKeyboard, kEventRawKeyDown},
    {kEventClassControl, kEventControlClick},
    {kEventClassWindow, kEventWindowShown},
    {kEventClassCommand, kEventCommandProcess},
};
const EventTypeSpec kControlHitEvents[] = {{kEventClassControl, kEventControlHit}};

// Contexts whose frame is in place.  An embedding whose OnEmbed failed is
// tried again at Open; the frame itself is built only once, so that a retry
// neither embeds a second frame nor installs its handlers twice.
std::set<const PDECoreContext*> gFrameBuilt;

// Null when the nib had no such control or when the control went away with the nib window.
ControlRef Frame(PDECoreContext* c, PDECoreFrameSlot slot) { return c->frameControls[size_t(slot)]; }

// buttonSource is 0 for no input noted, 1 for a key and 2 for the mouse.
void ResetInputTracking(PDECoreContext* c) {
    c->buttonSource = 0;
    c->defaultButtonTargeted = false;
    c->otherPushButtonTargeted = false;
}

// True for a push button that does not carry the host's signature, such as the frame's own Reset
// button. The id starts at zero so that a control without one still compares against a defined
// signature.
bool IsOtherPushButton(ControlRef control) {
    ControlID id{0, 0};
    GetControlID(control, &id);
    return UIGetControlKind(control) == kControlKindPushButton && id.signature != kHostButtonSignature;
}

ControlRef EventControl(EventRef event) {
    ControlRef control = nullptr;
    GetEventParameter(event, kEventParamDirectObject, typeControlRef, nullptr, sizeof(control), nullptr, &control);
    return control;
}

// Reads "PaperViewDefault" and "PaperViewFixed" of the pane's group.
void ApplyViewSettings(PDECoreContext* c) {
    const std::string_view pane = c->paneName ? std::string_view(c->paneName->text) : std::string_view();
    CFBooleanRef byDefault = c->paneName ? CFAsBoolean(PDECoreCopyCustomInfoValue({pane, "PaperViewDefault"})) : nullptr;
    // Without the entry the context keeps the view it had. View 1 is the paper preview and 2 the
    // detail group.
    if (byDefault) c->view = byDefault->value ? 1 : 2;
    ControlRef viewSwitch = Frame(c, kFrameControlViewSwitch);
    // Disabling only keeps the user from switching; the value set next still shows which view is
    // in force.
    if (c->paneName && CFBooleanGetValue(PDECoreCopyCustomInfoValue({pane, "PaperViewFixed"}))) DisableControl(viewSwitch);
    SetControl32BitValue(viewSwitch, c->view);
}

OSStatus HandleCommand(PDECoreContext* c, EventRef event) {
    switch (UIGetEventCommand(event)) {
    // The pane's OnOK is not run here, since the hit on the default button runs it.
    case kCommandPrint: c->printed = true; break;
    case kCommandPreview:
        // A refusal has already sent the cancel command from within PDECoreOnOK. Answering
        // kPDENoErr here stops the preview command.
        if (PDECoreOnOK(c) != kPDENoErr) return kPDENoErr;
        c->printed = true;
        break;
    case kCommandPrintCancelled:
        c->printed = false;
        // The pane is opened again only if it is the one on show; a hidden pane just loses its
        // printed mark.
        if (c->userPane && IsControlVisible(c->userPane)) PDECoreOnOpen(c);
        break;
    default: break;
    }
    return kPDEEventNotHandled;
}

// Notes what the mouse went down on and lets the click proceed. A press on the frame's Reset
// button, for example, leaves source 2, default false and other true, which makes HandleHit skip
// OnOK if a hit on the default button follows.
OSStatus HandleClick(PDECoreContext* c, EventRef event) {
    ControlRef control = EventControl(event);
    c->buttonSource = 2;
    c->defaultButtonTargeted = false;
    c->otherPushButtonTargeted = false;
    if (control && control == c->defaultButton) c->defaultButtonTargeted = true;
    else if (control && IsOtherPushButton(control)) c->otherPushButtonTargeted = true;
    return kPDEEventNotHandled;
}

OSStatus HandleHit(PDECoreContext* c, EventRef event) {
    ControlRef control = EventControl(event);
    if (!control) return kPDEEventNotHandled;
    if (control == c->defaultButton) {
        if (PDECoreIsDeviceWindowOpen(c)) {
            // Read before the close, which deletes the device view that holds the flag.
            bool byKey = PDECoreIsDeviceWindowClosedByKey(c);
            PDECoreCloseDeviceWindow(c);
            // Return or Enter typed with the device window open closes that window only: the hit
            // is consumed, so the print dialog stays up.
            if (byKey) {
                ResetInputTracking(c);
                return kPDENoErr;
            }
        }
        // OnOK is skipped when the last input was aimed at another push button. Space with the
        // focus on such a button gives source 1, default false, other true, so skip is true;
        // Return sets default to true, so skip is false. With source 0, a hit without noted input,
        // OnOK runs.
        bool skip = (c->buttonSource == 1 || c->buttonSource == 2) && !c->defaultButtonTargeted &&
                    c->otherPushButtonTargeted;
        OSStatus result = kPDEEventNotHandled;
        // Consuming the hit when the pane refuses keeps the host from going on to print.
        if (!skip && PDECoreOnOK(c) != kPDENoErr) result = kPDENoErr;
        ResetInputTracking(c);
        return result;
    }
    if (control == c->cancelButton) {
        if (PDECoreIsDeviceWindowOpen(c)) PDECoreCloseDeviceWindow(c);
        return kPDEEventNotHandled;
    }
    ControlID id{0, 0};
    GetControlID(control, &id);
    // Hits on controls with another signature do not belong to the frame and pass through without
    // an update.
    if (id.signature != kPDECoreControlSignature) return kPDEEventNotHandled;
    switch (id.id) {
    case 1101: {
        WindowRef device = PDECoreOpenDeviceWindow(c, c->session);
        // On systems up to this version the call blocks until the window's modal loop ends, and
        // the update below runs after that. On later ones the window stays open while the update
        // runs, which then disables the device button.
        if (device && GetSystemVersion() <= 0x102F) RunAppModalLoopForWindow(device);
        break;
    }
    case 1102:
        if (c->vtable && c->vtable->OnReset) c->vtable->OnReset(c->paneContext);
        break;
    // The view switch needs no work of its own, because PDECoreUpdate reads its new value from the
    // control.
    case 1100: break;
    default: return kPDEEventNotHandled;
    }
    // The 1 tells the pane's OnUpdate that a frame control caused the update; the other calls here
    // pass 0.
    PDECoreUpdate(c, 1);
    return kPDEEventNotHandled;
}

OSStatus HandleKey(PDECoreContext* c, EventRef event) {
    char ch = 0;
    if (GetEventParameter(event, kEventParamKeyMacCharCodes, typeChar, nullptr, 1, nullptr, &ch) != kPDENoErr)
        return kPDEEventNotHandled;
    switch (uint8_t(ch)) {
    case 13:
    // Return (13) and Enter (3) count as aimed at the default button. otherPushButtonTargeted may
    // keep an old value, since HandleHit ignores it once the default button is targeted.
    case 3:
        if (PDECoreIsDeviceWindowOpen(c)) PDECoreSetDeviceWindowClosedByKey(c, true);
        c->buttonSource = 1;
        c->defaultButtonTargeted = true;
        break;
    case 27:
        // Escape is swallowed while the device window is open, so it does not go on to cancel the
        // print dialog.
        if (PDECoreIsDeviceWindowOpen(c)) return kPDENoErr;
        break;
    case 32: {
        c->buttonSource = 1;
        c->defaultButtonTargeted = false;
        c->otherPushButtonTargeted = false;
        ControlRef focus = nullptr;
        // If the focus cannot be read, both flags stay false and a following default-button hit
        // still runs OnOK.
        if (GetKeyboardFocus(c->window, &focus) != kPDENoErr) break;
        if (focus && focus == c->defaultButton) c->defaultButtonTargeted = true;
        else if (focus && IsOtherPushButton(focus)) c->otherPushButtonTargeted = true;
        break;
    }
    default: break;
    }
    return kPDEEventNotHandled;
}
// Steps 2 to 5 of the embedding: the frame, its handlers, the view, the
// preview and the constraint state.
void BuildFrame(PDECoreContext* context) {
    // 2. The frame from the nib, moved into the user pane.
    WindowRef nibWindow = nullptr;
    // If the nib cannot be loaded, the slots are not filled and the later steps still run.
    if (MyCreateWindowFromNib(CFSTR("Core"), CFSTR("MainFrame"), &nibWindow) == kPDENoErr && nibWindow) {
        for (const PDECoreControlTableEntry& row : kCoreControlTable) {
            ControlID id{kPDECoreControlSignature, row.id};
            ControlRef control = nullptr;
            GetControlByID(nibWindow, &id, &control);
            context->frameControls[size_t(row.slot)] = control;
        }
        ControlRef frame = Frame(context, kFrameControlFrame);
        if (frame) {
            Rect pane, bounds;
            GetControlBounds(context->userPane, &pane);
            GetControlBounds(frame, &bounds);
            int paneWidth = pane.right - pane.left, frameWidth = bounds.right - bounds.left;
            // Centres the frame across the pane and aligns the tops. With a pane from 20 to 520
            // and a frame 460 wide, the left edge is 20 + (500 - 460) / 2 = 40. A frame wider than
            // the pane sticks out on both sides.
            MoveControl(frame, SInt16(pane.left + (paneWidth - frameWidth) / 2), pane.top);
            // Embedding takes the frame and the controls inside it out of the nib window. It must
            // come before DisposeWindow, which destroys whatever is still there.
            EmbedControl(frame, context->userPane);
            ShowControl(frame);
        }
        DisposeWindow(nibWindow);
        // Controls that stayed in the nib window went with it.
        for (ControlRef& control : context->frameControls)
            if (!UIIsValidControl(control)) control = nullptr;
    }

    // 3. The hit handler on the frame's push buttons and view switch.
    for (const PDECoreControlTableEntry& row : kCoreControlTable) {
        ControlRef control = context->frameControls[size_t(row.slot)];
        OSType kind = UIGetControlKind(control);
        if (!control || (kind != kControlKindPushButton && kind != kControlKindRadioGroup)) continue;
        ScopedEventHandler handler(GetControlEventTarget(control), PDECoreMainEventHandler, kControlHitEvents,
                                   context);
        // The context takes over the handler, which would otherwise end with this loop pass;
        // PDECoreReleaseFrame clears the list.
        if (handler.installed()) context->frameHandlers.push_back(std::move(handler));
    }

    // 4. The view the pane's settings choose.
    ApplyViewSettings(context);

    // 5. Preview and constraint state.
    PDECoreInitPaperView(context, context->session);
    PDECoreInitConstraintState(context, context->session);
    UIConstraintsPPDInitializeArgument(&context->ppdConstraints, context->session);
}
}  // namespace

void PDECoreInstallEventHandlers(PDECoreContext* context) {
    if (!context || !context->window) return;
    context->windowHandler =
        ScopedEventHandler(GetWindowEventTarget(context->window), PDECoreMainEventHandler, kWindowEvents, context);
    // The click, key and hit handlers compare controls with these two handles, so they are fetched
    // along with the installation.
    GetWindowDefaultButton(context->window, &context->defaultButton);
    GetWindowCancelButton(context->window, &context->cancelButton);
    if (context->defaultButton)
        context->defaultButtonHandler = ScopedEventHandler(GetControlEventTarget(context->defaultButton),
                                                           PDECoreMainEventHandler, kControlHitEvents, context);
    if (context->cancelButton)
        context->cancelButtonHandler = ScopedEventHandler(GetControlEventTarget(context->cancelButton),
                                                          PDECoreMainEventHandler, kControlHitEvents, context);
}

// Unhooks the window and the host's two buttons only. The handlers on the frame's own controls
// stay until PDECoreReleaseFrame.
void PDECoreRemoveEventHandlers(PDECoreContext* context) {
    if (!context) return;
    context->defaultButtonHandler.reset();
    context->cancelButtonHandler.reset();
    context->windowHandler.reset();
}

void PDECoreReleaseFrame(PDECoreContext* context) {
    if (!context) return;
    PDECoreRemoveEventHandlers(context);
    context->frameHandlers.clear();
    // The set is keyed by address: a stale entry would make a new context at the same address look
    // built, and it would get no frame.
    gFrameBuilt.erase(context);
}

OSStatus PDECoreEmbed(PDECoreContext* context) {
    if (!context) return kPDEParamErr;
    // 1. Once per context; and only into a user pane.
    if (context->embedded || !context->userPane) return kPDENoErr;

    if (!gFrameBuilt.count(context)) {
        // Entered before the build, so a nib that failed to load is not tried again either.
        gFrameBuilt.insert(context);
        BuildFrame(context);
    }

    // 6. The pane's own controls.
    const PluginVTable* vt = context->vtable;
    if (vt && vt->OnEmbed) {
        // An error leaves embedded false, and the next call then repeats only this step. A pane
        // without OnEmbed counts as embedded at once.
        OSStatus err =
            vt->OnEmbed(context->paneContext, Frame(context, kFrameControlPaneArea), Frame(context, kFrameControlDetailGroup));
        if (err != kPDENoErr) return err;
    }
    context->embedded = true;
    return kPDENoErr;
}

OSStatus PDECoreEmbedFrame(PDECoreContext* context) { return PDECoreEmbed(context); }

void PDECoreSetUserPaneEnabled(PDECoreContext* context, bool enabled) {
    if (!context || !context->userPane) return;
    if (enabled) EnableControl(context->userPane);
    else DisableControl(context->userPane);
}

OSStatus PDECoreUpdate(PDECoreContext* context, int afterCoreButton) {
    if (!context) return kPDENoErr;
    CFBundleStringsScope strings;  // the summaries look many strings up: each table once
    OSStatus result = kPDENoErr;
    // The pane goes first, so that the preview below draws the settings as its OnUpdate left them.
    // Its status is what this function returns.
    if (context->vtable && context->vtable->OnUpdate)
        result = context->vtable->OnUpdate(context->paneContext, afterCoreButton);
    // Before initialization the pane still gets its update, but the frame's controls are left
    // alone.
    if (!context->initialized) return result;

    ControlRef viewSwitch = Frame(context, kFrameControlViewSwitch);
    ControlRef paper = Frame(context, kFrameControlPaperGroup);
    ControlRef detail = Frame(context, kFrameControlDetailGroup);
    SInt32 view = viewSwitch ? GetControl32BitValue(viewSwitch) : context->view;
    if (view == 1) {
        ShowControl(paper);
        // The focus is cleared before the group is hidden, or typing could still go to a control
        // the user no longer sees.
        if (detail && IsControlVisible(detail)) ClearKeyboardFocus(context->window);
        HideControl(detail);
        if (context->open) {
            // The preview reads many settings: the tickets and the model
            // dictionary once.
            PDECoreTicketScope tickets(context->session);
            PDECoreModelDictionaryScope model(context->session);
            PDECoreDrawPaperPreview(context);
            PDECoreDrawFeatureIcons(context);
        }
    } else {
        HideControl(paper);
        ShowControl(detail);
    }
    ControlRef device = Frame(context, kFrameControlDeviceButton);
    if (PDECoreIsDeviceWindowOpen(context)) {
        PDECoreRefreshDeviceWindow(context);
        // The button is off while the window is open, so it cannot be used to open the window
        // again.
        DisableControl(device);
        if (PDECoreIsVersionWindowOpen(context)) PDECoreRefreshVersionWindow(context);
    } else {
        EnableControl(device);
    }
    Draw1Control(device);
    return result;
}

OSStatus PDECoreUpdateArgument(int afterCoreButton, PMPrintSession session) {
    PDECoreContext* context = PDECoreGetContextArgument(session);
    return context ? PDECoreUpdate(context, afterCoreButton) : kPDENoErr;
}

Boolean PDECoreIsPaperViewShownArgument(PMPrintSession session) {
    PDECoreContext* context = PDECoreGetContextArgument(session);
    ControlRef viewSwitch = context ? Frame(context, kFrameControlViewSwitch) : nullptr;
    // Asks the control for its present value, so a switch the user has just made counts at once.
    // No context or no switch gives false.
    return viewSwitch && GetControl32BitValue(viewSwitch) == 1;
}

// Updates the pane, then asks its OnOK. On refusal it sends the cancel command to the dialog
// window and returns kPDEParamErr whatever the pane's own status was, so callers need only test
// for kPDENoErr.
OSStatus PDECoreOnOK(PDECoreContext* context) {
    if (!context) return kPDENoErr;
    PDECoreUpdate(context, 0);
    OSStatus result = kPDENoErr;
    if (context->vtable && context->vtable->OnOK) result = context->vtable->OnOK(context->paneContext);
    if (result == kPDENoErr) return kPDENoErr;
    EventRef event = nullptr;
    // If no event can be made, the refusal is still reported, but the cancel command is not sent.
    if (CreateEvent(nullptr, kEventClassCommand, kEventCommandProcess, 0, 0, &event) != kPDENoErr) return kPDEParamErr;
    HICommand command{0, kCommandPrintCancelled, {nullptr, 0}};
    SetEventParameter(event, kEventParamDirectObject, typeHICommand, sizeof(command), &command);
    // The send is synchronous: HandleCommand clears printed and may reopen the pane before this
    // call returns.
    SendEventToEventTarget(event, GetWindowEventTarget(context->window));
    ReleaseEvent(event);
    return kPDEParamErr;
}

OSStatus PDECoreMainEventHandler(EventHandlerCallRef, EventRef event, void* userData) {
    auto* context = PDECoreContextFromHandle(userData);
    // userData is turned back into a context first; without one the event passes on untouched.
    if (!context || !event) return kPDEEventNotHandled;
    UInt32 cls = GetEventClass(event), kind = GetEventKind(event);
    if (cls == kEventClassCommand && kind == kEventCommandProcess) return HandleCommand(context, event);
    if (cls == kEventClassControl && kind == kEventControlClick) return HandleClick(context, event);
    if (cls == kEventClassControl && kind == kEventControlHit) return HandleHit(context, event);
    if (cls == kEventClassKeyboard && kind == kEventRawKeyDown) return HandleKey(context, event);
    // A window shown while the pane is not open needs no drawing.
    if (cls == kEventClassWindow && kind == kEventWindowShown && context->open) PDECoreUpdate(context, 0);
    return kPDEEventNotHandled;
}

void PDECoreCloseDeviceWindow(PDECoreContext* context) {
    if (context && PDECoreIsDeviceWindowOpen(context)) PDECoreDisposeDeviceWindow(context);
}

void PDECoreFinalizePaperView(PDECoreContext* context) {
    if (!context || !context->paperView) return;
    // Finalizing needs the live view, so it comes before the reset that deletes it. Afterwards the
    // pointer is null and a second call does nothing.
    PaperViewFinalize(context->paperView.get());
    context->paperView.reset();
}

void PDECoreFinalizeConstraintState(PDECoreContext* context) { PDECoreDeleteConstraintState(context); }
