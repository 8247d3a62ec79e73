// Screen 162, the warrant comprehensive quote, over a warrant kernel in
// memory and a small name table: the first visit's columns and title, the
// settings file and the next visit, the selections with their push keys,
// the sort state machine with its beeps and the navigator's list, the
// current-record requests once a second in the real-time state, the keys
// and the window test across the wrap of the millisecond counter.
#include "screens/derivatives/SubsMixQuoScreen.h"

#include "support/GuiTestScreen.h"
#include "support/FakeNameDirectory.h"
#include "support/TraceCapture.h"
#include "FakeWarrantKernel.h"
#include "foundation/KeyCode.h"
#include "display/SurfacePng.h"
#include "feed/LtsSessionHolder.h"
#include "feed/RequestPackets.h"
#include "foundation/Channel.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/ScreenSetting.h"
#include "gui/GridViewEntity.h"
#include "gui/TextSearchDialog.h"
#include "decode/NameTableWriter.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "kernel/Commodity.h"
#include "kernel/KernelLookup.h"
#include "lists/ListNameTable.h"
#include "lists/Shuttle.h"
#include "platform/WinPath.h"
#include "screens/derivatives/SubsInfo.h"
#include "screens/quote/ReadWriteScreen.h"
#include "shell/ScreenEntries.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <fstream>

namespace fs = std::filesystem;
using namespace N_SUBS_MixQuo;
using N_GUI::N_Controls::T_GridColumn;

namespace {

T_StockInfoKeys tSubsMixQuoScreenKey(uint16_t wKind, uint16_t wCode) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, wKind, wCode);
    return k;
}

int g_iState = 0;  // the session state the screen sees
int g_iBeeps = 0;
void vCountBeep() { ++g_iBeeps; }

// Two calls on 2330, a put on 2330 and a call on 2317, two issuers.
const char kSubsMixQuoScreenList[] =
    "<?xml version=\"1.0\" encoding=\"big5\"?>\n<XNAME>\n<KIND NAME=\"認購權證\">\n"
    "<STOCK ID=\"030001\" NAMEV2=\"台積電購01\" OTYPE=\"1\" BROKER=\"元大\">2330</STOCK>\n"
    "<STOCK ID=\"030002\" NAMEV2=\"台積電購02\" OTYPE=\"0\" BROKER=\"凱基\">2330</STOCK>\n"
    "<STOCK ID=\"030003\" NAMEV2=\"鴻海購03\" OTYPE=\"1\" BROKER=\"元大\">2317</STOCK>\n"
    "<STOCK ID=\"039999\" NAMEV2=\"已下市\" OTYPE=\"1\" BROKER=\"元大\">2317</STOCK>\n"
    "<STOCK ID=\"038888\" NAMEV2=\"也下市\" OTYPE=\"1\" BROKER=\"群益\">2317</STOCK>\n"
    "</KIND>\n<KIND NAME=\"認售權證\">\n"
    "<STOCK ID=\"03004P\" NAMEV2=\"台積電售04\" OTYPE=\"1\" BROKER=\"凱基\">2330</STOCK>\n"
    "</KIND>\n</XNAME>\n";

// The stock lists' view of the same small name table.
class C_ListTable : public I_ListNameTable {
public:
    explicit C_ListTable(C_FakeNameDirectory& r) : m_r(r) { vSetListNameTable(this); }
    ~C_ListTable() override { vSetListNameTable(nullptr); }
    bool bLoaded() override { return true; }
    int32_t iGetKindRange(int32_t iKind, int32_t* p) override { return m_r.iGetKindRange(iKind, p); }
    bool bGetRecord(int32_t i, T_ListNameRecord& t) override {
        N_ApKernel::T_NameEntry e;
        if (!m_r.bGetRecord(i, e)) return false;
        t.byKind = e.byKind, t.wCode = e.wCode, t.sCode = e.sCode;
        return true;
    }
    bool bGetCutOffTime(int32_t, int64_t&) override { return false; }
    bool bIsCategoryStock(const std::string&) override { return false; }
    void vCollectByCodePrefix(const std::string&, std::vector<int32_t>& v) override { v.clear(); }
    void vCollectByCategory(int32_t, std::vector<int32_t>& v) override { v.clear(); }
    int32_t iFindRecordByCode(const std::string&) override { return -1; }
    int32_t iStockRecordCount() override { return m_r.iRecordCount(); }
    bool bGetRecordByKindRow(int32_t, int32_t, T_ListNameRecord&) override { return false; }
    int32_t iFindCategoryByCode(const std::string&) override { return -1; }
    int32_t iCategoryCount() override { return 0; }
    std::string sCategoryName(int32_t) override { return std::string(); }

private:
    C_FakeNameDirectory& m_r;
};

class MixQuo : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    void SetUp() override {
        C_GuiScreenTest::SetUp();
        vMakeRoot();
        m_root = m_sRoot;
        fs::create_directories(m_root / "SUBS");
        fs::create_directories(m_root / "SYSTEM");
        std::ofstream(m_root / "SUBS" / "SUBS.XML", std::ios::binary) << kSubsMixQuoScreenList;
        N_TRANS_SUBS::vReloadSubsInfo();
        while (N_TRANS_SUBS::rSubsInfoList().bIsLoading()) N_Platform::vSleep(1);
        ASSERT_TRUE(N_TRANS_SUBS::rSubsInfoList().bIsLoaded());
        vStock(2317, "2317", "鴻海", 1500);
        vStock(2330, "2330", "台積電", 1000);
        m_dir.vAdd(1, 6488, "6488", "環球晶", 2);  // the lists want an OTC kind too
        vWarrant(30001, "030001", "台積電購01", 150, 500);
        vWarrant(30002, "030002", "台積電購02", 160, 900);
        vWarrant(30003, "030003", "鴻海購03", 170, 100);
        vWarrant(30004, "03004P", "台積電售04", 140, 300);
        // The name table groups the warrants under their stocks as the
        // warrant list does.
        vInstallNameTable({{3, 1}, {4, 1}, {6, 1}, {5, 0}});
        m_manager.vAdd(&m_kernel);
        N_ApKernel::vSetLookupManager(&m_manager);
        m_shuttle.bInit();
        g_iBeeps = 0;
        C_SubsMixQuoManager::s_pfnBeep = vCountBeep;
        g_iState = 0;
        C_SubsMixQuoManager::s_pfnTSState = [] { return g_iState; };
        vSetSubsBackFillHook([](int, const C_Commodity&, bool) {});
    }
    void TearDown() override {
        vFreeNameTables();
        C_SubsMixQuoManager::s_pfnBeep = nullptr;
        C_SubsMixQuoManager::s_pfnTSState = nullptr;
        vSetSubsBackFillHook(nullptr);
        N_ApKernel::vSetLookupManager(nullptr);
        vRemoveRoot();
        C_GuiScreenTest::TearDown();
    }
    void vStock(uint16_t w, const char* pszCode, const char* pszName, int32_t iVolume) {
        m_dir.vAdd(0, w, pszCode, pszName, 2);
        T_Rec& r = m_kernel.m_mRecs[tSubsMixQuoScreenKey(0, w)];
        r.sCode = pszCode, r.sName = pszName;
        r.m = {{"小數位數", 2}, {"參考價", 10000}, {"成交價", 10100}, {"總成交量", iVolume}};
    }
    // The stock name table of the directory's records, written by the
    // table's writer, with (warrant row, underlying row) pairs.
    void vInstallNameTable(const std::vector<std::pair<int32_t, int32_t>>& vPairs) {
        C_NameTableWriter w;
        w.vAddHeader({0, 1, 0, 0, 0, 0, 0, 0});
        std::vector<T_StockNameRecord> vRecords;
        N_ApKernel::T_NameEntry e;
        for (int32_t i = 0; m_dir.bGetRecord(i, e); ++i)
            vRecords.push_back(C_NameTableWriter::tStock(e.byKind, e.wCode, e.sCode.c_str(), e.sName.c_str()));
        w.vAddStocks(vRecords);
        w.vAddWarrantPairs(vPairs);
        const std::vector<uint8_t> v = w.aImage();
        auto pTable = std::make_unique<C_StockNameTable>();
        ASSERT_TRUE(pTable->bLoadImage(v.data(), static_cast<int64_t>(v.size()), 8));
        vInstallStockNameTable(pTable.release());
    }
    // Warrants are added after the stocks: the name table keeps kinds together.
    void vWarrant(uint16_t w, const char* pszCode, const char* pszName, int32_t iTrade, int32_t iVolume) {
        m_dir.vAdd(2, w, pszCode, pszName, 2);
        T_Rec& r = m_kernel.m_mRecs[tSubsMixQuoScreenKey(2, w)];
        r.sCode = pszCode, r.sName = pszName;
        r.m = {{"小數位數", 2}, {"參考價", 150}, {"成交價", iTrade}, {"總成交量", iVolume}, {"漲停價", 300}, {"跌停價", 50}};
        r.mText["標的股代碼"] = "2330";
    }
    std::vector<std::string> vShownCodes(C_SubsMixQuoManager& m) {
        std::vector<std::string> v;
        for (int32_t i = 0; i < m.m_oData.iGetRowCount(); ++i)
            if (auto* r = static_cast<T_SubsQuoRow*>(m.m_oData.pGetRow(i))) v.push_back(r->sText(T_SubsQuoRow::kCode));
        return v;
    }
    std::vector<std::string> vNavigatorCodes() {
        std::vector<std::string> v;
        const C_StockList& l = m_shuttle.rActive();
        for (int32_t i = 0; i < l.m_iCount; ++i) v.push_back(C_Commodity(l.pEntry(i)->tKey).sGetCode());
        return v;
    }
    static int32_t iKeyPress(C_SubsMixQuoManager& m, int32_t iCode) {
        N_GUI::T_GuiEvent ev = guitest::tKey(iCode);
        return m.iOnEvent(ev);
    }

    fs::path m_root;
    C_FakeNameDirectory m_dir;
    C_ListTable m_list{m_dir};
    C_WarrantKernel m_kernel;
    C_Manager m_manager;
    C_SHUTTLE m_shuttle;
};

TEST(MixQuoRules, WindowsLowerFlagsAndSortTimes) {
    struct T_Window {
        uint32_t dwNow, dwLast, dwDue;
        bool bPassed;
    } kWindows[] = {
        {500, 100, 1100, false},  {1100, 100, 1100, false}, {1101, 100, 1100, true}, {99, 100, 1100, true},
        // the due time wrapped past the top of the counter
        {0xFFFFFFF0u, 0xFFFFFE00u, 0x000002E8u, false}, {0x00000100u, 0xFFFFFE00u, 0x000002E8u, false},
        {0x000002E9u, 0xFFFFFE00u, 0x000002E8u, true},
    };
    for (const T_Window& w : kWindows)
        EXPECT_EQ(bWindowPassed(w.dwNow, w.dwLast, w.dwDue), w.bPassed) << std::hex << w.dwNow;
    for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(iLowerFlagOfText(pszLowerFlagText(i)), i);
    EXPECT_STREQ(pszLowerFlagText(9), "LOWER_ALL");
    EXPECT_EQ(iLowerFlagOfText("lower_none"), 5);
    struct T_Time {
        const char* pszText;
        int32_t iMs;
    } kTimes[] = {{"5", 5000},     {"0", 30000},    {"-3", 30000},           {"", 30000},
                  {"abc", 30000}, {"32", 32000},       {"33", 32000},
                  {"40000", 32000}, {"99999999999999999999999", 32000}};
    for (const T_Time& t : kTimes) EXPECT_EQ(iSortIntervalFromSeconds(llParseSeconds(t.pszText)), t.iMs) << t.pszText;
}

TEST_F(MixQuo, FirstVisitAndTheNextOne) {
    {
        C_SubsMixQuoManager m(&m_shuttle, 32);
    m.m_oGrid.vSetFocus(true);  // the grid's keys reach the grid handler
        EXPECT_EQ(m.m_iGoodsMode, 3);
        EXPECT_EQ(m.m_oData.iGetRowCount(), 4);
        ASSERT_EQ(m.m_oGrid.pGetColumns()->size(), 14u);
        EXPECT_EQ(m.m_oGrid.pGetColumns()->front().DataBinding, "買進");
        EXPECT_EQ(m.m_oGrid.pGetColumns()->back().DataBinding, "價內外程度");
        const T_GridColumn& lead = m.m_oGrid.m_pEntity->m_tLeaderColumn;
        EXPECT_EQ(lead.HeaderText, "權  證");
        EXPECT_EQ(lead.DataBinding, "名稱");
        EXPECT_EQ(lead.ColorBack1, 6);
        m.m_oGrid.vDraw();
        // By hand on 總量, the column list shortened, the lower strips changed.
        m.vOnHeaderDoubleClick("總量");
        m.m_oGrid.pGetColumns()->pop_back();
        m.m_iLowerFlag = 1;
        m.vSaveSettings();
    }
    C_DataSet ds;
    ASSERT_TRUE(C_ScreenSetting::bLoadSetting(ds, kSubsQuoSettingFile));
    for (const char* psz : {kQuoteTable, kLowerTable, kTickChartTable}) EXPECT_NE(ds.pFindTable(psz), nullptr) << psz;
    C_DataSetRow r = ds.pFindTable(kQuoteTable)->tBegin();
    EXPECT_EQ(r.tGetCell("自動排序時間").iGetInt16(), 30000);  // milliseconds
    EXPECT_EQ(ds.pFindTable(kLowerTable)->tBegin().tGetCell("LowerFlag").sGetString(), "LOWER_LOWER");

    C_SubsMixQuoManager m(&m_shuttle, 32);
    m.m_oGrid.vSetFocus(true);  // the grid's keys reach the grid handler
    EXPECT_EQ(m.m_iGoodsMode, 3);
    EXPECT_EQ(m.m_iLowerFlag, 1);
    EXPECT_EQ(m.m_oGrid.pGetColumns()->size(), 13u);
    EXPECT_TRUE(m.m_bSorted);
    EXPECT_EQ(m.m_strSortItem, "總量");
    EXPECT_EQ(m.m_iSortInterval, 30000);
    EXPECT_EQ(m.m_oGrid.m_pEntity->m_tLeaderColumn.HeaderText, "總量");
    EXPECT_EQ(m.m_oGrid.m_pEntity->m_tLeaderColumn.ColorBack1, 1);
}

TEST_F(MixQuo, SelectionsAndTheirPushKeys) {
    C_SubsMixQuoManager m(&m_shuttle, 32);
    m.m_oGrid.vSetFocus(true);  // the grid's keys reach the grid handler
    // An underlying: the stock first, then its warrants in the list's
    // order; only the warrants are pushed.
    ASSERT_TRUE(m.bShowWarrantsOfStock("2330"));
    EXPECT_EQ(m.m_iGoodsMode, 0);
    EXPECT_EQ(m.m_strSelectKey, "2330");
    EXPECT_EQ(vShownCodes(m), (std::vector<std::string>{"2330", "030001", "030002", "03004P"}));
    EXPECT_EQ(m.m_oData.m_vPushKeys.size(), 3u);
    EXPECT_EQ(m.m_oGrid.m_pEntity->m_tLeaderColumn.HeaderText, "權證綜");
    // An issuer whose codes do not all resolve: the ones that do.
    ASSERT_TRUE(m.bShowWarrantsOfIssuer("元大"));
    EXPECT_EQ(vShownCodes(m), (std::vector<std::string>{"030001", "030003"}));
    // What the list does not know changes nothing.
    EXPECT_FALSE(m.bShowWarrantsOfStock("ZZZZZZ"));
    EXPECT_FALSE(m.bShowWarrantsOfIssuer("無此券商"));
    EXPECT_EQ(m.m_strSelectKey, "元大");
    EXPECT_EQ(vShownCodes(m).size(), 2u);
    // ~ lists all warrants again; all warrants register nothing of their own.
    C_TraceCapture trace;
    iKeyPress(m, '~');
    EXPECT_EQ(m.m_iGoodsMode, 3);
    EXPECT_EQ(vShownCodes(m).size(), 4u);
    EXPECT_TRUE(trace.bHasLineStarting("[權證綜合報價]權證商品部分反註冊"));
    EXPECT_TRUE(trace.bHasLineStarting("[權證綜合報價]權證商品全部註冊"));
}

TEST_F(MixQuo, ASavedUnderlyingThatNoLongerResolvesFallsBack) {
    struct T_Case {
        const char* pszKey;
        int32_t iMode;
        size_t uRows;
    } kCases[] = {{"2317", 0, 2}, {"凱基", 0, 2}, {"ZZZZ", 3, 4}};
    for (const T_Case& c : kCases) {
        {
            C_SubsMixQuoManager m(&m_shuttle, 32);
    m.m_oGrid.vSetFocus(true);  // the grid's keys reach the grid handler
            m.m_iGoodsMode = 0;
            m.m_strSelectKey = c.pszKey;
            m.vSaveSettings();
        }
        C_SubsMixQuoManager m(&m_shuttle, 32);
    m.m_oGrid.vSetFocus(true);  // the grid's keys reach the grid handler
        EXPECT_EQ(m.m_iGoodsMode, c.iMode) << c.pszKey;
        EXPECT_EQ(vShownCodes(m).size(), c.uRows) << c.pszKey;
    }
}

TEST_F(MixQuo, SortStateMachine) {
    C_SubsMixQuoManager m(&m_shuttle, 32);
    m.m_oGrid.vSetFocus(true);  // the grid's keys reach the grid handler
    const T_GridColumn& lead = m.m_oGrid.m_pEntity->m_tLeaderColumn;
    struct T_Step {
        const char* pszWhat;
        std::function<void()> f;
        int iBeeps;
        bool bSorted, bAuto;
        const char* pszItem;
        int32_t iBack;
    };
    const std::vector<T_Step> kSteps = {
        {"by hand on 總量", [&] { m.vOnHeaderDoubleClick("總量"); }, 3, true, false, "總量", 1},
        {"the same column again: natural", [&] { m.vOnHeaderDoubleClick("總量"); }, 1, false, false, "名稱", 6},
        {"by hand on 成交", [&] { m.vOnHeaderDoubleClick("成交"); }, 3, true, false, "成交", 1},
        {"名稱: natural", [&] { m.vOnHeaderDoubleClick("名稱"); }, 1, false, false, "成交", 6},
        {"S: automatic on 總量", [&] { iKeyPress(m, 'S'); }, 2, true, true, "總量", 8},
        {"a header in automatic mode", [&] { m.vOnHeaderDoubleClick("成交"); }, 0, true, true, "成交", 8},
        {"S again: natural with one beep", [&] { iKeyPress(m, 'S'); }, 1, false, false, "名稱", 6},
    };
    for (const T_Step& s : kSteps) {
        g_iBeeps = 0;
        s.f();
        EXPECT_EQ(g_iBeeps, s.iBeeps) << s.pszWhat;
        EXPECT_EQ(m.m_bSorted, s.bSorted) << s.pszWhat;
        EXPECT_EQ(m.m_bAutoSort, s.bAuto) << s.pszWhat;
        EXPECT_EQ(m.m_strSortItem, s.pszItem) << s.pszWhat;
        EXPECT_EQ(lead.ColorBack1, s.iBack) << s.pszWhat;
    }
    // The navigator follows the sort: by volume, largest first.
    m.vOnHeaderDoubleClick("總量");
    EXPECT_EQ(lead.HeaderText, "總量");
    EXPECT_EQ(vNavigatorCodes(), (std::vector<std::string>{"030002", "030001", "03004P", "030003"}));
    // Back to natural order leaves the navigator's list as it was.
    m.vOnHeaderDoubleClick("總量");
    EXPECT_EQ(vNavigatorCodes().front(), "030002");
    // Without rows nothing beeps.
    m.m_oData.vReleaseRows();
    g_iBeeps = 0;
    m.vOnHeaderDoubleClick("總量");
    EXPECT_EQ(g_iBeeps, 0);
    EXPECT_FALSE(m.m_bSorted);
}

TEST_F(MixQuo, AutomaticResortWaitsForItsWindow) {
    C_SubsMixQuoManager m(&m_shuttle, 32);
    m.m_oGrid.vSetFocus(true);  // the grid's keys reach the grid handler
    m_pHost->m_clock.m_dwTick = 0xFFFFF000u;
    iKeyPress(m, 'S');
    ASSERT_TRUE(m.m_bAutoSort);
    EXPECT_EQ(vShownCodes(m).front(), "030002");
    m_kernel.m_mRecs[tSubsMixQuoScreenKey(2, 30003)].m["總成交量"] = 5000;
    m_pHost->m_clock.m_dwTick += 29000;  // across the wrap, inside the 30 s
    m.vAutoSortStep();
    EXPECT_EQ(vShownCodes(m).front(), "030002");
    m_pHost->m_clock.m_dwTick += 1001;
    m.vAutoSortStep();
    EXPECT_EQ(vShownCodes(m).front(), "030003");
}

// The settings file's 自動排序時間 holds milliseconds; the whole seconds an
// earlier build wrote (1-999) are still taken as seconds.
TEST_F(MixQuo, TheSortTimeColumnHoldsMilliseconds) {
    auto vWriteSettings = [](int16_t nSortTime) {
        C_DataSet ds;
        C_DataSetTableRef ref(ds.pTable(kQuoteTable));
        ref.bAddInt16Column("報價商品模式");
        ref.bAddInt16Column("報價揭示模式");
        ref.bAddInt16Column("自動排序時間");
        ref.bAddInt16Column("自動排序開關模式");
        ref.bAddInt16Column("排序開關模式");
        ref.bAddStringColumn("排序項目", "");
        ref.bAddStringColumn("自動排序項目", "");
        C_DataSetRow r = ds.pTable(kQuoteTable)->tBegin();
        r.vAppendRow();
        r.tGetCell("報價商品模式").vSetInt16(3);
        r.tGetCell("報價揭示模式").vSetInt16(1);
        r.tGetCell("自動排序時間").vSetInt16(nSortTime);
        r.tGetCell("自動排序開關模式").vSetInt16(1);
        r.tGetCell("排序開關模式").vSetInt16(1);
        r.tGetCell("排序項目").vSetString("總量");
        r.tGetCell("自動排序項目").vSetString("總量");
        return C_ScreenSetting::bSaveSetting(ds, kSubsQuoSettingFile);
    };
    struct T_Case {
        int16_t nColumn;
        int32_t iMs;        // the period read
        int16_t nWritten;   // the column written back
    } kCases[] = {
        {30000, 30000, 30000}, {12000, 12000, 12000}, {1500, 1500, 1500}, {32767, 32767, 32767},
        {30, 30000, 30000},    {12, 12000, 12000},    {999, 32000, 32000}, {0, 30000, 30000},
        {-25536, 30000, 30000},  // a longer period that wrapped in the column
    };
    for (const T_Case& c : kCases) {
        ASSERT_TRUE(vWriteSettings(c.nColumn));
        {
            C_SubsMixQuoManager m(&m_shuttle, 32);
            EXPECT_TRUE(m.m_bAutoSort) << c.nColumn;
            EXPECT_EQ(m.m_iSortInterval, c.iMs) << c.nColumn;
            m.vSaveSettings();
        }
        C_DataSet ds;
        ASSERT_TRUE(C_ScreenSetting::bLoadSetting(ds, kSubsQuoSettingFile));
        EXPECT_EQ(ds.pFindTable(kQuoteTable)->tBegin().tGetCell("自動排序時間").iGetInt16(), c.nWritten) << c.nColumn;
    }

    // 30000 in the column: the grid sorts again every 30 s.
    ASSERT_TRUE(vWriteSettings(30000));
    C_SubsMixQuoManager m(&m_shuttle, 32);
    m_pHost->m_clock.m_dwTick = 1000;
    m.vAutoSortStep();  // the first step starts the window
    ASSERT_EQ(vShownCodes(m).front(), "030002");
    struct T_Step {
        uint32_t dwAfter;  // ms after the previous step
        const char* pszCode;
        int32_t iVolume;   // given to the code before the step
        const char* pszFirst;
    } kSteps[] = {
        {29000, "030003", 5000, "030002"},
        {1001, "030003", 5000, "030003"},
        {29000, "030001", 9000, "030003"},
        {1001, "030001", 9000, "030001"},
    };
    for (const T_Step& s : kSteps) {
        m_kernel.m_mRecs[tSubsMixQuoScreenKey(2, static_cast<uint16_t>(std::stoi(s.pszCode)))].m["總成交量"] = s.iVolume;
        m_pHost->m_clock.m_dwTick += s.dwAfter;
        m.vAutoSortStep();
        EXPECT_EQ(vShownCodes(m).front(), s.pszFirst) << s.dwAfter << " " << s.pszCode;
    }
}

TEST_F(MixQuo, CurrentRecordsOncePerSecondInTheRealTimeState) {
    N_System::N_Channel::C_Channel sent;
    sent.iOpenListener(N_Feed::sSendChannelName(0));
    auto drain = [&] {
        int n = 0;
        while (sent.bHasMessage()) {
            ++n;
            sent.vPopFront();
        }
        return n;
    };
    m_pHost->m_clock.m_dwTick = 10000;
    C_SubsMixQuoManager m(&m_shuttle, 32);
    m.m_oGrid.vSetFocus(true);  // the grid's keys reach the grid handler
    m.m_oGrid.vDraw();
    m.vCollectRowsInView();
    ASSERT_EQ(m.m_vecPending.size(), 4u);
    drain();
    g_iState = 3;  // not the real-time state: they wait
    m_pHost->m_clock.m_dwTick += 1001;
    EXPECT_FALSE(m.bRequestStep());
    EXPECT_EQ(m.m_vecPending.size(), 4u);
    g_iState = 6;
    m_pHost->m_clock.m_dwTick += 500;  // within the second
    EXPECT_FALSE(m.bRequestStep());
    m_pHost->m_clock.m_dwTick += 501;
    EXPECT_TRUE(m.bRequestStep());
    EXPECT_EQ(drain(), 4);
    for (const auto& p : m.m_oData.m_vRows) EXPECT_TRUE(p->m_bMark);
    // Requested rows are not collected again until the reload notice.
    m.vCollectRowsInView();
    EXPECT_TRUE(m.m_vecPending.empty());
    m.vTakeReloadNotice("台灣上市");
    EXPECT_TRUE(m.m_vecPending.empty());
    m.vTakeReloadNotice("台灣權證");
    EXPECT_EQ(m.m_vecPending.size(), 4u);
    // C_B asks for the cursor row at once.
    drain();
    iKeyPress(m, 578);
    EXPECT_EQ(drain(), 1);
}

// A double click on the news row of the frame opens the news viewer, as
// C_N does; elsewhere on the frame without a picked row nothing happens.
TEST_F(MixQuo, ADoubleClickOnTheNewsRowOpensTheNewsViewer) {
    int iNews = 0;
    vRegisterEntry("vShowRealtimeNewsViewer", [&iNews](T_EntryCall&) {
        ++iNews;
        return 0;
    });
    C_SubsMixQuoManager m(&m_shuttle, 32);
    m.m_iLowerFlag = 3;  // the frame with its news row
    m.vLayout();
    ASSERT_EQ(m.m_oFrame.m_iMode, 3);
    const N_Frame::T_FrameRect r = m.m_oFrame.m_rcMarquee;
    ASSERT_LT(r.left, r.right);
    struct T_Case {
        const char* pszWhat;
        int32_t iCode, iX, iY;
        int iNews;
    } const kCases[] = {
        {"the news row", MOUSE_LBUTTON_DBLCLK, r.left + 2, (r.top + r.bottom) / 2, 1},
        {"the news row, pressed once", MOUSE_LBUTTON_DOWN, r.left + 2, (r.top + r.bottom) / 2, 0},
        {"above the frame", MOUSE_LBUTTON_DBLCLK, r.left + 2, r.top - 40, 0},
    };
    for (const T_Case& c : kCases) {
        iNews = 0;
        m.m_bRowPicked = false;
        N_GUI::T_GuiEvent ev;
        ev.iKind = N_GUI::GUI_EVENT_MOUSE;
        ev.iCode = c.iCode;
        ev.iX = c.iX;
        ev.iY = c.iY;
        EXPECT_EQ(m.iOnMouse(ev), 0) << c.pszWhat;
        EXPECT_EQ(iNews, c.iNews) << c.pszWhat;
    }
    vRegisterEntry("vShowRealtimeNewsViewer", nullptr);
}

TEST_F(MixQuo, Keys) {
    C_SubsMixQuoManager m(&m_shuttle, 32);
    m.m_oGrid.vSetFocus(true);  // the grid's keys reach the grid handler
    // ENTER, F8 and F9 on a warrant lead to its tick screen and charts.
    struct T_Case {
        int32_t iKey, iResult;
    } kCases[] = {{KEY_ENTER, 145}, {151, 172}, {152, 173}, {145, 142}, {147, 144}, {KEY_ESC, 101},
                  // S_F11 and C_I open their web pages and leave through 159; C_N stays.
                  {410, 159}, {585, 159}, {590, 0}};
    for (const T_Case& c : kCases) EXPECT_EQ(iKeyPress(m, c.iKey), c.iResult) << c.iKey;
    EXPECT_EQ(C_Commodity(m_shuttle.m_CurStock.tKey).sGetCode(), "030001");
    m_shuttle.m_iSectorMode = 1;
    EXPECT_EQ(iKeyPress(m, KEY_ESC), 157);
    m_shuttle.m_iSectorMode = 0;
    // L six times comes back to where it started.
    const int32_t iFirst = m.m_iLowerFlag;
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(iKeyPress(m, 'L'), 0);
        if (i < 5) {
            EXPECT_NE(m.m_iLowerFlag, iFirst);
        }
    }
    EXPECT_EQ(m.m_iLowerFlag, iFirst);
    // The grid's own keys stay on the screen.
    for (int32_t k : {int32_t(KEY_SPACE), int32_t('S')}) EXPECT_EQ(iKeyPress(m, k), 0) << k;
    // '-' opens the column settings dialog; ESC closes it, columns kept.
    const size_t nColumns = m.m_oGrid.pGetColumns()->size();
    m_pHost->vPost(KEY_ESC);
    EXPECT_EQ(iKeyPress(m, '-'), 0);
    EXPECT_EQ(m.m_oGrid.pGetColumns()->size(), nColumns);
    // An empty grid: ENTER, F8 and F9 stay.
    // An issuer whose warrants no longer resolve: an empty grid, the
    // selection done all the same.
    EXPECT_TRUE(m.bShowWarrantsOfIssuer("群益"));
    EXPECT_EQ(m.m_oData.iGetRowCount(), 0);
    EXPECT_EQ(m.m_strSelectKey, "群益");
    for (int32_t k : {int32_t(KEY_ENTER), 151, 152}) EXPECT_EQ(iKeyPress(m, k), 0) << k;
    // The popup menu holds its 31 items in order.
    const std::string s = m.sPopupMenuText();
    size_t n = 0;
    for (size_t u = s.find("<Item"); u != std::string::npos; u = s.find("<Item", u + 1)) ++n;
    EXPECT_EQ(n, 31u);
    EXPECT_LT(s.find("Return='ESC'"), s.find("Return='~'"));
}

// Typed codes on the grid: a user sector number 301-400 makes the
// navigator's list that user sector (type 33) for the quote main screen; a
// short code that names no commodity is taken as a category (type 6).
TEST_F(MixQuo, TypedUserSectorsAndShortCodesLeadToTheQuoteMainScreen) {
    C_SubsMixQuoManager m(&m_shuttle, 32);
    struct T_Case {
        const char* pszRest;
        int32_t iResult, iType;
    } const kCases[] = {{"05", 144, 33}, {"2", 144, 6}};
    for (const T_Case& c : kCases) {
        SCOPED_TRACE(c.pszRest);
        for (const char* p = c.pszRest; *p; ++p) m_pHost->vPost(*p);
        m_pHost->vPost(KEY_ENTER);
        EXPECT_EQ(iKeyPress(m, '3'), c.iResult);
        C_ReadWrite_SCREEN r;
        ASSERT_TRUE(r.bReadSetting());
        EXPECT_EQ(r.iGetQuoType(), c.iType);
        if (c.iType == 33) {
            EXPECT_EQ(m_shuttle.rActive().m_iListType, 33);
            EXPECT_EQ(m_shuttle.rActive().m_iCategory, 4);
        }
    }
}

TEST_F(MixQuo, ThePanelsPageKeysStepTheGridAndTurnAutomaticPagingOff) {
    C_SubsMixQuoManager m(&m_shuttle, 32);
    m.m_oGrid.vSetFocus(true);
    auto cursor = [&m] { return m.m_oGrid.m_pEntity->iGetAttribute("游標位置"); };
    ASSERT_GE(m.m_oData.iGetRowCount(), 2);
    const bool bWasOn = m.m_oPageCycle.m_bOn;
    m_pHost->vPost(KEY_ESC);   // closes the message box at once
    m.vTogglePageCycle();
    EXPECT_NE(m.m_oPageCycle.m_bOn, bWasOn);
    if (!m.m_oPageCycle.m_bOn) {
        m_pHost->vPost(KEY_ESC);
        m.vTogglePageCycle();
    }
    ASSERT_TRUE(m.m_oPageCycle.m_bOn);
    N_GUI::T_GuiEvent down = guitest::tKey(KEY_PGDN);
    m_pHost->vPost(KEY_ESC);
    EXPECT_EQ(m.iOnTickChartKey(down), 0);
    EXPECT_FALSE(m.m_oPageCycle.m_bOn);
    EXPECT_EQ(cursor(), 1);
    N_GUI::T_GuiEvent up = guitest::tKey(KEY_PGUP);
    EXPECT_EQ(m.iOnBasicInfoKey(up), 0);
    EXPECT_FALSE(m.m_oPageCycle.m_bOn);   // off stays off
    EXPECT_EQ(cursor(), 0);
    // C_TAB: the tick chart hands the focus to the basic information, that one to the grid.
    N_GUI::T_GuiEvent tab = guitest::tKey(521);
    EXPECT_EQ(m.iOnTickChartKey(tab), 0);
    EXPECT_TRUE(m.m_oBasicInfo.m_bFocus);
    EXPECT_EQ(m.iOnBasicInfoKey(tab), 0);
    EXPECT_TRUE(m.m_oGrid.m_bFocus);
}

TEST_F(MixQuo, SelectionDialogOffersTheWarrantListsUnderlyingsAndIssuers) {
    std::vector<T_SearchItem> vTitles;
    std::vector<std::vector<T_SearchItem>> vItems;
    C_SubsMixQuoManager::vBuildSelectionLists(vTitles, vItems);
    auto names = [](const std::vector<T_SearchItem>& v, bool bReturn) {
        std::vector<std::string> r;
        for (const T_SearchItem& t : v) r.push_back(bReturn ? t.sReturn : t.sName);
        return r;
    };
    EXPECT_EQ(names(vTitles, false),
              (std::vector<std::string>{"依發行類別", "依發行標的", "依發行者", "畫面顯示設定 A_D"}));
    ASSERT_EQ(vItems.size(), 4u);
    EXPECT_EQ(names(vItems[0], false), (std::vector<std::string>{"全部權證 ~", "認購權證 007", "認售權證 008"}));
    EXPECT_EQ(names(vItems[0], true), (std::vector<std::string>{"全部權證", "認購權證", "認售權證"}));
    // Underlyings shown with their names, chosen by their codes.
    EXPECT_EQ(names(vItems[1], false), (std::vector<std::string>{"2317 鴻海", "2330 台積電"}));
    EXPECT_EQ(names(vItems[1], true), (std::vector<std::string>{"2317", "2330"}));
    EXPECT_EQ(names(vItems[2], true), (std::vector<std::string>{"元大", "凱基", "群益"}));
    EXPECT_EQ(names(vItems[3], true), (std::vector<std::string>{"全報價畫面", "綜合報價畫面"}));
    for (const T_SearchItem& t : vTitles) EXPECT_EQ(t.iColour, 15);
    for (const auto& v : vItems)
        for (const T_SearchItem& t : v) EXPECT_EQ(t.iColour, 14) << t.sName;
}

TEST_F(MixQuo, SelectionDialogAnswersAndThePushRegistrationAroundThem) {
    struct T_Case {
        int32_t iResult;
        const char* pszTitle;
        const char* pszValue;
        const char* pszTrace;          // a line the answer writes
        std::vector<std::string> vRows;  // the rows afterwards
        size_t uPush;                  // push keys afterwards
        bool bUnregistered;            // the old rows' keys were given back first
    } kCases[] = {
        {2, "依發行標的", "", "取消選取", {"2330", "030001", "030002", "03004P"}, 3, false},
        {0, "依發行者", "", "選取標題[依發行者]", {"2330", "030001", "030002", "03004P"}, 3, false},
        {1, "依發行者", "元大", "選取[依發行者]中的子選項[元大]", {"030001", "030003"}, 2, true},
        {1, "依發行標的", "2317", "選取[依發行標的]中的子選項[2317]", {"2317", "030003"}, 1, true},
        // What the warrant list no longer knows keeps the rows, and their
        // pushes are registered again.
        {1, "依發行者", "無此券商", "[權證綜合報價]權證商品部分註冊", {"2330", "030001", "030002", "03004P"}, 3, true},
        // A display item changes no selection and no registration.
        {1, "畫面顯示設定 A_D", "全報價畫面", "選取[畫面顯示設定 A_D]中的子選項[全報價畫面]",
         {"2330", "030001", "030002", "03004P"}, 3, false},
        {1, "依發行類別", "全部權證", "[權證綜合報價]權證商品全部註冊", {"030001", "030002", "030003", "03004P"}, 4, true},
    };
    for (const T_Case& c : kCases) {
        C_SubsMixQuoManager m(&m_shuttle, 32);
        ASSERT_TRUE(m.bShowWarrantsOfStock("2330"));
        m.vRegister();
        C_TraceCapture trace;
        m.vApplySelection(c.iResult, c.pszTitle, c.pszValue);
        EXPECT_TRUE(trace.bHasLineStarting(c.pszTrace)) << c.pszValue;
        EXPECT_EQ(vShownCodes(m), c.vRows) << c.pszValue;
        EXPECT_EQ(m.m_oData.m_vPushKeys.size(), c.uPush) << c.pszValue;
        EXPECT_EQ(trace.bHasLineStarting("[權證綜合報價]權證商品部分反註冊"), c.bUnregistered) << c.pszValue;
    }
    C_SubsMixQuoManager m(&m_shuttle, 32);
    m.vApplySelection(1, "畫面顯示設定 A_D", "全報價畫面");
    EXPECT_EQ(m.m_iShowMode, 0);
    m.vApplySelection(1, "畫面顯示設定 A_D", "綜合報價畫面");
    EXPECT_EQ(m.m_iShowMode, 1);
}

TEST_F(MixQuo, AStocksWarrantsComeFromTheNameTable) {
    // The warrant list not loaded (or without the stock): the name table's
    // group, in its order; without a name table nothing is shown.
    fs::remove(m_root / "SUBS" / "SUBS.XML");
    N_TRANS_SUBS::vReloadSubsInfo();
    while (N_TRANS_SUBS::rSubsInfoList().bIsLoading()) N_Platform::vSleep(1);
    vInstallNameTable({{6, 1}, {3, 1}, {5, 0}});
    C_SubsMixQuoManager m(&m_shuttle, 32);
    ASSERT_TRUE(m.bShowWarrantsOfStock("2330"));
    EXPECT_EQ(vShownCodes(m), (std::vector<std::string>{"2330", "03004P", "030001"}));
    EXPECT_EQ(m.m_oData.m_vPushKeys.size(), 2u);
    ASSERT_TRUE(m.bShowWarrantsOfStock("2317"));
    EXPECT_EQ(vShownCodes(m), (std::vector<std::string>{"2317", "030003"}));
    vFreeNameTables();
    EXPECT_FALSE(m.bShowWarrantsOfStock("2330"));
    EXPECT_EQ(vShownCodes(m), (std::vector<std::string>{"2317", "030003"}));
}

TEST_F(MixQuo, F10RunsTheSelectionDialog) {
    C_SubsMixQuoManager m(&m_shuttle, 32);
    m.m_oGrid.vSetFocus(true);
    // TAB steps to the underlyings; the second one is chosen.
    for (int32_t k : {9, 136, 13}) m_pHost->vPost(k);
    EXPECT_EQ(iKeyPress(m, 153), 0);
    EXPECT_EQ(m.m_iGoodsMode, 0);
    EXPECT_EQ(m.m_strSelectKey, "2330");
    EXPECT_EQ(vShownCodes(m), (std::vector<std::string>{"2330", "030001", "030002", "03004P"}));
    // ESC leaves everything as it was.
    m_pHost->vPost(KEY_ESC);
    EXPECT_EQ(iKeyPress(m, 153), 0);
    EXPECT_EQ(m.m_strSelectKey, "2330");
    EXPECT_EQ(m.m_oData.m_vPushKeys.size(), 3u);
}

}  // namespace

namespace {
// A host that reads the screen each time a modal loop flushes it.
class C_PeekingHost : public guitest::C_ScriptedHost {
public:
    std::function<void()> fnOnFlush;
    void vFlushScreen() override {
        if (fnOnFlush) fnOnFlush();
    }
};

// Entering with a saved hand sort gives the grid SPACE: the grid's column
// event sorts by the column under its column cursor, which came back with
// the grid's settings, with the three beeps of a sort by hand; a cursor
// moved off the sorted column before leaving sorts by its own column.
TEST_F(MixQuo, TheEntrySortsAgainByTheColumnUnderTheColumnCursor) {
    struct T_Case {
        const char* pszCursorOn;
        std::vector<std::string> vOrder;
    } const kCases[] = {
        {"總量", {"030002", "030001", "03004P", "030003"}},
        {"成交", {"030003", "030002", "030001", "03004P"}},
    };
    for (const T_Case& c : kCases) {
        SCOPED_TRACE(c.pszCursorOn);
        {
            C_SubsMixQuoManager m(&m_shuttle, 32);
            m.vLayout();
            m.m_oGrid.vDraw();
            m.vOnHeaderDoubleClick("總量");
            ASSERT_TRUE(m.m_bSorted);
            N_GUI::N_Controls::C_GridViewEntity& e = *m.m_oGrid.m_pEntity;
            int32_t iCell = -1;
            for (int32_t i = 0; i < 40 && iCell < 0; ++i)
                if (const T_GridColumn* p = e.pHeaderColumn(i); p && p->DataBinding == c.pszCursorOn) iCell = i;
            ASSERT_GE(iCell, 0);
            e.m_tState.iColumnCursor = iCell;
            m.vSaveSettings();
        }
        C_SubsMixQuoManager m(&m_shuttle, 32);
        g_iBeeps = 0;
        m_pHost->vPost(KEY_ESC);
        EXPECT_EQ(m.iRun(), 101);
        EXPECT_TRUE(m.m_bSorted);
        EXPECT_EQ(m.m_strSortItem, c.pszCursorOn);
        EXPECT_EQ(g_iBeeps, 3);
        EXPECT_EQ(m.m_oGrid.m_pEntity->m_tLeaderColumn.HeaderText, c.pszCursorOn);
        EXPECT_EQ(vNavigatorCodes(), c.vOrder) << "the next screen steps in the shown order";
    }
}

}  // namespace

// C_T asks for the automatic re-sort time in seconds, and says so.
TEST_F(MixQuo, TheSortTimeDialogAsksForSeconds) {
    C_SubsMixQuoManager m(&m_shuttle, 32);
    m_pHost.reset();
    auto pHost = std::make_unique<C_PeekingHost>();
    C_PeekingHost* p = pHost.get();
    m_pHost = std::move(pHost);
    std::string sCaption;
    p->fnOnFlush = [&] {
        const int F = iGetFontSize();
        const int x = (iGetScreenWidth() - 15 * F - 6) / 2 + 3;
        const int y = (iGetScreenHeight() - 2 * F - 6) / 2 + 3;
        for (int dy = 0; dy < F && sCaption.empty(); ++dy) sCaption = sReadText(x, y + dy, 16, F, 15);
    };
    for (int i = 0; i < 3; ++i) p->vPost(8);   // the shown 30 rubbed out
    for (char c : std::string("12")) p->vPost(0xFF70, 1, static_cast<unsigned char>(c), 0);
    p->vPost(KEY_ENTER);
    m.vSetSortTime();
    // The caption's last character lies under the edit box's left edge.
    EXPECT_EQ("自動排序時間(秒)", sCaption.substr(0, 16));
    EXPECT_EQ(12000, m.m_iSortInterval);
}
