#pragma once
// The row source of the warrant comprehensive quote grid: one row per shown
// commodity (warrants and their underlyings alike) with the current-status
// fields its columns read and, for a warrant, its pricing context; the 27
// columns; the thread that initialises the rows in the background; the sort
// index; and the warrant keys the screen registers for push.
#include "foundation/SharePtr.h"
#include "foundation/StockInfoKeys.h"
#include "foundation/Thread.h"
#include "gui/GridView.h"
#include "kernel/CurStatus.h"
#include "kernel/CurStatusInterface.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class C_Commodity;
class C_SubsFormulaContext;

namespace N_SUBS_MixQuo {

using T_CellInfo = N_GUI::N_Controls::T_CellInfo;

// "+%.2f" for p > 0, else "%.2f", with the decimal point and the two
// decimals turned into the compact-digit codes of the decimals and "%"
// behind them. A p that is not finite (a moneyness over a strike of 0) gives
// the empty text; the callers show p = 0 as empty themselves.
std::string sFormatPercent(float p);
// "%0*d" of the value with at least one digit before the decimals, its last
// d digits (d clamped to 0..9 and to the text) as compact-digit codes.
std::string sCompactPrice(int32_t iValue, int32_t iDecimals);
// The cell text read as a sort value: compact digits back to digits, the
// text ended at the first '%', its leading decimal integer (sign allowed),
// saturated to the int32 range; 0 without digits.
int32_t iSortValueOfText(const std::string& sText);
// A decimal number times 10000, truncated toward zero and saturated.
int32_t iSortValueTimes10000(const std::string& sText);

class T_SubsQuoRow {
public:
    enum E_Field {
        kDecimals, kLimitUp, kLimitDown, kName, kCode, kBid, kAsk, kTrade, kOpen, kHigh, kLow, kReference,
        kPrevVolume, kVolume, kCurVolume, kInsideVolume, kOutsideVolume, kBidVolume, kAskVolume, kLimitUpVolume,
        kLimitDownVolume, kUnderlyingName, kExpiry, kFieldCount
    };
    // The change flags the 名稱 column refreshes.
    enum E_Flag { kFlagTrade, kFlagHigh, kFlagLow, kFlagVolume, kFlagInside, kFlagOutside, kFlagPricing, kFlagCount };

    T_SubsQuoRow();
    ~T_SubsQuoRow();
    T_SubsQuoRow(const T_SubsQuoRow&) = delete;
    T_SubsQuoRow& operator=(const T_SubsQuoRow&) = delete;

    // Stores the key and makes the row uninitialised; false (traced) for an
    // empty key.
    bool bSetKey(const T_StockInfoKeys& tKey);
    // Fills the row from a valid commodity and marks it initialised.
    void vInitFromCommodity(const C_Commodity& oCommodity);
    // Under the row-initialisation lock: true when initialised; else, when
    // allowed, initialises it from its key (false, traced, when the key names
    // no valid commodity).
    bool bEnsureInitialised(bool bAllowNow);
    bool bIsInitialised() const { return m_bInitialised.load(std::memory_order_acquire); }

    // A field's value: 0, empty or false when the field or the data is missing.
    int32_t iValue(E_Field e) const;
    std::string sText(E_Field e) const;
    bool bChanged(E_Field e);
    // The price with compact decimals and its colour against the reference.
    std::string sFormatPrice(int32_t iValue, int32_t& iColor) const;
    // The price cell with the limit colours, filled in every case.
    void vFormatLimitPriceCell(int32_t iValue, T_CellInfo& tCell) const;
    // The code as the warrant list and the 代 碼 column know it.
    std::string sShownCode() const;

    // The process-wide lock around every row's initialisation.
    static std::mutex& rInitLock();

    bool m_abFlags[kFlagCount] = {true, false, false, false, false, false, false};
    bool m_bMark = false;
    T_StockInfoKeys m_tKey{};
    std::unique_ptr<C_SubsFormulaContext> m_pPricing;  // warrants only
    N_ApKernel::C_CurStatus m_oCurStatus;
    N_System::N_Memory::C_SharePtr<N_APKernel::N_Interface::I_CurStatus> m_pCurStatus;
    bool m_bInterface = false;
    bool m_bWarrant = false;
    bool m_bOtc = false;
    int32_t m_aiIndex[kFieldCount];

private:
    bool bInitFromKeyLocked();
    std::atomic<bool> m_bInitialised{false};
};

using T_Rows = std::vector<std::unique_ptr<T_SubsQuoRow>>;

// Initialises every row of the list once, in order, and ends.
class C_ThreadOfInitCurStatusInfo : public N_System::N_Thread::C_Thread {
public:
    explicit C_ThreadOfInitCurStatusInfo(T_Rows* pRows) : m_pRows(pRows) {}
    ~C_ThreadOfInitCurStatusInfo() override;

protected:
    void vRun() override;

private:
    T_Rows* m_pRows;
};

class C_SubsQuoData : public N_GUI::N_Controls::C_GridView::I_Data {
public:
    class C_Item0; class C_Item1; class C_Item2; class C_Item3; class C_Item4; class C_Item5; class C_Item6;
    class C_Item7; class C_Item8; class C_Item9; class C_Item10; class C_Item11; class C_Item12; class C_Item13;
    class C_Item14; class C_Item15; class C_Item16; class C_Item17; class C_Item18; class C_Item19; class C_Item20;
    class C_Item21; class C_Item24; class C_Item25; class C_Item26; class C_Item27; class C_Item28;

    C_SubsQuoData();
    ~C_SubsQuoData() override;

    // One row per valid key (a bad key is traced and skipped); the warrant
    // keys (kind 2) go to the push keys; the thread then fills the rows.
    void vLoadKeys(const std::vector<T_StockInfoKeys>& vKeys);
    // One row per valid commodity, each initialised at once; no thread.
    void vLoadCommodities(const std::vector<C_Commodity>& vCommodities);
    void* pGetRow(int32_t iIndex) override;
    int32_t iGetRowCount() override;
    // The sort index by the column's texts; false (the index left as it
    // was for 名稱 or without rows, natural order for an unknown column).
    bool bSortByColumn(const std::string& sName);
    void vGetKeysInOrder(std::vector<T_StockInfoKeys>& vOut) const;
    void vRegisterPush(bool bAll);
    void vUnregisterPush(bool bAll);
    // Stops the thread and releases every row (the screen's exit).
    void vReleaseRows();
    // Waits for the init thread to end (tests).
    bool bInitRunning() const { return m_oInitThread.bRunning(); }

    T_Rows m_vRows;
    std::vector<int32_t> m_vSortIndex;
    std::vector<T_StockInfoKeys> m_vPushKeys;

private:
    void vStopInit();
    C_ThreadOfInitCurStatusInfo m_oInitThread{&m_vRows};
};

}  // namespace N_SUBS_MixQuo
