/*
 * Checks the market statistics tables directly, without packets: how their files are loaded and
 * saved, how the tables are allocated, and how boards, index series, five-second block, sector
 * volumes and curves take new values. The tables are global, so each test first creates them,
 * either with iInitLegacyData, which also reads the files in the data folder, or with
 * bAllocStatTables alone. Files a test wants loaded must therefore be written before the start.
 * Tests that compare saved files end with vExitLegacyData(2) and then read the file back.
 */
#include "support/LegacyFixture.h"

#include "decode/MarketStats.h"
#include "decode/TradeDate.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Steps of 7 modulo the prime 251 repeat only after 251 bytes, so bytes that are shifted or
// swapped within that distance show up in a comparison. With seed 3 the bytes begin 3, 10, 17.
std::vector<uint8_t> aPattern(size_t n, uint8_t bySeed) {
    std::vector<uint8_t> a(n);
    for (size_t i = 0; i < n; ++i) a[i] = static_cast<uint8_t>((i * 7 + bySeed) % 251);
    return a;
}

struct T_FileCase {
    const char* pszName;
    size_t uSize;
};
// The exact sizes on disk. Loading depends on them, so a change to a table's layout makes its
// existing files unreadable and fails here.
const T_FileCase kStatFiles[] = {
    {"FURINDEX.DAT", 23240}, {"CVS_GEEG.DAT", 2643}, {"CVS_SEC5.DAT", 256},  {"OTC_NITN.DAT", 21684},
    {"CVS_WGH.DAT", 2617},   {"CVS_NINE.DAT", 13046}, {"CVS_NITN.DAT", 25866}, {"OTC_NINE.DAT", 10844},
    {"CVS_BS.DAT", 7830},    {"CVS_EXBS.DAT", 1763}, {"CVS_TRAD.DAT", 14},   {"OTC_TRAD.DAT", 14},
    {"CVS_WS.DAT", 33},      {"CVS_FIXW.DAT", 113},  {"OTC_WGH.DAT", 2617},  {"OTC_BS.DAT", 7830},
    {"OTC_WS.DAT", 33},      {"OTC_FIXW.DAT", 113},  {"CVS_KVOL.DAT", 86068},
};

class MarketStatsTest : public LegacyTestRoot {
protected:
    void SetUp() override {
        LegacyTestRoot::SetUp();
        vWriteNames();
    }
};

class MarketStatsFileTest : public MarketStatsTest, public ::testing::WithParamInterface<T_FileCase> {};

// The pattern has to survive loading and saving unchanged, which shows that each byte of the file
// has a place in a table and that loading corrects none of them.
TEST_P(MarketStatsFileTest, LoadsAtItsExactSizeOnlyAndSavesTheSameBytes) {
    const T_FileCase& c = GetParam();
    const std::vector<uint8_t> bytes = aPattern(c.uSize, 3);
    vPutFile(c.pszName, bytes);
    ASSERT_EQ(iInitLegacyData(".\\", true), 3);
    vExitLegacyData(2);
    EXPECT_EQ(vFile(c.pszName), bytes);

    // One byte less or more: the file is not read; the save writes the empty table.
    for (const size_t n : {c.uSize - 1, c.uSize + 1}) {
        // resize cuts the last byte off for the shorter length and appends a byte of 1 for the
        // longer. A 14-byte file is tried with 13 and 15 bytes and must be saved with 14 both
        // times.
        std::vector<uint8_t> wrong = bytes;
        wrong.resize(n, 1);
        vPutFile(c.pszName, wrong);
        ASSERT_EQ(iInitLegacyData(".\\", true), 3);
        vExitLegacyData(2);
        const std::vector<uint8_t> saved = vFile(c.pszName);
        EXPECT_EQ(saved.size(), c.uSize) << n;
        EXPECT_NE(saved, bytes) << n;
    }
}

// Test names may hold only letters, digits and underscores, so the name is cut at the dot:
// "CVS_WGH.DAT" becomes "CVS_WGH". Names must stay unique up to the dot.
INSTANTIATE_TEST_SUITE_P(Files, MarketStatsFileTest, ::testing::ValuesIn(kStatFiles), [](const auto& i) {
    std::string s = i.param.pszName;
    return s.substr(0, s.find('.'));
});

TEST_F(MarketStatsTest, EveryTableHasItsSizeAndTheCurvesStartMarkedChanged) {
    ASSERT_TRUE(bAllocStatTables());
    EXPECT_NE(+rMarketStats(0).pLimit, nullptr);
    EXPECT_EQ(+rMarketStats(1).pLimit, nullptr);
    EXPECT_NE(+rMarketStats(1).pNineMinute, nullptr);
    // Both bytes of the word start at 1, while a later change to a row marked 0 sets only the low
    // one.
    for (int r = 0; r < kCurveRows; ++r) EXPECT_EQ(+pForeignCurves()->awChanged[r], 0x0101);
    vFreeStatTables();
    // Freeing also clears the pointer, so a reader can tell that the tables are gone.
    EXPECT_EQ(pForeignCurves(), nullptr);
}

// Readers take int32 pointers into the tables' series (the formulas' index
// summaries of either market, the curves): every table must start aligned.
TEST_F(MarketStatsTest, EveryTableOfBothMarketsStartsOnAnAlignedAddress) {
    ASSERT_TRUE(bAllocStatTables());
    // Tests for the alignment of a 64-bit integer, which is at least as strict as the int32
    // readers need.
    const auto aligned = [](const void* p) { return reinterpret_cast<uintptr_t>(p) % alignof(int64_t) == 0; };
    for (int m = 0; m < 2; ++m) {
        SCOPED_TRACE(m);
        const T_MarketStats& t = rMarketStats(m);
        const void* apTables[] = {t.pTotals, t.pBsFive, t.pBsMinute, t.pWghFive, t.pWghMinute,
                                  t.pNineMinute, t.pNitnMinute, t.pTrade, t.pFixed};
        for (const void* p : apTables) EXPECT_TRUE(aligned(p)) << p;
    }
    const T_MarketStats& t = rMarketStats(0);
    // The casts give the list one element type; without them the loop could not deduce it from
    // pointers to different tables.
    for (const void* p : {static_cast<const void*>(t.pNineFive), static_cast<const void*>(t.pNitnFive),
                          static_cast<const void*>(t.pLimit), static_cast<const void*>(t.pGroup),
                          static_cast<const void*>(pForeignCurves()), static_cast<const void*>(pSectorVolume()),
                          static_cast<const void*>(pSec5Block())})
        EXPECT_TRUE(aligned(p)) << p;
    vFreeStatTables();
}

TEST_F(MarketStatsTest, TheTradingClockReadsMinutesOtherThan180As270AndSetsTheDate) {
    struct T_Case {
        uint16_t wMinutes, wRead;
    };
    for (const T_Case c : {T_Case{200, 270}, T_Case{180, 180}, T_Case{270, 270}}) {
        T_TradingClock t{1700000000, c.wMinutes};
        std::vector<uint8_t> a(6);
        // The six bytes are the date in the first four and the minutes in the last two, as the
        // file holds them.
        std::memcpy(a.data(), &t, 6);
        vPutFile("CVS_TI.DAT", a);
        ASSERT_EQ(iInitLegacyData(".\\", true), 3);
        T_TradingClock read{};
        ASSERT_TRUE(bGetTradingClock(read));
        EXPECT_EQ(+read.wMinutes, c.wRead);
        EXPECT_EQ(g_lTradeDate.load(), 1700000000);
        vExitLegacyData(0);
    }
}

TEST_F(MarketStatsTest, BoardFilesAreReadUpToTheirSizeWithTheCountHeld) {
    std::vector<uint8_t> a = aPattern(30000, 1);
    // The count follows the 400 records of 62 bytes, at 400 * 62 = 24800, low byte first. It reads
    // as 0x7FFF, or 32767, and must be held at 400 because it bounds the records.
    a[24800] = 0xFF;  // a count far above 400
    a[24801] = 0x7F;
    vPutFile("EXCHANGE.DAT", a);
    std::vector<uint8_t> shortBoard = aPattern(100, 2);
    vPutFile("EMERGMSG.DAT", shortBoard);
    ASSERT_EQ(iInitLegacyData(".\\", true), 3);
    EXPECT_EQ(+pExchangeBoard()->wCount, kBoardRecords);
    EXPECT_EQ(+pExchangeBoard()->ab[399][61], a[399 * 62 + 61]);
    // The 100 bytes fill record 0 and the first 38 bytes of record 1. Record 2 would begin at byte
    // 124 and stays zero.
    EXPECT_EQ(+pEmergencyBoard()->ab[1][0], shortBoard[62]);
    EXPECT_EQ(+pEmergencyBoard()->ab[2][0], 0);
    vExitLegacyData(2);
    EXPECT_EQ(vFile("EXCHANGE.DAT").size(), static_cast<size_t>(kBoardFileSize));
}

TEST_F(MarketStatsTest, BoardPartsReplaceOverlayOrAreIgnored) {
    ASSERT_TRUE(bAllocStatTables());
    uint8_t part[31];
    std::memset(part, 'a', sizeof part);
    uint8_t rec[62];
    vPutBoardRecord(5, 0, part);
    std::memset(part, 'b', sizeof part);
    vPutBoardRecord(5, 31, part);
    vGetBoardRecord(false, 5, rec);
    EXPECT_EQ(rec[30], 'a');
    EXPECT_EQ(rec[31], 'b');
    EXPECT_EQ(+pExchangeBoard()->wCount, 6);
    std::memset(part, 'c', sizeof part);
    vPutBoardRecord(5, 40, part);  // beyond the record's halves
    vGetBoardRecord(false, 5, rec);
    EXPECT_EQ(rec[31], 'b');
    vPutBoardRecord(5, 0, part);  // a new first half clears the second
    vGetBoardRecord(false, 5, rec);
    EXPECT_EQ(rec[0], 'c');
    EXPECT_EQ(rec[31], 0);
    // The emergency board: number 9000 at offset 0 starts it afresh.
    EXPECT_FALSE(bTakeNewEmergencyMessage());
    // Emergency records are numbered from 9000, so this fills record 3. The next call must wipe it
    // again and bring the count back to 1.
    vPutBoardRecord(9003, 0, part);
    vPutBoardRecord(9000, 0, part);
    EXPECT_TRUE(bTakeNewEmergencyMessage());
    EXPECT_EQ(+pEmergencyBoard()->wCount, 1);
    vGetBoardRecord(true, 3, rec);
    EXPECT_EQ(rec[0], 0);
    vPutBoardRecord(400, 0, part);  // past the board
    EXPECT_EQ(+pExchangeBoard()->wCount, 6);
}

TEST_F(MarketStatsTest, TheDaySeriesPlacesValuesInFiveSecondSlots) {
    ASSERT_EQ(iInitLegacyData(".\\", true), 3);
    struct T_Case {
        int32_t lTime, lValue;
        int iSlot;  // -1: ignored
    };
    // Slots count from 32400 and times go to the nearest five seconds: 32402 rounds down to slot
    // 0, 32403 up to slot 1. A time before 32400 is dropped.
    const T_Case cases[] = {{32399, 9, -1}, {32402, 100, 0}, {32403, 101, 1}, {32410, 103, 2}};
    for (const T_Case& c : cases) vAddIndexValue(c.lTime, c.lValue);
    T_IndexSeriesView v = tIndexSeries();
    EXPECT_EQ(+v.iCount, 3);
    for (const T_Case& c : cases) {
        if (c.iSlot < 0) continue;
        EXPECT_EQ(+v.pValues[c.iSlot], c.lValue) << c.lTime;
    }
    EXPECT_EQ(+v.lHigh, 103);
    EXPECT_EQ(+v.lLow, 100);
    const std::vector<uint8_t> f = vFile("CVS_RIND.DAT");
    // The file already holds the three values of four bytes each, before any exit. Byte 8 is the
    // low byte of the third one.
    ASSERT_EQ(f.size(), 12u);
    EXPECT_EQ(f[8], 103);

    // Read back at the next start, then cut back by the reset.
    vExitLegacyData(0);
    ASSERT_EQ(iInitLegacyData(".\\", true), 3);
    EXPECT_EQ(+tIndexSeries().iCount, 3);
    vResetIndexSeries();
    EXPECT_EQ(+tIndexSeries().iCount, 0);
    EXPECT_EQ(+tIndexSeries().byBits, 0xF);
    EXPECT_TRUE(vFile("CVS_RIND.DAT").empty());
}

TEST_F(MarketStatsTest, AFullWindowShiftsBySixthsOfItsCapacity) {
    vSetIndexSeriesCapacity(720);
    ASSERT_EQ(iInitLegacyData(".\\", false), 3);
    vAddIndexValue(32400, 50);
    // The window holds slots 0 to 719, so this value does not fit. Shifting by a sixth, 120 slots
    // or 600 seconds, moves the start to 33000 and the value to slot 600.
    vAddIndexValue(32400 + 3600, 70);  // slot 720 of the window
    T_IndexSeriesView v = tIndexSeries();
    EXPECT_EQ(+v.lStart, 32400 + 600);
    EXPECT_EQ(+v.iCount, 601);
    EXPECT_EQ(+v.pValues[600], 70);
    EXPECT_EQ(+v.lLow, 70);  // 50 left the window
    EXPECT_EQ(v.byBits & 0x6, 0x6);
}

TEST_F(MarketStatsTest, TheFiveSecondBlockFillsGapsAndOpensTheNextBlock) {
    ASSERT_EQ(iInitLegacyData(".\\", false), 3);
    // Slot 2 of the five-minute table ends where the block begins, so its value becomes the
    // block's slot 0.
    rMarketStats(0).pWghFive->al[0][2] = 9000;
    const int32_t start = 32400 + 600;  // block 2
    vAddSec5Value(start + 10, 9010);
    T_Sec5Block& b = *pSec5Block();
    EXPECT_EQ(+b.wStart, start);
    EXPECT_EQ(+b.al[0], 9000);
    // A slot that got no value is marked -1, so it cannot be taken for an index of 0.
    EXPECT_EQ(+b.al[1], -1);
    EXPECT_EQ(+b.al[3], 9010);
    vAddSec5Value(start + 299, 9020);
    // 299 / 5 + 1 = 60 is the block's last slot. One second later a new block begins, and its slot
    // 0 takes over the 9020.
    EXPECT_EQ(+b.al[60], 9020);
    EXPECT_EQ(+b.byLast, 60);
    EXPECT_EQ(+rLatestIndex().lValue, 9020);
    vAddSec5Value(start + 300, 9030);
    EXPECT_EQ(+b.wStart, start + 300);
    EXPECT_EQ(+b.al[0], 9020);
    EXPECT_EQ(+b.al[1], 9030);
    vAddSec5Value(start, 1);  // before the current block
    EXPECT_EQ(+b.al[1], 9030);
}

TEST_F(MarketStatsTest, SectorVolumesTakeTheGrowthOfEachMinute) {
    ASSERT_EQ(iInitLegacyData(".\\", false), 3);
    T_SectorVolume& v = *pSectorVolume();
    vAddSectorVolume(0, 4, 3, 100, 10);
    EXPECT_EQ(+v.alMinute[12][3], 100);
    EXPECT_EQ(+v.alMinute[13][3], 10);
    vAddSectorVolume(0, 4, 3, 130, 5);  // the same minute: growth to the next, never negative
    // The amounts are running totals: 130 - 100 = 30 goes to minute 4, while 5 - 10 is negative
    // and is stored as 0. The five-minute sum is then 100 + 30 = 130.
    EXPECT_EQ(+v.alMinute[12][4], 30);
    EXPECT_EQ(+v.alMinute[13][4], 0);
    EXPECT_EQ(+v.alFive[4][0][1], 130);  // minutes 1-4
    EXPECT_EQ(+v.nHighMinute, 4);
    vAddSectorVolume(0, 4, 2, 1, 1);  // earlier: ignored
    EXPECT_EQ(+v.alMinute[12][2], 0);
    // Sector 23 and minute 271 are both out of range; the highest minute staying at 4 shows that
    // neither call was stored.
    vAddSectorVolume(0, 23, 5, 1, 1);
    vAddSectorVolume(0, 4, 271, 1, 1);
    EXPECT_EQ(+v.nHighMinute, 4);
    vAddSectorVolume(1, 5, 7, 8, 8);  // the OTC market fills no five-minute sums
    EXPECT_EQ(+v.alFive[5][0][2], 0);
    EXPECT_EQ(v.wMinuteChange & 0x3, 0x3);
}

TEST_F(MarketStatsTest, CurveRowsResetAndTakePoints) {
    ASSERT_TRUE(bAllocStatTables());
    T_ForeignCurves& c = *pForeignCurves();
    // The row starts out marked as changed, so the mark is cleared first to see what the reset
    // itself sets.
    c.awChanged[3] = 0;
    vResetCurve(3, 100, 2500);
    EXPECT_EQ(+c.al[3][0], 2500);
    EXPECT_EQ(+c.awLength[3], 100);
    EXPECT_EQ(+c.awChanged[3], 1);
    c.awChanged[3] = 0;
    const int32_t values[] = {2510, 2520, 2530};
    vSetCurvePoint(3, 287, values, 3);  // the third is past the row
    EXPECT_EQ(+c.al[3][288], 2520);
    // The row ends at index 288, so the third value is dropped and the first two are kept. The
    // length of 100 set above does not limit the points.
    EXPECT_EQ(+c.awHigh[3], 288);
    EXPECT_EQ(+c.awChanged[3], 1);
    c.awChanged[3] = 0;
    vSetCurvePoint(3, 287, values, 2);  // nothing differs
    EXPECT_EQ(+c.awChanged[3], 0);
    vResetCurve(3, 400, 2500);  // a length beyond the row is not stored
    EXPECT_EQ(+c.awLength[3], 100);
    // The refused length does not stop the reset: the old points are cleared all the same.
    EXPECT_EQ(+c.al[3][288], 0);
}

}  // namespace
