// Screen 471, the international-finance board: its title table, its cells
// over the futures store's "國際金融" view, the linkage group, the near/far
// file against bytes written by an independent script, and the board's
// keys, reload checks and notices.
#include "support/FrameTestServices.h"
#include "support/GuiTestScreen.h"

#include "foundation/AppFolders.h"
#include "foundation/Channel.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/DyTableDataFileIO.h"
#include "foundation/IniKeeper.h"
#include "foundation/ScreenSetting.h"
#include "frame/LayoutScenario.h"
#include "frame/ScreenFrame.h"
#include "kernel/ApKernel.h"
#include "kernel/KernelLookup.h"
#include "lists/Shuttle.h"
#include "markets/futures/InterFinanceKernel.h"
#include "markets/futures/RouteIndexKernel.h"
#include "platform/WinPath.h"
#include "quoteserver/MarketData.h"
#include "screens/overview/IndexesBoard.h"
#include "screens/quote/ReadWriteScreen.h"
#include "shell/LinkTexts.h"
#include "shell/ShellState.h"
#include "shell/SystemConfig.h"
#include "support/TempRootFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace N_Overview;
using N_QuoteServer::C_MarketData;
using N_QuoteServer::T_Packet;

namespace {

// Takes only the first whitespace-free run of the fixture file, so the hex must be one unbroken
// string. "0a1f" gives 0x0A, 0x1F, and an odd last digit is dropped. A file that cannot be opened
// gives an empty vector, which callers see as a size or content mismatch.
std::vector<uint8_t> vHexFixture(const char* pszName) {
    std::ifstream f(std::string(TQ_TEST_DATA_DIR) + "/" + pszName);
    std::string s;
    f >> s;
    std::vector<uint8_t> v;
    for (size_t i = 0; i + 1 < s.size(); i += 2) v.push_back(static_cast<uint8_t>(std::stoi(s.substr(i, 2), nullptr, 16)));
    return v;
}

// Binary mode keeps the platform from translating line ends, which matters when the result is
// compared byte for byte. A file that cannot be opened reads as empty.
std::vector<uint8_t> vFileBytes(const std::string& sWinPath) {
    std::ifstream f(N_Platform::sNativePath(sWinPath), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// Packs a contract key as the board's keys hold it in memory on a little-endian machine: month in
// byte 0, code in bytes 1 and 2, 0x89 in byte 3. dwKey(0x63, 11) is 0x89000B63, stored as 63 0B 00
// 89. The top byte has to stay 0x89 to match the market row written in SetUp.
uint32_t dwKey(uint8_t byMonth, uint16_t wCode) { return byMonth | static_cast<uint32_t>(wCode) << 8 | 0x89u << 24; }

class C_Manager : public N_ApKernel::C_ApKernel {
public:
    // Keeps the bare pointer; the fixture's unique_ptr remains the owner and has to outlive any
    // look-up through this list.
    void vAdd(N_ApKernel::C_Kernel* p) { m_vKernels.push_back(p); }
};

// Answers the board's dialogs and menus from plain fields, so a test sets the answer first and
// then presses the key. The object installs itself as the current services for exactly its own
// lifetime.
class C_IndexesBoardFakeServices : public I_IndexesBoardServices {
public:
    C_IndexesBoardFakeServices() { vSetIndexesBoardServices(this); }
    ~C_IndexesBoardFakeServices() override { vSetIndexesBoardServices(nullptr); }
    int iRunMenu(const std::string& s, bool, int, int) override {
        m_vMenus.push_back(s);
        // With a notice set, the menu doubles as its sender. This puts the message on the channel
        // from inside the board's own run loop, which a test blocked in iRun() could not do
        // itself.
        if (!m_sNotice.empty()) {
            N_System::N_Channel::C_Channel out;
            out.iOpenBroadcaster("需要重新Reload的Kernel");
            // The extra byte sends the string's terminating zero along with the text.
            out.iSend(m_sNotice.c_str(), static_cast<int>(m_sNotice.size()) + 1);
            out.vClose();
        }
        return m_iMenuKey;
    }
    bool bRunTitleDialog(C_IndexesTitle&, int, int, int, int, int) override { return m_bConfirm; }
    bool bRunFontDialog() override { return m_bConfirm; }
    void vShowAnnouncement(bool) override {}
    void vOpenWebPage(const char* p) override { m_vPages.push_back(p); }
    void vShowNews() override {}
    int iMarketMenu() override { return 0; }
    int iKeyInCommodity(int, C_SHUTTLE&) override { return m_iTyped; }
    int iSelectUserStockList(int) override { return 9; }

    std::vector<std::string> m_vMenus, m_vPages;
    bool m_bConfirm = true;
    int m_iTyped = 0;
    int m_iMenuKey = 0;
    std::string m_sNotice;
};

// Holds the whole chain a board needs: packets go out on m_oSend, m_pStore takes them in its
// routine pass, m_pFinance is built over that store, and the board finds the kernel through the
// look-up manager. No thread drives the store; the tests advance the clock and call the routine
// themselves.
class IndexesBoardTest : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    // The order matters: the root folder comes before the files written into it, the market file
    // before the store is initialised, and the store before the finance kernel that receives its
    // pointer.
    void SetUp() override {
        vMakeRoot();
        vMakeScreen("1024x768", true);
        ASSERT_TRUE(bSetFontSize(16));
        N_Platform::C_ManualClock& c = m_pHost->m_clock;
        c.m_dwTick = 100000;
        c.m_tLocal.iYear = 2026;
        c.m_tLocal.iMonth = 3;
        c.m_tLocal.iDay = 16;
        // The international-finance market: every kind-0x89 key.
        std::vector<uint8_t> vRow(32, 0);
        // The first three bytes are all ones and the fourth is the kind, the same place where
        // dwKey puts 0x89.
        vRow[0] = vRow[1] = vRow[2] = 0xFF;
        vRow[3] = 0x89;
        const std::vector<uint8_t> vImage = W_DyTableDataFileIO::vImage({vRow});
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the store is initialised below.
        std::ofstream(m_sRoot + "/Fut_Fil1.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(vImage.data()), std::streamsize(vImage.size()));
        m_pStore = std::make_unique<N_ApKernel::N_Kernel::C_RouteIndexKernel>(1, 2);
        ASSERT_TRUE(m_pStore->bInitial("CUR_FU.DAT", ".\\TICK"));
        ASSERT_GE(m_oSend.iOpenBroadcaster("RIKernelPacket"), 0);
        m_pFinance = std::make_unique<N_ApKernel::N_Kernel::C_InterFinanceKernel>(m_pStore.get());
        m_manager.vAdd(m_pFinance.get());
        N_ApKernel::vSetLookupManager(&m_manager);
        // The window's quote-screen record, which the board needs.
        C_ReadWrite_SCREEN rw;
        rw.vReset();
        ASSERT_TRUE(rw.bSaveSetting());
        g_tConfig.bQuoControl = true;
        // The last link texts are kept outside the fixture, so they are emptied here to stop one
        // test's text from satisfying the next one's check.
        N_Shell::vSetLastLinkText(N_Shell::kLinkTick, 0, "");
        N_Shell::vSetLastLinkText(N_Shell::kLinkChart, 0, "");
    }
    void TearDown() override {
        g_tConfig.bQuoControl = false;
        // The look-up manager goes first so that nothing can find a kernel that is being
        // destroyed. The finance kernel then goes before the store whose pointer it was given, and
        // the folder is removed last, after its users are gone.
        N_ApKernel::vSetLookupManager(nullptr);
        m_pFinance.reset();
        m_pStore.reset();
        m_oSend.vClose();
        vDestroyIniKeeper();
        vDropScreen();
        vRemoveRoot();
    }
    // With bRoutine false the packet is only queued on the channel; the next call that runs the
    // routine lets the store take it together with those before it.
    void vSend(const T_Packet& v, bool bRoutine = true) {
        m_oSend.iSend(v.data(), static_cast<int>(v.size()));
        if (bRoutine) m_pStore->vRoutine();
    }
    // A contract's day (reference 0: no limits record), then a trade at
    // iLast; the store takes them in one pass, as it takes a login's.
    void vContract(uint32_t k, const char* pszCode, const char* pszName, int32_t iReference, int32_t iLast) {
        // Sent without a routine pass, like the records after it, until the exchange id below
        // triggers the pass for the whole group.
        vSend(C_MarketData::oMisTradeDate(k, 30000, 3, 16, iReference, 3, 13), false);
        vSend(C_MarketData::oMisContract(k, 0x09, pszCode, pszName), false);
        // The limits are ten percent either side of the reference in integer arithmetic: 1500
        // gives 1650 and 1350, and 19852 gives 21837 and 17866 with the fraction cut off.
        if (iReference)
            vSend(C_MarketData::oMisLimits(k, iReference * 11 / 10, iReference, iReference * 9 / 10), false);
        vSend(C_MarketData::oMisExchangeId(k, pszCode));
        // A zero iLast leaves the contract listed but untraded, as vThree does for the second gold
        // month.
        if (iLast) vTrade(k, iLast);
    }
    // The sequence number rises by one for each trade across all contracts, so two trades never
    // carry the same number, even at the same price. The 7 in the record is what the cells test
    // later expects in column 5.
    void vTrade(uint32_t k, int32_t iPrice) {
        ++m_dwSequence;
        vSend(C_MarketData::oMisTrade(k, {iPrice, 1, 31000, 7, 1, 0, m_dwSequence, 3, 16}));
    }
    void vMapping() {
        // One millisecond beyond ten seconds, so the store's periodic mapping pass is due when the
        // routine runs. Contracts added since the last pass reach the board's key list only after
        // this.
        m_pHost->m_clock.m_dwTick += 10001;
        m_pStore->vRoutine();
    }
    // The three commodities: the spot yen and a product in two months.
    void vThree() {
        vContract(dwKey(0, 10), "USJPY", "日圓", 1500, 1502);
        vContract(dwKey(0x63, 11), "GC", "黃金", 19852, 19860);
        vContract(dwKey(0x64, 11), "GC", "黃金", 19876, 0);
        vMapping();
    }
    // Each call makes a fresh board that reads the stored settings again, so calling it twice
    // stands for leaving the screen and coming back. All boards of a test share m_nav.
    std::unique_ptr<C_IndexesScreen> pBoard() {
        auto p = std::make_unique<C_IndexesScreen>(m_pScreen->m_nWidth, m_pScreen->m_nHeight);
        p->vInit(&m_nav);
        return p;
    }
    // The index must name an existing row, since the cast's result is dereferenced without a test.
    C_IndexesInfo& rRow(C_IndexesScreen& s, int i) { return *dynamic_cast<C_IndexesInfo*>(s.rData().pRow(i)); }
    // The row of a contract key.
    C_IndexesInfo* pRowOf(C_IndexesScreen& s, uint32_t dw) {
        // A search by key is needed because the board also lists pseudo months beside the
        // contracts sent, so a contract's position is not fixed by the order of sending. Callers
        // check for nullptr when the key is not listed.
        for (int i = 0; i < s.rData().iRowCount(); ++i) {
            C_IndexesInfo& r = rRow(s, i);
            uint32_t k = 0;
            // Copying the four bytes avoids an unaligned read and gives the same value dwKey
            // builds on a little-endian machine.
            std::memcpy(&k, r.pCurStatus()->oGetKey().abyKey, 4);
            if (k == dw) return &r;
        }
        return nullptr;
    }

    // Declared before the finance kernel so that, even without TearDown, members are destroyed in
    // the order that removes the kernel first.
    std::unique_ptr<N_ApKernel::N_Kernel::C_RouteIndexKernel> m_pStore;
    std::unique_ptr<N_ApKernel::N_Kernel::C_InterFinanceKernel> m_pFinance;
    N_System::N_Channel::C_Channel m_oSend;
    C_Manager m_manager;
    C_IndexesBoardFakeServices m_services;
    C_SHUTTLE m_nav;
    uint32_t m_dwSequence = 0;
};

}  // namespace

TEST_F(IndexesBoardTest, TitleTableIsTheTwelveRecordsByteForByte) {
    C_IndexesTitle t;
    t.vInitTitles();
    const std::vector<uint8_t> vWant = vHexFixture("indexes_titles.hex");
    // Twelve records of 25 bytes. Asserting the size first makes an unreadable fixture fail here,
    // not as a long content mismatch.
    ASSERT_EQ(vWant.size(), 300u);
    EXPECT_EQ(std::vector<uint8_t>(t.rTable().begin(), t.rTable().end()), vWant);
    // The trailing space belongs to the stored title.
    EXPECT_STREQ(t.pItem(9)->sTitle, "昨收 ");
    // The default group: every column, never more than the caller holds.
    for (int iMax : {0, 5, 12, 32}) {
        int32_t a[32] = {};
        const int n = t.iDefaultIds(a, iMax);
        // The caller's capacity caps the count: 5 gives ids 0 to 4, while 32 still gives only the
        // twelve that exist.
        EXPECT_EQ(n, std::min(iMax, 12));
        for (int i = 0; i < n; ++i) EXPECT_EQ(a[i], i);
    }
    EXPECT_EQ(t.iColumnCount(), 12);
}

// In a stored group the first number is the count and the rest are column ids. Valid ids run from
// 0 to 11, so "3 0 4 12 " fails by one, and a single bad id discards the whole group instead of
// just that column.
TEST_F(IndexesBoardTest, StoredGroupsWithIdsOutsideTheTableGiveTheDefaultGroup) {
    struct T_Case {
        const char* pszGroup;
        int iShown;
    };
    for (const T_Case& c : {T_Case{"3 0 4 11 ", 3}, T_Case{"3 0 4 12 ", 12}, T_Case{"2 4 99 ", 12}}) {
        // The keeper is dropped before the file is replaced, so each case starts from its own
        // QUOTITLE.INI.
        vDestroyIniKeeper();
        std::ofstream(N_Platform::sNativePath(sTaskFile("QUOTITLE.INI")))
            << "[INDEXES]\nUsingItem=1\nItem1=" << c.pszGroup << "\n";
        C_IndexesTitle t;
        t.vInitTitles();
        EXPECT_EQ(t.iColumnCount(), c.iShown) << c.pszGroup;
        for (int i = 0; i < t.iColumnCount(); ++i) EXPECT_NE(t.pShownItem(i), nullptr);
    }
}

// iColumnValue returns the colour in the bits above the low byte and hands back text or number
// through its references. Gold at 19800 against 19852 gives a change of -52 in colour 11. The yen
// has no limits record, so its price is coloured 12 against zero, while its change stays 0 in
// white 15 instead of becoming 1502.
TEST_F(IndexesBoardTest, CellsColourAgainstTheReferenceAndZeroReferenceGivesWhiteZeroChange) {
    vContract(dwKey(0, 10), "USJPY", "日圓", 0, 1502);
    vContract(dwKey(0x63, 11), "GC", "黃金", 19852, 19800);
    vMapping();
    auto p = pBoard();
    C_IndexesInfo* pYen = pRowOf(*p, dwKey(0, 10));
    C_IndexesInfo* pGold = pRowOf(*p, dwKey(0x63, 11));
    ASSERT_TRUE(pYen && pGold);
    // The order here is what iRow in the cases refers to: 0 is the yen, 1 the gold.
    C_IndexesInfo* aRows[] = {pYen, pGold};
    std::string s;
    int32_t v = 0;
    struct T_Case {
        int iRow, iId;
        int iColour;
        int32_t lValue;
    };
    for (const T_Case& c : {T_Case{0, 4, 12, 1502}, T_Case{0, 9, 15, 0}, T_Case{0, 10, 15, 0}, T_Case{0, 6, 12, 1502},
                            T_Case{0, 8, 12, 1502}, T_Case{1, 4, 11, 19800}, T_Case{1, 9, 15, 19852},
                            T_Case{1, 10, 11, -52}, T_Case{1, 5, 15, 7}}) {
        const int w = aRows[c.iRow]->iColumnValue(c.iId, s, v);
        EXPECT_EQ(w >> 8, c.iColour) << c.iRow << "/" << c.iId;
        // The low byte must stay clear, or the colour comparison would hide stray bits that the
        // shift removes.
        EXPECT_EQ(w & 0xFF, 0);
        EXPECT_EQ(v, c.lValue) << c.iRow << "/" << c.iId;
    }
    EXPECT_EQ(pYen->iColumnValue(0, s, v) >> 8, 14);
    EXPECT_EQ(s, "日圓");
    EXPECT_EQ(pYen->iColumnValue(1, s, v) >> 8, 7);
    EXPECT_EQ(s, "USJPY");
    // Decimals belong to the column as well as the contract: the price column has one, column 5 of
    // the same row has none.
    EXPECT_EQ(pGold->iColumnDecimals(4), 1);
    EXPECT_EQ(pGold->iColumnDecimals(5), 0);
    // A row without a handle answers 0 everywhere.
    C_IndexesInfo empty;
    EXPECT_EQ(empty.iColumnValue(4, s, v), 0);
    EXPECT_FALSE(empty.bColumnChanged(4));
}

TEST_F(IndexesBoardTest, ChangeColumnLightsWithTheLastPriceNotWithTheReferenceAlone) {
    vContract(dwKey(0x63, 11), "GC", "黃金", 19852, 19860);
    vMapping();
    auto p = pBoard();
    ASSERT_NE(pRowOf(*p, dwKey(0x63, 11)), nullptr);
    C_IndexesInfo& r = *pRowOf(*p, dwKey(0x63, 11));
    // The first look takes the state as it is.
    for (int id = 0; id < 12; ++id) r.bColumnChanged(id);
    // Ends the first round of looks, so the loop below compares against the state just taken and
    // must find nothing new.
    r.vResetChangeMarks();
    for (int id : {4, 9, 10}) EXPECT_FALSE(r.bColumnChanged(id)) << id;
    r.vResetChangeMarks();
    // A trade: the price column takes the change and the change column too.
    vTrade(dwKey(0x63, 11), 19870);
    EXPECT_TRUE(r.bColumnChanged(4));
    EXPECT_TRUE(r.bColumnChanged(10));
    r.vResetChangeMarks();
    EXPECT_FALSE(r.bColumnChanged(10));
    // Only the reference: the reference column lights, the change column not.
    vSend(C_MarketData::oMisLimits(dwKey(0x63, 11), 22000, 20000, 18000));
    EXPECT_FALSE(r.bColumnChanged(4));
    EXPECT_FALSE(r.bColumnChanged(10));
    // The new reference does alter the change value, from 18 to -130, yet only column 9 lights.
    // The mark on column 10 follows the last price, not its own number.
    EXPECT_TRUE(r.bColumnChanged(9));
    std::string s;
    int32_t v = 0;
    r.iColumnValue(10, s, v);
    EXPECT_EQ(v, 19870 - 20000);
}

TEST_F(IndexesBoardTest, LinkGroupAppendsTheRowThenChangesItAndWaitsForALayoutSwitch) {
    C_DataSet ds;
    C_DataSetTable* t = ds.pTable("連動機制");
    C_DataSetTableRef(t).bAddStringColumn("名稱", "");
    C_DataSetTableRef(t).bAddInt32Column("Data");
    C_DataSetRow r(t);
    r.iAppendRow();
    r.tGetCell("名稱").vSetString("其他");
    r.tGetCell("Data").vSetInt32(7);
    ASSERT_TRUE(C_ScreenSetting::bSaveSetting(ds));
    // Loads the saved setting anew on each call, so the checks see what was written to disk and
    // not an in-memory copy. A failed load or an absent table gives an empty list.
    auto rows = [] {
        C_DataSet d;
        std::vector<std::string> v;
        if (!C_ScreenSetting::bLoadSetting(d)) return v;
        if (C_DataSetTable* p = d.pFindTable("連動機制"))
            for (C_DataSetRow x = p->tBegin(); x.bIsValid(); ++x)
                v.push_back(x.tGetCell("名稱").sGetString() + "=" + std::to_string(x.tGetCell("Data").lGetInt32()));
        return v;
    };
    vSetLinkGroup(3);
    // The unrelated row has to survive: the group is added beside it under its own name.
    EXPECT_EQ(rows(), (std::vector<std::string>{"其他=7", "連動=3"}));
    vSetLinkGroup(5);
    // The second call finds the row by name and overwrites it; a further append would show as a
    // third entry.
    EXPECT_EQ(rows(), (std::vector<std::string>{"其他=7", "連動=5"}));
    // While this flag is set the call must leave the saved group alone, so 8 never appears. The
    // flag is global and is cleared at once so that it does not reach later tests.
    g_tCycle.byLayoutReload = 1;
    vSetLinkGroup(8);
    g_tCycle.byLayoutReload = 0;
    EXPECT_EQ(rows(), (std::vector<std::string>{"其他=7", "連動=5"}));
}

TEST_F(IndexesBoardTest, NearFarFileIsTheFiftyEightBytesAndReadsBack) {
    for (int32_t iFlag : {0, 1}) {
        ASSERT_TRUE(bWriteIndexesNearFar(iFlag));
        EXPECT_EQ(vFileBytes(sTaskFile("Index_EV.DAT")), vHexFixture(iFlag ? "index_ev1.hex" : "index_ev0.hex"));
        // Starts at 7, a value neither flag takes, so a read that leaves the variable untouched
        // cannot pass.
        int32_t iRead = 7;
        vReadIndexesNearFar(iRead);
        EXPECT_EQ(iRead, iFlag);
    }
    // Damaged or missing: the flag stays.
    std::ofstream(N_Platform::sNativePath(sTaskFile("Index_EV.DAT")), std::ios::binary) << "\x01\x02tb\x01";
    int32_t iRead = 1;
    // The file now holds five bytes instead of fifty-eight, and the reader must keep the caller's
    // value rather than take a partial one.
    vReadIndexesNearFar(iRead);
    EXPECT_EQ(iRead, 1);
    std::filesystem::remove(N_Platform::sNativePath(sTaskFile("Index_EV.DAT")));
    vReadIndexesNearFar(iRead);
    EXPECT_EQ(iRead, 1);
}

// Byte 0 of a key is its month. With the filter on, 0 (spot), 0xFF and 0xFE remain, while real
// months such as 0x63 and 0x64 drop out.
TEST_F(IndexesBoardTest, NearFarFilterKeepsSpotAndPseudoMonthsAndCtrlJRebuilds) {
    vThree();
    auto p = pBoard();
    const std::vector<T_StockInfoKeys> vAll = p->vKeys();
    // Only three contracts were sent; the surplus is the pseudo months, without which the filter
    // would have nothing to keep for gold.
    ASSERT_GT(vAll.size(), 3u);
    EXPECT_EQ(p->rData().iRowCount(), static_cast<int>(vAll.size()));
    // Returning the board's own number asks the caller to open it again. The flag must already be
    // in the file by then, because the next board learns of it only from there.
    EXPECT_EQ(p->iOnKey(586), 471);  // C_J
    EXPECT_EQ(vFileBytes(sTaskFile("Index_EV.DAT")), vHexFixture("index_ev1.hex"));
    p = pBoard();
    EXPECT_EQ(p->iNearFar(), 1);
    ASSERT_FALSE(p->vKeys().empty());
    EXPECT_LT(p->vKeys().size(), vAll.size());
    bool bNear = false;
    for (const T_StockInfoKeys& k : p->vKeys()) {
        const uint8_t m = k.abyKey[0];
        EXPECT_TRUE(m == 0 || m == 0xFF || m == 0xFE) << int(m);
        bNear |= m == 0xFF;
    }
    // Without this the loop above would also pass on a list holding nothing but spot keys.
    EXPECT_TRUE(bNear);
    std::string s;
    int32_t v = 0;
    bool bNamed = false;
    for (int i = 0; i < p->rData().iRowCount(); ++i) {
        rRow(*p, i).iColumnValue(0, s, v);
        bNamed |= s == "黃金近";
    }
    EXPECT_TRUE(bNamed);
}

TEST_F(IndexesBoardTest, ReloadCheckIsDueAfter990ThenEvery9900AndCountsKeys) {
    vThree();
    auto p = pBoard();
    N_Platform::C_ManualClock& c = m_pHost->m_clock;
    // One millisecond short of the first check. The next step reaches 990 exactly, which uses up
    // that check and sets the following one 9900 ms later; the 9899 after it again stops one
    // short.
    c.m_dwTick += 989;
    EXPECT_FALSE(p->bReloadDue());
    c.m_dwTick += 1;
    EXPECT_FALSE(p->bReloadDue());  // due, and nothing changed
    c.m_dwTick += 9899;
    EXPECT_FALSE(p->bReloadDue());
    // A new commodity, listed by the store's next mapping pass 10 s on.
    vContract(dwKey(0, 12), "CL", "原油", 782, 783);
    vMapping();
    // Confirms that the kernel's list has really grown beyond the board's copy, which is the
    // condition the reload check looks for.
    EXPECT_NE(vIndexesBoardKeys(false).size(), p->vKeys().size());
    EXPECT_TRUE(p->bReloadDue());
}

TEST_F(IndexesBoardTest, ReloadDueTestAcrossTheTickWrap) {
    vThree();
    N_Platform::C_ManualClock& c = m_pHost->m_clock;
    // The clock stands 501 ms before the 32-bit count wraps, so adding the 990 ms delay overflows
    // to a small number while the current tick is still near the maximum.
    c.m_dwTick = 0xFFFFFFFFu - 500;
    auto p = pBoard();  // next check 490 ms past the wrap
    c.m_dwTick = 0xFFFFFFFFu - 10;
    EXPECT_FALSE(p->bReloadDue());
    c.m_dwTick = 5;  // wrapped, the due time not: due
    EXPECT_FALSE(p->bReloadDue());  // due, nothing changed
    c.m_dwTick = 5 + 9899;
    EXPECT_FALSE(p->bReloadDue());
}

TEST_F(IndexesBoardTest, NoticesRebuildAndOthersAreDropped) {
    vThree();
    struct T_Case {
        const char* pszText;
        int iResult;
    };
    // The first two cases show that the match ignores letter case and accepts further text after
    // the name. A matching notice ends the run with 471, the board's own number, for a rebuild.
    for (const T_Case& c : {T_Case{"DUroExchange清盤", 471}, T_Case{"duroexchange", 471},
                            T_Case{"GlobalForeignExchangeKernel", 471}, T_Case{"台灣上市", 101}}) {
        auto p = pBoard();
        // F1's menu sends the notice while the loop listens; for a notice
        // that is dropped it picks ESC, which then ends the visit.
        m_services.m_sNotice = c.pszText;
        m_services.m_iMenuKey = c.iResult == 101 ? 27 : 0;
        // The key is posted before iRun() so that the loop finds it waiting; nothing else would
        // wake the run and lead to the menu.
        m_pHost->vPost(144);
        EXPECT_EQ(p->iRun(), c.iResult) << c.pszText;
    }
}

TEST_F(IndexesBoardTest, StoredCursorPastTheRowsGoesToTheLastAndNoRowsGiveNone) {
    vThree();
    C_ReadWrite_SCREEN rw;
    ASSERT_TRUE(rw.bReadSetting());
    // Row 40 lies past the few rows vThree produces, so the stored value must be pulled back to
    // the last one. A negative value is pulled up to 0.
    rw.blocks[0].cur_pos = 40;
    ASSERT_TRUE(rw.bSaveSetting());
    auto p = pBoard();
    EXPECT_EQ(p->iCursorRow(), p->rData().iRowCount() - 1);
    rw.blocks[0].cur_pos = -3;
    ASSERT_TRUE(rw.bSaveSetting());
    EXPECT_EQ(pBoard()->iCursorRow(), 0);
    // Without the kernel: no keys, no rows, no cursor, and the caption bar.
    N_ApKernel::vSetLookupManager(nullptr);
    p = pBoard();
    EXPECT_EQ(p->iKeyCount(), 0);
    EXPECT_EQ(p->iCursorRow(), -1);
    // Blanks the screen first so that the pixels counted below can only come from this drawing.
    vClear(0);
    p->vDrawAll();
    EXPECT_GT(iCount(2, 2, 3 * 16 + 2, 16 + 2, 6), 0);
    EXPECT_EQ(p->iOnKey(13), 0);  // ENTER without rows
}

// One typed code has to arrive in two places: the navigator's active list and the saved
// quote-screen block, which is read back from disk. 305 becomes list type 33 and category 4 in
// both.
TEST_F(IndexesBoardTest, TypedSectorCodeLoadsTheListFileAndOpensTheQuoteScreen) {
    vThree();
    std::ofstream(N_Platform::sNativePath("KINDST4.DAT"), std::ios::binary) << "";
    auto p = pBoard();
    m_services.m_iTyped = 305;
    EXPECT_EQ(p->iOnKey('2'), 144);
    EXPECT_EQ(m_nav.rActive().m_iListType, 33);
    EXPECT_EQ(m_nav.rActive().m_iCategory, 4);
    C_ReadWrite_SCREEN rw;
    ASSERT_TRUE(rw.bReadSetting());
    EXPECT_EQ(rw.blocks[rw.active].user_type, 33);
    EXPECT_EQ(rw.blocks[rw.active].user_kind_item, 4);
    m_services.m_iTyped = 145;
    // A typed result that is itself a screen number is passed through unchanged, while -1 below
    // leaves the board where it is.
    EXPECT_EQ(p->iOnKey('.'), 145);
    m_services.m_iTyped = -1;
    EXPECT_EQ(p->iOnKey('5'), 0);
}

TEST_F(IndexesBoardTest, CursorKeysSendBothLinkageTextsOnlyWithTheOption) {
    vThree();
    auto p = pBoard();
    N_System::N_Channel::C_Channel in;
    // The listener is opened before the key is pressed, since the test counts on finding both
    // messages queued afterwards.
    ASSERT_GE(in.iOpenListener("連動機制#00"), 0);
    p->rList().iOnKey(136);
    EXPECT_EQ(p->iOnKey(136), 0);  // DOWN
    const std::string sKey = T_StockInfoKeys::sKeyText(rRow(*p, 1).pCurStatus()->oGetKey());
    EXPECT_EQ(N_Shell::sLastLinkText(N_Shell::kLinkTick, 0), "走勢畫面,473," + sKey);
    EXPECT_EQ(N_Shell::sLastLinkText(N_Shell::kLinkChart, 0), "技術分析," + sKey);
    std::vector<std::string> vGot;
    while (in.bHasMessage()) {
        const unsigned char* b = nullptr;
        int n = 0;
        if (in.bFront(b, n) && b) vGot.emplace_back(reinterpret_cast<const char*>(b), n);
        in.vPopFront();
    }
    // The tick text goes out before the chart text, and each message's length includes its closing
    // zero byte.
    EXPECT_EQ(vGot, (std::vector<std::string>{std::string("走勢畫面,473,") + sKey + '\0',
                                               std::string("技術分析,") + sKey + '\0'}));
    // Off: nothing goes out, whatever the key.
    g_tConfig.bQuoControl = false;
    // Emptied so that the text left by the earlier key cannot be mistaken for one sent with the
    // option off.
    N_Shell::vSetLastLinkText(N_Shell::kLinkTick, 0, "");
    for (int k : {129, 130, 131, 132, 134, 136, 390, 392}) p->iOnKey(k);
    EXPECT_FALSE(in.bHasMessage());
    EXPECT_EQ(N_Shell::sLastLinkText(N_Shell::kLinkTick, 0), "");
    // A key that is no cursor move sends nothing either.
    g_tConfig.bQuoControl = true;
    p->iOnKey('Q');
    EXPECT_FALSE(in.bHasMessage());
}

TEST_F(IndexesBoardTest, KeysGiveTheirScreensAndQuoteTypes) {
    vThree();
    struct T_Case {
        int iKey, iResult, iQuoteType;  // -1: not set
    };
    const T_Case kCases[] = {{13, 473, 16},   {147, 144, 1},   {145, 142, 16},  {403, 144, 35}, {657, 421, 12},
                             {665, 491, 23},  {664, 476, 18},  {1174, 153, 16}, {151, 172, 16}, {27, 101, 16},
                             {663, 0, -1},    {404, 164, -1},  {65385, 471, -1}, {64537, 101, -1}};
    for (const T_Case& c : kCases) {
        C_ReadWrite_SCREEN rw;
        ASSERT_TRUE(rw.bReadSetting());
        // 99 is a marker that no case expects as a real type. If it is still there after the key,
        // the key did not touch the stored quote type, which is what -1 in the table means.
        rw.bSetQuoType(99);
        auto p = pBoard();
        EXPECT_EQ(p->iOnKey(c.iKey), c.iResult) << c.iKey;
        // Read again from disk, because the board writes through its own record and this one still
        // holds the values from before the key.
        ASSERT_TRUE(rw.bReadSetting());
        EXPECT_EQ(rw.blocks[rw.active].user_type, c.iQuoteType < 0 ? 99 : c.iQuoteType) << c.iKey;
    }
    // 'L' steps the layout byte around the ring of four.
    auto p = pBoard();
    std::vector<int> v;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p->iOnKey('L'), 471);
        v.push_back(p->byLayout());
    }
    // The reset setting starts at 15, so the fourth press closes the ring by returning to it.
    EXPECT_EQ(v, (std::vector<int>{12, 10, 8, 15}));
    // Bytes outside the ring must map to a mode too: 7 shares mode 3 with 12, and 0 shares mode 4
    // with 8.
    for (const auto& [b, m] : {std::pair{15, 5}, {12, 3}, {10, 1}, {8, 4}, {7, 3}, {0, 4}})
        EXPECT_EQ(iIndexesFrameMode(static_cast<uint8_t>(b)), m) << b;
}
