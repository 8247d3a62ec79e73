// The alarm settings save dialog and its worker on a 1024 x 768 headless
// screen with font 16, over the recording fake session; the clock is
// injected and moves at every read, so the 200 ms refresh comes without
// sleeping.
#include "support/DialogTestHost.h"
#include "support/FakeAlarmSession.h"
#include "alarm/AlarmSaveDialog.h"
#include "foundation/KeyCode.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

namespace {

using namespace N_TarnAlarm;
using alarmtest::C_FakeAlarmSession;

class C_SteppingClock : public N_Platform::I_Clock {
public:
    uint32_t dwTickCount() override { return m_dwTick.fetch_add(m_dwStep); }
    N_Platform::T_LocalTime tLocalTime() override { return N_Platform::T_LocalTime{}; }
    int64_t llUnixTime() override { return 1798507800; }
    std::atomic<uint32_t> m_dwTick{1000};
    uint32_t m_dwStep = 20;
};

// Holds the worker inside its save until the dialog thread lets it go.
class C_SaveGate {
public:
    void vWait() {
        std::unique_lock<std::mutex> l(m_m);
        m_cv.wait(l, [this] { return m_bOpen; });
    }
    void vOpen() {
        std::lock_guard<std::mutex> l(m_m);
        m_bOpen = true;
        m_cv.notify_all();
    }

private:
    std::mutex m_m;
    std::condition_variable m_cv;
    bool m_bOpen = false;
};

size_t uTraceCount(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<size_t>(std::count_if(v.begin(), v.end(), [&](const std::string& x) { return x == s; }));
}

class AlarmSaveDialog : public guitest::C_DialogTest {
protected:
    void SetUp() override {
        guitest::C_DialogTest::SetUp();
        N_Platform::vSetClock(&m_tClock);
    }
    void TearDown() override {
        N_Platform::vSetClock(nullptr);
        guitest::C_DialogTest::TearDown();
    }
    C_SteppingClock m_tClock;
    C_FakeAlarmSession m_tSession;
    int m_iFlushes = 0;
};

TEST(AlarmSaveProgress, RefreshIsDueAfter200MsAcrossTheTickWrap) {
    struct {
        uint32_t dwNow, dwLast;
        bool bDue;
    } const aCases[] = {
        {1199, 1000, false}, {1200, 1000, true}, {0x00000047u, 0xFFFFFF80u, false},
        {0x00000048u, 0xFFFFFF80u, true}, {5000, 1000, true}, {1000, 1000, false},
    };
    for (const auto& c : aCases)
        EXPECT_EQ(c.bDue, bSaveProgressDue(c.dwNow, c.dwLast)) << c.dwNow << " after " << c.dwLast;
}

TEST_F(AlarmSaveDialog, WithoutASessionAnswersFalseAndShowsNothing) {
    vPaintBackground();
    const auto vBefore = m_pScreen->m_vOffScreen;
    C_AlarmManagerSaveDialog dlg(nullptr);
    EXPECT_FALSE(dlg.bDoModal());
    EXPECT_EQ(vBefore, m_pScreen->m_vOffScreen);
    EXPECT_FALSE(bTraced("C_ThreadTodoAlarmManagerSave"));
}

TEST_F(AlarmSaveDialog, NothingChangedLeavesTheBarEmptyAndClosesWhenTheWorkerEnds) {
    vPaintBackground();
    const auto vBefore = m_pScreen->m_vOffScreen;
    vScript({});
    m_pSnap->m_bIdleExit = false;  // only the worker's end can close it
    C_AlarmManagerSaveDialog dlg(&m_tSession);
    EXPECT_TRUE(dlg.bDoModal());
    EXPECT_EQ(0, dlg.m_oProgress.m_iTotal);
    EXPECT_EQ(0, dlg.m_oProgress.m_iDone);
    EXPECT_EQ(1, m_tSession.m_iSaves);
    EXPECT_EQ((std::vector<std::string>{"rally count", "save"}), m_tSession.vLogCopy());
    // 20h + 6 by 2h + 6, centred; the message on top, the bar at the bottom.
    EXPECT_EQ((std::vector<int32_t>{349, 365, 326, 38}),
              (std::vector<int32_t>{dlg.m_iX, dlg.m_iY, dlg.m_iWidth, dlg.m_iHeight}));
    EXPECT_EQ((std::vector<int32_t>{352, 368, 320, 16}),
              (std::vector<int32_t>{dlg.m_oMessage.m_iX, dlg.m_oMessage.m_iY, dlg.m_oMessage.m_iWidth,
                                    dlg.m_oMessage.m_iHeight}));
    EXPECT_EQ((std::vector<int32_t>{352, 384, 320, 16}),
              (std::vector<int32_t>{dlg.m_oProgress.m_iX, dlg.m_oProgress.m_iY, dlg.m_oProgress.m_iWidth,
                                    dlg.m_oProgress.m_iHeight}));
    // The screen under the dialog is put back.
    EXPECT_EQ(vBefore, m_pScreen->m_vOffScreen);
    const auto v = vTraces();
    EXPECT_EQ(1u, uTraceCount(v, "C_ThreadTodoAlarmManagerSave Thread Running"));
    EXPECT_EQ(1u, uTraceCount(v, "C_ThreadTodoAlarmManagerSave Out Run"));
}

TEST_F(AlarmSaveDialog, TheBarShowsDoneOfTotalCappedAtTotal) {
    struct {
        int32_t iTotal, iDone, iShownTotal, iShownDone;
    } const aCases[] = {{40, 10, 40, 10}, {40, 55, 40, 40}, {40, 0, 40, 0}};
    for (const auto& c : aCases) {
        C_FakeAlarmSession s;
        s.m_iCount = c.iTotal;
        C_SaveGate gate;
        s.m_fnDuringSave = [&](C_FakeAlarmSession& r) {
            r.vAlarmManSetProgress(c.iTotal, c.iDone);
            gate.vWait();
        };
        C_AlarmManagerSaveDialog dlg(&s);
        vScript({});
        m_pSnap->m_bIdleExit = false;
        m_pSnap->m_uMaxShots = 0;
        int32_t iSeenTotal = -1, iSeenDone = -1;
        m_pSnap->m_fnOnFlush = [&](size_t) {
            if (dlg.m_oProgress.m_iTotal == c.iShownTotal && dlg.m_oProgress.m_bDirty) {
                iSeenTotal = dlg.m_oProgress.m_iTotal;
                iSeenDone = dlg.m_oProgress.m_iDone;
                gate.vOpen();
            }
        };
        EXPECT_TRUE(dlg.bDoModal());
        EXPECT_EQ(c.iShownTotal, iSeenTotal) << c.iTotal << "/" << c.iDone;
        EXPECT_EQ(c.iShownDone, iSeenDone) << c.iTotal << "/" << c.iDone;
    }
}

TEST_F(AlarmSaveDialog, TheRecomputeAllFlagReachesBothPasses) {
    m_tSession.m_cRecomputeAll = 1;
    vScript({});
    C_AlarmManagerSaveDialog dlg(&m_tSession);
    EXPECT_TRUE(dlg.bDoModal());
    EXPECT_EQ((std::vector<std::string>{"rally count all", "save"}), m_tSession.vLogCopy());
}

TEST_F(AlarmSaveDialog, ClosingDuringALongSaveWaitsForIt) {
    std::atomic<bool> bFinished{false};
    C_SaveGate gate;
    m_tSession.m_iCount = 40;
    m_tSession.m_fnDuringSave = [&](C_FakeAlarmSession&) {
        gate.vWait();
        bFinished = true;
    };
    vScript({{KEY_CLOSING}});
    m_pSnap->m_bIdleExit = false;
    // The closing is read on the first event; the save is let go only once
    // the dialog is inside its wait for the worker, from another thread.
    std::thread tOpener([&] {
        // The queue is the dialog thread's: read under its lock.
        for (T_InputQueue* q = pInputQueue(0);;) {
            {
                std::lock_guard<std::mutex> l(q->lock);
                if (q->events.empty()) break;
            }
            std::this_thread::yield();
        }
        gate.vOpen();
    });
    C_AlarmManagerSaveDialog dlg(&m_tSession);
    EXPECT_TRUE(dlg.bDoModal());
    EXPECT_TRUE(bFinished.load());
    EXPECT_EQ(1, m_tSession.m_iSaves);
    tOpener.join();
    const auto v = vTraces();
    EXPECT_EQ(1u, uTraceCount(v, "C_ThreadTodoAlarmManagerSave Out Run"));
}

TEST_F(AlarmSaveDialog, KeysTypedDuringTheSaveStayQueuedForTheScreenBelow) {
    // The save is let go only after the dialog has waited a few rounds with
    // the keys in the queue.
    C_SaveGate gate;
    m_tSession.m_fnDuringSave = [&](C_FakeAlarmSession&) { gate.vWait(); };
    vScript({{KEY_DOWN}, tChar("A"), tChar("台"), {KEY_F8}});
    m_pSnap->m_bIdleExit = false;
    m_pSnap->m_uMaxShots = 0;
    m_pSnap->m_fnOnFlush = [&](size_t) {
        if (++m_iFlushes == 5) gate.vOpen();
    };
    C_AlarmManagerSaveDialog dlg(&m_tSession);
    EXPECT_TRUE(dlg.bDoModal());
    EXPECT_GE(m_iFlushes, 5);
    std::vector<std::vector<int>> vLeft;
    T_InputEvent ev;
    while (pInputQueue(0)->bPop(ev)) vLeft.push_back({ev.wCode, ev.cFlags, static_cast<uint16_t>(ev.nX)});
    const std::vector<int> a = tChar("A"), b = tChar("台");
    EXPECT_EQ((std::vector<std::vector<int>>{{KEY_DOWN, 0, 0}, a, b, {KEY_F8, 0, 0}}), vLeft);
}

TEST_F(AlarmSaveDialog, AFailedSaveAnswersFalseAndSaysSo) {
    m_tSession.m_bSaveOk = false;
    m_tClock.m_dwStep = 50;
    vScript({});
    std::vector<std::string> vSeen;
    const int f = 16;
    const int iLen = static_cast<int>(std::string(kszSaveFailedMessage).size());
    const int x = 1024 / 2 - iLen * (f / 2) / 2 - f + f, y = 768 / 2 - 3 * f + f;
    // No close after idle presentations: a worker slower than three of them
    // (a busy machine) would close the program first, and the message's wait
    // presents nothing while the program closes.
    m_pSnap->m_bIdleExit = false;
    m_pSnap->m_uMaxShots = 0;
    m_pSnap->m_fnOnFlush = [&](size_t) {
        vSeen.push_back(sReadText(x, y, iLen, 16, 14));
    };
    C_AlarmManagerSaveDialog dlg(&m_tSession);
    EXPECT_FALSE(dlg.bDoModal());
    EXPECT_NE(vSeen.end(), std::find(vSeen.begin(), vSeen.end(), std::string(kszSaveFailedMessage)));
}

TEST_F(AlarmSaveDialog, ASessionWithoutAModelSavesNothingAndFails) {
    m_tSession.m_bModel = false;
    vScript({});
    C_AlarmManagerSaveDialog dlg(&m_tSession);
    EXPECT_FALSE(dlg.bDoModal());
    EXPECT_TRUE(m_tSession.vLogCopy().empty());
}

TEST_F(AlarmSaveDialog, ACallerMessageHoldsForThatDialogOnly) {
    C_AlarmManagerSaveDialog a(&m_tSession);
    a.vSetMessage("自選股重整中...");
    std::string sShown;
    vScript({});
    m_pSnap->m_uMaxShots = 0;
    m_pSnap->m_fnOnFlush = [&](size_t) {
        // The message is centred in its row.
        const int x = a.m_oMessage.m_iX + (a.m_oMessage.m_iWidth - 15 * 8) / 2;
        if (sShown.empty()) sShown = sReadText(x, a.m_oMessage.m_iY, 15, 16, 15);
    };
    EXPECT_TRUE(a.bDoModal());
    EXPECT_EQ("自選股重整中...", sShown);
    C_AlarmManagerSaveDialog b(&m_tSession);
    EXPECT_EQ(kszSaveDefaultMessage, b.m_oMessage.m_sText);
}

}  // namespace
