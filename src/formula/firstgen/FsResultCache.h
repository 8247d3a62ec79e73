#pragma once
// What a first-generation screening keeps between runs, in the window's task
// folder: the current screening group and DISPITEM.CFG, the REG tables of
// today and yesterday (which items are computed) and the RST files (the
// computed values, one record per stock), and the text export fsresult.txt
// in the data root. Process-wide, used by one screening run at a time.
//
// The RST files and the REG tables are kept in step: a rebuilt RST file
// clears its day's REG table, and a REG table reset because the history or
// the name table is newer deletes its day's RST file, which the next open
// rebuilds from the current name table (a stock added since then gets a
// record).
#include "formula/firstgen/FsCompiler.h"
#include "formula/firstgen/FsFiles.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class C_StockNameTable;

// The current group: all -1 and group 0 until loaded.
T_FSDispGroup& rFSCurrentGroup();
// Every open of the formula store starts from here: the group's search code
// and display numbers -1 (its number is kept) and both REG tables empty.
void vResetFSCurrentGroup();
int iFSCurrentGroupNumber();
void vSetFSCurrentGroupNumber(int iGroup);
// Loads the current group (the group number too with bReadGroupNumber);
// any failure gives -1 everywhere and group 0, and false.
bool bLoadDispItemCfg(bool bReadGroupNumber);
bool bSaveDispItemCfg();

// Day 0 today, 1 yesterday.
T_FSRegFile& rFSRegTable(int iDay);
bool bRegFileStale(int iDay);
void vLoadRegFile(int iDay);
void vResetRegFile(int iDay);
void vWriteRegFile(int iDay);
// Both days at the start of a search: a stale table is reset (and its RST
// file dropped); otherwise it is read, and reset when missing or damaged.
void vPrepareRegFiles();
// After a completed search: marks every registered item of shift 0 or 1
// and writes both tables.
void vMarkRegFromItems();

// The kind word and code word a stock is stored under; false for a row the
// cache keeps no record for (futures, index code words).
bool bFSCacheKeepsRow(uint16_t wCode, bool bFuture);
// The kept rows of the listed and OTC runs of a name table, in row order.
std::vector<T_FSRstIndexEntry> aFSCacheRows(const C_StockNameTable& rTable);

class C_FSResultCache {
public:
    explicit C_FSResultCache(int iDay) : m_iDay(iDay) {}
    ~C_FSResultCache() { vClose(); }
    C_FSResultCache(const C_FSResultCache&) = delete;
    C_FSResultCache& operator=(const C_FSResultCache&) = delete;

    // The rows a rebuild writes; without them the loaded name table's.
    void vSetRows(const std::vector<T_FSRstIndexEntry>* pRows) { m_pRows = pRows; }
    bool bOpen();
    bool bReadIndex();
    bool bBuild();
    bool bReadRecord(int16_t iKind, uint16_t wCode, T_FSResultRecord& rRecord);
    bool bWriteRecord(int16_t iKind, uint16_t wCode, const T_FSResultRecord& rRecord);
    void vClose();

    bool bIsOpen() const { return m_pFile != nullptr && m_bHasIndex; }
    int32_t iRecordsFound() const { return m_iRecordsFound; }
    int32_t iCount() const { return static_cast<int32_t>(m_aIndex.size()); }
    std::string sPath() const;

private:
    long lFind(int16_t iKind, uint16_t wCode) const;
    int m_iDay;
    int32_t m_iRecordsFound = 0;
    std::FILE* m_pFile = nullptr;
    bool m_bHasIndex = false;
    std::vector<T_FSRstIndexEntry> m_aIndex;
    const std::vector<T_FSRstIndexEntry>* m_pRows = nullptr;
};

// The two process-wide caches (0 today, 1 yesterday).
C_FSResultCache& rFSResultCache(int iDay);
// Yesterday's, then today's.
bool bOpenResultCaches();
void vCloseResultCaches();
// YESTERDA.REG, TODAY.REG, YESTERDA.RST, TODAY.RST of a window; a missing
// file is no failure.
void vDeleteResultFiles(int iWindow);
// After "確定刪除嗎?" is answered yes: the calling window's four files.
void vDeleteResultFilesAsk();

// One line of the text export.
struct T_FSExportLine {
    std::string sCode;
    std::string sName;
    float afValue[6] = {0, 0, 0, 0, 0, 0}; // 0 for an empty item
};
std::string sFSExportLine(const T_FSExportLine& r);
// Writes fsresult.txt in the data root; nothing is shown when it cannot be
// written (the trace says so).
void vExportResultText(const std::vector<T_FSExportLine>& aLines);
