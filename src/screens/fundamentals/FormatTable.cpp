/*
 * Lays out and paints a two-row table, headers over figures, through the current home chart
 * painter. bSetup fixes the geometry and allocates the arrays, the owner then fills headers and
 * values, and vDrawCells paints background, grid and headers and calls the virtual vDrawCell for
 * the figures. The advanced table adds a title line and a power-of-ten scale: vSetScale picks the
 * exponent that both vDrawCell and the unit name use. Since bSetup clears everything first, title,
 * top, scale, headers and values have to be set after it.
 */
#include "screens/fundamentals/FormatTable.h"

#include "display/DrawApi.h"
#include "display/TextOut.h"
#include "fundamentals/BasText.h"
#include "screens/fundamentals/HomeChartPainter.h"
#include "screens/fundamentals/HomePageText.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace {

const char* const kFmtUnitNames[14] = {"個", "十", "百", "千", "萬", "十萬", "百萬",
                                       "千萬", "億", "十億", "百億", "千億", "兆", "過大"};

int iFmtFont() { return iGetFontSize(); }

// Decimal digits of a positive whole number (1 for 0).
int iFmtDigits(long long ll) {
    int n = 1;
    while (ll >= 10) {
        ll /= 10;
        ++n;
    }
    return n;
}

}  // namespace

const char* pszBasUnitName(int iIndex) { return iIndex >= 0 && iIndex < 14 ? kFmtUnitNames[iIndex] : kFmtUnitNames[13]; }

C_BAS_FORMAT_TABLE::C_BAS_FORMAT_TABLE() { C_BAS_FORMAT_TABLE::iClear(); }
C_BAS_FORMAT_TABLE::~C_BAS_FORMAT_TABLE() { vFree(); }

// The colour call is virtual, so clearing an advanced table resets its title colours too; while
// the base constructor runs, it reaches the base version.
int C_BAS_FORMAT_TABLE::iClear() {
    vFree();
    vSetDefaultColors();
    m_x = m_y = 0;
    m_iWidth = m_iColumnWidth = m_iHeight = 0;
    m_iCount = 0;
    return 0;
}

void C_BAS_FORMAT_TABLE::vSetDefaultColors() {
    m_iHeaderColor = 14;
    m_iValueColor = 15;
    m_iBackColor = 0;
    m_iGridColor = 11;
}

// Each column has one grid line on its left and one more closes the table, so n + 1 pixels go to
// lines. With w = 640 and n = 8, 631 pixels remain: columns of 78, and the 7 left over are
// trimmed, giving a width of 633 = 8 * 79 + 1.
bool C_BAS_FORMAT_TABLE::bSetup(int n, int w) {
    if (n <= 0 || w <= 0 || w > iGetScreenWidth()) return false;
    iClear();
    m_iWidth = static_cast<int16_t>(w);
    // Three grid lines and two text rows: with font 16 the lines lie at 0, 17 and 34, so the
    // height is 35.
    m_iHeight = static_cast<int16_t>(2 * iFmtFont() + 3);
    m_iCount = static_cast<int16_t>(n);
    if (!bAllocate()) {
        // Clearing sets the count back to 0, so it agrees with the arrays that bAllocate has just
        // freed.
        iClear();
        return false;
    }
    const int iSpace = w - n - 1;
    m_iColumnWidth = static_cast<int16_t>(iSpace / n);
    m_iWidth = static_cast<int16_t>(w - iSpace % n);
    return true;
}

bool C_BAS_FORMAT_TABLE::bAllocate() {
    vFree();
    try {
        m_vHeaders.assign(static_cast<size_t>(m_iCount), std::vector<char>(kHeaderBytes, 0));
        m_vValues.assign(static_cast<size_t>(m_iCount), 0.0);
    } catch (const std::bad_alloc&) {
        vFree();
        return false;
    }
    return true;
}

void C_BAS_FORMAT_TABLE::vFree() {
    // Swapping with an empty temporary gives the memory back, where clear() would keep the
    // capacity.
    std::vector<std::vector<char>>().swap(m_vHeaders);
    std::vector<double>().swap(m_vValues);
}

bool C_BAS_FORMAT_TABLE::bSetHeader(int i, const char* psz) {
    if (i < 0 || i >= m_iCount || static_cast<size_t>(i) >= m_vHeaders.size() || !psz) return false;
    const size_t u = std::strlen(psz);
    // The longest text is 49 bytes, as the copy includes the NUL.
    if (u >= kHeaderBytes) return false;
    std::memcpy(m_vHeaders[i].data(), psz, u + 1);
    return true;
}

// Centres 8-pixel glyphs in the value row: with font 16 the row's inside runs from m_y + 18 to m_y
// + 33 and the text starts at m_y + 22, four pixels free on both sides.
void C_BAS_FORMAT_TABLE::vCellPosition(int i, int& x, int& y) const {
    if (i < 0 || i >= m_iCount) return;
    const int F = iFmtFont();
    x = m_x + i * (m_iColumnWidth + 1) + 1;
    y = m_y + F + F / 2 - 2;
}

void C_BAS_FORMAT_TABLE::vDrawGrid() {
    I_HOME_CHART_PAINTER& p = rHomeChartPainter();
    const int F = iFmtFont();
    const int iOld = p.iColor();
    p.vSetColor(m_iGridColor);
    for (const int y : {m_y + 0, m_y + F + 1, m_y + 2 * F + 2}) p.vLine(m_x, y, m_x + m_iWidth - 1, y);
    // One line more than there are columns: the last, at m_iCount * (m_iColumnWidth + 1), is the
    // right border on the table's last pixel.
    for (int i = 0; i <= m_iCount; ++i) {
        const int x = m_x + i * (m_iColumnWidth + 1);
        p.vLine(x, m_y, x, m_y + 2 * F + 3);
    }
    p.vSetColor(iOld);
}

void C_BAS_FORMAT_TABLE::vDrawCells() {
    I_HOME_CHART_PAINTER& p = rHomeChartPainter();
    // vDrawGrid and vCellPosition read m_x, so the centred position is put there for the drawing
    // and the owner's value restored at the end.
    const int16_t xKept = m_x;
    m_x = static_cast<int16_t>((iGetScreenWidth() - m_iWidth) / 2);
    p.vSetFill(kHomeCloseDots, m_iBackColor);
    p.vBar(m_x, m_y, m_x + m_iWidth - 1, m_y + m_iHeight - 1);
    vDrawGrid();
    for (int i = 0; i < m_iCount && static_cast<size_t>(i) < m_vHeaders.size(); ++i) {
        p.vText(m_x + i * (m_iColumnWidth + 1) + 1, m_y + 1, m_vHeaders[i].data(), m_iHeaderColor);
        vDrawCell(i);
    }
    m_x = xKept;
}

void C_BAS_FORMAT_TABLE::vDrawCell(int i) {
    if (i < 0 || static_cast<size_t>(i) >= m_vValues.size()) return;
    I_HOME_CHART_PAINTER& p = rHomeChartPainter();
    int x = 0, y = 0;
    vCellPosition(i, x, y);
    const int iOld = p.iColor();
    p.vSetColor(m_iValueColor);
    const double d = m_vValues[i];
    if (bInBasNoValueBand(d)) {
        // This text uses the taller main font, so it starts four pixels higher than the 8x8
        // figures.
        p.vText(x, y - 4, "無資料", m_iValueColor);
    } else {
        char sz[64];
        vFormatNumber2(sz, sizeof sz, d);
        std::string s = sz;
        vPadLeft(static_cast<int16_t>(m_iColumnWidth / 7), s);
        p.vText8x8(x, y, s);
    }
    p.vSetColor(iOld);
}

// The base constructor ran the base clear, which does not touch title and scale, so the full clear
// runs here.
C_BAS_ADVANCED_FORMAT_TABLE::C_BAS_ADVANCED_FORMAT_TABLE() { C_BAS_ADVANCED_FORMAT_TABLE::iClear(); }

C_BAS_ADVANCED_FORMAT_TABLE::~C_BAS_ADVANCED_FORMAT_TABLE() = default;

int C_BAS_ADVANCED_FORMAT_TABLE::iClear() {
    C_BAS_FORMAT_TABLE::iClear();
    // Leaves exactly the room of the title line above the grid: vDraw starts it at m_y - font - 1,
    // which is 0 here.
    m_y = static_cast<int16_t>(iFmtFont() + 1);
    m_lMultiplier = 1;
    m_iExponent = 0;
    m_iContinuation = 0;
    m_szTitle[0] = 0;
    return 0;
}

void C_BAS_ADVANCED_FORMAT_TABLE::vSetDefaultColors() {
    C_BAS_FORMAT_TABLE::vSetDefaultColors();
    m_iTitleColor = 15;
    m_iTitleBackColor = 0;
}

// Tests the width and height that bSetup stored; a refused y leaves the position as it was.
bool C_BAS_ADVANCED_FORMAT_TABLE::bSetTop(int y) {
    if (y < 0 || m_iWidth > iGetScreenWidth() || y + iFmtFont() + m_iHeight + 1 > iGetScreenHeight()) return false;
    m_y = static_cast<int16_t>(y);
    m_x = 0;
    return true;
}

void C_BAS_ADVANCED_FORMAT_TABLE::vSetScale(double m) {
    // The length of the integer part written with thousands commas,
    // against the 8x8 characters a column holds less one.
    const int n = m < 1 ? 0 : iFmtDigits(static_cast<long long>(std::floor(m < 9.0e18 ? m : 9.0e18)));
    // A comma per full group of three digits is one too many when the digits divide evenly:
    // 123456789 counts 9 + 3 - 1 = 11 characters. A 78-pixel column has room for 78 / 8 - 1 = 8,
    // so the exponent becomes 3 and 123,456 is shown.
    int L = n + n / 3;
    if (n >= 3 && n % 3 == 0) --L;
    const int iRoom = m_iColumnWidth / 8 - 1;
    m_iExponent = static_cast<int16_t>(iRoom < L ? L - iRoom : 0);
}

// Adds the multiplier's own power of ten to the exponent: multiplier 1000 has 4 digits, so
// exponent 3 gives 3 + 4 - 1 = 6, "百萬".
int C_BAS_ADVANCED_FORMAT_TABLE::iUnitIndex() const {
    if (m_iExponent >= 14) return 13;
    const int g = iFmtDigits(m_lMultiplier < 0 ? 0 : m_lMultiplier);
    const int i = m_iExponent + g - 1;
    return i <= 13 ? i : 13;
}

bool C_BAS_ADVANCED_FORMAT_TABLE::bSetTitle(const char* psz) {
    if (!psz) return false;
    const size_t u = std::strlen(psz);
    if (u >= kTitleBytes) return false;
    std::memcpy(m_szTitle, psz, u + 1);
    return true;
}

void C_BAS_ADVANCED_FORMAT_TABLE::vDrawTitleLine() {
    I_HOME_CHART_PAINTER& p = rHomeChartPainter();
    const int F = iFmtFont();
    p.vText(m_x, m_y - F - 1, m_szTitle, m_iTitleColor);
    const std::string sUnit = std::string("單位: ") + pszBasUnitName(iUnitIndex());
    p.vFontText(m_x + m_iWidth - 6 * F - 1, m_y - F - 1, sUnit, m_iTitleColor);
}

void C_BAS_ADVANCED_FORMAT_TABLE::vDraw() {
    // A table with m_iContinuation set is drawn without title bar and unit.
    if (!m_iContinuation) {
        I_HOME_CHART_PAINTER& p = rHomeChartPainter();
        const int F = iFmtFont();
        const int16_t xKept = m_x;
        m_x = static_cast<int16_t>((iGetScreenWidth() - m_iWidth) / 2);
        p.vSetFill(kHomeCloseDots, m_iTitleBackColor);
        p.vBar(m_x, m_y - F - 1, m_x + m_iWidth - 1, m_y - 1);
        vDrawTitleLine();
        m_x = xKept;
    }
    vDrawCells();
}

void C_BAS_ADVANCED_FORMAT_TABLE::vDrawCell(int i) {
    if (i < 0 || static_cast<size_t>(i) >= m_vValues.size()) return;
    I_HOME_CHART_PAINTER& p = rHomeChartPainter();
    int x = 0, y = 0;
    vCellPosition(i, x, y);
    const int iOld = p.iColor();
    p.vSetColor(m_iValueColor);
    // A missing figure is kept as 0 from here on.
    if (bInBasNoValueBand(m_vValues[i])) m_vValues[i] = 0;
    double d = m_vValues[i];
    // The digits below the unit are cut, not rounded: with exponent 3, 1999 shows as 1.
    if (m_iExponent > 0) d = std::trunc(d / std::pow(10.0, m_iExponent));
    char sz[64];
    vFormatNumber2(sz, sizeof sz, d);
    std::string s = sz;
    vPadLeft(static_cast<int16_t>(m_iColumnWidth / 7 - (iGetResolutionClass() == 4 ? 2 : 1)), s);
    p.vText8x8(x, y, s);
    p.vSetColor(iOld);
}
