// The print dialog's own window: a Print (default) button, Cancel, Preview,
// all signed 'pdlg', and one user pane of 486 by 410 for each bundle's pane,
// only the shown pane's visible.  The host's handler on the window notes the
// commands that reach the print dialog past the panes.
#pragma once

#include "UI/UIToolkit.h"

#include <string>
#include <vector>

namespace pdehost {

inline constexpr OSType kPrintDialogSignature = FourCC("pdlg");
inline constexpr SInt32 kPrintButtonID = 1;
inline constexpr SInt32 kCancelButtonID = 2;
inline constexpr SInt32 kPreviewButtonID = 3;

class PrintWindow {
public:
    explicit PrintWindow(int dialogNumber, size_t paneCount);
    ~PrintWindow();
    PrintWindow(const PrintWindow&) = delete;
    PrintWindow& operator=(const PrintWindow&) = delete;

    WindowRef window() const { return window_; }
    ControlRef userPane(size_t pane) const { return pane < panes_.size() ? panes_[pane] : nullptr; }
    ControlRef printButton() const { return print_; }
    ControlRef cancelButton() const { return cancel_; }
    ControlRef previewButton() const { return preview_; }
    // Shows that pane's user pane and hides the others.
    void show(size_t pane);
    // The pane shown (-1 before any).
    long shown() const { return shown_; }
    // The commands that reached the print dialog since the last take.
    std::vector<UInt32> takeCommands();

private:
    static OSStatus Handler(EventHandlerCallRef, EventRef, void*);
    WindowRef window_ = nullptr;
    std::vector<ControlRef> panes_;
    ControlRef print_ = nullptr, cancel_ = nullptr, preview_ = nullptr;
    EventHandlerUPP upp_ = nullptr;
    EventHandlerRef handler_ = nullptr;
    std::vector<UInt32> commands_;
    long shown_ = -1;
};

}  // namespace pdehost
