// The history files the server sends or the program keeps from it, from
// arbitrary bytes; the first byte picks the reader:
//   0-3 a ring file of one kind (margin .TOI, .TWF, .GHR, other-statistics
//       .OTH): its header, ring, newest records and last keys
//   4   the large-traders database (C_TopJPDB) over the bytes as the file
//   5   SKINDIDX.XML through the kind index reader
//   6   His\HisCheck.set, the expiry check set (bLoadHisCheckSet)
// No crash, no read past a file or a buffer, no count outside the buffer.
#include "history/ExpiredHistory.h"
#include "history/KindIndex.h"
#include "history/RingFile.h"
#include "history/TopJPDB.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

template <class File>
void vRing(const char* pszPath, const uint8_t* p, size_t n) {
    vPutFuzzFile(pszPath, p, n);
    File f;
    std::vector<uint8_t> v(64 * 1024);
    const int iSize = static_cast<int>(v.size());
    vFuzzReached();
    for (int m : {1, 16, 4000}) {
        if (f.iReadFile("2330", m, v.data(), iSize) > m) std::abort();
        if (f.iReadNewest("2330", m, v.data(), iSize) > m) std::abort();
    }
    int iFirst = 0, iLast = 0;
    f.bGetLastKeys("2330", iFirst, iLast);
    f.iCount("2330");
}

void vTopJP(const uint8_t* p, size_t n) {
    vPutFuzzFile("HIS/MISC/TJP/TOPJP", p, n);
    C_TopJPDB db;
    vFuzzReached();
    if (!db.bOpen()) return;
    int iDay = 0;
    db.bGetMaxDate(iDay);
    for (const T_TopJPSeries& k : {T_TopJPSeries{255, 1, 0, 0}, T_TopJPSeries{0, 1, 1, 2}}) {
        int iFirst = 0, iLast = 0;
        if (db.bGetDateRange(k, iFirst, iLast)) db.bHasDay(k, iLast);
    }
    T_TopJPRecord r;
    db.bReadDay(r, iDay);
}

void vKindIndex(const uint8_t* p, size_t n) {
    vPutFuzzFile("SKINDIDX.XML", p, n);
    std::vector<std::pair<std::string, std::string>> v;
    vFuzzReached();
    KIV::C_KindIndexXml().bReadKindIds("SKINDIDX.XML", v);
}

void vHisCheck(const uint8_t* p, size_t n) {
    vPutFuzzFile("His/HisCheck.set", p, n);
    KIV::C_DeleteExpiredHistoryData d;
    vFuzzReached();
    d.bLoadHisCheckSet();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 65536) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    const uint8_t* p = data + 1;
    const size_t n = size - 1;
    switch (data[0] % 7) {
    case 0: vRing<C_FILE_OI>("YLOAN/2330.TOI", p, n); break;
    case 1: vRing<C_FILE_TWF>("TWF/2330.TWF", p, n); break;
    case 2: vRing<C_FILE_GHR>("GHR/2330.GHR", p, n); break;
    case 3: vRing<C_FILE_OTHER>("OTHER/2330.OTH", p, n); break;
    case 4: vTopJP(p, n); break;
    case 5: vKindIndex(p, n); break;
    default: vHisCheck(p, n); break;
    }
    return 0;
}
