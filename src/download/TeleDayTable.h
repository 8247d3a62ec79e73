#pragma once
// The day's downloaded status table (".d_5" / ".D_6"): every record becomes
// one 389-byte current-status row, the rows indexed by their id text (at
// most 9 characters compared). The header fields are bounded before use: a
// file whose R is 0 or below K, or whose length is not (N + 1) x R, is
// refused with a trace and leaves the table empty.
#include <cstdint>
#include <string>
#include <vector>

class C_TeleDayTable {
public:
    // A program path ("20240105.d_5", "cvstrans\\20240105.d_5").
    bool bLoadFile(const std::string& sPath);
    // The same from the file's bytes.
    bool bLoadBytes(const uint8_t* p, size_t n, const std::string& sName);

    int iRowCount() const { return static_cast<int>(m_vOrder.size()); }
    // Row i in id order.
    const uint8_t* pRow(int i) const { return m_vRows.data() + static_cast<size_t>(m_vOrder[static_cast<size_t>(i)]) * 389; }
    // The row of the id (first 9 characters), null when absent.
    const uint8_t* pFindRow(const char* pszId) const;

    // Field readers of a row.
    static std::string sRowId(const uint8_t* pRow);
    static std::string sRowText(const uint8_t* pRow, int iOffset, int iMax);
    static uint16_t wRow16(const uint8_t* pRow, int iOffset);
    static int16_t sRow16(const uint8_t* pRow, int iOffset);
    static int32_t lRow32(const uint8_t* pRow, int iOffset);

private:
    std::vector<uint8_t> m_vRows;
    std::vector<int> m_vOrder;
};
