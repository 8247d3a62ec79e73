#pragma once
// Printing the first-generation result list: a banner, the search described
// (scope or condition, count, display items with their formulas in words,
// the sort) and a boxed table of the stocks with the display values.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct T_FSDispGroup;
struct T_FSResultEntry;

struct T_FSPrintJob {
    const std::vector<T_FSResultEntry>* pEntries = nullptr;
    const T_FSDispGroup* pGroup = nullptr;
    int iSortColumn = -1;       // the display item the list is sorted by, negative for code order
    int32_t iDataDay = 0;       // shown as the data date
    int iFirst = 0, iLast = 0;  // rows printed, the last exclusive
    std::function<void(const std::string&)> fnOut;
    std::function<bool()> fnStop; // ESC, the closing code or the exit request
};
// The header and the table.
void vPrintFSResultText(const T_FSPrintJob& t);
// A value cell: "++++++++" from 1e8, "--------" to -1e7, "%8.2f" or "%8.0f"
// when longer; then 0x0E up, 0x0F down, a space flat.
std::string sFSPrintValue(float fValue, int iMark);
// A formula or condition line in words with its period, wrapped at 110
// columns onto lines indented by 13 spaces.
std::string sFSPrintFormulaText(const std::string& sLine);

// The result screen's Ctrl+P: the range dialog, then the printout on the
// line printer; nothing when the range is cancelled.
void vPrintSmartSelectionResult(const std::vector<T_FSResultEntry>& a, int iSortColumn);
