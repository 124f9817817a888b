/*
 * Applies a print pane's constraint rules to its controls, tickets and hint area. An update builds
 * a Pass over the caller's tables, wraps it in a PassValueSource that answers the matcher's
 * questions, and hands matching rules to Act, which changes values, disables choices or shows
 * hints. Compiled rules run in table order, with matching and acting interleaved, so a control
 * value set by one rule is seen by the next. The compiled pass must precede the plist pass: it
 * begins by enabling controls and would undo what plist rules disabled. Hint texts are kept in the
 * session's context.
 */
#include "PDEConstraintPasses.h"


#include "PDEConstraintControls.h"
#include "PDEConstraintPlist.h"
#include "PDEConstraintTable.h"
#include "PDEControlToolkit.h"
#include "PDECoreContext.h"
#include "PDECoreContextRecord.h"
#include "PDECustomControlTicket.h"
#include "PDECustomTicket.h"
#include "PDEConstraintPaperName.h"
#include "PDEPPDAccess.h"
#include "PDEPPDOption.h"
#include "PDEPlugin.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>
#pragma GCC diagnostic pop

namespace {

inline constexpr OSType kHintIconType = FourCC("ICNC");
// Length limit in bytes, without the terminator. A longer keyword is refused rather than cut,
// since a shortened one could name a different option.
inline constexpr size_t kMaxPPDKeyword = 41;

using namespace constraintpass;





// The option as the PPD library finds it, when a PPDUIOption record could be
// made of it.
ppd_option_t* FindPPDOption(ppd_file_t* ppd, const char* keyword) {
    if (!ppd || !keyword) return nullptr;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    ppd_option_t* option = ppdFindOption(ppd, keyword);
#pragma GCC diagnostic pop
    // An option without choices counts as missing, so code that gets an option from here may read
    // choices[0] without another check.
    if (!option || option->num_choices <= 0 || !option->choices || option->num_choices > INT16_MAX) return nullptr;
    return option;
}

// A choice keyword as a record holds it (UTF-8, else read as ISO Latin 1).
std::string ChoiceKeyword(const ppd_choice_t& choice) {
    // The keyword sits in a fixed array, so the scan is bounded by the array's size in case no
    // terminator is found.
    const size_t length = strnlen(choice.choice, sizeof choice.choice);
    bool ascii = true;
    for (size_t i = 0; i < length && ascii; ++i) ascii = (unsigned char)choice.choice[i] < 0x80;
    if (ascii) return std::string(choice.choice, length);
    return CFStringUTF8(PDECreatePPDTextString(choice.choice, sizeof choice.choice));
}

// ChoiceKeyword(choice) == text, without making the keyword when it is ASCII.
bool ChoiceKeywordIs(const ppd_choice_t& choice, std::string_view text) {
    const size_t length = strnlen(choice.choice, sizeof choice.choice);
    const std::string_view bytes(choice.choice, length);
    // One byte outside ASCII forces the converted comparison, because raw and converted bytes can
    // differ: the Latin 1 byte 0xE9 becomes the two bytes 0xC3 0xA9 in UTF-8.
    for (unsigned char c : bytes)
        if (c >= 0x80) return ChoiceKeyword(choice) == text;
    return bytes == text;
}

bool SameChoice(const char* a, const char* b) { return std::strncmp(a, b, PPD_MAX_NAME) == 0; }

// Owns a PPDUIOption record for the length of a scope. The pointer stays null when there is no PPD
// or the keyword is empty or too long, so users test it first. Copying is deleted because two
// holders would delete the same record.
struct OptionHolder {
    PPDUIOption* option = nullptr;
    OptionHolder(PMPrintSession session, std::string_view keyword) {
        ppd_file_t* ppd = PPDOf(session);
        if (ppd && !keyword.empty() && keyword.size() <= kMaxPPDKeyword)
            option = CreatePPDUIOption(ppd, std::string(keyword).c_str());
    }
    ~OptionHolder() {
        if (option) DeletePPDUIOption(option);
    }
    OptionHolder(const OptionHolder&) = delete;
    OptionHolder& operator=(const OptionHolder&) = delete;
};

// The first choice of the option whose keyword is `text` exactly, or -1;
// the option keyword as an OptionHolder takes it.
SInt32 ChoiceIndexOf(PMPrintSession session, std::string_view keyword, std::string_view text) {
    if (keyword.empty() || keyword.size() > kMaxPPDKeyword) return -1;
    return UIConstraintsPPDChoiceIndex(PPDOf(session), std::string(keyword).c_str(), text);
}

// The panel's view of one update: the tables, the window and the session.
struct Pass {
    // Both spans borrow the caller's arrays, which therefore have to outlive the Pass. Table rows
    // and key rows are joined by controlID.
    std::span<const ControlTableEntry> table;
    std::span<const SetupPPDKeyEntry> keys;
    WindowRef window;
    PMPrintSession session;

    const ControlTableEntry* RowWithID(SInt32 id) const {
        for (const ControlTableEntry& row : table)
            if (row.controlID == id) return &row;
        return nullptr;
    }
    // The first key row with the key, whatever its control.
    const SetupPPDKeyEntry* FirstKeyRow(std::string_view key) const {
        for (const SetupPPDKeyEntry& row : keys)
            if (KeyOf(row) == key) return &row;
        return nullptr;
    }
    const SetupPPDKeyEntry* KeyRowInWindow(std::string_view key, ControlRef* control) const {
        return constraintpass::KeyRowInWindow(keys, window, key, control);
    }
};

// Lets the rule matcher read values without knowing about windows or tickets. An empty optional
// means that no value was found, which keeps a missing value apart from a real 0 or -1. It holds a
// reference to the Pass, so the Pass must live longer.
class PassValueSource final : public ConstraintValueSource {
public:
    explicit PassValueSource(const Pass& pass) : pass_(pass) {}
    std::optional<SInt32> ControlValue(std::string_view key) override {
        ControlRef control = nullptr;
        if (!pass_.KeyRowInWindow(key, &control)) return std::nullopt;
        return GetControl32BitValue(control);
    }
    std::optional<SInt32> TicketNumber(std::string_view key) override {
        // The tickets are asked directly: the SInt32 getters answer noErr
        // and -1 for a key the ticket does not hold.
        const std::string name(key);
        // The print settings are asked first, so their value wins when both tickets hold the key.
        for (const char* ticketName : {kPMPrintSettingsTicketKey, kPMPageFormatTicketKey}) {
            PMTicketRef ticket = 0;
            SInt32 value = 0;
            if (GetTicket(pass_.session, ticketName, &ticket) == kPDENoErr &&
                PMTicketGetSInt32(ticket, name, &value) == kPMNoError)
                return value;
        }
        return std::nullopt;
    }
    std::optional<std::string> TextValue(std::string_view key) override {
        // The session's model has the first say, and the PPD's current choice is the last resort.
        // For the page size the paper name is tried in between.
        if (auto text = ModelString(pass_.session, key)) return text;
        if (key == "PageSize") {
            Boolean mustRelease = false;
            if (CFStringRef paper = GetPaperNameByStandardTicketArgument(&mustRelease, pass_.session))
                return CFStringUTF8(paper);
        }
        CFStringRef choice = cfGetPpdSelection(pass_.session, std::string(key).c_str());
        if (choice) return CFStringUTF8(choice);
        return std::nullopt;
    }
    std::optional<SInt32> DefaultValue(std::string_view key) override {
        SInt32 value = 0;
        if (bGetPMTicketDefault(std::string(key).c_str(), &value)) return value;
        return std::nullopt;
    }

private:
    const Pass& pass_;
};

// The table row's kind picks the writer, and a kind without a writer is passed over, so callers
// need not filter rows. The key is separate from row.key because callers may be working from a key
// row.
void WriteTicket(const ControlTableEntry& row, const CFStringRef& key, ControlRef control, PMPrintSession session) {
    switch (row.kind) {
    case kControlKindPopupButton: PDECustomSetJobTicketWithPopupButtonArgument(key, control, row.option, session); break;
    case kControlKindRadioGroup: PDECustomSetJobTicketWithRadioButtonArgument(key, control, row.option, session); break;
    case kControlKindCheckBox: PDECustomSetJobTicketWithCheckboxArgument(key, control, row.option, session); break;
    default: break;
    }
}


// Goes from the control to its id and from there to its table row. The related controls are
// touched only if this control is already disabled, so call it after DisableControl.
void DisableRelatedOfControl(const Pass& pass, ControlRef control) {
    ControlID id{0, 0};
    GetControlID(control, &id);
    if (const ControlTableEntry* row = pass.RowWithID(id.id))
        UIConstraintsPPDDisableRelatedControl(pass.window, *row, pass.keys.data(), SInt32(pass.keys.size()));
}

// The "Localizable" text of "HINT_%03d", or none when the table has none.
CFStringRef LookUpHint(SInt32 number) {
    // Room for the longest case: 5 characters of prefix, 11 for the lowest 32-bit number and the
    // terminator make 17. The number 7 gives "HINT_007", and 1234 gives "HINT_1234".
    char key[24];
    std::snprintf(key, sizeof key, "HINT_%03d", int(number));
    CFStringRef text = CFBundleCopyLocalizedString(PDECoreGetBundle(), key, "Localizable");
    // The bundle hands back the key itself when it finds no text, so a result equal to the key
    // counts as missing.
    return text && CFStringUTF8(text) != key ? text : nullptr;
}

// Looked up once per dialog: the enable-all step asks for "HINT_000" on
// every update.
CFStringRef HintText(SInt32 number, PMPrintSession session) {
    PDECoreContext* context = PDECoreGetContextArgument(session);
    // Without a context there is nowhere to keep the text, so it is looked up on each call.
    if (!context) return LookUpHint(number);
    if (!context->constraints) context->constraints.reset(new PDEConstraintState);
    // The entry is made before the lookup, so a missing text is remembered as null and not
    // searched for again.
    auto [entry, added] = context->constraints->hintTexts.try_emplace(number);
    if (added) entry->second = LookUpHint(number);
    return entry->second;
}

// A number without a text leaves the hint area as it is; it does not clear an earlier hint.
void ShowHint(SInt32 number, PMPrintSession session) {
    if (CFStringRef text = HintText(number, session)) PDECoreCSTHelpDisplayArgument(text, session);
}

// ---------------------------------------------------------------- actions

void ValueChangeNumber(const Pass& pass, const ConstraintRule& rule) {
    const Feature& object = rule.Object;
    const SInt32 op = object.wNextOp;
    // In a value change, wNextOp of the Object says where the new value comes from: IDENT_EVENT
    // takes it from the rule itself, and IDENT_COPY takes it from another setting in the model.
    if (op != IDENT_EVENT && op != IDENT_COPY) return;
    for (const SetupPPDKeyEntry& key : pass.keys) {
        if (KeyOf(key) != NameOf(object)) continue;
        ControlRef control = FindControl(pass.window, key.controlID);
        if (!control) continue;
        const ControlTableEntry* row = pass.RowWithID(key.controlID);
        const CFStringRef keyword = CFSTR(KeyOf(key));
        if (op == IDENT_EVENT) {
            // The control takes the value even without a table row, but the ticket needs the row,
            // which supplies the kind and the option.
            SetControl32BitValue(control, object.FeatureValue);
            if (row) WriteTicket(*row, keyword, control, pass.session);
            continue;
        }
        SInt32 index = -1;
        // The text is read under the key in the Object's item, then searched for among the choices
        // of the option in the Object's name. The index therefore belongs to the option being
        // changed, not to the one copied from.
        if (auto copied = ModelString(pass.session, ItemOf(object))) {
            OptionHolder option(pass.session, NameOf(object));
            if (option.option) index = PPDUIOptionKeyToIndex(option.option, CFSTR(*copied));
        }
        if (!row || index < 0) continue;
        // Choice indexes start at 0 and item numbers at 1, so the third choice has index 2 and
        // sets a pop-up or radio group to 3. A check box is off for the first choice and on for
        // the others.
        if (row->kind == kControlKindPopupButton || row->kind == kControlKindRadioGroup)
            SetControl32BitValue(control, index + 1);
        else if (row->kind == kControlKindCheckBox)
            SetControl32BitValue(control, index == 0 ? 0 : 1);
        // The writer is given the control and not the value, so the control has to be set first.
        WriteTicket(*row, keyword, control, pass.session);
    }
}

// The text counterpart of ValueChangeNumber: the text is the Object's item itself for IDENT_EVENT,
// or the model's value under that key for IDENT_COPY. With no text or no option name, nothing
// changes.
void ValueChangeText(const Pass& pass, const ConstraintRule& rule) {
    const Feature& object = rule.Object;
    std::optional<std::string> text;
    if (object.wNextOp == IDENT_EVENT) text = std::string(ItemOf(object));
    else if (object.wNextOp == IDENT_COPY) text = ModelString(pass.session, ItemOf(object));
    if (!text || NameOf(object).empty()) return;
    for (const ControlTableEntry& row : pass.table) {
        if (CFStringUTF8(row.key) != NameOf(object)) continue;
        if (row.kind != kControlKindCheckBox && row.kind != kControlKindPopupButton &&
            row.kind != kControlKindRadioGroup)
            continue;
        if (ControlRef control = FindControl(pass.window, row.controlID)) {
            if (row.kind == kControlKindCheckBox) {
                // A text other than these two leaves the check box as it was.
                if (*text == "True") SetControl32BitValue(control, 1);
                else if (*text == "False") SetControl32BitValue(control, 0);
            } else {
                const SInt32 n = ChoiceIndexOf(pass.session, NameOf(object), *text);
                // A text that is not one of the option's choices gives -1 and leaves the control
                // alone.
                if (n >= 0) SetControl32BitValue(control, n + 1);
            }
        }
        // Just the first matching row of a supported kind is handled, whether or not its control
        // is in the window.
        break;
    }
    // Written even when no control was found or changed, so a rule can set an option that this
    // window does not show.
    PDECustomSetJobTicketPPDDict(pass.session, CFSTR(NameOf(object)), CFSTR(*text));
}

// FeatureValue picks the path: 0 or more goes by number, -1 with a text in FeatureItem goes by
// text, and anything else is ignored. This holds for IDENT_COPY too, although the number itself is
// then not used.
void ValueChange(const Pass& pass, const ConstraintRule& rule) {
    if (rule.Object.FeatureValue >= 0) ValueChangeNumber(pass, rule);
    else if (rule.Object.FeatureValue == -1 && !ItemOf(rule.Object).empty()) ValueChangeText(pass, rule);
}

// Here e is an item number counted from 1, as the control's value is. With three enabled radio
// buttons, value 2 and e = 2, button 2 is disabled, two remain, the value moves to 1 and the
// ticket is written.
void DisableChoiceNumber(const Pass& pass, const SetupPPDKeyEntry& key, ControlRef control, bool radio, SInt32 e) {
    DisableItem(control, radio, e);
    // A group with a single enabled button offers no choice, so the whole group is disabled.
    if (radio && EnabledItemCount(control, true) == 1) DisableControl(control);
    // The current value is still allowed, so neither it nor the ticket has to change.
    if (GetControl32BitValue(control) != e) return;
    const SInt32 first = FirstEnabledItem(control, radio);
    // With no enabled item left, a radio group falls back to button 1 and is disabled, while a
    // pop-up keeps its value.
    if (first > 0) SetControl32BitValue(control, first);
    else if (radio) {
        SetControl32BitValue(control, 1);
        DisableControl(control);
    }
    const CFStringRef keyword = CFSTR(KeyOf(key));
    for (const ControlTableEntry& row : pass.table) {
        if (row.controlID != key.controlID) continue;
        if (radio) PDECustomSetJobTicketWithRadioButtonArgument(keyword, control, row.option, pass.session);
        else PDECustomSetJobTicketWithPopupButtonArgument(keyword, control, row.option, pass.session);
    }
}

void DisableChoiceKeyword(const Pass& pass, const ConstraintRule& rule, const SetupPPDKeyEntry& key,
                          ControlRef control, bool radio) {
    // The option comes from the rule's Object and the choice keyword from its Change. The result
    // counts from 0, hence the + 1 for item numbers below.
    const SInt32 choice = ChoiceIndexOf(pass.session, NameOf(rule.Object), ItemOf(rule.Change));
    if (choice < 0) return;
    if (!radio || ItemEnabled(control, true, choice + 1)) DisableItem(control, radio, choice + 1);
    // The current choice comes from the model, not from the control. With no value there the work
    // ends here, before the single-choice check at the bottom.
    auto current = ModelString(pass.session, NameOf(rule.Change));
    if (!current) return;
    if (*current == ItemOf(rule.Change)) {
        const SInt32 first = FirstEnabledItem(control, radio);
        // The disabled choice was the current one, so the first enabled item takes over. Unlike in
        // DisableChoiceNumber, a pop-up with nothing left also goes to item 1 and is disabled.
        if (first > 0) SetControl32BitValue(control, first);
        else {
            SetControl32BitValue(control, 1);
            DisableControl(control);
        }
        if (const ControlTableEntry* row = pass.RowWithID(key.controlID)) {
            if (radio) PDECustomSetJobTicketWithRadioButtonArgument(row->key, control, row->option, pass.session);
            else PDECustomSetJobTicketWithPopupButtonArgument(row->key, control, row->option, pass.session);
        }
    }
    if (EnabledItemCount(control, radio) == 1) {
        // The control goes first: the related controls follow only one that is already disabled.
        DisableControl(control);
        DisableRelatedOfControl(pass, control);
    }
}

// Options act as triggers here: an O_OPE_GOUT entry starts the work, and a rule without options
// disables nothing. The choice to disable comes from the rule's Change, not from the option.
void DisableMenuItems(const Pass& pass, const ConstraintRule& rule, std::span<const ConstraintOption> options) {
    for (const ConstraintOption& option : options) {
        const SetupPPDKeyEntry* key = pass.FirstKeyRow(NameOf(rule.Object));
        if (!key) continue;
        ControlRef control = FindControl(pass.window, key->controlID);
        if (!control || option.instruction != O_OPE_GOUT) continue;
        // The kind is asked of the control itself, not of a table row, so the item calls below fit
        // what is really in the window.
        const OSType kind = UIGetControlKind(control);
        if (kind != kControlKindPopupButton && kind != kControlKindRadioGroup) continue;
        const bool radio = kind == kControlKindRadioGroup;
        // A FeatureValue of 0 or more is used as the item number; a negative one means the choice
        // is found by its keyword.
        if (rule.Change.FeatureValue >= 0) DisableChoiceNumber(pass, *key, control, radio, rule.Change.FeatureValue);
        else DisableChoiceKeyword(pass, rule, *key, control, radio);
    }
}

void Hint(const Pass& pass, std::span<const ConstraintOption> options) {
    for (const ConstraintOption& option : options) {
        // The first key row's control stands for the pane: if it is not in the window, no hint is
        // shown.
        if (pass.keys.empty() || !FindControl(pass.window, pass.keys.front().controlID)) return;
        // Each hint replaces the text before it, so the last one with a text stays visible.
        if (option.instruction == O_OPE_HINT) ShowHint(option.id, pass.session);
    }
}

void Act(const Pass& pass, const ConstraintRule& rule, std::span<const ConstraintOption> options) {
    switch (rule.instruction) {
    case M_OPE_VRCHG:
        // An empty Change item skips the value change, but the greying out still happens. The
        // value is set before the object is greyed out.
        if (!ItemOf(rule.Change).empty()) ValueChange(pass, rule);
        GreyOutObject(pass.keys, pass.window, NameOf(rule.Object), options);
        break;
    case M_OPE_DPICO: DisableMenuItems(pass, rule, options); break;
    case M_OPE_HINT: Hint(pass, options); break;
    default: break;
    }
}

std::span<const ConstraintOption> CompiledOptions(const ConstraintRule& rule) {
    // The count is signed, so it is checked before the conversion to size_t, where a negative one
    // would become huge.
    if (!rule.options || rule.NumOpt <= 0) return {};
    return {rule.options, size_t(rule.NumOpt)};
}

Pass MakePass(const ControlTableEntry* table, SInt32 rowCount, const SetupPPDKeyEntry* keys, SInt32 keyCount,
              WindowRef window, PMPrintSession session) {
    // A null array or a count of 0 or less leaves an empty span, so loops over the Pass need no
    // checks of their own.
    Pass pass{{}, {}, window, session};
    if (table && rowCount > 0) pass.table = {table, size_t(rowCount)};
    if (keys && keyCount > 0) pass.keys = {keys, size_t(keyCount)};
    return pass;
}

}  // namespace

CFStringRef cfGetPpdSelection(PMPrintSession session, const char* keyword) {
    // Looking one byte past the limit is enough to tell: 41 bytes give 41 and pass, while 42 or
    // more give 42 and are refused without reading further.
    if (!keyword || !*keyword || strnlen(keyword, kMaxPPDKeyword + 1) > kMaxPPDKeyword) return nullptr;
    std::optional<std::string> choice = UIConstraintsPPDCurrentChoice(PPDOf(session), keyword);
    return choice ? CFSTR(*choice) : nullptr;
}

ppd_option_t* UIConstraintsPPDFindOption(ppd_file_t* ppd, const char* option) { return FindPPDOption(ppd, option); }

SInt32 UIConstraintsPPDChoiceIndex(ppd_file_t* ppd, const char* option, std::string_view choice) {
    return UIConstraintsPPDChoiceIndexOf(FindPPDOption(ppd, option), choice);
}

SInt32 UIConstraintsPPDChoiceIndexOf(ppd_option_t* found, std::string_view choice) {
    if (!found) return -1;
    for (int i = 0; i < found->num_choices; ++i)
        if (ChoiceKeywordIs(found->choices[i], choice)) return i;
    return -1;
}

std::optional<std::string> UIConstraintsPPDCurrentChoice(ppd_file_t* ppd, const char* option) {
    return UIConstraintsPPDCurrentChoiceOf(ppd, FindPPDOption(ppd, option));
}

std::optional<std::string> UIConstraintsPPDCurrentChoiceOf(ppd_file_t* ppd, ppd_option_t* found) {
    if (!ppd || !found) return std::nullopt;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    ppd_choice_t* marked = ppdFindMarkedChoice(ppd, found->keyword);
#pragma GCC diagnostic pop
    // As a record indexes them: the last choice of the marked keyword, else
    // the last of the default's, else the first.
    int defaultIndex = -1, markedIndex = -1;
    // The loop runs to the end so that the last match wins, whereas UIConstraintsPPDChoiceIndexOf
    // stops at the first. For choices A, B and C with default B, the result is B when nothing is
    // marked and C when C is marked.
    for (int i = 0; i < found->num_choices; ++i) {
        if (SameChoice(found->choices[i].choice, found->defchoice)) defaultIndex = i;
        if (marked && SameChoice(found->choices[i].choice, marked->choice)) markedIndex = i;
    }
    if (defaultIndex < 0) defaultIndex = 0;
    return ChoiceKeyword(found->choices[markedIndex >= 0 ? markedIndex : defaultIndex]);
}

void UIConstraintsPPDDisableRelatedControl(WindowRef window, const ControlTableEntry& row,
                                           const SetupPPDKeyEntry* keys, SInt32 keyCount) {
    ControlRef control = FindControl(window, row.controlID);
    // An enabled control has no effect on its related ones, so callers disable it before they
    // call.
    if (!control || IsControlEnabled(control) || !keys) return;
    for (SInt32 k = 0; k < keyCount; ++k) {
        const SetupPPDKeyEntry& key = keys[k];
        // Several key rows may share the control id, so the loop goes on after a match.
        if (key.controlID != row.controlID || !key.related || !key.related->ids) continue;
        // The count is held to the capacity so that a larger one does not read past the id list.
        const SInt32 count = std::min<SInt32>(key.related->count, kMaxRelatedControls);
        for (SInt32 i = 0; i < count; ++i)
            if (ControlRef related = FindControl(window, key.related->ids[i])) DisableControl(related);
    }
}

void UIConstraintsPPDEnableAllControlsArgument(const ControlTableEntry* table, SInt32 rowCount, WindowRef window,
                                               const SetupPPDKeyEntry* keys, SInt32 keyCount,
                                               PMPrintSession session) {
    const Pass pass = MakePass(table, rowCount, keys, keyCount, window, session);
    for (const ControlTableEntry& row : pass.table) {
        if (row.kind == kControlKindIcon) continue;
        ControlRef control = FindControl(window, row.controlID);
        if (!control) continue;
        const SInt32 maximum = GetControl32BitMaximum(control);
        if (row.kind == kControlKindPopupButton) {
            // The table may call a control a pop-up when the window holds another kind; such a
            // control has no menu to work on and is skipped.
            if (UIGetControlKind(control) != kControlKindPopupButton) continue;
            // One item leaves nothing to choose. A maximum below 1 matches neither branch and
            // leaves the control's state alone.
            if (maximum == 1) {
                DisableControl(control);
                DisableRelatedOfControl(pass, control);
            } else if (maximum > 1) {
                EnableControl(control);
                MenuRef menu = GetControlPopupMenuHandle(control);
                for (SInt32 i = 1, n = ItemCount(control, false); i <= n; ++i)
                    if (!IsMenuItemEnabled(menu, MenuItemIndex(i))) EnableMenuItem(menu, MenuItemIndex(i));
            }
        } else if (row.kind == kControlKindRadioGroup) {
            // Rules disable buttons one by one, so enabling the group alone would not be relied on
            // to bring them back.
            for (SInt32 i = 1, n = ItemCount(control, true); i <= n; ++i)
                if (ControlRef button = RadioButton(control, i)) EnableControl(button);
            EnableControl(control);
        } else {
            EnableControl(control);
        }
    }
    // Hidden first, because ShowHint does nothing when "HINT_000" has no text and the previous
    // update's hint would stay.
    PDECoreCSTHelpDisplayArgument(nullptr, session);
    ShowHint(0, session);
}

bool bMatchConditionArgument(const ControlTableEntry* table, SInt32 rowCount, const ConstraintRule& rule,
                             const SetupPPDKeyEntry* keys, SInt32 keyCount, WindowRef window,
                             PMPrintSession session) {
    const Pass pass = MakePass(table, rowCount, keys, keyCount, window, session);
    PassValueSource source(pass);
    return PDECoreMatchCompiledRule(rule, source);
}

OSStatus UpdateUIConstraintsSOLIDArgument(const ControlTableEntry* table, SInt32 rowCount,
                                          const ConstraintRule* rules, const SetupPPDKeyEntry* keys,
                                          SInt32 keyCount, WindowRef window, PMPrintSession session) {
    PDECoreModelDictionaryScope model(session);
    // Without this step, choices disabled by an earlier update would stay disabled after their
    // rule stopped matching.
    UIConstraintsPPDEnableAllControlsArgument(table, rowCount, window, keys, keyCount, session);
    if (!rules) return 0;
    const Pass pass = MakePass(table, rowCount, keys, keyCount, window, session);
    PassValueSource source(pass);
    // No row count is passed in, so the table has to end with the MAIN_OPERATOR_MIN row.
    for (const ConstraintRule* rule = rules; rule->instruction != MAIN_OPERATOR_MIN; ++rule)
        if (PDECoreMatchCompiledRule(*rule, source)) Act(pass, *rule, CompiledOptions(*rule));
    return 0;
}

OSStatus UpdateUIConstraintsPLISTArgument(const ControlTableEntry* table, SInt32 rowCount,
                                          const SetupPPDKeyEntry* keys, SInt32 keyCount, WindowRef window,
                                          PMPrintSession session) {
    const CSTHelpTable* cst = PDECoreGetCSTHelpTablePtrArgument(session);
    if (!cst) return 0;
    PDECoreModelDictionaryScope model(session);
    // Nothing is enabled again here, so these rules add to what the compiled pass has already
    // disabled.
    const Pass pass = MakePass(table, rowCount, keys, keyCount, window, session);
    PassValueSource source(pass);
    ConstraintValueCache cache;
    for (const CSTPlistRule* rule : PDECoreCSTHelpTableRules(*cst)) {
        if (!PDECoreMatchPlistRule(*cst, *rule, source, cache)) continue;
        // Act receives a span over this vector, so the vector has to live until Act returns.
        const std::vector<ConstraintOption> options = PDECoreCSTRuleOptions(*cst, *rule);
        Act(pass, rule->rule, options);
    }
    return 0;
}

void PDECoreCSTShowHintArgument(SInt32 number, PMPrintSession session) { ShowHint(number, session); }

OSStatus PDECoreCSTHelpDisplayArgument(const CFStringRef& text, PMPrintSession session) {
    PDECoreContext* context = PDECoreGetContextArgument(session);
    if (!context) return 0;
    ControlRef icon = context->frameControls[size_t(kFrameControlHintIcon)];
    ControlRef label = context->frameControls[size_t(kFrameControlHintText)];
    if (!text) {
        HideControl(icon);
        HideControl(label);
        return 0;
    }
    if (icon) PDECoreSetIconArgument(CFSTR("Hint.icns"), icon, kHintIconType, session);
    // The icon and the label are handled separately, so a frame that has only one of them still
    // shows it. The text is set before the label is shown, so the old hint does not appear first.
    if (label) {
        SetStaticTextCFString(label, text, true);
        ShowControl(label);
    }
    return 0;
}
