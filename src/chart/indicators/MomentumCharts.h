#pragma once
// The momentum chart MTM (chart id 15: the close less the close n bars
// earlier, and its average) and the price oscillator OSC (id 29, on the
// ratio base C_MTM_OSC: 100 x the close over the close n bars earlier, and
// the ratio of the average close to the average m bars earlier).
#include "chart/framework/ChartArgs.h"
#include "chart/framework/TekChart.h"

class C_MTM : public C_TEKCHART {
public:
    // Two lines (line 0 the average, the last line the momentum), or one
    // line and the momentum period as extra value 0 (the bar layout).
    class C_ARGS : public C_AVGLINE_ARGS {
    public:
        C_ARGS() : C_AVGLINE_ARGS(2, "", 0) { vSetDefaults(); }
        int iDefaultPeriod(int) override { return 10; }
        int iDefaultExtra(int) override { return 10; }
        void vRowText(int iRow, char* pszBuffer, size_t uSize) override;
        // '+' of the panel: the bar layout (an extra value) to the line
        // layout and back, the momentum period kept.
        void vSwitchLayout();
    };
    // The panel with '+' switching the bar and the line layout; PgUp and PgDn
    // remove and add the average (line 0).
    class FO_SETUP;

    C_MTM(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    ~C_MTM() override;

    void vRecalcRange(int iFirst, int iCount) override;
    bool bOpenSetup(const T_Rect& rRect) override;
    void vDrawLines() override;
    void vDrawCaptions(int iRecord, int iMode, int iWidth) override;
    int iGetLineColour(int n) override;
    void vCompute(int iFirst) override;
    const char* pszClassName() const override { return "C_MTM"; }
    // Series 0 the momentum, 1 its average.
    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }
    int iMomentumPeriod() const;
    // Rebuilds the caption entries from the parameters.
    void vBuildCaptions();
};

class C_MTM_OSC : public C_TEKCHART {
public:
    class C_ARGS : public C_AVGLINE_ARGS {
    public:
        C_ARGS() : C_AVGLINE_ARGS(2, " MTM", 0) { vSetDefaults(); }
        int iDefaultPeriod(int) override { return 10; }
        void vRowText(int iRow, char* pszBuffer, size_t uSize) override;
    };
    // Option 1: base value 0 and flag 0x10; option 2: the ratio drawn as bars.
    C_MTM_OSC(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, const char* pszName, bool bOption1, bool bOption2);
    ~C_MTM_OSC() override;

    void vRecalcRange(int iFirst, int iCount) override;
    bool bOpenSetup(const T_Rect& rRect) override;
    void vDrawLines() override;
    void vCompute(int iFirst) override;
    const char* pszClassName() const override { return "C_MTM_OSC"; }
    // Series 0 the price ratio, 1 the average ratio, 2 the average close.
    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }
    float fBaseValue() const { return m_fBase; }

protected:
    float m_fBase = 0;
    bool m_bBars = false;
};

class C_OSC : public C_MTM_OSC {
public:
    C_OSC(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    const char* pszClassName() const override { return "C_OSC"; }
};
