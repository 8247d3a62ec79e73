/*
 * Stores a table's columns and rows and converts them to and from the column-wise binary form.
 * Fixed-size values lie packed in one block per row at their column's offset, while texts and
 * binaries sit in side stores, found by the column's store key and indexed by row. Adding a column
 * and appending a row both keep each store as long as the row list, so the two may happen in
 * either order. A default row and default texts supply the starting values of appended rows. The
 * lock is recursive because the methods call each other while holding it.
 */
#include "foundation/DataSetTableBody.h"

#include <bit>
#include <cstring>
#include <istream>
#include <ostream>

#include "foundation/DataSetStream.h"
#include "foundation/DataSetTypeInfo.h"

// Row bytes are written to files as they lie in memory.
static_assert(std::endian::native == std::endian::little, "data set rows are little-endian");

namespace {

using T_Lock = std::lock_guard<std::recursive_mutex>;

// Stands in for a column out of range, so pColumn never answers null.
const T_DataSetColumn kDataSetTableBodyEmptyColumn{};

// A position inside the columns or rows, for the accessors that hold the
// lock already (no second look-up under it).
template <class T_Vector>
bool bDataSetAt(const T_Vector& v, int i) {
    return i >= 0 && static_cast<size_t>(i) < v.size();
}

// Row counts above this are checked against what the input still holds.
constexpr int64_t kRowsWithoutCheck = 4096;
// A damaged stream that cannot tell its size (a compressed one) or a table
// without columns, whose rows carry no bytes, may not ask for more rows.
constexpr int64_t kMaxUncheckedRows = 1 << 20;

void vSetBad(std::ios& s) { s.setstate(std::ios::badbit); }

// A marker is the counted text itself, byte for byte: the packed-string
// reader would cut "cb\0x" down to "cb" and pass it.
bool bReadMarker(std::istream& s, const char* pszMarker) {
    const std::string sWanted(pszMarker);
    // Starts at -1, which no marker length equals.
    int32_t iLength = -1;
    ReadCompactInt(s, iLength);
    std::string sMarker;
    // A wrong length is refused without reading any text.
    if (s.good() && iLength == static_cast<int32_t>(sWanted.size())) vReadBytes(s, iLength, sMarker);
    if (!s.good() || sMarker != sWanted) {
        vSetBad(s);
        return false;
    }
    return true;
}

}  // namespace

// Rounds the capacity up to a multiple of 8: 1 gives 8, 8 stays 8, 9 gives 16. It never shrinks,
// and new bytes are 0, so a column added later reads as zero in existing rows. Growing may move
// the bytes, which ends pointers from pFixedValue.
void C_DataSetRowBlock::vGrow(int iBytes) {
    if (iBytes <= iCapacity()) return;
    m_vBytes.resize(static_cast<size_t>(((iBytes - 1) & ~7) + 8), 0);
}

void C_DataSetTableBody::vSetName(const std::string& sName) {
    T_Lock l(m_lock);
    m_sName = sName;
}

// Compares names exactly, column by column, and answers the position or -1.
int C_DataSetTableBody::iFindColumn(const std::string& sName) const {
    T_Lock l(m_lock);
    for (size_t i = 0; i < m_vColumns.size(); ++i)
        if (m_vColumns[i].sName == sName) return static_cast<int>(i);
    return -1;
}

// The pointer leads into the column list, so adding a column may invalidate it.
const T_DataSetColumn* C_DataSetTableBody::pColumn(int iIndex) const {
    T_Lock l(m_lock);
    if (!bDataSetAt(m_vColumns, iIndex)) return &kDataSetTableBodyEmptyColumn;
    return &m_vColumns[iIndex];
}

int C_DataSetTableBody::iColumnTypeAt(int iIndex) const {
    T_Lock l(m_lock);
    // DSTYPE_NONE for a bad index makes type comparisons fail and sends the switches below to
    // their default branch.
    return bDataSetAt(m_vColumns, iIndex) ? int(m_vColumns[iIndex].byType) : int(DSTYPE_NONE);
}

std::string C_DataSetTableBody::sColumnNameAt(int iIndex, const std::string& sDefault) const {
    T_Lock l(m_lock);
    return bDataSetAt(m_vColumns, iIndex) ? m_vColumns[iIndex].sName : sDefault;
}

bool C_DataSetTableBody::bColumnAlive(int iIndex) const {
    T_Lock l(m_lock);
    return bDataSetAt(m_vColumns, iIndex);
}

int C_DataSetTableBody::iColumnCount() const {
    T_Lock l(m_lock);
    return static_cast<int>(m_vColumns.size());
}

int C_DataSetTableBody::iRowCount() const {
    T_Lock l(m_lock);
    return static_cast<int>(m_vRows.size());
}

// The end of the last column is the width of the row, because each column is placed directly after
// the one before it. A 1-byte column at offset 0 and a 4-byte one at offset 1 give 5.
int C_DataSetTableBody::iRowWidth() const {
    T_Lock l(m_lock);
    if (m_vColumns.empty()) return 0;
    const T_DataSetColumn& c = m_vColumns.back();
    return c.wOffset + C_DataSetTypeInfo::iSizeOf(c.byType);
}

int C_DataSetTableBody::iFirstRow() const { return iRowCount() > 0 ? 0 : -1; }

// Together with iFirstRow this walks three rows as 0, 1, 2 and then -1.
int C_DataSetTableBody::iNextRow(int i) const { return (i >= 0 && i + 1 < iRowCount()) ? i + 1 : -1; }

bool C_DataSetTableBody::bIsRowValid(int i) const {
    T_Lock l(m_lock);
    return bDataSetAt(m_vRows, i);
}

// Refuses a name in use, an unknown type or a row that would become too wide. All three tests come
// before the first change, so a refusal leaves the table as it was.
bool C_DataSetTableBody::bAddColumn(const std::string& sName, int iType) {
    T_Lock l(m_lock);
    if (iFindColumn(sName) >= 0) return false;
    if (C_DataSetTypeInfo::rEntryOf(iType).byId == DSTYPE_NONE) return false;
    const int iOffset = iRowWidth();
    const int iWidth = iOffset + C_DataSetTypeInfo::iSizeOf(iType);
    if (iWidth > C_DataSetRowBlock::kMaxWidth) return false;

    T_DataSetColumn c;
    c.byType = static_cast<uint8_t>(iType);
    c.wOffset = static_cast<uint16_t>(iOffset);
    // Columns are appended, so the current count is a key that no earlier column holds.
    c.wStoreKey = static_cast<uint16_t>(m_vColumns.size());
    c.sName = sName;
    m_vColumns.push_back(c);

    if (iType == DSTYPE_STRING) {
        // Rows that exist already get an empty entry each; pText and the column reader rely on one
        // entry per row.
        m_mTextStores[c.wStoreKey].assign(m_vRows.size(), std::string());
        m_mDefaultTexts[c.wStoreKey] = "";
    } else if (iType == DSTYPE_BINARY) {
        m_mBinaryStores[c.wStoreKey].assign(m_vRows.size(), std::vector<uint8_t>());
    } else {
        for (auto& r : m_vRows) r.vGrow(iWidth);
        // The default row must grow along with the others, as iAppendRow takes the size of a new
        // row from it.
        m_tDefaultRow.vGrow(iWidth);
    }
    return true;
}

// Adds a row with the default values and returns its index. The row list and all side stores grow
// by one under the same lock, so no reader that takes the lock sees them at different lengths.
int C_DataSetTableBody::iAppendRow() {
    T_Lock l(m_lock);
    m_vRows.emplace_back();
    C_DataSetRowBlock& r = m_vRows.back();
    // The default row's capacity is already a multiple of 8, so the new block gets the same size
    // and the copy below fits.
    r.vGrow(m_tDefaultRow.iCapacity());
    // A table without fixed-size columns has no bytes to copy.
    if (m_tDefaultRow.iCapacity() > 0) std::memcpy(r.pData(), m_tDefaultRow.pData(), m_tDefaultRow.iCapacity());
    for (auto& [wKey, vTexts] : m_mTextStores) {
        auto it = m_mDefaultTexts.find(wKey);
        vTexts.push_back(it != m_mDefaultTexts.end() ? it->second : std::string());
    }
    // Binary columns have no default, so a new row starts with an empty value.
    for (auto& [wKey, vValues] : m_mBinaryStores) vValues.emplace_back();
    return static_cast<int>(m_vRows.size()) - 1;
}

// Drops the name and the defaults as well as the data, so callers that want to keep the name must
// set it again.
void C_DataSetTableBody::vClear() {
    T_Lock l(m_lock);
    m_sName.clear();
    m_vRows.clear();
    m_vColumns.clear();
    m_mTextStores.clear();
    m_mBinaryStores.clear();
    m_mDefaultTexts.clear();
    m_tDefaultRow = C_DataSetRowBlock();
}

void C_DataSetTableBody::vCopyFrom(const C_DataSetTableBody& other) {
    // Clearing this body would otherwise destroy the source of the copy.
    if (&other == this) return;
    // Takes both locks without deadlock, even when another thread copies in the opposite direction
    // at the same time.
    std::scoped_lock l(m_lock, other.m_lock);
    vClear();
    m_sName = other.m_sName;
    m_tDefaultRow = other.m_tDefaultRow;
    m_vRows = other.m_vRows;
    // Offsets and store keys travel inside the columns, so they still fit the copied rows and
    // stores.
    m_vColumns = other.m_vColumns;
    m_mDefaultTexts = other.m_mDefaultTexts;
    m_mTextStores = other.m_mTextStores;
    m_mBinaryStores = other.m_mBinaryStores;
}

const uint8_t* C_DataSetTableBody::pFixedValue(int iColumn, int iRow) const {
    // The cast selects the non-const overload, which only works out an address, so nothing is
    // changed through a const body.
    return const_cast<C_DataSetTableBody*>(this)->pFixedValue(iColumn, iRow);
}

uint8_t* C_DataSetTableBody::pFixedValue(int iColumn, int iRow) {
    T_Lock l(m_lock);
    if (!bDataSetAt(m_vColumns, iColumn)) return nullptr;
    const T_DataSetColumn& c = m_vColumns[iColumn];
    if (!C_DataSetTypeInfo::bIsFixedSize(c.byType)) return nullptr;
    // Row -1 addresses the default row; any other row outside the list gives null. The column
    // readers and writers use this to start their loop at -1.
    if (iRow == -1) return m_tDefaultRow.pData() + c.wOffset;
    if (!bDataSetAt(m_vRows, iRow)) return nullptr;
    return m_vRows[iRow].pData() + c.wOffset;
}

// Takes a column position the caller expects and verifies it by name. If another column stands
// there, the name is searched: a caller asking for position 2 still finds its column at position
// 4. Null means no row, no such column, or a type that is neither of the two wanted.
uint8_t* C_DataSetTableBody::pFirstRowCell(int iColumn, const std::string& sName, int iType, int iType2) {
    T_Lock l(m_lock);
    // A negative position gives up at once, without a search by name.
    if (m_vRows.empty() || iColumn < 0) return nullptr;
    // A position past the columns has the empty name.
    const bool bAlive = iColumn < static_cast<int>(m_vColumns.size());
    if (bAlive ? m_vColumns[static_cast<size_t>(iColumn)].sName != sName : !sName.empty()) iColumn = iFindColumn(sName);
    // Catches a failed search, and a position past the end that was asked for with an empty name.
    if (iColumn < 0 || iColumn >= static_cast<int>(m_vColumns.size())) return nullptr;
    const T_DataSetColumn& c = m_vColumns[static_cast<size_t>(iColumn)];
    if ((c.byType != iType && c.byType != iType2) || !C_DataSetTypeInfo::bIsFixedSize(c.byType)) return nullptr;
    return m_vRows.front().pData() + c.wOffset;
}

// Row -1 is not the default here, unlike in pFixedValue; pDefaultText serves that. The pointer
// ends when a row is appended, since the store may then move its strings.
std::string* C_DataSetTableBody::pText(int iColumn, int iRow) {
    T_Lock l(m_lock);
    if (!bDataSetAt(m_vColumns, iColumn) || m_vColumns[iColumn].byType != DSTYPE_STRING || !bDataSetAt(m_vRows, iRow))
        return nullptr;
    auto it = m_mTextStores.find(m_vColumns[iColumn].wStoreKey);
    if (it == m_mTextStores.end() || iRow >= static_cast<int>(it->second.size())) return nullptr;
    return &it->second[iRow];
}

const std::string* C_DataSetTableBody::pText(int iColumn, int iRow) const {
    return const_cast<C_DataSetTableBody*>(this)->pText(iColumn, iRow);
}

std::vector<uint8_t>* C_DataSetTableBody::pBinary(int iColumn, int iRow) {
    T_Lock l(m_lock);
    if (!bDataSetAt(m_vColumns, iColumn) || m_vColumns[iColumn].byType != DSTYPE_BINARY || !bDataSetAt(m_vRows, iRow))
        return nullptr;
    auto it = m_mBinaryStores.find(m_vColumns[iColumn].wStoreKey);
    if (it == m_mBinaryStores.end() || iRow >= static_cast<int>(it->second.size())) return nullptr;
    // Answers the vector itself, so a setter can change the value's length in place.
    return &it->second[iRow];
}

const std::vector<uint8_t>* C_DataSetTableBody::pBinary(int iColumn, int iRow) const {
    return const_cast<C_DataSetTableBody*>(this)->pBinary(iColumn, iRow);
}

std::string* C_DataSetTableBody::pDefaultText(int iColumn) {
    T_Lock l(m_lock);
    // The type test also covers a bad index, so the column can be used directly afterwards.
    if (iColumnTypeAt(iColumn) != DSTYPE_STRING) return nullptr;
    auto it = m_mDefaultTexts.find(m_vColumns[iColumn].wStoreKey);
    return it == m_mDefaultTexts.end() ? nullptr : &it->second;
}

// ---- the binary form ----

std::ostream& C_DataSetTableBody::vWriteBody(std::ostream& s) const {
    if (!s.good()) return s;
    T_Lock l(m_lock);
    vWritePackedString(s, m_sName);
    WriteCompactUInt(s, static_cast<uint32_t>(m_vColumns.size()));
    // The row count goes ahead of the columns because the reader creates its rows before it fills
    // any column.
    WriteCompactUInt(s, static_cast<uint32_t>(m_vRows.size()));
    for (size_t i = 0; i < m_vColumns.size() && s.good(); ++i) {
        const T_DataSetColumn& c = m_vColumns[i];
        const T_DataSetTypeEntry& t = C_DataSetTypeInfo::rEntryOf(c.byType);
        if (t.byId == DSTYPE_NONE) {
            vSetBad(s);
            break;
        }
        vWritePackedString(s, "cb");
        // The type travels by name and is looked up by name on reading, so its number never enters
        // the stream.
        vWritePackedString(s, t.pszName);
        vWritePackedString(s, c.sName);
        vWriteColumnValues(s, static_cast<int>(i));
        vWritePackedString(s, "ce");
    }
    return s;
}

// Signed and unsigned types of one width share a writer because just the raw bytes are written.
std::ostream& C_DataSetTableBody::vWriteColumnValues(std::ostream& s, int iColumn) const {
    switch (iColumnTypeAt(iColumn)) {
        case DSTYPE_INT8:
        case DSTYPE_UINT8: return vWriteInt8Column(s, iColumn);
        case DSTYPE_INT16:
        case DSTYPE_UINT16: return vWriteInt16Column(s, iColumn);
        case DSTYPE_INT32:
        case DSTYPE_UINT32: return vWriteInt32Column(s, iColumn);
        case DSTYPE_DOUBLE: return vWriteDoubleColumn(s, iColumn);
        case DSTYPE_STRING: return vWriteStringColumn(s, iColumn);
        case DSTYPE_BINARY: return vWriteBinaryColumn(s, iColumn);
        default: vSetBad(s); return s;
    }
}

std::ostream& C_DataSetTableBody::vWriteFixedColumn(std::ostream& s, int iColumn, int iWidth) const {
    if (!s.good()) return s;
    T_Lock l(m_lock);
    const int iRows = iRowCount();
    // Starts at -1, so the default value precedes the rows: a 2-byte column with three rows takes
    // 8 bytes. The counter is signed for that reason.
    for (int r = -1; r < iRows && s.good(); ++r) {
        const uint8_t* p = pFixedValue(iColumn, r);
        if (!p) {
            vSetBad(s);
            break;
        }
        s.write(reinterpret_cast<const char*>(p), iWidth);
    }
    return s;
}

std::ostream& C_DataSetTableBody::vWriteInt8Column(std::ostream& s, int iColumn) const {
    return vWriteFixedColumn(s, iColumn, 1);
}
std::ostream& C_DataSetTableBody::vWriteInt16Column(std::ostream& s, int iColumn) const {
    return vWriteFixedColumn(s, iColumn, 2);
}
std::ostream& C_DataSetTableBody::vWriteInt32Column(std::ostream& s, int iColumn) const {
    return vWriteFixedColumn(s, iColumn, 4);
}
std::ostream& C_DataSetTableBody::vWriteDoubleColumn(std::ostream& s, int iColumn) const {
    return vWriteFixedColumn(s, iColumn, 8);
}

std::ostream& C_DataSetTableBody::vWriteStringColumn(std::ostream& s, int iColumn) const {
    if (!s.good()) return s;
    T_Lock l(m_lock);
    if (iColumnTypeAt(iColumn) != DSTYPE_STRING) return vSetBad(s), s;
    const uint16_t wKey = m_vColumns[iColumn].wStoreKey;
    auto itDefault = m_mDefaultTexts.find(wKey);
    auto itStore = m_mTextStores.find(wKey);
    if (itDefault == m_mDefaultTexts.end() || itStore == m_mTextStores.end()) return vSetBad(s), s;
    // The default text comes first, then one text per row; vReadStringColumn depends on that
    // order.
    vWritePackedString(s, itDefault->second);
    for (const auto& sText : itStore->second) vWritePackedString(s, sText);
    return s;
}

std::ostream& C_DataSetTableBody::vWriteBinaryColumn(std::ostream& s, int iColumn) const {
    if (!s.good()) return s;
    T_Lock l(m_lock);
    if (iColumnTypeAt(iColumn) != DSTYPE_BINARY) return vSetBad(s), s;
    auto itStore = m_mBinaryStores.find(m_vColumns[iColumn].wStoreKey);
    if (itStore == m_mBinaryStores.end()) return vSetBad(s), s;
    // There is no default to write. Each value is a length and its bytes: three bytes are led by
    // 01 03, and an empty value is just 01 00.
    for (const auto& v : itStore->second) {
        WriteCompactUInt(s, static_cast<uint32_t>(v.size()));
        if (!v.empty() && s.good()) s.write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size()));
    }
    return s;
}

std::istream& C_DataSetTableBody::vReadBody(std::istream& s) {
    // Expects an empty body, which C_DataSetTable::vRead provides by clearing first; leftover rows
    // or columns would mix with the ones read.
    if (!s.good()) return s;
    T_Lock l(m_lock);
    std::string sName;
    int32_t iColumns = 0, iRows = 0;
    vReadPackedString(s, sName);
    ReadCompactInt(s, iColumns);
    ReadCompactInt(s, iRows);
    // One test covers the three reads above; until it passes, the body is unchanged.
    if (!s.good()) return s;
    m_sName = sName;
    if (iColumns < 0 || iRows < 0) return vSetBad(s), s;
    if (iRows > kRowsWithoutCheck) {
        // Every column gives each row at least one byte; refuse counts the
        // input cannot hold before allocating rows for them.
        const int64_t iLeft = iRemainingInput(s);
        // With 3 columns, 1000000 rows need at least 3000000 bytes left. The product is taken in
        // 64 bits because two large 32-bit counts would overflow. Without columns, or with an
        // unknown size, the fixed limit decides instead.
        const bool bFits = (iColumns > 0 && iLeft >= 0) ? int64_t(iRows) * iColumns <= iLeft
                                                        : iRows <= kMaxUncheckedRows;
        if (!bFits) return vSetBad(s), s;
    }
    // Rows come before columns, so each bAddColumn below widens them or sizes its store to match,
    // and the value readers find a place for each row.
    for (int32_t r = 0; r < iRows; ++r) iAppendRow();

    for (int32_t i = 0; i < iColumns && s.good(); ++i) {
        if (!bReadMarker(s, "cb")) break;
        std::string sType, sColumn;
        vReadPackedString(s, sType);
        vReadPackedString(s, sColumn);
        if (!s.good()) break;
        const int iType = C_DataSetTypeInfo::rEntryOfName(sType).byId;
        // bAddColumn also refuses a repeated name or an overlong row, which makes the whole stream
        // bad.
        if (iType == DSTYPE_NONE || !bAddColumn(sColumn, iType)) {
            vSetBad(s);
            break;
        }
        // The column just added is the last one.
        vReadColumnValues(s, iColumnCount() - 1);
        // Also catches a failure inside the values, since the marker check fails on a stream that
        // is not good.
        if (!bReadMarker(s, "ce")) break;
    }
    return s;
}

// Must pair each type with the reader that matches its writer in vWriteColumnValues, or the bytes
// that follow are misread.
std::istream& C_DataSetTableBody::vReadColumnValues(std::istream& s, int iColumn) {
    switch (iColumnTypeAt(iColumn)) {
        case DSTYPE_INT8:
        case DSTYPE_UINT8: return vReadInt8Column(s, iColumn);
        case DSTYPE_INT16:
        case DSTYPE_UINT16: return vReadInt16Column(s, iColumn);
        case DSTYPE_INT32:
        case DSTYPE_UINT32: return vReadInt32Column(s, iColumn);
        case DSTYPE_DOUBLE: return vReadDoubleColumn(s, iColumn);
        case DSTYPE_STRING: return vReadStringColumn(s, iColumn);
        case DSTYPE_BINARY: return vReadBinaryColumn(s, iColumn);
        default: vSetBad(s); return s;
    }
}

std::istream& C_DataSetTableBody::vReadFixedColumn(std::istream& s, int iColumn, int iWidth) {
    if (!s.good()) return s;
    T_Lock l(m_lock);
    const int iRows = iRowCount();
    // Same order as the writer, default row first. The bytes go straight into the row blocks;
    // after a short read the loop stops and later rows keep their zeros.
    for (int r = -1; r < iRows && s.good(); ++r) {
        uint8_t* p = pFixedValue(iColumn, r);
        if (!p) {
            vSetBad(s);
            break;
        }
        s.read(reinterpret_cast<char*>(p), iWidth);
    }
    return s;
}

std::istream& C_DataSetTableBody::vReadInt8Column(std::istream& s, int iColumn) {
    return vReadFixedColumn(s, iColumn, 1);
}
std::istream& C_DataSetTableBody::vReadInt16Column(std::istream& s, int iColumn) {
    return vReadFixedColumn(s, iColumn, 2);
}
std::istream& C_DataSetTableBody::vReadInt32Column(std::istream& s, int iColumn) {
    return vReadFixedColumn(s, iColumn, 4);
}
std::istream& C_DataSetTableBody::vReadDoubleColumn(std::istream& s, int iColumn) {
    return vReadFixedColumn(s, iColumn, 8);
}

std::istream& C_DataSetTableBody::vReadStringColumn(std::istream& s, int iColumn) {
    if (!s.good()) return s;
    T_Lock l(m_lock);
    std::string* pDefault = pDefaultText(iColumn);
    if (!pDefault) return vSetBad(s), s;
    // Filled in place. The rows were appended before this column existed, so they do not take on
    // this default; their own texts follow.
    vReadPackedString(s, *pDefault);
    auto itStore = m_mTextStores.find(m_vColumns[iColumn].wStoreKey);
    // The loop below reads one text per store entry, so a store of another length would put the
    // stream out of step.
    if (itStore == m_mTextStores.end() || itStore->second.size() != m_vRows.size()) return vSetBad(s), s;
    for (auto& sText : itStore->second) {
        if (!s.good()) break;
        vReadPackedString(s, sText);
    }
    return s;
}

std::istream& C_DataSetTableBody::vReadBinaryColumn(std::istream& s, int iColumn) {
    if (!s.good()) return s;
    T_Lock l(m_lock);
    if (iColumnTypeAt(iColumn) != DSTYPE_BINARY) return vSetBad(s), s;
    auto itStore = m_mBinaryStores.find(m_vColumns[iColumn].wStoreKey);
    if (itStore == m_mBinaryStores.end() || itStore->second.size() != m_vRows.size()) return vSetBad(s), s;
    for (auto& v : itStore->second) {
        int32_t iLength = 0;
        ReadCompactInt(s, iLength);
        if (!s.good()) break;
        // Covers both the sign bit and a length pattern too large for a signed 32-bit value.
        if (iLength < 0) {
            vSetBad(s);
            break;
        }
        // vReadBytes appends, so any old content has to go first.
        v.clear();
        vReadBytes(s, iLength, v);
    }
    return s;
}
