// The three institutional investors table screen over the headless surface:
// both markets in one grid with their own result files, the first ranking
// by 總量 and a re-ranking by SPACE on another column, the column bounds
// saved in the settings filtering the rows whatever the selection switch
// says, the column settings dialog's answers, the potential-stock lists of
// Alt+F6, the keys that differ from the frame's, the chart jumps' list type
// and the cells the grid shows against a golden.
#include "screens/statistics/JpTableScreen.h"

#include "support/DialogTestHost.h"
#include "support/StatTableFixture.h"
#include "support/TestOutput.h"
#include "chart/datasource/JpRecordFormat.h"
#include "foundation/KeyCode.h"
#include "display/SurfacePng.h"
#include "download/FileArrReader.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "gui/GridViewEntity.h"
#include "kernel/CommoditySet.h"
#include "lists/Shuttle.h"
#include "lists/StockListFile.h"
#include "platform/Big5.h"
#include "shell/ScreenEntries.h"
#include "shell/ShellServices.h"
#include "shell/SystemConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace N_StatTable;
using N_GUI::T_GuiEvent;
using N_GUI::N_Controls::T_CellInfo;
using N_GUI::N_Controls::T_GridColumn;

namespace {

std::vector<std::string> g_vJpMenus;
int32_t iRecordJpMenu(const std::string& s, int) {
    g_vJpMenus.push_back(s);
    return 0;
}

int32_t g_iJpGroup = -1;
int g_iJpGroupAsked = 0;
int32_t iAnswerJpGroup() {
    ++g_iJpGroupAsked;
    return g_iJpGroup;
}

// The column dialog's answer, what it was asked, and a bound it writes.
int32_t g_iJpColumnAnswer = 1;
bool g_bJpColumnFilters = false;
int32_t iAnswerJpColumns(N_GUI::N_Controls::C_GridView& g, N_GUI::N_Controls::C_GridView::I_Data&, bool bFilters) {
    g_bJpColumnFilters = bFilters;
    if (g_iJpColumnAnswer == 0) {
        // The user keeps 名次 and 外資 only, with a bound on 外資.
        std::vector<T_GridColumn>& v = *g.pGetColumns();
        std::vector<T_GridColumn> vKept;
        for (const T_GridColumn& c : v)
            if (c.DataBinding == "名次" || c.DataBinding == "外資") vKept.push_back(c);
        vKept.back().strMin = "25";
        v = vKept;
    }
    return g_iJpColumnAnswer;
}

bool bJpWholeRange(int32_t iFirst, int32_t iLast, int32_t& iStart, int32_t& iEnd) {
    iStart = iLast;  // backwards: the dialog's caller orders them
    iEnd = iFirst;
    return true;
}

std::vector<int32_t> g_vJpChartCodes;
int32_t g_iJpListTypeInChart = 0;
int32_t g_iJpListTypeInChartAfter = -1;
C_SHUTTLE* g_pJpNav = nullptr;
void vFakeJpChart(const char* pszName) {
    vRegisterEntry(pszName, [](T_EntryCall&) {
        if (g_pJpNav) g_iJpListTypeInChart = g_pJpNav->rActive().m_iListType;
        // The user switched lists in the chart.
        if (g_pJpNav && g_iJpListTypeInChartAfter >= 0) g_pJpNav->iSetListType(g_iJpListTypeInChartAfter);
        if (g_vJpChartCodes.empty()) return 441;
        const int32_t c = g_vJpChartCodes.front();
        g_vJpChartCodes.erase(g_vJpChartCodes.begin());
        return c;
    });
}

class C_RecordingAlarms : public I_BackgroundKernels {
public:
    C_RecordingAlarms() { vSetBackgroundKernels(this); }
    ~C_RecordingAlarms() override { vSetBackgroundKernels(nullptr); }
    bool bAccountsLoaded() override { return true; }
    void vAccountsStep() override {}
    void vRefreshAlarmSettings(const char* psz) override { m_v.push_back(psz); }
    void vAlarmRoutine() override {}
    void vRobotRoutine() override {}
    std::vector<std::string> m_v;
};

void vWriteJpDays(const char* pszCode, const std::vector<T_JP_DATA>& v) {
    const std::string s = C_CommodityFilePath("JP", ".JP").szGetPath(pszCode, 255);
    std::filesystem::create_directories(std::filesystem::path(N_Platform::sNativePath(s)).parent_path());
    ASSERT_TRUE(bWriteLinearFileArr(s, v.data(), static_cast<int>(v.size()), sizeof(T_JP_DATA))) << pszCode;
}

T_JpTableRecord tJpRow(uint16_t wKind, uint16_t wCode, int32_t lForeign, int32_t lTrust, int32_t lDealer, float fRate) {
    T_JpTableRecord r{};
    r.wCode = wCode;
    r.wKind = wKind;
    r.lForeign = lForeign;
    r.lTrust = lTrust;
    r.lDealer = lDealer;
    r.lTotal = lForeign + lTrust + lDealer;
    r.fChangeRate = fRate;
    r.byMark = 1;
    return r;
}

}  // namespace

class JpTableScreenTest : public guitest::C_DialogTest {
protected:
    void SetUp() override {
        C_DialogTest::SetUp();
        std::filesystem::create_directories(m_sRoot + "/SYSTEM");
        g_tConfig.bQuoControl = false;
        g_vJpMenus.clear();
        g_iJpGroup = -1;
        g_iJpGroupAsked = 0;
        g_iJpColumnAnswer = 1;
        g_vJpChartCodes.clear();
        g_iJpListTypeInChartAfter = -1;
        g_pJpNav = &m_nav;
        vSetStatMenuRunner(iRecordJpMenu);
        vSetJpGroupRunner(iAnswerJpGroup);
        vSetJpColumnRunner(iAnswerJpColumns);
        vSetJpDateRunner(bJpWholeRange);
        for (const char* p : {"iTekDayMain", "iTekMin5Main", "iMultiTekMain", "iPQScreenMain"}) vFakeJpChart(p);
        m_ctx.pNavigator = &m_nav;
        m_ctx.iStartDay = 19723;
        m_ctx.iEndDay = 19730;
        // Three listed and two OTC stocks.
        stattest::vInstallNames({{0, 1, "1101", "台泥"}, {0, 2, "2330", "台積電"}, {0, 3, "2603", "長榮"},
                                 {1, 4, "5347", "世界"}, {1, 5, "6488", "環球晶"}});
        m_nav.bInit();
        m_vRows = {tJpRow(0, 1, 100, 10, 5, 2.5f), tJpRow(0, 2, 900, -50, 20, -1.5f), tJpRow(0, 3, -300, 40, 0, 8.0f),
                   tJpRow(1, 4, 50, 60, 70, 0.0f), tJpRow(1, 5, 10, 0, -400, 3.0f)};
    }
    void TearDown() override {
        for (const char* p : {"iTekDayMain", "iTekMin5Main", "iMultiTekMain", "iPQScreenMain"}) vRegisterEntry(p, {});
        vSetStatMenuRunner(nullptr);
        vSetJpGroupRunner(nullptr);
        vSetJpColumnRunner(nullptr);
        vSetJpDateRunner(nullptr);
        N_GUI::N_Controls::vSetGridSelectSwitch(false);
        g_pJpNav = nullptr;
        m_p.reset();
        stattest::vDropNames();
        C_DialogTest::TearDown();
    }
    void vShow(int iKind = 2) {
        m_p = std::make_unique<C_JpTableScreen>();
        ASSERT_TRUE(m_p->bSetData(m_vRows, iKind));
        ASSERT_TRUE(m_p->bShow(&m_ctx, "113-0101", "113-0108"));
        m_p->m_oApp.vAddControl(&m_p->m_aGrid[0]);
        m_p->m_aGrid[0].vSetFocus(true);
        m_p->vFirstRanking();
        m_p->vRedraw();
    }
    int32_t iKey(int32_t k) {
        T_GuiEvent e{};
        e.iKind = N_GUI::GUI_EVENT_KEY;
        e.iCode = k;
        return m_p->iHandleKey(e);
    }
    std::vector<uint16_t> vShown() {
        std::vector<uint16_t> v;
        for (int32_t p = 0; p < m_p->iRowCount(); ++p) v.push_back(+m_p->m_tData.pShownAt(p)->wCode);
        return v;
    }
    std::string sCell(int32_t p, const char* pszItem) {
        T_CellInfo c;
        m_p->m_tOne.pFindItem(pszItem)->vGetCellInfo(m_p->m_tOne.pGetRow(p), &c, false);
        return c.strData;
    }
    T_GridColumn* pColumn(const char* pszBinding) {
        for (T_GridColumn& c : *m_p->m_aGrid[0].pGetColumns())
            if (c.DataBinding == pszBinding) return &c;
        return nullptr;
    }
    std::vector<uint16_t> vListCodes(const char* pszList) {
        C_StockListFile f;
        std::vector<uint16_t> v;
        if (!f.bLoad(-1, pszList)) return v;
        for (const T_StockInfoKeys& k : f.m_vKeys) v.push_back(k.wCode());
        return v;
    }

    T_StatTableContext m_ctx;
    C_SHUTTLE m_nav;
    std::vector<T_JpTableRecord> m_vRows;
    std::unique_ptr<C_JpTableScreen> m_p;
    C_RecordingAlarms m_alarms;
};

TEST_F(JpTableScreenTest, TheFirstDisplayRanksByTotalAndSpaceOnAColumnReRanks) {
    vShow();
    // Totals 115, 870, -260, 180, -390.
    EXPECT_EQ((std::vector<uint16_t>{2, 4, 1, 3, 5}), vShown());
    EXPECT_EQ("   1", sCell(0, "名次"));
    EXPECT_EQ("  1 台積電", sCell(0, "名稱"));
    EXPECT_EQ(m_p->m_sSortColumn, "總量");
    // The title cursor walks right with RIGHT until SPACE sorts by 漲跌幅.
    for (int i = 0; i < 12 && m_p->m_sSortColumn != "漲跌幅"; ++i) {
        iKey(KEY_RIGHT);
        m_p->m_aGrid[0].vSendKey(KEY_SPACE);
    }
    ASSERT_EQ(m_p->m_sSortColumn, "漲跌幅");
    EXPECT_EQ((std::vector<uint16_t>{3, 5, 1, 4, 2}), vShown());
    for (int32_t p = 0; p < 5; ++p) EXPECT_EQ(p + 1, +m_p->m_tData.pShownAt(p)->wRank);
    EXPECT_EQ("   8.00%", sCell(0, "漲跌幅"));
}

// The table's grid keeps the grid engine's own column gap, not the other
// tables' 20 %.
TEST_F(JpTableScreenTest, TheGridKeepsTheEnginesColumnGap) {
    N_GUI::N_Controls::C_GridView tFresh;
    const int32_t iEngineGap = tFresh.m_pEntity->iGetAttribute("欄位間隔比例(%)");
    ASSERT_NE(iEngineGap, 20);
    vShow();
    EXPECT_EQ(m_p->iGridAttribute(0, "欄位間隔比例(%)"), iEngineGap);
}

TEST_F(JpTableScreenTest, AFoundStockTakesTheCursorInTheOneGridShown) {
    vShow();
    // Ranked 2, 4, 1, 3, 5: stock 3 is fourth, stock 5 last.
    for (const auto& [wCode, iRow] : {std::pair{uint16_t{3}, 3}, std::pair{uint16_t{5}, 4}, std::pair{uint16_t{2}, 0}}) {
        ASSERT_TRUE(m_p->bMoveCursorToCode(wCode)) << wCode;
        EXPECT_EQ(m_p->iFocusedGrid(), 0) << wCode;
        EXPECT_EQ(m_p->iGridAttribute(0, "游標位置"), iRow) << wCode;
    }
    EXPECT_FALSE(m_p->bMoveCursorToCode(77));
}

TEST_F(JpTableScreenTest, BoundsSavedInTheSettingsFilterWhateverTheSelectionSwitchSays) {
    vShow();
    // A 名次 range given backwards (lower 3, upper 1) on the grid's column.
    T_GridColumn* pRank = pColumn("名次");
    ASSERT_NE(pRank, nullptr);
    pRank->strMax = "1";
    pRank->strMin = "3";
    ASSERT_TRUE(m_p->bSaveSettings(20));
    EXPECT_EQ(pColumn("名次")->strMax, "3") << "the bounds are put in order";
    EXPECT_EQ(pColumn("名次")->strMin, "1");
    for (bool bSwitch : {false, true}) {
        N_GUI::N_Controls::vSetGridSelectSwitch(bSwitch);
        vShow();
        EXPECT_EQ(m_p->m_iFontSize, 20);
        EXPECT_EQ((std::vector<uint16_t>{2, 4, 1}), vShown()) << bSwitch;
    }
    // ESC saves the settings: the font size chosen stays.
    m_p->m_iFontSize = 16;
    EXPECT_EQ(iKey(KEY_ESC), STAT_LEAVE);
    vShow();
    EXPECT_EQ(m_p->m_iFontSize, 16);
}

TEST_F(JpTableScreenTest, SettingsOfAnotherVersionAreRemovedAndTheDefaultColumnsApply) {
    vShow();
    pColumn("外資")->strMax = "0";
    ASSERT_TRUE(m_p->bSaveSettings(24));
    C_DataSet set;
    ASSERT_TRUE(C_ScreenSetting::bLoadSetting(set));
    C_DataSetTable* t = set.pFindTable("三大法人報價格式");
    ASSERT_NE(t, nullptr);
    for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r) r.tGetCell("紀錄檔版本").vSetString("V0.9");
    ASSERT_TRUE(C_ScreenSetting::bSaveSetting(set));
    vShow();
    EXPECT_EQ(5, m_p->iRowCount());
    EXPECT_TRUE(m_p->m_tData.m_vFilters.empty());
    ASSERT_EQ(m_p->m_aGrid[0].pGetColumns()->size(), 9u);
    EXPECT_EQ((*m_p->m_aGrid[0].pGetColumns())[3].HeaderText, "   法  人,   買賣超");
    C_DataSet after;
    C_ScreenSetting::bLoadSetting(after);
    EXPECT_FALSE(after.bHasTable("三大法人報價格式"));
}

TEST_F(JpTableScreenTest, TheColumnDialogsAnswersAsTheUserLeftIt) {
    vShow();
    N_GUI::N_Controls::vSetGridSelectSwitch(true);
    // Written back: two columns and a lower bound 25 on 外資.
    g_iJpColumnAnswer = 0;
    iKey('-');
    EXPECT_TRUE(g_bJpColumnFilters);
    EXPECT_EQ(m_p->m_aGrid[0].pGetColumns()->size(), 2u);
    EXPECT_EQ((std::vector<uint16_t>{2, 4, 1}), vShown());
    // Cancelled: saved unchanged, a new visit keeps both.
    g_iJpColumnAnswer = 1;
    N_GUI::N_Controls::vSetGridSelectSwitch(false);
    iKey('-');
    EXPECT_FALSE(g_bJpColumnFilters);
    vShow();
    EXPECT_EQ(m_p->m_aGrid[0].pGetColumns()->size(), 2u);
    EXPECT_EQ((std::vector<uint16_t>{2, 4, 1}), vShown());
    // Defaults: the nine columns without bounds, saved.
    g_iJpColumnAnswer = 2;
    iKey('-');
    EXPECT_EQ(m_p->m_aGrid[0].pGetColumns()->size(), 9u);
    EXPECT_EQ(5, m_p->iRowCount());
    vShow();
    EXPECT_EQ(m_p->m_aGrid[0].pGetColumns()->size(), 9u);
    EXPECT_EQ(5, m_p->iRowCount());
}

TEST_F(JpTableScreenTest, AltF6SavesTheShownStocksInDisplayOrderIntoTheChosenGroup) {
    vShow();
    // Another group's list stays as it is.
    {
        C_StockListFile f;
        f.m_sListName = "FS_STK03.dat";
        T_StockInfoKeys k;
        k.vSetCode(77);
        f.vSetGroupKeys({k});
        ASSERT_TRUE(f.bSave("FS_STK03.dat"));
    }
    struct T_Case {
        int32_t iGroup;
        const char* pszList;  // null: nothing written
    };
    for (const T_Case& c : {T_Case{-1, nullptr}, T_Case{100, nullptr}, T_Case{0, "FS_STK.DAT"},
                            T_Case{12, "FS_STK12.dat"}}) {
        g_iJpGroup = c.iGroup;
        m_alarms.m_v.clear();
        iKey(KEY_ALT | KEY_F6);
        if (!c.pszList) {
            EXPECT_TRUE(m_alarms.m_v.empty()) << c.iGroup;
            EXPECT_TRUE(vListCodes("FS_STK.DAT").empty()) << c.iGroup;
            continue;
        }
        EXPECT_EQ((std::vector<uint16_t>{2, 4, 1, 3, 5}), vListCodes(c.pszList)) << c.pszList;
        ASSERT_EQ(m_alarms.m_v.size(), 1u);
        EXPECT_EQ(m_alarms.m_v[0], "潛力股重整中...");
    }
    EXPECT_EQ((std::vector<uint16_t>{77}), vListCodes("FS_STK03.dat"));
    // The OTC rows keep their own kind in the keys.
    C_StockListFile f;
    ASSERT_TRUE(f.bLoad(-1, "FS_STK.DAT"));
    ASSERT_EQ(f.m_vKeys.size(), 5u);
    EXPECT_EQ(f.m_vKeys[1].wKind(), 1);
    EXPECT_EQ(f.m_vKeys[0].wKind(), 0);
    EXPECT_EQ(C_JpTableScreen::sPotentialFile(3), "FS_STK03.dat");
}

TEST_F(JpTableScreenTest, KeysThatDifferFromTheFrameAndTheChartJumpsListType) {
    vShow();
    struct T_Case {
        const char* pszName;
        int32_t iKey;
        int32_t iWant;
    } kCases[] = {
        {"TAB", KEY_TAB, STAT_STAY},       {"INS", KEY_INS, STAT_STAY},
        {"Ctrl+P", KEY_CTRL | 'P', STAT_STAY}, {"Alt+P", KEY_ALT | 'P', STAT_STAY},
        {"Ctrl+Alt+R", KEY_CTRL | KEY_ALT | 'R', STAT_STAY}, {"Ctrl+F1", KEY_CTRL | KEY_F1, STAT_STAY},
        {"closing", KEY_CLOSING, STAT_LEAVE},
    };
    for (const auto& c : kCases) EXPECT_EQ(iKey(c.iKey), c.iWant) << c.pszName;
    EXPECT_FALSE(m_p->m_bHalfScreen) << "TAB changes nothing";
    EXPECT_EQ(g_iBoxPattern, 1) << "Alt+P changes nothing";
    // Both markets: the navigator's list type 35 in the chart.
    g_vJpChartCodes = {144};
    EXPECT_EQ(iKey(KEY_F8), STAT_CHART_EXIT);
    EXPECT_EQ(g_iJpListTypeInChart, 35);
    vShow(1);
    g_vJpChartCodes = {144};
    iKey(KEY_F8);
    EXPECT_EQ(g_iJpListTypeInChart, 2);
    // The popup menu: fourteen items, with A_F6 and '-'.
    iKey(KEY_F1);
    ASSERT_EQ(g_vJpMenus.size(), 1u);
    size_t n = 0;
    for (size_t at = g_vJpMenus[0].find("<Item "); at != std::string::npos; at = g_vJpMenus[0].find("<Item ", at + 1)) ++n;
    EXPECT_EQ(n, 14u);
    EXPECT_NE(g_vJpMenus[0].find("<Item Return='A_F6'      HotKey='A_F6'>全部加入潛力股</Item>"), std::string::npos);
    EXPECT_NE(g_vJpMenus[0].find("<Item Return='-'         HotKey='-'>報價項目設定</Item>"), std::string::npos);
}

// Back from the chart on another list, the stock the jump made current is
// current again with its own kind: a table of both markets is kind 2, which
// is no stock's kind.
TEST_F(JpTableScreenTest, BackFromTheChartOnAnotherListTheRowsStockIsCurrentWithItsOwnKind) {
    for (int iKind : {2, 1, 0}) {
        vShow(iKind);
        int32_t p = 0;
        while (p < m_p->iRowCount() && m_p->m_tData.pShownAt(p)->wKind != (iKind == 0 ? 0 : 1)) ++p;
        ASSERT_LT(p, m_p->iRowCount()) << iKind;
        for (int32_t i = 0; i < p; ++i) iKey(KEY_DOWN);
        const uint16_t wCode = m_p->m_tData.pShownAt(p)->wCode;
        g_vJpChartCodes = {441};
        g_iJpListTypeInChartAfter = 0;
        EXPECT_EQ(iKey(KEY_F8), STAT_STAY) << iKind;
        EXPECT_EQ(m_nav.m_CurStock.tKey.wCode(), wCode) << iKind;
        EXPECT_EQ(m_nav.m_CurStock.tKey.wKind(), iKind == 0 ? 0 : 1) << iKind;
    }
}

// The entry: Q leaves; without 2330's day file no dialog; "C 上市櫃" reads
// both markets, each kind's result file of its own, listed rows first.
TEST_F(JpTableScreenTest, TheEntryReadsBothMarketsIntoOneTable) {
    vScript({{'Q'}});
    EXPECT_EQ(iJpTableMain(m_ctx), 101);
    vScript({{'C'}});
    EXPECT_EQ(iJpTableMain(m_ctx), 101);
    vWriteJpDays("2330", {{19723, 10, 0, 0}, {19730, 20, 0, 0}});
    vWriteJpDays("5347", {{19725, 500, 0, 0}});
    vScript({{'C'}, {27}});
    EXPECT_EQ(iJpTableMain(m_ctx), 101);
    EXPECT_EQ(m_ctx.iStartDay, 19723);
    EXPECT_EQ(m_ctx.iEndDay, 19730);
    EXPECT_EQ(m_nav.rActive().m_iListType, 1);
    const std::vector<uint8_t> vListed = stattest::vFileBytes("JP\\4D0B4D12.TBX");
    const std::vector<uint8_t> vOtc = stattest::vFileBytes("JP\\4D0B4D12.TBO");
    ASSERT_EQ(vListed.size(), 3u * 27);
    ASSERT_EQ(vOtc.size(), 2u * 27);
    T_JpTableRecord r;
    std::memcpy(&r, vOtc.data(), sizeof r);
    EXPECT_EQ(+r.wCode, 4);
    EXPECT_EQ(+r.lTotal, 500);
    EXPECT_TRUE(bTraced("[三大法人分析] 顯示5筆 依總量 第1名0004"));
}

// The net-buy titles are two lines joined by a comma: on the first visit
// (the default columns) and on every visit after ESC saved the user's
// columns, the header reads each line on its own text row of the cell.
TEST_F(JpTableScreenTest, TheTwoLineTitlesStandOnTwoRowsAlsoWithSavedColumns) {
    for (const char* pszVisit : {"the default columns", "the columns ESC saved"}) {
        SCOPED_TRACE(pszVisit);
        vShow();
        const N_GUI::N_Controls::C_GridViewEntity& g = *m_p->m_aGrid[0].m_pEntity;
        const int32_t fs = g.iGetAttribute("字型大小");
        ASSERT_GT(fs, 0);
        ASSERT_FALSE(g.m_tCursor.vBlocks.empty());
        const auto& vCells = g.m_tCursor.vBlocks[0].tHeader.vCells;
        const std::pair<const char*, std::pair<const char*, const char*>> titles[] = {
            {"投信", {"   投  信", "   買賣超"}},
            {"自營商", {"   自營商", "   買賣超"}},
            {"總量", {"   法  人", "   買賣超"}},
            {"外資", {"   外  資", "   買賣超"}},
        };
        for (const auto& [pszBinding, lines] : titles) {
            SCOPED_TRACE(pszBinding);
            const N_GUI::N_Controls::T_GridCell* pCell = nullptr;
            for (const auto& c : vCells)
                if (c.pColumn && c.pColumn->DataBinding == pszBinding) pCell = &c;
            ASSERT_NE(pCell, nullptr) << "the column is shown";
            EXPECT_EQ(pCell->tRect.h, 2 * fs) << "the header is two text rows high";
            ASSERT_EQ(pCell->pColumn->ColorFront2, 0);
            const int iInk = pCell->pColumn->ColorFront1;
            const int n = pCell->tRect.w / (fs / 2);
            EXPECT_EQ(sReadText(pCell->tRect.x, pCell->tRect.y, n, fs, iInk), lines.first);
            EXPECT_EQ(sReadText(pCell->tRect.x, pCell->tRect.y + fs, n, fs, iInk), lines.second);
        }
        // ESC leaves the screen and saves its columns for the next visit.
        EXPECT_EQ(iKey(KEY_ESC), STAT_LEAVE);
    }
}

// What the grid shows after the first ranking, as text: the header and
// every row with its cells' colours, against the checked-in golden
// (tests/screens/statistics/data/jp_table_grid.txt); the frame is kept as
// a PNG in the test output folder.
TEST_F(JpTableScreenTest, TheFirstDisplayMatchesItsGolden) {
    // Capitals of two stocks; the others have none.
    vSetJpCapitalLookup([](const std::string& s) { return s == "2330" ? 25000 : s == "5347" ? 10000 : 0; });
    vShow();
    std::vector<T_GridColumn> vColumns = {m_p->m_aGrid[0].m_pEntity->m_tLeaderColumn};
    for (const auto& c : *m_p->m_aGrid[0].pGetColumns()) vColumns.push_back(c);
    std::string sDump;
    for (const auto& c : vColumns) sDump += " [" + c.HeaderText + "]";
    sDump += "\n";
    for (int32_t r = 0; r < m_p->m_tOne.iGetRowCount(); ++r) {
        for (const auto& c : vColumns) {
            T_CellInfo cell;
            m_p->m_tOne.pFindItem(c.DataBinding)->vGetCellInfo(m_p->m_tOne.pGetRow(r), &cell, false);
            sDump += " [" + cell.strData + "]" + std::to_string(cell.iTextColor);
        }
        sDump += "\n";
    }
    vSetJpCapitalLookup(nullptr);
    bSaveOffScreenPng(*m_pScreen, N_TestSupport::sTestOutputFolder() + "jp_table_first.png");
    std::ofstream(N_TestSupport::sTestOutputFolder() + "jp_table_grid.txt") << N_Platform::sBig5ToUtf8(sDump);
    std::ifstream f(TQ_TEST_DATA_DIR "/jp_table_grid.txt");
    std::string sGolden, sLine;
    while (std::getline(f, sLine)) sGolden += N_Platform::sUtf8ToBig5(sLine) + "\n";
    EXPECT_EQ(N_Platform::sBig5ToUtf8(sDump), N_Platform::sBig5ToUtf8(sGolden));
}
