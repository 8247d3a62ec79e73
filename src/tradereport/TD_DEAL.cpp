#include "tradereport/TD_DEAL.h"

#include "decode/StockNameLookup.h"
#include "display/DrawApi.h"
#include "display/MessageBoxes.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "foundation/WholeFile.h"
#include "gui/KeyInDialog.h"
#include "gui/QuoteCellPainter.h"
#include "platform/WinPath.h"
#include "shell/AppAccessors.h"
#include "tradereport/TdAccountWatcher.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace N_TradeReport {

namespace {

constexpr size_t kTdDealMaxFileBytes = size_t(64) << 20;
constexpr const char* kTdDealNoData = "尚無成交回報資料";
constexpr const char* kTdDealNoMemory = " 記憶體不足 !!";

std::string sTdDealTrim(const std::string& s) {
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

bool bTdDealIs(const std::string& s, const char* psz) { return sTdDealTrim(s) == psz; }

bool bTdDealChange(const std::string& s) { return bTdDealIs(s, "取消") || bTdDealIs(s, "改量"); }

// A text key of at most 60 bytes.
std::string sTdDealKey(std::string s) {
    if (s.size() > 60) s.resize(60);
    return s;
}

}  // namespace

std::string sTdDealField(const uint8_t* pRecord, int iCode, int iWidth) {
    if (iCode < 0 || iCode >= kTdDealFieldCount) return {};
    const uint8_t* p = pRecord + 2 + 17 * iCode;
    const int w = iWidth >= 1 && iWidth <= 16 ? iWidth : 16;
    std::string s(reinterpret_cast<const char*>(p) + 16 - w, size_t(w));
    const size_t uNul = s.find('\0');
    if (uNul != std::string::npos) s.resize(uNul);
    return s;
}

int64_t llTdDealNumber(const std::string& s) {
    std::string t = s;
    vStripMoneyMarks(t);
    vStripBlanks(t);
    if (t.empty()) return 0;
    char* pEnd = nullptr;
    errno = 0;
    const long long ll = std::strtoll(t.c_str(), &pEnd, 10);
    if (errno != 0 || pEnd == t.c_str() || *pEnd != '\0') return 0;
    return ll;
}

double dTdDealAmount(const std::string& s) {
    std::string t = s;
    vStripMoneyMarks(t);
    vStripBlanks(t);
    if (t.empty()) return 0;
    char* pEnd = nullptr;
    const double d = std::strtod(t.c_str(), &pEnd);
    if (pEnd == t.c_str() || *pEnd != '\0' || !std::isfinite(d)) return 0;
    return d;
}

bool bTdValidTime(const std::string& s) {
    const std::string t = sTdDealTrim(s);
    if (t.size() != 8 || t[2] != ':' || t[5] != ':') return false;
    for (int i : {0, 1, 3, 4, 6, 7})
        if (t[size_t(i)] < '0' || t[size_t(i)] > '9') return false;
    const int h = (t[0] - '0') * 10 + t[1] - '0', m = (t[3] - '0') * 10 + t[4] - '0', sec = (t[6] - '0') * 10 + t[7] - '0';
    return h < 24 && m < 60 && sec < 60;
}

int64_t llTdFeeOf(double dAmount, float fRate) {
    const double d = std::fabs(dAmount) * double(fRate);
    if (!std::isfinite(d) || d > 9e18) return 0;
    return std::llround(d);
}

std::string sTdRateText(float fRate) {
    char sz[64];
    std::snprintf(sz, sizeof sz, "%f", double(fRate));
    std::string s = sz;
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return s;
}

int& rTdTitleMode() {
    static int s_iMode = 4;
    return s_iMode;
}

std::string sTdTitleTail(int iTitleMode, int iDisplayMode) {
    std::string s;
    if (iTitleMode == 0) s = "(依股票揭示";
    else if (iTitleMode == 1) s = "(依委託號揭示";
    else if (iTitleMode == 4) s = "(依內定格式揭示";
    if (iDisplayMode == 1) s += "\\分價明細)";
    else if (iDisplayMode == 0) s += "\\分筆明細)";
    else s += ")";
    return s;
}

// ---- the program's live prices

namespace {

class C_ProgramTdLivePrices : public I_TdLivePrices {
public:
    bool bFind(const std::string& sCode, T_CommodityLocator& t) override {
        const std::string s = sTdDealTrim(sCode);
        if (s.empty()) return false;
        const int32_t iKind = iGetStockKindByCode(s.c_str());
        if (iKind < 0) return false;
        t = T_CommodityLocator(static_cast<uint16_t>(iKind), s.c_str());
        return iRowOf(t) >= 0;
    }
    int32_t iPrice(const T_CommodityLocator& t) override {
        const int iRow = iRowOf(t);
        const uint8_t* p = iRow >= 0 && !t.bIsDynamicKey() ? pGetOldCurRecord(t.iGetKind(), iRow) : nullptr;
        if (!p) return 0;
        int32_t iLast = 0;
        std::memcpy(&iLast, p + 36, 4);
        return iLast;
    }
    bool bSnapshot(const T_CommodityLocator& t, T_UpdateCounterRow& r) override { return bCopyUpdateRow(t, r); }
    bool bPriceChanged(const T_CommodityLocator& t, const T_UpdateCounterRow& r) override {
        return bUpdateFieldChanged(t, r, 4);
    }
    void vDrawPrice(int x, int y, int32_t iPrice, const T_CommodityLocator& t) override {
        N_GUI::vDrawPriceCell(x, y, iPrice, t, 0);
    }

private:
    static int iRowOf(const T_CommodityLocator& t) { return t.iCurrentRow >= 0 ? t.iCurrentRow : t.iRow; }
};

bool bTdKeyInRate(const std::string& sCaption, std::string& sText) {
    N_DialogBoxes::C_KeyInDialog dlg;
    dlg.m_oCaption.vSetText(sCaption);
    dlg.m_oEdit.vSetTextOfEdit(sText);
    if (!dlg.bDoModal()) return false;
    sText = dlg.sGetInputText();
    return true;
}

}  // namespace

I_TdLivePrices& rProgramTdLivePrices() {
    static C_ProgramTdLivePrices s_t;
    return s_t;
}

// ---- the query object

C_TD_DEAL::C_TD_DEAL(I_TdQueryHost* pHost, I_TdLivePrices* pPrices)
    : C_TD_DATA(pHost), m_pPrices(pPrices ? pPrices : &rProgramTdLivePrices()) {
    m_nDisplayMode = 1;
    m_fnKeyIn = bTdKeyInRate;
}

C_TD_DEAL::~C_TD_DEAL() { vClearRows(); }

int C_TD_DEAL::bInitial() {
    if (!m_pFormat->bLoadDealFmt() && !m_pFormat->bDefaultDealColumns()) {
        m_pFormat->vSetEntries({});
        return 0;
    }
    m_nDisplayMode = m_pFormat->nP;
    vLayoutColumns();
    return 1;
}

void C_TD_DEAL::vShowTitle(int iMode) {
    if (iMode != -1) rTdTitleMode() = iMode;
    if (m_pHost) m_pHost->vDrawTdTitle("成交回報查詢系統" + sTdTitleTail(rTdTitleMode(), m_nDisplayMode));
}

void C_TD_DEAL::vClearRows() {
    m_vRows.clear();
    m_vTouched.clear();
    m_vLineRows.clear();
    m_vLineStarts.clear();
    std::fill(std::begin(m_anSortOrder), std::end(m_anSortOrder), int16_t(-1));
    m_nRowCount = 0;
}

int C_TD_DEAL::iWidthOf(int iCode) const {
    for (const T_TdColumn& c : m_pFormat->vEntries)
        if (c.cCode == iCode) return c.cWidth;
    return 16;
}

bool C_TD_DEAL::bLoadDayReports(T_TdQueryKey* pKey, bool bShowMessage) {
    const std::string sPath = pKey ? sTdDealDataPath(pKey->szAccount) : std::string();
    const std::string sNative = sPath.empty() ? std::string() : N_Platform::sNativePath(sPath);
    std::istringstream f;
    struct stat st;
    if (!sNative.empty() && ::stat(sNative.c_str(), &st) == 0 && S_ISREG(st.st_mode)) bOpenWholeNative(sNative, f);
    else f.setstate(std::ios::failbit);
    if (!f) {
        if (bShowMessage) vShowErrorMessage(0, kTdDealNoData, 0);
        iBugOut(0, "[TdDeal] %s", kTdDealNoData);
        return false;
    }
    pKey->iFileSize = static_cast<int32_t>(st.st_size);
    pKey->iFileTime = static_cast<int32_t>(st.st_mtime);
    std::vector<uint8_t> v(std::min<size_t>(size_t(st.st_size), kTdDealMaxFileBytes));
    if (size_t(st.st_size) > kTdDealMaxFileBytes) iBugOut(0, "[TdDeal] %s: only the first %zu bytes are read", sPath.c_str(), v.size());
    f.read(reinterpret_cast<char*>(v.data()), std::streamsize(v.size()));
    v.resize(size_t(std::max<std::streamsize>(0, f.gcount())));
    return bMergeImage(v.data(), v.size());
}

bool C_TD_DEAL::bMergeImage(const uint8_t* p, size_t n) {
    if (n % kTdDealRecordSize != 0)
        iBugOut(0, "[TdDeal] DEALDATA: %zu bytes are not whole records of %d; the last %zu left out", n, kTdDealRecordSize,
                n % kTdDealRecordSize);
    std::vector<const uint8_t*> v;
    for (size_t at = 0; at + kTdDealRecordSize <= n; at += kTdDealRecordSize) v.push_back(p + at);
    vPresortRecords(v);
    if (!bMergeRecords(v)) return false;
    return bFillSortOrder(m_nRowCount);
}

void C_TD_DEAL::vPresortRecords(std::vector<const uint8_t*>& v) const {
    if (v.empty() || v.size() > size_t(kMaxRows)) return;
    const int w10 = iWidthOf(10), w6 = iWidthOf(6);
    std::vector<std::pair<std::string, const uint8_t*>> vKeys;
    vKeys.reserve(v.size());
    for (const uint8_t* p : v) {
        const std::string sKind(1, char(p[0]));
        vKeys.emplace_back(sTdDealKey(sKind + sTdDealField(p, 10, w10) + sKind + sTdDealField(p, 6, w6)), p);
    }
    // Equal keys keep the file's order (the fills of an order in time order).
    std::stable_sort(vKeys.begin(), vKeys.end(),
                     [](const auto& a, const auto& b) { return iCompareTdTextKeys(a.first, b.first) < 0; });
    for (size_t i = 0; i < v.size(); ++i) v[i] = vKeys[i].second;
}

bool C_TD_DEAL::bAppendRow(const uint8_t* p, bool bOrder, int16_t nKind) {
    if (m_vRows.size() >= size_t(kMaxRows) || m_pFormat->vEntries.size() > size_t(kMaxColumns)) return true;
    try {
        auto r = std::make_unique<T_DealRow>();
        r->nKind = nKind;
        r->vColumns.assign(m_pFormat->vEntries.size(), std::string());
        m_vRows.push_back(std::move(r));
    } catch (const std::bad_alloc&) {
        vShowErrorMessage(1, kTdDealNoMemory, 0);
        vClearRows();
        return false;
    }
    m_nRowCount = static_cast<int16_t>(m_vRows.size());
    vFillRow(*m_vRows.back(), int(m_vRows.size()) - 1, p, bOrder);
    return true;
}

bool C_TD_DEAL::bMergeRecords(const std::vector<const uint8_t*>& v) {
    const int w10 = iWidthOf(10), w6 = iWidthOf(6), w18 = iWidthOf(18), w0 = iWidthOf(0);
    for (const uint8_t* p : v) {
        if (p[0] == '0') {
            const std::string sNumber = sTdDealField(p, 10, w10), sChange = sTdDealField(p, 6, w6);
            const int64_t llQuantity = llTdDealNumber(sTdDealField(p, 0, w0));
            if (m_pFormat->nU > 0 && bTdDealChange(sChange) && llQuantity == 0 && bTdDealIs(sChange, "取消")) {
                bool bTaken = false;
                for (size_t i = 0; i < m_vRows.size() && !bTaken; ++i) {
                    T_DealRow& r = *m_vRows[i];
                    if (r.nKind == 0 && r.sOrderNumber == sNumber && r.iDealQuantity == 0) {
                        vFillRow(r, int(i), p, true);
                        bTaken = true;
                    }
                }
                if (bTaken) continue;
            }
            if (!bAppendRow(p, true, 0)) return false;
        } else if (p[0] == '1') {
            const std::string sNumber = sTdDealField(p, 10, w10), sPrice = sTdDealField(p, 18, w18);
            // The first row of the order that may take the deal: its order
            // row, any row in mode 2, a row of the same price in mode 1.
            bool bTaken = false;
            for (size_t i = 0; i < m_vRows.size() && !bTaken; ++i) {
                T_DealRow& r = *m_vRows[i];
                if (r.sOrderNumber != sNumber) continue;
                if (r.nKind == 0 || m_nDisplayMode == 2 || (m_nDisplayMode == 1 && r.sDealPrice == sPrice)) {
                    r.nKind = 1;
                    vFillRow(r, int(i), p, false);
                    bTaken = true;
                }
            }
            if (!bTaken && !bAppendRow(p, false, 1)) return false;
        }
    }
    return !m_vRows.empty();
}

void C_TD_DEAL::vFillRow(T_DealRow& r, int iRow, const uint8_t* p, bool bOrder) {
    const bool bRepeated = std::find(m_vTouched.begin(), m_vTouched.end(), iRow) != m_vTouched.end();
    if (!bRepeated) m_vTouched.push_back(iRow);
    const std::string sRecordChange = sTdDealField(p, 6, iWidthOf(6));
    const int16_t nU = m_pFormat->nU;
    for (size_t e = 0; e < m_pFormat->vEntries.size() && e < r.vColumns.size(); ++e) {
        const T_TdColumn c = m_pFormat->vEntries[e];
        if (c.cCode >= kTdSettingCode) continue;
        const std::string s = sTdDealField(p, c.cCode, c.cWidth);
        switch (c.cCode) {
        case 0: {
            const int64_t q = llTdDealNumber(s);
            if (bOrder && bTdDealIs(sRecordChange, "取消"))
                r.iQuantityBefore = static_cast<int32_t>(llTdDealNumber(sTdDealField(p, 25, 16)));
            if (bOrder && nU == 0 && bTdDealIs(sRecordChange, "取消"))
                r.iOrderQuantity = static_cast<int32_t>(llTdDealNumber(sTdDealField(p, 25, 16)) - q);
            else if (bOrder && nU == 0 && bTdDealIs(sRecordChange, "改量"))
                r.iOrderQuantity = static_cast<int32_t>(q);
            else if (q == 0 || (nU > 0 && bTdDealIs(sRecordChange, "取消")) || !bOrder) {
                if (r.iOrderQuantity == 0) r.iOrderQuantity = static_cast<int32_t>(q);
            } else
                r.iOrderQuantity = static_cast<int32_t>(q);
            break;
        }
        case 6:
            if (bOrder) {
                if (bTdDealIs(s, "下單")) r.sChange = std::string(s.size(), ' ');
                else if (!bTdDealChange(r.sChange)) r.sChange = s;
            }
            break;
        case 15: r.iDealQuantity = static_cast<int32_t>(r.iDealQuantity + llTdDealNumber(s)); break;
        case 19: r.dDealAmount += dTdDealAmount(s); break;
        case 23: r.dFee += dTdDealAmount(s); break;
        case 24: r.dTax += dTdDealAmount(s); break;
        case 21:
            if (bTdValidTime(s)) {
                r.sDealTime = sTdDealTrim(s);
                r.bBadTime = false;
            } else {
                r.sDealTime = "XX:XX:XX";
                // A time given but not readable shows as such; a blank field shows nothing.
                r.bBadTime = r.bBadTime || !sTdDealTrim(s).empty();
            }
            break;
        case 10: r.sOrderNumber = s; break;
        case 11: r.sStockCode = s; break;
        case 18: r.sDealPrice = s; break;
        case 22: r.sBuySell = s; break;
        default: break;
        }
        if (!(bRepeated && !bOrder && (c.cCode == 1 || c.cCode == 13 || c.cCode == 22))) r.vColumns[e] = s;
    }
    r.nBuy = r.sBuySell.find("買") != std::string::npos ? 1 : 0;
    r.nTradeKind = r.sBuySell.find("資") != std::string::npos ? 1 : r.sBuySell.find("券") != std::string::npos ? 2 : 0;
}

int C_TD_DEAL::iEntryOf(int16_t nEntry) const {
    if (nEntry >= 0 && nEntry < m_nShownCount) return m_anShown[nEntry];
    return nEntry >= 0 && size_t(nEntry) < m_pFormat->vEntries.size() ? nEntry : -1;
}

int C_TD_DEAL::bSortBy(int16_t nEntry) {
    const int n = static_cast<int>(m_vRows.size());
    if (n == 0) return 0;
    // The row's own change text: "下單" is blanks there, so an order's row
    // stays before the rows of its further deals (equal keys keep the merge
    // order) and its changes follow.
    std::vector<std::pair<std::string, int>> vRowKeys;
    vRowKeys.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        const T_DealRow& r = *m_vRows[size_t(i)];
        vRowKeys.emplace_back(sTdDealKey(r.sOrderNumber + r.sStockCode + sTdDealTrim(r.sChange)), i);
    }
    std::stable_sort(vRowKeys.begin(), vRowKeys.end(),
                     [](const auto& a, const auto& b) { return iCompareTdTextKeys(a.first, b.first) < 0; });
    // The order groups: consecutive rows of one order number and stock code.
    struct T_Group {
        size_t uFirst, uCount;
        std::string sKey;
    };
    std::vector<T_Group> vGroups;
    for (size_t i = 0; i < vRowKeys.size(); ++i) {
        const T_DealRow& r = *m_vRows[size_t(vRowKeys[i].second)];
        if (!vGroups.empty()) {
            const T_DealRow& f = *m_vRows[size_t(vRowKeys[vGroups.back().uFirst].second)];
            if (f.sOrderNumber == r.sOrderNumber && f.sStockCode == r.sStockCode) {
                ++vGroups.back().uCount;
                continue;
            }
        }
        vGroups.push_back({i, 1, {}});
    }
    const int iEntry = iEntryOf(nEntry);
    const int iCode = iEntry >= 0 ? m_pFormat->vEntries[size_t(iEntry)].cCode : 10;
    for (T_Group& g : vGroups) {
        const T_DealRow& f = *m_vRows[size_t(vRowKeys[g.uFirst].second)];
        if (iCode == 6) {
            const T_DealRow& s = *m_vRows[size_t(vRowKeys[g.uFirst + (g.uCount > 1 ? 1 : 0)].second)];
            g.sKey = sTdDealKey(s.sChange);
        } else if (iCode == 12) {
            g.sKey = sTdDealKey(f.sStockCode);
        } else if (iEntry >= 0 && size_t(iEntry) < f.vColumns.size()) {
            g.sKey = sTdDealKey(f.vColumns[size_t(iEntry)]);
        }
    }
    std::stable_sort(vGroups.begin(), vGroups.end(),
                     [](const T_Group& a, const T_Group& b) { return iCompareTdTextKeys(a.sKey, b.sKey) < 0; });
    int k = 0;
    for (const T_Group& g : vGroups)
        for (size_t i = 0; i < g.uCount; ++i) m_anSortOrder[k++] = static_cast<int16_t>(vRowKeys[g.uFirst + i].second);
    m_nSortEntry = nEntry;
    return 1;
}

int C_TD_DEAL::bQuery(T_TdQueryKey* pKey, int16_t nSortEntry, int16_t nFirstRow) {
    vClearRows();
    vClearListArea();
    if (!bLoadDayReports(pKey, true)) return 0;
    if (bSortBy(nSortEntry) == 1) {
        m_nSortEntry = nSortEntry;
        vShowPage(pKey, nFirstRow);
        vDrawTotals(pKey);
    }
    const T_Totals t = tTotals(pKey);
    iBugOut(0, "[TdDeal] %s: %d rows, %d on the page, 買進:%.0f 賣出:%.0f", pKey->szAccount, int(m_nRowCount),
            iRowsOnPage(), t.dBuy, t.dSell);
    return 1;
}

bool C_TD_DEAL::bPassesFilter(const T_DealRow& r, const T_TdQueryKey* pKey) const {
    if (!pKey || pKey->szStockCode[0] == 0) return true;
    const std::string sWanted = sTdDealTrim(std::string(pKey->szStockCode, strnlen(pKey->szStockCode, 6)));
    return sWanted.empty() || sTdDealTrim(r.sStockCode) == sWanted;
}

void C_TD_DEAL::vPut(int x, int y, const std::string& s, int iColour) const {
    vTextOutThirdFont(x, y, s, uint32_t(iColour));
    if (m_fnProbe) m_fnProbe(x, y, s, iColour);
}

void C_TD_DEAL::vPutCell(int iLine, int iPosition, const std::string& s, int iColour) const {
    if (iPosition < 0 || iPosition >= m_nShownCount) return;
    const int iWidth = m_pFormat->vEntries[size_t(m_anShown[iPosition])].cWidth;
    std::string t = s;
    if (iWidth > 0 && int(t.size()) < iWidth) t.insert(0, size_t(iWidth) - t.size(), ' ');
    vPut(m_anColumnX[iPosition], iRowY(iLine), t, iColour);
}

void C_TD_DEAL::vShowPage(T_TdQueryKey* pKey, int16_t nFirstRow) {
    const int iRows = std::max(0, iRowsPerPage());
    m_nPageLock = 0;
    vClearListArea();
    // One memory per line of the page, however tall the screen.
    m_vPriceMemory.assign(size_t(iRows), T_PriceMemory{});
    m_bPricesTraced = false;
    m_vLineRows.clear();
    m_vLineStarts.clear();
    std::string sLastName, sLastNumber;
    int i = std::max<int>(0, nFirstRow);
    for (; i < m_nRowCount && int(m_vLineRows.size()) < iRows; ++i) {
        const int iRow = m_anSortOrder[i];
        if (iRow < 0 || size_t(iRow) >= m_vRows.size()) continue;
        const T_DealRow& r = *m_vRows[size_t(iRow)];
        if (!bPassesFilter(r, pKey)) continue;
        const bool bStart = m_vLineRows.empty() || r.sOrderNumber != sLastNumber;
        vDrawRow(int(m_vLineRows.size()), r, bStart, sLastName);
        sLastNumber = r.sOrderNumber;
        m_vLineRows.push_back(iRow);
        m_vLineStarts.push_back(bStart);
    }
    vMarkCancelAfterPage(pKey, i);
    const int iPage = iRows > 0 ? nFirstRow / iRows : 0;
    if (iPage >= 0 && iPage < kMaxRows) {
        if (m_vPageStarts.size() <= size_t(iPage + 1)) m_vPageStarts.resize(size_t(iPage + 2), 0);
        m_vPageStarts[size_t(iPage + 1)] = static_cast<int16_t>(i);
        m_nPageNumber = static_cast<int16_t>(iPage);
    }
    m_nPageLock = int(m_vLineRows.size()) < iRows ? 1 : 0;
}

// A full page whose next row is the cancel of the order on its last line,
// of the same order quantity: that line is drawn again in colour 12, so
// that the order is not read as still open before the next page.
void C_TD_DEAL::vMarkCancelAfterPage(const T_TdQueryKey* pKey, int iNext) {
    m_bCancelFollows = false;
    if (m_vLineRows.empty() || int(m_vLineRows.size()) < iRowsPerPage()) return;
    const T_DealRow& rLast = *m_vRows[size_t(m_vLineRows.back())];
    for (; iNext < m_nRowCount; ++iNext) {
        const int iRow = m_anSortOrder[iNext];
        if (iRow < 0 || size_t(iRow) >= m_vRows.size()) continue;
        const T_DealRow& r = *m_vRows[size_t(iRow)];
        if (!bPassesFilter(r, pKey)) continue;
        // The same order quantity: the one the cancel started from, or its
        // own where the record gives none.
        const int32_t iBefore = r.iQuantityBefore != 0 ? r.iQuantityBefore : r.iOrderQuantity;
        if (!bTdDealIs(r.sChange, "取消") || r.sOrderNumber != rLast.sOrderNumber || iBefore != rLast.iOrderQuantity)
            return;
        break;
    }
    if (iNext >= m_nRowCount) return;
    m_bCancelFollows = true;
    iBugOut(0, "[TdDeal] the next page starts with the cancel of order %s", sTdDealTrim(rLast.sOrderNumber).c_str());
    // The name cell of the line as it was drawn: the line before leaves its
    // own stock code as the last name.
    std::string sLastName;
    if (m_vLineRows.size() >= 2) sLastName = m_vRows[size_t(m_vLineRows[m_vLineRows.size() - 2])]->sStockCode;
    vDrawRow(int(m_vLineRows.size()) - 1, rLast, m_vLineStarts.back(), sLastName, true);
}

void C_TD_DEAL::vDrawRow(int iLine, const T_DealRow& r, bool bGroupStart, std::string& sLastName, bool bMarked) {
    const int iColour = bMarked ? 12 : r.nBuy ? 13 : 11;
    for (int n = 0; n < m_nShownCount; ++n) {
        const size_t e = size_t(m_anShown[n]);
        const int iCode = m_pFormat->vEntries[e].cCode;
        const std::string& sColumn = e < r.vColumns.size() ? r.vColumns[e] : std::string();
        switch (iCode) {
        case 0: {
            const bool bShow = bGroupStart || bTdDealIs(r.sChange, "刪除") || bTdDealChange(r.sChange);
            vPutCell(iLine, n, bShow ? sQuantityText(r.iOrderQuantity) : std::string(), iColour);
            break;
        }
        case 1: vPutCell(iLine, n, bGroupStart ? sTdDealTrim(sColumn) : std::string(), 15); break;
        case 6: vPutCell(iLine, n, r.sChange, iColour); break;
        case 10:
        case 13:
        case 22: vPutCell(iLine, n, bGroupStart ? sTdDealTrim(sColumn) : std::string(), iColour); break;
        case 12:
            if (bGroupStart || r.sStockCode != sLastName) {
                vPutCell(iLine, n, sTdDealTrim(sColumn), 14);
                sLastName = r.sStockCode;
            } else {
                vPutCell(iLine, n, std::string(), 14);
            }
            break;
        case 15: vPutCell(iLine, n, sQuantityText(r.iDealQuantity), iColour); break;
        case 18: vPutCell(iLine, n, sTdDealTrim(r.sDealPrice), 15); break;
        case 19: vPutCell(iLine, n, r.dDealAmount != 0 ? sAmountText(r.dDealAmount) : std::string(), iColour); break;
        case 21:
            vPutCell(iLine, n, r.sDealTime != "XX:XX:XX" || r.bBadTime ? r.sDealTime : std::string(), iColour);
            break;
        case 23: {
            const int64_t ll = llTdFeeOf(r.dDealAmount, m_pFormat->fBrokerFee);
            vPutCell(iLine, n, ll != 0 ? sAmountText(double(ll)) : std::string(), iColour);
            break;
        }
        case 24: {
            const int64_t ll = r.nBuy ? 0 : llTdFeeOf(r.dDealAmount, m_pFormat->fTaxFee);
            vPutCell(iLine, n, ll != 0 ? sAmountText(double(ll)) : std::string(), iColour);
            break;
        }
        default: vPutCell(iLine, n, sTdDealTrim(sColumn), iColour); break;
        }
    }
}

int C_TD_DEAL::iRefreshDealPrices(T_TdQueryKey* pKey, int) {
    const int F = iGetFontSize(), x = (iGetScreenWidth() - 1) - 3 * F;
    int iDrawn = 0;
    if (m_vPriceMemory.empty()) return 0;
    vPut(x, 2 * F + 8, "現 價", 10);
    for (size_t iLine = 0; iLine < m_vLineRows.size() && iLine < m_vPriceMemory.size(); ++iLine) {
        if (!m_vLineStarts[iLine]) continue;
        const T_DealRow& r = *m_vRows[size_t(m_vLineRows[iLine])];
        if (!bPassesFilter(r, pKey)) continue;
        T_CommodityLocator t;
        if (!m_pPrices->bFind(r.sStockCode, t)) continue;
        T_PriceMemory& m = m_vPriceMemory[iLine];
        const int32_t iPrice = m_pPrices->iPrice(t);
        const std::string sCode = sTdDealTrim(r.sStockCode);
        bool bChanged = !m.bDrawn || m.sCode != sCode;
        if (!bChanged) bChanged = m.bCounted ? m_pPrices->bPriceChanged(t, m.tCounters) : m.iPrice != iPrice;
        if (!bChanged) continue;
        m_pPrices->vDrawPrice(x, iRowY(int(iLine)), iPrice, t);
        if (m_fnProbe) m_fnProbe(x, iRowY(int(iLine)), std::to_string(iPrice), -1);
        m.bDrawn = true;
        m.sCode = sCode;
        m.iPrice = iPrice;
        m.bCounted = m_pPrices->bSnapshot(t, m.tCounters);
        ++iDrawn;
    }
    if (iDrawn > 0 && !m_bPricesTraced) {
        m_bPricesTraced = true;
        iBugOut(0, "[TdDeal] live prices: %d on the page", iDrawn);
    }
    return iDrawn;
}

C_TD_DEAL::T_Totals C_TD_DEAL::tTotals(const T_TdQueryKey* pKey) const {
    T_Totals t;
    for (const auto& p : m_vRows) {
        if (p->nKind == 0 || !bPassesFilter(*p, pKey)) continue;
        if (p->nBuy) {
            if (p->dDealAmount > 0) t.dBuy += p->dDealAmount;
        } else {
            t.dSell -= std::fabs(p->dDealAmount);
        }
    }
    return t;
}

void C_TD_DEAL::vDrawTotals(T_TdQueryKey* pKey) {
    const T_Totals t = tTotals(pKey);
    const int F = iGetFontSize(), W = iGetScreenWidth(), H = iGetScreenHeight();
    // The line between the list area and the key bar.
    const int y = H - 2 * F - 3 * F / 4 - 4;
    vSetFillStyle(1, 0);
    vDrawBar(2, y, W - 3, y + iGetThirdFontSize());
    const double dNet = t.dBuy + t.dSell;
    struct T_Item {
        const char* pszLabel;
        double dValue;
        int iColour;
    };
    const T_Item a[4] = {{"買進", t.dBuy, 13},
                         {"賣出", t.dSell, 10},
                         {"成交", t.dBuy - t.dSell, 15},
                         {dNet > 0 ? "買超" : "賣超", dNet, dNet > 0 ? 13 : 10}};
    for (int i = 0; i < 4; ++i) {
        char sz[96];
        std::snprintf(sz, sizeof sz, "%s:%.0f", a[i].pszLabel, a[i].dValue);
        vPut(i * W / 4 + 4, y, sz, a[i].iColour);
    }
}

bool C_TD_DEAL::bEditRate(const char* pszCaption, float& fRate) {
    std::string s = sTdRateText(fRate);
    if (!m_fnKeyIn || !m_fnKeyIn(pszCaption, s)) return false;
    vStripBlanks(s);
    char* pEnd = nullptr;
    const double d = std::strtod(s.c_str(), &pEnd);
    // A rate is a fraction of the amount: anything else keeps the old one.
    if (s.empty() || pEnd == s.c_str() || *pEnd != '\0' || !std::isfinite(d) || d < 0 || d >= 1) {
        iBugOut(0, "[TdDeal] %s\"%s\" is not a rate; kept %s", pszCaption, s.c_str(), sTdRateText(fRate).c_str());
        return false;
    }
    fRate = static_cast<float>(d);
    m_pFormat->vSaveFees();
    return true;
}

bool C_TD_DEAL::bMenuCommand(int iCommand) {
    for (T_PriceMemory& m : m_vPriceMemory) m = T_PriceMemory{};
    bool bDone = false;
    switch (iCommand) {
    case 581: bEditRate("手續費: ", m_pFormat->fBrokerFee); return true;
    case 596: bEditRate("證交稅: ", m_pFormat->fTaxFee); return true;
    case 1072: m_nDisplayMode = 1; bDone = m_pFormat->bResetDealFormat(); break;
    case 1073: m_nDisplayMode = 1; bDone = m_pFormat->bReorderDealColumns(0); break;
    case 1074: m_nDisplayMode = 1; bDone = m_pFormat->bReorderDealColumns(1); break;
    case 1075: m_nDisplayMode = 0; return true;
    case 1076: m_nDisplayMode = 1; return true;
    default: return false;
    }
    if (bDone) vLayoutColumns();
    return bDone;
}

}  // namespace N_TradeReport
