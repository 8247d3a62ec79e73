#include "markets/stock/OCSKernelCurStatus.h"

#include "foundation/LittleEndian.h"
#include "markets/stock/OCSKernelEntity.h"
#include "markets/stock/StockKernelACurStatusStructInfo.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace N_ApKernel::N_Kernel {

namespace {

using T_Row = T_OCSKernel_CurStatusData;
using C_Info = C_OCSKernel_CurStatusStructInfo;

struct T_Field {
    const char* pszName;
    const char* pszType;
    int32_t iOffset;  // a plain 32-bit row field; -1 otherwise
};

const T_Field kFields[C_Info::kFieldCount] = {
    {"名稱", "String", -1},          {"代碼", "String", -1},
    {"委買價一", "Int32", T_Row::kBid}, {"委買量一", "Int32", T_Row::kBidVolume},
    {"委賣價一", "Int32", T_Row::kAsk}, {"委賣量一", "Int32", T_Row::kAskVolume},
    {"成交時間", "Int32", -1},        {"成交價", "Int32", T_Row::kLast},
    {"現成交量", "Int32", T_Row::kTickVolume}, {"最高價", "Int32", T_Row::kHigh},
    {"最低價", "Int32", T_Row::kLow},  {"今日均", "Int32", T_Row::kAverage},
    {"參考價", "Int32", T_Row::kYesterdayAverage}, {"股票數量", "Int32", T_Row::kShares},
    {"交易狀態", "Int32", -1},        {"狀態日期", "Int32", -1},
    {"筆數", "Int32", T_Row::kTrades}, {"總成交量", "Int32", T_Row::kTotalVolume},
    {"總金額", "Int32", T_Row::kAmount}, {"前一交易日期", "Int32", -1},
    {"昨日均", "Int32", T_Row::kYesterdayAverage}, {"開盤價", "Int32", T_Row::kOpen},
    {"輸入碼", "String", -1},        {"開收盤時間", "Table", -1},
    {"小數位數", "Int32", -1},        {"交易日月份", "Int32", -1},
    {"交易日日期", "Int32", -1},      {"前一交易日", "String", -1},
    {"狀態日", "String", -1},         {"暫停交易狀態", "Int32", -1},
    {"委買價二", "Int32", -1}, {"委買量二", "Int32", -1}, {"委賣價二", "Int32", -1}, {"委賣量二", "Int32", -1},
    {"委買價三", "Int32", -1}, {"委買量三", "Int32", -1}, {"委賣價三", "Int32", -1}, {"委賣量三", "Int32", -1},
    {"委買價四", "Int32", -1}, {"委買量四", "Int32", -1}, {"委賣價四", "Int32", -1}, {"委賣量四", "Int32", -1},
    {"委買價五", "Int32", -1}, {"委買量五", "Int32", -1}, {"委賣價五", "Int32", -1}, {"委賣量五", "Int32", -1},
    {"金額", "Int32", -1},
};

T_Row* pRowOf(T_Data* p) { return p ? static_cast<T_Row*>(p) : nullptr; }

std::string sRowText(const uint8_t* pRow, int32_t iOffset, size_t uSize) {
    const char* p = reinterpret_cast<const char*>(pRow + iOffset);
    return std::string(p, strnlen(p, uSize));
}

bool bPlain(int i) { return i <= 1 || i == 22 || i == 23 || i == 27 || i == 28; }

}  // namespace

void T_OCSKernel_CurStatusData::vLockRecord() {
    if (m_pEntity) m_pEntity->rRowLock().lock();
}

void T_OCSKernel_CurStatusData::vUnlockRecord() {
    if (m_pEntity) m_pEntity->rRowLock().unlock();
}

int32_t T_OCSKernel_CurStatusData::iRow32(int32_t iOffset) const {
    if (!m_pRow || iOffset < 0 || iOffset + 4 > kRowSize) return 0;
    return N_LittleEndian::i32(m_pRow, iOffset);
}

uint16_t T_OCSKernel_CurStatusData::wRow16(int32_t iOffset) const {
    if (!m_pRow || iOffset < 0 || iOffset + 2 > kRowSize) return 0;
    return N_LittleEndian::u16(m_pRow, iOffset);
}

C_OCSKernel_CurStatusStructInfo::C_OCSKernel_CurStatusStructInfo() {
    for (int i = 0; i < kFieldCount; ++i) {
        const T_Field& f = kFields[i];
        std::unique_ptr<N_ApKernel::T_CurStatusStructItem> p;
        if (bPlain(i)) p = std::make_unique<T_PlainItem>(i, f.pszName, f.pszType);
        else p = std::make_unique<T_StructItemPrepareTableInt32>(i, f.pszName, f.pszType);
        iAddItem(std::move(p));
    }
}

std::string C_Info::sPackedDate(uint16_t wDate) {
    char sz[16];
    std::snprintf(sz, sizeof sz, "%02d-%02d-%02d", wDate >> 12 & 0xF, wDate >> 8 & 0xF, wDate & 0xFF);
    return sz;
}

int32_t C_Info::T_StructItemPrepareTableInt32::iGetInt32(T_Data* pData) {
    const T_Row* h = pRowOf(pData);
    if (!h || !h->pGetRow()) return 0;
    if (kFields[m_iIndex].iOffset >= 0) return h->iRow32(kFields[m_iIndex].iOffset);
    if (m_iIndex >= 30 && m_iIndex <= 45) {
        // Per level: bid price, bid volume, ask price, ask volume; the row
        // keeps bid, ask, bid volume, ask volume.
        const int k = m_iIndex - 30, iLevel = k / 4 + 2;
        switch (k % 4) {
            case 0: return h->iRow32(N_EmergingRow::iLevelBidAt(iLevel));
            case 1: return h->iRow32(N_EmergingRow::iLevelBidVolumeAt(iLevel));
            case 2: return h->iRow32(N_EmergingRow::iLevelAskAt(iLevel));
            default: return h->iRow32(N_EmergingRow::iLevelAskVolumeAt(iLevel));
        }
    }
    switch (m_iIndex) {
        case 6: return h->wRow16(T_Row::kTradeTime);
        case 14: return h->pGetRow()[T_Row::kTradingState];
        case 15: return h->wRow16(T_Row::kStatusDate);
        case 19: return h->wRow16(T_Row::kPreviousDate);
        case 24: return 2;
        case 25: return N_EmergingRow::byPackedMonth(h->wRow16(T_Row::kPreviousDate));
        case 26: return static_cast<int8_t>(N_EmergingRow::byPackedDay(h->wRow16(T_Row::kPreviousDate)));
        case 29: {
            const std::string sCode = sRowText(h->pGetRow(), T_Row::kCode, 10);
            return iHaltState(h->pGetDy(), sCode);
        }
        case 46: return h->iRow32(T_Row::kAmount) / 1000000;  // toward zero
        default: return 0;
    }
}

std::string C_Info::T_StructItemPrepareTableInt32::sGetString(T_Data* pData, const std::string& sText) {
    const T_Row* h = pRowOf(pData);
    if (m_iIndex != 29 || !h || !h->pGetRow()) return sText;
    return sHaltText(h->pGetDy(), sRowText(h->pGetRow(), T_Row::kCode, 10), sText);
}

bool C_Info::T_StructItemPrepareTableInt32::bUpdateColumn(T_Data* pData, C_DataSetTable* pTable) {
    const T_Row* h = pRowOf(pData);
    switch (m_iIndex) {
        case 24: return false;
        // Decided: as they always did, the reference answers whether the
        // average is set and the trade-date fields answer "changed"; none
        // of the three writes (昨日均 writes the same row field).
        case 12: return h && h->iRow32(T_Row::kYesterdayAverage) != 0;
        case 25: case 26: return true;
        default: return bWriteToDataSet(iGetInt32(pData), pTable);
    }
}

std::string C_Info::T_PlainItem::sGetString(T_Data* pData, const std::string& sText) {
    const T_Row* h = pRowOf(pData);
    if (!h || !h->pGetRow()) return sText;
    const uint8_t* pRow = h->pGetRow();
    switch (m_iIndex) {
        case 0: {
            const std::string s = sRowText(pRow, T_Row::kFullName, 21);
            return s.empty() ? sRowText(pRow, T_Row::kShortName, 10) : s;
        }
        case 1: case 22: return sRowText(pRow, T_Row::kCode, 10);
        case 27: return sPackedDate(h->wRow16(T_Row::kPreviousDate));
        case 28: return sPackedDate(h->wRow16(T_Row::kStatusDate));
        default: return sText;
    }
}

void C_Info::T_PlainItem::vGetTable(T_Data* pData, C_DataSetTable& tTable) {
    const T_Row* h = pRowOf(pData);
    if (m_iIndex == 23 && h && h->pGetRow() && h->wRow16(T_Row::kKindWord) == 112) vFillSessionTable(tTable, 32400, 54000);
}

}  // namespace N_ApKernel::N_Kernel
