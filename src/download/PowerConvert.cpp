/*
 * Turns the minute snapshots of two market series into five-minute, day, week and month history. A
 * file is unpacked into a data set, each table with a usable name is reduced to a T_PowerDay by
 * bPowerFromTable, and that result takes one of two ways. The single-day form writes it into the
 * history files at once. The multi-day form appends it to two stores owned by the caller, which
 * bWritePowerFromMemory must write out later.
 */
#include "download/PowerConvert.h"

#include "display/TeleChannel.h"
#include "download/TeleHistory.h"
#include "foundation/BugOut.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/StreamAdapter.h"
#include "foundation/WholeFile.h"
#include "frame/ScreenHelpers.h"
#include "history/HisKinds.h"
#include "platform/WinPath.h"

#include <cstdlib>
#include <exception>
#include <fstream>
#include <sstream>

// The position is the series number s used throughout: avFive[s], avDay[s] and the snapshot maps
// all follow this order.
const char* const kPowerSeriesIds[2] = {"M_010300", "M_020300"};

namespace {

// The order of the columns is the order of the values in a stored record: column i goes to
// m_aValue[i]. Reordering the names would change the meaning of records already on disk.
constexpr const char* kPowerColumns[26] = {
    "O",          "C",          "H",          "L",           "VOL",           "MONEY",         "COUNT",
    "S_VOL",      "S_MONEY",    "S_COUNT",    "BuyVOL",      "BuyCOUNT",      "SellVOL",       "SellCOUNT",
    "S_BuyVOL",   "S_BuyCOUNT", "S_SellVOL",  "S_SellCOUNT", "S_BuyVOL_UL",   "S_BuyVOL_DL",   "S_SellVOL_UL",
    "S_SellVOL_DL", "S_BuyCount_UL", "S_BuyCount_DL", "S_SellCount_UL", "S_SellCount_DL"};

bool bLoadPowerSet(const std::string& sPath, C_DataSet& ds) {
    std::istringstream in;
    bOpenWholeNative(N_Platform::sNativePath(sPath), in);
    return in && bReadPowerSet(in, ds);
}

// Writes one table's result straight into the files. A series whose five-minute file cannot be
// opened is left at that point, and its day record is still tried.
void vStorePowerDay(const T_PowerDay& t) {
    for (int s = 0; s < 2; ++s)
        for (const T_PowerRecord& r : t.avFive[s]) {
            KIV::MinUInt32HisFile f(false);
            if (!f.bOpen(kPowerSeriesIds[s])) {
                iBugOut(0, "[多空力道] %s 五分鐘檔開啟失敗", kPowerSeriesIds[s]);
                break;
            }
            f.iWrite(r);
            f.vClose();
        }
    for (int s = 0; s < 2; ++s) {
        // avDay holds at most one record, so index 0 is enough once it is known not to be empty.
        if (t.avDay[s].empty()) continue;
        {
            KIV::IndexDayHisFile f(false);
            if (!f.bOpen(kPowerSeriesIds[s])) {
                iBugOut(0, "[多空力道] %s 日檔開啟失敗", kPowerSeriesIds[s]);
                continue;
            }
            f.iWrite(t.avDay[s][0]);
            f.vClose();
        }
        // First pass the week file, second the month file, each with an object of its own. The
        // single day record is folded into the period it belongs to, after the day file has been
        // closed.
        for (bool bWeek : {true, false}) {
            KIV::WMIndexHisFile w(false);
            if (w.bOpen(kPowerSeriesIds[s], bWeek)) w.bUpdateFromDays(t.avDay[s].data(), 1);
        }
    }
}

// Both forms: every usable table of the file in the set's order.
bool bTransPowerFile(int32_t lDay, const std::string& sFolder, T_TelePowerStore* pDay, T_TelePowerStore* pMin) {
    // The folder is joined as it stands, so it must be empty or end with a separator: "" and
    // 20240105 give "20240105.IBS".
    const std::string sPath = sFolder + sTeleDayText(lDay) + ".IBS";
    // A missing file is an ordinary case and returns without a trace, unlike one that cannot be
    // read.
    if (!N_Platform::bPathExists(sPath)) return false;
    C_DataSet ds;
    if (!bLoadPowerSet(sPath, ds)) {
        // Traced in both forms: a damaged file must not pass unnoticed.
        iBugOut(0, "[多空力道][單日轉檔][C_ZlibInStream]載入中間檔案 %s 失敗", sPath.c_str());
        return false;
    }
    std::vector<std::string> vNames;
    ds.vGetTableNames(vNames);
    bool bResult = false;
    for (const std::string& sName : vNames) {
        int32_t lTableDay = 0;
        // A table with another kind of name is passed over and leaves the result of the tables
        // before it unchanged.
        if (!bPowerTableDay(sName, lTableDay)) continue;
        // The name check has already fixed the layout, so characters 4 to 11 are the date:
        // "IBS;20240105;x" shows "[20240105]".
        vTeleMessage("[" + sName.substr(4, 8) + "]");
        T_PowerDay t;
        try {
            bResult = bPowerFromTable(*ds.pFindTable(sName), lTableDay, t);
            if (!bResult) continue;
            vTeleMessage("多空力道資料轉檔中...");
            // pDay and pMin are given together or both null; only pDay is tested, so passing it
            // without pMin would dereference null.
            if (pDay) {
                for (int s = 0; s < 2; ++s) {
                    auto& v = (*pMin)[kPowerSeriesIds[s]];
                    v.insert(v.end(), t.avFive[s].begin(), t.avFive[s].end());
                }
                for (int s = 0; s < 2; ++s)
                    if (!t.avDay[s].empty()) (*pDay)[kPowerSeriesIds[s]].push_back(t.avDay[s][0]);
            } else {
                vStorePowerDay(t);
            }
        } catch (const std::exception&) {
            // An exception costs only this table; the loop goes on, and a later table can still
            // make the result true.
            iBugOut(0, "[技術分析][多空力道]轉檔時發生例外，[%s][%d]", __FILE__, __LINE__);
            bResult = false;
        }
    }
    return bResult;
}

}  // namespace

bool bReadPowerSet(std::istream& in, C_DataSet& ds) {
    N_System::N_IO::C_ZlibInStream z(in.rdbuf());
    ds.vRead(z);
    return !z.fail();
}

// Exactly two semicolons are accepted. In "IBS;20240105;x" they stand at 3 and 12, which leaves
// eight characters between them for the date; the part after the second may be anything, even
// empty.
bool bPowerTableDay(const std::string& sName, int32_t& lDay) {
    const size_t a = sName.find(';');
    if (a == std::string::npos) return false;
    const size_t b = sName.find(';', a + 1);
    if (b == std::string::npos || sName.find(';', b + 1) != std::string::npos) return false;
    if (sName.compare(0, a, "IBS") != 0) return false;
    const std::string sDate = sName.substr(a + 1, b - a - 1);
    if (sDate.size() != 8) return false;
    for (char c : sDate)
        if (c < '0' || c > '9') return false;
    // Eight digits need not be a date, so the last word is left to the split, which also yields
    // the day number.
    return N_Frame::bSplitDateNumber(std::atoll(sDate.c_str()), lDay);
}

// Appends to tOut, so the caller passes a fresh T_PowerDay for each table. On false nothing has
// been added to it.
bool bPowerFromTable(C_DataSetTable& tTable, int32_t lDay, T_PowerDay& tOut) {
    std::map<int32_t, T_PowerRecord> amap[2];
    for (C_DataSetRow row = tTable.tBegin(); row.bIsValid(); ++row) {
        const uint32_t dwTime = static_cast<uint32_t>(row.tGetCell("TIME").lGetInt32());
        // The day is the whole days in TIME less one: 8758800 / 86400 is 101, so the row belongs
        // to day 100. The subtraction is done in 64 bits so that a TIME below 86400 gives -1 and
        // not a huge unsigned number. Rows of other days are skipped.
        if (static_cast<int64_t>(dwTime / 86400u) - 1 != lDay) continue;
        const std::string sId = row.tGetCell("ID").sGetString();
        vTeleStockMsg(sId);
        const int s = sId == kPowerSeriesIds[0] ? 0 : sId == kPowerSeriesIds[1] ? 1 : -1;
        if (s < 0) continue;
        T_PowerRecord r;
        // The key is the time moved back by 57600 seconds: TIME 8758800 becomes 8701200.
        r.m_Key = static_cast<int32_t>(dwTime - 57600u);
        for (int i = 0; i < 26; ++i) r.m_aValue[i] = static_cast<uint32_t>(row.tGetCell(kPowerColumns[i]).lGetInt32());
        // The map sorts the snapshots by time whatever the order of the rows, and of two rows with
        // the same time the later one stays.
        amap[s][r.m_Key] = r;
    }
    // Only the numbers of snapshots are compared, not their times. Two empty series agree, so a
    // table without matching rows returns true and yields no records.
    if (amap[0].size() != amap[1].size()) {
        iBugOut(0, "data[%d], Index Size [%d], OTC Size [%d]", static_cast<int>(lDay), static_cast<int>(amap[0].size()),
                static_cast<int>(amap[1].size()));
        return false;
    }
    for (int s = 0; s < 2; ++s) {
        // The 6th, 11th, 16th ... snapshot.
        size_t i = 0;
        // Counted from 0, so twelve snapshots give five-minute records from numbers 5 and 10, and
        // number 11 supplies the day record. The values are taken as they stand, not summed.
        for (const auto& kv : amap[s]) {
            if (i > 0 && i % 5 == 0) tOut.avFive[s].push_back(kv.second);
            ++i;
        }
        if (!amap[s].empty()) {
            // A copy of the latest snapshot, its time key replaced by the day number that the day
            // files use.
            T_PowerRecord d = amap[s].rbegin()->second;
            d.m_Key = lDay;
            tOut.avDay[s].push_back(d);
        }
    }
    return true;
}

bool bTransPowerToMemory(int32_t lDay, T_TelePowerStore& tDayStore, T_TelePowerStore& tMinStore) {
    return bTransPowerFile(lDay, "", &tDayStore, &tMinStore);
}

// Null stores select the form that writes into the files.
bool bTransPower(int32_t lDay, const std::string& sFolder) { return bTransPowerFile(lDay, sFolder, nullptr, nullptr); }

// Day records go first, since the week and month folds take the same vector of days. False comes
// only from an exception, and what was written before it stays in the files.
bool bWritePowerFromMemory(const T_TelePowerStore& tDayStore, const T_TelePowerStore& tMinStore) {
    try {
        vTeleMessage("資料寫入中...");
        iBugOut(0, "[技術分析][多日轉檔]寫入大盤多空力道至檔案");
        for (const auto& [sId, v] : tDayStore) {
            vTeleStockMsg(sId);
            if (v.empty()) continue;
            {
                KIV::IndexDayHisFile f(false);
                // Leaves this series altogether, its week and month folds included, and goes on
                // with the next one.
                if (!f.bOpen(sId.c_str())) continue;
                for (const T_PowerRecord& r : v) f.iWrite(r);
                f.vClose();
            }
            for (bool bWeek : {true, false}) {
                KIV::WMIndexHisFile w(false);
                // All gathered days of the series are folded in one call, where the single-day
                // form passes one.
                if (w.bOpen(sId.c_str(), bWeek)) w.bUpdateFromDays(v.data(), static_cast<int>(v.size()));
            }
        }
        for (const auto& [sId, v] : tMinStore) {
            if (v.empty()) continue;
            KIV::MinUInt32HisFile f(false);
            if (!f.bOpen(sId.c_str())) continue;
            for (const T_PowerRecord& r : v) f.iWrite(r);
            f.vClose();
        }
    } catch (const std::exception&) {
        iBugOut(0, "[多空力道]寫入歷史檔案失敗");
        return false;
    }
    iBugOut(0, "[技術分析][多日轉檔]寫入大盤多空力道至檔案完畢");
    return true;
}
