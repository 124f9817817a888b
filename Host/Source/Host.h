// The print dialog the host stands in for: print sessions, the panes of the
// loaded bundles in each dialog, and the script actions that drive them.
#pragma once

#include "Bundles.h"
#include "CF/CFBase.h"
#include "CommandLine.h"
#include "Json.h"
#include "Output.h"
#include "Report.h"
#include "Print/PrintSession.h"
#include "Script.h"
#include "SystemRoot.h"
#include "UI/UIToolkit.h"

#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <iosfwd>
#include <string>
#include <vector>

namespace pdehost {

class PrintWindow;

// The ticket item that holds the model dictionaries, and the start of every
// preference file's name.
inline constexpr const char* kModelItem = "Vaq2";
inline constexpr const char* kPreferencePrefix = "jp.orvanta.printers.";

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

    // Where a person's lines come from: called with the prompt to show, it
    // answers the next line typed, or none at the end of input.
    using LineSource = std::function<std::optional<std::string>(const std::string& prompt)>;
    // Runs typed lines until quit or the end of input (Interactive.cpp).  A
    // sub-dialog, alert or file chooser that waits takes the next line, with
    // the prompt naming it; a line that does not read or an action that
    // fails is reported and the next line is read, inside a waiting window
    // too.  The end of input ends every waiting loop as running out of
    // script does (the window ends as cancelled) and then the run.  Answers
    // false when any line or action failed.
    bool runInteractive(const LineSource& next);

private:
    // A store as an action sees it (Stores.cpp).
    struct StoreView {
        CFMutableDictionaryRef dict;  // none when there is nothing to look in
        std::string label;            // "model", "prefs" ...
        std::string absent;           // why there is no dictionary (a normal state)
        std::string broken;           // why it cannot be read (a failure)
    };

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
    // The machine (MachineActions.cpp).
    bool doMetric(const Action& a);
    bool doRegion(const Action& a);
    bool doSeed(const Action& a);
    bool seedFile(const SeedRequest& s, const std::string& path, std::string* detail, std::string* error);
    // Where a script's relative file names start: its own folder (the
    // current folder for standard input and interactive use).
    std::filesystem::path scriptFolder() const;
    // The print window (WindowActions.cpp).
    PrintWindow& printWindow(Dialog& d);
    ControlRef userPaneFor(Dialog& d, size_t bundle);
    void showPane(Dialog& d, size_t bundle);
    void noteWaiting(WindowRef waiting);
    bool doWindowAction(const Action& a);
    void finishIfDone(const Action& a, Dialog& d);

    // The stores (Stores.cpp) and their dumps (Dumps.cpp).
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

// The demo run when no script is given and standard input is not a terminal.
extern const char* const kDemoScript;

}  // namespace pdehost
