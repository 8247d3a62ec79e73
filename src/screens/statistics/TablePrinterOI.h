#pragma once
// The margin trading table's printout: the rows of the current view in
// their display order, one line per stock, with the view's own printed
// layout (which is not always the screen's columns).
#include "screens/statistics/TablePrinter.h"

#include <cstdint>
#include <string>
#include <vector>

class C_CPRN_OI : public C_CPRN {
public:
    // pRows holds nCount rows (the screen's array); vSortIndex is the
    // screen's sort index (copied), empty for the natural order.
    C_CPRN_OI(const char* pszTitle, const T_OIRow* pRows, int iView, int32_t nCount, int32_t iStartDay,
              int32_t iEndDay, int iKind, const std::vector<int32_t>& vSortIndex);
    ~C_CPRN_OI() override;
    void vPrintColumnHeads() override {}
    void vPrint() override;
    void vPrintHeader();
    void vPrintRow(const T_OIRow& r, int32_t p);
    // The printed line of a row at print position p.
    std::string sRowLine(const T_OIRow& r, int32_t p) const;
    std::string sHeaderLine() const;

    int m_iView;
    const T_OIRow* m_pRows;
    int m_iKind;
    std::vector<int32_t> m_vSortIndex;
    std::string m_sTitle;
};

// "0%" for a ratio of 0, else the ratio in per cent with two decimals.
std::string sFormatOIRate(double dRatio);
// The rule line: 54 "─" and a line end.
std::string sOIRuleLine();
