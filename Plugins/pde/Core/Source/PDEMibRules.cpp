/*
 * Reads an option's MIB rules from a property list dictionary and evaluates them against a
 * printer's answers. DeviceViewCreateMibOidEntry turns the dictionary into a table of items,
 * conditions, small programs and OID rows. DeviceViewEvaluateItem then runs an item's program,
 * calling DeviceViewJudgementSingleCondition for each condition the program names. The two sides
 * share one number space: codes below kIdentifierCodeBase are condition indexes, the rest are
 * operators. The answer vectors have to be in the order of the table's OID rows, since conditions
 * refer to rows by index.
 */
#include "PDEMibRules.h"

#include "CFHelpers.h"
#include "PDEConstraintWords.h"
#include "PDEPlugin.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The exact identifier code of a word; 0 when it names none.
SInt32 IdentifierCode(const std::string& word) {
    for (size_t i = 0; i < kIdentifierCount; ++i)
        if (kIDENTIFYERS1M[i] == word) return SInt32(kIdentifierCodeBase + i);
    return 0;
}

bool GetBooleanFromDictionary(const CFTypeRef& dict, std::string_view key) {
    return CFBooleanGetValue(CFDictionaryGetValueWithType(dict, key, kCFTypeBoolean));
}

// The text cut to at most maxBytes without splitting a UTF-8 sequence.
std::string Bounded(const CFStringRef& text, size_t maxBytes) {
    std::string s = CFStringUTF8(text);
    if (s.size() <= maxBytes) return s;
    // s[n] is the first byte to be dropped. With a limit of 40 and a three-byte character at
    // offsets 39 to 41, n steps from 40 back to 39, its lead byte, and 39 bytes are kept.
    size_t n = maxBytes;
    while (n > 0 && (uint8_t(s[n]) & 0xC0) == 0x80) --n;
    s.resize(n);
    return s;
}

// The trailing space makes both words five characters long, so the columns of the trace line up.
std::string ResultWord(bool value) { return value ? "True " : "False"; }

}  // namespace

// Builds the table for one option and never returns null. A disabled option yields a table with
// just its keyword and Enable set, so callers have to check Enable before using the rules.
MibOidTable* DeviceViewCreateMibOidEntry(const CFDictionaryRef& option, const std::string& keyword) {
    auto* table = new MibOidTable;
    table->keyword = keyword.substr(0, 40);
    table->Enable = GetBooleanFromDictionary(option, "Enable");
    if (!table->Enable) return table;
    CFArrayRef items = CFAsArray(CFDictionaryGetValueWithType(option, "item", kCFTypeArray));
    for (CFIndex i = 0; i < CFArrayGetCount(items); ++i) {
        CFDictionaryRef source = CFAsDictionary(CFArrayGetValueAtIndexWithType(items, i, kCFTypeDictionary));
        // An entry that is not a dictionary ends the list, and the items read so far are kept. The
        // condition and program lists below stop in the same way.
        if (!source) break;
        MibOidItem item;
        item.Name = Bounded(CFAsString(CFDictionaryGetValueWithType(source, "Name", kCFTypeString)), 40);
        CFArrayRef conditions = CFAsArray(CFDictionaryGetValueWithType(source, "Conditions", kCFTypeArray));
        for (CFIndex c = 0; c < CFArrayGetCount(conditions); ++c) {
            CFDictionaryRef cond = CFAsDictionary(CFArrayGetValueAtIndexWithType(conditions, c, kCFTypeDictionary));
            if (!cond) break;
            MibOidCondition condition;
            CFNumberGetSInt32(CFDictionaryGetValueWithType(cond, "OID_Entry", kCFTypeNumber), &condition.OID_Entry);
            // An unknown operation word becomes 0, which the judgement rejects through its default
            // case, so such a condition never holds.
            condition.Operation =
                IdentifierCode(CFStringUTF8(CFAsString(CFDictionaryGetValueWithType(cond, "Operation", kCFTypeString))));
            const bool isString =
                CFStringUTF8(CFAsString(CFDictionaryGetValueWithType(cond, "ValueType", kCFTypeString))) == "STRING";
            // Any value type other than the exact word STRING is treated as an integer, including
            // a missing one.
            condition.valueType = isString ? 4 : 2;
            if (isString)
                condition.stringValue =
                    Bounded(CFAsString(CFDictionaryGetValueWithType(cond, "Value", kCFTypeString)), 255);
            else
                CFNumberGetSInt32(CFDictionaryGetValueWithType(cond, "Value", kCFTypeNumber), &condition.intValue);
            item.conditions.push_back(condition);
        }
        CFArrayRef program = CFAsArray(CFDictionaryGetValueWithType(source, "Conditions2nd", kCFTypeArray));
        for (CFIndex p = 0; p < CFArrayGetCount(program); ++p) {
            CFStringRef word = CFAsString(CFArrayGetValueAtIndexWithType(program, p, kCFTypeString));
            if (!word) break;
            SInt32 code = IdentifierCode(CFStringUTF8(word));
            // Operator words are stored as their codes and anything else as a number, so the words
            // "0", "1", "AND" become 0, 1 and the code of AND.
            item.program.push_back(code ? code : CFStringGetIntValue(word));
        }
        table->items.push_back(std::move(item));
    }
    CFArrayRef oids = CFAsArray(CFDictionaryGetValueWithType(option, "OID", kCFTypeArray));
    for (CFIndex i = 0; i < CFArrayGetCount(oids); ++i) {
        CFStringRef oid = CFAsString(CFArrayGetValueAtIndexWithType(oids, i, kCFTypeString));
        if (!oid) continue;
        MibOidRow row;
        row.oid = Bounded(oid, 127);
        // The number of rows stored so far is the index this row is about to get, so the search
        // has to run before the push. If several conditions name the row, the last one sets its
        // type; if none does, it stays an integer.
        for (const MibOidItem& item : table->items)
            for (const MibOidCondition& condition : item.conditions)
                if (condition.OID_Entry == SInt32(table->oids.size())) row.valueType = condition.valueType;
        table->oids.push_back(row);
    }
    CFDictionaryRef debug = CFAsDictionary(CFDictionaryGetValueWithType(option, "DEBUG", kCFTypeDictionary));
    if (debug) {
        CFArrayRef values = CFAsArray(CFDictionaryGetValueWithType(debug, "Values", kCFTypeArray));
        for (CFIndex i = 0; i < CFArrayGetCount(values); ++i) {
            SInt32 v = 0;
            CFNumberGetSInt32(CFArrayGetValueAtIndexWithType(values, i, kCFTypeNumber), &v);
            table->debugValues.push_back(v);
        }
        table->DispEnable = GetBooleanFromDictionary(debug, "DispEnable");
        table->LoopBackEnable = GetBooleanFromDictionary(debug, "LoopBackEnable");
    }
    return table;
}

bool DeviceViewJudgementSingleCondition(const MibOidCondition& condition, const std::vector<SInt32>& numbers,
                                        const std::vector<std::string>& texts, const std::vector<bool>& answered) {
    if (condition.OID_Entry < 0) return false;
    const size_t row = size_t(condition.OID_Entry);
    if (row >= numbers.size() || row >= texts.size() || row >= answered.size()) return false;
    const bool isString = condition.valueType == 4;
    // A text answer is also read as a leading decimal number for the bit operations, so "12" with
    // the value 4 satisfies AND, as 12 & 4 is 4.
    const SInt32 reply = isString ? SInt32(std::strtol(texts[row].c_str(), nullptr, 10)) : numbers[row];
    switch (condition.Operation) {
    case IDENT_AND: return (reply & condition.intValue) != 0;
    case IDENT_OR: return (reply | condition.intValue) != 0;
    case IDENT_EQU:
        // String comparisons need an actual answer. Without this test, a silent printer would
        // satisfy NEQU simply because its text is empty or stale.
        if (isString) return answered[row] && texts[row] == condition.stringValue;
        return reply == condition.intValue;
    case IDENT_NEQU:
        if (isString) return answered[row] && texts[row] != condition.stringValue;
        return reply != condition.intValue;
    default: return false;
    }
}

// Runs the program on an accumulator, an operand and a stack. The program 0 1 AND PUSH 2 3 AND POP
// OR computes (c0 and c1) or (c2 and c3): PUSH saves the first result, POP brings it back as the
// operand, and OR joins the two. An empty program returns false.
bool DeviceViewEvaluateItem(const MibOidItem& item, const std::vector<SInt32>& numbers,
                            const std::vector<std::string>& texts, const std::vector<bool>& answered, bool log,
                            size_t itemIndex) {
    bool accumulator = false, operand = false, first = true;
    std::vector<bool> stack;
    auto trace = [&](size_t token, const std::string& word, const char* arrow) {
        if (log)
            Logging("Mib Conditions2nd:item%2d-%2d.%s [%s/%s] %s\n", int(itemIndex), int(token), word,
                    ResultWord(accumulator), ResultWord(operand), arrow);
    };
    for (size_t t = 0; t < item.program.size(); ++t) {
        const SInt32 code = item.program[t];
        if (code < kIdentifierCodeBase) {
            // An index past the item's conditions rejects the item at once, whatever has been
            // accumulated.
            if (code < 0 || code > 29 || size_t(code) >= item.conditions.size()) return false;
            const bool result = DeviceViewJudgementSingleCondition(item.conditions[size_t(code)], numbers, texts,
                                                                   answered);
            char word[16];
            std::snprintf(word, sizeof word, "GET %2d", int(code));
            // The first condition of a group loads the accumulator and later ones load the
            // operand, which waits for the next AND or OR.
            if (first) {
                accumulator = result;
                first = false;
                trace(t, word, "<-");
            } else {
                operand = result;
                trace(t, word, "->");
            }
            continue;
        }
        switch (code) {
        case IDENT_AND: accumulator = accumulator && operand; trace(t, "AND   ", "<-"); break;
        case IDENT_OR: accumulator = accumulator || operand; trace(t, "OR    ", "<-"); break;
        case IDENT_NOT: accumulator = !accumulator; trace(t, "NOT  ", "<-"); break;
        case IDENT_PUSH:
            if (stack.size() < 30) stack.push_back(accumulator);
            // The next condition starts a new group, so it has to replace the accumulator that was
            // just saved.
            first = true;
            trace(t, "PUSH  ", "<-push");
            break;
        case IDENT_POP:
            // With an empty stack the operand keeps its previous value.
            if (!stack.empty()) {
                operand = stack.back();
                stack.pop_back();
            }
            trace(t, "POP  ", "<-pop");
            break;
        case IDENT_NONE: return accumulator;
        default: break;
        }
    }
    return accumulator;
}
