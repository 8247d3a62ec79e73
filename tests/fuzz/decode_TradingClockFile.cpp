// Any bytes as CVS_TI.DAT in the data root, read by the one reader the
// kernels, the tick screens, the downloads and the history check share: a
// record only from exactly 6 bytes, the same record the bytes parse to; its
// date then broken down as the kernels break down a trade date (signed, as
// the stock kernels take it, and unsigned, as the type kernels do), and
// taken to days as the estimate and the delisting cut-off take it. No
// overflow, whatever the date.
#include "decode/SecondsCount.h"
#include "decode/TradingClockFile.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 64) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    vPutFuzzFile("CVS_TI.DAT", pData, uSize);
    vFuzzReached();
    T_TradingClock t{};
    const bool bRead = bReadTradingClockFile("CVS_TI.DAT", t);
    T_TradingClock p{};
    const bool bParsed = bParseTradingClock(pData, uSize, p);
    if (bRead != (uSize == 6) || bParsed != bRead) std::abort();
    if (!bRead) return 0;
    if (t.lDate != p.lDate || t.wMinutes != p.wMinutes) std::abort();
    T_PacketDate d{};
    T_PacketTime h{};
    vSecondsToDateTime(t.lDate, d, h);
    vSecondsToDateTime(static_cast<uint32_t>(t.lDate), d, h);
    if (d.byMonth > 12 || d.byDay > 31) std::abort();
    volatile int32_t lDays = t.lDate / 86400 - 90;
    (void)lDays;
    return 0;
}
