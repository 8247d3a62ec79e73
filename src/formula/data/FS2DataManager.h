#pragma once
// The formula data's gateway to the live market: one commodity per code
// text, one minute arrangement per code and period kind, the new-data test,
// and the live ticks and current records of every market kind turned into
// the one common K record.
#include "formula/data/ArrangeMin2.h"
#include "kernel/TradingSessions.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class C_Commodity;

namespace N_FormulaData {

// What the manager asks of a commodity's kind.
struct T_ManagedKind {
    bool bInterface = false;      // status and ticks through the kernel interfaces
    bool bFuturesKernel = false;  // of the kernels "摩根" or "台指"
    bool bInternational = false;  // "國際指數" or "國際外匯"
    bool bExtendedKind = false;
    bool bDynamicKey = false;
    bool bValid = false;
};

// A tick of a screen tick list or of a tick selection.
struct T_ManagedTick {
    int32_t iTime = 0;  // seconds of the day (tick list) or seconds count (selection)
    int32_t iPrice = 0;
    int32_t iVolume = 0;  // the tick's volume, or the cumulative volume of interface ticks
};

// The live market as the manager reads it, per code text; the program's
// reads the kernels, the commodity service and its tick slots.
class I_ManagerMarket {
public:
    virtual ~I_ManagerMarket() = default;
    virtual T_ManagedKind tKind(const std::string& sCode) = 0;
    // The interface status field "成交價" reports a change; false without the field.
    virtual bool bInterfacePriceChanged(const std::string& sCode) = 0;
    // The stored 30-byte record differs from the copy in a watched field;
    // the copy is then refreshed.
    virtual bool bStoredRecordChanged(const std::string& sCode, std::array<uint8_t, 30>& aCopy) = 0;
    // The arrangement's source, null when the commodity has none.
    virtual std::unique_ptr<I_ArrangeSource> pArrangeSource(const std::string& sCode) = 0;
    // Interface ticks: time, price, cumulative volume.
    virtual void vInterfaceTicks(const std::string& sCode, std::vector<T_ManagedTick>& v) = 0;
    // The stock name table is loaded.
    virtual bool bNameTableReady() = 0;
    // The calling thread's tick list switched to the commodity and copied.
    virtual void vTickListTicks(const std::string& sCode, std::vector<T_ManagedTick>& v) = 0;
    // The commodity's tick selection (times as seconds counts).
    virtual void vSelectionTicks(const std::string& sCode, std::vector<T_ManagedTick>& v) = 0;
    // Quote field 47.
    virtual int iDecimals(const std::string& sCode) = 0;
    // The commodity service's sessions; EXP_CommodityServiceAbsent without a service.
    virtual int iSessions(const std::string& sCode, T_MinutePair* pOut, int iMax) = 0;
    // The current-record values: close, open, high, low (divided), volume; false when none.
    virtual bool bCurValues(const std::string& sCode, double (&adValues)[5]) = 0;
    // A quote field of the commodity's value reader.
    virtual int32_t lQuoteValue(const std::string& sCode, int iField) = 0;
    // The contract code text; empty when the commodity is no contract.
    virtual std::string sContractCode(const std::string& sCode) = 0;
    // Current-status fields by name into aiOut (0 for a name the status
    // lacks); false without a status.
    virtual bool bStatusFields(const std::string&, const char* const*, int, int32_t*) { return false; }
};

// The program's market; it keeps one commodity per code.
std::unique_ptr<I_ManagerMarket> pProgramManagerMarket();
// The commodity of a code text: an input code, else an international
// symbol of the index and exchange-rate kernels.
std::unique_ptr<C_Commodity> pFormulaCommodity(const std::string& sCode);

// Minute records of ticks of a tick list, over the sessions: prices divided
// by dDivisor, times below 21600 counted + 64800, each minute stamped with
// its end in seconds of the day.
int iMinuteRecordsOfListTicks(const std::vector<T_ManagedTick>& vTicks, const T_MinutePair* pSessions, int nSessions,
                              double dDivisor, std::vector<T_MinuteBar>& vOut);
// The same of a tick selection (times in seconds counts: (time - 1) mod
// 86400 against the minute, and a tick on the minute itself starts the next
// minute for the futures kernels).
int iMinuteRecordsOfSelection(const std::vector<T_ManagedTick>& vTicks, const T_MinutePair* pSessions, int nSessions,
                              double dDivisor, bool bFuturesKernel, std::vector<T_MinuteBar>& vOut);
// Interface ticks from the second on: price / 100, the volume of the tick
// (cumulative difference / 1000) in the second figure.
int iMinuteRecordsOfInterfaceTicks(const std::vector<T_ManagedTick>& vTicks, std::vector<T_MinuteBar>& vOut);

class C_FS2DataManager {
public:
    // pMarket null: the program's.
    explicit C_FS2DataManager(std::unique_ptr<I_ManagerMarket> pMarket = nullptr);
    ~C_FS2DataManager();
    C_FS2DataManager(const C_FS2DataManager&) = delete;
    C_FS2DataManager& operator=(const C_FS2DataManager&) = delete;

    const T_ManagedKind& rKind(const std::string& sCode);
    C_ArrangeMin2* pGetArrangement(const std::string& sCode, uint16_t wPeriodKind);
    bool bHasNewData(const std::string& sCode, uint16_t wPeriodKind);
    // pOut null: the count only.
    int iGetMinuteRecords(const std::string& sCode, int iCapacity, T_MinuteBar* pOut);
    // Close, open, high, low and volume of the current record (prices
    // divided); false for an empty or unknown code.
    bool bGetCurRecord(const std::string& sCode, double (&adValues)[5]);
    // 0 for an empty code.
    int32_t lGetQuoteValue(const std::string& sCode, int iField);
    std::string sGetContractCode(const std::string& sCode);
    // The K (close, open, high, low, volume) of the commodity's ticks and the
    // latest tick time; false without ticks.
    bool bGetNightSessionK(const std::string& sCode, double (&adK)[5], int32_t& iLatest);
    int iGetCommoditySessions(const std::string& sCode, T_MinutePair* pOut, int iMax);

    static int iPeriodKey(int iKind, int iDay);
    static int iMonthKey(int iDay);
    static void vPeriodUnits(int iKindA, int iKindB, int& iUnitA, int& iUnitB);
    // 12 x (year - 1900) + month (January 0) of the date of llSeconds - 1.
    static int iMonthOfMinute(int64_t llSeconds);

    I_ManagerMarket& rMarket() { return *m_pMarket; }

private:
    void vCollectRecords(const std::string& sCode, std::vector<T_MinuteBar>& v);

    // One copy of the stored record per code: with one shared copy two
    // codes would each see the other's record as a change on every poll.
    std::map<std::string, std::array<uint8_t, 30>> m_mapRecordCopies;
    bool m_bFirstCall = true;
    std::map<std::string, T_ManagedKind> m_mapKinds;
    struct T_Arrangement {
        std::unique_ptr<I_ArrangeSource> pSource;
        std::unique_ptr<C_ArrangeMin2> pArrange;
    };
    std::map<std::pair<std::string, uint16_t>, T_Arrangement> m_mapArrangements;
    std::unique_ptr<I_ManagerMarket> m_pMarket;
};

}  // namespace N_FormulaData
