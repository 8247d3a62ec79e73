#include "frame/HelpMenus.h"

#include "frame/MainMenu.h"

namespace N_Frame {

void vAppendHelpMenuRows(std::string& s, std::span<const T_HelpMenuRow> vRows) {
    for (const T_HelpMenuRow& r : vRows) {
        s += r.pszLead ? r.pszLead : "";
        if (!r.pszReturn) {
            s += "<Item Set='分隔線' />";
            continue;
        }
        s += "<Item Return='";
        s += r.pszReturn;
        s += "'";
        s += r.pszGap ? r.pszGap : "";
        s += "HotKey='";
        s += r.pszHotKey ? r.pszHotKey : r.pszReturn;
        s += "'>";
        s += r.pszText ? r.pszText : "";
        s += "</Item>";
    }
}

std::string sHelpMenuText(std::span<const T_HelpMenuRow> vRows, bool bLayout) {
    std::string s = "<Menu>";
    vAppendHelpMenuRows(s, vRows);
    if (bLayout) vAppendLayoutMenu(s);
    s += "</Menu>";
    return s;
}

}  // namespace N_Frame
