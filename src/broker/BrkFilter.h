#pragma once
// The broker filter conditions: who counts as a stock's main force on a day
// (kind 0 a share of the day's closing volume, 1 a number of lots, 2 the top
// N traders). The saved list FILTER.GRP, the defaults files FILTER.CFG and
// FILTERF8.CFG, the charts' condition FILTERF8.DAT, and the two dialogs that
// choose a condition. The files are raw little-endian int16 records shared
// by all windows; each is written whole, the last writer wins.
#include "chart/datasource/BrokerData.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#pragma pack(push, 1)
// One row of FILTER.GRP; the file number (0-9) names the condition's result
// files in QUICK\.
struct T_BrkFilterEntry {
    int16_t nKind = 0;
    int16_t nValue = 0;
    int16_t nFile = 0;
    bool operator==(const T_BrkFilterEntry&) const = default;
};
#pragma pack(pop)
static_assert(sizeof(T_BrkFilterEntry) == 6);
static_assert(sizeof(T_BrokerFilter) == 4);

namespace N_BRKFILTER {

constexpr size_t kMaxFilterRecords = 11;   // read from FILTER.GRP at most
constexpr int kMaxFilterRows = 10;         // the list grows to ten
constexpr int16_t kDefaultRatio = 200;     // 2.00%
constexpr int16_t kDefaultLots = 200;
constexpr int16_t kDefaultRank = 100;
extern const char* const kFilterKindNames[3];

using T_FilterDefaults = std::array<int16_t, 3>;

// FILTER.GRP's bytes as whole records, at most eleven; bTrimmed tells that
// bytes beyond them (a part record or more records) were left.
std::vector<T_BrkFilterEntry> vParseFilterList(const std::string& sBytes, bool& bTrimmed);
std::string sFilterListBytes(const std::vector<T_BrkFilterEntry>& v);
// Missing, unreadable or empty gives an empty list; a trimmed file a trace.
std::vector<T_BrkFilterEntry> vLoadFilterList(const std::string& sPath);
bool bSaveFilterList(const std::string& sPath, const std::vector<T_BrkFilterEntry>& v);

// The three defaults (kinds 0, 1, 2); a file missing or shorter than six
// bytes is written anew with 200, 200, 100.
T_FilterDefaults tLoadFilterDefaults(const std::string& sPath);
bool bSaveFilterDefaults(const std::string& sPath, const T_FilterDefaults& a);

// One condition of four bytes; false when missing or short.
bool bReadBrkFilter(const std::string& sPath, T_BrokerFilter& t);
bool bWriteBrkFilter(const T_BrokerFilter& t, const std::string& sPath);

// The value shown for a kind from the value's decimal text: " 2.00%",
// "  200張", "  100名"; empty for another kind.
std::string sFilterValueText(int iKind, const std::string& sValue);
// The typed entry against the kind's rules; true with sValue replaced when
// accepted, false (sValue kept) when refused or empty.
bool bAcceptFilterEntry(int iKind, const std::string& sTyped, std::string& sValue);

// INS on the list: false when the condition is listed already; otherwise a
// new row with a free file number while fewer than ten rows, else the
// selected row takes the condition and keeps its file number.
bool bAddFilterCondition(std::vector<T_BrkFilterEntry>& v, int& iSelected, const T_BrokerFilter& t);
// DEL on the list: removes the selected row and its four QUICK\ files; the
// selection moves to the last row when it was past the end.
bool bDeleteFilterCondition(std::vector<T_BrkFilterEntry>& v, int& iSelected);
// The four result files of a file number under QUICK\.
std::vector<std::string> vFilterResultFiles(int iFile);

// The dialogs (key loops on the calling screen, which they restore).
// The kind chooser at (x, y) on row iStart; true with the chosen kind and its
// value, the defaults then written to sDefaults.
bool bAskFilterKind(int x, int y, T_BrokerFilter& tOut, const std::string& sDefaults, int iStart = 0);
// The condition list at (x, y): the chosen row's file number with tOut set,
// -1 when cancelled. The list is written to FILTER.GRP after each change.
int iRunFilterList(int x, int y, std::vector<T_BrkFilterEntry>& v, int iSelected, T_BrokerFilter& tOut);
// The main-force ranking's entry: the list, or the kind chooser when the list
// is empty; the chosen file number, -1 when cancelled.
int iChooseBrkFilter(T_BrokerFilter& t);
// The broker charts' chooser over FILTERF8.CFG and FILTERF8.DAT; true when
// chosen and written.
bool bChooseChartFilter(const std::string& sDefaults, const std::string& sCondition);

}  // namespace N_BRKFILTER
