/*
 * Builds the colour-profile context of a print dialog and moves the registered profiles between it
 * and a dictionary. Creation reads the "MIB" settings when they are enabled and then gives both
 * sets of tables their types. Loading empties the registered tables and refills them from four
 * parallel arrays per type; saving marks the entries and writes the same four arrays back. Every
 * per-type array is indexed through ProfileTypeSlot, and ReadTable and WriteTable must agree on
 * the layout.
 */
#include "TonalProfileContext.h"

#include "CFHelpers.h"
#include "PDECoreContext.h"
#include "PDEPreferences.h"
#include "TonalPrinterText.h"

namespace {

constexpr std::string_view kMIBKey = "MIB";
constexpr std::string_view kProfileListKey = "IQ-ProfileList";
// The four parallel arrays of a type's dictionary in "IQ-ProfileList".
constexpr std::string_view kKindKey = "IQ-kind";
constexpr std::string_view kFileNameKey = "IQ-FileName";
constexpr std::string_view kProfileNameKey = "IQ-ProfileName";
constexpr std::string_view kLocationKey = "OQ-Location";

// A reading stops after this many appends, so a table never grows past
// its 30 entries.
constexpr int kMaxReadAppends = kUserProfileTableCapacity + 1;

// A value that is no string gives the same empty text as an empty setting, so a column OID of the
// wrong type counts as not configured.
std::string CutSetting(const CFTypeRef& value, size_t maxBytes) {
    const CFStringRef text = CFAsString(value);
    return text ? TonalCutText(CFStringUTF8(text), maxBytes) : std::string();
}

// Both lists must be arrays; with either one missing the filter stays empty and lets every profile
// through. The ids are appended, so the filter has to be empty on entry.
void LoadFilter(ProfileTypeFilter* filter, const CFTypeRef& entry) {
    const CFTypeRef classes = CFDictionaryGetValueWithType(entry, "ProfileClass", kCFTypeArray);
    const CFTypeRef spaces = CFDictionaryGetValueWithType(entry, "ProfileColorSpace", kCFTypeArray);
    if (!classes || !spaces) return;
    for (const CFTypeRef& name : CFAsArray(classes)->items) {
        const CFStringRef text = CFAsString(name);
        const SInt32 id = text ? ProfileKeyTableFindName(kProfileClassKeyTable, CFStringUTF8(text)) : -1;
        // Only names found in the key table take a place, so unknown names do not use up the
        // limit; known names past the limit are dropped.
        if (id >= 0 && filter->classes.size() < kProfileMaxFilterClasses) filter->classes.push_back(id);
    }
    for (const CFTypeRef& name : CFAsArray(spaces)->items) {
        const CFStringRef text = CFAsString(name);
        const SInt32 id = text ? ProfileKeyTableFindName(kProfileColorSpaceKeyTable, CFStringUTF8(text)) : -1;
        if (id >= 0 && filter->colorSpaces.size() < kProfileMaxFilterColorSpaces) filter->colorSpaces.push_back(id);
    }
}

// Expects a freshly made context, since LoadFilter adds to the filters and does not clear them.
void LoadSettings(ProfileContext* context, const CFTypeRef& mib) {
    const CFTypeRef oids = CFDictionaryGetValueWithType(mib, "BaseOid", kCFTypeDictionary);
    for (size_t c = 0; c < kProfileColumnCount; ++c)
        context->columnOids[c] = CutSetting(CFDictionaryGetValueWithType(oids, kProfileColumnKeys[c], kCFTypeString),
                                            kProfileOidBytes);
    const CFTypeRef types = CFDictionaryGetValueWithType(mib, "ProfileTypeTable", kCFTypeDictionary);
    for (const ProfileTypeName& t : kProfileTypeNames)
        if (CFTypeRef entry = CFDictionaryGetValueWithType(types, t.name, kCFTypeDictionary))
            LoadFilter(&context->filters[ProfileTypeSlot(t.type)], entry);
    const CFTypeRef sources = CFDictionaryGetValueWithType(mib, "ProfileSourceTable", kCFTypeDictionary);
    for (const ProfileKeyRow& source : kProfileSourceKeyTable) {
        const CFTypeRef entry = CFDictionaryGetValueWithType(sources, source.name, kCFTypeDictionary);
        // The row's id is the index here, not its position, so every id in kProfileSourceKeyTable
        // must be below the number of its rows.
        context->sourceLocationNames[size_t(source.id)] =
            CutSetting(CFDictionaryGetValueWithType(entry, "Name", kCFTypeString), kProfileLocationNameBytes);
    }
    context->offeredTypes = CFAsArray(CFDictionaryGetValueWithType(mib, "UserProfileType", kCFTypeArray));
    context->offeredLocations = CFAsArray(CFDictionaryGetValueWithType(mib, "UserProfileSource", kCFTypeArray));
}

void ResetTables(std::array<UserProfileTable, kProfileTypeCount>& tables) {
    for (const ProfileTypeName& t : kProfileTypeNames) {
        UserProfileTable& table = tables[ProfileTypeSlot(t.type)];
        // The type is set after the emptying, so it holds whatever the emptying does to the
        // table's fields.
        UserProfileTableDeleteAll(&table);
        table.type = t.type;
    }
}

// The strings of an element, or none when it is no string.
CFStringRef StringAt(const CFArrayRef& array, CFIndex index) {
    return CFAsString(CFArrayGetValueAtIndexWithType(array, index, kCFTypeString));
}

// Expects a table that was just reset, because entries are added to what it holds. Element j of
// each array belongs to the same profile; if one array is missing the table is left as it was.
void ReadTable(UserProfileTable* table, const CFTypeRef& stored) {
    const CFArrayRef kinds = CFAsArray(CFDictionaryGetValueWithType(stored, kKindKey, kCFTypeArray));
    const CFArrayRef files = CFAsArray(CFDictionaryGetValueWithType(stored, kFileNameKey, kCFTypeArray));
    const CFArrayRef names = CFAsArray(CFDictionaryGetValueWithType(stored, kProfileNameKey, kCFTypeArray));
    const CFArrayRef places = CFAsArray(CFDictionaryGetValueWithType(stored, kLocationKey, kCFTypeArray));
    if (!kinds || !files || !names || !places) return;
    // Kept outside the loop so that an element that is no string takes over the previous kind:
    // "2", a number, "1" read as 2, 2, 1. Before the first string the kind is
    // kUserProfileKindNone.
    SInt32 kind = kUserProfileKindNone;
    int appends = 0;
    for (CFIndex j = 0; j < CFArrayGetCount(kinds) && appends < kMaxReadAppends; ++j) {
        if (const CFStringRef text = StringAt(kinds, j)) kind = CFStringGetIntValue(text);
        UserProfile entry;
        SetUserProfile(&entry, 1, kind, StringAt(files, j), StringAt(names, j), StringAt(places, j));
        bool again = false;
        // Counted afresh for each element, so entries added earlier in this reading are compared
        // too.
        const SInt32 used = UserProfileTableGetCount(table);
        for (SInt32 i = 0; i < used && !again; ++i) {
            const UserProfile& earlier = table->items[size_t(i)];
            again = CFStringEqualTo(earlier.fileName, entry.fileName, true) &&
                    CFStringEqualTo(earlier.profileName, entry.profileName, true) &&
                    CFStringEqualTo(earlier.location, entry.location, true);
            // The three strings are equal, so what changes is the kind, and the entry keeps its
            // place. Two equal rows with kinds 2 and 1 leave one entry of kind 1, and the repeat
            // does not count towards kMaxReadAppends.
            if (again) UserProfileTableSetItem(table, i, &entry);
        }
        if (again) continue;
        UserProfileTableAddItem(table, &entry);
        ++appends;
    }
}

// The type's four arrays; none when one cannot be made.
CFMutableDictionaryRef WriteTable(const UserProfileTable& table) {
    CFMutableArrayRef kinds = CFArrayCreateMutable(), files = CFArrayCreateMutable(), names = CFArrayCreateMutable(),
                      places = CFArrayCreateMutable();
    CFMutableDictionaryRef stored = CFDictionaryCreateMutable();
    if (!kinds || !files || !names || !places || !stored) return nullptr;
    const SInt32 used = UserProfileTableGetCount(&table);
    for (SInt32 i = 0; i < used; ++i) {
        const UserProfile& entry = table.items[size_t(i)];
        // Tested before anything is appended, so the four arrays keep equal lengths. This ends the
        // table and does not skip a single entry: if the third of five has no kind, only the first
        // two are stored.
        if (entry.kind == kUserProfileKindNone || !entry.profileName || !entry.location) break;
        CFArrayAppendValue(kinds, CFStringCreateWithIntValue(entry.kind));
        CFArrayAppendValue(files, CFStringCreateCopy(entry.fileName));
        CFArrayAppendValue(names, CFStringCreateCopy(entry.profileName));
        CFArrayAppendValue(places, CFStringCreateCopy(entry.location));
    }
    CFDictionarySetValue(stored, kKindKey, kinds);
    CFDictionarySetValue(stored, kFileNameKey, files);
    CFDictionarySetValue(stored, kProfileNameKey, names);
    CFDictionarySetValue(stored, kLocationKey, places);
    return stored;
}

}  // namespace

// ---------------------------------------------------------------- life

std::unique_ptr<ProfileContext> ProfileContextCreate(const CFTypeRef& paneGroup) {
    const CFTypeRef mib = CFDictionaryGetValueWithType(paneGroup, kMIBKey, kCFTypeDictionary);
    if (!mib) return nullptr;
    auto context = std::make_unique<ProfileContext>();
    context->enabled = CFBooleanGetValue(CFDictionaryGetValueWithType(mib, "Enable", kCFTypeBoolean));
    // A disabled context still exists, with empty settings, so its registered profiles can be
    // loaded and saved; only a missing "MIB" gives no context at all.
    if (context->enabled) LoadSettings(context.get(), mib);
    ResetTables(context->usable);
    ResetTables(context->registered);
    return context;
}

std::unique_ptr<ProfileContext> ProfileContextCreateArgument(PMPrintSession session) {
    return ProfileContextCreate(MyEntryPListCreateCustomDictionaryArgument(PDECoreGetPPDProductNameArgument(session), session));
}

// ---------------------------------------------------------------- tables

UserProfileTable* ProfileContextGetUsableProfileTable(ProfileContext* context, SInt32 type) {
    // Points into the context, which keeps ownership, so the pointer must not outlive it.
    return context ? &context->usable[ProfileTypeSlot(type)] : nullptr;
}

UserProfileTable* ProfileContextGetDriverProfileTable(ProfileContext* context, SInt32 type) {
    return context ? &context->registered[ProfileTypeSlot(type)] : nullptr;
}

void ProfileContextResetUsableProfiles(ProfileContext* context) {
    if (context) ResetTables(context->usable);
}

void ProfileContextResetDriverProfiles(ProfileContext* context) {
    if (context) ResetTables(context->registered);
}

void ProfileContextResetMIBProfiles(ProfileContext* context) {
    if (!context) return;
    // Rows and count are cleared together, because the count tells how many rows hold a profile.
    context->printerProfiles = {};
    context->printerProfileCount = 0;
}

// ---------------------------------------------------------------- storage

bool ProfileContextReadDictionary(ProfileContext* context, const CFDictionaryRef& dict) {
    if (!context || !dict) return false;
    // Emptied before the list is looked up, so profiles of an earlier load never remain beside a
    // dictionary that has no list. A null dictionary has already returned and leaves the tables
    // alone.
    ResetTables(context->registered);
    const CFTypeRef list = CFDictionaryGetValueWithType(dict, kProfileListKey, kCFTypeDictionary);
    if (!list) return false;
    for (const ProfileTypeName& t : kProfileTypeNames)
        ReadTable(&context->registered[ProfileTypeSlot(t.type)],
                  CFDictionaryGetValueWithType(list, t.storageKey, kCFTypeDictionary));
    return true;
}

bool ProfileContextWriteDictionary(const ProfileContext* context, const CFMutableDictionaryRef& dict) {
    if (!context || !dict) return false;
    // The list is built from nothing and not merged, so no entry of the old one survives. A type
    // without entries still gets its four arrays, empty, which read back as an empty table.
    CFDictionaryRemoveValue(dict, kProfileListKey);
    CFMutableDictionaryRef list = CFDictionaryCreateMutable();
    if (!list) return false;
    for (const ProfileTypeName& t : kProfileTypeNames)
        if (CFMutableDictionaryRef stored = WriteTable(context->registered[ProfileTypeSlot(t.type)]))
            CFDictionarySetValue(list, t.storageKey, stored);
    CFDictionarySetValue(dict, kProfileListKey, list);
    return true;
}

bool ProfileContextSaveDictionary(ProfileContext* context, const CFMutableDictionaryRef& dict) {
    // Checked here as well as in ProfileContextWriteDictionary, because the loop uses the context
    // first.
    if (!context) return false;
    for (UserProfileTable& table : context->registered) {
        const SInt32 used = UserProfileTableGetCount(&table);
        // Changes the live tables, not a copy, so the dialog's entries have the registered kind
        // after the save as well, even when the write returns false.
        for (SInt32 i = 0; i < used; ++i) table.items[size_t(i)].kind = kUserProfileKindRegistered;
    }
    return ProfileContextWriteDictionary(context, dict);
}

OSStatus ProfileContextLoadArgument(ProfileContext* context, PMPrintSession session) {
    if (!context) return kProfileNoContext;
    // The result is not passed on: a dictionary without a profile list still gives kPDENoErr, with
    // empty tables, and so does a null one, with the tables unchanged. Callers learn only whether
    // there was a context.
    ProfileContextReadDictionary(
        context, CreateUserPListDictionary(PDECoreGetPPDProductNameArgument(session), PDECoreGetPrintQueueNameArgument(session)));
    return kPDENoErr;
}
