// The margin trading table screen (191) over the headless surface: the keys
// and their results, the entry's menus and loops, the grids of views 0, 6
// and 7 against their goldens, the market totals panel and the printout.
#include "screens/statistics/TableOIScreen.h"
#include "screens/statistics/TableFile.h"
#include "screens/statistics/TableFileOI.h"

#include "support/DialogTestHost.h"
#include "support/TraceCapture.h"
#include "support/StatTableFixture.h"
#include "support/TestOutput.h"
#include "display/LinePrinter.h"
#include "display/MessageBoxes.h"
#include "display/SurfacePng.h"
#include "frame/ScreenHelpers.h"
#include "gui/GridViewEntity.h"
#include "download/OIBroDB.h"
#include "history/HisKinds.h"
#include "history/RingFile.h"
#include "history/RingFileFormat.h"
#include "lists/Shuttle.h"
#include "platform/Big5.h"
#include "screens/statistics/MarginTotalsPanel.h"
#include "screens/statistics/TablePrinterOI.h"
#include "shell/ScreenEntries.h"
#include "shell/SystemConfig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace N_StatTable;
using N_GUI::T_GuiEvent;
using N_GUI::N_Controls::T_CellInfo;

namespace {

// The day number must fit the records' 16-bit day field; the largest day used in the tests,
// kOIDay0 + 40 = 20040, stays below 32767.
constexpr int32_t kOIDay0 = 20000;

// The date dialog's answers: cancel, or the whole range it was offered.
bool g_bOIConfirm = true;
// Counts calls of the fake dialog whether it confirms or cancels, so a test can tell that no
// dialog opened from one that was cancelled.
int g_iOIDialogs = 0;
int32_t g_iOIOfferedFirst = -1;
// Installed through vSetOIDateRunner in place of the real dialog. It fills in both ends even when
// it answers cancel, so a caller has to go by the return value and not by whether the dates
// changed.
bool bOIAnswer(int32_t iFirst, int32_t iLast, int32_t& iStart, int32_t& iEnd) {
    ++g_iOIDialogs;
    g_iOIOfferedFirst = iFirst;
    iStart = iLast;  // backwards: the dialogs order them
    iEnd = iFirst;
    return g_bOIConfirm;
}

// The codes the chart entries will return, taken from the front. All four fake entries draw on
// this one queue, so the order of the calls decides who gets which code, not the entry's name.
std::vector<int32_t> g_vOICharts;
// Registers a chart entry that opens nothing and returns the next queued code. With the queue
// empty it returns 191, this screen's own code, which keeps the table open; a queued 144 makes the
// table leave.
void vFakeOIChart(const char* pszName) {
    vRegisterEntry(pszName, [](T_EntryCall&) {
        if (g_vOICharts.empty()) return 191;
        const int32_t c = g_vOICharts.front();
        g_vOICharts.erase(g_vOICharts.begin());
        return c;
    });
}

// One day of a stock's margin ring. Only the balance in auD[3] varies between days; auD[4] stays
// zero from the value initialisation, and the flags are filled with blanks because blank, not
// zero, is the empty mark.
T_OIRecord tOIDay(int iDay, uint32_t uMoneyRemain) {
    T_OIRecord r{};
    r.sDay = static_cast<int16_t>(iDay);
    r.uA = 100;
    r.uB = 5000;
    r.uC = 3;
    r.auD[0] = 10;
    r.auD[1] = 4;
    r.auD[2] = 1;
    r.auD[3] = uMoneyRemain;
    r.auD[5] = 3;
    r.auD[6] = 6;
    r.auD[7] = 2;
    r.auD[8] = 50;
    std::memset(r.acFlag, ' ', sizeof r.acFlag);
    return r;
}

// Writes one record per day, with the balance growing by 10: for days 20000 and 20001 it is 700
// and then 710. The ASSERT needs a void function and returns from this helper alone, so the
// calling test goes on after a failure.
void vWriteStockRing(const char* pszCode, const std::vector<int>& vDays) {
    std::vector<T_OIRecord> v;
    for (size_t i = 0; i < vDays.size(); ++i) v.push_back(tOIDay(vDays[i], 700 + 10 * static_cast<uint32_t>(i)));
    C_FILE_OI f;
    ASSERT_EQ(f.iWriteFile(pszCode, static_cast<int>(v.size()), v.data()), static_cast<int>(v.size())) << pszCode;
}

// A market record: the day and the values at the offsets given.
std::vector<uint8_t> vMarketDay(int iDay, std::initializer_list<std::pair<int, uint32_t>> l) {
    // A record is 124 bytes with the day in the first two. Offsets are not checked, so a 4-byte
    // value may start at 120 at the latest.
    std::vector<uint8_t> v(124, 0);
    const int16_t d = static_cast<int16_t>(iDay);
    std::memcpy(v.data(), &d, 2);
    // The values are copied as bytes because offsets such as 14 and 26 are not multiples of four,
    // where a write through a uint32_t pointer would be misaligned.
    for (const auto& [o, x] : l) std::memcpy(v.data() + o, &x, 4);
    return v;
}

// Joins the days into one buffer, since iWriteFile takes contiguous records. The count passed is
// in records, not bytes, so each day must have the full length that vMarketDay gives it.
void vWriteMarketRing(const char* pszCode, const std::vector<std::vector<uint8_t>>& vDays) {
    std::vector<uint8_t> v;
    for (const auto& d : vDays) v.insert(v.end(), d.begin(), d.end());
    C_FILE_OI f;
    const int n = static_cast<int>(vDays.size());
    ASSERT_EQ(f.iWriteFile(pszCode, n, v.data()), n) << pszCode;
}

// Fills the daily price history, a different store from the margin rings: the totals panel needs
// both. Only the key and value 4 are set, the rest stays zero, and each write must report one
// record.
void vWriteMarketDays(const char* pszCode, const std::vector<std::pair<int, uint32_t>>& vDays) {
    KIV::DayHisFile f(false);
    ASSERT_TRUE(f.bOpen(pszCode));
    for (const auto& [d, vol] : vDays) {
        KIV::CommonRecord<short, 11> r{};
        r.m_Key = static_cast<int16_t>(d);
        r.m_aValue[4] = vol;
        ASSERT_EQ(f.iWrite(r), 1);
    }
    f.vClose();
}

// Takes the printer's place for as long as the object lives: the constructor installs it and the
// destructor removes it, so it must be created before vPrint and there can be one at a time.
class C_OIRecordingPrinter : public I_PrintBackend {
public:
    C_OIRecordingPrinter() { vSetPrintBackend(this); }
    ~C_OIRecordingPrinter() override { vSetPrintBackend(nullptr); }
    bool bStartJob(const std::string&) override { return true; }
    void vStartPage() override {}
    // The text is kept in the order it is drawn and the positions are dropped, so a test can
    // address printed lines by index.
    void vTextOut(int, int, const std::string& s) override { m_vText.push_back(s); }
    void vEndPage() override {}
    void vEndJob() override {}
    // 2480 by 3508 dots at 300 dots per inch is an A4 page, about 8.27 by 11.69 inches.
    int iPageWidth() override { return 2480; }
    int iPageHeight() override { return 3508; }
    int iResolution() override { return 300; }
    std::vector<std::string> m_vText;
};

}  // namespace

class TableOIScreenTest : public guitest::C_DialogTest {
protected:
    // Builds a small world on disk: a market ring, two stock rings and a lending store, all over
    // the same two days. The base class goes first because m_sRoot is used right after it.
    void SetUp() override {
        C_DialogTest::SetUp();
        std::filesystem::create_directories(m_sRoot + "/SYSTEM");
        g_tConfig.bQuoControl = false;
        g_iBoxPattern = 1;
        // These globals outlive a test, so each one starts again from a confirming dialog, a zero
        // count and an empty chart queue.
        g_bOIConfirm = true;
        g_iOIDialogs = 0;
        g_vOICharts.clear();
        vSetOIDateRunner(bOIAnswer);
        vSetStatMenuRunner([](const std::string&, int) { return int32_t(0); });
        for (const char* p : {"iTekDayMain", "iTekMin5Main", "iMultiTekMain", "iPQScreenMain"}) vFakeOIChart(p);
        // The second number is the code word that tRow takes: 1 is 台泥, 2 is 台積電 and 3 is 鴻海. The
        // fourth stock is in the other market and gives the name table something that a
        // listed-market table must leave out.
        stattest::vInstallNames({{0, 1, "1101", "台泥"}, {0, 2, "2330", "台積電"}, {0, 3, "2317", "鴻海"},
                                 {1, 4, "6488", "環球晶"}});
        m_nav.bInit();
        m_ctx.pNavigator = &m_nav;
        // The market index and two listed stocks hold margin days.
        vWriteMarketRing("1000", {vMarketDay(kOIDay0, {}), vMarketDay(kOIDay0 + 1, {})});
        // 2317 gets no ring on purpose. Reading this range from disk therefore gives two rows, the
        // count that the key test and the entry's trace line expect.
        vWriteStockRing("1101", {kOIDay0, kOIDay0 + 1});
        vWriteStockRing("2330", {kOIDay0, kOIDay0 + 1});
        m_ctx.iStartDay = kOIDay0;
        m_ctx.iEndDay = kOIDay0 + 1;
        // The lending store's days.
        std::filesystem::create_directories(m_sRoot + "/HIS/OOW");
        C_OIBroDB db;
        ASSERT_TRUE(db.bOpen());
        ASSERT_TRUE(db.m_bOpen);
        // Both days go into one transaction, and vCommitAndClose must follow, as the screen opens
        // the store for itself later. The balances are 50 on the first day and 50 + 20001 - 20000
        // = 51 on the second.
        db.bBeginTransaction();
        T_BorrowSum b;
        for (int32_t d : {kOIDay0, kOIDay0 + 1}) {
            b.lDate = d;
            b.dBalance = 50 + d - kOIDay0;
            ASSERT_TRUE(db.bWriteBorrow(b, "1101"));
        }
        db.vCommitAndClose();
    }
    void TearDown() override {
        // An empty function takes the fake's place, so a later test that opens a chart cannot draw
        // from this file's queue.
        for (const char* p : {"iTekDayMain", "iTekMin5Main", "iMultiTekMain", "iPQScreenMain"}) vRegisterEntry(p, {});
        vSetStatMenuRunner(nullptr);
        vSetOIDateRunner(nullptr);
        // The screen goes before the names and the base fixture's surface, so that it does not
        // outlive what its grid draws with.
        m_p.reset();
        stattest::vDropNames();
        C_DialogTest::TearDown();
    }
    // The screen of a view over rows of the given code words.
    void vShow(int iView, const std::vector<T_OIRow>& vRows) {
        // The screen is given a pointer to this member, not a copy. The vector must therefore
        // outlive the screen, and a test can change or check the rows through m_vRows after the
        // screen is shown.
        m_vRows = vRows;
        m_p = std::make_unique<C_TableOIScreen>(iView);
        ASSERT_TRUE(m_p->bSetData(static_cast<int32_t>(m_vRows.size()), &m_vRows, 0));
        ASSERT_TRUE(m_p->bShow(&m_ctx, 0));
        // The tests call iHandleKey directly instead of running the screen's own loop, so the grid
        // is added to the application and given the focus here.
        m_p->m_oApp.vAddControl(&m_p->m_aGrid[0]);
        m_p->m_aGrid[0].vSetFocus(true);
        m_p->vRedraw();
    }
    // The other fields stay zero, since a new T_OIRow is all zero.
    static T_OIRow tRow(uint16_t wCode, int32_t lOffset) {
        T_OIRow r;
        r.wCode = wCode;
        r.lOffset = lOffset;
        return r;
    }
    // Sends one key straight to the screen and returns its result code. Keys read by a dialog or a
    // message while this one is handled come from vScript instead, so the script must be set
    // before the call.
    int32_t iKey(int32_t k) {
        T_GuiEvent e{};
        e.iKind = N_GUI::GUI_EVENT_KEY;
        e.iCode = k;
        return m_p->iHandleKey(e);
    }
    // Every cell of the grid's rows with its colour, and the header.
    std::string sGridDump() {
        // Reads the cells through the shown data source, so the rows come out in the view's sort
        // order. The leader column is not part of pGetColumns and is put in front by hand. The
        // text is Big5 and has to be converted before it is compared with a UTF-8 file.
        N_GUI::N_Controls::C_GridView::I_Data& d = m_p->m_pView->m_tShown;
        std::vector<N_GUI::N_Controls::T_GridColumn> vColumns = {m_p->m_aGrid[0].m_pEntity->m_tLeaderColumn};
        for (const auto& c : *m_p->m_aGrid[0].pGetColumns()) vColumns.push_back(c);
        std::string s = m_p->m_pView->m_sTitle + " | " + m_p->m_pView->m_sDateRange + "\n";
        for (const auto& c : vColumns) s += " [" + c.HeaderText + "]";
        s += "\n";
        for (int32_t r = 0; r < d.iGetRowCount(); ++r) {
            for (const auto& c : vColumns) {
                T_CellInfo cell;
                // The lookup goes by the column's binding, not its header, as the two differ in
                // some views. A binding without an item would give a null pointer here, so each
                // column must name an item that exists.
                d.pFindItem(c.DataBinding)->vGetCellInfo(d.pGetRow(r), &cell, false);
                s += " [" + cell.strData + "]" + std::to_string(cell.iTextColor);
            }
            s += "\n";
        }
        return s;
    }

    T_StatTableContext m_ctx;
    // Order matters for destruction: members go in reverse, so the screen in m_p is destroyed
    // before the rows, the navigator and the context it was given pointers to.
    C_SHUTTLE m_nav;
    std::vector<T_OIRow> m_vRows;
    std::unique_ptr<C_TableOIScreen> m_p;
};

// Each key's result and what it leaves of the view and the rows.
TEST_F(TableOIScreenTest, TheKeysAndTheirResults) {
    // Key codes with modifiers are sums: Alt+P is 1024 + 80 = 1104, and Ctrl+Alt+R is 1024 + 512 +
    // 82 = 1618. A view key returns OI_VIEW_BASE plus the view, so G gives base + 6. G and H ask
    // for dates first, and a cancel there must leave the old view in place.
    struct T_Case {
        const char* pszName;
        int iView;
        int32_t iKey;
        bool bConfirm;                 // the date dialog's answer
        std::vector<int32_t> vCharts;  // the chart entries' codes
        int32_t iWant;
        int iViewAfter;
    } kCases[] = {
        {"ESC: the view menu", 0, 27, true, {}, STAT_LEAVE, 0},
        {"closing", 0, 0xFC19, true, {}, OI_CLOSE, 0},
        {"Ctrl+Alt+R: recompute", 3, 1618, true, {}, STAT_RECOMPUTE, 3},
        {"! confirmed: new rows", 2, '!', true, {}, STAT_NEW_RANGE, 2},
        {"! cancelled", 2, '!', false, {}, STAT_STAY, 2},
        {"A", 5, 'A', true, {}, OI_VIEW_BASE + 0, 0},
        {"b", 0, 'b', true, {}, OI_VIEW_BASE + 1, 1},
        {"F", 0, 'F', true, {}, OI_VIEW_BASE + 5, 5},
        {"G", 0, 'G', true, {}, OI_VIEW_BASE + 6, 6},
        {"G cancelled keeps the view", 0, 'G', false, {}, STAT_STAY, 0},
        {"h", 0, 'h', true, {}, OI_VIEW_BASE + 7, 7},
        {"H cancelled", 4, 'H', false, {}, STAT_STAY, 4},
        {"F8 to 144", 0, 151, true, {144}, STAT_CHART_EXIT, 0},
        {"ENTER back to 191", 0, 13, true, {191}, STAT_STAY, 0},
        {"Alt+P", 0, 1104, true, {}, STAT_STAY, 0},
        {"T", 0, 'T', true, {}, STAT_STAY, 0},
    };
    for (const T_Case& c : kCases) {
        // Each case gets a new screen, because a view key changes m_iView and would spoil the
        // start of the next case.
        vShow(c.iView, {tRow(1, 5), tRow(2, 7)});
        g_bOIConfirm = c.bConfirm;
        g_vOICharts = c.vCharts;
        vScript({{'x'}});  // a key for the panel's wait
        EXPECT_EQ(iKey(c.iKey), c.iWant) << c.pszName;
        EXPECT_EQ(m_p->m_iView, c.iViewAfter) << c.pszName;
        // The two rows are those of 1101 and 2330, the stocks that hold rings for the confirmed
        // range.
        if (c.iWant == STAT_NEW_RANGE || c.iWant >= OI_VIEW_BASE) EXPECT_EQ(m_p->m_nRows, 2) << c.pszName;
    }
}

TEST_F(TableOIScreenTest, NotesLeftRightAndAltPTouchOnlyWhatTheySay) {
    vShow(0, {tRow(1, 5), tRow(2, 7)});
    // Both characters of the key, plain and shifted, advance the notes, hence a count of 2.
    iKey('.');
    iKey('>');
    EXPECT_EQ(m_p->m_pView->m_iNoteCounter, 2);
    // The start value is read instead of assumed, so the checks are about the steps: two to the
    // right give +2, and one back leaves +1.
    const int32_t iTitleCursor = m_p->iGridAttribute(0, "標題游標位置");
    iKey(KEY_RIGHT);
    iKey(KEY_RIGHT);
    EXPECT_EQ(m_p->iGridAttribute(0, "標題游標位置"), iTitleCursor + 2);
    iKey(KEY_LEFT);
    EXPECT_EQ(m_p->iGridAttribute(0, "標題游標位置"), iTitleCursor + 1);
    EXPECT_EQ(m_p->iGridAttribute(0, "游標位置"), 0);  // the row cursor stays
    // One press turns the title colour off. The box pattern, set to 1 in SetUp, must not change
    // along with it.
    iKey(KEY_ALT | 'P');
    EXPECT_FALSE(m_p->m_bTitleColour);
    EXPECT_EQ(g_iBoxPattern, 1);
}

// The margin table has one grid: TAB splits nothing, the second grid
// stays out of the screen and every row stays in the one grid.
TEST_F(TableOIScreenTest, TabKeepsTheOneGridAtFullWidth) {
    vShow(0, {tRow(1, 5), tRow(2, 7), tRow(3, 9)});
    // The width is taken before the key, so the test holds at any screen size. The second grid
    // exists as an object throughout; what counts is that its address is not among the
    // application's controls.
    const int32_t iWidth = m_p->m_aGrid[0].m_iWidth;
    EXPECT_EQ(iKey(9), STAT_STAY);
    EXPECT_FALSE(m_p->m_bHalfScreen);
    for (const N_GUI::C_Control* c : m_p->m_oApp.m_vControls) EXPECT_NE(c, &m_p->m_aGrid[1]) << "the second grid shown";
    EXPECT_EQ(m_p->m_aGrid[0].m_iWidth, iWidth);
}

TEST_F(TableOIScreenTest, RecomputeDeletesTheRangesResultFileOnly) {
    vShow(0, {tRow(1, 5)});
    const std::string sKeep = m_sRoot + "/YLOAN/other.OIC";
    // A result file that does not belong to the range, with the same extension, so that a delete
    // by pattern would be noticed.
    stattest::vPutFile("YLOAN\\other.OIC", "x", 1);
    C_TABLE_FILE_OI f(0);
    std::vector<T_OIRow> v(4);
    T_ResultArray t = T_ResultArray::tOf(v);
    // Computing the results is what leaves the range's file on disk. The four slots in v are more
    // than the two rows need, and the list of files is taken only after this call.
    ASSERT_GT(f.iGetResults(m_ctx.iStartDay, m_ctx.iEndDay, t), 0);
    const auto vBefore = stattest::vFilesIn("YLOAN\\");
    EXPECT_EQ(iKey(1618), STAT_RECOMPUTE);
    const auto vAfter = stattest::vFilesIn("YLOAN\\");
    // The margin rings lie in the same folder and are in both lists. One file fewer therefore
    // means that the range's result went and the rings stayed.
    EXPECT_EQ(vAfter.size() + 1, vBefore.size());
    EXPECT_TRUE(std::filesystem::exists(sKeep));
}

TEST_F(TableOIScreenTest, TheMenuHasItsTwentySixItemsWithTheViewsInASubmenu) {
    const std::string s = sBuildOIMenu();
    // rfind with position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(s.rfind("<Menu>    <Item Return='ESC'", 0), 0u);
    EXPECT_NE(s.find("<Item SubMenu='融資融券統計表'\tHotKey=''>    <Item Return='A'"), std::string::npos);
    // The first closing tag ends the last view's item and the second ends the submenu, which puts
    // F8 back on the top level. The next check is that H is not in the menu, although the screen
    // accepts it as a key.
    EXPECT_NE(s.find("資券相抵</Item></Item>    <Item Return='F8'"), std::string::npos);
    EXPECT_EQ(s.find("Return='H'"), std::string::npos);
    EXPECT_NE(s.find("查詢個股</Item></Menu>"), std::string::npos);
    size_t n = 0;
    // The closing tags do not count, since their slash comes before the word Item.
    for (size_t i = s.find("<Item"); i != std::string::npos; i = s.find("<Item", i + 1)) ++n;
    EXPECT_EQ(n, 25u);  // 26 texts, one of them the submenu's closing tag
}

TEST_F(TableOIScreenTest, ASearchedStockWithoutARowSaysSoUntilAKeyOtherThanTheRelease) {
    vShow(0, {tRow(1, 5)});
    C_TraceCapture trace;
    // The release of the click that started the search would otherwise close the message at once.
    // It has to be skipped, and the wait ends with the x.
    vScript({{MOUSE_LBUTTON_UP}, {'x'}});
    m_p->vShowNoDataOfStock(3);
    EXPECT_TRUE(trace.bHasLineStarting("[融資融券] 無 鴻海 當日資料!!"));
    EXPECT_NE(m_pHost->m_log.find("sleep1000;"), std::string::npos);
    // The cursor moves to a stock that has a row. For code 3, which has a name but no row here,
    // the call returns false.
    EXPECT_TRUE(m_p->bMoveCursorToCode(1));
    EXPECT_FALSE(m_p->bMoveCursorToCode(3));
}

TEST_F(TableOIScreenTest, ANewRangeWithoutRowsKeepsTheTable) {
    vShow(0, {tRow(1, 5), tRow(2, 7)});
    // A marker set in the rows the screen points to. Had the screen read new rows over them before
    // finding the range empty, the 123 would be gone.
    m_vRows[0].lMoneyBuy = 123;
    vWriteMarketRing("1000", {vMarketDay(kOIDay0 + 40, {})});  // no stock has these days
    C_TraceCapture trace;
    vScript({{'x'}});
    EXPECT_EQ(iKey('!'), STAT_STAY);
    EXPECT_TRUE(trace.bHasLineStarting("[融資融券] 請電傳技術分析歷史資料"));
    // The unary plus hands EXPECT_EQ a copy of the value instead of a reference into the row,
    // whose fields may lie at unaligned offsets.
    EXPECT_EQ(+m_vRows[0].lMoneyBuy, 123);
    // The range must stay with the rows it belongs to, so the context keeps its old start day as
    // well.
    EXPECT_EQ(m_ctx.iStartDay, kOIDay0);
}

// One grid at full width: the navigator's list holds every row, and the
// current stock is the cursor row's.
TEST_F(TableOIScreenTest, TheNavigatorGetsEveryRowAndTheCursorRowsStock) {
    vShow(0, {tRow(1, 5), tRow(2, 7), tRow(3, 9)});
    // The cursor attribute counts from 0, so 2 is the third row, whose code word is 3.
    m_p->vSetGridAttribute(0, "游標位置", 2);
    m_p->vSyncNavigator();
    EXPECT_EQ(m_nav.rActive().m_iListType, 1);
    EXPECT_EQ(m_nav.rActive().m_iCount, 3);
    EXPECT_EQ(m_nav.m_CurStock.tKey.wCode(), 3);
}

// The grids of views 0, 6 and 7 over three stocks, as text against the
// goldens tests/screens/statistics/data/oi_table_view<v>.txt.
TEST_F(TableOIScreenTest, ViewsZeroSixAndSevenMatchTheirGoldens) {
    std::vector<T_OIRow> v(3);
    // The steps are chosen to give both signs. The short balance is 580, 490 and 400 against 420
    // before, so two rise and one falls. The lending balance changes by 1020 - 1000 = 20, 1080 -
    // 1100 = -20 and 1260 - 1200 = 60, so view 7, sorted by that change, shows the rows in the
    // order 3, 1, 2.
    for (int i = 0; i < 3; ++i) {
        T_OIRow& r = v[static_cast<size_t>(i)];
        r.wCode = static_cast<uint16_t>(i + 1);
        r.dwTotalVolume = 1000u * static_cast<uint32_t>(i + 1);
        r.lDayTradeVolume = 900 * (i + 1);
        r.dwLimit = 5000;
        r.lOffset = 20 + 15 * i;
        r.lMoneyBuy = 100 + 50 * i;
        r.lMoneySell = 80 - 10 * i;
        r.lMoneyCash = 3;
        r.dwMoneyRemain = 2000u + 300u * static_cast<uint32_t>(i);
        r.dwMoneyBefore = 1900;
        r.lStockSell = 40 + 25 * i;
        r.lStockBuy = 30;
        r.lStockCash = 1;
        r.dwStockRemain = 400u + 90u * static_cast<uint32_t>(2 - i);
        r.dwStockBefore = 420;
        T_OIRow::vPut(r.abPrevBalance, 1000 + 100 * i);
        T_OIRow::vPut(r.abBorrowSold, 30);
        T_OIRow::vPut(r.abBorrowReturn, 10 * i);
        T_OIRow::vPut(r.abBorrowRemain, 1020 + 60 * i * i);
        T_OIRow::vPut(r.abBorrowLimit, 777);
        T_OIRow::vPut(r.abDayTrade, 150 + 10 * i);
    }
    // The mark is seven bytes without a terminating zero. A new row holds zeros there, so it is
    // filled with blanks before one row gets its sign.
    for (T_OIRow& r : v) std::memcpy(r.acMark, "       ", 7);
    std::memcpy(v[1].acMark, " $     ", 7);
    for (int iView : {0, 6, 7}) {
        vShow(iView, v);
        // The picture and the text are written before the comparison, so a failing run leaves its
        // real output to look at or to take over as the new golden.
        const std::string sDump = sGridDump();
        bSaveOffScreenPng(*m_pScreen, N_TestSupport::sTestOutputFolder() + "oi_table_view" + std::to_string(iView) + ".png");
        std::ofstream(N_TestSupport::sTestOutputFolder() + "oi_table_view" + std::to_string(iView) + ".txt") << N_Platform::sBig5ToUtf8(sDump);
        std::ifstream f(std::string(TQ_TEST_DATA_DIR) + "/oi_table_view" + std::to_string(iView) + ".txt");
        // A golden that cannot be opened gives an empty string and so a failed comparison, not a
        // silent pass. The line end is added back to each line, so it does not matter whether the
        // file's last line has one.
        std::string sGolden, sLine;
        while (std::getline(f, sLine)) sGolden += sLine + "\n";
        EXPECT_EQ(N_Platform::sBig5ToUtf8(sDump), sGolden) << "view " << iView;
    }
}

// The entry: Q at the market menu leaves to 101; A, the view menu's A and
// the dates show the listed rows; ESC goes back to the view menu, whose Q
// leaves to 101 with the navigator on list type 1.
TEST_F(TableOIScreenTest, TheEntryGoesThroughTheMarketAndViewMenus) {
    C_TraceCapture trace;
    // Each script is the whole run of one entry call, over all its menus and the table. The first
    // letter answers the market menu and the second the view menu; after that the keys go to the
    // table.
    vScript({{'Q'}});
    EXPECT_EQ(iTableOIMain(m_ctx), 101);
    vScript({{'A'}, {'A'}, {27}, {'Q'}});
    EXPECT_EQ(iTableOIMain(m_ctx), 101);
    // The first run left at the market menu and asked for no dates, so the one dialog belongs to
    // the second run. The count goes on through the test.
    EXPECT_EQ(g_iOIDialogs, 1);
    EXPECT_EQ(g_iOIOfferedFirst, kOIDay0);
    EXPECT_TRUE(trace.bHasLineStarting("[融資融券] 種類0 檢視0 筆數2"));
    EXPECT_EQ(m_nav.rActive().m_iListType, 1);
    // Reading a result file back takes keys as it goes: each run computes.
    auto vDropResults = [&] {
        // Only the result files go. The .TOI rings in the same folder are the input of the next
        // run.
        for (const auto& e : std::filesystem::directory_iterator(m_sRoot + "/YLOAN"))
            if (e.path().extension() == ".OIC") std::filesystem::remove(e.path());
    };
    vDropResults();
    // G from view A with the dates confirmed: view 6 with the same rows; then ESC, Q.
    vScript({{'A'}, {'A'}, {'G'}, {27}, {'Q'}});
    EXPECT_EQ(iTableOIMain(m_ctx), 101);

    // One dialog from the earlier run, then two from this one: the first for view A and the second
    // for G.
    EXPECT_EQ(g_iOIDialogs, 3);
    // A chart that leads to 144 leaves the table for it.
    vDropResults();
    g_vOICharts = {144};
    // ENTER opens a chart, the fake one returns the queued 144, and the entry passes it on as its
    // own result. No ESC or Q is needed in this script.
    vScript({{'A'}, {'A'}, {13}});
    EXPECT_EQ(iTableOIMain(m_ctx), 144);
    // Without the market's margin ring: no dialog, 101.
    std::filesystem::remove(stattest::sNative("YLOAN\\1000.TOI"));
    // The count is saved after the chart run, which opened a dialog of its own, so the last check
    // is about the run without a ring alone.
    const int iDialogs = g_iOIDialogs;
    vScript({{'A'}, {'B'}});
    EXPECT_EQ(iTableOIMain(m_ctx), 101);
    EXPECT_EQ(g_iOIDialogs, iDialogs);
}

// ---- the totals panel ---------------------------------------------------------------

TEST(MarginTotals, TheWalkOverTheMarketRing) {
    const std::vector<std::vector<uint8_t>> vDays = {
        vMarketDay(100, {{14, 10}, {26, 500}, {46, 40}, {88, 9000}, {76, 70}}),
        vMarketDay(102, {{14, 20}, {26, 520}, {46, 35}, {88, 9400}, {76, 80}}),
        vMarketDay(105, {{14, 30}, {26, 510}, {46, 50}, {88, 9300}, {76, 90}}),
    };
    std::vector<uint8_t> v;
    for (const auto& d : vDays) v.insert(v.end(), d.begin(), d.end());
    // Purchases are summed over the range, while the balance is the last day's. The previous
    // balance comes from the record before the range, or from the first record itself when there
    // is none. From 101 to 105 that is 20 + 30 = 50 bought, 510 left and 500 before; over the
    // whole ring it is 60, 510 and again 500.
    struct T_Case {
        const char* pszName;
        int32_t iStart, iEnd;
        bool bFound;
        int32_t iLast;
        uint32_t dwBuy, dwRemain, dwPrevRemain, dwPrevStock;
    } kCases[] = {
        {"the oldest record alone: no change", 100, 101, true, 100, 10, 500, 500, 40},
        {"the whole ring", 90, 200, true, 105, 60, 510, 500, 40},
        {"from the second record", 101, 105, true, 105, 50, 510, 500, 40},
        {"no record in the range: the first after it", 103, 104, true, 105, 30, 510, 520, 35},
        {"nothing on or after the start", 106, 110, false, 0, 0, 0, 0, 0},
    };
    for (const T_Case& c : kCases) {
        N_TableOI::T_MarginTotals t;
        int32_t L = 0;
        ASSERT_EQ(N_TableOI::bSumMarginTotals(v.data(), 3, c.iStart, c.iEnd, t, L), c.bFound) << c.pszName;
        // When nothing is found the totals and the last day are not looked at, so the zeros in
        // that case are placeholders.
        if (!c.bFound) continue;
        EXPECT_EQ(L, c.iLast) << c.pszName;
        EXPECT_EQ(t.llMoneyBuy, c.dwBuy) << c.pszName;
        EXPECT_EQ(t.dwMoneyRemain, c.dwRemain) << c.pszName;
        EXPECT_EQ(t.dwPrevMoneyRemain, c.dwPrevRemain) << c.pszName;
        EXPECT_EQ(t.dwPrevStockRemain, c.dwPrevStock) << c.pszName;
    }
}

TEST(MarginTotals, TheRowsTextsColoursAndZeroDivisors) {
    N_TableOI::T_MarginTotals t;
    // The changes follow from these pairs: 480 - 500 = -20 in colour 11 for a fall, 1100 - 1000 =
    // +100 or 10.0% in colour 12 for a rise, and 40 - 40 = +0 in colour 7.
    t.llMoneyBuy = 12;
    t.llBuyAmount = 300;
    t.dwMoneyRemain = 480;
    t.dwPrevMoneyRemain = 500;
    t.dwRemainAmount = 1100;
    t.dwPrevRemainAmount = 1000;
    t.dwStockRemain = 40;
    t.dwPrevStockRemain = 40;
    t.dwOffset = 77;
    const N_TableOI::T_MarginPanelTexts x = N_TableOI::tMarginPanelTexts(2, t);  // D = 2000
    EXPECT_STREQ(x.aszValue[0], "         12        300(  0.1%)");
    EXPECT_STREQ(x.aszValue[4], "        -20");
    EXPECT_EQ(x.aiColor[4], 11);
    EXPECT_STREQ(x.szRemainAmount, "       +100( 10.0%)");
    EXPECT_EQ(x.iRemainAmountColor, 12);
    EXPECT_STREQ(x.aszValue[9], "         +0");
    EXPECT_EQ(x.aiColor[9], 7);
    EXPECT_STREQ(x.aszValue[10], "         77");
    EXPECT_STREQ(x.apszLabel[10], "當沖");
    // With a previous amount of 0 the change is the full +1100, and its percentage is printed as
    // 0% instead of being divided. The same holds for the volume of 0 passed in the next call.
    t.dwPrevRemainAmount = 0;
    const N_TableOI::T_MarginPanelTexts z = N_TableOI::tMarginPanelTexts(0, t);
    EXPECT_STREQ(z.aszValue[0], "         12        300(   0%)");
    EXPECT_STREQ(z.szRemainAmount, "      +1100(   0%)");
}

// Three days of four billion thousands each: the range's amounts and lots
// pass 32 bits and are shown whole, never wrapped to a small figure.
TEST(MarginTotals, SumsPastThirtyTwoBits) {
    std::vector<uint8_t> v;
    for (int16_t d : {100, 101, 102}) {
        // Each value fits 32 bits, whose limit is 4294967295, but the sum of three does not:
        // 12000000000 cut to 32 bits would show as 3410065408.
        const std::vector<uint8_t> r = vMarketDay(d, {{14, 4000000000u}, {76, 4000000000u}, {96, 4000000000u}});
        v.insert(v.end(), r.begin(), r.end());
    }
    N_TableOI::T_MarginTotals t;
    int32_t L = 0;
    ASSERT_TRUE(N_TableOI::bSumMarginTotals(v.data(), 3, 100, 102, t, L));
    EXPECT_EQ(t.llMoneyBuy, 12000000000LL);
    EXPECT_EQ(t.llBuyAmount, 12000000000LL);
    EXPECT_EQ(t.llShortAmount, 12000000000LL);
    const N_TableOI::T_MarginPanelTexts x = N_TableOI::tMarginPanelTexts(0, t);
    // Both numbers have 11 digits and fill their 11-wide fields, so they stand side by side
    // without a blank.
    EXPECT_STREQ(x.aszValue[0], "1200000000012000000000(   0%)");
}

TEST_F(TableOIScreenTest, ThePanelWithoutAMarginFileDrawsNothingAndWaitsForNothing) {
    vPaintBackground();
    // A copy of the pixels, taken after the background is painted, so that any drawing by the
    // panel shows up as a difference.
    const std::vector<uint8_t> vBefore = m_pScreen->m_vOffScreen;
    vScript({{'x'}});
    N_TableOI::C_MarginTotalsPanel p;
    p.vShow(kOIDay0, kOIDay0 + 1, 1, 0);  // no "4000" ring
    EXPECT_EQ(m_pScreen->m_vOffScreen, vBefore);
    EXPECT_EQ(m_pHost->m_log.find("sleep1000;"), std::string::npos);
}

TEST_F(TableOIScreenTest, ThePanelAsksForTheDayHistoryWithoutADayOnTheStart) {
    // The margin ring from SetUp covers both days, so the missing piece is the price history of
    // the start day.
    vWriteMarketDays("1000", {{kOIDay0 + 1, 500}});  // later days only
    C_TraceCapture trace;
    vScript({{MOUSE_LBUTTON_UP}, {'x'}});
    N_TableOI::C_MarginTotalsPanel p;
    p.vShow(kOIDay0, kOIDay0 + 1, 0, 12);
    char sz[16] = {};
    // The message names the last day of the range, not the missing first one.
    N_Frame::sFormatTradeDate(kOIDay0 + 1, sz, sizeof sz, 0);
    EXPECT_TRUE(trace.bHasLineStarting(std::string("[融資融券總計] 請電傳技術分析歷史資料至") + sz));
    EXPECT_NE(m_pHost->m_log.find("sleep1000;"), std::string::npos);
}

TEST_F(TableOIScreenTest, TShowsThePanelWithTheSumOfTheRowsOffsets) {
    vWriteMarketDays("1000", {{kOIDay0, 500}, {kOIDay0 + 1, 700}});
    // The offsets add up to 5 + 7 + 30 = 42, the last figure in the expected trace line. With a
    // history day on the start, the panel does not stop to ask for data.
    vShow(0, {tRow(1, 5), tRow(2, 7), tRow(3, 30)});
    C_TraceCapture trace;
    vScript({{'x'}});
    EXPECT_EQ(iKey('T'), STAT_STAY);
    char sz[80];
    std::snprintf(sz, sizeof sz, "[融資融券總計] 1000 起%d 迄%d 日數2 當沖42", int(kOIDay0), int(kOIDay0 + 1));
    EXPECT_TRUE(trace.bHasLineStarting(sz));
}

// ---- printing -------------------------------------------------------------------------

TEST_F(TableOIScreenTest, PrintingRanksFiveToTwentyOfTheBorrowingViewInDisplayOrder) {
    std::vector<stattest::T_Stock> vNames;
    // Both vectors get their full size first, because the name entries are given c_str() pointers
    // into them and growing the vectors would move the strings.
    std::vector<std::string> vCodes(30), vN(30);
    for (int i = 0; i < 30; ++i) {
        vCodes[size_t(i)] = std::to_string(3000 + i);
        vN[size_t(i)] = i == 0   ? "ABCDEFGH"
                        : i == 1 ? "ABCDEFGHIJKLMNOP"
                        : i == 2 ? "ABCDEFGHIJKLMNOPQ"
                                 : "S" + std::to_string(3000 + i);
        vNames.push_back({0, uint16_t(i + 1), vCodes[size_t(i)].c_str(), vN[size_t(i)].c_str()});
    }
    stattest::vInstallNames(vNames);
    std::vector<T_OIRow> v(30);
    std::vector<int32_t> vSort;
    // The sort list is reversed: display position p shows row 29 - p. Each row's lending change is
    // 90 - 100 = -10.
    for (int i = 0; i < 30; ++i) {
        v[size_t(i)].wCode = uint16_t(i + 1);
        T_OIRow::vPut(v[size_t(i)].abPrevBalance, 100);
        T_OIRow::vPut(v[size_t(i)].abBorrowRemain, 90);
        vSort.push_back(29 - i);
    }
    m_pSnap->m_bIdleExit = false;
    C_OIRecordingPrinter prn;
    C_CPRN_OI p("上市-融資融券 借券統計", v.data(), 7, 30, kOIDay0, kOIDay0 + 1, 0, vSort);
    // The first position counts from 0 and the last is exclusive, so 4 to 20 are ranks 5 to 20, 16
    // rows. Position 4 is row 25, S3025, and position 19 is row 10, S3010.
    p.m_iFirstPrint = 4;
    p.m_iLastPrint = 20;
    p.vPrint();
    const std::vector<std::string>& t = prn.m_vText;
    // Three heading lines, 16 rows and the closing rule, so the rows are entries 3 to 18.
    ASSERT_EQ(t.size(), 3u + 16u + 1u);
    std::string sRule;
    for (int i = 0; i < 54; ++i) sRule += "\xA2\x77";
    EXPECT_EQ(t[0], sRule);  // the printer takes the line end
    EXPECT_EQ(t[1].rfind("       股            名  前日餘額      賣出", 0), 0u);
    EXPECT_EQ(t[3].rfind("    5  S3025           ", 0), 0u) << t[3];
    EXPECT_EQ(t[18].rfind("   20  S3010           ", 0), 0u) << t[18];
    EXPECT_NE(t[3].find("       -10"), std::string::npos) << t[3];  // 借券增減 below zero
    EXPECT_EQ(t.back(), sRule);
    // Names of 8, 16 and 17 bytes, then the first value (資買 0 in "%8lu").
    C_CPRN_OI q("x", v.data(), 5, 30, kOIDay0, kOIDay0 + 1, 0, {});
    // Rank and name fill 23 characters. Names of up to 16 bytes are padded; the 17-byte one takes
    // one of the two blanks after the rank, so the values still start at the same column.
    EXPECT_EQ(q.sRowLine(v[0], 0).substr(0, 31), "    1  ABCDEFGH               0");
    EXPECT_EQ(q.sRowLine(v[1], 1).substr(0, 31), "    2  ABCDEFGHIJKLMNOP       0");
    EXPECT_EQ(q.sRowLine(v[2], 2).substr(0, 31), "    3 ABCDEFGHIJKLMNOPQ       0");
}

// The borrowing view prints 借券增減 as its screen column shows it: the two
// balances each cut to whole lots, then their difference.
TEST(MarginPrinting, TheBorrowingChangePrintsAsTheScreenShowsIt) {
    const struct {
        double dPrev, dRemain;
        long lShown;
    } kCases[] = {{10.9, 15.1, 5}, {3.5, 1.2, -2}, {7.0, 7.0, 0}, {0.4, 2.6, 2}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.dRemain);
        T_OIRow r;
        T_OIRow::vPut(r.abPrevBalance, c.dPrev);
        T_OIRow::vPut(r.abBorrowRemain, c.dRemain);
        N_TableOI::C_DataOI d;
        d.vSetData(&r, 1, 0);
        T_CellInfo cell;
        d.pFindItem("借券增減")->vGetCellInfo(d.pGetRow(0), &cell, false);
        ASSERT_EQ(cell.strData, std::to_string(c.lShown));
        C_CPRN_OI p7("x", &r, 7, 1, 0, 0, 0, {});
        // Skips the rank and name. The columns after them are 10 wide, and 借券增減 is the fifth, at
        // 40 to 49; the length check comes first so that stol has a full field to read.
        const std::string s = p7.sRowLine(r, 0).substr(23);
        ASSERT_GE(s.size(), 50u);
        EXPECT_EQ(std::stol(s.substr(40, 10)), c.lShown) << s;
    }
}

TEST(MarginPrinting, ViewZeroPrintsTheDaysTotalAndViewSixTheOffsets) {
    T_OIRow r;
    r.dwTotalVolume = 2000;
    r.lDayTradeVolume = 900;  // the screen's 成交量, not printed
    r.lMoneyBuy = 100;
    r.lStockBuy = 50;
    r.lOffset = 40;
    r.lStockSell = 20;
    r.dwMoneyRemain = 400;
    r.dwStockRemain = 100;
    std::memcpy(r.acMark, "   $   ", 7);
    C_CPRN_OI p0("x", &r, 0, 1, 0, 0, 0, {});
    const std::string s0 = p0.sRowLine(r, 0).substr(23);
    char sz[200];
    // Rates are shares of the total 2000: 100 is 5.00%, 50 is 2.50% and their sum 150 is 7.50%.
    // Had 900 been used, the first would read 11.11%.
    std::snprintf(sz, sizeof sz, "%10lu%10s%10lu%10s%10lu%10s%12lu%10s\n", 100ul, "5.00%", 50ul, "2.50%", 150ul, "7.50%",
                  2000ul, "$");
    EXPECT_EQ(s0, sz);
    C_CPRN_OI p6("x", &r, 6, 1, 0, 0, 0, {});
    // The short sale is 20 / 2000 = 1.00%, the ratio of the balances is 100 / 400 = 25.00% and the
    // offset 40 / 2000 = 2.00%. The printed 當沖量 comes from lOffset, as the row's abDayTrade is
    // zero here.
    std::snprintf(sz, sizeof sz, "%10lu%10s%10lu%10s%10s%10lu%10s%12lu\n", 20ul, "1.00%", 100ul, "5.00%", "25.00%", 40ul,
                  "2.00%", 2000ul);
    EXPECT_EQ(p6.sRowLine(r, 0).substr(23), sz);
    EXPECT_EQ(p6.sHeaderLine(),
              "       股            名      券賣      比率      資買      比率    券資比    當沖量  當沖比例      成交量\n");
    EXPECT_EQ(sFormatOIRate(0), "0%");
    EXPECT_EQ(sFormatOIRate(0.12345), "12.35%");
}
