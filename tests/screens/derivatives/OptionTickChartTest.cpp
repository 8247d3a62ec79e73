// The option tick chart screen (433): its number texts, the theoretical
// record, the entry's contract resolution (from a futures contract through
// ComboKey.DAT, from an option contract into the navigator), the call/put
// keys, the strike stepping in the kernel's order, the settings, the link
// notices and the timers across the wrap of the millisecond counter.
#include "support/OptionTableFixture.h"

#include "display/KeyNameTable.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/ScreenSetting.h"
#include "platform/WinPath.h"
#include "screens/derivatives/OptionScreenSettings.h"
#include "screens/derivatives/OptionTickChart.h"
#include "screens/derivatives/OptionTickFormat.h"
#include "screens/quote/ReadWriteScreen.h"
#include "shell/SystemConfig.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>
#include <fstream>

using namespace N_OptionTick;

namespace {

// Builds the compact form in which the texts carry their decimals: digit characters lowered by
// 0x20, with no decimal point. "45" becomes the bytes 0x14 0x15, and "0" becomes 0x10, so no digit
// turns into a string's end.
std::string g(const char* p) {
    std::string s = p;
    for (char& c : s) c = static_cast<char>(c - 0x20);
    return s;
}

// A price other than zero fills exactly five characters, padded on the left; zero is an empty
// text. 42446 with two decimals gives "424" and the compact "46", while 5 with three gives a
// blank, "0" and the compact "005".
TEST(OptionTickFormat, Prices) {
    struct T_Case {
        int32_t v;
        int d;
        std::string sWant;
    } kCases[] = {
        {5, 1, "   0" + g("5")},  // 0.5
        {123456, 1, "12345"},     // the decimal is dropped with the last digit
        {12345, 2, "123" + g("45")},
        {123, 0, "  123"},
        {5, 3, " 0" + g("005")},
        {42446, 2, "424" + g("46")},
        {1234567, 5, "1" + g("2345")},  // d of 5 or more: cut to five, four of them decimals
        {123, 5, "0" + g("0012")},
        {0, 2, ""},
    };
    for (const T_Case& c : kCases) {
        EXPECT_EQ(sPriceText(c.v, c.d), c.sWant) << c.v << "/" << c.d;
        if (c.v) {
            EXPECT_EQ(sPriceText(c.v, c.d).size(), 5u) << c.v;
        }
    }
}

// A change stands in five characters with its sign right before the first digit, and what does not
// fit is cut from the right: 123456 becomes "+1234". A percentage is the unsigned difference in
// hundredths of a percent of the reference, so 105 against 100 is 500, shown as 5.00. Larger
// values give up decimals to stay within four characters before the sign. A zero price, a zero
// reference or no difference gives an empty text.
TEST(OptionTickFormat, ChangesAndPercentages) {
    struct T_Change {
        int32_t c;
        int d;
        std::string sWant;
    } kChanges[] = {
        {12, 1, "  +1" + g("2")},
        {-5, 2, " -0" + g("05")},
        {123456, 0, "+1234"},
        {-1500, 2, "-15" + g("00")},
        {0, 2, ""},
    };
    for (const T_Change& c : kChanges) EXPECT_EQ(sChangeText(c.c, c.d), c.sWant) << c.c << "/" << c.d;
    struct T_Percent {
        int32_t p, r;
        std::string sWant;
    } kPercents[] = {
        {105, 100, " 5" + g("00") + "%"},      // v = 500
        {22345, 10000, " 123%"},                // v = 12345: no decimals
        {11234, 10000, " 12" + g("3") + "%"},  // v = 1234: one decimal
        {10005, 10000, " 0" + g("05") + "%"},  // v = 5
        {95, 100, " 5" + g("00") + "%"},       // no sign
        {100, 100, ""},
        {0, 100, ""},
        {100, 0, ""},
    };
    for (const T_Percent& c : kPercents) EXPECT_EQ(sPercentText(c.p, c.r), c.sWant) << c.p << "/" << c.r;
}

// Kind 0 is a percentage and kind 2 a value with compact decimals, while kind 1 is written with an
// ordinary point and may be negative. Kinds 1 and 2 fill seven characters. Values too near zero
// are blank, on either side of it for kind 1: both 0.005 and -0.009 vanish.
TEST(OptionTickFormat, Reals) {
    struct T_Case {
        int iType;
        double v;
        int d;
        std::string sWant;
    } kCases[] = {
        {0, 25.34, 2, "25" + g("34") + "%"},
        {0, 123.4, 2, "123" + g("4") + "%"},
        {0, 0, 2, ""},
        {0, std::nan(""), 2, ""},  // a volatility that is not finite is blank
        {0, INFINITY, 2, ""},
        {2, 0.05, 2, "   0" + g("050")},
        {2, 0.0009, 2, ""},
        {2, 424.457966650, 2, "  424" + g("45")},  // seven digits kept, not rounded to d
        {1, 0.005, 2, ""},
        {1, -0.009, 2, ""},
        {1, 52.143472, 2, "  52.14"},
        {1, -7.282139, 2, "  -7.28"},
    };
    for (const T_Case& c : kCases) EXPECT_EQ(sRealText(c.iType, c.v, c.d), c.sWant) << c.iType << " " << c.v;
}

// The base case that the tests alter one field at a time. With S = K = 18000, 30 days and a
// volatility of 0.20 the call is worth 424.457966650. The last price of 424.46 is the next tick
// above, so solving back from it lands close to 20 percent.
T_TheoInputs tGolden() {
    T_TheoInputs t;
    t.dDaysToExpiry = 30;
    t.lVolatility = 2000;  // 0.20
    t.lLast = 42446;
    t.iPriceDecimals = 2;
    t.dwStrike = 18000;
    t.iStrikeDecimals = 0;
    t.dUnderlying = 18000;
    t.cLetter = 'C';
    return t;
}

TEST(OptionTickTheoreticals, TheGoldenCallAndAnyZeroInput) {
    N_OptionPricing::T_OptionTheoreticals r;
    vComputeTheoreticals(tGolden(), r);
    EXPECT_NEAR(r.dTheoValue, 424.457966650, 1e-6);
    EXPECT_NEAR(r.dDelta, 52.143472, 1e-5);
    // The tolerance is wider than for the value, because the volatility is solved from the rounded
    // 424.46 and not from the exact price.
    EXPECT_NEAR(r.dImpliedVol, 20.0, 0.01);
    for (int i = 0; i < 6; ++i) {
        T_TheoInputs t = tGolden();
        switch (i) {
            case 0: t.dDaysToExpiry = 0; break;
            case 1: t.lVolatility = 0; break;
            case 2: t.lLast = 0; break;
            case 3: t.dwStrike = 0; break;
            case 4: t.dUnderlying = 0; break;
            // A negative volatility counts as missing, just like zero.
            default: t.lVolatility = -5; break;
        }
        N_OptionPricing::T_OptionTheoreticals z;
        // The 99 shows that the results are reset to zero when an input is missing, not merely
        // left unset.
        z.dTheoValue = 99;
        vComputeTheoreticals(t, z);
        EXPECT_EQ(z.dTheoValue, 0) << i;
        EXPECT_EQ(z.dDelta, 0) << i;
        EXPECT_EQ(z.dImpliedVol, 0) << i;
    }
}

TEST(OptionTickTheoreticals, ArgumentsAreBoundByMeaning) {
    // S != K and T, r and sigma all different: a swap shows.
    T_TheoInputs t = tGolden();
    t.dUnderlying = 17500;
    t.dwStrike = 182000;  // 18200.0
    t.iStrikeDecimals = 1;
    t.dDaysToExpiry = 73;
    // A three-digit field is scaled by 1000, so 350 means 0.35, whereas the base case's 2000 is
    // divided by 10000.
    t.lVolatility = 350;  // 0.35
    t.cLetter = 'P';
    N_OptionPricing::T_OptionTheoreticals r;
    vComputeTheoreticals(t, r);
    // Priced straight from the model: 73 days are 0.2 of a year, and the strike enters as 18200
    // after its one decimal is taken off.
    const double dWant = N_OptionPricing::dBlackScholesPrice(17500, 18200, 73 / 365.0, 'P', kRate, 0.35);
    EXPECT_NEAR(r.dTheoValue, dWant, 1e-9);
    // A put's delta is below zero, so this also shows that the letter P gets as far as the delta.
    EXPECT_LT(r.dDelta, 0);
}

// The cursor line's time is the market's clock of the tick, whatever zone
// the machine runs in: 01:00:41 UTC is 09:00:41 in Taipei, 16:05 UTC the
// next Taipei day's 00:05; a seconds-of-day time has no date.
TEST(OptionTickTimes, KernelStampsReadByTheTaipeiClock) {
    struct T_Case {
        int32_t lTime;
        int iMonth, iDay, h, m, s;
    } kCases[] = {{1798419641, 12, 28, 9, 0, 41}, {1798473900, 12, 29, 0, 5, 0}, {32441, 0, 0, 9, 0, 41}};
    // The zone is copied before it is changed, since setenv may invalidate the text that getenv
    // pointed to. Afterwards the pointer serves only to tell whether the variable had been set.
    const char* pszZone = std::getenv("TZ");
    const std::string sZone = pszZone ? pszZone : "";
    for (const char* pszTry : {"UTC0", "EST5"}) {
        setenv("TZ", pszTry, 1);
        // The C library takes up a changed TZ through tzset. Both zones must give the same result:
        // one at UTC, the other five hours behind it.
        tzset();
        for (const T_Case& c : kCases) {
            // Preset to -1 so that the month and day of 0 expected for a seconds-of-day time are
            // seen to be written. That time is 32441 = 9 * 3600 + 41, or 09:00:41.
            int iMonth = -1, iDay = -1, h = -1, m = -1, s = -1;
            vOptionTickTime(c.lTime, iMonth, iDay, h, m, s);
            // The extra parentheses keep the macro from splitting its arguments at the commas
            // inside the braces.
            EXPECT_EQ((std::vector<int>{iMonth, iDay, h, m, s}), (std::vector<int>{c.iMonth, c.iDay, c.h, c.m, c.s}))
                << c.lTime << " in " << pszTry;
        }
    }
    // The zone belongs to the whole process, so it is put back for the tests that follow, or
    // removed if there was none.
    if (pszZone) setenv("TZ", sZone.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

// A counter that has started again from a low value counts as past a due time near the top. The
// rule has an edge: for a due time of 0xF0000000, 0x0FFFFFFF is due and 0x10000000 is not. Testing
// the sign of the difference would not do, since 0x1FFFFFFF and 0x20000000 are both positive.
TEST(OptionTickChartTimers, DueAtOrAfterAndAcrossTheWrap) {
    struct T_Case {
        uint32_t dwNow, dwDue;
        bool bDue;
    } kCases[] = {{1000, 1000, true},          {999, 1000, false},        {0xFFFFFFF0u, 0xFFFFFFFFu, false},
                  {5, 0xFFFFFFF0u, true},       {0x0FFFFFFFu, 0xF0000000u, true}, {0x10000000u, 0xF0000000u, false},
                  {0xFFFFFFFFu, 0xFFFFFFFEu, true}};
    for (const T_Case& c : kCases)
        EXPECT_EQ(C_OptionTickChartScreen::bDue(c.dwNow, c.dwDue), c.bDue) << std::hex << c.dwNow << " " << c.dwDue;
}

// ---- the screen over the fake options kernel ----------------------------------------

class OptionTickChart : public OptionQuoteTable {
protected:
    void SetUp() override {
        OptionQuoteTable::SetUp();
        g_tConfig.bQuoControl = false;
        // Four calls come first, then their four puts. The paging test counts on this order, and
        // the entry test on the total of eight keys.
        for (uint32_t s : {17800u, 18000u, 18200u, 18400u}) m_kernel.vKey(s, 'C');
        for (uint32_t s : {17800u, 18000u, 18200u, 18400u}) m_kernel.vKey(s, 'P');
        T_Record& c = m_kernel.rOption(18000, 'C');
        C_FakeOptionKernel::vField(c, 1, 30);
        vPut32(c, 188, 2000);
        // Reference 400.00 and last 424.46, so the panel test expects a change of 24.46. The days
        // and the volatility set above match the base case of the theoretical values.
        C_FakeOptionKernel::vField(c, 7, 40000);
        C_FakeOptionKernel::vField(c, 9, 42446);
        m_nav.rActive().m_iListType = 4;
        // The window's quote-screen record, which the quote main screen writes first.
        C_ReadWrite_SCREEN rec;
        // A failed assertion in SetUp keeps the test body from running, so no screen is entered
        // without this record.
        ASSERT_TRUE(rec.bSaveSetting());
    }
    void TearDown() override {
        g_tConfig.bQuoControl = false;
        OptionQuoteTable::TearDown();
    }
    static int iKey(const char* psz) { return iKeyNameToCodeSafe(psz); }
    // Opening the file truncates it, so a null key leaves an empty file: present, but too short to
    // hold a key.
    void vComboFile(const T_StockInfoKeys* pKey) {
        const std::string s = N_Platform::sNativePath(sTaskFile(kComboKeyFile));
        std::ofstream f(s, std::ios::binary);
        if (pKey) f.write(reinterpret_cast<const char*>(pKey->abyKey), sizeof pKey->abyKey);
    }
    // Route, product and month without a strike or a call/put letter, which the entry must then
    // find elsewhere.
    static T_StockInfoKeys tFutures() {
        T_StockInfoKeys k;
        k.vSetNew(kRoute, kProduct, kMonth);
        return k;
    }
};

// Entry splits the contract in two. The full option key goes to the screen and to the navigator's
// second key, while the navigator's current key keeps just month, product and route, with a strike
// of 0.
TEST_F(OptionTickChart, AnOptionContractMovesTheProductAndMonthIntoTheNavigator) {
    m_nav.m_CurStock.tKey = tOpt(18000, 'C');
    C_OptionTickChartScreen s;
    ASSERT_TRUE(s.bInit(&m_nav));
    EXPECT_TRUE(s.m_tOptionKey == tOpt(18000, 'C'));
    EXPECT_TRUE(m_nav.m_tSecondKey == tOpt(18000, 'C'));
    const T_StockInfoKeys& n = m_nav.m_CurStock.tKey;
    EXPECT_EQ(n.abyKey[0], kMonth);
    EXPECT_EQ(n.wIndex(), kProduct);
    EXPECT_EQ(n.abyKey[3], kRoute);
    EXPECT_EQ(n.dwValue4(), 0u);
    EXPECT_EQ(s.m_vKeys.size(), 8u);
    // The next entry resolves through the navigator's option key.
    C_OptionTickChartScreen t;
    ASSERT_TRUE(t.bInit(&m_nav));
    EXPECT_TRUE(t.m_tOptionKey == tOpt(18000, 'C'));
}

TEST_F(OptionTickChart, AFuturesContractWithoutStrikeTakesItFromComboKeyOrFails) {
    m_nav.m_CurStock.tKey = tFutures();
    // Cleared so that the navigator has no option key to offer and ComboKey.DAT is the one source
    // left.
    m_nav.m_tSecondKey.vClear();
    std::filesystem::remove(N_Platform::sNativePath(sTaskFile(kComboKeyFile)));
    EXPECT_EQ(iOptionTickChart(&m_nav), 431);  // no file: back to 431 at once
    const T_StockInfoKeys k = tOpt(18200, 'P');
    vComboFile(&k);
    C_OptionTickChartScreen s;
    ASSERT_TRUE(s.bInit(&m_nav));
    EXPECT_TRUE(s.m_tOptionKey == k);
    // A short file is no key.
    vComboFile(nullptr);
    C_OptionTickChartScreen t;
    EXPECT_FALSE(t.bInit(&m_nav));
}

// The comma switches to the other side and the period goes to the put, so a period on a put
// changes nothing and returns -1. A change returns 433, this screen's own number, with the new
// contract waiting in the navigator's second key at the same strike. Byte 8 of the key is the
// call/put letter.
TEST_F(OptionTickChart, CommaAndPeriodChooseTheSideOfTheStrike) {
    struct T_Case {
        char cNow;
        int iKey;
        int iWant;
        char cAfter;
    } kCases[] = {{'C', ',', 433, 'P'}, {'P', ',', 433, 'C'}, {'P', '.', -1, 'P'}, {'C', '.', 433, 'P'}};
    for (const T_Case& c : kCases) {
        m_nav.m_CurStock.tKey = tOpt(18000, c.cNow);
        C_OptionTickChartScreen s;
        ASSERT_TRUE(s.bInit(&m_nav));
        EXPECT_EQ(s.iHandleKey(c.iKey), c.iWant) << c.cNow << char(c.iKey);
        EXPECT_EQ(m_nav.m_tSecondKey.abyKey[8], c.cAfter) << c.cNow << char(c.iKey);
        EXPECT_EQ(m_nav.m_tSecondKey.dwValue4(), 18000u);
    }
}

TEST_F(OptionTickChart, PageKeysStepThroughTheCallStrikesAndWrap) {
    // Calls first (the options kernel's order) and calls and puts mixed:
    // the b-th call key gives the strike either way.
    for (bool bMixed : {false, true}) {
        if (bMixed) {
            // The key list alone is emptied. The records made in SetUp stay, which is why the keys
            // are added again with false.
            m_kernel.m_vKeys.clear();
            for (uint32_t s : {17800u, 18000u, 18200u, 18400u}) {
                m_kernel.vKey(s, 'C', false);
                m_kernel.vKey(s, 'P', false);
            }
        }
        struct T_Case {
            uint32_t dwFrom;
            const char* pszKey;
            uint32_t dwTo;
        } kCases[] = {{18000, "PGDN", 18200}, {18400, "PGDN", 18000}, {18000, "PGUP", 18400}, {18400, "PGUP", 18200}};
        // Key 0 (17800 C) is not among the keys counted: 18000 is key 1.
        for (const T_Case& c : kCases) {
            // Set anew for each case, because entry takes the strike out of the navigator's
            // current key.
            m_nav.m_CurStock.tKey = tOpt(c.dwFrom, 'C');
            C_OptionTickChartScreen s;
            ASSERT_TRUE(s.bInit(&m_nav));
            // Stepping runs over the calls and wraps among the counted keys: PGDN from 18400 lands
            // on 18000, and PGUP from 18000 on 18400. The new strike is left in the second key, as
            // with the comma.
            EXPECT_EQ(s.iHandleKey(iKey(c.pszKey)), 433) << bMixed << c.dwFrom << c.pszKey;
            EXPECT_EQ(m_nav.m_tSecondKey.dwValue4(), c.dwTo) << bMixed << c.dwFrom << c.pszKey;
        }
    }
    // Without the kernel's keys stepping does nothing.
    m_nav.m_CurStock.tKey = tOpt(18000, 'C');
    // Entry succeeds without the kernel's keys, so the key handler has to cope with having nothing
    // to step through.
    m_kernel.m_bOptionsReady = false;
    C_OptionTickChartScreen s;
    ASSERT_TRUE(s.bInit(&m_nav));
    EXPECT_EQ(s.iHandleKey(iKey("PGDN")), -1);
}

TEST_F(OptionTickChart, TwoDayModeAndTheLowerLinesAreKept) {
    m_nav.m_CurStock.tKey = tOpt(18000, 'C');
    C_OptionTickChartScreen s;
    ASSERT_TRUE(s.bInit(&m_nav));
    EXPECT_FALSE(s.m_bTwoDay);
    EXPECT_EQ(s.iHandleKey(iKey("C_T")), 433);
    s.vSaveSettings();
    // A second screen object, so the mode it shows has come through the stored table and not from
    // memory.
    C_OptionTickChartScreen t;
    t.vLoadSettings();
    EXPECT_TRUE(t.m_bTwoDay);
    C_DataSet ds;
    C_ScreenSetting::bLoadSetting(ds);
    C_DataSetTable* p = ds.pFindTable(kOptionTickTable);
    ASSERT_NE(p, nullptr);
    // The mode is stored as this word, not as a number. Changing the word would make existing
    // settings unreadable as two-day mode.
    EXPECT_EQ(p->tBegin().tGetCell("Tick模式").sGetString(), "雙日Tick");
    EXPECT_EQ(t.iHandleKey(iKey("C_T")), 433);
    EXPECT_FALSE(t.m_bTwoDay);
    // L: 0, 1, ... 5, 0.
    s.m_iLower = 0;
    std::vector<int> v;
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(s.iHandleKey('L'), 433);
        v.push_back(s.m_iLower);
    }
    EXPECT_EQ(v, (std::vector<int>{1, 2, 3, 4, 5, 0}));
}

// A notice counts if it has the expected first field, a numeric code and the key text of another
// contract. It then puts the full key, strike included, into the navigator and returns 433;
// otherwise the answer is -1.
TEST_F(OptionTickChart, ALinkNoticeOfThreeFieldsMovesTheNavigator) {
    m_nav.m_CurStock.tKey = tOpt(18000, 'C');
    C_OptionTickChartScreen s;
    ASSERT_TRUE(s.bInit(&m_nav));
    const std::string sOther = T_StockInfoKeys::sKeyText(tOpt(18200, 'P'));
    EXPECT_EQ(s.iTakeLinkNotice("走勢畫面,433," + sOther), 433);
    EXPECT_TRUE(m_nav.m_CurStock.tKey == tOpt(18200, 'P'));
    // The same commodity again, another first field, a bad code: nothing.
    EXPECT_EQ(s.iTakeLinkNotice("走勢畫面,433," + sOther), -1);
    EXPECT_EQ(s.iTakeLinkNotice("技術分析," + sOther), -1);
    // The contract here is a new one, so the -1 comes from the malformed code and not from the
    // rule about the same commodity.
    EXPECT_EQ(s.iTakeLinkNotice("走勢畫面,4x3," + T_StockInfoKeys::sKeyText(tOpt(17800, 'C'))), -1);
    EXPECT_EQ(s.iTakeLinkNotice("走勢畫面"), -1);
}

TEST_F(OptionTickChart, TheNearFarMarkerAndTheBackFillTimers) {
    m_nav.m_CurStock.tKey = tOpt(18000, 'C');
    // The second start lies 30000 ms short of the counter's end, so that due times can fall beyond
    // the wrap. The unsigned additions below then wrap as the real counter does.
    for (uint32_t dwStart : {1000u, 0xFFFFFFFFu - 30000u}) {
        m_clock.m_dwTick = dwStart;
        C_OptionTickChartScreen s;
        ASSERT_TRUE(s.bInit(&m_nav));
        // The marker is first made equal to the kernel's value, so that raising the value by one
        // is the one change to be found.
        m_nav.m_iNearFarHandle = m_kernel.m_iFuturesValue;
        m_kernel.m_iFuturesValue += 1;
        m_clock.m_dwTick += C_OptionTickChartScreen::kMappingMs - 1;
        // The value has changed already, but it is not looked at until the interval has passed in
        // full.
        EXPECT_FALSE(s.bMappingChanged());
        m_clock.m_dwTick += 1;
        EXPECT_TRUE(s.bMappingChanged()) << dwStart;
        EXPECT_FALSE(s.bMappingChanged());  // remembered
        // Counted from the start again, not from the mapping check, because the two timers run
        // independently from the moment of entry.
        m_clock.m_dwTick = dwStart + C_OptionTickChartScreen::kBackFillMs - 1;
        EXPECT_FALSE(s.bBackFillDue()) << dwStart;
        m_clock.m_dwTick += 1;
        EXPECT_TRUE(s.bBackFillDue()) << dwStart;
        // Reporting the back-fill as due also sets the next due time, so a second question at the
        // same tick gets false. One full interval later it is due again.
        EXPECT_FALSE(s.bBackFillDue());
        m_clock.m_dwTick += C_OptionTickChartScreen::kBackFillMs;
        EXPECT_TRUE(s.bBackFillDue()) << dwStart;
    }
}

TEST_F(OptionTickChart, TheQuoteGridAndTheTheoreticalPanelShowTheContract) {
    m_nav.m_CurStock.tKey = tOpt(18000, 'C');
    C_OptionTickChartScreen s;
    ASSERT_TRUE(s.bInit(&m_nav));
    s.m_iSideMode = 0;
    // The static part is drawn before the panels are refreshed, and the texts are then looked up
    // in the list of what was drawn.
    s.vDrawStatic();
    s.vRefreshPanels(true);
    auto text = [&](const char* pszWhat) {
        for (const auto& d : s.m_vDrawn)
            if (d.sWhat == pszWhat) return d.sText;
        // A marker of its own, so a label that was not drawn can be told from one drawn with an
        // empty text.
        return std::string("<none>");
    };
    EXPECT_EQ(text("成交"), "424" + g("46"));
    // 42446 - 40000 = 2446, which with two decimals is +24.46.
    EXPECT_EQ(text("漲跌"), "+24" + g("46"));
    // S is the navigator's product and month, which the near futures' 18000 stands for.
    EXPECT_NEAR(s.m_tTheo.dImpliedVol, 20.0, 0.01);
    // The computed 424.457966 is cut, not rounded, to 424.45. It is one tick below the last price
    // of 424.46, so showing the last price here by mistake would fail.
    EXPECT_EQ(text("理論價"), "  424" + g("45"));
    EXPECT_EQ(text("Delta值"), "  52.14");
    EXPECT_EQ(text("隱含"), "20" + g("00") + "%");
}

}  // namespace
