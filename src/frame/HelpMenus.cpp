/*
 * Turns tables of help-menu rows into one markup string by appending to a caller's buffer.
 * sHelpMenuText opens the menu and passes the table to vAppendHelpMenuRows, which drops the rows
 * whose flags are off and hands the rest to vAppendRow. A row that stands for another table leads
 * back into vAppendHelpMenuRows with the same flags and escaping, so tables nest. Nothing here
 * matches opening rows with closing ones: the table must pair them itself.
 */
#include "frame/HelpMenus.h"

#include "foundation/XmlDocument.h"
#include "frame/MainMenu.h"

namespace N_Frame {

namespace {

// A row's text or attribute value, as entities where the menu asks for it.
// Big5 text goes through byte by byte: its lead bytes are 0x81-0xFE and its
// trail bytes 0x40-0x7E or 0xA1-0xFE, so neither is ever one of the markup
// characters (0x22, 0x26, 0x27, 0x3C, 0x3E).
void vAppendText(std::string& s, const char* psz, bool bEscape) {
    if (!psz) return;
    if (bEscape) s += C_XmlDocument::sEscapeText(psz, true);
    else s += psz;
}

// A null pszValue still writes the attribute, with an empty value, so a caller that wants it left
// out must test for null first. pszName is never escaped.
void vAppendAttribute(std::string& s, const char* pszGap, const char* pszName, const char* pszValue, bool bEscape) {
    s += pszGap ? pszGap : "";
    s += pszName;
    s += "='";
    vAppendText(s, pszValue, bEscape);
    s += "'";
}

// An item: its two attributes in the row's order, then its text.
void vAppendItem(std::string& s, const T_HelpMenuRow& r, bool bHotKeyFirst, bool bEscape) {
    // Only null falls back on the Return: pszReturn "A" with a null pszHotKey gives Return='A' and
    // HotKey='A', while an empty hot key stays empty.
    const char* pszHotKey = r.pszHotKey ? r.pszHotKey : r.pszReturn;
    s += "<Item";
    vAppendAttribute(s, " ", bHotKeyFirst ? "HotKey" : "Return", bHotKeyFirst ? pszHotKey : r.pszReturn, bEscape);
    vAppendAttribute(s, r.pszGap, bHotKeyFirst ? "Return" : "HotKey", bHotKeyFirst ? r.pszReturn : pszHotKey, bEscape);
    s += r.pszClose ? r.pszClose : "";
    s += ">";
    vAppendText(s, r.pszText, bEscape);
    s += "</Item>";
}

void vAppendRow(std::string& s, const T_HelpMenuRow& r, unsigned uFlags, bool bEscape) {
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
        vAppendText(s, r.pszText, bEscape);
        s += "'>";
        break;
    case E::Layout: vAppendLayoutMenu(s); break;
    // A table must not contain itself, directly or through another, or this recursion would not
    // end.
    case E::Rows: vAppendHelpMenuRows(s, {r.pRows, r.nRows}, uFlags, bEscape); break;
    case E::NamedMenu:
        s += "<Menu Name='";
        vAppendText(s, r.pszText, bEscape);
        s += "'";
        if (r.pszHotKey) vAppendAttribute(s, r.pszGap, "HotKey", r.pszHotKey, bEscape);
        s += ">";
        break;
    case E::SubMenu:
        s += "<Item SubMenu='";
        vAppendText(s, r.pszText, bEscape);
        s += "'";
        // Only null leaves the attribute out. The default hot key of oHelpSubMenu is an empty
        // string, so such a head carries HotKey=''.
        if (r.pszHotKey) vAppendAttribute(s, r.pszGap, "HotKey", r.pszHotKey, bEscape);
        if (r.pszReturn) vAppendAttribute(s, r.pszGap, "Return", r.pszReturn, bEscape);
        s += ">";
        break;
    case E::Title:
        s += "<Item Set='標題'";
        s += r.pszGap ? r.pszGap : "";
        s += r.pszHotKey ? r.pszHotKey : "";
        s += ">";
        vAppendText(s, r.pszText, bEscape);
        s += "</Item>";
        break;
    case E::ItemHotKeyFirst: vAppendItem(s, r, true, bEscape); break;
    case E::Item: vAppendItem(s, r, false, bEscape); break;
    }
    s += r.pszTail ? r.pszTail : "";
}

}  // namespace

void vAppendHelpMenuRows(std::string& s, std::span<const T_HelpMenuRow> vRows, unsigned uFlags, bool bEscape) {
    // One shared flag is enough: uWhen 6 shows with uFlags 2, as 6 & 2 is 2, but not with uFlags
    // 1.
    for (const T_HelpMenuRow& r : vRows)
        if (!r.uWhen || (r.uWhen & uFlags)) vAppendRow(s, r, uFlags, bEscape);
}

std::string sHelpMenuText(std::span<const T_HelpMenuRow> vRows, bool bLayout, unsigned uFlags, bool bEscape) {
    std::string s = "<Menu>";
    vAppendHelpMenuRows(s, vRows, uFlags, bEscape);
    if (bLayout) vAppendLayoutMenu(s);
    s += "</Menu>";
    return s;
}

}  // namespace N_Frame
