// The date ranges: the dialog is offered exactly the stored period of a
// history kind and is never opened for a missing, empty or not offered
// history; the bar picker skips every seventh bar, goes back to the start
// pick when the end pick is cancelled and hands the texts back in order.
#include "support/HisTestUtil.h"
#include "RecordingScreen.h"

#include "history/HisKinds.h"
#include "lists/HistoryDateRange.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using KIV::DayRecord46;
using KIV::MinRecord32;
using KIV::WMRecord;

int g_iDialogs = 0;
int32_t g_iOfferedFirst = 0, g_iOfferedLast = 0;
bool bScriptedDialog(int32_t iFirst, int32_t iLast, int32_t& iStart, int32_t& iEnd) {
    ++g_iDialogs;
    g_iOfferedFirst = iFirst;
    g_iOfferedLast = iLast;
    iStart = iFirst + 1;
    iEnd = iLast;
    return true;
}

class C_FakeRangeSources : public I_HistoryRangeSources {
public:
    bool bGetPriceVolumeDateRange(const T_CommodityLocator&, int32_t& a, int32_t& b) override {
        a = 19000;
        b = 19100;
        return bPriceVolume;
    }
    bool bGetTopDateRange(const std::string& s, int32_t& a, int32_t& b) override {
        a = 18000;
        b = 18050;
        return s == "2330";
    }
    bool bPriceVolume = true;
};

class HistoryDateRangeTest : public his_test::C_HisDirTest {
protected:
    void SetUp() override {
        C_HisDirTest::SetUp();
        vSetDateRangeRunner(&bScriptedDialog);
        vSetHistoryRangeSources(&m_sources);
        g_iDialogs = 0;
    }
    void TearDown() override {
        vSetHistoryRangeSources(nullptr);
        vSetDateRangeRunner(nullptr);
        C_HisDirTest::TearDown();
    }
    static T_RangeCommodity tStock(const char* pszCode) {
        T_RangeCommodity c;
        c.bFound = true;
        c.sCode = pszCode;
        return c;
    }
    C_FakeRangeSources m_sources;
    C_RecordingScreen m_screen;
};

TEST_F(HistoryDateRangeTest, TheDialogIsOfferedExactlyTheStoredPeriod) {
    {
        KIV::DayHisFile day(false);
        ASSERT_TRUE(day.bOpen("2330"));
        DayRecord46 r[3];
        r[0].m_Key = 20000, r[1].m_Key = 20005, r[2].m_Key = 20010;
        ASSERT_EQ(3, day.iWrite(r, 3));
        KIV::DayHisFile empty(false);
        ASSERT_TRUE(empty.bOpen("1101"));
        KIV::MinHisFile min(false);
        ASSERT_TRUE(min.bOpen("2330", true));
        MinRecord32 m[2];
        m[0].m_Key = 20001 * 1440 + 545, m[1].m_Key = 20009 * 1440 + 810;
        ASSERT_EQ(2, min.iWrite(m, 2));
        KIV::WMHisFile month(false);
        ASSERT_TRUE(month.bOpen("2330", false));
        WMRecord w[2];
        w[0].m_Key = 1, w[0].m_sFirstDay = 19990, w[0].m_sEndDay = 20000;
        w[1].m_Key = 2, w[1].m_sFirstDay = 20001, w[1].m_sEndDay = 20011;
        ASSERT_EQ(2, month.iWrite(w, 2));
    }
    T_RangeCommodity lost = tStock("2330");
    lost.bFound = false;
    T_RangeCommodity emerging = tStock("7777");
    emerging.bEmerging = true;
    struct Case {
        int32_t iKind;
        T_RangeCommodity c;
        int32_t iFirst, iLast;   // 0, 0: no dialog
        const char* pszError;
    };
    const Case cases[] = {
        {0, tStock("2330"), 20000, 20010, ""},
        {1, tStock("2330"), 20001, 20009, ""},   // minute keys over 1440
        {7, tStock("2330"), 19990, 20010, ""},
        {3, tStock("2330"), 19000, 19100, ""},
        {6, tStock("2330"), 18000, 18050, ""},
        {6, tStock("1101"), 0, 0, ""},
        {8, tStock("2330"), 0, 0, ""},          // no week file
        {2, tStock("2330"), 0, 0, ""},          // no margin ring file
        {4, tStock("2330"), 0, 0, ""},
        {5, tStock("2330"), 0, 0, ""},
        {0, tStock("1101"), 0, 0, ""},          // a file without records
        {0, tStock("9999"), 0, 0, ""},
        {9, tStock("2330"), 0, 0, ""},          // no history kind
        {-1, tStock("2330"), 0, 0, ""},
        {0, lost, 0, 0, ""},
        {1, emerging, 0, 0, "0:目前不提供興櫃分線資料:3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.iKind) + " " + c.c.sCode);
        g_iDialogs = 0;
        m_screen.m_vErrors.clear();
        int32_t iStart = -7, iEnd = -7;
        const bool bOffered = c.iFirst != 0;
        EXPECT_EQ(bOffered, bRunHistoryDateRange(c.iKind, c.c, iStart, iEnd));
        EXPECT_EQ(bOffered ? 1 : 0, g_iDialogs);
        if (bOffered) {
            EXPECT_EQ(c.iFirst, g_iOfferedFirst);
            EXPECT_EQ(c.iLast, g_iOfferedLast);
            EXPECT_EQ(c.iFirst + 1, iStart);
            EXPECT_EQ(c.iLast, iEnd);
        } else {
            EXPECT_EQ(-7, iStart);
            EXPECT_EQ(-7, iEnd);
        }
        EXPECT_EQ(c.pszError[0] ? std::vector<std::string>{c.pszError} : std::vector<std::string>{}, m_screen.m_vErrors);
    }
    T_CommodityLocator t;
    int32_t iStart = 0, iEnd = 0;
    EXPECT_TRUE(bRunPriceVolumeDateRangeFor(t, iStart, iEnd));
    m_sources.bPriceVolume = false;
    g_iDialogs = 0;
    EXPECT_FALSE(bRunPriceVolumeDateRange(t, iStart, iEnd));
    EXPECT_EQ(0, g_iDialogs);
}

class C_Bars : public I_BarDates {
public:
    explicit C_Bars(int32_t n) : m_n(n) {}
    int32_t iGetRecordCount() override { return m_n; }
    std::string sBarTimeText(int32_t i) override {
        char s[8];
        std::snprintf(s, sizeof s, "B%02d", static_cast<int>(i));
        return s;
    }
    int32_t m_n;
};

TEST_F(HistoryDateRangeTest, TheBarPickerSkipsEverySeventhBarAndCancellingTheEndGoesBackToTheStart) {
    m_screen.m_iRowX = 640 * 5 / 8 + 4;
    struct Case {
        int32_t iBars;
        std::vector<int> vKeys;
        bool bResult;
        const char* pszStart;
        const char* pszEnd;
    };
    const Case cases[] = {
        // Home, three downs pass bar 3; ESC on the end goes back; up from 4 passes 3: swapped into order.
        {20, {132, 136, 136, 136, 13, 27, 13, 134, 13}, true, "B02", "B04"},
        // The last bars first; up from 19 passes 17 (= 3 + 14).
        {20, {13, 134, 134, 13}, true, "B16", "B19"},
        // Page down near the end keeps the last seven bars; end on them.
        {20, {129, 129, 13, 130, 131, 13}, true, "B06", "B19"},
        // Fewer bars than rows: the cursor starts on the last one and stays on a bar.
        {3, {13, 130, 131, 136, 13}, true, "B02", "B02"},
        // Up stops at bar 0.
        {3, {133, 133, 133, 13, 13}, true, "B00", "B00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszStart);
        C_Bars bars(c.iBars);
        m_screen.m_qKeys.assign(c.vKeys.begin(), c.vKeys.end());
        std::string sStart, sEnd;
        EXPECT_EQ(c.bResult, bPickBarDateRange(bars, sStart, sEnd));
        EXPECT_EQ(c.pszStart, sStart);
        if (c.bResult) {
            EXPECT_EQ(c.pszEnd, sEnd);
        }
    }
    EXPECT_EQ("設定起始日期", m_screen.m_vStatus.front());
    EXPECT_EQ("設定終止日期", m_screen.m_vStatus[1]);
}

TEST_F(HistoryDateRangeTest, ACancelledPickStillOrdersTheTextsAndNoBarsPickNothing) {
    C_Bars bars(20);
    std::string sStart = "B09", sEnd = "B01";
    m_screen.m_qKeys = {27};
    EXPECT_FALSE(bPickBarDateRange(bars, sStart, sEnd));
    EXPECT_EQ("B01", sStart);
    EXPECT_EQ("B09", sEnd);

    m_screen.m_iGets = 0;
    C_Bars none(0);
    int32_t p = -1, q = -1;
    std::string s = "x";
    m_screen.m_qKeys = {13};
    EXPECT_FALSE(bPickBarDate(none, s, p, q));
    EXPECT_EQ("x", s);
    EXPECT_EQ(0, m_screen.m_iGets);
}

}  // namespace
