/*
 * Lays short texts out in a grid inside a rectangle and paints them, with an optional cursor item
 * that keys and the mouse move. vSetColumns or vSetRows fixes the grid from iCount and calls
 * vLayout, which derives the margins and gaps that drawing, positioning and hit testing all read.
 * Count, texts, rectangle, font and flags therefore have to be set before one of them runs.
 * Painting uses coordinates relative to the box, under a viewport that is put back afterwards,
 * while iHitTest takes screen coordinates. A grid without columns or rows draws nothing.
 */
#include "gui/DisplayItem.h"

#include <cstring>

#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "display/TextOut.h"
#include "display/TVMode.h"

namespace {

// Margins and gaps that come out negative because the texts do not fit become 0; the surplus is
// then clipped at the box edge.
int16_t iNonNegative(int v) { return static_cast<int16_t>(v < 0 ? 0 : v); }

// Saves the viewport, sets the box with clipping, restores it when done.
class C_BoxViewport {
public:
    // The old settings must be read before the new viewport replaces them. From here on (0, 0) is
    // the box's top left corner.
    C_BoxViewport(int l, int t, int r, int b) {
        vGetViewSettings(&m_tSaved);
        vSetViewPortTV(l, t, r, b, 1);
    }
    ~C_BoxViewport() { vSetViewPort(m_tSaved.left, m_tSaved.top, m_tSaved.right, m_tSaved.bottom, m_tSaved.clip); }

private:
    T_ViewSettings m_tSaved;
};

}  // namespace

int C_ITEM::iFont() const { return iGetFontSizeByKind(iFontKind); }

// Counts bytes, not characters. A null entry counts as empty, so the array may have holes.
int C_ITEM::iTextLength(int i) const {
    if (!items || i < 0 || i >= iCount || !items[i]) return 0;
    return static_cast<int>(std::strlen(items[i]));
}

// iMaxLength is as old as the last vLayout, so longer texts put in later need another layout.
int C_ITEM::iWidthBytes(int i) const { return (flags & ITEM_EQUAL_WIDTH) ? iMaxLength : iTextLength(i); }

// The step from one item to the next in a row, gap included: gap 8, 6 bytes and font size 16 give
// 8 + 6 * 16 / 2 = 56.
int C_ITEM::iItemWidth(int i) { return iColumnGap + iWidthBytes(i) * iFont() / 2; }

// A count out of range puts all items in one row. The rows are rounded up: 7 items in 3 columns
// need (7 + 2) / 3 = 3 rows.
void C_ITEM::vSetColumns(int n) {
    iColumns = static_cast<int16_t>((n <= 0 || n > iCount) ? iCount : n);
    // No items: no columns and no rows (layout and drawing then do nothing).
    iRows = iColumns > 0 ? static_cast<int16_t>((iCount + iColumns - 1) / iColumns) : 0;
    vLayout();
}

// The counterpart of vSetColumns, but a count out of range means one row here.
void C_ITEM::vSetRows(int n) {
    iRows = static_cast<int16_t>((n <= 0 || n > iCount) ? 1 : n);
    if (iCount <= 0) iRows = 0;
    iColumns = iRows > 0 ? static_cast<int16_t>((iCount + iRows - 1) / iRows) : 0;
    vLayout();
}

void C_ITEM::vLayout() {
    if (iColumns <= 0 || iRows <= 0) return;
    const int W = right - left + 1, H = bottom - top + 1;
    const int f = iFont();
    iMaxLength = 0;
    for (int i = 0; i < iCount; ++i)
        if (iTextLength(i) > iMaxLength) iMaxLength = static_cast<int16_t>(iTextLength(i));
    // With all four low flags the free space is shared evenly between edges and items. W 320, 3
    // columns, 6 bytes and font size 16 leave 320 - 144 = 176, so margin and gap are 176 / 4 = 44.
    if ((flags & 0x0F) == 0x0F) {
        iColumnGap = iNonNegative((W - iMaxLength * (f / 2) * iColumns) / (iColumns + 1));
        iLeftMargin = iColumnGap;
        iRowGap = iNonNegative((H - f * iRows) / (iRows + 1));
        iTopMargin = iRowGap;
        return;
    }
    // Centring works from the gap as it stands and spreading from the margin just found, so this
    // order matters. Without these flags the caller's own margin and gap stay.
    if (flags & ITEM_CENTRE_X)
        iLeftMargin = iNonNegative((W - iMaxLength * (f / 2) * iColumns - iColumnGap * (iColumns - 1)) / 2);
    // A single column has no gap between items; the test also avoids a division by zero.
    if (flags & ITEM_SPREAD_COLUMNS)
        iColumnGap = iColumns == 1 ? 0
                                   : iNonNegative((W - 2 * iLeftMargin - (f / 2) * iMaxLength * iColumns) /
                                                  (iColumns - 1));
    if (flags & ITEM_CENTRE_Y) iTopMargin = iNonNegative((H - iRowGap * (iRows - 1) - f * iRows) / 2);
    if (flags & ITEM_SPREAD_ROWS)
        iRowGap = iRows == 1 ? 0 : iNonNegative((H - 2 * iTopMargin - f * iRows) / (iRows - 1));
}

// iDivider counts items from 1 and asks for a double line after that item; 0 draws none.
void C_ITEM::vDraw(bool bClear, int iDivider) {
    if (iColumns <= 0 || iRows <= 0) return;
    C_BoxViewport vp(left, top, right, bottom);
    const int f = iFont();
    const int iMain = iGetFontSize();
    if (bClear) {
        vSetFillStyle(1, static_cast<uint32_t>(iBackColor));
        vDrawBar(0, 0, right - left, bottom - top);
    }
    int x = iLeftMargin, y = iTopMargin;
    for (int i = 0; i < iCount; ++i) {
        const int w = iItemWidth(i);
        const int xText = (flags & ITEM_RIGHT_ALIGN) ? x + w - iTextLength(i) * iMain / 2 : x;
        if (items && items[i]) vTextOutByKind(xText, y, items[i], iTextColor, iFontKind);
        // Kept because y may already have moved to the next row when the divider is placed.
        const int yItem = y;
        if ((i + 1) % iColumns == 0) {
            x = iLeftMargin;
            y += f + iRowGap;
        } else {
            x += w;
        }
        if (iDivider > 0 && iDivider <= iCount && i == iDivider - 1) {
            // After the last item of a row this is the middle of the row gap: font size 16, gap 4
            // and yItem 10 give y 30 and (16 + 10 + 30) / 2 = 28. After another item y has not
            // moved, and the line runs through the row.
            const int yLine = (f + yItem + y) / 2;
            vDrawLine(0, yLine, right - left, yLine);
            vDrawLine(0, yLine + 1, right - left, yLine + 1);
        }
    }
}

// Gives the position relative to the box and must agree with the steps vDraw takes. Unequal widths
// are summed from the start of the row: item 7 of 3 columns is row 2, column 1, so only item 6 is
// added.
bool C_CURSOR_ITEM::bGetItemPos(int i, int& x, int& y) {
    if (i < 0 || i >= iCount || iColumns <= 0 || iRows <= 0) return false;
    const int c = i % iColumns, r = i / iColumns;
    if (flags & ITEM_EQUAL_WIDTH) {
        x = iLeftMargin + c * iItemWidth(0);
    } else {
        x = iLeftMargin;
        for (int k = i - c; k < i; ++k) x += iItemWidth(k);
    }
    y = r * (iFont() + iRowGap) + iTopMargin;
    return true;
}

// Paints the item iCursor names, at the position given; vDrawItemAt uses this for other items.
void C_CURSOR_ITEM::vDrawCursorItemAt(int x, int y, int iBack, int iText) {
    if (iCursor < 0 || iCursor >= iCount) return;
    const int f = iFont();
    const int L = iWidthBytes(iCursor);
    if (flags & ITEM_RIGHT_ALIGN) x += iColumnGap + L * f / 2 - iTextLength(iCursor) * iGetFontSize() / 2;
    C_BoxViewport vp(left, top, right, bottom);
    vSetFillStyle(1, static_cast<uint32_t>(iBack));
    vDrawBar(x, y, x + L * f / 2 - 1, y + f - 1);
    if (items && items[iCursor]) vTextOutByKind(x, y, items[iCursor], iText, iFontKind);
}

// Gaps between items hit nothing, and -1 means no item.
int C_CURSOR_ITEM::iHitTest(int x, int y) {
    const int f = iFont();
    for (int i = 0; i < iCount; ++i) {
        int ix = 0, iy = 0;
        if (!bGetItemPos(i, ix, iy)) return -1;
        const int x1 = left + ix, y1 = top + iy;
        if (x >= x1 && x < x1 + iWidthBytes(i) * f / 2 && y >= y1 && y < y1 + f) return i;
    }
    return -1;
}

// Only moves the index; nothing is repainted, and an index out of range is ignored.
void C_CURSOR_ITEM::vSetCursor(int i) {
    if (i >= 0 && i < iCount) iCursor = static_cast<int16_t>(i);
}

void C_CURSOR_ITEM::vDrawItemAt(int i, int iBack, int iText) {
    int x = 0, y = 0;
    // vDrawCursorItemAt takes its item from iCursor, so the index is lent to it and then put back.
    const int16_t iSaved = iCursor;
    iCursor = static_cast<int16_t>(i);
    if (bGetItemPos(i, x, y)) vDrawCursorItemAt(x, y, iBack, iText);
    iCursor = iSaved;
}

void C_CURSOR_ITEM::vDrawCursor(int iBack, int iText) { vDrawItemAt(iCursor, iBack, iText); }

void C_CURSOR_ITEM::vOnKey(int iCode) {
    if (iCount <= 0 || iColumns <= 0 || iRows <= 0) return;
    int n = iCursor;
    switch (iCode) {
        case 131:
            if (iCursor >= iCount - 1) return;
            n = iCount - 1;
            break;
        case 132:
            if (iCursor == 0) return;
            n = 0;
            break;
        // Wraps around: from item 0 of 5 this is (0 + 5 - 1) % 5 = 4. The row steps below stop at
        // the edge instead.
        case 133: n = (iCursor + iCount - 1) % iCount; break;
        case 134:
            if (iCursor < iColumns) return;
            n = iCursor - iColumns;
            break;
        case 135: n = (iCursor + 1) % iCount; break;
        case 136:
            if (iCursor + iColumns >= iCount) return;
            n = iCursor + iColumns;
            break;
        case 0xFFDC: {
            int x = 0, y = 0;
            n = bGetMousePos(x, y) ? iHitTest(x, y) : -1;
            // Tells whether the last button event hit an item; keys leave it alone. A miss returns
            // before any repainting, so the highlight stays.
            bMouseChosen = n >= 0 ? 1 : 0;
            if (n < 0) return;
            break;
        }
        // Any other code is taken as an item index and checked below.
        default: n = iCode; break;
    }
    // The old item must be repainted plain while iCursor still names it.
    vDrawItemAt(iCursor, iBackColor, iTextColor);
    if (n < 0 || n >= iCount) return;
    iCursor = static_cast<int16_t>(n);
    vDrawItemAt(iCursor, iCursorColor, iTextColor);
}
