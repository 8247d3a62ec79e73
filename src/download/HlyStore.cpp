/*
 * Keeps the four long/short line series in one compressed data set and merges the daily files into
 * it. A merge loads the whole store into maps keyed by day, replaces that day in all four series
 * and writes everything back. Readers go through vGetSeries, which loads the store afresh on each
 * call, so separate T_HLYData objects share state through the file alone. There is no lock here
 * around load, change and save, so merges must not overlap.
 */
#include "download/HlyStore.h"

#include "download/TeleHistory.h"
#include "display/TeleChannel.h"
#include "foundation/BugOut.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/FolderUtil.h"
#include "foundation/StreamAdapter.h"
#include "foundation/WholeFile.h"
#include "platform/WinPath.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// The order is fixed by use: it is the index into m_amSeries, and vGetSeries pairs 0 with 2 and 1
// with 3. The same names serve as table names in the store and as column names in the day file.
const char* const T_HLYData::kSeriesNames[4] = {"RISE_STK", "FALL_STK", "RISE_OTC", "FALL_OTC"};
const int T_HLYData::kLines[7] = {5, 10, 20, 40, 60, 120, 240};

namespace {

// The text form of kLines in the same order; index k ties both to alCount[k].
const char* const kHlyColumns[7] = {"5", "10", "20", "40", "60", "120", "240"};

// On false ds may hold a part of the tables, so both callers drop it.
bool bReadHlySet(const std::string& sPath, C_DataSet& ds) {
    std::istringstream in;
    bOpenWholeNative(N_Platform::sNativePath(sPath), in);
    if (!in) return false;
    N_System::N_IO::C_ZlibInStream z(in.rdbuf());
    ds.vRead(z);
    return !z.fail();
}

}  // namespace

// On different dates the result has Date 0 too, not just zero counts.
T_HLYRecord T_HLYRecord::Plus(const T_HLYRecord& o) const {
    T_HLYRecord r;
    if (o.Date != Date) return r;
    r.Date = Date;
    for (int k = 0; k < 7; ++k) r.alCount[k] = alCount[k] + o.alCount[k];
    return r;
}

// The maps are cleared before anything can fail, so no earlier content survives a missing or
// damaged store.
bool T_HLYData::bLoad() {
    for (T_HLYSeries& m : m_amSeries) m.clear();
    std::error_code ec;
    if (!std::filesystem::exists(N_Platform::sNativePath(kHlyStorePath), ec)) return true;
    C_DataSet ds;
    if (!bReadHlySet(kHlyStorePath, ds)) {
        // A damaged store counts as empty: the next merge writes it anew.
        iBugOut(0, "◢█◣多空線 %s 讀取失敗，視為空檔", kHlyStorePath);
        return false;
    }
    for (int s = 0; s < 4; ++s) {
        C_DataSetTable* t = ds.pFindTable(kSeriesNames[s]);
        // A missing table leaves only its own series empty.
        if (!t) continue;
        for (C_DataSetRow row = t->tBegin(); row.bIsValid(); ++row) {
            T_HLYRecord r;
            r.Date = row.tGetCell("Date").lGetInt32();
            for (int k = 0; k < 7; ++k) r.alCount[k] = row.tGetCell(kHlyColumns[k]).lGetInt32();
            // Should a date occur twice, the later row wins.
            m_amSeries[s][r.Date] = r;
        }
        iBugOut(0, "%s 共[%d]筆", kSeriesNames[s], static_cast<int>(m_amSeries[s].size()));
    }
    return true;
}

// Rows come out in ascending day order, as the maps hold them. Until the rename the old store is
// untouched, so each failure path leaves it in place and removes the new file if one was written.
bool T_HLYData::bSave() {
    C_DataSet ds;
    for (int s = 0; s < 4; ++s) {
        C_DataSetTable* t = ds.pTable(kSeriesNames[s]);
        C_DataSetTableRef ref(t);
        ref.bAddInt32Column("Date");
        for (const char* psz : kHlyColumns) ref.bAddInt32Column(psz);
        C_DataSetRow row = t->tBegin();
        for (const auto& [lDay, r] : m_amSeries[s]) {
            row.vAppendRow();
            row.tGetCell("Date").vSetInt32(lDay);
            for (int k = 0; k < 7; ++k) row.tGetCell(kHlyColumns[k]).vSetInt32(r.alCount[k]);
        }
    }
    bMakeDirectoryTree("HIS\\");
    const std::string sNative = N_Platform::sNativePath(kHlyStorePath);
    const std::string sNew = sNative + ".new";
    {
        std::ofstream out(sNew, std::ios::binary | std::ios::trunc);
        if (!out) {
            iBugOut(0, "◢█◣多空線 %s 無法寫入", kHlyStorePath);
            return false;
        }
        N_System::N_IO::C_ZlibOutStream z(out.rdbuf());
        ds.vWrite(z);
        // The order matters: the first flush pushes compressed bytes into out, the second pushes
        // them to the file, and only then does the test see a failed write.
        z.flush();
        out.flush();
        if (z.fail() || !out) {
            iBugOut(0, "◢█◣多空線 %s 寫入失敗", kHlyStorePath);
            std::remove(sNew.c_str());
            return false;
        }
    }
    std::error_code ec;
    // The block above has closed the stream by now; Windows would normally refuse to rename a file
    // that is still open for writing.
    std::filesystem::rename(sNew, sNative, ec);
    if (ec) {
        iBugOut(0, "◢█◣多空線 %s 更新失敗", kHlyStorePath);
        std::remove(sNew.c_str());
        return false;
    }
    return true;
}

// The day's records start from zero and replace any that exist, so merging the same day twice does
// not add up. A line without a row keeps the count 0.
bool T_HLYData::bMergeDay(int32_t lDay, C_DataSetTable* pTable) {
    bLoad();
    T_HLYRecord ar[4];
    for (T_HLYRecord& r : ar) r.Date = lDay;
    if (pTable) {
        for (C_DataSetRow row = pTable->tBegin(); row.bIsValid(); ++row) {
            const int32_t lEnd = row.tGetCell("END_DAY").lGetInt32();
            if (lEnd != lDay) iBugOut(0, "◢█◣多空線 END_DAY 有問題[%d][%d]", lDay, lEnd);
            const int32_t lCount = row.tGetCell("DAY_COUNT").lGetInt32();
            // DAY_COUNT 60 gives k = 4; 30 matches no line, ends at 7 and the row is skipped.
            int k = 0;
            while (k < 7 && kLines[k] != lCount) ++k;
            if (k == 7) {
                iBugOut(0, "◢█◣多空線 DAY_COUNT 有問題[%d]", lCount);
                continue;
            }
            for (int s = 0; s < 4; ++s) ar[s].alCount[k] = row.tGetCell(kSeriesNames[s]).lGetInt32();
        }
    }
    for (int s = 0; s < 4; ++s) m_amSeries[s][lDay] = ar[s];
    bSave();
    return true;
}

void T_HLYData::vGetSeries(int iType, T_HLYSeries& rOut) {
    bLoad();
    rOut.clear();
    if (iType >= 0 && iType <= 3) {
        rOut = m_amSeries[iType];
    } else if (iType == 4 || iType == 5) {
        const T_HLYSeries& rListed = m_amSeries[iType == 4 ? 0 : 1];
        const T_HLYSeries& rOtc = m_amSeries[iType == 4 ? 2 : 3];
        for (const auto& [lDay, r] : rListed) {
            const auto it = rOtc.find(lDay);
            // A day that only one of the two markets has is left out, since its sum would cover
            // half the stocks.
            if (it != rOtc.end()) rOut[lDay] = r.Plus(it->second);
        }
    } else if (iType != 6) {
        iBugOut(0, "◢█◣多空線取錯資料TYPE[%d]", iType);
    }
}

bool bTransHLY(int32_t lDay, const std::string& sFolder) {
    const std::string sDay = sTeleDayText(lDay);
    const std::string sPath = sFolder + sDay + ".HLY";
    std::error_code ec;
    if (!std::filesystem::exists(N_Platform::sNativePath(sPath), ec)) {
        char sz[300];
        std::snprintf(sz, sizeof sz, "[%s]不存在", sPath.c_str());
        vTeleMessage(sz);
        return false;
    }
    C_DataSet ds;
    if (!bReadHlySet(sPath, ds)) {
        iBugOut(0, "◢█◣多空線 %s 讀取失敗", sPath.c_str());
        return false;
    }
    iBugOut(0, "多空線轉[%s]資料", sDay.c_str());
    T_HLYData t;
    return t.bMergeDay(lDay, ds.pFindTable("HLYData"));
}

