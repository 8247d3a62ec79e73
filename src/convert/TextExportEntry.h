#pragma once
// The text export entry of the system utilities: a dialogue of popup menus
// (data, market, scope), the commodity or user list, the days, then the
// exporter of the chosen data; the result shows in the status box.
#include <functional>
#include <string>
#include <vector>

class C_Commodity;
struct T_StockInfoKeys;

namespace N_TextExport {

struct T_ExportCommodity;

// The data menu: 0-7, or 27 for 離開 and a cancel.
int iChooseExportData();
// The scope menu: 0 all, 1 single, or 27.
int iChooseExportScope();
// The market menu of a data item (the kind code), 27 to leave; item 7 has none.
int iChooseExportMarket(int iItem);
// Runs until the data menu is left; 27.
int iRunTextExport();

// The representative commodity of an all-commodity export (its history
// bounds the dates): "1000", "4000", "7000", "9000", or "2330" for item 6.
const char* pszRepresentativeCode(int iItem, int iKind);
// The list file of user list n: "USERSTK.DAT" with its K replaced by n's digit.
std::string sUserListFileName(int iList);
// What the exporters need of a commodity built from a code.
T_ExportCommodity tExportCommodityOf(C_Commodity& rCommodity, int iKind);
// Makes a status text fit the 20-byte status box, cut on a Big5 character.
std::string sFitStatusText(const std::string& sText);
// A text in the status box, fitted (through the hooks' status when set).
void vShowTextExportStatus(const std::string& sText);

// The seams of the dialogue (null or empty restores the program's own):
// the commodity chooser of a kind (the chosen code, empty when none), the
// status box, the one-second error box, the day number of today, the user
// list dialog (the list number or -1), and the keys of a user-list file
// (false when it cannot be read).
struct T_TextExportHooks {
    std::function<std::string(int iKind)> fnChooseCommodity;
    std::function<void(const std::string&)> fnStatus;
    std::function<void(const std::string&)> fnError;
    std::function<int()> fnToday;
    std::function<int()> fnChooseUserList;
    std::function<bool(const std::string& sFile, std::vector<T_StockInfoKeys>& vKeys)> fnLoadUserList;
};
void vSetTextExportHooks(T_TextExportHooks tHooks);

}  // namespace N_TextExport
