#pragma once
// A kernel's dynamic commodity table: one C_DyCurStatus per key text, kept
// in insertion order with indexes by key text and numeric id, and its DYCUR
// file ("tb" N record blocks "te", compact integers and strings).
//
// Locks, always in this order: the table's, a record's, a value's. Find and
// add release the table lock before the caller works on the record.
#include "kernel/DyCurStatus.h"

#include <cstdint>
#include <cstdio>
#include <iosfwd>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class C_DyCommodityTable {
public:
    C_DyCommodityTable() = default;
    C_DyCommodityTable(const C_DyCommodityTable&) = delete;
    C_DyCommodityTable& operator=(const C_DyCommodityTable&) = delete;

    C_DyCurStatusPtr oFind(const std::string& sKey) const;
    C_DyCurStatusPtr oFindById(int32_t iNumericId) const;
    // In key-text order; empty when i is out of range.
    C_DyCurStatusPtr oGetAt(int32_t i) const;
    bool bAddOrUpdate(const std::string& sKey, int32_t iReserved, uint8_t byAlive);
    bool bClearFlags();
    bool bClearValues();
    bool bResetValues();
    void vGetNames(std::vector<std::string>& vNames) const;
    void vGetAliveNames(std::vector<std::string>& vNames) const;
    int32_t iCountValid() const;
    int32_t iSize() const;

    // Fills a fresh table with the kind ids of "SKINDIDX.XML" (program
    // path); a file that cannot be loaded changes nothing.
    void vLoadKindIds(const std::string& sFile = "SKINDIDX.XML");
    void vShowAll() const;

    // The alive records to an open file; false without a file or when a
    // block could not be built or written.
    bool bSave(FILE* pFile) const;
    // Replaces the table; a stream left bad is a failed load, and the
    // records read completely before the failure stay.
    void vLoad(std::istream& s);

    // Whole-file forms for the kernels: program paths under the data root.
    // The save replaces the file in one step; the load reports false for a
    // missing, empty or damaged file.
    bool bSaveFile(const std::string& sFile) const;
    bool bLoadFile(const std::string& sFile);

private:
    std::string sBuild() const;  // lock held

    std::vector<C_DyCurStatusPtr> m_vRecords;
    std::map<int32_t, int32_t> m_mByNumericId;
    std::map<std::string, int32_t> m_mByKey;  // byte order
    mutable std::recursive_mutex m_lock;
};
