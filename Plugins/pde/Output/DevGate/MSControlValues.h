// The values of the intermediate server's screen: the device's initial
// values and the user's stored entries put into the built controls, the
// entries read back, checked at OK and written, enciphered with the printer
// model's cipher and in upper-case hexadecimal, as the "NameServer..." keys
// of the settings that travel with the job.
#pragma once

#include "MSControlList.h"
#include "PDECoreTypes.h"

#include <optional>
#include <string>
#include <vector>

// The longest stored text of one value: kind, "=" and the encoded value.
inline constexpr size_t kMSStoredTextMax = 255;

// Puts every item's initial value into its controls; the first nonzero
// result of a setter, else 0.  A two-choice item chooses the button of the
// device's choice (true or false), wherever it stands.
OSStatus MSSetControlValueDefault(MSControlList* list);
// One value into an item's controls: k 0 for menus, radios, edits and
// statics; 1-7 the clock values (for a time-only item 1 and 2 are the hour
// and the minute).  A menu takes the entry of that id (the last entry for
// an unknown id), a radio group the button of that title (else the first).
// -1 for a menu or radio item without values.
OSStatus MSSetControlValueToPDE(MSControlItem* item, const std::string& text, SInt16 k);
// Empties the item's clock fields and sets its zone to " --".
void MSSetClockDataControlInvalid(MSControlItem* item);
// One part of a stored zone (6 the hour, 7 the minute, signed) into the
// zone pop-up, combined with the part the pop-up shows: set the hour, then
// the minute.  "-" alone chooses " --".
void MSSetTimeZoneItemValue(ControlRef popup, const std::string& text, SInt16 part);
// The zone the pop-up shows, signed in both parts (" -5:30" is -5, -30);
// " --" gives 45 and 45.
void MyGetTimeZoneItemValue(ControlRef popup, SInt16* hour, SInt16* minute);
// The item's values as its controls hold them (a value that cannot be read
// is none).  Clock values: the year as "%04d", the others as "%02d" ("%03d"
// when negative), an empty field as "".
std::vector<std::optional<std::string>> MSGetControlValueFromPDE(const MSControlItem& item);

// What the check at OK found: the Core alert's key with the item's title
// and, for the range alerts, the limits.
struct MSCheckFailure {
    std::string alertKey;  // "InputRangeAlertString", "InputRangeAlert" or "NotInputAlert"
    std::string title;
    SInt32 minimum = 0;
    SInt32 maximum = 0;
};
// Checks every shown item in list order; the first failure, or none.  Also
// refuses an entry whose stored text would pass kMSStoredTextMax or that the
// model's cipher cannot keep whole ("InputRangeAlertString"), and a
// malformed number ("-" alone or not first: "InputRangeAlert").
std::optional<MSCheckFailure> MSItemValueCheck(const MSControlList& list, PMPrintSession session);
// The check with its caution alert: 0, or -50 after the alert.
OSStatus MSItemValueChecAlertk(const MSControlList& list, PMPrintSession session);

// Writes the screen's keys into the settings: "NameServerType" "Dynamic",
// "NameServerScreenID", "NameServerItemCount", "NameServerItemID_<n>" for
// every item, and for each shown item its values as
// "NameServerItemNumber_<n>" (one value) or "NameServerItemNumber_<n>_<k>"
// = "<kind>=<encoded value>".  Every earlier "NameServerItemNumber_" key is
// removed first, so no stale entry is sent.  0 (nothing for no dictionary).
OSStatus MSControlValueSaveData(const MSControlList& list, PMPrintSession session,
                                const CFMutableDictionaryRef& settings);
// Puts stored entries back into the controls (nothing without
// "NameServerType"); an item that is shown but not sent keeps the device's
// value.  *publicUser from "NameServerPublic" when present.  The last
// setter's result.
OSStatus MSControlValueLoadData(MSControlList* list, PMPrintSession session, const CFDictionaryRef& settings,
                                Boolean* publicUser);
// Removes every key beginning with "NameServer" and writes the per-user
// file: 0, -50 for a missing argument, or the save's status.
OSStatus MSControlValueClearData(PMPrintSession session, const CFMutableDictionaryRef& settings);

// A value enciphered by the session's model cipher and hex-encoded; "" when
// a step fails.
std::string MSEncodeValue(PMPrintSession session, const std::string& value);
// A stored value decoded back; "" for anything that does not decode.
std::string MSMyCFStringCreateCopyWithDecode(PMPrintSession session, const std::string& stored);
// The text after the first "=" of the key's value; none without the key.
std::optional<std::string> MSMyGetTypeAndValueFromDictionaryValue(const CFDictionaryRef& settings,
                                                                  const std::string& key);
// The kind written before "=": the control kind, "4_<display type>" for dates.
std::string MSItemKindText(const MSControlItem& item);
