// The host's script language: one action per line.
//
// This part only reads text; it knows nothing of bundles or sessions, so it
// can be used (and tested) on its own.  See docs/host-script.md for the
// language itself.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pdehost {

// A value written in a script: "text" (string), "int:5", "real:1.5",
// "bool:true", "rect:top,left,bottom,right" or "any:".
enum class ValueKind { String, Integer, Real, Boolean, Rect, Any };

struct ScriptValue {
    ValueKind kind = ValueKind::String;
    std::string text;  // String: the text (variables not yet expanded)
    int64_t integer = 0;
    double real = 0;
    bool boolean = false;
    std::array<double, 4> rect{};  // top, left, bottom, right

    static ScriptValue String(std::string s);
    bool operator==(const ScriptValue&) const = default;
};

// "string", "integer", "real", "boolean", "rect", "any value".
const char* ValueKindName(ValueKind kind);
// The value as a script would write it back: "True" (quoted), int:5, ...
std::string DescribeScriptValue(const ScriptValue& v);

// Parse the text of one typed value (after the key); an error message when
// it is malformed.
struct ValueParse {
    std::optional<ScriptValue> value;
    std::string error;
};
ValueParse ParseScriptValue(std::string_view text);

// A key, possibly nested: "TrayListSetting/Tray1/MediaType".  "\/" stands
// for a slash inside one key and "\\" for a backslash.  A key of more than
// kMaxKeyDepth parts is refused, so no value a script makes is nested deeper
// than the host can print.
inline constexpr size_t kMaxKeyDepth = 64;
struct KeyPath {
    std::vector<std::string> parts;
    std::string text;  // as written
    bool operator==(const KeyPath&) const = default;
};
std::optional<KeyPath> ParseKeyPath(std::string_view text, std::string* error);

// Where expect, set and dump look.
enum class Store {
    Ticket,   // the print-settings ticket's PPD dictionary
    Model,    // the model dictionary of the current queue
    Prefs,    // the per-user preference file of the current queue
    Admin,    // the administrator preference file of the current queue
};
const char* StoreName(Store s);

enum class DumpTarget { Ticket, Ppd, Model, Prefs, Admin, Bundles, Dialogs };
const char* DumpTargetName(DumpTarget d);

enum class Verb {
    Open,           // open PANE|all
    Sync,           // sync [reload] [PANE]
    Summary,        // summary [PANE]
    Close,          // close [PANE]
    Terminate,      // terminate [PANE]
    Release,        // release [PANE]
    Dump,           // dump TARGET
    Expect,         // expect STORE KEY VALUE
    ExpectMissing,  // expect missing STORE KEY
    ExpectResult,   // expect result PANE CODE
    Set,            // set model|ticket|pageformat|printsettings KEY VALUE
    DialogNew,      // dialog new
    DialogSwitch,   // dialog N
    Echo,           // echo TEXT
    Quit,           // quit
    Help,           // help [ACTION]
    Window,         // the print window's actions (WindowActions.h)
    Metric,         // metric on|off (MachineActions.h)
    Region,         // region CODE|LANGUAGE|default (MachineActions.h)
    Seed,           // seed prefs|admin FILE|none [model KEY] [mode MODE] [group GROUP] [folder MODE]
};
const char* VerbName(Verb v);

// A preference file laid down by `seed`.
struct SeedRequest {
    Store store = Store::Prefs;  // Prefs or Admin
    std::string file;            // the contents; empty: no file (one there is removed)
    std::string model = "Q7R-3"; // the model key in the file's name
    int mode = 0644;             // the file's permission bits
    std::string group;           // a group name or number; empty: left as made
    int folderMode = -1;         // the folder's permission bits; -1: left as they are
    bool operator==(const SeedRequest&) const = default;
};

struct Action {
    int line = 0;
    Verb verb = Verb::Echo;
    std::string source;     // the line as written (without its end)
    std::string pane;       // empty: every pane the action applies to
    bool reload = false;    // sync reload
    DumpTarget dump = DumpTarget::Ticket;
    Store store = Store::Ticket;
    KeyPath key;
    ScriptValue value;
    int32_t code = 0;       // expect result
    int dialog = 0;         // dialog N (1-based)
    std::string text;       // echo, help
    std::vector<std::string> words;  // Window: the words as written
    std::string platformTicket;  // set pageformat|printsettings: which ticket
    bool metric = true;     // metric on|off
    std::string region;     // region: a code, a language, or "" for the default
    SeedRequest seed;       // seed
};

struct LineParse {
    bool empty = false;  // blank or comment only
    std::optional<Action> action;
    std::string error;   // without the "line N: " prefix
};
LineParse ParseScriptLine(std::string_view line, int lineNumber);

struct ScriptError {
    int line;
    std::string message;
};
struct ParsedScript {
    std::vector<Action> actions;
    std::vector<ScriptError> errors;
};
// Every line of a script; lines that do not parse are listed in errors.
ParsedScript ParseScript(std::string_view text);

// "${login}" style references in a string value or echo text; lookup answers
// none for an unknown name.  "$${" writes a literal "${".
std::optional<std::string> ExpandVariables(std::string_view text,
                                           const std::vector<std::pair<std::string, std::string>>& variables,
                                           std::string* error);

// One paragraph per action (interactive "help").
std::string ScriptHelpText(std::string_view action = {});

}  // namespace pdehost
