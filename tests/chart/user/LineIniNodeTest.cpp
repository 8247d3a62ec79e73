// The user lines in the window's LINE.INI: the storage key, the text of each
// list, lines read back as they were written, the lists that changed written
// and an emptied list's key deleted, price lines at the last bar of whatever
// document is open, lines beyond a shorter document kept, the older
// sections converted, damaged texts read as far as they go; and a box's
// lines drawn.
#include "chart/user/LineIniNode.h"

#include "support/ChartTestScreen.h"
#include "support/TestCharts.h"
#include "support/TraceCapture.h"

#include "chart/framework/ChartManager.h"
#include "chart/framework/LineStores.h"
#include "chart/framework/TrendLineAlarm.h"
#include "display/DrawApi.h"
#include "foundation/AppFolders.h"
#include "foundation/IniFile.h"
#include "frame/ScreenHelpers.h"
#include "shell/IniRef.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <vector>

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
        // The document has 60 bars, 0 to 59. Tests place their points by bar, so index 59 is the
        // last bar.
        m_oDoc.m_vRecords = testcharts::vTestBars(60);
    }
    void TearDown() override {
        // A test may have registered a session that lives on its own stack, so the pointer is
        // taken back here. The LINE.INI reference then goes before the base class runs its
        // teardown.
        vSetAlarmManagerSession(nullptr);
        m_pLine.reset();
        C_ChartRootTest::TearDown();
    }
    std::string sPath() const { return m_sRoot + "/SYSTEM/LINE.INI"; }
    void vWriteFile(const std::string& s) {
        // The reference and the keeper go before the file is written and the keeper is made anew
        // afterwards, so the next open reads this text from disk and not an older state held in
        // memory.
        m_pLine.reset();
        vDestroyIniKeeper();
        std::ofstream(sPath(), std::ios::binary) << s;
        vCreateIniKeeper();
    }
    C_IniRef& rLine() {
        // The file is opened at first use after vWriteFile, and all stores of a test then share
        // the one reference.
        if (!m_pLine) m_pLine = std::make_unique<C_IniRef>(sTaskFile("LINE.INI").c_str(), false);
        return *m_pLine;
    }
    std::unique_ptr<C_LINE_INI_NODE> pNode(const C_TEK_DOC& d, const std::string& sClass = "C_KCHART") {
        // The store has no chart manager. It reads its lists when it is built and writes the
        // changed ones when it is destroyed, which is why the tests hold it in an inner block.
        return std::make_unique<C_LINE_INI_NODE>(nullptr, sClass, d.m_oCommodity, "K", &d, &rLine());
    }
    std::string sValue(const char* pszSection, const std::string& sKey) {
        const char* p = rLine().pFile()->pGetValue(sKey.c_str(), pszSection);
        // An absent key gives "(none)", so a deleted key can be told from one with an empty value.
        return p ? p : "(none)";
    }
    std::string sDisk() {
        std::ifstream in(sPath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // A point stores the time of its bar, not the index, together with an overshoot past that bar
    // and a value. The index must lie within the 60 records.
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
    // Blanks are removed from each part of the key. The chart's name goes in just for the class
    // C_SelftChart, matched without regard to case, while the class keeps the spelling it was
    // given: "c_selftchart" stays in small letters.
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
        // The parallel point and the colour both go to the current line, the one added just
        // before. The order matters: after the horizontal line below they would land on that one.
        p->addParallelPoint(pt(5, 99));
        p->bSetLineColour(12);
        ASSERT_TRUE(p->addHorizontalLine(pt(59, 101.5f), pt(59, 101.5f, 1)));
        ASSERT_TRUE(p->addGannLine(T_GANN_LINE{pt(10, 93), 0, 9}));
        ASSERT_TRUE(p->addGannLine(T_GANN_LINE{pt(12, 94), 1, 15}));
        ASSERT_TRUE(p->addGoldenLine(T_GOLDEN_LINE{pt(3, 91), pt(20, 99), 1, 0}, 0));
        // Both golden kinds live in one list, but each is stored under a section of its own; the
        // last argument is the kind.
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
    // A new line goes to the front of its list, so the horizontal line added last is at 0 and the
    // sloping one at 1. The file keeps that order, and the Gann lines below show it too.
    const T_STRAIGHT_LINE& h = q->m_tLines.v[0];
    EXPECT_EQ(h.byHorizontal, 1);
    // The price line was given at bar 59 and is found there again, with the overshoot of 1 in its
    // second point.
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
    // Each kind of shape has its own key, and the keys are read one after the other. The order is
    // therefore that of the kinds, not the newest first as in the other lists.
    EXPECT_EQ(vKinds, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7})) << "read key by key in the kinds' order";
    EXPECT_TRUE(q->m_tShapes.v[3].p3 == pt(3, 95));
    EXPECT_EQ(q->m_tShapes.v[4].iOption, 1);
    EXPECT_EQ(q->m_tShapes.v[4].iColour, 12);
    EXPECT_EQ(q->m_tShapes.v[5].iNumber, 21);
    EXPECT_EQ(q->m_tShapes.v[5].p1.iOvershoot, 20);
    EXPECT_EQ(q->m_tShapes.v[6].sText, "頭部 A%");
    EXPECT_EQ(q->m_tShapes.v[7].byLabels, 1);
    // Reading must not mark a list as changed, or opening and closing a chart would rewrite the
    // file.
    EXPECT_EQ(q->m_dwChanged, 0u) << "nothing changed by reading";
}

TEST_F(LineIniNode, TheTextOfAStraightLineAndAnEmptiedListDeletesItsKey) {
    vWriteFile("");
    {
        auto p = pNode(m_oDoc);
        p->addLine(pt(2, 17234.56f), pt(8, 95));
        p->addGoldenLine(T_GOLDEN_LINE{pt(4, 92), pt(21, 98), 0, 0}, 1);
        p->addGoldenLine(T_GOLDEN_LINE{pt(5, 93), pt(22, 99), 0, 0}, 0);
        // The kind-0 line was added last and is the current one, so it is the one removed. The
        // list keeps the kind-1 line.
        p->removeGoldenLine();  // the kind-0 line just added
    }
    const std::string t2 = std::to_string(m_oDoc.m_vRecords[2].lTime), t8 = std::to_string(m_oDoc.m_vRecords[8].lTime);
    // The fields are the count, then time and value of both points, the colour 15 and the number
    // of parallel points, here 0. The trailing blanks belong to the text.
    EXPECT_EQ(sValue("直線二代", sKey()), "1 " + t2 + " 17234.56 " + t8 + " 95 15 0  ") << "the value as it is";
    // A key is deleted when its whole list is empty. Here the shared list still holds a line of
    // kind 1, so the kind-0 section gets a count of zero instead.
    EXPECT_EQ(sValue("黃金切割線", sKey()), "0 ") << "the list holds a line of the other kind";
    EXPECT_EQ(sValue("黃金左右切割線", sKey()).substr(0, 2), "1 ");
    {
        auto p = pNode(m_oDoc);
        EXPECT_TRUE(p->removeLineOrPoint());
    }
    EXPECT_EQ(sValue("直線二代", sKey()), "(none)");
    // Just the straight lines were changed in this block, so the golden text stays as the first
    // block wrote it.
    EXPECT_EQ(sValue("黃金左右切割線", sKey()).substr(0, 2), "1 ") << "an unchanged list is not written";
}

TEST_F(LineIniNode, ValuesReadBackExactlyAndTheOlderSixDigitFormStillLoads) {
    // The values cover large numbers with decimals, very small ones and a negative one. Six digits
    // would turn 17234.56 into 17234.6, so the exact comparison below fails unless enough digits
    // are written.
    const float af[] = {17234.56f, 95.25f, 0.0012345678f, 123456.79f, -3.5f, 1e-7f, 99999.99f};
    for (float f : af) {
        SCOPED_TRACE(f);
        vWriteFile("");
        {
            auto p = pNode(m_oDoc);
            ASSERT_TRUE(p->addLine(pt(2, f), pt(8, f / 2)));
            ASSERT_TRUE(p->addGoldenLogLine(T_GOLDEN_LINE{pt(5, f), pt(22, f * 3)}, 0));
        }
        auto q = pNode(m_oDoc);
        ASSERT_EQ(q->m_tLines.v.size(), 1u);
        EXPECT_EQ(q->m_tLines.v[0].p1.fValue, f);
        // Half and three times the value add further bit patterns for each row; they must come
        // back equal to the last bit as well.
        EXPECT_EQ(q->m_tLines.v[0].p2.fValue, f / 2);
        ASSERT_EQ(q->m_tGoldenLog.v.size(), 1u);
        EXPECT_EQ(q->m_tGoldenLog.v[0].fValue2, f * 3);
    }
    const std::string t2 = std::to_string(m_oDoc.m_vRecords[2].lTime), t8 = std::to_string(m_oDoc.m_vRecords[8].lTime);
    // This is the older text with six digits and an exponent. 1.23457e+06 has to be read as one
    // number, 1234570.
    vWriteFile("[直線二代]\r\n" + sKey() + "=1 " + t2 + " 17234.6 " + t8 + " 1.23457e+06 15 0  \r\n");
    auto p = pNode(m_oDoc);
    ASSERT_EQ(p->m_tLines.v.size(), 1u);
    EXPECT_EQ(p->m_tLines.v[0].p1.fValue, 17234.6f);
    EXPECT_EQ(p->m_tLines.v[0].p2.fValue, 1234570.0f);
}

TEST_F(LineIniNode, ATextMarkIsCutAtFortyBytesWithoutSplittingACharacter) {
    const std::string t2 = std::to_string(m_oDoc.m_vRecords[2].lTime);
    const std::string sBig5 = "頭";
    // The limits below count bytes, so the rows hold only if a Chinese character takes two. The
    // test stops here if the sources were built otherwise.
    ASSERT_EQ(sBig5.size(), 2u) << "the sources are compiled to Big5";
    struct Row {
        std::string sWord, sText;
    };
    // With 39 letters the first character would need bytes 40 and 41, so it is dropped whole. With
    // 38 it fits exactly into 40 and the second one goes. Plain letters are cut at 40.
    const Row rows[] = {
        {std::string(39, 'A') + "頭部", std::string(39, 'A')},
        {std::string(38, 'A') + "頭部", std::string(38, 'A') + "頭"},
        {std::string(45, 'B'), std::string(40, 'B')},
    };
    for (const Row& r : rows) {
        vWriteFile("[SHAPE]\r\n" + sKey() + "[標記自定文字]=1 6 " + t2 + " 90 " + r.sWord + " 14  \r\n");
        auto p = pNode(m_oDoc);
        ASSERT_EQ(p->m_tShapes.v.size(), 1u);
        EXPECT_EQ(p->m_tShapes.v[0].sText, r.sText);
        // Clearing the flags keeps the store from writing when it is destroyed, so each row
        // depends on nothing but the file it wrote itself.
        p->m_dwChanged = 0;
    }
}

TEST_F(LineIniNode, ALongUserChartKeyLoadsAndWritesUnderOneKey) {
    vWriteFile("");
    const std::string sName(250, 'N');
    char sz[24];
    const std::string k = sLineStorageKey("C_SelftChart", sName, "日  線", m_oDoc.m_oCommodity.szGetCodeText(sz, sizeof sz));
    // The class name of 12 letters and the name of 250 already make 262 bytes. A key cut at 256 on
    // one side only would be written under one name and looked for under another.
    ASSERT_GT(k.size(), 256u) << "past the cut of the older writer";
    {
        C_LINE_INI_NODE n(nullptr, "C_SelftChart", m_oDoc.m_oCommodity, sName, &m_oDoc, &rLine());
        EXPECT_EQ(n.m_sKey, k);
        ASSERT_TRUE(n.addLine(pt(2, 90), pt(8, 95)));
    }
    EXPECT_NE(sValue("直線二代", k), "(none)");
    C_LINE_INI_NODE n(nullptr, "C_SelftChart", m_oDoc.m_oCommodity, sName, &m_oDoc, &rLine());
    EXPECT_EQ(n.m_tLines.v.size(), 1u);
    EXPECT_TRUE(n.removeLineOrPoint());
    // The write-back is called by hand because the store is still alive here; the deletion is
    // checked before its destructor runs.
    n.vWriteBack();
    EXPECT_EQ(sValue("直線二代", k), "(none)") << "the key read is the key written";
}

// ALARM.SET as a session sees it: groups of a type holding stored conditions.
class C_StoredAlarms : public I_AlarmManagerSession {
public:
    // The type tells the groups apart: type 1 is the trend-line group that the store reads, type 0
    // one of the user's own.
    struct T_Group {
        int iType;
        std::vector<T_STORED_ALARM_CONDITION> v;
    };
    bool bOpenSession() override { return true; }
    void vFreeSession() override {}
    bool bLoadSettings() override {
        // Counting the loads lets a test prove that a second store of the same document does not
        // read the settings again.
        ++m_iLoads;
        return true;
    }
    void vSaveSettings() override { ++m_iSaves; }
    int iGroupCount() override { return static_cast<int>(m_vGroups.size()); }
    int iGroupType(int g) override { return m_vGroups[size_t(g)].iType; }
    int iAddGroup(const std::string&, int t) override {
        m_vGroups.push_back({t, {}});
        return iGroupCount() - 1;
    }
    // This gives the index of the first condition with the name, or -1 if the group has none.
    int iFindCondition(int g, const std::string& s) override {
        for (size_t i = 0; i < m_vGroups[size_t(g)].v.size(); ++i)
            if (m_vGroups[size_t(g)].v[i].sName == s) return static_cast<int>(i);
        return -1;
    }
    int iConditionCount(int g) override { return static_cast<int>(m_vGroups[size_t(g)].v.size()); }
    bool bReadCondition(int g, int i, T_STORED_ALARM_CONDITION& t) override {
        t = m_vGroups[size_t(g)].v[size_t(i)];
        return true;
    }
    int iAddCondition(int g, const std::string&, const std::string& s) override {
        // A new condition has just its name; stocks, period and arguments arrive through the
        // setters below, addressed by the index returned here.
        m_vGroups[size_t(g)].v.push_back({s, {}, 0, 0, {}});
        return iConditionCount(g) - 1;
    }
    void vRemoveConditionsByName(int g, const std::string& s) override {
        auto& v = m_vGroups[size_t(g)].v;
        // All conditions of that name are removed, and those behind them move down, so an index
        // read earlier may then mean another condition.
        v.erase(std::remove_if(v.begin(), v.end(), [&](const T_STORED_ALARM_CONDITION& c) { return c.sName == s; }),
                v.end());
    }
    void vSetConditionStocks(int g, int i, const std::vector<std::string>& v) override { at(g, i).vStocks = v; }
    void vSetConditionPeriod(int g, int i, int k, int n) override {
        at(g, i).iPeriodKind = k;
        at(g, i).iMultiplier = n;
    }
    void vSetConditionArgs(int g, int i, const std::vector<double>& v) override { at(g, i).vArgs = v; }
    void vSetAlarmMode(int, int, const std::string&) override {}
    void vSetConditionNote(int, int, const std::string&) override {}
    void vSetConditionComment(int, int, const std::string&) override {}
    std::vector<std::string> vNames(int g) const {
        std::vector<std::string> v;
        for (const T_STORED_ALARM_CONDITION& c : m_vGroups[size_t(g)].v) v.push_back(c.sName);
        return v;
    }

    std::vector<T_Group> m_vGroups;
    int m_iSaves = 0, m_iLoads = 0;

private:
    // There is no range check here; the group and the condition must exist.
    T_STORED_ALARM_CONDITION& at(int g, int i) { return m_vGroups[size_t(g)].v[size_t(i)]; }
};

// Conditions set on another screen and box, and a line read from the older
// six-digit form, mark their lines when the chart opens again; switching one
// off deletes the condition by its stored name.
TEST_F(LineIniNode, StoredTrendAlarmsMarkTheirLinesAndAreSwitchedOffFromAnyBox) {
    char sz[24];
    // ALARM.SET names a stock with a "0" before its code, so the conditions meant for this
    // document need that prefix to match.
    const std::string sCode = m_oDoc.m_oCommodity.szGetCodeText(sz, sizeof sz), sStock = "0" + sCode;
    const double t2 = m_oDoc.m_vRecords[2].lTime, t8 = m_oDoc.m_vRecords[8].lTime, t9 = m_oDoc.m_vRecords[9].lTime;
    // ALARM.SET holds values with six decimals.
    auto six = [](float f) { return std::round(double(f) * 1e6) / 1e6; };
    const float fOld = 30123.45f;
    char szOld[32];
    // %g keeps six digits, so 30123.45 goes into LINE.INI as 30123.5. The condition further down
    // holds the fuller value and must still find that line.
    std::snprintf(szOld, sizeof szOld, "%g", double(fOld));
    C_StoredAlarms a;
    // The arguments are time, overshoot and value of both points, and the seventh is the alarm
    // kind. The three conditions at times t2 and t9 with 90 and 91 would fit the second line, but
    // each fails for one reason: another stock, period 4 instead of 3, or six arguments where
    // eight are stored.
    a.m_vGroups = {
        {0, {{"使用者的", {sStock}, 3, 1, {t2, 0, six(17234.56f), t8, 0, 95, 0, 0}}}},
        {1,
         {{"2330.3.2.A", {sStock}, 3, 1, {t2, 0, six(17234.56f), t8, 0, 95, 1, 0}},
          {"別檔", {"09999"}, 3, 1, {t2, 0, 90, t9, 0, 91, 0, 0}},
          {"週線的", {sStock}, 4, 1, {t2, 0, 90, t9, 0, 91, 0, 0}},
          {"六個數", {sStock}, 3, 1, {t2, 0, 90, t9, 0, 91}},
          {"舊值", {sStock}, 3, 1, {t2, 0, six(fOld), t9, 0, 40, 0, 0}}}},
    };
    vSetAlarmManagerSession(&a);
    vWriteFile("[直線二代]\r\n" + sKey() + "=4 " + std::to_string(m_oDoc.m_vRecords[2].lTime) + " 17234.56 " +
               std::to_string(m_oDoc.m_vRecords[8].lTime) + " 95 15 0  " + std::to_string(m_oDoc.m_vRecords[2].lTime) +
               " 90 " + std::to_string(m_oDoc.m_vRecords[9].lTime) + " 91 15 0  " +
               std::to_string(m_oDoc.m_vRecords[2].lTime) + " " + szOld + " " +
               std::to_string(m_oDoc.m_vRecords[9].lTime) + " 40 15 0  " + std::to_string(m_oDoc.m_vRecords[2].lTime) +
               " 17234.57 " + std::to_string(m_oDoc.m_vRecords[8].lTime) + " 95 15 0  \r\n");
    std::ofstream(m_sRoot + "/SYSTEM/TEK.INI", std::ios::binary) << "[日  線]\r\n視窗格局=0\r\n視窗_1=0\r\n";
    // TEK.INI was written directly to disk, so the keeper is made anew before the file is opened
    // through it.
    vDestroyIniKeeper();
    vCreateIniKeeper();
    {
        C_IniRef oTek(sTaskFile("TEK.INI").c_str(), false);
        C_TEK_CHART_MANAGER m(&oTek, &rLine(), T_BoxRect{0, 0, 799, 599});
        m.doc(&m_oDoc);
        C_LINE_INI_NODE n(&m, "C_KCHART", m_oDoc.m_oCommodity, "K", &m_oDoc, &rLine());
        ASSERT_EQ(n.m_tLines.v.size(), 4u);
        std::vector<int> vMarks;
        for (const T_STRAIGHT_LINE& l : n.m_tLines.v) vMarks.push_back(l.byAlarm);
        EXPECT_EQ(vMarks, (std::vector<int>{1, 0, 1, 0}))
            << "the exact value, the older form of its value; not another code, period, group or a short condition";
        ASSERT_EQ(m.rTrendLineAlarms().size(), 2u);
        ASSERT_EQ(m.rTrendLineAlarms().count("2330.3.2.A"), 1u) << "kept under its stored name";
        EXPECT_EQ(m.rTrendLineAlarms().at("2330.3.2.A").sClassName, "C_KCHART");
        EXPECT_EQ(m.rTrendLineAlarms().at("2330.3.2.A").iAlarmKind, 1);
        {
            // Another box's store of the document: the table's entries, ALARM.SET not read again.
            const int iLoads = a.m_iLoads;
            // The second store belongs to another class of chart but to the same manager and
            // document. It takes its alarms from the manager's table.
            C_LINE_INI_NODE o(&m, "C_VOLUME", m_oDoc.m_oCommodity, "V", &m_oDoc, &rLine());
            EXPECT_EQ(a.m_iLoads, iLoads);
            EXPECT_EQ(o.m_vAlarms.size(), n.m_vAlarms.size());
            o.m_dwChanged = 0;
        }
        // Off on this screen's box 0: the condition set on screen 3, box 2 goes.
        n.m_tLines.uCurrent = 0;
        int iKind = -1;
        ASSERT_TRUE(n.removeLineAlarm(iKind));
        T_TREND_ALARM e;
        e.p1 = n.m_tLines.v[0].p1;
        e.p2 = n.m_tLines.v[0].p2;
        e.iAlarmKind = iKind;
        // The entry carries the points and the kind but no name. The manager has to find the
        // stored condition by them and delete it under the name it was stored with, here
        // "2330.3.2.A".
        m.vWriteTrendAlarm(e, 1);
        EXPECT_EQ(a.vNames(1), (std::vector<std::string>{"別檔", "週線的", "六個數", "舊值"}));
        // The user's own group holds a condition with the same points, so a search through all
        // groups would wrongly remove it as well.
        EXPECT_EQ(a.vNames(0), std::vector<std::string>{"使用者的"}) << "another group is not the trend-line group";
        EXPECT_EQ(m.rTrendLineAlarms().size(), 1u);
        // The line of the older form: off by its line's six-digit value.
        n.m_tLines.uCurrent = 2;
        ASSERT_TRUE(n.removeLineAlarm(iKind));
        // The point holds 30123.5 as read from the file, yet the condition stored with the fuller
        // value has to be found and deleted.
        e.p1 = n.m_tLines.v[2].p1;
        e.p2 = n.m_tLines.v[2].p2;
        e.iAlarmKind = iKind;
        m.vWriteTrendAlarm(e, 1);
        EXPECT_EQ(a.vNames(1), (std::vector<std::string>{"別檔", "週線的", "六個數"}));
        // The flags are cleared so that the store writes nothing when the block ends.
        n.m_dwChanged = 0;
        m.vDropCharts();
    }
}

TEST_F(LineIniNode, ALineBeyondAShorterDocumentIsNotShownAndStaysStored) {
    vWriteFile("");
    {
        auto p = pNode(m_oDoc);
        p->addLine(pt(2, 90), pt(50, 95));
        p->addLine(pt(3, 91), pt(9, 92));
    }
    C_TitledDoc oShort{oTestCommodity(1)};
    // The same commodity gives the same key, so this store reads the very text written above, but
    // a line ending at bar 50 finds no bar among 30.
    oShort.m_vRecords = testcharts::vTestBars(30);
    {
        auto p = pNode(oShort);
        EXPECT_EQ(p->m_tLines.v.size(), 1u) << "bar 50 is not in 30 bars";
        // The new Gann line marks its own list as changed. The straight lines, of which one could
        // not be shown, are not written back; a write here would lose the hidden one.
        p->addGannLine(T_GANN_LINE{pt(4, 90), 1, 15});
    }
    auto q = pNode(m_oDoc);
    EXPECT_EQ(q->m_tLines.v.size(), 2u) << "the straight lines were not written: both still there";
    EXPECT_EQ(q->m_tGann.v.size(), 1u);
}

TEST_F(LineIniNode, OlderSectionsAreConvertedOnce) {
    const std::string t2 = std::to_string(m_oDoc.m_vRecords[2].lTime), t8 = std::to_string(m_oDoc.m_vRecords[8].lTime);
    // The older line has no colour field, so it gets 15 on reading; its fields end with the count
    // of parallel points and the points. The "+2" behind a time is the overshoot.
    vWriteFile("[直線]\r\n" + sKey() + "=1 " + t2 + " 90 " + t8 + " 95 1 " + t2 + "+2 99  \r\n[甘氏線]\r\n" + sKey() +
               "=1 " + t2 + " 90 0 \r\n");
    {
        auto p = pNode(m_oDoc);
        ASSERT_EQ(p->m_tLines.v.size(), 1u);
        EXPECT_EQ(p->m_tLines.v[0].iColour, 15);
        EXPECT_TRUE(p->m_tLines.v[0].vParallels.empty()) << "a parallel point at bar 4+2: not a bar of the document";
        ASSERT_EQ(p->m_tGann.v.size(), 1u);
        EXPECT_EQ(p->m_tGann.v[0].iRising, 0);
        // The conversion is already done while the store is open: the old key is gone and the new
        // one is there. The file on disk is looked at after the store has been destroyed.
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
    // The last field is the number of whole entries to be read. An entry cut in the middle is
    // dropped, those before it stay. A count in the text is a limit and not a promise: the huge
    // Gann count must lead neither to a huge allocation nor to more than the one entry present. A
    // line announcing 2147483647 parallel points without having them is dropped as a whole.
    const Row rows[] = {
        {"直線二代", "2 " + t2 + " 90 " + t8 + " 95 15 0  " + t2 + " 91 ", 1},
        {"直線二代", "x 1 2 3", 0},
        {"直線二代", "1 " + t2 + " 90 " + t8, 0},
        {"甘氏線二代", "3 " + t2 + " 90 1 15 " + t8 + " 91 0", 1},
        {"SHAPE", "2 0 " + t2 + " 90 " + t8 + " 95 15 9", 1},
        // A count above the entries present: the entries there, nothing more.
        {"直線二代", "50 " + t2 + " 90 " + t8 + " 95 15 0  " + t2 + " 91 " + t8 + " 96 15 0  " + t2 + " 92 " + t8 +
                         " 97 15 0  ",
         3},
        {"直線二代", "1 " + t2 + " 90 " + t8 + " 95 15 2147483647 " + t2 + " 91 ", 0},
        {"甘氏線二代", "9223372036854775807 " + t2 + " 90 1 15 ", 1},
        // Items are words between blanks: numbers glued together or parted by
        // other white space are no items, and the list ends there.
        {"SHAPE", "2 0 " + t2 + " 90 " + t8 + " 95 15  0 " + t2 + " 91 " + t8 + "\f96 15 ", 1},
        {"SHAPE", "2 0 " + t2 + " 90 " + t8 + " 95 15  0 " + t2 + " 91-5 " + t8 + " 96 15 ", 1},
        {"直線二代", "1 " + t2 + "\t90 " + t8 + " 95 15 0  ", 0},
        {"直線二代", "1 " + t2 + "+2x 90 " + t8 + " 95 15 0  ", 0},
        {"SHAPE", "395-44444-45\f44-44\f44-44\f44444\f4", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.sText);
        // Shapes are stored under the plain key with the name of their kind behind it in brackets;
        // the other lists use the plain key.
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

// A list's text cut short (the line of 2330 cut to "=1 179") is traced by
// its key, and LINE.INI is kept as LINE.INI.bad, byte for byte, before the
// save that follows: the write-back of a list marked changed, or any later
// change of the file. A text that reads whole is no damage.
TEST_F(LineIniNode, ATextCutShortIsTracedAndTheFileKeptAsideBeforeItsNextSave) {
    const std::string t2 = std::to_string(m_oDoc.m_vRecords[2].lTime), t8 = std::to_string(m_oDoc.m_vRecords[8].lTime);
    struct Row {
        const char* pszSection;
        std::string sText;
        bool bDamaged;
    };
    // The damaged rows cover a text that ends too early in each section as well as one that is no
    // number at all. The last two are the counter-check: a whole list and an empty text must raise
    // no alarm.
    const Row rows[] = {
        {"直線二代", "1 179", true},
        {"直線二代", "1 " + t2 + " 90 " + t8, true},
        {"直線二代", "x 1 2 3", true},
        {"甘氏線二代", "3 " + t2 + " 90 1 15 " + t8 + " 91", true},
        {"黃金切割線", "1 " + t2 + " 90 " + t8, true},
        {"1/2分割線", "2 " + t2 + " 90 " + t8 + " 95 " + t2, true},
        {"SHAPE", "1 0 " + t2 + " 90", true},
        {"直線二代", "1 " + t2 + " 90 " + t8 + " 95 15 0  ", false},
        {"甘氏線二代", "", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.pszSection) + "=" + r.sText);
        // A copy left by the row before would make the next check succeed without cause.
        std::filesystem::remove(sPath() + ".bad");
        const std::string k = std::string(r.pszSection) == "SHAPE" ? sKey() + "[線段]" : sKey();
        // The second section is there so that the file can be changed later without touching the
        // lists.
        const std::string sFile = "[" + std::string(r.pszSection) + "]\r\n" + k + "=" + r.sText + "\r\n[其他]\r\na=1\r\n";
        vWriteFile(sFile);
        C_TraceCapture trace;
        // The store is built and destroyed in one statement: the building reads the text, the
        // destroying writes back what the reading marked as changed.
        pNode(m_oDoc).reset();  // read, then written back as the store's rules say
        EXPECT_EQ(trace.bHasLineStarting("[Tek] LINE.INI " + sKey()), r.bDamaged);
        // Whatever the write-back did, the next change saves the file.
        ASSERT_TRUE(rLine().pFile()->bSetValue("a", "2", "其他"));
        ASSERT_TRUE(rLine().pFile()->bSave());
        EXPECT_EQ(std::filesystem::exists(sPath() + ".bad"), r.bDamaged);
        if (r.bDamaged) {
            std::ifstream in(sPath() + ".bad", std::ios::binary);
            // The copy must hold the text as it was before any save, with the cut entry still in
            // it.
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), sFile);
        }
    }
}

// A stored shape of any kind, -1 and others outside the known ones too,
// reads as a curve and comes back from a write, key by key, as the same shape.
TEST_F(LineIniNode, ShapesOfEveryStoredKindSurviveAWriteAndAReload) {
    const std::string t2 = std::to_string(m_oDoc.m_vRecords[2].lTime), t8 = std::to_string(m_oDoc.m_vRecords[8].lTime);
    // The fields are those of a curve: three points and the colour 11. A segment has two points,
    // so reading an unknown kind as a segment would leave "t8 99 11" to be taken for the start of
    // the next shape.
    const std::string sTail = " " + t2 + " 90 " + t8 + " 95 " + t8 + " 99 11 ";
    struct Row {
        std::string sKind;
        int iKind;
    };
    // Kind 3 is the curve itself; the others lie outside the known range on both sides, up to the
    // largest int, and are all taken as a curve.
    const Row rows[] = {{"-1", SHAPE_ARC}, {"3", SHAPE_ARC}, {"9", SHAPE_ARC}, {"-7", SHAPE_ARC}, {"2147483647", SHAPE_ARC}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.sKind);
        // Two shapes under the segment's key: one of the kind, a segment after it.
        vWriteFile("[SHAPE]\r\n" + sKey() + "[線段]=2 " + r.sKind + sTail + " 0 " + t2 + " 91 " + t8 + " 96 15 \r\n");
        {
            auto p = pNode(m_oDoc);
            ASSERT_EQ(p->m_tShapes.v.size(), 2u) << "the fields of the first do not start a second";
            EXPECT_EQ(p->m_tShapes.v[0].iKind, r.iKind);
            EXPECT_EQ(p->m_tShapes.v[0].iColour, 11);
            EXPECT_EQ(p->m_tShapes.v[1].iKind, SHAPE_SEGMENT);
            // Reading alone marks nothing, so the flag is set by hand to force the write when the
            // block ends.
            p->m_dwChanged |= LINES_SHAPES;  // written back key by key
        }
        auto q = pNode(m_oDoc);
        ASSERT_EQ(q->m_tShapes.v.size(), 2u);
        std::vector<int> vKinds;
        for (const T_SHAPE& h : q->m_tShapes.v) vKinds.push_back(h.iKind);
        // The two have changed places: the curve has moved from the segment's key to its own, and
        // the segment's key is read first.
        EXPECT_EQ(vKinds, (std::vector<int>{SHAPE_SEGMENT, SHAPE_ARC})) << "each under its kind's key";
        EXPECT_TRUE(q->m_tShapes.v[1].p3 == pt(8, 99));
        q->m_dwChanged = 0;
    }
}

// A line reaches the file with the chart's settings save, so a program that
// ends in the chart keeps it; what is drawn after that is dropped when the
// charts go while the program leaves.
TEST_F(LineIniNode, TheSettingsSaveWritesTheLinesAndLeavingDropsTheRest) {
    vWriteFile("");
    // The manager creates the stores of its boxes through this maker. The setting is global, so it
    // is taken back at the end of the test.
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
        // The save writes the first line while its store is still alive, which is what the look at
        // the disk right after it proves.
        m.vSaveSettings();
        EXPECT_NE(sDisk().find("C_PRICE_INDEXED_CHART<日線>"), std::string::npos) << "written while the chart is open";
        // This line comes after the save and before the charts are dropped, so no write reaches
        // it.
        m.rBox(0).m_pLines->addLine(pt(11, 93), pt(31, 97));
        m.vDropCharts();
    }
    vSetLineStoreMaker(nullptr);
    // Renewing the keeper makes the last store read from disk; lines still held in memory would
    // hide the difference.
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
        // All 60 bars are shown from bar 0, so each point added above lies inside the window.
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

// A box drawn with the lines a test adds, on a cleared screen; the screen's
// pixels and the box's plot are kept.
class LineIniDrawing : public LineIniNode {
protected:
    void TearDown() override {
        // The TV mode is a global setting; left on, it would move the drawings of later tests.
        N_Frame::vSetTVMode(false);
        LineIniNode::TearDown();
    }
    std::vector<uint32_t> vDrawn(const std::function<void(C_LINEMAN_NODE&)>& fnAdd, int iShown = 60,
                                 const std::function<void()>& fnAfter = nullptr) {
        // Each drawing starts from an empty LINE.INI, so two drawings differ by nothing but the
        // lines that fnAdd adds.
        vWriteFile("");
        vSetLineStoreMaker(pMakeLineIniNode);
        std::ofstream(m_sRoot + "/SYSTEM/TEK.INI", std::ios::binary) << "[日  線]\r\n視窗格局=0\r\n視窗_1=0\r\n";
        vDestroyIniKeeper();
        vCreateIniKeeper();
        std::vector<uint32_t> v;
        {
            C_IniRef oTek(sTaskFile("TEK.INI").c_str(), false);
            C_IniRef oLine(sTaskFile("LINE.INI").c_str(), false);
            // The box takes the whole of the current screen, so the helper works for 640x480 as
            // well as for 800x600.
            C_TEK_CHART_MANAGER m(&oTek, &oLine, T_BoxRect{0, 0, m_pScreen->m_nWidth - 1, m_pScreen->m_nHeight - 1});
            m.doc(&m_oDoc);
            C_LINEMAN_NODE* p = m.rBox(0).m_pLines;
            EXPECT_NE(p, nullptr);
            if (!p) return v;
            fnAdd(*p);
            m.vSetWindowAll(0, iShown);
            vClear(0);
            m.vDrawBoxes();
            // fnAfter draws after the boxes and before the pixels are read, so a test can see in
            // which coordinates later drawing lands.
            if (fnAfter) fnAfter();
            // The plot is kept as a side effect; iBarX and the tests that use m_rcPlot need a
            // drawing before them.
            m_rcPlot = m.rBox(0).m_rcPlot;
            for (int y = 0; y < m_pScreen->m_nHeight; ++y)
                for (int x = 0; x < m_pScreen->m_nWidth; ++x) v.push_back(dwAt(x, y));
            // The lines were added just for the picture, so the flags are cleared before the
            // charts go and nothing is written.
            p->m_dwChanged = 0;
            m.vDropCharts();
        }
        vSetLineStoreMaker(nullptr);
        return v;
    }
    // The rows where two drawings differ.
    std::vector<int> vRowsDiffering(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) const {
        // The pixels are stored row by row, so i / w is the row. Comparing with the last entry is
        // enough to list each row once, and the result is in ascending order.
        std::vector<int> v;
        const int w = m_pScreen->m_nWidth;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            if (a[i] != b[i] && (v.empty() || v.back() != int(i) / w)) v.push_back(int(i) / w);
        return v;
    }
    // The pixel x of bar i in the plot when iShown bars are shown from bar 0.
    int iBarX(int i, int iShown) const {
        // The bars have a whole number of pixels and the point lies in the middle of its bar. With
        // 400 pixels and 40 bars a bar is 10 wide, so bar 3 stands at 5 + 30 = 35.
        const int ppb = (m_rcPlot.right - m_rcPlot.left - 1) / iShown;
        return ppb / 2 + ppb * i;
    }

    T_BoxRect m_rcPlot{};
};

// A time zone draws its number at the top of the plot and its line below;
// one right of the plot draws nothing, not even the part of its number that
// would reach into the plot.
TEST_F(LineIniDrawing, AFibonacciZoneRightOfThePlotIsSkipped) {
    // This drawing without lines has to come first, as it also sets the plot that the next lines
    // calculate with.
    const std::vector<uint32_t> vNone = vDrawn([](C_LINEMAN_NODE&) {}, 40);
    const int maxX = m_rcPlot.right - m_rcPlot.left - 2;
    // The search starts at the first bar that is not shown and goes on to the first one whose
    // middle lies right of the plot. The checks below make sure that such a bar exists among the
    // 60.
    int iRight = 40;
    while (iBarX(iRight, 40) <= maxX) ++iRight;
    ASSERT_LT(iRight, 60);
    // Three digits reach 12 pixels to the left of the line. The zone must be close enough for them
    // to enter the plot, or the test would pass without showing anything.
    ASSERT_LE(iBarX(iRight, 40) - 4 * 3, maxX) << "a number drawn there would show in the plot";
    const std::vector<uint32_t> vRight = vDrawn([&](C_LINEMAN_NODE& n) { n.addVerticalLine(pt(iRight, 0), 144, 13); }, 40);
    EXPECT_TRUE(vRight == vNone);
    // The second zone lies inside and proves that the same call does draw there, so the empty
    // result above is not due to the setup.
    const std::vector<uint32_t> vInside = vDrawn([&](C_LINEMAN_NODE& n) { n.addVerticalLine(pt(10, 0), 21, 13); }, 40);
    const std::vector<int> vRows = vRowsDiffering(vNone, vInside);
    ASSERT_FALSE(vRows.empty());
    const int iTop = m_rcPlot.top + 1;
    EXPECT_LE(vRows.front(), iTop + 2) << "the number starts at the top of the plot";
    EXPECT_GE(vRows.back(), m_rcPlot.bottom - 2) << "the line reaches the bottom";
}

// The time zone's line runs from row 5 of the plot to its bottom, through the
// lower half of its number (rows 1-8).
TEST_F(LineIniDrawing, AFibonacciZoneLineStartsAtRowFive) {
    const std::vector<uint32_t> vNone = vDrawn([](C_LINEMAN_NODE&) {}, 40);
    const std::vector<uint32_t> vZone = vDrawn([&](C_LINEMAN_NODE& n) { n.addVerticalLine(pt(10, 0), 21, 13); }, 40);
    const int w = m_pScreen->m_nWidth;
    auto drawn = [&](int x, int y) { return vZone[size_t(y * w + x)] != vNone[size_t(y * w + x)]; };
    // The line's column: the one drawn half-way down the plot.
    const int yMid = (m_rcPlot.top + m_rcPlot.bottom) / 2;
    int xLine = -1;
    for (int x = m_rcPlot.left; x <= m_rcPlot.right; ++x)
        if (drawn(x, yMid)) {
            ASSERT_EQ(xLine, -1) << "one column";
            xLine = x;
        }
    ASSERT_GE(xLine, 0);
    const int y0 = m_rcPlot.top + 1;   // the plot's row 0
    // Rows 5 to 8 lie within the number and 9 to 12 below it, so an unbroken run shows that the
    // line passes through the digits.
    for (int y = y0 + 5; y <= y0 + 12; ++y) EXPECT_TRUE(drawn(xLine, y)) << "row " << y - y0;
    for (int y = y0; y < y0 + 5; ++y)
        EXPECT_EQ(vZone[size_t(y * w + xLine)] == dwPal(13), false) << "no line above row 5: row " << y - y0;
}

// In the TV display mode at 640x480 the plot and its lines lie 40 pixels
// lower, and so does what is drawn after the boxes.
TEST_F(LineIniDrawing, TheTvModeMovesTheLinesAndTheScreenAfterThem40PixelsDown) {
    // SetUp has made an 800x600 screen; it is dropped first, since the shift applies at the lower
    // resolution.
    vDropScreen();
    vScreen("640x480");
    ASSERT_EQ(iGetResolutionClass(), 2);
    // Both points have the value 95, so the line is level and changes a single row, which makes
    // the shift easy to measure.
    auto line = [&](C_LINEMAN_NODE& n) { n.addLine(pt(10, 95), pt(30, 95)); };
    auto mark = [] {
        vSetColor(14);
        vDrawLine(3, 3, 3, 3);
    };
    const std::vector<uint32_t> vNone = vDrawn([](C_LINEMAN_NODE&) {});
    const std::vector<uint32_t> vLine = vDrawn(line);
    const std::vector<int> vRows = vRowsDiffering(vNone, vLine);
    ASSERT_EQ(vRows.size(), 1u) << "a horizontal line";
    // Without the TV mode the mark at (3, 3) is found at its own place, index 3 * 640 + 3.
    EXPECT_TRUE(vDrawn([](C_LINEMAN_NODE&) {}, 60, mark)[size_t(3 * 640 + 3)] == dwPal(14));
    N_Frame::vSetTVMode(true);
    // The empty drawing is made again in the TV mode, because the plot itself has moved and the
    // earlier one would differ everywhere.
    const std::vector<uint32_t> vTvNone = vDrawn([](C_LINEMAN_NODE&) {});
    const std::vector<uint32_t> vTvLine = vDrawn(line);
    EXPECT_EQ(vRowsDiffering(vTvNone, vTvLine), std::vector<int>{vRows[0] + 40});
    // This makes sure that the pixel does not have colour 14 already, so that finding it below is
    // due to the mark.
    ASSERT_FALSE(vTvNone[size_t(43 * 640 + 3)] == dwPal(14));
    const std::vector<uint32_t> vTvMark = vDrawn([](C_LINEMAN_NODE&) {}, 60, mark);
    // The mark drawn at row 3 appears at row 43, moved by 40 just as the line was.
    EXPECT_TRUE(vTvMark[size_t(43 * 640 + 3)] == dwPal(14)) << "the whole screen again, 40 pixels lower";
}

// A point the box cannot place ends the drawing of the lines after it (the
// Gann fans come after the shapes) with a trace line; those before stay,
// and the screen is whole again for what comes next.
TEST_F(LineIniDrawing, APointTheBoxCannotPlaceEndsTheBoxsLines) {
    // Bar 59 plus the largest int cannot be held in an int, so this overshoot gives a point that
    // the box has no place for.
    const int32_t iFar = std::numeric_limits<int32_t>::max();
    auto line = [&](C_LINEMAN_NODE& n) { n.addLine(pt(10, 92), pt(30, 96)); };
    auto fan = [&](C_LINEMAN_NODE& n) { n.addGannLine(T_GANN_LINE{pt(5, 91), 1, 13}); };
    const std::vector<uint32_t> vLine = vDrawn(line);
    const std::vector<uint32_t> vLineAndFan = vDrawn([&](C_LINEMAN_NODE& n) {
        line(n);
        fan(n);
    });
    // The fan must be visible when nothing goes wrong; otherwise its absence below would prove
    // nothing.
    ASSERT_FALSE(vLine == vLineAndFan);
    C_TraceCapture trace;
    const std::vector<uint32_t> vBad = vDrawn(
        [&](C_LINEMAN_NODE& n) {
            line(n);
            // The point that cannot be placed sits between the two: the straight line is drawn
            // before the shapes, the fan after them.
            n.addVerticalLine(pt(59, 0, iFar), 5, 11);
            fan(n);
        },
        60,
        [] {
            vSetColor(14);
            vDrawLine(2, 2, 2, 2);
        });
    EXPECT_TRUE(trace.bHasLineStarting("[Tek] the user lines of a box could not all be drawn"));
    std::vector<uint32_t> vWant = vLine;
    // The expected picture is the one with the line alone plus the single pixel drawn afterwards.
    // That pixel at its own place shows that drawing is no longer limited to the plot.
    vWant[size_t(2 * m_pScreen->m_nWidth + 2)] = dwPal(14);
    EXPECT_TRUE(vBad == vWant);
}

}  // namespace

namespace {

// One of the current box's line lists with the manager's three operations.
struct T_ListSteps {
    const char* pszName;
    void (C_TEK_CHART_MANAGER::*pfnNext)();
    void (C_TEK_CHART_MANAGER::*pfnPrev)();
    bool (C_TEK_CHART_MANAGER::*pfnEmpty)();
    // The function returns a reference to the list's own current index, so a test can set it as
    // well as watch it.
    std::function<size_t&(C_LINEMAN_NODE&)> fnSelection;
    std::function<void(C_LINEMAN_NODE&, size_t)> fnResize;
};

template <class T>
std::pair<std::function<size_t&(C_LINEMAN_NODE&)>, std::function<void(C_LINEMAN_NODE&, size_t)>> tListOf(
    T_LINE_LIST<T> C_TekLineManager::*pList) {
    // The element types of the lists differ, so two closures hide them behind one signature: one
    // for the current index, one that replaces the entries by k default ones. This lets lists of
    // different types stand in one table.
    return {[pList](C_LINEMAN_NODE& n) -> size_t& { return (n.*pList).uCurrent; },
            [pList](C_LINEMAN_NODE& n, size_t k) { (n.*pList).v.assign(k, T{}); }};
}

T_ListSteps tSteps(const char* psz, void (C_TEK_CHART_MANAGER::*n)(), void (C_TEK_CHART_MANAGER::*p)(),
                   bool (C_TEK_CHART_MANAGER::*e)(),
                   std::pair<std::function<size_t&(C_LINEMAN_NODE&)>, std::function<void(C_LINEMAN_NODE&, size_t)>> f) {
    return {psz, n, p, e, f.first, f.second};
}

}  // namespace

// Next wraps from the last entry to the first and stays once past the end;
// previous wraps from the first to the last; the empty tests follow the
// list, and answer false without a line store.
TEST_F(LineIniNode, TheManagerStepsEachLineListOfTheCurrentBox) {
    using M = C_TEK_CHART_MANAGER;
    const T_ListSteps aLists[] = {
        tSteps("Gann", &M::vNextGannLine, &M::vPrevGannLine, &M::bNoGannLines, tListOf(&C_TekLineManager::m_tGann)),
        tSteps("shapes", &M::vNextShape, &M::vPrevShape, &M::bNoShapes, tListOf(&C_TekLineManager::m_tShapes)),
        tSteps("golden", &M::vNextGoldenLinear, &M::vPrevGoldenLinear, &M::bNoGoldenLinear,
               tListOf(&C_TekLineManager::m_tGolden)),
        tSteps("golden log", &M::vNextGoldenLog, &M::vPrevGoldenLog, &M::bNoGoldenLog,
               tListOf(&C_TekLineManager::m_tGoldenLog)),
        tSteps("half", &M::vNextHalfLinear, &M::vPrevHalfLinear, &M::bNoHalfLinear, tListOf(&C_TekLineManager::m_tHalf)),
        tSteps("half log", &M::vNextHalfLog, &M::vPrevHalfLog, &M::bNoHalfLog, tListOf(&C_TekLineManager::m_tHalfLog)),
    };
    vWriteFile("");
    std::ofstream(m_sRoot + "/SYSTEM/TEK.INI", std::ios::binary) << "[日  線]\r\n視窗格局=0\r\n視窗_1=0\r\n";
    vDestroyIniKeeper();
    vCreateIniKeeper();
    C_IniRef oTek(sTaskFile("TEK.INI").c_str(), false);
    C_IniRef oLine(sTaskFile("LINE.INI").c_str(), false);
    {
        // Without a LINE.INI reference the boxes get no line store. Stepping must then do nothing,
        // and the empty tests answer false although there is no line.
        C_TEK_CHART_MANAGER oBare(&oTek, nullptr, T_BoxRect{0, 0, 799, 599});
        for (const T_ListSteps& l : aLists) {
            EXPECT_FALSE((oBare.*l.pfnEmpty)()) << l.pszName << ": no store";
            (oBare.*l.pfnNext)();
            (oBare.*l.pfnPrev)();
        }
        EXPECT_FALSE(oBare.bNoStraightLines());
    }
    // The maker is set just now, after the manager without stores is gone; the next manager needs
    // it before its boxes are made.
    vSetLineStoreMaker(pMakeLineIniNode);
    {
        C_TEK_CHART_MANAGER m(&oTek, &oLine, T_BoxRect{0, 0, 799, 599});
        m.doc(&m_oDoc);
        C_LINEMAN_NODE* p = m.rBox(m.iCurrentBox()).m_pLines;
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(m.bNoStraightLines());
        for (const T_ListSteps& l : aLists) {
            SCOPED_TRACE(l.pszName);
            // The reference stays good through the calls of fnResize, which replace the entries
            // and leave the index alone.
            size_t& u = l.fnSelection(*p);
            EXPECT_TRUE((m.*l.pfnEmpty)());
            (m.*l.pfnNext)();
            (m.*l.pfnPrev)();
            EXPECT_EQ(u, 0u) << "an empty list stays";
            l.fnResize(*p, 3);
            EXPECT_FALSE((m.*l.pfnEmpty)());
            u = 1;
            std::vector<size_t> vSeen;
            // From 1 the steps go to 2, wrap to 0, wrap back to 2 and then go down to 1 and 0, so
            // both ends of the list are crossed.
            for (auto pfn : {l.pfnNext, l.pfnNext, l.pfnPrev, l.pfnPrev, l.pfnPrev}) {
                (m.*pfn)();
                vSeen.push_back(u);
            }
            EXPECT_EQ(vSeen, (std::vector<size_t>{2, 0, 2, 1, 0}));
            // Index 3 is one past the last of three entries. Next leaves it there, while previous
            // leads back to the last entry, 2.
            u = 3;
            (m.*l.pfnNext)();
            EXPECT_EQ(u, 3u) << "past the end: next does nothing";
            (m.*l.pfnPrev)();
            EXPECT_EQ(u, 2u);
            // The list is emptied and its index put back to 0, so each row leaves the box as it
            // found it.
            l.fnResize(*p, 0);
            u = 0;
        }
        m.vDropCharts();
    }
    vSetLineStoreMaker(nullptr);
}
