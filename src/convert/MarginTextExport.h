#pragma once
// The margin-trading and foreign-investor figures of the ring files as
// fixed-column text files (TXT\LOAN, TXT\foreign), and the margin rankings of
// the newest day as small comma-separated files. The market is g_iExportKind
// (0 listed, 1 OTC; the market-total margin export also takes 3 and 4).
#include <cstdint>
#include <string>
#include <vector>

namespace N_TextExport {

struct T_ExportCommodity;

// "%-6s  " of a two-character status code (bytes 56-57 of a margin record):
// "停資券", "  停資", "  停券", "限資券", "  限資", "  限券", or six blanks.
void vPrintMarginStatus(std::string& sOut, const char* pcStatus);
// "%8d  " of a change-reason code above 0, else ten blanks.
void vPrintReasonCode(std::string& sOut, int iCode);

// The listed and OTC rows of the loaded stock name table whose locator is
// valid, in table order (the margin exports' list of every stock).
std::vector<T_ExportCommodity> vListAllStocks();

// The all-stock margin file of a day, TXT\LOAN\<ROC digits>OI.TXT.
bool bExportMarginDay(int iDay, const std::vector<T_ExportCommodity>& vStocks);
// One stock's margin days in [iFirst, iLast], TXT\LOAN\<code>_OI.TXT.
bool bExportMarginStock(const T_ExportCommodity& tStock, int iFirst, int iLast);
// The market total of g_iExportKind ("1000", "4000", "7000", "9000") over a
// range; the name is the total's commodity name.
bool bExportMarketMargin(int iFirst, int iLast, const std::string& sName);
// The all-stock foreign-investor file of a day (TT listed, TO OTC).
bool bExportForeignDay(int iDay);
// One stock's foreign-investor days in [iFirst, iLast].
bool bExportForeignStock(const T_ExportCommodity& tStock, int iFirst, int iLast);

// One stock in the margin rankings of a day.
struct T_MarginRankEntry {
    std::string sCode;  // at most 6 characters
    std::string sName;  // at most 6 bytes, whole Big5 characters
    int32_t lMarginBalance = 0;
    int32_t lMarginChange = 0;
    int32_t lShortBalance = 0;
    int32_t lShortChange = 0;
};
// Largest first by 0 margin balance, 1 margin change, 2 short balance,
// 3 short change.
struct C_MarginRankCompare {
    int iBy = 0;
    bool operator()(const T_MarginRankEntry& a, const T_MarginRankEntry& b) const;
};
// "<folder>\OI_MONEY.TXT" and "<folder>\OI_STOCK.TXT" of the newest day of
// the listed market total; false when either file could not be written (the
// other is still written).
bool bExportMarginRanking(const std::string& sFolder, const std::vector<T_ExportCommodity>& vStocks);

}  // namespace N_TextExport
