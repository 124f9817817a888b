// The colour-profile context of one print dialog: the pane's settings for
// the printer's profile table (PDECustomize.plist "Tonal"/"MIB"), the
// profiles the last walk read from the printer, and per profile type the
// printer's profiles that may still be registered (usable) and the user's
// registered profiles, kept in the per-user file as "IQ-ProfileList".
#pragma once

#include "TonalProfileTables.h"

#include <memory>
#include <string>
#include <vector>

struct PDEControlData;
typedef struct OpaqueIconRef* IconRef;

// The columns of the printer's profile table, in the order a row is asked.
enum ProfileColumn : size_t {
    kProfileColumnIndex = 0,
    kProfileColumnClass,
    kProfileColumnSourceType,
    kProfileColumnName,
    kProfileColumnFileName,
    kProfileColumnColorSpace,
    kProfileColumnAvailability,
    kProfileColumnCount
};
// Each column's key in "MIB"/"BaseOid", in column order.
inline constexpr std::array<std::string_view, kProfileColumnCount> kProfileColumnKeys = {
    "ProfileIndex", "ProfileClass", "SourceType", "ProfileName", "ProfileFileName", "ProfileColorSpace",
    "ProfileAvailability",
};

// Limits of the texts the context keeps, in bytes, cut back to whole
// UTF-8 characters.
inline constexpr size_t kProfileOidBytes = 127;            // a column OID, and a row OID asked
inline constexpr size_t kProfileNameBytes = 32;            // a printer profile's name
inline constexpr size_t kProfileFileNameBytes = 64;        // a printer profile's file name
inline constexpr size_t kProfileLocationNameBytes = 31;    // a source's location name
inline constexpr SInt32 kProfileMaxPrinterProfiles = 20;  // rows a walk reads at most
inline constexpr size_t kProfileMaxFilterClasses = 8;
inline constexpr size_t kProfileMaxFilterColorSpaces = 26;

// The printer profiles a type may use: both lists empty lets every profile
// through; a non-empty list must hold the profile's class (colour space).
struct ProfileTypeFilter {
    std::vector<SInt32> classes;      // at most 8
    std::vector<SInt32> colorSpaces;  // at most 26
};

// One row of the printer's profile table.
struct MibProfile {
    SInt32 index = 0;
    SInt32 profileClass = 0;
    SInt32 sourceType = 0;
    SInt32 colorSpace = 0;
    UInt8 availability = 0;                       // the low byte of the column
    std::array<bool, kProfileTypeCount> usable{};  // per type, by its filter
    CFStringRef fileName;  // none when the printer's bytes are no UTF-8: the row is never offered
    CFStringRef name;      // none when the printer's bytes are no UTF-8
    CFStringRef location;  // a text of kProfileLocationKeyTable
};

struct ProfileContext {
    bool enabled = false;  // "MIB"/"Enable": the printer's table may be walked
    std::array<std::string, kProfileColumnCount> columnOids;  // empty: not configured
    std::array<ProfileTypeFilter, kProfileTypeCount> filters;
    std::array<std::string, kProfileSourceKeyTable.size()> sourceLocationNames;  // by source type
    SInt32 printerProfileCount = 0;
    std::array<MibProfile, kProfileMaxPrinterProfiles> printerProfiles;
    CFArrayRef offeredTypes;      // "MIB"/"UserProfileType", or none
    CFArrayRef offeredLocations;  // "MIB"/"UserProfileSource", or none
    std::array<UserProfileTable, kProfileTypeCount> usable;
    std::array<UserProfileTable, kProfileTypeCount> registered;
};

// ---------------------------------------------------------------- life

// The context from the pane group of PDECustomize.plist; none when the
// group or its "MIB" dictionary is missing.  Only with "Enable" true are the
// column OIDs, filters, location names and offered lists read; the tables
// start empty with their types 1, 2, 3.
std::unique_ptr<ProfileContext> ProfileContextCreate(const CFTypeRef& paneGroup);
// The same for the print session's pane group.
std::unique_ptr<ProfileContext> ProfileContextCreateArgument(PMPrintSession session);

// ---------------------------------------------------------------- tables

// The usable (registered) table of a type; any number but 2 and 3 is the
// RGBColor type.  None for no context.
UserProfileTable* ProfileContextGetUsableProfileTable(ProfileContext* context, SInt32 type);
UserProfileTable* ProfileContextGetDriverProfileTable(ProfileContext* context, SInt32 type);
// Empties the three tables, their types 1, 2, 3.
void ProfileContextResetUsableProfiles(ProfileContext* context);
void ProfileContextResetDriverProfiles(ProfileContext* context);
// Forgets the printer's profiles.
void ProfileContextResetMIBProfiles(ProfileContext* context);

// ---------------------------------------------------------------- storage

// Replaces the registered tables with "IQ-ProfileList" of a dictionary (the
// per-user file's).  Per type, the four arrays "IQ-kind", "IQ-FileName",
// "IQ-ProfileName" and "OQ-Location" must be there; the entries are as many
// as "IQ-kind" has elements, a kind that is no string repeats the one
// before, a file name, profile name or location that is no string reads as
// "".  An entry equal in its three strings to one read before sets that one
// again (the later kind wins).  At most 30 entries.  False for no context
// or dictionary, or when "IQ-ProfileList" is missing (the tables are emptied
// then too).
bool ProfileContextReadDictionary(ProfileContext* context, const CFDictionaryRef& dict);
// Replaces "IQ-ProfileList" with the registered tables: per type the four
// arrays of the entries in use from the first, up to the first of kind 0.
// False for no context or dictionary.
bool ProfileContextWriteDictionary(const ProfileContext* context, const CFMutableDictionaryRef& dict);
// The profile-management dialog's save: every registered entry becomes
// kind 2 (found again only by the next walk), then the tables are written.
bool ProfileContextSaveDictionary(ProfileContext* context, const CFMutableDictionaryRef& dict);
// Reloads the registered tables from the session's per-user file: 0, or
// -9584 without a context.
OSStatus ProfileContextLoadArgument(ProfileContext* context, PMPrintSession session);
inline constexpr OSStatus kProfileNoContext = -9584;

// ---------------------------------------------------------------- printer

// Reads rows 1 to 20 of the printer's profile table, seven GETs a row; the
// first GET that fails ends the walk and drops its row.  A row OID longer
// than 127 characters counts as a failed GET and is not sent.  Printer
// texts are cut back to whole UTF-8 characters and lose their control
// characters.  Then the usable tables are emptied and refilled from the
// rows: only sources other than unknown, internalROM and downLoadRAM, and
// only where the type's filter lets the row through; a row equal to a
// registered entry of the type (file name, name and location, exactly)
// turns that entry into kind 1 instead.  True when a row was read; false
// at once, nothing changed, for no context or a disabled one.
bool ProfileContextGetMibProfilesArgument(ProfileContext* context, PMPrintSession session);

enum class ProfileReadResult {
    kNotAsked,     // no context, or the printer failed the model check: nothing changed
    kNothingRead,  // the walk read no row, or the context is disabled (the usable tables are empty)
    kRead,         // rows were read
};
// The walk as the dialogs ask for it: only when the printer passes the
// model check of the session's core context.
ProfileReadResult ProfileContextReadPrinterArgument(ProfileContext* context, PMPrintSession session);

// ---------------------------------------------------------------- pop-ups

// The text of a profile in a pop-up: "file (name) location", or "file
// location" without a name; the location localized through the pane's
// "Localizable" table ("---" when missing).  None without a context.
CFStringRef ProfileContextCreateAliasArgument(const ProfileContext* context, const CFStringRef& fileName,
                                              const CFStringRef& profileName, const CFStringRef& location);
// Rebuilds a profile pop-up's option from the PPD and appends the type's
// registered profiles (keyword the file name; a file name the option holds
// already is not added), then selects the record's choice again (its
// default when that is gone) and, with a control, rebuilds its menu and
// shows the value.  False, nothing changed, for no context or record, a
// record that is no pop-up or has no option, or no PPD.
bool ProfileContextExtendPopupButtonArgument(const ProfileContext* context, SInt32 type, PDEControlData* record,
                                             PMPrintSession session);

// The icons of the profile lists: a registered profile found on the printer
// and the dialog's hint.
inline constexpr OSType kIconTypeProfileFound = FourCC("ICN\x91");
inline constexpr OSType kIconTypeProfileHint = FourCC("ICN\x92");
inline constexpr std::string_view kIconPathProfileFound = "iq/fileExistT4.icns";
inline constexpr std::string_view kIconPathProfileHint = "Hint.icns";
// The icon file at a path relative to the driver's icon folder, registered
// with the pane's creator 'OVIq' and the type; only the two types above.
// None when the type is another, the absolute path is longer than 127
// bytes, or no such file exists.  The caller releases the icon.
IconRef GetIQIconRefArgument(const CFStringRef& relativePath, OSType type, PMPrintSession session);
