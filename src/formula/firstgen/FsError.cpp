#include "formula/firstgen/FsError.h"

#include "display/DrawApi.h"
#include "display/KeyFilter.h"
#include "display/MessageBoxes.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"

#include <new>
#include <vector>

namespace {
thread_local I_FsErrorSink* t_pFsErrorSink = nullptr;
constexpr size_t kFsMessageBytes = 80;

bool bFsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
} // namespace

I_FsErrorSink* pSetFsErrorSink(I_FsErrorSink* pSink) {
    I_FsErrorSink* pOld = t_pFsErrorSink;
    t_pFsErrorSink = pSink;
    return pOld;
}

void C_FsTraceErrorSink::vReport(const std::string& sText) {
    iBugOut(0, "%s%s", m_sPrefix.c_str(), sText.c_str());
}

size_t uFsBig5Cut(std::string_view sText, size_t uMax) {
    size_t i = 0;
    while (i < sText.size()) {
        size_t uStep = bFsLeadByte(static_cast<unsigned char>(sText[i])) && i + 1 < sText.size() ? 2 : 1;
        if (i + uStep > uMax) break;
        i += uStep;
    }
    return i;
}

std::string sFsMessage(std::string_view sFirst, std::string_view sSecond) {
    std::string s(sFirst);
    s.append(sSecond);
    s.resize(uFsBig5Cut(s, kFsMessageBytes - 1));
    return s;
}

void vShowFsError(const std::string& sText) {
    if (t_pFsErrorSink) {
        t_pFsErrorSink->vReport(sText);
        return;
    }
    int f = iGetFontSize();
    int iWidth = 10 * f + 2;
    int iHeight = f + 2;
    int x2 = iGetScreenWidth() - 4 * f - 1; // 4 f pixels right of the box
    int x1 = x2 - iWidth + 1;
    int y1 = (iGetScreenHeight() - iHeight) / 2 - 2 * f;
    int y2 = y1 + iHeight - 1;
    int32_t lSize = lImageSize(x1, y1, x2, y2);
    std::vector<unsigned char> vSaved;
    if (lSize > 0) {
        try {
            vSaved.resize(static_cast<size_t>(lSize));
        } catch (const std::bad_alloc&) {
            vSaved.clear();
        }
    }
    if (vSaved.empty()) {
        vShowStatusBox(sText);
        iWaitKey();
        return;
    }
    int iBytesPerPixel = iGetBytesPerPixel();
    vGetImage(x1, y1, x2, y2, vSaved.data());
    vSetFillStyle(1, 4);
    vDrawBar(x1, y1, x2, y2);
    vDrawRectangleColor(x1, y1, x2, y2, 15);
    int iLength = static_cast<int>(sText.size());
    vTextOut(x1 + (10 * f - iLength * f / 2) / 2, y1 + 1, sText, 14);
    iWaitKey();
    if (iGetBytesPerPixel() == iBytesPerPixel) vPutImage(x1, y1, vSaved.data());
}
