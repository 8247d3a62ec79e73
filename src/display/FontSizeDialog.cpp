/*
 * Runs a modal list on the caller's screen from which the user picks a font size, then applies or
 * returns the pick. vReset and vLayout derive the geometry from the main font size and the row
 * count; iRun saves the screen area, draws the box, handles events from iWaitEvent and puts the
 * area back. The row number is what ties it together: it indexes g_aiSizes and g_apszRows alike,
 * so both tables must keep the same order.
 */
#include "display/FontSizeDialog.h"

#include "display/DDrawScreen.h"
#include "display/DisplayServices.h"
#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/KeyScript.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"

#include <cstring>
#include <vector>

namespace {

const int g_aiSizes[5] = {16, 20, 24, 32, 40};
const char* const g_apszRows[5] = {" 16    字  型 ", " 20    字  型 ", " 24    字  型 ", " 32    字  型 ",
                                   " 40    字  型 "};
const char* const TITLE = "使 用 者 字 型 設 定";

int iRowOf(int iSize) {
    for (int i = 0; i < 5; ++i)
        if (g_aiSizes[i] == iSize) return i;
    return -1;
}

// The waiting read, keeping the event so a mouse press has its position.
int iWaitEvent(T_InputEvent& ev) {
    // Code 0 means nothing to report, and the loop goes round again after a 10 ms pause. Character
    // events are turned into 0, and a code still nonzero after vFilterGlobalKey goes to the
    // caller. The exit request is tested before each read, so an idle dialog ends too.
    for (;;) {
        if (rKeyFilterHooks().bCheckExitRequest()) return KEY_CLOSING;
        I_InputHost& host = rInputHost();
        host.vFlushScreen();
        host.vSleep(10);
        int code = iReadInputEvent(ev);
        // A key script (headless runs) types its next key into an idle read.
        if (code == 0) bOfferScriptedKey();
        if (code == KEY_CHAR_EVENT) code = 0;
        uint32_t u = uint32_t(code);
        vFilterGlobalKey(u);
        if (u) return int(u);
    }
}

}  // namespace

int C_FontSizeDialog::iRowSize(int iRow) { return iRow >= 0 && iRow < 5 ? g_aiSizes[iRow] : 0; }

int C_FontSizeDialog::iBoxWidth() const { return (iGetFontSize() / 2) * 24; }
int C_FontSizeDialog::iBoxLeft() const { return (iGetScreenWidth() - iBoxWidth()) / 2; }

void C_FontSizeDialog::vReset() {
    m_iKind = 2;
    m_iSelected = 0;
    m_iRows = 5;
    vLayout();
}

// Depends on m_iRows and has to run again when that changes. With S = 16, a height of 480 and 5
// rows, the top is (480 - 6 - 48 - 120 - 4) / 2 - 32 = 119, m_iFirstRowY 146 and the bottom 146 +
// 80 + 24 + 3 = 253.
void C_FontSizeDialog::vLayout() {
    const int S = iGetFontSize(), H = iGetScreenHeight(), n = m_iRows;
    m_iTop = (H - (S / 8) * 3 - 3 * S - (S / 4 + S) * (n + 1) - 4) / 2 - 2 * S;
    m_iTitleY = m_iTop + 3;
    m_iFirstRowY = m_iTitleY + (S / 4) * 2 + S;
    m_iBottom = m_iFirstRowY + n * S + (n + 1) * (S / 4) + 3;
}

void C_FontSizeDialog::vDrawRowText(int iRow, int iColor) {
    const int S = iGetFontSize(), L = iBoxLeft(), B = iBoxWidth();
    const int bytes = int(std::strlen(g_apszRows[iRow]));
    // A byte counts as half a font size wide, so bytes * S / 2 is the width to centre.
    const int x = L + (B - bytes * S / 2) / 2 - 3;
    const int y = m_iFirstRowY + S / 4 + iRow * (S / 4 + S);
    // A negative colour leaves out the bar, for rows on the background vDraw has just filled.
    if (iColor >= 0) {
        vSetFillStyle(1, uint32_t(iColor));
        vDrawBar(x, y, x + bytes * S / 2 - 1, y + S - 1);
    }
    vTextOut(x, y, g_apszRows[iRow], 14);
}

void C_FontSizeDialog::vDraw() {
    const int S = iGetFontSize(), L = iBoxLeft(), B = iBoxWidth();
    vSetFillStyle(1, 0);
    vDrawBar(L - 3, m_iTop, L + B + 3, m_iBottom);
    vSetFillStyle(1, 1);
    vDrawBar(L - 1, m_iTop + 2, L + B + 1, m_iFirstRowY - 2);
    vSetLineStyle(0, 0, 1);
    vDrawRectangleColor(L - 3, m_iTop, L + B + 3, m_iBottom, 15);
    vDrawRectangleColor(L - 1, m_iTop + 2, L + B + 1, m_iFirstRowY - 2, 15);
    vDrawRectangleColor(L - 1, m_iFirstRowY + 2, L + B + 1, m_iBottom - 2, 15);
    const int bytes = int(std::strlen(TITLE));
    vTextOut(L + (B - bytes * S / 2) / 2 - 3, m_iTitleY + S / 4, TITLE, 11);
    for (int i = 0; i < m_iRows; ++i) vDrawRowText(i, -1);
}

void C_FontSizeDialog::vDrawRow(int iHighlight) { vDrawRowText(m_iSelected, iHighlight ? 1 : 0); }

void C_FontSizeDialog::vSelectSize(int iSize) {
    // Falls back to the row of the main font size, then to row 0. The row is held within those
    // shown: with 3 rows, size 40 (row 4) selects row 2.
    int row = iRowOf(iSize);
    if (row < 0) row = iRowOf(iGetFontSize());
    if (row < 0) row = 0;
    m_iSelected = row < m_iRows ? row : m_iRows - 1;
}

void C_FontSizeDialog::vMoveTo(int iRow) {
    if (iRow == m_iSelected) return;
    // The old row is repainted before m_iSelected changes, because vDrawRow paints whichever row
    // is selected.
    vDrawRow(0);
    m_iSelected = iRow;
    vDrawRow(1);
}

int C_FontSizeDialog::iRun(int iPickOnly) {
    const int S = iGetFontSize(), L = iBoxLeft(), B = iBoxWidth();
    // Reaches 3 pixels beyond the outer frame on each side, so putting it back removes the whole
    // box.
    const int x1 = L - 6, y1 = m_iTop - 3, x2 = L + B + 6, y2 = m_iBottom + 3;
    const int iBytesPerPixel = iGetBytesPerPixel();
    std::vector<uint8_t> saved(size_t(lImageSize(x1, y1, x2, y2)));
    vGetImage(x1, y1, x2, y2, saved.data());

    vDraw();
    // For a pick-only run the caller has already selected the row.
    if (!iPickOnly) vSelectSize(m_iKind == 2 ? iGetSecondFontSize() : iGetThirdFontSize());
    vDrawRow(1);

    m_bConfirmed = false;
    const int listTop = m_iFirstRowY + S / 4, pitch = S / 4 + S;
    for (;;) {
        T_InputEvent ev;
        const int code = iWaitEvent(ev);
        if (code == KEY_ESC) break;
        if (code == KEY_CLOSING || code == MOUSE_RBUTTON_DOWN) {
            m_bConfirmed = false;
            break;
        }
        switch (code) {
            case KEY_ENTER:
                // Enter leaves the loop through a posted Esc, which keeps this flag. A right click
                // or closing code read before that Esc still cancels.
                m_bConfirmed = true;
                bPostKey(KEY_ESC, 0);
                break;
            case KEY_END: vMoveTo(m_iRows - 1); break;
            case KEY_HOME: vMoveTo(0); break;
            case KEY_LEFT:
            case KEY_UP: vMoveTo(m_iSelected == 0 ? m_iRows - 1 : m_iSelected - 1); break;
            case KEY_RIGHT:
            case KEY_DOWN: vMoveTo(m_iSelected == m_iRows - 1 ? 0 : m_iSelected + 1); break;
            case MOUSE_LBUTTON_DOWN:
            case MOUSE_LBUTTON_DBLCLK:
                if (ev.nX >= L && ev.nX <= L + B && ev.nY >= listTop && ev.nY < listTop + m_iRows * pitch) {
                    // The gap under a row belongs to that row. With listTop 150 and pitch 20, y =
                    // 195 gives 45 / 20 = row 2. A single click only moves the selection.
                    vMoveTo((ev.nY - listTop) / pitch);
                    if (code == MOUSE_LBUTTON_DBLCLK) {
                        m_bConfirmed = true;
                        bPostKey(KEY_ESC, 0);
                    }
                }
                break;
            default: break;
        }
    }
    // A display-mode switch in between makes the saved area useless.
    if (iGetBytesPerPixel() == iBytesPerPixel) vPutImage(x1, y1, saved.data());

    if (!m_bConfirmed) return 0;
    const int iSize = iRowSize(m_iSelected);
    if (iPickOnly) return iSize;
    return m_iKind == 2 ? int(bSetSecondFontSize(iSize)) : int(bSetThirdFontSize(iSize));
}

static void vSaveUnifiedFont() {
    C_DDrawScreen* p = pCurrentScreen();
    // A failed save is only reported; the caller's result does not change.
    if (!rDisplayServices().bSaveUnifiedFont(p ? p->m_nScreen : 0, iGetSecondFontSize()))
        iBugOut(0, "font dialog: the unified font of the screen cannot be saved");
}

int iRunFontSizeDialog(int iRows, int iKind, int iNoSave) {
    C_FontSizeDialog dlg;
    dlg.m_iKind = iKind == 2 ? 2 : 1;
    dlg.m_iRows = iRows >= 1 && iRows <= 5 ? iRows : 5;
    // The constructor laid the box out for 5 rows.
    dlg.vLayout();
    const int r = dlg.iRun(0);
    // iRun(0) gives 1 only when the setter accepted the size, so a cancel stores nothing.
    if (r == 1 && iNoSave == 0) vSaveUnifiedFont();
    return r;
}

int iRunFontSizeDialogFor(int iSize) {
    C_FontSizeDialog dlg;
    dlg.vSelectSize(iSize);
    return dlg.iRun(1);
}

int vSetThirdFontSizeAndSave(int iSize) {
    // Sizes outside the table never reach the setter. The save below runs in either case, and the
    // result tells only whether the size was set.
    const int r = iRowOf(iSize) >= 0 && bSetThirdFontSize(iSize) ? 1 : 0;
    vSaveUnifiedFont();
    return r;
}
