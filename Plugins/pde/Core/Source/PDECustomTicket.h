// The job tickets of the print session and the model dictionary: the
// driver's private settings inside the print-settings ticket (custom item
// "Vaq2", then model key, then printer identifier), whose string values are
// mirrored into the ticket's PPD dictionary.
#pragma once

#include "PDECoreTypes.h"

#include <string_view>

inline constexpr const char* kPDETicketClient = "jp.orvanta";
inline constexpr const char* kPDEModelItem = "Vaq2";
inline constexpr const char* kPDELoginNameKey = "jp.orvanta.printers.loginName";
inline constexpr const char* kPDETrayListSettingKey = "TrayListSetting";

// 0, or -30889 (out 0) when the session has no such ticket.
OSStatus GetTicket(PMPrintSession session, const char* ticketName, PMTicketRef* out);
// The model dictionary, lent mutable; none without a ticket, model key or
// printer identifier.  Missing levels are created.
CFMutableDictionaryRef PDECoreGetModelDictionary(PMPrintSession session);
// While one lives, the session's model dictionary is resolved through the
// ticket once and lent again as it was: for an update, whose reads and
// writes change values inside the model dictionary but never replace the
// ticket or the dictionary itself.  Scopes nest; the outermost ends it.
class PDECoreModelDictionaryScope {
public:
    explicit PDECoreModelDictionaryScope(PMPrintSession session);
    ~PDECoreModelDictionaryScope();
    PDECoreModelDictionaryScope(const PDECoreModelDictionaryScope&) = delete;
    PDECoreModelDictionaryScope& operator=(const PDECoreModelDictionaryScope&) = delete;

private:
    PDECoreContext* context_;
};
// While one lives, GetTicket finds the session's print-settings and
// page-format tickets once and answers every later call as the first one
// found them: for reads that never replace the session's tickets (the
// preview).  Other tickets are looked up as always.  Scopes nest; the
// outermost ends it.
class PDECoreTicketScope {
public:
    explicit PDECoreTicketScope(PMPrintSession session);
    ~PDECoreTicketScope();
    PDECoreTicketScope(const PDECoreTicketScope&) = delete;
    PDECoreTicketScope& operator=(const PDECoreTicketScope&) = delete;

private:
    PDECoreContext* context_;
};
// A setting of the model dictionary (borrowed string), or -1.  A key
// "MediaType-<tray>" without an entry of its own reads the tray's media type
// that the Tray pane keeps under "TrayListSetting".
OSStatus PDECustomGetJobTicketPPDDict(PMPrintSession session, const CFStringRef& key, CFStringRef* out);
// The same for a key given as text (none when empty).
OSStatus PDECustomGetJobTicketPPDDictText(PMPrintSession session, std::string_view key, CFStringRef* out);
// A value of the ticket's PPD dictionary (none when absent); also makes sure
// the model dictionary exists.
OSStatus PDECustomGetJobTicketPPDDictRoot(PMPrintSession session, const CFStringRef& keyword, CFTypeRef* out);
OSStatus PDECustomGetJobTicketSInt32DictPMPrintSettingsRef(PMPrintSession session, const char* key, SInt32* out);
OSStatus PDECustomGetJobTicketSInt32DictPMPageFormatRef(PMPrintSession session, const char* key, SInt32* out);
// Defaults of platform print-settings keys that a ticket may lack.
bool bGetPMTicketDefault(const char* key, SInt32* out);
CFStringRef CreateLoginName();
// Copies every string value of source into destination.
OSStatus CFDictionaryMapToDictionary(const CFDictionaryRef& source, const CFMutableDictionaryRef& destination);
// Writes keyword := choice into the model dictionary and marks the choice in
// the PPD.  Answers -1 when nothing could be written (no session, no PPD or
// no model dictionary).
OSStatus PDECustomSetJobTicketPPDDict(PMPrintSession session, const CFStringRef& keyword, const CFStringRef& choice);
// Marks keyword/choice in the session's PPD unless marked already; both must
// convert to ASCII within 254 bytes.
void PDECustomMarkPPDChoice(PMPrintSession session, const CFStringRef& keyword, const CFStringRef& choice);

struct PPDUIOption;
// Writes option keyword := the keyword of choice index into the model
// dictionary and marks that choice in the PPD; nothing without a session, a
// PPD or a choice of that index.
void UpdateTicketWithPPDOption(PMPrintSession session, const PPDUIOption* option, CFIndex index);
