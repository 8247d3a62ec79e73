// The institutional "JP", price-volume "PQ", fundamentals "BAS",
// broker-branch "TOP" and foreign-investor "TWF" kinds over fake converters
// that convert a day when its file is there: which files each day loses,
// what each kind stores as its day, the notices, the traced failures and
// the kinds' days read back.
#include "download/ChipKinds.h"
#include "download/ConvertDateLog.h"
#include "download/FileArrAccessor.h"
#include "download/FileArrReader.h"
#include "download/TeleData.h"
#include "download/TeleFiles.h"
#include "download/TeleHistory.h"
#include "download/TeleKinds.h"

#include "support/TeleTestSupport.h"

#include "foundation/Channel.h"
#include "platform/WinPath.h"
#include "shell/SystemConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Days are counted from 1970-01-01, so a day number and a file date move together: 19727 + 1 is
// 20240106. The tests name their days as offsets from this one, and "day 0", "day 1" below mean
// kChipDay and kChipDay + 1.
constexpr int32_t kChipDay = 19727;  // 2024-01-05

// The fakes below take their answers from this check, so a test decides which conversions succeed
// just by choosing which files it writes. The contents are never read.
bool bChipDayFile(int32_t lDay, const char* pszExt) { return N_Platform::bPathExists(sIntermediateFileName(lDay, pszExt)); }
// Turns a day into its offset for the call logs: 19728 gives "1". Expected call lists stay short
// and keep their meaning if kChipDay is changed.
std::string sChipRel(int32_t lDay) { return std::to_string(lDay - kChipDay); }

// Records the calls whose order or count the tests check, and answers by file existence. The
// futures and large-trader conversions leave no entry in vCalls, so their work can only be seen
// through the files that disappear.
class C_FakeInstitutional : public I_InstitutionalConversion {
public:
    // The call is logged before the throw, which is why the exception test finds "qsd:1" as the
    // last entry. A day outside lThrowOn succeeds when its .QSD exists.
    int iConvertQsdDay(int32_t l, const std::string&) override {
        vCalls.push_back("qsd:" + sChipRel(l));
        if (l == lThrowOn) throw std::runtime_error("qsd");
        return bChipDayFile(l, ".QSD");
    }
    // The comma operator logs first and then returns the file check, since its value is that of
    // the right operand.
    int iConvertQs1Day(int32_t l, const std::string&) override { return vCalls.push_back("qs1:" + sChipRel(l)), bChipDayFile(l, ".QS1"); }
    // Types 0 and 1 choose .OTH and .OTT, and every other type falls to .OTI. The log keeps the
    // type number itself, so the kind's third call shows up as "oth6:2" for day 2.
    bool bConvertOtherDay(int32_t l, int iType, const std::string&) override {
        vCalls.push_back("oth" + std::to_string(iType) + ":" + sChipRel(l));
        return bChipDayFile(l, iType == 0 ? ".OTH" : iType == 1 ? ".OTT" : ".OTI");
    }
    bool bConvertFuturesJPDay(int32_t l, const std::string&) override { return bChipDayFile(l, ".FOQ"); }
    // Both large-trader files must be there; one alone counts as not converted.
    int iConvertLargeTradeDay(int32_t l, const std::string&) override { return bChipDayFile(l, ".TLD") && bChipDayFile(l, ".TL_"); }
    void vDeleteOldLargeTrade() override { vCalls.push_back("tidy"); }
    // Writes the day to the caller even when it returns false, so an empty store yields 0 together
    // with false.
    bool bGetLargeTradeMaxDate(int32_t& l) override { return l = lLarge, lLarge != 0; }
    bool bGetFuturesJPMaxDate(int32_t& l) override { return l = lFutures, lFutures != 0; }
    std::vector<std::string> vCalls;
    // -1 matches no day the tests convert, so nothing throws unless a test sets lThrowOn. For the
    // two store days 0 means empty.
    int32_t lThrowOn = -1, lLarge = 0, lFutures = 0;
};

// Stands for a store that collects days in memory and writes them in batches. iHeld counts the
// reads since the last write, and qWrites scripts how the following writes end, so a test can make
// one particular batch fail.
class C_FakePriceVolume : public I_PriceVolumeConversion {
public:
    // Type 0 asks for .PQ4 and any other type for .PQ5. The companions .P_4 and .P_5 are not
    // looked at, so taking away .PQ5 alone is enough to make a day's warrants fail.
    bool bUnzipPQFiles(int32_t l, int iType, const std::string&) override { return bChipDayFile(l, iType ? ".PQ5" : ".PQ4"); }
    bool bConvertPQFilesOneDay(int32_t l, int iType, const std::string&) override {
        vCalls.push_back("one" + std::to_string(iType) + ":" + sChipRel(l));
        return true;
    }
    bool bGetPQDateRange(int32_t& lFirst, int32_t& lLast) override {
        lFirst = lLast = lHistoryLast;
        return lHistoryLast != 0;
    }
    // Each read adds one, whatever its type. A day read for both stocks and warrants therefore
    // adds two, which matters when a test compares the number in "write11=2".
    bool bReadPQFilesToMemory(int32_t l, int iType, const std::string&) override {
        vCalls.push_back("read" + std::to_string(iType) + ":" + sChipRel(l));
        ++iHeld;
        return true;
    }
    // 1 for an empty store, else the next answer (2 once they are used up).
    int iWritePQFromMemory() override {
        // An empty store answers 1 without using up a scripted answer, so with {1} after five
        // reads the log shows "write5=1" and then "write0=1" from this default.
        int i = 1;
        if (iHeld > 0) {
            i = qWrites.empty() ? 2 : qWrites.front();
            if (!qWrites.empty()) qWrites.pop_front();
        }
        // The entry holds the number of reads and the answer, and must be made before iHeld is
        // cleared. The store is emptied on every answer, failures included, so a failed batch of
        // five is not carried into the next write: seven days with {1} give "write5=1", then
        // "write2=2".
        vCalls.push_back("write" + std::to_string(iHeld) + "=" + std::to_string(i));
        iHeld = 0;
        return i;
    }
    void vFreePQMemory() override { vCalls.push_back("free"); }
    // Picks out the writes alone, because the reads and the closing "free" would bury the batch
    // sizes the multi-day tests compare.
    std::vector<std::string> vWrites() const {
        std::vector<std::string> v;
        for (const std::string& s : vCalls)
            if (s.rfind("write", 0) == 0) v.push_back(s);
        return v;
    }
    std::vector<std::string> vCalls;
    std::deque<int> qWrites;
    int iHeld = 0;
    int32_t lHistoryLast = 0;
};

// Keeps a small model of the database: a full import raises lMax, and lMax is what the kind reads
// back as its last day.
class C_FakeFundamentals : public I_FundamentalsConversion {
public:
    // Only the four statement files count here. The .PSQ, .PSZ, .PSX and .PSY files are neither
    // asked for nor needed for an import.
    bool bCheckBasSqlFiles(int32_t l, const std::string&) override {
        for (const char* psz : {".SQL", ".SQ2", ".SQ3", ".SQ4"})
            if (!bChipDayFile(l, psz)) return false;
        return true;
    }
    int iImportBasSqlFiles(int32_t l, const std::string&) override {
        vCalls.push_back("import:" + sChipRel(l));
        if (l == lThrowOn) throw std::runtime_error("import");
        // A day without an entry in mapResults imports fully with 1. Any other result leaves lMax
        // alone, and lMax never goes down, so importing an older day cannot move the database day
        // back.
        auto it = mapResults.find(l);
        const int i = it == mapResults.end() ? 1 : it->second;
        if (i == 1 && l > lMax) lMax = l;
        return i;
    }
    bool bDeleteUselessBasHistory() override { return vCalls.push_back("purge"), true; }
    bool bBuildBasSummary() override {
        vCalls.push_back("summary");
        if (bThrowSummary) throw std::runtime_error("summary");
        return true;
    }
    bool bGetBasMaxDate(int32_t& l) override { return l = lMax, lMax != 0; }
    std::vector<std::string> vCalls;
    std::map<int32_t, int> mapResults;
    int32_t lThrowOn = -1, lMax = 0;
    bool bThrowSummary = false;
};

class C_FakeBroker : public I_BrokerConversion {
public:
    void vApplyBrokerMaintainSql() override {}
    // The attempt is logged even when there is no .BK0, so the log shows which days were tried,
    // not which were converted. Only a converted day can raise lTopLast.
    bool bConvertBrokerDay(int32_t l) override {
        vCalls.push_back("day:" + sChipRel(l));
        if (!bChipDayFile(l, ".BK0")) return false;
        if (l > lTopLast) lTopLast = l;
        return true;
    }
    void vMaintainBrokerDB() override { vCalls.push_back("maintain"); }
    bool bGetTopDateRange(int32_t& lFirst, int32_t& lLast) override {
        lFirst = lLast = lTopLast;
        return lTopLast != 0;
    }
    std::vector<std::string> vCalls;
    int32_t lTopLast = 0;
};

class C_FakeTwf : public I_TwfConversion {
public:
    // Logs market before day, as in "2:0" for market 2 on day 0. Markets 0, 1 and 2 go with .TWF,
    // .TWO and .TWT; the result is nonzero only when the market's file is there.
    int iConvertTwfDay(int32_t l, int iMarket) override {
        vCalls.push_back(std::to_string(iMarket) + ":" + sChipRel(l));
        return bChipDayFile(l, iMarket == 0 ? ".TWF" : iMarket == 1 ? ".TWO" : ".TWT") ? 5 : 0;
    }
    std::vector<std::string> vCalls;
};

// Installs the fakes in place of the real converters for the length of one test. The setters
// receive pointers to members of this fixture, so the registrations must not outlive it; TearDown
// takes them all back, and it also runs after a failed ASSERT.
class ChipKindsTest : public C_TeleTest {
protected:
    void SetUp() override {
        C_TeleTest::SetUp();
        vSetInstitutionalConversion(&m_tInstitutional);
        vSetPriceVolumeConversion(&m_tPriceVolume);
        vSetFundamentalsConversion(&m_tFundamentals);
        vSetBrokerConversion(&m_tBroker);
        vSetTwfConversion(&m_tTwf);
        // The lambda reads m_iFreeKB on each call, so a test can change the free memory between
        // two runs without registering again.
        vSetTeleFreeMemory([this] { return m_iFreeKB; });
        // Opened before the test body runs, so that the notices the kinds send on this channel are
        // queued for vNotices.
        m_tNotices.iOpenListener("HisDataUpdate");
    }
    void TearDown() override {
        // Tests change these two globals freely and rely on this reset; without it a warrant or
        // history-length setting would leak into the next test.
        g_bTeleSubs = false;
        g_tConfig.nJpHis = 32767;
        vSetTeleFreeMemory(nullptr);
        vSetTwfConversion(nullptr);
        vSetBrokerConversion(nullptr);
        vSetFundamentalsConversion(nullptr);
        vSetPriceVolumeConversion(nullptr);
        vSetInstitutionalConversion(nullptr);
        C_TeleTest::TearDown();
    }
    // Builds the vector explicitly because passing l on as it is would choose this same overload
    // again and recurse without end.
    void vDayFiles(int32_t lDay, std::initializer_list<const char*> l) { vDayFiles(lDay, std::vector<const char*>(l)); }
    void vDayFiles(int32_t lDay, const std::vector<const char*>& v) {
        for (const char* psz : v) vWrite(sTeleDayText(lDay) + psz, "x");
    }
    // The extensions of the day's files still there, of those asked about.
    std::string sLeft(int32_t lDay, std::initializer_list<const char*> l) {
        // The result follows the order of the question, not of the folder, so an expected string
        // must list its extensions in the order they were asked: ".PQ4.P_4.P_5".
        std::string s;
        for (const char* psz : l)
            if (bExists(sTeleDayText(lDay) + psz)) s += psz;
        return s;
    }
    // Empties the queue as it reads, so each call returns only the notices since the previous one.
    // That lets a loop over cases expect exactly one notice in each pass.
    std::vector<std::string> vNotices() {
        std::vector<std::string> v;
        const unsigned char* p = nullptr;
        int iLength = 0;
        while (m_tNotices.bFront(p, iLength)) {
            // Every notice is expected to be ten bytes long, while the text is read up to its zero
            // byte: "updateJP" has eight characters. The text is copied into the vector before the
            // message is popped.
            EXPECT_EQ(iLength, 10);
            v.emplace_back(reinterpret_cast<const char*>(p));
            m_tNotices.vPopFront();
        }
        return v;
    }
    // JP\CONVDATE's days oldest first, then "/" and the header's last key.
    std::string sConvDates() {
        // The records are two-byte days. The header's last key is added separately so that a
        // header out of step with its records shows: days 0, 2 and 4 must read "0,2,4,/4".
        C_FileArrReaderBase<short> r(kJpConvDateFile, 2, kFileArrHeaderSize);
        std::string s;
        T_JP_NEW_DATE t;
        while (r.bReadNext(&t)) s += sChipRel(t.sDay) + ",";
        return s + "/" + sChipRel(r.sLastKey());
    }
    // Reads the stored day from the file through a new log object, so the tests see what was saved
    // and not what a kind still holds in memory. It gives 0 once the His folder has been removed.
    int32_t lPqLog() {
        C_ConvertDateLog log;
        log.Open(kPqDateLog);
        return log.lDay();
    }
    void vSetPqLog(int32_t lDay) {
        // Several tests delete the whole folder between cases, so it is made again before the log
        // is opened for writing.
        std::filesystem::create_directories(sAt("His"));
        C_ConvertDateLog log;
        log.Open(kPqDateLog);
        log.vSetDay(lDay);
        log.Close();
    }

    N_TeleHistory::C_StockJpHisData m_tKind;
    N_TeleHistory::C_StockBasHisData m_tBas;
    N_TeleHistory::C_StockTwfHisData m_tTwfKind;
    N_TeleHistory::C_StockTopHisData m_tTopKind;
    C_FakeInstitutional m_tInstitutional;
    C_FakePriceVolume m_tPriceVolume;
    C_FakeFundamentals m_tFundamentals;
    C_FakeBroker m_tBroker;
    C_FakeTwf m_tTwf;
    // 1 << 20 KB is 1 GB, well above the 307200 KB limit, so a price-volume run over several days
    // uses the multi-day mode unless a test lowers this.
    int32_t m_iFreeKB = 1 << 20;
    N_System::N_Channel::C_Channel m_tNotices;
};

// ---- JP ------------------------------------------------------------------------------------

constexpr std::initializer_list<const char*> kChipJpOthers = {".OTH", ".OTT", ".OTI", ".FOQ", ".TLD", ".TL_"};
// The same extensions in the same order as kChipJpOthers, joined the way sLeft joins them.
const std::string kChipJpAllOthers = ".OTH.OTT.OTI.FOQ.TLD.TL_";

// Day 1 alone has base files. With deletion on, day 0 keeps its other files because no base day
// was known yet, while day 2 loses them although it has no base files itself: a base day recorded
// earlier in the run is enough.
TEST_F(ChipKindsTest, JpDeletesOtherFilesOnlyFromTheFirstRecordedBaseDay) {
    struct T_Case {
        bool bDelete;
        std::string asLeft[3];
    } const aCases[] = {
        // Day 0 converted its other files before any base day was recorded.
        {true, {kChipJpAllOthers, "", ""}},
        {false, {kChipJpAllOthers, ".QSD.QS1" + kChipJpAllOthers, kChipJpAllOthers}},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.bDelete);
        // Forgets the base day recorded by the previous case. Otherwise the second case would
        // start with day 1 already known and its "1,/1" would prove nothing.
        std::filesystem::remove(sAt("JP/CONVDATE"));
        for (int i = 0; i < 3; ++i) vDayFiles(kChipDay + i, kChipJpOthers);
        vDayFiles(kChipDay + 1, {".QSD", ".QS1"});
        m_tInstitutional.vCalls.clear();
        EXPECT_TRUE(m_tKind.bConvertDays(kChipDay, kChipDay + 2, c.bDelete));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(sLeft(kChipDay + i, {".QSD", ".QS1", ".OTH", ".OTT", ".OTI", ".FOQ", ".TLD", ".TL_"}), c.asLeft[i]) << i;
        EXPECT_EQ(sConvDates(), "1,/1") << "only the day with base files is recorded";
        EXPECT_EQ(vNotices(), std::vector<std::string>{"updateJP"});
        EXPECT_EQ(m_tInstitutional.vCalls.back(), "tidy");
        // ".QS1" is converted only after its ".QSD"; the three other kinds each day.
        EXPECT_EQ(std::count(m_tInstitutional.vCalls.begin(), m_tInstitutional.vCalls.end(), "qs1:1"), 1);
        EXPECT_EQ(std::count(m_tInstitutional.vCalls.begin(), m_tInstitutional.vCalls.end(), "qs1:0"), 0);
        EXPECT_EQ(std::count(m_tInstitutional.vCalls.begin(), m_tInstitutional.vCalls.end(), "oth6:2"), 1);
    }
}

// The list goes from "2,/2" to "2,4,/4"; the second 2 replaces its record and adds none, and 0 is
// placed in front. The header's key stays at the largest day, 4. The files are written anew for
// each step because the run before deleted them.
TEST_F(ChipKindsTest, JpConvDateReplacesADayAndPlacesAnOlderOne) {
    for (int32_t d : {2, 4, 2, 0}) {
        vDayFiles(kChipDay + d, {".QSD", ".QS1"});
        EXPECT_TRUE(m_tKind.bConvertDays(kChipDay + d, kChipDay + d, true));
    }
    EXPECT_EQ(sConvDates(), "0,2,4,/4");
}

TEST_F(ChipKindsTest, JpConvDateKeepsTheConfiguredNumberOfDays) {
    // Three days against a limit of two: the oldest, day 0, is dropped and the header still names
    // day 2.
    g_tConfig.nJpHis = 2;
    for (int32_t d : {0, 1, 2}) vDayFiles(kChipDay + d, {".QSD", ".QS1"});
    EXPECT_TRUE(m_tKind.bConvertDays(kChipDay, kChipDay + 2, false));
    EXPECT_EQ(sConvDates(), "1,2,/2");
}

TEST_F(ChipKindsTest, JpRecordingFailureIsTracedAndTheRunGoesOn) {
    // A folder in its place, or a header counting more records than the
    // file holds.
    for (bool bFolder : {true, false}) {
        SCOPED_TRACE(bFolder ? "CONVDATE cannot be opened" : "damaged header");
        // The first pass leaves a folder named CONVDATE and the second needs a file of that name,
        // so the whole JP folder is cleared first.
        std::filesystem::remove_all(sAt("JP"));
        std::filesystem::create_directories(sAt("JP"));
        if (bFolder) std::filesystem::create_directories(sAt("JP/CONVDATE"));
        else vWrite("JP/CONVDATE", std::string("\x09\x00\x00\x00\x10\x40", 6));
        vDayFiles(kChipDay, {".QSD", ".QS1", ".OTH"});
        C_TraceCapture trace;
        EXPECT_TRUE(m_tKind.bConvertDays(kChipDay, kChipDay + 1, true));
        EXPECT_TRUE(trace.bHasLineStarting("◢█◣三大法人記錄日期失敗[20240105]"));
        EXPECT_TRUE(trace.bHasLineStarting("[三大法人][QSD][QS1]轉檔日期[20240106]")) << "the next day is still converted";
        // The converted files go even though the date could not be recorded, and the day's .OTH
        // goes with them.
        EXPECT_EQ(sLeft(kChipDay, {".QSD", ".QS1", ".OTH"}), "");
        EXPECT_EQ(vNotices(), std::vector<std::string>{"updateJP"});
    }
}

// The throw on day 1 ends everything that would follow: day 2 is not tried, the old large-trader
// data is not tidied and no notice is sent. That is why the last logged call is "qsd:1". The
// fundamentals kind behaves otherwise and carries on with its next day.
TEST_F(ChipKindsTest, JpExceptionEndsTheRunWithoutTheNotice) {
    vDayFiles(kChipDay + 1, {".QSD", ".QS1"});
    m_tInstitutional.lThrowOn = kChipDay + 1;
    C_TraceCapture trace;
    EXPECT_FALSE(m_tKind.bConvertDays(kChipDay, kChipDay + 2, true));
    EXPECT_TRUE(trace.bHasLineStarting("[C_StockJpHisData]◢█◣三大法人轉檔有問題"));
    EXPECT_TRUE(vNotices().empty());
    EXPECT_EQ(m_tInstitutional.vCalls.back(), "qsd:1");
}

// The base day comes from CONVDATE, or from 2330's file when there is no CONVDATE; with neither
// the result is 0 whatever the stores hold. A store can only lower it: 16400 against futures at
// 16395 gives 16395, while stores at 16410 and 16420 leave 16400. A store at 0 is left out of the
// comparison, and so is 2330's 16000 when CONVDATE exists.
TEST_F(ChipKindsTest, JpLastConvertedDayIsTheSmallestKnownStoreDay) {
    struct T_Case {
        const char* pszName;
        int16_t sConvDate, s2330;  // 0: no file
        int32_t lLarge, lFutures, lResult;
    } const aCases[] = {
        {"large traders behind, futures empty", 16400, 0, 16398, 0, 16398},
        {"no CONVDATE, no 2330", 0, 0, 16398, 16390, 0},
        {"2330's file without CONVDATE", 0, 16390, 0, 0, 16390},
        {"futures behind", 16400, 16000, 16410, 16395, 16395},
        {"stores ahead", 16400, 0, 16410, 16420, 16400},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        std::filesystem::remove_all(sAt("JP"));
        std::filesystem::create_directories(sAt("JP"));
        if (c.sConvDate) {
            C_FileArrAccessor<T_JP_NEW_DATE, short> f(kJpConvDateFile, 100);
            // An older day is written in front of the expected one, so that returning the first
            // record instead of the last would fail.
            for (int16_t s : {static_cast<int16_t>(c.sConvDate - 3), c.sConvDate}) f.bWrite(T_JP_NEW_DATE{s});
        }
        if (c.s2330) {
            const T_JP_DATA a[2] = {{static_cast<int16_t>(c.s2330 - 1), 1, 2, 3}, {c.s2330, 4, 5, 6}};
            ASSERT_TRUE(bWriteLinearFileArr("JP\\2330.JP", a, 2, sizeof(T_JP_DATA)));
        }
        m_tInstitutional.lLarge = c.lLarge;
        m_tInstitutional.lFutures = c.lFutures;
        EXPECT_EQ(m_tKind.lLastConvertedDay(), c.lResult);
    }
}

// A negative day in the header must come back as 0, "nothing converted", with a trace that names
// the value found.
TEST_F(ChipKindsTest, JpDamagedConvDateHeaderGivesNoDay) {
    std::filesystem::create_directories(sAt("JP"));
    vWrite("JP/CONVDATE", std::string("\x01\x00\x00\x00\xF0\xFF", 6));
    C_TraceCapture trace;
    EXPECT_EQ(m_tKind.lLastConvertedDay(), 0);
    EXPECT_TRUE(trace.bHasLineStarting("[三大法人] JP\\CONVDATE 的表頭日期[-16]不對"));
}

// ---- PQ ------------------------------------------------------------------------------------

class ChipPqKindTest : public ChipKindsTest {
protected:
    void vStockDays(int iDays) {
        for (int i = 0; i < iDays; ++i) vDayFiles(kChipDay + i, {".PQ4", ".P_4"});
    }
    // A day counts as deleted when none of its four files is there, which is also true of a day
    // that never had any. The count means something only after every day of the range has been
    // given its files.
    int iDeletedDays(int iDays) {
        int n = 0;
        for (int i = 0; i < iDays; ++i) n += sLeft(kChipDay + i, {".PQ4", ".P_4", ".PQ5", ".P_5"}).empty();
        return n;
    }
    N_TeleHistory::C_StockPqHisData m_tPq;
};

// Multi-day mode needs both more than 307200 KB free and a range longer than one day. Exactly
// 307200 KB stays single-day, one KB more switches, and a single day stays single-day even with
// plenty of memory. In both modes the files go, the last day is stored and the memory is freed at
// the end.
TEST_F(ChipPqKindTest, ModeFollowsTheMemoryAboveAndTheRange) {
    struct T_Case {
        int32_t iKB;
        int iDays;
        bool bMulti;
    } const aCases[] = {{1 << 20, 1, false}, {307200, 3, false}, {307201, 3, true}, {0, 2, false}};
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(std::to_string(c.iKB) + " KB, " + std::to_string(c.iDays) + " days");
        m_iFreeKB = c.iKB;
        std::filesystem::remove_all(sAt("His"));
        vStockDays(c.iDays);
        C_TraceCapture trace;
        EXPECT_TRUE(m_tPq.bConvertDays(kChipDay, kChipDay + c.iDays - 1, true));
        EXPECT_TRUE(trace.bHasLineStarting(c.bMulti ? "[分價量表][多日轉檔]模式" : "[分價量表][單日轉檔]模式"));
        EXPECT_EQ(iDeletedDays(c.iDays), c.iDays);
        EXPECT_EQ(lPqLog(), kChipDay + c.iDays - 1);
        EXPECT_EQ(m_tPriceVolume.vCalls.back(), "free");
    }
}

TEST_F(ChipPqKindTest, MultiDayWritesEveryFiveCountedDaysAndAtTheEnd) {
    struct T_Case {
        int iDays;
        std::deque<int> qWrites;
        bool bResult;
        std::vector<std::string> vWrites;
        int iDeleted;
        int32_t lLog;  // from the first day; -1 untouched
    } const aCases[] = {
        {7, {}, true, {"write5=2", "write2=2"}, 7, 6},
        // Exactly five (or ten) counted days: written at the fifth day, the
        // final write finds the store empty and the result is false; the
        // files and the stored day of the fifth-day write stay done.
        {5, {}, false, {"write5=2", "write0=1"}, 5, 4},
        {10, {}, false, {"write5=2", "write5=2", "write0=1"}, 10, 9},
        // A write that fails outright stops the run.
        {7, {0}, false, {"write5=0"}, 0, -1},
        // A failed batch keeps its days' files and the stored day; the last
        // two are still written.
        {7, {1}, false, {"write5=1", "write2=2"}, 2, -1},
        {5, {1}, false, {"write5=1", "write0=1"}, 0, -1},
        {7, {2, 1}, false, {"write5=2", "write2=1"}, 5, 4},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(std::to_string(c.iDays) + " days, " + std::to_string(c.vWrites.size()) + " writes");
        // Removes the stored day of the previous case, so that a lLog of -1 can be checked as 0.
        std::filesystem::remove_all(sAt("His"));
        m_tPriceVolume.vCalls.clear();
        m_tPriceVolume.qWrites = c.qWrites;
        vStockDays(c.iDays);
        EXPECT_EQ(m_tPq.bConvertDays(kChipDay, kChipDay + c.iDays - 1, true), c.bResult);
        EXPECT_EQ(m_tPriceVolume.vWrites(), c.vWrites);
        EXPECT_EQ(iDeletedDays(c.iDays), c.iDeleted);
        // With {1} the last two days are written and deleted, yet the stored day stays untouched:
        // moving it to day 6 would hide the five days of the failed batch. With {2, 1} it stops at
        // day 4, the end of the batch that was written.
        EXPECT_EQ(lPqLog(), c.lLog < 0 ? 0 : kChipDay + c.lLog);
        for (int i = 0; i < c.iDays; ++i) vDayFiles(kChipDay + i, {".PQ4", ".P_4"});
    }
}

// The fifth day of the range is 19727 + 4 = 19731, which is 20240109, and the stored day goes
// there from 0. The sixth day is written by the final write and moves it on to kChipDay + 5.
// Keeping the files does not hold the stored day back.
TEST_F(ChipPqKindTest, FifthDayWriteTracesItsRange) {
    vStockDays(6);
    C_TraceCapture trace;
    EXPECT_TRUE(m_tPq.bConvertDays(kChipDay, kChipDay + 5, false));
    EXPECT_TRUE(trace.bHasLineStarting("[分價量表][多日轉檔] 資料寫入檔案, 日期[20240105]~[20240109]"));
    EXPECT_TRUE(trace.bHasLineStarting("LINE=2245 分價量表日期更新 檔案日=0 轉檔日=19731"));
    EXPECT_EQ(iDeletedDays(6), 0) << "kept files";
    EXPECT_EQ(lPqLog(), kChipDay + 5);
}

TEST_F(ChipPqKindTest, StartTracesTheWholeMemoryReportUnderItsTitle) {
    // The system's own figures: the title, then the process's and the
    // system's memory lines, not a one-line figure.
    vSetTeleFreeMemory(nullptr);
    // One day keeps the run in single-day mode whatever memory the machine has.
    vStockDays(1);
    C_TraceCapture trace;
    EXPECT_TRUE(m_tPq.bConvertDays(kChipDay, kChipDay, true));
    const std::vector<std::string> v = trace.vLines();
    const auto it = std::find(v.begin(), v.end(), "[分價量表]開始轉檔");
    ASSERT_NE(it, v.end());
    // The search starts at the title, so a memory line traced earlier would not count. The heading
    // is then looked for only between the two, which fixes the order of all three lines.
    const auto itPhysical = std::find_if(it, v.end(), [](const std::string& s) { return s.rfind("實 體 記 憶 體:", 0) == 0; });
    ASSERT_NE(itPhysical, v.end());
    EXPECT_TRUE(std::find(it, itPhysical, "目前系統可用記憶體:") != itPhysical);
    for (const std::string& s : v) EXPECT_EQ(s.find("可用實體記憶體["), std::string::npos) << s;
}

// With subs on, a day is complete only when its warrants are converted too. An incomplete day has
// its stocks converted but keeps its files and does not become the stored day, in either mode.
TEST_F(ChipPqKindTest, SubsOnADayWithoutWarrantFiles) {
    g_bTeleSubs = true;
    // Single-day: day 1's stocks are converted, but it is not the stored day
    // and its files stay.
    m_iFreeKB = 0;
    vStockDays(3);
    for (int i : {0, 2}) vDayFiles(kChipDay + i, {".PQ5", ".P_5"});
    EXPECT_TRUE(m_tPq.bConvertDays(kChipDay, kChipDay + 1, true));
    EXPECT_EQ(std::count(m_tPriceVolume.vCalls.begin(), m_tPriceVolume.vCalls.end(), "one0:1"), 1);
    EXPECT_EQ(sLeft(kChipDay + 1, {".PQ4", ".P_4"}), ".PQ4.P_4");
    EXPECT_EQ(sLeft(kChipDay, {".PQ4", ".P_4", ".PQ5", ".P_5"}), "");
    // Day 2 has its warrant files but lies outside the converted range, so day 0 is the last
    // complete day.
    EXPECT_EQ(lPqLog(), kChipDay);
    // Multi-day: a day without warrant files is not counted, so the first
    // write comes after the sixth day.
    m_iFreeKB = 1 << 20;
    m_tPriceVolume.vCalls.clear();
    for (int i = 0; i < 6; ++i) vDayFiles(kChipDay + i, {".PQ4", ".P_4", ".PQ5", ".P_5"});
    // Takes only day 1's .PQ5 away; its .P_5 stays and must still be there after the run.
    std::filesystem::remove(sAt("20240106.PQ5"));
    // Five counted days: the final write finds nothing, so the result is false.
    EXPECT_FALSE(m_tPq.bConvertDays(kChipDay, kChipDay + 5, true));
    // Eleven reads: six days' stocks and five days' warrants.
    EXPECT_EQ(m_tPriceVolume.vWrites(), (std::vector<std::string>{"write11=2", "write0=1"}));
    EXPECT_EQ(sLeft(kChipDay + 1, {".PQ4", ".P_4", ".PQ5", ".P_5"}), ".PQ4.P_4.P_5");
    EXPECT_EQ(iDeletedDays(6), 5);
}

// A positive stored day wins even over a newer history: 16300 stays although the history reaches
// 16400. With 0 or a negative value the history's last day is used and written back, so the next
// call finds it in the log.
TEST_F(ChipPqKindTest, LastConvertedDayFallsBackToTheHistoryAndStoresIt) {
    struct T_Case {
        int32_t lLog, lHistory, lResult;
    } const aCases[] = {{0, 16400, 16400}, {16300, 16400, 16300}, {0, 0, 0}, {-5, 16401, 16401}};
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.lLog);
        vSetPqLog(c.lLog);
        m_tPriceVolume.lHistoryLast = c.lHistory;
        EXPECT_EQ(m_tPq.lLastConvertedDay(), c.lResult);
        EXPECT_EQ(lPqLog(), c.lResult);
    }
}

// Without a registered converter the run must leave everything as it was, so that the days can be
// converted later: the files stay and the stored day remains the one set before the run.
TEST_F(ChipPqKindTest, StandInConvertsNothingAndKeepsFilesAndTheDay) {
    vSetPriceVolumeConversion(nullptr);
    vSetPqLog(kChipDay - 1);
    vStockDays(2);
    C_TraceCapture trace;
    // Nothing reaches the history files, so the final write finds nothing.
    EXPECT_FALSE(m_tPq.bConvertDays(kChipDay, kChipDay + 1, true));
    EXPECT_TRUE(trace.bHasLineStarting("[Download] asked, no service: price-volume conversion"));
    EXPECT_EQ(iDeletedDays(2), 0);
    EXPECT_EQ(lPqLog(), kChipDay - 1);
}

// ---- BAS -----------------------------------------------------------------------------------

constexpr std::initializer_list<const char*> kChipBasFiles = {".PSQ", ".PSZ", ".PSX", ".PSY", ".SQL", ".SQ2", ".SQ3", ".SQ4"};

// Three statement files do not make a day, and that day keeps all its files. The purge and the
// summary run once after the days, and only if some day was imported, whereas the closing trace
// and the notice come even when nothing was.
TEST_F(ChipKindsTest, BasAppliesOnlyDaysWithAllFourStatementFiles) {
    struct T_Case {
        const char* pszName;
        std::vector<std::vector<const char*>> vDays;  // owned: a list literal's array ends with its line
        bool bDelete;
        std::vector<std::string> vCalls;
        std::vector<std::string> vLeft;
    } const aCases[] = {
        {"no files", {{}, {}}, true, {}, {"", ""}},
        {"three of four, then four",
         {{".SQL", ".SQ2", ".SQ3", ".PSQ"}, kChipBasFiles},
         true,
         {"import:1", "purge", "summary"},
         {".PSQ.SQL.SQ2.SQ3", ""}},
        {"kept files", {kChipBasFiles, {}}, false, {"import:0", "purge", "summary"}, {".PSQ.PSZ.PSX.PSY.SQL.SQ2.SQ3.SQ4", ""}},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        m_tFundamentals.vCalls.clear();
        for (size_t i = 0; i < c.vDays.size(); ++i) vDayFiles(kChipDay + static_cast<int>(i), c.vDays[i]);
        C_TraceCapture trace;
        EXPECT_TRUE(m_tBas.bConvertDays(kChipDay, kChipDay + 1, c.bDelete));
        EXPECT_EQ(m_tFundamentals.vCalls, c.vCalls);
        for (size_t i = 0; i < c.vLeft.size(); ++i) EXPECT_EQ(sLeft(kChipDay + static_cast<int>(i), kChipBasFiles), c.vLeft[i]);
        EXPECT_TRUE(trace.bHasLineStarting("[基本分析]轉檔完畢"));
        EXPECT_EQ(vNotices(), std::vector<std::string>{"updateDB"});
        // Clears both days by hand, because incomplete days and the case with kept files leave
        // theirs behind for the next case.
        for (int i = 0; i < 2; ++i)
            for (const char* psz : kChipBasFiles) std::filesystem::remove(sAt(sTeleDayText(kChipDay + i) + psz));
    }
}

// A partial import still returns true and deletes the day's files, so afterwards only the trace
// and an error code of 0 tell it from a full one. The following full run must set the code back to
// 1.
TEST_F(ChipKindsTest, BasPartialImportIsTracedCountedAndItsFilesGo) {
    vDayFiles(kChipDay, kChipBasFiles);
    vDayFiles(kChipDay + 1, kChipBasFiles);
    m_tFundamentals.mapResults = {{kChipDay, 0}, {kChipDay + 1, 1}};
    C_TraceCapture trace;
    EXPECT_TRUE(m_tBas.bConvertDays(kChipDay, kChipDay, true));
    EXPECT_EQ(m_tBas.iErrorCode(), 0);
    EXPECT_TRUE(trace.bHasLineStarting("[基本分析] 轉檔日期[20240105]的檔案只部分匯入[0]"));
    EXPECT_EQ(sLeft(kChipDay, kChipBasFiles), "");
    EXPECT_TRUE(m_tBas.bConvertDays(kChipDay + 1, kChipDay + 1, true));
    EXPECT_EQ(m_tBas.iErrorCode(), 1);
}

// One failed day costs only its own import: day 1 is still imported, and a throwing summary
// neither changes the result nor holds back the notice. The failed day keeps its files for another
// attempt.
TEST_F(ChipKindsTest, BasDayAndSummaryExceptionsAreTracedAndTheRunGoesOn) {
    vDayFiles(kChipDay, kChipBasFiles);
    vDayFiles(kChipDay + 1, kChipBasFiles);
    m_tFundamentals.lThrowOn = kChipDay;
    m_tFundamentals.bThrowSummary = true;
    C_TraceCapture trace;
    EXPECT_TRUE(m_tBas.bConvertDays(kChipDay, kChipDay + 1, true));
    EXPECT_TRUE(trace.bHasLineStarting("[C_StockBasHisData]◢█◣基本分析轉檔有問題[19727]"));
    EXPECT_TRUE(trace.bHasLineStarting("[C_StockBasHisData]◢█◣基本分析個股比較資料有問題"));
    EXPECT_EQ(m_tFundamentals.vCalls, (std::vector<std::string>{"import:0", "import:1", "purge", "summary"}));
    EXPECT_EQ(sLeft(kChipDay, kChipBasFiles), ".PSQ.PSZ.PSX.PSY.SQL.SQ2.SQ3.SQ4") << "the failed day keeps its files";
    EXPECT_EQ(sLeft(kChipDay + 1, kChipBasFiles), "");
    EXPECT_EQ(vNotices(), std::vector<std::string>{"updateDB"});
}

TEST_F(ChipKindsTest, BasLastConvertedDayIsTheDatabaseDay) {
    m_tFundamentals.lMax = 16400;
    EXPECT_EQ(m_tBas.lLastConvertedDay(), 16400);
    m_tFundamentals.lMax = 0;
    EXPECT_EQ(m_tBas.lLastConvertedDay(), 0);
}

// ---- TOP and TWF ---------------------------------------------------------------------------

TEST_F(ChipKindsTest, TwfWarrantFilesOnlyWithSubs) {
    // The pass without subs comes first and leaves the .TWT files behind, so they are removed at
    // the end of each pass.
    for (bool bSubs : {false, true}) {
        SCOPED_TRACE(bSubs);
        g_bTeleSubs = bSubs;
        m_tTwf.vCalls.clear();
        vDayFiles(kChipDay, {".TWF", ".TWO", ".TWT"});
        // Day 1 has no .TWF. The other markets are still tried and their files deleted, so each
        // market stands on its own within a day.
        vDayFiles(kChipDay + 1, {".TWO", ".TWT"});
        C_TraceCapture trace;
        EXPECT_TRUE(m_tTwfKind.bConvertDays(kChipDay, kChipDay + 1, true));
        EXPECT_EQ(trace.bHasLineStarting("[外資分析]轉檔權證"), bSubs);
        const std::vector<std::string> vSubs{"0:0", "1:0", "2:0", "0:1", "1:1", "2:1"}, vNoSubs{"0:0", "1:0", "0:1", "1:1"};
        EXPECT_EQ(m_tTwf.vCalls, bSubs ? vSubs : vNoSubs);
        EXPECT_EQ(sLeft(kChipDay, {".TWF", ".TWO", ".TWT"}), bSubs ? "" : ".TWT");
        EXPECT_EQ(sLeft(kChipDay + 1, {".TWF", ".TWO", ".TWT"}), bSubs ? "" : ".TWT");
        for (int i = 0; i < 2; ++i) std::filesystem::remove(sAt(sTeleDayText(kChipDay + i) + ".TWT"));
    }
}

TEST_F(ChipKindsTest, TwfLastConvertedDayWithoutAFileOf2330) { EXPECT_EQ(m_tTwfKind.lLastConvertedDay(), 0); }

// Every day of the range is tried and the store is maintained once at the end, even if no day had
// a file. The traced day is 19730, one past the range's last day, 19729.
TEST_F(ChipKindsTest, TopTidiesTheStoreWithOrWithoutBrokerFiles) {
    for (bool bFile : {false, true}) {
        SCOPED_TRACE(bFile);
        m_tBroker.vCalls.clear();
        if (bFile) vDayFiles(kChipDay + 1, {".BK0"});
        C_TraceCapture trace;
        EXPECT_TRUE(m_tTopKind.bConvertDays(kChipDay, kChipDay + 2, true));
        EXPECT_EQ(m_tBroker.vCalls, (std::vector<std::string>{"day:0", "day:1", "day:2", "maintain"}));
        EXPECT_TRUE(trace.bHasLineStarting("[券商進出][整理券商歷史資料][19730]"));
        EXPECT_FALSE(bExists("20240106.BK0"));
    }
    // Overwrites the day left by the conversions above, to show that the kind returns the store's
    // day as it is.
    m_tBroker.lTopLast = 16400;
    EXPECT_EQ(m_tTopKind.lLastConvertedDay(), 16400);
}

TEST_F(ChipKindsTest, TopStandInKeepsTheFilesAndNamesWhatIsMissing) {
    vSetBrokerConversion(nullptr);
    vDayFiles(kChipDay, {".BK0"});
    C_TraceCapture trace;
    EXPECT_TRUE(m_tTopKind.bConvertDays(kChipDay, kChipDay, true));
    EXPECT_TRUE(trace.bHasLineStarting("[Download] asked, no service: broker-branch conversion"));
    EXPECT_TRUE(bExists("20240105.BK0"));
    EXPECT_EQ(m_tTopKind.lLastConvertedDay(), 0);
}

// ---- one conversion run of the five kinds ----------------------------------------------------

class C_ChipQuietConvertEnv : public I_TeleConvertEnv {
public:
    // The run's side work is answered with nothing done, so the test sees only what the five kinds
    // do to their files, stored days and notices.
    void vCleanSubsFolder() override {}
    void vUnpackPkz() override {}
    void vUnpackPlz() override {}
    bool bRunDownloadedProgram(const std::string&) override { return false; }
    void vConvertDropFolder() override {}
    bool bReloadIdTable() override { return false; }
    void vReadIndexLastDay(int&, int32_t&) override {}
    bool bCheckAlarmHistoryUpdate(int, int32_t) override { return false; }
    void vRefreshAlarmSettings(const char*) override {}
    void vAnnounce(const char*) override {}
    void vTeleMessage(const std::string&) override {}
    void vTeleTransType(const std::string&) override {}
    void vClearTeleLines() override {}
    void vClearStartMark() override {}
};

TEST_F(ChipKindsTest, OneRunOfTheFiveKindsRaisesEachStoredDayToWhatItsConvertersDid) {
    C_ChipQuietConvertEnv tEnv;
    N_TeleHistory::C_TeleData tData(&tEnv);
    N_TeleHistory::C_AllHisData& tTable = tData.m_AllHisData;
    const std::vector<std::string> vKeys{"PQ", "TWF", "JP", "BAS", "TOP"};
    // Clears the whole table first, so that only the five kinds chosen below take part, whatever
    // the table starts with.
    for (int i = 0; i < tTable.iCount(); ++i) tTable.rRow(i).bChosen = false;
    for (const std::string& sKey : vKeys) {
        N_TeleHistory::T_TeleKindItem* p = tTable.pFindKind(sKey);
        ASSERT_NE(nullptr, p->pHisData) << sKey;
        // Each kind is set up, loads the stored days, changes its own key and saves before the
        // next kind loads. All five start one day before the range, so any rise comes from this
        // run.
        p->pHisData->lInitKind();
        ASSERT_TRUE(p->pHisData->bLoadTeleDate());
        p->pHisData->vSetTeleDate(sKey, kChipDay - 1);
        ASSERT_TRUE(p->pHisData->bSaveTeleDate());
        p->bChosen = true;
        p->lStartDay = kChipDay;
        p->lEndDay = kChipDay + 2;
    }
    // Base files on days 1 and 2, price-volume files on days 0 and 1, all
    // four statement files only on day 0, a broker file on day 2, the
    // foreign-investor files every day (converted, but no ring of 2330).
    for (int i = 0; i < 3; ++i) vDayFiles(kChipDay + i, {".TWF", ".TWO", ".OTH"});
    for (int i : {0, 1}) vDayFiles(kChipDay + i, {".PQ4", ".P_4"});
    for (int i : {1, 2}) vDayFiles(kChipDay + i, {".QSD", ".QS1"});
    vDayFiles(kChipDay, kChipBasFiles);
    vDayFiles(kChipDay + 2, {".SQL", ".SQ2", ".SQ3", ".BK0"});
    C_TraceCapture trace;
    tData.vRunOnce();
    EXPECT_EQ(1, tData.m_bDone.load());
    // The stored day follows what was really converted, not the end of the range: PQ stops at day
    // 1 and BAS at day 0, where their last complete files are. TWF stays at kChipDay - 1 because
    // its day is read from 2330's data, which the fake converter does not write.
    const std::map<std::string, int32_t> mapExpected{
        {"PQ", kChipDay + 1}, {"TWF", kChipDay - 1}, {"JP", kChipDay + 2}, {"BAS", kChipDay}, {"TOP", kChipDay + 2}};
    // The days of all kinds are kept together under their keys, so any one kind can read the
    // others' after loading.
    N_TeleHistory::C_HisData& rAny = *tTable.pFindKind("JP")->pHisData;
    ASSERT_TRUE(rAny.bLoadTeleDate());
    for (const auto& [sKey, lDay] : mapExpected) EXPECT_EQ(rAny.lGetTeleDate(sKey), lDay) << sKey;
    // In the table's order, each once.
    const std::vector<std::string> vLines = trace.vLines();
    std::vector<size_t> vAt;
    for (const char* psz : {"[分價量表]轉檔完畢", "[外資分析]轉檔完畢", "[三大法人]轉檔完畢", "[基本分析]轉檔完畢", "[券商進出]轉檔完畢"}) {
        const auto it = std::find(vLines.begin(), vLines.end(), psz);
        ASSERT_NE(vLines.end(), it) << psz;
        // Keeps the position of each closing line; sorted positions mean the kinds ended in the
        // table's order. The ASSERT before it is needed, as a line not found would otherwise give
        // the position past the end.
        vAt.push_back(static_cast<size_t>(it - vLines.begin()));
    }
    EXPECT_TRUE(std::is_sorted(vAt.begin(), vAt.end()));
    EXPECT_EQ(vNotices(), (std::vector<std::string>{"updateJP", "updateDB"}));
    // The converted days' files are gone; day 0's other institutional file
    // stays (no base day recorded before it), the later ones go.
    EXPECT_EQ(sLeft(kChipDay, {".QSD", ".QS1", ".PQ4", ".P_4", ".TWF", ".TWO", ".OTH", ".SQL"}), ".OTH");
    EXPECT_EQ(sLeft(kChipDay + 1, {".QSD", ".QS1", ".PQ4", ".P_4", ".TWF", ".TWO", ".OTH"}), "");
    // Day 2 had only three of the four statement files, so these stay while every other kind's
    // files are deleted.
    EXPECT_EQ(sLeft(kChipDay + 2, {".QSD", ".QS1", ".TWF", ".TWO", ".OTH", ".SQL", ".SQ2", ".SQ3", ".BK0"}), ".SQL.SQ2.SQ3");
}

}  // namespace
