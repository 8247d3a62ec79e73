// A TX contract's trades as the test quote server plays them, arranged into
// one- and five-minute bars: every bar holds exactly the trades of its
// range (open the first, close the last, the volume summed), in 08:46 ...
// 13:45 and 08:50 ... 13:45.
#include "formula/data/ArrangeMin2.h"

#include "quoteserver/FuturesTickHistory.h"
#include "quoteserver/MarketData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

using namespace N_FormulaData;

// The trade day's 00:00 on the market's count, from the played trades.
int32_t kServedBase = 0;

class C_ServedSource : public I_ArrangeSource {
public:
    T_ArrangeFlags tFlags() override { return {false, true, false, false, false}; }
    int32_t iTradeDay() override { return kServedBase; }
    int iDecimals() override { return 0; }
    double dReference() override { return m_dReference; }
    bool bSessionFieldsChanged() override { return false; }
    bool bReferenceChanged() override { return false; }
    bool bDecimalsChanged() override { return false; }
    bool bNewTicks() override { return true; }
    void vLoadSessions() override {}
    T_TradingSession tFindSession(int32_t t) override {
        const T_TradingSession s{kServedBase + 31500, kServedBase + 49500, 900, 60};
        return t >= s.iOpen - s.iBefore && t <= s.iClose + s.iAfter ? s : T_TradingSession{};
    }
    void vBeginRead() override {}
    void vEndRead() override {}
    int iTickCount() override { return m_iShown; }
    bool bTick(int i, T_ArrangeTick& t) override {
        t = m_v[size_t(i)];
        return true;
    }
    std::vector<T_ArrangeTick> m_v;
    int m_iShown = 0;
    double m_dReference = 0;
};

TEST(ArrangeServedDay, BarsHoldExactlyTheTradesOfTheirRanges) {
    N_QuoteServer::C_MarketData m(7);
    N_QuoteServer::C_FuturesTickHistory h;
    // The day played from before the open to after the close, 20 s a step.
    for (int iSecond = 31500 - 600; iSecond <= 49500 + 30; iSecond += 20) {
        m.vSetTimeOfDay(iSecond);
        for (int i = 0; i < 20; ++i) h.vObserve(m.oNextFutures());
    }
    // The contract that traded most.
    uint32_t dwKey = 0;
    size_t uMost = 0;
    for (const auto& c : m.vContracts())
        if (h.uTrades(c.dwKey()) > uMost) {
            uMost = h.uTrades(c.dwKey());
            dwKey = c.dwKey();
        }
    ASSERT_GT(uMost, 20u);
    C_ServedSource s;
    const auto vTrades = h.vTrades(dwKey);
    // Trade times are second counts (wall clock plus 18000).
    kServedBase = (vTrades.front().iTime - 18000) / 86400 * 86400 + 18000;
    for (const auto& t : vTrades) s.m_v.push_back({t.iTime, double(t.iPrice), double(t.iVolume)});
    s.m_dReference = s.m_v.front().dPrice;
    for (uint16_t wKind : {uint16_t(1), uint16_t(2)}) {
        const int32_t b = wKind == 1 ? 60 : 300;
        // Fed in three refreshes, as the kernel's ticks arrive.
        C_ArrangeMin2 a(wKind);
        s.m_iShown = static_cast<int>(s.m_v.size() / 3);
        a.vInitFromSource(s);
        s.m_iShown = static_cast<int>(2 * s.m_v.size() / 3);
        a.bRefresh();
        s.m_iShown = static_cast<int>(s.m_v.size());
        a.bRefresh();
        // The oracle: each trade's label from the range arithmetic.
        struct T_Sum {
            float o = 0, c = 0, h = -1e30f, l = 1e30f, v = 0;
            bool b = false;
        };
        std::map<int32_t, T_Sum> mWant;
        for (const T_ArrangeTick& t : s.m_v) {
            const int32_t O = kServedBase + 31500, C = kServedBase + 49500;
            if (t.iTime < O - 900 || t.iTime > C + 60) continue;
            int32_t L = O + b + std::max(0, (t.iTime - O) / b) * b;
            if (t.iTime < O + b) L = O + b;
            if (L > C) L = C;
            T_Sum& w = mWant[L];
            if (!w.b) w.o = float(t.dPrice);
            w.b = true;
            w.c = float(t.dPrice);
            w.h = std::max(w.h, float(t.dPrice));
            w.l = std::min(w.l, float(t.dPrice));
            w.v += float(t.dVolume);
        }
        std::vector<T_MinuteBar> v;
        ASSERT_TRUE(a.bGetBars(v));
        ASSERT_GT(mWant.size(), 20u) << wKind;  // most of the day traded
        const int32_t iFirst = kServedBase + 31500 + b;
        ASSERT_EQ(size_t((mWant.rbegin()->first - iFirst) / b + 1), v.size()) << wKind;
        for (size_t i = 0; i < v.size(); ++i) {
            const int32_t L = iFirst + int32_t(i) * b;
            EXPECT_EQ(L + 46800 - 18000, v[i].iTime) << wKind << " " << i;
            const auto it = mWant.find(L);
            if (it == mWant.end()) {
                EXPECT_EQ(0, v[i].fVolume) << wKind << " " << i;
                EXPECT_EQ(i ? v[i - 1].fClose : float(s.m_dReference), v[i].fClose);
                continue;
            }
            EXPECT_EQ(it->second.o, v[i].fOpen) << wKind << " " << i;
            EXPECT_EQ(it->second.c, v[i].fClose) << wKind << " " << i;
            EXPECT_EQ(it->second.h, v[i].fHigh) << wKind << " " << i;
            EXPECT_EQ(it->second.l, v[i].fLow) << wKind << " " << i;
            EXPECT_EQ(it->second.v, v[i].fVolume) << wKind << " " << i;
        }
    }
}

}  // namespace
