#pragma once
// The KD chart (chart id 6): the raw stochastic value RSV of each bar over
// n bars (9), its smoothing K (by thirds) and the smoothing D of K, all from
// 50 at bar 0, on the fixed 0-100 scale with the 20, 50 and 80 lines in
// colour 7. The RSV line is drawn while the vector's RSV switch is on.
#include "chart/framework/ChartArgs.h"
#include "chart/indicators/Oscillator.h"

class C_KD : public C_OSCILLATOR {
public:
    // Lines K smoothing, D smoothing, RSV period; with the RSV switch
    // enabled, one trailing value: 1 draws the RSV line.
    class C_ARGS : public C_AVGLINE_ARGS {
    public:
        // aiPeriods: the three default periods in the order K, D, RSV.
        C_ARGS(bool bRsvSwitch, const int (&aiPeriods)[3], const char* pszRowFormat = "%4d %s");
        int iDefaultPeriod(int n) override;
        void vSetDefaults() override;
        int iGetExtraCount() override { return 0; }
        void vRowText(int iRow, char* pszBuffer, size_t uSize) override;
        // The trailing value; 1 when the vector has none.
        bool bDrawRsv() const;
        // '+' and '-' of the panel.
        void vSetDrawRsv(bool bOn);
        bool bRsvSwitchEnabled() const { return m_bRsvSwitch; }

    private:
        bool m_bRsvSwitch;
        int m_aiPeriods[3];
        const char* m_pszRowFormat;
    };

    enum : int { K = 0, D = 1, RSV = 2, SERIES = 3 };
    // The panel with '+' and '-' for the RSV line (RsvPanel.h; KDJ's too).
    class FO_SETUP;

    // The chart of id 6: its own vector with the RSV switch.
    C_KD(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    // The hidden instances: the caller's vector, captions from its three periods.
    C_KD(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_ARGS* pArgs);
    ~C_KD() override;

    bool bOpenSetup(const T_Rect& rRect) override;
    void vDrawLines() override;
    void vDrawCaptions(int iRecord, int iMode, int iWidth) override;
    // An RSV period below 2 is set to 2 in the vector (and so saved).
    void vCompute(int iFirst) override;
    const char* pszClassName() const override { return "C_KD"; }

    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }
    const std::vector<std::string>& rCaptions() const { return m_vsLabels; }
    // The lines drawn and captioned: K and D, and RSV while it is switched on.
    int iShownLines() const;

protected:
    // "%d K  ", "%d D  ", "%d RSV": all with the RSV period for the chart's
    // own captions, else with the periods of lines 0, 1 and 2.
    void vBuildCaptions(bool bOwnCaptions);

private:
    void vInit(bool bOwnCaptions);
    C_ARGS* pKdArgs() const { return static_cast<C_ARGS*>(m_pArgs.get()); }
};
