// The large-trader charts: "大額交易" read only as 0 or 1 on an index future,
// the net and the long/short series of the chosen group (the short one
// stored negative), zeros off the index futures, and the panels' Tab: it
// writes the key, two Tabs return to the first group, ENTER after a Tab ends
// the panel with the chart's exception and ESC leaves the key written.
#include "chart/datasource/TopJpCharts.h"

#include "DataSourceFixture.h"

#include "chart/framework/ChartSetup.h"
#include "foundation/KeyCode.h"
#include "foundation/AppFolders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using datasourcetest::C_DataSourceTest;
using datasourcetest::iDay;

// Fixture with an INI file of its own, holding just the section header, so that the key is absent
// until a test calls vSetKey. The charts take the group when they are built, so a test sets the
// key and the document's flag first.
class TopJp : public C_DataSourceTest {
protected:
    void SetUp() override {
        C_DataSourceTest::SetUp();
        // The temporary stream closes at the end of this statement, so the file is complete before
        // C_IniRef opens it.
        std::ofstream(m_sRoot + "/SYSTEM/TEK.INI", std::ios::binary) << "[圖]\r\n";
        m_pIni = std::make_unique<C_IniRef>(sTaskFile("TEK.INI").c_str(), true);
        m_pSection = std::make_unique<T_IniSectionRef>(*m_pIni, "圖");
    }
    void TearDown() override {
        // The section was built on *m_pIni and goes first; both go before the base class tears
        // down its part.
        m_pSection.reset();
        m_pIni.reset();
        C_DataSourceTest::TearDown();
    }
    void vSetKey(const char* pszValue) { bIniSetValue(C_IniKey(*m_pSection, "大額交易"), pszValue); }
    // A missing key reads as "(none)", which differs from each value the tests write.
    std::string sKey() { return sIniGetText(C_IniKey(*m_pSection, "大額交易"), "(none)"); }
    // Three bars of an index future with fields 15-20 of (bar + 1) x (10, 20, 30, 40, 50, 60).
    C_DAY_TEK_DOC& rFutures(bool bTfe = true) {
        vWeekdays(iDay(2024, 3, 4), 3);
        C_DAY_TEK_DOC& d = rDoc(oNamed("SYM4"));
        // Written into the loaded records, not into the source. Field 16 of bar 2, for example, is
        // 3 x 2 x 10 = 60, so a wrong field or bar shows up as a different number.
        for (int i = 0; i < 3; ++i)
            for (int k = 15; k <= 20; ++k) d.m_vRecords[static_cast<size_t>(i)].rField(k) = static_cast<float>((i + 1) * (k - 14) * 10);
        d.m_tFlags.bTfeFutures = bTfe;
        return d;
    }
    std::unique_ptr<C_IniRef> m_pIni;
    std::unique_ptr<T_IniSectionRef> m_pSection;
};

TEST_F(TopJp, OnlyZeroAndOneChooseTheGroup) {
    struct Case {
        const char* pszValue;
        int iCount;
    };
    // The leading number of the text counts, so "1 and more" is 1, while a number other than 0 or
    // 1 gives 0. 4294967297 is 2^32 + 1: cut to 32 bits it would pass for 1.
    for (const Case& c : {Case{"", 0}, Case{"0", 0}, Case{"1", 1}, Case{"2", 0}, Case{"-1", 0}, Case{"abc", 0},
                          Case{"1 and more", 1}, Case{"4294967297", 0}}) {
        SCOPED_TRACE(c.pszValue);
        vSetKey(c.pszValue);
        EXPECT_EQ(iReadTopCount(*m_pSection), c.iCount);
    }
}

TEST_F(TopJp, TheTenLargestReadFields16And19AndTheShortSeriesIsNegated) {
    C_DAY_TEK_DOC& d = rFutures();
    vSetKey("1");
    C_TEKCHART_TOP_JP_BS bs(&d, *m_pSection, nullptr);
    EXPECT_EQ(bs.iTopCount(), 1);
    EXPECT_EQ(bs.rSeries(0), (std::vector<float>{20, 40, 60}));
    EXPECT_EQ(bs.iChartId(), 233);
    C_TEKCHART_TOP_JP_OI oi(&d, *m_pSection, nullptr);
    // Long is field 19 and short is field 20, whose 60, 120, 180 come back negative.
    EXPECT_EQ(oi.rSeries(0), (std::vector<float>{50, 100, 150}));
    EXPECT_EQ(oi.rSeries(1), (std::vector<float>{-60, -120, -180}));
    EXPECT_EQ(oi.iSeriesCount(), 2) << "no average series";
    // A value out of range falls back to the first group, where long is field 17 (30, 60, 90) and
    // short is field 18 (40, 80, 120, negated).
    vSetKey("2");
    C_TEKCHART_TOP_JP_OI five(&d, *m_pSection, nullptr);
    EXPECT_EQ(five.rSeries(0), (std::vector<float>{30, 60, 90}));
    EXPECT_EQ(five.rSeries(1), (std::vector<float>{-40, -80, -120}));
}

TEST_F(TopJp, OffTheIndexFuturesTheKeyIsNotReadAndTheSeriesAreZero) {
    C_DAY_TEK_DOC& d = rFutures(false);
    vSetKey("1");
    C_TEKCHART_TOP_JP_BS bs(&d, *m_pSection, nullptr);
    EXPECT_EQ(bs.iTopCount(), 0);
    // The fields hold the same numbers as on the futures; the flag alone makes the series zero.
    EXPECT_EQ(bs.rSeries(0), (std::vector<float>{0, 0, 0}));
    // Off the index futures the box object still exists but has no items, so a caller must check
    // bGetItem as well as the pointer.
    std::unique_ptr<C_RANGE_TEXT> p = bs.pGetRangeInfo(0, 3);
    std::string s;
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->bGetItem(0, s)) << "an empty box";
}

// The heading in colour 12 right-aligned in row 0: "TOP5 " reaches five
// characters left of the edge, "TOP10 " six; off the index futures "TOP5 ".
TEST_F(TopJp, TheHeadingNamesTheGroup) {
    vMakeScreen("400x300");
    struct Case {
        const char* pszKey;
        bool bTfe;
        bool bTen;
    };
    // The last case has the key at "1" and still expects the short heading, because the key is not
    // read there.
    for (const Case& c : {Case{"0", true, false}, Case{"1", true, true}, Case{"1", false, false}}) {
        SCOPED_TRACE(std::string(c.pszKey) + (c.bTfe ? " futures" : " other"));
        C_DAY_TEK_DOC& d = rFutures(c.bTfe);
        vSetKey(c.pszKey);
        C_TEKCHART_TOP_JP_BS bs(&d, *m_pSection, nullptr);
        C_TEKCHART_TOP_JP_OI oi(&d, *m_pSection, nullptr);
        for (C_TEKCHART* p : std::vector<C_TEKCHART*>{&bs, &oi}) {
            p->vSetCharSize(16, 8);
            p->vCalcScale(200, 100);
            p->vRecalcRange(0, 3);
            // Both charts draw their heading at the same place, so the first one's must be gone
            // before the second is checked.
            vClearArea();
            p->vDrawCaptions(2, 0, 200);
            EXPECT_GT(iCountArea(200 - 5 * 8 + 1, 0, 200, 15, 12), 0) << p->pszClassName();
            // With characters 8 wide and the edge at 200, the fifth character from the right
            // starts at 160 and the sixth at 152. Colour in 153 to 160 therefore means the longer
            // "TOP10 ", and nothing may lie left of that.
            EXPECT_EQ(iCountArea(200 - 6 * 8 + 1, 0, 200 - 5 * 8, 15, 12) > 0, c.bTen) << p->pszClassName();
            EXPECT_EQ(iCountArea(0, 0, 200 - 6 * 8, 15, 12), 0) << p->pszClassName();
        }
    }
}

TEST_F(TopJp, TabSwitchesWritesTheKeyAndEnterAfterItThrows) {
    C_DAY_TEK_DOC& d = rFutures();
    vSetKey("0");
    const T_Rect tArea{0, 0, 800, 500};
    int iRow = 0;
    char szEntry[20] = {};
    // iOnKey works on a local copy of the key, while iRow and szEntry are shared by all calls, as
    // they would be during one run of a panel. The results seen below are 0 to stay open, 2 to
    // confirm and 3 to cancel.
    auto key = [&](auto& rPanel, int k) {
        int iKey = k;
        return rPanel.iOnKey(iKey, iRow, szEntry, sizeof szEntry);
    };
    C_TEKCHART_TOP_JP_BS bs(&d, *m_pSection, nullptr);
    auto p = bs.pNewPanel(tArea);
    EXPECT_EQ(p->rLegend().front(), "ENTER\t儲存設定") << "the common legend first";
    EXPECT_EQ(p->rLegend().back(), "Tab\t前 五 大法人");
    EXPECT_EQ(key(*p, KEY_ENTER), 2) << "ENTER without a switch: the common panel confirms";
    EXPECT_EQ(key(*p, KEY_TAB), 0);
    EXPECT_EQ(p->iSelection(), 1);
    EXPECT_EQ(p->rLegend().back(), "Tab\t前 十 大法人");
    EXPECT_EQ(sKey(), "1");
    EXPECT_EQ(key(*p, KEY_TAB), 0);
    EXPECT_EQ(p->iSelection(), 0) << "two Tabs: the first group again";
    EXPECT_EQ(sKey(), "0");
    // The third Tab leaves the second group chosen and "1" in the key, which is what the ESC check
    // then finds.
    EXPECT_EQ(key(*p, KEY_TAB), 0);
    EXPECT_EQ(key(*p, KEY_ESC), 3) << "ESC cancels the panel; the key stays written";
    EXPECT_EQ(sKey(), "1");
    // ESC did not reset this panel object: it still knows of the switch, so ENTER throws where it
    // returned 2 before the first Tab.
    EXPECT_THROW(key(*p, KEY_ENTER), EXP_JPTOP_LINE_CHANGED);
    C_TEKCHART_TOP_JP_OI oi(&d, *m_pSection, nullptr);
    auto q = oi.pNewPanel(tArea);
    // The key is still "1" from the panel above, so this chart opens on the second group.
    EXPECT_EQ(q->rLegend(), (std::vector<std::string>{"ENTER\t儲存設定", "ESC\t放棄修改", "Tab\t前 十 大法人"}));
    EXPECT_EQ(q->iDrawRows(), -1) << "no line rows";
    // A marker outside the rows: if a key moved the selection or started an entry, it would no
    // longer be -1.
    iRow = -1;
    const int iLines = oi.pArgs()->iGetLineCount();
    for (int k : {KEY_PGDN, KEY_DOWN}) EXPECT_EQ(key(*q, k), 0);
    EXPECT_EQ(key(*q, '5'), 0);
    EXPECT_EQ(oi.pArgs()->iGetLineCount(), iLines) << "no line is added or edited";
    EXPECT_EQ(iRow, -1);
    // Switches back from the second group to the first and writes "0", which the chart built at
    // the end reads.
    key(*q, KEY_TAB);
    // Each chart has its own exception type, so a handler can tell which of the two has to be
    // rebuilt.
    EXPECT_THROW(key(*q, KEY_ENTER), EXP_JPTOP_CHANGED);
    C_TEKCHART_TOP_JP_OI five(&d, *m_pSection, nullptr);
    EXPECT_EQ(five.iTopCount(), 0) << "the rebuilt chart reads the key written";
}

// The panel run by the chart (F10) over a headless screen with keys posted.
TEST_F(TopJp, EnterAfterATabThrowsWithTheEditsOfThatOpeningPutBack) {
    vScreen("800x600");
    C_ChartSetupPanel oPanel;
    vSetChartSetupPanel(&oPanel);
    C_DAY_TEK_DOC& d = rFutures();
    vSetKey("0");
    C_TEKCHART_TOP_JP_BS bs(&d, *m_pSection, nullptr);
    const int iOpen = bs.pArgs()->iGetPeriod(0);
    // The period typed below is 7; if the chart opened with 7, a restored period could not be told
    // from a kept one.
    ASSERT_NE(iOpen, 7);
    // The keys are posted ahead because bOpenSetup returns only when the panel ends. The '7' edits
    // the period before Tab switches the group, so there is an edit to put back.
    for (int k : std::initializer_list<int>{'7', KEY_TAB, KEY_ENTER}) m_pHost->vPost(k);
    EXPECT_THROW(bs.bOpenSetup(T_Rect{0, 0, 800, 500}), EXP_JPTOP_LINE_CHANGED);
    EXPECT_EQ(bs.pArgs()->iGetPeriod(0), iOpen) << "the period typed is not kept";
    // The restored arguments must also count as unchanged, not merely hold the old numbers.
    EXPECT_FALSE(bs.pArgs()->bChanged()) << "nothing for the rebuild to save";
    EXPECT_EQ(sKey(), "1");
    // Without a switch ENTER confirms the edit as the common panel does.
    for (int k : std::initializer_list<int>{'7', KEY_ENTER}) m_pHost->vPost(k);
    EXPECT_TRUE(bs.bOpenSetup(T_Rect{0, 0, 800, 500}));
    EXPECT_EQ(bs.pArgs()->iGetPeriod(0), 7);
    // The registered pointer is to the local oPanel, so it is cleared before that goes out of
    // scope.
    vSetChartSetupPanel(nullptr);
}

}  // namespace
