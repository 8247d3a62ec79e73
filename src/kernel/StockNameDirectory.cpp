/*
 * Keeps one process-wide pointer to the current name view and hands out a reference to it, or to a
 * built-in view that finds nothing, so callers need no null check. The pointer is not owned: an
 * installed view must outlive every reference taken from it, even after being replaced.
 */
#include "kernel/StockNameDirectory.h"

#include "foundation/BugOut.h"

#include <atomic>

namespace N_ApKernel {

namespace {

class C_NoNameDirectory : public I_StockNameDirectory {
public:
    bool bLoaded() override {
        // exchange returns the earlier value, so just one caller traces even when several threads
        // ask at once.
        if (!m_bTraced.exchange(true)) iBugOut(0, "stock name directory not attached: locators find no rows");
        return false;
    }
    int32_t iGetKindRange(int32_t, int32_t* pFirst) override {
        // Set even for an empty range, so the caller never reads an unset index.
        if (pFirst) *pFirst = 0;
        return 0;
    }
    int32_t iRecordCount() override { return 0; }
    int32_t iFindRecord(int32_t, uint16_t) override { return -1; }
    bool bGetRecord(int32_t, T_NameEntry&) override { return false; }
    bool bGetByKindRow(int32_t, int32_t, T_NameEntry&) override { return false; }
    bool bGetOldByKindRow(int32_t, int32_t, T_NameEntry&) override { return false; }
    int32_t iGetRedirectedRecord(int32_t) override { return -1; }
    std::string sCodeByKindRow(int32_t, int32_t) override { return {}; }
    std::string sNameByKindRow(int32_t, int32_t) override { return {}; }
    bool bFindByCode(const std::string&, T_NameEntry&) override { return false; }
    bool bOldKind7RefersTo(int32_t, uint16_t) override { return false; }
    bool bCodeTableText(int32_t, uint16_t, std::string&) override { return false; }

private:
    std::atomic<bool> m_bTraced{false};
};

C_NoNameDirectory g_noDirectory;
std::atomic<I_StockNameDirectory*> g_pDirectory{nullptr};

}  // namespace

// The release store pairs with the acquire load below: a reader that sees the pointer also sees
// the view's prior setup.
void vSetStockNameDirectory(I_StockNameDirectory* p) { g_pDirectory.store(p, std::memory_order_release); }

I_StockNameDirectory& rStockNameDirectory() {
    I_StockNameDirectory* p = g_pDirectory.load(std::memory_order_acquire);
    return p ? *p : g_noDirectory;
}

}  // namespace N_ApKernel
