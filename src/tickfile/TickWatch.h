#pragma once
// A watch pins one commodity's entry in a kernel tick manager's cache (so
// the cache keeps it), reads its ticks, and tells with one byte comparison
// whether new ticks arrived. It has no lock of its own: its owner
// serialises its use.
#include "tickfile/KernelTickManager.h"
#include "tickfile/TickFileFormat.h"
#include "tickfile/TickKeys.h"

#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace NTick::NKernel {

// What a watch needs of one kernel tick manager.
class I_TickWatchSource {
public:
    virtual ~I_TickWatchSource() = default;
    virtual bool bIsOpen() = 0;
    virtual int32_t iTickSize() const = 0;  // 20 or 24 bytes
    // Pins the key's entry (a new one is filled from the tick file); null
    // when the manager is not open.
    virtual const void* pAcquire(const T_OldStockInfoKeysWithNameID& tKey) = 0;
    virtual void vRelease(const T_OldStockInfoKeysWithNameID& tKey) = 0;
    virtual int32_t iCountOf(const void* pEntry) = 0;
    virtual const uint8_t* pTickOf(const void* pEntry, int32_t i) = 0;
    virtual int32_t iGetSlot(const T_OldStockInfoKeysWithNameID& tKey) = 0;
    virtual uint8_t byCounter(int32_t iSlot) = 0;
    // The cache keys and the counter store to the trace.
    virtual void vDumpCacheManager() {}
    virtual void vDumpFlagManager() {}
};

// A kernel tick manager as a watch source.
template <typename Manager>
class C_TickManagerSource : public I_TickWatchSource {
public:
    using T_Tick = typename std::remove_cv_t<std::remove_pointer_t<decltype(std::declval<Manager&>().pAcquireTicks(
        std::declval<const T_OldStockInfoKeysWithNameID&>()))>>::value_type;
    explicit C_TickManagerSource(Manager& rManager) : m_rManager(rManager) {}
    bool bIsOpen() override { return m_rManager.bIsOpen(); }
    int32_t iTickSize() const override { return static_cast<int32_t>(sizeof(T_Tick)); }
    const void* pAcquire(const T_OldStockInfoKeysWithNameID& k) override { return m_rManager.pAcquireTicks(k); }
    void vRelease(const T_OldStockInfoKeysWithNameID& k) override { m_rManager.vReleaseTicks(k); }
    int32_t iCountOf(const void* p) override {
        return p ? static_cast<int32_t>(static_cast<const std::vector<T_Tick>*>(p)->size()) : 0;
    }
    const uint8_t* pTickOf(const void* p, int32_t i) override {
        const auto* v = static_cast<const std::vector<T_Tick>*>(p);
        if (!v || i < 0 || static_cast<size_t>(i) >= v->size()) return nullptr;
        return reinterpret_cast<const uint8_t*>(&(*v)[static_cast<size_t>(i)]);
    }
    int32_t iGetSlot(const T_OldStockInfoKeysWithNameID& k) override { return m_rManager.iCounterSlot(k); }
    uint8_t byCounter(int32_t iSlot) override { return m_rManager.byCounter(iSlot); }
    void vDumpCacheManager() override { m_rManager.rStore().vDump(); }
    void vDumpFlagManager() override { m_rManager.rCounters().vDump(); }

private:
    Manager& m_rManager;
};

class C_TickWatch {
public:
    C_TickWatch() = default;
    explicit C_TickWatch(I_TickWatchSource* pManager) : m_pManager(pManager) {}
    ~C_TickWatch() { vReleaseEntry(); }
    C_TickWatch(const C_TickWatch&) = delete;
    C_TickWatch& operator=(const C_TickWatch&) = delete;

    void vSetManager(I_TickWatchSource* pManager) {
        vDetach();
        m_pManager = pManager;
    }
    // 20-byte ticks (bAttach) or 24-byte ticks (bAttachStock); false when
    // nothing could be pinned, or the manager keeps the other tick size.
    bool bAttach(const T_OldStockInfoKeysWithNameID& tKey) { return bAttachSized(tKey, 20); }
    bool bAttachStock(const T_OldStockInfoKeysWithNameID& tKey) { return bAttachSized(tKey, 24); }
    void vReleaseEntry();
    void vDetach();
    bool bIsReady();
    int32_t iCount();
    int32_t iCountStock();
    // Out of range, or without manager or entry: a zero tick.
    T_ComboTick pGetEntry(int32_t i);
    T_ONETICK pGetStockEntry(int32_t i);
    bool bChanged();
    T_OldStockInfoKeysWithNameID oGetKey() const { return m_tKey; }
    void vDebugCheck();
    I_TickWatchSource* pManager() const { return m_pManager; }

private:
    bool bAttachSized(const T_OldStockInfoKeysWithNameID& tKey, int32_t iSize);
    int32_t iCountSized(int32_t iSize);

    I_TickWatchSource* m_pManager = nullptr;
    const void* m_pEntry = nullptr;
    int32_t m_iSlot = -1;
    uint8_t m_byCounter = 0;
    T_OldStockInfoKeysWithNameID m_tKey{};
};

}  // namespace NTick::NKernel
