// Any bytes as the three institutional investors table's result file
// (JP\<start><end>.TBX) and as a stock's institutional day file
// (JP\1101.JP): the result file read into an array of three records stays
// within the file and the array and gives only whole records of stocks the
// name table knows, marked 1; the cache returns those or computes the three
// stocks; and a range without a result file computes from the day file
// without reading past it.
#include "display/InputQueue.h"
#include "decode/NameTableWriter.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "foundation/StockInfoKeys.h"
#include "kernel/StockNameDirectory.h"
#include "screens/statistics/TableJP.h"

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

void vCheckJpRows(const std::vector<T_JpTableRecord>& v, int n) {
    if (n < 0 || n > static_cast<int>(v.size())) std::abort();
    for (int i = 0; i < n; ++i) {
        const T_JpTableRecord r = v[static_cast<size_t>(i)];
        if (r.wCode < 1 || r.wCode > 3 || r.wKind != 0 || r.byMark != 1) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool bReady = bSetUp();
    (void)bReady;
    if (size > 65536) return 0;
    vClearFuzzRoot();
    // Days 16 to 32: 00100020.TBX.
    const char* const pszRel = "JP/00100020.TBX";
    vPutFuzzFile(pszRel, data, size);
    vPutFuzzFile("JP/1101.JP", data, size);
    vFuzzReached();
    C_TABLE_FILE_JP t(0);
    std::vector<T_JpTableRecord> v(3);
    T_ResultArray a = T_ResultArray::tOf(v);
    const int n = t.iReadResultFile("00100020.TBX", a);
    vCheckJpRows(v, n);
    std::fill(v.begin(), v.end(), T_JpTableRecord{});
    const int m = t.iGetResults(16, 32, a);
    vCheckJpRows(v, m);
    if (m != (n > 0 ? n : 3)) std::abort();
    // Another range: computed from the day file whatever it holds.
    std::fill(v.begin(), v.end(), T_JpTableRecord{});
    const int k = t.iGetResults(-32768, 32767, a);
    vCheckJpRows(v, k);
    if (k != 3) std::abort();
    return 0;
}
