#pragma once
// The general container for settings and small stores: a named set of named
// tables, kept in the byte order of their names. Its binary form is the
// "dsb" ... "dse" stream.
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "foundation/DataSetTable.h"

class C_DataSet {
public:
    C_DataSet() = default;
    C_DataSet(const C_DataSet& other);
    C_DataSet& operator=(const C_DataSet& other);
    virtual ~C_DataSet();

    const std::string& sGetName() const { return m_sName; }
    void vSetName(const std::string& sName) { m_sName = sName; }

    // The named table, inserted empty (its own name set) when missing.
    C_DataSetTable* pTable(const std::string& sName);
    C_DataSetTable* pFindTable(const std::string& sName);
    const C_DataSetTable* pFindTable(const std::string& sName) const;
    bool bHasTable(const std::string& sName) const;
    // Inserts a copy under the table's own name; false when that name is taken.
    bool bAddTable(const C_DataSetTable& tTable);
    bool bRemoveTable(const std::string& sName);
    void vGetTableNames(std::vector<std::string>& vNames) const;
    int iTableCount() const { return static_cast<int>(m_mTables.size()); }
    void vClear();

    // After a failed read the set keeps the tables read completely before
    // the failure; the stream's state tells the caller.
    std::ostream& vWrite(std::ostream& s) const;
    std::istream& vRead(std::istream& s);

private:
    std::string m_sName;
    std::map<std::string, C_DataSetTable> m_mTables;
};
