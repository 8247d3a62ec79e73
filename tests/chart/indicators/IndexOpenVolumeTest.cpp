// The index open-volume charts from hand tables: 多方量 and 空方量 read
// their own field, keep their drawing style under "圖形 <name>" and draw
// a line, bars or (style 2 and up) no series by it; 多空量 carries both fields; appended records are
// taken on the next range pass.
#include "chart/indicators/IndexOpenVolumeCharts.h"

#include "support/ChartTestScreen.h"
#include "support/FakeTekDoc.h"

#include "shell/IniRef.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class OpenVolume : public C_ChartScreenTest {
protected:
    // Fills the two fields under test, 33 for buying and 34 for selling. The price argument stays
    // 100, a value found nowhere in the table, so a chart reading the wrong field shows up at
    // once.
    void vBar(int i, float fBuy, float fSell) {
        T_GRID_REC r = tBar(86400 * (20000 + i) + 43200, 100);
        r.rField(33) = fBuy;
        r.rField(34) = fSell;
        m_oDoc.m_vRecords.push_back(r);
    }
    void vTable() {
        const float a[][2] = {{1200, 300}, {900, 700}, {1500, 250}, {400, 1100}, {800, 800}};
        for (int i = 0; i < 5; ++i) vBar(i, a[i][0], a[i][1]);
    }
    template <class T>
    void vDraw(T& c) {
        // The steps build on each other: the range first, then the scale for that range, then the
        // lines. The range of 10 bars reaches past the five or six records on purpose of no test
        // value, so a chart must cope with a range longer than its data.
        vClearArea();
        c.vSetCharSize(16, 8);
        c.vRecalcRange(0, 10);
        c.vCalcScale(kAreaW - 2, kAreaH - 2);
        c.vDrawLines();
    }
    C_IniRef m_oRef{nullptr};
    T_IniSectionRef m_tSection{m_oRef, ::testing::UnitTest::GetInstance()->current_test_info()->name()};
    C_FakeTekDoc m_oDoc{oTestCommodity(1)};
};

TEST_F(OpenVolume, EachChartReadsItsOwnField) {
    vTable();
    struct Case {
        int iId;
        const char* pszName;
        const char* pszClass;
        std::vector<float> vWant;
    };
    // One class serves both charts; the id passed to the constructor selects the field, the name
    // and the class name.
    const Case cases[] = {
        {256, "多方量", "C_TEKCHART_INDEX_OPEN_BUY_VOL", {1200, 900, 1500, 400, 800}},
        {257, "空方量", "C_TEKCHART_INDEX_OPEN_SELL_VOL", {300, 700, 250, 1100, 800}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.iId);
        C_TEKCHART_INDEX_OPEN_VOL c(&m_oDoc, m_tSection, k.iId);
        EXPECT_EQ(c.iChartId(), k.iId);
        EXPECT_EQ(c.sGetName(), k.pszName);
        EXPECT_STREQ(c.pszClassName(), k.pszClass);
        EXPECT_EQ(c.rSeries(0), k.vWant);
        EXPECT_EQ(c.iStyle(), 0) << "a line at first";
    }
}

TEST_F(OpenVolume, TheStyleKeyPicksLineOrBars) {
    vTable();
    struct Case {
        const char* pszStored;  // nullptr: no key
        int iStyle;
        bool bLine, bBars;
    };
    // The stored number is kept as it is: "2" is reported as style 2, not pulled back to 1, and
    // then neither the line's nor the bars' colour may appear.
    const Case cases[] = {{nullptr, 0, true, false}, {"0", 0, true, false}, {"1", 1, false, true}, {"2", 2, false, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.pszStored ? k.pszStored : "none");
        // The key has to be written before the chart is built, since the constructor reads the
        // style from it.
        bIniSetValue(C_IniKey(m_tSection, "圖形 多方量"), k.pszStored);
        C_TEKCHART_INDEX_OPEN_VOL c(&m_oDoc, m_tSection, 256);
        EXPECT_EQ(c.iStyle(), k.iStyle);
        vDraw(c);
        EXPECT_EQ(iCountArea(0, 0, kAreaW - 1, kAreaH - 1, 14) > 0, k.bLine) << "the line's colour";
        EXPECT_EQ(iCountArea(0, 0, kAreaW - 1, kAreaH - 1, 6) > 0, k.bBars) << "the bars' colour";
    }
    // The other chart keeps its own key.
    bIniSetValue(C_IniKey(m_tSection, "圖形 多方量"), "1");
    // Both charts use the same section, so only the chart's name inside the key keeps their styles
    // apart.
    C_TEKCHART_INDEX_OPEN_VOL oSell(&m_oDoc, m_tSection, 257);
    EXPECT_EQ(oSell.iStyle(), 0);
}

TEST_F(OpenVolume, TheStyleIsSavedUnderTheChartsName) {
    vTable();
    {
        C_TEKCHART_INDEX_OPEN_VOL c(&m_oDoc, m_tSection, 257);
        // pArgs() has to be cast to reach vSetStyle; this holds only for a chart whose arguments
        // are this class's C_ARGS. The new style reaches the section through bSaveArgs.
        static_cast<C_TEKCHART_INDEX_OPEN_VOL::C_ARGS*>(c.pArgs())->vSetStyle(1);
        c.bSaveArgs();
    }
    EXPECT_EQ(sIniGetText(C_IniKey(m_tSection, "圖形 空方量"), ""), "1");
    // A fresh chart proves the round trip: its style 1 can come only from the stored key, as the
    // default is 0.
    C_TEKCHART_INDEX_OPEN_VOL c(&m_oDoc, m_tSection, 257);
    EXPECT_EQ(c.iStyle(), 1);
}

TEST_F(OpenVolume, BothFieldsAndAppendedRecords) {
    vTable();
    C_TEKCHART_INDEX_OPEN_BUY_SELL_VOL c(&m_oDoc, m_tSection);
    EXPECT_EQ(c.iChartId(), 272);
    EXPECT_EQ(c.rSeries(0), (std::vector<float>{1200, 900, 1500, 400, 800}));
    EXPECT_EQ(c.rSeries(1), (std::vector<float>{300, 700, 250, 1100, 800}));
    EXPECT_FALSE(c.bOpenSetup(T_Rect{})) << "no panel";
    C_TEKCHART_INDEX_OPEN_VOL oBuy(&m_oDoc, m_tSection, 256);
    // The sixth record is added after both charts were built and no vCompute follows, so
    // vRecalcRange itself has to notice it and extend the series.
    vBar(5, 2000, 100);
    c.vRecalcRange(0, 10);
    oBuy.vRecalcRange(0, 10);
    EXPECT_EQ(c.rSeries(0).size(), 6u);
    EXPECT_FLOAT_EQ(c.rSeries(0)[5], 2000);
    EXPECT_FLOAT_EQ(c.rSeries(1)[5], 100);
    ASSERT_EQ(oBuy.rSeries(0).size(), 6u);
    EXPECT_FLOAT_EQ(oBuy.rSeries(0)[5], 2000);
    // Both lines drawn in their colours.
    vDraw(c);
    EXPECT_GT(iCountArea(0, 0, kAreaW - 1, kAreaH - 1, 12), 0);
    EXPECT_GT(iCountArea(0, 0, kAreaW - 1, kAreaH - 1, 10), 0);
}

}  // namespace
