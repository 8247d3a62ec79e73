#include "frame/HelpMenus.h"

#include "frame/MainMenu.h"

namespace N_Frame {

namespace {

void vAppendAttribute(std::string& s, const char* pszGap, const char* pszName, const char* pszValue) {
    s += pszGap ? pszGap : "";
    s += pszName;
    s += "='";
    s += pszValue;
    s += "'";
}

// An item: its two attributes in the row's order, then its text.
void vAppendItem(std::string& s, const T_HelpMenuRow& r, bool bHotKeyFirst) {
    const char* pszHotKey = r.pszHotKey ? r.pszHotKey : r.pszReturn;
    s += "<Item";
    vAppendAttribute(s, " ", bHotKeyFirst ? "HotKey" : "Return", bHotKeyFirst ? pszHotKey : r.pszReturn);
    vAppendAttribute(s, r.pszGap, bHotKeyFirst ? "Return" : "HotKey", bHotKeyFirst ? r.pszReturn : pszHotKey);
    s += r.pszClose ? r.pszClose : "";
    s += ">";
    s += r.pszText ? r.pszText : "";
    s += "</Item>";
}

void vAppendRow(std::string& s, const T_HelpMenuRow& r, unsigned uFlags) {
    using E = E_HelpMenuRow;
    const E eKind = (r.eKind == E::Item || r.eKind == E::ItemHotKeyFirst) && !r.pszReturn ? E::Separator : r.eKind;
    s += r.pszLead ? r.pszLead : "";
    switch (eKind) {
    case E::Separator: s += "<Item Set='分隔線' />"; break;
    case E::SeparatorShut: s += "<Item Set='分隔線'/>"; break;
    case E::SeparatorPair: s += "<Item Set='分隔線'></Item>"; break;
    case E::EndSubMenu: s += "</Item>"; break;
    case E::EndNamedMenu: s += "</Menu>"; break;
    case E::EndTextMenu: s += "</SubMenu>"; break;
    case E::TextMenu:
        s += "<SubMenu Text='";
        s += r.pszText ? r.pszText : "";
        s += "'>";
        break;
    case E::Layout: vAppendLayoutMenu(s); break;
    case E::Rows: vAppendHelpMenuRows(s, {r.pRows, r.nRows}, uFlags); break;
    case E::NamedMenu:
        s += "<Menu Name='";
        s += r.pszText ? r.pszText : "";
        s += "'";
        if (r.pszHotKey) vAppendAttribute(s, r.pszGap, "HotKey", r.pszHotKey);
        s += ">";
        break;
    case E::SubMenu:
        s += "<Item SubMenu='";
        s += r.pszText ? r.pszText : "";
        s += "'";
        if (r.pszHotKey) vAppendAttribute(s, r.pszGap, "HotKey", r.pszHotKey);
        if (r.pszReturn) vAppendAttribute(s, r.pszGap, "Return", r.pszReturn);
        s += ">";
        break;
    case E::Title:
        s += "<Item Set='標題'";
        s += r.pszGap ? r.pszGap : "";
        s += r.pszHotKey ? r.pszHotKey : "";
        s += ">";
        s += r.pszText ? r.pszText : "";
        s += "</Item>";
        break;
    case E::ItemHotKeyFirst: vAppendItem(s, r, true); break;
    case E::Item: vAppendItem(s, r, false); break;
    }
    s += r.pszTail ? r.pszTail : "";
}

}  // namespace

void vAppendHelpMenuRows(std::string& s, std::span<const T_HelpMenuRow> vRows, unsigned uFlags) {
    for (const T_HelpMenuRow& r : vRows)
        if (!r.uWhen || (r.uWhen & uFlags)) vAppendRow(s, r, uFlags);
}

std::string sHelpMenuText(std::span<const T_HelpMenuRow> vRows, bool bLayout, unsigned uFlags) {
    std::string s = "<Menu>";
    vAppendHelpMenuRows(s, vRows, uFlags);
    if (bLayout) vAppendLayoutMenu(s);
    s += "</Menu>";
    return s;
}

}  // namespace N_Frame
