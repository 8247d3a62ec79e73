/*
 * Runs modal menus drawn straight onto the screen: a menu saves the pixels under its box, draws,
 * loops on input and puts the pixels back before returning. The list functions measure the texts,
 * derive box and columns and end in iRunMenuEngine, which steers a T_Menu holding layout, marks
 * and drawing helpers. Renaming and number entry run nested input loops and write into the
 * caller's text buffers. The string-list menu prefixes each text and shares the caller's array
 * through g_ppStringTexts while it runs. The line-style menu follows the same scheme with drawn
 * lines as entries.
 */
#include "frame/MenuEngine.h"

#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/TextOut.h"
#include "display/BitmapFont.h"
#include "gui/Application.h"
#include "gui/EditBox.h"
#include "platform/Big5.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace N_Frame {

namespace {

// Mouse presses arrive from iWaitKey as codes beside the keys, so one switch handles both.
constexpr int32_t kLeftDown = 0xFFDC, kDoubleClick = 0xFFDE, kRightDown = 0xFFDF;
constexpr size_t kItemBuffer = 25;  // the caller's item buffers in rename mode

// The plain texts of the current string-list menu, for number entry.
char** g_ppStringTexts = nullptr;

void vMenuEngineFill(int x1, int y1, int x2, int y2, int iColor) {
    vSetFillStyle(1, static_cast<uint32_t>(iColor), 0, 0);
    vDrawBar(x1, y1, x2, y2);
}

// The destination must hold kItemBuffer bytes: up to 24 of text, cut where uBig5CutPos allows, and
// the terminator.
void vCopyItem(char* pDest, const std::string& s) {
    const size_t n = N_Platform::uBig5CutPos(s, kItemBuffer - 1);
    std::memcpy(pDest, s.data(), n);
    pDest[n] = 0;
}

// The box area in three horizontal strips, put back in the same order.
class C_SavedStrips {
public:
    // The strips meet without overlap because each begins one pixel below the last. With t = 0 and
    // b = 299 they are 0..99, 100..199 and 200..299. A strip without a usable image size stays
    // empty and is skipped on restore.
    C_SavedStrips(int l, int t, int r, int b, int16_t* pChanges) : m_l(l) {
        const int y1 = t + (b - t) / 3, y2 = t + 2 * (b - t) / 3;
        const int tops[3] = {t, y1 + 1, y2 + 1}, bottoms[3] = {y1, y2, b};
        for (int i = 0; i < 3; ++i) {
            m_y[i] = tops[i];
            const int32_t lSize = lImageSize(l, tops[i], r, bottoms[i]);
            if (lSize > 0) {
                m_v[i].resize(static_cast<size_t>(lSize));
                vGetImage(l, tops[i], r, bottoms[i], m_v[i].data());
            } else if (pChanges) {
                *pChanges += 1;  // that part is not put back
            }
        }
    }
    void vRestore() {
        for (int i = 0; i < 3; ++i)
            if (!m_v[i].empty()) vPutImage(m_l, m_y[i], m_v[i].data());
    }

private:
    int m_l;
    int m_y[3] = {};
    std::vector<uint8_t> m_v[3];
};

// Layout and state of one running menu: the box l, t, r, b; n items in C columns and R rows; L the
// longest text in bytes; F the font height and h = F / 2 the width of one byte. iRunMenuEngine
// fills it by position, so a field added or moved here must be added or moved in that list too.
struct T_Menu {
    int l, t, r, b;
    char** pp;
    int32_t* pHot;
    int n, C, R, L, F, h;
    bool bNumber, bMulti;
    int iRename, iRenameWidth;
    int16_t* pChanges;
    std::vector<int> vColLeft, vRowTop;
    std::vector<int32_t> vMarks;

    // Items run row by row: with C = 3, item 7 stands in column 1 of row 2.
    int iCol(int e) const { return vColLeft[static_cast<size_t>(e % C)]; }
    int iRow(int e) const { return vRowTop[static_cast<size_t>(e / C)]; }
    // A mark outranks the other colours, so a marked item stays recognisable both here and under
    // the cursor, where it takes 10 instead of 12.
    int iNormalColor(int e) const {
        if (bMulti && vMarks[static_cast<size_t>(e)]) return 9;
        if (bNumber && e == 0) return 10;
        return 14;
    }
    int iCursorColor(int e) const { return bMulti && vMarks[static_cast<size_t>(e)] ? 10 : 12; }
    // Clearing covers the width of the longest text, not of this one, so an item that became
    // shorter after an edit leaves no old characters behind.
    void vDrawItem(int e, int iColor, bool bClear) {
        if (e < 0 || e >= n) return;
        if (bClear) vMenuEngineFill(iCol(e), iRow(e), iCol(e) + h * L - 1, iRow(e) + F - 1, 0);
        vTextOut(iCol(e), iRow(e), pp[e], static_cast<uint32_t>(iColor));
    }
    bool bTitle(int e) const { return pHot && (pHot[e] == MENU_TITLE_ROW || pHot[e] == MENU_TITLE_ROW2); }
    // Rows with hot key 'E' or 'Q' and title rows cannot be renamed. Without a hot-key array no
    // row is protected.
    bool bKeepsName(int e) const { return pHot && (pHot[e] == 'E' || pHot[e] == 'Q' || bTitle(e)); }
    // The first match wins, so a hot key given twice always chooses the earlier item.
    int iHotItem(int k) const {
        if (!pHot) return -1;
        for (int i = 0; i < n; ++i)
            if (pHot[i] == k) return i;
        return -1;
    }
    // The lowest item a mouse press may pick, also used by the wrap of the up and down keys.
    // Number entry keeps item 0 out of reach, layout renaming items 0 and 1.
    int iLowest() const { return bNumber ? 1 : iRename == RENAME_LAYOUTS ? 2 : 0; }
    // The item under a screen point; -1 outside the items.
    int iItemAt(int x, int y) const {
        // A box without width or height would divide by zero below.
        if (r == l || b == t) return -1;
        // Splits the whole box evenly, frame and gaps included, so a press between two texts still
        // finds an item. In a box 200 wide and 100 high with C = 2 and R = 5, the offset (150, 45)
        // gives row 2 and column 1, item 5.
        const int e = ((y - t) * R / (b - t)) * C + (C * (x - l)) / (r - l);
        return (e < iLowest() || e >= n) ? -1 : e;
    }
    bool bInside(int x, int y) const { return x >= l && x <= r && y >= t && y <= b; }
    void vRename(int e);
};

// Edits the part of an item behind its fixed prefix and writes the result into the caller's
// buffer. The prefix is p bytes, each half a font wide, and the name has room for k full-width
// characters. With font size 16 a user list has its box 24 pixels right of the item, 80 wide, with
// a limit of 10.
void T_Menu::vRename(int e) {
    C_TextPen tPen;
    const int w = tPen.m_pFont ? tPen.m_pFont->m_nSize : F;
    const int p = iRename == RENAME_USER_LISTS ? 3 : 5;
    const int k = iRename == RENAME_USER_LISTS ? 5 : iRenameWidth / 2;
    T_NameEditBox tBox;
    tBox.x = iCol(e) + w * p / 2;
    tBox.y = iRow(e);
    tBox.iWidth = w * k;
    tBox.iHeight = w;
    tBox.iMaxLen = 2 * k;
    std::vector<uint8_t> vSaved;
    // The saved pixels fit only the colour depth they were read at, so the depth is remembered and
    // compared before they are put back.
    const int iDepth = iGetBytesPerPixel();
    const int32_t lSize = lImageSize(tBox.x, tBox.y, tBox.x + tBox.iWidth - 1, tBox.y + tBox.iHeight - 1);
    if (lSize > 0) {
        vSaved.resize(static_cast<size_t>(lSize));
        vGetImage(tBox.x, tBox.y, tBox.x + tBox.iWidth - 1, tBox.y + tBox.iHeight - 1, vSaved.data());
    }
    const std::string sItem = pp[e];
    const std::string sPrefix = sItem.substr(0, std::min<size_t>(static_cast<size_t>(p), sItem.size()));
    std::string sInitial = sItem.size() > static_cast<size_t>(p) ? sItem.substr(static_cast<size_t>(p)) : "";
    // The default name counts as no name: the field opens empty, and an empty field accepted below
    // brings the default back.
    if (iRename == RENAME_USER_LISTS && sInitial == "多重自選股") sInitial.clear();
    tBox.sText = sInitial;
    if (tBox.bRun()) {
        // Only the field is cleared here; the menu loop draws the new text when it redraws the
        // cursor item.
        vMenuEngineFill(tBox.x, tBox.y, tBox.x + tBox.iWidth - 1, tBox.y + tBox.iHeight - 1, 0);
        std::string sName = tBox.sText;
        if (sName.empty()) sName = iRename == RENAME_USER_LISTS ? "多重自選股" : "自設情境看盤";
        vCopyItem(pp[e], sPrefix + sName);
    } else if (!vSaved.empty() && iGetBytesPerPixel() == iDepth) {
        vPutImage(tBox.x, tBox.y, vSaved.data());
    }
}

}  // namespace

// ---- the name edit box ---------------------------------------------------------

bool T_NameEditBox::bRun() {
    // A private application object holds just this edit box, so input goes nowhere else until the
    // loop ends. On cancel sText keeps its initial text.
    N_GUI::C_Application app;
    N_GUI::N_Controls::C_EditBox tEdit;
    vMenuEngineFill(x, y, x + iWidth - 1, y + iHeight - 1, 0);
    if (N_GUI::N_Controls::C_TextBase* p = tEdit.pText()) {
        p->m_iMaxLen = iMaxLen;
        p->vSetFontSize(iHeight);
    }
    tEdit.vSetTextOfEdit(sText);
    tEdit.vSetRect(x, y, iWidth, iHeight);
    if (N_GUI::N_Controls::C_TextBase* p = tEdit.pText()) p->vCursorEnd();
    app.vAddControl(&tEdit);
    tEdit.vSetFocus(true);
    tEdit.vDraw();
    for (;;) {
        N_GUI::T_GuiEvent ev = N_GUI::vGetEvent();
        // A zero code carries no input; such turns keep the timers running.
        if (ev.iCode == 0) {
            app.vRunTimers();
            continue;
        }
        // The accepting and cancelling inputs are tested before dispatch, so the edit box itself
        // does not receive them.
        if (ev.iKind == N_GUI::GUI_EVENT_KEY && ev.iCode == KEY_ENTER) break;
        if (ev.iCode == KEY_CLOSING || (ev.iKind == N_GUI::GUI_EVENT_KEY && ev.iCode == KEY_ESC)) return false;
        if (ev.iKind == N_GUI::GUI_EVENT_MOUSE && ev.iCode == kRightDown) break;
        app.bDispatchEvent(&ev);
    }
    sText = tEdit.sGetText();
    return true;
}

// ---- number entry --------------------------------------------------------------

int32_t iEditNumberField(int32_t x, int32_t y, int32_t iWidth, char* pItemText, int32_t iItem, int32_t iFirstKey) {
    const int F = iGetFontSize(), h = F / 2;
    vMenuEngineFill(x, y, x + iWidth * h - 1, y + F - 1, 0);
    // Never more than 19 characters, and none at all for a zero or negative width.
    const size_t uMax = static_cast<size_t>(std::clamp(iWidth, 0, 19));
    std::string s;
    auto vShow = [&]() {
        vMenuEngineFill(x, y, x + iWidth * h - 1, y + F - 1, 0);
        for (size_t i = 0; i < s.size(); ++i) vTextOut(x + static_cast<int>(i) * h, y, s.substr(i, 1), 15);
    };
    // The digit that opened the field is already its first character.
    if (iFirstKey >= '0' && iFirstKey <= '9' && uMax > 0) s.push_back(static_cast<char>(iFirstKey));
    vShow();
    for (;;) {
        const int k = iWaitKey();
        if (k == KEY_ESC || k == KEY_CLOSING) return -1;
        if (k == KEY_ENTER) break;
        if (k == KEY_BACKSPACE) {
            if (!s.empty()) s.pop_back();
        } else if (((k >= '0' && k <= '9') || (k == '.' && s.find('.') == std::string::npos)) && s.size() < uMax) {
            s.push_back(static_cast<char>(k));
        }
        vShow();
    }
    if (s.empty()) return -1;
    // The width covers the whole displayed line, and three of its columns belong to the prefix: at
    // width 10 the stored text has at most seven characters.
    const std::string sCut = s.substr(0, static_cast<size_t>(std::max(0, iWidth - 3)));
    // g_ppStringTexts is set only while iShowStringListMenu runs; for other menus just the
    // displayed item changes.
    if (g_ppStringTexts && iItem >= 0 && g_ppStringTexts[iItem]) vCopyItem(g_ppStringTexts[iItem], sCut);
    // Item buffers hold 25 bytes: the shown text behind the prefix never passes them.
    if (pItemText && std::strlen(pItemText) >= 3) {
        const std::string sShown = sCut.substr(0, kItemBuffer - 1 - 3);
        // The extra byte copies the terminator, which ends the item where the new text ends.
        std::memcpy(pItemText + 3, sShown.c_str(), sShown.size() + 1);
    }
    const size_t uPoint = s.find('.');
    if (uPoint == std::string::npos) return 0;
    std::string sDecimals = s.substr(uPoint + 1);
    while (!sDecimals.empty() && sDecimals.back() == '0') sDecimals.pop_back();
    return static_cast<int32_t>(sDecimals.size());
}

// ---- the engine ------------------------------------------------------------------

int32_t iRunMenuEngine(int32_t iLeft, int32_t iTop, int32_t iRight, int32_t iBottom, char** ppItems,
                       int32_t* piHotKeys, int32_t iCount, int32_t iColumns, int16_t* pChanges, bool bNumberEntry,
                       bool bMultiChoice, int32_t iFirst, int32_t iRenameMode, int32_t iRenameWidth) {
    // All checks that can refuse the menu come before the first drawing, so a -1 from them leaves
    // the screen untouched.
    if (!ppItems || iCount < 1) return -1;
    T_Menu m{iLeft, iTop, iRight, iBottom, ppItems, piHotKeys, iCount, 0, 0, 0, iGetFontSize(), 0,
             bNumberEntry, bMultiChoice, iRenameMode, iRenameWidth, pChanges, {}, {}, {}};
    m.h = m.F / 2;
    for (int i = 0; i < iCount; ++i) m.L = std::max(m.L, ppItems[i] ? static_cast<int>(std::strlen(ppItems[i])) : 0);
    if (m.L == 0 || m.F <= 0) return -1;
    m.C = std::max(1, iColumns);
    // Thirteen pixels are kept for frame and margin. In a box with iRight - iLeft = 200 and
    // columns of 80 pixels, three columns need 240 of the 187 left, so C drops to 2.
    if (m.C * m.h * m.L > (iRight - iLeft) - 13) m.C = ((iRight - iLeft) - 13) / (m.h * m.L);
    if (m.C < 1) return -1;
    // Rounded up, so a partly filled last row counts: 7 items in 3 columns take 3 rows.
    m.R = std::max(1, (iCount + m.C - 1) / m.C);
    if (m.F * m.R > (iBottom - iTop) - 13) return -1;
    // Half the spare space of one column, used on both its sides. For the same box with two
    // columns, 27 spare pixels give gx = 6: the texts begin at iLeft + 13 and iLeft + 105.
    const int gx = ((iRight - m.C * m.h * m.L - iLeft - 13) / m.C) / 2;
    const int gy = ((iBottom - m.F * m.R - iTop - 13) / m.R) / 2;
    for (int c = 0, x = iLeft + gx + 7; c < m.C; ++c, x += m.h * m.L + 2 * gx) m.vColLeft.push_back(x);
    for (int r = 0, y = iTop + gy + 7; r < m.R; ++r, y += m.F + 2 * gy) m.vRowTop.push_back(y);
    m.vMarks.assign(static_cast<size_t>(iCount), 0);

    // Must come before the fill, which destroys the background.
    C_SavedStrips tSaved(iLeft, iTop, iRight, iBottom, pChanges);
    vMenuEngineFill(iLeft, iTop, iRight, iBottom, 0);
    for (int k = 0; k <= 4; ++k) vDrawRectangleColor(iLeft + k, iTop + k, iRight - k, iBottom - k, 10);
    vDrawRectangleColor(iLeft + 2, iTop + 2, iRight - 2, iBottom - 2, 15);
    int e = std::clamp(iFirst, 0, iCount - 1);
    if (bNumberEntry) {
        // Item 0 is skipped in number entry unless it is the only one.
        e = std::min(1, iCount - 1);
    } else if (iRenameMode == RENAME_LAYOUTS) {
        const int y2 = m.R > 1 ? (m.C > 1 ? m.vRowTop[0] : m.vRowTop[1]) : m.vRowTop[0] + m.F;
        vMenuEngineFill(m.vColLeft[0], m.vRowTop[0], iRight - 5, y2, 8);
    }
    // Drawn without clearing: the box is freshly filled, and clearing would wipe out the band just
    // drawn for layout renaming.
    for (int i = 0; i < iCount; ++i) m.vDrawItem(i, m.iNormalColor(i), false);
    m.vDrawItem(e, m.iCursorColor(e), false);

    const int n = iCount, C = m.C, lo = m.iLowest();
    int32_t iResult = -1;
    for (bool bDone = false; !bDone;) {
        const int k = iWaitKey();
        // The cursor item goes back to its normal colour before the key is handled, and the end of
        // the loop draws whatever e is then as the cursor. The cases therefore only have to move
        // e.
        m.vDrawItem(e, m.iNormalColor(e), true);
        // The last item in column c, even when the last row is short: with n = 10 and C = 3 the
        // columns end at items 9, 7 and 8.
        auto vLastRowOf = [&](int c) { return c + C * ((n - c - 1) / C); };
        switch (k) {
        case KEY_ENTER:
            iResult = e;
            bDone = true;
            break;
        case KEY_ESC:
        case KEY_CLOSING:
            iResult = -1;
            bDone = true;
            break;
        case KEY_SPACE:
            // Toggles the mark and leaves the cursor where it is; the redraw below shows the new
            // colour.
            if (bMultiChoice) m.vMarks[static_cast<size_t>(e)] ^= 1;
            break;
        case KEY_LEFT:
            e = (e - 1 < (bNumberEntry ? 1 : 0)) ? n - 1 : e - 1;
            break;
        case KEY_RIGHT:
            if (bNumberEntry)
                e = e + 1 > n - 1 ? std::min(1, n - 1) : e + 1;
            else
                e = (e + 1) % n;
            break;
        case KEY_UP:
            // Going above the lowest item wraps to the bottom of the same column.
            e = e - C < lo ? vLastRowOf(e % C) : e - C;
            break;
        case KEY_DOWN:
            // Past the end the cursor returns to the top, below any skipped items: in one column
            // of 5 with lo = 1, item 4 leads to item 1. The minimum keeps short lists in range.
            e = e + C >= n ? std::min(n - 1, e % C + lo) : e + C;
            break;
        case kLeftDown:
        case kDoubleClick: {
            int x = 0, y = 0;
            if (!bGetMousePos(x, y)) break;
            if (!m.bInside(x, y)) {
                // Reported apart from a cancel, so the caller can decide whether to close or to
                // show the menu again.
                iResult = MENU_CLICK_OUTSIDE;
                bDone = true;
                break;
            }
            const int i = m.iItemAt(x, y);
            // Inside the box, but on a skipped item or behind the last one: the press has no
            // effect.
            if (i < 0) break;
            e = i;
            // A single press only moves the cursor; the double click chooses.
            if (k == kDoubleClick) {
                iResult = e;
                bDone = true;
            }
            break;
        }
        case kRightDown: {
            // Without a rename mode the right button cancels. With one it renames the item under
            // the pointer, and a press outside the box is ignored.
            if (iRenameMode != RENAME_USER_LISTS && iRenameMode != RENAME_LAYOUTS) {
                iResult = -1;
                bDone = true;
                break;
            }
            int x = 0, y = 0;
            if (!bGetMousePos(x, y) || !m.bInside(x, y)) break;
            const int i = m.iItemAt(x, y);
            if (i < 0) break;
            e = i;
            if (!m.bKeepsName(e)) m.vRename(e);
            break;
        }
        default: {
            const bool bRenaming = iRenameMode == RENAME_USER_LISTS || iRenameMode == RENAME_LAYOUTS;
            // Tested before the hot keys, so in number entry a digit always opens the field and
            // never chooses an item.
            if (k >= '0' && k <= '9' && bNumberEntry) {
                iEditNumberField(m.iCol(e), m.iRow(e), m.L, ppItems[e], e, k);
                vMenuEngineFill(m.iCol(e), m.iRow(e), m.iCol(e) + m.h * m.L - 1, m.iRow(e) + m.F - 1, 0);
                // Counted for a cancelled entry too.
                if (pChanges) *pChanges += 10;
                break;
            }
            // 'E' does nothing on a row whose own hot key is 'E' or 'Q', renames any other row but
            // a title in the rename modes, and otherwise goes on to the hot-key search.
            if (k == 'E') {
                if (m.pHot && (m.pHot[e] == 'E' || m.pHot[e] == 'Q')) break;
                if (bRenaming && !m.bTitle(e)) {
                    m.vRename(e);
                    break;
                }
            }
            const int i = m.iHotItem(k);
            if (i >= 0) {
                e = i;
                iResult = e;
                bDone = true;
            }
            break;
        }
        }
        if (!bDone) m.vDrawItem(e, m.iCursorColor(e), true);
    }
    // The choice is returned through the hot-key array: unmarked items get -1, marked ones keep
    // their value. This happens on every way out of the loop, cancel included, so the caller must
    // refill the array before using it again.
    if (bMultiChoice && piHotKeys)
        for (int i = 0; i < n; ++i)
            if (!m.vMarks[static_cast<size_t>(i)]) piHotKeys[i] = -1;
    tSaved.vRestore();
    return iResult;
}

// ---- list menus ------------------------------------------------------------------

void vListMenuBox(char** ppItems, int32_t iCount, int32_t& iLeft, int32_t& iTop, int32_t& iRight, int32_t& iBottom) {
    const int F = iGetFontSize(), h = F / 2, SW = iGetScreenWidth(), SH = iGetScreenHeight();
    int L = 0;
    for (int i = 0; i < iCount; ++i) L = std::max(L, ppItems[i] ? static_cast<int>(std::strlen(ppItems[i])) : 0);
    const int H = SH - 3 * (F / 8) - 3 * F;
    const int P = std::max(1, F > 0 ? (H - 18) / F : 1);
    const int C = (iCount - 1) / P + 1, R = (iCount - 1) / C + 1;
    const int W = std::min(SW, C * h * L + 2 * F * (C - 1) + 14);
    iLeft = SW / 2 - W / 2;
    iTop = (H - (R * F + 14) - 4) / 2;
    iRight = iLeft + W - 1;
    // Leaves exactly R * F once the engine has taken its 13 pixels; a smaller box would make it
    // refuse the menu.
    iBottom = iTop + R * F + 13;
}

static int32_t iMenuEngineListMenu(char** ppItems, int32_t* piHotKeys, int32_t iCount, int16_t* pChanges, bool bNumber,
                         bool bMulti, int32_t iFirst, int32_t iRename, int32_t iRenameWidth) {
    if (iCount <= 0 || !ppItems) return 0;
    int32_t l, t, r, b;
    vListMenuBox(ppItems, iCount, l, t, r, b);
    const int F = iGetFontSize();
    // The same formulas as in vListMenuBox. They must stay equal, or the column count no longer
    // suits the box.
    const int H = iGetScreenHeight() - 3 * (F / 8) - 3 * F;
    const int P = std::max(1, F > 0 ? (H - 18) / F : 1);
    const int C = (iCount - 1) / P + 1;
    return iRunMenuEngine(l, t, r, b, ppItems, piHotKeys, iCount, C, pChanges, bNumber, bMulti, iFirst, iRename,
                          iRenameWidth);
}

int32_t iShowListMenu(char** ppItems, int32_t* piHotKeys, int32_t iCount, int16_t* pChanges, bool bMultiChoice,
                      int32_t iFirst, int32_t iRenameMode, int32_t iRenameWidth) {
    return iMenuEngineListMenu(ppItems, piHotKeys, iCount, pChanges, false, bMultiChoice, iFirst, iRenameMode, iRenameWidth);
}

int32_t iShowNumericListMenu(char** ppItems, int32_t* piHotKeys, int32_t iCount, int16_t* pChanges) {
    return iMenuEngineListMenu(ppItems, piHotKeys, iCount, pChanges, true, false, 0, RENAME_NONE, 0);
}

// A press outside the box shows the menu again, so it ends only by a choice or a cancel.
int32_t iShowMenuColumns(char** ppItems, int32_t* piHotKeys, int32_t iCount, int16_t* pChanges) {
    int32_t r = iShowListMenu(ppItems, piHotKeys, iCount, pChanges);
    while (r == MENU_CLICK_OUTSIDE) r = iShowListMenu(ppItems, piHotKeys, iCount, pChanges);
    // Covers cancel, an empty list, whose result 0 is not below iCount, and a missing hot-key
    // array, which leaves no key to return.
    if (r < 0 || r >= iCount || !piHotKeys) return 27;
    return piHotKeys[r];
}

int32_t iShowStringListMenu(char** ppTexts, const char* pHotChars, int32_t iCount, int16_t* pChanges, int32_t iMode) {
    if (!ppTexts || iCount <= 0) return iMode == 0 ? 27 : -1;
    // Items after the twentieth are not shown.
    iCount = std::min(iCount, 20);
    size_t L = 0;
    for (int i = 0; i < iCount; ++i) L = std::max(L, ppTexts[i] ? std::strlen(ppTexts[i]) : 0);
    // One display line " %c %s" per item in a buffer of (longest + 4)
    // bytes; a typed number is written behind the three-byte prefix.
    std::vector<std::vector<char>> vBuffers(static_cast<size_t>(iCount));
    std::vector<char*> vPtrs(static_cast<size_t>(iCount));
    std::vector<int32_t> vHot(static_cast<size_t>(iCount));
    for (int i = 0; i < iCount; ++i) {
        const char c = pHotChars ? pHotChars[i] : ' ';
        std::string sLine = std::string(" ") + c + " " + (ppTexts[i] ? ppTexts[i] : "");
        sLine.resize(N_Platform::uBig5CutPos(sLine, L + 3));
        auto& v = vBuffers[static_cast<size_t>(i)];
        // At least 25 bytes even for short texts, because number entry writes into this buffer.
        // The zero fill also terminates the line.
        v.assign(std::max(L + 4, kItemBuffer), '\0');
        std::memcpy(v.data(), sLine.data(), sLine.size());
        vPtrs[static_cast<size_t>(i)] = v.data();
        // The unsigned cast keeps bytes above 0x7F positive, as key codes are compared as plain
        // integers.
        vHot[static_cast<size_t>(i)] = static_cast<unsigned char>(c);
    }
    // Set only for the time of the menu. A nested call would clear it for the outer one.
    g_ppStringTexts = ppTexts;
    int32_t r;
    if (iMode == 0)
        r = iShowMenuColumns(vPtrs.data(), vHot.data(), iCount, pChanges);
    else if (iMode == 1)
        r = iShowListMenu(vPtrs.data(), vHot.data(), iCount, pChanges);
    else
        r = iShowNumericListMenu(vPtrs.data(), vHot.data(), iCount, pChanges);
    g_ppStringTexts = nullptr;
    // In mode 0 the result is a hot key, not an index, and must not be compared with the count:
    // 'A' is 65 and would be lost.
    if (iMode != 0 && (r == MENU_CLICK_OUTSIDE || r >= iCount)) r = -1;
    return r;
}

// ---- line styles -------------------------------------------------------------------

int32_t iRunLineStyleMenu(int32_t iRight, int32_t iBottom, const T_LineStyleItem* pItems, int32_t iCount,
                          int32_t iColumns, int16_t* pChanges, int32_t iFirst, int32_t iLeft, int32_t iTop) {
    if (!pItems || iCount < 1) return -1;
    // Each cell counts as four font sizes wide; the layout arithmetic is that of iRunMenuEngine.
    const int F = iGetFontSize(), W = 4 * F;
    if (F <= 0) return -1;
    int C = std::max(1, iColumns);
    if (C * W > (iRight - iLeft) - 13) C = ((iRight - iLeft) - 13) / W;
    if (C < 1) return -1;
    const int R = std::max(1, (iCount + C - 1) / C);
    if (F * R > (iBottom - iTop) - 13) return -1;
    const int gx = ((iRight - C * W - iLeft - 13) / C) / 2, gy = ((iBottom - F * R - iTop - 13) / R) / 2;
    auto iRowTop = [&](int e) { return iTop + gy + 7 + (e / C) * (F + 2 * gy); };
    auto iColLeft = [&](int e) { return iLeft + gx + 7 + (e % C) * (W + 2 * gx); };
    (void)iColLeft;
    C_SavedStrips tSaved(iLeft, iTop, iRight, iBottom, pChanges);
    vMenuEngineFill(iLeft, iTop, iRight, iBottom, 0);
    vDrawRectangleColor(iLeft, iTop, iRight, iBottom, 15);
    T_LineSettings tOld;
    // Drawing the entries changes the global line style and colour, so both are kept here and set
    // back after the loop.
    vGetLineSettings(&tOld);
    const int iOldColor = iGetColor();
    auto vDrawEntry = [&](int e) {
        const T_LineStyleItem& it = pItems[e];
        const int y = iRowTop(e) + (F + 2 * gy) / 2;
        vSetLineStyle(it.iStyle, static_cast<uint16_t>(it.iPattern), it.iThickness);
        vSetColor(it.iColor);
        vDrawLine(iLeft + 6, y, iRight - 6, y);
        // Back to a solid thin line, so the cursor frame does not take on the pattern of the last
        // entry.
        vSetLineStyle(0, 0xFFFF, 1);
    };
    auto vMark = [&](int e, int iColor) {
        vDrawRectangleColor(iLeft + 5, iRowTop(e), iRight - 5, iRowTop(e) + F + 2 * gy, iColor);
    };
    for (int i = 0; i < iCount; ++i) vDrawEntry(i);
    int e = std::clamp(iFirst, 0, iCount - 1);
    vMark(e, 10);
    const int n = iCount;
    int32_t iResult = -1;
    for (bool bDone = false; !bDone;) {
        const int k = iWaitKey();
        const int iOld = e;
        switch (k) {
        case KEY_ENTER: iResult = e; bDone = true; break;
        case KEY_ESC:
        case KEY_CLOSING:
        case kRightDown: iResult = -1; bDone = true; break;
        case KEY_LEFT: e = e - 1 < 0 ? n - 1 : e - 1; break;
        case KEY_RIGHT: e = (e + 1) % n; break;
        case KEY_UP: e = e - C < 0 ? (e % C) + C * ((n - e % C - 1) / C) : e - C; break;
        case KEY_DOWN: e = e + C >= n ? e % C : e + C; break;
        case kLeftDown:
        case kDoubleClick: {
            int x = 0, y = 0;
            if (!bGetMousePos(x, y)) break;
            if (x < iLeft || x > iRight || y < iTop || y > iBottom) {
                iResult = e;  // a press outside chooses the cursor entry
                bDone = true;
                break;
            }
            // The minimum of 1 avoids a division by zero in a box without extent.
            const int i = ((y - iTop) * R / std::max(1, iBottom - iTop)) * C + (C * (x - iLeft)) / std::max(1, iRight - iLeft);
            if (i < 0 || i >= n) break;
            e = i;
            if (k == kDoubleClick) {
                iResult = e;
                bDone = true;
            }
            break;
        }
        default: break;
        }
        if (!bDone && e != iOld) {
            // Neighbouring frames share an edge, as one row's bottom is the next row's top. The
            // old frame must be erased before the new one is drawn, or the new one would lose that
            // edge.
            vMark(iOld, 0);
            vDrawEntry(iOld);
            vMark(e, 10);
        }
    }
    vSetColor(iOldColor);
    vSetLineStyle(tOld.linestyle, static_cast<uint16_t>(tOld.upattern), tOld.thickness);
    tSaved.vRestore();
    return iResult;
}

int32_t iShowLineStyleMenu(const std::vector<T_LineStyleItem>& vItems, int16_t* pChanges, int32_t iFirst,
                           int32_t iLeft, int32_t iTop) {
    if (vItems.empty()) return 0;
    const int n = static_cast<int>(vItems.size());
    const int F = iGetFontSize(), h = F / 2, SW = iGetScreenWidth(), SH = iGetScreenHeight();
    const int H = SH - 3 * (F / 8) - 3 * F - 4;
    const int P = std::max(1, F > 0 ? (H - 14) / F : 1);
    const int C = (n - 1) / P + 1, R = (n - 1) / C + 1;
    // Reserves eight half-width characters per column, which are the four font sizes of a cell.
    // The 14 is the 13 pixels the menu subtracts plus one for the inclusive right and bottom
    // edges.
    const int W = std::min(SW, C * h * 8 + 2 * F * (C - 1) + 14), Ht = R * F + 14;
    // Each axis is centred on its own when its position is -1.
    const int l = iLeft == -1 ? SW / 2 - W / 2 : iLeft;
    const int t = iTop == -1 ? (H - Ht) / 2 : iTop;
    return iRunLineStyleMenu(l + W - 1, t + Ht - 1, vItems.data(), n, C, pChanges, iFirst, l, t);
}

int32_t iRunLineSamplePopup(const std::vector<T_LineStyleItem>& vItems, int32_t iSelected, int32_t iLeft,
                            int32_t iTop, int32_t iMiddleX) {
    (void)iMiddleX;
    if (vItems.empty()) return -1;
    // The count of unsaved strips ends here; the caller does not learn it.
    int16_t nChanges = 0;
    return iShowLineStyleMenu(vItems, &nChanges, iSelected, iLeft, iTop);
}

}  // namespace N_Frame
