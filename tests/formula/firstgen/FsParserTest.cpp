// The first-generation text parser: each case a text in, and the nodes or
// the exact message out (messages caught by a sink in place of the box).
#include "formula/firstgen/FsError.h"
#include "formula/firstgen/FsParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Stands in for the message box and keeps the reports in order, so a test can check both their
// text and their number.
class C_CaughtErrors : public I_FsErrorSink {
public:
    void vReport(const std::string& sText) override { m_vTexts.push_back(sText); }
    std::vector<std::string> m_vTexts;
};

// The defaults let a case name just the fields that matter. For an operator iType holds the
// character or FS_OP_ code, and for a reference the item number from zero, so FORM2 is 1.
struct T_NodeWant {
    int iKind;
    int iType;
    std::vector<int32_t> vParams; // the first four; missing ones are 0
    int iLine = 0;
    int32_t lDaysAgo = 0;
    float fValue = 0.0f;
};

// With no nodes and a null message the text must give neither, which is what blank input does.
struct T_ParseCase {
    const char* pszText;
    int iItem;
    std::vector<T_NodeWant> vNodes; // empty: the message below
    const char* pszMessage;
};

// The sink is installed globally, while m_tCaught lives as long as one test. TearDown must
// therefore put the old sink back, or later reports would go to a destroyed object.
class FsParser : public ::testing::Test {
protected:
    void SetUp() override { m_pOld = pSetFsErrorSink(&m_tCaught); }
    void TearDown() override { pSetFsErrorSink(m_pOld); }
    C_CaughtErrors m_tCaught;
    I_FsErrorSink* m_pOld = nullptr;
};

TEST_F(FsParser, TextsToNodesOrMessages) {
    const int IND = FS_NODE_INDICATOR, OP = FS_NODE_OPERATOR, NUM = FS_NODE_NUMBER;
    // Numbers before '#' are days ago and add up: "5#2#C" gives 5 + 2 = 7. Numbers after it are
    // parameters, so "5#10,20MA" is an MA of 10 and 20 five days ago. A list before '#' is
    // refused, and so is a zero, except before a COND reference. Blanks matter: "- 5" is an
    // operator and a number, while "-5" is one token that fits nothing. A reference must name an
    // item below iItem, so with item 2 FORM1 and FORM2 are allowed and FORM3 is not.
    const T_ParseCase aCases[] = {
        {"C > 5MA", 0, {{IND, 0, {}}, {OP, '>', {}}, {IND, 1, {5}}}, nullptr},
        {"c > o", 0, {{IND, 0, {}}, {OP, '>', {}}, {IND, 0, {}, 1}}, nullptr},
        {"3#C", 0, {{IND, 0, {}, 0, 3}}, nullptr},
        {"0#C", 0, {}, "參數必須大於零"},
        {"0MA", 0, {}, "參數必須大於零"},
        {"5#2#C", 0, {{IND, 0, {}, 0, 7}}, nullptr},
        {"5#10,20MA", 0, {{IND, 1, {10, 20}, 0, 5}}, nullptr},
        {"5#3", 0, {{NUM, 0, {}, 0, 5, 3.0f}}, nullptr},
        {"12,26,9MACD", 0, {{IND, 11, {12, 26, 9}, 1}}, nullptr},
        {"12,26,9DIFF", 0, {{IND, 11, {12, 26, 9}, 0}}, nullptr},
        {"MACD", 0, {}, "MACD 參數個數不對"},
        {"12,26MACD", 0, {}, "MACD 參數個數不對"},
        {"5,10#MA", 0, {}, "語意不明"},
        {"5.5MA", 0, {}, "參數不能有小數點"},
        {"1.5", 0, {{NUM, 0, {}, 0, 0, 1.5f}}, nullptr},
        {"1.2.3", 0, {{NUM, 0, {}, 0, 0, 1.2f}}, nullptr},
        {"-5", 0, {}, "無法解釋 -5"},
        {"- 5", 0, {{OP, '-', {}}, {NUM, 0, {}, 0, 0, 5.0f}}, nullptr},
        {"(C", 0, {{OP, '(', {}}, {IND, 0, {}}}, nullptr},
        {"C)", 0, {}, "無法解釋 C)"},
        {"C >= 1 & V <= 2", 0,
         {{IND, 0, {}}, {OP, FS_OP_GREATER_EQUAL, {}}, {NUM, 0, {}, 0, 0, 1.0f}, {OP, '&', {}},
          {IND, 0, {}, 4}, {OP, FS_OP_LESS_EQUAL, {}}, {NUM, 0, {}, 0, 0, 2.0f}},
         nullptr},
        {"FORM1 + FORM2", 2, {{FS_NODE_FORM_REF, 0, {}}, {OP, '+', {}}, {FS_NODE_FORM_REF, 1, {}}}, nullptr},
        {"FORM3", 2, {}, "只能使用已定義公式"},
        {"FORM1", 0, {}, "只能使用已定義公式"},
        {"5#FORM2", 2, {{FS_NODE_FORM_REF, 1, {}, 0, 5}}, nullptr},
        {"0#cond2", 2, {{FS_NODE_COND_REF, 1, {}, 0, 0}}, nullptr},
        // Five-digit parameters are kept whole.
        {"40000MA", 0, {{IND, 1, {40000}}}, nullptr},
        // A sixth digit starts the keyword.
        {"123456MA", 0, {}, "無法解釋 6MA"},
        // A fifth parameter is read and checked but not kept; after it the
        // rest is the keyword whatever follows.
        {"1,2,3,4,5MA", 0, {{IND, 1, {1, 2, 3, 4}}}, nullptr},
        {"1,2,3,4,5,MA", 0, {}, "無法解釋 ,MA"},
        {"1,2,3,4,0MA", 0, {}, "參數必須大於零"},
        {"5,3", 0, {}, "無法解釋 "},
        {"C > 5MA XYZ", 0, {}, "無法解釋 XYZ"},
        {"", 0, {}, nullptr},
        {"   \r\n", 0, {}, nullptr},
    };
    for (const T_ParseCase& c : aCases) {
        SCOPED_TRACE(c.pszText);
        // The sink is shared by all cases, so an earlier message would spoil the count below.
        m_tCaught.m_vTexts.clear();
        // A new expression is needed for each case, because vTokenize leaves one that already has
        // nodes as it is.
        T_FSExpr tExpr;
        tExpr.vTokenize(c.pszText, c.iItem);
        if (c.pszMessage) {
            ASSERT_EQ(m_tCaught.m_vTexts.size(), 1u);
            EXPECT_EQ(m_tCaught.m_vTexts[0], c.pszMessage);
            // A failure keeps no partial list: "C > 5MA XYZ" fails at its fourth token, yet the
            // three nodes before it are gone too.
            EXPECT_EQ(tExpr.pHead, nullptr);
            EXPECT_EQ(tExpr.iNodeCount, 0);
            continue;
        }
        EXPECT_TRUE(m_tCaught.m_vTexts.empty());
        EXPECT_EQ(tExpr.iNodeCount, static_cast<int>(c.vNodes.size()));
        const T_FSNode* p = tExpr.pHead.get();
        for (const T_NodeWant& w : c.vNodes) {
            // Stops the walk before a list that is too short is dereferenced; the null check after
            // the loop catches one that is too long.
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->iKind, w.iKind);
            EXPECT_EQ(p->iType, w.iType);
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(p->alParam[i], i < static_cast<int>(w.vParams.size()) ? w.vParams[i] : 0) << i;
            EXPECT_EQ(p->iLine, w.iLine);
            EXPECT_EQ(p->lDaysAgo, w.lDaysAgo);
            EXPECT_FLOAT_EQ(p->fValue, w.fValue);
            // The value flag belongs to operators and numbers; indicators and references must
            // leave it clear.
            EXPECT_EQ(p->bHasValue != 0, w.iKind == OP || w.iKind == NUM);
            p = p->pNext.get();
        }
        EXPECT_EQ(p, nullptr);
    }
}

TEST_F(FsParser, ExistingNodesAreKept) {
    T_FSExpr tExpr;
    tExpr.vTokenize("C", 0);
    // The second text has three tokens, but the count stays 1: a filled expression is neither
    // replaced nor added to.
    tExpr.vTokenize("C > O", 0);
    EXPECT_EQ(tExpr.iNodeCount, 1);
}

struct T_TokenCase {
    const char* pszText;
    std::vector<std::string> vTokens;
};

TEST(FsTokens, TokenReader) {
    const std::string s35(35, 'A');
    // Blanks separate tokens, and '(' or ')' at the start of a token stands alone; a ')' behind
    // other characters stays with them, as in "C)". CR, LF and 0x1A end the text, so what follows
    // is not read. A run of 35 letters is split into 30 and 5, so no token is longer than 30
    // characters.
    const T_TokenCase aCases[] = {
        {"  C  >   5MA", {"C", ">", "5MA"}},
        {"(C)", {"(", "C)"}},
        {") (", {")", "("}},
        {"C\rO", {"C"}},
        {"C\x1aO", {"C"}},
        {"C\nO", {"C"}},
        {s35.c_str(), {std::string(30, 'A'), std::string(5, 'A')}},
        {"", {}},
        {"    ", {}},
    };
    for (const T_TokenCase& c : aCases) {
        SCOPED_TRACE(c.pszText);
        std::vector<std::string> vGot;
        char szToken[FS_TOKEN_BUFFER];
        // The returned pointer is where the next call goes on, and null means no token was found.
        // szToken is therefore read only after a call that returned a position.
        for (const char* p = c.pszText; (p = pFSNextToken(p, szToken)) != nullptr;) vGot.push_back(szToken);
        EXPECT_EQ(vGot, c.vTokens);
    }
    EXPECT_EQ(pFSSkipSpaces(nullptr), nullptr);
    EXPECT_STREQ(pFSSkipSpaces("  x"), "x");
}

TEST(FsTokens, NumberTexts) {
    // The check looks at characters, not at the form of a number, so two dots or a lone dot pass.
    // The parser then stops at what it cannot use: "12x3" gives 12.
    EXPECT_TRUE(bFSIsNumberText("1.2.3"));
    EXPECT_TRUE(bFSIsNumberText("."));
    EXPECT_FALSE(bFSIsNumberText(""));
    EXPECT_FALSE(bFSIsNumberText("1e5"));
    EXPECT_FLOAT_EQ(fFSParseNumber(""), 0.0f);
    EXPECT_FLOAT_EQ(fFSParseNumber(nullptr), 0.0f);
    EXPECT_FLOAT_EQ(fFSParseNumber("12x3"), 12.0f);
    EXPECT_FLOAT_EQ(fFSParseNumber("0.25"), 0.25f);
}

// A message of a long token is cut on a character boundary within 79 bytes.
TEST(FsMessages, CutOnBig5Boundary) {
    // The single "A" puts the two-byte characters at an offset where a cut at 79 would split one:
    // 9 + 1 + 68 = 78, and one more byte would be half a character. The 9 bytes count four Big5
    // characters and a blank.
    std::string sLong = "A" + std::string(80, '\xA4');
    std::string s = sFsMessage("無法解釋 ", sLong);
    EXPECT_LE(s.size(), 79u);
    // "無法解釋 " is 9 bytes, "A" 1: the two-byte characters fill 68 bytes.
    EXPECT_EQ(s.size(), 78u);
    // Three bytes would end inside the second character, so the cut falls back to 2. In the next
    // line the text fits whole, so its lone lead byte is not taken off.
    EXPECT_EQ(uFsBig5Cut("\xA4\x40\xA4\x40", 3), 2u);
    EXPECT_EQ(uFsBig5Cut("ab\xA4", 3), 3u);
}

} // namespace
