#pragma once
// The commodity lists of the text export's futures and international kinds:
// what the chooser offers and what an all-commodity export writes, from the
// futures kernels, the international finance kernel and the international
// daily data.
#include <map>
#include <string>
#include <vector>

class C_Commodity;
struct T_NameID;
struct T_SearchItem;

namespace N_TextExport {

struct T_ExportCommodity;

// The contracts the futures kernels hold for kind 3 (摩根台指) or 4 (台指期貨),
// in the collector's order; empty without those kernels.
std::vector<C_Commodity> vCollectFuturesKind(int iKind);
// The emerging-stock kernel's valid commodities in the kernel's order; empty
// without that kernel.
std::vector<C_Commodity> vEmergingCommodities();
// The chooser's entry of a commodity: " %-6s %s" of code and name, the key
// text, colour 14.
T_SearchItem tChooserEntry(const std::string& sCode, const std::string& sName, const std::string& sKeyText);

// The chooser's entries of the international stocks (12) or raw materials
// (13) from the market map ("id,text" -> name): keys of two parts only, shown
// as the name, a blank and the text up to its first ';', keyed "%d,%s" by the
// id and the whole text, colour 14, in display-text order (entries that show
// alike are all kept).
std::vector<T_SearchItem> vIntlChooserEntries(const std::map<std::string, std::string>& mMarket);
// The same from the program's international daily data.
std::vector<T_SearchItem> vIntlChooserEntriesOf(int iKind);
// The international finance kernel's keys that have a name, shown by it.
std::vector<T_SearchItem> vFinanceChooserEntries();

// The international index and exchange-rate records (those of "國際指數",
// then "國際外匯") in the symbol order of Mapping.TBL: the records named by
// a symbol, in that order, the others dropped; without the order (bOrder
// false) the kernel order stays and "找不到Mapping.TBL" is traced.
std::vector<T_NameID> vOrderIntlIndexRecords(const std::vector<T_NameID>& vRecords, bool bOrder,
                                             const std::vector<std::string>& vOrder);
// The same over the program's kernels and Mapping.TBL.
std::vector<T_NameID> vIntlIndexRecords();
// The chooser's entries of kind 11: each record whose commodity is valid and
// named, shown by that name, keyed "%d,%s" by the record's id and name.
std::vector<T_SearchItem> vIntlIndexChooserEntries();

// The all-commodity lists of kinds 10 (the international finance kernel's
// keys), 11 (the records above), 12 and 13 (the international codes);
// commodities that do not resolve are left out.
std::vector<T_ExportCommodity> vListIntlKind(int iKind);

}  // namespace N_TextExport
