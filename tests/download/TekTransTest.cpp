// The current-status rows turned into day records: the price scaling
// between a row's decimals and the stock's, the emerging stocks' own row
// layout, and the writing of a day into the day, week and month files.
#include "download/TeleDayRecord.h"
#include "download/TeleDayTable.h"

#include "DayFileFixture.h"
#include "support/TeleTestSupport.h"

#include "history/HisFileSys.h"
#include "history/HisKinds.h"

#include <gtest/gtest.h>

using namespace N_DayFixture;
using namespace N_TeleFormat;

namespace {

// The day before is a Thursday in the same week and month, which the write test needs to fold both
// days into one week and one month record.
constexpr int32_t kDay = 19727;  // 2024-01-05, a Friday

// Negative values are compared by their bits: -1 becomes 4294967295 as an unsigned field.
uint32_t uOf(int32_t l) { return static_cast<uint32_t>(l); }

struct T_ScaleCase {
    const char* pszName;
    uint8_t byFlags;  // the row's decimals flag; the stock keeps 2 (no name table)
    uint16_t wTrades;
    // Given as reference, open, high, low, close and volume, then two more values. Of these two
    // the first is scaled like a price and lands in field 7, the second passes unscaled into field
    // 6.
    T_StockValues tValues;
    bool bRecord;
    std::array<uint32_t, 11> aFields;
};

TEST(TekTransScaling, RowPricesEndInTheStocksDecimals) {
    // Division cuts off the rest: 10109 over 10 gives 1010, not 1011, and 9901 gives 990. Volume
    // and trades are the same in the traded cases, as scaling applies to prices. Reference 0
    // refuses the row even though it has 5 trades.
    const T_ScaleCase aCases[] = {
        {"equal decimals pass unchanged", 0x0A, 5, {1000, 1010, 1020, 990, 1005, 77, 1001, 3}, true,
         {1005, 1010, 1020, 990, 77, 5, 3, 1001, 0, 0, 0}},
        {"no flag counts as two decimals", 0x00, 5, {1000, 1010, 1020, 990, 1005, 77, 1001, 3}, true,
         {1005, 1010, 1020, 990, 77, 5, 3, 1001, 0, 0, 0}},
        {"three decimals over two: divided by 10", 0x0B, 5, {10000, 10109, 10209, 9901, 10055, 77, 10019, 3}, true,
         {1005, 1010, 1020, 990, 77, 5, 3, 1001, 0, 0, 0}},
        {"one decimal under two: multiplied by 10", 0x09, 5, {100, 101, 102, 99, 100, 77, 101, 3}, true,
         {1000, 1010, 1020, 990, 77, 5, 3, 1010, 0, 0, 0}},
        {"no trades: the scaled reference, volume 0", 0x09, 0, {100, 101, 102, 99, 100, 77, 101, 3}, true,
         {1000, 1000, 1000, 1000, 0, 0, 3, 1000, 0, 0, 0}},
        {"reference 0: nothing", 0x0A, 5, {0, 101, 102, 99, 100, 77, 101, 3}, false, {}},
    };
    for (const T_ScaleCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        const T_Row tRow = tStockRow("2330", 0, 12, c.wTrades, c.tValues, c.byFlags);
        KIV::DayRecord46 r;
        ASSERT_EQ(c.bRecord, bMakeDayRecord(tRow.data(), kDay, false, iRowScaleExp(tRow.data()), r));
        // A refused row leaves nothing in r worth comparing.
        if (!c.bRecord) continue;
        EXPECT_EQ(kDay, int{r.m_Key});
        EXPECT_EQ(c.aFields, KIV::aValuesOf(r));
    }
}

// An emerging stock's row: reference 62, high 74, low 78, close 90, turnover
// 106, volume 110, trades 114, open 135.
T_Row tEmergingRow(const std::string& sId, int32_t lRef, int32_t lOpen, int32_t lHigh, int32_t lLow, int32_t lClose,
                   int32_t lVolume, int32_t lTrades, int32_t lTurnover) {
    // Starts from zeros, so a field read from an offset that is not set below shows up as 0 in the
    // record.
    T_Row r{};
    vPutText(r, kRowId, sId);
    vPut32(r, 62, lRef);
    vPut32(r, 74, lHigh);
    vPut32(r, 78, lLow);
    vPut32(r, 90, lClose);
    vPut32(r, 106, lTurnover);
    vPut32(r, 110, lVolume);
    vPut32(r, 114, lTrades);
    vPut32(r, 135, lOpen);
    // A marker: if the emerging row were read with the listed stocks' layout, 999 would appear in
    // a record and fail the comparison.
    vPut32(r, kRowF8, 999);  // not an emerging field
    return r;
}

TEST(TekTransEmerging, RowsMapAtTheirOwnOffsets) {
    struct T_Case {
        const char* pszName;
        T_Row tRow;
        bool bRecord;
        // The traded row leaves field 7 at 0, while the row without trades puts the reference 5000
        // there. That row also drops its volume of 321 to 0 but keeps its turnover of 7.
        std::array<uint32_t, 11> aFields;
    } aCases[] = {
        {"traded", tEmergingRow("6548", 5000, 5010, 5100, 4950, 5050, 321, 12, 1622), true,
         {5050, 5010, 5100, 4950, 321, 12, 1622, 0, 0, 0, 0}},
        {"no trades: the reference, volume 0", tEmergingRow("6548", 5000, 5010, 5100, 4950, 5050, 321, 0, 7), true,
         {5000, 5000, 5000, 5000, 0, 0, 7, 5000, 0, 0, 0}},
        {"negative values keep their bits", tEmergingRow("6548", 5000, -1, -2, -3, -4, 1, 1, -5), true,
         {uOf(-4), uOf(-1), uOf(-2), uOf(-3), 1, 1, uOf(-5), 0, 0, 0, 0}},
        {"reference 0: nothing", tEmergingRow("6548", 0, 5010, 5100, 4950, 5050, 321, 12, 1622), false, {}},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        KIV::DayRecord46 r;
        ASSERT_EQ(c.bRecord, bMakeEmergingDayRecord(c.tRow.data(), kDay, r));
        if (c.bRecord) EXPECT_EQ(c.aFields, KIV::aValuesOf(r));
    }
}

class TekTransWriteTest : public C_TeleTest {
protected:
    void SetUp() override {
        C_TeleTest::SetUp();
        // Replaces the waiting of the history files with a sleep that returns at once.
        KIV::vSetHisSleep([](uint32_t) {});
    }
    void TearDown() override {
        KIV::vSetHisSleep(nullptr);
        C_TeleTest::TearDown();
    }
    // Goes through the file bytes and the real loader, so the rows are found the way they are in a
    // day file. EXPECT is used because ASSERT cannot stand in a function that returns a value.
    static C_TeleDayTable tTable(const std::vector<T_Row>& v) {
        C_TeleDayTable t;
        const std::string s = sDayFile(v);
        EXPECT_TRUE(t.bLoadBytes(reinterpret_cast<const uint8_t*>(s.data()), s.size(), "x"));
        return t;
    }
    // Reads all records of one history file. The extra arguments go on to bOpen: WMHisFile takes
    // true for weeks or false for months, DayHisFile takes none.
    template <class File, class Rec, class... A>
    static std::vector<Rec> vRead(const std::string& sId, A... a) {
        File f(true);
        // Has to be set before bOpen, which is the call it governs. Reading back should find what
        // the code under test wrote, not bring a new file into being.
        f.m_bExistingOnly = true;
        if (!f.bOpen(sId.c_str(), a...)) return {};
        std::vector<Rec> v(f.m_iRecordCount);
        v.resize(static_cast<size_t>(std::max(0, f.iReadRecords(v.data(), f.m_iRecordCount))));
        return v;
    }
};

TEST_F(TekTransWriteTest, ADayWrittenTwiceIsReplacedAndItsWeekAndMonthRefolded) {
    const C_TeleDayTable t1 = tTable({tStockRow("2330", 0, 12, 9, {59000, 59300, 59800, 58800, 59500, 100, 0, 1})});
    const C_TeleDayTable t2 = tTable({tStockRow("2330", 0, 12, 9, {59000, 59300, 61000, 58000, 60500, 250, 0, 2})});
    // Without a store, given as null in the last argument, the row goes straight into the day,
    // week and month files.
    ASSERT_EQ(1, iTransStockRow("2330", kDay - 1, t1, false, nullptr));
    ASSERT_EQ(1, iTransStockRow("2330", kDay, t1, false, nullptr));
    // Friday is written a second time with other prices and volume 250. The day count must stay 2
    // and the volume must read 250, not 100 or 350.
    ASSERT_EQ(1, iTransStockRow("2330", kDay, t2, false, nullptr));

    const auto vDays = vRead<KIV::DayHisFile, KIV::DayRecord46>("2330");
    ASSERT_EQ(2u, vDays.size());
    EXPECT_EQ(kDay, int{vDays[1].m_Key});
    EXPECT_EQ(60500u, KIV::aValuesOf(vDays[1])[0]);
    EXPECT_EQ(250u, KIV::aValuesOf(vDays[1])[4]);
    const auto vWeeks = vRead<KIV::WMHisFile, KIV::WMRecord>("2330", true);
    const auto vMonths = vRead<KIV::WMHisFile, KIV::WMRecord>("2330", false);
    ASSERT_EQ(1u, vWeeks.size());
    ASSERT_EQ(1u, vMonths.size());

    // The week and month equal those of the two days written once each.
    std::filesystem::remove_all(sAt("HIS"));
    // This is the reference result, built from nothing with Friday written once. Since the range
    // of t2 encloses that of t1, high and low alone could not reveal a leftover of the replaced
    // day; the other fields can.
    ASSERT_EQ(1, iTransStockRow("2330", kDay - 1, t1, false, nullptr));
    ASSERT_EQ(1, iTransStockRow("2330", kDay, t2, false, nullptr));
    for (bool bWeek : {true, false}) {
        SCOPED_TRACE(bWeek ? "week" : "month");
        const auto v = vRead<KIV::WMHisFile, KIV::WMRecord>("2330", bWeek);
        const auto& vFirst = bWeek ? vWeeks : vMonths;
        ASSERT_EQ(1u, v.size());
        EXPECT_EQ(KIV::aValuesOf(v[0]), KIV::aValuesOf(vFirst[0]));
        EXPECT_EQ(int{v[0].m_sFirstDay}, int{vFirst[0].m_sFirstDay});
        EXPECT_EQ(int{v[0].m_sEndDay}, int{vFirst[0].m_sEndDay});
    }

    // ... and differ from those of the first write alone.
    std::filesystem::remove_all(sAt("HIS"));
    ASSERT_EQ(1, iTransStockRow("2330", kDay - 1, t1, false, nullptr));
    ASSERT_EQ(1, iTransStockRow("2330", kDay, t1, false, nullptr));
    // Without this the equality above would also hold if the second write had not touched the week
    // at all. at(0) throws on an empty list instead of reading past its end.
    EXPECT_NE(KIV::aValuesOf(vRead<KIV::WMHisFile, KIV::WMRecord>("2330", true).at(0)), KIV::aValuesOf(vWeeks[0]));
}

TEST_F(TekTransWriteTest, TheCollectionTakesOnlyItsCodes) {
    const C_TeleDayTable t = tTable({tStockRow("2330", 0, 12, 9, {59000, 59300, 59800, 58800, 59500, 100, 0, 1}),
                                     tStockRow("1101", 0, 11, 9, {4500, 4510, 4520, 4490, 4505, 100, 0, 1})});
    T_TeleDayStore tStore{{"2330", {}}};
    // Three results are told apart: 1 when the day was taken into the store, 0 when the table has
    // the row but the store lacks the code, and -1 when the table has no such row.
    EXPECT_EQ(1, iTransStockRow("2330", kDay, t, false, &tStore));
    EXPECT_EQ(0, iTransStockRow("1101", kDay, t, false, &tStore));
    EXPECT_EQ(-1, iTransStockRow("9999", kDay, t, false, &tStore));
    // Checked before the next line, because operator[] would itself add a missing code. The
    // refused 1101 must not have gained an entry.
    ASSERT_EQ(1u, tStore.size());
    EXPECT_EQ(1u, tStore["2330"].size());

    const C_TeleDayTable e = tTable({tEmergingRow("6548", 5000, 5010, 5100, 4950, 5050, 321, 12, 1622)});
    T_TeleDayStore tEmerging{{"6548", {}}};
    EXPECT_EQ(1, iTransEmergingRowToMap("6548", kDay, e, tEmerging));
    EXPECT_EQ(-1, iTransEmergingRowToMap("6549", kDay, e, tEmerging));
    EXPECT_EQ(1u, tEmerging["6548"].size());
    // The call above collected the day in memory; this one writes the same row to the history
    // files.
    EXPECT_EQ(1, iTransEmergingRow("6548", kDay, e));
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument in two.
    EXPECT_EQ(1u, (vRead<KIV::DayHisFile, KIV::DayRecord46>("6548").size()));
    EXPECT_TRUE(std::filesystem::exists(sAt("HIS")));
}

}  // namespace
