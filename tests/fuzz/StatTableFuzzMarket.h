/*
 * Builds a small, fixed market in process-wide state so that the statistics code has names to look
 * up without real data files. C_Names answers directory and count queries by arithmetic on the
 * row, while bSetUp writes the same stocks into a name table image and installs it. Both draw on
 * kCodes, and both pair row i of kind 0 with code word i + 1, so a stock found through one is the
 * same stock in the other. bSetUp has to run before code that reads the directory, the counts or
 * the table.
 */
#pragma once
// The statistics tables' fuzz targets share one market: three listed
// stocks, code words 1 to 3, in the name directory, the old-kind counts and
// an installed name table, with the reads' 10 ms yields passing at once
// and the sector index map loaded.
// Included by one target's source each (its own program).
#include "display/InputQueue.h"
#include "decode/NameTableWriter.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "foundation/StockInfoKeys.h"
#include "kernel/StockNameDirectory.h"

#include "FuzzKindIndex.h"
#include "FuzzSupport.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Three listed stocks, code words 1 to 3.
const char* const kCodes[] = {"1101", "1102", "1103"};

// One object stands behind both interfaces, so the directory and the old-kind counts agree: three
// rows in kind 0, none in other kinds.
class C_Names : public N_ApKernel::I_StockNameDirectory, public I_OldKindCounter {
public:
    bool bLoaded() override { return true; }
    int32_t iGetKindRange(int32_t iKind, int32_t* pFirst) override {
        if (pFirst) *pFirst = 0;
        return iKind == 0 ? 3 : 0;
    }
    int32_t iRecordCount() override { return 3; }
    // Inverse of bGetRecord: code word 3 gives record 2, and code word 0 or 4 gives -1.
    int32_t iFindRecord(int32_t iKind, uint16_t wCode) override {
        return iKind == 0 && wCode >= 1 && wCode <= 3 ? wCode - 1 : -1;
    }
    bool bGetRecord(int32_t i, N_ApKernel::T_NameEntry& e) override {
        if (i < 0 || i >= 3) return false;
        // Clears what the caller's entry held before, so fields not set below have their defaults.
        e = N_ApKernel::T_NameEntry{};
        e.byKind = 0;
        e.wCode = static_cast<uint16_t>(i + 1);
        e.sCode = kCodes[i];
        e.sName = kCodes[i];
        return true;
    }
    bool bGetByKindRow(int32_t iKind, int32_t iRow, N_ApKernel::T_NameEntry& e) override {
        // The row needs no check here, as bGetRecord refuses one outside 0 to 2.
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
    // Static, because the setters below are handed these objects' addresses and the objects must
    // outlive this call.
    static C_Names names;
    static C_NoWaitHost host;
    N_ApKernel::vSetStockNameDirectory(&names);
    vSetOldKindCounter(&names);
    vSetInputHost(&host);
    vFuzzLoadKindIndexOnce();
    C_NameTableWriter w;
    w.vAddHeader({0, 0, 1, 0, -1, -1, 0, 0});
    std::vector<T_StockNameRecord> v;
    // Code words must stay i + 1 to match C_Names.
    for (int i = 0; i < 3; ++i)
        v.push_back(C_NameTableWriter::tStock(0, static_cast<uint16_t>(i + 1), kCodes[i], kCodes[i]));
    w.vAddStocks(v);
    w.vAddCategoryBits({{0}, {0}, {0}}, 4);
    w.vAddCategories({C_NameTableWriter::tCategory(0, "K0", "K0", "0")});
    const std::vector<uint8_t> a = w.aImage();
    auto p = std::make_unique<C_StockNameTable>();
    vFuzzRequire(p->bLoadImage(a.data(), int64_t(a.size()), 8), "name table");
    // release() gives up ownership here, so the installed table is not destroyed when bSetUp
    // returns.
    vInstallStockNameTable(p.release());
    return true;
}

}  // namespace
