// Types shared by the core and the panes: the pane's operation table, the
// per-dialog core context and the result codes.
#pragma once

#include "CF/CFBase.h"
#include "PlugIn/PDEInterface.h"
#include "Print/PrintSession.h"

#include <array>

using OSType = uint32_t;
using ControlRef = PDEControlRef;
typedef struct OpaqueWindowPtr* WindowRef;
typedef struct OpaqueEventHandlerRef* EventHandlerRef;
typedef struct OpaqueEventHandlerUPP* EventHandlerUPP;

enum : OSStatus {
    kPDENoErr = 0,
    kPDERefused = -1,
    kPDEParamErr = -50,
    kPDEMemFullErr = -108,
    kPDENotThisSession = -9530,  // the pane does not appear for this print session
    kPDEEventNotHandled = -9874,
    kPDETicketMissing = -30889,
};

// Settings targets handed with a dictionary to SaveData and LoadData.
enum : int {
    kPDETargetModelDictionary = 1,
    kPDETargetUserPList = 2,
    kPDETargetAdminPList = 3,
};

using PDEPaneContext = void*;

// A pane's thirteen operations, in slot order.  The first argument of every
// slot is the pane's own context (slot 0 makes it).  An empty slot is skipped
// and counts as 0.
struct PluginVTable {
    OSStatus (*CreateContext)(PDEPaneContext* outContext, PMPrintSession session);
    OSStatus (*ReleaseContext)(PDEPaneContext context);
    OSStatus (*OnEmbed)(PDEPaneContext context, ControlRef paneArea, ControlRef detailGroup);
    OSStatus (*OnOpen)(PDEPaneContext context, SInt32 value);
    OSStatus (*OnClose)(PDEPaneContext context);
    OSStatus (*OnUpdate)(PDEPaneContext context, int afterCoreButton);
    OSStatus (*OnOK)(PDEPaneContext context);
    OSStatus (*OnReset)(PDEPaneContext context);
    OSStatus (*Unused)(PDEPaneContext context);  // no pane fills it; never called
    OSStatus (*SaveData)(PDEPaneContext context, const CFMutableDictionaryRef& dict, int target);
    OSStatus (*LoadData)(PDEPaneContext context, const CFMutableDictionaryRef& dict, int target);
    OSStatus (*GetTitle)(PDEPaneContext context, CFStringRef* title);
    OSStatus (*GetSummary)(PDEPaneContext context, const CFMutableArrayRef& titles, const CFMutableArrayRef& values);
};

constexpr OSType PDEFourCC(const char (&s)[5]) {
    return (OSType(uint8_t(s[0])) << 24) | (OSType(uint8_t(s[1])) << 16) | (OSType(uint8_t(s[2])) << 8) |
           OSType(uint8_t(s[3]));
}

// The four-character code of the bundle's pane (creator code, control
// signature, icon creator), as the bundle's factory handed it to
// CorePluginFactory; 0 before.
OSType PDECoreGetPaneCode();
// The core frame's and device window's control signature in every bundle.
inline constexpr OSType kPDECoreControlSignature = PDEFourCC("OVCo");

inline constexpr int kPDEMaxContexts = 10;
inline constexpr uint32_t kPDEMaxPaneWidth = 486;
inline constexpr uint32_t kPDEMaxPaneHeight = 410;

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

// Records that later subsystems attach to a context (preview, device window,
// constraint state).  Each is defined by its own subsystem; the context only
// owns it and lets that subsystem finalize it.
struct PDEPaperView;
struct PDEDeviceView;
struct PDEConstraintState;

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
    EventHandlerUPP handlerProc = nullptr;
    EventHandlerRef defaultButtonHandler = nullptr;
    EventHandlerRef cancelButtonHandler = nullptr;
    EventHandlerRef windowHandler = nullptr;
    CFStringRef paneName;          // borrowed from the bundle's globals
    CFMutableStringRef title;      // lent to the print dialog at Prologue
    CFStringRef modelKey;
    CFStringRef printerID;
    std::array<ControlRef, kFrameControlCount> frameControls{};
    SInt32 view = 1;  // 1 paper view, 2 detail view
    PDEPaperView* paperView = nullptr;
    PDEDeviceView* deviceView = nullptr;
    PDEConstraintState* constraints = nullptr;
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
    PDEPaneContext paneContext = nullptr;
    PDEPPDConstraintCopy ppdConstraints;
    PDEPPDConstraintChain ppdConstraintChain;
};
