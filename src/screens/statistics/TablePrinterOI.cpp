/*
 * Formats and prints the margin trading views as fixed-width text. The constructor hands title,
 * dates and row count to the printing base, whose job then calls vPrint for the body. vPrint walks
 * the chosen positions, turns them into row numbers through the sort index and sends one sRowLine
 * for a position. sHeaderLine and sRowLine switch on the same view number, and their field widths
 * have to agree case by case.
 */
#include "screens/statistics/TablePrinterOI.h"

#include "display/LinePrinter.h"
#include "foundation/StockInfoKeys.h"
#include "screens/statistics/TableOI.h"

#include <cstdio>

namespace {

// a / b; 0 where b is 0.
double dOIPrintRatio(double a, double b) { return b == 0 ? 0.0 : a / b; }

// 16 bytes wide in double-byte text (2 + 12 blanks + 2), the width of the name field in sRowLine.
const char* const kOIHeadName = "股            名";

}  // namespace

// Takes a fraction, not a percentage: 0.1234 gives "12.34%". Exactly zero gives the short "0%",
// while a tiny value such as 0.00001 still prints as "0.00%".
std::string sFormatOIRate(double dRatio) {
    char sz[17] = {};
    if (dRatio == 0) std::snprintf(sz, sizeof sz, "0%%");
    else std::snprintf(sz, sizeof sz, "%.2f%%", dRatio * 100);
    return sz;
}

std::string sOIRuleLine() {
    std::string s;
    // 54 double-width characters span 108 half-width places.
    for (int i = 0; i < 54; ++i) s += "─";
    return s + "\n";
}

// The title is copied into m_sTitle and the base is given a pointer to that copy, so the caller's
// string may go away. The rows are not copied: the array must outlive this object. A null array
// counts as no rows.
C_CPRN_OI::C_CPRN_OI(const char* pszTitle, const T_OIRow* pRows, int iView, int32_t nCount, int32_t iStartDay,
                     int32_t iEndDay, int iKind, const std::vector<int32_t>& vSortIndex)
    : m_iView(iView), m_pRows(pRows), m_iKind(iKind), m_vSortIndex(vSortIndex), m_sTitle(pszTitle ? pszTitle : "") {
    vSetPrintRange(m_sTitle.c_str(), iStartDay, iEndDay, pRows ? nCount : 0);
}

C_CPRN_OI::~C_CPRN_OI() {
    m_vSortIndex.clear();
    // Points into m_sTitle, which is destroyed before the base destructor runs, so it is dropped
    // here.
    m_pszTitle = nullptr;
    m_iRecordCount = m_iFirstPrint = m_iLastPrint = 0;
}

// printf widths count bytes, which match printed places in double-byte text: %10s puts 6 blanks
// before the 4 bytes of 資買. When a width changes here, the same case in sRowLine must change with
// it.
std::string C_CPRN_OI::sHeaderLine() const {
    char sz[200] = {};
    const char* n = kOIHeadName;
    switch (m_iView) {
    case 0:
        std::snprintf(sz, sizeof sz, "%s%10s%10s%10s%10s%10s%10s%12s%10s", n, "資買", "比率", "券買", "比率", "買進",
                      "比率", "成交量", "狀態");
        break;
    case 1:
        std::snprintf(sz, sizeof sz, "%s%10s%10s%10s%10s%10s%10s%12s%10s", n, "資賣", "比率", "券賣", "比率", "賣出",
                      "比率", "成交量", "狀態");
        break;
    case 2:
        std::snprintf(sz, sizeof sz, "%s%10s%10s%10s%8s%10s%10s%10s%8s", n, "資餘額", "資限額", "資餘率", "資增",
                      "券餘額", "券限額", "券餘率", "券增");
        break;
    case 3:
        std::snprintf(sz, sizeof sz, "%s%14s%12s%13s%14s%12s%13s", n, "資餘額", "資增", "增 率", "券餘額", "券增",
                      "增 率");
        break;
    case 4:
        // On paper 券賣 comes before 券買, the reverse of the screen's view 4; the row values follow
        // this header, not the grid.
        std::snprintf(sz, sizeof sz, "%s%8s%8s%8s%8s%8s%8s%8s%8s%10s", n, "資買", "比率", "資賣", "比率", "券賣",
                      "比率", "券買", "比率", "券資比");
        break;
    case 5:
        std::snprintf(sz, sizeof sz, "%s%8s%8s%8s%8s%8s%8s%8s%8s%8s%8s", n, "資買", "資賣", "現償", "資餘", "資增",
                      "券賣", "券買", "現償", "券餘", "券增");
        break;
    case 6:
        std::snprintf(sz, sizeof sz, "%s%10s%10s%10s%10s%10s%10s%10s%12s", n, "券賣", "比率", "資買", "比率",
                      "券資比", "當沖量", "當沖比例", "成交量");
        break;
    case 7:
        std::snprintf(sz, sizeof sz, "%s%10s%10s%10s%10s%10s%10s%10s%10s%10s%10s", n, "前日餘額", "賣出", "還券",
                      "借券餘額", "借券增減", "券賣限額", "融券餘額", "融券增減", "融資餘額", "融資增減");
        break;
    default: break;
    }
    // The seven blanks stand over the rank (5) and the gap of 2 that begin a row.
    return std::string("  ") + "     " + sz + "\n";
}

void C_CPRN_OI::vPrintHeader() {
    vPrinterTextOut(sOIRuleLine());
    vPrinterTextOut(sHeaderLine());
    vPrinterTextOut(sOIRuleLine());
}

// Builds the line in two parts in one buffer: rank and name first, then the view's columns from q
// on. p is the print position, so the rank shown is p + 1 whatever row the sort index picked.
std::string C_CPRN_OI::sRowLine(const T_OIRow& r, int32_t p) const {
    T_CommodityLocator t;
    t.vSetKindCode(static_cast<uint16_t>(m_iKind), r.wCode);
    const std::string sName = t.bIsValid() ? t.sGetName() : std::string();
    const int len = static_cast<int>(sName.size());
    char sz[200] = {};
    int k = 0;
    // A 16-byte name is right-aligned in 18 places, which leaves the usual gap of 2; a name above
    // 18 bytes pushes the columns to the right.
    if (len >= 16) {
        k = std::snprintf(sz, sizeof sz, "%5d%18s", p + 1, sName.c_str());
    } else {
        char szFormat[16] = {}, szBlanks[20] = {};
        // Builds a format for the missing blanks: a 10-byte name gives "%6s", and printing "" with
        // it yields 6 blanks. The prefix is then 5 + 2 + 16 = 23 places.
        std::snprintf(szFormat, sizeof szFormat, "%%%ds", 16 - len);
        std::snprintf(szBlanks, sizeof szBlanks, szFormat, "");
        k = std::snprintf(sz, sizeof sz, "%5d%2s%s%s", p + 1, "", sName.c_str(), szBlanks);
    }
    // snprintf returns the length it wanted, not what it stored, and a negative value on error.
    // Clamping to 199 keeps q inside the buffer and m at 1 or more.
    if (k < 0 || k >= static_cast<int>(sizeof sz)) k = static_cast<int>(sizeof sz) - 1;
    char* q = sz + k;
    const size_t m = sizeof sz - static_cast<size_t>(k);
    using UL = unsigned long;
    // Base of the volume percentages; where it is 0, rate gives "0%" instead of dividing.
    const double dTotal = r.dwTotalVolume;
    auto rate = [&](double a) { return sFormatOIRate(dOIPrintRatio(a, dTotal)); };
    const double dStockOverMoney = dOIPrintRatio(r.dwStockRemain, r.dwMoneyRemain);
    switch (m_iView) {
    case 0:
    case 1: {
        // Views 0 and 1 share one layout and differ just in which pair, buying or selling, is
        // read.
        const int32_t a = m_iView == 0 ? r.lMoneyBuy : r.lMoneySell;
        const int32_t b = m_iView == 0 ? r.lStockBuy : r.lStockSell;
        std::snprintf(q, m, "%10lu%10s%10lu%10s%10lu%10s%12lu%10s\n", UL(uint32_t(a)), rate(a).c_str(),
                      UL(uint32_t(b)), rate(b).c_str(), UL(uint32_t(a + b)), rate(double(a) + b).c_str(),
                      UL(r.dwTotalVolume), r.szMarkText().c_str());
        break;
    }
    case 2:
        // Both balances are measured against the same dwLimit: a balance of 250 with a limit of
        // 1000 prints 25.00%.
        std::snprintf(q, m, "%10lu%10lu%10s%8ld%10lu%10lu%10s%8ld\n", UL(r.dwMoneyRemain), UL(r.dwLimit),
                      sFormatOIRate(dOIPrintRatio(r.dwMoneyRemain, r.dwLimit)).c_str(), long(r.llMoneyIncrease()),
                      UL(r.dwStockRemain), UL(r.dwLimit),
                      sFormatOIRate(dOIPrintRatio(r.dwStockRemain, r.dwLimit)).c_str(), long(r.llStockIncrease()));
        break;
    case 3:
        // These rates come from the row's own methods and do not use the total volume.
        std::snprintf(q, m, "%14lu%12ld%13s%14lu%12ld%13s\n", UL(r.dwMoneyRemain), long(r.llMoneyIncrease()),
                      sFormatOIRate(r.dMoneyIncreaseRate()).c_str(), UL(r.dwStockRemain), long(r.llStockIncrease()),
                      sFormatOIRate(r.dStockIncreaseRate()).c_str());
        break;
    case 4:
        std::snprintf(q, m, "%8lu%8s%8lu%8s%8lu%8s%8lu%8s%10s\n", UL(uint32_t(r.lMoneyBuy)), rate(r.lMoneyBuy).c_str(),
                      UL(uint32_t(r.lMoneySell)), rate(r.lMoneySell).c_str(), UL(uint32_t(r.lStockSell)),
                      rate(r.lStockSell).c_str(), UL(uint32_t(r.lStockBuy)), rate(r.lStockBuy).c_str(),
                      sFormatOIRate(dStockOverMoney).c_str());
        break;
    case 5:
        std::snprintf(q, m, "%8lu%8lu%8lu%8lu%8ld%8lu%8lu%8lu%8lu%8ld\n", UL(uint32_t(r.lMoneyBuy)),
                      UL(uint32_t(r.lMoneySell)), UL(uint32_t(r.lMoneyCash)), UL(r.dwMoneyRemain),
                      long(r.llMoneyIncrease()), UL(uint32_t(r.lStockSell)), UL(uint32_t(r.lStockBuy)),
                      UL(uint32_t(r.lStockCash)), UL(r.dwStockRemain), long(r.llStockIncrease()));
        break;
    case 6:
        std::snprintf(q, m, "%10lu%10s%10lu%10s%10s%10lu%10s%12lu\n", UL(uint32_t(r.lStockSell)),
                      rate(r.lStockSell).c_str(), UL(uint32_t(r.lMoneyBuy)), rate(r.lMoneyBuy).c_str(),
                      sFormatOIRate(dStockOverMoney).c_str(), UL(uint32_t(r.lOffset)), rate(r.lOffset).c_str(),
                      UL(r.dwTotalVolume));
        break;
    case 7: {
        // Each borrowing figure truncated to whole lots first, as the screen's
        // columns take them, so that 借券增減 prints what the table shows.
        auto lots = [](const uint8_t (&a)[8]) { return static_cast<int32_t>(T_OIRow::dGet(a)); };
        const int32_t lPrev = lots(r.abPrevBalance), lRemain = lots(r.abBorrowRemain);
        // With 10.9 before and 12.1 now, the lots are 10 and 12 and the change prints as 2,
        // whereas truncating the difference 1.2 would give 1. The subtraction is done in 64 bits
        // so that it cannot overflow.
        std::snprintf(q, m, "%10lu%10lu%10lu%10lu%10ld%10ld%10lu%10ld%10lu%10ld\n", UL(uint32_t(lPrev)),
                      UL(uint32_t(lots(r.abBorrowSold))), UL(uint32_t(lots(r.abBorrowReturn))), UL(uint32_t(lRemain)),
                      long(int64_t(lRemain) - lPrev), long(lots(r.abBorrowLimit)), UL(r.dwStockRemain),
                      long(r.llStockIncrease()), UL(r.dwMoneyRemain), long(r.llMoneyIncrease()));
        break;
    }
    // The newline is kept for an unknown view, so rank and name still end their line.
    default: std::snprintf(q, m, "\n"); break;
    }
    return sz;
}

void C_CPRN_OI::vPrintRow(const T_OIRow& r, int32_t p) { vPrinterTextOut(sRowLine(r, p)); }

// Stops early on a missing row or a stop request, and prints the closing rule in each of these
// cases.
void C_CPRN_OI::vPrint() {
    vPrintHeader();
    for (int32_t p = m_iFirstPrint; p < m_iLastPrint && m_pRows; ++p) {
        int32_t i = p;
        if (!m_vSortIndex.empty()) {
            // Positions ascend, so once one lies past the sort index the later ones do too, and
            // the loop can end.
            if (p < 0 || p >= static_cast<int32_t>(m_vSortIndex.size())) break;
            i = m_vSortIndex[static_cast<size_t>(p)];
        }
        // Guards the array access for natural positions and for stored row numbers alike.
        if (i < 0 || i >= m_iRecordCount) break;
        vPrintRow(m_pRows[i], p);
        if (bStopRequested()) break;
    }
    vPrinterTextOut(sOIRuleLine());
}
