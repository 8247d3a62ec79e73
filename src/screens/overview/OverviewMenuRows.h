#pragma once
// The help-menu rows the indexes board and the international quotes share:
// rows without a lead, a tab before the hot key.
#include "frame/HelpMenus.h"

namespace N_OverviewMenus {

constexpr N_Frame::T_HelpMenuRow oRow(const char* pszReturn, const char* pszText, const char* pszHotKey = nullptr) {
    return {pszReturn, pszHotKey, pszText, "", "\t"};
}

// The full menus' first sub-menu.
inline constexpr N_Frame::T_HelpMenuRow kMainScreens[] = {
    N_Frame::oHelpSubMenu("主畫面"),
    oRow("ESC", "返回"),
    oRow("ENTER", "個股走勢圖"),
    oRow("F2", "大盤走勢"),
    oRow("F5", "九/十九大類股走勢"),
    oRow("F6", "大盤分時明細"),
    oRow("F7", "潮汐分析"),
    oRow("F8", "日線技術分析"),
    oRow("F9", "分線技術分析"),
    N_Frame::oHelpEndSubMenu(),
};

// In the full menus' 設定 sub-menu: the layout scenarios, then the font, the
// strips and the column moves.
inline constexpr N_Frame::T_HelpMenuRow kSettingRows[] = {
    N_Frame::kHelpLayoutMenu,
    oRow("U", "報價字型設定"),
    oRow("L", "指數及新聞列切換"),
    oRow("C_LEFT", "報價項目向左移動", "C_←"),
    oRow("C_RIGHT", "報價項目向右移動", "C_→"),
};

// The short menus' first rows.
inline constexpr N_Frame::T_HelpMenuRow kShortHead[] = {
    oRow("ESC", "返回"),
    oRow("F2", "大盤走勢"),
    oRow("F3", "自選股票報價"),
    oRow("F4", "上市股票報價"),
    oRow("F5", "九/十九大類股走勢"),
    oRow("F6", "大盤分時明細"),
    oRow("F7", "潮汐分析圖"),
};

// The full menus' last two sub-menus.
inline constexpr N_Frame::T_HelpMenuRow kAddedValueAndProducts[] = {
    N_Frame::oHelpSubMenu("加值"),
    oRow("C_I", "產業總覽"),
    N_Frame::oHelpEndSubMenu(),
    N_Frame::oHelpSubMenu("產品交流"),
    oRow("HIDE_KEY_TEACHINGWEBSITE", "線上教學", ""),
    oRow("HIDE_KEY_TARNFBWEBSITE", "產品交流FB", ""),
    oRow("HIDE_KEY_INVEST_NOTE", "投資筆記", ""),
    N_Frame::oHelpEndSubMenu(),
};

}  // namespace N_OverviewMenus
