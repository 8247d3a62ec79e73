#pragma once
// The printout of the broker picks ranking on the statistics tables'
// printing base: the broker line of the page header, the title block, one
// line per rank (in half-screen mode the rank and its mirrored partner
// count - i side by side) and the closing rule.
#include "broker/BrokerRecord.h"
#include "screens/statistics/TablePrinter.h"

#include <map>
#include <string>
#include <vector>

#include <functional>

namespace N_BRKBRK {

// The printing base of the broker rankings: the column titles as the grid
// shows them, the half-screen layout, the page header's range and the lines
// of the chosen print range.
class C_BrkRankPrn : public C_CPRN {
public:
    void vAddTitle(const std::string& sTitle) { m_vTitles.push_back(sTitle); }

    std::vector<std::string> m_vTitles;
    bool m_bHalfScreen = true;

protected:
    // The title and range of the page header; all iRowCount rows printed.
    void vSetRange(const char* pszTitle, int32_t iStartDay, int32_t iEndDay, int32_t iRowCount, bool bHalfScreen);
    // The column-head line: two blanks, the text, the line end.
    void vPrintHeadLine(const std::string& s);
    // fnLine of each row of the print range (of n), until a stop is asked.
    void vPrintLines(int32_t n, const std::function<std::string(int32_t)>& fnLine);
};

class C_BrkStkPrn : public C_BrkRankPrn {
public:
    C_BrkStkPrn(const std::vector<std::string>* pRows, const std::map<std::string, T_BrkStkRecord>* pStocks,
                const std::map<std::string, std::string>* pNames);
    void vSetPrintInfo(int32_t iStartDay, int32_t iEndDay, int32_t iRowCount, bool bHalfScreen, const char* pszTitle,
                       const std::string& sBrokerName);

    void vPrintColumnHeads() override;   // the broker line
    void vPrint() override;              // the body
    void vPrintTitleBlock();
    // The pieces of one row ("" for a stock not in the map), without line end.
    std::string sRowPieces(const std::string& sStockId, int iRank) const;

    std::string m_sBrokerName;
    std::string m_sTitle;

protected:
    const char* m_pszNetFormat = " %6.0f";   // "差額"
    int m_iRightRule = 25;                    // "─" after the half-screen rules' junction

private:
    const std::vector<std::string>* m_pRows;
    const std::map<std::string, T_BrkStkRecord>* m_pStocks;
    const std::map<std::string, std::string>* m_pNames;
};

// The printed stock name padded to 16 bytes; pszNone for a stock without one.
std::string sBrkNamePiece(const std::map<std::string, std::string>* pNames, const std::string& sId,
                          const char* pszNone);
// The printed inventory amount: "萬" after a non-zero one.
std::string sBrkMoneyPiece(double d);
// 54 "─" and a line end.
std::string sBrkRuleW54();
// A print piece into 20 bytes, cut at a character boundary; "過大" for a
// number that does not fit.
std::string sBrkPrintPiece(const char* pszFormat, double d);

}  // namespace N_BRKBRK
