#pragma once
// One cell: a table, a column and a row, with typed getters and setters.
// A setter stores only when the column has the matching type and the row
// exists; a getter answers the type's empty value otherwise. Signed and
// unsigned columns of one width share the storage and both accessors.
#include <cstdint>
#include <string>
#include <vector>

class C_DataSetTable;
class C_DataSetTableBody;
struct T_DataSetColumn;

class C_DataSetCell {
public:
    C_DataSetCell() = default;
    // iColumn -1 gives the empty column descriptor.
    C_DataSetCell(C_DataSetTable* pTable, int iColumn, int iRow);
    virtual ~C_DataSetCell() = default;

    const T_DataSetColumn& rColumn() const;
    int iRow() const { return m_iRow; }

    void vSetInt8(int iValue);
    void vSetInt16(int iValue);
    void vSetInt32(int32_t iValue);
    void vSetDouble(double dValue);
    void vSetString(const std::string& sText);
    // Length 0 stores an empty vector; a null pointer only resizes, keeping
    // the first bytes and filling new ones with 0.
    void vSetBinary(const void* pBytes, int iLength);

    int8_t iGetInt8() const;
    int16_t iGetInt16() const;
    int32_t lGetInt32() const;
    double dGetDouble() const;
    std::string sGetString() const;
    // Null with length 0 for an empty value; a static empty text for a cell
    // that is not BINARY. Valid until the table changes.
    const uint8_t* pGetBinary(int& iLength) const;
    const uint8_t* pGetBinaryData() const;
    int iGetBinarySize() const;

private:
    C_DataSetTableBody* pBody() const;
    void vSetFixed(int iTypeA, int iTypeB, const void* p, int iWidth);
    bool bGetFixed(int iTypeA, int iTypeB, void* p, int iWidth) const;

    C_DataSetTable* m_pTable = nullptr;
    int m_iColumn = -1;
    int m_iRow = -1;
};

// Copies a BINARY cell's bytes into v (empty for any other cell).
void vCellToBytes(const C_DataSetCell& tCell, std::vector<uint8_t>& v);
// Assigns the bytes to v; false, with v unchanged, for null or length 0.
bool bAssignBytes(std::vector<uint8_t>& v, const void* pBytes, int iLength);
