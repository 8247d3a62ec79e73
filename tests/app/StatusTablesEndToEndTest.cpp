// The shell's status-table accessors as the program installs them (the
// cycle's table load), answered by the program's kernels over the test quote
// server's small universe: the session logs in over loopback, the listed and
// index kernels take the server's packets, the futures store names its
// products. The index records, a futures product by its key, the row of
// 2330, the members of the market and sector indexes, and the market
// back-fill's requests in the server's log.
#include "app/LegacyStatusTables.h"
#include "support/DefaultDataRoot.h"
#include "support/TempFolder.h"
#include "app/QuoteSystem.h"

#include "decode/NameTableWriter.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "display/MessageBoxes.h"
#include "feed/LtsSessionHolder.h"
#include "feed/PacketChannels.h"
#include "feed/ServerEventLinks.h"
#include "feed/ServerEvents.h"
#include "feed/SessionHooks.h"
#include "foundation/Channel.h"
#include "kernel/DyCommodityTable.h"
#include "kernel/KernelLookup.h"
#include "markets/futures/RouteIndexKernel.h"
#include "markets/index/IDXKernel.h"
#include "markets/index/IDXKernelEntity.h"
#include "markets/stock/KernelStockA.h"
#include "markets/stock/StockKernelAEntity.h"
#include "markets/stock/StockNameDirectoryView.h"
#include "platform/WinPath.h"
#include "quoteserver/MarketData.h"
#include "quoteserver/QuoteServer.h"
#include "shell/AppAccessors.h"
#include "ListedKernelLoopback.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

namespace {

using N_QuoteServer::C_MarketData;
using N_QuoteServer::C_QuoteServer;
using N_QuoteServer::T_ServerOptions;

constexpr uint32_t kStatusTablesSeed = 13;
constexpr int kStatusTablesPackets = 600;

T_StockInfoKeys tStockKey(uint16_t wKind, uint16_t wCode) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, wKind, wCode);
    return k;
}

// The commodity box asks these services for the name it shows.
class C_NameAskingBoxes : public I_BoxServices {
public:
    int iYesNoDialog(const std::string&, int, int iValue, const std::string&, const std::string&) override {
        return iValue;
    }
    int iHelpDialog(const std::string&) override { return 0; }
    void vBeepAndWait(uint32_t) override {}
    bool bIsLanClient() override { return false; }
    bool bConversionRunning() override { return false; }
    void vFatalTeardown() override {}
    std::string sCommodityName(const T_CommodityLocator& t) override {
        m_vAsked.push_back(t);
        return "台積電";
    }
    std::vector<T_CommodityLocator> m_vAsked;
};

class StatusTablesEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        N_Platform::vSetClock(&m_clock);
        m_root = std::filesystem::path(N_TestSupport::sMakeTempFolder("twquote_status_tables"));
        std::filesystem::create_directories(m_root);
        N_Platform::vSetDataRoot(m_root.string());
        const C_MarketData m(kStatusTablesSeed);
        vPut("XNAME8.STK", m.vNameTable());
        const std::string sKinds = m.sKindXml();
        vPut("SKINDIDX.XML", std::vector<uint8_t>(sKinds.begin(), sKinds.end()));
        // The cycle's load: the name tables, the legacy tables and the accessors.
        ASSERT_GE(m_system.iLoadStatusTables(true), 0);
        ASSERT_TRUE(bStatusTablesInstalled());
        // The kernels' view of the name tables, as the kernel manager's set-up installs it.
        N_ApKernel::N_Kernel::vInstallStockNameDirectory();

        m_pListed = std::make_unique<N_ApKernel::N_Kernel::C_KernelStockA>();
        m_pListed->pGetEntity()->vSetDerived(nullptr, &m_threads);
        m_pListed->pGetEntity()->vSetTradingMinutes([] { return 270; });
        ASSERT_TRUE(m_pListed->pGetEntity()->bInitial("讀寫"));
        m_pIndex = std::make_unique<N_ApKernel::N_Kernel::C_IDXKernel>();
        ASSERT_TRUE(m_pIndex->pGetEntity()->bInitial("讀寫"));
        m_pFutures = std::make_unique<N_ApKernel::N_Kernel::C_RouteIndexKernel>(1, 2);
        ASSERT_TRUE(m_pFutures->bInitial("CUR_FU.DAT", ".\\TICK"));
        for (N_ApKernel::C_Kernel* p : {static_cast<N_ApKernel::C_Kernel*>(m_pListed.get()),
                                        static_cast<N_ApKernel::C_Kernel*>(m_pIndex.get()),
                                        static_cast<N_ApKernel::C_Kernel*>(m_pFutures.get())})
            m_manager.vAdd(p);
        N_ApKernel::vSetLookupManager(&m_manager);
        N_TestListedLoopback::vOpenLoopbackSession(&m_sServer);
    }
    void TearDown() override {
        m_bStop = true;
        if (m_thread.joinable()) m_thread.join();
        N_Feed::rServerEventLinks().pSession = nullptr;
        C_LtsSessionHolder::vDestroy();
        vCloseConnectNotices();
        if (m_pServer) m_pServer->vStop();
        N_Feed::rSessionHooks() = N_Feed::T_SessionHooks{};
        N_ApKernel::vSetLookupManager(nullptr);
        m_pFutures.reset();
        m_pIndex.reset();
        m_pListed.reset();
        m_system.vSaveStatusTables(2);
        vSetBoxServices(nullptr);
        N_Platform::vSetClock(nullptr);
        vRestoreDefaultTestDataRoot();
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    void vPut(const char* pszName, const std::vector<uint8_t>& v) {
        std::ofstream(m_root / pszName, std::ios::binary)
            .write(reinterpret_cast<const char*>(v.data()), std::streamsize(v.size()));
    }
    // The kernel manager's part: events, sends, the listed kernel's packets
    // of the default channel and the index kernel's routine.
    void vManager() {
        N_System::N_Channel::C_Channel listed;
        listed.iOpenListener(C_PacketChannels::kNames[PC_DEFAULT]);
        while (!m_bStop) {
            bPumpTsEvents();
            N_Feed::rTsSessionLink().vSendPending();
            vProcessConnectNotices();
            while (listed.bHasMessage()) {
                const uint8_t* p = listed.pFrontData();
                const std::vector<uint8_t> v(p, p + listed.iFrontSize());
                listed.vPopFront();
                m_pListed->vProcessPacket(v.data(), static_cast<int>(v.size()));
            }
            m_pListed->pGetEntity()->vRoutine();
            m_pIndex->vRoutine();
            N_Platform::vSleep(1);
        }
    }
    // The server up, the kernels pumping and the session logged in in real time.
    bool bStartServerAndLogIn() {
        T_ServerOptions t;
        t.sScenario = "tcp-realtime";
        t.dwSeed = kStatusTablesSeed;
        t.iPushIntervalMs = 1;
        t.iPushCount = kStatusTablesPackets;
        if (!N_TestListedLoopback::bStartLoopbackServer(m_pServer, t)) return false;
        m_sServer = m_pServer->rOptions().sAddress;
        m_thread = std::thread([this] { vManager(); });
        return N_TestListedLoopback::bLogInRealTime(m_clock);
    }
    template <class F>
    bool bDrive(F fnDone) {
        return N_TestListedLoopback::bDriveClock(m_clock, fnDone);
    }

    N_TestLoopback::C_SteppedClock m_clock{700000};
    std::filesystem::path m_root;
    C_QuoteSystem m_system;
    N_TestListedLoopback::C_NoDerivedThreads m_threads;
    std::unique_ptr<N_ApKernel::N_Kernel::C_KernelStockA> m_pListed;
    std::unique_ptr<N_ApKernel::N_Kernel::C_IDXKernel> m_pIndex;
    std::unique_ptr<N_ApKernel::N_Kernel::C_RouteIndexKernel> m_pFutures;
    N_TestListedLoopback::C_TestKernelManager m_manager;
    std::unique_ptr<C_QuoteServer> m_pServer;
    std::string m_sServer;
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};

TEST_F(StatusTablesEndToEnd, TheRecordTableOfCode1001HoldsTheIndexRecordsTheServerPlays) {
    ASSERT_TRUE(bStartServerAndLogIn());
    const C_MarketData m(kStatusTablesSeed);
    C_DyCommodityTable* p1001 = pGetRecordTableByCode(1001);
    ASSERT_EQ(p1001, &m_pIndex->pGetEntity()->rDy());
    ASSERT_FALSE(m.rIndexes().vIndexes().empty());
    ASSERT_TRUE(bDrive([&] {
        for (const auto& t : m.rIndexes().vIndexes()) {
            C_DyCurStatusPtr r = p1001->oFind(t.sID);
            if (!r || !r->bAlive()) return false;
        }
        return true;
    }));
    // Any other code: the listed kernel's records, not the index records.
    EXPECT_EQ(pGetRecordTableByCode(1000), &m_pListed->pGetEntity()->rDy());
    EXPECT_EQ(pGetRecordTableByCode(4000), pGetRecordTableByCode(1000));
    EXPECT_FALSE(pGetRecordTableByCode(1000)->oFind("M_010300"));
}

TEST_F(StatusTablesEndToEnd, TheDynamicNameSearchFindsAFuturesProductAndAStockByTheirKeys) {
    ASSERT_TRUE(rLegacyStatusTables().bHasDynamicNameTable());
    // The index future 台指 ("7000"): the futures store's product, kind 148, code word 0.
    struct T_Case {
        const char* pszCode;
        int32_t iType;
        int iCodeWord;
    } const cases[] = {{"7000", 148, 0}, {"7000 台指", 148, 0}, {"2330", 0, 2330}, {"5347", 1, 5347}, {"9999", -1, 0}};
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.pszCode);
        int32_t iType = -1;
        EXPECT_EQ(iLookupDynamicCode(c.pszCode, iType), c.iCodeWord);
        EXPECT_EQ(iType, c.iType);
    }
    // The 10-byte key itself: the code text in bytes 3 to 9.
    const uint8_t abKey[10] = {0, 0, 0, '7', '0', '0', '1', 0, 0, 0};
    int32_t iType = -1;
    uint16_t wCode = 0xFFFF;
    ASSERT_TRUE(rLegacyStatusTables().bFindDynamicName(abKey, iType, wCode));
    EXPECT_EQ(iType, 148);
    EXPECT_EQ(wCode, 1);
    // Every entry: the name table's stocks, then the products it lacks.
    const int n = rLegacyStatusTables().iDynamicNameCount();
    ASSERT_GT(n, pGetStockNameTable()->iStockCount());
    bool bFutures = false, bStock = false;
    for (int i = 0; i < n; ++i) {
        std::string sCode;
        uint16_t w = 0;
        int32_t iEntryType = -1;
        ASSERT_TRUE(rLegacyStatusTables().bDynamicNameEntry(i, sCode, w, iEntryType)) << i;
        bFutures |= sCode == "7000" && iEntryType == 148 && w == 0;
        bStock |= sCode == "2330" && iEntryType == 0 && w == 2330;
    }
    EXPECT_TRUE(bFutures);
    EXPECT_TRUE(bStock);
    std::string s;
    uint16_t w = 0;
    int32_t i = 0;
    EXPECT_FALSE(rLegacyStatusTables().bDynamicNameEntry(n, s, w, i));
}

TEST_F(StatusTablesEndToEnd, RowInfoOf2330IsItsNameTableRowAndTheBoxShowsIt) {
    C_NameAskingBoxes boxes;
    vSetBoxServices(&boxes);
    // The small universe's listed stocks (the name table's first rows):
    // 1101, 2317, 2330, 2603.
    const int iRow = iFindStockRowByKindCode(0, 2330);
    ASSERT_EQ(iRow, 2);
    T_CommodityLocator t(0, "2330");
    ASSERT_EQ(t.iRow, iRow);
    EXPECT_EQ(iLocatorRowInfo(t), iRow);
    EXPECT_EQ(rLegacyStatusTables().iGetRowInfo(t), iRow);

    // The lookup by code text: kind 0 from the dynamic name table, the row,
    // its row information, and the commodity box asked for its name.
    T_CommodityLocator f;
    vFindCommodityByCode("2330.TW", f);
    EXPECT_EQ(f.tKey.wKind(), 0);
    EXPECT_EQ(f.tKey.wCode(), 2330);
    EXPECT_EQ(f.iRow, iRow);
    EXPECT_EQ(f.iCurrentRow, iRow);
    ASSERT_EQ(boxes.m_vAsked.size(), 1u);
    EXPECT_EQ(boxes.m_vAsked[0].tKey, tStockKey(0, 2330));
    // An OTC stock of the dynamic table is its kind-1 entry.
    vFindCommodityByCode("6488", f);
    EXPECT_EQ(f.tKey.wKind(), 1);
    EXPECT_EQ(f.tKey.wCode(), 6488);
    EXPECT_EQ(f.iRow, 1) << "the second OTC stock of the name table";
    vFindCommodityByCode("9999", f);
    EXPECT_EQ(f.iRow, -1);
    EXPECT_EQ(boxes.m_vAsked.size(), 2u) << "no box without a match";
}

TEST_F(StatusTablesEndToEnd, IndexMembersListTheStocksOfTheMarketAndOfASector) {
    std::vector<T_IndexMember> v;
    ASSERT_TRUE(bStartServerAndLogIn());
    ASSERT_TRUE(bDrive([&] { return rLegacyStatusTables().bListIndexMembers("M_010303", v); }));
    auto keys = [](const std::vector<T_IndexMember>& vMembers) {
        std::vector<T_StockInfoKeys> vKeys;
        for (const T_IndexMember& m : vMembers) {
            T_StockInfoKeys k;
            std::memcpy(k.abyKey, m.abValue.data(), sizeof k.abyKey);
            vKeys.push_back(k);
        }
        return vKeys;
    };
    struct T_Case {
        const char* pszCode;
        std::vector<T_StockInfoKeys> vMembers;
    } const cases[] = {
        // 水泥類: the stocks of the listed category 水泥.
        {"M_010303", {tStockKey(0, 1101)}},
        {"1000", {tStockKey(0, 1101), tStockKey(0, 2317), tStockKey(0, 2330), tStockKey(0, 2603)}},
        {"M_010300", {tStockKey(0, 1101), tStockKey(0, 2317), tStockKey(0, 2330), tStockKey(0, 2603)}},
        {"4000", {tStockKey(1, 5347), tStockKey(1, 6488)}},
        // 食品類 has no category of that name in the small universe.
        {"M_010304", {}},
    };
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.pszCode);
        ASSERT_TRUE(rLegacyStatusTables().bListIndexMembers(c.pszCode, v));
        EXPECT_EQ(keys(v), c.vMembers);
    }
    EXPECT_FALSE(rLegacyStatusTables().bListIndexMembers("9999", v)) << "no such index";
    EXPECT_TRUE(v.empty());
    // Without the index kernel there is no index to list.
    N_TestListedLoopback::C_TestKernelManager none;
    N_ApKernel::vSetLookupManager(&none);
    EXPECT_FALSE(rLegacyStatusTables().bListIndexMembers("1000", v));
    EXPECT_EQ(pGetRecordTableByCode(1001), nullptr);
    N_ApKernel::vSetLookupManager(&m_manager);
}

TEST_F(StatusTablesEndToEnd, APacketGoesToTheServerOnlyThroughTheLiveSession) {
    const uint8_t ab[8] = {0x00, 0x43, 0x4D, 0x04, 0, 0, 0, 0};  // 1101's current status
    EXPECT_EQ(rLegacyStatusTables().iSendPacketToTS(sizeof ab, ab, 0), 0) << "no link yet";
    ASSERT_TRUE(bStartServerAndLogIn());
    EXPECT_EQ(rLegacyStatusTables().iSendPacketToTS(sizeof ab, ab, 0), 8);
    ASSERT_TRUE(bDrive([&] { return m_pServer->iFindLog("<- request 00 43 4D 04 00 00 00 00") >= 0; }));
    EXPECT_EQ(m_pServer->iCountLog("<- request 00 43 4D 04 00 00 00 00"), 1) << "sent once, kept nowhere";

    ASSERT_TRUE(bDrive([&] {
        std::vector<T_IndexMember> v;
        return rLegacyStatusTables().bListIndexMembers("1000", v) && rLegacyStatusTables().bListIndexMembers("4000", v);
    }));
    // The market back-fill asks for every member's current status of 1000
    // and 4000, and the server answers each one.
    const int iAnswered = m_pServer->iCountLog("-> current-status answer");
    vRequestMarketBackfill();
    for (const char* psz : {"43 4D 04 00 00 00 00", "43 0D 09 00 00 00 00", "43 1A 09 00 00 00 00",
                            "43 2B 0A 00 00 00 00", "4F 43 E3 14 00 00 00 00", "4F 43 58 19 00 00 00 00"}) {
        SCOPED_TRACE(psz);
        const std::string s = std::string("<- request ") + psz;
        EXPECT_TRUE(bDrive([&] { return m_pServer->iFindLog(s) >= 0; }));
    }
    EXPECT_TRUE(bDrive([&] { return m_pServer->iCountLog("-> current-status answer") == iAnswered + 6; }))
        << m_pServer->iCountLog("-> current-status answer") - iAnswered << " answers";
    EXPECT_EQ(m_pServer->iCountLog("-> current-status answer of 0 packets"), 0);

    // A closed link takes nothing, and the next session gets nothing of it.
    vCloseTSConnection();
    EXPECT_EQ(rLegacyStatusTables().iSendPacketToTS(sizeof ab, ab, 0), 0);
    EXPECT_EQ(rLegacyStatusTables().iSendPacketToTS(0, ab, 0), 0);
}

}  // namespace

namespace {

// A code word whose low byte is 0xFF (2303) would read as the mark of a
// dynamic value: the listing gives it as a value referring to its key.
class StatusTablesMemberKeys : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = std::filesystem::path(N_TestSupport::sMakeTempFolder("twquote_member_keys"));
        std::filesystem::create_directories(m_root);
        N_Platform::vSetDataRoot(m_root.string());
        using W = C_NameTableWriter;
        W w;
        w.vAddHeader({0, 0, 0, 0, 0, 0, 0, 0});
        w.vAddStocks({W::tStock(0, 1101, "1101", "台泥"), W::tStock(0, 2303, "2303", "聯電")});
        w.vAddCategories({W::tCategory(0, "上市", "K0", "0")});
        ASSERT_TRUE(w.bWrite("XNAME8.STK"));
        const std::string s =
            "<?xml version=\"1.0\" encoding=\"big5\"?>\r\n<MARKETS>\r\n<MARKET><MARKETNAME ETYPE=\"STKTYPE\"/><KINDIDS>\r\n"
            "<KINDID SName=\"加權指數\" O=\"1000\" P=\"M_010300\"/>\r\n</KINDIDS></MARKET>\r\n</MARKETS>\r\n";
        std::ofstream(m_root / "SKINDIDX.XML", std::ios::binary).write(s.data(), std::streamsize(s.size()));
        ASSERT_GE(m_system.iLoadStatusTables(true), 0);
        m_pIndex = std::make_unique<N_ApKernel::N_Kernel::C_IDXKernel>();
        ASSERT_TRUE(m_pIndex->pGetEntity()->bInitial("讀寫"));
        m_manager.vAdd(m_pIndex.get());
        N_ApKernel::vSetLookupManager(&m_manager);
    }
    void TearDown() override {
        N_ApKernel::vSetLookupManager(nullptr);
        m_pIndex.reset();
        m_system.vSaveStatusTables(2);
        vRestoreDefaultTestDataRoot();
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    std::filesystem::path m_root;
    C_QuoteSystem m_system;
    std::unique_ptr<N_ApKernel::N_Kernel::C_IDXKernel> m_pIndex;
    N_TestListedLoopback::C_TestKernelManager m_manager;
};

TEST_F(StatusTablesMemberKeys, AKeyThatReadsAsADynamicMarkGoesAsAValueReferringToIt) {
    std::vector<T_IndexMember> v;
    ASSERT_TRUE(rLegacyStatusTables().bListIndexMembers("1000", v));
    ASSERT_EQ(v.size(), 2u);
    const T_StockInfoKeys k1101 = tStockKey(0, 1101), k2303 = tStockKey(0, 2303);
    EXPECT_EQ(std::memcmp(v[0].abValue.data(), k1101.abyKey, 11), 0);
    EXPECT_EQ(v[0].iType, 0);
    EXPECT_EQ(v[1].abValue[0], 0xFF);
    EXPECT_EQ(v[1].iType, 1);
    EXPECT_EQ(std::memcmp(v[1].abReferred.data(), k2303.abyKey, 11), 0);
}

}  // namespace
