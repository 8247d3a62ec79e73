// The spread tick chart (477) over the real spread kernel "價差" fed with the
// server's packet forms: the signed texts, the title, the best five, the
// current values, the order statistics, the layout, the settings tables,
// the keys, the menus and the linkage.
#include "screens/derivatives/SpreadTickPanels.h"
#include "screens/derivatives/SpreadTickScreen.h"

#include "support/MisPacketBuilder.h"
#include "support/DialogTestHost.h"
#include "display/KeyNameTable.h"
#include "foundation/Channel.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "gui/Clock.h"
#include "gui/Lable.h"
#include "kernel/CurStatus.h"
#include "kernel/Tick.h"
#include "kernel/ApKernel.h"
#include "kernel/KernelLookup.h"
#include "lists/Shuttle.h"
#include "lists/StockList.h"
#include "markets/futures/PriceDifferenceKernel.h"
#include "platform/Clock.h"
#include "screens/tick/TickChart.h"
#include "shell/LinkTexts.h"
#include "shell/ShellState.h"
#include "shell/SystemConfig.h"
#include "support/CompactDigits.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using N_ApKernel::N_Kernel::C_PriceDifferenceKernel;
using N_MisTest::P;
using N_PriceSpreadTick::C_TickBest5;
using N_PriceSpreadTick::C_TickCurStatus;
using N_PriceSpreadTick::C_TickOther;
using N_PriceSpreadTick::C_TickTitle;
using Bytes = std::vector<uint8_t>;

namespace {

using N_TestSupport::sCompactShown;

// Added to a price before it goes into a packet, so a spread of -35 travels as 99999965 and a
// spread of 0 as 100000000. That leaves the raw 0 free to mean "no value", a difference several
// tests below depend on.
constexpr int32_t kSpreadTickOffset = 100000000;

// The spread's key as the packets carry it: month in the low byte, code in the two middle bytes,
// 0x96 on top. Month 0x63 with code 0 gives 0x96000063. The code is widened before the shift so
// its high byte is kept.
uint32_t dwSpreadTickSpread(uint8_t byMonth, uint16_t wCode = 0) { return byMonth | static_cast<uint32_t>(wCode) << 8 | 0x96u << 24; }

// The same key byte by byte, low byte first, as the panels and the navigator take it: 63 00 00 96
// for month 0x63. Any change here has to be made in dwSpreadTickSpread too, or the packets would
// fill one commodity while the panels show another.
T_StockInfoKeys tSpreadTickSpread(uint8_t byMonth, uint16_t wCode = 0) {
    T_StockInfoKeys k;
    k.abyKey[0] = byMonth;
    k.abyKey[1] = static_cast<uint8_t>(wCode);
    k.abyKey[2] = static_cast<uint8_t>(wCode >> 8);
    k.abyKey[3] = 0x96;
    return k;
}

// A manager that holds just the kernel handed to it, so a lookup reaches the fixture's kernel. It
// keeps the raw pointer; the fixture's m_pKernel is the owner.
class C_SpreadTickOneKernelManager : public N_ApKernel::C_ApKernel {
public:
    void vAdd(N_ApKernel::C_Kernel* p) { m_vKernels.push_back(p); }
};

// Shared between sRecordMenu and the tests: the menu texts in the order they were shown, and the
// answer the next menu gives. SetUp clears both, so indices and counts start from zero in each
// test.
std::vector<std::string> g_vSpreadTickMenus;
std::string g_sMenuChoice;
// Takes the place of the menu display: it notes the text and returns the prepared choice at once,
// so a key or a click that opens a menu runs through without user input.
std::string sRecordMenu(const std::string& s, bool, int32_t, int32_t) {
    g_vSpreadTickMenus.push_back(s);
    return g_sMenuChoice;
}

int iKey(const char* p) { return iKeyNameToCodeSafe(p); }

}  // namespace

// Runs the real kernel on a manual clock. The helpers build packets and push them through the
// channel into the kernel, and the tests then bind panels or build the screen on the same key and
// read the labels they leave.
class SpreadTick : public guitest::C_DialogTest {
protected:
    // The order matters: the base class comes first because m_sRoot is used right after it, the
    // clock is in place before the kernel is made, and the kernel is initialised before the
    // manager offers it to lookups.
    void SetUp() override {
        C_DialogTest::SetUp();
        std::filesystem::create_directories(m_sRoot + "/SYSTEM");
        m_clock.m_dwTick = 5000;
        // Month 3 and day 16 are also the last two bytes of the packets built by vSpreadDay and
        // vTrade, so the trades belong to the clock's current day. Change them together.
        m_clock.m_tLocal.iYear = 2026;
        m_clock.m_tLocal.iMonth = 3;
        m_clock.m_tLocal.iDay = 16;
        N_Platform::vSetClock(&m_clock);
        m_pKernel = std::make_unique<C_PriceDifferenceKernel>("讀寫", "讀寫");
        ASSERT_TRUE(m_pKernel->bInitial("CUR_PD.DAT", ".\\TICK"));
        ASSERT_GE(m_oSend.iOpenBroadcaster("RIKernelPacket"), 0);
        m_tManager.vAdd(m_pKernel.get());
        N_ApKernel::vSetLookupManager(&m_tManager);
        // These settings are global to the process. Linkage starts switched off, and the tests
        // that need broadcasts switch it on themselves; TearDown puts both back so a test that
        // changed them doesn't affect the next.
        g_tConfig.bQuoControl = false;
        g_tCycle.byLayoutReload = 0;
        g_vSpreadTickMenus.clear();
        g_sMenuChoice.clear();
        vSetSpreadTickMenuRunner(sRecordMenu);
        N_Shell::vResetLastLinkTexts();
    }
    // Undoes SetUp from the outside in: the lookup manager is withdrawn before the kernel it
    // points to is destroyed, and the manual clock stays until the kernel is gone. The clock is a
    // member of the fixture, so its pointer must not outlive the test.
    void TearDown() override {
        vSetSpreadTickMenuRunner(nullptr);
        g_tConfig.bQuoControl = false;
        g_tCycle.byLayoutReload = 0;
        N_ApKernel::vSetLookupManager(nullptr);
        m_oSend.vClose();
        m_pKernel.reset();
        N_Platform::vSetClock(nullptr);
        C_DialogTest::TearDown();
    }
    // Sending and processing are one step here: vRoutine lets the kernel take in the packet before
    // the call returns, so a test can draw and compare on the next line.
    void vSend(const Bytes& v) {
        m_oSend.iSend(v.data(), static_cast<int>(v.size()));
        m_pKernel->vRoutine();
    }
    // Gives a spread its trading day, decimals, code and name; the tests call it before sending
    // books or trades for that key. The first packet has the same number as a trade but zero price
    // and volume.
    void vSpreadDay(uint32_t k, int iDecimals, const char* pszName, const char* pszCode = "TXS0304") {
        vSend(P(2319, k).d(0).d(0).d(30000).d(0).d(0).d(kSpreadTickOffset).b(3).b(12).w(0).b(3).b(16).v);
        // The decimals share their byte with the bit 0x08, so 1 is sent as 0x09. Values from 0 to
        // 7 leave that bit intact.
        vSend(P(322, k).b(static_cast<uint8_t>(0x08 | iDecimals)).b(0).b(0).b(0).b(0).z(pszCode).z(pszName).v);
        vSend(P(422, k).z(pszCode).v);
    }
    // Limits and reference (prices as the spread list shows them).
    void vLimits(uint32_t k, int32_t iUp, int32_t iReference, int32_t iDown) {
        vSend(P(2309, k).d(kSpreadTickOffset + iUp).d(kSpreadTickOffset + iReference).d(kSpreadTickOffset + iDown).v);
    }
    // Level 1 of the book; a price of 0 is sent as the stored 0 (no value).
    void vBook(uint32_t k, int32_t iBid, int32_t iBidVolume, int32_t iAsk, int32_t iAskVolume, bool bNoBid = false) {
        // Each packet holds five prices and then five volumes. Levels 2 to 5 go out as raw 0,
        // which is why they show no price. With bNoBid the bid is raw 0 as well, whereas iBid = 0
        // without it is sent as 100000000, a real quote of zero.
        vSend(P(2311, k).d(bNoBid ? 0 : kSpreadTickOffset + iBid).d(0).d(0).d(0).d(0).d(iBidVolume).d(0).d(0).d(0).d(0).v);
        vSend(P(2312, k).d(kSpreadTickOffset + iAsk).d(0).d(0).d(0).d(0).d(iAskVolume).d(0).d(0).d(0).d(0).v);
    }
    // iSequence also shifts the time by that many seconds and makes the total volume 10 +
    // iSequence, so sequence 2 reports a total of 12 at 52202. The total is independent of
    // iVolume. Pass 0, 1, 2 and so on for successive ticks of one spread.
    void vTrade(uint32_t k, int32_t iPrice, int32_t iVolume, int32_t iSequence, int32_t iTime = 52200) {
        vSend(P(2319, k).d(kSpreadTickOffset + iPrice).d(iVolume).d(iTime + iSequence).d(10 + iSequence).d(1).d(0).d(iSequence)
                  .b(3).b(16).v);
    }
    // 總委買筆, 總委買量, 總委賣筆, 總委賣量, 總成交量.
    void vTotals(uint32_t k, int32_t iBidOrders, int32_t iBidLots, int32_t iAskOrders, int32_t iAskLots) {
        vSend(P(2313, k).d(iBidOrders).d(iBidLots).d(iAskOrders).d(iAskLots).d(0).v);
    }
    // Fills the active list first and selects afterwards, since PGUP and PGDN step through that
    // list from the current entry. An index past the end throws from at() instead of selecting
    // something else.
    void vNavigateTo(const std::vector<T_StockInfoKeys>& v, size_t uAt) {
        std::vector<T_CommodityLocator> locs;
        for (const T_StockInfoKeys& k : v) {
            T_CommodityLocator l;
            l.vSetKey(k);
            locs.push_back(l);
        }
        m_nav.rActive().bAlloc(8, 0);
        m_nav.rActive().vSetLocators(locs);
        m_nav.iSetCurStockKey(locs.at(uAt));
    }

    N_Platform::C_ManualClock m_clock;
    std::unique_ptr<C_PriceDifferenceKernel> m_pKernel;
    N_System::N_Channel::C_Channel m_oSend;
    C_SpreadTickOneKernelManager m_tManager;
    C_SHUTTLE m_nav;
};

// ---- texts ---------------------------------------------------------------------------------

TEST(SpreadTickTexts, PricesAreSignedWithCompactDecimalsAndColouredBySign) {
    // In the expected texts a digit in angle brackets is a compact decimal digit: 1234 with 2
    // decimals reads +12.34. For -5 the whole part is 0, so the minus sign has to come from the
    // value itself. Colours are 12 above zero, 11 below and 15 at zero. The last row shows that 12
    // decimals are treated as none.
    struct T_Case {
        int32_t iValue;
        int iDecimals;
        const char* pszText;
        int iColour;
    } kCases[] = {{1234, 2, "+12<3><4>", 12}, {-5, 2, "-0<0><5>", 11}, {0, 2, "0<0><0>", 15},
                  {5, 0, "+5", 12},           {-5, 0, "-5", 11},       {0, 0, "0", 15},
                  {-35, 1, "-3<5>", 11},      {120, 1, "+12<0>", 12},  {7, 12, "+7", 12}};
    for (const T_Case& c : kCases) {
        // A value the function can't produce, so a path that forgets to set the colour fails the
        // comparison.
        int iColour = -1;
        EXPECT_EQ(sCompactShown(szSpreadPriceText(c.iValue, c.iDecimals, iColour)), c.pszText) << c.iValue << "/" << c.iDecimals;
        EXPECT_EQ(iColour, c.iColour) << c.iValue;
    }
    // Starts from 3 to show that a price without a value gives an empty text and leaves the
    // caller's colour as it was.
    int iColour = 3;
    EXPECT_EQ(szSpreadPriceText(kSpreadNoValue, 2, iColour), "");
    EXPECT_EQ(iColour, 3);
}

TEST(SpreadTickTexts, TickTimesAreTimesOfDay) {
    // The time is reduced to one day in both directions: 120000 - 86400 = 33600, which is
    // 09:20:00, and -1 wraps to 86399. A plain % would keep the -1 negative.
    struct T_Case {
        int32_t iTime;
        const char* pszText;
    } kCases[] = {{34200, "09:30:00"}, {120000, "09:20:00"}, {0, "00:00:00"}, {86399, "23:59:59"}, {-1, "23:59:59"}};
    for (const T_Case& c : kCases) EXPECT_EQ(sSpreadTickTime(c.iTime), c.pszText) << c.iTime;
}

TEST(SpreadTickTexts, TheNineOuterInnerRules) {
    constexpr int32_t N = kSpreadNoValue;
    // With both quotes the line runs through the mid-point: 100 and 110 put it at 105, so 105 is
    // outer and 104 inner. N marks an absent quote and must stay distinct from 0, which is a price
    // like any other for a spread. When both quotes are 999999 the result is outer, so the bid's
    // mark takes precedence over the ask's.
    struct T_Case {
        int32_t iBid, iAsk, iPrice, iReference;
        bool bOuter;
    } kCases[] = {
        {100, 110, N, 0, false},         // no price: inner
        {-1, 1, 0, 0, true},             // a spread of 0 at the mid-point of its quotes: outer
        {-16, -14, -15, N, true},        // a negative spread at the mid-point: outer
        {-16, -14, -16, N, false},       // at the bid: inner
        {0, 2, 1, N, true},              // a bid of 0 is a quote
        {-2, 0, -1, N, true},            // so is an ask of 0
        {100, N, 90, 0, true},           // a bid without an ask: outer
        {999999, 999999, 50, 0, true},   // a market-price bid, even with a market-price ask
        {100, 999999, 200, 0, false},    // a market-price ask
        {100, 110, 105, 0, true},        // at the mid-point: outer
        {100, 110, 104, 0, false},       // below it: inner
        {N, 110, 120, 0, false},         // an ask without a bid
        {N, N, 50, 50, true},            // no quotes, at the reference
        {N, N, -6, -5, false},           // no quotes, below it
    };
    for (const T_Case& c : kCases)
        EXPECT_EQ(bSpreadTickIsOuter(c.iBid, c.iAsk, c.iPrice, c.iReference), c.bOuter)
            << c.iBid << "/" << c.iAsk << "/" << c.iPrice << "/" << c.iReference;
}

// ---- panels --------------------------------------------------------------------------------

TEST_F(SpreadTick, TheTitleShowsShortNamesInTheLabelAndLongOnesInTheMarquee) {
    // The kernel keeps names of up to 15 bytes: a name of 15 goes in the label.
    vSpreadDay(dwSpreadTickSpread(0x63), 1, "ABCDEFGHIJKLMNO");
    C_TickTitle t;
    // The name is read from the kernel when the panel is bound, so vSpreadDay has to come first.
    // Font and rectangle follow, and the layout is worked out from them.
    t.vBind(tSpreadTickSpread(0x63));
    t.vSetFontSize(16);
    t.vSetRect(0, 1, 1022, 18);
    EXPECT_FALSE(t.m_bMarquee);
    EXPECT_EQ(t.m_apLabel[C_TickTitle::L_NAME]->m_sText, "ABCDEFGHIJKLMNO");
    EXPECT_EQ(t.m_apLabel[C_TickTitle::L_NAME]->m_iTextColor, 14);
    // The mark takes three glyphs of 16, or 48, and a gap of 8 brings the name to 56.
    EXPECT_EQ(t.m_apLabel[C_TickTitle::L_NAME]->m_iX, 56);
    EXPECT_EQ(t.m_apLabel[C_TickTitle::L_NAME]->m_iWidth, 160);
    // Time, price and volume follow: 56 + 160 + 8, + 64 + 8, + 48 + 8.
    EXPECT_EQ(t.m_apLabel[C_TickTitle::L_TIME]->m_iX, 224);
    EXPECT_EQ(t.m_apLabel[C_TickTitle::L_PRICE]->m_iX, 296);
    EXPECT_EQ(t.m_apLabel[C_TickTitle::L_VOLUME]->m_iX, 352);
    EXPECT_EQ(t.m_apLabel[C_TickTitle::L_VOLUME]->m_iWidth, 40);
    // A name of 16 bytes scrolls in the marquee, seven font sizes wide.
    std::snprintf(t.m_szName, sizeof t.m_szName, "%s", "ABCDEFGHIJKLMNOP");
    // The name was written straight into the panel, because the kernel can't deliver one of 16
    // bytes. The choice between label and marquee is made during layout, so the rectangle has to
    // be set again before the change shows.
    t.vSetRect(0, 1, 1022, 18);
    EXPECT_TRUE(t.m_bMarquee);
    EXPECT_EQ(t.m_pMarquee->m_iWidth, 7 * 16);
    EXPECT_EQ(t.m_pMarquee->m_iHeight, 16);
    EXPECT_EQ(t.m_pMarquee->m_iX, 56);
    EXPECT_EQ(t.m_pMarquee->m_iTextColor, 14);
    EXPECT_NE(t.m_pMarquee->sScrollText().find("ABCDEFGHIJKLMNOP"), std::string::npos);
    t.vRedraw();  // the marquee is drawn in the name's place
}

TEST_F(SpreadTick, TheTitleShowsTheCursorTickAndADoubleClickOnTheMarkIsNoted) {
    vSpreadDay(dwSpreadTickSpread(0x63), 1, "台指03/04");
    C_TickTitle t;
    t.vBind(tSpreadTickSpread(0x63));
    t.vSetFontSize(16);
    t.vSetRect(0, 1, 1022, 18);
    // The kernel stores ((t - 46800) mod 86400) + 28800: 09:30:00 and 09:20:00.
    vTrade(dwSpreadTickSpread(0x63), -35, 4, 0, 52200);
    // The time is given one second early because vTrade adds the sequence number: 51599 + 1 =
    // 51600, which the kernel stores as 33600, or 09:20:00.
    vTrade(dwSpreadTickSpread(0x63), 12, 6, 1, 51600 - 1);
    const auto& l = t.m_apLabel;
    struct T_Case {
        int iTick;
        const char *pszTime, *pszPrice, *pszVolume;
        int iColour;
    } kCases[] = {{0, "09:30:00", "-3<5>", "4", 11}, {1, "09:20:00", "+1<2>", "6", 12}, {-1, "", "", "", -1}};
    for (const T_Case& c : kCases) {
        // The cursor is set directly and a plain vDraw must pick up the change. An index of -1
        // means no tick under the cursor: the three fields are emptied, and the text left by the
        // previous round must not remain.
        t.m_iCursorTick = c.iTick;
        t.vDraw();
        EXPECT_EQ(l[C_TickTitle::L_TIME]->m_sText, c.pszTime) << c.iTick;
        EXPECT_EQ(sCompactShown(l[C_TickTitle::L_PRICE]->m_sText), c.pszPrice) << c.iTick;
        EXPECT_EQ(l[C_TickTitle::L_VOLUME]->m_sText, c.pszVolume) << c.iTick;
        if (c.iColour >= 0) {
            EXPECT_EQ(l[C_TickTitle::L_PRICE]->m_iTextColor, c.iColour);
        }
    }
    // The mark sits at the top-left corner, three glyphs wide.
    N_GUI::T_GuiEvent e;
    e.iKind = N_GUI::GUI_EVENT_MOUSE;
    e.iCode = 0xFFDE;
    e.iX = 10;
    e.iY = 5;
    t.vOnKey(&e);
    EXPECT_TRUE(t.m_bMarkHit);
    e.iCode = 0xFFDF;  // not a double-click: unchanged
    e.iX = 500;
    t.vOnKey(&e);
    EXPECT_TRUE(t.m_bMarkHit);
    // The same spot at x = 500, now as a double-click. The flag follows the position of the latest
    // double-click, so one outside the mark clears it.
    e.iCode = 0xFFDE;
    t.vOnKey(&e);
    EXPECT_FALSE(t.m_bMarkHit);
    // Bound again: the first commodity and its handles go first.
    t.vBind(tSpreadTickSpread(0x64));
    // Nothing was sent for month 0x64, so the handle isn't ready and the name is empty. Text left
    // over from the first spread would show up here.
    EXPECT_FALSE(t.m_tSource.m_pCur->bIsReady());
    EXPECT_EQ(t.m_apLabel[C_TickTitle::L_NAME]->m_sText, "");
}

TEST_F(SpreadTick, TheBestFiveShowsSignedPricesAndRepaintsOnlyChangedCells) {
    vSpreadDay(dwSpreadTickSpread(0x63), 1, "台指03/04");
    vBook(dwSpreadTickSpread(0x63), -35, 12, 20, 7);
    C_TickBest5 b;
    b.vBind(tSpreadTickSpread(0x63));
    b.vSetFontSize(16);
    b.vSetRect(802, 20, 176, 96);
    // vRedraw paints the cells regardless of what was shown before; vDraw, used further down,
    // compares with the last values and paints the differences.
    b.vRedraw();
    EXPECT_EQ(sCompactShown(b.rCell(C_TickBest5::V_BID, 1).m_sText), "-3<5>");
    EXPECT_EQ(b.rCell(C_TickBest5::V_BID, 1).m_iTextColor, 11);
    EXPECT_EQ(b.rCell(C_TickBest5::V_BIDVOL, 1).m_sText, "12");
    EXPECT_EQ(sCompactShown(b.rCell(C_TickBest5::V_ASK, 1).m_sText), "+2<0>");
    EXPECT_EQ(b.rCell(C_TickBest5::V_ASK, 1).m_iTextColor, 12);
    EXPECT_EQ(b.m_apLabel[C_TickBest5::H_BID]->m_sText, "買進5檔");
    // A level without quotes (the no-value mark) stays empty; its volume shows 0.
    EXPECT_EQ(b.rCell(C_TickBest5::V_BID, 5).m_sText, "");
    EXPECT_EQ(b.rCell(C_TickBest5::V_BIDVOL, 5).m_sText, "0");
    // The volume falls to 0 and the bid loses its value: the volume shows 0,
    // the price keeps its text.
    vBook(dwSpreadTickSpread(0x63), 0, 0, 20, 7, true);
    // The ask was sent again with the same 20 and 7, so its cell counts as unchanged. Text planted
    // in it shows whether vDraw touches the cell: it must survive vDraw and be replaced by
    // vRedraw.
    b.rCell(C_TickBest5::V_ASK, 1).m_sText = "untouched";
    b.vDraw();
    EXPECT_EQ(b.rCell(C_TickBest5::V_BIDVOL, 1).m_sText, "0");
    EXPECT_EQ(sCompactShown(b.rCell(C_TickBest5::V_BID, 1).m_sText), "-3<5>");
    EXPECT_EQ(b.rCell(C_TickBest5::V_ASK, 1).m_sText, "untouched");  // unchanged field: not repainted
    b.vRedraw();
    EXPECT_EQ(sCompactShown(b.rCell(C_TickBest5::V_ASK, 1).m_sText), "+2<0>");
    // The layout at font 16: the ask header and cells at 88, the ask volumes at 136.
    EXPECT_EQ(b.m_apLabel[C_TickBest5::H_ASK]->m_iX, 802 + 88);
    EXPECT_EQ(b.rCell(C_TickBest5::V_ASK, 3).m_iX, 802 + 88);
    EXPECT_EQ(b.rCell(C_TickBest5::V_ASKVOL, 3).m_iX, 802 + 136);
    // The headers take row 0, so level 3 lies three font sizes below the top: 20 + 48 = 68.
    EXPECT_EQ(b.rCell(C_TickBest5::V_ASKVOL, 3).m_iY, 20 + 3 * 16);
    EXPECT_EQ(b.m_apLabel[C_TickBest5::H_ASKVOL]->m_iX, 802 + 144);
}

TEST(SpreadTickTexts, TheChangeIsTakenAgainstAPositiveReferenceOnly) {
    // 120 against 100 is a change of 20, shown as +2.0 with one decimal and padded on the left.
    // The text stays empty in colour 11 when the price is negative, the reference is 0 or the two
    // are equal. An unchanged price therefore gets 11 here, not the 15 used for a price of zero.
    struct T_Case {
        int32_t iPrice, iReference;
        int iDecimals;
        const char* pszText;
        int iColour;
    } kCases[] = {{120, 100, 1, "    +2<0>", 12}, {-15, 100, 1, "", 11}, {100, 100, 1, "", 11},
                  {90, 100, 1, "    -1<0>", 11}, {50, 0, 1, "", 11},     {120, 100, 0, "    +20", 12}};
    for (const T_Case& c : kCases) {
        // Starts non-empty, so the cases without a change prove that the text is cleared. The
        // function returns true for those cases as well.
        std::string s = "x";
        int iColour = -1;
        EXPECT_TRUE(bSpreadChangeText(c.iPrice, c.iReference, c.iDecimals, s, iColour)) << c.iPrice;
        EXPECT_EQ(sCompactShown(s), c.pszText) << c.iPrice << "/" << c.iReference;
        EXPECT_EQ(iColour, c.iColour) << c.iPrice << "/" << c.iReference;
    }
}

// Spreads carry no reference or limits (a row with them reads nothing): the
// change stays empty in colour 11 and the limits keep their empty labels.
TEST_F(SpreadTick, TheCurrentStatusShowsSignedValuesWithoutAChange) {
    vSpreadDay(dwSpreadTickSpread(0x63), 1, "台指03/04");
    struct T_Case {
        int32_t iPrice;
        const char* pszPrice;
        int iColour;
    } kCases[] = {{120, "+12<0>", 12}, {-15, "-1<5>", 11}, {0, "0<0>", 15}};
    int iSequence = 0;
    C_TickCurStatus s;
    s.vBind(tSpreadTickSpread(0x63));
    s.vSetFontSize(16);
    s.vSetRect(0, 700, 796, 32);
    // Paints everything once before the first trade; the loop then relies on vDraw noticing what
    // each trade changed.
    s.vRedraw();
    for (const T_Case& c : kCases) {
        SCOPED_TRACE(c.iPrice);
        vTrade(dwSpreadTickSpread(0x63), c.iPrice, 1, iSequence++);
        s.vDraw();
        EXPECT_EQ(sCompactShown(s.rValue(C_TickCurStatus::P_PRICE).m_sText), c.pszPrice);
        EXPECT_EQ(s.rValue(C_TickCurStatus::P_PRICE).m_iTextColor, c.iColour);
        EXPECT_EQ(s.rValue(C_TickCurStatus::P_CHANGE).m_sText, "");
        EXPECT_EQ(s.rValue(C_TickCurStatus::P_CHANGE).m_iTextColor, 11);
        // This is the total volume of the packet, not the size of the trade, which is 1 each time.
        // iSequence was already advanced by the call above, hence the - 1: the first round expects
        // 10.
        EXPECT_EQ(s.rValue(C_TickCurStatus::P_VOLUME).m_sText, std::to_string(10 + iSequence - 1));
        EXPECT_EQ(s.rValue(C_TickCurStatus::P_UP).m_sText, "");
        EXPECT_EQ(s.rCaption(C_TickCurStatus::P_REFERENCE).m_sText, "昨收");
    }
    // High and low are compared as signed values over the three trades 120, -15 and 0, so the low
    // is the negative one and not the 0.
    EXPECT_EQ(sCompactShown(s.rValue(C_TickCurStatus::P_HIGH).m_sText), "+12<0>");
    EXPECT_EQ(sCompactShown(s.rValue(C_TickCurStatus::P_LOW).m_sText), "-1<5>");
    // Narrower than 25 font sizes: the rows start left of x.
    s.vSetRect(100, 700, 300, 32);
    // The rows are 25 font sizes wide, 400 at font 16, and are centred on the rectangle. With a
    // width of 300 the offset is -50, so the first caption starts at 50.
    EXPECT_EQ(s.rCaption(0).m_iX, 100 + (300 - 400) / 2);
    // Five caption and value pairs share a row, each 80 wide with the value 32 after its caption:
    // 50 + 320 + 32 = 402. Pair 5 therefore opens the second row, at 700 + 16.
    EXPECT_EQ(s.rValue(4).m_iX, 50 + 4 * 80 + 32);
    EXPECT_EQ(s.rCaption(5).m_iY, 716);
}

TEST_F(SpreadTick, TheOrderStatisticsDeriveAveragesDifferencesAndRatios) {
    vSpreadDay(dwSpreadTickSpread(0x63), 0, "台指03/04");
    C_TickOther o;
    o.vBind(tSpreadTickSpread(0x63));
    o.vSetFontSize(16);
    o.vSetRect(802, 116, 176, 600);
    o.vRedraw();
    // Without data: zeros, the outer/inner ratio 0.00 in colour 11.
    EXPECT_EQ(o.rValue(2).m_sText, "  0.00");
    EXPECT_EQ(o.rValue(13).m_sText, "  0.00");
    EXPECT_EQ(o.rValue(13).m_iTextColor, 11);
    // First row: 300 lots in 120 orders average 2.50, 250 in 50 average 5.00, so the averages
    // differ by -2.50, the lots by 50, and the lot ratio is 1.20. A divisor of 0 yields 0.00, as
    // with 0 bid orders or 0 ask lots. Colours differ at the balance point: an equal lot
    // difference of 0 has 12, an equal ratio of 1.00 has 15.
    struct T_Case {
        int32_t iBidOrders, iBidLots, iAskOrders, iAskLots;
        const char *pszAvgBid, *pszLotDiff;
        int iLotDiffColour;
        const char* pszLotRatio;
        int iLotRatioColour;
        const char* pszAvgDiff;
        int iAvgDiffColour;
    } kCases[] = {
        {120, 300, 50, 250, "  2.50", "50", 12, "  1.20", 12, " -2.50", 11},
        {40, 100, 50, 250, "  2.50", "-150", 11, "  0.40", 11, " -2.50", 11},
        {0, 100, 10, 100, "  0.00", "0", 12, "  1.00", 15, "-10.00", 11},
        {10, 100, 0, 0, " 10.00", "100", 12, "  0.00", 11, " 10.00", 12},
    };
    for (const T_Case& c : kCases) {
        SCOPED_TRACE(c.pszLotDiff);
        vTotals(dwSpreadTickSpread(0x63), c.iBidOrders, c.iBidLots, c.iAskOrders, c.iAskLots);
        // Uses vDraw, so each case also checks that a change of the totals reaches the derived
        // rows, not just the rows showing the totals themselves.
        o.vDraw();
        EXPECT_EQ(o.rValue(0).m_sText, std::to_string(c.iBidLots));
        EXPECT_EQ(o.rValue(0).m_iTextColor, 12);
        EXPECT_EQ(o.rValue(2).m_sText, c.pszAvgBid);
        EXPECT_EQ(o.rValue(8).m_sText, c.pszLotDiff);
        EXPECT_EQ(o.rValue(8).m_iTextColor, c.iLotDiffColour);
        EXPECT_EQ(o.rValue(11).m_sText, c.pszLotRatio);
        EXPECT_EQ(o.rValue(11).m_iTextColor, c.iLotRatioColour);
        EXPECT_EQ(o.rValue(10).m_sText, c.pszAvgDiff);
        EXPECT_EQ(o.rValue(10).m_iTextColor, c.iAvgDiffColour);
    }
    // A derived row whose inputs did not change is not recomputed.
    o.rValue(2).m_sText = "kept";
    o.vDraw();
    EXPECT_EQ(o.rValue(2).m_sText, "kept");
    o.vRedraw();
    EXPECT_EQ(o.rValue(2).m_sText, " 10.00");
}

TEST_F(SpreadTick, TheOuterInnerRatioWalksTheTicksOnlyWhenNewOnesCame) {
    vSpreadDay(dwSpreadTickSpread(0x63), 0, "台指03/04");
    C_TickOther o;
    o.vBind(tSpreadTickSpread(0x63));
    o.vSetFontSize(16);
    o.vSetRect(802, 116, 176, 600);
    // The book must be in the kernel before the trades, because the ticks are judged against their
    // quotes. Its mid-point is 105.
    vBook(dwSpreadTickSpread(0x63), 100, 5, 110, 5);
    vTrade(dwSpreadTickSpread(0x63), 105, 6, 0);  // the mid-point: outer
    vTrade(dwSpreadTickSpread(0x63), 101, 3, 1);  // below it: inner
    o.vRedraw();
    EXPECT_EQ(o.m_iTickWalks, 1);
    // 6 lots outer against 3 inner. After the trade of 9 at the bid it is 6 against 12, or 0.50,
    // and the colour moves from 12 to 11 as the ratio falls below 1.
    EXPECT_EQ(o.rValue(13).m_sText, "  2.00");
    EXPECT_EQ(o.rValue(13).m_iTextColor, 12);
    o.vDraw();
    o.vDraw();
    EXPECT_EQ(o.m_iTickWalks, 1);  // nothing new: no walk
    vTrade(dwSpreadTickSpread(0x63), 100, 9, 2);  // at the bid: inner
    o.vDraw();
    EXPECT_EQ(o.m_iTickWalks, 2);
    // The count of walks rises by one for the new tick, and the result covers the earlier ticks
    // too: 6 / (3 + 9).
    EXPECT_EQ(o.rValue(13).m_sText, "  0.50");
    EXPECT_EQ(o.rValue(13).m_iTextColor, 11);
}

TEST_F(SpreadTick, ANegativeSpreadTradedAtItsAskIsOuterVolume) {
    // The server's spreads trade at the middle of a book a point apart, below
    // zero as often as above: every trade here is outer.
    vSpreadDay(dwSpreadTickSpread(0x63), 0, "台指03/04");
    C_TickOther o;
    o.vBind(tSpreadTickSpread(0x63));
    o.vSetFontSize(16);
    o.vSetRect(802, 116, 176, 600);
    struct T_Case {
        int32_t iPrice, iVolume;
    } kTrades[] = {{-15, 3}, {0, 2}, {4, 1}, {-1, 4}};
    int iSequence = 0;
    for (const T_Case& c : kTrades) {
        // A fresh book goes in before each trade, with the trade at its mid-point. The tick has to
        // keep the quotes of its own moment: judged against the last book of -9 and -7, the trade
        // at -15 would count as inner and the ratio would come out as 7 against 5.
        vBook(dwSpreadTickSpread(0x63), c.iPrice - 1, 2, c.iPrice + 1, 3);
        vTrade(dwSpreadTickSpread(0x63), c.iPrice, c.iVolume, iSequence++);
    }
    // One inner trade of 2 at the bid of a negative book.
    vBook(dwSpreadTickSpread(0x63), -9, 2, -7, 3);
    vTrade(dwSpreadTickSpread(0x63), -9, 2, iSequence++);
    o.vRedraw();
    EXPECT_EQ(o.rValue(13).m_sText, "  5.00");  // 10 outer against 2 inner
    EXPECT_EQ(o.rValue(13).m_iTextColor, 12);
}

// ---- the screen ----------------------------------------------------------------------------

TEST_F(SpreadTick, TheLayoutFollowsTheScreenAndPanelFonts) {
    vSpreadDay(dwSpreadTickSpread(0x63), 1, "台指03/04");
    vNavigateTo({tSpreadTickSpread(0x63)}, 0);
    // Pairs of screen font and panel font. The panels use the next smaller size, and 16 has
    // nothing below it, so it stays 16.
    struct T_Case {
        int iFont, iPanel;
    } kCases[] = {{24, 20}, {20, 16}, {16, 16}, {32, 24}};
    for (const T_Case& c : kCases) {
        SCOPED_TRACE(c.iFont);
        // Set before the screen is built, since the constructor reads the font and lays out the
        // panels from it.
        ASSERT_TRUE(bSetFontSize(c.iFont));
        C_PriceSpreadTickScreen s(&m_nav);
        EXPECT_EQ(s.m_iFontSize, c.iFont);
        EXPECT_EQ(s.m_iPanelFontSize, c.iPanel);
        // The right-hand panels are 11 panel glyphs wide and end 2 short of the 1024 edge; the
        // chart stops 4 before them. At font 24 that is 1024 - 2 - 220 = 802 for the panel and 798
        // for the chart.
        EXPECT_EQ(s.m_tBest5Rect.x, 1024 - 2 - 11 * c.iPanel);
        EXPECT_EQ(s.m_tBest5Rect.w, 11 * c.iPanel);
        EXPECT_EQ(s.m_iChartX2, 1024 - 6 - 11 * c.iPanel);
        EXPECT_EQ(s.m_tOtherRect.y, c.iFont + 4 + 6 * c.iPanel);
        EXPECT_EQ(s.m_tStatusRect.h, 2 * c.iPanel);
        EXPECT_EQ(s.m_tTitleRect.h, c.iFont + 2);
        EXPECT_EQ(s.m_pBest5->m_iFontSize, c.iPanel);
        EXPECT_EQ(s.m_pTitle->m_iFontSize, c.iFont);
        if (c.iFont == 24) {
            EXPECT_EQ(s.m_tBest5Rect.x, 802);
            EXPECT_EQ(s.m_tBest5Rect.w, 220);
            EXPECT_EQ(s.m_iChartX2, 798);
        }
    }
}

TEST_F(SpreadTick, SettingsStartFromAnEmptyFileAndKeepOtherScreensTables) {
    {
        // The inner scope matters: the settings are written when the screen is destroyed, so the
        // file can be loaded after the closing brace.
        C_PriceSpreadTickScreen s(nullptr);
        EXPECT_EQ(s.m_iLower, 5);
        EXPECT_EQ(s.m_iLinkGroup, 0);
    }
    C_DataSet ds;
    ASSERT_TRUE(C_ScreenSetting::bLoadSetting(ds));
    ASSERT_NE(ds.pFindTable("共用設定"), nullptr);
    EXPECT_EQ(ds.pFindTable("共用設定")->tBegin().tGetCell("Data").sGetString(), "LOWER_ALL");
    ASSERT_NE(ds.pFindTable("連動機制"), nullptr);
    EXPECT_EQ(ds.pFindTable("連動機制")->tBegin().tGetCell("Data").lGetInt32(), 0);
    // Another screen's 共用設定 without Lower_Status, a 連動機制 without 連動.
    C_DataSet other;
    {
        C_DataSetTable* t = other.pTable("共用設定");
        C_DataSetTableRef ref(t);
        ref.bAddStringColumn("名稱", "");
        ref.bAddStringColumn("Data", "");
        C_DataSetRow r = t->tBegin();
        // The empty table gets one row belonging to another screen. The 連動機制 table below gets its
        // columns but no row, which makes the save append one instead of updating it.
        r.vAppendRow();
        r.tGetCell("名稱").vSetString("Other");
        r.tGetCell("Data").vSetString("x");
        C_DataSetTable* l = other.pTable("連動機制");
        C_DataSetTableRef lref(l);
        lref.bAddStringColumn("名稱", "");
        lref.bAddInt32Column("Data");
    }
    ASSERT_TRUE(C_ScreenSetting::bSaveSetting(other));
    {
        C_PriceSpreadTickScreen s(nullptr);
        // A mode other than the default, so the check further down can tell whether it was
        // written. The existing 共用設定 table must come back with its single foreign row, while the
        // link group is added to its own table.
        s.m_iLower = 2;
        s.m_iLinkGroup = 4;
    }
    C_DataSet after;
    ASSERT_TRUE(C_ScreenSetting::bLoadSetting(after));
    int nRows = 0;
    for (C_DataSetRow r = after.pFindTable("共用設定")->tBegin(); r.bIsValid(); ++r) {
        ++nRows;
        EXPECT_EQ(r.tGetCell("名稱").sGetString(), "Other");
    }
    EXPECT_EQ(nRows, 1);
    C_DataSetRow l = after.pFindTable("連動機制")->tBegin();
    ASSERT_TRUE(l.bIsValid());
    EXPECT_EQ(l.tGetCell("名稱").sGetString(), "連動");
    EXPECT_EQ(l.tGetCell("Data").lGetInt32(), 4);
    // The group is read back; the mode, never saved, starts as LOWER_ALL.
    C_PriceSpreadTickScreen s(nullptr);
    s.vLoadSetting();
    EXPECT_EQ(s.m_iLinkGroup, 4);
    EXPECT_EQ(s.m_iLower, 5);
    // While a layout switch is pending nothing is written.
    g_tCycle.byLayoutReload = 1;
    s.m_iLinkGroup = 7;
    s.vSaveSetting();
    g_tCycle.byLayoutReload = 0;
    s.vLoadSetting();
    EXPECT_EQ(s.m_iLinkGroup, 4);
}

TEST(SpreadTickTiming, TheBackFillIsDueAtItsTimeOrWhenTheCounterWrapped) {
    // Due when now has reached the due time, or when now is below 0x10000000 while the due time is
    // 0xF0000000 or later, which is taken as a wrapped counter. The rows on either side of those
    // limits pin them down. Comparing by signed difference would change the last three rows, so it
    // is no drop-in replacement.
    struct T_Case {
        uint32_t dwNow, dwDue;
        bool bDue;
    } kCases[] = {{1000, 1001, false},        {1001, 1001, true},         {0x0000000Fu, 0xF0000000u, true},
                  {0x0FFFFFFFu, 0xFFFFFFF0u, true}, {0x10000000u, 0xF0000000u, false}, {0x0000000Fu, 0xE0000000u, false},
                  {0xFFFFFFFFu, 0x00000010u, true}};
    for (const T_Case& c : kCases)
        EXPECT_EQ(C_PriceSpreadTickScreen::bBackFillDue(c.dwNow, c.dwDue), c.bDue) << std::hex << c.dwNow << "/" << c.dwDue;
}

TEST_F(SpreadTick, KeysToggleStepAndLeave) {
    vSpreadDay(dwSpreadTickSpread(0x63), 1, "台指03/04");
    vSpreadDay(dwSpreadTickSpread(0x64), 1, "台指03/05");
    vNavigateTo({tSpreadTickSpread(0x63), tSpreadTickSpread(0x64)}, 0);
    g_tConfig.bQuoControl = true;
    N_System::N_Channel::C_Channel listen;
    // Opened before the key presses so that the broadcast of the step is caught. #00 corresponds
    // to link group 0, the group of a screen without saved settings.
    ASSERT_GE(listen.iOpenListener("連動機制#00"), 0);
    C_PriceSpreadTickScreen s(&m_nav);
    EXPECT_EQ(s.m_byWidthMode, 1);
    EXPECT_EQ(s.iOnKey(9), 0);
    EXPECT_EQ(s.m_byWidthMode, 0);
    EXPECT_EQ(s.iOnKey(9), 0);
    EXPECT_EQ(s.m_byWidthMode, 1);
    EXPECT_EQ(s.iOnKey(iKey("C_BACKSPACE")), 0);
    EXPECT_EQ(s.m_byCursor, 0);
    struct T_Case {
        // The result is the number of the screen to go to, and 0 means staying here. 477 is this
        // chart's own number, so it is entered anew. The calls merely return the number, which is
        // why the same object can go on with the next key.
        int32_t iKey, iResult;
    } kLeave[] = {{27, 144}, {0xFC19, 144}, {32, 478}, {0xFF69, 477}, {'x', 0}};
    for (const T_Case& c : kLeave) EXPECT_EQ(s.iOnKey(c.iKey), c.iResult) << c.iKey;
    // L six times comes back to the first mode.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(s.iOnKey('L'), 477);
    EXPECT_EQ(s.m_iLower, 5);
    EXPECT_EQ(s.iOnKey('L'), 477);
    EXPECT_EQ(s.m_iLower, 0);
    // PGDN steps to the next spread and broadcasts it on group 00.
    EXPECT_EQ(s.iOnKey(iKey("PGDN")), 477);
    EXPECT_EQ(m_nav.m_CurStock.tKey, tSpreadTickSpread(0x64));
    const std::string sExpect = "技術分析," + T_StockInfoKeys::sKeyText(tSpreadTickSpread(0x64));
    ASSERT_TRUE(listen.bHasMessage());
    const auto* p = reinterpret_cast<const char*>(listen.pFrontData());
    // The message is sent with its terminating zero counted in the size, so the expected text
    // needs one as well. The text remembered by the shell, checked below, doesn't have it.
    EXPECT_EQ(std::string(p, static_cast<size_t>(listen.iFrontSize())), sExpect + std::string(1, '\0'));
    // Removes the message, so that the bHasMessage check after PGUP can only see a new one.
    listen.vPopFront();
    EXPECT_EQ(N_Shell::sLastLinkText(N_Shell::kLinkChart, 0), sExpect);
    // Without linkage the step does not broadcast.
    g_tConfig.bQuoControl = false;
    EXPECT_EQ(s.iOnKey(iKey("PGUP")), 477);
    EXPECT_EQ(m_nav.m_CurStock.tKey, tSpreadTickSpread(0x63));
    EXPECT_FALSE(listen.bHasMessage());
    // C_B asks at once with the user's flag and restarts the period.
    m_clock.m_dwTick = 90000;
    const int n = s.m_iBackFills;
    EXPECT_EQ(s.iOnKey(iKey("C_B")), 0);
    EXPECT_EQ(s.m_iBackFills, n + 1);
    EXPECT_EQ(s.m_dwBackFillDue, 90000u + 59400u);
    // The link keys store the group.
    EXPECT_EQ(s.iOnKey(iKey("HIDE_KEY_LF")), 0);
    // -1 stands for linkage closed, as the menu test shows by then offering to open it; 0xC579
    // selects group 9.
    EXPECT_EQ(s.m_iLinkGroup, -1);
    EXPECT_EQ(s.iOnKey(0xC579), 0);
    EXPECT_EQ(s.m_iLinkGroup, 9);
}

TEST_F(SpreadTick, MenusFollowTheWidthModeAndTheLinkGroup) {
    C_PriceSpreadTickScreen s(nullptr);
    for (bool bFull : {true, false}) {
        std::string m;
        s.m_byWidthMode = 1;
        // m is reused without being cleared, so sBuildMenu has to replace the text. If it
        // appended, the zoom entries of the first call would still be found after the switch to
        // width mode 0.
        s.sBuildMenu(m, bFull);
        EXPECT_NE(m.find(bFull ? "時間刻度放大" : "'>放大<"), std::string::npos) << bFull;
        EXPECT_NE(m.find("關閉連動視窗"), std::string::npos);
        s.m_byWidthMode = 0;
        s.sBuildMenu(m, bFull);
        EXPECT_EQ(m.find("放大"), std::string::npos) << bFull;
        EXPECT_EQ(m.find("縮小"), std::string::npos) << bFull;
        EXPECT_EQ(m.find("時間刻度縮放"), std::string::npos) << bFull;
        EXPECT_NE(m.find("TAB"), std::string::npos);
        EXPECT_EQ(m.find("<Menu>"), 0u);
        s.m_iLinkGroup = -1;
        s.sBuildMenu(m, bFull);
        EXPECT_NE(m.find("HIDE_KEY_L0"), std::string::npos);
        EXPECT_NE(m.find("開啟連動視窗"), std::string::npos);
        // Back to an open group, because the next round again expects the entry that closes
        // linkage.
        s.m_iLinkGroup = 0;
    }
    // F1 shows the full menu and posts the chosen key; a double-click on
    // the mark opens the same menu.
    g_sMenuChoice = "C_B";
    EXPECT_EQ(s.iOnKey(iKey("F1")), 0);
    ASSERT_EQ(g_vSpreadTickMenus.size(), 1u);
    EXPECT_NE(g_vSpreadTickMenus[0].find("<Item SubMenu='主畫面'"), std::string::npos);
    // Set by hand because no real click reaches the title here. iOnMouse looks at this flag to
    // decide whether a double-click belongs to the mark.
    s.m_pTitle->m_bMarkHit = true;
    EXPECT_EQ(s.iOnMouse(0xFFDE, 5, 5), 0);
    EXPECT_EQ(g_vSpreadTickMenus.size(), 2u);
    s.m_pTitle->m_bMarkHit = false;
    // A different mouse code away from the mark opens another menu, the third recorded, which
    // offers stepping to the previous commodity.
    EXPECT_EQ(s.iOnMouse(0xFFDF, 400, 300), 0);
    ASSERT_EQ(g_vSpreadTickMenus.size(), 3u);
    EXPECT_NE(g_vSpreadTickMenus[2].find("上一個商品"), std::string::npos);
}

TEST_F(SpreadTick, LinkMessagesOfTheTrendFormMoveTheNavigator) {
    vSpreadDay(dwSpreadTickSpread(0x63), 1, "台指03/04");
    vSpreadDay(dwSpreadTickSpread(0x64), 1, "台指03/05");
    vNavigateTo({tSpreadTickSpread(0x63), tSpreadTickSpread(0x64)}, 0);
    C_PriceSpreadTickScreen s(&m_nav);
    const std::string sKey = T_StockInfoKeys::sKeyText(tSpreadTickSpread(0x64));
    // A message has three parts: form name, screen number and commodity key. The name must match
    // exactly, so a trailing X is refused; the number must be digits throughout, so 1a5 is not
    // read as 1; and the key must be known. Anything else returns 0 and leaves the navigator where
    // it was.
    struct T_Case {
        std::string sText;
        int32_t iResult;
    } kCases[] = {{"走勢畫面,145," + sKey, 145}, {"走勢,146," + sKey, 146}, {"走勢畫面," + sKey, 0},
                  {"走勢畫面X,145," + sKey, 0},  {"技術分析,145," + sKey, 0}, {"走勢畫面,1a5," + sKey, 0},
                  {"走勢畫面,145,NOSUCHKEY", 0}};
    for (const T_Case& c : kCases) {
        // An accepted message moves the navigator, so each round starts again from month 0x63.
        // Otherwise a refused message would be checked against the position left by an earlier
        // one.
        m_nav.iSetCurStockKey([] {
            T_CommodityLocator l;
            l.vSetKey(tSpreadTickSpread(0x63));
            return l;
        }());
        EXPECT_EQ(s.iFollowLinkMessage(c.sText), c.iResult) << c.sText;
        EXPECT_EQ(m_nav.m_CurStock.tKey, c.iResult ? tSpreadTickSpread(0x64) : tSpreadTickSpread(0x63)) << c.sText;
    }
}

TEST_F(SpreadTick, TheRunListensOnItsOwnGroupOnly) {
    vSpreadDay(dwSpreadTickSpread(0x63), 1, "台指03/04");
    vSpreadDay(dwSpreadTickSpread(0x64), 1, "台指03/05");
    vTrade(dwSpreadTickSpread(0x63), 12, 2, 0);
    vNavigateTo({tSpreadTickSpread(0x63), tSpreadTickSpread(0x64)}, 0);
    g_tConfig.bQuoControl = true;
    {
        C_PriceSpreadTickScreen s(nullptr);
        // Saved when this temporary screen goes out of scope; the screen created inside
        // iPriceSpreadTickScreen then picks up group 3 from the settings.
        s.m_iLinkGroup = 3;
    }
    const std::string sKey = T_StockInfoKeys::sKeyText(tSpreadTickSpread(0x64));
    vScript({});
    m_pSnap->m_bIdleExit = false;
    // Sends messages while the run is busy, timed by the flush count n: first one for group 00,
    // which has to be ignored, then one for group 03. They name different screens, so the result
    // tells which was obeyed: 145 would mean that the run listened to the wrong group.
    m_pSnap->m_fnOnFlush = [&](size_t n) {
        N_System::N_Channel::C_Channel out;
        if (n == 2) {
            out.iOpenBroadcaster("連動機制#00");
            const std::string s = "走勢畫面,145," + sKey;
            out.iSend(s.c_str(), static_cast<int>(s.size()) + 1);
        }
        if (n == 4) {
            out.iOpenBroadcaster("連動機制#03");
            const std::string s = "走勢畫面,146," + sKey;
            out.iSend(s.c_str(), static_cast<int>(s.size()) + 1);
        }
        // Ends the run if neither message is taken, so a failure shows as a wrong result and not
        // as a test that hangs.
        if (n > 200) m_pHost->m_bExit = true;  // bounded
    };
    EXPECT_EQ(iPriceSpreadTickScreen(&m_nav), 146);
    EXPECT_EQ(m_nav.m_CurStock.tKey, tSpreadTickSpread(0x64));
}

TEST_F(SpreadTick, TheRunShowsTheSpreadAndAsksForItsTicks) {
    vSpreadDay(dwSpreadTickSpread(0x63), 1, "台指03/04");
    vBook(dwSpreadTickSpread(0x63), 5, 2, 15, 3);
    vTrade(dwSpreadTickSpread(0x63), 12, 2, 0);
    vTrade(dwSpreadTickSpread(0x63), -3, 1, 1);
    vTotals(dwSpreadTickSpread(0x63), 4, 10, 5, 8);
    vNavigateTo({tSpreadTickSpread(0x63)}, 0);
    // A single Escape: the run draws, takes the key and ends with 144.
    vScript({{27}});
    // Built here and not through iPriceSpreadTickScreen, so the panels are still there to be read
    // after the run has ended.
    C_PriceSpreadTickScreen s(&m_nav);
    EXPECT_EQ(s.iRun(), 144);
    EXPECT_EQ(s.m_iBackFills, 1);
    EXPECT_EQ(s.m_pTitle->m_apLabel[C_TickTitle::L_NAME]->m_sText, "台指03/04");
    // The latest trade of -3 with one decimal is -0.3. The sign must show even though the whole
    // part is 0.
    EXPECT_EQ(sCompactShown(s.m_pStatus->rValue(C_TickCurStatus::P_PRICE).m_sText), "-0<3>");
    EXPECT_EQ(sCompactShown(s.m_pBest5->rCell(C_TickBest5::V_ASK, 1).m_sText), "+1<5>");
    EXPECT_EQ(s.m_pOther->rValue(0).m_sText, "10");
    EXPECT_EQ(s.m_pOther->rValue(3).m_sText, "8");
    EXPECT_EQ(s.m_pChart->m_vPanes.size(), 2u);
}
