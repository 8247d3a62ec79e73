#include "convert/TransIMD.h"

#include "convert/HisSymbolCheck.h"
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

#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>

namespace {

constexpr const char* kImdStockTable = "ISTKDLYData";
constexpr const char* kImdMaterialTable = "MTDLYData";

// Find the day, replace it or insert in day order, trim.
void vPutImdRecord(KIV::DayFloatHisFile& f, const T_ImdDayRecord& r) {
    if (f.m_bReadOnly) return;
    uint32_t u = 0;
    if (f.bFindDate(r.m_Key, u)) f.bWriteAt(u, r);
    else f.bInsertAt(u, r);
    f.bKeepLast(f.m_iKeepLimit);
}

}  // namespace

bool C_TransIMD::bReadImdFile(int32_t lDay, T_ImdDayMap& map, const std::string& sFolder) {
    return bReadFile(lDay, map, sFolder, ".IMD");
}

bool C_TransIMD::bReadImd2File(int32_t lDay, T_ImdDayMap& map, const std::string& sFolder) {
    return bReadFile(lDay, map, sFolder, ".IMD2");
}

bool C_TransIMD::bReadFile(int32_t lDay, T_ImdDayMap& map, const std::string& sFolder, const char* pszExt) {
    m_lDay = lDay;
    vTeleTransType("國際原物料");
    vTeleMessage("國際原物料轉檔開始");
    const std::string sDayText = sTeleDayText(lDay);
    const std::string sPath = sFolder + sDayText + pszExt;
    if (!N_Platform::bPathExists(sPath)) {
        iBugOut(0, "[國際原物料][中間檔案] %s 不存在", sPath.c_str());
        vTeleMessage("檔案[" + sPath + "]不存在");
        return false;
    }
    std::istringstream in;
    bOpenWholeNative(N_Platform::sNativePath(sPath), in);
    if (!in) {
        iBugOut(0, "[國際原物料]檔案[%s]開檔失敗", sPath.c_str());
        vTeleMessage("[國際原物料]檔案[" + sPath + "]開檔失敗");
        return false;
    }
    C_DataSet ds;
    bool bRead = false;
    try {
        N_System::N_IO::C_ZlibInStream z(in.rdbuf());
        ds.vRead(z);
        bRead = !z.bad() && !z.fail();
    } catch (const std::exception&) {
        bRead = false;
    }
    if (!bRead) {
        // A stream that breaks off converts nothing: its last table may be cut.
        iBugOut(0, "[國際原物料]檔案[%s]解壓縮失敗", sPath.c_str());
        return false;
    }
    std::vector<std::string> vNames;
    ds.vGetTableNames(vNames);
    bool bResult = false;
    for (const std::string& sName : vNames) {
        if (sName != kImdStockTable && sName != kImdMaterialTable) {
            iBugOut(0, "[國際原物料][中間檔案] %s [奇怪的表格名稱] %s", sPath.c_str(), sName.c_str());
            continue;
        }
        vTeleMessage("[" + sDayText + "]");
        bResult = bConvertImdTable(ds.pFindTable(sName), sName, map);
    }
    return bResult;
}

bool C_TransIMD::bConvertImdTable(C_DataSetTable* pTable, const std::string& sTable, T_ImdDayMap& map) {
    if (!pTable) return true;
    const bool bStocks = sTable == kImdStockTable;
    const int iKind = bStocks ? KIV::kMarket464 : KIV::kMarket480;
    try {
        for (C_DataSetRow row = pTable->tBegin(); row.bIsValid(); ++row) {
            const int64_t llTradeDay = static_cast<int64_t>(row.tGetCell("TRADEDAY").dGetDouble());
            int32_t lDay = m_lDay;
            if (llTradeDay >= 10000000 && llTradeDay <= 99999999) {
                int32_t l = 0;
                if (N_Frame::bSplitDateNumber(llTradeDay, l)) lDay = l;
            }
            T_ImdDayRecord r{};
            r.m_Key = static_cast<short>(lDay);
            static const char* const kColumns[] = {"CLOSE", "OPEN", "HIGH", "LOW", "VOLUME", "COUNT"};
            for (int i = 0; i < 6; ++i) r.m_aValue[i] = static_cast<float>(row.tGetCell(kColumns[i]).dGetDouble());
            const std::string sId = row.tGetCell("ID").sGetString();
            vTeleStockMsg("轉" + row.tGetCell("FULLNAME").sGetString() + "日線");
            if (!bHisSymbolAccepted(sId, bStocks)) {
                iBugOut(0, "[國際原物料]代碼[%s]不能當檔名，略過", sId.c_str());
                continue;
            }
            if (m_bSingleDay) {
                KIV::DayFloatHisFile f(false);
                if (!f.bOpen(sId.c_str(), iKind)) continue;
                vPutImdRecord(f, r);
                f.vClose();
            } else {
                map[std::to_string(iKind) + "," + sId].push_back(r);
            }
        }
        return true;
    } catch (const std::exception&) {
        iBugOut(0, "[國際原物料][%s日轉檔模式]轉檔時發生例外，[%s][%d]", m_bSingleDay ? "單" : "多", "TransIMD.cpp", __LINE__);
        return false;
    }
}

bool C_TransIMD::bWriteImdMap(T_ImdDayMap& map) {
    if (m_bSingleDay) return false;
    try {
        vTeleMessage("資料寫入中...");
        const long lCount = static_cast<long>(map.size());
        long lNumber = 0;
        for (const auto& [sKey, v] : map) {
            char sz[48];
            std::snprintf(sz, sizeof sz, "%ld/%ld", ++lNumber, lCount);
            vTeleStockMsg(sz);
            const size_t uComma = sKey.find(',');
            if (uComma == std::string::npos || sKey.find(',', uComma + 1) != std::string::npos) continue;
            KIV::DayFloatHisFile f(false);
            if (!f.bOpen(sKey.substr(uComma + 1).c_str(), std::atoi(sKey.substr(0, uComma).c_str()))) continue;
            for (const T_ImdDayRecord& r : v) vPutImdRecord(f, r);
            f.vClose();
        }
        iBugOut(0, "[國際原物料][多日轉檔]轉檔順利完成，共轉幾隻原物料商品[%ld]", lCount);
        return true;
    } catch (const std::exception&) {
        iBugOut(0, "[國際原物料]寫入歷史檔案失敗");
        return false;
    }
}

bool C_RawMaterialsService::bConvertImdDay(int32_t lDay, bool bSecondForm, bool bSingleDay) {
    C_TransIMD t(bSingleDay);
    return bSecondForm ? t.bReadImd2File(lDay, m_mapGathered) : t.bReadImdFile(lDay, m_mapGathered);
}

bool C_RawMaterialsService::bWriteImdDays() {
    C_TransIMD t(false);
    const bool bOk = t.bWriteImdMap(m_mapGathered);
    m_mapGathered.clear();
    return bOk;
}
