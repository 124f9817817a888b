// Printing-manager stand-in: print sessions, printers and job tickets.
//
// A session holds named data ("PMPrintSettingsTicket" and
// "PMPageFormatTicket" as CFNumbers whose value is a ticket handle, and
// "kPMPPDReference" as CFData holding the address of the queue's parsed PPD),
// the current printer and the parsed PPD itself (libcups), which it owns.
//
// Ticket references are handles: small positive numbers that the platform
// resolves through its own table, never pointers squeezed into 32 bits.
#pragma once

#include "CF/CFBase.h"
#include "PlugIn/PDEInterface.h"

#include <string>

struct OpaquePMPrintSession;
using PMPrintSession = OpaquePMPrintSession*;
struct OpaquePMPrinter;
using PMPrinter = OpaquePMPrinter*;
using PMTicketRef = SInt32;  // 0: none

enum : OSStatus {
    kPMNoError = 0,
    kPMInvalidParameter = -50,
    kPMKeyNotFound = -9589,
    kPMInvalidTicket = -30889,
    kPMInvalidValue = -30892,
    kPMNoDefaultPrinter = -30870,
};

struct PMRect {
    double top, left, bottom, right;
};

inline constexpr const char* kPMPrintSettingsTicketKey = "PMPrintSettingsTicket";
inline constexpr const char* kPMPageFormatTicketKey = "PMPageFormatTicket";
inline constexpr const char* kPMPPDReferenceKey = "kPMPPDReference";
inline constexpr const char* kPMPaperInfoTicketKey = "com.apple.print.PaperInfoTicket";
inline constexpr const char* kPMPPDDescriptionType = "PMPPDDescriptionType";

// ---- sessions (the host makes them; the core only reads them)

struct PMSessionOptions {
    std::string queueName;   // the printer's identifier
    std::string deviceURI;   // e.g. "lpd://127.0.0.1/queue"
    std::string ppdPath;     // the queue's PPD file (resolved path)
    bool withPrintSettings = true;
    bool withPageFormat = true;
};

// Make a session; the PPD is parsed with libcups and its defaults marked.  An
// empty ppdPath, or one libcups cannot parse, leaves the session without a PPD
// (error text in *error when given).
PMPrintSession PMCreateSession(const PMSessionOptions& options, std::string* error = nullptr);
void PMRelease(PMPrintSession session);
bool PMSessionIsValid(PMPrintSession session);

OSStatus PMSessionGetDataFromSession(PMPrintSession s, const std::string& key, CFTypeRef* out);
OSStatus PMSessionSetDataInSession(PMPrintSession s, const std::string& key, const CFTypeRef& value);
void PMSessionRemoveDataInSession(PMPrintSession s, const std::string& key);
// The parsed PPD (ppd_file_t*), or nullptr.
void* PMSessionGetPPD(PMPrintSession s);

OSStatus PMSessionGetCurrentPrinter(PMPrintSession s, PMPrinter* out);
void PMSessionSetNoCurrentPrinter(PMPrintSession s);  // for tests of a missing printer
CFStringRef PMPrinterGetID(PMPrinter p);
OSStatus PMPrinterCopyDeviceURI(PMPrinter p, CFURLRef* out);
OSStatus PMPrinterCopyDescriptionURL(PMPrinter p, const std::string& descriptionType, CFURLRef* out);

// ---- tickets

PMTicketRef PMTicketCreate();
void PMTicketRelease(PMTicketRef t);
bool PMTicketIsValid(PMTicketRef t);

// Custom dictionary items, lent mutable: changes made in place are the ticket's.
OSStatus PMTicketGetCFDictionary(PMTicketRef t, const std::string& item, CFMutableDictionaryRef* out);
// Creates the item; an item that exists and is locked is left alone (answers -50).
OSStatus PMTicketSetCFDictionary(PMTicketRef t, const std::string& client, const std::string& item,
                                 const CFMutableDictionaryRef& dict, bool locked);
bool PMTicketContainsItem(PMTicketRef t, const std::string& item);
// The ticket's PPD dictionary, lent mutable (created empty with the ticket).
OSStatus PMTicketGetPPDDict(PMTicketRef t, CFMutableDictionaryRef* out);
// Sub-tickets (the paper-info ticket of a page format).
OSStatus PMTicketGetTicket(PMTicketRef t, const std::string& type, PMTicketRef* out);
OSStatus PMTicketSetTicket(PMTicketRef t, const std::string& type, PMTicketRef sub);

// Platform keys: -9589 missing, -30892 wrong type, -30889 no such ticket.
OSStatus PMTicketGetValue(PMTicketRef t, const std::string& key, CFTypeRef* out);
OSStatus PMTicketSetValue(PMTicketRef t, const std::string& key, const CFTypeRef& value);
OSStatus PMTicketGetSInt32(PMTicketRef t, const std::string& key, SInt32* out);
OSStatus PMTicketGetCFString(PMTicketRef t, const std::string& key, CFStringRef* out);
OSStatus PMTicketGetCFNumber(PMTicketRef t, const std::string& key, CFNumberRef* out);
OSStatus PMTicketGetBoolean(PMTicketRef t, const std::string& key, Boolean* out);
// A rectangle is stored as an array of four reals: top, left, bottom, right.
OSStatus PMTicketGetPMRect(PMTicketRef t, const std::string& key, PMRect* out);
OSStatus PMTicketSetPMRect(PMTicketRef t, const std::string& key, const PMRect& r);

// Snapshot of everything a ticket holds, for dumps: {"Items": {...},
// "PPDDict": {...}, "Custom": {item: dict}, "Tickets": {type: snapshot}}.
CFDictionaryRef PMTicketCopyDescription(PMTicketRef t);

// The session's tickets, for the host (0 when absent).
PMTicketRef PMSessionGetPrintSettings(PMPrintSession s);
PMTicketRef PMSessionGetPageFormat(PMPrintSession s);
