// The outside-program ring as another process may leave it: any header,
// any bytes in the data area. Readers and the writer must stay inside the
// block, end every call, and leave a sound header behind a write.
#include "platform/SharedMemory.h"
#include "shell/MemoryMapChannel.h"

#include "FuzzSupport.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool s_bScoped = [] {
        // The root's watcher also removes the shared objects of this scope.
        sFuzzRoot();
        N_Platform::vSetSharedObjectScope("tq-fuzz." + std::to_string(::getpid()) + ".");
        return true;
    }();
    (void)s_bScoped;
    static C_MemoryMapChannel s_tReader, s_tWriter;
    static N_Platform::C_SharedMemory s_tRaw;
    static bool s_bOpen = [] {
        for (C_MemoryMapChannel* p : {&s_tReader, &s_tWriter}) {
            p->vSetName("FuzzRing");
            if (!p->bOpenMutex() || !p->bOpen()) return false;
        }
        return s_tRaw.bOpen("FuzzRingMemoryMap", C_MemoryMapChannel::kBlockSize);
    }();
    vFuzzRequire(s_bOpen, "the rings did not open");
    if (size < 1) return 0;
    uint8_t* pBlock = static_cast<uint8_t*>(s_tRaw.pView());
    const uint8_t byMode = data[0];
    ++data;
    --size;
    std::memset(pBlock, 0, C_MemoryMapChannel::kBlockSize);
    std::memcpy(pBlock, data, std::min<size_t>(size, C_MemoryMapChannel::kBlockSize));
    if (byMode & 1) {
        // A sound capacity with the input's offsets inside the area: the
        // framing itself is what is tried.
        const uint32_t uCap = uint32_t(C_MemoryMapChannel::kCapacity);
        const uint32_t aw[3] = {uCap, (pBlock[4] | (pBlock[5] << 8)) % uCap, (pBlock[8] | (pBlock[9] << 8)) % uCap};
        std::memcpy(pBlock, aw, sizeof(aw));
    }
    char ac[1024];
    vFuzzReached();
    size_t n = 0, uFull = 0;
    for (int i = 0; i < 5000 && s_tReader.bGetNext(ac, byMode & 2 ? sizeof(ac) : 16, n, uFull); ++i) {
        if (n > sizeof(ac) || n > uFull) std::abort();
    }
    const size_t uMessage = size > 0 ? data[0] * 16u : 0;
    std::string s(uMessage, 'm');
    if (s_tWriter.bPutUnlocked(s.data(), s.size())) {
        uint32_t aw[3];
        std::memcpy(aw, pBlock, sizeof(aw));
        if (int32_t(aw[0]) != C_MemoryMapChannel::kCapacity || aw[1] >= aw[0] || aw[2] >= aw[0]) std::abort();
        if (pBlock[12 + aw[2]] != C_MemoryMapChannel::kEndMark) std::abort();
    }
    return 0;
}
