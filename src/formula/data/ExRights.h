#pragma once
// Ex-rights and ex-dividend events of a stock ("DIV\" and the first seven
// characters of its history file identifier) and the adjustment that scales
// older bars down to the price level of the newest bar.
#include <cstdint>
#include <vector>

namespace N_FormulaData {

// One stored event (18 bytes: int16 unused, int32 time, float32 stock
// dividend, float32 cash dividend, 4 bytes unused).
struct T_ExRightsEvent {
    int32_t lTime = 0;          // seconds since 1970-01-01
    float fStockDividend = 0;   // shares per 10 shares
    float fCashDividend = 0;    // per share, in price units
};

// A bar as the adjustment sees it; only the four prices change.
struct T_AdjustBar {
    float afPrice[4] = {};  // close, open, high, low
    double dVolume = 0;
    int32_t lTime = 0;      // day number x 86400 + 43200
};

class C_ExRights {
public:
    static constexpr int kHeaderSize = 11;
    static constexpr int kEventSize = 18;

    // Reads the events of the identifier; true when at least one is held.
    // Otherwise the table is empty and the prices stay as stored.
    bool bLoadExRights(const char* pszId);
    // B: the newest bar's day number x 86400 + 18000.
    void vSetBaseTime(int32_t lBase) { m_lBaseTime = lBase; }
    void vAdjustBar(const T_AdjustBar& in, T_AdjustBar& out) const;

    int iEventCount() const { return static_cast<int>(m_vEvents.size()); }
    static int32_t lBarTime(int iDay) { return iDay * 86400 + 43200; }
    static int32_t lBaseTimeOf(int iLastDay) { return iLastDay * 86400 + 18000; }

private:
    void vClear();

    int32_t m_lBaseTime = 0;
    char m_szId[8] = {};
    std::vector<T_ExRightsEvent> m_vEvents;  // ascending event time
};

}  // namespace N_FormulaData
