// The shared user-line stores of the boxes and the trend-line alarms the
// chart manager writes: one store per chart class, commodity and display
// name in one view, counted by its boxes; the alarm's period from the
// document's section, its key text and description, and the condition in
// the alarm settings.
#include "support/TestCharts.h"
#include "support/ChartTestScreen.h"

#include "chart/framework/ChartManager.h"
#include "chart/framework/ChartRegistry.h"
#include "chart/framework/LineStores.h"
#include "chart/framework/TekLineManager.h"
#include "chart/framework/TrendLineAlarm.h"
#include "foundation/AppFolders.h"
#include "shell/IniRef.h"

#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// The document's title picks both the settings section and the alarm period, so tests need to
// change it after construction.
class C_TitledDoc : public C_FakeTekDoc {
public:
    using C_FakeTekDoc::C_FakeTekDoc;
    void vTitle(const std::string& s) { m_sTitle = s; }
};

// The stores the maker made and deleted.
struct T_StoreCounts {
    int iMade = 0;
    int iDeleted = 0;
};
// Counts through a reference, so the T_StoreCounts must outlive every store made with it.
class C_CountedStore : public C_LINEMAN_NODE {
public:
    C_CountedStore(T_StoreCounts& r, C_TEK_CHART_MANAGER* m, const std::string& c, const C_Commodity& o,
                   const std::string& n, const C_TEK_DOC* d)
        : C_LINEMAN_NODE(m, c, o, n, d), m_r(r) {
        ++m_r.iMade;
    }
    ~C_CountedStore() override { ++m_r.iDeleted; }
    T_StoreCounts& m_r;
};

class LineStores : public C_ChartRootTest {
protected:
    void SetUp() override {
        C_ChartRootTest::SetUp();
        vScreen("800x600");
        m_oDoc.m_vRecords = testcharts::vTestBars(60);
        // The maker captures this fixture and reads m_bThrow on each call, so a test can switch
        // the failure on and off between two openings.
        vSetLineStoreMaker([this](C_TEK_CHART_MANAGER* m, const std::string& c, const C_Commodity& o,
                                  const std::string& n, const C_TEK_DOC* d) -> std::unique_ptr<C_LINEMAN_NODE> {
            if (m_bThrow) throw std::bad_alloc();
            return std::make_unique<C_CountedStore>(m_tCounts, m, c, o, n, d);
        });
    }
    void TearDown() override {
        // The managers go first: they were given plain pointers to the settings in m_vTek, and
        // closing them deletes counted stores, which still write to m_tCounts.
        m_vManagers.clear();
        m_vTek.clear();
        // The maker points to this fixture and the session to an object local to a test, so
        // neither may stay installed for the next test.
        vSetLineStoreMaker(nullptr);
        vSetAlarmManagerSession(nullptr);
        C_ChartRootTest::TearDown();
    }
    // A manager over a TEK.INI whose section holds the text, the document stepped in.
    C_TEK_CHART_MANAGER& rManager(const std::string& sSection, C_TEK_DOC* pDoc = nullptr) {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the keeper is made anew and reads it.
        std::ofstream(m_sRoot + "/SYSTEM/TEK.INI", std::ios::binary) << "[日  線]\r\n" << sSection;
        vDestroyIniKeeper();
        vCreateIniKeeper();
        // Each manager gets its own settings reference, and earlier ones stay alive, so one test
        // can hold several managers at once. The unique_ptr keeps the address fixed when the
        // vector grows.
        m_vTek.push_back(std::make_unique<C_IniRef>(sTaskFile("TEK.INI").c_str(), false));
        m_vManagers.push_back(
            std::make_unique<C_TEK_CHART_MANAGER>(m_vTek.back().get(), nullptr, T_BoxRect{0, 0, 799, 599}));
        // The document is set last: this fills the boxes, and with them opens their line stores.
        m_vManagers.back()->doc(pDoc ? pDoc : &m_oDoc);
        return *m_vManagers.back();
    }

    C_TitledDoc m_oDoc{oTestCommodity(1)};
    // Declared before m_vTek and m_vManagers, and so destroyed after them: the stores' destructors
    // still count here.
    T_StoreCounts m_tCounts;
    bool m_bThrow = false;
    std::vector<std::unique_ptr<C_IniRef>> m_vTek;
    std::vector<std::unique_ptr<C_TEK_CHART_MANAGER>> m_vManagers;
};

// Layout 1 has two boxes, and chart 6 is KD, so both boxes ask for the same store.
constexpr const char* kTwoKd = "視窗格局=1\r\n視窗_1=6\r\n視窗_2=6\r\n";

TEST_F(LineStores, TwoKdBoxesShareOneStoreThatLivesUntilTheLastOneCloses) {
    C_TEK_CHART_MANAGER& m = rManager(kTwoKd);
    ASSERT_EQ(m.iBoxCount(), 2);
    ASSERT_EQ(m.rBox(0).pChart()->sGetName(), "KD");
    C_LINEMAN_NODE* p = m.rBox(0).m_pLines;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(m.rBox(1).m_pLines, p);
    EXPECT_EQ(p->m_iRefCount, 2);
    EXPECT_EQ(m_tCounts.iMade, 1);
    // A line drawn through one box is the other box's.
    T_CHART_POINT a{m_oDoc.m_vRecords[3].lTime, 0, 40}, b{m_oDoc.m_vRecords[9].lTime, 0, 60};
    // Both points carry times of existing bars, which addLine needs to accept them.
    ASSERT_TRUE(m.rBox(1).m_pLines->addLine(a, b));
    EXPECT_EQ(m.rBox(0).m_pLines->m_tLines.v.size(), 1u);
    // Box 2 shows RSI: the KD store stays for box 1.
    m.vMoveCurrentBox(1);
    m.vSetChartId(5);
    EXPECT_EQ(m.rBox(0).m_pLines, p);
    // Only box 1 still holds the KD store, so the count drops from 2 to 1 and p stays valid.
    EXPECT_EQ(p->m_iRefCount, 1);
    EXPECT_EQ(m_tCounts.iDeleted, 0);
    EXPECT_NE(m.rBox(1).m_pLines, p);
    // Box 1 shows RSI too: the KD store goes, the RSI store is shared.
    m.vMoveCurrentBox(-1);
    m.vSetChartId(5);
    // The last holder has let go, so p is dangling from here on and may not be read again.
    EXPECT_EQ(m_tCounts.iDeleted, 1);
    EXPECT_EQ(m.rBox(0).m_pLines, m.rBox(1).m_pLines);
    EXPECT_EQ(uLineStoreCount(), 1u);
}

TEST_F(LineStores, TheSameChartInTwoScreensGetsTwoStores) {
    C_TEK_CHART_MANAGER& a = rManager(kTwoKd);
    C_TEK_CHART_MANAGER& b = rManager(kTwoKd);
    // Class, commodity and name are equal here; the manager alone makes the difference.
    EXPECT_NE(a.rBox(0).m_pLines, b.rBox(0).m_pLines);
    EXPECT_EQ(uLineStoreCount(), 2u);
    m_vManagers.clear();
    EXPECT_EQ(uLineStoreCount(), 0u);
    EXPECT_EQ(m_tCounts.iDeleted, 2);
}

TEST_F(LineStores, AnotherCommodityGetsAnotherStore) {
    C_TitledDoc oOther{oTestCommodity(2)};
    oOther.m_vRecords = m_oDoc.m_vRecords;
    C_TEK_CHART_MANAGER& m = rManager("視窗格局=0\r\n視窗_1=6\r\n");
    // Opening by hand adds a holder to the store of box 1, so it needs its own close below;
    // without it the store would outlive its box.
    C_LINEMAN_NODE* p = openLineManager(&m, m.rBox(0).pChart());
    EXPECT_EQ(p, m.rBox(0).m_pLines) << "the same chart again: counted";
    closeLineManager(p);
    const C_IniSection oSection(*m_vTek.back(), "日  線~圖1");
    T_ChartBuild tBuild;
    tBuild.iChartId = 6;
    tBuild.pDoc = &oOther;
    tBuild.pSection = &oSection;
    tBuild.sName = "KD";
    // Built by hand over the other document, as the manager's boxes all show m_oDoc.
    testcharts::C_TestLineChart oChart(tBuild, 2);
    C_LINEMAN_NODE* q = openLineManager(&m, &oChart);
    ASSERT_NE(q, nullptr);
    EXPECT_NE(q, m.rBox(0).m_pLines);
    closeLineManager(q);
    // The first close dropped the only holder and freed the store, so this one can go by the
    // pointer's value alone and must not read through it.
    closeLineManager(q);  // not in the list any more: ignored
    EXPECT_EQ(uLineStoreCount(), 1u);
}

TEST_F(LineStores, AMakerThatThrowsGivesNoStoreAndKeepsTheListUsable) {
    C_TraceCapture oTrace;
    // Set before the manager is made, because the boxes open their stores while the document steps
    // in.
    m_bThrow = true;
    C_TEK_CHART_MANAGER& m = rManager(kTwoKd);
    // A box without a store is a valid state: the manager comes up all the same.
    EXPECT_EQ(m.rBox(0).m_pLines, nullptr);
    EXPECT_TRUE(oTrace.bHasLineStarting("openLineManager error, line["));
    m_bThrow = false;
    // The box still has no store, so this one is held by p alone and closed by hand.
    C_LINEMAN_NODE* p = openLineManager(&m, m.rBox(0).pChart());
    EXPECT_NE(p, nullptr) << "the lock was released";
    closeLineManager(p);
}

TEST(TrendLineAlarm, ThePeriodOfTheSection) {
    struct Row {
        const char* pszSection;
        bool bAlarm;
        int iKind, iMultiplier;
    };
    // Kind 1 is one-minute bars, 2 five-minute, 3 day, 4 week and 5 month bars, and the multiplier
    // counts them. 15 minutes are 3 five-minute bars and 30 are 6, but 7 is not divisible by five
    // and stays 7 one-minute bars. Quarters and years have no alarm period.
    const Row rows[] = {
        {"15分線", true, 2, 3}, {"10日線", true, 3, 10}, {"日  線", true, 3, 1}, {"季  線", false, 0, 0},
        {"年  線", false, 0, 0}, {"一分線", true, 1, 1},  {"五分線", true, 2, 1}, {"30分線", true, 2, 6},
        // One-minute counts five does not divide stay one-minute bars.
        {"7分線", true, 1, 7},   {"3分線", true, 1, 3},   {"週  線", true, 4, 1}, {"2週線", true, 4, 2},
        {"月  線", true, 5, 1},  {"3 月線", true, 5, 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.pszSection);
        int32_t k = -1, n = -1;
        EXPECT_EQ(bTrendAlarmPeriod(r.pszSection, k, n), r.bAlarm);
        // Without a period the two outputs are not checked, so a caller may use them only after
        // true.
        if (!r.bAlarm) continue;
        EXPECT_EQ(k, r.iKind);
        EXPECT_EQ(n, r.iMultiplier);
    }
}

TEST(TrendLineAlarm, KeyTextAndDescription) {
    T_TREND_ALARM t;
    t.sCode = "2330";
    t.iScreen = 0;
    t.iBox = 1;
    t.p1 = {0x65A0B3C0, 0, 512.5f};
    t.p2 = {0x65A0B3C0, 0, 530.0f};
    t.iPeriodKind = 3;
    t.iMultiplier = 1;
    // Times and overshoots are hexadecimal with at least four digits, and prices have three
    // decimals. The key names the condition in the settings, so a change of format would no longer
    // find the ones already stored.
    EXPECT_EQ(sTrendAlarmKey(t), "2330.0.1.65A0B3C0.0000.512.500.65A0B3C0.0000.530.000.3.1.0");
    EXPECT_EQ(sTrendLineAlarmText(t), "2330 1日突破趨勢線(512.5,530)");
    // A negative overshoot appears as its 32-bit pattern, so -1 becomes FFFFFFFF, and the short
    // time 0x2A is padded to 002A.
    t.p2.iOvershoot = -1;
    t.p1.iTime = 0x2A;
    EXPECT_EQ(sTrendAlarmKey(t), "2330.0.1.002A.0000.512.500.65A0B3C0.FFFFFFFF.530.000.3.1.0");
    struct Row {
        int iPeriod, iMultiplier, iKind;
        const char* pszText;
    };
    // Minutes are multiplied out again: kind 2 with multiplier 3 reads 15分. Alarm kinds 0 and 2
    // give the wording for breaking above the line, 1 and 3 for falling below. A period kind
    // without a unit, such as 8, leaves just the code.
    const Row rows[] = {
        {2, 3, 1, "2330 15分跌破趨勢線(512.5,530)"}, {1, 7, 2, "2330 7分突破趨勢線(512.5,530)"},
        {4, 2, 3, "2330 2週跌破趨勢線(512.5,530)"},  {5, 1, 0, "2330 1月突破趨勢線(512.5,530)"},
        {8, 1, 0, "2330"},
    };
    for (const Row& r : rows) {
        t.iPeriodKind = r.iPeriod;
        t.iMultiplier = r.iMultiplier;
        t.iAlarmKind = r.iKind;
        EXPECT_EQ(sTrendLineAlarmText(t), r.pszText);
    }
    // Rounded to three decimals, after which trailing zeros and a bare decimal point are dropped.
    EXPECT_EQ(sTrimmedValue(12.3456f), "12.346");
    EXPECT_EQ(sTrimmedValue(530.0f), "530");
}

// The alarm settings: groups of conditions by name.
class C_SessionSpy : public I_AlarmManagerSession {
public:
    bool bOpenSession() override { return m_bOpens; }
    void vFreeSession() override { ++m_iFreed; }
    bool bLoadSettings() override { return m_bLoads; }
    void vSaveSettings() override { ++m_iSaves; }
    int iGroupCount() override { return static_cast<int>(m_vTypes.size()); }
    int iGroupType(int g) override { return m_vTypes[g]; }
    int iAddGroup(const std::string& s, int t) override {
        m_vNames.push_back(s);
        m_vTypes.push_back(t);
        m_vConditions.emplace_back();
        return iGroupCount() - 1;
    }
    int iFindCondition(int g, const std::string& s) override {
        for (size_t i = 0; i < m_vConditions[g].size(); ++i)
            if (m_vConditions[g][i] == s) return static_cast<int>(i);
        return -1;
    }
    // Only names are kept: no condition reads back as a line.
    int iConditionCount(int) override { return 0; }
    bool bReadCondition(int, int, T_STORED_ALARM_CONDITION&) override { return false; }
    int iAddCondition(int g, const std::string& k, const std::string& s) override {
        EXPECT_EQ(k, "趨勢線");
        m_vConditions[g].push_back(s);
        return static_cast<int>(m_vConditions[g].size()) - 1;
    }
    void vRemoveConditionsByName(int g, const std::string& s) override {
        auto& v = m_vConditions[g];
        v.erase(std::remove(v.begin(), v.end(), s), v.end());
    }
    void vSetConditionStocks(int, int, const std::vector<std::string>& v) override { m_vStocks = v; }
    // Packs kind and multiplier into one number for comparing: kind 2 with multiplier 3 is 203.
    void vSetConditionPeriod(int, int, int k, int n) override { m_iPeriod = k * 100 + n; }
    void vSetConditionArgs(int, int, const std::vector<double>& v) override { m_vArgs = v; }
    void vSetAlarmMode(int, int, const std::string& s) override { m_sMode = s; }
    void vSetConditionNote(int, int, const std::string& s) override { m_sNote = s; }
    void vSetConditionComment(int, int, const std::string& s) override { m_sComment = s; }

    bool m_bOpens = true, m_bLoads = true;
    int m_iFreed = 0, m_iSaves = 0, m_iPeriod = 0;
    // Neither starting group has type 1, the type of the trend-line group, so the first alarm
    // written has to add it as group 2.
    std::vector<int> m_vTypes{0, 2};
    std::vector<std::string> m_vNames{"自選", "基本"};
    std::vector<std::vector<std::string>> m_vConditions{{}, {}};
    std::vector<std::string> m_vStocks;
    std::vector<double> m_vArgs;
    std::string m_sMode, m_sNote, m_sComment;
};

TEST_F(LineStores, AnAlarmAddedTwiceIsOneConditionAndRemovingDeletesIt) {
    C_SessionSpy s;
    vSetAlarmManagerSession(&s);
    m_oDoc.vTitle("15分線");
    C_TEK_CHART_MANAGER& m = rManager(kTwoKd);
    T_TREND_ALARM e;
    e.p1 = {m_oDoc.m_vRecords[3].lTime, 0, 40.5f};
    e.p2 = {m_oDoc.m_vRecords[9].lTime, 2, 61.25f};
    e.iAlarmKind = 1;
    m.vWriteTrendAlarm(e, 0);
    // The same line gives the same key, so the second write finds the condition and must not add
    // another.
    m.vWriteTrendAlarm(e, 0);
    ASSERT_EQ(s.m_vTypes.size(), 3u);
    EXPECT_EQ(s.m_vTypes[2], 1);
    EXPECT_EQ(s.m_vNames[2], "趨勢線設定");
    ASSERT_EQ(s.m_vConditions[2].size(), 1u);
    ASSERT_EQ(m.rTrendLineAlarms().size(), 1u);
    // Refers into the manager's own collection, so t may not be used after the removal further
    // down.
    const T_TREND_ALARM& t = m.rTrendLineAlarms().begin()->second;
    EXPECT_EQ(s.m_vConditions[2][0], sTrendAlarmKey(t));
    // 15分線 is 3 bars of kind 2.
    EXPECT_EQ(t.iPeriodKind * 100 + t.iMultiplier, 203);
    EXPECT_EQ(s.m_iPeriod, 203);
    ASSERT_NE(m.rBox(m.iCurrentBox()).m_pLines, nullptr);
    EXPECT_EQ(t.sClassName, m.rBox(m.iCurrentBox()).m_pLines->m_sClassName) << "the class of the current box's store";
    EXPECT_EQ(t.sClassName, "C_PRICE_INDEXED_CHART") << "15分線 has no section: the K chart of the defaults";
    EXPECT_EQ(t.iBox, 0);
    char sz[24];
    ASSERT_EQ(s.m_vStocks, std::vector<std::string>{std::string("0") + m_oDoc.m_oCommodity.szGetCodeText(sz, sizeof sz)});
    // Time, overshoot and price of each point come first, then the alarm kind. Both prices are
    // exact in binary, so comparing float with double needs no tolerance.
    const std::vector<double> vArgs{double(e.p1.iTime), 0, 40.5, double(e.p2.iTime), 2, 61.25, 1, 0};
    EXPECT_EQ(s.m_vArgs, vArgs);
    EXPECT_EQ(s.m_sMode, "連續警示");
    EXPECT_EQ(s.m_sNote, t.sDescription);
    EXPECT_EQ(s.m_sComment, t.sDescription);
    // One session for each of the two writes, freed even when the condition was already there.
    EXPECT_EQ(s.m_iFreed, 2);
    // A second argument of 1 removes the alarm where 0 adds it, both in the settings and in the
    // manager's collection.
    m.vWriteTrendAlarm(e, 1);
    EXPECT_TRUE(s.m_vConditions[2].empty());
    EXPECT_TRUE(m.rTrendLineAlarms().empty());
    // The trend-line group found again, not made twice.
    m.vWriteTrendAlarm(e, 0);
    EXPECT_EQ(s.m_vTypes.size(), 3u);
}

TEST_F(LineStores, NoAlarmForAQuarterChartAndNoneWrittenWhenTheSettingsDoNotLoad) {
    C_SessionSpy s;
    vSetAlarmManagerSession(&s);
    T_TREND_ALARM e;
    e.p1 = {m_oDoc.m_vRecords[3].lTime, 0, 40.5f};
    e.p2 = {m_oDoc.m_vRecords[9].lTime, 0, 61.25f};
    m_oDoc.vTitle("季  線");
    C_TEK_CHART_MANAGER& m = rManager(kTwoKd);
    m.vWriteTrendAlarm(e, 0);
    EXPECT_TRUE(m.rTrendLineAlarms().empty());
    // A quarter chart has no alarm period, and this is settled before any session is opened.
    EXPECT_EQ(s.m_iFreed, 0) << "no session opened";
    // The title changes after the document has stepped in, and the next write already uses it: the
    // period is worked out anew at each write.
    m_oDoc.vTitle("日  線");
    s.m_bLoads = false;
    m.vWriteTrendAlarm(e, 0);
    EXPECT_EQ(s.m_vTypes.size(), 2u);
    EXPECT_EQ(s.m_iSaves, 0);
    // The session did open and only the loading failed, so it has to be freed although nothing was
    // added or saved.
    EXPECT_EQ(s.m_iFreed, 1) << "the session closed";
}

TEST(LineList, InsertingRemovingAndSteppingKeepTheSelectedEntry) {
    T_LINE_LIST<int> l;
    EXPECT_FALSE(l.bRemoveCurrent());
    l.vInsert(1);  // [1]
    l.vInsert(2);  // [2 1], 2 selected
    EXPECT_EQ(l.v, (std::vector<int>{2, 1}));
    EXPECT_EQ(*l.pCurrent(), 2);
    l.vStep(-1);
    EXPECT_EQ(*l.pCurrent(), 1) << "wraps to the last";
    EXPECT_TRUE(l.bRemoveCurrent());
    EXPECT_EQ(*l.pCurrent(), 2) << "the last removed: the first is selected";
    // Appending also selects the new entry, wherever the selection was before.
    l.vAppend(3);
    EXPECT_EQ(*l.pCurrent(), 3);
}

// A store over a document of bars, every bar a valid point.
class C_PlainStore : public C_LINEMAN_NODE {
public:
    explicit C_PlainStore(const C_TEK_DOC* d) : C_LINEMAN_NODE(nullptr, "C_KCHART", d->m_oCommodity, "", d) {}
};

TEST_F(LineStores, RemovingPointsBeforeTheLineAndAlarmsByExactPoints) {
    C_PlainStore s(&m_oDoc);
    // Takes a bar's index, the price and how many bars the point lies beyond that bar.
    auto pt = [&](int i, float v, int o = 0) { return T_CHART_POINT{m_oDoc.m_vRecords[size_t(i)].lTime, o, v}; };
    ASSERT_TRUE(s.addLine(pt(2, 90), pt(8, 95)));
    EXPECT_FALSE(s.addLine(pt(2, 90), T_CHART_POINT{12345, 0, 1})) << "a time no bar has";
    EXPECT_TRUE(s.addParallelPoint(pt(5, 99)));
    s.m_uCurrentPoint = 0;
    EXPECT_TRUE(s.addParallelPoint(pt(6, 98)));
    ASSERT_EQ(s.m_tLines.v[0].vParallels.size(), 2u);
    // Cleared so that the check below sees just what the removal reports, not what adding the line
    // and its points had set.
    s.m_dwChanged = 0;
    EXPECT_TRUE(s.removeLineOrPoint());
    EXPECT_EQ(s.m_tLines.v[0].vParallels.size(), 1u) << "a point first";
    EXPECT_EQ(s.m_dwChanged, LINES_STRAIGHT);
    EXPECT_TRUE(s.removeLineOrPoint());
    EXPECT_TRUE(s.m_tLines.v[0].vParallels.empty());
    EXPECT_EQ(s.m_tLines.v.size(), 1u);
    EXPECT_TRUE(s.removeLineOrPoint());
    EXPECT_TRUE(s.m_tLines.bEmpty()) << "then the line";
    EXPECT_FALSE(s.removeLineOrPoint());
    // Alarms match on exactly the line's two points.
    ASSERT_TRUE(s.addLine(pt(2, 90), pt(8, 95)));
    // The first alarm differs by 0.001 in one price and matches no line, so the line takes the
    // second one, of kind 1.
    s.setLineAlarms({T_LINE_ALARM{pt(2, 90), pt(8, 95.001f), 0, 0}, T_LINE_ALARM{pt(2, 90), pt(8, 95), 1, 0}}, "C_KCHART");
    EXPECT_EQ(s.m_tLines.v[0].byAlarm, 1);
    int iKind = -1;
    // The kind comes back through the argument. The line's single alarm is then gone, so a second
    // call finds nothing.
    EXPECT_TRUE(s.removeLineAlarm(iKind));
    EXPECT_EQ(iKind, 1);
    EXPECT_FALSE(s.removeLineAlarm(iKind)) << "95.001 is another point";
    // Past the last bar counts from it; before a bar's time is no bar.
    EXPECT_TRUE(s.isValidPoint(pt(59, 1, 3)));
    EXPECT_FALSE(s.isValidPoint(pt(30, 1, 3)));
}

}  // namespace
