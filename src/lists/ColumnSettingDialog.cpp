#include "lists/ColumnSettingDialog.h"

#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/TextOut.h"
#include "gui/TextBase.h"

#include <cmath>
#include <cstdlib>

using N_GUI::T_GuiEvent;
using N_GUI::N_Controls::C_EditBox;
using N_GUI::N_Controls::C_Lable;

namespace N_GridViewSet {

namespace {

const char* const kAlignTexts[3] = {"置左", "置中", "置右"};
const int32_t kAlignValues[3] = {0, 2, 1};
const char* const kFilterTexts[4] = {"無", "白", "紅", "藍"};
const char* const kRowLabels[5] = {"欄位長度：", "顯示位置：", "最大值：", "最小值：", "篩選"};

int iNearest(double v) { return static_cast<int>(std::floor(v + 0.5)); }

void vCaretToEnd(C_EditBox& box) {
    N_GUI::N_Controls::C_TextBase* p = box.pText();
    if (!p) return;
    p->m_iCurLine = std::max(0, p->m_tDoc.iLineCount() - 1);
    p->m_iCurCol = p->m_tDoc.iLineLength(p->m_iCurLine);
    p->m_iWantCol = p->m_iCurCol;
}

int32_t iIndexOf(const C_Lable* a, int n, const N_GUI::C_Control* p) {
    for (int i = 0; i < n; ++i)
        if (&a[i] == p) return i;
    return -1;
}

}  // namespace

std::string sWithoutFirstCrLf(std::string s) {
    const size_t i = s.find("\r\n");
    if (i != std::string::npos) s.erase(i, 2);
    return s;
}

C_SettingDialog::C_SettingDialog(T_GridColumnSetRow& rRow, bool bFilterPermission) : m_pRow(&rRow) {
    vOrderMaxMinText(rRow.sMax, rRow.sMin);
    m_iAlignment = rRow.iAlignment;
    m_iFilterColor = rRow.iFilterColor;
    m_bRangeShown = rRow.bRangeAllowed && bFilterPermission;
    m_bFilterShown = rRow.bFilterAllowed && bFilterPermission;
    // The lists put every filter title in the range list too; a row that
    // says otherwise still shows the filter on its own fifth row.
    if (m_bFilterShown) m_bRangeShown = true;
    m_iFontSize = iGetFontSize() > 0 ? iGetFontSize() : 16;
    const int F = m_iFontSize;

    m_tTitle.vSetText("參數設定");
    m_tTitle.vSetTextColor(15);
    for (int i = 0; i < 5; ++i) {
        m_atLabels[i].vSetText(kRowLabels[i]);
        m_atLabels[i].vSetTextColor(11);
        m_atLabels[i].m_iHAlign = N_GUI::N_Controls::ALIGN_RIGHT;
    }
    for (int i = 0; i < 3; ++i) m_atAlign[i].vSetText(kAlignTexts[i]);
    for (int i = 0; i < 4; ++i) m_atFilter[i].vSetText(kFilterTexts[i]);
    m_tOk.vSetText("確認(ENTER)");
    m_tCancel.vSetText("取消(ESC)");
    for (C_Lable* l : {&m_tOk, &m_tCancel}) {
        l->vSetTextColor(11);
        N_GUI::N_Controls::vEnableLabelHover(*l);
    }
    m_tOk.vSetEventHandler(MOUSE_LBUTTON_DOWN, this, &C_SettingDialog::vOnOkClick);
    m_tCancel.vSetEventHandler(MOUSE_LBUTTON_DOWN, this, &C_SettingDialog::vOnCancelClick);
    for (C_Lable* l : {&m_tTitle, &m_tOk, &m_tCancel}) l->vSetFontSize(F);
    for (C_Lable& l : m_atLabels) l.vSetFontSize(F);
    for (C_Lable& l : m_atAlign) l.vSetFontSize(F);
    for (C_Lable& l : m_atFilter) l.vSetFontSize(F);
    const int32_t aiMax[3] = {2, 7, 7};
    C_EditBox* apBoxes[3] = {&m_tWidth, &m_tMax, &m_tMin};
    for (int i = 0; i < 3; ++i) {
        apBoxes[i]->vSetFontSize(F);
        if (N_GUI::N_Controls::C_TextBase* p = apBoxes[i]->pText()) {
            p->m_iMaxLen = aiMax[i];
            p->vSetMode("不允許用TAB");
        }
    }

    // The controls that take the focus or a click; hidden rows stay out.
    m_tApp.vAddControl(&m_tWidth);
    for (C_Lable& l : m_atAlign) m_tApp.vAddControl(&l);
    if (m_bRangeShown) {
        m_tApp.vAddControl(&m_tMax);
        m_tApp.vAddControl(&m_tMin);
    }
    if (m_bFilterShown)
        for (C_Lable& l : m_atFilter) m_tApp.vAddControl(&l);
    m_tApp.vAddControl(&m_tOk);
    m_tApp.vAddControl(&m_tCancel);
    for (C_Lable& l : m_atAlign) l.vSetFocusHandler(this, &C_SettingDialog::vOnOptionFocus);
    for (C_Lable& l : m_atFilter) l.vSetFocusHandler(this, &C_SettingDialog::vOnOptionFocus);

    const int W = iGetScreenWidth(), H = iGetScreenHeight();
    vSetRect((W - 20 * F) / 2, H / 4, 20 * F, H - 2 * (H / 4));
    vSaveBackground();

    m_tWidth.vSetTextOfEdit(std::to_string(rRow.iWidth));
    m_tMax.vSetTextOfEdit(rRow.sMax);
    m_tMin.vSetTextOfEdit(rRow.sMin);
    vDrawOptions();
    m_tWidth.vSetFocus(true);
    vCaretToEnd(m_tWidth);
}

C_SettingDialog::~C_SettingDialog() {
    if (C_Control* p = m_tApp.m_pFocus) p->vSetFocus(false);
    vRestoreBackground();
}

void C_SettingDialog::vCellRect(int32_t iRow, bool bControl, int32_t& x, int32_t& y, int32_t& w, int32_t& h) const {
    const int F = m_iFontSize;
    const int xi = m_iX + m_iBorder, wi = m_iWidth - 2 * m_iBorder;
    const int yTitle = m_iY + m_iBorder + 2;
    const int wl = iNearest(0.4 * wi);
    x = bControl ? xi + wl : xi;
    w = bControl ? iNearest(0.6 * wi) : wl;
    y = yTitle + (iRow + 1) * m_iStep;
    h = iNearest(1.5 * F);
}

void C_SettingDialog::vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) {
    C_Control::vSetRect(x, y, iWidth, iHeight);
    const int F = m_iFontSize;
    const int xi = x + m_iBorder, wi = iWidth - 2 * m_iBorder, hi = iHeight - 2 * m_iBorder;
    const int yTitle = y + m_iBorder + 2;
    m_iStep = (hi - 4) / (m_bFilterShown ? 7 : m_bRangeShown ? 6 : 4);
    m_tTitle.vSetRect(xi, yTitle, wi, iNearest(1.5 * F));
    for (int r = 0; r < 5; ++r) {
        int cx, cy, cw, ch;
        vCellRect(r, false, cx, cy, cw, ch);
        m_atLabels[r].vSetRect(cx, cy, cw, ch);
        vCellRect(r, true, cx, cy, cw, ch);
        const int yText = cy + (ch - F) / 2;
        if (r == 0) m_tWidth.vSetRect(cx + 2, yText, cw - 4, F);
        if (r == 2) m_tMax.vSetRect(cx + 2, yText, cw - 4, F);
        if (r == 3) m_tMin.vSetRect(cx + 2, yText, cw - 4, F);
        if (r == 1)
            for (int i = 0; i < 3; ++i)
                m_atAlign[i].vSetRect(cx + cw * i / 3, yText, static_cast<int>(m_atAlign[i].m_sText.size()) * F / 2, F);
        if (r == 4)
            for (int i = 0; i < 4; ++i)
                m_atFilter[i].vSetRect(cx + cw * i / 4, yText, static_cast<int>(m_atFilter[i].m_sText.size()) * F / 2,
                                       F);
    }
    const int yButtons = yTitle + (m_bFilterShown ? 6 : m_bRangeShown ? 5 : 3) * m_iStep;
    m_tOk.vSetRect(xi + wi / 5, yButtons, static_cast<int>(m_tOk.m_sText.size()) * F / 2, F);
    m_tCancel.vSetRect(xi + 3 * wi / 5, yButtons, static_cast<int>(m_tCancel.m_sText.size()) * F / 2, F);
}

void C_SettingDialog::vDrawOptions() {
    for (int i = 0; i < 3; ++i) {
        m_atAlign[i].vSetTextColor(kAlignValues[i] == m_iAlignment ? 14 : 15);
        m_atAlign[i].vSetBkColor(m_tApp.m_pFocus == &m_atAlign[i] ? 1 : 0);
    }
    for (int i = 0; i < 4; ++i) {
        m_atFilter[i].vSetTextColor(i == m_iFilterColor ? 14 : 15);
        m_atFilter[i].vSetBkColor(m_tApp.m_pFocus == &m_atFilter[i] ? 1 : 0);
    }
}

void C_SettingDialog::vDraw() {
    N_GUI::vFillScreenRect(m_iX, m_iY, iRight(), iBottom(), 0);
    for (int i = 0; i < m_iBorder; ++i)
        N_GUI::vFrameScreenRect(m_iX + i, m_iY + i, iRight() - i, iBottom() - i, i == 1 ? 15 : 10);
    const int nRows = iVisibleRows();
    for (int r = 0; r < nRows; ++r) {
        for (bool bControl : {false, true}) {
            int x, y, w, h;
            vCellRect(r, bControl, x, y, w, h);
            N_GUI::vFrameScreenRect(x, y, x + w - 1, y + h - 1, 3);
        }
    }
    m_tTitle.vDraw();
    for (int r = 0; r < nRows; ++r) m_atLabels[r].vDraw();
    m_tWidth.vDraw();
    if (m_bRangeShown) {
        m_tMax.vDraw();
        m_tMin.vDraw();
    }
    vDrawOptions();
    for (C_Lable& l : m_atAlign) l.vDraw();
    if (m_bFilterShown)
        for (C_Lable& l : m_atFilter) l.vDraw();
    m_tOk.vDraw();
    m_tCancel.vDraw();
}

void C_SettingDialog::vChoose(C_Lable* p) {
    if (const int32_t i = iIndexOf(m_atAlign, 3, p); i >= 0) m_iAlignment = kAlignValues[i];
    if (const int32_t i = iIndexOf(m_atFilter, 4, p); i >= 0) m_iFilterColor = i;
    vDrawOptions();
    for (C_Lable& l : m_atAlign) l.vDraw();
    if (m_bFilterShown)
        for (C_Lable& l : m_atFilter) l.vDraw();
}

void C_SettingDialog::vOnOptionFocus(void* pData, T_GuiEvent* pEvent) {
    auto* d = static_cast<C_SettingDialog*>(pData);
    C_Lable* p = dynamic_cast<C_Lable*>(d->m_tApp.m_pFocus);
    if (pEvent->cState && p) {
        d->vChoose(p);
    } else {
        // A lost focus only drops the highlight.
        d->vDrawOptions();
        for (C_Lable& l : d->m_atAlign) l.vDraw();
        if (d->m_bFilterShown)
            for (C_Lable& l : d->m_atFilter) l.vDraw();
    }
}

void C_SettingDialog::vOnOkClick(void*, T_GuiEvent*) { bPostKey(KEY_ENTER, 0); }
void C_SettingDialog::vOnCancelClick(void*, T_GuiEvent*) { bPostKey(KEY_ESC, 0); }

void C_SettingDialog::vFocusRow(int32_t iRow) {
    switch (iRow) {
    case 0:
        m_tWidth.vSetFocus(true);
        vCaretToEnd(m_tWidth);
        break;
    case 1:
        for (int i = 0; i < 3; ++i)
            if (kAlignValues[i] == m_iAlignment) m_atAlign[i].vSetFocus(true);
        break;
    case 2:
        m_tMax.vSetFocus(true);
        vCaretToEnd(m_tMax);
        break;
    case 3:
        m_tMin.vSetFocus(true);
        vCaretToEnd(m_tMin);
        break;
    case 4:
        if (m_iFilterColor >= 0 && m_iFilterColor < 4) m_atFilter[m_iFilterColor].vSetFocus(true);
        break;
    default: break;
    }
}

void C_SettingDialog::vOnKey(T_GuiEvent* pEvent) {
    if (!pEvent || pEvent->iKind != N_GUI::GUI_EVENT_KEY) return;
    const int32_t k = pEvent->iCode;
    if (k == KEY_TAB) {
        m_iTabRow = (m_iTabRow + 1) % iVisibleRows();
        vFocusRow(m_iTabRow);
        pEvent->bHandled = 1;
    } else if (k == KEY_LEFT || k == KEY_RIGHT) {
        // Options cycle in their on-screen order; elsewhere the keys do nothing.
        pEvent->bHandled = 1;
        C_Lable* pGroup = m_iTabRow == 1 ? m_atAlign : m_iTabRow == 4 ? m_atFilter : nullptr;
        const int n = m_iTabRow == 1 ? 3 : 4;
        if (!pGroup) return;
        const int32_t i = iIndexOf(pGroup, n, m_tApp.m_pFocus);
        if (i < 0) return;
        pGroup[(i + (k == KEY_LEFT ? n - 1 : 1)) % n].vSetFocus(true);
    }
}

bool C_SettingDialog::bDoModal() {
    vDraw();
    for (;;) {
        T_GuiEvent ev = N_GUI::vGetEvent();
        if (ev.iCode == 0) {
            m_tApp.vRunTimers();
            continue;
        }
        if (ev.iKind == N_GUI::GUI_EVENT_KEY) {
            if (ev.iCode == KEY_ENTER) return true;
            if (ev.iCode == KEY_ESC || ev.iCode == N_GUI::GUI_CODE_CLOSING) return false;
            if (ev.iCode == N_GUI::GUI_CODE_REDRAW) {
                bPostKey(N_GUI::GUI_CODE_REDRAW, 0);
                return false;
            }
            vOnKey(&ev);
            if (ev.bHandled) continue;
        }
        m_tApp.bDispatchEvent(&ev);
    }
}

int32_t C_SettingDialog::iGetWidth() const {
    const std::string s = m_tWidth.sGetText();
    return static_cast<int32_t>(std::strtol(s.c_str(), nullptr, 10));
}

std::string C_SettingDialog::sGetMaximum() const { return sWithoutFirstCrLf(m_tMax.sGetText()); }
std::string C_SettingDialog::sGetMinimum() const { return sWithoutFirstCrLf(m_tMin.sGetText()); }

}  // namespace N_GridViewSet
