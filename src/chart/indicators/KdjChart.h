#pragma once
// The KDJ charts: KD of an RSV over n bars (9) with a J line, 3D - 2K for
// chart id 24 "KDJ" and 3K - 2D for id 220 "KDJ2". A flat window repeats
// the previous RSV. The range follows all four lines (RSV also when it is
// not drawn); the value axis marks 20, 50 and 80.
#include "chart/framework/ChartArgs.h"
#include "chart/framework/TekChart.h"

class C_KDJ : public C_TEKCHART {
public:
    // Lines K smoothing, D smoothing, RSV period and J (no period), and one
    // extra value, the RSV switch: 1 draws the RSV line.
    class C_ARGS : public C_AVGLINE_ARGS {
    public:
        C_ARGS() : C_AVGLINE_ARGS(4, "", 0) { vSetDefaults(); }
        int iDefaultPeriod(int n) override;
        void vSetDefaults() override;
        // The switch is shown on the RSV row: no row of its own.
        int iGetExtraCount() override { return 0; }
        void vRowText(int iRow, char* pszBuffer, size_t uSize) override;
        bool bDrawRsv();
        // '+' and '-' of the panel.
        void vSetDrawRsv(bool bOn);
    };

    enum : int { K = 0, D = 1, RSV = 2, J = 3, SERIES = 4 };

    // bKdj: id 24 "KDJ" (J = 3D - 2K), else id 220 "KDJ2" (J = 3K - 2D).
    C_KDJ(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, bool bKdj);
    ~C_KDJ() override;

    void vRecalcRange(int iFirst, int iCount) override;
    bool bOpenSetup(const T_Rect& rRect) override;
    void vDrawLines() override;
    void vDrawCaptions(int iRecord, int iMode, int iWidth) override;
    // An RSV period below 2 is set to 2 in the vector (and so saved).
    // Throws EXP_CHART_ARGS without the K, D and RSV lines.
    void vCompute(int iFirst) override;
    const char* pszClassName() const override { return "C_KDJ"; }

    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }
    const std::vector<std::string>& rCaptions() const { return m_vsLabels; }
    // The lines drawn and captioned, in caption order.
    std::vector<int> vShownLines() const;

private:
    C_ARGS* pKdjArgs() const { return static_cast<C_ARGS*>(m_pArgs.get()); }
    bool m_bKdj;
};
