#pragma once
// The warrant information page of screen 283: a warrant has no
// fundamentals of its own, so the page shows the terms the warrant
// information list holds for it, follows the linkage channel, and steps
// through the navigator's list until a stock the home page shows.
#include "foundation/StockInfoKeys.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class C_SHUTTLE;
namespace N_TRANS_SUBS {
struct T_SubsInfo;
}

class C_BAS_SUB_HOMEPAGE {
public:
    // Results of iOnKey.
    enum : int16_t { kStay = 0, kLayout = 1, kOwn = 2, kOther = 3, kStockReached = 4, kLeave = 5, kClosing = 6 };
    C_BAS_SUB_HOMEPAGE();
    virtual ~C_BAS_SUB_HOMEPAGE();
    C_BAS_SUB_HOMEPAGE(const C_BAS_SUB_HOMEPAGE&) = delete;
    C_BAS_SUB_HOMEPAGE& operator=(const C_BAS_SUB_HOMEPAGE&) = delete;

    // True when the warrant information list holds the commodity.
    bool bLoadWarrant(const T_CommodityLocator& t);
    void vDraw();
    int16_t iOnKey(int iKey, C_SHUTTLE& rShuttle, bool& bFollowHold);

    const std::string& sWarrantCode() const { return m_sCode; }
    const T_CommodityLocator& rWarrant() const { return m_tWarrant; }
    int32_t iLinkChannel() const { return m_iChannel; }
    bool bLocalChange() const { return m_bLocalChange; }
    void vClearLocalChange() { m_bLocalChange = false; }

private:
    int16_t iFollowLinkage(C_SHUTTLE& rShuttle, bool bFollowHold);
    int16_t iStep(int iKey, C_SHUTTLE& rShuttle);

    T_CommodityLocator m_tWarrant;
    std::string m_sName;
    std::string m_sCode;
    int32_t m_iChannel = 0;
    bool m_bLocalChange = false;
};

// The page's lines from a warrant's facts; the underlying's name, or its
// code when it resolves to no commodity.
std::vector<std::string> vWarrantPageLines(const N_TRANS_SUBS::T_SubsInfo& t, const std::string& sName,
                                           const std::string& sCode, const std::string& sUnderlying);
// Where the page finds a warrant's facts (null: the program's warrant
// information list).
using FnWarrantFacts = std::function<bool(const std::string& sCode, N_TRANS_SUBS::T_SubsInfo& tOut)>;
void vSetWarrantFactsSource(FnWarrantFacts fn);
