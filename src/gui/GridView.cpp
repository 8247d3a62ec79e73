/*
 * Gives the row source and the column their default behaviour, and wraps the drawing engine in a
 * control that forwards placement, keys, drawing and hit tests to it. A cell is drawn by asking
 * the column for text and colours, filling the background, cutting the text to whole characters
 * and writing it with the pen in the shared view state. The row source's background call has to
 * come first, because cells without a colour of their own take the colours it reports. The engine
 * is owned by the control and is also its child, so it is detached before it is destroyed.
 */
#include "gui/GridView.h"

#include "display/BitmapFont.h"
#include "display/DrawApi.h"
#include "foundation/BugOut.h"
#include "gui/GridViewEntity.h"

namespace N_GUI::N_Controls {

void T_GridColumn::vSet(const std::string& headerText, const std::string& dataBinding, int32_t widthByAsciiNumber,
                        int32_t horizontalStyle) {
    HeaderText = headerText;
    DataBinding = dataBinding;
    WidthByAsciiNumber = widthByAsciiNumber;
    HorizontalStyle = horizontalStyle;
    // The old binding belongs to the old DataBinding; the next layout looks the item up again.
    // Colours and range fields stay as they were.
    pItem = nullptr;
}

// ---- row source

C_GridView::I_Data::~I_Data() {
    // Items must be allocated with new and belong to one source. Null entries do no harm here, and
    // pFindItem skips them.
    for (I_Item* p : m_vItems) delete p;
    m_vItems.clear();
}

bool C_GridView::I_Data::bIsRowDirty(int32_t) { return false; }

void C_GridView::I_Data::vDrawRowBackground(T_RowColours* pColours, int32_t, T_GridRowStrip* pStrip, bool bSelected) {
    // Kind 0 is a real colour, not GRID_NO_COLOR, so cells without their own background are filled
    // with colour 0. The colours are reported even when there is no strip to paint.
    if (pColours) *pColours = T_RowColours{0, 0};
    if (!pStrip) return;
    const T_GridRect& r = pStrip->tRect;
    vSetFillStyle(1, 0, 0, 0);
    vDrawBar(r.x, r.y, r.iRight(), r.iBottom());
    // The line runs along the strip's last pixel row. Cells are as high as the font and the strip
    // is taller by the row gap, so with a gap of 1 the cells drawn later do not cover it.
    if (bSelected) {
        vSetColor(14);
        vSetLineStyle(0, 0xFFFF, 1);
        vDrawLine(r.x, r.iBottom(), r.iRight(), r.iBottom());
    }
}

bool C_GridView::I_Data::bIsRowSelectable(int32_t) { return true; }
void C_GridView::I_Data::vDrawUnselectableRow(int32_t, T_GridRowStrip*) {}
void C_GridView::I_Data::vOnTimer() {}
bool C_GridView::I_Data::bOnRowShown(void*) { return false; }
void C_GridView::I_Data::vOnRowsShown() {}

C_GridView::I_Item* C_GridView::I_Data::pFindItem(const std::string& sName) const {
    for (I_Item* p : m_vItems)
        if (p && p->m_sName == sName) return p;
    return nullptr;
}

// ---- column

C_GridView::I_Item::~I_Item() {
    m_sName.clear();
    m_iData = 0;
}

bool C_GridView::I_Item::bIsChanged(void*, int32_t) { return false; }

// Trail byte 0xA0 counts just for leads 0xB0 to 0xF7: B0 A0 is a pair, A4 A0 is not, and A4 40 is.
bool C_GridView::I_Item::bIsDoubleByte(uint8_t cLead, uint8_t cTrail) {
    if (cLead < 0xA1 || cLead > 0xF9) return false;
    if ((cTrail >= 0x40 && cTrail <= 0x7F) || (cTrail >= 0xA1 && cTrail <= 0xFE)) return true;
    return cTrail == 0xA0 && cLead >= 0xB0 && cLead <= 0xF7;
}

int32_t C_GridView::I_Item::iGetIntValue(void*) { return 0; }
double C_GridView::I_Item::dGetValue(void*) { return 0.0; }
std::string C_GridView::I_Item::sGetText(void*) { return std::string(); }

size_t uFitCellText(C_GridView::I_Item& item, const std::string& sText, int32_t n) {
    if (n < 0) n = 0;
    if (sText.size() <= static_cast<size_t>(n)) return sText.size();
    size_t i = 0;
    while (i < sText.size() && i < static_cast<size_t>(n)) {
        const uint8_t c = static_cast<uint8_t>(sText[i]);
        if ((c >= 0x20 && c <= 0x7E) || (c >= 0x10 && c <= 0x19)) {
            ++i;
            continue;
        }
        // A lead byte at the very end gets trail 0, which the default bIsDoubleByte refuses, so
        // the text is cut before it.
        const uint8_t t = i + 1 < sText.size() ? static_cast<uint8_t>(sText[i + 1]) : 0;
        if (!item.bIsDoubleByte(c, t)) {
            iBugOut(0, "無法判斷字元 tCellInfo.strData=%s,iIndex = %d char = %d", sText.c_str(), static_cast<int>(i),
                    static_cast<int>(c));
            return i;
        }
        i += 2;
    }
    // A pair may step one past n. With n = 5 and three double-byte characters, i runs 2, 4, 6 and
    // the result is 4.
    return i > static_cast<size_t>(n) ? static_cast<size_t>(n) - 1 : i;
}

void C_GridView::I_Item::vDrawCell(void* pRow, T_GridCell* pCell, bool bSelected, T_GridViewState* pState,
                                   T_RowColours* pRowColours, int32_t iHorizontalStyle, bool bFlashing) {
    if (!pCell || !pState) return;
    T_CellInfo info;
    vGetCellInfo(pRow, &info, bSelected);
    const int32_t w = pCell->tRect.w, h = pCell->tRect.h;
    // While flashing, the highlight is already painted under the cell, and a fill would cover it.
    if (!bFlashing) {
        int32_t iColor = info.iBackColor, iKind = info.iBackColorKind;
        if (iKind == GRID_NO_COLOR && pRowColours) {
            iColor = pRowColours->iColor;
            iKind = pRowColours->iKind;
        }
        if (iKind != GRID_NO_COLOR) {
            vSetFillStyle(1, static_cast<uint32_t>(iColor), 0, iKind);
            vDrawBar(0, 0, w - 1, h - 1);
        }
    }
    const int32_t iHalf = pState->iFontSize() / 2;
    // Guards the division below against a font size under 2.
    if (iHalf <= 0) return;
    const int32_t n = w / iHalf;
    std::string sText = info.strData;
    if (sText.size() > static_cast<size_t>(n)) {
        const size_t uCut = uFitCellText(*this, sText, n);
        if (m_sName == "項次")  // a row number keeps its last digits
            sText = sShortenedText(info.strData, sText.substr(sText.size() - static_cast<size_t>(n)));
        else
            sText = sShortenedText(info.strData, uCut, static_cast<size_t>(n));
    }
    const int32_t iTextWidth = static_cast<int32_t>(sText.size()) * iHalf;
    int32_t x = 0;
    // With w = 100, font 16 and 5 bytes, the text is 40 wide and starts at 30 when centred or 60
    // when right-aligned. Text that fills the cell starts at 0.
    if (iTextWidth < w) {
        if (iHorizontalStyle == 2)
            x = (w - iTextWidth) / 2;
        else if (iHorizontalStyle != 0)
            x = w - iTextWidth;
    }
    // The pen is shared by the cells and headers, so its colours are set before each text.
    pState->tTextPen.m_dwColor = static_cast<uint32_t>(info.iTextColor);
    pState->tTextPen.m_iColorKind = info.iTextColorKind;
    pState->tTextPen.vTextOut(x, 0, sText);
}

// ---- the grid view

C_GridView::C_GridView() : m_pEntity(std::make_unique<C_GridViewEntity>()) { vAddChild(m_pEntity.get()); }

C_GridView::~C_GridView() {
    // Detached first, so that the parent does not keep a pointer to a destroyed child.
    vRemoveChild(m_pEntity.get());
    m_pEntity.reset();
}

void C_GridView::vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) {
    C_Control::vSetRect(x, y, iWidth, iHeight);
    if (m_pEntity) m_pEntity->vSetRect(x, y, iWidth, iHeight);
}

void C_GridView::vOnKey(N_GUI::T_GuiEvent* pEvent) {
    if (m_pEntity) m_pEntity->vOnKey(pEvent);
}

void C_GridView::vDraw() {
    if (m_pEntity) m_pEntity->vDraw();
}

std::vector<T_GridColumn>* C_GridView::pGetColumns() {
    static std::vector<T_GridColumn> s_vNone;
    if (!m_pEntity) {
        s_vNone.clear();  // a caller may have filled it; it must read empty again
        return &s_vNone;
    }
    return m_pEntity->pGetColumns();
}

int C_GridView::iHitTest(int32_t x, int32_t y) { return m_pEntity ? m_pEntity->iHitTest(x, y) : 0; }

void C_GridView::vSetLeaderColumn(const T_GridColumn& column) {
    if (m_pEntity) m_pEntity->vSetLeaderColumn(column);
}

T_GridViewState* C_GridView::pResetCursorState() {
    if (!m_pEntity) return nullptr;
    m_pEntity->m_tState.iColumnBegin = 0;
    return &m_pEntity->m_tState;
}

}  // namespace N_GUI::N_Controls
