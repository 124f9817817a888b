// A form's control table: one row per control of a panel or dialog window,
// each naming the form's record that binds it (by index) or none.  A form's
// records are exactly as many as its table has rows with a record, so a
// table sizes its form: nothing in the shapes has a fixed capacity.
//
// Tables are written as constexpr arrays of PDEControlRow and wrapped in a
// PDEControlTable, whose constructor checks them: a row that names a record
// past the end, or one that another row already names, makes a constexpr
// table fail to compile, and any other table throw std::logic_error when it
// is made (at start-up for a table at namespace scope).
#pragma once

#include "PDECoreTypes.h"

#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

struct PPDUIOption;
struct PDEControlData;

inline constexpr SInt32 kPDENoRecord = -1;

// One row of a form's static control table.
struct PDEControlRow {
    SInt32 controlID = 0;
    SInt32 record = kPDENoRecord;  // index into the form's records, or kPDENoRecord
    OSType kind = 0;
    std::string_view key;          // PPD option or ticket key; empty for none
};

// A checked view of a form's rows; the rows must outlive it (they are
// static tables).
class PDEControlTable {
public:
    constexpr PDEControlTable() = default;
    constexpr explicit PDEControlTable(std::span<const PDEControlRow> rows) : rows_(rows), records_(Check(rows)) {}

    constexpr std::span<const PDEControlRow> rows() const { return rows_; }
    constexpr SInt32 rowCount() const { return SInt32(rows_.size()); }
    // How many records a form of this table keeps.
    constexpr SInt32 recordCount() const { return records_; }
    // The first row with that control id, or none.
    constexpr const PDEControlRow* find(SInt32 controlID) const {
        for (const PDEControlRow& row : rows_)
            if (row.controlID == controlID) return &row;
        return nullptr;
    }

private:
    static constexpr SInt32 Check(std::span<const PDEControlRow> rows) {
        SInt32 count = 0;
        for (const PDEControlRow& row : rows)
            if (row.record != kPDENoRecord) ++count;
        for (size_t i = 0; i < rows.size(); ++i) {
            const SInt32 r = rows[i].record;
            if (r == kPDENoRecord) continue;
            if (r < 0 || r >= count) throw std::logic_error("a control-table row names a record past the form's records");
            for (size_t j = 0; j < i; ++j)
                if (rows[j].record == r) throw std::logic_error("two control-table rows name the same record");
        }
        return count;
    }

    std::span<const PDEControlRow> rows_;
    SInt32 records_ = 0;
};

// One row of the per-print-dialog copy of a control table that the
// constraint passes take: the key as a CF string and the option of the
// row's record.
struct ControlTableEntry {
    SInt32 controlID;
    SInt32 record;        // the row's record, or kPDENoRecord
    OSType kind;
    CFStringRef key;
    SInt32 unused;        // -1 in every row
    PPDUIOption* option;  // none for a row without a record
};

// The first row of a copy with that control id, or none.
const ControlTableEntry* ControlTableFindRow(const ControlTableEntry* table, SInt32 rowCount, SInt32 controlID);
// The copy of the table that the constraint passes take, each row carrying
// the option of its record among `records` (which holds the table's
// recordCount() records).
std::vector<ControlTableEntry> PDEControlTableCopy(const PDEControlTable& table, std::span<PDEControlData> records);
// The key of the row as a CF string; none for a row without a key.
CFStringRef PDEControlRowKey(const PDEControlRow& row);
