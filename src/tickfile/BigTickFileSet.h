#pragma once
// Queues every tick of a kernel and writes the queues into the per-day tick
// files, once per 200 ms (at once again while a backlog waits), on the
// installation that writes them.
#include "foundation/BugOut.h"
#include "platform/Clock.h"
#include "tickfile/BigTickFileAccessManager.h"
#include "tickfile/TickQueue.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace NTick::NKernel {

template <typename Key, typename Tick, typename Rule>
class C_BigTickFileSet {
public:
    using T_Record = T_TickQueueRecord<Key, Tick>;
    using T_Files = C_BigTickFileAccessManager<Key, Tick, Rule>;
    static constexpr uint32_t kWindowMs = 200;
    static constexpr int kRecordsPerPass = 100;
    // Passes in a row that the front key's day file may fail to open before
    // the key's queued ticks are dropped; until then they wait, and the
    // other keys wait behind them.
    static constexpr int kOpenRetries = 1000;

    C_BigTickFileSet(uint16_t wBlockSize, uint16_t wTableCapacity) {
        m_tFile.wBlockSize = wBlockSize;
        m_tFile.wTableCapacity = wTableCapacity;
    }
    // The orderly end writes what the last windows left queued: without
    // it the ticks of the last 200 ms (or of a backlog) were lost.
    ~C_BigTickFileSet() {
        vFlushAll();
        if (m_pFiles) m_pFiles->bClose();
    }

    bool bOpen(const std::string& sFolder, bool bServer) {
        std::lock_guard<std::mutex> lock(m_fileLock);
        m_sFolder = sFolder;
        if (m_sFolder.empty() || N_Platform::uBig5FindLast(m_sFolder, '\\') + 1 != m_sFolder.size()) m_sFolder += "\\";
        m_mapLast.clear();
        if (m_pFiles) m_pFiles->bClose();
        m_pFiles = std::make_unique<T_Files>();
        return m_pFiles->bSetPath(m_sFolder, bServer);
    }

    void vPush(bool bFirstKind, const Key& key, const Tick& tick, uint32_t dwNumber) {
        std::lock_guard<std::mutex> lock(m_queueLock);
        (bFirstKind ? m_queueA : m_queueB).vPush(T_Record{key, tick, dwNumber});
    }

    void vSetClearPending() { m_bClearPending.store(true, std::memory_order_release); }

    // The key's queued ticks go now; those pushed after the clear are
    // written after it.
    void vAddClearKey(const Key& key) {
        std::lock_guard<std::mutex> lock(m_queueLock);
        m_queueA.vRemoveKey(key);
        m_queueB.vRemoveKey(key);
        m_vClearList.push_back(key);
    }

    // One pass per window at the normal pace. When ticks come faster than a
    // pass a window writes (a market's opening minutes), the queues would
    // grow for the rest of the day and a hard stop would lose all that
    // waits: so while more than a pass's worth waits in a queue, further
    // passes follow at once, the locks let go between them for the
    // producers. One call writes at most what waited when it began, so it
    // ends even when ticks come faster than the disk takes them.
    void vFlush() {
        if (!m_pFiles) return;
        vApplyClearPending();
        const uint32_t dwNow = N_Platform::dwGetTickCount();
        if (static_cast<uint32_t>(dwNow - m_dwLast) <= static_cast<uint32_t>(m_dwEnd - m_dwLast)) return;
        size_t uBudgetA = 0, uBudgetB = 0;
        for (bool bFirst = true;; bFirst = false) {
            if (!bFirst) vApplyClearPending();  // a clear set between passes goes before any further write
            std::lock_guard<std::mutex> queueLock(m_queueLock);
            std::lock_guard<std::mutex> fileLock(m_fileLock);
            vProcessClearList();
            if (bFirst) {
                uBudgetA = m_queueA.uWaiting();
                uBudgetB = m_queueB.uWaiting();
            }
            const bool bPassA = bFirst || bBacklogged(m_queueA, uBudgetA);
            const bool bPassB = bFirst || bBacklogged(m_queueB, uBudgetB);
            if (!bPassA && !bPassB) break;
            if (bPassA && !bWritePass(m_queueA, 0, m_iFailedOpensA, uBudgetA)) return;  // retried next time
            if (bPassB && !bWritePass(m_queueB, 1, m_iFailedOpensB, uBudgetB)) return;
        }
        std::lock_guard<std::mutex> queueLock(m_queueLock);
        std::lock_guard<std::mutex> fileLock(m_fileLock);
        m_queueA.vTrim();
        m_queueB.vTrim();
        m_pFiles->vFlush();
        m_dwLast = dwNow;
        m_dwEnd = dwNow + kWindowMs;
    }

    // Every queued tick now, past the window and the per-pass limit; a day
    // file that will not open stops it, traced with what stays unwritten.
    void vFlushAll() {
        if (!m_pFiles) return;
        vApplyClearPending();
        std::lock_guard<std::mutex> queueLock(m_queueLock);
        std::lock_guard<std::mutex> fileLock(m_fileLock);
        vProcessClearList();
        bool bOk = true;
        while (bOk && !m_queueA.bEmpty()) bOk = bWriteQueue(m_queueA, 0, m_iFailedOpensA);
        while (bOk && !m_queueB.bEmpty()) bOk = bWriteQueue(m_queueB, 1, m_iFailedOpensB);
        if (!bOk) iBugOut(0, "[CFileManager]Tick檔開不了，未寫入的Tick留在佇列");
        m_pFiles->vFlush();
    }

    bool bReadTicks(const Key& key, std::vector<Tick>& vTicks) {
        std::lock_guard<std::mutex> lock(m_fileLock);
        if (!m_pFiles || !m_pFiles->bOpen(key, m_tFile)) return false;
        // The ticks before the damage are gone from this file: a first look
        // at the commodity asks the server for its day again, once.
        if (m_pFiles->bCurrentSetAside() && m_setRefilled.insert(key).second) m_vToRefill.push_back(key);
        m_pFiles->iRead(key, vTicks);
        if (!m_pFiles->bIsServer()) m_pFiles->bClose();
        return true;
    }

    // Under both locks, from vFlush.
    void vProcessClearList() {
        for (const auto& key : m_vClearList) {
            if (!m_pFiles->bOpen(key, m_tFile)) continue;
            m_pFiles->bClear(key);
            m_mapLast.erase(key);
        }
        m_vClearList.clear();
    }

    // Kind 0 realtime, 1 back-fill: keeps the last number of each key and
    // cuts the stored series after a realtime tick numbered below it.
    void vCheckCount(int iKind, const Key& key, uint32_t dwNo) {
        auto it = m_mapLast.find(key);
        if (it == m_mapLast.end()) {
            int count = m_pFiles->iGetStoredCount(key);
            it = m_mapLast.emplace(key, count > 0 ? static_cast<uint32_t>(count - 1) : 0u).first;
        }
        if (iKind == 0) {
            if (it->second > dwNo) {
                iBugOut(0, "[CFileManager][%s][%s][%d]>[%d]即時Tick包的TickCount變小", sTickKindWord(key).c_str(),
                        sTickKeyText(key).c_str(), static_cast<int>(it->second), static_cast<int>(dwNo));
                m_pFiles->iCutAfter(key, dwNo);
            }
            it->second = dwNo;
        } else if (dwNo > it->second) {
            it->second = dwNo;
        }
    }

    // The commodities looked at since their day file was set aside, each
    // once per day, for the kernel to ask the server for their day's ticks.
    std::vector<Key> vTakeDaysToRefill() {
        std::lock_guard<std::mutex> lock(m_fileLock);
        return std::exchange(m_vToRefill, {});
    }

    const T_TickManagerFile& tFileParams() const { return m_tFile; }
    T_Files* pFiles() { return m_pFiles.get(); }

private:
    // A pending clear empties the files and the queues before any write.
    // A screen's first look at a commodity applies it too, beside the
    // writer: the second to come finds it applied.
    void vApplyClearPending() {
        if (!m_bClearPending.load(std::memory_order_acquire)) return;
        std::lock_guard<std::mutex> queueLock(m_queueLock);
        std::lock_guard<std::mutex> fileLock(m_fileLock);
        if (!m_bClearPending.load(std::memory_order_relaxed)) return;
        m_pFiles->bClearAll();
        m_pFiles->bDeleteCleared();
        m_queueA.vClear();
        m_queueB.vClear();
        m_mapLast.clear();
        m_vClearList.clear();
        m_iFailedOpensA = m_iFailedOpensB = 0;
        m_bClearPending.store(false, std::memory_order_release);
    }

    // More than a pass's worth waits, and the call has not yet written what
    // waited when it began.
    static bool bBacklogged(const C_TickQueue<Key, Tick>& queue, size_t uBudget) {
        return uBudget > 0 && queue.uWaiting() > static_cast<size_t>(kRecordsPerPass);
    }

    // One pass; what it took off the queue (written or dropped) comes off
    // the call's budget.
    bool bWritePass(C_TickQueue<Key, Tick>& queue, int iKind, int& iFailedOpens, size_t& uBudget) {
        const size_t uBefore = queue.uWaiting();
        const bool bOk = bWriteQueue(queue, iKind, iFailedOpens);
        uBudget -= std::min(uBudget, uBefore - queue.uWaiting());
        return bOk;
    }

    // False when a day file could not be selected: the record goes back to
    // the front of its queue, so nothing popped is lost. A file that stays
    // shut for kOpenRetries passes would hold every other key's ticks back
    // for good, so then that key's run of queued ticks is dropped, traced.
    bool bWriteQueue(C_TickQueue<Key, Tick>& queue, int iKind, int& iFailedOpens) {
        int counter = 0;
        T_Record r;
        while (!queue.bEmpty()) {
            if (counter > kRecordsPerPass) break;
            ++counter;
            if (!queue.bPop(r)) break;
            if (!m_pFiles->bOpen(r.tKey, m_tFile)) {
                if (++iFailedOpens < kOpenRetries) {
                    queue.vUnpop();
                    return false;
                }
                int iDropped = 1;
                while (queue.bNextIsSameKey()) {
                    queue.bPop(r);
                    ++iDropped;
                }
                // A full disk keeps a new day file from being made pass after
                // pass: one line a minute, with the ticks dropped since the last.
                m_iDroppedUntraced += iDropped;
                const uint32_t dwNow = N_Platform::dwGetTickCount();
                if (!m_bDropTraced || dwNow - m_dwDropTracedAt >= kDropTraceMs) {
                    iBugOut(0, "[CFileManager][%s][%s]Tick檔開不了[%d]次，丟棄[%d]筆", sTickKindWord(r.tKey).c_str(),
                            sTickKeyText(r.tKey).c_str(), iFailedOpens, m_iDroppedUntraced);
                    m_iDroppedUntraced = 0;
                    m_bDropTraced = true;
                    m_dwDropTracedAt = dwNow;
                }
                iFailedOpens = 0;
                ++counter;
                continue;
            }
            iFailedOpens = 0;
            vWriteRecord(iKind, r);
            while (queue.bNextIsSameKey()) {
                queue.bPop(r);
                vWriteRecord(iKind, r);
                ++counter;
            }
            ++counter;  // a group of k ticks counts k + 1: at most 51 single-tick groups a pass
        }
        return true;
    }

    void vWriteRecord(int iKind, const T_Record& r) {
        vCheckCount(iKind, r.tKey, r.dwNumber);
        uint32_t n = r.dwNumber;
        m_pFiles->iWrite(r.tKey, r.tTick, &n);
    }

    std::mutex m_queueLock;
    std::mutex m_fileLock;
    C_TickQueue<Key, Tick> m_queueA;
    C_TickQueue<Key, Tick> m_queueB;
    T_TickManagerFile m_tFile;
    std::unique_ptr<T_Files> m_pFiles;
    std::string m_sFolder;
    std::atomic<bool> m_bClearPending{false};
    std::vector<Key> m_vClearList;
    int m_iFailedOpensA = 0;
    int m_iFailedOpensB = 0;
    uint32_t m_dwLast = 0;
    uint32_t m_dwEnd = 0;
    std::map<Key, uint32_t, T_TickKeyOrder<Key>> m_mapLast;
    static constexpr uint32_t kDropTraceMs = 60000;
    int m_iDroppedUntraced = 0;
    bool m_bDropTraced = false;
    uint32_t m_dwDropTracedAt = 0;
    std::set<Key, T_TickKeyOrder<Key>> m_setRefilled;
    std::vector<Key> m_vToRefill;
};

}  // namespace NTick::NKernel
