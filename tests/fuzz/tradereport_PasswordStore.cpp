// The password store from arbitrary bytes: the first two bytes give the
// length of PASSWORD.DAT's part, the rest is PASSWORD.NDX; checks of the
// accounts the index names and of a few others, with and without linked
// accounts: any record number, any count, never a read past a record.
#include "foundation/LittleEndian.h"
#include "shell/SystemConfig.h"
#include "tradereport/TdPasswordStore.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 100000 || size < 2) return 0;
    vClearFuzzRoot();
    const size_t uDat = std::min<size_t>(N_LittleEndian::u16(data), size - 2);
    vPutFuzzFile("DEALSYS/PASSWORD.DAT", data + 2, uDat);
    vPutFuzzFile("DEALSYS/PASSWORD.NDX", data + 2 + uDat, size - 2 - uDat);
    const uint8_t aSpecial[18] = {};
    vPutFuzzFile("DEALSYS/SUP_PASS.DAT", aSpecial, sizeof aSpecial);
    vFuzzReached();
    N_TradeReport::C_TdPasswordStore s;
    if (!s.bOpen()) return 0;
    const uint8_t* pIndex = data + 2 + uDat;
    const size_t uIndex = size - 2 - uDat;
    for (size_t i = 0; i + 8 <= uIndex && i < 8 * 64; i += 8) {
        const int32_t iAccount = N_LittleEndian::i32(pIndex, std::ptrdiff_t(i));
        if (iAccount > 0 && iAccount <= 99999999) (void)s.bCheckPassword(std::to_string(iAccount), "pw");
    }
    for (const char* psz : {"1", "00000000", "99999999", "12345678"}) (void)s.bCheckPassword(psz, "");
    s.vTraceIndex();
    return 0;
}
