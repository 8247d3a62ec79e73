#pragma once
// The contract resolver: one value reader and one tick reader bound to the
// same key. Commodity objects, commodity sets and the tick back-fill hold
// it; for futures and options it names the dated contract.
#include "foundation/TickSelection.h"
#include "kernel/ContractNameLink.h"
#include "kernel/CurValueReader.h"
#include "kernel/TickValueReader.h"

#include <cstdint>
#include <memory>
#include <string>

class C_ContractName : public N_ApKernel::I_ContractName, public I_TickSelectionOwner {
public:
    C_ContractName() = default;
    // An empty resolver bound like the source.
    C_ContractName(const C_ContractName& o);
    C_ContractName& operator=(const C_ContractName&) = delete;
    ~C_ContractName() override;

    bool bFind(const T_StockInfoKeys* pKey, I_KernelRecordLink* pLink);
    bool bFindByName(const T_StockInfoKeys* pKey, const T_ReaderQuery* pQuery, I_KernelRecordLink* pLink);
    const T_StockInfoKeys* pGetStreamKey() const;
    uint8_t iGetMonthByte();

    // The resolver as commodity objects reach it (the program's link).
    std::unique_ptr<N_ApKernel::I_ContractName> pClone() const override;
    bool bFind(const T_StockInfoKeys& tKey) override;
    std::string sGetCode() const override { return m_value.sGetCode(); }
    std::string sGetName() const override { return m_value.sGetName(); }
    E_Resolution eGetResolution() const override;
    T_StockInfoKeys oGetCurrentKey() override;
    int32_t lGetValue(int iField) override { return m_value.lGetValue(iField); }
    bool bUpdated() override;
    bool bKernelChanged() override;
    void vLoadTicks(int32_t iSelector1, int32_t iSelector2, int iMode) override;
    int iTickCount() override { return m_ref.iCount(); }
    const uint8_t* pTickAt(int i) override;
    void vClearTicks() override { m_ref.vClear(); }

    C_TickSelection* pGetTickSelection() override { return &m_tick.rSelection(); }

    int32_t iType() const { return m_iType; }
    I_KernelRecordLink* pLink() const { return m_pLink; }
    bool bBound() const { return m_bBound; }
    const T_ReaderQuery* pQuery() const { return m_pQuery.get(); }
    C_CurValueReader& rValueReader() { return m_value; }
    C_TickValueReader& rTickReader() { return m_tick; }

private:
    bool bStart(const T_StockInfoKeys* pKey, I_KernelRecordLink* pLink);

    int32_t m_iType = RT_OLD;
    std::unique_ptr<T_ReaderQuery> m_pQuery;
    T_StockInfoKeys m_tKey;
    bool m_bHasKey = false;
    T_StockInfoKeys m_tResolved;
    I_KernelRecordLink* m_pLink = nullptr;
    C_CurValueReader m_value;
    C_TickValueReader m_tick;
    uint16_t m_wKernelCounter = 0;
    bool m_bBound = false;
    C_TickSelectionRef m_ref{nullptr};
};
