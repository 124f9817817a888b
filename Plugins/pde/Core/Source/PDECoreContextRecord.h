// The core's record of one print dialog, for the core's own files (and the
// core's tests).  Panes never read it: they use the accessors of
// PDECoreContext.h.
#pragma once

#include "PDECoreTypes.h"
#include "PDEScopedEventHandler.h"

#include <array>
#include <memory>
#include <vector>

// Core frame controls, in the order the context keeps them.
enum PDECoreFrameSlot {
    kFrameControlFrame = 0,        // 1000
    kFrameControlViewSwitch,       // 1100
    kFrameControlPaperGroup,       // 2000
    kFrameControlDetailGroup,      // 3000
    kFrameControlPaneArea,         // 3100
    kFrameControlDeviceButton,     // 1101
    kFrameControlResetButton,      // 1102
    kFrameControlHintIcon,         // 1200
    kFrameControlHintText,         // 1201
    kFrameControlCount
};

// Records that the core's features attach to a context (preview, device
// window, constraint state).  Each is defined by its own feature; the
// context owns it and lets that feature finalize it.
struct PDEPaperView;
struct PDEDeviceView;
struct PDEConstraintState;
struct PDEPaperViewDelete {
    void operator()(PDEPaperView* view) const noexcept;
};
struct PDEDeviceViewDelete {
    void operator()(PDEDeviceView* view) const noexcept;
};
struct PDEConstraintStateDelete {
    void operator()(PDEConstraintState* state) const noexcept;
};

// The queue PPD's UIConstraints, copied when the core frame is embedded, and
// the chain of the pane constraint lists made in the dialog (the PPD pass).
struct ppd_const_s;
struct PDEPPDConstraintNode;
struct PDEPPDConstraintCopy {
    SInt32 count = 0;
    ppd_const_s* constraints = nullptr;  // heap array of count entries
};
struct PDEPPDConstraintChain {
    SInt32 count = 0;
    PDEPPDConstraintNode* first = nullptr;
};

// The core's record of one print dialog.
struct PDECoreContext {
    const PluginVTable* vtable = nullptr;
    WindowRef window = nullptr;
    ControlRef userPane = nullptr;
    PMPrintSession session = nullptr;
    ControlRef defaultButton = nullptr;
    ControlRef cancelButton = nullptr;
    ScopedEventHandler defaultButtonHandler;
    ScopedEventHandler cancelButtonHandler;
    ScopedEventHandler windowHandler;
    std::vector<ScopedEventHandler> frameHandlers;  // the core frame's buttons and view switch
    CFStringRef paneName;          // borrowed from the bundle's globals
    CFMutableStringRef title;      // lent to the print dialog at Prologue
    CFStringRef modelKey;
    CFStringRef printerID;
    std::array<ControlRef, kFrameControlCount> frameControls{};
    SInt32 view = 1;  // 1 paper view, 2 detail view
    std::unique_ptr<PDEPaperView, PDEPaperViewDelete> paperView;
    std::unique_ptr<PDEDeviceView, PDEDeviceViewDelete> deviceView;
    std::unique_ptr<PDEConstraintState, PDEConstraintStateDelete> constraints;
    CFArrayRef encryptTargetKeys;
    SInt32 cipherType = 0;
    SInt32 keyID = 0;
    SInt32 modelID = 0;
    bool initialized = false;
    bool embedded = false;
    bool open = false;
    bool printed = false;
    bool cleaned = false;
    SInt32 buttonSource = 0;  // 0 none, 1 key, 2 click
    bool defaultButtonTargeted = false;
    bool otherPushButtonTargeted = false;
    SInt32 connectionType = -1;
    CFStringRef printerAddress;
    SInt32 modelCheck = -1;
    WindowRef alertWindow = nullptr;
    // Seconds since 1904 of the last known preference-file writes.  Kept in
    // 64 bits; the files hold the same count.
    uint64_t userStamp = 0;
    uint64_t adminStamp = 0;
    // The per-user file as the last stamp check found it: a file of the same
    // device, inode, size and modification time holds the same stamp, so the
    // check reads it again only when one of them changed.
    struct UserFileSeen {
        bool known = false;
        uint64_t device = 0, inode = 0;
        int64_t size = 0, seconds = 0, nanoseconds = 0;
        uint64_t stamp = 0;
    } userFileSeen;
    PDEPaneContext paneContext = nullptr;
    PDEPPDConstraintCopy ppdConstraints;
    PDEPPDConstraintChain ppdConstraintChain;
    // The model dictionary while PDECoreModelDictionaryScope lives.
    int modelScopeDepth = 0;
    CFMutableDictionaryRef scopedModel;
    // The print-settings and page-format tickets while PDECoreTicketScope
    // lives, in that order: found once, then answered as found.
    struct ScopedTicket {
        bool known = false;
        OSStatus status = 0;
        SInt32 ticket = 0;
    };
    int ticketScopeDepth = 0;
    std::array<ScopedTicket, 2> scopedTickets{};
};
