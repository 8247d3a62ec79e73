/*
 * Turns item values from the screen's vectors into coloured text cells for the table views. The
 * cursor, normal and inactive entry points differ in fill colour and meet in vDrawForm, which
 * paints the bar and then calls the block's own vDrawTexts. Widths and text offsets are byte
 * counts times half the row height. Widths are computed apart from drawing, so T_ViewBlock::vReset
 * has to run after a vector or the mode changes.
 */
#include "lists/StockBlocks.h"

#include "display/DrawApi.h"
#include "display/TextOut.h"
#include "lists/KindCode.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace N_StockBlocks {

using N_GridViewSetSelf::I_UserListSources;

// The conversion works in place on a zeroed 24-byte buffer; copying at most 9 bytes leaves room
// for it and for the terminator.
std::string sDisplayCode(const std::string& sCode) {
    char sz[24] = {};
    std::memcpy(sz, sCode.data(), std::min<size_t>(9, sCode.size()));
    bMakeDisplayCode(sz, 20);
    return std::string(sz, ::strnlen(sz, sizeof sz));
}

R_DataBlock::R_DataBlock(I_UserListSources& rSources, const std::vector<int>* pItems, const uint8_t* pMode,
                         const bool* pEmerging)
    : m_iRowHeight(iGetFontSize()), m_pItems(pItems), m_pMode(pMode), m_pEmerging(pEmerging), m_rSources(rSources) {}

// A missing vector counts as an empty list.
int R_DataBlock::iGetCount() { return m_pItems ? static_cast<int>(m_pItems->size()) : 0; }

// An index out of range gives 0, which is also a possible item value, so callers compare with the
// count first where the difference matters.
int R_DataBlock::iGetItem(int i) {
    return m_pItems && i >= 0 && i < static_cast<int>(m_pItems->size()) ? (*m_pItems)[static_cast<size_t>(i)] : 0;
}

void R_DataBlock::vDrawForm(int iItem, int x, int y, int iFill) {
    // Tested before the fill: a block with nothing to draw leaves the cell's pixels as they are.
    if (!bDrawsAnything()) return;
    vSetFillStyle(1, static_cast<uint32_t>(iFill));
    vDrawBar(x, y, x + m_iColumnWidth, y + m_iRowHeight);
    vDrawTexts(iItem, x, y);
}

void R_DataBlock::vDrawCursorItem(int i, int x, int y, int, int) { vDrawForm(i, x, y, 1); }
void R_DataBlock::vDrawNormalItem(int i, int x, int y, int, int) { vDrawForm(i, x, y, 0); }
void R_DataBlock::vDrawInactiveItem(int i, int x, int y, int, int) { vDrawForm(i, x, y, 7); }

void R_DataBlock::vText(int x, int y, const std::string& s, int iColor) {
    if (!s.empty()) vTextOut(x, y, s, static_cast<uint32_t>(iColor));
}

void R_DataBlock::vSecondText(int x, int y, const std::string& sFirst, const std::string& s, int iColor) {
    // With a row height of 16 and a first text of 4 bytes the offset is (4 + 1) * 8 = 40 pixels.
    vText(x + (static_cast<int>(sFirst.size()) + 1) * (m_iRowHeight / 2), y, s, iColor);
}

std::string R_DataBlock::sRowCode(int iRow) {
    I_UserListSources::T_Record r;
    return m_rSources.bGetRecord(iRow, r) ? sDisplayCode(r.sCode) : std::string();
}

std::string R_DataBlock::sRowName(int iRow) {
    I_UserListSources::T_Record r;
    if (!m_rSources.bGetRecord(iRow, r)) return std::string();
    return r.sName.empty() ? r.sShortName : r.sName;
}

// The record's kind byte, or -1 when the row has no record.
int R_DataBlock::iRowMarket(int iRow) {
    I_UserListSources::T_Record r;
    return m_rSources.bGetRecord(iRow, r) ? r.byKind : -1;
}

// ---------------------------------------------------------------- the edited list

C_SelectedBlock::C_SelectedBlock(I_UserListSources& rSources, const std::vector<int>* pItems, const uint8_t* pMode,
                                 const bool* pEmerging, int iFontSize)
    : R_DataBlock(rSources, pItems, pMode, pEmerging) {
    // The caller's font size replaces the height the base constructor took. A size of 16 gives a
    // column of 88 pixels.
    m_iRowHeight = iFontSize;
    m_iColumnWidth = static_cast<int>(5.5 * iFontSize);
}

int C_SelectedBlock::iGetCount() { return R_DataBlock::iGetCount() + 1; }

// Asks the base count, since this block's own count is at least 1 even for an empty list.
bool C_SelectedBlock::bDrawsAnything() { return R_DataBlock::iGetCount() > 0; }

void C_SelectedBlock::vDrawTexts(int iItem, int x, int y) {
    // The last cell is where a new item goes: it shows only the fill.
    if (iItem >= R_DataBlock::iGetCount()) return;
    const int v = iGetItem(iItem);
    // This block goes by the emerging flag, not by the mode byte that bEmergingMode reads.
    if (m_pEmerging && *m_pEmerging) vText(x, y, m_rSources.sCommodityName(112, static_cast<uint16_t>(v)), 12);
    else vText(x, y, sRowName(v), 12);
}

// ---------------------------------------------------------------- stocks of a kind

void C_StockBlock::vRecomputeWidth() {
    const int F = m_iRowHeight;
    if (bEmergingMode()) {
        m_iColumnWidth = F * 11 / 2;
        return;
    }
    // The widest "code name" pair sets the column. A 4-byte code and a 6-byte name make 11 bytes,
    // 88 pixels at height 16; an empty list gives 0.
    int n = 0;
    for (int i = 0; i < R_DataBlock::iGetCount(); ++i) {
        const int r = iGetItem(i);
        n = std::max(n, static_cast<int>(sRowCode(r).size() + 1 + sRowName(r).size()));
    }
    m_iColumnWidth = n * (F / 2);
}

void C_StockBlock::vDrawTexts(int iItem, int x, int y) {
    const int v = iGetItem(iItem);
    if (bEmergingMode()) {
        const uint16_t w = static_cast<uint16_t>(v);
        vText(x, y, m_rSources.sCommodityCode(112, w) + " " + m_rSources.sCommodityName(112, w), 15);
        return;
    }
    const std::string sCode = sRowCode(v);
    vText(x, y, sCode, 15);
    const int m = iRowMarket(v);
    // Kinds 0 and 1 have their own name colours; any other kind, and the -1 of a missing record,
    // takes 15.
    vSecondText(x, y, sCode, sRowName(v), m == 0 ? 14 : m == 1 ? 10 : 15);
}

// ---------------------------------------------------------------- kinds of a market

void C_KindBlock::vRecomputeWidth() {
    // Nothing is drawn in this mode, so the last width may stay.
    if (bEmergingMode()) return;
    const int F = m_iRowHeight;
    if (R_DataBlock::iGetCount() == 1 && iGetItem(0) < 0) {
        m_iColumnWidth = 7 * F / 2;
        return;
    }
    int n = 0;
    for (int i = 0; i < R_DataBlock::iGetCount(); ++i) {
        std::string sCode, sName;
        if (!m_rSources.bGetCategory(iGetItem(i), sCode, sName)) continue;
        int c = static_cast<int>(sName.size());
        if (!sCode.empty()) {
            c = static_cast<int>(sCode.size() + 1 + sName.size());
            if (c > 14) c = std::min(14, static_cast<int>(sName.size()));
        }
        n = std::max(n, c);
    }
    m_iColumnWidth = n * (F / 2);
}

void C_KindBlock::vDrawTexts(int iItem, int x, int y) {
    const int v = iGetItem(iItem);
    if (v < 0) {
        char sz[32];
        // Prefix 00 needs its own constant because -0 would be category index 0. An item of -17
        // prints 17.
        std::snprintf(sz, sizeof sz, "%d類股", v == kPrefixGroupZero ? 0 : -v);
        vText(x, y, sz, 10);
        return;
    }
    std::string sCode, sName;
    if (!m_rSources.bGetCategory(v, sCode, sName)) return;
    // A cut never splits a double-byte character.
    auto cut = [](const std::string& s, size_t n) {
        size_t i = 0;
        while (i < s.size()) {
            // A lead byte of 0x81 or more takes the next byte with it. With n = 10 and nine single
            // bytes before a pair, 9 + 2 exceeds 10 and the cut falls at 9.
            const size_t w = static_cast<unsigned char>(s[i]) >= 0x81 && i + 1 < s.size() ? 2 : 1;
            if (i + w > n) break;
            i += w;
        }
        return s.substr(0, i);
    };
    if (sCode.empty()) {
        vText(x, y, cut(sName, 14), 10);
        return;
    }
    // The code takes part of the cell, so the name is cut at 10 bytes here instead of 14.
    vText(x, y, sCode, 15);
    vSecondText(x, y, sCode, cut(sName, 10), 10);
}

// ---------------------------------------------------------------- holder

C_TableView* T_ViewBlock::pCreateView(int iX1, int iY1, int iX2, int iY2) {
    x1 = iX1;
    y1 = iY1;
    x2 = iX2;
    y2 = iY2;
    // The view is inset by one pixel on each side, which keeps vRedraw's frame outside it. pBlock
    // must be set before this call, as the view receives it here.
    pView = std::make_unique<C_TableView>(x1 + 1, y1 + 1, x2 - 1, y2 - 1, pBlock);
    return pView.get();
}

void T_ViewBlock::vReset() {
    // The block's width is renewed first, so the view resets against the new value.
    if (pBlock) pBlock->vRecomputeWidth();
    if (pView) pView->vReset();
}

void T_ViewBlock::vRedraw() {
    vDrawRectangleColor(x1, y1, x2, y2, 15);
    if (pView) pView->vDraw();
}

}  // namespace N_StockBlocks
