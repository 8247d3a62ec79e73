// The world-index and exchange-rate kernels fed by the test quote server's
// market: its Mapping.TBL, the login's status records, the played ticks as
// the packet router hands them over, and its answers to the refill and the
// tick back-fill requests the kernels build.
#include "GlobalKernelFixture.h"

#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "kernel/CurStatusStructInfo.h"
#include "kernel/Data.h"
#include "kernel/TickData.h"
#include "kernel/TickStructInfo.h"
#include "markets/index/InternationalTickData.h"
#include "quoteserver/MarketData.h"
#include "quoteserver/Universe.h"
#include "shell/MappingTable.h"

#include <algorithm>
#include <filesystem>
#include <set>

using namespace N_ApKernel::N_Kernel;
using N_QuoteServer::C_GlobalMarket;
using N_QuoteServer::C_MarketData;
using N_QuoteServer::T_Packet;

namespace {

class TestServerGlobal : public C_TempDataRoot {
protected:
    void SetUp() override {
        C_TempDataRoot::SetUp();
        m_clock.m_dwTick = 1000;
        N_Platform::vSetClock(&m_clock);
        const std::vector<uint8_t> vMapping = m_market.rGlobal().vMappingTable();
        vWrite("Mapping.TBL", std::string(vMapping.begin(), vMapping.end()));
        m_oIntl.iOpenBroadcaster("Channel#630");
        m_oFx.iOpenBroadcaster("Channel#400");
        vStartKernels();
    }
    void TearDown() override {
        m_pIntl.reset();
        m_pFx.reset();
        N_Platform::vSetClock(nullptr);
        C_TempDataRoot::TearDown();
    }
    void vStartKernels() {
        m_pIntl = std::make_unique<C_InternationalKernel>();
        m_pFx = std::make_unique<C_GlobalForeignExchangeKernel>();
        ASSERT_TRUE(m_pIntl->pGetEntity()->bInitial("讀寫"));
        ASSERT_TRUE(m_pFx->pGetEntity()->bInitial("讀寫"));
    }
    // What the router does: '8' packets without their lead byte, by table.
    void vPlay(const T_Packet& v) {
        if (v.size() < 4 || v[0] != '8') return;
        const int iTable = v[2] | v[3] << 8;
        if (iTable == 0x630) m_oIntl.iSend(v.data() + 1, static_cast<int>(v.size() - 1));
        if (iTable == 0x400) m_oFx.iSend(v.data() + 1, static_cast<int>(v.size() - 1));
    }
    void vPasses() {
        // The tick files are written some seconds apart.
        for (int i = 0; i < 2; ++i) {
            m_pIntl->vRoutine();
            m_pFx->vRoutine();
            m_clock.m_dwTick += 5000;
        }
    }
    int32_t iLast(N_ApKernel::C_Kernel& k, const T_NameID& t) {
        std::unique_ptr<N_ApKernel::T_Data> d(k.pNewCurStatusData(t));
        return d ? k.pGetCurStatusStructInfo()->pGetItemByName("成交價")->iGetInt32(d.get()) : -1;
    }

    N_Platform::C_ManualClock m_clock;
    C_MarketData m_market{7};
    N_System::N_Channel::C_Channel m_oIntl, m_oFx;
    std::unique_ptr<C_InternationalKernel> m_pIntl;
    std::unique_ptr<C_GlobalForeignExchangeKernel> m_pFx;
};

TEST_F(TestServerGlobal, KernelsHoldThePlayedSymbolsInTheServersOrder) {
    for (const T_Packet& v : m_market.vSnapshot()) vPlay(v);
    // Up to a status update after every symbol has traded: each record then
    // holds its last tick (the other markets' packets decide how long that takes).
    auto bAllTraded = [this] {
        for (const C_GlobalMarket::T_Symbol& t : m_market.rGlobal().vSymbols())
            if (t.iTicks == 0) return false;
        return true;
    };
    for (int i = 0; i < 1000000; ++i) {
        const T_Packet v = m_market.oNext();
        vPlay(v);
        if (i >= 300 && v[0] == '8' && v[1] == 1 && bAllTraded()) break;
    }
    vPasses();
    std::vector<std::string> vIndexes, vRates;
    for (const C_GlobalMarket::T_Symbol& t : m_market.rGlobal().vSymbols())
        (t.wTable == 0x630 ? vIndexes : vRates).push_back(t.sID);
    ASSERT_GE(vIndexes.size(), 2u);
    ASSERT_GE(vRates.size(), 2u);
    std::vector<T_NameID> v;
    m_pIntl->vGetAllNameIDs(v, nullptr, nullptr);
    std::vector<std::string> vListed;
    for (const T_NameID& t : v) vListed.push_back(t.sName);
    EXPECT_EQ(vListed, std::vector<std::string>(vIndexes.rbegin(), vIndexes.rend())) << "the order of Mapping.TBL";
    v.clear();
    m_pFx->vGetAllNameIDs(v, nullptr, nullptr);
    EXPECT_EQ(v.size(), vRates.size());
    for (const C_GlobalMarket::T_Symbol& t : m_market.rGlobal().vSymbols()) {
        SCOPED_TRACE(t.sID);
        ASSERT_GT(t.iTicks, 0);
        N_ApKernel::C_Kernel& k = t.wTable == 0x630 ? static_cast<N_ApKernel::C_Kernel&>(*m_pIntl) : *m_pFx;
        EXPECT_EQ(iLast(k, T_NameID{t.wTable, t.sID}), t.iLast);
    }
}

// The futures lists of Mapping.TBL, as the terminal's futures collectors
// read them: the index futures (and MSCI Taiwan's) by route and index, and
// the stock futures, so that the stock-futures list is not empty.
TEST_F(TestServerGlobal, MappingTableListsTheIndexAndStockFutures) {
    C_MappingTable t;
    ASSERT_TRUE(t.bLoad());
    std::vector<std::string> v;
    EXPECT_EQ(t.iGetIndexFuturesMap(v), 3);
    EXPECT_EQ(v, (std::vector<std::string>{"94,0000", "94,0001", "8A,000F"}));
    EXPECT_EQ(t.iGetStockFuturesMap(v), 1) << "the small universe's stock future on 2330";
    EXPECT_EQ(v, (std::vector<std::string>{"94,2000"}));
    // The full universe: its hundred stock futures from index word 0x2000 on.
    const N_QuoteServer::C_Universe u(N_QuoteServer::E_Universe::kFull, 7, 0);
    const std::vector<uint8_t> vFull = C_GlobalMarket(u, 7).vMappingTable();
    vWrite("Mapping.TBL", std::string(vFull.begin(), vFull.end()));
    C_MappingTable tFull;
    ASSERT_TRUE(tFull.bLoad());
    EXPECT_EQ(tFull.iGetIndexFuturesMap(v), 5);
    EXPECT_EQ(v.front(), "94,0000");
    EXPECT_EQ(v.back(), "8A,000F");
    ASSERT_EQ(tFull.iGetStockFuturesMap(v), 100);
    EXPECT_EQ(v.front(), "94,2000");
    EXPECT_EQ(v.back(), "94,2063");
}

TEST_F(TestServerGlobal, PlayedTicksReachTheDayFilesOfBothKernels) {
    for (const T_Packet& v : m_market.vSnapshot()) vPlay(v);
    // The ticks of the first world index that were played (the server may
    // have made one more that waits in its queue).
    const C_GlobalMarket::T_Symbol& t = m_market.rGlobal().vSymbols()[0];
    int iPlayed = 0;
    // At least 300 packets, and on until it has ticked (the day's other
    // markets decide how long that takes; bounded).
    for (int i = 0; i < 300 || (iPlayed == 0 && i < 100000); ++i) {
        const T_Packet v = m_market.oNext();
        if (v.size() > 4 && v[0] == '8' && v[1] == 3 && t.sID == reinterpret_cast<const char*>(v.data() + 4)) ++iPlayed;
        vPlay(v);
    }
    ASSERT_GT(iPlayed, 0);
    vPasses();
    m_pIntl.reset();
    m_pFx.reset();
    std::set<std::string> setFiles;
    for (const auto& e : std::filesystem::recursive_directory_iterator(sAt("TICK")))
        if (e.is_regular_file() && e.file_size() > 0) setFiles.insert(e.path().filename().string());
    EXPECT_EQ(setFiles.count("National"), 1u);
    EXPECT_EQ(setFiles.count("FChange"), 1u);
    // And the next start reads them back.
    vStartKernels();
    std::unique_ptr<N_ApKernel::T_TickData> d(m_pIntl->pNewTickData(T_NameID{0x630, t.sID}));
    d->vLock();
    EXPECT_EQ(d->iGetCount(), iPlayed);
    d->vUnlock();
}

TEST_F(TestServerGlobal, RefillAnswerRestoresTheRecord) {
    for (const T_Packet& v : m_market.vSnapshot()) vPlay(v);
    const C_GlobalMarket::T_Symbol& t = m_market.rGlobal().vSymbols()[0];
    // At least 60 packets, and on until the first symbol has ticked (bounded).
    for (int i = 0; i < 60 || (t.iTicks == 0 && i < 100000); ++i) vPlay(m_market.oNext());
    vPasses();
    C_GlobalMarket::T_Symbol tWrong;
    tWrong.sID = t.sID;
    vPlay(C_GlobalMarket::oStatus(tWrong, 1, 20260102, 20260101));  // a wrong last price of 0
    vPasses();
    ASSERT_EQ(iLast(*m_pIntl, T_NameID{0x630, t.sID}), 0);

    C_DataSetTable tRequest;
    m_pIntl->pGetCurStatusStructInfo()->vMakeRefillRequest(t.sID.c_str(), tRequest);
    int iSize = 0;
    const uint8_t* p = tRequest.tBegin().tGetCell("補CurrentStatus封包結構").pGetBinary(iSize);
    std::vector<T_Packet> vAnswer;
    ASSERT_TRUE(m_market.bAnswerGlobal(p, iSize, vAnswer));
    ASSERT_EQ(vAnswer.size(), 1u);
    EXPECT_EQ(vAnswer[0][1], 2);
    for (const T_Packet& v : vAnswer) vPlay(v);
    vPasses();
    EXPECT_EQ(iLast(*m_pIntl, T_NameID{0x630, t.sID}), t.iLast);
}

// A client that logs in late holds only the status record and the last
// tick it re-adds; the back-fill request of its tick data brings the rest.
TEST_F(TestServerGlobal, LateTickWatchIsBackFilled) {
    const auto& vSymbols = m_market.rGlobal().vSymbols();
    const auto it = std::find_if(vSymbols.begin(), vSymbols.end(), [](const auto& s) { return s.wTable == 0x400; });
    ASSERT_NE(it, vSymbols.end());
    // The day's stream holds other markets too: play until the exchange rate
    // has ticked a few times, however many other packets come between (bounded).
    for (int i = 0; i < 60000 && it->iTicks <= 3; ++i) m_market.oNext();
    for (const T_Packet& v : m_market.vSnapshot()) vPlay(v);
    vPasses();
    const C_GlobalMarket::T_Symbol& t = *it;  // an exchange rate
    ASSERT_GT(t.iTicks, 3);
    std::unique_ptr<N_ApKernel::T_TickData> d(m_pFx->pNewTickData(T_NameID{0x400, t.sID}));
    d->vLock();
    ASSERT_EQ(d->iGetCount(), t.iTicks) << "the last tick re-added";
    EXPECT_FALSE(d->bHasTickAt(0));
    EXPECT_TRUE(d->bHasTickAt(t.iTicks - 1));

    C_DataSetTable tRequest;
    d->vMakeBackFillRequest(("0," + std::to_string(t.iTicks - 2)).c_str(), tRequest);
    int iSize = 0;
    const uint8_t* p = tRequest.tBegin().tGetCell("補Tick封包結構").pGetBinary(iSize);
    std::vector<T_Packet> vAnswer;
    ASSERT_TRUE(m_market.bAnswerGlobal(p, iSize, vAnswer));
    EXPECT_EQ(static_cast<int32_t>(vAnswer.size()), t.iTicks - 1);
    d->vUnlock();
    for (const T_Packet& v : vAnswer) vPlay(v);
    vPasses();
    d->vLock();
    for (int i = 0; i < t.iTicks; ++i) EXPECT_TRUE(d->bHasTickAt(i)) << i;
    d->vUnlock();
}

// A world index trades with a turnover in the history's unit (volume x
// price in units): each tick's amount so, and the status record's
// 總成交金額 the sum of the day's, past what 32 bits hold; an exchange rate
// trades none.
TEST_F(TestServerGlobal, WorldIndexesCarryTheDaysTurnover) {
    const auto& vSymbols = m_market.rGlobal().vSymbols();
    ASSERT_EQ(vSymbols[0].wTable, 0x630);
    const C_GlobalMarket::T_Symbol& t = vSymbols[0];
    for (const T_Packet& v : m_market.vSnapshot()) vPlay(v);
    // Until the index has ticked enough for a turnover past 2^32 (bounded;
    // its last tick may still wait in the server's queue).
    for (int i = 0; i < 400000 && t.llTurnover <= (int64_t(1) << 32); ++i) vPlay(m_market.oNext());
    vPasses();
    std::unique_ptr<N_ApKernel::T_TickData> d(m_pIntl->pNewTickData(T_NameID{0x630, t.sID}));
    N_ApKernel::C_TickStructInfo& r = *m_pIntl->pGetTickStructInfo();
    auto item = [&r](const char* psz) { return r.pGetItem(r.iGetIndexByName(psz)); };
    d->vLock();
    const int n = d->iGetCount();
    ASSERT_GT(n, 1);
    double dUnit = 1;
    for (int i = 0; i < t.iDecimals; ++i) dUnit *= 10;
    double dSum = 0;
    for (int i = 0; i < n; ++i) {
        const double dPrice = item("成交價")->iGetInt32(d.get(), i) / dUnit;
        const double dVolume = static_cast<double>(item("成交量")->llGetInt64(d.get(), i));
        const double dAmount = item("成交金額")->dGetDouble(d.get(), i);
        ASSERT_NEAR(dAmount, dVolume * dPrice, 0.5) << i;
        dSum += dAmount;
    }
    d->vUnlock();
    std::unique_ptr<N_ApKernel::T_Data> s(m_pIntl->pNewCurStatusData(T_NameID{0x630, t.sID}));
    ASSERT_TRUE(s);
    ASSERT_GT(dSum, double(int64_t(1) << 31));
    EXPECT_EQ(m_pIntl->pGetCurStatusStructInfo()->pGetItemByName("總成交金額")->llGetInt64(s.get()),
              static_cast<int64_t>(dSum));
    const auto it = std::find_if(vSymbols.begin(), vSymbols.end(), [](const auto& x) { return x.wTable == 0x400; });
    ASSERT_NE(it, vSymbols.end());
    EXPECT_EQ(it->llTurnover, 0) << "a rate trades no volume";
}

}  // namespace
