// The device-information window (the queue's nickname, input tray, output
// bin and installed options against what the printer reports) and its
// version window.  One record per print dialog, held in its core context.
#pragma once

#include "PDECoreTypes.h"
#include "PDEMibRules.h"
#include "PDEScopedEventHandler.h"

#include <array>
#include <string>
#include <vector>

// One row of the installed-option list.
struct DeviceViewOptionRow {
    bool mismatch = false;
    CFStringRef keyword;       // recorded when the list first draws the row
    CFStringRef queueSetting;  // the choice the list first showed
    CFStringRef printerValue;  // judged from the printer's answers, or none
};

inline constexpr size_t kDeviceViewMaxOptions = 32;

struct PDEDeviceView {
    PDECoreContext* context = nullptr;
    WindowRef window = nullptr;
    std::array<ControlRef, 17> controls{};
    ScopedEventHandler handler;
    SInt32 versionKind = 0;  // 0 none, 1 "Ver", 2 "Ver2"
    WindowRef versionWindow = nullptr;
    std::array<ControlRef, 11> versionControls{};
    ScopedEventHandler versionHandler;
    std::vector<CFURLRef> devicePictures;  // the picture of the printer, bottom first
    ScopedEventHandler drawHandler;
    ScopedEventHandler versionDrawHandler;
    CFDictionaryRef printerInfo;
    CFStringRef pictFolder;
    bool closedByKey = false;
    CFDictionaryRef mainInfo;
    PMPrintSession session = nullptr;
    bool finalizing = false;  // closing with the print dialog: no core update
    // The installed-option state of this window: built at open, freed at close.
    std::vector<std::string> optionKeys;
    std::vector<DeviceViewOptionRow> optData;
    std::array<MibOidTable*, kDeviceViewMaxOptions> mibTables{};
};

OSStatus DeviceViewOpenWindowArgument(PDEDeviceView* view, PMPrintSession session);
OSStatus DeviceViewCloseWindow(PDEDeviceView* view);
bool DeviceViewIsWindowOpen(const PDEDeviceView* view);
OSStatus DeviceViewUpdateWindow(PDEDeviceView* view);
OSStatus DeviceViewRefreshOptionInfo(PDEDeviceView* view);

// Closes what is open without updating the core and frees the context's
// view; the context is going away.
void PDECoreFinalizeDeviceView(PDECoreContext* context);

OSStatus DeviceViewOpenVersionWindow(PDEDeviceView* view);
OSStatus DeviceViewCloseVersionWindow(PDEDeviceView* view);
bool DeviceViewIsVersionWindowOpen(const PDEDeviceView* view);
OSStatus DeviceViewUpdateVersionWindow(PDEDeviceView* view);

// The text between the first two double quotes after "*FileVersion:" in the
// session's PPD file; none without it.
CFStringRef GetPpdVersionArgument(PMPrintSession session);
