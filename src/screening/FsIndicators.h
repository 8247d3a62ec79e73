#pragma once
// The indicator objects of a first-generation screening: one per indicator
// requirement and stock, computed once over the loaded bars of one period,
// read by the driver and deleted. Every class fills up to five result lines
// of one float per bar counted from the context's start index; entry
// iCount() - 1 belongs to the latest bar.
#include "formula/firstgen/FsHistoryBars.h"
#include "formula/firstgen/FsRequirements.h"

#include <vector>

constexpr int FS_INDICATOR_LINES = 5;

class C_FS_TekChart {
public:
    C_FS_TekChart(const T_FSRequirement& rRequirement, const T_FSHistoryContext& rContext);
    virtual void vCompute() = 0;
    virtual ~C_FS_TekChart();
    C_FS_TekChart(const C_FS_TekChart&) = delete;
    C_FS_TekChart& operator=(const C_FS_TekChart&) = delete;

    // The ex-rights adjusted bars of the context instead of the plain ones,
    // when the context made them (the factory does it for the price-based
    // technical types).
    void vUseAdjustedBars(const T_FSHistoryContext& rContext);

    int iCount() const { return m_iCount; }
    // Entry i of line k; 0 outside the lines.
    float fValue(int iLine, int i) const;
    const std::vector<float>& aLine(int iLine) const { return m_aLine[iLine]; }

protected:
    // Bar t counted from the start index (t may be negative down to the
    // first bar of the array); callers check bHasBar first.
    const T_FSBar& rBar(int t) const { return m_pBars[m_iStart + t]; }
    bool bHasBar(int t) const { return m_pBars && m_iStart + t >= 0 && t < m_iCount; }
    // Parameter k of the requirement, 0 beyond its count.
    int iParam(int k) const;

    const T_FSRequirement& m_rRequirement;
    int m_iStart = 0;
    int m_iCount = 0;
    const T_FSBar* m_pBars = nullptr;
    std::vector<float> m_aLine[FS_INDICATOR_LINES];
};

// Which field of a bar a series reads.
enum class E_FSField { Close, Open, High, Low, Volume };
float fFSField(const T_FSBar& r, E_FSField e);

// The running mean of one field over the bars 0 .. iCount - 1 of an array
// (mean of the bars so far before n bars, then the n-bar mean by the
// recurrence); a value below 0.001 in size is set to 0 and the recurrence
// goes on from 0 unless bKeepSmall. n < 1 gives zeros.
void vFSRunningMean(const T_FSBar* pBars, int iCount, E_FSField eField, int n, bool bKeepSmall, float* pOut);

#define FS_DECLARE_INDICATOR(NAME)                                                                      \
    class NAME : public C_FS_TekChart {                                                                \
    public:                                                                                            \
        using C_FS_TekChart::C_FS_TekChart;                                                            \
        void vCompute() override;                                                                      \
    }

FS_DECLARE_INDICATOR(C_FS_BASE);
FS_DECLARE_INDICATOR(C_FS_MA);
FS_DECLARE_INDICATOR(C_FS_OPEN_MA);
FS_DECLARE_INDICATOR(C_FS_HIGH_MA);
FS_DECLARE_INDICATOR(C_FS_LOW_MA);
FS_DECLARE_INDICATOR(C_FS_MV);
FS_DECLARE_INDICATOR(C_FS_LC_H);
FS_DECLARE_INDICATOR(C_FS_LC_L);
FS_DECLARE_INDICATOR(C_FS_LC_M);
FS_DECLARE_INDICATOR(C_FS_LC_N);
FS_DECLARE_INDICATOR(C_FS_LC_OPEN_H);
FS_DECLARE_INDICATOR(C_FS_LC_CLOSE_H);
FS_DECLARE_INDICATOR(C_FS_LC_LOW_H);
// The lowest open, close and high (indicator types 36-38).
FS_DECLARE_INDICATOR(C_FS_LC_OPEN_L);
FS_DECLARE_INDICATOR(C_FS_LC_CLOSE_L);
FS_DECLARE_INDICATOR(C_FS_LC_HIGH_L);
FS_DECLARE_INDICATOR(C_FS_WMS);
FS_DECLARE_INDICATOR(C_FS_BIAS);
FS_DECLARE_INDICATOR(C_FS_MTM);
FS_DECLARE_INDICATOR(C_FS_OSC);
FS_DECLARE_INDICATOR(C_FS_TAPI);
FS_DECLARE_INDICATOR(C_FS_TWO_MAV);
FS_DECLARE_INDICATOR(C_FS_TWO_BIAS);
FS_DECLARE_INDICATOR(C_FS_FOUR_MAV);
FS_DECLARE_INDICATOR(C_FS_PSY);
FS_DECLARE_INDICATOR(C_FS_VR);
FS_DECLARE_INDICATOR(C_FS_OBV);
FS_DECLARE_INDICATOR(C_FS_RSI);
FS_DECLARE_INDICATOR(C_FS_KD);
FS_DECLARE_INDICATOR(C_FS_KDJ);
FS_DECLARE_INDICATOR(C_FS_KDJ2);
FS_DECLARE_INDICATOR(C_FS_MACD);
FS_DECLARE_INDICATOR(C_FS_DMI);
FS_DECLARE_INDICATOR(C_FS_SAR);
