/*
 * Formats and prints broker ranking tables as fixed-width text, one line per rank, between a title
 * block and a closing rule. The strings in m_vTitles drive everything: they are printed as the
 * heading, and sRowPieces compares the same strings to choose the field and format of each column.
 * A caller therefore adds the titles and calls vSetPrintInfo before the print job runs vPrint.
 * Number pieces go through sBrkPrintPiece, which replaces a figure that is too wide instead of
 * truncating it. In half-screen mode each line carries a rank and its mirror from the other end of
 * the list.
 */
#include "broker/BrkStkPrint.h"

#include "broker/BrkFrame.h"
#include "display/LinePrinter.h"
#include "foundation/BugOut.h"

#include <algorithm>

#include <cstdio>

namespace N_BRKBRK {

namespace {

std::string sHalfRule(const char* pszJunction, int iRight) {
    return " " + sBrkRule(25) + pszJunction + sBrkRule(iRight) + "\n";
}

// The first title is followed by one blank and the later ones by three, so "序" and "買張" give "序 買張
// ".
std::string sTitleLine(const std::vector<std::string>& v) {
    std::string s;
    for (size_t i = 0; i < v.size(); ++i) s += v[i] + (i == 0 ? " " : "   ");
    return s;
}

std::string sIntPiece(const char* pszFormat, int i) {
    char sz[20];
    std::snprintf(sz, sizeof sz, pszFormat, i);
    return sz;
}

}  // namespace

std::string sBrkRuleW54() { return sBrkRule(54) + "\n"; }

std::string sBrkPrintPiece(const char* pszFormat, double d) {
    char sz[20];
    const int n = std::snprintf(sz, sizeof sz, pszFormat, d);
    // snprintf returns the length it needed, so 20 or more means the digits did not fit beside the
    // terminator. A truncated figure would read as a smaller amount, hence the marker: 1e19 under
    // "%7.0f" needs 20 characters and gives "過大".
    if (n < 0 || n >= static_cast<int>(sizeof sz)) return "過大";
    return sz;
}

void C_BrkRankPrn::vSetRange(const char* pszTitle, int32_t iStartDay, int32_t iEndDay, int32_t iRowCount,
                             bool bHalfScreen) {
    vSetPrintRange(pszTitle, iStartDay, iEndDay, iRowCount);
    m_bHalfScreen = bHalfScreen;
}

void C_BrkRankPrn::vPrintHeadLine(const std::string& s) {
    vPrinterTextOut("  ");
    vPrinterTextOut(s);
    vPrinterTextOut("\n");
}

void C_BrkRankPrn::vPrintLines(int32_t n, const std::function<std::string(int32_t)>& fnLine) {
    // The end is exclusive and clamped to n, and a negative start becomes 0, so fnLine gets valid
    // indices: a range of 0 to 10 over 4 rows prints 0 to 3. The stop request is tested after a
    // line is out, so a line is not left half printed.
    const int32_t iLast = std::min(m_iLastPrint, n);
    for (int32_t i = std::max(m_iFirstPrint, 0); i < iLast; ++i) {
        vPrinterTextOut(fnLine(i));
        if (bStopRequested()) break;
    }
}

std::string sBrkNamePiece(const std::map<std::string, std::string>* pNames, const std::string& sId,
                          const char* pszNone) {
    std::string sName = pszNone;
    if (pNames) {
        const auto n = pNames->find(sId);
        // An empty stored name counts as no name and leaves pszNone in place.
        if (n != pNames->end() && !n->second.empty()) sName = n->second;
    }
    char sz[64];
    std::snprintf(sz, sizeof sz, " %-16s", sName.c_str());
    return sz;
}

std::string sBrkMoneyPiece(double d) {
    // Zero gets two more leading blanks in place of the unit. Both forms then take 11 columns, 4 +
    // 7 against 2 + 7 and a double-width "萬".
    if (d == 0) return sBrkPrintPiece("    %7.0f", d);
    const std::string p = sBrkPrintPiece("  %7.0f", d);
    return p == "過大" ? p : p + "萬";
}

C_BrkStkPrn::C_BrkStkPrn(const std::vector<std::string>* pRows, const std::map<std::string, T_BrkStkRecord>* pStocks,
                         const std::map<std::string, std::string>* pNames)
    : m_pRows(pRows), m_pStocks(pStocks), m_pNames(pNames) {}

void C_BrkStkPrn::vSetPrintInfo(int32_t iStartDay, int32_t iEndDay, int32_t iRowCount, bool bHalfScreen,
                                const char* pszTitle, const std::string& sBrokerName) {
    // A null title becomes empty. The text is kept in the member first, so the pointer passed to
    // vSetRange stays valid after this call.
    m_sTitle = pszTitle ? pszTitle : "";
    vSetRange(m_sTitle.c_str(), iStartDay, iEndDay, iRowCount, bHalfScreen);
    m_sBrokerName = sBrokerName;
}

void C_BrkStkPrn::vPrintColumnHeads() { vPrintHeadLine("券商名稱: " + sBrkCutBytes(m_sBrokerName, 29)); }

void C_BrkStkPrn::vPrintTitleBlock() {
    if (!m_bHalfScreen) {
        vPrinterTextOut(sBrkRuleW54());
        vPrinterTextOut(" " + sTitleLine(m_vTitles) + " \n");
        vPrinterTextOut(sBrkRuleW54());
        return;
    }
    // Half-screen mode prints the titles twice, once for each side. The left rule is fixed at 25,
    // while the right one follows m_iRightRule, which a derived printer can change.
    vPrinterTextOut(sHalfRule("┬", m_iRightRule));
    vPrinterTextOut(" " + sTitleLine(m_vTitles) + " │" + " " + sTitleLine(m_vTitles) + " \n");
    vPrinterTextOut(sHalfRule("┼", m_iRightRule));
}

std::string C_BrkStkPrn::sRowPieces(const std::string& sStockId, int iRank) const {
    // With no map the iterator is only a placeholder: the test on the next line checks m_pStocks
    // first and returns before the iterator is compared or dereferenced.
    const auto it = m_pStocks ? m_pStocks->find(sStockId) : std::map<std::string, T_BrkStkRecord>::const_iterator{};
    if (!m_pStocks || it == m_pStocks->end()) return std::string();
    const T_BrkStkRecord& r = it->second;
    std::string s;
    char sz[64];
    // The pieces follow the order of m_vTitles, so a title has to match one of these strings
    // exactly, blanks included. Averages and cost that are not above 0 print as a plain 0 in the
    // same width, and dCapital is divided by 10000, so 25000 prints as 2.50.
    for (const std::string& t : m_vTitles) {
        std::string p;
        if (t == "序") {
            std::snprintf(sz, sizeof sz, "%3d", iRank);
            p = sz;
        } else if (t == "股            名") {
            p = sBrkNamePiece(m_pNames, sStockId, "   ");
        } else if (t == "買張") p = sBrkPrintPiece("%7.0f", r.dBuyLots);
        else if (t == "買均") p = r.dBuyAverage > 0 ? sBrkPrintPiece(" %6.2f", r.dBuyAverage) : sIntPiece(" %6d", 0);
        else if (t == "賣張") p = sBrkPrintPiece("%7.0f", r.dSellLots);
        else if (t == "賣均") p = r.dSellAverage > 0 ? sBrkPrintPiece(" %6.2f", r.dSellAverage) : sIntPiece(" %6d", 0);
        else if (t == "差額") p = sBrkPrintPiece(m_pszNetFormat, r.dNetLots);
        else if (t == "庫存成本") p = r.dCost > 0 ? sBrkPrintPiece("     %6.2f", r.dCost) : sIntPiece("     %6d", 0);
        else if (t == "庫存金額") p = sBrkMoneyPiece(r.dNetMoney);
        else if (t == "鎖定率(%)") p = sBrkPrintPiece("      %6.2f", r.dLockRate);
        else if (t == "股本(億)") p = sBrkPrintPiece("    %7.2f", r.dCapital / 10000);
        else if (t == "股數") {
            p = sIntPiece("%7d", static_cast<int>(r.lTradeUnit));
        } else if (t == "幣別") p = "   " + r.sCurrency;
        else {
            // An unknown title yields ten blanks, so the columns after it keep a place on the
            // line.
            std::snprintf(sz, sizeof sz, "    %6s", " ");
            p = sz;
        }
        s += sBrkCutBytes(p, 19);
    }
    return s;
}

void C_BrkStkPrn::vPrint() {
    vPrintTitleBlock();
    // A null row list counts as empty: the title block and the closing rule still print.
    const int32_t n = m_pRows ? static_cast<int32_t>(m_pRows->size()) : 0;
    vPrintLines(n, [&](int32_t i) {
        std::string sLine = sRowPieces((*m_pRows)[static_cast<size_t>(i)], i + 1);
        if (m_bHalfScreen) {
            const int32_t j = n - i - 1;
            iBugOut(0, "i[%d]Total[%d]", static_cast<int>(i), static_cast<int>(j));
            sLine += " │";
            sLine += sRowPieces((*m_pRows)[static_cast<size_t>(j)], n - i);
        }
        return sLine + "\n";
    });
    if (m_bHalfScreen) vPrinterTextOut(sHalfRule("┴", m_iRightRule));
    else vPrinterTextOut(sBrkRuleW54());
}

}  // namespace N_BRKBRK
