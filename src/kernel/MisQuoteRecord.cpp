/*
 * Keeps futures records by key, each with its own table of option records. A second map leads from
 * a record's address back to its owner, so option calls need the very record pFind returned; a
 * copy or an option record is not found.
 */
#include "kernel/MisQuoteRecord.h"

T_MisQuoteRecord* C_MisQuoteStore::pFind(uint32_t dwKey) {
    auto it = m_mFutures.find(dwKey);
    return it == m_mFutures.end() ? nullptr : &it->second->tRecord;
}

bool C_MisQuoteStore::bAdd(uint32_t dwKey) {
    // A new key yields a null pointer here, so adding a key twice keeps the first record and its
    // values.
    auto& p = m_mFutures[dwKey];
    if (!p) {
        p = std::make_unique<T_Future>();
        m_mByRecord[&p->tRecord] = p.get();
    }
    return true;
}

T_MisQuoteRecord* C_MisQuoteStore::pFindOption(T_MisQuoteRecord& rFuture, int32_t iStrike, uint8_t byCallPut,
                                               bool bAdd, bool& bCreated) {
    bCreated = false;
    auto itF = m_mByRecord.find(&rFuture);
    if (itF != m_mByRecord.end()) {
        T_Future* f = itF->second;
        auto& p = f->mOptions[{iStrike, byCallPut}];
        if (!p) {
            if (!bAdd) {
                // The lookup has already inserted a null entry; left there, it would be
                // dereferenced by vResetOptions.
                f->mOptions.erase({iStrike, byCallPut});
                return nullptr;
            }
            p = std::make_unique<T_MisQuoteRecord>();
            bCreated = true;
        }
        return p.get();
    }
    return nullptr;
}

void C_MisQuoteStore::vResetOptions(T_MisQuoteRecord& rFuture) {
    auto itF = m_mByRecord.find(&rFuture);
    if (itF == m_mByRecord.end()) return;
    for (auto& [series, p] : itF->second->mOptions)
        if (series != std::make_pair(int32_t{1}, uint8_t{'C'})) vResetMisRecordDay(*p);
}

void vResetMisRecordDay(T_MisQuoteRecord& r) {
    for (int32_t i = MF_OPEN; i <= MF_OPEN_INTEREST; ++i) r.ai[static_cast<size_t>(i)] = 0;
    // MF_TRIAL_END equals MF_PREV_REFERENCE, so the bound must stay exclusive.
    for (int32_t i = MF_TRIAL_VALUE; i < MF_TRIAL_END; ++i) r.ai[static_cast<size_t>(i)] = 0;
    r.byInOut = 0;
    r.wTickCounter = 0;
    r.dwTradeSequence = 0;
    r.wDayCounter = 0;
    r.iOrderCount = 0;
    r.byOrderUpdated = 0;
}
