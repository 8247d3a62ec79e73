#pragma once
// One table of a data set: a handle that owns its body. Copying a handle
// copies the whole table; two handles never share a body.
#include <iosfwd>
#include <memory>
#include <string>

class C_DataSetRow;
class C_DataSetTableBody;

class C_DataSetTable {
public:
    C_DataSetTable();
    explicit C_DataSetTable(const std::string& sName);
    C_DataSetTable(const C_DataSetTable& other);
    C_DataSetTable& operator=(const C_DataSetTable& other);
    virtual ~C_DataSetTable();

    void vSetName(const std::string& sName);
    std::string sGetName(const std::string& sDefault = "") const;

    // A cursor on the first row, at its end when there is none.
    C_DataSetRow tBegin();

    // The table block "tb" ... "te"; both hold the table lock throughout.
    std::ostream& vWrite(std::ostream& s) const;
    std::istream& vRead(std::istream& s);

    bool bHasBody() const { return m_bHasBody; }
    C_DataSetTableBody* pBody() { return m_pBody.get(); }
    const C_DataSetTableBody* pBody() const { return m_pBody.get(); }

private:
    std::unique_ptr<C_DataSetTableBody> m_pBody;
    bool m_bHasBody = false;
};
