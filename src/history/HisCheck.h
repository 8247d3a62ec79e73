#pragma once
// The checks of the useless-history clean-up. Each check builds keep lists
// from what still trades, deletes what it recognises as obsolete in its own
// folders and collects in its keep-set the paths that must survive; the
// driver unites the keep-sets and sweeps HIS\ last.
//
// Paths are program paths relative to the data root with '\' separators.
// Every path that enters or is looked up in a set is upper-cased first
// (sHisUpper), so "His\News\2330" and "HIS\NEWS\2330" are one entry. The
// sets are used for look-ups only, never to open a file.
#include "foundation/StockInfoKeys.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace N_ApKernel {
class C_ApKernel;
}

namespace KIV {

// What the checks ask of the market side: the kernel manager and the
// resolution of commodities (key to code, code to key), the international
// market map, and the status box. The program installs the real one.
class I_HisCheckMarket {
public:
    virtual ~I_HisCheckMarket() = default;
    // Null when no kernel manager runs.
    virtual const N_ApKernel::C_ApKernel* pKernels() = 0;
    // The input code of the commodity of a key; false when it does not resolve.
    virtual bool bCodeOfKey(const T_StockInfoKeys& tKey, std::string& sCode) = 0;
    // The key of an input code; false when it does not resolve.
    virtual bool bKeyOfCode(const std::string& sCode, T_StockInfoKeys& tKey) = 0;
    // Whether an international market number and id name a valid commodity.
    virtual bool bIntlValid(int32_t iMarket, const std::string& sId) = 0;
    // The international market map ("%d,%s" entries), stocks or materials.
    virtual void vIntlMarketMap(std::map<std::string, std::string>& mOut, bool bStocks) = 0;
    virtual void vStatus(const std::string& sText) = 0;
};

I_HisCheckMarket& rHisCheckMarket();
// Installs the market side (tests); null restores the program's, over the
// running kernel manager.
void vSetHisCheckMarket(I_HisCheckMarket* pMarket);

// Upper case by Big5 character (a trail byte is never changed).
std::string sHisUpper(const std::string& s);
// "%04d%02d%02d" of the UTC date of a time.
std::string sUtcDayText(int64_t llTime);
// "%04d%02d%02d" of the local date of day number × 86400.
std::string sLocalDayText(int32_t iDay);
// True when a name contains ".log" (exact case).
bool bHasLogName(const std::string& sName);
// Splits at a character that is never a Big5 trail byte, dropping empty parts.
std::vector<std::string> vSplitParts(const std::string& s, char c);
inline std::vector<std::string> vDotParts(const std::string& sName) { return vSplitParts(sName, '.'); }

// The trade day of CVS_TI.DAT in the data root: false unless the file is
// exactly 6 bytes long; otherwise the first 4 bytes, a signed time value.
bool bReadTradeTime(int32_t& iTime);
// The cut-off 90 days before that trade day, as a day number and as the
// local date text; false (nothing set) when the trade day is unknown.
bool bReadCutOff(int32_t& iCutOffDay, std::string& sCutOffDate);

// Market word of a name-table kind: 0 上市, 1 上櫃, 2 權證, 112 興櫃, else 其它.
const char* pszMarketWord(int32_t iKind);

// The status of a file as the date rule reads it.
struct T_HisFileStat {
    bool bRead = false;
    int64_t llSize = 0;
    std::string sDay;  // UTC date of the last write
};
T_HisFileStat tHisFileStat(const std::string& sPath);

// Deletes a folder and everything below it, only when it lies inside the
// data root and is a real folder (a link is never followed).
bool bDeleteHisTree(const std::string& sFolder);

class C_CheckHistory {
public:
    C_CheckHistory();
    virtual ~C_CheckHistory();
    C_CheckHistory(const C_CheckHistory&) = delete;
    C_CheckHistory& operator=(const C_CheckHistory&) = delete;

    // Adds every path of the keep-set that rSet lacks, then empties the
    // keep-set; false and nothing changed when the keep-set was empty.
    bool bMoveKeepSet(std::set<std::string>& rSet);

    bool m_bTradeDateKnown = false;
    int32_t m_iCutOffDay = 0;
    std::set<std::string> m_setKeepFiles;

    const std::string& sCutOffDate() const { return m_sCutOffDate; }

protected:
    void vKeep(const std::string& sPath) { m_setKeepFiles.insert(sHisUpper(sPath)); }
    // The date rule: with the trade date known, deletes the file when it is
    // empty or its last-write day sorts before the cut-off date (after it
    // when bAfter). The deletion line gets path and day, the failure line the
    // path. Answers whether the file was judged for deletion.
    bool bDateRule(const std::string& sPath, const char* pszDeleteLine, const char* pszFailLine,
                   bool bAfter = false);
    // Deletes with two retries; the failure line gets the path.
    void vDeleteNow(const std::string& sPath, const char* pszLine, const char* pszFailLine, const std::string& sShown);

    std::string m_sCutOffDate;
};

// One entry of a folder listing, after the pass-overs of every walk.
struct T_HisEntry {
    std::string sName;
    bool bFolder = false;
};
// The entries of folder + "*.*" without ".", ".." and names holding ".log".
std::vector<T_HisEntry> vListHisFolder(const std::string& sFolder);

}  // namespace KIV
