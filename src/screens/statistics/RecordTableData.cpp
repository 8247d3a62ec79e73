/*
 * Draws the subtotal line's box and fills grid cells; the name cell's rank comes from the position
 * last fetched, so each row must be fetched just before its cell is filled.
 */
#include "screens/statistics/RecordTableData.h"

#include "display/DrawApi.h"
#include "display/MessageBoxes.h"
#include "display/TextOut.h"
#include "foundation/StockInfoKeys.h"

#include <cstdio>

int iOpenSubtotalLine(int& fs, int& W, int& y) {
    const int iOldSize = iGetFontSize();
    bSetFontSize(20);
    fs = iGetFontSize();
    // On a screen 480 pixels high the box runs from 454 to 474.
    W = iGetScreenWidth(), y = iGetScreenHeight() - 26;
    vSetFillStyle(g_iBoxPattern, 1);
    vDrawBar(3, y, W - 1, y + 20);
    if (g_iBoxPattern != 1) vDrawRectangleColor(3, y, W - 1, y + 20, 1);
    return iOldSize;
}

void vSetTableCell(N_GUI::N_Controls::T_CellInfo* pInfo, const std::string& s, int iColor) {
    pInfo->strData = s;
    pInfo->iTextColor = iColor;
    pInfo->iTextColorKind = 0;
    pInfo->iBackColor = 0;
    pInfo->iBackColorKind = 0;
}

void C_RankNameItem::vGetCellInfo(void* pRow, N_GUI::N_Controls::T_CellInfo* pInfo, bool) {
    // Blanked first, so both early returns leave an empty cell.
    vSetTableCell(pInfo, "", 14);
    if (!pRow) return;
    int iKind = 0;
    uint16_t wCode = 0;
    vLocate(pRow, iKind, wCode);
    T_CommodityLocator t;
    t.vSetKindCode(static_cast<uint16_t>(iKind), wCode);
    if (!t.bIsValid()) return;
    char sz[81];
    // Positions count from 0; in a reversed view of 10 rows the top row is position 9 and shows
    // rank 10.
    std::snprintf(sz, sizeof sz, "%3d %s", *m_piCurrent + 1, t.sGetName().c_str());
    pInfo->strData = sz;
}
