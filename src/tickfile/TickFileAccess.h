#pragma once
// The interface through which kernels store and read ticks: one tick file,
// or one per day folder. Key is the tick kind's key type, Tick its record;
// Rule names the kind's rule class and takes no part in the file code.
#include "tickfile/TickFileFormat.h"

#include <string>
#include <vector>

namespace NTick::NKernel {

template <typename Key, typename Tick, typename Rule>
class C_TickFileAccess {
public:
    virtual ~C_TickFileAccess() = default;
    virtual bool bSetPath(const std::string& sDirectory, bool bServer) = 0;
    virtual bool bOpen(const Key& key, const T_TickManagerFile& params) = 0;
    virtual bool bClose() = 0;
    virtual bool bClear(const Key& key) = 0;
    virtual bool bClearAll() = 0;
    // 1 written, -1 failed, 0 partly written.
    virtual int iWrite(const Key& key, const Tick& tick, const uint32_t* pdwNumber) = 0;
    // Ticks delivered, -1 when not open.
    virtual int iRead(const Key& key, std::vector<Tick>& vTicks) = 0;
    virtual int iCount(const Key& key) = 0;
    // 1 done, -1 refused.
    virtual int iTruncate(const Key& key, const uint32_t* pdwLast) = 0;
    virtual void vFlush() = 0;
    virtual bool bReset() = 0;
    virtual bool bIsServer() = 0;
};

// Rules of the two tick kinds the tick files know themselves.
class C_BigFileRule {};
class C_FutureTickRule {};

}  // namespace NTick::NKernel
