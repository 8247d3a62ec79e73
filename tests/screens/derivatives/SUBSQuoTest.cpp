// The related-warrants screen: its rows (the window built at once, the rest
// by the thread), its columns, its settings in SETTING.DAT, its sort, its
// timers, its reload notices and its keys, over a fake warrant kernel.
#include "screens/derivatives/SUBSQuoScreen.h"

#include "support/GuiTestScreen.h"
#include "support/FakeNameDirectory.h"
#include "foundation/KeyCode.h"
#include "foundation/Channel.h"
#include "foundation/AppFolders.h"
#include "foundation/DataSet.h"
#include "frame/MenuText.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "gui/GridViewEntity.h"
#include "kernel/ApKernel.h"
#include "kernel/CommodityLocator.h"
#include "kernel/CurStatusStructInfo.h"
#include "kernel/CurStatusStructItem.h"
#include "kernel/Data.h"
#include "kernel/Kernel.h"
#include "kernel/KernelLookup.h"
#include "lists/Shuttle.h"
#include "platform/WinPath.h"
#include "screens/derivatives/SubsInfo.h"
#include "screens/derivatives/SUBSMixQuoEntry.h"
#include "screens/quote/ReadWriteScreen.h"
#include "shell/ScreenEntries.h"
#include "support/TraceCapture.h"
#include "FakeWarrantKernel.h"
#include "frame/FunctionMenus.h"
#include "screens/quote/QuoteBlockServices.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

namespace fs = std::filesystem;
using namespace N_SUBSQuo;

namespace {

// Warrants have kind 2 in their key; the number is the code within that kind.
T_StockInfoKeys tWarrant(uint16_t w) { return tKeyOfRow(2, w); }

// Fixture that gives each test its own root folder, name table, warrant kernel and navigator. The
// screens keep their state in the settings under that folder, so a second screen in one test reads
// what the first one saved, while separate tests do not meet.
class SUBSQuo : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    void SetUp() override {
        C_GuiScreenTest::SetUp();
        // The folder must exist before a screen or a settings call runs, since both read and write
        // beneath it.
        vMakeRoot();
        m_root = m_sRoot;
        fs::create_directories(m_root / "SUBS");
        fs::create_directories(m_root / "SYSTEM");
        m_manager.vAdd(&m_kernel);
        N_ApKernel::vSetLookupManager(&m_manager);
        m_shuttle.bInit();
    }
    void TearDown() override {
        // The lookup manager is a member of this fixture. The global pointer is cleared first, so
        // it never refers to a destroyed object.
        N_ApKernel::vSetLookupManager(nullptr);
        vRemoveRoot();
        C_GuiScreenTest::TearDown();
    }
    // n warrants 10001.. with codes H-0001.. and names, in the name table and the kernel.
    std::vector<T_StockInfoKeys> vWarrants(int n) {
        std::vector<T_StockInfoKeys> v;
        for (int i = 0; i < n; ++i) {
            char szCode[16], szName[16];
            std::snprintf(szCode, sizeof szCode, "H-%04d", i + 1);
            std::snprintf(szName, sizeof szName, "權證%03d", i + 1);
            const uint16_t w = static_cast<uint16_t>(10001 + i);
            // Each warrant is entered twice, in the name table and in the kernel, because the
            // screen takes names and row numbers from the one and quote values from the other.
            m_dir.vAdd(2, w, szCode, szName, 2);
            T_Rec& r = m_kernel.m_mRecs[tWarrant(w)];
            r.sCode = szCode, r.sName = szName;
            r.m = {{"小數位數", 2}, {"參考價", 100}, {"成交價", 100 + i}, {"總成交量", i * 10}, {"漲停價", 110}, {"跌停價", 90}};
            v.push_back(tWarrant(w));
        }
        return v;
    }
    // The key list the stock information panel writes.
    void vStoreKeys(const std::vector<T_StockInfoKeys>& v) {
        C_DataSet ds;
        // The saved settings are loaded first and the key table is added to them, so saving does
        // not throw away other tables.
        C_ScreenSetting::bLoadSetting(ds);
        C_DataSetTable* p = ds.pTable(kKeyTable);
        C_DataSetTableRef ref(p);
        ref.bAddInt16Column("Type");
        ref.bAddInt16Column("Uno");
        C_DataSetRow r(p);
        for (const T_StockInfoKeys& k : v) {
            r.vSeek(r.iAppendRow());
            r.tGetCell("Type").vSetInt16(static_cast<int16_t>(k.wKind()));
            // The code is stored in a signed 16-bit column. A code above 32767 turns negative, for
            // example 0xFFE1 becomes -31, and must be cast back to unsigned when read.
            r.tGetCell("Uno").vSetInt16(static_cast<int16_t>(k.wCode()));
        }
        ASSERT_TRUE(C_ScreenSetting::bSaveSetting(ds));
    }
    // Reads the settings afresh, so a test sees what was really saved and not what a screen still
    // holds.
    C_DataSet tSettings() {
        C_DataSet ds;
        C_ScreenSetting::bLoadSetting(ds);
        return ds;
    }
    // Rows outside the first window are built by a thread. Tests that look at every row wait here
    // until it has finished; there is no time limit, so a thread that never completes would hang
    // the test.
    static void vWaitRows(C_SUBSQuoData& d) {
        while (!d.bRowsComplete()) N_Platform::vSleep(1);
    }

    fs::path m_root;
    C_FakeNameDirectory m_dir;
    C_WarrantKernel m_kernel;
    C_Manager m_manager;
    C_SHUTTLE m_shuttle;
};

TEST(SUBSQuoTimers, DueTestWrapsAtTheTopOfTheCounter) {
    // At 0x10 with the due time 0xFFFFFFF5 the counter has wrapped and 27 ticks have passed, so
    // the timer is due. At 0x20000000 the distance is 0x2000000B; that is too far past to count,
    // and the answer is not due.
    struct T_Case {
        uint32_t dwNow, dwDue;
        bool bDue;
    } kCases[] = {{100, 50, true},          {50, 100, false},          {100, 100, true},
                  {0xFFFFFFF0u, 0xFFFFFFF5u, false}, {0x00000010u, 0xFFFFFFF5u, true}, {0x20000000u, 0xFFFFFFF5u, false}};
    for (const T_Case& c : kCases) EXPECT_EQ(bTickDue(c.dwNow, c.dwDue), c.bDue) << std::hex << c.dwNow << " " << c.dwDue;
}

TEST(SUBSQuoSettings, KeyRowAndModeNames) {
    const T_StockInfoKeys k = tKeyOfRow(2, 0x1234);
    // The key is compared as raw bytes: the code 0x1234 comes first with its low byte in front,
    // then the kind 2, then zeros up to 11 bytes.
    const uint8_t kBytes[11] = {0x34, 0x12, 0x02, 0x00, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(&k, kBytes, 11), 0);
    // Each name must survive the way to its number and back, since the settings store the name
    // while the screen works with the number.
    for (const char* psz : {"LOWER_LOWER", "LOWER_NEWS_TIME", "LOWER_TIME", "LOWER_ALL"})
        EXPECT_STREQ(pszLowerName(iLowerMode(psz)), psz);
    // A name that is not known gives 5, the same mode that a first use starts with.
    EXPECT_EQ(iLowerMode("LOWER_NONE"), 5);
}

TEST_F(SUBSQuo, RowWindowAndThread) {
    const std::vector<T_StockInfoKeys> v = vWarrants(150);
    // The window reaches 100 rows to each side of the first row and is cut at the ends of the
    // list, both bounds included. Row 140 of 150 gives 40 to 149. Row 400 is first pulled back to
    // 149, which gives 49 to 149, and -5 becomes 0.
    struct T_Case {
        int32_t iFirst, iLo, iHi;
    } kCases[] = {{0, 0, 100}, {140, 40, 149}, {400, 49, 149}, {-5, 0, 100}};
    for (const T_Case& c : kCases) {
        C_SUBSQuoData d;
        d.vLoadRows(v, c.iFirst);
        EXPECT_EQ(d.iLo(), c.iLo) << c.iFirst;
        EXPECT_EQ(d.iHi(), c.iHi) << c.iFirst;
        ASSERT_EQ(d.iGetRowCount(), 150);
        // The bounds are checked before this wait, and after it the rows outside the window must
        // be ready as well.
        vWaitRows(d);
        for (int i = 0; i < 150; ++i)
            ASSERT_TRUE(d.pListRow(i)->bIsReady()) << "row " << i << " first " << c.iFirst;
    }
    // An empty list is complete at once, with no thread to wait for, and asking for row 0 gives
    // null.
    C_SUBSQuoData none;
    none.vLoadRows({}, 0);
    EXPECT_EQ(none.iGetRowCount(), 0);
    EXPECT_TRUE(none.bRowsComplete());
    EXPECT_EQ(none.pGetRow(0), nullptr);
}

TEST_F(SUBSQuo, KindFFIsSkippedInTheWindow) {
    std::vector<T_StockInfoKeys> v = vWarrants(3);
    // The middle key gets the kind 0xFF. Its row stays in the list but never becomes ready, so a
    // completed load does not mean that each row can be used.
    v[1] = tKeyOfRow(0x00FF, 10002);
    C_SUBSQuoData d;
    d.vLoadRows(v, 0);
    vWaitRows(d);
    EXPECT_TRUE(d.pListRow(0)->bIsReady());
    EXPECT_FALSE(d.pListRow(1)->bIsReady());
    EXPECT_TRUE(d.pListRow(2)->bIsReady());
}

// Asks a column for its cell as the grid would and returns the text. The colours are handed out
// through pOut when a test wants them. The column name must exist, since the found item is used
// without a check.
std::string sCell(C_SUBSQuoData& d, int i, const char* pszItem, T_CellInfo* pOut = nullptr) {
    T_CellInfo c;
    d.pFindItem(pszItem)->vGetCellInfo(d.pGetRow(i), &c, false);
    if (pOut) *pOut = c;
    return c.strData;
}

// Builds the text with small decimals: each digit d after the point becomes the character 0x10 +
// d, and the point itself is not written. So 1.10 is "1" followed by 0x11 and 0x10.
std::string sCompact(const std::string& s, std::initializer_list<int> v, const std::string& sEnd = "") {
    std::string r = s;
    for (int d : v) r += static_cast<char>(0x10 + d);
    return r + sEnd;
}

TEST_F(SUBSQuo, ChangeColumns) {
    std::vector<T_StockInfoKeys> v = vWarrants(1);
    T_Rec& r = m_kernel.m_mRecs[v[0]];
    // With no decimal places the raw numbers are whole prices, so 105 against 100 reads as 5 and
    // not as 0.05.
    r.m["小數位數"] = 0;
    struct T_Case {
        int32_t iTrade;
        std::string sChange, sPercent;
        int32_t iColor;
    };
    // A rise shows its plus sign in both columns. A fall keeps the minus in the change but drops
    // it in the percentage, where the colour 11 tells the direction. An unchanged price and a
    // missing trade both leave the cells empty.
    const T_Case kCases[] = {{105, "+5", sCompact("+5", {0, 0}, "%"), 12},
                             {95, "-5", sCompact("5", {0, 0}, "%"), 11},
                             {100, "", "", 15},
                             {0, "", "", -1}};
    for (const T_Case& c : kCases) {
        r.m["參考價"] = 100, r.m["成交價"] = c.iTrade;
        // A new data object for each price, so nothing remembered from the case before can affect
        // the cells.
        C_SUBSQuoData d;
        d.vLoadRows(v, 0);
        T_CellInfo a, b;
        EXPECT_EQ(sCell(d, 0, "漲跌", &a), c.sChange) << c.iTrade;
        EXPECT_EQ(sCell(d, 0, "漲幅", &b), c.sPercent) << c.iTrade;
        // The case without a trade carries -1 here, which skips the colour check.
        if (c.iColor >= 0) {
            EXPECT_EQ(a.iTextColor, c.iColor) << c.iTrade;
            EXPECT_EQ(b.iTextColor, c.iColor) << c.iTrade;
        }
    }
}

TEST_F(SUBSQuo, PriceAndReferenceCells) {
    std::vector<T_StockInfoKeys> v = vWarrants(1);
    T_Rec& r = m_kernel.m_mRecs[v[0]];
    // With two decimal places 110 stands for 1.10, the text expected for the reference price
    // below.
    r.m["參考價"] = 110;  // also the limit-up price
    r.m["成交價"] = 110;
    C_SUBSQuoData d;
    d.vLoadRows(v, 0);
    T_CellInfo t;
    sCell(d, 0, "成交價", &t);
    EXPECT_EQ(t.iTextColor, 14);
    EXPECT_EQ(t.iBackColor, 12) << "yellow on red at the limit";
    EXPECT_EQ(sCell(d, 0, "參考價", &t), sCompact("1", {1, 0}));
    EXPECT_EQ(t.iTextColor, 15) << "the reference is always white";
    // The stored code "H-0001" is shown as "700001". The row itself still gives the stored form,
    // as the sort test reads it.
    EXPECT_EQ(sCell(d, 0, "代碼"), "700001");
    EXPECT_EQ(sCell(d, 0, "名稱"), "權證001");
    // A key of another kind has no expiry date.
    EXPECT_EQ(sCell(d, 0, "到期日"), "") << "no date in the fake name table";
}

TEST_F(SUBSQuo, ChangeColumnsFollowTheTradeWhereverItStands) {
    std::vector<T_StockInfoKeys> v = vWarrants(1);
    T_Rec& r = m_kernel.m_mRecs[v[0]];
    C_SUBSQuoData d;
    d.vLoadRows(v, 0);
    void* p = d.pGetRow(0);
    auto* pTrade = d.pFindItem("成交價");
    auto* pChange = d.pFindItem("漲跌");
    // 成交 first: the change column takes its notice.
    pTrade->bIsChanged(p, 0);
    r.m["成交價"] = 104;
    EXPECT_TRUE(pTrade->bIsChanged(p, 0));
    // The trade column finds the change and passes it on; the change column uses that notice up,
    // and its second call answers false. The trade column must therefore be asked first.
    EXPECT_TRUE(pChange->bIsChanged(p, 0));
    EXPECT_FALSE(pTrade->bIsChanged(p, 0));
    EXPECT_FALSE(pChange->bIsChanged(p, 0));
    // 成交 hidden: a change test of its own.
    d.m_bTradeColumnFirst = false;
    pChange->bIsChanged(p, 0);
    r.m["成交價"] = 106;
    EXPECT_TRUE(pChange->bIsChanged(p, 0));
    EXPECT_FALSE(pChange->bIsChanged(p, 0));
}

TEST_F(SUBSQuo, StrikeCellReloadsAChangedWarrantList) {
    std::vector<T_StockInfoKeys> v = vWarrants(1);
    // Writes a list with one warrant and moves the file time forward by a different number of
    // seconds each time. Two writes in quick succession could otherwise carry the same time, and
    // the change would go unseen.
    auto vWrite = [&](const char* pszStrike, int iLater) {
        std::ofstream(m_root / "SUBS" / "SUBS.XML", std::ios::binary)
            << "<XNAME><KIND NAME=\"" << "認購權證" << "\"><STOCK ID=\"700001\" PSTRIKE=\"" << pszStrike
            << "\" RATIO=\"0.100\">2330</STOCK></KIND></XNAME>";
        fs::last_write_time(m_root / "SUBS" / "SUBS.XML",
                            fs::last_write_time(m_root / "SUBS" / "SUBS.XML") + std::chrono::seconds(iLater));
    };
    // The list is shared by the whole process and loads in the background. The test holds it so
    // that it can wait for the load to end before the folder is removed.
    N_TRANS_SUBS::C_SubsInfoList& rList = N_TRANS_SUBS::rSubsInfoList();
    vWrite("1100.00", 3);
    C_SUBSQuoData d;
    d.vLoadRows(v, 0);
    // The cell is empty while the list is loading, so this asks again until a text appears. After
    // the second write the first text that appears must already be the new strike; the old one may
    // not be shown in between.
    auto vShown = [&](const char* pszItem) {
        for (;;) {
            const std::string s = sCell(d, 0, pszItem);
            if (!s.empty()) return s;
            N_Platform::vSleep(1);
        }
    };
    EXPECT_EQ(vShown("履約價"), "1100.00");
    EXPECT_EQ(vShown("行使比例"), "0.100");
    vWrite("1200.00", 7);
    EXPECT_EQ(vShown("履約價"), "1200.00");
    while (rList.bIsLoading()) N_Platform::vSleep(1);
}

TEST_F(SUBSQuo, FirstUseGivesTheDefaultsAndTheExitCreatesBothTables) {
    {
        C_SUBSQuoScreen s;
        ASSERT_TRUE(s.bInit(&m_shuttle));
        // No settings exist yet, so these are the defaults: mode 5, the name column as sort
        // column, and the 20 standard columns beside the leader column, which is kept apart.
        EXPECT_EQ(s.m_iLowerMode, 5);
        EXPECT_EQ(s.m_sSortColumn, "名稱");
        EXPECT_TRUE(s.vKeys().empty());
        ASSERT_EQ(s.rGrid().pGetColumns()->size(), 20u);
        EXPECT_EQ(s.rGrid().pGetColumns()->front().HeaderText, "買進");
        EXPECT_EQ(s.rGrid().m_pEntity->m_tLeaderColumn.HeaderText, "相關權");
        EXPECT_EQ(s.rGrid().m_pEntity->m_tLeaderColumn.ColorBack1, 6);
        EXPECT_EQ(s.iOnKey(KEY_ENTER), 0) << "an empty list: ENTER does nothing";
    }
    // The screen has left its scope by now. Its destructor has saved the settings, and both tables
    // must be there although no key changed anything.
    C_DataSet ds = tSettings();
    ASSERT_NE(ds.pFindTable(kFormatTable), nullptr);
    ASSERT_NE(ds.pFindTable(kSharedTable), nullptr);
}

TEST_F(SUBSQuo, LSurvivesTheReEntry) {
    // Starting from 5, the key steps to 1, 3, 4 and back to 5.
    const int32_t kModes[] = {1, 3, 4, 5};
    for (int32_t iExpected : kModes) {
        // A new screen for each step: the one before saved its mode when it was destroyed, and
        // bInit reads it back. A mode kept just in memory would fail at the second step.
        C_SUBSQuoScreen s;
        ASSERT_TRUE(s.bInit(&m_shuttle));
        EXPECT_EQ(s.iOnKey('L'), 155);
        EXPECT_EQ(s.m_iLowerMode, iExpected);
    }
    C_SUBSQuoScreen s;
    ASSERT_TRUE(s.bInit(&m_shuttle));
    EXPECT_EQ(s.m_iLowerMode, 5);
}

TEST_F(SUBSQuo, OlderVersionGivesDefaultColumnsButKeepsTheSort) {
    {
        C_DataSet ds;
        C_DataSetTable* t = ds.pTable(kFormatTable);
        C_DataSetTableRef ref(t);
        ref.bAddStringColumn("名稱", "");
        ref.bAddBinaryColumn("Data");
        ref.bAddStringColumn("SortKey", "");
        ref.bAddStringColumn("紀錄檔版本", "");
        C_DataSetRow r = t->tBegin();
        r.vAppendRow();
        r.tGetCell("名稱").vSetString("報價");
        r.tGetCell("SortKey").vSetString("總成交量");
        // The older version mark makes the screen ignore the stored columns, but the sort column
        // from the same row is still taken over.
        r.tGetCell("紀錄檔版本").vSetString("V1.1");
        // Another screen's shared table only.
        C_DataSetTable* s = ds.pTable(kOldSharedTable);
        C_DataSetTableRef sref(s);
        sref.bAddStringColumn("名稱", "");
        sref.bAddStringColumn("Data", "");
        C_DataSetRow q = s->tBegin();
        q.vAppendRow();
        q.tGetCell("名稱").vSetString("Lower_Status");
        // LOWER_TIME is mode 4. It comes from the older shared table, because the screen's own one
        // does not exist yet.
        q.tGetCell("Data").vSetString("LOWER_TIME");
        ASSERT_TRUE(C_ScreenSetting::bSaveSetting(ds));
    }
    {
        C_SUBSQuoScreen s;
        ASSERT_TRUE(s.bInit(&m_shuttle));
        EXPECT_EQ(s.rGrid().pGetColumns()->size(), 20u);
        EXPECT_EQ(s.m_sSortColumn, "總成交量");
        EXPECT_EQ(s.m_iLowerMode, 4) << "the shared table of another screen";
    }
    C_DataSet ds = tSettings();
    ASSERT_NE(ds.pFindTable(kSharedTable), nullptr) << "its own shared table is made on exit";
}

TEST_F(SUBSQuo, SortByAColumnAndBack) {
    vStoreKeys(vWarrants(5));
    C_SUBSQuoScreen s;
    ASSERT_TRUE(s.bInit(&m_shuttle));
    // The sort compares values out of the rows, so they must all be built before it runs.
    vWaitRows(s.rData());
    s.vSetSortColumn("總成交量");
    // The volumes are 0, 10, 20, 30 and 40 in list order, so the highest comes first and the index
    // runs from 4 down to 0.
    ASSERT_EQ(s.rData().m_vSortIndex, (std::vector<int32_t>{4, 3, 2, 1, 0})) << "descending";
    EXPECT_EQ(static_cast<T_SUBSQuoRow*>(s.rData().pGetRow(0))->sGetTextByName("代碼", ""), "H-0005");
    // Choosing the same column a second time switches the sort off: the index is emptied and the
    // name column is named as sort column again.
    s.vSetSortColumn("總成交量");
    EXPECT_TRUE(s.rData().m_vSortIndex.empty()) << "the list order again";
    EXPECT_EQ(s.m_sSortColumn, "名稱");
    // The S key brings back the column that was sorted by last, and pressed again it returns to
    // the list order.
    EXPECT_EQ(s.iOnKey('S'), 0);
    EXPECT_EQ(s.m_sSortColumn, "總成交量");
    EXPECT_EQ(s.iOnKey('S'), 0);
    EXPECT_TRUE(s.rData().m_vSortIndex.empty());
}

TEST_F(SUBSQuo, KeysAndReloadNotices) {
    vStoreKeys(vWarrants(3));
    C_SUBSQuoScreen s;
    ASSERT_TRUE(s.bInit(&m_shuttle));
    EXPECT_EQ(s.vKeys().size(), 3u);
    EXPECT_TRUE(m_shuttle.m_CurStock.bHasRow()) << "the list's first warrant is current with its row";
    EXPECT_EQ(s.iOnKey(KEY_ENTER), 145);
    // ENTER makes the cursor row's warrant current before it returns 145, because the next screen
    // takes its stock from the navigator.
    EXPECT_EQ(m_shuttle.m_CurStock.tKey.wCode(), 10001);
    // The tick screen opens only a stock whose name-table row it has.
    EXPECT_EQ(m_shuttle.m_CurStock.iRow, N_ApKernel::iFindStockRow(2, 10001));
    EXPECT_TRUE(m_shuttle.m_CurStock.bHasRow());
    EXPECT_EQ(s.iOnKey(KEY_ESC), 101);
    // The digit keys choose a group counted from zero: 1 gives group 0, and 0 stands for the tenth
    // group, 9.
    EXPECT_EQ(s.iOnKey(512 + '0'), 144);
    EXPECT_EQ(m_shuttle.m_iFsGroup, 9);
    EXPECT_EQ(s.iOnKey(512 + '1'), 144);
    EXPECT_EQ(m_shuttle.m_iFsGroup, 0);
    N_System::N_Channel::C_Channel out;
    // The broadcaster is opened after bInit, when the screen is already listening, so the notices
    // below can reach it.
    out.iOpenBroadcaster("需要重新Reload的Kernel");
    const std::string sOtc = "台灣上櫃", sWarrants = "台灣權證";
    out.iSend(sOtc.c_str(), static_cast<int>(sOtc.size()) + 1);
    // Moves the list check far into the future, so that the results of the timer calls come from
    // the notices alone.
    s.m_dwListCheckDue = N_Platform::dwGetTickCount() + 100000;
    EXPECT_EQ(s.iOnTimers(), 0) << "台灣上櫃 is dropped";
    out.iSend(sWarrants.c_str(), static_cast<int>(sWarrants.size()) + 1);
    // A notice about the warrants makes the loaded rows out of date, and the screen leaves with
    // 144.
    EXPECT_EQ(s.iOnTimers(), 144);
    out.vClose();
}

TEST_F(SUBSQuo, ListCheckLeavesWhenTheNavigatorListGrew) {
    vStoreKeys(vWarrants(2));
    C_SUBSQuoScreen s;
    ASSERT_TRUE(s.bInit(&m_shuttle));
    // Keeps the sort timer out of the way; the list check is made due by hand and is the one under
    // test.
    s.m_dwResortDue = N_Platform::dwGetTickCount() + 100000;
    s.m_dwListCheckDue = N_Platform::dwGetTickCount();
    EXPECT_EQ(s.iOnTimers(), 0);
    // The navigator now has three keys while the screen was built with two. The check must be made
    // due once more, and this time it leaves the screen.
    m_shuttle.iSetListKeys(vWarrants(3));
    s.m_dwListCheckDue = N_Platform::dwGetTickCount();
    EXPECT_EQ(s.iOnTimers(), 144);
}

}  // namespace

namespace {

TEST_F(SUBSQuo, MultiUserNamesAreCutAndEscapedInTheMenu) {
    // Missing: made empty, the default labels.
    EXPECT_TRUE(vReadMultiUserNames().empty());
    EXPECT_TRUE(N_Platform::bPathExists(sTaskFile("MutiUser.txt")));
    EXPECT_NE(sBuildMenuText(true).find("[3]  自選股報價"), std::string::npos);
    {
        FILE* f = N_Platform::pOpenFile(sTaskFile("MutiUser.txt"), "wb");
        ASSERT_NE(f, nullptr);
        // The lines cover the edge cases: white space in front and a line end behind, characters
        // with a meaning in markup, and a text longer than the 40 characters that are kept.
        std::fputs("\t 存股\r\nA&B<C>'\"\r\n", f);
        std::fputs("0123456789012345678901234567890123456789TOO LONG\r\n", f);
        std::fclose(f);
    }
    const std::vector<std::string> v = vReadMultiUserNames();
    // Once the file has content there are ten names, however few lines it holds; the missing ones
    // are empty texts.
    ASSERT_EQ(v.size(), 10u);
    EXPECT_EQ(v[0], "存股");
    EXPECT_EQ(v[2], "0123456789012345678901234567890123456789");
    EXPECT_EQ(v[3], "");
    const std::string s = sBuildMenuText(true);
    EXPECT_NE(s.find("HotKey='A_3'>0123456789012345678901234567890123456789</Item>"), std::string::npos);
    // An unescaped name would break the menu's markup, so the plain form must not appear and the
    // escaped form must.
    EXPECT_EQ(s.find("A&B<C>"), std::string::npos) << "the names are escaped";
    EXPECT_NE(s.find(N_PopMenu::sMenuEscape("A&B<C>'\"")), std::string::npos);
    // The short menu ends with the layout scenarios; the items keep their order.
    const std::string sShort = sBuildMenuText(false);
    EXPECT_LT(sShort.find("Return='ESC'"), sShort.find("Return='PGUP'"));
}

}  // namespace

// Codes 159-161 set the quote main screen's quote type to 3 and return 144
// without building a screen.
TEST_F(SUBSQuo, WarrantQuoteCodesSetTheWarrantQuoteType) {
    // Registers the handler that iRunScreenEntry finds by name. It is removed at the end, since
    // the registry outlives the test.
    N_SUBS_MixQuo::vRegisterWarrantMixQuoteScreen();
    for (int iCode : {159, 160, 161}) {
        C_ReadWrite_SCREEN before;
        // The quote type starts at 1 in every round, so the 3 read back later must have been
        // written by the entry.
        before.bSetQuoType(1);
        T_Shuttle nav;
        T_EntryCall c;
        c.pszName = "iWarrantQuote";
        c.iCode = iCode;
        c.iArg1 = 3;
        c.iArg2 = 0;
        c.pNav = &nav;
        EXPECT_EQ(iRunScreenEntry(c), 144) << iCode;
        // A second record object reads the saved setting, which shows that the new type was stored
        // and not merely set in memory.
        C_ReadWrite_SCREEN t;
        ASSERT_TRUE(t.bReadSetting());
        EXPECT_EQ(t.iGetQuoType(), 3) << iCode;
    }
    vRegisterEntry("iWarrantQuote", {});
}

namespace {

// The text menus answer a scripted index, and record the items shown.
struct C_ScriptedMenus : N_Frame::I_TextMenuEngine {
    // Keeps copies of the items and hot keys, so the test can check them after the menu has
    // closed, and answers with the index set beforehand; -1 stands for a cancel.
    int iShowListMenu(std::vector<std::string>& vItems, std::vector<int32_t>& vHotKeys, int16_t&, int) override {
        m_vItems = vItems;
        m_vHotKeys = vHotKeys;
        return m_iAnswer;
    }
    int m_iAnswer = -1;
    std::vector<std::string> m_vItems;
    std::vector<int32_t> m_vHotKeys;
};

// The stock information panel of the tick screens, scripted.
int32_t g_iPanelAnswer = -1;
int32_t iScriptedPanel(uint16_t, int32_t, T_CommodityLocator& tChosen, int32_t& iCategory) {
    // The stock and the category are filled in whatever the answer is. The screen has to decide by
    // the returned code which of them to use.
    vSetCommodityKey(tChosen.tKey, 2, 10003);
    iCategory = 7;
    return g_iPanelAnswer;
}

TEST_F(SUBSQuo, MenuKeysAndTheStockInformationPanel) {
    vStoreKeys(vWarrants(3));
    C_SUBSQuoScreen s;
    ASSERT_TRUE(s.bInit(&m_shuttle));
    C_ScriptedMenus menus;
    // The engine is a local object, so the global pointer to it is taken back before the test goes
    // on to the panel.
    N_Frame::vSetTextMenuEngine(&menus);
    // A_F4: the tenth potential list is list 9, shown as the quote type 8.
    menus.m_iAnswer = 9;
    EXPECT_EQ(s.iOnKey(1024 + 147), 144);
    EXPECT_EQ(m_shuttle.m_iFsGroup, 9);
    {
        C_ReadWrite_SCREEN t;
        ASSERT_TRUE(t.bReadSetting());
        EXPECT_EQ(t.iGetQuoType(), 8);
    }
    ASSERT_EQ(menus.m_vItems.size(), 10u);
    EXPECT_EQ(menus.m_vItems[0], "[1] 潛力股1");
    EXPECT_EQ(menus.m_vItems[9], "[0] 潛力股10");
    // The tenth item has the hot key 0, as one digit must be enough to choose it.
    EXPECT_EQ(menus.m_vHotKeys[9], '0');
    menus.m_iAnswer = -1;
    EXPECT_EQ(s.iOnKey(1024 + 147), 0) << "cancelled";
    // The group stays at 9 after the cancel, so a cancelled menu must not write its -1 into the
    // navigator.
    EXPECT_EQ(m_shuttle.m_iFsGroup, 9);
    // A_H: only Hong Kong leaves, for screen 278.
    menus.m_iAnswer = 0;
    EXPECT_EQ(s.iOnKey(1024 + 'H'), 0);
    menus.m_iAnswer = 1;
    EXPECT_EQ(s.iOnKey(1024 + 'H'), 144);
    // The target screen is passed in the navigator while the key itself returns 144.
    EXPECT_EQ(m_shuttle.m_iScreenCode, 278);
    N_Frame::vSetTextMenuEngine(nullptr);

    // Z: the panel's answers.
    N_Quote::vSetStockInfoPanel(&iScriptedPanel);
    // Codes of known screens are passed on unchanged; -1 and 64536 become 0, which keeps the
    // screen open.
    struct T_Case {
        int32_t iAnswer, iResult;
    } kCases[] = {{155, 155}, {142, 142}, {-1, 0}, {64536, 0}, {144, 144}, {145, 145}};
    for (const T_Case& c : kCases) {
        g_iPanelAnswer = c.iAnswer;
        EXPECT_EQ(s.iOnKey('Z'), c.iResult) << c.iAnswer;
    }
    EXPECT_EQ(m_shuttle.m_CurStock.tKey.wCode(), 10003) << "145 makes the chosen stock current";
    C_ReadWrite_SCREEN t;
    ASSERT_TRUE(t.bReadSetting());
    // The panel's category 7 is stored as quote type 6.
    EXPECT_EQ(t.iGetQuoType(), 6) << "144 shows the chosen category";
    N_Quote::vSetStockInfoPanel(nullptr);
}

// A right click acts on the row under the pointer: the cursor goes there
// first, so the menu's 個股走勢圖 (ENTER) opens that row, not the one the
// cursor was on.
TEST_F(SUBSQuo, RightClickMovesTheCursorToTheClickedRowFirst) {
    vStoreKeys(vWarrants(5));
    C_SUBSQuoScreen s;
    ASSERT_TRUE(s.bInit(&m_shuttle));
    // The grid has to be drawn once, because the row rectangles used for the click are filled in
    // by the drawing.
    s.vRedraw();
    N_GUI::N_Controls::C_GridViewEntity* e = s.rGrid().m_pEntity.get();
    ASSERT_NE(e, nullptr);
    ASSERT_FALSE(e->m_tCursor.vBlocks.empty());
    ASSERT_GE(e->m_tCursor.vBlocks[0].vRows.size(), 4u);
    // Puts the cursor on the second row, so that a click on the fourth one has to move it.
    e->vSetAttribute("游標位置", 1);
    ASSERT_EQ(s.pCursorRow()->oGetKey().wCode(), 10002);
    const N_GUI::N_Controls::T_GridRect& r = e->m_tCursor.vBlocks[0].vRows[3].tRect;
    // The key is posted before the click, because the menu takes its input from the queue while
    // iOnMouse is still running.
    m_pHost->vPost(KEY_ESC);  // the menu closes unchosen
    EXPECT_EQ(s.iOnMouse(MOUSE_RBUTTON_DOWN, r.x + r.w / 2, r.y + r.h / 2), 0);
    ASSERT_NE(s.pCursorRow(), nullptr);
    EXPECT_EQ(s.pCursorRow()->oGetKey().wCode(), 10004);
    // The result alone would be the same for any row; the code 10004 proves that the clicked row
    // was opened.
    EXPECT_EQ(s.iOnKey(KEY_ENTER), 145);
    EXPECT_EQ(m_shuttle.m_CurStock.tKey.wCode(), 10004);
}

// ENTER on a market index row opens the index tick screen 142, F8 charts
// the weighted index.
TEST_F(SUBSQuo, EnterOnAnIndexRow) {
    const T_StockInfoKeys kIndex = tKeyOfRow(0, 0xFFE1);
    m_dir.vAdd(0, 0xFFE1, "1000", "加權指數", 2);
    T_Rec& r = m_kernel.m_mRecs[kIndex];
    r.sCode = "1000", r.sName = "加權指數";
    std::vector<T_StockInfoKeys> v = {kIndex};
    // The index goes in front of the warrant, so the cursor stands on it when the screen opens.
    // Its code also passes through the signed column of the key table.
    for (const T_StockInfoKeys& k : vWarrants(1)) v.push_back(k);
    vStoreKeys(v);
    C_SUBSQuoScreen s;
    ASSERT_TRUE(s.bInit(&m_shuttle));
    ASSERT_NE(s.pCursorRow(), nullptr);
    ASSERT_EQ(s.pCursorRow()->oGetKey().wCode(), 0xFFE1);
    EXPECT_EQ(s.iOnKey(KEY_ENTER), 142);
    // Key 151 leads to the chart screen 172 with the index as the current stock.
    EXPECT_EQ(s.iOnKey(151), 172);
    EXPECT_EQ(m_shuttle.m_CurStock.tKey.wCode(), 0xFFE1) << "the weighted index is charted";
}


// A left double click: the frame's strips open their screens, its clock and
// news line the news overview (as C_N), a click in the grid opens the
// clicked row's tick screen only when it hit a row, and a click elsewhere
// opens the cursor row's.
TEST_F(SUBSQuo, DoubleClicksOpenTheNewsOnTheClockLineAndARowOnlyWhenOneWasHit) {
    int iNews = 0;
    // The handler counts through a reference to a local variable, so it is removed at the end of
    // the test.
    vRegisterEntry("vShowRealtimeNewsViewer", [&iNews](T_EntryCall&) {
        ++iNews;
        return 0;
    });
    vStoreKeys(vWarrants(3));
    C_SUBSQuoScreen s;
    ASSERT_TRUE(s.bInit(&m_shuttle));
    s.vRedraw();
    ASSERT_EQ(s.rFrame().m_iMode, 5) << "first use: every strip, the news line among them";
    const N_Frame::T_FrameRect n = s.rFrame().m_rcMarquee;
    // An empty rectangle would place the clicks beside the news line, and the cases below would
    // test something else.
    ASSERT_LT(n.left, n.right);
    const N_GUI::N_Controls::C_GridView& g = s.rGrid();
    ASSERT_NE(s.pCursorRow(), nullptr);
    // The same grid click differs by the row hit before it: -1 means no row and nothing opens, 0
    // opens the tick screen. On the news line that row makes no difference, and outside all areas
    // the cursor row is used.
    struct T_Case {
        const char* pszWhat;
        int32_t iLastClickRow, iX, iY;
        int32_t iResult;
        int iNews;
    } const kCases[] = {
        {"the news line", -1, n.left + 2, (n.top + n.bottom) / 2, 0, 1},
        {"the news line after a row was clicked", 0, n.left + 2, (n.top + n.bottom) / 2, 0, 1},
        {"the grid below its last row", -1, g.m_iX + g.m_iWidth / 2, g.m_iY + g.m_iHeight - 2, 0, 0},
        {"a row of the grid", 0, g.m_iX + g.m_iWidth / 2, g.m_iY + g.m_iHeight / 2, 145, 0},
        {"outside the grid and the strips", -1, 0, 0, 145, 0},
    };
    for (const T_Case& c : kCases) {
        iNews = 0;
        // Cleared before each click, so the code 10001 found afterwards must come from this click
        // and not from the case before.
        m_shuttle.m_CurStock = T_CommodityLocator();
        // A real double click follows a single click that notes the row it hit; here the note is
        // set directly.
        s.m_iLastClickRow = c.iLastClickRow;
        EXPECT_EQ(s.iOnMouse(MOUSE_LBUTTON_DBLCLK, c.iX, c.iY), c.iResult) << c.pszWhat;
        EXPECT_EQ(iNews, c.iNews) << c.pszWhat;
        if (c.iResult == 145) EXPECT_EQ(m_shuttle.m_CurStock.tKey.wCode(), 10001) << c.pszWhat;
    }
    vRegisterEntry("vShowRealtimeNewsViewer", nullptr);
}

}  // namespace
