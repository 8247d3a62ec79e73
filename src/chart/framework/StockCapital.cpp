/*
 * Keeps the installed capital source in an atomic pointer it never frees and forwards lookups to
 * it.
 */
#include "chart/framework/StockCapital.h"

#include <atomic>

namespace {
std::atomic<I_StockCapitalSource*> g_pCapital{nullptr};
}

void vSetStockCapitalSource(I_StockCapitalSource* p) { g_pCapital = p; }
I_StockCapitalSource* pStockCapitalSource() { return g_pCapital; }
double dStockCapital(const std::string& sCode) {
    // Loaded once, so the null test and the call use the same pointer.
    I_StockCapitalSource* p = g_pCapital;
    return p ? p->dCapital(sCode) : 0;
}
