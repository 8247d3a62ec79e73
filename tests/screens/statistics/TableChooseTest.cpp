// The chip ranking's rows: the six signals, the score and the price change
// of every stock over a day range from small institutional files, margin
// rings, a lending store and day histories; the result files with their
// staleness and filter checks; the range's bounds; the filter's title text;
// the sort by marks or values.
#include "support/StatTableFixture.h"

#include "support/TraceCapture.h"
#include "chart/datasource/JpRecordFormat.h"
#include "download/FileArrReader.h"
#include "download/OIBroDB.h"
#include "history/HisKinds.h"
#include "history/RingFileFormat.h"
#include "screens/statistics/TableChoose.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace stattest;

namespace {

constexpr int32_t kChooseStart = 20000, kChooseEnd = 20010;

struct T_ChooseOi {
    int iDay;
    uint32_t uFinance, uMargin;
};

struct T_ChooseDay {
    int iDay;
    uint32_t uHigh, uLow;
};

void vWriteChooseJp(const char* pszCode, const std::vector<T_JP_DATA>& v) {
    std::filesystem::create_directories(sNative("JP"));
    ASSERT_TRUE(bWriteLinearFileArr(std::string("JP\\") + pszCode + ".JP", v.data(), static_cast<int>(v.size()),
                                    sizeof(T_JP_DATA)));
}

void vWriteChooseOi(const char* pszCode, const std::vector<T_ChooseOi>& v) {
    std::vector<T_OIRecord> vRecords;
    for (const T_ChooseOi& o : v) {
        T_OIRecord r{};
        r.sDay = static_cast<int16_t>(o.iDay);
        r.auD[3] = o.uFinance;
        r.auD[8] = o.uMargin;
        std::memset(r.acFlag, ' ', sizeof r.acFlag);
        vRecords.push_back(r);
    }
    C_FILE_OI f;
    ASSERT_EQ(f.iWriteFile(pszCode, static_cast<int>(vRecords.size()), vRecords.data()),
              static_cast<int>(vRecords.size()));
    f.vClose();
}

void vWriteChooseDays(const char* pszCode, const std::vector<T_ChooseDay>& v) {
    KIV::DayHisFile f(false);
    ASSERT_TRUE(f.bOpen(pszCode));
    for (const T_ChooseDay& d : v) {
        KIV::DayRecord46 r{};
        r.m_Key = static_cast<int16_t>(d.iDay);
        r.m_aValue[0] = d.uHigh;
        r.m_aValue[1] = d.uLow;
        r.m_aValue[2] = d.uHigh;
        r.m_aValue[3] = d.uLow;
        ASSERT_EQ(f.iWrite(r), 1);
    }
    f.vClose();
}

void vWriteChooseBorrow(const char* pszCode, int32_t lDay, double dPrev, double dBalance) {
    C_OIBroDB db;
    ASSERT_TRUE(db.bOpen() && db.m_bOpen);
    T_BorrowSum r;
    r.lDate = lDay;
    r.dPrevBalance = dPrev;
    r.dBalance = dBalance;
    ASSERT_TRUE(db.bWriteBorrow(r, pszCode));
    db.vCommitAndClose();
}

int32_t g_lChooseJpDay = kChooseEnd;
int32_t lFakeChooseJpDay() { return g_lChooseJpDay; }

class TableChooseTest : public C_StatTableTest {
protected:
    void SetUp() override {
        C_StatTableTest::SetUp();
        g_lChooseJpDay = kChooseEnd;
        vSetChooseJpDayReader(lFakeChooseJpDay);
        vInstallNames({{0, 1, "1101", "台泥"}, {0, 2, "1102", "亞泥"}, {0, 3, "1017", "某股"}, {0, 4, "2330", "台積電"},
                       {0, 5, "0050", "元大台灣50"}, {1, 6, "5347", "世界"}, {1, 7, "4001", "櫃指"}});
        // 1101: every signal over days around the range.
        vWriteChooseJp("1101", {{19990, 1000, 1000, 1000}, {20000, 10, -5, 3}, {20005, 20, -5, -10}, {20012, 999, 999, 999}});
        vWriteChooseOi("1101", {{19995, 500, 100}, {20000, 480, 110}, {20010, 450, 130}, {20012, 1, 1}});
        vWriteChooseBorrow("1101", 20000, 1000.7, 990);
        vWriteChooseBorrow("1101", 20010, 990, 900.9);
        vWriteChooseDays("1101", {{19999, 150, 90}, {20000, 110, 100}, {20010, 120, 105}});
        // 1102: institutional days only after the range; its margin ring
        // starts on the first day; lending without a row on the first day;
        // neither end of the range has a price record.
        vWriteChooseJp("1102", {{20011, 50, 50, 50}});
        vWriteChooseOi("1102", {{20000, 300, 40}, {20008, 320, 40}});
        vWriteChooseBorrow("1102", 20005, 0, 50);
        vWriteChooseDays("1102", {{19999, 300, 250}, {20001, 205, 200}, {20009, 210, 204}, {20011, 400, 390}});
        // 1017: a code of "10" takes no slot, whatever its files.
        vWriteChooseJp("1017", {{20005, 50, 50, 50}});
        // 2330: the range starts before its oldest institutional day; no
        // margin ring; a low of 0 at the start.
        vWriteChooseJp("2330", {{20002, 5, 0, 0}, {20004, 5, 0, 0}});
        vWriteChooseDays("2330", {{20000, 500, 0}, {20010, 550, 520}});
        // 0050: a six-character store code is not in play here, but its
        // institutional net sells.
        vWriteChooseJp("0050", {{20003, -7, 0, 0}});
        vWriteChooseJp("5347", {{20003, 9, 9, 9}});
    }
    void TearDown() override {
        vSetChooseJpDayReader(nullptr);
        vSetChooseBufferLimit(0);
        vSetChooseDateRunner(nullptr);
        C_StatTableTest::TearDown();
    }
    std::vector<T_ChooseTableRecord> vRun(int iKind, int& iCount) {
        std::vector<T_ChooseTableRecord> v(static_cast<size_t>(iGetOldKindCount(iKind)));
        T_ResultArray t = T_ResultArray::tOf(v);
        C_TABLE_FILE_CHOOSE f(iKind);
        iCount = f.iGetResults(kChooseStart, kChooseEnd, t);
        return v;
    }
};

TEST_F(TableChooseTest, EveryListedStockGetsItsSignalsMarksAndScore) {
    int n = 0;
    const std::vector<T_ChooseTableRecord> v = vRun(0, n);
    ASSERT_EQ(n, 4);
    ASSERT_EQ(v.size(), 5u);
    struct T_Case {
        uint16_t wCode;
        int32_t lTotal, lFinance, lMargin, lForeign, lTrust, lDealer, lBorrow;
        float fRate;
        int16_t aMarks[7];
    } kCases[] = {
        // Days after the end skipped, the scan stopping before the start;
        // margin from the record before the start; lending 900 - 1000;
        // (120 - 100) x 100 / 100.
        {1, 4, -50, 30, 30, -10, -7, -100, 20.0f, {1, 1, 1, 0, 0, 0, 1}},
        // No institutional day in the range; margin from the oldest record
        // itself; the whole balance without a first-day row; 20001's low and
        // 20009's high.
        {2, 0, 20, 0, 0, 0, 0, 50, 5.0f, {0, 0, 0, 0, 0, 0, 0}},
        // Every stored institutional day up to the end, the oldest included.
        {4, 1, 0, 0, 10, 0, 0, 0, 0.0f, {0, 0, 1, 0, 0, 0, 0}},
        {5, 0, 0, 0, -7, 0, 0, 0, 0.0f, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (size_t i = 0; i < std::size(kCases); ++i) {
        const T_Case& c = kCases[i];
        const T_ChooseTableRecord& r = v[i];
        SCOPED_TRACE(c.wCode);
        EXPECT_EQ(r.wCode, c.wCode);
        EXPECT_EQ(+r.lTotal, +c.lTotal);
        EXPECT_EQ(+r.lFinance, +c.lFinance);
        EXPECT_EQ(+r.lMargin, +c.lMargin);
        EXPECT_EQ(+r.lForeign, +c.lForeign);
        EXPECT_EQ(+r.lTrust, +c.lTrust);
        EXPECT_EQ(+r.lDealer, +c.lDealer);
        EXPECT_EQ(+r.lMainForce, 0);
        EXPECT_EQ(+r.lBorrow, +c.lBorrow);
        EXPECT_FLOAT_EQ(+r.fUpDownRate, +c.fRate);
        const int16_t aMarks[7] = {r.nFinanceMark, r.nMarginMark, r.nForeignMark, r.nTrustMark,
                                   r.nDealerMark, r.nMainForceMark, r.nBorrowMark};
        for (int k = 0; k < 7; ++k) EXPECT_EQ(aMarks[k], +c.aMarks[k]) << "mark " << k;
    }
    // "1017" took no slot: the last slot stays empty.
    EXPECT_EQ(+v[4].wCode, 0xFFFF);
}

TEST_F(TableChooseTest, TheOtcTableSkipsItsIndexCode) {
    int n = 0;
    const std::vector<T_ChooseTableRecord> v = vRun(1, n);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(v[0].wCode, 6);
    EXPECT_EQ(+v[0].lTotal, 3);
}

TEST_F(TableChooseTest, AFirstBufferThatCannotBeHadShowsTheDataErrorAndNoRows) {
    vSetChooseBufferLimit(64);
    int n = -1;
    vRun(0, n);
    EXPECT_EQ(n, 0);
    ASSERT_FALSE(m_status.m_v.empty());
    EXPECT_EQ(m_status.m_v.back(), "資料有誤");
}

// A damaged institutional file's nets past 32 bits: each sum stops at its
// bound instead of wrapping (or, in the fuzz build, stopping the program).
TEST_F(TableChooseTest, NetsPastThirtyTwoBitsStopAtTheirBounds) {
    vWriteChooseJp("1101", {{20001, INT32_MAX, INT32_MIN, INT32_MAX}, {20002, 3, -3, -5}});
    int n = 0;
    const std::vector<T_ChooseTableRecord> v = vRun(0, n);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(+v[0].lForeign, INT32_MAX);
    EXPECT_EQ(+v[0].lTrust, INT32_MIN);
    EXPECT_EQ(+v[0].lDealer, INT32_MAX - 5);
    EXPECT_EQ(+v[0].nForeignMark, 1);
    EXPECT_EQ(+v[0].nTrustMark, 0);
}

// The lending balances of a damaged store past 32 bits (or a change past
// them): the change stops at its bound, with the sign the balances give.
struct T_LendingCase {
    double dPrev, dBalance;
    int32_t lBorrow;
};
class TableChooseLendingTest : public TableChooseTest, public testing::WithParamInterface<T_LendingCase> {};

TEST_P(TableChooseLendingTest, BalancesPastThirtyTwoBitsStopAtTheirBounds) {
    const T_LendingCase& c = GetParam();
    vWriteChooseBorrow("1101", 20000, c.dPrev, 0);
    vWriteChooseBorrow("1101", 20010, 0, c.dBalance);
    int n = 0;
    const std::vector<T_ChooseTableRecord> v = vRun(0, n);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(+v[0].lBorrow, c.lBorrow);
    EXPECT_EQ(+v[0].nBorrowMark, c.lBorrow < 0 ? 1 : 0);
}

constexpr double kHugeBalance = 1e300, kInfiniteBalance = std::numeric_limits<double>::infinity();
INSTANTIATE_TEST_SUITE_P(Balances, TableChooseLendingTest,
                         testing::Values(T_LendingCase{1000.7, 900.9, -100}, T_LendingCase{-3e9, 3e9, INT32_MAX},
                                         T_LendingCase{3e9, -3e9, INT32_MIN}, T_LendingCase{0, kHugeBalance, INT32_MAX},
                                         T_LendingCase{0, -kHugeBalance, INT32_MIN},
                                         T_LendingCase{-kInfiniteBalance, 5, INT32_MAX},
                                         T_LendingCase{2147483647.9, -2147483648.5, INT32_MIN},
                                         T_LendingCase{-2147483648.0, 2147483647.0, INT32_MAX},
                                         T_LendingCase{-2147483648.0, -1.0, INT32_MAX}));

// The work buffers outlive a computation: the next one on the thread reads
// only what its own files hold, and a buffer the limit refuses is refused
// even when an earlier computation already had it.
TEST_F(TableChooseTest, AComputationAfterAnotherReadsOnlyItsOwnFiles) {
    auto compute = [](std::vector<T_ChooseTableRecord>& v) {
        v.assign(5, T_ChooseTableRecord{});
        T_ResultArray t = T_ResultArray::tOf(v);
        C_TABLE_FILE_CHOOSE f(0);
        return f.iComputeRange(kChooseStart, kChooseEnd, t);
    };
    std::vector<T_ChooseTableRecord> v;
    ASSERT_EQ(compute(v), 4);
    EXPECT_EQ(+v[0].lForeign, 30);
    EXPECT_EQ(+v[0].lFinance, -50);
    // Fewer records than before: 1101 has one institutional day and two
    // margin records left.
    vWriteChooseJp("1101", {{20005, 3, 2, 1}});
    vWriteChooseOi("1101", {{20000, 480, 110}, {20010, 470, 115}});
    ASSERT_EQ(compute(v), 4);
    EXPECT_EQ(+v[0].lForeign, 3);
    EXPECT_EQ(+v[0].lTrust, 2);
    EXPECT_EQ(+v[0].lDealer, 1);
    EXPECT_EQ(+v[0].lFinance, -10);
    EXPECT_EQ(+v[0].lMargin, 5);
    EXPECT_EQ(+v[1].lFinance, 20);  // 1102's own files, unchanged
    vSetChooseBufferLimit(64);
    EXPECT_EQ(compute(v), 0);
    ASSERT_FALSE(m_status.m_v.empty());
    EXPECT_EQ(m_status.m_v.back(), "資料有誤");
}

// A cached file is told from a computed one by its content: one record of
// 1101 with a score of 6.
void vPlantChooseCache(const std::string& sPath) {
    T_ChooseTableRecord r{};
    r.wCode = 1;
    r.lTotal = 6;
    vPutFile(sPath, &r, sizeof r);
}

TEST_F(TableChooseTest, TheCachedFileServesOnlyTheRecordedEndDayAndTheSameFilter) {
    const std::string sPath = "CHOOSE\\4E204E2A.TBX";
    const T_MainForceFilter tFilter{0, 200};
    vPutFile("SYSTEM\\FILTER.DAT", &tFilter, sizeof tFilter);
    struct T_Case {
        const char* pszWhat;
        int32_t lJpDay;
        std::vector<uint8_t> vStamp;  // CHOOSE\CFILTER.DAT; empty: none
        bool bCached;
    } kCases[] = {
        {"same day and filter", kChooseEnd, {0, 0, 200, 0}, true},
        {"another JP day", kChooseEnd - 1, {0, 0, 200, 0}, false},
        {"another mode", kChooseEnd, {1, 0, 200, 0}, false},
        {"another parameter", kChooseEnd, {0, 0, 201, 0}, false},
        {"no stamp", kChooseEnd, {}, false},
        {"a stamp of five bytes", kChooseEnd, {0, 0, 200, 0, 0}, false},
    };
    for (const T_Case& c : kCases) {
        SCOPED_TRACE(c.pszWhat);
        g_lChooseJpDay = c.lJpDay;
        vPlantChooseCache(sPath);
        std::filesystem::remove(sNative("CHOOSE\\CFILTER.DAT"));
        if (!c.vStamp.empty()) vPutFile("CHOOSE\\CFILTER.DAT", c.vStamp.data(), c.vStamp.size());
        C_TraceCapture trace;
        int n = 0;
        const std::vector<T_ChooseTableRecord> v = vRun(0, n);
        EXPECT_EQ(n, c.bCached ? 1 : 4);
        EXPECT_EQ(+v[0].lTotal, c.bCached ? 6 : 4);
        EXPECT_EQ(trace.bHasLineStarting("[籌碼排行榜] 三大法人日期記錄檔案[20241013]與日期選單日期[20241014]不同，刪掉結果檔"),
                  c.lJpDay != kChooseEnd);
        // Whatever was used is written back and stamped with the filter in force.
        EXPECT_EQ(vFileBytes(sPath).size(), static_cast<size_t>(n) * sizeof(T_ChooseTableRecord));
        EXPECT_EQ(vFileBytes("CHOOSE\\CFILTER.DAT"), (std::vector<uint8_t>{0, 0, 200, 0}));
    }
}

TEST_F(TableChooseTest, DuringTradingHoursOnlyACachedRangeIsShown) {
    m_hours.m_bTrading = true;
    int n = -1;
    vRun(0, n);
    EXPECT_EQ(n, 0);
    EXPECT_FALSE(std::filesystem::exists(sNative("CHOOSE\\4E204E2A.TBX")));
    const T_MainForceFilter t{};
    vPutFile("CHOOSE\\CFILTER.DAT", &t, sizeof t);
    vPlantChooseCache("CHOOSE\\4E204E2A.TBX");
    vRun(0, n);
    EXPECT_EQ(n, 1);
}

TEST(ChooseFilterText, TheModeNameTwoSpacesAndTheParameter) {
    struct T_Case {
        int16_t nMode, nParameter;
        const char* pszText;
    } kCases[] = {
        {0, 200, "以比例過濾   2.00%"}, {0, 1234, "以比例過濾  12.34%"}, {0, 5, "以比例過濾  0.05%"},
        {0, 12, "以比例過濾  0.12%"},   {0, 12345, "以比例過濾  123.45%"}, {1, 500, "以張數過濾   500張"},
        {2, 20, "以名次過濾   20名"},   {3, 20, ""},
    };
    for (const T_Case& c : kCases) EXPECT_EQ(sMainForceFilterText({c.nMode, c.nParameter}), c.pszText);
}

int32_t g_iChooseDialogFirst = 0, g_iChooseDialogLast = 0, g_iChooseDialogs = 0;
bool bChooseWholeRange(int32_t iFirst, int32_t iLast, int32_t& iStart, int32_t& iEnd) {
    ++g_iChooseDialogs;
    g_iChooseDialogFirst = iFirst;
    g_iChooseDialogLast = iLast;
    iStart = iLast;  // backwards: put in order afterwards
    iEnd = iFirst;
    return true;
}

void vWriteChooseBigOi(const char* pszCode, std::initializer_list<int> vDays) {
    std::vector<uint8_t> v;
    for (int d : vDays) {
        uint8_t r[kOIBigRecordSize] = {};
        const int16_t s = static_cast<int16_t>(d);
        std::memcpy(r, &s, 2);
        v.insert(v.end(), r, r + sizeof r);
    }
    C_FILE_OI f;
    ASSERT_EQ(f.iWriteFile(pszCode, static_cast<int>(vDays.size()), v.data()), static_cast<int>(vDays.size()));
    f.vClose();
}

TEST_F(TableChooseTest, TheDialogOffersTheBoundsOfBothReferenceFiles) {
    vSetChooseDateRunner(bChooseWholeRange);
    struct T_Case {
        const char* pszWhat;
        bool bJp, bMargin;
        int32_t iFirst, iLast;  // 0: no dialog
    } kCases[] = {
        {"both", true, true, 19990, 20004},
        {"institutional only", true, false, 20002, 20004},
        {"margin only", false, true, 19990, 20003},
        {"neither", false, false, 0, 0},
    };
    for (const T_Case& c : kCases) {
        SCOPED_TRACE(c.pszWhat);
        std::filesystem::remove(sNative("JP\\2330.JP"));
        std::filesystem::remove(sNative("YLOAN\\1000.TOI"));
        if (c.bJp) vWriteChooseJp("2330", {{20002, 5, 0, 0}, {20004, 5, 0, 0}});
        if (c.bMargin) vWriteChooseBigOi("1000", {19990, 20003});
        g_iChooseDialogs = 0;
        int32_t a = 0, b = 0;
        EXPECT_EQ(bChooseDateRange(a, b, 0), c.iFirst != 0);
        EXPECT_EQ(g_iChooseDialogs, c.iFirst != 0 ? 1 : 0);
        if (c.iFirst == 0) continue;
        EXPECT_EQ(g_iChooseDialogFirst, c.iFirst);
        EXPECT_EQ(g_iChooseDialogLast, c.iLast);
        EXPECT_EQ(a, c.iFirst);
        EXPECT_EQ(b, c.iLast);
    }
    // A range already set asks nothing and is put in order.
    g_iChooseDialogs = 0;
    int32_t a = 20010, b = 20001;
    EXPECT_TRUE(bChooseDateRange(a, b, 1));
    EXPECT_EQ(g_iChooseDialogs, 0);
    EXPECT_EQ(a, 20001);
    EXPECT_EQ(b, 20010);
}

TEST(ChooseSort, MarksAndValuesRankDifferentlyAndTheModeSwitchKeepsTheOrder) {
    std::vector<T_ChooseTableRecord> v(3);
    v[0].wCode = 1, v[0].fUpDownRate = 2.5f, v[0].lFinance = -10, v[0].nFinanceMark = 1;
    v[1].wCode = 2, v[1].fUpDownRate = 9.0f, v[1].lFinance = 30;
    v[2].wCode = 3, v[2].fUpDownRate = -1.0f, v[2].lFinance = -40, v[2].nFinanceMark = 1;
    N_TableCHOOSE::C_DataCHOOSE d;
    d.vSetData(3, v.data(), 0);
    auto order = [&] {
        std::string s;
        for (int32_t p = 0; p < d.iGetRowCount(); ++p)
            s += std::to_string(static_cast<const T_ChooseTableRecord*>(d.pGetRow(p))->wCode);
        return s;
    };
    struct T_Case {
        bool bValues;
        const char* pszColumn;
        const char* pszOrder;
    } kCases[] = {
        {false, "漲跌幅", "123"}, {true, "漲跌幅", "213"}, {false, "融資", "132"}, {true, "融資", "213"},
    };
    for (const T_Case& c : kCases) {
        d.m_bShowValues = c.bValues;
        d.vSortByTitle(c.pszColumn);
        EXPECT_EQ(order(), c.pszOrder) << c.pszColumn << " " << c.bValues;
    }
}

}  // namespace
