#include "foundation/DataSetTypeInfo.h"

namespace {

const T_DataSetTypeEntry kNone = {DSTYPE_NONE, 0, "NONE"};
const T_DataSetTypeEntry kTypes[] = {
    {DSTYPE_STRING, 0, "STRING"}, {DSTYPE_BINARY, 0, "BINARY"}, {DSTYPE_DOUBLE, 8, "DOUBLE"},
    {DSTYPE_INT8, 1, "INT8"},     {DSTYPE_UINT8, 1, "UINT8"},   {DSTYPE_INT16, 2, "INT16"},
    {DSTYPE_UINT16, 2, "UINT16"}, {DSTYPE_INT32, 4, "INT32"},   {DSTYPE_UINT32, 4, "UINT32"},
};

}  // namespace

C_DataSetTypeInfo::C_DataSetTypeInfo() : m_pSelected(&kNone) {}

void C_DataSetTypeInfo::vSelectType(int iId) { m_pSelected = &rEntryOf(iId); }

void C_DataSetTypeInfo::vSelectTypeName(const std::string& sName) { m_pSelected = &rEntryOfName(sName); }

const T_DataSetTypeEntry& C_DataSetTypeInfo::rEntryOf(int iId) {
    for (const auto& t : kTypes)
        if (t.byId == iId) return t;
    return kNone;
}

const T_DataSetTypeEntry& C_DataSetTypeInfo::rEntryOfName(const std::string& sName) {
    for (const auto& t : kTypes)
        if (sName == t.pszName) return t;
    return kNone;
}
