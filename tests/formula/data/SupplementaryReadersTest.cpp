// The ring readers of the daily statistics and the large-trader series,
// over files built byte by byte.
#include "formula/data/SupplementaryReaders.h"

#include "formula/RawSeries.h"
#include "formula/data/FormulaStockKey.h"
#include "history/TopJPDB.h"

#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace N_FormulaData;

// Copies bytes in the host's order. memcpy is needed because fields may sit at unaligned offsets,
// such as a 32-bit value at 2. Neither helper checks bounds, so the string must already reach past
// at plus the size written.
void vSuppPut16(std::string& s, size_t at, int16_t v) { std::memcpy(s.data() + at, &v, 2); }
void vSuppPut32(std::string& s, size_t at, uint32_t v) { std::memcpy(s.data() + at, &v, 4); }

// A ring of records with the given days; fill writes a record's values.
struct SuppRing {
    // Byte offsets inside the header, plus the header and record sizes. An iCountAt of -1 marks a
    // kind whose header holds no count, so the number of records follows from the file length.
    int iHeader, iCountAt, iStartAt, iRecord;
};
// Indexed by kind minus 101, so the order of the rows matters. The record sizes include the
// two-byte day: kind 102 is 2 + 15 * 4 = 62, and kind 105 is 2 + 4 + 300 * 8 = 2406.
const SuppRing kSuppRings[] = {{6, 0, 2, 14}, {10, 0, 2, 62}, {4, -1, 0, 10}, {6, 0, 2, 42}, {12, -1, 4, 2406}, {8, -1, 4, 16}};

// The header count of the records written.
constexpr int kStoredCount = INT32_MIN;

// Builds a ring file in memory: a zeroed header, then one record per day in slot order. iStart and
// iCount are written as given, so a test can store values that do not fit the records. The marker
// for "use the real count" lies outside the 16-bit range, which leaves 0 and -3 free as deliberate
// counts. A non-zero iRecord replaces the record size of the kind.
template <class Fill>
std::string sSuppRing(int iKind, const std::vector<int>& vDays, int iStart, Fill fill, int iRecord = 0, int iCount = kStoredCount) {
    // The kind must be 101 to 106, as nothing checks the index.
    const SuppRing& r = kSuppRings[iKind - 101];
    const int iSize = iRecord ? iRecord : r.iRecord;
    std::string s(static_cast<size_t>(r.iHeader), '\0');
    if (r.iCountAt >= 0) vSuppPut16(s, static_cast<size_t>(r.iCountAt), static_cast<int16_t>(iCount != kStoredCount ? iCount : int(vDays.size())));
    vSuppPut16(s, static_cast<size_t>(r.iStartAt), static_cast<int16_t>(iStart));
    for (size_t i = 0; i < vDays.size(); ++i) {
        std::string rec(static_cast<size_t>(iSize), '\0');
        vSuppPut16(rec, 0, static_cast<int16_t>(vDays[i]));
        // Runs after the day is stored, so a fill that writes at offset 0 would replace the day.
        fill(rec, i);
        s += rec;
    }
    return s;
}

// Prepares an empty series that asks for one field of one kind. dParam lands in the first
// parameter, which the broker rankings use as threshold or rank and the large-trader query uses to
// select the month.
T_RawSeries tSuppSeries(const char* pszId, int iKind, int iCode, double dParam = 0) {
    T_RawSeries r;
    r.vSetStockID(pszId);
    r.tHead.wPeriodKind = static_cast<uint16_t>(iKind);
    r.tHead.wFieldCode = static_cast<uint16_t>(iCode);
    r.vParameters[0] = dParam;
    return r;
}

// Takes the kind from the series head, so the bytes must be built for the same kind as the series.
// Returns the number of values read.
int iSuppRead(const std::string& sBytes, T_RawSeries& r, bool bBig = false) {
    return iReadSupplementaryBytes(r.tHead.wPeriodKind, sBytes.data(), sBytes.size(), bBig, r);
}

TEST(SupplementaryRing, EveryKindWalksItsRingFromTheStartIndex) {
    // Five records stored at slots 0..4 with days 13, 14, 10, 11, 12: from
    // start index 2 they read oldest first.
    const std::vector<int> vDays = {13, 14, 10, 11, 12};
    for (int iKind = 101; iKind <= 106; ++iKind) {
        SCOPED_TRACE(iKind);
        // Institutional net of slot i is i+1; the one field every kind has
        // at offset 2 holds it as uint32.
        const std::string s = sSuppRing(iKind, vDays, 2, [](std::string& rec, size_t i) {
            vSuppPut32(rec, 2, static_cast<uint32_t>(i + 1));
        });
        // One code per kind, in the order 101 to 106.
        const int iCode[] = {72, 42, 102, 123, 143, 183};
        T_RawSeries r = tSuppSeries("2330", iKind, iCode[iKind - 101]);
        ASSERT_EQ(5, iSuppRead(s, r));
        EXPECT_EQ((std::vector<int32_t>{10, 11, 12, 13, 14}), r.vTimes);
        // Slots are visited as 2, 3, 4, 0, 1, which gives the values 3, 4, 5, 1, 2. Kinds 104 and
        // 105 check only the days: code 123 is stored at offset 38, not 2, and code 143 sums
        // broker entries that this fill leaves unset.
        if (iKind != 104 && iKind != 105) EXPECT_EQ((std::vector<double>{3, 4, 5, 1, 2}), r.vValues);
    }
}

TEST(SupplementaryRing, BadCountsAndStartsStayInsideTheFile) {
    auto fill = [](std::string& rec, size_t i) { vSuppPut32(rec, 2, static_cast<uint32_t>(i + 1)); };
    struct SuppCase {
        const char* pszName;
        std::string sBytes;
        std::vector<double> vValues;
    };
    // A start outside the ring is expected to read from slot 0, not to wrap: 7 wrapped over three
    // slots would begin at slot 1 and give 2, 3, 1. A count of 30000 is cut to the three records
    // present. The last row has 8 + 2 * 16 + 1 = 41 bytes, and the two whole records in it are
    // dropped along with the odd byte.
    const SuppCase cases[] = {
        {"count past the records", sSuppRing(101, {1, 2, 3}, 0, fill, 0, 30000), {1, 2, 3}},
        {"negative count", sSuppRing(101, {1, 2, 3}, 0, fill, 0, -3), {}},
        {"zero count", sSuppRing(101, {1, 2, 3}, 0, fill, 0, 0), {}},
        {"negative start", sSuppRing(101, {1, 2, 3}, -2, fill), {1, 2, 3}},
        {"start past the count", sSuppRing(101, {1, 2, 3}, 7, fill), {1, 2, 3}},
        {"no records", sSuppRing(101, {}, 0, fill, 0, 5), {}},
        {"header only", std::string(3, '\0'), {}},
        // Kinds counted by the file length refuse a partial record.
        {"length not whole records", sSuppRing(106, {1, 2}, 0, fill) + "x", {}},
    };
    for (const SuppCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The row's name selects kind and code: one containing "length" is read as kind 106, code
        // 183, the others as kind 101, code 72. Renaming a row can therefore change what it tests.
        T_RawSeries r = tSuppSeries("2330", std::string(c.pszName).find("length") != std::string::npos ? 106 : 101,
                                std::string(c.pszName).find("length") != std::string::npos ? 183 : 72);
        EXPECT_EQ(static_cast<int>(c.vValues.size()), iSuppRead(c.sBytes, r));
        EXPECT_EQ(c.vValues, r.vValues);
    }
}

// The first record of a repeated day wins: days 5, 5, 6 with values 10, 20, 30 keep 10 and 30. In
// the margin kind 102, a record with day 0 is left out and the ones after it are still read.
TEST(SupplementaryRing, RepeatedDaysAndMarginDayZeroAreSkipped) {
    auto fill = [](std::string& rec, size_t i) { vSuppPut32(rec, 2, static_cast<uint32_t>(10 * (i + 1))); };
    T_RawSeries r = tSuppSeries("2330", 101, 72);
    EXPECT_EQ(2, iSuppRead(sSuppRing(101, {5, 5, 6}, 0, fill), r));
    EXPECT_EQ((std::vector<int32_t>{5, 6}), r.vTimes);
    EXPECT_EQ((std::vector<double>{10, 30}), r.vValues);
    T_RawSeries m = tSuppSeries("2330", 102, 42);
    EXPECT_EQ(2, iSuppRead(sSuppRing(102, {0, 7, 8}, 0, fill), m));
    EXPECT_EQ((std::vector<int32_t>{7, 8}), m.vTimes);
}

TEST(SupplementaryRing, FieldValuesOfEachKind) {
    struct SuppCase {
        int iKind, iCode;
        double dValue;
    };
    // One record per kind, values laid out as the kinds store them.
    auto fill = [](int iKind) {
        // The inner lambda copies iKind, because it runs after the outer call has returned and a
        // reference would dangle.
        return [iKind](std::string& rec, size_t) {
            switch (iKind) {
                case 101: vSuppPut32(rec, 2, 100); vSuppPut32(rec, 6, static_cast<uint32_t>(-30)); vSuppPut32(rec, 10, 5); break;
                case 102:
                    // Stores 1 to 15 in consecutive fields, so the value read tells which field
                    // was taken. Code c sits at offset 2 + 4 * (c - 42): code 45 is at 14 and
                    // reads 4. The field for 49 holds 8 and has no case.
                    for (int i = 0; i < 15; ++i) vSuppPut32(rec, 2 + 4 * static_cast<size_t>(i), static_cast<uint32_t>(i + 1));
                    break;
                case 103: vSuppPut32(rec, 2, 777); vSuppPut32(rec, 6, static_cast<uint32_t>(-1234)); break;
                case 104: vSuppPut32(rec, 2, 1234); vSuppPut32(rec, 38, 99); break;
                case 106: vSuppPut32(rec, 2, 11); vSuppPut32(rec, 6, 22); vSuppPut32(rec, 10, 33); vSuppPut16(rec, 14, -4); break;
            }
        };
    };
    // The negative rows show that fields are read as signed. Code 75 is the sum of the three
    // before it, 100 - 30 + 5 = 75. Code 103 is stored in hundredths, so -1234 reads as -12.34.
    // Code 184 comes from offset 10, past the 22 at offset 6, and code 185 is a 16-bit field.
    const SuppCase cases[] = {
        {101, 72, 100}, {101, 73, -30}, {101, 74, 5}, {101, 75, 75},
        {102, 42, 1}, {102, 43, 2}, {102, 44, 3}, {102, 45, 4}, {102, 46, 5}, {102, 47, 6}, {102, 48, 7},
        {102, 50, 9}, {102, 51, 10}, {102, 52, 11}, {102, 53, 12},
        {103, 102, 777}, {103, 103, -12.34},
        {104, 122, 12.345}, {104, 123, 99},
        {106, 182, 0}, {106, 183, 11}, {106, 184, 33}, {106, 185, -4},
    };
    for (const SuppCase& c : cases) {
        SCOPED_TRACE(c.iCode);
        T_RawSeries r = tSuppSeries("2330", c.iKind, c.iCode);
        ASSERT_EQ(1, iSuppRead(sSuppRing(c.iKind, {9}, 0, fill(c.iKind)), r));
        EXPECT_DOUBLE_EQ(c.dValue, r.vValues[0]);
    }
}

class SupplementaryFiles : public C_TempDataRoot {};

// A 124-byte record is two 62-byte halves, with code 45 at offset 14 of each. The 999 in the first
// half is a decoy: the expected value comes from 14 + 62 = 76 and is scaled, 250000 / 100000 =
// 2.5. The day is written only at the start of the full record, and margin records with day 0 are
// skipped, so a count of 2 also shows that the day comes from the first half. An ordinary stock
// keeps 62-byte records and unscaled values.
TEST_F(SupplementaryFiles, IndexMarginFilesReadTheSecondHalfOf124ByteRecords) {
    auto fill = [](std::string& rec, size_t) {
        vSuppPut32(rec, 14, 999);
        vSuppPut32(rec, 14 + 62, 250000);
    };
    vWrite("YLOAN/1000.TOI", sSuppRing(102, {3, 4}, 0, fill, 124));
    vWrite("YLOAN/4000.TOI", sSuppRing(102, {3, 4}, 0, fill, 124));
    vWrite("YLOAN/2330.TOI", sSuppRing(102, {3, 4}, 0, [](std::string& rec, size_t) { vSuppPut32(rec, 14, 999); }));
    for (const char* psz : {"1000", "4000"}) {
        T_RawSeries r = tSuppSeries(psz, 102, 45);
        ASSERT_EQ(2, iReadSupplementaryRing(102, pszSupplementaryFolder(102), r)) << psz;
        EXPECT_DOUBLE_EQ(2.5, r.vValues[1]);
    }
    T_RawSeries s = tSuppSeries("2330", 102, 45);
    ASSERT_EQ(2, iReadSupplementaryRing(102, pszSupplementaryFolder(102), s));
    EXPECT_DOUBLE_EQ(999, s.vValues[0]);
}

// The files exist where some of these ids would lead if joined to the folder as they are: "../x"
// from JP reaches x.JP, and "a b" names a file inside JP. A result of 0 for those therefore comes
// from refusing the id, not from a missing file.
TEST_F(SupplementaryFiles, StockIdsThatAreNotCodesOpenNothing) {
    auto fill = [](std::string& rec, size_t) { vSuppPut32(rec, 2, 1); };
    vWrite("JP/2330.JP", sSuppRing(101, {3}, 0, fill));
    vWrite("x.JP", sSuppRing(101, {3}, 0, fill));
    vWrite("JP/a b.JP", sSuppRing(101, {3}, 0, fill));
    for (const char* psz : {"../x", "..\\x", "a b", "/tmp/x", "C:x", ""}) {
        T_RawSeries r = tSuppSeries(psz, 101, 72);
        EXPECT_EQ(0, iReadSupplementaryRing(101, "JP\\", r)) << psz;
    }
    // The control: the same folder string with a plain code does find its record, while a
    // well-formed code without a file gives 0.
    T_RawSeries r = tSuppSeries("2330", 101, 72);
    EXPECT_EQ(1, iReadSupplementaryRing(101, "JP\\", r));
    T_RawSeries none = tSuppSeries("2331", 101, 72);
    EXPECT_EQ(0, iReadSupplementaryRing(101, "JP\\", none));
    EXPECT_STREQ("NEWBASIC\\", pszSupplementaryFolder(107));
    EXPECT_STREQ("TWF\\", pszSupplementaryFolder(106));
}

// A broker day: total and 300 (buy, sell) entries.
std::string sBrokerDays(const std::vector<std::vector<std::pair<int, int>>>& vDays, uint32_t uTotal) {
    std::vector<int> vDayNumbers;
    // Days are numbered from 1 in the order given.
    for (size_t i = 0; i < vDays.size(); ++i) vDayNumbers.push_back(static_cast<int>(i) + 1);
    return sSuppRing(105, vDayNumbers, 0, [&](std::string& rec, size_t i) {
        vSuppPut32(rec, 2, uTotal);
        for (size_t k = 0; k < vDays[i].size(); ++k) {
            // Entry k takes eight bytes from 6 + 8 * k: buy in the first two, sell in the next
            // two, the rest zero. Entries that are not given stay zero. A day may have at most 300
            // entries, since entry 299 ends at 6 + 2400 = 2406, the end of the record.
            vSuppPut16(rec, 6 + 8 * k, static_cast<int16_t>(vDays[i][k].first));
            vSuppPut16(rec, 8 + 8 * k, static_cast<int16_t>(vDays[i][k].second));
        }
    });
}

TEST(BrokerRanking, RulesOfEachCode) {
    // Buys 50, 40, 30, 20, 10; sells 5, 45, 25, 15, 35; total 1000.
    const std::vector<std::pair<int, int>> day = {{50, 5}, {40, 45}, {30, 25}, {20, 15}, {10, 35}};
    const std::string s = sBrokerDays({day, day}, 1000);
    struct SuppCase {
        int iCode;
        double dParam;
        double dDay1, dDay2;
    };
    // Both days are equal, so a code that looks at one day gives the same value twice, while 151
    // to 153 carry a running sum: 40, then 40 + 40 = 80. For 142, 145, 148 and 151 the parameter
    // is a percentage of the total, 3 % of 1000 = 30. Ranks go by size, not position: code 147
    // with 2 takes the sells 45 and 35 from the second and fifth entries.
    const SuppCase cases[] = {
        {142, 3, 120, 120},          // T = 30: 50 + 40 + 30
        {143, 40, 90, 90},           // at least 40
        {144, 2.5, 120, 120},        // three largest
        {144, 2, 90, 90},
        {144, 0, 0, 0},
        {144, -1, 0, 0},
        {145, 3, 80, 80},            // sells at least 30: 45 + 35
        {146, 25, 105, 105},         // 45 + 35 + 25
        {147, 2, 80, 80},
        {148, 3, 40, 40},            // 120 - 80
        {149, 40, 45, 45},           // 90 - 45
        {150, 2, 10, 10},            // (50 - 45) + (40 - 35)
        {151, 3, 40, 80},
        {152, 40, 45, 90},
        {153, 2, 10, 20},
    };
    for (const SuppCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.iCode << " " << c.dParam);
        T_RawSeries r = tSuppSeries("2330", 105, c.iCode, c.dParam);
        ASSERT_EQ(2, iSuppRead(s, r));
        EXPECT_DOUBLE_EQ(c.dDay1, r.vValues[0]);
        EXPECT_DOUBLE_EQ(c.dDay2, r.vValues[1]);
    }
}

// A rank above the number of entries stops at the 300 that a record holds: 1 + 2 + ... + 300 =
// 45150. The total is 0 here, which must not affect a ranking by count.
TEST(BrokerRanking, RankOfFiveHundredSumsAllEntries) {
    std::vector<std::pair<int, int>> day;
    double dSum = 0;
    for (int k = 0; k < 300; ++k) {
        day.push_back({k + 1, 0});
        dSum += k + 1;
    }
    T_RawSeries r = tSuppSeries("2330", 105, 144, 500);
    ASSERT_EQ(1, iSuppRead(sBrokerDays({day}, 0), r));
    EXPECT_DOUBLE_EQ(dSum, r.vValues[0]);
}

// Knows no name, code or symbol, so a key can only come from the text of the stock id itself.
class C_SuppKeySources : public I_StockKeySources {
public:
    bool bNameTableKnows(const char*) override { return false; }
    void vEmergingCommodities(std::map<std::string, T_StockInfoKeys>&) override {}
    void vInternationalSymbols(std::map<std::string, T_NameID>&) override {}
    bool bCodeOfKey(const T_StockInfoKeys&, std::string&) override { return false; }
    bool bResolveCode(const char*, std::string&, T_StockInfoKeys&) override { return false; }
};

class C_SuppFakeTopJP : public I_TopJPSource {
public:
    bool bReadSeries(const void* pKey11, std::vector<T_TopJPRecord>& v, std::vector<int>& d) override {
        // The key and the call count are recorded before the answer is decided, so a test can
        // inspect a refused query too. pKey11 must point to at least 11 readable bytes.
        std::memcpy(m_abyAsked, pKey11, 11);
        ++m_iCalls;
        if (!m_bAnswer) return false;
        T_TopJPRecord r;
        r.g5b = 10; r.g5s = 20; r.g10b = 30; r.g10s = 40; r.oi = 200;
        // s_oi is a decoy. The S_ ratios divide by oi as well: 1 / 200 gives the expected 0.5
        // percent for code 233, where 999 would give about 0.1.
        r.s5b = 1; r.s5s = 2; r.s10b = 3; r.s10s = 4; r.s_oi = 999;
        v.push_back(r);
        d.push_back(500);
        // The second record repeats the first with no open interest, which exercises the division
        // by zero.
        r.oi = 0;
        v.push_back(r);
        d.push_back(501);
        return true;
    }
    uint8_t m_abyAsked[11] = {};
    int m_iCalls = 0;
    bool m_bAnswer = true;
};

TEST(LargeTraders, ValuesAndRatiosOfEachCode) {
    // The ratios are percentages of the open interest of 200: code 223 is 10 / 200 = 5 percent and
    // code 228 is 40 / 200 = 20 percent.
    const double kValues[][2] = {{221, 10}, {222, 30}, {223, 5},   {224, 15},  {225, 20},  {226, 40},
                                 {227, 10}, {228, 20}, {231, 1},   {232, 3},   {233, 0.5}, {234, 1.5},
                                 {235, 2},  {236, 4},  {237, 1},   {238, 2}};
    C_SuppKeySources keys;
    for (const auto& c : kValues) {
        SCOPED_TRACE(c[0]);
        C_SuppFakeTopJP store;
        T_RawSeries r = tSuppSeries("R0A000103", 108, static_cast<int>(c[0]));
        ASSERT_EQ(2, iReadTopJPSeries(r, &store, &keys));
        EXPECT_EQ((std::vector<int32_t>{500, 501}), r.vTimes);
        EXPECT_DOUBLE_EQ(c[1], r.vValues[0]);
        // Open interest 0: the ratios are 0, the counts stay.
        const bool bRatio = (static_cast<int>(c[0]) % 10 >= 3 && static_cast<int>(c[0]) % 10 <= 4) ||
                            static_cast<int>(c[0]) % 10 >= 7;
        EXPECT_DOUBLE_EQ(bRatio ? 0 : c[1], r.vValues[1]);
    }
}

TEST(LargeTraders, TheQueryNamesRouteIndexMonthSelectorAndLetter) {
    struct SuppCase {
        const char* pszId;
        double dParam;
        uint8_t byMonth, byRoute;
        uint16_t wIndex;
        uint8_t byLetter;
    };
    // Route and index are hexadecimal digits in the id: in "O0B001203P12345", 0B is the route and
    // 0012 the index 0x12. A parameter of 1 turns the month byte from 0 to 0xFF, and an id without
    // a letter part leaves the letter byte 0.
    const SuppCase cases[] = {
        {"R0A000103", 0, 0, 0x0A, 1, 0},
        {"R0A000103", 1, 0xFF, 0x0A, 1, 0},
        {"O0B001203P12345", 0, 0, 0x0B, 0x12, 'P'},
    };
    C_SuppKeySources keys;
    for (const SuppCase& c : cases) {
        SCOPED_TRACE(c.pszId);
        C_SuppFakeTopJP store;
        T_RawSeries r = tSuppSeries(c.pszId, 108, 221, c.dParam);
        ASSERT_EQ(2, iReadTopJPSeries(r, &store, &keys));
        EXPECT_EQ(c.byMonth, store.m_abyAsked[0]);
        uint16_t w = 0;
        // The index starts at the odd offset 1, so it is copied out instead of being read through
        // a pointer.
        std::memcpy(&w, store.m_abyAsked + 1, 2);
        EXPECT_EQ(c.wIndex, w);
        EXPECT_EQ(c.byRoute, store.m_abyAsked[3]);
        EXPECT_EQ(c.byLetter, store.m_abyAsked[4]);
    }
    C_SuppFakeTopJP failing;
    failing.m_bAnswer = false;
    T_RawSeries r = tSuppSeries("R0A000103", 108, 221);
    EXPECT_EQ(0, iReadTopJPSeries(r, &failing, &keys));
    T_RawSeries bad = tSuppSeries("RZZ0001", 108, 221);
    EXPECT_EQ(0, iReadTopJPSeries(bad, &failing, &keys));
    // Only the first read reached the source. The id "RZZ0001" has no valid route digits and is
    // turned down before the source is asked.
    EXPECT_EQ(1, failing.m_iCalls);
}

}  // namespace
