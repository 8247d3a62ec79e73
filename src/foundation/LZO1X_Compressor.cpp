#include "foundation/LZO1X_Compressor.h"

#include "foundation/RecursiveLock.h"

#include <lzo/lzo1x.h>

#include <cstring>
#include <mutex>
#include <new>
#include <vector>

struct W_LZO1X_Compressor::T_State {
    int (*pfnCompress)(const lzo_bytep, lzo_uint, lzo_bytep, lzo_uintp, lzo_voidp) = lzo1x_1_compress;
    int (*pfnDecompress)(const lzo_bytep, lzo_uint, lzo_bytep, lzo_uintp, lzo_voidp) = lzo1x_decompress_safe;
    // Compressor work memory as the library needs it (not the
    // decompression target), plus the decompression target itself.
    std::unique_ptr<unsigned char[]> pWork;
    int iWorkSize = LZO1X_1_MEM_COMPRESS;
    std::unique_ptr<unsigned char[]> pTarget;
    int iResult = 0;
    T_RecursiveLock lock;
};

namespace {

bool bLzoReady() {
    static std::once_flag s_once;
    static bool s_bOk = false;
    std::call_once(s_once, [] { s_bOk = lzo_init() == LZO_E_OK; });
    return s_bOk;
}

}  // namespace

W_LZO1X_Compressor::~W_LZO1X_Compressor() { vRelease(); }

bool W_LZO1X_Compressor::bInit() {
    vRelease();
    if (!bLzoReady()) return false;
    auto* p = new (std::nothrow) T_State;
    if (!p) return false;
    p->pWork.reset(new (std::nothrow) unsigned char[LZO1X_1_MEM_COMPRESS]);
    p->pTarget.reset(new (std::nothrow) unsigned char[kDecompressTarget]);
    if (!p->pWork || !p->pTarget) {
        delete p;
        return false;
    }
    m_pState = p;
    return true;
}

void W_LZO1X_Compressor::vRelease() {
    T_State* p = m_pState;
    if (!p) return;
    {
        T_RecursiveLockHold hold(p->lock);
        p->pWork.reset();
        p->pTarget.reset();
        m_pState = nullptr;
    }
    delete p;
}

int W_LZO1X_Compressor::iResult() const { return m_pState ? m_pState->iResult : RESULT_NO_STATE; }

bool W_LZO1X_Compressor::bProcess(bool bCompressFlag, uint8_t* pData, int iLength, int iDataCapacity, uint8_t* pOut,
                                  int iOutCapacity, int* piOutLength) {
    T_State* p = m_pState;
    if (!p) return false;  // the owners always initialise first
    T_RecursiveLockHold hold(p->lock);
    if (!pData || iLength <= 0) {
        p->iResult = LZO_E_ERROR;
        return false;
    }
    if (bCompressFlag) return bCompress(*p, pData, iLength, pOut, iOutCapacity, piOutLength);
    return bDecompress(*p, pData, iLength, iDataCapacity, pOut, iOutCapacity, piOutLength);
}

bool W_LZO1X_Compressor::bCompress(T_State& s, uint8_t* pData, int iLength, uint8_t* pOut, int iOutCapacity,
                                   int* piOutLength) {
    // The library writes up to the worst case whatever the caller's buffer,
    // so it always compresses into a buffer of that size first.
    std::vector<unsigned char> tmp;
    try {
        tmp.resize(static_cast<size_t>(iWorstCase(iLength)));
    } catch (const std::bad_alloc&) {
        s.iResult = RESULT_NO_MEMORY;
        return false;
    }
    lzo_uint uOut = tmp.size();
    int r = s.pfnCompress(pData, static_cast<lzo_uint>(iLength), tmp.data(), &uOut, s.pWork.get());
    if (r != LZO_E_OK || uOut >= static_cast<lzo_uint>(iLength)) {
        s.iResult = RESULT_NO_GAIN;
        return false;
    }
    if (pOut) {
        if (uOut > static_cast<lzo_uint>(iOutCapacity < 0 ? 0 : iOutCapacity)) {
            s.iResult = LZO_E_OUTPUT_OVERRUN;
            return false;
        }
        std::memcpy(pOut, tmp.data(), uOut);
    } else {
        std::memcpy(pData, tmp.data(), uOut);  // shorter than the input
    }
    if (piOutLength) *piOutLength = static_cast<int>(uOut);
    s.iResult = RESULT_OK;
    return true;
}

bool W_LZO1X_Compressor::bDecompress(T_State& s, uint8_t* pData, int iLength, int iDataCapacity, uint8_t* pOut,
                                     int iOutCapacity, int* piOutLength) {
    uint8_t* pTarget = pOut ? pOut : s.pTarget.get();
    int iCapacity = pOut ? iOutCapacity : kDecompressTarget;
    if (iCapacity < 0) iCapacity = 0;
    lzo_uint uOut = static_cast<lzo_uint>(iCapacity);
    int r = s.pfnDecompress(pData, static_cast<lzo_uint>(iLength), pTarget, &uOut, nullptr);
    s.iResult = r;
    if (r != LZO_E_OK) return false;
    if (!pOut) {
        // In place: only when the input buffer can hold the result.
        if (uOut > static_cast<lzo_uint>(iDataCapacity < 0 ? 0 : iDataCapacity)) {
            s.iResult = LZO_E_OUTPUT_OVERRUN;
            return false;
        }
        std::memcpy(pData, pTarget, uOut);
    }
    if (piOutLength) *piOutLength = static_cast<int>(uOut);
    return true;
}
