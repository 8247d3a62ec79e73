// The futures institutional day conversion: the FOQ data set into the store
// and the condensed day, week and month records of the index futures; the
// groups, sums and replacements; options only in the store; bad files.
#include "convert/TransFutureJP.h"

#include "convert/FuOpJPDB.h"
#include "download/TeleHistory.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/StreamAdapter.h"
#include "history/HisKinds.h"

#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int32_t kFoqDay = 16496;  // 2015/03/02

// The strings are literals that the struct only points to. The dates are kept as text, so a test
// can choose how a line spells its day.
struct T_FoqLine {
    const char* pszDate;
    const char* pszProduct;
    const char* pszIdentity;
    int32_t lNetTraded;
    int32_t lNetOpen;
};

// The day's file: the futures and the options lines as rows of their
// tables (the other figures count up from the net traded lots).
std::string sFoqFile(const std::vector<T_FoqLine>& vFutures, const std::vector<T_FoqLine>& vOptions) {
    // Both tables are created even when a list is empty, so a test without options still has an
    // option table with columns and no rows.
    C_DataSet ds;
    for (int iTable = 0; iTable < 2; ++iTable) {
        C_DataSetTable* t = ds.pTable(iTable == 0 ? "FutContract_Table" : "OptContract_Table");
        C_DataSetTableRef ref(t);
        for (const char* psz : {"日期", "商品名稱", "身份別"}) ref.bAddStringColumn(psz, "");
        for (const char* psz : kFuOpJPValueColumns) ref.bAddInt32Column(psz);
        C_DataSetRow row = t->tBegin();
        for (const T_FoqLine& l : iTable == 0 ? vFutures : vOptions) {
            row.vAppendRow();
            row.tGetCell("日期").vSetString(l.pszDate);
            row.tGetCell("商品名稱").vSetString(l.pszProduct);
            row.tGetCell("身份別").vSetString(l.pszIdentity);
            // The twelve figures are set to net traded times 100 plus the column's index: 10 lots
            // give 1000 to 1011. The first column therefore tells which line a stored row came
            // from, which is what lStoredFirst reads.
            for (int k = 0; k < 12; ++k) row.tGetCell(kFuOpJPValueColumns[k]).vSetInt32(l.lNetTraded * 100 + k);
            // These two net columns are among the twelve just filled, so they have to be set after
            // the loop, or the counting figures would overwrite them.
            row.tGetCell("多空交易口數淨額").vSetInt32(l.lNetTraded);
            row.tGetCell("多空未平倉口數淨額").vSetInt32(l.lNetOpen);
        }
    }
    std::ostringstream mem(std::ios::binary);
    {
        // The inner scope ends the compressor's life before the buffer is read, so the returned
        // bytes hold the whole stream.
        N_System::N_IO::C_ZlibOutStream z(mem.rdbuf());
        ds.vWrite(z);
        z.flush();
    }
    return mem.str();
}

// Two of the index futures resolve, at keys of their own; the others name nothing.
bool bFakeKey(const std::string& sCode, uint8_t (&ab)[11]) {
    // The bytes are cleared and partly set before the code is looked up, so the array is changed
    // even when the answer is false.
    std::memset(ab, 0, sizeof ab);
    ab[0] = 0xFF;
    ab[3] = 0x5E;
    if (sCode == "7000A") ab[1] = 1;
    else if (sCode == "7001A") ab[1] = 2;
    else return false;
    return true;
}

// Builds the same eleven bytes as bFakeKey, the unnamed ones being zero, so a test opens the file
// that the converter wrote through the resolver. Index 1 stands for 7000A and 2 for 7001A.
KIV::T_HisKeyParts tFoqKey(uint8_t byIndex) {
    uint8_t ab[11] = {0xFF, byIndex, 0, 0x5E};
    return KIV::tHisKeyParts(ab);
}

using T_Six = std::array<int32_t, 7>;  // day, then the six fields

// Gives an empty list both when the file can't be opened and when it has no records, so a caller
// can't tell the two apart.
std::vector<T_Six> vDayRecords(uint8_t byIndex) {
    std::vector<T_Six> v;
    KIV::JPFutureHisFile f(true);
    f.m_bExistingOnly = true;
    if (!f.bOpenKey(tFoqKey(byIndex))) return v;
    std::vector<KIV::CommonInt32Record<short, 6>> a(f.m_iRecordCount);
    const int n = a.empty() ? 0 : f.iRead(0, a.data(), static_cast<uint32_t>(a.size()));
    for (int i = 0; i < n; ++i) {
        T_Six t{};
        t[0] = a[static_cast<size_t>(i)].m_Key;
        // The six 32-bit fields, 24 bytes, start right behind the two-byte day. They are copied as
        // bytes because at that offset they aren't aligned for direct access as integers.
        std::memcpy(&t[1], reinterpret_cast<const unsigned char*>(&a[static_cast<size_t>(i)]) + 2, 24);
        v.push_back(t);
    }
    return v;
}

class TransFutureJP : public C_TempDataRoot {
protected:
    // The resolver is a program-wide hook, so it is set for each test and taken back in TearDown,
    // before the base class ends its own part.
    void SetUp() override {
        C_TempDataRoot::SetUp();
        vSetFutureJPKeyResolver(&bFakeKey);
    }
    void TearDown() override {
        vSetFutureJPKeyResolver(nullptr);
        C_TempDataRoot::TearDown();
    }
    std::string sFoq(int32_t lDay = kFoqDay) const { return sTeleDayText(lDay) + ".FOQ"; }
    // The code is fixed to 7000A, so byIndex has to be 1 to match the key that bFakeKey gives for
    // it. A file that doesn't open counts as 0 records.
    uint32_t uWMRecords(uint8_t byIndex, bool bWeek) {
        KIV::WMFutureHisJPFile f(true);
        f.m_bExistingOnly = true;
        return f.bOpenKey("7000A", tFoqKey(byIndex), bWeek) ? f.m_iRecordCount : 0;
    }
    // Table 0 holds the futures and 1 the options. The answer is -1 when the store doesn't open or
    // has no such row; the tests' own first figures are positive, so the two can't be confused.
    int32_t lStoredFirst(int iTable, int32_t lDay, const char* pszProduct, const char* pszIdentity) {
        C_FuOpJPDB db;
        db.m_iTable = iTable;
        if (!db.bOpen()) return -1;
        T_FuOpJPRow r;
        r.iDay = lDay;
        r.sProduct = pszProduct;
        r.sIdentity = pszIdentity;
        return db.bGetRow(r) ? r.alValue[0] : -1;
    }
};

TEST_F(TransFutureJP, CondensesTheThreeGroupsOfADayIntoOneRecord) {
    // The lines come as dealers, trusts, foreign investors, while the record has the foreign
    // investors first, so 10, 20, 30 must turn into 30, 10, 20. The fourth line belongs to none of
    // the groups, and its 99 must not show in the record.
    vWrite(sFoq(), sFoqFile({{"2015/03/02", "臺股期貨", "自營商", 10, -100},
                             {"2015/03/02", "臺股期貨", "投信", 20, -200},
                             {"2015/03/02", "臺股期貨", "外資及陸資", 30, -300},
                             {"2015/03/02", "臺股期貨", "其他", 99, 999}},
                            {{"2015/03/02", "臺指選擇權", "外資及陸資", 7, 70}}));
    ASSERT_TRUE(vConvertFutureJPDay(kFoqDay, false, ""));
    // Foreign investors, dealers, trusts; traded, then open interest.
    EXPECT_EQ(vDayRecords(1), (std::vector<T_Six>{{kFoqDay, 30, 10, 20, -300, -100, -200}}));
    EXPECT_EQ(uWMRecords(1, true), 1u);
    EXPECT_EQ(uWMRecords(1, false), 1u);
    // Every row in the store, options in their own table.
    EXPECT_EQ(lStoredFirst(0, kFoqDay, "臺股期貨", "其他"), 9900);
    EXPECT_EQ(lStoredFirst(1, kFoqDay, "臺指選擇權", "外資及陸資"), 700);
    // The options product is looked up among the futures to show that the two tables don't mix.
    EXPECT_EQ(lStoredFirst(0, kFoqDay, "臺指選擇權", "外資及陸資"), -1);
    EXPECT_TRUE(bExists(sFoq()));  // not deleted without the flag
}

TEST_F(TransFutureJP, AddsRepeatedRowsInTheRecordWhileTheStoreKeepsTheSecond) {
    vWrite(sFoq(), sFoqFile({{"2015/03/02", "臺股期貨", "外資", 30, -300}, {"2015/03/02", "臺股期貨", "外資", 5, -5}},
                            {}));
    ASSERT_TRUE(vConvertFutureJPDay(kFoqDay, true, ""));
    EXPECT_EQ(vDayRecords(1), (std::vector<T_Six>{{kFoqDay, 35, 0, 0, -305, 0, 0}}));  // missing groups are 0
    // The second line's 5 lots give 500 in the first column; a sum of both lines would have given
    // 3500.
    EXPECT_EQ(lStoredFirst(0, kFoqDay, "臺股期貨", "外資"), 500);
    EXPECT_FALSE(bExists(sFoq()));
}

TEST_F(TransFutureJP, WritesOneRecordPerDayAndProductInDayOrder) {
    // The later day comes first and the earlier one is spelled without leading zeros, so the test
    // covers both the sorting by day and the reading of the date text.
    vWrite(sFoq(), sFoqFile({{"2015/03/03", "臺股期貨", "外資", 2, 20},
                             {"2015-3-2", "臺股期貨", "外資", 1, 10},
                             {"2015/03/02", "電子期貨", "投信", 3, 30},
                             {"2015/03/02", "金融期貨", "投信", 4, 40},  // listed, but its code names nothing
                             {"2015/03/02", "黃金期貨", "投信", 5, 50}},
                            {}));
    ASSERT_TRUE(vConvertFutureJPDay(kFoqDay, false, ""));
    EXPECT_EQ(vDayRecords(1), (std::vector<T_Six>{{kFoqDay, 1, 0, 0, 10, 0, 0}, {kFoqDay + 1, 2, 0, 0, 20, 0, 0}}));
    EXPECT_EQ(vDayRecords(2), (std::vector<T_Six>{{kFoqDay, 0, 0, 3, 0, 0, 30}}));
    // A product without a condensed record still reaches the store: 5 lots give 500.
    EXPECT_EQ(lStoredFirst(0, kFoqDay, "黃金期貨", "投信"), 500);
    // Both days fall in one week and one month.
    EXPECT_EQ(uWMRecords(1, true), 1u);
    EXPECT_EQ(uWMRecords(1, false), 1u);
}

TEST_F(TransFutureJP, ASecondConversionChangesNothing) {
    vWrite(sFoq(), sFoqFile({{"2015/03/02", "臺股期貨", "外資", 30, -300}, {"2015/03/02", "臺股期貨", "投信", 2, 4}},
                            {{"2015/03/02", "臺指選擇權", "外資", 7, 70}}));
    ASSERT_TRUE(vConvertFutureJPDay(kFoqDay, false, ""));
    const std::vector<T_Six> vFirst = vDayRecords(1);
    // The file is still there because the first call didn't ask for its deletion. Were the second
    // run to add to the record instead of replacing it, 30 would become 60.
    ASSERT_TRUE(vConvertFutureJPDay(kFoqDay, false, ""));
    EXPECT_EQ(vDayRecords(1), vFirst);
    C_FuOpJPDB db;
    ASSERT_TRUE(db.bOpen());
    C_DataSetTable t;
    ASSERT_TRUE(db.bQueryProductIdentity("臺股期貨", "外資", &t));
    EXPECT_EQ(C_DataSetTableRef(&t).iRowCount(), 1);
    EXPECT_EQ(uWMRecords(1, true), 1u);
}

TEST_F(TransFutureJP, RefusesAMissingOrDamagedFileAndStoresNothing) {
    const std::string sGood = sFoqFile({{"2015/03/02", "臺股期貨", "外資", 30, -300}}, {});
    C_DataSet empty;
    std::ostringstream mem(std::ios::binary);
    {
        N_System::N_IO::C_ZlibOutStream z(mem.rdbuf());
        empty.vWrite(z);
        z.flush();
    }
    // A null pszBytes means that no file is written. Otherwise the content is s, or pszBytes when
    // s is empty, which is why the two binary cases carry an empty but non-null pszBytes.
    const struct {
        const char* pszName;
        const char* pszBytes;
        std::string s;
    } aCases[] = {
        {"missing", nullptr, ""},
        {"not compressed", "plain text", ""},
        {"cut short", "", sGood.substr(0, sGood.size() / 2)},
        {"no tables", "", mem.str()},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // Stores and file are removed before each case, so nothing left by the one before can
        // decide the result.
        std::filesystem::remove_all(sAt("HIS"));
        std::filesystem::remove(sAt(sFoq()));
        if (c.pszBytes) vWrite(sFoq(), c.s.empty() ? std::string(c.pszBytes) : c.s);
        EXPECT_FALSE(vConvertFutureJPDay(kFoqDay, true, ""));
        // Deletion is asked for here, yet a file that fails to convert has to stay.
        EXPECT_EQ(bExists(sFoq()), c.pszBytes != nullptr);  // kept for another try
        EXPECT_FALSE(bExists("HIS/MISC/FOQ/FuOpJP.JP"));
        EXPECT_TRUE(vDayRecords(1).empty());
    }
}

}  // namespace
