// Printing-manager stand-in: print sessions, printers and job tickets.
//
// Sessions and printers are heap objects known to a registry, so a stale or
// made-up pointer is recognised and answered with an error instead of being
// followed.  Tickets live in a process-wide table keyed by handles that count
// up from 1 and are never given out twice in one process.
//
// Ownership: a session owns its parsed PPD (closed at PMRelease) and the
// tickets it made; a ticket owns the sub-tickets set into it (released with
// it).  PMTicketSetCFDictionary keeps its own deep copy of the dictionary
// given; PMTicketGetCFDictionary and PMTicketGetPPDDict then lend that stored
// dictionary, the same handle every time, so changes made in place are the
// ticket's.
//
// Paper geometry seeded into a new page format (points, origin top left):
//   PaperInfo.PMPaperRect           {0, 0, length, width}: the whole sheet.
//   PageFormat.PMAdjustedPageRect   {0, 0, imageable height, imageable width}.
//   PageFormat.PMAdjustedPaperRect  the sheet relative to the imageable
//                                   area's top-left corner:
//                                   {-(length - top), -left, top, width - left}
//                                   (also in the paper-info sub-ticket)
// where left/top are the PPD's ImageableArea edges (measured, as PPDs do,
// from the sheet's bottom-left corner).  Without a PPD the sheet is A4 with
// no margins.

#include "Print/PrintSession.h"
#include "Print/PPDTexts.h"

#include <cups/ppd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <unordered_map>
#include <vector>

// ---------------------------------------------------------------- tickets

namespace {

// `client` is stored but plays no part in lookup: items are found by name alone, so two clients
// using the same item name share one entry. `locked` stops PMTicketSetCFDictionary from replacing
// the entry, not edits made through the lent dictionary.
struct CustomItem {
    std::string client;
    CFMutableDictionaryRef dict;
    bool locked = false;
};

// `values` and `custom` are separate name spaces: the same name may stand in both, and each getter
// looks in just one of them. `ppdDict` is made with the ticket, so there is a dictionary to lend
// from the start. `subTickets` holds handles and not pointers, so each one has to be looked up in
// the table again before use.
struct Ticket {
    std::map<std::string, CFTypeRef> values;
    CFMutableDictionaryRef ppdDict = CFDictionaryCreateMutable();
    std::map<std::string, CustomItem> custom;
    std::map<std::string, PMTicketRef> subTickets;  // owned
};

// The lock guards the table and the contents of its tickets. It is not recursive: code that holds
// it must use the helpers that expect it held, since calling a public PMTicket function would lock
// it a second time.
struct TicketTable {
    std::mutex lock;
    std::unordered_map<PMTicketRef, std::unique_ptr<Ticket>> tickets;
    PMTicketRef next = 1;
};

TicketTable& ticketTable() {
    static TicketTable table;
    return table;
}

// Callers hold the table's lock.
Ticket* findTicket(TicketTable& table, PMTicketRef t) {
    // The pointer answered is good only while the lock is held; afterwards another thread may
    // release the ticket.
    auto it = table.tickets.find(t);
    return it == table.tickets.end() ? nullptr : it->second.get();
}

// Removes the ticket and, depth first, the sub-tickets it owns.  Handles that
// are already gone are skipped, so a sub-ticket shared by two owners is safe.
void releaseLocked(TicketTable& table, PMTicketRef t) {
    // A work list instead of recursion, so a long chain of sub-tickets does not deepen the call
    // stack.
    std::vector<PMTicketRef> pending{t};
    while (!pending.empty()) {
        PMTicketRef h = pending.back();
        pending.pop_back();
        auto it = table.tickets.find(h);
        if (it == table.tickets.end()) continue;
        // The ticket is moved out before its entry is erased, because its sub-ticket list is still
        // needed below. With the entry gone, the same handle met again finds nothing and is
        // skipped.
        std::unique_ptr<Ticket> gone = std::move(it->second);
        table.tickets.erase(it);
        for (const auto& [type, sub] : gone->subTickets) pending.push_back(sub);
    }
}

// True when `target` is `from` or one of its sub-tickets, at any depth.
bool reachableLocked(TicketTable& table, PMTicketRef from, PMTicketRef target) {
    // A sub-ticket can be reached through two parents; `seen` keeps it from being expanded twice.
    std::set<PMTicketRef> seen;
    std::vector<PMTicketRef> pending{from};
    while (!pending.empty()) {
        PMTicketRef h = pending.back();
        pending.pop_back();
        if (h == target) return true;
        if (!seen.insert(h).second) continue;
        if (Ticket* tk = findTicket(table, h))
            for (const auto& [type, sub] : tk->subTickets) pending.push_back(sub);
    }
    return false;
}

// Values and dictionaries are deep-copied, so later changes to the ticket do not show in the
// snapshot. `seen` is shared by the whole walk: a sub-ticket with two owners is described where it
// is met first and left out at the second place. An unknown handle answers nullptr.
CFDictionaryRef describeLocked(TicketTable& table, PMTicketRef t, std::set<PMTicketRef>& seen) {
    Ticket* tk = findTicket(table, t);
    if (!tk || !seen.insert(t).second) return nullptr;
    CFMutableDictionaryRef items = CFDictionaryCreateMutable();
    for (const auto& [key, value] : tk->values) CFDictionarySetValue(items, key, value->deepCopy());
    CFMutableDictionaryRef custom = CFDictionaryCreateMutable();
    for (const auto& [name, item] : tk->custom) CFDictionarySetValue(custom, name, CFDictionaryCreateDeepCopy(item.dict));
    CFMutableDictionaryRef subs = CFDictionaryCreateMutable();
    for (const auto& [type, sub] : tk->subTickets)
        if (CFDictionaryRef d = describeLocked(table, sub, seen)) CFDictionarySetValue(subs, type, d);
    CFMutableDictionaryRef out = CFDictionaryCreateMutable();
    CFDictionarySetValue(out, "Items", items);
    CFDictionarySetValue(out, "PPDDict", CFDictionaryCreateDeepCopy(tk->ppdDict));
    CFDictionarySetValue(out, "Custom", custom);
    CFDictionarySetValue(out, "Tickets", subs);
    return out;
}

// Looks a platform value up: the error codes every typed getter shares.
OSStatus lookUpValue(PMTicketRef t, const std::string& key, CFTypeRef* value) {
    // Takes the table's lock itself, so callers must not hold it. `*value` is assigned only when
    // the answer is kPMNoError.
    TicketTable& table = ticketTable();
    std::lock_guard<std::mutex> guard(table.lock);
    Ticket* tk = findTicket(table, t);
    if (!tk) return kPMInvalidTicket;
    auto it = tk->values.find(key);
    if (it == tk->values.end()) return kPMKeyNotFound;
    *value = it->second;
    return kPMNoError;
}

}  // namespace

PMTicketRef PMTicketCreate() {
    TicketTable& table = ticketTable();
    std::lock_guard<std::mutex> guard(table.lock);
    if (table.next <= 0) return 0;  // every handle of this process has been used
    PMTicketRef h = table.next;
    // Once the largest SInt32 has been handed out `next` becomes 0 and stays there, so later calls
    // answer 0, the "none" handle. Comparing before adding avoids a signed overflow.
    table.next = h == std::numeric_limits<PMTicketRef>::max() ? 0 : h + 1;
    table.tickets.emplace(h, std::make_unique<Ticket>());
    return h;
}

// Handle 0 and handles already released are ignored. A parent that still lists `t` is not updated;
// PMTicketGetTicket and the snapshot cope with such leftovers.
void PMTicketRelease(PMTicketRef t) {
    TicketTable& table = ticketTable();
    std::lock_guard<std::mutex> guard(table.lock);
    releaseLocked(table, t);
}

bool PMTicketIsValid(PMTicketRef t) {
    TicketTable& table = ticketTable();
    std::lock_guard<std::mutex> guard(table.lock);
    return findTicket(table, t) != nullptr;
}

// The lock covers finding the dictionary, not what the caller does with it afterwards. Threads
// that change a lent dictionary in place have to agree on an order among themselves.
OSStatus PMTicketGetCFDictionary(PMTicketRef t, const std::string& item, CFMutableDictionaryRef* out) {
    if (!out) return kPMInvalidParameter;
    *out = nullptr;
    TicketTable& table = ticketTable();
    std::lock_guard<std::mutex> guard(table.lock);
    Ticket* tk = findTicket(table, t);
    if (!tk) return kPMInvalidTicket;
    auto it = tk->custom.find(item);
    if (it == tk->custom.end()) return kPMKeyNotFound;
    *out = it->second.dict;
    return kPMNoError;
}

OSStatus PMTicketSetCFDictionary(PMTicketRef t, const std::string& client, const std::string& item,
                                 const CFMutableDictionaryRef& dict, bool locked) {
    if (!dict || item.empty()) return kPMInvalidParameter;
    TicketTable& table = ticketTable();
    std::lock_guard<std::mutex> guard(table.lock);
    Ticket* tk = findTicket(table, t);
    if (!tk) return kPMInvalidTicket;
    auto it = tk->custom.find(item);
    // A lock is final: no function here clears it or removes a custom item, so the entry lasts as
    // long as the ticket.
    if (it != tk->custom.end() && it->second.locked) return kPMInvalidParameter;
    // An unlocked item is replaced as a whole, with client, dictionary and lock flag all taken
    // from this call. A dictionary lent out earlier is then no longer the ticket's, and changes to
    // it are not seen here.
    tk->custom[item] = CustomItem{client, CFDictionaryCreateDeepCopy(dict), locked};
    return kPMNoError;
}

// An invalid ticket answers false, just like a missing item. Sub-tickets and the PPD dictionary
// are not searched.
bool PMTicketContainsItem(PMTicketRef t, const std::string& item) {
    TicketTable& table = ticketTable();
    std::lock_guard<std::mutex> guard(table.lock);
    Ticket* tk = findTicket(table, t);
    return tk && (tk->custom.count(item) || tk->values.count(item));
}

OSStatus PMTicketGetPPDDict(PMTicketRef t, CFMutableDictionaryRef* out) {
    if (!out) return kPMInvalidParameter;
    *out = nullptr;
    TicketTable& table = ticketTable();
    std::lock_guard<std::mutex> guard(table.lock);
    Ticket* tk = findTicket(table, t);
    if (!tk) return kPMInvalidTicket;
    *out = tk->ppdDict;
    return kPMNoError;
}

OSStatus PMTicketGetTicket(PMTicketRef t, const std::string& type, PMTicketRef* out) {
    if (!out) return kPMInvalidParameter;
    *out = 0;
    TicketTable& table = ticketTable();
    std::lock_guard<std::mutex> guard(table.lock);
    Ticket* tk = findTicket(table, t);
    if (!tk) return kPMInvalidTicket;
    auto it = tk->subTickets.find(type);
    // A sub-ticket may have been released on its own while the parent still lists it, so the
    // handle is checked against the table before it is given out; a dead one counts as missing.
    if (it == tk->subTickets.end() || !findTicket(table, it->second)) return kPMKeyNotFound;
    *out = it->second;
    return kPMNoError;
}

// The parent takes ownership of `sub`; a sub-ticket it held before under the
// same type is released.  A ticket cannot become its own descendant.
OSStatus PMTicketSetTicket(PMTicketRef t, const std::string& type, PMTicketRef sub) {
    TicketTable& table = ticketTable();
    std::lock_guard<std::mutex> guard(table.lock);
    Ticket* tk = findTicket(table, t);
    if (!tk || !findTicket(table, sub)) return kPMInvalidTicket;
    // The walk starts at `sub` and looks for `t`. If A holds B, setting A into B walks from A,
    // meets B and is refused; setting a ticket into itself is refused at the first step.
    if (reachableLocked(table, sub, t)) return kPMInvalidParameter;
    PMTicketRef old = 0;
    if (auto it = tk->subTickets.find(type); it != tk->subTickets.end()) old = it->second;
    tk->subTickets[type] = sub;
    // Setting the sub-ticket that is already there must not release it, hence the comparison with
    // `sub`.
    if (old && old != sub) releaseLocked(table, old);
    return kPMNoError;
}

OSStatus PMTicketGetValue(PMTicketRef t, const std::string& key, CFTypeRef* out) {
    if (!out) return kPMInvalidParameter;
    *out = nullptr;
    return lookUpValue(t, key, out);
}

// A value of whatever type is accepted and replaces the earlier one, even one of another type. The
// type is checked only when a typed getter reads the key.
OSStatus PMTicketSetValue(PMTicketRef t, const std::string& key, const CFTypeRef& value) {
    if (!value) return kPMInvalidParameter;
    TicketTable& table = ticketTable();
    std::lock_guard<std::mutex> guard(table.lock);
    Ticket* tk = findTicket(table, t);
    if (!tk) return kPMInvalidTicket;
    tk->values[key] = value;
    return kPMNoError;
}

// If the ticket or the key is missing, `*out` keeps what it held. PMTicketGetBoolean and
// PMTicketGetPMRect do the same, while the getters that answer a reference set it to null first.
OSStatus PMTicketGetSInt32(PMTicketRef t, const std::string& key, SInt32* out) {
    if (!out) return kPMInvalidParameter;
    CFTypeRef value;
    // kPMNoError is 0, so the branch is taken for errors only and passes the code on unchanged.
    if (OSStatus err = lookUpValue(t, key, &value)) return err;
    return CFNumberGetSInt32(value, out) ? kPMNoError : kPMInvalidValue;
}

OSStatus PMTicketGetCFString(PMTicketRef t, const std::string& key, CFStringRef* out) {
    if (!out) return kPMInvalidParameter;
    *out = nullptr;
    CFTypeRef value;
    if (OSStatus err = lookUpValue(t, key, &value)) return err;
    *out = CFAsString(value);
    return *out ? kPMNoError : kPMInvalidValue;
}

OSStatus PMTicketGetCFNumber(PMTicketRef t, const std::string& key, CFNumberRef* out) {
    if (!out) return kPMInvalidParameter;
    *out = nullptr;
    CFTypeRef value;
    if (OSStatus err = lookUpValue(t, key, &value)) return err;
    *out = CFAsNumber(value);
    return *out ? kPMNoError : kPMInvalidValue;
}

OSStatus PMTicketGetBoolean(PMTicketRef t, const std::string& key, Boolean* out) {
    if (!out) return kPMInvalidParameter;
    CFTypeRef value;
    if (OSStatus err = lookUpValue(t, key, &value)) return err;
    CFBooleanRef b = CFAsBoolean(value);
    if (!b) return kPMInvalidValue;
    *out = b->value;
    return kPMNoError;
}

OSStatus PMTicketGetPMRect(PMTicketRef t, const std::string& key, PMRect* out) {
    if (!out) return kPMInvalidParameter;
    CFTypeRef value;
    if (OSStatus err = lookUpValue(t, key, &value)) return err;
    CFArrayRef a = CFAsArray(value);
    if (!a || CFArrayGetCount(a) != 4) return kPMInvalidValue;
    // The edges are collected here first, so `*out` changes only when all four are numbers. An
    // array of three numbers and a string answers kPMInvalidValue and leaves the caller's
    // rectangle alone.
    double edge[4];
    for (CFIndex i = 0; i < 4; ++i)
        if (!CFNumberGetDouble(CFArrayGetValueAtIndex(a, i), &edge[i])) return kPMInvalidValue;
    *out = PMRect{edge[0], edge[1], edge[2], edge[3]};
    return kPMNoError;
}

OSStatus PMTicketSetPMRect(PMTicketRef t, const std::string& key, const PMRect& r) {
    CFMutableArrayRef a = CFArrayCreateMutable();
    // PMTicketGetPMRect fills a PMRect by position, so this order must stay that of the struct's
    // members. A full A4 sheet is stored as 0, 0, 842, 595.
    for (double edge : {r.top, r.left, r.bottom, r.right}) CFArrayAppendValue(a, CFNumberCreateReal(edge));
    return PMTicketSetValue(t, key, a);
}

CFDictionaryRef PMTicketCopyDescription(PMTicketRef t) {
    TicketTable& table = ticketTable();
    std::lock_guard<std::mutex> guard(table.lock);
    std::set<PMTicketRef> seen;
    return describeLocked(table, t, seen);
}

// ---------------------------------------------------------------- sessions

struct OpaquePMPrinter {
    CFStringRef id;
    std::string deviceURI;
    std::string ppdPath;
};

// The printer is a member and not an allocation of its own: a PMPrinter points into its session
// and ends with it. The session must therefore not move once its address has been registered.
struct OpaquePMPrintSession {
    std::map<std::string, CFTypeRef> data;
    OpaquePMPrinter printer;
    bool hasPrinter = true;
    ppd_file_t* ppd = nullptr;
    // Kept apart from `data`, whose ticket entries callers can replace or remove: PMRelease goes
    // by this list alone.
    std::vector<PMTicketRef> ownTickets;
};

namespace {

// A pointer counts as valid exactly while its address is in one of these sets. The lock also
// guards the fields of registered sessions. It is never held together with the ticket table's lock
// in this code, so there is no lock order to keep; new code should not introduce one lightly.
struct SessionRegistry {
    std::mutex lock;
    std::set<const OpaquePMPrintSession*> sessions;
    std::set<const OpaquePMPrinter*> printers;
};

SessionRegistry& sessionRegistry() {
    static SessionRegistry registry;
    return registry;
}

// Callers hold the registry's lock.
OpaquePMPrintSession* findSession(SessionRegistry& registry, PMPrintSession s) {
    return s && registry.sessions.count(s) ? s : nullptr;
}

OpaquePMPrinter* findPrinter(SessionRegistry& registry, PMPrinter p) {
    return p && registry.printers.count(p) ? p : nullptr;
}

constexpr const char* kPageFormatPrefix = "com.apple.print.PageFormat.";
constexpr const char* kPaperInfoPrefix = "com.apple.print.PaperInfo.";

// The edges count upwards from the bottom, so `top` is normally larger than `bottom`.
// makePageFormat converts them to coordinates that grow downwards from the top left.
struct Sheet {
    std::string name = "A4";
    double width = 595, length = 842;             // points
    double left = 0, bottom = 0, right = 595, top = 842;  // imageable area, from bottom left
};

// libcups's PPD interface is deprecated upstream but is the one that reads
// PPD files; its use is confined to the functions below.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

ppd_file_t* openPPD(const std::string& path, std::string* error) {
    // A successful library call need not reset errno, so it is cleared here; a nonzero value after
    // a failed open then cannot stem from earlier work.
    errno = 0;
    ppd_file_t* ppd = ppdOpenFile(path.c_str());
    if (!ppd) {
        // Saved at once, because the calls below may change errno before the message is built.
        const int openError = errno;
        int line = 0;
        ppd_status_t status = ppdLastError(&line);
        if (error) {
            *error = "cannot read the PPD file \"" + path + "\": " + ppdErrorString(status);
            if (status == PPD_FILE_OPEN_ERROR && openError != 0)
                *error += std::string(" (") + std::strerror(openError) + ")";
            else if (status != PPD_FILE_OPEN_ERROR && line > 0)
                *error += " (line " + std::to_string(line) + ")";
        }
        return nullptr;
    }
    // Done before the PPD is handed on, so that no reader sees the texts as libcups decoded them.
    PFPPDReadTextsInLanguageEncoding(ppd);
    // Without the marks, ppdFindMarkedChoice in defaultSheet would have no PageSize choice to
    // find.
    ppdMarkDefaults(ppd);
    return ppd;
}

void closePPD(ppd_file_t* ppd) {
    if (ppd) ppdClose(ppd);
}

// The name comes from the marked PageSize choice, or else from the option's default. Without a PPD
// or a name the A4 values stand.
Sheet defaultSheet(ppd_file_t* ppd) {
    Sheet sheet;
    if (!ppd) return sheet;
    const char* name = nullptr;
    if (ppd_choice_t* marked = ppdFindMarkedChoice(ppd, "PageSize"))
        name = marked->choice;
    else if (ppd_option_t* option = ppdFindOption(ppd, "PageSize"))
        name = option->defchoice;
    if (!name || !*name) return sheet;
    sheet.name = name;
    // A name for which the PPD gives no size is kept, but with the A4 measurements: an unknown
    // "Foo" becomes a sheet "Foo" of 595 by 842 points.
    if (ppd_size_t* size = ppdPageSize(ppd, name)) {
        sheet.width = size->width;
        sheet.length = size->length;
        sheet.left = size->left;
        sheet.bottom = size->bottom;
        sheet.right = size->right;
        sheet.top = size->top;
    }
    return sheet;
}

#pragma GCC diagnostic pop

PMTicketRef makePrintSettings() {
    PMTicketRef t = PMTicketCreate();
    PMTicketSetValue(t, "com.apple.print.PrintSettings.PMCopies", CFNumberCreateInt(1));
    return t;
}

// A page format with its paper-info sub-ticket, for the queue's default sheet.
PMTicketRef makePageFormat(ppd_file_t* ppd) {
    const Sheet sheet = defaultSheet(ppd);
    const std::string pf = kPageFormatPrefix, pi = kPaperInfoPrefix;

    PMTicketRef pageFormat = PMTicketCreate();
    PMTicketSetValue(pageFormat, pf + "PMOrientation", CFNumberCreateInt(1));
    PMTicketSetValue(pageFormat, pf + "PMHorizontalRes", CFNumberCreateReal(72.0));
    PMTicketSetValue(pageFormat, pf + "PMVerticalRes", CFNumberCreateReal(72.0));
    // Take A4 with left 18, bottom 36, right 577 and top 806. The imageable area is 806 - 36 = 770
    // high and 577 - 18 = 559 wide, so the rectangle is {0, 0, 770, 559}.
    PMTicketSetPMRect(pageFormat, pf + "PMAdjustedPageRect",
                      PMRect{0, 0, sheet.top - sheet.bottom, sheet.right - sheet.left});
    // For the same sheet this gives {-36, -18, 806, 577}: 842 - 806 = 36 points of paper lie above
    // the imageable area and 18 to its left. The differences still make up the whole sheet, 842 by
    // 595.
    PMTicketSetPMRect(pageFormat, pf + "PMAdjustedPaperRect",
                      PMRect{-(sheet.length - sheet.top), -sheet.left, sheet.top, sheet.width - sheet.left});

    PMTicketRef paperInfo = PMTicketCreate();
    PMTicketSetValue(paperInfo, pi + "PMPaperName", CFSTR(sheet.name));
    PMTicketSetValue(paperInfo, pi + "ppd.PMPaperName", CFSTR(sheet.name));
    PMTicketSetPMRect(paperInfo, pi + "PMPaperRect", PMRect{0, 0, sheet.length, sheet.width});
    // The paper information carries the adjusted paper rectangle too.
    PMTicketSetPMRect(paperInfo, pf + "PMAdjustedPaperRect",
                      PMRect{-(sheet.length - sheet.top), -sheet.left, sheet.top, sheet.width - sheet.left});
    PMTicketSetTicket(pageFormat, kPMPaperInfoTicketKey, paperInfo);

    return pageFormat;  // owns the paper info
}

// Answers 0 for an unknown session, a missing entry or one that is not a number. The handle is not
// checked against the ticket table, so it may name a ticket released since; PMTicketIsValid can
// tell.
PMTicketRef ticketInData(PMPrintSession s, const char* key) {
    CFTypeRef value;
    SInt32 handle = 0;
    if (PMSessionGetDataFromSession(s, key, &value) != kPMNoError || !CFNumberGetSInt32(value, &handle)) return 0;
    return handle;
}

}  // namespace

// The session is completed before it is registered, so other threads cannot find it half made. A
// missing or unreadable PPD does not stop it: the caller still gets a session, and its page format
// falls back to A4.
PMPrintSession PMCreateSession(const PMSessionOptions& options, std::string* error) {
    if (error) error->clear();
    auto session = std::make_unique<OpaquePMPrintSession>();
    session->printer.id = CFSTR(options.queueName);
    session->printer.deviceURI = options.deviceURI;
    session->printer.ppdPath = options.ppdPath;

    if (options.ppdPath.empty()) {
        if (error) *error = "no PPD file for the queue \"" + options.queueName + "\"";
    } else {
        session->ppd = openPPD(options.ppdPath, error);
    }
    if (session->ppd) {
        // The data holds the pointer itself, sizeof(void*) bytes in the machine's byte order, and
        // not the PPD's contents. A reader copies the bytes back into a pointer, which is good
        // until PMRelease closes the PPD.
        std::vector<uint8_t> address(sizeof(void*));
        void* pointer = session->ppd;
        std::memcpy(address.data(), &pointer, sizeof pointer);
        session->data[kPMPPDReferenceKey] = CFDataCreate(address.data(), address.size());
    }
    if (options.withPrintSettings) {
        PMTicketRef t = makePrintSettings();
        session->ownTickets.push_back(t);
        session->data[kPMPrintSettingsTicketKey] = CFNumberCreateInt(t);
    }
    if (options.withPageFormat) {
        // Needs the PPD opened above, since the default sheet is read from it.
        PMTicketRef t = makePageFormat(session->ppd);
        session->ownTickets.push_back(t);
        session->data[kPMPageFormatTicketKey] = CFNumberCreateInt(t);
    }

    SessionRegistry& registry = sessionRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    registry.sessions.insert(session.get());
    registry.printers.insert(&session->printer);
    return session.release();
}

void PMRelease(PMPrintSession s) {
    {
        SessionRegistry& registry = sessionRegistry();
        std::lock_guard<std::mutex> guard(registry.lock);
        // Looking up and erasing under one lock lets a single caller through: a second release of
        // the same session, even from another thread, finds nothing and returns.
        if (!findSession(registry, s)) return;
        registry.sessions.erase(s);
        registry.printers.erase(&s->printer);
    }
    std::unique_ptr<OpaquePMPrintSession> session(s);
    // A ticket in this list may have been released before. As handles are never reused, releasing
    // it again cannot hit a different ticket.
    for (PMTicketRef t : session->ownTickets) PMTicketRelease(t);
    closePPD(session->ppd);
}

bool PMSessionIsValid(PMPrintSession s) {
    SessionRegistry& registry = sessionRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    return findSession(registry, s) != nullptr;
}

OSStatus PMSessionGetDataFromSession(PMPrintSession s, const std::string& key, CFTypeRef* out) {
    if (!out) return kPMInvalidParameter;
    *out = nullptr;
    SessionRegistry& registry = sessionRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    OpaquePMPrintSession* session = findSession(registry, s);
    if (!session) return kPMInvalidParameter;
    auto it = session->data.find(key);
    if (it == session->data.end()) return kPMKeyNotFound;
    *out = it->second;
    return kPMNoError;
}

// Replacing the entry under kPMPPDReferenceKey changes only what data lookups answer;
// PMSessionGetPPD and PMRelease go by the session's own field.
OSStatus PMSessionSetDataInSession(PMPrintSession s, const std::string& key, const CFTypeRef& value) {
    if (!value) return kPMInvalidParameter;
    SessionRegistry& registry = sessionRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    OpaquePMPrintSession* session = findSession(registry, s);
    if (!session) return kPMInvalidParameter;
    session->data[key] = value;
    return kPMNoError;
}

void PMSessionRemoveDataInSession(PMPrintSession s, const std::string& key) {
    SessionRegistry& registry = sessionRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    if (OpaquePMPrintSession* session = findSession(registry, s)) session->data.erase(key);
}

// nullptr stands both for an unknown session and for one without a PPD. The pointer is only lent:
// callers must not close it or use it after PMRelease.
void* PMSessionGetPPD(PMPrintSession s) {
    SessionRegistry& registry = sessionRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    OpaquePMPrintSession* session = findSession(registry, s);
    return session ? session->ppd : nullptr;
}

OSStatus PMSessionGetCurrentPrinter(PMPrintSession s, PMPrinter* out) {
    if (!out) return kPMInvalidParameter;
    *out = nullptr;
    SessionRegistry& registry = sessionRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    OpaquePMPrintSession* session = findSession(registry, s);
    if (!session) return kPMInvalidParameter;
    if (!session->hasPrinter) return kPMNoDefaultPrinter;
    *out = &session->printer;
    return kPMNoError;
}

// There is no way back: nothing here sets the flag or registers the printer again. PMRelease later
// erases the same address once more, which a set ignores.
void PMSessionSetNoCurrentPrinter(PMPrintSession s) {
    SessionRegistry& registry = sessionRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    if (OpaquePMPrintSession* session = findSession(registry, s)) {
        session->hasPrinter = false;
        registry.printers.erase(&session->printer);  // handed-out printer references go stale
    }
}

CFStringRef PMPrinterGetID(PMPrinter p) {
    SessionRegistry& registry = sessionRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    OpaquePMPrinter* printer = findPrinter(registry, p);
    return printer ? printer->id : nullptr;
}

OSStatus PMPrinterCopyDeviceURI(PMPrinter p, CFURLRef* out) {
    if (!out) return kPMInvalidParameter;
    *out = nullptr;
    // The text is copied under the lock and made into a URL after it, so a session released in
    // between does no harm.
    std::string uri;
    {
        SessionRegistry& registry = sessionRegistry();
        std::lock_guard<std::mutex> guard(registry.lock);
        OpaquePMPrinter* printer = findPrinter(registry, p);
        if (!printer) return kPMInvalidParameter;
        uri = printer->deviceURI;
    }
    // A queue without a URI answers kPMKeyNotFound, a text that yields no URL kPMInvalidValue.
    if (uri.empty()) return kPMKeyNotFound;
    *out = CFURLCreateWithString(uri);
    return *out ? kPMNoError : kPMInvalidValue;
}

OSStatus PMPrinterCopyDescriptionURL(PMPrinter p, const std::string& descriptionType, CFURLRef* out) {
    if (!out) return kPMInvalidParameter;
    *out = nullptr;
    if (descriptionType != kPMPPDDescriptionType) return kPMInvalidParameter;
    std::string path;
    {
        SessionRegistry& registry = sessionRegistry();
        std::lock_guard<std::mutex> guard(registry.lock);
        OpaquePMPrinter* printer = findPrinter(registry, p);
        if (!printer) return kPMInvalidParameter;
        path = printer->ppdPath;
    }
    // This is the path given in the session options. It is answered even when openPPD could not
    // read the file.
    if (path.empty()) return kPMKeyNotFound;
    *out = CFURLCreateWithFileSystemPath(path, false);
    return *out ? kPMNoError : kPMInvalidValue;
}

PMTicketRef PMSessionGetPrintSettings(PMPrintSession s) { return ticketInData(s, kPMPrintSettingsTicketKey); }

PMTicketRef PMSessionGetPageFormat(PMPrintSession s) { return ticketInData(s, kPMPageFormatTicketKey); }
