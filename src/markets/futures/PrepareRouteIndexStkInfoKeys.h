#pragma once
// The near/far-month mapping of the futures store. Every futures commodity
// has two pseudo keys that stay the same across contract rolls: the near
// month (month byte 255) and the far month (254), with the commodity's code
// word and kind and zeros elsewhere. From the store's dated rows this
// decides which contract each pseudo key stands for today and which it
// stood for on the previous trading day, and keeps the list of all keys in
// display order.
#include "foundation/StockInfoKeys.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace N_ApKernel::N_Kernel {

#pragma pack(push, 1)
// A contract as the mapping sees it, built from its row.
struct T_NearFarContract {
    uint8_t byKind;
    uint16_t wCode;
    uint8_t byMonth;      // month code: year digit << 4 | month
    uint8_t byYear;       // the month code's high nibble
    uint8_t byTradeMonth;
    uint8_t byTradeDay;
    uint8_t byPrevMonth;
    uint8_t byPrevDay;
    uint8_t byNearFar;    // row byte 219
    uint8_t byPrevNear;   // row byte 220
};
#pragma pack(pop)
static_assert(sizeof(T_NearFarContract) == 11);

class C_PrepareRouteIndexStkInfoKeys {
public:
    // Today's date comes from the local clock.
    C_PrepareRouteIndexStkInfoKeys();

    void vSetToday(int32_t iYearDigit, int32_t iMonth, int32_t iDay);
    void vGetToday(int32_t& iYearDigit, int32_t& iMonth, int32_t& iDay) const;

    // The rows to build from (439-byte futures rows with a trade date).
    void vClearRows();
    void vAddRow(const uint8_t* pRow);
    // Builds the today map, the key list and the expired list from the
    // rows, then the yesterday map; the near pseudo keys whose entry there
    // was made or changed are appended to vChanged.
    void vBuild(std::vector<T_StockInfoKeys>& vChanged);
    // A manual clear: every list and both maps empty.
    void vReset();

    // Today's contract of a pseudo key; null without one. Any other key is
    // a caller's mistake: traced (996), null.
    const T_StockInfoKeys* pGetTodayKey(const T_StockInfoKeys& tKey) const;
    // The contract a pseudo key stood for on the previous trading day.
    const T_StockInfoKeys* tpGetNearFarBeforMonthKey(const T_StockInfoKeys& tKey) const;
    // Every commodity row, contract and pseudo key, commodity by commodity.
    const std::vector<T_StockInfoKeys>& vKeyList() const { return m_vKeys; }
    const std::vector<T_NearFarContract>& vExpired() const { return m_vExpired; }
    const std::map<T_StockInfoKeys, T_StockInfoKeys>& mToday() const { return m_mToday; }
    // Near pseudo key → {today's near contract, the previous day's}.
    const std::map<T_StockInfoKeys, std::pair<T_StockInfoKeys, T_StockInfoKeys>>& mYesterday() const {
        return m_mYesterday;
    }
    int32_t iChangeCounter() const { return m_iChangeCounter; }
    // The mapping lines of the dump.
    void vShowAll() const;

    // The key list in display order: grouped by "%02X,%04X" (kind, code
    // word); the groups named by vOrder (Mapping.TBL's rows "ROUTE,INDEX")
    // first, in its order, then the rest by their text.
    static void vDisplayOrder(const std::vector<T_StockInfoKeys>& vKeys, const std::vector<std::string>& vOrder,
                              std::vector<T_StockInfoKeys>& vOut);
    static T_NearFarContract tEntryOf(const uint8_t* pRow);
    static T_StockInfoKeys tKeyOf(const T_NearFarContract& e);
    static T_StockInfoKeys tPseudoKey(uint8_t byKind, uint16_t wCode, uint8_t byPseudo);

private:
    void vCommodity(std::vector<T_NearFarContract>& vGroup);
    void vDropOutOfWindow(std::vector<T_NearFarContract>& v);
    void vKeepLatestTradeDate(std::vector<T_NearFarContract>& v);
    void RoutineCheck(std::vector<T_NearFarContract>& v);
    void vBuildYesterdayMap(std::vector<T_StockInfoKeys>& vChanged);
    T_StockInfoKeys tFindYesterdayNear(const T_StockInfoKeys& tNear) const;
    void vStepCounter();

    int32_t m_iYearDigit = 0;
    int32_t m_iMonth = 1;
    int32_t m_iDay = 1;
    std::vector<const uint8_t*> m_vRows;
    std::map<T_StockInfoKeys, T_StockInfoKeys> m_mToday;
    std::vector<T_StockInfoKeys> m_vKeys;
    std::vector<T_NearFarContract> m_vExpired;
    std::map<T_StockInfoKeys, std::pair<T_StockInfoKeys, T_StockInfoKeys>> m_mYesterday;
    int32_t m_iChangeCounter = 0;
};

}  // namespace N_ApKernel::N_Kernel
