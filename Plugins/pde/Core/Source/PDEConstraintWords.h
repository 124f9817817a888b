// The word table of the constraint language: every operator and instruction
// of a rule record has a code (1000 plus its index in the table) and a word,
// the word being how PDECustomize.CST.plist writes it.
#pragma once

#include "CF/CFBase.h"

#include <array>
#include <optional>
#include <string_view>

enum : SInt32 {
    IDENTIFIER_MIN = 1000,
    IDENT_RPD = 1001,
    IDENT_LPD = 1002,
    IDENT_AND = 1003,
    IDENT_OR = 1004,
    IDENT_EQU = 1005,
    IDENT_NEQU = 1006,
    IDENT_EVENT = 1007,
    IDENT_INVALID = 1008,
    IDENT_COPY = 1009,
    // GRT holds when the current value is less than FeatureValue, LST when it
    // is greater: rule tables and the printer side are written that way.
    IDENT_GRT = 1010,
    IDENT_LST = 1011,
    IDENT_GRTEQ = 1012,
    IDENT_GRTEQ2 = 1013,
    IDENT_LSTEQ = 1014,
    IDENT_LSTEQ2 = 1015,
    IDENT_PUSH = 1016,
    IDENT_POP = 1017,
    IDENT_NOT = 1018,
    IDENT_EMPTY = 1019,
    IDENT_NONE = 1020,
    IDENTIFIER_MAX = 1021,
    MAIN_OPERATOR_MIN = 1022,
    M_OPE_ABSTRACTION_CONDITION = 1023,
    M_OPE_ABSTRACTION_TARGET = 1024,
    M_OPE_VRCHG = 1025,
    M_OPE_DPICO = 1026,
    M_OPE_HINT = 1027,
    MAIN_OPERATOR_MAX = 1028,
    OPTION_OPERATOR_MIN = 1029,
    O_OPE_GOUT = 1030,
    O_OPE_CHMSG = 1031,
    O_OPE_ERMSG = 1032,
    O_OPE_TLC = 1033,
    O_OPE_HINT = 1034,
    kPDE_CONTROLTYPE_UNKNOWN = 1035,
    kPDE_CONTROLTYPE_GROUP = 1036,
    kPDE_CONTROLTYPE_TEXT = 1037,
    kPDE_CONTROLTYPE_MENU = 1038,
    kPDE_CONTROLTYPE_CHKBX = 1039,
    kPDE_CONTROLTYPE_RADIO = 1040,
    kPDE_CONTROLTYPE_EDIT = 1041,
    kPDE_CONTROLTYPE_BUTTON = 1042,
    kPDE_CONTROLTYPE_MAX = 1043,
};

inline constexpr SInt32 kIdentifierCodeBase = IDENTIFIER_MIN;
inline constexpr size_t kIdentifierCount = 44;

// The words in code order: word i has the code 1000 + i.
extern const std::array<std::string_view, kIdentifierCount> kIDENTIFYERS1M;

// The code of the first word that equals `word` without regard to (ASCII)
// case; none for a word not in the table.
std::optional<SInt32> PDECoreLookupConstraintWord(std::string_view word);
// The word of a code; empty for a code outside 1000-1043.
std::string_view PDECoreConstraintWordOfCode(SInt32 code);
