// Reading the host's scripts: lines into actions, typed values, key paths.

#include "Script.h"

#include "MachineActions.h"
#include "Utf8.h"
#include "WindowActions.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace pdehost {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (isBlank(s.front()) || s.front() == '\r' || s.front() == '\n')) s.remove_prefix(1);
    while (!s.empty() && (isBlank(s.back()) || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    return s;
}

// One word of a line: a run of non-blank characters, or a double-quoted
// string with backslash escapes.
struct Token {
    std::string text;      // unquoted
    size_t begin = 0;      // offsets into the line
    size_t end = 0;
    bool quoted = false;
};

struct Tokens {
    std::vector<Token> words;
    size_t contentEnd = 0;  // where the comment (or the line) begins
    std::string error;
};

// Reads a quoted string starting at line[i] == '"'; i ends after the quote.
bool readQuoted(std::string_view line, size_t& i, std::string* out, std::string* error) {
    ++i;  // opening quote
    while (i < line.size()) {
        char c = line[i++];
        if (c == '"') return true;
        if (c != '\\') {
            out->push_back(c);
            continue;
        }
        if (i >= line.size()) break;
        char e = line[i++];
        switch (e) {
        case '"': out->push_back('"'); break;
        case '\\': out->push_back('\\'); break;
        case 'n': out->push_back('\n'); break;
        case 't': out->push_back('\t'); break;
        case 'r': out->push_back('\r'); break;
        default:
            *error = std::string("unknown escape \"\\") + e + "\" in quoted text (use \\\" \\\\ \\n \\t \\r)";
            return false;
        }
    }
    *error = "quoted text has no closing '\"'";
    return false;
}

// A '#' that begins a word begins a comment: "a#b" is one word, "a #b" is a
// word and a comment.
Tokens tokenize(std::string_view line) {
    Tokens t;
    size_t i = 0;
    t.contentEnd = line.size();
    while (i < line.size()) {
        if (isBlank(line[i]) || line[i] == '\r' || line[i] == '\n') {
            ++i;
            continue;
        }
        if (line[i] == '#') {
            t.contentEnd = i;
            break;
        }
        Token w;
        w.begin = i;
        if (line[i] == '"') {
            w.quoted = true;
            if (!readQuoted(line, i, &w.text, &t.error)) return t;
            if (i < line.size() && !isBlank(line[i]) && line[i] != '\r' && line[i] != '\n') {
                t.error = "quoted text must be followed by a blank";
                return t;
            }
        } else {
            while (i < line.size() && !isBlank(line[i]) && line[i] != '\r' && line[i] != '\n') w.text.push_back(line[i++]);
        }
        w.end = i;
        t.words.push_back(std::move(w));
    }
    if (!t.words.empty()) t.contentEnd = t.words.back().end;
    return t;
}

bool parseInt64(std::string_view s, int64_t* out) {
    s = trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool parseReal(std::string_view s, double* out) {
    s = trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), *out, std::chars_format::general);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(*out);
}

std::string quoteForMessage(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned char>(c));
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string formatReal(double d) {
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, d);
    if (ec != std::errc()) return "?";
    return std::string(buf, p);
}

std::optional<Store> parseStore(std::string_view w) {
    if (w == "ticket") return Store::Ticket;
    if (w == "model") return Store::Model;
    if (w == "prefs") return Store::Prefs;
    if (w == "admin") return Store::Admin;
    return std::nullopt;
}

// The value of an expect or set: the rest of the line from word `index`.
// One quoted word is a string as quoted; anything else is the raw text up to
// the comment, read with its type prefix.
bool valueFrom(std::string_view line, const Tokens& t, size_t index, ScriptValue* out, std::string* error) {
    if (index >= t.words.size()) {
        *error = "a value is missing (write \"\" for an empty string)";
        return false;
    }
    const Token& first = t.words[index];
    if (first.quoted) {
        if (index + 1 != t.words.size()) {
            *error = "text after the quoted value (quote the whole value)";
            return false;
        }
        *out = ScriptValue::String(first.text);
        return true;
    }
    ValueParse p = ParseScriptValue(line.substr(first.begin, t.contentEnd - first.begin));
    if (!p.value) {
        *error = p.error;
        return false;
    }
    *out = *p.value;
    return true;
}

// Echo text: the rest of the line as written (one quoted word is unquoted).
std::string restFrom(std::string_view line, const Tokens& t, size_t index) {
    if (index >= t.words.size()) return {};
    if (index + 1 == t.words.size() && t.words[index].quoted) return t.words[index].text;
    return std::string(line.substr(t.words[index].begin, t.contentEnd - t.words[index].begin));
}

struct HelpEntry {
    const char* action;
    const char* text;
};

constexpr HelpEntry kHelp[] = {
    {"open", "open PANE | open all\n    Prologue, Initialize and (when Initialize answers 0) Open the pane in the\n    current dialog; an initialized pane is only opened again."},
    {"sync", "sync [reload] [PANE]\n    Sync every initialized pane of the current dialog (or PANE); \"reload\"\n    reloads the panes from the ticket and the preference file."},
    {"summary", "summary [PANE]\n    Ask the initialized panes for their summary text and print it."},
    {"close", "close [PANE]\n    Close the open panes (or PANE)."},
    {"terminate", "terminate [PANE]\n    Terminate the panes of the current dialog; their contexts are gone."},
    {"release", "release [PANE]\n    Release the bundles' interfaces (panes still alive in any dialog are\n    terminated first)."},
    {"dump", "dump ticket | ppd | model | prefs | admin | bundles | dialogs\n    Print the tickets, the ticket's PPD dictionary, the model dictionary tree,\n    the per-user or administrator preference files, the loaded bundles or the\n    dialogs."},
    {"expect", "expect ticket|model|prefs|admin KEY VALUE\nexpect missing ticket|model|prefs|admin KEY\nexpect result PANE CODE\n    Check a value (VALUE: text, \"quoted text\", int:N, real:X, bool:true,\n    rect:top,left,bottom,right, any:; KEY may be nested with '/'), that a\n    key is absent, or the last result of PANE.  A mismatch fails the run."},
    {"set", "set model|ticket KEY VALUE\n    Write a typed value into the model dictionary or the ticket's PPD\n    dictionary.\nset pageformat|printsettings KEY VALUE\n    Write a typed value under a platform key of the page-format or\n    print-settings ticket; SUBTICKET/KEY writes into a sub-ticket."},
    {"dialog", "dialog new | dialog N\n    Start another print dialog (a new session; it becomes current) or switch\n    to dialog N (counted from 1)."},
    {"echo", "echo TEXT\n    Print TEXT (${login}, ${queue}, ${root}, ${home} are replaced)."},
    {"quit", "quit\n    Stop the script here."},
    {"help", "help [ACTION]\n    This text."},
};

}  // namespace

ScriptValue ScriptValue::String(std::string s) {
    ScriptValue v;
    v.kind = ValueKind::String;
    v.text = std::move(s);
    return v;
}

const char* ValueKindName(ValueKind kind) {
    switch (kind) {
    case ValueKind::String: return "string";
    case ValueKind::Integer: return "integer";
    case ValueKind::Real: return "real";
    case ValueKind::Boolean: return "boolean";
    case ValueKind::Rect: return "rect";
    case ValueKind::Any: return "any value";
    }
    return "?";
}

std::string DescribeScriptValue(const ScriptValue& v) {
    switch (v.kind) {
    case ValueKind::String: return quoteForMessage(v.text) + " (string)";
    case ValueKind::Integer: return std::to_string(v.integer) + " (integer)";
    case ValueKind::Real: return formatReal(v.real) + " (real)";
    case ValueKind::Boolean: return std::string(v.boolean ? "true" : "false") + " (boolean)";
    case ValueKind::Rect:
        return formatReal(v.rect[0]) + "," + formatReal(v.rect[1]) + "," + formatReal(v.rect[2]) + "," +
               formatReal(v.rect[3]) + " (rect)";
    case ValueKind::Any: return "any value";
    }
    return "?";
}

ValueParse ParseScriptValue(std::string_view text) {
    ValueParse r;
    auto prefixed = [&](std::string_view prefix, std::string_view* rest) {
        if (text.substr(0, prefix.size()) != prefix) return false;
        *rest = text.substr(prefix.size());
        return true;
    };
    std::string_view rest;
    ScriptValue v;
    if (prefixed("string:", &rest)) {
        r.value = ScriptValue::String(std::string(rest));
    } else if (prefixed("int:", &rest)) {
        v.kind = ValueKind::Integer;
        if (!parseInt64(rest, &v.integer))
            r.error = "int: wants a whole number (64 bits), not " + quoteForMessage(rest);
        else
            r.value = v;
    } else if (prefixed("real:", &rest)) {
        v.kind = ValueKind::Real;
        if (!parseReal(rest, &v.real))
            r.error = "real: wants a finite number such as 1.5 or -2e3, not " + quoteForMessage(rest);
        else
            r.value = v;
    } else if (prefixed("bool:", &rest)) {
        v.kind = ValueKind::Boolean;
        std::string word = lower(trim(rest));
        if (word == "true")
            v.boolean = true;
        else if (word == "false")
            v.boolean = false;
        else
            r.error = "bool: wants true or false, not " + quoteForMessage(rest);
        if (r.error.empty()) r.value = v;
    } else if (prefixed("rect:", &rest)) {
        v.kind = ValueKind::Rect;
        size_t n = 0;
        std::string_view s = rest;
        bool ok = true;
        while (ok) {
            size_t comma = s.find(',');
            std::string_view part = s.substr(0, comma);
            if (n >= 4 || !parseReal(part, &v.rect[n])) ok = false;
            ++n;
            if (comma == std::string_view::npos) break;
            s.remove_prefix(comma + 1);
        }
        if (!ok || n != 4)
            r.error = "rect: wants four numbers top,left,bottom,right, not " + quoteForMessage(rest);
        else
            r.value = v;
    } else if (prefixed("any:", &rest)) {
        if (!trim(rest).empty()) {
            r.error = "any: takes nothing after it, found " + quoteForMessage(rest);
        } else {
            v.kind = ValueKind::Any;
            r.value = v;
        }
    } else {
        r.value = ScriptValue::String(std::string(text));
    }
    return r;
}

std::optional<KeyPath> ParseKeyPath(std::string_view text, std::string* error) {
    KeyPath k;
    k.text = std::string(text);
    std::string part;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\\' && i + 1 < text.size() && (text[i + 1] == '/' || text[i + 1] == '\\')) {
            part.push_back(text[++i]);
        } else if (c == '/') {
            k.parts.push_back(std::move(part));
            part.clear();
        } else {
            part.push_back(c);
        }
    }
    k.parts.push_back(std::move(part));
    if (k.parts.size() > kMaxKeyDepth) {
        if (error)
            *error = "key " + quoteForMessage(text.substr(0, 40)) + "... goes " + std::to_string(k.parts.size()) +
                     " levels deep; at most " + std::to_string(kMaxKeyDepth) + " are read";
        return std::nullopt;
    }
    for (const std::string& p : k.parts) {
        if (p.empty()) {
            if (error) *error = "key " + quoteForMessage(text) + " has an empty part (no leading, trailing or double '/')";
            return std::nullopt;
        }
    }
    return k;
}

const char* StoreName(Store s) {
    switch (s) {
    case Store::Ticket: return "ticket";
    case Store::Model: return "model";
    case Store::Prefs: return "prefs";
    case Store::Admin: return "admin";
    }
    return "?";
}

const char* DumpTargetName(DumpTarget d) {
    switch (d) {
    case DumpTarget::Ticket: return "ticket";
    case DumpTarget::Ppd: return "ppd";
    case DumpTarget::Model: return "model";
    case DumpTarget::Prefs: return "prefs";
    case DumpTarget::Admin: return "admin";
    case DumpTarget::Bundles: return "bundles";
    case DumpTarget::Dialogs: return "dialogs";
    }
    return "?";
}

const char* VerbName(Verb v) {
    switch (v) {
    case Verb::Open: return "open";
    case Verb::Sync: return "sync";
    case Verb::Summary: return "summary";
    case Verb::Close: return "close";
    case Verb::Terminate: return "terminate";
    case Verb::Release: return "release";
    case Verb::Dump: return "dump";
    case Verb::Expect: return "expect";
    case Verb::ExpectMissing: return "expect";
    case Verb::ExpectResult: return "expect";
    case Verb::Set: return "set";
    case Verb::DialogNew: return "dialog";
    case Verb::DialogSwitch: return "dialog";
    case Verb::Echo: return "echo";
    case Verb::Quit: return "quit";
    case Verb::Help: return "help";
    case Verb::Window: return "window";
    case Verb::Metric: return "metric";
    case Verb::Region: return "region";
    case Verb::Seed: return "seed";
    }
    return "?";
}

LineParse ParseScriptLine(std::string_view line, int lineNumber) {
    LineParse r;
    if (line.find('\0') != std::string_view::npos) {
        r.error = "the line holds a NUL byte";
        return r;
    }
    if (size_t bad = FirstNonUtf8Byte(line); bad != std::string_view::npos) {
        char byte[8];
        std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(line[bad]));
        r.error = std::string("the line is not UTF-8: byte ") + byte + " at column " + std::to_string(bad + 1) +
                  " (scripts are read as UTF-8 text)";
        return r;
    }
    Tokens t = tokenize(line);
    if (!t.error.empty()) {
        r.error = t.error;
        return r;
    }
    if (t.words.empty()) {
        r.empty = true;
        return r;
    }
    Action a;
    a.line = lineNumber;
    a.source = std::string(trim(line.substr(0, t.contentEnd)));
    const std::vector<Token>& w = t.words;
    const std::string& verb = w[0].text;
    std::string error;
    auto fail = [&](std::string message) {
        r.error = std::move(message);
        return r;
    };
    auto noMoreThan = [&](size_t n) { return w.size() <= n; };
    auto tooMany = [&](const char* usage) { return fail(std::string("too many words; usage: ") + usage); };
    auto optionalPane = [&](size_t index) {
        if (index < w.size() && w[index].text != "all") a.pane = w[index].text;
    };

    if (w[0].quoted) return fail("an action name cannot be quoted");
    {
        std::vector<std::string> words;
        for (const Token& token : w) words.push_back(token.text);
        int claimed = ParseWindowAction(words, &a, &error);
        if (claimed == 0) claimed = ParseMachineAction(words, &a, &error);
        if (claimed < 0) return fail(error);
        if (claimed > 0) {
            r.action = std::move(a);
            return r;
        }
    }
    if (verb == "open") {
        a.verb = Verb::Open;
        if (w.size() < 2) return fail("open needs a pane name or \"all\"");
        if (!noMoreThan(2)) return tooMany("open PANE|all");
        optionalPane(1);
    } else if (verb == "sync") {
        a.verb = Verb::Sync;
        size_t i = 1;
        if (i < w.size() && w[i].text == "reload" && !w[i].quoted) {
            a.reload = true;
            ++i;
        }
        if (!noMoreThan(i + 1)) return tooMany("sync [reload] [PANE]");
        optionalPane(i);
    } else if (verb == "summary" || verb == "close" || verb == "terminate" || verb == "release") {
        a.verb = verb == "summary" ? Verb::Summary : verb == "close" ? Verb::Close : verb == "terminate" ? Verb::Terminate : Verb::Release;
        if (!noMoreThan(2)) return tooMany((verb + " [PANE]").c_str());
        optionalPane(1);
    } else if (verb == "dump") {
        a.verb = Verb::Dump;
        if (w.size() != 2) return fail("usage: dump ticket|ppd|model|prefs|admin|bundles|dialogs");
        const std::string& what = w[1].text;
        if (what == "ticket") a.dump = DumpTarget::Ticket;
        else if (what == "ppd") a.dump = DumpTarget::Ppd;
        else if (what == "model") a.dump = DumpTarget::Model;
        else if (what == "prefs") a.dump = DumpTarget::Prefs;
        else if (what == "admin") a.dump = DumpTarget::Admin;
        else if (what == "bundles") a.dump = DumpTarget::Bundles;
        else if (what == "dialogs") a.dump = DumpTarget::Dialogs;
        else return fail("cannot dump " + quoteForMessage(what) + "; usage: dump ticket|ppd|model|prefs|admin|bundles|dialogs");
    } else if (verb == "expect") {
        if (w.size() < 2) return fail("usage: expect ticket|model|prefs|admin KEY VALUE, expect missing STORE KEY, expect result PANE CODE");
        const std::string& what = w[1].text;
        if (what == "result") {
            a.verb = Verb::ExpectResult;
            if (w.size() != 4) return fail("usage: expect result PANE CODE");
            a.pane = w[2].text;
            int64_t code = 0;
            if (!parseInt64(w[3].text, &code) || code < INT32_MIN || code > INT32_MAX)
                return fail("the result code must be a whole number such as 0 or -9530, not " + quoteForMessage(w[3].text));
            a.code = int32_t(code);
        } else if (what == "missing") {
            a.verb = Verb::ExpectMissing;
            if (w.size() != 4) return fail("usage: expect missing ticket|model|prefs|admin KEY");
            auto store = parseStore(w[2].text);
            if (!store) return fail("expect missing looks in ticket, model, prefs or admin, not " + quoteForMessage(w[2].text));
            a.store = *store;
            auto key = ParseKeyPath(w[3].text, &error);
            if (!key) return fail(error);
            a.key = *key;
        } else {
            a.verb = Verb::Expect;
            auto store = parseStore(what);
            if (!store) return fail("expect looks in ticket, model, prefs or admin (or: expect missing, expect result), not " + quoteForMessage(what));
            a.store = *store;
            if (w.size() < 3) return fail("usage: expect " + what + " KEY VALUE");
            auto key = ParseKeyPath(w[2].text, &error);
            if (!key) return fail(error);
            a.key = *key;
            if (!valueFrom(line, t, 3, &a.value, &error)) return fail(error);
        }
    } else if (verb == "set") {
        a.verb = Verb::Set;
        if (w.size() < 2) return fail("usage: set model|ticket|pageformat|printsettings KEY VALUE");
        auto store = parseStore(w[1].text);
        if (w[1].text == "pageformat" || w[1].text == "printsettings")
            a.platformTicket = w[1].text;
        else if (!store || (*store != Store::Model && *store != Store::Ticket))
            return fail("set writes into model or ticket (or the platform tickets pageformat and printsettings), not " +
                        quoteForMessage(w[1].text));
        else
            a.store = *store;
        if (w.size() < 3) return fail("usage: set " + w[1].text + " KEY VALUE");
        auto key = ParseKeyPath(w[2].text, &error);
        if (!key) return fail(error);
        a.key = *key;
        if (!valueFrom(line, t, 3, &a.value, &error)) return fail(error);
        if (a.value.kind == ValueKind::Any) return fail("any: only checks a value; set needs a real value");
    } else if (verb == "dialog") {
        if (w.size() != 2) return fail("usage: dialog new | dialog N");
        if (w[1].text == "new") {
            a.verb = Verb::DialogNew;
        } else {
            a.verb = Verb::DialogSwitch;
            int64_t n = 0;
            if (!parseInt64(w[1].text, &n) || n < 1 || n > 1000000)
                return fail("dialog wants \"new\" or a dialog number counted from 1, not " + quoteForMessage(w[1].text));
            a.dialog = int(n);
        }
    } else if (verb == "echo") {
        a.verb = Verb::Echo;
        a.text = restFrom(line, t, 1);
    } else if (verb == "quit") {
        a.verb = Verb::Quit;
        if (!noMoreThan(1)) return tooMany("quit");
    } else if (verb == "help") {
        a.verb = Verb::Help;
        if (!noMoreThan(2)) return tooMany("help [ACTION]");
        if (w.size() == 2) a.text = w[1].text;
    } else {
        return fail("unknown action " + quoteForMessage(verb) +
                    " (actions: open sync summary close terminate release dump expect set dialog echo quit help click type choose check key print preview cancel alert picture metric seed)");
    }
    r.action = std::move(a);
    return r;
}

ParsedScript ParseScript(std::string_view text) {
    ParsedScript s;
    int lineNumber = 0;
    while (!text.empty() || lineNumber == 0) {
        ++lineNumber;
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        LineParse p = ParseScriptLine(line, lineNumber);
        if (p.action)
            s.actions.push_back(std::move(*p.action));
        else if (!p.empty)
            s.errors.push_back({lineNumber, p.error});
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return s;
}

std::optional<std::string> ExpandVariables(std::string_view text,
                                           const std::vector<std::pair<std::string, std::string>>& variables,
                                           std::string* error) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 3, "$${") == 0) {
            out += "${";
            i += 2;
            continue;
        }
        if (text.compare(i, 2, "${") != 0) {
            out += text[i];
            continue;
        }
        size_t close = text.find('}', i + 2);
        if (close == std::string_view::npos) {
            if (error) *error = "\"${\" without a closing '}' (write \"$${\" for a literal \"${\")";
            return std::nullopt;
        }
        std::string_view name = text.substr(i + 2, close - i - 2);
        const std::string* found = nullptr;
        for (const auto& [k, v] : variables)
            if (k == name) found = &v;
        if (!found) {
            if (error) {
                *error = "unknown variable ${" + std::string(name) + "} (known:";
                for (const auto& kv : variables) *error += " ${" + kv.first + "}";
                *error += ")";
            }
            return std::nullopt;
        }
        out += *found;
        i = close;
    }
    return out;
}

std::string ScriptHelpText(std::string_view action) {
    std::string out;
    for (const HelpEntry& e : kHelp) {
        if (!action.empty() && action != e.action) continue;
        out += e.text;
        out += "\n";
    }
    out += WindowActionsHelp(action);
    out += MachineActionsHelp(action);
    if (out.empty()) out = "no action " + quoteForMessage(action) + "; try \"help\"\n";
    if (action.empty())
        out += "Lines starting with '#' are comments; a word starting with '#' begins a comment.\n";
    return out;
}

}  // namespace pdehost
