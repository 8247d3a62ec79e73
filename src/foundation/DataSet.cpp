/*
 * Keeps tables in a map by name and turns the whole set into a marked byte stream and back.
 * Reading clears the set, then takes marker, set name, table count, table blocks and end marker in
 * the order the writer put them. The set has no lock of its own; the tables lock themselves while
 * they are written or read.
 */
#include "foundation/DataSet.h"

#include <istream>
#include <ostream>

#include "foundation/DataSetStream.h"
#include "foundation/DataSetTableBody.h"

C_DataSet::C_DataSet(const C_DataSet& other) : m_sName(other.m_sName), m_mTables(other.m_mTables) {}

C_DataSet& C_DataSet::operator=(const C_DataSet& other) {
    // Without this test vClear would empty the source before it is copied.
    if (&other == this) return *this;
    vClear();
    m_sName = other.m_sName;
    m_mTables = other.m_mTables;
    return *this;
}

C_DataSet::~C_DataSet() = default;

// Map nodes do not move, so the pointer outlasts later insertions and ends when this table is
// removed or the set is cleared.
C_DataSetTable* C_DataSet::pTable(const std::string& sName) {
    auto it = m_mTables.find(sName);
    if (it == m_mTables.end()) it = m_mTables.emplace(sName, C_DataSetTable(sName)).first;
    return &it->second;
}

C_DataSetTable* C_DataSet::pFindTable(const std::string& sName) {
    auto it = m_mTables.find(sName);
    return it == m_mTables.end() ? nullptr : &it->second;
}

const C_DataSetTable* C_DataSet::pFindTable(const std::string& sName) const {
    auto it = m_mTables.find(sName);
    return it == m_mTables.end() ? nullptr : &it->second;
}

bool C_DataSet::bHasTable(const std::string& sName) const { return m_mTables.count(sName) != 0; }

// The key is the name at this moment; renaming the table afterwards does not move its entry.
bool C_DataSet::bAddTable(const C_DataSetTable& tTable) {
    return m_mTables.emplace(tTable.sGetName(), tTable).second;
}

bool C_DataSet::bRemoveTable(const std::string& sName) { return m_mTables.erase(sName) != 0; }

void C_DataSet::vGetTableNames(std::vector<std::string>& vNames) const {
    vNames.clear();
    for (const auto& [sName, t] : m_mTables) vNames.push_back(sName);
}

void C_DataSet::vClear() {
    for (auto& [sName, t] : m_mTables)
        if (t.pBody()) t.pBody()->vClear();
    m_mTables.clear();
    m_sName.clear();
}

std::ostream& C_DataSet::vWrite(std::ostream& s) const {
    if (!s.good()) return s;
    vWritePackedString(s, "dsb");
    vWritePackedString(s, m_sName);
    WriteCompactUInt(s, static_cast<uint32_t>(m_mTables.size()));
    for (const auto& [sName, t] : m_mTables) {
        if (!s.good()) break;
        t.vWrite(s);
    }
    vWritePackedString(s, "dse");
    return s;
}

std::istream& C_DataSet::vRead(std::istream& s) {
    vClear();
    if (!s.good()) return s;
    std::string sMarker;
    vReadPackedString(s, sMarker);
    if (!s.good() || sMarker != "dsb") {
        s.setstate(std::ios::badbit);
        return s;
    }
    int32_t iTables = 0;
    vReadPackedString(s, m_sName);
    ReadCompactInt(s, iTables);
    if (!s.good()) return s;
    // The count is written unsigned but read signed, so a pattern of 0x80000000 or more arrives
    // negative and is refused here.
    if (iTables < 0) {
        s.setstate(std::ios::badbit);
        return s;
    }
    for (int32_t i = 0; i < iTables; ++i) {
        // A fresh table per turn keeps a half-read one out of the set.
        C_DataSetTable t;
        t.vRead(s);
        if (!s.good()) return s;
        bAddTable(t);
    }
    vReadPackedString(s, sMarker);
    if (!s.good() || sMarker != "dse") s.setstate(std::ios::badbit);
    return s;
}
