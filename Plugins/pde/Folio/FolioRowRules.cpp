/*
 * Judges list-edit constraint rules against page rows and marks the rows and lists they hold for.
 * Each pass clears its marks, picks the relevant rules with ListEditRules, and points one
 * FolioRowValueSource at row after row while the core's matcher asks it for values. Per-page keys
 * are answered from the row, and other keys from the session or the PPD through JobText. The
 * source lives for a single pass, so what it remembers about the job is shared by the rows and
 * then discarded. The full pass covers the lists in turn, while the current pass handles one list
 * and also records rule numbers.
 */
#include "FolioRowRules.h"

#include "PDEConstraintPaperName.h"
#include "PDEConstraintTable.h"
#include "PDECustomTicket.h"
#include "PDEPPDOption.h"

#include <algorithm>
#include <cstring>

namespace {

// The list-edit dialog's settings.
constexpr std::array<std::string_view, 10> kListEditKeys = {
    "PP-ListName",  "PP-PunchOption", "PP-StapleOption", "PP-PageNumber",     "PP-PrintType",
    "PP-InputSlot", "PP-PunchSet",    "PP-StapleSet",    "PP-FinishStapling", "PP-Constraints",
};

// A row's value of a per-page key; its position in gstPPDinDB says which.
CFStringRef FolioRow::*const kRowValues[gstPPDinDB.size()] = {
    &FolioRow::printType, &FolioRow::paperSource, &FolioRow::punch, nullptr, nullptr,
    nullptr,              &FolioRow::textOnTab,   &FolioRow::staple, nullptr, &FolioRow::finishStapling,
};

// The position matters as well as the membership: it indexes kRowValues, so gstPPDinDB and that
// table must stay in the same order.
std::optional<size_t> PerPageKey(std::string_view key) {
    const auto at = std::find(gstPPDinDB.begin(), gstPPDinDB.end(), key);
    if (at == gstPPDinDB.end()) return std::nullopt;
    return size_t(at - gstPPDinDB.begin());
}

// Body rows are excluded by their start page, and unused rows by their flag, so neither is ever
// marked by a pass.
bool IsPageRow(const FolioRow& row) {
    return row.used && row.startPage != kFolioBodyStartPage && row.startPage != kFolioBodyEndPage;
}

std::optional<std::string> ModelText(PMPrintSession session, std::string_view key) {
    CFStringRef value;
    if (key.empty() || PDECustomGetJobTicketPPDDict(session, CFSTR(key), &value) != kPDENoErr) return std::nullopt;
    return CFStringUTF8(value);
}

// The numbers run parallel to the returned rules but hold positions in the whole table. If entries
// 0 and 2 of three qualify, the rules have indexes 0 and 1 and the numbers are 0 and 2.
std::vector<const CSTPlistRule*> ListEditRules(const CSTHelpTable& table, std::vector<SInt32>* numbers) {
    std::vector<const CSTPlistRule*> rules;
    const std::vector<const CSTPlistRule*> all = PDECoreCSTHelpTableRules(table);
    for (size_t i = 0; i < all.size(); ++i) {
        const Feature& object = all[i]->rule.Object;
        // strnlen bounds the read to the field's size, so a name that fills the field without a
        // terminator is still read correctly.
        if (!bListEditEntry(std::string_view(object.FeatureName, strnlen(object.FeatureName, kFeatureTextSize))))
            continue;
        rules.push_back(all[i]);
        if (numbers) numbers->push_back(SInt32(i));
    }
    return rules;
}

// Fills the first slot still at -1, which keeps the numbers in rule order. Once the slots are
// full, further numbers are dropped, though the row stays marked as in conflict.
void Record(FolioRow& row, SInt32 number) {
    for (SInt32 i = 0; i < kFolioRulesKept; ++i) {
        if (row.rules[size_t(i)] != -1) continue;
        row.rules[size_t(i)] = number;
        return;
    }
}

}  // namespace

bool bListEditEntry(std::string_view key) {
    return std::find(kListEditKeys.begin(), kListEditKeys.end(), key) != kListEditKeys.end();
}

std::optional<std::string> cfPPGetPpdSelectionArgument(std::string_view keyword, ConstraintValueCache* cache,
                                                       PMPrintSession session) {
    // Keywords longer than the cache's text size are refused before either the cache or the PPD is
    // consulted.
    if (keyword.empty() || keyword.size() > kValueCacheTextBytes) return std::nullopt;
    if (cache) {
        // An empty cached text does not count as an answer and the PPD is asked again.
        if (const std::string* hit = cache->Find(keyword); hit && !hit->empty()) return *hit;
    }
    ppd_file_t* ppd = nullptr;
    GetPPDReference(session, &ppd);
    if (!ppd) return std::nullopt;
    PPDUIOptionTiny option{};
    if (!SetupPPDUIOptionTiny(&option, ppd, std::string(keyword).c_str())) return std::nullopt;
    std::optional<std::string> choice;
    // An index outside the items means there is no default. The function still runs on to the
    // clearing step, so a prepared option is not left behind.
    if (option.defaultIndex >= 0 && option.defaultIndex < option.itemCount) {
        const char* key = option.items[option.defaultIndex].keyword;
        // The keyword is copied into a string of its own here, ahead of the call that clears the
        // option it comes from.
        if (key[0]) choice = std::string(key, strnlen(key, kPPDTinyKeywordSize));
    }
    ClearPPDUIOptionTiny(&option);
    if (choice && cache) cache->Add(keyword, *choice);
    return choice;
}

// Rows have no dialog control behind them, so the matcher gets no control value from this source,
// nor a separate default below; PPD defaults arrive as text through JobText.
std::optional<SInt32> FolioRowValueSource::ControlValue(std::string_view) { return std::nullopt; }

std::optional<SInt32> FolioRowValueSource::TicketNumber(std::string_view key) {
    // A number only stands in where no text is found.
    if (PerPageKey(key) || JobText(key)) return std::nullopt;
    // -1 marks a value as not found. The page-format ticket is asked only if the print settings
    // leave the marker in place, and a stored -1 therefore reads as no value.
    SInt32 value = -1;
    const std::string name(key);
    PDECustomGetJobTicketSInt32DictPMPrintSettingsRef(session_, name.c_str(), &value);
    if (value == -1) PDECustomGetJobTicketSInt32DictPMPageFormatRef(session_, name.c_str(), &value);
    if (value == -1) return std::nullopt;
    return value;
}

std::optional<std::string> FolioRowValueSource::TextValue(std::string_view key) {
    // A per-page key is settled inside this block and never falls through to JobText, so a row
    // without a value gives none instead of borrowing the job's.
    if (const std::optional<size_t> at = PerPageKey(key)) {
        if (CFStringRef FolioRow::*member = kRowValues[*at]) {
            if (row_ && row_->*member) return CFStringUTF8(row_->*member);
            return std::nullopt;
        }
        // The two option keys have no member in the row table, so they are read from the model
        // dictionary on each request, outside the source's caches.
        if (key == "PP-PunchOption" || key == "PP-StapleOption") return ModelText(session_, key);
        return std::nullopt;
    }
    return JobText(key);
}

std::optional<SInt32> FolioRowValueSource::DefaultValue(std::string_view) { return std::nullopt; }

std::optional<std::string> FolioRowValueSource::JobText(std::string_view key) {
    // The lookup order is remembered texts, known misses, model dictionary, document paper for
    // "PageSize", then the PPD default. A key in the model dictionary thus hides its PPD default.
    if (const std::string* hit = values_.Find(key)) return *hit;
    if (missing_.count(key)) return std::nullopt;
    std::optional<std::string> text = ModelText(session_, key);
    if (!text && key == "PageSize") {
        Boolean mustRelease = false;
        if (CFStringRef paper = GetPaperNameByStandardTicketArgument(&mustRelease, session_))
            text = CFStringUTF8(paper);
    }
    if (text) {
        values_.Add(key, *text);
        return text;
    }
    // Defaults go into a cache of their own and not into values_, so a repeated key passes the
    // model dictionary again before its default is found there.
    text = cfPPGetPpdSelectionArgument(key, &defaults_, session_);
    // Only a key that failed every step is remembered as missing, which spares later rows the same
    // failed search.
    if (!text) missing_.emplace(key);
    return text;
}

bool bPPCstMatchConditionArgument(const CSTHelpTable& table, const CSTPlistRule& rule, FolioRowValueSource& source) {
    const std::optional<CSTRuleConditions> conditions = PDECoreCSTRuleConditions(table, rule);
    // A rule whose conditions cannot be gathered counts as not holding, so it never marks a row.
    if (!conditions) return false;
    ConditionResults results{};
    // No cache of the core's: a per-page key's value is the row's own, so
    // the source keeps only what is the same for every row.
    for (int i = 0; i < conditions->count; ++i)
        results[size_t(i)] = PDECoreMatchCondition(*conditions->conditions[size_t(i)], source, nullptr) ? 1 : 0;
    return PDECoreEvaluateConditionProgram(results, conditions->program);
}

void FolioRowRulesFullPass(const CSTHelpTable& table, FolioLists& lists, PMPrintSession session) {
    // All marks are cleared before any rule is judged. Clearing inside the rule loop would erase
    // what an earlier rule had set.
    for (SInt32 l = 0; l < kFolioMaxLists; ++l) {
        lists.lists[size_t(l)].conflict = false;
        for (SInt32 r = 0; r < kFolioMaxRows; ++r) lists.rows[size_t(l)][size_t(r)].conflict = false;
    }
    // One source serves the whole pass, so job values are looked up once and reused across lists
    // and rows.
    FolioRowValueSource source(session);
    for (const CSTPlistRule* rule : ListEditRules(table, nullptr)) {
        for (SInt32 l = 0; l < kFolioMaxLists; ++l) {
            for (SInt32 r = 0; r < kFolioMaxRows; ++r) {
                FolioRow& row = lists.rows[size_t(l)][size_t(r)];
                if (!IsPageRow(row)) continue;
                // The source must point at this row before matching; otherwise the per-page keys
                // would answer with the previous row's settings.
                source.SetRow(&row);
                if (!bPPCstMatchConditionArgument(table, *rule, source)) continue;
                row.conflict = true;
                // One conflicting row is enough to mark its list, and later rows without a
                // conflict do not take the mark back.
                lists.lists[size_t(l)].conflict = true;
            }
        }
    }
}

void FolioRowRulesCurrentPass(const CSTHelpTable& table, FolioLists& lists, PMPrintSession session) {
    std::span<FolioRow> rows = lists.CurrentRows();
    if (rows.empty()) return;
    // Keeps the pass to the first kFolioMaxRows rows, the same extent the full pass covers.
    // span::first requires the span to hold at least that many.
    rows = rows.first(size_t(kFolioMaxRows));
    for (FolioRow& row : rows) {
        row.conflict = false;
        // The recorded numbers are reset together with the mark, since Record only writes into
        // slots holding -1.
        row.rules = kFolioNoRules;
    }
    FolioList& list = lists.lists[size_t(lists.current)];
    FolioRowValueSource source(session);
    std::vector<SInt32> numbers;
    const std::vector<const CSTPlistRule*> rules = ListEditRules(table, &numbers);
    for (size_t i = 0; i < rules.size(); ++i) {
        for (FolioRow& row : rows) {
            if (!IsPageRow(row)) continue;
            source.SetRow(&row);
            if (!bPPCstMatchConditionArgument(table, *rules[i], source)) continue;
            row.conflict = true;
            list.conflict = true;
            // Any matching rule marks the row, but only one with the value-change instruction is
            // recorded. The number stored is the rule's place in the table, not i.
            if (rules[i]->rule.instruction == M_OPE_VRCHG) Record(row, numbers[i]);
        }
    }
}

// Without a table the existing marks stay as they are, uncleared, and the result is still
// kPDENoErr. The current-list variant below behaves alike.
OSStatus oPPCstUpdateUIConstraintsFullArgument(FolioLists& lists, PMPrintSession session) {
    if (const CSTHelpTable* table = PDECoreGetCSTHelpTablePtrArgument(session))
        FolioRowRulesFullPass(*table, lists, session);
    return kPDENoErr;
}

OSStatus oPPCstUpdateUIConstraintsArgument(FolioLists& lists, PMPrintSession session) {
    if (const CSTHelpTable* table = PDECoreGetCSTHelpTablePtrArgument(session))
        FolioRowRulesCurrentPass(*table, lists, session);
    return kPDENoErr;
}
