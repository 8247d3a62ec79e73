// The minute chart document and its tick arranger: the bar slots of the
// sessions against an independent binning, ticks into bars (pending ticks,
// restarts, ties at the close, flat slots), the history runs and groups,
// titles and date texts, the day-session rule, the live poll's windows, the
// live part behind the history and the index road's period bars.
#include "chart/view/ArrangeMinTick.h"
#include "chart/view/MinDoc.h"
#include "chart/framework/PeriodKeys.h"

#include "support/IniKeeperFixture.h"
#include "support/FakeTekDoc.h"
#include "support/FakeNameDirectory.h"
#include "support/FakeRecordKernel.h"
#include "decode/SecondsCount.h"
#include "decode/TradeDate.h"
#include "feed/TSEventBuffer.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "history/HisKinds.h"
#include "kernel/ApKernel.h"
#include "kernel/KernelLookup.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <array>
#include <map>
#include <set>

namespace {

constexpr int32_t kOpen = 9 * 3600, kClose = 13 * 3600 + 1800;

int32_t iMinDocDay(int y, int m, int d) { return static_cast<int32_t>(N_Tek::llDaysFromCivil(y, m, d)); }

// Ticks and status values the test gives; a tick listed in m_sMissing is
// not held by the store yet.
class C_TickInputs : public I_MinTickInputs {
public:
    int64_t llStatus(const char* s) override {
        auto it = m_mStatus.find(s);
        return it == m_mStatus.end() ? 0 : it->second;
    }
    bool bStatusChanged(const char* s) override { return m_sChanged.erase(s) != 0; }
    void vLoadSessions(C_TradingSessions& r) override {
        if (!m_vDayRows.empty()) {
            // A kernel's 開收盤時間 table, as the status gives it.
            C_DataSetTable t("開收盤時間");
            C_DataSetTableRef ref(&t);
            for (const char* s : {"交易日", "開盤時間", "收盤時間"}) ref.bAddInt32Column(s);
            C_DataSetRow row = t.tBegin();
            for (const auto& a : m_vDayRows) {
                row.vAppendRow();
                row.tGetCell("交易日").vSetInt32(a[0]);
                row.tGetCell("開盤時間").vSetInt32(a[1]);
                row.tGetCell("收盤時間").vSetInt32(a[2]);
            }
            r.vLoadTradingSessions(&t);
            return;
        }
        for (const auto& [o, c] : m_vSessions) r.vAddTradingSession(o, c);
    }
    void vLock() override { ++m_iLocks; }
    void vUnlock() override { --m_iLocks; }
    int iTickCount() override { return static_cast<int>(m_vTicks.size()); }
    bool bReadTick(int i, T_MinTickRow& r) override {
        if (i < 0 || i >= iTickCount() || m_sMissing.count(i)) return false;
        r = m_vTicks[static_cast<size_t>(i)];
        return true;
    }
    bool bTicksChanged() override { return std::exchange(m_bChanged, false); }
    int iOrderCount() override { return 0; }
    bool bReadOrder(int, T_MinOrderRow&) override { return false; }
    void vTick(int32_t t, int32_t p, double v = 1) {
        m_vTicks.push_back({t, p, v, 0});
        m_bChanged = true;
    }

    std::map<std::string, int64_t> m_mStatus{{"小數位數", 2}, {"參考價", 5000}};
    std::set<std::string> m_sChanged;
    std::vector<std::pair<int32_t, int32_t>> m_vSessions{{kOpen, kClose}};
    std::vector<std::array<int32_t, 3>> m_vDayRows;  // {交易日, open, close}; when given, loaded as a table
    std::vector<T_MinTickRow> m_vTicks;
    std::set<int> m_sMissing;
    bool m_bChanged = false;
    int m_iLocks = 0;
};

// The slots of one session without margins.
std::vector<T_MinRange> vRangesOf(int32_t o, int32_t c, int iPeriod, bool bFutures) {
    std::map<int64_t, T_TradingSession> m;
    m[o] = T_TradingSession{o, c, 0, 0};
    return C_ArrangeMinTick::vBuildRanges(m, iPeriod, bFutures);
}

TEST(ArrangeMinTick, SlotsOfTheSessions) {
    struct T_Case {
        int32_t o, c;
        int iPeriod;
        bool bFutures;
        size_t n;
        T_MinRange tFirst, tSecond, tLast;
    } aCases[] = {
        {kOpen, kClose, 5, false, 54, {kOpen, 32700, 32700}, {32701, 33000, 33000}, {48301, kClose, kClose}},
        {kOpen, kClose, 5, true, 54, {kOpen, 32699, 32700}, {32700, 32999, 33000}, {48300, kClose, kClose}},
        {31500, 49500, 15, false, 20, {31500, 32400, 32400}, {32401, 33300, 33300}, {48601, 49500, 49500}},
        {kOpen, kClose, 60, false, 5, {kOpen, 36000, 36000}, {36001, 39600, 39600}, {46801, kClose, kClose}},
    };
    for (const T_Case& t : aCases) {
        const std::vector<T_MinRange> v = vRangesOf(t.o, t.c, t.iPeriod, t.bFutures);
        SCOPED_TRACE(testing::Message() << t.iPeriod << " minutes, futures " << t.bFutures);
        ASSERT_EQ(v.size(), t.n);
        for (const auto& [a, b] : {std::pair{v.front(), t.tFirst}, std::pair{v[1], t.tSecond}, std::pair{v.back(), t.tLast}}) {
            EXPECT_EQ(a.lStart, b.lStart);
            EXPECT_EQ(a.lEnd, b.lEnd);
            EXPECT_EQ(a.lKey, b.lKey);
        }
    }
    std::vector<int64_t> vKeys;
    for (const T_MinRange& r : vRangesOf(kOpen, kClose, 60, false)) vKeys.push_back(r.lKey);
    EXPECT_EQ(vKeys, (std::vector<int64_t>{36000, 39600, 43200, 46800, 48600}));
}

// Every second of the session lands in the bin an independent binning
// gives: right-closed bins labelled by their end for stocks, left-closed
// ones for futures, the last bin ending at the close and taking the margin.
TEST(ArrangeMinTick, EverySecondFallsInTheIndependentBin) {
    for (int iPeriod : {1, 5, 15, 60}) {
        for (bool bFutures : {false, true}) {
            std::map<int64_t, T_TradingSession> m;
            m[kOpen] = T_TradingSession{kOpen, kClose, 0, 600};
            C_ArrangeMinTick a;
            a.m_vRanges = C_ArrangeMinTick::vBuildRanges(m, iPeriod, bFutures);
            const int64_t P = iPeriod * 60;
            for (int64_t t = kOpen; t <= kClose + 600; ++t) {
                const int64_t d = t - kOpen;
                int64_t lBin = bFutures ? kOpen + (d / P + 1) * P : kOpen + std::max<int64_t>((d + P - 1) / P, 1) * P;
                lBin = std::min<int64_t>(lBin, kClose);
                ASSERT_EQ(a.lFindRange(t), lBin) << iPeriod << " minutes, futures " << bFutures << ", second " << t;
            }
            EXPECT_EQ(a.lFindRange(kClose + 601), 0);
        }
    }
}

class ArrangeMinTickBars : public testing::Test {
protected:
    void SetUp() override {
        m_lSaved = g_lTradeDate.load();
        g_lTradeDate = iMinDocDay(2024, 3, 8) * 86400 + 18000;
        auto p = std::make_unique<C_TickInputs>();
        m_pIn = p.get();
        m_pIn->m_mStatus["交易日"] = g_lTradeDate.load();
        m_pInputs = std::move(p);
    }
    void TearDown() override { g_lTradeDate = m_lSaved; }
    void vStart(bool bFutures = false) {
        C_ArrangeMinTick::T_Flags f;
        f.bIndexFutures = bFutures;
        m_oArranger.vStart(f, "5分線", std::move(m_pInputs));
    }
    std::vector<T_GRID_REC> vBars() {
        std::vector<T_GRID_REC> v;
        EXPECT_TRUE(m_oArranger.bGetBars(v));
        return v;
    }
    int64_t lDayStart() const { return int64_t(iMinDocDay(2024, 3, 8)) * 86400; }

    C_ArrangeMinTick m_oArranger;
    std::unique_ptr<C_TickInputs> m_pInputs;
    C_TickInputs* m_pIn = nullptr;
    int32_t m_lSaved = 0;
};

TEST_F(ArrangeMinTickBars, TicksFillTheirSlotsAndGapsAreFlat) {
    m_pIn->vTick(kOpen + 900 + 30, 5100, 2);  // 09:15:30: the 09:20 slot; the first three are flat
    m_pIn->vTick(32700, 5050, 3);             // 09:05:00 itself: the stock's 09:05 slot
    vStart();
    std::vector<T_GRID_REC> v = vBars();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_FLOAT_EQ(v[0].fClose, 50.5f);
    EXPECT_FLOAT_EQ(v[0].fVolume, 3);
    EXPECT_EQ(v[0].lTime, lDayStart() + 32700) << "the key is a time of the day on the trading day";
    EXPECT_FLOAT_EQ(v[1].fClose, 50.5f) << "an empty slot is flat at the previous close";
    EXPECT_FLOAT_EQ(v[1].fVolume, 0);
    EXPECT_FLOAT_EQ(v[3].fClose, 51.0f);
    // A first slot without ticks is flat at the reference price.
    m_pIn->m_vTicks.erase(m_pIn->m_vTicks.begin() + 1);
    m_pIn->m_bChanged = true;
    ASSERT_TRUE(m_oArranger.bRefresh());
    v = vBars();
    ASSERT_EQ(v.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(v[size_t(i)].fHigh, 50.0f) << i;
    EXPECT_EQ(m_pIn->m_iLocks, 0) << "every lock is released";
}

TEST_F(ArrangeMinTickBars, FuturesSlotsHoldTheirStartSecond) {
    m_pIn->vTick(32700, 5050);
    vStart(true);
    const std::vector<T_GRID_REC> v = vBars();
    ASSERT_EQ(v.size(), 2u) << "09:05:00 is in the 09:10 slot";
    // Futures keys of the day are times of the day too.
    EXPECT_EQ(v[1].lTime, lDayStart() + 33000);
}

// A futures contract's session table as its kernel gives it: the rows carry
// the day start of the seconds count while the status's 交易日 is that
// midnight less 46800, 8 hours off; the day's ticks still make bars.
TEST_F(ArrangeMinTickBars, FuturesSessionRowsOfTheTradingDayTakeTheTicks) {
    constexpr int32_t kRowDay = 1798502400;  // a multiple of 86400
    m_pIn->m_mStatus["交易日"] = kRowDay - 28800;
    m_pIn->m_vDayRows = {{kRowDay, kRowDay - 61200, kRowDay - 10800},  // 15:00-05:00 the night before
                         {kRowDay, kRowDay + 2700, kRowDay + 20700}};  // 08:45-13:45
    m_pIn->vTick(kRowDay + 2700, 2304500, 4);         // 08:45:00
    m_pIn->vTick(kRowDay + 2700 + 3930, 2306000, 2);  // 09:50:30
    vStart(true);
    const std::vector<T_GRID_REC> v = vBars();
    ASSERT_FALSE(v.empty()) << "no bar of today";
    EXPECT_FLOAT_EQ(v.front().fClose, 23045.0f);
    EXPECT_FLOAT_EQ(v.front().fVolume, 4);
    EXPECT_FLOAT_EQ(v.back().fClose, 23060.0f);
    EXPECT_EQ(v.back().lTime - v.front().lTime, 3900) << "the 08:50 slot to the 09:55 slot";
}

TEST_F(ArrangeMinTickBars, APendingTickIsTakenOnceWhenItArrives) {
    m_pIn->vTick(32500, 5000, 1);
    m_pIn->vTick(32600, 5100, 5);
    m_pIn->vTick(32650, 5200, 7);
    m_pIn->m_sMissing = {1};
    vStart();
    EXPECT_FLOAT_EQ(vBars()[0].fVolume, 8);
    EXPECT_EQ(m_oArranger.m_vPending, std::vector<int>{1});
    for (int k = 0; k < 2; ++k) {
        if (k == 1) m_pIn->m_sMissing.clear();
        m_pIn->m_bChanged = true;
        m_oArranger.bRefresh();
    }
    m_pIn->m_bChanged = true;
    m_oArranger.bRefresh();
    const std::vector<T_GRID_REC> v = vBars();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_FLOAT_EQ(v[0].fVolume, 13) << "the late tick counts once";
    EXPECT_FLOAT_EQ(v[0].fHigh, 52.0f);
    EXPECT_TRUE(m_oArranger.m_vPending.empty());
}

TEST_F(ArrangeMinTickBars, AShrunkStoreStartsOver) {
    for (int i = 0; i < 5; ++i) m_pIn->vTick(32500 + i, 5000 + i, 1);
    vStart();
    EXPECT_FLOAT_EQ(vBars()[0].fVolume, 5);
    m_pIn->m_vTicks.resize(2);  // a cleared store (a new day) that has two ticks again
    m_pIn->m_vTicks[1].lPrice = 5300;
    m_pIn->m_bChanged = true;
    ASSERT_TRUE(m_oArranger.bRefresh());
    const std::vector<T_GRID_REC> v = vBars();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_FLOAT_EQ(v[0].fVolume, 2);
    EXPECT_FLOAT_EQ(v[0].fHigh, 53.0f);
}

// Ticks of one second close their bar in the order they traded, taken one
// by one or all at once, in the session's last bar or any other; a late
// (pending) tick of an earlier number does not take the close.
TEST_F(ArrangeMinTickBars, TheLastTradeOfASecondClosesTheBar) {
    for (int32_t t : {kClose - 10, 32500}) {
        SCOPED_TRACE(t);
        auto p = std::make_unique<C_TickInputs>();
        p->m_mStatus["交易日"] = g_lTradeDate.load();
        C_TickInputs* q = p.get();
        q->vTick(t, 5000);
        q->vTick(t, 5050);
        q->vTick(t, 5080);
        q->m_sMissing = {1};
        C_ArrangeMinTick a;
        a.vStart(C_ArrangeMinTick::T_Flags{}, "5分線", std::move(p));
        for (int32_t price : {5100, 5200}) {
            q->vTick(t, price);
            a.bRefresh();
        }
        q->m_sMissing.clear();
        q->m_bChanged = true;
        a.bRefresh();
        std::vector<T_GRID_REC> v;
        a.bGetBars(v);
        EXPECT_FLOAT_EQ(v.back().fClose, 52.0f);
        EXPECT_FLOAT_EQ(v.back().fOpen, 50.0f);
        EXPECT_FLOAT_EQ(v.back().fVolume, 5);
        // The same ticks in one full take.
        auto r = std::make_unique<C_TickInputs>(*q);
        r->m_bChanged = true;
        C_ArrangeMinTick b;
        b.vStart(C_ArrangeMinTick::T_Flags{}, "5分線", std::move(r));
        b.bGetBars(v);
        EXPECT_FLOAT_EQ(v.back().fClose, 52.0f);
    }
}

// A world index stamps its ticks with the seconds count of the market clock
// while its sessions are a time-of-day table: today's ticks spread over the
// session's slots (the first, a middle and the last one), the bars keep the
// record times every other commodity's bars have, and the closing tick's
// correction finds its session.
TEST_F(ArrangeMinTickBars, WorldIndexTicksOfTheSecondsCountFillTheirOwnSlots) {
    auto tCount = [](int iHour, int iMinute) {
        return static_cast<int32_t>(lDateTimeToSeconds(T_PacketDate{2024, 8, 3},
                                                       T_PacketTime{static_cast<uint8_t>(iMinute),
                                                                    static_cast<uint8_t>(iHour), 0, 0}));
    };
    m_pIn->vTick(tCount(9, 2), 5100, 2);
    m_pIn->vTick(tCount(10, 7), 5200, 3);
    m_pIn->vTick(tCount(13, 28), 5300, 4);
    C_ArrangeMinTick::T_Flags f;
    f.bIntl = f.bVolumeMap = true;
    m_oArranger.vStart(f, "5分線", std::move(m_pInputs));
    std::vector<T_GRID_REC> v = vBars();
    ASSERT_EQ(v.size(), 54u) << "every slot of 09:00-13:30, up to the one of the last tick";
    struct T_Slot {
        size_t i;
        int32_t lTime;
        float fClose, fVolume;
    } aSlots[] = {{0, 32700, 51.0f, 2}, {1, 33000, 51.0f, 0}, {13, 36600, 52.0f, 3}, {53, kClose, 53.0f, 4}};
    for (const T_Slot& t : aSlots) {
        SCOPED_TRACE(t.i);
        EXPECT_EQ(v[t.i].lTime, lDayStart() + t.lTime);
        EXPECT_FLOAT_EQ(v[t.i].fClose, t.fClose);
        EXPECT_FLOAT_EQ(v[t.i].fVolume, t.fVolume);
    }
    // A tick at the close, corrected after the close, is taken again.
    m_pIn->vTick(tCount(13, 30), 5400, 1);
    ASSERT_TRUE(m_oArranger.bRefresh());
    m_pIn->m_vTicks.back().lPrice = 5350;
    m_pIn->m_bChanged = true;
    ASSERT_TRUE(m_oArranger.bRefresh());
    v = vBars();
    ASSERT_EQ(v.size(), 54u);
    EXPECT_FLOAT_EQ(v.back().fClose, 53.5f);
    EXPECT_FLOAT_EQ(v.back().fVolume, 5);
}

TEST(ArrangeMinTick, PeriodOfTheText) {
    EXPECT_EQ(iPeriodOfText("15分線"), 15);
    EXPECT_EQ(iPeriodOfText("一分線"), 5);
    EXPECT_EQ(iPeriodOfText("日線"), 5);
}

// ---- the document -----------------------------------------------------------

class C_MinSource : public I_MinHistorySource {
public:
    bool bReadMinutes(const C_Commodity& o, E_Open, const std::string&, bool bFive, std::vector<T_MinRecord>& v) override {
        auto it = m_mByCode.find(o.sGetCode());
        v = it != m_mByCode.end() ? it->second : bFive ? m_v5 : m_v1;
        return !v.empty();
    }
    // Five-minute records of one commodity by its code (others read m_v5).
    std::map<std::string, std::vector<T_MinRecord>> m_mByCode;
    bool bReadFloatMinutes(const C_Commodity&, bool, std::vector<T_MinFloatRecord>&) override { return false; }
    bool bReadBuySell(const C_Commodity&, bool, std::vector<T_BuySellRecord>&) override { return false; }
    bool bReadPower(const std::string&, std::vector<T_PowerRecord>&) override { return false; }
    int iNameDecimals(const C_Commodity&) override { return 2; }
    int iElectronicTrading() override { return m_iElectronic; }
    std::vector<T_SessionRow> vSessionRows(const C_Commodity&) override { return m_vRows; }
    bool bReadIndexTicks(const C_Commodity&, std::vector<T_IndexTick>& v) override {
        v = m_vIndexTicks;
        return !v.empty();
    }
    std::vector<T_IndexTick> m_vIndexTicks;
    bool bReadIndexStatistics(const C_Commodity&, std::vector<T_OrderStatTick>& vO,
                              std::vector<T_TradeStatTick>& vT) override {
        vO = m_vOrders;
        vT = m_vTrades;
        return !vO.empty() || !vT.empty();
    }
    std::vector<T_OrderStatTick> m_vOrders;
    std::vector<T_TradeStatTick> m_vTrades;
    // A five-minute record at the day's minute, close c (in hundredths).
    void vAdd5(int32_t lDay, int iMinute, uint32_t c, uint32_t v = 10) {
        T_MinRecord r;
        r.m_Key = lDay * 1440 + iMinute;
        r.m_aValue[0] = c, r.m_aValue[1] = c, r.m_aValue[2] = c + 5, r.m_aValue[3] = c - 5, r.m_aValue[4] = v;
        m_v5.push_back(r);
    }
    std::vector<T_MinRecord> m_v5, m_v1;
    int m_iElectronic = 1;
    std::vector<T_SessionRow> m_vRows{{0, kOpen, kClose}};
};

T_StockInfoKeys tMinDocStockKey(uint16_t wCode) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, 0, wCode);
    return k;
}

class C_MinDocManager : public N_ApKernel::C_ApKernel {
public:
    void vAdd(N_ApKernel::C_Kernel* p) { m_vKernels.push_back(p); }
};

class C_Periods : public I_CommodityService {
public:
    int iGetTradingSessions(const C_Commodity&, T_MinutePair* p, int) override {
        for (int i = 0; i < std::min(m_n, 4); ++i) p[i] = {540, 810};
        return m_n;
    }
    int m_n = 1;
};

class MinDoc : public C_IniKeeperFixture {
protected:
    void SetUp() override {
        C_IniKeeperFixture::SetUp();
        for (uint16_t w : {2330, 7005, 9000}) {
            const std::string s = std::to_string(w);
            m_oNames.vAdd(0, w, s.c_str(), "股", 2);
            m_oKernel.m_mRecords[tMinDocStockKey(w)] = {s, "股", 5000, 0, 0, 0.0, true};
        }
        m_oManager.vAdd(&m_oKernel);
        N_ApKernel::vSetLookupManager(&m_oManager);
        N_Platform::vSetClock(&m_oClock);
        m_lSaved = g_lTradeDate.load();
        g_lTradeDate = m_lToday * 86400 + 18000;
    }
    void TearDown() override {
        vSetCommodityService(nullptr);
        g_lTradeDate = m_lSaved;
        N_Platform::vSetClock(nullptr);
        N_ApKernel::vSetLookupManager(nullptr);
        C_IniKeeperFixture::TearDown();
    }
    std::unique_ptr<C_MIN5_TEK_DOC> pDoc(uint16_t wCode, int iKind, int iGroup) {
        auto p = std::make_unique<C_TickInputs>();
        p->m_mStatus["交易日"] = g_lTradeDate.load();
        m_pIn = p.get();
        auto d = std::make_unique<C_MIN5_TEK_DOC>(C_Commodity(tMinDocStockKey(wCode)), iKind, iGroup, &iDayKey, &m_oSource,
                                                  std::move(p));
        d->m_fnBackFill = [this] { ++m_iBackFills; };
        return d;
    }

    int32_t m_lToday = iMinDocDay(2024, 3, 8);
    C_FakeNameDirectory m_oNames;
    C_FakeRecordKernel m_oKernel{"上市", 0, "TW"};
    C_MinDocManager m_oManager;
    N_Platform::C_ManualClock m_oClock;
    C_MinSource m_oSource;
    C_TickInputs* m_pIn = nullptr;
    int m_iBackFills = 0;
    int32_t m_lSaved = 0;
};

TEST_F(MinDoc, Titles) {
    const struct {
        int k, m;
        const char* s;
    } a[] = {{4, 1, "一分線"}, {4, 7, "7分線"}, {3, 1, "五分線"}, {3, 3, "15分線"}, {3, 18, "90分線"}, {0, 1, ""}};
    for (const auto& t : a) EXPECT_EQ(C_MIN5_TEK_DOC::sTitleOf(t.k, t.m), t.s) << t.k << " " << t.m;
    EXPECT_EQ(pDoc(2330, 3, 12)->m_sTitle, "60分線");
}

TEST_F(MinDoc, AGapInTheKeysStartsANewBar) {
    const int32_t d = iMinDocDay(2024, 3, 7);
    m_oSource.vAdd5(d, 545, 5000);  // 09:05
    m_oSource.vAdd5(d, 550, 5100);  // 09:10
    m_oSource.vAdd5(d, 560, 5200);  // 09:20
    auto p = pDoc(2330, 3, 2);
    ASSERT_TRUE(p->bIsReady());
    ASSERT_EQ(p->iGetRecordCount(), 2);
    EXPECT_EQ(p->m_iBaseCount, 2);
    EXPECT_FLOAT_EQ(p->m_vRecords[0].fClose, 51.0f);
    EXPECT_FLOAT_EQ(p->m_vRecords[0].fVolume, 20);
    EXPECT_EQ(p->m_vRecords[0].lTime, (d * 1440 + 550) * 60);
    EXPECT_FLOAT_EQ(p->m_vRecords[1].fClose, 52.0f);
}

TEST_F(MinDoc, BarDateTexts) {
    const int32_t d = iMinDocDay(2024, 3, 15);
    m_oSource.vAdd5(d, 545, 5000);
    m_oSource.vAdd5(d, 1440, 5000);  // 00:00 of the 16th
    auto p = pDoc(2330, 3, 1);
    ASSERT_EQ(p->iGetRecordCount(), 2);
    EXPECT_EQ(p->sGetBarDateText(0), "0315 09:05");
    EXPECT_EQ(p->sGetBarDateText(1), "0315 24:00");
    EXPECT_EQ(p->sGetBarDateText(4), "+3");
    EXPECT_EQ(p->iGetDateTextWidth(), 10);
}

TEST_F(MinDoc, DecimalsOf7005AreThree) {
    m_oSource.vAdd5(iMinDocDay(2024, 3, 7), 545, 12345);
    auto p = pDoc(7005, 3, 1);
    EXPECT_EQ(p->m_iDecimals, 3);
    EXPECT_FLOAT_EQ(p->m_vRecords[0].fClose, 12.345f);
}

TEST_F(MinDoc, WithoutElectronicTradingOnlyDaySessionRunsOf9000Stay) {
    const int32_t d = iMinDocDay(2024, 3, 7);
    for (int m : {530, 535}) m_oSource.vAdd5(d, m, 5000);  // a run starting 08:50
    for (int m : {1000, 1005}) m_oSource.vAdd5(d, m, 5000);  // 16:40: outside the window
    for (int m : {545, 550, 555}) m_oSource.vAdd5(d + 1, m, 5100);  // a run starting 09:05
    m_oSource.m_iElectronic = 0;
    m_oSource.m_vRows = {{0, kOpen, kClose}, {0, 15 * 3600, 20 * 3600}};
    EXPECT_EQ(pDoc(9000, 3, 1)->iGetRecordCount(), 3);
    EXPECT_EQ(pDoc(2330, 3, 1)->iGetRecordCount(), 7) << "other codes keep every run";
    m_oSource.m_iElectronic = 1;
    EXPECT_EQ(pDoc(9000, 3, 1)->iGetRecordCount(), 7);
}

TEST_F(MinDoc, PollWindows) {
    auto p = pDoc(2330, 3, 1);
    EXPECT_TRUE(p->bPollLive(true));
    EXPECT_EQ(m_iBackFills, 0) << "a forced poll reads nothing";
    EXPECT_TRUE(p->bPollLive(false)) << "the first poll reports a change";
    EXPECT_EQ(m_iBackFills, 1);
    EXPECT_FALSE(p->bPollLive(false));
    m_pIn->vTick(32500, 5000);
    ASSERT_TRUE(p->bRefreshLastBars());
    m_oClock.m_dwTick += (50);
    m_pIn->vTick(32510, 5000);
    EXPECT_FALSE(p->bPollLive(false)) << "quiet for 100 ms after a replacement";
    m_oClock.m_dwTick += (50);
    EXPECT_TRUE(p->bPollLive(false));
    EXPECT_EQ(m_iBackFills, 1) << "back-fill at most once a minute";
    m_oClock.m_dwTick += (60000);
    p->bPollLive(false);
    EXPECT_EQ(m_iBackFills, 2);
}

TEST_F(MinDoc, LiveBarsFollowTheHistory) {
    const int32_t d = iMinDocDay(2024, 3, 7);
    for (int m = 545; m <= 810; m += 5) m_oSource.vAdd5(d, m, 5000);
    auto p = pDoc(2330, 3, 1);
    ASSERT_EQ(p->m_iBaseCount, 54);
    m_pIn->vTick(32500, 5100, 4);
    m_pIn->vTick(33100, 5200, 6);  // 09:11:40: the 09:15 slot
    ASSERT_TRUE(p->bPollLive(false));
    ASSERT_TRUE(p->bRefreshLastBars());
    m_pIn->vTick(33200, 5300, 1);
    m_oClock.m_dwTick += 100;
    ASSERT_TRUE(p->bPollLive(false));
    ASSERT_TRUE(p->bRefreshLastBars());
    ASSERT_EQ(p->iGetRecordCount(), 57);
    EXPECT_EQ(p->m_iBaseCount, 54) << "the history part stays";
    const T_GRID_REC& b = p->m_vRecords.back();
    EXPECT_EQ(b.lTime, m_lToday * 86400 + 33300);
    EXPECT_FLOAT_EQ(b.fClose, 53.0f);
    EXPECT_FLOAT_EQ(b.fVolume, 7);
    EXPECT_EQ(p->sGetBarDateText(56), "0308 09:15");
}

TEST_F(MinDoc, TodaysIndexBarsMergeIntoThePeriodSlots) {
    const int32_t d = iMinDocDay(2024, 3, 8);
    m_oSource.vAdd5(d, 545, 5000);  // today's 09:05 is already history
    auto p = pDoc(2330, 3, 1);
    const std::vector<T_GRID_REC> vNone;
    EXPECT_THROW(p->replaceTicks(vNone), EXP_CommodityServiceAbsent);
    C_Periods s;
    vSetCommodityService(&s);
    EXPECT_FALSE(p->replaceTicks(vNone));
    T_GRID_REC b;
    b.fClose = b.fOpen = b.fHigh = b.fLow = 51;
    b.fVolume = 3;
    b.lTime = 32460;  // 09:01
    EXPECT_FALSE(p->replaceTicks({b})) << "not after the history";
    EXPECT_EQ(p->iGetRecordCount(), 1);
    b.lTime = 33060;  // 09:11
    T_GRID_REC c = b;
    c.lTime = 33500;
    c.fClose = 52;
    ASSERT_TRUE(p->replaceTicks({b, c}));
    ASSERT_EQ(p->iGetRecordCount(), 4);  // 09:05 history, 09:10 flat, 09:15 and 09:20 bars
    EXPECT_EQ(p->m_vRecords[1].lTime, d * 86400 + 33000);
    EXPECT_FLOAT_EQ(p->m_vRecords[1].fClose, 50.0f);
    EXPECT_FLOAT_EQ(p->m_vRecords[1].fVolume, 0);
    EXPECT_FLOAT_EQ(p->m_vRecords[3].fClose, 52.0f);
    s.m_n = 5;
    c.lTime = 33600;
    EXPECT_THROW(p->replaceTicks({b, c}), EXP_TotalTradePeriods);
}

// An index-like commodity's bars of today come from its index stream, five
// ticks (minutes) a bar after the starting tick: the prices in hundredths,
// the volume the change of the running total in thousands, the time the
// bar's last tick's; the bars then sit in the period's slots.
TEST_F(MinDoc, TodaysIndexStreamGivesItsBarsFiveTicksABar) {
    C_Periods s;
    vSetCommodityService(&s);
    auto p = pDoc(2330, 3, 1);
    EXPECT_FALSE(p->bLoadIndexMinutes()) << "no stream";
    using T = I_MinHistorySource::T_IndexTick;
    // 09:00 the start (total 1000), then one tick a minute from 09:01.
    m_oSource.m_vIndexTicks = {T{32400, 500000, 1000}};
    const int32_t aPrices[] = {500100, 500300, 0, 499800, 500200, 500500, 500400};
    for (int i = 0; i < 7; ++i) m_oSource.m_vIndexTicks.push_back(T{32400 + 60 * (i + 1), aPrices[i], 1000 + 2000 * (i + 1)});
    ASSERT_TRUE(p->bLoadIndexMinutes());
    ASSERT_EQ(p->iGetRecordCount(), 2);  // 09:05 and 09:10 (its two ticks so far)
    const T_GRID_REC& a = p->m_vRecords[0];
    EXPECT_FLOAT_EQ(a.fOpen, 5001.0f);
    EXPECT_FLOAT_EQ(a.fHigh, 5003.0f);
    EXPECT_FLOAT_EQ(a.fLow, 4998.0f);
    EXPECT_FLOAT_EQ(a.fClose, 5002.0f);
    EXPECT_FLOAT_EQ(a.fVolume, 10.0f);  // 11000 - 1000, in thousands
    EXPECT_EQ(a.lTime, iMinDocDay(2024, 3, 8) * 86400 + 32700);
    const T_GRID_REC& b = p->m_vRecords[1];
    EXPECT_FLOAT_EQ(b.fOpen, 5005.0f);
    EXPECT_FLOAT_EQ(b.fClose, 5004.0f);
    EXPECT_FLOAT_EQ(b.fVolume, 4.0f);
    EXPECT_EQ(b.lTime, iMinDocDay(2024, 3, 8) * 86400 + 33000);
}

// A weighted index's statistics go with the ticks of their time: the order
// rows open an entry (a zero time opens none), the trade rows fill the entry
// of their time only; a bar keeps its last tick's entry. One-minute bars:
// a tick a bar. A start at the first minute's end counts its total.
TEST_F(MinDoc, IndexBarsCarryTheStatisticsOfTheirTicksTimes) {
    using T = I_MinHistorySource::T_IndexTick;
    using O = I_MinHistorySource::T_OrderStatTick;
    using R = I_MinHistorySource::T_TradeStatTick;
    const std::vector<T> vTicks = {T{32460, 0, 0}, T{32520, 500000, 3000}, T{32580, 500100, 5000}, T{32640, 0, 5000}};
    const std::vector<O> vOrders = {O{32520, {1, 2, 3, 4, 5, 6, 7, 8}}, O{0, {9, 9, 9, 9, 9, 9, 9, 9}},
                                    O{32640, {11, 12, 13, 14, 15, 16, 17, 18}}};
    const std::vector<R> vTrades = {R{32520, {21, 22, 23, 24}}, R{32580, {31, 32, 33, 34}}};
    const std::vector<T_GRID_REC> v = C_MIN5_TEK_DOC::vIndexBars(vTicks, vOrders, vTrades, 1, 32460);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_FLOAT_EQ(v[0].fVolume, 3.0f) << "the start's total counts as 0 at the first minute's end";
    EXPECT_FLOAT_EQ(v[0].afOrderStat[0], 1);
    EXPECT_FLOAT_EQ(v[0].afOrderStat[7], 8);
    EXPECT_FLOAT_EQ(v[0].afOrderStat[8], 21);
    EXPECT_FLOAT_EQ(v[0].afOrderStat[11], 24);
    EXPECT_FLOAT_EQ(v[1].afOrderStat[0], 0) << "a trade row without an order entry opens none";
    EXPECT_FLOAT_EQ(v[1].afOrderStat[8], 0);
    EXPECT_FLOAT_EQ(v[1].fVolume, 2.0f);
    EXPECT_FLOAT_EQ(v[2].fClose, 0.0f) << "a first tick without a price";
    EXPECT_FLOAT_EQ(v[2].afOrderStat[0], 11);
    EXPECT_FLOAT_EQ(v[2].fVolume, 0.0f) << "no change of the total";
    const std::vector<T_GRID_REC> w = C_MIN5_TEK_DOC::vIndexBars(vTicks, {}, {}, 5, 0);
    ASSERT_EQ(w.size(), 1u);
    EXPECT_FLOAT_EQ(w[0].fOpen, 5000.0f);
    EXPECT_FLOAT_EQ(w[0].fHigh, 5001.0f);
    EXPECT_FLOAT_EQ(w[0].fClose, 5001.0f);
    EXPECT_FLOAT_EQ(w[0].afOrderStat[0], 0);
    EXPECT_EQ(w[0].lTime, 32640);
    EXPECT_FLOAT_EQ(w[0].fVolume, 5.0f) << "a first bar without a change takes the total";
}

// World indexes and exchange rates read their float minute files from the
// data root, in the folder of their record's market kind: close, open,
// high, low in file order, the amount as the volume when Mapping.TBL does
// not say otherwise, UTC minute keys turned to the chart's clock. A file
// under the other kind's folder is not theirs.
TEST_F(MinDoc, WorldIndexesAndRatesReadTheirFloatMinuteFiles) {
    // Making the files pauses nowhere: nobody else holds them.
    KIV::vSetHisSleep([](uint32_t) {});
    struct T_RestoreSleep {
        ~T_RestoreSleep() { KIV::vSetHisSleep(nullptr); }
    } tRestore;
    const int32_t d = static_cast<int32_t>(N_Tek::llDaysFromCivil(2024, 3, 7));
    auto record = [](int32_t lKey, float c, float v, float a) {
        I_MinHistorySource::T_MinFloatRecord r;
        r.m_Key = lKey;
        r.m_aValue[0] = c, r.m_aValue[1] = c - 1, r.m_aValue[2] = c + 2, r.m_aValue[3] = c - 3;
        r.m_aValue[4] = v, r.m_aValue[6] = a;
        return r;
    };
    // Keys of 09:05, 09:10 and 09:20 on the chart's clock (five hours behind UTC).
    const int32_t k = d * 1440 + 545 + 300;
    const std::vector<I_MinHistorySource::T_MinFloatRecord> vFile = {
        record(k, 42000.5f, 700, 29400000), record(k + 5, 42010.25f, 800, 33600000), record(k + 15, 41990, 900, 37800000)};
    struct T_Case {
        const char* pszSymbol;
        int iKind;        // of the commodity
        int iFileKind;    // the folder the file is written under
        bool bFive;       // five-minute file and document kind 3, else one-minute and kind 4
        int iGroup;
        int iBars;
        const char* pszFirst;  // date text of the first bar
        float fFirstClose, fFirstVolume;
    } aCases[] = {
        {"DJI", 1584, 1584, true, 1, 3, "0307 09:05", 42000.5f, 29400000},
        {"DJI", 1584, 1584, true, 2, 2, "0307 09:10", 42010.25f, 63000000},
        {"TWD", 1024, 1024, false, 1, 3, "0307 09:05", 42000.5f, 29400000},
        {"NKI", 1584, 1024, true, 1, 0, nullptr, 0, 0},
        {"EUR", 1024, 1584, false, 1, 0, nullptr, 0, 0},
    };
    for (const T_Case& t : aCases) {
        SCOPED_TRACE(testing::Message() << t.pszSymbol << " kind " << t.iKind << " group " << t.iGroup);
        {
            KIV::MinFloatHisFile f(false);
            ASSERT_TRUE(f.bOpen(t.pszSymbol, t.iFileKind, t.bFive));
            if (f.m_iRecordCount == 0) ASSERT_EQ(f.iWrite(vFile.data(), static_cast<uint32_t>(vFile.size())), 3);
        }
        const C_Commodity o = oTestWorld(t.pszSymbol, t.iKind);
        ASSERT_TRUE(t.iKind == 1584 ? o.bIsIntlIndex() : o.bIsForex());
        auto p = std::make_unique<C_TickInputs>();
        p->m_mStatus["交易日"] = g_lTradeDate.load();
        C_MIN5_TEK_DOC doc(o, t.bFive ? 3 : 4, t.iGroup, &iDayKey, nullptr, std::move(p));
        ASSERT_TRUE(doc.bIsReady());
        ASSERT_EQ(doc.iGetRecordCount(), t.iBars);
        EXPECT_EQ(doc.m_iBaseCount, t.iBars);
        if (!t.iBars) continue;
        const T_GRID_REC& b = doc.m_vRecords[0];
        EXPECT_EQ(doc.sGetBarDateText(0), t.pszFirst);
        EXPECT_FLOAT_EQ(b.fClose, t.fFirstClose);
        EXPECT_FLOAT_EQ(b.fOpen, 41999.5f);
        EXPECT_FLOAT_EQ(b.fHigh, t.fFirstClose + 2);
        EXPECT_FLOAT_EQ(b.fLow, 41997.5f);
        EXPECT_FLOAT_EQ(b.fVolume, t.fFirstVolume);
        EXPECT_FLOAT_EQ(b.fVolume2, t.fFirstVolume / 100);
        EXPECT_EQ(doc.sGetBarDateText(t.iBars - 1), "0307 09:20") << "the gap starts a bar of its own";
    }
}

// An option series reads the minute file of its contract's folder under its
// strike and call/put letter; another strike or letter is not its file.
TEST_F(MinDoc, AnOptionSeriesReadsItsStrikesMinuteFile) {
    KIV::vSetHisSleep([](uint32_t) {});
    struct T_RestoreSleep {
        ~T_RestoreSleep() { KIV::vSetHisSleep(nullptr); }
    } tRestore;
    T_StockInfoKeys k;
    k.vSet(0x94, 0, 0x0C, 9000, 'C');
    {
        // The conversion makes the series' file; an empty one is taken as new.
        const std::string sFile = N_Platform::sNativePath("HIS\\MIN5\\Option\\94\\0000\\0C\\9000C");
        std::filesystem::create_directories(std::filesystem::path(sFile).parent_path());
        std::ofstream{sFile};
        KIV::MinHisFile f(false);
        ASSERT_TRUE(f.bOpenOption(k.abyKey, 9000, 'C', true));
        I_MinHistorySource::T_MinRecord r{};
        r.m_Key = iMinDocDay(2024, 3, 7) * 1440 + 545;
        r.m_aValue[0] = 1250;
        ASSERT_EQ(f.iWrite(&r, 1), 1);
    }
    struct T_Case {
        uint32_t dwStrike;
        uint8_t byLetter;
        bool bFive;
        size_t uRecords;
    } const aCases[] = {{9000, 'C', true, 1}, {9000, 'P', true, 0}, {9100, 'C', true, 0}, {9000, 'C', false, 0}};
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.dwStrike << c.byLetter << (c.bFive ? " five" : " one"));
        T_StockInfoKeys o;
        o.vSet(0x94, 0, 0x0C, c.dwStrike, c.byLetter);
        std::vector<I_MinHistorySource::T_MinRecord> v;
        rMinuteFileSource().bReadMinutes(C_Commodity(o), I_MinHistorySource::OPEN_OPTION, "", c.bFive, v);
        ASSERT_EQ(v.size(), c.uRecords);
        if (c.uRecords) EXPECT_EQ(v[0].m_aValue[0], 1250u);
    }
}

// A linked document of another commodity, whose sessions differ from the
// main document's (a futures contract from 08:45 to 13:45, the index from
// 09:00 to 13:30): each history bar of the linked document is the other
// commodity's bar of the main bar's time, carried flat without volume where
// it has none (zero before its first bar), merged where a main bar spans
// several of its records.
TEST_F(MinDoc, ALinkedDocumentsHistoryBarsStandAtTheMainBarsTimes) {
    C_FakeRecordKernel oFutures{"台指", 0, "TW"};
    T_StockInfoKeys kFut;
    kFut.vSetNew(7, 1, 3);
    oFutures.m_mRecords[kFut] = {"TXF", "台指近", 2000000, 0, 0, 0.0, true};
    m_oManager.vAdd(&oFutures);
    m_oNames.vAdd(0, 1000, "1000", "加權", 2);
    m_oKernel.m_mRecords[tMinDocStockKey(1000)] = {"1000", "加權", 2000000, 0, 0, 0.0, true};
    const int32_t aDays[] = {iMinDocDay(2024, 3, 6), iMinDocDay(2024, 3, 7)};
    // A record's close tells its commodity, day and minute: the futures'
    // 1dddmmmm, the index's 2dddmmmm (in hundredths); volume = the minute.
    auto close = [](int iWho, int iDay, int iMinute) { return uint32_t(iWho * 10000000 + iDay * 10000 + iMinute); };
    auto add = [&](const char* c, int iWho, int iFrom, int iTo) {
        for (int d = 0; d < 2; ++d)
            for (int m = iFrom; m <= iTo; m += 5) {
                I_MinHistorySource::T_MinRecord r;
                r.m_Key = aDays[d] * 1440 + m;
                const uint32_t v = close(iWho, d, m);
                r.m_aValue[0] = r.m_aValue[1] = r.m_aValue[2] = r.m_aValue[3] = v;
                r.m_aValue[4] = static_cast<uint32_t>(m);
                m_oSource.m_mByCode[c].push_back(r);
            }
    };
    add("TXF", 1, 530, 825);   // 08:50-13:45
    add("1000", 2, 545, 810);  // 09:05-13:30
    struct T_Case {
        const char *pszMain, *pszLinked;
        int iGroup;
    } aCases[] = {{"TXF", "1000", 1}, {"1000", "TXF", 1}, {"TXF", "1000", 3}};
    for (const T_Case& t : aCases) {
        SCOPED_TRACE(testing::Message() << t.pszMain << " over " << t.pszLinked << ", " << t.iGroup * 5 << " minutes");
        auto commodity = [&](const char* c) {
            return std::string(c) == "TXF" ? C_Commodity(kFut) : C_Commodity(tMinDocStockKey(1000));
        };
        C_MIN5_TEK_DOC oMain(commodity(t.pszMain), 3, t.iGroup, &iDayKey, &m_oSource, std::make_unique<C_TickInputs>());
        ASSERT_GT(oMain.m_iBaseCount, 0);
        const std::unique_ptr<C_TEK_DOC> pLinked = oMain.pNewLinkedDoc(commodity(t.pszLinked));
        ASSERT_TRUE(pLinked);
        const C_TEK_DOC& oLinked = *pLinked;
        ASSERT_EQ(oLinked.iGetRecordCount(), oMain.m_iBaseCount);
        const int iWho = std::string(t.pszLinked) == "TXF" ? 1 : 2;
        const int iFrom = iWho == 1 ? 530 : 545, iTo = iWho == 1 ? 825 : 810;
        float fPrev = 0;
        for (int i = 0; i < oMain.m_iBaseCount; ++i) {
            const int32_t lTime = oMain.m_vRecords[size_t(i)].lTime;
            const int iDay = lTime / 86400 == aDays[0] ? 0 : 1;
            const int iMinute = lTime % 86400 / 60;
            const T_GRID_REC& r = oLinked.m_vRecords[size_t(i)];
            SCOPED_TRACE(testing::Message() << "bar " << i << " at day " << iDay << " minute " << iMinute);
            // The other commodity's records in (previous main bar, this one].
            const int32_t lPrev = i > 0 ? oMain.m_vRecords[size_t(i - 1)].lTime : lTime - 300;
            float fVolume = 0, fClose = 0;
            for (int d = 0; d < 2; ++d)
                for (int m = iFrom; m <= iTo; m += 5) {
                    const int32_t lRec = (aDays[d] * 1440 + m) * 60;
                    if (lRec > lPrev && lRec <= lTime) fVolume += float(m), fClose = float(close(iWho, d, m)) / 100;
                }
            if (fVolume > 0) {
                EXPECT_FLOAT_EQ(r.fClose, fClose);
                EXPECT_FLOAT_EQ(r.fVolume, fVolume);
                EXPECT_EQ(r.lTime, lTime);
            } else {
                EXPECT_FLOAT_EQ(r.fClose, fPrev) << "carried";
                EXPECT_FLOAT_EQ(r.fVolume, 0);
                EXPECT_EQ(r.lTime, lTime);
            }
            fPrev = r.fClose;
        }
    }
}

TEST_F(MinDoc, DaySessionWindowOfTheRows) {
    int32_t o = 0, c = 0;
    EXPECT_TRUE(C_MIN5_TEK_DOC::bDaySessionWindow({{0, 31500, 49500}, {0, 54000, 18000}}, o, c));
    EXPECT_EQ(o, 31500);
    EXPECT_EQ(c, 49500);
    // Rows of a trading day hold UTC counts: 00:45 UTC is 08:45 here.
    EXPECT_TRUE(C_MIN5_TEK_DOC::bDaySessionWindow({{1, 86400 * 10 + 2700, 86400 * 10 + 20700}}, o, c));
    EXPECT_EQ(o, 31500);
    EXPECT_EQ(c, 49500);
    EXPECT_FALSE(C_MIN5_TEK_DOC::bDaySessionWindow({{0, 54000, 80000}}, o, c));
}

}  // namespace

namespace {

// An option shown for the day session alone is registered for real-time push
// in the quote server's event buffer, under its key's first four bytes, and
// removed with the document; with the night session, or for a stock, nothing.
TEST_F(MinDoc, AnOptionOfTheDaySessionIsRegisteredForPushUntilTheDocumentGoes) {
    ASSERT_TRUE(bCreateTSEventBuffer());
    struct T_FreeBuffer {
        ~T_FreeBuffer() { vFreeTSEventBuffer(); }
    } tFree;
    T_StockInfoKeys kOption;
    kOption.vSet(0x94, 0x0102, 0x0C, 9000, 'C');
    const C_TSEventBuffer::T_Key aId{0x0C, 0x02, 0x01, 0x94};
    struct T_Case {
        const char* pszWhat;
        T_StockInfoKeys tKey;
        int iElectronic;
        C_TSEventBuffer::T_Key aPushId;
        bool bRegistered;
    } const aCases[] = {
        {"an option, day session only", kOption, 0, aId, true},
        {"an option with the night session", kOption, 1, aId, false},
        {"a stock", tMinDocStockKey(2330), 0, {0x1A, 0x09, 0, 0}, false},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        m_oSource.m_iElectronic = c.iElectronic;
        C_TSEventBuffer* pBuffer = pTSEventBuffer();
        const size_t uDelayed = pBuffer->uDelayed();
        // A removal not yet carried out still holds its element.
        const int32_t iBefore = pBuffer->iCount(c.aPushId);
        {
            C_MIN5_TEK_DOC d(C_Commodity(c.tKey), 3, 1, &iDayKey, &m_oSource, std::make_unique<C_TickInputs>());
            EXPECT_EQ(d.m_oEventPush.bRegistered(), c.bRegistered);
            EXPECT_EQ(pBuffer->iCount(c.aPushId), iBefore + (c.bRegistered ? 1 : 0));
        }
        // The last user's removal waits its second in the buffer's queue.
        EXPECT_EQ(pBuffer->uDelayed(), uDelayed + (c.bRegistered ? 1 : 0));
    }
}

}  // namespace
