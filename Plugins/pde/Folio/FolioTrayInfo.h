// The paper of each source as the Folio pane's detail view shows it and its
// ticket writer uses it: the job's own paper (the body) and every tray of
// the PPD's OVInputSlot, with media type, colour, pre-punched state and
// weight from the model dictionary and the Tray pane's "TrayListSetting",
// completed with the PPD's defaults.  The view's list lines are built here
// too, so the window code only puts them into its list.
#pragma once

#include "CF/Bundle.h"
#include "PDETrayInfo.h"

#include <array>
#include <memory>
#include <span>
#include <vector>

typedef struct ppd_file_s ppd_file_t;
struct PPDUIOption;

struct FolioTrayInfo {
    TrayInfoOwnedOptions options;  // none where the PPD lacks one
    bool valid = false;  // OVInputSlot and a media option exist, and the information was read
    TrayInfoItem body;   // enabled, index 0
    std::vector<TrayInfoItem> trays;  // OVInputSlot choices from the second, index 1 up
    std::vector<UInt8> itemStates;    // one byte per OVInputSlot choice, as the pop-up last showed them

    FolioTrayInfo();
    ~FolioTrayInfo();
    FolioTrayInfo(const FolioTrayInfo&) = delete;
    FolioTrayInfo& operator=(const FolioTrayInfo&) = delete;

    TrayInfoOptions Options() const;
    const PPDUIOption* Option(TrayInfoOption which) const { return options[which].get(); }
};

// Sets the information up from the PPD and reads it from the model
// dictionary: one tray per OVInputSlot choice after the first (enabled), and
// every pop-up item enabled until the states are set.  Valid only when the
// PPD has OVInputSlot and at least one of the four media options.
void FolioTrayInfoSetup(FolioTrayInfo* info, ppd_file_t* ppd, const CFDictionaryRef& model);

// Reads the model dictionary again: the body from its "OVInputSlot" and
// media keys, each tray with an entry in "TrayListSetting" from that entry;
// a stored keyword takes the option's own spelling (compared without regard
// to case), one that is no choice becomes the option's default, and every
// field still empty takes its option's default.  1; 0 without OVInputSlot.
SInt32 GetTrayTicketInfo(FolioTrayInfo* info, const CFDictionaryRef& model);

// Tray i takes the state of pop-up item i + 2 (item 1 is the automatic
// selection).  Only as many states are read as both the pop-up and the
// information have; trays past them keep their flag.
void FolioTrayInfoSetEnabledStates(FolioTrayInfo* info, std::span<const UInt8> states);

// What a refresh of the view must do with its list.
enum class FolioTrayInfoChange { kNone, kRedraw, kRebuild };
// Reads the information again and, when the pop-up's item states are given
// (the pane is open), compares them with the stored ones: changed states,
// or a body that moved between the automatic selection and a tray (either
// way), give every tray its state again and ask for the list to be rebuilt;
// otherwise its lines are redrawn.  Nothing for the list without states or
// while the information is not valid.
FolioTrayInfoChange FolioTrayInfoRefresh(FolioTrayInfo* info, const CFDictionaryRef& model,
                                         const std::span<const UInt8>* states);

// The first tray whose input slot equals the keyword exactly; none.
const TrayInfoItem* FolioTrayInfoFindTray(const FolioTrayInfo& info, const CFStringRef& inputSlot);

// The list's item ids in order: group g times 100 plus line k, group 0 the
// body and g the tray g - 1; lines 1 heading, 2-3 input slot (body only),
// 4-11 label and value of each media option the PPD has, 12 separator.  A
// body on a tray (not "Auto") shows only its heading, input slot and
// separator: its paper is shown under its tray.  Disabled trays are left
// out; nothing while the information is not valid.
std::vector<UInt32> FolioTrayInfoItemIDs(const FolioTrayInfo& info);

// The text of an item: headings ("BodyText" of the bundle's "Core" table,
// or the tray's display name), labels (four spaces, the "Core" text of the
// option, a colon) and values (eight spaces, the choice's display text), the
// separator.  None for a line the PPD has nothing for or a group beyond the
// trays.
CFStringRef FolioTrayInfoCopyItemText(const FolioTrayInfo& info, UInt32 id, const CFBundleRef& bundle);
