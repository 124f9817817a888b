/*
 * Carries out the script actions that work on windows: clicks, typing, choices, keys, alerts, file
 * choosers, dumps, pictures and checks of controls. ParseWindowAction runs first, checks the shape
 * and number ranges of a line and keeps its words; Host::doWindowAction later splits those words
 * again, picks the target window, finds the control and drives the toolkit. The second step relies
 * on the first for the word counts it indexes. When an action leads to a print or cancel command,
 * finishIfDone ends the dialog by syncing, closing and terminating its panes.
 */
#include "WindowActions.h"

#include "Host.h"
#include "PrintWindow.h"
#include "UI/UIDataBrowser.h"
#include "UI/UIDriver.h"
#include "UI/UINavigation.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>

namespace pdehost {

namespace {
// Entries are picked by fixed index in ParseWindowAction and paired by position with the
// descriptions in WindowActionsHelp. Inserting one in the middle shifts both, so the descriptions,
// the indexes and kFirstRowAction have to move with it.
const char* const kUsage[] = {
    "click [PANE|WINDOW] ID [in WINDOW]",
    "type ID TEXT [in WINDOW]",
    "choose ID ITEM [in WINDOW]",
    "check ID on|off [in WINDOW]",
    "key return|enter|escape|space|tab|backspace [in WINDOW]",
    "print",
    "preview",
    "cancel",
    "alert N",
    "dump window [NAME]",
    "picture [NAME] FILE.png",
    "expect control ID PROPERTY VALUE [in WINDOW]",
    "select ID ROW|none [in WINDOW]",
    "double-click ID ROW [in WINDOW]",
    "expand ID ROW [in WINDOW]",
    "collapse ID ROW [in WINDOW]",
    "view paper|detail",
    "clear ID [in WINDOW]",
    "choose-file PATH|cancel",
};

// The actions on a list's rows, in kUsage order from kFirstRowAction.
constexpr size_t kFirstRowAction = 12;
// The order has to match the usage lines: "collapse" is at place 3 here, and 12 + 3 = 15 is its
// usage line.
const char* const kRowVerbs[] = {"select", "double-click", "expand", "collapse"};
bool IsRowVerb(std::string_view verb) { return std::find(std::begin(kRowVerbs), std::end(kRowVerbs), verb) != std::end(kRowVerbs); }
// Row ids of a list (DataBrowserItemID).
constexpr int64_t kRowMax = UINT32_MAX;

// Looks at the shape and not at the size: "-12" passes, "", "-" and "+5" do not, and a number of
// thirty digits passes here and is left to CheckedNumber.
bool IsNumber(const std::string& s) {
    if (s.empty()) return false;
    return std::all_of(s.begin() + (s[0] == '-' ? 1 : 0), s.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
           s != "-";
}

// A decimal number in [low, high]; none when it is not one or does not fit.
std::optional<int64_t> CheckedNumber(std::string_view s, int64_t low, int64_t high) {
    int64_t n = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    // Three things can go wrong: no digits or an overflow of 64 bits sets ec, leftover text as in
    // "12x" leaves end short of the end of the text, and a clean number may still lie outside the
    // range.
    if (ec != std::errc() || end != s.data() + s.size() || n < low || n > high) return std::nullopt;
    return n;
}

// The core frame's controls (its view switch).
constexpr OSType kCoreFrameSignature = FourCC("OVCo");

// The ranges the toolkit's types give: control numbers (SInt32), menu items
// (MenuItemIndex, from 1) and alert buttons (1 to 4).
constexpr int64_t kControlNumberMin = INT32_MIN, kControlNumberMax = INT32_MAX;
constexpr int64_t kMenuItemMax = UINT16_MAX;
constexpr int64_t kAlertButtonMax = 4;

// The number part of a control name ("1002", "OVOu/1002", or "eutx#2": the
// second edit text without a control ID).
std::string_view ControlNumber(std::string_view name) {
    // A bare number has no mark and is returned whole; "OVOu/1002" gives "1002" and "eutx#2" gives
    // "2".
    size_t mark = name.find_first_of("/#");
    return mark == std::string_view::npos ? name : name.substr(mark + 1);
}

// A control without an ID named by its kind and place ("eutx#2").
bool IsUnnamedControl(std::string_view name) { return name.size() > 5 && name[4] == '#'; }

// Why a control name or item number a line gives does not fit, or "".
std::string RangeError(const std::string& verb, const std::vector<std::string>& w) {
    // The control name sits at a different place depending on the verb: last for click, where a
    // pane or window may come before it, third for expect, and second for the others. In "click
    // Paper 1002" the word at index 2 is tested and "Paper" is left alone.
    for (size_t i = 1; i < w.size(); ++i) {
        const bool control = (verb == "click" && i == w.size() - 1) || (verb == "expect" && i == 2) ||
                             ((verb == "type" || verb == "clear" || verb == "choose" || verb == "check" || IsRowVerb(verb)) &&
                              i == 1);
        if (control && !CheckedNumber(ControlNumber(w[i]), kControlNumberMin, kControlNumberMax))
            return "the control number in " + w[i] + " does not fit a control ID (" +
                   std::to_string(kControlNumberMin) + " to " + std::to_string(kControlNumberMax) + ")";
    }
    // The words at indexes 1 and 2 are read without a size check, so the shape of the line must
    // have been checked before. An item given as text skips this test: "choose 1002 0" is refused
    // here, "choose 1002 Letter" is not.
    if (verb == "choose" && IsNumber(w[2]) && !CheckedNumber(w[2], 1, kMenuItemMax))
        return "the item number " + w[2] + " is not one of a menu's (1 to " + std::to_string(kMenuItemMax) + ")";
    if (IsRowVerb(verb) && !(verb == "select" && w[2] == "none") && !CheckedNumber(w[2], 1, kRowMax))
        return "the row " + w[2] + " is not a list row's number (1 to " + std::to_string(kRowMax) + ")";
    if (verb == "alert" && !CheckedNumber(w[1], 1, kAlertButtonMax))
        return "an alert's buttons are 1 to 4, not " + w[1];
    return "";
}

// The code of up to four characters, padded with spaces.
OSType Code(const std::string& s) { return *FourCCFromText((s + "    ").substr(0, 4)); }

bool IsControlName(const std::string& s) {
    if (IsNumber(s)) return true;
    // The count after the # starts at 1, so "eutx#0" and "eutx#-1" are refused, while "eutx#2" is
    // a name.
    if (IsUnnamedControl(s)) return IsNumber(s.substr(5)) && s[5] != '-' && s.substr(5) != "0";
    size_t slash = s.find('/');
    // The signature before the slash is exactly four bytes long, which puts the slash at index 4
    // as in "OVCo/1101". A name without a slash gives npos and fails here too.
    return slash == 4 && IsNumber(s.substr(5));
}

// Splits off a trailing "in WINDOW".
bool TakeIn(std::vector<std::string>* w, std::string* window) {
    // At least three words are needed, so the verb is still there after the cut: "key tab in
    // alert" becomes "key tab" with the window "alert".
    if (w->size() >= 3 && (*w)[w->size() - 2] == "in") {
        *window = w->back();
        // The name has to be copied out before this, because the resize destroys the last two
        // words.
        w->resize(w->size() - 2);
        return true;
    }
    return false;
}
}  // namespace

std::string WindowActionsHelp(std::string_view action) {
    static const char* const kWhat[] = {
        "Click the control in the front window (or PANE's, or WINDOW's).",
        "Type TEXT into the edit text, key by key.",
        "Choose a pop-up's item by number or text, a radio group's button by number or title, or move a slider to the number ITEM.",
        "Set a check box by clicking it when it differs.",
        "Press a key in the front window.",
        "Click the print dialog's Print button.",
        "Click the print dialog's Preview button.",
        "Click the print dialog's Cancel button.",
        "Answer the running alert with button N.",
        "Print the front window (or NAME) as text.",
        "Save the front window (or NAME) as a PNG picture.",
        "Check a control's value, min, max, enabled, visible, text, title, kind, item or icon.",
        "Click the row of a list (data browser), which selects it.",
        "Double-click the row of a list.",
        "Open the row of a list that holds rows (its disclosure triangle).",
        "Close the row of a list that holds rows.",
        "Switch the shown pane's core frame to its paper view or its detail view.",
        "Empty the edit text as a user does: select its whole text, then Delete.",
        "Answer the running file chooser with the file PATH, or cancel it.",
    };
    std::string s;
    for (size_t i = 0; i < std::size(kUsage); ++i) {
        std::string_view usage = kUsage[i];
        // The whole first word is compared, so help for "choose" does not bring up "choose-file".
        // A usage line without a blank, such as "print", is its own verb. An unknown action gives
        // an empty text.
        std::string_view verb = usage.substr(0, usage.find(' '));
        if (!action.empty() && action != verb) continue;
        s += std::string(usage) + "\n    " + kWhat[i] + "\n";
    }
    if (!s.empty() && action.empty())
        s += "    ID is SIGNATURE/NUMBER (OVCo/1101) or a number of the shown pane.\n";
    return s;
}

// Answers 0 when the line is not a window action, 1 when it was taken into *a, and -1 when it is
// one but is malformed, with the reason in *error. On 0, neither *a nor *error has been touched.
int ParseWindowAction(const std::vector<std::string>& words, Action* a, std::string* error) {
    if (words.empty()) return 0;
    const std::string& verb = words[0];
    static const char* const mine[] = {"click",   "type",   "choose", "check",  "key",    "print",
                                       "preview", "cancel", "alert",  "picture", "view",  "clear",
                                       "choose-file"};
    // The verbs dump and expect are claimed only together with their second word; any other form
    // of them is answered with 0 and left to the caller.
    bool claimed = std::find(std::begin(mine), std::end(mine), verb) != std::end(mine) || IsRowVerb(verb) ||
                   (verb == "dump" && words.size() >= 2 && words[1] == "window") ||
                   (verb == "expect" && words.size() >= 2 && words[1] == "control");
    if (!claimed) return 0;
    a->verb = Verb::Window;
    // The action keeps the words as given, with "in WINDOW" still on them, because doWindowAction
    // takes that ending off again itself. The copy w is for the checks here.
    a->words = words;
    std::vector<std::string> w = words;
    std::string window;
    TakeIn(&w, &window);
    auto bad = [&](const char* usage) {
        *error = std::string("usage: ") + usage;
        return -1;
    };
    // Numbers are checked against the type they go into, so none wraps
    // round into another control, item or button.
    auto fits = [&](int claimed) {
        // A result other than 1 is passed on as it is. Otherwise the range check writes *error,
        // which ends up empty when all numbers fit.
        if (claimed != 1) return claimed;
        *error = RangeError(verb, w);
        return error->empty() ? 1 : -1;
    };
    if (verb == "click") {
        if (w.size() == 2 && IsControlName(w[1])) return fits(1);
        // With three words the middle one names a pane or a window; which of the two is settled
        // when the action runs. An "in WINDOW" ending on top of that would name the place twice,
        // so it is refused.
        if (w.size() == 3 && IsControlName(w[2]) && window.empty()) return fits(1);
        return bad(kUsage[0]);
    }
    if (verb == "type") return w.size() == 3 && IsControlName(w[1]) ? fits(1) : bad(kUsage[1]);
    if (verb == "clear") return w.size() == 2 && IsControlName(w[1]) ? fits(1) : bad(kUsage[17]);
    if (verb == "choose") return w.size() == 3 && IsControlName(w[1]) ? fits(1) : bad(kUsage[2]);
    if (verb == "check")
        return w.size() == 3 && IsControlName(w[1]) && (w[2] == "on" || w[2] == "off") ? fits(1) : bad(kUsage[3]);
    if (verb == "key") {
        static const char* const keys[] = {"return", "enter", "escape", "space", "tab", "backspace"};
        return w.size() == 2 && std::find(std::begin(keys), std::end(keys), w[1]) != std::end(keys) ? 1
                                                                                                   : bad(kUsage[4]);
    }
    // The full list of words is counted here, not the shortened one, so "print in X" gets the
    // usage message. The same goes for alert, choose-file, view, dump and picture.
    if (verb == "print" || verb == "preview" || verb == "cancel")
        return words.size() == 1 ? 1 : bad(verb == "print" ? kUsage[5] : verb == "preview" ? kUsage[6] : kUsage[7]);
    if (verb == "alert") return words.size() == 2 && IsNumber(words[1]) ? fits(1) : bad(kUsage[8]);
    if (verb == "choose-file") return words.size() == 2 ? 1 : bad(kUsage[18]);
    if (IsRowVerb(verb)) {
        const size_t at = kFirstRowAction + size_t(std::find(std::begin(kRowVerbs), std::end(kRowVerbs), verb) -
                                                   std::begin(kRowVerbs));
        // "none" stands in for a row number with select alone; "expand 1002 none" gets the usage
        // line.
        const bool row = w.size() == 3 && (IsNumber(w[2]) || (verb == "select" && w[2] == "none"));
        return row && IsControlName(w[1]) ? fits(1) : bad(kUsage[at]);
    }
    if (verb == "view")
        return words.size() == 2 && (words[1] == "paper" || words[1] == "detail") ? 1 : bad(kUsage[16]);
    if (verb == "dump") return words.size() <= 3 ? 1 : bad(kUsage[9]);
    if (verb == "picture") {
        // The length must be above 4, so a name that is nothing but ".png" is refused.
        if ((words.size() == 2 || words.size() == 3) && words.back().size() > 4 &&
            words.back().substr(words.back().size() - 4) == ".png")
            return 1;
        return bad(kUsage[10]);
    }
    // expect control ID PROPERTY VALUE
    if (w.size() == 5 && IsControlName(w[2])) {
        // Only "expect control" is left at this point, since the other verbs have returned. A line
        // of the right shape with an unknown property gets a message listing the known ones rather
        // than the usage line.
        static const char* const props[] = {"value", "min", "max", "enabled", "visible", "text", "title", "kind",
                                            "item",  "icon"};
        if (std::find(std::begin(props), std::end(props), w[3]) != std::end(props)) return fits(1);
        *error = "unknown control property \"" + w[3] + "\" (value min max enabled visible text title kind item icon)";
        return -1;
    }
    return bad(kUsage[11]);
}

// ---------------------------------------------------------------- running

namespace {
// Searches depth first: a control is tested before what it holds, and its contents before its next
// sibling. The root itself is not tested. The first control with both the signature and the number
// wins, and the toolkit counts subcontrols from 1.
ControlRef FindIn(ControlRef root, const ControlID& id) {
    UInt16 n = 0;
    CountSubControls(root, &n);
    for (UInt16 i = 1; i <= n; ++i) {
        ControlRef sub = nullptr;
        GetIndexedSubControl(root, i, &sub);
        ControlID cid{0, 0};
        GetControlID(sub, &cid);
        if (cid.signature == id.signature && cid.id == id.id) return sub;
        if (ControlRef deeper = FindIn(sub, id)) return deeper;
    }
    return nullptr;
}

// The n-th control (from 1) of the kind that has no control ID, in the
// order a window dump lists them; *n counts down.
ControlRef FindUnnamed(ControlRef root, OSType kind, int64_t* n) {
    UInt16 count = 0;
    CountSubControls(root, &count);
    for (UInt16 i = 1; i <= count; ++i) {
        ControlRef sub = nullptr;
        GetIndexedSubControl(root, i, &sub);
        ControlID cid{0, 0};
        GetControlID(sub, &cid);
        // The count goes down only for a control that passes the tests to its left, so the order
        // of the conditions matters. For "eutx#2" the first match takes *n from 2 to 1 and the
        // search goes on; the second takes it to 0 and is returned. All levels of the recursion
        // share the one counter.
        if (cid.id == 0 && cid.signature == 0 && UIGetControlKind(sub) == kind && --*n == 0) return sub;
        if (ControlRef deeper = FindUnnamed(sub, kind, n)) return deeper;
    }
    return nullptr;
}

WindowRef NamedWindow(const std::string& name) {
    // "alert" is a reserved name for the alert in front. For other names a hidden window is passed
    // over, so a visible one of the same name further on can still be found.
    if (name == "alert") return UIFrontAlert();
    for (WindowRef w : UICopyWindowList())
        if (UIGetWindowName(w) == name && IsWindowVisible(w)) return w;
    return nullptr;
}

std::string Str(const CFStringRef& s) { return CFStringUTF8(s); }

// Everything comes back as text, because the caller compares it word for word with what the script
// gives. A title, item or text that cannot be read gives "", the same as an empty one.
std::string Property(ControlRef c, const std::string& p) {
    if (p == "value") return std::to_string(GetControl32BitValue(c));
    if (p == "min") return std::to_string(GetControl32BitMinimum(c));
    if (p == "max") return std::to_string(GetControl32BitMaximum(c));
    if (p == "enabled") return IsControlEnabled(c) ? "true" : "false";
    if (p == "visible") return IsControlVisible(c) ? "true" : "false";
    if (p == "kind") return FourCCString(UIGetControlKind(c));
    if (p == "title") {
        CFStringRef t;
        return CopyControlTitleAsCFString(c, &t) == 0 ? Str(t) : "";
    }
    if (p == "item") {
        MenuRef m = GetControlPopupMenuHandle(c);
        CFStringRef t;
        // A pop-up's value is the number of its chosen item, counted from 1, so it can be used
        // directly to look up the item's text.
        if (m && CopyMenuItemTextAsCFString(m, MenuItemIndex(GetControl32BitValue(c)), &t) == 0) return Str(t);
        return "";
    }
    // What remains is "text", the one property without a test of its own; the parser has already
    // turned away unknown names.
    CFStringRef t;
    if (GetControlData(c, 0, kControlEditTextCFStringTag, sizeof t, &t, nullptr) == 0) return Str(t);
    return "";
}
// The file of the icon a control shows; "" when it shows none.
std::string IconFile(ControlRef c) {
    ControlButtonContentInfo info{};
    if (GetControlData(c, 0, kControlIconContentTag, sizeof info, &info, nullptr) != 0) return "";
    // The icon reference is used only when the content type says that there is one; for other
    // content the answer is "".
    return info.contentType == kControlContentIconRef ? UIGetIconPath(info.iconRef) : "";
}

}  // namespace

// The window is made on first use, with one user pane for each pane of the dialog, and the dialog
// holds on to it. Later calls answer the same object.
PrintWindow& Host::printWindow(Dialog& d) {
    if (!d.printWindow) d.printWindow = std::make_shared<PrintWindow>(d.number, d.panes.size());
    return *d.printWindow;
}

ControlRef Host::userPaneFor(Dialog& d, size_t bundle) {
    // A new Initialize: what an earlier, terminated context of this pane left
    // in its user pane goes first.
    ControlRef pane = printWindow(d).userPane(bundle);
    // Asks for subcontrol 1 each time, because disposing of it moves the next one into its place.
    // Counting upwards would skip controls.
    ControlRef sub = nullptr;
    while (GetIndexedSubControl(pane, 1, &sub) == 0 && sub) DisposeControl(sub);
    return pane;
}

void Host::showPane(Dialog& d, size_t bundle) { printWindow(d).show(bundle); }

void Host::noteWaiting(WindowRef w) {
    if (!UIIsAlertWindow(w)) return;
    std::vector<UIAlertRecord> log = UICopyAlertLog();
    // alertsShown_ counts the log records already reported. Further calls while the same alert
    // waits find nothing new and print nothing.
    if (log.size() <= alertsShown_) return;
    for (; alertsShown_ < log.size(); ++alertsShown_) {
        const UIAlertRecord& r = log[alertsShown_];
        std::string buttons;
        // The number printed is the button's position and not a running count, so it can be given
        // to "alert N" as it is. Titles of "OK", "" and "Help" print as 1 "OK", 3 "Help".
        for (size_t i = 0; i < r.buttons.size(); ++i)
            if (!r.buttons[i].empty()) buttons += (buttons.empty() ? "" : ", ") + std::to_string(i + 1) + " \"" + r.buttons[i] + "\"";
        JsonObject o;
        o.add("alert", r.message).add("explanation", r.explanation).add("buttons", buttons);
        out_.emit("alert: \"" + r.message + "\"" + (r.explanation.empty() ? "" : " \"" + r.explanation + "\"") +
                      " [" + buttons + "]",
                  o);
    }
}

// Goes from the target window through the check for a modal loop and the lookup of the control to
// the input itself, then reports and lets finishIfDone look for the end of the dialog. The words
// must have passed ParseWindowAction, as they are indexed here without further size checks.
// Answers false after reporting a failure against the script line.
bool Host::doWindowAction(const Action& a) {
    Dialog& d = current();
    std::vector<std::string> w = a.words;
    std::string inWindow;
    TakeIn(&w, &inWindow);
    const std::string& verb = w[0];
    auto fail = [&](const std::string& why) {
        out_.failure(a.line, why);
        return false;
    };
    JsonObject o;
    o.add("line", a.line).add("action", verb);

    // The window the action works on.
    PrintWindow& pw = printWindow(d);
    WindowRef target = nullptr;
    if (!inWindow.empty()) {
        target = NamedWindow(inWindow);
        if (!target) return fail("no window \"" + inWindow + "\" is shown");
    } else if (verb == "click" && w.size() == 3) {
        // Finding nothing is no failure yet: the word may name a pane, which is looked up further
        // down. A window that is shown under the same name is preferred to the pane.
        target = NamedWindow(w[1]);
    }
    // Without a named window the alert in front comes first, then the innermost modal window, then
    // the print window.
    if (!target) target = UIFrontAlert();
    if (!target && UIModalDepth() > 0) target = UIModalWindowAt(UIModalDepth() - 1);
    if (!target) target = pw.window();
    bool inPrintWindow = target == pw.window();

    // An app-modal loop takes all input, as on the real system: the windows
    // under it, the print window among them, take no clicks or keys until
    // it ends (the pane that runs the loop is still inside it).
    const bool printButton = verb == "print" || verb == "preview" || verb == "cancel";
    // The verbs alert, choose-file, dump, picture and expect are left out of this list: the first
    // two answer what is waiting, and the others look without giving input.
    if (UIModalDepth() > 0 && (printButton || verb == "click" || verb == "type" || verb == "clear" || verb == "choose" ||
                               verb == "check" || verb == "key" || verb == "view" || IsRowVerb(verb))) {
        WindowRef modal = UIFrontAlert();
        if (!modal) modal = UIModalWindowAt(UIModalDepth() - 1);
        // The print dialog's buttons and the view switch belong to the print window whatever the
        // target is, so they are measured against that window. "print" while an alert runs
        // therefore fails here, although the target chosen above is the alert.
        WindowRef into = printButton || verb == "view" ? pw.window() : target;
        if (into != modal)
            return fail(UIDescribeWindow(into) + " takes no input while " + UIDescribeWindow(modal) + " runs");
    }

    // The pane shown and its signature for bare numbers.
    long shown = pw.shown();
    // shown is negative when no pane is shown; a bare number then gets the signature 0.
    OSType paneCode = shown >= 0 ? d.panes[size_t(shown)].creator : 0;
    if (verb == "click" && w.size() == 3 && !NamedWindow(w[1])) {
        // click PANE ID: that pane's controls in the print window.
        long found = bundles_.find(w[1]);
        if (found < 0) return fail("no pane or window \"" + w[1] + "\"");
        // The pane named does not have to be the one on show, and nothing is switched: only the
        // search below moves to its user pane. The index found in bundles_ is used for d.panes as
        // well, so both must keep the same order.
        shown = found;
        paneCode = d.panes[size_t(found)].creator;
    }
    auto control = [&](const std::string& name) -> ControlRef {
        if (IsUnnamedControl(name)) {
            // "eutx#2" looks for the second control of kind eutx. In the print window the search
            // stays within one pane, so controls of other panes do not count; in another window it
            // starts at the root control.
            int64_t n = CheckedNumber(ControlNumber(name), 1, kControlNumberMax).value_or(0);
            ControlRef root = nullptr;
            if (!inPrintWindow)
                GetRootControl(target, &root);
            else if (shown >= 0)
                root = pw.userPane(size_t(shown));
            return root && n > 0 ? FindUnnamed(root, Code(name.substr(0, 4)), &n) : nullptr;
        }
        // A bare number takes the pane's creator code as its signature, so 1002 in a pane with the
        // creator OVOu is the same as OVOu/1002. A signature written out replaces it.
        ControlID id{paneCode, 0};
        size_t slash = name.find('/');
        if (slash != std::string::npos) id.signature = Code(name.substr(0, 4));
        // The line was checked when it was read: the number fits.
        id.id = SInt32(CheckedNumber(ControlNumber(name), kControlNumberMin, kControlNumberMax).value_or(0));
        // The print dialog's own controls lie outside the user panes and are looked up across the
        // whole window, as is anything in another window. The remaining names are searched for in
        // the one pane, so the same ID in a second pane is not picked up by mistake.
        if (!inPrintWindow || id.signature == kPrintDialogSignature) {
            ControlRef c = nullptr;
            GetControlByID(target, &id, &c);
            return c;
        }
        return shown >= 0 ? FindIn(pw.userPane(size_t(shown)), id) : nullptr;
    };

    OSStatus r = 0;
    std::string detail;
    // The lookup is done once for the verbs that name a control, so the branches inside can count
    // on c being there.
    if (verb == "click" || verb == "type" || verb == "clear" || verb == "choose" || verb == "check" || IsRowVerb(verb) ||
        (verb == "expect" && w.size() >= 3)) {
        const std::string& name = verb == "click" ? w.back() : verb == "expect" ? w[2] : w[1];
        ControlRef c = control(name);
        if (!c) return fail("no control " + name + " in " + UIDescribeWindow(target));
        if (verb == "click") {
            r = UIClickControl(c);
        } else if (verb == "type") {
            // The text goes to the window and not to the control, so an edit text must have the
            // keyboard focus first. One that already has it is not clicked again, and typing goes
            // on where it was.
            if (GetControlOwner(c) && UIGetControlKind(c) == kControlKindEditUnicodeText) {
                ControlRef focus = nullptr;
                GetKeyboardFocus(GetControlOwner(c), &focus);
                if (focus != c) UIClickControl(c);
            }
            r = UITypeText(GetControlOwner(c), CFStringGetUTF16(CFSTR(w[2])));
        } else if (verb == "clear") {
            if (!GetControlOwner(c) || UIGetControlKind(c) != kControlKindEditUnicodeText)
                return fail(name + " is no edit text");
            ControlRef focus = nullptr;
            GetKeyboardFocus(GetControlOwner(c), &focus);
            if (focus != c) UIClickControl(c);
            // From 0 to 32767, the largest value the 16-bit field holds, which stands for the
            // whole text. The selection has to be set after the focus and before the key, or the
            // key would not act on all of it.
            ControlEditTextSelectionRec all{0, SInt16(INT16_MAX)};
            SetControlData(c, 0, kControlEditTextSelectionTag, sizeof all, &all);
            r = UIPressKey(GetControlOwner(c), 8);
        } else if (verb == "choose" && UIGetControlKind(c) == kControlKindSlider) {
            // For a slider the word is the value itself and not a position in a list. The parser
            // has kept it within 1 to 65535; the slider's own minimum and maximum narrow it here,
            // so with a range of 1 to 5 a 7 is refused with both limits in the message.
            if (!IsNumber(w[2])) return fail(w[1] + " is a slider: choose a number, not \"" + w[2] + "\"");
            const SInt32 value = SInt32(CheckedNumber(w[2], 1, kMenuItemMax).value_or(0));
            if (value < GetControl32BitMinimum(c) || value > GetControl32BitMaximum(c))
                return fail(w[1] + " takes " + std::to_string(GetControl32BitMinimum(c)) + " to " +
                            std::to_string(GetControl32BitMaximum(c)) + ", not " + w[2]);
            r = UIMoveSlider(c, value);
        } else if (verb == "choose" && UIGetControlKind(c) == kControlKindTabs) {
            // A tab control: a click on tab N.
            if (!IsNumber(w[2])) return fail("a tab is chosen by its number, not \"" + w[2] + "\"");
            // The control's maximum is the number of tabs, and the tab's number serves as the part
            // code to click.
            const int64_t tab = CheckedNumber(w[2], 1, kMenuItemMax).value_or(0);
            if (tab > GetControl32BitMaximum(c)) return fail(w[1] + " has no tab " + w[2]);
            r = UIClickControl(c, ControlPartCode(tab));
        } else if (verb == "choose" && UIGetControlKind(c) == kControlKindRadioGroup) {
            // A radio group: a click on its button N, or on the button titled ITEM.
            UInt16 count = 0;
            CountSubControls(c, &count);
            // Only radio buttons are collected, so a label or other control inside the group does
            // not shift the numbering.
            std::vector<ControlRef> buttons;
            for (UInt16 i = 1; i <= count; ++i) {
                ControlRef sub = nullptr;
                if (GetIndexedSubControl(c, i, &sub) == 0 && sub && UIGetControlKind(sub) == kControlKindRadioButton)
                    buttons.push_back(sub);
            }
            ControlRef button = nullptr;
            if (IsNumber(w[2])) {
                const int64_t n = CheckedNumber(w[2], 1, kMenuItemMax).value_or(0);
                if (n >= 1 && size_t(n) <= buttons.size()) button = buttons[size_t(n - 1)];
            }
            // Runs for text, and also for a number beyond the last button: in a group of three, 10
            // can still pick a button titled "10". The first matching title wins, because the test
            // for button stops further matches.
            for (ControlRef b : buttons) {
                CFStringRef t;
                if (!button && CopyControlTitleAsCFString(b, &t) == 0 && Str(t) == w[2]) button = b;
            }
            if (!button) return fail("no button \"" + w[2] + "\" in " + w[1]);
            r = UIClickControl(button);
        } else if (IsRowVerb(verb)) {
            if (UIGetControlKind(c) != kControlKindDataBrowser) return fail(name + " is no list");
            // "select ID none" has no number and gets 0 here; the first branch below handles it
            // before the row is used.
            const auto row = DataBrowserItemID(CheckedNumber(w[2], 1, kRowMax).value_or(0));
            if (verb == "select" && w[2] == "none") r = UIClickDataBrowserEmptyPart(c);
            else if (verb == "select") r = UISelectDataBrowserRow(c, row);
            else if (verb == "double-click") r = UIDoubleClickDataBrowserRow(c, row);
            else if (verb == "expand") r = OpenDataBrowserContainer(c, row);
            else r = CloseDataBrowserContainer(c, row);
            // Reported here rather than by the general message further down, so the script is told
            // which row was meant.
            if (r)
                return fail(name + " has no row " + w[2] +
                            (verb == "expand" || verb == "collapse" ? " that holds rows" : ""));
        } else if (verb == "choose") {
            MenuRef m = GetControlPopupMenuHandle(c);
            MenuItemIndex item = 0;
            if (IsNumber(w[2])) item = MenuItemIndex(CheckedNumber(w[2], 1, kMenuItemMax).value_or(0));
            // Item 0 means nothing chosen yet, as menu items count from 1. A number skips this
            // search and goes straight to UIChooseMenuItem; a text takes the first item with
            // exactly that title.
            for (UInt16 i = 1; m && !item && i <= CountMenuItems(m); ++i) {
                CFStringRef t;
                if (CopyMenuItemTextAsCFString(m, i, &t) == 0 && Str(t) == w[2]) item = i;
            }
            if (!item) return fail("no item \"" + w[2] + "\" in " + w[1]);
            r = UIChooseMenuItem(c, item);
        } else if (verb == "check") {
            // Any value other than 0 counts as on. When the box is already as wanted there is no
            // click, r stays 0 and the action succeeds.
            if ((GetControl32BitValue(c) != 0) != (w[2] == "on")) r = UIClickControl(c);
        } else if (w[3] == "icon") {
            // FILE below the driver folder's Icons folder, or a whole path;
            // "" for a control that shows no icon.
            std::string error;
            std::optional<std::string> file = ExpandVariables(w[4], variables(), &error);
            if (!file) return fail(error);
            // Variables are expanded first, so one that yields a whole path is left as it is.
            // Otherwise "a.icns" becomes <root>/Library/Printers/QUORVEL/Q7R-3/Icons/a.icns, and
            // an empty name stays empty to match a control without an icon.
            if (!file->empty() && file->front() != '/') *file = root_.driverPath() + "/Icons/" + *file;
            const std::string got = IconFile(c);
            if (got != *file) return fail(w[2] + " shows the icon \"" + got + "\", not \"" + *file + "\"");
            detail = w[2] + " icon \"" + got + "\"";
        } else {
            std::string got = Property(c, w[3]);
            // The comparison is between texts: a value of 1 is expected as "1", not "01", and
            // enabled as "true" or "false".
            if (got != w[4]) return fail(w[2] + " " + w[3] + " is \"" + got + "\", not \"" + w[4] + "\"");
            detail = w[2] + " " + w[3] + " " + got;
        }
        if (r) return fail(verb + " " + name + " answered " + std::to_string(r) + " (disabled, hidden or refused)");
    } else if (verb == "key") {
        const std::string& k = w[1];
        // These are the character codes of the keys. The parser lets six names through, so what is
        // left at the end is tab, code 9.
        UniChar ch = k == "return" ? 13 : k == "enter" ? 3 : k == "escape" ? 27 : k == "space" ? 32 : k == "backspace" ? 8 : 9;
        // The key may close the window, which is why the target is tested again below before the
        // default button is hit.
        r = UIPressKey(target, ch);
        // The print dialog answers Space with its default button as well.
        if (ch == 32 && inPrintWindow && IsValidWindowPtr(target)) {
            EventRef hit;
            CreateEvent(nullptr, kEventClassControl, kEventControlHit, 0, 0, &hit);
            ControlRef print = pw.printButton();
            SetEventParameter(hit, kEventParamDirectObject, typeControlRef, sizeof print, &print);
            SendEventToEventTarget(hit, GetControlEventTarget(print));
            ReleaseEvent(hit);
        }
    } else if (verb == "view") {
        // The core frame's switch of the shown pane: its first button shows
        // the paper view, its second the detail view.
        ControlRef frameSwitch =
            shown >= 0 ? FindIn(pw.userPane(size_t(shown)), ControlID{kCoreFrameSignature, 1100}) : nullptr;
        ControlRef button = nullptr;
        if (!frameSwitch || GetIndexedSubControl(frameSwitch, w[1] == "paper" ? 1 : 2, &button) != 0 || !button)
            return fail("the shown pane has no view switch");
        r = UIClickControl(button);
        if (r) return fail("the view switch answered " + std::to_string(r) + " (disabled, hidden or refused)");
        detail = "view " + w[1];
    } else if (verb == "print") {
        // What the click leads to comes back as a command from the print window, which
        // finishIfDone picks up at the end. Preview and cancel work the same way.
        UIClickControl(pw.printButton());
    } else if (verb == "preview") {
        UIClickControl(pw.previewButton());
    } else if (verb == "cancel") {
        UIClickControl(pw.cancelButton());
    } else if (verb == "alert") {
        WindowRef alert = UIFrontAlert();
        if (!alert) return fail("no alert is running");
        if (!UIAnswerAlert(alert, SInt16(CheckedNumber(w[1], 1, kAlertButtonMax).value_or(0))))
            return fail("the alert has no button " + w[1]);
    } else if (verb == "choose-file") {
        // The chooser that waits: the folder it shows, then the answer.
        WindowRef chooser = FrontWindow();
        NavDialogRef running = chooser ? UIFileChooserOfWindow(chooser) : nullptr;
        if (!running) return fail("no file chooser is running");
        // Read before the answer is given, since the answer ends the chooser and the message still
        // needs its folder.
        const std::string folder = UIFileChooserFolder(running);
        if (w[1] == "cancel") {
            if (!UICancelFileChooser(chooser)) return fail("the file chooser cannot be cancelled");
            detail = "file chooser in \"" + folder + "\" cancelled";
        } else {
            std::string error;
            std::optional<std::string> file = ExpandVariables(w[1], variables(), &error);
            if (!file) return fail(error);
            if (!UIChooseFile(chooser, *file)) return fail("the file chooser does not take " + *file);
            detail = "file chooser in \"" + folder + "\" chose " + *file;
        }
    } else if (verb == "dump") {
        WindowRef which = w.size() == 3 ? NamedWindow(w[2]) : target;
        if (!which) return fail("no window \"" + w[2] + "\" is shown");
        std::string text = UIDumpWindow(which);
        o.add("dump", text);
        out_.emit(text, o);
        // A dump only reads, so it leaves here, past the check for failed input and the end of the
        // dialog.
        return true;
    } else if (verb == "picture") {
        WindowRef which = w.size() == 3 ? NamedWindow(w[1]) : target;
        if (!which) return fail("no window \"" + w[1] + "\" is shown");
        std::string error;
        std::optional<std::string> file = ExpandVariables(w.back(), variables(), &error);
        if (!file) return fail(error);
        if (UISaveWindowPicture(which, *file) != 0) return fail("cannot write " + *file);
        detail = "saved " + *file;
    }

    // Asked before the success message goes out, so a failed input is not also reported as done.
    // It is cleared once taken, or the next action would report it again.
    std::string failure = UILastInputFailure();
    if (!failure.empty()) {
        UIClearInputFailure();
        return fail(failure);
    }
    if (!detail.empty()) {
        o.add("detail", detail);
        out_.emit(detail, o);
    }
    // Comes last because it may close and terminate the panes that the code above still works on.
    finishIfDone(a, d);
    return true;
}

// After an action on the print window: a command 'ok  ' or an accepted
// Preview ends the dialog with the printing Sync, Close and Terminate; the
// cancel command with Close and Terminate.
void Host::finishIfDone(const Action& a, Dialog& d) {
    // Tested directly instead of through printWindow, which would make a window for a dialog that
    // has none.
    if (!d.printWindow) return;
    std::vector<UInt32> commands = d.printWindow->takeCommands();
    bool printed = false, cancelled = false;
    for (UInt32 c : commands) {
        // The whole batch of commands is looked at before deciding. If both a print and a cancel
        // command are in it, the dialog counts as printed.
        printed = printed || c == kHICommandOK || c == FourCC("prvw");
        cancelled = cancelled || c == kHICommandCancel;
    }
    if (!printed && !cancelled) return;
    out_.emit(std::string("print dialog ") + std::to_string(d.number) + (printed ? " prints" : " is cancelled"),
              JsonObject().add("line", a.line).add("dialog", d.number).add("ends", printed ? "print" : "cancel"));
    // The steps below run on a copy that keeps the script line for messages but drops the pane
    // name and the reload flag, so neither carries over from the action that ended the dialog.
    Action s = a;
    s.pane.clear();
    s.reload = false;
    // Worked out anew before each step, because the step before it can change the state of the
    // panes. Each step runs only if at least one pane has a context fit for it: initialized for
    // Sync, open for Close, any context for Terminate.
    bool any = false;
    for (const PaneState& p : d.panes) any = any || (p.hasContext && p.initialized);
    if (printed && any) doSync(s);
    any = false;
    for (const PaneState& p : d.panes) any = any || (p.hasContext && p.open);
    if (any) doClose(s);
    any = false;
    for (const PaneState& p : d.panes) any = any || p.hasContext;
    if (any) doTerminate(s);
}

}  // namespace pdehost
