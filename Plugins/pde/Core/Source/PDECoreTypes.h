// Types shared by the core and the panes: the pane's operation table, the
// per-dialog core context and the result codes.
#pragma once

#include "CF/CFBase.h"
#include "PlugIn/PDEInterface.h"
#include "Print/PrintSession.h"

#include <array>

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


// The four-character code of the bundle's pane (creator code, control
// signature, icon creator), as the bundle's factory handed it to
// CorePluginFactory; 0 before.
OSType PDECoreGetPaneCode();
// The core frame's and device window's control signature in every bundle.
inline constexpr OSType kPDECoreControlSignature = FourCC("OVCo");

inline constexpr int kPDEMaxContexts = 10;
inline constexpr uint32_t kPDEMaxPaneWidth = 486;
inline constexpr uint32_t kPDEMaxPaneHeight = 410;

// The core's record of one print dialog.  Opaque to the panes: they reach it
// through the accessors of PDECoreContext.h; its fields are the core's own
// (PDECoreContextRecord.h).
struct PDECoreContext;
