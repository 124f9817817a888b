// The rules that turn a printer's SNMP answers into the installed choice of
// an option ("PrinterInfo"/"MIB"/<option> in PDECustomize.plist): each item
// names a PPD choice and carries conditions on the answers to the option's
// OID rows, and a small program combining them.  Pure logic: the device
// window asks the printer and feeds the answers in.
#pragma once

#include "CF/CFBase.h"

#include <string>
#include <vector>

// One condition of a choice the printer may report.
struct MibOidCondition {
    SInt32 OID_Entry = 0;
    SInt32 Operation = 0;
    SInt32 intValue = 0;
    std::string stringValue;  // at most 255 ASCII characters
    SInt32 valueType = 2;     // 2 integer, 4 string
};

struct MibOidItem {
    std::vector<MibOidCondition> conditions;
    std::vector<SInt32> program;  // identifier codes and condition indexes
    std::string Name;             // the PPD choice keyword, at most 40 characters
};

struct MibOidRow {
    std::string oid;  // at most 127 characters
    SInt32 valueType = 2;
};

// One installable option's rules ("PrinterInfo"/"MIB"/<option>).
struct MibOidTable {
    bool DispEnable = false;
    bool LoopBackEnable = false;
    std::vector<SInt32> debugValues;
    bool Enable = false;
    std::vector<MibOidItem> items;
    std::vector<MibOidRow> oids;
    std::string keyword;
};

// Whether one condition holds for the answers to the OID rows (per row an
// integer, a text and whether the printer answered).  A condition on a row
// the answers do not reach, or with an operation other than AND, OR, EQU and
// NEQU, does not hold.
bool DeviceViewJudgementSingleCondition(const MibOidCondition& condition, const std::vector<SInt32>& numbers,
                                        const std::vector<std::string>& texts, const std::vector<bool>& answered);
// Whether an item's program chooses the item for these answers.  A program
// naming a condition the item does not have chooses nothing; NONE ends the
// program.  With log, each step is written to the diagnostics.
bool DeviceViewEvaluateItem(const MibOidItem& item, const std::vector<SInt32>& numbers,
                            const std::vector<std::string>& texts, const std::vector<bool>& answered,
                            bool log = false, size_t itemIndex = 0);
// The table entry of one option's "MIB" dictionary (the caller owns it);
// texts are cut to their limits, values of the wrong type count as absent.
MibOidTable* DeviceViewCreateMibOidEntry(const CFDictionaryRef& option, const std::string& keyword);
