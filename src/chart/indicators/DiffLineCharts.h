#pragma once
// Two difference lines of a short and a long component each: 背離 (chart id
// 18, the difference of two averages of the close) and 乖離 (id 19, the
// difference of two biases of the close), over the base C_DIFF_LINE.
#include "chart/framework/ChartArgs.h"
#include "chart/framework/TekChart.h"

// Two lines (the short periods) and always two extra values (the long ones).
class C_2_IN_1_ARGS : public C_AVGLINE_ARGS {
public:
    explicit C_2_IN_1_ARGS(const char* pszLabel);
    void vSetDefaults() override;
    int iDefaultPeriod(int n) override { return n == 0 ? 6 : 12; }
    int iDefaultExtra(int n) override { return n == 0 ? 26 : 52; }
    void vReadText(std::istream& is) override;
    // The short and long period of group g.
    int iShort(int g) const { return iGetPeriod(g); }
    int iLong(int g);
};

class C_DIFF_LINE : public C_TEKCHART {
public:
    // The panel of the two groups: row 0 the short period of group 0, row 1
    // its long one, rows 2 and 3 group 1; a period typed as "0" gets its value
    // back at the next key.
    class FO_SETUP;

    C_DIFF_LINE(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, int iStride, const char* pszName,
                const char* pszLabel);
    ~C_DIFF_LINE() override;

    void vRecalcRange(int iFirst, int iCount) override;
    bool bOpenSetup(const T_Rect& rRect) override;
    void vDrawLines() override;
    void vDrawCaptions(int iRecord, int iMode, int iWidth) override;
    int iGetLineColour(int n) override;
    void vCompute(int iFirst) override;
    // Widens the range by the visible part of the two difference lines.
    virtual void vWidenByDifferences();
    // Component series c from iFirst with period p.
    virtual void vComputeComponent(int c, int iFirst, int p) = 0;
    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }
    int iStride() const { return m_iStride; }

protected:
    // The caption entries of the two groups, "%d-%d<label>".
    void vBuildCaptions(const char* pszLabel);
    C_2_IN_1_ARGS& rArgs() const { return static_cast<C_2_IN_1_ARGS&>(*m_pArgs); }
    int m_iStride;
};

class C_TWOMAV : public C_DIFF_LINE {
public:
    C_TWOMAV(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    void vComputeComponent(int c, int iFirst, int p) override;
    const char* pszClassName() const override { return "C_TWOMAV"; }
};

class C_TWOBIAS : public C_DIFF_LINE {
public:
    C_TWOBIAS(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    // A bar whose average is 0 stores the no-value marker.
    void vComputeComponent(int c, int iFirst, int p) override;
    const char* pszClassName() const override { return "C_TWOBIAS"; }
};
