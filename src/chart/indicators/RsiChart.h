#pragma once
// The RSI chart (chart id 5): one relative strength line per parameter line
// (6 and 12 bars by default) on the fixed 0-100 scale. The first n - 1 bars
// average the changes so far; from bar n on the gains and losses are
// smoothed with factor 1/n.
#include "chart/framework/ChartArgs.h"
#include "chart/indicators/Oscillator.h"

#include <memory>
#include <vector>

class C_RSI : public C_OSCILLATOR {
public:
    class C_ARGS : public C_AVGLINE_ARGS {
    public:
        C_ARGS() : C_AVGLINE_ARGS(2, " RSI", 0) {}
        int iDefaultPeriod(int n) override;
    };

    // The text is ignored; an empty name is "RSI".
    C_RSI(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, const char* pszIgnored = nullptr,
          const char* pszName = nullptr);
    ~C_RSI() override;

    void vDrawLines() override;
    void vCompute(int iFirst) override;
    const char* pszClassName() const override { return "C_RSI"; }

    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }

private:
    std::unique_ptr<std::vector<float>[]> m_pGains;
    std::unique_ptr<std::vector<float>[]> m_pLosses;
};
