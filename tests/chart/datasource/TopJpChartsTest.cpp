// The large-trader charts: "大額交易" read only as 0 or 1 on an index future,
// the net and the long/short series of the chosen group (the short one
// stored negative), zeros off the index futures, and the panels' Tab: it
// writes the key, two Tabs return to the first group, ENTER after a Tab ends
// the panel with the chart's exception and ESC leaves the key written.
#include "chart/datasource/TopJpCharts.h"

#include "DataSourceFixture.h"

#include "foundation/AppFolders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using datasourcetest::C_DataSourceTest;
using datasourcetest::iDay;

class TopJp : public C_DataSourceTest {
protected:
    void SetUp() override {
        C_DataSourceTest::SetUp();
        std::ofstream(m_sRoot + "/SYSTEM/TEK.INI", std::ios::binary) << "[圖]\r\n";
        m_pIni = std::make_unique<C_IniRef>(sTaskFile("TEK.INI").c_str(), true);
        m_pSection = std::make_unique<T_IniSectionRef>(*m_pIni, "圖");
    }
    void TearDown() override {
        m_pSection.reset();
        m_pIni.reset();
        C_DataSourceTest::TearDown();
    }
    void vSetKey(const char* pszValue) { bIniSetValue(C_IniKey(*m_pSection, "大額交易"), pszValue); }
    std::string sKey() { return sIniGetText(C_IniKey(*m_pSection, "大額交易"), "(none)"); }
    // Three bars of an index future with fields 15-20 of (bar + 1) x (10, 20, 30, 40, 50, 60).
    C_DAY_TEK_DOC& rFutures(bool bTfe = true) {
        vWeekdays(iDay(2024, 3, 4), 3);
        C_DAY_TEK_DOC& d = rDoc(oNamed("SYM4"));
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
    EXPECT_EQ(oi.rSeries(0), (std::vector<float>{50, 100, 150}));
    EXPECT_EQ(oi.rSeries(1), (std::vector<float>{-60, -120, -180}));
    EXPECT_EQ(oi.iSeriesCount(), 2) << "no average series";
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
    EXPECT_EQ(bs.rSeries(0), (std::vector<float>{0, 0, 0}));
    std::unique_ptr<C_RANGE_TEXT> p = bs.pGetRangeInfo(0, 3);
    std::string s;
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->bGetItem(0, s)) << "an empty box";
}

TEST_F(TopJp, TabSwitchesWritesTheKeyAndEnterAfterItThrows) {
    C_DAY_TEK_DOC& d = rFutures();
    vSetKey("0");
    C_TEKCHART_TOP_JP_BS bs(&d, *m_pSection, nullptr);
    C_TEKCHART_TOP_JP_BS::FO_CHART_SETUP_JPTOPSPECIAL p = bs.tNewPanel();
    EXPECT_EQ(p.rLegend().back(), "Tab\t前 五 大法人");
    EXPECT_EQ(p.iOnKey(13), -1) << "ENTER without a switch: the common panel";
    EXPECT_EQ(p.iOnKey(9), 0);
    EXPECT_EQ(p.iSelection(), 1);
    EXPECT_EQ(p.rLegend().back(), "Tab\t前 十 大法人");
    EXPECT_EQ(sKey(), "1");
    EXPECT_EQ(p.iOnKey(9), 0);
    EXPECT_EQ(p.iSelection(), 0) << "two Tabs: the first group again";
    EXPECT_EQ(sKey(), "0");
    EXPECT_EQ(p.iOnKey(27), -1) << "ESC goes to the common panel; the key stays written";
    EXPECT_THROW(p.iOnKey(13), EXP_JPTOP_LINE_CHANGED);
    C_TEKCHART_TOP_JP_OI oi(&d, *m_pSection, nullptr);
    C_TEKCHART_TOP_JP_OI::FO_CHART_SETUP_JPTOPSPECIAL q = oi.tNewPanel();
    EXPECT_EQ(q.rLegend(), (std::vector<std::string>{"ENTER\t儲存設定", "ESC\t放棄修改", "Tab\t前 五 大法人"}));
    q.iOnKey(9);
    EXPECT_THROW(q.iOnKey(13), EXP_JPTOP_CHANGED);
    C_TEKCHART_TOP_JP_OI ten(&d, *m_pSection, nullptr);
    EXPECT_EQ(ten.iTopCount(), 1) << "the rebuilt chart reads the key written";
}

}  // namespace
