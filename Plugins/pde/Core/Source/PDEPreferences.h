// Preference files (per user and administrator), the driver's customisation
// file and the driver folder's paths.  Every reader sees its file as it is
// at the call; the platform's reader parses a file again only when it has
// changed.
#pragma once

#include "PDECoreTypes.h"

#include <initializer_list>
#include <optional>
#include <string_view>
#include <sys/types.h>
#include <string>
#include <vector>

inline constexpr const char* kPDEDriverFolder = "/Library/Printers/QUORVEL/Q7R-3";
inline constexpr const char* kPDEPreferencePrefix = "jp.orvanta.printers";
inline constexpr const char* kPDEStampKeyPrefix = "LastUpdated";

// Paths (already resolved under the system root); the caller owns them.
CFStringRef PDECoreCopyPictDirectoryPathString();
CFStringRef PDECoreCopyIconDirectoryPathString();
CFStringRef PDECoreCopyPDEPlistPathString();
CFStringRef PDECoreCopyCSTPlistPathString();

// Property lists from a POSIX path: none when missing, unreadable or not a
// property list.
CFTypeRef MyPListCreateFromPathString(const CFStringRef& path, int mutability);
CFDictionaryRef MyPListCreateDictionaryFromPath(const CFStringRef& path);
CFMutableDictionaryRef MyPListCreateDictionaryMutableFromPath(const CFStringRef& path);

CFStringRef CreateUserPListPathString(const CFStringRef& modelKey, const CFStringRef& printerID);
CFStringRef CreateAdminPListPathString(const CFStringRef& modelKey, const CFStringRef& printerID);
// Never none: an empty dictionary when the file is missing or unreadable.
CFMutableDictionaryRef CreateUserPListDictionary(const CFStringRef& modelKey, const CFStringRef& printerID);
CFMutableDictionaryRef CreateAdminPListDictionary(const CFStringRef& modelKey, const CFStringRef& printerID);
CFMutableDictionaryRef CreateUserPListDictionaryArgument(PMPrintSession session);
CFMutableDictionaryRef CreateAdminPListDictionaryArgument(PMPrintSession session);

// Saving a preference file: the whole file, keeping its owner, group and
// mode; a damaged one is kept aside first; a read-only one is refused.  A
// file the save creates gets kPDEUserPListMode (per-user files hold
// enciphered credentials) or kPDEAdminPListMode (every user's Sync reads the
// administrator file; its owner and the administrators' group write it).  A
// failed save is reported on the diagnostics (once per file and reason) and
// answers false, or the status below.
inline constexpr mode_t kPDEUserPListMode = 0600;
inline constexpr mode_t kPDEAdminPListMode = 0664;
enum : OSStatus {
    kPDEPListWritePermErr = -61,  // the file is read-only, or it and its folder may not be written
    kPDEPListIOErr = -36,         // any other failure, also a missing Preferences folder
};
OSStatus PDECoreSavePList(const CFTypeRef& plist, const CFStringRef& path, mode_t newFileMode);
bool WriteDictionaryToPlistFile(const CFTypeRef& plist, const CFStringRef& path);  // a per-user file
// Stamp the pane's "LastUpdated.<pane>" with the current time and write the
// whole dictionary: 0 or the status of a failed save.
OSStatus PDECoreSaveUserPListArgument(PMPrintSession session, const CFMutableDictionaryRef& dict);
OSStatus PDECoreSaveAdminPListArgument(PMPrintSession session, const CFMutableDictionaryRef& dict);
bool WriteUserPlistDictionaryArgument(PMPrintSession session, const CFMutableDictionaryRef& dict);
bool WriteAdminPlistDictionaryArgument(PMPrintSession session, const CFMutableDictionaryRef& dict);

// The pane's stamp in seconds since 1904; 0 when absent.
uint64_t GetTimeStampFromDictionary(PMPrintSession session, const CFDictionaryRef& dict);
uint64_t GetTimeStampFromUserPList(PMPrintSession session);
uint64_t GetTimeStampFromAdminPList(PMPrintSession session);
CFStringRef PDECoreCopyStampKey(const CFStringRef& paneName);

// True exactly when a save of the administrator file would succeed now
// (decided as the save decides); creates, changes and moves nothing.
bool IsAdminPListWritable(const CFStringRef& modelKey, const CFStringRef& printerID);

// PDECustomize.plist, as the file is at the call (parsed again only when it
// has changed).  Every value handed out is the caller's own copy.
CFDictionaryRef MyPListCreateRootDictionary(const CFStringRef& modelKey);
CFDictionaryRef MyPListCreateCustomInfoDictionary(const CFStringRef& modelKey, const CFStringRef& key);
CFTypeRef MyEntryPListCreateCustomDictionaryArgument(const CFStringRef& modelKey, PMPrintSession session);
// The entry `key` of the session's pane dictionary (what the function above
// answers), copying only that entry; none where the function above answers
// none or the entry is missing.
CFTypeRef MyEntryPListCopyCustomValueArgument(const CFStringRef& modelKey, PMPrintSession session, std::string_view key);
// While one lives, the readers above look the file up once, at their first
// call, and see it as it was then: for one piece of work that reads many
// settings (a printer query).  Per thread; scopes nest.
class PDECoreCustomizeScope {
public:
    PDECoreCustomizeScope();
    ~PDECoreCustomizeScope();
    PDECoreCustomizeScope(const PDECoreCustomizeScope&) = delete;
    PDECoreCustomizeScope& operator=(const PDECoreCustomizeScope&) = delete;
};
// The value under the root's keys in turn ({"Timeout", "SNMP", "Count"}),
// copying only that value; none when a key is missing or the way leads
// through something that is not a dictionary.
CFTypeRef PDECoreCopyCustomInfoValue(std::initializer_list<std::string_view> keys);
OSStatus GetCustomInfoTextLength(PMPrintSession session, const CFStringRef& groupKey, const CFStringRef& itemKey,
                                 SInt16* minimum, SInt16* maximum);

// The platform's custom paper list: the paper's display name (or the
// identifier itself) and whether it is a custom paper.
OSStatus GetCustomPaperNameFromPlist(const CFStringRef& paperID, CFStringRef* name, Boolean* custom);

// Removing the saved settings of print queues that no longer exist.
using PrintQueueList = std::vector<std::string>;
// Queue names from /etc/cups/ppd; none when the folder cannot be read.
std::optional<PrintQueueList> CreatePrintQueueList();
void CleanPreferenceFolder(const PrintQueueList& queues, const std::string& filePrefix);
int CleanJobticketAndPlistArgument(const CFStringRef& modelKey, PMPrintSession session);
