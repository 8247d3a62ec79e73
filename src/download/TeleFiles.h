#pragma once
// The files the history download leaves on the disk: the intermediate files
// of each kind and day in the working folder (the day as yyyymmdd and the
// kind's extension), the warrant package folder SUBS, the marker
// SYSTEM\TELTRANS.TIM and the screening result it outdates, the news
// conversion logs and the dividend store's start-up check.
#include <cstdint>
#include <string>
#include <vector>

// The 102 extensions the action "刪除中間檔" removes, in their order.
const std::vector<std::string>& vIntermediateExtensions();

// lDay >= 0: yyyymmdd + sExt. lDay < 0: sExt is a whole name, upper-cased,
// with ".SIN" appended unless it holds it.
std::string sIntermediateFileName(int32_t lDay, const std::string& sExt);
// The older name of a day's file: "yy-mm-dd" + sExt.
std::string sOldIntermediateFileName(int32_t lDay, const std::string& sExt);
// Deletes sFolder + the day's file (and its older name); a missing file is
// no error, a file that cannot be deleted stays after one 50 ms pause.
void vDeleteIntermediateFile(int32_t lDay, const std::string& sExt, const std::string& sFolder);
// Every intermediate file of the working folder, extension by extension.
void vDeleteAllIntermediateFiles();

// A file name the server gave for a received file, resolved inside the data
// root: false (traced) for an absolute name, a drive prefix, a ".."
// component or a path through a link out of the root.
bool bResolveReceivedFile(const std::string& sServerName, std::string& sNative);

// Before the packages are unpacked: when the transfer's package list holds
// "subs\subs.pkz" and the folder SUBS exists, everything in SUBS but
// subs.pkz is deleted.
void vCleanSubsFolder(const std::vector<std::string>& vPackages);

// SYSTEM\TELTRANS.TIM made or emptied (not on a LAN client).
void vTouchTelTransTim();
// A stored screening result (program path) is stale when SYSTEM\TELTRANS.TIM
// or the stock name table is newer than it; a missing result is stale.
bool bScreeningResultIsStale(const std::string& sResult);
// Deletes the calling window's screening result fs2resit.dat when both it and
// SYSTEM\TELTRANS.TIM exist and the result is older; true when it did.
bool bDropStaleScreeningResult();

// Raises the news conversion day of His\NEWS\hisnews.log (the older copy
// SYSTEM\hisnews.log stands in when it holds 0) to lDay, in both files.
void vRaiseNewsLog(int32_t lDay);

// At start: when the dividend store HIS\MISC\DIV\DIV_FILE is missing, its
// archives are unpacked and it is rebuilt, forced.
void vEnsureDividendStore();

// The last day of a reference commodity's data, the smaller of the last day
// of its day history and of its five-minute history (0 when either has no
// record): "7000" the index futures series, "9000" the Singapore-listed
// futures series, any other text a stock or index code. For "1000" the
// broker store's last day of 2002 and 2303 counts too (HIS\BROKER\StkVol.DB).
int32_t lLastDataDay(const std::string& sCode);
// The record count and the day of the last record of the code's day
// history; false, both left as they are, when it has no record.
bool bDayHistoryTail(const std::string& sCode, int& iCount, int32_t& lDay);
