/*
 * Paints values at pixel positions by clearing a background and writing over it, with the 8 x 8
 * set for bar percentages and the main font elsewhere.
 */
#include "display/ValueDrawing.h"

#include <cstdio>

#include "display/DrawApi.h"
#include "display/TextOut.h"

namespace {

void vFill(int x1, int y1, int x2, int y2, int iColor) {
    vSetFillStyle(1, static_cast<uint32_t>(iColor));
    vDrawBar(x1, y1, x2, y2);
}

void vText8x8(int x, int y, const char* psz, int iColor) {
    vSetColor(iColor);
    vOutTextXY8x8(x, y, psz);
}

// The formatted text of the two pixel-position writers: 20 bytes at most.
void vWriteAt(int x, int y, const char* psz, int iColor) {
    const int f = iGetFontSize();
    // This also catches the 0 that iGetFontSize returns without a size record.
    if (f < 16 || f > 40) return;
    vTextOut(x, y, psz, static_cast<uint32_t>(iColor));
}

}  // namespace

void vDrawPercentBar(int iLeft, int iTop, float fFirst, float fSecond, int iRight, int iBottom) {
    vFill(iLeft, iTop, iRight, iBottom, 0);
    for (int i = 0; i < 3; ++i) vDrawRectangleColor(iLeft + i, iTop + i, iRight - i, iBottom - i, 15);
    const float fSum = fFirst + fSecond;
    // Leaving here also keeps the divisions below away from a zero sum.
    if (fSum < 1.0f) return;
    // The 0.5 makes the later cut to int round: shares 1 and 2 give 33.83 and 67.17, shown as 33%
    // and 67%.
    const float p1 = static_cast<float>(static_cast<double>(fFirst) * 100 / fSum + 0.5);
    const float p2 = static_cast<float>(static_cast<double>(fSecond) * 100 / fSum + 0.5);
    const int w = iRight - iLeft - 9;
    const int iSplit = static_cast<int>(static_cast<float>(w) * p1 / 100);
    char sz[16];
    if (static_cast<int>(p2) != 0) {
        // Starts one pixel after the first part ends, at iLeft + 3 + iSplit, so the two colours
        // meet without overlap.
        vFill(iLeft + 4 + iSplit, iTop + 5, iRight - 5, iBottom - 5, 12);
        vFill(iRight - 32, iBottom + 3, iRight, iBottom + 11, 0);
        std::snprintf(sz, sizeof sz, "%3d%%", static_cast<int>(p2));
        vText8x8(iRight - 32, iBottom + 3, sz, 12);
    }
    if (static_cast<int>(p1) != 0) {
        vFill(iLeft + 5, iTop + 5, iLeft + 3 + iSplit, iBottom - 5, 11);
        vFill(iLeft, iBottom + 3, iLeft + 32, iBottom + 11, 0);
        std::snprintf(sz, sizeof sz, "%d%%", static_cast<int>(p1));
        vText8x8(iLeft, iBottom + 3, sz, 11);
    }
}

void vDrawTextArea(int x, int y, const std::string& sText, int iColor) {
    const int f = iGetFontSize();
    const int n = static_cast<int>(sText.size());
    // One byte covers half the font size: 4 bytes at size 24 clear x + 1 to x + 47.
    vFill(x + 1, y, x + n * (f / 2) - 1, y + f - 2, 0);
    vTextOut(x, y, sText, static_cast<uint32_t>(iColor));
}

void vDrawSignedNumber(int x, int y, long lValue) {
    char sz[20];
    std::snprintf(sz, sizeof sz, "%*ld", 9, lValue);
    vWriteAt(x, y, sz, lValue > 0 ? 12 : (lValue == 0 ? 10 : 11));
}

void vDrawPaddedText(int x, int y, const std::string& sText, int iColor, int iWidth) {
    char sz[20];
    // A negative width would make printf align left, so it is raised to 0.
    std::snprintf(sz, sizeof sz, "%*s", iWidth < 0 ? 0 : (iWidth > 19 ? 19 : iWidth), sText.c_str());
    vWriteAt(x, y, sz, iColor);
}
