/*
 * Draws the robot's item table, edits it through a cell cursor, and talks to the robot kernel
 * without calling it. Commands go out as text on one channel, and status text comes back on
 * another and is polled on each turn of iRun. The usual path is iRobotScreen, then bInitial, then
 * the loop in iRun, which hands each key to iOnKey until that returns a screen code. Edits reach
 * the kernel through the saved item file, so the items are saved before a run command is sent. The
 * run outlives the screen: g_bRobotRunning decides what may be started, stopped or saved here.
 */
#include "screening/RobotScreen.h"

#include "alarm/AlarmFlags.h"
#include "alarm/ConditionInfo.h"
#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/KeyScript.h"
#include "display/MessageBoxes.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "frame/HelpMenus.h"
#include "frame/MenuEngine.h"
#include "frame/MenuText.h"
#include "frame/PopMenuWindow.h"
#include "gui/HelpMessageDialog.h"
#include "gui/UserPortfolioMeun.h"
#include "gui/YesNoDialog.h"
#include "lists/Shuttle.h"
#include "platform/Clock.h"
#include "screening/FsSmartScreen.h"
#include "screening/RobotItems.h"
#include "screening/RobotKernel.h"
#include "screening/ScreeningFlags.h"
#include "screens/quote/ReadWriteScreen.h"
#include "shell/ScreenCodes.h"
#include "shell/ScreenEntries.h"
#include "shell/SystemConfig.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

// Empty hooks fall back to the real dialogs and menus; a filled hook replaces its dialog entirely.
T_RobotScreenHooks g_tRobotScrHooks;
PFN_MakeRobotAlarmGroup g_fnMakeRobotScrAlarmGroup;

// Relative widths, not pixels. They add up to 54, the divisor bInitial puts in m_iColumnWeights,
// so a changed weight needs that number changed too.
constexpr int kRobotScrColumnWeights[FS_Robot_Main::kColumns] = {2, 2, 6, 10, 6, 6, 4, 4, 4, 4, 6};
constexpr const char* kRobotScrColumnHeads[FS_Robot_Main::kColumns] = {
    "項目", "圈選", "類別", " 選股條件", " 範圍", " 儲存潛力股", "執行", "週期", "開始", "結束", "完成時間"};

struct T_RobotScrButton {
    const char* pszLabel;
    const char* pszKey;
    int iWeight;
    int iCode;
    const char* pszHint;
};
constexpr int kRobotScrButtons = 8;
// The same codes serve the keyboard and the mouse: a double click posts iCode, which iOnKey then
// handles like the key itself. The weights add up to 11, the value of m_iButtonWeights.
const T_RobotScrButton kRobotScrBar[kRobotScrButtons] = {
    {"排程執行", "C+R", 2, KEY_CTRL | 'R', "【排程執行 C+R】依序重複或定時執行選股項目"},
    {"單一執行", "C+S", 2, KEY_CTRL | 'S', "【單一執行 C+S】執行目前游標位置的單一條件"},
    {"中斷執行", "C+X", 2, KEY_CTRL | 'X', "【中斷執行 C+X】設定更改選股條件，請先中斷執行"},
    {"潛力股", "C+1", 1, KEY_CTRL | '1', "【潛力股 C+1】 切換到潛力股報價，觀看選股結果"},
    {"刪除", "DEL", 1, KEY_DEL, "【刪除 DEL】 刪除選股項目"},
    {"上移", "S+↑", 1, KEY_SHIFT | KEY_UP, "【上移 S+↑】 上移選股項目"},
    {"下移", "S+↓", 1, KEY_SHIFT | KEY_DOWN, "【下移 S+↓】 下移選股項目"},
    {"離開", "ESC", 1, KEY_ESC, "【離開 ESC】 已排程執行的選股機器人，仍會在背景作業"},
};
constexpr const char* kRobotScrDefaultHint = "備註：選股條件如果修改，請刪除該項目後，重新設定選股條件";

// Elapsed h:m:s from a start to now, with borrows; a negative hour gives 0.
void vRobotScrElapsed(int iFromH, int iFromM, int iFromS, int iNowH, int iNowM, int iNowS, int& h, int& m, int& s) {
    // Example: from 09:58:50 to 10:01:05 the raw differences are h 1, m -57, s -45. The borrows
    // turn them into s 15, m 2, h 0, which reads 00:02:15.
    s = iNowS - iFromS;
    m = iNowM - iFromM;
    h = iNowH - iFromH;
    if (s < 0) {
        s += 60;
        --m;
    }
    // Must follow the seconds' borrow, which can itself take the minutes from 0 to -1.
    if (m < 0) {
        m += 60;
        --h;
    }
    // A start before midnight gives a negative hour: 23:59:00 to 00:01:00 leaves h -24 and m 2,
    // shown as 2 minutes.
    if (h < 0) h = 0;
}

// A text cut to what a column of iWidth pixels shows in a font of iFont, never inside a character.
std::string sRobotScrFit(const std::string& s, int iWidth, int iFont) {
    // A byte counts as half a font wide: 100 pixels at font 16 hold 100 / 8 = 12 bytes. The inner
    // max keeps a font of 0 or 1 from dividing by zero, and the outer one turns a negative width
    // into an empty text.
    const size_t n = static_cast<size_t>(std::max(0, iWidth / std::max(1, iFont / 2)));
    return sShortenedText(s, n);
}

}  // namespace

void vSetRobotScreenHooks(const T_RobotScreenHooks& t) { g_tRobotScrHooks = t; }
const T_RobotScreenHooks& rRobotScreenHooks() { return g_tRobotScrHooks; }
// With no factory set, bInitial takes the session's own alarm group.
void vSetRobotAlarmGroupFactory(PFN_MakeRobotAlarmGroup fn) { g_fnMakeRobotScrAlarmGroup = std::move(fn); }

// ---- texts

std::string sRobotPopupMenuText(const std::vector<std::string>& vGroupNames) {
    using N_Frame::T_HelpMenuRow;
    constexpr auto row = [](const char* pszKey, const char* pszText, const char* pszGap = "\t\t") {
        return T_HelpMenuRow{pszKey, pszKey, pszText, "    ", pszGap};
    };
    // The potential-stock groups C_1..C_0 by their names, the first two a tab in.
    static const char* const kGroupKeys[] = {"C_1", "C_2", "C_3", "C_4", "C_5", "C_6", "C_7", "C_8", "C_9", "C_0"};
    // The rows below keep only c_str() pointers into these strings, so the array must live,
    // unchanged, until the rows have been appended.
    std::string aNames[std::size(kGroupKeys)];
    T_HelpMenuRow aGroups[std::size(kGroupKeys)];
    for (size_t g = 0; g < std::size(kGroupKeys); ++g) {
        // A missing name becomes an empty text, so a short list still yields all the group rows.
        // Names are escaped because they are placed inside menu markup.
        aNames[g] = N_PopMenu::sMenuEscape(g < vGroupNames.size() ? vGroupNames[g] : std::string());
        aGroups[g] = g < 2 ? T_HelpMenuRow{kGroupKeys[g], kGroupKeys[g], aNames[g].c_str(), "\t", "\t\t"}
                           : T_HelpMenuRow{kGroupKeys[g], kGroupKeys[g], aNames[g].c_str(), "    ", "      "};
    }
    static const T_HelpMenuRow kHead[] = {
        row("C_R", "排程執行"),
        row("C_S", "單一執行"),
        row("C_X", "中斷執行"),
        N_Frame::oHelpSubMenu("潛力股報價(C_1~0)", "    ", "A_F4"),
    };
    static const T_HelpMenuRow kTail[] = {
        N_Frame::oHelpEndSubMenu(),
        row("DEL", "刪除"),
        row("S_UP", "上移"),
        row("S_DOWN", "下移", "\t"),
        row("ESC", "離開"),
        row("C_F1", "功能說明"),
    };
    // The head ends by opening the submenu and the tail begins by closing it, so the group rows
    // must be appended between the two.
    std::string s = "<Menu>";
    N_Frame::vAppendHelpMenuRows(s, kHead);
    N_Frame::vAppendHelpMenuRows(s, aGroups);
    N_Frame::vAppendHelpMenuRows(s, kTail);
    return s + "</Menu>";
}

std::string sRobotHelpText() {
    static const char* const kLines[] = {
        "一、功能說明：",
        "選股機器人是一套完全自動化的選股程序，可以在背景自動循環執行，完成後自動更新潛力股，符合主動選股、即時選股、定時自動選股等三種需求，簡化操盤程序，掌握制勝先機。",
        "選股機器人包含智慧選股、進階選股、黃金即時三種模式，分別代表雲梭星三種不同選股模式。簡單區分這三種模式特性，",
        "(1)智慧選股的編輯操作最簡易入手，固定選股範圍為上市、櫃全部股票。",
        "(2)進階選股的選股彈性最高，可以指定選股範圍，也支援強大編輯選股語言，可以自行編訂指標後，進行選股。",
        "(3)黃金即時為(2)進階選股的高階進化版本，透過事前的預先檔案整理，加速執行效能，可以提升3~8倍以上計算速度，大幅縮短計算時間。設定新增黃金即時跟每日電傳時候，則需要花費一點時間預先重整資料。",
        "",
        "二、上方欄位說明：",
        "【項目】：要執行的項目，由上而下順序執行，可以上移、下移項目，改變執行的先後順序。",
        "【圈選】：紅色O圈選，代表啟動該項目選股功能，按下【ENTER】或【SPACE】空白鍵，可以切換O(執行或者不執行)。",
        "【類別】：選股類別，包含(1)智慧選股、(2)進階選股、(3)黃金即時三種，分別代表雲梭星三種不同選股模式。",
        "【選股條件】：滑鼠點選，或按下【ENTER】或【SPACE】空白鍵選擇選股條件。",
        "【範圍】：類別(1)智慧選股固定為 上市櫃股票，(2)進階選股及(3)黃金即時可以選擇上市櫃、上市、上櫃、自選股、類股、潛力股。",
        "【儲存潛力股】：分別儲存到十組潛力股，可以編輯潛力股名稱，方便識別選股條件。",
        "【執行】：",
        "(1)重複執行，可以依週期循環執行，且於當天有效。",
        "(2)定時執行，當天依指定時間執行一次。",
        "【週期】：執行選股條件的重複時間週期，最小單位為00:01代表1分鐘。",
        "【開始】：開始執行選股條件的時間(HH時:MM分)。",
        "【結束】：結束執行選股條件的時間(HH時:MM分)。",
        "【完成時間】：完成執行選股條件的日期(MM月/DD日)及時間(HH時:MM分)。",
        "如果選股機器人條件設定後，曾經編輯修改選該選股條件，則請請刪除該項目設定後，重新設定一次。",
        "",
        "三、下方命令列說明：",
        "基本操作方式：",
        "(1)滑鼠快速點選2次，代表執行該命令，或者直接按 對應的快速鍵執行命令。",
        "(2)滑鼠點選移動到最下方，依照點選的位置將顯示操作說明。",
        "【排程執行 C+R】：依序重複或定時執行選股項目。",
        "【單一執行 C+S】：執行目前游標位置的單一條件。",
        "【中斷執行 C+X】：設定更改選股條件，請先中斷執行。",
        "【潛力股 C+1】：切換到潛力股報價，觀看選股結果。",
        "【刪除 DEL】：刪除選股項目。",
        "【上移 S+↑】：上移選股項目。",
        "【下移 S+↓】：下移選股項目。",
        "【離開 ESC】：已排程執行的選股機器人，仍會在背景作業。",
    };
    std::string s;
    for (const char* psz : kLines) {
        s += psz;
        s += "\r\n";
    }
    return s;
}

// ---- the screen object

FS_Robot_Main::FS_Robot_Main(C_SHUTTLE* pNavigator) : m_pNavigator(pNavigator) {
    for (T_RobotItem& t : m_atItems) t.vInit();
}

FS_Robot_Main::~FS_Robot_Main() {
    // The channel is null when bInitial failed before opening it.
    if (m_pStatus) m_pStatus->vClose();
}

void FS_Robot_Main::vError(const std::string& s) {
    iBugOut(0, "[ROBOT] %s", s.c_str());
    if (g_tRobotScrHooks.fnError) g_tRobotScrHooks.fnError(s);
    else vShowErrorMessage(0, s, 2.0f);
}

// An empty sYes leaves the dialog's own button texts in place. Only the dialog result 1 counts as
// consent.
bool FS_Robot_Main::bAsk(const std::string& s, const std::string& sYes, const std::string& sNo) {
    if (g_tRobotScrHooks.fnAsk) return g_tRobotScrHooks.fnAsk(s, sYes, sNo);
    N_DialogBoxes::C_YesNoDialog dlg(0);
    dlg.vSetMessage(s);
    if (!sYes.empty()) dlg.vSetButtons(sYes, sNo);
    return dlg.iDoModal() == 1;
}

int FS_Robot_Main::iMenu(const std::vector<std::string>& v, const std::vector<int>& vHot, int iFirst) {
    if (g_tRobotScrHooks.fnMenu) return g_tRobotScrHooks.fnMenu(v, vHot, iFirst);
    // The menu wants writable char pointers, so the texts are copied first. The pointers are taken
    // once the copy is complete and stay valid through the call.
    std::vector<std::string> vTexts = v;
    std::vector<char*> vp;
    for (std::string& s : vTexts) vp.push_back(s.data());
    std::vector<int32_t> vKeys(vHot.begin(), vHot.end());
    int16_t iChanges = 0;
    return N_Frame::iShowListMenu(vp.data(), vKeys.data(), static_cast<int32_t>(vp.size()), &iChanges, false, iFirst);
}

void FS_Robot_Main::vLoadGroupNames() {
    if (g_tRobotScrHooks.fnGroupNames) {
        m_vGroupNames = g_tRobotScrHooks.fnGroupNames();
    } else {
        N_DialogBoxes::C_UserPortfolioMeun dlg(2, "潛力股設定", "多重潛力股名稱", "多重潛力股");
        m_vGroupNames.clear();
        for (int g = 0; g < 10; ++g) m_vGroupNames.push_back(dlg.sGetName(g));
    }
    // A hook may return any number of names; after this there are exactly ten, the missing ones
    // empty.
    m_vGroupNames.resize(10);
}

// Must succeed before anything is drawn, since vLayout and the weights set here supply every
// coordinate. False means the items could not be loaded.
bool FS_Robot_Main::bInitial() {
    iBugOut(0, "FS_Robot_Main::bInitial()");
    m_pAlarm = g_fnMakeRobotScrAlarmGroup ? g_fnMakeRobotScrAlarmGroup() : pNewRobotSessionAlarmGroup();
    vLoadGroupNames();
    vFindRobotGroup();
    if (!bLoadItems()) return false;
    vRemoveUnusedConditions();
    vBuildConditionList();
    m_iColumn = 1;
    m_iRow = 0;
    m_bRunningDisplay = false;
    m_adwNext[0] = m_adwNext[1] = m_adwLast[0] = m_adwLast[1] = 0;
    m_iPulse = 0;
    m_iPulseStep = 1;
    m_bFill = false;
    m_iColumnWeights = 54;
    m_iButtonWeights = 11;
    vLayout();
    // The listener is opened here, before iRun sends its query, so that the robot's answer finds
    // someone listening.
    m_pStatus = std::make_unique<N_System::N_Channel::C_Channel>();
    m_pStatus->iOpenListener(kRobotStatusChannel);
    return true;
}

// ---- layout

void FS_Robot_Main::vLayout() {
    // The sizes are read afresh on each call, as KEY_REDRAW relies on. The minimum of 1 keeps the
    // geometry usable when no size is reported.
    m_iWidth = std::max(1, iGetScreenWidth());
    m_iHeight = std::max(1, iGetScreenHeight());
    m_iFont = iGetFontSize() > 0 ? iGetFontSize() : 16;
    // Either dimension is enough for the larger kind: 1024 x 768 gets 5, 960 x 720 gets 2.
    m_iFontKind = (m_iWidth >= 961 || m_iHeight >= 721) ? 5 : 2;
    const int F = m_iFont, W = m_iWidth, H = m_iHeight;
    // With H 768 and F 16 the title covers 0 to 48, the table 48 to 703, the command bar 703 to
    // 735, and the hint is drawn from 736 to 767. vOnMouse tests these same rectangles.
    m_tTitle = {0, 0, W - 1, 3 * F};
    m_tTable = {0, 3 * F, W - 1, H - 1 - 4 * F};
    m_tBar = {0, H - 1 - 4 * F, W - 1, H - 1 - 2 * F};
    vSetEditBox(0);
}

// Kind 0 the default box, 1 the condition chooser's, 2 the time editor's.
void FS_Robot_Main::vSetEditBox(int iKind) {
    // All boxes are centred in the table. Margins of an eighth leave about three quarters of a
    // side, 3/8 about a quarter, and 1/4 about half. So the chooser is large, the time editor
    // small, and the default box narrow but tall.
    const int w = m_tTable.x1 - m_tTable.x0 + 1, h = m_tTable.y1 - m_tTable.y0 + 1;
    if (iKind == 1) m_tEdit = {m_tTable.x0 + w / 8, m_tTable.y0 + h / 8, m_tTable.x1 - w / 8, m_tTable.y1 - h / 8};
    else if (iKind == 2)
        m_tEdit = {m_tTable.x0 + 3 * w / 8, m_tTable.y0 + 3 * h / 8, m_tTable.x1 - 3 * w / 8, m_tTable.y1 - 3 * h / 8};
    else m_tEdit = {m_tTable.x0 + 3 * w / 8, m_tTable.y0 + h / 4, m_tTable.x1 - 3 * w / 8, m_tTable.y1 - h / 4};
    // The lower edge of the title strip that vDrawEditBox fills; box contents start below it.
    m_iEditTitleBottom = m_tEdit.y0 + m_iFont + 4;
}

// Multiplies the summed weights before dividing, so rounding does not pile up from column to
// column. At width 1080 column 3 starts at 1080 * (2 + 2 + 6) / 54 = 200.
int FS_Robot_Main::iColumnLeft(int iColumn) const {
    int iSum = 0;
    for (int c = 0; c < iColumn && c < kColumns; ++c) iSum += kRobotScrColumnWeights[c];
    return m_iWidth * iSum / m_iColumnWeights;
}
// Ends one pixel before the next column, so columns neither overlap nor leave gaps. The last one
// runs to the screen edge and takes up the rounding remainder.
int FS_Robot_Main::iColumnRight(int iColumn) const {
    return iColumn >= kColumns - 1 ? m_iWidth - 1 : iColumnLeft(iColumn + 1) - 1;
}
// Same scheme as the columns: at width 1100 button 3 starts at 1100 * 6 / 11 = 600.
int FS_Robot_Main::iButtonLeft(int iButton) const {
    int iSum = 0;
    for (int b = 0; b < iButton && b < kRobotScrButtons; ++b) iSum += kRobotScrBar[b].iWeight;
    return m_iWidth * iSum / m_iButtonWeights;
}
int FS_Robot_Main::iButtonRight(int iButton) const {
    return iButton >= kRobotScrButtons - 1 ? m_iWidth - 1 : iButtonLeft(iButton + 1) - 1;
}
// Also scales from the table's top each time, so the rows tile the table and iRowBottom gives the
// last one whatever is left.
int FS_Robot_Main::iRowTop(int iRow) const {
    const int h = m_tTable.y1 - m_tTable.y0;
    return m_tTable.y0 + h * iRow / kRows;
}
int FS_Robot_Main::iRowBottom(int iRow) const { return iRow >= kRows - 1 ? m_tTable.y1 : iRowTop(iRow + 1) - 1; }

// ---- drawing

void FS_Robot_Main::vDrawTitle() {
    const int F = m_iFont;
    vSetFillStyle(1, 0);
    ::vDrawBar(m_tTitle.x0, m_tTitle.y0, m_tTitle.x1, m_tTitle.y1);
    // The title has five characters, each one font size wide.
    const int iTitleWidth = 5 * F;
    const int x = (m_iWidth - iTitleWidth) / 2;
    vDrawRectangleColor(x - F / 2, 1, x + iTitleWidth + F / 2, 2 * F - 2, 11);
    vTextOut(x, F / 2, "選股機器人", 15);
    const int Fc = iGetFontSizeByKind(m_iFontKind) > 0 ? iGetFontSizeByKind(m_iFontKind) : F;
    for (int c = 0; c < kColumns; ++c) {
        const int x0 = iColumnLeft(c), x1 = iColumnRight(c);
        vSetFillStyle(1, 2);
        ::vDrawBar(x0, 2 * F, x1, 3 * F - 1);
        vDrawRectangleColor(x0, 2 * F, x1, 3 * F - 1, 11);
        const std::string s = sRobotScrFit(kRobotScrColumnHeads[c], x1 - x0 - 1, Fc);
        const int w = static_cast<int>(s.size()) * Fc / 2;
        // Columns 3 to 5 hold the longer texts and are left-aligned; the others are centred, and a
        // text wider than its column starts at the left edge. vDrawRow uses the same split, so
        // heads and cells line up.
        vTextOutByKind(c >= 3 && c <= 5 ? x0 + 2 : x0 + std::max(0, (x1 - x0 + 1 - w) / 2),
                       2 * F + std::max(0, (F - Fc) / 2), s, 15, m_iFontKind);
    }
}

// iMarked is the button to highlight; -1 marks none. The label takes the bar's first text line and
// the key name the second.
void FS_Robot_Main::vDrawCommandBar(int iMarked) {
    const int F = m_iFont;
    for (int b = 0; b < kRobotScrButtons; ++b) {
        const int x0 = iButtonLeft(b), x1 = iButtonRight(b);
        vSetFillStyle(1, b == iMarked ? 1 : 8);
        ::vDrawBar(x0, m_tBar.y0, x1, m_tBar.y1);
        vDrawRectangleColor(x0, m_tBar.y0, x1, m_tBar.y1, 15);
        const std::string sLabel = kRobotScrBar[b].pszLabel, sKey = kRobotScrBar[b].pszKey;
        const int w = x1 - x0 + 1;
        vTextOut(x0 + std::max(0, (w - static_cast<int>(sLabel.size()) * F / 2) / 2), m_tBar.y0 + 1, sLabel, 15);
        vTextOut(x0 + std::max(0, (w - static_cast<int>(sKey.size()) * F / 2) / 2), m_tBar.y0 + 1 + F, sKey, 14);
    }
}

void FS_Robot_Main::vDrawHint(int iButton) {
    const int F = m_iFont;
    const int y = m_tBar.y1 + 1;
    vSetFillStyle(1, 0);
    ::vDrawBar(0, y, m_iWidth - 1, std::min(m_iHeight - 1, y + 2 * F - 1));
    // An index outside the bar, such as -1, shows the general remark instead of a button's hint.
    const char* psz = iButton >= 0 && iButton < kRobotScrButtons ? kRobotScrBar[iButton].pszHint : kRobotScrDefaultHint;
    vTextOut(F / 2, y + F / 2, psz, iButton >= 0 ? 14 : 7);
}

// Repaints one whole row, including the cursor, from m_iRow and m_iColumn. A cursor move across
// rows must therefore redraw both the row it left and the row it entered.
void FS_Robot_Main::vDrawRow(int iRow) {
    if (iRow < 0 || iRow >= kRows) return;
    const int y0 = iRowTop(iRow), y1 = iRowBottom(iRow);
    const int F = iGetFontSizeByKind(m_iFontKind) > 0 ? iGetFontSizeByKind(m_iFontKind) : m_iFont;
    const bool bInUse = rItem(iRow).byInUse == 1;
    for (int c = 0; c < kColumns; ++c) {
        const int x0 = iColumnLeft(c), x1 = iColumnRight(c);
        const bool bCursor = iRow == m_iRow && c == m_iColumn;
        vSetFillStyle(1, bCursor ? 1 : 0);
        ::vDrawBar(x0, y0, x1, y1);
        vDrawRectangleColor(x0, y0, x1, y1, 8);
        // An unused row still gets its background, grid and cursor cell, but no texts.
        if (!bInUse) continue;
        if (c == 1) {
            if (rItem(iRow).iEnabled != 0) {
                vSetColor(12);
                // A third of the smaller cell side keeps the circle inside the cell at any screen
                // size.
                const int r = std::max(2, std::min(x1 - x0, y1 - y0) / 3);
                vDrawEllipse((x0 + x1) / 2, (y0 + y1) / 2, 0, 360, r, r);
            }
            continue;
        }
        const std::string s = sRobotScrFit(sCellText(iRow, c), x1 - x0 - 1, F);
        const int w = static_cast<int>(s.size()) * F / 2;
        const int x = (c >= 3 && c <= 5) ? x0 + 2 : x0 + std::max(0, (x1 - x0 + 1 - w) / 2);
        vTextOutByKind(x, y0 + std::max(0, (y1 - y0 + 1 - F) / 2), s, bCursor ? 15 : 11, m_iFontKind);
    }
    // Drawn after the cells, whose own borders would otherwise cover the frame.
    if (iRow == m_iRow) vDrawRectangleColor(0, y0, m_iWidth - 1, y1, 14);
}

void FS_Robot_Main::vDrawRows() {
    for (int r = 0; r < kRows; ++r) vDrawRow(r);
}

// Every edit box lies inside the table, so redrawing the rows is enough to remove it.
void FS_Robot_Main::vRedrawUnderEditBox() { vDrawRows(); }

// Paints at m_tEdit, so vSetEditBox must have chosen the box first.
void FS_Robot_Main::vDrawEditBox(const std::string& sTitle) {
    vSetFillStyle(1, 0);
    ::vDrawBar(m_tEdit.x0, m_tEdit.y0, m_tEdit.x1, m_tEdit.y1);
    vDrawRectangleColor(m_tEdit.x0, m_tEdit.y0, m_tEdit.x1, m_tEdit.y1, 15);
    vSetFillStyle(1, 12);
    ::vDrawBar(m_tEdit.x0 + 1, m_tEdit.y0 + 1, m_tEdit.x1 - 1, m_iEditTitleBottom);
    vTextOut(m_tEdit.x0 + 4, m_tEdit.y0 + 2, sTitle, 15);
}

void FS_Robot_Main::vDrawAll() {
    // The wipe below also erases the status text. Forgetting what was shown makes vDrawIndicators
    // draw it again even when it reads the same.
    m_sShownStatus.clear();
    vSetFillStyle(1, 0);
    ::vDrawBar(0, 0, m_iWidth - 1, m_iHeight - 1);
    vDrawTitle();
    vDrawCommandBar(-1);
    vDrawRows();
    vDrawHint(-1);
}

// The item time fields change meaning with the status: a start time while the item runs, the time
// taken once it is done.
std::string FS_Robot_Main::sStatusText() const {
    const N_Platform::T_LocalTime t = N_Platform::tGetLocalTime();
    char sz[64] = {};
    int h = 0, m = 0, s = 0;
    switch (m_tStatus.iStatus) {
    case 0:
        vRobotScrElapsed(m_tStatus.wItemHour, m_tStatus.wItemMinute, m_tStatus.wItemSecond, t.iHour, t.iMinute, t.iSecond,
                      h, m, s);
        // Hours are folded into the minutes: 1:05:30 elapsed reads 65:30.
        std::snprintf(sz, sizeof sz, "項目%d已執行%02d:%02d", m_tStatus.iItem + 1, m + 60 * h, s);
        break;
    case 1:
        // No clock is used here, because vApplyStatus has already replaced the start with the
        // elapsed time.
        std::snprintf(sz, sizeof sz, "項目%d已完成%02d:%02d", m_tStatus.iItem + 1,
                      m_tStatus.wItemMinute + 60 * m_tStatus.wItemHour, m_tStatus.wItemSecond);
        break;
    case 2: return "錯誤";
    case 3: return "中斷";
    default: break;
    }
    return sz;
}

// The circle and the run time go with the run: the next one draws them anew.
void FS_Robot_Main::vClearRunIndicator() {
    const int F = m_iFont;
    // Covers the areas vDrawIndicators uses for the circle and the run time; the extents have to
    // stay in step.
    vSetFillStyle(1, 0);
    ::vDrawBar(0, 0, 2 * F + 2 + m_iWidth / 6, 2 * F - 1);
    m_adwLast[0] = 0;
}

void FS_Robot_Main::vDrawIndicators() {
    // With no run active nothing is drawn, so the last status text stays on screen until a full
    // redraw.
    if (!g_bRobotRunning.load()) return;
    const int F = m_iFont;
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    const int y0 = 0, y1 = 2 * F - 1;
    if (m_bRunningDisplay && N_Platform::bTickElapsed(dwNow, m_adwLast[0], 110)) {
        m_adwLast[0] = dwNow;
        m_iPulse += m_iPulseStep;
        // The step turns round at both ends, so the pulse goes 1, 2, 3, 2, 1, 0, 1 and so on. At
        // font 16 the radius swings between 8 and 11.
        if (m_iPulse >= 3 || m_iPulse <= 0) m_iPulseStep = -m_iPulseStep;
        // The item's circle further down blinks with this flag too.
        m_bFill = !m_bFill;
        vSetFillStyle(1, 0);
        ::vDrawBar(0, y0, 2 * F, y1);
        vSetColor(12);
        vSetFillStyle(1, m_bFill ? 12 : 0);
        const int r = F / 2 + m_iPulse;
        vFillEllipse(F, F, r, r);
        vDrawEllipse(F, F, 0, 360, r, r);
        const N_Platform::T_LocalTime t = N_Platform::tGetLocalTime();
        int h = 0, m = 0, s = 0;
        vRobotScrElapsed(m_tStatus.wRunHour, m_tStatus.wRunMinute, m_tStatus.wRunSecond, t.iHour, t.iMinute, t.iSecond, h,
                      m, s);
        char sz[40];
        std::snprintf(sz, sizeof sz, "%02d:%02d:%02d", h, m, s);
        vSetFillStyle(1, 0);
        ::vDrawBar(2 * F + 2, y0, 2 * F + 2 + m_iWidth / 6, y1);
        vTextOut(2 * F + 4, F / 2, sz, 14);
    }
    // The status text is drawn again only when it reads otherwise.
    const std::string sText = sStatusText();
    if (sText != m_sShownStatus) {
        m_sShownStatus = sText;
        const int xs = m_iWidth * 3 / 4;
        vSetFillStyle(1, 0);
        ::vDrawBar(xs, y0, m_iWidth - 1, y1);
        vTextOut(xs, F / 2, sText, 14);
    }
    // Has its own timer: sharing the first one would leave this circle waiting, since the block
    // above resets it in the same turn.
    if (m_tStatus.iStatus == 0 && N_Platform::bTickElapsed(dwNow, m_adwLast[1], 110)) {
        m_adwLast[1] = dwNow;
        const int iRow = m_tStatus.iItem;
        if (iRow >= 0 && iRow < kRows) {
            const int x0 = iColumnLeft(1), x1 = iColumnRight(1), r0 = iRowTop(iRow), r1 = iRowBottom(iRow);
            // Keeps the cursor's background under the blinking circle, and stays one pixel inside
            // the cell so that the grid survives.
            vSetFillStyle(1, iRow == m_iRow && m_iColumn == 1 ? 1 : 0);
            ::vDrawBar(x0 + 1, r0 + 1, x1 - 1, r1 - 1);
            vSetColor(12);
            vSetFillStyle(1, m_bFill ? 12 : 0);
            const int r = std::max(2, std::min(x1 - x0, r1 - r0) / 3 - (m_bFill ? 1 : 0));
            vFillEllipse((x0 + x1) / 2, (r0 + r1) / 2, r, r);
        }
    }
}

// ---- status

void FS_Robot_Main::vApplyStatus(const std::string& sText) {
    T_RobotStatusText t;
    // A text that does not parse changes nothing.
    if (!bParseRobotStatus(sText, t)) return;
    // The two state messages are handled as starts, so a screen opened in the middle of a run
    // picks it up as if it had seen it begin.
    int iStatus = t.iStatus;
    if (iStatus == kRobotStatusRunState) iStatus = kRobotStatusRunStart;
    else if (iStatus == kRobotStatusItemState) iStatus = kRobotStatusItemStart;
    m_tStatus.iItem = t.iItem;
    m_tStatus.iStatus = iStatus;
    int h = t.iHour, m = t.iMinute, s = t.iSecond;
    // A message without a time is taken to have happened now.
    if (!t.bTimed) {
        const N_Platform::T_LocalTime now = N_Platform::tGetLocalTime();
        h = now.iHour;
        m = now.iMinute;
        s = now.iSecond;
    }
    switch (iStatus) {
    case kRobotStatusItemStart:
        m_tStatus.wItemHour = static_cast<uint16_t>(h);
        m_tStatus.wItemMinute = static_cast<uint16_t>(m);
        m_tStatus.wItemSecond = static_cast<uint16_t>(s);
        break;
    case kRobotStatusItemDone: {
        int eh = 0, em = 0, es = 0;
        // The fields still hold the item's start at this point and are overwritten with the time
        // taken. Start 10:05:20 and completion 10:07:05 leave 0:01:45. This relies on a start
        // message having come first.
        vRobotScrElapsed(m_tStatus.wItemHour, m_tStatus.wItemMinute, m_tStatus.wItemSecond, h, m, s, eh, em, es);
        m_tStatus.wItemHour = static_cast<uint16_t>(eh);
        m_tStatus.wItemMinute = static_cast<uint16_t>(em);
        m_tStatus.wItemSecond = static_cast<uint16_t>(es);
        // The items are read again before the rows are drawn, so the table shows the file as it
        // stands after the item's run.
        bLoadItems();
        vDrawRows();
        break;
    }
    case kRobotStatusRunStart:
        m_tStatus.wRunHour = static_cast<uint16_t>(h);
        m_tStatus.wRunMinute = static_cast<uint16_t>(m);
        m_tStatus.wRunSecond = static_cast<uint16_t>(s);
        // Only this flag lets the pulsing circle and the run clock be drawn.
        m_bRunningDisplay = true;
        break;
    case kRobotStatusIdle:
        m_bRunningDisplay = false;
        m_tStatus.wRunHour = m_tStatus.wRunMinute = m_tStatus.wRunSecond = 0;
        vClearRunIndicator();
        break;
    default: break;
    }
    iBugOut(0, "[ROBOT] 狀態 %s: %s", sText.c_str(), sStatusText().c_str());
}

void FS_Robot_Main::vPollStatus() {
    if (!m_pStatus) return;
    // Takes all waiting messages in order, so a start and a completion that arrive together are
    // both applied.
    while (m_pStatus->bHasMessage()) {
        const unsigned char* p = m_pStatus->pFrontData();
        const int n = m_pStatus->iFrontSize();
        std::string s;
        // The text is copied before the pop, which ends the message's life. strnlen stops at the
        // message size when no terminating zero was sent.
        if (p && n > 0) s.assign(reinterpret_cast<const char*>(p), ::strnlen(reinterpret_cast<const char*>(p), n));
        m_pStatus->vPopFront();
        vApplyStatus(s);
    }
}

// ---- commands

void FS_Robot_Main::vSendCommand(int iCommand, int iArgument) {
    // Numbers outside the command range are dropped silently.
    if (iCommand < kRobotCmdRunSchedule || iCommand > kRobotCmdQuery) return;
    N_System::N_Channel::C_Channel ch;
    ch.iOpenBroadcaster(kRobotCommandChannel);
    const std::string s = sRobotCommandText(iCommand, iArgument);
    // The extra byte sends the terminating zero along. Sending does not wait for the robot: the
    // command takes effect when screen 0's background step polls the channel.
    ch.iSend(s.c_str(), static_cast<int>(s.size()) + 1);
    ch.vClose();
    iBugOut(0, "[ROBOT] 命令 %s", s.c_str());
}

// Prepares and starts a run over the schedule. The order matters: completions are cleared and the
// items and alarm group saved first, because the robot works from the item file and not from this
// screen's copy.
void FS_Robot_Main::vScheduledRun() {
    if (g_bRobotRunning.load()) {
        vError("選股機器人已在運作中！");
        return;
    }
    if (!bAsk("排程執行")) return;
    vClearCompletion(-1);
    vRemoveUnusedConditions();
    vBuildConditionList();
    bSaveItems();
    if (m_pAlarm && m_iRobotGroup >= 0) m_pAlarm->bSave();
    // Set before the command goes out, since the robot may act as soon as the command is polled.
    N_FastSrchRobot::g_iRobotScreen.store(rInputHost().iCurrentScreenIndex());
    N_FastSrchRobot::g_bRobotReloadItems.store(true);
    vSendCommand(kRobotCmdRunSchedule, 0);
    vDrawAll();
}

// Same preparation as the scheduled run, except that only the cursor's row has its completion
// cleared and its zero-based index goes along as the argument.
void FS_Robot_Main::vSingleRun() {
    if (g_bRobotRunning.load()) {
        vError("選股機器人已在運作中！");
        return;
    }
    if (!bAsk("單一執行")) return;
    vClearCompletion(m_iRow);
    vRemoveUnusedConditions();
    vBuildConditionList();
    bSaveItems();
    if (m_pAlarm && m_iRobotGroup >= 0) m_pAlarm->bSave();
    N_FastSrchRobot::g_iRobotScreen.store(rInputHost().iCurrentScreenIndex());
    N_FastSrchRobot::g_bRobotReloadItems.store(true);
    vSendCommand(kRobotCmdRunSingle, m_iRow);
    vDrawAll();
}

void FS_Robot_Main::vInterrupt() {
    if (!g_bRobotRunning.load()) return;
    if (!bAsk("中斷執行")) return;
    // The stop command alone is honoured after the robot's pass, so during an item the abort flag
    // is raised as well, and before the command is sent.
    if (m_tStatus.iStatus == kRobotStatusItemStart || m_tStatus.iStatus == kRobotStatusItemDone)
        N_Alarm::g_bRobotAbort.store(true);
    vSendCommand(kRobotCmdStop, 0);
    // The robot thread ends the run after the stock it is on: wait for it a
    // moment, so that what the screen says next (ESC's question, the status
    // line) is what the robot does.
    const uint32_t dwAsked = N_Platform::dwGetTickCount();
    // The background routine has to be called inside the wait: it runs the step that delivers the
    // stop command. The wait gives up after kStopWaitMs, so a slow robot cannot hold the screen.
    while (g_bRobotRunning.load() && !N_Platform::bTickElapsed(N_Platform::dwGetTickCount(), dwAsked, kStopWaitMs)) {
        rKeyFilterHooks().vBackgroundRoutine();
        rInputHost().vSleep(5);
    }
    // Takes up what the robot reported during the wait, so the status is current before the next
    // key.
    vPollStatus();
    if (g_bRobotRunning.load()) iBugOut(0, "[ROBOT] 中斷執行: the run has not ended after %u ms", kStopWaitMs);
}

// Returns the start screen's code, or -1 to stay. During a run nothing is saved on the way out;
// without one the items and the alarm group are.
int FS_Robot_Main::iLeave() {
    if (g_bRobotRunning.load()) {
        if (bAsk("選股機器人仍在背景查詢，可以隨時返回本畫面，查詢執行狀態，或者前往潛力股畫面，觀看選股結果",
                 "直接離開(ENTER)", "取消(ESC)"))
            return SCREEN_START;
        vDrawAll();
        return -1;
    }
    if (!bAsk("離開", "離開(ENTER)", "取消(ESC)")) {
        vDrawAll();
        return -1;
    }
    vRemoveUnusedConditions();
    vBuildConditionList();
    bSaveItems();
    if (m_pAlarm && m_iRobotGroup >= 0) m_pAlarm->bSave();
    return SCREEN_START;
}

// iGroup counts from 0. Leaving goes through iLeave with its question and saving, and only its
// refusal matters here: on consent the quote screen's code replaces the start screen's.
int FS_Robot_Main::iShowPotentialQuote(int iGroup) {
    if (iLeave() < 0) return -1;
    if (m_pNavigator) m_pNavigator->m_iFsGroup = iGroup;
    C_ReadWrite_SCREEN rw;
    // The stored settings are changed in place, so the quote screen opens on this group. When they
    // cannot be read, defaults are used instead.
    if (!rw.bReadSetting()) rw.vReset();
    rw.vSetQuoType(8);
    rw.vSetFsStockItem(iGroup);
    // active is used as an index, so values other than 0 and 1 leave the blocks alone.
    if (rw.active == 0 || rw.active == 1) rw.blocks[rw.active].quo_type = 1;
    // A failed save is only logged, and the quote screen is opened all the same.
    if (!rw.bSaveSetting()) iBugOut(0, "[ROBOT] 潛力股報價 %d 未能存入報價畫面設定", iGroup);
    return SCREEN_QUOTE_MAIN;
}

void FS_Robot_Main::vShowHelp() {
    const std::string s = sRobotHelpText();
    if (g_tRobotScrHooks.fnHelp) {
        g_tRobotScrHooks.fnHelp(s);
    } else {
        N_DialogBoxes::C_HelpMessageDialog dlg;
        dlg.vSetText(s);
        dlg.iDoModal();
    }
    vDrawAll();
}

void FS_Robot_Main::vPopupMenu() {
    const std::string s = sRobotPopupMenuText(m_vGroupNames);
    int iKey = 0;
    if (g_tRobotScrHooks.fnPopup) iKey = g_tRobotScrHooks.fnPopup(s);
    else iKey = N_PopMenu::iRunScreenMenu(s, false, 0, 0);
    vDrawAll();
    // The chosen key is posted and comes back through iRun's loop, so its screen code reaches the
    // caller as for a typed key. A result of 0 or less posts nothing.
    if (iKey > 0) bPostKey(iKey, 0);
}

// ---- cursor

bool FS_Robot_Main::bEditable(int iRow, int iColumn) const {
    if (iColumn < 1 || iColumn > 9) return false;
    const T_RobotItem& t = m_atItems[static_cast<size_t>(iRow)];
    if (iColumn == 4 && t.iEngine == kRobotEngineSmart) return false;
    if ((iColumn == 7 || iColumn == 9) && t.tSchedule.iMode == kRobotModeTimed) return false;
    return true;
}

void FS_Robot_Main::vMoveColumn(int iStep) {
    const int iOld = m_iRow;
    // A mouse click can leave the cursor on column 0 or 10. Starting from 9 or 1 then makes the
    // first step wrap to column 1 or 9.
    int c = m_iColumn < 1 || m_iColumn > 9 ? (iStep > 0 ? 9 : 1) : m_iColumn;
    for (int n = 0; n < 9; ++n) {
        c += iStep;
        if (c > 9) c = 1;
        if (c < 1) c = 9;
        // On a timed row a step right from 6 skips 7 and lands on 8; another skips 9 and wraps to
        // 1.
        if (bEditable(m_iRow, c)) break;
    }
    m_iColumn = c;
    vDrawRow(iOld);
}

// Keeps the column and looks for the next row where it is editable, so in the range column smart
// items are passed over. If no row qualifies, the cursor stays.
void FS_Robot_Main::vMoveRow(int iStep) {
    const int iOld = m_iRow;
    int r = m_iRow;
    for (int n = 0; n < 9; ++n) {
        // Adding kRows keeps the remainder from going negative when stepping up from row 0.
        r = (r + iStep + kRows) % kRows;
        if (bEditable(r, m_iColumn)) {
            m_iRow = r;
            break;
        }
    }
    vDrawRow(iOld);
    vDrawRow(m_iRow);
}

// ---- keys and mouse

void FS_Robot_Main::vOnMouse(int iCode, int x, int y) {
    if (y >= m_tTable.y0 && y <= m_tTable.y1) {
        for (int r = 0; r < kRows; ++r) {
            if (y < iRowTop(r) || y > iRowBottom(r)) continue;
            for (int c = 0; c < kColumns; ++c) {
                if (x < iColumnLeft(c) || x > iColumnRight(c)) continue;
                const int iOld = m_iRow;
                m_iRow = r;
                m_iColumn = c;
                vDrawRow(iOld);
                vDrawRow(r);
                // ENTER never leaves the screen, so dropping the result loses nothing.
                if (iCode == MOUSE_LBUTTON_DBLCLK) iOnKey(KEY_ENTER);
                return;
            }
        }
        return;
    }
    if (y >= m_tBar.y0 && y <= m_tBar.y1) {
        for (int b = 0; b < kRobotScrButtons; ++b) {
            if (x < iButtonLeft(b) || x > iButtonRight(b)) continue;
            if (iCode == MOUSE_LBUTTON_DBLCLK) {
                // Posted instead of handled here, because some buttons return a screen code and
                // this method has no way to pass one on.
                bPostKey(kRobotScrBar[b].iCode, 0);
            } else {
                vDrawCommandBar(b);
                vDrawHint(b);
            }
            return;
        }
    }
}

// Returns -1 to stay on the screen, or the code of the screen to go to next, which ends iRun.
int FS_Robot_Main::iOnKey(int iCode) {
    switch (iCode) {
    case KEY_ENTER:
    case KEY_SPACE: vEditCell(); return -1;
    case KEY_ESC: return iLeave();
    case KEY_END:
    case KEY_HOME:
        m_iColumn = iCode == KEY_END ? 9 : 1;
        vDrawRow(m_iRow);
        return -1;
    case KEY_LEFT: vMoveColumn(-1); vDrawRow(m_iRow); return -1;
    case KEY_RIGHT: vMoveColumn(1); vDrawRow(m_iRow); return -1;
    case KEY_UP: vMoveRow(-1); return -1;
    case KEY_DOWN: vMoveRow(1); return -1;
    case KEY_CTRL | KEY_END:
    case KEY_CTRL | KEY_HOME: {
        const int iOld = m_iRow;
        m_iRow = iCode == (KEY_CTRL | KEY_END) ? 9 : 0;
        vDrawRow(iOld);
        vDrawRow(m_iRow);
        return -1;
    }
    case KEY_DEL: vDeleteItem(m_iRow); return -1;
    case KEY_SHIFT | KEY_UP: vMoveItemUp(m_iRow); return -1;
    case KEY_SHIFT | KEY_DOWN: vMoveItemDown(m_iRow); return -1;
    case KEY_F1:
    case MOUSE_RBUTTON_UP: vPopupMenu(); return -1;
    case KEY_CTRL | KEY_F1: vShowHelp(); return -1;
    case KEY_CTRL | 'R': vScheduledRun(); return -1;
    case KEY_CTRL | 'S': vSingleRun(); return -1;
    case KEY_CTRL | 'X': vInterrupt(); return -1;
    case MOUSE_LBUTTON_DOWN:
    case MOUSE_LBUTTON_DBLCLK: {
        int x = 0, y = 0;
        bGetMousePos(x, y);
        vOnMouse(iCode, x, y);
        return -1;
    }
    case KEY_REDRAW:
        // The layout comes first, since the redraw may follow a change of screen or font size.
        vLayout();
        vDrawAll();
        return -1;
    // Closing the program leaves at once, without a question and without saving.
    case KEY_CLOSING: return SCREEN_START;
    default: break;
    }
    // Ctrl with 1 to 9 gives groups 0 to 8, and Ctrl with 0 gives group 9, matching the ten names
    // in the popup menu.
    if (iCode >= (KEY_CTRL | '0') && iCode <= (KEY_CTRL | '9')) {
        const int d = iCode - (KEY_CTRL | '0');
        return iShowPotentialQuote(d == 0 ? 9 : d - 1);
    }
    return -1;
}

// The first line holds the status code and its text, then comes one line per row with a tab after
// each cell. The circle column is written as O or left empty.
void FS_Robot_Main::vDumpCells(const std::string& sPath) {
    // Written whole under another name, then renamed: a reader never sees half a dump.
    const std::string sTemp = sPath + ".tmp";
    std::ofstream out(sTemp, std::ios::binary | std::ios::trunc);
    if (!out) return;
    out << "status\t" << m_tStatus.iStatus << '\t' << sStatusText() << '\n';
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            if (c == 1) out << (rItem(r).byInUse == 1 && rItem(r).iEnabled ? "O" : "");
            else out << sCellText(r, c);
            out << '\t';
        }
        out << '\n';
    }
    out.close();
    std::rename(sTemp.c_str(), sPath.c_str());
}

// Runs until a key yields a screen code and returns that code; -1 comes only from a failed
// bInitial.
int FS_Robot_Main::iRun() {
    if (!bInitial()) return -1;
    vDrawAll();
    vSendCommand(kRobotCmdQuery, 0);
    // TWQUOTE_CELL_DUMP: the table and the status as text, once a second.
    static const char* const pszDump = std::getenv("TWQUOTE_CELL_DUMP");
    // Set a second back, so the first turn of the loop already writes a dump.
    uint32_t dwDumped = N_Platform::dwGetTickCount() - 1000;
    for (;;) {
        vPollStatus();
        vDrawIndicators();
        if (pszDump && *pszDump && N_Platform::bTickElapsed(N_Platform::dwGetTickCount(), dwDumped, 1000)) {
            dwDumped = N_Platform::dwGetTickCount();
            vDumpCells(std::string(pszDump) + ".robot");
        }
        int iCode = 0;
        // Checked before any input is read, so a closing program does not wait for a key. The
        // request then takes the ordinary path through iOnKey.
        if (rKeyFilterHooks().bCheckExitRequest()) {
            iCode = KEY_CLOSING;
        } else {
            rInputHost().vFlushScreen();
            rInputHost().vSleep(10);
            T_InputEvent ev;
            const bool bEvent = iReadInputEvent(ev) != 0;
            // Every turn, with an event or not: the filter runs screen 0's
            // background step, which hands the robot the commands sent here.
            vFilterGlobalKeyEvent(ev);
            // Scripted keys are offered only on idle turns, so they do not get ahead of real
            // input.
            if (!bEvent) bOfferScriptedKey();
            // Tested after the filter call, so turns without a usable key still drive the
            // background step.
            if (ev.wCode == KEY_CHAR_EVENT || ev.wCode == 0) continue;
            iCode = ev.wCode;
        }
        const int iNext = iOnKey(iCode);
        if (iNext < 0) continue;
        // A last dump, so the file shows the state the screen was left in and not one up to a
        // second old.
        if (pszDump && *pszDump) vDumpCells(std::string(pszDump) + ".robot");
        return iNext;
    }
}

// ---- the entry

namespace {
// For failures met while no screen object exists yet, so vError cannot be used.
void vRobotScrEntryError(const char* psz) {
    iBugOut(0, "[ROBOT] %s", psz);
    if (g_tRobotScrHooks.fnError) g_tRobotScrHooks.fnError(psz);
    else vShowErrorMessage(0, psz, 2.0f);
}
}  // namespace

// Checks the setting, then the claim on screening, then the allocation; each failure shows its
// message and leads back to the start screen.
int iRobotScreen(C_SHUTTLE& rNavigator) {
    if (!g_tConfig.bRobotSearch) {
        vRobotScrEntryError("尚未開啟選股機器人，請至設定>>其他>>選股機器人機制。");
        return SCREEN_START;
    }
    // Held until this function returns, so it covers the whole of iRun. The screen object is
    // declared later and is therefore destroyed before the claim is given up.
    C_FSScreeningOpen tOpen;
    if (!tOpen.bHeld()) {
        vRobotScrEntryError("智慧選股已在其它畫面開啟");
        return SCREEN_START;
    }
    std::unique_ptr<FS_Robot_Main> p;
    try {
        p = std::make_unique<FS_Robot_Main>(&rNavigator);
    } catch (const std::bad_alloc&) {
        vRobotScrEntryError("選股機器人初始化錯誤");
        return SCREEN_START;
    }
    return p->iRun();
}

void vRegisterRobotScreen() {
    // Must run before the entry is called by name. The call's own argument is unused, as the
    // navigator comes from rScreenShuttle.
    vRegisterEntry("iRobotSettings", [](T_EntryCall&) {
        return iRunGuardedScreen("iRobotSettings", [] {
            const int iCode = iRobotScreen(rScreenShuttle());
            // An item file that does not read leaves for the start screen (no code -1 reaches the loop).
            if (iCode < 0) iBugOut(0, "[ROBOT] ROBOT.DAT 無法讀取, 回到首頁");
            return iCode < 0 ? SCREEN_START : iCode;
        });
    });
}
