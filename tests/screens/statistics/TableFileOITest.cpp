// The margin table's result files and computation over hand-built margin
// rings and a small lending store: the range's first, last and "before"
// days, the store's figures, the day-trade volume before 2017-04-30, the
// cache file of a range and damaged rings.
#include "support/StatTableFixture.h"

#include "support/TraceCapture.h"

#include "download/OIBroDB.h"
#include "history/RingFileFormat.h"
#include "screens/statistics/TableFileOI.h"

#include <cstring>
#include <filesystem>

using namespace stattest;

namespace {

// Opens the protected file naming to the tests and counts computations, which shows whether a
// request was answered from the cache file.
class C_ProbeOI : public C_TABLE_FILE_OI {
public:
    explicit C_ProbeOI(int iKind = 0) : C_TABLE_FILE_OI(iKind) {}
    std::string sName(int32_t a, int32_t b) {
        char sz[60] = {};
        vMakeFileName(a, b, sz, sizeof sz);
        return sz;
    }
    int iCompute(int32_t a, int32_t b, T_ResultArray& t) override {
        ++m_iComputed;
        return C_TABLE_FILE_OI::iCompute(a, b, t);
    }
    int m_iComputed = 0;
};

// A day of a stock: margin balance day - 17000, short balance day % 100,
// limit the day, 100 lots traded of which 10 margin purchases, 2 offsets.
T_OIRecord tDay(int iDay, const char* pszMarks = "       ") {
    T_OIRecord r{};
    r.sDay = static_cast<int16_t>(iDay);
    r.uA = 100;
    r.uB = static_cast<uint32_t>(iDay);
    r.uC = 2;
    r.auD[0] = 10;                                   // 資買
    r.auD[1] = 4;                                    // 資賣
    r.auD[2] = 1;                                    // 資現償
    // The offset keeps the balance readable as a day: 19005 gives 2005. A day below 17000 would
    // wrap around in the unsigned field.
    r.auD[3] = static_cast<uint32_t>(iDay - 17000);  // 資餘額
    r.auD[5] = 3;                                    // 券賣
    r.auD[6] = 6;                                    // 券買
    r.auD[7] = 2;                                    // 券現償
    r.auD[8] = static_cast<uint32_t>(iDay % 100);    // 券餘額
    r.acFlag[0] = 'Z';
    // Exactly seven bytes are copied without a terminator, so pszMarks must hold at least seven
    // characters; byte 0 keeps the status.
    std::memcpy(r.acFlag + 1, pszMarks, 7);
    return r;
}

// Writes a ring with one record per day in the order given. The last day alone carries marks, so a
// row showing them proves that the ring's newest day was used.
void vWriteOI(const char* pszCode, const std::vector<int>& vDays) {
    std::vector<T_OIRecord> v;
    for (int d : vDays) v.push_back(tDay(d, d == vDays.back() ? " $ O   " : "       "));
    C_FILE_OI f;
    ASSERT_EQ(f.iWriteFile(pszCode, static_cast<int>(v.size()), v.data()), static_cast<int>(v.size())) << pszCode;
}

// Each entry holds the kind, the code word, the code and the name; 6488 is the one stock of kind
// 1, so tables of kind 0 must leave it out.
const std::vector<T_Stock> kOIStocks = {{0, 1, "2330", "台積電"}, {0, 2, "2317", "鴻海"}, {0, 3, "1101", "台泥"},
                                      {0, 4, "2002", "中鋼"},   {0, 5, "2303", "聯電"}, {0, 6, "2603", "長榮"},
                                      {1, 10, "6488", "環球晶"}};

// Installs the stocks and writes their rings before each test. The lending store is written
// separately, since some tests need it absent or impossible to open.
class TableFileOITest : public C_StatTableTest {
protected:
    void SetUp() override {
        C_StatTableTest::SetUp();
        vInstallNames(kOIStocks);
        // Day 19000 is a holiday; 2317's ring begins inside the range; 1101 ends before it.
        vWriteOI("2330", {18998, 18999, 19001, 19002, 19005, 19008});
        vWriteOI("2317", {19002, 19003});
        vWriteOI("1101", {18990});
        // 2002: a length that is not the header and whole records; 2303: a head past the count.
        vWriteOI("2002", {19001, 19002});
        std::vector<uint8_t> v = vFileBytes("YLOAN\\2002.TOI");
        // Five extra bytes at the end break the length while leaving the header and both records
        // intact.
        v.insert(v.end(), 5, 0);
        vPutFile("YLOAN\\2002.TOI", v.data(), v.size());
        vWriteOI("2303", {19001, 19002});
        v = vFileBytes("YLOAN\\2303.TOI");
        // The head is overwritten in place at byte 2 of the file: 7 cannot be a position in a ring
        // of two records.
        const int16_t sHead = 7;
        std::memcpy(v.data() + 2, &sHead, 2);
        vPutFile("YLOAN\\2303.TOI", v.data(), v.size());
        // 2603 trades before 2017-04-30 (day 17286).
        vWriteOI("2603", {17280, 17281, 17283});
        vWriteOI("6488", {19001});
    }
    // Fills the store within one transaction: lending rows for 2330 on days 19001 and 19005, and
    // day-trade rows for 2330 and 2603. The figures differ from day to day, so a sum can be told
    // from a last value.
    void vWriteStore() {
        C_OIBroDB db;
        ASSERT_TRUE(db.bOpen());
        ASSERT_TRUE(db.m_bOpen);
        db.bBeginTransaction();
        T_BorrowSum b;
        b.lDate = 19001;
        b.dPrevBalance = 90;
        b.dSold = 5;
        b.dReturned = 1;
        b.dBalance = 94;
        b.dLimit = 300;
        std::memcpy(b.szNote, "N1", 2);
        ASSERT_TRUE(db.bWriteBorrow(b, "2330"));
        b.lDate = 19005;
        b.dPrevBalance = 94;
        b.dSold = 7;
        b.dReturned = 0;
        b.dBalance = 101;
        b.dLimit = 310;
        // Five characters now replace the two of the first note, so the row's note shows which of
        // the two days it came from.
        std::memcpy(b.szNote, "N2xyz", 5);
        ASSERT_TRUE(db.bWriteBorrow(b, "2330"));
        ASSERT_TRUE(db.bWriteDayTrade("2330", 19001, 5, 70));
        ASSERT_TRUE(db.bWriteDayTrade("2330", 19002, 7, 80));
        // The volume 999 matches nothing in 2603's ring, where each day trades 100, so its
        // appearance in a row would reveal the wrong source.
        ASSERT_TRUE(db.bWriteDayTrade("2603", 17281, 9, 999));
        db.vCommitAndClose();
    }
    // The pointer leads into m_v and is good only until the next iCompute, which assigns the rows
    // anew.
    const T_OIRow* pRowOf(const char* pszCode) const {
        for (const T_OIRow& r : m_v)
            if (std::strcmp(r.szCode, pszCode) == 0) return &r;
        return nullptr;
    }
    // Runs a full request with a fresh object and eight blank rows, more than any kind here needs.
    // Asking twice for one range within a test may be answered from the file the first request
    // wrote.
    int iCompute(int32_t a, int32_t b, int iKind = 0) {
        C_ProbeOI f(iKind);
        m_v.assign(8, T_OIRow());
        // The array is made after the assignment, because it refers to the vector's storage.
        T_ResultArray t = T_ResultArray::tOf(m_v);
        return f.iGetResults(a, b, t);
    }
    std::vector<T_OIRow> m_v;
};

// The two days are written as four hexadecimal digits each: 19000 is 4A38 and 19005 is 4A3D.
TEST(TableFileOINames, TheRangesDaysInHexadecimalAndTheMarketsExtension) {
    C_ProbeOI listed(0), otc(1);
    EXPECT_EQ(listed.sName(19000, 19005), "4A384A3D.OIC");
    EXPECT_EQ(otc.sName(19000, 19005), "4A384A3D.OIT");
    EXPECT_EQ(listed.m_nRecordSize, 155);
    EXPECT_EQ(listed.m_nKeepCount, 6);
}

// One stock over one range, with the balances expected before and at the end of it, and the sums
// over the days between.
struct T_OICase {
    const char* pszCode;
    int32_t iFrom, iTo;
    uint32_t dwBefore, dwLast;  // margin balances
    uint32_t dwStockBefore;
    int32_t lMoneyBuy;
    uint32_t dwVolume, dwLimit;
};

TEST_F(TableFileOITest, TheRangesDaysOfEachStock) {
    vWriteStore();
    // The figures follow from tDay. For 2330 from 19000 to 19006 the days 19001, 19002 and 19005
    // count: 3 times 10 margin purchases is 30, 3 times 100 lots is 300, and the balance before is
    // 18999 - 17000 = 1999.
    const T_OICase kCases[] = {
        // Starts on a holiday: first day 19001, before it 18999; ends at 19005.
        {"2330", 19000, 19006, 1999, 2005, 99, 30, 300, 19005},
        // The range ends after the file's newest day.
        {"2330", 19005, 19100, 2002, 2008, 2, 20, 200, 19008},
        // The ring begins inside the range: its first day is "before".
        {"2317", 19000, 19006, 2002, 2003, 2, 20, 200, 19003},
        {"2603", 17280, 17285, 280, 283, 80, 30, 300, 17283},
    };
    for (const T_OICase& c : kCases) {
        ASSERT_GT(iCompute(c.iFrom, c.iTo), 0) << c.pszCode << " " << c.iFrom;
        const T_OIRow* p = pRowOf(c.pszCode);
        // An assertion rather than an expectation, since the checks below go through the pointer.
        ASSERT_NE(p, nullptr) << c.pszCode << " " << c.iFrom;
        EXPECT_EQ(+p->dwMoneyBefore, c.dwBefore) << c.pszCode << " " << c.iFrom;
        EXPECT_EQ(+p->dwMoneyRemain, +c.dwLast) << c.pszCode << " " << c.iFrom;
        EXPECT_EQ(+p->dwStockBefore, +c.dwStockBefore) << c.pszCode << " " << c.iFrom;
        EXPECT_EQ(+p->lMoneyBuy, +c.lMoneyBuy) << c.pszCode << " " << c.iFrom;
        EXPECT_EQ(+p->dwTotalVolume, +c.dwVolume) << c.pszCode << " " << c.iFrom;
        EXPECT_EQ(+p->dwLimit, +c.dwLimit) << c.pszCode << " " << c.iFrom;
    }
}

TEST_F(TableFileOITest, RowsTakeTheLastDaysMarksAndTheStoresFigures) {
    vWriteStore();
    C_TraceCapture trace;
    ASSERT_EQ(iCompute(19000, 19006), 2);  // 2330, 2317: 1101 has no day, 2002/2303 are damaged, 6488 is OTC
    EXPECT_STREQ(m_v[0].szCode, "2330");
    EXPECT_STREQ(m_v[1].szCode, "2317");
    const T_OIRow& r = m_v[0];
    EXPECT_EQ(r.dwCodeLength, 4u);
    EXPECT_EQ(r.dwFifteen, 15u);
    EXPECT_EQ(r.wCode, 1);
    // Flows are summed over the three days in range, here 3 times 2, whereas balances such as
    // dwStockRemain are those of the last day, 19005 % 100 = 5.
    EXPECT_EQ(+r.lOffset, 6);
    EXPECT_EQ(+r.lMoneySell, 12);
    EXPECT_EQ(+r.lMoneyCash, 3);
    EXPECT_EQ(+r.lStockSell, 9);
    EXPECT_EQ(+r.lStockBuy, 18);
    EXPECT_EQ(+r.lStockCash, 6);
    EXPECT_EQ(+r.dwStockRemain, 5u);
    EXPECT_EQ(+r.byStatus, 'Z');
    EXPECT_EQ(r.szMarkText(), "");  // the marks are 19008's, after the range
    // The store: the first day (19000) has no row, so no previous balance.
    EXPECT_EQ(+r.lBorrowDate, 19005);
    // The previous balance is looked up for the range's own start day, so the 90 stored for 19001
    // is not used in its place.
    EXPECT_EQ(T_OIRow::dGet(r.abPrevBalance), 0);
    // Sold and returned are summed over both store rows, 5 + 7 and 1 + 0, while the balance,
    // limit, date and note come from the later one, 19005.
    EXPECT_EQ(T_OIRow::dGet(r.abBorrowSold), 12);
    EXPECT_EQ(T_OIRow::dGet(r.abBorrowReturn), 1);
    EXPECT_EQ(T_OIRow::dGet(r.abBorrowRemain), 101);
    EXPECT_EQ(T_OIRow::dGet(r.abBorrowLimit), 310);
    EXPECT_EQ(std::string(r.acNote, 5), "N2xyz");
    EXPECT_EQ(T_OIRow::dGet(r.abDayTrade), 12);
    // The sum of the store's volumes for 19001 and 19002, 70 + 80; these days are late enough for
    // the store's own volume to count.
    EXPECT_EQ(+r.lDayTradeVolume, 150);
    // 2317 has margin days but no store rows.
    const auto* p = reinterpret_cast<const uint8_t*>(&m_v[1]);
    // The lending and day-trade fields fill the row from byte 86 to its end at 155, so one loop
    // over the bytes covers them all.
    for (int i = 86; i < 155; ++i) ASSERT_EQ(p[i], 0) << i;
    // A damaged ring is named in the trace; an intact one with no day in the range, like 1101's,
    // is left out silently.
    EXPECT_TRUE(trace.bHasLineStarting("[融資融券]檔案[YLOAN\\2002.TOI]"));
    EXPECT_TRUE(trace.bHasLineStarting("[融資融券]檔案[YLOAN\\2303.TOI]"));
    EXPECT_FALSE(trace.bHasLineStarting("[融資融券]檔案[YLOAN\\1101.TOI]"));
}

// The end day now reaches 19008, the day that carries the marks; the text is those marks with the
// blanks taken out.
TEST_F(TableFileOITest, TheMarksOfTheNewestDayInRange) {
    ASSERT_EQ(iCompute(19000, 19008), 2);
    EXPECT_EQ(m_v[0].szMarkText(), "$O");
}

TEST_F(TableFileOITest, BeforeApril2017TheDayTradeVolumeIsTheMarginFilesTotal) {
    vWriteStore();
    ASSERT_EQ(iCompute(17280, 17285), 1);
    EXPECT_EQ(T_OIRow::dGet(m_v[0].abDayTrade), 9);
    // All three of 2603's days count, 3 times 100, although the store has a row for 17281 alone;
    // its 999 is ignored while its count of 9 is still used.
    EXPECT_EQ(+m_v[0].lDayTradeVolume, 300);
}

TEST_F(TableFileOITest, AnUnopenableStoreLeavesTheLendingBytesZero) {
    // A folder in the place of the database file keeps the store from being opened, and the margin
    // figures must still come out.
    std::filesystem::create_directories(sNative("HIS\\OOW\\OIBro.DB"));
    ASSERT_EQ(iCompute(19000, 19006), 2);
    EXPECT_EQ(+m_v[0].dwMoneyRemain, 2005u);
    const auto* p = reinterpret_cast<const uint8_t*>(&m_v[0]);
    for (int i = 86; i < 155; ++i) ASSERT_EQ(p[i], 0) << i;
}

TEST_F(TableFileOITest, AnOtcTableCountsItsOwnStocks) {
    ASSERT_EQ(iCompute(19000, 19006, 1), 1);
    EXPECT_STREQ(m_v[0].szCode, "6488");
    EXPECT_TRUE(std::filesystem::exists(sNative("YLOAN\\4A384A3E.OIT")));
}

// Unlike the holdings table, whose files are named by week, moving the end by a single day here
// gives another file and another computation.
TEST_F(TableFileOITest, ARangeIsCachedUnderItsOwnDaysOnly) {
    C_ProbeOI f;
    m_v.assign(8, T_OIRow());
    T_ResultArray t = T_ResultArray::tOf(m_v);
    ASSERT_EQ(f.iGetResults(19000, 19005, t), 2);
    EXPECT_EQ(f.m_iComputed, 1);
    ASSERT_TRUE(std::filesystem::exists(sNative("YLOAN\\4A384A3D.OIC")));
    const std::vector<T_OIRow> vFirst = m_v;
    // Assigning the same number of rows keeps the vector's storage, so t still refers to it; blank
    // rows ensure that the second result was really read in.
    m_v.assign(8, T_OIRow());
    ASSERT_EQ(f.iGetResults(19000, 19005, t), 2);
    EXPECT_EQ(f.m_iComputed, 1);
    EXPECT_EQ(std::memcmp(vFirst.data(), m_v.data(), 2 * sizeof(T_OIRow)), 0);
    ASSERT_EQ(f.iGetResults(19000, 19006, t), 2);
    EXPECT_EQ(f.m_iComputed, 2);
    EXPECT_TRUE(std::filesystem::exists(sNative("YLOAN\\4A384A3E.OIC")));
}

}  // namespace
