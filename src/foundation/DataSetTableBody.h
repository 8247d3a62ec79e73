#pragma once
// The contents of one data set table: typed columns, fixed-size values packed
// back to back in byte rows, and per-column stores for texts and byte
// vectors. Rows are only appended; the table is emptied as a whole.
#include <cstdint>
#include <iosfwd>
#include <map>
#include <mutex>
#include <string>
#include <vector>

struct T_DataSetColumn {
    uint8_t byType = 0;
    uint16_t wOffset = 0;       // byte position of the value in every row
    uint16_t wStoreKey = 65535; // index at the time of adding; keys the text or binary store
    std::string sName;
};

// A row of fixed-size values. Its capacity is 16 bits and grows in steps of
// 8 bytes; it never shrinks.
class C_DataSetRowBlock {
public:
    // Largest row width whose rounded capacity still fits 16 bits.
    static constexpr int kMaxWidth = 65528;

    void vGrow(int iBytes);
    int iCapacity() const { return static_cast<int>(m_vBytes.size()); }
    uint8_t* pData() { return m_vBytes.data(); }
    const uint8_t* pData() const { return m_vBytes.data(); }

private:
    std::vector<uint8_t> m_vBytes;
};

class C_DataSetTableBody {
public:
    C_DataSetTableBody() = default;
    virtual ~C_DataSetTableBody() = default;
    C_DataSetTableBody(const C_DataSetTableBody&) = delete;
    C_DataSetTableBody& operator=(const C_DataSetTableBody&) = delete;

    // The table lock: held by every change and, here, by every read too, so
    // that a table one thread fills can be read from another.
    std::recursive_mutex& rLock() const { return m_lock; }

    const std::string& sName() const { return m_sName; }
    void vSetName(const std::string& sName);

    int iFindColumn(const std::string& sName) const;
    const T_DataSetColumn* pColumn(int iIndex) const;
    int iColumnTypeAt(int iIndex) const;
    std::string sColumnNameAt(int iIndex, const std::string& sDefault) const;
    bool bColumnAlive(int iIndex) const;
    int iColumnCount() const;
    int iRowCount() const;
    int iRowWidth() const;

    int iFirstRow() const;
    int iNextRow(int i) const;
    bool bIsRowValid(int i) const;

    // False when the name exists, the type is NONE or the row would grow
    // wider than a row block can hold.
    bool bAddColumn(const std::string& sName, int iType);
    int iAppendRow();
    void vClear();
    void vCopyFrom(const C_DataSetTableBody& other);

    // Value access by column and row (-1 for the default row). Null when the
    // column is of another kind or the row does not exist. The caller holds
    // the lock for as long as it uses the pointer.
    uint8_t* pFixedValue(int iColumn, int iRow);
    const uint8_t* pFixedValue(int iColumn, int iRow) const;
    std::string* pText(int iColumn, int iRow);
    std::vector<uint8_t>* pBinary(int iColumn, int iRow);
    const std::string* pText(int iColumn, int iRow) const;
    const std::vector<uint8_t>* pBinary(int iColumn, int iRow) const;
    // A fixed-size cell of the first row, by position where the column
    // there has the name, else by name; null when the column is not of
    // either type, the position is negative or there is no row.
    uint8_t* pFirstRowCell(int iColumn, const std::string& sName, int iType, int iType2);
    // The default text of a STRING column; null when it has none.
    std::string* pDefaultText(int iColumn);

    // The table block between "tb" and "te": name, counts, column blocks.
    std::ostream& vWriteBody(std::ostream& s) const;
    std::istream& vReadBody(std::istream& s);

    std::ostream& vWriteInt8Column(std::ostream& s, int iColumn) const;
    std::ostream& vWriteInt16Column(std::ostream& s, int iColumn) const;
    std::ostream& vWriteInt32Column(std::ostream& s, int iColumn) const;
    std::ostream& vWriteDoubleColumn(std::ostream& s, int iColumn) const;
    std::ostream& vWriteStringColumn(std::ostream& s, int iColumn) const;
    std::ostream& vWriteBinaryColumn(std::ostream& s, int iColumn) const;
    std::istream& vReadInt8Column(std::istream& s, int iColumn);
    std::istream& vReadInt16Column(std::istream& s, int iColumn);
    std::istream& vReadInt32Column(std::istream& s, int iColumn);
    std::istream& vReadDoubleColumn(std::istream& s, int iColumn);
    std::istream& vReadStringColumn(std::istream& s, int iColumn);
    std::istream& vReadBinaryColumn(std::istream& s, int iColumn);

private:
    std::ostream& vWriteFixedColumn(std::ostream& s, int iColumn, int iWidth) const;
    std::istream& vReadFixedColumn(std::istream& s, int iColumn, int iWidth);
    std::ostream& vWriteColumnValues(std::ostream& s, int iColumn) const;
    std::istream& vReadColumnValues(std::istream& s, int iColumn);

    mutable std::recursive_mutex m_lock;
    std::string m_sName;
    std::vector<T_DataSetColumn> m_vColumns;
    C_DataSetRowBlock m_tDefaultRow;
    std::map<uint16_t, std::string> m_mDefaultTexts;
    std::vector<C_DataSetRowBlock> m_vRows;
    std::map<uint16_t, std::vector<std::string>> m_mTextStores;
    std::map<uint16_t, std::vector<std::vector<uint8_t>>> m_mBinaryStores;
};
