#include "formula/FmaParamEditor.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "display/DisplayTypes.h"
#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/MessageBoxes.h"
#include "display/TextOut.h"
#include "formula/FmaGroupList.h"
#include "gui/DisplayItem.h"

const T_FmaPeriodChoice g_atFmaPeriods[12] = {
    {"< 日線 >", 2, 1},  {"< 週線 >", 3, 1},  {"< 月線 >", 4, 1},  {"< 5分線>", 1, 5},
    {"<10分線>", 1, 10}, {"<15分線>", 1, 15}, {"<20分線>", 1, 20}, {"<30分線>", 1, 30},
    {"<45分線>", 1, 45}, {"<60分線>", 1, 60}, {"<90分線>", 1, 90}, {"<不指定>", 0, 0},
};

void vAppendByBytes(const char* pszText, char* pOut, size_t uOutSize, size_t uLimit) {
    if (!pOut || uOutSize == 0) return;
    size_t n = strnlen(pOut, uOutSize - 1);
    size_t uCount = 0;
    for (size_t i = 0; pszText && pszText[i];) {
        const unsigned char c = static_cast<unsigned char>(pszText[i]);
        const size_t uChar = (c <= 128 || c == 255 || !pszText[i + 1]) ? 1 : 2;
        if (uCount + uChar > uLimit || n + uChar >= uOutSize) break;
        std::memcpy(pOut + n, pszText + i, uChar);
        n += uChar;
        uCount += uChar;
        i += uChar;
    }
    pOut[n] = 0;
}

void vCopyByWidth(const char* pszText, char* pOut, int n) {
    if (!pOut) return;
    pOut[0] = 0;
    if (n <= 0) return;
    // Below 2n: at most 2n - 1 bytes.
    vAppendByBytes(pszText, pOut, 129, static_cast<size_t>(2 * n - 1));
}

namespace {

// The screen's drawing state put back when the box closes.
class C_PeSavedView {
public:
    C_PeSavedView() {
        vGetViewSettings(&m_tView);
        vSetViewPort(0, 0, iGetMaxX(), iGetMaxY(), 1);
    }
    ~C_PeSavedView() { vSetViewPort(m_tView.left, m_tView.top, m_tView.right, m_tView.bottom, m_tView.clip); }

private:
    T_ViewSettings m_tView;
};

void vPeFill(int x1, int y1, int x2, int y2, int iColor) {
    vSetFillStyle(1, static_cast<uint32_t>(iColor));
    vDrawBar(x1, y1, x2, y2);
}

std::string sPeRight6(const std::string& s) {
    char sz[32];
    std::snprintf(sz, sizeof sz, "%6s", s.c_str());
    return sz;
}

}  // namespace

// Box layout: the title bar holds the caption and the formula's name with
// the period at its right end; below it the rows (name, default, value) to
// the left of the divider and the key legend to its right.
int C_FmaEditBox::iRowTop(int iRow) const { return m_nFirstRowTop + iRow * (iGetFontSize() + 2); }
int C_FmaEditBox::iValueLeft() const { return m_nLeft + 2 + 13 * (iGetFontSize() / 2); }
int C_FmaEditBox::iPeriodLeft() const { return m_nRight - 2 - 8 * (iGetFontSize() / 2); }
int C_FmaEditBox::iPeriodTop() const { return m_nTitleTop + iGetFontSize() + 2; }
int C_FmaEditBox::iLegendLeft() const { return m_nLeft + 19 * (iGetFontSize() / 2) + 7; }

void C_FmaEditBox::vDrawFrame(const std::string& sTitle, bool bPeriodEditable, int iLeft, int iRight, int iTop,
                              int iBottom, int iFirstRowTop) {
    const int f = iGetFontSize();
    m_nLeft = static_cast<int16_t>(iLeft);
    m_nRight = static_cast<int16_t>(iRight);
    m_nTop = static_cast<int16_t>(iTop);
    m_nBottom = static_cast<int16_t>(iBottom);
    m_nTitleTop = static_cast<int16_t>(iTop + 2);
    m_nFirstRowTop = static_cast<int16_t>(iFirstRowTop);
    vPeFill(iLeft, iTop, iRight, iBottom, 1);
    vDrawRectangleColor(iLeft, iTop, iRight, iBottom, 15);
    vPeFill(iLeft + 1, iTop + 1, iRight - 1, iFirstRowTop - 4, 8);
    static const char* const kCaption[] = {"參 數 設 定"};
    const char* apszTitle[] = {sTitle.c_str()};
    C_ITEM caption, name;
    for (C_ITEM* p : {&caption, &name}) {
        p->iCount = 1;
        p->iColumns = 1;
        p->iRows = 1;
        p->iBackColor = 8;
        p->left = static_cast<int16_t>(iLeft + 2);
        p->right = static_cast<int16_t>(iRight - 2);
    }
    caption.items = kCaption;
    caption.iTextColor = 15;
    caption.top = static_cast<int16_t>(m_nTitleTop);
    caption.bottom = static_cast<int16_t>(m_nTitleTop + f - 1);
    name.items = apszTitle;
    name.iTextColor = 14;
    name.top = static_cast<int16_t>(m_nTitleTop + f + 2);
    name.bottom = static_cast<int16_t>(m_nTitleTop + 2 * f + 1);
    name.right = static_cast<int16_t>(iPeriodLeft() - 2);
    caption.vDraw(false, 0);
    name.vDraw(false, 0);
    vSetColor(15);
    vDrawLine(iLeft, iFirstRowTop - 3, iRight, iFirstRowTop - 3);
    vDrawLine(iLeft, iBottom - 1, iRight, iBottom - 1);
    const int xDivider = iLegendLeft() - 4;
    vDrawLine(xDivider, iFirstRowTop - 3, xDivider, iBottom - 1);
    const int x = iLegendLeft();
    vTextOut(x, iRowTop(0), "ENTER 設定完成", 11);
    vTextOut(x, iRowTop(1), "ESC   放棄設定", 11);
    if (bPeriodEditable) vTextOut(x, iRowTop(2), "<- -> 設定週期", 11);
}

void C_FmaEditBox::vDrawPeriod(int iIndex) {
    const int f = iGetFontSize();
    const int x = iPeriodLeft(), y = iPeriodTop();
    vPeFill(x, y, x + 8 * (f / 2), y + f - 1, 8);
    if (iIndex < 0 || iIndex > 11) return;
    vTextOut(x, y, g_atFmaPeriods[iIndex].pszLabel, 12);
}

void C_FmaEditBox::vMarkRow(int iRow) {
    const int f = iGetFontSize();
    const int y = iRowTop(iRow);
    // The write mode applies to lines: the bar is one line per pixel row.
    const int iColor = iGetColor();
    T_LineSettings tLine;
    vGetLineSettings(&tLine);
    vSetLineStyle(0, 0xFFFF, 1);
    vSetWriteMode(1);
    vSetColor(10);
    for (int r = y; r < y + f; ++r) vDrawLine(m_nLeft + 1, r, m_nLeft + 1 + 6 * (f / 2), r);
    vSetWriteMode(0);
    vSetColor(iColor);
    vSetLineStyle(tLine.linestyle, static_cast<uint16_t>(tLine.upattern), tLine.thickness);
}

void C_FmaEditBox::vDrawRows(const std::vector<T_FmaParamRow>& rows, const std::vector<std::string>& vInitial,
                             int nCount) {
    const int f = iGetFontSize();
    for (int i = 0; i < nCount; ++i) {
        const int y = iRowTop(i);
        if (static_cast<size_t>(i) < rows.size()) {
            vTextOut(m_nLeft + 2, y, rows[static_cast<size_t>(i)].sName, 14);
            vTextOut(m_nLeft + 2 + 6 * (f / 2), y, rows[static_cast<size_t>(i)].sDefault, 14);
        }
        if (static_cast<size_t>(i) < vInitial.size()) vDrawValue(i, vInitial[static_cast<size_t>(i)], 15);
    }
}

void C_FmaEditBox::vDrawValue(int iRow, const std::string& sText, int iColor) {
    const int f = iGetFontSize();
    const int x = iValueLeft(), y = iRowTop(iRow);
    vPeFill(x, y, x + 6 * (f / 2), y + f - 1, 1);
    vTextOut(x, y, sPeRight6(sText), static_cast<uint32_t>(iColor));
}

C_FmaParamEditor::C_FmaParamEditor() = default;
C_FmaParamEditor::~C_FmaParamEditor() = default;

void C_FmaParamEditor::vDefaultParamText(std::string& sOut, int nCount) {
    sOut.clear();
    char sz[32];
    for (int i = 1; i <= nCount; ++i) {
        std::snprintf(sz, sizeof sz, "參數%d,,^", i);
        sOut += sz;
    }
}

int iParseParamText(const char* pszText, int nCount, C_FmaParamEditor& ed) {
    static const size_t kLimits[] = {6, 7, 6};
    if (!pszText) return 0;
    std::string asField[3];
    int iField = 0;
    int nRows = 0;
    for (size_t i = 0; i < 128 && pszText[i] && nRows < nCount; ++i) {
        const char c = pszText[i];
        if (c == ',' && iField < 2) {
            ++iField;
        } else if (c == '^') {
            ed.vAddRow({asField[0], asField[1], asField[2]});
            ++nRows;
            for (std::string& s : asField) s.clear();
            iField = 0;
        } else {
            asField[iField] += c;
            if (asField[iField].size() > kLimits[iField]) break;
        }
    }
    return static_cast<int>(asField[iField].size());
}

void C_FmaParamEditor::vSetPeriodIndex(int iKind, int iCount) {
    char sz[32] = {};
    switch (iKind) {
    case 0: std::snprintf(sz, sizeof sz, "%s", "<不指定>"); break;
    case 1: std::snprintf(sz, sizeof sz, "<%2d分線>", iCount); break;
    case 2: std::snprintf(sz, sizeof sz, "%s", "< 日線 >"); break;
    case 3: std::snprintf(sz, sizeof sz, "%s", "< 週線 >"); break;
    case 4: std::snprintf(sz, sizeof sz, "%s", "< 月線 >"); break;
    default: break;
    }
    // A period without a label (1 or 25 minutes) starts at "<不指定>"; the
    // entry keeps it unless the user steps the period.
    m_nPeriod = kFmaNoPeriodIndex;
    for (int i = 0; i < 12; ++i)
        if (std::strcmp(g_atFmaPeriods[i].pszLabel, sz) == 0) m_nPeriod = static_cast<int16_t>(i);
    m_nStartPeriod = m_nPeriod;
}

bool C_FmaParamEditor::bPrepare(const T_FmaEntry& e, const char* pszDescription, bool bPeriodEditable) {
    m_vRows.clear();
    m_nArgs = static_cast<int16_t>(e.nArgs < 0 ? 0 : e.nArgs > 8 ? 8 : e.nArgs);
    if (m_nArgs <= 1 && !bPeriodEditable) m_nTextRows = 2;
    else if (m_nArgs < 3 && bPeriodEditable) m_nTextRows = 3;
    else m_nTextRows = m_nArgs;
    double ad[8];
    std::memcpy(ad, e.adArgs, sizeof ad);
    if (pszDescription) {
        std::string sDefault;
        vDefaultParamText(sDefault, m_nArgs);
        iParseParamText(*pszDescription ? pszDescription : sDefault.c_str(), m_nArgs, *this);
        if (m_vRows.empty()) iParseParamText(sDefault.c_str(), m_nArgs, *this);
        for (int i = 0; i < m_nArgs && static_cast<size_t>(i) < m_vRows.size(); ++i)
            if (ad[i] == 0.0) ad[i] = std::atof(m_vRows[static_cast<size_t>(i)].sDefault.c_str());
    }
    m_vInitial.clear();
    m_vInitialValues.clear();
    m_vEdit.assign(static_cast<size_t>(m_nArgs), std::string());
    for (int i = 0; i < m_nArgs; ++i) {
        char sz[32];
        std::snprintf(sz, sizeof sz, "%.6g", ad[i]);
        m_vInitial.push_back(std::string(sz).substr(0, 6));
        m_vInitialValues.push_back(ad[i]);
    }
    vSetPeriodIndex(e.nPeriodKind, e.nPeriodCount);
    const int f = iGetFontSize();
    m_nHeight = static_cast<int16_t>(6 * f + 16);
    m_nWidth = static_cast<int16_t>(17 * f + 3);
    m_nLeft = static_cast<int16_t>((iGetScreenWidth() - m_nWidth) / 2);
    m_nRight = static_cast<int16_t>(m_nLeft + m_nWidth);
    m_nTop = static_cast<int16_t>((iGetScreenHeight() - m_nHeight) / 2 - 4 * f);
    m_nFirstRowTop = static_cast<int16_t>(m_nTop + 2 * f + 7);
    m_nBottom = static_cast<int16_t>((f + 2) * m_nTextRows + m_nFirstRowTop + 1);
    const int32_t lSize = lImageSize(m_nLeft, m_nTop, m_nRight, m_nBottom);
    try {
        m_vSaved.assign(static_cast<size_t>(lSize > 0 ? lSize : 0), 0);
    } catch (const std::bad_alloc&) {
        m_vSaved.clear();
        vShowErrorMessage(1, "", 0);
        iWaitKey();
        return false;
    }
    if (!m_vSaved.empty()) vGetImage(m_nLeft, m_nTop, m_nRight, m_nBottom, m_vSaved.data());
    m_iSavedDepth = iGetBytesPerPixel();
    return true;
}

void C_FmaParamEditor::vDrawEditor(const T_FmaEntry& e, bool bPeriodEditable) {
    char szTitle[40] = {};
    vAppendByBytes(e.szDisplay, szTitle, sizeof szTitle, 13);
    m_oBox.vDrawFrame(szTitle, bPeriodEditable, m_nLeft, m_nRight, m_nTop, m_nBottom, m_nFirstRowTop);
    if (bPeriodEditable) m_oBox.vDrawPeriod(m_nPeriod);
    m_oBox.vDrawRows(m_vRows, m_vInitial, m_nArgs);
}

void C_FmaParamEditor::vRedrawField(int iRow, int iColor) {
    const std::string& s = m_vEdit[static_cast<size_t>(iRow)];
    if (s.empty() && iColor == 15) m_oBox.vDrawValue(iRow, m_vInitial[static_cast<size_t>(iRow)], 15);
    else m_oBox.vDrawValue(iRow, s, iColor);
}

void C_FmaParamEditor::vRestore() {
    if (!m_vSaved.empty() && iGetBytesPerPixel() == m_iSavedDepth) vPutImage(m_nLeft, m_nTop, m_vSaved.data());
    m_vSaved.clear();
    m_vSaved.shrink_to_fit();
}

bool C_FmaParamEditor::bRun(T_FmaEntry& e, const char* pszDescription, bool bPeriodEditable) {
    C_PeSavedView view;
    if (!bPrepare(e, pszDescription, bPeriodEditable)) return false;
    vDrawEditor(e, bPeriodEditable);
    int iRow = 0;
    if (m_nArgs > 0) m_oBox.vMarkRow(0);
    bool bAccepted = false;
    for (;;) {
        const int k = iWaitKey();
        if (k == KEY_ESC) break;
        if (k == KEY_ENTER || k == KEY_CLOSING) {
            bAccepted = k == KEY_ENTER;
            break;
        }
        if (k == KEY_BACKSPACE && m_nArgs > 0) {
            std::string& s = m_vEdit[static_cast<size_t>(iRow)];
            if (!s.empty()) {
                s.pop_back();
                m_oBox.vDrawValue(iRow, s, 10);
            } else {
                m_oBox.vDrawValue(iRow, s, 15);
            }
        } else if ((k == '-' || k == '.' || (k >= '0' && k <= '9')) && m_nArgs > 0) {
            std::string& s = m_vEdit[static_cast<size_t>(iRow)];
            if (s.size() >= static_cast<size_t>(kFieldBytes)) continue;
            if (k == '-' && !s.empty()) continue;
            if (k == '.' && (s.empty() || s[0] == '.' || s.find('.') != std::string::npos)) continue;
            s += static_cast<char>(k);
            m_oBox.vDrawValue(iRow, s, 10);
        } else if ((k == KEY_LEFT || k == KEY_RIGHT) && bPeriodEditable) {
            m_nPeriod = static_cast<int16_t>(k == KEY_LEFT ? (m_nPeriod + 11) % 12 : (m_nPeriod + 1) % 12);
            m_oBox.vDrawPeriod(m_nPeriod);
        } else if ((k == KEY_UP || k == KEY_DOWN) && m_nArgs > 0) {
            vRedrawField(iRow, m_vEdit[static_cast<size_t>(iRow)].empty() ? 15 : 10);
            m_oBox.vMarkRow(iRow);
            iRow = k == KEY_UP ? (iRow + m_nArgs - 1) % m_nArgs : (iRow + 1) % m_nArgs;
            m_oBox.vMarkRow(iRow);
        }
    }
    vRestore();
    if (!bAccepted) return false;
    for (int i = 0; i < m_nArgs; ++i) {
        const std::string& s = m_vEdit[static_cast<size_t>(i)];
        // An untouched field keeps the value its initial text shows (the
        // text itself may be a rounded form of it).
        e.adArgs[i] = s.empty() ? m_vInitialValues[static_cast<size_t>(i)] : std::atof(s.c_str());
    }
    if (bPeriodEditable && m_nPeriod != m_nStartPeriod) {
        const T_FmaPeriodChoice& p = g_atFmaPeriods[m_nPeriod];
        e.nPeriodKind = p.nKind;
        e.nPeriodCount = p.nCount;
    }
    return true;
}
