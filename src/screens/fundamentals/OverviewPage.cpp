// Page 01/10 of the home page: the company profile, the latest meeting and
// dividends, share capital and the key ratios with their trend.
#include "screens/fundamentals/HomePages.h"

#include "foundation/BugOut.h"
#include "foundation/LittleEndian.h"
#include "fundamentals/BasText.h"
#include "history/RingFile.h"
#include "lists/KindCode.h"
#include "screens/fundamentals/HomePage.h"
#include "screens/fundamentals/HomePageBuffer.h"
#include "screens/fundamentals/HomePageText.h"
#include "screens/fundamentals/RowBlock.h"

#include <cstdio>
#include <cstring>

namespace {

using B = C_BAS_HOMEPAGE_BUFFER;

// A stored text: "NULL" appends nothing, anything else (cut to its field)
// through the profile rule.
void vAppendFieldText(C_ROW_BLOCK& r, const char* p, size_t uSize, int iCell) {
    const std::string s = sHomeFieldText(p, uSize);
    if (bHomeNullText(s)) return;
    N_HomePages::vAppendProfileText(r, s.c_str(), iCell);
}

std::string sOverviewPadded(std::string s) {
    vPadLeft(15, s);
    return s;
}

std::string sOverviewNumber2(double d, const char* pszTail = "") {
    char sz[100];
    vFormatNumber2(sz, sizeof sz, d);
    return sOverviewPadded(std::string(sz) + pszTail);
}

std::string sOverviewNumber3(double d) {
    char sz[100];
    vFormatNumber3(sz, d);
    return sOverviewPadded(sz);
}

std::string sOverviewDate(long long ll) {
    std::string s;
    return bFormatRocDate(static_cast<int32_t>(ll), s) ? s : std::string(" ");
}

// The current and previous figure of a ratio with its trend arrow.
std::string sOverviewTrend(const B& b, int iColumn) {
    const int n = b.uCount(B::CNT_FIN_ANALYSIS);
    if (n <= 0 || iColumn < 0 || !b.pFinAnalysis()) return " ";
    const double dNow = b.pFinAnalysis()[0].ad[iColumn];
    if (bHomeNoValue(dNow)) return " ";
    char szNow[100];
    vFormatNumber2(szNow, sizeof szNow, dNow);
    std::string s = std::string(szNow) + "%";
    if (n > 1 && !bHomeNoValue(b.pFinAnalysis()[1].ad[iColumn])) {
        const double dBefore = b.pFinAnalysis()[1].ad[iColumn];
        char szBefore[100];
        vFormatNumber2(szBefore, sizeof szBefore, dBefore);
        const double dDiff = dNow - dBefore;
        const char* pszForm = dDiff > 0 ? "%s%%↑(%s%%)" : dDiff < 0 ? "%s%%↓(%s%%)" : "%s%% (%s%%) ";
        char sz[260];
        std::snprintf(sz, sizeof sz, pszForm, szNow, szBefore);
        s = sz;
    }
    return sOverviewPadded(s);
}

// The newest non-zero ratio at byte iAt of the last two .OTH records.
std::string sOverviewValuation(const std::string& sCode, int iAt) {
    uint8_t a[2 * C_FILE_OTHER::kRecordSize] = {};
    C_FILE_OTHER f;
    const int n = f.iReadLast(sCode.c_str(), a, 2);
    for (int i = n - 1; i >= 0 && i >= n - 2; --i) {
        const uint32_t u = N_LittleEndian::u32(a + i * C_FILE_OTHER::kRecordSize, iAt);
        if (u != 0) {
            char sz[40];
            std::snprintf(sz, sizeof sz, "%.2f", u / 100.0);
            return sOverviewPadded(sz);
        }
    }
    return " ";
}

std::string sOverviewFigure(const double* p, int iCount, int iColumn, const char* pszTail) {
    if (!p || iCount <= 0 || iColumn < 0 || bHomeNoValue(p[iColumn])) return " ";
    return sOverviewNumber2(p[iColumn], pszTail);
}

}  // namespace

namespace N_HomePages {

void vAppendProfileText(C_ROW_BLOCK& rBlock, const char* psz, int iCell) {
    if (!psz || std::strlen(psz) <= 1) rBlock.vAppendCellText(" ", iCell);
    else rBlock.vAppendCellText(psz, iCell);
}

bool bSetBusinessRows(C_ROW_BLOCK& rBlock, const T_HomePageView& v, const char* pszNote) {
    static const char kBlanks[] = "             ";
    rBlock.vSetCellText("業務比重    :", 11);
    rBlock.vSetCellText(kBlanks, 12);
    rBlock.vSetCellText(kBlanks, 13);
    std::string sNote = pszNote ? std::string(pszNote, strnlen(pszNote, 120)) : std::string();
    // A "NULL" note is no note, as for the other stored texts.
    if (bHomeNullText(sNote)) sNote.clear();
    if (sNote.empty() || v.F <= 0) return true;
    C_CHINESE_ROW_SEPARATER tRows;
    const int n = tRows.iSeparate(static_cast<int16_t>(v.W / v.F - 8), sNote.c_str());
    for (int i = 0; i < n && i < 3; ++i) rBlock.vAppendCellText(tRows.pRows[static_cast<size_t>(i)].c_str(), 11 + i);
    return true;
}

bool bSetProfileTexts(C_ROW_BLOCK& rBlock, const T_HomePageView& v, const char* pszCode) {
    if (!pszCode) return false;
    const B* pBuf = v.pBuffer;
    rBlock.vSetCellText("股票名稱    :", 0);
    vAppendProfileText(rBlock, v.sName.substr(0, 199).c_str(), 0);

    rBlock.vSetCellText("股票代碼    :", 1);
    char szCode[50];
    std::snprintf(szCode, sizeof szCode, "%.19s", pszCode);
    if (!bToDisplayCode(szCode, sizeof szCode, 1)) bConvertLetterCode(szCode, 1);
    vAppendProfileText(rBlock, szCode, 1);

    static const char* const kLabels[] = {"創立日期    :", "會計年度月份:", "董事長      :", "總經理      :",
                                          "電話        :", "",              "中文全名    :", "英文全名    :",
                                          "公司地址    :"};
    for (int k = 0; k < 9; ++k) rBlock.vSetCellText(kLabels[k], 2 + k);
    if (!pBuf) return true;
    const T_BAS_CORBAS& c = pBuf->rCompany();
    const T_BAS_BBSCOR& p = pBuf->rProfile();
    std::string sDate;
    if (bFormatRocDate(p.est_date, sDate)) vAppendProfileText(rBlock, sDate.c_str(), 2);
    char szMonth[16] = " ";
    if (c.acc_mm >= 1 && c.acc_mm <= 12) std::snprintf(szMonth, sizeof szMonth, "%d月", c.acc_mm);
    vAppendProfileText(rBlock, szMonth, 3);
    vAppendFieldText(rBlock, p.pre, sizeof p.pre, 4);
    vAppendFieldText(rBlock, p.gel, sizeof p.gel, 5);
    vAppendFieldText(rBlock, p.tel, sizeof p.tel, 6);
    vAppendFieldText(rBlock, p.fax, sizeof p.fax, 7);
    vAppendFieldText(rBlock, p.nm_c, sizeof p.nm_c, 8);
    vAppendFieldText(rBlock, c.nm_e, sizeof c.nm_e, 9);
    vAppendFieldText(rBlock, p.addr, sizeof p.addr, 10);
    return bSetBusinessRows(rBlock, v, sHomeFieldText(p.note, sizeof p.note).c_str());
}

void vDrawOverview(const T_HomePageView& v) {
    I_HOME_PAINTER& rPaint = rHomePainter();
    const int F = v.F, W = v.W;
    v.vClear();
    if (v.pProfile) v.pProfile->vDraw();
    rPaint.vText((W - 1 - 8 * F) / 2, 0, "公司基本面總覽(合併)", 15, 0);
    // The frame round the profile rows, three pixels wide.
    const int y1 = v.R + 1, y2 = 11 * F + 23;
    rPaint.vLine(0, y1, W - 1, y1, 10, 3);
    rPaint.vLine(W - 1, y1, W - 1, y2, 10, 3);
    rPaint.vLine(W - 1, y2, 0, y2, 10, 3);
    rPaint.vLine(0, y2, 0, y1, 10, 3);

    static const char* const kLeft[] = {"股東大會地點  :", "               ", "股東大會時間  :", "除權日期      :",
                                        "除息日期      :", "盈配(元)      :", "資配(元)      :", "現金股利(元)  :",
                                        "股本(億)      :", "每股淨值(元)  :"};
    static const char* const kRight[] = {"毛利率        :", "營益率        :", "本益比        :", "每股純益(元)  :",
                                         "股價淨值比    :", "負債比率      :", "長期負債權益比:", "股東權益報酬率:"};
    for (int r = 13; r <= 22; ++r) v.vTextAt(0, r * F, kLeft[r - 13], 14);
    for (int r = 15; r <= 22; ++r) v.vTextAt(W / 2, r * F, kRight[r - 15], 14);
    if (!v.pBuffer) return;
    const B& b = *v.pBuffer;
    const int iKind = iHomeDividendKind(b);
    const int xL = 15 * (F / 2), xR = W / 2 + 15 * (F / 2);
    auto fnLeft = [&](int r, const std::string& s, int iColor) {
        if (!s.empty()) v.vTextAt(xL, r * F, s, iColor);
    };
    auto fnRight = [&](int r, const std::string& s) {
        if (!s.empty()) v.vTextAt(xR, r * F, s, 15);
    };

    // The meeting: place on two rows, then date and time.
    const bool bMeeting = b.uCount(B::CNT_FIC_MET) > 0 && b.pFicMet();
    std::string sPlace1 = " ", sPlace2 = " ";
    std::string sWhen = " ";
    if (bMeeting) {
        const T_BAS_FIC_MET& m = b.pFicMet()[0];
        const std::string sPlace = sHomeFieldText(m.meet_place, sizeof m.meet_place);
        if (!sPlace.empty() && !bHomeNullText(sPlace) && F > 0) {
            C_CHINESE_ROW_SEPARATER tRows;
            const int n = tRows.iSeparate(static_cast<int16_t>(W / F - 8), sPlace.c_str());
            sPlace1 = n > 0 ? tRows.pRows[0] : std::string(" ");
            sPlace2 = n > 1 ? tRows.pRows[1] : std::string();
        }
        std::string sDate;
        if (bFormatRocDate(m.meet_date, sDate)) {
            std::string sTime = sHomeFieldText(m.meet_time, sizeof m.meet_time);
            if (sTime == "0") sTime.clear();
            char sz[64];
            std::snprintf(sz, sizeof sz, "%s %s", sDate.c_str(), sTime.c_str());
            sWhen = std::string(sz).substr(0, 19);
        }
    }
    fnLeft(13, sPlace1, 15);
    fnLeft(14, sPlace2, 15);
    fnLeft(15, sWhen, 10);

    // The dividends of the latest dividend year.
    const bool bStock = b.uCount(B::CNT_FIC_DIV) > 0 && b.pFicDiv();
    const bool bCash = b.uCount(B::CNT_FIC_CASH) > 0 && b.pFicCash();
    const bool bStockShown = iKind == 0 || iKind == 2;
    const bool bCashShown = iKind == 1 || iKind == 2;
    auto fnStockFigure = [&](double d) {
        return !bStock || d < 0 || bHomeNoValue(d) ? std::string(" ") : sOverviewNumber3(d);
    };
    if (bStockShown) {
        const T_BAS_FIC_DIV& d = b.pFicDiv()[0];
        fnLeft(16, bStock ? sOverviewDate(llHomeWhole(d.RISU_DATE)) : " ", 10);
        fnLeft(18, fnStockFigure(d.EARN_DIV), 15);
        fnLeft(19, fnStockFigure(d.CAP_DIV), 15);
    }
    if (bCashShown) {
        const T_BAS_FIC_CASH& c = b.pFicCash()[0];
        fnLeft(17, bCash ? sOverviewDate(c.cash_date) : " ", 10);
        fnLeft(20, bCash && !bHomeNoValue(c.cash_div) ? sOverviewNumber3(c.cash_div) : " ", 15);
    }

    // Capital and net worth per share.
    std::string sCapital = " ";
    const int iCapital = iHomeFieldColumn(190);
    if (b.uCount(B::CNT_BLNC_SHEET_IFRS) > 0 && b.pBalanceSheetIfrs() && iCapital >= 0 &&
        !bHomeNoValue(b.pBalanceSheetIfrs()[0].ad[iCapital])) {
        char sz[64];
        std::snprintf(sz, sizeof sz, "%.2f", b.pBalanceSheetIfrs()[0].ad[iCapital] / 100000000.0);
        sCapital = sOverviewPadded(sz);
    }
    fnLeft(21, sCapital, 15);
    const double* pRatios = b.pFinAnalysis() ? b.pFinAnalysis()[0].ad : nullptr;
    const int nRatios = b.uCount(B::CNT_FIN_ANALYSIS);
    fnLeft(22, sOverviewFigure(pRatios, nRatios, iHomeFieldColumn(44), ""), 15);

    // The right column: margins, valuation, earnings and the debt ratios.
    fnRight(15, sOverviewFigure(pRatios, nRatios, iHomeFieldColumn(55), "%"));
    fnRight(16, sOverviewFigure(pRatios, nRatios, iHomeFieldColumn(56), "%"));
    fnRight(17, sOverviewValuation(v.sCode, 2));
    std::string sEps = " ";
    const int iEps = iHomeFieldColumn(211);
    if (b.uCount(B::CNT_INCOME_STAT_IFRS) > 0 && b.pIncomeStatIfrs() && iEps >= 0 &&
        !bHomeNoValue(b.pIncomeStatIfrs()[0].ad[iEps])) {
        char szQ[16];
        std::snprintf(szQ, sizeof szQ, "(%dQ)", b.pIncomeStatIfrs()[0].sYqtr % 10);
        sEps = sOverviewNumber2(b.pIncomeStatIfrs()[0].ad[iEps], szQ);
    }
    fnRight(18, sEps);
    fnRight(19, sOverviewValuation(v.sCode, 14));
    fnRight(20, sOverviewTrend(b, iHomeFieldColumn(46)));
    fnRight(21, sOverviewTrend(b, iHomeFieldColumn(47)));
    fnRight(22, sOverviewFigure(pRatios, nRatios, iHomeFieldColumn(59), "%"));
    // The key figures as shown, for the trace viewer.
    auto fnTrim = [](std::string t) {
        t.erase(0, t.find_first_not_of(' '));
        t.erase(t.find_last_not_of(' ') + 1);
        return t;
    };
    iBugOut(0, "[C_BAS_HOMEPAGE] %s 總覽 股本[%s] 每股純益[%s]", v.sCode.c_str(), fnTrim(sCapital).c_str(),
            fnTrim(sEps).c_str());
}

}  // namespace N_HomePages

bool C_BAS_HOMEPAGE::bFillProfile() {
    std::string sCode = sGetCode();
    if (sCode.empty()) return true;
    if (sCode.back() == ' ') sCode.pop_back();
    bSetProfileTexts(sCode.c_str());
    return true;
}

bool C_BAS_HOMEPAGE::bSetProfileTexts(const char* pszCode) {
    return N_HomePages::bSetProfileTexts(m_tProfile, tView(), pszCode);
}

void C_BAS_HOMEPAGE::vAppendProfileText(const char* psz, int iCell) {
    N_HomePages::vAppendProfileText(m_tProfile, psz, iCell);
}

bool C_BAS_HOMEPAGE::bSetBusinessRows(const char* pszNote) {
    return N_HomePages::bSetBusinessRows(m_tProfile, tView(), pszNote);
}

void C_BAS_HOMEPAGE::vDrawOverviewPage() { N_HomePages::vDrawOverview(tView()); }
