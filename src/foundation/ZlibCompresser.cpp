/*
 * Packs and unpacks one whole block per call into m_vOutput, which the next call overwrites. Both
 * directions clear m_bResult first and set it only at the end, so a failure returns 0 and may
 * leave the buffer at its working size: check the result before reading rOutput().
 */
#include "foundation/ZlibCompresser.h"

#include <zlib.h>

#include <algorithm>

namespace N_System::N_Compress {

namespace {

// A thread's deflate state, reset for each block: the stream compress()
// makes, without having and giving back the state's quarter megabyte of
// tables at every block of every settings file written.
struct T_Deflater {
    z_stream s{};
    bool bReady = false;
    T_Deflater() { bReady = deflateInit(&s, Z_DEFAULT_COMPRESSION) == Z_OK; }
    ~T_Deflater() {
        if (bReady) deflateEnd(&s);
    }
    // deflateEnd() has to run once for each deflateInit(); a copy would end the same state twice.
    T_Deflater(const T_Deflater&) = delete;
    T_Deflater& operator=(const T_Deflater&) = delete;
};

}  // namespace

int C_ZlibCompressEntity::iCompress(const void* pData, int iLength) {
    m_bResult = false;
    if (!pData || iLength <= 0) return 0;
    m_vOutput.resize(compressBound(static_cast<uLong>(iLength)));
    uLongf uOut = m_vOutput.size();
    thread_local T_Deflater t;
    // When the thread's state could not be made or reset, compress() does the block with a state
    // of its own.
    if (t.bReady && deflateReset(&t.s) == Z_OK) {
        t.s.next_in = const_cast<Bytef*>(static_cast<const Bytef*>(pData));
        t.s.avail_in = static_cast<uInt>(iLength);
        t.s.next_out = m_vOutput.data();
        t.s.avail_out = static_cast<uInt>(uOut);
        // The buffer has the size of compressBound(), so one Z_FINISH call must reach the stream's
        // end. total_out counts this block only, because the reset set it to zero.
        if (deflate(&t.s, Z_FINISH) != Z_STREAM_END) return 0;
        uOut = t.s.total_out;
    } else if (compress(m_vOutput.data(), &uOut, static_cast<const Bytef*>(pData), static_cast<uLong>(iLength)) !=
               Z_OK) {
        return 0;
    }
    m_vOutput.resize(uOut);
    m_bResult = true;
    return static_cast<int>(uOut);
}

int C_ZlibCompressEntity::iUncompress(const void* pData, int iLength, int iMaxOutput) {
    m_bResult = false;
    if (!pData || iLength <= 0 || iMaxOutput <= 0) return 0;
    // With the cap at 4095, an input of 300 bytes tries 1200, 2400 and 4095 bytes and then gives
    // up; one of 1500 bytes starts at 4095.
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
