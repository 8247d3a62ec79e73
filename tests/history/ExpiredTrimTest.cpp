// The effective-day cuts of the expired-commodity deletion, kind by kind,
// over files made by each kind's own writer and read back through its own
// reader: an effective day inside the records, before every record, after
// every record, a ring that has wrapped, and a file with a damaged tail.
#include "HisCheckFixture.h"
#include "support/HisTestUtil.h"

#include "chart/datasource/JpRecordFormat.h"
#include "download/FileArrAccessor.h"
#include "download/FileArrReader.h"
#include "history/ExpiredHistory.h"
#include "history/HisKinds.h"
#include "history/HisSettings.h"
#include "history/PQHisFile.h"
#include "history/RingFile.h"
#include "kernel/CommoditySet.h"
#include "platform/WinPath.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>

using namespace his_check_test;
using namespace KIV;

namespace {

using T_Days = std::vector<int>;
// Lets each kind of history file be written, cut and read back in one common loop. A table entry
// holds a kind's writer, reader and cut as functions, and the readers reduce different record
// layouts to a plain list of days. In that list form a missing value means the file is gone or
// unreadable, while an empty list means it reads but holds no records. The ring capacities come
// from fake settings that must be registered before anything is written. This id is also spelled
// out in the paths of the table, so the two have to change together.
const std::string kId = "2330";

// A file that cannot be opened gives the same empty string as an empty file; where the difference
// matters, the tests ask bPathExists.
std::string sBytes(const std::string& sPath) {
    std::FILE* f = N_Platform::pOpenFile(sPath, "rb");
    std::string s;
    if (!f) return s;
    char ab[4096];
    for (size_t n; (n = std::fread(ab, 1, sizeof ab, f)) > 0;) s.append(ab, n);
    std::fclose(f);
    return s;
}

// The tail of a file cut short, as a write stopped by a crash leaves it.
void vCutTail(const std::string& sPath, size_t uBytes) {
    // The whole content is read first, because opening with "wb" empties the file.
    const std::string s = sBytes(sPath);
    // The file must be longer than the cut, or the unsigned subtraction below would wrap to a huge
    // length. A failed ASSERT leaves this helper only, not the calling test.
    ASSERT_GT(s.size(), uBytes) << sPath;
    std::FILE* f = N_Platform::pOpenFile(sPath, "wb");
    ASSERT_TRUE(f) << sPath;
    std::fwrite(s.data(), 1, s.size() - uBytes, f);
    std::fclose(f);
}

// ---- each kind: its writer, its reader, its cut
// --------------------------------

template <class File>
std::optional<T_Days> oHisDays(File& f, bool bOpened, int iDivide) {
    if (!bOpened) return std::nullopt;
    std::vector<typename File::RecordType> v(f.m_iRecordCount);
    T_Days d;
    // An empty file skips the read and gives an empty list; a read that returns fewer records than
    // the count says is a failure.
    if (!v.empty() && f.iRead(0, v.data(), static_cast<uint32_t>(v.size())) != static_cast<int>(v.size()))
        return std::nullopt;
    // iDivide turns a key into a day: 1 for keys that are days, 1440 for keys in minutes. Day 100
    // at minute 600 has the key 144600, and 144600 / 1440 gives 100 again.
    for (const auto& r : v) d.push_back(static_cast<int>(r.m_Key / iDivide));
    return d;
}

// Writes the days through one ring object. All bytes of the record are 1, so the day that is read
// back later can only come from the argument d.
template <class Ring, class Record>
void vWriteRing(const T_Days& v) {
    Ring f;
    for (int d : v) {
        Record r{};
        std::memset(&r, 1, sizeof r);
        ASSERT_TRUE(f.bWriteRecord(kId.c_str(), &r, d)) << d;
    }
}

// Reads a ring by kId; sPath serves only to tell a deleted file from an emptied one, so both must
// mean the same file.
template <class Ring>
std::optional<T_Days> oRingDays(const std::string& sPath) {
    if (!N_Platform::bPathExists(sPath)) return std::nullopt;
    Ring f;
    const int n = f.iCount(kId.c_str());
    f.vClose();
    // No records is a valid outcome here, the emptied file, and not a failure.
    if (n <= 0) return T_Days{};
    const int rs = f.iRecordSize();
    std::vector<uint8_t> v(static_cast<size_t>(n) * rs);
    const int iRead = f.iReadNewest(kId.c_str(), n, v.data(), static_cast<int>(v.size()));
    if (iRead != n) return std::nullopt;
    T_Days d;
    for (int i = 0; i < n; ++i) {
        int16_t s;
        // The day is the first two bytes of a stored record. It is copied out because a record may
        // start at an address that does not suit an int16_t.
        std::memcpy(&s, &v[static_cast<size_t>(i) * rs], 2);
        // The records are expected oldest first although the newest n are asked for; the tests
        // compare this list with ascending days.
        d.push_back(s);
    }
    return d;
}

// Through the reader of the institutional charts.
std::optional<T_Days> oJpDays(const std::string& sPath) {
    C_FileArrReaderBase<short> r(sPath, sizeof(T_JP_DATA), kFileArrHeaderSize);
    if (!r.bValid()) return std::nullopt;
    T_Days d;
    // A fresh T_JP_DATA is filled on each step and the loop ends when the reader has no further
    // record.
    for (T_JP_DATA t; r.bReadNext(&t);) d.push_back(t.sDate);
    return d;
}

// Holds what differs between the kinds, so that the test loop needs no knowledge of their classes.
// The writers return void because the ASSERT macros inside them end in a plain return.
struct T_Kind {
    const char* pszName;
    // Must name the same file that fnWrite makes and fnTrim looks for; the byte comparisons and
    // the damage go through this path.
    std::string sPath;
    bool bRing;              // a ring of a capacity: the wrapped case applies
    bool bGoesWhenAllOlder;  // deleted when every record is older, else emptied
    std::function<void(const T_Days&)> fnWrite;
    std::function<std::optional<T_Days>()> fnRead;
    std::function<void(C_DeleteExpiredHistoryData&)> fnTrim;
};

// The position in this list is the first byte of a written seed, so inserting a kind in the middle
// changes what existing seeds mean. Append new kinds at the end.
std::vector<T_Kind> vKinds() {
    std::vector<T_Kind> v;
    v.push_back({"day", "HIS\\DAY\\2\\3\\2330", false, false,
                 [](const T_Days& d) {
                     DayHisFile f(false);
                     ASSERT_TRUE(f.bOpen(kId.c_str()));
                     for (int i : d) {
                         DayRecord46 r{};
                         // The day file's key is the day itself in 16 bits, hence the divisor 1
                         // when reading.
                         r.m_Key = static_cast<int16_t>(i);
                         r.m_aValue[0] = r.m_aValue[1] = r.m_aValue[2] = r.m_aValue[3] = 100;
                         ASSERT_EQ(1, f.iWrite(r));
                     }
                 },
                 [] {
                     DayHisFile f(true);
                     // The result of opening is handed on, so that a file that fails to open is
                     // not mistaken for one without records.
                     const bool b = f.bOpen(kId.c_str());
                     return oHisDays(f, b, 1);
                 },
                 [](C_DeleteExpiredHistoryData& o) { o.vTrimHistoryFiles("上市"); }});
    v.push_back({"5-minute", "HIS\\MIN5\\2\\3\\2330", false, false,
                 [](const T_Days& d) {
                     MinHisFile f(false);
                     ASSERT_TRUE(f.bOpen(kId.c_str(), true));
                     for (int i : d) {
                         MinRecord32 r{};
                         // The key counts minutes: 1440 for each day plus 600, ten hours into the
                         // day. One record per day lets the same day lists serve for this kind
                         // too.
                         r.m_Key = i * 1440 + 600;
                         r.m_aValue[0] = r.m_aValue[1] = r.m_aValue[2] = r.m_aValue[3] = 100;
                         ASSERT_EQ(1, f.iWrite(r));
                     }
                 },
                 [] {
                     MinHisFile f(true);
                     const bool b = f.bOpen(kId.c_str(), true);
                     return oHisDays(f, b, 1440);
                 },
                 [](C_DeleteExpiredHistoryData& o) { o.vTrimHistoryFiles("上市"); }});
    v.push_back({"big-volume", "HIS\\DD4\\DAY\\2\\3\\2330.DD4", false, false,
                 [](const T_Days& d) {
                     BigVolDayHisFile f(false);
                     ASSERT_TRUE(f.bOpen(kId.c_str()));
                     for (int i : d) {
                         BigVolDayHisFile::RecordType r{};
                         r.m_Key = static_cast<int16_t>(i);
                         r.m_aValue[0] = 1.5f;
                         ASSERT_EQ(1, f.iWrite(r));
                     }
                 },
                 [] {
                     BigVolDayHisFile f(true);
                     const bool b = f.bOpen(kId.c_str());
                     return oHisDays(f, b, 1);
                 },
                 [](C_DeleteExpiredHistoryData& o) { o.vTrimBigVolumeFiles("上市"); }});
    v.push_back({"margin", "YLOAN\\2330.TOI", true, true, vWriteRing<C_FILE_OI, T_OIRecord>,
                 [] { return oRingDays<C_FILE_OI>("YLOAN\\2330.TOI"); },
                 [](C_DeleteExpiredHistoryData& o) { o.vTrimMarginFiles("上市", "YLOAN\\", ".TOI"); }});
    v.push_back({"foreign", "TWF\\2330.TWF", true, true, vWriteRing<C_FILE_TWF, T_TWFInput>,
                 [] { return oRingDays<C_FILE_TWF>("TWF\\2330.TWF"); },
                 [](C_DeleteExpiredHistoryData& o) { o.vTrimForeignFiles("上市", "TWF\\", ".TWF"); }});
    v.push_back({"depository", "GHR\\2330.GHR", true, true, vWriteRing<C_FILE_GHR, T_GHRRecord>,
                 [] { return oRingDays<C_FILE_GHR>("GHR\\2330.GHR"); },
                 [](C_DeleteExpiredHistoryData& o) { o.vTrimDepositoryFiles("上市", "GHR\\", ".GHR"); }});
    // This writer takes raw bytes and the day as a separate argument, so it cannot use vWriteRing,
    // but the common ring reader still fits.
    v.push_back({"other", "OTHER\\2330.OTH", true, true,
                 [](const T_Days& d) {
                     C_FILE_OTHER f;
                     const std::vector<uint8_t> r(C_FILE_OTHER::kRecordSize, 7);
                     for (int i : d) ASSERT_TRUE(f.bAppend(kId.c_str(), r.data(), i)) << i;
                 },
                 [] { return oRingDays<C_FILE_OTHER>("OTHER\\2330.OTH"); },
                 [](C_DeleteExpiredHistoryData& o) { o.vTrimOtherFiles("上市", "OTHER\\", ".OTH"); }});
    v.push_back({"price-volume", "His\\PQL\\2\\3\\2330", false, true,
                 [](const T_Days& d) {
                     PQHisFile f(kId);
                     // Each day gets a single item with the day as its first value. The writer
                     // object ends with the lambda, before a reader opens the file.
                     for (int i : d) f.putDayPQ(i, std::vector<T_PQ_ITEM>{{i, 1}});
                 },
                 []() -> std::optional<T_Days> {
                     if (!N_Platform::bPathExists("His\\PQL\\2\\3\\2330")) return std::nullopt;
                     PQHisFile f(kId, PQHisFile::READER);
                     // A damaged file counts as unreadable, so a cut that left one behind would
                     // fail the test instead of passing with fewer days.
                     if (!f.bIsValid() || f.bIsDamaged()) return std::nullopt;
                     T_Days d;
                     for (int i = 0; i < f.iGetDayCount(); ++i) d.push_back(f.iGetDay(i));
                     return d;
                 },
                 [](C_DeleteExpiredHistoryData& o) { o.vTrimPriceVolumeFiles("上市", "His\\PQL\\"); }});
    // A ring like the four above, yet it stays as an empty file when all its records are older.
    v.push_back({"institutional", "JP\\2330.JP", true, false,
                 [](const T_Days& d) {
                     // As the download converts a day: one accessor per record.
                     const C_CommodityFilePath oPath("JP", ".JP");
                     for (int i : d) {
                         // The accessor is opened and closed for each record, so the ring's state
                         // has to survive in the file from one day to the next.
                         C_FileArrAccessor<T_JP_DATA, short> a(oPath.szGetPath(kId, 255),
                                                               static_cast<uint16_t>(iRingCapacity("JP_HIS")));
                         ASSERT_TRUE(a.bWrite(T_JP_DATA{static_cast<int16_t>(i), i, 2, 3}));
                         a.vClose();
                     }
                 },
                 []() -> std::optional<T_Days> {
                     if (!N_Platform::bPathExists("JP\\2330.JP")) return std::nullopt;
                     return oJpDays("JP\\2330.JP");
                 },
                 [](C_DeleteExpiredHistoryData& o) { o.vTrimJpFiles("上市"); }});
    return v;
}

class ExpiredTrimTest : public C_HisCheckTest {
protected:
    void SetUp() override {
        C_HisCheckTest::SetUp();
        // Five slots hold the four days of the ordinary cases in full, while eight days overflow
        // them by three.
        m_settings.m_map = {{"OI_HIS", 5}, {"TWF_HIS", 5}, {"GHR_HIS", 5}, {"OTH_HIS", 5}, {"JP_HIS", 5}};
        vSetHisSettings(&m_settings);
        // The institutional cut reaches its file code through this hook, so it has to be set
        // before vTrimJpFiles is called.
        vSetJpFileTrim(&iTrimJpRecordFile);
    }
    void TearDown() override {
        // Both globals are cleared before the fixture goes, as one of them points to its member
        // m_settings.
        vSetJpFileTrim(nullptr);
        vSetHisSettings(nullptr);
        C_HisCheckTest::TearDown();
    }
    // A member and not a local of SetUp, because its address stays registered for the whole test.
    his_test::C_FakeSettings m_settings;
};

TEST_F(ExpiredTrimTest, EachCutKeepsTheDaysFromTheEffectiveDayThroughItsWriter) {
    const int B = iDayOf(2015, 6, 1);
    // B + 2 is left out on purpose. An effective day there falls between two records and keeps B +
    // 3 and B + 4; B + 3 itself keeps the same two, which shows that the effective day is
    // included.
    const T_Days kFour = {B, B + 1, B + 3, B + 4};
    // KEEP_FROM expects the days from the effective day on, UNCHANGED the same bytes as before,
    // and ALL_OLDER a deleted or an emptied file, depending on the kind.
    enum E_Expect { KEEP_FROM, UNCHANGED, ALL_OLDER };
    struct T_Case {
        const char* pszName;
        T_Days vWritten;
        int iEffective;
        E_Expect eExpect;
        bool bRingOnly;
        bool bDamage;
    } const kCases[] = {
        {"inside", kFour, B + 2, KEEP_FROM, false, false},
        {"on a record", kFour, B + 3, KEEP_FROM, false, false},
        {"before every record", kFour, B - 10, UNCHANGED, false, false},
        {"after every record", kFour, B + 10, ALL_OLDER, false, false},
        // Eight days through a ring of five: the oldest three have gone and
        // the ring's start is no longer its first slot.
        {"wrapped ring", {B, B + 1, B + 2, B + 3, B + 4, B + 5, B + 6, B + 7}, B + 5, KEEP_FROM, true, false},
        {"damaged tail", kFour, B + 2, UNCHANGED, false, true},
    };
    // TQ_TRIM_SEEDS=<folder> writes each case's input as a seed of the fuzz
    // target of the cuts: the kind's index, the effective day, the file.
    const char* pszSeeds = std::getenv("TQ_TRIM_SEEDS");
    const std::vector<T_Kind> vAll = vKinds();
    for (size_t uKind = 0; uKind < vAll.size(); ++uKind) {
        const T_Kind& k = vAll[uKind];
        for (const T_Case& c : kCases) {
            if (c.bRingOnly && !k.bRing) continue;
            SCOPED_TRACE(std::string(k.pszName) + ", " + c.pszName);
            // A new root for each case keeps files of the previous one out, since all of them use
            // the same id. The trace is cleared for the same reason: an older line could satisfy
            // the check for 未裁切.
            vRemoveRoot();
            vMakeRoot();
            vTraceLines().clear();
            k.fnWrite(c.vWritten);
            const std::optional<T_Days> oWritten = k.fnRead();
            ASSERT_TRUE(oWritten.has_value());
            // The expectation starts from what the file really holds, because a wrapped ring has
            // already lost its oldest days.
            T_Days vHeld = *oWritten;
            ASSERT_FALSE(vHeld.empty());
            if (!c.bRingOnly) EXPECT_EQ(c.vWritten, vHeld);
            // The damage comes after the days were read and before the bytes are taken, so the
            // damaged file is the reference for "unchanged".
            if (c.bDamage) vCutTail(k.sPath, 3);
            const std::string sBefore = sBytes(k.sPath);
            if (pszSeeds) {
                std::string sName = std::string(k.pszName) + "-" + c.pszName;
                // Spaces become dashes, so "day" with "on a record" gives seed-day-on-a-record.
                std::replace(sName.begin(), sName.end(), ' ', '-');
                std::ofstream out(std::string(pszSeeds) + "/seed-" + sName, std::ios::binary);
                // The seed is one byte of kind index, two bytes of effective day in the machine's
                // byte order, then the file as it is before the cut.
                const int16_t sDay = static_cast<int16_t>(c.iEffective);
                out.put(static_cast<char>(uKind)).write(reinterpret_cast<const char*>(&sDay), 2) << sBefore;
            }

            C_DeleteExpiredHistoryData o;
            // The map leads from the market to the id to the effective day; the market must be the
            // one the cuts are called with.
            o.m_mapEffectiveDays = {{"上市", {{kId, c.iEffective}}}};
            k.fnTrim(o);

            // For the damaged case this may well be missing; that branch compares bytes and does
            // not use it.
            const std::optional<T_Days> oAfter = k.fnRead();
            switch (c.eExpect) {
            case UNCHANGED:
                EXPECT_EQ(sBefore, sBytes(k.sPath)) << "left byte for byte";
                if (c.bDamage) EXPECT_TRUE(bTracedPart("未裁切")) << "a file left whole is traced";
                break;
            case ALL_OLDER:
                if (k.bGoesWhenAllOlder) {
                    EXPECT_FALSE(oAfter.has_value()) << "the file goes";
                    EXPECT_FALSE(N_Platform::bPathExists(k.sPath));
                } else {
                    ASSERT_TRUE(oAfter.has_value()) << "the file stays, readable";
                    EXPECT_EQ(T_Days{}, *oAfter);
                }
                break;
            case KEEP_FROM: {
                T_Days vKeep;
                // In the wrapped case the ring holds B + 3 to B + 7, and the effective day B + 5
                // leaves B + 5, B + 6 and B + 7.
                for (int d : vHeld)
                    if (d >= c.iEffective) vKeep.push_back(d);
                // Guards the table itself: a case that keeps nothing belongs under ALL_OLDER.
                ASSERT_FALSE(vKeep.empty());
                ASSERT_TRUE(oAfter.has_value()) << "the file still reads";
                EXPECT_EQ(vKeep, *oAfter);
                break;
            }
            }
        }
    }
}

// Institutional days before 1970 are negative and stay, as do the days from
// the effective day; a stock of fewer than four characters is not cut.
TEST_F(ExpiredTrimTest, InstitutionalCutKeepsNegativeDaysAndSkipsShortIds) {
    const int B = iDayOf(2015, 6, 1);
    const C_CommodityFilePath oPath("JP", ".JP");
    for (const char* psz : {"2330", "233"}) {
        // A day older than the ring's first goes in before it.
        for (int d : {B - 1, B, B + 2, -5}) {
            // With room for 50 records the four days cannot wrap, so a missing day was removed by
            // the cut and not by the ring.
            C_FileArrAccessor<T_JP_DATA, short> a(oPath.szGetPath(psz, 255), 50);
            ASSERT_TRUE(a.bWrite(T_JP_DATA{static_cast<int16_t>(d), d, 0, 0}));
            a.vClose();
        }
    }
    const std::string sShort = sBytes("JP\\233.JP");
    C_DeleteExpiredHistoryData o;
    // Both ids get an effective day, so the short one is passed over for its length and not for
    // lack of an entry.
    o.m_mapEffectiveDays = {{"上市", {{"2330", B}, {"233", B}}}};
    o.vTrimJpFiles("上市");
    const std::optional<T_Days> d = oJpDays("JP\\2330.JP");
    ASSERT_TRUE(d.has_value());
    // The writer puts a negative day where its key orders it.
    T_Days vExpect = {-5, B, B + 2};
    // B - 1 is older than B and goes; -5 is older still, but stays because it is negative.
    EXPECT_EQ(vExpect, *d);
    // The short id's file also holds B - 1, which a cut would have removed, so equal bytes show
    // that it was skipped.
    EXPECT_EQ(sShort, sBytes("JP\\233.JP"));
}

}  // namespace
