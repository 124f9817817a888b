// The per-page ticket keys: the chosen list, and the front and back covers
// of the Cover pane, as numbered entries the printer reads.  Entry NN is a
// set of keys "<base>_NN" (NN from 01 to 32): the covers first, then the
// page rows; "PP-Enable_NN" tells which entries count.  The values are the
// printer's words, looked up through the pane's "PjlArgument" groups.
#pragma once

#include "FolioLists.h"
#include "FolioTrayInfo.h"

#include <array>
#include <string_view>

inline constexpr SInt32 kFolioTicketEntries = 32;

// The base keys of one entry, in the order an entry is written.
inline constexpr std::array<std::string_view, 17> kFolioEntryKeys = {
    "PP-Enable",       "PP-PrintType",       "PP-Binding",      "PP-Duplex",      "PP-InputSlot",    "PP-MediaType",
    "PP-MediaWeight",  "PP-MediaColor",      "PP-MediaPrePunched", "PP-Media2ndSide", "PP-StapleSet", "PP-PunchSet",
    "PP-TextOnTab",    "PP-TabPosition",     "PP-MediaTabType", "PP-FinishStapling", "PP-PageNumber",
};

// What the keys are made from.
struct FolioTicketInput {
    bool folioSetting = false;       // the "FolioSetting" box is on
    CFDictionaryRef pjlArgument{};   // "PjlArgument" of the pane's PDECustomize.plist group
    bool stapleOptionEnabled = false;  // "ListEdit"/"PP-StapleOption"/"Enable"
    CFDictionaryRef model{};         // the model dictionary: the job's, the covers' and the list's settings
    const FolioTrayInfo* trays = nullptr;  // the body and the trays, read from the model dictionary
    std::span<const FolioRow> rows;  // the current list
};

// Writes the keys into dict: "PP-Enable_01" to "PP-Enable_32" "false", then,
// when the box is on and a tray is known, the front cover ("FrontCoverPage"
// "True"), the back cover, and each page row of the first 32 rows with the
// number of covers written plus its row index.  Before an entry is written
// its 17 keys are removed from dict and from ticketPPD (the ticket's PPD
// dictionary, when given), so no key of an earlier row or cover outlives it;
// entries not written keep their keys behind "false".  Values compare
// exactly.  Always 0.
OSStatus FolioWriteTicketKeys(const FolioTicketInput& input, const CFMutableDictionaryRef& dict,
                              const CFMutableDictionaryRef& ticketPPD);

// The writer as the list-edit dialog's save for the model dictionary runs
// it: the pane group's "PjlArgument" and "ListEdit", the session's model
// dictionary, the tray information refreshed from it, and, when dict is the
// model dictionary itself, the ticket's PPD dictionary.  Always 0.
OSStatus FolioWriteTicketKeysArgument(const FolioLists& lists, FolioTrayInfo* trays, bool folioSetting,
                                      const CFMutableDictionaryRef& dict, PMPrintSession session);

// "PP-PageNumber" as stored: upper-case hexadecimal, two digits a byte of
// the text in the system encoding ("2-4" is "322D34"); none for an empty
// text or one the encoding cannot hold.
CFStringRef FolioCreateEncodedPageNumber(const CFStringRef& text);
