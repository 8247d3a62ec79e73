// The futures the test quote server plays: its packets against bytes
// written from the market-information layouts, and its stream, routed as
// the session routes it, read back from the futures store by display name.
#include "decode/StockNameLookup.h"
#include "feed/PacketChannels.h"
#include "feed/RequestPackets.h"
#include "feed/PacketDistributer.h"
#include "foundation/Channel.h"
#include "kernel/CurStatusStructInfo.h"
#include "kernel/Data.h"
#include "markets/futures/PriceDifferenceKernel.h"
#include "markets/futures/RouteIndexKernel.h"
#include "markets/futures/RouteIndexTickData.h"
#include "markets/futures/TFEKernel.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "quoteserver/MarketClock.h"
#include "quoteserver/FuturesTickHistory.h"
#include "quoteserver/MarketData.h"
#include "quoteserver/OrderCountHistory.h"
#include "quoteserver/Universe.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace N_ApKernel::N_Kernel;
using N_QuoteServer::C_MarketData;
using N_QuoteServer::T_Packet;

namespace {

constexpr uint32_t kKey = 0x63 | 0x94u << 24;  // March 2026 TAIEX futures

TEST(TestServerFuturePackets, AreTheLongFormsOfTheirCodes) {
    struct T_Case {
        T_Packet v;
        T_Packet want;
    };
    const T_Case aCases[] = {
        // '|', code 322, key (month 0x63, code 0, kind 0x94), strike 0, call/put 0,
        // decimals 0x08, four spare bytes, "TX" NUL, "台指" NUL.
        {C_MarketData::oMisContract(kKey, 0x08, "TX", "台指"),
         {'|', 0x42, 0x01, 0x63, 0, 0, 0x94, 0, 0, 0, 0, 0, 0x08, 0, 0, 0, 0, 'T', 'X', 0, 0xA5, 0x78, 0xAB, 0xFC, 0}},
        // 422: the exchange id from byte 11.
        {C_MarketData::oMisExchangeId(kKey, "TXFC6"),
         {'|', 0xA6, 0x01, 0x63, 0, 0, 0x94, 0, 0, 0, 0, 0, 'T', 'X', 'F', 'C', '6', 0}},
        // 2309: up 18700, reference 17000, down 15300.
        {C_MarketData::oMisLimits(kKey, 18700, 17000, 15300),
         {'|', 0x05, 0x09, 0x63, 0, 0, 0x94, 0, 0, 0, 0, 0, 0x0C, 0x49, 0, 0, 0x68, 0x42, 0, 0, 0xC4, 0x3B, 0, 0}},
        // 324: month 3, day 13, reference 16900.
        {C_MarketData::oMisPreviousDay(kKey, 3, 13, 16900),
         {'|', 0x44, 0x01, 0x63, 0, 0, 0x94, 0, 0, 0, 0, 0, 3, 13, 0x04, 0x42, 0, 0}},
        // 2313: five totals.
        {C_MarketData::oMisTotals(kKey, {1, 2, 3, 4, 5}),
         {'|', 0x09, 0x09, 0x63, 0, 0, 0x94, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0}},
        // 2316: a spare byte, then the period's high and low, the trades, the settlement and the open interest.
        {C_MarketData::oMisStatistics(kKey, 18000, 16000, 3, 17000, 0x010203),
         {'|', 0x0C, 0x09, 0x63, 0, 0, 0x94, 0, 0, 0, 0, 0, 0, 0x50, 0x46, 0, 0, 0x80, 0x3E, 0, 0, 3, 0, 0, 0,
          0x68, 0x42, 0, 0, 0x03, 0x02, 0x01, 0}},
        // 2319: price 17050, volume 2, time 0x01020304, total 42, buy 3, sell 4, sequence 7, month 3, day 16.
        {C_MarketData::oMisTrade(kKey, {17050, 2, 0x01020304, 42, 3, 4, 7, 3, 16}),
         {'|', 0x0F, 0x09, 0x63, 0, 0, 0x94, 0, 0, 0, 0, 0, 0x9A, 0x42, 0, 0, 2, 0, 0, 0, 4, 3, 2, 1,
          42, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 7, 0, 0, 0, 3, 16}},
        // 2319 with the date only: no price, volume, total or buys; the
        // previous reference at 31 and the previous month and day at 35.
        {C_MarketData::oMisTradeDate(kKey, 0x01020304, 3, 16, 16900, 3, 13),
         {'|', 0x0F, 0x09, 0x63, 0, 0, 0x94, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 3, 2, 1,
          0, 0, 0, 0, 0, 0, 0, 0, 0x04, 0x42, 0, 0, 3, 13, 0, 0, 3, 16}},
    };
    for (const T_Case& c : aCases) EXPECT_EQ(c.v, c.want) << int(c.want[1] | c.want[2] << 8);
    // The books: five prices, five volumes.
    const T_Packet b = C_MarketData::oMisBook(true, kKey, {10, 9, 8, 7, 6}, {1, 2, 3, 4, 5});
    ASSERT_EQ(b.size(), 52u);
    EXPECT_EQ(b[1] | b[2] << 8, 2311);
    EXPECT_EQ(b[12], 10);
    EXPECT_EQ(b[28], 6);
    EXPECT_EQ(b[32], 1);
    EXPECT_EQ(b[48], 5);
    EXPECT_EQ(C_MarketData::oMisBook(false, kKey, {}, {})[1], 2312 & 0xFF);
}

// The exchange's calendar: a month's contracts expire on its third
// Wednesday, and the next month is the near one from the day after.
TEST(TestServerCalendar, TheNearMonthRollsAfterTheThirdWednesday) {
    struct T_Case {
        int iYear, iMonth, iDay;
        int iNearMonth, iNearDays, iNextDays;
    };
    const T_Case aCases[] = {
        {2026, 12, 28, 1, 23, 51},  // after 12/16: January (01/20), then February (02/17)
        {2026, 12, 16, 12, 0, 35},  // the expiry day itself still trades December
        {2026, 12, 1, 12, 15, 50},
        {2027, 3, 18, 4, 34, 62},   // 03/17 passed: April (04/21), May (05/19)
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.iYear << "-" << c.iMonth << "-" << c.iDay);
        const N_QuoteServer::C_Universe u(N_QuoteServer::E_Universe::kFull, 7, 0, c.iMonth, c.iYear, c.iDay);
        ASSERT_FALSE(u.vFutures().empty());
        const N_QuoteServer::T_FuturesContract& tNear = u.vFutures()[0];  // TX's near month
        EXPECT_EQ(tNear.byMonth, c.iNearMonth);
        EXPECT_EQ(tNear.iDaysLeft, c.iNearDays);
        EXPECT_EQ(u.vFutures()[1].iDaysLeft, c.iNextDays);
        // The index options' monthly series of the near month expire with it.
        bool bSeen = false;
        for (const N_QuoteServer::T_OptionSeries& s : u.vOptions())
            if (!s.bWeekly && s.iProduct == -1 && s.byMonth == c.iNearMonth) {
                EXPECT_EQ(s.iDaysLeft, c.iNearDays);
                bSeen = true;
            }
        EXPECT_TRUE(bSeen);
    }
    EXPECT_EQ(N_QuoteServer::iThirdWednesday(2026, 7), 15);  // the 1st a Wednesday
    EXPECT_EQ(N_QuoteServer::iThirdWednesday(2027, 4), 21);  // the 1st a Thursday
}

// The codes of a packet run: the '|' code word, or 0 for another packet.
std::vector<int> vCodes(const std::vector<T_Packet>& v) {
    std::vector<int> vOut;
    for (const T_Packet& p : v) vOut.push_back(p.size() > 2 && p[0] == '|' ? p[1] | p[2] << 8 : 0);
    return vOut;
}

// The exchange's units: the weighted-index futures in whole points, the
// electronics sector future in hundredths on 0.05, the finance one in
// tenths on 0.2, a stock future in hundredths on its stock's tick table
// near its stock's price; every reference, limit and traded price of the
// stream on a step.
TEST(TestServerFuturesUnits, EachFamilyTradesInTheExchangesDecimalsAndSteps) {
    C_MarketData m(7, N_QuoteServer::E_Universe::kFull);
    m.vSetTradeDate(2026, 12, 28);
    const N_QuoteServer::C_Universe& u = m.rUniverse();
    struct T_Case {
        const char* pszCode;
        int iDecimals;
        int32_t iTick;  // 0: the stock's tick table
    };
    const T_Case aCases[] = {{"TX", 0, 1}, {"MTX", 0, 1}, {"TE", 2, 5}, {"TF", 1, 2}, {"S2330", 2, 0}};
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszCode);
        const auto it = std::find_if(u.vFuturesProducts().begin(), u.vFuturesProducts().end(),
                                     [&](const N_QuoteServer::T_FuturesProduct& p) { return p.sCode == c.pszCode; });
        ASSERT_NE(it, u.vFuturesProducts().end());
        EXPECT_EQ(it->iDecimals, c.iDecimals);
        EXPECT_EQ(it->iTick, c.iTick);
    }
    // A stock future's step is its stock's at the price.
    const N_QuoteServer::T_FuturesProduct tStock{"S1", "", 0x2000, N_QuoteServer::kTaifexKind, -1, 0, 2, 0};
    EXPECT_EQ(N_QuoteServer::iFuturesTick(tStock, 999), 1);
    EXPECT_EQ(N_QuoteServer::iFuturesTick(tStock, 4995), 5);
    EXPECT_EQ(N_QuoteServer::iFuturesTick(tStock, 58000), 100);
    EXPECT_EQ(N_QuoteServer::iFuturesOnTick(tStock, 4997.0), 4995);
    size_t uStockFutures = 0;
    for (size_t i = 0; i < u.vFutures().size(); ++i) {
        const N_QuoteServer::T_FuturesProduct& p = u.vFuturesProducts()[size_t(u.vFutures()[i].iProduct)];
        const int32_t iRef = u.vFutures()[i].iReference;
        SCOPED_TRACE(p.sCode + " " + std::to_string(iRef));
        EXPECT_EQ(iRef % N_QuoteServer::iFuturesTick(p, iRef), 0);
        const int32_t iUp = N_QuoteServer::iFuturesLimitUp(p, iRef), iDown = N_QuoteServer::iFuturesLimitDown(p, iRef);
        EXPECT_EQ(iUp % N_QuoteServer::iFuturesTick(p, iUp), 0);
        EXPECT_EQ(iDown % N_QuoteServer::iFuturesTick(p, iDown), 0);
        EXPECT_LE(iUp, iRef * 1.1 + 1e-6);
        EXPECT_GE(iDown, iRef * 0.9 - N_QuoteServer::iFuturesTick(p, iRef));
        if (p.iUnderlyingStock < 0) continue;
        ++uStockFutures;
        // In the stock's own unit (hundredths), within its discount.
        const int32_t iSpot = u.vStocks()[size_t(p.iUnderlyingStock)].iReference;
        EXPECT_NEAR(iRef, iSpot, iSpot * 0.01 + 2 * N_QuoteServer::iStockTick(iSpot));
    }
    EXPECT_GT(uStockFutures, 100u);
    // The stream's trades and books.
    int iTrades = 0;
    for (int i = 0; i < 200000 && iTrades < 3000; ++i) iTrades += vCodes({m.oNextFutures()})[0] == 50941;
    EXPECT_GE(iTrades, 3000);
    for (size_t i = 0; i < m.vContracts().size(); ++i) {
        const C_MarketData::T_Contract& f = m.vContracts()[i];
        const N_QuoteServer::T_FuturesProduct& p = u.vFuturesProducts()[size_t(u.vFutures()[i].iProduct)];
        EXPECT_EQ(f.iDecimals, p.iDecimals);
        EXPECT_EQ(f.iPrice % N_QuoteServer::iFuturesTick(p, f.iPrice), 0) << p.sCode << " " << f.iPrice;
    }
}


TEST(TestServerFutureSnapshot, GivesEachContractItsDayAndThenItsLastTrade) {
    // Per contract: the date-only 2319, 322, 2309, 422, 324, and before its
    // first trade its statistics 2316 (the open interest); once it has
    // traded, the last trade's 2311, 2312, 2319, 2313, 2316, 50001 and its
    // dynamic record.
    const std::vector<int> vDay = {2319, 322, 2309, 422, 324, 2316};
    const std::vector<int> vTraded = {2319, 322, 2309, 422, 324, 2311, 2312, 2319, 2313, 2316, 50001, 50941};
    struct T_Case {
        int iFuturesTrades;
        std::vector<bool> vTraded;  // per contract of the small universe
    };
    // The small universe's last two contracts, the stock future's months,
    // trade with their stock, not in the futures stream.
    const std::vector<bool> vNone(16, false);
    std::vector<bool> vAll(16, true);
    vAll[14] = vAll[15] = false;
    std::vector<bool> vTwo = vNone;
    vTwo[0] = vTwo[1] = true;
    for (const T_Case& c : {T_Case{0, vNone}, T_Case{2, vTwo}, T_Case{14, vAll}}) {
        C_MarketData m(7);
        m.vSetTradeDate(2026, 3, 16);
        // A trade ends with its dynamic record ('|' 50941).
        for (int iTrades = 0; iTrades < c.iFuturesTrades;) {
            const T_Packet v = m.oNextFutures();
            ASSERT_FALSE(v.empty());
            iTrades += vCodes({v})[0] == 50941;
        }
        const std::vector<T_Packet> v = m.vSnapshot();
        std::vector<int> vWant;
        std::vector<T_Packet> vFutures, vSpots;
        // The contracts' packets (the spreads', kind 150, have their own
        // test); the index futures' commodity rows (month 0 of kind 148)
        // after them, their day alone until the index ticks.
        for (const T_Packet& p : v) {
            if (p[0] != '|' || p.size() <= 9) continue;
            const size_t uKey = vCodes({p})[0] >= 50000 ? 6 : 3;
            if (p[uKey + 3] == 150) continue;
            (p[uKey] == 0 && p[uKey + 3] == 0x94 ? vSpots : vFutures).push_back(p);
        }
        EXPECT_EQ(vCodes(vSpots), (std::vector<int>{2319, 322, 2309, 422, 324, 2319, 322, 2309, 422, 324}));
        ASSERT_EQ(m.vContracts().size(), c.vTraded.size());
        for (size_t u = 0; u < c.vTraded.size(); ++u) {
            const std::vector<int>& w = c.vTraded[u] ? vTraded : vDay;
            vWant.insert(vWant.end(), w.begin(), w.end());
        }
        EXPECT_EQ(vCodes(vFutures), vWant) << c.iFuturesTrades;
        // Each contract's packets carry its key.
        size_t k = 0;
        for (size_t u = 0; u < c.vTraded.size(); ++u) {
            const uint32_t dwKey = m.vContracts()[u].dwKey();
            for (size_t n = c.vTraded[u] ? vTraded.size() : vDay.size(); n > 0; --n, ++k) {
                ASSERT_LT(k, vFutures.size());
                // The key follows the code; in the dynamic records, their flag and id.
                uint32_t dw = 0;
                const int iCode = vCodes({vFutures[k]})[0];
                const bool bDynamic = iCode == 50941 || iCode == 50001;
                std::memcpy(&dw, vFutures[k].data() + (bDynamic ? 6 : 3), 4);
                EXPECT_EQ(dw, dwKey) << u;
            }
        }
    }
}

class TestServerFutures : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        m_oClock.m_dwTick = 5000;
        N_Platform::vSetClock(&m_oClock);
        m_market.vSetTradeDate(2026, 3, 16);
        const std::vector<uint8_t> v = m_market.vNameTable();
        std::ofstream(m_sRoot + "/XNAME8.STK", std::ios::binary)
            .write(reinterpret_cast<const char*>(v.data()), std::streamsize(v.size()));
        ASSERT_TRUE(bLoadStockNameTable("XNAME8.STK"));
        m_pKernel = std::make_unique<C_RouteIndexKernel>(1, 2);
        ASSERT_TRUE(m_pKernel->bInitial("CUR_FU.DAT", ".\\TICK"));
    }
    void vRoute(const T_Packet& v) { m_oRoute.vDistributePacket(v.data(), static_cast<int>(v.size())); }
    // A login's snapshot, then n packets of the stream and on to the end of
    // a futures trade (its dynamic record, '|' 50941, comes last).
    void vPlay(int n) {
        for (const T_Packet& v : m_market.vSnapshot()) vRoute(v);
        bool bTradeEnd = true;
        for (int i = 0; i < n || !bTradeEnd; ++i) {
            const T_Packet v = m_market.oNext();
            if (v.size() > 2 && v[0] == '|') bTradeEnd = v[1] == 0xFD && v[2] == 0xC6;
            vRoute(v);
            if (i % 20 == 0) m_pKernel->vRoutine();
        }
        // The rest of the rounds under way: the server's state is theirs.
        for (const T_Packet& v : m_market.vTakeMade()) vRoute(v);
        m_pKernel->vRoutine();
    }
    // The store against the server's contracts.
    void vExpectTheServersContracts() {
        const auto& vProducts = m_market.rUniverse().vFuturesProducts();
        const auto& vFutures = m_market.rUniverse().vFutures();
        int iTraded = 0;
        for (size_t u = 0; u < m_market.vContracts().size(); ++u) {
            const C_MarketData::T_Contract& f = m_market.vContracts()[u];
            const auto& p = vProducts[size_t(vFutures[u].iProduct)];
            SCOPED_TRACE(p.sCode + "/" + std::to_string(f.byMonth));
            EXPECT_EQ(iByName(f, "參考價"), f.iReference);
            EXPECT_EQ(iByName(f, "漲停價"), iFuturesLimitUp(p, f.iReference));
            EXPECT_EQ(iByName(f, "跌停價"), iFuturesLimitDown(p, f.iReference));
            EXPECT_EQ(iByName(f, "小數位數"), p.iDecimals);
            EXPECT_EQ(f.iDecimals, p.iDecimals);
            EXPECT_EQ(sByName(f, "代碼"), p.sCode);
            EXPECT_EQ(iByName(f, "交易日月份"), 3);
            EXPECT_EQ(iByName(f, "交易日日期"), 16);
            EXPECT_EQ(iByName(f, "前交易日日期"), 15);
            // The exchange's products (the built-in name table rows 148/0,
            // 148/1 and 138/15): the name and the month; the international-
            // finance products and the stock futures (no row) the name, year
            // digit and month; the spot yen (month code 0) its plain name.
            char sz[16];
            if (f.byRoute == 0x89 || p.iUnderlyingStock >= 0)
                std::snprintf(sz, sizeof sz, "%d-%02d", f.byMonth >> 4, f.byMonth & 0x0F);
            else
                std::snprintf(sz, sizeof sz, "%02d", f.byMonth & 0x0F);
            EXPECT_EQ(sByName(f, "名稱"), f.byMonth == 0 ? p.sName : p.sName + sz);
            if (f.dwSequence == 0) continue;
            ++iTraded;
            EXPECT_EQ(iByName(f, "成交價"), f.iPrice);
            EXPECT_EQ(iByName(f, "總成交量"), f.iVolume);
            EXPECT_EQ(iByName(f, "總委買量"), f.iVolume + 40);
            // The book a step apart, the trade on a step.
            const int32_t iStep = iFuturesTick(p, f.iPrice);
            EXPECT_EQ(f.iPrice % iStep, 0);
            EXPECT_EQ(iByName(f, "委買價一"), f.iPrice - iStep);
            EXPECT_EQ(iByName(f, "委賣價一"), f.iPrice + iStep);
            EXPECT_EQ(iByName(f, "未平倉量"), f.iOpenInterest);
            // Open positions in every contract; a spot rate has none.
            if (f.byMonth == 0)
                EXPECT_EQ(f.iOpenInterest, 0);
            else
                EXPECT_GT(f.iOpenInterest, 0);
        }
        // Every contract traded: the trade checks above ran for all.
        EXPECT_EQ(iTraded, static_cast<int>(m_market.vContracts().size()));
    }
    void TearDown() override {
        m_pKernel.reset();
        vFreeNameTables();
        N_Platform::vSetClock(nullptr);
        vRemoveRoot();
    }
    int32_t iByName(const C_MarketData::T_Contract& f, const char* pszName) {
        T_StockInfoKeys k;
        const uint32_t dw = f.dwKey();
        std::memcpy(k.abyKey, &dw, 4);
        std::unique_ptr<N_ApKernel::T_Data> p(m_pKernel->pNewCurStatusData(k));
        if (!p) return -1;
        auto* pInfo = m_pKernel->pGetCurStatusStructInfo();
        return pInfo->pGetItem(pInfo->iGetIndexByName(pszName))->iGetInt32(p.get());
    }
    std::string sByName(const C_MarketData::T_Contract& f, const char* pszName) {
        T_StockInfoKeys k;
        const uint32_t dw = f.dwKey();
        std::memcpy(k.abyKey, &dw, 4);
        std::unique_ptr<N_ApKernel::T_Data> p(m_pKernel->pNewCurStatusData(k));
        if (!p) return "(none)";
        auto* pInfo = m_pKernel->pGetCurStatusStructInfo();
        return pInfo->pGetItem(pInfo->iGetIndexByName(pszName))->sGetString(p.get(), "");
    }

    N_Platform::C_ManualClock m_oClock;
    C_MarketData m_market{7};
    std::unique_ptr<C_RouteIndexKernel> m_pKernel;
    C_PacketChannels m_oChannels;
    C_PacketDistributer m_oRoute{m_oChannels};
};

TEST_F(TestServerFutures, TheRoutedStreamLeavesTheServersContractsInTheStore) {
    vPlay(1200);
    vExpectTheServersContracts();
}

// The index futures' commodity rows (the spot "7000" and "7001" their codes
// name): the weighted index as its records published it, in the
// contracts' whole points, its range and the market's lots; the view's
// 價差 of a contract is its price less that.
TEST_F(TestServerFutures, EachIndexFuturesRowQuotesTheWeightedIndexAsPublished) {
    vPlay(1200);
    C_TFEKernel view(m_pKernel.get());
    view.vRoutine();
    const N_QuoteServer::C_IndexMarket::T_Index& w = m_market.rIndexes().vIndexes().front();
    ASSERT_EQ(w.sID, "M_010300");
    ASSERT_GT(w.iTicks, 2);
    auto iPoints = [](int32_t iHundredths) { return static_cast<int32_t>(std::lround(iHundredths / 100.0)); };
    ASSERT_EQ(m_market.vSpots().size(), 2u);
    const char* const aszName[] = {"台指現", "小台現"};
    for (const C_MarketData::T_Spot& s : m_market.vSpots()) {
        SCOPED_TRACE(s.wIndex);
        ASSERT_LT(s.wIndex, 2);
        EXPECT_EQ(s.dwSequence, static_cast<uint32_t>(w.iTicks)) << "a trade a published tick";
        EXPECT_EQ(sByName(s, "名稱"), aszName[s.wIndex]);
        EXPECT_EQ(iByName(s, "小數位數"), 0);
        EXPECT_EQ(iByName(s, "參考價"), iPoints(w.iReference));
        EXPECT_EQ(iByName(s, "成交價"), iPoints(w.iSentLast));
        EXPECT_EQ(iByName(s, "開盤價"), iPoints(w.iOpen));
        EXPECT_EQ(iByName(s, "最高價"), iPoints(w.iHigh));
        EXPECT_EQ(iByName(s, "最低價"), iPoints(w.iLow));
        EXPECT_EQ(iByName(s, "總成交量"), w.iSentVolume);
        EXPECT_EQ(iByName(s, "交易日日期"), 16);
    }
    int iContracts = 0;
    for (const C_MarketData::T_Contract& f : m_market.vContracts()) {
        if (f.byRoute != 0x94 || f.wIndex > 1 || f.dwSequence == 0) continue;  // TX and MTX
        ++iContracts;
        T_StockInfoKeys k;
        const uint32_t dw = f.dwKey();
        std::memcpy(k.abyKey, &dw, 4);
        std::unique_ptr<N_ApKernel::T_Data> p(view.pNewCurStatusData(k));
        ASSERT_NE(p, nullptr);
        N_ApKernel::C_RecordHold hold(p.get());
        auto* pInfo = view.pGetCurStatusStructInfo();
        EXPECT_EQ(pInfo->pGetItemByName("價差")->iGetInt32(p.get()), f.iPrice - iPoints(w.iSentLast)) << f.byMonth;
    }
    EXPECT_EQ(iContracts, 5);
}

TEST_F(TestServerFutures, ALaterLoginsSnapshotKeepsTheDaySoFar) {
    // The date-only trade record of the day again must not clear the day:
    // after a second login the store still has the last trades.
    vPlay(1200);
    vPlay(0);
    vExpectTheServersContracts();
    vPlay(300);
    vExpectTheServersContracts();
}

// A dynamic record '|' 50941.
bool bDynamic(const T_Packet& v) { return v.size() > 10 && v[0] == '|' && v[1] == 0xFD && v[2] == 0xC6; }
// A commodity's market state: one value (a trade's record has two).
bool bStateRecord(const T_Packet& v) { return bDynamic(v) && v[10] == 1; }

TEST_F(TestServerFutures, ALoginOpensInTrialMatchingWhichTheStreamLaterClears) {
    // The view "台指" runs the store; its layout shows the trial values
    // while the commodities are in trial matching.
    C_TFEKernel view(m_pKernel.get());
    for (const T_Packet& v : m_market.vSnapshot()) vRoute(v);
    const std::vector<T_Packet> vTrial = m_market.vTrialOpening();
    // A state per commodity, then three packets per contract.
    const size_t uCommodities = vTrial.size() - 3 * m_market.vContracts().size();
    ASSERT_GT(uCommodities, 0u);
    for (const T_Packet& v : vTrial) vRoute(v);
    view.vRoutine();
    auto* pInfo = view.pGetCurStatusStructInfo();
    auto iItem = [&](const C_MarketData::T_Contract& f, const char* pszName) {
        T_StockInfoKeys k;
        const uint32_t dw = f.dwKey();
        std::memcpy(k.abyKey, &dw, 4);
        std::unique_ptr<N_ApKernel::T_Data> p(view.pNewCurStatusData(k));
        if (!p) return -1;
        N_ApKernel::C_RecordHold hold(p.get());
        return pInfo->pGetItem(pInfo->iGetIndexByName(pszName))->iGetInt32(p.get());
    };
    for (const C_MarketData::T_Contract& f : m_market.vContracts()) {
        SCOPED_TRACE(std::to_string(f.byRoute) + "/" + std::to_string(f.byMonth));
        EXPECT_EQ(iItem(f, "試撮合狀態"), 2);
        EXPECT_EQ(iItem(f, "成交價"), f.iReference);
        EXPECT_EQ(iItem(f, "現成交量"), 12);
        EXPECT_EQ(iItem(f, "委買價一"), f.iReference - (f.iTick > 0 ? f.iTick : N_QuoteServer::iStockTick(f.iReference)));  // a step below
        EXPECT_EQ(iItem(f, "委賣量五"), 20);
    }
    // The clear comes in the futures stream after the trial trades.
    int iCleared = 0;
    for (uint32_t u = 0; u <= C_MarketData::kTrialTrades; ++u) {
        for (;;) {
            const T_Packet v = m_market.oNextFutures();
            vRoute(v);
            if (bStateRecord(v)) ++iCleared;
            else if (bDynamic(v)) break;  // a trade's record ends it
        }
        view.vRoutine();
    }
    EXPECT_EQ(iCleared, static_cast<int>(uCommodities));
    view.vRoutine();
    for (const C_MarketData::T_Contract& f : m_market.vContracts()) {
        EXPECT_EQ(iItem(f, "試撮合狀態"), 0);
        if (f.dwSequence) {
            EXPECT_EQ(iItem(f, "成交價"), f.iPrice);
        }
    }
}

// The spreads: the store's routing reaches "價差" too, which lists the
// TAIEX future's near/next and near/far spreads and the mini's near/next,
// each read as its next (far) month less its near month, without a
// reference; the commodity row is not listed.
TEST_F(TestServerFutures, TheSpreadKernelReadsEachSpreadOfItsLegs) {
    C_PriceDifferenceKernel spread("讀寫", "讀寫");
    ASSERT_TRUE(spread.bInitial("CUR_PD.DAT", ".\\TICK"));
    vPlay(500);
    const auto& vSpreads = m_market.rSpreads().vSpreads();
    // The kernel takes its queue in portions: pump it until every spread's
    // total is the one played (bounded).
    auto iTotal = [&](const N_QuoteServer::T_Spread& t) {
        T_StockInfoKeys k;
        const uint32_t dw = t.dwKey();
        std::memcpy(k.abyKey, &dw, 4);
        std::unique_ptr<N_ApKernel::T_Data> p(spread.pNewCurStatusData(k));
        return p && p->bIsValid() ? spread.pGetCurStatusStructInfo()->pGetItemByName("總成交量")->iGetInt32(p.get()) : -1;
    };
    for (int i = 0; i < 2000; ++i) {
        spread.vRoutine();
        bool bAll = true;
        for (const N_QuoteServer::T_Spread& t : vSpreads)
            if (t.dwSequence > 0 && iTotal(t) != t.iVolume) bAll = false;
        if (bAll) break;
    }
    // The play ends on a leg's record, which may come before its spread's
    // trade: play on (bounded) until the first spread's last trade is in.
    for (int i = 0; i < 400 && (vSpreads[0].dwSequence == 0 || iTotal(vSpreads[0]) != vSpreads[0].iVolume); ++i) {
        vRoute(m_market.oNext());
        for (int k = 0; k < 20; ++k) spread.vRoutine();
    }
    ASSERT_EQ(vSpreads.size(), 3u);
    std::vector<T_StockInfoKeys> v;
    spread.vGetAllKeys(v, nullptr, nullptr);
    ASSERT_EQ(v.size(), 3u);
    const char* const kNames[] = {"台指03/04", "台指03/05", "小台03/04"};
    std::set<uint32_t> setKeys;
    for (size_t i = 0; i < vSpreads.size(); ++i) {
        const N_QuoteServer::T_Spread& t = vSpreads[i];
        SCOPED_TRACE(kNames[i]);
        T_StockInfoKeys k;
        const uint32_t dw = t.dwKey();
        setKeys.insert(dw);
        std::memcpy(k.abyKey, &dw, 4);
        EXPECT_NE(std::find(v.begin(), v.end(), k), v.end());
        std::unique_ptr<N_ApKernel::T_Data> p(spread.pNewCurStatusData(k));
        ASSERT_NE(p, nullptr);
        auto* pInfo = spread.pGetCurStatusStructInfo();
        EXPECT_EQ(pInfo->pGetItemByName("名稱")->sGetString(p.get(), ""), kNames[i]);
        // A spread whose last trade the play cut off before it reached the kernel is only listed.
        if (t.dwSequence == 0 || iTotal(t) != t.iVolume) continue;
        ASSERT_TRUE(p->bIsValid());
        auto iItem = [&](const char* pszName) { return pInfo->pGetItemByName(pszName)->iGetInt32(p.get()); };
        EXPECT_EQ(iItem("成交價"), m_market.vContracts()[t.uNext].iPrice - m_market.vContracts()[t.uNear].iPrice);
        EXPECT_EQ(iItem("成交價") + N_QuoteServer::kSpreadOffset, t.iPrice);
        EXPECT_EQ(iItem("總成交量"), t.iVolume);
        // The day's trades up and down, every trade one of them.
        EXPECT_EQ(iItem("總買進成交筆"), t.iBuyTrades);
        EXPECT_EQ(iItem("總賣出成交筆"), t.iSellTrades);
        EXPECT_EQ(static_cast<uint32_t>(t.iBuyTrades + t.iSellTrades), t.dwSequence);
        EXPECT_EQ(iItem("參考價"), -N_QuoteServer::kSpreadOffset);
        EXPECT_EQ(iItem("交易日日期"), 16);
        // The trade stands on a side of its book, a point apart: at the ask
        // after a rise (outer), at the bid after a fall (inner).
        const int32_t iPrice = iItem("成交價"), iBid = iItem("委買價一"), iAsk = iItem("委賣價一");
        EXPECT_EQ(iAsk - iBid, 1);
        EXPECT_TRUE(iPrice == iBid || iPrice == iAsk) << iBid << " " << iPrice << " " << iAsk;
        // The life's high and low come in the spread's statistics, around every trade.
        EXPECT_EQ(iItem("當期最高價") + N_QuoteServer::kSpreadOffset, t.iPeriodHigh);
        EXPECT_EQ(iItem("當期最低價") + N_QuoteServer::kSpreadOffset, t.iPeriodLow);
        EXPECT_GE(iItem("當期最高價"), iItem("成交價"));
        EXPECT_LE(iItem("當期最低價"), iItem("成交價"));
        EXPECT_LT(iItem("當期最低價"), iItem("當期最高價"));
    }
    EXPECT_EQ(setKeys.size(), 3u);  // the near/far spread has a key of its own
    // The near/next spread trades on: its total reaches the kernel once the
    // stream has carried its last trade (bounded).
    for (int k = 0; k < 100 && !(vSpreads[0].dwSequence > 0 && iTotal(vSpreads[0]) == vSpreads[0].iVolume); ++k) {
        for (int i = 0; i < 10; ++i) vRoute(m_market.oNext());
        m_pKernel->vRoutine();
        for (int i = 0; i < 50; ++i) spread.vRoutine();
    }
    EXPECT_GT(vSpreads[0].dwSequence, 0u);
    EXPECT_EQ(iTotal(vSpreads[0]), vSpreads[0].iVolume);
}

// Before a spread's first trade the login's snapshot carries its statistics:
// 477's 當期最高價 and 當期最低價 are there from the start.
TEST_F(TestServerFutures, TheSnapshotGivesEachSpreadItsLifesHighAndLowBeforeItTrades) {
    C_PriceDifferenceKernel spread("讀寫", "讀寫");
    ASSERT_TRUE(spread.bInitial("CUR_PD.DAT", ".\\TICK"));
    vPlay(0);
    for (int i = 0; i < 200; ++i) spread.vRoutine();
    const auto& vSpreads = m_market.rSpreads().vSpreads();
    ASSERT_EQ(vSpreads.size(), 3u);
    auto* pInfo = spread.pGetCurStatusStructInfo();
    for (const N_QuoteServer::T_Spread& t : vSpreads) {
        SCOPED_TRACE(t.sName);
        ASSERT_EQ(t.dwSequence, 0u);
        T_StockInfoKeys k;
        const uint32_t dw = t.dwKey();
        std::memcpy(k.abyKey, &dw, 4);
        std::unique_ptr<N_ApKernel::T_Data> p(spread.pNewCurStatusData(k));
        ASSERT_TRUE(p && p->bIsValid());
        auto iItem = [&](const char* pszName) { return pInfo->pGetItemByName(pszName)->iGetInt32(p.get()); };
        EXPECT_EQ(iItem("當期最高價") + N_QuoteServer::kSpreadOffset, t.iPeriodHigh);
        EXPECT_EQ(iItem("當期最低價") + N_QuoteServer::kSpreadOffset, t.iPeriodLow);
        // Around the legs' spread, neither of them the no-value mark.
        EXPECT_GT(iItem("當期最高價"), t.iPrice - N_QuoteServer::kSpreadOffset);
        EXPECT_LT(iItem("當期最低價"), t.iPrice - N_QuoteServer::kSpreadOffset);
        EXPECT_EQ(iItem("總成交量"), 0);
    }
}

// The order-count records played are the answer to a 0x5D request of
// their contract, range and trade date.
TEST(TestServerOrderCounts, AnswerTheBackFillRequestWithTheRecordsPlayed) {
    C_MarketData m(7);
    m.vSetTradeDate(2026, 3, 16);
    N_QuoteServer::C_OrderCountHistory h;
    for (int i = 0; i < 600; ++i) h.vObserve(m.oNextFutures(), m.iMonthDay());
    const C_MarketData::T_Contract& c = m.vContracts().front();
    ASSERT_GT(c.dwSequence, 4u);
    auto vCounts = [&](int32_t iFrom, int32_t iTo, int32_t iDate) {
        std::vector<T_Packet> v;
        const T_Packet r = N_QuoteServer::C_OrderCountHistory::oRequest(c.dwKey(), iFrom, iTo, iDate);
        EXPECT_TRUE(h.bAnswer(r.data(), int(r.size()), v));
        std::vector<uint32_t> vKeys;
        for (const T_Packet& a : v) {
            EXPECT_EQ(vCodes({a})[0], 50001);
            uint32_t dw;
            std::memcpy(&dw, a.data() + 6, 4);
            vKeys.push_back(dw);
        }
        for (uint32_t dw : vKeys) EXPECT_EQ(dw, c.dwKey());
        return v.size();
    };
    struct T_Case {
        int32_t iFrom, iTo, iDate;
        size_t uWant;
    } aCases[] = {{1, 3, 316, 3}, {0, 0, 316, 1}, {-1, -1, 316, c.dwSequence}, {2, -1, 316, c.dwSequence - 2},
                  {1, 3, 315, 0}};
    for (const T_Case& t : aCases) EXPECT_EQ(vCounts(t.iFrom, t.iTo, t.iDate), t.uWant) << t.iFrom << "," << t.iTo;
    // Not a 0x5D request of 22 bytes: not this history's.
    std::vector<T_Packet> v;
    T_Packet r = N_QuoteServer::C_OrderCountHistory::oRequest(c.dwKey(), 1, 3, 316);
    r.pop_back();
    EXPECT_FALSE(h.bAnswer(r.data(), int(r.size()), v));
    r = N_QuoteServer::C_OrderCountHistory::oRequest(c.dwKey(), 1, 3, 316);
    r[0] = 0x5E;
    EXPECT_FALSE(h.bAnswer(r.data(), int(r.size()), v));
}

// Trades of a contract lost on the way (its 2319 records of ticks 2 and 3)
// leave holes in the store's ticks; the client's tick request for the key
// ('|' '0', today's date, from 0 to the newest) gets the server's
// compressed trade records, and the store's ticks are then the trades the
// server played, in tick order. Another day gets nothing.
TEST_F(TestServerFutures, LostTradesOfAContractAreBackFilledFromTheServersRecords) {
    const C_MarketData::T_Contract& c = m_market.vContracts().front();
    T_StockInfoKeys k;
    const uint32_t dwKey = c.dwKey();
    std::memcpy(k.abyKey, &dwKey, 4);
    N_QuoteServer::C_FuturesTickHistory h;
    std::map<uint32_t, int32_t> mapPlayed;  // tick number -> price
    for (const T_Packet& v : m_market.vSnapshot()) vRoute(v);
    m_pKernel->vRoutine();
    // A watch of the contract's day (its trade date came with the login);
    // readers open the lists first: the store keeps ticks of open lists.
    T_RouteIndexTickData d(m_pKernel.get(), k);
    d.vSetRange("當日TICK");
    d.vLock();
    d.vUnlock();
    // Played until the contract has traded a few times past the lost run
    // (the stream's share of futures trades moves with the other markets).
    for (int i = 0; i < 50000 && mapPlayed.size() <= 8; ++i) {
        const T_Packet v = m_market.oNext();
        h.vObserve(v);
        uint32_t dw = 0, dwSequence = 0;
        int32_t iPrice = 0;
        const bool bTrade = v.size() >= 42 && v[0] == '|' && (v[1] | v[2] << 8) == 2319;
        if (bTrade) {
            std::memcpy(&dw, v.data() + 3, 4);
            std::memcpy(&iPrice, v.data() + 12, 4);
            std::memcpy(&dwSequence, v.data() + 36, 4);
        }
        if (bTrade && dw == dwKey && iPrice != 0) {
            mapPlayed[dwSequence] = iPrice;
            if (dwSequence >= 2 && dwSequence <= 3) continue;  // lost
        }
        vRoute(v);
        if (i % 20 == 0) m_pKernel->vRoutine();
    }
    m_pKernel->vRoutine();
    ASSERT_GT(mapPlayed.size(), 6u);
    ASSERT_EQ(h.uTrades(dwKey), mapPlayed.size());
    auto vHeld = [&] {
        m_oClock.m_dwTick += 10001;  // the store's next pass merges what came
        m_pKernel->vRoutine();
        std::map<uint32_t, int32_t> m;
        d.vLock();
        for (int i = 0; i < d.iGetCount(); ++i)
            if (d.rTickAt(i).lDeal != 0) m[static_cast<uint32_t>(i)] = d.rTickAt(i).lDeal;
        d.vUnlock();
        return m;
    };
    ASSERT_NE(vHeld(), mapPlayed) << "the lost trades leave holes";

    std::vector<T_Packet> vAnswer;
    const auto vOtherDay = N_Feed::oKeyTickRequest(k.abyKey, 0, -1, 3, 13);
    ASSERT_TRUE(h.bAnswer(vOtherDay.data(), int(vOtherDay.size()), vAnswer));
    EXPECT_TRUE(vAnswer.empty());
    const auto vRequest = N_Feed::oKeyTickRequest(k.abyKey, 0, -1, 3, 16);
    ASSERT_TRUE(h.bAnswer(vRequest.data(), int(vRequest.size()), vAnswer));
    ASSERT_EQ(vAnswer.size(), mapPlayed.size());
    for (const T_Packet& v : vAnswer) vRoute(v);
    m_pKernel->vRoutine();
    EXPECT_EQ(vHeld(), mapPlayed);
    // A range asks for those ticks only, (-1, -1) for the newest alone; an
    // option series' key is not this answer's.
    const auto vRange = N_Feed::oKeyTickRequest(k.abyKey, 2, 3, 0, 0);
    vAnswer.clear();
    ASSERT_TRUE(h.bAnswer(vRange.data(), int(vRange.size()), vAnswer));
    EXPECT_EQ(vAnswer.size(), 2u);
    const auto vNewest = N_Feed::oKeyTickRequest(k.abyKey, -1, -1, 3, 16);
    vAnswer.clear();
    ASSERT_TRUE(h.bAnswer(vNewest.data(), int(vNewest.size()), vAnswer));
    EXPECT_EQ(vAnswer.size(), 1u);
    EXPECT_EQ(h.vTrades(dwKey).size(), mapPlayed.size());
    T_StockInfoKeys kOption = k;
    kOption.abyKey[5] = 0x50;
    const auto vOption = N_Feed::oKeyTickRequest(kOption.abyKey, 0, -1, 3, 16);
    EXPECT_FALSE(h.bAnswer(vOption.data(), int(vOption.size()), vAnswer));
}

// On a clock the futures pre-opens set the trial state and their end
// clears it; the stream does not.
TEST(TestServerSessions, FuturesPreOpensByTimeOfDay) {
    const struct {
        const char* psz;
        bool bTrial;
    } kCases[] = {{"08:29", false}, {"08:30", true}, {"08:44", true}, {"08:45", false},
                  {"14:49", false}, {"14:50", true}, {"14:59", true}, {"15:00", false}};
    for (const auto& c : kCases)
        EXPECT_EQ(N_QuoteServer::C_MarketClock::bFuturesPreOpen(N_QuoteServer::C_MarketClock::iParseTime(c.psz)), c.bTrial)
            << c.psz;
}

TEST_F(TestServerFutures, TheClocksPreOpenSetsTheTrialStateAndItsEndClearsIt) {
    C_TFEKernel view(m_pKernel.get());
    for (const T_Packet& v : m_market.vSnapshot()) vRoute(v);
    auto iState = [&](const C_MarketData::T_Contract& f) {
        T_StockInfoKeys k;
        const uint32_t dw = f.dwKey();
        std::memcpy(k.abyKey, &dw, 4);
        std::unique_ptr<N_ApKernel::T_Data> p(view.pNewCurStatusData(k));
        if (!p) return -1;
        N_ApKernel::C_RecordHold hold(p.get());
        auto* pInfo = view.pGetCurStatusStructInfo();
        return pInfo->pGetItem(pInfo->iGetIndexByName("試撮合狀態"))->iGetInt32(p.get());
    };
    for (const T_Packet& v : m_market.vFuturesTrialChange(true)) vRoute(v);
    view.vRoutine();
    for (const C_MarketData::T_Contract& f : m_market.vContracts())
        if (f.byRoute == 0x94) {
            EXPECT_EQ(iState(f), 2) << int(f.byMonth);
        }
    // Trades do not end it on a clock.
    for (uint32_t u = 0; u <= 2 * C_MarketData::kTrialTrades * 6; ++u) {
        const T_Packet v = m_market.oNextFutures();
        EXPECT_FALSE(bStateRecord(v));
        vRoute(v);
    }
    view.vRoutine();
    for (const C_MarketData::T_Contract& f : m_market.vContracts())
        if (f.byRoute == 0x94) {
            EXPECT_EQ(iState(f), 2) << int(f.byMonth);
        }
    const std::vector<T_Packet> vEnd = m_market.vFuturesTrialChange(false);
    for (const T_Packet& v : vEnd) EXPECT_TRUE(bStateRecord(v));
    for (const T_Packet& v : vEnd) vRoute(v);
    view.vRoutine();
    for (const C_MarketData::T_Contract& f : m_market.vContracts())
        if (f.byRoute == 0x94) {
            EXPECT_EQ(iState(f), 0) << int(f.byMonth);
        }
}

}  // namespace

namespace {

// A contract the client knows nothing of is filled by the answer to its
// new-style current-status request alone (the board's Ctrl+B on a futures
// row): the store then holds the server's contracts as after a login.
TEST_F(TestServerFutures, TheNewStyleStatusRequestFillsEachContract) {
    // The market plays on without the client.
    for (int i = 0; i < 1200; ++i) m_market.oNext();
    for (const C_MarketData::T_Contract& c : m_market.vContracts()) {
        T_StockInfoKeys k;
        const uint32_t dw = c.dwKey();
        std::memcpy(k.abyKey, &dw, 4);
        const std::vector<uint8_t> vRequest = N_Feed::oCurStatusNewKeyRequest(k.abyKey);
        ASSERT_EQ(vRequest.size(), 11u);
        std::vector<T_Packet> vAnswer;
        ASSERT_TRUE(m_market.bAnswerFuturesStatus(vRequest.data(), int(vRequest.size()), vAnswer));
        ASSERT_FALSE(vAnswer.empty());
        for (const T_Packet& v : vAnswer) vRoute(v);
    }
    m_pKernel->vRoutine();
    vExpectTheServersContracts();
    // A contract it does not play: answered with nothing; other requests are not its own.
    T_StockInfoKeys k;
    k.abyKey[0] = 0x01;
    k.abyKey[3] = 0x94;
    k.abyKey[1] = 0xEE;
    const std::vector<uint8_t> vUnknown = N_Feed::oCurStatusNewKeyRequest(k.abyKey);
    std::vector<T_Packet> v;
    EXPECT_TRUE(m_market.bAnswerFuturesStatus(vUnknown.data(), int(vUnknown.size()), v));
    EXPECT_TRUE(v.empty());
    const uint8_t abyTicks[] = {'|', '0', 0x63, 0, 0, 0x94, 0, 0, 0, 0, 0};
    EXPECT_FALSE(m_market.bAnswerFuturesStatus(abyTicks, int(sizeof abyTicks), v));
}

}  // namespace
