#pragma once
// The value types of a data set column: a numeric id, the bytes the value
// takes inside a row and the name that the binary stream carries.
#include <cstdint>
#include <string>

enum : uint8_t {
    DSTYPE_NONE = 0,
    DSTYPE_STRING = 1,
    DSTYPE_BINARY = 2,
    DSTYPE_DOUBLE = 3,
    DSTYPE_INT8 = 4,
    DSTYPE_UINT8 = 5,
    DSTYPE_INT16 = 6,
    DSTYPE_UINT16 = 7,
    DSTYPE_INT32 = 8,
    DSTYPE_UINT32 = 9,
};

struct T_DataSetTypeEntry {
    uint8_t byId;
    uint8_t bySize;
    const char* pszName;
};

class C_DataSetTypeInfo {
public:
    C_DataSetTypeInfo();
    virtual ~C_DataSetTypeInfo() = default;

    // Unknown ids and names select NONE (id 0, size 0). Names compare byte
    // for byte, case-sensitive.
    void vSelectType(int iId);
    void vSelectTypeName(const std::string& sName);

    int iId() const { return m_pSelected->byId; }
    int iSize() const { return m_pSelected->bySize; }
    std::string sName() const { return m_pSelected->pszName; }

    // Lookups without a selection, safe to share between threads.
    static const T_DataSetTypeEntry& rEntryOf(int iId);
    static const T_DataSetTypeEntry& rEntryOfName(const std::string& sName);
    static int iSizeOf(int iId) { return rEntryOf(iId).bySize; }
    static bool bIsFixedSize(int iId) { return iId >= DSTYPE_DOUBLE && iId <= DSTYPE_UINT32; }

private:
    const T_DataSetTypeEntry* m_pSelected;
};
