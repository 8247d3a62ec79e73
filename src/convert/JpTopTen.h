#pragma once
// JP.TXT: the ten largest net buyers and sellers of the foreign investors,
// investment trusts and dealers on the last converted institutional day,
// read from each stock's JP\<code>.JP.
#include <cstdint>
#include <string>
#include <vector>

namespace N_TextExport {

struct T_ExportCommodity;

#pragma pack(push, 1)
struct T_JPTopTenRow {
    char szCode[7];  // a space in its 5th byte cut off
    char szName[7];
    int32_t lForeign, lTrust, lDealer;  // lots
};
#pragma pack(pop)
static_assert(sizeof(T_JPTopTenRow) == 26);

// The newest day in JP\CONVDATE's header, else in JP\2002.JP's; 0 when
// neither can be read.
int iJPTopTenDay();
// The rows of the stocks whose JP file holds a record of the day, in list order.
std::vector<T_JPTopTenRow> vJPTopTenRows(int iDay, const std::vector<T_ExportCommodity>& vStocks);
// The six lists as written (CR LF line ends).
std::string sJPTopTenText(std::vector<T_JPTopTenRow> vRows);
// "<folder>\JP.TXT" of the listed and OTC stocks; false when the file could
// not be opened or written (the caller reports the table as failed).
bool bExportJPTopTen(const std::string& sFolder);
bool bExportJPTopTen(const std::string& sFolder, const std::vector<T_ExportCommodity>& vStocks);

}  // namespace N_TextExport
