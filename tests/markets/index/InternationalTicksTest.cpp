// The tick notices of the world-index and exchange-rate kernels: their
// validity rules, the tick-size notices, the pass length and the amounts;
// the tick data of the four day kinds, the tick layouts and the back-fill
// request.
#include "GlobalKernelFixture.h"

#include "decode/SecondsCount.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "kernel/TickStructInfo.h"
#include "markets/index/InternationalTickData.h"

using namespace N_ApKernel::N_Kernel;
using N_System::N_Channel::C_Channel;

namespace {

// The two trade days are three calendar days apart, so the previous one can't be had by
// subtracting a day; the messages carry it in field 45 or 46.
constexpr int32_t kToday = 20260316, kYesterday = 20260313;

// Turns a yyyymmdd number and a time of day into the seconds count sent in field 50. The packet
// structs are filled in their own member order, day before month and minute before hour: 20260316
// gives 2026, 16, 3. Swapping a pair would still compile and give another moment.
int32_t iAt(int iYmd, int iHour, int iMinute = 0) {
    const T_PacketDate d{iYmd / 10000, static_cast<uint8_t>(iYmd % 100), static_cast<uint8_t>(iYmd / 100 % 100)};
    return static_cast<int32_t>(lDateTimeToSeconds(d, T_PacketTime{static_cast<uint8_t>(iMinute),
                                                                    static_cast<uint8_t>(iHour), 0, 0}));
}

template <typename Kernel>
class C_TickFixture : public C_GlobalKernelFixture<Kernel> {
protected:
    void SetUp() override {
        // The channel's name comes from the entity's texts, so the kernel is set up and started
        // before the channel opens.
        C_GlobalKernelFixture<Kernel>::SetUp();
        this->vStart();
        m_oNotice.iOpenBroadcaster(this->rEntity().rTexts().pszTickNotify);
    }
    void vNotice(const T_Bytes& v) { m_oNotice.iSend(v.data(), static_cast<int>(v.size())); }
    // Type 3 is a real-time tick, 4 a back-filled one. iNumber goes in field 48 and is the tick's
    // place in its day's list, counted from 0. iDate is the trade day that picks the list; iTime
    // may lie on another calendar day.
    T_Bytes oTick(int iType, const std::string& sID, int32_t iNumber, int32_t iDate, int32_t iTime, int32_t iPrice) {
        return oMessage(iType, this->iTable(), sID,
                        {tInt(45, iDate), tInt(48, iNumber), tInt(50, iTime), tInt(7, iPrice), tInt(8, 10)});
    }
    // The ticks now held for the ID on a date, through the kernel's manager.
    std::vector<typename Kernel::T_Entity::T_Tick> vTicks(const std::string& sID, int32_t iDate) {
        auto* pManager = this->rEntity().pTickManager();
        // The key is made from the ID, the month and the day, without the year: 20260316 gives 3
        // and 16.
        const auto k = tMakeGlobalTickKey<typename Kernel::T_Entity::T_Key>(
            sID.c_str(), static_cast<uint8_t>(iDate / 100 % 100), static_cast<uint8_t>(iDate % 100));
        pManager->vFlush();
        const auto* p = pManager->pAcquireTicks(k);
        // Copied before the release, because the list belongs to the manager and is held just
        // between acquire and release. A null list reads as no ticks.
        auto v = p ? *p : std::vector<typename Kernel::T_Entity::T_Tick>{};
        pManager->vReleaseTicks(k);
        return v;
    }
    // Gives the key a list in memory, so that the manager keeps what is added.
    void vWatch(const std::string& sID, int32_t iDate) {
        auto* pManager = this->rEntity().pTickManager();
        const auto k = tMakeGlobalTickKey<typename Kernel::T_Entity::T_Key>(
            sID.c_str(), static_cast<uint8_t>(iDate / 100 % 100), static_cast<uint8_t>(iDate % 100));
        pManager->pAcquireTicks(k);
        pManager->vReleaseTicks(k);
    }

    C_Channel m_oNotice;
};
using InternationalTicks = C_TickFixture<C_InternationalKernel>;
using GlobalForeignExchangeTicks = C_TickFixture<C_GlobalForeignExchangeKernel>;

// One bad notice and the start of the log line it must cause. pszName becomes part of the test's
// name, so it must be unique and made of letters and digits.
struct T_RejectCase {
    const char* pszName;
    T_Bytes vNotice;
    const char* pszLog;
};

// Each case breaks one rule and keeps its other fields good, so the log line can be tied to that
// rule. Month and day are cut from the number: 20261316 gives 13 and 16, 20260300 gives 3 and 0. A
// missing field reads as 0, which is why NoDate is logged as [0][0][0] and a tick without field 50
// as T[0].
std::vector<T_RejectCase> vRejectCases() {
    const T_Bytes wide = {0x04, 0x00, 0x00, 0x00, 0x00, 0x01};
    auto tick = [](int iType, std::vector<T_Value> v) { return oMessage(iType, 0x630, "DJI", v); };
    const T_Value price = tInt(7, 100), count = tInt(48, 3), time = tInt(50, iAt(kToday, 10));
    // A bad time is logged with 即時 for type 3 and 回補 for type 4. Year1968 does carry a time, but
    // one too early to be accepted, and gets the line with the time spelled out.
    return {
        {"EmptyId", oMessage(3, 0x630, "", {tInt(45, kToday), time}),
         "@@@@@@ C_InternationalKernelEntity: vProcessTickNotifyQueue() DyNotify有問題!! "},
        {"DateNot32Bit", tick(3, {{45, wide}, time}), "[InterFut Kernel]Tick[DJI]收到不合法交易日[GF_Int32_ERROR]"},
        {"Month13", tick(3, {tInt(45, 20261316), time}), "[InterFut Kernel]Tick[DJI]收到不合法交易日[20261316][13][16]"},
        {"NoDate", tick(3, {time}), "[InterFut Kernel]Tick[DJI]收到不合法交易日[0][0][0]"},
        {"DayZero", tick(4, {tInt(45, 20260300), time}), "[InterFut Kernel]Tick[DJI]收到不合法交易日[20260300][3][0]"},
        {"RealtimeTimeZero", tick(3, {tInt(45, kToday), count, price}),
         "[InterFut Kernel]即時Tick收到不合法的Tick[DJI]TC[3]T[0]O[0]H[0]L[0]C[100]V[0]A[0]"},
        {"BackFillTimeZero", tick(4, {tInt(45, kToday), count, price}),
         "[InterFut Kernel]回補Tick收到不合法的Tick[DJI]TC[3]T[0]O[0]H[0]L[0]C[100]V[0]A[0]"},
        {"Year1968", tick(3, {tInt(45, kToday), count, tInt(50, iAt(19681231, 10, 5))}),
         "[InterFut Kernel]即時Tick收到不合法的Tick[DJI] TradeDay[0316] Count[3] Time[19681231 10:5:0]"},
    };
}

class InternationalTickRejection : public InternationalTicks, public ::testing::WithParamInterface<T_RejectCase> {};

// Hands the bytes straight to the handler, without channel or queue, so that the return value can
// be checked too. The capture must exist before the call, or the line would be missed.
TEST_P(InternationalTickRejection, IsLoggedAndStoresNothing) {
    C_TraceCapture trace;
    const T_Bytes& v = GetParam().vNotice;
    EXPECT_FALSE(rEntity().bHandleTickNotice(v.data(), static_cast<int32_t>(v.size())));
    EXPECT_TRUE(trace.bHasLineStarting(GetParam().pszLog));
    EXPECT_TRUE(vTicks("DJI", kToday).empty());
}

INSTANTIATE_TEST_SUITE_P(Rules, InternationalTickRejection, ::testing::ValuesIn(vRejectCases()),
                         [](const auto& i) { return std::string(i.param.pszName); });

// Number 1 is sent before number 0, yet number 0 comes first in the list: field 48 decides the
// place, not arrival or type. The decimal 250 with two places becomes the amount 2.5.
TEST_F(InternationalTicks, RealtimeAndBackFillTicksAreFiledByTheirNumbers) {
    vWatch("DJI", kToday);
    vNotice(oMessage(3, 0x630, "DJI",
                     {tInt(45, kToday), tInt(48, 1), tInt(50, iAt(kToday, 9)), tInt(4, 10), tInt(5, 12), tInt(6, 9),
                      tInt(7, 11), tInt(8, 5), {52, oDecimal(250, 2)}}));
    vNotice(oTick(4, "DJI", 0, kToday, iAt(kToday, 8, 59), 10));
    rEntity().vProcessTickNotifyQueue();
    const auto v = vTicks("DJI", kToday);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].iPrice, 10);
    EXPECT_EQ(v[1].iTime, iAt(kToday, 9));
    EXPECT_EQ(v[1].iOpen, 10);
    EXPECT_EQ(v[1].iHigh, 12);
    EXPECT_EQ(v[1].iLow, 9);
    EXPECT_EQ(v[1].llVolume, 5);
    EXPECT_DOUBLE_EQ(v[1].dAmount, 2.5);
}

// A type 11 notice states in field 48 how many ticks the day should have. Size 0 clears the three
// ticks stored before. Size 120 makes the list 120 long, and its last place, index 119, gets the
// price, time and volume of the ID's current record.
TEST_F(InternationalTicks, TickSizeZeroEmptiesAndASizeReAddsTheLastTickFromTheRecord) {
    vWatch("DJI", kToday);
    for (int i = 0; i < 3; ++i) vNotice(oTick(3, "DJI", i, kToday, iAt(kToday, 9, i), 100 + i));
    rEntity().vProcessTickNotifyQueue();
    ASSERT_EQ(vTicks("DJI", kToday).size(), 3u);

    C_TraceCapture trace;
    vNotice(oMessage(11, 0x630, "DJI", {tInt(45, kToday), tInt(48, 0)}));
    rEntity().vProcessTickNotifyQueue();
    EXPECT_TRUE(vTicks("DJI", kToday).empty());
    EXPECT_TRUE(trace.bHasLineStarting("[InterFut Kernel]縮Tick機制 ID[DJI]NotifyTickSize[0]"));
    EXPECT_TRUE(trace.bHasLineStarting("[InterFut Kernel]縮Tick機制 清空Tick"));

    // The record goes through the pump and the size notice through the tick queue. The record must
    // be updated first, since the re-added tick is read from it.
    vSend(oMessage(1, 0x630, "DJI", {tInt(45, kToday), tInt(50, iAt(kToday, 11)), tInt(7, 555), tInt(8, 9)}));
    rEntity().rPump().vProcess();
    vNotice(oMessage(11, 0x630, "DJI", {tInt(45, kToday), tInt(48, 120)}));
    // NONE has no record to take a tick from, which causes the 取Cur失敗 line and leaves DJI's list
    // as it is.
    vNotice(oMessage(11, 0x630, "NONE", {tInt(45, kToday), tInt(48, 120)}));
    rEntity().vProcessTickNotifyQueue();
    const auto v = vTicks("DJI", kToday);
    ASSERT_EQ(v.size(), 120u);
    EXPECT_EQ(v[119].iPrice, 555);
    EXPECT_EQ(v[119].iTime, iAt(kToday, 11));
    EXPECT_EQ(v[119].llVolume, 9);
    EXPECT_TRUE(trace.bHasLineStarting("[InterFut Kernel]縮Tick機制 取Cur失敗"));
}

// The record has a date and a price but no field 50, so it has no time to give the tick. The clock
// supplies one, and a log line tells of it.
TEST_F(InternationalTicks, TickSizeOfARecordWithoutATimeTakesTheClock) {
    vWatch("SPX", kToday);
    vSend(oMessage(1, 0x630, "SPX", {tInt(45, kToday), tInt(7, 42)}));
    rEntity().rPump().vProcess();
    C_TraceCapture trace;
    vNotice(oMessage(11, 0x630, "SPX", {tInt(45, kToday), tInt(48, 1)}));
    rEntity().vProcessTickNotifyQueue();
    const auto v = vTicks("SPX", kToday);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].iTime, iAt(kToday, 10, 30)) << "the clock's 10:30 of the day";
    EXPECT_TRUE(trace.bHasLineStarting("[InterFut Kernel]縮Tick機制 取系統時間"));
}

// The limit is looked at after a tick is stored, so the 501st notice still gets in and the other
// 99 wait in the queue for the next call. A caller that needs them all must call again.
TEST_F(InternationalTicks, APassEndsOnceATickIsStoredAfterFiveHundredNotices) {
    vWatch("DJI", kToday);
    for (int i = 0; i < 600; ++i) vNotice(oTick(3, "DJI", i, kToday, iAt(kToday, 9) + i, 100));
    rEntity().vProcessTickNotifyQueue();
    EXPECT_EQ(vTicks("DJI", kToday).size(), 501u);
    rEntity().vProcessTickNotifyQueue();
    EXPECT_EQ(vTicks("DJI", kToday).size(), 600u);
}

// The same load as for the international kernel, but here a single call takes all 600 notices.
TEST_F(GlobalForeignExchangeTicks, APassDrainsTheWholeQueue) {
    vWatch("USD", kToday);
    for (int i = 0; i < 600; ++i) vNotice(oTick(3, "USD", i, kToday, iAt(kToday, 9) + i, 100));
    rEntity().vProcessTickNotifyQueue();
    EXPECT_EQ(vTicks("USD", kToday).size(), 600u);
}

// One unit for every stored exchange-rate amount, the re-added tick's
// too: the mantissa as sent.
TEST_F(GlobalForeignExchangeTicks, AmountsKeepTheMantissaInEveryTick) {
    vWatch("USD", kToday);
    const T_Value amount{52, {0x25, 0x39, 0x30}};  // 123.45 as 12345 with two decimals
    // Makes sure the hand-written bytes form one whole value, so that a wrong amount below can't
    // come from a malformed message.
    ASSERT_EQ(iDyValueSize(amount.vBytes.data()), 3);
    vNotice(oMessage(3, 0x400, "USD", {tInt(45, kToday), tInt(48, 0), tInt(50, iAt(kToday, 9)), amount}));
    vSend(oMessage(1, 0x400, "USD", {tInt(45, kToday), tInt(50, iAt(kToday, 9, 1)), amount}));
    rEntity().rPump().vProcess();
    // With one tick stored, size 2 puts the record's tick at index 1. The first amount thus comes
    // from a notice and the second from the record.
    vNotice(oMessage(11, 0x400, "USD", {tInt(45, kToday), tInt(48, 2)}));
    rEntity().vProcessTickNotifyQueue();
    const auto v = vTicks("USD", kToday);
    ASSERT_EQ(v.size(), 2u);
    // The unary plus passes the value itself, where EXPECT_EQ would otherwise bind a reference to
    // the struct member.
    EXPECT_EQ(+v[0].llAmount, 12345);
    EXPECT_EQ(+v[1].llAmount, 12345);
}

// ---- tick data --------------------------------------------------------

class InternationalTickData : public InternationalTicks {
protected:
    // The record comes first: it names today, the previous trade day and the trade time 10:00,
    // from which the day kinds choose. The previous day's ticks are filed under 20260313 although
    // their times run from 18:00 on the 15th to 01:09 on the 16th. Prices 1000 to 1009 and 2000 to
    // 2004 tell the days apart and show each tick's number.
    void SetUp() override {
        InternationalTicks::SetUp();
        vSend(oMessage(1, 0x630, "DJI", {tInt(45, kToday), tInt(46, kYesterday), tInt(50, iAt(kToday, 10))}));
        vPass();
        // Ten ticks of the previous trade day, the last four after its
        // midnight; five of today.
        for (int i = 0; i < 10; ++i)
            vNotice(oTick(3, "DJI", i, kYesterday, i < 6 ? iAt(20260315, 18 + i) : iAt(kToday, 1, i), 1000 + i));
        for (int i = 0; i < 5; ++i) vNotice(oTick(3, "DJI", i, kToday, iAt(kToday, 9, i), 2000 + i));
        vPasses();
    }
    // Returns a series that is already open: the range is set first, then the lock, so rows can be
    // read at once. A null kind keeps the default range. The caller owns the object.
    std::unique_ptr<T_InternationalTickData> pData(const char* pszKind) {
        std::unique_ptr<T_InternationalTickData> p(
            static_cast<T_InternationalTickData*>(m_pKernel->pNewTickData(T_NameID{0x630, "DJI"})));
        if (pszKind) p->vSetRange(pszKind);
        p->vLock();
        return p;
    }
    int32_t iPrice(T_InternationalTickData& d, int iRow) {
        return m_pKernel->pGetTickStructInfo()->pGetItem(4)->iGetInt32(&d, iRow);
    }
};

// In the double-day kind rows 0 to 9 are the previous day and 10 to 14 today. A name that is none
// of the kinds stays as the range text but shows today's five ticks.
TEST_F(InternationalTickData, KindsShowTodayThePreviousDayOrBoth) {
    auto a = pData(nullptr);
    EXPECT_EQ(a->sGetRange(), "當日TICK");
    EXPECT_EQ(a->iGetCount(), 5);
    EXPECT_EQ(iPrice(*a, 0), 2000);
    auto b = pData("前日TICK");
    EXPECT_EQ(b->iGetCount(), 10);
    auto c = pData("雙日TICK");
    EXPECT_EQ(c->iGetCount(), 15);
    EXPECT_EQ(iPrice(*c, 9), 1009);
    EXPECT_EQ(iPrice(*c, 10), 2000) << "today's first follows the previous day";
    EXPECT_EQ(iPrice(*c, 15), 0) << "past the end: a zeroed tick";
    auto other = pData("其他");
    EXPECT_EQ(other->sGetRange(), "其他");
    EXPECT_EQ(other->iGetCount(), 5);
}

// Here the range text changes along with the kind, unlike an unknown name, which is kept. The cast
// checks the class behind the text.
TEST_F(InternationalTickData, SameDayWithoutAnOvernightSessionIsToday) {
    auto d = pData("同日TICK");
    EXPECT_EQ(d->sGetRange(), "當日TICK");
    EXPECT_NE(dynamic_cast<T_InternationalTickData::C_TickDataA*>(d->pKind()), nullptr);
}

// The calendar day of the record's trade time (10:00 today) starts with
// the previous trade day's ticks after midnight.
TEST_F(InternationalTickData, SameDayKindStartsAtTheCalendarDayOfTheTradeTime) {
    // Built directly, because asking the series for this kind would give the today kind for this
    // ID. It is attached, then opened, before it is read.
    T_InternationalTickData::C_TickDataD d;
    d.vAttach(m_pKernel.get(), &rEntity(), T_NameID{0x630, "DJI"});
    d.vOpen();
    // Numbers 6 to 9 of the previous trade day have times from 01:06 to 01:09 today, hence price
    // 1006 in row 0. Today's five follow from row 4, and row 9 is past the end.
    ASSERT_EQ(d.iCount(), 4 + 5);
    EXPECT_EQ(d.rTickAt(0).iPrice, 1006);
    EXPECT_EQ(d.rTickAt(4).iPrice, 2000);
    EXPECT_EQ(d.rTickAt(9).iPrice, 0);
    d.vClose();
}

TEST_F(InternationalTickData, ChangeTestSeesNewTicksOnce) {
    auto a = pData(nullptr);
    // The answer is ignored: this call takes up what changed so far, so that the next one must say
    // no.
    a->bHasChanged();
    EXPECT_FALSE(a->bHasChanged());
    // Readers close between reads: the manager merges new ticks then.
    a->vUnlock();
    vNotice(oTick(3, "DJI", 5, kToday, iAt(kToday, 9, 30), 2005));
    vPasses();
    a->vLock();
    EXPECT_TRUE(a->bHasChanged());
    EXPECT_EQ(a->iGetCount(), 6);
    EXPECT_TRUE(a->bHasTickAt(5));
    EXPECT_FALSE(a->bHasTickAt(6));
}

// How items answer in other widths. Volume 5000000000 doesn't fit 32 bits: the Int32 read gives
// 2147483647, not the low bits 705032704, and the Int64 read gives it whole. The amount 2.5 comes
// out as a double, while its Int64 read gives 2147483647. The Int64 read of the time gives 0. A
// caller must therefore pick the getter that fits the item's type.
TEST_F(InternationalTickData, LayoutReadsVolumeAndAmountOnlyInTheirWidths) {
    vNotice(oMessage(3, 0x630, "DJI",
                     {tInt(45, kToday), tInt(48, 5), tInt(50, iAt(kToday, 9, 40)), tInt(8, 5000000000LL),
                      {52, oDecimal(250, 2)}}));
    vPasses();
    auto a = pData(nullptr);
    N_ApKernel::C_TickStructInfo& r = *m_pKernel->pGetTickStructInfo();
    ASSERT_EQ(r.iGetItemCount(), 7);
    EXPECT_EQ(r.pGetItem(5)->sGetType(), "Int64");
    EXPECT_EQ(r.pGetItem(5)->iGetInt32(a.get(), 5), 2147483647);
    EXPECT_EQ(r.pGetItem(5)->llGetInt64(a.get(), 5), 5000000000LL);
    EXPECT_EQ(r.pGetItem(6)->llGetInt64(a.get(), 5), 2147483647);
    EXPECT_DOUBLE_EQ(r.pGetItem(6)->dGetDouble(a.get(), 5), 2.5);
    EXPECT_EQ(r.pGetItem(0)->iGetInt32(a.get(), 5), iAt(kToday, 9, 40));
    EXPECT_EQ(r.pGetItem(0)->llGetInt64(a.get(), 5), 0);
    a->vUnlock();
    EXPECT_EQ(r.pGetItem(0)->iGetInt32(a.get(), 0), 0) << "a kind not open reads zeros";
    // The exchange-rate layout ends with the volume at index 5, held as Int32, so index 6 is valid
    // for the international layout alone.
    C_GlobalForeignExchangeTickStructInfo fx;
    ASSERT_EQ(fx.iGetItemCount(), 6);
    EXPECT_EQ(fx.pGetItem(5)->sGetName(), "成交量");
    EXPECT_EQ(fx.pGetItem(5)->sGetType(), "Int32");
}

// Returns the bytes of the request, or an empty vector if no row was made. They are copied because
// the table they lie in ends with this call.
T_Bytes vBackFill(N_ApKernel::T_TickData& d, const char* pszRange) {
    C_DataSetTable t;
    d.vMakeBackFillRequest(pszRange, t);
    if (!t.pBody() || t.pBody()->iRowCount() == 0) return {};
    C_DataSetRow row = t.tBegin();
    int iSize = 0;
    const uint8_t* p = row.tGetCell("補Tick封包結構").pGetBinary(iSize);
    EXPECT_EQ(row.tGetCell("結構長度").lGetInt32(), iSize);
    return T_Bytes(p, p + iSize);
}

// For a text of two numbers the kind supplies the date and the text the first and last tick. One
// number alone makes no request. Table 0x630 is 1584 in decimal, hence the key 1584,DJI.
TEST_F(InternationalTickData, BackFillRequestNamesTheKindsTradeDate) {
    auto b = pData("前日TICK");
    EXPECT_EQ(vBackFill(*b, "3,9"), (T_Bytes{'8', 'T', 0x30, 0x06, 0, 0, 0xD9, 0x25, 0x35, 0x01, 3, 0, 0, 0, 9, 0, 0,
                                             0, 'D', 'J', 'I', 0}));
    EXPECT_TRUE(vBackFill(*b, "3").empty());
    EXPECT_EQ(b->iGetBackFillBatch(), 600);
    C_DataSet tSet;
    b->vDescribe(tSet);
    C_DataSetRow row = tSet.pTable("C_Tick")->tBegin();
    EXPECT_EQ(row.tGetCell("strKey").sGetString(), "1584,DJI");
    EXPECT_EQ(row.tGetCell("TickName").sGetString(), "國際指數Tick");
    EXPECT_EQ(row.tGetCell("Command").sGetString(), "前日TICK");

    C_TraceCapture trace;
    // There is no record for NONE, so its trade date is 0, which is refused and logged.
    std::unique_ptr<N_ApKernel::T_TickData> none(m_pKernel->pNewTickData(T_NameID{0x630, "NONE"}));
    EXPECT_TRUE(vBackFill(*none, "3,9").empty());
    EXPECT_TRUE(trace.bHasLineStarting("[國指Kernel] 用錯誤日期發回補要求封包[0]"));
}

// The request a chart makes for a day by name: the text's day, the
// series' own ID; a day outside the date range or a text of three parts
// builds nothing.
TEST_F(InternationalTickData, BackFillRequestForANamedDay) {
    // Spells out the expected packet: a fixed head, then date, first and last number in four bytes
    // each, lowest first, then the ID with a closing zero. The cast to unsigned turns -1 into four
    // 0xFF bytes.
    auto T = [](int32_t iDate, int32_t iFirst, int32_t iLast) {
        T_Bytes v{'8', 'T', 0x30, 0x06, 0, 0};
        for (int32_t i : {iDate, iFirst, iLast})
            for (int k = 0; k < 4; ++k) v.push_back(static_cast<uint8_t>(static_cast<uint32_t>(i) >> (8 * k)));
        for (char c : std::string("DJI")) v.push_back(static_cast<uint8_t>(c));
        v.push_back(0);
        return v;
    };
    // An empty vWant means that no request is made. A null pszTrace means that the log is not
    // checked, not that it must be silent.
    struct T_Case {
        const char* pszText;
        T_Bytes vWant;
        const char* pszTrace;
    };
    // Two parts are the first and last number for the kind's own day; four parts are ID, day,
    // first and last. The day 99999999999 exceeds 32 bits and is logged as 2147483647, so it is
    // held at the top of the range instead of wrapping to some other number.
    const T_Case aCases[] = {
        {"DJI,20260316,0,-1", T(kToday, 0, -1), nullptr},
        {"DJI,20260313,0,-1", T(kYesterday, 0, -1), nullptr},
        {"DJI,20260313,5,40", T(kYesterday, 5, 40), nullptr},
        {"3,9", T(kToday, 3, 9), nullptr},
        {"DJI,0,0,-1", {}, "[國指Kernel] 用錯誤日期發回補要求封包[0]"},
        {"DJI,99999999999,0,-1", {}, "[國指Kernel] 用錯誤日期發回補要求封包[2147483647]"},
        {"DJI,20260313,0", {}, nullptr},
        {"DJI,20260313,0,-1,7", {}, nullptr},
    };
    auto a = pData(nullptr);
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszText);
        C_TraceCapture trace;
        EXPECT_EQ(vBackFill(*a, c.pszText), c.vWant);
        if (c.pszTrace) EXPECT_TRUE(trace.bHasLineStarting(c.pszTrace));
    }
}

// As with NONE on the international kernel, no date means no row, but this kernel writes no line
// with the [國指Kernel] start.
TEST_F(GlobalForeignExchangeTicks, BackFillWithoutATradeDateIsSilent) {
    C_TraceCapture trace;
    std::unique_ptr<N_ApKernel::T_TickData> none(m_pKernel->pNewTickData(T_NameID{0x400, "NONE"}));
    C_DataSetTable t;
    none->vMakeBackFillRequest("3,9", t);
    EXPECT_FALSE(t.pBody() && t.pBody()->iRowCount() > 0);
    EXPECT_FALSE(trace.bHasLineStarting("[國指Kernel]"));
}

}  // namespace
