/*
 * Keeps one in-memory table of float shares, whose rows follow the order of the name tables, and
 * answers lookups by stock code from it. Loading fills the codes, lays the saved file over them,
 * estimates what the file does not give and writes the table back when anything was estimated. The
 * table and its loaded flag share one mutex, and lookups return 0 until a load has finished.
 */
#include "broker/FloatShares.h"

#include "decode/StockNameLookup.h"
#include "display/KeyFilter.h"
#include "display/MessageBoxes.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/LittleEndian.h"
#include "foundation/StockInfoKeys.h"
#include "foundation/WholeFile.h"
#include "fundamentals/StockCapitalTable.h"
#include "platform/WinPath.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <new>
#include <strings.h>

namespace {

std::mutex g_mFloat;
std::vector<T_FloatShareRecord> g_vFloat;
bool g_bFloatLoaded = false;

std::string sFloatPath() { return N_Platform::sNativePath(sSystemFile("FLOATSTK.DAT")); }

void vSetShares(T_FloatShareRecord& r, int32_t l) {
    N_LittleEndian::vPutI32(r.abShares, 0, l);
}

int32_t lEstimate(const T_FloatShareRecord& r) {
    // Dividing first drops the last digit and keeps the product inside 32 bits: a capital of
    // 1234567 gives 123456 * 7 = 864192.
    const uint32_t dwCapital = static_cast<uint32_t>(N_Fundamentals::iGetStockCapital(r.szCode));
    return static_cast<int32_t>((dwCapital / 10) * 7);
}

void vFillCodes(std::vector<T_FloatShareRecord>& v) {
    size_t k = 0;
    for (int32_t iKind = 0; iKind <= 1; ++iKind) {
        const int32_t n = iGetOldKindCount(iKind);
        for (int32_t i = 0; i < n && k < v.size(); ++i, ++k) {
            const char* p = pGetStockCodeByKindRow(iKind, i);
            // The whole field is cleared because bMergeFloatShareFile compares six bytes,
            // including those after the terminator; copying at most five characters leaves the
            // last one zero.
            std::memset(v[k].szCode, 0, sizeof v[k].szCode);
            if (p) std::strncpy(v[k].szCode, p, 5);
        }
    }
}

// The caller must hold g_mFloat; std::mutex is not recursive and must not be locked a second time
// here.
bool bSaveLocked(int iCount) {
    if (!g_bFloatLoaded) return false;
    const std::string sPath = sFloatPath();
    std::FILE* f = std::fopen(sPath.c_str(), "wb");
    if (!f) return false;
    // A negative count becomes 0 and a large one stops at the table's size; 0 leaves an empty file
    // and counts as success.
    const size_t n = std::min(static_cast<size_t>(std::max(iCount, 0)), g_vFloat.size());
    const size_t w = n ? std::fwrite(g_vFloat.data(), sizeof(T_FloatShareRecord), n, f) : 0;
    // Buffered bytes may reach the disk only at fclose, so its result decides success as much as
    // the write count does.
    const bool bClosed = std::fclose(f) == 0;
    if (w < n || !bClosed) {
        std::remove(sPath.c_str());
        return false;
    }
    return true;
}

}  // namespace

int32_t lFloatRecordShares(const T_FloatShareRecord& r) {
    return N_LittleEndian::i32(r.abShares);
}

bool bMergeFloatShareFile(std::vector<T_FloatShareRecord>& vTable, const std::string& sBytes, bool& bIncomplete) {
    bIncomplete = false;
    if (sBytes.empty() || sBytes.size() % sizeof(T_FloatShareRecord) != 0) return false;
    const size_t n = sBytes.size() / sizeof(T_FloatShareRecord);
    std::vector<T_FloatShareRecord> vFile(n);
    std::memcpy(vFile.data(), sBytes.data(), sBytes.size());
    for (T_FloatShareRecord& r : vTable) {
        bool bFound = false;
        for (const T_FloatShareRecord& f : vFile)
            if (std::memcmp(f.szCode, r.szCode, sizeof r.szCode) == 0) {
                std::memcpy(r.abShares, f.abShares, 4);
                bFound = true;
                break;
            }
        if (!bFound) {
            vSetShares(r, lEstimate(r));
            bIncomplete = true;
        }
    }
    return true;
}

// Re-estimates the rows already there; the table's size, the loaded flag and the file stay as they
// are.
void vEstimateFloatShares() {
    std::lock_guard<std::mutex> g(g_mFloat);
    vFillCodes(g_vFloat);
    for (T_FloatShareRecord& r : g_vFloat) vSetShares(r, lEstimate(r));
}

// The codes and the file's values are prepared in a local vector, so the lock covers the swap, a
// full estimate and the save, but not the file read.
bool bLoadFloatShares() {
    std::vector<T_FloatShareRecord> v;
    const int32_t n = std::max(iGetOldKindCount(0), 0) + std::max(iGetOldKindCount(1), 0);
    try {
        v.assign(static_cast<size_t>(n), T_FloatShareRecord{});
    } catch (const std::bad_alloc&) {
        {
            std::lock_guard<std::mutex> g(g_mFloat);
            g_vFloat.clear();
            g_bFloatLoaded = false;
        }
        vShowErrorMessage(1, "", 0);
        iWaitKey();
        return false;
    }
    vFillCodes(v);
    std::string sBytes;
    eReadWholeNative(sFloatPath(), sBytes);
    bool bIncomplete = false;
    const bool bUsable = bMergeFloatShareFile(v, sBytes, bIncomplete);
    std::lock_guard<std::mutex> g(g_mFloat);
    g_vFloat = std::move(v);
    g_bFloatLoaded = true;
    if (!bUsable) {
        if (!sBytes.empty()) iBugOut(0, "[券商進出] FLOATSTK.DAT damaged (%zu bytes): estimated again", sBytes.size());
        for (T_FloatShareRecord& r : g_vFloat) vSetShares(r, lEstimate(r));
        bSaveLocked(static_cast<int>(g_vFloat.size()));
    } else if (bIncomplete) {
        bSaveLocked(static_cast<int>(g_vFloat.size()));
    }
    return true;
}

bool bFloatSharesLoaded() {
    std::lock_guard<std::mutex> g(g_mFloat);
    return g_bFloatLoaded;
}

int iGetFloatShares(const char* pszStockCode) {
    if (!pszStockCode || !*pszStockCode) return 0;
    if (iGetOldKindCount(0) + iGetOldKindCount(1) <= 0) return 0;
    std::lock_guard<std::mutex> g(g_mFloat);
    if (!g_bFloatLoaded) return 0;
    for (const T_FloatShareRecord& r : g_vFloat) {
        char sz[7] = {};
        // The seventh byte stays zero, so the text ends even when a code fills its six bytes.
        std::memcpy(sz, r.szCode, sizeof r.szCode);
        if (strcasecmp(sz, pszStockCode) == 0) return lFloatRecordShares(r);
    }
    return 0;
}

bool bSaveFloatShares(int iCount) {
    std::lock_guard<std::mutex> g(g_mFloat);
    return bSaveLocked(iCount);
}

void vFreeFloatShares() {
    std::lock_guard<std::mutex> g(g_mFloat);
    g_vFloat.clear();
    g_bFloatLoaded = false;
}
