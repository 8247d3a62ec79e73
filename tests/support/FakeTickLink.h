#pragma once
// A kernel link whose kernels hand out tick managers: ticks by commodity
// code, the tick-stream entry 77 and the futures and options counters.
#include "support/FakeRecordLink.h"
#include "kernel/KernelTickLink.h"

#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

using T_TickEntry = std::array<int32_t, 5>;  // time, bid, ask, value, total

// A kernel tick manager: ticks by commodity code; every watch attached to
// a code reads them and reports the code's change flag.
class C_FakeTickTable : public I_KernelTickTable {
public:
    class C_Watch : public I_TickListStore {
    public:
        explicit C_Watch(C_FakeTickTable& t) : m_t(t) {}
        bool bAttach(const T_TickListKey& k) override {
            ++m_t.m_iAttaches;
            m_sCode = k.szFirst;
            m_bAttached = true;
            return true;
        }
        void vDetach() override { m_bAttached = false; }
        int iCount() override { return m_bAttached ? static_cast<int>(m_t.m_mTicks[m_sCode].size()) : 0; }
        const uint8_t* pEntryAt(int i) override {
            auto& v = m_t.m_mTicks[m_sCode];
            if (!m_bAttached || i < 0 || i >= static_cast<int>(v.size())) return m_abyZero;
            return reinterpret_cast<const uint8_t*>(v[static_cast<size_t>(i)].data());
        }
        bool bChanged() override { return m_t.m_mChanged[m_sCode]; }

    private:
        C_FakeTickTable& m_t;
        std::string m_sCode;
        bool m_bAttached = false;
        uint8_t m_abyZero[20] = {};
    };
    std::unique_ptr<I_TickListStore> pNewWatch() override { return std::make_unique<C_Watch>(*this); }

    std::map<std::string, std::vector<T_TickEntry>> m_mTicks;
    std::map<std::string, bool> m_mChanged;
    int m_iAttaches = 0;
};

class C_FakeTickLink : public C_FakeLink {
public:
    I_KernelTickTable* pGetTickTable(int32_t) override { return m_pTable; }
    int32_t iGetTickEntry(const T_ContractKey& k) override {
        std::memcpy(m_tStreamKey.abyKey, k.abyKey, 11);
        return 77;
    }
    bool bMapNearFarKey(int32_t, const T_StockInfoKeys& k, T_StockInfoKeys& out) override {
        if (k.abyKey[0] != 0xFF || !m_bHasContract) return false;
        out = m_tContract;
        return true;
    }
    int32_t iGetFuturesValue() override { return m_iFutures; }
    int32_t iGetTickCounter(int32_t, int32_t iEntry) override { return iEntry == 77 ? m_iTickCounter : 0; }
    bool bGetIndexEntry(int32_t, int32_t, int32_t& v) override {
        v = m_iIndexEntry;
        return true;
    }
    bool bGetKernelChangeCounter(int32_t, uint16_t& w) override {
        w = m_wKernel;
        return true;
    }

    C_FakeTickTable m_table;
    I_KernelTickTable* m_pTable = &m_table;
    T_StockInfoKeys m_tStreamKey;
    T_StockInfoKeys m_tContract;
    bool m_bHasContract = false;
    int32_t m_iFutures = 0, m_iTickCounter = 0, m_iIndexEntry = 0;
    uint16_t m_wKernel = 0;
};

