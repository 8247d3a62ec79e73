// Screen 321 on a headless screen with a fake search: the menu's ways out,
// the six groups kept apart over TAB, the one-screen flag (refusals, two
// threads at once, an exception from the search) and the result value cells.
#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "formula/firstgen/FsCompiler.h"
#include "formula/firstgen/FsResultCache.h"
#include "formula/firstgen/FsStore.h"
#include "screening/FsResultList.h"
#include "screening/FsSmartScreen.h"
#include "screening/ScreeningFlags.h"
#include "lists/Shuttle.h"
#include "shell/ScreenDispatch.h"
#include "shell/ScreenEntries.h"
#include "support/ScreenFixture.h"

#include <barrier>
#include <fstream>
#include <map>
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

// Slot r of the display-item editor: a bar one row high from x = 3f/4 over
// 7f at y = r f + 3f/2 + 10, fill colour 1 when highlighted, 0 otherwise.
TEST_F(FsSmartScreen, DisplayItemSlotsSitAtTheirRows) {
    const int f = iGetFontSize();
    const int x = 3 * f / 4 + 7 * f - 1;   // the bar's right end, clear of its label
    for (int r : {0, 3, 5}) {
        vSetFillStyle(1, 4);
        vDrawBar(0, 0, m_pScreen->m_nWidth - 1, m_pScreen->m_nHeight - 1);
        vDrawFSDispItemSlot(r, true);
        const int y = r * f + 3 * f / 2 + 10;
        EXPECT_EQ(iCount(x, y, x + 1, y + f, 1), f) << "slot " << r;
        EXPECT_EQ(iPixel(x, y - 1), 4) << "slot " << r << " starts at its row";
        EXPECT_EQ(iPixel(x, y + f), 4) << "slot " << r << " is one row high";
    }
}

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

// The result screen over three results (the middle one an index) with the
// screens it opens faked: each linked key opens its screen on the cursor's
// stock with the navigator's list that screen takes, the loop follows the
// codes those screens return, and after them ENTER opens the day chart on
// the same stock (the cursor kept). The chooser and typed codes move the
// cursor to a stock the list holds.
class FsResultLinks : public FsSmartScreen {
protected:
    struct T_Visit {
        int iCode;
        std::string sCurrent;
        std::vector<uint16_t> aList; // the navigator's active list, code words
        int iListType;
        int iThirdFont = 0;          // the third font the screen was run with
    };
    static constexpr const char* kNames[] = {"iQuoteMain", "RT_Tick",     "iSectorTrend", "iMarketDetail",
                                             "iWaveAnalysis", "iTekDayMain", "iTekMin5Main", "iPQScreenMain",
                                             "iStockCombinedInfo"};
    void SetUp() override {
        FsSmartScreen::SetUp();
        for (const char* psz : kNames) {
            vRegisterEntry(psz, [this](T_EntryCall& c) {
                C_SHUTTLE& nav = rScreenShuttle();
                T_Visit t{c.iCode, std::to_string(nav.m_CurStock.tKey.wCode()), {}, nav.rActive().m_iListType,
                          iGetThirdFontSize()};
                for (int32_t i = 0; i < nav.rActive().m_iCount; ++i) t.aList.push_back(nav.rActive().pEntry(i)->tKey.wCode());
                m_vVisits.push_back(t);
                auto it = m_mNext.find(c.iCode);
                if (it == m_mNext.end()) return 101;
                const int n = it->second;
                m_mNext.erase(it);
                return n;
            });
        }
        T_FSSmartHooks t;
        t.fnAskYesNo = [](const char*) { return false; };
        t.fnChooseStock = [this](T_CommodityLocator& l) {
            vSetCommodityKey(l.tKey, 0, m_wChosen);
            return m_wChosen != 0;
        };
        t.fnKeyInCode = [this](int iFirst, T_CommodityLocator& l) {
            m_vTyped.push_back(iFirst);
            vSetCommodityKey(l.tKey, 0, m_wChosen);
            return m_wChosen != 0;
        };
        vSetFSSmartHooks(t);
    }
    void TearDown() override {
        for (const char* psz : kNames) vRegisterEntry(psz, {});
        FsSmartScreen::TearDown();
    }
    static std::vector<T_FSResultEntry> aResults() {
        std::vector<T_FSResultEntry> a(3);
        const uint16_t aw[3] = {1101, 0xFFE0, 2330};
        for (int i = 0; i < 3; ++i) {
            vSetCommodityKey(a[static_cast<size_t>(i)].tKey, 0, aw[i]);
            a[static_cast<size_t>(i)].iNumber = static_cast<int16_t>(i + 1);
            a[static_cast<size_t>(i)].sCode = std::to_string(aw[i]);
        }
        return a;
    }
    std::vector<T_Visit> m_vVisits;
    std::map<int, int> m_mNext;
    std::vector<int> m_vTyped;
    uint16_t m_wChosen = 0;
};

TEST_F(FsResultLinks, EachKeyOpensItsScreenOnTheCursorsStockAndComesBackToIt) {
    const std::string sIndex = std::to_string(0xFFE0);
    const std::vector<uint16_t> aAll = {1101, 0xFFE0, 2330}, aStocks = {1101, 2330};
    struct T_Case {
        const char* pszName;
        std::vector<int> vKeys;      // after DOWN (the cursor on the index) or DOWN, DOWN
        std::map<int, int> mNext;    // what a faked screen returns the first time
        std::vector<int> aCodes;     // the screens run, in order, before the closing ENTER
        int iListType;               // of the first screen (0: not checked)
        bool bStocksOnly;            // the first screen's list lost the index
        std::string sCurrent;        // at every screen
    };
    const T_Case a[] = {
        {"ENTER", {KEY_DOWN, KEY_ENTER}, {}, {172}, 0, false, sIndex},
        {"F8", {KEY_DOWN, KEY_F8}, {}, {172}, 0, false, sIndex},
        {"F9", {KEY_DOWN, KEY_F9}, {}, {173}, 0, false, sIndex},
        {"F3 potential stocks on 144", {KEY_DOWN, KEY_DOWN, KEY_F3}, {}, {144}, 8, true, "2330"},
        {"F4 listed stocks on 144", {KEY_DOWN, KEY_DOWN, KEY_F4}, {}, {144}, 1, true, "2330"},
        {"F5", {KEY_DOWN, KEY_F5}, {}, {147}, 0, false, sIndex},
        {"F6", {KEY_DOWN, KEY_F6}, {}, {148}, 0, false, sIndex},
        {"F7", {KEY_DOWN, KEY_F7}, {}, {150}, 0, false, sIndex},
        {"C_F5 price-volume table", {KEY_DOWN, KEY_DOWN, KEY_CTRL | KEY_F5}, {}, {351}, 0, true, "2330"},
        {"C_F11 combined information", {KEY_DOWN, KEY_CTRL | KEY_F11}, {}, {280}, 0, false, sIndex},
        {"the day chart leads to the tick screen and on to 321",
         {KEY_DOWN, KEY_DOWN, KEY_ENTER},
         {{172, 145}, {145, 321}},
         {172, 145},
         0,
         false,
         "2330"},
    };
    for (const T_Case& c : a) {
        SCOPED_TRACE(c.pszName);
        m_vVisits.clear();
        m_mNext = c.mNext;
        for (int k : c.vKeys) vKey(k);
        vKey(KEY_ENTER);
        vKey(KEY_ESC);
        EXPECT_EQ(iFSResultScreenOf(aResults()), 3);
        ASSERT_EQ(m_vVisits.size(), c.aCodes.size() + 1);
        for (size_t i = 0; i < c.aCodes.size(); ++i) {
            EXPECT_EQ(m_vVisits[i].iCode, c.aCodes[i]);
            EXPECT_EQ(m_vVisits[i].sCurrent, c.sCurrent);
            const bool bStocks = c.aCodes[i] == 144 || c.aCodes[i] == 145 || c.aCodes[i] == 146 || c.aCodes[i] == 351;
            EXPECT_EQ(m_vVisits[i].aList, bStocks ? aStocks : aAll) << "screen " << c.aCodes[i];
        }
        EXPECT_EQ(c.bStocksOnly, m_vVisits[0].aList == aStocks);
        if (c.iListType) EXPECT_EQ(m_vVisits[0].iListType, c.iListType);
        EXPECT_EQ(m_vVisits.back().iCode, 172) << "back on the results, ENTER opens the day chart";
        EXPECT_EQ(m_vVisits.back().sCurrent, c.sCurrent) << "on the stock the cursor was on";
    }
}

TEST_F(FsResultLinks, TheChooserAndTypedCodesMoveTheCursorToAListedStock) {
    struct T_Case {
        const char* pszName;
        int iKey;
        uint16_t wChosen;
        std::string sAfter; // the cursor's stock at ENTER
        bool bTyped;
    };
    const T_Case a[] = {
        {"/ on a listed stock", '/', 2330, "2330", false},
        {"? on a listed stock", '?', 2330, "2330", false},
        {"/ on a stock the list does not hold", '/', 2002, "1101", false},
        {"/ cancelled", '/', 0, "1101", false},
        {"a typed code", '2', 2330, "2330", true},
        {"a typed code not in the list", '9', 9999, "1101", true},
    };
    for (const T_Case& c : a) {
        SCOPED_TRACE(c.pszName);
        m_vVisits.clear();
        m_vTyped.clear();
        m_wChosen = c.wChosen;
        vKey(c.iKey);
        vKey(KEY_ENTER);
        vKey(KEY_ESC);
        iFSResultScreenOf(aResults());
        ASSERT_EQ(m_vVisits.size(), 1u);
        EXPECT_EQ(m_vVisits[0].sCurrent, c.sAfter);
        EXPECT_EQ(m_vTyped, c.bTyped ? std::vector<int>{c.iKey} : std::vector<int>{}) << "the box starts with the digit";
    }
}


// While the results show, the third font is 16 pixels and the row numbers
// stand in it, so a three-digit number ends before the code at x = 40 (the
// main font of 24 pixels ran it 4 pixels into the code); leaving gives the
// third font back.
TEST_F(FsResultLinks, RowNumbersStandInTheSixteenPixelFont) {
    ASSERT_TRUE(bSetThirdFontSize(24));
    std::vector<T_FSResultEntry> a;
    for (int i = 0; i < 120; ++i) {
        T_FSResultEntry e;
        vSetCommodityKey(e.tKey, 0, static_cast<uint16_t>(1101 + i));
        e.iNumber = static_cast<int16_t>(i + 1);
        e.sCode = std::to_string(1101 + i);
        a.push_back(e);
    }
    int iPhase = 0;
    m_host.m_fnOnSleep = [&] {
        const int f = iGetFontSize();
        const int P = (iGetScreenHeight() - 3 * f - 31) / (f + 2);
        auto y = [f](int r) { return 3 * f + 30 + r * (f + 2); };
        if (iPhase == 0) {
            iPhase = 1;
            EXPECT_EQ(iGetThirdFontSize(), 16);
            ASSERT_EQ(f, 24);
            // Row 0 (the cursor, colour 15) and row 1 (colour 7): glyphs 16 rows high.
            for (int r : {0, 1}) {
                const int iColour = r == 0 ? 15 : 7;
                EXPECT_GT(iCount(8, y(r), 40, y(r) + 16, iColour), 0) << "row " << r;
                EXPECT_EQ(iCount(8, y(r) + 16, 40, y(r) + f + 2, iColour), 0) << "row " << r;
            }
            vKey(KEY_END);
        } else if (iPhase == 1) {
            iPhase = 2;
            // The cursor on 120 in the last row; the row above it shows 119.
            const int r = P - 2;
            EXPECT_GT(iCount(8, y(r), 40, y(r) + f, 7), 0) << "the number 119";
            EXPECT_EQ(iCount(40, y(r), 12 * f + 56, y(r) + f + 2, 7), 0) << "no digit reaches the code";
            vKey(KEY_ESC);
        }
    };
    EXPECT_EQ(iFSResultScreenOf(a), 120);
    m_host.m_fnOnSleep = nullptr;
    EXPECT_EQ(iPhase, 2);
    EXPECT_EQ(iGetThirdFontSize(), 24) << "the third font comes back";
    // A screen opened from the results runs with the user's third font, and
    // the results take 16 again after it.
    iPhase = 0;
    m_host.m_fnOnSleep = [&] {
        if (iPhase == 0 && m_vVisits.size() == 1) {
            iPhase = 1;
            EXPECT_EQ(iGetThirdFontSize(), 16) << "back on the results";
            vKey(KEY_ESC);
        }
    };
    vKey(KEY_ENTER);
    iFSResultScreenOf(aResults());
    m_host.m_fnOnSleep = nullptr;
    ASSERT_EQ(m_vVisits.size(), 1u);
    EXPECT_EQ(m_vVisits[0].iThirdFont, 24) << "the day chart's third font";
    EXPECT_EQ(iGetThirdFontSize(), 24) << "the third font comes back";
}


// A value that rose since yesterday is marked with the up arrow of the 8 x 8
// character set in colour 12, one that fell with the down arrow in colour
// 11, right of the value and f/2 - 8 below the row's top (the bitmap fonts
// draw 0x18 and 0x19 as the compact digits 8 and 9).
TEST_F(FsResultLinks, ChangeMarksAreTheArrowsOfTheSmallCharacterSet) {
    rFSCurrentGroup() = T_FSDispGroup{};
    rFSCurrentGroup().aiDisplay[0] = 0;
    std::vector<T_FSResultEntry> a = aResults();
    a[0].aiMark[0] = 1;
    a[1].aiMark[0] = -1;
    a[1].tKey = a[2].tKey; // no index in the rows drawn
    bool bSeen = false;
    m_host.m_fnOnSleep = [&] {
        if (bSeen) return;
        bSeen = true;
        const int f = iGetFontSize(), H = iGetScreenHeight();
        const std::vector<uint32_t> v = vScreen();
        const int W = iGetScreenWidth();
        for (int r : {0, 1}) {
            const char* psz = r == 0 ? "\x18" : "\x19";
            const int iColour = r == 0 ? 12 : 11;
            // The glyph as the 8 x 8 set draws it, on a cleared corner.
            vSetFillStyle(1, 0);
            vDrawBar(0, H - 8, 7, H - 1);
            vSetColor(iColour);
            vOutTextXY8x8(0, H - 8, psz);
            const int x = 12 * f + 56 + 8 * (f / 2), y = 3 * f + 30 + r * (f + 2) + f / 2 - 8;
            int iInk = 0, iWrong = 0;
            for (int dy = 0; dy < 8; ++dy)
                for (int dx = 0; dx < 8; ++dx) {
                    const bool bInk = iPixel(dx, H - 8 + dy) == iColour;
                    const bool bShown = v[static_cast<size_t>(y + dy) * static_cast<size_t>(W) + static_cast<size_t>(x + dx)] ==
                                        m_pScreen->m_adwPalettePixel[iColour];
                    iInk += bInk;
                    iWrong += bInk != bShown;
                }
            EXPECT_GT(iInk, 0) << "row " << r;
            EXPECT_EQ(iWrong, 0) << "row " << r;
        }
        vKey(KEY_ESC);
    };
    iFSResultScreenOf(a);
    m_host.m_fnOnSleep = nullptr;
    EXPECT_TRUE(bSeen);
    rFSCurrentGroup() = T_FSDispGroup{};
}

} // namespace
