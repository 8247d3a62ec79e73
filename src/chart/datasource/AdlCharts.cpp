/*
 * Draws market-breadth charts from counts of rising and falling stocks. Two array classes load the
 * older or the newer history format, align its records to the document's bars and let a live
 * record extend or correct the last bar. C_TEKCHART_ADL chooses one format when it is built and
 * hides the choice behind iRising and iFalling, from which the derived charts compute their
 * series. A vCompute call takes the first bar to redo, so that values before it can be kept. Live
 * counts come from one source shared by the arrays, and without it the files' days are shown.
 */
#include "chart/datasource/AdlCharts.h"

#include "chart/framework/SeriesAverages.h"
#include "chart/view/DayTekScreen.h"
#include "history/HisKinds.h"
#include "kernel/CommoditySet.h"
#include "platform/WinPath.h"

#include "foundation/BugOut.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>

namespace {

// Not owned: nothing here deletes it, so the object must outlive its registration. Null means no
// live counts.
I_BreadthLiveSource* g_pLive = nullptr;

int16_t sAdd16(int16_t a, int a2) { return static_cast<int16_t>(static_cast<uint16_t>(a) + static_cast<uint16_t>(a2)); }
uint32_t uAdd32(uint32_t a, uint32_t b) { return a + b; }

bool bFileExists(const char* pszPath) {
    if (std::FILE* f = N_Platform::pOpenFile(pszPath, "rb")) {
        std::fclose(f);
        return true;
    }
    return false;
}

// The history file of a market, opened read-only without making it.
bool bOpenAdlHis(KIV::ADLHisFile& f, const std::string& sMarket) {
    f.m_bExistingOnly = true;
    return !sMarket.empty() && f.bOpen(sMarket.c_str());
}

std::string sMarketOfOldKind(int iKind) { return iKind == 0 ? "1000" : iKind == 1 ? "4000" : ""; }

int32_t lTimeOfBar(const C_TEK_DOC* p, int iBar) {
    if (!p || iBar < 0 || iBar >= p->iGetRecordCount()) return 0;
    return p->m_vRecords[static_cast<size_t>(iBar)].lTime;
}

void vTraceNoLiveSource() {
    static std::atomic<bool> s_bTraced{false};
    // The exchange lets one caller through, so repeated refreshes write a single trace line.
    if (!s_bTraced.exchange(true))
        iBugOut(0, "[Tek] not attached: today's breadth counts (the breadth charts show the files' days only)");
}

}  // namespace

void vSetBreadthLiveSource(I_BreadthLiveSource* p) { g_pLive = p; }

std::string sOldAdlFileOfKind(int iOldKind) {
    return iOldKind == 0 ? "ADL.DAT" : iOldKind == 1 ? "OTCADL.DAT" : "\\\\";
}

std::string sNewAdlMarketOfCode(const std::string& s) {
    if (s == "1000" || s == "M_010300") return "1000";
    if (s == "4000" || s == "M_020300") return "4000";
    return "";
}

// With one of the two missing, the charts fall back to the older files for both markets.
bool bNewAdlFilesExist() {
    return bFileExists("HIS\\MISC\\ADL\\1000.ADL") && bFileExists("HIS\\MISC\\ADL\\4000.ADL");
}

// ---- the older array ---------------------------------------------------------

void C_ADL_AUTO_ARRAY::vLoad() {
    if (!m_pDoc) return;
    const std::string sName = sOldAdlFileOfKind(m_pDoc->m_oCommodity.iGetOldKind());
    // Two backslashes open nothing: another market reads no file.
    // The data folder followed by the file name. The name is not read as a
    // code text: "OTCADL.DAT" parses as an option's key text, which makes a
    // commodity, and the path would name that commodity's file instead.
    static const C_CommodityFilePath s_oData("DATA");
    std::unique_ptr<I_FileArrReader> p =
        sName == "\\\\" ? nullptr : pOpenFileArr(s_oData.sFolder() + sName, static_cast<int>(sizeof(T_ADL_DATA)), 6);
    // The callbacks read the next record, fold one record into another, and make a filler. Folding
    // adds the counts and takes the added record's date; the filler has no counts of its own and
    // repeats the date of the last row.
    vAlignRecords(
        m_vRecords, *m_pDoc, bAlignByTime(*m_pDoc), [&](T_ADL_DATA& r) { return p && p->bReadNext(&r); },
        [](T_ADL_DATA& o, const T_ADL_DATA& r) {
            o.sRise = sAdd16(o.sRise, r.sRise);
            o.sFall = sAdd16(o.sFall, r.sFall);
            o.sFlat = sAdd16(o.sFlat, r.sFlat);
            o.sTotal = sAdd16(o.sTotal, r.sTotal);
            o.sDate = r.sDate;
        },
        [](const std::vector<T_ADL_DATA>& v) {
            T_ADL_DATA e;
            e.sDate = v.empty() ? 0 : v.back().sDate;
            return e;
        });
    m_iBarCount = m_pDoc->iGetRecordCount();
    if (m_iBarCount > 0 && !m_vRecords.empty()) {
        // A reload rebuilds the rows from the file and loses the live counts, so the last live
        // record is saved and applied again. m_rLastLive must first become the array's last row,
        // because bAppendLive works with differences from it: with 300 rising in that row and 450
        // in the saved record, the bar gains 150.
        const T_ADL_DATA tKept = m_rLastLive;
        m_rLastLive = m_vRecords.back();
        if (tKept.sDate != 0) bAppendLive(tKept);
    }
}

bool C_ADL_AUTO_ARRAY::bAppendLive(const T_ADL_DATA& r) {
    // With no rows there is nothing to extend; the record is remembered for a later vLoad to
    // apply.
    if (m_vRecords.empty()) {
        m_rLastLive = r;
        return false;
    }
    // The array may run one bar ahead of the document while today's bar does not exist there yet;
    // a second step ahead is refused.
    if (!m_pDoc || m_iBarCount > m_pDoc->iGetRecordCount()) return false;
    const int64_t t = m_iBarCount > 0 ? lTimeOfBar(m_pDoc, m_iBarCount - 1) : 0;
    // The day number becomes noon of that day in seconds: 20000 gives 20000 * 86400 + 43200 =
    // 1728043200. The type is 64 bits wide because a signed 32-bit product would overflow from day
    // 24856 on.
    const int64_t m = static_cast<int64_t>(r.sDate) * 86400 + 43200;
    if (t < m) {
        m_vRecords.push_back(r);
        ++m_iBarCount;
    } else if (t == m && m_iBarCount > 0 && m_iBarCount <= iSize()) {
        T_ADL_DATA& b = m_vRecords[static_cast<size_t>(m_iBarCount) - 1];
        b.sDate = r.sDate;
        // A bar may already hold several folded records, so it takes just the change since the
        // last live record: a bar at 1200, with 300 before and 320 now, becomes 1220.
        b.sRise = sAdd16(b.sRise, r.sRise - m_rLastLive.sRise);
        b.sFall = sAdd16(b.sFall, r.sFall - m_rLastLive.sFall);
        b.sFlat = sAdd16(b.sFlat, r.sFlat - m_rLastLive.sFlat);
        b.sTotal = sAdd16(b.sTotal, r.sTotal - m_rLastLive.sTotal);
    } else {
        return false;
    }
    // Moved on only after the record was accepted; a refused record leaves the base for the next
    // difference unchanged.
    m_rLastLive = r;
    return true;
}

bool C_ADL_AUTO_ARRAY::bRefreshLive() {
    if (!g_pLive) vTraceNoLiveSource();
    if (!g_pLive || !m_pDoc) return false;
    const std::string sMarket = sMarketOfOldKind(m_pDoc->m_oCommodity.iGetOldKind());
    int32_t a = 0, b = 0, c = 0;
    int iDay = 0;
    if (sMarket.empty() || !g_pLive->bGetBreadth(sMarket, a, b, c, iDay)) return false;
    T_ADL_DATA r;
    r.sDate = static_cast<int16_t>(iDay);
    r.sRise = static_cast<int16_t>(a);
    r.sFall = static_cast<int16_t>(b);
    r.sFlat = static_cast<int16_t>(c);
    r.sTotal = static_cast<int16_t>(a + b + c);
    return bAppendLive(r);
}

// ---- the newer array ---------------------------------------------------------

void C_NEW_ADL_AUTO_ARRAY::vLoad() {
    if (!m_pDoc) return;
    const std::string sMarket = sNewAdlMarketOfCode(m_pDoc->m_oCommodity.sGetCode());
    std::vector<T_NEW_ADL_DATA> v;
    // A commodity that names no known market leaves v empty, and the rows are then built without
    // file data.
    if (!sMarket.empty()) {
        KIV::ADLHisFile f(true);
        // A file that cannot be opened keeps the array as it was.
        if (!bOpenAdlHis(f, sMarket)) return;
        v.resize(f.m_iRecordCount);
        const int n = v.empty() ? 0 : f.iRead(0, v.data(), static_cast<uint32_t>(v.size()));
        v.resize(n > 0 ? static_cast<size_t>(n) : 0);
    }
    size_t k = 0;
    vAlignRecords(
        m_vRecords, *m_pDoc, true,
        [&](T_NEW_ADL_DATA& r) {
            if (k >= v.size()) return false;
            r = v[k++];
            return true;
        },
        [](T_NEW_ADL_DATA& o, const T_NEW_ADL_DATA& r) {
            for (int i = 0; i < 4; ++i) o.m_aValue[i] = uAdd32(o.m_aValue[i], r.m_aValue[i]);
            o.m_Key = r.m_Key;
        },
        [](const std::vector<T_NEW_ADL_DATA>& vOut) {
            T_NEW_ADL_DATA e;
            e.m_Key = vOut.empty() ? 0 : vOut.back().m_Key;
            return e;
        });
    m_iBarCount = m_pDoc->iGetRecordCount();
    if (m_iBarCount > 0 && !m_vRecords.empty()) {
        const T_NEW_ADL_DATA tKept = m_rLastLive;
        m_rLastLive = m_vRecords.back();
        if (tKept.m_Key != 0) bAppendLive(tKept);
    }
}

bool C_NEW_ADL_AUTO_ARRAY::bAppendLive(const T_NEW_ADL_DATA& r) {
    if (m_vRecords.empty()) {
        m_rLastLive = r;
        return false;
    }
    if (!m_pDoc || m_iBarCount > m_pDoc->iGetRecordCount()) return false;
    // Only a commodity that names a market whose history file holds records.
    const std::string sMarket = sNewAdlMarketOfCode(m_pDoc->m_oCommodity.sGetCode());
    // Opened just to see that the market has history, then closed before the array changes; an
    // unknown market fails inside bOpenAdlHis because its name is empty.
    KIV::ADLHisFile f(true);
    if (!bOpenAdlHis(f, sMarket) || f.m_iRecordCount == 0) return false;
    f.vClose();
    // Whole days are compared, so the bar's time of day does not matter: 1728043200 / 86400 is
    // 20000. The older array asks for exact noon instead.
    const int64_t t = (m_iBarCount > 0 ? lTimeOfBar(m_pDoc, m_iBarCount - 1) : 0) / 86400;
    const int64_t d = r.m_Key;
    if (t < d) {
        m_vRecords.push_back(r);
        ++m_iBarCount;
    } else if (t == d && m_iBarCount > 0 && m_iBarCount <= iSize()) {
        T_NEW_ADL_DATA& b = m_vRecords[static_cast<size_t>(m_iBarCount) - 1];
        b.m_Key = r.m_Key;
        // Unsigned arithmetic carries a falling count correctly: a bar at 1200, with 300 before
        // and 290 now, wraps inside the parentheses and comes out as 1190.
        for (int i = 0; i < 4; ++i) b.m_aValue[i] = b.m_aValue[i] + (r.m_aValue[i] - m_rLastLive.m_aValue[i]);
    } else {
        return false;
    }
    m_rLastLive = r;
    return true;
}

bool C_NEW_ADL_AUTO_ARRAY::bRefreshLive() {
    if (!g_pLive) vTraceNoLiveSource();
    if (!g_pLive || !m_pDoc) return false;
    const std::string sMarket = sNewAdlMarketOfCode(m_pDoc->m_oCommodity.sGetCode());
    int32_t a = 0, b = 0, c = 0;
    int iDay = 0;
    if (sMarket.empty() || !g_pLive->bGetBreadth(sMarket, a, b, c, iDay)) return false;
    T_NEW_ADL_DATA r;
    r.m_Key = static_cast<int16_t>(iDay);
    r.m_aValue[0] = static_cast<uint32_t>(a);
    r.m_aValue[1] = static_cast<uint32_t>(b);
    r.m_aValue[2] = static_cast<uint32_t>(c);
    r.m_aValue[3] = static_cast<uint32_t>(a) + static_cast<uint32_t>(b) + static_cast<uint32_t>(c);
    return bAppendLive(r);
}

// ---- the family base -------------------------------------------------------------

C_TEKCHART_ADL::C_TEKCHART_ADL(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs, int iSeries,
                               const char* pszName)
    : C_TEKCHART(pDoc, rSection, pArgs, pszName, (std::string(" ") + pszName).c_str()) {
    // The breadth arrays belong to a day document; with another document or array type the casts
    // give null, and iRising and iFalling return 0.
    if (auto* p = dynamic_cast<C_DAY_TEK_DOC*>(pDoc)) {
        m_pNewAdlArray = dynamic_cast<C_NEW_ADL_AUTO_ARRAY*>(p->m_pNewAdlArray.get());
        m_pAdlArray = dynamic_cast<C_ADL_AUTO_ARRAY*>(p->m_pAdlArray.get());
    }
    // Tested once and kept, so the destructor lets go of the same array that was acquired here
    // even if the files appear or vanish meanwhile.
    m_bNewAdlFiles = bNewAdlFilesExist() ? 1 : 0;
    bLoadArgs();
    if (m_bNewAdlFiles) {
        if (m_pNewAdlArray) m_pNewAdlArray->vAcquire();
    } else if (m_pAdlArray) {
        m_pAdlArray->vAcquire();
    }
    vSetSeries(pNewSeriesArray(iSeries), iSeries);
}

C_TEKCHART_ADL::~C_TEKCHART_ADL() {
    if (m_bNewAdlFiles) {
        if (m_pNewAdlArray) m_pNewAdlArray->vLetGo();
    } else if (m_pAdlArray) {
        m_pAdlArray->vLetGo();
    }
    if (m_pArgs && m_pArgs->bChanged()) bSaveArgs();
}

// The rising count of a bar in whichever format is in use. A bar without a row counts as 0, so the
// sums built on it stay level there instead of failing.
int32_t C_TEKCHART_ADL::iRising(int i) const {
    if (m_bNewAdlFiles) {
        if (!m_pNewAdlArray || i < 0 || i >= m_pNewAdlArray->iSize()) return 0;
        return static_cast<int32_t>((*m_pNewAdlArray)[i].m_aValue[0]);
    }
    if (!m_pAdlArray || i < 0 || i >= m_pAdlArray->iSize()) return 0;
    return (*m_pAdlArray)[i].sRise;
}

int32_t C_TEKCHART_ADL::iFalling(int i) const {
    if (m_bNewAdlFiles) {
        if (!m_pNewAdlArray || i < 0 || i >= m_pNewAdlArray->iSize()) return 0;
        return static_cast<int32_t>((*m_pNewAdlArray)[i].m_aValue[1]);
    }
    if (!m_pAdlArray || i < 0 || i >= m_pAdlArray->iSize()) return 0;
    return (*m_pAdlArray)[i].sFall;
}

float C_TEKCHART_ADL::dYToValue(int iRow, int) {
    return fWholeValueAtRow(iRow);
}

// Redoes the running sum of rising minus falling from bar s on, taking up at the last value kept.
// Daily nets of 5, -3 and 4 give 5, 2, 6; with s = 2 the values 5 and 2 stay and the sum goes on
// from 2 to 6 again.
void C_TEKCHART_ADL::vComputeAdLine(int s) {
    if (!m_pSeries || m_iSeriesCount == 0 || !m_pDoc) return;
    std::vector<float>& v = m_pSeries[0];
    if (static_cast<int>(v.size()) > std::max(s, 0)) v.resize(static_cast<size_t>(std::max(s, 0)));
    // The clamp keeps the conversion to int32 defined, as casting a float beyond the type's range
    // is undefined behaviour.
    int32_t acc = v.empty() ? 0 : static_cast<int32_t>(std::trunc(std::clamp<double>(v.back(), -2.0e9, 2.0e9)));
    const int N = m_pDoc->iGetRecordCount();
    for (int i = static_cast<int>(v.size()); i < N; ++i) {
        acc = static_cast<int32_t>(static_cast<uint32_t>(acc) + static_cast<uint32_t>(iRising(i) - iFalling(i)));
        v.push_back(static_cast<float>(acc));
    }
}

void C_TEKCHART_ADL::vDrawLineCaptions(int iRecord, int iMode, int iWidth, bool bTrend) {
    if (!m_pArgs || !m_pSeries) return;
    const int h = m_iCharHeight;
    // Left edge of text that ends at the right border: 7 characters of width 8 in 400 start at 400
    // - 56 + 1 = 345; text too wide starts at 0.
    auto right = [&](const std::string& s) { return std::max(0, iWidth - static_cast<int>(s.size()) * m_iCharWidth + 1); };
    const int n = m_iSeriesCount;
    for (int j = 0; j < n; ++j) {
        const int iColour = m_pArgs->iGetColour(j);
        if (iMode == 0) {
            char sz[32];
            const int p = m_pArgs->iGetPeriod(j);
            // A period of -1 marks the line itself, not an average; in trend mode the first line
            // has that role whatever its period.
            if (bTrend && j == 0) std::snprintf(sz, sizeof sz, "FTrend");
            else if (!bTrend && p == -1) std::snprintf(sz, sizeof sz, "%2s  ADL", " ");
            else std::snprintf(sz, sizeof sz, "%4d MA", p);
            vChartText(right(sz), j * h, sz, iColour, h);
        } else {
            vFormatCaptionValue(m_pSeries[j], iRecord, iWidth, j * h, iColour, false, false);
        }
    }
    // Below the line values comes the change from the previous bar, which is the bar's own rising
    // minus falling; bar 0 has no predecessor and shows its value.
    if (iMode != 0 && !bTrend) {
        const std::vector<float>& v = m_pSeries[0];
        if (iRecord >= 0 && iRecord < static_cast<int>(v.size()))
            vDrawAxisLabel(iWidth, iRecord == 0 ? v[0] : v[static_cast<size_t>(iRecord)] - v[static_cast<size_t>(iRecord) - 1],
                           n * h);
    }
}

// ---- ADL ---------------------------------------------------------------------

int C_ADL::C_ARGS::iDefaultPeriod(int n) {
    static const int k[3] = {-1, 13, 26};
    return n >= 0 && n < 3 ? k[n] : C_AVGLINE_ARGS::iDefaultPeriod(n);
}

void C_ADL::C_ARGS::vRowText(int iRow, char* psz, size_t uSize) {
    if (!psz || uSize == 0) return;
    if (iRow < 0 || iRow >= iGetLineCount()) {
        C_AVGLINE_ARGS::vRowText(iRow, psz, uSize);
        return;
    }
    const int p = iGetPeriod(iRow);
    if (p == -1) std::snprintf(psz, uSize, "%2s  ADL", " ");
    else std::snprintf(psz, uSize, "%4d MA", p);
}

C_ADL::C_ADL(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection) : C_TEKCHART_ADL(pDoc, rSection, new C_ARGS, 3, "ADL") {
    m_iChartId = 26;
    // The line count is known once the base constructor has loaded the settings, so the three
    // series it made give way to one for each line.
    const int n = m_pArgs->iGetLineCount();
    vSetSeries(pNewSeriesArray(n), n);
    for (int j = 0; j < n; ++j) {
        char sz[32];
        if (j == 0) std::snprintf(sz, sizeof sz, "ADL");
        else std::snprintf(sz, sizeof sz, "%4d MA", m_pArgs->iGetPeriod(j));
        m_vsLabels.push_back(sz);
    }
}

void C_ADL::vResetRange() {
    const T_ScaledValue& t = rStartUpScaledValue();
    m_tMax = T_ScaledValue{t.iScale, -t.fValue};
    m_tMin = t;
}

void C_ADL::vCompute(int s) {
    // Must come first: the averages below read series 0.
    vComputeAdLine(s);
    if (!m_pSeries || !m_pDoc || !m_pArgs) return;
    const int N = m_pDoc->iGetRecordCount();
    // Starts at 1 because series 0 is the line itself. The second limit keeps iGetPeriod within
    // the lines the settings hold.
    for (int j = 1; j < m_iSeriesCount && j < m_pArgs->iGetLineCount(); ++j) {
        if (m_pArgs->rAverageSet().count(j)) vSmoothedAverage(m_pSeries[j], m_pSeries[0], s, N, m_pArgs->iGetPeriod(j));
        else vMovingAverage(m_pSeries[j], m_pSeries[0], s, N, m_pArgs->iGetPeriod(j));
    }
}

void C_ADL::vDrawCaptions(int iRecord, int iMode, int iWidth) {
    if (!bIsBarDrawable(iRecord - m_iViewFirst)) return;
    vDrawLineCaptions(iRecord, iMode, iWidth, false);
}

// ---- ADR and OBOS ------------------------------------------------------------

C_ADR::C_ADR(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
    : C_TEKCHART_ADL(pDoc, rSection, new C_ADL_ARG(" ADR"), 1, "ADR") {
    m_iChartId = 27;
    m_dwFlags |= TEK_REFERENCE_LINES;
    // The reference line at 1.00 (values at the base scale are the values themselves).
    m_tReference = T_ScaledValue{100, 1.0f};
}

// Divides the rising count of the last n bars by the falling count. For n = 2 with 300 and 200
// rising and 100 and 150 falling, that is 500 / 250 = 2.0. Equal counts give 1.0, the height of
// the reference line.
void C_ADR::vCompute(int s) {
    if (!m_pSeries || !m_pDoc) return;
    if (m_pArgs->iGetLineCount() < 1) throw EXP_CHART_ARGS{};
    const int n = m_pArgs->iGetPeriod(0);
    std::vector<float>& v = m_pSeries[0];
    if (static_cast<int>(v.size()) > std::max(s, 0)) v.resize(static_cast<size_t>(std::max(s, 0)));
    const int N = m_pDoc->iGetRecordCount();
    for (int i = static_cast<int>(v.size()); i < N; ++i) {
        const int32_t R = iWindowSum(i, n, [&](int k) { return iRising(k); });
        const int32_t F = iWindowSum(i, n, [&](int k) { return iFalling(k); });
        // No falling stock in the window gives 0 rather than a division by zero; the double cast
        // keeps the fraction.
        v.push_back(F == 0 ? 0.0f : static_cast<float>(static_cast<double>(R) / F));
    }
}

C_OBOS::C_OBOS(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
    : C_TEKCHART_ADL(pDoc, rSection, new C_ADL_ARG(" OBOS"), 1, "OBOS") {
    m_iChartId = 28;
    m_dwFlags |= TEK_REFERENCE_LINES;
}

// The same window as C_ADR::vCompute, but with the difference: 300 - 100 and 200 - 150 over two
// bars give 250. A market in balance lies at 0.
void C_OBOS::vCompute(int s) {
    if (!m_pSeries || !m_pDoc) return;
    if (m_pArgs->iGetLineCount() < 1) throw EXP_CHART_ARGS{};
    const int n = m_pArgs->iGetPeriod(0);
    std::vector<float>& v = m_pSeries[0];
    if (static_cast<int>(v.size()) > std::max(s, 0)) v.resize(static_cast<size_t>(std::max(s, 0)));
    const int N = m_pDoc->iGetRecordCount();
    for (int i = static_cast<int>(v.size()); i < N; ++i)
        v.push_back(static_cast<float>(iWindowSum(i, n, [&](int k) { return iRising(k) - iFalling(k); })));
}

// ---- 漲跌數 -----------------------------------------------------------------------

void C_RISEFALL::C_ARGS::vRowText(int iRow, char* psz, size_t uSize) {
    if (!psz || uSize == 0) return;
    if (iRow == 0 || iRow == 1) std::snprintf(psz, uSize, iRow == 0 ? "%4d 漲" : "%4d 跌", iGetPeriod(iRow));
    else if (iRow < iGetLineCount()) std::snprintf(psz, uSize, "   差額");
    else C_AVGLINE_ARGS::vRowText(iRow, psz, uSize);
}

C_RISEFALL::C_RISEFALL(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
    : C_TEKCHART_ADL(pDoc, rSection, new C_ARGS, 3, "漲跌數") {
    m_iChartId = 219;
    m_dwFlags |= TEK_REFERENCE_LINES;
    char sz[32];
    std::snprintf(sz, sizeof sz, "%d RISE ", m_pArgs->iGetLineCount() > 0 ? m_pArgs->iGetPeriod(0) : 1);
    m_vsLabels.push_back(sz);
    std::snprintf(sz, sizeof sz, "%d FALL ", m_pArgs->iGetLineCount() > 1 ? m_pArgs->iGetPeriod(1) : 1);
    m_vsLabels.push_back(sz);
    m_vsLabels.push_back(" DIFF ");
}

void C_RISEFALL::vCompute(int s) {
    if (!m_pSeries || !m_pDoc) return;
    if (m_pArgs->iGetLineCount() < 2) throw EXP_CHART_ARGS{};
    const int n0 = m_pArgs->iGetPeriod(0), n1 = m_pArgs->iGetPeriod(1);
    const int N = m_pDoc->iGetRecordCount();
    for (int k = 0; k < m_iSeriesCount && k < 3; ++k)
        if (static_cast<int>(m_pSeries[k].size()) > std::max(s, 0)) m_pSeries[k].resize(static_cast<size_t>(std::max(s, 0)));
    for (int i = static_cast<int>(m_pSeries[0].size()); i < N; ++i)
        m_pSeries[0].push_back(static_cast<float>(iWindowSum(i, n0, [&](int k) { return iRising(k); })));
    for (int i = static_cast<int>(m_pSeries[1].size()); i < N; ++i)
        m_pSeries[1].push_back(static_cast<float>(iWindowSum(i, n1, [&](int k) { return iFalling(k); })));
    // Runs last because it reads both other series up to N: 500 rising and 250 falling give 250,
    // and the two windows may differ in length.
    for (int i = static_cast<int>(m_pSeries[2].size()); i < N; ++i)
        m_pSeries[2].push_back(std::trunc(m_pSeries[0][static_cast<size_t>(i)] - m_pSeries[1][static_cast<size_t>(i)]));
}

// ---- 丙式勢 -----------------------------------------------------------------------

int C_TREND::C_ARGS::iDefaultPeriod(int n) {
    // The first line is the trend itself, so the averages begin with the second entry, 10; an
    // index past the table goes to the base class.
    static const int k[6] = {1, 10, 22, 65, 130, 260};
    return n >= 0 && n < 6 ? k[n] : C_AVGLINE_ARGS::iDefaultPeriod(n);
}
int C_TREND::C_ARGS::iDefaultColour(int n) {
    static const int k[6] = {0, 14, 10, 11, 9, 6};
    return n >= 0 && n < 6 ? k[n] : C_AVGLINE_ARGS::iDefaultColour(n);
}

C_TREND::C_TREND(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
    : C_TEKCHART_ADL(pDoc, rSection, new C_ARGS, 0, "丙式勢") {
    m_iChartId = 222;
    const int n = m_pArgs->iGetLineCount();
    vSetSeries(pNewSeriesArray(n), n);
    m_vsLabels.push_back("FTrend");
    for (int j = 0; j < n; ++j) {
        char sz[32];
        std::snprintf(sz, sizeof sz, "%d MA", m_pArgs->iGetPeriod(j));
        m_vsLabels.push_back(sz);
    }
}

void C_TREND::vResetRange() {
    const T_ScaledValue& t = rStartUpScaledValue();
    m_tMax = T_ScaledValue{t.iScale, -t.fValue};
    m_tMin = t;
}

void C_TREND::vCompute(int s) {
    vComputeAdLine(s);
    if (!m_pSeries || !m_pDoc || !m_pArgs) return;
    const int N = m_pDoc->iGetRecordCount();
    for (int j = 1; j < m_iSeriesCount && j < m_pArgs->iGetLineCount(); ++j) {
        // Averages are rebuilt from bar 0 on every call, whatever s is; C_ADL::vCompute passes s
        // on instead.
        m_pSeries[j].clear();
        vMovingAverage(m_pSeries[j], m_pSeries[0], 0, N, m_pArgs->iGetPeriod(j));
    }
}

void C_TREND::vDrawLines() {
    if (!bCheckDrawable() || !m_pSeries) return;
    for (int j = 0; j < m_iSeriesCount; ++j) {
        if (j >= m_pArgs->iGetLineCount()) throw EXP_CHART_ARGS{};
        const std::vector<float>& v = m_pSeries[j];
        const float* pFirst = v.data();
        // The end stops at the view's end or the data's, whichever comes first; iClipSeriesRange
        // then adjusts the range and sets x, and a negative result leaves the line out.
        const float* pEnd = v.data() + std::min<size_t>(v.size(), static_cast<size_t>(std::max(m_iViewEnd, 0)));
        int x = -1;
        if (iClipSeriesRange(static_cast<int>(v.size()), pFirst, pEnd, x) < 0) continue;
        pFirst = std::max(pFirst, v.data());
        pEnd = std::min(pEnd, v.data() + v.size());
        if (pFirst < pEnd) iDrawLine(pFirst, pEnd, x, m_pArgs->iGetColour(j), 0, 1);
    }
}

void C_TREND::vDrawCaptions(int iRecord, int iMode, int iWidth) {
    if (!bIsBarDrawable(iRecord - m_iViewFirst)) return;
    // The trend flag names the first line FTrend and drops the row with the change from the
    // previous bar.
    vDrawLineCaptions(iRecord, iMode, iWidth, true);
}
