#pragma once
// The kernels of the world indexes ("國際指數", table 0x630, region "3,IN")
// and of the exchange rates ("國際外匯", table 0x400): commodities named by
// an ID-and-name record (the table as market word, the symbol ID), none by
// an 11-byte key. They take no packets through the kernel pump: their
// entity drains its own channel in the routine. The kernels are thin.
#include "feed/NameID.h"
#include "kernel/Kernel.h"

#include <memory>
#include <mutex>

namespace N_ApKernel::N_Kernel {

struct T_InternationalTraits;
struct T_GlobalForeignExchangeTraits;
template <typename Traits>
class T_GlobalKernelEntity;

template <typename Traits>
class T_GlobalKernel : public N_ApKernel::C_Kernel {
public:
    using T_Entity = T_GlobalKernelEntity<Traits>;

    T_GlobalKernel();
    ~T_GlobalKernel() override;

    // A non-empty ID under the kernel's table (the exchange rates take any table).
    bool bHasCommodity(const T_NameID& tNameID) override;
    bool bHasCommodity(const T_StockInfoKeys&) override { return false; }
    N_ApKernel::T_Data* pNewCurStatusData(const T_NameID& tNameID) override;
    N_ApKernel::T_Data* pNewCurStatusData(const T_StockInfoKeys&) override { return nullptr; }
    // Today's ticks ("當日TICK") of the record.
    N_ApKernel::T_TickData* pNewTickData(const T_NameID& tNameID) override;
    N_ApKernel::T_TickData* pNewTickData(const T_StockInfoKeys&, const char*) override { return nullptr; }
    void vProcessPacket(const uint8_t*, int) override {}
    void vRoutine() override;
    // In the order of Mapping.TBL's "國際指數畫面順序表" (world indexes).
    void vGetAllNameIDs(std::vector<T_NameID>& vNameIDs, const char* pszKind, const char* pszGroup) override;
    // "輸入碼" and "代碼" name a record by its ID; other fields name nothing.
    T_NameID GetNameIDByText(const char* pszField, const char* pszText) override;
    void vShowAll() override;

    // The record of an ID text: {table, text}; empty without an entity or text.
    T_NameID tNameIDOfText(const char* pszText);
    // Only "手動清盤" acts, and not in cur-status mode 2.
    void vReceiveClearMessage(const char* pszText);

    T_Entity* pGetEntity() const { return m_pEntity.get(); }

private:
    std::recursive_mutex m_lock;
    std::unique_ptr<T_Entity> m_pEntity;
};

using C_InternationalKernel = T_GlobalKernel<T_InternationalTraits>;
using C_GlobalForeignExchangeKernel = T_GlobalKernel<T_GlobalForeignExchangeTraits>;
extern template class T_GlobalKernel<T_InternationalTraits>;
extern template class T_GlobalKernel<T_GlobalForeignExchangeTraits>;

// Register "國際指數" and "國際外匯" with the program's kernel registry.
void vRegisterInternationalKernel();
void vRegisterGlobalForeignExchangeKernel();

}  // namespace N_ApKernel::N_Kernel
