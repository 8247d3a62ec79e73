#pragma once
// Week and month bars of the week/month history files as fixed-width text
// under TXT\ (CR LF, Big5). All-commodity month files go to TXT\MIN.
#include "convert/BarTextExport.h"

#include <string>
#include <vector>

namespace N_TextExport {

// One commodity over [iFrom, iTo] (bWeek: week bars, else month bars) into
// TXT\WEEK or TXT\MONTH; false for an unusable code, a kind without these
// files (0, 1, 112 have them) or a file that cannot be written.
bool bExportWMBarsOne(int iFrom, const T_ExportCommodity& tCommodity, int iTo, bool bWeek);
// Every commodity of the list for the period that holds iDay.
bool bExportWeekBarsAll(int iDay, int iKind, const std::vector<T_ExportCommodity>& vList);
bool bExportMonthBarsAll(int iDay, int iKind, const std::vector<T_ExportCommodity>& vList);
// The periods come from the representative's own week or month file, one
// all-commodity file each; *pnFailed (when given) counts the files that
// could not be written, which the export menu reports.
void vExportWeekBarsRange(const T_ExportCommodity& tRepresentative, int iFrom, int iTo, int iKind,
                          const std::vector<T_ExportCommodity>& vList, int* pnFailed = nullptr);
void vExportMonthBarsRange(const T_ExportCommodity& tRepresentative, int iFrom, int iTo, int iKind,
                           const std::vector<T_ExportCommodity>& vList, int* pnFailed = nullptr);
// One line of an all-commodity file; nothing without the commodity's file.
void vWriteWMBarLine(const T_ExportCommodity& tCommodity, std::string& sOut, int iDay, bool bWeek);

}  // namespace N_TextExport
