/*
 * A test fills the role table, and the factory then builds, refuses or starts kernels by it,
 * logging what it was asked to create and clear. Each kernel copies its packets under its own
 * mutex, so a test thread can call vPackets while another thread decodes. Failures are scripted: a
 * packet starting with 'X' or a flag on the role makes the kernel throw.
 */
#pragma once
// Fake kernels and a fake factory: each kernel records the packets it
// decodes and the thread its routine runs on; the factory records clears.
#include "kernel/Kernel.h"
#include "kernel/KernelFactory.h"
#include "kernel/KernelLink.h"
#include "platform/Clock.h"
#include "platform/ThreadSys.h"

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

using T_Bytes = std::vector<uint8_t>;

class C_FakeKernel : public N_ApKernel::C_Kernel {
public:
    C_FakeKernel(const char* pszName, const char* pszOwnChannel = nullptr, uint16_t wMarket = 0,
                 const char* pszRegion = "1,TW")
        : C_Kernel(pszName, wMarket, pszRegion) {
        if (pszOwnChannel) bOpenOwnChannel(pszOwnChannel);
    }
    using C_Kernel::bHasCommodity;
    using C_Kernel::pNewCurStatusData;
    using C_Kernel::pNewTickData;
    // Overriding one overload hides the others of that name, which the using lines above bring
    // back. These overrides report no commodity and no data.
    bool bHasCommodity(const T_StockInfoKeys&) override { return false; }
    N_ApKernel::T_Data* pNewCurStatusData(const T_StockInfoKeys&) override { return nullptr; }
    N_ApKernel::T_TickData* pNewTickData(const T_StockInfoKeys&, const char*) override { return nullptr; }
    void vProcessPacket(const uint8_t* p, int n) override {
        {
            // The lock ends with this inner block, before the clock moves or the throw below, and
            // a packet that makes the kernel throw has already been recorded.
            std::lock_guard<std::mutex> hold(m_lock);
            m_vPackets.emplace_back(p, p + n);
            // The mutex belongs to this one kernel, so a kept vector shared by several kernels is
            // not guarded between them.
            if (m_pKept) m_pKept->emplace_back(p, p + n);
        }
        // Simulates decoding time: with a cost of 30, three packets move the clock by 90 ms.
        if (m_pClock) m_pClock->m_dwTick += m_dwCostMs;
        if (n > 0 && p[0] == 'X') throw std::runtime_error("bad packet");
    }
    void vRoutine() override {
        m_iThreadId = N_Platform::iCurrentThreadId();
        // Raised after the thread id is stored, so a test that sees a nonzero count can read a
        // valid id.
        ++m_iRoutines;
        // A failing run is still counted and has its thread noted, but it never reaches vPump.
        if (m_bThrowInRoutine) throw std::runtime_error("routine failed");
        vPump();
    }
    std::vector<T_Bytes> vPackets() {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_vPackets;
    }

    std::atomic<int> m_iThreadId{0};
    std::atomic<int> m_iRoutines{0};
    bool m_bThrowInRoutine = false;
    N_Platform::C_ManualClock* m_pClock = nullptr;
    uint32_t m_dwCostMs = 0;
    // A copy of the decoded packets that outlives the kernel (set by a test).
    std::vector<T_Bytes>* m_pKept = nullptr;

private:
    std::mutex m_lock;
    std::vector<T_Bytes> m_vPackets;
};

// Kernels by role: own channel (null: pumped), whether the factory builds it
// and whether its start succeeds.
struct T_FakeRole {
    const char* pszOwnChannel = nullptr;
    bool bBuilt = true;
    bool bStarts = true;
    bool bThrowsInRoutine = false;
};

class C_FakeFactory : public N_ApKernel::I_KernelFactory {
public:
    std::unique_ptr<N_ApKernel::C_Kernel> pCreate(N_ApKernel::E_KernelRole e, const std::string& sMode,
                                                   N_ApKernel::C_KernelLink&) override {
        // Noted before the bBuilt check, so refused roles appear in the list too.
        m_vCreated.push_back(N_ApKernel::pszKernelRoleName(e));
        m_sMode = sMode;
        // Indexing the map adds a default entry for a role the test never set, and that default is
        // built, starts and has no channel of its own.
        if (!m_mRoles[e].bBuilt) return nullptr;
        auto p = std::make_unique<C_FakeKernel>(N_ApKernel::pszKernelRoleName(e), m_mRoles[e].pszOwnChannel);
        p->m_bThrowInRoutine = m_mRoles[e].bThrowsInRoutine;
        return p;
    }
    bool bStart(N_ApKernel::E_KernelRole e, N_ApKernel::C_Kernel&, const std::string&) override {
        return m_mRoles[e].bStarts;
    }
    void vClear(N_ApKernel::E_KernelRole e, N_ApKernel::C_Kernel& r, const char* pszReason) override {
        std::lock_guard<std::mutex> hold(m_lock);
        m_vCleared.push_back(r.rName() + ":" + pszReason);
        // Runs with the mutex held and the entry already stored. The callback must not call
        // vCleared or vClear on this factory, as std::mutex is not recursive and the thread would
        // block itself.
        if (m_fnDuringClear) m_fnDuringClear(e);
    }
    std::vector<std::string> vCleared() {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_vCleared;
    }

    std::map<int, T_FakeRole> m_mRoles;
    std::vector<std::string> m_vCreated;
    std::string m_sMode;
    std::function<void(N_ApKernel::E_KernelRole)> m_fnDuringClear;

private:
    std::mutex m_lock;
    std::vector<std::string> m_vCleared;
};
