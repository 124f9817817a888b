#include "PrintWindow.h"

namespace pdehost {

PrintWindow::PrintWindow(int dialogNumber, size_t paneCount) {
    // Content 526 by 500: the panes at (20,20), the buttons along the bottom.
    Rect bounds{80, 300, 580, 826};
    CreateNewWindow(kDocumentWindowClass, 0, &bounds, &window_);
    UISetWindowName(window_, "Print");
    SetWindowTitleWithCFString(window_, CFSTR("Print (dialog " + std::to_string(dialogNumber) + ")"));
    Rect pane{20, 20, 430, 506};
    for (size_t i = 0; i < paneCount; ++i) {
        ControlRef p = nullptr;
        CreateUserPaneControl(window_, &pane, 0, &p);
        ControlID id{kPrintDialogSignature, SInt32(100 + i)};
        SetControlID(p, &id);
        HideControl(p);
        DisableControl(p);
        panes_.push_back(p);
    }
    Rect pr{460, 406, 480, 506}, cr{460, 300, 480, 396}, vr{460, 20, 480, 120};
    CreatePushButtonControl(window_, &pr, CFSTR("Print"), &print_);
    CreatePushButtonControl(window_, &cr, CFSTR("Cancel"), &cancel_);
    CreatePushButtonControl(window_, &vr, CFSTR("Preview"), &preview_);
    const std::pair<ControlRef, SInt32> ids[] = {{print_, kPrintButtonID}, {cancel_, kCancelButtonID},
                                                 {preview_, kPreviewButtonID}};
    for (const auto& [b, n] : ids) {
        ControlID id{kPrintDialogSignature, n};
        SetControlID(b, &id);
    }
    SetControlCommandID(print_, kHICommandOK);
    SetControlCommandID(cancel_, kHICommandCancel);
    SetControlCommandID(preview_, FourCC("prvw"));
    SetWindowDefaultButton(window_, print_);
    SetWindowCancelButton(window_, cancel_);
    // Installed before any pane's, so it runs after theirs.
    upp_ = NewEventHandlerUPP(Handler);
    EventTypeSpec eventType{kEventClassCommand, kEventCommandProcess};
    InstallEventHandler(GetWindowEventTarget(window_), upp_, 1, &eventType, this, &handler_);
    ShowWindow(window_);
    SelectWindow(window_);
}

PrintWindow::~PrintWindow() {
    if (handler_) RemoveEventHandler(handler_);
    DisposeWindow(window_);
    DisposeEventHandlerUPP(upp_);
}

void PrintWindow::show(size_t pane) {
    for (size_t i = 0; i < panes_.size(); ++i)
        if (i != pane) HideControl(panes_[i]);
    if (pane < panes_.size()) {
        ShowControl(panes_[pane]);
        shown_ = long(pane);
    }
}

std::vector<UInt32> PrintWindow::takeCommands() {
    std::vector<UInt32> out;
    out.swap(commands_);
    return out;
}

OSStatus PrintWindow::Handler(EventHandlerCallRef, EventRef e, void* data) {
    if (UInt32 command = UIGetEventCommand(e)) static_cast<PrintWindow*>(data)->commands_.push_back(command);
    return eventNotHandledErr;
}

}  // namespace pdehost
