#include "download/UnfinishedReport.h"

#include "display/DrawApi.h"
#include "display/TextOut.h"
#include "platform/Big5.h"

#include <algorithm>

namespace {

// A line holds 30 bytes: a leading blank, the name in 12 and the text.
constexpr int kReportColumns = 31;
constexpr size_t kReportLineBytes = 30;
// The frame lies outside the text, two pixels off.
constexpr int kFrameGap = 2;

}  // namespace

T_ReportRect tUnfinishedReportRect(int iWidth, int iHeight, int F, int nLines) {
    const int f = std::max(F, 2);
    const int nFit = std::max(1, (iHeight - 2 * kFrameGap) / f);
    const int n = std::clamp(nLines, 1, nFit);
    const int w = kReportColumns * (f / 2), h = n * f;
    T_ReportRect r;
    r.iLeft = std::max(0, (iWidth - w) / 2);
    r.iTop = std::max(0, (iHeight - h) / 2);
    r.iRight = r.iLeft + w - 1;
    r.iBottom = r.iTop + h - 1;
    return r;
}

void C_UnfinishedReport::vShow(const std::vector<std::string>& vLines) {
    vClose();
    if (vLines.empty()) return;
    const int F = iGetFontSize(), W = iGetScreenWidth(), H = iGetScreenHeight();
    const T_ReportRect r = tUnfinishedReportRect(W, H, F, static_cast<int>(vLines.size()));
    const int x1 = std::max(0, r.iLeft - kFrameGap), y1 = std::max(0, r.iTop - kFrameGap);
    const int x2 = std::min(W - 1, r.iRight + kFrameGap), y2 = std::min(H - 1, r.iBottom + kFrameGap);
    const int32_t lSize = lImageSize(x1, y1, x2, y2);
    if (lSize > 0) {
        m_vSaved.resize(static_cast<size_t>(lSize));
        vGetImage(x1, y1, x2, y2, m_vSaved.data());
        m_x = x1;
        m_y = y1;
    }
    vSetFillStyle(1, 1);
    vDrawBar(x1, y1, x2, y2);
    vDrawRectangleColor(x1, y1, x2, y2, 14);
    const int nShown = (r.iBottom - r.iTop + 1) / std::max(F, 1);
    for (int i = 0; i < nShown && i < static_cast<int>(vLines.size()); ++i) {
        const std::string& s = vLines[static_cast<size_t>(i)];
        vTextOut(r.iLeft + F / 4, r.iTop + i * F, s.substr(0, N_Platform::uBig5CutPos(s, kReportLineBytes)), 14);
    }
    vFlushScreen();
}

void C_UnfinishedReport::vClose() {
    if (m_vSaved.empty()) return;
    vPutImage(m_x, m_y, m_vSaved.data());
    m_vSaved.clear();
    vFlushScreen();
}
