#pragma once
// The rows and the 26 columns of the HNT quote board (screen 164): one row
// per commodity that the update hub lists for a trading-state condition,
// with its current-status handle, the layout indexes of the fields the
// board shows, a cache of values with one change flag each, and the cells
// of the columns that format hub values.
//
// Every change test consumes the change: each watched field has exactly one
// reader (the row's refresh, or the one column that shows it), and the name
// column, the grid's leader, refreshes the row before the others look.
#include "foundation/StockInfoKeys.h"
#include "gui/GridView.h"
#include "kernel/CurStatus.h"
#include "quotefields/QuoteRow.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace N_HNT_QUO {

using N_GUI::N_Controls::T_CellInfo;

// What a row reads of its commodity's record by layout index: the
// current-status handle in the program, a table in tests.
class I_HNTRecord {
public:
    virtual ~I_HNTRecord() = default;
    // -1 when the layout lacks the name.
    virtual int iIndexOf(const std::string& sName) = 0;
    virtual int32_t iValue(int iIndex) = 0;          // 0 without data
    virtual std::string sText(int iIndex) = 0;       // empty without data
    // True once per change of the field since the last test.
    virtual bool bChanged(int iIndex) = 0;
};

// The handle of a commodity; null when the commodity is not known.
using PFN_MakeHNTRecord = std::unique_ptr<I_HNTRecord> (*)(const T_StockInfoKeys& key);
void vSetHNTRecordMaker(PFN_MakeHNTRecord pfn);   // null: the kernels' handle

struct T_HNTQuoRow {
    // The first group: 小數位數 … 外盤量.
    enum : int { kDecimals, kLimitUp, kLimitDown, kBid, kAsk, kHigh, kLow, kReference, kLast, kVolume, kYesterdayVolume,
                 kInner, kOuter, kFirstCount };
    // The change flags, in refresh order.
    enum : int { fBid, fAsk, fHigh, fLow, fReference, fLast, fVolume, fYesterdayVolume, fInner, fOuter, fTrend, fHalt,
                 fTrial, kFlagCount };
    // The cached values.
    enum : int { vLimitUp, vLimitDown, vBid, vAsk, vHigh, vLow, vReference, vLast, vVolume, vYesterdayVolume, vInner,
                 vOuter, vTrend, vHalt, kValueCount };
    // The second group: 名稱 … 試撮合狀態.
    enum : int { kName, kInputCode, kNameColour, kNameBack, kOpen, kTickVolume, kBidVolume, kAskVolume, kLimitUpVolume,
                 kLimitDownVolume, kFixed, kYesterdayFixed, kTrendState, kHaltState, kAfterHoursState, kAbnormalState,
                 kRemarkState, kInOutState, kTrialState, kSecondCount };

    int32_t iMarket = -1;
    T_StockInfoKeys tKey;
    T_StockInfoKeys tIndexKey;
    N_Quote::T_RowTextCache mCells;
    int32_t aiFirst[kFirstCount] = {};
    uint8_t abyFlags[kFlagCount] = {};
    int32_t aiValues[kValueCount] = {};
    std::shared_ptr<I_HNTRecord> pRecord;
    int32_t aiSecond[kSecondCount] = {};

    // False when the commodity cannot be shown (empty key, no hub board,
    // not a known commodity).
    bool bInitial(const T_StockInfoKeys& key);
    // Re-reads the watched fields that changed, setting their flags.
    void vRefresh();
    int32_t iRecord(int iIndex) const { return pRecord && iIndex >= 0 ? pRecord->iValue(iIndex) : 0; }
    std::string sRecordText(int iIndex) const { return pRecord && iIndex >= 0 ? pRecord->sText(iIndex) : std::string(); }
    bool bRecordChanged(int iIndex) const { return pRecord && iIndex >= 0 && pRecord->bChanged(iIndex); }
    int32_t iFirst(int i) const { return iRecord(aiFirst[i]); }
    int32_t iSecond(int i) const { return iRecord(aiSecond[i]); }
    bool bChangedSecond(int i) const { return bRecordChanged(aiSecond[i]); }

    // The price in compact decimals (the row's decimals), coloured by the
    // reference: 12 above, 15 equal, 11 below.
    std::string sPriceText(int32_t iValue, int32_t iReference, int32_t& iColour) const;
    // A price cell with the limit fills (the limit-up fill first).
    void vPriceCell(int32_t iValue, T_CellInfo& cell) const;
};

// The bid and ask cells: the halt and trend marks, "市價" for a market
// order, else the price with its limit fills.
void vBidCell(T_HNTQuoRow& r, T_CellInfo& cell);
void vAskCell(T_HNTQuoRow& r, T_CellInfo& cell);

// The absolute value with two compact decimals and "%"; colour by sign.
std::string sFormatPercentText(double x, int32_t& iColour);
// "%d" in colour 15, no fill.
void vIntCell(int32_t v, T_CellInfo& cell);

class C_HNTQuoData : public N_GUI::N_Controls::C_GridView::I_Data {
public:
    C_HNTQuoData();
    ~C_HNTQuoData() override;
    void* pGetRow(int32_t iIndex) override;
    int32_t iGetRowCount() override;

    // Rebuilds the rows from a member set, in the set's order.
    void vInitial(const std::set<T_StockInfoKeys>& sKeys);

    std::string m_sSortName = "名稱";
    std::vector<T_HNTQuoRow> m_vRows;
    std::vector<int32_t> m_vSortIndex;

    // The columns' base of the five that format hub values: their declared
    // ids are fetched for the row, the cell is kept in the row's cache.
    class C_Field_Base : public N_GUI::N_Controls::C_GridView::I_Item {
    public:
        explicit C_Field_Base(std::string sTitle) : I_Item(std::move(sTitle)) {}
        bool bIsChanged(void* pRow, int32_t iIndex) override;
        void vGetCellInfo(void* pRow, T_CellInfo* pInfo, bool bSelected) override;
        void vFetch(T_HNTQuoRow& row);
        virtual bool bTrigger(T_HNTQuoRow& row) = 0;
        virtual void vFormat(T_HNTQuoRow& row, T_CellInfo& cell) = 0;

        std::map<int32_t, int32_t> m_mIndexInt, m_mInt;
        std::map<int32_t, std::string> m_mText;
        int32_t I(int32_t iId) const;
        std::string S(int32_t iId) const;
    };
};

// The texts of the state fields as the stock kernels give them.
std::string sStatusCellText(int32_t iTrial, const std::string& sTrial, const std::string& sAfterHours,
                            const std::string& sHalt, int32_t iTrend, const std::string& sTrend);
std::string sJoinPlus(const std::string& a, const std::string& b);

}  // namespace N_HNT_QUO
