// What the detail views of the Tray, Folio and Cover panes share about the
// paper of one source: the record of a source's paper, the enabled states of
// a paper-source pop-up's items, reading a source's paper from the model
// dictionary and the Tray pane's "TrayListSetting", the PPD defaults for
// what a source lacks, the lines a list shows of a source, and the list
// notification that these views take and ignore.
#pragma once

#include "CF/Bundle.h"
#include "PDECoreTypes.h"
#include "PDEPPDOption.h"
#include "UI/UIDataBrowser.h"
#include "UI/UIToolkit.h"

#include <array>
#include <cstddef>
#include <span>
#include <vector>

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
// The same options as a view owns them.
using TrayInfoOwnedOptions = std::array<PPDUIOptionPtr, kTrayInfoOptionCount>;
// The owned options lent, in the same order.
TrayInfoOptions TrayInfoBorrowOptions(const TrayInfoOwnedOptions& owned);
// The record's keyword of one option (kTrayInfoInputSlot ... ).
CFStringRef& TrayInfoKeyword(TrayInfoItem& item, size_t option);
const CFStringRef& TrayInfoKeyword(const TrayInfoItem& item, size_t option);
// The option keywords, in the same order.
extern const std::array<const char*, kTrayInfoOptionCount> kTrayInfoOptionKeywords;

// Writes one byte per menu item of the pop-up into states, 1 for an enabled
// item and 0 for a disabled one, never more than size bytes; answers how
// many were written.  0, with nothing written, for a control without a menu
// or a missing buffer.
SInt32 GetPopupButtonItemState(ControlRef popup, SInt32 unused, UInt8* states, size_t size);

// The enabled states of a paper-source pop-up's items as a view last saw
// them, one byte per choice of "OVInputSlot" (reset with that count).
// Reading never writes more states than were made, so without the option
// there are none and nothing is read; an item the menu lacks counts as
// disabled.
class TrayPopupStates {
public:
    // count states, all disabled.
    void reset(size_t count);
    size_t size() const { return stored_.size(); }
    // Keeps the pop-up's current states.
    void read(ControlRef popup);
    // Reads the states again; when they differ from the kept ones, keeps
    // them and answers true.
    bool changed(ControlRef popup);
    // Menu item `item` (from 1) was enabled when last read; false for an
    // item beyond the states.
    bool enabled(size_t item) const;

private:
    std::vector<UInt8> stored_;
    std::vector<UInt8> current_;
};

// Takes the item's keywords from a dictionary (the model dictionary, or one
// tray's entry of "TrayListSetting", both keyed by the option keywords):
// each value that is a string becomes its option's choice keyword that
// equals it without regard to case, or empty when no choice does.  A key
// without a string, and a keyword whose option the PPD lacks, stay as they
// were; the input slot is taken only withInputSlot.
void UpdateTrayInfoItem(const TrayInfoOptions& options, TrayInfoItem* item, const CFDictionaryRef& source,
                        Boolean withInputSlot);
// Each tray whose input slot names a dictionary in the model dictionary's
// "TrayListSetting" takes that entry's media (never its input slot); the
// other trays stay as they were.
void UpdateTrayInfoItemsWithTrayList(const TrayInfoOptions& options, std::span<TrayInfoItem> trays,
                                     const CFDictionaryRef& model);

// Every keyword the item lacks becomes the default choice of its option;
// a keyword whose option the PPD lacks stays empty.
void ValidateTrayTicketItem(const TrayInfoOptions& options, TrayInfoItem* item);

// Lines of a source's block in a detail list, after its heading (line 1):
// 2, 4, 6, 8, 10 the label of the input slot, media type, colour,
// pre-punched state and weight (the bundle's table "Core"), four spaces in
// front and a colon behind; 3, 5, 7, 9, 11 the PPD's text of the item's
// choice of that option, eight spaces in front; 12 the separator.  None for
// another line, for an option the PPD lacks and for a choice without text.
CFStringRef TrayInfoCopyLineText(const TrayInfoOptions& options, const TrayInfoItem& item, SInt32 line,
                                 const CFBundleRef& bundle);
inline constexpr SInt32 kTrayInfoSeparatorLine = 12;

// Handler of a detail list's notification event ('OsHp' kind 6): reads the
// list and the notification and does nothing with them; always handled.
OSStatus DBNotificationEvent(EventHandlerCallRef next, EventRef event, void* userData);

// ---- the one-column list of a detail view

// The text of a row's 'data' cell for the view that owns the list, or none.
using TrayInfoItemText = CFStringRef (*)(const void* view, DataBrowserItemID item);

// Answers the list's item-data request ('OsHp' kind 5) with text(view,
// item) for the 'data' cell; a set request is answered 0, another property
// -4979.  The event is always handled (the answer to the caller is 0).
OSStatus TrayInfoAnswerItemData(EventRef event, const void* view, TrayInfoItemText text);

// Gives the list its 'data' text column, as wide as the list less 16 (at
// least 16), unless the list already has it.
void TrayInfoEnsureDataColumn(ControlRef list);
