#pragma once
// The kernel of the market and sector indexes ("新大盤類股", market 0,
// region "1,TW"): one dynamic record per index id, fed by the dynamic index
// packets and by its own channel "IDXKernelPacket" ('Z', '~'). The kernel
// is thin; its entity holds everything.
#include "kernel/DyCurStatus.h"
#include "kernel/Kernel.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace N_ApKernel::N_Kernel {

class C_IDXKernelEntity;
struct T_IDXKeyWithIDName;

class C_IDXKernel : public N_ApKernel::C_Kernel {
public:
    C_IDXKernel();
    ~C_IDXKernel() override;

    using C_Kernel::bHasCommodity;
    using C_Kernel::pNewCurStatusData;
    using C_Kernel::pNewTickData;
    // Byte 3 0, code word not 0, kind word 0x5F.
    bool bHasCommodity(const T_StockInfoKeys& tKey) override;
    N_ApKernel::T_Data* pNewCurStatusData(const T_StockInfoKeys& tKey) override;
    // "委買賣", "成交統計", "漲跌平家數", else index ticks.
    N_ApKernel::T_TickData* pNewTickData(const T_StockInfoKeys& tKey, const char* pszKind) override;
    void vProcessPacket(const uint8_t* pData, int iLength) override;
    void vRoutine() override;
    void vGetAllKeys(std::vector<T_StockInfoKeys>& vKeys, const char* pszFilter1, const char* pszFilter2) override;
    bool bRefreshListsOnRead() override { return false; }
    void vGetAllNameIDs(std::vector<T_NameID>&, const char*, const char*) override {}
    void vShowAll() override;
    N_ApKernel::I_HisDataLookup* pGetHisDataManager() override;

    bool bKeyFromID(T_StockInfoKeys& tKey, const std::string& sID);
    // "代碼" finds an index by its id ("M_010300"); a zero key otherwise.
    T_StockInfoKeys GetKeyByText(const char* pszField, const char* pszText) override;
    // The record of a tick key's id; empty when none.
    C_DyCurStatusPtr tFindCurStatus(const T_IDXKeyWithIDName& tKey);
    // The member stocks of an index named by its code or id (SKINDIDX.XML's
    // O or P: "1000", "M_010301"), as keys in the name table's order: every
    // stock of its market for a market index, the stocks of the name
    // table's category of its name for a sector index (its short name
    // without the closing "類", in its market: "01" listed, "02" OTC).
    // False while the kernel keeps no record of the index.
    bool bListIndexMembers(const std::string& sCode, std::vector<T_StockInfoKeys>& vMembers);

    C_IDXKernelEntity* pGetEntity() const { return m_pEntity.get(); }

private:
    std::recursive_mutex m_lock;
    std::unique_ptr<C_IDXKernelEntity> m_pEntity;
};

// Registers "新大盤類股" with the program's kernel registry.
void vRegisterIDXKernel();

}  // namespace N_ApKernel::N_Kernel
