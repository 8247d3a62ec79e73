// Any bytes as a day's lending file (".OOW", a zlib block stream of a data
// set) in both modes: the import ends cleanly, the collected remainders are
// written or refused, and the lending store it leaves opens with its tables.
#include "download/MarginConvert.h"
#include "download/OIBroDB.h"
#include "download/TeleHistory.h"

#include "history/HisFileSys.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 1 << 18) return 0;
    sFuzzRoot();
    static const bool s_b = [] {
        KIV::vSetHisSleep([](uint32_t) {});
        vSetOIRowDisplay([](const std::string&) {});
        return true;
    }();
    (void)s_b;
    vClearFuzzRoot();
    constexpr int32_t lDay = 19727;
    vPutFuzzFile(sTeleDayText(lDay) + ".OOW", pData, uSize);
    T_MarginRemainMap m;
    vFuzzReached();
    bConvertOowDay(lDay, kOISingleDayMode, m, "");
    if (!m.empty()) std::abort();
    bConvertOowDay(lDay, kOIMultiDayMode, m, "");
    const bool bCollected = !m.empty();
    if (bWriteCollectedRemainders(kOIMultiDayMode, m) != bCollected || !m.empty()) std::abort();
    C_OIBroDB db;
    if (!db.bOpen() || !db.m_bOpen) std::abort();
    std::map<std::string, T_BorrowSum> mBorrow;
    db.iReadBorrowRange(0, 1 << 20, mBorrow);
    db.vCommitAndClose();
    return 0;
}
