// The warrant pricing context: the warrant list's texts to a module, the
// day count, the prices of the records (trade, else reference, in single
// precision), the zero rules and a failing calculation.
#include "screens/derivatives/SubsFormulaContext.h"

#include "support/TraceCapture.h"
#include "decode/SecondsCount.h"
#include "screens/derivatives/SubsInfo.h"

#include <gtest/gtest.h>

#include <stdexcept>

using N_SUBS_Formula::BlackScholesModule;
using N_SUBS_Formula::C_SubsFormulaModule;
using N_SUBS_Formula::StandardBarrierModule;
using N_TRANS_SUBS::T_SubsInfo;

namespace {

// Day number of the trade date, 2 January 2026. The expiry 2026/02/01 of tCall() lies 30 days
// after it, which the day counts below rely on.
const int kTradeDay = static_cast<int>(llDaysFromEpoch(2026, 1, 2));

// A ready call on a stock of 105 NT$: strike 100, 30 days, ratio 0.1.
T_SubsInfo tCall() {
    // Every field is a text, as the warrant list keeps it; the context does the parsing. The limit
    // price "0" stands for no cap, so this record gives a plain module.
    T_SubsInfo t;
    t.strID = "700003";
    t.strKind = "C";
    t.strStrike = "100.00";
    t.strRatio = "0.100";
    t.strHisVolatility = "32.50";
    t.strTD1Y = "1.60";
    t.strExerEnd = "2026/02/01";
    t.strLimitPrice = "0";
    return t;
}

TEST(SubsFormulaContext, FactsToAModule) {
    struct T_Case {
        const char* pszWhat;
        void (*pfnEdit)(T_SubsInfo&);
        bool bReady;
        bool bBarrier;
    };
    // Each case changes one field of the ready call, so a refusal can only come from that field.
    // The limit price may be empty or zero, while the rate, the volatility and the ratio must be
    // there and not zero. The date needs exactly three pieces, a real month and day, a year that
    // fits, and a day after the trade date.
    const T_Case kCases[] = {
        {"plain", [](T_SubsInfo&) {}, true, false},
        {"empty limit", [](T_SubsInfo& t) { t.strLimitPrice = ""; }, true, false},
        {"capped", [](T_SubsInfo& t) { t.strLimitPrice = "120.00"; }, true, true},
        {"rate 0", [](T_SubsInfo& t) { t.strTD1Y = "0"; }, false, false},
        {"volatility 0", [](T_SubsInfo& t) { t.strHisVolatility = "0"; }, false, false},
        {"ratio missing", [](T_SubsInfo& t) { t.strRatio = ""; }, false, false},
        {"two pieces", [](T_SubsInfo& t) { t.strExerEnd = "2026/02"; }, false, false},
        {"four pieces", [](T_SubsInfo& t) { t.strExerEnd = "2026/02/01 13"; }, false, false},
        {"month 13", [](T_SubsInfo& t) { t.strExerEnd = "2026/13/01"; }, false, false},
        {"day 0", [](T_SubsInfo& t) { t.strExerEnd = "2026/02/00"; }, false, false},
        {"expiry today", [](T_SubsInfo& t) { t.strExerEnd = "2026/01/02"; }, false, false},
        {"huge year", [](T_SubsInfo& t) { t.strExerEnd = "99999999999999/02/01"; }, false, false},
    };
    for (const T_Case& c : kCases) {
        T_SubsInfo t = tCall();
        c.pfnEdit(t);
        C_SubsFormulaContext ctx;
        // The return value and m_bReady must agree, since later calls go by the flag.
        EXPECT_EQ(ctx.bCreateModule(t, kTradeDay), c.bReady) << c.pszWhat;
        EXPECT_EQ(ctx.m_bReady, c.bReady) << c.pszWhat;
        // A refused record is not promised a module, so the type checks below are for ready ones
        // only.
        if (!c.bReady) continue;
        // The two casts together prove that a cap of 120.00 picks the barrier module and that no
        // cap picks the plain one.
        EXPECT_EQ(dynamic_cast<StandardBarrierModule*>(ctx.m_pModule.pGet()) != nullptr, c.bBarrier) << c.pszWhat;
        EXPECT_EQ(dynamic_cast<BlackScholesModule*>(ctx.m_pModule.pGet()) != nullptr, !c.bBarrier) << c.pszWhat;
    }
}

TEST(SubsFormulaContext, ThirtyDaysAfterTheTradeDayGiveThirty) {
    // The expiry's time of day is 13:30 (see bDaysToExpiry).
    int iDays = 0;
    ASSERT_TRUE(C_SubsFormulaContext::bDaysToExpiry("2026/02/01", kTradeDay, iDays));
    EXPECT_EQ(iDays, 30);
    // Blanks separate the pieces as well as slashes do, and single digits need no leading zero: 3
    // January is 1 day after the trade date.
    ASSERT_TRUE(C_SubsFormulaContext::bDaysToExpiry("2026 1 3", kTradeDay, iDays));
    EXPECT_EQ(iDays, 1);
    C_SubsFormulaContext ctx;
    ASSERT_TRUE(ctx.bCreateModule(tCall(), kTradeDay));
    EXPECT_DOUBLE_EQ(ctx.m_pModule->m_dYears, 30 / 365.0);
    EXPECT_EQ(ctx.m_pModule->m_dStrike, 100.0);
    // The list gives percents, the module takes fractions: "32.50" becomes 0.325 and "1.60"
    // becomes 0.016.
    EXPECT_DOUBLE_EQ(ctx.m_pModule->m_dVolatility, 0.325);
    EXPECT_DOUBLE_EQ(ctx.m_pModule->m_dRate, 0.016);
}

TEST(SubsFormulaContext, LetterFormCodesAreLookedUpByTheirDigits) {
    // The "H-" gives way to "70" and the rest is kept, a final letter included: H-0003 is 70 +
    // 0003. Codes without that prefix, and the empty one, come back unchanged.
    EXPECT_EQ(C_SubsFormulaContext::sLookupCode("H-0003"), "700003");
    EXPECT_EQ(C_SubsFormulaContext::sLookupCode("H-004P"), "70004P");
    EXPECT_EQ(C_SubsFormulaContext::sLookupCode("030001"), "030001");
    EXPECT_EQ(C_SubsFormulaContext::sLookupCode(""), "");
}

TEST(SubsFormulaContext, RecordPricesFallBackToTheReference) {
    struct T_Case {
        // Prices are whole numbers to be shifted by the decimals: 5230 with 2 is 52.3. A trade of
        // 0 means none yet, so the reference is taken. Negative decimals multiply: 5 with -1 is
        // 50.
        int32_t iTrade, iRef, iDecimals;
        float f;
    } kCases[] = {{5230, 5000, 2, 52.3f}, {0, 5230, 2, 52.3f}, {0, 0, 2, 0.0f},
                  {12345, 0, 0, 12345.0f}, {5, 0, -1, 50.0f}, {105000, 0, 3, 105.0f}};
    for (const T_Case& c : kCases)
        EXPECT_EQ(C_SubsFormulaContext::fScaledPrice(c.iTrade, c.iRef, c.iDecimals), c.f)
            << c.iTrade << " " << c.iRef << " " << c.iDecimals;
}

TEST(SubsFormulaContext, ResultsAreThoseOfTheModuleOnTheFloatPrices) {
    C_SubsFormulaContext ctx;
    ASSERT_TRUE(ctx.bCreateModule(tCall(), kTradeDay));
    // S comes from the reference (10530 gives 105.3) because its trade is 0, W from the trade (73
    // gives 0.73).
    const float S = C_SubsFormulaContext::fScaledPrice(0, 10530, 2), W = C_SubsFormulaContext::fScaledPrice(73, 0, 2);
    ASSERT_TRUE(ctx.bRecalculateFrom(S, W));
    BlackScholesModule m;
    // The rate and volatility as the context reads them: percent over 100.
    m.vSetParameters("C", 100, 30, 1.60 / 100.0, 32.50 / 100.0, 0.1, 0);
    m.vCalculate(static_cast<double>(S), static_cast<double>(W));
    // 105.3 has no exact binary form, so the float widened to double differs from the double
    // literal. The exact comparisons below therefore hold only if the context widens the same
    // floats.
    EXPECT_NE(static_cast<double>(S), 105.3) << "S stays single precision";
    EXPECT_EQ(ctx.m_pModule->m_dPrice, m.m_dPrice);
    EXPECT_EQ(ctx.m_pModule->m_dImpliedVol, m.m_dImpliedVol);
    EXPECT_EQ(ctx.m_pModule->m_dDelta, m.m_dDelta);
    EXPECT_EQ(ctx.m_pModule->m_dLeverage, m.m_dLeverage);
    EXPECT_EQ(ctx.sGetMoneyness(), "I");
    // Guards against two modules that agree on zero: (105.3 - 100) times the ratio 0.1 is already
    // 0.53.
    EXPECT_GT(ctx.m_pModule->m_dPrice, 0.5);
}

TEST(SubsFormulaContext, ZeroPrices) {
    C_SubsFormulaContext ctx;
    ASSERT_TRUE(ctx.bCreateModule(tCall(), kTradeDay));
    struct T_Case {
        float S, W;
        bool bResult;
    } kCases[] = {{105.3f, 0.0f, false}, {0.0f, 0.73f, false}, {0.0f, 0.0f, true}};
    for (const T_Case& c : kCases) {
        // Fills the results before each case, so that the zeros checked afterwards come from the
        // reset and not from a fresh module.
        ASSERT_TRUE(ctx.bRecalculateFrom(105.3f, 0.73f));
        ASSERT_NE(ctx.m_pModule->m_dPrice, 0.0);
        // One missing price gives false, but both missing give true; the results are reset in all
        // three cases.
        EXPECT_EQ(ctx.bRecalculateFrom(c.S, c.W), c.bResult) << c.S << " " << c.W;
        EXPECT_EQ(ctx.m_pModule->m_dPrice, 0.0) << "results reset";
        EXPECT_EQ(ctx.m_pModule->m_strMoneyness, "A");
    }
}

TEST(SubsFormulaContext, NotReadyAnswersNothing) {
    C_SubsFormulaContext ctx;
    // No module has been made here, so each call has to stop at the ready flag before it reaches
    // for one.
    EXPECT_FALSE(ctx.bRecalculate());
    EXPECT_FALSE(ctx.bRecalculateFrom(1.0f, 1.0f));
    EXPECT_EQ(ctx.sGetMoneyness(), "");
}

class C_ThrowingModule : public BlackScholesModule {
public:
    void vCalculate(double, double) override {
        // Leaves a half-written result behind before the throw, so the test can tell a reset from
        // a calculation that merely stopped.
        m_dPrice = 9;
        throw std::runtime_error("no");
    }
};

TEST(SubsFormulaContext, AFailingCalculationResetsTheResultsAndIsTraced) {
    C_TraceCapture trace;
    C_SubsFormulaContext ctx;
    ctx.m_pModule.vReset(new C_ThrowingModule);
    // Set by hand because bCreateModule, which would set it, would also put its own module in
    // place.
    ctx.m_bReady = true;
    // The exception must end inside this call; if it came through, the test would fail here.
    ctx.vCalculate(105, 0.7);
    EXPECT_EQ(ctx.m_pModule->m_dPrice, 0.0);
    EXPECT_TRUE(trace.bHasLineStarting("[權證公式] 運算 Exception ["));
}

}  // namespace
