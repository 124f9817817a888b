// What the detail views of the Tray, Folio and Cover panes share about the
// paper of one source: the record of a source's paper, the enabled states of
// a paper-source pop-up's items, the PPD defaults for what a source lacks,
// and the list notification that these views take and ignore.
#pragma once

#include "PDECoreTypes.h"
#include "UI/UIToolkit.h"

#include <array>
#include <cstddef>

struct PPDUIOption;

// The paper of one source: the job's own paper (index 0) or a tray (1 to
// n).  The keywords are handles of their own, so a record stays good when
// the dictionary it was read from is written again.
struct TrayInfoItem {
    UInt8 enabled = 0;  // the source is listed
    SInt32 index = 0;
    CFStringRef inputSlot = nullptr;    // "OVInputSlot" choice keyword
    CFStringRef mediaType = nullptr;    // "MediaType"
    CFStringRef mediaColor = nullptr;   // "OVMediaColor"
    CFStringRef prepunched = nullptr;   // "Prepunched"
    CFStringRef mediaWeight = nullptr;  // "OVMediaWeight"
};

// The five PPD options a detail view reads its sources with, in the order
// of the record's keywords; none where the PPD lacks the option.  Borrowed
// from the view that owns them.
enum TrayInfoOption : size_t {
    kTrayInfoInputSlot = 0,
    kTrayInfoMediaType,
    kTrayInfoMediaColor,
    kTrayInfoPrepunched,
    kTrayInfoMediaWeight,
    kTrayInfoOptionCount
};
using TrayInfoOptions = std::array<const PPDUIOption*, kTrayInfoOptionCount>;
// The option keywords, in the same order.
extern const std::array<const char*, kTrayInfoOptionCount> kTrayInfoOptionKeywords;

// Writes one byte per menu item of the pop-up into states, 1 for an enabled
// item and 0 for a disabled one, never more than size bytes; answers how
// many were written.  0, with nothing written, for a control without a menu
// or a missing buffer.
SInt32 GetPopupButtonItemState(ControlRef popup, SInt32 unused, UInt8* states, size_t size);

// Every keyword the item lacks becomes the default choice of its option;
// a keyword whose option the PPD lacks stays empty.
void ValidateTrayTicketItem(const TrayInfoOptions& options, TrayInfoItem* item);

// Handler of a detail list's notification event ('OsHp' kind 6): reads the
// list and the notification and does nothing with them; always handled.
OSStatus DBNotificationEvent(EventHandlerCallRef next, EventRef event, void* userData);
