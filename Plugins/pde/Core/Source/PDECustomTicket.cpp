/*
 * Finds the tickets of a print session and reads and writes the driver's settings kept inside
 * them. Model settings are reached from the print-settings ticket through nested dictionaries, and
 * the setters store a choice there and then mark it in the PPD. The session's context holds memos
 * for the tickets and for the model dictionary, each with a depth counter that the scope objects
 * raise and lower. While a counter is above zero, lookups are answered from its memo, so a ticket
 * or dictionary must not be replaced inside such a scope.
 */
#include "PDECustomTicket.h"

#include "CFHelpers.h"
#include "PDECoreContext.h"
#include "PDECoreContextRecord.h"
#include "PDEPPDAccess.h"
#include "PDEPPDOption.h"

#include <cstring>
#include <pwd.h>
#include <unistd.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>
#pragma GCC diagnostic pop

namespace {
// The session data is a number whose value is the ticket handle. Missing data, another type and a
// failed conversion all answer kPDETicketMissing with out left at 0.
OSStatus FindTicket(PMPrintSession session, const char* ticketName, PMTicketRef* out) {
    if (out) *out = 0;
    CFTypeRef data;
    if (!session || PMSessionGetDataFromSession(session, ticketName, &data) != kPMNoError) return kPDETicketMissing;
    SInt32 handle = 0;
    if (!CFAsNumber(data) || !CFNumberGetSInt32(data, &handle)) return kPDETicketMissing;
    if (out) *out = handle;
    return kPDENoErr;
}

// The memo slot of a ticket name while a ticket scope lives, or -1.
int ScopedTicketSlot(const char* ticketName) {
    if (!ticketName) return -1;
    // Comparing addresses first spares the string compare when the caller passes the constant
    // itself; strcmp catches the same name stored elsewhere.
    if (ticketName == kPMPrintSettingsTicketKey || std::strcmp(ticketName, kPMPrintSettingsTicketKey) == 0) return 0;
    if (ticketName == kPMPageFormatTicketKey || std::strcmp(ticketName, kPMPageFormatTicketKey) == 0) return 1;
    return -1;
}
}  // namespace

OSStatus GetTicket(PMPrintSession session, const char* ticketName, PMTicketRef* out) {
    PDECoreContext* context = session ? PDECoreGetContextArgument(session) : nullptr;
    // No session, no context, no living scope and a ticket of another name all give -1 and go
    // straight to the session.
    const int slot = context && context->ticketScopeDepth > 0 ? ScopedTicketSlot(ticketName) : -1;
    if (slot < 0) return FindTicket(session, ticketName, out);
    PDECoreContext::ScopedTicket& memo = context->scopedTickets[size_t(slot)];
    if (!memo.known) {
        // A failure is remembered too: a ticket found missing stays missing until the outermost
        // scope ends, even if it is set meanwhile.
        memo.status = FindTicket(session, ticketName, &memo.ticket);
        memo.known = true;
    }
    if (out) *out = memo.ticket;
    return memo.status;
}

// The context is kept as a plain pointer, so it must outlive the scope. Without a context both
// constructor and destructor do nothing, which keeps the counter balanced.
PDECoreTicketScope::PDECoreTicketScope(PMPrintSession session) : context_(PDECoreGetContextArgument(session)) {
    if (context_) ++context_->ticketScopeDepth;
}

PDECoreTicketScope::~PDECoreTicketScope() {
    // Going from 2 to 1 keeps the memo; going from 1 to 0 clears it, and the next lookup reads the
    // session again.
    if (context_ && --context_->ticketScopeDepth == 0) context_->scopedTickets = {};
}

namespace {
CFMutableDictionaryRef ResolveModelDictionary(PMPrintSession session, PDECoreContext* context);
}

CFMutableDictionaryRef PDECoreGetModelDictionary(PMPrintSession session) {
    PDECoreContext* context = PDECoreGetContextArgument(session);
    if (!context) return nullptr;
    if (context->modelScopeDepth > 0) {
        // The scope itself resolves nothing; the first request inside it does. Unlike the ticket
        // memo, a failure is not kept, so the next call tries again.
        if (!context->scopedModel) context->scopedModel = ResolveModelDictionary(session, context);
        return context->scopedModel;
    }
    return ResolveModelDictionary(session, context);
}

PDECoreModelDictionaryScope::PDECoreModelDictionaryScope(PMPrintSession session)
    : context_(PDECoreGetContextArgument(session)) {
    if (context_) ++context_->modelScopeDepth;
}

PDECoreModelDictionaryScope::~PDECoreModelDictionaryScope() {
    if (context_ && --context_->modelScopeDepth == 0) context_->scopedModel = nullptr;
}

namespace {
// For model key M and printer P the result is item[M][P], so two printers of one model keep
// separate settings. Levels created before a later step fails stay in the ticket.
CFMutableDictionaryRef ResolveModelDictionary(PMPrintSession session, PDECoreContext* context) {
    PMTicketRef ticket = 0;
    if (GetTicket(session, kPMPrintSettingsTicketKey, &ticket) != kPDENoErr) return nullptr;
    if (!PMTicketContainsItem(ticket, kPDEModelItem))
        PMTicketSetCFDictionary(ticket, kPDETicketClient, kPDEModelItem, CFDictionaryCreateMutable(), false);
    // Read back from the ticket, so a new and an existing item take the same path and a failed set
    // shows up here.
    CFMutableDictionaryRef item;
    if (PMTicketGetCFDictionary(ticket, kPDEModelItem, &item) != kPMNoError || !item) return nullptr;
    if (CFStringIsEmpty(context->modelKey)) return nullptr;
    const std::string& modelKey = context->modelKey->text;
    // Only a missing entry is created; one that is already there is never replaced, whatever its
    // type.
    if (!CFDictionaryContainsKey(item, modelKey)) CFDictionarySetValue(item, modelKey, CFDictionaryCreateMutable());
    CFMutableDictionaryRef model = CFAsDictionary(CFDictionaryGetValue(item, modelKey));
    if (!model || CFStringIsEmpty(context->printerID)) return nullptr;
    const std::string& printer = context->printerID->text;
    if (!CFDictionaryContainsKey(model, printer)) CFDictionarySetValue(model, printer, CFDictionaryCreateMutable());
    return CFAsDictionary(CFDictionaryGetValue(model, printer));
}
}  // namespace

OSStatus PDECustomGetJobTicketPPDDict(PMPrintSession session, const CFStringRef& key, CFStringRef* out) {
    if (out) *out = nullptr;
    if (!key) return kPDERefused;
    return PDECustomGetJobTicketPPDDictText(session, key->text, out);
}

OSStatus PDECustomGetJobTicketPPDDictText(PMPrintSession session, std::string_view key, CFStringRef* out) {
    if (out) *out = nullptr;
    CFMutableDictionaryRef model = PDECoreGetModelDictionary(session);
    if (!model) return kPDERefused;
    // An entry of the key's own wins. If it is not a string the call is refused without trying the
    // tray settings.
    if (CFTypeRef entry = CFDictionaryGetValue(model, key)) {
        CFStringRef value = CFAsString(entry);
        if (!value) return kPDERefused;
        if (out) *out = value;
        return kPDENoErr;
    }
    static const std::string kPrefix = "MediaType-";
    // For "MediaType-Tray2" the first ten characters match in any case, the tray is "Tray2", and
    // the value comes from TrayListSetting, Tray2, MediaType. The tray name is looked up as
    // written.
    if (key.size() >= kPrefix.size() && CFStringEqualsIgnoringCase(key.substr(0, kPrefix.size()), kPrefix)) {
        std::string tray(key.substr(kPrefix.size()));
        CFTypeRef trays = CFDictionaryGetValueWithType(model, kPDETrayListSettingKey, kCFTypeDictionary);
        CFTypeRef setting = CFDictionaryGetValueWithType(trays, tray, kCFTypeDictionary);
        CFStringRef media = CFAsString(CFDictionaryGetValueWithType(setting, "MediaType", kCFTypeString));
        if (media) {
            if (out) *out = media;
            return kPDENoErr;
        }
    }
    return kPDERefused;
}

// Answers 0 even when the keyword has no value, so callers must test out as well as the status.
OSStatus PDECustomGetJobTicketPPDDictRoot(PMPrintSession session, const CFStringRef& keyword, CFTypeRef* out) {
    if (out) *out = nullptr;
    PMTicketRef ticket = 0;
    OSStatus err = GetTicket(session, kPMPrintSettingsTicketKey, &ticket);
    if (err != kPDENoErr) return err;
    // Called for its side effect of creating missing levels; the result is not needed.
    PDECoreGetModelDictionary(session);
    CFMutableDictionaryRef ppd;
    if (PMTicketGetPPDDict(ticket, &ppd) == kPMNoError && ppd && keyword && out)
        *out = CFDictionaryGetValue(ppd, keyword->text);
    return kPDENoErr;
}

namespace {
OSStatus GetSInt32FromTicket(PMPrintSession session, const char* ticketName, const char* key, SInt32* out) {
    // -1 stands both for no ticket and for a key without a value; only the status tells them
    // apart. The value is read into a local so that a failed read cannot disturb it.
    if (out) *out = -1;
    PMTicketRef ticket = 0;
    OSStatus err = GetTicket(session, ticketName, &ticket);
    if (err != kPDENoErr || !key) return err;
    SInt32 value = 0;
    if (PMTicketGetSInt32(ticket, key, &value) == kPMNoError && out) *out = value;
    return kPDENoErr;
}

struct PMTicketDefault {
    char key[64];
    SInt32 value;
};
const PMTicketDefault stPmDefault[] = {
    {"com.apple.print.PrintSettings.PMLayoutRows", 1},
    {"com.apple.print.PrintSettings.PMLayoutColumns", 1},
    {"", -1},
};
}  // namespace

OSStatus PDECustomGetJobTicketSInt32DictPMPrintSettingsRef(PMPrintSession session, const char* key, SInt32* out) {
    return GetSInt32FromTicket(session, kPMPrintSettingsTicketKey, key, out);
}

OSStatus PDECustomGetJobTicketSInt32DictPMPageFormatRef(PMPrintSession session, const char* key, SInt32* out) {
    return GetSInt32FromTicket(session, kPMPageFormatTicketKey, key, out);
}

bool bGetPMTicketDefault(const char* key, SInt32* out) {
    if (out) *out = -1;
    if (!key) return false;
    // The walk uses no row count: it stops at a key that begins with a zero byte, so new rows
    // belong above the last one. A key has room for 63 characters and its terminator.
    for (const PMTicketDefault* row = stPmDefault; row->key[0]; ++row) {
        if (std::strcmp(row->key, key) == 0) {
            if (out) *out = row->value;
            return true;
        }
    }
    return false;
}

CFStringRef CreateLoginName() {
    struct passwd* entry = getpwuid(getuid());
    if (!entry || !entry->pw_name) return nullptr;
    // getpwuid returns storage that later calls may overwrite, so the name is copied into a string
    // of its own.
    return CFStringCreateWithCString(entry->pw_name, kCFStringEncodingUTF8);
}

OSStatus CFDictionaryMapToDictionary(const CFDictionaryRef& source, const CFMutableDictionaryRef& destination) {
    if (!source || !destination) return kPDENoErr;
    // Values of other types are skipped, equal keys are overwritten, and other entries of the
    // destination stay.
    for (const auto& [key, value] : source->items)
        if (CFAsString(value)) destination->items[key] = value;
    return kPDENoErr;
}

void PDECustomMarkPPDChoice(PMPrintSession session, const CFStringRef& keyword, const CFStringRef& choice) {
    ppd_file_t* ppd = nullptr;
    GetPPDReference(session, &ppd);
    if (!ppd || !keyword || !choice) return;
    char option[255], value[255];
    if (!CFStringGetCString(keyword, option, sizeof option, kCFStringEncodingASCII) ||
        !CFStringGetCString(choice, value, sizeof value, kCFStringEncodingASCII))
        return;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!ppdIsMarked(ppd, option, value)) ppdMarkOption(ppd, option, value);
#pragma GCC diagnostic pop
}

// Every condition is checked before the choice is written, so a refusal stores and marks nothing.
// The answer is 0 even when the marking is skipped because a text does not convert to ASCII.
OSStatus PDECustomSetJobTicketPPDDict(PMPrintSession session, const CFStringRef& keyword, const CFStringRef& choice) {
    if (!session || !keyword || !choice) return kPDERefused;
    ppd_file_t* ppd = nullptr;
    GetPPDReference(session, &ppd);
    if (!ppd) return kPDERefused;
    CFMutableDictionaryRef model = PDECoreGetModelDictionary(session);
    if (!model) return kPDERefused;
    CFDictionarySetValue(model, keyword->text, choice);
    PDECustomMarkPPDChoice(session, keyword, choice);
    return kPDENoErr;
}

void UpdateTicketWithPPDOption(PMPrintSession session, const PPDUIOption* option, CFIndex index) {
    if (!session || !option || !option->keyword) return;
    ppd_file_t* ppd = nullptr;
    GetPPDReference(session, &ppd);
    CFStringRef choice = PPDUIOptionIndexToKey(option, index);
    if (!ppd || !choice) return;
    // Unlike PDECustomSetJobTicketPPDDict, a missing model dictionary does not stop the marking,
    // and nothing is reported to the caller.
    if (CFMutableDictionaryRef model = PDECoreGetModelDictionary(session))
        CFDictionarySetValue(model, option->keyword->text, choice);
    PDECustomMarkPPDChoice(session, option->keyword, choice);
}
