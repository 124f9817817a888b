/*
 * Pins the constraint words to their numeric codes in both directions, from word to code and from
 * code to word. A hand-typed table is compared with the two lookups, and near misses check that
 * nothing but letter case is forgiven.
 */
#include "PDEConstraintWords.h"

#include <gtest/gtest.h>

#include <iterator>

TEST(ConstraintWords, EveryWordReadsBackAsItsCode) {
    // Typed apart from the word table, as PDECustomize.CST.plist and the
    // device window's conditions write the words.
    const struct {
        const char* word;
        SInt32 code;
    } kWords[] = {
        {"IDENTIFIER_MIN", 1000},
        {"IDENT_RPD", 1001},
        {"IDENT_LPD", 1002},
        {"IDENT_AND", 1003},
        {"IDENT_OR", 1004},
        {"IDENT_EQU", 1005},
        {"IDENT_NEQU", 1006},
        {"IDENT_EVENT", 1007},
        {"IDENT_INVALID", 1008},
        {"IDENT_COPY", 1009},
        {"IDENT_GRT", 1010},
        {"IDENT_LST", 1011},
        {"IDENT_GRTEQ", 1012},
        {"IDENT_GRTEQ2", 1013},
        {"IDENT_LSTEQ", 1014},
        {"IDENT_LSTEQ2", 1015},
        {"IDENT_PUSH", 1016},
        {"IDENT_POP", 1017},
        {"IDENT_NOT", 1018},
        {"IDENT_EMPTY", 1019},
        {"IDENT_NONE", 1020},
        {"IDENTIFIER_MAX", 1021},
        {"MAIN_OPERATOR_MIN", 1022},
        {"M_OPE_ABSTRACTION_CONDITION", 1023},
        {"M_OPE_ABSTRACTION_TARGET", 1024},
        {"M_OPE_VRCHG", 1025},
        {"M_OPE_DPICO", 1026},
        {"M_OPE_HINT", 1027},
        {"MAIN_OPERATOR_MAX", 1028},
        {"OPTION_OPERATOR_MIN", 1029},
        {"O_OPE_GOUT", 1030},
        {"O_OPE_CHMSG", 1031},
        {"O_OPE_ERMSG", 1032},
        {"O_OPE_TLC", 1033},
        {"O_OPE_HINT", 1034},
        {"kPDE_CONTROLTYPE_UNKNOWN", 1035},
        {"kPDE_CONTROLTYPE_GROUP", 1036},
        {"kPDE_CONTROLTYPE_TEXT", 1037},
        {"kPDE_CONTROLTYPE_MENU", 1038},
        {"kPDE_CONTROLTYPE_CHKBX", 1039},
        {"kPDE_CONTROLTYPE_RADIO", 1040},
        {"kPDE_CONTROLTYPE_EDIT", 1041},
        {"kPDE_CONTROLTYPE_BUTTON", 1042},
        {"kPDE_CONTROLTYPE_MAX", 1043},
    };
    // The table has 44 rows, codes 1000 to 1043 without a gap. A change of kIdentifierCount
    // without a matching row stops the build.
    static_assert(std::size(kWords) == kIdentifierCount);
    for (const auto& w : kWords) {
        // Puts the word into the failure message, since the rows share the same two checks.
        SCOPED_TRACE(w.word);
        EXPECT_EQ(PDECoreLookupConstraintWord(w.word), w.code);
        EXPECT_EQ(PDECoreConstraintWordOfCode(w.code), w.word);
    }
    // The codes the engine acts on, as the header names them.
    EXPECT_EQ(IDENT_EQU, 1005);
    EXPECT_EQ(IDENT_NONE, 1020);
    EXPECT_EQ(MAIN_OPERATOR_MIN, 1022);
    EXPECT_EQ(M_OPE_VRCHG, 1025);
    EXPECT_EQ(O_OPE_GOUT, 1030);
    EXPECT_EQ(O_OPE_HINT, 1034);
    // 999 and 1044 lie just outside the table; a code without a word gives an empty text.
    EXPECT_EQ(PDECoreConstraintWordOfCode(999), "");
    EXPECT_EQ(PDECoreConstraintWordOfCode(1044), "");
}

TEST(ConstraintWords, CaseIsIgnoredButNothingElse) {
    EXPECT_EQ(PDECoreLookupConstraintWord("ident_equ"), IDENT_EQU);
    EXPECT_EQ(PDECoreLookupConstraintWord("ident_neQU"), IDENT_NEQU);
    EXPECT_EQ(PDECoreLookupConstraintWord("KPDE_controltype_radio"), kPDE_CONTROLTYPE_RADIO);
    // The near misses are an empty text, a word cut short or run on, a blank at either end, the
    // code written as digits and a non-ASCII letter. The lookup returns an optional, so an unknown
    // word has no value at all and cannot be taken for a code.
    for (const char* word : {"", "IDENT_EQ", "IDENT_EQUX", " IDENT_EQU", "IDENT_EQU ", "1005", "IDENT\xC3\x89QU"})
        EXPECT_FALSE(PDECoreLookupConstraintWord(word).has_value()) << word;
}
