// The strip tick screen (158) over the fake futures kernel: its titles and
// Taiwan times, the L cycle, ENTER into one minute and back to its strip,
// the detail's paging, TAB to the index tick list, the saving exits of
// strptick.set and the futures clearing that leaves without saving.
#include "support/DialogTestHost.h"
#include "support/TraceCapture.h"
#include "support/FutureTickKernel.h"

#include "decode/SecondsCount.h"
#include "foundation/KeyCode.h"
#include "foundation/Channel.h"
#include "foundation/AppFolders.h"
#include "frame/QuoScreen.h"
#include "kernel/ApKernel.h"
#include "lists/Shuttle.h"
#include "platform/WinPath.h"
#include "screens/tick/StripTickScreen.h"
#include "screens/tick/StripTickSetFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace futfix;

namespace {

// A tick time (UTC) of a Taiwan time of day.
constexpr int tw(int h, int m, int s = 0) { return (h - 8) * 3600 + m * 60 + s; }

TEST(StripTickTexts, TitlesTimesAndTheLayoutCycle) {
    EXPECT_EQ(sStripModeTitle(false, 5), " 5 秒分時明細彙整");
    EXPECT_EQ(sStripModeTitle(false, 60), "一分鐘分時明細彙整");
    EXPECT_EQ(sStripModeTitle(true, 5), "單分鐘分時明細");
    EXPECT_EQ(sTaipeiTickTime(3600), "09:00:00");
    EXPECT_EQ(sTaipeiTickTime(tw(13, 29, 59)), "13:29:59");
    EXPECT_EQ(sTaipeiTickTime(0), "00:00:00");
    // Stock kernels keep Taipei seconds of the day: shown as they are.
    EXPECT_EQ(sListTickTime(3600, false), "09:00:00");
    EXPECT_EQ(sListTickTime(9 * 3600 + 24, true), "09:00:24");
    EXPECT_EQ(sListTickTime(13 * 3600 + 29 * 60 + 59, true), "13:29:59");
    EXPECT_EQ(sListTickTime(0, true), "00:00:00");
    std::vector<int32_t> v;
    int32_t i = 0;
    for (int k = 0; k < 5; ++k) v.push_back(i = iNextStripLayout(i));
    EXPECT_EQ(v, (std::vector<int32_t>{1, 2, 5, 0, 1}));
    EXPECT_EQ(iNextStripLayout(7), 0);
    C_StripTickData d;
    for (int32_t p : {0, -3}) {
        d.vSetPeriod(p);
        EXPECT_EQ(d.m_iPeriod, 60) << p;
    }
}

TEST(StripTickRows, AStripMarksEachChangedColumnOnceAndADetailTickNone) {
    C_StripTickInfo strip;
    strip.m_iDecimals = 2;
    C_DetailInfo detail;
    detail.m_bDetail = true;
    detail.m_iDecimals = 2;
    // Prices carry the commodity's decimals: the strip's open to close, the
    // detail's bid, ask and deal price; times and volumes none.
    const struct {
        int iId, iStrip, iDetail;
    } cases[] = {{0, 0, 0}, {1, 2, 2}, {2, 2, 2}, {3, 2, 2}, {4, 2, 0}, {5, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(strip.iColumnDecimals(c.iId), c.iStrip) << c.iId;
        EXPECT_EQ(detail.iColumnDecimals(c.iId), c.iDetail) << c.iId;
    }
    strip.m_uMark = (1u << 2) | (1u << 5);
    EXPECT_TRUE(strip.bColumnChanged(2));
    EXPECT_FALSE(strip.bColumnChanged(2));   // tested and cleared
    EXPECT_FALSE(strip.bColumnChanged(4));
    EXPECT_TRUE(strip.bColumnChanged(5));
    EXPECT_FALSE(strip.bColumnChanged(40));
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(detail.bColumnChanged(i)) << i;
}

class StripTickScreen : public guitest::C_DialogTest {
protected:
    void SetUp() override {
        C_DialogTest::SetUp();
        std::filesystem::create_directories(m_sRoot + "/SYSTEM");
        m_tManager.vAdd(&m_tKernel);
        N_ApKernel::vSetLookupManager(&m_tManager);
        T_Record& r = m_tKernel.m_mRecords[m_tKey];
        r.mValues["參考價"] = 17000;
        m_pTicks = &m_tKernel.m_mSeries[m_tKey];
        m_nav.m_CurStock.tKey = m_tKey;
    }
    void TearDown() override {
        N_ApKernel::vSetLookupManager(nullptr);
        C_DialogTest::TearDown();
    }
    std::string sRecord() {
        std::ifstream f(N_Platform::sNativePath(sTaskFile(T_StripTickSetting::kFileName)), std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    static std::string sInts(int32_t a, int32_t b, int32_t c) {
        const int32_t ai[3] = {a, b, c};
        return std::string(reinterpret_cast<const char*>(ai), sizeof ai);
    }
    void vWriteRecord(int32_t a, int32_t b, int32_t c) {
        std::ofstream(N_Platform::sNativePath(sTaskFile(T_StripTickSetting::kFileName)), std::ios::binary)
            << sInts(a, b, c);
    }
    C_Kernel m_tKernel{"台指"};
    tickfake::C_Manager m_tManager;
    C_FakeServices m_tServices;
    T_StockInfoKeys m_tKey = tContract(0x94, 1, 0x61);
    T_Ticks* m_pTicks = nullptr;
    C_SHUTTLE m_nav;
};

TEST_F(StripTickScreen, ANewRecordHoldsTheDefaultsAfterTheFirstSavingExit) {
    {
        C_StripTickScreen s(&m_nav);
        ASSERT_TRUE(s.bInit());
        EXPECT_EQ(s.iOnKey(KEY_REDRAW), 158);
        s.vSaveRecord();
    }
    EXPECT_EQ(sRecord(), sInts(5, 60, 0));
    // L steps the layout (2 → 5, 5 → 0) and saves it; a period below 1
    // in the file reads as 60.
    vWriteRecord(2, -4, 1);
    {
        C_StripTickScreen s(&m_nav);
        ASSERT_TRUE(s.bInit());
        EXPECT_EQ(s.m_iPeriod, 60);
        EXPECT_EQ(s.iOnKey('L'), 158);
        s.vSaveRecord();
    }
    EXPECT_EQ(sRecord(), sInts(5, 60, 1));
    {
        C_StripTickScreen s(&m_nav);
        ASSERT_TRUE(s.bInit());
        EXPECT_EQ(s.iOnKey('L'), 158);
        // TAB hands back to the index tick list and clears its switch.
        EXPECT_EQ(s.iOnKey(KEY_TAB), 472);
        s.vSaveRecord();
    }
    EXPECT_EQ(sRecord(), sInts(0, 60, 0));
}

TEST_F(StripTickScreen, EnterOpensTheMinuteOfTheCursorStripAndReturnsToItsFirstStrip) {
    for (int s : {5, 20, 31, 45, 59}) m_pTicks->vAdd(tw(10, 0, s), 0, 0, 17000 + s, 1);
    for (int s : {2, 29, 30, 44, 58}) m_pTicks->vAdd(tw(10, 1, s), 0, 0, 17100 + s, 2);
    m_pTicks->vAdd(tw(10, 2, 10), 0, 0, 17200, 3);
    vWriteRecord(5, 30, 0);
    C_StripTickScreen s(&m_nav);
    ASSERT_TRUE(s.bInit());
    s.m_pList->iOnKey(0);
    ASSERT_EQ(s.m_tStrips.iRowCount(), 5);  // 10:00:00, 10:00:30, 10:01:00, 10:01:30, 10:02:00
    std::string sTime;
    int32_t l = 0;
    s.m_tStrips.pRow(3)->iColumnValue(0, sTime, l);
    EXPECT_EQ(sTime, "10:01:30");
    s.m_pList->vJumpToRow(3);
    EXPECT_EQ(s.iOnKey(KEY_ENTER), 0);
    EXPECT_TRUE(s.m_bDetail);
    ASSERT_EQ(s.m_tDetail.iRowCount(), 5) << "the ticks of 10:01:00-10:01:59";
    s.m_tDetail.pRow(0)->iColumnValue(0, sTime, l);
    EXPECT_EQ(sTime, "10:01:02");
    // PGDN steps to the next minute with ticks; on the newest one it stays.
    EXPECT_EQ(s.iOnKey(KEY_PGDN), 0);
    s.m_pList->iOnKey(0);
    EXPECT_EQ(s.m_tDetail.iRowCount(), 1);
    EXPECT_EQ(s.iOnKey(KEY_PGDN), 0);
    s.m_pList->iOnKey(0);
    EXPECT_EQ(s.m_tDetail.iRowCount(), 1);
    EXPECT_EQ(s.iOnKey(KEY_PGUP), 0);
    s.m_pList->iOnKey(0);
    EXPECT_EQ(s.m_tDetail.iRowCount(), 5);
    // ENTER again: the strip that holds 10:01:00.
    EXPECT_EQ(s.iOnKey(KEY_ENTER), 0);
    EXPECT_FALSE(s.m_bDetail);
    int iRow = -1;
    ASSERT_TRUE(s.m_pList->bGetCursorRow(iRow));
    EXPECT_EQ(iRow, 2);
    // ESC in detail mode goes back to the strips; in strip mode to 473.
    EXPECT_EQ(s.iOnKey(KEY_ENTER), 0);
    EXPECT_EQ(s.iOnKey(KEY_ESC), 0);
    EXPECT_FALSE(s.m_bDetail);
    EXPECT_EQ(s.iOnKey(KEY_SPACE), 473);
    EXPECT_EQ(m_nav.rActive().m_iListType, 16);
}

// The same Taipei minute from a kernel of seconds counts (the futures
// side) and from one of Taipei seconds of the day (a listed stock such
// as 2330): strips and the minute's ticks read the same clock.
TEST_F(StripTickScreen, StripAndDetailTimesReadTheTaipeiClockOfEitherKernel) {
    struct T_Case {
        bool bTimesOfDay;
        int iBase;  // the kernel's time of Taipei 10:01:00
    };
    for (const T_Case& c : {T_Case{false, tw(10, 1)}, T_Case{true, 10 * 3600 + 60}}) {
        m_tKernel.m_bTimesOfDay = c.bTimesOfDay;
        m_pTicks->vRows.clear();
        for (int s : {2, 29, 31, 58}) m_pTicks->vAdd(c.iBase + s, 0, 0, 17100 + s, 1);
        vWriteRecord(5, 30, 0);
        C_StripTickScreen s(&m_nav);
        ASSERT_TRUE(s.bInit());
        s.m_pList->iOnKey(0);
        ASSERT_EQ(s.m_tStrips.iRowCount(), 2) << c.bTimesOfDay;
        std::string sTime;
        int32_t l = 0;
        s.m_tStrips.pRow(0)->iColumnValue(0, sTime, l);
        EXPECT_EQ(sTime, "10:01:00") << c.bTimesOfDay;
        s.m_tStrips.pRow(1)->iColumnValue(0, sTime, l);
        EXPECT_EQ(sTime, "10:01:30") << c.bTimesOfDay;
        s.m_pList->vJumpToRow(1);
        EXPECT_EQ(s.iOnKey(KEY_ENTER), 0);
        ASSERT_EQ(s.m_tDetail.iRowCount(), 4) << c.bTimesOfDay;
        s.m_tDetail.pRow(3)->iColumnValue(0, sTime, l);
        EXPECT_EQ(sTime, "10:01:58") << c.bTimesOfDay;
    }
}

// The trace of the strips sums the ticks they came from: a cut of the store
// after the list's last poll (a live tick below its end replaced the second
// tick and dropped the third) must not set the two sums apart, and the list
// then draws the strips summed again.
TEST_F(StripTickScreen, TheStripTraceSumsBothSidesFromOneLookAtTheStore) {
    for (int sec : {5, 20, 40}) m_pTicks->vAdd(tw(10, 0, sec), 0, 0, 17000 + sec, 2);
    C_StripTickScreen s(&m_nav);
    ASSERT_TRUE(s.bInit());
    s.m_pList->iOnKey(0);
    ASSERT_EQ(s.m_tStrips.iRowCount(), 1);
    m_pTicks->vRows.resize(2);
    m_pTicks->vRows[1].a[0] = tw(10, 0, 30);
    m_pTicks->vRows[1].a[3] = 17030;
    m_pTicks->vRows[1].a[4] = 1;
    ++m_pTicks->iCounter;
    C_TraceCapture trace;
    s.vTraceStrips();
    const std::vector<std::string> v = trace.vLines();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_NE(v[0].find(" 週期[60] 彙整[1] 量[3] 明細[2] 量[3] 首[10:00:00]"), std::string::npos) << v[0];
    EXPECT_EQ(s.m_tStrips.iPollChanged(0), 1);
    EXPECT_EQ(s.m_tStrips.m_vBars[0].iVolume, 3);
}

TEST_F(StripTickScreen, TheFuturesClearingAndTheChartsLeaveWithoutSaving) {
    vWriteRecord(1, 30, 0);
    EXPECT_EQ(C_StripTickScreen::iOnReloadNotice("台指期貨,手動清盤"), 144);
    EXPECT_EQ(C_StripTickScreen::iOnReloadNotice("台灣證券"), 0);
    {
        C_StripTickScreen s(&m_nav);
        ASSERT_TRUE(s.bInit());
        EXPECT_EQ(s.iOnKey('L'), 158);
        s.m_iLayout = 2;
        EXPECT_EQ(s.iOnKey(KEY_F1 + 7), 172);
        s.vSaveRecord();
    }
    EXPECT_EQ(sRecord(), sInts(1, 30, 0));
}

// The run's ways out after F10 chose 30 s: ESC saves the record, the
// futures clearing notice leaves for 144 and keeps the file as it was.
TEST_F(StripTickScreen, TheClearingNoticeEndsTheRunWithoutSavingAndEscSaves) {
    N_System::N_Channel::C_Channel out;
    ASSERT_GE(out.iOpenBroadcaster("需要重新Reload的Kernel"), 0);
    struct T_Case {
        bool bNotice;
        int32_t iNext;
        int32_t iPeriodAfter;
    };
    for (const T_Case& c : {T_Case{true, 144, 60}, T_Case{false, 473, 30}}) {
        vWriteRecord(1, 60, 0);
        std::vector<std::vector<int>> vKeys = {{KEY_F1 + 9}, {'7'}, {KEY_ENTER}};
        if (!c.bNotice) vKeys.push_back({KEY_ESC});
        vScript(vKeys);
        C_StripTickScreen s(&m_nav);
        ASSERT_TRUE(s.bInit());
        bool bSent = false;
        // The notice goes out once the period changed, so there is something not to save.
        m_pSnap->m_fnOnFlush = [&](size_t) {
            if (!c.bNotice || bSent || s.m_iPeriod != 30) return;
            const char kText[] = "台指期貨,手動清盤";
            out.iSend(kText, sizeof kText);
            bSent = true;
        };
        EXPECT_EQ(s.iRun(), c.iNext) << c.bNotice;
        EXPECT_EQ(s.m_iPeriod, 30) << c.bNotice;
        EXPECT_EQ(sRecord(), sInts(1, c.iPeriodAfter, 0)) << c.bNotice;
    }
    out.vClose();
}

}  // namespace
