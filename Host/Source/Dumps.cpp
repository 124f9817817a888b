// dump ticket|ppd|model|prefs|admin|bundles|dialogs: what the tickets, the
// preference files, the bundles and the dialogs hold, as text or JSON.
#include "Host.h"

#include "CF/PropertyList.h"
#include "PlugIn/PlugInRegistry.h"
#include "Report.h"
#include "Values.h"

namespace pdehost {

// Builds the text and the JSON side by side, one entry per file that preferenceFiles finds in the
// folder. A file that cannot be read is reported in its place and the loop goes on, so one bad
// file does not hide the others.
void Host::dumpPreferences(const Action& a, bool admin) {
    const std::string folder = admin ? adminPreferencesFolder() : userPreferencesFolder();
    const char* label = admin ? "admin" : "prefs";
    std::vector<std::string> files = preferenceFiles(folder);
    std::string text;
    std::string json = "[";
    // The text says that nothing was found; the JSON says the same with an empty "files" array.
    if (files.empty())
        text = std::string(label) + ": no file " + kPreferencePrefix + "*." + options_.queue + ".plist in " + folder + "\n";
    for (size_t i = 0; i < files.size(); ++i) {
        PListReadResult r = CFPropertyListReadFile(files[i]);
        if (i) json += ",";
        JsonObject f;
        f.add("path", files[i]);
        text += std::string(label) + ": " + files[i] + "\n";
        // Three outcomes: an unreadable file gets an "error" key and no "value"; a dictionary is
        // printed as a tree; any other root value is described on one line but still goes whole
        // into "value".
        if (r.status != PListReadStatus::Ok) {
            std::string why = r.error.empty() ? "cannot be read" : r.error;
            text += "  (cannot be read: " + why + ")\n";
            f.add("error", why);
        } else if (CFDictionaryRef d = CFAsDictionary(r.value)) {
            text += FormatTree(d, 2);
            f.addRaw("value", ValueToJson(d));
        } else {
            text += "  (not a dictionary: " + DescribeValue(r.value) + ")\n";
            f.addRaw("value", ValueToJson(r.value));
        }
        json += f.str();
    }
    json += "]";
    JsonObject o = ActionObject(a);
    o.add("what", label);
    o.add("folder", folder);
    o.addRaw("files", json);
    out_.emit(text, o);
}

// A dump reports and does not judge: a missing ticket, dictionary or file is written into the
// output and the action still passes. Each target completes the shared object o and emits it once,
// except for the two preference dumps, which build their own in dumpPreferences.
bool Host::doDump(const Action& a) {
    Dialog& d = current();
    JsonObject o = ActionObject(a);
    o.add("what", DumpTargetName(a.dump));
    // Stays empty while there is a single dialog, so simple runs print no dialog number; with two
    // or more it reads, say, " (dialog 2)".
    const std::string where = dialogs_.size() > 1 ? " (dialog " + std::to_string(d.number) + ")" : "";
    switch (a.dump) {
    case DumpTarget::Ticket: {
        o.add("dialog", d.number);
        std::string text;
        // Adds one ticket to both outputs, under a readable heading in the text and under jsonKey
        // in the JSON. The null test on t comes first, so a session without that ticket prints
        // "(no ticket)" and is never asked for a description.
        auto one = [&](const char* name, const char* jsonKey, PMTicketRef t) {
            CFDictionaryRef desc = t ? PMTicketCopyDescription(t) : nullptr;
            text += std::string("ticket, ") + name + where + ":\n";
            text += desc ? FormatTree(desc, 2) : "  (no ticket)\n";
            o.addRaw(jsonKey, ValueToJson(desc));
        };
        one("print settings", "printSettings", PMSessionGetPrintSettings(d.session));
        one("page format", "pageFormat", PMSessionGetPageFormat(d.session));
        out_.emit(text, o);
        return true;
    }
    case DumpTarget::Ppd: {
        o.add("dialog", d.number);
        // The same view that expect and set work on. When it has no dictionary, its absent text
        // says why and is printed instead.
        StoreView v = view(Store::Ticket);
        o.addRaw("value", ValueToJson(v.dict));
        out_.emit("ticket PPD dictionary" + where + ":\n" + (v.dict ? FormatTree(v.dict, 2) : "  (" + v.absent + ")\n"), o);
        return true;
    }
    case DumpTarget::Model: {
        o.add("dialog", d.number);
        std::string why;
        CFDictionaryRef tree = vaq2(&why);
        std::string modelKey, modelWhy;
        // Called for the key alone: the dictionary it returns is not used, since the whole tree
        // above is what gets printed.
        modelDictionary(&modelKey, &modelWhy);
        o.add("queue", options_.queue);
        // No key is written as a JSON null, so a reader can tell it from a key that is an empty
        // string.
        if (modelKey.empty())
            o.addNull("modelKey");
        else
            o.add("modelKey", modelKey);
        o.addRaw("value", ValueToJson(tree));
        // The dialog number is joined on with a comma here because the heading already has
        // parentheses open, where the shared suffix would bring its own.
        std::string text = "model (\"Vaq2\" of the print-settings ticket" + std::string(where.empty() ? "" : ", dialog " + std::to_string(d.number)) + "):\n";
        text += tree ? FormatTree(tree, 2) : "  (" + why + ")\n";
        out_.emit(text, o);
        return true;
    }
    case DumpTarget::Prefs: dumpPreferences(a, false); return true;
    case DumpTarget::Admin: dumpPreferences(a, true); return true;
    case DumpTarget::Bundles: {
        std::string text;
        std::string json = "[";
        for (size_t i = 0; i < bundles_.bundles().size(); ++i) {
            const LoadedBundle& b = bundles_.bundles()[i];
            // released is tested first, so a released bundle is called released whatever its iface
            // pointer holds. What is left without an interface did not load and shows its error.
            std::string state = b.released ? "released" : b.iface ? "loaded" : "failed: " + b.error;
            // Instances are counted by factory UUID. A bundle that failed before its UUID was
            // known has none to ask about and counts as 0.
            int instances = b.factoryID.empty() ? 0 : CFPlugInInstanceCount(b.factoryID);
            text += "bundle " + b.pane + ": " + (b.identifier.empty() ? "(no identifier)" : b.identifier) + "\n";
            text += "  path: " + b.folder + "\n";
            if (!b.factoryID.empty()) text += "  factory: " + b.factoryID + " (" + b.factoryName + ")\n";
            text += "  state: " + state + "\n";
            // The version is shown only for a bundle that had an interface; for the others it
            // could be just the zeros it starts with. The form is major.minor, then the base
            // version in parentheses.
            if (b.iface || b.released)
                text += "  API version: " + std::to_string(b.version.buildVersionMajor) + "." +
                        std::to_string(b.version.buildVersionMinor) + " (base " +
                        std::to_string(b.version.baseVersionMajor) + "." + std::to_string(b.version.baseVersionMinor) +
                        ")\n";
            text += "  factory instances: " + std::to_string(instances) + "\n";
            JsonObject j;
            j.add("pane", b.pane);
            j.add("identifier", b.identifier);
            j.add("path", b.folder);
            j.add("factory", b.factoryID);
            j.add("factoryFunction", b.factoryName);
            // The JSON state is one bare word that a reader can compare; the reason for a failure
            // goes into the separate "error" key instead of being joined on as in the text.
            j.add("state", b.released ? "released" : b.iface ? "loaded" : "failed");
            if (!b.error.empty()) j.add("error", b.error);
            j.add("instances", instances);
            if (i) json += ",";
            json += j.str();
        }
        json += "]";
        const int total = CFPlugInTotalInstanceCount();
        text += "factory instances in all: " + std::to_string(total) + "\n";
        o.addRaw("bundles", json);
        o.add("totalInstances", total);
        out_.emit(text, o);
        return true;
    }
    case DumpTarget::Dialogs: {
        std::string text;
        std::string json = "[";
        for (size_t di = 0; di < dialogs_.size(); ++di) {
            const Dialog& dd = dialogs_[di];
            // current_ is an index from 0 while number counts from 1, so the comparison uses di
            // and the output uses number.
            text += "dialog " + std::to_string(dd.number) + (int(di) == current_ ? " (current)" : "") + "\n";
            if (di) json += ",";
            json += "{\"dialog\":" + std::to_string(dd.number) + ",\"current\":" + (int(di) == current_ ? "true" : "false") + ",\"panes\":[";
            bool first = true;
            // panes runs parallel to the bundle list, one slot per bundle in the same order, which
            // is why b indexes both.
            for (size_t b = 0; b < dd.panes.size(); ++b) {
                const PaneState& p = dd.panes[b];
                // Read from the earliest stage to the latest: a pane whose Prologue worked but
                // whose Initialize was refused shows "prologued", and one closed again after Open
                // shows "initialized".
                std::string state = !p.hasContext ? "no context" : !p.initialized ? "prologued" : p.open ? "open" : "initialized";
                // The last result outlives the context: after Terminate this reads "no context"
                // and still names Terminate with its answer.
                std::string last = p.hasResult ? p.lastOperation + " -> " + ResultText(p.lastResult) : "no operation yet";
                text += "  " + bundles_.bundles()[b].pane + ": " + state + "; last " + last;
                if (p.title) text += "; title " + QuotedValue(p.title);
                text += "\n";
                JsonObject j;
                j.add("pane", bundles_.bundles()[b].pane);
                j.add("state", state);
                if (p.hasResult) {
                    j.add("lastOperation", p.lastOperation);
                    j.add("lastResult", int64_t(p.lastResult));
                }
                if (p.title) j.add("title", PlainText(p.title));
                if (!first) json += ",";
                first = false;
                json += j.str();
            }
            json += "]}";
        }
        json += "]";
        o.addRaw("dialogs", json);
        out_.emit(text, o);
        return true;
    }
    }
    return true;
}


}  // namespace pdehost
