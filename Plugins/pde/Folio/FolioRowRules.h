// The constraint rules of PDECustomize.CST.plist applied to the rows of the
// per-page lists: a rule whose object is a setting of the list-edit dialog
// is judged once for every page row, with the row's own settings standing in
// for the per-page keys, and a rule that holds marks the row and its list as
// in conflict.  The marks drive the warning icons, the conflict alert, the
// print-time question and the rows printed disabled.
#pragma once

#include "FolioLists.h"
#include "PDEConstraintPlist.h"

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>

// The per-page keys: the settings a row has a value for.  "PP-PunchOption"
// and "PP-StapleOption" are the list's options, read from the model
// dictionary; "PP-IndexPrint" and "PP-TabPosition" never have a value.
inline constexpr std::array<std::string_view, 10> gstPPDinDB = {
    "PP-PrintType", "PP-InputSlot",  "PP-PunchSet",  "PP-PunchOption",  "PP-IndexPrint",
    "PP-TabPosition", "PP-TextOnTab", "PP-StapleSet", "PP-StapleOption", "PP-FinishStapling",
};

// Whether a rule's object is one of the list-edit dialog's settings (exact
// compare): only such rules are judged against rows.
bool bListEditEntry(std::string_view key);

// The default choice keyword of a PPD option (at most 41 bytes), answered
// from the cache when it holds the key and put into it otherwise; none when
// the PPD, the option or a non-empty default is missing.
std::optional<std::string> cfPPGetPpdSelectionArgument(std::string_view keyword, ConstraintValueCache* cache,
                                                       PMPrintSession session);

// The values a rule sees for one row: a per-page key takes the row's value,
// compared as text; any other key the model dictionary's text, for
// "PageSize" the document's paper, else the PPD option's default choice
// (not its current one), and only when no text is found an SInt32 of the
// print-settings or page-format ticket.  What does not depend on the row is
// read once a pass.
class FolioRowValueSource final : public ConstraintValueSource {
public:
    explicit FolioRowValueSource(PMPrintSession session) : session_(session) {}
    void SetRow(const FolioRow* row) { row_ = row; }

    std::optional<SInt32> ControlValue(std::string_view key) override;
    std::optional<SInt32> TicketNumber(std::string_view key) override;
    std::optional<std::string> TextValue(std::string_view key) override;
    std::optional<SInt32> DefaultValue(std::string_view key) override;

private:
    std::optional<std::string> JobText(std::string_view key);

    PMPrintSession session_;
    const FolioRow* row_ = nullptr;
    ConstraintValueCache values_;    // model dictionary and paper values
    ConstraintValueCache defaults_;  // PPD defaults
    std::set<std::string, std::less<>> missing_;  // keys no text was found for
};

// Whether the rule's conditions hold for the row the source is set to:
// each condition through the core's matcher (EQU, NEQU, EMPTY and the
// number comparisons), then the rule's program through the core's bounded
// evaluator (NOT negates; a token of 30-999 or a push onto a full stack
// fails the rule); a condition missing from its group fails it too.
bool bPPCstMatchConditionArgument(const CSTHelpTable& table, const CSTPlistRule& rule, FolioRowValueSource& source);

// The full pass over the ten lists: every list and row mark cleared, then
// set for each page row (used, not a body row) that a list-edit rule holds
// for.  Nothing without a CST help table.  0.
OSStatus oPPCstUpdateUIConstraintsFullArgument(FolioLists& lists, PMPrintSession session);
// The pass over the current list: its rows' marks and flagging-rule lists
// cleared, then marked as above, each row recording the numbers (positions
// in the table, from 0) of at most 30 value-change rules that hold for it.
// The list's own mark is only ever set here.  Nothing without a CST help
// table.  0.
OSStatus oPPCstUpdateUIConstraintsArgument(FolioLists& lists, PMPrintSession session);

// Both passes over a given table, for callers that hold one.
void FolioRowRulesFullPass(const CSTHelpTable& table, FolioLists& lists, PMPrintSession session);
void FolioRowRulesCurrentPass(const CSTHelpTable& table, FolioLists& lists, PMPrintSession session);
