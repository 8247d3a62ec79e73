#pragma once
// The commodity chooser of the text export: every commodity of a market
// kind under its category in the text-search menu; the chosen entry's key
// text comes back for the entry to build its commodity from.
#include <string>
#include <vector>

struct T_SearchItem;

namespace N_TextExport {

// The category entry and the commodity entries of a kind; false for a kind
// whose list is not offered (traced). A missing name table gives an empty list.
bool bBuildChooserEntries(int iKind, T_SearchItem& tCategory,
                          std::vector<T_SearchItem>& vItems);
// The shown code of a name-table row: index rows ("10…", "40…") as stored,
// else the "." form, else the letter form undone.
std::string sChooserShownCode(const std::string& sCode);
// The kind of the chosen category with its entry's key text in sCode, or -1
// (cancelled, no valid commodity, a kind without a list).
int iChooseCommodity(int iKind, std::string& sCode);

}  // namespace N_TextExport
