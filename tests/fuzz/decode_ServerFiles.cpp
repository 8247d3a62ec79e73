// The files the server sends that the decode library reads, from arbitrary
// bytes; the first byte picks the reader:
//   0 CUR_IMD.DAT, the international daily data (vLoadIntlDailyData), then
//     its codes, names and markets; CVS_EINF.DAT, the currency table
//   1 Fut_OCT.dat, the trading-hours table (L_FutOpenCloseTable::bLoad),
//     then a look at every key it holds
//   2 a kind index XML (bReadKindXml)
//   3 the special-flags file of a status store (bLoadSpecialFlags)
//   4 any file through the old file calls (iReadFile in chunks the next
//     byte sets, bReadWholeFile)
// No crash, no read past the file, nothing written.
#include "decode/FutOpenCloseTable.h"
#include "decode/IDXKind.h"
#include "decode/IntlDailyData.h"
#include "decode/LegacyFile.h"
#include "decode/XnameCurStatus.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

void vIntlDaily(const uint8_t* p, size_t n) {
    vPutFuzzFile("CUR_IMD.DAT", p, n);
    vPutFuzzFile("CVS_EINF.DAT", p, n);
    vResetIntlDailyData();
    vFuzzReached();
    vLoadIntlDailyData();
    for (bool bStocks : {true, false}) {
        std::vector<T_IdText> v;
        vListIntlCodes(v, bStocks);
        for (size_t i = 0; i < v.size() && i < 64; ++i) {
            T_IntlDailyRecord r;
            bGetIntlDailyRecord(v[i], r);
        }
        std::map<std::string, std::string> m;
        vBuildIntlMarketMap(m, bStocks);
    }
    vReloadCurrencyTable();
    GetStockUnitCurrency("2330");
    vResetIntlDailyData();
}

void vOpenClose(const uint8_t* p, size_t n) {
    vPutFuzzFile("Fut_OCT.dat", p, n);
    L_FutOpenCloseTable t;
    vFuzzReached();
    if (!t.bLoad("Fut_OCT.dat")) return;
    uint8_t ab[kOpenCloseRecordMax];
    // Keys from the file's own bytes, and a wild one.
    for (size_t u = 0; u + 4 <= n && u < 4096; u += 4) {
        const uint32_t dwKey = p[u] | p[u + 1] << 8 | p[u + 2] << 16 | static_cast<uint32_t>(p[u + 3]) << 24;
        if (t.iFind(dwKey, ab) > kOpenCloseRecordMax) std::abort();
    }
    if (t.iFind(0xFFFFFFFFu, ab) > kOpenCloseRecordMax) std::abort();
}

void vKindXml(const uint8_t* p, size_t n) {
    vPutFuzzFile("SKINDIDX.XML", p, n);
    N_ApKernel::N_Kernel::T_KindMap m;
    vFuzzReached();
    N_ApKernel::N_Kernel::bReadKindXml("SKINDIDX.XML", m);
}

void vSpecialFlags(const uint8_t* p, size_t n) {
    vPutFuzzFile("CUR_FLAG.DAT", p, n);
    L_XnameCurStatus store;
    vFuzzRequire(store.InitFirst() && store.InitTable(), "no current-status store");
    vFuzzReached();
    store.bLoadSpecialFlags("CUR_FLAG.DAT");
}

void vOldFile(const uint8_t* p, size_t n) {
    if (n < 1) return;
    const int32_t iChunk = 1 + p[0] * 16;
    vPutFuzzFile("OLD.DAT", p + 1, n - 1);
    vFuzzReached();
    const int fd = iOpenFile("OLD.DAT", 0);
    if (fd >= 0) {
        std::vector<uint8_t> v(static_cast<size_t>(iChunk));
        int32_t iTotal = 0;
        for (int i = 0; i < 10000; ++i) {
            const int k = iReadFile(fd, v.data(), iChunk);
            if (k < 0 || k > iChunk) std::abort();
            if (k == 0) break;
            iTotal += k;
        }
        if (iTotal != static_cast<int32_t>(n - 1) || iFileLength(fd) != iTotal) std::abort();
        iCloseFile(fd);
    }
    std::string s;
    if (bReadWholeFile("OLD.DAT", s) && s.size() != n - 1) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 65536) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    const uint8_t* p = data + 1;
    const size_t n = size - 1;
    switch (data[0] % 5) {
    case 0: vIntlDaily(p, n); break;
    case 1: vOpenClose(p, n); break;
    case 2: vKindXml(p, n); break;
    case 3: vSpecialFlags(p, n); break;
    default: vOldFile(p, n); break;
    }
    return 0;
}
