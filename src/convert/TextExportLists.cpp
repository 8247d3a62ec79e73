#include "convert/TextExportLists.h"

#include "gui/TextSearchDialog2.h"
#include "kernel/Commodity.h"
#include "kernel/CommoditySet.h"

#include <cstdio>

namespace N_TextExport {

std::vector<C_Commodity> vCollectFuturesKind(int iKind) {
    std::vector<C_Commodity> v;
    C_CommoditySet set;
    if (!set.bCollect(v, iKind)) v.clear();
    return v;
}

T_SearchItem tChooserEntry(const std::string& sCode, const std::string& sName, const std::string& sKeyText) {
    char buf[128];
    std::snprintf(buf, sizeof buf, " %-6s %s", sCode.c_str(), sName.c_str());
    T_SearchItem t;
    t.sUpperCode(buf, sKeyText, 14);
    return t;
}

}  // namespace N_TextExport
