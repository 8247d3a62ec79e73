// The day lines of a downloaded day: the row mapping, both forms of the
// stock and warrant conversion into the day, week and month files, the day
// volumes, the advance/decline records and the refusal of damaged files.
#include "download/DayLineConvert.h"
#include "download/StkVolWriter.h"
#include "download/TeleDayRecord.h"
#include "download/TeleDayTable.h"
#include "download/TeleHistory.h"

#include "DayFileFixture.h"
#include "support/TeleTestSupport.h"

#include "display/TeleChannel.h"
#include "foundation/SQLiteDb.h"
#include "kernel/StockNameDirectory.h"
#include "frame/ScreenHelpers.h"
#include "history/HisFileSys.h"
#include "history/HisKinds.h"
#include "history/IDUno.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

using namespace N_DayFixture;
using namespace N_TeleFormat;

namespace {

constexpr int32_t kDay = 19727;  // 2024-01-05

// Keeps the pitch and length of each beep instead of sounding it, so a test can check that a
// failure beeps once and that a success stays silent.
class C_BeepRecorder : public N_Frame::I_Beeper {
public:
    void vBeep(int iHz, int iMs) override { vBeeps.emplace_back(iHz, iMs); }
    std::vector<std::pair<int, int>> vBeeps;
};

// The rows cover one outcome each, or nearly so. 1101 has prices to be scaled, 2330 is a plain
// trade and 5347 did not trade. 2002 and IX0099 have reference 0, 6999 starts later than kDay,
// 9998 has code word 0, 9997 has a code word absent from the name table and 03001P is a warrant.
// Tests change v[1] to alter 2330, so the order matters.
std::vector<T_Row> vStockRows() {
    return {
        tStockRow("1101", kTypeListed, 11, 55, {45150, 45200, 45600, 44950, 45505, 12000, 45500, 777}, 0x0B),
        tStockRow("2330", kTypeListed, 12, 321, {59000, 59300, 59800, 58800, 59500, 25000, 59400, 1234}),
        tStockRow("5347", kTypeOtc, 21, 0, {2150, 0, 0, 0, 0, 0, 0, 5}),
        tStockRow("2002", kTypeListed, 13, 9, {0, 2600, 2650, 2590, 2610, 800, 2600, 1}),
        tStockRow("6999", kTypeListed, 14, 9, {1000, 1000, 1000, 1000, 1000, 10, 1000, 1}),
        tStockRow("9998", kTypeListed, 0, 9, {1000, 1000, 1000, 1000, 1000, 10, 1000, 1}),
        tStockRow("9997", kTypeListed, 99, 9, {1000, 1000, 1000, 1000, 1000, 10, 1000, 1}),
        tStockRow("03001P", kTypeWarrant, 31, 4, {150, 150, 160, 140, 155, 30, 150, 2}),
        tIndexRow("IX0001", "1000", 1, 270, {1750012, 1760034, 1748050, 1765000, 1745020, 2345678, 1759000, 11, 22, 33, {600, 300, 100}}),
        tIndexRow("IX0043", "4000", 2, 270, {21000, 21100, 20950, 21200, 20900, 345678, 21050, 44, 55, 66, {20000, 10000, 5000}}),
        tIndexRow("IX0099", "0099", 3, 270, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, {1, 1, 1}}),
    };
}

// One usable warrant, one with code word 0 and one listed stock. The warrant conversion must keep
// just the first.
std::vector<T_Row> vWarrantRows() {
    return {
        tStockRow("03001P", kTypeWarrant, 31, 4, {150, 150, 160, 140, 155, 30, 150, 2}),
        tStockRow("03002P", kTypeWarrant, 0, 4, {150, 150, 160, 140, 155, 30, 150, 2}),
        tStockRow("2330", kTypeListed, 12, 321, {59000, 59300, 59800, 58800, 59500, 25000, 59400, 1234}),
    };
}

// Runs the conversions inside the test folder of the base class and reads the results back through
// the history file classes. The static helpers return an empty vector for a file that cannot be
// opened, so a test sees "no file" and "no records" alike.
class DayLineConvertTest : public C_TeleTest {
protected:
    void SetUp() override {
        C_TeleTest::SetUp();
        KIV::vSetHisSleep([](uint32_t) {});
        N_Frame::vSetBeeper(&m_tBeeper);
        // An entry is the kind, the code word and the id, with an optional first valid day. 6999
        // becomes valid on day 19800, which is 2024-03-18, so a conversion of 2024-01-05 must skip
        // it. Code words 0 and 99 are left out on purpose of the row tests for 9998 and 9997.
        vInstallNameTable({{0, 11, "1101"}, {0, 12, "2330"}, {0, 13, "2002"}, {0, 14, "6999", 19800},
                           {1, 21, "5347"}, {2, 31, "03001P"}, {112, 41, "7777"}});
        g_bTeleSubs = true;
    }
    // The hooks and tables are process-wide and would leak into the next test. The beeper points
    // at a member of this fixture, so it has to be unhooked before the object dies.
    void TearDown() override {
        g_bTeleSubs = false;
        N_ApKernel::vSetStockNameDirectory(nullptr);
        vFreeNameTables();
        N_Frame::vSetBeeper(nullptr);
        KIV::vSetHisSleep(nullptr);
        C_TeleTest::TearDown();
    }
    // The folder is put straight in front of the file name, so it must end with a slash, as
    // "cvstrans/" does. The file name is fixed to the date of kDay whatever rows are passed.
    void vWriteDayFiles(const std::string& sFolder = "", const std::vector<T_Row>& v = vStockRows()) {
        std::filesystem::create_directories(sAt(sFolder.empty() ? "." : sFolder));
        vZipFile(sAt(sFolder + "20240105.dd5"), "20240105.d_5", sDayFile(v));
    }
    // The vector is first sized for the records the file reports and then cut to the number really
    // read. A negative result from the read is clamped to 0 and gives an empty vector instead of a
    // huge size.
    static std::vector<KIV::DayRecord46> vDays(const std::string& sId) {
        KIV::DayHisFile f(true);
        f.m_bExistingOnly = true;
        if (!f.bOpen(sId.c_str())) return {};
        std::vector<KIV::DayRecord46> v(f.m_iRecordCount);
        v.resize(static_cast<size_t>(std::max(0, f.iReadRecords(v.data(), f.m_iRecordCount))));
        return v;
    }
    // Reads the week file when bWeek is true and the month file when it is false, with the same
    // clamping as vDays.
    static std::vector<KIV::WMRecord> vWeeks(const std::string& sId, bool bWeek) {
        KIV::WMHisFile f(true);
        f.m_bExistingOnly = true;
        if (!f.bOpen(sId.c_str(), bWeek)) return {};
        std::vector<KIV::WMRecord> v(f.m_iRecordCount);
        v.resize(static_cast<size_t>(std::max(0, f.iReadRecords(v.data(), f.m_iRecordCount))));
        return v;
    }
    // The code is the market code of an index row, such as "1000", not the id of the index.
    static std::vector<KIV::CommonRecord<short, 4>> vAdl(const std::string& sCode) {
        KIV::ADLHisFile f(true);
        f.m_bExistingOnly = true;
        if (!f.bOpen(sCode.c_str())) return {};
        std::vector<KIV::CommonRecord<short, 4>> v(f.m_iRecordCount);
        v.resize(static_cast<size_t>(std::max(0, f.iReadRecords(v.data(), f.m_iRecordCount))));
        return v;
    }
    // Every file under HIS but the databases, with its bytes.
    std::map<std::string, std::string> mapHistory() const {
        // The map is keyed by path, so comparing two snapshots also catches a file that was added
        // or has vanished. SQLite files are left out because equal tables can still have different
        // bytes, for instance in the header's change counter. Tests that care about them query
        // them instead.
        std::map<std::string, std::string> m;
        if (!std::filesystem::exists(sAt("HIS"))) return m;
        for (auto& e : std::filesystem::recursive_directory_iterator(sAt("HIS")))
            if (e.is_regular_file() && e.path().extension() != ".DB") {
                std::ifstream f(e.path(), std::ios::binary);
                m[e.path().string()] = std::string(std::istreambuf_iterator<char>(f), {});
            }
        return m;
    }
    static std::vector<std::array<uint32_t, 11>> vFields(const std::vector<KIV::DayRecord46>& v) {
        std::vector<std::array<uint32_t, 11>> a;
        for (const auto& r : v) {
            a.push_back(KIV::aValuesOf(r));  // an aligned copy of the packed values
        }
        return a;
    }
    C_BeepRecorder m_tBeeper;
};

// Gives the 32-bit pattern of a negative number, which is how the unsigned record fields hold it:
// u(-1) is 0xFFFFFFFF.
uint32_t u(int32_t l) { return static_cast<uint32_t>(l); }

// ---- the row mapping ----------------------------------------------------------

struct T_MapCase {
    const char* pszName;
    T_Row tRow;
    bool bIndex;
    // Power of ten the prices are divided by: 1 turns 45505 into 4550. The traded index case
    // passes 3 and still expects unscaled values, so index rows ignore it.
    int iScaleExp;
    // When false, bMakeDayRecord must refuse the row and aFields is not looked at.
    bool bRecord;
    std::array<uint32_t, 11> aFields;
};

TEST(DayRecordMapping, RowsBecomeDayRecordsAsTheTableGivesThem) {
    // The number before the braces decides whether a row counts as traded. The 5347 case has
    // prices of 9 and a volume of 77, but a 0 there, so the record takes the reference 2150 for
    // its prices and 0 for its volume, while F7 keeps the 5. In the negative case -1255 / 10 gives
    // -125, -19 / 10 gives -1 and -1 / 10 gives 0, as C++ integer division drops the fraction.
    const T_MapCase aCases[] = {
        {"traded stock", tStockRow("2330", 0, 12, 321, {59000, 59300, 59800, 58800, 59500, 25000, 59400, 1234}), false, 0,
         true, {59500, 59300, 59800, 58800, 25000, 321, 1234, 59400, 0, 0, 0}},
        {"no trade: the reference everywhere, no volume",
         tStockRow("5347", 1, 21, 0, {2150, 9, 9, 9, 9, 77, 9, 5}), false, 0, true,
         {2150, 2150, 2150, 2150, 0, 0, 5, 2150, 0, 0, 0}},
        {"reference 0: no record", tStockRow("2002", 0, 13, 9, {0, 1, 1, 1, 1, 1, 1, 1}), false, 0, false, {}},
        {"three decimals over two: divided by 10, truncated, volume unscaled",
         tStockRow("1101", 0, 11, 55, {45150, 45209, 45600, 44950, 45505, 12345, 45509, 777}), false, 1, true,
         {4550, 4520, 4560, 4495, 12345, 55, 777, 4550, 0, 0, 0}},
        {"negative prices truncate toward zero and keep their bit pattern",
         tStockRow("X", 0, 1, 1, {-1255, -1255, 10, -19, -125, 3, -1, 0}), false, 1, true,
         {u(-12), u(-125), 1, u(-1), 3, 1, 0, 0, 0, 0, 0}},
        {"traded index class", tIndexRow("IX", "1000", 1, 270, {17500, 1, 2, 3, 4, 5, 8, 10, 11, 7, {0, 0, 0}}), true, 3,
         true, {1, 2, 3, 4, 5, 270, 7, 8, 0, 10, 11}},
        {"index class without trade: the value at 86",
         tIndexRow("IX", "1000", 1, 0, {17500, 1, 2, 3, 4, 5, 8, 10, 11, 7, {0, 0, 0}}), true, 0, true,
         {17500, 17500, 17500, 17500, 0, 0, 7, 17500, 0, 0, 0}},
        {"index class with 0 at 86: no record", tIndexRow("IX", "1000", 1, 9, {0, 1, 2, 3, 4, 5, 8, 10, 11, 7, {0, 0, 0}}),
         true, 0, false, {}},
    };
    for (const T_MapCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        KIV::DayRecord46 r;
        ASSERT_EQ(c.bRecord, bMakeDayRecord(c.tRow.data(), kDay, c.bIndex, c.iScaleExp, r));
        if (!c.bRecord) continue;
        EXPECT_EQ(kDay, r.m_Key);
        // The unary plus yields a plain value, so the macro's reference parameters do not bind to
        // a field of the packed record.
        for (int i = 0; i < 11; ++i) EXPECT_EQ(c.aFields[size_t(i)], +r.m_aValue[i]) << "F" << i + 1;
    }
}

TEST(DayRecordMapping, OnlyPlainIdsNameFiles) {
    // An id becomes part of a file name. Dots, dashes and underscores are fine inside it, and 20
    // characters is the longest accepted; the refused list holds the same digits with one more.
    for (const char* psz : {"2330", "03001P", "IX_0001", "A.B-C", "12345678901234567890"}) EXPECT_TRUE(bIsHistoryFileId(psz)) << psz;
    for (const char* psz : {"", "..", ".hidden", "../x", "a/b", "a\\b", "a b", "123456789012345678901", "名"})
        EXPECT_FALSE(bIsHistoryFileId(psz)) << psz;
}

// ---- the record file ----------------------------------------------------------

TEST(TeleDayTable, KeyAndValuePartsLandAtTheirRowOffsets) {
    // K 64 and R 400: key bytes past 60 and value bytes past 329 are dropped.
    T_Row a = tStockRow("2330", 0, 12, 7, {1, 2, 3, 4, 5, 6, 7, 8});
    T_Row b = tStockRow("1101", 0, 11, 9, {9, 2, 3, 4, 5, 6, 7, 8});
    // 60 key bytes and 329 value bytes make the record of 389, the layout of a row itself. 2330 is
    // written first, so finding 1101 at row 0 shows that loading sorts by id.
    std::string s = sDayFile({a, b}, 60, 389);
    C_TeleDayTable t;
    ASSERT_TRUE(t.bLoadBytes(reinterpret_cast<const uint8_t*>(s.data()), s.size(), "x"));
    ASSERT_EQ(2, t.iRowCount());
    EXPECT_EQ("1101", C_TeleDayTable::sRowId(t.pRow(0)));  // id order
    EXPECT_EQ(0, std::memcmp(t.pFindRow("2330"), a.data(), kRowBytes));

    // A wider file: 64 key bytes (4 beyond the row's key part), 336 value bytes.
    const uint32_t uK = 64;
    const int32_t lR = 400;
    // The header takes up a whole record, so a file of one row is 2 x 400 bytes and the row starts
    // at offset 400. K lies at byte 2, R at 6 and N at 10, unaligned, hence the memcpy calls.
    std::string w(size_t(lR) * 2, '\0');
    uint32_t uN = 1;
    std::memcpy(&w[2], &uK, 4);
    std::memcpy(&w[6], &lR, 4);
    std::memcpy(&w[10], &uN, 4);
    std::memcpy(&w[400], a.data(), 60);
    std::memset(&w[460], 0xEE, 4);                        // key bytes 60-63: not kept
    std::memcpy(&w[464], a.data() + 60, kRowValuePart);   // the value part
    // The record has 400 - 64 = 336 value bytes and the row keeps 329, so 7 bytes of filler must
    // be dropped. If they or the 0xEE key bytes were kept, the comparison with the original row
    // would fail.
    std::memset(&w[464 + kRowValuePart], 0xDD, 336 - kRowValuePart);
    ASSERT_TRUE(t.bLoadBytes(reinterpret_cast<const uint8_t*>(w.data()), w.size(), "w"));
    EXPECT_EQ(0, std::memcmp(t.pFindRow("2330"), a.data(), kRowBytes));

    // K 20, R 100: what the record holds, the rest of the row zero.
    std::string n = sDayFile({a}, 20, 100);
    ASSERT_TRUE(t.bLoadBytes(reinterpret_cast<const uint8_t*>(n.data()), n.size(), "n"));
    const uint8_t* p = t.pFindRow("2330");
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(0, std::memcmp(p, a.data(), 20));
    // The value part goes to offset 60 of the row even though the file's key part is only 20 bytes
    // long. The record has 100 - 20 = 80 value bytes, so the row is filled up to offset 140.
    EXPECT_EQ(0, std::memcmp(p + 60, a.data() + 60, 80));
    // This field lies past the 80 value bytes present. It must read as 0 and not as something left
    // from the load before, which used the same table object.
    EXPECT_EQ(0, C_TeleDayTable::lRow32(p, kRowF8));
}

TEST(TeleDayTable, DamagedHeadersAreRefused) {
    const std::string sGood = sDayFile(vStockRows());
    struct T_Bad {
        const char* pszName;
        std::string s;
    };
    std::string sR0 = sGood, sKR = sGood, sCount = sGood;
    const int32_t l0 = 0, lCount = 99;
    std::memcpy(&sR0[6], &l0, 4);
    const uint32_t uK = 390;
    std::memcpy(&sKR[2], &uK, 4);  // K 390 > R 389
    std::memcpy(&sCount[10], &lCount, 4);
    // Minus 389 still divides the file length without remainder, so a divisibility test alone
    // would let it pass; the sign has to be tested as well.
    const int32_t lNeg = -389;
    std::string sNeg = sGood;
    std::memcpy(&sNeg[6], &lNeg, 4);
    const T_Bad aBad[] = {{"R 0", sR0},
                          {"K above R", sKR},
                          {"N does not match the length", sCount},
                          {"R negative", sNeg},
                          {"length not a multiple of R", sGood + "x"},
                          {"shorter than the header", sGood.substr(0, 9)}};
    for (const T_Bad& b : aBad) {
        SCOPED_TRACE(b.pszName);
        C_TeleDayTable t;
        EXPECT_FALSE(t.bLoadBytes(reinterpret_cast<const uint8_t*>(b.s.data()), b.s.size(), "bad"));
        // A refused load leaves no rows behind, not even those that could have been read before
        // the fault.
        EXPECT_EQ(0, t.iRowCount());
    }
}

// ---- stock day lines ----------------------------------------------------------

TEST_F(DayLineConvertTest, OneDayGivesEveryCommodityItsBarAndTheSkipsAreTraced) {
    vWriteDayFiles();
    C_TraceCapture trace;
    ASSERT_TRUE(bTransDay(kDay, ""));

    using A = std::array<uint32_t, 11>;
    EXPECT_EQ((std::vector<A>{{59500, 59300, 59800, 58800, 25000, 321, 1234, 59400, 0, 0, 0}}), vFields(vDays("2330")));
    EXPECT_EQ((std::vector<A>{{2150, 2150, 2150, 2150, 0, 0, 5, 2150, 0, 0, 0}}), vFields(vDays("5347")));
    // The 0x0B in 1101's row leads to prices with one decimal fewer: 45505 becomes 4550 and 45200
    // becomes 4520. The volume of 12000 is not scaled.
    EXPECT_EQ((std::vector<A>{{4550, 4520, 4560, 4495, 12000, 55, 777, 4550, 0, 0, 0}}), vFields(vDays("1101")));
    // Index rows are stored although the name table installed in SetUp has no entry for them,
    // unlike stock rows, which need one.
    EXPECT_EQ((std::vector<A>{{1760034, 1748050, 1765000, 1745020, 2345678, 270, 33, 1759000, 0, 11, 22}}),
              vFields(vDays("IX0001")));
    EXPECT_EQ(kDay, vDays("2330").at(0).m_Key);
    // The reasons differ: reference 0 for 2002 and IX0099, a later first day for 6999, code word 0
    // for 9998, an unknown code word for 9997, and 03001P is a warrant, which this conversion
    // leaves to the warrant one.
    for (const char* psz : {"2002", "6999", "9998", "9997", "03001P", "IX0099"}) EXPECT_TRUE(vDays(psz).empty()) << psz;

    // The week and month bars are folded from the day file.
    for (bool bWeek : {true, false}) {
        const auto v = vWeeks("2330", bWeek);
        // A single day gives one bar in each file, and its first day is that day, not the start of
        // the week or month.
        ASSERT_EQ(1u, v.size());
        EXPECT_EQ(59500u, +v[0].m_aValue[0]);
        EXPECT_EQ(kDay, v[0].m_sFirstDay);
    }
    EXPECT_TRUE(trace.bHasLineStarting("[上市上櫃] 不要轉的ID[6999]，生效日[20240318]，轉檔日[20240105]"));
    EXPECT_TRUE(trace.bHasLineStarting("股名表找不到Type[0]Uno[99]"));
    EXPECT_TRUE(trace.bHasLineStarting("日線檔轉完,來個ADL吧"));

    // The day volumes, the date as yyyy-mm-dd.
    C_SQLiteDb db;
    ASSERT_TRUE(db.bOpen("HIS\\BROKER\\StkVol.DB"));
    EXPECT_EQ(25000, db.iQueryInt("select StockVol from StkVol where Date = '2024-01-05' and StockId = '2330'"));
    // The volume table follows the skips of the day lines and takes no index rows.
    EXPECT_EQ(0, db.iQueryInt("select count(*) from StkVol where StockId = '6999' or StockId = 'IX0001'"));
    EXPECT_EQ(1, db.iQueryInt("select Version from DBInfo"));
}

// The stock id table names 9997 (kind 0, code word 99), which today's name
// table lost: the day's row of it is stored under that code. iduno.stk
// comes from the server; no writer of it exists here, so its sections are
// laid out as the reader takes them: {length, version 2, one section of
// 27-byte entries (code, the code words of kinds 0 to 9)}.
TEST_F(DayLineConvertTest, ACommodityTheNameTableLostIsFoundInTheStockIdTable) {
    // The code is padded to 7 bytes and followed by ten 2-byte code words, 7 + 20 = 27 bytes. Kind
    // 0 holds 0x63, which is 99, low byte first.
    std::string sEntry = "9997";
    sEntry.resize(7, '\0');
    for (int k = 0; k < 10; ++k) sEntry += k == 0 ? std::string("\x63\0", 2) : std::string(2, '\0');
    // The string lengths are given explicitly because the literals contain zero bytes, at which
    // the plain constructor would stop. 0x1b is the entry size 27, followed by the entry count 1.
    std::string sBody = std::string("\x02\0\x01", 3) + std::string("\0\0\x1b\0\x01\0", 6) + sEntry;
    // The length counts its own 4 bytes: 4 + 3 + 6 + 27 = 40.
    const uint32_t uLength = static_cast<uint32_t>(4 + sBody.size());
    std::string sFile(reinterpret_cast<const char*>(&uLength), 4);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the table is loaded from the file.
    std::ofstream(sAt("iduno.stk"), std::ios::binary) << sFile + sBody;
    ASSERT_TRUE(::bLoadIDUno("iduno.stk"));
    vWriteDayFiles();
    C_TraceCapture trace;
    ASSERT_TRUE(bTransDay(kDay, ""));
    ::vFreeIDUno();
    using A = std::array<uint32_t, 11>;
    EXPECT_EQ((std::vector<A>{{1000, 1000, 1000, 1000, 10, 9, 1, 1000, 0, 0, 0}}), vFields(vDays("9997")));
    EXPECT_FALSE(trace.bHasLineStarting("股名表找不到Type[0]Uno[99]"));
    EXPECT_TRUE(vDays("9998").empty()) << "a code word neither table knows stays out";
}

TEST_F(DayLineConvertTest, ConvertingTheSameDayAgainLeavesTheFilesByteIdentical) {
    vWriteDayFiles();
    ASSERT_TRUE(bTransDay(kDay, ""));
    const auto m1 = mapHistory();
    // Without this check, two runs that wrote nothing would compare as equal.
    ASSERT_FALSE(m1.empty());
    ASSERT_TRUE(bTransDay(kDay, ""));
    EXPECT_EQ(m1, mapHistory());
    C_SQLiteDb db;
    ASSERT_TRUE(db.bOpen("HIS\\BROKER\\StkVol.DB"));
    // The snapshots leave the databases out, so the volume row is counted here: the second run
    // must replace it, not add another.
    EXPECT_EQ(1, db.iQueryInt("select count(*) from StkVol where StockId = '2330'"));
}

TEST_F(DayLineConvertTest, AChangedDayReplacesItsRecordAndAnOlderDayIsInserted) {
    vWriteDayFiles();
    ASSERT_TRUE(bTransDay(kDay, ""));
    auto v = vStockRows();
    // Row 1 is 2330; its close goes from 59500 to 60000.
    vPut32(v[1], kRowStockClose, 60000);
    std::filesystem::remove(sAt("20240105.dd5"));
    vWriteDayFiles("", v);
    ASSERT_TRUE(bTransDay(kDay, ""));
    auto d = vDays("2330");
    ASSERT_EQ(1u, d.size());
    EXPECT_EQ(60000u, +d[0].m_aValue[0]);
    vZipFile(sAt("20240104.dd5"), "20240104.d_5", sDayFile(vStockRows()));
    ASSERT_TRUE(bTransDay(kDay - 1, ""));
    d = vDays("2330");
    ASSERT_EQ(2u, d.size());
    EXPECT_EQ(kDay - 1, d[0].m_Key);
    EXPECT_EQ(kDay, d[1].m_Key);
    // 2024-01-04 and 2024-01-05 fall in the same week. Inserting the older day must fold the week
    // again in day order, so its close stays the 60000 of the later day and does not become the
    // 59500 just added.
    EXPECT_EQ(60000u, +vWeeks("2330", true).at(0).m_aValue[0]);
}

TEST_F(DayLineConvertTest, TheMultiDayFormReadsThePlainFileAndWritesTheSameRecords) {
    vWriteDayFiles("cvstrans/");
    // The result of the single-day form is the reference for the multi-day form below. The folder
    // is passed with its trailing backslash because it is a prefix of the file name.
    ASSERT_TRUE(bTransDay(kDay, "cvstrans\\"));
    const auto mSingle = mapHistory();
    // The old output has to go, or the comparison at the end could pass on files of the first run.
    std::filesystem::remove_all(sAt("HIS"));

    // The single-day form needs the archive; the multi-day one takes the plain file.
    vWrite("20240105.d_5", sDayFile(vStockRows()));
    // The archive lies in cvstrans, so the data root has just the plain file, and that is not
    // enough for this form.
    EXPECT_FALSE(bTransDay(kDay, ""));
    T_TeleDayStore tStore;
    ASSERT_TRUE(bTransDayToMemory(kDay, tStore));
    EXPECT_EQ(1u, tStore.count("6999"));  // the list is made before the start-day test
    // The count above has to come first, since operator[] would insert the missing key itself.
    // 6999 has an entry without records, while 9997 has none because its code word is not found.
    EXPECT_TRUE(tStore["6999"].empty());
    EXPECT_EQ(0u, tStore.count("9997"));
    // The first argument takes the stock day lines; the warrant test passes its store as the
    // third.
    ASSERT_TRUE(bWriteDayMinFromMemory(tStore, {}, {}, {}));
    EXPECT_EQ(mSingle, mapHistory());
}

TEST_F(DayLineConvertTest, MissingFilesFailTheDayWithTheirMessages) {
    C_TraceCapture trace;
    T_TeleDayStore tStore;
    EXPECT_FALSE(bTransDayToMemory(kDay, tStore));
    EXPECT_TRUE(trace.bHasLineStarting("[技術分析日線][多日轉檔]中間檔案[20240105.dd5]不存在"));
    EXPECT_FALSE(bTransDay(kDay, ""));
    // A day that fails for want of its file must not even create the history folder.
    EXPECT_FALSE(std::filesystem::exists(sAt("HIS")));
}

// ---- damaged input ---------------------------------------------------------------

TEST_F(DayLineConvertTest, DamagedFilesAreRefusedAndLeaveTheHistoryAsItWas) {
    vWriteDayFiles();
    ASSERT_TRUE(bTransDay(kDay, ""));
    // Both the archive and the plain file are removed, here and before each case, so that a
    // damaged archive cannot be covered by a good day file from an earlier run.
    std::filesystem::remove(sAt("20240105.dd5"));
    std::filesystem::remove(sAt("20240105.d_5"));
    const auto mBefore = mapHistory();

    // Overwrites 4 bytes of a good file. Offset 6 is R and offset 2 is K, so 400 there exceeds the
    // record length of 389.
    auto sPatched = [](int iOffset, int32_t l) {
        std::string s = sDayFile(vStockRows());
        std::memcpy(&s[size_t(iOffset)], &l, 4);
        return s;
    };
    std::string sZip;
    {
        vZipFile(sAt("good.zip"), "20240105.d_5", sDayFile(vStockRows()));
        std::ifstream f(sAt("good.zip"), std::ios::binary);
        // Half of these bytes serve as the truncated archive. A zip keeps its central directory at
        // the end, so the cut removes it.
        sZip.assign(std::istreambuf_iterator<char>(f), {});
    }
    auto vDotRows = vStockRows();
    // This takes the place of 2330's row. Its history is therefore not rewritten in that case and
    // must survive with the bytes of the first conversion.
    vDotRows[1] = tStockRow("..", kTypeListed, 12, 321, {59000, 59300, 59800, 58800, 1, 25000, 59400, 1234});
    struct T_Case {
        const char* pszName;
        std::string sZipBytes;  // empty: zip the plain bytes
        std::string sPlain;
    };
    const T_Case aCases[] = {
        {"R 0", "", sPatched(6, 0)},
        {"K above R", "", sPatched(2, 400)},
        {"length not (N + 1) x R", "", sDayFile(vStockRows()) + "xyz"},
        {"truncated zip", sZip.substr(0, sZip.size() / 2), ""},
        {"a row id of ..", "", sDayFile(vDotRows)},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        std::filesystem::remove(sAt("20240105.d_5"));
        std::filesystem::remove(sAt("20240105.dd5"));
        if (c.sZipBytes.empty())
            vZipFile(sAt("20240105.dd5"), "20240105.d_5", c.sPlain);
        else
            vWrite("20240105.dd5", c.sZipBytes);
        C_TraceCapture trace;
        bTransDay(kDay, "");
        if (std::string(c.pszName) == "a row id of ..") {
            EXPECT_TRUE(trace.bHasLineStarting("[技術分析][日線] ID[..]不能當檔名，略過"));
            // The other rows convert as before: their bytes are unchanged.
        } else {
            // The cut archive fails while unpacking; the other damaged files unpack well and fail
            // at the header check. Either message will do here.
            EXPECT_TRUE(trace.bHasLineStarting("[日線中間檔] 20240105.d_5 檔頭有誤") ||
                        trace.bHasLineStarting("[技術分析][單日轉檔]日線中間檔[20240105.dd5]解壓縮失敗"));
        }
        EXPECT_EQ(mBefore, mapHistory());
    }
}

// ---- warrants -----------------------------------------------------------------

TEST_F(DayLineConvertTest, WarrantDayLinesTakeOnlyWarrantRows) {
    vZipFile(sAt("20240105.DD6"), "20240105.D_6", sDayFile(vWarrantRows()));
    ASSERT_TRUE(bTransWarrantDay(kDay, ""));
    using A = std::array<uint32_t, 11>;
    EXPECT_EQ((std::vector<A>{{155, 150, 160, 140, 30, 4, 2, 150, 0, 0, 0}}), vFields(vDays("03001P")));
    // 03002P has code word 0, and 2330 below is no warrant.
    EXPECT_TRUE(vDays("03002P").empty());
    EXPECT_TRUE(vDays("2330").empty());
    // Warrants add nothing to the advance/decline files or to the day volumes, so neither may
    // appear after this conversion.
    EXPECT_FALSE(std::filesystem::exists(sAt("HIS/MISC/ADL")));
    EXPECT_FALSE(std::filesystem::exists(sAt("HIS/BROKER/StkVol.DB")));
    EXPECT_EQ(1u, vWeeks("03001P", false).size());

    const auto mSingle = mapHistory();
    std::filesystem::remove_all(sAt("HIS"));
    std::filesystem::remove(sAt("20240105.DD6"));
    T_TeleDayStore tStore;
    ASSERT_TRUE(bTransWarrantDayToMemory(kDay, tStore));
    ASSERT_TRUE(bWriteDayMinFromMemory({}, {}, tStore, {}));
    EXPECT_EQ(mSingle, mapHistory());
}

TEST_F(DayLineConvertTest, AMissingWarrantFileIsTraced) {
    C_TraceCapture trace;
    EXPECT_FALSE(bTransWarrantDay(kDay, ""));
    // The two forms name different files: the single-day one reports the archive .DD6, the
    // multi-day one the plain .D_6.
    EXPECT_TRUE(trace.bHasLineStarting("[權證日線][單日轉檔]中間檔[20240105.DD6]不存在"));
    T_TeleDayStore tStore;
    EXPECT_FALSE(bTransWarrantDayToMemory(kDay, tStore));
    EXPECT_TRUE(trace.bHasLineStarting("[技術分析][權證日線][多日轉檔]中間檔案20240105.D_6不存在"));
}

// ---- advance/decline ---------------------------------------------------------------

TEST_F(DayLineConvertTest, AdvanceDeclineSumsWrapInSixteenBits) {
    vWriteDayFiles();
    ASSERT_TRUE(bTransDay(kDay, ""));
    const auto a = vAdl("1000"), b = vAdl("4000");
    ASSERT_EQ(1u, a.size());
    ASSERT_EQ(1u, b.size());
    // The fourth value is the sum of the other three: 600 + 300 + 100 = 1000.
    EXPECT_EQ((std::array<uint32_t, 4>{600, 300, 100, 1000}),
              (std::array<uint32_t, 4>{a[0].m_aValue[0], a[0].m_aValue[1], a[0].m_aValue[2], a[0].m_aValue[3]}));
    // 20000 + 10000 + 5000 = 35000 does not fit a signed 16-bit number and wraps to 35000 - 65536
    // = -30536, which is then sign-extended to 32 bits.
    EXPECT_EQ((std::array<uint32_t, 4>{20000, 10000, 5000, u(-30536)}),
              (std::array<uint32_t, 4>{b[0].m_aValue[0], b[0].m_aValue[1], b[0].m_aValue[2], b[0].m_aValue[3]}));
    // The index row of this market has reference 0 and so gives no record, although its three
    // counts are not 0.
    EXPECT_TRUE(vAdl("0099").empty());
}

TEST_F(DayLineConvertTest, AdvanceDeclineKeepsOneRecordADayInDayOrder) {
    C_TeleDayTable t;
    const std::string s = sDayFile(vStockRows());
    ASSERT_TRUE(t.bLoadBytes(reinterpret_cast<const uint8_t*>(s.data()), s.size(), "t"));
    ASSERT_TRUE(bTransADL(kDay, t));
    // The same day again must replace its record. The day three earlier, written last, must still
    // end up in front.
    ASSERT_TRUE(bTransADL(kDay, t));
    ASSERT_TRUE(bTransADL(kDay - 3, t));
    std::vector<int> vKeys;
    for (const auto& r : vAdl("1000")) vKeys.push_back(r.m_Key);
    EXPECT_EQ((std::vector<int>{kDay - 3, kDay}), vKeys);
    EXPECT_TRUE(m_tBeeper.vBeeps.empty());
}

TEST_F(DayLineConvertTest, AFailedAdvanceDeclineFileStillWritesTheOtherMarketAndBeeps) {
    // A folder with something in it stands where the file of market 1000 belongs, so that file
    // cannot be opened for writing.
    std::filesystem::create_directories(sAt("HIS/MISC/ADL/1000.ADL/blocked"));
    C_TeleDayTable t;
    const std::string s = sDayFile(vStockRows());
    ASSERT_TRUE(t.bLoadBytes(reinterpret_cast<const uint8_t*>(s.data()), s.size(), "t"));
    // The result is false as soon as one market fails, yet the record of market 4000 must still be
    // written.
    EXPECT_FALSE(bTransADL(kDay, t));
    EXPECT_EQ(1u, vAdl("4000").size());
    EXPECT_EQ("ADL轉檔有誤", sCurrentTeleMessage());
    EXPECT_EQ((std::vector<std::pair<int, int>>{{1000, 200}}), m_tBeeper.vBeeps);
    // One pause of 1000 goes with the beep. It is recorded by the base class and not by the
    // history sleep hook, which SetUp replaces with an empty function.
    EXPECT_EQ(std::vector<uint32_t>{1000}, m_vSleeps);
}

// ---- day volumes ---------------------------------------------------------------

TEST_F(DayLineConvertTest, AVolumeTableWithoutItsKeyGetsTheRowReplaced) {
    std::filesystem::create_directories(sAt("HIS/BROKER"));
    {
        C_SQLiteDb db;
        ASSERT_TRUE(db.bOpen("HIS\\BROKER\\StkVol.DB"));
        // The table has no primary key or unique index, so SQLite itself would accept a second row
        // for the same day and stock. The writer has to take care of the old row.
        db.iExec("CREATE TABLE StkVol (Date TEXT, StockId TEXT, StockVol INTEGER)");
        db.iExec("INSERT INTO StkVol VALUES ('2024-01-05', '2330', 1)");
        db.iExec("INSERT INTO StkVol VALUES ('2024-01-04', '2330', 2)");
    }
    {
        // The inner block destroys the writer before the database is opened again for checking.
        C_StkVolWriter w;
        ASSERT_TRUE(w.bOpened());
        w.vAddStock("2330", kDay, 25000);
        EXPECT_EQ(1, w.iFlush());
    }
    C_SQLiteDb db;
    ASSERT_TRUE(db.bOpen("HIS\\BROKER\\StkVol.DB"));
    // Still two rows: the one of 2024-01-05 was replaced, and the one of 2024-01-04 keeps its
    // volume of 2.
    EXPECT_EQ(2, db.iQueryInt("select count(*) from StkVol"));
    EXPECT_EQ(25000, db.iQueryInt("select StockVol from StkVol where Date = '2024-01-05'"));
    EXPECT_EQ(2, db.iQueryInt("select StockVol from StkVol where Date = '2024-01-04'"));
}

}  // namespace

namespace {

// The committed archive (tests/download/data/make_fixtures.py, Python's own
// zip and struct) converts to the records of the tests' writer.
TEST_F(DayLineConvertTest, TheIndependentlyWrittenArchiveConvertsAsTheTestsOwn) {
    std::filesystem::copy_file(std::string(TQ_TEST_DATA_DIR) + "/20240105.dd5", sAt("20240105.dd5"));
    ASSERT_TRUE(bTransDay(kDay, ""));
    const auto mPython = mapHistory();
    // Checks real figures before the comparison, so that two equally wrong or empty results cannot
    // pass.
    ASSERT_EQ((std::vector<std::array<uint32_t, 11>>{{59500, 59300, 59800, 58800, 25000, 321, 1234, 59400, 0, 0, 0}}),
              vFields(vDays("2330")));
    std::filesystem::remove_all(sAt("HIS"));
    std::filesystem::remove(sAt("20240105.dd5"));
    std::filesystem::remove(sAt("20240105.d_5"));
    // The rows are given in another order than in vStockRows; the table sorts them by id when it
    // loads, so the order in the file has no effect on the output.
    vWriteDayFiles("", {tStockRow("2330", kTypeListed, 12, 321, {59000, 59300, 59800, 58800, 59500, 25000, 59400, 1234}),
                        tStockRow("5347", kTypeOtc, 21, 0, {2150, 0, 0, 0, 0, 0, 0, 5}),
                        tStockRow("1101", kTypeListed, 11, 55, {45150, 45200, 45600, 44950, 45505, 12000, 45500, 777}, 0x0B),
                        tIndexRow("IX0001", "1000", 1, 270,
                                  {1750012, 1760034, 1748050, 1765000, 1745020, 2345678, 1759000, 11, 22, 33, {600, 300, 100}})});
    ASSERT_TRUE(bTransDay(kDay, ""));
    EXPECT_EQ(mPython, mapHistory());
}

}  // namespace

namespace {

// An archive entry that climbs out of the working folder is not unpacked.
TEST_F(DayLineConvertTest, AnArchiveEntryOutsideTheFolderIsNotUnpacked) {
    std::filesystem::create_directories(sAt("cvstrans"));
    // Seen from cvstrans, one step up is the data root and two steps lead to the folder above it.
    // The checks below look in both places.
    vZipFile(sAt("cvstrans/20240105.dd5"), "../../20240105.d_5", sDayFile(vStockRows()));
    // Since the entry is not unpacked there is no day file to read, so the conversion fails and
    // the history stays empty.
    EXPECT_FALSE(bTransDay(kDay, "cvstrans\\"));
    EXPECT_FALSE(std::filesystem::exists(sAt("20240105.d_5")));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(sAt("")).parent_path().parent_path() / "20240105.d_5"));
    EXPECT_TRUE(mapHistory().empty());
}

}  // namespace
