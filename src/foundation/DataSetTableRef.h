#pragma once
// The table-level view through which columns are added and counted. Made
// from a null table (a missing one), every query answers 0, "" or false.
#include <string>

class C_DataSetTable;
class C_DataSetTableBody;

class C_DataSetTableRef {
public:
    explicit C_DataSetTableRef(C_DataSetTable* pTable) : m_pTable(pTable) {}
    virtual ~C_DataSetTableRef() = default;

    // Each adder writes its start value into every row and the default row,
    // and answers false, changing nothing, when the name is taken. There is
    // no UINT8 adder: such columns come only from a stream.
    bool bAddInt8Column(const std::string& sName);
    bool bAddInt16Column(const std::string& sName);
    bool bAddUInt16Column(const std::string& sName);
    bool bAddInt32Column(const std::string& sName);
    bool bAddUInt32Column(const std::string& sName);
    bool bAddDoubleColumn(const std::string& sName, double dValue);
    bool bAddStringColumn(const std::string& sName, const std::string& sText);
    bool bAddBinaryColumn(const std::string& sName);

    int iColumnCount() const;
    int iRowCount() const;
    int iColumnType(const std::string& sName) const;
    std::string sColumnName(int iIndex, const std::string& sDefault = "") const;

private:
    C_DataSetTableBody* pBody() const;
    bool bAddFixed(const std::string& sName, int iType, const void* pValue, int iWidth);

    C_DataSetTable* m_pTable;
};
