#include "foundation/ZlibCompresser.h"

#include <zlib.h>

#include <algorithm>

namespace N_System::N_Compress {

int C_ZlibCompressEntity::iCompress(const void* pData, int iLength) {
    m_bResult = false;
    if (!pData || iLength <= 0) return 0;
    m_vOutput.resize(compressBound(static_cast<uLong>(iLength)));
    uLongf uOut = m_vOutput.size();
    if (compress(m_vOutput.data(), &uOut, static_cast<const Bytef*>(pData), static_cast<uLong>(iLength)) != Z_OK)
        return 0;
    m_vOutput.resize(uOut);
    m_bResult = true;
    return static_cast<int>(uOut);
}

int C_ZlibCompressEntity::iUncompress(const void* pData, int iLength, int iMaxOutput) {
    m_bResult = false;
    if (!pData || iLength <= 0 || iMaxOutput <= 0) return 0;
    size_t uSize = std::min<size_t>(static_cast<size_t>(iLength) * 4, static_cast<size_t>(iMaxOutput));
    for (;;) {
        m_vOutput.resize(uSize);
        uLongf uOut = uSize;
        const int r = uncompress(m_vOutput.data(), &uOut, static_cast<const Bytef*>(pData), static_cast<uLong>(iLength));
        if (r == Z_OK) {
            m_vOutput.resize(uOut);
            m_bResult = true;
            return static_cast<int>(uOut);
        }
        // A cut stream also answers Z_BUF_ERROR: the cap ends that loop.
        if (r != Z_BUF_ERROR || uSize >= static_cast<size_t>(iMaxOutput)) return 0;
        uSize = std::min(uSize * 2, static_cast<size_t>(iMaxOutput));
    }
}

C_ZlibCompresser::C_ZlibCompresser() : m_pEntity(std::make_unique<C_ZlibCompressEntity>()), m_bValid(true) {}

C_ZlibCompresser::~C_ZlibCompresser() = default;

}  // namespace N_System::N_Compress
