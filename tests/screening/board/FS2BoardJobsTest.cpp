// The board's job runner (waiting text by an injected clock, the worker
// joined before the step returns, a job's exception traced), the gold-stock
// hits over a fake alarm source, and the helpers of the board's keys,
// layouts, refresh window and sort order.
#include "screening/board/FS2BoardJobs.h"

#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace N_FS2MixQuo;

// Serves groups and hit rows from its public vectors, so a test sets them directly. iCountGoldHits
// answers 0 whatever m_tMap holds, so it cannot be used to check a replaced map.
class C_FakeGoldSource : public I_FS2GoldSource {
public:
    bool bLoadGroups(std::vector<T_FS2GoldGroup>& v) override {
        v = m_vGroups;
        return true;
    }
    // Appends without clearing v, keeping the order of m_vHits; rows left by an earlier call stay
    // in front.
    void vConditionHits(const std::string& s, std::vector<T_FS2GoldHitRow>& v) override {
        for (const T_FS2GoldHitRow& r : m_vHits)
            if (r.sCondition == s) v.push_back(r);
    }
    int iCountGoldHits() override { return 0; }
    T_FS2GoldHitMap tCopyGoldHits() override { return m_tMap; }
    void vReplaceGoldHits(const T_FS2GoldHitMap& t) override { m_tMap = t; }
    std::string sAlarmKeysText() override { return {}; }

    std::vector<T_FS2GoldGroup> m_vGroups;
    std::vector<T_FS2GoldHitRow> m_vHits;
    T_FS2GoldHitMap m_tMap;
};

TEST(FS2BoardJobs, WaitingTextCyclesEvery300msAndClearsAtTheEnd) {
    std::atomic<bool> bRelease{false};
    std::atomic<bool> bDone{false};
    // Starts 256 ms before the 32-bit wrap, so the third pump lands on 44. Only an unsigned
    // difference still gives 300 elapsed there: 44 - 0xFFFFFF00 = 300 modulo 2^32.
    uint32_t dwNow = 0xFFFFFF00u;  // the wrap falls inside the run
    std::vector<std::string> vShown;
    T_FS2JobHooks hooks;
    hooks.fnNow = [&] { return dwNow; };
    // Time moves only here, 100 ms a call, so the texts advance only if the runner keeps pumping.
    // The sixth text releases the job.
    hooks.fnPump = [&] {
        dwNow += 100;
        if (vShown.size() == 6) bRelease = true;
    };
    hooks.fnShow = [&](const char* p) { vShown.push_back(p); };
    // The job spins until the pump sets bRelease. Run to its end before the first pump, it would
    // never return, which is why the flags are atomic and shared with the waiting side.
    const bool bRan = bRunFS2Job(4, [&] {
        while (!bRelease) {}
        bDone = true;
    }, hooks);
    EXPECT_TRUE(bRan);
    // Joined: the job's last write is seen as soon as the step returns.
    EXPECT_TRUE(bDone);
    // Six waiting texts plus the final clearing one. More may appear before the job notices its
    // release, hence at least seven rather than exactly seven.
    ASSERT_GE(vShown.size(), 7u);
    const std::vector<std::string> vCycle = {"資料處理中, 請稍待○", "資料處理中, 請稍待◎", "資料處理中, 請稍待●",
                                             "資料處理中, 請稍待◎"};
    // Stops before the last entry, which is the clearing text. The cycle has four steps with ◎
    // used twice, so entry 4 is ○ again and entry 5 is ◎.
    for (size_t i = 0; i + 1 < vShown.size(); ++i) EXPECT_EQ(vShown[i], vCycle[i % 4]) << i;
    EXPECT_EQ(vShown.back(), "");
}

TEST(FS2BoardJobs, AJobsExceptionIsTracedAndTheStepEnds) {
    C_TraceCapture trace;
    T_FS2JobHooks hooks;
    // The clock stands still, so the step has to end because the job ended, not because time
    // passed.
    hooks.fnNow = [] { return 0u; };
    // A non-empty start value, so the final check fails if the text is not cleared after the
    // exception.
    std::string sLast = "x";
    hooks.fnShow = [&](const char* p) { sLast = p; };
    EXPECT_TRUE(bRunFS2Job(6, [] { throw std::runtime_error("broken"); }, hooks));
    EXPECT_TRUE(trace.bHasLineStarting("[Thread Exception] C_ThreadToCalculateAlarmCondition["));
    // The closing trace line is expected even though the job threw, and the exception itself must
    // not reach the caller.
    EXPECT_TRUE(trace.bHasLineStarting("C_ThreadToCalculateAlarmCondition Out Run"));
    EXPECT_EQ(sLast, "");
}

TEST(FS2BoardJobs, GoldGroupCasesAndTheirTraceLines) {
    struct T_Case {
        const char* pszName;
        std::vector<T_FS2GoldGroup> vGroups;
        bool bActive;
        const char* pszTrace;
    };
    const T_FS2GoldCondition on{"A", true}, off{"B", false};
    // A group is active when its name begins with 黃金股設定, it is on, and at least one condition is
    // on. The prefix match is what lets 黃金股設定二 through, while 其他 is passed over without a trace
    // line although it is on.
    const std::vector<T_Case> vCases = {
        {"no group", {{"其他", true, {on}}}, false, nullptr},
        {"group off", {{"黃金股設定", false, {on}}}, false, "[黃金股設定][t] 組別沒有 on 起來，不計算"},
        {"no conditions", {{"黃金股設定", true, {}}}, false, "[黃金股設定][t] 設定裡面沒有條件，不計算"},
        {"all off", {{"黃金股設定", true, {off, off}}}, false, "[黃金股設定][t] 設定裡面全面條件都沒有on起來，不計算"},
        {"one on", {{"黃金股設定", true, {off, on}}}, true, nullptr},
        {"more text after the name", {{"其他", true, {on}}, {"黃金股設定二", true, {on}}}, true, nullptr},
    };
    for (const T_Case& c : vCases) {
        // A new capture for each case, so a line traced by an earlier case can neither satisfy nor
        // spoil this one.
        C_TraceCapture trace;
        EXPECT_EQ(pActiveGoldGroup(c.vGroups, "t") != nullptr, c.bActive) << c.pszName;
        if (c.pszTrace) EXPECT_TRUE(trace.bHasLineStarting(c.pszTrace)) << c.pszName;
        else EXPECT_FALSE(trace.bHasLineStarting("[黃金股設定]")) << c.pszName;
    }
}

TEST(FS2BoardJobs, HitsOfEnabledConditionsOnceInConditionThenKeyOrder) {
    C_FakeGoldSource src;
    T_FS2GoldGroup g{"黃金股設定", true, {{"乙條件", true}, {"甲條件", true}, {"關閉", false}}};
    // Of the six rows, BAD falls to the validator and K9 to its disabled condition. What remains
    // is K1 and K3 under 乙條件, K1 and K2 under 甲條件.
    src.m_vHits = {{"K3", "乙條件"}, {"K1", "乙條件"}, {"K2", "甲條件"}, {"K1", "甲條件"},
                   {"BAD", "甲條件"}, {"K9", "關閉"}};
    // The validator hands back the key to store through sOut, and returning false drops the hit.
    auto valid = [](const std::string& s, std::string& sOut) {
        if (s == "BAD") return false;
        sOut = s;
        return true;
    };
    const T_FS2GoldHitMap t = tGatherGoldHits(src, g, valid);
    EXPECT_EQ(t.size(), 2u);
    EXPECT_EQ(t.count("關閉"), 0u);
    // "乙" sorts before "甲" byte-wise in the stored text; the keys follow.
    std::vector<std::string> vWant;
    // Rebuilds the expected list by walking the map and keeping the first sight of each key: K1,
    // K3, then K2, as the second K1 is skipped.
    for (const auto& [c, m] : t)
        for (const auto& [k, b] : m)
            if (std::find(vWant.begin(), vWant.end(), k) == vWant.end()) vWant.push_back(k);
    EXPECT_EQ(vGoldKeysOfHits(t), vWant);
    EXPECT_EQ(vGoldKeysOfHits(t).size(), 3u);  // K1 hit twice shows once
    // A false flag does not count as a hit: A gives only K2, then B adds K1 and its K2 is a
    // repeat. Counting A's K1 would put K1 first.
    T_FS2GoldHitMap tFlags = {{"A", {{"K2", true}, {"K1", false}}}, {"B", {{"K1", true}, {"K2", true}}}};
    EXPECT_EQ(vGoldKeysOfHits(tFlags), (std::vector<std::string>{"K2", "K1"}));
}

TEST(FS2BoardJobs, RefreshWindowAcrossTheWrap) {
    struct T_Case {
        uint32_t dwNow, dwArmed, dwNext;
        bool bDue;
    };
    // Due strictly after dwNext: 60100 is not yet due, 60101 is. A clock earlier than dwArmed is
    // due at once. All rows agree with the unsigned test now - armed > next - armed; armed at
    // 0xFFFFFF00, 60000 ms later is 59744.
    const T_Case k[] = {
        {100, 100, 60100, false},           {60100, 100, 60100, false},       {60101, 100, 60101 - 1, true},
        {50, 100, 60100, true},             {0xFFFFFFF0u, 0xFFFFFF00u, 59744, false},
        {10, 0xFFFFFF00u, 59744, false},    {59745, 0xFFFFFF00u, 59744, true},
        {0xFFFFFE00u, 0xFFFFFF00u, 59744, true},
    };
    for (const T_Case& c : k) EXPECT_EQ(bFS2RefreshDue(c.dwNow, c.dwArmed, c.dwNext), c.bDue) << c.dwNow;
}

TEST(FS2BoardJobs, ListFilesAndListKeys) {
    EXPECT_EQ(sPotentialGroupFile(0), "FS_STK.DAT");
    EXPECT_EQ(sPotentialGroupFile(9), "FS_STK09.dat");
    EXPECT_EQ(sUserListFile(0), "USERST0.DAT");
    EXPECT_EQ(sUserListFile(9), "USERST9.DAT");
    struct T_Case {
        int iKey, iModifier, iIndex;
    };
    // Digit 1 is index 0 and digit 0 comes last as index 9. A digit without the wanted modifier,
    // or a modified key that is no digit, gives -1.
    const T_Case k[] = {{0x200 | '0', 0x200, 9}, {0x200 | '1', 0x200, 0}, {0x200 | '9', 0x200, 8},
                        {0x400 | '0', 0x400, 9}, {'1', 0x200, -1},        {0x200 | 'A', 0x200, -1}};
    for (const T_Case& c : k) EXPECT_EQ(iListIndexOfKey(c.iKey, c.iModifier), c.iIndex) << c.iKey;
    EXPECT_EQ(sPotentialGroupFile(iListIndexOfKey(0x200 | '0', 0x200)), "FS_STK09.dat");
    EXPECT_EQ(sUserListFile(iListIndexOfKey(0x400 | '0', 0x400)), "USERST9.DAT");
}

TEST(FS2BoardJobs, LowerStripCyclesBackToZeroAfterFivePresses) {
    int m = 0;
    std::vector<int> v;
    // Each result is fed back in, so this checks the whole ring of five modes and not just single
    // steps.
    for (int i = 0; i < 5; ++i) v.push_back(m = iNextLowerMode(m));
    EXPECT_EQ(v, (std::vector<int>{1, 2, 3, 4, 0}));
}

TEST(FS2BoardJobs, CombinedAndFullLayouts) {
    // Odd sizes show the rounding: the lower half starts at 351 and is 350 high, ending at 701,
    // while the chart's 352 rows overlap it by one. The grid is its area inset by 2 on each side,
    // so 513 becomes 509.
    const T_FS2Layout c = tFS2Layout(0, 1025, 701);
    EXPECT_EQ(c.tChart, (T_FS2Rect{0, 0, 1025, 352}));
    EXPECT_EQ(c.tTick, (T_FS2Rect{513, 351, 513, 350}));
    EXPECT_EQ(c.tGridArea, (T_FS2Rect{0, 351, 513, 350}));
    EXPECT_EQ(c.tGrid, (T_FS2Rect{2, 353, 509, 346}));
    const T_FS2Layout f = tFS2Layout(1, 1025, 701);
    EXPECT_EQ(f.tGridArea, (T_FS2Rect{0, 0, 1025, 701}));
    EXPECT_EQ(f.tGrid, (T_FS2Rect{2, 2, 1021, 697}));
    // The full layout leaves the chart no width, so the grid area can take the whole window.
    EXPECT_EQ(f.tChart.w, 0);
}

TEST(FS2BoardJobs, SortOrderByColumnKind) {
    auto rec = [](int32_t row, int32_t i, const char* text, float f) {
        T_FS2SortRecord r;
        r.iRow = row;
        r.iValue = i;
        std::snprintf(r.szText, sizeof r.szText, "%s", text);
        r.fValue = f;
        return r;
    };
    const std::vector<T_FS2SortRecord> v0 = {rec(0, 5, "2330", 1.5f), rec(1, 9, "1101", -2.f), rec(2, -3, "23", 7.f)};
    struct T_Case {
        const char* pszColumn;
        std::vector<int32_t> vRows;
    };
    // Codes sort ascending as text, so "23" comes before "2330". The other columns sort
    // descending, 成交 and 漲跌 by iValue, the other three by fValue.
    const T_Case k[] = {{"代碼", {1, 2, 0}}, {"成交", {1, 0, 2}}, {"漲幅", {2, 0, 1}}, {"量增率", {2, 0, 1}},
                        {"買賣氣", {2, 0, 1}}, {"漲跌", {1, 0, 2}}};
    for (const T_Case& c : k) {
        // Sorts a fresh copy, so no case starts from the order left by the one before; iRow tells
        // which record went where.
        std::vector<T_FS2SortRecord> v = v0;
        vOrderFS2SortRecords(v, c.pszColumn);
        std::vector<int32_t> vRows;
        for (const T_FS2SortRecord& r : v) vRows.push_back(r.iRow);
        EXPECT_EQ(vRows, c.vRows) << c.pszColumn;
    }
    std::vector<T_FS2SortRecord> vNone;
    vOrderFS2SortRecords(vNone, "代碼");
    EXPECT_TRUE(vNone.empty());
    // Equal inputs give 0, not 100, and so does a zero first value. Otherwise the result is the
    // first as a percentage of the second: 300 against 200 is 150.
    EXPECT_EQ(fFS2Ratio(500, 500), 0.f);
    EXPECT_EQ(fFS2Ratio(0, 500), 0.f);
    EXPECT_FLOAT_EQ(fFS2Ratio(300, 200), 150.f);
    EXPECT_EQ(sFS2SortField("總量"), "總成交量");
    EXPECT_EQ(sFS2SortField("名稱"), "");
}

TEST(FS2BoardJobs, MenusAndSaveFiles) {
    const std::string s = sFS2PopupMenuText();
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(s.rfind("<Menu>\n    <Item Return='ESC' HotKey='ESC'>返回</Item>\n", 0), 0u);
    EXPECT_NE(s.find("\n\t   <Item Return='F3' HotKey='F3/F4'>報價畫面</Item>\n"), std::string::npos);
    EXPECT_NE(s.find("    <Item Return='S_F3' HotKey='S_F3'>報價全版/組合畫面切換</Item>\n</Menu>"), std::string::npos);
    const std::string v = sFS2SaveMenuText();
    // Return values count from 0 while the labels follow the digit keys, so Return 9 is labelled
    // 0. The same number is the index sSaveGroupFile takes.
    EXPECT_NE(v.find("    <Item Return='0'>儲存至潛力股1</Item>\n"), std::string::npos);
    EXPECT_NE(v.find("    <Item Return='9'>儲存至潛力股0</Item>\n</Menu>"), std::string::npos);
    EXPECT_EQ(sSaveGroupFile(0), "FS_STK.DAT");
    EXPECT_EQ(sSaveGroupFile(9), "FS_STK09.dat");
}

}  // namespace
