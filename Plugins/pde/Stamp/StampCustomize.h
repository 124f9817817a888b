// What the Stamp pane reads from its group of PDECustomize.plist besides
// the control settings: the printer-argument maps ("PjlArgument") and the
// icon file names ("Icons" of the groups).
#pragma once

#include "CF/CFBase.h"
#include "Print/PrintSession.h"

#include <optional>
#include <string>
#include <string_view>

// The pane's group "Stamp" of the driver's PDECustomize.plist, read at each
// call (the file may change while a dialog is open); none when the session
// has no core context or the file has no such dictionary.
CFDictionaryRef StampCopyPaneGroupArgument(PMPrintSession session);

// ---------------------------------------------------------------- printer arguments

// The printer's string for a PPD choice: ["PjlArgument"][mapKey][choice] of
// the pane group; none when the group, the map, the choice or a string value
// is missing.  Choices are matched exactly.
std::optional<std::string> StampPpdToPjl(const CFDictionaryRef& paneGroup, std::string_view mapKey,
                                         std::string_view choice);
// The same over the session's pane group, as a new string in *out: true with
// *out replaced; false with *out untouched, so a caller's fallback stays.
bool StampPpdToPjlArgument(const CFStringRef& mapKey, const CFStringRef& choice, CFStringRef* out,
                           PMPrintSession session);

// ---------------------------------------------------------------- icon file names

// Each a copy of a file name below the driver's Icons folder, or none when a
// level is missing or of another type or the name is empty:
//   colour:    ["ColorSetting"]["Icons"][key]
//   mode:      ["CopyProtect"]["Icons"]["JimonMode"][key]
//   other:     [group]["Icons"]["Others"][key]
//   general:   [group]["Icons"][key]
CFStringRef StampCopyColorIconFileName(const CFDictionaryRef& paneGroup, std::string_view key);
CFStringRef StampCopyJimonModeIconFileName(const CFDictionaryRef& paneGroup, std::string_view key);
CFStringRef StampCopyOtherIconFileName(const CFDictionaryRef& paneGroup, std::string_view key, std::string_view group);
CFStringRef StampCopyIconFileNameGeneral(const CFDictionaryRef& paneGroup, std::string_view key,
                                         std::string_view group);
// The same over the session's pane group.
CFStringRef getColorIconFileNameArgument(const CFStringRef& key, PMPrintSession session);
CFStringRef getJimonModeIconFileNameArgument(const CFStringRef& key, PMPrintSession session);
CFStringRef getOtherIconFileNameArgument(const CFStringRef& key, const CFStringRef& group, PMPrintSession session);
CFStringRef getStampIconFileNameGeneralArgument(const CFStringRef& key, const CFStringRef& group,
                                                PMPrintSession session);
