// Screen 152, the sector money flow: the window values of its four views,
// the shares and their texts, the detail series and cursor window, the
// three state files, the keys of the overview and of the detail chart, the
// XOR cursor, the menu and the back-fill timer, over a fake sector feed.
#include "support/TypedCodeFakes.h"
#include "support/TypedCodeCases.h"
#include "support/TickTestFixture.h"
#include "support/ScreenLoopFakes.h"
#include "support/TraceCapture.h"

#include "foundation/KeyCode.h"
#include "foundation/Channel.h"
#include "foundation/SmallHelpers.h"
#include "frame/MainMenu.h"
#include "screens/analysis/SectorMoneyFlowScreen.h"
#include "shell/ShellState.h"

#include <cstring>
#include <fstream>
#include <sstream>

using namespace ticktest;
using namespace N_Analysis;

namespace {

struct T_FakeSector {
    std::string sCode, sName;
    std::vector<int32_t> vLots, vTurnover;
    bool bNew = true;
    int iBackFills = 0, iForced = 0;
    int iOpenReads = 0;  // begin-read without its end-read
};

struct T_FakeMarket {
    std::vector<T_FakeSector> vSectors;
    bool bList = true;
    std::vector<std::string> vBackFillOrder;
    std::function<void(int)> fnOnPoll;
    int iPolls = 0;
};

class C_FakeSector : public I_SectorFlowSector {
public:
    C_FakeSector(T_FakeMarket& m, size_t i) : m_m(m), m_i(i) {}
    T_FakeSector& r() { return m_m.vSectors[m_i]; }
    std::string sCode() override { return r().sCode; }
    std::string sTickCode() override { return r().sCode; }
    std::string sName() override { return r().sName; }
    int iRefresh() override { return static_cast<int>(std::max(r().vLots.size(), r().vTurnover.size())); }
    bool bHasNewTicks() override {
        if (m_i == 0 && m_m.fnOnPoll) m_m.fnOnPoll(++m_m.iPolls);
        const bool b = r().bNew;
        r().bNew = false;
        return b;
    }
    void vBeginRead() override { ++r().iOpenReads; }
    void vEndRead() override { --r().iOpenReads; }
    // Past the series the fake answers a value of its own: the screen must not read it.
    int32_t iLots(int i) override { return iAt(r().vLots, i); }
    int32_t iTurnover(int i) override { return iAt(r().vTurnover, i); }
    void vBackFill(bool bForced) override {
        ++(bForced ? r().iForced : r().iBackFills);
        m_m.vBackFillOrder.push_back(r().sCode);
    }

private:
    static int32_t iAt(const std::vector<int32_t>& v, int i) {
        return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)] : 0;
    }
    T_FakeMarket& m_m;
    size_t m_i;
};

class C_FakeFeed : public I_SectorFlowFeed {
public:
    explicit C_FakeFeed(T_FakeMarket& m) : m_m(m) { vSetSectorFlowFeed(this); }
    ~C_FakeFeed() override { vSetSectorFlowFeed(nullptr); }
    bool bGetKinds(std::vector<std::pair<std::string, std::string>>& v) override {
        if (!m_m.bList) return false;
        for (const T_FakeSector& s : m_m.vSectors) v.emplace_back(s.sCode, s.sName);
        return true;
    }
    std::unique_ptr<I_SectorFlowSector> pOpen(const std::string& sCode, const std::string&) override {
        for (size_t i = 0; i < m_m.vSectors.size(); ++i)
            if (m_m.vSectors[i].sCode == sCode) return std::make_unique<C_FakeSector>(m_m, i);
        return nullptr;
    }
    T_FakeMarket& m_m;
};

// n cumulative values rising by d from d.
std::vector<int32_t> vRising(int n, int32_t d) {
    std::vector<int32_t> v;
    for (int i = 1; i <= n; ++i) v.push_back(d * i);
    return v;
}

class SectorFlowTest : public C_TickScreenTest {
protected:
    void SetUp() override {
        vOpen("640x480", 16);
        vResetSectorFlowProcessFlags();
        g_tCycle.byLayoutReload = 0;
    }
    void TearDown() override {
        g_tCycle.byLayoutReload = 0;
        vResetSectorFlowProcessFlags();
        C_TickScreenTest::TearDown();
    }
    void vAdd(const std::string& sCode, const std::string& sName, std::vector<int32_t> vLots,
              std::vector<int32_t> vTurnover) {
        m_m.vSectors.push_back({sCode, sName, std::move(vLots), std::move(vTurnover)});
    }
    // n sectors "M_0103nn" with t ticks, sector s rising by s + 1 lots and 10(s + 1) turnover.
    void vSectors(int n, int t) {
        for (int s = 0; s < n; ++s) {
            char sz[16];
            std::snprintf(sz, sizeof sz, "M_0103%02d", s + 1);
            vAdd(sz, "類" + std::to_string(s), vRising(t, s + 1), vRising(t, 10 * (s + 1)));
        }
    }
    std::string sFile(const char* psz) const {
        std::ifstream f(m_sRoot + "/SYSTEM/" + psz, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    bool bExists(const char* psz) const { return std::filesystem::exists(m_sRoot + "/SYSTEM/" + psz); }
    void vWrite(const char* psz, const std::string& s) {
        std::filesystem::create_directories(m_sRoot + "/SYSTEM");
        std::ofstream(m_sRoot + "/SYSTEM/" + psz, std::ios::binary) << s;
    }
    static std::string sInts(std::initializer_list<int32_t> l) {
        std::string s;
        for (int32_t i : l) s.append(reinterpret_cast<const char*>(&i), 4);
        return s;
    }
    static std::string sState(int8_t c, int32_t v, int32_t f, int32_t sel) {
        return std::string(1, static_cast<char>(c)) + sInts({v, f, sel});
    }
    std::unique_ptr<C_SectorMoneyFlowScreen> pInit() {
        auto p = std::make_unique<C_SectorMoneyFlowScreen>();
        EXPECT_TRUE(p->bInitSectorMoneyFlow(&m_nav));
        return p;
    }
    T_FakeMarket m_m;
    C_FakeFeed m_feed{m_m};
};

// Cumulative lots 0, 10, 30, 60, ... (minute i adds 10i); the second sector
// has its first minute empty.
TEST_F(SectorFlowTest, ViewsTakeWindowsOfTheCumulativeValues) {
    std::vector<int32_t> vLots{5}, vLate{0};
    for (int i = 1; i < 23; ++i) vLots.push_back(vLots.back() + 10 * i), vLate.push_back(vLots.back());
    vAdd("M_010301", "水泥", vLots, vLots);
    vAdd("M_010302", "食品", vLate, vLate);
    auto p = pInit();
    ASSERT_EQ(2, p->iSectorCount());
    struct {
        int iView, n;
        int32_t a0, a1;
    } const kCases[] = {
        {2, 1, 5, 0},                                      // minute 1 accumulated
        {2, 7, vLots[6], vLate[6]},
        {3, 1, 5, 0},                                      // view 3 at n = 1: minute 1 cumulative
        {3, 2, vLots[1] - vLots[0], 0},                    // an end without a value gives 0
        {3, 3, vLots[2] - vLots[1], vLate[2] - vLate[1]},
        {0, 1, vLots[4], vLate[4]},                        // five-minute window 1 accumulated
        {0, 5, vLots[22], vLate[22]},                      // past the last tick: the last
        {1, 1, vLots[4], vLate[4]},                        // the first window (k <= 4): cumulative
        {1, 2, vLots[9] - vLots[4], vLate[9] - vLate[4]},
        {1, 5, vLots[22] - vLots[19], vLate[22] - vLate[19]},  // the open window to the newest tick
        {1, 0, 0, 0},
    };
    for (const auto& c : kCases) {
        p->m_byView = static_cast<uint8_t>(c.iView);
        p->m_iTime = c.n;
        p->vComputeSectorFlows();
        EXPECT_EQ(c.a0, p->m_vA[0]) << c.iView << " " << c.n;
        EXPECT_EQ(c.a1, p->m_vA[1]) << c.iView << " " << c.n;
        EXPECT_EQ(c.a0, p->m_vB[0]) << c.iView << " " << c.n;
        EXPECT_EQ(int64_t{c.a0} + c.a1, p->m_lSumA);
    }
    for (const T_FakeSector& s : m_m.vSectors) EXPECT_EQ(0, s.iOpenReads) << "every read is closed";
}

TEST_F(SectorFlowTest, MarketIndexCountsNowhereAndNoSectorMeansNoScreen) {
    vAdd("1000", "加權", vRising(10, 1000), vRising(10, 1000));
    vSectors(2, 10);
    auto p = pInit();
    EXPECT_EQ(2, p->iSectorCount());
    p->m_byView = 2;
    p->m_iTime = 10;
    p->vComputeSectorFlows();
    EXPECT_EQ(10 + 20, p->m_lSumA);
    EXPECT_EQ(100 + 200, p->m_lSumB);
    EXPECT_EQ(66, p->m_iScale);  // max(200·100/300, 20·100/30)
    // The market index is still asked for its back-fill, last kind first.
    EXPECT_EQ((std::vector<std::string>{"M_010302", "M_010301", "1000"}), m_m.vBackFillOrder);

    // A list of the market index alone, or no list: the screen returns 144 undrawn.
    m_m.vSectors.resize(1);
    EXPECT_FALSE(C_SectorMoneyFlowScreen().bInitSectorMoneyFlow(&m_nav));
    EXPECT_EQ(144, iSectorMoneyFlowScreen(&m_nav));
    m_m.bList = false;
    EXPECT_EQ(144, iSectorMoneyFlowScreen(&m_nav));
}

TEST_F(SectorFlowTest, NoLotsAnywhereGiveScaleZeroAndNoBars) {
    vAdd("M_010301", "水泥", std::vector<int32_t>(10, 0), vRising(10, 5));
    vAdd("M_010302", "食品", std::vector<int32_t>(10, 0), vRising(10, 5));
    auto p = pInit();
    p->vDrawOverviewFrame();
    p->m_byView = 2;
    p->m_iTime = 10;
    p->vRedrawOverview();
    EXPECT_EQ(0, p->m_iScale);
    EXPECT_EQ(0, p->iLotsShare(0));
    // Below the title row and the product-name box.
    EXPECT_EQ(0, iCount(0, p->m_iYt + 48, 639, p->m_iYb - 1, 1)) << "no lots bar";
    EXPECT_EQ(0, iCount(0, p->m_iYt + 48, 639, p->m_iYb - 1, 14)) << "no turnover bar";
}

TEST_F(SectorFlowTest, ShareTextsEqualTheExactShares) {
    std::ifstream f(std::string(TQ_TEST_DATA_DIR) + "/sector_shares.txt");
    ASSERT_TRUE(f.good());
    vSectors(2, 1);
    auto p = pInit();
    std::string sLine;
    int iCases = 0;
    while (std::getline(f, sLine)) {
        if (sLine.empty() || sLine[0] == '#') continue;
        std::istringstream in(sLine);
        int64_t a = 0, sum = 0;
        int iWhole = 0;
        std::string sBar, sInfo;
        in >> a >> sum >> iWhole >> sBar >> sInfo;
        std::replace(sBar.begin(), sBar.end(), '_', ' ');
        std::replace(sInfo.begin(), sInfo.end(), '_', ' ');
        p->m_vA = {static_cast<int32_t>(a), 0};
        p->m_vB = {static_cast<int32_t>(a), 0};
        p->m_lSumA = p->m_lSumB = sum;
        EXPECT_EQ(iWhole, p->iLotsShare(0)) << sLine;
        EXPECT_EQ(sBar, C_SectorMoneyFlowScreen::sBarShareText(p->fTurnoverShare(0))) << sLine;
        EXPECT_EQ(sInfo, C_SectorMoneyFlowScreen::sInfoShareText(p->fLotsShare(0))) << sLine;
        ++iCases;
    }
    EXPECT_GT(iCases, 0);
}

TEST_F(SectorFlowTest, DetailSeriesBoundsAndTheCursorWindow) {
    // The selected sector has no turnover at all: bounds 2.0 and 1.0.
    vAdd("M_010301", "水泥", vRising(12, 10), std::vector<int32_t>(12, 0));
    vAdd("M_010302", "食品", vRising(6, 30), vRising(6, 100));
    auto p = pInit();
    p->m_iSelected = 0;
    p->m_byView = 3;
    p->m_iDetail = 1;
    p->m_iCursor = 3;
    p->vComputeSectorFlows();
    EXPECT_EQ(2.0f, p->m_fTurnoverMax);
    EXPECT_EQ(1.0f, p->m_fTurnoverMin);
    EXPECT_EQ(0.0f, p->m_afTurnoverShare[1]);
    // Lots share of point p at entry p + 1: 10(p+1) / (10(p+1) + 30(min(p,5)+1)) in hundredths of a percent.
    EXPECT_FLOAT_EQ(10.0f / 40.0f * 10000.0f, p->m_afLotsShare[1]);
    EXPECT_FLOAT_EQ(120.0f / (120.0f + 180.0f) * 10000.0f, p->m_afLotsShare[12]);
    EXPECT_EQ(0.0f, p->m_afLotsShare[13]);
    EXPECT_FLOAT_EQ(2500.0f, p->m_fLotsMin);
    // Cursor window 3 (minute 3): the sector's window lots 10 of the market's 10 + 30.
    EXPECT_EQ(10, p->m_iCursorLots);
    EXPECT_FLOAT_EQ(30.0f, p->m_fCumLots);
    EXPECT_FLOAT_EQ(30.0f + 90.0f, p->m_fMarketLots);
    EXPECT_FLOAT_EQ(25.0f, p->m_fWindowLotsShare);
    // Past the shorter sector's end, k = 10 reads 0 there: only the selected counts.
    p->m_iCursor = 11;
    p->vComputeDetailWindow();
    EXPECT_FLOAT_EQ(110.0f, p->m_fMarketLots);
    EXPECT_FLOAT_EQ(100.0f, p->m_fWindowLotsShare);
    // Five minutes: window 2 runs from tick 4 to tick 9.
    p->m_byView = 1;
    p->m_iCursor = 2;
    p->vComputeDetailWindow();
    EXPECT_EQ(100 - 50, p->m_iCursorLots);
}

TEST_F(SectorFlowTest, StateFilesByteForByte) {
    vSectors(3, 5);
    {
        // Nothing stored: curpos.dat gives selected 1, first 0; RT_KIND.DAT is written at once.
        auto p = pInit();
        EXPECT_EQ(1, p->m_iSelected);
        EXPECT_EQ(0, p->m_iFirst);
        EXPECT_EQ(sState(15, 1, 0, 1), sFile("RT_KIND.DAT"));
        EXPECT_FALSE(bExists("curpos.dat"));
        // ENTER writes kind.dat and curpos.dat; ESC of the detail chart curpos.dat again.
        EXPECT_EQ(-1, p->iHandleKey(KEY_ENTER));
        EXPECT_EQ(std::string(1, '\x01'), sFile("kind.dat"));
        EXPECT_EQ(sInts({1, 0}), sFile("curpos.dat"));
        p->m_iSelected = 2;
        EXPECT_EQ(152, p->iHandleKey(KEY_ESC));
        EXPECT_EQ(sInts({2, 0}), sFile("curpos.dat"));
        EXPECT_EQ(0, p->m_iDetail);
        // RT_KIND.DAT only when its bytes changed.
        std::filesystem::remove(m_sRoot + "/SYSTEM/RT_KIND.DAT");
        p->m_iSelected = 1;
        p->vSaveState();
        EXPECT_FALSE(bExists("RT_KIND.DAT"));
        p->m_byView = 3;
        p->vSaveState();
        EXPECT_EQ(sState(15, 3, 0, 1), sFile("RT_KIND.DAT"));
        // ESC of the overview writes curpos.dat and leads to 147.
        p->m_iSelected = 0;
        EXPECT_EQ(147, p->iHandleKey(KEY_ESC));
        EXPECT_EQ(sInts({0, 0}), sFile("curpos.dat"));
    }
    // A state of 12 or 14 bytes is taken as missing and written again.
    for (size_t n : {12u, 14u}) {
        vWrite("RT_KIND.DAT", sState(4, 2, 1, 2).substr(0, std::min<size_t>(n, 13)) + std::string(n > 13 ? 1 : 0, 'x'));
        auto p = pInit();
        EXPECT_EQ(13u, sFile("RT_KIND.DAT").size()) << n;
        EXPECT_EQ(15, p->m_tState.cFrameMode) << n;
    }
    // A whole state restores view, first and selected; a bad view becomes 1.
    vWrite("RT_KIND.DAT", sState(3, 0, 1, 2));
    EXPECT_EQ(0, pInit()->m_byView);
    vWrite("RT_KIND.DAT", sState(3, 9, 1, 2));
    auto p = pInit();
    EXPECT_EQ(1, p->m_byView);
    EXPECT_EQ(1, p->m_iFirst);
    EXPECT_EQ(2, p->m_iSelected);
    // Out of range values in curpos.dat, negative ones too, become 0.
    std::filesystem::remove(m_sRoot + "/SYSTEM/RT_KIND.DAT");
    for (auto [sel, first] : {std::pair{-1, 0}, std::pair{3, -5}, std::pair{7, 9}}) {
        vWrite("curpos.dat", sInts({sel, first}));
        auto q = pInit();
        EXPECT_EQ(sel >= 0 && sel < 3 ? sel : 0, q->m_iSelected) << sel;
        EXPECT_EQ(first >= 0 && first < 3 ? first : 0, q->m_iFirst) << first;
        std::filesystem::remove(m_sRoot + "/SYSTEM/RT_KIND.DAT");
    }
    // Nothing is written while a layout switch is pending.
    std::filesystem::remove(m_sRoot + "/SYSTEM/curpos.dat");
    g_tCycle.byLayoutReload = 1;
    auto q = pInit();
    q->iHandleKey(KEY_ENTER);
    EXPECT_FALSE(bExists("RT_KIND.DAT"));
    EXPECT_FALSE(bExists("curpos.dat"));
}

TEST_F(SectorFlowTest, SelectionScrollsTheColumnsAndWraps) {
    vSectors(40, 3);  // 33 columns at 640 pixels and F = 16
    auto p = pInit();
    const int cols = p->iVisibleColumns();
    ASSERT_EQ(33, cols);
    p->vDrawOverviewFrame();
    struct {
        int iSelected, iFirst, iKey, iSelectedAfter, iFirstAfter;
    } const kCases[] = {
        {32, 0, KEY_RIGHT, 33, 1},   // from the last visible column: one column on
        {39, 7, KEY_RIGHT, 0, 0},    // from the last sector: sector 0 in the first column
        {5, 0, KEY_RIGHT, 6, 0},
        {0, 0, KEY_LEFT, 39, 7},     // from the first sector: the last in the last column
        {7, 7, KEY_LEFT, 6, 6},
        {10, 7, KEY_LEFT, 9, 7},
    };
    for (const auto& c : kCases) {
        p->m_iSelected = c.iSelected;
        p->m_iFirst = c.iFirst;
        EXPECT_EQ(-1, p->iHandleKey(c.iKey));
        EXPECT_EQ(c.iSelectedAfter, p->m_iSelected) << c.iSelected << " " << c.iKey;
        EXPECT_EQ(c.iFirstAfter, p->m_iFirst) << c.iSelected << " " << c.iKey;
    }
}

TEST_F(SectorFlowTest, TimeKeysFollowTheMarketOnlyFromTheNewestWindow) {
    vSectors(2, 8);
    auto p = pInit();
    p->m_byView = 3;
    p->m_iTime = 8;
    p->vDrawOverviewFrame();
    p->vUpdateSectorMoneyFlow();
    EXPECT_EQ(8, p->m_iTime);
    EXPECT_EQ(-1, p->iHandleKey(KEY_PGDN));  // at the newest window: nothing
    EXPECT_EQ(8, p->m_iTime);
    EXPECT_EQ(-1, p->iHandleKey(KEY_PGUP));
    EXPECT_EQ(7, p->m_iTime);
    // New minutes come: the position stays.
    for (T_FakeSector& s : m_m.vSectors) {
        s.vLots = vRising(10, 1);
        s.vTurnover = vRising(10, 1);
        s.bNew = true;
    }
    p->vUpdateSectorMoneyFlow();
    EXPECT_EQ(7, p->m_iTime);
    EXPECT_EQ(-1, p->iHandleKey(KEY_END));
    EXPECT_EQ(10, p->m_iTime);
    p->vUpdateSectorMoneyFlow();
    for (T_FakeSector& s : m_m.vSectors) {
        s.vLots = vRising(12, 1);
        s.bNew = true;
    }
    p->vUpdateSectorMoneyFlow();
    EXPECT_EQ(12, p->m_iTime) << "from the newest window it follows again";
    EXPECT_EQ(-1, p->iHandleKey(KEY_HOME));
    EXPECT_EQ(1, p->m_iTime);
    // TAB steps the views 1 → 2 → 3 → 0 → 1, the window in the new unit.
    EXPECT_EQ(-1, p->iHandleKey(KEY_TAB));
    EXPECT_EQ(0, p->m_byView);
    EXPECT_EQ(3, p->m_iTime);  // ⌈12 / 5⌉
    EXPECT_EQ(-1, p->iHandleKey(KEY_TAB));
    EXPECT_EQ(1, p->m_byView);
    EXPECT_EQ(152, p->iHandleKey('L'));
    EXPECT_EQ(4, p->m_tState.cFrameMode);  // (15 + 1) mod 6
}

TEST_F(SectorFlowTest, OverviewKeysLeadToTheirScreens) {
    vSectors(2, 3);
    auto p = pInit();
    struct {
        int iKey, iResult;
    } const kCases[] = {
        {KEY_F1 + 1, 142}, {KEY_F1 + 2, 144}, {KEY_F1 + 3, 144}, {KEY_F1 + 4, 147}, {KEY_F1 + 5, 148},
        {KEY_F1 + 6, 150}, {KEY_F1 + 7, 172}, {KEY_F1 + 8, 173}, {1024 + KEY_F1 + 6, 153},
        {KEY_REDRAW, 152}, {KEY_CLOSING, 101}, {0, -1},
    };
    for (const auto& c : kCases) EXPECT_EQ(c.iResult, p->iHandleKey(c.iKey)) << c.iKey;
    EXPECT_EQ(-1, p->iHandleKey(512 + 'B'));
    for (const T_FakeSector& s : m_m.vSectors) EXPECT_EQ(1, s.iForced);
}

// A typed stock opens its tick screen; a user-sector number opens no screen.
TEST_F(SectorFlowTest, TypedCodesOpenTheTypedStocksTickScreenAndNothingElse) {
    typedtest::C_OneTypedStock codes("2317", 2317);
    vSectors(2, 3);
    auto p = pInit();
    for (const typedtest::T_TypedCase& c : typedtest::kTickScreenCases) {
        SCOPED_TRACE(c.pszTyped);
        const uint16_t wBefore = m_nav.m_CurStock.tKey.wCode();
        EXPECT_EQ(c.iResult, typedtest::iTypeCode(*m_pHost, c.pszTyped, [&](int32_t k) { return p->iHandleKey(k); }));
        EXPECT_EQ(c.wStockAfter ? c.wStockAfter : wBefore, m_nav.m_CurStock.tKey.wCode());
    }
}

TEST_F(SectorFlowTest, DetailCursorStopsAtTheNewestWindowAndDrawsInXor) {
    vSectors(2, 20);
    auto p = pInit();
    p->m_byView = 2;
    p->vDrawOverviewFrame();
    p->vUpdateSectorMoneyFlow();
    EXPECT_EQ(-1, p->iHandleKey(KEY_ENTER));
    ASSERT_EQ(1, p->m_iDetail);
    EXPECT_EQ(3, p->m_byView);
    EXPECT_EQ(20, p->m_iCursor);
    p->vUpdateSectorMoneyFlow();
    EXPECT_EQ(-1, p->iHandleKey(KEY_RIGHT));
    EXPECT_EQ(20, p->m_iCursor) << "RIGHT stops at the newest window";
    EXPECT_EQ(-1, p->iHandleKey(KEY_HOME));
    EXPECT_EQ(1, p->m_iCursor);
    EXPECT_EQ(-1, p->iHandleKey(256 + KEY_RIGHT));
    EXPECT_EQ(11, p->m_iCursor);
    EXPECT_EQ(-1, p->iHandleKey(256 + KEY_RIGHT));
    EXPECT_EQ(19, p->m_iCursor) << "Shift+RIGHT stops one before it";
    EXPECT_EQ(-1, p->iHandleKey(256 + KEY_LEFT));
    EXPECT_EQ(9, p->m_iCursor);
    EXPECT_EQ(-1, p->iHandleKey(KEY_LEFT));
    EXPECT_EQ(8, p->m_iCursor);
    EXPECT_EQ(-1, p->iHandleKey(KEY_END));
    EXPECT_EQ(20, p->m_iCursor);
    // TAB: five minutes, the cursor at the newest of them.
    EXPECT_EQ(-1, p->iHandleKey(KEY_TAB));
    EXPECT_EQ(1, p->m_byView);
    EXPECT_EQ(4, p->m_iCursor);
    // The cursor drawn twice leaves the chart as it was.
    p->vFullDetailRedraw();
    p->vToggleDetailCursor();
    const auto before = vSurface();
    p->vToggleDetailCursor();
    EXPECT_NE(before, vSurface());
    p->vToggleDetailCursor();
    EXPECT_EQ(before, vSurface());
    // ENTER and L do nothing; ESC goes back to the overview in its view.
    EXPECT_EQ(-1, p->iHandleKey(KEY_ENTER));
    EXPECT_EQ(-1, p->iHandleKey('L'));
    EXPECT_EQ(152, p->iHandleKey(KEY_ESC));
    EXPECT_EQ(2, p->m_byView);
}

// The detail chart opened before the sectors' back-fill came: it traces its
// own market lots once they are there, not the overview's sum, which it
// does not keep up.
TEST_F(SectorFlowTest, TheDetailOpenedBeforeTheBackFillTracesItsLotsWhenTheyCome) {
    vSectors(2, 0);
    auto p = pInit();
    p->vDrawOverviewFrame();
    C_TraceCapture trace;
    p->vUpdateSectorMoneyFlow();
    EXPECT_TRUE(trace.bHasLineStarting("[類股資金分佈] 有資料 時間[0] 總張數[0]"));
    EXPECT_EQ(-1, p->iHandleKey(KEY_ENTER));
    ASSERT_EQ(1, p->m_iDetail);
    p->vUpdateSectorMoneyFlow();
    EXPECT_TRUE(trace.bHasLineStarting("[類股資金分佈] 有資料 明細 時間[1] 總張數[0]"));
    // The back-fill: ten minutes of both sectors. The cursor follows to the
    // second five-minute window, whose market lots are 10 + 20.
    for (T_FakeSector& s : m_m.vSectors) {
        const int32_t d = s.sCode == "M_010301" ? 1 : 2;
        s.vLots = vRising(10, d);
        s.vTurnover = vRising(10, 10 * d);
        s.bNew = true;
    }
    p->vUpdateSectorMoneyFlow();
    EXPECT_TRUE(trace.bHasLineStarting("[類股資金分佈] 有資料 明細 時間[2] 總張數[30]"));
    EXPECT_EQ(0, p->m_lSumA) << "the overview's sum is not the detail's";
    // Once there, the lots are not traced again.
    for (T_FakeSector& s : m_m.vSectors) s.bNew = true;
    p->vUpdateSectorMoneyFlow();
    int iDetailLines = 0;
    for (const std::string& s : trace.vLines()) iDetailLines += s.rfind("[類股資金分佈] 有資料 明細", 0) == 0;
    EXPECT_EQ(2, iDetailLines);
}

TEST_F(SectorFlowTest, MenuTextByteForByte) {
    vSectors(2, 3);
    auto p = pInit();
    const std::string sLayout = [] {
        std::string s;
        N_Frame::vAppendLayoutMenu(s);
        return s;
    }();
    const std::string sHead =
        "<Menu>\t<Item Return='ESC'\tHotKey='ESC'>返回</Item>\t<Item Return='F2'\tHotKey='F2'>大盤走勢</Item>"
        "\t<Item Return='F3'\tHotKey='F3/F4'>報價畫面</Item>\t<Item Return='F6'\tHotKey='F6'>大盤分時明細</Item>"
        "\t<Item Return='F7'\tHotKey='F7'>潮汐分析圖</Item>\t<Item Return='F8'\tHotKey='F8'>日線技術分析</Item>"
        "\t<Item Return='F9'\tHotKey='F9'>分線技術分析</Item> <Item Return='S_F11'\tHotKey='S_F11'>進階基本分析</Item>"
        " <Item Return='C_I'\tHotKey='C_I'>產業總覽</Item>\t<Item Set='分隔線' />";
    EXPECT_EQ(sHead + "\t<Item Return='ENTER'\tHotKey='ENTER'>個類股TICK走勢</Item>"
                      "\t<Item Return='TAB'\tHotKey='TAB'>類股一分鐘走勢切換</Item>"
                      "\t<Item Return='C_N'\tHotKey='C_N'>即時新聞總覽</Item>\t<Item Return='?'\tHotKey='?'>查詢個股</Item>"
                      "\t<Item Return='C_B'\tHotKey='C_B'>即時資料補送</Item>"
                      "\t<Item Return='L'\tHotKey='L'>指數及新聞列切換</Item>" +
                  sLayout + "</Menu>",
              p->sMenuText());
    p->m_iDetail = 1;
    EXPECT_EQ(sHead + "\t<Item Return='TAB'\tHotKey='TAB'>類股一分鐘走勢切換</Item>"
                      "\t<Item Return='C_N'\tHotKey='C_N'>即時新聞總覽</Item>\t<Item Return='?'\tHotKey='?'>查詢個股</Item>"
                      "\t<Item Return='C_B'\tHotKey='C_B'>即時資料補送</Item>" +
                  sLayout + "</Menu>",
              p->sMenuText());
}

TEST_F(SectorFlowTest, BackFillAfterTenSecondsThenByTheCountTwiceThenEveryMinute) {
    vSectors(3, 3);
    auto p = pInit();
    const int iOpened = m_m.vSectors[0].iBackFills;
    struct {
        uint32_t dwStep;
        int iMore;
    } const kSteps[] = {{9899, 0}, {1, 1}, {3 * 495 - 1, 1}, {1, 2}, {3 * 495, 3}, {59399, 3}, {1, 4}};
    for (const auto& s : kSteps) {
        m_pHost->m_clock.m_dwTick += s.dwStep;
        p->vUpdateSectorMoneyFlow();
        EXPECT_EQ(iOpened + s.iMore, m_m.vSectors[0].iBackFills) << s.dwStep;
    }
    // Due across the wrap of the millisecond count.
    m_pHost->m_clock.m_dwTick = 0xFFFFFFF0u;
    p->m_dwNextBackFill = 0xFFFFFFF8u;
    p->vUpdateSectorMoneyFlow();
    EXPECT_EQ(iOpened + 4, m_m.vSectors[0].iBackFills);
    m_pHost->m_clock.m_dwTick = 4;
    p->vUpdateSectorMoneyFlow();
    EXPECT_EQ(iOpened + 5, m_m.vSectors[0].iBackFills);
}

TEST_F(SectorFlowTest, ElectronicsSectorIsSelectedFirstAndSubtotalled) {
    vAdd("M_010301", "水泥", vRising(4, 1), vRising(4, 100));
    vAdd("M_010302", "食品", vRising(4, 1), vRising(4, 100));
    vAdd("M_010335", "半導體", vRising(4, 2), vRising(4, 300));
    vAdd("M_010342", "其他電子", vRising(4, 3), vRising(4, 100));
    auto p = pInit();
    EXPECT_EQ(2, p->m_iSelected) << "the first electronics sector, not curpos.dat's default 1";
    EXPECT_FALSE(p->bIsElectronicsSector(0));
    EXPECT_TRUE(p->bIsElectronicsSector(3));
    EXPECT_FALSE(p->bIsElectronicsSector(4));
    EXPECT_FALSE(p->bIsElectronicsSector(-1));
    p->m_byView = 2;
    p->m_iTime = 4;
    p->vComputeSectorFlows();
    EXPECT_EQ(1200 + 400, p->lElectronicsTurnover());
}

// Each pass: the trade-report notice step (only with trade reports on, the
// check postponed once as the screen opens), the periodic step with the
// popup alarms, then a jump of the popup window before the key.
TEST_F(SectorFlowTest, LoopRunsNoticesAndPopupsAndTakesThePopupJump) {
    vSectors(2, 3);
    for (bool bTradeReports : {true, false}) {
        SCOPED_TRACE(bTradeReports);
        C_FakeScreenLoop loop(bTradeReports);
        EXPECT_EQ(145, iSectorMoneyFlowScreen(&m_nav));
        EXPECT_EQ(3, loop.m_iTakes);
        EXPECT_EQ(3, loop.m_iShown);
        EXPECT_EQ(bTradeReports ? 1 : 0, loop.m_iPostponed);
        EXPECT_EQ(bTradeReports ? 3 : 0, loop.m_iRoutines);
    }
}

TEST_F(SectorFlowTest, ReloadOfTheSectorKindsEntersAgainOthersAreDropped) {
    vSectors(2, 3);
    N_System::N_Channel::C_Channel out;
    out.iOpenBroadcaster("需要重新Reload的Kernel");
    C_TraceLines trace;
    m_m.fnOnPoll = [&](int n) {
        if (n == 2) out.iSend("台灣上市", static_cast<int>(std::strlen("台灣上市")) + 1);
        if (n == 4) out.iSend("大盤類股", static_cast<int>(std::strlen("大盤類股")) + 1);
    };
    EXPECT_EQ(152, iSectorMoneyFlowScreen(&m_nav));
    EXPECT_TRUE(trace.bHas("[大盤類股]異動，重進類股資金分佈圖"));
    EXPECT_GE(m_m.iPolls, 4);
    out.vClose();
}

}  // namespace
