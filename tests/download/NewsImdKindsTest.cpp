// The history-news and raw-materials kinds over fakes of their converters:
// which results raise the dates and delete the files, the mode choice, and
// a multi-day write that fails.
#include "download/TeleKinds.h"

#include "support/TeleTestSupport.h"

#include "download/ConvertDateLog.h"
#include "download/TeleHistory.h"
#include "download/TeleServices.h"
#include "download/TeleSystem.h"
#include "display/TeleChannel.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int32_t kNewsDay = 19727;  // 2024-01-05

// Succeeds for the days in setGood and notes the status message in force at each call, which shows
// that the caller set it before converting.
class C_FakeNews : public I_NewsConversion {
public:
    bool bConvertStockNewsDay(int32_t lDay, const std::string& sFolder) override {
        vMessages.push_back(sCurrentTeleMessage());
        EXPECT_EQ(sFolder, "");
        return setGood.count(lDay) > 0;
    }
    std::set<int32_t> setGood;
    std::vector<std::string> vMessages;
};

// Answers for both forms, each with its own set of good days. vSingle gets one entry per call, so
// its length also counts the calls.
class C_FakeImd : public I_RawMaterialsConversion {
public:
    bool bConvertImdDay(int32_t lDay, bool bSecondForm, bool bSingleDay) override {
        vSingle.push_back(bSingleDay);
        return (bSecondForm ? setGood2 : setGood).count(lDay) > 0;
    }
    bool bWriteImdDays() override {
        ++iWrites;
        return bWriteOk;
    }
    std::set<int32_t> setGood, setGood2;
    std::vector<bool> vSingle;
    int iWrites = 0;
    bool bWriteOk = true;
};

class NewsImdKindsTest : public C_TeleTest {
protected:
    void SetUp() override {
        C_TeleTest::SetUp();
        vSetNewsConversion(&m_tNews);
        vSetRawMaterialsConversion(&m_tImd);
        // The lambda reads the member at each call, so a test can change the free memory after
        // SetUp and thereby the mode.
        vSetTeleFreeMemory([this] { return m_iFreeKB; });
        for (int32_t d = kNewsDay; d < kNewsDay + 3; ++d)
            for (const char* psz : {".BNS", ".IMD", ".IMD2"}) vWrite(sTeleDayText(d) + psz, "x");
    }
    void TearDown() override {
        // The fakes are members of the fixture; their pointers are withdrawn before the fixture is
        // destroyed.
        vSetTeleFreeMemory(nullptr);
        vSetRawMaterialsConversion(nullptr);
        vSetNewsConversion(nullptr);
        C_TeleTest::TearDown();
    }
    // Reads the date through a log object of its own, so the check sees what was stored and not
    // what the kind remembers.
    int32_t lLog(const char* pszPath) {
        C_ConvertDateLog log;
        log.Open(pszPath);
        const int32_t l = log.lDay();
        log.Close();
        return l;
    }
    // Names the remaining files by day offset: "02" means that the middle day's file is gone.
    std::string sLeft(const char* pszExt) {
        std::string s;
        for (int32_t d = kNewsDay; d < kNewsDay + 3; ++d)
            if (bExists(sTeleDayText(d) + pszExt)) s += std::to_string(d - kNewsDay);
        return s;
    }
    C_FakeNews m_tNews;
    C_FakeImd m_tImd;
    int32_t m_iFreeKB = 100000;
};

TEST_F(NewsImdKindsTest, NewsDayRaisesTheDatesAndGoesOnlyWhenConverted) {
    N_TeleHistory::C_StockHisNewsHisData kind;
    EXPECT_EQ(kind.lLastConvertedDay(), 0);
    EXPECT_TRUE(bExists("His/NEWS/hisnews.log"));
    m_tNews.setGood = {kNewsDay, kNewsDay + 2};
    ASSERT_TRUE(kind.bConvertDays(kNewsDay, kNewsDay + 2, true));
    // The middle day failed, so its file stays for another try. The date still moves on to the
    // last converted day, past the gap.
    EXPECT_EQ(sLeft(".BNS"), "1");
    EXPECT_EQ(kind.lLastConvertedDay(), kNewsDay + 2);
    EXPECT_EQ(m_tNews.vMessages.front(), "轉 20240105 個股新聞");
    // The message counts in bytes: the one above takes 25 in UTF-8, within the limit of 31.
    for (const std::string& s : m_tNews.vMessages) EXPECT_LE(s.size(), 31u);
    // Kept files stay even when converted.
    m_tNews.setGood = {kNewsDay + 1};
    ASSERT_TRUE(kind.bConvertDays(kNewsDay + 1, kNewsDay + 1, false));
    EXPECT_EQ(sLeft(".BNS"), "1");
    EXPECT_EQ(kind.lLastConvertedDay(), kNewsDay + 2);  // never lowered
}

TEST_F(NewsImdKindsTest, NewsWithoutItsConverterKeepsFilesAndDate) {
    vSetNewsConversion(nullptr);
    N_TeleHistory::C_StockHisNewsHisData kind;
    C_TraceCapture trace;
    // The call succeeds even without a converter; the untouched files and date, and the trace, are
    // what tell the difference.
    ASSERT_TRUE(kind.bConvertDays(kNewsDay, kNewsDay + 2, true));
    EXPECT_EQ(sLeft(".BNS"), "012");
    EXPECT_EQ(kind.lLastConvertedDay(), 0);
    EXPECT_TRUE(trace.bHasLineStarting("[Download] asked, no service: history news conversion"));
}

TEST_F(NewsImdKindsTest, OnlyTheImdResultMovesTheDateInSingleDayMode) {
    N_TeleHistory::C_IMDHisData kind;
    EXPECT_EQ(kind.lLastConvertedDay(), 0);
    EXPECT_TRUE(bExists("His/Imd.log"));  // created by the first look
    m_iFreeKB = 900000;                    // one day is single-day whatever the memory
    m_tImd.setGood2 = {kNewsDay};
    ASSERT_TRUE(kind.bConvertDays(kNewsDay, kNewsDay, true));
    // One day makes two calls, one per form.
    EXPECT_EQ(m_tImd.vSingle, (std::vector<bool>{true, true}));
    EXPECT_EQ(lLog("His\\Imd.log"), 0);
    // Day 0 succeeded in the second form alone: its .IMD2 file goes, while its .IMD file and the
    // date stay.
    EXPECT_EQ(sLeft(".IMD"), "012");
    EXPECT_EQ(sLeft(".IMD2"), "12");
    m_tImd.setGood = {kNewsDay + 1};
    m_iFreeKB = 100000;
    ASSERT_TRUE(kind.bConvertDays(kNewsDay + 1, kNewsDay + 2, true));
    EXPECT_EQ(lLog("His\\Imd.log"), kNewsDay + 1);
    EXPECT_EQ(sLeft(".IMD"), "02");
    // In single-day mode the collecting write is not called.
    EXPECT_EQ(m_tImd.iWrites, 0);
}

TEST_F(NewsImdKindsTest, MultiDayDeletesOnlyAfterASuccessfulWrite) {
    struct T_Case {
        bool bWriteOk;
        int32_t lLog;
        const char* pszImdLeft;
        const char* pszImd2Left;
    };
    // The failing case has to come first, because the successful one deletes files and raises the
    // date, and both cases share one folder. After success each form loses the files of its own
    // good days.
    const std::vector<T_Case> vCases = {{false, 0, "012", "012"}, {true, kNewsDay + 1, "2", "12"}};
    for (const T_Case& c : vCases) {
        SCOPED_TRACE(c.bWriteOk);
        m_iFreeKB = 307200;  // the threshold itself picks multi-day mode here
        // Assigning a fresh value resets counters and sets while the object keeps its address, so
        // the registered pointer stays valid.
        m_tImd = {};
        m_tImd.setGood = {kNewsDay, kNewsDay + 1};
        m_tImd.setGood2 = {kNewsDay};
        m_tImd.bWriteOk = c.bWriteOk;
        N_TeleHistory::C_IMDHisData kind;
        ASSERT_TRUE(kind.bConvertDays(kNewsDay, kNewsDay + 2, true));
        EXPECT_EQ(m_tImd.iWrites, 1);
        // Three days in two forms make six calls.
        EXPECT_EQ(m_tImd.vSingle, std::vector<bool>(6, false));
        EXPECT_EQ(lLog("His\\Imd.log"), c.lLog);
        EXPECT_EQ(sLeft(".IMD"), c.pszImdLeft);
        EXPECT_EQ(sLeft(".IMD2"), c.pszImd2Left);
    }
}

}  // namespace
