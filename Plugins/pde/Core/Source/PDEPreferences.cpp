/*
 * Builds the paths of the per-user and administrator preference files, reads and saves them, looks
 * up values in the driver's customisation file, and removes settings of print queues that are
 * gone. Session-based calls first fetch the session's PDECoreContext, whose model key and printer
 * identifier give the file and whose pane name gives the entry within it. Saves meet in
 * SaveStamped and PDECoreSavePList, which turns write errors into status codes. Customisation
 * lookups share one parsed tree through SharedCustomizeRoot and hand out deep copies; a
 * PDECoreCustomizeScope keeps that tree for its thread while it lives.
 */
#include "PDEPreferences.h"

#include "CF/PropertyList.h"
#include "CFHelpers.h"
#include "PDECoreContext.h"
#include "PDECoreContextRecord.h"
#include "PDECustomTicket.h"
#include "PDEPlugin.h"
#include "System/System.h"

#include <algorithm>
#include <new>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The tail is appended as it is, so it must begin with a slash.
CFStringRef DriverPath(const char* tail) { return CFSTR(PFResolvePath(std::string(kPDEDriverFolder) + tail)); }

// The leading slash lets callers append this straight to a folder: model "M1" and printer "Office"
// give "/jp.orvanta.printers.M1.Office.plist". CleanPreferenceFolder takes the queue name out of
// the same layout, so the two must change together.
std::string PreferenceFileName(const CFStringRef& modelKey, const CFStringRef& printerID) {
    return CFFormat("/%s.%@.%@.plist", kPDEPreferencePrefix, modelKey, printerID);
}

// A missing file is normal and stays silent; an unreadable one, or one with another root type, is
// logged once. Each case answers a new empty dictionary, so callers cannot tell them apart from
// the result.
CFMutableDictionaryRef ReadPreferenceDictionary(const CFStringRef& path) {
    if (!path) return CFDictionaryCreateMutable();
    PListReadResult read = CFPropertyListReadFile(path->text);
    if (read.status == PListReadStatus::Ok) {
        if (CFMutableDictionaryRef dict = CFAsDictionary(read.value)) return dict;
        LoggingOnce("not a dictionary: " + path->text,
                    "Preference file %@ does not hold a dictionary; it is kept aside at the next save.\n", path);
    } else if (read.status != PListReadStatus::Missing) {
        // read.error names the file already.
        LoggingOnce("unreadable: " + read.error, "Preference file cannot be read (%s); it is kept aside at the next save.\n",
                    read.error);
    }
    return CFDictionaryCreateMutable();
}

// Changes the caller's dictionary as well as the file. The same number goes into the context and
// the dictionary, so the two agree on when this pane was last saved; both are set before the write
// and keep the new time even if it fails.
OSStatus SaveStamped(PMPrintSession session, const CFMutableDictionaryRef& dict, bool admin) {
    PDECoreContext* context = PDECoreGetContextArgument(session);
    if (!context || !dict) return kPDEParamErr;
    CFStringRef path = admin ? CreateAdminPListPathString(context->modelKey, context->printerID)
                             : CreateUserPListPathString(context->modelKey, context->printerID);
    uint64_t now = CFAbsoluteTimeToSeconds1904(CFAbsoluteTimeGetCurrent());
    (admin ? context->adminStamp : context->userStamp) = now;
    CFDictionarySetValue(dict, PDECoreCopyStampKey(context->paneName)->text, CFNumberCreateInt(int64_t(now)));
    // The per-user path is none when FSFindFolder finds no Preferences folder; the administrator
    // path needs no such lookup.
    if (!path) {
        LoggingOnce("no preferences folder",
                    "The user's Preferences folder does not exist; the print settings are not saved.\n");
        return kPDEPListIOErr;
    }
    return PDECoreSavePList(dict, path, admin ? kPDEAdminPListMode : kPDEUserPListMode);
}

// A stamp as the file holds it.  Writers that kept the count in signed 32
// bits stored times after 2040 as negative numbers; read those back as the
// unsigned count they meant.
uint64_t StampFromNumber(const CFTypeRef& value) {
    // Anything but a number reads as 0, the same as no stamp.
    SInt64 n = 0;
    if (!CFAsNumber(value) || !CFNumberGetSInt64(value, &n)) return 0;
    // Adding 2^32 undoes the wrap: -1 becomes 4294967295 and -2147483648 becomes 2147483648. A
    // value below the signed 32-bit range cannot come from that wrap and reads as 0.
    if (n < 0 && n >= INT32_MIN) return uint64_t(n + (int64_t(1) << 32));
    return n < 0 ? 0 : uint64_t(n);
}
}  // namespace

CFStringRef PDECoreCopyPictDirectoryPathString() { return DriverPath("/Pict"); }
CFStringRef PDECoreCopyIconDirectoryPathString() { return DriverPath("/Icons"); }
CFStringRef PDECoreCopyPDEPlistPathString() { return DriverPath("/Plist/PDECustomize.plist"); }
CFStringRef PDECoreCopyCSTPlistPathString() { return DriverPath("/Plist/PDECustomize.CST.plist"); }

// The mutability argument has no effect; both wrappers below get the same kind of object. Failures
// are not logged here, unlike in ReadPreferenceDictionary.
CFTypeRef MyPListCreateFromPathString(const CFStringRef& path, int /*mutability*/) {
    if (CFStringIsEmpty(path)) return nullptr;
    PListReadResult read = CFPropertyListReadFile(path->text);
    return read.status == PListReadStatus::Ok ? read.value : nullptr;
}

CFDictionaryRef MyPListCreateDictionaryFromPath(const CFStringRef& path) {
    return CFAsDictionary(MyPListCreateFromPathString(path, 0));
}

CFMutableDictionaryRef MyPListCreateDictionaryMutableFromPath(const CFStringRef& path) {
    return CFAsDictionary(MyPListCreateFromPathString(path, 1));
}

// The false argument asks FSFindFolder not to create the folder, so a none result means there is
// nowhere to read from or save to.
CFStringRef CreateUserPListPathString(const CFStringRef& modelKey, const CFStringRef& printerID) {
    std::string folder;
    if (FSFindFolder(kUserDomain, kPreferencesFolderType, false, &folder) != noErr) return nullptr;
    return CFSTR(folder + PreferenceFileName(modelKey, printerID));
}

// The folder is not checked here; if it is missing, that shows only when the file is read or
// written.
CFStringRef CreateAdminPListPathString(const CFStringRef& modelKey, const CFStringRef& printerID) {
    return CFSTR(PFResolvePath("/Library/Preferences" + PreferenceFileName(modelKey, printerID)));
}

CFMutableDictionaryRef CreateUserPListDictionary(const CFStringRef& modelKey, const CFStringRef& printerID) {
    return ReadPreferenceDictionary(CreateUserPListPathString(modelKey, printerID));
}

CFMutableDictionaryRef CreateAdminPListDictionary(const CFStringRef& modelKey, const CFStringRef& printerID) {
    return ReadPreferenceDictionary(CreateAdminPListPathString(modelKey, printerID));
}

// Without a context there is no file to name, so the caller gets an empty dictionary, just as for
// a missing file.
CFMutableDictionaryRef CreateUserPListDictionaryArgument(PMPrintSession session) {
    PDECoreContext* context = PDECoreGetContextArgument(session);
    if (!context) return CFDictionaryCreateMutable();
    return CreateUserPListDictionary(context->modelKey, context->printerID);
}

CFMutableDictionaryRef CreateAdminPListDictionaryArgument(PMPrintSession session) {
    PDECoreContext* context = PDECoreGetContextArgument(session);
    if (!context) return CFDictionaryCreateMutable();
    return CreateAdminPListDictionary(context->modelKey, context->printerID);
}

OSStatus PDECoreSavePList(const CFTypeRef& plist, const CFStringRef& path, mode_t newFileMode) {
    if (!plist || CFStringIsEmpty(path)) return kPDEParamErr;
    const PListWriteResult saved = CFPropertyListWriteFile(plist, path->text, {.newFileMode = newFileMode});
    // Reported before the result is looked at, so the user learns where the damaged file went even
    // when the write then fails. Plain Logging is used because each file set aside is an event of
    // its own.
    if (!saved.keptAside.empty())
        Logging("The damaged preference file %@ was kept as %s.\n", path, saved.keptAside);
    if (saved.ok) return kPDENoErr;
    LoggingOnce("not saved: " + saved.error, "The preference file was not saved (%s).\n", saved.error);
    // Only errors about permission or a read-only volume become the permission status: EROFS gives
    // -61, while a full disk (ENOSPC) gives -36.
    return saved.err == EACCES || saved.err == EPERM || saved.err == EROFS ? kPDEPListWritePermErr : kPDEPListIOErr;
}

bool WriteDictionaryToPlistFile(const CFTypeRef& plist, const CFStringRef& path) {
    return PDECoreSavePList(plist, path, kPDEUserPListMode) == kPDENoErr;
}

OSStatus PDECoreSaveUserPListArgument(PMPrintSession session, const CFMutableDictionaryRef& dict) {
    return SaveStamped(session, dict, false);
}

OSStatus PDECoreSaveAdminPListArgument(PMPrintSession session, const CFMutableDictionaryRef& dict) {
    return SaveStamped(session, dict, true);
}

bool WriteUserPlistDictionaryArgument(PMPrintSession session, const CFMutableDictionaryRef& dict) {
    return SaveStamped(session, dict, false) == kPDENoErr;
}

bool WriteAdminPlistDictionaryArgument(PMPrintSession session, const CFMutableDictionaryRef& dict) {
    return SaveStamped(session, dict, true) == kPDENoErr;
}

// The file name depends on model and printer only, so panes share a file and each needs a key of
// its own: pane "Finishing" uses "LastUpdated.Finishing".
CFStringRef PDECoreCopyStampKey(const CFStringRef& paneName) {
    return CFStringCreateWithFormat("%s.%@", kPDEStampKeyPrefix, paneName);
}

// The dictionary may come from either file, since both use the same key; a missing context or
// dictionary gives 0, like a missing stamp.
uint64_t GetTimeStampFromDictionary(PMPrintSession session, const CFDictionaryRef& dict) {
    PDECoreContext* context = PDECoreGetContextArgument(session);
    if (!context || !dict) return 0;
    return StampFromNumber(CFDictionaryGetValue(dict, PDECoreCopyStampKey(context->paneName)->text));
}

uint64_t GetTimeStampFromUserPList(PMPrintSession session) {
    return GetTimeStampFromDictionary(session, CreateUserPListDictionaryArgument(session));
}

uint64_t GetTimeStampFromAdminPList(PMPrintSession session) {
    return GetTimeStampFromDictionary(session, CreateAdminPListDictionaryArgument(session));
}

bool IsAdminPListWritable(const CFStringRef& modelKey, const CFStringRef& printerID) {
    CFStringRef path = CreateAdminPListPathString(modelKey, printerID);
    return path && CFPropertyListCheckWritable(path->text, kCFDictionaryTypeID).ok;
}

namespace {
// The root a PDECoreCustomizeScope read (per thread), held by the outermost
// scope.  Only plain values are thread_local: a thread_local with a
// destructor would keep the bundle from ever being unloaded.
struct CustomizeScopeRoot {
    // Kept apart from root because a failed read leaves root none: without the flag, each later
    // reader in the scope would try the file again.
    bool read = false;
    CFDictionaryRef root;
};
// Counts the scopes alive on this thread, whether or not the outermost one got its memory.
thread_local int gCustomizeScopeDepth = 0;
thread_local CustomizeScopeRoot* gCustomizeScopeRoot = nullptr;

CFDictionaryRef ReadCustomizeRoot();

// PDECustomize.plist's root as every reader of the unchanged file shares it:
// only looked into here, never changed; what a caller gets is copied.
CFDictionaryRef SharedCustomizeRoot() {
    CustomizeScopeRoot* scope = gCustomizeScopeRoot;
    // No scope is open, or its allocation failed; each call then goes to the file reader itself.
    if (!scope) return ReadCustomizeRoot();
    if (!scope->read) {
        scope->root = ReadCustomizeRoot();
        scope->read = true;
    }
    return scope->root;
}

// The tree comes from the shared reader and may be in use elsewhere, so callers must not change
// it.
CFDictionaryRef ReadCustomizeRoot() {
    // Without this file every pane is refused: say why, once per process.
    const std::string path = PDECoreCopyPDEPlistPathString()->text;
    PListReadResult read = CFPropertyListReadFileShared(path);
    if (CFDictionaryRef root = read.status == PListReadStatus::Ok ? CFAsDictionary(read.value) : nullptr) return root;
    // A file that parses but has the wrong root carries no read error, so the reason is put
    // together here, with the path in front. The reason is also part of the log key, so a
    // different failure later is still reported.
    const std::string why = read.status == PListReadStatus::Ok ? path + ": the root is not a dictionary" : read.error;
    LoggingOnce("customisation: " + why,
                "The driver's customisation file cannot be used (%s); the print dialog shows none of the driver's "
                "panes until it is restored.\n",
                why);
    return nullptr;
}

// Deep, so that a caller editing nested dictionaries cannot reach the shared tree.
CFTypeRef CopyOf(const CFTypeRef& value) { return value ? value->deepCopy() : nullptr; }
}  // namespace

// Only the outermost scope allocates, as the depth is 0 just for it. A failed allocation does not
// throw; it leaves the pointer null and readers work without sharing.
PDECoreCustomizeScope::PDECoreCustomizeScope() {
    if (gCustomizeScopeDepth++ == 0) gCustomizeScopeRoot = new (std::nothrow) CustomizeScopeRoot;
}

// Inner scopes only lower the depth. Depth and root belong to the thread, so a scope must end on
// the thread that began it.
PDECoreCustomizeScope::~PDECoreCustomizeScope() {
    if (--gCustomizeScopeDepth > 0) return;
    delete gCustomizeScopeRoot;
    gCustomizeScopeRoot = nullptr;
}

// Copies the whole file's tree; a caller after one setting does less work with
// PDECoreCopyCustomInfoValue.
CFDictionaryRef MyPListCreateRootDictionary(const CFStringRef& /*modelKey*/) {
    return CFAsDictionary(CopyOf(SharedCustomizeRoot()));
}

CFDictionaryRef MyPListCreateCustomInfoDictionary(const CFStringRef& /*modelKey*/, const CFStringRef& key) {
    CFDictionaryRef root = SharedCustomizeRoot();
    if (!root || !key) return nullptr;
    // The inner cast drops a value that is not a dictionary before anything is copied.
    return CFAsDictionary(CopyOf(CFAsDictionary(CFDictionaryGetValue(root, key->text))));
}

// Walks the shared tree without copying and copies only where it ends. A missing key leaves value
// none, which the next round or the final CopyOf turns into a none result; an empty list yields
// the whole root.
CFTypeRef PDECoreCopyCustomInfoValue(std::initializer_list<std::string_view> keys) {
    CFTypeRef value = SharedCustomizeRoot();
    for (std::string_view key : keys) {
        CFDictionaryRef dict = CFAsDictionary(value);
        if (!dict) return nullptr;
        value = CFDictionaryGetValue(dict, key);
    }
    return CopyOf(value);
}

// The model key must be present but takes no part in the lookup; the pane name from the context
// selects the entry.
CFTypeRef MyEntryPListCreateCustomDictionaryArgument(const CFStringRef& modelKey, PMPrintSession session) {
    PDECoreContext* context = PDECoreGetContextArgument(session);
    if (!modelKey || !context || !context->paneName) return nullptr;
    CFDictionaryRef root = SharedCustomizeRoot();
    if (!root) return nullptr;
    return CopyOf(CFDictionaryGetValue(root, context->paneName->text));
}

CFTypeRef MyEntryPListCopyCustomValueArgument(const CFStringRef& modelKey, PMPrintSession session, std::string_view key) {
    PDECoreContext* context = PDECoreGetContextArgument(session);
    if (!modelKey || !context || !context->paneName) return nullptr;
    // Root and pane are not checked one by one, so this depends on CFDictionaryGetValue accepting
    // a missing dictionary.
    CFDictionaryRef pane = CFAsDictionary(CFDictionaryGetValue(SharedCustomizeRoot(), context->paneName->text));
    return CopyOf(CFDictionaryGetValue(pane, key));
}

// Goes down from the pane through group and item to "TextInfo". The outputs are zeroed first, so
// every error return leaves 0 in both.
OSStatus GetCustomInfoTextLength(PMPrintSession session, const CFStringRef& groupKey, const CFStringRef& itemKey,
                                 SInt16* minimum, SInt16* maximum) {
    if (minimum) *minimum = 0;
    if (maximum) *maximum = 0;
    PDECoreContext* context = PDECoreGetContextArgument(session);
    if (!context) return kPDEParamErr;
    CFTypeRef pane = MyEntryPListCreateCustomDictionaryArgument(context->modelKey, session);
    CFTypeRef group = CFDictionaryGetValueWithType(pane, groupKey, kCFTypeDictionary);
    CFTypeRef item = CFDictionaryGetValueWithType(group, itemKey, kCFTypeDictionary);
    CFTypeRef rules = CFDictionaryGetValueWithType(item, "TextInfo", kCFTypeDictionary);
    if (!rules) return kPDEParamErr;
    // Start at 0, so a limit the file does not give need not count as an error.
    SInt16 lo = 0, hi = 0;
    CFNumberGetSInt16(CFDictionaryGetValueWithType(rules, "MinLength", kCFTypeNumber), &lo);
    CFNumberGetSInt16(CFDictionaryGetValueWithType(rules, "MaxLength", kCFTypeNumber), &hi);
    if (minimum) *minimum = lo;
    if (maximum) *maximum = hi;
    return kPDENoErr;
}

// The name falls back to the identifier before anything can fail. The custom flag is only ever set
// to true, so the caller must clear it beforehand.
OSStatus GetCustomPaperNameFromPlist(const CFStringRef& paperID, CFStringRef* name, Boolean* custom) {
    if (name) *name = paperID;
    std::string folder;
    OSErr err = FSFindFolder(kUserDomain, kPreferencesFolderType, false, &folder);
    if (err != noErr) return err;
    CFTypeRef papers = MyPListCreateFromPathString(CFSTR(folder + "/com.apple.print.custompapers.plist"), 0);
    if (!paperID) return kPDENoErr;
    CFTypeRef entry = CFDictionaryGetValueWithType(papers, paperID, kCFTypeDictionary);
    CFStringRef display = CFAsString(CFDictionaryGetValueWithType(entry, "name", kCFTypeString));
    if (display) {
        if (name) *name = CFStringCreateCopy(display);
        if (custom) *custom = true;
    }
    return kPDENoErr;
}

// An unreadable folder must stay distinct from an empty list, because cleaning with an empty list
// treats every queue as gone.
std::optional<PrintQueueList> CreatePrintQueueList() {
    std::vector<std::string> names;
    if (!PFListDirectory(PFResolvePath("/etc/cups/ppd"), &names)) return std::nullopt;
    PrintQueueList queues;
    for (const std::string& entry : names) {
        if (entry == "." || entry == "..") continue;
        // Only the last extension is cut, so "Floor.2.ppd" gives "Floor.2"; ".ppd" would give an
        // empty name and is skipped.
        size_t dot = entry.rfind('.');
        if (dot == std::string::npos || dot == 0) continue;  // needs a full stop after the first character
        queues.push_back(entry.substr(0, dot));
    }
    return queues;
}

// Deletes files for good, so the queue list must be complete: whatever is not in it counts as
// removed.
void CleanPreferenceFolder(const PrintQueueList& queues, const std::string& filePrefix) {
    std::string folder;
    if (FSFindFolder(kUserDomain, kPreferencesFolderType, false, &folder) != noErr) return;
    std::vector<std::string> names;
    if (!PFListDirectory(folder, &names)) return;
    for (const std::string& entry : names) {
        if (entry.compare(0, filePrefix.size(), filePrefix) != 0) continue;
        if (entry.size() <= filePrefix.size() + 5) continue;
        // "<prefix>.<queue>.plist": the queue lies between the full stop after
        // the prefix and the last full stop.
        size_t start = filePrefix.size() + 1;
        size_t last = entry.rfind('.');
        // "<prefix>.plist" has its last full stop before start, so it names no queue and is left
        // alone.
        if (last == std::string::npos || last < start) continue;
        std::string queue = entry.substr(start, last - start);
        bool known = false;
        // The comparison is exact, including case.
        for (const std::string& q : queues) known = known || q == queue;
        if (!known) ::unlink((folder + "/" + entry).c_str());
    }
}

// Answers 0 only when the model key is missing or does not fit the buffer as UTF-8; otherwise 1,
// whether or not anything was removed. Files are cleaned first, then the model's entries in the
// print settings ticket, both against the same queue list.
int CleanJobticketAndPlistArgument(const CFStringRef& modelKey, PMPrintSession session) {
    char key[256];
    if (!modelKey || !CFStringGetCString(modelKey, key, sizeof key, kCFStringEncodingUTF8)) return 0;
    std::optional<PrintQueueList> queues = CreatePrintQueueList();
    if (!queues) return 1;  // without the queue folder nothing is removed anywhere
    CleanPreferenceFolder(*queues, std::string(kPDEPreferencePrefix) + "." + key);

    PMTicketRef ticket = 0;
    CFMutableDictionaryRef item;
    if (GetTicket(session, kPMPrintSettingsTicketKey, &ticket) == kPDENoErr && PMTicketContainsItem(ticket, kPDEModelItem) &&
        PMTicketGetCFDictionary(ticket, kPDEModelItem, &item) == kPMNoError) {
        if (CFMutableDictionaryRef model = CFAsDictionary(CFDictionaryGetValue(item, key))) {
            // The loop runs over the list of keys, not over the dictionary, so entries can be
            // removed on the way.
            for (const std::string& printer : CFDictionaryCopyKeys(model)) {
                // A name longer than 255 bytes counts as unknown without a search, and its entry
                // is removed.
                bool known = printer.size() <= 255 && std::find(queues->begin(), queues->end(), printer) != queues->end();
                if (!known) CFDictionaryRemoveValue(model, printer);
            }
        }
    }
    return 1;
}
