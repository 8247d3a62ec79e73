// The operand words of the formula chart: every binding row with the
// parameter text it leaves in the scratch section and the indicator line it
// exposes, the rule order where one keyword contains another, the numbers,
// the document fields and the windowed extremes against direct arithmetic.
#include "chart/user/FormulaOperands.h"

#include "support/ChartTestScreen.h"
#include "support/FakeTekDoc.h"

#include "chart/framework/TekDoc.h"
#include "shell/IniRef.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class FormulaOperands : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 60; ++i) {
            // The terms repeat with different periods, so neighbouring bars differ, yet the data
            // is the same on each run. Bar 1 has close 50 + 14 - 1 = 63, open 62.5, high 68 and
            // low 59.5. The offsets keep the high above and the low below both open and close.
            const float c = 50.0f + static_cast<float>((i * 37) % 23) - static_cast<float>(i % 5);
            T_GRID_REC r = tBar(86400 * (20000 + i) + 43200, c, c - 1.5f + static_cast<float>(i % 3),
                                c + 2.0f + static_cast<float>((i * 7) % 4), c - 2.5f - static_cast<float>(i % 6),
                                1000.0f + static_cast<float>((i * 53) % 97));
            // Rises by 7 a bar and differs from the first volume, so a word that read the wrong
            // volume field would fail the comparison.
            r.fVolume2 = 7.0f * static_cast<float>(i);
            m_oDoc.m_vRecords.push_back(r);
        }
    }
    // Takes ownership of the operand that pNewFormulaOperand returns; a word that binds nothing
    // gives an empty pointer. The parameter text goes to the scratch section, which all binds of
    // one test share, so text from an earlier word can still be there.
    std::unique_ptr<C_TEKCHART> pBind(const std::string& s) {
        return std::unique_ptr<C_TEKCHART>(pNewFormulaOperand(s, &m_oDoc, m_tScratch, &m_vResult));
    }
    // The default tells a key that was not written from one written with some text.
    std::string sWritten(const char* pszKey) { return sIniGetText(C_IniKey(m_tScratch, pszKey), "<none>"); }

    C_IniRef m_oRef{nullptr};
    T_IniSectionRef m_tScratch{m_oRef, "自定"};
    C_FakeTekDoc m_oDoc{oTestCommodity(1)};
    std::vector<float> m_vResult;
};

}  // namespace

TEST_F(FormulaOperands, EveryIndicatorWordWritesItsParametersAndExposesItsLine) {
    struct T_Case {
        const char* pszName;
        const char* pszKey;
        const char* pszText;
        const char* pszClass;
        int iLine;
    };
    const T_Case kCases[] = {
        {"20MA", "參數 CLOSE", "1 20 0", "C_CLOSE", 0},
        {"5MV", "參數 VOL", "1 5 0", "C_VOLUME", 0},
        {"14RSI", "參數 RSI", "1 14 0", "C_RSI", 0},
        {"9,3,3RSV", "參數 KD", "3 3 0 3 0 9 0 0", "C_KD", 2},
        {"9,3,3K", "參數 KD", "3 3 0 3 0 9 0 0", "C_KD", 0},
        {"9,3,3D", "參數 KD", "3 3 0 3 0 9 0 0", "C_KD", 1},
        {"9,3,3J", "參數 KDJ", "3 3 0 3 0 9 0 0", "C_KDJ", 3},
        {"9,3,3J2", "參數 KDJ2", "3 3 0 3 0 9 0 0", "C_KDJ", 3},
        {"12,26,9DIFF", "參數 MACD", "3 26 0 12 0 9", "C_MACD", 0},
        {"12,26,9MACD", "參數 MACD", "3 26 0 12 0 9", "C_MACD", 1},
        {"10MTM", "參數 MTM", "1 10 14", "C_MTM", 0},
        {"14DI+", "參數 DMI", "0 14", "C_DMI", 0},
        {"14DI-", "參數 DMI", "0 14", "C_DMI", 1},
        {"14ADX", "參數 DMI", "0 14", "C_DMI", 2},
        {"14ADXR", "參數 DMI", "0 14", "C_DMI", 3},
        {"12PSY", "參數 PSY", "1 12 0", "C_PSY", 0},
        {"10OBV", "參數 OBV", "1 10 0", "C_OBV", 0},
        {"10OSC", "參數 OSC", "0 10", "C_OSC", 0},
        {"2,20,2,200SAR+", "參數 SAR", "2 20 0 200 0 2 2", "C_SAR", 0},
        {"2,20,2,200SAR-", "參數 SAR", "2 20 0 200 0 2 2", "C_SAR", 1},
        {"26VR", "參數 VR", "1 26 0", "C_VR", 0},
        {"14WMS", "參數 WMS", "1 14 0", "C_WMS", 0},
        {"10BIAS", "參數 BIAS", "1 10 0", "C_BIAS", 0},
        {"BIAS", "參數 BIAS", "1  0", "C_BIAS", 0},
        {"10,20TWOBIAS", "參數 乖離", "2 10 0 10 0 20 20", "C_TWOBIAS", 0},
        {"10,20TWOMAV", "參數 背離", "2 10 20 10 20 20 20", "C_TWOMAV", 0},
        {"6,12,26,72FOURMAV", "參數 多空", "0 6 12 26 72", "C_FOURMAV", 4},
        {"TAPI", nullptr, nullptr, "C_TAPI", 0},
    };
    for (const T_Case& k : kCases) {
        SCOPED_TRACE(k.pszName);
        // Clears the bias text, so what is read back for a bias row was written by its own bind.
        // Without this the "1 10 0" of "10BIAS" would still be there when the bare "BIAS" is
        // bound.
        bIniSetValue(C_IniKey(m_tScratch, "參數 BIAS"), nullptr);
        std::unique_ptr<C_TEKCHART> p = pBind(k.pszName);
        ASSERT_NE(p, nullptr);
        EXPECT_STREQ(p->pszClassName(), k.pszClass);
        if (k.pszKey) EXPECT_EQ(sWritten(k.pszKey), k.pszText);
        // The exposed line is line k of the indicator's own lines.
        ASSERT_GT(p->iSeriesCount(), k.iLine);
        // The qualified call skips the virtual override and yields the indicator's first line,
        // while the plain call yields the line the word exposes. For "9,3,3J" the two are 3 lines
        // apart. The assertion on iSeriesCount before it keeps the pointer sum inside the lines.
        EXPECT_EQ(p->pGetSeries(), p->C_TEKCHART::pGetSeries() + k.iLine);
        p->vCompute(0);
        EXPECT_EQ(p->pGetSeries()->size(), m_oDoc.m_vRecords.size());
    }
}

TEST_F(FormulaOperands, AKeywordInsideAnotherGoesToItsOwnRule) {
    // "10,20TWOBIAS" holds "BIAS" with "O" five from the end: not a BIAS.
    std::unique_ptr<C_TEKCHART> p = pBind("10,20TWOBIAS");
    EXPECT_STREQ(p->pszClassName(), "C_TWOBIAS");
    // The class alone would not show that the BIAS rule had also run and left its text behind; the
    // missing key does.
    EXPECT_EQ(sWritten("參數 BIAS"), "<none>");
    // "MACD" holds "MA" and "D": its own rule; "ADXR" holds "ADX".
    std::unique_ptr<C_TEKCHART> q = pBind("12,26,9MACD");
    EXPECT_STREQ(q->pszClassName(), "C_MACD");
    EXPECT_EQ(q->pGetSeries(), q->C_TEKCHART::pGetSeries() + 1);
    p = pBind("14ADXR");
    EXPECT_EQ(p->pGetSeries(), p->C_TEKCHART::pGetSeries() + 3);
    // "FOURMAV" and "TWOMAV" hold "MA" but end with "V".
    EXPECT_STREQ(pBind("10,20TWOMAV")->pszClassName(), "C_TWOMAV");
    // A one-letter "D" has no next-to-last character; "XD" has no digit there.
    EXPECT_EQ(pBind("D"), nullptr);
    EXPECT_EQ(pBind("XD"), nullptr);
}

TEST_F(FormulaOperands, NumbersAreConstantsAndUnknownWordsBindNothing) {
    struct T_Case {
        const char* pszName;
        float fValue;
    };
    // Reading stops where the number ends: "1.2.3" gives 1.2 and drops the rest. A lone point has
    // no digits and counts as 0, and leading zeros do not matter. All of these bind a constant
    // rather than failing.
    for (const T_Case& k : {T_Case{"3.5", 3.5f}, T_Case{"1.2.3", 1.2f}, T_Case{"", 0.0f}, T_Case{".", 0.0f},
                            T_Case{"007", 7.0f}}) {
        SCOPED_TRACE(k.pszName);
        std::unique_ptr<C_TEKCHART> p = pBind(k.pszName);
        ASSERT_NE(p, nullptr);
        p->vCompute(0);
        const std::vector<float>& v = *p->pGetSeries();
        ASSERT_EQ(v.size(), 60u);
        // Exact comparison is right here, since a constant goes through no arithmetic and has to
        // be the same float on all 60 bars.
        EXPECT_TRUE(std::all_of(v.begin(), v.end(), [&](float f) { return f == k.fValue; }));
    }
    // Case matters, as "C" and "arr" do bind. "-1" is no number either, so a word with a leading
    // minus is refused and a negative constant cannot be written as one word.
    for (const char* psz : {"c", "o", "ma", "Arr", "FOO", "-1"}) EXPECT_EQ(pBind(psz), nullptr) << psz;
}

TEST_F(FormulaOperands, FieldsAndWindowsFollowTheRecords) {
    // The volume words below are compared with fVolume2, so the flag has to be set before they are
    // bound and computed.
    m_oDoc.m_tFlags.bSecondVolume = true;
    struct T_Case {
        const char* pszName;
        std::function<float(int)> fn;
    };
    const std::vector<T_GRID_REC>& r = m_oDoc.m_vRecords;
    // Finds the extreme by walking the window again for each bar, independent of how the operand
    // does it. It starts from bar i itself, so no artificial start value is needed. The window is
    // cut at the first bar: for i = 3 and n = 20 it covers bars 0 to 3.
    auto extreme = [&](int i, int n, bool bHigh, auto field) {
        float f = field(r[static_cast<size_t>(i)]);
        for (int j = std::max(0, i - n + 1); j <= i; ++j)
            f = bHigh ? std::max(f, field(r[static_cast<size_t>(j)])) : std::min(f, field(r[static_cast<size_t>(j)]));
        return f;
    };
    auto high = [](const T_GRID_REC& t) { return t.fHigh; };
    auto low = [](const T_GRID_REC& t) { return t.fLow; };
    auto vol = [](const T_GRID_REC& t) { return t.fVolume2; };
    // The second volume is 7 times the bar number, which makes these windows easy to check: on bar
    // 30 "5LC_M" is 210, from bar 30 itself, and "5LC_N" is 182, from bar 26. "LC_H" without a
    // number is a window of one bar.
    const T_Case kCases[] = {
        {"C", [&](int i) { return r[static_cast<size_t>(i)].fClose; }},
        {"O", [&](int i) { return r[static_cast<size_t>(i)].fOpen; }},
        {"H", [&](int i) { return r[static_cast<size_t>(i)].fHigh; }},
        {"L", [&](int i) { return r[static_cast<size_t>(i)].fLow; }},
        {"V", [&](int i) { return r[static_cast<size_t>(i)].fVolume2; }},
        {"20LC_H", [&](int i) { return extreme(i, 20, true, high); }},
        {"20LC_L", [&](int i) { return extreme(i, 20, false, low); }},
        {"5LC_M", [&](int i) { return extreme(i, 5, true, vol); }},
        {"5LC_N", [&](int i) { return extreme(i, 5, false, vol); }},
        {"LC_H", [&](int i) { return r[static_cast<size_t>(i)].fHigh; }},
    };
    for (const T_Case& k : kCases) {
        SCOPED_TRACE(k.pszName);
        std::unique_ptr<C_TEKCHART> p = pBind(k.pszName);
        ASSERT_NE(p, nullptr);
        p->vCompute(0);
        const std::vector<float>& v = *p->pGetSeries();
        ASSERT_EQ(v.size(), r.size());
        for (int i = 0; i < static_cast<int>(r.size()); ++i) EXPECT_EQ(v[static_cast<size_t>(i)], k.fn(i)) << i;
    }
    // "20LC_H" on bar 30 covers bars 11 to 30 and no more.
    std::unique_ptr<C_TEKCHART> p = pBind("20LC_H");
    m_oDoc.m_vRecords[10].fHigh = 1000;
    m_oDoc.m_vRecords[11].fHigh = 900;
    p->vCompute(0);
    // Bar 10 is one step outside, as 30 - 20 + 1 = 11, so a window one bar too long would give
    // 1000 here. On bar 29 the window starts at 10 and has to include it. The other highs are far
    // below 900.
    EXPECT_EQ((*p->pGetSeries())[30], 900);
    EXPECT_EQ((*p->pGetSeries())[29], 1000);
}

TEST_F(FormulaOperands, ARecomputeCutsTheLineAndAnEmptyDocumentAppendsNothing) {
    std::unique_ptr<C_TEKCHART> p = pBind("C");
    p->vCompute(0);
    m_oDoc.m_vRecords[59].fClose = 123;
    m_oDoc.m_vRecords.push_back(tBar(86400 * 20100 + 43200, 77));
    // The 60 values from the first compute are cut to 59 before bars 59 and 60 are written, which
    // gives 61. Appending without the cut would give 62 and leave the old close at index 59.
    p->vCompute(59);
    ASSERT_EQ(p->pGetSeries()->size(), 61u);
    EXPECT_EQ((*p->pGetSeries())[59], 123);
    EXPECT_EQ((*p->pGetSeries())[60], 77);
    C_FakeTekDoc oEmpty{oTestCommodity(1)};
    std::unique_ptr<C_TEKCHART> q(pNewFormulaOperand("H", &oEmpty, m_tScratch, &m_vResult));
    q->vCompute(0);
    EXPECT_TRUE(q->pGetSeries()->empty());
    // "arr" is the result line itself.
    EXPECT_EQ(pBind("arr")->pGetSeries(), &m_vResult);
}

TEST(FormulaOperandForms, ParameterValuesAreReadFromTheWord) {
    using namespace N_FormulaOperand;
    std::string p, q, r;
    struct T_Three {
        const char* pszName;
        const char *p, *q, *r;
    };
    // The three strings are reused from row to row. "K" follows "12,26,9DIFF", so the values that
    // a word lacks have to be emptied, not left as they were.
    for (const T_Three& k : {T_Three{"9,3,3K", "9", "3", "3"}, T_Three{"12,26,9DIFF", "12", "26", "9"},
                             T_Three{"K", "", "", ""}, T_Three{"9K", "9", "", ""}}) {
        vThreeValues(k.pszName, p, q, r);
        // Joining the three with a bar checks them in one comparison and still shows which place
        // is wrong: "9K" gives "9||".
        EXPECT_EQ(p + "|" + q + "|" + r, std::string(k.p) + "|" + k.q + "|" + k.r) << k.pszName;
    }
    EXPECT_EQ(sOneValue("20MA", 9, 2), "20");
    EXPECT_EQ(sOneValue("MA", 9, 2), "");
    // Seven of the ten digits come through, which is 9 less the 2 letters of the keyword. A longer
    // number is cut without an error.
    EXPECT_EQ(sOneValue("1234567890MA", 9, 2), "1234567");
    // 7 is the length of "TWOBIAS", as 6 is that of "TWOMAV" below, and 2 is the number of words
    // returned.
    EXPECT_EQ(vWords("10,20TWOBIAS", 14, 7, 2), (std::vector<std::string>{"10", "20"}));
    // A word longer than three characters continues as the next word.
    EXPECT_EQ(vWords("12345TWOMAV", 14, 6, 2), (std::vector<std::string>{"123", "45"}));
    // The result has both entries even when no digits precede the keyword, so a caller can index
    // them without checking the size.
    EXPECT_EQ(vWords("TWOMAV", 14, 6, 2), (std::vector<std::string>{"", ""}));
}
