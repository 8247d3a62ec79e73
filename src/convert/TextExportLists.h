#pragma once
// The commodity lists of the text export's futures kinds: what the chooser
// offers and what an all-commodity export writes, from the futures kernels.
#include <string>
#include <vector>

class C_Commodity;
struct T_SearchItem;

namespace N_TextExport {

struct T_ExportCommodity;

// The contracts the futures kernels hold for kind 3 (摩根台指) or 4 (台指期貨),
// in the collector's order; empty without those kernels.
std::vector<C_Commodity> vCollectFuturesKind(int iKind);
// The chooser's entry of a commodity: " %-6s %s" of code and name, the key
// text, colour 14.
T_SearchItem tChooserEntry(const std::string& sCode, const std::string& sName, const std::string& sKeyText);

}  // namespace N_TextExport
