#include "chart/indicators/DiffLineCharts.h"

#include "chart/framework/ChartSetup.h"
#include "chart/framework/SeriesAverages.h"
#include "chart/framework/TekDoc.h"
#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/TextOut.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <istream>

C_2_IN_1_ARGS::C_2_IN_1_ARGS(const char* pszLabel) : C_AVGLINE_ARGS(2, pszLabel, 0) { vSetDefaults(); }

void C_2_IN_1_ARGS::vSetDefaults() {
    C_AVGLINE_ARGS::vSetDefaults();
    m_vValues.push_back(iDefaultExtra(0));
    m_vValues.push_back(iDefaultExtra(1));
    m_iExtraCount = 2;
    m_bChanged = false;
}

void C_2_IN_1_ARGS::vReadText(std::istream& is) {
    C_AVGLINE_ARGS::vReadText(is);
    // The reader counts one extra block; this vector holds two lines and two
    // extra values, or it takes the defaults.
    if (m_vValues.size() != 10) vSetDefaults();
    m_iExtraCount = 2;
    m_bChanged = false;
}

int C_2_IN_1_ARGS::iLong(int g) { return iGetExtra(g); }

C_DIFF_LINE::C_DIFF_LINE(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, int iStride, const char* pszName,
                         const char* pszLabel)
    : C_TEKCHART(pDoc, rSection, new C_2_IN_1_ARGS(pszLabel), pszName, pszLabel), m_iStride(iStride) {
    m_dwFlags |= TEK_REFERENCE_LINES;
    bLoadArgs();
}

C_DIFF_LINE::~C_DIFF_LINE() = default;

void C_DIFF_LINE::vBuildCaptions(const char* pszLabel) {
    m_vsLabels.clear();
    if (m_pArgs->iGetLineCount() < 2 || m_pArgs->iGetExtraCount() < 2) return;
    for (int g = 0; g < 2; ++g) {
        char sz[48];
        std::snprintf(sz, sizeof sz, "%d-%d%s", rArgs().iShort(g), rArgs().iLong(g), pszLabel);
        m_vsLabels.push_back(sz);
    }
}

void C_DIFF_LINE::vWidenByDifferences() {
    for (int g = 0; g < 2 && (g + 1) * m_iStride <= m_iSeriesCount; ++g) {
        const std::vector<float>& v = m_pSeries[g * m_iStride];
        const int iEnd = std::min(m_iViewEnd, static_cast<int>(v.size()));
        const int iFirst = std::max(m_iViewFirst, 0);
        if (iFirst < iEnd) vMinMaxOfSeries(v.data() + iFirst, v.data() + iEnd, m_tMin, m_tMax);
    }
    vCalcSpan();
}

void C_DIFF_LINE::vRecalcRange(int iFirst, int iCount) {
    vResetRange();
    vSetViewRange(iFirst, iCount);
    vWidenByDifferences();
}

// The two groups' rows keep their count: no line is added or removed.
class C_DIFF_LINE::FO_SETUP : public FO_CHART_SETUP {
public:
    // Most 0 below fewest 2: the line count stays. Throws EXP_CHART_ARGS
    // without the two lines and the two extra values.
    FO_SETUP(C_CHART_ARGS* pArgs, const T_Rect& rArea, const std::string& sName, const T_IniSectionRef* pSection)
        : FO_CHART_SETUP(pArgs, rArea, sName, pSection, 0, 2, true) {
        if (!m_pArgs || m_pArgs->iGetLineCount() != 2 || m_pArgs->iGetExtraCount() != 2) throw EXP_CHART_ARGS{};
    }
    // Rows of the parameter object (lines 0-1, extras 2-3) drawn by group.
    void vDrawRow(int iArgsRow) override {
        if (iArgsRow < 0 || iArgsRow > 3) return;
        const int g = iArgsRow < 2 ? iArgsRow : iArgsRow - 2;
        const bool bLine = iArgsRow < 2;
        const int fs = iFontSize(), y = iRowY(iDisplay(iArgsRow));
        const int iColour = m_pArgs->iGetColour(g);
        vSetFillStyle(1, static_cast<uint32_t>(iColour == 1 ? 3 : 1));
        vDrawBar(m_iLeft, y, m_iSplit - 1, y + fs - 1);
        if (bLine) {
            vSetColor(iColour);
            vSetLineStyle(m_pArgs->iGetKind(g), 0, m_pArgs->iGetWidth(g));
            vDrawLine(m_iLeft + 2, y + fs / 2, m_iLeft + 5 + 3 * (fs / 2), y + fs / 2);
            vSetLineStyle(0, 0, 1);
        }
        char sz[50] = {};
        m_pArgs->vRowText(iArgsRow, sz, sizeof sz);
        vTextOut(m_iLeft + 2 * fs, y, sz, static_cast<uint32_t>(iColour));
    }
    int iOnKey(int& iKey, int& iRow, char* pszEntry, size_t uEntrySize) override {
        const int r = iArgsRow(iRow);
        const size_t uLen = std::strlen(pszEntry);
        if (iKey >= '0' && iKey <= '9') {
            if (r >= 0 && uLen <= 3 && uLen + 1 < uEntrySize) {
                pszEntry[uLen] = static_cast<char>(iKey);
                pszEntry[uLen + 1] = 0;
                vSetValue(r, std::atoi(pszEntry));
                vDrawRow(r);
            }
            return 0;
        }
        if (iKey == KEY_BACKSPACE) {
            if (r < 0) return 0;
            if (uLen == 1) {
                // A line row takes its line's default colour and period; the
                // long period of group 0 becomes 12, that of group 1 52.
                if (r < 2) {
                    m_pArgs->vSetColour(r, m_pArgs->iDefaultColour(r));
                    m_pArgs->vSetPeriod(r, m_pArgs->iDefaultPeriod(r));
                } else {
                    m_pArgs->vSetExtra(r - 2, r == 2 ? 12 : 52);
                }
                pszEntry[0] = 0;
            } else if (uLen > 1) {
                pszEntry[uLen - 1] = 0;
                vSetValue(r, std::atoi(pszEntry));
            }
            iDrawRows();
            return 0;
        }
        // A "0" left typed gives the row its last value back before the key acts.
        if (r >= 0 && std::strcmp(pszEntry, "0") == 0 && m_aiKept[r] != 0) {
            vSetValue(r, m_aiKept[r]);
            std::snprintf(pszEntry, uEntrySize, "%3d", m_aiKept[r]);
            vDrawRow(r);
        }
        vKeepValues();
        switch (iKey) {
            case KEY_ESC:
            case KEY_CLOSING: return 3;
            case KEY_LEFT:
            case KEY_RIGHT: {
                if (r < 0) return 0;
                const int g = r < 2 ? r : r - 2;
                int c = m_pArgs->iGetColour(g) + (iKey == KEY_LEFT ? 1 : -1);
                c = c > 15 ? 0 : c < 0 ? 15 : c;
                m_pArgs->vSetColour(g, c);
                vDrawRow(g);
                vDrawRow(g + 2);
                return 0;
            }
            case KEY_UP:
            case KEY_DOWN: {
                const int d = iRow + (iKey == KEY_UP ? -1 : 1);
                if (d >= 0 && d <= 3) {
                    iRow = d;
                    pszEntry[0] = 0;
                }
                return 0;
            }
            case MOUSE_LBUTTON_DOWN: {
                int x = 0, y = 0;
                if (!bGetMousePos(x, y) || x <= m_iLeft || x > m_iSplit - 1 || y < m_iTop) return 0;
                const int d = (y - m_iTop) / iFontSize();
                if (d <= 3) {
                    iRow = d;
                    pszEntry[0] = 0;
                }
                return 0;
            }
            default: break;
        }
        int iBaseRow = r;
        const int iResult = FO_CHART_SETUP::iOnKey(iKey, iBaseRow, pszEntry, uEntrySize);
        iRow = iBaseRow < 0 ? -1 : iDisplay(iBaseRow);
        if (iRow >= 0) vDrawRow(iArgsRow(iRow));
        return iResult;
    }
    // Display row 0-3 by group; the base's rows are the object's.
    int iDrawRows() override {
        FO_CHART_SETUP::iDrawRows();
        vKeepValues();
        return 3;
    }

private:
    static int iArgsRow(int d) { return d < 0 || d > 3 ? -1 : (d % 2 == 0 ? d / 2 : 2 + d / 2); }
    static int iDisplay(int r) { return r < 2 ? 2 * r : 2 * (r - 2) + 1; }
    int iValue(int r) { return r < 2 ? m_pArgs->iGetPeriod(r) : m_pArgs->iGetExtra(r - 2); }
    void vSetValue(int r, int v) {
        if (r < 2) m_pArgs->vSetPeriod(r, v);
        else m_pArgs->vSetExtra(r - 2, v);
    }
    void vKeepValues() {
        for (int r = 0; r < 4; ++r)
            if (iValue(r) != 0) m_aiKept[r] = iValue(r);
    }
    int m_aiKept[4] = {};
};

bool C_DIFF_LINE::bOpenSetup(const T_Rect& rRect) {
    if (!m_pArgs) return false;
    FO_SETUP oPanel(m_pArgs.get(), rRect, m_sName, &m_tSection);
    const bool b = iRunSetupPanel(oPanel) != 0;
    // A confirmed edit rebuilds the chart (the captions with it).
    return b;
}

void C_DIFF_LINE::vDrawLines() {
    vDrawOneLine(0);
    vDrawOneLine(m_iStride);
}

int C_DIFF_LINE::iGetLineColour(int n) { return C_TEKCHART::iGetLineColour(n == 0 ? 0 : 1); }

void C_DIFF_LINE::vDrawCaptions(int iRecord, int iMode, int iWidth) {
    if (!bIsBarDrawable(iRecord - m_iViewFirst)) return;
    const int iRowHeight = m_iCharHeight + m_iCharHeight / 8;
    for (int g = 0; g < 2; ++g) {
        const int iRow = g * iRowHeight;
        const int iColour = C_TEKCHART::iGetLineColour(g);
        if (iMode == 0) {
            std::string s;
            if (g < static_cast<int>(m_vsLabels.size())) {
                s = m_vsLabels[static_cast<size_t>(g)];
            } else {
                char sz[64];
                const int w = std::clamp((iWidth + 1) / std::max(m_iCharWidth, 1) - static_cast<int>(m_sLineSuffix.size()), 0, 30);
                std::snprintf(sz, sizeof sz, "%*d%s", w, m_pArgs->iGetPeriod(g), m_sLineSuffix.c_str());
                s = sz;
            }
            vChartText(std::max(0, iWidth - static_cast<int>(s.size()) * m_iCharWidth + 1), iRow, s, iColour,
                       m_iCharHeight);
        } else if (iMode == 1 && g * m_iStride < m_iSeriesCount) {
            vFormatCaptionValue(m_pSeries[g * m_iStride], iRecord, iWidth, iRow, iColour, false, true);
        }
    }
}

void C_DIFF_LINE::vCompute(int iFirst) {
    if (!m_pDoc || !m_pSeries) return;
    if (m_pArgs->iGetLineCount() < 2 || m_pArgs->iGetExtraCount() < 2) throw EXP_CHART_ARGS{};
    const int N = m_pDoc->iGetRecordCount();
    for (int g = 0; g < 2; ++g) {
        const int s = g * m_iStride;
        vComputeComponent(s + 1, iFirst, rArgs().iShort(g));
        vComputeComponent(s + 2, iFirst, rArgs().iLong(g));
        std::vector<float>& D = m_pSeries[s];
        const std::vector<float>& A = m_pSeries[s + 1];
        const std::vector<float>& B = m_pSeries[s + 2];
        const size_t a = std::min(D.size(), static_cast<size_t>(std::max(iFirst, 0)));
        if (D.size() < static_cast<size_t>(N)) D.resize(static_cast<size_t>(N), 0.0f);
        for (size_t i = a; i < static_cast<size_t>(N) && i < A.size() && i < B.size(); ++i)
            D[i] = A[i] == kNoValue || B[i] == kNoValue ? kNoValue : A[i] - B[i];
    }
}

C_TWOMAV::C_TWOMAV(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
    : C_DIFF_LINE(pDoc, rSection, 3, "背離", " MA") {
    m_iChartId = 18;
    vBuildCaptions(" MA");
    vSetSeries(pNewSeriesArray(6), 6);
}

void C_TWOMAV::vComputeComponent(int c, int iFirst, int p) {
    vRecordMovingAverage(m_pSeries[c], m_pDoc->rIndicatorRecords(), iFirst, m_pDoc->iGetRecordCount(), FO_COHLV(0), p);
}

C_TWOBIAS::C_TWOBIAS(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
    : C_DIFF_LINE(pDoc, rSection, 5, "乖離", " BIAS") {
    m_iChartId = 19;
    vBuildCaptions(" BIAS");
    vSetSeries(pNewSeriesArray(10), 10);
}

void C_TWOBIAS::vComputeComponent(int c, int iFirst, int p) {
    const std::vector<T_GRID_REC>& R = m_pDoc->rIndicatorRecords();
    const int N = std::min(m_pDoc->iGetRecordCount(), static_cast<int>(R.size()));
    std::vector<float>& M = m_pSeries[c + 2];
    vRecordMovingAverage(M, R, iFirst, N, FO_COHLV(0), p);
    std::vector<float>& B = m_pSeries[c];
    if (B.size() > static_cast<size_t>(std::max(iFirst, 0))) B.resize(static_cast<size_t>(std::max(iFirst, 0)));
    for (size_t i = B.size(); i < static_cast<size_t>(N) && i < M.size(); ++i) {
        const float m = M[i];
        // No average (no price, or no period) gives no bias rather than an
        // infinite one.
        B.push_back(m == 0 || m == kNoValue ? kNoValue : R[i].fClose * 100 / m - 100);
    }
}
