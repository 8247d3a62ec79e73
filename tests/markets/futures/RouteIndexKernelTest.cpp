// The futures store "期貨與國際金融": its start in each mode, the road of a
// '|' packet from "RIKernelPacket" into a contract row, the 57-item layout
// over the row, the naming rules, the trade-date packet and the save timer.
#include "support/TraceCapture.h"
#include "FuturesTestPackets.h"
#include "support/FuturesTestRoot.h"

#include "decode/FutOpenCloseTable.h"
#include "decode/SecondsCount.h"
#include "decode/FutureCurStatus.h"
#include "kernel/FutureRow.h"
#include "foundation/Channel.h"
#include "kernel/DyFieldNames.h"
#include "kernel/DyPacketRecord.h"
#include "kernel/DyValue.h"
#include "tickfile/KernelTickManager.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DyTableDataFileIO.h"
#include "kernel/CurStatusStructInfo.h"
#include "markets/futures/RouteIndexCurStatusData.h"
#include "markets/futures/RouteIndexCurStatusStructInfo.h"
#include "markets/futures/RouteIndexKernel.h"
#include "markets/futures/RouteIndexKernelEntity.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace N_ApKernel::N_Kernel;

namespace {

using Bytes = std::vector<uint8_t>;

using N_MisTest::P;

using N_FuturesTest::tKey;

// The 8-byte trade-date packet: status, minutes, the day's seconds count.
Bytes vDate(int32_t iSeconds, int iLength = 8) {
    Bytes v{'Z', 0xAA, 0x0E, 0x01};
    // The value is cast to unsigned before the shifts so that a negative count also splits bit by
    // bit, and its low byte goes out first: 0x12345678 is sent as 78 56 34 12.
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(static_cast<uint32_t>(iSeconds) >> (8 * i)));
    // Forces the packet to the asked length: 7 cuts off the count's top byte and 9 adds a zero
    // behind it. Both are lengths the store has to ignore, whatever date the bytes hold.
    v.resize(static_cast<size_t>(iLength), 0);
    return v;
}

// A contract's 4-byte key as one number. Its low byte is the year and month, 0x63 for year 6 and
// month 3, and its top byte the product, 0x94. On a little-endian machine it lies in memory as 63
// 00 00 94, so it can be copied straight into a key array. The u suffix keeps the shift out of the
// sign bit of an int.
constexpr uint32_t kRouteMarch = 0x63 | 0x94u << 24;

// The base for the tests that need a started store. The kernel is built by vStart and not in
// SetUp, since the tests want different modes and some put files in place first. The clock and the
// root folder come from the base class, so a test moves time by adding to m_oClock.m_dwTick,
// without waiting.
class RouteIndexKernelTest : public ::testing::Test, protected C_FuturesTestRoot {
protected:
    // Ends the kernel by hand, while the channel, the clock and the root folder still exist.
    // Ending it is not passive: in mode 1 it writes the status files. Left to the member order,
    // m_oSend would be gone before it.
    void TearDown() override { m_pKernel.reset(); }
    // Has to run before vSend, pData or rInfo, which use m_pKernel without a check. The ASSERT
    // lines leave only this function when they fail; the calling test runs on.
    void vStart(int iCurStatusMode = 1, int iTickMode = 2) {
        m_pKernel = std::make_unique<C_RouteIndexKernel>(iCurStatusMode, iTickMode);
        ASSERT_TRUE(m_pKernel->bInitial("CUR_FU.DAT", ".\\TICK"));
        ASSERT_GE(m_oSend.iOpenBroadcaster("RIKernelPacket"), 0);
    }
    // Through the kernel's channel and its routine, as the program feeds it.
    void vSend(const Bytes& v) {
        // The message waits in the channel until vRoutine takes it, so both steps belong together.
        // After vSend returns, the row, the notices and a due save can be checked at once.
        m_oSend.iSend(v.data(), static_cast<int>(v.size()));
        m_pKernel->vRoutine();
    }
    // Sends the packets that set up one contract, with a kernel pass after each as in live use. A
    // pszId of "------" makes the contract a withdrawn one.
    void vContract(uint32_t k, const char* pszCode, const char* pszName, const char* pszId) {
        for (const Bytes& v : N_FuturesTest::vContractDay(k, pszCode, pszName, pszId)) vSend(v);
    }
    // pNewCurStatusData hands over a new object that the caller must delete, hence the unique_ptr.
    // It holds null when the key leads to no valid contract.
    std::unique_ptr<N_ApKernel::T_Data> pData(const T_StockInfoKeys& k) {
        return std::unique_ptr<N_ApKernel::T_Data>(m_pKernel->pNewCurStatusData(k));
    }
    N_ApKernel::C_CurStatusStructInfo& rInfo() { return *m_pKernel->pGetCurStatusStructInfo(); }
    // Goes the way a caller by name goes: name to index, index to item, item to value. An unknown
    // name gives -999 and not 0, because 0 is also the honest answer of a row without a value.
    int32_t iByName(N_ApKernel::T_Data* p, const char* pszName) {
        const int i = rInfo().iGetIndexByName(pszName);
        return i < 0 ? -999 : rInfo().pGetItem(i)->iGetInt32(p);
    }
    // "?" stands for an unknown name and is also the default handed to the item. A test that gets
    // "" therefore knows that the item itself answered with an empty text.
    std::string sByName(N_ApKernel::T_Data* p, const char* pszName) {
        const int i = rInfo().iGetIndexByName(pszName);
        return i < 0 ? "?" : rInfo().pGetItem(i)->sGetString(p, "?");
    }

    std::unique_ptr<C_RouteIndexKernel> m_pKernel;
    N_System::N_Channel::C_Channel m_oSend;
};

// Three starts with different settings: (1, 1) runs with ticks, (2, 1) is refused, and (0, 5) runs
// without ticks. Each kernel has its own block, so one is gone before the next is built.
TEST_F(RouteIndexKernelTest, StartsInEachModeAsItsSettingsSay) {
    {
        C_TraceCapture trace;
        C_RouteIndexKernel k(1, 1);
        EXPECT_TRUE(k.bInitial("CUR_FU.DAT", ".\\TICK"));
        EXPECT_TRUE(trace.bHasLineStarting("RouteIndexKernel initial OK"));
        EXPECT_NE(k.pGetTickManager(), nullptr);
        EXPECT_EQ(k.rName(), "期貨與國際金融");
        EXPECT_TRUE(k.bIsInRegion("TW"));
    }
    {
        // The trace capture has to exist before bInitial, or the refusal line is lost.
        C_TraceCapture trace;
        C_RouteIndexKernel k(2, 1);
        EXPECT_FALSE(k.bInitial("CUR_FU.DAT", ".\\TICK"));
        EXPECT_TRUE(trace.bHasLineStarting("RouteIndexKernel initial失敗, m_iCurStatusMode == CUR_STATUS_MODE_NOT_USE"));
        // After a refused start the getters can still be called and give null, so a caller need
        // not remember whether the start succeeded.
        EXPECT_EQ(k.pGetCurStatus(tKey(0x63, 0, 0x94)), nullptr);
        EXPECT_EQ(k.pGetOpenCloseTable(), nullptr);
    }
    {
        C_RouteIndexKernel k(0, 5);
        EXPECT_TRUE(k.bInitial("CUR_FU.DAT", ".\\TICK"));
        // A tick mode of 5 is taken as 3. In that mode neither tick manager nor the tick queue is
        // made, so code that uses them must expect null. The open/close table does not depend on
        // it and is there.
        EXPECT_EQ(k.pGetEntity()->iTickMode(), 3);
        EXPECT_EQ(k.pGetTickManager(), nullptr);
        EXPECT_EQ(k.pGetEntity()->pGetBuySellTickManager(), nullptr);
        EXPECT_EQ(k.pGetEntity()->pCurStatus()->pTickQueue(), nullptr);
        EXPECT_NE(k.pGetOpenCloseTable(), nullptr);
    }
}

// Follows one contract from the channel to the named items. The reference price 17000, the limits
// 18700 and 15300 and the earlier reference 16800 come from the contract's setup packets; the two
// packets sent here bring only the order book and the trade.
TEST_F(RouteIndexKernelTest, PacketsOnItsChannelBecomeAContractReadByName) {
    vStart();
    vContract(kRouteMarch, "TX", "台指", "TXFC6");
    vSend(P(2311, kRouteMarch).d(17049).d(17048).d(17047).d(17046).d(17045).d(5).d(6).d(7).d(8).d(9).v);
    vSend(P(2319, kRouteMarch).d(17050).d(2).d(60300).d(42).d(3).d(4).d(0).b(3).b(16).v);
    auto p = pData(tKey(0x63, 0, 0x94));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(iByName(p.get(), "成交價"), 17050);
    EXPECT_EQ(iByName(p.get(), "參考價"), 17000);
    EXPECT_EQ(iByName(p.get(), "漲停價"), 18700);
    EXPECT_EQ(iByName(p.get(), "跌停價"), 15300);
    EXPECT_EQ(iByName(p.get(), "現成交量"), 2);
    EXPECT_EQ(iByName(p.get(), "總成交量"), 42);
    // Packet 2311 carries five prices first and then five volumes, so the fifth number, 17045, is
    // bid price five and the sixth, 5, is bid volume one.
    EXPECT_EQ(iByName(p.get(), "委買價五"), 17045);
    EXPECT_EQ(iByName(p.get(), "委買量一"), 5);
    EXPECT_EQ(iByName(p.get(), "小數位數"), 0);
    // The item does not give the packet's time as sent but 13 hours less: 60300 - 46800 = 13500.
    EXPECT_EQ(iByName(p.get(), "最後成交時間"), 60300 - 46800);
    EXPECT_EQ(iByName(p.get(), "交易日月份"), 3);
    EXPECT_EQ(iByName(p.get(), "交易日日期"), 16);
    EXPECT_EQ(iByName(p.get(), "前交易日參考價"), 16800);
    EXPECT_EQ(sByName(p.get(), "代碼"), "TX");
    EXPECT_EQ(sByName(p.get(), "期交所ID"), "TXFC6");
    EXPECT_EQ(sByName(p.get(), "成交價"), "17050");
    // The item count and the -1 for an unknown name are fixed here because callers reach items by
    // index; an item added or removed in the middle would shift those behind it.
    EXPECT_EQ(rInfo().iGetItemCount(), 57);
    EXPECT_EQ(rInfo().iGetIndexByName("不存在"), -1);
    // Listed with its near pseudo key once the mapping followed, valid,
    // and read by the program's link operations.
    m_oClock.m_dwTick += 10001;
    // The clock has just passed the 10 s window, so this pass builds the near and far mapping.
    // Without it the list would hold the contract alone.
    m_pKernel->vRoutine();
    std::vector<T_StockInfoKeys> vKeys;
    m_pKernel->vGetAllKeys(vKeys, nullptr, nullptr);
    // Two keys from one row: the real contract first, then the near pseudo key that points to it.
    // No far key appears, as there is no second month.
    ASSERT_EQ(vKeys.size(), 2u);
    EXPECT_EQ(vKeys[0], tKey(0x63, 0, 0x94));
    EXPECT_EQ(vKeys[1], tKey(kNearPseudoMonth, 0, 0x94));
    const int32_t iEntry = m_pKernel->iGetFlagIndex(tKey(0x63, 0, 0x94));
    EXPECT_TRUE(m_pKernel->bTestFlag(iEntry));
    // The slot behind the contract has no valid entry, so its flag must be clear; a flag that
    // spilled over to a neighbour would show here.
    EXPECT_FALSE(m_pKernel->bTestFlag(iEntry + 1));
}

// A withdrawn contract keeps its row, so a later packet can still find it, but the routes to it
// for readers are shut: the data object, the row pointer, the copy and the key list. A new way to
// read rows needs the same check.
TEST_F(RouteIndexKernelTest, AWithdrawnContractGivesNothingAnywhere) {
    vStart();
    vContract(kRouteMarch, "TX", "台指", "------");
    EXPECT_NE(m_pKernel->pGetEntity()->pCurStatus()->pFindRow(kRouteMarch), nullptr);  // it stays in the table
    EXPECT_EQ(pData(tKey(0x63, 0, 0x94)), nullptr);
    EXPECT_EQ(m_pKernel->pGetCurStatus(tKey(0x63, 0, 0x94)), nullptr);
    // Left unset on purpose of the test: the copy reports false, and nothing reads the buffer
    // afterwards.
    uint8_t a[kFutureRowSize];
    EXPECT_FALSE(m_pKernel->bCopyCurStatus(tKey(0x63, 0, 0x94), a));
    std::vector<T_StockInfoKeys> vKeys;
    m_pKernel->vGetAllKeys(vKeys, nullptr, nullptr);
    EXPECT_TRUE(vKeys.empty());
}

// No contract is sent here, so the answer rests on the key alone. It fails with a product byte of
// 0, or with a byte set in the strike part, which marks an option; a second key byte of 15 does no
// harm.
TEST_F(RouteIndexKernelTest, ValidKeysNeedAKindAndNoStrike) {
    vStart();
    struct T_Case {
        T_StockInfoKeys k;
        bool bValid;
    };
    T_StockInfoKeys tOption = tKey(0x63, 0, 0x94);
    tOption.abyKey[5] = 1;
    for (const T_Case& c : {T_Case{tKey(0x63, 0, 0x94), true}, T_Case{tKey(0x63, 15, 0x8A), true},
                            T_Case{tKey(0x63, 5, 0), false}, T_Case{tOption, false}})
        EXPECT_EQ(m_pKernel->bHasCommodity(c.k), c.bValid);
}

TEST_F(RouteIndexKernelTest, ANearPseudoKeyKeepsItsKeyAndReadsTodaysContract) {
    vStart();
    vContract(kRouteMarch, "TX", "台指", "TXFC6");
    // The mapping follows the rows at its next 10 s window.
    m_oClock.m_dwTick += 10001;
    m_pKernel->vRoutine();
    auto p = pData(tKey(kNearPseudoMonth, 0, 0x94));
    ASSERT_NE(p, nullptr);
    // The object has to be the store's own type, because the key and the row pointer are not
    // reachable through T_Data.
    auto* d = dynamic_cast<T_RouteIndexCurStatusData*>(p.get());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->m_tKey.abyKey[0], kNearPseudoMonth);
    // The object points at the row inside the store and holds no copy of it. It therefore shows
    // later packets at once, and must not be read after that row has been removed.
    EXPECT_EQ(d->m_pRow, m_pKernel->pGetEntity()->pCurStatus()->pFindRow(kRouteMarch));
    EXPECT_EQ(sByName(p.get(), "名稱"), "台指近");
    EXPECT_EQ(sByName(p.get(), "輸入碼"), ".7000A");  // the built-in name table row (148, 0, "7000")
    // With March alone there is a near month but no far one, so the far key gives null and does
    // not fall back to March.
    EXPECT_EQ(pData(tKey(kFarPseudoMonth, 0, 0x94)), nullptr);
    // A clone keeps both.
    std::unique_ptr<N_ApKernel::T_Data> c(p->pClone());
    EXPECT_EQ(sByName(c.get(), "名稱"), "台指近");
}

// One case of the naming rules: the month asked for, the month in the row, whether the name table
// knows the product, and the two expected texts. The two months differ only for pseudo keys, where
// the asked month is 0xFF or 0xFE.
struct T_RouteNameCase {
    uint8_t byKeyMonth;
    uint8_t byRowMonth;
    bool bNameRow;
    const char* pszName;
    const char* pszInput;
};

class RouteIndexNames : public ::testing::TestWithParam<T_RouteNameCase> {};

// The naming functions need only a key, a row and a name table, so no kernel is started. The row
// is blank except for what they read: month at 0, product at 3, code at 192 and name at 203.
TEST_P(RouteIndexNames, NameAndInputCodeFollowTheKeyAndTheNameTable) {
    const T_RouteNameCase& c = GetParam();
    uint8_t r[kFutureRowSize] = {};
    r[0] = c.byRowMonth;
    r[3] = 0x94;
    std::memcpy(r + 192, "TX", 2);
    // Four bytes are two Chinese characters of two bytes each. The zeros around them in the row
    // end the text.
    std::memcpy(r + 203, "台指", 4);
    T_FutureNameTable vNames;
    if (c.bNameRow) vNames.push_back(T_FutureNameRow{0x94, 0, "7000"});
    const T_StockInfoKeys k = tKey(c.byKeyMonth, 0, 0x94);
    EXPECT_EQ(sRouteIndexName(k, r, &vNames), c.pszName);
    EXPECT_EQ(sRouteIndexInputCode(k, r, &vNames), c.pszInput);
}

// With a name table row the code is a dot, the table's text and a letter: A for near, B for far,
// else the futures month letter, so month 3 gives ".7000H". Without one it is the product code
// with letter and year, "TXH6", or "@N" and "@F". Month 0 adds nothing. Month 13 has no letter, so
// the code stays bare, while the name without a table row still shows "6-13".
INSTANTIATE_TEST_SUITE_P(Table, RouteIndexNames,
                         ::testing::Values(T_RouteNameCase{0xFF, 0x63, true, "台指近", ".7000A"},
                                           T_RouteNameCase{0xFE, 0x64, true, "台指遠", ".7000B"},
                                           T_RouteNameCase{0x63, 0x63, false, "台指6-03", "TXH6"},
                                           T_RouteNameCase{0x63, 0x63, true, "台指03", ".7000H"},
                                           T_RouteNameCase{0x6C, 0x6C, true, "台指12", ".7000Z"},
                                           T_RouteNameCase{0xFF, 0x63, false, "台指近", "TX@N"},
                                           T_RouteNameCase{0xFE, 0x63, false, "台指遠", "TX@F"},
                                           T_RouteNameCase{0, 0, true, "台指", ".7000"},
                                           T_RouteNameCase{0, 0, false, "台指", "TX"},
                                           T_RouteNameCase{0x6D, 0x6D, true, "台指", ".7000"},  // month 13
                                           T_RouteNameCase{0x6D, 0x6D, false, "台指6-13", "TX"}));

TEST_F(RouteIndexKernelTest, TradingHoursComeFromTheOpenCloseTableInSeconds) {
    vStart();
    vContract(kRouteMarch, "TX", "台指", "TXFC6");
    // 323 is not the shell's: the open/close table takes it. 08:45-13:45
    // and 15:00-05:00 (across midnight) for every month of the product.
    Bytes v{'|', 0x43, 0x01, 0xFF, 0x00, 0x00, 0x94, 0x02};
    for (uint16_t w : {525, 825, 900, 300}) {
        v.push_back(static_cast<uint8_t>(w));
        v.push_back(static_cast<uint8_t>(w >> 8));
    }
    // The packet's key has 0xFF as its month and yet the March contract must find these hours, so
    // the lookup has to accept that entry for a real month.
    vSend(v);
    auto p = pData(tKey(0x63, 0, 0x94));
    ASSERT_NE(p, nullptr);
    const int i = rInfo().iGetIndexByName("開收盤時間");
    // The position is checked as well as the name, since the layout over the row has a fixed
    // order.
    ASSERT_EQ(i, 51);
    C_DataSetTable t;
    rInfo().pGetItem(i)->vGetTable(p.get(), t);
    // The item gives a table with one row per session, in the packet's order, and the loop runs
    // until the row is no longer valid.
    C_DataSetRow row = t.tBegin();
    std::vector<std::pair<int32_t, int32_t>> vGot;
    for (; row.bIsValid(); ++row)
        vGot.emplace_back(row.tGetCell("開盤時間").lGetInt32(), row.tGetCell("收盤時間").lGetInt32());
    // Minutes become seconds: 525 x 60 = 31500 and 825 x 60 = 49500. The second session closes at
    // 300, before it opens at 900, so a day of 1440 minutes is added: (300 + 1440) x 60 = 104400.
    // A close is thus always later than its open here.
    const std::vector<std::pair<int32_t, int32_t>> vWant = {{31500, 49500}, {54000, 104400}};
    EXPECT_EQ(vGot, vWant);
}

// The low four bits of byte 187 hold a flag, worth 8, and a count below it. 0x0B is 8 + 3 and
// answers 3; 0x03 lacks the flag and answers the default 2; 0xF9 drops its high half, leaving 8 +
// 1, and answers 1. The snapshot writes the four bits as they are: 11, 3 and 9.
TEST_F(RouteIndexKernelTest, DecimalsAnswerTheFlaggedCountAndWriteTheNibble) {
    vStart();
    struct T_Case {
        uint8_t byFlags;
        int32_t iAnswer, iWritten;
    };
    const int i = rInfo().iGetIndexByName("小數位數");
    for (const T_Case& c : {T_Case{0x0B, 3, 11}, T_Case{0x03, 2, 3}, T_Case{0x08, 0, 8}, T_Case{0xF9, 1, 9}}) {
        uint8_t r[kFutureRowSize] = {};
        r[187] = c.byFlags;
        T_RouteIndexCurStatusData d(tKey(0x63, 0, 0x94), r);
        EXPECT_EQ(rInfo().pGetItem(i)->iGetInt32(&d), c.iAnswer) << int(c.byFlags);
        C_DataSetTable t;
        // The snapshot and the direct read take different roads to the same item, so a change to
        // one must not be carried over to the other.
        rInfo().vFillSnapshot(&t, &d);
        EXPECT_EQ(t.tBegin().tGetCell("小數位數").lGetInt32(), c.iWritten) << int(c.byFlags);
    }
}

// A key alone is not enough for a value: without a row even the name, which is partly made from
// the key, is empty. The loop covers the whole layout, so a new item that reads the row without a
// null check fails here.
TEST_F(RouteIndexKernelTest, ADataObjectWithoutARowAnswersZeroAndEmptyTexts) {
    vStart();
    T_RouteIndexCurStatusData d(tKey(0x63, 0, 0x94), nullptr);
    for (int i = 0; i < rInfo().iGetItemCount(); ++i) {
        N_ApKernel::T_CurStatusStructItem* p = rInfo().pGetItem(i);
        EXPECT_EQ(p->iGetInt32(&d), 0) << p->sGetName();
    }
    EXPECT_EQ(sByName(&d, "代碼"), "");
    EXPECT_EQ(sByName(&d, "期交所ID"), "");
    EXPECT_EQ(sByName(&d, "名稱"), "");
}

TEST_F(RouteIndexKernelTest, TheTradeDateChangesOncePerNewDateOfEightBytes) {
    // The packets go straight to vProcessPacket, which takes the length from the caller; that is
    // how the lengths 7 and 9 can be tried.
    vStart();
    // 2026-03-16 00:00 as the day's seconds count.
    const int32_t iDay = static_cast<int32_t>(lDateTimeToSeconds(T_PacketDate{2026, 16, 3}, T_PacketTime{}));
    struct T_Step {
        Bytes v;
        int32_t iChanges;
    };
    // The expected numbers are running totals. The wrong lengths leave 0, the first good packet
    // makes 1, the same date again stays at 1, and the next day, 86400 seconds on, makes 2.
    for (const T_Step& s : {T_Step{vDate(iDay, 7), 0}, T_Step{vDate(iDay, 9), 0}, T_Step{vDate(iDay), 1},
                            T_Step{vDate(iDay), 1}, T_Step{vDate(iDay + 86400), 2}}) {
        m_pKernel->vProcessPacket(s.v.data(), static_cast<int>(s.v.size()));
        EXPECT_EQ(m_pKernel->pGetEntity()->iTodayChanges(), s.iChanges);
    }
    int32_t y, m, d;
    m_pKernel->pGetEntity()->vGetToday(y, m, d);
    // The year comes back as 6 for 2026, the same short form as in the contract's month byte. The
    // day is 17 because the last packet was one day later.
    EXPECT_EQ(y, 6);
    EXPECT_EQ(m, 3);
    EXPECT_EQ(d, 17);
    // Other first bytes change nothing, also without a start.
    C_RouteIndexKernel k(1, 3);
    const Bytes v{'X', 1, 2, 3};
    k.vProcessPacket(v.data(), 4);
    EXPECT_EQ(k.pGetEntity()->iTodayChanges(), 0);
}

// The tick count is 32 bits wide and starts again at 0. A plain now >= due would miss the save at
// 5 with a due value of 0xF0000100. A signed difference would take that one but also the last two
// cases, which must stay false: there now - due is 0x1FFFFF05, against 0x0FFFFF05 in the case that
// is due.
TEST(RouteIndexSaveTimer, IsDueAtItsTimeAndAcrossATickCountWrap) {
    struct T_Case {
        uint32_t dwNow, dwDue;
        bool bDue;
    };
    for (const T_Case& c : {T_Case{1000, 2000, false}, T_Case{2000, 2000, true}, T_Case{2001, 2000, true},
                            T_Case{5, 0xF0000100u, true},     // wrapped past a due value near the top
                            T_Case{0x10000005u, 0xF0000100u, false},
                            T_Case{5, 0xE0000100u, false}})
        EXPECT_EQ(C_RouteIndexKernelEntity::bSaveDue(c.dwNow, c.dwDue), c.bDue) << c.dwNow << " " << c.dwDue;
}

TEST_F(RouteIndexKernelTest, StatusFilesAreSavedOnTheTimerAndReadAtTheNextStart) {
    vStart();
    vContract(kRouteMarch, "TX", "台指", "TXFC6");
    // Before the interval has passed no packet may write the file, however many have come in.
    EXPECT_FALSE(std::filesystem::exists(m_sRoot + "/CUR_FU.DAT"));
    m_oClock.m_dwTick += kSaveIntervalMs;
    // The timer is looked at while the kernel handles its work, so it takes a pass after the clock
    // step to save. The packet also moves the reference price from 17000 to 17010, which shows
    // later that the file holds the newer value.
    vSend(P(2309, kRouteMarch).d(18710).d(17010).d(15310).v);
    // This must be asked before the kernel is ended, because ending it writes the same file and
    // would hide a timer that does not work.
    EXPECT_TRUE(std::filesystem::exists(m_sRoot + "/CUR_FU.DAT"));
    m_pKernel.reset();
    C_RouteIndexKernel again(0, 3);
    ASSERT_TRUE(again.bInitial("CUR_FU.DAT", ".\\TICK"));
    const uint8_t* r = again.pGetCurStatus(tKey(0x63, 0, 0x94));
    ASSERT_NE(r, nullptr);
    int32_t v;
    // The reference price lies at offset 30, which is not a multiple of 4, so it is copied out and
    // not read through an int pointer.
    std::memcpy(&v, r + 30, 4);
    EXPECT_EQ(v, 17010);
}

// ---- hub notices, ticks, clears ------------------------------------------------

constexpr uint32_t kApril = 0x64 | 0x94u << 24;

struct T_Heard {
    std::vector<Bytes> v;
};

// Empties the channel, copying each message before it is popped, since the front data belongs to
// the channel. A call whose result is not used serves to drop old messages, so that the next one
// returns only what came after.
void vHear(N_System::N_Channel::C_Channel& c, T_Heard& h) {
    while (c.bHasMessage()) {
        h.v.emplace_back(c.pFrontData(), c.pFrontData() + c.iFrontSize());
        c.vPopFront();
    }
}

// A hub notice starts with its flag as a 4-byte number in the machine's byte order. The caller
// must know that the message is at least that long.
int32_t iFlagOf(const Bytes& b) {
    int32_t i;
    std::memcpy(&i, b.data(), 4);
    return i;
}

// Adds listeners on the three channels the store sends to. They open in SetUp, before a test calls
// vStart, so messages from the start are heard too; tests that do not want those drain the channel
// first.
class RouteIndexNotices : public RouteIndexKernelTest {
protected:
    void SetUp() override {
        RouteIndexKernelTest::SetUp();
        ASSERT_GE(m_oHub.iOpenListener("TFEKernelToDIRode"), 0);
        ASSERT_GE(m_oTicks.iOpenListener("TFEKernelToDIRode(Tick)"), 0);
        ASSERT_GE(m_oReload.iOpenListener("需要重新Reload的Kernel"), 0);
    }
    void TearDown() override {
        m_oHub.vClose();
        m_oTicks.vClose();
        m_oReload.vClose();
        RouteIndexKernelTest::TearDown();
    }
    // March and April trade on March 16; the mapping follows them.
    void vTwoMonths() {
        // March and April are both sent before the clock moves, so one mapping pass sees two
        // months and sets near to March and far to April in one go.
        vStart();
        vContract(kRouteMarch, "TX", "台指", "TXFC6");
        vContract(kApril, "TX", "台指", "TXFD6");
        m_oClock.m_dwTick += 10001;
        m_pKernel->vRoutine();
    }
    std::vector<Bytes> vHub() {
        T_Heard h;
        vHear(m_oHub, h);
        return h.v;
    }
    std::vector<Bytes> vTicks() {
        T_Heard h;
        vHear(m_oTicks, h);
        return h.v;
    }
    std::vector<std::string> vReloads() {
        T_Heard h;
        vHear(m_oReload, h);
        std::vector<std::string> v;
        for (const Bytes& b : h.v) v.emplace_back(reinterpret_cast<const char*>(b.data()), b.size());
        return v;
    }
    // An order-count record as the shell passes it on "TFE委買賣量": flag,
    // id 0x941, the 4-byte key, the value count, then id and value pairs.
    static void vOrderRecord(N_System::N_Channel::C_Channel& oSend, int32_t iFlag, int32_t iDate, int32_t iCount,
                             int32_t iTime) {
        // The 4 at the end is the number of pairs and must match the list below. The id 0x0941
        // goes low byte first, and the flag shares its byte with 0x80.
        Bytes a{static_cast<uint8_t>(0x80 | iFlag), 0x41, 0x09, 0x63, 0x00, 0x00, 0x94, 4};
        for (auto [pszName, iValue] : {std::pair<const char*, int32_t>{"成交時間", iTime}, {"交易月日", iDate},
                                       {"成交筆數", iCount}, {"買進累計委託筆數", 11}}) {
            uint8_t id[4], v[5];
            // Ids and numbers are encoded in a varying number of bytes, and the encoders return
            // how many they used. Only those are sent, or the reader would lose its place in the
            // record.
            const int32_t n = iEncodeFieldId(iDyFieldId(pszName), id), m = iEncodeDyInt32(iValue, v);
            a.insert(a.end(), id, id + n);
            a.insert(a.end(), v, v + m);
        }
        oSend.iSend(a.data(), static_cast<int>(a.size()));
    }
    N_System::N_Channel::C_Channel m_oHub, m_oTicks, m_oReload;
};

TEST_F(RouteIndexNotices, TheNearContractIsNotifiedTwiceAndAMappingChangeWithFlagTwo) {
    vTwoMonths();
    // The mapping's first build: flag 2 for the near and the far pseudo key.
    std::vector<Bytes> v = vHub();
    // The contract packets may have caused notices of their own, so only the last two are looked
    // at: near, then far.
    ASSERT_GE(v.size(), 2u);
    const Bytes& n = v[v.size() - 2];
    const Bytes& f = v[v.size() - 1];
    // 15 bytes are the 4-byte flag and the 11-byte key.
    ASSERT_EQ(n.size(), 15u);
    EXPECT_EQ(iFlagOf(n), 2);
    EXPECT_EQ(std::memcmp(n.data() + 4, tKey(kNearPseudoMonth, 0, 0x94).abyKey, 11), 0);
    EXPECT_EQ(iFlagOf(f), 2);
    EXPECT_EQ(f[4], kFarPseudoMonth);
    // Drops the ticks heard so far, so that the ones counted below come from the next trade alone.
    vTicks();
    // A trade of March: its key, then the near pseudo key, flag 0 both.
    vSend(P(2319, kRouteMarch).d(18700).d(2).d(60300).d(42).d(3).d(4).d(0).b(3).b(16).v);
    v = vHub();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(iFlagOf(v[0]), 0);
    EXPECT_EQ(std::memcmp(v[0].data() + 4, tKey(0x63, 0, 0x94).abyKey, 11), 0);
    EXPECT_EQ(iFlagOf(v[1]), 0);
    EXPECT_EQ(v[1][4], kNearPseudoMonth);
    // Its tick: 54 bytes with the row's values; it hit the limit up.
    v = vTicks();
    ASSERT_EQ(v.size(), 2u);
    // 54 bytes are the 11-byte key, five numbers of the tick at 11, five of the row at 31 and
    // three single bytes from 51. Price and volume are the fourth and fifth tick numbers; the row
    // part starts with the total volume and ends with the two limits.
    ASSERT_EQ(v[0].size(), 54u);
    int32_t aiTick[5], aiRow[5];
    std::memcpy(aiTick, v[0].data() + 11, 20);
    std::memcpy(aiRow, v[0].data() + 31, 20);
    EXPECT_EQ(aiTick[3], 18700);
    EXPECT_EQ(aiTick[4], 2);
    EXPECT_EQ(aiRow[0], 42);
    EXPECT_EQ(aiRow[3], 18700);
    EXPECT_EQ(aiRow[4], 15300);
    // The trade at 18700 equals the row's upper limit, so byte 51 is 1, and byte 52 for the lower
    // limit stays 0.
    EXPECT_EQ(v[0][51], 1);
    EXPECT_EQ(v[0][52], 0);
    EXPECT_EQ(v[1][0], kNearPseudoMonth);
    // April is the far month: its notice goes under the far pseudo key too.
    vSend(P(2309, kApril).d(18710).d(17010).d(15310).v);
    v = vHub();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[1][4], kFarPseudoMonth);
}

TEST_F(RouteIndexNotices, AWithdrawnContractIsFlaggedOneAndTheMappingMovesOn) {
    vTwoMonths();
    // Throws away the notices of the first mapping, which would otherwise stand before the one for
    // the withdrawal.
    vHub();
    // Only the exchange id changes. That is enough to withdraw the contract and to mark the
    // mapping as outdated, but near still means March until the next 10 s window.
    vSend(P(422, kRouteMarch).z("------").v);
    std::vector<Bytes> v = vHub();
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(iFlagOf(v[0]), 1);
    EXPECT_TRUE(m_pKernel->pGetEntity()->bMappingDirty());
    m_oClock.m_dwTick += 10001;
    m_pKernel->vRoutine();
    T_StockInfoKeys t;
    ASSERT_TRUE(m_pKernel->bMapNearFarKey(tKey(kNearPseudoMonth, 0, 0x94), false, t));
    // April moves up from far to near. That leaves no far month, so both pseudo keys have changed
    // and both get flag 2.
    EXPECT_EQ(t, tKey(0x64, 0, 0x94));
    v = vHub();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(iFlagOf(v[0]), 2);
    EXPECT_EQ(iFlagOf(v[1]), 2);
}

TEST_F(RouteIndexNotices, TickCountersRunToTenThousandAndStartAgain) {
    vTwoMonths();
    auto* e = m_pKernel->pGetEntity();
    const uint8_t abyMarch[4] = {0x63, 0, 0, 0x94};
    const int32_t i = m_pKernel->iRegisterTickCounter(C_RouteIndexKernelEntity::tTickKey(abyMarch, 3, 16));
    // Registering the same contract and day again gives the same index, so several watchers share
    // one counter.
    EXPECT_EQ(m_pKernel->iRegisterTickCounter(C_RouteIndexKernelEntity::tTickKey(abyMarch, 3, 16)), i);
    const Bytes vOther = P(9999, kRouteMarch).v;  // taken by no handler: only the intake runs
    auto vQueue = [&](int32_t iPrice, uint8_t byFlags, uint8_t byMonth = 3) {
        T_MisTickNotice n{};
        n.iPrice = iPrice;
        n.iTime = 60000;
        n.dwKey = kRouteMarch;
        n.byTradeMonth = byMonth;
        n.byTradeDay = 16;
        n.byFlags = byFlags;
        // Puts the notice straight into the queue that the packet handlers fill and the intake
        // empties. That makes ten thousand ticks possible without as many packets.
        e->pCurStatus()->pTickQueue()->push_back(n);
    };
    // A tick watch has the day's list open: the store keeps its ticks.
    const auto tMarch = C_RouteIndexKernelEntity::tTickKey(abyMarch, 3, 16);
    // Taking and releasing the list once opens it; ticks that arrive later are then kept in it.
    m_pKernel->pGetTickManager()->pAcquireTicks(tMarch);
    m_pKernel->pGetTickManager()->vReleaseTicks(tMarch);
    for (int k = 0; k < 9999; ++k) vQueue(17000, 0x80);
    // The bit 0x80 marks a trade. This one lacks it, so the three counters part: 10000 in all,
    // 9999 trades and 1 other.
    vQueue(17000, 0);
    e->bPacketHandler(vOther.data(), static_cast<int32_t>(vOther.size()));
    EXPECT_EQ(m_pKernel->iGetTickCounter(i), 10000);
    EXPECT_EQ(m_pKernel->iGetTradeTickCounter(i), 9999);
    EXPECT_EQ(e->iGetOtherTickCounter(i), 1);
    vQueue(17000, 0x80);
    e->bPacketHandler(vOther.data(), static_cast<int32_t>(vOther.size()));
    // The overall counter stood at 10000 and starts again at 1, not 0. The trade counter was one
    // behind and only now reaches 10000, so each one turns over on its own.
    EXPECT_EQ(m_pKernel->iGetTickCounter(i), 1);
    EXPECT_EQ(m_pKernel->iGetTradeTickCounter(i), 10000);
    // A price of 0 ends the pass; the entries behind it wait for the next.
    vQueue(0, 0x80);
    vQueue(17000, 0x80);
    e->bPacketHandler(vOther.data(), static_cast<int32_t>(vOther.size()));
    // The entry with price 0 is used up without being counted, which is why the next pass gets to
    // the one behind it and counts 2.
    EXPECT_EQ(m_pKernel->iGetTickCounter(i), 1);
    e->bPacketHandler(vOther.data(), static_cast<int32_t>(vOther.size()));
    EXPECT_EQ(m_pKernel->iGetTickCounter(i), 2);
    // An index that was not registered answers 0.
    EXPECT_EQ(m_pKernel->iGetTickCounter(i + 5), 0);
    // The trades are in the day's list.
    const auto* p = m_pKernel->pGetTickManager()->pAcquireTicks(tMarch);
    ASSERT_NE(p, nullptr);
    // The list is ordered by tick number, and an entry with a known number replaces the earlier
    // one. As the queued notices left it at 0, ten thousand trades end up in a single place.
    EXPECT_EQ(p->size(), 1u);  // every entry had tick number 0
    m_pKernel->pGetTickManager()->vReleaseTicks(tMarch);
}

// April was not sent, so there is no row to fill the second half of a tick notice. The trade
// itself is complete without it and goes into the day's list.
TEST_F(RouteIndexNotices, ATradeTickWithoutAValidRowIsStoredButNotNotified) {
    vStart();
    auto* e = m_pKernel->pGetEntity();
    T_MisTickNotice n{};
    n.iPrice = 17000;
    n.iTime = 60000;
    n.dwKey = kApril;
    n.byTradeMonth = 3;
    n.byTradeDay = 16;
    n.byFlags = 0x80;
    const uint8_t abyApril[4] = {0x64, 0, 0, 0x94};
    const auto tKeyApril = C_RouteIndexKernelEntity::tTickKey(abyApril, 3, 16);
    m_pKernel->pGetTickManager()->pAcquireTicks(tKeyApril);
    m_pKernel->pGetTickManager()->vReleaseTicks(tKeyApril);
    e->pCurStatus()->pTickQueue()->push_back(n);
    const Bytes vOther = P(9999, kApril).v;
    e->bPacketHandler(vOther.data(), static_cast<int32_t>(vOther.size()));
    EXPECT_TRUE(vTicks().empty());
    const auto* p = m_pKernel->pGetTickManager()->pAcquireTicks(tKeyApril);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->size(), 1u);
    m_pKernel->pGetTickManager()->vReleaseTicks(tKeyApril);
}

// The count in a record is its place in the day's list, for both flags. Count 3 after count 0
// makes the list four long, count 4 makes it five, and the late record with count 2 lands in the
// gap. The date 1231 is read as month 12, day 31.
TEST_F(RouteIndexNotices, OrderBuySellRecordsAreStoredByTheirTickCount) {
    vStart();
    N_System::N_Channel::C_Channel oSend;
    ASSERT_GE(oSend.iOpenBroadcaster("TFE委買賣量"), 0);
    auto vRecord = [&](int32_t iFlag, int32_t iDate, int32_t iCount, int32_t iTime) {
        vOrderRecord(oSend, iFlag, iDate, iCount, iTime);
    };
    NTick::NKernel::T_FutBuySellKeyWithIDName k{};
    std::memcpy(k.abyKey, &kRouteMarch, 4);
    k.byMonth = 12;
    k.byDay = 31;
    auto* m = m_pKernel->pGetEntity()->pGetBuySellTickManager();
    m->pAcquireTicks(k);
    m->vReleaseTicks(k);
    vRecord(5, 1231, 0, 30000);
    vRecord(5, 1231, 3, 30100);
    vRecord(6, 1231, 4, 30200);
    vRecord(6, 1231, 2, 30300);  // overwrites element 2
    vRecord(5, 1332, 1, 30400);  // no such day: not stored
    vRecord(5, 1231, 1, 0);      // no time: skipped
    const Bytes vOther = P(9999, kRouteMarch).v;
    // The records wait in their channel until the intake runs, and an unrelated packet is enough
    // to start it.
    m_pKernel->pGetEntity()->bPacketHandler(vOther.data(), static_cast<int32_t>(vOther.size()));
    const auto* p = m->pAcquireTicks(k);
    ASSERT_NE(p, nullptr);
    // Places 0 to 4. Neither the record with the false date nor the one without a time changed
    // this, though both asked for place 1.
    ASSERT_EQ(p->size(), 5u);
    EXPECT_EQ((*p)[0].lTime, 30000);
    EXPECT_EQ((*p)[2].lTime, 30300);
    EXPECT_EQ((*p)[3].lTime, 30100);
    EXPECT_EQ((*p)[4].lTime, 30200);
    EXPECT_EQ((*p)[3].lBuyOrders, 11);
    m->vReleaseTicks(k);
    oSend.vClose();
}

// Tick mode 1 is used because this is about the file and not the list in memory. A count that goes
// back means the sender started over from there, so what the file holds from that place on no
// longer counts.
TEST_F(RouteIndexNotices, ASmallerFirstKindCountCutsTheOrderFileBack) {
    vStart(1, 1);
    N_System::N_Channel::C_Channel oSend;
    ASSERT_GE(oSend.iOpenBroadcaster("TFE委買賣量"), 0);
    const Bytes vOther = P(9999, kRouteMarch).v;
    auto vPass = [&] {
        m_oClock.m_dwTick += 201;  // the file writer runs every 200 ms at most
        m_pKernel->pGetEntity()->bPacketHandler(vOther.data(), static_cast<int32_t>(vOther.size()));
    };
    // Counts 0 to 3 fill four places, written by the first pass. The record after it has count 1.
    for (int i = 0; i < 4; ++i) vOrderRecord(oSend, 5, 316, i, 30000 + i);
    vPass();
    // Set up after the first pass, so the line found below must come from the smaller count.
    C_TraceCapture trace;
    vOrderRecord(oSend, 5, 316, 1, 30100);
    vPass();
    EXPECT_TRUE(trace.bHasLineStarting("[CFileManager][FBuySell][94-0000-63][3]>[1]即時Tick包的TickCount變小"));
    NTick::NKernel::T_FutBuySellKeyWithIDName k{};
    std::memcpy(k.abyKey, &kRouteMarch, 4);
    k.byMonth = 3;
    k.byDay = 16;
    std::vector<NTick::NKernel::T_FutOrdBuySellTick> v;
    ASSERT_TRUE(m_pKernel->pGetEntity()->pGetBuySellTickManager()->rFiles().bReadTicks(k, v));
    // Of the four records place 0 stays, place 1 gets the new time 30100, and places 2 and 3 are
    // gone.
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[1].lTime, 30100);
    oSend.vClose();
}

// The two messages differ in force. The plain one tells the others to reload but leaves the rows
// and the clear counter alone; the manual one also removes the rows and the mapping and raises the
// counter.
TEST_F(RouteIndexNotices, AManualClearEmptiesTheContractsAndBroadcastsTheReloads) {
    vTwoMonths();
    vReloads();
    uint16_t wSeen = 0;
    m_pKernel->vReceiveClearMessage("清盤");
    EXPECT_NE(m_pKernel->pGetCurStatus(tKey(0x63, 0, 0x94)), nullptr);
    // The messages carry their closing zero, so the length must be given. It counts two bytes for
    // a Chinese character: 4 x 2 + 1 = 9, 6 x 2 + 1 = 13, and with the comma 8 x 2 + 1 + 1 = 18.
    const std::string kClear("台指期貨\0", 9), kOrders("期貨委買賣量\0", 13), kManual("台指期貨,手動清盤\0", 18);
    EXPECT_EQ(vReloads(), (std::vector<std::string>{kClear, kOrders}));
    EXPECT_FALSE(m_pKernel->bClearCountChanged(wSeen));
    m_pKernel->vReceiveClearMessage("手動清盤");
    EXPECT_EQ(m_pKernel->pGetCurStatus(tKey(0x63, 0, 0x94)), nullptr);
    EXPECT_EQ(m_pKernel->pGetEntity()->pCurStatus()->iCount(), 0);
    EXPECT_EQ(vReloads(), (std::vector<std::string>{kManual, kOrders}));
    // The call also stores the current count in wSeen, so a watcher is told once per change. From
    // here on wSeen is 1.
    EXPECT_TRUE(m_pKernel->bClearCountChanged(wSeen));
    T_StockInfoKeys t;
    // The near key fails at once, without waiting for the 10 s window; it would otherwise lead to
    // a row that no longer exists.
    EXPECT_FALSE(m_pKernel->bMapNearFarKey(tKey(kNearPseudoMonth, 0, 0x94), false, t));
    // 10001 manual clears bring the counter back to 0, still a change.
    for (int i = 1; i < 10001; ++i) m_pKernel->pGetEntity()->vClearMessage("手動清盤");
    EXPECT_EQ(m_pKernel->pGetEntity()->wClearCount(), 0);
    // The holder compares for a difference and not for a larger number: wSeen is 1 and the counter
    // 0, and that has to count as a change.
    EXPECT_TRUE(m_pKernel->bClearCountChanged(wSeen));
}

TEST_F(RouteIndexNotices, UnlistedRowsOfAnotherDayGoAndHoldersAreTold) {
    vTwoMonths();
    // A contract of an earlier day that the mapping left out.
    vSend(P(2319, 0x62 | 0x94u << 24).d(0).d(0).d(30000).d(0).d(0).d(16800).b(3).b(12).w(0).b(3).b(13).v);
    vSend(P(322, 0x62 | 0x94u << 24).b(0x08).b(0).b(0).b(0).b(0).z("TX").z("台指").v);
    // Starts from the present count, so that only the removal below can show up as a change.
    uint16_t wSeen = m_pKernel->pGetEntity()->wClearCount();
    m_pKernel->vReceiveClearMessage("刪除無效CurStatus");
    EXPECT_EQ(m_pKernel->pGetEntity()->pCurStatus()->pFindRow(0x62 | 0x94u << 24), nullptr);
    EXPECT_NE(m_pKernel->pGetCurStatus(tKey(0x63, 0, 0x94)), nullptr);
    EXPECT_NE(m_pKernel->pGetCurStatus(tKey(0x64, 0, 0x94)), nullptr);
    // Removing one row raises the counter just as a full clear does, because a holder may still
    // point at the row that went.
    EXPECT_TRUE(m_pKernel->bClearCountChanged(wSeen));
    EXPECT_EQ(m_pKernel->iGetFlagIndex(tKey(0x61, 0, 0x94)), -1);
    // The -1 of an unknown key can be passed on to bTestFlag, which answers false, so callers need
    // no check between the two.
    EXPECT_FALSE(m_pKernel->bTestFlag(m_pKernel->iGetFlagIndex(tKey(0x61, 0, 0x94))));
}

TEST_F(RouteIndexNotices, FiltersAndTradingHoursComeFromTheirFilesAndFollowAReplacedFile) {
    auto vWrite = [this](const char* pszName, const Bytes& v) {
        std::ofstream(m_sRoot + "/" + pszName, std::ios::binary)
            .write(reinterpret_cast<const char*>(v.data()), std::streamsize(v.size()));
    };
    // Only the old name of the trading-hours file is there.
    const Bytes vHours{0xFF, 0xFF, 0xFF, 0x94, 1, 0x0D, 0x02, 0x39, 0x03};
    // Written before vStart, because the table is read during the start.
    vWrite("FUT_OCT.DAT", W_DyTableDataFileIO::vImage({vHours}, "Fut_OCT.dat"));
    vStart();
    EXPECT_EQ(m_pKernel->pGetOpenCloseTable()->iCount(), 1);
    vReloads();
    EXPECT_TRUE(m_pKernel->bCheckOpenCloseTable());
    EXPECT_EQ(vReloads(), (std::vector<std::string>{std::string("開收盤時間表異動\0", 17)}));
    // The MSCI-Taiwan hub takes what Fut_Fil3.dat names, once it is there.
    auto* e = m_pKernel->pGetEntity();
    // Without the filter file the product 0x8A belongs to no hub, which is -1, while 0x94 has hub
    // 0 without any file.
    EXPECT_EQ(e->iHubOf(tKey(0x63, 15, 0x8A)), -1);
    EXPECT_EQ(e->iHubOf(tKey(0x63, 0, 0x94)), 0);
    Bytes vRow(32, 0);
    vRow[0] = 0xFF;
    vRow[1] = vRow[2] = 0xFF;
    vRow[3] = 0x8A;
    vWrite("Fut_Fil3.dat", W_DyTableDataFileIO::vImage({vRow}));
    N_System::N_Channel::C_Channel oFiles;
    ASSERT_GE(oFiles.iOpenBroadcaster("與TS連線後異動的檔案"), 0);
    // An array and not a pointer, so that sizeof gives the 13 bytes of the name with its closing
    // zero. The name is in capitals although the file was written as Fut_Fil3.dat, so the
    // comparison must not depend on the case.
    static const char kszName[] = "FUT_FIL3.DAT";
    oFiles.iSend(kszName, sizeof kszName);
    m_pKernel->vRoutine();
    // The filter names product 0x8A with 0xFF in the other key bytes, so March fits although it is
    // not named. Product 0x8B is still without a hub, which shows that the product byte has to
    // match exactly.
    EXPECT_EQ(e->iHubOf(tKey(0x63, 15, 0x8A)), 1);
    EXPECT_EQ(e->iHubOf(tKey(0x63, 15, 0x8B)), -1);
    oFiles.vClose();
}

TEST_F(RouteIndexKernelTest, TheTeardownSavesBothStatusFilesForTheNextStart) {
    vStart(1, 2);
    vContract(kRouteMarch, "TX", "台指", "TXFC6");
    // The clock was not moved, so no timed save was due and both files can only come from the
    // kernel's end.
    m_pKernel.reset();
    EXPECT_TRUE(std::filesystem::exists(m_sRoot + "/CUR_FU.DAT"));
    EXPECT_TRUE(std::filesystem::exists(m_sRoot + "/DYCUR_TFE.DAT"));
    C_RouteIndexKernel again(0, 3);
    ASSERT_TRUE(again.bInitial("CUR_FU.DAT", ".\\TICK"));
    EXPECT_NE(again.pGetCurStatus(tKey(0x63, 0, 0x94)), nullptr);
}

// Mode 0 reads the status files but leaves them alone. Both occasions for a save are tried, the
// timer with a packet behind it and the end of the kernel, and neither may create a file.
TEST_F(RouteIndexKernelTest, ReadingModeNeverWritesItsStatusFiles) {
    vStart(0, 2);
    vContract(kRouteMarch, "TX", "台指", "TXFC6");
    m_oClock.m_dwTick += kSaveIntervalMs;
    vSend(P(2309, kRouteMarch).d(18710).d(17010).d(15310).v);
    m_pKernel.reset();
    EXPECT_FALSE(std::filesystem::exists(m_sRoot + "/CUR_FU.DAT"));
    EXPECT_FALSE(std::filesystem::exists(m_sRoot + "/DYCUR_TFE.DAT"));
}

}  // namespace
