#pragma once
// What the commodity objects need from modules above the kernel framework:
// the sector-kind kernel's category lists, the weighted-kind interfaces and
// the international daily tables. Those modules install their services;
// until then the built-in stand-in traces once and finds nothing.
#include "feed/NameID.h"

#include <string>
#include <utility>
#include <vector>

namespace N_APKernel::N_Interface {
class I_CurStatus;
class I_Tick;
}  // namespace N_APKernel::N_Interface

namespace N_ApKernel {

class I_CommodityServices {
public:
    virtual ~I_CommodityServices() = default;
    // The sector-kind kernel ("大盤類股") is reachable through the links.
    virtual bool bSectorKindReady() = 0;
    // Category list 0 (all) or 1 ("Price&SName"): (code, name) pairs.
    virtual void vGetSectorCategories(int iList, std::vector<std::pair<std::string, std::string>>& v) = 0;
    // New objects the caller owns; null when the sector code is unknown.
    virtual N_APKernel::N_Interface::I_CurStatus* pNewWeightKindCurStatus(const std::string& sSectorCode) = 0;
    virtual N_APKernel::N_Interface::I_Tick* pNewWeightKindTick(N_APKernel::N_Interface::I_CurStatus* pCur,
                                                                const std::string& sSectorCode) = 0;
    // For ids 464 and 480: the entry's name text of the daily table.
    virtual bool bFindIntlDailyEntry(const T_NameID& tNameID, std::string& sEntryName) = 0;
};

// Null restores the stand-in.
void vSetCommodityServices(I_CommodityServices* p);
I_CommodityServices& rCommodityServices();

}  // namespace N_ApKernel
