// The intermediate server's screen record in its dictionary form, as the
// administrator preference file keeps it under "IntermediateData": keys in
// lower camel case, numbers as SInt32 numbers, texts as strings.
//
// The form loses, by design: the leading zeros and the "+" of the date and
// time texts (they are stored as numbers: "07" comes back as "7", "+09" as
// "9"), the numeric control's InputType, the selection icons and everything
// of the static multiple selection (kind 7 keeps its common keys only).  At
// most 100 controls, 20 selections a list and 3 link buttons are written and
// read, whatever the counts say.
#pragma once

#include "CF/CFBase.h"
#include "DevGateTypes.h"

// 0 and *dict a new dictionary of the record; -1 for a null record or out
// pointer.
SInt32 MyDVGTConvertDataToDict(const MiddleServerSetting* record, CFDictionaryRef* dict);
// 0 and the record filled from the dictionary; -1 when either is none.  The
// record must be zero-filled beforehand: a missing key, a missing array entry
// or a value of another kind leaves its field as it was.  An ASCII field
// (the language, ids) takes only ASCII text; a text that does not fit its
// field whole is not taken.  Any dictionary is read safely (the file is
// one an administrator may edit).
SInt32 MyDVGTConvertDataFromDict(const CFDictionaryRef& dict, MiddleServerSetting* record);
