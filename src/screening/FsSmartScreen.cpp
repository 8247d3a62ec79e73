#include "screening/FsSmartScreen.h"

#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/MessageBoxes.h"
#include "display/TextOut.h"
#include "formula/FmaConverter.h"
#include "formula/firstgen/FsCompiler.h"
#include "formula/firstgen/FsResultCache.h"
#include "formula/firstgen/FsStore.h"
#include "foundation/BugOut.h"
#include "frame/MainMenu.h"
#include "frame/MenuEngine.h"
#include "gui/KeyInDialog.h"
#include "lists/KeyInBox.h"
#include "lists/Shuttle.h"
#include "lists/StockChooser.h"
#include "lists/UserGroupEdit.h"
#include "gui/UserPortfolioMeun.h"
#include "gui/YesNoDialog.h"
#include "screening/FsEditor.h"
#include "screening/FsFormulaList.h"
#include "screening/FsResultList.h"
#include "screening/FsResultPrint.h"
#include "screening/FS2Searcher.h"
#include "screening/FsSearch.h"
#include "screening/ScreeningFlags.h"
#include "shell/ScreenCodes.h"
#include "shell/ScreenDispatch.h"
#include "shell/ScreenEntries.h"

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

namespace {

T_FSSmartHooks g_tFsSmartHooks;

bool bFsSmartSearch() { return g_tFsSmartHooks.fnSearch ? g_tFsSmartHooks.fnSearch() : bRunSmartSearch(); }
void vFsSmartRefuse(const char* psz) {
    if (g_tFsSmartHooks.fnRefuse) g_tFsSmartHooks.fnRefuse(psz);
    else vShowErrorMessage(0, psz, 2.0f);
}
bool bFsSmartAsk(const char* psz) { return g_tFsSmartHooks.fnAskYesNo ? g_tFsSmartHooks.fnAskYesNo(psz) : N_DialogBoxes::bAskYesNo(psz); }
int iChoosePotentialGroup() {
    if (g_tFsSmartHooks.fnChooseGroup) return g_tFsSmartHooks.fnChooseGroup();
    N_DialogBoxes::C_UserPortfolioMeun dlg(2, "儲存潛力股", "多重潛力股名稱", "多重潛力股");
    const int r = dlg.iDoModal();
    iBugOut(0, "[智慧選股] 潛力股組別 %d", r);
    return r;
}

// The batch size typed in "批次儲存數量:"; 0 when cancelled or not a number.
int iFsSmartBatchSize(int iLast) {
    if (g_tFsSmartHooks.fnBatchSize) return g_tFsSmartHooks.fnBatchSize(iLast);
    N_DialogBoxes::C_KeyInDialog dlg;
    char sz[16];
    std::snprintf(sz, sizeof sz, "%3d", iLast);
    dlg.m_oCaption.vSetText("批次儲存數量:");
    dlg.m_oEdit.vSetTextOfEdit(sz);
    if (!dlg.bDoModal()) return 0;
    return std::max(0, std::atoi(dlg.sGetInputText().c_str()));
}

bool bFsSmartChooseStock(T_CommodityLocator& t) {
    if (g_tFsSmartHooks.fnChooseStock) return g_tFsSmartHooks.fnChooseStock(t);
    return iChooseOneStock(t, false) == 1;
}
bool bFsSmartKeyInCode(int iFirstKey, T_CommodityLocator& t) {
    if (g_tFsSmartHooks.fnKeyInCode) return g_tFsSmartHooks.fnKeyInCode(iFirstKey, t);
    // Listed and OTC stocks both: the result list holds either market.
    return iKeyInStockCode(0, iFirstKey, t, 1, 0, nullptr) > 0;
}

// The screen shell's navigator of the visit (none when 322 shows its results).
thread_local T_Shuttle* t_pFsShellNav = nullptr;

// The screen thread's stock navigator.
C_SHUTTLE& rFsNavigator() {
    return rReadyScreenShuttle();
}

int iFsSmartFont() { return iGetFontSize() > 0 ? iGetFontSize() : 16; }

// The cleared, framed screen with the title bar "智 慧 選 股": the result
// screen's frame, which the smart-selection screen divides with its rules.
void vDrawResultFrame() {
    const int f = iFsSmartFont(), w = iGetScreenWidth(), h = iGetScreenHeight();
    vSetFillStyle(1, 0);
    vDrawBar(0, 0, w - 1, h - 1);
    vDrawRectangleColor(0, 0, w - 1, h - 1, 11);
    vSetFillStyle(1, 2);
    vDrawBar(1, 1, w - 2, f + 7);
    vTextOut((w - 11 * f / 2) / 2, 4, "智 慧 選 股", 15);
    vSetColor(11);
    vDrawLine(1, f + 8, w - 2, f + 8);
}

void vDrawSmartScreenFrame() {
    const int f = iFsSmartFont(), w = iGetScreenWidth();
    vDrawResultFrame();
    vSetColor(11);
    vDrawLine(1, 13 * f + 30, w - 2, 13 * f + 30);
    vDrawLine(10 * f, f + 8, 10 * f, 13 * f + 30);
}

void vDrawGroupInfo() {
    const int f = iFsSmartFont(), w = iGetScreenWidth(), h = iGetScreenHeight();
    const T_FSDispGroup& g = rFSCurrentGroup();
    int y = 13 * f + 34;
    const int x = f / 4;
    char sz[32];
    std::snprintf(sz, sizeof sz, "組    別: %d", iFSCurrentGroupNumber());
    vTextOut(x, y, sz, 11);
    y += f;
    vTextOut(x, y, "搜尋條件: ", 7);
    if (g.iSearchCode < 0 || g.iSearchCode >= 100) {
        vTextOut(x + 5 * f, y, pszFSScopeText(g.iSearchCode), 15);
        y += f;
    } else {
        y = iDrawFormulaRow(x + 5 * f, y, w - 5, h - 3, g.iSearchCode, 0);
    }
    vTextOut(x, y, "顯示項目:", 7);
    y += f;
    for (int k = 0; k < 6; ++k) {
        const int n = g.aiDisplay[k];
        if (n < 0 || n >= 100) continue;
        if (y + 4 > h - 3) break;
        y = iDrawFormulaRow(x, y, w - 5, h - 3, n, 1) + 4;
    }
}

const char* const g_apszFsSmartMenu[12] = {"  A 開始搜尋    ", "  B 選擇搜尋條件", "  C 設定顯示項目", "  D 修改公式    ",
                                           "  E 修改條件    ", "  F 刪除某一公式", "  G 刪除某一條件", "  H 刪除結果檔  ",
                                           "  Z 進階選項    ", "TAB 組別切換    ", "  I 選股機器人  ", "  Q 離開        "};

int iRunSmartMenu() {
    const int f = iFsSmartFont();
    char aszItems[12][24];
    char* apItems[12];
    int32_t aiHot[12] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'Z', KEY_TAB, 'I', 'Q'};
    for (int i = 0; i < 12; ++i) {
        std::snprintf(aszItems[i], sizeof aszItems[i], "%s", g_apszFsSmartMenu[i]);
        apItems[i] = aszItems[i];
    }
    int16_t iChanges = 0;
    return N_Frame::iRunMenuEngine(4, f + 12, 10 * f - 4, 13 * f + 26, apItems, aiHot, 12, 1, &iChanges, false, false,
                                   0, N_Frame::RENAME_NONE, 0);
}

int iFsChoose(int iKind) {
    const int f = iFsSmartFont();
    return iChooseFormula(10 * f + 4, f + 12, iGetScreenWidth() - 4, 13 * f + 26, iKind, 100);
}

void vDrawDispItemSlot(int r, bool bHighlight) {
    static const char* const apszSlots[6] = {"項目一", "項目二", "項目三", "項目四", "項目五", "項目六"};
    const int f = iFsSmartFont();
    const int x = 3 * f / 4, y = r * f + 3 * f / 2 + 10;
    vSetFillStyle(1, bHighlight ? 1 : 0);
    vDrawBar(x, y, x + 7 * f, y + f - 1);
    vTextOut(x, y, apszSlots[r], 14);
    const int n = rFSCurrentGroup().aiDisplay[r];
    if (n >= 0 && n < 100) {
        if (C_FS_NameMap* p = pFormulaNames()) {
            std::string s = p->szLabel(n + 1);
            if (s.size() > 9) s.resize(9);
            vTextOut(x + 4 * f, y, s, 15);
        }
    }
}

// The six display items edited in place; 1 when DISPITEM.CFG was saved
// afterwards, 0 when it could not be.
int iEditDispItems() {
    for (int r = 0; r < 6; ++r) vDrawDispItemSlot(r, false);
    int r = 0;
    for (;;) {
        vDrawDispItemSlot(r, true);
        const int k = iWaitKey();
        vDrawDispItemSlot(r, false);
        if (k == KEY_ESC || k == KEY_CLOSING) break;
        if (k == KEY_ENTER) {
            const int n = iFsChoose(1);
            rFSCurrentGroup().aiDisplay[r] = static_cast<int16_t>(n >= 0 && n < 100 ? n : -1);
            vDrawSmartScreenFrame();
            for (int i = 0; i < 6; ++i) vDrawDispItemSlot(i, false);
        } else if (k == KEY_UP) {
            r = std::max(0, r - 1);
        } else if (k == KEY_DOWN) {
            r = std::min(5, r + 1);
        } else if (k == KEY_DEL) {
            rFSCurrentGroup().aiDisplay[r] = -1;
        }
    }
    return bSaveDispItemCfg() ? 1 : 0;
}

// The store open for the visit; DISPITEM.CFG saved and the store closed on every way out.
struct T_FsStoreVisit {
    bool bOpen = false;
    ~T_FsStoreVisit() {
        if (!bOpen) return;
        bSaveDispItemCfg();
        vReleaseFormulaStore();
    }
};

int iSmartMenuLoop() {
    for (;;) {
        vDrawSmartScreenFrame();
        vDrawGroupInfo();
        int r = iRunSmartMenu();
        while (r == N_Frame::MENU_CLICK_OUTSIDE || (r > 11)) r = iRunSmartMenu();
        if (r < 0 || r == 11) return SCREEN_START;
        switch (r) {
        case 0:
            if (bFsSmartSearch()) iFSResultScreen();
            break;
        case 1: {
            const int n = iFsChoose(0);
            // A published entry (100-199) is no search code of this group.
            rFSCurrentGroup().iSearchCode = static_cast<int16_t>(n >= 100 ? -1 : n);
            break;
        }
        case 2:
            iEditDispItems();
            break;
        case 3:
        case 4:
        case 5:
        case 6: {
            const int iKind = (r == 3 || r == 5) ? 1 : 0;
            const int n = iFsChoose(iKind);
            if (n < 0 || n >= 100) break;
            if (r <= 4) {
                vEditFormula(n, iKind);
            } else {
                bWriteFormulaLine("", n, iKind);
                if (C_FS_NameMap* p = iKind ? pFormulaNames() : pConditionNames()) p->bRemove(n + 1);
            }
            bConvertAll(0);
            break;
        }
        case 7:
            vDeleteResultFilesAsk();
            break;
        case 8:
            bConvertAll(0);
            return SCREEN_SMART_SELECTION_2;
        case 9:
            bSaveDispItemCfg();
            vSetFSCurrentGroupNumber((iFSCurrentGroupNumber() + 1) % 6);
            bLoadDispItemCfg(false);
            break;
        case 10:
            return SCREEN_ROBOT_SETTINGS;
        default:
            break;
        }
    }
}

// ---- the result screen ----

struct T_FsResultView : T_FSResultCursor {
    int f = 16;
    bool bFs2 = false; // a second-generation result: columns by slot
    std::string sSearchTitle;  // its search formula's title, or its scope
    int iWindow = -1;          // the window whose second-generation result is shown
};

void vDrawValueCell(int x, int y, float fValue, int iMark, int iDecimals) {
    const int f = iFsSmartFont();
    vTextOut(x, y, sFSValueCellText(fValue, iDecimals), 15);
    // The arrows of the 8 x 8 character set: the bitmap fonts hold compact
    // digits at 0x18 and 0x19.
    if (iMark == 0) return;
    vSetColor(iMark > 0 ? 12 : 11);
    vOutTextXY8x8(x + 8 * (f / 2), y + f / 2 - 8, iMark > 0 ? "\x18" : "\x19");
}

void vDrawResultHeader(const T_FsResultView& v) {
    const int f = v.f, w = iGetScreenWidth();
    const int y = f + 12;
    vSetFillStyle(1, 0);
    vDrawBar(2, y, w - 3, y + f - 1);
    vTextOut(8, y, "搜尋條件:", 15);
    const int iSearch = rFSCurrentGroup().iSearchCode;
    char sz[40];
    // A second-generation result names its search formula instead of a condition.
    if (v.bFs2) std::snprintf(sz, sizeof sz, "%s", v.sSearchTitle.c_str());
    else if (iSearch >= 0 && iSearch < 100) std::snprintf(sz, sizeof sz, "條件%d", iSearch + 1);
    else std::snprintf(sz, sizeof sz, "%s", pszFSScopeText(iSearch));
    vTextOut(5 * f + 8, y, sz, 11);
    vTextOut(w / 2, y, "排序方式:", 15);
    if (v.iSorted < 0) std::snprintf(sz, sizeof sz, "依股票順序");
    else std::snprintf(sz, sizeof sz, "依公式%d大小", v.bFs2 ? v.iSorted : rFSCurrentGroup().aiDisplay[v.iSorted] + 1);
    vTextOut(w / 2 + 5 * f, y, sz, 12);
}

int iFsColumnX(int f, int k) { return 12 * f + 56 + k * (4 * f + 7); }

// Display item k's title, on a bar of iFill (none when below 0); an empty item has none.
void vDrawColumnTitle(const T_FsResultView& v, int k, int iFill) {
    const int f = v.f;
    const int n = rFSCurrentGroup().aiDisplay[k];
    if (n < 0 || n >= 100) return;
    const int x = iFsColumnX(f, k);
    if (iFill >= 0) {
        vSetFillStyle(1, iFill);
        vDrawBar(x, 2 * f + 18, x + 4 * f + 3, 3 * f + 22);
    }
    char sz[16];
    if (v.bFs2) std::snprintf(sz, sizeof sz, "公式%d =", k);
    else std::snprintf(sz, sizeof sz, "公式%d", n + 1);
    vTextOut(x + 8, 2 * f + 20, sz, 15);
}

void vDrawColumnTitles(const T_FsResultView& v) {
    const int f = v.f, w = iGetScreenWidth();
    vSetFillStyle(1, 2);
    vDrawBar(2, 2 * f + 16, w - 3, 3 * f + 24);
    vDrawRectangleColor(2, 2 * f + 16, w - 3, 3 * f + 24, 11);
    if (v.iColumn == -1) {
        vSetFillStyle(1, 0);
        vDrawBar(36, 2 * f + 18, 12 * f + 50, 3 * f + 22);
    }
    vTextOut(40, 2 * f + 20, " 代 碼 股            名", 15);
    for (int k = 0; k < 6; ++k) vDrawColumnTitle(v, k, v.iColumn == k ? 0 : -1);
}

// Row r of the page showing entry iEntry, as the cursor row or normal.
void vPaintResultRow(const T_FsResultView& v, int r, int iEntry, bool bCursor) {
    const int f = v.f, w = iGetScreenWidth();
    const int y = 3 * f + 30 + r * (f + 2);
    const T_FSResultEntry& e = v.a[static_cast<size_t>(iEntry)];
    vSetFillStyle(1, 0);
    vDrawBar(4, y, w - 5, y + f + 1);
    // The cursor's bar lies behind the number, the code and the name; the
    // value columns get the underline only.
    if (bCursor) {
        vSetFillStyle(1, 1);
        vDrawBar(4, y, 12 * f + 55, y + f + 1);
    }
    char sz[64];
    // The number in the 16-pixel font (the screen's third font while the
    // results are shown): three digits stay clear of the code at x = 40.
    std::snprintf(sz, sizeof sz, "%3d", iEntry + 1);
    vTextOutThirdFont(8, y, sz, bCursor ? 15 : 7);
    std::snprintf(sz, sizeof sz, "%6s %s", e.sCode.c_str(), e.sName.c_str());
    vTextOut(40, y, sz, bCursor ? 15u : e.iKind == 1 ? 10u : 14u);
    for (int k = 0; k < 6; ++k) {
        const int n = rFSCurrentGroup().aiDisplay[k];
        if (n < 0 || n >= 100) continue;
        vDrawValueCell(iFsColumnX(f, k), y, e.afValue[k], e.aiMark[k], e.iDecimals);
    }
    if (bCursor) {
        vSetColor(3);
        vSetWriteMode(1);
        vDrawLine(12 * f + 56, y + f + 1, w - 4, y + f + 1);
        vSetWriteMode(0);
    }
}

void vDrawResultRow(const T_FsResultView& v, int r, int iEntry) { vPaintResultRow(v, r, iEntry, false); }

// Row iRow of the page whose first entry is iTop, highlighted or drawn normal again.
void vDrawCursorRow(const T_FsResultView& v, int iTop, int iRow, bool bHighlighted) {
    if (v.a.empty()) return;
    vPaintResultRow(v, iRow, (iTop + iRow) % v.iW(), bHighlighted);
}

void vDrawResultPage(const T_FsResultView& v) {
    const int f = v.f, w = iGetScreenWidth(), h = iGetScreenHeight();
    vSetFillStyle(1, 0);
    vDrawBar(4, 3 * f + 30, w - 5, h - 3);
    for (int r = 0; r < v.iRowsShown(); ++r) {
        if (r == v.iRow) vDrawCursorRow(v, v.iTop, r, true);
        else vDrawResultRow(v, r, v.iEntry(r));
    }
}

void vDrawResultScreen(const T_FsResultView& v) {
    vDrawResultFrame();
    vDrawResultHeader(v);
    vDrawColumnTitles(v);
    if (v.a.empty()) {
        const int f = v.f;
        const int y = (3 * f + 30 + iGetScreenHeight()) / 2;
        vTextOut((iGetScreenWidth() - 10 * f) / 2, y, "無任何符合條件的股票", 15);
        // A group with neither a condition nor a display item computes
        // nothing, so a new data root has no result to list: say what to set.
        const T_FSDispGroup& g = rFSCurrentGroup();
        bool bNothing = !v.bFs2 && g.iSearchCode < 0;
        for (int k = 0; k < 6 && bNothing; ++k) bNothing = g.aiDisplay[k] < 0 || g.aiDisplay[k] >= 100;
        if (bNothing) {
            const char* psz = "請先以 B 選擇搜尋條件或 C 設定顯示項目, 再 A 開始搜尋";
            vTextOut((iGetScreenWidth() - static_cast<int>(std::strlen(psz)) * f / 2) / 2, y + 2 * f, psz, 14);
        }
    } else {
        vDrawResultPage(v);
    }
}

// The search condition's row and each display formula's, as far as the
// list area allows, until a key.
int iShowGroupDefinitions(const T_FsResultView& v) {
    const int f = v.f, w = iGetScreenWidth(), h = iGetScreenHeight();
    vSetFillStyle(1, 0);
    vDrawBar(4, 3 * f + 30, w - 5, h - 3);
    int y = 3 * f + 30;
    const T_FSDispGroup& g = rFSCurrentGroup();
    if (!v.bFs2 && g.iSearchCode >= 0 && g.iSearchCode < 100) y = iDrawFormulaRow(8, y, w - 5, h - 3, g.iSearchCode, 0);
    for (int k = 0; k < 6 && !v.bFs2; ++k) {
        const int n = g.aiDisplay[k];
        if (n < 0 || n >= 100) continue;
        if (y + f > h - 3) break;
        y = iDrawFormulaRow(8, y, w - 5, h - 3, n, 1);
    }
    return iWaitKey();
}

// The linkage message of a stock, for the tick screens and the charts.
void vSendLinkage(const T_StockInfoKeys& tKey) { N_Frame::vSendQuoteLinkage(145, T_StockInfoKeys::sKeyText(tKey)); }

// The linkage of the cursor's stock when it is another than the last sent.
void vSendCursorLinkage(const T_FsResultView& v, std::string& sLast) {
    if (v.a.empty()) return;
    const T_StockInfoKeys& tKey = v.a[static_cast<size_t>(v.iEntry(v.iRow))].tKey;
    const std::string sKey = T_StockInfoKeys::sKeyText(tKey);
    if (sKey == sLast) return;
    sLast = sKey;
    vSendLinkage(tKey);
}

std::vector<T_StockInfoKeys> aFsKeysOf(const std::vector<T_FSResultEntry>& a, size_t n) {
    std::vector<T_StockInfoKeys> v;
    for (size_t i = 0; i < a.size() && i < n; ++i) v.push_back(a[i].tKey);
    return v;
}

// The result stocks as the navigator's active list.
void vSetShuttleList(const std::vector<T_FSResultEntry>& a) {
    if (!a.empty()) rFsNavigator().iSetListKeys(aFsKeysOf(a, a.size()));
}

// The screens of the linked-screens loop on the cursor's stock, one after
// another while each leads to another of them; the result screen is drawn
// again afterwards by the caller. The cursor stays where it was. The code
// that ended the loop is returned.
int iRunLinkedScreens(const T_FsResultView& v, int iCode, int iListType) {
    C_SHUTTLE& nav = rFsNavigator();
    const T_StockInfoKeys tCursor = v.a[static_cast<size_t>(v.iEntry(v.iRow))].tKey;
    const int32_t iKeptScreen = nav.m_iScreenCode;
    const int iKeptNext = t_pFsShellNav ? t_pFsShellNav->iNextCode : SCREEN_START;
    if (iListType > 0) nav.iSetListType(iListType);
    iBugOut(0, "[智慧選股] 連動畫面 %d %s", iCode, v.a[static_cast<size_t>(v.iEntry(v.iRow))].sCode.c_str());
    while (bFSLinkedScreenCode(iCode)) {
        const std::vector<T_StockInfoKeys> aKeys = aFSLinkedList(v.a, iCode);
        nav.iSetListKeys(aKeys);
        int32_t iAt = -1;
        for (size_t i = 0; i < aKeys.size() && iAt < 0; ++i)
            if (aKeys[i] == tCursor) iAt = static_cast<int32_t>(i);
        if (iAt >= 0) {
            nav.rActive().m_iCurIndex = iAt;
            nav.iSetCurFromList();
        } else {
            // An index left out of the list stays the current commodity.
            nav.iSetCurStock(tCursor.wKind(), tCursor.wCode());
        }
        nav.m_iScreenCode = iCode;
        if (t_pFsShellNav) t_pFsShellNav->iNextCode = iCode;
        T_EntryCall call;
        call.pszName = pszDispatchOwner(iCode);
        call.iCode = iCode;
        call.pNav = t_pFsShellNav;
        iCode = iRunScreenEntry(call);
    }
    iBugOut(0, "[智慧選股] 連動畫面回到結果 (%d)", iCode);
    if (t_pFsShellNav) t_pFsShellNav->iNextCode = iKeptNext;
    nav.m_iScreenCode = iKeptScreen;
    return iCode;
}

} // namespace

int iFSLinkedScreenOfKey(int iKey, int& iListType) {
    iListType = 0;
    switch (iKey) {
    case KEY_ENTER:
    case KEY_F8: return SCREEN_DAY_CHART;
    case KEY_F3: iListType = 8; return SCREEN_QUOTE_MAIN;
    case KEY_F4: iListType = 1; return SCREEN_QUOTE_MAIN;
    case KEY_F5: return SCREEN_SECTOR_TREND;
    case KEY_F6: return SCREEN_MARKET_DETAIL;
    case KEY_F7: return SCREEN_WAVE_ANALYSIS;
    case KEY_F9: return SCREEN_MINUTE_CHART;
    case KEY_CTRL | KEY_F5: return SCREEN_PRICE_VOLUME_TABLE;
    // The stock's combined information is run too, so that the key shows what it asks for.
    case KEY_CTRL | KEY_F11: return SCREEN_STOCK_COMBINED_INFO;
    default: return 0;
    }
}

bool bFSLinkedScreenCode(int iCode) {
    switch (iCode) {
    case SCREEN_MARKET_TREND:
    case SCREEN_MARKET_ANALYSIS:
    case SCREEN_QUOTE_MAIN:
    case SCREEN_STOCK_TICK:
    case SCREEN_PRICE_VOLUME_DETAIL:
    case SCREEN_SECTOR_TREND:
    case SCREEN_MARKET_DETAIL:
    case SCREEN_MARKET_ORDER_STATISTICS:
    case SCREEN_WAVE_ANALYSIS:
    case SCREEN_DAY_CHART:
    case SCREEN_MINUTE_CHART:
    case SCREEN_PRICE_VOLUME_TABLE:
    case SCREEN_STOCK_COMBINED_INFO: return true;
    default: return false;
    }
}

std::vector<T_StockInfoKeys> aFSLinkedList(const std::vector<T_FSResultEntry>& a, int iCode) {
    const bool bStocksOnly = iCode == SCREEN_QUOTE_MAIN || iCode == SCREEN_STOCK_TICK ||
                             iCode == SCREEN_PRICE_VOLUME_DETAIL || iCode == SCREEN_PRICE_VOLUME_TABLE;
    std::vector<T_StockInfoKeys> v;
    for (const T_FSResultEntry& e : a) {
        T_CommodityLocator t;
        t.tKey = e.tKey;
        if (bStocksOnly && t.bIsIndexKind()) continue;
        v.push_back(e.tKey);
    }
    return v;
}

C_FSScreeningOpen::C_FSScreeningOpen() {
    bool bExpected = false;
    m_bHeld = g_bScreeningScreenOpen.compare_exchange_strong(bExpected, true);
}
C_FSScreeningOpen::~C_FSScreeningOpen() {
    if (m_bHeld) g_bScreeningScreenOpen.store(false);
}

void vSetFSSmartHooks(const T_FSSmartHooks& t) { g_tFsSmartHooks = t; }

namespace {

// The cursor's stock into a self-select group the user picks; a full group
// or a pick left adds nothing.
void vAddStockToUserGroup(const T_FsResultView& v) {
    C_UserGroupEdit tEdit;
    bAddToUserStockGroup(tEdit, v.a[static_cast<size_t>(v.iEntry(v.iRow))].tKey, -1);
}

// n entries from iFrom into a potential-stock group the user picks: added
// to it, or (bReplace) as its whole content.
void vSavePotentialRange(const T_FsResultView& v, size_t iFrom, size_t n, bool bReplace) {
    const int iGroup = iChoosePotentialGroup();
    if (iGroup < 0) return;
    std::vector<T_FSResultEntry> aPart(v.a.begin() + static_cast<long>(iFrom),
                                       v.a.begin() + static_cast<long>(std::min(v.a.size(), iFrom + n)));
    vSaveFSPotential(iGroup, aFsKeysOf(aPart, n), bReplace);
}

// A_F6: the cursor's stock.
void vSaveStockAsPotential(const T_FsResultView& v) {
    vSavePotentialRange(v, static_cast<size_t>(v.iEntry(v.iRow)), 1, false);
}

// A_F7: the first iBatch entries (the count asked, the last one offered).
void vSaveTopAsPotential(const T_FsResultView& v, int& iBatch) {
    const int iTyped = iFsSmartBatchSize(iBatch);
    if (iTyped > 0) iBatch = iTyped;
    vSavePotentialRange(v, 0, static_cast<size_t>(iBatch), true);
}

// The third font is 16 pixels while the results are shown, as it was afterwards.
struct T_FsThirdFontHold {
    int iKept = iGetThirdFontSize();
    T_FsThirdFontHold() { bSetThirdFontSize(16); }
    ~T_FsThirdFontHold() {
        if (iKept > 0) bSetThirdFontSize(iKept);
    }
    T_FsThirdFontHold(const T_FsThirdFontHold&) = delete;
    T_FsThirdFontHold& operator=(const T_FsThirdFontHold&) = delete;
};

int iResultScreen(T_FsResultView& v) {
    T_FsThirdFontHold tThirdFont;
    v.f = iFsSmartFont();
    v.iPage = std::max(1, (iGetScreenHeight() - 3 * v.f - 31) / (v.f + 2));
    iBugOut(0, "DISP_TOTAL=%d, fs2_flag=%d", static_cast<int>(v.a.size()), v.bFs2 ? 1 : 0);
    vSetShuttleList(v.a);
    vDrawResultScreen(v);
    std::string sLinked;
    vSendCursorLinkage(v, sLinked);
    static int s_iBatch = 22;
    for (;;) {
        const int k = iWaitKey();
        if (k == KEY_ESC || k == KEY_CLOSING) break;
        if (v.a.empty()) continue;
        if (k == (KEY_CTRL | 'P')) {
            vPrintSmartSelectionResult(v.a, v.iSorted);
            vDrawResultScreen(v);
            continue;
        }
        if (k == KEY_F2) {
            iShowGroupDefinitions(v);
            vDrawResultScreen(v);
            continue;
        }
        if (k == (KEY_ALT | KEY_F10)) {
            vAddStockToUserGroup(v);
            vDrawResultScreen(v);
            continue;
        }
        if (k == (KEY_CTRL | 'R')) {
            std::vector<T_FSExportLine> aLines;
            for (const T_FSResultEntry& e : v.a) {
                T_FSExportLine l;
                l.sCode = e.sCode;
                l.sName = e.sName;
                for (int i = 0; i < 6; ++i)
                    if (rFSCurrentGroup().aiDisplay[i] >= 0 && rFSCurrentGroup().aiDisplay[i] < 100) l.afValue[i] = e.afValue[i];
                aLines.push_back(l);
            }
            vExportResultText(aLines);
            continue;
        }
        if (k == (KEY_ALT | KEY_F6) || k == (KEY_ALT | KEY_F7)) {
            if (k == (KEY_ALT | KEY_F6)) vSaveStockAsPotential(v);
            else vSaveTopAsPotential(v, s_iBatch);
            vDrawResultScreen(v);
            continue;
        }
        if (k == '/' || k == '?' || (k >= '0' && k <= '9')) {
            T_CommodityLocator t;
            const bool bChosen = (k == '/' || k == '?') ? bFsSmartChooseStock(t) : bFsSmartKeyInCode(k, t);
            if (bChosen) bFSResultGoTo(v, t.tKey);
            vDrawResultScreen(v);
            vSendCursorLinkage(v, sLinked);
            continue;
        }
        int iListType = 0;
        if (const int iCode = iFSLinkedScreenOfKey(k, iListType)) {
            // The screens opened from here draw with the user's third font.
            if (tThirdFont.iKept > 0) bSetThirdFontSize(tThirdFont.iKept);
            iRunLinkedScreens(v, iCode, iListType);
            bSetThirdFontSize(16);
            vSetShuttleList(v.a);
            vDrawResultScreen(v);
            sLinked.clear();
            vSendCursorLinkage(v, sLinked);
            continue;
        }
        vFSResultKey(v, k);
        if (k == KEY_SPACE) vSetShuttleList(v.a);
        vDrawResultScreen(v);
        vSendCursorLinkage(v, sLinked);
    }
    if (!v.a.empty() && bFsSmartAsk("確定要儲存為潛力股嗎?")) {
        const int iGroup = iChoosePotentialGroup();
        if (iGroup >= 0) vSaveFSPotential(iGroup, aFsKeysOf(v.a, v.a.size()), true);
    }
    return static_cast<int>(v.a.size());
}

// The screen's list, built from the result caches over the current group's
// scope (iFs2Flag 0; the self-selected scope walks the navigator's list type
// 5) or from the window's stored second-generation result (1, whose columns
// then become the current group's display slots); the count.
int iBuildResultList(T_FsResultView& v, int iFs2Flag) {
    v.bFs2 = iFs2Flag != 0;
    if (v.bFs2) {
        T_FSDispGroup tSlots = rFSCurrentGroup();
        if (!bBuildFS2ResultList(v.iWindow, v.a, tSlots, &v.sSearchTitle)) v.a.clear();
        rFSCurrentGroup() = tSlots;
        return v.iW();
    }
    std::vector<T_StockInfoKeys> aSelf;
    const std::vector<T_StockInfoKeys>* pSelf = nullptr;
    if (rFSCurrentGroup().iSearchCode == FS_SCOPE_SELF_LIST) {
        // The navigator switches to its self-selected list, whose entries are walked.
        C_SHUTTLE& nav = rFsNavigator();
        nav.iSetListType(5);
        for (int32_t i = 0; i < nav.rActive().m_iCount; ++i)
            if (const T_CommodityLocator* p = nav.rActive().pEntry(i)) aSelf.push_back(p->tKey);
        iBugOut(0, "[智慧選股] 自選股 %d檔", static_cast<int>(aSelf.size()));
        pSelf = &aSelf;
    }
    if (!bBuildFSResultList(rFSCurrentGroup(), v.a, pSelf)) v.a.clear();
    return v.iW();
}

// The second-generation search hands its result here.
class C_FsSecondResults : public I_FS2ResultTarget {
public:
    bool bShowResult(int iWindow) override {
        // The columns are the stored search's; the first generation's group is given back afterwards.
        const T_FSDispGroup tKept = rFSCurrentGroup();
        T_FsResultView v;
        v.iWindow = iWindow;
        iBuildResultList(v, 1);
        iResultScreen(v);
        rFSCurrentGroup() = tKept;
        return true;
    }
    int iSaveResultsAsPotential(int iGroup, int iWindow) override {
        std::vector<T_FSResultEntry> a;
        T_FSDispGroup tSlots;
        if (!bBuildFS2ResultList(iWindow, a, tSlots)) return 0;
        if (!a.empty() && iGroup >= 0) vSaveFSPotential(iGroup, aFsKeysOf(a, a.size()), true);
        return static_cast<int>(a.size());
    }
};

} // namespace

int iFSResultScreen() {
    T_FsResultView v;
    iBuildResultList(v, 0);
    return iResultScreen(v);
}

int iFSResultScreenOf(std::vector<T_FSResultEntry> a) {
    T_FsResultView v;
    v.a = std::move(a);
    return iResultScreen(v);
}

int iSmartSelectionScreen(T_Shuttle& rShellNav) {
    struct T_FsShellNavVisit {
        T_Shuttle* pKept;
        explicit T_FsShellNavVisit(T_Shuttle* p) : pKept(t_pFsShellNav) { t_pFsShellNav = p; }
        ~T_FsShellNavVisit() { t_pFsShellNav = pKept; }
    } tNavVisit(&rShellNav);
    C_FSScreeningOpen tOpen;
    if (!tOpen.bHeld()) {
        vFsSmartRefuse("智慧選股已在其它畫面開啟");
        return SCREEN_START;
    }
    if (g_bRobotRunning.load()) {
        vFsSmartRefuse("選股機器人運作中");
        return SCREEN_START;
    }
    T_FsStoreVisit tVisit;
    if (!bLoadFormulaStore()) {
        vShowErrorMessage(1, "", 0.0f);
        iWaitKey();
        return SCREEN_START;
    }
    tVisit.bOpen = true;
    if (!bLoadDispItemCfg(true)) iBugOut(0, "[智慧選股] DISPITEM.CFG 無法讀取, 使用預設組別");
    return iSmartMenuLoop();
}

void vDrawFSDispItemSlot(int r, bool bHighlight) { vDrawDispItemSlot(r, bHighlight); }

void vRegisterSmartSelectionScreens() {
    static C_FsSecondResults s_tSecondResults;
    vSetFS2ResultTarget(&s_tSecondResults);
    vRegisterEntry("iSmartSelection1", [](T_EntryCall& c) {
        T_Shuttle tLocal;
        T_Shuttle& nav = c.pNav ? *c.pNav : tLocal;
        return iRunGuardedScreen("iSmartSelection1", [&nav] { return iSmartSelectionScreen(nav); });
    });
}
