/*
 * Runs a pick list of formulas or conditions: it measures rows, draws them and turns keys into
 * cursor moves, renames, removals and publishing. iChooseFormula has the line counts measured into
 * a table shared under a mutex, copies them into a C_FsListNav and then lets that object decide
 * page and cursor, while the drawing functions paint the result. Text and labels below index 100
 * come from the own entries, those from 100 up from the published map. iDrawFormulaRows relies on
 * vMeasureFormulaRows having run for the same kind and width. The pop-up boxes save the pixels
 * beneath them and put them back when they close.
 */
#include "screening/FsFormulaList.h"

#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/TextOut.h"
#include "formula/firstgen/FsError.h"
#include "formula/firstgen/FsStore.h"
#include "gui/FixedPointText.h"
#include "platform/WinPath.h"
#include "screening/FsDisplay.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <mutex>
#include <new>
#include <system_error>

namespace {

// Guards g_aFsRowLines. The mutex is not recursive, so code holding it must not call iRowsHeight
// or vMeasureFormulaRows.
std::mutex g_tFsRowsLock;
// Line counts for the kind and width measured last; a new measurement replaces the whole table.
// Before the first one it holds zeros, which iRowsHeight counts as one line.
std::array<int, 200> g_aFsRowLines{};

// A size of 0 or less falls back to 16, which keeps the division by the font height in
// iChooseFormula valid.
int iFsListFont() { return iGetFontSize() > 0 ? iGetFontSize() : 16; }

// Saves a screen area; empty when it cannot be saved.
std::vector<unsigned char> vFsSaveArea(int x1, int y1, int x2, int y2) {
    std::vector<unsigned char> v;
    int32_t lSize = lImageSize(x1, y1, x2, y2);
    // The empty vector means "not saved", and callers test for it before vPutImage. A failed
    // allocation below ends the same way.
    if (lSize <= 0) return v;
    try {
        v.resize(static_cast<size_t>(lSize));
    } catch (const std::bad_alloc&) {
        v.clear();
        return v;
    }
    vGetImage(x1, y1, x2, y2, v.data());
    return v;
}

// Reads the formula text of an entry. The published map is asked by number, so index 100 becomes
// 101, while bReadFormulaLine takes the index itself. Published text must also pass
// bIsFSFormulaLine, or the entry counts as having no formula.
bool bFsEntryLine(int iIndex, int iKind, std::string& sLine) {
    if (iIndex < 100) return bReadFormulaLine(iIndex, sLine, iKind);
    C_FS_PublishedMap* p = iKind ? pPublishedFormulas() : pPublishedConditions();
    return p && p->bGetText(iIndex + 1, sLine) && bIsFSFormulaLine(sLine);
}

std::string sFsEntryLabel(int iIndex, int iKind) {
    std::string s;
    if (iIndex < 100) {
        C_FS_NameMap* p = iKind ? pFormulaNames() : pConditionNames();
        if (p) s = p->szLabel(iIndex + 1);
    } else {
        C_FS_PublishedMap* p = iKind ? pPublishedFormulas() : pPublishedConditions();
        if (p) s = p->szLabel(iIndex + 1);
    }
    // Without a stored label one is built from kind and number: index 4 of kind 1 becomes "公式5=".
    if (s.empty()) s = std::string(iKind ? "公式" : "條件") + std::to_string(iIndex + 1) + "=";
    s.resize(uFsBig5Cut(s, 12));
    return s;
}

bool bFsPublishedFileExists(int iKind) {
    C_FS_PublishedMap* p = iKind ? pPublishedFormulas() : pPublishedConditions();
    // With an error_code the lookup does not throw for a file system error; it answers false, and
    // the list then offers own entries alone.
    std::error_code ec;
    return p && std::filesystem::exists(N_Platform::sNativePath(p->sPath()), ec);
}

} // namespace

C_FsListNav::C_FsListNav(std::vector<int> vLines, int iRegionLines)
    : m_vLines(std::move(vLines)), m_iRegion(std::max(1, iRegionLines)) {
    // Counts are raised to at least 1, because an entry without a formula still takes a row for
    // its label.
    for (int& i : m_vLines) i = std::max(1, i);
    vLayout();
}

// Clips the range to the entries that exist; a range with a at or after b gives 0.
int C_FsListNav::iLinesBetween(int a, int b) const {
    int n = 0;
    for (int i = std::max(0, a); i < b && i < iCount(); ++i) n += m_vLines[static_cast<size_t>(i)];
    return n;
}

// Recomputes the page from m_iTop and pulls the cursor into it. The top entry is taken even when
// it is taller than the region, so a non-empty list has a page of at least one entry. With a
// region of 5 lines and entries of 2, 2 and 2, the page from 0 takes two (4 lines) and
// m_iAfterLast becomes 2. An empty list ends with top, cursor and m_iAfterLast at 0.
void C_FsListNav::vLayout() {
    int n = iCount();
    m_iTop = std::clamp(m_iTop, 0, std::max(0, n - 1));
    int iUsed = 0, i = m_iTop;
    while (i < n && (i == m_iTop || iUsed + m_vLines[static_cast<size_t>(i)] <= m_iRegion)) {
        iUsed += m_vLines[static_cast<size_t>(i)];
        ++i;
    }
    m_iAfterLast = i;
    m_iCursor = std::clamp(m_iCursor, m_iTop, std::max(m_iTop, m_iAfterLast - 1));
}

// The range check on iTop happens in vLayout, which also moves the cursor onto the new page.
// Callers therefore set the top first and the cursor afterwards.
void C_FsListNav::vSetTop(int iTop) {
    m_iTop = iTop;
    vLayout();
}

// Walks back from iLast while the earlier entries still fit. With a region of 5 and entries of 2,
// 2 and 2, iLast 2 gives top 1, since a third entry would need 6 lines. iLast must be a valid
// index, as its count is read unchecked.
void C_FsListNav::vPageEndingWith(int iLast) {
    int iTop = iLast, iUsed = m_vLines[static_cast<size_t>(iLast)];
    while (iTop > 0 && iUsed + m_vLines[static_cast<size_t>(iTop - 1)] <= m_iRegion) {
        --iTop;
        iUsed += m_vLines[static_cast<size_t>(iTop)];
    }
    m_iTop = iTop;
    m_iCursor = iLast;
    vLayout();
}

bool C_FsListNav::bUp() {
    if (m_iCursor > m_iTop) {
        --m_iCursor;
        return true;
    }
    if (m_iTop == 0) return false;
    // Above the page the list scrolls by one entry, whatever its height, and the cursor stays on
    // the top row.
    --m_iTop;
    m_iCursor = m_iTop;
    vLayout();
    return true;
}

bool C_FsListNav::bDown() {
    if (m_iCursor + 1 < m_iAfterLast) {
        ++m_iCursor;
        return true;
    }
    if (m_iAfterLast >= iCount()) return false;
    int iNext = m_iAfterLast;
    while (m_iAfterLast <= iNext) {
        ++m_iTop;
        vLayout();
    }
    m_iCursor = iNext;
    return true;
}

bool C_FsListNav::bPageUp() {
    if (m_iTop == 0) return false;
    int iOffset = m_iCursor - m_iTop;
    // Goes back by the number of entries on the present page, not by lines: a page of entries 10
    // to 13 is followed by one starting at 6. The cursor keeps its distance from the top unless
    // vLayout has to clamp it.
    m_iTop = std::max(0, m_iTop - (m_iAfterLast - m_iTop));
    m_iCursor = m_iTop + iOffset;
    vLayout();
    return true;
}

bool C_FsListNav::bPageDown() {
    if (m_iAfterLast >= iCount()) return false;
    int iOffset = m_iCursor - m_iTop;
    // The new page starts right after the last shown entry, so none is skipped; a shorter last
    // page pulls the cursor back through vLayout.
    m_iTop = m_iAfterLast;
    m_iCursor = m_iTop + iOffset;
    vLayout();
    return true;
}

bool C_FsListNav::bHome() {
    bool b = m_iTop != 0 || m_iCursor != 0;
    m_iTop = m_iCursor = 0;
    vLayout();
    return b;
}

bool C_FsListNav::bEnd() {
    int n = iCount();
    if (n == 0) return false;
    int iTarget = n - 1;
    // The full list has two ends, 199 and 99. The flag flips with each press, whatever moves came
    // between, and starts so that 199 comes first.
    if (n == 200) {
        iTarget = m_bEndToOwn ? 99 : 199;
        m_bEndToOwn = !m_bEndToOwn;
    }
    // A target already on the page moves just the cursor, which spares the caller a full repaint.
    if (iTarget >= m_iTop && iTarget < m_iAfterLast) m_iCursor = iTarget;
    else vPageEndingWith(iTarget);
    return true;
}

bool C_FsListNav::bGoToNumber(int iNumber) {
    // Published entries cannot be reached by number: 101 is refused even when 200 entries are
    // listed.
    if (iNumber < 1 || iNumber > 100 || iNumber > iCount()) return false;
    m_iTop = m_iCursor = iNumber - 1;
    vLayout();
    return true;
}

// Fills the shared table with the wrapped line count of the 200 entries. The counts are gathered
// in a local array first, so the lock is held for the copy alone and not while entries are read.
void vMeasureFormulaRows(int iKind, int iWidth) {
    std::array<int, 200> a{};
    for (int i = 0; i < 200; ++i) {
        std::string sLine;
        a[static_cast<size_t>(i)] = bFsEntryLine(i, iKind, sLine) ? iFormulaLineCount(iWidth, sLine) : 1;
    }
    std::lock_guard<std::mutex> g(g_tFsRowsLock);
    g_aFsRowLines = a;
}

int iRowsHeight(int iFrom, int iTo) {
    std::lock_guard<std::mutex> g(g_tFsRowsLock);
    int n = 0;
    // Measured counts of 2 and 1 with font 16 give 48 pixels. Entries from 200 up add nothing.
    for (int i = std::max(0, iFrom); i < iTo && i < 200; ++i) n += std::max(1, g_aFsRowLines[static_cast<size_t>(i)]);
    return n * iFsListFont();
}

void vDrawRowLabel(int x, int y, int iIndex, int iKind, int iColor) {
    int f = iFsListFont();
    std::string s = sFsEntryLabel(iIndex, iKind);
    // The label's field ends where the formula begins, nine half-width characters in.
    vSetFillStyle(1, 0);
    // Clears the field first, so that a shorter label leaves no rest of the old one. With font 16
    // the field is 72 pixels wide, x to x + 71.
    vDrawBar(x, y, x + 9 * f / 2 - 1, y + f - 1);
    vTextOut(x, y, s, static_cast<uint32_t>(iColor));
}

int iDrawFormulaRow(int x, int y, int iRight, int iBottom, int iIndex, int iKind) {
    int f = iFsListFont();
    // iBottom is exclusive here: a row needs f free pixels before it. A row that does not fit is
    // not drawn, yet y still advances by one line, as it does for an entry without a formula.
    if (iBottom - y < f) return y + f;
    vDrawRowLabel(x, y, iIndex, iKind, iIndex < 100 ? 15 : 2);
    std::string sLine;
    if (!bFsEntryLine(iIndex, iKind, sLine)) return y + f;
    int xText = x + 9 * f / 2;
    return iDrawFormulaText(xText, y, iRight - xText, iBottom, sLine, iIndex);
}

int iDrawFormulaRows(int x, int y, int iRight, int iBottom, int iFrom, int iKind, int iCount) {
    int i = iFrom;
    // The first entry is drawn without asking whether it fits, as in C_FsListNav, so a call with
    // iFrom below iCount moves on by at least one.
    while (i < iCount && (i == iFrom || y + iRowsHeight(i, i + 1) <= iBottom)) {
        y = iDrawFormulaRow(x, y, iRight, iBottom, i, iKind);
        ++i;
    }
    return i;
}

int iShowMessageBox(const std::string& sText, int iMilliseconds) {
    int f = iFsListFont();
    std::string s = sText.substr(0, uFsBig5Cut(sText, 60));
    // One font height of margin on each side: 20 bytes of text at font 16 give a box of 192 by 48.
    int iWidth = static_cast<int>(s.size()) * f / 2 + 2 * f, iHeight = 3 * f;
    int x1 = (iGetScreenWidth() - iWidth) / 2, y1 = (iGetScreenHeight() - iHeight) / 2;
    int x2 = x1 + iWidth - 1, y2 = y1 + iHeight - 1;
    std::vector<unsigned char> vSaved = vFsSaveArea(x1, y1, x2, y2);
    vSetFillStyle(1, 4);
    vDrawBar(x1, y1, x2, y2);
    vTextOut(x1 + f, y1 + f, s, 14);
    // The box has to reach the screen before the sleep, which reads no key and leaves the result
    // 0.
    vFlushScreen();
    int iKey = 0;
    if (iMilliseconds > 0) rInputHost().vSleep(static_cast<uint32_t>(iMilliseconds));
    else iKey = iWaitKey();
    if (!vSaved.empty()) vPutImage(x1, y1, vSaved.data());
    return iKey;
}

// Handles iFirstKey before waiting for another, so the key that opened the field is its first
// character. Lower-case letters and other keys are ignored, as is a seventh character. Escape and
// closing empty s, so a half-typed name cannot reach the caller.
int iKeyInName(int x, int y, int iFirstKey, std::string& s) {
    int f = iFsListFont();
    s.clear();
    int iKey = iFirstKey;
    for (;;) {
        if (iKey == KEY_ESC || iKey == KEY_CLOSING) {
            s.clear();
            return iKey;
        }
        if (iKey == KEY_ENTER) return iKey;
        if (iKey == KEY_BACKSPACE) {
            if (!s.empty()) s.pop_back();
        } else if (((iKey >= 'A' && iKey <= 'Z') || (iKey >= '0' && iKey <= '9')) && s.size() < 6) {
            s.push_back(static_cast<char>(iKey));
        }
        vSetFillStyle(1, 1);
        vDrawBar(x, y, x + 6 * f / 2 - 1, y + f - 1);
        vTextOut(x, y, s, 15);
        iKey = iWaitKey();
    }
}

int iPromptBox(const std::string& sPrompt, int iIndex, int iKind) {
    int f = iFsListFont();
    int iWidth = (static_cast<int>(sPrompt.size()) + 10) * f / 2, iHeight = 2 * f;
    int x1 = (iGetScreenWidth() - iWidth) / 2, y1 = iGetScreenHeight() / 4;
    int x2 = x1 + iWidth - 1, y2 = y1 + iHeight - 1;
    std::vector<unsigned char> vSaved = vFsSaveArea(x1, y1, x2, y2);
    vSetFillStyle(1, 1);
    vDrawBar(x1, y1, x2, y2);
    vDrawRectangleColor(x1, y1, x2, y2, 15);
    vTextOut(x1 + f / 2, y1 + f / 2, sPrompt, 15);
    int iResult = 1000;
    int iKey = iWaitKey();
    // ENTER, ESC or closing as the first key ends the prompt without opening the field, and the
    // result stays 1000.
    if (iKey != KEY_ENTER && iKey != KEY_ESC && iKey != KEY_CLOSING) {
        std::string s;
        const int iEnd = iKeyInName(x1 + f / 2 + static_cast<int>(sPrompt.size()) * f / 2, y1 + f / 2, iKey, s);
        C_FS_NameMap* p = iKind ? pFormulaNames() : pConditionNames();
        // The answer is -9 only when ENTER ended a non-empty name and bSetName accepted it; a
        // refused name looks to the caller like no entry.
        if (iEnd == KEY_ENTER && !s.empty() && p && p->bSetName(iIndex + 1, s)) iResult = -9;
    }
    if (!vSaved.empty()) vPutImage(x1, y1, vSaved.data());
    return iResult;
}

int iKeyInListNumber(int iFirstKey) {
    int f = iFsListFont();
    // Three characters, so that a number above 100 is typed whole and refused.
    int x = iGetScreenWidth() - 3 * f, y = iGetScreenHeight() - f - 2;
    int x2 = x + 2 * f - 1, y2 = y + f + 1;
    std::vector<unsigned char> vSaved = vFsSaveArea(x - 2, y - 1, x2, y2);
    // Without a saved background the field could not be removed again, so no number is read.
    if (vSaved.empty()) return -1;
    vSetFillStyle(1, 2);
    vDrawBar(x - 2, y - 1, x2, y2);
    int32_t l = N_GUI::lKeyInNumber(y, x, 3, iFirstKey, 2);
    vPutImage(x - 2, y - 1, vSaved.data());
    // The value is handled in hundredths: 2500 means entry 25, and anything below 100, that is
    // below number 1, counts as no number.
    if (l < 100) return -1;
    return static_cast<int>(l / 100);
}

namespace {

// The corners are inclusive, hence the + 1 wherever a height or an exclusive bottom is derived
// from them.
struct T_FsListRegion {
    int x1, y1, x2, y2, iKind;
};

void vFsDrawListPage(const T_FsListRegion& r, const C_FsListNav& n) {
    vSetFillStyle(1, 0);
    vDrawBar(r.x1, r.y1, r.x2, r.y2);
    int y = r.y1;
    for (int i = n.iTop(); i < n.iAfterLast(); ++i) y = iDrawFormulaRow(r.x1, y, r.x2, r.y2 + 1, i, r.iKind);
    // The cursor's label is painted a second time, highlighted, over its normal one. Its y follows
    // from the line counts: 3 lines above it at font 16 put it 48 pixels below y1.
    vDrawRowLabel(r.x1, r.y1 + n.iLinesBetween(n.iTop(), n.iCursor()) * iFsListFont(), n.iCursor(), r.iKind, 11);
}

void vFsPublish(int iKind) {
    iShowMessageBox("警告!原始發行資料將被覆寫!", 1000);
    // Keys other than Y, N and closing, ESC included, bring the question up again.
    for (;;) {
        int iKey = iShowMessageBox("是否發行?(Y/N)", 0);
        if (iKey == 'N' || iKey == 'n' || iKey == KEY_CLOSING) return;
        if (iKey == 'Y' || iKey == 'y') break;
    }
    C_FS_PublishedMap* pPub = iKind ? pPublishedFormulas() : pPublishedConditions();
    C_FS_NameMap* pNames = iKind ? pFormulaNames() : pConditionNames();
    if (!pPub || !pNames) return;
    vCopyToPublished(*pPub, *pNames, iKind);
    pPub->bSave();
    // The map is emptied and read in again after saving, so the list goes on with the set as
    // loaded.
    pPub->vClear();
    pPub->bLoad();
}

} // namespace

int iChooseFormula(int iLeft, int iTop, int iRight, int iBottom, int iKind, int iCount) {
    if (iCount <= 0) return FS_LIST_ESC;
    iCount = std::min(iCount, 100);
    // Published entries are offered only behind a full set of 100 own ones, because they start at
    // index 100 whatever iCount is.
    bool bPublished = iCount == 100 && bFsPublishedFileExists(iKind);
    int iEntries = bPublished ? 200 : iCount;
    int f = iFsListFont();
    T_FsListRegion r{iLeft, iTop, iRight, iBottom, iKind};
    int iTextWidth = (iRight - iLeft + 1) - 9 * f / 2;
    // Builds the navigator from fresh measurements. iEntries is captured by reference, so raising
    // it to 200 after publishing takes effect at the next call. The measuring comes before the
    // lock is taken, since it locks the same mutex.
    auto fnNav = [&]() {
        vMeasureFormulaRows(iKind, iTextWidth);
        std::vector<int> v;
        {
            std::lock_guard<std::mutex> g(g_tFsRowsLock);
            v.assign(g_aFsRowLines.begin(), g_aFsRowLines.begin() + iEntries);
        }
        return C_FsListNav(std::move(v), (iBottom - iTop + 1) / f);
    };
    C_FsListNav n = fnNav();
    if (bPublished) {
        // With a published set the list opens on its first entry, number 101.
        n.vSetTop(100);
        n.vSetCursor(100);
    }
    vFsDrawListPage(r, n);
    int iResult = FS_LIST_ESC;
    for (;;) {
        vFlushScreen();
        int iKey = iWaitKey();
        int iTopBefore = n.iTop(), iCursorBefore = n.iCursor();
        bool bRedraw = false;
        switch (iKey) {
        case KEY_UP: n.bUp(); break;
        case KEY_DOWN: n.bDown(); break;
        case KEY_PGUP: n.bPageUp(); break;
        case KEY_PGDN: n.bPageDown(); break;
        case KEY_HOME: n.bHome(); break;
        case KEY_END: n.bEnd(); break;
        case KEY_DEL:
            if (n.iCursor() < 100) {
                C_FS_NameMap* p = iKind ? pFormulaNames() : pConditionNames();
                if (p && p->bRemove(n.iCursor() + 1)) bRedraw = true;
            }
            break;
        case KEY_F12:
            if (n.iCursor() < 100 && iCount >= 100 &&
                iPromptBox(iKind ? "*請輸入公式名稱:" : "*請輸入條件名稱:", n.iCursor(), iKind) == -9)
                bRedraw = true;
            break;
        case KEY_F10:
            if (iCount >= 100) {
                vFsPublish(iKind);
                // A set published now is offered at once, as it is on the next opening.
                if (bFsPublishedFileExists(iKind)) iEntries = 200;
                // Publishing can change row heights, so the navigator is rebuilt and its place
                // restored, top before cursor because vSetTop clamps the cursor.
                int iKeepTop = n.iTop(), iKeepCursor = n.iCursor();
                n = fnNav();
                n.vSetTop(iKeepTop);
                n.vSetCursor(iKeepCursor);
                bRedraw = true;
            }
            break;
        // The goto leaves both the switch and the loop, so the exits share the clearing of the
        // region.
        case KEY_ENTER: iResult = n.iCursor(); goto done;
        case KEY_ESC:
        case KEY_CLOSING: iResult = FS_LIST_ESC; goto done;
        case KEY_F3: iResult = FS_LIST_F3; goto done;
        case KEY_ALT | KEY_F3: iResult = FS_LIST_ALT_F3; goto done;
        case KEY_F4: iResult = FS_LIST_F4; goto done;
        case KEY_F5: iResult = FS_LIST_F5; goto done;
        default:
            if (iKey >= '0' && iKey <= '9') {
                int iNumber = iKeyInListNumber(iKey);
                if (iNumber > 0) n.bGoToNumber(iNumber);
            }
            break;
        }
        if (bRedraw || n.iTop() != iTopBefore) {
            vFsDrawListPage(r, n);
        } else if (n.iCursor() != iCursorBefore) {
            // With the top unchanged the rows are still in place, so repainting two labels is
            // enough: the old one in its normal colour, the new one highlighted.
            vDrawRowLabel(iLeft, iTop + n.iLinesBetween(n.iTop(), iCursorBefore) * f, iCursorBefore, iKind,
                          iCursorBefore < 100 ? 15 : 2);
            vDrawRowLabel(iLeft, iTop + n.iLinesBetween(n.iTop(), n.iCursor()) * f, n.iCursor(), iKind, 11);
        }
    }
done:
    vSetFillStyle(1, 0);
    vDrawBar(iLeft, iTop, iRight, iBottom);
    return iResult;
}
