#pragma once
// Today's minute bars of a commodity built from its kernel's ticks: the
// trading sessions the ticks fall in are cut into bar slots of the chart's
// period and every tick is accumulated into the slot of its time; index
// futures also carry the order book's balance of their order stream.
#include "chart/framework/GridRec.h"
#include "kernel/TradingSessions.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class C_Commodity;

// One tick of the main stream, by its column values.
struct T_MinTickRow {
    int32_t lTime = 0;
    int32_t lPrice = 0;
    double dVolume = 0;
    double dAmount = 0;
};

// One row of the futures order stream "期貨委買賣量" (cumulative counts).
struct T_MinOrderRow {
    int32_t lTime = 0;
    int32_t lBuyOrders = 0;   // 累計委買筆數
    int32_t lSellOrders = 0;  // 累計委賣筆數
    int32_t lBuyLots = 0;     // 累計委買口數
    int32_t lSellLots = 0;    // 累計委賣口數
};

// What the arranger reads: the commodity's current status, its tick stream
// over both days and, for index futures, its order stream. The program's
// inputs read the kernel; tests give rows.
class I_MinTickInputs {
public:
    virtual ~I_MinTickInputs() = default;
    // An integer field of the current status; 0 when absent.
    virtual int64_t llStatus(const char* pszName) = 0;
    // True once per change of the field since the last ask.
    virtual bool bStatusChanged(const char* pszName) = 0;
    // The rows of "開收盤時間" into the table, with the key's exception rule.
    virtual void vLoadSessions(C_TradingSessions& rTable) = 0;
    virtual void vLock() = 0;
    virtual void vUnlock() = 0;
    virtual int iTickCount() = 0;
    // False when the store does not hold the tick yet.
    virtual bool bReadTick(int iTick, T_MinTickRow& rOut) = 0;
    // The stream has rows it did not have at the last ask.
    virtual bool bTicksChanged() = 0;
    virtual int iOrderCount() = 0;
    virtual bool bReadOrder(int iTick, T_MinOrderRow& rOut) = 0;
};

// The kernel's status and streams of the commodity (the order stream only
// when bOrders).
std::unique_ptr<I_MinTickInputs> pNewKernelMinTickInputs(const C_Commodity& oCommodity, bool bOrders);

// One accumulated bar: fields 0-37 of a record and the times and tick
// numbers of its first and last tick. Ticks of one second are ordered by
// their numbers, so the bar opens at the first trade and closes at the last.
struct T_MinBarAcc {
    T_GRID_REC tBar;
    int32_t lFirst = 0;
    int32_t lLast = 0;
    int iFirstNo = 0;
    int iLastNo = 0;
    void vStart(const T_GRID_REC& tTick, int iTickNo);
    void vAdd(const T_GRID_REC& tTick, int iTickNo);
};

// A bar slot: the ticks from lStart to lEnd (both inclusive) make the bar
// named by lKey, its end.
struct T_MinRange {
    int64_t lStart = 0;
    int64_t lEnd = 0;
    int64_t lKey = 0;
};

class C_ArrangeMinTick {
public:
    // The commodity flags the arranger works by.
    struct T_Flags {
        bool bMsciFutures = false;
        bool bIndexFutures = false;
        bool bOption = false;
        bool bIntl = false;
        bool bIntlFinance = false;
        bool bNewIndex = false;
        bool bVolumeMap = false;  // international: volume, not amount
    };

    // The commodity's flags (the volume map from Mapping.TBL).
    static T_Flags tFlagsOf(const C_Commodity& oCommodity);
    // The slots of the sessions met, in the order of their opens; futures
    // slots hold their start second, the others their end second.
    static std::vector<T_MinRange> vBuildRanges(const std::map<int64_t, T_TradingSession>& mSessions, int iPeriod,
                                                bool bFuturesBins);

    // Starts on the commodity with a "%d分線" text. pInputs null: the kernel's.
    void vStart(const C_Commodity& oCommodity, const std::string& sPeriodText,
                std::unique_ptr<I_MinTickInputs> pInputs = nullptr);
    // The same over given flags (tests and the document's translated commodity).
    void vStart(const T_Flags& tFlags, const std::string& sPeriodText, std::unique_ptr<I_MinTickInputs> pInputs);
    bool bStarted() const { return m_pInputs != nullptr; }
    // True when the arranger's data changed.
    bool bRefresh();
    // The bar of every slot up to the last one with ticks.
    bool bGetBars(std::vector<T_GRID_REC>& vOut) const;
    // The key of the slot holding the time; 0 when none.
    int64_t lFindRange(int64_t lTime) const;

    int m_iPeriod = 5;
    int32_t m_lTradingDay = 0;
    int m_iDecimals = 2;
    float m_fReference = 0;
    T_Flags m_tFlags;
    C_TradingSessions m_oSessions;
    std::map<int64_t, T_TradingSession> m_mSessionsMet;
    std::vector<T_MinRange> m_vRanges;
    std::map<int, T_GRID_REC> m_mTicks;
    std::map<int64_t, T_MinBarAcc> m_mBars;
    std::map<int, T_GRID_REC> m_mOrders;
    std::map<int64_t, T_GRID_REC> m_mOrdersPerBar;
    std::vector<int> m_vPending;

private:
    bool bFuturesBins() const { return m_tFlags.bMsciFutures || m_tFlags.bIndexFutures; }
    void vReadStatus();
    void vLoadSessions();
    bool bCheckReset();
    void vTakeTicks();
    void vTakeOrderTicks();
    T_GRID_REC tTickRecord(const T_MinTickRow& r) const;
    // The session a tick time belongs to, on the clock of the ticks.
    T_TradingSession tSessionOf(int64_t lTime);
    // Adds the tick's session to those met; true when it was new.
    bool bMeetSession(int32_t lTime);
    void vUpdateBars(bool bFull, const std::vector<int>& vNew);
    void vRebuildBar(int64_t lKey);
    float fDivisor() const;

    std::unique_ptr<I_MinTickInputs> m_pInputs;
    std::set<int> m_sPending;
};

// A "%d分線" text's minutes; 5 without "分線".
int iPeriodOfText(const std::string& sText);
