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
