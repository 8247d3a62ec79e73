// "期貨委買賣量": the order buy/sell ticks of a futures contract through the
// TAIEX-futures view, their kinds, the 0x5D back-fill request and the
// description of a request.
#include "support/MisPacketBuilder.h"
#include "support/FuturesTestRoot.h"

#include "decode/SecondsCount.h"
#include "foundation/Channel.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DyTableDataFileIO.h"
#include "kernel/DyFieldNames.h"
#include "kernel/DyPacketRecord.h"
#include "kernel/DyValue.h"
#include "kernel/TickStructInfo.h"
#include "markets/futures/RouteIndexKernel.h"
#include "markets/futures/RouteIndexKernelEntity.h"
#include "markets/futures/TFEKernel.h"
#include "markets/futures/TFEOrdBuySellTickData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace N_ApKernel::N_Kernel;

namespace {

using Bytes = std::vector<uint8_t>;
using N_MisTest::P;

// Packs the key byte by byte: month, the code low byte first, then the kind. (0x63, 0, 0x94) gives
// 63 00 00 94.
T_StockInfoKeys tTFEOrdBuySellTickDataKey(uint8_t byMonth, uint16_t wCode, uint8_t byKind) {
    T_StockInfoKeys k;
    k.abyKey[0] = byMonth;
    k.abyKey[1] = static_cast<uint8_t>(wCode);
    k.abyKey[2] = static_cast<uint8_t>(wCode >> 8);
    k.abyKey[3] = byKind;
    return k;
}

// The shift binds before the OR, so the value is 0x94000063. Stored little-endian, its bytes are
// 63 00 00 94, the same key that tTFEOrdBuySellTickDataKey(0x63, 0, 0x94) builds, which is why
// packets, added ticks and views all meet on one contract.
constexpr uint32_t kTFEOrdBuySellTickDataMarch = 0x63 | 0x94u << 24;

class OrdBuySellTicks : public ::testing::Test, protected C_FuturesTestRoot {
protected:
    // The view was built on a raw pointer to the store, so it has to go first.
    void TearDown() override {
        m_pView.reset();
        m_pStore.reset();
    }
    void vStart(bool bNightHours = false) {
        if (bNightHours) {
            // 08:45-13:45 and 15:00-05:00 (minutes).
            const Bytes v{0xFF, 0xFF, 0xFF, 0x94, 2, 0x0D, 0x02, 0x39, 0x03, 0x84, 0x03, 0x2C, 0x01};
            const Bytes vImage = W_DyTableDataFileIO::vImage({v}, "Fut_OCT.dat");
            // The stream is a temporary, so the file is written and closed at the end of this
            // statement, before the store and the view are created.
            std::ofstream(m_sRoot + "/FUT_OCT2.DAT", std::ios::binary)
                .write(reinterpret_cast<const char*>(vImage.data()), std::streamsize(vImage.size()));
        }
        m_pStore = std::make_unique<C_RouteIndexKernel>(1, 2);
        ASSERT_TRUE(m_pStore->bInitial("CUR_FU.DAT", ".\\TICK"));
        ASSERT_GE(m_oSend.iOpenBroadcaster("RIKernelPacket"), 0);
        m_pView = std::make_unique<C_TFEKernel>(m_pStore.get());
        // March trades on March 5 (previous trade date March 4).
        vSend(P(2319, kTFEOrdBuySellTickDataMarch).d(0).d(0).d(30000).d(0).d(0).d(16800).b(3).b(4).w(0).b(3).b(5).v);
        vSend(P(322, kTFEOrdBuySellTickDataMarch).b(0x08).b(0).b(0).b(0).b(0).z("TX").z("台指").v);
        vSend(P(422, kTFEOrdBuySellTickDataMarch).z("TXFC6").v);
        // 60300 is the last trade time on which the night session test bases its window, and the
        // closing 3, 5 is the trade date, March 5.
        vSend(P(2319, kTFEOrdBuySellTickDataMarch).d(17050).d(2).d(60300).d(42).d(3).d(4).d(0).b(3).b(5).v);
    }
    // Sends one packet and runs the store's routine at once, so its effect is in place on return
    // and packets take effect in the order of the calls.
    void vSend(const Bytes& v) {
        m_oSend.iSend(v.data(), static_cast<int>(v.size()));
        m_pStore->vRoutine();
    }
    // Files one tick straight into the manager, without a packet. dwCount is the tick's position
    // in that day's list, counted from 0. The values 1 to 5 after the time all differ, so a layout
    // item that reads the wrong field shows up.
    void vAdd(int iMonth, int iDay, uint32_t dwCount, int32_t iTime) {
        T_TFEOrdBuySellTickData::T_TickKey k{};
        std::memcpy(k.abyKey, &kTFEOrdBuySellTickDataMarch, 4);
        k.byMonth = static_cast<uint8_t>(iMonth);
        k.byDay = static_cast<uint8_t>(iDay);
        auto* m = m_pStore->pGetEntity()->pGetBuySellTickManager();
        // The memory-only store keeps the ticks of lists a reader opened.
        m->pAcquireTicks(k);
        m->vReleaseTicks(k);
        m->vAddTickA(k, dwCount, {iTime, 1, 2, 3, 4, 5});
        m->vFlush();
    }
    // The caller owns the result, which is null if the view returns another type. Without a range
    // the object keeps its default kind, which reads today's list.
    std::unique_ptr<T_TFEOrdBuySellTickData> pTicks(const T_StockInfoKeys& k, const char* pszRange = nullptr) {
        auto* p = dynamic_cast<T_TFEOrdBuySellTickData*>(m_pView->pNewTickData(k, "期貨委買賣量"));
        EXPECT_NE(p, nullptr);
        if (p && pszRange) p->vSetRange(pszRange);
        return std::unique_ptr<T_TFEOrdBuySellTickData>(p);
    }
    // Count and ticks are read under one lock, so both describe the same state of the list.
    static std::vector<int32_t> vTimes(T_TFEOrdBuySellTickData& d) {
        std::vector<int32_t> v;
        d.vLock();
        for (int i = 0; i < d.iGetCount(); ++i) v.push_back(d.rTickAt(i).lTime);
        d.vUnlock();
        return v;
    }

    // Declared before the view, so that the view is also destroyed first when members are torn
    // down in reverse order.
    std::unique_ptr<C_RouteIndexKernel> m_pStore;
    std::unique_ptr<C_TFEKernel> m_pView;
    N_System::N_Channel::C_Channel m_oSend;
};

// March 4 holds two ticks and March 5 one, so each kind gives a different list; the two-day kind
// puts the previous day first. An unknown kind keeps its own text as the range but reads today's
// list.
TEST_F(OrdBuySellTicks, TheKindsReadTodaysThePreviousDaysOrBothLists) {
    vStart();
    vAdd(3, 4, 0, 30000);
    vAdd(3, 4, 1, 30100);
    vAdd(3, 5, 0, 40000);
    struct {
        const char* pszRange;
        const char* pszKind;
        std::vector<int32_t> vWant;
    } const kCases[] = {{"當日TICK", "當日TICK", {40000}},
                        {"前日TICK", "前日TICK", {30000, 30100}},
                        {"雙日TICK", "雙日TICK", {30000, 30100, 40000}},
                        // No trading past midnight: today's kind.
                        {"同日TICK", "當日TICK", {40000}},
                        {"其他", "其他", {40000}}};
    for (const auto& c : kCases) {
        auto p = pTicks(tTFEOrdBuySellTickDataKey(0x63, 0, 0x94), c.pszRange);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->sGetTickKind(), "期貨委買賣量");
        EXPECT_EQ(p->sGetRange(), c.pszKind) << c.pszRange;
        EXPECT_EQ(vTimes(*p), c.vWant) << c.pszRange;
        // The copy must keep the range as well as the key, or it would read a different list from
        // its source.
        std::unique_ptr<N_ApKernel::T_TickData> pCopy(p->pClone());
        EXPECT_EQ(vTimes(*dynamic_cast<T_TFEOrdBuySellTickData*>(pCopy.get())), c.vWant) << c.pszRange;
    }
    // A new tick is a change; out of range is the zero tick, a gap.
    auto p = pTicks(tTFEOrdBuySellTickDataKey(0x63, 0, 0x94));
    // A lock and unlock takes the present state as seen, so the next query reports no change.
    p->vLock();
    p->vUnlock();
    EXPECT_FALSE(p->bHasChanged());
    vAdd(3, 5, 1, 40100);
    EXPECT_TRUE(p->bHasChanged());
    // The query before this one consumed the change; asking again without a new tick gives false.
    EXPECT_FALSE(p->bHasChanged());
    p->vLock();
    EXPECT_EQ(p->iGetCount(), 2);
    // 台指's tick layout reads them as order ticks: time less 46800, then
    // buy orders (the third field) ..
    N_ApKernel::C_TickStructInfo& rLayout = *m_pView->pGetTickStructInfo();
    // 40100 less 46800 is -6700, and a negative time is expected to show as 0.
    EXPECT_EQ(rLayout.pGetItem(rLayout.iGetIndexByName("時間"))->iGetInt32(p.get(), 1), 40100 - 46800 < 0 ? 0 : 40100 - 46800);
    EXPECT_EQ(rLayout.pGetItem(rLayout.iGetIndexByName("累計委買筆數"))->iGetInt32(p.get(), 1), 2);
    EXPECT_FALSE(p->bHasTickAt(5));
    EXPECT_TRUE(p->bHasTickAt(0));
    p->vUnlock();
    EXPECT_EQ(p->iGetBackFillBatch(), 600);
}

TEST_F(OrdBuySellTicks, TheLayoutShowsTheOrderTotalsTheServerSentUnderTheirOwnNames) {
    vStart();
    T_TFEOrdBuySellTickData::T_TickKey k{};
    std::memcpy(k.abyKey, &kTFEOrdBuySellTickDataMarch, 4);
    k.byMonth = 3;
    k.byDay = 5;
    auto* m = m_pStore->pGetEntity()->pGetBuySellTickManager();
    // Opens the March 5 list beforehand, so that the store keeps the tick which arrives by packet
    // below.
    m->pAcquireTicks(k);
    m->vReleaseTicks(k);
    // The contract's order totals: 總委買筆 11, 總委買量 22, 總委賣筆 33,
    // 總委賣量 44 (and 總成交量 55) ..
    vSend(P(2313, kTFEOrdBuySellTickDataMarch).d(11).d(22).d(33).d(44).d(55).v);
    // .. then the server's order count record of 09:00:00 (a "|" packet of
    // code 50001 holding a 0x941 record of kind 5), which the packet shell
    // completes with the totals and the kernel files as an order tick.
    Bytes v{'|', 0x51, 0xC3, 0x85, 0x41, 0x09, 0x63, 0x00, 0x00, 0x94, 2};
    // Each field is appended as its encoded id followed by its encoded value, both of variable
    // length, so only the returned number of bytes is copied. The time is sent as 79200, which the
    // layout shows as 79200 - 46800 = 32400, or 09:00:00.
    for (auto [pszName, iValue] : {std::pair<const char*, int32_t>{"成交時間", 32400 + 46800}, {"成交筆數", 0}}) {
        uint8_t id[4], a[5];
        const int32_t n = iEncodeFieldId(iDyFieldId(pszName), id), j = iEncodeDyInt32(iValue, a);
        v.insert(v.end(), id, id + n);
        v.insert(v.end(), a, a + j);
    }
    vSend(v);
    auto p = pTicks(tTFEOrdBuySellTickDataKey(0x63, 0, 0x94));
    p->vLock();
    ASSERT_EQ(p->iGetCount(), 1);
    N_ApKernel::C_TickStructInfo& rLayout = *m_pView->pGetTickStructInfo();
    const struct {
        const char* pszItem;
        int32_t iWant;
    } kCases[] = {{"時間", 32400},      {"累計委買筆數", 11}, {"累計委賣筆數", 33}, {"累計委買口數", 22},
                  {"累計委賣口數", 44}, {"委買價", 0},        {"成交量", 0}};
    // The totals arrive as buy count, buy lots, sell count, sell lots, but the table lists both
    // counts first. The 55 of the traded total must not appear as the tick's volume.
    for (const auto& c : kCases) {
        const int i = rLayout.iGetIndexByName(c.pszItem);
        // Stops on an unknown name before its negative index reaches pGetItem.
        ASSERT_GE(i, 0) << c.pszItem;
        EXPECT_EQ(rLayout.pGetItem(i)->iGetInt32(p.get(), 0), c.iWant) << c.pszItem;
    }
    p->vUnlock();
}

TEST_F(OrdBuySellTicks, TheSameDayKindOfANightSessionStartsInTheCalendarDayOfTheLastTrade) {
    // Night hours are needed here: without them the same-day kind falls back to today's kind, as
    // the first test shows.
    vStart(true);
    // The near pseudo key, whose trading hours the window takes, is mapped.
    m_oClock.m_dwTick += 10001;
    m_pStore->vRoutine();
    auto p = pTicks(tTFEOrdBuySellTickDataKey(0x63, 0, 0x94), "同日TICK");
    EXPECT_EQ(p->sGetRange(), "同日TICK");
    // The last trade's time is 60300: the day from 0, in the ticks' "time
    // less 46800" scale [-28800, 57599], found across both lists; the
    // ticks after it are not cut.
    vAdd(3, 4, 0, 18000 - 1);
    // 18000 - 46800 = -28800 is the window's first second and is kept; the tick at 17999 is one
    // second early and is dropped.
    vAdd(3, 4, 1, 18000);
    vAdd(3, 5, 0, 104399);
    vAdd(3, 5, 1, 104400);
    EXPECT_TRUE(p->bHasChanged());
    EXPECT_EQ(vTimes(*p), (std::vector<int32_t>{18000, 104399, 104400}));
}

TEST_F(OrdBuySellTicks, TheBackFillRequestNamesTheContractTheRangeAndTheTradeDate) {
    vStart();
    // Returns the request's bytes, or an empty vector when no request was made. The length cell is
    // checked only when there is a structure.
    auto vBytes = [](T_TFEOrdBuySellTickData& d, const char* pszRange) {
        C_DataSetTable t;
        d.vMakeBackFillRequest(pszRange, t);
        int n = 0;
        const uint8_t* p = t.tBegin().tGetCell("補Tick封包結構").pGetBinary(n);
        if (n) {
            EXPECT_EQ(t.tBegin().tGetCell("結構長度").lGetInt32(), 22);
        }
        return Bytes(p, p + n);
    };
    auto p = pTicks(tTFEOrdBuySellTickDataKey(0x63, 0, 0x94));
    // After 0x5D and the key, the numbers are little-endian: first tick 100 at byte 10, last tick
    // 0x02BB = 699 at byte 14, and the date 0x0131 = 305, month times 100 plus day, at byte 18.
    // 100 to 699 is 600 ticks, one back-fill batch.
    const Bytes vWant{0x5D, 0x63, 0, 0, 0x94, 0, 0, 0, 0, 0, 100, 0, 0, 0, 0xBB, 0x02, 0, 0, 0x31, 0x01, 0, 0};
    EXPECT_EQ(vBytes(*p, "100,699"), vWant);
    // Only a pair of numbers makes a request; one, three or none leave the cell empty.
    for (const char* psz : {"100", "1,2,3", ""}) EXPECT_TRUE(vBytes(*p, psz).empty()) << psz;
    // The previous day's kind asks for the previous trade date (304).
    auto pBefore = pTicks(tTFEOrdBuySellTickDataKey(0x63, 0, 0x94), "前日TICK");
    // A start of -1 is passed on as it is, so its low byte is 0xFF.
    const Bytes v = vBytes(*pBefore, "-1,-1");
    ASSERT_EQ(v.size(), 22u);
    EXPECT_EQ(v[10], 0xFF);
    EXPECT_EQ(v[18] | v[19] << 8, 304);
}

// The range text ends up in the Command cell, while TickName holds the fixed name of the tick
// kind.
TEST_F(OrdBuySellTicks, ADescriptionAddsTheKeyTheNameAndTheKind) {
    vStart();
    auto p = pTicks(tTFEOrdBuySellTickDataKey(0x63, 0, 0x94), "雙日TICK");
    C_DataSet ds;
    p->vDescribe(ds);
    C_DataSetTable* t = ds.pFindTable("C_Tick");
    ASSERT_NE(t, nullptr);
    C_DataSetRow r = t->tBegin();
    EXPECT_EQ(r.tGetCell("strKey").sGetString(), T_StockInfoKeys::sKeyText(tTFEOrdBuySellTickDataKey(0x63, 0, 0x94)));
    EXPECT_EQ(r.tGetCell("TickName").sGetString(), "期貨委買賣量");
    EXPECT_EQ(r.tGetCell("Command").sGetString(), "雙日TICK");
}

}  // namespace
