#include "PDEConstraintWords.h"

#include <gtest/gtest.h>

TEST(ConstraintWords, EveryWordReadsBackAsItsCode) {
    ASSERT_EQ(kIDENTIFYERS1M.size(), 44u);
    for (size_t i = 0; i < kIDENTIFYERS1M.size(); ++i) {
        SCOPED_TRACE(std::string(kIDENTIFYERS1M[i]));
        EXPECT_EQ(PDECoreLookupConstraintWord(kIDENTIFYERS1M[i]), SInt32(1000 + i));
        EXPECT_EQ(PDECoreConstraintWordOfCode(SInt32(1000 + i)), kIDENTIFYERS1M[i]);
    }
    // The codes the engine acts on sit where the file's words put them.
    EXPECT_EQ(PDECoreLookupConstraintWord("IDENT_EQU"), IDENT_EQU);
    EXPECT_EQ(IDENT_EQU, 1005);
    EXPECT_EQ(IDENT_NONE, 1020);
    EXPECT_EQ(MAIN_OPERATOR_MIN, 1022);
    EXPECT_EQ(M_OPE_VRCHG, 1025);
    EXPECT_EQ(O_OPE_GOUT, 1030);
    EXPECT_EQ(O_OPE_HINT, 1034);
    EXPECT_EQ(PDECoreLookupConstraintWord("kPDE_CONTROLTYPE_MAX"), 1043);
    EXPECT_EQ(PDECoreConstraintWordOfCode(999), "");
    EXPECT_EQ(PDECoreConstraintWordOfCode(1044), "");
}

TEST(ConstraintWords, CaseIsIgnoredButNothingElse) {
    EXPECT_EQ(PDECoreLookupConstraintWord("ident_equ"), IDENT_EQU);
    EXPECT_EQ(PDECoreLookupConstraintWord("ident_neQU"), IDENT_NEQU);
    EXPECT_EQ(PDECoreLookupConstraintWord("KPDE_controltype_radio"), kPDE_CONTROLTYPE_RADIO);
    for (const char* word : {"", "IDENT_EQ", "IDENT_EQUX", " IDENT_EQU", "IDENT_EQU ", "1005", "IDENT\xC3\x89QU"})
        EXPECT_FALSE(PDECoreLookupConstraintWord(word).has_value()) << word;
}
