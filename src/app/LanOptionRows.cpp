/*
 * Answers a LAN data server's option-row requests from the option quote store, one function
 * counting a list's rows and the other copying out a single row. Both hold the store's lock from
 * finding the series until they are done with it.
 */
#include "app/LanOptionRows.h"

#include "decode/OptionQuoteStore.h"
#include "feed/LanLink.h"
#include "feed/LanRequest.h"

#include <cstring>
#include <mutex>

namespace {

const std::deque<T_OptionQuote>* pRows(const T_OptionSeries& s, int iList) {
    // Other list numbers give null, which the callers treat like an unknown series.
    return iList == 0 ? &s.tCalls.dqQuotes : iList == 1 ? &s.tPuts.dqQuotes : nullptr;
}

int iRowCount(const uint8_t* pbySeries, int iList) {
    C_OptionQuoteStore* p = pGetOptionStore();
    // -1 means there is no store; an unknown series or list counts 0 rows.
    if (!p) return -1;
    std::lock_guard<std::recursive_mutex> hold(p->rLock());
    const T_OptionSeries* s = p->pFindSeries(pbySeries);
    const std::deque<T_OptionQuote>* dq = s ? pRows(*s, iList) : nullptr;
    return dq ? static_cast<int>(dq->size()) : 0;
}

bool bRow(const uint8_t* pbySeries, int iList, int iIndex, uint8_t* pbyRow) {
    C_OptionQuoteStore* p = pGetOptionStore();
    if (!p || !pbyRow) return false;
    std::lock_guard<std::recursive_mutex> hold(p->rLock());
    const T_OptionSeries* s = p->pFindSeries(pbySeries);
    const std::deque<T_OptionQuote>* dq = s ? pRows(*s, iList) : nullptr;
    if (!dq || iIndex < 0 || static_cast<size_t>(iIndex) >= dq->size()) return false;
    // Copied under the lock; pbyRow needs room for a whole T_OptionQuote.
    std::memcpy(pbyRow, &(*dq)[static_cast<size_t>(iIndex)], sizeof(T_OptionQuote));
    return true;
}

}  // namespace

void vAttachLanOptionRows(bool bAttach) {
    static_assert(sizeof(T_OptionQuote) == kOptionRowReply - 10, "a reply row is one option quote");
    T_LanRequestServices& t = rLanRequestServices();
    t.fnOptionRowCount = bAttach ? iRowCount : decltype(t.fnOptionRowCount){};
    t.fnOptionRow = bAttach ? bRow : decltype(t.fnOptionRow){};
}
