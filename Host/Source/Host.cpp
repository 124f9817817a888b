// The host's dialogs and panes: the pane life cycle, expectations, values
// written, and running actions one after another.
#include "Host.h"

#include "PrintWindow.h"

#include "Net/PFNetService.h"
#include "UI/UIDriver.h"
#include "System/System.h"
#include "Values.h"

#include <algorithm>
#include <cstdio>

namespace pdehost {

// One script line per string literal, each needing its own \n, since the compiler joins them all
// into one text. A window that a line opens has to be ended before the next "open", because run()
// refuses life-cycle verbs while one waits. The last dumps come after "release" and still work, as
// the dialog's session lives on until shutdown().
const char* const kDemoScript =
    "# The demo: every pane through one whole print dialog, then what it left.\n"
    "dump bundles\n"
    "open all\n"
    "# the Output pane: a secure print job, its ID and password typed into\n"
    "# the dialog that the output method opens (kept for the next time)\n"
    "open Output\n"
    "choose 1002 \"Secure Print\"\n"
    "type 4002 1234\n"
    "type 4004 abc\n"
    "check 4005 on\n"
    "picture Secure1M pdehost-demo-secure.png\n"
    "click 4201\n"
    "# the print window with the Output pane, as text and as a picture\n"
    "dump window\n"
    "picture pdehost-demo-window.png\n"
    "# the Cover pane: a front cover from the bypass tray\n"
    "open Cover\n"
    "check 1002 on\n"
    "choose 1004 \"Bypass Tray\"\n"
    "picture pdehost-demo-cover.png\n"
    "# the Tray pane: Tray1's paper set by hand in the tray list, then Tray1\n"
    "# as the paper source, its paper shown beside it\n"
    "open Tray\n"
    "click 1005\n"
    "choose 3012 \"Thick 1\"\n"
    "picture PaperSet1M pdehost-demo-tray-list.png\n"
    "key return\n"
    "choose 1002 \"Tray 1\"\n"
    "picture pdehost-demo-tray.png\n"
    "# the Stamp pane: page numbers at the bottom left\n"
    "open Stamp\n"
    "click 1012\n"
    "choose 8404 \"Bottom Left\"\n"
    "key return\n"
    "picture pdehost-demo-stamp.png\n"
    "# the Tonal pane: grey printing of a photo, its picture in the detail view\n"
    "open Tonal\n"
    "choose 1001 Grayscale\n"
    "choose 1003 Photo\n"
    "view detail\n"
    "picture pdehost-demo-tonal.png\n"
    "view paper\n"
    "# the Folio pane: a first per-page list, pages 2-3 on blank sheets\n"
    "open Folio\n"
    "click 1000\n"
    "click 3009\n"
    "type 3202 2-3\n"
    "choose 3205 \"Blank Sheet\"\n"
    "picture ListEdit pdehost-demo-folio-list.png\n"
    "click 3300\n"
    "picture pdehost-demo-folio.png\n"
    "# the Finishing pane: a tri-fold on its finishing tab\n"
    "open Finishing\n"
    "choose 1000 2\n"
    "choose 1207 \"Tri-Fold\"\n"
    "picture pdehost-demo-finishing.png\n"
    "sync\n"
    "summary\n"
    "close\n"
    "terminate\n"
    "release\n"
    "dump ppd\n"
    "dump model\n"
    "dump prefs\n";

// ---------------------------------------------------------------- host

Host::Host(const HostOptions& options, SystemRoot& root, BundleSet& bundles, Output& output)
    : options_(options), root_(root), bundles_(bundles), out_(output) {}

// shutdown() does nothing the second time, so a caller may run it earlier and still let the object
// be destroyed normally.
Host::~Host() { shutdown(); }

// The Bonjour services are registered before the first session is made, so they are in the table
// by the time the session or a pane could look one up. An empty address list is what "NAME=" on
// the command line leaves.
bool Host::start(std::string* error) {
    for (const auto& [name, addresses] : options_.bonjour) {
        if (addresses.empty())
            PFNetServiceTableSetSilent(name);
        else
            PFNetServiceTableSetAddresses(name, addresses);
    }
    return newDialog(error);
}

// Makes a session for the configured queue and turns it into the current dialog. On failure *error
// is set, and neither the dialog list nor the current dialog changes.
bool Host::newDialog(std::string* error) {
    PMSessionOptions o;
    o.queueName = options_.queue;
    // Repeats the default of ParseCommandLine, so options filled in some other way also get a URI.
    o.deviceURI = options_.deviceURI.empty() ? "lpd://127.0.0.1/" + options_.queue : options_.deviceURI;
    o.ppdPath = root_.ppdPath();
    std::string why;
    PMPrintSession s = PMCreateSession(o, &why);
    if (!s) {
        *error = "cannot make a print session for queue " + options_.queue + (why.empty() ? "" : ": " + why);
        return false;
    }
    // A session without a PPD is still usable, so this is a warning and not a failure.
    if (!PMSessionGetPPD(s))
        out_.warning("the print session has no PPD (" + (why.empty() ? o.ppdPath : why) + ")");
    Dialog d;
    // The number is the index plus one, a relation that doDialog relies on when it goes back from
    // a number to an index.
    d.number = int(dialogs_.size()) + 1;
    d.session = s;
    // One slot per bundle, loaded or not. Everywhere else a bundle index serves as the pane index
    // too, so the bundle list must not change length or order while a dialog exists.
    d.panes.resize(bundles_.bundles().size());
    dialogs_.push_back(std::move(d));
    current_ = int(dialogs_.size()) - 1;
    return true;
}

// Gives "Tray: " with one dialog, and "[2] Tray: " once a second one exists.
std::string Host::prefix(int dialog, size_t bundle) const {
    std::string p;
    if (dialogs_.size() > 1) p = "[" + std::to_string(dialog) + "] ";
    return p + bundles_.bundles()[bundle].pane + ": ";
}

std::vector<std::pair<std::string, std::string>> Host::variables() const {
    return {{"login", PFLoginName()}, {"queue", options_.queue}, {"root", root_.path()}, {"home", PFUserHome()}};
}

// Replaces variables in string values and leaves the other kinds alone. A failure is reported here
// with the script line, so callers just return false; *v is unchanged in that case.
bool Host::expand(const Action& a, ScriptValue* v) {
    if (v->kind != ValueKind::String) return true;
    std::string error;
    auto text = ExpandVariables(v->text, variables(), &error);
    if (!text) {
        out_.failure(a.line, error);
        return false;
    }
    v->text = *text;
    return true;
}

// For a script read from a file this is the file's own folder, so "/a/b/run.txt" gives "/a/b"; for
// standard input or no script it is the working directory. The error_code overloads keep a
// file-system error from throwing.
std::filesystem::path Host::scriptFolder() const {
    std::error_code ec;
    if (options_.scriptPath.empty() || options_.scriptPath == "-") return std::filesystem::current_path(ec);
    return std::filesystem::absolute(options_.scriptPath, ec).parent_path();
}

// index must be a valid one, as find() gives for a known name. The released test comes first, so a
// released bundle is not reported as one that failed to load.
bool Host::usableBundle(const Action& a, int index) {
    const LoadedBundle& b = bundles_.bundles()[size_t(index)];
    if (b.released) {
        out_.failure(a.line, "the interface of " + b.pane + " was released; it cannot be used again");
        return false;
    }
    if (!b.iface) {
        out_.failure(a.line, b.pane + " did not load: " + b.error);
        return false;
    }
    return true;
}

// Picks the bundles an action works on, from the indices its caller found eligible. With no pane
// named, it takes every eligible usable one, and finding none is merely a note: the action passes.
// With a pane named, the script meant that very pane, so anything that rules it out is a failure.
// stateWanted is the word for the eligible state used in both messages.
bool Host::targets(const Action& a, const std::vector<size_t>& eligible, std::vector<size_t>* out,
                   const char* stateWanted) {
    out->clear();
    if (a.pane.empty()) {
        for (size_t i : eligible)
            if (bundles_.bundles()[i].usable()) out->push_back(i);
        if (out->empty())
            out_.emit(std::string("(no pane ") + stateWanted + ")",
                      ActionObject(a).add("dialog", current_ + 1).add("note", std::string("no pane ") + stateWanted));
        return true;
    }
    // The checks run from the name, through the bundle, to the pane's state in this dialog, so the
    // message gives the most basic cause: a mistyped name is not reported as "not open".
    int index = bundles_.find(a.pane);
    if (index < 0) {
        std::string names;
        for (const LoadedBundle& b : bundles_.bundles()) names += (names.empty() ? "" : ", ") + b.pane;
        out_.failure(a.line, "no pane named \"" + a.pane + "\" (panes: " + (names.empty() ? "none" : names) + ")");
        return false;
    }
    if (!usableBundle(a, index)) return false;
    if (std::find(eligible.begin(), eligible.end(), size_t(index)) == eligible.end()) {
        out_.failure(a.line, bundles_.bundles()[size_t(index)].pane + " is not " + stateWanted + " in dialog " +
                                 std::to_string(current_ + 1));
        return false;
    }
    out->push_back(size_t(index));
    return true;
}

// Kept per dialog and pane, and overwritten by the next operation. doExpectResult and the dialogs
// dump read it back.
void Host::record(Dialog& d, size_t bundle, const std::string& operation, PDEOSStatus result) {
    PaneState& p = d.panes[bundle];
    p.hasResult = true;
    p.lastOperation = operation;
    p.lastResult = result;
}

// The common exit for calls into a pane: it records the status, then emits it as text and JSON. A
// status other than 0 is reported but does not fail the action; a script that cares has to follow
// with an expectation on the result.
void Host::reportOperation(const Action& a, Dialog& d, size_t bundle, const std::string& operation,
                           PDEOSStatus result, const std::string& detail, JsonObject extra) {
    record(d, bundle, operation, result);
    std::string text = prefix(d.number, bundle) + operation + " -> " + ResultText(result);
    if (!detail.empty()) text += "  " + detail;
    JsonObject o = ActionObject(a);
    o.add("dialog", d.number);
    o.add("pane", bundles_.bundles()[bundle].pane);
    o.add("operation", operation);
    o.add("result", int64_t(result));
    o.merge(extra);
    out_.emit(text, o);
}

// ---------------------------------------------------------------- open

bool Host::doOpen(const Action& a) {
    // All bundles count as eligible, even in an unknown state, because openPane works out for
    // itself how far each pane has come.
    std::vector<size_t> all;
    for (size_t i = 0; i < bundles_.bundles().size(); ++i) all.push_back(i);
    std::vector<size_t> chosen;
    if (!targets(a, all, &chosen, "loaded")) return false;
    for (size_t b : chosen) openPane(a, b);
    return true;
}

// Brings a pane from whatever stage it has reached to open. The first time it calls Prologue,
// Initialize and Open; later calls for a live context skip straight to Open. Each step is reported
// separately, and a refused step ends the sequence. The caller must have checked that the bundle
// is usable, since iface is used without a test.
void Host::openPane(const Action& a, size_t bundle) {
    Dialog& d = current();
    PaneState& p = d.panes[bundle];
    const PDEInterfaceVTbl* vt = bundles_.bundles()[bundle].iface->vtable;
    if (!p.hasContext) {
        PDEContext context = nullptr;
        PDEOSType creator = 0;
        CFObject* kind = nullptr;
        CFObject* title = nullptr;
        uint32_t width = 0, height = 0;
        PDEOSStatus r = vt->Prologue(&context, &creator, &kind, &title, &width, &height);
        // Nothing has been stored yet, so the slot stays without a context and a later open starts
        // again with Prologue.
        if (r != 0) {
            reportOperation(a, d, bundle, "Prologue", r, "", {});
            return;
        }
        // Stored before Initialize is called: if that refuses, the context still exists and must
        // remain reachable for Terminate.
        p.hasContext = true;
        p.context = context;
        p.creator = creator;
        // The pane lends kind and title, so they are borrowed and not released as the summary
        // arrays are. terminatePane drops them together with the context.
        p.kind = kind ? CFBridgeBorrow(kind) : nullptr;
        p.title = title ? CFBridgeBorrow(title) : nullptr;
        p.maxWidth = width;
        p.maxHeight = height;
        JsonObject extra;
        const std::string code = FourCharCode(creator);
        // A code that FourCharCode could only write as a hex number stays bare; a readable one is
        // put in single quotes.
        const std::string creatorText = code.starts_with("0x") ? code : "'" + code + "'";
        extra.add("creator", code);
        extra.add("kind", PlainText(p.kind));
        extra.add("title", PlainText(p.title));
        extra.add("maxWidth", width);
        extra.add("maxHeight", height);
        reportOperation(a, d, bundle, "Prologue", r,
                        "creator " + creatorText + ", kind " + QuotedValue(p.kind) + ", title " + QuotedValue(p.title) +
                            ", max " + std::to_string(width) + " x " + std::to_string(height),
                        extra);

        uint32_t flags = 0;
        r = vt->Initialize(p.context, &flags, nullptr, userPaneFor(d, bundle), d.session);
        p.flags = flags;
        // Only 0 counts as success. The flag decides whether sync, summary and close may touch the
        // pane.
        p.initialized = r == 0;
        char flagText[16];
        std::snprintf(flagText, sizeof flagText, "0x%X", flags);
        JsonObject initExtra;
        initExtra.add("flags", flags);
        initExtra.add("title", PlainText(p.title));
        reportOperation(a, d, bundle, "Initialize", r,
                        r == 0 ? std::string("flags ") + flagText + ", title " + QuotedValue(p.title) : "", initExtra);
        // The context is kept on purpose: hasContext without initialized is the "prologued" state,
        // from which terminate is the way out.
        if (r != 0) return;
    } else if (!p.initialized) {
        // A refused Initialize is not tried again on the same context. lastResult still holds its
        // answer, because sync, summary and close need an initialized pane and terminate would
        // have cleared hasContext.
        out_.emit(prefix(d.number, bundle) + "not opened: Initialize answered " + ResultText(p.lastResult),
                  ActionObject(a).add("dialog", d.number).add("pane", bundles_.bundles()[bundle].pane).add("note", "not opened: Initialize refused"));
        return;
    }
    showPane(d, bundle);
    PDEOSStatus r = vt->Open(p.context);
    // Set whatever Open answered, so a later "close" without a pane name includes this pane and
    // Close gets called for it.
    p.open = true;
    reportOperation(a, d, bundle, "Open", r, "", {});
}

// ---------------------------------------------------------------- sync, summary, close

bool Host::doSync(const Action& a) {
    // Works on initialized panes whether open or not, so a pane that was closed can still be
    // synced. Without a pane name they run in bundle order.
    Dialog& d = current();
    std::vector<size_t> eligible;
    for (size_t i = 0; i < d.panes.size(); ++i)
        if (d.panes[i].hasContext && d.panes[i].initialized) eligible.push_back(i);
    std::vector<size_t> chosen;
    if (!targets(a, eligible, &chosen, "initialized")) return false;
    for (size_t b : chosen) {
        PaneState& p = d.panes[b];
        // The last argument gives the direction of the action to the pane: 1 for a reload, 0 for a
        // plain sync.
        PDEOSStatus r = bundles_.bundles()[b].iface->vtable->Sync(p.context, d.session, a.reload ? 1 : 0);
        reportOperation(a, d, b, a.reload ? "Sync reload" : "Sync", r, "", {});
    }
    return true;
}

// Asks each chosen pane for two parallel lists, titles and values, and pairs them by position.
// Like doSync it needs an initialized pane, not an open one.
bool Host::doSummary(const Action& a) {
    Dialog& d = current();
    std::vector<size_t> eligible;
    for (size_t i = 0; i < d.panes.size(); ++i)
        if (d.panes[i].hasContext && d.panes[i].initialized) eligible.push_back(i);
    std::vector<size_t> chosen;
    if (!targets(a, eligible, &chosen, "initialized")) return false;
    for (size_t b : chosen) {
        PaneState& p = d.panes[b];
        CFObject* rawTitles = nullptr;
        CFObject* rawValues = nullptr;
        PDEOSStatus r = bundles_.bundles()[b].iface->vtable->GetSummaryText(p.context, &rawTitles, &rawValues);
        // Handed over with one bridge retain each.
        CFTypeRef titlesValue = rawTitles ? CFBridgeReleaseObject(rawTitles) : nullptr;
        CFTypeRef valuesValue = rawValues ? CFBridgeReleaseObject(rawValues) : nullptr;
        // A value that is not an array becomes null here and counts as length 0 below, so the loop
        // stays within bounds; the original value is kept to tell that case from no list at all.
        CFArrayRef titles = CFAsArray(titlesValue);
        CFArrayRef values = CFAsArray(valuesValue);
        size_t nt = titles ? titles->items.size() : 0;
        size_t nv = values ? values->items.size() : 0;
        // The longer list sets the count, so no entry is lost when the lengths differ: 3 titles
        // and 2 values give three rows, the last with a null value, and the detail "3 entries (3
        // titles but 2 values)".
        size_t n = std::max(nt, nv);
        std::string detail;
        std::string entries = "[";
        std::string lines;
        for (size_t i = 0; i < n; ++i) {
            CFTypeRef t = i < nt ? titles->items[i] : nullptr;
            CFTypeRef v = i < nv ? values->items[i] : nullptr;
            lines += "  " + QuotedValue(t) + " = " + QuotedValue(v) + "\n";
            if (i) entries += ",";
            entries += "{\"title\":" + JsonQuote(PlainText(t)) + ",\"value\":" + JsonQuote(PlainText(v)) + "}";
        }
        entries += "]";
        // The count is given only when the call succeeded; the two remarks below are added either
        // way.
        if (r == 0) detail = n == 0 ? "no entries" : std::to_string(n) + (n == 1 ? " entry" : " entries");
        if ((titlesValue && !titles) || (valuesValue && !values)) detail += " (a summary list is not an array)";
        if (nt != nv) detail += " (" + std::to_string(nt) + " titles but " + std::to_string(nv) + " values)";
        JsonObject extra;
        extra.addRaw("entries", entries);
        reportOperation(a, d, b, "GetSummaryText", r, detail, extra);
        if (!lines.empty()) out_.text(lines);
    }
    return true;
}

bool Host::doClose(const Action& a) {
    Dialog& d = current();
    std::vector<size_t> eligible;
    for (size_t i = 0; i < d.panes.size(); ++i) {
        const PaneState& p = d.panes[i];
        // Without a pane name just the open panes are closed. Naming one accepts any initialized
        // pane, which lets a script call Close on a pane that is not open and see what it answers.
        if (p.hasContext && p.initialized && (p.open || !a.pane.empty())) eligible.push_back(i);
    }
    std::vector<size_t> chosen;
    // The state word follows the same rule, so the message matches the test that was really made.
    if (!targets(a, eligible, &chosen, a.pane.empty() ? "open" : "initialized")) return false;
    for (size_t b : chosen) {
        PaneState& p = d.panes[b];
        PDEOSStatus r = bundles_.bundles()[b].iface->vtable->Close(p.context);
        p.open = false;
        reportOperation(a, d, b, "Close", r, "", {});
    }
    return true;
}

// ---------------------------------------------------------------- terminate, release

void Host::terminatePane(const Action& a, Dialog& d, size_t bundle, const char* operation) {
    // Needs a pane with a context and a bundle whose interface is still held; both callers check
    // this through targets() and hasContext. operation is the name under which the result is
    // reported and recorded.
    PaneState& p = d.panes[bundle];
    PDEOSStatus r = bundles_.bundles()[bundle].iface->vtable->Terminate(p.context, 0);
    // The context is gone, and with it what the pane lent.
    p.hasContext = false;
    // Cleared whatever Terminate answered, so the old context cannot be passed to the pane again.
    // The recorded result is left alone and then overwritten, so an expectation can still read it
    // after the pane is gone.
    p.context = nullptr;
    p.initialized = false;
    p.open = false;
    p.title.reset();
    p.kind.reset();
    reportOperation(a, d, bundle, operation, r, "", {});
}

// A context is enough to be eligible, so panes whose Initialize was refused can be terminated too.
bool Host::doTerminate(const Action& a) {
    Dialog& d = current();
    std::vector<size_t> eligible;
    for (size_t i = 0; i < d.panes.size(); ++i)
        if (d.panes[i].hasContext) eligible.push_back(i);
    std::vector<size_t> chosen;
    if (!targets(a, eligible, &chosen, "prologued")) return false;
    for (size_t b : chosen) terminatePane(a, d, b, "Terminate");
    return true;
}

// Drops the interface of each chosen bundle. The interface is shared by all dialogs, not just the
// current one, so live panes are looked for in every dialog first. The bundle keeps its place in
// the list, marked as released, and the indices of the others stay valid.
bool Host::doRelease(const Action& a) {
    std::vector<size_t> all;
    for (size_t i = 0; i < bundles_.bundles().size(); ++i) all.push_back(i);
    std::vector<size_t> chosen;
    if (!targets(a, all, &chosen, "loaded")) return false;
    for (size_t b : chosen) {
        // A print dialog never drops an interface whose panes are alive.
        for (Dialog& d : dialogs_)
            if (d.panes[b].hasContext) terminatePane(a, d, b, "Terminate (before release)");
        // This status is emitted but not recorded in any pane: an expectation on the result still
        // sees the last pane operation, for instance the "Terminate (before release)" above.
        PDEOSStatus r = bundles_.release(bundles_.bundles()[b]);
        JsonObject o = ActionObject(a);
        o.add("pane", bundles_.bundles()[b].pane);
        o.add("operation", "Release");
        o.add("result", int64_t(r));
        out_.emit(bundles_.bundles()[b].pane + ": Release -> " + ResultText(r), o);
    }
    return true;
}

// ---------------------------------------------------------------- expect, set

bool Host::doExpect(const Action& a) {
    // Copied because the action is const and expand() writes into the value.
    ScriptValue expected = a.value;
    if (!expand(a, &expected)) return false;
    StoreView v = view(a.store);
    const std::string what = v.label + "[" + a.key.text + "]";
    // A broken store fails the expectation at once. An absent one is different: it is treated as
    // holding no value, and the comparison below decides.
    if (!v.broken.empty()) {
        out_.failure(a.line, "expected " + what + " = " + DescribeScriptValue(expected) + ", but " + v.broken);
        return false;
    }
    std::string why;
    CFTypeRef found = v.dict ? LookupPath(v.dict, a.key, &why) : nullptr;
    // why explains a value that was not found, either from the lookup or, when there was no
    // dictionary to look in, from the store itself.
    if (!v.dict) why = v.absent;
    if (!ValueMatches(expected, found)) {
        out_.failure(a.line, "expected " + what + " = " + DescribeScriptValue(expected) + ", found " +
                                 DescribeValue(found) + (found ? "" : " (" + why + ")"));
        return false;
    }
    JsonObject o = ActionObject(a);
    o.addBool("ok", true);
    o.add("store", v.label);
    o.add("key", a.key.text);
    o.addRaw("value", ValueToJson(found));
    out_.emit("ok: " + what + " = " + DescribeValue(found), o);
    return true;
}

// The counterpart of doExpect: a store that is absent counts as missing and passes. A broken store
// fails, because nothing can be said about what it holds.
bool Host::doExpectMissing(const Action& a) {
    StoreView v = view(a.store);
    const std::string what = v.label + "[" + a.key.text + "]";
    if (!v.broken.empty()) {
        out_.failure(a.line, "expected no " + what + ", but " + v.broken);
        return false;
    }
    CFTypeRef found = v.dict ? LookupPath(v.dict, a.key, nullptr) : nullptr;
    if (found) {
        out_.failure(a.line, "expected no " + what + ", found " + DescribeValue(found));
        return false;
    }
    JsonObject o = ActionObject(a);
    o.addBool("ok", true);
    o.add("store", v.label);
    o.add("key", a.key.text);
    o.addBool("missing", true);
    out_.emit("ok: no " + what, o);
    return true;
}

// Looks the pane up directly instead of through targets(), since a released bundle may still have
// a result worth checking. The result is the one from the current dialog.
bool Host::doExpectResult(const Action& a) {
    int index = bundles_.find(a.pane);
    if (index < 0) {
        out_.failure(a.line, "no pane named \"" + a.pane + "\"");
        return false;
    }
    const PaneState& p = current().panes[size_t(index)];
    const std::string& pane = bundles_.bundles()[size_t(index)].pane;
    const std::string what = "result[" + pane + "]";
    if (!p.hasResult) {
        // An interface held now or earlier means the bundle did load, so the pane simply has not
        // been used in this dialog; otherwise the load error is the reason.
        std::string why = bundles_.bundles()[size_t(index)].iface || bundles_.bundles()[size_t(index)].released
                              ? "no operation yet in dialog " + std::to_string(current_ + 1)
                              : "the bundle did not load: " + bundles_.bundles()[size_t(index)].error;
        out_.failure(a.line, "expected " + what + " = " + std::to_string(a.code) + ", found nothing (" + why + ")");
        return false;
    }
    // Compares for equality, so a script can expect a particular error status just as well as 0.
    if (p.lastResult != a.code) {
        out_.failure(a.line, "expected " + what + " = " + ResultText(a.code) + ", found " + ResultText(p.lastResult) +
                                 " (from " + p.lastOperation + ")");
        return false;
    }
    JsonObject o = ActionObject(a);
    o.addBool("ok", true);
    o.add("pane", pane);
    o.add("operation", p.lastOperation);
    o.add("result", int64_t(p.lastResult));
    out_.emit("ok: " + what + " = " + ResultText(p.lastResult) + " (from " + p.lastOperation + ")", o);
    return true;
}

bool Host::doSet(const Action& a) {
    // Platform tickets take a separate route; everything below deals with the stores that view()
    // knows.
    if (!a.platformTicket.empty()) return doSetPlatformTicket(a);
    ScriptValue value = a.value;
    if (!expand(a, &value)) return false;
    StoreView v = view(a.store);
    const std::string what = v.label + "[" + a.key.text + "]";
    // set changes an existing dictionary and does not create a store. For the model the message
    // adds a hint, as opening a pane is what brings it into being.
    if (!v.dict) {
        out_.failure(a.line, "cannot set " + what + ": " + v.absent +
                                 (a.store == Store::Model ? " (open a pane first)" : ""));
        return false;
    }
    std::string error;
    CFTypeRef made = MakeValue(value);
    // Writes into the dictionary that the view handed out. On failure the reason comes from
    // StorePath and names the trouble with the key path.
    if (!StorePath(v.dict, a.key, made, &error)) {
        out_.failure(a.line, "cannot set " + what + ": " + error);
        return false;
    }
    JsonObject o = ActionObject(a);
    o.add("store", v.label);
    o.add("key", a.key.text);
    o.addRaw("value", ValueToJson(made));
    out_.emit("set " + what + " = " + DescribeValue(made), o);
    return true;
}

// Handles both dialog verbs: making a new dialog, which newDialog() also makes current, and
// switching to an existing one by number.
bool Host::doDialog(const Action& a) {
    if (a.verb == Verb::DialogNew) {
        std::string error;
        if (!newDialog(&error)) {
            out_.failure(a.line, error);
            return false;
        }
        JsonObject o = ActionObject(a);
        o.add("dialog", current_ + 1);
        o.addBool("new", true);
        out_.emit("dialog " + std::to_string(current_ + 1) + " (new, current)", o);
        return true;
    }
    // Script numbers start at 1. The test for values below 1 comes first, so a negative number is
    // never converted to a huge size_t. With two dialogs, 1 and 2 pass and 3 fails.
    if (a.dialog < 1 || size_t(a.dialog) > dialogs_.size()) {
        out_.failure(a.line, "no dialog " + std::to_string(a.dialog) + " (there " +
                                 (dialogs_.size() == 1 ? "is 1" : "are " + std::to_string(dialogs_.size())) + ")");
        return false;
    }
    current_ = a.dialog - 1;
    JsonObject o = ActionObject(a);
    o.add("dialog", a.dialog);
    o.addBool("new", false);
    out_.emit("dialog " + std::to_string(a.dialog) + " (current)", o);
    return true;
}

// ---------------------------------------------------------------- running

bool Host::run(const Action& a) {
    // After shutdown() there are no dialogs left for current() to return, so every verb is refused
    // here before it can reach one.
    if (shutDown_) {
        out_.failure(a.line, "the host has shut down");
        return false;
    }
    // While a sub-dialog or an alert waits, a pane is inside its loop: its
    // life cycle, and the print dialogs, wait until the window ends.
    const bool lifeCycle = a.verb == Verb::Open || a.verb == Verb::Sync || a.verb == Verb::Close ||
                           a.verb == Verb::Terminate || a.verb == Verb::Release || a.verb == Verb::DialogNew ||
                           a.verb == Verb::DialogSwitch;
    if (lifeCycle && UIModalDepth() > 0) {
        // An alert is named in preference to a modal window. Otherwise it is the innermost window:
        // at depth 2 that is index 1.
        WindowRef waiting = UIFrontAlert();
        if (!waiting) waiting = UIModalWindowAt(UIModalDepth() - 1);
        out_.failure(a.line, std::string(VerbName(a.verb)) + " cannot run while " + UIDescribeWindow(waiting) +
                                 " waits; end it first (its OK or Cancel, or alert N)");
        return false;
    }
    // Each handler reports its own failure and returns whether the action passed, so nothing is
    // reported a second time here.
    switch (a.verb) {
    case Verb::Open: return doOpen(a);
    case Verb::Sync: return doSync(a);
    case Verb::Summary: return doSummary(a);
    case Verb::Close: return doClose(a);
    case Verb::Terminate: return doTerminate(a);
    case Verb::Release: return doRelease(a);
    case Verb::Dump: return doDump(a);
    case Verb::Expect: return doExpect(a);
    case Verb::ExpectMissing: return doExpectMissing(a);
    case Verb::ExpectResult: return doExpectResult(a);
    case Verb::Set: return doSet(a);
    case Verb::DialogNew:
    case Verb::DialogSwitch: return doDialog(a);
    case Verb::Echo: {
        std::string error;
        auto text = ExpandVariables(a.text, variables(), &error);
        if (!text) {
            out_.failure(a.line, error);
            return false;
        }
        JsonObject o = ActionObject(a);
        o.add("text", *text);
        out_.emit(*text, o);
        return true;
    }
    case Verb::Quit:
        // Only sets a flag. runScript looks at it after the current action, and panes still alive
        // are left for shutdown() to end.
        quit_ = true;
        out_.object(ActionObject(a));
        return true;
    case Verb::Window: return doWindowAction(a);
    case Verb::Metric: return doMetric(a);
    case Verb::Region: return doRegion(a);
    case Verb::Seed: return doSeed(a);
    case Verb::Help: {
        JsonObject o = ActionObject(a);
        std::string help = ScriptHelpText(a.text);
        o.add("text", help);
        out_.emit(help, o);
        return true;
    }
    }
    return true;
}

bool Host::runScript(const std::vector<Action>& actions, bool stopAtFailure,
                     const volatile std::sig_atomic_t* interrupted) {
    bool ok = true;
    size_t next = 0;
    // A modal loop or alert that waits for input takes the next action.
    UISetInputSource([&](WindowRef waiting) {
        noteWaiting(waiting);
        // False tells the waiting window that no more input will come: the script has run out, a
        // quit was run, or the run was interrupted.
        if (next >= actions.size() || quit_ || (interrupted && *interrupted)) return false;
        // next moves on before run() starts, so a window opened by this action takes the line
        // after it instead of running the same line again.
        if (!run(actions[next++])) {
            ok = false;
            if (stopAtFailure) return false;
        }
        return true;
    });
    while (next < actions.size()) {
        const Action& a = actions[next++];
        // Checked after the action is taken, so that the message can give the line that will not
        // run.
        if (interrupted && *interrupted) {
            out_.failure(a.line, "interrupted; the run ends before this line");
            return false;
        }
        if (!run(a)) {
            ok = false;
            if (stopAtFailure) break;
        }
        // Also catches a quit that ran inside a modal loop, because quit_ belongs to the host and
        // not to one action.
        if (quit_) break;
    }
    UISetInputSource(nullptr);
    return ok;
}

// Tears everything down from the inside out: panes, print windows, interfaces, sessions, and the
// bundles' libraries last. The order matters because objects made by a bundle need its code for as
// long as they live, so nothing of theirs may remain when unload() closes the libraries.
void Host::shutdown() {
    if (shutDown_) return;
    // Set before the work starts, so that a second call returns at once and run() refuses further
    // actions.
    shutDown_ = true;
    // Panes still alive are terminated the way a closing print dialog does.
    for (Dialog& d : dialogs_) {
        for (size_t b = 0; b < d.panes.size(); ++b) {
            PaneState& p = d.panes[b];
            // Terminate goes through the interface, so it is called only where a context exists
            // and the interface is still held. Unlike terminatePane, this reports nothing.
            if (p.hasContext && bundles_.bundles()[b].usable())
                bundles_.bundles()[b].iface->vtable->Terminate(p.context, 0);
            // Resetting the whole slot also lets go of the title and kind lent by the pane, while
            // the library they came from is still loaded.
            p = PaneState();
        }
    }
    for (Dialog& d : dialogs_) d.printWindow.reset();
    // unload() would release what is still held, but by then the sessions would be gone; doing it
    // here ends the interfaces first. For a bundle released by the script this does nothing.
    for (LoadedBundle& b : bundles_.bundles()) bundles_.release(b);
    // The sessions (and their tickets, which may hold objects the bundles
    // made) go before the bundles' code does.
    for (Dialog& d : dialogs_) {
        // Balances the session that newDialog() created; the dialog has been its owner since then.
        if (d.session) PMRelease(d.session);
        d.session = nullptr;
    }
    // Whatever the dialogs still refer to goes here, ahead of the libraries.
    dialogs_.clear();
    bundles_.unload();
}

}  // namespace pdehost
