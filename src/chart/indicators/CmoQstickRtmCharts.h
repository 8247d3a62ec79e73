#pragma once
// Three oscillators of one shape, a line per period: CMO (chart id 72, the
// momentum of rises against falls over n changes), QSTICK (id 73, the
// smoothed close less open) and RTM (id 74, 100 x the close over its
// smoothed average).
#include "chart/framework/ChartArgs.h"
#include "chart/framework/TekChart.h"

// The shared shape: 3 lines of the given defaults, a caption entry per line,
// the panel's line limits; CMO and RTM add the "100:1" row.
class C_LINE_OSCILLATOR : public C_TEKCHART {
public:
    class C_ARGS : public C_AVGLINE_ARGS {
    public:
        C_ARGS(const int (&aiPeriods)[5], const char* pszRowName);
        int iDefaultPeriod(int n) override;
        void vRowText(int iRow, char* pszBuffer, size_t uSize) override;

    private:
        int m_aiPeriods[5];
        const char* m_pszRowName;
    };
    C_LINE_OSCILLATOR(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_ARGS* pArgs, const char* pszName,
                      int iChartId, const char* pszCaption, int iMaxLines, bool bScaleRow);
    ~C_LINE_OSCILLATOR() override;
    bool bOpenSetup(const T_Rect& rRect) override;
    void vDrawCaptions(int iRecord, int iMode, int iWidth) override;
    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }

protected:
    // The lines the compute reaches; a vector with fewer lines than series throws.
    int iLines() const;
    int m_iMaxLines;
    bool m_bScaleRow;
};

class C_CMO : public C_LINE_OSCILLATOR {
public:
    C_CMO(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    void vCompute(int iFirst) override;
    const char* pszClassName() const override { return "C_CMO"; }
};

class C_QSTICK : public C_LINE_OSCILLATOR {
public:
    C_QSTICK(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    void vCompute(int iFirst) override;
    const char* pszClassName() const override { return "C_QSTICK"; }
};

class C_POCA : public C_LINE_OSCILLATOR {
public:
    C_POCA(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    void vCompute(int iFirst) override;
    const char* pszClassName() const override { return "C_POCA"; }
};
