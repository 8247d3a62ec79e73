// The index options the test quote server plays, routed as the session
// routes them into the options kernel: the series, their day and trades
// through the layout, their sessions, their ticks, and a late watch
// back-filled by the server's answers to both request forms.
#include "support/FuturesTestRoot.h"

#include "decode/SecondsCount.h"
#include "feed/PacketChannels.h"
#include "feed/PacketDistributer.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "kernel/CurStatus.h"
#include "kernel/CurStatusStructInfo.h"
#include "kernel/Data.h"
#include "markets/futures/OptionKernel.h"
#include "markets/futures/OptionTickData.h"
#include "quoteserver/MarketData.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace N_ApKernel::N_Kernel;
using N_QuoteServer::C_MarketData;
using N_QuoteServer::C_OptionMarket;
using N_QuoteServer::T_Packet;

namespace {

constexpr int32_t kTestServerOptionsShift = 46800;  // seconds count minus tick time

class TestServerOptions : public ::testing::Test, protected C_FuturesTestRoot {
protected:
    void SetUp() override {
        m_market.vSetTradeDate(2026, 3, 16);
        m_pKernel = std::make_unique<C_OptionKernel>(1, 1);
        ASSERT_TRUE(m_pKernel->bInitial("CUR_OPT.DAT", ".\\TICK"));
    }
    void TearDown() override { m_pKernel.reset(); }
    void vRoute(const T_Packet& v) {
        m_oRoute.vDistributePacket(v.data(), static_cast<int>(v.size()));
        if (++m_iRouted % 20 == 0) m_pKernel->vRoutine();
    }
    // A login: the snapshot, the futures' session rows and the options.
    void vLogin() {
        for (const T_Packet& v : m_market.vSnapshot()) vRoute(v);
        for (const T_Packet& v : m_market.vSessionRows()) vRoute(v);
        for (const T_Packet& v : m_market.vOptionSnapshot()) vRoute(v);
        vPasses();
    }
    // Routine passes; the clock past the tick files' write window.
    void vPasses() {
        for (int i = 0; i < 3; ++i) {
            m_oClock.m_dwTick += 1000;
            m_pKernel->vRoutine();
        }
    }
    // Until every series' n-th trade went by (routed or not): the trades
    // are counted off the stream's 2319 packets of a strike.
    void vPlayUntil(size_t n, bool bRoute) {
        std::map<std::pair<uint32_t, int32_t>, size_t> mapTrades;
        const auto& vSeries = m_market.rOptions().vSeries();
        auto bAll = [&] {
            for (const C_OptionMarket::T_Series& t : vSeries)
                if (mapTrades[{t.dwProductKey(), t.iStrike * 2 + (t.byCallPut == 'C')}] < n) return false;
            return true;
        };
        for (int i = 0; i < 200000 && !bAll(); ++i) {
            const T_Packet v = m_market.oNext();
            if (bRoute) vRoute(v);
            if (v.size() < 12 || v[0] != '|' || (v[1] | v[2] << 8) != 2319) continue;
            uint32_t dwKey;
            int32_t iStrike;
            std::memcpy(&dwKey, v.data() + 3, 4);
            std::memcpy(&iStrike, v.data() + 7, 4);
            if (iStrike) ++mapTrades[{dwKey, iStrike * 2 + (v[11] == 'C')}];
        }
        // The rest of the round under way (a monthly trade's weekly one): the
        // server's series hold it.
        for (const T_Packet& v : m_market.vTakeMade())
            if (bRoute) vRoute(v);
        vPasses();
    }
    static T_StockInfoKeys tKey(const C_OptionMarket::T_Series& t) {
        T_StockInfoKeys k;
        const uint32_t dw = t.dwProductKey();
        std::memcpy(k.abyKey, &dw, 4);
        std::memcpy(k.abyKey + 4, &t.iStrike, 4);
        k.abyKey[8] = t.byCallPut;
        return k;
    }
    N_ApKernel::T_CurStatusStructItem* pItem(const char* pszName) {
        auto* p = m_pKernel->pGetCurStatusStructInfo();
        return p->pGetItem(p->iGetIndexByName(pszName));
    }
    int32_t iItem(const C_OptionMarket::T_Series& t, const char* pszName) {
        std::unique_ptr<N_ApKernel::T_Data> d(m_pKernel->pNewCurStatusData(tKey(t)));
        return d ? pItem(pszName)->iGetInt32(d.get()) : -999;
    }
    std::string sItem(const C_OptionMarket::T_Series& t, const char* pszName) {
        std::unique_ptr<N_ApKernel::T_Data> d(m_pKernel->pNewCurStatusData(tKey(t)));
        return d ? pItem(pszName)->sGetString(d.get(), "") : "(none)";
    }
    std::unique_ptr<T_OptionTickData> pTicks(const C_OptionMarket::T_Series& t) {
        return std::unique_ptr<T_OptionTickData>(
            dynamic_cast<T_OptionTickData*>(m_pKernel->pNewTickData(tKey(t), nullptr)));
    }
    static int iWatchCount(T_OptionTickData& d) {
        d.vLock();
        const int i = d.iGetCount();
        d.vUnlock();
        return i;
    }
    // The watch's ticks against the server's trades.
    void vExpectTheTrades(T_OptionTickData& d, const C_OptionMarket::T_Series& t) {
        d.vLock();
        ASSERT_EQ(d.iGetCount(), static_cast<int>(t.vTrades.size()));
        for (size_t i = 0; i < t.vTrades.size(); ++i) {
            SCOPED_TRACE(i);
            const C_OptionMarket::T_Trade& r = t.vTrades[i];
            ASSERT_TRUE(d.bHasTickAt(static_cast<int>(i)));
            const auto& k = d.rTickAt(static_cast<int>(i));
            EXPECT_EQ(k.lTime, r.iTime - kTestServerOptionsShift);
            EXPECT_EQ(k.lDeal, r.iPrice);
            EXPECT_EQ(k.lVolume, r.iVolume);
            EXPECT_EQ(k.lBid, r.iBid);
            EXPECT_EQ(k.lAsk, r.iAsk);
        }
        d.vUnlock();
    }

    C_MarketData m_market{7};
    std::unique_ptr<C_OptionKernel> m_pKernel;
    C_PacketChannels m_oChannels;
    C_PacketDistributer m_oRoute{m_oChannels};
    int m_iRouted = 0;
};

TEST_F(TestServerOptions, TheRoutedStreamLeavesTheServersSeriesInTheKernel) {
    const auto& vSeries = m_market.rOptions().vSeries();
    // Each monthly product: two months, seven strikes, calls and puts; each
    // weekly expiry a product of its own ("TX1", "TX2"), seven strikes.
    std::map<uint16_t, size_t> mapPerProduct;
    for (const auto& t : vSeries) ++mapPerProduct[t.wProduct];
    const std::map<uint16_t, size_t> mapWant = {{C_OptionMarket::kProductIndex, 28u}, {0x41, 28u}, {0x51, 14u}, {0x52, 14u}};
    ASSERT_EQ(mapPerProduct, mapWant) << "the index options, the stock options on 2330 and the weeklies";
    for (const auto& t : vSeries)
        if (t.wProduct >= 0x51) {
            EXPECT_EQ(t.sCode.substr(0, 3), t.wProduct == 0x51 ? "TX1" : "TX2");
            EXPECT_EQ(t.sProductName, t.wProduct == 0x51 ? "臺指週1選" : "臺指週2選");
        }
    vLogin();
    // Watches open before the trades: every tick of theirs is kept.
    std::vector<std::unique_ptr<T_OptionTickData>> vWatch;
    for (const auto& t : vSeries) {
        vWatch.push_back(pTicks(t));
        ASSERT_NE(vWatch.back(), nullptr);
        vWatch.back()->vLock();
        EXPECT_EQ(vWatch.back()->iGetCount(), 0);
        vWatch.back()->vUnlock();
    }
    vPlayUntil(3, true);

    // The kernel lists each product's month's series, and only those.
    std::set<std::pair<uint16_t, uint8_t>> setMonths;
    for (const auto& t : vSeries) setMonths.insert({t.wProduct, t.byMonth});
    ASSERT_EQ(setMonths.size(), 6u);
    for (const auto& [wProduct, byMonth] : setMonths) {
        std::vector<T_StockInfoKeys> vKeys;
        ASSERT_TRUE(m_pKernel->bGetKeys(vKeys, 0x94, wProduct, byMonth));
        std::set<std::pair<int32_t, uint8_t>> setGot, setWant;
        for (const T_StockInfoKeys& k : vKeys) {
            int32_t iStrike;
            std::memcpy(&iStrike, k.abyKey + 4, 4);
            setGot.insert({iStrike, k.abyKey[8]});
        }
        for (const auto& t : vSeries)
            if (t.wProduct == wProduct && t.byMonth == byMonth) setWant.insert({t.iStrike, t.byCallPut});
        EXPECT_EQ(setGot, setWant) << wProduct << " " << int(byMonth);
    }
    for (size_t u = 0; u < vSeries.size(); ++u) {
        const C_OptionMarket::T_Series& t = vSeries[u];
        SCOPED_TRACE(t.sCode);
        EXPECT_TRUE(m_pKernel->bHasCommodity(tKey(t)));
        EXPECT_EQ(sItem(t, "代碼"), t.sCode);
        char sz[8];
        std::snprintf(sz, sizeof sz, "%02d", t.byMonth & 0x0F);
        EXPECT_EQ(sItem(t, "名稱"), t.sProductName + sz);
        EXPECT_EQ(iItem(t, "參考價"), t.iReference);
        // The limits: the reference premium a tenth of the underlying's reference up or down.
        if (t.wProduct == C_OptionMarket::kProductIndex)
            EXPECT_EQ(t.iLimitMove, m_market.rUniverse().vIndexes()[0].iReference / 100);
        EXPECT_EQ(iItem(t, "漲停價"), t.iReference + t.iLimitMove);
        EXPECT_EQ(iItem(t, "跌停價"), std::max(1, t.iReference - t.iLimitMove));
        EXPECT_EQ(iItem(t, "小數位數"), 1);
        EXPECT_EQ(iItem(t, "成交價"), t.iLast);
        EXPECT_EQ(iItem(t, "總成交量"), t.iTotal);
        EXPECT_EQ(iItem(t, "未平倉量"), t.iOpenInterest);
        EXPECT_GT(t.iOpenInterest, 0);
        EXPECT_EQ(iItem(t, "委買價一"), t.vTrades.back().iBid);
        EXPECT_EQ(iItem(t, "委賣價一"), t.vTrades.back().iAsk);
        EXPECT_EQ(iItem(t, "交易日月份"), 3);
        EXPECT_EQ(iItem(t, "交易日日期"), 16);
        EXPECT_EQ(iItem(t, "前交易日日期"), 15);
        EXPECT_EQ(iItem(t, "最後成交時間"), t.vTrades.back().iTime - kTestServerOptionsShift);
        // The days to expiry and the volatility the option screens price with.
        EXPECT_EQ(iItem(t, "到期日"), t.iDaysLeft);
        EXPECT_GT(t.iDaysLeft, 0);
        EXPECT_EQ(iItem(t, "歷史波動率"), t.iVolatility);
        EXPECT_GT(t.iVolatility, 1000);
        vExpectTheTrades(*vWatch[u], t);
    }
}

TEST_F(TestServerOptions, TheSessionsComeFromTheProductsSessionRow) {
    vLogin();
    const C_OptionMarket::T_Series& t = m_market.rOptions().vSeries().front();
    N_ApKernel::C_CurStatus h;
    h.vAttach(m_pKernel.get(), tKey(t));
    C_DataSetTable tHours;
    h.vGetOpenCloseTime(tHours);
    std::vector<std::pair<int32_t, int32_t>> v;
    for (C_DataSetRow r = tHours.tBegin(); r.bIsValid(); ++r)
        v.push_back({r.tGetCell("開盤時間").lGetInt32(), r.tGetCell("收盤時間").lGetInt32()});
    // The same-day list: the night session from the evening before, then
    // the day session (tick times of March 15 15:00 to 16 05:00, 16 08:45
    // to 13:45).
    const int32_t iMidnight = static_cast<int32_t>(lDateTimeToSeconds(T_PacketDate{2026, 16, 3}, T_PacketTime{})) - kTestServerOptionsShift;
    const std::vector<std::pair<int32_t, int32_t>> vWant = {{iMidnight - 86400 + 54000, iMidnight + 18000},
                                                            {iMidnight + 31500, iMidnight + 49500}};
    EXPECT_EQ(v, vWant);
}

TEST_F(TestServerOptions, ALateWatchIsBackFilledByBothRequestForms) {
    // The day goes on before the login: the client gets each series' last
    // trade in the snapshot and asks for the rest.
    vPlayUntil(4, false);
    vLogin();
    const C_OptionMarket::T_Series& t = m_market.rOptions().vSeries()[3];
    // The kernel files a routed trade on a later packet's pass, one past the
    // tick files' write window: where the login's last packet falls against
    // the routine passes is no matter of the test, so the day goes on, a
    // packet and the passes at a time, until the watch shows the snapshot's
    // trade (bounded).
    std::unique_ptr<T_OptionTickData> d = pTicks(t);
    for (int i = 0; i < 2000 && iWatchCount(*d) == 0; ++i) {
        vRoute(m_market.oNext());
        vPasses();
        d = pTicks(t);
    }
    const int n = static_cast<int>(t.vTrades.size());
    d->vLock();
    ASSERT_EQ(d->iGetCount(), n) << "the snapshot's last trade";
    EXPECT_FALSE(d->bHasTickAt(0));
    EXPECT_TRUE(d->bHasTickAt(n - 1));
    C_DataSetTable tRequest;
    d->vMakeBackFillRequest(("0," + std::to_string(n - 2)).c_str(), tRequest);
    d->vUnlock();
    int iSize = 0;
    const uint8_t* p = tRequest.tBegin().tGetCell("補Tick封包結構").pGetBinary(iSize);
    ASSERT_EQ(iSize, 22);
    std::vector<T_Packet> vAnswer;
    ASSERT_TRUE(m_market.bAnswerOptions(p, iSize, vAnswer));
    ASSERT_EQ(static_cast<int>(vAnswer.size()), n - 1);

    // The short form names the series by its product's byte and month code
    // and asks with 16-bit tick numbers: the same records.
    T_Packet vShort{'*', 'T', 0x14, static_cast<uint8_t>(C_OptionMarket::kProductIndex), t.byMonth};
    for (int i = 0; i < 4; ++i) vShort.push_back(static_cast<uint8_t>(static_cast<uint32_t>(t.iStrike) >> (8 * i)));
    vShort.insert(vShort.end(), {t.byCallPut, 0, 0, static_cast<uint8_t>(n - 2), 0});
    std::vector<T_Packet> vShortAnswer;
    ASSERT_TRUE(m_market.bAnswerOptions(vShort.data(), static_cast<int>(vShort.size()), vShortAnswer));
    EXPECT_EQ(vShortAnswer, vAnswer);

    for (const T_Packet& v : vAnswer) vRoute(v);
    vPasses();
    vExpectTheTrades(*d, t);
    // A series the server does not play: an empty answer.
    T_Packet vOther(vShort);
    vOther[5] ^= 0x55;
    vShortAnswer.clear();
    EXPECT_TRUE(m_market.bAnswerOptions(vOther.data(), static_cast<int>(vOther.size()), vShortAnswer));
    EXPECT_TRUE(vShortAnswer.empty());
}

}  // namespace
