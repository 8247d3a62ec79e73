// The combined information page over fixture ring files and a fake host:
// the layout byte and its file, the stocks it refuses, the keys, the range
// the margin panel sums while the depository and foreign-investor panels
// show its end day, the panels cleared for a stock without rings, and a
// headless snapshot of the page.
#include "support/StatTableFixture.h"
#include "support/ChartTestScreen.h"

#include "foundation/KeyCode.h"
#include "foundation/SmallHelpers.h"
#include "history/RingFile.h"
#include "screens/statistics/StockInfoPage.h"
#include "shell/ScreenEntries.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace stockinfo {

using namespace N_StockInfo;

class C_FakeInfoHost : public I_StockInfoPageHost {
public:
    std::deque<int> m_qKeys;
    std::vector<int> m_vModes;
    std::vector<std::string> m_vCalls;
    T_CommodityLocator m_tChosen;
    bool m_bChoose = false, m_bRefuse = false, m_bExiting = false, m_bUsedDeal = false, m_bInquire = true;
    int32_t m_iDialogStart = 0, m_iDialogEnd = 0;
    bool m_bDialog = false;
    int m_iDocNext = 0, m_iNewsNext = 0, m_iPopHistory = 0;
    int m_iPolls = 0;

    int iReadKey() override {
        // An empty queue gives 0 (no key) on the first three polls and ESC from the fourth on, so
        // a page loop ends even when a test queues nothing. m_iPolls is not reset, so a later loop
        // on the same host gets ESC at its first empty poll.
        if (m_qKeys.empty()) return ++m_iPolls > 3 ? KEY_ESC : 0;
        const int k = m_qKeys.front();
        m_qKeys.pop_front();
        return k;
    }
    void vShowNextPopups() override {}
    int iTakePopupJump() override { return 0; }
    bool bUsedDeal() override { return m_bUsedDeal; }
    bool bInquire(int) override { return m_bInquire; }
    void vPostponeNotice() override { m_vCalls.push_back("postpone"); }
    void vSetFrameMode(int i) override { m_vModes.push_back(i); }
    void vUpdateFrame(bool) override {}
    int iChooseStock(T_CommodityLocator& t) override {
        // Declining leaves t untouched. The typed-code and step overrides come through here too,
        // so m_bChoose and m_tChosen script all three ways of changing the stock.
        if (!m_bChoose) return 0;
        t = m_tChosen;
        return 1;
    }
    int iKeyInStock(int, T_CommodityLocator& t) override { return iChooseStock(t); }
    bool bStepStock(int, T_CommodityLocator& t) override { return iChooseStock(t) == 1; }
    bool bRefuseDuringTrading() override { return m_bRefuse; }
    bool bRunDateRange(int32_t& a, int32_t& b) override {
        // Logged before the answer is decided, with the bounds as the page passed them in. An
        // empty log therefore shows that the dialog was not asked for at all, and a declined
        // dialog leaves a and b as they were.
        m_vCalls.push_back("dialog " + std::to_string(a) + "-" + std::to_string(b));
        if (!m_bDialog) return false;
        a = m_iDialogStart;
        b = m_iDialogEnd;
        return true;
    }
    int iRunDocViewer(const T_CommodityLocator&) override { return m_iDocNext; }
    int iRunPopupHistory(int iKind) override {
        m_vCalls.push_back("pop2 " + std::to_string(iKind));
        return m_iPopHistory;
    }
    void vOpenBasicAnalysis(const std::string& s) override { m_vCalls.push_back("web " + s); }
    void vRequestTickBackFill(const T_CommodityLocator&) override { m_vCalls.push_back("backfill"); }
    void vAddToUserGroup(const T_CommodityLocator&) override { m_vCalls.push_back("group"); }
    int iRunNewsScreen(const T_CommodityLocator&) override { return m_iNewsNext; }
    bool bExiting() override { return m_bExiting; }
    // Sets the same flag that bExiting reports, so a page that marks the program as leaving sees
    // it in its later queries.
    void vMarkExiting() override { m_bExiting = true; }
    void vShowOutOfMemory() override { m_vCalls.push_back("nomemory"); }
};

// A margin day: volume, limit, day-trade, buy, sell, repay, balance,
// short sell, short buy, short repay, short balance, marks (bytes 55-61).
struct T_Oi {
    int iDay;
    uint32_t uVol, uLimit, uDayTrade, uBuy, uSell, uCash, uBalance, uShortSell, uShortBuy, uShortCash, uShortBalance;
    const char* pszMarks;
};

// Turns the readable rows into ring records and writes them in one call under the stock's code.
// The records start zeroed, so auD[4], which has no column in T_Oi, stays 0. The rows are passed
// on in the order given, which the callers keep ascending by day.
void vWriteOi(const char* pszCode, const std::vector<T_Oi>& v) {
    std::vector<T_OIRecord> vr;
    for (const T_Oi& o : v) {
        T_OIRecord r{};
        r.sDay = static_cast<int16_t>(o.iDay);
        r.uA = o.uVol;
        r.uB = o.uLimit;
        r.uC = o.uDayTrade;
        r.auD[0] = o.uBuy;
        r.auD[1] = o.uSell;
        r.auD[2] = o.uCash;
        r.auD[3] = o.uBalance;
        r.auD[5] = o.uShortSell;
        r.auD[6] = o.uShortBuy;
        r.auD[7] = o.uShortCash;
        r.auD[8] = o.uShortBalance;
        std::memset(r.acFlag, ' ', sizeof r.acFlag);
        // The marks start at acFlag[1]; acFlag[0] stays a blank. The copy takes at most seven
        // characters and no terminator, so "O" sets one byte and leaves the others as the spaces
        // put there just before.
        std::memcpy(r.acFlag + 1, o.pszMarks, std::min<size_t>(7, std::strlen(o.pszMarks)));
        vr.push_back(r);
    }
    C_FILE_OI f;
    // A fatal assertion leaves this helper but not the test that called it, so the test goes on
    // without the records and its later checks fail as well.
    ASSERT_EQ(static_cast<int>(vr.size()), f.iWriteFile(pszCode, static_cast<int>(vr.size()), vr.data()));
}

// Writes one big record for each day from iFirst to iLast, both included, zero apart from the day
// in its first two bytes. For kD to kD + 4 that makes five records, kD + 3 among them, which the
// margin ring of 2330 lacks.
void vWriteMarket(const char* pszCode, int iFirst, int iLast) {
    std::vector<uint8_t> v;
    for (int d = iFirst; d <= iLast; ++d) {
        std::vector<uint8_t> r(kOIBigRecordSize, 0);
        const int16_t s = static_cast<int16_t>(d);
        std::memcpy(r.data(), &s, 2);
        v.insert(v.end(), r.begin(), r.end());
    }
    C_FILE_OI f;
    ASSERT_EQ(iLast - iFirst + 1, f.iWriteFile(pszCode, iLast - iFirst + 1, v.data()));
}

// Stores a single foreign-investor day. alValue[1] has no parameter and stays 0. An issue of 1000
// with 500 held is what the range test later expects to read as "50.00%".
void vWriteTwf(const char* pszCode, int iDay, int32_t lIssued, int32_t lRemain, int32_t lHeld, int16_t sReason) {
    T_TWFInput r{};
    r.sDay = static_cast<int16_t>(iDay);
    r.lCapital = lIssued;
    r.alValue[0] = lRemain;
    r.alValue[2] = lHeld;
    r.sValue = sReason;
    C_FILE_TWF f;
    ASSERT_TRUE(f.bWriteRecord(pszCode, &r, iDay));
}

// Base day of the fixture's records; tests name days as offsets from it. The records hold the day
// as int16_t, so kD plus any offset must stay at or below 32767.
constexpr int kD = 19720;

// Gives each test an 800x600 screen, a small name table and rings for 2330. 2317 is in the name
// table but gets no records here, so tests can use it as a stock without data or write their own
// days for it.
class StockInfoPageTest : public C_ChartRootTest {
protected:
    void SetUp() override {
        C_ChartRootTest::SetUp();
        vScreen("800x600");
        using W = C_NameTableWriter;
        W w;
        w.vAddHeader({0, 2, 3, 2, -1, -1, 0, 0});
        const std::vector<T_StockNameRecord> vr = {W::tStock(0, 1, "2330", "台積電"), W::tStock(0, 2, "1101", "台泥"),
                                                   W::tStock(0, 3, "2317", "鴻海"), W::tStock(1, 4, "6488", "環球晶"),
                                                   W::tStock(2, 5, "0500", "權證")};
        w.vAddStocks(vr);
        // The lists follow the order of the stocks in vr, so 1101 is the one stock placed in two
        // categories, 0 and 3. Adding a stock above needs a list at the same position here.
        w.vAddCategoryBits({{0}, {0, 3}, {0}, {1}, {2}}, 4);
        w.vAddCategories({W::tCategory(0, "上市", "K0", "0"), W::tCategory(1, "櫃檯", "K1", "1"),
                          W::tCategory(2, "權證", "K2", "2"), W::tCategory(3, "水泥", "0121", "0")});
        const std::vector<uint8_t> a = w.aImage();
        auto p = std::make_unique<C_StockNameTable>();
        ASSERT_TRUE(p->bLoadImage(a.data(), int64_t(a.size()), 8));
        // The counts are global, so all eight are cleared first; otherwise a kind missing from
        // this table would keep the count an earlier test gave it. The loop below then fills in
        // the kinds the image really has and skips numbers outside 0 to 7.
        for (int k = 0; k <= 7; ++k) vSetOldKindCount(k, 0);
        for (const T_KindRange& k : p->aKinds())
            if (k.iKind >= 0 && k.iKind <= 7) vSetOldKindCount(k.iKind, k.iCount);
        // The unique_ptr gives the table up here, so it is not destroyed when p goes out of scope
        // at the end of SetUp.
        vInstallStockNameTable(p.release());
        N_ApKernel::N_Kernel::vInstallStockNameDirectory();
        // 2330: five margin days with a gap, depository and foreign-investor days.
        vWriteOi("2330", {{kD, 100, 5000, 1, 10, 20, 30, 1000, 5, 6, 7, 200, ""},
                          {kD + 1, 110, 5000, 2, 11, 21, 31, 1010, 5, 6, 7, 210, ""},
                          {kD + 2, 120, 5100, 3, 12, 22, 32, 1020, 5, 6, 7, 220, "O"},
                          {kD + 4, 130, 5200, 4, 13, 23, 33, 1030, 5, 6, 7, 230, "$OX%"}});
        // The third figure is the ratio in hundredths of a percent: 1234 is shown as "12.34%" and
        // 1250 as "12.50%", while 0 is shown as plain "0%". There is no record on kD + 1 or kD +
        // 3, so reading those days has to fall back on an earlier one.
        stattest::vWriteRing("2330", {stattest::tGhr(kD, 900, 1234), stattest::tGhr(kD + 2, 950, 1250),
                                      stattest::tGhr(kD + 4, 990, 0)});
        vWriteTwf("2330", kD, 1000, 600, 400, 0);
        vWriteTwf("2330", kD + 2, 1000, 550, 450, 3);
        vWriteTwf("2330", kD + 4, 1000, 500, 500, 0);
        vWriteMarket("1000", kD, kD + 4);
        // Ctrl+N's news viewer, as the shared service keys open it.
        vRegisterEntry("vShowRealtimeNewsViewer", [this](T_EntryCall&) {
            m_host.m_vCalls.push_back("news");
            return 0;
        });
    }
    void TearDown() override {
        // The registered callback captures this, so it is replaced by an empty one before the
        // fixture goes away; a call made later would otherwise reach a destroyed host.
        vRegisterEntry("vShowRealtimeNewsViewer", {});
        stattest::vDropNames();
        C_ChartRootTest::TearDown();
    }
    static T_CommodityLocator tStock(uint16_t wKind, const char* pszCode) { return T_CommodityLocator(wKind, pszCode); }
    C_FakeInfoHost m_host;
};

TEST_F(StockInfoPageTest, LayoutByteFileAndCycles) {
    // L steps 15, 12, 10, 8 and back to 15. Starting from 15 and feeding each result back in shows
    // both the order and the wrap.
    EXPECT_EQ((std::vector<int>{15, 12, 10, 8, 15}), [] {
        std::vector<int> v{15};
        for (int i = 0; i < 4; ++i) v.push_back(iNextLayoutByteL(v.back()));
        return v;
    }());
    EXPECT_EQ(2, iNextLayoutByteN(15));
    EXPECT_EQ(15, iNextLayoutByteN(2));
    // 3 is not a member of the cycle, yet it is accepted and leads to 12, the same as a step from
    // 15.
    EXPECT_EQ(12, iNextLayoutByteL(3));
    // Pairs of layout byte and frame mode. 2, which N can select, and 7, which neither key
    // produces, both map to mode 0.
    const int kModes[][2] = {{8, 4}, {10, 1}, {12, 3}, {15, 5}, {2, 0}, {7, 0}};
    for (const auto& m : kModes) EXPECT_EQ(m[1], iFrameModeOfLayoutByte(m[0])) << m[0];

    // A first visit creates INFOLST.DAT with 15 and lays the frame out in mode 5.
    C_StockInfoPage page(m_host);
    ASSERT_TRUE(page.bInit(tStock(0, "2330")));
    uint8_t b = 0;
    ASSERT_TRUE(bReadTaskFileBlock("INFOLST.DAT", &b, 1));
    EXPECT_EQ(15, b);
    EXPECT_EQ((std::vector<int>{5}), m_host.m_vModes);
    // L and N give 280 and the next visit reads the byte saved.
    EXPECT_EQ(280, page.iHandleKey('L'));
    // The key changes the byte in memory, 15 to 12; this call puts it in the file, where the
    // second page finds it.
    page.vSaveLayoutByte();
    C_StockInfoPage again(m_host);
    ASSERT_TRUE(again.bInit(tStock(0, "2330")));
    EXPECT_EQ(12, again.iLayoutByte());
    EXPECT_EQ(3, m_host.m_vModes.back());
    // N gives 15 from 12 just as it does from 2, and the second press then goes from 15 to 2.
    EXPECT_EQ(280, again.iHandleKey('N'));
    EXPECT_EQ(15, again.iLayoutByte());
    again.iHandleKey('N');
    EXPECT_EQ(2, again.iLayoutByte());
    // While the program is leaving the byte is not written.
    m_host.m_bExiting = true;
    // The page now holds 2 while the file still holds the 12 saved earlier, so reading 12 back
    // proves that nothing was written.
    again.vSaveLayoutByte();
    ASSERT_TRUE(bReadTaskFileBlock("INFOLST.DAT", &b, 1));
    EXPECT_EQ(12, b);
}

TEST_F(StockInfoPageTest, RefusedStocksGive145) {
    struct T_Case {
        const char* pszWhat;
        T_CommodityLocator t;
    };
    T_CommodityLocator tIndex;
    tIndex.vSetKindCode(0, 0xFFB0);
    T_CommodityLocator tIndex2;
    tIndex2.vSetKindCode(0, 0xFFE3);
    const T_Case kCases[] = {{"index 0xFFB0", tIndex}, {"index 0xFFE3", tIndex2}, {"a warrant", tStock(2, "0500")},
                             {"a category code", tStock(0, "1101")}};
    for (const T_Case& c : kCases) {
        // The page gets a copy, because it takes a locator it may change and the case table is
        // const.
        T_CommodityLocator t = c.t;
        EXPECT_EQ(145, iStockInfoPageMain(t, m_host)) << c.pszWhat;
    }
    // The values sit on the edges of the accepted words: 0xFFC0 and 0xFFD2 are in while 0xFFBF and
    // 0xFFD3 are out, and 0xFFE0 and 0xFFFE are in while 0xFFDF and 0xFFFF are out. 0xFFB0 is
    // accepted and its lower neighbour 0xFFAF is not.
    for (uint16_t w : {0xFFC0, 0xFFD2, 0xFFE0, 0xFFFE, 0xFFB0}) EXPECT_TRUE(C_StockInfoPage::bIsIndexCodeWord(w)) << w;
    for (uint16_t w : {0xFFAF, 0xFFBF, 0xFFD3, 0xFFDF, 0xFFFF, 1}) EXPECT_FALSE(C_StockInfoPage::bIsIndexCodeWord(w)) << w;
    // Listed and OTC stocks are shown; ESC leaves for 145 through the loop.
    T_CommodityLocator t = tStock(1, "6488");
    // No keys are queued, so the loop sees three empty polls and then the fake's ESC.
    EXPECT_EQ(145, iStockInfoPageMain(t, m_host));
    EXPECT_EQ(std::string("6488"), t.sGetCode());
}

TEST_F(StockInfoPageTest, LatestDayThenASwappedRangeSummed) {
    C_StockInfoPage page(m_host);
    ASSERT_TRUE(page.bInit(tStock(0, "2330")));
    m_host.m_qKeys = {'\\', KEY_ESC};
    m_host.m_bDialog = true;
    m_host.m_iDialogStart = kD + 4;
    m_host.m_iDialogEnd = kD + 1;  // chosen backwards
    EXPECT_EQ(145, page.iRun());
    // The dialog is offered the whole span from the oldest to the latest day, although the page
    // starts on the latest day alone.
    EXPECT_EQ("dialog " + std::to_string(kD) + "-" + std::to_string(kD + 4), m_host.m_vCalls.at(0));
    EXPECT_EQ(kD + 1, page.iStartDay());
    EXPECT_EQ(kD + 4, page.iEndDay());
    const T_InfoValues& v = page.rValues();
    // 成交量, 資買, 券買, 資賣, 券賣, 資現償, 券現償, 資餘, 券餘, 昨資餘, 昨券餘, 限額, 當沖量
    const int32_t kSum[13] = {360, 36, 18, 66, 15, 96, 21, 1030, 230, 1000, 200, 5200, 9};
    for (int i = 0; i < 13; ++i) EXPECT_EQ(kSum[i], v.alOi[i]) << i;
    EXPECT_EQ("降低融資比率", v.asStatus[0]);
    EXPECT_EQ("停 止 融 資", v.asStatus[1]);
    EXPECT_EQ("融 券 分 配", v.asStatus[2]);
    // The depository and foreign-investor panels show the end day.
    EXPECT_EQ(990, v.lHoldings);
    EXPECT_EQ("0%", v.sGhrRatio);
    EXPECT_EQ(500, v.lHeld);
    EXPECT_EQ(500, v.lRemain);
    EXPECT_EQ("50.00%", v.sTwfRate);
    EXPECT_EQ(0, v.iReason);
}

TEST_F(StockInfoPageTest, PanelValuesByRange) {
    struct T_Case {
        int32_t iStart, iEnd;
        int32_t lVol, lPrevBalance, lHoldings;
        const char* pszRatio;
        int iReason;
    };
    // The latest day takes its previous balance, 1020, from kD + 2, across the gap. For kD to kD +
    // 1 the volume is 100 + 110 = 210, and the holdings are those of kD, the last record not after
    // the end. On kD + 3 the margin figures are 0, but the other two panels still fall back on kD
    // + 2: 950 and reason 3.
    const T_Case kCases[] = {
        {kD + 4, kD + 4, 130, 1020, 990, "0%", 0},       // the latest day alone
        {kD, kD + 1, 210, 1000, 900, "12.34%", 0},       // from the oldest: its own balance
        {kD + 3, kD + 3, 0, 0, 950, "12.50%", 3},        // no margin day in the range
        {kD - 9, kD - 5, 0, 0, 0, "0%", 0},              // before every record
    };
    for (const T_Case& c : kCases) {
        const T_InfoValues v = tReadInfoValues("2330", c.iStart, c.iEnd);
        EXPECT_EQ(c.lVol, v.alOi[0]) << c.iStart - kD;
        EXPECT_EQ(c.lPrevBalance, v.alOi[9]) << c.iStart - kD;
        EXPECT_EQ(c.lHoldings, v.lHoldings) << c.iStart - kD;
        EXPECT_EQ(c.pszRatio, v.sGhrRatio) << c.iStart - kD;
        EXPECT_EQ(c.iReason, v.iReason) << c.iStart - kD;
    }
}

// Two days of two billion lots: the range's sums pass 32 bits and are shown whole.
TEST_F(StockInfoPageTest, SumsPastThirtyTwoBits) {
    // One day still fits a signed 32-bit integer, whose maximum is 2147483647; two days make
    // 4000000000, which does not.
    const uint32_t u = 2000000000;
    vWriteOi("2317", {{kD, u, 5000, u, u, u, u, 1000, u, u, u, 200, ""},
                      {kD + 1, u, 5000, u, u, u, u, 1010, u, u, u, 210, ""}});
    const T_InfoValues v = tReadInfoValues("2317", kD, kD + 1);
    // These are the positions that are added up over the range. Position 7 is a balance, so it
    // takes the last day's 1010 and not a sum.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 12}) EXPECT_EQ(4000000000LL, v.alOi[i]) << i;
    EXPECT_EQ(1010, v.alOi[7]);
}

TEST_F(StockInfoPageTest, AStockWithoutRingsClearsThePanels) {
    C_StockInfoPage page(m_host);
    ASSERT_TRUE(page.bInit(tStock(0, "2330")));
    m_host.m_bChoose = true;
    m_host.m_tChosen = tStock(0, "2317");
    // The page opens on 2330, which has records, and moves to 2317 inside the loop, so the zeros
    // below also show that no figures of the former stock remain.
    m_host.m_qKeys = {'/', KEY_ESC};
    EXPECT_EQ(145, page.iRun());
    EXPECT_EQ(std::string("2317"), page.rShown().sGetCode());
    const T_InfoValues& v = page.rValues();
    for (int i = 0; i < 13; ++i) EXPECT_EQ(0, v.alOi[i]) << i;
    EXPECT_TRUE(v.asStatus[0].empty() && v.asStatus[1].empty() && v.asStatus[2].empty());
    EXPECT_EQ(0, v.lHoldings);
    EXPECT_EQ(0, v.lHeld);
    EXPECT_EQ("0%", v.sTwfRate);
}

TEST_F(StockInfoPageTest, ChoosingAnIndexKeepsThePreviousStock) {
    C_StockInfoPage page(m_host);
    ASSERT_TRUE(page.bInit(tStock(0, "2330")));
    m_host.m_bChoose = true;
    m_host.m_tChosen.vSetKindCode(0, 0xFFB0);
    m_host.m_qKeys = {'/', KEY_ESC};
    EXPECT_EQ(145, page.iRun());
    // The host reports a successful choice, so it is the page that turns the index down. The
    // volume of 130 is still the latest day of 2330.
    EXPECT_EQ(std::string("2330"), page.rCommodity().sGetCode());
    EXPECT_EQ(130, page.rValues().alOi[0]);
}

TEST_F(StockInfoPageTest, KeysAndTheirScreens) {
    C_StockInfoPage page(m_host);
    ASSERT_TRUE(page.bInit(tStock(0, "2330")));
    struct T_Key {
        int iKey;
        int iCode;
    };
    // The keys run in this order on one page, and the call log checked afterwards depends on it.
    // The host chooses no stock and has trade reports off at this point, which is why '5', PGDN,
    // 'T' and F12 give -1, while '/' gives 280 even without a choice.
    const T_Key kKeys[] = {{KEY_ESC, 145},          {KEY_CLOSING, 101},         {KEY_REDRAW, 280},
                           {KEY_F2, 142},           {KEY_F3, 144},              {KEY_F4, 144},
                           {KEY_F5, 147},           {KEY_F6, 148},              {KEY_F7, 150},
                           {KEY_F8, 172},           {KEY_F9, 173},              {KEY_CTRL | KEY_F5, 351},
                           {KEY_CTRL | 'N', 146},   {KEY_SHIFT | KEY_F11, 280}, {KEY_CTRL | 'B', -1},
                           {KEY_ALT | KEY_F10, -1}, {'T', -1},                  {KEY_F12, -1},
                           {'/', 280},              {'5', -1},                  {KEY_PGDN, -1},
                           {'x', -1}};
    for (const T_Key& k : kKeys) EXPECT_EQ(k.iCode, page.iHandleKey(k.iKey)) << k.iKey;
    EXPECT_EQ((std::vector<std::string>{"news", "web 2330", "backfill", "group"}), m_host.m_vCalls);

    struct T_Result {
        int iKey;
        int iFromService;
        int iCode;
    };
    // F11: the viewer's next screen when it is one of the page's, else 280.
    for (const T_Result& r : {T_Result{KEY_F11, 172, 172}, T_Result{KEY_F11, 145, 280}, T_Result{KEY_F11, 116, 116}}) {
        m_host.m_iDocNext = r.iFromService;
        EXPECT_EQ(r.iCode, page.iHandleKey(r.iKey)) << r.iFromService;
    }
    // Shift+F7 and Ctrl+F7: the history screen's result, 1 as 146.
    for (const T_Result& r : {T_Result{KEY_SHIFT | KEY_F7, 1, 146}, T_Result{KEY_CTRL | KEY_F7, 145, 145}}) {
        // Shift+F7 asks for kind 1 and Ctrl+F7 for kind 0. A result of 1 is turned into 146, while
        // 145 is passed on as it is.
        m_host.m_iPopHistory = r.iFromService;
        EXPECT_EQ(r.iCode, page.iHandleKey(r.iKey));
    }
    // Indexes 4 and 5 follow the four calls compared above; the F11 cases in between add nothing,
    // since the fake viewer does not log.
    EXPECT_EQ("pop2 1", m_host.m_vCalls.at(4));
    EXPECT_EQ("pop2 0", m_host.m_vCalls.at(5));
    // Alt+F11: 116 marks the program leaving, 101 stays 101, others 280.
    for (const T_Result& r : {T_Result{KEY_ALT | KEY_F11, 101, 101}, T_Result{KEY_ALT | KEY_F11, 145, 280},
                              T_Result{KEY_ALT | KEY_F11, 116, 116}}) {
        m_host.m_iNewsNext = r.iFromService;
        EXPECT_EQ(r.iCode, page.iHandleKey(r.iKey)) << r.iFromService;
    }
    EXPECT_TRUE(m_host.m_bExiting);
    // With trade reports on: T and F12 371, Ctrl+F12 372, Alt+F12 373; -1
    // with the inquiry switch off.
    m_host.m_bUsedDeal = true;
    for (const T_Key& k : {T_Key{'T', 371}, T_Key{KEY_F12, 371}, T_Key{KEY_CTRL | KEY_F12, 372}, T_Key{KEY_ALT | KEY_F12, 373}})
        EXPECT_EQ(k.iCode, page.iHandleKey(k.iKey)) << k.iKey;
    m_host.m_bInquire = false;
    EXPECT_EQ(-1, page.iHandleKey('T'));
    // A chosen stock or a navigator step gives 280 (typed code, PGUP).
    m_host.m_bChoose = true;
    m_host.m_tChosen = tStock(0, "2317");
    // The same key gave -1 in the first table, when the host chose nothing; the code follows the
    // host's answer and not the key alone.
    EXPECT_EQ(280, page.iHandleKey('5'));
    EXPECT_EQ(280, page.iHandleKey(KEY_PGUP));
}

TEST_F(StockInfoPageTest, RefusedDuringTradingDrawsTheLatestDayAgain) {
    C_StockInfoPage page(m_host);
    ASSERT_TRUE(page.bInit(tStock(0, "2330")));
    // The refusal comes before the dialog, so the range set below must go unused: it would give a
    // volume of 210, while the latest day gives 130.
    m_host.m_bRefuse = true;
    m_host.m_bDialog = true;
    m_host.m_iDialogStart = kD;
    m_host.m_iDialogEnd = kD + 1;
    m_host.m_qKeys = {'|', KEY_ESC};
    EXPECT_EQ(145, page.iRun());
    EXPECT_TRUE(m_host.m_vCalls.empty());
    EXPECT_EQ(kD + 4, page.iStartDay());
    EXPECT_EQ(130, page.rValues().alOi[0]);
}

// The stock title box at the bottom right holds the shown stock's code, as
// the tick screens show it.
TEST_F(StockInfoPageTest, TheTitleBoxShowsTheStocksCode) {
    // Somewhere in the title box's row, in colour 15.
    auto boxed = [&](const std::string& sCode) {
        // The box's exact text origin is not assumed: the search tries eight neighbouring columns
        // and the rows near the bottom edge. With a font size of 16 at 800x600, that is x from 735
        // to 742 and y from 583 to 598.
        const int F = iGetFontSize(), W = iGetScreenWidth(), H = iGetScreenHeight();
        for (int y = H - F - 1; y < H - 1; ++y)
            for (int dx = 0; dx < 8; ++dx)
                if (sReadText(W - 7 * (F / 2) - 1 + dx - 8, y, 10, F, 15).find(sCode) != std::string::npos) return true;
        return false;
    };
    C_StockInfoPage page(m_host);
    ASSERT_TRUE(page.bInit(tStock(0, "2330")));
    m_host.m_qKeys = {KEY_ESC};
    EXPECT_EQ(145, page.iRun());
    EXPECT_TRUE(boxed("2330"));
    EXPECT_FALSE(boxed("1101"));
}

// A figure stands inside its cell: its last column is one blank column
// short of the cell's right line, which it never paints over, at both
// panel layouts (the wider one of 800x600 and the one of larger screens).
TEST_F(StockInfoPageTest, FiguresEndShortOfTheirCellsRightLine) {
    for (const char* pszSize : {"800x600", "1024x768"}) {
        SCOPED_TRACE(pszSize);
        // SetUp has already opened a screen, so it is dropped before the one for this pass is
        // made. The keys are queued again further down because the previous run used up its ESC.
        vDropScreen();
        vScreen(pszSize);
        C_StockInfoPage page(m_host);
        ASSERT_TRUE(page.bInit(tStock(0, "2330")));
        m_host.m_qKeys = {KEY_ESC};
        EXPECT_EQ(145, page.iRun());
        // The margin panel: its column lines and its inner frame's right edge.
        const int e = iGetResolutionClass() == 3 ? 40 : 0;
        // Repeats the panel's geometry, so a change to its layout has to be made here too. With e
        // = 0 the panel spans x 40 to 280 and y 40 to 254, giving columns of 59, rows of 21 and
        // lines at x 160, 219 and 278. With e = 40 the columns are 74 wide, the rows 25 high and
        // the lines at x 210, 284 and 358.
        const int x1 = 40 + e / 2, y1 = 40, x2 = x1 + 240 + 3 * e / 2, y2 = 254 + 6 * e / 5;
        const int c = (x2 - x1 - 4) / 4, h = (y2 - y1 - 4) / 10;
        int iInk = 0;
        for (int xLine : {x1 + 2 + 2 * c, x1 + 2 + 3 * c, x2 - 2}) {
            int nPainted = 0, nBeside = 0;
            for (int y = y1 + 3; y < y1 + 2 + 7 * h; ++y) {
                // Row lines cross the columns, so their pixels are left out. With y1 = 40 and h =
                // 21, y = 63 gives 42 + 21 * 1 = 63 and is skipped, while y = 64 also gives 63 and
                // is examined.
                if (y == y1 + 2 + h * ((y - y1 - 2) / h)) continue;  // a row line
                nPainted += dwAt(xLine, y) != dwPal(15);
                for (int iColour : {10, 11, 12}) {
                    nBeside += dwAt(xLine - 1, y) == dwPal(iColour);
                    // Counts figure ink in the strip left of the blank column, to show that there
                    // are figures close enough to the line for the two zero checks to mean
                    // something.
                    iInk += iCount(xLine - 2 * 8, y, xLine - 2, y, iColour);
                }
            }
            EXPECT_EQ(0, nPainted) << "pixels of the line at x " << xLine << " painted over";
            EXPECT_EQ(0, nBeside) << "figure ink right beside the line at x " << xLine;
        }
        // Without this, an empty panel would pass, since it neither paints over a line nor leaves
        // ink beside one.
        EXPECT_GT(iInk, 0) << "no figure ends near the lines";
    }
}

TEST_F(StockInfoPageTest, SnapshotOfTheLatestDay) {
    C_StockInfoPage page(m_host);
    ASSERT_TRUE(page.bInit(tStock(0, "2330")));
    m_host.m_qKeys = {KEY_ESC};
    EXPECT_EQ(145, page.iRun());
    // The stored picture depends on the records written in SetUp, so changing the figures of
    // 2330's latest day changes the expected image as well.
    vExpectGolden("stock_info_page_2330");
}

}  // namespace stockinfo
