#pragma once
// The key-help menus of the screens (F1 and the right mouse button): each
// screen keeps its rows as a table of its own and builds the menu text
// through here, so that every menu has the same form.
#include <span>
#include <string>

namespace N_Frame {

// One row of a help menu. A row without a Return is the separator line.
struct T_HelpMenuRow {
    const char* pszReturn = nullptr;
    const char* pszHotKey = nullptr;  // the Return's name when null
    const char* pszText = nullptr;
    const char* pszLead = "\t";       // what stands before the row
    const char* pszGap = "\t";        // between its Return and its HotKey
};

// The separator line of a help menu.
inline constexpr T_HelpMenuRow kHelpMenuSeparator{};

// Appends the rows' items to a menu text being built.
void vAppendHelpMenuRows(std::string& sText, std::span<const T_HelpMenuRow> vRows);
// "<Menu>", the rows, the layout-scenario sub-menu when bLayout, "</Menu>".
std::string sHelpMenuText(std::span<const T_HelpMenuRow> vRows, bool bLayout);

}  // namespace N_Frame
