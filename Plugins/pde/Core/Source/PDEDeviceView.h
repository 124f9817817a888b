// The device-information window (the queue's nickname, input tray, output
// bin and installed options against what the printer reports) and its
// version window.  One record per print dialog, held in its core context.
#pragma once

#include "PDECoreTypes.h"
#include "PDEScopedEventHandler.h"

#include <array>
#include <string>
#include <vector>

// One condition of a choice the printer may report.
struct MibOidCondition {
    SInt32 OID_Entry = 0;
    SInt32 Operation = 0;
    SInt32 intValue = 0;
    std::string stringValue;  // at most 255 ASCII characters
    SInt32 valueType = 2;     // 2 integer, 4 string
};

struct MibOidItem {
    std::vector<MibOidCondition> conditions;
    std::vector<SInt32> program;  // identifier codes and condition indexes
    std::string Name;             // the PPD choice keyword, at most 40 characters
};

struct MibOidRow {
    std::string oid;  // at most 127 characters
    SInt32 valueType = 2;
};

// One installable option's rules ("PrinterInfo"/"MIB"/<option>).
struct MibOidTable {
    bool DispEnable = false;
    bool LoopBackEnable = false;
    std::vector<SInt32> debugValues;
    bool Enable = false;
    std::vector<MibOidItem> items;
    std::vector<MibOidRow> oids;
    std::string keyword;
};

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

// Judging one condition on the OID rows' values (integer and text per row).
bool DeviceViewJudgementSingleCondition(const MibOidCondition& condition, const std::vector<SInt32>& numbers,
                                        const std::vector<std::string>& texts, const std::vector<bool>& answered);
// An item's program over its conditions; true when the item is chosen.
bool DeviceViewEvaluateItem(const MibOidItem& item, const std::vector<SInt32>& numbers,
                            const std::vector<std::string>& texts, const std::vector<bool>& answered,
                            bool log = false, size_t itemIndex = 0);
// The MIB table entry built from one option's "MIB" dictionary.
MibOidTable* DeviceViewCreateMibOidEntry(const CFDictionaryRef& option, const std::string& keyword);
