/*
 * Drives the per-stock ring files through writes, searches, trims, damage and the conversion of
 * old margin files, largely by comparing whole files with expected bytes. A ring keeps a set
 * number of day records. Its head is the slot of the oldest one, and positions count from there in
 * time order, so slot and position differ once the ring has wrapped. Margin records come from tOI,
 * while sOI and sOIHeader give the bytes expected for them. The fixture sets the rings to three
 * days and installs a global capital table, which it takes out again after each test.
 */
#include "history/RingFile.h"

#include "support/HisTestUtil.h"

#include "decode/NameTableWriter.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "display/TeleChannel.h"

#include <cstring>
#include <memory>

namespace {

using his_test::C_Bytes;

// The numbers derive from the day, so a record in the wrong slot shows up in a byte comparison.
// Day 12 gives uA 120, uB 1200, uC 12 and auD 12 to 21.
T_OIRecord tOI(int16_t sDay) {
    T_OIRecord r;
    r.sDay = 0;  // the writer sets it from its day argument
    r.uA = static_cast<uint32_t>(sDay * 10);
    r.uB = static_cast<uint32_t>(sDay * 100);
    r.uC = static_cast<uint32_t>(sDay);
    for (int k = 0; k < 10; ++k) r.auD[k] = static_cast<uint32_t>(sDay + k);
    std::memcpy(r.acFlag, "ABCDEFGH", 8);
    return r;
}

std::string sOI(int16_t sDay) {
    T_OIRecord r = tOI(sDay);
    r.sDay = sDay;
    return std::string(reinterpret_cast<const char*>(&r), sizeof(r));
}

// Ten bytes. For records made by tOI, lValue is the uB of the newest one, so a ring ending at day
// 12 has 1200.
std::string sOIHeader(int16_t sCount, int16_t sHead, int16_t sLast, int32_t lValue) {
    return C_Bytes().i16(sCount).i16(sHead).i16(sLast).i32(lValue).str();
}

// Notes each call as text, so a test can check the values, their order and how often they were
// handed over.
class C_FakeCapitalTable : public I_StockCapitalTable {
public:
    void vSetStockCapital(const std::string& sId, int32_t lCapital) override {
        m_vSet.push_back(sId + "=" + std::to_string(lCapital));
    }
    void vSetReady() override { ++m_iReady; }
    std::vector<std::string> m_vSet;
    int m_iReady = 0;
};

// Installs a name table of the listed (kind 0) and OTC (kind 1) codes.
void vNameTableOf(const std::vector<std::pair<uint8_t, const char*>>& vRows) {
    C_NameTableWriter w;
    w.vAddHeader({0, 1, 0, 0, 0, 0, 0, 0});
    std::vector<T_StockNameRecord> v;
    uint16_t wCode = 1;
    for (const auto& [byKind, pszCode] : vRows) v.push_back(C_NameTableWriter::tStock(byKind, wCode++, pszCode, "名稱"));
    w.vAddStocks(v);
    w.vAddCategories({C_NameTableWriter::tCategory(0, "上市", "K0", "0"), C_NameTableWriter::tCategory(1, "櫃檯", "K1", "1")});
    const std::vector<uint8_t> a = w.aImage();
    auto p = std::make_unique<C_StockNameTable>();
    // A failed ASSERT ends only this helper: no table is installed, and the calling test runs on.
    ASSERT_TRUE(p->bLoadImage(a.data(), int64_t(a.size()), 8));
    // Gives up ownership of the table; TearDown clears it through vFreeNameTables.
    vInstallStockNameTable(p.release());
}

class RingFileTest : public his_test::C_HisDirTest {
protected:
    void SetUp() override {
        C_HisDirTest::SetUp();
        // Ring capacities in days. A changed value takes effect at the next write, even on an
        // object already in use, which some tests rely on.
        m_settings.m_map = {{"OI_HIS", 3}, {"TWF_HIS", 3}, {"GHR_HIS", 3}};
        vSetStockCapitalTable(&m_capital);
        vResetTeleState();
    }
    void TearDown() override {
        vFreeNameTables();
        // m_capital goes away with the fixture, so the global pointer must not outlive it.
        vSetStockCapitalTable(nullptr);
        C_HisDirTest::TearDown();
    }
    void vWriteOI(C_FILE_OI& f, std::initializer_list<int16_t> days) {
        for (int16_t d : days) {
            const T_OIRecord r = tOI(d);
            ASSERT_TRUE(f.bWriteRecord("2330", &r, d)) << d;
        }
    }
    // iReadNewest fills the end of the places: when it returns m records for n places, they sit at
    // n - m to n - 1, oldest first.
    std::vector<int> vNewestDays(C_FILE_OI& f, int n) {
        std::vector<T_OIRecord> v(static_cast<size_t>(n));
        const int m = f.iReadNewest("2330", n, v.data(), static_cast<int>(v.size() * sizeof(T_OIRecord)));
        std::vector<int> vDays;
        for (int i = n - m; i < n; ++i) vDays.push_back(v[static_cast<size_t>(i)].sDay);
        return vDays;
    }
    C_FakeCapitalTable m_capital;
};

TEST_F(RingFileTest, MarginRingFillsThenOverwritesItsOldestSlot) {
    C_FILE_OI f;
    vWriteOI(f, {10, 11, 12});
    EXPECT_EQ(sOIHeader(3, 0, 12, 1200) + sOI(10) + sOI(11) + sOI(12), sRead("YLOAN/2330.TOI"));

    // The ring is full, so day 13 takes slot 0 from day 10 and the head moves to slot 1, which now
    // holds the oldest day.
    vWriteOI(f, {13});
    EXPECT_EQ(sOIHeader(3, 1, 13, 1300) + sOI(13) + sOI(11) + sOI(12), sRead("YLOAN/2330.TOI"));
    EXPECT_EQ((std::vector<int>{11, 12, 13}), vNewestDays(f, 3));
    // Positions run over 11, 12, 13. A search gives the first record on or after the day, so 5
    // gives 0. Past the newest day the result is -2, while a negative day or a missing file gives
    // -1.
    EXPECT_EQ(1, f.iFindFrom("2330", 12));
    EXPECT_EQ(0, f.iFindFrom("2330", 5));
    EXPECT_EQ(2, f.iFindFrom("2330", 13)) << "the last key is the newest position";
    EXPECT_EQ(-2, f.iFindFrom("2330", 14));
    EXPECT_EQ(-1, f.iFindFrom("2330", -1));
    EXPECT_EQ(-1, f.iFindFrom("2317", 12)) << "no file";
    int iFirst = 0, iLast = 0;
    ASSERT_TRUE(f.bGetLastKeys("2330", iFirst, iLast));
    EXPECT_EQ(11, iFirst);
    EXPECT_EQ(13, iLast);
}

TEST_F(RingFileTest, OlderDaysIntoAFullRing) {
    C_FILE_OI f;
    vWriteOI(f, {10, 11, 12, 13});
    const std::string sBefore = sRead("YLOAN/2330.TOI");
    const T_OIRecord r9 = tOI(9);
    EXPECT_FALSE(f.bWriteRecord("2330", &r9, 9));
    EXPECT_EQ(sBefore, sRead("YLOAN/2330.TOI")) << "older than every record: nothing stored";

    T_OIRecord r11 = tOI(11);
    r11.uA = 777;
    ASSERT_TRUE(f.bWriteRecord("2330", &r11, 11));
    // The stored record carries the day from the argument, so the expected copy gets it here.
    r11.sDay = 11;
    const std::string s11(reinterpret_cast<const char*>(&r11), sizeof(r11));
    EXPECT_EQ(sOIHeader(3, 0, 13, 1300) + s11 + sOI(12) + sOI(13), sRead("YLOAN/2330.TOI"))
        << "rewritten in time order with the head at 0";

    // A day between the oldest and the next pushes the oldest out.
    vWrite("YLOAN/2330.TOI", sOIHeader(3, 0, 14, 1400) + sOI(10) + sOI(12) + sOI(14));
    vWriteOI(f, {11});
    EXPECT_EQ(sOIHeader(3, 0, 14, 1400) + sOI(11) + sOI(12) + sOI(14), sRead("YLOAN/2330.TOI"));
}

TEST_F(RingFileTest, OlderDayIntoARingStillFillingIsInserted) {
    C_FILE_OI f;
    m_settings.m_map["OI_HIS"] = 5;
    // The header keeps the last day and value of day 12 although day 11 is written after it.
    vWriteOI(f, {10, 12, 11});
    EXPECT_EQ(sOIHeader(3, 0, 12, 1200) + sOI(10) + sOI(11) + sOI(12), sRead("YLOAN/2330.TOI"));
}

TEST_F(RingFileTest, RingOutOfOrderIsReorderedAndOverlongRingCut) {
    m_settings.m_map["OI_HIS"] = 5;
    // Not full (3 of 5) yet the head is 2: time order is 12, 10, 11.
    vWrite("YLOAN/2330.TOI", sOIHeader(3, 2, 12, 1200) + sOI(10) + sOI(11) + sOI(12));
    C_FILE_OI f;
    // The ring is straightened by position, not sorted by day: 12, 10, 11 keep that order and day
    // 13 follows, with the head back at 0.
    vWriteOI(f, {13});
    EXPECT_EQ(sOIHeader(4, 0, 13, 1300) + sOI(12) + sOI(10) + sOI(11) + sOI(13), sRead("YLOAN/2330.TOI"));

    m_settings.m_map["OI_HIS"] = 2;
    // Position also decides which records are the newest: 11 and 13 stay, then 14 replaces 11 in
    // slot 0 and the head moves to slot 1.
    vWriteOI(f, {14});
    EXPECT_EQ(sOIHeader(2, 1, 14, 1400) + sOI(14) + sOI(13), sRead("YLOAN/2330.TOI"))
        << "cut to the newest two, then the new day takes the oldest slot";
}

TEST_F(RingFileTest, DamagedFilesLoseNoWholeRecord) {
    C_FILE_OI f;
    // One stray byte after three records: the tail is cut, the records stay.
    vWrite("YLOAN/2330.TOI", sOIHeader(2, 0, 11, 1100) + sOI(10) + sOI(11) + "x");
    vWriteOI(f, {12});
    EXPECT_EQ(sOIHeader(3, 0, 12, 1200) + sOI(10) + sOI(11) + sOI(12), sRead("YLOAN/2330.TOI"));

    // A head outside the records: the file is kept aside and a new one started.
    const std::string sBad = sOIHeader(2, 7, 11, 1100) + sOI(10) + sOI(11);
    vWrite("YLOAN/2330.TOI", sBad);
    // Two records cannot have their head at slot 7, so their time order is unknown. The write
    // still succeeds, in a new ring of one record, and the old bytes stay available under .BAD.
    vWriteOI(f, {12});
    EXPECT_EQ(sOIHeader(1, 0, 12, 1200) + sOI(12), sRead("YLOAN/2330.TOI"));
    EXPECT_EQ(sBad, sRead("YLOAN/2330.TOI.BAD"));
    EXPECT_TRUE(bTraced("2330.TOI"));

    // A find never repairs a damaged file.
    vWrite("YLOAN/2317.TOI", sBad);
    EXPECT_EQ(-1, f.iFindFrom("2317", 10));
    EXPECT_EQ(sBad, sRead("YLOAN/2317.TOI"));
}

TEST_F(RingFileTest, ReadsNeverPassTheBuffer) {
    C_FILE_OI f;
    vWriteOI(f, {10, 11, 12});
    // The 8 bytes behind the room for three records are a guard: they must still be 0xEE after the
    // reads.
    std::vector<uint8_t> v(3 * sizeof(T_OIRecord) + 8, 0xEE);
    ASSERT_EQ(3, f.iCount("2330"));  // leaves the file open
    // Two records and one byte are too little for the three asked for, so nothing is read, not
    // even the records that would fit.
    EXPECT_EQ(0, f.iRead(0, 3, v.data(), static_cast<int>(2 * sizeof(T_OIRecord) + 1)));
    EXPECT_EQ(0xEE, v[0]);
    // Asked for more than the ring holds: the records fill the end of the places.
    EXPECT_EQ(3, f.iRead(0, 3, v.data(), static_cast<int>(v.size())));
    // Passes over the two newest, which leaves only day 10. It goes to the last of the three
    // places, where the read before had put day 12.
    EXPECT_EQ(1, f.iReadRing(2, 3, v.data(), static_cast<int>(v.size())));
    T_OIRecord r;
    std::memcpy(&r, v.data() + 2 * sizeof(T_OIRecord), sizeof(r));
    EXPECT_EQ(10, r.sDay);
    EXPECT_EQ(0xEE, v[3 * sizeof(T_OIRecord)]);
    f.vClose();
}

TEST_F(RingFileTest, MissingLastKeyIsTheNewestRecordsDay) {
    // With a last day of -1 in the header, the newest record is looked up in the slot before the
    // head: head 1 gives slot 0, day 13. The first key comes from the head slot itself, day 11.
    vWrite("YLOAN/2330.TOI", sOIHeader(3, 1, -1, 0) + sOI(13) + sOI(11) + sOI(12));
    C_FILE_OI f;
    int iFirst = 0, iLast = 0;
    ASSERT_TRUE(f.bGetLastKeys("2330", iFirst, iLast));
    EXPECT_EQ(11, iFirst);
    EXPECT_EQ(13, iLast);
    vWrite("YLOAN/2330.TOI", sOIHeader(2, 0, -1, 0) + sOI(11) + sOI(12));
    ASSERT_TRUE(f.bGetLastKeys("2330", iFirst, iLast));
    EXPECT_EQ(12, iLast) << "head 0: slot N - 1";
    // Five bytes cannot hold the ten-byte header. Both keys are set to -1, so nothing remains of
    // the previous call's values.
    vWrite("YLOAN/2330.TOI", "short");
    EXPECT_FALSE(f.bGetLastKeys("2330", iFirst, iLast));
    EXPECT_EQ(-1, iFirst);
    EXPECT_EQ(-1, iLast);
}

TEST_F(RingFileTest, TrimKeepsFromAPositionToTheNewest) {
    C_FILE_OI f;
    m_settings.m_map["OI_HIS"] = 5;
    vWriteOI(f, {10, 11, 12, 13});
    EXPECT_FALSE(f.bTrimFrom("2330", -1));
    // Four records have positions 0 to 3, so 4 is the first one outside.
    EXPECT_FALSE(f.bTrimFrom("2330", 4));
    // Day 12 is at position 2, so two records remain, moved down to slot 0.
    ASSERT_TRUE(f.bTrimFrom("2330", f.iFindFrom("2330", 12)));
    EXPECT_EQ(sOIHeader(2, 0, 13, 1300) + sOI(12) + sOI(13), sRead("YLOAN/2330.TOI"));
    EXPECT_EQ(2, f.iCount("2330"));
}

TEST_F(RingFileTest, IndexMarginIdsUseLargeRecordsAndIdsAreChecked) {
    C_FILE_OI f;
    std::string sBig(kOIBigRecordSize, '\0');
    sBig[14] = 7;
    // The part of the id from the space on does not go into the file name.
    ASSERT_TRUE(f.bWriteRecord("1000 上市", sBig.data(), 20));
    EXPECT_TRUE(f.m_bBigRecord);
    // The buffer passed in had day 0; the stored record has the day argument, low byte first.
    sBig[0] = 20;
    EXPECT_EQ(sOIHeader(1, 0, 20, 0) + sBig, sRead("YLOAN/1000.TOI"));

    const T_OIRecord r = tOI(1);
    for (const char* pszId : {"..", "a/b", "a\\b", "c:d", ""}) {
        SCOPED_TRACE(pszId);
        EXPECT_FALSE(f.bWriteRecord(pszId, &r, 1));
    }
    EXPECT_EQ((std::vector<std::string>{"YLOAN/1000.TOI"}), vFiles());
}

TEST_F(RingFileTest, ForeignInvestorRingStoresFourValuesAndHandsOnTheCapital) {
    C_FILE_TWF f;
    T_TWFInput in{0, 5000, {1, 2, 3}, 4};
    ASSERT_TRUE(f.bWriteRecord("2330", &in, 10));
    in.lCapital = 6000;
    in.alValue[0] = 11;
    ASSERT_TRUE(f.bWriteRecord("2330", &in, 12));
    in.lCapital = 9999;  // an older day keeps the capital
    ASSERT_TRUE(f.bWriteRecord("2330", &in, 11));
    const auto rec = [](int16_t d, int32_t a) { return C_Bytes().i16(d).i32(a).i32(2).i32(3).i16(4).str(); };
    // This header holds capital, head and last day but no record count, so the count of 3 that the
    // stream reports has to come from the file's length.
    EXPECT_EQ(C_Bytes().i32(6000).i16(0).i16(12).str() + rec(10, 1) + rec(11, 11) + rec(12, 11),
              sRead("TWF/2330.TWF"));
    // Each write hands on the capital that the header then holds, so the third one passes 6000 and
    // not its own 9999.
    EXPECT_EQ((std::vector<std::string>{"2330=5000", "2330=6000", "2330=6000"}), m_capital.m_vSet);
    EXPECT_EQ(3, m_capital.m_iReady);
    C_ISTREAM_TWF s("2330");
    EXPECT_EQ(3, s.m_iCount);
    EXPECT_EQ(6000, s.m_lCapital);
}

TEST_F(RingFileTest, ForeignInvestorHeaderBehindItsNewestRecordIsSetRight) {
    const auto rec = [](int16_t d) { return C_Bytes().i16(d).i32(1).i32(2).i32(3).i16(4).str(); };
    // The header claims day 30 while the newest record is day 12. The write must place day 11 by
    // the records and set the last day to 12.
    vWrite("TWF/2330.TWF", C_Bytes().i32(10).i16(0).i16(30).str() + rec(10) + rec(12));
    C_FILE_TWF f;
    T_TWFInput in{0, 10, {1, 2, 3}, 4};
    ASSERT_TRUE(f.bWriteRecord("2330", &in, 11));
    EXPECT_EQ(C_Bytes().i32(10).i16(0).i16(12).str() + rec(10) + rec(11) + rec(12), sRead("TWF/2330.TWF"));
}

TEST_F(RingFileTest, DepositoryRingHoldsTwoValues) {
    C_FILE_GHR f;
    T_GHRRecord r{0, {5, 6}};
    ASSERT_TRUE(f.bWriteRecord("2330", &r, 10));
    r.alValue[1] = 7;
    // A second write for day 10 replaces its record, so the file holds the 7 and one record for
    // each day.
    ASSERT_TRUE(f.bWriteRecord("2330", &r, 10));
    ASSERT_TRUE(f.bWriteRecord("2330", &r, 11));
    EXPECT_EQ(C_Bytes().i16(0).i16(11).i16(10).i32(5).i32(7).i16(11).i32(5).i32(7).str(), sRead("GHR/2330.GHR"));
    EXPECT_EQ(1, f.iFindFrom("2330", 11));
    EXPECT_EQ(2, C_ISTREAM_GHR("2330").m_iCount);
}

TEST_F(RingFileTest, MarginStreamGivesChartValuesWithThePreviousDaysShift) {
    C_FILE_OI f;
    vWriteOI(f, {10, 11});
    C_ISTREAM_OI s("2330");
    EXPECT_EQ(2, s.m_iPosition);
    T_OIChartRecord a{}, b{}, c{};
    ASSERT_TRUE(s.bNext(a));
    ASSERT_TRUE(s.bNext(b));
    EXPECT_FALSE(s.bNext(c));
    EXPECT_EQ(10, a.sDay);
    EXPECT_EQ(11, b.sDay);
    // F1 = A, F2..F11 = D1..D10, F12 = C, F13 = C / A; F6, F11 the day before's F5, F10.
    const std::vector<float> vA = {100, 10, 11, 12, 13, 13, 15, 16, 17, 18, 18, 10, 0.1f};
    // F6 is 13, the F5 of day 10, although D5 of day 11 is 15. The first record has no day before
    // it and repeats its own F5 and F10, 13 and 18.
    const std::vector<float> vB = {110, 11, 12, 13, 14, 13, 16, 17, 18, 19, 18, 11, 0.1f};
    EXPECT_EQ(vA, std::vector<float>(a.afValue, a.afValue + 13));
    EXPECT_EQ(vB, std::vector<float>(b.afValue, b.afValue + 13));
}

TEST_F(RingFileTest, IndexMarginStreamScalesTheLargeRecord) {
    std::string sBig(kOIBigRecordSize, '\0');
    const auto put = [&](int iOff, uint32_t u) { std::memcpy(&sBig[static_cast<size_t>(iOff)], &u, 4); };
    for (int k = 0; k < 8; ++k) put(kOIBigHigh[k], 100000u * static_cast<uint32_t>(k + 1));
    put(46, 460);
    put(50, 500);
    C_FILE_OI f;
    ASSERT_TRUE(f.bWriteRecord("4000", sBig.data(), 3));
    C_ISTREAM_OI s("4000");
    T_OIChartRecord r{};
    ASSERT_TRUE(s.bNext(r));
    // The values at the kOIBigHigh offsets are divided by 100000, the 460 is not. As this is the
    // first record, F6 repeats F5 (4) and F11 repeats F10 (460), so neither the 500000 nor the 500
    // appears. F13 is 0 when F1 is 0, with no division by zero.
    const std::vector<float> v = {0, 1, 2, 3, 4, 4, 6, 7, 8, 460, 460, 0, 0};
    EXPECT_EQ(v, std::vector<float>(r.afValue, r.afValue + 13));
}

// ---- conversion of the old margin files -----------------------------------------

std::string sBytesAt(size_t n, std::initializer_list<std::pair<int, uint32_t>> values) {
    std::string s(n, '\0');
    // Each value takes four bytes, so its offset must be at most n - 4.
    for (auto [iOff, u] : values) std::memcpy(&s[static_cast<size_t>(iOff)], &u, 4);
    return s;
}

TEST_F(RingFileTest, OldMarginFilesConvertFieldByField) {
    // XLOAN 55 of 2330: every 32-bit field distinct, flags at 50..54.
    std::string x55 = sBytesAt(55, {{2, 1}, {6, 2}, {10, 3}, {14, 4}, {18, 5}, {22, 6}, {26, 7}, {30, 8},
                                    {34, 9}, {38, 10}, {42, 11}, {46, 12}});
    x55[0] = 20;
    x55[1] = 0;
    std::memcpy(&x55[50], "VWXYZ", 5);
    vWrite("XLOAN/2330.TOI", sOIHeader(1, 0, 20, 12) + x55);
    // LOAN 46 of 2317.
    std::string l46 = sBytesAt(46, {{4, 1}, {8, 2}, {12, 3}, {16, 4}, {20, 5}, {24, 6}, {28, 7}, {32, 8}, {36, 9}});
    l46[0] = 21;
    l46[44] = 'P';
    l46[45] = 'Q';
    // A LOAN header is five 32-bit numbers, whereas XLOAN files have the ten-byte header of
    // sOIHeader.
    vWrite("LOAN/2317.TOI", C_Bytes().i32(1).i32(0).i32(21).i32(99).i32(0).str() + l46);
    // LOAN 72 of the index, with a negative value and a day beyond 16 bits.
    std::string l72 = sBytesAt(72, {{4, 1}, {12, 2}, {20, 3}, {28, 4}, {8, 5}, {16, 6}, {24, 7}, {32, 8},
                                    {44, 9}, {52, 10}, {48, 11}, {56, 12}, {60, 13}, {64, 0xFFFFFFFFu}});
    std::string l72Late = l72;
    l72[0] = 22;
    const uint32_t uLate = 40000;
    // The old day has 32 bits here, and 40000 does not fit the 16-bit day of the new record.
    std::memcpy(&l72Late[0], &uLate, 4);
    vWrite("LOAN/1000.TOI", C_Bytes().i32(2).i32(0).i32(22).i32(0).i32(0).str() + l72 + l72Late);
    // XLOAN 110 of 2303 (not listed: not converted).
    vWrite("XLOAN/2303.TOI", sOIHeader(0, 0, 0, 0));

    // 2303 is an OTC stock here, 9999 has no old file.
    vNameTableOf({{0, "2330"}, {0, "2317"}, {0, "9999"}, {1, "2303"}});
    C_FILE_OI f;
    // Succeeds although 9999 is listed without an old file; such a code does not stop the
    // conversion.
    ASSERT_TRUE(f.bConvertOldFormat());
    EXPECT_EQ("融資融券轉換新格式", sCurrentTeleMessage());

    // The flags change places too: V, W, X, Y, Z become V, blank, W, X, Z, Y and two blanks.
    const std::string n55 = C_Bytes().i16(20).u32(1).u32(12).u32(0).u32(2).u32(3).u32(4).u32(5).u32(6).u32(7)
                                .u32(8).u32(9).u32(10).u32(11).text("V WXZY  ").str();
    EXPECT_EQ(sOIHeader(1, 0, 20, 12) + n55, sRead("YLOAN/2330.TOI"));
    const std::string n46 = C_Bytes().i16(21).u32(1).u32(0).u32(0).u32(2).u32(3).u32(4).u32(5).u32(0).u32(6).u32(7)
                                .u32(8).u32(9).u32(0).text("0 PQ    ").str();
    // The 99 is carried over from the old header; the converted record has 0 in its second value.
    EXPECT_EQ(sOIHeader(1, 0, 21, 99) + n46, sRead("YLOAN/2317.TOI"));
    std::string n124 = sBytesAt(124, {{76, 1}, {80, 2}, {84, 3}, {88, 4}, {14, 5}, {18, 6}, {22, 7}, {26, 8},
                                      {96, 9}, {100, 10}, {34, 11}, {38, 12}, {42, 13}});
    // Copied while the day is still 0, which is what the day too large for 16 bits becomes. The
    // negative value at offset 64 has no entry in n124, as it is stored as 0.
    std::string n124Late = n124;
    n124[0] = 22;
    EXPECT_EQ(sOIHeader(2, 0, 22, 0) + n124 + n124Late, sRead("YLOAN/1000.TOI"));
    EXPECT_FALSE(bExists("YLOAN/2303.TOI"));

    EXPECT_FALSE(f.bConvertOldFormat()) << "YLOAN already holds files";
}

TEST_F(RingFileTest, ConversionWithoutTheIndexFileStops) {
    vWrite("XLOAN/2330.TOI", sOIHeader(0, 0, 0, 0));
    vNameTableOf({{0, "2330"}});
    C_FILE_OI f;
    // Stock 2330 is listed and has an old file, but without 1000.TOI it is not converted either.
    EXPECT_FALSE(f.bConvertOldFormat());
    EXPECT_FALSE(bExists("YLOAN/2330.TOI"));
}

// Before a name table is loaded nothing is converted, so that a later call
// still finds every stock's old file.
TEST_F(RingFileTest, ConversionWaitsForTheNameTable) {
    vWrite("XLOAN/1000.TOI", sOIHeader(0, 0, 0, 0));
    vWrite("XLOAN/2330.TOI", sOIHeader(0, 0, 0, 0));
    C_FILE_OI f;
    EXPECT_FALSE(f.bConvertOldFormat());
    EXPECT_FALSE(bExists("YLOAN/1000.TOI"));
    vNameTableOf({{0, "2330"}});
    // Can succeed only because the first call left YLOAN without files. Code 1000 is converted
    // although the table does not list it.
    EXPECT_TRUE(f.bConvertOldFormat());
    EXPECT_TRUE(bExists("YLOAN/1000.TOI"));
    EXPECT_TRUE(bExists("YLOAN/2330.TOI"));
}

}  // namespace
