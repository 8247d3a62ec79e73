#pragma once
// The one place where a kernel hands over its ticks: the realtime store for
// readers, one update-counter byte per commodity for the screens, and, on
// the installation that writes tick files, the file set.
#include "tickfile/BigTickFileSet.h"
#include "tickfile/TickStore.h"

#include <atomic>
#include <functional>
#include <utility>

namespace NTick::NKernel {

// Tick modes.
enum : int32_t { TICKMODE_READ = 0, TICKMODE_WRITE = 1, TICKMODE_MEMORY = 2, TICKMODE_NONE = 3 };

template <typename Key, typename Tick, typename Rule>
class C_KernelTickManager {
public:
    using T_Store = C_TickStore<Key, Tick>;

    // The generic instance keeps 500 ticks per block and 500 entries per table.
    explicit C_KernelTickManager(uint16_t wBlockSize = 500, uint16_t wTableCapacity = 500)
        : m_store(&m_counters), m_files(wBlockSize, wTableCapacity) {}

    bool bInitial(const std::string& cpTickPathName, int32_t iTickMode) {
        m_iTickMode = iTickMode;
        m_bOpen = true;
        if (iTickMode == TICKMODE_MEMORY) return true;
        bool ok = m_files.bOpen(cpTickPathName, iTickMode == TICKMODE_WRITE);
        if (!ok && m_iTickMode == TICKMODE_WRITE) {
            m_iTickMode = TICKMODE_READ;
            ok = m_files.bOpen(cpTickPathName, false);
        }
        m_bOpen = ok;
        return ok;
    }

    void vAddTickA(const Key& key, uint32_t dwNumber, const Tick& tick) { vAdd(true, key, dwNumber, tick); }
    void vAddTickB(const Key& key, uint32_t dwNumber, const Tick& tick) { vAdd(false, key, dwNumber, tick); }

    // The application routine's step, on every pass: the store's flush and,
    // in mode 1 when the writer is allowed (not on a LAN client), the tick
    // files' write pass.
    void vTickManagerRoutine(bool bWriterAllowed) {
        if (!m_bOpen) return;
        m_store.vFlush();
        if (m_iTickMode == TICKMODE_WRITE && bWriterAllowed) m_files.vFlush();
        vAskDayRefills();
    }
    // Where a commodity goes whose day file was found damaged and set aside:
    // the kernel's back-fill of the commodity's day (none: nothing is asked).
    // Set before the kernel runs. It is called where the first look at the
    // commodity ends, outside the store's and the files' locks but maybe
    // inside the kernel's, on the looker's thread: it hands the request on.
    void vSetDayRefill(std::function<void(const Key&)> fn) { m_fnRefillDay = std::move(fn); }
    void vFlush() { vTickManagerRoutine(true); }

    void vClear() {
        m_store.vResetAll();
        if (m_iTickMode == TICKMODE_WRITE) m_files.vSetClearPending();
        m_counters.vZeroAll();
    }

    void vClearCommodity(const Key& key) {
        m_store.bResetKey(key);
        if (m_iTickMode == TICKMODE_WRITE) m_files.vAddClearKey(key);
        m_counters.vZero(key);
    }

    // The commodity's tick vector, held until vReleaseTicks; null when the
    // manager is not open. A new entry is first filled from the day file,
    // after the ticks still queued for it are written: they came before the
    // entry, so the store never saw them (and a live tick that cut the day
    // short must not leave the file's old ticks on the screen).
    const std::vector<Tick>* pAcquireTicks(const Key& key) {
        if (!m_bOpen) return nullptr;
        bool bCreated = false;
        const std::vector<Tick>* p = m_store.pAcquire(key, bCreated, [&](std::vector<Tick>& v) {
            if (m_iTickMode == TICKMODE_MEMORY) return;
            if (m_iTickMode == TICKMODE_WRITE) m_files.vFlushAll();
            m_files.bReadTicks(key, v);
        });
        // At the look itself: a kernel whose routine flushes only with new
        // ticks would otherwise ask nothing after the close.
        vAskDayRefills();
        return p;
    }
    void vReleaseTicks(const Key& key) {
        if (m_bOpen) m_store.vRelease(key);
    }

    int iCounterSlot(const Key& key) { return m_counters.iGetSlot(key); }
    uint8_t byCounter(int iSlot) { return m_counters.byRead(iSlot); }

    T_Store& rStore() { return m_store; }
    C_TickCounterStore<Key>& rCounters() { return m_counters; }
    C_BigTickFileSet<Key, Tick, Rule>& rFiles() { return m_files; }
    int32_t iTickMode() const { return m_iTickMode; }
    bool bIsOpen() const { return m_bOpen; }

private:
    // The commodities looked at since their day file was set aside, handed
    // to the refill (outside every lock of the store and the files).
    void vAskDayRefills() {
        if (m_iTickMode != TICKMODE_WRITE || !m_fnRefillDay) return;
        for (const Key& key : m_files.vTakeDaysToRefill()) m_fnRefillDay(key);
    }
    // The file's queue first: a reader's first look (which writes that
    // queue, then reads the file) between the two steps then finds the tick
    // in the file, and the store adds it again on its entry, which changes
    // nothing. The other order lost it from the reader's view.
    void vAdd(bool bFirstKind, const Key& key, uint32_t dwNumber, const Tick& tick) {
        if (!m_bOpen) return;
        if (m_iTickMode == TICKMODE_WRITE) m_files.vPush(bFirstKind, key, tick, dwNumber);
        if (bFirstKind) m_store.vAddA(key, dwNumber, tick);
        else m_store.vAddB(key, dwNumber, tick);
    }

    C_TickCounterStore<Key> m_counters;
    T_Store m_store;
    C_BigTickFileSet<Key, Tick, Rule> m_files;
    int32_t m_iTickMode = TICKMODE_WRITE;
    std::atomic<bool> m_bOpen{false};
    std::function<void(const Key&)> m_fnRefillDay;
};

// The generic instance: type/kind index, emerging-stock, spread, option and
// futures kernels.
using C_GenericKernelTickManager = C_KernelTickManager<T_OldStockInfoKeysWithNameID, T_ComboTick, C_FutureTickRule>;

}  // namespace NTick::NKernel
