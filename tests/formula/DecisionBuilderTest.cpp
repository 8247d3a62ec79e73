/*
 * Checks how a formula stored in a group file is turned into a condition of a decision file.
 * Set-up saves one group with three formulas that differ in parameter count and pet name. The
 * tests ask the builder for conditions by group and formula name, then load its temporary file
 * afresh, so they see what was saved and not just what is in memory. The remaining tests cover
 * number text, refusals, distinct temporary names and the clean-up of temporary files.
 */
#include "formula/DecisionBuilder.h"
#include "formula/Decision.h"
#include "formula/FmaGroup.h"

#include "DecisionFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

using decision_test::C_DecisionTest;

namespace {

class DecisionBuilderTest : public C_DecisionTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, because the folder and the group file below are
        // placed under the root it makes.
        C_DecisionTest::SetUp();
        std::filesystem::create_directories(m_sRoot + "/userfma");
        CFmaGroup g;
        g.vSetGroupName("MYGRP");
        TFmaHeader h;
        vCopyFmaName(h.szName, 31, "KD");
        vCopyFmaName(h.szPetName, 32, "隨機指標");
        // The parameter count decides how many defaults reach the condition text: two here give
        // (9,3), one for HALF gives (2.5), and PLAIN, which sets none, gets no brackets at all.
        h.cMaxParam = 2;
        h.adDefaults[0] = 9;
        h.adDefaults[1] = 3;
        ASSERT_TRUE(g.bAddFormula(h, {TNode::tNumber(1)}, {}, ""));
        TFmaHeader h2;
        vCopyFmaName(h2.szName, 31, "PLAIN");
        ASSERT_TRUE(g.bAddFormula(h2, {TNode::tNumber(1)}, {}, ""));
        TFmaHeader h3;
        vCopyFmaName(h3.szName, 31, "HALF");
        h3.cMaxParam = 1;
        h3.adDefaults[0] = 2.5;
        ASSERT_TRUE(g.bAddFormula(h3, {TNode::tNumber(1)}, {}, ""));
        ASSERT_TRUE(g.bSaveFile(N_Platform::sNativePath("userfma\\MYGRP.fma")));
    }
};

}  // namespace

TEST(DecisionBuilderText, ArgumentsLoseTrailingZeros) {
    struct Case {
        double d;
        const char* psz;
    } cases[] = {{2.5, "2.5"}, {3, "3"}, {0, "0"}, {-1.25, "-1.25"}, {100, "100"}, {0.000001, "0.000001"}};
    // Trimming stops at the decimal point, so 100 keeps its zeros while 3 loses the point too;
    // 0.000001 must not turn into exponent form.
    for (const Case& c : cases) EXPECT_EQ(C_DecisionBuilder::sArgumentText(c.d), c.psz);
}

TEST_F(DecisionBuilderTest, FormulaBecomesATemporaryDecisionCondition) {
    C_DecisionBuilder b("");
    b.vSetFmaFolder("userfma");
    const std::string sTemp = b.sTempPath();
    // Four characters for the folder with its backslash, then a nine-character name: FMA and six
    // more.
    ASSERT_EQ(sTemp.size(), 4u + 9u);
    EXPECT_EQ(sTemp.substr(0, 7), "DEC\\FMA");
    EXPECT_TRUE(N_Platform::bPathExists(sTemp));

    std::string sPath, sID;
    ASSERT_TRUE(b.bMakeCondition("MYGRP", "KD", sPath, sID));
    EXPECT_EQ(sPath, sTemp);
    // The ID is C, the condition's index in two digits and the second of the day in five: index 0
    // at 3723 gives C0003723, and the third condition below gives C0203723.
    EXPECT_EQ(sID, "C0003723");
    C_Decision d;
    ASSERT_TRUE(d.bLoad(sPath));
    ASSERT_EQ(d.vConditions.size(), 1u);
    const T_DecisionCondition& c = d.vConditions[0];
    EXPECT_EQ(c.Text, "\"MYGRP\".\"KD\"(9,3)");
    EXPECT_EQ(c.Name, "隨機指標");
    EXPECT_EQ(c.vActions[0].Alarm_Message, "隨機指標 條件成立!!");
    EXPECT_EQ(c.vActions[0].Alarm_Sound, ".\\AlarmWav.wav");
    ASSERT_EQ(d.vVariables.size(), 2u);
    EXPECT_EQ(d.vVariables[0].dValue, 9);
    EXPECT_EQ(d.vVariables[1].dValue, 3);
    C_DecisionHandle h;
    *h.pDecision() = d;
    std::vector<std::pair<std::string, double>> v;
    h.tFindCondition(sID).vGetParameters(v);
    EXPECT_EQ(v, (std::vector<std::pair<std::string, double>>{{"參數1", 9}, {"參數2", 3}}));

    // The same formula again updates that condition; the sound stays as set.
    b.rDecision().pDecision()->vConditions[0].vActions[0].Alarm_Sound = "SOUNDS\\bell.wav";
    std::string sID2;
    ASSERT_TRUE(b.bMakeCondition("MYGRP", "KD", sPath, sID2));
    EXPECT_EQ(sID2, sID);
    ASSERT_TRUE(d.bLoad(sPath));
    EXPECT_EQ(d.vConditions.size(), 1u);
    EXPECT_EQ(d.vConditions[0].vActions[0].Alarm_Sound, "SOUNDS\\bell.wav");

    ASSERT_TRUE(b.bMakeCondition("MYGRP", "PLAIN", sPath, sID));
    ASSERT_TRUE(b.bMakeCondition("MYGRP", "HALF", sPath, sID));
    ASSERT_TRUE(d.bLoad(sPath));
    ASSERT_EQ(d.vConditions.size(), 3u);
    EXPECT_EQ(d.vConditions[1].Text, "\"MYGRP\".\"PLAIN\"");
    EXPECT_EQ(d.vConditions[1].Name, "PLAIN");  // no pet name: the formula name
    EXPECT_EQ(d.vConditions[1].vActions[0].Alarm_Message, "PLAIN 條件成立!!");
    EXPECT_EQ(d.vConditions[2].Text, "\"MYGRP\".\"HALF\"(2.5)");
    EXPECT_EQ(sID, "C0203723");
}

TEST_F(DecisionBuilderTest, MissingNamesGroupsAndFormulasSaveNothing) {
    C_DecisionBuilder b("");
    b.vSetFmaFolder("userfma\\");
    b.vSetFmaFolder(nullptr);
    std::string sPath, sID;
    EXPECT_FALSE(b.bMakeCondition("", "KD", sPath, sID));
    // The path is filled in even when the call is refused, while the temporary file stays at zero
    // bytes.
    EXPECT_EQ(sPath, b.sTempPath());
    EXPECT_FALSE(b.bMakeCondition("MYGRP", "", sPath, sID));
    EXPECT_FALSE(b.bMakeCondition("NOGRP", "KD", sPath, sID));
    EXPECT_FALSE(b.bMakeCondition("MYGRP", "NONE", sPath, sID));
    EXPECT_EQ(std::filesystem::file_size(N_Platform::sNativePath(sPath)), 0u);
    EXPECT_TRUE(b.rDecision().pDecision()->vConditions.empty());
}

TEST_F(DecisionBuilderTest, TwoBuildersGetTwoNames) {
    C_DecisionBuilder a(""), b("");
    EXPECT_NE(a.sTempPath(), b.sTempPath());
}

TEST_F(DecisionBuilderTest, RemoveUnusedDeletesOnlyUnlistedFmaFiles) {
    C_DecisionBuilder b("");
    const std::string sDec = m_sRoot + "/DEC/";
    for (const char* psz : {"FMAAAAAAA", "FMABBBBBB", "fmaCCCCCC", "OTHER.dec"}) std::ofstream(sDec + psz) << "x";
    std::filesystem::create_directory(sDec + "FMASUBDIR");
    std::ofstream(m_sRoot + "/outside") << "x";
    ASSERT_EQ(::symlink((m_sRoot + "/outside").c_str(), (sDec + "FMALINK00").c_str()), 0);

    // Listed paths are kept without regard to case. The builder's own temporary file is not
    // listed, so it goes as well, while the folder and the link stay although their names begin
    // with FMA.
    b.vRemoveUnused({"dec\\fmaaaaaaa"});
    EXPECT_TRUE(std::filesystem::exists(sDec + "FMAAAAAAA"));  // protected through a lower-case path
    EXPECT_FALSE(std::filesystem::exists(sDec + "FMABBBBBB"));
    EXPECT_FALSE(std::filesystem::exists(sDec + "fmaCCCCCC"));
    EXPECT_FALSE(std::filesystem::exists(N_Platform::sNativePath(b.sTempPath())));
    EXPECT_TRUE(std::filesystem::exists(sDec + "OTHER.dec"));
    EXPECT_TRUE(std::filesystem::is_directory(sDec + "FMASUBDIR"));
    EXPECT_TRUE(std::filesystem::is_symlink(sDec + "FMALINK00"));
    EXPECT_TRUE(std::filesystem::exists(m_sRoot + "/outside"));

    b.vRemoveUnused({});
    EXPECT_FALSE(std::filesystem::exists(sDec + "FMAAAAAAA"));
    EXPECT_TRUE(std::filesystem::exists(sDec + "OTHER.dec"));
}
