#pragma once
// The lists behind the chart screens' commodity menus: the product search
// menu's categories, the international indexes in their Mapping.TBL order
// and their popup menu text.
#include "gui/TextSearchDialog.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class C_SHUTTLE;
struct T_NameID;

struct T_ProductMenu {
    std::vector<T_SearchItem> vKinds;
    std::vector<std::vector<T_SearchItem>> vItems;
};
// 證期商品, 分類指數, 國際指數, 國際金融, 國際個股, 原物料 from the name table,
// the navigator and the kernels (a kernel that is absent adds nothing).
T_ProductMenu tBuildProductMenu(C_SHUTTLE& rNavigator);
// The records of "國際指數" and "國際外匯", in Mapping.TBL's order when it gives one.
std::vector<T_NameID> vIntlIndexRecords();
// The popup menu of records: "%d,%s" returns, the commodity names as labels
// (records without a resolved name left out), names escaped for the markup.
std::string sIntlIndexMenuText(const std::vector<T_NameID>& vRecords, const std::vector<std::string>& vNames);

// The international market map of the daily data ("id,text" -> label; the
// stock markets, or the raw materials); null restores the daily data's.
using F_IntlMarketMap = std::function<void(std::map<std::string, std::string>&, bool bStocks)>;
void vSetIntlMarketMapSource(F_IntlMarketMap fn);

// Runs the search menu: true with the chosen category title and key text.
using F_RunProductMenu = std::function<bool(const T_ProductMenu&, std::string& sTitle, std::string& sKey)>;
// Null restores the search dialog.
void vSetProductMenuRunner(F_RunProductMenu fn);
bool bRunProductMenu(const T_ProductMenu& t, std::string& sTitle, std::string& sKey);
