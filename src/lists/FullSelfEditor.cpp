/*
 * Edits a stock list owned by the caller in a full-screen key loop, with the list in an upper
 * window and the master stock table in a lower one. vStart has to run first, because it sizes and
 * loads the list and sets the font and left edge that the drawing uses. bOnKey then takes one key
 * at a time: it erases the active cursor, changes a position or the list, and paints both cursors
 * again. A position is a window start plus a cursor cell. Edits set m_bModified, which decides in
 * bLeave whether the file is written.
 */
#include "lists/FullSelfEditor.h"

#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/KeyScript.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "foundation/StockInfoKeys.h"
#include "frame/HelpMenus.h"
#include "frame/PopMenuWindow.h"
#include "kernel/StockNameDirectory.h"
#include "frame/ScreenHelpers.h"
#include "lists/KeyInBox.h"
#include "lists/KindCode.h"
#include "lists/SelfGroupSetScreen.h"
#include "lists/StockList.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace N_StockBlocks {

namespace {


constexpr const char* kFile = "USERPOP2.DAT";

// At most uMax bytes of a Big5 text, never half a character.
std::string sCut(const std::string& s, size_t uMax) {
    size_t i = 0;
    while (i < s.size()) {
        const size_t n = static_cast<unsigned char>(s[i]) >= 0x81 ? 2 : 1;
        if (i + n > uMax) break;
        i += n;
    }
    return s.substr(0, i);
}

const char* pszClass(bool bFuture) { return bFuture ? "期貨" : "股票"; }

}  // namespace

// Both arguments are kept as references, so they must outlive the editor.
C_FullSelfEditor::C_FullSelfEditor(C_StockList& rList, I_SelfGroupPrompts& rPrompts)
    : m_rList(rList), m_rPrompts(rPrompts) {}

// A stock cell is 12 half-width characters wide and the kind box takes 17 of the panel's width.
// With F = 16, h is 8 and (30 + 480 - 136) / 96 gives 3 columns. The lower bound of 1 keeps the
// divisions and remainders by page size and columns valid.
int C_FullSelfEditor::iStockColumns(int F) {
    const int h = std::max(1, F / 2);
    return std::max(1, (30 + 30 * F - 17 * h) / (12 * h));
}

// Rows are one and a half characters high: with F = 16, (16 * 18 + 2) / 24 gives 12, so a page
// holds 3 * 12 = 36 stocks.
int C_FullSelfEditor::iStockRows(int F) {
    return std::max(1, (16 * (F / 8 + F) + F / 8) / std::max(1, F + F / 2));
}

// Sums the sizes of the kinds before iKind, a negative count taken as 0. With 900 rows in kind 0
// and 700 in kind 1, kind 2 starts at row 1600.
int C_FullSelfEditor::iMasterFirst(int iKind) {
    int n = 0;
    for (int k = 0; k < iKind; ++k) n += std::max<int32_t>(0, iGetOldKindCount(k));
    return n;
}

// Turns a row of the joined table back into kind and row, the reverse of iMasterFirst: with kinds
// of 900 and 700 rows, row 950 is row 50 of kind 1. For a row outside the table t stays untouched;
// for one inside it t is overwritten even when no code is found and the result is false.
bool C_FullSelfEditor::bMasterRow(int iRow, T_CommodityLocator& t) {
    if (iRow < 0) return false;
    int iBase = 0;
    for (int k = 0; k < 8; ++k) {
        const int n = std::max<int32_t>(0, iGetOldKindCount(k));
        if (iRow < iBase + n) {
            t.vClear();
            t.vSetKindRow(k, iRow - iBase);
            N_ApKernel::T_NameEntry e;
            // Without the stock name table the old per-kind lists name the row.
            if (t.tKey.wCode() == 0 && N_ApKernel::rStockNameDirectory().bGetOldByKindRow(k, iRow - iBase, e)) {
                vSetCommodityKey(t.tKey, static_cast<uint16_t>(k), e.wCode);
                t.iRow = iRow - iBase;
                t.iCurrentRow = t.iRow;
            }
            return t.tKey.wCode() != 0;
        }
        iBase += n;
    }
    return false;
}

int C_FullSelfEditor::iEntries() const { return m_rList.m_iCount; }

int C_FullSelfEditor::iPage() const { return iStockColumns(m_iFont) * iStockRows(m_iFont); }

// Both outputs are written even when the result is false, so callers pass temporaries and copy
// them to the fields only on success.
bool C_FullSelfEditor::bKindRange(int iKind, int& iFirst, int& iCount) const {
    int32_t n = 0;
    T_KindCode k;
    iFirst = k.iGetFirstRow(m_iMarket, iKind, &n);
    iCount = n;
    return iFirst >= 0 && iCount > 0;
}

void C_FullSelfEditor::vSetMarket(int iMarket) {
    m_iMarket = iMarket;
    m_iShown = 0;
    m_iStockCursor = 0;
    // Stands for "no range" until one is found; vStockKey and vDrawStockCell test for the negative
    // value.
    m_iFirst = -1;
    m_iCount = 0;
    if (!bHasKinds()) {
        m_iFirst = iMasterFirst(iMarket);
        m_iCount = std::max<int32_t>(0, iGetOldKindCount(iMarket));
        if (m_iCount <= 0) m_iFirst = -1;
    } else {
        // The first kind with stocks, searching forward from the last kind
        // (so from the first, round the market's kinds).
        const int n = iGetKindCount(iMarket);
        for (int k = 0; k < n; ++k) {
            int f = 0, c = 0;
            if (bKindRange(k, f, c)) {
                m_iKind = k;
                m_iFirst = f;
                m_iCount = c;
                break;
            }
        }
    }
    // With no range the window start becomes 0 rather than -1, so the row sums stay non-negative.
    m_iShown = std::max(0, m_iFirst);
}

// Tries each kind of the market once in the given direction, ending with the current one, so a
// market with a single filled kind steps onto itself and still returns true. When no kind has
// stocks the fields keep their values.
bool C_FullSelfEditor::bStepKind(int iStep) {
    const int n = iGetKindCount(m_iMarket);
    for (int i = 1; i <= n; ++i) {
        // The second remainder brings negative steps back into range: from kind 0 of 5 with step
        // -1, (-1 % 5 + 5) % 5 gives 4.
        const int k = ((m_iKind + iStep * i) % n + n) % n;
        int f = 0, c = 0;
        if (bKindRange(k, f, c)) {
            m_iKind = k;
            m_iFirst = f;
            m_iCount = c;
            return true;
        }
    }
    return false;
}

void C_FullSelfEditor::vStart() {
    m_iFont = iGetFontSize() > 0 ? iGetFontSize() : 16;
    // Centres the panel: with F = 16 on a 640 pixel screen, (640 - 480 - 31) / 2 gives 64. A
    // screen narrower than the panel starts it at 0.
    m_x0 = std::max(0, (iGetScreenWidth() - 30 * m_iFont - 31) / 2);
    int32_t iRoom = 51;
    for (int k : {0, 1, 2, 5, 6}) iRoom += std::max<int32_t>(0, iGetOldKindCount(k));
    // The room is reserved before loading, since bInsertAt works within the capacity and does not
    // enlarge it.
    m_rList.bAlloc(iRoom, 1);
    m_rList.vClear();
    m_rList.bLoadFile(kFile, false);
    m_iOffset = m_iCursor = 0;
    m_bListActive = false;
    m_bInsert = m_bModified = m_bSaved = false;
    vSetMarket(0);
    vDrawAll();
}

// Position iEntries() appends. A full or unallocated list is refused before anything is changed.
bool C_FullSelfEditor::bInsertAt(int p, const T_CommodityLocator& t) {
    C_StockList& l = m_rList;
    if (l.m_iCount >= l.m_iCapacity || !l.m_pEntries) return false;
    p = std::clamp(p, 0, static_cast<int>(l.m_iCount));
    // Moves from the end downwards, so that each entry is copied before its slot is overwritten.
    for (int i = l.m_iCount; i > p; --i) l.m_pEntries[static_cast<size_t>(i)] = l.m_pEntries[static_cast<size_t>(i - 1)];
    l.m_pEntries[static_cast<size_t>(p)] = t;
    ++l.m_iCount;
    return true;
}

// Closes the gap and clears the slot that falls free at the end. The cursor, m_bModified and the
// redraw are left to the caller.
void C_FullSelfEditor::vRemoveAt(int p) {
    C_StockList& l = m_rList;
    if (p < 0 || p >= l.m_iCount) return;
    for (int i = p; i + 1 < l.m_iCount; ++i) l.m_pEntries[static_cast<size_t>(i)] = l.m_pEntries[static_cast<size_t>(i + 1)];
    --l.m_iCount;
    l.m_pEntries[static_cast<size_t>(l.m_iCount)].vClear();
}

// The cursor may stand one place past the last entry, where the next stock is appended, but no
// further. In the last cell the window scrolls by one instead: offset 0 and cursor 39 become
// offset 1 and cursor 39.
void C_FullSelfEditor::vListStepForward() {
    if (iListPos() + 1 > iEntries()) return;
    if (m_iCursor + 1 < kCells) {
        ++m_iCursor;
    } else {
        ++m_iOffset;
        vDrawList();
    }
}

// Keeps two rules: the list holds either futures or stocks, judged by its first entry, and a stock
// added here does not appear twice. A class change empties the list after a confirmed question; a
// duplicate is at most moved to the cursor.
void C_FullSelfEditor::vAdd(const T_CommodityLocator& t) {
    if (t.tKey.wCode() == 0 && !t.tKey.bIsNewForm()) return;
    const bool bNewFuture = t.bIsFuture();
    if (iEntries() > 0) {
        const bool bListFuture = m_rList.m_pEntries[0].bIsFuture();
        if (bListFuture != bNewFuture) {
            m_rPrompts.vBeep();
            char sz[96];
            std::snprintf(sz, sizeof sz, "清除所有%s項目變為使用%s項目?", pszClass(bListFuture), pszClass(bNewFuture));
            if (m_rPrompts.iAsk(sz, "", "") != 1) return;
            m_rList.vClear();
            m_bModified = true;
            m_iOffset = m_iCursor = 0;
            vDrawList();
        }
    }
    // Read after the class change above, which may have put the cursor back to 0.
    const int p = iListPos();
    for (int j = 0; j < iEntries(); ++j) {
        if (!(m_rList.m_pEntries[static_cast<size_t>(j)] == t)) continue;
        m_rPrompts.vBeep();
        if (j != p && m_rPrompts.iAsk("取代現有股名?", "", "") == 1) {
            // Copied first, because vRemoveAt shifts other entries over this slot.
            const T_CommodityLocator e = m_rList.m_pEntries[static_cast<size_t>(j)];
            vRemoveAt(j);
            // The removal shortened the list by one, so an append position has to shrink with it.
            // With 5 entries, moving entry 1 to position 5 inserts at min(5, 4) = 4, the new end.
            bInsertAt(std::min(p, iEntries()), e);
            m_bModified = true;
            vDrawList();
        }
        return;
    }
    // In overwrite mode a cursor past the last entry has nothing to replace, so the stock is
    // appended there as well.
    if (m_bInsert || p >= iEntries()) {
        if (!bInsertAt(p, t)) {
            // The room is every stock of the old kinds and more: a full
            // list says so rather than dropping the stock unseen.
            m_rPrompts.vBeep();
            iBugOut(0, "[自選股設定] %s 已滿 %d 筆", kFile, static_cast<int>(m_rList.m_iCapacity));
            return;
        }
    } else {
        m_rList.m_pEntries[static_cast<size_t>(p)] = t;
    }
    m_bModified = true;
    vListStepForward();
    // Redraws the whole window even without scrolling. The stock window may be the active one, and
    // then bOnKey erased only the stock cursor, so the old list cursor cell would stay marked.
    vDrawList();
}

void C_FullSelfEditor::vListPageUp() {
    if (m_iOffset > 0) {
        m_iOffset = std::max(0, m_iOffset - kCells);
        vDrawList();
    }
    vCursorBackIntoList();
}

void C_FullSelfEditor::vListPageDown() {
    // Exactly 40 entries still allow a second page, which shows just the append position 40.
    if (iEntries() >= m_iOffset + kCells) {
        m_iOffset += kCells;
        vDrawList();
    }
    vCursorBackIntoList();
}

// Goes up row by row, which keeps the column where possible. With 45 entries, offset 40 and cursor
// 25 the steps are 15, 5 and 0, since position 45 is still past the end. Cell 0 is accepted even
// when it is the append position.
void C_FullSelfEditor::vCursorBackIntoList() {
    while (m_iCursor > 0 && iListPos() >= iEntries()) m_iCursor = std::max(0, m_iCursor - 10);
}

void C_FullSelfEditor::vListKey(int k) {
    const int n = iEntries();
    switch (k) {
    case KEY_PGUP: vListPageUp(); break;
    case KEY_PGDN: vListPageDown(); break;
    case KEY_LEFT:
        if (iListPos() == 0) break;
        if (m_iCursor == 0) {
            --m_iOffset;
            vDrawList();
        } else {
            --m_iCursor;
        }
        break;
    case KEY_RIGHT: vListStepForward(); break;
    case KEY_UP:
        if (iListPos() == 0) break;
        // In the first row of the list UP moves one place back like LEFT, so 7 becomes 6.
        if (iListPos() - 10 < 0) {
            vListKey(KEY_LEFT);
        } else if (m_iCursor < 10) {
            // Ten places back from the top row: one page up and three rows down. Offset 5 and
            // cursor 7 (position 12) give -35 and 37, and the correction makes that offset 0 and
            // cursor 2, which is position 2.
            m_iCursor += 30;
            m_iOffset -= kCells;
            if (m_iOffset < 0) {
                m_iCursor += m_iOffset;
                m_iOffset = 0;
            }
            vDrawList();
        } else {
            m_iCursor -= 10;
        }
        break;
    case KEY_DOWN:
        if (iListPos() > n) break;
        if (iListPos() + 10 < n) {
            if (m_iCursor + 10 < kCells) {
                m_iCursor += 10;
            } else {
                // The mirror step: three rows up and one page down make ten places forward.
                // Position + 10 < n guarantees that vListPageDown finds a further page; without
                // the page the cursor would jump 30 back.
                m_iCursor -= 30;
                vListPageDown();
            }
        } else {
            // With fewer than ten places left DOWN moves on by one, up to the append position.
            vListStepForward();
        }
        break;
    case KEY_HOME:
        if (m_iOffset != 0) {
            m_iOffset = 0;
            vDrawList();
        }
        m_iCursor = 0;
        break;
    case KEY_END:
        if (iListPos() + 1 < n) {
            // Fills the window with the last entries: 45 entries give offset 5 and cursor 39, 12
            // entries give offset 0 and cursor 11.
            const int o = std::max(0, n - kCells);
            if (o != m_iOffset) {
                m_iOffset = o;
                vDrawList();
            }
            m_iCursor = m_iOffset + kCells >= n ? n - m_iOffset - 1 : kCells - 1;
        }
        break;
    default: break;
    }
}

// Past the last page a market with kinds goes on to the next filled kind and wraps round. A market
// without kinds stays on its page.
void C_FullSelfEditor::vStockPageDown() {
    const int P = iPage();
    if (m_iShown + P < m_iFirst + m_iCount) {
        m_iShown += P;
    } else {
        if (!bHasKinds() || !bStepKind(1)) return;   // no range: no redraw
        m_iShown = m_iFirst;
        vDrawKinds();
    }
    // A short page pulls the cursor onto its last stock. With 40 stocks and pages of 36, cursor 10
    // becomes 3 on the second page.
    if (m_iShown + m_iStockCursor >= m_iFirst + m_iCount) m_iStockCursor = std::max(0, m_iFirst + m_iCount - m_iShown - 1);
    vDrawStocks();
}

void C_FullSelfEditor::vStockPageUp() {
    const int P = iPage();
    if (m_iShown > m_iFirst) {
        m_iShown = std::max(m_iFirst, m_iShown - P);
    } else {
        if (m_iMarket == 0 || m_iMarket == 1 || m_iMarket == 6) {
            if (!bStepKind(-1)) return;
            vDrawKinds();
        }
        // Start of the last page: 40 stocks with pages of 36 give 39 / 36 * 36 = 36, while exactly
        // 36 stocks give 0 and not an empty page. Markets outside the test above wrap within their
        // own range.
        m_iShown = m_iFirst + ((m_iCount - 1) / P) * P;
    }
    if (m_iShown + m_iStockCursor >= m_iFirst + m_iCount) m_iStockCursor = std::max(0, m_iFirst + m_iCount - m_iShown - 1);
    vDrawStocks();
}

void C_FullSelfEditor::vStockKey(int k) {
    if (m_iFirst < 0) return;
    const int C = iStockColumns(m_iFont), P = iPage(), R = iStockRows(m_iFont);
    const int iEnd = m_iFirst + m_iCount;
    // A reference, so the cell set before a page change is the one that vStockPageDown and
    // vStockPageUp pull back into the range.
    int& c = m_iStockCursor;
    switch (k) {
    case KEY_RIGHT:
        if (c + 1 < P && m_iShown + c + 1 < iEnd) {
            ++c;
        } else {
            c = 0;
            vStockPageDown();
        }
        break;
    case KEY_LEFT:
        if (c > 0) {
            --c;
        } else {
            c = P - 1;
            vStockPageUp();
        }
        break;
    case KEY_DOWN:
        if (c + C < P && m_iShown + c + C < iEnd) {
            c += C;
        } else {
            // Keeps the column on the next page: with 3 columns and 36 cells, DOWN from cell 34
            // goes to cell 1. UP reverses it with 1 + 3 * 11 = 34.
            c %= C;
            vStockPageDown();
        }
        break;
    case KEY_UP:
        if (c - C >= 0) {
            c -= C;
        } else {
            c += C * (R - 1);
            vStockPageUp();
        }
        break;
    case KEY_PGDN: vStockPageDown(); break;
    case KEY_PGUP: vStockPageUp(); break;
    case KEY_HOME:
        if (m_iShown != m_iFirst) {
            m_iShown = m_iFirst;
            vDrawStocks();
        }
        c = 0;
        break;
    case KEY_END: {
        const int s = m_iFirst + ((m_iCount - 1) / P) * P;
        if (s != m_iShown) {
            m_iShown = s;
            vDrawStocks();
        }
        c = (m_iCount - 1) % P;
        break;
    }
    default: break;
    }
}

// Steps through 0, 1, 2, 5, 6, 7 and back to 0.
void C_FullSelfEditor::vSwitchMarket() {
    int m = m_iMarket;
    do {
        m = m >= 7 ? 0 : m + 1;
    } while (m == 3 || m == 4);   // the tracking list takes no futures
    vSetMarket(m);
    vDrawAll();
}

// Shows the typed stock in the stock window, changing market and kind if needed, and adds it to
// the list when the reported length is over 3. A shorter code just moves the stock cursor. A
// negative result from the input ends it with a redraw.
void C_FullSelfEditor::vTypedCode(int iKey) {
    const int iClass = m_iMarket >= 1 && m_iMarket <= 6 ? m_iMarket : 0;
    T_CommodityLocator t;
    int32_t iLength = 0;
    if (iKeyInStockCode(iClass, iKey, t, 1, 0, &iLength) < 0) {   // 0 is a row: the kind's first stock
        vDrawAll();
        return;
    }
    // New-form keys get -1 and are turned away together with the futures kinds 3 and 4. The market
    // loop below relies on this, as vSwitchMarket does not stop at 3 or 4.
    const int iKind = t.tKey.bIsNewForm() ? -1 : t.tKey.wKind();
    if (iKind < 0 || iKind == 3 || iKind == 4 || iKind > 7) {
        iBugOut(0, "[自選股設定] 期貨不加入雪鴞自選股");
        vDrawAll();
        return;
    }
    for (int i = 0; i < 8 && m_iMarket != iKind; ++i) vSwitchMarket();
    // Row within the kind becomes row of the joined table, the numbering that m_iFirst and
    // m_iShown use.
    const int iRow = iMasterFirst(iKind) + t.iRow;
    if (bHasKinds() && !(iRow >= m_iFirst && iRow < m_iFirst + m_iCount)) {
        const int n = iGetKindCount(m_iMarket);
        for (int k = 0; k < n; ++k) {
            int f = 0, c = 0;
            if (bKindRange(k, f, c) && iRow >= f && iRow < f + c) {
                m_iKind = k;
                m_iFirst = f;
                m_iCount = c;
                break;
            }
        }
    }
    if (iRow >= m_iFirst && iRow < m_iFirst + m_iCount) {
        const int P = iPage();
        // Page starts stay multiples of the page size from the range start: the 41st stock (index
        // 40) with pages of 36 shows from index 36 with the cursor on cell 4.
        m_iShown = m_iFirst + ((iRow - m_iFirst) / P) * P;
        m_iStockCursor = iRow - m_iShown;
    }
    vDrawAll();
    if (iLength > 3) vAdd(t);
}

void C_FullSelfEditor::vShowPopMenu() {
    static const N_Frame::T_HelpMenuRow kRows[] = {
        {"ESC", "ESC", "返回", "    ", " "},
        {"F2", "F2", "上市/櫃檯股票切換", "    ", " "},
        {"TAB", "TAB", "作用視窗切換", "    ", " "},
    };
    const std::string s = N_Frame::sHelpMenuText(kRows, false);
    N_PopMenu::T_PopMenuCall call(s);
    // The chosen key goes into the input queue, so bRun handles it like a typed one.
    if (call.bRun(2, 0, nullptr) && call.m_iKeyCode != 0) bPostKey(call.m_iKeyCode, 0);
}

// Each path returns true, so a failed save reports a message and still leaves the editor, with
// m_bSaved false. The alarms are refreshed after a successful save.
bool C_FullSelfEditor::bLeave() {
    if (!m_bModified) return true;   // nothing changed: nothing written
    if (!m_rList.bSaveFile(kFile)) {
        m_rPrompts.vMessage("雪鴞自選股 USERPOP2.DAT 儲存失敗");
        return true;
    }
    m_bSaved = true;
    iBugOut(0, "[自選股設定] USERPOP2.DAT %d 筆", iEntries());
    m_rPrompts.vRefreshAlarms("自選股重整中...");
    return true;
}

bool C_FullSelfEditor::bOnKey(int k) {
    if (k == KEY_ESC || k == KEY_CLOSING) return bLeave();
    // Erased before the key is handled, because afterwards the cell numbers and the active window
    // may have changed.
    vDrawCursors(true);
    switch (k) {
    case KEY_TAB: m_bListActive = !m_bListActive; break;
    // ENTER and DEL do not depend on the active window: one reads the stock cursor, the other the
    // list cursor.
    case KEY_ENTER: {
        T_CommodityLocator t;
        if (bMasterRow(iStockRow(), t)) vAdd(t);
        break;
    }
    case KEY_PGUP: case KEY_PGDN: case KEY_END: case KEY_HOME: case KEY_LEFT: case KEY_UP: case KEY_RIGHT: case KEY_DOWN:
        if (m_bListActive)
            vListKey(k);
        else
            vStockKey(k);
        break;
    case KEY_INS:
        m_bInsert = !m_bInsert;
        vDrawMode();
        break;
    case KEY_DEL:
        if (iListPos() < iEntries()) {
            // The cursor stays in place, so repeated DEL removes the entries that follow.
            vRemoveAt(iListPos());
            m_bModified = true;
            vDrawList();
        }
        break;
    case KEY_SHIFT | KEY_DEL:
        m_rList.vClear();
        m_bModified = true;
        m_iOffset = m_iCursor = 0;
        vDrawList();
        break;
    case KEY_F1: vShowPopMenu(); break;
    case KEY_F2: vSwitchMarket(); break;
    default:
        if ((k >= '0' && k <= '9') || k == '.') vTypedCode(k);
        break;
    }
    vDrawCursors(false);
    return false;
}

// Returns m_bSaved, so leaving an unchanged list and a failed save both give false.
bool C_FullSelfEditor::bRun() {
    vStart();
    vDrawCursors(false);
    vFlushScreen();
    for (;;) {
        int k = iPollKey();
        if (k == 0) {
            bOfferScriptedKey();
            k = iWaitKey();
        }
        if (k == 0xFFE5 || k == 0) continue;
        if (bOnKey(k)) break;
        vFlushScreen();
    }
    return m_bSaved;
}

// Drawing. The panel is 30 full-width characters wide, centred.

void C_FullSelfEditor::vDrawAll() {
    const int F = m_iFont, W = iGetScreenWidth(), H = iGetScreenHeight();
    N_Frame::vFillBox(0, 0, W - 1, H - 1, 0);
    const std::string sTitle = "自  選  股  設  定";
    // Each byte is half a character wide. The title has 18 bytes in Big5, which makes 144 pixels
    // at F = 16.
    const int tw = static_cast<int>(sTitle.size()) * F / 2;
    N_Frame::vDrawBoxWithFill(m_x0, 0, m_x0 + 30 * F + 30, F + 4, 1, true);
    vTextOut(m_x0 + (30 * F + 30 - tw) / 2, 2, sTitle, 15);
    vDrawList();
    vDrawKinds();
    vDrawStocks();
    // Drawn after the title bar, since the mode box lies on its right end.
    vDrawMode();
}

// Cells are three characters wide plus grid line, hence names of 6 bytes at most. With F = 16 they
// are 51 by 19 pixels, and cell 23 is column 3 of row 2. The fill stays inside the grid lines. An
// entry whose row is outside its kind's count shows blank but stays in the list.
void C_FullSelfEditor::vDrawListCell(int i, int iFill) {
    const int F = m_iFont, y0 = 3 * (F / 2);
    const int x = m_x0 + (i % 10) * 3 * (F + 1), y = y0 + (i / 10) * (F + 3);
    N_Frame::vFillBox(x + 1, y + 1, x + 3 * (F + 1) - 1, y + F + 2, iFill);
    const int e = m_iOffset + i;
    if (e < iEntries()) {
        const T_CommodityLocator& t = m_rList.m_pEntries[static_cast<size_t>(e)];
        if (t.iRow >= 0 && t.iRow < iGetOldKindCount(t.iGetKind()))
            vTextOut(x + 2, y + 2, sCut(t.sGetName(), 6), 12);
    }
}

// Paints every cell with background 0, so the cursor mark is gone until vDrawCursors(false).
void C_FullSelfEditor::vDrawList() {
    const int F = m_iFont, y0 = 3 * (F / 2), x1 = m_x0 + 30 * F + 30, y1 = y0 + 4 * F + 12;
    N_Frame::vFillBox(m_x0, y0, x1, y1, 0);
    vDrawRectangleColor(m_x0, y0, x1, y1, 15);
    vSetColor(15);
    for (int c = 1; c < 10; ++c) vDrawLine(m_x0 + c * 3 * (F + 1), y0, m_x0 + c * 3 * (F + 1), y1);
    for (int r = 1; r < 4; ++r) vDrawLine(m_x0, y0 + r * (F + 3), x1, y0 + r * (F + 3));
    for (int i = 0; i < kCells; ++i) vDrawListCell(i, 0);
}

void C_FullSelfEditor::vDrawKinds() {
    const int F = m_iFont, h = F / 2;
    const int y0 = 3 * (F / 2) + 4 * F + 12 + h, x1 = m_x0 + 17 * h, y1 = y0 + 16 * (F / 8 + F) + F / 8 + 4;
    N_Frame::vFillBox(m_x0, y0, x1, y1, 0);
    vDrawRectangleColor(m_x0, y0, x1, y1, 15);
    if (!bHasKinds()) return;
    // The left column takes the extra kind when the number is odd: 31 kinds split into 16 and 15.
    // Kinds that would reach below the box are skipped.
    const int n = iGetKindCount(m_iMarket), half = (n + 1) / 2, w = 17 * h / 2;
    for (int i = 0; i < n; ++i) {
        T_KindCode k;
        const int x = m_x0 + 2 + (i < half ? 0 : w), y = y0 + 2 + (i < half ? i : i - half) * (F + 1);
        if (y + F > y1) continue;
        N_Frame::vFillBox(x, y, x + w - 3, y + F, i == m_iKind ? 8 : 0);
        vTextOut(x, y, k.szGetCode(m_iMarket, i), 15);
        vTextOut(x + 5 * h, y, sCut(k.szGetName(m_iMarket, i), 4), 10);
    }
}

void C_FullSelfEditor::vDrawStockCell(int iCell, int iFill) {
    const int F = m_iFont, h = F / 2, C = iStockColumns(F);
    const int x0 = m_x0 + 17 * h + 2, y0 = 3 * (F / 2) + 4 * F + 12 + h + 2;
    const int x = x0 + (iCell % C) * 12 * h, y = y0 + (iCell / C) * (F + h);
    // Filled before the range check, so cells after the last stock are wiped too.
    N_Frame::vFillBox(x, y, x + 12 * h - 2, y + F, iFill);
    const int r = m_iShown + iCell;
    if (m_iFirst < 0 || r >= m_iFirst + m_iCount) return;
    T_CommodityLocator t;
    if (!bMasterRow(r, t)) return;
    std::string s = t.sGetCode();
    // The code is padded to 5 characters or more with at least one space behind it. "2330" takes
    // 5, which leaves 7 bytes and thus three characters for the name. The min below keeps the
    // unsigned subtraction from wrapping for long codes.
    s.resize(std::max<size_t>(s.size() + 1, 5), ' ');
    vTextOut(x, y, s + sCut(t.sGetName(), 12 - std::min<size_t>(s.size(), 12)), 15);
}

void C_FullSelfEditor::vDrawStocks() {
    const int F = m_iFont, h = F / 2;
    const int y0 = 3 * (F / 2) + 4 * F + 12 + h, x1 = m_x0 + 30 * F + 30, y1 = y0 + 16 * (F / 8 + F) + F / 8 + 4;
    N_Frame::vFillBox(m_x0 + 17 * h, y0, x1, y1, 0);
    vDrawRectangleColor(m_x0 + 17 * h, y0, x1, y1, 15);
    for (int i = 0; i < iPage(); ++i) vDrawStockCell(i, 0);
}

void C_FullSelfEditor::vDrawMode() {
    const int F = m_iFont, x = m_x0 + 30 * F + 30 - 2 * F, y = 2;
    N_Frame::vFillBox(x, y, x + 3 * (F / 2), y + F, 1);
    if (m_bInsert) vTextOut(x, y, "INS", 14);
}

// Erasing touches just the active window's cell. Painting marks both, with 1 for the active window
// and 7 for the other.
void C_FullSelfEditor::vDrawCursors(bool bErase) {
    if (bErase) {
        if (m_bListActive)
            vDrawListCell(m_iCursor, 0);
        else
            vDrawStockCell(m_iStockCursor, 0);
        return;
    }
    vDrawListCell(m_iCursor, m_bListActive ? 1 : 7);
    vDrawStockCell(m_iStockCursor, m_bListActive ? 7 : 1);
}

}  // namespace N_StockBlocks
