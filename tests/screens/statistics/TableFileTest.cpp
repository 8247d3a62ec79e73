// The result-file cache of the statistics tables on the depository holdings
// table: file names by week, the computation from the ring files, reading a
// cached file back, discarding a bad one, the trading-hours refusal and the
// pruning to the six newest files of a kind.
#include "support/StatTableFixture.h"

#include "support/TraceCapture.h"

#include "platform/FileCreationTime.h"
#include "screens/statistics/TableFile.h"
#include "shell/ExitCheck.h"

#include <cstring>
#include <fstream>
#include <map>

using namespace stattest;

namespace {

// The table class with its protected steps in reach, a count of its
// computations and, for the pruning, creation times chosen by the test.
class C_Probe : public C_TABLE_FILE_GHR {
public:
    explicit C_Probe(int iKind = 0) : C_TABLE_FILE_GHR(iKind) {}
    // The buffer starts zeroed, so a kind for which no name is made gives an empty string.
    std::string sName(int32_t a, int32_t b) {
        char sz[60] = {};
        vMakeFileName(a, b, sz, sizeof sz);
        return sz;
    }
    std::string sPath(const std::string& s) { return sFullPath(s); }
    int iCompute(int32_t a, int32_t b, T_ResultArray& t) override {
        ++m_iComputed;
        return C_TABLE_FILE_GHR::iCompute(a, b, t);
    }
    // Redirects the result files when m_sFolder is set. The name is simply appended, so the folder
    // must end with a separator.
    std::string sFullPath(const std::string& s) override {
        return m_sFolder.empty() ? C_TABLE_FILE_GHR::sFullPath(s) : m_sFolder + s;
    }
    // An entry applies to a path that ends with its name, so 00160019.TBX also matches
    // GHR\00160019.TBX; files without an entry keep their real creation time.
    bool bCreationTime(const std::string& sPath, N_Platform::T_CreationTime& t) override {
        for (const auto& [sName, ll] : m_mTimes)
            if (sPath.size() >= sName.size() && sPath.compare(sPath.size() - sName.size(), sName.size(), sName) == 0) {
                t.llSeconds = ll;
                t.lNanoseconds = 0;
                return true;
            }
        return C_TABLE_FILE_GHR::bCreationTime(sPath, t);
    }
    int m_iComputed = 0;
    std::string m_sFolder;
    std::map<std::string, int64_t> m_mTimes;
};

// Three stocks of kind 0 and one each of kinds 1 and 2, with code words that tests can recognise
// in the rows.
const std::vector<T_Stock> kFileStocks = {{0, 1, "2330", "台積電"}, {0, 2, "2317", "鴻海"},  {0, 3, "1101", "台泥"},
                                      {1, 10, "6488", "環球晶"}, {2, 20, "030001", "權證一"}};

// Copies the records as they lie in memory, which is also the layout of a result file, so rows and
// file contents can be compared directly.
std::vector<uint8_t> vGhrBytesOf(const std::vector<T_GhrTableRecord>& v) {
    const auto* p = reinterpret_cast<const uint8_t*>(v.data());
    return std::vector<uint8_t>(p, p + v.size() * sizeof(T_GhrTableRecord));
}

// Gives each test the installed stocks and three rings. 1101 deliberately gets no ring, to show
// how a stock without data appears in the table.
class TableFileTest : public C_StatTableTest {
protected:
    void SetUp() override {
        C_StatTableTest::SetUp();
        vInstallNames(kFileStocks);
        // 2330 holds days 100 to 121; 2317 only days after the start day 108.
        vWriteRing("2330", {tGhr(100, 1000, 5000), tGhr(107, 1100, 5100), tGhr(114, 1300, 5300), tGhr(121, 1200, 5200)});
        vWriteRing("2317", {tGhr(120, 500, 2500), tGhr(127, 700, 2700)});
        vWriteRing("6488", {tGhr(100, 80, 800)});
    }
    // One row for each stock of kind 0; m_v must stay declared before m_t, which is built from it,
    // and must not be resized afterwards.
    std::vector<T_GhrTableRecord> m_v = std::vector<T_GhrTableRecord>(3);
    T_ResultArray m_t = T_ResultArray::tOf(m_v);
    // These days fall in weeks (108 + 4) / 7 = 16 and (130 + 4) / 7 = 19, hence the name 00160019
    // throughout the tests.
    const int32_t kStart = 108, kEnd = 130;
};

// Saturday 16802 gives 16806 / 7 = 2400 and Sunday 16803 gives 16807 / 7 = 2401, so a week runs
// from Sunday to Saturday. Kinds 3, 4 and 7 have no extension and so no name.
TEST(TableFileNames, WeekNumbersAndTheKindsExtension) {
    struct T_Case {
        int iKind;
        int32_t iStart, iEnd;
        const char* pszName;
    } const kCases[] = {
        {0, 16801, 16808, "24002401.TBX"},  // Friday, Friday: weeks 2400 and 2401
        {0, 16800, 16803, "24002401.TBX"},  // Thursday, Sunday: the same two weeks
        {0, 16801, 16802, "24002400.TBX"},  // Friday, Saturday: one week
        {1, 16801, 16808, "24002401.TBO"}, {2, 16801, 16808, "24002401.TBS"},
        {5, 16801, 16808, "24002401.TBD"}, {6, 16801, 16808, "24002401.TBT"},
        {3, 16801, 16808, ""},             {4, 16801, 16808, ""},             {7, 16801, 16808, ""},
    };
    for (const T_Case& c : kCases) {
        C_Probe p(c.iKind);
        EXPECT_EQ(p.sName(c.iStart, c.iEnd), c.pszName) << c.iKind << " " << c.iStart << " " << c.iEnd;
    }
    C_Probe p;
    EXPECT_EQ(p.sPath("24002401.TBX"), "GHR\\24002401.TBX");
    EXPECT_EQ(p.m_nRecordSize, 14);
    EXPECT_EQ(p.m_nKeepCount, 6);
}

TEST_F(TableFileTest, ComputesEveryStockOfTheKindFromItsRingAndWritesTheRangesFile) {
    C_Probe p;
    ASSERT_EQ(p.iGetResults(kStart, kEnd, m_t), 3);
    EXPECT_EQ(p.m_iComputed, 1);
    // 2330: holdings and ratio of day 121 (the newest not after 130), change from day 107.
    EXPECT_EQ(+m_v[0].wCode, 1);
    EXPECT_EQ(+m_v[0].lHoldings, 1200);
    EXPECT_EQ(+m_v[0].lRatio, 5200);
    // The start day 108 takes the record of day 107, so the change is 1200 - 1100; the higher 1300
    // of day 114 plays no part.
    EXPECT_EQ(+m_v[0].lChange, 100);
    // 2317 has nothing up to the start day: the change is measured from its oldest record.
    EXPECT_EQ(+m_v[1].wCode, 2);
    EXPECT_EQ(+m_v[1].lHoldings, 700);
    // Day 120 is the oldest record and stands in for the start: 700 - 500.
    EXPECT_EQ(+m_v[1].lChange, 200);
    // 1101 has no ring file: its code word and zeros.
    EXPECT_EQ(+m_v[2].wCode, 3);
    EXPECT_EQ(+m_v[2].lHoldings, 0);
    EXPECT_EQ(+m_v[2].lRatio, 0);
    EXPECT_EQ(+m_v[2].lChange, 0);
    // The file is the rows alone, without a header.
    EXPECT_EQ(vFileBytes("GHR\\00160019.TBX"), vGhrBytesOf(m_v));
    ASSERT_FALSE(m_status.m_v.empty());
    EXPECT_EQ(m_status.m_v.front(), "計算中, 請稍待");
    // The trading-hours question is asked once, as there was no file to read.
    EXPECT_EQ(m_hours.m_iAsked, 1);
}

// A data root without the table's folder: the folder is made and the file
// written, so that the next visit reads it back.
TEST_F(TableFileTest, TheResultFilesFolderIsMadeWhenMissing) {
    C_Probe p;
    // Two missing levels, so that creating just the last folder would not be enough.
    p.m_sFolder = "NEWGHR\\SUB\\";
    ASSERT_FALSE(N_Platform::bPathExists("NEWGHR"));
    ASSERT_EQ(p.iGetResults(kStart, kEnd, m_t), 3);
    EXPECT_EQ(vFileBytes("NEWGHR\\SUB\\00160019.TBX"), vGhrBytesOf(m_v));
    ASSERT_EQ(p.iGetResults(kStart, kEnd, m_t), 3);
    EXPECT_EQ(p.m_iComputed, 1) << "read back, not computed again";
}

// Both days precede the first record, day 100, so start and end fall back to the same record and
// the change is zero.
TEST_F(TableFileTest, AnEndDayBeforeEveryRecordTakesTheOldest) {
    C_Probe p;
    ASSERT_EQ(p.iGetResults(50, 60, m_t), 3);
    EXPECT_EQ(+m_v[0].lHoldings, 1000);
    EXPECT_EQ(+m_v[0].lChange, 0);
}

TEST_F(TableFileTest, OtherKindsCountTheirOwnStocks) {
    std::vector<T_GhrTableRecord> v(1);
    T_ResultArray t = T_ResultArray::tOf(v);
    C_Probe p(1);
    ASSERT_EQ(p.iGetResults(kStart, kEnd, t), 1);
    EXPECT_EQ(+v[0].wCode, 10);
    EXPECT_EQ(+v[0].lHoldings, 80);
    EXPECT_TRUE(N_Platform::bPathExists("GHR\\00160019.TBO"));
}

TEST_F(TableFileTest, TheSecondRequestReadsTheFileBackWithoutComputing) {
    C_Probe a;
    ASSERT_EQ(a.iGetResults(kStart, kEnd, m_t), 3);
    const std::vector<T_GhrTableRecord> vFirst = m_v;
    // Messages and host calls of the first request are dropped, so that the checks below see the
    // reading alone.
    m_status.m_v.clear();
    m_host.m_log.clear();
    std::vector<T_GhrTableRecord> v(3);
    T_ResultArray t = T_ResultArray::tOf(v);
    C_Probe b;
    // Another day range in the same two weeks.
    ASSERT_EQ(b.iGetResults(kStart + 1, kEnd - 1, t), 3);
    EXPECT_EQ(b.m_iComputed, 0);
    EXPECT_EQ(vGhrBytesOf(v), vGhrBytesOf(vFirst));
    // Three records are too few for the spinner to turn, so its first position is the only
    // message.
    EXPECT_EQ(m_status.m_v, std::vector<std::string>({"讀檔中  ＼  "}));
    // One 10 ms yield per record.
    EXPECT_EQ(m_host.m_log, "flush;sleep10;flush;sleep10;flush;sleep10;");
    EXPECT_EQ(vFileBytes("GHR\\00160019.TBX"), vGhrBytesOf(vFirst));
}

// Records 0 to 56 make two full turns of 28 and the start of a third: 4 + 4 + 1 messages.
TEST_F(TableFileTest, TheSpinnerTurnsAtFourPlacesOfEvery28Records) {
    C_Probe p;
    for (int i = 0; i <= 56; ++i) p.vShowReadSpinner(i);
    EXPECT_EQ(m_status.m_v, std::vector<std::string>({"讀檔中  ＼  ", "讀檔中  ｜  ", "讀檔中  ／  ", "讀檔中 －－ ",
                                                      "讀檔中  ＼  ", "讀檔中  ｜  ", "讀檔中  ／  ", "讀檔中 －－ ",
                                                      "讀檔中  ＼  "}));
}

// Each is discarded and computed again at once: no trading-hours question.
TEST_F(TableFileTest, ABadOrCancelledResultFileIsDeletedAndComputedAgain) {
    // The code words are right but every figure is 9, so rows kept from the file cannot be
    // mistaken for computed ones.
    const T_GhrTableRecord good[] = {{1, 9, 9, 9}, {2, 9, 9, 9}, {3, 9, 9, 9}};
    const T_GhrTableRecord four[] = {{1, 9, 9, 9}, {2, 9, 9, 9}, {3, 9, 9, 9}, {1, 9, 9, 9}};
    // Code word 99 belongs to no installed stock, whereas the 10 in the next array is a real stock
    // of kind 1, which has no place in a table of kind 0.
    const T_GhrTableRecord rejected[] = {{1, 9, 9, 9}, {99, 9, 9, 9}, {3, 9, 9, 9}};
    const T_GhrTableRecord otc[] = {{1, 9, 9, 9}, {10, 9, 9, 9}, {3, 9, 9, 9}};
    // Describes a file by its bytes and length, and what happens while it is read; a length of 15
    // is one whole record and one byte more.
    struct T_Case {
        const char* pszWhat;
        const void* p;
        size_t n;
        int iKey;  // pressed during the first record's wait
        bool bExit;
    } const kCases[] = {
        {"a length not a multiple of 14", good, 15, 0, false},
        {"zero length", good, 0, 0, false},
        {"more records than the array", four, sizeof four, 0, false},
        {"a code word no longer valid", rejected, sizeof rejected, 0, false},
        {"a code word of another kind", otc, sizeof otc, 0, false},
        {"ESC while reading", good, sizeof good, KEY_ESC, false},
        {"the closing code while reading", good, sizeof good, KEY_CLOSING, false},
        {"a redraw request while reading", good, sizeof good, KEY_REDRAW, false},
        {"an exit request while reading", good, sizeof good, 0, true},
    };
    for (const T_Case& c : kCases) {
        SCOPED_TRACE(c.pszWhat);
        vPutFile("GHR\\00160019.TBX", c.p, c.n);
        // During trading hours: a computation without a file would be refused.
        m_hours.m_bTrading = true;
        // The boxes and the question count are cleared for each case, since the fixture's objects
        // live through the whole loop.
        m_hours.m_vBoxes.clear();
        m_hours.m_iAsked = 0;
        bool bPressed = false;
        // The key is posted in the first sleep, after reading has begun; bPressed keeps later
        // sleeps from posting it again. The hook refers to locals of this pass and is therefore
        // removed before the pass ends.
        m_host.m_fnOnSleep = [&] {
            if (!bPressed && c.iKey) vPostKey(c.iKey);
            bPressed = true;
        };
        g_bExitAll = c.bExit;
        // Blank rows prevent the 1200 computed in the previous case from satisfying the check
        // below.
        std::fill(m_v.begin(), m_v.end(), T_GhrTableRecord{});
        C_Probe p;
        const int n = p.iGetResults(kStart, kEnd, m_t);
        // The exit flag is global, so it is lowered straight after the request, before it can
        // affect the next case.
        g_bExitAll = false;
        m_host.m_fnOnSleep = nullptr;
        EXPECT_EQ(n, 3);
        EXPECT_EQ(p.m_iComputed, 1);
        // The file existed when the request began, so the computation replacing it is not refused
        // although trading is on.
        EXPECT_EQ(m_hours.m_iAsked, 0);
        EXPECT_TRUE(m_hours.m_vBoxes.empty());
        EXPECT_EQ(+m_v[0].lHoldings, 1200);
        EXPECT_EQ(vFileBytes("GHR\\00160019.TBX"), vGhrBytesOf(m_v));
        T_InputEvent ev;
        // Empties the input queue, so that a key left over from this case cannot cancel the next
        // one.
        while (iReadInputEvent(ev) != 0) {
        }
    }
}

// With nothing to read and trading on, the request ends before any computation: a message box, a
// count of 0, no file and untouched rows.
TEST_F(TableFileTest, WithoutAFileDuringTradingHoursTheTableGetsNoRows) {
    m_hours.m_bTrading = true;
    C_Probe p;
    EXPECT_EQ(p.iGetResults(kStart, kEnd, m_t), 0);
    EXPECT_EQ(p.m_iComputed, 0);
    EXPECT_EQ(m_hours.m_vBoxes, std::vector<std::string>({"盤中無法使用此計算."}));
    EXPECT_FALSE(N_Platform::bPathExists("GHR\\00160019.TBX"));
    EXPECT_EQ(+m_v[0].wCode, 0);
}

// Trading is switched on only after the first request has written its file; reading it back goes
// ahead without asking.
TEST_F(TableFileTest, AFileReadDuringTradingHoursNeedsNoQuestion) {
    C_Probe a;
    ASSERT_EQ(a.iGetResults(kStart, kEnd, m_t), 3);
    m_hours.m_bTrading = true;
    m_hours.m_iAsked = 0;
    C_Probe b;
    EXPECT_EQ(b.iGetResults(kStart, kEnd, m_t), 3);
    EXPECT_EQ(b.m_iComputed, 0);
    EXPECT_EQ(m_hours.m_iAsked, 0);
}

TEST_F(TableFileTest, AFailedWriteStillGivesTheComputedRows) {
    // A file where the folder would be: no folder can be made, no file written.
    std::ofstream(N_Platform::sNativePath("BLOCKED")) << "x";
    C_Probe p;
    p.m_sFolder = "BLOCKED\\";
    // Writing the file is only for the next visit, so its failure must not cost the caller the
    // rows already computed.
    EXPECT_EQ(p.iGetResults(kStart, kEnd, m_t), 3);
    EXPECT_EQ(+m_v[1].lHoldings, 700);
    EXPECT_FALSE(N_Platform::bIsFolder("BLOCKED"));
}

// Kind 3 has no file name, and the request returns 0 before the trading hours are even asked
// about.
TEST_F(TableFileTest, AKindWithoutFilesReadsComputesAndWritesNothing) {
    C_Probe p(3);
    EXPECT_EQ(p.iGetResults(kStart, kEnd, m_t), 0);
    EXPECT_EQ(p.m_iComputed, 0);
    EXPECT_EQ(m_hours.m_iAsked, 0);
}

TEST_F(TableFileTest, WriteAndReadKeepTheRecordsBytes) {
    // Negative values and one with its top bit set show that all 32 bits survive the round trip.
    std::vector<T_GhrTableRecord> v = {{1, -5, 1, -2}, {2, int32_t(0xB2D05E00u), 10000, 7}, {3, 0, 0, 0}};
    T_ResultArray t = T_ResultArray::tOf(v);
    C_Probe p;
    ASSERT_TRUE(p.bWriteResultFile("X.TBX", t, 3));
    std::vector<T_GhrTableRecord> w(3);
    T_ResultArray u = T_ResultArray::tOf(w);
    EXPECT_EQ(p.iReadResultFile("X.TBX", u), 3);
    EXPECT_EQ(vGhrBytesOf(w), vGhrBytesOf(v));
    // A count of 0 writes an empty file, which then does not read.
    ASSERT_TRUE(p.bWriteResultFile("Y.TBX", t, 0));
    EXPECT_TRUE(N_Platform::bPathExists("GHR\\Y.TBX"));
    // Zero also stands for a missing file, so a caller cannot tell the two apart by the result.
    EXPECT_EQ(p.iReadResultFile("Y.TBX", u), 0);
    EXPECT_EQ(p.iReadResultFile("MISSING.TBX", u), 0);
}

TEST_F(TableFileTest, PruningKeepsTheSixNewestOfTheKindAndNothingElse) {
    C_Probe p;
    const T_GhrTableRecord r{1, 1, 1, 1};
    // Created in an order unlike their names.
    const std::map<std::string, int64_t> mTimes = {{"00100011.TBX", 500}, {"00100012.TBX", 100}, {"00100013.TBX", 700},
                                                   {"00100014.TBX", 300}, {"00100015.TBX", 200}, {"00100016.TBX", 600},
                                                   {"00100017.TBX", 400}, {"00100011.TBO", 1}};
    for (const auto& [s, ll] : mTimes) vPutFile("GHR\\" + s, &r, sizeof r);
    p.m_mTimes = mTimes;
    C_TraceCapture trace;
    EXPECT_EQ(p.iPruneResultFiles("*.TBX"), 1);
    const std::vector<std::string> vLeft = vFilesIn("GHR");
    EXPECT_EQ(vLeft, std::vector<std::string>({"00100011.TBO", "00100011.TBX", "00100013.TBX", "00100014.TBX",
                                               "00100015.TBX", "00100016.TBX", "00100017.TBX", "2317.GHR", "2330.GHR",
                                               "6488.GHR"}));
    int iFound = 0;
    std::vector<std::string> vDeleted;
    // The trace has one find line for each file considered and one delete line, with its time and
    // path, for each removed.
    for (const std::string& s : trace.vLines()) {
        if (s.rfind("[C_TABLE_FILE]find[", 0) == 0) ++iFound;
        if (s.rfind("[C_TABLE_FILE]delete[", 0) == 0) vDeleted.push_back(s);
    }
    EXPECT_EQ(iFound, 7);
    EXPECT_EQ(vDeleted, std::vector<std::string>({"[C_TABLE_FILE]delete[100][GHR\\00100012.TBX]"}));
    // Again with a keep count of two: the oldest go first.
    p.m_nKeepCount = 2;
    p.iPruneResultFiles("*.TBX");
    EXPECT_EQ(vFilesIn("GHR"), std::vector<std::string>({"00100011.TBO", "00100013.TBX", "00100016.TBX", "2317.GHR",
                                                         "2330.GHR", "6488.GHR"}));
}

TEST_F(TableFileTest, AReadFileAmongTheOldestIsWrittenAgainAfterThePruning) {
    C_Probe a;
    ASSERT_EQ(a.iGetResults(kStart, kEnd, m_t), 3);
    const T_GhrTableRecord r{1, 1, 1, 1};
    C_Probe b;
    for (int i = 1; i <= 6; ++i) {
        const std::string s = "0010001" + std::to_string(i) + ".TBX";
        vPutFile("GHR\\" + s, &r, sizeof r);
        // Six files at 1001 to 1006 fill the keep count by themselves, so the range's own file, at
        // 10, is the seventh and the first to go.
        b.m_mTimes[s] = 1000 + i;
    }
    b.m_mTimes["00160019.TBX"] = 10;  // the oldest
    std::vector<T_GhrTableRecord> v(3);
    T_ResultArray t = T_ResultArray::tOf(v);
    ASSERT_EQ(b.iGetResults(kStart, kEnd, t), 3);
    EXPECT_EQ(b.m_iComputed, 0);
    // The rows were read before the pruning took their file, so it can be written again from
    // memory; without that the next visit would have to compute.
    EXPECT_EQ(vFileBytes("GHR\\00160019.TBX"), vGhrBytesOf(v));
}

}  // namespace
