// The index tick screens' title strip and current-status panel: their text
// rules, the cursor that follows the newest tick, the time and the amount
// of either screen, over the fake kernel on a headless screen.
#include "support/GuiTestScreen.h"
#include "support/FakeTickKernel.h"

#include "gui/Lable.h"
#include "screens/indextick/IndexTickPanels.h"

#include <gtest/gtest.h>

namespace {

// Builds the expected decimals of a price or amount by moving each byte down by 0x20, so '0' to
// '9' (0x30 to 0x39) become the codes 0x10 to 0x19. "50" becomes the bytes 0x15 0x10. The tests
// pass digits only; the sign, the integer part and the percent sign stay ordinary characters.
std::string sPanelCompact(const char* psz) {
    std::string s(psz);
    for (char& c : s) c = static_cast<char>(c - 0x20);
    return s;
}

// These values index both the tick row and kaszPanelTick, so the enum and the name table must keep
// the same order, with PF_COUNT last.
enum { PF_TIME, PF_PRICE, PF_VOLUME, PF_AMOUNT, PF_COUNT };
const char* const kaszPanelTick[PF_COUNT] = {"成交時間", "成交價", "總成交量", "總成交金額"};

// Tick series of the fake kernel. vAdd fills one row through the PF_ indexes and appends it, so
// the last row added is the newest tick.
struct T_PanelTicks : tickfake::T_Ticks {
    void vAdd(int t, int p, int v, int a) {
        tickfake::T_Row r;
        r.a[PF_TIME] = t, r.a[PF_PRICE] = p, r.a[PF_VOLUME] = v, r.a[PF_AMOUNT] = a;
        vPush(r);
    }
};

// Fake of the index kernel: the first list holds the record's field names, the second the tick
// fields. The tests set record values by these same names, so a name changed here has to change
// there too.
class C_PanelIndexKernel : public tickfake::C_Kernel<tickfake::T_Record, T_PanelTicks> {
public:
    C_PanelIndexKernel()
        : tickfake::C_Kernel<tickfake::T_Record, T_PanelTicks>(
              "新大盤類股", {"參考價", "開盤價", "最高價", "最低價", "成交價", "總成交量", "小數位數", "總成交金額"},
              true, kaszPanelTick, PF_COUNT) {}
};

// Gives each test one index, 加權指數, with a reference price of 2300 and two decimals. A raw 2350
// therefore reads as 23.50, above the reference.
class IndexPanelTest : public guitest::C_GuiScreenTest {
protected:
    void SetUp() override {
        guitest::C_GuiScreenTest::SetUp();
        m_tManager.vAdd(&m_tKernel);
        // The lookup manager is a global pointer to a member of this fixture. TearDown has to
        // clear it before the members are destroyed, or later lookups would follow a dangling
        // pointer.
        N_ApKernel::vSetLookupManager(&m_tManager);
        tickfake::T_Record& r = m_tKernel.m_mRecords[m_tKey];
        r.sName = "加權指數";
        r.mValues["參考價"] = 2300;
        r.mValues["小數位數"] = 2;
        m_pTicks = &m_tKernel.m_mSeries[m_tKey];
    }
    void TearDown() override {
        N_ApKernel::vSetLookupManager(nullptr);
        guitest::C_GuiScreenTest::TearDown();
    }
    tickfake::T_Record& rRecord() { return m_tKernel.m_mRecords[m_tKey]; }
    C_PanelIndexKernel m_tKernel;
    tickfake::C_Manager m_tManager;
    T_StockInfoKeys m_tKey = [] {
        T_StockInfoKeys k;
        vSetCommodityKey(k, 95, 1);
        return k;
    }();
    // Points into m_tKernel's series map and is not owned. SetUp assigns it, so it is valid only
    // from there on.
    T_PanelTicks* m_pTicks = nullptr;
};

}  // namespace

// Checks the free text functions alone, without kernel or screen. The colour follows the value's
// relation to the reference: 12 above, 11 below, 15 equal. That is why 5 against 9 gives 11
// although 5 is positive, and -5 keeps its sign in "-0.05" although the integer part is zero.
TEST(IndexTickText, PricesAmountsAndPercentages) {
    struct T_Price {
        int64_t v, r;
        int d;
        std::string s;
        int iColor;
    } const prices[] = {
        {2350, 2300, 2, "23" + sPanelCompact("50"), 12}, {2300, 2300, 2, "23" + sPanelCompact("00"), 15},
        {-5, 0, 2, "-0" + sPanelCompact("05"), 11},      {12345, 0, 2, "123" + sPanelCompact("45"), 12},
        {5, 9, 2, "0" + sPanelCompact("05"), 11},        {-123, 0, 2, "-1" + sPanelCompact("23"), 11},
        {17250, 17250, 0, "17250", 15},
    };
    for (const T_Price& c : prices) {
        // Starts at a value that no case expects, so a colour left unset fails the comparison.
        int iColor = -1;
        EXPECT_EQ(szFormatPrice(c.v, c.r, c.d, iColor), c.s) << c.v;
        EXPECT_EQ(iColor, c.iColor) << c.v;
    }
    // Amounts drop trailing zeros but keep inner ones: 1234.5 gives one decimal, 12.05 keeps the
    // zero before the 5, and 0.0 has no fraction at all.
    struct T_Amount {
        double d;
        std::string s;
    } const amounts[] = {{1234.567, "1234" + sPanelCompact("567")}, {1234.5, "1234" + sPanelCompact("5")},
                         {12.05, "12" + sPanelCompact("05")},       {0.0, "0"},
                         {98.7, "98" + sPanelCompact("7")},         {123.45, "123" + sPanelCompact("45")}};
    for (const T_Amount& c : amounts) EXPECT_EQ(sAmountText(c.d), c.s) << c.d;
    // 1e300 has 301 digits before the decimal point, so the text has to grow with the value
    // instead of fitting a fixed short length.
    EXPECT_EQ(sAmountText(1e300).size(), 301u + 0u) << "a huge double prints whole, without a fraction";
    EXPECT_EQ(sPercentText(1.23, true), "+1" + sPanelCompact("23") + "%");
    EXPECT_EQ(sPercentText(-0.5, false), "-0" + sPanelCompact("50") + "%");
    EXPECT_EQ(sPercentText(0, false), "0" + sPanelCompact("00") + "%");
}

// Twenty ticks take the indexes 0 to 19. When tick 20 arrives, a cursor on 19 moves to 20, while a
// cursor the user has put on 10 stays there; m_iLastTick becomes 20 either way.
TEST_F(IndexPanelTest, TitleCursorFollowsTheNewestTickOnly) {
    for (int i = 0; i < 20; ++i) m_pTicks->vAdd(32400 + i, 2300 + i, i, 1000);
    struct T_Case {
        int iCursor, iExpected;
    } const cases[] = {{10, 10}, {19, 20}};
    for (const T_Case& c : cases) {
        // Drops the tick that the previous case appended, so each title binds to exactly 20 ticks.
        m_pTicks->vRows.resize(20);
        N_STKIDXTick::C_TickTitle t;
        t.vSetFontSize(16);
        t.vSetRect(48, 1, 1200, 18);
        t.vBind(m_tKey, "當日TICK");
        EXPECT_EQ(t.m_iCursor, 19) << "bound on the newest tick";
        t.vSetCursor(c.iCursor);
        m_pTicks->vAdd(32500, 2400, 1, 1000);
        t.vOnTickUpdate();
        EXPECT_EQ(t.m_iCursor, c.iExpected) << c.iCursor;
        EXPECT_EQ(t.m_iLastTick, 20);
    }
}

TEST_F(IndexPanelTest, TaiwanTitleShowsTheTimeOfDayAndTheAmountInThousands) {
    // The time is seconds since midnight: 32730 = 9 * 3600 + 5 * 60 + 30, hence 09:05:30. It
    // carries no date, and the date label stays empty. The amount 98700 is shown in thousands, as
    // 98.7.
    m_pTicks->vAdd(32730, 2350, 7, 98700);
    N_STKIDXTick::C_TickTitle t;
    t.vSetFontSize(16);
    t.vSetRect(48, 1, 1200, 18);
    t.vBind(m_tKey, "當日TICK");
    t.vDraw();
    using L = N_IndexTick::C_TickTitleBase;
    EXPECT_EQ(t.m_apLabel[L::L_NAME]->m_sText, "加權指數");
    EXPECT_EQ(t.m_apLabel[L::L_TIME]->m_sText, "09:05:30");
    EXPECT_EQ(t.m_apLabel[L::L_DATE]->m_sText, "");
    EXPECT_EQ(t.m_apLabel[L::L_PRICE]->m_sText, "23" + sPanelCompact("50"));
    EXPECT_EQ(t.m_apLabel[L::L_PRICE]->m_iTextColor, 12);
    EXPECT_EQ(t.m_apLabel[L::L_AMOUNT]->m_sText, "98" + sPanelCompact("7"));
    t.m_bVolume = 1;
    t.m_iCursor = -5;
    t.vShowCursorTick();
    EXPECT_EQ(t.m_apLabel[L::L_TIME]->m_sText, "09:05:30") << "a cursor below -1 changes nothing";
    t.m_iCursor = -1;
    t.vShowCursorTick();
    EXPECT_EQ(t.m_apLabel[L::L_TIME]->m_sText, "") << "no cursor: the tick labels are empty";
}

// With the reference at 2300, a last price of 2323 is a change of 23, shown as +0.23, and 23 /
// 2300 is +1.00%. A last price of 0 means there is no trade yet, so both labels are empty; its
// colour of -1 only tells the loop to skip the colour checks.
TEST_F(IndexPanelTest, PanelChangeAndPercentage) {
    struct T_Case {
        int32_t iLast;
        std::string sChange, sPercent;
        int iColor;
    } const cases[] = {
        {2323, "+0" + sPanelCompact("23"), "+1" + sPanelCompact("00") + "%", 12},
        {2300, "0" + sPanelCompact("00"), "0" + sPanelCompact("00") + "%", 15},
        {2277, "-0" + sPanelCompact("23"), "-1" + sPanelCompact("00") + "%", 11},
        {0, "", "", -1},
    };
    N_STKIDXTick::C_TickCurStatus p;
    p.vSetFontSize(16);
    p.vSetRect(20, 900, 1200, 32);
    p.vBind(m_tKey);
    p.vDraw();
    using P = N_IndexTick::C_TickCurStatusBase;
    for (const T_Case& c : cases) {
        rRecord().mValues["成交價"] = c.iLast;
        // The panel stays bound through the loop; vUpdate is what makes it read the changed record
        // again.
        p.vUpdate(false);
        EXPECT_EQ(p.rValue(P::P_CHANGE).m_sText, c.sChange) << c.iLast;
        EXPECT_EQ(p.rValue(P::P_PERCENT).m_sText, c.sPercent) << c.iLast;
        if (c.iColor >= 0) {
            EXPECT_EQ(p.rValue(P::P_CHANGE).m_iTextColor, c.iColor);
            EXPECT_EQ(p.rValue(P::P_PERCENT).m_iTextColor, c.iColor);
        }
    }
    EXPECT_EQ(p.rValue(P::P_REFERENCE).m_sText, "23" + sPanelCompact("00"));
    // The fixture never sets 開盤價, which is how this price comes to be 0.
    EXPECT_EQ(p.rValue(P::P_OPEN).m_sText, "") << "a price of 0 leaves its label empty";
}

TEST_F(IndexPanelTest, PanelAmountScalingByScreenAndIdentifier) {
    rRecord().mValues["總成交金額"] = 98700;
    rRecord().mValues["總成交量"] = 55;
    N_STKIDXTick::C_TickCurStatus p;
    p.vSetFontSize(16);
    p.vSetRect(20, 900, 1200, 32);
    p.vBind(m_tKey);
    p.vDraw();
    using P = N_IndexTick::C_TickCurStatusBase;
    EXPECT_EQ(p.rValue(P::P_AMOUNT).m_sText, "98" + sPanelCompact("7")) << "542 shows thousands";
    EXPECT_EQ(p.rValue(P::P_AMOUNT).m_iHAlign, N_GUI::N_Controls::ALIGN_LEFT);
    EXPECT_EQ(p.rValue(P::P_OPEN).m_iHAlign, N_GUI::N_Controls::ALIGN_RIGHT);
    // The amount label does double duty: with m_bVolume set it shows 總成交量 in place of 總成交金額, and
    // the division by 1000 must not follow.
    p.m_bVolume = 1;
    p.vUpdate(true);
    EXPECT_EQ(p.rValue(P::P_AMOUNT).m_sText, "55") << "the volume is not divided";
    // Row positions: the first row 12 pixels above the top, captions 2.5 f wide.
    EXPECT_EQ(p.rCaption(P::P_OPEN).m_iY, 900 - 12);
    // Rows are one font size apart, so with a font of 16 they start at 888 and 904.
    EXPECT_EQ(p.rCaption(P::P_REFERENCE).m_iY, 900 - 12 + 16);
    // The caption takes 2.5 * 16 = 40 pixels from the panel's left edge at 20, and the value
    // starts right after it at 60.
    EXPECT_EQ(p.rValue(P::P_OPEN).m_iX, 20 + 40);
    // The percentage caption is wider than the others' 2.5 font sizes: 3.5 * 16 = 56.
    EXPECT_EQ(p.rCaption(P::P_PERCENT).m_iWidth, 56);
}
