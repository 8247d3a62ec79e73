#include "decode/TradingClockFile.h"

#include "foundation/LittleEndian.h"
#include "platform/WinPath.h"

#include <cstdio>

bool bParseTradingClock(const uint8_t* p, size_t n, T_TradingClock& rClock) {
    if (n != sizeof(T_TradingClock)) return false;
    rClock.lDate = N_LittleEndian::tGet<int32_t>(p, 0);
    rClock.wMinutes = N_LittleEndian::tGet<uint16_t>(p, 4);
    return true;
}

bool bReadTradingClockFile(const std::string& sPath, T_TradingClock& rClock) {
    FILE* f = N_Platform::pOpenFile(sPath, "rb");
    if (!f) return false;
    // One byte more than the record: a longer file is told from a whole one.
    uint8_t ab[sizeof(T_TradingClock) + 1];
    const size_t n = std::fread(ab, 1, sizeof ab, f);
    std::fclose(f);
    return bParseTradingClock(ab, n, rClock);
}
