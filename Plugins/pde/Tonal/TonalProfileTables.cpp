/*
 * Looks up rows of the key tables and edits the fixed-size profile tables. The number of entries
 * in use comes from a scan up to the first entry without a file name, so the used entries have to
 * stand in front without gaps. Adding therefore fills the first free place, and deleting moves the
 * later entries up and frees the last one. Adding and replacing end in the same setter, which
 * copies the strings and turns missing ones into empty ones; the searches look only at the entries
 * the scan counts.
 */
#include "TonalProfileTables.h"

#include "CFHelpers.h"

namespace {

// Missing and empty are different states: an entry without a file name is free, while one whose
// file name is "" is in use. Storing "" for a missing string keeps a set entry in use.
CFStringRef CopyOrEmpty(const CFStringRef& text) { return text ? CFStringCreateCopy(text) : CFSTR(""); }

bool InRange(SInt32 index) { return index >= 0 && index < kUserProfileTableCapacity; }

// Serves both text searches, with the member pointer choosing the field compared. A negative start
// means 0; a start between the used count and 29 runs no pass and gives -1.
template <typename Field>
SInt32 FindText(const UserProfileTable* table, SInt32 start, const CFStringRef& text, Field field) {
    if (!table || !text || start >= kUserProfileTableCapacity) return -1;
    const SInt32 used = UserProfileTableGetCount(table);
    for (SInt32 i = start < 0 ? 0 : start; i < used; ++i)
        if (CFStringEqualTo(table->items[size_t(i)].*field, text, true)) return i;
    return -1;
}

}  // namespace

// The -1 for an unknown name may be handed on to ProfileKeyTableFindID: the key tables have no
// such id, so it answers with no row.
SInt32 ProfileKeyTableFindName(std::span<const ProfileKeyRow> table, std::string_view name) {
    for (const ProfileKeyRow& row : table)
        if (CFStringEqualsIgnoringCase(row.name, name)) return row.id;
    return -1;
}

const ProfileKeyRow* ProfileKeyTableFindID(std::span<const ProfileKeyRow> table, SInt32 id) {
    for (const ProfileKeyRow& row : table)
        if (row.id == id) return &row;
    return nullptr;
}

// ---------------------------------------------------------------- entries

void SetUserProfile(UserProfile* entry, UInt8 state, SInt32 kind, const CFStringRef& fileName,
                    const CFStringRef& profileName, const CFStringRef& location) {
    if (!entry) return;
    // Copies first: the arguments may be the entry's own strings.
    CFStringRef file = CopyOrEmpty(fileName), name = CopyOrEmpty(profileName), place = CopyOrEmpty(location);
    entry->state = state;
    entry->kind = kind == kUserProfileKindFound || kind == kUserProfileKindRegistered ? kind : kUserProfileKindNone;
    entry->fileName = std::move(file);
    entry->profileName = std::move(name);
    entry->location = std::move(place);
}

void ResetUserProfile(UserProfile* entry) {
    if (entry) *entry = UserProfile{.state = 1};
}

void CopyUserProfile(UserProfile* destination, const UserProfile* source) {
    if (!destination || !source) return;
    // A free source is assigned as it stands, because SetUserProfile would store its missing file
    // name as "" and the copy would count as an entry in use.
    if (IsEmptyUserProfile(source)) {
        *destination = *source;
        return;
    }
    SetUserProfile(destination, source->state, source->kind, source->fileName, source->profileName, source->location);
}

bool IsEmptyUserProfile(const UserProfile* entry) { return !entry || !entry->fileName; }

// ---------------------------------------------------------------- tables

SInt32 UserProfileTableGetCount(const UserProfileTable* table) {
    if (!table) return 0;
    SInt32 used = 0;
    while (used < kUserProfileTableCapacity && !IsEmptyUserProfile(&table->items[size_t(used)])) ++used;
    return used;
}

UserProfile* UserProfileTableGetItem(UserProfileTable* table, SInt32 index) {
    return table && InRange(index) ? &table->items[size_t(index)] : nullptr;
}

const UserProfile* UserProfileTableGetItem(const UserProfileTable* table, SInt32 index) {
    return table && InRange(index) ? &table->items[size_t(index)] : nullptr;
}

SInt32 UserProfileTableAddItemWithParam(UserProfileTable* table, SInt32 kind, const CFStringRef& fileName,
                                        const CFStringRef& profileName, const CFStringRef& location) {
    if (!table) return -1;
    for (SInt32 i = 0; i < kUserProfileTableCapacity; ++i) {
        UserProfile& entry = table->items[size_t(i)];
        if (!IsEmptyUserProfile(&entry)) continue;
        SetUserProfile(&entry, 1, kind, fileName, profileName, location);
        ++table->count;
        return i;
    }
    return -1;
}

// The source's state is not carried over; the added entry gets state 1 like any other.
SInt32 UserProfileTableAddItem(UserProfileTable* table, const UserProfile* entry) {
    if (!entry) return -1;
    return UserProfileTableAddItemWithParam(table, entry->kind, entry->fileName, entry->profileName, entry->location);
}

bool UserProfileTableSetItemWithParam(UserProfileTable* table, SInt32 index, SInt32 kind, const CFStringRef& fileName,
                                      const CFStringRef& profileName, const CFStringRef& location) {
    UserProfile* entry = UserProfileTableGetItem(table, index);
    if (!entry) return false;
    SetUserProfile(entry, 1, kind, fileName, profileName, location);
    return true;
}

bool UserProfileTableSetItem(UserProfileTable* table, SInt32 index, const UserProfile* entry) {
    if (!entry) return false;
    return UserProfileTableSetItemWithParam(table, index, entry->kind, entry->fileName, entry->profileName,
                                            entry->location);
}

void UserProfileTableDeleteItem(UserProfileTable* table, SInt32 index) {
    if (!table || index < 0 || index >= UserProfileTableGetCount(table)) return;
    // With A, B, C in use and index 1, C moves to place 1 and a free entry follows it. In a full
    // table nothing stands behind place 29, so that place is freed separately.
    for (size_t i = size_t(index); i + 1 < table->items.size(); ++i) table->items[i] = std::move(table->items[i + 1]);
    ResetUserProfile(&table->items.back());
    --table->count;
}

void UserProfileTableDeleteAll(UserProfileTable* table) {
    if (!table) return;
    for (UserProfile& entry : table->items) ResetUserProfile(&entry);
    table->count = 0;
}

SInt32 UserProfileTableFindFileName(const UserProfileTable* table, SInt32 start, const CFStringRef& text) {
    return FindText(table, start, text, &UserProfile::fileName);
}

SInt32 UserProfileTableFindProfileName(const UserProfileTable* table, SInt32 start, const CFStringRef& text) {
    return FindText(table, start, text, &UserProfile::profileName);
}
