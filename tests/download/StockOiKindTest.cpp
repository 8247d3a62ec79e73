// The margin and lending kind over fake converters: the mode by memory and
// range, the batches of five, a day missing a file, the kept files, a failed
// batch, the notice, an exception, and the last converted day from the
// rings, the lending store and the remainder file of the listed market.
#include "download/StockOiKind.h"
#include "download/ConvertDateLog.h"
#include "download/OIBroDB.h"
#include "download/TeleHistory.h"
#include "download/TeleKinds.h"

#include "support/TeleTestSupport.h"

#include "foundation/Channel.h"
#include "history/HisKinds.h"
#include "history/RingFile.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace {

constexpr int32_t kOiFirstDay = 19727;  // 2024-01-05

// Stands in for the real converters. Each call is noted as a name and the day's offset from
// kOiFirstDay, such as "marginY:3", so tests can check order and counts without real margin data.
class C_FakeOiConverters : public I_OiConverters {
public:
    bool bCheckMarginFile(int32_t l, int m) override {
        vCalls.push_back((m ? "checkT:" : "checkY:") + std::to_string(l - kOiFirstDay));
        // m chooses the file: 0 is the ".OOY" side and other values the ".OOT" side. Just the
        // former can be reported missing, through setMissingOoy.
        return !(m == 0 && setMissingOoy.count(l));
    }
    bool bConvertMarginDay(int32_t l, int m) override {
        // The call is noted before the exception is thrown, so a failing day still appears in the
        // list.
        vCalls.push_back((m ? "marginT:" : "marginY:") + std::to_string(l - kOiFirstDay));
        if (l == lThrowOn) throw std::runtime_error("margin file");
        return true;
    }
    bool bConvertOowDay(int32_t l, uint8_t byMode, T_MarginRemainMap& m) override {
        vCalls.push_back(std::string(byMode == kOISingleDayMode ? "oow1:" : "oow0:") + std::to_string(l - kOiFirstDay));
        // One empty record is added per day, which makes the list's length equal to the number of
        // days collected since the last write.
        m["M_010300"].push_back(T_MarginRemainRecord{});
        return true;
    }
    bool bWriteCollectedRemainders(T_MarginRemainMap& m) override {
        // The size has to be noted before the map is emptied. The map is emptied on a failed write
        // as well, so the days of a failed batch do not turn up in the next one.
        vCalls.push_back("write:" + std::to_string(m["M_010300"].size()));
        m.clear();
        return !bFailWrites;
    }
    void vConvertOldFormat() override { vCalls.push_back("old"); }
    int iCount(const std::string& sPrefix) const {
        int n = 0;
        // rfind with position 0 can match just at the start, which makes it a prefix test; the
        // resulting bool adds 0 or 1.
        for (const std::string& s : vCalls) n += s.rfind(sPrefix, 0) == 0;
        return n;
    }
    std::vector<std::string> vCalls;
    std::set<int32_t> setMissingOoy;
    // No test day is negative, so -1 means that no day throws.
    int32_t lThrowOn = -1;
    bool bFailWrites = false;
};

class StockOiKindTest : public C_TeleTest {
protected:
    void SetUp() override {
        C_TeleTest::SetUp();
        vSetOiConverters(&m_tFake);
        // The listener is opened before any conversion, so a notice sent during one is waiting in
        // the queue when iNotices looks.
        m_tNotices.iOpenListener("HisDataUpdate");
        // Far above the 307200 KB limit, so a range of two or more days runs in multi-day mode
        // unless a test lowers it.
        vMemory(1 << 30);
    }
    void TearDown() override {
        vSetTeleFreeMemory(nullptr);
        // The converters are held by pointer and m_tFake dies with the fixture, so the pointer has
        // to be withdrawn here.
        vSetOiConverters(nullptr);
        C_TeleTest::TearDown();
    }
    void vMemory(int32_t iKB) {
        vSetTeleFreeMemory([iKB] { return iKB; });
    }
    int32_t lLoggedDay() {
        C_ConvertDateLog log;
        log.Open(kOiDateLog);
        return log.lDay();
    }
    // The folder may not exist yet, so it is made first. The log is closed before returning, so
    // that the kind under test opens a finished file.
    void vSetLog(int32_t lDay) {
        std::filesystem::create_directories(sAt("His"));
        C_ConvertDateLog log;
        log.Open(kOiDateLog);
        log.vSetDay(lDay);
        log.Close();
    }
    // The content does not matter: the fake decides which files are valid. The files exist so that
    // deletion can be observed.
    void vMakeDayFiles(int32_t lFirst, int32_t lLast) {
        for (int32_t d = lFirst; d <= lLast; ++d)
            for (const char* psz : {".OOY", ".OOT", ".OOW"}) vWrite(sTeleDayText(d) + psz, "x");
    }
    // The days (from the first day) whose three files are all gone.
    std::set<int32_t> setDeletedDays(int32_t lFirst, int32_t lLast) {
        std::set<int32_t> s;
        for (int32_t d = lFirst; d <= lLast; ++d) {
            int iLeft = 0;
            for (const char* psz : {".OOY", ".OOT", ".OOW"})
                iLeft += std::filesystem::exists(sAt(sTeleDayText(d) + psz));
            if (iLeft == 0) s.insert(d - kOiFirstDay);
            else EXPECT_EQ(iLeft, 3) << "a day keeps all or none of its files";
        }
        return s;
    }
    // Empties the queue while counting, so a second call counts just newer notices. The text must
    // be compared before vPopFront, as p points at the front entry.
    int iNotices() {
        int n = 0;
        const unsigned char* p = nullptr;
        int iLength = 0;
        while (m_tNotices.bFront(p, iLength)) {
            // "updateOI" has 8 characters, and the string built from p ends at the first zero
            // byte, so the comparison below also needs a zero right after the text.
            EXPECT_EQ(10, iLength);
            EXPECT_EQ("updateOI", std::string(reinterpret_cast<const char*>(p)));
            m_tNotices.vPopFront();
            ++n;
        }
        return n;
    }
    // Joins each write to the call just before it, which shows the day that triggered it:
    // "oow0:4>write:5" is a write of five days after the fifth. The entry at i - 1 exists because
    // a conversion begins with "old".
    std::vector<std::string> vWrites() const {
        std::vector<std::string> v;
        for (size_t i = 0; i < m_tFake.vCalls.size(); ++i)
            if (m_tFake.vCalls[i].rfind("write", 0) == 0) v.push_back(m_tFake.vCalls[i - 1] + ">" + m_tFake.vCalls[i]);
        return v;
    }

    C_FakeOiConverters m_tFake;
    N_TeleHistory::C_StockOiHisData m_tKind;
    N_System::N_Channel::C_Channel m_tNotices;
};

TEST_F(StockOiKindTest, TheModeFollowsTheRangeAndTheMemoryFrom307200KB) {
    // Two conditions must both hold for the multi-day mode: more than one day and at least 307200
    // KB, which is 300 x 1024. One day with plenty of memory stays single, and so do two days with
    // 307199 KB.
    struct T_Case {
        int32_t iKB;
        int iDays;
        bool bMultiDay;
    } const aCases[] = {{1 << 30, 1, false}, {307199, 2, false}, {307200, 2, true}, {0, 3, false}};
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(std::to_string(c.iKB) + " KB, " + std::to_string(c.iDays) + " days");
        m_tFake.vCalls.clear();
        vMemory(c.iKB);
        EXPECT_TRUE(m_tKind.bConvertDays(kOiFirstDay, kOiFirstDay + c.iDays - 1, false));
        EXPECT_EQ(m_tFake.iCount("oow0:"), c.bMultiDay ? c.iDays : 0);
        EXPECT_EQ(m_tFake.iCount("oow1:"), c.bMultiDay ? 0 : c.iDays);
        EXPECT_EQ(m_tFake.vCalls.front(), "old") << "old margin files are converted first";
    }
}

TEST_F(StockOiKindTest, TwelveDaysWriteBatchesAfterTheFifthTenthAndLastDay) {
    vMakeDayFiles(kOiFirstDay, kOiFirstDay + 11);
    EXPECT_TRUE(m_tKind.bConvertDays(kOiFirstDay, kOiFirstDay + 11, true));
    // Offsets 0 to 4 and 5 to 9 fill two batches. The last two days do not fill a third, so the
    // end of the range has to trigger its write or they would be lost.
    EXPECT_EQ(vWrites(), (std::vector<std::string>{"oow0:4>write:5", "oow0:9>write:5", "oow0:11>write:2"}));
    EXPECT_EQ(setDeletedDays(kOiFirstDay, kOiFirstDay + 11).size(), 12u);
    EXPECT_EQ(lLoggedDay(), kOiFirstDay + 11);
    // The notice is sent once for the whole conversion, not once for each batch.
    EXPECT_EQ(iNotices(), 1);
}

TEST_F(StockOiKindTest, ADayWithoutItsListedFileDoesNotCount) {
    vMakeDayFiles(kOiFirstDay, kOiFirstDay + 4);
    // Offset 4 would be the fifth day of the batch. Its files stay, and the log stops at offset 3
    // although the range went further.
    m_tFake.setMissingOoy = {kOiFirstDay + 4};
    EXPECT_TRUE(m_tKind.bConvertDays(kOiFirstDay, kOiFirstDay + 4, true));
    EXPECT_EQ(m_tFake.iCount("marginY:"), 4) << "no conversion without a valid file";
    EXPECT_EQ(setDeletedDays(kOiFirstDay, kOiFirstDay + 4), (std::set<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(lLoggedDay(), kOiFirstDay + 3);
}

TEST_F(StockOiKindTest, KeptFilesStillMoveTheLogInBothModes) {
    for (int32_t iKB : {1 << 30, 1000}) {
        SCOPED_TRACE(iKB);
        // The log is set back for each mode, or the second pass could succeed on the day left by
        // the first.
        vSetLog(0);
        vMemory(iKB);
        vMakeDayFiles(kOiFirstDay, kOiFirstDay + 2);
        EXPECT_TRUE(m_tKind.bConvertDays(kOiFirstDay, kOiFirstDay + 2, false));
        EXPECT_TRUE(setDeletedDays(kOiFirstDay, kOiFirstDay + 2).empty());
        EXPECT_EQ(lLoggedDay(), kOiFirstDay + 2);
    }
}

TEST_F(StockOiKindTest, AFailedBatchKeepsItsFilesAndTheLogForGood) {
    vMakeDayFiles(kOiFirstDay, kOiFirstDay + 6);
    // A real day before the range, rather than 0, shows that the log was left alone and not reset.
    vSetLog(kOiFirstDay - 1);
    m_tFake.bFailWrites = true;
    C_TraceCapture trace;
    EXPECT_TRUE(m_tKind.bConvertDays(kOiFirstDay, kOiFirstDay + 6, true));
    // Seven days make the batches 0 to 4 and 5 to 6. The first write is triggered by offset 4, and
    // 2024-01-05 plus four days is the 20240109 in the text.
    EXPECT_TRUE(trace.bHasLineStarting("[融資融券][大盤融資維持率]寫入檔案失敗，觸發寫入的日期[20240109]"));
    EXPECT_TRUE(setDeletedDays(kOiFirstDay, kOiFirstDay + 6).empty());
    EXPECT_EQ(lLoggedDay(), kOiFirstDay - 1);
    // A later good batch deletes only its own days' files.
    m_tFake.bFailWrites = false;
    m_tFake.setMissingOoy.clear();
    EXPECT_TRUE(m_tKind.bConvertDays(kOiFirstDay + 5, kOiFirstDay + 6, true));
    // Days 0 to 4 were not in this range, so their files from the failed batch are still there to
    // be converted again.
    EXPECT_EQ(setDeletedDays(kOiFirstDay, kOiFirstDay + 6), (std::set<int32_t>{5, 6}));
}

TEST_F(StockOiKindTest, SingleDayModeLogsAndDeletesEachFullyConvertedDay) {
    vMemory(1000);
    vMakeDayFiles(kOiFirstDay, kOiFirstDay + 2);
    m_tFake.setMissingOoy = {kOiFirstDay + 1};
    EXPECT_TRUE(m_tKind.bConvertDays(kOiFirstDay, kOiFirstDay + 2, true));
    EXPECT_EQ(m_tFake.iCount("oow1:"), 3) << "the lending file of a failed day is still converted";
    EXPECT_EQ(m_tFake.iCount("write"), 0);
    // Offset 1 keeps its files while its neighbours lose theirs. The log nevertheless ends at
    // offset 2, so it names the last day converted and does not promise that every day before it
    // was.
    EXPECT_EQ(setDeletedDays(kOiFirstDay, kOiFirstDay + 2), (std::set<int32_t>{0, 2}));
    EXPECT_EQ(lLoggedDay(), kOiFirstDay + 2);
}

TEST_F(StockOiKindTest, AnExceptionEndsTheConversionWithFalseAndKeepsDaysDone) {
    vMemory(1000);
    vMakeDayFiles(kOiFirstDay, kOiFirstDay + 2);
    // The exception comes in the middle day. Day 0 is already logged and its files deleted,
    // because single-day mode finishes one day before starting the next; day 2 is not reached.
    m_tFake.lThrowOn = kOiFirstDay + 1;
    C_TraceCapture trace;
    EXPECT_FALSE(m_tKind.bConvertDays(kOiFirstDay, kOiFirstDay + 2, true));
    EXPECT_TRUE(trace.bHasLineStarting("[C_StockOiHisData]◢█◣[融資融券]轉檔有問題"));
    EXPECT_EQ(setDeletedDays(kOiFirstDay, kOiFirstDay + 2), (std::set<int32_t>{0}));
    EXPECT_EQ(lLoggedDay(), kOiFirstDay);
    // No notice goes out for a conversion that ended in an exception, even though day 0 was
    // written.
    EXPECT_EQ(iNotices(), 0);
}

// ---- the last converted day --------------------------------------------------------

class StockOiLastDayTest : public StockOiKindTest {
protected:
    void vRing1000(int32_t lNewest) {
        // Two records are written, five days apart, so that the newest day has to be found and is
        // not simply the sole record.
        uint8_t ab[124] = {};
        C_FILE_OI().bWriteRecord("1000", ab, lNewest - 5);
        C_FILE_OI().bWriteRecord("1000", ab, lNewest);
    }
    void vLending(int32_t lDay) {
        C_OIBroDB db;
        ASSERT_TRUE(db.bOpen());
        T_BorrowSum r;
        r.lDate = lDay;
        db.bWriteBorrow(r, "2330");
        // The store is committed and closed here, so the kind reads finished data when it opens
        // the store.
        db.vCommitAndClose();
    }
    void vRemainder(int32_t lDay) {
        KIV::OIRemainDayHisFile f(false);
        ASSERT_TRUE(f.bOpen("M_010300"));
        T_MarginRemainRecord r;
        // The keys go in at positions 0 and 1 in rising order, so the newest day is the last
        // record.
        r.m_Key = static_cast<int16_t>(lDay - 3);
        f.bInsertAt(0, r);
        r.m_Key = static_cast<int16_t>(lDay);
        f.bInsertAt(1, r);
        f.vClose();
    }
};

TEST_F(StockOiLastDayTest, TheLogNeverPassesTheNewestDayOfTheListedRing) {
    struct T_Case {
        int32_t lLog;
        int32_t lResult;
        // 20000 is cut to the ring's newest day, 19990. A log of 0 or below counts as unset and
        // takes that day, while an older valid day such as 19980 stands. The lending store and
        // remainders are absent here and do not hold the result back.
        int32_t lLogAfter;
    } const aCases[] = {{20000, 19990, 19990}, {0, 19990, 19990}, {19980, 19980, 19980}, {-3, 19990, 19990}};
    vRing1000(19990);
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.lLog);
        vSetLog(c.lLog);
        // Asking for the day also corrects the log, so the file is read again afterwards to see
        // what was stored.
        EXPECT_EQ(m_tKind.lLastConvertedDay(), c.lResult);
        EXPECT_EQ(lLoggedDay(), c.lLogAfter);
    }
}

TEST_F(StockOiLastDayTest, TheLendingStoreAndTheRemaindersHoldItBackToTheirNewestDay) {
    vRing1000(19990);
    vLending(19985);
    vSetLog(20000);
    // The result is the earliest of the log and the newest days of the sources: first 19985 from
    // the lending store, then 19983 once the remainders exist. By then the log is lowered too, so
    // newer lending data cannot lift it.
    EXPECT_EQ(m_tKind.lLastConvertedDay(), 19985);
    vRemainder(19983);
    EXPECT_EQ(m_tKind.lLastConvertedDay(), 19983);
    EXPECT_EQ(lLoggedDay(), 19983);
    vLending(19995);  // a newer store day does not raise it
    EXPECT_EQ(m_tKind.lLastConvertedDay(), 19983);
}

TEST_F(StockOiLastDayTest, WithoutTheListedRingItIsZero) {
    vLending(19985);
    vRemainder(19983);
    vSetLog(19980);
    // The listed ring is required: without it the day is 0 although the other two sources and the
    // log all hold one, and the log itself is set back to 0.
    EXPECT_EQ(m_tKind.lLastConvertedDay(), 0);
    EXPECT_EQ(lLoggedDay(), 0);
}

}  // namespace
