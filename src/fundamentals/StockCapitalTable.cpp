/*
 * Keeps the figures in one process-wide list behind a recursive lock, with an atomic ready mark
 * beside it. A batch of vSetStockCapital calls, each dropping the mark, ends with
 * vSetStockCapitalReady; until then iGetStockCapital answers 0 whatever the list holds.
 */
#include "fundamentals/StockCapitalTable.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace N_Fundamentals {

namespace {

struct T_StockCapitalTable {
    std::recursive_mutex lock;
    std::vector<T_StockCapitalEntry> vEntries;
    std::atomic<bool> bReady{false};
};

T_StockCapitalTable& rTable() {
    static T_StockCapitalTable t;
    return t;
}

// Under the table's lock: the entry of exactly this id (same text, same length).
std::vector<T_StockCapitalEntry>::iterator pFindStockCapital(std::vector<T_StockCapitalEntry>& v,
                                                             const std::string& sId) {
    // A linear scan that gives end() for an unknown id. The iterator holds only while the caller
    // keeps the lock, since an insertion can move the entries.
    auto it = v.begin();
    while (it != v.end() && it->sId != sId) ++it;
    return it;
}

}  // namespace

void vInitStockCapitalTable() {
    T_StockCapitalTable& t = rTable();
    std::lock_guard<std::recursive_mutex> h(t.lock);
    t.vEntries.clear();
    t.bReady = false;
}

void vFreeStockCapitalTable() {
    T_StockCapitalTable& t = rTable();
    std::lock_guard<std::recursive_mutex> h(t.lock);
    t.bReady = false;
    // clear() would keep the buffer; swapping with an empty temporary gives the memory back.
    std::vector<T_StockCapitalEntry>().swap(t.vEntries);
}

int32_t iGetStockCapital(const std::string& sId) {
    T_StockCapitalTable& t = rTable();
    if (!t.bReady.load()) return 0;
    std::lock_guard<std::recursive_mutex> h(t.lock);
    auto it = pFindStockCapital(t.vEntries, sId);
    return it == t.vEntries.end() ? 0 : it->lCapital;
}

void vSetStockCapital(const std::string& sId, int32_t lCapital) {
    T_StockCapitalTable& t = rTable();
    // Dropped before waiting for the lock, so that new readers turn back with 0 instead of
    // queueing behind the write.
    t.bReady = false;
    std::lock_guard<std::recursive_mutex> h(t.lock);
    auto it = pFindStockCapital(t.vEntries, sId);
    if (it == t.vEntries.end())
        t.vEntries.push_back({sId, lCapital});
    else
        it->lCapital = lCapital;
}

void vSetStockCapitalReady() { rTable().bReady = true; }

bool bStockCapitalTableEmpty() {
    T_StockCapitalTable& t = rTable();
    std::lock_guard<std::recursive_mutex> h(t.lock);
    return t.vEntries.empty();
}

}  // namespace N_Fundamentals
