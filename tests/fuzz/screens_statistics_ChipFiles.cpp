// Any bytes as the chip ranking's files: as the institutional file
// JP\1101.JP, the margin ring YLOAN\1101.TOI and the day history HIS\\DAY\\1\\1\\1101
// that the computation reads (at most the three listed rows, each score the
// sum of its marks, never above 6, the main force 0), as the filters
// SYSTEM\FILTER.DAT and CHOOSE\CFILTER.DAT beside a cached result file
// (a file that reads holds stocks the name table knows), and as 2330's
// institutional file whose days bound the date dialog.
#include "display/InputQueue.h"
#include "decode/NameTableWriter.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "foundation/StockInfoKeys.h"
#include "kernel/StockNameDirectory.h"
#include "screens/statistics/TableChoose.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

// Three listed stocks, code words 1 to 3.
const char* const kCodes[] = {"1101", "1102", "1103"};

class C_Names : public N_ApKernel::I_StockNameDirectory, public I_OldKindCounter {
public:
    bool bLoaded() override { return true; }
    int32_t iGetKindRange(int32_t iKind, int32_t* pFirst) override {
        if (pFirst) *pFirst = 0;
        return iKind == 0 ? 3 : 0;
    }
    int32_t iRecordCount() override { return 3; }
    int32_t iFindRecord(int32_t iKind, uint16_t wCode) override {
        return iKind == 0 && wCode >= 1 && wCode <= 3 ? wCode - 1 : -1;
    }
    bool bGetRecord(int32_t i, N_ApKernel::T_NameEntry& e) override {
        if (i < 0 || i >= 3) return false;
        e = N_ApKernel::T_NameEntry{};
        e.byKind = 0;
        e.wCode = static_cast<uint16_t>(i + 1);
        e.sCode = kCodes[i];
        e.sName = kCodes[i];
        return true;
    }
    bool bGetByKindRow(int32_t iKind, int32_t iRow, N_ApKernel::T_NameEntry& e) override {
        return iKind == 0 && bGetRecord(iRow, e);
    }
    bool bGetOldByKindRow(int32_t, int32_t, N_ApKernel::T_NameEntry&) override { return false; }
    int32_t iGetRedirectedRecord(int32_t) override { return -1; }
    std::string sCodeByKindRow(int32_t iKind, int32_t iRow) override {
        return iKind == 0 && iRow >= 0 && iRow < 3 ? kCodes[iRow] : "";
    }
    std::string sNameByKindRow(int32_t iKind, int32_t iRow) override { return sCodeByKindRow(iKind, iRow); }
    bool bFindByCode(const std::string& s, N_ApKernel::T_NameEntry& e) override {
        for (int i = 0; i < 3; ++i)
            if (s == kCodes[i]) return bGetRecord(i, e);
        return false;
    }
    bool bOldKind7RefersTo(int32_t, uint16_t) override { return false; }
    bool bCodeTableText(int32_t, uint16_t, std::string&) override { return false; }
    int32_t iGetOldKindCount(int32_t iKind) override { return iKind == 0 ? 3 : 0; }
};

// The reads' 10 ms yields pass at once.
class C_NoWaitHost : public I_InputHost {
public:
    int iCurrentScreenIndex() override { return 0; }
    void vFlushScreen() override {}
    void vFlushScreenLocked() override {}
    void vSleep(uint32_t) override {}
};

bool bSetUp() {
    vFuzzRequire(!sFuzzRoot().empty(), "data root");
    static C_Names names;
    static C_NoWaitHost host;
    N_ApKernel::vSetStockNameDirectory(&names);
    vSetOldKindCounter(&names);
    vSetInputHost(&host);
    C_NameTableWriter w;
    w.vAddHeader({0, 0, 1, 0, -1, -1, 0, 0});
    std::vector<T_StockNameRecord> v;
    for (int i = 0; i < 3; ++i)
        v.push_back(C_NameTableWriter::tStock(0, static_cast<uint16_t>(i + 1), kCodes[i], kCodes[i]));
    w.vAddStocks(v);
    w.vAddCategoryBits({{0}, {0}, {0}}, 4);
    w.vAddCategories({C_NameTableWriter::tCategory(0, "K0", "K0", "0")});
    const std::vector<uint8_t> a = w.aImage();
    auto p = std::make_unique<C_StockNameTable>();
    vFuzzRequire(p->bLoadImage(a.data(), int64_t(a.size()), 8), "name table");
    vInstallStockNameTable(p.release());
    return true;
}

int32_t lFuzzJpDay() { return 19005; }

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

    // The stock's own files, one at a time and all together.
    for (const char* pszRel : {"JP/1101.JP", "YLOAN/1101.TOI", "HIS/DAY/1/1/1101"}) {
        vClearFuzzRoot();
        vPutFuzzFile(pszRel, data, size);
        v.assign(3, T_ChooseTableRecord{});
        C_TABLE_FILE_CHOOSE t(0);
        vCheckComputed(v, t.iComputeRange(19000, 19005, a));
    }

    // The filters and a cached file of days 19000 to 19005.
    vClearFuzzRoot();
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
