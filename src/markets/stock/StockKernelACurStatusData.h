#pragma once
// The record handle of one listed stock (and, as its OTC twin, of one OTC
// stock): its 389-byte status row with the
// status table, the dynamic commodity table and the derived data it is
// read with. Non-owning pointers; the rows keep their address while the
// status table lives, and the entity outlives every handle.
#include "kernel/XnameRow.h"
#include "kernel/Data.h"

#include <cstdint>

class C_DyCommodityTable;
class L_XnameCurStatus;

namespace N_ApKernel::N_Kernel {

class I_StockDerivedData;
class C_StockKernelEntity;

struct T_StockKernelACurStatusData : N_ApKernel::T_Data {
    // Offsets of the row that the handle and the layouts read.
    using enum N_XnameRow::E_Offset;
    static constexpr int32_t kRowSize = N_XnameRow::kRowSize;
    static constexpr uint8_t kDelayedOpenBit = 0x04;
    static constexpr uint8_t kTrialBit = 0x08;
    static constexpr uint8_t kTrialClearMask = 0xF1;  // clears bits 1 to 3
    static constexpr int32_t kMarketTrialField = 234;

    T_StockKernelACurStatusData(C_StockKernelEntity* pEntity, uint8_t* pRow, L_XnameCurStatus* pStore, C_DyCommodityTable* pDy,
                                I_StockDerivedData* pDerived = nullptr)
        : m_pEntity(pEntity), m_pRow(pRow), m_pStore(pStore), m_pDy(pDy), m_pDerived(pDerived) {}

    T_Data* pClone() const override { return new T_StockKernelACurStatusData(*this); }
    // The OTC twin creates field 234 of "##TSE" on the value test too.
    virtual bool bAddsMarketField() const { return false; }
    // The state test adds it where the value test does not, but for warrants.
    virtual bool bStateAddsMarketField() const { return !bAddsMarketField(); }
    bool bIsValid() override { return true; }
    void vReserved(int) override {}
    const char* szGetCode() override { return m_pRow ? reinterpret_cast<const char*>(m_pRow + kCode) : nullptr; }
    int32_t lGetHigh() override { return iRow32(kHigh); }
    int32_t lGetLow() override { return iRow32(kLow); }
    int32_t lGetOpen() override { return iRow32(kOpen); }
    int32_t lGetLast() override;
    int32_t lGetReference() override { return iRow32(kReference); }
    // The kernel's rows' lock (none without a kernel).
    void vLockRecord() override;
    void vUnlockRecord() override;

    uint8_t* pGetRow() const { return m_pRow; }
    L_XnameCurStatus* pGetStore() const { return m_pStore; }
    C_DyCommodityTable* pGetDy() const { return m_pDy; }
    I_StockDerivedData& rDerived() const;
    C_StockKernelEntity* pGetEntity() const { return m_pEntity; }

    int32_t iRow32(int32_t iOffset) const;
    // The value test: flag bit 3 set and the whole-market state ("##TSE"
    // field 234, read only when known) 0 or 1. State 2 clears the row's
    // trial bits, atomically, since readers on any thread run it.
    bool bIsTrialMatching() const { return bTrialTest(bAddsMarketField()); }
    // The state test: the same, but adds field 234 when missing (the OTC
    // handle does it the other way round).
    bool bTrialState() const { return bTrialTest(bStateAddsMarketField()); }
    bool bDelayedOpen() const;

private:
    bool bTrialTest(bool bAddField) const;

    C_StockKernelEntity* m_pEntity;
    uint8_t* m_pRow;
    L_XnameCurStatus* m_pStore;
    C_DyCommodityTable* m_pDy;
    I_StockDerivedData* m_pDerived;
};

struct T_StockKernelBCurStatusData : T_StockKernelACurStatusData {
    using T_StockKernelACurStatusData::T_StockKernelACurStatusData;
    T_Data* pClone() const override { return new T_StockKernelBCurStatusData(*this); }
    bool bAddsMarketField() const override { return true; }
};

// A warrant's handle: the warrant row with the same readers; both trial
// tests add "##TSE" field 234 when it is missing.
struct T_StockKernelCCurStatusData : T_StockKernelACurStatusData {
    using T_StockKernelACurStatusData::T_StockKernelACurStatusData;
    T_Data* pClone() const override { return new T_StockKernelCCurStatusData(*this); }
    bool bAddsMarketField() const override { return true; }
    bool bStateAddsMarketField() const override { return true; }
};

}  // namespace N_ApKernel::N_Kernel
