#include "screens/fundamentals/BarChart.h"

#include "display/DrawApi.h"
#include "display/TextOut.h"
#include "platform/Big5.h"
#include "screens/fundamentals/HomeChartPainter.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace {

int iBarFont() { return iGetFontSize(); }

}  // namespace

template <typename T>
C_BAS_BAR_CHART<T>::C_BAS_BAR_CHART() {
    m_iRightLimit = static_cast<int16_t>(iGetScreenWidth() - 1);
    m_iBottomLimit = static_cast<int16_t>(iGetScreenHeight() - 1);
    C_BAS_BAR_CHART<T>::vClear();
}

template <typename T>
C_BAS_BAR_CHART<T>::~C_BAS_BAR_CHART() = default;

template <typename T>
void C_BAS_BAR_CHART<T>::vClear() {
    m_iBarColor = m_iBackColor = 0;
    m_iHeight = m_iGap = m_iCount = m_iWidth = 0;
    m_x = m_iBottom = 0;
    m_tMaximum = T{};
    std::vector<T>().swap(m_vValues);
}

template <typename T>
int C_BAS_BAR_CHART<T>::iBarHeight(T v) const {
    if (m_tMaximum == T{} || v < T{}) return 0;
    return static_cast<int>(m_iHeight * 4.0 / 5.0 * static_cast<double>(v) / static_cast<double>(m_tMaximum));
}

template <typename T>
int C_BAS_BAR_CHART<T>::iBarWidth() const {
    if (m_iCount <= 0) return 0;
    return (m_iWidth - m_iCount * (m_iGap + 1)) / m_iCount;
}

template <typename T>
int C_BAS_BAR_CHART<T>::iBarCenter(int i) const {
    if (i < 0 || i >= m_iCount) return 0;
    const int w = iBarWidth();
    return (i + 1) * m_iGap + i * w + w / 2 + m_x;
}

template <typename T>
void C_BAS_BAR_CHART<T>::vFitToScreen() {
    if (m_x + m_iWidth > m_iRightLimit) m_x = static_cast<int16_t>(m_iRightLimit - m_iWidth);
    if (m_iBottom < m_iHeight) m_iBottom = m_iHeight;
}

template <typename T>
void C_BAS_BAR_CHART<T>::vDrawBackground() {
    I_HOME_CHART_PAINTER& p = rHomeChartPainter();
    p.vSetFill(1, m_iBackColor);
    p.vBar(m_x, m_iBottom - m_iHeight, m_x + m_iWidth, m_iBottom);
}

template <typename T>
void C_BAS_BAR_CHART<T>::vDrawXAxis(int iColor) {
    I_HOME_CHART_PAINTER& p = rHomeChartPainter();
    p.vSetColor(iColor);
    const int xEnd = m_x + m_iWidth;
    p.vLine(m_x, m_iBottom, xEnd, m_iBottom);
    p.vLine(xEnd, m_iBottom, xEnd - 3, m_iBottom - 1);
    p.vLine(xEnd, m_iBottom, xEnd - 3, m_iBottom + 1);
}

template <typename T>
void C_BAS_BAR_CHART<T>::vDrawYAxis(int iColor) {
    I_HOME_CHART_PAINTER& p = rHomeChartPainter();
    p.vSetColor(iColor);
    const int yTop = m_iBottom - m_iHeight;
    p.vLine(m_x, m_iBottom, m_x, yTop);
    p.vLine(m_x, yTop, m_x + 1, yTop + 3);
    p.vLine(m_x, yTop, m_x - 1, yTop + 3);
}

template <typename T>
void C_BAS_BAR_CHART<T>::vDrawBars() {
    I_HOME_CHART_PAINTER& p = rHomeChartPainter();
    p.vSetFill(1, m_iBarColor);
    const int w = iBarWidth();
    for (int i = 0; i < m_iCount; ++i) {
        const int iLeft = (i + 1) * m_iGap + i * w + m_x;
        const int h = iBarHeight(m_vValues[static_cast<size_t>(i)]);
        p.vBar(iLeft, m_iBottom - h - 1, iLeft + w, m_iBottom - 1);
    }
}

template <typename T>
bool C_BAS_BAR_CHART<T>::bInit(int n) {
    vClear();
    if (n <= 0) return false;
    try {
        m_vValues.assign(static_cast<size_t>(n), T{});
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_iCount = static_cast<int16_t>(n);
    m_iWidth = 100;
    m_iHeight = 80;
    m_iGap = 0;
    m_iBarColor = 14;
    m_iBackColor = 0;
    m_x = static_cast<int16_t>(iBarFont() + 1);
    m_iBottom = 81;
    return true;
}

template <typename T>
bool C_BAS_BAR_CHART<T>::bSetValue(T v, int i) {
    if (i < 0 || i >= m_iCount) return false;
    m_vValues[static_cast<size_t>(i)] = v;
    T tMax{};
    for (const T& t : m_vValues)
        if (t > tMax) tMax = t;
    m_tMaximum = tMax;
    return true;
}

template <typename T>
bool C_BAS_BAR_CHART<T>::bSetPosition(int x, int iBottom) {
    if (x + m_iWidth > m_iRightLimit || iBottom < m_iHeight) return false;
    m_x = static_cast<int16_t>(x);
    m_iBottom = static_cast<int16_t>(iBottom);
    return true;
}

template <typename T>
void C_BAS_BAR_CHART<T>::vDraw() {
    if (m_vValues.empty()) return;
    I_HOME_CHART_PAINTER& p = rHomeChartPainter();
    vFitToScreen();
    const int iColor = p.iColor();
    int iPattern = 1, iFill = 0;
    p.vGetFill(iPattern, iFill);
    vDrawBackground();
    vDrawXAxis(15);
    vDrawYAxis(15);
    vDrawBars();
    p.vSetColor(iColor);
    p.vSetFill(iPattern, iFill);
}

template <typename T>
C_BAS_TEXT_BAR_CHART<T>::C_BAS_TEXT_BAR_CHART() {
    C_BAS_TEXT_BAR_CHART<T>::vClear();
}

template <typename T>
C_BAS_TEXT_BAR_CHART<T>::~C_BAS_TEXT_BAR_CHART() = default;

template <typename T>
void C_BAS_TEXT_BAR_CHART<T>::vClear() {
    C_BAS_BAR_CHART<T>::vClear();
    m_szXUnit[0] = 0;
    m_szYUnit[0] = 0;
    m_iScaleSteps = 3;
    m_iScaleNumbers = 1;
    m_iValueNumbers = 0;
    m_iFirstLabel = 1;
    m_iLabelStep = 1;
}

template <typename T>
void C_BAS_TEXT_BAR_CHART<T>::vFitToScreen() {
    const int F = iBarFont();
    if (this->m_x - 2 * F < 0) this->m_x = static_cast<int16_t>(2 * F);
    if (this->m_iBottom <= F + this->m_iHeight) this->m_iBottom = static_cast<int16_t>(F + this->m_iHeight + 1);
}

template <typename T>
void C_BAS_TEXT_BAR_CHART<T>::vDrawBackground() {
    I_HOME_CHART_PAINTER& p = rHomeChartPainter();
    const int F = iBarFont();
    p.vSetFill(kHomeCloseDots, this->m_iBackColor);
    p.vBar(this->m_x - 2 * F, this->m_iBottom - this->m_iHeight - F - 1, this->m_x + this->m_iWidth + 3 * F,
           this->m_iBottom + F + 1);
}

template <typename T>
void C_BAS_TEXT_BAR_CHART<T>::vDrawXAxis(int iColor) {
    C_BAS_BAR_CHART<T>::vDrawXAxis(iColor);
    rHomeChartPainter().vText(this->m_x + this->m_iWidth + 1, this->m_iBottom - iBarFont() / 2, m_szXUnit, iColor);
}

template <typename T>
void C_BAS_TEXT_BAR_CHART<T>::vDrawYAxis(int iColor) {
    C_BAS_BAR_CHART<T>::vDrawYAxis(iColor);
    const int F = iBarFont();
    rHomeChartPainter().vText(this->m_x - F, this->m_iBottom - this->m_iHeight - F, m_szYUnit, iColor);
    vDrawScale();
}

template <typename T>
void C_BAS_TEXT_BAR_CHART<T>::vDrawScale() {
    if (m_iScaleSteps == 0) return;
    I_HOME_CHART_PAINTER& p = rHomeChartPainter();
    const int F = iBarFont();
    const double M = static_cast<double>(this->m_tMaximum);
    // Fewer ticks than steps for a top below the step count: none below 1.
    const double t = M < m_iScaleSteps ? M : static_cast<double>(m_iScaleSteps);
    // The scale numbers keep at most five digits.
    int k = 0;
    for (double d = M; d > 1; d /= 10) ++k;
    const int e = k > 5 ? k - 5 : 0;
    const double dDivisor = std::pow(10.0, e);
    for (int l = 1; l <= t; ++l) {
        const double m = M * l / t;
        const int y = this->m_iBottom - this->iBarHeight(static_cast<T>(m));
        p.vLine(this->m_x - 3, y, this->m_x, y);
        if (!m_iScaleNumbers) continue;
        const double d = m / dDivisor;
        char sz[40];
        if (d < 100) std::snprintf(sz, sizeof sz, "%.2f~", d);
        else std::snprintf(sz, sizeof sz, "%5ld~", static_cast<long>(d));
        p.vText8x8(this->m_x - 2 * F - 7, y - 4, sz);
    }
}

template <typename T>
void C_BAS_TEXT_BAR_CHART<T>::vDrawBars() {
    I_HOME_CHART_PAINTER& p = rHomeChartPainter();
    p.vSetFill(1, this->m_iBarColor);
    const int w = this->iBarWidth();
    for (int i = 0; i < this->m_iCount; ++i) {
        const T v = this->m_vValues[static_cast<size_t>(i)];
        const int iLeft = (i + 1) * this->m_iGap + i * w + this->m_x;
        const int h = this->iBarHeight(v);
        const int yBottom = this->m_iBottom;
        if (v != T{}) p.vBar(iLeft, yBottom - h - 1, iLeft + w, yBottom - 1);
        char sz[24];
        if (m_iValueNumbers) {
            const double d = static_cast<double>(v);
            std::snprintf(sz, sizeof sz, "%lld", std::fabs(d) < 9.0e18 ? static_cast<long long>(d) : 0LL);
            p.vText8x8(iLeft, yBottom - h - 9, sz);
        }
        p.vLine(iLeft + w / 2, yBottom, iLeft + w / 2, yBottom + 2);
        std::snprintf(sz, sizeof sz, "%d", m_iFirstLabel + i * m_iLabelStep);
        p.vText8x8(iLeft, yBottom + 3, sz);
    }
}

template <typename T>
void C_BAS_TEXT_BAR_CHART<T>::vSetXUnit(const char* psz) {
    if (!psz) psz = "";
    const std::string s = psz;
    const size_t u = s.size() < kUnitBytes ? s.size() : N_Platform::uBig5CutPos(s, kUnitBytes - 1);
    std::memcpy(m_szXUnit, s.data(), u);
    m_szXUnit[u] = 0;
}

template class C_BAS_BAR_CHART<double>;
template class C_BAS_TEXT_BAR_CHART<double>;
