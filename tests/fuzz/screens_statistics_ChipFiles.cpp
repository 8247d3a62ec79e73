// Any bytes as the chip ranking's files: as the institutional file
// JP\1101.JP, the margin ring YLOAN\1101.TOI and the day history HIS\\DAY\\1\\1\\1101
// that the computation reads (at most the three listed rows, each score the
// sum of its marks, never above 6, the main force 0), as the filters
// SYSTEM\FILTER.DAT and CHOOSE\CFILTER.DAT beside a cached result file
// (a file that reads holds stocks the name table knows), and as 2330's
// institutional file whose days bound the date dialog. The lending store
// HIS\OOW\OIBro.DB the computation opens is an empty store in memory, its
// schema made once: one store for the process, its rows deleted for every
// computation (made anew from the image when its schema moved).
#include "download/OIBroDB.h"
#include "screens/statistics/TableChoose.h"

#include "FuzzMemDb.h"
#include "StatTableFuzzMarket.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

int32_t lFuzzJpDay() { return 19005; }

const char* const kLendingStore = "HIS\\OOW\\OIBro.DB";

// The data root emptied, with an empty lending store as the program's first
// open makes it: the process's store (in memory) with the rows of the last
// computation deleted, or made anew when that cannot be done or its schema
// moved; its empty file on disk put back.
void vFreshRoot() {
    static const std::string s_sSchema = C_FuzzMemDbs::sImageOf(kLendingStore, [](sqlite3*) {
        C_OIBroDB db;
        vFuzzRequire(db.bOpen() && db.m_bOpen, "OIBro.DB's schema");
        db.vCommitAndClose();
    });
    static C_FuzzEmptyStore& s_store = *new C_FuzzEmptyStore;  // kept for the whole process
    vClearFuzzRoot();
    s_store.vEmpty(kLendingStore, sFuzzNative("HIS/OOW/OIBro.DB"), s_sSchema);
}

bool bFuzzDates(int32_t iFirst, int32_t iLast, int32_t& iStart, int32_t& iEnd) {
    iStart = iFirst;
    iEnd = iLast;
    return true;
}

void vCheckChooseRows(const std::vector<T_ChooseTableRecord>& v, int n) {
    if (n < 0 || n > static_cast<int>(v.size())) std::abort();
    for (int i = 0; i < n; ++i) {
        const T_ChooseTableRecord& r = v[static_cast<size_t>(i)];
        if (r.wCode < 1 || r.wCode > 3) std::abort();
    }
}

void vCheckComputed(const std::vector<T_ChooseTableRecord>& v, int n) {
    vCheckChooseRows(v, n);
    for (int i = 0; i < n; ++i) {
        const T_ChooseTableRecord& r = v[static_cast<size_t>(i)];
        const int iSum = r.nFinanceMark + r.nMarginMark + r.nForeignMark + r.nTrustMark + r.nDealerMark + r.nBorrowMark;
        if (r.lTotal != iSum || r.lTotal < 0 || r.lTotal > 6 || r.lMainForce != 0 || r.nMainForceMark != 0) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool bReady = bSetUp();
    (void)bReady;
    if (size > 65536) return 0;
    vSetChooseJpDayReader(lFuzzJpDay);
    vSetChooseDateRunner(bFuzzDates);
    vFuzzReached();
    std::vector<T_ChooseTableRecord> v(3);
    T_ResultArray a = T_ResultArray::tOf(v);

    // One of the stock's own files, the sum of the bytes choosing which (a
    // computation a file: each one's reading of the store and the buffers
    // costs as much as the file's).
    {
        static const char* const kFiles[] = {"JP/1101.JP", "YLOAN/1101.TOI", "HIS/DAY/1/1/1101"};
        unsigned uSum = 0;
        for (size_t i = 0; i < size; ++i) uSum += data[i];
        const char* const pszRel = kFiles[uSum % 3];
        vFreshRoot();
        vPutFuzzFile(pszRel, data, size);
        v.assign(3, T_ChooseTableRecord{});
        C_TABLE_FILE_CHOOSE t(0);
        vCheckComputed(v, t.iComputeRange(19000, 19005, a));
    }

    // The filters and a cached file of days 19000 to 19005.
    vFreshRoot();
    vPutFuzzFile("SYSTEM/FILTER.DAT", data, size);
    vPutFuzzFile("CHOOSE/CFILTER.DAT", data, size);
    vPutFuzzFile("CHOOSE/4A384A3D.TBX", data, size);
    {
        v.assign(3, T_ChooseTableRecord{});
        C_TABLE_FILE_CHOOSE t(0);
        (void)sMainForceFilterText(*t.m_pFilter);
        vCheckChooseRows(v, t.iGetResults(19000, 19005, a));
    }

    // The date dialog's bounds.
    vClearFuzzRoot();
    vPutFuzzFile("JP/2330.JP", data, size);
    int32_t s = 0, e = 0;
    if (bChooseDateRange(s, e, 0) && s > e) std::abort();
    vSetChooseJpDayReader(nullptr);
    vSetChooseDateRunner(nullptr);
    return 0;
}
