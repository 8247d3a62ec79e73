/*
 * Combines the name table with the saved last-seen record to get, per market, the ids whose
 * history is deleted outright and the stocks whose records before an effective day are cut.
 * vDeleteInvalidFiles drives it: bLoad fills the maps, and only if that succeeds does
 * vDeleteSelected walk the stores and write the record back. The maps share the market name as
 * key, which is how a market's expired ids meet its effective days. Order matters in bLoad: the
 * saved record is read first, then today's codes are stamped into it, then expiry is judged. Days
 * are whole day numbers throughout, converted to minutes or SQL dates where a store needs them.
 */
#include "history/ExpiredHistory.h"

#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "decode/TradeDate.h"
#include "display/MessageBoxes.h"
#include "foundation/BugOut.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetStream.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/FolderUtil.h"
#include "foundation/SQLiteDb.h"
#include "history/DeleteUselessHistory.h"
#include "history/HisCheck.h"
#include "history/HisCheckBroker.h"
#include "history/HisCheckPrice.h"
#include "history/HisFileSys.h"
#include "history/HisKinds.h"
#include "history/HisPath.h"
#include "history/PQHisFile.h"
#include "history/RingFile.h"
#include "platform/WinPath.h"
#include "shell/MappingTable.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>

namespace KIV {

namespace {

constexpr const char* kHisCheckSet = "His\\HisCheck.set";
constexpr const char* kSource = "DeleteExpiredHistory";
// bSaveHisCheckSet writes these two column names into the file and bLoadHisCheckSet looks cells up
// by them, so renaming one cuts the link to records already on disk.
constexpr const char* kColumnId = "商品ID";
constexpr const char* kColumnDay = "存在日期";

// Has to be a macro: __LINE__ then expands to the line of the caller, which tells the steps apart
// in the trace. Inside a function it would print the same number every time.
#define HIS_PROGRESS() iBugOut(0, "[%s] [%d]", kSource, __LINE__)

void vStatus(const std::string& s) { rHisCheckMarket().vStatus(s); }

// One attempt, a pause, and no more; a missing file counts as a failure.
void vDeleteTraced(const std::string& sPath) {
    iBugOut(0, bDeleteFileRetry(sPath, 0) ? "砍檔成功[%s]" : "砍檔失敗[%s]", sPath.c_str());
}

// The length test protects sTreePath, which reads the first two characters of the id without
// checking.
bool bSafeId(const std::string& sId) { return sId.size() >= 2 && bHisSafeName(sId); }

std::string sTreePath(const char* pszFolder, const std::string& sId) {
    return sHisFormat("%s%c\\%c\\%s", pszFolder, sId[0], sId[1], sId.c_str());
}

// A ring-file trim: from the first record on or after the day; the file
// goes when every record is older, stays when it cannot be read.
void vTrimRing(C_FILE_WITH_HEADER& f, const std::string& sId, const std::string& sPath, int32_t iDay) {
    // iFindFrom works from the id and not from sPath, so both must name the same file. Its answer
    // is a record position, or -2 when every record is older than the day.
    const int iPos = f.iFindFrom(sId.c_str(), iDay);
    // Closed before the branch, because an open handle can make Windows refuse the deletion.
    f.vClose();
    if (iPos == -2) {
        vDeleteTraced(sPath);
        return;
    }
    // Position 0 means that nothing is older, and the remaining negative values mean no usable
    // position; both leave the file as it is. Position 3 drops the records 0 to 2.
    if (iPos > 0) f.bTrimFrom(sId.c_str(), iPos);
    f.vClose();
}

}  // namespace

void vTrimPriceVolumeFile(const std::string& sPath, int32_t iDay) {
    if (!N_Platform::bPathExists(sPath)) return;
    // PQHisFile is opened by code, so the last path component is split off; sPath itself serves
    // the existence test, the traces and the deletion.
    std::string sFolder, sCode;
    N_Platform::vSplitWinPath(sPath, sFolder, sCode);
    // The decision is carried out of the inner block so that the file object is destroyed before
    // the file is deleted.
    bool bDelete = false;
    {
        PQHisFile f(sCode);
        if (!f.bIsValid() || f.bIsDamaged()) {
            // Left whole: a cut would drop what the layout could not read.
            iBugOut(0, "[砍無效檔案]分價量表無法讀取，未裁切[%s]", sPath.c_str());
            return;
        }
        const int n = f.iGetDayCount();
        // The order of the tests matters: n == 0 stops the evaluation before iGetDay(n - 1) could
        // ask for day -1. Looking at the last day alone relies on the days being in ascending
        // order. With last day 19995, a cut at 20000 deletes the file, while a cut at 19995 keeps
        // that day and drops the earlier ones.
        bDelete = f.bIsNew() || n == 0 || f.iGetDay(n - 1) < iDay;
        if (!bDelete) f.bDeleteBefore(iDay);
    }
    if (bDelete) vDeleteTraced(sPath);
}

void vTrimOtherFile(const std::string& sPath, int32_t iDay) {
    if (!N_Platform::bPathExists(sPath)) return;
    std::string sFolder, sName;
    N_Platform::vSplitWinPath(sPath, sFolder, sName);
    // The ring class wants the bare code, so the extension is removed from the last dot on; a name
    // without a dot is used whole.
    const size_t uDot = sName.rfind('.');
    const std::string sCode = uDot == std::string::npos ? sName : sName.substr(0, uDot);
    C_FILE_OTHER f;
    // The result picks the branch: -2 deletes, other negative values leave the file whole, 0 needs
    // no cut, and a positive position becomes the first record kept.
    const int i = f.iFindDay(sCode.c_str(), iDay);
    if (i == -2) {
        vDeleteTraced(sPath);  // every day older than the effective one
    } else if (i < 0) {
        iBugOut(0, "[砍無效檔案]其他項資料檔無法讀取，未裁切[%s]", sPath.c_str());
    } else if (i > 0 && !f.bTrimFrom(sCode.c_str(), i)) {
        iBugOut(0, "[砍無效檔案]其他項資料檔裁切失敗[%s]", sPath.c_str());
    }
}

// ---- the run ------------------------------------------------------------------

void vDeleteInvalidFiles() {
    C_DeleteExpiredHistoryData o;
    vStatus("砍無效檔案中");
    iBugOut(0, "砍無效檔案中");
    // When bLoad fails nothing is deleted and the last-seen record on disk is not rewritten. The
    // closing messages appear either way.
    if (o.bLoad()) o.vDeleteSelected();
    vStatus("砍無效檔案完畢");
    iBugOut(0, "砍無效檔案完畢");
}

bool C_DeleteExpiredHistoryData::bLoad() {
    try {
        HIS_PROGRESS();
        if (!pGetStockNameTable()) return false;
        HIS_PROGRESS();
        int32_t iTime = 0;
        // When no trade time can be read, g_lTradeDate keeps the value it had and the run goes on
        // with that.
        if (bReadTradeTime(iTime)) g_lTradeDate = iTime;
        // Seconds become a day number: 1728000000 / 86400 = 20000. The last-seen days are stored
        // in the same unit, so they can be subtracted directly.
        m_iTradeDay = g_lTradeDate.load() / 86400;
        HIS_PROGRESS();
        vLoadExpirySetting();
        HIS_PROGRESS();
        // Has to come before vCollectMarket, since it empties m_mapLastSeen. Its result is ignored
        // on purpose of the flow: without a readable record the run starts from an empty one,
        // which holds just the codes listed today.
        bLoadHisCheckSet();
        HIS_PROGRESS();
        for (const char* psz : {"上市", "櫃檯", "權證"}) vCollectMarket(psz);
        HIS_PROGRESS();
        vSelectExpired();
        return true;
    } catch (...) {
        // An exception part-way may leave a half-built selection, so it is emptied as well as
        // reported by false.
        m_mapDeleteIds.clear();
        return false;
    }
}

void C_DeleteExpiredHistoryData::vLoadExpirySetting() {
    C_MappingTable& m = rMappingTable();
    // The shared mapping table is loaded here only if nobody has done so yet. If it cannot be
    // loaded, m_iExpiryDays keeps its default of 90.
    if (m.bLoaded() || m.bLoad()) vReadExpirySetting(m);
}

void C_DeleteExpiredHistoryData::vReadExpirySetting(C_DataSet& rSet) {
    try {
        C_DataSetTable* p = rSet.pFindTable("電傳作業參數設定");
        if (!p) return;
        // Walks every row without stopping at a match, so the last matching row wins. Without the
        // table or a matching row the limit stays as it was.
        for (C_DataSetRow r(p); r.bIsValid(); ++r)
            if (r.tGetCell("參數名").sGetString() == "刪除過期商品時限")
                m_iExpiryDays = std::atoi(r.tGetCell("參數值").sGetString().c_str());
    } catch (...) {
        iBugOut(0, "設定商品過期時限失敗");
    }
}

bool C_DeleteExpiredHistoryData::bLoadHisCheckSet() {
    // Cleared before the file is opened, so each failing return leaves an empty map and not the
    // days of an earlier load.
    m_mapLastSeen.clear();
    FILE* f = N_Platform::pOpenFile(kHisCheckSet, "rb");
    if (!f) return false;
    std::vector<uint8_t> v;
    uint8_t ab[4096];
    for (size_t n; (n = std::fread(ab, 1, sizeof ab, f)) > 0;) v.insert(v.end(), ab, ab + n);
    std::fclose(f);
    C_DataSet set;
    if (!bLoadDataSetFromBuffer(v.data(), v.size(), set)) {
        iBugOut(0, "[砍無效檔案][%s]讀取失敗，重新記錄", kHisCheckSet);
        return false;
    }
    std::vector<std::string> vNames;
    set.vGetTableNames(vNames);
    for (const std::string& sName : vNames) {
        C_DataSetTable* p = set.pFindTable(sName);
        // The reference creates the market's entry even when its table has no rows, so the market
        // still gets its turn in vSelectExpired.
        T_IdDays& m = m_mapLastSeen[sName];
        for (C_DataSetRow r(p); r.bIsValid(); ++r) m[r.tGetCell(kColumnId).sGetString()] = r.tGetCell(kColumnDay).lGetInt32();
    }
    return true;
}

// Writes one table per market from m_mapLastSeen. It runs after vSelectExpired has removed the
// expired ids, so these are absent from the saved record and are not selected again unless the
// code is listed anew.
bool C_DeleteExpiredHistoryData::bSaveHisCheckSet() {
    C_DataSet set;
    for (const auto& [sMarket, m] : m_mapLastSeen) {
        C_DataSetTableRef ref(set.pTable(sMarket));
        // Both columns must exist before the row loop below fills their cells.
        ref.bAddStringColumn(kColumnId, "");
        ref.bAddInt32Column(kColumnDay);
        C_DataSetTable* p = set.pFindTable(sMarket);
        for (const auto& [sId, iDay] : m) {
            C_DataSetRow r(p);
            r.iAppendRow();
            r.tGetCell(kColumnId).vSetString(sId);
            r.tGetCell(kColumnDay).vSetInt32(iDay);
        }
    }
    std::vector<uint8_t> v;
    vSaveDataSetToBuffer(v, set);
    bMakeDirectoryTree("His");
    const bool b = bWriteFileAtomic(kHisCheckSet, std::string(v.begin(), v.end()));
    if (!b) iBugOut(0, "[砍無效檔案][%s]寫入失敗", kHisCheckSet);
    return b;
}

// Stamps each code the market lists today with the current trade day and notes its effective day.
// Codes that are no longer listed keep their older stamp, and that growing gap is what
// vSelectExpired measures.
void C_DeleteExpiredHistoryData::vCollectMarket(const char* pszMarket) {
    const C_StockNameTable* t = pGetStockNameTable();
    const int32_t iCategory = iFindCategoryByName(pszMarket);
    if (!t || iCategory < 0) return;
    std::vector<int32_t> vRows;
    if (t->iCollectByCategoryBit(iCategory, vRows) <= 0) return;
    // Both references create the market's entry if needed and stay valid during the loop, since
    // std::map does not move its elements.
    T_IdDays& seen = m_mapLastSeen[pszMarket];
    T_IdDays& effective = m_mapEffectiveDays[pszMarket];
    for (int32_t iRow : vRows) {
        const T_StockNameRecord* r = t->pGetRecord(iRow);
        if (!r) continue;
        // strnlen bounds the length by the array, so a code that fills szCode without a
        // terminating zero is still read correctly.
        const std::string sId(r->szCode, strnlen(r->szCode, sizeof r->szCode));
        if (sId.empty()) continue;
        seen[sId] = m_iTradeDay;
        const int32_t iDay = iGetStockDays(sId.c_str());
        // A new id is stored only with a positive day, but an existing entry is overwritten by
        // whatever comes, even 0. vEachEffective and vDeleteRowsOf therefore test for iDay <= 0
        // again.
        auto it = effective.find(sId);
        if (it != effective.end())
            it->second = iDay;
        else if (iDay > 0)
            effective[sId] = iDay;
    }
}

void C_DeleteExpiredHistoryData::vSelectExpired() {
    try {
        m_mapDeleteIds.clear();
        for (auto& [sMarket, m] : m_mapLastSeen) {
            // Made for each market, even if no id has expired. vDeleteSelected loops over this
            // map, so the empty list is what still brings the market to its effective-day cuts.
            std::vector<std::string>& v = m_mapDeleteIds[sMarket];
            for (const auto& [sId, iDay] : m)
                if (m_iTradeDay - iDay >= m_iExpiryDays) {
                    v.push_back(sId);
                    iBugOut(0, "DeleteID[%s][%s]", sMarket.c_str(), sId.c_str());
                }
            // Erased in a second pass, because removing an element inside the range loop over m
            // would invalidate its iterator.
            for (const std::string& s : v) m.erase(s);
        }
    } catch (...) {
        m_mapDeleteIds.clear();
    }
}

void C_DeleteExpiredHistoryData::vDeleteSelected() {
    for (const auto& [sMarket, v] : m_mapDeleteIds) {
        HIS_PROGRESS();
        // Warrants are left to the warrant check; other tables delete nothing.
        if (sMarket == "上市" || sMarket == "櫃檯") vDeleteCommodities(v, sMarket);
        HIS_PROGRESS();
    }
    // Saved after the deletions of all markets, so an exception on the way leaves the earlier
    // record on disk with the ids still in it.
    bSaveHisCheckSet();
    vClearStatusBox();
}

// ---- the per-commodity deletion -----------------------------------------------

const T_IdDays& C_DeleteExpiredHistoryData::rEffective(const std::string& sMarket) const {
    // Static, because a reference to it is returned; a market without effective days is thus an
    // empty loop for the callers.
    static const T_IdDays s_none;
    auto it = m_mapEffectiveDays.find(sMarket);
    return it == m_mapEffectiveDays.end() ? s_none : it->second;
}

// Common loop of the file and news cuts. The callback receives only positive days and ids of two
// characters or more that pass the name check, so it may call sTreePath directly.
template <class F>
void C_DeleteExpiredHistoryData::vEachEffective(const std::string& sMarket, F&& f) {
    for (const auto& [sId, iDay] : rEffective(sMarket)) {
        if (iDay <= 0 || !bSafeId(sId)) continue;
        vStatus(sHisFormat("Delete %s", sId.c_str()));
        f(sId, iDay);
    }
}

// Goes store by store: first the files or rows of the expired ids, then, for most stores, the cut
// of the listed stocks at their effective day. The two groups come from different sources, vIds
// from the aged record and the cuts from m_mapEffectiveDays, so an empty vIds still leaves the
// cuts to do.
void C_DeleteExpiredHistoryData::vDeleteCommodities(const std::vector<std::string>& vIds, const std::string& sMarket) {
    struct T_TreeStep {
        const char* pszStatus;
        const char* pszFolder;
    };
    static const T_TreeStep kHistory[] = {{"清理技術分析上市上櫃日線", "HIS\\DAY\\"},
                                          {"清理上市上櫃技術分析週線", "HIS\\WEEK\\"},
                                          {"清理上市上櫃技術分析月線", "HIS\\MONTH\\"},
                                          {"清理上市上櫃技術分析五分線", "HIS\\MIN5\\"},
                                          {"清理上市上櫃技術分析一分線", "HIS\\MIN1\\"}};
    for (const T_TreeStep& t : kHistory) {
        HIS_PROGRESS();
        vStatus(t.pszStatus);
        // These files carry no extension, hence the empty string; the big-volume trees further
        // down pass ".DD4".
        vDeleteTreeFiles(vIds, t.pszFolder, "");
    }
    vTrimHistoryFiles(sMarket);

    HIS_PROGRESS();
    vStatus("清理上市上櫃融資融券");
    vDeleteFlatFiles(vIds, "YLOAN\\", ".TOI");
    vTrimMarginFiles(sMarket, "YLOAN\\", ".TOI");

    HIS_PROGRESS();
    vStatus("清理上市上櫃分價量表");
    vDeleteTreeFiles(vIds, "His\\PQL\\", "");
    vTrimPriceVolumeFiles(sMarket, "His\\PQL\\");

    HIS_PROGRESS();
    vStatus("清理上市上櫃外資分析");
    vDeleteFlatFiles(vIds, "TWF\\", ".TWF");
    vTrimForeignFiles(sMarket, "TWF\\", ".TWF");

    HIS_PROGRESS();
    vStatus("清理上市上櫃集保庫存");
    vDeleteFlatFiles(vIds, "GHR\\", ".GHR");
    vTrimDepositoryFiles(sMarket, "GHR\\", ".GHR");

    HIS_PROGRESS();
    vStatus("清理上市上櫃券商進出");
    vDeleteBrokerRows(vIds, sMarket);

    HIS_PROGRESS();
    vStatus("清理上市上櫃三大法人");
    vDeleteFlatFiles(vIds, "JP\\", ".JP");
    vTrimJpFiles(sMarket);

    HIS_PROGRESS();
    vStatus("清理上市上櫃三大法人資料庫");
    vDeleteMiiRows(vIds, sMarket);

    HIS_PROGRESS();
    vStatus("清理上市上櫃自訂備註");
    vDeleteNoteRows(vIds);

    HIS_PROGRESS();
    vStatus("清理上市上櫃個股新聞");
    vDeleteTreeFiles(vIds, "HIS\\News\\", "");
    vTrimNewsDatabases(sMarket, "HIS\\News\\");

    static const T_TreeStep kBigVolume[] = {{"清理鉅量日線", "HIS\\DD4\\DAY\\"},
                                            {"清理鉅量週線", "HIS\\DD4\\WEEK\\"},
                                            {"清理鉅量月線", "HIS\\DD4\\MONTH\\"}};
    for (const T_TreeStep& t : kBigVolume) {
        HIS_PROGRESS();
        vStatus(t.pszStatus);
        vDeleteTreeFiles(vIds, t.pszFolder, ".DD4");
    }
    vTrimBigVolumeFiles(sMarket);

    HIS_PROGRESS();
    vStatus("清理上市上櫃其他項資料檔");
    vDeleteFlatFiles(vIds, "OTHER\\", ".OTH");
    vTrimOtherFiles(sMarket, "OTHER\\", ".OTH");
}

void C_DeleteExpiredHistoryData::vDeleteTreeFiles(const std::vector<std::string>& vIds, const char* pszFolder,
                                                  const char* pszExt) {
    for (const std::string& sId : vIds) {
        if (!bSafeId(sId)) continue;
        vStatus(sHisFormat("Delete %s", sId.c_str()));
        vDeleteTraced(sTreePath(pszFolder, sId) + pszExt);
    }
}

void C_DeleteExpiredHistoryData::vDeleteFlatFiles(const std::vector<std::string>& vIds, const char* pszFolder,
                                                  const char* pszExt) {
    for (const std::string& sId : vIds) {
        // A one-character id is accepted here, unlike in vDeleteTreeFiles, because the path uses
        // the id whole and does not index into it.
        if (!bHisSafeName(sId)) continue;
        vStatus(sHisFormat("Delete %s", sId.c_str()));
        vDeleteTraced(pszFolder + sId + pszExt);
    }
}

void C_DeleteExpiredHistoryData::vTrimHistoryFiles(const std::string& sMarket) {
    vEachEffective(sMarket, [](const std::string& sId, int32_t iDay) {
        // Only a stock that has a day file is cut: opening creates files.
        if (N_Platform::bPathExists(sTreePath("HIS\\DAY\\", sId))) vCutHistoryBefore(sId, false, iDay, false);
        // Tested separately from the day file, so a stock with only one of the two still gets that
        // one cut.
        if (!N_Platform::bPathExists(sTreePath("HIS\\MIN5\\", sId))) return;
        MinHisFile min5(false);
        // Five-minute records are cut by minutes, not days: day 20000 becomes minute 28800000, the
        // first minute of that day.
        if (min5.bOpen(sId.c_str(), true)) min5.bDeleteBefore(iDay * 1440);
    });
}

void C_DeleteExpiredHistoryData::vTrimBigVolumeFiles(const std::string& sMarket) {
    vEachEffective(sMarket, [](const std::string& sId, int32_t iDay) {
        if (!N_Platform::bPathExists(sTreePath("HIS\\DD4\\DAY\\", sId) + ".DD4")) return;
        {
            BigVolDayHisFile day(false);
            if (!day.bOpen(sId.c_str())) return;
            day.bDeleteBefore(iDay);
        }
        for (bool bWeek : {true, false}) {
            WMBigVolHisFile wm(false);
            if (wm.bOpen(sId.c_str(), bWeek)) wm.bRebuild(iDay);
        }
    });
}

// Ring selects the record layout and must derive from C_FILE_WITH_HEADER, which vTrimRing takes.
// The folder and extension must be the ones that class uses for the id, since the existence test
// and the deletion go by this path and the search by id.
template <class Ring>
void C_DeleteExpiredHistoryData::vTrimRingFiles(const std::string& sMarket, const char* pszFolder, const char* pszExt) {
    vEachEffective(sMarket, [&](const std::string& sId, int32_t iDay) {
        const std::string sPath = pszFolder + sId + pszExt;
        if (!N_Platform::bPathExists(sPath)) return;
        Ring f;
        vTrimRing(f, sId, sPath, iDay);
    });
}

void C_DeleteExpiredHistoryData::vTrimMarginFiles(const std::string& sMarket, const char* pszFolder, const char* pszExt) {
    vTrimRingFiles<C_FILE_OI>(sMarket, pszFolder, pszExt);
}

void C_DeleteExpiredHistoryData::vTrimForeignFiles(const std::string& sMarket, const char* pszFolder,
                                                   const char* pszExt) {
    vTrimRingFiles<C_FILE_TWF>(sMarket, pszFolder, pszExt);
}

void C_DeleteExpiredHistoryData::vTrimDepositoryFiles(const std::string& sMarket, const char* pszFolder,
                                                      const char* pszExt) {
    vTrimRingFiles<C_FILE_GHR>(sMarket, pszFolder, pszExt);
}

void C_DeleteExpiredHistoryData::vTrimOtherFiles(const std::string& sMarket, const char* pszFolder, const char* pszExt) {
    vEachEffective(sMarket, [&](const std::string& sId, int32_t iDay) {
        vTrimOtherFile(pszFolder + sId + pszExt, iDay);
    });
}

// Every effective-day stock, not only one leftover id.
void C_DeleteExpiredHistoryData::vTrimPriceVolumeFiles(const std::string& sMarket, const char* pszFolder) {
    vEachEffective(sMarket, [&](const std::string& sId, int32_t iDay) {
        vTrimPriceVolumeFile(sTreePath(pszFolder, sId), iDay);
    });
}

void C_DeleteExpiredHistoryData::vTrimJpFiles(const std::string& sMarket) {
    vEachEffective(sMarket, [](const std::string& sId, int32_t iDay) {
        // Shorter ids are passed over although vEachEffective lets them through.
        if (sId.size() < 4) return;
        const std::string sPath = "JP\\" + sId + ".JP";
        FILE* f = N_Platform::pOpenFile(sPath, "rb");
        if (!f) return;
        std::string s;
        char ab[4096];
        for (size_t n; (n = std::fread(ab, 1, sizeof ab, f)) > 0;) s.append(ab, n);
        std::fclose(f);
        std::string sKept;
        bool bDropped = false;
        // Steps through complete records only; leftover bytes at the end never reach sKept. They
        // disappear when the file is rewritten and stay when no record was dropped, since nothing
        // is written then.
        for (size_t i = 0; i + kJpRecordSize <= s.size(); i += kJpRecordSize) {
            int16_t iKey;
            // Copied with memcpy because a record may start at an address not aligned for int16_t.
            std::memcpy(&iKey, s.data() + i, 2);
            // The day is the first two bytes of the record. For a cut at 20000, key 19999 is
            // dropped and 20000 kept; a negative key is kept whatever the day. If all records are
            // dropped the file is written back empty, not deleted.
            if (iKey < 0 || iKey >= iDay)
                sKept.append(s, i, kJpRecordSize);
            else
                bDropped = true;
        }
        // A broken tail is never written back as part of a record.
        if (bDropped && !bWriteFileAtomic(sPath, sKept)) iBugOut(0, "砍檔失敗[%s]", sPath.c_str());
    });
}

void C_DeleteExpiredHistoryData::vTrimNewsDatabases(const std::string& sMarket, const char* pszFolder) {
    vEachEffective(sMarket, [&](const std::string& sId, int32_t iDay) {
        C_SQLiteDb db;
        const std::string sPath = sTreePath(pszFolder, sId);
        if (!bOpenExistingDb(db, sPath.c_str()) || !db.bTableExists("news")) return;
        db.iExec("BEGIN");
        // date() strips the time of day, so news from any hour of the effective day is kept. It
        // yields YYYY-MM-DD, which sorts correctly as text. A publishTime that SQLite cannot parse
        // gives NULL, the comparison is then not true, and the row stays.
        C_SQLiteStmt st = db.tGenStatement("delete from news where date(publishTime) < ?");
        st.bBindText(1, sSqlDate(iDay));
        st.iExecute();
        db.iExec("END");
    });
}

namespace {

// pDb is borrowed: the caller's database objects must outlive the call to vDeleteRowsOf.
struct T_RowTable {
    C_SQLiteDb* pDb;
    const char* pszTable;
};

// The expired ids' rows in every table, then the rows of each effective-day
// stock dated before its day, in one transaction per database. The first
// failed deletion stops the rest; what succeeded is committed.
void vDeleteRowsOf(const std::vector<T_RowTable>& vTables, const std::vector<std::string>& vIds,
                   const T_IdDays& mEffective, const char* pszWhat) {
    // A null pszBefore removes all rows of the id, a date only the rows before it. The tables are
    // taken in order, so a failure in the second one leaves the first one's deletion in place.
    auto bDelete = [&](const std::string& sId, const char* pszBefore) {
        for (const T_RowTable& t : vTables)
            if (!bDeleteStockRows(*t.pDb, t.pszTable, "StockId", sId, pszBefore)) return false;
        return true;
    };
    for (const T_RowTable& t : vTables) t.pDb->iExec("BEGIN TRANSACTION;");
    bool bFailed = false;
    for (const std::string& sId : vIds) {
        iBugOut(0, "刪除%s[%s]", pszWhat, sId.c_str());
        vStatus(sHisFormat("Delete %s", sId.c_str()));
        if (!bDelete(sId, nullptr)) {
            iBugOut(0, "砍%s[%s]失敗", pszWhat, sId.c_str());
            bFailed = true;
            break;
        }
    }
    // bFailed in the loop condition covers both cases: a failure among the expired ids skips this
    // pass entirely, and one in here ends it.
    for (auto it = mEffective.begin(); !bFailed && it != mEffective.end(); ++it) {
        const auto& [sId, iDay] = *it;
        if (iDay <= 0) continue;
        vStatus(sHisFormat("Delete %s", sId.c_str()));
        const std::string sDay = sLocalDayText(iDay), sBefore = sSqlDate(iDay);
        iBugOut(0, "刪除%s[%s], 生效日[%s]", pszWhat, sId.c_str(), sDay.c_str());
        if (!bDelete(sId, sBefore.c_str())) {
            iBugOut(0, "砍%s[%s]失敗, 生效日[%s]", pszWhat, sId.c_str(), sDay.c_str());
            bFailed = true;
        }
    }
    vStatus("資料庫重整中");
    // Reached after a failure too, so no database is left with its transaction open.
    for (const T_RowTable& t : vTables) t.pDb->iExec("COMMIT TRANSACTION;");
    vStatus(std::string(pszWhat) + "完成");
}

}  // namespace

void C_DeleteExpiredHistoryData::vDeleteBrokerRows(const std::vector<std::string>& vIds, const std::string& sMarket) {
    C_SQLiteDb top, vol;
    // Both databases and both tables must be present before a row is touched; otherwise one store
    // would lose rows that the other keeps.
    if (!bOpenExistingDb(top, "HIS\\BROKER\\TOP.DB") || !bOpenExistingDb(vol, "HIS\\BROKER\\StkVol.DB")) {
        iBugOut(0, "資料庫開啟失敗: [%s] [%d]", kSource, __LINE__);
        return;
    }
    if (!top.bTableExists("Top") || !vol.bTableExists("StkVol")) {
        iBugOut(0, "資料表不存在: [%s] [%d]", kSource, __LINE__);
        return;
    }
    vDeleteRowsOf({{&top, "Top"}, {&vol, "StkVol"}}, vIds, rEffective(sMarket), "券商進出");
}

void C_DeleteExpiredHistoryData::vDeleteMiiRows(const std::vector<std::string>& vIds, const std::string& sMarket) {
    C_SQLiteDb db;
    if (!bOpenExistingDb(db, "HIS\\MII\\MII.DB") || !db.bTableExists("MII")) return;
    // The same routine as for the broker rows, with a single table and therefore a single
    // transaction.
    vDeleteRowsOf({{&db, "MII"}}, vIds, rEffective(sMarket), "三大法人");
}

void C_DeleteExpiredHistoryData::vDeleteNoteRows(const std::vector<std::string>& vIds) {
    C_SQLiteDb db;
    if (!bOpenExistingDb(db, "NOTE\\NoteDB.DB") || !db.bTableExists("note")) return;
    db.iExec("BEGIN TRANSACTION;");
    // Only expired ids are handled: notes have no effective-day cut. A failed id is traced and the
    // loop goes on, unlike vDeleteRowsOf, which stops at the first failure.
    for (const std::string& sId : vIds) {
        vStatus(sId);
        iBugOut(0, "刪除自訂備註[%s]", sId.c_str());
        vStatus(sHisFormat("Delete %s", sId.c_str()));
        if (!bDeleteStockRows(db, "note", "stockId", sId)) iBugOut(0, "砍自訂備註[%s]失敗", sId.c_str());
    }
    vStatus("資料庫重整中");
    db.iExec("COMMIT TRANSACTION;");
    vStatus("自訂備註完成");
}

}  // namespace KIV
