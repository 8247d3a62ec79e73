#include "convert/TransNationalIndex.h"

#include "convert/HisSymbolCheck.h"
#include "display/TeleChannel.h"
#include "download/TeleHistory.h"
#include "foundation/BugOut.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/ScreenSetting.h"
#include "frame/StockPageHelpers.h"
#include "history/HisKinds.h"
#include "platform/WinPath.h"
#include "shell/ShellState.h"

#include <algorithm>
#include <exception>

namespace {

constexpr const char* kNationIndexSource = "Function\\TRANSNationalIndex";

// Day and minute records go in one at a time: the day found is replaced,
// else the record is inserted in day order, and the file is trimmed.
template <class File, class Record>
void vPutNationIndexRecords(File& f, const std::vector<Record>& v) {
    for (const Record& r : v) {
        if (f.m_bReadOnly) break;
        uint32_t u = 0;
        if (f.bFindDate(r.m_Key, u)) f.bWriteAt(u, r);
        else f.bInsertAt(u, r);
        f.bKeepLast(f.m_iKeepLimit);
    }
}

// In minute order; of two rows of one minute the later stays (a history
// file holds each minute once).
template <class Record>
void vSortByMinute(std::vector<Record>& v) {
    std::stable_sort(v.begin(), v.end(), [](const Record& a, const Record& b) {
        return static_cast<long>(a.m_Key) < static_cast<long>(b.m_Key);
    });
    std::vector<Record> vOut;
    vOut.reserve(v.size());
    for (const Record& r : v) {
        if (!vOut.empty() && static_cast<long>(vOut.back().m_Key) == static_cast<long>(r.m_Key)) vOut.back() = r;
        else vOut.push_back(r);
    }
    v.swap(vOut);
}

bool bWriteNationIndexDays(const std::string& sCode, const std::vector<T_NationIndexDayRecord>& v) {
    KIV::DayFloatHisFile f(false);
    if (!f.bOpen(sCode.c_str(), TELE_TRANS_NATIONAL_INDEX::iMarketKindOf(sCode))) return false;
    vPutNationIndexRecords(f, v);
    f.vClose();
    return true;
}

bool bWriteNationIndexMinutes(const std::string& sCode, std::vector<T_NationIndexMinRecord>& v, bool bFive) {
    if (v.empty()) return true;
    vSortByMinute(v);
    KIV::MinFloatHisFile f(false);
    if (!f.bOpen(sCode.c_str(), TELE_TRANS_NATIONAL_INDEX::iMarketKindOf(sCode), bFive)) return false;
    // The list replaces the stored minutes between its first and its last.
    if (!f.m_bReadOnly) f.bWriteRange(v.data(), static_cast<uint32_t>(v.size()));
    f.bKeepLast(f.m_iKeepLimit);
    f.vClose();
    return true;
}

float fCell(const C_DataSetRow& row, const char* pszColumn) {
    return static_cast<float>(row.tGetCell(pszColumn).dGetDouble());
}

}  // namespace

int TELE_TRANS_NATIONAL_INDEX::iMarketKindOf(const std::string& sCode) {
    static const char* const kRates[] = {"TWD", "JPY", "EUR", "GBP", "CHF", "AUD", "CNY"};
    for (const char* p : kRates)
        if (sCode == p) return KIV::kMarketFX;
    return KIV::kMarketIntl;
}

bool TELE_TRANS_NATIONAL_INDEX::bConvertDay(int32_t lDay, T_NationIndexMaps& maps, const std::string& sFolder) {
    m_sRunLabel = g_tStartup.sExecutableText;
    bTransTodayNatioalIndexByType(lDay, maps, 0, sFolder);
    const bool bOk = bTransTodayNatioalIndexByType(lDay, maps, 1, sFolder);
    iBugOut(0, "[%s][國際指數][日期 %s]轉檔[%s]", m_sRunLabel.c_str(), sTeleDayText(lDay).c_str(), bOk ? "成功" : "失敗");
    return bOk;
}

bool TELE_TRANS_NATIONAL_INDEX::bTransTodayNatioalIndexByType(int32_t lDay, T_NationIndexMaps& maps, int iKind,
                                                             const std::string& sFolder) {
    if (m_sRunLabel.empty()) m_sRunLabel = g_tStartup.sExecutableText;
    const char* pszLabel = m_sRunLabel.c_str();
    try {
        const std::string sDayText = sTeleDayText(lDay);
        char szExt[16] = {};
        const std::string sPath = sFolder + sDayText + N_Frame::TeleExtension::cpGetNationIndexExtension(iKind, szExt);
        m_iDate = lDay;
        vTeleTransType("國際指數");
        vTeleMessage("國際指數轉檔開始");
        if (!N_Platform::bPathExists(sPath)) {
            iBugOut(0, "[%s][國際指數][中間檔案] %s 不存在", pszLabel, sPath.c_str());
            vTeleMessage("檔案[" + sPath + "]不存在");
            return false;
        }
        C_DataSet ds;
        if (!bLoadDataSetFile(sPath.c_str(), ds, "ZIP")) {
            iBugOut(0, "[%s][國際指數]檔案[%s]開檔失敗", pszLabel, sPath.c_str());
            vTeleMessage("[國際指數]檔案[" + sPath + "]開檔失敗");
            return false;
        }
        vTeleMessage("[" + sDayText + "]");
        const bool bDay = bConvertDayTable(ds.pFindTable("F1FutureIndex_Day_Table"), maps);
        const bool bFive = bConvertMinTable(ds.pFindTable("F1FutureIndex_Min5_Table"), maps, true);
        const bool bOne = bConvertMinTable(ds.pFindTable("F1FutureIndex_Min1_Table"), maps, false);
        const bool bOk = bDay && bFive && bOne;
        iBugOut(0, bOk ? "[%s][國際指數][%s日]檔案[%s]轉檔成功" : "[%s][國際指數][%s日]檔案[%s]轉檔失敗", pszLabel,
                pszMode(), sPath.c_str());
        return bOk;
    } catch (const std::exception&) {
        iBugOut(0, "[%s]國際指數轉檔程序[TELE_TRANS_NATIONAL_INDEX::bTransTodayNatioalIndexByType]發生例外", pszLabel);
        return false;
    }
}

bool TELE_TRANS_NATIONAL_INDEX::bConvertDayTable(C_DataSetTable* pTable, T_NationIndexMaps& maps) {
    if (!pTable) return true;
    try {
        for (C_DataSetRow row = pTable->tBegin(); row.bIsValid(); ++row) {
            T_NationIndexDayRecord r{};
            r.m_Key = static_cast<short>(row.tGetCell("交易日").lGetInt32() / 86400);
            r.m_aValue[0] = fCell(row, "成交價");
            r.m_aValue[1] = fCell(row, "開盤價");
            r.m_aValue[2] = fCell(row, "最高價");
            r.m_aValue[3] = fCell(row, "最低價");
            r.m_aValue[4] = fCell(row, "總成交量");
            r.m_aValue[6] = fCell(row, "總成交金額");
            r.m_aValue[8] = fCell(row, "小數位數");
            const std::string sCode = row.tGetCell("代碼").sGetString();
            if (!bHisSymbolAccepted(sCode, false)) {
                iBugOut(0, "[%s][國際指數]代碼[%s]不能當檔名，略過", m_sRunLabel.c_str(), sCode.c_str());
                continue;
            }
            vTeleStockMsg("轉" + sCode + "日線");
            if (m_bSingleDay) bWriteNationIndexDays(sCode, {r});
            else maps.mapDay[sCode].push_back(r);
        }
        return true;
    } catch (const std::exception&) {
        iBugOut(0, "[%s][國際指數][%s日轉日線模式]轉檔時發生例外，[%s][%d]", m_sRunLabel.c_str(), pszMode(),
                kNationIndexSource, 79);
        return false;
    }
}

bool TELE_TRANS_NATIONAL_INDEX::bConvertMinTable(C_DataSetTable* pTable, T_NationIndexMaps& maps, bool bFiveMinute) {
    if (!pTable) return true;
    const char* pszWhich = bFiveMinute ? "五" : "一";
    try {
        std::map<std::string, std::vector<T_NationIndexMinRecord>> mapTable;
        auto& rTarget = m_bSingleDay ? mapTable : (bFiveMinute ? maps.map5 : maps.map1);
        for (C_DataSetRow row = pTable->tBegin(); row.bIsValid(); ++row) {
            T_NationIndexMinRecord r{};
            r.m_Key = static_cast<long>(static_cast<uint32_t>(row.tGetCell("時間").lGetInt32()) / 60u);
            r.m_aValue[0] = fCell(row, "成交價");
            r.m_aValue[1] = fCell(row, "開盤價");
            r.m_aValue[2] = fCell(row, "最高價");
            r.m_aValue[3] = fCell(row, "最低價");
            r.m_aValue[4] = fCell(row, "成交量");
            r.m_aValue[6] = fCell(row, "現成交金額");
            const std::string sCode = row.tGetCell("代碼").sGetString();
            if (!bHisSymbolAccepted(sCode, false)) {
                iBugOut(0, "[%s][國際指數]代碼[%s]不能當檔名，略過", m_sRunLabel.c_str(), sCode.c_str());
                continue;
            }
            vTeleStockMsg("轉" + sCode + pszWhich + "分線");
            rTarget[sCode].push_back(r);
        }
        if (m_bSingleDay)
            for (auto& [sCode, v] : mapTable) {
                vTeleStockMsg("寫" + sCode + pszWhich + "分線");
                bWriteNationIndexMinutes(sCode, v, bFiveMinute);
            }
        return true;
    } catch (const std::exception&) {
        iBugOut(0, "[%s][國際指數][%s日轉分線模式]轉檔時發生例外，[%s][%d]", m_sRunLabel.c_str(), pszMode(),
                kNationIndexSource, 181);
        return false;
    }
}

bool TELE_TRANS_NATIONAL_INDEX::bWriteCollected(T_NationIndexMaps& maps) {
    // Every map that holds records is written: a run without 1-minute data
    // still stores its day and 5-minute bars.
    if (m_sRunLabel.empty()) m_sRunLabel = g_tStartup.sExecutableText;
    if (m_bSingleDay || (maps.mapDay.empty() && maps.map5.empty() && maps.map1.empty())) return false;
    try {
        vTeleMessage("資料寫入中...");
        for (const auto& [sCode, v] : maps.mapDay) {
            vTeleStockMsg("轉" + sCode + "日線");
            if (!v.empty()) bWriteNationIndexDays(sCode, v);
        }
        for (auto& [sCode, v] : maps.map5) {
            vTeleStockMsg("轉" + sCode + "五分線");
            bWriteNationIndexMinutes(sCode, v, true);
        }
        for (auto& [sCode, v] : maps.map1) {
            vTeleStockMsg("轉" + sCode + "一分線");
            bWriteNationIndexMinutes(sCode, v, false);
        }
        return true;
    } catch (const std::exception&) {
        iBugOut(0, "[%s][國際指數][多日轉檔] 日分線寫檔有誤", m_sRunLabel.c_str());
        return false;
    }
}

bool C_NationIndexService::bConvertDay(bool bSingleDay, int32_t lDay, T_NationIndexMaps& maps) {
    TELE_TRANS_NATIONAL_INDEX t;
    t.m_bSingleDay = bSingleDay;
    return t.bConvertDay(lDay, maps);
}

bool C_NationIndexService::bWriteCollected(T_NationIndexMaps& maps) {
    TELE_TRANS_NATIONAL_INDEX t;
    t.m_bSingleDay = false;
    return t.bWriteCollected(maps);
}

bool C_NationIndexService::bConvertNationalIndexDay(int32_t lDay, bool bSingleDay) {
    return bConvertDay(bSingleDay, lDay, m_tGathered);
}

bool C_NationIndexService::bWriteNationalIndexDays() {
    const bool bOk = bWriteCollected(m_tGathered);
    m_tGathered = T_NationIndexMaps{};
    return bOk;
}
