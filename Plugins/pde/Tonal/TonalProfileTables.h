// Colour-profile tables: the three profile types, the key tables of the
// printer's profile table (class, colour space, source, location), and the
// fixed-size profile table that holds a type's printer profiles that may be
// registered, or the profiles the user has registered.
#pragma once

#include "PDECoreTypes.h"

#include <array>
#include <span>
#include <string_view>

// ---------------------------------------------------------------- types

enum : SInt32 {
    kProfileTypeRGBColor = 1,
    kProfileTypeDestination = 2,
    kProfileTypeSimulation = 3,
};
inline constexpr size_t kProfileTypeCount = 3;

struct ProfileTypeName {
    SInt32 type;
    std::string_view name;        // in "ProfileTypeTable", "UserProfileType" and the type pop-up
    std::string_view storageKey;  // its dictionary in "IQ-ProfileList"
};
inline constexpr std::array<ProfileTypeName, kProfileTypeCount> kProfileTypeNames = {{
    {kProfileTypeRGBColor, "RGBColor", "IQ-RGBColor"},
    {kProfileTypeDestination, "Destination", "IQ-Destination"},
    {kProfileTypeSimulation, "Simulation", "IQ-Simulation"},
}};

// The place of a type in every per-type array: 0 to 2.  Any number but 2
// and 3 is the RGBColor type.
constexpr size_t ProfileTypeSlot(SInt32 type) {
    return type == kProfileTypeDestination ? 1 : type == kProfileTypeSimulation ? 2 : 0;
}

// ---------------------------------------------------------------- key tables

struct ProfileKeyRow {
    SInt32 id;
    std::string_view name;
};

// ICC profile classes, as the printer numbers them.
inline constexpr std::array<ProfileKeyRow, 8> kProfileClassKeyTable = {{
    {0, "other"}, {1, "scnr"}, {2, "mntr"}, {3, "prtr"}, {4, "link"}, {5, "spac"}, {6, "abst"}, {7, "nmcl"},
}};
// ICC colour spaces.
inline constexpr std::array<ProfileKeyRow, 26> kProfileColorSpaceKeyTable = {{
    {0, "Other"}, {1, "Xyz"},   {2, "Lab"},   {3, "Luv"},   {4, "YCbCr"}, {5, "Yxy"},   {6, "Rgb"},
    {7, "Gray"},  {8, "Hsv"},   {9, "Hls"},   {10, "Cmyk"}, {11, "Cmy"},  {12, "Clr2"}, {13, "Clr3"},
    {14, "Clr4"}, {15, "Clr5"}, {16, "Clr6"}, {17, "Clr7"}, {18, "Clr8"}, {19, "Clr9"}, {20, "ClrA"},
    {21, "ClrB"}, {22, "ClrC"}, {23, "ClrD"}, {24, "ClrE"}, {25, "ClrF"},
}};
// Where the printer keeps a profile (its source-type column).
enum : SInt32 {
    kProfileSourceUnknown = 0,
    kProfileSourceInternalROM = 1,
    kProfileSourceInternalHD = 2,
    kProfileSourceDownLoadRAM = 3,
    kProfileSourceDownLoadHD = 4,
    kProfileSourceDownLoadFlashROM = 5,
};
inline constexpr std::array<ProfileKeyRow, 6> kProfileSourceKeyTable = {{
    {kProfileSourceUnknown, "unknown"},
    {kProfileSourceInternalROM, "internalROM"},
    {kProfileSourceInternalHD, "internalHD"},
    {kProfileSourceDownLoadRAM, "downLoadRAM"},
    {kProfileSourceDownLoadHD, "downLoadHD"},
    {kProfileSourceDownLoadFlashROM, "downLoadFlashROM"},
}};
// The location texts shown with a profile and stored with it.
inline constexpr std::array<ProfileKeyRow, 5> kProfileLocationKeyTable = {{
    {0, "---"}, {1, "ROM"}, {2, "RAM"}, {3, "Disk"}, {4, "Flash"},
}};
inline constexpr std::string_view kProfileNoLocation = "---";

// The id of a name, compared without regard to case; -1 for an unknown name.
SInt32 ProfileKeyTableFindName(std::span<const ProfileKeyRow> table, std::string_view name);
// The row of an id, or none.
const ProfileKeyRow* ProfileKeyTableFindID(std::span<const ProfileKeyRow> table, SInt32 id);

// ---------------------------------------------------------------- entries

enum : SInt32 {
    kUserProfileKindNone = 0,
    kUserProfileKindFound = 1,       // found on the printer by the last walk
    kUserProfileKindRegistered = 2,  // registered by the user, not confirmed on the printer since the last save
};

// One entry of a profile table.  An entry is in use while it has a file
// name (an empty one counts); the strings of an entry in use are never none.
struct UserProfile {
    UInt8 state = 0;  // 1 once any table operation set the entry
    SInt32 kind = kUserProfileKindNone;
    CFStringRef fileName{};
    CFStringRef profileName{};
    CFStringRef location{};
};

// Sets the entry: state, kind (any number but 1 and 2 is stored as 0) and
// copies of the strings, a missing string as "".  The entry may be set from
// its own strings.
void SetUserProfile(UserProfile* entry, UInt8 state, SInt32 kind, const CFStringRef& fileName,
                    const CFStringRef& profileName, const CFStringRef& location);
// Frees the entry: state 1, kind 0, no strings.
void ResetUserProfile(UserProfile* entry);
// The source's values into the destination; nothing when either is none.
void CopyUserProfile(UserProfile* destination, const UserProfile* source);
// True for a free entry (no file name).
bool IsEmptyUserProfile(const UserProfile* entry);

// ---------------------------------------------------------------- tables

inline constexpr SInt32 kUserProfileTableCapacity = 30;

// The entries in use are always the first ones: add takes the first free
// entry, delete moves the later entries up.
struct UserProfileTable {
    SInt32 type = kProfileTypeRGBColor;
    SInt32 count = 0;  // raised by add, lowered by delete, cleared by delete-all; nothing reads it
    std::array<UserProfile, kUserProfileTableCapacity> items;
};

// The number of leading entries in use (0 to 30); 0 for none.
SInt32 UserProfileTableGetCount(const UserProfileTable* table);
// The entry at a place 0 to 29, in use or not; none outside.
UserProfile* UserProfileTableGetItem(UserProfileTable* table, SInt32 index);
const UserProfile* UserProfileTableGetItem(const UserProfileTable* table, SInt32 index);
// Sets the first free entry (state 1) and answers its place; -1, nothing
// changed, when 30 are in use.
SInt32 UserProfileTableAddItemWithParam(UserProfileTable* table, SInt32 kind, const CFStringRef& fileName,
                                        const CFStringRef& profileName, const CFStringRef& location);
SInt32 UserProfileTableAddItem(UserProfileTable* table, const UserProfile* entry);
// Sets the entry at a place 0 to 29 (state 1); false outside.
bool UserProfileTableSetItemWithParam(UserProfileTable* table, SInt32 index, SInt32 kind, const CFStringRef& fileName,
                                      const CFStringRef& profileName, const CFStringRef& location);
bool UserProfileTableSetItem(UserProfileTable* table, SInt32 index, const UserProfile* entry);
// Frees the entry at the place of an entry in use and moves the later ones
// up; any other place changes nothing.
void UserProfileTableDeleteItem(UserProfileTable* table, SInt32 index);
// Frees every entry; count word 0.
void UserProfileTableDeleteAll(UserProfileTable* table);
// The place of the first entry in use at or after start whose file name
// (profile name) equals the text exactly, case included; -1 when none, for
// a start above 29 or no text.
SInt32 UserProfileTableFindFileName(const UserProfileTable* table, SInt32 start, const CFStringRef& text);
SInt32 UserProfileTableFindProfileName(const UserProfileTable* table, SInt32 start, const CFStringRef& text);
