#pragma once
// The hidden indicator instances behind the buy and sell marks: four-average,
// volume and KD charts of fixed periods that the chart drawing the marks
// owns, computes, ranges and scales with itself, and reads the series of.
// They never read or write TEK.INI parameters, have no panel and are never
// drawn.
#include "chart/indicators/FourAverageChart.h"
#include "chart/indicators/KdChart.h"
#include "chart/indicators/VolumeChart.h"

// What every instance shares: the margins of the marks, 20 on top and 40 in all.
void vSetBuySellMargins(int& iTopMargin, int& iVertMargins);

// Series 0-3: the averages of the close over a, b, c and d bars; 4 their mean.
template <int a, int b, int c, int d>
class C_GuessBuySel_FOURMAV : public C_FOURMAV {
public:
    C_GuessBuySel_FOURMAV(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
        : C_FOURMAV(pDoc, rSection, new C_ARGS(kPeriods)) {
        vSetBuySellMargins(m_iTopMargin, m_iVertMargins);
        bLoadArgs();
    }
    // Under an empty key name, which no chart writes: always the defaults.
    void bLoadArgs() override { m_pArgs->vSetText(""); }
    void bSaveArgs() override {}
    bool bOpenSetup(const T_Rect&) override { return false; }

private:
    static constexpr int kPeriods[4] = {a, b, c, d};
};

// Series 0: the average of the volume over n bars (running means before).
template <int n>
class C_GuessBuySelV : public C_VOLUME {
public:
    C_GuessBuySelV(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
        : C_VOLUME(pDoc, rSection, new C_ARGS, -1, "VOL") {
        vSetBuySellMargins(m_iTopMargin, m_iVertMargins);
        bLoadArgs();
        vSetSeries(pNewSeriesArray(1), 1);
    }
    void bLoadArgs() override { m_pArgs->vSetText(""); }
    void bSaveArgs() override {}
    bool bOpenSetup(const T_Rect&) override { return false; }

private:
    class C_ARGS : public C_AVGLINE_ARGS {
    public:
        C_ARGS() : C_AVGLINE_ARGS(1, " MV", 0) { vSetDefaults(); }
        int iDefaultPeriod(int i) override { return i == 0 ? n : C_AVGLINE_ARGS::iDefaultPeriod(i); }
    };
};

// Series 0 K, 1 D, 2 RSV of an RSV over r bars smoothed by k and d.
template <int k, int d, int r>
class C_GuessBuySelKD : public C_KD {
public:
    C_GuessBuySelKD(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
        : C_KD(pDoc, rSection, new C_KD::C_ARGS(true, kPeriods, "%3d %s")) {
        vSetBuySellMargins(m_iTopMargin, m_iVertMargins);
        bLoadArgs();
        vBuildCaptions(false);
    }
    void bLoadArgs() override { m_pArgs->vSetText(""); }
    void bSaveArgs() override {}
    bool bOpenSetup(const T_Rect&) override { return false; }

private:
    static constexpr int kPeriods[3] = {k, d, r};
};
