#pragma once
// The day files of the tracking systems' pop-up histories and their day
// index HISFILE.IDX, and the own-stock text USERPOP2.TXT written from
// USERPOP2.DAT for viewing.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace N_Alarm {

inline constexpr const char* kszHistoryIndexFile = "HISFILE.IDX";
inline constexpr const char* kszAllDaysLine = "全部的資料";
inline constexpr int kKeptHistoryDays = 3;

// The history folder of a kind, ending with '\': "POPUPHIS\" (鐵衛) or
// "SYSTEM\POPUPHIS\POP2HIS\" (雪鴞).
std::string sPopHistoryFolder(int32_t iKind);

// Rewrites the folder's day index under an advisory lock that every writer
// of the index takes: the three newest days as "YYYY/MM/DD\n", then
// "全部的資料"; the day files after the third are deleted. False when the
// index cannot be created.
bool bWriteHistoryIndex(const std::string& sFolder);

// The day file a chosen index line names: its "/" removed, eight digits
// give "<folder>YYYYMMDD.POP". Any other line gives "" (nothing opened);
// bAllDays is set for "全部的資料".
std::string sDayFileOfIndexLine(const std::string& sFolder, const std::string& sLine, bool& bAllDays);

// The name and code text of an own stock (old kind word, code word); false
// when the name tables do not know it.
using PFN_OwnStockText = std::function<bool(uint16_t wKind, uint16_t wCode, std::string& sName, std::string& sCode)>;
// USERPOP2.TXT from USERPOP2.DAT: the title line, then four stocks a line
// sorted by code, the last line completed with empty pairs. A list whose
// length is not a multiple of 4 leaves the title line alone (false); a list
// that cannot be opened writes nothing (false). The list is only read.
bool bWriteUserPop2Text(const std::string& sDatPath, const std::string& sTxtPath, const PFN_OwnStockText& fnText,
                        const std::function<void(const std::string&)>& fnError);

}  // namespace N_Alarm
