/*
 * Translates between the words of the constraint language and their numeric codes by position in
 * one array, so the array order is the mapping itself.
 */
#include "PDEConstraintWords.h"

// The order must match the enum: index 5 is IDENT_EQU, code 1005. A word left out would shift the
// codes of those after it and leave an empty entry at the end, which the compiler accepts.
const std::array<std::string_view, kIdentifierCount> kIDENTIFYERS1M = {
    "IDENTIFIER_MIN",
    "IDENT_RPD",
    "IDENT_LPD",
    "IDENT_AND",
    "IDENT_OR",
    "IDENT_EQU",
    "IDENT_NEQU",
    "IDENT_EVENT",
    "IDENT_INVALID",
    "IDENT_COPY",
    "IDENT_GRT",
    "IDENT_LST",
    "IDENT_GRTEQ",
    "IDENT_GRTEQ2",
    "IDENT_LSTEQ",
    "IDENT_LSTEQ2",
    "IDENT_PUSH",
    "IDENT_POP",
    "IDENT_NOT",
    "IDENT_EMPTY",
    "IDENT_NONE",
    "IDENTIFIER_MAX",
    "MAIN_OPERATOR_MIN",
    "M_OPE_ABSTRACTION_CONDITION",
    "M_OPE_ABSTRACTION_TARGET",
    "M_OPE_VRCHG",
    "M_OPE_DPICO",
    "M_OPE_HINT",
    "MAIN_OPERATOR_MAX",
    "OPTION_OPERATOR_MIN",
    "O_OPE_GOUT",
    "O_OPE_CHMSG",
    "O_OPE_ERMSG",
    "O_OPE_TLC",
    "O_OPE_HINT",
    "kPDE_CONTROLTYPE_UNKNOWN",
    "kPDE_CONTROLTYPE_GROUP",
    "kPDE_CONTROLTYPE_TEXT",
    "kPDE_CONTROLTYPE_MENU",
    "kPDE_CONTROLTYPE_CHKBX",
    "kPDE_CONTROLTYPE_RADIO",
    "kPDE_CONTROLTYPE_EDIT",
    "kPDE_CONTROLTYPE_BUTTON",
    "kPDE_CONTROLTYPE_MAX",
};

namespace {
// Bytes outside a to z pass unchanged, so the result does not depend on the locale.
char FoldASCII(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

bool EqualsFolded(std::string_view a, std::string_view b) {
    // Equal sizes are required before the loop, which indexes b by the length of a.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldASCII(a[i]) != FoldASCII(b[i])) return false;
    return true;
}
}  // namespace

std::optional<SInt32> PDECoreLookupConstraintWord(std::string_view word) {
    for (size_t i = 0; i < kIDENTIFYERS1M.size(); ++i)
        if (EqualsFolded(word, kIDENTIFYERS1M[i])) return kIdentifierCodeBase + SInt32(i);
    return std::nullopt;
}

std::string_view PDECoreConstraintWordOfCode(SInt32 code) {
    // Checked before the subtraction is used as an index: 1043 gives index 43, the last word, and
    // 1044 gives an empty view.
    if (code < kIdentifierCodeBase || code >= kIdentifierCodeBase + SInt32(kIdentifierCount)) return {};
    return kIDENTIFYERS1M[size_t(code - kIdentifierCodeBase)];
}
