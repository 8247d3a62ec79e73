#pragma once
// The market statistics the market detail and wave screens read, as a test
// sets them: the ticks, the reference price, whether news came, and what the
// screens asked of the feed (the sources opened, the back-fills).
#include "screens/tick/MarketDetail.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace N_TestSupport {

using T_MarketValues = std::array<int32_t, MI_COUNT>;

struct T_FakeMarket {
    std::vector<T_MarketValues> vTicks;
    int32_t iRef = 0;  // the "參考價" status
    bool bNew = true;
    int iBackFills = 0, iForced = 0;
    std::vector<std::string> vOpened;  // "<market>/股" or "<market>/全"
    bool bBuild = true;                // false: the feed opens no source
};

class C_FakeMarketSource : public I_MarketDetailSource {
public:
    explicit C_FakeMarketSource(T_FakeMarket& r) : m_r(r) {}
    int iTickCount() override { return static_cast<int>(m_r.vTicks.size()); }
    int32_t iValue(int i, E_MarketItem e) override {
        return i >= 0 && i < iTickCount() ? m_r.vTicks[static_cast<size_t>(i)][e] : 0;
    }
    int32_t iStatus(const char* p) override { return std::string(p) == "參考價" ? m_r.iRef : 0; }
    bool bNewData() override {
        const bool b = m_r.bNew;
        m_r.bNew = false;
        return b;
    }
    void vBackFill(bool bForced) override { ++(bForced ? m_r.iForced : m_r.iBackFills); }
    T_FakeMarket& m_r;
};

// Installed as the screens' feed while it lives.
class C_FakeMarketFeed : public I_MarketDetailFeed {
public:
    explicit C_FakeMarketFeed(T_FakeMarket& r) : m_r(r) { vSetMarketDetailFeed(this); }
    ~C_FakeMarketFeed() override { vSetMarketDetailFeed(nullptr); }
    std::unique_ptr<I_MarketDetailSource> pOpen(const char* p, bool bStocks) override {
        m_r.vOpened.push_back(std::string(p) + (bStocks ? "/股" : "/全"));
        return m_r.bBuild ? std::make_unique<C_FakeMarketSource>(m_r) : nullptr;
    }
    T_FakeMarket& m_r;
};

}  // namespace N_TestSupport
