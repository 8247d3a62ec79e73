// The bull-index columns of the sector stock grids: the moving-average
// grades with their price-unit rounding, the near-high, rise and volume
// tests, the grade filter, the change and composite columns, the day-MACD
// members with their previous-day forms, and the five-minute member.
#include "KindQuoColumnFixture.h"

using namespace N_KindQuoTest;
using N_ApKernel::T_BullIndexCache;
using N_ApKernel::T_DifData;
using N_ApKernel::T_RsvData;
using N_GUI::N_Controls::GRID_NO_COLOR;

namespace {

class KindQuoBullTest : public KindQuoColumnTest {
protected:
    void SetUp() override {
        KindQuoColumnTest::SetUp();
        g_tConfig.bBullIndex = true;
        g_tConfig.bBullIndexSimple = false;
        g_tConfig.bBullIndex5Rank = false;
        N_GUI::N_Controls::rQuoteCellSettings().bBullIndexSimple = false;
        const double x[7] = {0.1, 1, 3, 5, 1.0, 1.5, 0.2};
        std::copy(x, x + 7, g_tConfig.adSecondaryHigh);
        const int32_t k[5] = {85, 0, 95, 85, 3};
        std::copy(k, k + 5, g_tConfig.aiRsvParameter);
        g_tConfig.aiDayDifDm[0] = 12;
        g_tConfig.aiDayDifDm[1] = 24;
        g_tConfig.aiDayDifDm[2] = 9;
        g_tConfig.tDayRsv = {true, 9};
        g_tConfig.iGuessVolRefCount = 100;
    }
    // MA1 .. MA5, 前MA1 .. 前MA5, 前前MA1 .. 前前MA5.
    void vAverages(std::initializer_list<double> ma, std::initializer_list<double> pma = {},
                   std::initializer_list<double> ppma = {}) {
        int k = 0;
        for (double x : ma) vDouble(33 + 3 * k++, x);
        k = 0;
        for (double x : pma) vDouble(34 + 3 * k++, x);
        k = 0;
        for (double x : ppma) vDouble(35 + 3 * k++, x);
    }
    // A day DIF state flat at 10.00 (stored before today): any day above
    // 10.00 turns DIF, the oscillator and the signal up.
    void vFlatDif() {
        T_DifData D;
        D.fEmaShort = D.fEmaLong = 10;
        D.fDif = D.fDifPrev = 0.0005f;
        D.iCount = 100;
        D.iLastTime = kToday - kDay;
        m_rec.mDif["日DIF"] = D;
    }
    // The day DIF lists as of yesterday, flat at 10.00 before it.
    void vFlatVectors() {
        T_BullIndexCache V;
        V.vDif = {0.0005f, 0.0005f, 0.0005f, 0.0005f, 0.0005f};
        V.vEmaShort = V.vEmaLong = {10, 10, 10, 10, 10};
        V.vDm = {0, 0, 0, 0};
        V.iCount = 100;
        V.iLastTime = kToday - kDay;
        m_rec.mVec["日VecDIF"] = V;
    }
    // Stored day bars whose last is yesterday's (close c) or today's.
    void vBars(std::vector<float> vCloses, bool bLastToday = false) {
        T_RsvData r;
        const int32_t n = static_cast<int32_t>(vCloses.size());
        for (int32_t j = 0; j < n; ++j) {
            const float c = vCloses[static_cast<size_t>(j)];
            const int32_t t = kToday - (bLastToday ? n - 1 - j : n - j) * kDay;
            r.vBars.push_back({t, c, c - 50, c, c});
        }
        r.fRsv = 50;
        r.fPrevRsv = 50;
        m_rec.mRsv["日RSV"] = r;
    }
};

TEST_F(KindQuoBullTest, AveragesOfZeroAndThePriceUnitRounding) {
    struct T_Case {
        const char* pszWhat;
        double ma1;
        int32_t P;
        int32_t a收上, a收合, a走上, a走合, a排合, a列合;
    };
    const T_Case cases[] = {
        {"no stored history", 0, 1000, 1, 5, 0, 0, 1, 1},
        // MA1 above its earlier value 0: the rising grade counts 1.
        {"10.004 is 1000 units", 10.004, 1000, 0, 0, 0, 1, 2, 2},
        {"9.9996 is 1000 units", 9.9996, 1000, 0, 0, 0, 1, 2, 2},
        {"one unit above", 9.99, 1000, 1, 5, 0, 1, 2, 2},
    };
    for (const T_Case& c : cases) {
        vAverages({c.ma1, 0, 0, 0, 0}, {0, 0, 0, 0, 0});
        vInt(6, c.P);
        EXPECT_EQ(iValue("收上"), c.a收上) << c.pszWhat;
        EXPECT_EQ(iValue("收合"), c.a收合) << c.pszWhat;
        EXPECT_EQ(iValue("走上"), c.a走上) << c.pszWhat;
        EXPECT_EQ(iValue("走合"), c.a走合) << c.pszWhat;
        EXPECT_EQ(iValue("排合"), c.a排合) << c.pszWhat;
        EXPECT_EQ(iValue("列合"), c.a列合) << c.pszWhat;
    }
    vAverages({9.0, 9.5, 10.0, 10.5, 11});
    EXPECT_EQ(iValue("收合"), 2);   // equal to MA3
    // The composite never falls below 2: order and spread are at least 1.
    vAverages({0, 0, 0, 0, 0});
    vInt(6, 0);
    EXPECT_EQ(iValue("總合"), 2);
    EXPECT_EQ(tCell("總合").strData, "2");
}

TEST_F(KindQuoBullTest, NearHighAndRiseAreStrict) {
    struct T_Case {
        const char* pszTitle;
        int32_t O, H, P, Ref;
        int32_t iValue;
    };
    const T_Case cases[] = {
        // x5 = 1.0: 1 % below the high fails, 0.9 % passes; P = O passes, one tick below fails.
        {"普1", 990, 1000, 990, 980, 0},
        {"普1", 991, 1000, 991, 980, 1},
        {"普1", 992, 1000, 991, 980, 0},
        // rise 3 %: exactly 3 % fails, one tick more passes (x6 = 1.5 near the high).
        {"普3", 1030, 1030, 1030, 1000, 0},
        {"普3", 1031, 1031, 1031, 1000, 1},
        // A zero reference fails both.
        {"普3", 1031, 1031, 1031, 0, 0},
        {"普2", 1031, 1031, 1031, 0, 0},
    };
    for (const T_Case& c : cases) {
        vToday(c.O, c.H, 900, c.P, 0);
        vInt(12, c.Ref);
        EXPECT_EQ(iValue(c.pszTitle), c.iValue) << c.pszTitle << " " << c.P << " " << c.Ref;
    }
}

TEST_F(KindQuoBullTest, SimpleDisplayHidesConditionZerosAndGradeZeros) {
    N_GUI::N_Controls::rQuoteCellSettings().bBullIndexSimple = true;
    vAverages({11, 0, 0, 0, 0});
    vInt(6, 1000);
    EXPECT_EQ(tCell("收上").strData, "");
    EXPECT_EQ(tCell("收上").iTextColorKind, GRID_NO_COLOR);
    EXPECT_EQ(tCell("收合").strData, "");
    vAverages({9, 0, 0, 0, 0});
    EXPECT_EQ(tCell("收上").strData, "1");
    EXPECT_EQ(tCell("收合").strData, "5");
    EXPECT_EQ(tCell("排合").strData, "2");
}

TEST_F(KindQuoBullTest, TrendGradeFilterColourAndChange) {
    g_tConfig.bBullIndex5Rank = true;
    g_tConfig.aiBullIndex5Rank[0] = 2;
    g_tConfig.aiBullIndex5Rank[1] = 1;
    vInt(6, 1100);
    vInt(12, 1050);
    struct T_Case {
        const char* pszWhat;
        double pma1;     // 前MA1: rising today when below 10.00
        double ma1;      // MA1: the price is above it when below 11.00
        double ppma1;    // 前前MA1: yesterday's averages rise when below 9.90
        int32_t iGrade;
        const char* psz小合;
        int32_t iColour;
        const char* psz合變;
    };
    const T_Case cases[] = {
        // Today above all and rising, not aligned: 2; yesterday not rising: 1.
        {"grade 2 after 1", 9.9, 10.0, 10.0, 2, "2", 12, "1"},
        {"grade 1 after 1", 10.1, 10.0, 10.2, 1, "", 0, ""},
        {"grade 0 after 1", 9.9, 11.5, 10.0, 0, "", 0, "-1"},
        {"grade 2 after 2", 9.9, 10.0, 9.8, 2, "2", 15, ""},
    };
    for (const T_Case& c : cases) {
        vAverages({c.ma1, 10.5, 9, 8, 7}, {c.pma1, 10.4, 8.9, 7.9, 6.9}, {c.ppma1, 10.3, 8.8, 7.8, 6.8});
        EXPECT_EQ(iValue("小合"), c.iGrade) << c.pszWhat;
        const T_CellInfo cell = tCell("小合");
        EXPECT_EQ(cell.strData, c.psz小合) << c.pszWhat;
        if (*c.psz小合) EXPECT_EQ(cell.iTextColor, c.iColour) << c.pszWhat;
        else EXPECT_EQ(cell.iTextColorKind, GRID_NO_COLOR) << c.pszWhat;
        EXPECT_EQ(tCell("合變").strData, c.psz合變) << c.pszWhat;
    }
}

TEST_F(KindQuoBullTest, TheTwoDaysBackGradeNeedsFourSumsAndPeriods) {
    g_tConfig.tDayM1 = {true, 5};
    g_tConfig.tDayM2 = {true, 10};
    g_tConfig.tDayM3 = {true, 20};
    g_tConfig.tDayM4 = {true, 60};
    g_tConfig.tDayM5 = {true, 120};
    vInt(15, 1100);
    // Every average at 10.00 two and three days back; 前參考價 11.00 is above them.
    N_ApKernel::T_KBarValues k;
    k.iCount = 200;
    const int32_t N[5] = {5, 10, 20, 60, 120};
    std::vector<int32_t>* v[5] = {&k.vM1, &k.vM2, &k.vM3, &k.vM4, &k.vM5};
    for (int i = 0; i < 5; ++i) *v[i] = {1000 * N[i], 1000 * N[i], 1000 * N[i], 1000 * N[i]};
    m_rec.mMa["MA線"] = k;
    EXPECT_EQ(iValue("前合"), 1);
    for (int i = 0; i < 5; ++i) v[i]->pop_back();
    m_rec.mMa["MA線"] = k;
    EXPECT_EQ(iValue("前合"), 0);
    // An average without a period gives 0, not a division by zero.
    for (int i = 0; i < 5; ++i) v[i]->push_back(1000 * N[i]);
    m_rec.mMa["MA線"] = k;
    g_tConfig.tDayM3 = {false, 0};
    EXPECT_EQ(iValue("前合"), 0);
}

TEST_F(KindQuoBullTest, VolumeRatioIsTruncated) {
    vFlatDif();
    vBars({1000, 1000, 1000});
    vToday(1100, 1100, 1090, 1100, 1050);
    vInt(26, 1000);
    struct T_Case {
        int32_t E;
        int32_t iValue;
    } cases[] = {{1000, 1}, {999, 0}, {0, 0}};
    for (const T_Case& c : cases) {
        vInt(31, c.E);
        EXPECT_EQ(iValue("順上"), c.iValue) << c.E;
    }
    // Every DIF test fails once the day's history is in the record.
    vInt(31, 1000);
    m_rec.mDif["日DIF"].iLastTime = kToday;
    EXPECT_EQ(iValue("順上"), 0);
    EXPECT_EQ(iValue("和上"), 0);
}

TEST_F(KindQuoBullTest, DayMacdMembersColourANewSignalAndTheirPreviousDayForms) {
    vFlatDif();
    vFlatVectors();
    vToday(1100, 1100, 1090, 1100, 1050);
    struct T_Case {
        const char* pszWhat;
        std::vector<float> vCloses;
        bool bLastToday;
        int32_t iPrev;
    };
    const T_Case cases[] = {
        // Yesterday closed below the flat 10.00: no signal then, a new one today.
        {"new today", {1000, 1000}, false, 0},
        {"held since yesterday", {1000, 1100}, false, 1},
        // Today's bar stored: yesterday is the one before it, with three bars or more.
        {"two bars, the last today", {1100, 1100}, true, 0},
        {"three bars, the last today", {1000, 1100, 1100}, true, 1},
    };
    for (const T_Case& c : cases) {
        vBars(c.vCloses, c.bLastToday);
        EXPECT_EQ(iValue("M1"), 1) << c.pszWhat;
        EXPECT_EQ(iValue("昨M1"), c.iPrev) << c.pszWhat;
        EXPECT_EQ(iValue("昨M2"), c.iPrev) << c.pszWhat;
        const T_CellInfo m1 = tCell("M1");
        EXPECT_EQ(m1.strData, "1") << c.pszWhat;
        EXPECT_EQ(m1.iTextColor, c.iPrev ? 15 : 12) << c.pszWhat;
        EXPECT_EQ(tCell("M01").strData, c.iPrev ? "" : "1") << c.pszWhat;
    }
    // Without the day DIF lists there is no previous-day form.
    m_rec.mVec.clear();
    vBars({1000, 1100});
    EXPECT_EQ(iValue("昨M1"), 0);
    EXPECT_EQ(tCell("M01").strData, "1");
}

TEST_F(KindQuoBullTest, FiveMinuteMemberFailsOnATickWithoutTime) {
    g_tConfig.tMinRsv = {true, 9};
    g_tConfig.aiMinDifDm[0] = 12;
    g_tConfig.aiMinDifDm[1] = 24;
    g_tConfig.aiMinDifDm[2] = 9;
    T_DifData D;
    D.fEmaShort = D.fEmaLong = 10;
    D.fDif = D.fDifPrev = 0.0005f;
    D.iCount = 100;
    D.iLastTime = kToday - kDay;
    m_rec.mDif["分DIF"] = D;
    T_RsvData B;
    B.vBars = {{kToday - kDay, 1200, 900, 950, 950}};
    m_rec.mRsv["分RSV"] = B;
    vInt(12, 1000);
    // Rising five-minute bars 10.00, 10.50, 11.00 from 09:00.
    m_row.vecTicks = {{32460, 0, 1000}, {32760, 0, 1050}, {33060, 0, 1100}};
    EXPECT_EQ(iValue("M4"), 1);
    EXPECT_EQ(tCell("M4").strData, "1");
    m_row.vecTicks.insert(m_row.vecTicks.begin() + 1, N_Quote::T_QuoteTick{0, 0, 1040});
    EXPECT_EQ(iValue("M4"), 0);
    EXPECT_EQ(tCell("M4").strData, "");
}

TEST_F(KindQuoBullTest, TheFamilyNeedsItsSwitch) {
    EXPECT_NE(pColumn("收上"), nullptr);
    g_tConfig.bBullIndex = false;
    EXPECT_EQ(pColumn("收上"), nullptr);
    EXPECT_EQ(pColumn("M4"), nullptr);
}

}  // namespace
