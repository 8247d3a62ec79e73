#pragma once
// The investment ledger: the user's own trades in ten accounts (cash buys,
// stock dividends, margin buys, short sales), the closed-position history,
// the bank table and the rate settings, with their six files in the
// window's task folder, the ledger arithmetic and the trade operations.
// One object per process, made again at every system reset.
//
// The files hold a user's own records: each is written in one step with
// mode 0600, a file of the wrong size is renamed to "<name>.bad" and never
// overwritten, a record whose commodity does not resolve is kept verbatim
// and written back, and a ledger that did not load is not saved on the way
// out.
#include "foundation/StockInfoKeys.h"
#include "kernel/UpdateCounters.h"
#include "lists/RepeatTimer.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace N_Frame {
class C_ScreenFrame;
}

#pragma pack(push, 1)
// One trade as stored (little-endian; prices x 100, dates in days since 1970).
struct T_TradeRecord {
    uint16_t wKind;          // 4 for a dynamic key
    uint16_t wCode;
    int32_t iTradeId;
    int32_t iTradePrice;
    int32_t iTargetPrice;    // 獲利了結
    int32_t iStopPrice;      // 停損了結
    int32_t iHighPrice;
    int32_t iClosePrice;
    int32_t iAccount;        // 0-9
    int32_t iReserved1;
    int32_t iLastPrice;
    int32_t iReserved2;
    int32_t iReserved3;
    int16_t nTradeDate;
    int16_t nCloseDate;
    float fTradeUnits;       // L0
    float fUnits;            // L
    float fClosedUnits;      // Lc
    float fMaintenance;
    float fReserved1;
    float fReserved2;
    int32_t iKind;           // 0 現股買進, 1 除權配股, 2 融資買進, 3 融券賣出
    float fMarginInterest;
    float fMarginRatio;
    float fMarginMaintenance;
    float fShortDeposit;
    float fShortFee;
    float fShortMaintenance;
    float fShortInterest;
};
#pragma pack(pop)
static_assert(sizeof(T_TradeRecord) == 108);
constexpr size_t kOldTradeRecordSize = 80;   // the older files: without the credit parameters

// A reminder mark: one byte that another thread may read while the first
// screen writes it; rows stay copyable.
struct T_ReminderMark {
    std::atomic<uint8_t> v{0};
    T_ReminderMark() = default;
    T_ReminderMark(const T_ReminderMark& o) : v(o.v.load()) {}
    T_ReminderMark& operator=(const T_ReminderMark& o) {
        v.store(o.v.load());
        return *this;
    }
    T_ReminderMark& operator=(uint8_t b) {
        v.store(b);
        return *this;
    }
    operator uint8_t() const { return v.load(); }
};

struct T_TradeRow {
    T_CommodityLocator tLoc;
    T_TradeRecord r;         // wKind/wCode are written from the locator on save
    T_ReminderMark byMark;   // 0 none, 1 target reached, 2 stop reached

    T_TradeRow() { vClear(); }
    // The empty state: locator cleared, integers -1, the floats -1.0.
    void vClear();
    bool bIsValid() const { return tLoc.bIsValid(); }
};

// A unit amount counts when ten times it, truncated, is above 0.
inline bool bUnitsPresent(float f) { return static_cast<int32_t>(f * 10.0f) > 0; }

enum E_LedgerRate {
    kRateDeposit, kRateStopPoint, kRateFee, kRateTax, kRateCollateral, kRateDepositInterest,
    kRateMarginInterest, kRateMarginRatio, kRateMarginMaintenance, kRateShortDeposit, kRateShortFee,
    kRateShortMaintenance, kRateCount
};

struct T_RateMenu {
    float af[26];
    T_RateMenu() { vSetDefaults(); }
    void vSetDefaults();
    // RATEMENU.DAT of the task folder: defaults first; a missing or
    // wrong-sized file gets the defaults written. True when it was read.
    bool bLoad();
    void vSave() const;
};

#pragma pack(push, 1)
struct T_BankSlot {
    char szAccount[22];
    float fDeposit;
};
#pragma pack(pop)

class C_StockLedger {
public:
    static constexpr int32_t kRows = 200;
    static constexpr int32_t kBankSlots = 26;
    // Current price x 100 of a located commodity: the last trade price of
    // its current record, else the reference; tests replace it.
    using F_PriceOf = std::function<int32_t(const T_CommodityLocator&)>;
    // The last trade price x 100 (0 before the first trade); false when the
    // commodity has no current record. Tests replace it.
    using F_LastTradeOf = std::function<bool(const T_CommodityLocator&, int32_t&)>;
    static constexpr int32_t kPageRows = 10;

    C_StockLedger();
    ~C_StockLedger();

    // Both tables empty, then BALANCE.DAT (or its older form) and
    // BASETUP.DAT; the held-stock marks rebuilt. 1 done.
    int32_t iInitTables();

    bool bLoadLedgerFile();
    bool vSaveLedgerFile();
    bool bLoadHistoryFile();
    bool vSaveHistoryFile();
    bool bLoadSetupFile();
    bool vSaveSetupFile();
    bool bLoadBankFile();
    bool vSaveBankFile();
    void vSetDefaultRates();
    void vCompactLedger();
    void vCompactHistory();

    // ---- arithmetic (single precision, truncation toward zero)
    int32_t iCurrentPrice(const T_TradeRow& t) const;
    float fTradeAmount(const T_TradeRow& t) const;
    float fCloseAmount(const T_TradeRow& t) const;
    float fClosedAtTradePrice(const T_TradeRow& t) const;
    float fMarginLoan(const T_TradeRow& t) const;
    float fTradeClosedUnits(const T_TradeRow& t) const;
    float fShortInterest(const T_TradeRow& t) const;
    float fHoldingCost(const T_TradeRow& t) const;
    float fClosedInvestment(const T_TradeRow& t) const;
    float fRealizedProfit(const T_TradeRow& t) const;
    float fUnrealizedProfit(const T_TradeRow& t) const;
    float fMarginMaintenance(const T_TradeRow& t) const;
    float fShortMaintenance(const T_TradeRow& t) const;
    // -1 when the screen shows none.
    float fReturnRate(const T_TradeRow& t) const;
    float fHistoryCost(const T_TradeRow& t) const;
    // Page 0 counts every account, other pages the current account only.
    float fTotalInvested(int32_t iPage) const;
    float fTotalUnrealized(int32_t iPage) const;
    float fTotalRealized(int32_t iPage) const;
    float fAvailableFunds(int32_t iPage) const;
    float fTotalReturnRate(int32_t iPage) const;

    // ---- trade operations; a value below 0 is a cancelled entry
    int32_t iNewTradeId();
    void vEditUnits(int32_t iRow, float fValue);
    void vEditTradePrice(int32_t iRow, int32_t iPrice);
    void vEditCloseDate(int32_t iRow, int32_t iDay);
    void vEditClosePrice(int32_t iRow, int32_t iPrice);
    void vEditClosedUnits(int32_t iRow, float fValue);
    // False (and nothing changed, the message box told) when the table is full.
    bool vSplitRow(int32_t iRow);
    void vRemoveTradeTail(int32_t iRow, float fAmount, bool bKeepClose);
    void vDeleteRow(int32_t iRow);
    void vDeleteHistoryRow(int32_t iRow);
    void vAskAddToHistory(int32_t iRow);
    void vSortTrades(bool bHistory, bool bByCloseDate);

    // ---- the ledger screen (its key loop runs on the first screen's thread)
    // Loads the history, setup and bank files, runs the key loop and saves
    // on the way out.
    void vRunScreen();
    // The key loop; returns when the user leaves.
    int32_t iRun();
    int32_t iChooseLedgerPage();
    void vEnterPage();
    void vBuildPageRows();
    void vDrawFrame();
    int32_t iDrawPage();
    void vDrawTotalsLine();
    void vDrawRow(int32_t iY);
    int32_t iDrawTradeRow(int32_t iY);
    int32_t iDrawHistoryRow(int32_t iY);
    int32_t iDrawBankRow(int32_t iY);
    int32_t iDrawRatesPage();
    int32_t iDrawReminderRow(int32_t iY);
    void vRefreshLiveRow(int32_t iY);
    // One key of the loop; 1 leaves the screen.
    int32_t iOnKey(int32_t iKey);
    // iOnKey's groups; each answers kKeyNotTaken for a key not its own.
    int32_t iOnPageKey(int32_t k);
    int32_t iOnRowKey(int32_t k);
    void vEditTradeCell(int32_t iKey);
    void vOnEnter();
    float fEditRate(int32_t iKey);
    void vKeyInNewStock(int32_t iRow, const T_CommodityLocator& t);
    int32_t iChooseTradeKind();
    int32_t iChooseAccount();
    // Credit menus: iOnly -1 asks the whole sequence, else that one value
    // (0 ratio or deposit, 1 interest, 2 maintenance, 3 fee). -1 cancelled.
    int32_t iChooseMarginRates(int32_t iRow, int32_t iOnly);
    int32_t iChooseShortRates(int32_t iRow, int32_t iOnly);
    // The ledger row (or history row on page 9) under the cursor, -1 none.
    int32_t iCursorRow() const;
    int32_t iRowAt(int32_t iY) const;
    bool bTradePage() const { return m_iPage >= 0 && m_iPage <= 4; }
    int32_t iColumnCount() const;

    // The entry fields, drawn over the cell; first key 0 for none.
    // iKeyInPrice: the price x 100, -1 when empty or cancelled; *pbPoint
    // tells whether a decimal point was typed.
    static int32_t iKeyInPrice(int32_t x, int32_t y, int32_t iWidth, int32_t iFirstKey, bool* pbPoint = nullptr);
    static float fKeyInNumber(int32_t x, int32_t y, int32_t iWidth, int32_t iFirstKey);
    static std::string vKeyInText(int32_t y, int32_t iFirstKey, const std::string& sText);

    // ---- price reminders
    void vMarkRow(int32_t iRow);
    void vMarkAllRows();
    void vClearAndMarkAll();
    // Queues the commodity for the first screen's reminder step (any
    // thread); 0: the row lookup is the step's.
    int32_t iMarkCommodity(const T_CommodityLocator& t);
    // The rows of the queued commodities that are held get their marks.
    void vTakeQueuedMarks();
    bool bLedgerReminderStep();
    void vShowReminder(int32_t iRow);
    static bool bBeepUntilKey();
    // The trailing stop of a row from its live price.
    void vApplyTrailingStop(T_TradeRow& t, int32_t iLive);
    void vEditReminderCell(int32_t iKey);
    bool bLastTradeOf(const T_CommodityLocator& t, int32_t& iPrice) const;

    // The questions and messages of the operations; the screen installs them.
    std::function<bool(const char*)> m_fnAskYesNo;
    std::function<void(const char*)> m_fnMessage;
    F_PriceOf m_fnPriceOf;
    F_LastTradeOf m_fnLastTradeOf;

    std::unique_ptr<T_TradeRow[]> m_pLedger, m_pHistory;
    int32_t m_iLedgerCount = 0, m_iHistoryCount = 0;
    std::unique_ptr<T_BankSlot[]> m_pBank;   // while the ledger screen is open
    int32_t m_iCurrentAccount = 0;
    float m_afRates[kRateCount] = {};
    T_RateMenu m_tRateMenu;
    uint16_t m_wHighestTradeId = 200;
    uint8_t m_bySoundOff = 0, m_byStopOff = 0;
    std::atomic<uint8_t> m_byMarksPending{0};

    // Screen state.
    int32_t m_iPage = 0, m_iRememberedPage = 0;
    int32_t m_iX = 0, m_iY = 0, m_iZ = 0, m_iHalf = 1;
    int32_t m_aiPageRows[kRows] = {};
    int32_t m_iPageRowCount = 1;
    bool m_bSortByClose = false;
    bool m_bLeave = false;
    bool m_bInReminder = false;
    float m_fDepositFigure = 0;
    T_RepeatTimerTable m_tTimers{kPageRows, 2000};
    int32_t m_aiShownPrice[kPageRows] = {};
    T_UpdateCounterRow m_atShownCounters[kPageRows] = {};
    std::unique_ptr<N_Frame::C_ScreenFrame> m_pFrame;

    // Commodities the legacy handler changed, for the reminder step, each
    // once: a key of a kind and code is known queued by its bit (the
    // handler queues one per server event: no tree search, no node), any
    // other key by a look through the list.
    std::mutex m_mxQueued;
    std::vector<T_StockInfoKeys> m_vQueued;
    std::vector<uint64_t> m_vQueuedBits;
    // The key's bit, or -1 for a key that is not a plain kind and code.
    static int32_t iQueuedBitOf(const T_StockInfoKeys& k);

    // What was read, so the way out never overwrites a file it did not read.
    bool m_bLedgerLoaded = false, m_bSetupLoaded = false;
    // Records whose commodity did not resolve, written back unchanged: the
    // ledger's after its rows, the history's in their own slots.
    std::vector<T_TradeRecord> m_vKeptLedger;
    std::vector<std::pair<int32_t, T_TradeRecord>> m_vKeptHistory;

    // Rows the ledger may hold: the kept records take their slots.
    int32_t iLedgerCapacity() const { return kRows - static_cast<int32_t>(m_vKeptLedger.size()); }

private:
    bool bInPage(const T_TradeRow& t, int32_t iPage) const;
    float fRate(E_LedgerRate e) const { return m_afRates[e]; }
    bool bLoadTable(const char* pszNew, const char* pszOld, bool bLedger);
    bool bSaveTable(const char* pszFile, bool bLedger);
    void vCompleteClose(int32_t iRow);
};

// The process-wide ledger, null before the first reset.
C_StockLedger* pGetStockLedger();
// Destroys an existing ledger (it saves what it loaded), makes and
// initialises a new one; 1 done, -1 a table not allocated, 0 no object.
int32_t bCreateStockLedger();
void vDestroyStockLedger();
// The legacy handler's changed commodity (kernel-manager thread): its
// locator goes to the ledger's iMarkCommodity when a ledger exists.
void vPollLegacyCommodityNotice(uint16_t wKind, uint16_t wCode);
// The trade kind names and the account names of the screen.
extern const char* const kTradeKindNames[4];
extern const char* const kAccountNames[10];
