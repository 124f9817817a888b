// XML property lists and ".strings" tables.
#pragma once

#include "CF/CFBase.h"
#include "System/PFFileSave.h"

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
// A file as it is at the call.  A file is parsed once while it stays the
// same file with the same size, modification and change times (to the
// nanosecond); a changed, replaced, removed or damaged file is read again.
// The value is the caller's own: changing it changes no other reader's.
PListReadResult CFPropertyListReadFile(const std::string& posixPath);
// The same reading, but the value is the one every reader of the unchanged
// file shares: the caller must not change it (copy what it keeps and
// changes).  For readers that only look values up, often.
PListReadResult CFPropertyListReadFileShared(const std::string& posixPath);

// Serialise as an XML property list (dictionary keys in sorted order).
// Unsupported values (UUIDs, URLs) answer an empty string.  Integers are
// decimal, reals the shortest text that reads back exactly, dates ISO 8601
// in UTC to the whole second ("2026-12-26T10:00:00Z"; fractions are dropped).
std::string CFPropertyListCreateXMLData(const CFTypeRef& plist);

// Write the property list whole, keeping the file's owner, group and mode,
// or keeping a damaged file aside first (System/PFFileSave.h says how).
// An existing file is damaged when it is not a readable property list
// (Damaged or Unreadable) or its root is of another type than plist's (an
// array where a dictionary is written).  The temporary file is
// ".<name>.tmp-<pid>-<counter>"; the aside name "Damaged.<name>.<seconds>"
// never begins with the preference-file prefix, so no clean-up of stale
// preference files deletes it.  Fails (destination untouched) when the value
// has no property-list form, the destination is a folder, the file is
// read-only, or anything else fails; the result says why.
using PListWriteResult = PFSaveResult;
PListWriteResult CFPropertyListWriteFile(const CFTypeRef& plist, const std::string& posixPath,
                                         const PFSaveOptions& options = {});
// Whether writing a property list with that root type to posixPath would
// succeed now, judged as CFPropertyListWriteFile judges; changes nothing.
PListWriteResult CFPropertyListCheckWritable(const std::string& posixPath, CFTypeID rootType);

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
