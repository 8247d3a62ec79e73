#pragma once
// A watched commodity's real-time view for the alarm conditions: its
// market, key, code and name, and the quote values the built-in conditions
// test, copied from the update hub's store on demand. The kernel core's
// registry holds one view per commodity key.
#include "foundation/StockInfoKeys.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace N_Alarm {

// Value ids of the hub's store fields the views copy.
enum : int32_t {
    kRtDecimals = 3, kRtBid = 4, kRtAsk = 5, kRtLast = 6, kRtOpen = 7, kRtHigh = 8, kRtLow = 9,
    kRtReference = 12, kRtLimitUp = 13, kRtLimitDown = 14, kRtBidVolume = 20, kRtAskVolume = 21,
    kRtTotalVolume = 22, kRtCurrentVolume = 23, kRtInnerVolume = 24, kRtOuterVolume = 25,
    kRtYesterdayVolume = 26
};
// Text ids: the name "名稱" and the input code "輸入碼".
enum : int32_t { kRtName = 0, kRtCode = 1 };

using T_RealTimeValues = std::map<int32_t, int32_t>;

// The same values in one block indexed by their id (0 for any other id):
// what the conditions of one evaluation read.
struct T_QuoteValues {
    static constexpr int32_t kIdLimit = kRtYesterdayVolume + 1;
    std::array<int32_t, kIdLimit> ai{};
    int32_t operator[](int32_t iId) const { return iId >= 0 && iId < kIdLimit ? ai[static_cast<size_t>(iId)] : 0; }
    void vFrom(const T_RealTimeValues& m);
};

class C_IRealTime {
public:
    virtual ~C_IRealTime() = default;
    virtual bool bIsValid() const = 0;
    virtual bool bIsListed() const = 0;
    virtual bool bIsOtc() const = 0;
    virtual bool bIsIndex() const = 0;
    virtual bool bIsIndexFuture() const = 0;
    virtual bool bIsMsciFuture() const = 0;
    virtual const std::string& sGetName() const = 0;
    virtual const std::string& sGetCode() const = 0;
    virtual const T_StockInfoKeys* pGetKey() const = 0;
    virtual std::string sGetStockID() const = 0;
    virtual bool bRefreshValues() = 0;
    virtual const T_RealTimeValues* pGetValues() const = 0;
    // Refreshes the values and gives them in one block, valid until the
    // next refresh; null when the refresh fails.
    virtual const T_QuoteValues* pRefreshQuote();

protected:
    // The block pRefreshQuote gives (here taken from the values' map).
    T_QuoteValues m_tQuote;
};

class C_RealTimeData : public C_IRealTime {
public:
    C_RealTimeData() = default;

    bool bIsValid() const override { return m_iMarket != -1; }
    bool bIsListed() const override { return m_iMarket == 0; }
    bool bIsOtc() const override { return m_iMarket == 1; }
    bool bIsIndex() const override { return m_iMarket == 3; }
    bool bIsIndexFuture() const override { return m_iMarket == 6; }
    bool bIsMsciFuture() const override { return m_iMarket == 7; }
    const std::string& sGetName() const override { return m_sName; }
    const std::string& sGetCode() const override { return m_sCode; }
    const T_StockInfoKeys* pGetKey() const override { return &m_tKey; }
    std::string sGetStockID() const override;
    bool bRefreshValues() override { return pRefreshQuote() != nullptr; }
    // The ids entered at the reset, with the values of the last refresh.
    const T_RealTimeValues* pGetValues() const override;
    // Reads the hub's record into the block at once.
    const T_QuoteValues* pRefreshQuote() override;

    int32_t iMarket() const { return m_iMarket; }
    const std::map<int32_t, std::string>& rTexts() const { return m_mTexts; }

    // Empties both maps and enters the two text ids and the 17 value ids.
    void vResetValues();
    // Binds the view to a market and key and reads its name and code from
    // the hub; market -1 unbinds and gives false.
    bool bSetCommodity(int32_t iMarket, const T_StockInfoKeys& tKey);
    void vUnbind();

private:
    // Beside the block: what a refresh reads.
    T_StockInfoKeys m_tKey;
    int32_t m_iMarket = -1;
    std::string m_sCode;
    std::string m_sName;
    std::map<int32_t, std::string> m_mTexts;
    // Filled from the block when asked for.
    mutable T_RealTimeValues m_mValues;
};

// The kernel core's commodity registry, ordered by the 11 key bytes.
class C_RealTimeDataMap {
public:
    C_RealTimeDataMap() = default;
    ~C_RealTimeDataMap();
    C_RealTimeDataMap(const C_RealTimeDataMap&) = delete;
    C_RealTimeDataMap& operator=(const C_RealTimeDataMap&) = delete;

    // Ignores a key whose bytes 0, 1 and 3 are zero, a key already held and
    // one no market's store holds.
    void vAddCommodity(const T_StockInfoKeys& tKey);
    C_RealTimeData* pFind(const T_StockInfoKeys& tKey) const;
    size_t uSize() const { return m_mViews.size(); }

private:
    std::map<T_StockInfoKeys, std::unique_ptr<C_RealTimeData>> m_mViews;
};

}  // namespace N_Alarm
