// The parameter and period editor by scripted keys on a headless screen:
// typing, the refused characters, the rows, the twelve periods, ESC and
// Enter; the description text, the box's geometry and texts, and the screen
// put back when it closes; the byte-counted text cuts.
#include "formula/FmaParamEditor.h"

#include "support/GuiTestScreen.h"

#include "foundation/KeyCode.h"
#include "formula/FmaGroupList.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

T_FmaEntry tEntry(std::vector<double> vArgs, int iKind = 2, int iCount = 1) {
    T_FmaEntry e;
    std::strcpy(e.szDisplay, "均線");
    std::strcpy(e.szName, "MA");
    e.nArgs = static_cast<int16_t>(vArgs.size());
    for (size_t i = 0; i < vArgs.size(); ++i) e.adArgs[i] = vArgs[i];
    e.nPeriodKind = static_cast<int16_t>(iKind);
    e.nPeriodCount = static_cast<int16_t>(iCount);
    return e;
}

class FmaParamEditor : public guitest::C_GuiScreenTest {
protected:
    void SetUp() override {
        guitest::C_GuiScreenTest::SetUp();
        ASSERT_TRUE(bSetFontSize(16));
    }
    void vKeys(const std::vector<int>& v) {
        for (int k : v) m_pHost->vPost(k);
    }
};

TEST_F(FmaParamEditor, KeysEditTheEntry) {
    struct {
        const char* pszWhat;
        std::vector<double> vArgs;
        int iKind, iCount;
        std::vector<int> vKeys;
        bool bAccepted;
        std::vector<double> vWant;
        int iWantKind, iWantCount;
    } const k[] = {
        {"ESC leaves it", {5, 10}, 2, 1, {'7', KEY_LEFT, KEY_ESC}, false, {5, 10}, 2, 1},
        {"Enter keeps every argument", {5, 10}, 2, 1, {KEY_ENTER}, true, {5, 10}, 2, 1},
        {"a long value kept whole", {123456789.5}, 2, 1, {KEY_ENTER}, true, {123456789.5}, 2, 1},
        {"minus, digit, point, digit", {5}, 2, 1, {'-', '1', '.', '5', KEY_ENTER}, true, {-1.5}, 2, 1},
        {"a second point refused", {5}, 2, 1, {'1', '.', '.', '5', KEY_ENTER}, true, {1.5}, 2, 1},
        {"minus after a digit refused", {5}, 2, 1, {'1', '-', '2', KEY_ENTER}, true, {12}, 2, 1},
        {"a point into an empty field refused", {5}, 2, 1, {'.', '5', KEY_ENTER}, true, {5}, 2, 1},
        {"six characters at most", {5}, 2, 1, {'1', '2', '3', '4', '5', '6', '7', KEY_ENTER}, true, {123456}, 2, 1},
        {"backspace", {5}, 2, 1, {'1', '2', KEY_BACKSPACE, '3', KEY_ENTER}, true, {13}, 2, 1},
        {"down to the next row", {5, 10}, 2, 1, {KEY_DOWN, '7', KEY_ENTER}, true, {5, 7}, 2, 1},
        {"up wraps to the last row", {5, 10, 20}, 2, 1, {KEY_UP, '3', KEY_ENTER}, true, {5, 10, 3}, 2, 1},
        {"left from the day reaches none", {5}, 2, 1, {KEY_LEFT, KEY_ENTER}, true, {5}, 0, 0},
        {"right from the day is the week", {5}, 2, 1, {KEY_RIGHT, KEY_ENTER}, true, {5}, 3, 1},
        {"two lefts from 15 minutes", {}, 1, 15, {KEY_LEFT, KEY_LEFT, KEY_ENTER}, true, {}, 1, 5},
        {"right from none wraps to the day", {}, 0, 0, {KEY_RIGHT, KEY_ENTER}, true, {}, 2, 1},
        {"one minute has no label and is kept", {}, 1, 1, {KEY_ENTER}, true, {}, 1, 1},
        {"25 minutes kept unless stepped", {}, 1, 25, {KEY_RIGHT, KEY_LEFT, KEY_ENTER}, true, {}, 1, 25},
        {"25 minutes stepped to the day", {}, 1, 25, {KEY_RIGHT, KEY_ENTER}, true, {}, 2, 1},
        {"five days kept unless stepped", {5}, 2, 5, {KEY_ENTER}, true, {5}, 2, 5},
        {"the closing code closes without accepting", {5}, 2, 1, {'9', KEY_CLOSING}, false, {5}, 2, 1},
    };
    for (const auto& c : k) {
        SCOPED_TRACE(c.pszWhat);
        T_FmaEntry e = tEntry(c.vArgs, c.iKind, c.iCount);
        vKeys(c.vKeys);
        C_FmaParamEditor ed;
        EXPECT_EQ(ed.bRun(e, "", true), c.bAccepted);
        for (size_t i = 0; i < c.vWant.size(); ++i) EXPECT_DOUBLE_EQ(e.adArgs[i], c.vWant[i]) << i;
        EXPECT_EQ(e.nPeriodKind, c.iWantKind);
        EXPECT_EQ(e.nPeriodCount, c.iWantCount);
    }
}

TEST_F(FmaParamEditor, PeriodNotEditableIgnoresTheArrows) {
    T_FmaEntry e = tEntry({5}, 2, 1);
    vKeys({KEY_LEFT, KEY_ENTER});
    C_FmaParamEditor ed;
    EXPECT_TRUE(ed.bRun(e, "", false));
    EXPECT_EQ(e.nPeriodKind, 2);
    EXPECT_EQ(ed.iTextRows(), 2);
}

TEST_F(FmaParamEditor, DescriptionTextNamesTheRowsAndGivesDefaults) {
    T_FmaEntry e = tEntry({0, 3});
    C_FmaParamEditor ed;
    ASSERT_TRUE(ed.bPrepare(e, "長度,10,^平滑,,日^", true));
    ASSERT_EQ(ed.vRows().size(), 2u);
    EXPECT_EQ(ed.vRows()[0].sName, "長度");
    EXPECT_EQ(ed.vRows()[0].sDefault, "10");
    EXPECT_EQ(ed.vRows()[1].sExtra, "日");
    EXPECT_EQ(ed.vInitial(), (std::vector<std::string>{"10", "3"}));
    vKeys({KEY_ENTER});
    C_FmaParamEditor ed2;
    ASSERT_TRUE(ed2.bRun(e, "長度,10,^", true));
    EXPECT_EQ(e.adArgs[0], 10) << "argument 0 opens at the row's default";
    // An empty text names the rows 參數1, 參數2; a text giving no row falls back to it.
    for (const char* p : {"", "名稱名稱名稱名稱,1,^"}) {
        C_FmaParamEditor d;
        ASSERT_TRUE(d.bPrepare(tEntry({1, 2}), p, true));
        ASSERT_EQ(d.vRows().size(), 2u) << p;
        EXPECT_EQ(d.vRows()[1].sName, "參數2");
    }
}

TEST_F(FmaParamEditor, ParsesDescriptionEntries) {
    struct {
        const char* pszText;
        int nCount;
        std::vector<std::string> vNames;
        int iReturned;
    } const k[] = {
        {"參數1,,^", 1, {"參數1"}, 0},
        {"a,1,x^b,2,y^c,3,z^", 2, {"a", "b"}, 0},
        {"a,1^b", 3, {"a"}, 1},
        {"abcdefg,1^", 1, {}, 7},
        {"a,12345678^", 1, {}, 8},
    };
    for (const auto& c : k) {
        SCOPED_TRACE(c.pszText);
        C_FmaParamEditor ed;
        EXPECT_EQ(iParseParamText(c.pszText, c.nCount, ed), c.iReturned);
        ASSERT_EQ(ed.vRows().size(), c.vNames.size());
        for (size_t i = 0; i < c.vNames.size(); ++i) EXPECT_EQ(ed.vRows()[i].sName, c.vNames[i]);
    }
}

TEST_F(FmaParamEditor, BoxGeometryTextsAndTheScreenPutBack) {
    vClear(3);
    const std::vector<uint8_t> before = vSurface();
    T_FmaEntry e = tEntry({5, 10});
    C_FmaParamEditor ed;
    ASSERT_TRUE(ed.bPrepare(e, "", true));
    const int f = 16;
    EXPECT_EQ(ed.iHeight(), 6 * f + 16);
    EXPECT_EQ(ed.iWidth(), 17 * f + 3);
    EXPECT_EQ(ed.iTextRows(), 3);
    ed.vDrawEditor(e, true);
    const C_FmaEditBox& b = ed.rBox();
    EXPECT_EQ(b.m_nLeft, (m_pScreen->m_nWidth - (17 * f + 3)) / 2);
    EXPECT_EQ(b.m_nTop, (m_pScreen->m_nHeight - (6 * f + 16)) / 2 - 4 * f);
    EXPECT_EQ(b.m_nFirstRowTop, b.m_nTop + 2 * f + 7);
    EXPECT_EQ(b.m_nBottom, (f + 2) * 3 + b.m_nFirstRowTop + 1);
    EXPECT_EQ(sReadText(b.m_nLeft + 2, b.m_nTitleTop, 12, f, 15), "參 數 設 定");
    EXPECT_EQ(sReadText(b.m_nLeft + 2, b.m_nTitleTop + f + 2, 4, f, 14), "均線");
    EXPECT_EQ(sReadText(b.iPeriodLeft(), b.iPeriodTop(), 8, f, 12), "< 日線 >");
    EXPECT_EQ(sReadText(b.iLegendLeft(), b.iRowTop(0), 14, f, 11), "ENTER 設定完成");
    EXPECT_EQ(sReadText(b.iLegendLeft(), b.iRowTop(1), 14, f, 11), "ESC   放棄設定");
    EXPECT_EQ(sReadText(b.iLegendLeft(), b.iRowTop(2), 14, f, 11), "<- -> 設定週期");
    EXPECT_EQ(sReadText(b.m_nLeft + 2, b.iRowTop(1), 5, f, 14), "參數2");
    EXPECT_EQ(sReadText(b.iValueLeft(), b.iRowTop(1), 6, f, 15), "    10");
    // Run over it: the keys redraw the fields; ESC puts the screen back.
    vClear(3);
    vKeys({'7', KEY_DOWN, KEY_RIGHT, KEY_ESC});
    C_FmaParamEditor run;
    EXPECT_FALSE(run.bRun(e, "", true));
    EXPECT_EQ(vSurface(), before);
}

TEST_F(FmaParamEditor, TheRowMarkIsAnExclusiveOrBarTakenAwayByASecondMark) {
    T_FmaEntry e = tEntry({5, 10});
    C_FmaParamEditor ed;
    ASSERT_TRUE(ed.bPrepare(e, "", true));
    ed.vDrawEditor(e, true);
    C_FmaEditBox b = ed.rBox();
    const std::vector<uint8_t> before = vSurface();
    const int x = b.m_nLeft + 30, y = b.iRowTop(1) + 8;
    const uint32_t dwBefore = dwAt(x, y);
    b.vMarkRow(1);
    EXPECT_NE(dwAt(x, y), dwBefore);
    b.vMarkRow(1);
    EXPECT_EQ(vSurface(), before);
}

TEST(FmaParamEditorTexts, ByteCountedCuts) {
    struct {
        const char* pszText;
        size_t uLimit;
        const char* pszWant;
    } const k[] = {
        {"均線指標", 5, "均線"},
        {"均線指標", 4, "均線"},
        {"均線指標", 3, "均"},
        {"AB均", 3, "AB"},
        {"\x80\x80" "A", 2, "\x80\x80"},
        {"\xff" "AB", 2, "\xff" "A"},
        {"", 5, ""},
    };
    for (const auto& c : k) {
        char out[64] = {};
        vAppendByBytes(c.pszText, out, sizeof out, c.uLimit);
        EXPECT_STREQ(out, c.pszWant) << c.pszText;
    }
    char small[4] = {};
    vAppendByBytes("ABCDEF", small, sizeof small, 10);
    EXPECT_STREQ(small, "ABC") << "never past the buffer";
    char out[129];
    vCopyByWidth("一二三四", out, 2);
    EXPECT_STREQ(out, "一") << "below four bytes";
    vCopyByWidth("ABCD", out, 2);
    EXPECT_STREQ(out, "ABC");
}

}  // namespace
