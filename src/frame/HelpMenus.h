#pragma once
// The key-help menus of the screens (F1 and the right mouse button): each
// screen keeps its rows as a table of its own and builds the menu text
// through here, so that every menu has the same form.
#include <cstddef>
#include <span>
#include <string>

namespace N_Frame {

enum class E_HelpMenuRow : unsigned char {
    Item,             // <Item Return='R' HotKey='H'>text</Item>
    ItemHotKeyFirst,  // <Item HotKey='H' Return='R'>text</Item>
    Separator,        // <Item Set='分隔線' />
    SeparatorShut,    // <Item Set='分隔線'/>
    SeparatorPair,    // <Item Set='分隔線'></Item>
    SubMenu,          // <Item SubMenu='text' HotKey='H' Return='R'>, each attribute when given
    EndSubMenu,       // </Item>
    Title,            // <Item Set='標題' COLOUR>text</Item>, the colour attribute in pszHotKey
    NamedMenu,        // <Menu Name='text' HotKey='H'>, the HotKey when given
    EndNamedMenu,     // </Menu>
    TextMenu,         // <SubMenu Text='text'>
    EndTextMenu,      // </SubMenu>
    Layout,           // the layout-scenario sub-menu, where it stands among the rows
    Rows,             // the rows of another table (pRows, nRows), where it stands
};

// One row of a help menu. An Item without a Return is the separator line.
struct T_HelpMenuRow {
    const char* pszReturn = nullptr;
    const char* pszHotKey = nullptr;  // the Return's name when null
    const char* pszText = nullptr;
    const char* pszLead = "\t";       // what stands before the row
    const char* pszGap = "\t";        // before each attribute after the first
    unsigned uWhen = 0;               // shown only while one of these flags is on; 0: always
    E_HelpMenuRow eKind = E_HelpMenuRow::Item;
    const char* pszTail = "";         // what follows the row
    const char* pszClose = "";        // an item's: between its last attribute and the ">"
    const T_HelpMenuRow* pRows = nullptr;  // a Rows row's table
    unsigned nRows = 0;
};

// The separator line of a help menu.
inline constexpr T_HelpMenuRow kHelpMenuSeparator{};

constexpr T_HelpMenuRow oHelpSeparator(const char* pszLead = "\t", E_HelpMenuRow eSpelling = E_HelpMenuRow::Separator,
                                       unsigned uWhen = 0, const char* pszTail = "") {
    return {nullptr, nullptr, nullptr, pszLead, "", uWhen, eSpelling, pszTail};
}
// A sub-menu's head: its HotKey and Return attributes stand only when given.
constexpr T_HelpMenuRow oHelpSubMenu(const char* pszName, const char* pszLead = "", const char* pszHotKey = "",
                                     const char* pszReturn = nullptr, unsigned uWhen = 0, const char* pszTail = "") {
    return {pszReturn, pszHotKey, pszName, pszLead, "\t", uWhen, E_HelpMenuRow::SubMenu, pszTail};
}
constexpr T_HelpMenuRow oHelpEndSubMenu(const char* pszLead = "", unsigned uWhen = 0, const char* pszTail = "") {
    return {nullptr, nullptr, nullptr, pszLead, "", uWhen, E_HelpMenuRow::EndSubMenu, pszTail};
}
constexpr T_HelpMenuRow oHelpNamedMenu(const char* pszName, const char* pszHotKey = nullptr, const char* pszLead = "\t") {
    return {nullptr, pszHotKey, pszName, pszLead, "\t", 0, E_HelpMenuRow::NamedMenu, ""};
}
constexpr T_HelpMenuRow oHelpEndNamedMenu(const char* pszLead = "\t") {
    return {nullptr, nullptr, nullptr, pszLead, "", 0, E_HelpMenuRow::EndNamedMenu, ""};
}
constexpr T_HelpMenuRow oHelpTextMenu(const char* pszName, unsigned uWhen = 0) {
    return {nullptr, nullptr, pszName, "", "", uWhen, E_HelpMenuRow::TextMenu, ""};
}
inline constexpr T_HelpMenuRow kHelpEndTextMenu{nullptr, nullptr, nullptr, "", "", 0, E_HelpMenuRow::EndTextMenu, ""};
// The rows of a table that several menus share, standing as one row.
template <size_t N>
constexpr T_HelpMenuRow oHelpRows(const T_HelpMenuRow (&aRows)[N], unsigned uWhen = 0) {
    return {nullptr, nullptr, nullptr, "", "", uWhen, E_HelpMenuRow::Rows, "", "", aRows, unsigned(N)};
}
inline constexpr T_HelpMenuRow kHelpLayoutMenu{nullptr, nullptr, nullptr, "", "", 0, E_HelpMenuRow::Layout, ""};
constexpr T_HelpMenuRow oHelpTitle(const char* pszText, const char* pszColour, const char* pszLead = "\t",
                                   const char* pszGap = " ", unsigned uWhen = 0) {
    return {nullptr, pszColour, pszText, pszLead, pszGap, uWhen, E_HelpMenuRow::Title, ""};
}

// Appends the rows' items to a menu text being built, those with a uWhen
// only while one of its flags is among uFlags. With bEscape the rows' texts,
// names, returns and hot keys are written with their markup characters
// (& < > ' ") as entities (user names, the apostrophe key); the leads, gaps,
// tails and a title's colour attribute always as given.
void vAppendHelpMenuRows(std::string& sText, std::span<const T_HelpMenuRow> vRows, unsigned uFlags = 0,
                         bool bEscape = false);
// "<Menu>", the rows, the layout-scenario sub-menu when bLayout, "</Menu>".
std::string sHelpMenuText(std::span<const T_HelpMenuRow> vRows, bool bLayout, unsigned uFlags = 0,
                          bool bEscape = false);

}  // namespace N_Frame
