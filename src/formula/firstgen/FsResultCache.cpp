/*
 * Keeps computed screening values on disk for today and yesterday, together with flags for the
 * items they cover and the user's display selection. Each day has an RST file, an index of stock
 * entries followed by one record per entry in the same order, and a REG file with the flags per
 * item number. vPrepareRegFiles loads the flags, or clears them and drops the RST file when the
 * source data is newer; bOpen then reads the RST file or builds it. Building clears the flags of
 * that day, so they do not outlive the values they describe. Selection and flag tables live in one
 * shared static state.
 */
#include "formula/firstgen/FsResultCache.h"

#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "display/MessageBoxes.h"
#include "formula/firstgen/FsParser.h"
#include "formula/firstgen/FsStore.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/DamagedFile.h"
#include "foundation/FileTime.h"
#include "foundation/FolderUtil.h"
#include "foundation/StockInfoKeys.h"
#include "foundation/WholeFile.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

constexpr int kFsGroups = 6;
constexpr size_t kFsRecordBatch = 100;

struct T_FsCacheState {
    T_FSDispGroup tGroup;
    // Kept within 0 to 5 by the setter and the loader, because it indexes the groups of
    // DISPITEM.CFG unchecked.
    int iGroup = 0;
    T_FSRegFile aReg[2] = {};
};

T_FsCacheState& rFsCacheState() {
    static T_FsCacheState s_tState;
    return s_tState;
}

// A day other than 1 counts as today, the same rule as in the file names below and in
// rFSResultCache.
int iFsDay(int iDay) { return iDay == 1 ? 1 : 0; }

std::string sFsCacheFile(const char* pszName) { return sTaskFileOf(pszName, iFormulaStoreWindow()); }
const char* pszFsRegName(int iDay) { return iDay == 1 ? "YESTERDA.REG" : "TODAY.REG"; }
const char* pszFsRstName(int iDay) { return iDay == 1 ? "YESTERDA.RST" : "TODAY.RST"; }

// Leaves the file at its start, which vLoadRegFile relies on for the read that follows. Gives -1
// on failure.
long lFsFileSize(std::FILE* f) {
    if (std::fseek(f, 0, SEEK_END) != 0) return -1;
    long l = std::ftell(f);
    if (std::fseek(f, 0, SEEK_SET) != 0) return -1;
    return l;
}

// False only when the file exists and could not be removed.
bool bFsRemoveFile(const std::string& sWinPath) {
    std::error_code ec;
    std::string sNative = N_Platform::sNativePath(sWinPath);
    if (!std::filesystem::exists(sNative, ec)) return true;
    return std::filesystem::remove(sNative, ec);
}

// Tries once. If the file is still there it pauses and goes on without telling the caller.
void vFsRemoveWithPause(const std::string& sWinPath) {
    if (!bFsRemoveFile(sWinPath)) N_Platform::vSleep(50);
}

// -1 marks a place with no item chosen.
void vFsEmptyGroup(T_FSDispGroup& r) {
    r.iSearchCode = -1;
    for (int16_t& i : r.aiDisplay) i = -1;
}

// On failure ullTime keeps its old value, so callers must test the result first.
bool bFsWriteTime(const std::string& sWinPath, uint64_t& ullTime) {
    T_FileTime tWrite;
    if (!W_FileTime().bGetTimes(sWinPath, nullptr, nullptr, &tWrite)) return false;
    ullTime = tWrite.ullValue();
    return true;
}

} // namespace

T_FSDispGroup& rFSCurrentGroup() { return rFsCacheState().tGroup; }
// Clears the selection and both flag tables in memory; the files and the current group number stay
// as they are.
void vResetFSCurrentGroup() {
    T_FsCacheState& r = rFsCacheState();
    vFsEmptyGroup(r.tGroup);
    for (T_FSRegFile& t : r.aReg) t = T_FSRegFile{};
}
int iFSCurrentGroupNumber() { return rFsCacheState().iGroup; }
void vSetFSCurrentGroupNumber(int iGroup) { rFsCacheState().iGroup = iGroup >= 0 && iGroup < kFsGroups ? iGroup : 0; }

// With bReadGroupNumber false the group set by vSetFSCurrentGroupNumber is loaded and the number
// in the file is ignored. On failure the selection is emptied and the group number goes back to 0.
bool bLoadDispItemCfg(bool bReadGroupNumber) {
    T_FsCacheState& r = rFsCacheState();
    bool bOk = false;
    const std::string sPath = sFsCacheFile("DISPITEM.CFG");
    std::string sBytes;
    const E_FileRead e = eReadWholeFile(sPath, sBytes);
    T_FSDispItemFile tFile;
    // The length is the only test of the format, so the structure must keep its exact size.
    if (e == E_FileRead::kRead && sBytes.size() == sizeof tFile) {
        std::memcpy(&tFile, sBytes.data(), sizeof tFile);
        if (bReadGroupNumber) {
            int16_t iGroup = tFile.iGroup;
            r.iGroup = iGroup >= 0 && iGroup < kFsGroups ? iGroup : 0;
        }
        T_FSDispGroupRecord tRec;
        std::memcpy(&tRec, &tFile.aGroups[r.iGroup], sizeof tRec);
        // Numbers above 99 become -1, an empty place: 100 is dropped while 99 is kept.
        r.tGroup.iSearchCode = tRec.iSearchCode > 99 ? int16_t(-1) : tRec.iSearchCode;
        for (int i = 0; i < 6; ++i) {
            int16_t iValue = tRec.aiDisplay[i];
            r.tGroup.aiDisplay[i] = iValue > 99 ? int16_t(-1) : iValue;
        }
        bOk = true;
    } else if (e == E_FileRead::kRead) {
        // The six groups of a file of another length are not read; its bytes
        // are kept as DISPITEM.CFG.bad before the next save writes it anew.
        sKeepDamagedBytes(sPath, sBytes, "長度不是 86");
    }
    if (!bOk) {
        vFsEmptyGroup(r.tGroup);
        r.iGroup = 0;
    }
    return bOk;
}

// Replaces the current group and the group number and keeps the other five groups as they are in
// the file. Without a usable old file, each of the six groups starts as a copy of the current one.
bool bSaveDispItemCfg() {
    T_FsCacheState& r = rFsCacheState();
    std::string sPath = sFsCacheFile("DISPITEM.CFG");
    T_FSDispGroupRecord tRec;
    tRec.iSearchCode = r.tGroup.iSearchCode;
    std::memcpy(tRec.aiDisplay, r.tGroup.aiDisplay, sizeof tRec.aiDisplay);
    int16_t iGroup = static_cast<int16_t>(r.iGroup);
    // A file there that could not be read (a folder in its place, no read
    // right) is neither written nor deleted.
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(N_Platform::sNativePath(sPath), ec);
    const bool bNotAFile = !ec && std::filesystem::exists(st) && !std::filesystem::is_regular_file(st);
    if (bNotAFile || bUnreadThisRun(N_Platform::sNativePath(sPath))) {
        iBugOut(0, "DISPITEM.CFG 讀不到, 不寫入 %s", sPath.c_str());
        return false;
    }
    // The file is written whole beside the old one and renamed over it: a
    // save that cannot write leaves the old file as it was, never cut short
    // or removed.
    T_FSDispItemFile tFile;
    std::string sOld;
    const E_FileRead e = eReadWholeFile(sPath, sOld);
    // A missing file goes on to be created, but one that exists and cannot be read must not be
    // overwritten, as its other groups would be lost.
    if (bThereButUnread(e)) {
        iBugOut(0, "DISPITEM.CFG 讀不到, 不寫入 %s", sPath.c_str());
        return false;
    }
    if (e == E_FileRead::kRead && sOld.size() == sizeof tFile) {
        std::memcpy(&tFile, sOld.data(), sizeof tFile);
        tFile.iGroup = iGroup;
        std::memcpy(&tFile.aGroups[r.iGroup], &tRec, sizeof tRec);
    } else {
        // A file of another length is written anew only once its bytes are kept aside.
        if (e == E_FileRead::kRead && !bDamagedFileSetAside(sPath, "長度不是 86")) {
            iBugOut(0, "DISPITEM.CFG 無法另存, 不寫入 %s", sPath.c_str());
            return false;
        }
        tFile.iGroup = iGroup;
        for (T_FSDispGroupRecord& g : tFile.aGroups) std::memcpy(&g, &tRec, sizeof tRec);
    }
    if (bWriteFileAtomic(sPath, std::string(reinterpret_cast<const char*>(&tFile), sizeof tFile))) return true;
    iBugOut(0, "DISPITEM.CFG 無法寫入 %s", sPath.c_str());
    return false;
}

// Returns the live table: a change through this reference reaches the disk only with
// vWriteRegFile.
T_FSRegFile& rFSRegTable(int iDay) { return rFsCacheState().aReg[iFsDay(iDay)]; }

// One entry holds two separate flags, so formula 7 can be marked while condition 7 is not. A
// number out of range counts as unmarked.
bool bFSRegMarked(int iDay, int iNumber, int iIsFormula) {
    if (iNumber < 0 || iNumber >= FS_ITEM_NUMBERS) return false;
    const T_FSRegEntry& r = rFSRegTable(iDay).aEntries[iNumber];
    int16_t iFlag = iIsFormula ? r.iFormula : r.iCondition;
    return iFlag != 0;
}

// Compares the REG file with the data time stamp and the name table. A time that cannot be read
// gives false, so a missing REG file is not stale; vLoadRegFile then creates it. Equal times are
// not stale either.
bool bRegFileStale(int iDay) {
    uint64_t ullReg = 0, ullTel = 0, ullName = 0;
    if (!bFsWriteTime(sFsCacheFile(pszFsRegName(iDay)), ullReg)) return false;
    if (!bFsWriteTime(sSystemFile("TELTRANS.TIM"), ullTel)) return false;
    // XNAME7.STK is asked only when XNAME8.STK gives no time.
    if (!bFsWriteTime(sNameTableFolder() + "XNAME8.STK", ullName) &&
        !bFsWriteTime(sNameTableFolder() + "XNAME7.STK", ullName))
        return false;
    return ullTel > ullReg || ullName > ullReg;
}

void vWriteRegFile(int iDay) {
    std::string sPath = sFsCacheFile(pszFsRegName(iDay));
    std::FILE* f = N_Platform::pOpenFile(sPath, "wb");
    bool bOk = f && std::fwrite(&rFSRegTable(iDay), sizeof(T_FSRegFile), 1, f) == 1;
    // The close comes first in the condition so that it runs even after a failed write. Buffered
    // data may reach the disk only then, so its result counts too.
    if (f) bOk = std::fclose(f) == 0 && bOk;
    if (!bOk) iBugOut(0, "%s 無法寫入", sPath.c_str());
}

void vResetRegFile(int iDay) {
    rFSRegTable(iDay) = T_FSRegFile{};
    vWriteRegFile(iDay);
}

// A missing, wrongly sized or unreadable file is replaced by an empty one, so table and file agree
// afterwards unless the write fails.
void vLoadRegFile(int iDay) {
    bool bOk = false;
    if (std::FILE* f = N_Platform::pOpenFile(sFsCacheFile(pszFsRegName(iDay)), "rb")) {
        // Read into a local copy, so a partial read does not reach the shared table.
        T_FSRegFile tFile;
        bOk = lFsFileSize(f) == static_cast<long>(sizeof tFile) && std::fread(&tFile, sizeof tFile, 1, f) == 1;
        std::fclose(f);
        if (bOk) rFSRegTable(iDay) = tFile;
    }
    if (!bOk) vResetRegFile(iDay);
}

void vPrepareRegFiles() {
    for (int iDay : {0, 1}) {
        if (bRegFileStale(iDay)) {
            iBugOut(0, "%s 較歷史資料或名稱表舊, 重新計算", pszFsRegName(iDay));
            // The flags are cleared before the values are removed, so an RST file that cannot be
            // deleted is no longer marked as computed.
            vResetRegFile(iDay);
            // The values were computed over the old data and the old rows: the
            // next open rebuilds the file from the current name table.
            rFSResultCache(iDay).vClose();
            vFsRemoveWithPause(sFsCacheFile(pszFsRstName(iDay)));
        } else {
            vLoadRegFile(iDay);
        }
    }
}

// Adds flags for the registered items and clears none, so marks from earlier runs stay. Both files
// are written even if nothing changed.
void vMarkRegFromItems() {
    for (int i = 0; i < iFSExprCount(); ++i) {
        const T_FSExprSlot* p = pFSExprSlot(i);
        int iShift = p->pExpr->iShift;
        // The shift doubles as the day: 0 marks today's table and 1 yesterday's. Items moved back
        // further have no table and are skipped.
        if ((iShift != 0 && iShift != 1) || p->iNumber < 0 || p->iNumber >= FS_ITEM_NUMBERS) continue;
        T_FSRegEntry& r = rFSRegTable(iShift).aEntries[p->iNumber];
        if (p->iKind == 1) r.iFormula = 1;
        else r.iCondition = 1;
    }
    vWriteRegFile(0);
    vWriteRegFile(1);
}

// Leaves out futures and certain code ranges with inclusive ends: 0xFFD2 is refused, 0xFFD3 is
// kept.
bool bFSCacheKeepsRow(uint16_t wCode, bool bFuture) {
    if (bFuture) return false;
    return !(wCode == 0xFFB0 || (wCode >= 0xFFC0 && wCode <= 0xFFD2) || (wCode >= 0xFFE0 && wCode <= 0xFFFE));
}

// Takes the rows of kind 0 followed by those of kind 1, in table order. That order becomes the
// order of index and records in the RST file.
std::vector<T_FSRstIndexEntry> aFSCacheRows(const C_StockNameTable& rTable) {
    std::vector<T_FSRstIndexEntry> a;
    int32_t iFirst = 0, iListed = 0, iOtc = 0;
    rTable.pGetKindRange(0, &iFirst, &iListed);
    rTable.pGetKindRange(1, &iFirst, &iOtc);
    for (int32_t iRow = 0; iRow < iListed + iOtc; ++iRow) {
        const T_StockNameRecord* p = rTable.pGetRecord(iRow);
        if (!p) break;
        uint8_t byKind = p->byKind;
        uint16_t wCode = p->wCode;
        T_CommodityLocator tLoc;
        vSetCommodityKey(tLoc.tKey, byKind, wCode);
        // Rows count from the start of their own kind: with 1000 rows of kind 0, table row 1003
        // becomes row 3 of kind 1.
        tLoc.iRow = byKind == 0 ? iRow : iRow - iListed;
        if (!bFSCacheKeepsRow(wCode, tLoc.bIsFuture())) continue;
        a.push_back(T_FSRstIndexEntry{static_cast<int16_t>(tLoc.iGetKind()), wCode});
    }
    return a;
}

std::string C_FSResultCache::sPath() const { return sFsCacheFile(pszFsRstName(m_iDay)); }

bool C_FSResultCache::bReadIndex() {
    m_aIndex.clear();
    m_bHasIndex = false;
    if (!m_pFile || m_iRecordsFound <= 0) return false;
    // Read into a local vector and moved over only when complete, so a short read leaves the cache
    // without an index.
    std::vector<T_FSRstIndexEntry> a(static_cast<size_t>(m_iRecordsFound));
    if (std::fseek(m_pFile, 0, SEEK_SET) != 0 || std::fread(a.data(), sizeof a[0], a.size(), m_pFile) != a.size())
        return false;
    m_aIndex = std::move(a);
    m_bHasIndex = true;
    return true;
}

// Writes the index, then one zeroed record per entry carrying its kind and code. The file must
// already be open. With no rows to write, it still succeeds with an empty index.
bool C_FSResultCache::bBuild() {
    m_aIndex.clear();
    m_bHasIndex = false;
    m_iRecordsFound = 0;
    std::vector<T_FSRstIndexEntry> aRows;
    if (m_pRows) {
        for (const T_FSRstIndexEntry& r : *m_pRows) {
            // Rows supplied from outside pass the same code filter as the name table's, with the
            // futures test answered as no.
            if (bFSCacheKeepsRow(r.wCode, false)) aRows.push_back(r);
        }
    } else if (const C_StockNameTable* pTable = pGetStockNameTable()) {
        aRows = aFSCacheRows(*pTable);
    }
    // The seek also meets the C rule that a stream opened for update needs a positioning call
    // between reading and writing.
    bool bOk = m_pFile && std::fseek(m_pFile, 0, SEEK_SET) == 0;
    if (bOk && !aRows.empty()) bOk = std::fwrite(aRows.data(), sizeof aRows[0], aRows.size(), m_pFile) == aRows.size();
    std::vector<T_FSResultRecord> aBatch;
    for (size_t i = 0; bOk && i < aRows.size(); i += kFsRecordBatch) {
        // Records go out in blocks of at most 100: 250 rows make blocks of 100, 100 and 50.
        size_t n = std::min(kFsRecordBatch, aRows.size() - i);
        aBatch.assign(n, T_FSResultRecord{});
        for (size_t k = 0; k < n; ++k) {
            aBatch[k].iKind = aRows[i + k].iKind;
            aBatch[k].wCode = aRows[i + k].wCode;
        }
        bOk = std::fwrite(aBatch.data(), sizeof aBatch[0], n, m_pFile) == n;
    }
    if (bOk) bOk = std::fflush(m_pFile) == 0;
    if (!bOk) {
        iBugOut(0, "%s 無法寫入", sPath().c_str());
        return false;
    }
    m_aIndex = std::move(aRows);
    m_bHasIndex = true;
    // Nothing in the rebuilt file is computed yet, whatever the REG table said.
    vResetRegFile(m_iDay);
    return true;
}

// Opens an existing file without truncating it. A wrong length leads to deletion and a new file,
// while a file whose index cannot be read is rebuilt through the handle already open.
bool C_FSResultCache::bOpen() {
    if (bIsOpen()) return true;
    vClose();
    std::string sFile = sPath();
    m_pFile = N_Platform::pOpenFile(sFile, "r+b");
    if (m_pFile) {
        long lSize = lFsFileSize(m_pFile);
        // Each stock takes one index entry and one record, so a whole file is a multiple of their
        // joint size and the quotient is the number of stocks.
        if (lSize >= 0 && lSize % FS_RST_ENTRY_BYTES == 0) {
            m_iRecordsFound = static_cast<int32_t>(lSize / FS_RST_ENTRY_BYTES);
            if (bReadIndex()) return true;
        } else {
            iBugOut(0, "%s 長度 %ld 有誤, 重建", sFile.c_str(), lSize);
            std::fclose(m_pFile);
            m_pFile = nullptr;
            bFsRemoveFile(sFile);
        }
    }
    if (!m_pFile) {
        m_pFile = N_Platform::pOpenFile(sFile, "w+b");
        m_iRecordsFound = 0;
    }
    if (!m_pFile) {
        iBugOut(0, "%s 無法建立", sFile.c_str());
        return false;
    }
    // A file rebuilt here (or found without an index) is new: its records
    // read as not found until it is opened again.
    m_iRecordsFound = 0;
    if (bBuild()) return true;
    // A failed build must not leave a half-written file open as if it were usable.
    vClose();
    return false;
}

// The position found is also the record number. The scan is linear, and the first of two equal
// entries wins.
long C_FSResultCache::lFind(int16_t iKind, uint16_t wCode) const {
    for (size_t i = 0; i < m_aIndex.size(); ++i) {
        if (m_aIndex[i].iKind == iKind && m_aIndex[i].wCode == wCode) return static_cast<long>(i);
    }
    return -1;
}

// False covers an unknown stock, a file built since the last open and a read error alike, so the
// caller cannot tell them apart.
bool C_FSResultCache::bReadRecord(int16_t iKind, uint16_t wCode, T_FSResultRecord& rRecord) {
    if (m_iRecordsFound == 0 || !m_bHasIndex || !m_pFile) return false;
    long i = lFind(iKind, wCode);
    if (i < 0) return false;
    // Records start after the 4-byte index entries: with 3 stocks, record 1 lies at 12 plus one
    // record size.
    long lOffset = 4L * static_cast<long>(m_aIndex.size()) + static_cast<long>(sizeof(T_FSResultRecord)) * i;
    return std::fseek(m_pFile, lOffset, SEEK_SET) == 0 && std::fread(&rRecord, sizeof rRecord, 1, m_pFile) == 1;
}

// Works on a newly built file too, where bReadRecord still refuses. The stock must be in the
// index, as no entry is added here.
bool C_FSResultCache::bWriteRecord(int16_t iKind, uint16_t wCode, const T_FSResultRecord& rRecord) {
    if (!m_bHasIndex || !m_pFile) return false;
    long i = lFind(iKind, wCode);
    if (i < 0) return false;
    long lOffset = 4L * static_cast<long>(m_aIndex.size()) + static_cast<long>(sizeof(T_FSResultRecord)) * i;
    // The flush hands the record to the system at once instead of leaving it in the stream buffer
    // until the close.
    return std::fseek(m_pFile, lOffset, SEEK_SET) == 0 && std::fwrite(&rRecord, sizeof rRecord, 1, m_pFile) == 1 &&
           std::fflush(m_pFile) == 0;
}

// Can be repeated: a second call finds a null handle and only clears empty fields. bOpen uses it
// to start from a known state.
void C_FSResultCache::vClose() {
    m_aIndex.clear();
    m_bHasIndex = false;
    m_iRecordsFound = 0;
    if (m_pFile) std::fclose(m_pFile);
    m_pFile = nullptr;
}

C_FSResultCache& rFSResultCache(int iDay) {
    static C_FSResultCache s_tToday(0), s_tYesterday(1);
    return iDay == 1 ? s_tYesterday : s_tToday;
}

// If yesterday's cache fails, today's is not tried. If today's fails, yesterday's stays open until
// vCloseResultCaches.
bool bOpenResultCaches() { return rFSResultCache(1).bOpen() && rFSResultCache(0).bOpen(); }

void vCloseResultCaches() {
    rFSResultCache(0).vClose();
    rFSResultCache(1).vClose();
}

// Removes the files only; flag tables and open caches in memory are not touched here.
void vDeleteResultFiles(int iWindow) {
    for (const char* psz : {"YESTERDA.REG", "TODAY.REG", "YESTERDA.RST", "TODAY.RST"})
        vFsRemoveWithPause(sTaskFileOf(psz, iWindow));
}

void vDeleteResultFilesAsk() {
    if (bConfirmDelete() == 1) vDeleteResultFiles(-1);
}

std::string sFSExportLine(const T_FSExportLine& r) {
    char sz[256];
    // A value of 1.5 prints as "1.50". snprintf stops at 255 bytes, so a longer line loses its
    // end, line break included.
    std::snprintf(sz, sizeof sz, "%s;%s;%.02f;%.02f;%.02f;%.02f;%.02f;%.02f;\r\n", r.sCode.c_str(), r.sName.c_str(),
                  static_cast<double>(r.afValue[0]), static_cast<double>(r.afValue[1]),
                  static_cast<double>(r.afValue[2]), static_cast<double>(r.afValue[3]),
                  static_cast<double>(r.afValue[4]), static_cast<double>(r.afValue[5]));
    return sz;
}

void vExportResultText(const std::vector<T_FSExportLine>& aLines) {
    const std::string sPath = sPlainFile("fsresult.txt");
    // Binary mode keeps the "\r\n" of each line as it is; text mode on Windows would add another
    // carriage return.
    std::FILE* f = N_Platform::pOpenFile(sPath, "wb");
    if (!f) {
        iBugOut(0, "[智慧選股] 無法建立 %s", sPath.c_str());
        return;
    }
    bool bOk = true;
    for (const T_FSExportLine& r : aLines) {
        std::string s = sFSExportLine(r);
        // The write stands before "&& bOk", so later lines are still attempted after a failure,
        // which is reported once at the end.
        bOk = std::fwrite(s.data(), 1, s.size(), f) == s.size() && bOk;
    }
    if (!(std::fclose(f) == 0 && bOk)) iBugOut(0, "[智慧選股] 無法寫入 %s", sPath.c_str());
}
