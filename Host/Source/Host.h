// The print dialog the host stands in for: print sessions, the panes of the
// loaded bundles in each dialog, and the script actions that drive them.
#pragma once

#include "Bundles.h"
#include "CF/CFBase.h"
#include "CommandLine.h"
#include "Json.h"
#include "Print/PrintSession.h"
#include "Script.h"
#include "SystemRoot.h"
#include "UI/UIToolkit.h"

#include <csignal>
#include <iosfwd>
#include <string>
#include <vector>

namespace pdehost {

class PrintWindow;

// Where results go: readable text, or one JSON object a line.  Failures
// and warnings also go to the error stream as text in both modes.
class Output {
public:
    Output(bool json, std::ostream& out, std::ostream& err) : json_(json), out_(out), err_(err) {}
    bool json() const { return json_; }
    // Text mode: the text (a line end is added when missing).
    void text(const std::string& text);
    // JSON mode: the object as one line.
    void object(const JsonObject& o);
    void emit(const std::string& text, const JsonObject& o) { json_ ? object(o) : this->text(text); }
    // "line N: message" on the error stream (and a JSON object with ok false).
    void failure(int line, const std::string& message);
    // "pdehost: message" on the error stream.
    void warning(const std::string& message);
    // The interactive prompt (text mode only).
    void prompt(const std::string& text);

private:
    bool json_;
    std::ostream& out_;
    std::ostream& err_;
};

// One pane of one print dialog.
struct PaneState {
    bool hasContext = false;  // Prologue answered 0 and Terminate has not run
    PDEContext context = nullptr;
    bool initialized = false;  // Initialize answered 0
    bool open = false;         // Open was called and Close not yet
    PDEOSType creator = 0;
    CFTypeRef kind;            // option kind (lent by the pane)
    CFTypeRef title;           // title (lent by the pane; its text changes)
    uint32_t maxWidth = 0, maxHeight = 0;
    uint32_t flags = 0;
    bool hasResult = false;
    std::string lastOperation;
    PDEOSStatus lastResult = 0;
};

struct Dialog {
    int number = 0;  // from 1
    PMPrintSession session = nullptr;
    std::vector<PaneState> panes;  // parallel to the bundle set
    std::shared_ptr<PrintWindow> printWindow;  // made with the first Initialize
};

class Host {
public:
    Host(const HostOptions& options, SystemRoot& root, BundleSet& bundles, Output& output);
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;
    ~Host();

    // Makes the first print dialog; false (with *error) when there is no
    // session at all.
    bool start(std::string* error);
    // Runs one action; false when it failed (the reason is already written).
    bool run(const Action& a);
    bool quitRequested() const { return quit_; }

    // Terminates the panes still alive, gives back every handle the panes
    // lent, releases the interfaces and the sessions, then closes the
    // bundles' libraries.  Also done by the destructor.
    void shutdown();

    // Runs actions in order; with stopAtFailure the first failure ends the
    // run, and a nonzero *interrupted (set by a signal handler) ends it
    // before the next action.  Answers false when any action failed or the
    // run was interrupted.
    bool runScript(const std::vector<Action>& actions, bool stopAtFailure,
                   const volatile std::sig_atomic_t* interrupted = nullptr);

private:
    struct StoreView;

    Dialog& current() { return dialogs_[size_t(current_)]; }
    bool newDialog(std::string* error);
    std::string prefix(int dialog, size_t bundle) const;
    std::vector<std::pair<std::string, std::string>> variables() const;
    bool expand(const Action& a, ScriptValue* v);
    // The bundles an action applies to: the one named or every usable one
    // that `eligible` accepts; false when the name is unknown or unusable.
    bool targets(const Action& a, const std::vector<size_t>& eligible, std::vector<size_t>* out,
                 const char* stateWanted);
    bool usableBundle(const Action& a, int index);

    void record(Dialog& d, size_t bundle, const std::string& operation, PDEOSStatus result);
    void reportOperation(const Action& a, Dialog& d, size_t bundle, const std::string& operation,
                         PDEOSStatus result, const std::string& detail, JsonObject extra);

    bool doOpen(const Action& a);
    void openPane(const Action& a, size_t bundle);
    bool doSync(const Action& a);
    bool doSummary(const Action& a);
    bool doClose(const Action& a);
    bool doTerminate(const Action& a);
    void terminatePane(const Action& a, Dialog& d, size_t bundle, const char* operation);
    bool doRelease(const Action& a);
    bool doDump(const Action& a);
    bool doExpect(const Action& a);
    bool doExpectMissing(const Action& a);
    bool doExpectResult(const Action& a);
    bool doSet(const Action& a);
    bool doSetPlatformTicket(const Action& a);  // PlatformTicketActions.cpp
    bool doDialog(const Action& a);
    // The print window (WindowActions.cpp).
    PrintWindow& printWindow(Dialog& d);
    ControlRef userPaneFor(Dialog& d, size_t bundle);
    void showPane(Dialog& d, size_t bundle);
    void noteWaiting(WindowRef waiting);
    bool doWindowAction(const Action& a);
    void finishIfDone(const Action& a, Dialog& d);

    StoreView view(Store s);
    CFDictionaryRef vaq2(std::string* why);
    CFMutableDictionaryRef modelDictionary(std::string* modelKey, std::string* why);
    std::vector<std::string> preferenceFiles(const std::string& folder) const;
    std::string userPreferencesFolder() const;
    std::string adminPreferencesFolder() const;
    void dumpPreferences(const Action& a, bool admin);

    const HostOptions& options_;
    SystemRoot& root_;
    BundleSet& bundles_;
    Output& out_;
    std::vector<Dialog> dialogs_;
    int current_ = 0;
    bool quit_ = false;
    bool shutDown_ = false;
    size_t alertsShown_ = 0;
};

// A short name for the results the panes answer ("pane not shown for this
// printer" for -9530); empty for 0 and for codes without a name.
std::string ResultName(PDEOSStatus code);
// OVOu (or 0x... when the code is not four printable characters).
std::string FourCharCode(PDEOSType code);

// The demo run when no script is given and standard input is not a terminal.
extern const char* const kDemoScript;

}  // namespace pdehost
