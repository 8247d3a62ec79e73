#pragma once
// Day and five-minute bars of the history files as fixed-width text files
// under TXT\ (CR LF, Big5): one commodity over a date range, or every
// commodity of a market kind for one day.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace N_TextExport {

// What a line needs of a commodity: code and name, its market kind, and
// what opens its history (the 11-byte key for futures and the international
// finance kind; the data identifier and market number for the float kinds).
struct T_ExportCommodity {
    std::string sCode;
    std::string sName;
    int iKind = 0;
    std::array<uint8_t, 11> aKey{};
    std::string sSymbol;
    int iMarket = 0;
};

// The market kind of the export in progress; the line writers read it.
extern int g_iExportKind;

// Shows a status text (the export's status box); none by default.
void vSetExportStatus(std::function<void(const char*)> fnStatus);
// Shows a text through that hook.
void vShowExportStatus(const std::string& sText);

// One line of a commodity for a day (prefix of code and name alone when the
// day has no record); an unknown kind writes nothing and is traced.
void vWriteDayBarLine(int iDay, std::string& sOut, T_ExportCommodity tCommodity);
// The block of a commodity's five-minute bars of one day, ending in an empty line.
void vWriteMinuteBarBlock(int iDay, std::string& sOut, const T_ExportCommodity& tCommodity);

// One commodity over [iFrom, iTo] into TXT\DAY or TXT\MIN; false for an
// empty or unusable code, an unknown kind, or a file that cannot be written.
bool bExportDayBarsOne(int iFrom, const T_ExportCommodity& tCommodity, int iTo);
bool bExportMinuteBarsOne(const T_ExportCommodity& tCommodity, int iFrom, int iTo);

// Every commodity of the kind for one day; the list in export order (see
// vListNameTableKind for kinds 0 and 1).
bool bExportDayBarsAll(int iDay, int iKind, const std::vector<T_ExportCommodity>& vList);
bool bExportMinuteBarsAll(int iDay, int iKind, const std::vector<T_ExportCommodity>& vList);
// The listed (0) or OTC (1) rows of the loaded stock name table: the index
// rows (codes "10…", "40…") first, then the others, each in table order.
std::vector<T_ExportCommodity> vListNameTableKind(int iKind);

// The file names of the kinds ("" for a kind without that file).
std::string sOneFileName(const std::string& sStem, int iKind, bool bMinute);
std::string sAllFileName(int iDay, int iKind, bool bMinute);


// The commodities of a user list for one day into the working folder:
// "<date>D<n>.TXT" (iItem 1, day bars) or "<date>M<n>.TXT" (iItem 2, minute
// bars). Each commodity's own kind is the export kind of its line, and the
// screen is kept alive once per commodity (keys are passed to the global
// filter, never stop the export). False when the file cannot be written.
bool bExportUserListBars(int iDay, const std::vector<T_ExportCommodity>& vList, int iItem, int iList);

}  // namespace N_TextExport
