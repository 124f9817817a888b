// The stores a script reads and writes: the ticket's PPD dictionary, the
// model dictionary of the queue, and the preference files.
#include "Host.h"

#include "CF/PropertyList.h"
#include "System/System.h"
#include "Values.h"

#include <algorithm>

namespace pdehost {

// On failure the result is null and the reason goes to *why, which is written without a check, so
// callers must pass a real string. On success *why is left alone.
CFDictionaryRef Host::vaq2(std::string* why) {
    PMTicketRef ticket = PMSessionGetPrintSettings(current().session);
    // current_ counts from 0 while scripts number dialogs from 1, so the message adds one:
    // current_ 0 is reported as dialog 1.
    if (!ticket) {
        *why = "the session of dialog " + std::to_string(current_ + 1) + " has no print-settings ticket";
        return nullptr;
    }
    CFMutableDictionaryRef item;
    // item starts uninitialised, so the status must be tested first; the || reads item only after
    // the call has returned 0.
    if (PMTicketGetCFDictionary(ticket, kModelItem, &item) != 0 || !item) {
        *why = "the print-settings ticket has no \"Vaq2\" item yet";
        return nullptr;
    }
    return item;
}

// modelKey may be null when the caller has no use for the key, and it is written only when a
// dictionary is found. why must not be null, as vaq2 writes through it too.
CFMutableDictionaryRef Host::modelDictionary(std::string* modelKey, std::string* why) {
    CFDictionaryRef tree = vaq2(why);
    if (!tree) return nullptr;
    // The tree has two levels, model key and then queue name. The first model key with a
    // dictionary for this queue wins, and entries of another shape are skipped.
    for (const auto& [key, value] : tree->items) {
        CFDictionaryRef perQueue = CFAsDictionary(value);
        if (!perQueue) continue;
        CFDictionaryRef model = CFAsDictionary(CFDictionaryGetValue(perQueue, options_.queue));
        if (!model) continue;
        if (modelKey) *modelKey = key;
        return model;
    }
    *why = "the \"Vaq2\" item holds no model dictionary for queue " + options_.queue;
    return nullptr;
}

// SystemRoot::prepare creates this folder from the same PFUserHome() expression, so the two must
// change together.
std::string Host::userPreferencesFolder() const { return PFUserHome() + "/Library/Preferences"; }
std::string Host::adminPreferencesFolder() const { return PFResolvePath("/Library/Preferences"); }

// A folder that cannot be listed gives the same empty list as one without a match, so view()
// reports both as absent.
std::vector<std::string> Host::preferenceFiles(const std::string& folder) const {
    std::vector<std::string> names;
    const std::string suffix = "." + options_.queue + ".plist";
    const std::string prefix = kPreferencePrefix;
    if (!PFListDirectory(folder, &names)) return {};
    std::vector<std::string> out;
    for (const std::string& n : names) {
        // The strict size test demands at least one character between prefix and suffix, and stops
        // the two from overlapping in a short name.
        if (n.size() > prefix.size() + suffix.size() && n.starts_with(prefix) && n.ends_with(suffix))
            out.push_back(folder + "/" + n);
    }
    // view() reads only the first entry, so sorting makes that choice independent of the order in
    // which the folder is listed.
    std::sort(out.begin(), out.end());
    return out;
}

// The outcome is told by which field is filled: dict when the store can be read, absent when there
// is nothing to read, broken when a preference file exists but is unusable.
Host::StoreView Host::view(Store s) {
    StoreView v;
    v.label = StoreName(s);
    switch (s) {
    case Store::Ticket: {
        PMTicketRef ticket = PMSessionGetPrintSettings(current().session);
        CFMutableDictionaryRef ppd;
        if (!ticket)
            v.absent = "the session of dialog " + std::to_string(current_ + 1) + " has no print-settings ticket";
        else if (PMTicketGetPPDDict(ticket, &ppd) != 0 || !ppd)
            v.absent = "the print-settings ticket has no PPD dictionary";
        else
            v.dict = ppd;
        break;
    }
    // The failure text lands directly in absent, which stays as it was when a dictionary is found.
    case Store::Model: v.dict = modelDictionary(nullptr, &v.absent); break;
    case Store::Prefs:
    case Store::Admin: {
        const std::string folder = s == Store::Prefs ? userPreferencesFolder() : adminPreferencesFolder();
        std::vector<std::string> files = preferenceFiles(folder);
        if (files.empty()) {
            v.absent = std::string("no ") + (s == Store::Prefs ? "per-user" : "administrator") + " preference file " +
                       kPreferencePrefix + "*." + options_.queue + ".plist in " + folder;
            break;
        }
        PListReadResult r = CFPropertyListReadFile(files.front());
        if (r.status != PListReadStatus::Ok) {
            v.broken = files.front() + ": " + (r.error.empty() ? "cannot be read" : r.error);
        } else if (!CFAsDictionary(r.value)) {
            v.broken = files.front() + " holds " + DescribeValue(r.value) + ", not a dictionary";
        } else {
            v.dict = CFAsDictionary(r.value);
        }
        break;
    }
    }
    return v;
}


}  // namespace pdehost
