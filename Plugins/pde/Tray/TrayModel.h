// The tray model: one entry per paper source (each choice of the PPD's
// OVInputSlot) with the media loaded in it as PPD choice keywords; its
// storage as "TrayListSetting" in the model dictionary and the per-user
// file; and the printer query that reads each tray's media over SNMP and
// turns the five numbers the printer reports into PPD choices through the
// key tables of PDECustomize.plist.
#pragma once

#include "PDECoreTypes.h"
#include "PDEPPDOption.h"

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The six tray attributes, in the order used everywhere in the model.  The
// last five are the media attributes.
enum TrayAttribute : int {
    kTrayInputSlot = 0,
    kTrayMediaType,
    kTrayMediaColor,
    kTrayMediaHole,
    kTrayMediaWeight,
    kTraySecondSide,
    kTrayAttributeCount
};
inline constexpr int kTrayMediaCount = kTrayAttributeCount - 1;

struct TrayAttributeName {
    std::string_view ppdOption;   // the PPD option
    std::string_view configKey;   // its key in "BaseOid", "KeyTable", "DEBUG"/"Values" and key-table rows
    OSType code;                  // the four-character code callers name it by
    std::string_view settingKey;  // its key in the model dictionary and in "TrayListSetting"
};
inline constexpr std::array<TrayAttributeName, kTrayAttributeCount> kTrayAttributeNames = {{
    {"OVInputSlot", "InputSlot", FourCC("name"), "OVInputSlot"},
    {"MediaType", "MediaType", FourCC("type"), "MediaType"},
    {"OVMediaColor", "MediaColor", FourCC("colr"), "OVMediaColor"},
    {"Prepunched", "MediaHole", FourCC("pnch"), "Prepunched"},
    {"OVMediaWeight", "MediaWeight", FourCC("wght"), "OVMediaWeight"},
    {"MediaPreprinted", "SecondSide", FourCC("scnd"), "MediaPreprinted"},
}};

// The attribute of a four-character code, or kTrayAttributeCount.
constexpr int TrayAttributeOfCode(OSType code) {
    for (int a = 0; a < kTrayAttributeCount; ++a)
        if (kTrayAttributeNames[size_t(a)].code == code) return a;
    return kTrayAttributeCount;
}

// The five numbers of a tray's media, in media-attribute order (media type,
// media colour, media hole, media weight, second side).  From the printer,
// -1 is a number that was not read; in a key-table row, a number the row
// does not constrain.
using TrayMediaValues = std::array<SInt32, kTrayMediaCount>;
inline constexpr TrayMediaValues kTrayValuesNotRead = {-1, -1, -1, -1, -1};

// One row of an attribute's key table: the numbers the printer reports when
// this choice is loaded.
struct TrayKeyTableEntry {
    CFStringRef keyword;
    TrayMediaValues values = kTrayValuesNotRead;
};

struct TrayAttributeSetup {
    bool oidPresent = false;  // "BaseOid" names the attribute
    bool ppdPresent = false;  // the PPD has its option
    std::unique_ptr<PPDUIOption> option;
    // The rows in the order the key-table dictionary yields them: byte-wise
    // by keyword, capitals first.  The first of equal best scores wins.
    std::vector<TrayKeyTableEntry> keyTable;
};

struct TrayAttributeSlot {
    std::string oid;    // empty: the tray has no OID for the attribute
    CFStringRef value;  // a PPD choice keyword, none while unset
};

struct TrayListItem {
    SInt32 trayIndex = -1;  // the tray's number in the printer's tables; 0 or less: no OIDs
    CFStringRef key;        // the OVInputSlot choice keyword
    bool enabled = true;    // listed, read and queried only while enabled
    std::array<TrayAttributeSlot, kTrayAttributeCount> slots;  // the input slot's value is the key itself
};

struct TrUtil {
    SInt32 currentTray = 0;
    std::vector<TrayListItem> trays;  // in PPD order; the first is the Auto tray
    std::array<TrayAttributeSetup, kTrayAttributeCount> setups;
    bool saveConfig = false;         // the per-user file keeps the tray list
    bool saveConfigDefault = false;  // "TrayList"/"TrayListSaveConfig"/"Default"
    bool dispEnable = false;         // debug lines on standard error
    bool loopBackEnable = false;     // printer queries answered from debugValues
    TrayMediaValues debugValues = {};
};

// The result codes of the printer query.
enum : OSStatus {
    kTrayUnusable = -30887,    // the tray reports its unusable bit
    kTrayNothingRead = -30889, // no media number could be read
    kTrayOutOfList = -30882,   // a tray index beyond the list
};
inline constexpr SInt32 kTrayStatusUnusableBit = 0x00100000;

// ---- life of the model

// Builds the model from the session's PPD and the pane's PDECustomize.plist
// group.  A group without "MIB" gives an empty model (no trays, nothing
// present, both save flags off) and true.  False when "MIB" is there but
// the session's PPD cannot be read; the save flag and its default are set
// up all the same.  Whatever the model held is dropped first.
bool TrUtilSetupContext(TrUtil* model, PMPrintSession session, const CFDictionaryRef& paneGroup);
// Empties the model: no trays, no attribute set-ups, flags off.
void TrUtilClearContext(TrUtil* model);

// ---- the trays and their values

SInt32 TrUtilGetTrayCount(const TrUtil* model);
SInt32 TrUtilGetCurrentIndex(const TrUtil* model);
// Any index is taken; the readers and Save check it against the list.
void TrUtilSetCurrentIndex(TrUtil* model, SInt32 tray);
// The tray's value for the code ('name' answers the tray key); none for a
// tray outside the list or another code.
CFStringRef TrUtilGetTrayOption(const TrUtil* model, SInt32 tray, OSType code);
// Replaces the tray's value for a media code ('name' too, which no caller
// should need); a missing value, a tray outside the list or another code
// change nothing.
void TrUtilSetTrayOption(TrUtil* model, SInt32 tray, OSType code, const CFStringRef& value);
// A new string: the PPD's display text of the tray's value ('name': of the
// tray key); none for a tray outside the list, an attribute the PPD lacks or
// a value that is no choice.
CFStringRef TrUtilCopyOptionAlias(const TrUtil* model, SInt32 tray, OSType code);
// Each tray's enabled flag from one state byte per tray (nonzero enabled),
// as a paper-source menu's items give them; stops at the tray count, so a
// menu longer than the model changes nothing past it.
void TrUtilSetTrayEnabledStates(TrUtil* model, const UInt8* states, SInt32 count);
// Every tray (from the second when skipFirst) gets the PPD default of each
// media attribute the PPD has, the save flag its default; answers the flag.
bool TrUtilResetContext(TrUtil* model, bool skipFirst);

// ---- the printer query

// One GET of the tray's status integer.  -30882 for a tray outside the
// list; 0 without a query for a disabled tray (status untouched); -50 for a
// tray without status OID; else the GET's result, with the integer in
// *status on success.
OSStatus TrUtilGetTrayMIBStatusArgument(TrUtil* model, SInt32 tray, SInt32* status, PMPrintSession session);
// Reads the tray's media from the printer (or, with LoopBackEnable, from the
// debug values) and sets each media value the key tables match.  0, also
// when some numbers were not read or matched nothing; -30882 for a tray
// outside the list; -30887 when the tray reports its unusable bit (no media
// is read); -30889 when no number could be read.  A printer that is not
// reachable (-9780) or has no address or cannot be sent to (-30870) ends the
// query at once with that result, and nothing that was read is kept.
OSStatus TrUtilGetTrayMIBOptionArgument(TrUtil* model, SInt32 tray, PMPrintSession session);

// The best key-table row for the printer's numbers.  Each row scores, over
// the five numbers, +1 for an equal number (two -1 are equal), -1 for a
// different one the row constrains and 0 for one it does not.  Rows are
// scored in their order; only a strictly higher score replaces the best, so
// the first of equal rows wins, and a row that is no choice of the option
// still sets the score later rows must beat.  True with the choice (as the
// PPD spells it) in *out when the best row is a choice; false, *out none,
// when it is not or there are no rows; false, *out untouched, without an
// option.  With debug, the steps are logged as "[Tray-Mib-Debug]" lines.
bool TrUtilFindOptionKey(std::span<const TrayKeyTableEntry> rows, const PPDUIOption* option,
                         const TrayMediaValues& printer, CFStringRef* out, bool debug);

// Whether the tray list may be read from the printer: every enabled tray
// from the second on is asked for its status (trays without a status OID
// are not asked); a printer that is not reachable or has no address ends
// the checks with false.  Then the printer-model check decides.
bool TrUtilCheckReadAllowedArgument(TrUtil* model, PMPrintSession session);

enum class TrayReadResult {
    kAllRead,         // every enabled tray was read
    kSomeFailed,      // the loop ran to the end, but a tray could not be read
    kConnectionLost,  // the printer stopped answering (or has no address): the loop ended there
};
// Queries every enabled tray from the second on, in order, ending at the
// first connection failure; the trays read before it keep their media.
TrayReadResult TrUtilReadTraysArgument(TrUtil* model, PMPrintSession session);

// ---- storage

// Writes the model into a dictionary for a settings target: "OVInputSlot"
// and the current tray's media (model dictionary only), "TrayListSaveConfig"
// ("True"/"False", every target) and "TrayListSetting": every tray for the
// model dictionary, the trays from the second on for the per-user file while
// the save flag is on, removed otherwise.  The list is merged into what the
// dictionary holds: tray entries of other keys and keys of attributes the
// PPD lacks stay.  False, with nothing written, when the current tray is
// outside the list.
bool TrUtilSaveContext(const TrUtil* model, const CFMutableDictionaryRef& dict, SInt32 target);
// Reads the model from a dictionary written by TrUtilSaveContext: the save
// flag, then for the model dictionary the current tray and every tray, for
// the per-user file with the flag on the trays from the second on.  A value
// of the wrong type counts as absent; a stored keyword that is no choice
// loads as the PPD default.  Always true.
bool TrUtilLoadContext(TrUtil* model, const CFDictionaryRef& dict, SInt32 target);

// The rows of one attribute's key-table dictionary ("KeyTable"/<attribute>),
// in the order the dictionary yields them; a number a row does not give is
// -1.  None for a value that is no dictionary.
std::vector<TrayKeyTableEntry> TrUtilCreateKeyTable(const CFTypeRef& table);

// A number's value (clamped to SInt32), a string's leading integer, -1 for
// a missing key or a value of another type.
SInt32 MyCFDictionaryGetIntValue(const CFTypeRef& dict, std::string_view key);
