#include "lists/HistoryDateRange.h"

#include "foundation/BugOut.h"
#include "foundation/StockInfoKeys.h"
#include "gui/DateRange.h"
#include "history/HisKinds.h"
#include "history/RingFile.h"
#include "kernel/Commodity.h"
#include "lists/KeyInBox.h"

#include <algorithm>
#include <atomic>

namespace {

class C_NoRangeSources : public I_HistoryRangeSources {
public:
    bool bGetPriceVolumeDateRange(const T_CommodityLocator&, int32_t&, int32_t&) override { return false; }
    bool bGetTopDateRange(const std::string&, int32_t&, int32_t&) override { return false; }
};

C_NoRangeSources g_tNoSources;
std::atomic<I_HistoryRangeSources*> g_pSources{nullptr};
std::atomic<PFN_RunDateRange> g_pfnRun{nullptr};

I_HistoryRangeSources& rSources() {
    I_HistoryRangeSources* p = g_pSources.load();
    return p ? *p : g_tNoSources;
}

bool bRunDialog(int32_t iFirst, int32_t iLast, int32_t& iStart, int32_t& iEnd) {
    N_DialogBoxes::C_DateRange d(true);
    d.m_iMinDay = iFirst;
    d.m_iMaxDay = iLast;
    if (!d.bDoModal()) return false;
    iStart = d.m_iStartDay;
    iEnd = d.m_iEndDay;
    return true;
}

// Readers never create a history file.
template <class F>
bool bFirstLast(F& f, bool bOpened, int32_t& iFirst, int32_t& iLast) {
    int a = 0, b = 0;
    if (!bOpened || f.m_iRecordCount == 0 || !f.bGetFirstLastDate(a, b)) return false;
    iFirst = a;
    iLast = b;
    return true;
}

using C = T_RangeCommodity;

bool bDayRange(const C& c, int32_t& iFirst, int32_t& iLast) {
    if (c.bFutures) {
        KIV::TFEHisFile f(true);
        f.m_bExistingOnly = true;
        return bFirstLast(f, f.bOpenFuture(c.tKey), iFirst, iLast);
    }
    if (c.bFloat) {
        KIV::DayFloatHisFile f(true);
        f.m_bExistingOnly = true;
        return bFirstLast(f, f.bOpen(c.sCode.c_str(), c.tKey.wMarket()), iFirst, iLast);
    }
    KIV::DayHisFile f(true);
    f.m_bExistingOnly = true;
    return bFirstLast(f, f.bOpen(c.sCode.c_str()), iFirst, iLast);
}

// Minute keys count minutes since 1970: days are whole 1440s.
bool bMinuteRange(const C& c, int32_t& iFirst, int32_t& iLast) {
    int32_t a = 0, b = 0;
    bool bOk = false;
    if (c.bFutures) {
        KIV::MinHisFile f(true);
        f.m_bExistingOnly = true;
        bOk = bFirstLast(f, f.bOpenFuture(c.tKey, true), a, b);
    } else if (c.bFloat) {
        KIV::MinFloatHisFile f(true);
        f.m_bExistingOnly = true;
        bOk = bFirstLast(f, f.bOpen(c.sCode.c_str(), c.tKey.wMarket(), true), a, b);
    } else {
        KIV::MinHisFile f(true);
        f.m_bExistingOnly = true;
        bOk = bFirstLast(f, f.bOpen(c.sCode.c_str(), true), a, b);
    }
    if (!bOk) return false;
    iFirst = a / 1440;
    iLast = b / 1440;
    return true;
}

// A period's record holds its first day and the day after its last.
bool bPeriodRange(const C& c, bool bWeek, int32_t& iFirst, int32_t& iLast) {
    KIV::WMHisFile f(true);
    f.m_bExistingOnly = true;
    if (!f.bOpen(c.sCode.c_str(), bWeek) || f.m_iRecordCount == 0) return false;
    KIV::WMRecord a, b;
    if (f.iRead(0, &a, 1) != 1 || f.iRead(f.m_iRecordCount - 1, &b, 1) != 1) return false;
    iFirst = a.m_sFirstDay;
    iLast = b.m_sEndDay - 1;
    return true;
}

template <class Ring>
bool bRingRange(const C& c, int32_t& iFirst, int32_t& iLast) {
    Ring f;
    int a = 0, b = 0;
    if (!f.bGetLastKeys(c.sCode.c_str(), a, b) || a <= 0 || b <= 0) return false;
    iFirst = a;
    iLast = b;
    return true;
}

}  // namespace

void vSetHistoryRangeSources(I_HistoryRangeSources* p) { g_pSources = p; }

void vTraceHistoryRangeAbsences() {
    I_HistoryRangeSources* p = g_pSources.load();
    if (!p || !p->bOffersPriceVolumeRange())
        iBugOut(0, "[DateRange] not attached: price-volume history dates: its date range is not offered");
    if (!p || !p->bOffersTopRange())
        iBugOut(0, "[DateRange] not attached: broker top-trader files (*.TOP): their date range is not offered");
}

void vSetDateRangeRunner(PFN_RunDateRange pfn) { g_pfnRun = pfn; }

bool bRunDateRangeDialog(int32_t iFirst, int32_t iLast, int32_t& iStart, int32_t& iEnd) {
    PFN_RunDateRange pfn = g_pfnRun.load();
    int32_t s = iStart, e = iEnd;
    if (!(pfn ? pfn : &bRunDialog)(iFirst, iLast, s, e)) return false;
    iStart = s;
    iEnd = e;
    return true;
}

T_RangeCommodity T_RangeCommodity::tOf(const C_Commodity& o) {
    T_RangeCommodity c;
    c.bFound = o.bIsValid();
    c.sCode = o.sGetCode();
    c.tLocator = o.rLocator();
    if (const T_StockInfoKeys* k = o.pGetKey()) c.tKey = *k;
    c.bFutures = (o.bIsTfeFutures() || o.bIsTwiFutures() || o.bIsOption()) && o.pGetKey();
    c.bFloat = o.bIsInternational() || o.bIsIntlDaily();
    c.bIntlDaily = o.bIsIntlDaily();
    c.bEmerging = o.bIsKind112();
    return c;
}

bool bGetHistoryDateRange(int32_t iKind, const T_RangeCommodity& c, int32_t& iFirst, int32_t& iLast) {
    if (!c.bFound) return false;
    switch (iKind) {
    case 0: return bDayRange(c, iFirst, iLast);
    case 1:
        if (c.bEmerging) {
            rKeyInScreen().vShowError(0, "目前不提供興櫃分線資料", 3);
            return false;
        }
        if (c.bFloat && c.bIntlDaily) {
            rKeyInScreen().vShowError(0, "目前不提供國際股原物料分線資料", 3);
            return false;
        }
        return bMinuteRange(c, iFirst, iLast);
    case 2: return bRingRange<C_FILE_OI>(c, iFirst, iLast);
    case 3: return rSources().bGetPriceVolumeDateRange(c.tLocator, iFirst, iLast);
    case 4: return bRingRange<C_FILE_TWF>(c, iFirst, iLast);
    case 5: return bRingRange<C_FILE_GHR>(c, iFirst, iLast);
    case 6: return rSources().bGetTopDateRange(c.sCode, iFirst, iLast);
    case 7: return bPeriodRange(c, false, iFirst, iLast);
    case 8: return bPeriodRange(c, true, iFirst, iLast);
    default: return false;   // no history kind
    }
}

bool bRunHistoryDateRange(int32_t iKind, const C_Commodity& c, int32_t& iStart, int32_t& iEnd) {
    return bRunHistoryDateRange(iKind, T_RangeCommodity::tOf(c), iStart, iEnd);
}

bool bRunHistoryDateRange(int32_t iKind, const T_RangeCommodity& c, int32_t& iStart, int32_t& iEnd) {
    int32_t iFirst = 0, iLast = 0;
    if (!bGetHistoryDateRange(iKind, c, iFirst, iLast)) return false;
    return bRunDateRangeDialog(iFirst, iLast, iStart, iEnd);
}

bool bRunPriceVolumeDateRange(const T_CommodityLocator& t, int32_t& iStart, int32_t& iEnd) {
    int32_t iFirst = 0, iLast = 0;
    if (!rSources().bGetPriceVolumeDateRange(t, iFirst, iLast)) return false;
    return bRunDateRangeDialog(iFirst, iLast, iStart, iEnd);
}

// Sector and index ids read the same price-volume history as any other code.
bool bRunPriceVolumeDateRangeFor(const T_CommodityLocator& t, int32_t& iStart, int32_t& iEnd) {
    return bRunPriceVolumeDateRange(t, iStart, iEnd);
}

// ---- the bar picker ------------------------------------------------------------------

namespace {

constexpr int kEsc = 27, kEnter = 13, kClosing = 0xFC19;
constexpr int32_t kPickRows = 7;

struct T_BarPicker {
    I_BarDates& doc;
    int32_t iCount;
    int x = 0, y = 0, F = 16;

    int32_t iRows() const { return std::min(kPickRows, iCount); }
    int32_t iLastBar() const { return iCount - 1; }
    // Bar iBar starts a week's separator row every seventh place.
    static bool bSkipped(int32_t iBar) { return (iBar + 4) % 7 == 0; }

    // Row r: the bar time of bar p + r in colour 15, on colour 3 for the cursor.
    void vDrawBarDateRow(int32_t p, int32_t r, bool bCursor) {
        I_KeyInScreen& s = rKeyInScreen();
        const int yr = y + r * F;
        s.vFillBar(x, yr, x + 4 * F - 1, yr + F - 1, bCursor ? 3 : 0);
        if (p + r >= 0 && p + r < iCount) s.vDrawText(x, yr, doc.sBarTimeText(p + r), 15);
    }
    void vDrawBarDateRows(int32_t p, int32_t q) {
        for (int32_t r = 0; r < iRows(); ++r) vDrawBarDateRow(p, r, r == q);
    }
    // Places the box (4 full-width characters by 7 rows), saves what lies
    // under it and 4 pixels around into vSaved, blanks and frames it twice.
    void vOpenBarDatePicker(std::vector<uint8_t>& vSaved);
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // the saved area
};

void vFrame(I_KeyInScreen& s, int x1, int y1, int x2, int y2) {
    s.vFillBar(x1, y1, x2, y1, 15);
    s.vFillBar(x1, y2, x2, y2, 15);
    s.vFillBar(x1, y1, x1, y2, 15);
    s.vFillBar(x2, y1, x2, y2, 15);
}

void T_BarPicker::vOpenBarDatePicker(std::vector<uint8_t>& vSaved) {
    I_KeyInScreen& s = rKeyInScreen();
    F = s.iFontSize();
    x = s.iScreenWidth() * 5 / 8 + F / 4;
    y = s.iScreenHeight() / 3 + F * 3 / 2;
    x1 = x - 4, y1 = y - 4, x2 = x + 4 * F + 3, y2 = y + kPickRows * F + 3;
    vSaved.clear();
    const int32_t lSize = s.lImageSize(x1, y1, x2, y2);
    if (lSize > 0) {
        vSaved.assign(static_cast<size_t>(lSize), 0);
        s.vGetImage(x1, y1, x2, y2, vSaved.data());
    }
    s.vFillBar(x1, y1, x2, y2, 0);
    vFrame(s, x1, y1, x2, y2);
    vFrame(s, x1 + 2, y1 + 2, x2 - 2, y2 - 2);
}

// Bar texts are at most 11 characters; a later start swaps with the end.
void vOrderDateTexts(std::string& sStart, std::string& sEnd) {
    sStart.resize(std::min<size_t>(sStart.size(), 11));
    sEnd.resize(std::min<size_t>(sEnd.size(), 11));
    if (sStart > sEnd) std::swap(sStart, sEnd);
}

}  // namespace

bool bPickBarDate(I_BarDates& doc, std::string& sOut, int32_t& p, int32_t& q) {
    T_BarPicker b{doc, doc.iGetRecordCount()};
    if (b.iCount <= 0) return false;
    I_KeyInScreen& s = rKeyInScreen();
    std::vector<uint8_t> vSaved;
    const int iBpp = s.iBytesPerPixel();
    b.vOpenBarDatePicker(vSaved);
    // Fewer bars than rows: the list starts at bar 0 and the cursor stays on a bar.
    const int32_t iTopMax = std::max(0, b.iCount - kPickRows);
    if (p < 0) {
        p = iTopMax;
        q = std::min<int32_t>(6, b.iRows() - 1);
    }
    p = std::min(p, iTopMax);
    q = std::clamp<int32_t>(q, 0, b.iRows() - 1);
    b.vDrawBarDateRows(p, q);
    bool bPicked = false;
    for (;;) {
        const int k = s.iWaitKey();
        if (k == kEnter) {
            sOut = doc.sBarTimeText(p + q);
            bPicked = true;
            break;
        }
        if (k == kEsc || k == kClosing) break;
        switch (k) {
        case 129:
            p = std::max(0, p - kPickRows);
            b.vDrawBarDateRows(p, q);
            break;
        case 130: {
            const int32_t old = p;
            p += kPickRows;
            if (b.iLastBar() < old + 13) p = std::max(0, b.iLastBar() - 6);
            p = std::min(p, iTopMax);
            b.vDrawBarDateRows(p, q);
            break;
        }
        case 131:
            p = iTopMax;
            b.vDrawBarDateRows(p, q);
            q = std::min<int32_t>((p + 4) % 7 == 0 ? 5 : 6, b.iRows() - 1);
            break;
        case 132:
            p = 0;
            b.vDrawBarDateRows(p, q);
            q = 0;
            break;
        case 133:
        case 134:
            do {
                b.vDrawBarDateRow(p, q, false);
                if (p + q <= 0) break;
                if (q > 0) {
                    --q;
                } else {
                    --p;
                    b.vDrawBarDateRows(p, q);
                }
            } while (T_BarPicker::bSkipped(p + q));
            break;
        case 135:
        case 136:
            do {
                b.vDrawBarDateRow(p, q, false);
                if (p + q >= b.iLastBar()) break;
                if (q < b.iRows() - 1) {
                    ++q;
                } else {
                    ++p;
                    b.vDrawBarDateRows(p, q);
                }
            } while (T_BarPicker::bSkipped(p + q));
            break;
        default: break;
        }
        b.vDrawBarDateRow(p, q, true);
    }
    // A display mode changed meanwhile: the saved pixels no longer fit.
    if (!vSaved.empty() && iBpp == s.iBytesPerPixel()) s.vPutImage(b.x1, b.y1, vSaved.data());
    s.vClearStatus();
    return bPicked;
}

bool bPickBarDateRange(I_BarDates& doc, std::string& sStart, std::string& sEnd) {
    int32_t p = -1, q = -1;
    bool bResult = false;
    I_KeyInScreen& s = rKeyInScreen();
    for (;;) {
        s.vShowStatus("設定起始日期");
        if (!bPickBarDate(doc, sStart, p, q)) break;
        s.vShowStatus("設定終止日期");
        if (bPickBarDate(doc, sEnd, p, q)) {
            bResult = true;
            break;
        }
    }
    vOrderDateTexts(sStart, sEnd);
    return bResult;
}
