// The range statistics of the chart view: the user marks a first bar (edit
// mode 11), moves the cursor and confirms; the statistics lines of a K, a
// volume, the institutional and the margin chart built for the occasion,
// the market index's swing and the lines of every box are shown in a
// framed window over the chart area until ESC.
#include "chart/view/TekView.h"

#include "chart/framework/ChartArgs.h"
#include "chart/framework/ChartRegistry.h"
#include "chart/framework/TekChart.h"
#include "chart/framework/TekDoc.h"
#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/MessageBoxes.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "kernel/Commodity.h"
#include "shell/IniRef.h"
#include "shell/ShellState.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr const char* kExitLine = "按 <ESC> 鍵離開";

const char* pszBaseName(const char* pszPath) {
    const char* p = std::strrchr(pszPath, '/');
    return p ? p + 1 : pszPath;
}

bool bMinuteSection(const std::string& s) {
    return s.find("分  線") != std::string::npos || s.find("分線") != std::string::npos;
}

int iTabCount(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\t')); }

// A chart of the registry on the document's own section (not a box's).
std::unique_ptr<C_TEKCHART> pBuildRangeChart(int iId, C_TEK_DOC* pDoc, C_IniRef* pTekIni, C_AVGLINE_ARGS* pArgs,
                                        int iVariant, const char* pszName) {
    const F_NewChart fn = fnChartMaker(iId);
    if (!fn || !pDoc) {
        delete pArgs;
        return nullptr;
    }
    static C_IniRef s_oNoFile(nullptr);
    const std::string sSection = pDoc->sGetIniSection();
    const T_IniSectionRef tSection(pTekIni ? *pTekIni : s_oNoFile, sSection.c_str());
    T_ChartBuild b;
    b.iChartId = iId;
    b.pDoc = pDoc;
    b.pSection = &tSection;
    b.pArgs = pArgs;
    b.iField = -1;
    b.iVariant = iVariant;
    b.sName = pszName;
    return std::unique_ptr<C_TEKCHART>(fn(b));
}

void vAppendRangeInfo(C_TEKCHART* p, int iFrom, int iTo, std::vector<std::string>& v) {
    if (!p) return;
    std::unique_ptr<C_RANGE_TEXT> pInfo = p->pGetRangeInfo(iFrom, iTo + 1);
    if (!pInfo) return;
    std::string s;
    for (int k = 0; pInfo->bGetItem(k, s); ++k) v.push_back(s);
}

}  // namespace

void C_TEK_VIEW::vMergeStatisticLines(std::vector<std::string>& v) {
    std::vector<std::string> vOut;
    std::vector<std::string> vLabels;
    for (std::string& s : v) {
        if (iTabCount(s) == 1) {
            const std::string sLabel = s.substr(0, s.find('\t'));
            if (std::find(vLabels.begin(), vLabels.end(), sLabel) != vLabels.end()) continue;
            vLabels.push_back(sLabel);
        }
        vOut.push_back(std::move(s));
    }
    v.swap(vOut);
}

T_RangeWindowLayout tLayoutRangeWindow(std::vector<std::string>& v, int fs, int iTop, int iScreenHeight,
                                       bool bMinuteDoc) {
    T_RangeWindowLayout t;
    int C = 0;
    for (const std::string& s : v) {
        if (s.empty()) continue;
        const int n = iTabCount(s);
        if (n == 1) {
            const size_t u = s.find('\t');
            const int iLabel = static_cast<int>(u), iValue = static_cast<int>(s.size() - u - 1);
            C = std::max(C, fs * (iLabel / 2 + iValue) + 3);
        } else if (n == 0) {
            C = std::max(C, fs / 2);
        }
    }
    t.iColumnWidth = C + 10;
    t.iRows = static_cast<int>(v.size());
    t.iHeight = fs * t.iRows + 10;
    t.iWidth = t.iColumnWidth;
    if (iTop + t.iHeight < iScreenHeight) return t;
    if (!bMinuteDoc) {
        // Empty lines before the exit line, which stays the last (the 28th).
        while (v.size() < 28) {
            v.insert(v.empty() ? v.end() : v.end() - 1, std::string());
            iBugOut(0, "text.size() [%d]", static_cast<int>(v.size()));
        }
    }
    t.iColumns = 2;
    t.iRows = (static_cast<int>(v.size()) + 1) / 2;
    t.iHeight = fs * t.iRows + 10;
    t.iWidth = 2 * t.iColumnWidth;
    return t;
}

bool C_TEK_VIEW::bStartRangeMode() {
    vSetEditMode(11);
    return m_iEditMode == 11;
}

std::vector<std::string> C_TEK_VIEW::vCollectRangeStatistics() {
    std::vector<std::string> v;
    const int n = m_pDoc ? m_pDoc->iGetRecordCount() : 0;
    if (n <= 0) return v;
    const int iSaved = m_iSavedCursor < 0 ? m_iCursor : m_iSavedCursor;
    const int iFrom = std::max(0, std::min(iSaved, m_iCursor));
    const int iTo = std::min(n - 1, std::max(iSaved, m_iCursor));
    v.push_back("從\t" + m_pDoc->sGetBarDateText(iFrom));
    v.push_back("到\t" + m_pDoc->sGetBarDateText(iTo));
    char sz[64];
    std::snprintf(sz, sizeof sz, "資料筆數\t%d", iTo - iFrom + 1);
    v.push_back(sz);
    v.emplace_back();

    // The charts built for the occasion, deleted when the lines are taken.
    std::vector<std::unique_ptr<C_TEKCHART>> vBuilt;
    auto build = [&](int iId, C_AVGLINE_ARGS* pArgs, int iVariant, const char* pszName) {
        vBuilt.push_back(pBuildRangeChart(iId, m_pDoc, m_pTekIni, pArgs, iVariant, pszName));
        vAppendRangeInfo(vBuilt.back().get(), iFrom, iTo, v);
    };
    build(0, nullptr, 0, "K");
    build(2, new C_AVGLINE_ARGS(1, " MV"), 0, "VOL");
    // A second volume chart, its one average line set apart: its lines are
    // the first one's and the merge keeps one of each.
    build(2, new C_AVGLINE_ARGS(1, " MV"), 0, "VOL");

    // The market index's swing over the range: highest high - lowest low.
    C_TEK_DOC* pIndex = nullptr;
    if (m_fnMarketIndexDoc) {
        pIndex = m_fnMarketIndexDoc();
    } else {
        const C_Commodity oIndex("1000");
        if (oIndex.bIsValid()) pIndex = m_pDoc->pGetLinkedDoc(oIndex);
        // The chain answers the main document (or another) when it cannot link one.
        if (pIndex && !pIndex->m_oCommodity.bSameCommodity(oIndex)) pIndex = nullptr;
    }
    float fHigh = 0, fLow = 1073741.82f;
    bool bAny = false;
    if (pIndex) {
        const int iEnd = std::min(iTo, pIndex->iGetRecordCount() - 1);
        for (int i = iFrom; i <= iEnd; ++i) {
            T_GRID_REC r;
            pIndex->pGetRecord(&r, i);
            fHigh = std::max(fHigh, r.fHigh);
            fLow = std::min(fLow, r.fLow);
            bAny = true;
        }
    }
    if (!bAny) fHigh = fLow = 0;
    const double dSwing = static_cast<double>(fHigh) - fLow;
    std::snprintf(sz, sizeof sz, "大盤漲跌\t%.2f", dSwing);
    v.push_back(sz);
    if (fLow != 0) {
        std::snprintf(sz, sizeof sz, "大盤漲跌幅\t%.2f%%", dSwing * 100 / fLow);
        v.push_back(sz);
    }

    // Day, week and month documents: the institutional investors and the margin.
    if (!bMinuteSection(m_pDoc->sGetIniSection())) {
        try {
            const bool bFutures = m_pDoc->m_tFlags.bTfeFutures;
            build(bFutures ? 234 : 58, new C_AVGLINE_ARGS(1, " MA", bFutures ? 3 : 1), 7, bFutures ? "法人BS" : "法人S");
            if (!m_pDoc->m_oCommodity.bIsDynamicLocator()) build(31, nullptr, 0, "融資R");
        } catch (...) {
            iBugOut(0, "三大法人、融資融券，在分線會有作用？[%s][%d]", pszBaseName(__FILE__), __LINE__);
        }
    }

    vCollectRangeInfo(v, iFrom, iTo);
    v.emplace_back(kExitLine);
    vMergeStatisticLines(v);
    return v;
}

void C_TEK_VIEW::vShowRangeStatistics() {
    std::vector<std::string> v = vCollectRangeStatistics();
    if (v.empty()) return;
    const int fs = iGetFontSize();
    const int x0 = rBox(0).m_rcPlot.left + 1, y0 = rBox(0).m_rcPlot.top + 1;
    const std::string sSection = m_pDoc ? m_pDoc->sGetIniSection() : std::string();
    const T_RangeWindowLayout t = tLayoutRangeWindow(v, fs, y0, iGetScreenHeight(), bMinuteSection(sSection));
    const int iTv = N_Frame::bIsTVModeScreen() ? 40 : 0;
    // The window clipped to the screen.
    const int x1 = std::min(x0 + t.iWidth - 1, iGetMaxX());
    const int y1 = std::min(y0 + t.iHeight - 1, iGetScreenHeight() - 1 - iTv);

    // The pixels under the window, two halves of every column.
    struct T_Saved {
        int x, y;
        std::unique_ptr<uint8_t[]> p;
    };
    std::vector<T_Saved> vSaved;
    vSetViewPort(0, 0, iGetMaxX(), iGetScreenHeight() - 1, 0);
    const int yMid = (y0 + y1) / 2;
    for (int c = 0; c < t.iColumns; ++c) {
        const int xa = x0 + c * t.iColumnWidth, xb = std::min(xa + t.iColumnWidth - 1, x1);
        if (xa > xb) continue;
        for (const auto& [ya, yb] : {std::pair{y0, yMid}, std::pair{yMid + 1, y1}}) {
            if (ya > yb) continue;
            const int32_t l = lImageSize(xa, ya + iTv, xb, yb + iTv);
            if (l <= 0) continue;
            std::unique_ptr<uint8_t[]> p(new (std::nothrow) uint8_t[static_cast<size_t>(l)]);
            if (!p) continue;  // that part is not restored
            vGetImage(xa, ya + iTv, xb, yb + iTv, p.get());
            vSaved.push_back({xa, ya + iTv, std::move(p)});
        }
    }

    N_Frame::vSetViewPortTV(x0, y0, x1, y1, 1);
    const int w = x1 - x0, h = y1 - y0;
    vSetFillStyle(1, 0);
    vDrawBar(0, 0, w, h);
    vDrawRectangleColor(0, 0, t.iWidth - 1, t.iHeight - 1, g_iBoxPattern == 1 ? 15 : 1);
    int x = 5, y = 5, iRight = t.iColumnWidth;
    for (size_t i = 0; i < v.size(); ++i) {
        if (y + fs > t.iHeight && x == 5 && t.iColumns == 2) {
            x = t.iColumnWidth + 5;
            y = 5;
            iRight = 2 * t.iColumnWidth;
        }
        const std::string& s = v[i];
        // Lines the clipped window cannot hold are not drawn.
        if (y + fs > h + 1 || x >= w) {
            y += fs;
            continue;
        }
        if (i + 1 == v.size()) {
            vTextOut(x, y, s, 15);
        } else if (iTabCount(s) == 1) {
            const size_t u = s.find('\t');
            const std::string sValue = s.substr(u + 1);
            const int iSize = static_cast<int>(sValue.size());
            const int iLeft = iRight - fs * iSize / 2 - 5;
            vTextOut(x, y, s.substr(0, u), 15);
            vTextOut(iLeft, y, sValue, 14);
            iBugOut(0, "numLeft[%d],  numleft_init[%d], rightStringSize[%d], strShowString[%s]", iLeft, iRight, iSize,
                    sValue.c_str());
        }
        y += fs;
    }

    vSetViewPort(0, 0, iGetMaxX(), iGetScreenHeight() - 1, 0);
    for (;;) {
        const int k = m_fnWaitKey ? m_fnWaitKey() : iWaitKey();
        if (k == KEY_ESC || k == KEY_CLOSING) break;
        if (k == VK_REDRAW_KIV) {
            bPostKey(k, 0);
            break;
        }
        // A test's key source that has run dry ends the window as ESC would.
        if (k < 0) break;
    }
    for (const T_Saved& s : vSaved) vPutImage(s.x, s.y, s.p.get());
    vSet(VIEW_CURSOR_MOVED);
}
