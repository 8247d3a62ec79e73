// The options kernel "選擇權": its start and files, the packets it takes,
// the save timer, the dynamic-value drain, the tick notices and counters,
// the key lists and lookups, the clear, the 59-item layout and the
// open/close-time table with the product's session rows.
#include "support/TraceCapture.h"
#include "support/FuturesTestRoot.h"

#include "kernel/FutureRow.h"
#include "decode/SecondsCount.h"
#include "decode/TradeDate.h"
#include "foundation/Channel.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DyTableDataFileIO.h"
#include "kernel/CurStatus.h"
#include "kernel/CurStatusStructInfo.h"
#include "kernel/DyPacketRecord.h"
#include "kernel/DyValue.h"
#include "kernel/MisQuoteRecord.h"
#include "markets/futures/OptionCurStatusStructInfo.h"
#include "markets/futures/OptionKernel.h"
#include "markets/futures/OptionKernelEntity.h"
#include "markets/futures/OptionTickData.h"
#include "platform/WinPath.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace N_ApKernel::N_Kernel;

namespace {

using Bytes = std::vector<uint8_t>;

// An option packet: '|', the code, the product key, strike, call/put, then
// the payload.
struct OP {
    // Braces choose the initializer-list constructor, so the buffer starts as the single byte
    // 0x7C; parentheses would make 124 zero bytes.
    Bytes v{'|'};
    // The header comes to 12 bytes (1 + 2 + 4 + 4 + 1), so a payload starts at offset 12. Strike 0
    // with call/put 0 addresses the product itself, any other strike a series.
    OP(uint16_t wCode, uint32_t dwKey, int32_t iStrike, uint8_t byCallPut) {
        w(wCode);
        d(static_cast<int32_t>(dwKey));
        d(iStrike);
        b(byCallPut);
    }
    // The appenders return the object, so the calls chain in wire order and `.v` at the end hands
    // out the finished bytes.
    OP& b(uint8_t x) { v.push_back(x); return *this; }
    // Low byte first, whatever the host's byte order: code 2319 is 0x090F and goes out as 0F 09.
    OP& w(uint16_t x) { b(static_cast<uint8_t>(x)); return b(static_cast<uint8_t>(x >> 8)); }
    // The value becomes unsigned before the shift, so the upper half of a negative number is well
    // defined. 46000 is 0xB3B0 and goes out as B0 B3 00 00.
    OP& d(int32_t x) { w(static_cast<uint16_t>(x)); return w(static_cast<uint16_t>(static_cast<uint32_t>(x) >> 16)); }
    // The length includes the terminating null, which is what separates two texts that follow each
    // other.
    OP& z(const char* s) { v.insert(v.end(), s, s + std::strlen(s) + 1); return *this; }
};

constexpr uint16_t kProduct = 0x40;
// Gives 0x94004063. On a little-endian host its bytes in memory are 63 40 00 94: month, product in
// two bytes, route. Adding 1 therefore moves to the next month code, and the unsigned 0x94u keeps
// the shift by 24 out of the sign bit.
constexpr uint32_t kMarch = 0x63 | kProduct << 8 | 0x94u << 24;  // 2026-03
// 13 hours in seconds. Packets carry the count with this offset; time items, ticks and session
// rows are expected without it, so expected values subtract it, and a day may be cut out with
// 86400 only after that.
constexpr int32_t kShift = 46800;

// Strike and call/put default to 0, which gives the product's key. The copies take the host's byte
// order, so the month lands in abyKey[0] on a little-endian machine, matching the bytes that OP
// writes.
T_StockInfoKeys tOptionKey(uint32_t dwKey, int32_t iStrike = 0, uint8_t byCallPut = 0) {
    T_StockInfoKeys k;
    std::memcpy(k.abyKey, &dwKey, 4);
    std::memcpy(k.abyKey + 4, &iStrike, 4);
    k.abyKey[8] = byCallPut;
    return k;
}

// The seconds count of a day of March 2026 at a time of day.
int32_t iCount(int iDay, int iSeconds = 0) {
    // The initialiser runs year, day, month. Swapping the last two would still compile and give
    // another date.
    const T_PacketDate d{2026, static_cast<uint8_t>(iDay), 3};
    return static_cast<int32_t>(lDateTimeToSeconds(d, T_PacketTime{})) + iSeconds;
}

// The product's (strike 0) or a series' trade date only (2319 without a
// price): previous day March 12, today March 16.
Bytes vDateOnly(uint32_t dwKey, int32_t iStrike, uint8_t byCallPut, uint8_t byMonth = 3, uint8_t byDay = 16) {
    // The payload has the same 30 bytes as vTrade's, so the trade date sits at the same place. The
    // four bytes that hold the tick number there hold the previous month, the previous day and a
    // zero word here. The time stays on the 16th even when another trade date is passed.
    return OP(2319, dwKey, iStrike, byCallPut).d(0).d(0).d(iCount(16, 30600)).d(0).d(0).d(100).b(3).b(12).w(0).b(byMonth).b(byDay).v;
}
// A trade with its date and tick number.
Bytes vTrade(uint32_t dwKey, int32_t iStrike, uint8_t byCallPut, int32_t iPrice, int32_t iVolume, int32_t iTime,
             int32_t iSequence, uint8_t byMonth = 3, uint8_t byDay = 16) {
    // The volume goes out twice, as the second and the fourth value. Tests that send several
    // trades number them upward from 0 through iSequence.
    return OP(2319, dwKey, iStrike, byCallPut).d(iPrice).d(iVolume).d(iTime).d(iVolume).d(1).d(0).d(iSequence).b(byMonth).b(byDay).v;
}
// 322: the price-exponent byte, the code and the name.
Bytes vTexts(uint32_t dwKey, int32_t iStrike, uint8_t byCallPut, uint8_t byDecimals, const char* pszCode) {
    // Four zero bytes stand between the exponent byte and the two null-ended texts; the name is
    // fixed, just the code varies.
    return OP(322, dwKey, iStrike, byCallPut).b(byDecimals).b(0).b(0).b(0).b(0).z(pszCode).z("臺指選").v;
}
// The product's name record on "Channel#942" (as the router hands it on:
// without '|' and the code): 8-byte key of month 0; bText false gives a
// name value that holds a number.
Bytes vNameRecord(uint16_t wProduct, const char* pszName, bool bText = true) {
    Bytes v{0x41, 0x42, 0x09, 0x00, static_cast<uint8_t>(wProduct), static_cast<uint8_t>(wProduct >> 8), 0x94, 0, 0, 0, 0, 0, 1};
    uint8_t id[4], b[64];
    // The encoders return how many bytes they wrote, and just these are appended below. An encoded
    // name has to fit the 64 bytes of b. The number 7 stands in for a value that is present but is
    // no text.
    const int32_t n = iEncodeFieldId(1, id), m = bText ? iEncodeDyText(pszName, b) : iEncodeDyInt32(7, b);
    v.insert(v.end(), id, id + n);
    v.insert(v.end(), b, b + m);
    return v;
}
// 'Z': the trade date of a seconds count.
Bytes vZ(int32_t iSeconds, int iLength = 8) {
    Bytes v{'Z', 0xAA, 0x0E, 0x01};
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(static_cast<uint32_t>(iSeconds) >> (8 * i)));
    // The resize sets the length under test: 7 cuts the top byte of the count off, 9 adds a zero
    // byte after it, 8 leaves the packet as built.
    v.resize(static_cast<size_t>(iLength), 0);
    return v;
}

// Each test runs one kernel on a folder of its own test root with a clock it can move. Packets go
// in through vSend, name records through vSendDy, and results are read back through data objects
// or a newly attached handle. The root is a base class, so it exists before the kernel and
// outlives it, which matters because the kernel still works on files while it is destroyed.
class OptionKernelTest : public ::testing::Test, protected C_FuturesTestRoot {
protected:
    void TearDown() override {
        m_pKernel.reset();
        // This variable belongs to the whole process and outlives the fixture; without the reset a
        // date set by one test would still be there when the next one starts.
        g_lTradeDate.store(0);
    }
    // A test that starts a second kernel resets the first one beforehand. The assignment below
    // constructs the new kernel before it destroys the old one, so the two would overlap on the
    // same files. The assertions leave just this function on failure, not the calling test.
    void vStart(int iCurStatusMode = 1, int iTickMode = 2) {
        m_pKernel = std::make_unique<C_OptionKernel>(iCurStatusMode, iTickMode);
        ASSERT_TRUE(m_pKernel->bInitial("CUR_OPT.DAT", ".\\TICK"));
        ASSERT_GE(m_oSend.iOpenBroadcaster("OptionKernelPacket"), 0);
        ASSERT_GE(m_oDy.iOpenBroadcaster("Channel#942"), 0);
    }
    // One packet, then one routine pass on the same thread, so its effects can be checked as soon
    // as this returns.
    void vSend(const Bytes& v) {
        m_oSend.iSend(v.data(), static_cast<int>(v.size()));
        m_pKernel->vRoutine();
    }
    // Sends without a routine pass: the record waits in the channel until a later vSend makes the
    // kernel drain it. Names therefore have to be sent before the packet whose pass is meant to
    // take them.
    void vSendDy(const Bytes& v) { m_oDy.iSend(v.data(), static_cast<int>(v.size())); }
    // The stream closes at the end of the function, so a kernel started afterwards finds the
    // complete file. An existing file of that name is replaced.
    void vWrite(const std::string& sName, const Bytes& v) {
        std::ofstream f(m_sRoot + "/" + sName, std::ios::binary);
        f.write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size()));
    }
    bool bExists(const std::string& sName) { return std::filesystem::exists(m_sRoot + "/" + sName); }
    // A product of March with one call at 23000 that traded once.
    void vSeries(uint32_t dwKey = kMarch, int32_t iStrike = 23000, uint8_t byCallPut = 'C', uint8_t byDecimals = 0x09) {
        // The product's date goes first, then the series' date, then its texts. None of the three
        // carries a price, so the last price reads 0 until a vTrade follows. The code text is the
        // same for each strike and month.
        vSend(vDateOnly(dwKey, 0, 0));
        vSend(vDateOnly(dwKey, iStrike, byCallPut));
        vSend(vTexts(dwKey, iStrike, byCallPut, byDecimals, "TXO23000C6"));
    }
    // The kernel hands the object over to the caller, hence the unique_ptr. An unknown key gives
    // null, which callers have to test before reading items.
    std::unique_ptr<N_ApKernel::T_Data> pData(const T_StockInfoKeys& k) {
        return std::unique_ptr<N_ApKernel::T_Data>(m_pKernel->pNewCurStatusData(k));
    }
    // An unknown name has a negative index and becomes null here instead of being used to fetch an
    // item.
    N_ApKernel::T_CurStatusStructItem* pItem(const char* pszName) {
        auto& r = *m_pKernel->pGetCurStatusStructInfo();
        const int i = r.iGetIndexByName(pszName);
        return i < 0 ? nullptr : r.pGetItem(i);
    }
    // -999 stands for a missing series or item, so it cannot be confused with a price of 0, which
    // a series without a trade gives.
    int32_t iItem(const T_StockInfoKeys& k, const char* pszName) {
        auto d = pData(k);
        N_ApKernel::T_CurStatusStructItem* p = pItem(pszName);
        return d && p ? p->iGetInt32(d.get()) : -999;
    }
    // vHours fills this by position; a change of the member order has to be made in its push_back
    // as well.
    struct T_Row {
        int32_t iSameDay, iOpen, iClose, iDay, iSession;
    };
    // Attaches a new handle on each call, so the rows reflect the table as it is now and not what
    // an earlier handle had read.
    std::vector<T_Row> vHours(const T_StockInfoKeys& k) {
        N_ApKernel::C_CurStatus h;
        h.vAttach(m_pKernel.get(), k);
        C_DataSetTable t;
        h.vGetOpenCloseTime(t);
        std::vector<T_Row> v;
        if (!t.pBody()) return v;
        for (C_DataSetRow r = t.tBegin(); r.bIsValid(); ++r)
            v.push_back({r.tGetCell("同日範圍").lGetInt32(), r.tGetCell("開盤時間").lGetInt32(),
                         r.tGetCell("收盤時間").lGetInt32(), r.tGetCell("交易日").lGetInt32(),
                         r.tGetCell("交易日盤別").lGetInt32()});
        return v;
    }

    // TearDown empties this before the channels below are destroyed.
    std::unique_ptr<C_OptionKernel> m_pKernel;
    N_System::N_Channel::C_Channel m_oSend, m_oDy;
};

// The kernels are built directly and not through vStart, because one of them has to fail its
// start. Each block ends the life of its kernel before the next is made, and the trace is opened
// first so that it catches the lines written during the start.
TEST_F(OptionKernelTest, StartsInEachModeAsItsSettingsSay) {
    {
        C_TraceCapture trace;
        C_OptionKernel k(1, 1);
        EXPECT_TRUE(k.bInitial("CUR_OPT.DAT", ".\\TICK"));
        EXPECT_TRUE(trace.bHasLineStarting("OptionKernel initial OK"));
        // The test folder holds no saved file yet. The failed load is reported but does not fail
        // the start.
        EXPECT_TRUE(trace.bHasLineStarting("[OPKernel] Load CurrentStatus fail [DYCUR_OPT.DAT]"));
        EXPECT_NE(k.pGetTickManager(), nullptr);
        EXPECT_EQ(k.rName(), "選擇權");
        EXPECT_TRUE(k.bIsInRegion("TW"));
    }
    {
        C_TraceCapture trace;
        C_OptionKernel k(5, 1);
        // A mode that counts as not in use makes the start fail. The kernel object stays usable
        // for lookups, which then answer null.
        EXPECT_FALSE(k.bInitial("CUR_OPT.DAT", ".\\TICK"));
        EXPECT_TRUE(trace.bHasLineStarting("OptionKernel initial失敗, m_iCurStatusMode == CUR_STATUS_MODE_NOT_USE"));
        EXPECT_EQ(k.pGetTickManager(), nullptr);
        EXPECT_EQ(k.pGetCurStatus(tOptionKey(kMarch)), nullptr);
    }
    {
        // Tick mode 7 keeps no ticks.
        C_OptionKernel k(0, 7);
        EXPECT_TRUE(k.bInitial("CUR_OPT.DAT", ".\\TICK"));
        // Without tick keeping the start still succeeds, so a caller cannot take bInitial's result
        // as a sign that a tick manager or tick table exists.
        EXPECT_EQ(k.pGetTickManager(), nullptr);
        EXPECT_EQ(k.pGetTickTable(), nullptr);
    }
}

TEST_F(OptionKernelTest, TradeDateOfCvsTiDatOnlyFromSixBytes) {
    const int32_t iDate = iCount(13);
    struct {
        size_t uLength;
        uint8_t byMonth, byDay;
    } kCases[] = {{6, 3, 13}, {5, 0, 0}, {7, 0, 0}, {4, 0, 0}};
    // Each length holds the complete four-byte date, so the file's length alone decides. The
    // accepted length runs first: a date left over from that start would show in the rows after
    // it.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.uLength);
        Bytes v(c.uLength, 0);
        std::memcpy(v.data(), &iDate, std::min<size_t>(4, c.uLength));
        vWrite("CVS_TI.DAT", v);
        C_OptionKernel k(0, 2);
        ASSERT_TRUE(k.bInitial("CUR_OPT.DAT", ".\\TICK"));
        // Preset to 9 so that an expected 0 has to be written by the call and cannot be a leftover
        // start value.
        uint8_t byMonth = 9, byDay = 9;
        k.vGetTradeDate(byMonth, byDay);
        EXPECT_EQ(byMonth, c.byMonth);
        EXPECT_EQ(byDay, c.byDay);
    }
}

TEST_F(OptionKernelTest, OnlyAnEightByteZSetsTheTradeDate) {
    vStart();
    struct {
        int iLength;
        int iDay;
        uint8_t byExpectDay;
    } kCases[] = {{8, 17, 17}, {9, 18, 17}, {7, 19, 17}, {8, 20, 20}};
    for (const auto& c : kCases) {
        // Each packet names a different day, so a wrongly accepted one would show. After the 17th,
        // the packets of 9 and 7 bytes leave the date alone, and the next one of 8 bytes moves it
        // to the 20th.
        vSend(vZ(iCount(c.iDay), c.iLength));
        uint8_t byMonth = 0, byDay = 0;
        m_pKernel->vGetTradeDate(byMonth, byDay);
        EXPECT_EQ(byDay, c.byExpectDay) << c.iLength;
    }
}

TEST_F(OptionKernelTest, SeriesComeFromTheFuturesPacketsUnderTheirProduct) {
    vStart();
    vSeries();
    vSeries(kMarch, 23000, 'P');
    vSeries(kMarch, 22900, 'C');
    // Another month and a route that the filter does not take.
    vSeries(kMarch + 1, 23000, 'C');
    // The mask clears the route byte before 0x95 is put in; month, product, strike and call/put
    // stay those of the first series.
    vSeries((kMarch & 0x00FFFFFF) | 0x95u << 24, 23000, 'C');
    // The call alone trades. The put of the same strike must keep price 0, which shows that
    // call/put is part of the record's key.
    vSend(vTrade(kMarch, 23000, 'C', 1550, 3, iCount(16, 33000), 0));

    std::vector<T_StockInfoKeys> v;
    ASSERT_TRUE(m_pKernel->bGetKeys(v, 0x94, kProduct, 0x63));
    ASSERT_EQ(v.size(), 3u);
    // The 22900 call was sent last but comes first, so the order is not that of arrival.
    EXPECT_EQ(v[0].dwValue4(), 22900u);  // in the table's order: strike, then call/put
    EXPECT_EQ(v[1].abyKey[8], 'C');
    EXPECT_EQ(v[2].abyKey[8], 'P');
    // No wildcards.
    EXPECT_FALSE(m_pKernel->bGetKeys(v, 0x94, 0xFFFF, 0x63));
    // A lookup that finds nothing also empties the list, which still held the three keys of the
    // call before.
    EXPECT_TRUE(v.empty());
    EXPECT_FALSE(m_pKernel->bGetKeys(v, 0x94, kProduct, 0xFF));
    EXPECT_FALSE(m_pKernel->bGetKeys(v, 0x95, kProduct, 0x63));
    m_pKernel->vGetAllKeys(v, nullptr, nullptr);
    // Five series were sent: the three of March and the April one are listed, the one of route
    // 0x95 is not. The product records with strike 0 are not listed either.
    EXPECT_EQ(v.size(), 4u);

    EXPECT_TRUE(m_pKernel->bHasCommodity(tOptionKey(kMarch, 23000, 'C')));
    // The product has a record, as the lookup below shows, but it does not count as a commodity
    // here.
    EXPECT_FALSE(m_pKernel->bHasCommodity(tOptionKey(kMarch)));
    EXPECT_EQ(iItem(tOptionKey(kMarch, 23000, 'C'), "成交價"), 1550);
    EXPECT_EQ(iItem(tOptionKey(kMarch, 23000, 'P'), "成交價"), 0);
    // A zero strike names the product record.
    const uint8_t* pProduct = m_pKernel->pGetCurStatus(tOptionKey(kMarch));
    ASSERT_NE(pProduct, nullptr);
    EXPECT_EQ(pProduct[4] | pProduct[5] | pProduct[6] | pProduct[7], 0);
    EXPECT_EQ(m_pKernel->pGetCurStatus(tOptionKey(kMarch, 23100, 'C')), nullptr);
    // A lookup of an unknown strike returns null and creates no record.
    EXPECT_EQ(pData(tOptionKey(kMarch, 23100, 'C')), nullptr);
}

TEST_F(OptionKernelTest, ProductIndexOneIsReadAsTwo) {
    vStart();
    const uint32_t kTwo = 0x63 | 2u << 8 | 0x94u << 24, kOne = 0x63 | 1u << 8 | 0x94u << 24;
    // The two products get different trade days, so the day byte at offset 222 tells which record
    // a lookup returned.
    vSend(vDateOnly(kTwo, 0, 0, 3, 16));
    vSend(vDateOnly(kOne, 0, 0, 3, 13));
    // The strike and the call/put of the key are ignored, and product 1 is turned into 2, so the
    // day is the 16th. pGetCurStatus below does not turn it and finds product 1's own record with
    // the 13th.
    const uint8_t* p = m_pKernel->pGetFutureCurStatus(tOptionKey(kOne, 500, 'C'));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[222], 16);
    EXPECT_EQ(m_pKernel->pGetCurStatus(tOptionKey(kOne))[222], 13);
}

TEST_F(OptionKernelTest, TheLayoutReadsTheRecord) {
    vStart();
    // Both names wait in the channel until the first packet of vSeries runs a pass. The second
    // product's value holds a number instead of text.
    for (const Bytes& v : {vNameRecord(kProduct, "臺指選"), vNameRecord(kProduct + 1, "", false)}) vSendDy(v);
    vSeries();
    vSend(OP(2309, kMarch, 23000, 'C').d(3000).d(1500).d(1).v);
    vSend(vTrade(kMarch, 23000, 'C', 1550, 3, iCount(16, 33000), 0));
    // Five bid prices, best first, then their five volumes: the third volume is 6, the fifth price
    // 1500.
    vSend(OP(2311, kMarch, 23000, 'C').d(1540).d(1530).d(1520).d(1510).d(1500).d(4).d(5).d(6).d(7).d(8).v);
    const T_StockInfoKeys k = tOptionKey(kMarch, 23000, 'C');
    auto d = pData(k);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(m_pKernel->pGetCurStatusStructInfo()->iGetItemCount(), 59);
    // The name is the text of the product's name record with the month as two digits, here 3 from
    // month byte 0x63. Read as a number, the same item gives 0.
    EXPECT_EQ(pItem("名稱")->sGetString(d.get(), "-"), "臺指選03");
    EXPECT_EQ(pItem("名稱")->iGetInt32(d.get()), 0);
    EXPECT_EQ(pItem("代碼")->sGetString(d.get(), "-"), "TXO23000C6");
    EXPECT_EQ(pItem("輸入碼")->sGetString(d.get(), "-"), "TXO23000C6");
    struct {
        const char* pszName;
        int32_t iValue;
    } kValues[] = {{"開盤價", 1550}, {"成交價", 1550},  {"現成交量", 3},      {"參考價", 1500},
                   {"漲停價", 3000}, {"委買價一", 1540}, {"委買價五", 1500},  {"委買量三", 6},
                   {"小數位數", 1},  {"履約價小數位數", 0}, {"交易日月份", 3}, {"交易日日期", 16},
                   {"前交易日月份", 3}, {"前交易日日期", 12}, {"最後成交時間", iCount(16, 33000) - kShift},
                   {"交易日", iCount(16) - kShift}};
    // One trade sets the opening and the last price alike. Both time items come out without the
    // 46800 seconds, so the trading day is midnight of the 16th.
    for (const auto& c : kValues) EXPECT_EQ(pItem(c.pszName)->iGetInt32(d.get()), c.iValue) << c.pszName;

    // Names by the product's month code; a name value without text.
    const uint32_t kDecember = 0x3C | kProduct << 8 | 0x94u << 24, kNoMonth = 0x30 | kProduct << 8 | 0x94u << 24;
    // Product 0x41 has a name record without text and falls back to XX plus the month. Product
    // 0x77 has no name record at all, so the caller's own default "-" comes back.
    const uint32_t kOtherProduct = 0x31 | (kProduct + 1) << 8 | 0x94u << 24, kUnnamed = 0x31 | 0x77u << 8 | 0x94u << 24;
    struct {
        uint32_t dwKey;
        const char* pszName;
    } kNames[] = {{kDecember, "臺指選12"}, {kNoMonth, "臺指選00"}, {kOtherProduct, "XX01"}, {kUnnamed, "-"}};
    for (const auto& c : kNames) {
        vSeries(c.dwKey, 100, 'C');
        auto p = pData(tOptionKey(c.dwKey, 100, 'C'));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(pItem("名稱")->sGetString(p.get(), "-"), c.pszName);
    }
}

// In these rows the low four bits give the price decimals, with 8 taken off when that bit is set:
// 0x0C gives 4, 0x02 gives 2. A low half of 0 goes with 2 decimals. The strike decimals come from
// the high half and need its top bit: 0xA0 gives 2, while 0x20 gives 0.
TEST_F(OptionKernelTest, DecimalsItemsReadThePriceExponentByte) {
    vStart();
    struct {
        uint8_t byExponent;
        int32_t iDecimals, iStrikeDecimals;
    } kCases[] = {{0x0A, 2, 0}, {0x02, 2, 0}, {0x0C, 4, 0}, {0xA0, 2, 2}, {0x20, 2, 0}, {0x89, 1, 0}};
    int32_t iStrike = 100;
    for (const auto& c : kCases) {
        vSeries(kMarch, iStrike, 'C', c.byExponent);
        EXPECT_EQ(iItem(tOptionKey(kMarch, iStrike, 'C'), "小數位數"), c.iDecimals) << int(c.byExponent);
        EXPECT_EQ(iItem(tOptionKey(kMarch, iStrike, 'C'), "履約價小數位數"), c.iStrikeDecimals) << int(c.byExponent);
        // A new strike for each case, so that no record carries the exponent byte of the case
        // before.
        iStrike += 100;
    }
}

TEST_F(OptionKernelTest, RecordWithoutTradeDateReadsTheKernelsAndExportsTheStoredTime) {
    vStart();
    // Sets the kernel's own date, which is the one the date items must fall back to below.
    vSend(vZ(iCount(16)));
    // Texts only: no trade date on the series; its last trade at 46000.
    vSend(vTexts(kMarch, 500, 'C', 0x09, "TXO00500C6"));
    vSend(OP(2310, kMarch, 500, 'C').d(50).d(1).d(46000).d(1).d(1).d(0).w(0).v);
    const T_StockInfoKeys k = tOptionKey(kMarch, 500, 'C');
    auto d = pData(k);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(pItem("交易日月份")->iGetInt32(d.get()), 3);
    EXPECT_EQ(pItem("交易日日期")->iGetInt32(d.get()), 16);
    // 46000 lies below the offset of 46800, so the item gives 0 and not -800. The snapshot's cell
    // further down keeps the stored 46000 without any shift.
    EXPECT_EQ(pItem("最後成交時間")->iGetInt32(d.get()), 0);
    N_ApKernel::C_CurStatus h;
    h.vAttach(m_pKernel.get(), k);
    const int i = h.iGetIndexByName("最後成交時間");
    EXPECT_EQ(h.rSnapshot().tBegin().tGetCellAt(pItem("最後成交時間")->iGetColumn()).lGetInt32(), 46000);
    EXPECT_GE(i, 0);
}

TEST_F(OptionKernelTest, SaveIsDueOutsideItsIntervalAcrossTheWrap) {
    // The rows agree with an unsigned comparison: due when now - start exceeds deadline - start.
    // For 421001 that is 420001 against 420000, so due; at 421000 it is equal and not yet due. A
    // clock that stands before the start (999) wraps to a huge difference and is due as well.
    struct {
        uint32_t dwNow, dwStart, dwDeadline;
        bool bDue;
    } kCases[] = {{1000, 1000, 421000, false},          {421000, 1000, 421000, false},
                  {421001, 1000, 421000, true},         {999, 1000, 421000, true},
                  // A deadline past the wrap of the 32-bit count.
                  {0xFFFFFFF0u, 0xFFFFFF00u, 0x00010000u, false}, {0x10, 0xFFFFFF00u, 0x00010000u, false},
                  {0x00020000u, 0xFFFFFF00u, 0x00010000u, true}, {0xFFFFFE00u, 0xFFFFFF00u, 0x00010000u, true}};
    for (const auto& c : kCases)
        EXPECT_EQ(C_OptionKernelEntity::bSaveDue(c.dwNow, c.dwStart, c.dwDeadline), c.bDue) << c.dwNow;
}

TEST_F(OptionKernelTest, SavesEverySevenMinutesOnlyInModeOne) {
    // Mode 1 has to run last: the file it leaves behind is what the start after the loop reads.
    for (int iMode : {0, 1}) {
        SCOPED_TRACE(iMode);
        std::filesystem::remove(m_sRoot + "/CUR_OPT.DAT");
        std::filesystem::remove(m_sRoot + "/DYCUR_OPT.DAT");
        // Has to be set before vStart, which takes its start time from this clock. The seven
        // minutes then end at 418999, past the wrap of the 32-bit count.
        m_oClock.m_dwTick = 0xFFFFFFFFu - 1000;  // the deadline wraps
        vStart(iMode);
        vSeries();
        EXPECT_FALSE(bExists("CUR_OPT.DAT"));
        m_oClock.m_dwTick += 420000;
        vSend(vTrade(kMarch, 23000, 'C', 1550, 3, iCount(16, 33000), 0));
        EXPECT_FALSE(bExists("CUR_OPT.DAT")) << "at the deadline";
        m_oClock.m_dwTick += 2;
        vSend(vTrade(kMarch, 23000, 'C', 1560, 3, iCount(16, 33001), 1));
        // The save runs in the pass of a packet, once the clock is beyond the deadline. Mode 0
        // writes neither file, and its teardown below adds none.
        EXPECT_EQ(bExists("CUR_OPT.DAT"), iMode == 1);
        EXPECT_EQ(bExists("DYCUR_OPT.DAT"), iMode == 1);
        m_pKernel.reset();
        EXPECT_EQ(bExists("CUR_OPT.DAT"), iMode == 1);
    }
    // The next start reads the saved series back.
    vStart(1);
    // The new kernel has received no packet, so the price can come from the file alone.
    EXPECT_EQ(iItem(tOptionKey(kMarch, 23000, 'C'), "成交價"), 1560);
}

TEST_F(OptionKernelTest, DrainsAtMost5002DynamicRecordsAPass) {
    vStart();
    // Each record names a product of its own, 1000 to 6009, so the table's size counts the records
    // drained so far.
    for (int i = 0; i < 5010; ++i) vSendDy(vNameRecord(static_cast<uint16_t>(1000 + i), "X"));
    vSend(vZ(iCount(16)));  // a 'Z' passes no routine pass
    EXPECT_EQ(m_pKernel->pGetDyCommodityTable()->iSize(), 0);
    vSend(OP(999, kMarch, 0, 0).v);  // a packet nobody takes still drains
    EXPECT_EQ(m_pKernel->pGetDyCommodityTable()->iSize(), 5002);
    vSend(OP(999, kMarch, 0, 0).v);
    // The second pass takes the remaining 8 records; what exceeds the limit is postponed, not
    // lost.
    EXPECT_EQ(m_pKernel->pGetDyCommodityTable()->iSize(), 5010);
}

TEST_F(OptionKernelTest, TicksAreStoredAndCountedPerSeriesAndDate) {
    vStart(1, 1);
    vSeries();
    const T_StockInfoKeys k = tOptionKey(kMarch, 23000, 'C');
    // The list record has the series key at its start, the month at offset 43 and the day at 44;
    // tTickKeyOfList makes the counter's key from these.
    uint8_t abyList[45] = {};
    std::memcpy(abyList, k.abyKey, 11);
    abyList[43] = 3;
    abyList[44] = 16;
    const auto tTick = C_OptionKernelEntity::tTickKeyOfList(abyList);
    // Registering returns a slot. The same series and date give the same slot again, while another
    // date below opens slot 1. Asking for a slot that does not exist gives 0.
    EXPECT_EQ(m_pKernel->iRegisterTickCounter(tTick), 0);
    EXPECT_EQ(m_pKernel->iRegisterTickCounter(tTick), 0);
    abyList[44] = 15;
    EXPECT_EQ(m_pKernel->iRegisterTickCounter(C_OptionKernelEntity::tTickKeyOfList(abyList)), 1);
    EXPECT_EQ(m_pKernel->iGetTickCounter(-1), 0);
    EXPECT_EQ(m_pKernel->iGetTickCounter(7), 0);
    // A watch has the day's list open: the store keeps its ticks.
    std::unique_ptr<N_ApKernel::T_TickData> d(m_pKernel->pNewTickData(k, nullptr));
    d->vLock();
    d->vUnlock();
    for (int i = 0; i < 3; ++i) vSend(vTrade(kMarch, 23000, 'C', 1550 + i, 1, iCount(16, 33000 + i), i));
    // The trades carry the 16th, so slot 0 counts them and slot 1, registered for the 15th, stays
    // at 0.
    EXPECT_EQ(m_pKernel->iGetTickCounter(0), 3);
    EXPECT_EQ(m_pKernel->iGetTradeTickCounter(0), 3);
    EXPECT_EQ(m_pKernel->iGetTickCounter(1), 0);

    // The list is read between vLock and vUnlock, and each further look at it takes the lock anew.
    d->vLock();
    ASSERT_EQ(d->iGetCount(), 3);
    auto* p = dynamic_cast<T_OptionTickData*>(d.get());
    // Ticks hold the time without the offset, and the item read through the tick layout agrees
    // with the stored one.
    EXPECT_EQ(p->rTickAt(1).lTime, iCount(16, 33001) - kShift);
    EXPECT_EQ(p->rTickAt(2).lDeal, 1552);
    auto* pInfo = m_pKernel->pGetTickStructInfo();
    EXPECT_EQ(pInfo->pGetItem(pInfo->iGetIndexByName("成交價"))->iGetInt32(d.get(), 0), 1550);
    EXPECT_EQ(pInfo->pGetItem(pInfo->iGetIndexByName("時間"))->iGetInt32(d.get(), 0), iCount(16, 33000) - kShift);
    d->vUnlock();

    // A clear zeroes the counters and the lists.
    m_pKernel->vClear("清盤");
    EXPECT_EQ(m_pKernel->iGetTickCounter(0), 0);
    d->vLock();
    EXPECT_EQ(d->iGetCount(), 0);
    d->vUnlock();
}

TEST_F(OptionKernelTest, CounterWrapsFrom10000ToOne) {
    vStart();
    vSeries();
    uint8_t abyList[45] = {};
    std::memcpy(abyList, tOptionKey(kMarch, 23000, 'C').abyKey, 9);
    abyList[43] = 3;
    abyList[44] = 16;
    const int32_t iSlot = m_pKernel->iRegisterTickCounter(C_OptionKernelEntity::tTickKeyOfList(abyList));
    for (int i = 0; i < 10000; ++i) vSend(vTrade(kMarch, 23000, 'C', 1550, 1, iCount(16, 33000), i));
    EXPECT_EQ(m_pKernel->iGetTickCounter(iSlot), 10000);
    // The 10001st tick takes the counter from 10000 to 1 and not to 0, so 0 keeps its meaning of
    // no tick yet.
    vSend(vTrade(kMarch, 23000, 'C', 1550, 1, iCount(16, 33000), 10000));
    EXPECT_EQ(m_pKernel->iGetTickCounter(iSlot), 1);
}

TEST_F(OptionKernelTest, NoticeTimes) {
    uint8_t aOption[kFutureRowSize] = {}, aProduct[kFutureRowSize] = {};
    // Without the offset these are day 2 plus 500 seconds and day 5 exactly. The 500 seconds must
    // drop out of the results, because just the day is taken from the record.
    const int32_t iOptionLast = kShift + 86400 * 2 + 500, iProductLast = kShift + 86400 * 5;
    std::memcpy(aOption + 34, &iOptionLast, 4);
    std::memcpy(aProduct + 34, &iProductLast, 4);
    // The long time less 46800 is the result where it applies: 90000 gives 43200, and 40000
    // without the fallback gives 0. In the fallback the day comes from the option's last time,
    // else the product's, else day 0, and the short time less 10800 is added: 41400 gives 30600,
    // and 9000 adds nothing instead of going negative.
    struct {
        int32_t iLong;
        uint16_t wShort;
        bool bFallback;
        const uint8_t *pOption, *pProduct;
        int32_t iTime;
    } kCases[] = {
        {90000, 41400, false, aOption, aProduct, 90000 - kShift},
        {40000, 41400, false, aOption, aProduct, 0},
        {3600, 41400, true, aOption, aProduct, 2 * 86400 + 30600},
        {90000, 41400, true, aOption, aProduct, 43200},  // past one day: the long time
        {3600, 41400, true, nullptr, aProduct, 5 * 86400 + 30600},
        {3600, 41400, true, nullptr, nullptr, 30600},
        {3600, 9000, true, aOption, nullptr, 2 * 86400},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(C_OptionKernelEntity::iNoticeTime(c.iLong, c.wShort, c.bFallback, c.pOption, c.pProduct), c.iTime)
            << c.iLong << " " << c.bFallback;
}

TEST_F(OptionKernelTest, OtherTickWithoutDayTakesTheKernelsDate) {
    vStart(1, 1);
    vSend(vZ(iCount(17)));
    // A series whose record has no trade date: its other tick (2320) is
    // filed under the kernel's date.
    vSend(vTexts(kMarch, 700, 'P', 0x09, "TXO00700O6"));
    auto* p = m_pKernel->pGetTickManager();
    NTick::NKernel::T_OldStockInfoKeysWithNameID k{};
    std::memcpy(k.abyKey, tOptionKey(kMarch, 700, 'P').abyKey, 9);
    k.byMonth = 3;
    k.byDay = 17;
    // Acquiring and releasing the list once opens it, so that the tick sent next is kept in it.
    // Each acquire is paired with a release.
    p->pAcquireTicks(k);
    p->vReleaseTicks(k);
    // The trailing zero word is where the date would be, so the tick names no day. The third
    // value, 11, is the one stored as the deal price.
    vSend(OP(2320, kMarch, 700, 'P').d(10).d(12).d(11).d(2).d(iCount(17, 36000)).d(0).w(0).v);
    const auto* v = p->pAcquireTicks(k);
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->size(), 1u);
    EXPECT_EQ((*v)[0].lDeal, 11);
    p->vReleaseTicks(k);
}

TEST_F(OptionKernelTest, ClearBroadcastsForEveryTextAndClearsOnlyForTheClearTexts) {
    vStart();
    vSeries();
    vSend(vTrade(kMarch, 23000, 'C', 1550, 3, iCount(16, 33000), 0));
    N_System::N_Channel::C_Channel oReload;
    // The listener is open before the first clear, and each turn of the loop takes its one message
    // off the queue.
    ASSERT_GE(oReload.iOpenListener("需要重新Reload的Kernel"), 0);
    uint16_t wSeen = 0;
    struct {
        const char* pszText;
        bool bClears;
    } kCases[] = {{"刪除無效CurStatus", false}, {"xyz", false}, {"清盤", true}, {"手動清盤", true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszText);
        // Fills the last trade again in each turn; otherwise the zero left by one clear would make
        // the next one look as if it had worked.
        vSend(vTrade(kMarch, 23000, 'C', 1550, 3, iCount(16, 33000), 0));
        m_pKernel->vClear(c.pszText);
        ASSERT_TRUE(oReload.bHasMessage());
        // The length fits five two-byte characters and a terminating null.
        EXPECT_EQ(oReload.iFrontSize(), 11);
        EXPECT_STREQ(reinterpret_cast<const char*>(oReload.pFrontData()), "台灣選擇權");
        oReload.vPopFront();
        // wSeen lives across the turns, and the call brings it up to date, so each turn asks about
        // its own clear alone.
        EXPECT_EQ(m_pKernel->bClearCountChanged(wSeen), c.bClears);
        const uint8_t* r = m_pKernel->pGetCurStatus(tOptionKey(kMarch));
        ASSERT_NE(r, nullptr);
        int32_t iLast = 0;
        // A series that is gone leaves iLast at 0, so a removed record and an emptied one both
        // count as cleared. The product's own record has to survive each text.
        if (const uint8_t* o = m_pKernel->pGetCurStatus(tOptionKey(kMarch, 23000, 'C'))) std::memcpy(&iLast, o + 38, 4);
        EXPECT_EQ(iLast == 0, c.bClears);
    }
}

TEST_F(OptionKernelTest, ClearCountGoesFrom10000BackToZero) {
    vStart();
    uint16_t w = 0;
    for (int i = 0; i < 10000; ++i) m_pKernel->vClear("清盤");
    EXPECT_EQ(m_pKernel->wGetClearCount(), 10000);
    m_pKernel->vClear("清盤");
    // The count runs from 0 to 10000 and then starts at 0 again, unlike the tick counter, which
    // goes back to 1. One more clear is needed before a holder that last saw 0 notices a change.
    EXPECT_EQ(m_pKernel->wGetClearCount(), 0);
    m_pKernel->vClear("清盤");
    EXPECT_TRUE(m_pKernel->bClearCountChanged(w));
    EXPECT_EQ(w, 1);
}

TEST_F(OptionKernelTest, ReloadOfTheTableStepsTheClearCount) {
    vStart(1);
    vSeries();
    // The reload reads the file, so the series has to be saved first.
    m_pKernel->vSave();
    uint16_t w = m_pKernel->wGetClearCount();
    ASSERT_TRUE(m_pKernel->bReloadCurStatusTable());
    EXPECT_TRUE(m_pKernel->bClearCountChanged(w)) << "the data objects' rows were replaced";
    EXPECT_NE(m_pKernel->pGetCurStatus(tOptionKey(kMarch, 23000, 'C')), nullptr);
}

// A CUR_OPT.DAT that the conversion made of a downloaded day may hold a
// withdrawn product ("------", no trade): its row and its series go, on the
// start's load and on a reload alike.
TEST_F(OptionKernelTest, LoadsDropWithdrawnProductsWithTheirSeries) {
    constexpr uint32_t kApril = 0x64 | kProduct << 8 | 0x94u << 24;
    auto vRow = [](std::string& s, uint32_t dwKey, int32_t iStrike, uint8_t byCallPut, const char* pszExchangeId,
                   int32_t iTime) {
        T_MisQuoteRecord r;
        r.ai[MF_LAST_TIME] = iTime;
        std::strncpy(r.szExchangeId, pszExchangeId, sizeof r.szExchangeId - 1);
        T_FutureRow row{};
        vEncodeFutureRow(dwKey, iStrike, byCallPut, r, reinterpret_cast<uint8_t*>(&row));
        s.append(reinterpret_cast<const char*>(&row), sizeof row);
    };
    std::string sRows;
    vRow(sRows, kMarch, 0, 0, "TXO", iCount(16, 30600));
    vRow(sRows, kMarch, 23000, 'C', "TXO", iCount(16, 30600));
    vRow(sRows, kApril, 0, 0, kPlaceholderId, 0);
    // This row has a normal id and a trade time and could stand by itself; it must go because its
    // product row above is withdrawn.
    vRow(sRows, kApril, 23000, 'C', "TXO", iCount(16, 30600));
    const T_FutureFileHeader tHead{1, 9, static_cast<uint32_t>(kFutureRowSize), 4};
    std::string sFile(reinterpret_cast<const char*>(&tHead), sizeof tHead);
    // The header is padded to the size of one row, so the first row starts at offset
    // kFutureRowSize.
    sFile.resize(static_cast<size_t>(kFutureRowSize), '\0');
    sFile += sRows;
    for (bool bReload : {false, true}) {
        SCOPED_TRACE(bReload ? "reload" : "start");
        // The kernel goes before the file is removed, so nothing written during its teardown can
        // reach the next turn.
        m_pKernel.reset();
        std::filesystem::remove(m_sRoot + "/CUR_OPT.DAT");
        if (!bReload) vWrite("CUR_OPT.DAT", Bytes(sFile.begin(), sFile.end()));
        vStart(1);
        // In this turn the kernel started without a file, so the rows it shows afterwards can come
        // from the reload alone.
        if (bReload) {
            vWrite("CUR_OPT.DAT", Bytes(sFile.begin(), sFile.end()));
            ASSERT_TRUE(m_pKernel->bReloadCurStatusTable());
        }
        EXPECT_NE(m_pKernel->pGetCurStatus(tOptionKey(kMarch, 23000, 'C')), nullptr);
        EXPECT_EQ(m_pKernel->pGetCurStatus(tOptionKey(kApril, 23000, 'C')), nullptr);
        EXPECT_EQ(m_pKernel->pGetCurStatus(tOptionKey(kApril)), nullptr);
        std::vector<T_StockInfoKeys> v;
        m_pKernel->vGetAllKeys(v, nullptr, nullptr);
        for (const auto& k : v) {
            uint32_t dwKey;
            std::memcpy(&dwKey, k.abyKey, 4);
            EXPECT_NE(dwKey, kApril);
        }
        // Keeps the loop above from passing merely because the list is empty.
        EXPECT_FALSE(v.empty());
    }
}

TEST_F(OptionKernelTest, TeardownRemovesOldTickFoldersOnlyFromSeven) {
    for (int iFolders : {6, 7}) {
        SCOPED_TRACE(iFolders);
        std::filesystem::remove_all(m_sRoot + "/TICK");
        const char* const kNames[] = {"0101", "0102", "0103", "0312", "0316", "0201", "0202"};
        // With six folders the last name, 0202, is not made. The two dates of the series are among
        // the first six, so they exist in both runs.
        for (int i = 0; i < iFolders; ++i) std::filesystem::create_directories(m_sRoot + "/TICK/" + kNames[i]);
        vStart(1, 1);
        vSeries();
        // The folders are removed during the kernel's destruction. The series sent before it carry
        // March 12 and 16 as previous and current day, and this keeps those two folders.
        m_pKernel.reset();
        // 0312 and 0316 are the series' dates.
        EXPECT_EQ(std::filesystem::exists(m_sRoot + "/TICK/0101"), iFolders < 7);
        EXPECT_TRUE(std::filesystem::exists(m_sRoot + "/TICK/0312"));
        EXPECT_TRUE(std::filesystem::exists(m_sRoot + "/TICK/0316"));
    }
}

// ---- the open/close-time table -------------------------------------------------

Bytes vHoursRecord(uint8_t byMonth, uint16_t wProduct, uint8_t byRoute, std::vector<std::pair<uint16_t, uint16_t>> v) {
    // Key, count byte with bit 0x80 set, then four bytes per session: opening and closing in
    // minutes, low byte first. 900 and 300 mean 15:00 to 05:00.
    Bytes r{byMonth, static_cast<uint8_t>(wProduct), static_cast<uint8_t>(wProduct >> 8), byRoute,
            static_cast<uint8_t>(v.size() | 0x80)};
    for (auto [o, c] : v) {
        r.push_back(static_cast<uint8_t>(o));
        r.push_back(static_cast<uint8_t>(o >> 8));
        r.push_back(static_cast<uint8_t>(c));
        r.push_back(static_cast<uint8_t>(c >> 8));
    }
    return r;
}

TEST_F(OptionKernelTest, OpenCloseTableFromTheFileWidensItsLookup) {
    vWrite("FUT_OCT2.DAT", W_DyTableDataFileIO::vImage({vHoursRecord(0xFF, kProduct, 0x94, {{900, 300}, {525, 825}}),
                                                       vHoursRecord(0xFF, 0xFFFF, 0xFF, {{510, 810}})},
                                                      "Fut_OCT.dat"));
    vStart();
    vSeries();
    vSeries(0x63 | 0x41u << 8 | 0x94u << 24, 100, 'C');
    const std::vector<T_Row> v = vHours(tOptionKey(kMarch, 23000, 'C'));
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].iOpen, 54000);
    // The close of 300 minutes lies before the opening of 900, so it belongs to the next day and
    // gets 86400 seconds added.
    EXPECT_EQ(v[0].iClose, 18000 + 86400);
    EXPECT_EQ(v[0].iSameDay, 1);
    EXPECT_EQ(v[1].iSameDay, 1);
    EXPECT_EQ(v[0].iSession, 0) << "the old table writes no session";
    // Another product finds the all-0xFF record: one session, no same-day mark.
    const std::vector<T_Row> w = vHours(tOptionKey(0x63 | 0x41u << 8 | 0x94u << 24, 100, 'C'));
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].iOpen, 510 * 60);
    EXPECT_EQ(w[0].iSameDay, 0);

    // Code 323: a new count replaces the record, count 0 deletes it, a
    // wrong length changes nothing.
    auto o323 = [](Bytes r, int iExtra = 0) {
        // The packet carries the bare count, so the file's 0x80 bit is cleared. The extra zero
        // bytes make the length disagree with that count.
        r[4] &= 0x7F;
        Bytes v(3 + r.size() + static_cast<size_t>(iExtra), 0);
        v[0] = '|';
        v[1] = 0x43;
        v[2] = 0x01;
        std::copy(r.begin(), r.end(), v.begin() + 3);
        return v;
    };
    vSend(o323(vHoursRecord(0xFF, kProduct, 0x94, {{480, 780}}), 1));
    EXPECT_EQ(vHours(tOptionKey(kMarch, 23000, 'C')).size(), 2u);
    vSend(o323(vHoursRecord(0xFF, kProduct, 0x94, {{480, 780}})));
    ASSERT_EQ(vHours(tOptionKey(kMarch, 23000, 'C')).size(), 1u);
    EXPECT_EQ(vHours(tOptionKey(kMarch, 23000, 'C'))[0].iOpen, 480 * 60);
    vSend(o323(vHoursRecord(0xFF, kProduct, 0x94, {})));
    // With the product's own record deleted, the lookup widens to the all-0xFF record again.
    EXPECT_EQ(vHours(tOptionKey(kMarch, 23000, 'C'))[0].iOpen, 510 * 60);
}

TEST_F(OptionKernelTest, OpenCloseFileOfAnotherTagFallsBackAndAnEmptyTableGivesTheDaySession) {
    vWrite("FUT_OCT2.DAT", W_DyTableDataFileIO::vImage({vHoursRecord(0xFF, 0xFFFF, 0xFF, {{510, 810}})}, "Other.dat"));
    vWrite("FUT_OCT.DAT", W_DyTableDataFileIO::vImage({vHoursRecord(0xFF, 0xFFFF, 0xFF, {{500, 800}})}, "Fut_OCT.dat"));
    vStart();
    vSeries();
    // 500 minutes is the older file's opening; 510 would mean that the file with the other tag had
    // been read.
    EXPECT_EQ(vHours(tOptionKey(kMarch, 23000, 'C'))[0].iOpen, 500 * 60);
    std::filesystem::remove(m_sRoot + "/FUT_OCT.DAT");
    // FUT_OCT2.DAT is still there with its other tag, so no file is left to read. The reload fails
    // and also drops the old record: the hours below are 08:45 to 13:45 and not the 500 minutes
    // read before.
    EXPECT_FALSE(m_pKernel->bReloadOpenCloseTable());
    const std::vector<T_Row> v = vHours(tOptionKey(kMarch, 23000, 'C'));
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].iOpen, 31500);
    EXPECT_EQ(v[0].iClose, 49500);
}

TEST_F(OptionKernelTest, AnOpenCloseFileThatGivesNoRecordFallsBackToTheOlderFile) {
    // FUT_OCT2.DAT of the right tag, but without a record the table can take.
    const std::vector<std::vector<Bytes>> vCases = {{}, {Bytes{0xFF, 0xFF, 0xFF, 0xFF}}};
    // The first case has no record at all; the second has one of four bytes, which ends before the
    // count byte.
    for (const std::vector<Bytes>& vRecords : vCases) {
        SCOPED_TRACE(vRecords.size());
        vWrite("FUT_OCT2.DAT", W_DyTableDataFileIO::vImage(vRecords, "Fut_OCT.dat"));
        vWrite("FUT_OCT.DAT", W_DyTableDataFileIO::vImage({vHoursRecord(0xFF, 0xFFFF, 0xFF, {{500, 800}})}, "Fut_OCT.dat"));
        vStart();
        vSeries();
        const std::vector<T_Row> v = vHours(tOptionKey(kMarch, 23000, 'C'));
        ASSERT_EQ(v.size(), 1u);
        EXPECT_EQ(v[0].iOpen, 500 * 60);
        EXPECT_EQ(v[0].iClose, 800 * 60);
        // Neither file gives a record: the reload fails.
        vWrite("FUT_OCT.DAT", W_DyTableDataFileIO::vImage({}, "Fut_OCT.dat"));
        EXPECT_FALSE(m_pKernel->bReloadOpenCloseTable());
        m_pKernel.reset();
    }
}

// The product's session row (month 0xF2): lists 0 (day), 1 (night), 2 (both)
// and the session count of code 327.
std::vector<Bytes> vSessionRow(int32_t iDayOpen, int32_t iNightOpen, uint8_t byCount) {
    const uint32_t dwKey = 0xF2 | kProduct << 8 | 0x94u << 24;
    auto oList = [&](int iList, std::vector<std::pair<int32_t, int32_t>> v) {
        Bytes p{'|', 0x46, 0x01};
        for (int i = 0; i < 4; ++i) p.push_back(static_cast<uint8_t>(dwKey >> (8 * i)));
        // The list number sits in the low three bits and the number of sessions above them: list 2
        // with two sessions gives 0x12.
        p.push_back(static_cast<uint8_t>(iList | v.size() << 3));
        for (auto [o, c] : v) {
            // Each session takes nine bytes: opening and closing as 32-bit seconds, low byte
            // first, and a zero byte.
            for (int32_t x : {o, c})
                for (int i = 0; i < 4; ++i) p.push_back(static_cast<uint8_t>(static_cast<uint32_t>(x) >> (8 * i)));
            p.push_back(0);
        }
        return p;
    };
    Bytes c{'|', 0x47, 0x01};
    for (int i = 0; i < 4; ++i) c.push_back(static_cast<uint8_t>(dwKey >> (8 * i)));
    c.push_back(byCount);
    // The day session lasts 5 hours, the night session 14, and list 2 holds the night first. The
    // count packet stands last, so it arrives after the lists and can be picked out with back().
    return {oList(0, {{iDayOpen, iDayOpen + 18000}}), oList(1, {{iNightOpen, iNightOpen + 50400}}),
            oList(2, {{iNightOpen, iNightOpen + 50400}, {iDayOpen, iDayOpen + 18000}}), c};
}

TEST_F(OptionKernelTest, SessionRowGivesTheTradingDaysSessionsAndItsStamp) {
    vWrite("FUT_OCT2.DAT", W_DyTableDataFileIO::vImage({vHoursRecord(0xFF, 0xFFFF, 0xFF, {{510, 810}})}, "Fut_OCT.dat"));
    vStart();
    vSeries();
    vSend(vTrade(kMarch, 23000, 'C', 1550, 3, iCount(16, 33000), 0));
    const T_StockInfoKeys k = tOptionKey(kMarch, 23000, 'C');
    const int32_t iMidnight = iCount(16) - kShift;
    // Session count 0: the old table still answers.
    for (const Bytes& v : vSessionRow(iMidnight + 31500, iMidnight - 86400 + 54000, 0)) vSend(v);
    EXPECT_EQ(vHours(k)[0].iOpen, 510 * 60);
    // Sends the count packet alone. The lists from before stay in force, so the zero openings
    // passed here reach nobody.
    vSend(vSessionRow(0, 0, 2).back());
    const std::vector<T_Row> v = vHours(k);
    ASSERT_EQ(v.size(), 2u);
    // The second list first: the night session of the evening before.
    EXPECT_EQ(v[0].iOpen, iMidnight - 86400 + 54000);
    EXPECT_EQ(v[1].iOpen, iMidnight + 31500);
    EXPECT_EQ(v[0].iSession, 2);
    // The division cuts the trade's time to midnight of its day, which works because the offset is
    // taken off first. The night session that opened the evening before belongs to this same
    // trading day.
    EXPECT_EQ(v[0].iDay, (iCount(16, 33000) - kShift) / 86400 * 86400);
    EXPECT_EQ(v[0].iSameDay, 1);
    EXPECT_EQ(v[1].iSameDay, 1);

    // The stamp: the first list's opening, written into the handle's row
    // when it changes.
    N_ApKernel::C_CurStatus h;
    // The handle is kept across the change below, since it has to compare the new stamp with the
    // one already in its row.
    h.vAttach(m_pKernel.get(), k);
    const int i = h.iGetIndexByName("開收盤時間");
    ASSERT_GE(i, 0);
    EXPECT_FALSE(h.bGetFieldToDataSet(i));
    for (const Bytes& b : vSessionRow(iMidnight + 86400 + 31500, iMidnight + 54000, 2)) vSend(b);
    // The first call after the change writes the new opening into the row and reports it; the
    // second finds the row up to date.
    EXPECT_TRUE(h.bGetFieldToDataSet(i));
    EXPECT_FALSE(h.bGetFieldToDataSet(i));
}

}  // namespace
