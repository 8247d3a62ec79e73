/*
 * Checks a sorted, fixed-record history file by comparing its exact bytes on disk with hand-built
 * ones. The tests rely on one layout: a 4-byte header size, then a header body with record size
 * and record count, then the records in key order. A typical test writes raw bytes, opens them as
 * reader or writer, calls the read, search or write methods, and then looks at the returned values
 * and at the file itself. Pauses and trace messages are taken from the test support code. Tests
 * that need a full disk run the write in a child process under a file size limit.
 */
#include "history/HistoryFile.h"

#include "support/HisTestUtil.h"

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <random>
#include <set>

namespace {

using his_test::C_Bytes;
using DayRec = KIV::CommonRecord<short, 11>;
using DayFile = KIV::HistoryFile<DayRec>;
using MinRec = KIV::CommonRecord<long, 7>;
using MinFile = KIV::HistoryFile<MinRec>;

// Relative name, shared by most tests; the fixture decides which folder it lands in, so sNative()
// is needed wherever the file system is called directly.
const char* const kPath = "t.his";

// A value of 0 means "use key * 10", so tDay(20) carries 200 and a test can tell from the value
// which key a record was made for. The last value sits in bytes 42 to 45 of the 46 and is fixed,
// which shows whether the tail of a record survived.
DayRec tDay(int iKey, uint32_t uValue = 0) {
    DayRec r;
    r.m_Key = static_cast<int16_t>(iKey);
    r.m_aValue[0] = uValue ? uValue : static_cast<uint32_t>(iKey) * 10;
    r.m_aValue[10] = 0xA0A0A0A0u;
    return r;
}

// Encodes the records as a file with another record size would hold them. Size 42 cuts off the
// last value of each record; size 50 adds four zero bytes after each one. The order of the keys is
// kept as given, not sorted.
std::string sDayBytes(const std::vector<int>& vKeys, uint32_t uSize = 46) {
    C_Bytes b;
    for (int k : vKeys) {
        DayRec r = tDay(k);
        b.raw(&r, std::min<uint32_t>(uSize, 46));
        if (uSize > 46) b.zeros(uSize - 46);
    }
    return b.str();
}

// Both helpers go around HistoryFile, one building the file and the other decoding it, so that an
// error in the class cannot cancel itself out between its own write and its own read.
class HistoryFileTest : public his_test::C_HisDirTest {
protected:
    void vMakeDayFile(const std::vector<int>& vKeys) {
        vWrite(kPath, sHeader(8, 46, static_cast<uint32_t>(vKeys.size())) + sDayBytes(vKeys));
    }
    // Returns the keys in file order. The loop is bounded by the file length as well as by the
    // count, so a header that claims too many records fails the check below without a read past
    // the end of the string.
    std::vector<int> vKeysOnDisk() {
        std::string s = sRead(kPath);
        uint32_t uCount = 0;
        std::memcpy(&uCount, s.data() + 8, 4);
        // EXPECT and not ASSERT: the fatal form returns without a value, which a function
        // returning a vector cannot do.
        EXPECT_EQ(12 + uCount * 46u, s.size()) << "file length must match its header";
        std::vector<int> v;
        for (uint32_t i = 0; i < uCount && 12 + (i + 1) * 46 <= s.size(); ++i) {
            int16_t k;
            std::memcpy(&k, s.data() + 12 + i * 46, 2);
            v.push_back(k);
        }
        return v;
    }
};

TEST_F(HistoryFileTest, MissingOrEmptyFileBecomesAnEmptyCurrentFileForReadersAndWriters) {
    // Neither holds a record: either open starts the file with an empty
    // header and reads nothing.
    for (const char* pszBefore : {static_cast<const char*>(nullptr), ""}) {
        for (bool bReadOnly : {true, false}) {
            SCOPED_TRACE(std::string(pszBefore ? "empty file" : "no file") + (bReadOnly ? ", reader" : ", writer"));
            // The round before left a 12-byte file here, which would be neither missing nor empty.
            std::filesystem::remove(sNative(kPath));
            if (pszBefore) vWrite(kPath, pszBefore);
            DayFile f;
            ASSERT_TRUE(f.bOpen(kPath, bReadOnly));
            // Spelled out field by field, so this check also pins the three header words without
            // leaning on sHeader.
            EXPECT_EQ(C_Bytes().u32(8).u32(46).u32(0).str(), sRead(kPath));
            EXPECT_EQ(0u, f.m_iRecordCount);
            EXPECT_FALSE(f.m_bDirty);
            DayRec buf[4];
            EXPECT_EQ(0, f.iReadRecords(buf, 4));
        }
    }
    KIV::HistoryFile<KIV::WMIndexRecord> wm;
    ASSERT_TRUE(wm.bOpen("wm.his", true));
    // 110 is three 16-bit fields and 26 values of four bytes: 6 + 104.
    EXPECT_EQ(C_Bytes().u32(8).u32(110).u32(0).str(), sRead("wm.his"));
}

TEST_F(HistoryFileTest, CreationWithoutFolderFailsQuietly) {
    DayFile f;
    // An open makes a file but never the folder above it.
    EXPECT_FALSE(f.bOpen("NOFOLDER\\t.his", false));
    EXPECT_FALSE(f.bOpen(nullptr, false));
    EXPECT_FALSE(bExists("NOFOLDER"));
}

// What an open does with a damaged file, per mode. A reader never changes
// a file that holds bytes (a 0-byte one holds nothing and starts anew); a
// writer repairs what it can and keeps whole records.
struct T_DamageCase {
    const char* pszName;
    std::string sBytes;
    bool bReadOnly;
    bool bOpens;
    std::string sAfter;        // expected file bytes; empty: unchanged
    // This count and the flag below are compared only for cases that open.
    uint32_t uCount;
    bool bDirty;
    // Text that must occur somewhere in one of the traces; null means traces are not looked at,
    // not that there must be none.
    const char* pszTrace;
};

TEST_F(HistoryFileTest, DamagedFilesAreReportedAndOnlyWritersRepair) {
    const std::string sEmpty = sHeader(8, 46, 0);
    const std::string sTwo = sHeader(8, 46, 2) + sDayBytes({3, 4});
    const std::string sThree = sHeader(8, 46, 3) + sDayBytes({3, 4, 5});
    // The length is given because the text holds zero bytes and would otherwise end after the
    // first byte.
    const std::string sThreeBytes("\x08\x00\x00", 3);
    // The usable count is the smaller of the header's count and the whole records present. With
    // count 3 and 107 bytes, (107 - 12) / 46 gives 2 and 3 bytes are left over: a reader sees 2
    // records, a writer also cuts the file to 104 bytes. A file too short for its first word, or
    // with header size 0, is refused even to a writer, while a cut-off header body or a record
    // size of 0 makes a writer start over empty. The dirty flag is set only in the case with
    // header size 12.
    const std::vector<T_DamageCase> vCases = {
        {"zero bytes, reader", "", true, true, sEmpty, 0, false, nullptr},
        {"zero bytes, writer", "", false, true, sEmpty, 0, false, nullptr},
        {"three bytes, reader", sThreeBytes, true, false, "", 0, false, "讀歷史檔頭大小有誤 t.his"},
        {"three bytes, writer", sThreeBytes, false, false, "", 0, false, "[ERROR]檔案[t.his]內容錯誤[3]<=[12]"},
        {"header size 0", sHeader(0, 46, 0), false, false, "", 0, false, "讀歷史檔頭大小有誤"},
        {"ten bytes, reader", sHeader(8, 46, 0).substr(0, 10), true, false, "", 0, false, "讀歷史檔頭資訊有誤 t.his"},
        {"ten bytes, writer", sHeader(8, 46, 0).substr(0, 10), false, true, sEmpty, 0, false, "讀歷史檔頭資訊有誤 t.his"},
        {"header size 12, reader", sHeader(12, 46, 1) + sDayBytes({1}), true, false, "", 0, false, "讀歷史檔頭資訊有誤"},
        {"header size 12, writer", sHeader(12, 46, 1) + sDayBytes({1}), false, true, sEmpty, 0, true, "m_dwHeaderSize[12]"},
        {"one byte too long, reader", sTwo + "x", true, true, "", 2, false, "歷史檔案大小有誤2 t.his"},
        {"one byte too long, writer", sTwo + "x", false, true, sTwo, 2, false, "歷史檔案大小有誤2 t.his"},
        {"count above records, reader", sHeader(8, 46, 3) + sDayBytes({3, 4}) + "abc", true, true, "", 2, false,
         "歷史檔案大小有誤2"},
        {"count above records, writer", sHeader(8, 46, 3) + sDayBytes({3, 4}) + "abc", false, true, sTwo, 2, false,
         "歷史檔案大小有誤2"},
        {"record beyond count, writer", sThree.substr(0, 8) + C_Bytes().u32(2).str() + sThree.substr(12), false, true,
         sTwo, 2, false, "歷史檔案大小有誤2"},
        {"record size 0, reader", sHeader(8, 0, 1) + "zz", true, false, "", 0, false, "歷史檔案大小有誤2"},
        {"record size 0, writer", sHeader(8, 0, 1) + "zz", false, true, sEmpty, 0, false, "歷史檔案大小有誤2"},
        {"empty file of record size 0, reader", sHeader(8, 0, 0), true, false, "", 0, false, "歷史檔案大小有誤2"},
        {"empty file of record size 0, writer", sHeader(8, 0, 0), false, true, sEmpty, 0, false, "歷史檔案大小有誤2"},
        {"empty file of huge records, reader", sHeader(8, 0x7FFFFFFF, 0), true, true, "", 0, false, nullptr},
        // A count times a size beyond 63 bits: compared without overflow.
        {"huge count of huge records, reader", sHeader(8, 0xFFFFFFFF, 0xFFFFFFFF) + "abc", true, true, "", 0, false,
         "歷史檔案大小有誤2"},
        {"huge count of huge records, writer", sHeader(8, 0xFFFFFFFF, 0xFFFFFFFF) + "abc", false, true,
         sHeader(8, 0xFFFFFFFF, 0), 0, false, "歷史檔案大小有誤2"},
    };
    for (const auto& c : vCases) {
        SCOPED_TRACE(c.pszName);
        vWrite(kPath, c.sBytes);
        vTraces();
        DayFile f;
        EXPECT_EQ(c.bOpens, f.bOpen(kPath, c.bReadOnly));
        EXPECT_EQ(c.sAfter.empty() ? c.sBytes : c.sAfter, sRead(kPath));
        if (c.bOpens) {
            EXPECT_EQ(c.uCount, f.m_iRecordCount);
            EXPECT_EQ(c.bDirty, f.m_bDirty);
            // Room for more records than any case holds, so the returned number shows that the
            // read stops at the stored count.
            std::vector<DayRec> v(8);
            EXPECT_EQ(static_cast<int>(c.uCount), f.iRead(0, v.data(), 8));
        }
        if (c.pszTrace) {
            auto v = vTraces();
            bool bHit = false;
            for (auto& s : v) bHit = bHit || s.find(c.pszTrace) != std::string::npos;
            EXPECT_TRUE(bHit) << ::testing::PrintToString(v);
        }
    }
}

TEST_F(HistoryFileTest, DirtyFlagClearsOnCloseAndNextOpen) {
    // Header size 12 is the damage that makes a writer start over and set the flag.
    vWrite(kPath, sHeader(12, 46, 0) + "abcd");
    DayFile f;
    ASSERT_TRUE(f.bOpen(kPath, false));
    EXPECT_TRUE(f.m_bDirty);
    // Opened again on the same object with no vClose() between. The first open already left a
    // current file, so the flag must not carry over from it.
    ASSERT_TRUE(f.bOpen(kPath, false));
    EXPECT_FALSE(f.m_bDirty);
}

TEST_F(HistoryFileTest, OlderShortRecordsAreWidenedOnlyByWriters) {
    // 42-byte records, which lack the last value: 12 + 2 * 42 = 96 bytes in all.
    const std::string sOld = sHeader(8, 42, 2) + sDayBytes({7, 9}, 42);
    vWrite(kPath, sOld);
    {
        // The block ends the reader's life before the writer opens the same file.
        DayFile f;
        ASSERT_TRUE(f.bOpen(kPath, true));
        EXPECT_EQ(42u, f.m_iRecordSize);
        DayRec buf[2];
        // A fill that differs from both zero and the stored data shows which bytes the read leaves
        // alone.
        std::memset(static_cast<void*>(buf), 0xEE, sizeof(buf));
        ASSERT_EQ(2, f.iReadRecords(buf, 2));
        // Stored records are 42 bytes apart but must land 46 apart in the buffer; a plain block
        // read would put the second key in the wrong place. The unary plus makes a copy, since a
        // field of a packed record cannot be bound to the reference that EXPECT_EQ takes.
        EXPECT_EQ(9, +buf[1].m_Key);
        EXPECT_EQ(90u, +buf[1].m_aValue[0]);
        EXPECT_EQ(0xEEEEEEEEu, +buf[1].m_aValue[10]) << "bytes past the stored size keep the caller's";
    }
    EXPECT_EQ(sOld, sRead(kPath));

    DayFile w;
    ASSERT_TRUE(w.bOpen(kPath, false));
    EXPECT_EQ(46u, w.m_iRecordSize);
    C_Bytes expected;
    expected.text(sHeader(8, 46, 2));
    // The four new zero bytes belong after each record, not at the end of the file. The file grows
    // from 96 to 104 bytes, so the second record also moves.
    for (int k : {7, 9}) expected.text(sDayBytes({k}, 42)).zeros(4);
    EXPECT_EQ(expected.str(), sRead(kPath));
}

// Old headers: the header body held only the first header-size bytes.
TEST_F(HistoryFileTest, OlderShortHeadersAreRewrittenAsCurrent) {
    struct T_Case {
        const char* pszName;
        std::string sBytes;
        std::string sAfter;
    };
    // Records start at 4 + header size. With header size 4 there is no count at all, which is
    // taken as 0. With header size 6 the count has 16 bits and records start at byte 10, so a
    // rewrite to the current header moves them two bytes on to byte 12; the last case has to move
    // and widen at once.
    const std::vector<T_Case> vCases = {
        {"header 4, no count", C_Bytes().u32(4).u32(46).str(), sHeader(8, 46, 0)},
        {"empty file of short records", sHeader(8, 42, 0), sHeader(8, 46, 0)},
        {"header 6, 16-bit count", C_Bytes().u32(6).u32(46).u16(2).str() + sDayBytes({1, 2}),
         sHeader(8, 46, 2) + sDayBytes({1, 2})},
        {"header 6 and short records", C_Bytes().u32(6).u32(42).u16(1).str() + sDayBytes({5}, 42),
         sHeader(8, 46, 1) + sDayBytes({5}, 42) + std::string(4, '\0')},
    };
    for (const auto& c : vCases) {
        SCOPED_TRACE(c.pszName);
        vWrite(kPath, c.sBytes);
        {
            // The reader goes first, on the same bytes the writer will rewrite, and must leave
            // them as they are.
            DayFile r;
            ASSERT_TRUE(r.bOpen(kPath, true));
            EXPECT_EQ(c.sBytes, sRead(kPath));
        }
        DayFile f;
        ASSERT_TRUE(f.bOpen(kPath, false));
        EXPECT_EQ(8u, f.m_dwHeaderSize);
        EXPECT_EQ(c.sAfter, sRead(kPath));
    }
}

TEST_F(HistoryFileTest, LongerStoredRecordsAreKeptAndConverted) {
    // A stored size above 46 is not narrowed, as that would drop data the program does not know.
    // The new record is padded with zeros to 50 bytes on the way in, and reads hand back the first
    // 46 bytes.
    vWrite(kPath, sHeader(8, 50, 2) + sDayBytes({1, 3}, 50));
    DayFile f;
    ASSERT_TRUE(f.bOpen(kPath, false));
    EXPECT_EQ(50u, f.m_iRecordSize);
    ASSERT_EQ(1, f.iWrite(tDay(2)));
    EXPECT_EQ(sHeader(8, 50, 3) + sDayBytes({1, 2, 3}, 50), sRead(kPath));
    DayRec buf[3];
    ASSERT_EQ(3, f.iRead(0, buf, 3));
    EXPECT_EQ(20u, +buf[1].m_aValue[0]);
}

TEST_F(HistoryFileTest, FindDateOnThreeKeys) {
    vMakeDayFile({10, 20, 30});
    DayFile f;
    ASSERT_TRUE(f.bOpen(kPath, true));
    // On a miss the index is where the key would have to be inserted: 25 gives 2, between 20 and
    // 30, and 35 gives 3, which equals the record count and means append.
    struct T_Case {
        int iKey;
        bool bFound;
        uint32_t uIndex;
    };
    for (const auto& c : std::vector<T_Case>{{20, true, 1}, {25, false, 2}, {5, false, 0}, {35, false, 3}, {10, true, 0},
                                             {30, true, 2}, {-5, false, 0}}) {
        // 99 is no possible answer, so a search that leaves the index unset on a miss is noticed.
        uint32_t uIndex = 99;
        EXPECT_EQ(c.bFound, f.bFindDate(c.iKey, uIndex)) << c.iKey;
        EXPECT_EQ(c.uIndex, uIndex) << c.iKey;
    }
    DayFile empty;
    ASSERT_TRUE(empty.bOpen("e.his", false));
    uint32_t uIndex = 99;
    EXPECT_FALSE(empty.bFindDate(1, uIndex));
    EXPECT_EQ(0u, uIndex);
}

// The interpolation search must agree with a plain lower bound on any
// sorted file, including keys spread over the whole 16- and 32-bit ranges.
template <class File, class Rec>
void vCompareWithLowerBound(const std::string& sRoot, const std::string& sPath, int64_t llMin, int64_t llMax,
                            unsigned uSeed) {
    // A fixed seed gives the same keys and probes on each run, so a failing round can be repeated.
    std::mt19937 rng(uSeed);
    for (int iRound = 0; iRound < 12; ++iRound) {
        std::uniform_int_distribution<int> nDist(1, 300);
        std::set<int64_t> keys;
        int n = nDist(rng);
        int64_t llLo = llMin, llHi = llMax;
        // Every third round draws n keys from n * 3 + 1 neighbouring values, for example 100 keys
        // out of 301. The range stays larger than n, so the loop that collects distinct keys can
        // finish.
        if (iRound % 3 == 1) llHi = llLo + n * 3;  // dense
        std::uniform_int_distribution<int64_t> kDist(llLo, llHi);
        while (static_cast<int>(keys.size()) < n) keys.insert(kDist(rng));
        // The set has already sorted the keys and dropped repeats, which std::lower_bound and the
        // search both count on.
        std::vector<int64_t> vKeys(keys.begin(), keys.end());
        std::vector<Rec> vRecs(vKeys.size());
        for (size_t i = 0; i < vKeys.size(); ++i) vRecs[i].m_Key = static_cast<typename Rec::KeyType>(vKeys[i]);
        // Without this the next open would find the records of the round before.
        std::filesystem::remove(std::filesystem::path(sRoot) / sPath);
        File f;
        ASSERT_TRUE(f.bOpen(sPath.c_str(), false));
        ASSERT_EQ(static_cast<int>(vRecs.size()), f.iWriteRecords(vRecs.data(), vRecs.size(), sizeof(Rec)) ? static_cast<int>(vRecs.size()) : 0);
        // iWriteRecords() is used here as a raw write at the position the open left, so the count
        // is set by hand and stored in the header before the search starts.
        f.m_iRecordCount = static_cast<uint32_t>(vRecs.size());
        f.vWriteHeader();
        std::vector<int64_t> vProbes = {llMin, llMax};
        // The neighbours of a key are where an index is most easily off by one.
        for (int64_t k : vKeys) vProbes.insert(vProbes.end(), {k - 1, k, k + 1});
        for (int i = 0; i < 50; ++i) vProbes.push_back(kDist(rng));
        for (int64_t p : vProbes) {
            // A neighbour of an end key can fall outside the key range: -32768 - 1 does not fit a
            // 16-bit key.
            if (p < llMin || p > llMax) continue;
            auto it = std::lower_bound(vKeys.begin(), vKeys.end(), p);
            uint32_t uIndex = 0;
            bool bFound = f.bFindDate(static_cast<int>(p), uIndex);
            ASSERT_EQ(static_cast<uint32_t>(it - vKeys.begin()), uIndex) << "key " << p << " round " << iRound;
            ASSERT_EQ(it != vKeys.end() && *it == p, bFound) << "key " << p;
        }
    }
}

TEST_F(HistoryFileTest, FindDateEqualsLowerBoundOnSortedFiles) {
    vCompareWithLowerBound<DayFile, DayRec>(m_sRoot, "d.his", -32768, 32767, 7u);
    // The range stops one short at both ends, so the two extreme 32-bit values are neither keys
    // nor probes.
    vCompareWithLowerBound<MinFile, MinRec>(m_sRoot, "m.his", INT32_MIN + 1, INT32_MAX - 1, 11u);
}

TEST_F(HistoryFileTest, FindDateOnForeignFilesStaysInRange) {
    // Repeated and unsorted keys, for which there is no single right index. In {5, 5, 5, 5} the
    // first and last key are equal, so the key span that an interpolation divides by is 0.
    const std::vector<std::vector<int>> vFiles = {{5, 5, 5, 5}, {1, 5, 5, 5, 9}, {9, 3, 7, 1, 8}, {4, 4}};
    for (const auto& vKeys : vFiles) {
        vMakeDayFile(vKeys);
        DayFile f;
        ASSERT_TRUE(f.bOpen(kPath, true));
        for (int iKey = -2; iKey <= 12; ++iKey) {
            uint32_t uIndex = 1000;
            bool bFound = f.bFindDate(iKey, uIndex);
            // What must still hold is weaker than for sorted files: the index never exceeds the
            // count, and a hit points at a record with that key. Which of several equal keys is
            // returned is left open.
            ASSERT_LE(uIndex, vKeys.size());
            if (bFound) {
                EXPECT_EQ(iKey, vKeys[uIndex]);
            }
        }
    }
}

TEST_F(HistoryFileTest, SingleRecordWritesKeepKeyOrder) {
    struct T_Case {
        const char* pszName;
        int iKey;
        std::vector<int> vAfter;
        // Index at which the written record is expected, used to read it back.
        size_t uChanged;
    };
    const std::vector<T_Case> vCases = {
        {"existing key overwritten", 20, {10, 20, 30}, 1},
        {"between keys inserted", 25, {10, 20, 25, 30}, 2},
        {"above last appended", 40, {10, 20, 30, 40}, 3},
        {"below first inserted", 5, {5, 10, 20, 30}, 0},
    };
    for (const auto& c : vCases) {
        SCOPED_TRACE(c.pszName);
        vMakeDayFile({10, 20, 30});
        DayFile f;
        ASSERT_TRUE(f.bOpen(kPath, false));
        // 777 is no multiple of 10, so it cannot be the default value of an old record.
        ASSERT_EQ(1, f.iWrite(tDay(c.iKey, 777)));
        EXPECT_EQ(c.vAfter, vKeysOnDisk());
        DayRec r;
        ASSERT_EQ(1, f.iRead(static_cast<uint32_t>(c.uChanged), &r, 1));
        EXPECT_EQ(777u, uint32_t{r.m_aValue[0]});
        EXPECT_EQ(c.vAfter.size(), f.m_iRecordCount);
    }
}

TEST_F(HistoryFileTest, RangeWritesReplaceTheirKeySpan) {
    struct T_Case {
        const char* pszName;
        std::vector<int> vBefore, vNew, vAfter;
    };
    // Stored keys from the first to the last new key give way to the new records, even those the
    // new set does not contain. Writing {10, 13} over 9 to 14 therefore removes 11 and 12 too, and
    // 6 records become 6 - 4 + 2 = 4.
    const std::vector<T_Case> vCases = {
        {"into the middle", {9, 10, 11, 13}, {10, 11, 12}, {9, 10, 11, 12, 13}},
        {"span drops keys it skips", {9, 10, 11, 12, 13, 14}, {10, 13}, {9, 10, 13, 14}},
        {"past the end", {1, 2}, {5, 6}, {1, 2, 5, 6}},
        {"over the tail", {1, 2, 3, 4}, {3, 7}, {1, 2, 3, 7}},
        {"before everything", {8, 9}, {1, 2}, {1, 2, 8, 9}},
        {"into an empty file", {}, {4, 5, 6}, {4, 5, 6}},
    };
    for (const auto& c : vCases) {
        SCOPED_TRACE(c.pszName);
        vMakeDayFile(c.vBefore);
        DayFile f;
        ASSERT_TRUE(f.bOpen(kPath, false));
        std::vector<DayRec> v;
        // New records carry 1000 + key and old ones 10 * key. With old keys up to 14 the old
        // values end at 140, so the two kinds cannot be confused.
        for (int k : c.vNew) v.push_back(tDay(k, 1000 + k));
        ASSERT_EQ(static_cast<int>(v.size()), f.iWrite(v.data(), v.size()));
        EXPECT_EQ(c.vAfter, vKeysOnDisk());
        std::vector<DayRec> vRead(c.vAfter.size());
        ASSERT_EQ(static_cast<int>(vRead.size()), f.iRead(0, vRead.data(), vRead.size()));
        for (const auto& r : vRead) {
            bool bNew = std::find(c.vNew.begin(), c.vNew.end(), r.m_Key) != c.vNew.end();
            EXPECT_EQ(bNew ? 1000u + r.m_Key : 10u * r.m_Key, uint32_t{r.m_aValue[0]}) << r.m_Key;
        }
    }
}

TEST_F(HistoryFileTest, KeepLimitDropsTheOldest) {
    std::vector<int> vKeys;
    for (int i = 0; i < 100; ++i) vKeys.push_back(100 + i);
    for (int iNew : {300, 150}) {
        SCOPED_TRACE(iNew);
        vMakeDayFile(vKeys);
        DayFile f;
        // Set before the open, as is the read window in the next test.
        f.m_iKeepLimit = 100;
        ASSERT_TRUE(f.bOpen(kPath, false));
        ASSERT_EQ(1, f.iWrite(tDay(iNew == 150 ? 1150 : iNew)));
        auto vAfter = vKeysOnDisk();
        ASSERT_EQ(100u, vAfter.size());
        // The file was full with keys 100 to 199. Both rounds append a higher key, so the record
        // that goes is key 100 and not the new one.
        EXPECT_EQ(101, vAfter.front());
        EXPECT_TRUE(std::is_sorted(vAfter.begin(), vAfter.end()));
    }
    vMakeDayFile({1, 2, 3});
    DayFile f;
    ASSERT_TRUE(f.bOpen(kPath, false));
    // Keeping 0 records is valid and leaves the bare 12-byte header.
    EXPECT_TRUE(f.bKeepLast(0));
    EXPECT_EQ(sHeader(8, 46, 0), sRead(kPath));
}

TEST_F(HistoryFileTest, ReadsByPositionWindowAndEnd) {
    std::vector<int> vKeys = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    vMakeDayFile(vKeys);
    DayFile f;
    f.m_iReadWindow = 3;
    ASSERT_TRUE(f.bOpen(kPath, true));
    DayRec buf[12];
    // After the open the read position is at the start of the window: with 10 records and a window
    // of 3 that is key 8, and the buffer's room for 12 changes nothing.
    ASSERT_EQ(3, f.iReadRecords(buf, 12));
    EXPECT_EQ(8, +buf[0].m_Key);
    EXPECT_EQ(0, f.iRead(11, buf, 1));
    EXPECT_EQ(0, f.iRead(10, buf, 1)) << "index equal to the count";
    // iReadLast() does not go by the window. It returns what exists when asked for more, and the
    // result stays in ascending order, so the last two start with key 9.
    EXPECT_EQ(10, f.iReadLast(buf, 12));
    EXPECT_EQ(1, +buf[0].m_Key);
    EXPECT_EQ(2, f.iReadLast(buf, 2));
    EXPECT_EQ(9, +buf[0].m_Key);
}

TEST_F(HistoryFileTest, FirstAndLastKeys) {
    struct T_Case {
        std::vector<int> vKeys;
        bool bOk;
        int iFirst, iLast;
    };
    // Leading records with key 0 are skipped when the first key is looked for, so {0, 0, 5, 9}
    // starts at 5. If all keys are 0 the call still succeeds with 0 and 0. With no records it
    // fails, but sets both outputs to 0 in place of the -1 they came with.
    for (const auto& c : std::vector<T_Case>{{{0, 0, 5, 9}, true, 5, 9}, {{}, false, 0, 0}, {{7}, true, 7, 7},
                                             {{0, 0}, true, 0, 0}}) {
        vMakeDayFile(c.vKeys);
        DayFile f;
        ASSERT_TRUE(f.bOpen(kPath, true));
        int iFirst = -1, iLast = -1;
        EXPECT_EQ(c.bOk, f.bGetFirstLastDate(iFirst, iLast));
        EXPECT_EQ(c.iFirst, iFirst);
        EXPECT_EQ(c.iLast, iLast);
    }
}

TEST_F(HistoryFileTest, WritesOnReadOnlyOrClosedObjectsChangeNothing) {
    vMakeDayFile({10, 20, 30});
    const std::string sBefore = sRead(kPath);
    DayFile f;
    ASSERT_TRUE(f.bOpen(kPath, true));
    DayRec two[2] = {tDay(11), tDay(12)};
    EXPECT_EQ(0, f.iWrite(tDay(15)));
    EXPECT_EQ(0, f.iWrite(two, 2));
    EXPECT_FALSE(f.bWriteAt(0, tDay(10, 5)));
    EXPECT_FALSE(f.bInsertAt(0, tDay(1)));
    EXPECT_FALSE(f.bWriteRange(two, 2));
    EXPECT_FALSE(f.bKeepLast(1));
    EXPECT_EQ(0, f.iWriteRecords(two, 2, 46));
    // Returns nothing, so the byte comparison at the end is what shows that it wrote nothing.
    f.vWriteHeader();
    f.vClose();
    EXPECT_EQ(0, f.iWrite(tDay(15)));
    EXPECT_EQ(0, f.iReadRecords(two, 2));
    EXPECT_EQ(sBefore, sRead(kPath));
}

TEST_F(HistoryFileTest, InsertAtRefusesAGap) {
    vMakeDayFile({10});
    DayFile f;
    ASSERT_TRUE(f.bOpen(kPath, false));
    // With one record stored, index 2 would leave slot 1 without a record. An index equal to the
    // count is the last one allowed and appends.
    EXPECT_FALSE(f.bInsertAt(2, tDay(30)));
    EXPECT_TRUE(f.bInsertAt(1, tDay(20)));
    EXPECT_EQ((std::vector<int>{10, 20}), vKeysOnDisk());
}

TEST_F(HistoryFileTest, DeleteWithRetry) {
    EXPECT_FALSE(bDeleteFileRetry("missing.his", 2));
    // The number counts retries after the first attempt, and a pause follows each failed attempt,
    // the last one included: 2 retries give 3 pauses, 0 retries give 1.
    EXPECT_EQ((std::vector<uint32_t>{50, 50, 50}), his_test::vSleeps());
    // The list of pauses keeps growing until it is cleared.
    his_test::vSleeps().clear();
    EXPECT_FALSE(bDeleteFileRetry("missing.his", 0));
    EXPECT_EQ((std::vector<uint32_t>{50}), his_test::vSleeps());
    his_test::vSleeps().clear();
    vWrite("HIS/x.his", "abc");
    // Backslash and letter case differ from the stored name on purpose; both must lead to the same
    // file.
    EXPECT_TRUE(bDeleteFileRetry("his\\X.HIS", 2));
    EXPECT_FALSE(bExists("HIS/x.his"));
    EXPECT_TRUE(his_test::vSleeps().empty());
}

// A writer makes a missing file at once; only an empty file is removed
// first (one attempt, which pauses when it fails).
TEST_F(HistoryFileTest, AWriterMakesAMissingFileWithoutAPause) {
    struct T_Case {
        const char* pszName;
        const char* pszBefore;
    } aCases[] = {{"no file", nullptr}, {"empty file", ""}};
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        std::filesystem::remove(sNative(kPath));
        if (c.pszBefore) vWrite(kPath, c.pszBefore);
        // Cleared after the setup, so that what is checked below comes from the open.
        his_test::vSleeps().clear();
        DayFile writer;
        ASSERT_TRUE(writer.bOpen(kPath, false));
        EXPECT_TRUE(his_test::vSleeps().empty());
        EXPECT_EQ(C_Bytes().u32(8).u32(46).u32(0).str(), sRead(kPath));
    }
}

TEST_F(HistoryFileTest, WriterOpenRetriesSixTimesThenTraces) {
    // A folder under the file's name makes each attempt to open it for writing fail, however often
    // it is tried.
    std::filesystem::create_directory(sNative("adir"));
    DayFile f;
    his_test::vSleeps().clear();
    EXPECT_FALSE(f.bOpen("adir", false));
    // The first try, then five paused retries.
    EXPECT_EQ((std::vector<uint32_t>{200, 200, 200, 200, 200}), his_test::vSleeps());
    EXPECT_TRUE(bTraced("[開檔失敗]檔案[adir]"));
}

// A write that runs out of room leaves a header that matches the records
// on disk, so the next open finds a valid file instead of a damaged one.
TEST_F(HistoryFileTest, FailedWriteLeavesAConsistentFile) {
    struct T_Case {
        const char* pszName;
        // Returns what the write reported; the child turns success into a failing exit code, since
        // the write must not fit.
        std::function<bool(DayFile&)> fnWrite;
    };
    const std::vector<T_Case> vCases = {
        {"insert at the front", [](DayFile& f) { return f.bInsertAt(0, tDay(1)); }},
        {"range past the end", [](DayFile& f) {
             DayRec v[3] = {tDay(200), tDay(201), tDay(202)};
             return f.bWriteRange(v, 3);
         }},
        {"range in the middle", [](DayFile& f) {
             DayRec v[3] = {tDay(11), tDay(12), tDay(13)};
             return f.bWriteRange(v, 3);
         }},
    };
    std::vector<int> vKeys;
    // Even keys from 10 to 88, so the middle range 11 to 13 replaces key 12 alone and the file has
    // to grow by two records.
    for (int i = 0; i < 40; ++i) vKeys.push_back(10 + i * 2);
    for (const auto& c : vCases) {
        SCOPED_TRACE(c.pszName);
        vMakeDayFile(vKeys);
        // The full file has 1852 bytes and the limit allows 20 more. That is less than one record,
        // so a write that makes the file grow breaks off partway.
        const rlim_t uLimit = 12 + 40 * 46 + 20;
        // Runs in the child that EXPECT_EXIT starts, because the lowered hard limit would
        // otherwise stay with the test program and hit later tests.
        auto fnChild = [&] {
            // The default action of this signal ends the process; when it is ignored, the write
            // returns an error that HistoryFile can handle.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit rl{uLimit, uLimit};
            ::setrlimit(RLIMIT_FSIZE, &rl);
            DayFile f;
            if (!f.bOpen(kPath, false)) std::_Exit(2);
            // _Exit runs no destructors, so the file must already be consistent when the write
            // call returns and cannot rely on a later close. Code 0 means the write reported its
            // failure, 1 that it claimed success, 2 that the open failed.
            std::_Exit(c.fnWrite(f) ? 1 : 0);
        };
        EXPECT_EXIT(fnChild(), ::testing::ExitedWithCode(0), "");
        auto vAfter = vKeysOnDisk();
        EXPECT_TRUE(std::is_sorted(vAfter.begin(), vAfter.end()));
        // A move of records that stops halfway could leave one of them in the file twice; a set
        // drops such repeats and would be smaller.
        EXPECT_EQ(vAfter.size(), std::set<int>(vAfter.begin(), vAfter.end()).size());
        EXPECT_GE(vAfter.size(), 1u);
        DayFile f;
        ASSERT_TRUE(f.bOpen(kPath, true));
        EXPECT_FALSE(bTraced("歷史檔案大小有誤2"));
    }
}

TEST_F(HistoryFileTest, NewFileWhoseHeaderCannotBeWrittenIsRemoved) {
    auto fnChild = [&] {
        std::signal(SIGXFSZ, SIG_IGN);
        // With a limit of 0 the file can still be created but takes no byte, so the failure comes
        // at the header, and the open must then take the new file away again.
        rlimit rl{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &rl);
        DayFile f;
        std::_Exit(f.bOpen(kPath, false) ? 1 : 0);
    };
    EXPECT_EXIT(fnChild(), ::testing::ExitedWithCode(0), "");
    EXPECT_FALSE(bExists(kPath));
}

TEST_F(HistoryFileTest, HolderReportsLengthAndSeeks) {
    DayFile f;
    EXPECT_EQ(0, f.lFileLength());
    EXPECT_FALSE(f.bFileSeek(0, SEEK_SET));
    vMakeDayFile({1, 2});
    ASSERT_TRUE(f.bOpen(kPath, true));
    EXPECT_EQ(12 + 2 * 46, f.lFileLength());
    // Byte 58 is the start of the second record; the read that follows goes on from that position,
    // so it returns key 2.
    EXPECT_TRUE(f.bFileSeek(12 + 46, SEEK_SET));
    DayRec r;
    ASSERT_EQ(1, f.iReadRecords(&r, 1));
    EXPECT_EQ(2, +r.m_Key);
}

// Every record type read back from a hand-encoded file and written back
// byte for byte.
template <class Rec>
void vRoundTrip(const std::string& sRoot, const std::string& sEncoded) {
    SCOPED_TRACE(sizeof(Rec));
    // Equal sizes show that the compiler put no padding between the fields, which the file layout
    // depends on.
    ASSERT_EQ(sizeof(Rec), sEncoded.size());
    std::string sFile = his_test::C_Bytes().u32(8).u32(sizeof(Rec)).u32(1).str() + sEncoded;
    std::filesystem::path p = std::filesystem::path(sRoot) / "rt.his";
    {
        // The block closes the stream, so all bytes are in the file before it is opened again.
        std::ofstream o(p, std::ios::binary | std::ios::trunc);
        o << sFile;
    }
    KIV::HistoryFile<Rec> f;
    ASSERT_TRUE(f.bOpen("rt.his", false));
    Rec r;
    ASSERT_EQ(1, f.iRead(0, &r, 1));
    // Emptied first, so that the bytes compared at the end must come from the write and cannot be
    // left over from the setup.
    ASSERT_TRUE(f.bKeepLast(0));
    ASSERT_EQ(1, f.iWrite(r));
    std::ifstream i(p, std::ios::binary);
    std::string sBack((std::istreambuf_iterator<char>(i)), std::istreambuf_iterator<char>());
    EXPECT_EQ(sFile, sBack);
}

TEST_F(HistoryFileTest, RecordLayoutsAreByteExact) {
    using namespace KIV;
    // Appends n values that go up by one from the base. As no two fields are equal, swapped or
    // shifted fields change the bytes. The buffer is taken by value, so the caller can pass a
    // temporary that already holds the key.
    auto u32s = [](C_Bytes b, int n, uint32_t base) {
        for (int i = 0; i < n; ++i) b.u32(base + i);
        return b.str();
    };
    vRoundTrip<CommonRecord<short, 11>>(m_sRoot, u32s(C_Bytes().i16(-3), 11, 0x01020304));
    vRoundTrip<CommonRecord<short, 4>>(m_sRoot, u32s(C_Bytes().i16(19000), 4, 7));
    // A key type of long is stored in four bytes, even where the platform's long has eight: 4 + 7
    // * 4 = 32 bytes.
    vRoundTrip<CommonRecord<long, 7>>(m_sRoot, u32s(C_Bytes().i32(29000000), 7, 0x80000000u));
    vRoundTrip<CommonRecord<long, 26>>(m_sRoot, u32s(C_Bytes().i32(-1), 26, 1));
    vRoundTrip<CommonInt32Record<short, 5>>(m_sRoot, u32s(C_Bytes().i16(1), 5, 0xFFFFFFF0u));
    vRoundTrip<CommonInt32Record<short, 6>>(m_sRoot, u32s(C_Bytes().i16(2), 6, 5));
    vRoundTrip<CommonInt32Record<long, 3>>(m_sRoot, u32s(C_Bytes().i32(3), 3, 9));
    vRoundTrip<CommonFloatRecord<short, 4>>(m_sRoot, C_Bytes().i16(4).f32(1.5f).f32(-2.f).f32(0.f).f32(1e9f).str());
    // The floats are given as bit patterns: 0x3F800000 is 1.0, and counting up from it gives the
    // next larger floats, so each value is an ordinary number and its bits can be compared.
    vRoundTrip<CommonFloatRecord<short, 8>>(m_sRoot, u32s(C_Bytes().i16(5), 8, 0x3F800000));
    vRoundTrip<CommonFloatRecord<short, 11>>(m_sRoot, u32s(C_Bytes().i16(6), 11, 0x40000000));
    vRoundTrip<CommonFloatRecord<long, 7>>(m_sRoot, u32s(C_Bytes().i32(7), 7, 0x41000000));
    C_Bytes big;
    big.i16(8);
    for (int i = 0; i < 11; ++i) big.u64(0x0102030405060708ull + i);
    vRoundTrip<CommonBigRecord<short, 11>>(m_sRoot, big.str());
    vRoundTrip<WMRecord>(m_sRoot, u32s(C_Bytes().i16(2900).i16(100).i16(105), 5, 11));
    // Three 16-bit fields and five 64-bit values make 46 bytes, the same size as a day record, so
    // the size in the header does not tell the two types apart.
    C_Bytes wm64;
    wm64.i16(1).i16(2).i16(3);
    for (int i = 0; i < 5; ++i) wm64.u64(0xF000000000000000ull + i);
    vRoundTrip<WM64Record>(m_sRoot, wm64.str());
    vRoundTrip<WMBigVolRecord>(m_sRoot, u32s(C_Bytes().i16(1).i16(2).i16(3), 4, 0x3F000000));
    vRoundTrip<WMIndexRecord>(m_sRoot, u32s(C_Bytes().i16(1).i16(2).i16(3), 26, 100));
    vRoundTrip<WMFutureJPRecord>(m_sRoot, u32s(C_Bytes().i16(1).i16(2).i16(3), 6, 0xFFFFFF00u));
    vRoundTrip<WMFutureTOPJPRecord>(m_sRoot, u32s(C_Bytes().i16(1).i16(2).i16(3), 5, 42));
}

TEST(HisRecordTest, DefaultRecordsAreZeroAndWeekSpanSitsAtTwoAndFour) {
    KIV::CommonRecord<short, 11> r;
    // Compares raw memory, so any byte left unset by the constructor would count as well.
    EXPECT_EQ(std::string(46, '\0'), std::string(reinterpret_cast<const char*>(&r), 46));
    KIV::WMRecord w;
    w.m_Key = 1;
    w.m_sFirstDay = 100;
    w.m_sEndDay = 105;
    w.m_aValue[0] = 0x11223344;
    // The 26 bytes are the key at 0, the two days at 2 and 4, the first value at 6, and 16 zero
    // bytes for the four values not set.
    EXPECT_EQ(C_Bytes().i16(1).i16(100).i16(105).u32(0x11223344).zeros(16).str(),
              std::string(reinterpret_cast<const char*>(&w), sizeof(w)));
}

}  // namespace
