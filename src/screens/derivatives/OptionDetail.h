#pragma once
// The detail panel below the strike list of the option quotation screen
// (431): for the call, the put or both of the selected strike, the
// five-level book, the order and volume totals, the day's prices and
// limits, the days to expiry, the change and its percentage, the open
// interest and the implied volatility. It reads every value from its own
// strike row (C_OPTInfo) bound to the selected row's call.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class C_OPTInfo;

// The texts of the panel's special cells; empty when nothing is shown.
// Small digits are the digit codes less 32.
//   change: c - d with the sign, padded to decimals + 1 digits, the last
//           decimals small, at most four characters;
//   percent: |c - d| x 10000 / d in the three ranges below 1000, to 9999
//           and from 10000.
std::string sOptionDetailChange(int32_t c, int32_t d, int iDecimals);
std::string sOptionDetailPercent(int32_t c, int32_t d);
// A number cell: blank for 0, "%ld" without decimals, else padded to
// decimals + 1 digits with the last decimals small.
std::string sOptionDetailNumber(int32_t v, int iDecimals);

class C_OptionDetail {
public:
    static constexpr int kLabels = 18;
    static constexpr int32_t kNoLimitUp = 99995000;
    static constexpr int32_t kNoLimitDown = 10;

    // One cell as the last draw wrote it.
    struct T_DrawnCell {
        int iSide = 0;     // 0 call, 1 put
        int iColumn = 0;   // the call's column id (0-44)
        std::string sText;
        int iForeground = 0, iBackground = 0;
        int32_t xCleared = 0, xText = 0, xRight = 0, y = 0;  // cleared from, text from, right edge, line
    };

    // The rectangle's bottom is iBottom + 9 x the second font size the
    // font rule gives (the screen's second font is set to it).
    C_OptionDetail(int32_t iLeft, int32_t iTop, int32_t iRight, int32_t iBottom, int iMode);
    virtual ~C_OptionDetail();
    C_OptionDetail(const C_OptionDetail&) = delete;
    C_OptionDetail& operator=(const C_OptionDetail&) = delete;

    void vBindRow(const C_OPTInfo* pRow);
    int iDraw();
    int iDrawValues();
    const C_OPTInfo* pBoundRow() const { return m_pBoundFrom; }

    // The font rule: t when half the right x holds 10t + t/2 + 10t, else 20
    // on screens of resolution class 3 or 4 and 16 on the others.
    static int32_t iFontRule(int32_t iRight, int32_t t);

    int32_t m_iLeft = 0, m_iTop = 0, m_iRight = 0, m_iBottom = 0;
    int32_t m_iBorder = 2, m_iGap = 1;
    int32_t m_iFont = 16;
    int m_iMode = 0;
    bool m_bRedrawAll = true;
    bool m_bNoLimitUp = true;  // the limit up last drawn was "no limit"
    std::vector<T_DrawnCell> m_vDrawn;           // the values of the last draw
    std::vector<std::string> m_vDrawnLabels;     // the labels of the last frame draw

private:
    struct T_Side {
        int32_t L = 0, R = 0, T = 0, B = 0, a = 16;
        int iOffset = 0;  // 0 call, 45 put
    };
    std::vector<T_Side> vSides();
    void vDrawFrame(const T_Side& s);
    void vDrawSideValues(const T_Side& s);
    // xLeft: the cell's left edge, which its clearing stops at (a book cell
    // beside another); below xRight - 4a for a detail cell.
    void vPut(const T_Side& s, int iColumn, int32_t xRight, int32_t y, const std::string& sText, int iFg, int iBg,
              int32_t xLeft = INT32_MIN);

    std::unique_ptr<C_OPTInfo> m_pInfo;
    const C_OPTInfo* m_pBoundFrom = nullptr;
};
