#pragma once
// The window ratios VR (chart id 10), AR (11), BR (12) and CR (13): one line
// per parameter line, each bar's value over a window of n bars that never
// reaches bar 0 (which has no bar before it).
#include "chart/framework/ChartArgs.h"
#include "chart/framework/GridRec.h"
#include "chart/framework/TekChart.h"

#include <string>
#include <vector>

class C_ABCVR_ARGS : public C_AVGLINE_ARGS {
public:
    // pszLabel: " " and the chart name; AR defaults to 26 and 12, BR and CR
    // to 12 and 26, VR to 10 and 30.
    explicit C_ABCVR_ARGS(const char* pszLabel) : C_AVGLINE_ARGS(2, pszLabel, 0) {}
    int iDefaultPeriod(int n) override;
};

class C_ABCVR : public C_TEKCHART {
public:
    C_ABCVR(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, const char* pszName);
    ~C_ABCVR() override;
    bool bOpenSetup(const T_Rect& rRect) override;
    void vCompute(int iFirst) override;
    // The value of bar f over a window of n bars.
    virtual float fValueAt(const std::vector<T_GRID_REC>& v, int f, int n) = 0;
    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }
};

class C_VR : public C_ABCVR {
public:
    C_VR(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    // Rising over falling volume in percent, flat volume half on each side.
    float fValueAt(const std::vector<T_GRID_REC>& v, int f, int n) override;
    const char* pszClassName() const override { return "C_VR"; }

private:
    int m_iVolumeField = 4;
};

class C_AR : public C_ABCVR {
public:
    C_AR(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    float fValueAt(const std::vector<T_GRID_REC>& v, int f, int n) override;
    const char* pszClassName() const override { return "C_AR"; }
};

class C_BR : public C_ABCVR {
public:
    C_BR(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    float fValueAt(const std::vector<T_GRID_REC>& v, int f, int n) override;
    const char* pszClassName() const override { return "C_BR"; }
};

class C_CR : public C_ABCVR {
public:
    C_CR(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    float fValueAt(const std::vector<T_GRID_REC>& v, int f, int n) override;
    const char* pszClassName() const override { return "C_CR"; }
};
