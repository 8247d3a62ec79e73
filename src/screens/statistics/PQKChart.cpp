/*
 * Turns each day's price-volume pairs into one average price, smooths those averages over two
 * periods and draws the results as lines over the candles. vBuildDailyAverage fills m_vDays with
 * one entry per bar of the history range, vComputeAverageLines then writes the line values into
 * the same entries, and the drawing reads them back by bar number. A rebuild clears the line
 * values, so the lines must be computed again after it.
 */
#include "screens/statistics/PQKChart.h"

#include "chart/framework/ChartArgs.h"
#include "chart/framework/TekDoc.h"
#include "display/DrawApi.h"
#include "screens/statistics/PQDataSource.h"

#include <algorithm>

C_PQ_KCHART::C_PQ_KCHART(C_PQ_SOURCE* pSource, const T_IniSectionRef& rSection)
    : C_KCHART(pSource ? pSource->pGetDayDoc() : nullptr, rSection, new C_AVGLINE_ARGS(0)), m_pSource(pSource) {
    vBuildDailyAverage();
}

C_PQ_KCHART::~C_PQ_KCHART() = default;

void C_PQ_KCHART::vBuildDailyAverage() {
    m_vDays.clear();
    m_iFirstBar = -1;
    int32_t iFirst = 0, iLast = 0;
    if (!m_pSource || !m_pDoc || !m_pSource->bGetDayRange(iFirst, iLast)) return;
    const int a = m_pSource->iDayToPos(iFirst);
    int b = m_pSource->iDayToPos(iLast);
    // Today's live day may be later than the document's bars until its bar
    // is built: the range then ends at the last bar, not nowhere.
    if (b == -1 && a != -1 && m_pDoc->iGetRecordCount() > 0) b = m_pDoc->iGetRecordCount() - 1;
    // Without both ends in the document there are no entries, and m_iFirstBar stays -1, which
    // fGetAverageLine answers with -1.
    if (a == -1 || b == -1 || b < a) return;
    m_vDays.reserve(static_cast<size_t>(b - a + 2));
    std::vector<T_PQ_ITEM> v;
    for (int i = a; i <= b; ++i) {
        T_GRID_REC r;
        m_pDoc->pGetRecord(&r, i);
        T_DayAverage t;
        t.iBar = i;
        t.sDay = static_cast<int16_t>(r.lTime / 86400);
        m_pSource->iGetDayPQ(t.sDay, v);
        // 64-bit sums: a price of 60000 times a volume of 100000 is exact.
        uint64_t S = 0, V = 0;
        for (const T_PQ_ITEM& p : v) {
            S += static_cast<uint64_t>(static_cast<uint32_t>(p.lPrice)) * static_cast<uint32_t>(p.lVolume);
            V += static_cast<uint32_t>(p.lVolume);
        }
        // The pairs hold prices times 100. 10000 x 3 and 10100 x 1 give 40100 / 4 = 10025, so
        // 100.25; the integer division drops what lies below 0.01. A day without volume takes its
        // close twice with its high and low: close 100, high 104, low 96 give 100.
        t.fAverage = V != 0 ? static_cast<float>(S / V) / 100 : (2 * r.fClose + r.fHigh + r.fLow) / 4;
        m_vDays.push_back(t);
    }
    m_iFirstBar = a;
}

void C_PQ_KCHART::vComputeAverageLines(int p1, int p2) {
    // The lower bound of 1 also keeps the divisor below from being 0.
    const int aiPeriod[2] = {std::clamp(p1, 1, 90), std::clamp(p2, 1, 90)};
    const int n = static_cast<int>(m_vDays.size());
    for (int l = 0; l < 2; ++l) {
        const int p = aiPeriod[l];
        for (int k = 0; k < n; ++k) {
            float& f = m_vDays[static_cast<size_t>(k)].afLine[l];
            if (k == 0) {
                f = m_vDays[0].fAverage;
                continue;
            }
            // Each value builds on the one before, so the days run from oldest to newest. Until p
            // days exist, the mean is over those there are; after that the day leaving the window
            // is subtracted. Averages 10, 13, 16, 22 with period 3 give 10, 11.5, 13 and (39 + 22
            // - 10) / 3 = 17.
            const float fPrev = m_vDays[static_cast<size_t>(k - 1)].afLine[l];
            const float fNow = m_vDays[static_cast<size_t>(k)].fAverage;
            if (k < p)
                f = (static_cast<float>(k) * fPrev + fNow) / static_cast<float>(k + 1);
            else
                f = (fPrev * static_cast<float>(p) + fNow - m_vDays[static_cast<size_t>(k - p)].fAverage) /
                    static_cast<float>(p);
        }
    }
}

float C_PQ_KCHART::fGetAverageLine(int iLine, int iBar) const {
    const int k = iBar - m_iFirstBar;
    if (iLine < 0 || iLine > 1 || m_iFirstBar < 0 || k < 0 || k >= static_cast<int>(m_vDays.size())) return -1.0f;
    return m_vDays[static_cast<size_t>(k)].afLine[iLine];
}

void C_PQ_KCHART::vDrawLines() {
    vDrawCandles();
    vDrawAverageLines();
}

void C_PQ_KCHART::vDrawAverageLines() {
    if (m_iLines <= 0 || m_vDays.empty() || m_iViewCount <= 0) return;
    const int w = (m_iWidth + 1) / m_iViewCount;
    if (w <= 0) return;
    const int a = m_iFirstBar, b = a + static_cast<int>(m_vDays.size()) - 1;
    // The first point lies in the middle of its bar's slot. With 8 pixels a bar, the range
    // starting at bar 10 and the view at bar 5, x is 4 + 8 * 5 = 44.
    int x = w / 2 + w * std::max(0, a - m_iViewFirst);
    // Each pass joins bar i to bar i + 1, so the loop ends one bar before the end of the range and
    // of the view.
    for (int i = std::max(m_iViewFirst, a); i < b && i + 1 < m_iViewEnd; ++i, x += w) {
        for (int l = 0; l < std::min(m_iLines, 2); ++l) {
            vSetColor(kPQLineColour[l]);
            vDrawLine(x, iValueToYRounded(fGetAverageLine(l, i)), x + w, iValueToYRounded(fGetAverageLine(l, i + 1)));
        }
    }
}
