// The technical-analysis kind over fake converters: the mode by memory and
// range, the batches of five, His\DM.log, the files deleted per converted
// day with and without warrants, a failed day in the middle, the kept files
// and the update notice on every ending.
#include "download/StockDmKind.h"
#include "download/ConvertDateLog.h"
#include "download/TeleHistory.h"
#include "download/TeleKinds.h"

#include "support/TeleTestSupport.h"

#include "foundation/Channel.h"
#include "shell/SystemConfig.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace {

constexpr int32_t kFirstDay = 19727;  // 2024-01-05

// Converters that convert nothing and write down each call in order. Day steps are noted as name,
// separator and offset from kFirstDay: "day*:1" is the in-memory step of the multi-day mode for
// the second day, "day:1" the direct step of the single-day mode. The tests read mode, batches and
// order from this list and steer failures through the public fields.
class C_FakeDmConverters : public I_DmConverters {
public:
    bool bTransDayToMemory(int32_t l, T_TeleDayStore&) override { return bStep("day*", l); }
    bool bTransMinToMemory(int32_t l, T_TeleMinStore&) override { return bStep("min*", l); }
    bool bTransWarrantDayToMemory(int32_t l, T_TeleDayStore&) override { return bStep("wday*", l); }
    bool bTransWarrantMinToMemory(int32_t l, T_TeleMinStore&) override { return bStep("wmin*", l); }
    bool bTransPowerToMemory(int32_t l, T_TelePowerStore&, T_TelePowerStore&) override { return bStep("power*", l); }
    bool bWriteDayMinFromMemory(const T_TeleDayStore&, const T_TeleMinStore&, const T_TeleDayStore&,
                                const T_TeleMinStore&) override {
        // The call is noted before the result is decided, so a failed write is in the list too.
        vCalls.push_back("write");
        return !bFailWrite;
    }
    bool bWritePowerFromMemory(const T_TelePowerStore&, const T_TelePowerStore&) override {
        // Shares its beginning with "write", so the batch test compares the whole word instead of
        // counting by prefix.
        vCalls.push_back("write-power");
        return true;
    }
    bool bTransDay(int32_t l) override { return bStep("day", l); }
    bool bTransMin(int32_t l) override { return bStep("min", l); }
    bool bTransWarrantDay(int32_t l) override { return bStep("wday", l); }
    bool bTransWarrantMin(int32_t l) override { return bStep("wmin", l); }
    bool bTransPower(int32_t l) override { return bStep("power", l); }
    void vTransExRightsData() override { vCalls.push_back("dividends"); }
    bool bTransHLY(int32_t l) override {
        vCalls.push_back("hly:" + std::to_string(l - kFirstDay));
        return bHlyMerged;
    }
    // False unless a test sets it, which is why the ".HLY" files are left over in the tests about
    // deletion.
    bool bHlyMerged = false;

    // Notes the call first, so a step that throws or fails is still in the list.
    bool bStep(const std::string& s, int32_t l) {
        vCalls.push_back(s + ":" + std::to_string(l - kFirstDay));
        // Matches "min" and "min*" but not "wmin", since the prefix has to stand at the start.
        if (s.rfind("min", 0) == 0 && l == lThrowOn) throw std::runtime_error("minute file");
        // A day in setFailDays fails in its "day" or "day*" step alone; the minute, warrant and
        // power steps of that day still succeed.
        return setFailDays.count(l) == 0 || s.rfind("day", 0) != 0;
    }
    // Counts calls by prefix. With the separator the prefix selects a mode ("day:" or "day*");
    // without it, as in "wmin", it covers both.
    int iCount(const std::string& sPrefix) const {
        int n = 0;
        for (const std::string& s : vCalls) n += s.rfind(sPrefix, 0) == 0;
        return n;
    }
    std::vector<std::string> vCalls;
    std::set<int32_t> setFailDays;
    // -1 is none of the days the tests convert, so nothing throws unless a test sets a day.
    int32_t lThrowOn = -1;
    bool bFailWrite = false;
};

// Puts the fake behind the kind and listens on the channel that carries the update notice.
// Converters, free memory and the two warrant switches are global, so SetUp brings them to a known
// state and TearDown undoes it, also after a failed ASSERT.
class StockDmKindTest : public C_TeleTest {
protected:
    void SetUp() override {
        C_TeleTest::SetUp();
        vSetDmConverters(&m_tFake);
        // Saved before the switch is cleared below, so that TearDown can give the configuration
        // its old value back.
        m_bSubsMin = g_tConfig.bTeleSubsMin;
        g_bTeleSubs = false;
        g_tConfig.bTeleSubsMin = false;
        m_tNotices.iOpenListener("HisDataUpdate");
    }
    void TearDown() override {
        g_bTeleSubs = false;
        g_tConfig.bTeleSubsMin = m_bSubsMin;
        vSetTeleFreeMemory(nullptr);
        vSetDmConverters(nullptr);
        C_TeleTest::TearDown();
    }
    void vMemory(int32_t iKB) {
        vSetTeleFreeMemory([iKB] { return iKB; });
    }
    // Reads the date log afresh from disk, so it shows what was recorded and not what the kind
    // remembers. The tests get 0 when no day was recorded.
    int32_t lLoggedDay() {
        C_ConvertDateLog log;
        log.Open(kDmDateLog);
        return log.lDay();
    }
    // The day's intermediate files of every extension the kind knows.
    void vMakeDayFiles(int32_t lDay) {
        // The same ten extensions as in setDayFiles; a new one has to go into both lists, and the
        // checks for ten files change with it.
        for (const char* psz : {".DD5", ".D_5", ".5M4", ".5_4", ".HLY", ".DD6", ".D_6", ".5_5", ".5M5", ".IBS"})
            vWrite(sTeleDayText(lDay) + psz, "x");
    }
    // Returns the extensions still on disk. Ten entries after vMakeDayFiles mean that nothing was
    // deleted.
    std::set<std::string> setDayFiles(int32_t lDay) {
        std::set<std::string> s;
        for (const char* psz : {".DD5", ".D_5", ".5M4", ".5_4", ".HLY", ".DD6", ".D_6", ".5_5", ".5M5", ".IBS"})
            if (std::filesystem::exists(sAt(sTeleDayText(lDay) + psz))) s.insert(psz);
        return s;
    }
    // Empties the channel while counting, so each call reports just the notices since the one
    // before.
    int iNotices() {
        int n = 0;
        const unsigned char* p = nullptr;
        int iLength = 0;
        while (m_tNotices.bFront(p, iLength)) {
            // The notice has a fixed length of 30 bytes although the text takes 19. Building the
            // string from the pointer stops at the first zero byte after the text.
            EXPECT_EQ(30, iLength);
            EXPECT_EQ("UpDateGorvatVerData", std::string(reinterpret_cast<const char*>(p)));
            m_tNotices.vPopFront();
            ++n;
        }
        return n;
    }

    C_FakeDmConverters m_tFake;
    N_TeleHistory::C_StockDmHisData m_tKind;
    N_System::N_Channel::C_Channel m_tNotices;
    bool m_bSubsMin = false;
};

TEST_F(StockDmKindTest, TheModeFollowsTheRangeAndTheMemoryStrictlyAbove307200KB) {
    struct T_Case {
        int32_t iKB;
        int iDays;
        bool bMultiDay;
    } const aCases[] = {{307201, 1, false}, {307201, 2, true}, {307200, 2, false}, {1 << 30, 1, false}};
    // Both conditions have to hold for the multi-day mode: more than one day and more than 307200
    // KB. 1 << 30 KB with a single day therefore still runs in single-day mode.
    for (const T_Case& c : aCases) {
        m_tFake.vCalls.clear();
        vMemory(c.iKB);
        C_TraceCapture trace;
        // The last day is part of the range, so iDays days end at kFirstDay + iDays - 1.
        EXPECT_TRUE(m_tKind.bConvertDays(kFirstDay, kFirstDay + c.iDays - 1, true));
        EXPECT_EQ(c.bMultiDay, trace.bHasLineStarting("[C_StockDmHisData]技術分析啟用多日轉檔模式")) << c.iKB;
        EXPECT_EQ(!c.bMultiDay, trace.bHasLineStarting("[C_StockDmHisData]技術分析啟用單日轉檔模式")) << c.iKB;
        EXPECT_EQ(c.bMultiDay ? c.iDays : 0, m_tFake.iCount("day*")) << c.iKB;
        EXPECT_EQ(c.bMultiDay ? 0 : c.iDays, m_tFake.iCount("day:")) << c.iKB;
        EXPECT_EQ(1, iNotices());
    }
}

TEST_F(StockDmKindTest, TwelveDaysRunInBatchesOfFiveFiveAndTwoAndTheLogRisesAfterEach) {
    vMemory(400000);
    C_TraceCapture trace;
    ASSERT_TRUE(m_tKind.bConvertDays(kFirstDay, kFirstDay + 11, true));
    EXPECT_EQ(3, m_tFake.iCount("write-power"));
    std::vector<int> vBatch;
    int n = 0;
    for (const std::string& s : m_tFake.vCalls) {
        // Counts the days read into memory since the last write, so each "write" closes a batch:
        // 12 days give 5, 5 and 2.
        if (s.rfind("day*", 0) == 0) ++n;
        if (s == "write") {
            vBatch.push_back(n);
            n = 0;
        }
    }
    EXPECT_EQ(std::vector<int>({5, 5, 2}), vBatch);
    int iLogLines = 0;
    for (const std::string& s : trace.vLines()) iLogLines += s.find("技術分析日期更新") != std::string::npos;
    // One log line per batch, not per day: the date is recorded after each write, so an abort
    // later on would not lose the finished batches.
    EXPECT_EQ(3, iLogLines);
    EXPECT_EQ(kFirstDay + 11, lLoggedDay());
    EXPECT_EQ(kFirstDay + 11, m_tKind.lLastConvertedDay());
    // The dividends come once everything else is done, after the last batch.
    EXPECT_EQ("dividends", m_tFake.vCalls.back());
}

TEST_F(StockDmKindTest, ConvertedDaysLoseTheirFilesByTheWarrantSwitches) {
    struct T_Case {
        bool bSubs, bSubsMin, bMultiDay;
        std::set<std::string> setLeft;
        int iWarrantMinuteCalls;
    } const aCases[] = {
        {false, false, false, {".HLY", ".DD6", ".D_6", ".5_5", ".5M5"}, 0},
        {true, false, false, {".HLY"}, 0},
        {true, true, false, {".HLY"}, 2},
        {true, false, true, {".HLY"}, 0},
    };
    // With the warrants on, their files go even when their minutes are switched off and "wmin" is
    // not called. ".HLY" stays in each row because the fake reports it as not merged.
    for (const T_Case& c : aCases) {
        m_tFake.vCalls.clear();
        g_bTeleSubs = c.bSubs;
        g_tConfig.bTeleSubsMin = c.bSubsMin;
        vMemory(c.bMultiDay ? 400000 : 1000);
        for (int32_t d : {kFirstDay, kFirstDay + 1}) vMakeDayFiles(d);
        ASSERT_TRUE(m_tKind.bConvertDays(kFirstDay, kFirstDay + 1, true));
        for (int32_t d : {kFirstDay, kFirstDay + 1}) EXPECT_EQ(c.setLeft, setDayFiles(d)) << c.bSubs << c.bSubsMin;
        EXPECT_EQ(c.iWarrantMinuteCalls, m_tFake.iCount("wmin")) << c.bSubs << c.bSubsMin;
        EXPECT_EQ(c.bSubs ? 2 : 0, m_tFake.iCount(c.bMultiDay ? "wday*" : "wday:"));
    }
}

TEST_F(StockDmKindTest, AFailedMiddleDayKeepsItsFilesAndTheLaterDaysStillConvert) {
    for (const bool bMultiDay : {false, true}) {
        vMemory(bMultiDay ? 400000 : 1000);
        m_tFake.setFailDays = {kFirstDay + 1};
        for (int32_t d = kFirstDay; d < kFirstDay + 3; ++d) vMakeDayFiles(d);
        // A failed day does not make the whole conversion fail; the result is still true.
        ASSERT_TRUE(m_tKind.bConvertDays(kFirstDay, kFirstDay + 2, true));
        // Without warrants chosen their files stay, as the long/short lines'.
        const std::set<std::string> setLeft{".HLY", ".DD6", ".D_6", ".5_5", ".5M5"};
        EXPECT_EQ(setLeft, setDayFiles(kFirstDay));
        EXPECT_EQ(10u, setDayFiles(kFirstDay + 1).size());
        EXPECT_EQ(setLeft, setDayFiles(kFirstDay + 2));
        // The log moves past the failed day, so the logged day does not prove that each day before
        // it was converted. The files left on disk show which one was not.
        EXPECT_EQ(kFirstDay + 2, lLoggedDay());
    }
}

TEST_F(StockDmKindTest, WithoutDeletionEveryFileStaysAndTheDateIsStillRecorded) {
    vMemory(1000);
    vMakeDayFiles(kFirstDay);
    ASSERT_TRUE(m_tKind.bConvertDays(kFirstDay, kFirstDay, false));
    EXPECT_EQ(10u, setDayFiles(kFirstDay).size());
    EXPECT_EQ(kFirstDay, lLoggedDay());
}

TEST_F(StockDmKindTest, AFailedBatchWriteKeepsTheFilesAndTheDate) {
    vMemory(400000);
    m_tFake.bFailWrite = true;
    vMakeDayFiles(kFirstDay);
    // The result is true although the batch was not written. What tells the failure is the kept
    // files, the date still at 0 and the power write that was not reached.
    ASSERT_TRUE(m_tKind.bConvertDays(kFirstDay, kFirstDay + 1, true));
    EXPECT_EQ(10u, setDayFiles(kFirstDay).size());
    EXPECT_EQ(0, lLoggedDay());
    EXPECT_EQ(0, m_tFake.iCount("write-power"));
}

TEST_F(StockDmKindTest, AStepThatThrowsEndsTheConversionWithTheNoticeSentAndTheFilesKept) {
    for (const bool bMultiDay : {false, true}) {
        vMemory(bMultiDay ? 400000 : 1000);
        m_tFake.lThrowOn = kFirstDay;
        vMakeDayFiles(kFirstDay);
        C_TraceCapture trace;
        // The exception is caught inside the kind and comes back as false.
        EXPECT_FALSE(m_tKind.bConvertDays(kFirstDay, kFirstDay + 1, true));
        EXPECT_TRUE(trace.bHasLineStarting(bMultiDay ? "[C_StockDmHisData]◢█◣[技術分析][多日轉檔]分線轉檔有問題"
                                                     : "[C_StockDmHisData]◢█◣[技術分析][單日轉檔]分線轉檔有問題"));
        EXPECT_TRUE(trace.bHasLineStarting("[技術分析]轉檔失敗"));
        // One notice per conversion, also on this path, so listeners are told even when the run
        // breaks off.
        EXPECT_EQ(1, iNotices());
        EXPECT_EQ(10u, setDayFiles(kFirstDay).size());
        // The call list is not cleared between the two modes, so this covers both runs: an aborted
        // conversion does not get as far as the dividends.
        EXPECT_EQ(0, m_tFake.iCount("dividends"));
    }
}

TEST_F(StockDmKindTest, AConvertedDaysLongShortLinesAreMergedBeforeTheirFileGoes) {
    vMemory(1000);
    for (const bool bMerged : {false, true}) {
        m_tFake.vCalls.clear();
        m_tFake.bHlyMerged = bMerged;
        vMakeDayFiles(kFirstDay);
        ASSERT_TRUE(m_tKind.bConvertDays(kFirstDay, kFirstDay, true));
        // The merge is tried in both cases; its result alone decides whether ".HLY" is deleted, so
        // lines that were not merged keep their source.
        EXPECT_EQ(1, m_tFake.iCount("hly:0"));
        EXPECT_EQ(!bMerged, setDayFiles(kFirstDay).count(".HLY") == 1) << bMerged;
    }
}

}  // namespace
