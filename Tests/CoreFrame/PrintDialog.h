// A print dialog for the frame tests: a print window as the print dialog
// builds it (a user pane of 486 by 410, Print as default button, Cancel,
// Preview, buttons signed 'pdlg'), the core with a pane table that records
// its calls, and the host's side of Print and Preview.
#pragma once

#include "PDECoreContext.h"
#include "PDECoreFrame.h"
#include "PDEScopedEventHandler.h"
#include "TestSupport.h"
#include "UI/UIDriver.h"

#include <string>
#include <vector>

struct FramePane {
    std::vector<std::string> calls;  // "OnOK", "OnUpdate:1", ...
    OSStatus okResult = 0;
    OSStatus embedResult = 0;
    std::vector<bool> printedAtSave;  // PDECoreIsPrintedArgument at each SaveData(1)
    ControlRef paneArea = nullptr, detailGroup = nullptr;
    PMPrintSession session = nullptr;
};
FramePane& CurrentFramePane();
const PluginVTable* FramePaneVTable();

inline constexpr OSType kHostSignature = FourCC("pdlg");
inline constexpr OSType kCoreSignature = FourCC("OVCo");

class PrintDialog {
public:
    // Makes the window and the context and runs Prologue, Initialize and
    // (when open) Open.
    explicit PrintDialog(bool open = true, const std::string& customize = "");
    ~PrintDialog();
    PrintDialog(const PrintDialog&) = delete;
    PrintDialog& operator=(const PrintDialog&) = delete;

    WindowRef window() const { return window_; }
    ControlRef userPane() const { return userPane_; }
    ControlRef printButton() const { return print_; }
    ControlRef cancelButton() const { return cancel_; }
    ControlRef previewButton() const { return preview_; }
    PDECoreContext* context() const { return context_; }
    PMPrintSession session() const { return session_; }
    const TempRoot& root() const { return root_; }
    ControlRef core(SInt32 id) const { return UIFindControl(window_, kCoreSignature, id); }
    // The commands that reached the print dialog (past the core's handler).
    const std::vector<std::string>& commands() const { return commands_; }

    // The print dialog's ends: after a command 'ok  ' reached it, Sync
    // without reload, Close and Terminate.  Answers whether it printed.
    bool finishIfPrinted();
    void terminate();

private:
    static OSStatus HostHandler(EventHandlerCallRef, EventRef, void*);
    TempRoot root_;
    PMPrintSession session_ = nullptr;
    WindowRef window_ = nullptr;
    ControlRef userPane_ = nullptr, print_ = nullptr, cancel_ = nullptr, preview_ = nullptr;
    PDECoreContext* context_ = nullptr;
    ScopedEventHandler hostHandler_;
    void* factoryInstance_ = nullptr;
    std::vector<std::string> commands_;
    bool terminated_ = false;
};

std::string BundledPPDPath();
