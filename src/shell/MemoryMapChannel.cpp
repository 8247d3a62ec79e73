/*
 * Passes messages through a ring in shared memory that several parties map. vSetName comes first
 * because both system names are built from it, then bOpenMutex, so that bOpen can check and reset
 * the header under the lock. A writer appends behind the end offset and moves the oldest offset on
 * when it overwrites. Reading changes nothing in the ring: bGetNext moves only m_uCursor, which
 * belongs to this object, so each party reads at its own pace.
 */
#include "shell/MemoryMapChannel.h"

#include "foundation/BugOut.h"

#include <algorithm>
#include <cstring>

namespace {

// The top byte is widened before the shift, since a byte of 0x80 or more shifted by 24 would not
// fit a signed int.
uint32_t uMemoryMapChannelGet32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

void vMemoryMapChannelPut32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

constexpr uint32_t kCap = uint32_t(C_MemoryMapChannel::kCapacity);

}  // namespace

C_MemoryMapChannel::~C_MemoryMapChannel() { vClose(); }

void C_MemoryMapChannel::vSetName(const std::string& sName) { m_sName = sName.substr(0, 31); }

bool C_MemoryMapChannel::bOpenMutex() { return m_tMutex.bIsOpen() || m_tMutex.bOpen(m_sName + "Mutex"); }

int32_t C_MemoryMapChannel::iCapacity() const { return int32_t(uMemoryMapChannelGet32(m_pView)); }
uint32_t C_MemoryMapChannel::uOldest() const { return uMemoryMapChannelGet32(m_pView + 4); }
uint32_t C_MemoryMapChannel::uEnd() const { return uMemoryMapChannelGet32(m_pView + 8); }
void C_MemoryMapChannel::vSetOldest(uint32_t u) { vMemoryMapChannelPut32(m_pView + 4, u); }
void C_MemoryMapChannel::vSetEnd(uint32_t u) { vMemoryMapChannelPut32(m_pView + 8, u); }
uint16_t C_MemoryMapChannel::wLengthAt(uint32_t u) const { return uint16_t(m_pData[u] | (m_pData[u + 1] << 8)); }

void C_MemoryMapChannel::vReset() {
    vMemoryMapChannelPut32(m_pView, kCap);
    vSetOldest(0);
    vSetEnd(0);
    std::memset(m_pData, 0, kCap);
}

bool C_MemoryMapChannel::bHeaderSound() const { return iCapacity() == kCapacity && uOldest() < kCap && uEnd() < kCap; }

bool C_MemoryMapChannel::bLock(int iTimeoutMs) {
    if (!m_tMutex.bIsOpen()) return false;
    const int r = m_tMutex.iWait(iTimeoutMs);
    if (r == N_Platform::C_NamedMutex::WAIT_ABANDONED) iBugOut(0, "[%s] a party died holding the ring's lock", m_sName.c_str());
    // An abandoned mutex is still owned by the waiter, so it counts as held and must be released
    // like any other.
    return r == N_Platform::C_NamedMutex::WAIT_OBJECT_0 || r == N_Platform::C_NamedMutex::WAIT_ABANDONED;
}

void C_MemoryMapChannel::vUnlock() { m_tMutex.bRelease(); }

bool C_MemoryMapChannel::bOpen() {
    vUnmap();
    if (!m_tMapping.bOpen(m_sName + "MemoryMap", kBlockSize)) return false;
    // A mapping some other party made smaller than the block is not used.
    if (m_tMapping.uSize() < kBlockSize) {
        iBugOut(0, "[%s] the ring has %zu bytes, not %zu: not used", m_sName.c_str(), m_tMapping.uSize(), kBlockSize);
        m_tMapping.vClose();
        return false;
    }
    const bool bLocked = bLock(-1);
    m_pView = static_cast<uint8_t*>(m_tMapping.pView());
    m_pData = m_pView + kHeaderSize;
    // A ring that already exists with a sound header keeps its messages; only a new or spoilt one
    // is emptied.
    if (m_tMapping.bCreated() || !bHeaderSound()) vReset();
    if (bLocked) vUnlock();
    m_uCursor = 0;
    return true;
}

// The mutex stays open, so bOpen can map the ring again without another bOpenMutex.
void C_MemoryMapChannel::vUnmap() {
    m_tMapping.vClose();
    m_pView = m_pData = nullptr;
}

void C_MemoryMapChannel::vClose() {
    vUnmap();
    m_tMutex.vClose();
}

bool C_MemoryMapChannel::bPut(const void* pData, size_t uLength) {
    if (!m_pView || !m_tMutex.bIsOpen() || !bLock(2000)) return false;
    const bool bOk = bPutUnlocked(pData, uLength);
    vUnlock();
    return bOk;
}

// The caller holds the mutex. On an empty ring a 10-byte message starts at 0 and has its end mark
// at 13; the next one starts at 14 and ends at 27.
bool C_MemoryMapChannel::bPutUnlocked(const void* pData, size_t uLength) {
    if (!m_pView) return false;
    // A header another party spoilt makes the ring empty again.
    if (!bHeaderSound()) vReset();
    if (uLength > kCap - 5) return false;
    if (m_pData[0] != kStartMark) {
        vSetOldest(0);
        vSetEnd(0);
    }
    const uint32_t O = uOldest(), E = uEnd(), L = uint32_t(uLength);
    // The end mark will land on E + L + 4, so N within kCap keeps it at 4082 or lower.
    const uint32_t N = E + L + 6;
    uint32_t uBegin = E + 1;
    bool bWrap = false, bOverwrite = false;
    if (O <= E) {
        if (N > kCap) bWrap = true;
        else if (O == E) uBegin = E;
    } else if (N >= O) {
        if (N > kCap) bWrap = true;
        else bOverwrite = true;
    }
    if (bWrap) {
        // The reader knows a wrap by this mark followed by a zero. With E = 4000 and L = 100, N is
        // 4106, so the mark goes to 4001, zeros fill 4002 to 4083 and the message starts at 0.
        if (E + 1 < kCap) m_pData[E + 1] = kWrapMark;
        if (E + 2 < kCap) std::memset(m_pData + E + 2, 0, kCap - (E + 2));
        uBegin = 0;
        bOverwrite = true;
    }
    if (uBegin >= kCap) uBegin = 0;
    m_pData[uBegin] = kStartMark;
    m_pData[uBegin + 1] = uint8_t(L);
    m_pData[uBegin + 2] = uint8_t(L >> 8);
    if (L) std::memcpy(m_pData + uBegin + 3, pData, L);
    const uint32_t uEndMark = uBegin + 3 + L;
    m_pData[uEndMark] = kEndMark;
    vSetEnd(uEndMark);
    if (bOverwrite) {
        // The oldest offset moves to the next start mark behind the new message, or to 0 when none
        // follows.
        uint32_t u = uEndMark + 1;
        while (u < kCap && m_pData[u] != kStartMark) ++u;
        vSetOldest(u >= kCap ? 0 : u);
    }
    return true;
}

bool C_MemoryMapChannel::bGetNext(void* pBuffer, size_t uSize, size_t& uLength, size_t& uFullLength) {
    uLength = uFullLength = 0;
    if (!m_pView || !bHeaderSound()) return false;
    const uint32_t O = uOldest(), E = uEnd();
    uint32_t C = m_uCursor;
    if (C > kCap) C = 0;
    if (O == E) return false;
    // A cursor outside the range in use jumps to the end, so that reader continues with the next
    // message written.
    if (O < E && C > E) C = E;
    if (O > E && E < C && C < O) C = E;
    // The message at C is whole when its end mark lies inside the area.
    auto bWhole = [&](uint32_t c) {
        if (c + 3 > kCap) return false;
        const uint32_t X = c + 3 + wLengthAt(c + 1);
        if (X == E) return true;
        return X < kCap && (m_pData[X] == kEndMark || m_pData[X] == kWrapMark);
    };
    if (C == E) {
        m_uCursor = C;
        return false;
    }
    if (m_pData[C] != kStartMark || !bWhole(C)) {
        if (C >= kCap - 2) C = 0;
        int iWraps = 0;
        for (;;) {
            // The last two bytes cannot hold a mark and a length; testing this first also keeps
            // the read at C + 1 inside the area. The second wrap ends the search, so a ring
            // without a whole message cannot loop forever.
            if (C >= kCap - 2 || (m_pData[C] == kWrapMark && m_pData[C + 1] == 0)) {
                C = 0;
                if (++iWraps == 2) {
                    m_uCursor = C;
                    return false;
                }
            }
            if (m_pData[C] == kStartMark) {
                if (bWhole(C)) break;
                if (C == 0) {
                    m_uCursor = C;
                    return false;
                }
            }
            ++C;
            if (C == E) {
                m_uCursor = C;
                return false;
            }
        }
    }
    const uint32_t L = wLengthAt(C + 1);
    C += 3;
    uFullLength = L;
    uLength = std::min<size_t>(L, uSize);
    if (uLength) std::memcpy(pBuffer, m_pData + C, uLength);
    // The cursor rests on the end mark, and the next call searches on from there. With L = 300 and
    // uSize = 256, 256 bytes are copied but the cursor passes all 300.
    m_uCursor = C + L;
    return true;
}
