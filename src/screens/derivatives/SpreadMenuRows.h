#pragma once
// The help-menu rows of the spread quote and spread tick screens: a row a
// line, the first after the menu's head; the items a tab in.
#include "frame/HelpMenus.h"

namespace N_SpreadMenus {

using N_Frame::T_HelpMenuRow;

constexpr T_HelpMenuRow oItem(const char* pszReturn, const char* pszText, const char* pszHotKey = nullptr, unsigned uWhen = 0,
                              const char* pszLead = "\t") {
    return {pszReturn, pszHotKey, pszText, pszLead, "\t\t", uWhen, N_Frame::E_HelpMenuRow::Item, "\n"};
}
constexpr T_HelpMenuRow oSub(const char* pszName, const char* pszLead = "", unsigned uWhen = 0) {
    return N_Frame::oHelpSubMenu(pszName, pszLead, "", nullptr, uWhen, "\n");
}
constexpr T_HelpMenuRow oEnd(unsigned uWhen) { return N_Frame::oHelpEndSubMenu("", uWhen, "\n"); }
inline constexpr T_HelpMenuRow kEnd = oEnd(0);

// The full menus' last sub-menu.
inline constexpr T_HelpMenuRow kProductsMenu[] = {
    oSub("產品交流"),
    oItem("HIDE_KEY_TEACHINGWEBSITE", "線上教學", ""),
    oItem("HIDE_KEY_TARNFBWEBSITE", "產品交流FB", ""),
    oItem("HIDE_KEY_INVEST_NOTE", "投資筆記", ""),
    kEnd,
};

}  // namespace N_SpreadMenus
