/*
 * Lookups scan one vector of records in the order they were added, and a record's number is its
 * position there. Rows within a kind are turned into record numbers by adding the row to the first
 * position of that kind. Old-kind rows, redirections and code texts live in separate maps that a
 * test fills directly. The constructor installs the object both as the name directory and as the
 * old-kind counter, and the destructor sets both back to null.
 */
#pragma once
// A small stock name table behind the locators' name-table view: records in
// kind runs, index rows after the kind-0/1 runs, redirections and kind-7
// references, with the old-kind counts that go with it. Installs itself
// for the life of the object.
#include "foundation/StockInfoKeys.h"
#include "kernel/StockNameDirectory.h"

#include <map>
#include <string>
#include <vector>

class C_FakeNameDirectory : public N_ApKernel::I_StockNameDirectory, public I_OldKindCounter {
public:
    using T_Entry = N_ApKernel::T_NameEntry;

    C_FakeNameDirectory() {
        N_ApKernel::vSetStockNameDirectory(this);
        vSetOldKindCounter(this);
    }
    ~C_FakeNameDirectory() override {
        N_ApKernel::vSetStockNameDirectory(nullptr);
        vSetOldKindCounter(nullptr);
    }
    // Appends a record; records of one kind must be added together.
    void vAdd(uint8_t byKind, uint16_t wCode, const char* pszCode, const char* pszName, uint8_t byDecimals = 0,
              uint8_t byLinkKind = 0, uint16_t wLinkCode = 0) {
        m_vRecords.push_back({byKind, wCode, pszCode, pszName, byDecimals, byLinkKind, wLinkCode});
    }

    bool bLoaded() override { return m_bLoaded; }
    int32_t iGetKindRange(int32_t iKind, int32_t* pFirst) override {
        // Gives the count and, through pFirst, the first position, or -1 if the kind is absent.
        // With kinds 0, 0, 1, 1, 1, kind 1 gives first 2 and count 3. The scan would also count
        // split runs: with kinds 0, 1, 0, row 1 of kind 0 would land on the kind-1 record.
        int32_t iFirst = -1, iCount = 0;
        for (size_t i = 0; i < m_vRecords.size(); ++i)
            if (m_vRecords[i].byKind == iKind) {
                if (iFirst < 0) iFirst = int32_t(i);
                ++iCount;
            }
        if (pFirst) *pFirst = iFirst;
        return iCount;
    }
    int32_t iRecordCount() override { return int32_t(m_vRecords.size()); }
    int32_t iFindRecord(int32_t iKind, uint16_t wCode) override {
        // Counts misses as well as hits, so a test can tell how often callers searched.
        ++m_iFinds;
        for (size_t i = 0; i < m_vRecords.size(); ++i)
            if (m_vRecords[i].byKind == iKind && m_vRecords[i].wCode == wCode) return int32_t(i);
        return -1;
    }
    bool bGetRecord(int32_t i, T_Entry& e) override {
        if (i < 0 || i >= iRecordCount()) return false;
        e = m_vRecords[size_t(i)];
        return true;
    }
    bool bGetByKindRow(int32_t iKind, int32_t iRow, T_Entry& e) override {
        int32_t iFirst = 0;
        const int32_t n = iGetKindRange(iKind, &iFirst);
        // An absent kind has n of 0, so the row check fails before the -1 in iFirst is used.
        return iRow >= 0 && iRow < n && bGetRecord(iFirst + iRow, e);
    }
    bool bGetOldByKindRow(int32_t iKind, int32_t iRow, T_Entry& e) override {
        auto it = m_mOld.find(iKind);
        if (it == m_mOld.end() || iRow < 0 || iRow >= int32_t(it->second.size())) return false;
        e = it->second[size_t(iRow)];
        return true;
    }
    int32_t iGetRedirectedRecord(int32_t i) override {
        // The target is returned as stored, without a check that such a record exists; -1 means no
        // redirection.
        auto it = m_mRedirect.find(i);
        return it == m_mRedirect.end() ? -1 : it->second;
    }
    std::string sCodeByKindRow(int32_t iKind, int32_t iRow) override {
        T_Entry e;
        return bGetByKindRow(iKind, iRow, e) ? e.sCode : std::string();
    }
    std::string sNameByKindRow(int32_t iKind, int32_t iRow) override {
        T_Entry e;
        return bGetByKindRow(iKind, iRow, e) ? e.sName : std::string();
    }
    bool bFindByCode(const std::string& s, T_Entry& e) override {
        // With duplicate codes the earliest added record wins, whatever its kind.
        for (const T_Entry& r : m_vRecords)
            if (r.sCode == s) {
                e = r;
                return true;
            }
        return false;
    }
    bool bOldKind7RefersTo(int32_t iKind, uint16_t wCode) override {
        // Indexing may add an empty kind-7 list, which changes no other answer, since a missing
        // list and an empty one both count as 0 rows.
        for (const T_Entry& r : m_mOld[7])
            if (r.byLinkKind == iKind && r.wLinkCode == wCode) return true;
        return false;
    }
    bool bCodeTableText(int32_t iKind, uint16_t wCode, std::string& s) override {
        auto it = m_mCodeTable.find({iKind, wCode});
        if (it == m_mCodeTable.end()) return false;
        s = it->second;
        return true;
    }
    int32_t iGetOldKindCount(int32_t iKind) override {
        // With three records of kind 2 and five old rows of kind 2, the answer is 5 before loading
        // and 3 after.
        if (!m_bLoaded) {
            auto it = m_mOld.find(iKind);
            return it == m_mOld.end() ? 0 : int32_t(it->second.size());
        }
        return iGetKindRange(iKind, nullptr);
    }

    // Affects bLoaded and the old-kind count; the record lookups answer the same either way.
    bool m_bLoaded = true;
    std::vector<T_Entry> m_vRecords;
    std::map<int32_t, std::vector<T_Entry>> m_mOld;
    std::map<int32_t, int32_t> m_mRedirect;
    std::map<std::pair<int32_t, uint16_t>, std::string> m_mCodeTable;
    int m_iFinds = 0;
};
