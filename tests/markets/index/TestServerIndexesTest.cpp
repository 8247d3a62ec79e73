// The index kernel fed by the test quote server's market: its SKINDIDX.XML,
// the login's snapshot and the played records and breadth packets, as the
// packet router hands them over.
#include "foundation/Channel.h"
#include "kernel/CurStatusStructInfo.h"
#include "markets/index/IDXCurStatusData.h"
#include "markets/index/IDXKernel.h"
#include "markets/index/IDXKernelEntity.h"
#include "platform/Clock.h"
#include "quoteserver/MarketData.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

using namespace N_ApKernel::N_Kernel;
using N_QuoteServer::C_MarketData;
using N_QuoteServer::T_Packet;

namespace {

class TestServerIndexes : public C_TempDataRoot {
protected:
    void SetUp() override {
        C_TempDataRoot::SetUp();
        m_clock.m_dwTick = 1000;
        N_Platform::vSetClock(&m_clock);
        vWrite("SKINDIDX.XML", m_market.sKindXml());
        m_oIn.iOpenBroadcaster("Channel#5F3");
        m_oNotices.iOpenListener("IDXKernelToDIRode");
        m_pKernel = std::make_unique<C_IDXKernel>();
        ASSERT_TRUE(m_pKernel->pGetEntity()->bInitial("讀寫"));
        // The login's trade date, then its snapshot: the ticks are filed under the date.
        const T_Packet d = C_MarketData::oDatePacket(2026, 12, 17);
        m_pKernel->vProcessPacket(d.data(), static_cast<int>(d.size()));
        for (const T_Packet& v : m_market.vSnapshot()) vPlay(v);
    }
    void TearDown() override {
        m_pKernel.reset();
        N_Platform::vSetClock(nullptr);
        C_TempDataRoot::TearDown();
    }
    // What the router does: dynamic index records without their '!' to
    // "Channel#5F3", breadth packets to the kernel's own channel.
    void vPlay(const T_Packet& v) {
        if (v[0] == '!' && v.size() > 3 && (v[2] | v[3] << 8) == 0x5F3)
            m_oIn.iSend(v.data() + 1, static_cast<int>(v.size() - 1));
        else if (v[0] == '~')
            m_pKernel->vProcessPacket(v.data(), static_cast<int>(v.size()));
    }
    int32_t iField(const T_StockInfoKeys& k, const char* pszName) {
        std::unique_ptr<N_ApKernel::T_Data> d(m_pKernel->pNewCurStatusData(k));
        if (!d) return -1;
        N_ApKernel::C_CurStatusStructInfo& r = *m_pKernel->pGetCurStatusStructInfo();
        return r.pGetItem(r.iGetIndexByName(pszName))->iGetInt32(d.get());
    }
    int32_t iLast(const T_StockInfoKeys& k) { return iField(k, "成交價"); }

    N_Platform::C_ManualClock m_clock;
    C_MarketData m_market{7};
    N_System::N_Channel::C_Channel m_oIn, m_oNotices;
    std::unique_ptr<C_IDXKernel> m_pKernel;
};

TEST_F(TestServerIndexes, KernelHoldsEveryPlayedIndexAtTheServersLastValue) {
    // Whole rounds: a round ends with its index tick, or with the breadth
    // packet after the weighted index's.
    for (int i = 0;; ++i) {
        const T_Packet v = m_market.oNext();
        vPlay(v);
        const bool bIndexTick = v[0] == '!' && v[1] == 3;
        const bool bWeighted = bIndexTick && std::string(reinterpret_cast<const char*>(v.data() + 4)) == "M_010300";
        const bool bRoundEnd = v[0] == '~' || (bIndexTick && !bWeighted);
        if (i >= 400 && bRoundEnd) break;
    }
    m_pKernel->vRoutine();
    const auto& vIndexes = m_market.rIndexes().vIndexes();
    ASSERT_GE(vIndexes.size(), 3u) << "the weighted, the OTC and sector indexes";
    std::vector<T_StockInfoKeys> vKeys;
    m_pKernel->vGetAllKeys(vKeys, nullptr, nullptr);
    EXPECT_EQ(vKeys.size(), vIndexes.size());
    for (const auto& t : vIndexes) {
        SCOPED_TRACE(t.sID);
        T_StockInfoKeys k;
        ASSERT_TRUE(m_pKernel->bKeyFromID(k, t.sID));
        EXPECT_EQ(k.wKind(), 0x5F);
        EXPECT_EQ(iLast(k), t.iLast);
        // The change of the index screens stands on it.
        EXPECT_EQ(iField(k, "參考價"), t.iReference);
        EXPECT_GT(t.iReference, 0);
    }
    T_StockInfoKeys kWeighted;
    kWeighted.vSetCode(0x1000);
    kWeighted.vSetKind(0x5F);
    EXPECT_EQ(iLast(kWeighted), vIndexes[0].iLast);
    std::set<std::vector<uint8_t>> setNotices;
    while (m_oNotices.bHasMessage()) {
        setNotices.emplace(m_oNotices.pFrontData(), m_oNotices.pFrontData() + m_oNotices.iFrontSize());
        m_oNotices.vPopFront();
    }
    EXPECT_EQ(setNotices.size(), vIndexes.size()) << "one key notice per index";
}

// A stream cut anywhere (a count of packets reached inside a round): the
// round's packets made and not yet sent, then a later login's snapshot,
// leave every index where the stream and those packets put it. The snapshot
// shows the last record sent, not the moves made for the next slot.
TEST_F(TestServerIndexes, SnapshotAfterACutStreamShowsWhatTheStreamSaid) {
    const auto& vIndexes = m_market.rIndexes().vIndexes();
    int iPlayed = 0;
    for (const int iCut : {1, 137, 402, 1001, 2999}) {
        SCOPED_TRACE(iCut);
        for (; iPlayed < iCut; ++iPlayed) vPlay(m_market.oNext());
        for (const T_Packet& v : m_market.vTakeMade()) vPlay(v);
        m_pKernel->vRoutine();
        std::vector<int32_t> vStreamed;
        for (const auto& t : vIndexes) {
            T_StockInfoKeys k;
            ASSERT_TRUE(m_pKernel->bKeyFromID(k, t.sID));
            vStreamed.push_back(iLast(k));
        }
        for (const T_Packet& v : m_market.vSnapshot()) vPlay(v);
        m_pKernel->vRoutine();
        for (size_t i = 0; i < vIndexes.size(); ++i) {
            SCOPED_TRACE(vIndexes[i].sID);
            T_StockInfoKeys k;
            ASSERT_TRUE(m_pKernel->bKeyFromID(k, vIndexes[i].sID));
            EXPECT_EQ(iLast(k), vStreamed[i]);
            EXPECT_EQ(iLast(k), vIndexes[i].iTicks ? vIndexes[i].iSentLast : vIndexes[i].iLast);
        }
    }
}

TEST_F(TestServerIndexes, BreadthCountsTheListedStocksAsPlayed) {
    // Each breadth packet is made after the round's trade, so the market as
    // it stands when the packet is taken is the one it counts.
    int iPackets = 0, iMoved = 0;
    // Rounds carry the spot rows and the weekly options too: 4,000 packets
    // hold well over ten rounds.
    for (int i = 0; i < 4000; ++i) {
        const T_Packet v = m_market.oNext();
        if (v.empty() || v[0] != '~') continue;
        ASSERT_EQ(v.size(), 22u);
        int aiWant[6] = {};
        for (const auto& t : m_market.vStocks()) {
            if (t.bOtc) continue;
            if (t.iTotal == 0) {
                ++aiWant[5];
                continue;
            }
            ++aiWant[t.iLast > t.iReference ? 0 : t.iLast < t.iReference ? 1 : 2];
            if (t.iLast >= t.iUp) ++aiWant[3];
            if (t.iLast <= t.iDown) ++aiWant[4];
        }
        for (int k = 0; k < 6; ++k)
            ASSERT_EQ(static_cast<int16_t>(v[2 + 2 * k] | v[3 + 2 * k] << 8), aiWant[k]) << "count " << k << " of packet " << iPackets;
        ++iPackets;
        if (aiWant[0] + aiWant[1] > 0) ++iMoved;
    }
    EXPECT_GT(iPackets, 10);
    EXPECT_GT(iMoved, 0) << "the played trades move stocks off their references";
}

// The market indexes' trade statistics (funds, stocks, call and put
// warrants) add up to the market's turnover and lots: screen 148's stocks-only
// table and its overall one tell one market.
TEST_F(TestServerIndexes, TheTradeStatisticsKindsAddUpToTheMarketsTotals) {
    for (int i = 0; i < 2000; ++i) vPlay(m_market.oNext());
    int iMarkets = 0;
    for (const auto& t : m_market.rIndexes().vIndexes()) {
        if (t.sID != "M_010300" && t.sID != "M_020300") continue;
        SCOPED_TRACE(t.sID);
        ++iMarkets;
        const int32_t* a = t.aiTrades;
        ASSERT_GT(t.iAmount, 0);
        EXPECT_EQ(a[0] + a[3] + a[6] + a[9], t.iAmount);
        EXPECT_EQ(a[1] + a[4] + a[7] + a[10], t.iVolume);
        // The stocks trade most of it; every kind trades.
        EXPECT_GT(a[3], t.iAmount * 8 / 10);
        EXPECT_GT(a[4], t.iVolume * 8 / 10);
        for (int k = 0; k < 4; ++k) {
            EXPECT_GT(a[3 * k + 2], 0) << k;
            EXPECT_LE(a[3 * k + 2], a[3 * k + 1]) << k;
        }
    }
    EXPECT_EQ(iMarkets, 2);
}

TEST_F(TestServerIndexes, PlayedTicksReachTheFourDayFiles) {
    for (int i = 0; i < 400; ++i) vPlay(m_market.oNext());
    m_pKernel->vRoutine();
    m_clock.m_dwTick += 5000;
    m_pKernel->vRoutine();
    std::set<std::string> setFiles;
    for (const auto& e : std::filesystem::recursive_directory_iterator(sAt("TICK")))
        if (e.is_regular_file() && e.file_size() > 0) setFiles.insert(e.path().filename().string());
    for (const char* psz : {"IDX", "IDXBuySell", "IDXTS", "IDXUD"}) EXPECT_EQ(setFiles.count(psz), 1u) << psz;
}

}  // namespace
