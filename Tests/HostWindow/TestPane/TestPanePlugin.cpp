// A pane built only for the tests, never installed with the driver: a check
// box that makes OnOK refuse (with an alert), and a push button that opens a
// modal sub-dialog whose text is shown in the panel when it ends with OK.
#include "PDEControlToolkit.h"
#include "PDECoreContext.h"
#include "PDECoreFrame.h"
#include "PDEPlugin.h"
#include "UI/UIDriver.h"

const OSType gPDEPaneCode = PDEFourCC("OVTs");

namespace {
struct TestPaneContext {
    PMPrintSession session = nullptr;
    ControlRef refuse = nullptr, settings = nullptr, shown = nullptr;
    EventHandlerUPP upp = nullptr;
    EventHandlerRef hit = nullptr;
    CFStringRef text = CFSTR("");
};

ControlRef Find(ControlRef area, SInt32 id) {
    ControlID cid{gPDEPaneCode, id};
    ControlRef c = nullptr;
    GetControlByID(GetControlOwner(area), &cid, &c);
    return c;
}

struct SubDialog {
    WindowRef window = nullptr;
    UInt32 result = 0;
};

OSStatus SubDialogHandler(EventHandlerCallRef, EventRef e, void* data) {
    HICommand cmd{};
    GetEventParameter(e, kEventParamDirectObject, typeHICommand, nullptr, sizeof cmd, nullptr, &cmd);
    if (cmd.commandID != kHICommandOK && cmd.commandID != kHICommandCancel) return kPDEEventNotHandled;
    auto* sub = static_cast<SubDialog*>(data);
    sub->result = cmd.commandID;
    QuitAppModalLoopForWindow(sub->window);
    return kPDENoErr;
}

void RunSubDialog(TestPaneContext* c) {
    SubDialog sub;
    if (MyCreateWindowFromNib(CFSTR("TestPane"), CFSTR("TestSub"), &sub.window) != kPDENoErr) return;
    WindowRef w = sub.window;
    EventHandlerUPP upp = NewEventHandlerUPP(SubDialogHandler);
    EventTypeSpec eventType{kEventClassCommand, kEventCommandProcess};
    EventHandlerRef ref = nullptr;
    InstallEventHandler(GetWindowEventTarget(w), upp, 1, &eventType, &sub, &ref);
    ControlRef field = UIFindControl(w, gPDEPaneCode, 201);
    SetEditTextCFString(field, c->text, false);
    AutoAdjustWindowBounds(w, PDECoreGetRootWindowArgument(c->session));
    ShowWindow(w);
    SelectWindow(w);
    SetKeyboardFocus(w, field, kControlEditTextPart);
    RunAppModalLoopForWindow(w);
    if (sub.result == kHICommandOK) {
        CopyEditTextCFString(field, &c->text);
        SetStaticTextCFString(c->shown, c->text, true);
    }
    RemoveEventHandler(ref);
    DisposeEventHandlerUPP(upp);
    SetWRefCon(w, SRefCon(PDEFourCC("Dsps")));
    DisposeWindow(w);
    PDECoreUpdateArgument(1, c->session);
}

OSStatus PanelHit(EventHandlerCallRef, EventRef e, void* data) {
    auto* c = static_cast<TestPaneContext*>(data);
    ControlRef control = nullptr;
    GetEventParameter(e, kEventParamDirectObject, typeControlRef, nullptr, sizeof control, nullptr, &control);
    if (control == c->settings) RunSubDialog(c);
    return kPDEEventNotHandled;
}

OSStatus Create(PDEPaneContext* out, PMPrintSession session) {
    auto* c = new TestPaneContext;
    c->session = session;
    *out = c;
    return 0;
}

OSStatus Release(PDEPaneContext p) {
    auto* c = static_cast<TestPaneContext*>(p);
    if (c->hit) RemoveEventHandler(c->hit);
    if (c->upp) DisposeEventHandlerUPP(c->upp);
    delete c;
    return 0;
}

OSStatus Embed(PDEPaneContext p, ControlRef area, ControlRef) {
    auto* c = static_cast<TestPaneContext*>(p);
    OSStatus err = EmbedControlsFromNib(CFSTR("TestPane"), CFSTR("Main"), area);
    if (err) return err;
    c->refuse = Find(area, 1);
    c->settings = Find(area, 2);
    c->shown = Find(area, 3);
    c->upp = NewEventHandlerUPP(PanelHit);
    EventTypeSpec eventType{kEventClassControl, kEventControlHit};
    InstallEventHandler(GetControlEventTarget(c->settings), c->upp, 1, &eventType, c, &c->hit);
    return 0;
}

OSStatus OK(PDEPaneContext p) {
    auto* c = static_cast<TestPaneContext*>(p);
    if (!GetControl32BitValue(c->refuse)) return 0;
    MyShowAlertArgument(kAlertCautionAlert, CFBundleCopyLocalizedString(PDECoreGetBundle(), "Refused", "Localizable"),
                        nullptr, 1, 1, nullptr, nullptr, nullptr, false, c->session);
    return -1;
}

OSStatus Title(PDEPaneContext, CFStringRef* out) {
    *out = CFBundleCopyLocalizedString(PDECoreGetBundle(), "Title", "Localizable");
    return 0;
}

const PluginVTable kVTable = {Create, Release, Embed,   nullptr, nullptr, nullptr, OK,
                              nullptr, nullptr, nullptr, nullptr, Title,   nullptr};
}  // namespace

extern "C" __attribute__((visibility("default"))) void* TestPanePluginFactory(void* allocator, CFObject* type) {
    return CorePluginFactory(allocator, type, "TestPane", "jp.orvanta.print.pde.Q7R-3.TestPane", &kVTable);
}
