#include "chart/view/ChartMenus.h"

#include "chart/view/CentredWindow.h"
#include "display/DrawApi.h"
#include "display/KeyFilter.h"
#include "display/TextOut.h"
#include "foundation/KeyCode.h"
#include "frame/ScreenHelpers.h"

#include "display/KeyNameTable.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/ScreenSetting.h"
#include "frame/MainMenu.h"
#include "frame/MenuText.h"
#include "frame/PopMenuWindow.h"
#include "gui/UserPortfolioMeun.h"

#include <memory>

namespace {

bool bHidden(const std::string& s) { return s.rfind("HIDE_", 0) == 0; }

// An attribute value: the apostrophe key and any other markup character as entities.
std::string sAttr(const std::string& s) { return N_PopMenu::sMenuEscape(s); }

// A row "\t<Item Return='R'\t\tHotKey='H'>label</Item>"; the hot key is the
// return unless given, and empty for the hidden keys.
void vItem(std::string& s, const std::string& sReturn, const std::string& sLabel, const char* pszHotKey = nullptr) {
    const std::string sHot = pszHotKey ? pszHotKey : bHidden(sReturn) ? std::string() : sReturn;
    s += "\t<Item Return='" + sAttr(sReturn) + "'\t\tHotKey='" + sAttr(sHot) + "'>" + N_PopMenu::sMenuEscape(sLabel) +
         "</Item>\n";
}
void vSubOpen(std::string& s, const char* pszName, const char* pszHotKey = "", const char* pszReturn = nullptr) {
    s += std::string("<Item SubMenu='") + pszName + "'\tHotKey='" + sAttr(pszHotKey) + "'";
    if (pszReturn) s += std::string("\tReturn='") + sAttr(pszReturn) + "'";
    s += ">\n";
}
void vSubClose(std::string& s) { s += "</Item>\n"; }

struct T_ChartMenusRow {
    const char* pszLabel;
    const char* pszReturn;
    const char* pszHotKey;  // null: as the return
};
void vChartMenusRows(std::string& s, std::initializer_list<T_ChartMenusRow> rows) {
    for (const T_ChartMenusRow& r : rows) vItem(s, r.pszReturn, r.pszLabel, r.pszHotKey);
}

// The line tools' submenus shared by the main menus and the line menu: the
// 1/2 lines, the Fibonacci and Gann lines, the colours and the alarm row.
void vLineToolRows(std::string& s) {
    vSubOpen(s, "1/2 分割線");
    vChartMenusRows(s, {{"1/2 分割線", "CA_H", nullptr}, {"刪除", "CA_D", nullptr}});
    vSubClose(s);
    vSubOpen(s, "費波南西係數");
    vChartMenusRows(s, {{"費波南西向右", "CA_R", nullptr}, {"費波南西向左", "CA_B", nullptr}, {"刪除", "CA_Q", nullptr}});
    vSubClose(s);
    vSubOpen(s, "甘氏線");
    vChartMenusRows(s, {{"上升甘氏線", ";", nullptr}, {"下降甘氏線", "'", nullptr}, {"刪除", "S_DEL", nullptr}});
    vSubClose(s);
    vSubOpen(s, "更改顏色");
    vChartMenusRows(s, {{"直線", "HIDE_KEY_LineColor", nullptr}, {"其他線形", "HIDE_KEY_OtherColor", nullptr},
              {"費波南西係數", "HIDE_KEY_OtherColor", nullptr}, {"甘氏線", "HIDE_KEY_GannColor", nullptr}});
    vSubClose(s);
    vItem(s, "[", "趨勢線警示");
}

// The line-drawing submenus of the main menus.
void vMainLineMenus(std::string& s) {
    vSubOpen(s, "畫線作業", "]");
    vSubOpen(s, "直線");
    vChartMenusRows(s, {{"定點畫線", "ENTER", nullptr}, {"該點水平線", "CA_J", nullptr}, {"價位水平線", "CA_U", nullptr},
              {"平行線", ",", nullptr}, {"多組平行線", "CA_T", nullptr}, {"刪除", "DEL", nullptr}});
    vSubClose(s);
    vSubOpen(s, "其他線型");
    vChartMenusRows(s, {{"畫線段", "CA_K", nullptr}, {"畫圓形", "CA_O", nullptr}, {"畫橢圓形", "CA_N", nullptr},
              {"畫弧線", "CA_P", nullptr}, {"畫箱型", "CA_V", nullptr}, {"畫箱型%", "CA_W", nullptr},
              {"刪除", "CA_Q", nullptr}});
    vSubClose(s);
    vSubOpen(s, "標記文數字");
    vChartMenusRows(s, {{"標記數字(上方)", "CA_L", nullptr}, {"標記數字(下方)", "CA_M", nullptr}, {"標記文字", "CA_C", nullptr},
              {"刪除", "CA_Q", nullptr}});
    vSubClose(s);
    vSubOpen(s, "黃金分割線");
    vChartMenusRows(s, {{"黃金分割線", "$", nullptr}, {"黃金分割延伸線", "^", nullptr}, {"移動黃金分割線", "CA_E", nullptr},
              {"刪除", "C_BACKSPACE", "C_←"}});
    vSubClose(s);
    vLineToolRows(s);
    vSubClose(s);
}

std::string sMainMenu(const T_ChartMenuState& t, bool bMinute) {
    std::string s = "<Menu>\n";
    vSubOpen(s, "主畫面");
    vChartMenusRows(s, {{"返回", "ESC", nullptr}, {"大盤走勢", "F2", nullptr}, {"自選股報價畫面", "F3", nullptr},
              {"上市股票報價", "F4", nullptr}, {"九/十九大類股走勢", "F5", nullptr}, {"大盤分時明細", "F6", nullptr},
              {"潮汐分析", "F7", nullptr}, {"日線技術分析", "F8", nullptr}, {"分線技術分析", "F9", nullptr}});
    if (t.bOrdinary) vItem(s, "C_F5", "分價量表");
    vSubClose(s);
    vSubOpen(s, "商品選單");
    vChartMenusRows(s, {{"大盤類股指數選單", "C_T", nullptr}, {"國際指數/個股/原物料選單", "C_R", nullptr},
              {"國際金融選單", "C_S", nullptr}, {"股票查詢", "?", nullptr}});
    vSubClose(s);
    vSubOpen(s, "顯示");
    vChartMenusRows(s, {{"日週月分線切換", "C_F10", nullptr}, {"指標版面配置", "S_INS", nullptr}, {"指標視窗切換", "TAB", nullptr},
              {"技術指標選單", "INS", nullptr}, {"指標計算定義說明", "C_F1", nullptr}, {"線性對數刻度切換", "C_F8", nullptr},
              {"十字游標顯示開關", "BACKSPACE", nullptr}, {"指標/數值切換", "SPACE", nullptr}, {"除權還原圖", "/", nullptr},
              {"價位線顯示開關", "=", nullptr}});
    if (bMinute) vItem(s, "CA_=", "價位線小時刻度開關");
    vChartMenusRows(s, {{"游標比例尺", "~", nullptr}, {"右方刻度顯示切換", "\\", nullptr}, {"買賣參考點顯示", "A_Y", nullptr},
              {"選取K線左右範圍", "T", nullptr}, {"增加分析時段", "+", nullptr}, {"減少分析時段", "-", nullptr},
              {"增加上下範圍", "C_+", nullptr}, {"減少上下範圍", "C_-", nullptr}});
    vSubClose(s);
    vSubOpen(s, "工具");
    vMainLineMenus(s);
    vSubOpen(s, "K棒位置");
    vChartMenusRows(s, {{"K棒位置切換至高", "C_PGUP", nullptr}, {"K棒位置切換至低", "C_PGDN", nullptr},
              {"K棒位置切換至開", "S_PGUP", nullptr}, {"K棒位置切換至收", "S_PGDN", nullptr}});
    vSubClose(s);
    vSubOpen(s, "游標位置");
    vChartMenusRows(s, {{"游標向左移動", "LEFT", "←"}, {"游標向右移動", "RIGHT", "→"}, {"游標快速左移", "S_LEFT", "S_←"},
              {"游標快速右移", "S_RIGHT", "S_→"}, {"游標移到第一筆資料", "C_HOME", nullptr},
              {"游標移到最後筆資料", "C_END", nullptr}, {"K棒位置切換", "O", nullptr}});
    vSubClose(s);
    // Written well formed (a doubled quote after the name would break the markup).
    vSubOpen(s, "座標移動");
    vChartMenusRows(s, {{"座標向左移動", "CS_LEFT", "CS_←"}, {"座標向右移動", "CS_RIGHT", "CS_→"},
              {"座標快速左移", "C_LEFT", "C_←"}, {"座標快速右移", "C_RIGHT", "C_→"}});
    vSubClose(s);
    vSubClose(s);
    vSubOpen(s, "設定");
    N_Frame::vAppendLayoutMenu(s);
    s += "\n";
    vChartMenusRows(s, {{"指標參數設定", "F10", nullptr}, {"指標疊圖功能", "A_X", nullptr}});
    if (bMinute) {
        if (t.bOrdinary) vItem(s, "A_F10", "加入自選股");
        vItem(s, "A_L", "設定群組");
    } else {
        if (t.bOrdinary) vItem(s, "A_F10", "快速儲存自選股");
        vChartMenusRows(s, {{"設定群組版面", "A_L", nullptr}, {"選擇群組版面", "C_L", nullptr}});
    }
    vItem(s, "A_P", "特別開關設定");
    if (t.iLinkChannel >= 0) vItem(s, "HIDE_KEY_LF", "關閉連動視窗");
    else vItem(s, "HIDE_KEY_L0", "開啟連動視窗");
    vItem(s, "HIDE_MOUSE_ON_KCHART", t.bMouseOn ? "關閉滑鼠K線移動" : "開啟滑鼠K線移動");
    vSubClose(s);
    vSubOpen(s, "重要資訊");
    if (t.bOrdinary) vItem(s, "F11", "個股基本分析");
    vItem(s, "S_F11", "進階基本分析Web");
    if (t.bOrdinary) vItem(s, "A_F11", "個股新聞");
    vChartMenusRows(s, {{"產業總覽(加值)", "C_I", nullptr}, {"券商外資區間計算", "C_F3", nullptr},
              {"券商外資綜合顯示", "C_F11", nullptr}});
    vSubClose(s);
    vSubOpen(s, "進階功能");
    vChartMenusRows(s, {{"編修歷史資料", "C_F9", nullptr}, {"模擬K線", "A_F9", nullptr}});
    vItem(s, "HIDE_KEY_SWITCH_KBAR", t.bSimulatedBars ? "關閉模擬K線" : "開啟模擬K線");
    vItem(s, "A_=", "多日K線設定");
    if (!bMinute) vItem(s, "C_F6", "單股多時段技術分析");
    vChartMenusRows(s, {{"多股同列設定", "A_G", nullptr}, {"還原多股同列", "A_H", nullptr}, {"顯示比例設定", "A_I", nullptr}});
    if (bMinute) vItem(s, "A_O", "期貨電子盤切換");
    vSubClose(s);
    vSubOpen(s, "產品交流");
    vChartMenusRows(s, {{"線上教學", "HIDE_KEY_TEACHINGWEBSITE", nullptr}, {"產品交流FB", "HIDE_KEY_TARNFBWEBSITE", nullptr},
              {"投資筆記", "HIDE_KEY_INVEST_NOTE", nullptr}});
    vSubClose(s);
    return s + "</Menu>";
}

// A data-source submenu row: "    <Item Return='K' HotKey='K'>label</Item>".
void vSourceRows(std::string& s, std::initializer_list<std::pair<const char*, const char*>> rows) {
    for (const auto& [pszLabel, pszKey] : rows)
        s += std::string("    <Item Return='") + pszKey + "' HotKey='" + (bHidden(pszKey) ? "" : pszKey) + "'>" +
             pszLabel + "</Item>\n";
}

int K_ChartMenus(const char* pszName) { return iKeyNameToCodeSafe(pszName); }

}  // namespace

std::string sDayMainMenuText(const T_ChartMenuState& t) { return sMainMenu(t, false); }
std::string sMinuteMainMenuText(const T_ChartMenuState& t) { return sMainMenu(t, true); }

std::string sDataSourceMenuText(int iKey, bool bWithTrendSeries) {
    if (iKey == 0) return std::string();
    std::string s = "<Menu>\n";
    if (iKey == K_ChartMenus("A_A"))
        vSourceRows(s, {{"當沖量", "A_B"},
                        {"當沖率", "A_C"},
                        {"資餘量", "A_K"},
                        {"券餘量", "A_M"},
                        {"資沖量", "HIDE_KEY_OFFSET_BAR"},
                        {"資沖率", "HIDE_KEY_OFFSETR_BAR"},
                        {"券資比", "HIDE_KEY_CS_RTO"},
                        {"融券量", "HIDE_KEY_SHEET"},
                        {"融券率", "HIDE_KEY_SHEETR"},
                        {"券增量", "HIDE_KEY_SADD"},
                        {"券增率", "HIDE_KEY_SADDR"},
                        {"券餘率", "HIDE_KEY_SREMR"},
                        {"融資量", "HIDE_KEY_CASH"},
                        {"融資率", "HIDE_KEY_CASHR"},
                        {"資增量", "HIDE_KEY_MADD"},
                        {"資增率", "HIDE_KEY_MADDR"},
                        {"資餘率", "HIDE_KEY_MREMR"},
                        {"借餘額", "HIDE_KEY_OI_BORROW_STOCK_REMAIN"},
                        {"借增減", "HIDE_KEY_OI_BORROW_STOCK_SADD"}});
    else if (iKey == K_ChartMenus("A_Q"))
        vSourceRows(s, {{"法人買賣超", "C_D"},
                        {"外資買賣超", "C_E"},
                        {"投信買賣超", "C_F"},
                        {"自營商買賣超", "C_G"},
                        {"法人買賣累計", "C_W"},
                        {"外資買賣累計", "C_X"},
                        {"投信買賣累計", "C_Y"},
                        {"自營商買賣累計", "C_Z"}});
    else if (iKey == K_ChartMenus("A_V"))
        vSourceRows(s, {{"進出", "C_J"}, {"買賣超", "C_K"}, {"庫存量", "C_O"}, {"買賣家", "HIDE_KEY_BKD_BUY_SELL"}});
    else if (iKey == K_ChartMenus("A_W"))
        vSourceRows(s, {{"外資尚可投資率", "HIDE_KEY_INVR"},
                        {"外資尚可投資張數", "HIDE_KEY_HOLDV"},
                        {"外資持有張數", "HIDE_KEY_HOLDT"}});
    else if (iKey == K_ChartMenus("HIDE_KEY_LSTORE_M"))
        vSourceRows(s, {{"集保庫存", "HIDE_KEY_LSTORE"}, {"集保庫存增減", "HIDE_KEY_LSTORES"}});
    else if (bWithTrendSeries && iKey == K_ChartMenus("CA_F"))
        vSourceRows(s, {{"丙式趨勢", "HIDE_KEY_QE_FUTURETREND"}, {"丙式引力", "HIDE_KEY_QE_GRAVITY"}});
    else
        return std::string();
    return s + "</Menu>";
}

std::string sTekScreenMenuText(const T_ScreenMenuState& t) {
    std::string s = "<Menu>\n";
    vItem(s, "ESC", "返回");
    vSubOpen(s, "選擇群組版面", "C_L", "C_L");
    static const char* const kRecall[10] = {"C_1", "C_2", "C_3", "C_4", "C_5", "C_6", "C_7", "C_8", "C_9", "C_0"};
    for (size_t i = 0; i < t.vGroupNames.size() && i < 10; ++i) vItem(s, kRecall[i], t.vGroupNames[i]);
    vSubClose(s);
    vSubOpen(s, "劃線作業", "]");
    vSubOpen(s, "直線");
    vChartMenusRows(s, {{"定點畫線", "ENTER", nullptr}, {"該點水平線", "CA_J", nullptr}, {"價位水平線", "CA_U", nullptr},
              {"平行線", ",", nullptr}, {"多組平行線", "CA_T", nullptr}, {"刪除", "DEL", nullptr}});
    vSubClose(s);
    vSubOpen(s, "其他線型");
    vChartMenusRows(s, {{"畫線段", "CA_K", nullptr}, {"畫圓形", "CA_O", nullptr}, {"畫橢圓形", "CA_N", nullptr},
              {"畫弧線", "CA_P", nullptr}, {"畫箱型", "CA_V", nullptr}, {"畫箱型%", "CA_W", nullptr},
              {"刪除", "CA_Q", nullptr}});
    vSubClose(s);
    vSubOpen(s, "標記文數字");
    vChartMenusRows(s, {{"標記數字(上方)", "CA_L", nullptr}, {"標記數字(下方)", "CA_M", nullptr}, {"標記文字", "CA_C", nullptr},
              {"刪除", "CA_Q", nullptr}});
    vSubClose(s);
    vSubOpen(s, "黃金分割線");
    vChartMenusRows(s, {{"黃金左右分割線", "CS_4", "CS_$"}, {"黃金箱型分割線", "$", nullptr}, {"黃金分割延伸線", "^", nullptr},
              {"移動黃金分割線", "CA_E", nullptr}, {"刪除", "C_BACKSPACE", "C_←"}});
    vSubClose(s);
    vLineToolRows(s);
    vSubClose(s);
    vChartMenusRows(s, {{"K棒位置切換", "O", nullptr}, {"最後一根K線", "C_END", nullptr}, {"十字游標開關", "BACKSPACE", "←"},
              {"技術指標選單", "INS", nullptr}, {"指標參數設定", "F10", nullptr}, {"日週月分線切換", "C_F10", nullptr},
              {"增減視窗", "S_INS", nullptr}, {"指標視窗切換", "TAB", nullptr}, {"快速儲存自選股", "A_F10", nullptr},
              {"游標比例尺", "~", nullptr}, {"查詢個股", "?", nullptr}, {"指標/數值切換", "SPACE", nullptr},
              {"除權還原圖", "/", nullptr}, {"價位線顯示開關", "=", nullptr}});
    if (t.iStoredLinkChannel >= 0) vItem(s, "HIDE_KEY_LF", "關閉連動視窗");
    else vItem(s, "HIDE_KEY_L0", "開啟連動視窗");
    vItem(s, "HIDE_KEY_TEK_DEVIDE", t.bDivUse ? "關閉除權還原" : "開啟除權還原");
    vItem(s, "HIDE_MOUSE_ON_KCHART", t.bMouseOn ? "關閉滑鼠K線移動" : "開啟滑鼠K線移動");
    vChartMenusRows(s, {{"右方刻度顯示切換", "\\", nullptr}, {"半對數座標切換", "C_F8", nullptr}, {"F1 索引鍵 ", "F1", nullptr}});
    vSubOpen(s, "設定群組版面", "A_L", "A_L");
    static const char* const kStore[10] = {"HIDE_KEY_A1", "HIDE_KEY_A2", "HIDE_KEY_A3", "HIDE_KEY_A4", "HIDE_KEY_A5",
                                           "HIDE_KEY_A6", "HIDE_KEY_A7", "HIDE_KEY_A8", "HIDE_KEY_A9", "HIDE_KEY_A0"};
    for (size_t i = 0; i < t.vGroupNames.size() && i < 10; ++i) vItem(s, kStore[i], t.vGroupNames[i]);
    vSubClose(s);
    vChartMenusRows(s, {{"大盤走勢", "F2", nullptr},       {"日線技術分析", "F8", nullptr},     {"分線技術分析", "F9", nullptr},
              {"自選股報價", "F3", nullptr},     {"券商資券區間計算", "C_F3", nullptr}, {"國際重要指數", "C_R", nullptr},
              {"基本面分析", "F11", nullptr},    {"進階基本面分析", "S_F11", nullptr}, {"九/十九大類股走勢", "F5", nullptr},
              {"個股新聞查詢", "A_F11", nullptr}, {"指標計算定義說明", "C_F1", nullptr}, {"分價量表", "C_F5", nullptr},
              {"顯示比例設定", "A_I", nullptr},  {"多股同列設定", "A_G", nullptr},   {"還原多股同列", "A_H", nullptr},
              {"指標疊圖功能", "A_X", nullptr},  {"增加分析時段", "+", nullptr},     {"減少分析時段", "-", nullptr},
              {"增加上下範圍", "C_+", nullptr},  {"減少上下範圍", "C_-", nullptr}});
    return s + "</Menu>";
}

std::string sTekLineMenuText() {
    std::string s = "<Menu>\n";
    s += "<Item SubMenu='直線'>\n";
    vChartMenusRows(s, {{"定點畫線", "ENTER", nullptr}, {"該點水平線", "CA_J", nullptr}, {"價位水平線", "CA_U", nullptr},
              {"平行線", ",", nullptr}, {"多組平行線", "CA_T", nullptr}, {"刪除", "DEL", nullptr}});
    vSubClose(s);
    s += "<Item SubMenu='其他線形'>\n";
    vChartMenusRows(s, {{"畫線段", "CA_K", nullptr}, {"畫圓形", "CA_O", nullptr}, {"畫橢圓形", "CA_N", nullptr},
              {"畫弧形", "CA_P", nullptr}, {"畫箱型", "CA_V", nullptr}, {"畫箱型%", "CA_W", nullptr},
              {"刪除", "CA_Q", nullptr}});
    vSubClose(s);
    s += "<Item SubMenu='標記文數字'>\n";
    vChartMenusRows(s, {{"標記數字(上方)", "CA_L", nullptr}, {"標記數字(下方)", "CA_M", nullptr}, {"標記文字", "CA_C", nullptr},
              {"刪除", "CA_Q", nullptr}});
    vSubClose(s);
    s += "<Item SubMenu='黃金分割線'>\n";
    vChartMenusRows(s, {{"黃金左右分割線", "CS_4", "CS_$"}, {"黃金箱型分割線", "$", nullptr}, {"黃金分割延伸線", "^", nullptr},
              {"移動黃金分割線", "CA_E", nullptr}, {"刪除", "C_BACKSPACE", "C_←"}});
    vSubClose(s);
    s += "<Item SubMenu='1/2分割線'>\n";
    vChartMenusRows(s, {{"1/2分割線", "HIDE_KEY_HALF_ADD", "CA_H"}, {"刪除", "HIDE_KEY_HALF_DEL", "CA_D"}});
    vSubClose(s);
    s += "<Item SubMenu='費波南西係數'>\n";
    vChartMenusRows(s, {{"費波南西向右", "CA_R", nullptr}, {"費波南西向左", "CA_B", nullptr}, {"刪除", "CA_Q", nullptr}});
    vSubClose(s);
    s += "<Item SubMenu='甘氏線'>\n";
    vChartMenusRows(s, {{"上升甘氏線", ";", nullptr}, {"下降甘氏線", "'", nullptr}, {"刪除", "S_DEL", nullptr}});
    vSubClose(s);
    vSubOpen(s, "更改顏色");
    vChartMenusRows(s, {{"直線", "HIDE_KEY_LineColor", nullptr}, {"其他線形", "HIDE_KEY_OtherColor", nullptr},
              {"費波南西係數", "HIDE_KEY_OtherColor", nullptr}, {"甘氏線", "HIDE_KEY_GannColor", nullptr}});
    vSubClose(s);
    vItem(s, "[", "趨勢線警示");
    return s + "</Menu>";
}

int iRunChartMenu(const std::string& sText, int iPlacement, int iRows) {
    N_PopMenu::T_PopMenuCall call(sText);
    return call.bRun(iPlacement, iRows, nullptr) ? call.m_iKeyCode : 0;
}

std::vector<std::string> vSettingGroupNames() {
    std::vector<std::string> v;
    try {
        N_DialogBoxes::C_UserPortfolioMeun m(11, "技術分析自訂版面群組", "技術分析設定名稱", "群組版面");
        for (int i = 0; i < 10; ++i) v.push_back(m.sGetName(i));
    } catch (...) {
        v.clear();
    }
    return v;
}

void vLoadLinkChannel(int& iChannel) {
    C_DataSet ds;
    if (!C_ScreenSetting::bLoadSetting(ds)) return;
    C_DataSetTable* t = ds.pFindTable("連動機制");
    if (!t) return;
    for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r)
        if (r.tGetCell("名稱").sGetString() == "連動") {
            const int v = static_cast<int>(r.tGetCell("Data").lGetInt32());
            iChannel = v < -1 || v > 9 ? 0 : v;
        }
}

std::string sPeriodMenuText(const char* pszLastTitle) {
    std::string s = "<Menu>\n";
    const char* aItems[][2] = {{"A_1", "顯示  日線"}, {"A_2", "顯示  週線"}, {"A_3", "顯示  月線"}, {"A_4", "顯示 5分線"},
                               {"A_5", "顯示10分線"}, {"A_6", "顯示15分線"}, {"A_7", "顯示20分線"}, {"A_8", "顯示30分線"},
                               {"A_9", "顯示45分線"}, {"A_0", "顯示60分線"}, {"A_-", "顯示90分線"}, {"A_=", "顯示  1分線"}};
    for (const auto& a : aItems)
        s += std::string("    <Item Return='") + a[0] + "' HotKey='" + a[0] + "'>" + a[1] + "</Item>\n";
    return s + "    <Item Return='HIDE_KEY_A1' HotKey=''>" + pszLastTitle + "</Item>\n</Menu>";
}

int iAskNumber(const std::string& sTitle, int iMaxDigits) {
    const int F = iGetFontSize();
    const int w = std::max(static_cast<int>(sTitle.size()) * 7, (iMaxDigits + 2) * F / 2) + 2 * F;
    const int h = 2 * F + 14 + F;
    const T_CentredWindow win(w, h);
    const int x1 = win.x1, y1 = win.y1, x2 = win.x2, y2 = win.y2;
    N_Frame::vDrawBoxWithFill(x1, y1, x2, y2, 1, true);
    vTextOutSize(x1 + F / 2, y1 + 5, sTitle, 15, 14);
    std::string sDigits;
    auto field = [&] {
        vSetFillStyle(1, 0, 0, 0);
        vDrawBar(x1 + F / 2, y1 + F + 8, x2 - F / 2, y1 + 2 * F + 8);
        vTextOut(x1 + F / 2 + 2, y1 + F + 8, sDigits, 14);
    };
    field();
    int iResult = -1;
    for (bool bDone = false; !bDone;) {
        const int k = iWaitKey();
        if (k >= '0' && k <= '9') {
            if (static_cast<int>(sDigits.size()) < iMaxDigits) sDigits += static_cast<char>(k);
            field();
        } else if (k == KEY_BACKSPACE) {
            if (!sDigits.empty()) sDigits.pop_back();
            field();
        } else if (k == KEY_ENTER) {
            const int n = sDigits.empty() ? 0 : std::atoi(sDigits.c_str());
            iResult = n == 0 ? 1 : n;
            bDone = true;
        } else if (k == KEY_ESC) {
            bDone = true;
        } else if (k == KEY_CLOSING) {
            iResult = kAskNumberClosing;
            bDone = true;
        } else if (k == KEY_REDRAW) {
            iResult = kAskNumberRedraw;
            bDone = true;
        }
    }
    win.vRestore();
    return iResult;
}
