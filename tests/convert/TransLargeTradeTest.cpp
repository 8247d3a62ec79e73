// The large-trader day conversion: the data file's layout and its refusals,
// which records reach the store, the day file and the week and month files,
// the archive (one made by Python's zipfile), the delete flag and the prune.
#include "convert/TransLargeTrade.h"

#include "download/TeleHistory.h"
#include "history/HisKinds.h"
#include "history/TopJPDB.h"

#include "support/TempRootFolder.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int32_t kTldDay = 20090;  // 2025-01-02, the committed archive's day

// The defaults describe the near-month future: month 0 and no put or call letter. Options carry
// 'C' or 'P', and month 255 marks the series of all months.
struct T_TldRec {
    uint8_t byMonth = 0;
    uint16_t wIndex = 0x0101;
    uint8_t byRoute = 0x5E;
    uint8_t byPutCall = 0;
    int32_t lFirst = 0;  // g5b; the nine values after it count up from it
};

// Writes the lowest byte first whatever the host's byte order, so 400 over four bytes becomes 90
// 01 00 00 in hex. It overwrites in place: the string must already reach uAt + iBytes.
void vPutLe(std::string& s, size_t uAt, uint32_t u, int iBytes) {
    for (int i = 0; i < iBytes; ++i) s[uAt + static_cast<size_t>(i)] = static_cast<char>(u >> (8 * i));
}

// A data file of records of uSize bytes, laid out byte by byte.
std::string sTlFile(const std::vector<T_TldRec>& v, size_t uSize = 55, int32_t lA = 55) {
    // The header fills a whole record slot of its own, so one record of 55 bytes makes a file of
    // 110 bytes, and record i starts at (i + 1) * uSize.
    std::string s((v.size() + 1) * uSize, '\0');
    // lA is a parameter of its own so that a test can make it disagree with the record size that
    // follows it.
    vPutLe(s, 2, static_cast<uint32_t>(lA), 4);
    vPutLe(s, 6, static_cast<uint32_t>(uSize), 4);
    vPutLe(s, 10, static_cast<uint32_t>(v.size()), 4);
    for (size_t i = 0; i < v.size(); ++i) {
        const size_t at = (i + 1) * uSize;
        std::string r(55, '\0');
        vPutLe(r, 0, v[i].byMonth, 1);
        vPutLe(r, 1, v[i].wIndex, 2);
        vPutLe(r, 3, v[i].byRoute, 1);
        vPutLe(r, 4, v[i].byPutCall, 1);
        r.replace(5, 2, "TX");
        // Ten values of four bytes fill offsets 15 to 54, exactly to the end of the 55 bytes. With
        // lFirst 100 they run from 100 to 109, so a field read from the wrong offset shows a wrong
        // number.
        for (int k = 0; k < 10; ++k) vPutLe(r, 15 + 4 * static_cast<size_t>(k), static_cast<uint32_t>(v[i].lFirst + k), 4);
        // A slot larger than 55 keeps zeros after the record, and a smaller one cuts the record
        // off instead of running into the next slot.
        s.replace(at, std::min<size_t>(uSize, 55), r, 0, std::min<size_t>(uSize, 55));
    }
    return s;
}

// Builds only the key of a series, with the same default index and route as T_TldRec. The values
// are filled in by reading a day from the store.
T_TopJPRecord tSeries(uint8_t byMonth, uint8_t byPutCall, uint16_t wIndex = 0x0101, uint8_t byRoute = 0x5E) {
    T_TopJPRecord r;
    r.byMonth = byMonth;
    r.wContract = wIndex;
    r.byRoute = byRoute;
    r.byPutCall = byPutCall;
    return r;
}

// The same series in the form the history files take as a key; b0 is the month and b4 the put or
// call letter.
KIV::T_HisKeyParts tKey(uint8_t byMonth, uint8_t byPutCall = 0) {
    KIV::T_HisKeyParts k;
    k.b0 = byMonth;
    k.w1 = 0x0101;
    k.b3 = 0x5E;
    k.b4 = byPutCall;
    return k;
}

// The helpers open the store and the history files anew on each call, so they see what a
// conversion left on disk and not the state of an object still in use.
class TransLargeTrade : public C_TempDataRoot {
protected:
    std::string sData() const { return sTeleDayText(kTldDay) + ".TL_"; }
    // g5b of the stored series on the day; -1 when the store has no row.
    int32_t lStored(const T_TopJPRecord& tSeriesKey, int32_t lDay = kTldDay) {
        C_TopJPDB db;
        if (!db.bOpen()) return -1;
        // Reading a day fills in the record it is given, so a copy is passed and the caller's key
        // stays as it was.
        T_TopJPRecord r = tSeriesKey;
        return db.bReadDay(r, lDay) ? static_cast<int32_t>(r.g5b) : -1;
    }
    // The near-month day file's (day, g5b) pairs.
    std::vector<std::pair<int, int32_t>> vDayFile() {
        std::vector<std::pair<int, int32_t>> v;
        KIV::JPTOPisFile f(true);
        // Without this flag, looking for a file might create it, and a check that nothing was
        // written would spoil its own result.
        f.m_bExistingOnly = true;
        if (!f.bOpenContractKey(tKey(0))) return v;
        std::vector<KIV::CommonInt32Record<short, 5>> a(f.m_iRecordCount);
        const int n = a.empty() ? 0 : f.iRead(0, a.data(), static_cast<uint32_t>(a.size()));
        for (int i = 0; i < n; ++i) {
            int32_t al[5];
            // The five values follow a key of two bytes, so they start at an offset that is not
            // aligned for int32_t. Copying them out avoids a misaligned read; al[0] is g5b.
            std::memcpy(al, reinterpret_cast<const unsigned char*>(&a[static_cast<size_t>(i)]) + 2, sizeof al);
            v.emplace_back(a[static_cast<size_t>(i)].m_Key, al[0]);
        }
        return v;
    }
    // A file that cannot be opened counts as 0 records, so 0 also stands for a file that was never
    // made. bWeek false asks for the month file.
    uint32_t uWeekRecords(const KIV::T_HisKeyParts& k, bool bWeek = true) {
        KIV::WMFutureTOPHisJPFile f(true);
        f.m_bExistingOnly = true;
        return f.bOpenKey(k, bWeek) ? f.m_iRecordCount : 0;
    }
};

TEST_F(TransLargeTrade, RefusesAHeaderThatDoesNotDescribeTheFile) {
    // The base is a valid file of 110 bytes. Nearly every case alters one thing in it, so a
    // refusal can be put down to that one change.
    const std::string sGood = sTlFile({{0, 0x0101, 0x5E, 0, 100}});
    auto sWithB = [&](uint32_t uB) {
        std::string s = sGood;
        vPutLe(s, 6, uB, 4);
        return s;
    };
    auto sWithC = [&](uint32_t uC) {
        std::string s = sGood;
        vPutLe(s, 10, uC, 4);
        return s;
    };
    // The header must account for the file's exact length: a count of 2 would need 3 * 55 = 165
    // bytes, but there are 110. The huge count times 55 does not fit in 32 bits, so a wrapped
    // product must not pass for a match.
    const struct {
        const char* pszName;
        std::string sBytes;
    } aCases[] = {
        {"record size 0", sWithB(0)},
        {"record size below the header's fields", sWithB(5)},
        {"record size beyond the file", sWithB(1000)},
        {"negative record size", sWithB(0xFFFFFFF0u)},
        {"A above B", sTlFile({{0, 0x0101, 0x5E, 0, 100}}, 55, 56)},
        {"one record more than the file holds", sWithC(2)},
        {"a huge count", sWithC(0x7FFFFFFF)},
        {"a negative count", sWithC(0xFFFFFFFFu)},
        {"a byte too many", sGood + "x"},
        {"shorter than a header", sGood.substr(0, 40)},
        {"empty", ""},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszName);
        vWrite(sData(), c.sBytes);
        L_TFE_LargeTrade t;
        ASSERT_TRUE(t.bInit());
        EXPECT_FALSE(t.bLoadFile(sData()));
        C_TraceCapture trace;
        // The delete flag is set on purpose, to show that a failed conversion keeps the file even
        // then.
        EXPECT_FALSE(bConvertLargeTradeDay(kTldDay, "TLD", "TL_", true, ""));
        EXPECT_TRUE(trace.bHasLineStarting("[三大法人][中間檔案]"));
        EXPECT_TRUE(bExists(sData()));  // a failed day keeps its file
        EXPECT_EQ(lStored(tSeries(0, 0)), -1);
    }
    // The unaltered file must load, or the refusals above would prove nothing.
    vWrite(sData(), sGood);
    L_TFE_LargeTrade t;
    ASSERT_TRUE(t.bInit());
    EXPECT_TRUE(t.bLoadFile(sData()));
}

TEST_F(TransLargeTrade, OrdersRecordsByTheirKeyAndLetTheLaterOfEqualKeysWin) {
    // Out of order, with a repeated key; a larger record size than 55.
    vWrite(sData(), sTlFile({{0, 0x0101, 0x5E, 'P', 300},
                             {0, 0x0101, 0x5E, 0, 100},
                             {0, 0x0101, 0x5E, 'C', 200},
                             {255, 0x0101, 0x5E, 0, 400},
                             {0, 0x0101, 0x5E, 0, 150},
                             {0, 0x0100, 0x5F, 0, 500}},
                            64));
    L_TFE_LargeTrade t;
    ASSERT_TRUE(t.bInit());
    ASSERT_TRUE(t.bLoadFile(sData()));
    std::vector<std::string> v;
    for (const T_LargeTradeRecord* p : t.vRecords()) {
        const T_LargeTradeRecord r = *p;
        // Prints the first and the last of the ten values, lFirst and lFirst + 9, so both ends of
        // the record are checked.
        v.push_back(std::to_string(r.byPutCall) + "/" + std::to_string(r.byRoute) + "/" + std::to_string(r.wContract) +
                    "/" + std::to_string(r.byMonth) + "=" + std::to_string(r.g5b) + "," + std::to_string(r.s_oi));
    }
    EXPECT_EQ(v, (std::vector<std::string>{"0/94/257/0=150,159", "0/94/257/255=400,409", "0/95/256/0=500,509",
                                           "67/94/257/0=200,209", "80/94/257/0=300,309"}));
}

TEST_F(TransLargeTrade, SendsEachRecordToTheStoresThatTakeIt) {
    vWrite(sData(), sTlFile({{0, 0x0101, 0x5E, 'C', 200},
                             {0, 0x0101, 0x5E, 0, 100},
                             {255, 0x0101, 0x5E, 0, 400},
                             {170, 0x0101, 0x5E, 'P', 300}}));
    ASSERT_TRUE(bConvertLargeTradeDay(kTldDay, "TLD", "TL_", false, ""));
    // The store takes every record.
    EXPECT_EQ(lStored(tSeries(0, 0)), 100);
    EXPECT_EQ(lStored(tSeries(255, 0)), 400);
    EXPECT_EQ(lStored(tSeries(0, 'C')), 200);
    // The put has month byte 170 in the file, yet the store finds it under month 0.
    EXPECT_EQ(lStored(tSeries(0, 'P')), 300);
    // The day file only the near-month future.
    EXPECT_EQ(vDayFile(), (std::vector<std::pair<int, int32_t>>{{kTldDay, 100}}));
    // The week and month files the near-month future, never the all-months series; an option
    // of the same index would land in the future's file and is kept out of it.
    EXPECT_EQ(uWeekRecords(tKey(0)), 1u);
    EXPECT_EQ(uWeekRecords(tKey(0), false), 1u);
    EXPECT_EQ(uWeekRecords(tKey(255)), 0u);
    for (bool bWeek : {true, false}) {
        KIV::WMFutureTOPHisJPFile f(true);
        f.m_bExistingOnly = true;
        ASSERT_TRUE(f.bOpenKey(tKey(170, 'P'), bWeek));
        KIV::WMFutureTOPJPRecord w;
        ASSERT_EQ(f.iRead(0, &w, 1), 1);
        int32_t lFirst = 0;
        // The first value starts at byte 6 of a week or month record, which is not aligned for
        // int32_t, so it is copied out.
        std::memcpy(&lFirst, reinterpret_cast<const unsigned char*>(&w) + 6, 4);
        EXPECT_EQ(lFirst, 100);  // the future's, not the put's 300
    }
    // The delete flag was clear.
    EXPECT_TRUE(bExists(sData()));
}

TEST_F(TransLargeTrade, AnEmptyDayCommitsNothingAndSucceeds) {
    // Only a header with a count of 0, which is a valid file and not a failure, so the delete flag
    // still removes it.
    vWrite(sData(), sTlFile({}));
    EXPECT_TRUE(bConvertLargeTradeDay(kTldDay, "TLD", "TL_", true, ""));
    EXPECT_FALSE(bExists(sData()));
    C_TopJPDB db;
    ASSERT_TRUE(db.bOpen());
    // Starts at -1 so that the 0 expected below can only have been written by the call; it stands
    // for a store without any day.
    int iMax = -1;
    db.bGetMaxDate(iMax);
    EXPECT_EQ(iMax, 0);
}

TEST_F(TransLargeTrade, ConvertsAnArchiveFromTheDropFolderAndDeletesBoth) {
    std::filesystem::create_directories(sAt("cvstrans"));
    // Works on a copy, because the conversion deletes the archive it reads and the committed one
    // must stay for the next run.
    std::filesystem::copy_file(std::string(TQ_TEST_DATA_DIR) + "/20250102.TLD", sAt("cvstrans/20250102.TLD"));
    ASSERT_TRUE(bConvertLargeTradeDay(kTldDay, "TLD", "TL_", true, "cvstrans\\"));
    EXPECT_FALSE(bExists("cvstrans/20250102.TLD"));
    EXPECT_FALSE(bExists("cvstrans/20250102.TL_"));
    EXPECT_EQ(lStored(tSeries(0, 0)), 11);
    EXPECT_EQ(lStored(tSeries(255, 0)), 31);
    C_TopJPDB db;
    ASSERT_TRUE(db.bOpen());
    T_TopJPRecord r = tSeries(0, 0);
    ASSERT_TRUE(db.bReadDay(r, kTldDay));
    // The fields read here all differ from one another in the archive, so two swapped columns
    // could not go unnoticed.
    const int32_t al[5] = {r.g10s, r.oi, r.s5b, r.s10s, r.s_oi};
    EXPECT_EQ(std::vector<int32_t>(al, al + 5), (std::vector<int32_t>{14, 1000, 21, 24, 25}));
    EXPECT_EQ(vDayFile(), (std::vector<std::pair<int, int32_t>>{{kTldDay, 11}}));
}

TEST_F(TransLargeTrade, ADayWithoutArchiveStillConvertsItsDataFile) {
    vWrite(sData(), sTlFile({{0, 0x0101, 0x5E, 0, 100}}));
    C_TraceCapture trace;
    ASSERT_TRUE(bConvertLargeTradeDay(kTldDay, "TLD", "TL_", false, ""));
    EXPECT_TRUE(trace.bHasLineStarting("[三大法人][大額交易]中間檔案["));
    EXPECT_EQ(lStored(tSeries(0, 0)), 100);
    // The delete flag was clear, so the data file is still there and has to be removed by hand to
    // leave the day with no input.
    std::filesystem::remove(sAt(sData()));
    EXPECT_FALSE(bConvertLargeTradeDay(kTldDay, "TLD", "TL_", false, ""));  // neither file
}

TEST_F(TransLargeTrade, ADayConvertedAgainReplacesItsValues) {
    vWrite(sData(), sTlFile({{0, 0x0101, 0x5E, 0, 100}}));
    ASSERT_TRUE(bConvertLargeTradeDay(kTldDay, "TLD", "TL_", false, ""));
    vWrite(sData(), sTlFile({{0, 0x0101, 0x5E, 0, 120}}));
    ASSERT_TRUE(bConvertLargeTradeDay(kTldDay, "TLD", "TL_", false, ""));
    EXPECT_EQ(lStored(tSeries(0, 0)), 120);
    EXPECT_EQ(vDayFile(), (std::vector<std::pair<int, int32_t>>{{kTldDay, 120}}));
    // The second conversion must update the week's record; adding another would give 2.
    EXPECT_EQ(uWeekRecords(tKey(0)), 1u);
}

TEST_F(TransLargeTrade, PruneKeepsTheDaysFromTheNewestLessNinety) {
    // The first value differs by day, from 800 for the oldest to 1000 for the newest. None is
    // negative, so the -1 from lStored can only mean that the row is gone.
    for (int32_t lDay : {kTldDay - 200, kTldDay - 91, kTldDay - 90, kTldDay - 1, kTldDay}) {
        const std::string s = sTeleDayText(lDay) + ".TL_";
        vWrite(s, sTlFile({{0, 0x0101, 0x5E, 0, lDay - kTldDay + 1000}}));
        ASSERT_TRUE(bConvertLargeTradeDay(lDay, "TLD", "TL_", true, ""));
    }
    EXPECT_TRUE(bPruneTopJP());
    std::vector<int32_t> vKept;
    for (int32_t lDay : {kTldDay - 200, kTldDay - 91, kTldDay - 90, kTldDay - 1, kTldDay})
        if (lStored(tSeries(0, 0), lDay) >= 0) vKept.push_back(lDay);
    // The limit itself is kept: the newest day less 90 stays, and the day before it goes.
    EXPECT_EQ(vKept, (std::vector<int32_t>{kTldDay - 90, kTldDay - 1, kTldDay}));
}

}  // namespace
