/*
 * Stands in for the data and screen services behind the price-volume classes, with plain members
 * that a test sets before a call and reads after it. One list of T_Day feeds both sides of a
 * source: the services turn it into document bars and vWriteHistory stores its pairs, so a test
 * gives the same list to both before it builds the source. C_FakeOwner then offers that source to
 * a view, while C_FakeScreenServices drives a whole screen from one key queue. The pointers the
 * fakes keep own nothing, so what they point at must outlive their use.
 */
#pragma once
// Shared by the price-volume table's tests: a stock over a document of the
// test's bars and a history file written for it, a view owner whose window
// the test sets, and screen services that play a key queue and record the
// dialogs, pauses and boxes asked for.
#include "screens/statistics/PQDataSource.h"
#include "screens/statistics/PQKChart.h"
#include "screens/statistics/PQScreen.h"
#include "screens/statistics/PQViews.h"

#include "foundation/KeyCode.h"
#include "display/KeyNameTable.h"
#include "history/PQHisFile.h"
#include "kernel/Commodity.h"
#include "platform/WinPath.h"

#include "support/ChartTestScreen.h"
#include "support/TraceCapture.h"

#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace pqtest {

// A day number, not seconds. pNewDayDoc multiplies it in 32 bits: 20400 * 86400 + 43200 =
// 1762603200 still fits, and day 24854 is the last that does. The tests also cast it to int16_t
// for a range start.
constexpr int32_t kToday = 20400;

// The prices stand in the order close, open, high, low, and the tests fill them by position. The
// pairs hold prices as integers: with two decimals a close of 100.0 is 10000. A day without pairs
// still gets a bar.
struct T_Day {
    int32_t iDay;
    float fClose, fOpen, fHigh, fLow;
    std::vector<T_PQ_ITEM> vPairs;
};

class C_PQFixtureServices : public I_PQServices {
public:
    int32_t iTradeDay() override { return m_iToday; }
    // Builds the document from the members as they are at this call. Days or limits changed later
    // reach a new document, not one already handed out.
    std::unique_ptr<C_TEK_DOC> pNewDayDoc(const C_Commodity& o) override {
        auto p = std::make_unique<C_FakeTekDoc>(o);
        // Bars are stamped at 43200 seconds, the middle of the day. Their volume is a fixed 100
        // and has no link to the volumes in vPairs.
        for (const T_Day& d : m_vDays)
            p->m_vRecords.push_back(tBar(d.iDay * 86400 + 43200, d.fClose, d.fOpen, d.fHigh, d.fLow, 100));
        p->m_iLimitUp = m_iLimitUp;
        p->m_iLimitDown = m_iLimitDown;
        p->m_bPoll = false;
        m_pDoc = p.get();
        return p;
    }
    bool bCommodityRecordReadable(const C_Commodity&) override { return true; }
    int iNameDecimals(const C_Commodity&) override { return m_iDecimals; }

    // Ten days past the newest bar, so none of the fixture's days is the trade day.
    int32_t m_iToday = kToday + 10;
    std::vector<T_Day> m_vDays;
    // The last document made. Its owner is whoever took the unique_ptr, so this pointer dangles
    // once that owner is gone.
    C_FakeTekDoc* m_pDoc = nullptr;
    int m_iDecimals = 2;
    // In the same integer units as the pair prices. The defaults lie outside all the fixture
    // prices, so the limits cut nothing until a test narrows them.
    int m_iLimitUp = 1000000;
    int m_iLimitDown = 0;
};

// Days of the history file (those whose pairs are not empty) and the bars.
inline void vWriteHistory(const std::string& sCode, const std::vector<T_Day>& v) {
    // With an error_code a failed removal does not throw. The whole folder goes, so days of an
    // earlier code or test cannot mix in, and the history holds one code at a time.
    std::error_code ec;
    std::filesystem::remove_all(N_Platform::sNativePath("HIS"), ec);
    // The file object ends with this function, before the caller opens a source on the same
    // history.
    PQHisFile f(sCode);
    for (const T_Day& d : v)
        if (!d.vPairs.empty()) f.putDayPQ(d.iDay, d.vPairs);
}

inline std::unique_ptr<C_PQ_SOURCE> pStockSource(C_PQFixtureServices& r, const std::string& sCode) {
    return std::make_unique<C_PQ_SOURCE>(std::make_unique<C_PQ_STOCK_SOURCE>(oTestStock(sCode), nullptr, r));
}

// A feed with nothing to give: no rows, no decimals, not live. A futures source built on it has
// just the bars and the history of the fixture, and the output arguments stay untouched.
class C_FakeFuturesFeed : public I_PQFuturesFeed {
public:
    bool bLive() override { return false; }
    bool bGetDecimals(int&) override { return false; }
    bool bHasNewRows() override { return false; }
    void vOpen() override {}
    void vClose() override {}
    int32_t iRowCount() override { return 0; }
    bool bRowComplete(int32_t) override { return false; }
    void vGetRow(int32_t, int32_t&, int32_t&) override {}
};

inline std::unique_ptr<C_PQ_SOURCE> pFuturesSource(C_PQFixtureServices& r, const std::string& sCode) {
    return std::make_unique<C_PQ_SOURCE>(
        std::make_unique<C_PQ_FUTURES_SOURCE>(oTestStock(sCode), std::make_unique<C_FakeFuturesFeed>(), r));
}

// A window over the source's document, settable by the test.
class C_FakeOwner : public I_PQ_VIEW_OWNER {
public:
    C_PQ_SOURCE* pPQSource() const override { return m_pSource; }
    C_PQ_KCHART* pPQKChart() const override { return m_pChart; }
    T_ScaledValue tMarkedPrice() const override { return m_tMarked; }
    int iWindowBars() const override { return m_iBars; }
    int iBarsShown() const override { return m_iShown; }
    // Counted back from the newest bar of the window, which is 1.
    int iCursorOffset() const override { return m_iCursor; }
    // Zero stands for no chosen range; the view then goes by the bars shown.
    int16_t sRangeStart() const override { return m_sStart; }
    uint16_t uRangeEnd() const override { return m_uEnd; }
    int iDecayRate() const override { return m_iDecayRate; }
    int iDecayDays() const override { return m_iDecayDays; }
    int iLinesShown() const override { return 2; }
    int iLinePeriod(int i) const override { return i == 0 ? 2 : 1; }

    C_PQ_SOURCE* m_pSource = nullptr;
    C_PQ_KCHART* m_pChart = nullptr;
    T_ScaledValue m_tMarked{100, 0};
    int m_iBars = 0, m_iShown = 50, m_iCursor = 1;
    int16_t m_sStart = 0;
    uint16_t m_uEnd = 0;
    // A rate of 100 over 0 days leaves the volumes unweighted.
    int m_iDecayRate = 100, m_iDecayDays = 0;
};

// Its state is all plain members, so a test clears the queue, the answers and the records together
// by assigning a new object.
class C_FakeScreenServices : public I_PQScreenServices {
public:
    int iCurrentRecordState(const C_Commodity&) override { return m_iRecordState; }
    bool bGetLimits(const C_Commodity&, int32_t&, int32_t&) override { return false; }
    // The throw comes before the answer, which lets a test raise an exception from inside the
    // running screen.
    bool bIsDynamicSectorIndex(const C_Commodity&) override {
        if (m_bThrow) throw std::runtime_error("test");
        return m_bDynamicSector;
    }
    bool bPathExists(const std::string& s) override { return m_bFilesExist && !s.empty(); }
    // Text and duration are joined, so one comparison checks both, as in "text/2000".
    void vShowRefusal(const std::string& s, int ms) override { m_vsBoxes.push_back(s + "/" + std::to_string(ms)); }
    void vPause(int ms) override { m_viPauses.push_back(ms); }
    int iPollKey() override { return iNext(); }
    int iWaitKey() override { return iNext(); }
    // Goes to the front: a posted key is read before the rest of the script.
    void vPostKey(int k) override { m_dqKeys.push_front(k); }
    bool bMousePos(int& x, int& y) override {
        x = m_iMouseX;
        y = m_iMouseY;
        return true;
    }
    NTick::NKernel::C_TickList* pScreenTickList() override { return nullptr; }
    void vPollTicks() override {}
    bool bNextStock(int iStep) override {
        m_viSteps.push_back(iStep);
        return m_bNavigatorMoves;
    }
    void vSetListType(int t) override { m_iListType = t; }
    void vSetNavigatorCommodity(const C_Commodity& o) override { m_sNavigatorCode = o.sGetCode(); }
    // An empty m_sKeyIn plays a cancelled entry and gives null.
    std::unique_ptr<C_Commodity> pKeyInCommodity(int) override {
        if (m_sKeyIn.empty()) return nullptr;
        return std::make_unique<C_Commodity>(oTestStock(m_sKeyIn));
    }
    std::unique_ptr<C_Commodity> pChooseCommodity() override { return pKeyInCommodity(0); }
    // A start of 0 or less plays a cancelled dialog and leaves a and b as they were.
    bool bChooseDateRange(const C_Commodity&, int32_t& a, int32_t& b) override {
        if (m_iRangeStart <= 0) return false;
        a = m_iRangeStart;
        b = m_iRangeEnd;
        return true;
    }
    int iRunMenu(const std::string& s, int, int) override {
        m_sMenu = s;
        return m_iMenuKey;
    }
    int iShowInfoPages() override { return m_iInfoPages; }
    int iRunNewsScreen() override { return m_iNews; }
    void vOpenBasicAnalysis(const std::string& s) override { m_vsWeb.push_back(s); }
    void vAddToUserGroup(const C_Commodity&) override { ++m_iAdded; }
    bool bSwitchLayout(int) override { return false; }
    void vSaveLayout() override {}
    bool bExiting() override { return m_bExiting; }
    void vMarkExiting() override { m_bExiting = true; }

    // Polling and waiting share this queue. When it runs dry it yields ESC, so a screen loop or
    // dialog whose script is used up ends instead of waiting forever.
    int iNext() {
        if (m_dqKeys.empty()) return KEY_ESC;
        const int k = m_dqKeys.front();
        m_dqKeys.pop_front();
        return k;
    }
    // A one-character name is its own key code, such as "+" or "7"; longer ones such as "PGUP" go
    // through the name table. Keys are added behind those already queued.
    void vKeys(std::initializer_list<const char*> v) {
        for (const char* p : v) m_dqKeys.push_back(std::strlen(p) == 1 ? p[0] : iKeyNameToCodeSafe(p));
    }

    std::deque<int> m_dqKeys;
    int m_iRecordState = 1;
    bool m_bDynamicSector = false, m_bThrow = false, m_bFilesExist = true, m_bNavigatorMoves = true;
    bool m_bExiting = false;
    std::vector<std::string> m_vsBoxes, m_vsWeb;
    std::vector<int> m_viPauses, m_viSteps;
    int m_iListType = 0, m_iMouseX = 0, m_iMouseY = 0, m_iMenuKey = 0, m_iInfoPages = 0, m_iNews = 0, m_iAdded = 0;
    std::string m_sNavigatorCode, m_sKeyIn, m_sMenu;
    int32_t m_iRangeStart = 0, m_iRangeEnd = 0;
};

// Days kToday - n + 1 .. kToday, the close rising by 1 a day from 100, each
// day trading at its close (volume 10 + day index) and one tick above (5).
inline std::vector<T_Day> vRisingDays(int n) {
    std::vector<T_Day> v;
    for (int i = 0; i < n; ++i) {
        const float c = 100.0f + static_cast<float>(i);
        const int32_t p = static_cast<int32_t>(c * 100);
        // With n = 60 the last day is kToday: close 159, open 158.5, high 160, low 158 and the
        // pairs {15950, 5}, {15900, 69}, higher price first.
        v.push_back(T_Day{kToday - n + 1 + i, c, c - 0.5f, c + 1, c - 1, {{p + 50, 5}, {p, 10 + i}}});
    }
    return v;
}

}  // namespace pqtest
