/*
 * Draws volume bars with their moving averages, and for the newest bar of a daily chart an
 * estimate of the full day's volume. The constructor settles which record field is the volume, and
 * the range, bars, captions and averages all build on that choice. vRecalcRange sets the visible
 * bars and the scale that vDrawLines relies on. The estimate has separate conditions for the
 * range, the bar and the caption, so a change to one does not carry over to the others. The
 * block-volume chart falls back to ordinary volume on its last bar, and shows nothing when the
 * document has no block data.
 */
#include "chart/indicators/VolumeChart.h"

#include "chart/framework/ChartArgs.h"
#include "chart/framework/SeriesAverages.h"
#include "chart/framework/TekDoc.h"
#include "display/DrawApi.h"
#include "frame/FrameServices.h"
#include "platform/Clock.h"
#include "shell/IniRef.h"
#include "shell/SystemConfig.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
constexpr int64_t kDay = 86400;

int64_t llTruncated(float f) {
    // Casting a non-finite or out-of-range float to an integer is undefined, so those cases are
    // handled first; the bound of 9.0e18 lies just inside the int64_t range.
    if (!std::isfinite(f)) return 0;
    return static_cast<int64_t>(std::clamp<double>(f, -9.0e18, 9.0e18));
}

// Before the record's day ends, a time in the future included.
bool bWithinADay(int32_t lTime) { return N_Platform::llGetUnixTime() - lTime < kDay; }

bool bToday(int32_t lTime) {
    const int64_t llNow = N_Platform::llGetUnixTime();
    // Compares whole day numbers, unlike bWithinADay: a record from an hour before the day
    // boundary is still within a day afterwards, but no longer today.
    return static_cast<int64_t>(lTime) / kDay == llNow / kDay;
}

int64_t llEstimateOf(float fVolume) { return N_Frame::rFrameServices().lEstimateDayVolume(llTruncated(fVolume)); }
}  // namespace

C_VOLUME::C_VolRange::C_VolRange(int64_t llTotal) : m_llTotal(llTotal) {
    char sz[30];
    std::snprintf(sz, sizeof sz, "總成交量\t%" PRId64, llTotal);
    m_sLine = sz;
}

bool C_VOLUME::C_VolRange::bGetItem(int i, std::string& sText) {
    if (i < 0 || i >= m_iLines) return false;
    sText = m_sLine;
    return true;
}

C_VOLUME::C_VOLUME(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs, int iKind,
                   const char* pszName)
    : C_TEKCHART(pDoc, rSection, pArgs ? pArgs : new C_AVGLINE_ARGS(1, " MV", 0), pszName, " MV"),
      m_iKind(iKind),
      m_sNameText(pszName ? pszName : "") {
    bLoadArgs();
    m_bSecondVolume = pDoc && pDoc->m_tFlags.bSecondVolume;
    const bool bBlockChart = m_sNameText == "含鉅量";
    // The block chart's name takes precedence over iKind. Otherwise -1 selects the ordinary
    // volume, and any other kind is itself the field number, held to 0-37.
    if (bBlockChart) m_iVolumeField = m_bSecondVolume ? 8 : 7;
    else if (iKind == -1) m_iVolumeField = m_bSecondVolume ? 5 : 4;
    else m_iVolumeField = std::clamp(iKind, 0, 37);
    if (pDoc) {
        m_bTwiFutures = pDoc->m_tFlags.bTwiFutures;
        m_bTfeFutures = pDoc->m_tFlags.bTfeFutures;
    }
    m_bBlockTrades = bBlockChart && pDoc && pDoc->m_bHasBlockVolume;
    m_iChartId = bBlockChart ? 231 : iKind == 6 ? 64 : 2;
    m_iTopMargin = 4;
    m_iVertMargins = 4;
    const int n = m_pArgs ? m_pArgs->iGetLineCount() : 0;
    vSetSeries(pNewSeriesArray(n), n);
    std::string s = sIniGetText(C_IniKey(m_tSection, "MA顯示_VOL"), "");
    if (s.size() > 20) s.resize(20);
    // A missing entry shows the averages; text that atoi reads as 0, such as "0" or a word, hides
    // them.
    m_bShowAverages = s.empty() || std::atoi(s.c_str()) != 0;
}

C_VOLUME::~C_VOLUME() = default;

T_GRID_REC C_VOLUME::tRecord(int iBar) const {
    T_GRID_REC r;
    // Without a document, or for a negative bar, the caller gets a default-constructed record.
    if (m_pDoc && iBar >= 0) m_pDoc->pGetRecord(&r, iBar);
    return r;
}

bool C_VOLUME::bBlockChartWithoutData() const { return m_sNameText == "含鉅量" && !m_bBlockTrades; }

float C_VOLUME::fBarValue(int iBar, bool bDrawing) const {
    const T_GRID_REC r = tRecord(iBar);
    float v = r.fField(m_iVolumeField);
    // A last bar without block volume yet borrows the ordinary volume. Drawing does so only while
    // the record is of today; the range calculation passes false and so leaves room for it in
    // either case.
    if (m_bBlockTrades && m_pDoc && iBar == m_pDoc->iGetRecordCount() - 1 && v <= 0 &&
        (!bDrawing || (bWithinADay(r.lTime) && bToday(r.lTime))))
        v = r.fField(m_bSecondVolume ? 5 : 4);
    return v;
}

bool C_VOLUME::bEstimateCommodity() const {
    if (!m_pDoc) return false;
    const C_TEK_DOC::T_CommodityFlags& t = m_pDoc->m_tFlags;
    return !t.bTwiFutures && !t.bTfeFutures && !t.bDynamic && m_pDoc->sGetIniSection() == "日  線";
}

bool C_VOLUME::bRangeEstimate(int64_t& llEstimate) const {
    llEstimate = 0;
    const int n = m_pDoc ? m_pDoc->iGetRecordCount() : 0;
    // The estimate may stretch the scale only when the newest bar is in view, which makes
    // m_iViewEnd equal to the record count.
    if (n <= 0 || m_iViewEnd != n || !bEstimateCommodity() || !bTekGuessBarOn()) return false;
    const T_GRID_REC r = tRecord(n - 1);
    if (!bWithinADay(r.lTime)) return false;
    llEstimate = llEstimateOf(fBarValue(n - 1, false));
    return true;
}

bool C_VOLUME::bBarEstimate(int iBar, int64_t& llEstimate) const {
    llEstimate = 0;
    const int n = m_pDoc ? m_pDoc->iGetRecordCount() : 0;
    if (n <= 0 || iBar != n - 1 || m_iKind == 6 || m_bTwiFutures || m_bTfeFutures) return false;
    if (m_pDoc->m_tFlags.bDynamic || m_pDoc->sGetIniSection() != "日  線") return false;
    const T_GRID_REC r = tRecord(iBar);
    if (!bToday(r.lTime) || !bWithinADay(r.lTime) || !bTekGuessBarOn()) return false;
    llEstimate = llEstimateOf(fBarValue(iBar, true));
    // An estimate of 0 is reported as none, so no empty box is drawn.
    return llEstimate != 0;
}

bool C_VOLUME::bHasGuessRow() const { return m_iKind != 6 && bEstimateCommodity(); }

int64_t C_VOLUME::llCaptionEstimate(int iRecord) const {
    const int n = m_pDoc ? m_pDoc->iGetRecordCount() : 0;
    if (!bHasGuessRow() || n <= 0 || iRecord != n - 1) return 0;
    const T_GRID_REC r = tRecord(iRecord);
    if (!bWithinADay(r.lTime)) return 0;
    // Uses the raw field, not fBarValue, so that the estimate matches the volume printed in the
    // caption.
    return llEstimateOf(r.fField(m_iVolumeField));
}

void C_VOLUME::vGetCursorValue(int iRecord, int, T_ScaledValue& rValue) {
    if (bBlockChartWithoutData()) {
        rValue = T_ScaledValue{100, 0};
        return;
    }
    // With no positive span or no such record, the incoming value is kept and merely clamped to
    // the range.
    if (m_tSpan.fValue > 0 && m_pDoc && iRecord >= 0 && iRecord < m_pDoc->iGetRecordCount()) {
        rValue = T_ScaledValue{100, tRecord(iRecord).fField(m_iVolumeField)};
        return;
    }
    vClampToRange(rValue);
}

float C_VOLUME::dYToValue(int iRow, int iFlag) {
    if (iFlag) return 0;
    return fWholeValueAtRow(iRow);
}

std::unique_ptr<C_RANGE_TEXT> C_VOLUME::pGetRangeInfo(int iFirst, int iEnd) {
    int64_t ll = 0;
    const int n = m_pDoc ? m_pDoc->iGetRecordCount() : 0;
    // A damaged file's volumes near the bound hold at it instead of wrapping.
    for (int i = std::max(iFirst, 0); i < std::min(iEnd, n); ++i) {
        const int64_t v = llTruncated(tRecord(i).fField(m_iVolumeField));
        // An overflow can happen only in the direction of the value being added, so the sign of v
        // picks the bound.
        if (__builtin_add_overflow(ll, v, &ll)) ll = v > 0 ? INT64_MAX : INT64_MIN;
    }
    return std::make_unique<C_VolRange>(ll);
}

void C_VOLUME::vRecalcRange(int iFirst, int iCount) {
    if (!bBlockChartWithoutData()) {
        // Must come first: the loop and bRangeEstimate both read the view limits set here.
        vSetViewRange(iFirst, iCount);
        float fMax = 0;
        for (int i = std::max(m_iViewFirst, 0); i < m_iViewEnd; ++i) fMax = std::max(fMax, fBarValue(i, false));
        int64_t ll = 0;
        // With a highest bar of 8000 and an estimate of 12000, the scale reaches 12000, so the
        // estimate box fits.
        if (bRangeEstimate(ll) && static_cast<double>(ll) > fMax) fMax = static_cast<float>(ll);
        m_tMax = T_ScaledValue{100, fMax};
        m_tMin = T_ScaledValue{100, 0};
    }
    vCalcSpan();
}

void C_VOLUME::vDrawLines() {
    if (bBlockChartWithoutData()) return;
    if (!bCheckDrawable()) return;
    const int w = iPitch();
    int m, r;
    vBarGeometry(w, m, r);
    const int y0 = iValueToYRounded(0);
    for (int i = std::max(m_iViewFirst, 0), k = 0; i < m_iViewEnd; ++i, ++k) {
        // x counts from the first visible bar, not from record 0.
        const int x0 = k * w;
        const T_GRID_REC rec = tRecord(i);
        const int y = iValueToYRounded(fBarValue(i, true));
        int64_t ll = 0;
        // The estimate box goes first, so that the actual bar is painted over its lower part.
        if (bBarEstimate(i, ll)) vDrawRectangleColor(x0 + m, y0, x0 + r, iValueToYRounded(static_cast<float>(ll)), 8);
        // An unchanged close is drawn like a rising one.
        if (rec.fClose >= rec.fOpen) {
            vSetFillStyle(1, 6);
            vDrawBar(x0 + m, std::min(y0, y), x0 + r, std::max(y0, y));
        } else {
            vSetFillStyle(kBoxFillStyle, 7);
            vDrawBar(x0 + m, std::min(y0, y), x0 + r, std::max(y0, y));
            if (kBoxFillStyle != 1) vDrawRectangleColor(x0 + m, y0, x0 + r, y, 7);
        }
    }
    if (m_bShowAverages)
        for (int i = m_iSeriesCount - 1; i >= 0; --i) vDrawOneLine(i);
}

void C_VOLUME::vDrawCaptions(int iRecord, int iMode, int iWidth) {
    if (!bIsBarDrawable(iRecord - m_iViewFirst)) return;
    int y = 0;
    iDrawCaptionRow(iRecord, iMode, iWidth, m_pArgs ? m_pArgs->iGetLineCount() : m_iSeriesCount, y);
    // Rows are an eighth of a character apart: a height of 16 gives a pitch of 18.
    const int h = m_iCharHeight + m_iCharHeight / 8;
    // Right-aligns by byte count, which suits the ASCII texts used here: "VOL" at character width
    // 8 in a width of 100 starts at 77.
    auto right = [&](const std::string& s) { return std::max(0, iWidth - static_cast<int>(s.size()) * m_iCharWidth + 1); };
    auto text = [&](int yRow, const std::string& s, int iColour) { vChartText(right(s), yRow, s, iColour, m_iCharHeight); };
    const bool bGuessRow = bHasGuessRow();
    if (iMode == 0) {
        text(y, "VOL", 15);
        if (bGuessRow) text(y + h, "GUESS", 7);
        text(y + 2 * h, "DIFF", 10);
        text(y + 3 * h, "%", 11);
        return;
    }
    const int n = m_pDoc ? m_pDoc->iGetRecordCount() : 0;
    if (iRecord < 0 || iRecord >= n) return;
    const float fValue = tRecord(iRecord).fField(m_iVolumeField);
    // Record 0 has no predecessor and is compared with itself; the DIFF and % rows are skipped for
    // it further down.
    const float fPrevious = tRecord(iRecord > 0 ? iRecord - 1 : 0).fField(m_iVolumeField);
    vFormatCaptionValue({fPrevious, fValue}, 1, iWidth, y, 15, false, true);
    const int64_t llEstimate = llCaptionEstimate(iRecord);
    const bool bGuess = bGuessRow && llEstimate != 0;
    if (bGuess) {
        vChartText(0, y + h, "G", 7, m_iCharHeight);
        char sz[24];
        std::snprintf(sz, sizeof sz, "%" PRId64, llEstimate);
        text(y + h, sz, 7);
    }
    if (iRecord == 0) return;
    // The estimate stands in for the volume when there is one: 10000 against a previous 8000 gives
    // +2000 and +25.00%. A previous volume of 0 gives 0%.
    const double v = bGuess ? static_cast<double>(llEstimate) : fValue;
    const double p = fPrevious;
    const double dDiff = v - p;
    const double dPercent = p != 0 ? dDiff * 100 / p : 0;
    char sz[48];
    std::snprintf(sz, sizeof sz, dDiff == std::floor(dDiff) ? "%+.0f" : "%+.2f", dDiff);
    text(y + 2 * h, sz, 10);
    std::snprintf(sz, sizeof sz, "%+.2f%%", dPercent);
    text(y + 3 * h, sz, 11);
}

void C_VOLUME::vCompute(int iFirst) {
    if (!m_pDoc || !m_pSeries || !m_pArgs) return;
    const int iEnd = m_pDoc->iGetRecordCount();
    // The averages work from the chosen field, without the last-bar fallback of fBarValue.
    const FO_COHLV foVolume(m_iVolumeField);
    for (int i = std::min(m_pArgs->iGetLineCount(), m_iSeriesCount) - 1; i >= 0; --i)
        vDocMovingAverage(m_pSeries[i], *m_pDoc, iFirst, iEnd, foVolume, m_pArgs->iGetPeriod(i));
}
