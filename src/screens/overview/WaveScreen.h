#pragma once
// Screen 150, the wave analysis chart (潮汐分析圖): one market's day in
// five-minute bars — the index line over the amount of each bar, and the
// average buy-order, sell-order and trade sizes over the bars of the
// volumes ordered and traded — with a cursor and the tables of its bar.
// The frame code lives in "RT_WAVE.DAT"; the statistics source is the
// market screens' shared setting "F2畫面報價格式".
#include "frame/ScreenHelpers.h"
#include "screens/tick/MarketDetail.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class C_SHUTTLE;
namespace N_Frame {
class C_ScreenFrame;
}

namespace N_Overview {

// The market statistics of one market: its three tick streams read into
// per-tick series, one per row item (the index, the amount, the volumes
// and counts of the current source).
class C_WaveMarketData {
public:
    // The series name of an item in a source (whole market or stocks only).
    static const char* pszSeriesName(E_MarketItem e, bool bWholeMarket);

    // 1 when opened, -1 when the commodity cannot be built.
    int iOpen(const char* pszCode);
    bool bHasNewTicks();
    void vLoadAll();
    bool bLoadSeries(E_MarketItem e);
    void vToFiveMinuteIncrements(std::vector<int32_t>& v) const;
    int32_t iValueAtBar(E_MarketItem e, int k) const;
    int iLastBarWithValue(E_MarketItem e, int n) const;
    // L = ⌈(count − 2) / rows per bar⌉ and the bar count L + 1.
    int iLastBar() const;
    int iBarCount() const { return iLastBar() + 1; }
    void vBackFill(bool bForced);

    bool m_bWholeMarket = false;
    int m_iTicksPerBar = 30;
    int m_iCount = 0;
    std::map<int, std::vector<int32_t>> m_mapSeries;  // by E_MarketItem

private:
    bool bEnsureSource();
    std::string m_sCode;
    bool m_bOpenedWhole = false;
    std::unique_ptr<I_MarketDetailSource> m_pSource;
};

// g_bWaveAnalysisLeft: in the compact TV layout, set after the screen
// returned another screen's code; tests reset it.
void vResetWaveProcessFlags();

class C_WaveScreen {
public:
    static constexpr const char* kStateFile = "RT_WAVE.DAT";
    static constexpr int kBars = 55;

    C_WaveScreen();
    ~C_WaveScreen();
    C_WaveScreen(const C_WaveScreen&) = delete;
    C_WaveScreen& operator=(const C_WaveScreen&) = delete;

    void vReset();
    bool bInit(C_SHUTTLE* pShuttle);
    int iRun();
    void vPeriodicStep();
    // Traces whether the rows are there, when that changes.
    void vTraceFedState();
    void vRefresh();
    // One key: the next screen code, or -1 to stay.
    int iHandleKey(int k);
    // Its groups; each answers kKeyNotTaken for a key not its own.
    int iOnViewKey(int k);
    int iOnScreenKey(int k);
    int iOnServiceKey(int k);
    void vMoveCursor(int k);
    bool bReadSetting(int* piValue);
    bool bWriteSetting(int iValue);
    void vComputeStatistics();
    std::string sMenuText() const;

    // ---- drawing
    void vLayout();
    void vDrawAll();
    void vDrawIndexGrid();
    void vDrawIndexChart();
    void vDrawOrderGrid();
    int iDrawOrderChart();
    int iToggleCursor();
    void vClearTableValues();
    void vDrawTableValues();
    // Horizontal metrics.
    int iTradingBars() const;  // N / 5
    int x0() const;
    int iBarSpacing() const;
    int xBar(int k) const { return x0() + k * iBarSpacing(); }

    C_WaveMarketData m_oData;
    std::unique_ptr<N_Frame::C_ScreenFrame> m_pFrame;
    N_Frame::T_LogoBox m_tLogo;
    C_SHUTTLE* m_pShuttle = nullptr;
    int m_bCompactTv = 0;
    int m_iMarket = 0;
    int m_iCursorBar = 0, m_iLastBarShown = 0;
    int m_bForceRefresh = 1;
    char m_cFrameCode = 15, m_cFrameCodeRead = 15;
    char m_bWholeMarket = 0;
    std::string m_sVersion = "1.0";
    uint32_t m_dwLastBackFill = 0, m_dwNextBackFill = 0;
    int m_iFedTraced = -1;  // 1 when the rows were there at the last trace

    // ---- the derived figures
    int m_iIndexMax = 0, m_iIndexMin = 0, m_iAmountMax = 0, m_iAverageMax = 0, m_iVolumeMax = 0;
    std::array<std::array<int, kBars>, 3> m_aiAverage{};

    // ---- layout
    int m_iBottom = 0;
    float m_fUnit = 0;
    int m_iUpperTop = 0, m_iUpperBottom = 0, m_iLowerTop = 0, m_iLowerBottom = 0;
    int m_iUpperTableTop = 0, m_iUpperTableBottom = 0, m_iLowerTableTop = 0, m_iLowerTableBottom = 0;
    int m_iIndexBandBottom = 0, m_iAmountBandTop = 0, m_iAverageBandBottom = 0, m_iVolumeBandTop = 0;
    int m_iMouseX = 0, m_iMouseY = 0;
};

// The entry of screen code 150: the next screen code, 144 by default.
int iWaveAnalysisScreen(C_SHUTTLE* pShuttle);
void vRegisterWaveAnalysisScreen();

}  // namespace N_Overview
