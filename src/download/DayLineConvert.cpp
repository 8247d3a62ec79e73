#include "download/DayLineConvert.h"

#include "decode/StockNameLookup.h"
#include "display/TeleChannel.h"
#include "download/StkVolWriter.h"
#include "download/TeleDayTable.h"
#include "download/TeleFileFormat.h"
#include "download/TeleHistory.h"
#include "download/TeleSystem.h"
#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "foundation/Packages.h"
#include "foundation/StockInfoKeys.h"
#include "frame/ScreenHelpers.h"
#include "history/HisKinds.h"
#include "kernel/CommodityLocator.h"
#include "platform/WinPath.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace {

using namespace N_TeleFormat;

std::string sDayLineFormat(const char* pszFormat, const std::string& a, const std::string& b = "") {
    char sz[512];
    std::snprintf(sz, sizeof sz, pszFormat, a.c_str(), b.c_str());
    return sz;
}

bool bUnzipDayFile(const std::string& sZip, const std::string& sFolder) {
    return sFolder.empty() ? bUnzipHere(sZip) : bUnzipFileTo(sZip, sFolder);
}

// A row whose id may not name a history file is left out, traced.
bool bDayLineIdOk(const uint8_t* pRow) {
    const std::string sId = C_TeleDayTable::sRowId(pRow);
    if (bIsHistoryFileId(sId)) return true;
    iBugOut(0, "[技術分析][日線] ID[%s]不能當檔名，略過", sId.c_str());
    return false;
}

bool bStartsLater(const std::string& sId, int32_t lDay) {
    const int32_t lStart = iGetStockDays(sId.c_str());
    if (lStart == 0 || lStart <= lDay) return false;
    iBugOut(0, "[上市上櫃] 不要轉的ID[%s]，生效日[%s]，轉檔日[%s]", sId.c_str(), sTeleDayText(lStart).c_str(),
            sTeleDayText(lDay).c_str());
    return true;
}

// The name check of a stock row: false (traced) when neither the locator
// resolves nor the name table knows a code for its (type, uno).
bool bLocatable(const uint8_t* pRow) {
    const uint16_t wType = C_TeleDayTable::wRow16(pRow, kRowType), wUno = C_TeleDayTable::wRow16(pRow, kRowUno);
    T_CommodityLocator t;
    t.vSetKindCode(wType, wUno);
    if (t.bHasRow() || !N_ApKernel::sGetStockCode(t).empty()) return true;
    iBugOut(0, "股名表找不到Type[%d]Uno[%d]", C_TeleDayTable::wRow16(pRow, kRowTraceType),
            C_TeleDayTable::wRow16(pRow, kRowTraceUno));
    return false;
}

// The walk over a loaded stock table, both forms.
bool bWalkStockTable(int32_t lDay, const C_TeleDayTable& table, T_TeleDayStore* pStore) {
    const bool bSingle = pStore == nullptr;
    C_StkVolWriter tVolumes;
    for (int i = 0; i < table.iRowCount(); ++i) {
        const uint8_t* pRow = table.pRow(i);
        const uint16_t wType = C_TeleDayTable::wRow16(pRow, kRowType);
        if (wType != kTypeListed && wType != kTypeOtc && wType != kTypeFive && wType != kTypeIndex) continue;
        const std::string sId = C_TeleDayTable::sRowId(pRow);
        if (!bDayLineIdOk(pRow)) continue;
        if (bSingle && bStartsLater(sId, lDay)) continue;
        const bool bIndex = wType == kTypeIndex;
        if (!bIndex) {
            if (C_TeleDayTable::wRow16(pRow, kRowUno) == 0) continue;
            if (!bLocatable(pRow)) continue;
        }
        if (!bSingle) {
            auto& v = (*pStore)[sId];
            if (v.capacity() < 10) v.reserve(10);
            if (bStartsLater(sId, lDay)) continue;
        } else if (!bIndex) {
            vTeleStockMsg(C_TeleDayTable::sRowText(pRow, kRowText, 10));
        }
        if (iTransStockRow(sId.c_str(), lDay, table, bIndex, pStore) != 1)
            vTeleMessage(sDayLineFormat("%s日線轉檔有誤！", sId));
        if (!bIndex) tVolumes.vAddStock(sId.c_str(), lDay, C_TeleDayTable::lRow32(pRow, kRowStockVolume));
    }
    iBugOut(0, "日線檔轉完,來個ADL吧");
    bTransADL(lDay, table);
    iBugOut(0, "轉完ADL");
    tVolumes.iFlush();
    return true;
}

bool bWalkWarrantTable(int32_t lDay, const C_TeleDayTable& table, T_TeleDayStore* pStore) {
    const bool bSingle = pStore == nullptr;
    const std::string sDay = sTeleDayText(lDay);
    for (int i = 0; i < table.iRowCount(); ++i) {
        const uint8_t* pRow = table.pRow(i);
        if (C_TeleDayTable::wRow16(pRow, kRowType) != kTypeWarrant || C_TeleDayTable::wRow16(pRow, kRowUno) == 0)
            continue;
        if (!bDayLineIdOk(pRow)) continue;
        const std::string sId = C_TeleDayTable::sRowId(pRow);
        if (bSingle) {
            vTeleStockMsg(C_TeleDayTable::sRowText(pRow, kRowText, 10));
        } else {
            auto& v = (*pStore)[sId];
            if (v.capacity() < 10) v.reserve(10);
        }
        if (iTransStockRow(sId.c_str(), lDay, table, false, pStore) != 1) {
            vTeleMessage("日線轉檔有誤！");
            iBugOut(0, bSingle ? "[單日轉檔]權證日線轉檔有誤[%s]，ID[%s]" : "[權證日線轉檔有誤][%s]，ID[%s]", sDay.c_str(),
                    sId.c_str());
        }
    }
    if (bSingle) vTeleStockMsgClear();
    return true;
}

}  // namespace

bool bTransDayToMemory(int32_t lDay, T_TeleDayStore& tStore) {
    const std::string sDay = sTeleDayText(lDay);
    const std::string sZip = sDay + ".dd5", sPlain = sDay + ".d_5";
    if (N_Platform::bPathExists(sZip)) {
        if (!bUnzipHere(sZip)) {
            iBugOut(0, "[技術分析][多日轉檔]日線中間檔[%s]解壓縮失敗", sZip.c_str());
            return false;
        }
    } else if (!N_Platform::bPathExists(sPlain)) {
        vTeleMessage(sDayLineFormat("[%s]不存在", sZip));
        iBugOut(0, "[技術分析日線][多日轉檔]中間檔案[%s]不存在", sZip.c_str());
        return false;
    }
    C_TeleDayTable table;
    if (!table.bLoadFile(sPlain)) {
        vTeleMessage("日線轉檔失敗！");
        iBugOut(0, "[技術分析][多日轉檔][日線中間檔][%s]載入失敗", sPlain.c_str());
        return false;
    }
    vTeleMessage(sDayLineFormat("%s 日線轉檔", sDay));
    return bWalkStockTable(lDay, table, &tStore);
}

bool bTransDay(int32_t lDay, const std::string& sFolder) {
    const std::string sDay = sTeleDayText(lDay);
    const std::string sZip = sFolder + sDay + ".dd5", sPlain = sFolder + sDay + ".d_5";
    if (!N_Platform::bPathExists(sZip)) {
        vTeleMessage(sDayLineFormat("[%s]不存在", sZip));
        return false;
    }
    C_TeleDayTable table;
    if (!bUnzipDayFile(sZip, sFolder)) {
        // Traced like the multi-day form's: a bad archive must not pass silently.
        iBugOut(0, "[技術分析][單日轉檔]日線中間檔[%s]解壓縮失敗", sZip.c_str());
        vTeleMessage("日線轉檔失敗！");
        return false;
    }
    if (!table.bLoadFile(sPlain)) {
        vTeleMessage("日線轉檔失敗！");
        return false;
    }
    vTeleMessage(sDay + " 日線轉檔");
    return bWalkStockTable(lDay, table, nullptr);
}

namespace {

bool bTransWarrantDayCommon(int32_t lDay, const std::string& sFolder, T_TeleDayStore* pStore) {
    const bool bSingle = pStore == nullptr;
    const std::string sDay = sTeleDayText(lDay);
    const std::string sZip = sFolder + sDay + ".DD6", sPlain = sFolder + sDay + ".D_6";
    const bool bZip = N_Platform::bPathExists(sZip);
    if (bZip && !bUnzipDayFile(sZip, sFolder)) {
        if (bSingle) {
            iBugOut(0, "[權證日線][單日轉檔]中間檔[%s]解壓縮失敗", sZip.c_str());
            return false;
        }
        iBugOut(0, "[權證日線][多日轉檔]檔案%s解壓縮失敗", sZip.c_str());
    }
    if (!N_Platform::bPathExists(sPlain)) {
        vTeleMessage(sDayLineFormat("[%s]不存在", sZip));
        if (!bSingle)
            iBugOut(0, "[技術分析][權證日線][多日轉檔]中間檔案%s不存在", sPlain.c_str());
        else if (bZip)
            iBugOut(0, "[單日轉檔]權證日線檔案[%s]不存在", sPlain.c_str());
        else
            iBugOut(0, "[權證日線][單日轉檔]中間檔[%s]不存在", sZip.c_str());
        return false;
    }
    C_TeleDayTable table;
    if (!table.bLoadFile(sPlain)) {
        vTeleMessage("權證日線轉檔失敗");
        iBugOut(0, bSingle ? "[單日轉檔]權證日線檔案[%s]載入失敗" : "[技術分析][多日轉檔]權證日線檔案[%s]載入失敗",
                sPlain.c_str());
        return false;
    }
    vTeleMessage(bSingle ? sDay + "權證日線轉檔" : sDayLineFormat("%s權證日線轉檔", sDay));
    return bWalkWarrantTable(lDay, table, pStore);
}

}  // namespace

bool bTransWarrantDayToMemory(int32_t lDay, T_TeleDayStore& tStore) { return bTransWarrantDayCommon(lDay, "", &tStore); }
bool bTransWarrantDay(int32_t lDay, const std::string& sFolder) { return bTransWarrantDayCommon(lDay, sFolder, nullptr); }

bool bTransADL(int32_t lDay, const C_TeleDayTable& table) {
    if (!bMakeDirectoryTree("HIS\\MISC\\ADL\\")) return false;
    vTeleMessage("ADL轉檔中..");
    bool bError = false;
    for (int i = 0; i < table.iRowCount(); ++i) {
        const uint8_t* pRow = table.pRow(i);
        if (C_TeleDayTable::wRow16(pRow, kRowType) != kTypeIndex) continue;
        const std::string sCode = C_TeleDayTable::sRowText(pRow, kRowIndexCode, 5);
        if (sCode != "1000" && sCode != "4000") continue;
        try {
            KIV::CommonRecord<short, 4> r;
            r.m_Key = static_cast<int16_t>(lDay);
            const int16_t a = C_TeleDayTable::sRow16(pRow, kRowAdlFirst), b = C_TeleDayTable::sRow16(pRow, kRowAdlSecond),
                          c = C_TeleDayTable::sRow16(pRow, kRowAdlThird);
            // The total is kept in 16 bits, as the counts.
            const int16_t sum = static_cast<int16_t>(static_cast<uint16_t>(a + b + c));
            r.m_aValue[0] = static_cast<uint32_t>(static_cast<int32_t>(a));
            r.m_aValue[1] = static_cast<uint32_t>(static_cast<int32_t>(b));
            r.m_aValue[2] = static_cast<uint32_t>(static_cast<int32_t>(c));
            r.m_aValue[3] = static_cast<uint32_t>(static_cast<int32_t>(sum));
            vTeleStockMsg(sCode);
            KIV::ADLHisFile f(false);
            if (!f.bOpen(sCode.c_str())) {
                iBugOut(0, "[ADL] HIS\\MISC\\ADL\\%s.ADL 開啟失敗", sCode.c_str());
                bError = true;
                continue;
            }
            f.iWrite(r);
            f.vClose();
        } catch (const std::exception&) {
            iBugOut(0, "[ADL] %s 寫入時發生例外", sCode.c_str());
        }
    }
    if (!bError) {
        vTeleMessage("ADL轉檔完成..");
        return true;
    }
    vTeleMessage("ADL轉檔有誤");
    N_Frame::vBeep(1000, 200);
    vTeleSleep(1000);
    return false;
}

int iWriteMinuteList(const std::string& sId, const std::vector<KIV::MinRecord32>& vIn, bool bNoMap) {
    if (vIn.empty() || !bIsHistoryFileId(sId)) return 0;
    // The file's records stay in key order, one a minute: a damaged
    // download's minutes out of order, or given twice (the last one kept),
    // would leave a file its searches no longer read.
    auto bBefore = [](const KIV::MinRecord32& a, const KIV::MinRecord32& b) { return a.m_Key < b.m_Key; };
    auto bStrictlyAfter = [](const KIV::MinRecord32& a, const KIV::MinRecord32& b) { return !(a.m_Key < b.m_Key); };
    std::vector<KIV::MinRecord32> vSorted;
    const std::vector<KIV::MinRecord32>* pList = &vIn;
    if (std::adjacent_find(vIn.begin(), vIn.end(), bStrictlyAfter) != vIn.end()) {
        vSorted = vIn;
        std::stable_sort(vSorted.begin(), vSorted.end(), bBefore);
        std::vector<KIV::MinRecord32> vOne;
        vOne.reserve(vSorted.size());
        for (const KIV::MinRecord32& r : vSorted) {
            if (!vOne.empty() && vOne.back().m_Key == r.m_Key) vOne.back() = r;
            else vOne.push_back(r);
        }
        vSorted.swap(vOne);
        pList = &vSorted;
    }
    const std::vector<KIV::MinRecord32>& v = *pList;
    KIV::MinHisFile f(false);
    if (!(bNoMap ? f.bOpenNoMap(sId.c_str()) : f.bOpen(sId.c_str(), true))) {
        iBugOut(0, "[技術分析] 分線檔[%s]開啟失敗", sId.c_str());
        return 0;
    }
    const int n = f.iWrite(v.data(), static_cast<uint32_t>(v.size()));
    f.vClose();
    return n > 0 ? 1 : 0;
}

bool bWriteDayMinFromMemory(const T_TeleDayStore& tDay, const T_TeleMinStore& tMin, const T_TeleDayStore& tWarrantDay,
                            const T_TeleMinStore& tWarrantMin) {
    std::string sCurrent;
    try {
        iBugOut(0, "[技術分析][多日轉檔]寫入日線、分線資料至檔案");
        vTeleMessage("日線資料轉檔中...");
        iBugOut(0, "[技術分析][多日轉檔]寫入日線檔案");
        for (const auto& [sId, v] : tDay) {
            sCurrent = sId;
            if (!v.empty()) bWriteDaysAndWeeks(sId, v);
        }
        auto vWriteMinutes = [&](const T_TeleMinStore& t) {
            for (const auto& [sId, v] : t) {
                sCurrent = sId;
                vTeleStockMsg(sId);
                if (!v.empty()) iWriteMinuteList(sId, v);
            }
        };
        iBugOut(0, "[技術分析][多日轉檔]寫入分線檔案");
        vTeleMessage("分線資料轉檔中...");
        vWriteMinutes(tMin);
        if (g_bTeleSubs.load()) {
            vTeleMessage("權證日線資料轉檔中");
            iBugOut(0, "[技術分析][多日轉檔]寫入權證日線檔案");
            for (const auto& [sId, v] : tWarrantDay) {
                sCurrent = sId;
                if (!v.empty()) bWriteDaysAndWeeks(sId, v);
            }
            iBugOut(0, "[技術分析][多日轉檔]寫入權證分線檔案");
            vTeleMessage("權證分線資料轉檔中...");
            vWriteMinutes(tWarrantMin);
        }
    } catch (const std::exception&) {
        iBugOut(0, "[技術分析][多日轉檔]寫入檔案錯誤!!, ID[%s], LINE[%d], File[%s]", sCurrent.c_str(), __LINE__, __FILE__);
        return false;
    }
    return true;
}
