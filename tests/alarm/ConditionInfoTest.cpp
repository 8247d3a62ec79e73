/*
 * Exercises a condition record as a plain value: its arguments turned into text, copying of a
 * filled record, and the mapping of its decision file name between model and dialog. Every test
 * builds its own records, so none depends on another having run.
 */
#include "alarm/ConditionInfo.h"

#include <gtest/gtest.h>

namespace {

using namespace N_TarnAlarm;

TEST(ConditionInfo, ArgumentTexts) {
    T_ConditionInfo t;
    // Default stream output would switch to 1e-06 and 1e+07 for the smallest and largest of these,
    // so the expected texts demand plain decimals without an exponent or trailing zeros.
    t.m_vArguments = {5, 1.5, 0, 1.05, 0.000001, 10000000, -3, 20};
    const std::vector<std::string> vWant = {"5", "1.5", "0", "1.05", "0.000001", "10000000", "-3", "20"};
    for (size_t i = 0; i < vWant.size(); ++i) EXPECT_EQ(t.sArgumentText(i), vWant[i]) << i;
    EXPECT_EQ(t.sArgumentText(vWant.size()), "");
}

TEST(ConditionInfo, CopiesWholeAndOntoItself) {
    T_ConditionInfo t;
    t.m_sItemName = "KD黃金交叉";
    t.m_sDecFile = "USERDEC\\A.DEC";
    t.m_sDecCondID = "C01";
    t.m_iPeriodType = 2;
    t.m_iPeriodCount = 6;
    t.m_sMode = kszModeContinuous;
    t.m_vArguments = {9, 3.5};
    t.m_vStockID = {"02330", "3自選股0", "2所有上櫃股"};
    const T_ConditionInfo tBefore = t;
    T_ConditionInfo& r = t;
    // Self-assignment: an operator that cleared its lists before copying would lose them here.
    t = r;
    EXPECT_EQ(t, tBefore);
    T_ConditionInfo u;
    // This entry must be gone after the assignment, which replaces the list and does not append.
    u.m_vStockID = {"left over"};
    u = t;
    EXPECT_EQ(u, tBefore);
    const T_ConditionInfo tEmpty;
    EXPECT_TRUE(tEmpty.m_sItemName.empty() && tEmpty.m_vArguments.empty() && tEmpty.m_vStockID.empty());
    EXPECT_EQ(tEmpty.m_iPeriodType, 0);
    EXPECT_EQ(tEmpty.m_iPeriodCount, 0);
}

TEST(ConditionInfo, BuiltInDecisionFileAcrossTheSessionEdge) {
    struct T_Case {
        const char* pszModel;
        const char* pszDialog;
    };
    for (const T_Case& c : {T_Case{"Default_Condition", ""}, T_Case{"USERDEC\\A.DEC", "USERDEC\\A.DEC"},
                            T_Case{"趨勢線", "趨勢線"}}) {
        EXPECT_EQ(sDecFileForDialog(c.pszModel), c.pszDialog);
        EXPECT_EQ(sDecFileForModel(c.pszDialog), c.pszModel);
    }
}

}  // namespace
