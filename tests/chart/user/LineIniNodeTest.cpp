// The user lines in the window's LINE.INI: the storage key, the text of each
// list, lines read back as they were written, the lists that changed written
// and an emptied list's key deleted, price lines at the last bar of whatever
// document is open, lines beyond a shorter document kept, the older
// sections converted, damaged texts read as far as they go; and a box's
// lines drawn.
#include "chart/user/LineIniNode.h"

#include "../framework/ChartTestScreen.h"
#include "../TestCharts.h"

#include "chart/framework/ChartManager.h"
#include "chart/framework/LineStores.h"
#include "foundation/AppFolders.h"
#include "foundation/IniFile.h"
#include "shell/IniRef.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class C_TitledDoc : public C_FakeTekDoc {
public:
    using C_FakeTekDoc::C_FakeTekDoc;
    void vTitle(const std::string& s) { m_sTitle = s; }
};

class LineIniNode : public C_ChartRootTest {
protected:
    void SetUp() override {
        C_ChartRootTest::SetUp();
        vScreen("800x600");
        m_oDoc.m_vRecords = testcharts::vTestBars(60);
    }
    void TearDown() override {
        m_pLine.reset();
        C_ChartRootTest::TearDown();
    }
    std::string sPath() const { return m_sRoot + "/SYSTEM/LINE.INI"; }
    void vWriteFile(const std::string& s) {
        m_pLine.reset();
        vDestroyIniKeeper();
        std::ofstream(sPath(), std::ios::binary) << s;
        vCreateIniKeeper();
    }
    C_IniRef& rLine() {
        if (!m_pLine) m_pLine = std::make_unique<C_IniRef>(sTaskFile("LINE.INI").c_str(), false);
        return *m_pLine;
    }
    std::unique_ptr<C_LINE_INI_NODE> pNode(const C_TEK_DOC& d, const std::string& sClass = "C_KCHART") {
        return std::make_unique<C_LINE_INI_NODE>(nullptr, sClass, d.m_oCommodity, "K", &d, &rLine());
    }
    std::string sValue(const char* pszSection, const std::string& sKey) {
        const char* p = rLine().pFile()->pGetValue(sKey.c_str(), pszSection);
        return p ? p : "(none)";
    }
    std::string sDisk() {
        std::ifstream in(sPath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    T_CHART_POINT pt(int i, float v, int o = 0) const { return {m_oDoc.m_vRecords[size_t(i)].lTime, o, v}; }
    std::string sKey() {
        char sz[24];
        return sLineStorageKey("C_KCHART", "K", "日  線", m_oDoc.m_oCommodity.szGetCodeText(sz, sizeof sz));
    }

    C_TitledDoc m_oDoc{oTestCommodity(1)};
    std::unique_ptr<C_IniRef> m_pLine;
};

TEST(LineStorageKey, BlanksGoAndTheUserChartCarriesItsName) {
    struct Row {
        const char *pszClass, *pszName, *pszSection, *pszCode, *pszKey;
    };
    const Row rows[] = {
        {"C_KCHART", "K", "日  線", "2330", "C_KCHART<日線>2330"},
        {"C_KD", "KD", "15分線", "TX 01", "C_KD<15分線>TX01"},
        {"C_SelftChart", "我的 指標", "週  線", "2330", "C_SelftChart我的指標<週線>2330"},
        {"c_selftchart", "X", "日  線", "1101", "c_selftchartX<日線>1101"},
    };
    for (const Row& r : rows) EXPECT_EQ(sLineStorageKey(r.pszClass, r.pszName, r.pszSection, r.pszCode), r.pszKey);
}

TEST_F(LineIniNode, EveryListReadsBackAsItWasWritten) {
    vWriteFile("");
    {
        auto p = pNode(m_oDoc);
        ASSERT_TRUE(p->addLine(pt(2, 90.5f), pt(8, 95.25f)));
        p->addParallelPoint(pt(5, 99));
        p->bSetLineColour(12);
        ASSERT_TRUE(p->addHorizontalLine(pt(59, 101.5f), pt(59, 101.5f, 1)));
        ASSERT_TRUE(p->addGannLine(T_GANN_LINE{pt(10, 93), 0, 9}));
        ASSERT_TRUE(p->addGannLine(T_GANN_LINE{pt(12, 94), 1, 15}));
        ASSERT_TRUE(p->addGoldenLine(T_GOLDEN_LINE{pt(3, 91), pt(20, 99), 1, 0}, 0));
        ASSERT_TRUE(p->addGoldenLine(T_GOLDEN_LINE{pt(4, 92), pt(21, 98), 0, 0}, 1));
        ASSERT_TRUE(p->addGoldenLogLine(T_GOLDEN_LINE{pt(5, 93), pt(22, 97), 0, 0}, 0));
        ASSERT_TRUE(p->addHalfLine(T_HALF_LINE{pt(6, 94), pt(23, 96)}));
        ASSERT_TRUE(p->addHalfLogLine(T_HALF_LINE{pt(7, 95), pt(24, 97)}));
        ASSERT_TRUE(p->addSegment(pt(1, 90), pt(3, 92)));
        ASSERT_TRUE(p->addCircle(pt(1, 90), pt(3, 92), true));
        ASSERT_TRUE(p->addCircle(pt(1, 90), pt(3, 92), false));
        ASSERT_TRUE(p->addArc(pt(1, 90), pt(5, 90), pt(3, 95)));
        ASSERT_TRUE(p->addPriceMark(pt(9, 97.5f), true, 12));
        ASSERT_TRUE(p->addVerticalLine(pt(59, 100, 20), 21, 15));
        ASSERT_TRUE(p->addTextMark(pt(11, 98), "頭部 A%"));
        ASSERT_TRUE(p->addBox(pt(12, 91), pt(18, 99), true));
    }
    EXPECT_NE(sDisk().find("[直線二代]"), std::string::npos) << "saved when the store went";
    auto q = pNode(m_oDoc);
    ASSERT_EQ(q->m_tLines.v.size(), 2u);
    const T_STRAIGHT_LINE& h = q->m_tLines.v[0];
    EXPECT_EQ(h.byHorizontal, 1);
    EXPECT_EQ(h.p1.iTime, m_oDoc.m_vRecords.back().lTime);
    EXPECT_EQ(h.p2.iOvershoot, 1);
    const T_STRAIGHT_LINE& l = q->m_tLines.v[1];
    EXPECT_TRUE(l.p1 == pt(2, 90.5f) && l.p2 == pt(8, 95.25f));
    EXPECT_EQ(l.iColour, 12);
    ASSERT_EQ(l.vParallels.size(), 1u);
    EXPECT_TRUE(l.vParallels[0] == pt(5, 99));
    ASSERT_EQ(q->m_tGann.v.size(), 2u);
    EXPECT_TRUE(q->m_tGann.v[0].tOrigin == pt(12, 94));
    EXPECT_EQ(q->m_tGann.v[1].iRising, 0);
    EXPECT_EQ(q->m_tGann.v[1].iColour, 9);
    ASSERT_EQ(q->m_tGolden.v.size(), 2u);
    EXPECT_EQ(q->m_tGolden.v[0].iKind, 0);
    EXPECT_EQ(q->m_tGolden.v[0].wExtended, 1);
    EXPECT_EQ(q->m_tGolden.v[1].iKind, 1);
    ASSERT_EQ(q->m_tGoldenLog.v.size(), 1u);
    EXPECT_FLOAT_EQ(q->m_tGoldenLog.v[0].fValue2, 97);
    EXPECT_EQ(q->m_tHalf.v.size(), 1u);
    EXPECT_EQ(q->m_tHalfLog.v.size(), 1u);
    ASSERT_EQ(q->m_tShapes.v.size(), 8u);
    std::vector<int> vKinds;
    for (const T_SHAPE& s : q->m_tShapes.v) vKinds.push_back(s.iKind);
    EXPECT_EQ(vKinds, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7})) << "read key by key in the kinds' order";
    EXPECT_TRUE(q->m_tShapes.v[3].p3 == pt(3, 95));
    EXPECT_EQ(q->m_tShapes.v[4].iOption, 1);
    EXPECT_EQ(q->m_tShapes.v[4].iColour, 12);
    EXPECT_EQ(q->m_tShapes.v[5].iNumber, 21);
    EXPECT_EQ(q->m_tShapes.v[5].p1.iOvershoot, 20);
    EXPECT_EQ(q->m_tShapes.v[6].sText, "頭部 A%");
    EXPECT_EQ(q->m_tShapes.v[7].byLabels, 1);
    EXPECT_EQ(q->m_dwChanged, 0u) << "nothing changed by reading";
}

TEST_F(LineIniNode, TheTextOfAStraightLineAndAnEmptiedListDeletesItsKey) {
    vWriteFile("");
    {
        auto p = pNode(m_oDoc);
        p->addLine(pt(2, 17234.56f), pt(8, 95));
        p->addGoldenLine(T_GOLDEN_LINE{pt(4, 92), pt(21, 98), 0, 0}, 1);
        p->addGoldenLine(T_GOLDEN_LINE{pt(5, 93), pt(22, 99), 0, 0}, 0);
        p->removeGoldenLine();  // the kind-0 line just added
    }
    const std::string t2 = std::to_string(m_oDoc.m_vRecords[2].lTime), t8 = std::to_string(m_oDoc.m_vRecords[8].lTime);
    EXPECT_EQ(sValue("直線二代", sKey()), "1 " + t2 + " 17234.6 " + t8 + " 95 15 0  ") << "six significant digits";
    EXPECT_EQ(sValue("黃金切割線", sKey()), "0 ") << "the list holds a line of the other kind";
    EXPECT_EQ(sValue("黃金左右切割線", sKey()).substr(0, 2), "1 ");
    {
        auto p = pNode(m_oDoc);
        EXPECT_TRUE(p->removeLineOrPoint());
    }
    EXPECT_EQ(sValue("直線二代", sKey()), "(none)");
    EXPECT_EQ(sValue("黃金左右切割線", sKey()).substr(0, 2), "1 ") << "an unchanged list is not written";
}

TEST_F(LineIniNode, ALineBeyondAShorterDocumentIsNotShownAndStaysStored) {
    vWriteFile("");
    {
        auto p = pNode(m_oDoc);
        p->addLine(pt(2, 90), pt(50, 95));
        p->addLine(pt(3, 91), pt(9, 92));
    }
    C_TitledDoc oShort{oTestCommodity(1)};
    oShort.m_vRecords = testcharts::vTestBars(30);
    {
        auto p = pNode(oShort);
        EXPECT_EQ(p->m_tLines.v.size(), 1u) << "bar 50 is not in 30 bars";
        p->addGannLine(T_GANN_LINE{pt(4, 90), 1, 15});
    }
    auto q = pNode(m_oDoc);
    EXPECT_EQ(q->m_tLines.v.size(), 2u) << "the straight lines were not written: both still there";
    EXPECT_EQ(q->m_tGann.v.size(), 1u);
}

TEST_F(LineIniNode, OlderSectionsAreConvertedOnce) {
    const std::string t2 = std::to_string(m_oDoc.m_vRecords[2].lTime), t8 = std::to_string(m_oDoc.m_vRecords[8].lTime);
    vWriteFile("[直線]\r\n" + sKey() + "=1 " + t2 + " 90 " + t8 + " 95 1 " + t2 + "+2 99  \r\n[甘氏線]\r\n" + sKey() +
               "=1 " + t2 + " 90 0 \r\n");
    {
        auto p = pNode(m_oDoc);
        ASSERT_EQ(p->m_tLines.v.size(), 1u);
        EXPECT_EQ(p->m_tLines.v[0].iColour, 15);
        EXPECT_TRUE(p->m_tLines.v[0].vParallels.empty()) << "a parallel point at bar 4+2: not a bar of the document";
        ASSERT_EQ(p->m_tGann.v.size(), 1u);
        EXPECT_EQ(p->m_tGann.v[0].iRising, 0);
        EXPECT_EQ(sValue("直線", sKey()), "(none)");
        EXPECT_EQ(sValue("甘氏線二代", sKey()), "1 " + t2 + " 90 0 15  ");
    }
    EXPECT_NE(sDisk().find("[直線二代]"), std::string::npos);
}

TEST_F(LineIniNode, DamagedTextsAreReadAsFarAsTheyGo) {
    const std::string t2 = std::to_string(m_oDoc.m_vRecords[2].lTime), t8 = std::to_string(m_oDoc.m_vRecords[8].lTime);
    struct Row {
        const char* pszSection;
        std::string sText;
        size_t uRead;
    };
    const Row rows[] = {
        {"直線二代", "2 " + t2 + " 90 " + t8 + " 95 15 0  " + t2 + " 91 ", 1},
        {"直線二代", "x 1 2 3", 0},
        {"直線二代", "1 " + t2 + " 90 " + t8, 0},
        {"甘氏線二代", "3 " + t2 + " 90 1 15 " + t8 + " 91 0", 1},
        {"SHAPE", "2 0 " + t2 + " 90 " + t8 + " 95 15 9", 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.sText);
        const std::string k = std::string(r.pszSection) == "SHAPE" ? sKey() + "[線段]" : sKey();
        vWriteFile("[" + std::string(r.pszSection) + "]\r\n" + k + "=" + r.sText + "\r\n");
        auto p = pNode(m_oDoc);
        const size_t n = std::string(r.pszSection) == "直線二代"   ? p->m_tLines.v.size()
                         : std::string(r.pszSection) == "甘氏線二代" ? p->m_tGann.v.size()
                                                                   : p->m_tShapes.v.size();
        EXPECT_EQ(n, r.uRead);
        p->m_dwChanged = 0;  // nothing written back over the test's file
    }
}

// A line reaches the file with the chart's settings save, so a program that
// ends in the chart keeps it; what is drawn after that is dropped when the
// charts go while the program leaves.
TEST_F(LineIniNode, TheSettingsSaveWritesTheLinesAndLeavingDropsTheRest) {
    vWriteFile("");
    vSetLineStoreMaker(pMakeLineIniNode);
    std::ofstream(m_sRoot + "/SYSTEM/TEK.INI", std::ios::binary) << "[日  線]\r\n視窗格局=0\r\n視窗_1=0\r\n";
    vDestroyIniKeeper();
    vCreateIniKeeper();
    {
        C_IniRef oTek(sTaskFile("TEK.INI").c_str(), false);
        C_IniRef oLine(sTaskFile("LINE.INI").c_str(), false);
        C_TEK_CHART_MANAGER m(&oTek, &oLine, T_BoxRect{0, 0, 799, 599});
        m.doc(&m_oDoc);
        ASSERT_NE(m.rBox(0).m_pLines, nullptr);
        m.rBox(0).m_pLines->addLine(pt(10, 92), pt(30, 96));
        m.vSaveSettings();
        EXPECT_NE(sDisk().find("C_PRICE_INDEXED_CHART<日線>"), std::string::npos) << "written while the chart is open";
        m.rBox(0).m_pLines->addLine(pt(11, 93), pt(31, 97));
        m.vDropCharts();
    }
    vSetLineStoreMaker(nullptr);
    vDestroyIniKeeper();
    vCreateIniKeeper();
    m_pLine.reset();
    auto q = std::make_unique<C_LINE_INI_NODE>(nullptr, "C_PRICE_INDEXED_CHART", m_oDoc.m_oCommodity, "K", &m_oDoc, &rLine());
    EXPECT_EQ(q->m_tLines.v.size(), 1u) << "the second line was never saved";
}

TEST_F(LineIniNode, ADrawnBoxShowsItsLinesAcrossThePlot) {
    vWriteFile("");
    vSetLineStoreMaker(pMakeLineIniNode);
    {
        std::ofstream(m_sRoot + "/SYSTEM/TEK.INI", std::ios::binary) << "[日  線]\r\n視窗格局=0\r\n視窗_1=0\r\n";
        vDestroyIniKeeper();
        vCreateIniKeeper();
        C_IniRef oTek(sTaskFile("TEK.INI").c_str(), false);
        C_IniRef oLine(sTaskFile("LINE.INI").c_str(), false);
        C_TEK_CHART_MANAGER m(&oTek, &oLine, T_BoxRect{0, 0, 799, 599});
        m.doc(&m_oDoc);
        C_LINEMAN_NODE* p = m.rBox(0).m_pLines;
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->m_sClassName, "C_PRICE_INDEXED_CHART");
        p->addLine(pt(10, 92), pt(30, 96));
        p->addGoldenLine(T_GOLDEN_LINE{pt(35, 90), pt(55, 100), 0, 0}, 0);
        p->addBox(pt(40, 95), pt(50, 105), true);
        p->addGannLine(T_GANN_LINE{pt(5, 91), 1, 13});
        p->addVerticalLine(pt(20, 0), 5, 15);
        m.vSetWindowAll(0, 60);
        vClear(0);
        m.vDrawBoxes();
        const T_BoxRect r = m.rBox(0).m_rcPlot;
        // The straight line reaches both sides of the plot.
        int iLeft = 0, iRight = 0;
        for (int y = r.top + 1; y < r.bottom; ++y) {
            iLeft += dwAt(r.left + 1, y) == dwPal(15);
            iRight += dwAt(r.right - 1, y) == dwPal(15);
        }
        EXPECT_GT(iLeft, 0);
        EXPECT_GT(iRight, 0);
        vExpectGolden("chart_user_lines");
        m.vDropCharts();
    }
    vSetLineStoreMaker(nullptr);
}

}  // namespace
