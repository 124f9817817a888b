/*
 * Converts the compile-time key rows into the pointer-linked table that the constraint passes
 * take, and lists the pane's own ticket keys. The static checks prove the rows fit and agree with
 * the panel before BuiltTable copies them. StampPaneKeyTable builds the table on its first call
 * and returns the same rows afterwards.
 */
#include "StampKeys.h"

#include <algorithm>
#include <vector>

namespace {

// Every key fits the key table's buffer.
constexpr bool KeysFit() {
    // A key as long as the buffer is refused too, which leaves room for the ending zero.
    for (const StampKeyRow& row : kStampKeyRows)
        if (row.key.empty() || row.key.size() >= kSetupPPDKeySize) return false;
    return true;
}
static_assert(KeysFit(), "a key-table key is empty or too long for SetupPPDKeyEntry");

// Each keyed row of the panel stands for the same control in the key table.
constexpr bool PanelRowsInKeyTable() {
    // Checked in this direction only: the key table also holds keys without a panel row, such as
    // "JimonDensityOption".
    for (const StampPanelRow& p : kStampPanelRows) {
        if (p.key.empty()) continue;
        bool found = false;
        for (const StampKeyRow& k : kStampKeyRows) found = found || (k.key == p.key && k.controlID == p.controlID);
        if (!found) return false;
    }
    return true;
}
static_assert(PanelRowsInKeyTable(), "a panel row's key is not in the key table with the same control");

struct BuiltTable {
    std::vector<std::vector<SInt32>> ids;
    std::vector<RelatedControlList> related;
    std::vector<SetupPPDKeyEntry> rows;

    BuiltTable() {
        // Reserving keeps addresses stable: rows point into related, so growth there would leave
        // earlier rows dangling.
        ids.reserve(kStampKeyRows.size());
        related.reserve(kStampKeyRows.size());
        rows.reserve(kStampKeyRows.size() + 1);
        for (const StampKeyRow& row : kStampKeyRows) {
            ids.emplace_back(row.related.begin(), row.related.begin() + row.relatedCount());
            related.push_back({SInt32(ids.back().size()), ids.back().data()});
            // Zeroed first, because the copy below writes no ending zero.
            SetupPPDKeyEntry entry{};
            std::copy(row.key.begin(), row.key.end(), entry.key);
            entry.controlID = row.controlID;
            entry.related = ids.back().empty() ? nullptr : &related.back();
            rows.push_back(entry);
        }
        rows.push_back(SetupPPDKeyEntry{});
    }
};

// The last four repeat the keys of kStampStartNumbers; a start number added there belongs here
// too.
constexpr std::string_view kOwnTicketKeys[] = {
    "JimonPattern_01", "JimonPattern_02", "JimonPattern_03", "JimonPattern_04",
    "JimonPattern_05", "JimonPattern_06", "JimonPattern_07", "JimonPattern_08",
    "JimonPattern",
    "JimonPatternIndex_01", "JimonPatternIndex_02", "JimonPatternIndex_03", "JimonPatternIndex_04",
    "JimonPatternIndex_05", "JimonPatternIndex_06", "JimonPatternIndex_07", "JimonPatternIndex_08",
    "JimonDateTime_01", "JimonDateTime_02",
    "JimonCharacter_01", "JimonCharacter_02", "JimonCharacter_03", "JimonCharacter_04",
    "JimonCharacter_05", "JimonCharacter_06", "JimonCharacter_07",
    "JimonNumbering_01", "JimonBackPatternOption_01", "JimonCharacter",
    "HFNumberingOption_01", "PageCoverOption_01",
    "JimonNumberingStartNumber", "PageNumStartPage", "PageNumStartNum", "HeaderFooterStartNum",
};

}  // namespace

const SetupPPDKeyEntry* StampPaneKeyTable() {
    // Local rather than at namespace scope because kStampMain1MPForm calls this during static
    // initialisation, when a global in this file might not be built yet.
    static const BuiltTable table;
    return table.rows.data();
}

std::span<const std::string_view> StampOwnTicketKeys() { return kOwnTicketKeys; }
