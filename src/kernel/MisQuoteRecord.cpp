#include "kernel/MisQuoteRecord.h"

T_MisQuoteRecord* C_MisQuoteStore::pFind(uint32_t dwKey) {
    auto it = m_mFutures.find(dwKey);
    return it == m_mFutures.end() ? nullptr : &it->second->tRecord;
}

bool C_MisQuoteStore::bAdd(uint32_t dwKey) {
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
