// The sector-kind kernel "大盤類股": its rows from the server's class-95 and
// statistics packets, CUR_XN.DAT, the kind lists of SKINDIDX.XML, clearing,
// the save schedule, the tick pump and counters, and the tidy of old index
// day folders at the end.
#include "decode/TypeUnoKernel.h"

#include "support/DecodeTestRoot.h"
#include "support/TraceCapture.h"
#include "decode/SecondsCount.h"
#include "kernel/XnameRow.h"
#include "foundation/Channel.h"
#include "quoteserver/SectorKindRows.h"
#include "quoteserver/TickHistory.h"
#include "feed/RequestPackets.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

using N_ApKernel::N_Kernel::C_TypeUnoKernel;
using N_ApKernel::N_Kernel::T_KindListRecord;
using N_ApKernel::N_Kernel::T_SeriesRequest;
using N_QuoteServer::C_SectorKindRows;
using N_QuoteServer::T_Packet;
namespace fs = std::filesystem;

namespace {

const char kKinds[] =
    "<?xml version=\"1.0\" encoding=\"big5\"?>\r\n<MARKETS>\r\n"
    "<MARKET><MARKETNAME ETYPE=\"STKTYPE\"/><KINDIDS>"
    "<KINDID SName=\"加權\" O=\"1000\" P=\"M_010300\" M=\"A_010300\"/>"
    "<KINDID SName=\"水泥類\" O=\"M_010301\" P=\"M_010301\"/>"
    "</KINDIDS></MARKET>\r\n"
    "<MARKET><MARKETNAME ETYPE=\"OTCTYPE\"/><KINDIDS>"
    "<KINDID SName=\"櫃買\" O=\"4000\" P=\"M_020300\" M=\"A_020300\"/>"
    "</KINDIDS></MARKET>\r\n"
    "<MARKET><MARKETNAME ETYPE=\"STKTYPE\"/><KINDIDS>"
    "<KINDID SName=\"重覆\" O=\"9999\" P=\"M_099999\"/>"
    "</KINDIDS></MARKET>\r\n"
    "<MARKET><MARKETNAME ETYPE=\"TSEOTH\"/><KINDIDS>"
    "<KINDID SName=\"一個很長很長的名稱啊\" O=\"1000LI\" P=\"M_0103LI\"/>"
    "</KINDIDS></MARKET>\r\n"
    "</MARKETS>\r\n";

int32_t iAt(const uint8_t* p, int o) { return N_XnameRow::iGet32(p, o); }

class TypeUnoKernelTest : public DecodeTestRoot {
protected:
    void SetUp() override {
        DecodeTestRoot::SetUp();
        std::ofstream(sNative("SKINDIDX.XML"), std::ios::binary) << kKinds;
    }
    std::unique_ptr<C_TypeUnoKernel> pStart(int iMode, int iTickMode) {
        auto p = std::make_unique<C_TypeUnoKernel>(iMode, iTickMode);
        EXPECT_TRUE(p->bInitial("CUR_XN.DAT", ".\\TICK"));
        return p;
    }
    static void vFeed(C_TypeUnoKernel& k, const T_Packet& v) {
        k.vProcessPacket(v.data(), static_cast<int>(v.size()));
    }
    // The market rows with a day's values and the listed breadth.
    void vPlayDay(C_TypeUnoKernel& k) {
        m_rows.vSetReference(false, 2000000);
        std::vector<T_Packet> v;
        m_rows.vSnapshot(v);
        C_SectorKindRows::T_Breadth t;
        for (int i = 0; i < 6; ++i) t.awCounts[i] = static_cast<uint16_t>(100 + i);
        m_rows.vStep(false, 2012345, 5000, 777, 33000, t, v);
        for (const T_Packet& p : v) vFeed(k, p);
    }
    C_SectorKindRows m_rows;
};

TEST_F(TypeUnoKernelTest, ServerPacketsFillTheRowsAndTheFileKeepsThem) {
    auto k = pStart(1, 2);
    vPlayDay(*k);
    const uint8_t* r = k->pGetRowByCode("M_010300");
    ASSERT_NE(r, nullptr);
    // The class-95 slots: reference, last, open, high, low; the six counts.
    EXPECT_EQ(N_XnameRow::wRowClass(r), 95);
    EXPECT_EQ(iAt(r, 86), 2000000);
    EXPECT_EQ(iAt(r, 90), 2012345);
    EXPECT_EQ(iAt(r, 118), 100);  // up
    EXPECT_EQ(iAt(r, 130), 101);  // down
    EXPECT_EQ(iAt(r, 114), 103);  // limit up
    const uint8_t* a = k->pGetRowByCode("A_010300");
    ASSERT_NE(a, nullptr);
    // The turnover series: last and high (a running total is at its high).
    EXPECT_EQ(iAt(a, 90), 777);
    EXPECT_EQ(iAt(a, 98), 777);
    T_StockInfoKeys key;
    vSetCommodityKey(key, 95, N_XnameRow::wGet16(r, 20));
    EXPECT_EQ(k->pGetRowByKey(key), r);
    std::vector<uint8_t> vRow(r, r + N_XnameRow::kRowSize);
    k->vSaveOnClientLogin();
    k.reset();

    auto again = pStart(0, 2);
    const uint8_t* r2 = again->pGetRowByCode("M_010300");
    ASSERT_NE(r2, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(r2, r2 + N_XnameRow::kRowSize), vRow);
}

TEST_F(TypeUnoKernelTest, KindListsByGroup) {
    auto k = pStart(0, 3);
    struct {
        int iGroup;
        bool bResult;
        std::vector<std::string> vCodes;
    } const kCases[] = {
        {0, true, {"4000", "1000", "M_010301", "1000LI"}},      // markets in type order, O codes
        {1, true, {"M_020300", "M_010300", "M_010301", "M_0103LI"}},  // P codes
        {2, true, {"1000", "M_010301"}},                          // the first STKTYPE only
        {3, true, {"4000"}},
        {4, true, {"1000LI"}},
        {5, false, {}},
        {-1, false, {}},
    };
    for (const auto& c : kCases) {
        std::vector<T_KindListRecord> v;
        EXPECT_EQ(k->bGetKindList(v, c.iGroup), c.bResult) << c.iGroup;
        std::vector<std::string> vCodes;
        for (const T_KindListRecord& r : v) vCodes.emplace_back(r.szCode);
        EXPECT_EQ(vCodes, c.vCodes) << c.iGroup;
    }
    std::vector<T_KindListRecord> v;
    ASSERT_TRUE(k->bGetKindList(v, 4));
    EXPECT_EQ(std::strlen(v[0].szName), 15u);  // a long name is cut to 15 bytes
    EXPECT_EQ(k->sGetPriceCode("1000"), "M_010300");
    EXPECT_EQ(k->sGetPriceCode("M_010300"), "");
}

TEST_F(TypeUnoKernelTest, SeriesRowsByAttribute) {
    auto k = pStart(0, 3);
    vPlayDay(*k);
    const uint8_t* pIndex = k->pGetRowByCode("M_010300");
    const uint8_t* pAmount = k->pGetRowByCode("A_010300");
    struct {
        const char* pszCode;
        int iAttribute;
        const uint8_t* pExpected;
    } const kCases[] = {
        {"1000", 2, pIndex},       // by its sector code
        {"M_010300", 2, pIndex},   // by its price code
        {"1000", 3, pAmount},      // the "M" series
        {"1000", 4, nullptr},      // an empty attribute names no row
        {"1000", 0, nullptr},
        {"1000", 1, nullptr},
        {"1000", 18, nullptr},
        {"5555", 2, nullptr},
    };
    for (const auto& c : kCases) {
        T_SeriesRequest t{};
        std::strncpy(t.szCode, c.pszCode, 15);
        t.iAttribute = c.iAttribute;
        EXPECT_EQ(k->pGetSeriesRow(t), c.pExpected) << c.pszCode << " " << c.iAttribute;
    }
}

TEST_F(TypeUnoKernelTest, ClearingResetsTheRowsAndEveryReasonBroadcasts) {
    N_System::N_Channel::C_Channel oReload;
    oReload.iOpenListener("需要重新Reload的Kernel");
    auto k = pStart(1, 2);
    vPlayDay(*k);
    const uint8_t* r = k->pGetRowByCode("M_010300");
    ASSERT_NE(r, nullptr);
    ASSERT_NE(k->pGetTickManager(), nullptr);

    // A side record with the day's bytes ("P" "O" packets write them).
    L_XnameCurStatus* pStore = k->pGetEntity()->pStore();
    uint8_t* pSide = pStore->pSideRecord(r);
    ASSERT_NE(pSide, nullptr);
    std::memset(pSide + 4, 0x5A, 24);

    k->vClear("收盤");
    EXPECT_EQ(iAt(r, 90), 2012345);  // another reason changes nothing
    EXPECT_EQ(pStore->pSideRecord(r)[4], 0x5A);
    k->vClear("清盤");
    EXPECT_EQ(iAt(r, 90), 0);
    EXPECT_EQ(k->pGetRowByCode("M_010300"), r);  // the row stays
    pSide = pStore->pSideRecord(r);  // a new, empty one
    ASSERT_NE(pSide, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(pSide + 4, pSide + 28), std::vector<uint8_t>(24, 0));

    for (int i = 0; i < 2; ++i) {
        const unsigned char* p = nullptr;
        int n = 0;
        ASSERT_TRUE(oReload.bFront(p, n));
        EXPECT_EQ(n, 9);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(p)), "大盤類股");
        oReload.vPopFront();
    }
}

TEST_F(TypeUnoKernelTest, SavesOnItsScheduleInModeOneOnly) {
    for (int iMode : {0, 1}) {
        fs::remove(sNative("CUR_XN.DAT"));
        m_clock.m_dwTick = 0xFFFF0000u;  // the schedule crosses the counter's wrap
        auto k = pStart(iMode, 3);
        vPlayDay(*k);
        m_clock.m_dwTick += C_TypeUnoKernel::kSaveIntervalMs - 1;
        vPlayDay(*k);
        EXPECT_FALSE(fs::exists(sNative("CUR_XN.DAT"))) << iMode;
        m_clock.m_dwTick += 1;
        vPlayDay(*k);
        EXPECT_EQ(fs::exists(sNative("CUR_XN.DAT")), iMode == 1) << iMode;
        k->vSaveOnClientLogin();
        EXPECT_EQ(fs::exists(sNative("CUR_XN.DAT")), iMode == 1) << iMode;
        k.reset();
        EXPECT_EQ(fs::exists(sNative("CUR_XN.DAT")), iMode == 1) << iMode;
    }
}

// The test server's market rows tick once a minute from the open: a server
// started within the session plays the minutes before its first step at the
// row's first values (one tick a minute, the last at the minute that ended),
// so that a screen counting its windows by the ticks reads the clock.
TEST_F(TypeUnoKernelTest, AServerStartedInTheSessionPlaysEveryMinuteFromTheOpen) {
    struct T_Case {
        const char* pszWhat;
        int32_t iFirstStep;
        uint16_t wTicks;
        int32_t iLastMinute;
    } const kCases[] = {
        {"at the open", 32430, 0, 32400},
        {"within 10:00's first minute", 36030, 60, 36000},
        {"right on 10:00", 36000, 60, 36000},
        {"after the close", 50400, 270, 48600},
    };
    for (const T_Case& c : kCases) {
        SCOPED_TRACE(c.pszWhat);
        C_SectorKindRows rows;
        rows.vSetReference(false, 2000000);
        std::vector<T_Packet> v;
        const C_SectorKindRows::T_Breadth b{};
        rows.vStep(false, 2001000, 5000, 777, c.iFirstStep, b, v);
        const C_SectorKindRows::T_Row& r = rows.rRow(C_SectorKindRows::ROW_LISTED);
        EXPECT_EQ(r.wTicks, c.wTicks);
        EXPECT_EQ(r.iTickMinute, c.iLastMinute);
        if (c.wTicks) EXPECT_EQ(r.iTickValue, 2001000) << "the first values";
        // The next minute's end gives one tick more, within the session.
        rows.vStep(false, 2002000, 5100, 780, c.iLastMinute + 60, b, v);
        EXPECT_EQ(rows.rRow(C_SectorKindRows::ROW_LISTED).wTicks, c.wTicks + (c.iLastMinute < 48600 ? 1 : 0));
    }
}

// A client that logs in after a server started at 10:00 played its rows'
// minutes from the open hears only each row's last minute in the snapshot;
// its back-fill request from tick 0 brings the others, filed under their
// numbers with the values and times the minutes were played with.
TEST_F(TypeUnoKernelTest, TheBackFillAnswerFillsTheMinutesALateLoginMissed) {
    N_QuoteServer::C_TickHistory h;
    m_rows.vSetReference(false, 2000000);
    std::vector<T_Packet> vPlayed;
    const C_SectorKindRows::T_Breadth b{};
    m_rows.vStep(false, 2001000, 5000, 777, 36003, b, vPlayed);
    m_rows.vStep(false, 2004000, 5600, 801, 36045, b, vPlayed);
    for (const T_Packet& p : vPlayed) h.vObserve(p);

    auto k = pStart(1, 2);
    const int64_t llDay = lDateTimeToSeconds(T_PacketDate{2026, 30, 12}, T_PacketTime{});
    T_Packet z{'Z', 0, 0, 0};
    for (int i = 0; i < 4; ++i) z.push_back(static_cast<uint8_t>(static_cast<uint64_t>(llDay) >> (8 * i)));
    vFeed(*k, z);
    // A reader watches the turnover row from the start.
    const C_SectorKindRows::T_Row& r = m_rows.rRow(C_SectorKindRows::ROW_LISTED_AMOUNT);
    NTick::NKernel::T_OldStockInfoKeysWithNameID key{};
    key.abyKey[0] = static_cast<uint8_t>(r.wCode);
    key.abyKey[1] = static_cast<uint8_t>(r.wCode >> 8);
    key.abyKey[2] = 95;
    std::strcpy(key.szID, r.sCode.c_str());
    key.byMonth = 12;
    key.byDay = 30;
    NTick::NKernel::C_GenericKernelTickManager* m = k->pGetTickManager();
    ASSERT_NE(m->pAcquireTicks(key), nullptr);
    m->vReleaseTicks(key);
    std::vector<T_Packet> vSnapshot;
    m_rows.vSnapshot(vSnapshot);
    for (const T_Packet& p : vSnapshot) vFeed(*k, p);
    m->vFlush();
    auto lHeld = [&] {
        std::vector<int32_t> v;
        for (const NTick::NKernel::T_ComboTick& t : *m->pAcquireTicks(key)) v.push_back(t.lDeal);
        m->vReleaseTicks(key);
        return v;
    };
    std::vector<int32_t> vWant(60, 0);
    vWant[59] = 777;
    EXPECT_EQ(lHeld(), vWant) << "the snapshot's minute only";

    uint8_t abyKey[11];
    N_Feed::vSetCommodityKey(abyKey, 0x5F, r.wCode);
    const T_Packet q = N_Feed::oKeyTickRequest(abyKey, 0, -1, 12, 30);
    std::vector<T_Packet> vAnswer;
    ASSERT_TRUE(h.bAnswer(q.data(), int(q.size()), vAnswer));
    ASSERT_EQ(vAnswer.size(), 60u);
    for (const T_Packet& p : vAnswer) vFeed(*k, p);
    m->vFlush();
    const std::vector<NTick::NKernel::T_ComboTick> v = *m->pAcquireTicks(key);
    m->vReleaseTicks(key);
    ASSERT_EQ(v.size(), 60u);
    for (size_t i = 0; i < v.size(); ++i) {
        EXPECT_EQ(v[i].lTime, 32460 + 60 * int32_t(i)) << i;
        EXPECT_EQ(v[i].lDeal, 777) << i;
        EXPECT_EQ(v[i].lVolume, 5000) << i;
    }
    // The row stands as the snapshot left it.
    EXPECT_EQ(iAt(k->pGetRowByCode(r.sCode.c_str()), 90), 801);
}

// A total that is still 0 at a row's first step (the turnover of a server
// just started) plays no minute: the kernel files no tick of value 0, so
// the minutes from the open wait for the row's first value.
TEST_F(TypeUnoKernelTest, TheMinutesFromTheOpenWaitForARowsFirstValue) {
    C_SectorKindRows rows;
    rows.vSetReference(false, 2000000);
    const C_SectorKindRows::T_Breadth b{};
    std::vector<T_Packet> v;
    rows.vStep(false, 2001000, 5000, 0, 36003, b, v);
    const C_SectorKindRows::T_Row& r = rows.rRow(C_SectorKindRows::ROW_LISTED_AMOUNT);
    EXPECT_EQ(r.wTicks, 0) << "no minute at a turnover of 0";
    EXPECT_EQ(rows.rRow(C_SectorKindRows::ROW_LISTED).wTicks, 60) << "the index has its value";
    rows.vStep(false, 2002000, 5100, 12, 36063, b, v);
    EXPECT_EQ(r.wTicks, 61) << "09:01 to 10:01 at the first value";
    EXPECT_EQ(r.iTickValue, 12);
    EXPECT_EQ(r.iTickMinute, 36060);
}

TEST_F(TypeUnoKernelTest, TickCountersRunToTenThousandThenStartAgain) {
    auto k = pStart(0, 2);
    vPlayDay(*k);
    const uint8_t* r = k->pGetRowByCode("M_010300");
    NTick::NKernel::T_OldStockInfoKeysWithNameID key{};
    std::memcpy(key.abyKey, r + 20, 4);
    const int iSlot = k->iRegisterTickCounter(key);
    EXPECT_EQ(k->iRegisterTickCounter(key), iSlot);
    EXPECT_EQ(k->iGetTickCounter(iSlot), 0u);
    EXPECT_EQ(k->iGetTickCounter(iSlot + 1), 0u);
    EXPECT_EQ(k->iGetTickCounter(-1), 0u);
    C_SectorKindRows::T_Row t = m_rows.rRow(C_SectorKindRows::ROW_LISTED);
    for (int i = 1; i <= 10001; ++i) {
        t.wTicks = static_cast<uint16_t>(i);
        vFeed(*k, C_SectorKindRows::oVolumeTick(t));
        if (i == 10000) {
            EXPECT_EQ(k->iGetTickCounter(iSlot), 10000u);
        }
    }
    EXPECT_EQ(k->iGetTickCounter(iSlot), 1u);
}

TEST_F(TypeUnoKernelTest, TicksGoToTheManagerUnderTheirWholeNumberNeverWithPriceZero) {
    auto k = pStart(0, 2);
    vPlayDay(*k);
    NTick::NKernel::C_GenericKernelTickManager* m = k->pGetTickManager();
    ASSERT_NE(m, nullptr);
    const uint8_t* r = k->pGetRowByCode("M_010300");
    NTick::NKernel::T_OldStockInfoKeysWithNameID key{};
    std::memcpy(key.abyKey, r + 20, 4);
    std::strcpy(key.szID, "M_010300");
    // Memory ticks are kept for the commodities a reader watches.
    ASSERT_NE(m->pAcquireTicks(key), nullptr);
    m->vReleaseTicks(key);
    // A 0x96 tick numbered past 65500 lands at its own number, not on 65500.
    T_Packet v{95, 0x96};
    const uint8_t abyRest[] = {1, 0, 0, 0xF0, 0xFF, 0, 0, 0x90, 0x80, 0x40, 0x9C, 0, 0};  // code 1, number 65520
    v.insert(v.end(), abyRest, abyRest + sizeof abyRest);
    vFeed(*k, v);
    m->vFlush();
    const std::vector<NTick::NKernel::T_ComboTick>* p = m->pAcquireTicks(key);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->size(), 65521u);
    EXPECT_EQ(p->back().lDeal, 2012345);
    EXPECT_EQ((*p)[65500].lDeal, 0);
    m->vReleaseTicks(key);

    // A row without a value sends a tick of price 0: it is dropped.
    const uint8_t* pLead = k->pGetRowByCode("M_0103LI");
    ASSERT_NE(pLead, nullptr);
    k->vClear("手動清盤");
    NTick::NKernel::T_OldStockInfoKeysWithNameID lead{};
    std::memcpy(lead.abyKey, pLead + 20, 4);
    const int iSlot = k->iRegisterTickCounter(lead);
    vFeed(*k, C_SectorKindRows::oVolumeTick(m_rows.rRow(C_SectorKindRows::ROW_LEADING)));
    EXPECT_EQ(k->iGetTickCounter(iSlot), 0u);
}

TEST_F(TypeUnoKernelTest, ALoginFilesTheLastMinutesTickSentAgainOnce) {
    // A client that held the minute ticks logs in again within the next
    // minute: the login's copy of the last tick lands on that tick.
    struct T_Case {
        const char* pszWhat;
        int iMinutes;
    } const kCases[] = {
        {"the day's first minute (number 0)", 1},
        {"the third minute (number 2)", 3},
    };
    for (const T_Case& c : kCases) {
        SCOPED_TRACE(c.pszWhat);
        auto k = pStart(0, 2);
        C_SectorKindRows rows;
        rows.vSetReference(false, 2000000);
        std::vector<T_Packet> v;
        rows.vSnapshot(v);
        for (const T_Packet& p : v) vFeed(*k, p);
        NTick::NKernel::C_GenericKernelTickManager* pManager = k->pGetTickManager();
        ASSERT_NE(pManager, nullptr);
        const uint8_t* r = k->pGetRowByCode("M_010300");
        ASSERT_NE(r, nullptr);
        NTick::NKernel::T_OldStockInfoKeysWithNameID key{};
        std::memcpy(key.abyKey, r + 20, 4);
        std::strcpy(key.szID, "M_010300");
        // Memory ticks are kept for the commodities a reader watches.
        ASSERT_NE(pManager->pAcquireTicks(key), nullptr);
        pManager->vReleaseTicks(key);
        v.clear();
        const C_SectorKindRows::T_Breadth b{};
        rows.vStep(false, 2001000, 5000, 777, 32410, b, v);
        for (int m = 1; m <= c.iMinutes; ++m) rows.vStep(false, 2001000 + 100 * m, 5000 + m, 777 + m, 32400 + 60 * m, b, v);
        for (const T_Packet& p : v) vFeed(*k, p);
        // The ticks so far: one per minute, the last at its minute's end.
        for (int i = 0; i < 4; ++i) vFeed(*k, C_SectorKindRows::oStatistics(false, b));
        pManager->vFlush();
        const std::vector<NTick::NKernel::T_ComboTick>* p = pManager->pAcquireTicks(key);
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->size(), static_cast<size_t>(c.iMinutes));
        const NTick::NKernel::T_ComboTick tLast = p->back();
        pManager->vReleaseTicks(key);
        EXPECT_EQ(tLast.lDeal, 2001000 + 100 * c.iMinutes);

        std::vector<T_Packet> w;
        rows.vSnapshot(w);
        for (const T_Packet& q : w) vFeed(*k, q);
        for (int i = 0; i < 4; ++i) vFeed(*k, C_SectorKindRows::oStatistics(false, b));
        pManager->vFlush();
        p = pManager->pAcquireTicks(key);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->size(), static_cast<size_t>(c.iMinutes)) << "the login's copy filed as a tick of its own";
        EXPECT_EQ(std::memcmp(&p->back(), &tLast, sizeof tLast), 0);
        pManager->vReleaseTicks(key);
    }
}

TEST_F(TypeUnoKernelTest, DatePacketsOfEightBytesOnly) {
    auto k = pStart(0, 3);
    const int64_t llDay = lDateTimeToSeconds(T_PacketDate{2026, 17, 12}, T_PacketTime{});
    T_Packet z{'Z', 0, 0, 0};
    for (int i = 0; i < 4; ++i) z.push_back(static_cast<uint8_t>(static_cast<uint64_t>(llDay) >> (8 * i)));
    T_Packet z9 = z;
    z9.push_back(0);
    vFeed(*k, z9);
    EXPECT_EQ(k->pGetEntity()->byMonth(), 0);
    vFeed(*k, z);
    EXPECT_EQ(k->pGetEntity()->byMonth(), 12);
    EXPECT_EQ(k->pGetEntity()->byDay(), 17);
}

TEST_F(TypeUnoKernelTest, ModeTwoDoesNotStart) {
    C_TypeUnoKernel k(2, 1);
    C_TraceCapture trace;
    EXPECT_FALSE(k.bInitial("CUR_XN.DAT", ".\\TICK"));
    EXPECT_TRUE(trace.bHasLineStarting("TypeUnoKernel initial失敗, m_iCurStatusMode == CUR_STATUS_MODE_NOT_USE"));
    std::vector<T_KindListRecord> v;
    EXPECT_FALSE(k.bGetKindList(v, 0));
    EXPECT_EQ(k.pGetTickManager(), nullptr);
    EXPECT_EQ(k.iRegisterTickCounter({}), 0);
}

// The index day folders at the end: only old real day folders go, and only
// when the trade date is known and seven or more folders lie there.
TEST_F(TypeUnoKernelTest, TidyRemovesOnlyOldDayFolders) {
    const N_Platform::T_LocalTime tNow = m_clock.tLocalTime();
    char szToday[8];
    std::snprintf(szToday, sizeof szToday, "%02d%02d", tNow.iMonth, tNow.iDay);
    const fs::path tIndex = sNative("TICK/Index");
    const fs::path tOutside = sNative("outside");
    auto vFixture = [&] {
        fs::remove_all(tIndex);
        for (const char* psz : {"0301", "0302", "0303", "0304", "1217", "abcd", "1399"})
            fs::create_directories(tIndex / psz / "sub");
        fs::create_directories(tIndex / szToday);
        fs::create_directories(tOutside);
        std::ofstream(tOutside / "keep.txt") << "x";
        fs::create_directory_symlink(tOutside, tIndex / "0305");
        std::ofstream(tIndex / "0306") << "a file";
    };
    auto vLeft = [&] {
        std::set<std::string> s;
        for (const auto& e : fs::directory_iterator(tIndex)) s.insert(e.path().filename().string());
        return s;
    };
    const int64_t llDay = lDateTimeToSeconds(T_PacketDate{2026, 17, 12}, T_PacketTime{});
    T_Packet z{'Z', 0, 0, 0};
    for (int i = 0; i < 4; ++i) z.push_back(static_cast<uint8_t>(static_cast<uint64_t>(llDay) >> (8 * i)));

    // Trade date unknown: nothing goes.
    vFixture();
    const std::set<std::string> sAll = vLeft();
    pStart(0, 1).reset();
    EXPECT_EQ(vLeft(), sAll);

    vFixture();
    auto k = pStart(0, 1);
    vFeed(*k, z);
    k.reset();
    std::set<std::string> sExpected = {"1217", "abcd", "1399", "0305", "0306", szToday};
    EXPECT_EQ(vLeft(), sExpected);
    EXPECT_TRUE(fs::exists(tOutside / "keep.txt"));
}

}  // namespace

namespace {

// The LAN data server's client login asks the kernel for a save, in mode 1.
TEST_F(TypeUnoKernelTest, ClientLoginSavesInModeOne) {
    for (int iMode : {0, 1}) {
        fs::remove(sNative("CUR_XN.DAT"));
        auto k = pStart(iMode, 3);
        vPlayDay(*k);
        N_System::N_Channel::C_Channel oLogin;
        oLogin.iOpenBroadcaster("Client登入");
        static const char kszLogin[] = "Client登入";
        oLogin.iSend(kszLogin, sizeof kszLogin);
        k->vRoutine();
        EXPECT_EQ(fs::exists(sNative("CUR_XN.DAT")), iMode == 1) << iMode;
    }
}

}  // namespace
