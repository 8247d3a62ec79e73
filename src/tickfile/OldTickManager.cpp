/*
 * Puts plain functions over one process-wide tick manager, so that callers can name a commodity by
 * code and kind. An added tick is first offered to the hook, which the selection may hold back,
 * and then goes into the manager under a key from vMakeTickKey. Reads build their key the same way
 * and hold the entry while the ticks are copied or printed. The names object and the hook are
 * shared through atomic pointers, the selection through a mutex. The names object has to be set
 * before ticks come, since keys made without it carry neither ID nor date.
 */
#include "tickfile/OldTickManager.h"

#include "feed/TickReqManger.h"
#include "foundation/BugOut.h"
#include "platform/WinPath.h"

#include <filesystem>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>
#include <mutex>

using namespace NTick::NKernel;

namespace {

// The pointer is borrowed and nothing here deletes the object. A thread may still be using the old
// one just after vSetOldTickNames replaces it, so it must stay alive.
std::atomic<I_OldTickNames*> g_pNames{nullptr};
std::atomic<T_TickHook> g_pTickHook{nullptr};
std::mutex g_mxSelection;
// One byte per global index, zero for a commodity that is not selected. An empty vector means no
// filter at all, not that nothing is selected.
std::vector<uint8_t> g_vSelection;

void vHook(uint16_t wCode, const T_ONETICK& t, uint16_t wKind) {
    T_TickHook hook = g_pTickHook.load(std::memory_order_acquire);
    if (!hook) return;
    {
        // The lock ends before the hook is called, so a hook may change the selection without
        // locking the mutex twice. iGlobalIndex does run under it and must not call the selection
        // functions.
        std::lock_guard<std::mutex> hold(g_mxSelection);
        if (!g_vSelection.empty()) {
            I_OldTickNames* names = g_pNames.load(std::memory_order_acquire);
            const int32_t i = names ? names->iGlobalIndex(wCode, wKind) : -1;
            // A commodity without an index passes. With the bytes 1, 0, 1 the hook gets index 0, 2
            // and -1, but neither index 1 nor index 5, which lies past the end.
            if (i >= 0 && (static_cast<size_t>(i) >= g_vSelection.size() || g_vSelection[static_cast<size_t>(i)] == 0))
                return;
        }
    }
    hook(wCode, t, wKind);
}

int iAdd(bool bFirst, uint16_t wCode, const T_ONETICK& t, uint16_t wKind) {
    // The selection limits only the hook: a tick held back there is still added below. The hook
    // runs on the adding thread, before the manager is given the tick.
    vHook(wCode, t, wKind);
    T_OldStockInfoKeysWithNameID key;
    vMakeTickKey(key, wCode, wKind);
    C_OldTickManager& m = rOldTickManager();
    // The tick number rides in the tick itself.
    if (bFirst) m.vAddTickA(key, t.dwTick, t);
    else m.vAddTickB(key, t.dwTick, t);
    return 1;
}

// Runs f on today's tick vector of the commodity while the entry is held.
template <typename F>
void vWithTicks(uint16_t wCode, uint16_t wKind, F f) {
    T_OldStockInfoKeysWithNameID key;
    vMakeTickKey(key, wCode, wKind);
    C_OldTickManager& m = rOldTickManager();
    const std::vector<T_ONETICK>* v = m.pAcquireTicks(key);
    // Without a vector f does not run, so callers keep the values they started with, such as a
    // count of 0.
    if (!v) return;
    f(*v);
    // f has to be done with the vector when it returns; a reference kept beyond this release is no
    // longer covered by the hold.
    m.vReleaseTicks(key);
}

// A commodity looked at after its day file was found damaged and set aside:
// the stock tick screens' back-fill of its day, forced (kinds 3, 4 and 7
// keep an entry already queued as it is). Asked at the back-fill manager's
// next step with the session up, so a screen opened before the login gets
// it too, and outside the manager's lock.
void vRefillOldTickDay(const T_OldStockInfoKeysWithNameID& key) {
    std::array<uint8_t, 11> aKey{};
    // The old key keeps the first nine bytes; the market word is the home market's.
    std::memcpy(aKey.data(), key.abyKey, sizeof key.abyKey);
    // The key bytes are captured by value, because the request runs after this function has
    // returned and its array is gone.
    rTickReqManger().vAskLater([aKey] { rTickReqManger().vReqTickBackFillByKey(aKey.data(), true); });
}

}  // namespace

void vSetOldTickNames(I_OldTickNames* p) { g_pNames.store(p, std::memory_order_release); }
void vSetTickHook(T_TickHook p) { g_pTickHook.store(p, std::memory_order_release); }

void vSetTickSelection(std::vector<uint8_t> v) {
    std::lock_guard<std::mutex> hold(g_mxSelection);
    g_vSelection = std::move(v);
}

void vFreeTickSelection() { vSetTickSelection({}); }

bool bTickSelectionByte(int32_t iGlobal, uint8_t& byOut) {
    std::lock_guard<std::mutex> hold(g_mxSelection);
    if (g_vSelection.empty()) return false;
    // An index out of range reads as 0 and still returns true. Only an empty selection returns
    // false, and then byOut is left as it was.
    byOut = iGlobal >= 0 && static_cast<size_t>(iGlobal) < g_vSelection.size() ? g_vSelection[static_cast<size_t>(iGlobal)] : 0;
    return true;
}

void vSelectTickCommodity(int32_t iGlobal) {
    std::lock_guard<std::mutex> hold(g_mxSelection);
    // The vector is never grown here. With an empty selection this does nothing, so marking one
    // commodity does not switch the filter on.
    if (iGlobal >= 0 && static_cast<size_t>(iGlobal) < g_vSelection.size()) g_vSelection[static_cast<size_t>(iGlobal)] = 1;
}

C_OldTickManager& rOldTickManager() {
    // The refill is set once, before any thread can reach the manager.
    static C_OldTickManager& s_rManager = []() -> C_OldTickManager& {
        static C_OldTickManager s_tManager(1000, 2000);
        s_tManager.vSetDayRefill(vRefillOldTickDay);
        return s_tManager;
    }();
    return s_rManager;
}

bool bInitialTick(const std::string& sDirectory, int32_t iMode) {
    if (iMode == TICKMODE_WRITE) {
        // The day manager opens its files only when the first tick comes; a
        // folder that cannot be written makes this a reader at once.
        const std::string native = N_Platform::sNativePath(sDirectory);
        // The error code keeps these calls from throwing. Its value is not read, as the test below
        // judges the folder itself, whether it was just created or already there.
        std::error_code ec;
        std::filesystem::create_directories(native, ec);
        if (!std::filesystem::is_directory(native, ec) || ::access(native.c_str(), W_OK) != 0) {
            iBugOut(0, "[TickManager] %s cannot be written: ticks are kept in memory, no tick file is written",
                    sDirectory.c_str());
            iMode = TICKMODE_READ;
        }
    }
    return rOldTickManager().bInitial(sDirectory, iMode);
}

bool bInitTick(const std::string& sDirectory, bool bWriter) {
    rOldTickManager().rStore().m_iCacheLimit = 3000;
    return bInitialTick(sDirectory, bWriter ? TICKMODE_WRITE : TICKMODE_READ);
}

int iAddTickA(uint16_t wCode, const T_ONETICK& t, uint16_t wKind) { return iAdd(true, wCode, t, wKind); }
int iAddTickB(uint16_t wCode, const T_ONETICK& t, uint16_t wKind) { return iAdd(false, wCode, t, wKind); }

void vClearAllTick() { rOldTickManager().vClear(); }
void vFlushOldTicks() { rOldTickManager().vFlush(); }

uint16_t iTickCount(uint16_t wCode, uint16_t wKind) {
    uint16_t n = 0;
    vWithTicks(wCode, wKind, [&](const std::vector<T_ONETICK>& v) { n = static_cast<uint16_t>(v.size()); });
    return n;
}

uint16_t iGetTicks(uint16_t wCode, std::vector<T_ONETICK>& out, uint16_t wKind) {
    // Cleared first, so that a manager that is not open gives an empty list and not the caller's
    // old content. The copy below stays valid after the entry is released.
    out.clear();
    vWithTicks(wCode, wKind, [&](const std::vector<T_ONETICK>& v) { out = v; });
    return static_cast<uint16_t>(out.size());
}

uint16_t iGetOneTick(uint16_t wCode, T_ONETICK* pTick, int32_t iNumber, uint16_t wKind) {
    // iNumber is the position in the vector, counted from 0, not the number carried in the tick.
    // Unless 1 is returned, *pTick is left unchanged.
    if (!pTick || iNumber < 0) return 0;
    uint16_t n = 0;
    vWithTicks(wCode, wKind, [&](const std::vector<T_ONETICK>& v) {
        if (static_cast<size_t>(iNumber) < v.size()) {
            *pTick = v[static_cast<size_t>(iNumber)];
            n = 1;
        }
    });
    return n;
}

void vMakeTickKey(T_OldStockInfoKeysWithNameID& k, uint16_t wCode, uint16_t wKind) {
    std::memset(&k, 0, sizeof k);
    // Code and kind take bytes 0 to 3 in the machine's own byte order: on a little-endian machine
    // code 2330 (0x091A) is stored as 1A 09.
    std::memcpy(k.abyKey, &wCode, 2);
    std::memcpy(k.abyKey + 2, &wKind, 2);
    I_OldTickNames* names = g_pNames.load(std::memory_order_acquire);
    if (!names) return;
    std::string code;
    // At most seven characters are taken and the rest stays zero from the memset, so the ID always
    // ends in a NUL: "ABCDEFGHI" becomes "ABCDEFG".
    if (names->bCodeText(wCode, wKind, code)) std::memcpy(k.szID, code.data(), code.size() < 7 ? code.size() : 7);
    names->vMarketDay(k.byMonth, k.byDay);
}

int iTickTimeToSeconds(uint16_t v) { return static_cast<int>(dwUnpackTickTime(v)); }

void vDumpTickEntry(uint16_t wCode, uint16_t wKind) {
    T_OldStockInfoKeysWithNameID key;
    vMakeTickKey(key, wCode, wKind);
    C_OldTickManager& m = rOldTickManager();
    int use = 0;
    size_t ticks = 0, a = 0, b = 0;
    if (m.rStore().bEntryInfo(key, use, ticks, a, b)) {
        iBugOut(0, "LockStatus[%ld]", static_cast<long>(use));
        iBugOut(0, "DataSize[%d]", static_cast<int>(ticks));
        iBugOut(0, "QueueSize[%d]", static_cast<int>(a));
        iBugOut(0, "TQueueSize[%d]", static_cast<int>(b));
    }
    // The counter is asked for apart from the store's entry, so this line is printed even for a
    // commodity that has no entry.
    const int slot = m.iCounterSlot(key);
    iBugOut(0, "商品[%s] FlagIndex[%d] Flag[%X]", sTickKeyText(key).c_str(), slot, m.byCounter(slot));
}

int iDumpTicks(uint16_t wCode, uint16_t wKind) {
    T_OldStockInfoKeysWithNameID key;
    vMakeTickKey(key, wCode, wKind);
    iBugOut(0, "=============TickManager==================");
    char id[17] = {};
    std::memcpy(id, key.szID, 16);
    iBugOut(0, "Mon[%d] Day[%d] ID[%s]", key.byMonth, key.byDay, id);
    C_OldTickManager& m = rOldTickManager();
    // A commodity without an entry ends here with 0, before its ticks are asked for.
    if (!m.rStore().bHasEntry(key)) {
        iBugOut(0, "vectpData == NULL");
        return 0;
    }
    // Serves as both the printed position and the result. The positions start at 0, like those
    // iGetOneTick takes, and after the last tick n is the number printed.
    int n = 0;
    vWithTicks(wCode, wKind, [&](const std::vector<T_ONETICK>& v) {
        for (const T_ONETICK& t : v)
            iBugOut(0, "[%d]: 成交[%ld], 量[%ld]", n++, static_cast<long>(t.lDeal), static_cast<long>(t.lVolume));
    });
    iBugOut(0, "%s", std::string(43, '=').c_str());
    return n;
}
