// XML property lists and ".strings" tables.
#pragma once

#include "CF/CFBase.h"

#include <string>

enum class PListMutability { Immutable = 0, MutableContainers = 1 };

enum class PListReadStatus {
    Ok,          // parsed
    Missing,     // no such file
    Unreadable,  // exists but cannot be read
    Damaged,     // read, but not a property list
};

struct PListReadResult {
    PListReadStatus status = PListReadStatus::Missing;
    CFTypeRef value;     // set only for Ok
    std::string error;   // a readable reason otherwise
};

// Parse XML property-list bytes (no DTD or entity processing beyond the five
// predefined XML entities).  Containers are always mutable handles in this
// implementation; the mutability argument is kept for callers' intent.
PListReadResult CFPropertyListCreateFromXMLData(const std::string& bytes);
PListReadResult CFPropertyListReadFile(const std::string& posixPath);

// Serialise as an XML property list (dictionary keys in sorted order).
// Unsupported values (UUIDs, URLs) answer an empty string.  Integers are
// decimal, reals the shortest text that reads back exactly, dates ISO 8601
// in UTC to the whole second ("2026-12-26T10:00:00Z"; fractions are dropped).
std::string CFPropertyListCreateXMLData(const CFTypeRef& plist);

// Write the property list whole: into a temporary file in the same folder,
// flushed, then renamed over the destination, so readers never see half a
// file.  When the destination exists but is not a readable property list
// (Damaged or Unreadable), or its root is of another type than plist's (an
// array where a dictionary is written), it is first kept aside in the same folder as
// "Damaged.<name>.<unix seconds>" (then ".1", ".2", ... when that name is
// taken; the seconds come from CFAbsoluteTimeGetCurrent, so a virtual clock
// fixes them), a name that never begins with the preference-file prefix, so
// no one's settings vanish silently and no clean-up of stale preference files
// deletes it.  The temporary file is ".<name>.tmp-<pid>-<counter>"; a good
// destination's permissions are kept.  A destination that is a folder is left
// alone (false).  Answers false (destination untouched) when anything fails.
bool CFPropertyListWriteFile(const CFTypeRef& plist, const std::string& posixPath);

// ".strings" tables: "key" = "value"; lines, with // and /* */ comments and
// the escapes \" \\ \n \t \r \UXXXX.  Bad lines are skipped, never fatal.
// A file may also be an XML property list holding a dictionary of strings.
// Input is UTF-8 (a UTF-8 BOM is skipped) or UTF-16 with a BOM (converted).
// \UXXXX is one UTF-16 code unit; a surrogate pair of them makes one
// character.  Unquoted keys and values are made of [A-Za-z0-9_.-]; a bad entry
// is skipped up to the first ';' or line end after where it began.
CFDictionaryRef CFStringsTableParse(const std::string& bytes);
// None when the file cannot be read.
CFDictionaryRef CFStringsTableReadFile(const std::string& posixPath);
