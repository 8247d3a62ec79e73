/*
 * Moves the old kinds' status records between memory and file descriptors, and reads and updates
 * their change masks. The mask functions use an atomic access when the word is aligned and a plain
 * copy with a fence when it is not. File calls pass bCheckHandle first and then ask for an exact
 * byte count. The virtual pExt, iExtSize and iExtMaskOffset tell the shared code which extension
 * an object has.
 */
#include "decode/CurStatus.h"

#include "decode/LegacyFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {
// n must be a power of two: n - 1 is then the mask of the low address bits.
bool bAligned(const void* p, uintptr_t n) { return (reinterpret_cast<uintptr_t>(p) & (n - 1)) == 0; }

template <class T>
T tLoad(const void* p) {
    // A T_OcsStatus array steps by 73 bytes: over an aligned base the mask of row 0 (offset 69)
    // takes the copy below, that of row 3 (219 + 69 = 288) this atomic load.
    if (bAligned(p, sizeof(T))) return __atomic_load_n(static_cast<const T*>(p), __ATOMIC_ACQUIRE);
    // A mask at an odd offset of a packed record: the fence orders it.
    T v;
    std::memcpy(&v, p, sizeof v);
    std::atomic_thread_fence(std::memory_order_acquire);
    return v;
}

template <class T>
void vStore(void* p, T v) {
    if (bAligned(p, sizeof(T))) return __atomic_store_n(static_cast<T*>(p), v, __ATOMIC_RELEASE);
    std::atomic_thread_fence(std::memory_order_release);
    std::memcpy(p, &v, sizeof v);
}

template <class T>
void vOr(void* p, T v) {
    if (bAligned(p, sizeof(T))) {
        __atomic_fetch_or(static_cast<T*>(p), v, __ATOMIC_RELEASE);
        return;
    }
    vStore<T>(p, static_cast<T>(tLoad<T>(p) | v));
}

bool bCheckHandle(int iFd, const void* p) {
    if (iFd < 0 || !p) {
        errno = EINVAL;
        return false;
    }
    return true;
}
}  // namespace

uint16_t wLoadMask16(const void* p) { return tLoad<uint16_t>(p); }
void vStoreMask16(void* p, uint16_t w) { vStore<uint16_t>(p, w); }
void vOrMask16(void* p, uint16_t w) { vOr<uint16_t>(p, w); }
uint32_t dwLoadMask32(const void* p) { return tLoad<uint32_t>(p); }
void vStoreMask32(void* p, uint32_t dw) { vStore<uint32_t>(p, dw); }
void vOrMask32(void* p, uint32_t dw) { vOr<uint32_t>(p, dw); }

bool bReadOcsStatus(int iFd, T_OcsStatus& r) {
    if (!bCheckHandle(iFd, &r)) return false;
    return bReadExact(iFd, &r, sizeof r);
}

bool C_CUR_STATUS::bWriteExt(int) const { return true; }
bool C_CUR_STATUS::bReadExt(int) { return true; }

// wChangeMask travels too, being part of the record; a caller that wants it zero in the target
// clears it in o first.
void C_CUR_STATUS::vCopyFrom(const C_CUR_STATUS& o) {
    rRecord() = o.rRecord();
    const int n = iExtBytes() < o.iExtBytes() ? iExtBytes() : o.iExtBytes();
    if (n > 0) std::memcpy(pExt(), o.pExt(), static_cast<size_t>(n));
}

bool C_CUR_STATUS::bReadRecord(int iFd) {
    if (!bCheckHandle(iFd, this)) return false;
    // The size is the base record's, not the object's, so the extension behind it is left alone.
    return bReadExact(iFd, &rRecord(), sizeof(T_CUR_STATUS));
}

bool C_CUR_STATUS::bReadWithExt(int iFd) { return bReadRecord(iFd) && bReadExt(iFd); }

uint16_t C_CUR_STATUS::wGetExtMask() const {
    const int at = iExtMaskOffset();
    return at < 0 ? 0 : wLoadMask16(pExt() + at);
}

void C_CUR_STATUS::vSetExtMask(uint16_t w) {
    const int at = iExtMaskOffset();
    if (at >= 0) vStoreMask16(pExt() + at, w);
}

void C_CUR_STATUS::vAddExtChange(uint16_t w) {
    const int at = iExtMaskOffset();
    if (at >= 0) vOrMask16(pExt() + at, w);
}

bool C_CUR_STATUS::bWriteStored(int iFd) const {
    if (!bCheckHandle(iFd, pExt())) return false;
    return bWriteExact(iFd, pExt(), iExtSize());
}

bool C_CUR_STATUS::bReadStored(int iFd) {
    if (!bCheckHandle(iFd, pExt())) return false;
    return bReadExact(iFd, pExt(), iExtSize());
}

bool C_CUR_STATUS::bReadSide(int iFd, void* p, int32_t n) {
    if (!bCheckHandle(iFd, p)) return false;
    return bReadExact(iFd, p, n);
}

bool C_TFE_CUR_STATUS::bReadExt(int iFd) {
    const bool ok = bReadStored(iFd);
    // Zeroed after a failed read as well.
    m_tExt.wReadCleared = 0;
    return ok;
}
