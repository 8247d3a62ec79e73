/*
 * Carries the home page's drawing from row numbers to a replaceable painter, and reads the small
 * values the pages share. The view's methods check a position against the screen height, then hand
 * it to rHomePainter(), which picks the installed painter or the screen's own on each call. That
 * painter pointer is the only state kept here. The free functions at the end turn stored figures,
 * text fields and field codes into values that are usable when data is absent.
 */
#include "screens/fundamentals/HomePageView.h"

#include "display/DrawApi.h"
#include "display/MessageBoxes.h"
#include "display/TextOut.h"
#include "frame/ScreenHelpers.h"
#include "fundamentals/FieldInfo.h"
#include "screens/fundamentals/HomePageBuffer.h"

#include <atomic>
#include <cctype>
#include <cstring>

namespace {

class C_ScreenHomePainter : public I_HOME_PAINTER {
public:
    void vText(int x, int y, const std::string& s, int iColor, int iSize) override {
        if (iSize > 0) vTextOutSize(x, y, s, iColor, iSize);
        else vTextOut(x, y, s, static_cast<uint32_t>(iColor));
    }
    // The current colour belongs to the drawing API as a whole, so it is put back and a page's own
    // colour survives the line.
    void vLine(int x1, int y1, int x2, int y2, int iColor, int iThickness) override {
        const int iOld = iGetColor();
        vSetColor(iColor);
        N_Frame::vDrawThickLine(x1, y1, x2, y2, iThickness);
        vSetColor(iOld);
    }
    void vBar(int x1, int y1, int x2, int y2, int iColor) override {
        vSetFillStyle(1, static_cast<uint32_t>(iColor));
        vDrawBar(x1, y1, x2, y2);
    }
    void vStatusBox(const std::string& s) override { ::vShowStatusBox(s); }
};

C_ScreenHomePainter g_tScreenHomePainter;
// Null means the screen painter. The pointer is not owned, so an installed painter must stay alive
// until it is replaced.
std::atomic<I_HOME_PAINTER*> g_pHomePainter{nullptr};

}  // namespace

void vSetHomePainter(I_HOME_PAINTER* p) { g_pHomePainter.store(p); }

I_HOME_PAINTER& rHomePainter() {
    I_HOME_PAINTER* p = g_pHomePainter.load();
    return p ? *p : g_tScreenHomePainter;
}

// iRowY answers -1 for a row outside the screen's rows, which ends the call here.
void T_HomePageView::vRowText(int n, int x, const std::string& s, int iColor, int iSize) const {
    const int y = iRowY(n);
    if (y < 0) return;
    rHomePainter().vText(x, y, s, iColor, iSize);
}

void T_HomePageView::vTextAt(int x, int y, const std::string& s, int iColor) const {
    if (y < 0 || y >= H) return;
    rHomePainter().vText(x, y, s, iColor, 0);
}

void T_HomePageView::vHLine(int x1, int x2, int y, int iColor) const {
    if (y < 0 || y >= H) return;
    rHomePainter().vLine(x1, y, x2, y, iColor, 1);
}

// With H = 480, a line from 470 to 500 ends at 479. One starting at 480, iRowBottom's answer for a
// row that does not fit, is dropped because 480 > 479.
void T_HomePageView::vVLine(int x, int y1, int y2, int iColor) const {
    if (y2 >= H) y2 = H - 1;
    if (y1 > y2) return;
    rHomePainter().vLine(x, y1, x, y2, iColor, 1);
}

void T_HomePageView::vClear() const { rHomePainter().vBar(0, 0, W - 1, H - 1, 0); }

void T_HomePageView::vStatusBox(const std::string& s) const { rHomePainter().vStatusBox(s); }

// A range instead of an equality, so that 9.999999 held in single precision, about 9.99999905,
// still matches while 10.0 does not.
bool bHomeNoValue(double d) { return d >= 9.999999 && d <= 9.9999999; }

long long llHomeWhole(double d) {
    if (!(d == d)) return 0;
    if (d > 1e18) return 1000000000000000000LL;
    if (d < -1e18) return -1000000000000000000LL;
    return static_cast<long long>(d);
}

// Index 0 is the newest record, as the buffer keeps them newest first. Stock 2023 against cash
// 2022 gives 0, and equal years give 2. The count and the pointer are both tested before that
// record is read.
int iHomeDividendKind(const C_BAS_HOMEPAGE_BUFFER& b) {
    const bool bStock = b.uCount(C_BAS_HOMEPAGE_BUFFER::CNT_FIC_DIV) > 0 && b.pFicDiv();
    const bool bCash = b.uCount(C_BAS_HOMEPAGE_BUFFER::CNT_FIC_CASH) > 0 && b.pFicCash();
    if (bStock && bCash) {
        const int iStockYear = b.pFicDiv()[0].div_year;
        const int iCashYear = b.pFicCash()[0].div_year;
        return iStockYear > iCashYear ? 0 : iStockYear < iCashYear ? 1 : 2;
    }
    return bStock ? 0 : bCash ? 1 : 3;
}

// The length test comes first, so the loop can index four characters. The cast is needed because
// toupper is undefined for negative char values.
bool bHomeNullText(const std::string& s) {
    if (s.size() != 4) return false;
    for (size_t i = 0; i < 4; ++i)
        if (std::toupper(static_cast<unsigned char>(s[i])) != "NULL"[i]) return false;
    return true;
}

// strnlen stops at uSize, so a field filled to its last byte without a zero is read whole and not
// beyond.
std::string sHomeFieldText(const char* p, size_t uSize) { return std::string(p, strnlen(p, uSize)); }

int iHomeFieldColumn(int iCode) { return opFieldInfo ? iGetFieldValueIndex(static_cast<int16_t>(iCode)) : -1; }

std::string sHomeFieldName(int iCode) {
    std::string s;
    if (!bGetFieldName(static_cast<int16_t>(iCode), s)) s.clear();
    return s;
}
