// The spread kernel "價差": its own table of the kind-150 rows of the '|'
// packets, its key list by the commodity row's trade date, the layout that
// takes the price offset off in its int reads only, the spread ticks and
// the clears.
#include "markets/futures/PriceDifferenceData.h"
#include "markets/futures/PriceDifferenceKernel.h"

#include "FuturesTestPackets.h"
#include "support/FuturesTestRoot.h"
#include "decode/SecondsCount.h"
#include "foundation/Channel.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "kernel/CurStatus.h"
#include "kernel/CurStatusStructInfo.h"
#include "kernel/CurStatusStructItem.h"
#include "kernel/Data.h"
#include "kernel/TickStructInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace N_ApKernel::N_Kernel;
using N_FuturesTest::tKey;
using N_MisTest::P;
using Bytes = std::vector<uint8_t>;

namespace {

constexpr uint32_t kRow = 0u | 0x96u << 24;             // the TX spreads' commodity row
constexpr uint32_t kSpread = 0x63u | 0x96u << 24;       // the March/April spread
constexpr uint32_t kOther = 0x64u | 0x96u << 24;        // the April/May spread
constexpr uint32_t kFuture = 0x63u | 0x94u << 24;       // a TAIEX future
constexpr int32_t kOffset = 100000000;

// The day of a spread row: trade date (month, day), texts, exchange id;
// no limits, so its reference stays 0.
std::vector<Bytes> vSpreadDay(uint32_t k, uint8_t byMonth, uint8_t byDay, const char* pszId = "TXHJ6") {
    return {P(2319, k).d(0).d(0).d(30000).d(0).d(0).d(kOffset).b(3).b(12).w(0).b(byMonth).b(byDay).v,
            P(322, k).b(0x08).b(0).b(0).b(0).b(0).z("TXS0304").z("台指03/04").v, P(422, k).z(pszId).v};
}

// A trade: price, volume, time (seconds count), total, sequence, date.
Bytes oTrade(uint32_t k, int32_t iPrice, int32_t iTime, int32_t iSequence, uint8_t byMonth = 3, uint8_t byDay = 16) {
    return P(2319, k).d(iPrice).d(2).d(iTime).d(10).d(1).d(0).d(iSequence).b(byMonth).b(byDay).v;
}

class PriceDifferenceKernelTest : public C_FuturesTestRoot, public ::testing::Test {
protected:
    void vStart(const char* pszMode = "讀寫") {
        m_pKernel = std::make_unique<C_PriceDifferenceKernel>(pszMode, pszMode);
        ASSERT_TRUE(m_pKernel->bInitial("CUR_PD.DAT", ".\\TICK"));
        ASSERT_GE(m_oSend.iOpenBroadcaster("RIKernelPacket"), 0);
    }
    void TearDown() override {
        m_oSend.vClose();
        m_pKernel.reset();
    }
    // Through the kernel's own listener and its routine.
    void vSend(const Bytes& v) {
        m_oSend.iSend(v.data(), static_cast<int>(v.size()));
        m_pKernel->vRoutine();
    }
    void vSendAll(const std::vector<Bytes>& v) {
        for (const Bytes& b : v) vSend(b);
    }
    std::vector<T_StockInfoKeys> vKeys() {
        std::vector<T_StockInfoKeys> v;
        m_pKernel->vGetAllKeys(v, nullptr, nullptr);
        return v;
    }
    N_ApKernel::C_CurStatusStructInfo& rInfo() { return *m_pKernel->pGetCurStatusStructInfo(); }
    N_ApKernel::T_CurStatusStructItem* pItem(const char* pszName) { return rInfo().pGetItemByName(pszName); }

    std::unique_ptr<C_PriceDifferenceKernel> m_pKernel;
    N_System::N_Channel::C_Channel m_oSend;
};

// The plain kernel entities keep their tables and tick files in a data root
// of their own, never in the working folder.
class PriceDifferenceModes : public C_FuturesTestRoot, public ::testing::Test {};
class PriceDifferenceTicks : public C_FuturesTestRoot, public ::testing::Test {};

TEST_F(PriceDifferenceModes, FollowTheModeTexts) {
    struct T_Case {
        const char* pszMode;
        int32_t iCurStatus, iTick;
        bool bStarts;
    } aCases[] = {{"唯讀", 0, 0, true}, {"讀寫", 1, 1, true}, {"讀", 2, 3, false}, {"", 2, 3, false}};
    for (const T_Case& c : aCases) {
        C_PriceDifferenceKernelEntity e(c.pszMode, c.pszMode);
        EXPECT_EQ(e.iCurStatusMode(), c.iCurStatus) << c.pszMode;
        EXPECT_EQ(e.iTickMode(), c.iTick) << c.pszMode;
        EXPECT_EQ(e.bInitial("CUR_PD.DAT", ".\\TICK"), c.bStarts) << c.pszMode;
    }
}

TEST_F(PriceDifferenceTicks, TimesAreStoredAsTimesOfDayFrom08) {
    // A seconds count of 09:00:05 on a day stores 09:00:05; the difference
    // is taken unsigned, so a count below 46800 wraps.
    const int32_t iNine = static_cast<int32_t>(lDateTimeToSeconds(T_PacketDate{2026, 16, 3}, T_PacketTime{0, 9, 0, 5}));
    struct T_Case {
        int32_t iTime, iStored;
    } aCases[] = {{46800, 28800}, {133200, 28800}, {60300, 42300}, {iNine, 32405}, {46799, 52095}};
    for (const T_Case& c : aCases) EXPECT_EQ(C_PriceDifferenceKernelEntity::iStoredTime(c.iTime), c.iStored) << c.iTime;
}

TEST_F(PriceDifferenceKernelTest, KeepsOnlyTheSpreadRowsAndListsThoseOfTheCommodityRowsDay) {
    vStart();
    // A future, a 'Z' packet: nothing of them stays.
    for (const Bytes& v : N_FuturesTest::vContractDay(kFuture, "TX", "台指", "TXFC6")) vSend(v);
    vSend({'Z', 0, 0, 0, 1, 2, 3, 4});
    EXPECT_EQ(m_pKernel->pFindRow(tKey(0x63, 0, 0x94)), nullptr);
    EXPECT_FALSE(m_pKernel->bHasCommodity(tKey(0x63, 0, 0x94)));
    EXPECT_TRUE(vKeys().empty());
    // Before the commodity row every spread is listed; then only those of its day.
    vSendAll(vSpreadDay(kSpread, 3, 16));
    vSendAll(vSpreadDay(kOther, 3, 13));
    EXPECT_EQ(vKeys(), (std::vector<T_StockInfoKeys>{tKey(0x63, 0, 0x96), tKey(0x64, 0, 0x96)}));
    vSendAll(vSpreadDay(kRow, 3, 16, "TXS"));
    EXPECT_EQ(vKeys(), std::vector<T_StockInfoKeys>{tKey(0x63, 0, 0x96)});
    EXPECT_TRUE(m_pKernel->bHasCommodity(tKey(0x64, 0, 0x96)));
    EXPECT_FALSE(m_pKernel->bHasCommodity(tKey(0x64, 0, 0x94)));
    // A withdrawn spread is not listed, and goes at teardown.
    vSend(P(422, kSpread).z("------").v);
    EXPECT_TRUE(vKeys().empty());
    m_pKernel.reset();
    vStart();
    EXPECT_EQ(m_pKernel->pFindRow(tKey(0x63, 0, 0x96)), nullptr);
    EXPECT_NE(m_pKernel->pFindRow(tKey(0x64, 0, 0x96)), nullptr);  // saved in CUR_PD.DAT and read again
}

TEST_F(PriceDifferenceKernelTest, TheLayoutTakesTheOffsetOffInItsReadsOnly) {
    vStart();
    vSendAll(vSpreadDay(kSpread, 3, 16));
    vSend(P(2311, kSpread).d(kOffset - 100).d(kOffset - 105).d(0).d(0).d(0).d(5).d(6).d(7).d(8).d(9).v);
    vSend(oTrade(kSpread, kOffset + 250, 60300, 0));
    EXPECT_EQ(rInfo().iGetItemCount(), C_PriceDifferenceCurStatusStructInfo::kFieldCount);
    N_ApKernel::C_CurStatus h;
    h.vAttach(m_pKernel.get(), tKey(0x63, 0, 0x96));
    ASSERT_TRUE(h.bIsReady());
    struct T_Case {
        const char* pszItem;
        int32_t iValue, iStored;
    } aCases[] = {{"成交價", 250, kOffset + 250}, {"開盤價", 250, kOffset + 250}, {"委買價一", -100, kOffset - 100},
                  {"委買價二", -105, kOffset - 105}, {"委買價三", -kOffset, 0}, {"參考價", -kOffset, 0},
                  {"前交易日參考價", 0, kOffset}, {"現成交量", 2, 2}, {"委買量一", 5, 5},
                  {"最後成交時間", 60300, 60300}, {"交易日月份", 3, 3}, {"交易日日期", 16, 16}};
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszItem);
        EXPECT_EQ(h.iGetInt32ByName(c.pszItem), c.iValue);
        // The data set holds the stored value.
        h.bGetFieldToDataSet(h.iGetIndexByName(c.pszItem));
        EXPECT_EQ(h.rSnapshot().tBegin().tGetCell(c.pszItem).lGetInt32(), c.iStored);
    }
    EXPECT_EQ(h.sGetTextByName("代碼", ""), "TXS0304");
    EXPECT_EQ(h.sGetTextByName("輸入碼", ""), "TXS0304");
    EXPECT_EQ(h.sGetTextByName("名稱", ""), "台指03/04");
    // One trading period for every spread, with a row or without.
    for (uint32_t k : {kSpread, kOther}) {
        std::unique_ptr<N_ApKernel::T_Data> p(m_pKernel->pNewCurStatusData(tKey(static_cast<uint8_t>(k), 0, 0x96)));
        C_DataSetTable t;
        pItem("開收盤時間")->vGetTable(p.get(), t);
        ASSERT_TRUE(t.tBegin().bIsValid());
        EXPECT_EQ(t.tBegin().tGetCell("開盤時間").lGetInt32(), 31500);
        EXPECT_EQ(t.tBegin().tGetCell("收盤時間").lGetInt32(), 49500);
        C_DataSetRow r = t.tBegin();
        ++r;
        EXPECT_FALSE(r.bIsValid());
    }
}

TEST_F(PriceDifferenceKernelTest, ARowWithAReferenceOrWithoutAPriceReadsNothing) {
    vStart();
    vSendAll(vSpreadDay(kSpread, 3, 16));
    vSend(oTrade(kSpread, kOffset + 250, 60300, 0));
    N_ApKernel::C_CurStatus h;
    h.vAttach(m_pKernel.get(), tKey(0x63, 0, 0x96));
    EXPECT_EQ(h.iGetInt32ByName("成交價"), 250);
    vSend(P(2309, kSpread).d(kOffset + 300).d(kOffset + 200).d(kOffset + 100).v);
    EXPECT_FALSE(h.bIsReady());
    EXPECT_EQ(h.iGetInt32ByName("成交價"), 0);
    EXPECT_EQ(h.iGetInt32ByName("總成交量"), 0);
    vSend(P(2309, kSpread).d(0).d(0).d(0).v);
    EXPECT_EQ(h.iGetInt32ByName("成交價"), 250);
    vSend(oTrade(kSpread, -999999999, 60400, 1));
    EXPECT_FALSE(h.bIsReady());
}

TEST_F(PriceDifferenceKernelTest, TicksOfTheRowsTradeDateReadWithoutTheOffset) {
    vStart();
    vSendAll(vSpreadDay(kSpread, 3, 16));
    std::unique_ptr<N_ApKernel::T_TickData> p(m_pKernel->pNewTickData(tKey(0x63, 0, 0x96), nullptr));
    ASSERT_NE(p, nullptr);
    p->vSetRange("雙日TICK");  // a spread has one day whatever is asked
    p->vLock();
    p->vUnlock();
    // Each packet's tick is in the store when the packet is through.
    vSend(oTrade(kSpread, kOffset + 250, 60300, 0));
    vSend(oTrade(kSpread, kOffset, 60310, 1));
    vSend(oTrade(kSpread, kOffset - 40, 60320, 2));
    vSend(oTrade(kSpread, INT32_MIN + 5, 60330, 3));  // a price the offset cannot take off
    EXPECT_TRUE(p->bHasChanged());
    p->vLock();
    ASSERT_EQ(p->iGetCount(), 4);
    N_ApKernel::C_TickStructInfo& t = *m_pKernel->pGetTickStructInfo();
    auto iAt = [&](const char* pszItem, int i) { return t.pGetItem(t.iGetIndexByName(pszItem))->iGetInt32(p.get(), i); };
    EXPECT_EQ(iAt("時間", 0), 42300);
    EXPECT_EQ(iAt("成交價", 0), 250);
    EXPECT_EQ(iAt("成交價", 1), 0);
    EXPECT_EQ(iAt("成交價", 2), -40);
    EXPECT_EQ(iAt("成交量", 2), 2);
    EXPECT_EQ(iAt("成交價", 3), INT32_MIN);
    EXPECT_EQ(iAt("成交價", 4), -kOffset);  // past the end: the zero tick
    EXPECT_FALSE(p->bHasTickAt(4));
    p->vUnlock();
    // A new trade date: the list of that day (none yet).
    vSendAll(vSpreadDay(kSpread, 3, 17));
    EXPECT_TRUE(p->bHasChanged());
    p->vLock();
    EXPECT_EQ(p->iGetCount(), 0);
    p->vUnlock();
}

// The ticks follow the row's trade date: a new date is told once, and only
// while the row reads, the list then opened again empty (-1: the count is
// not looked at).
TEST_F(PriceDifferenceKernelTest, TheTicksFollowTheTradeDateTheRowTellsWhileItReads) {
    vStart();
    vSendAll(vSpreadDay(kSpread, 3, 16));
    std::unique_ptr<N_ApKernel::T_TickData> p(m_pKernel->pNewTickData(tKey(0x63, 0, 0x96), nullptr));
    ASSERT_NE(p, nullptr);
    p->vLock();
    p->vUnlock();
    const Bytes oReference = P(2309, kSpread).d(kOffset + 300).d(kOffset + 200).d(kOffset + 100).v;
    const Bytes oNoReference = P(2309, kSpread).d(0).d(0).d(0).v;
    struct T_Step {
        const char* pszWhat;
        std::vector<Bytes> vPackets;
        bool bChanged;
        int iCount;
    } aSteps[] = {
        {"a trade of the day", {oTrade(kSpread, kOffset + 250, 60300, 0)}, true, 1},
        {"nothing new", {}, false, 1},
        {"the same date again", vSpreadDay(kSpread, 3, 16), false, 1},
        {"a second trade", {oTrade(kSpread, kOffset + 260, 60310, 1)}, true, 2},
        {"a reference, then the next day", {oReference, vSpreadDay(kSpread, 3, 17)[0]}, false, 2},
        {"still no reading row", {}, false, 2},
        {"the row reads again: its new day", {oNoReference}, true, 0},
        {"told once", {}, false, 0},
        {"a trade of the new day", {oTrade(kSpread, kOffset + 270, 60320, 2, 3, 17)}, true, -1},
        {"a new month, the same day", vSpreadDay(kSpread, 4, 17), true, 0},
        {"a new day, the same month", vSpreadDay(kSpread, 4, 18), true, 0},
        {"a trade of that day", {oTrade(kSpread, kOffset + 280, 60330, 3, 4, 18)}, true, -1},
        {"nothing after it", {}, false, -1},
    };
    for (const T_Step& s : aSteps) {
        SCOPED_TRACE(s.pszWhat);
        vSendAll(s.vPackets);
        EXPECT_EQ(p->bHasChanged(), s.bChanged);
        if (s.iCount < 0) continue;
        p->vLock();
        EXPECT_EQ(p->iGetCount(), s.iCount);
        p->vUnlock();
    }
    // A copy keys its ticks by the date of the moment it is made: nothing
    // new to tell, a new day told.
    std::unique_ptr<N_ApKernel::T_TickData> q(p->pClone());
    q->vLock();
    q->vUnlock();
    EXPECT_FALSE(q->bHasChanged());
    vSendAll(vSpreadDay(kSpread, 4, 19));
    EXPECT_TRUE(q->bHasChanged());
    q->vLock();
    EXPECT_EQ(q->iGetCount(), 0);
    q->vUnlock();
}

TEST_F(PriceDifferenceTicks, AQueuedTickIsStoredOrDroppedByItsPriceFlagsAndDate) {
    C_PriceDifferenceKernelEntity e("讀寫", "讀寫");
    ASSERT_TRUE(e.bInitial("", ".\\TICK-PD-TEST"));
    struct T_Case {
        int32_t iPrice;
        uint8_t byFlags, byMonth, byDay;
        bool bStored;
    } aCases[] = {{kOffset + 5, 0x80, 3, 16, true},  {0, 0x80, 3, 16, false},        {kOffset, 0xC0, 3, 16, false},
                  {kOffset, 0x00, 3, 0, false},      {kOffset, 0x00, 3, 16, true},   {kOffset, 0x80, 0, 0, false}};
    for (const T_Case& c : aCases) {
        T_MisTickNotice n{};
        n.iPrice = c.iPrice;
        n.byFlags = c.byFlags;
        n.byTradeMonth = c.byMonth;
        n.byTradeDay = c.byDay;
        n.dwKey = kSpread;
        EXPECT_EQ(e.bStoreTick(n), c.bStored) << c.iPrice << "/" << int(c.byFlags) << "/" << int(c.byDay);
    }
}

TEST_F(PriceDifferenceKernelTest, AManualClearEmptiesTheTableAPlainOneOnlyBroadcasts) {
    vStart();
    N_System::N_Channel::C_Channel reload;
    ASSERT_GE(reload.iOpenListener("需要重新Reload的Kernel"), 0);
    vSendAll(vSpreadDay(kSpread, 3, 16));
    vSend(oTrade(kSpread, kOffset + 250, 60300, 0));
    N_ApKernel::C_CurStatus h;
    h.vAttach(m_pKernel.get(), tKey(0x63, 0, 0x96));
    m_pKernel->vReceiveClearMessage("清盤");
    ASSERT_TRUE(reload.bHasMessage());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(reload.pFrontData()), size_t(reload.iFrontSize())),
              std::string("台灣價差", sizeof "台灣價差"));
    reload.vPopFront();
    EXPECT_EQ(vKeys().size(), 1u);
    m_pKernel->vReceiveClearMessage("手動清盤");
    EXPECT_TRUE(reload.bHasMessage());
    EXPECT_TRUE(vKeys().empty());
    // The handle's row went with the table: it reads nothing, and the
    // spread's next day fills it again.
    EXPECT_FALSE(h.bIsReady());
    EXPECT_EQ(h.iGetInt32ByName("成交價"), 0);
    vSendAll(vSpreadDay(kSpread, 3, 16));
    vSend(oTrade(kSpread, kOffset + 260, 60400, 1));
    EXPECT_EQ(h.iGetInt32ByName("成交價"), 260);
    reload.vClose();
}

TEST_F(PriceDifferenceKernelTest, TeardownKeepsTheDayFoldersOfTheSpreadsDatesOnceThereAreSeven) {
    namespace fs = std::filesystem;
    for (int iFolders : {6, 7}) {
        SCOPED_TRACE(iFolders);
        const fs::path tick = fs::path(m_sRoot) / "TICK";
        fs::remove_all(tick);
        const char* const kNames[] = {"0312", "0316", "0301", "0302", "0303", "0304", "0305"};
        for (int i = 0; i < iFolders; ++i) fs::create_directories(tick / kNames[i]);
        vStart();
        vSendAll(vSpreadDay(kSpread, 3, 16));  // previous trade date March 12
        m_pKernel.reset();
        m_oSend.vClose();
        EXPECT_TRUE(fs::exists(tick / "0312"));
        EXPECT_TRUE(fs::exists(tick / "0316"));
        EXPECT_EQ(fs::exists(tick / "0301"), iFolders < 7);
        EXPECT_EQ(fs::exists(tick / "0305"), false);  // never made with six
    }
}

}  // namespace
