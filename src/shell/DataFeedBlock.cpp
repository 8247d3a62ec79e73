/*
 * Publishes a short text about the program in a shared memory block for outside programs.
 * vWriteDataFeedInfo builds the text with sDataFeedText, opens the block if it is not open yet and
 * overwrites the text behind the capacity word. The mutex g_mx guards the block, while the address
 * source is a separate atomic that can be set at any time.
 */
#include "shell/DataFeedBlock.h"

#include "foundation/BugOut.h"
#include "foundation/ProgramFolders.h"
#include "platform/SharedMemory.h"
#include "shell/SystemConfig.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <mutex>

namespace {

std::mutex g_mx;
N_Platform::C_SharedMemory g_tBlock;
std::atomic<T_ServerIpSource> g_pfnServerIp{nullptr};

uint32_t uGet32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

void vPut32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

// The caller holds g_mx, which is not recursive, so code under the lock calls this and not
// bOpenDataFeedBlock.
bool bOpenLocked() {
    g_tBlock.vClose();
    if (!g_tBlock.bOpen(kDataFeedBlockName, kDataFeedBlockSize,
                        [](void* p, size_t) { vPut32(static_cast<uint8_t*>(p), kDataFeedTextSize); })) {
        iBugOut(0, "[DataFeed] %s cannot be opened", kDataFeedBlockName);
        return false;
    }
    // A block another party made smaller than ours is not written into.
    if (g_tBlock.uSize() < kDataFeedBlockSize) {
        iBugOut(0, "[DataFeed] %s has %zu bytes, not %zu: not used", kDataFeedBlockName, g_tBlock.uSize(), kDataFeedBlockSize);
        g_tBlock.vClose();
        return false;
    }
    return true;
}

}  // namespace

uint32_t uProgramVersionNumber() {
    const char* p = std::strchr(kProgramVersionText, 'V');
    uint32_t u = 0;
    for (p = p ? p + 1 : kProgramVersionText; *p; ++p)
        if (std::isdigit(static_cast<unsigned char>(*p))) u = u * 10 + uint32_t(*p - '0');
    return u;
}

void vSetServerIpSource(T_ServerIpSource pfn) { g_pfnServerIp = pfn; }

bool bOpenDataFeedBlock() {
    std::lock_guard<std::mutex> lock(g_mx);
    return bOpenLocked();
}

void vCloseDataFeedBlock() {
    std::lock_guard<std::mutex> lock(g_mx);
    g_tBlock.vClose();
}

std::string sDataFeedText() {
    std::string sIp;
    // Loading the pointer once keeps the test and the call on the same value when another thread
    // sets the source in between.
    if (T_ServerIpSource pfn = g_pfnServerIp.load()) sIp = pfn();
    if (sIp.empty()) sIp = g_tConfig.sServerAddress();
    return std::string("KivVer=") + kProgramVersionText + "\nStation=" + std::to_string(tGetStationNumbers().nStation) +
           "\nTsIP=" + sIp + "\n";
}

void vWriteDataFeedInfo() {
    const std::string sText = sDataFeedText();
    std::lock_guard<std::mutex> lock(g_mx);
    if (!g_tBlock.bIsOpen() && !bOpenLocked()) return;
    uint8_t* p = static_cast<uint8_t*>(g_tBlock.pView());
    uint8_t acText[kDataFeedTextSize] = {};
    // At most 1023 bytes are taken, so the 1024-byte buffer ends in a zero. Copying the zero fill
    // as well wipes the rest of a longer earlier text.
    std::memcpy(acText, sText.data(), std::min<size_t>(sText.size(), kDataFeedTextSize - 1));
    // The creator's capacity word holds, but never beyond our 1024 bytes.
    const uint32_t uCapacity = std::min(uGet32(p), kDataFeedTextSize);
    std::memcpy(p + 4, acText, uCapacity);
}
