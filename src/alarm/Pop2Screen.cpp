/*
 * Shows a markup table full screen and turns keys into moves, toggles, list switches or a screen
 * code for the caller. vSetupPop2Screen picks the title, folder and file, vLoadView fills m_tTable
 * and clamps the positions, and vDraw paints from that state, so they must run in that order. iRun
 * and vRunViewer poll for keys and, between them, show waiting pop-ups and reload when the manager
 * reports new lines. A set m_sExplicitFile turns the same class into the plain viewer. The screen
 * reaches the rest of the program through the services interface, whose real implementation stands
 * at the end.
 */
#include "alarm/Pop2Screen.h"

#include "alarm/PopHistory.h"
#include "alarm/PopupAlarmManager.h"
#include "decode/StockNameLookup.h"
#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/KeyNameTable.h"
#include "display/KeyScript.h"
#include "display/MessageBoxes.h"
#include "display/TextOut.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/StockInfoKeys.h"
#include "frame/HelpMenus.h"
#include "frame/LinePicker.h"
#include "frame/PopMenuWindow.h"
#include "frame/ScreenHelpers.h"
#include "kernel/Commodity.h"
#include "lists/Shuttle.h"
#include "platform/WinPath.h"
#include "shell/ScreenEntries.h"

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

namespace N_Alarm {

namespace {

// Zero-based, so the code is the fourth cell of a row. ENTER, F8 and F9 read it.
constexpr int32_t kPop2CodeCell = 3;

// c must be a capital letter: 'F' matches both 'F' and 'f'.
bool bPop2KeyIs(int32_t iKey, char c) { return iKey == c || iKey == c + ('a' - 'A'); }

}  // namespace

// Every kind other than 1 is taken as 0, so m_iKind can be used as a two-way choice everywhere
// else.
C_Pop2Screen::C_Pop2Screen(I_PopupAlarmManager& rManager, I_Pop2ScreenServices& rServices, int32_t iKind)
    : m_iKind(iKind == 1 ? 1 : 0), m_rManager(rManager), m_rServices(rServices) {}

// The file name kept here is what the other methods test to drop the status line, the sort
// highlight and the newest-first order.
C_Pop2Screen::C_Pop2Screen(I_PopupAlarmManager& rManager, I_Pop2ScreenServices& rServices, const std::string& sFile)
    : m_iKind(1), m_sExplicitFile(sFile), m_rManager(rManager), m_rServices(rServices) {}

// Reads the screen size and font afresh and chooses the file to show. It uses m_iKind, so it must
// run again after the kind changes and before vLoadView.
void C_Pop2Screen::vSetupPop2Screen() {
    m_iFont = iGetFontSize() > 0 ? iGetFontSize() : 16;
    m_iWidth = iGetScreenWidth();
    m_iHeight = iGetScreenHeight();
    m_sTitle = !m_sExplicitFile.empty() ? "自  選  股" : m_iKind == 0 ? "鐵衛主力追蹤系統" : "雪鴞追擊系統";
    m_sFolder = m_rServices.sHistoryFolder(m_iKind);
    m_vDays.clear();
    iListPopFiles(m_vDays, m_sFolder + "*.POP");
    m_sViewFile = m_sFolder + "POP.POP";
    // The list is sorted largest first, so the first eight-digit number in range is the newest
    // day: from 20240105, 20240104 and 0 it takes 20240105.POP. Names that are no number read as 0
    // and are passed over; with no day file at all POP.POP stays.
    for (int32_t i : m_vDays)
        if (i >= 10000101 && i <= 99991231) {
            m_sViewFile = m_sFolder + std::to_string(i) + ".POP";
            break;
        }
    if (!m_sExplicitFile.empty()) m_sViewFile = m_sExplicitFile;
    const int y0 = 2 * m_iFont + 20;
    // With font 16 and height 600 the body starts at 52, and 545 / 20 gives 27 rows. At least one
    // row is kept so that paging still moves on a tiny screen.
    m_iVisibleRows = std::max(1, (m_iHeight - 1 - y0 - kBorder) / (m_iFont + 4));
}

// Day files grow downwards, so the history is turned round: with 10 rows, display row 0 is table
// row 9. An explicit file keeps its own order. The display row must lie within 0 to m_iRows - 1.
int32_t C_Pop2Screen::iTableRow(int32_t iDisplayRow) const {
    return m_sExplicitFile.empty() ? m_iRows - 1 - iDisplayRow : iDisplayRow;
}

// Rebuilds the table from disk, so an earlier sort is lost and the rows are back in file order.
// The cursor and scroll positions are kept as numbers and clamped to the new size; the cursor may
// therefore stand on a different line afterwards.
void C_Pop2Screen::vLoadView() {
    m_tTable.vClear();
    if (m_bAllDays && m_sExplicitFile.empty()) {
        m_tTable.bLoadAllPopFiles(m_sFolder);
    } else {
        // A missing file: an empty table.
        m_tTable.bLoadFile(true, N_Platform::pOpenFile(m_sViewFile, "rb"));
    }
    m_iRows = m_tTable.iRowCount();
    // Row 0 can hold fewer cells than there are titles; with 6 cells and 8 titles only 6 columns
    // are shown.
    m_iColumns = m_iRows > 0 ? std::min(m_tTable.iCellCount(0), m_tTable.iColumnCount()) : m_tTable.iColumnCount();
    // The inner max keeps the upper bound at 0 for an empty table; std::clamp is undefined when
    // the upper bound is below the lower one.
    m_iCursor = std::clamp(m_iCursor, 0, std::max(0, m_iRows - 1));
    m_iFirstRow = std::clamp(m_iFirstRow, 0, std::max(0, m_iRows - 1));
    m_iColumn = std::clamp(m_iColumn, 0, std::max(0, m_iColumns - 1));
    m_iFirstColumn = std::clamp(m_iFirstColumn, 0, std::max(0, m_iColumns - 1));
    vEnsureVisible();
}

// Widths are counted in bytes, each half a font size wide, plus half a character of spacing: 8
// bytes at font 16 give 64 + 8 = 72 pixels. A missing column still takes the 8.
int32_t C_Pop2Screen::iColumnWidth(int32_t iColumn) const {
    const T_MarkupColumn* p = m_tTable.pColumn(iColumn);
    return (p ? p->iWidth : 0) * m_iFont / 2 + m_iFont / 2;
}

// Scrolls the rows just far enough to show the cursor, then works out which columns fit from
// m_iFirstColumn on. Run it after any change to the cursor, scroll or column fields, since drawing
// relies on m_iLastColumn and m_bAllColumnsShown.
void C_Pop2Screen::vEnsureVisible() {
    if (m_iCursor < m_iFirstRow) m_iFirstRow = m_iCursor;
    if (m_iCursor >= m_iFirstRow + m_iVisibleRows) m_iFirstRow = m_iCursor - m_iVisibleRows + 1;
    int x = kBorder;
    m_iLastColumn = m_iFirstColumn;
    for (int c = m_iFirstColumn; c < m_iColumns; ++c) {
        x += iColumnWidth(c);
        // The first column is accepted even when wider than the screen, so m_iLastColumn never
        // falls below m_iFirstColumn. At width 640, three columns of 300 end at 302, 602 and 902,
        // so only two are shown.
        if (x > m_iWidth - kBorder && c > m_iFirstColumn) break;
        m_iLastColumn = c;
    }
    m_bAllColumnsShown = m_iColumns == 0 || m_iLastColumn >= m_iColumns - 1;
    m_iColumn = std::clamp(m_iColumn, m_iFirstColumn, std::max(m_iFirstColumn, m_iLastColumn));
}

// Both texts are drawn from the same left edge, so the ten leading blanks of the first must leave
// room for the whole second one.
std::vector<std::pair<std::string, int32_t>> C_Pop2Screen::vStatusTexts() const {
    if (!m_sExplicitFile.empty()) return {};
    if (m_iKind == 0) {
        if (m_rManager.bAlarmOn()) return {{"          警示開啟中", 15}, {"  Ctrl+F8", 7}};
        return {{"  Ctrl+F8 警示關閉中", 7}};
    }
    const bool bSound = m_rManager.bSoundOn();
    // The sound text's blanks come first so that the message text stays.
    return {{bSound ? "          ◆S 聲音" : "          ◇S 聲音", bSound ? 15 : 7},
            m_rManager.bMessageOn() ? std::pair<std::string, int32_t>{" ◆F 訊息", 15}
                                    : std::pair<std::string, int32_t>{" ◇F 訊息", 7}};
}

// Clears its own strip first, so a toggle can call it without a full redraw. The strip is 20
// half-width cells, as long as the longest status text; a longer text would leave remains behind.
void C_Pop2Screen::vDrawStatus() {
    const int F = m_iFont;
    N_Frame::vFillBox(kBorder + 1, kBorder + 1, kBorder + 10 * F, F + 4, 1);
    for (const auto& [s, c] : vStatusTexts()) vTextOut(kBorder + 2, 3, s, static_cast<uint32_t>(c));
}

void C_Pop2Screen::vDraw() {
    const int F = m_iFont, W = m_iWidth, H = m_iHeight;
    N_Frame::vFillBox(0, 0, W - 1, H - 1, 0);
    N_Frame::vDrawBoxWithFill(0, 0, W - 1, F + 6, 1, true);
    vTextOut((W - static_cast<int>(m_sTitle.size()) * F / 2) / 2, 3, m_sTitle, 14);
    vDrawStatus();
    const std::string sRight = m_sExplicitFile.empty() ? "F1 HELP" : "ESC 離開";
    vTextOut(W - static_cast<int>(sRight.size()) * F / 2 - 2 * kBorder, 3, sRight, 7);
    N_Frame::vDrawBoxWithFill(0, F + 7, W - 1, 2 * F + 19, 0, true);
    int x = kBorder;
    for (int c = m_iFirstColumn; c <= m_iLastColumn && c < m_iColumns; ++c) {
        const T_MarkupColumn* p = m_tTable.pColumn(c);
        const int w = iColumnWidth(c);
        // Only the history view marks the current column, because the viewer's loop has no sort
        // key.
        if (m_sExplicitFile.empty() && c == m_iColumn) N_Frame::vFillBox(x, F + 9, x + w - 2, 2 * F + 17, 4);
        if (p) vTextOut(x + F / 4, F + 13, p->sTitle, static_cast<uint32_t>(p->iColor));
        x += w;
    }
    vDrawBody();
}

// Clears the whole body before painting, so the edge lines must come last or they would be wiped
// out.
void C_Pop2Screen::vDrawBody() {
    const int F = m_iFont, W = m_iWidth, H = m_iHeight, y0 = 2 * F + 20;
    N_Frame::vFillBox(0, y0, W - 1, H - 1, 0);
    for (int r = 0; r < m_iVisibleRows && m_iFirstRow + r < m_iRows; ++r) {
        const int32_t t = iTableRow(m_iFirstRow + r);
        const int y = y0 + kBorder + r * (F + 4);
        int x = kBorder;
        for (int c = m_iFirstColumn; c <= m_iLastColumn && c < m_iColumns; ++c) {
            const int w = iColumnWidth(c);
            if (const T_MarkupCell* p = m_tTable.pCell(t, c)) {
                if (p->iBack != 0) N_Frame::vFillBox(x, y, x + w - 2, y + F + 1, p->iBack);
                vTextOut(x + F / 4, y + 2, p->sText, static_cast<uint32_t>(p->iColor));
            }
            x += w;
        }
    }
    if (m_iRows > 0 && m_iCursor >= m_iFirstRow && m_iCursor < m_iFirstRow + m_iVisibleRows) {
        // The cursor is a line under its row, in the gap between rows: at font 16 a cell's
        // background ends 17 pixels below the row's top and the line lies at 18.
        const int y = y0 + kBorder + (m_iCursor - m_iFirstRow + 1) * (F + 4) - 2;
        vDrawRectangleColor(kBorder, y, W - 1 - kBorder, y, 14);
    }
    vDrawEdges();
}

void C_Pop2Screen::vDrawEdges() {
    const int W = m_iWidth, H = m_iHeight, y0 = 2 * m_iFont + 20;
    // Bright where there is more to see in that direction.
    m_aEdge[0] = m_iFirstColumn > 0 ? 15 : 7;
    m_aEdge[1] = m_bAllColumnsShown ? 7 : 15;
    m_aEdge[2] = m_iFirstRow > 0 ? 15 : 7;
    m_aEdge[3] = m_iFirstRow + m_iVisibleRows < m_iRows ? 15 : 7;
    vDrawRectangleColor(0, y0, 0, H - 1, m_aEdge[0]);
    vDrawRectangleColor(W - 1, y0, W - 1, H - 1, m_aEdge[1]);
    vDrawRectangleColor(0, y0, W - 1, y0, m_aEdge[2]);
    vDrawRectangleColor(0, H - 1, W - 1, H - 1, m_aEdge[3]);
}

// Builds the help menu for the current kind. A chosen row returns from iRunMenu as a key code and
// goes through iOnKey as if pressed, so a new row needs a case there.
std::string C_Pop2Screen::sMenuText() const {
    // A row a line; the lists' own rows by the list shown.
    constexpr unsigned kSelfList = 1, kTrackList = 2;
    constexpr auto row = [](const char* pszKey, const char* pszText, unsigned uWhen = 0, const char* pszLead = "\t") {
        return N_Frame::T_HelpMenuRow{pszKey, pszKey, pszText, pszLead, "\t", uWhen, N_Frame::E_HelpMenuRow::Item, "\n"};
    };
    static const N_Frame::T_HelpMenuRow kRows[] = {
        row("ESC", "返回", 0, "\n\t"),
        row("F10", "查詢資料"),
        row("F11", "設定自選股", kSelfList),
        row("F12", "顯示自選股", kSelfList),
        row("C_F7", "鐵衛主力追蹤系統", kSelfList),
        row("S_F7", "雪鴞攔截追緝系統", kTrackList),
    };
    return N_Frame::sHelpMenuText(kRows, false, m_iKind == 1 ? kSelfList : kTrackList);
}

// Sorts the table ascending, but the history draws it from the end, so the largest value appears
// on top.
void C_Pop2Screen::vSortByColumn() { m_tTable.vSortByColumn(m_iColumn); }

// Changes the positions, then lets vEnsureVisible repair the scroll and redraws everything, even
// when a limit stopped the move. On an empty table the outer max keeps the cursor at 0 where
// m_iRows - 1 is -1.
bool C_Pop2Screen::bMoveKey(int32_t iKey) {
    switch (iKey) {
    case KEY_UP: m_iCursor = std::max(0, m_iCursor - 1); break;
    case KEY_DOWN: m_iCursor = std::max(0, std::min(m_iRows - 1, m_iCursor + 1)); break;
    case KEY_PGUP:
        m_iCursor = std::max(0, m_iCursor - m_iVisibleRows);
        m_iFirstRow = std::max(0, m_iFirstRow - m_iVisibleRows);
        break;
    case KEY_PGDN:
        m_iCursor = std::max(0, std::min(m_iRows - 1, m_iCursor + m_iVisibleRows));
        // Stops with the last page full: with 50 rows, 27 visible and the first row at 0, the view
        // goes to 23, not 27.
        m_iFirstRow = std::max(0, std::min(std::max(0, m_iRows - m_iVisibleRows), m_iFirstRow + m_iVisibleRows));
        break;
    case KEY_LEFT: m_iColumn = std::max(m_iFirstColumn, m_iColumn - 1); break;
    case KEY_RIGHT: m_iColumn = std::min(m_iLastColumn, m_iColumn + 1); break;
    // Plain arrows stay within the visible columns; with CTRL the view itself scrolls, and the
    // current column shifts along so the highlight keeps its place among the columns shown.
    case KEY_CTRL | KEY_LEFT:
        if (m_iFirstColumn > 0) {
            --m_iFirstColumn;
            m_iColumn = std::max(0, m_iColumn - 1);
        }
        break;
    case KEY_CTRL | KEY_RIGHT:
        if (!m_bAllColumnsShown) {
            ++m_iFirstColumn;
            m_iColumn = std::min(m_iColumns - 1, m_iColumn + 1);
        }
        break;
    default: return false;
    }
    vEnsureVisible();
    vDraw();
    return true;
}

// Lets the user choose a day or all days from the index file. Cancelling, or a line that names no
// day, leaves the present view untouched.
void C_Pop2Screen::vQueryHistory() {
    const std::string sIndex = sIndexFile();
    struct stat st {};
    const std::string sNative = N_Platform::sNativePath(sIndex);
    // The index is written here only when it is missing or empty; one that already has content is
    // used as it stands.
    if (::stat(sNative.c_str(), &st) != 0 || st.st_size == 0) bWriteHistoryIndex(m_sFolder);
    std::string sLine;
    if (!m_rServices.bPickLine(sIndex, sLine)) return;
    bool bAll = false;
    const std::string sFile = sDayFileOfIndexLine(m_sFolder, sLine, bAll);
    if (bAll) {
        m_bAllDays = true;
    } else if (!sFile.empty()) {
        m_bAllDays = false;
        m_sViewFile = sFile;
    } else {
        return;
    }
    m_iCursor = m_iFirstRow = 0;
    vLoadView();
    vDraw();
}

bool C_Pop2Screen::bWriteUserPop2Text() {
    // The namespace qualifier is needed: the member of the same name hides the free function.
    return N_Alarm::bWriteUserPop2Text(
        m_rServices.sSystemFile("USERPOP2.DAT"), m_rServices.sSystemFile("USERPOP2.TXT"),
        [this](uint16_t k, uint16_t c, std::string& n, std::string& s) { return m_rServices.bOwnStockText(k, c, n, s); },
        [this](const std::string& s) { m_rServices.vShowError(s); });
}

// Movement keys are tried first, then the commands. Any result of 0 or more ends iRun and goes to
// its caller, so a handled key that stays on the screen must give -1.
int32_t C_Pop2Screen::iOnKey(int32_t iKey) {
    if (bMoveKey(iKey)) return -1;
    switch (iKey) {
    case KEY_F1:
    case MOUSE_RBUTTON_DOWN: {
        int x = 0, y = 0;
        const bool bMouse = iKey == MOUSE_RBUTTON_DOWN;
        if (bMouse) bGetMousePos(x, y);
        const int32_t k = m_rServices.iRunMenu(sMenuText(), bMouse, x, y);
        // A menu answer that would open the menu again is dropped, which keeps the call below from
        // nesting menus.
        if (k == 0 || k == KEY_F1 || k == MOUSE_RBUTTON_DOWN) return -1;
        return iOnKey(k);
    }
    case KEY_ESC:
    case KEY_CLOSING: return 1;
    case KEY_REDRAW: vDraw(); return -1;
    case KEY_ENTER:
    case KEY_F8:
    case KEY_F9: {
        if (m_iRows <= 0) return -1;
        // The cursor counts display rows, so it goes through iTableRow first. At most the first
        // five bytes of the cell are used as the code.
        std::string sCode = m_tTable.sCell(iTableRow(m_iCursor), kPop2CodeCell).substr(0, 5);
        if (!m_rServices.bSetCurrentStock(sCode)) {
            iBugOut(0, "[RT_POP2] %s is not a known stock", sCode.c_str());
            return -1;
        }
        return iKey == KEY_ENTER ? 145 : iKey == KEY_F8 ? 172 : 173;
    }
    // From F2 to F7 a jump needs only a non-empty table; the current stock is not changed here.
    case KEY_F2: return m_iRows > 0 ? 142 : -1;
    case KEY_F3:
    case KEY_F4: return m_iRows > 0 ? 144 : -1;
    case KEY_F5: return m_iRows > 0 ? 147 : -1;
    case KEY_F6: return m_iRows > 0 ? 148 : -1;
    case KEY_F7: return m_iRows > 0 ? 150 : -1;
    case KEY_F10: vQueryHistory(); return -1;
    case KEY_F11:
        if (m_iKind != 1) return -1;
        m_rServices.vEditOwnStocks();
        // The own-stock alarms are off while the edited list is reloaded and are then switched on,
        // whatever their state before. The text file is rewritten last, from the edited data.
        m_rManager.vSetUserPop2Alarms(false);
        m_rManager.iLoadPop2StockList();
        m_rManager.vSetUserPop2Alarms(true);
        vLoadView();
        vDraw();
        bWriteUserPop2Text();
        return -1;
    case KEY_F12:
        if (m_iKind != 1) return -1;
        vShowUserPop2List();
        vDraw();
        return -1;
    case KEY_SPACE:
        vSortByColumn();
        vDraw();
        return -1;
    case KEY_CTRL | KEY_F8:
        if (m_iKind == 0) {
            m_rManager.vSetAlarmOn(!m_rManager.bAlarmOn());
            vDrawStatus();
        }
        return -1;
    case KEY_CTRL | KEY_F7:
    case KEY_SHIFT | KEY_F7:
        // The new kind must be set before vSetupPop2Screen, which derives title, folder and file
        // from it. All-days mode and positions are reset because they belong to the old list.
        m_iKind = iKey == (KEY_CTRL | KEY_F7) ? 0 : 1;
        m_bAllDays = false;
        m_iCursor = m_iFirstRow = m_iColumn = m_iFirstColumn = 0;
        m_tTable.vClear();
        vSetupPop2Screen();
        vLoadView();
        vDraw();
        // The load above has already read these lines; leaving the count would make iRun reload at
        // once.
        m_rManager.vClearNewLines(m_iKind);
        return -1;
    default: break;
    }
    if (m_iKind == 1 && bPop2KeyIs(iKey, 'F')) {
        m_rManager.vSetMessageOn(!m_rManager.bMessageOn());
        vDrawStatus();
    } else if (m_iKind == 1 && bPop2KeyIs(iKey, 'S')) {
        m_rManager.vSetSoundOn(!m_rManager.bSoundOn());
        vDrawStatus();
    }
    return -1;
}

// Each pass offers one pop-up, reloads if lines arrived, then asks for a key. A read that gives no
// key lets the loop come round again, which keeps pop-ups and new lines coming while the user is
// idle.
int32_t C_Pop2Screen::iRun() {
    vSetupPop2Screen();
    vLoadView();
    vDraw();
    vFlushScreen();
    iBugOut(0, "[RT_POP2] IN 種類[%d] 列[%d] 欄[%d]", m_iKind, m_iRows, m_iColumns);
    m_rManager.vClearNewLines(m_iKind);
    for (;;) {
        if (m_iKind == 0) m_rManager.bShowNextPopup();
        else m_rManager.bShowNextPopup2();
        if (m_rManager.iNewLines(m_iKind) != 0) {
            vLoadView();
            vDraw();
            m_rManager.vClearNewLines(m_iKind);
        }
        const int32_t k = m_rServices.iReadKey();
        if (k == 0 || k == MOUSE_MOVE) continue;
        const int32_t r = iOnKey(k);
        vFlushScreen();
        if (r >= 0) return r;
    }
}

// Writes the text file first so the viewer shows the current list, then blocks until the viewer is
// left. The viewer is a second screen with its own table and positions, sharing the manager and
// services.
void C_Pop2Screen::vShowUserPop2List() {
    bWriteUserPop2Text();
    std::unique_ptr<C_Pop2Screen> p =
        pInitPop2ScreenFile(m_rManager, m_rServices, m_rServices.sSystemFile("USERPOP2.TXT"));
    p->vRunViewer();
    vFreePop2Screen(p);
}

// Handles just leaving, redrawing and the movement keys; it never calls iOnKey, so menu, sort and
// jumps do nothing here.
void C_Pop2Screen::vRunViewer() {
    vSetupPop2Screen();
    vLoadView();
    vDraw();
    vFlushScreen();
    for (;;) {
        m_rManager.bShowNextPopup2();
        if (m_rManager.iNewLines(1) != 0) {
            vLoadView();
            vDraw();
            m_rManager.vClearNewLines(1);
        }
        const int32_t k = m_rServices.iReadKey();
        if (k == KEY_ENTER || k == KEY_ESC || k == KEY_CLOSING) return;
        if (k == KEY_REDRAW) vDraw();
        if (k == KEY_REDRAW || bMoveKey(k)) vFlushScreen();
    }
}

// Without a manager it returns 1, the same as ESC, so the caller simply goes back.
int32_t iPop2Main(int32_t iKind, I_Pop2ScreenServices& rServices) {
    I_PopupAlarmManager* p = pPopupAlarmManager();
    if (p == nullptr) {
        iBugOut(0, "[RT_POP2] no pop-up manager: the tracking systems are not running");
        return 1;
    }
    std::unique_ptr<C_Pop2Screen> pScreen = pInitPop2Screen(*p, rServices, iKind);
    const int32_t r = pScreen->iRun();
    vFreePop2Screen(pScreen);
    return r;
}

std::unique_ptr<C_Pop2Screen> pInitPop2Screen(I_PopupAlarmManager& rManager, I_Pop2ScreenServices& rServices,
                                              int32_t iKind) {
    return std::make_unique<C_Pop2Screen>(rManager, rServices, iKind);
}

std::unique_ptr<C_Pop2Screen> pInitPop2ScreenFile(I_PopupAlarmManager& rManager, I_Pop2ScreenServices& rServices,
                                                  const std::string& sFile) {
    return std::make_unique<C_Pop2Screen>(rManager, rServices, sFile);
}

void vFreePop2Screen(std::unique_ptr<C_Pop2Screen>& pScreen) { pScreen.reset(); }

namespace {

class C_ProgramPop2ScreenServices : public I_Pop2ScreenServices {
public:
    // Returns 0 when no key came, after one offer to the key script and one pause. The pause keeps
    // the screen loops from spinning, and the second poll picks up a key that arrived meanwhile.
    int32_t iReadKey() override {
        int32_t k = iPollKey();
        if (k == 0) {
            bOfferScriptedKey();
            rInputHost().vPauseForWork(100);
            k = iPollKey();
        }
        return k;
    }
    int32_t iRunMenu(const std::string& sMenu, bool bMouse, int32_t x, int32_t y) override {
        if (!bMouse) return N_PopMenu::iRunScreenMenu(sMenu, false, 0, 0);
        std::string s;
        // One answer of the menu asks for it to be shown again, so the loop builds a fresh window
        // each time until another answer comes. An empty answer becomes 0, no choice.
        do {
            N_PopMenu::T_PopMenuHolder h;
            h.m_pWindow->m_tReader.bParse(sMenu);
            s = N_PopMenu::sShowPopupMenu(h, x, y, sMenu);
        } while (s == "重新顯示選單");
        return s.empty() ? 0 : iKeyNameToCodeSafe(s.c_str());
    }
    bool bPickLine(const std::string& sPath, std::string& sOut) override {
        N_Frame::C_LinePicker p;
        return p.bPickLine(sPath, sOut);
    }
    bool bSetCurrentStock(const std::string& sCode) override {
        const int32_t iKind = iGetStockKindByCode(sCode.c_str());
        C_Commodity c(sCode.c_str());
        // All checks come before the shuttle is touched, so an unknown code leaves the current
        // stock as it was.
        if (iKind < 0 || !c.bIsValid() || c.pGetKey() == nullptr) return false;
        T_CommodityLocator t;
        t.vSetKey(*c.pGetKey());
        rScreenShuttle().iSetCurStockKey(t);
        return true;
    }
    void vEditOwnStocks() override { iCallService("iEditPop2StockList", 0); }
    bool bOwnStockText(uint16_t wKind, uint16_t wCode, std::string& sName, std::string& sCode) override {
        T_StockInfoKeys k;
        vSetCommodityKey(k, wKind, wCode);
        C_Commodity c(k);
        if (!c.bIsValid()) return false;
        sName = c.sGetName();
        sCode = c.sGetCode();
        // A commodity with an empty code counts as not found, although sName and sCode have been
        // overwritten by then.
        return !sCode.empty();
    }
    void vShowError(const std::string& sText) override { vShowErrorMessage(0, sText, 2.0f); }
    std::string sHistoryFolder(int32_t iKind) override { return sPopHistoryFolder(iKind); }
    // The leading :: calls the global function; without it the method would call itself without
    // end.
    std::string sSystemFile(const std::string& sName) override { return ::sSystemFile(sName); }
};

}  // namespace

// One object, built on the first call and kept until the program ends, so the references held by
// screens stay valid.
I_Pop2ScreenServices& rProgramPop2ScreenServices() {
    static C_ProgramPop2ScreenServices s;
    return s;
}

}  // namespace N_Alarm
