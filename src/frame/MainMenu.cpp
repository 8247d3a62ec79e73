/*
 * Composes the quote screens' menus as tagged text, where an item either carries a command name to
 * return or wraps a sub-menu. Small helpers append rows, titles and sub-menu brackets to one
 * string, and the builders choose rows by the quote variant and the screen. The layout sub-menu is
 * appended to a menu that is still open, so it relies on its caller to close the outer levels. The
 * rest keeps a window's link channel in the screen settings and broadcasts the selected key to
 * linked windows.
 */
#include "frame/MainMenu.h"

#include "display/InputQueue.h"
#include "foundation/Channel.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "foundation/SharedSettingRows.h"
#include "frame/LayoutScenario.h"
#include "frame/MenuText.h"
#include "gui/UserPortfolioMeun.h"
#include "platform/Big5.h"
#include "shell/LinkTexts.h"
#include "shell/SystemConfig.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace N_Frame {

namespace {

// Resolves the default argument -1 to the screen that is current at the time of the call.
int iScreenOf(int iScreen) { return iScreen >= 0 ? iScreen : rInputHost().iCurrentScreenIndex(); }

bool bIn(int v, std::initializer_list<int> l) {
    for (int x : l)
        if (x == v) return true;
    return false;
}

// Cuts to at most n bytes on a character boundary, so that no two-byte character is left in half.
std::string sMainMenuCut(const std::string& s, size_t n) { return s.substr(0, N_Platform::uBig5CutPos(s, n)); }

// Rows of fixed texts: Return and HotKey are key names of the program.
void vRow(std::string& s, const char* pszReturn, const char* pszText, const char* pszHotKey = nullptr) {
    s += "<Item Return='";
    s += pszReturn;
    s += "'\tHotKey='";
    // Without a hot key argument the Return name is shown as the key. An empty string leaves the
    // attribute blank, as for the HIDE_KEY names, which are commands and not keys to press.
    s += pszHotKey ? pszHotKey : pszReturn;
    s += "'>";
    s += pszText;
    s += "</Item>";
}

// A row without a Return name, so it stands for no command. The short menu uses it to keep the
// place of a function that the current variant or screen does not offer.
void vTitle(std::string& s, const char* pszText) {
    s += "<Item Set='標題'\tColor='暗灰'>";
    s += pszText;
    s += "</Item>";
}

// Opens a sub-menu; the rows that follow belong to it until the matching vClose. A missing or
// extra vClose would shift the nesting of everything after it.
void vOpen(std::string& s, const char* pszName, const char* pszHotKey = "") {
    s += "<Item SubMenu='";
    s += pszName;
    s += "'\tHotKey='";
    s += pszHotKey;
    s += "'>";
}

void vClose(std::string& s) { s += "</Item>"; }

// The ten list texts of the self-selected (mode 1) or potential (mode 2) lists.
std::vector<std::string> vListTexts(int iMode) {
    N_DialogBoxes::C_UserPortfolioMeun m(iMode, iMode == 1 ? "自選股設定" : "潛力股設定",
                                         iMode == 1 ? "多重自選股名稱" : "多重潛力股名稱",
                                         iMode == 1 ? "多重自選股" : "多重潛力股");
    // The vector has exactly ten texts, which vListRows relies on when it indexes 0 to 9
    // unchecked.
    std::vector<std::string> v;
    for (int i = 0; i < 10; ++i) v.push_back(m.sGetName(i));
    return v;
}

// Ten rows of list texts. The user named the lists: their texts are
// escaped so that no name can end a row or add one.
// The Return names end in the shown digit (A_1 ... A_0) or the list number (1 ... 10).
void vListRows(std::string& s, const std::vector<std::string>& v, const char* pszReturnPrefix, bool bDigit,
               bool bHotKeys) {
    for (int i = 0; i < 10; ++i) {
        // For i = 9 the digit form gives "A_0" and the number form "HIDE_KEY_SELF10".
        const std::string acReturn = pszReturnPrefix + std::to_string(bDigit ? (i + 1) % 10 : i + 1);
        s += "<Item Return='";
        s += acReturn;
        s += "'\tHotKey='";
        if (bHotKeys) s += acReturn;
        s += "'>";
        s += N_PopMenu::sMenuEscape(v[static_cast<size_t>(i)]);
        s += "</Item>";
    }
}

}  // namespace

void vBuildMainMenu(std::string& s, int v, int iScreen) {
    // Each list file is read once per menu, however many submenus show it.
    const std::vector<std::string> vSelf = vListTexts(1);
    const std::vector<std::string> vPotential = vListTexts(2);
    // Replaces whatever the caller's string held, unlike vAppendLayoutMenu, which adds to it.
    s = "<Menu>";

    vOpen(s, "主畫面");
    vRow(s, "ESC", "返回");
    vRow(s, "ENTER", "個股走勢圖");
    vRow(s, "F2", "大盤走勢");
    vRow(s, "F3", "自選股報價畫面");
    vRow(s, "F4", "上市股票報價");
    vRow(s, "F5", "九/十九大類股走勢");
    vRow(s, "F6", "大盤分時明細");
    vRow(s, "F7", "潮汐分析");
    vRow(s, "F8", "日線技術分析");
    if (!bIn(v, {3, 9})) vRow(s, "F9", "分線技術分析");
    if (!bIn(v, {3, 9})) vRow(s, "C_F5", "分價量表");
    vClose(s);

    vOpen(s, "商品報價");
    vOpen(s, "自選股報價(A_1~0)", "F3");
    vListRows(s, vSelf, "A_", true, true);
    vClose(s);
    vOpen(s, "潛力股報價(C_1~0)", "A_F4");
    vListRows(s, vPotential, "C_", true, true);
    vClose(s);
    vRow(s, "F4", "上市股報價");
    vRow(s, "A_F3", "上櫃股票報價");
    vRow(s, "S_F4", "上市櫃股票報價");
    vRow(s, "C_F2", "興櫃股票報價");
    vRow(s, "C_F3", "權證綜合報價");
    vRow(s, "A_F2", "指數期貨報價");
    // Variant 14 uses A_F6 to add to the potential list, so the futures row under the same key is
    // left out there; the settings sub-menu below has the other meaning.
    if (v != 14) vRow(s, "A_F6", "個股期貨報價");
    vRow(s, "A_F8", "股票選檡權報價");
    vRow(s, "C_F8", "國際商品報價");
    if (!bIn(v, {3, 9})) vRow(s, "C_F9", "期貨價差商品報價");
    vRow(s, "A_F7", "國際重要指數");
    vRow(s, "C_F10", "國際指數報價");
    if (bIn(v, {4, 7})) vRow(s, "O", "選擇權報價");
    if (bIn(v, {4, 7})) vRow(s, "A_L", "選擇權清單");
    vRow(s, "C_P", "ETF股報價");
    vRow(s, "A_F5", "類股報價");
    vRow(s, "?", "查詢個股");
    vClose(s);

    vOpen(s, "特別報價");
    vOpen(s, "大單成交");
    vRow(s, "C_F1", "大單成交回報");
    vRow(s, "=", "大單成交回報設定");
    vClose(s);
    vRow(s, "M", "熱門股功能設定");
    vRow(s, "C_Q", "分類股漲跌幅報價");
    vRow(s, "C_E", "成份股/類股編碼明細");
    vRow(s, "S_F3", "黃金操盤畫面");
    vRow(s, "S_F5", "特殊交易股報價");
    vRow(s, "S_F6", "盤中即時價量提示");
    vRow(s, "C_F6", "單股多時段技術分析");
    vRow(s, "TAB", "全半報價畫面切換");
    if (v != 6) vRow(s, "INS", "左右獨立報價畫面");
    if (v != 6) vRow(s, "S_INS", "上下獨立報價畫面");
    vRow(s, "C_L", "買賣盤顯示");
    vRow(s, "C_K", "漲跌停顯示");
    if (v == 0) vRow(s, "C_D", "特別股報價切換");
    vRow(s, "X", "成交回報綜合報價");
    vRow(s, "D", "成交回報綜合訊息");
    if (v == 4) vRow(s, "C_J", "現貨與近遠月商品顯示");
    vRow(s, "AS_F1", "法人連續買超");
    vRow(s, "AS_F2", "法人連續賣超");
    vRow(s, "AS_F3", "財務專家選股");
    vRow(s, "HIDE_KEY_HELPPAGE_1", "財務專家選股說明", "");
    vClose(s);

    vOpen(s, "設定");
    vOpen(s, "自選股設定", "F10");
    vListRows(s, vSelf, "HIDE_KEY_SELF", false, false);
    vClose(s);
    vOpen(s, "快速儲存自選股", "A_F10");
    vListRows(s, vSelf, "HIDE_KEY_A_F10_SELF", false, false);
    vClose(s);
    if (v == 14) vRow(s, "A_F6", "加入潛力股");
    if (bIn(v, {1, 3})) vRow(s, "A_DEL", "快速刪除自選股");
    if (v != 4) {
        vOpen(s, "排序功能");
        vRow(s, "C_S", "排序方式設定");
        vRow(s, "S", "排序功能開關");
        vRow(s, "C_T", "排序時間設定");
        vClose(s);
    }
    vRow(s, "SPACE", "依選擇項目排序");
    vRow(s, "G", "警示股設定");
    vRow(s, "U", "報價字型設定");
    vRow(s, "-", "報價項目設定");
    vRow(s, "L", "指數及新聞列切換");
    vRow(s, "DEL", "自動翻頁開關");
    vRow(s, "S_DEL", "翻頁時間設定");
    // The arrow is for display; the command returned is C_LEFT.
    vRow(s, "C_LEFT", "報價項目向左移動", "C_←");
    vRow(s, "C_RIGHT", "報價項目向右移動", "C_→");
    // Has to stay between vOpen and vClose of the settings sub-menu, because it adds a nested
    // sub-menu and one plain row at the current level.
    vAppendLayoutMenu(s);
    if (bIn(v, {0, 1, 7})) vRow(s, "E", "編輯備註欄");
    if (bIn(v, {1, 2, 3, 7})) vRow(s, "S_F10", "頁籤模式切換");
    if (bIn(v, {1, 2, 3, 6, 7})) vRow(s, "C_TAB", "頁籤選擇");
    vClose(s);

    vOpen(s, "重要資訊");
    vRow(s, "C_N", "即時新聞總覽");
    if (v != 4) vRow(s, "Z", "類股/相關權證");
    if (bIn(v, {0, 1})) vRow(s, "F11", "個股基本分析");
    if (bIn(v, {0, 1})) vRow(s, "S_F11", "進階基本分析Web");
    if (v != 4) vRow(s, "A_F11", "個股新聞");
    if (bIn(v, {0, 1})) vRow(s, "C_F11", "資券外資綜合顯示");
    vRow(s, "S_F1", "交易所公告");
    vRow(s, "S_F2", "交易所緊急公告");
    vClose(s);

    // The profit table is offered on screen 0 only. The whole sub-menu is left out elsewhere, as
    // it would have no rows.
    if (iScreenOf(iScreen) == 0 && v != 4) {
        vOpen(s, "工具");
        vRow(s, "B", "股票損益表");
        vClose(s);
    }

    vOpen(s, "加值");
    vRow(s, "C_I", "產業總覽");
    vRow(s, "C_F7", "鐵衛主力追蹤畫面");
    vRow(s, "S_F7", "雪鴞追擊畫面");
    vClose(s);

    vOpen(s, "產品交流");
    vRow(s, "HIDE_KEY_TEACHINGWEBSITE", "線上教學", "");
    vRow(s, "HIDE_KEY_TARNFBWEBSITE", "產品交流FB", "");
    vRow(s, "HIDE_KEY_INVEST_NOTE", "投資筆記", "");
    vClose(s);

    s += "</Menu>";
}

// The full menu has no link rows, so bLinkable and bLinkOpen matter only for the short one.
void vBuildQuoteMenu(std::string& s, int v, bool bFull, bool bLinkable, bool bLinkOpen, int iScreen) {
    if (bFull)
        vBuildMainMenu(s, v, iScreen);
    else
        vBuildQuoteShortMenu(s, v, bLinkable, bLinkOpen, iScreen);
}

// A flat list without sub-menus. Several commands appear at different places for different
// variants, so a change to one variant list has to be checked against the other conditions for the
// same command, or a row appears twice or not at all.
void vBuildQuoteShortMenu(std::string& s, int v, bool bLinkable, bool bLinkOpen, int iScreen) {
    s = "<Menu>";
    vRow(s, "ESC", "返回");
    vRow(s, "ENTER", "個股走勢圖");
    vRow(s, "F10", "自選股設定");
    vRow(s, "TAB", "全半報價畫面切換");
    vRow(s, "INS", "左右獨立報價畫面");
    vRow(s, "S_INS", "上下獨立報價畫面");
    if (bIn(v, {0, 1, 2, 6, 8, 13})) vRow(s, "Z", "類股/相關權證");
    if (bIn(v, {4, 5, 7})) vRow(s, "O", "選擇權報價");
    if (v == 9) vTitle(s, " 類股/相關權證");
    vRow(s, "G", "警示股設定");
    vRow(s, "U", "報價字型設定");
    vRow(s, "-", "報價項目設定");
    vRow(s, "L", "指數及新聞列切換");
    vRow(s, "?", "查詢個股");
    vRow(s, "A_F10", "快速儲存自選股");
    vRow(s, "A_DEL", "快速刪除自選股");
    if (!bIn(v, {4, 5})) vRow(s, "C_S", "排序方式設定");
    vRow(s, "C_F1", "大單成交回報");
    if (bIn(v, {4, 5})) vRow(s, "C_J", "期貨近遠月切換顯示");
    if (v == 9)
        vTitle(s, " 分價量表");
    else
        vRow(s, "C_F5", "分價量表");
    // Three outcomes: variant 9 gets a title, variants 4 and 5 get nothing, the others get the
    // command.
    if (v == 9)
        vTitle(s, " 編輯備註欄");
    else if (!bIn(v, {4, 5}))
        vRow(s, "E", "編輯備註欄");
    if (iScreenOf(iScreen) == 0)
        vRow(s, "B", "股票損益表");
    else
        vTitle(s, " 股票損益表");
    if (bIn(v, {1, 2, 3, 5})) vRow(s, "S_F10", "頁籤模式切換");
    if (v == 9) vTitle(s, " 特別股報價切換");
    if (v == 6) vRow(s, "C_TAB", "頁籤選擇");
    if (bIn(v, {0, 7, 8, 10, 11, 12, 13, 14})) vRow(s, "C_D", "特別股報價切換");
    if (v == 14) vRow(s, "AS_F1", "法人連續買超");
    // Variants 14 and 6 show the same text but return different commands: A_F6 with its hot key,
    // and HIDE_KEY_SAVEPORT without one.
    if (v == 14) vRow(s, "A_F6", "全部加入潛力股");
    if (v == 6) vRow(s, "HIDE_KEY_SAVEPORT", "全部加入潛力股", "");
    if (v != 14) vRow(s, "AS_F3", "財務專家選股");
    // A linkable window gets exactly one of the two rows, close or open, by its present state; any
    // other window gets neither.
    if (bLinkable && bLinkOpen) vRow(s, "HIDE_KEY_LF", "關閉連動視窗", "");
    if (bLinkable && !bLinkOpen) vRow(s, "HIDE_KEY_L0", "開啟連動視窗", "");
    // Variants 6 and 14 get this row further down instead, so it appears once in every variant.
    if (!bIn(v, {6, 14})) vRow(s, "S_F6", "盤中即時價量提示");
    if (v == 4) vRow(s, "C_N", "即時新聞總覽");
    vRow(s, "F1", "F1 索引鍵");
    vRow(s, "F2", "大盤走勢");
    vRow(s, "F8", "日線技術分析");
    if (v == 9)
        vTitle(s, " 分線技術分析");
    else
        vRow(s, "F9", "分線技術分析");
    vRow(s, "F3", "自選股報價");
    if (v == 13)
        vTitle(s, " 潛力股報價");
    else
        vRow(s, "A_F4", "潛力股報價");
    vRow(s, "F4", "上市股票報價");
    vRow(s, "A_F3", "上櫃股票報價");
    vRow(s, "S_F4", "上市櫃股票報價");
    vRow(s, "C_F2", "興櫃股票報價");
    vRow(s, "A_F2", "指數期貨報價");
    // Left out for variant 14, where A_F6 already stands for adding everything to the potential
    // list.
    if (v != 14) vRow(s, "A_F6", "個股期貨報價");
    vRow(s, "A_F7", "國際重要指數");
    vRow(s, "C_F10", "國際指數報價");
    vRow(s, "F5", "九/十九大類股走勢");
    vRow(s, "C_Q", "分類股漲跌幅報價");
    vRow(s, "C_E", "成分股/類股編碼明細");
    vRow(s, "C_F3", "權證綜合報價");
    if (!bIn(v, {4, 5})) vRow(s, "F11", "個股基本分析");
    vRow(s, "S_F11", "進階基本分析Web");
    if (bIn(v, {9, 13}))
        vTitle(s, " 個股新聞");
    else if (!bIn(v, {4, 5}))
        vRow(s, "A_F11", "個股新聞");
    if (bIn(v, {6, 14})) vRow(s, "S_F6", "盤中即時價量提示");
    // Variant 14 has had this row above and is therefore not in this list.
    if (bIn(v, {1, 3, 5})) vRow(s, "AS_F1", "法人連續買超");
    s += "</Menu>";
}

void vAppendLayoutMenu(std::string& s) {
    // Loaded before the group is read, so that the mark follows the stored settings. The result is
    // not checked: after a failed load the mark follows the value the global then holds.
    bLoadLayoutScenarioSettings();
    // One copy of the atomic serves all ten rows, so a change in between cannot mark two groups or
    // none.
    const int iCurrent = g_iLayoutGroup;
    s += "<Item SubMenu='情境看盤'\tHotKey=''>";
    for (int i = 1; i <= 10; ++i) {
        const char* pszMark = (i - 1) == iCurrent ? "o " : "  ";
        std::string sName;
        // Asks for the group's own name first and for the default when that fails or is empty. If
        // the default is empty too, the numbered text below is used.
        if (!sGetLayoutName(i - 1, sName, false) || sName.empty()) sGetLayoutName(i - 1, sName, true);
        char acReturn[64];
        // The command number is one above the group index: group 0 returns HIDE_KEY_LOADLAYOUT1,
        // group 9 HIDE_KEY_LOADLAYOUT10.
        std::snprintf(acReturn, sizeof acReturn, "HIDE_KEY_LOADLAYOUT%d", i);
        std::string sText;
        if (!sName.empty()) {
            char ac[128];
            // The shown digit wraps at ten: group 9, when current and named "Day", reads "o
            // [0]Day".
            std::snprintf(ac, sizeof ac, "%s[%d]%s", pszMark, i % 10, sName.c_str());
            // snprintf may split a two-byte character at the end of its buffer; the cut at 99
            // bytes lies before that point and drops the broken half.
            sText = sMainMenuCut(ac, 99);
        } else {
            char ac[64];
            std::snprintf(ac, sizeof ac, "%s[%d]選擇自設情境看盤%d", pszMark, i % 10, i);
            sText = sMainMenuCut(ac, 49);
        }
        // A scenario name is the user's: escaped like the list names.
        std::string sRow = "\t<Item Return='" + sMainMenuCut(acReturn, 49) + "'\t\tHotKey=''>" + N_PopMenu::sMenuEscape(sText) +
                           "</Item>";
        s += sMainMenuCut(sRow, 499);
    }
    // Ends the sub-menu, so the save row stands beside it and not among the scenarios.
    s += "</Item>";
    s += "<Item Return='CA_F10'\t\tHotKey='CA_F10'>儲存情境看盤</Item>";
}

int iLoadLinkChannel() {
    C_DataSet ds;
    if (!C_ScreenSetting::bLoadSetting(ds)) return 0;
    int iChannel = 0;
    if (C_DataSetTable* t = ds.pFindTable("連動機制"))
        for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r)
            if (r.tGetCell("名稱").sGetString() == "連動") iChannel = static_cast<int>(r.tGetCell("Data").lGetInt32());
    // -1 is a valid stored value and passes; 12 or -2 becomes 0.
    return iChannel < -1 || iChannel > 9 ? 0 : iChannel;
}

void vSaveLinkChannel(int iChannel) {
    if (iChannel < -1 || iChannel > 9) iChannel = 0;
    // A pending reload means another group's files were just restored. Saving now would write this
    // closing window's channel into them.
    if (bLayoutReloadPending()) return;
    C_DataSet ds;
    // The whole set is read first because the save writes a whole set; the other settings have to
    // be in it to be kept.
    if (!C_ScreenSetting::bLoadSetting(ds)) ds.vClear();  // unreadable: an empty set
    vSetLinkChannelRow(ds, iChannel);
    C_ScreenSetting::bSaveSetting(ds);
}

void vSendQuoteLinkage(int iScreen, const std::string& sKeyText) {
    if (!g_tConfig.bQuoControl) return;
    char szKey[100];
    // Cuts the key text to 99 bytes, which leaves room in sz for the prefix and the screen number.
    std::snprintf(szKey, sizeof szKey, "%s", sKeyText.c_str());
    N_System::N_Channel::C_Channel out;
    out.iOpenBroadcaster("連動機制#00");
    char sz[256];
    // For screen 2 and key "2330" the texts are "走勢畫面,2,2330" and "技術分析,2330".
    std::snprintf(sz, sizeof sz, "走勢畫面,%d,%s", iScreen, szKey);
    N_Shell::vSetLastLinkText(N_Shell::kLinkTick, 0, sz);
    out.iSend(sz, static_cast<int>(std::strlen(sz)) + 1);
    // Reuses sz, so the first text has to be sent and stored before this line.
    std::snprintf(sz, sizeof sz, "技術分析,%s", szKey);
    out.iSend(sz, static_cast<int>(std::strlen(sz)) + 1);
    N_Shell::vSetLastLinkText(N_Shell::kLinkChart, 0, sz);
    out.vClose();
}

}  // namespace N_Frame
