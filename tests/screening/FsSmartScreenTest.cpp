// Screen 321 on a headless screen with a fake search: the menu's ways out,
// the six groups kept apart over TAB, the one-screen flag (refusals, two
// threads at once, an exception from the search) and the result value cells.
#include "display/KeyCode.h"
#include "formula/firstgen/FsCompiler.h"
#include "formula/firstgen/FsResultCache.h"
#include "formula/firstgen/FsStore.h"
#include "screening/FsResultList.h"
#include "screening/FsSmartScreen.h"
#include "screening/ScreeningFlags.h"
#include "shell/ScreenEntries.h"
#include "../display/ScreenFixture.h"

#include <barrier>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(FsValueCell, Texts) {
    struct T_Case {
        float f;
        int iDecimals;
        const char* psz;
    };
    const T_Case a[] = {
        {2e8f, 2, " +++++++"},          {1e8f, 0, " +++++++"},      {-1e7f, 2, " -------"},
        {-2e7f, 0, " -------"},         {2000000.0f, 2, " 2000000"}, {12.345f, 2, "   12.35"},
        {-9999999.0f, 0, "-9999999"},   {0.0f, 2, "    0.00"},      {123456.789f, 2, "  123457"},
    };
    for (const T_Case& c : a) {
        EXPECT_EQ(sFSValueCellText(c.f, c.iDecimals), c.psz) << c.f << " with " << c.iDecimals;
    }
}

// The result screen's keys over W entries on pages of P rows.
TEST(FsResultKeys, PagingAndCursor) {
    struct T_Case {
        const char* pszName;
        int W, P;
        std::vector<int> vKeys;
        int iTop, iRow;
    };
    const T_Case a[] = {
        {"END with exactly P", 5, 5, {KEY_END}, 0, 4},
        {"END with more than P", 12, 5, {KEY_END}, 7, 4},
        {"END with fewer than P", 3, 5, {KEY_END}, 0, 2},
        {"PGDN wraps", 12, 5, {KEY_PGDN, KEY_PGDN, KEY_PGDN}, 3, 0},
        {"PGUP from the start wraps", 12, 5, {KEY_PGUP}, 7, 0},
        {"PGDN on one page does nothing", 5, 5, {KEY_PGDN}, 0, 0},
        {"UP on the first of one page stays", 4, 5, {KEY_UP}, 0, 0},
        {"DOWN on the last of one page stays", 4, 5, {KEY_END, KEY_DOWN}, 0, 3},
        {"UP above the page scrolls", 12, 5, {KEY_UP}, 11, 0},
        {"DOWN below the page scrolls", 12, 5, {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN}, 1, 4},
        {"HOME", 12, 5, {KEY_END, KEY_HOME}, 0, 0},
        {"no results", 0, 5, {KEY_END, KEY_DOWN, KEY_PGDN}, 0, 0},
    };
    for (const T_Case& c : a) {
        T_FSResultCursor v;
        v.a.resize(static_cast<size_t>(c.W));
        v.iPage = c.P;
        for (int k : c.vKeys) vFSResultKey(v, k);
        EXPECT_EQ(v.iTop, c.iTop) << c.pszName;
        EXPECT_EQ(v.iRow, c.iRow) << c.pszName;
    }
}

TEST(FsResultKeys, ColumnsSortAndShiftDelEmptiesTheItem) {
    rFSCurrentGroup() = T_FSDispGroup{};
    rFSCurrentGroup().aiDisplay[5] = 7;
    T_FSResultCursor v;
    v.iPage = 5;
    const float af[3] = {9.0f, 1.5f, 3.0f};
    const char* const apsz[3] = {"2330", "1101", "2002"};
    for (int i = 0; i < 3; ++i) {
        T_FSResultEntry e;
        e.sCode = apsz[i];
        e.afValue[5] = af[i];
        v.a.push_back(e);
    }
    vFSResultKey(v, KEY_LEFT); // -1 to 5
    EXPECT_EQ(v.iColumn, 5);
    vFSResultKey(v, KEY_SPACE);
    EXPECT_EQ(v.iSorted, 5);
    EXPECT_EQ(v.a[0].sCode, "2330") << "the largest value first";
    EXPECT_EQ(v.a[1].sCode, "2002");
    vFSResultKey(v, KEY_RIGHT); // 5 to -1
    vFSResultKey(v, KEY_SPACE);
    EXPECT_EQ(v.a[0].sCode, "1101");
    EXPECT_EQ(v.a[1].sCode, "2002");
    EXPECT_EQ(v.a[2].sCode, "2330");
    vFSResultKey(v, KEY_SHIFT | KEY_DEL);
    EXPECT_EQ(rFSCurrentGroup().aiDisplay[5], 7) << "the code column has no item";
    vFSResultKey(v, KEY_LEFT);
    vFSResultKey(v, KEY_SHIFT | KEY_DEL);
    EXPECT_EQ(rFSCurrentGroup().aiDisplay[5], -1);
    EXPECT_EQ(v.iColumn, -1);
    EXPECT_EQ(v.iSorted, 0);
    rFSCurrentGroup() = T_FSDispGroup{};
}

TEST(FsScreeningOpen, TwoThreadsAtOnceLetExactlyOneIn) {
    ASSERT_FALSE(g_bScreeningScreenOpen.load());
    std::barrier tStart(2), tHeld(2);
    bool abHeld[2] = {false, false};
    auto fn = [&](int i) {
        tStart.arrive_and_wait();
        C_FSScreeningOpen t;
        abHeld[i] = t.bHeld();
        tHeld.arrive_and_wait(); // both hold their guard until each has tried
    };
    std::thread a(fn, 0), b(fn, 1);
    a.join();
    b.join();
    EXPECT_NE(abHeld[0], abHeld[1]);
    EXPECT_FALSE(g_bScreeningScreenOpen.load()) << "the holder gave the flag back";
}

class FsSmartScreen : public ScreenFixture {
protected:
    void SetUp() override {
        vStart("1024x768");
        std::filesystem::create_directories(m_root / "SYSTEM");
        std::ofstream(m_root / "SYSTEM/FORMULA.TXT", std::ios::binary) << "D 1 C\r\n";
        std::ofstream(m_root / "SYSTEM/CONDITIO.TXT", std::ios::binary) << "D 1 C > 5MA\r\n";
        T_FSSmartHooks t;
        t.fnSearch = [this] {
            ++m_iSearches;
            if (m_bThrow) throw std::runtime_error("search");
            return false;
        };
        t.fnRefuse = [this](const char* psz) { m_vRefused.push_back(psz); };
        vSetFSSmartHooks(t);
    }
    void TearDown() override {
        vSetFSSmartHooks(T_FSSmartHooks{});
        g_bRobotRunning = false;
        ScreenFixture::TearDown();
    }
    int iRun(const std::vector<int>& vKeys) {
        for (int k : vKeys) vKey(k);
        T_Shuttle nav;
        return iSmartSelectionScreen(nav);
    }
    // Group g gets search code -1 - g (the scope codes) and display item 0 = g.
    static void vWriteGroups() {
        for (int g = 5; g >= 0; --g) {
            vSetFSCurrentGroupNumber(g);
            rFSCurrentGroup().iSearchCode = static_cast<int16_t>(g < 5 ? -1 - g : 3);
            for (int k = 0; k < 6; ++k) rFSCurrentGroup().aiDisplay[k] = -1;
            rFSCurrentGroup().aiDisplay[0] = static_cast<int16_t>(g);
            ASSERT_TRUE(bSaveDispItemCfg());
        }
    }
    int m_iSearches = 0;
    bool m_bThrow = false;
    std::vector<std::string> m_vRefused;
};

TEST_F(FsSmartScreen, MenuWaysOutAndTheGroupsOverTab) {
    struct T_Case {
        const char* pszName;
        std::vector<int> vKeys;
        int iCode;
        int iGroupAfter;
    };
    const T_Case a[] = {
        {"Q", {'Q'}, 101, 0},
        {"ESC", {KEY_ESC}, 101, 0},
        {"Z", {'Z'}, 322, 0},
        {"I", {'I'}, 326, 0},
        {"TAB once", {KEY_TAB, 'Q'}, 101, 1},
        {"TAB six times", {KEY_TAB, KEY_TAB, KEY_TAB, KEY_TAB, KEY_TAB, KEY_TAB, 'Q'}, 101, 0},
    };
    for (const T_Case& c : a) {
        ASSERT_TRUE(bLoadFormulaStore());
        vWriteGroups();
        vReleaseFormulaStore();
        EXPECT_EQ(iRun(c.vKeys), c.iCode) << c.pszName;
        EXPECT_FALSE(g_bScreeningScreenOpen.load()) << c.pszName;
        ASSERT_TRUE(bLoadFormulaStore());
        ASSERT_TRUE(bLoadDispItemCfg(true)) << c.pszName;
        EXPECT_EQ(iFSCurrentGroupNumber(), c.iGroupAfter) << c.pszName;
        for (int g = 0; g < 6; ++g) {
            vSetFSCurrentGroupNumber(g);
            ASSERT_TRUE(bLoadDispItemCfg(false));
            EXPECT_EQ(rFSCurrentGroup().iSearchCode, g < 5 ? -1 - g : 3) << c.pszName << " group " << g;
            EXPECT_EQ(rFSCurrentGroup().aiDisplay[0], g) << c.pszName << " group " << g;
        }
        vReleaseFormulaStore();
    }
    EXPECT_EQ(m_iSearches, 0);
}

TEST_F(FsSmartScreen, RefusalsWhileAnotherScreenOrTheRobotRuns) {
    {
        C_FSScreeningOpen tOther;
        ASSERT_TRUE(tOther.bHeld());
        EXPECT_EQ(iRun({}), 101);
        EXPECT_TRUE(g_bScreeningScreenOpen.load()) << "the refused screen leaves the holder's flag";
    }
    g_bRobotRunning = true;
    EXPECT_EQ(iRun({}), 101);
    EXPECT_FALSE(g_bScreeningScreenOpen.load());
    EXPECT_EQ(m_vRefused, (std::vector<std::string>{"智慧選股已在其它畫面開啟", "選股機器人運作中"}));
}

TEST_F(FsSmartScreen, AnExceptionFromTheSearchClearsTheFlagAndClosesTheStore) {
    m_bThrow = true;
    EXPECT_THROW(iRun({'A'}), std::runtime_error);
    EXPECT_EQ(m_iSearches, 1);
    EXPECT_FALSE(g_bScreeningScreenOpen.load());
    EXPECT_EQ(iFormulaStoreWindow(), -1);
    // A failed search goes back to the menu without a result screen.
    m_bThrow = false;
    EXPECT_EQ(iRun({'A', 'Q'}), 101);
    EXPECT_EQ(m_iSearches, 2);
}

} // namespace
