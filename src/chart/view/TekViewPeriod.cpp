// The period the user picks by dates: the days of the day charts through the
// date-range dialog, the date texts of week, month and n-day charts through
// the bar picker; the window then shows that range as far as it fits.
#include "chart/view/TekView.h"

#include "chart/framework/TekDoc.h"
#include "display/MessageBoxes.h"
#include "lists/HistoryDateRange.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr const char* kNoHistory = "您所選的日期沒有歷史資料";

// The bar picker's view of the document: its bars and their date texts.
class C_DocBarDates : public I_BarDates {
public:
    explicit C_DocBarDates(const C_TEK_DOC& r) : m_rDoc(r) {}
    int32_t iGetRecordCount() override { return m_rDoc.iGetRecordCount(); }
    std::string sBarTimeText(int32_t iBar) override { return m_rDoc.sGetBarDateText(iBar); }

private:
    const C_TEK_DOC& m_rDoc;
};

int32_t lDayOf(const C_TEK_DOC& d, int iBar) {
    T_GRID_REC r;
    d.pGetRecord(&r, iBar);
    return r.lTime / 86400;
}

// The first n bytes of a and b, letters compared without case: <0, 0, >0.
int iCompareStart(const std::string& a, const std::string& b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const int x = i < a.size() ? std::tolower(static_cast<unsigned char>(a[i])) : 0;
        const int y = i < b.size() ? std::tolower(static_cast<unsigned char>(b[i])) : 0;
        if (x != y) return x < y ? -1 : 1;
        if (x == 0) return 0;
    }
    return 0;
}

}  // namespace

int C_TEK_VIEW::iClassifySection(const std::string& s) {
    if (s == "日  線") return 1;
    if (s == "週  線") return 3;
    if (s == "月  線") return 4;
    if (s.find("日") != std::string::npos) return 2;
    return 0;
}

int C_TEK_VIEW::iFindBarByDateText(const std::string& sText) {
    const int n = m_pDoc ? m_pDoc->iGetRecordCount() : 0;
    int lo = 0, hi = n;
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        const int c = iCompareStart(sText, m_pDoc->sGetBarDateText(mid), sText.size());
        if (c == 0) return mid;
        if (c < 0) hi = mid;
        else lo = mid;
    }
    return lo;
}

bool C_TEK_VIEW::bFindDayRange(int32_t iFrom, int32_t iTo, int& iFirst, int& iLast) {
    const int n = m_pDoc ? m_pDoc->iGetRecordCount() : 0;
    auto noHistory = [&] {
        if (m_fnMessage) m_fnMessage(kNoHistory);
        else vMessageBoxF(18, "%s", kNoHistory);
        return false;
    };
    if (n <= 0) return noHistory();
    bool bFirst = false, bLast = false;
    if (iFrom <= lDayOf(*m_pDoc, 0)) {
        iFirst = 0;
        bFirst = true;
    }
    if (iTo >= lDayOf(*m_pDoc, n - 1)) {
        iLast = n - 1;
        bLast = true;
    }
    int iBefore = -1, iScanned = 0;
    for (int i = n - 1; i >= 0 && !(bFirst && bLast); --i) {
        iScanned = i;
        const int32_t d = lDayOf(*m_pDoc, i);
        if (d < iFrom) break;
        if (!bFirst && d == iFrom) {
            iFirst = i;
            bFirst = true;
        }
        if (!bLast && d == iTo) {
            iLast = i;
            bLast = true;
        }
        if (iBefore < 0 && d < iTo) iBefore = i;
    }
    // Neither day traded: the bars between them, when there are any.
    const int iAfterScan = iScanned + (lDayOf(*m_pDoc, iScanned) < iFrom ? 1 : 0);
    if (!bFirst) iFirst = iAfterScan;
    if (!bLast) iLast = iBefore;
    if (iLast < 0 || iFirst > iLast) return noHistory();
    return true;
}

bool C_TEK_VIEW::bSelectPeriod() {
    if (!m_pDoc || iBoxCount() <= 0) return false;
    const int n = m_pDoc->iGetRecordCount();
    const T_BoxRect& rPlot = rBox(0).m_rcPlot;
    const int P = std::max(rPlot.right - rPlot.left - 2, 1);
    const int iKind = iClassifySection(sDocSection());
    int iFirst = 0, iLast = 0;
    if (iKind >= 2) {
        const std::string sFirst = m_pDoc->sGetBarDateText(0).substr(0, 11);
        const std::string sLast = m_pDoc->sGetBarDateText(std::max(n - 1, 0)).substr(0, 11);
        std::string sFrom, sTo;
        bool bPicked = false;
        if (m_fnPickDateTexts) {
            bPicked = m_fnPickDateTexts(sFirst, sLast, sFrom, sTo);
        } else {
            C_DocBarDates oBars(*m_pDoc);
            bPicked = bPickBarDateRange(oBars, sFrom, sTo);
        }
        if (!bPicked) return false;
        iFirst = iFindBarByDateText(sFrom);
        iLast = iFindBarByDateText(sTo);
    } else {
        if (n <= 0) return false;
        int32_t a = 0, b = 0;
        if (!bRunDateRangeDialog(lDayOf(*m_pDoc, 0), lDayOf(*m_pDoc, n - 1), a, b)) return false;
        int32_t iFrom = std::min(a, b);
        const int32_t iTo = std::max(a, b);
        if (iKind == 0) --iFrom;  // minute bars: from the day before
        if (!bFindDayRange(iFrom, iTo, iFirst, iLast)) return false;
    }
    if (iLast < iFirst) std::swap(iFirst, iLast);
    const int iCount = iLast + 1 - iFirst;
    const int iPixels = std::max((P + 1) / std::max(iCount, 1), 1);
    const int iFit = (P + 1) / iPixels;
    const int iBars = P < iCount ? P : iCount;
    vSetCursor(iFirst);
    vSetWindow(iFirst, iKind >= 2 ? iFit : std::min(iFit, iBars));
    // The cursor again: setting it before the window kept it inside the old one.
    vSetCursor(iFirst);
    return true;
}
