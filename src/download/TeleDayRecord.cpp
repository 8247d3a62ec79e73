#include "download/TeleDayRecord.h"

#include "download/TeleDayTable.h"
#include "download/TeleFileFormat.h"
#include "foundation/BugOut.h"
#include "foundation/StockInfoKeys.h"
#include "history/HisKinds.h"

#include <cstring>
#include <exception>

namespace {

uint32_t uDayField(int32_t l) { return static_cast<uint32_t>(l); }

}  // namespace

int32_t lScaledRowValue(int32_t lValue, int iExp) {
    if (iExp < 0) {
        int64_t ll = lValue;
        for (int i = 0; i < -iExp && i < 9; ++i) ll *= 10;
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(ll)));
    }
    if (iExp == 0) return lValue;
    float fScale = 1.0f;
    for (int i = 0; i < iExp; ++i) fScale *= 10.0f;
    return static_cast<int32_t>(static_cast<float>(lValue) / fScale);
}

int iRowScaleExp(const uint8_t* pRow) {
    using namespace N_TeleFormat;
    const int iRowDecimals = iFlagDecimals(pRow[kRowDecimals]);
    T_CommodityLocator t;
    t.vSetKindCode(C_TeleDayTable::wRow16(pRow, kRowType), C_TeleDayTable::wRow16(pRow, kRowUno));
    // Prices stay in the stock's decimals: a row with fewer decimals than the
    // name table keeps is scaled up, not divided again.
    return iRowDecimals - t.iGetDecimals();
}

bool bMakeDayRecord(const uint8_t* pRow, int32_t lDay, bool bIndex, int iScaleExp, KIV::DayRecord46& r) {
    using namespace N_TeleFormat;
    auto l = [pRow](int iOffset) { return C_TeleDayTable::lRow32(pRow, iOffset); };
    r = KIV::DayRecord46{};
    r.m_Key = static_cast<int16_t>(lDay);
    const uint16_t wTrade = C_TeleDayTable::wRow16(pRow, kRowTrade);
    // The fields are filled in an aligned copy: the record is packed, its
    // values start at byte 2.
    uint32_t f[11] = {};  // f[0] is F1
    if (bIndex) {
        if (l(kRowIndexMark) == 0) return false;
        if (wTrade == 0) {
            f[0] = f[1] = f[2] = f[3] = f[7] = uDayField(l(kRowIndexMark));
        } else {
            f[0] = uDayField(l(kRowIndexF1));
            f[1] = uDayField(l(kRowIndexF2));
            f[2] = uDayField(l(kRowIndexF3));
            f[3] = uDayField(l(kRowIndexF4));
            f[4] = uDayField(l(kRowIndexF5));
            f[7] = uDayField(l(kRowF8));
            f[9] = uDayField(l(kRowIndexF10));
            f[10] = uDayField(l(kRowIndexF11));
        }
    } else {
        if (l(kRowReference) == 0) return false;
        auto s = [&](int iOffset) { return uDayField(lScaledRowValue(l(iOffset), iScaleExp)); };
        if (wTrade == 0) {
            f[0] = f[1] = f[2] = f[3] = f[7] = s(kRowReference);
        } else {
            f[0] = s(kRowStockClose);
            f[1] = s(kRowStockOpen);
            f[2] = s(kRowStockHigh);
            f[3] = s(kRowStockLow);
            f[4] = uDayField(l(kRowStockVolume));
            f[7] = s(kRowF8);
        }
    }
    f[5] = wTrade;
    f[6] = uDayField(l(kRowF7));
    std::memcpy(r.m_aValue, f, sizeof f);
    return true;
}

bool bMakeEmergingDayRecord(const uint8_t* pRow, int32_t lDay, KIV::DayRecord46& r) {
    auto l = [pRow](int iOffset) { return uDayField(C_TeleDayTable::lRow32(pRow, iOffset)); };
    r = KIV::DayRecord46{};
    r.m_Key = static_cast<int16_t>(lDay);
    if (l(62) == 0) return false;
    uint32_t f[11] = {};
    const uint32_t uTrades = l(114);
    if (uTrades == 0) {
        f[0] = f[1] = f[2] = f[3] = f[7] = l(62);
    } else {
        f[0] = l(90);
        f[1] = l(135);
        f[2] = l(74);
        f[3] = l(78);
        f[4] = l(110);
    }
    f[5] = uTrades;
    f[6] = l(106);
    std::memcpy(r.m_aValue, f, sizeof f);
    return true;
}

bool bIsHistoryFileId(const std::string& sId) {
    if (sId.empty() || sId.size() > 20 || sId[0] == '.') return false;
    for (unsigned char c : sId)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '.' ||
              c == '-'))
            return false;
    return true;
}

namespace {

// A record kept for its code's list, or 0 when the collection has no key for
// the code.
int iKeepDay(const std::string& sId, const KIV::DayRecord46& r, T_TeleDayStore& tStore) {
    auto it = tStore.find(sId);
    if (it == tStore.end()) return 0;
    it->second.push_back(r);
    return 1;
}

// The fillings of a found row: 1 when nothing was written (no reference
// price), when the record was kept or when it was written.
int iBuildStockDay(const uint8_t* pRow, bool bIndex, int32_t lDay, T_TeleDayStore* pStore) {
    KIV::DayRecord46 r;
    if (!bMakeDayRecord(pRow, lDay, bIndex, bIndex ? 0 : iRowScaleExp(pRow), r)) return 1;
    const std::string sId = C_TeleDayTable::sRowId(pRow);
    if (pStore) return iKeepDay(sId, r, *pStore);
    return bWriteDayAndWeeks(sId, r) ? 1 : 0;
}

int iBuildEmergingDay(const uint8_t* pRow, int32_t lDay) {
    KIV::DayRecord46 r;
    if (!bMakeEmergingDayRecord(pRow, lDay, r)) return 1;
    return bWriteDayAndWeeks(C_TeleDayTable::sRowId(pRow), r) ? 1 : 0;
}

int iCollectEmergingDay(const uint8_t* pRow, int32_t lDay, T_TeleDayStore& tStore) {
    KIV::DayRecord46 r;
    if (!bMakeEmergingDayRecord(pRow, lDay, r)) return 1;
    return iKeepDay(C_TeleDayTable::sRowId(pRow), r, tStore);
}

}  // namespace

int iTransStockRow(const char* pszId, int32_t lDay, const C_TeleDayTable& table, bool bIndex, T_TeleDayStore* pStore) {
    const uint8_t* pRow = table.pFindRow(pszId);
    return pRow ? iBuildStockDay(pRow, bIndex, lDay, pStore) : -1;
}

int iTransEmergingRow(const char* pszId, int32_t lDay, const C_TeleDayTable& table) {
    const uint8_t* pRow = table.pFindRow(pszId);
    return pRow ? iBuildEmergingDay(pRow, lDay) : -1;
}

int iTransEmergingRowToMap(const char* pszId, int32_t lDay, const C_TeleDayTable& table, T_TeleDayStore& tStore) {
    const uint8_t* pRow = table.pFindRow(pszId);
    return pRow ? iCollectEmergingDay(pRow, lDay, tStore) : -1;
}

bool bWriteDaysAndWeeks(const std::string& sId, const std::vector<KIV::DayRecord46>& vRecords) {
    if (vRecords.empty()) return false;
    if (!bIsHistoryFileId(sId)) {
        iBugOut(0, "[技術分析] ID[%s]不能當檔名，略過", sId.c_str());
        return false;
    }
    try {
        {
            KIV::DayHisFile day(false);
            if (!day.bOpen(sId.c_str())) {
                iBugOut(0, "[技術分析] 日線檔[%s]開啟失敗", sId.c_str());
                return false;
            }
            for (const KIV::DayRecord46& r : vRecords)
                if (day.iWrite(r) != 1) {
                    iBugOut(0, "[技術分析] 日線檔[%s]寫入失敗, Day[%d]", sId.c_str(), r.m_Key);
                    return false;
                }
            day.vClose();
        }
        for (bool bWeek : {true, false}) {
            KIV::WMHisFile wm(false);
            if (!wm.bOpen(sId.c_str(), bWeek) ||
                !wm.bUpdateFromDays(vRecords.data(), static_cast<int>(vRecords.size()))) {
                iBugOut(0, "[技術分析] %s線檔[%s]更新失敗", bWeek ? "週" : "月", sId.c_str());
                return false;
            }
            wm.vClose();
        }
    } catch (const std::exception&) {
        iBugOut(0, "[技術分析 or 興櫃][多日轉檔]發生例外, Line[%d], File[%s], StockID[%s]", __LINE__, __FILE__,
                sId.c_str());
        return false;
    }
    return true;
}
