#include "foundation/LzoCompresser.h"

#include <lzo/lzo1x.h>

#include <algorithm>
#include <mutex>

#include "foundation/BugOut.h"

namespace N_System::N_Compress {

namespace {

std::mutex g_initLock;
bool g_bInitialised = false;

bool bInitLibrary() {
    std::lock_guard<std::mutex> l(g_initLock);
    if (!g_bInitialised) g_bInitialised = lzo_init() == LZO_E_OK;
    return g_bInitialised;
}

// 64 KiB as the work memory of the 32-bit original; this library's
// dictionary holds pointers and needs more on 64 bits.
constexpr size_t kWorkBytes = std::max<size_t>(65536, LZO1X_1_MEM_COMPRESS);

}  // namespace

C_LzoCompressEntity::C_LzoCompressEntity() : m_vWork(kWorkBytes) {}

int C_LzoCompressEntity::iCompress(const void* pData, int iLength) {
    m_bResult = false;
    if (!pData || iLength <= 0) return 0;
    m_vOutput.resize(static_cast<size_t>(iLength) + iLength / 16 + 67);
    lzo_uint uOut = m_vOutput.size();
    const int r = lzo1x_1_compress(static_cast<const unsigned char*>(pData), static_cast<lzo_uint>(iLength),
                                   m_vOutput.data(), &uOut, m_vWork.data());
    if (r != LZO_E_OK) return 0;
    m_vOutput.resize(uOut);
    m_bResult = true;
    return static_cast<int>(uOut);
}

int C_LzoCompressEntity::iDecompress(const void* pData, int iLength, int iMaxOutput) {
    m_bResult = false;
    if (!pData || iLength <= 0 || iMaxOutput <= 0) return 0;
    size_t uSize = std::min<size_t>(static_cast<size_t>(iLength) * 4, static_cast<size_t>(iMaxOutput));
    for (;;) {
        m_vOutput.resize(uSize);
        lzo_uint uOut = uSize;
        const int r = lzo1x_decompress_safe(static_cast<const unsigned char*>(pData), static_cast<lzo_uint>(iLength),
                                            m_vOutput.data(), &uOut, nullptr);
        if (r == LZO_E_OK) {
            m_vOutput.resize(uOut);
            m_bResult = true;
            return static_cast<int>(uOut);
        }
        if (r != LZO_E_OUTPUT_OVERRUN) return 0;
        if (uSize >= static_cast<size_t>(iMaxOutput)) {
            iBugOut(0, "LZO block of %d bytes unpacks to more than %d, dropped", iLength, iMaxOutput);
            return 0;
        }
        uSize = std::min(uSize * 2, static_cast<size_t>(iMaxOutput));
    }
}

C_LzoCompresser::C_LzoCompresser() : m_pEntity(std::make_unique<C_LzoCompressEntity>()), m_bValid(bInitLibrary()) {}

C_LzoCompresser::~C_LzoCompresser() = default;

}  // namespace N_System::N_Compress
