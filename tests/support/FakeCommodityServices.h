#pragma once
// The commodity services of a test, installed while the object lives: the
// sector lists it is given, weighted kinds whose quotes and ticks hold
// nothing, and no outside-market daily entries. A test overrides what it
// looks at.
#include "feed/NameID.h"
#include "kernel/CommodityServices.h"
#include "support/NullKindInterfaces.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class C_FakeCommodityServices : public N_ApKernel::I_CommodityServices {
public:
    using T_Sectors = std::vector<std::pair<std::string, std::string>>;

    C_FakeCommodityServices() { N_ApKernel::vSetCommodityServices(this); }
    ~C_FakeCommodityServices() override { N_ApKernel::vSetCommodityServices(nullptr); }
    C_FakeCommodityServices(const C_FakeCommodityServices&) = delete;
    C_FakeCommodityServices& operator=(const C_FakeCommodityServices&) = delete;

    bool bSectorKindReady() override { return m_bSectorsReady; }
    void vGetSectorCategories(int iList, T_Sectors& v) override {
        const auto it = m_mSectors.find(iList);
        if (it != m_mSectors.end()) v = it->second;
    }
    N_APKernel::N_Interface::I_CurStatus* pNewWeightKindCurStatus(const std::string&) override {
        return new T_NullCurStatus;
    }
    N_APKernel::N_Interface::I_Tick* pNewWeightKindTick(N_APKernel::N_Interface::I_CurStatus*,
                                                        const std::string&) override {
        return new T_NullTick;
    }
    bool bFindIntlDailyEntry(const T_NameID&, std::string&) override { return false; }

    bool m_bSectorsReady = true;
    std::map<int, T_Sectors> m_mSectors;  // by list (0 listed, 1 over the counter)
};
